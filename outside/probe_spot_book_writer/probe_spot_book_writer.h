/* The inspection-point workbook writer: fills the workbook at the header's
   path (a fresh copy of the template) with the part name, date, probe
   diameter and the point rows, at the cells the header gives. */
#ifndef KX_PROBE_SPOT_BOOK_WRITER_H
#define KX_PROBE_SPOT_BOOK_WRITER_H

#include "probe_spot_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the workbook was written; 0 (the file as it was) when it could not
   be opened or saved. header: the header record; first: the first row (NULL
   for none). */
__attribute__((visibility("default"))) int excel_file(const check_point_book_header *header,
                                                      const check_point_book_row *first);

#ifdef __cplusplus
}
#endif

#endif
