/* The price workbook writer of the machining-time command. It fills the
   copy of its template that the command made, at head->path:
   - the heading: client, mould number, part number, issuer and date at the
     row and column each switch of the head asks for;
   - from head->body_start_row one row per line, in list order, each cell
     bordered with head->bound_line_size; the columns follow head->order,
     one character a column from column A on:
       1 sequence      2 electrode name  3 blank size   4 actual size
       5 count         6 material        7 weight (or volume)
       8 rough gap     9 finish gap      A rough count  B finish count
       C middle gap    D middle count    E blank length F blank width
       G blank height  H blank volume    I material price per kg
       J material price of the line      K single time  L time x count
       M hourly price  N single price    O price x count P total cost
       Q mould number  R part number     S client       T issuer
       U date          v picture
     any other character leaves its column empty;
   - the line's picture over its picture cell;
   - with head->require_total_all, a totals row under the last: the total
     count, the weights (graphite volumes apart when graphite is priced by
     volume), material prices, times and prices summed. */
#ifndef KX_CNC_HOURS_BOOK_WRITER_H
#define KX_CNC_HOURS_BOOK_WRITER_H

#include "price_book_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the workbook was saved; 0 when it could not be opened or written
   (it is then left as it was). */
__attribute__((visibility("default"))) int export_to_excel(price_excel_head *head, price_excel_body *first,
                                                           int graphite_by_volume, const char *graphite_names);

#ifdef __cplusplus
}
#endif

#endif
