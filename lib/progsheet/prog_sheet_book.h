/* The program sheet's workbook: the record the workbook writers receive
   (header values with their cells, as texts) beside the list of program
   records, and the routines that fill it and call the writers. */
#ifndef KX_PROG_SHEET_BOOK_H
#define KX_PROG_SHEET_BOOK_H

#include "progsheetlib.h"

KX_BEGIN_C

/* Reads the record's cells and the writers' settings from the
   configuration (a run reads them before it posts, so that a refused one
   stops it with no NC file written); 0 at the first refused (said). */
int prog_sheet_book_read(prog_sheet_run *run, prog_sheet_book_record *record);
/* Fills the record: its cells as prog_sheet_book_read read them this pass
   (read now when they were not; 0 when one is refused) and its values
   from the run. */
int fill_prog_sheet_book_record(prog_sheet_run *run, prog_sheet_book_record *record, double reference_height);
/* The program nodes of the group list to the grouped or the plain writer;
   1, 0 when "tool_number_prev_add_t:" is missing, memory runs out or the
   writer could not fill the workbook. */
int write_prog_sheet_book_grouped(const prog_sheet_run *run, const prog_group_list *list,
                                  prog_sheet_book_record *record);
int write_prog_sheet_book(const prog_sheet_run *run, const prog_group_list *list, prog_sheet_book_record *record);

KX_END_C

#endif
