/* The EDM list workbook writer: fills the workbook that the sheet composer
   copied from its list template, from the list header and the chain of list
   rows. */
#ifndef KX_BURN_LIST_BOOK_WRITER_H
#define KX_BURN_LIST_BOOK_WRITER_H

#include "sheet_list_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Fills the workbook at header->target_path (a Windows path, code page 936):
   the header's texts at the cells its switches ask for, then one bordered
   row per list row from header->body_start_row, in chain order (by name
   when header->elec_list_order is "name"). 1 when the workbook was saved;
   0 when it could not be opened or written (it is then left as it was). */
__attribute__((visibility("default"))) int excel_file_2010(edm_list_header *header, edm_list_row *first);

#ifdef __cplusplus
}
#endif

#endif
