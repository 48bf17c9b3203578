/* The single-electrode blank list's workbook writer. It fills the copy of
   its template that the command made, at header->path:
   - the heading: client, mould number, part number, requisition name and
     date at the row and column each switch of the header asks for;
   - from header->body_start_row one row per record, in chain order, every
     cell bordered with header->bound_line_size; the columns follow
     header->order, one character a column from column A on:
       1 line number   2 electrode name   3 blank   4 measured size
       5 count         6 material         7 picture 8 surface area
       9 net weight    * blank volume     A rough gap  B finish gap
       C rough count   D finish count     E remark  F weight (or volume)
       G mould number  H part number      I unit price J line price
       K note          L clamp name       M middle gap N middle count
     any other character leaves its column empty;
   - a picture over its row's picture cell (the record's elec_bitmap_path);
   - with header->total_all, a totals row under the last: the total count
     and the summed weights (graphite volumes apart when graphite_volume).
   Rows run on past body_end_row: the template's own rows set the paging. */
#ifndef KX_STOCK_BILL_BOOK_WRITER_H
#define KX_STOCK_BILL_BOOK_WRITER_H

#include "stock_bill_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the workbook was saved; 0 when it could not be opened or written
   (it is then left as it was). */
__attribute__((visibility("default"))) int export_to_excel_2010(stock_bill_book_header *header,
                                                                stock_bill_book_record *first, int graphite_volume,
                                                                const char *graphite_names);

#ifdef __cplusplus
}
#endif

#endif
