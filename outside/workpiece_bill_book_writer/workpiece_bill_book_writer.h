/* The mould-part blank list's workbook writer. It fills the copy of its
   template that the command made, at header->path:
   - the heading: client, project number, requisition name and date at the
     row and column each switch of the header asks for;
   - from header->body_start_row one row per record, in chain order, every
     cell bordered with header->bound_line_size; the columns follow
     header->order, one character a column from column A on:
       1 count x volume   2 count x area     3 picture   4 line number
       5 part name        6 project number   7 picture   8 blank size
       9 measured size    A count            B material code  C shape
       D part type        E part material    F ruled surface
       G machining again  H standard part    I quenched  J hardness
       K unit             L additional 1     M additional 2   N remarks
       O client           P requisition      Q date      R count x blank volume
     any other character leaves its column empty;
   - a picture over its row's picture cell (3 or 7: the record's picture);
   - a totals row under the last with the total count in the count column.
   Rows run on past body_end_row: the template's own rows set the paging. */
#ifndef KX_WORKPIECE_BILL_BOOK_WRITER_H
#define KX_WORKPIECE_BILL_BOOK_WRITER_H

#include "workpiece_bill_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the workbook was saved; 0 when it could not be opened or written
   (it is then left as it was). */
__attribute__((visibility("default"))) int export_to_excel_2010(workpiece_bill_book_header *header,
                                                                workpiece_bill_book_record *first);

#ifdef __cplusplus
}
#endif

#endif
