/* The EDM list of a sheet run: its rows, the record files the outside
   programs read, and the hand-over to the workbook writer. */
#ifndef KX_SHEET_LIST_H
#define KX_SHEET_LIST_H

#include "sheet_list_records.h"

#define SHEET_LIST_CATALOGUE "D:\\kx_conf\\lang\\burn_sheet_composer.txt"

/* Sets every field of row to its default: "-" in the gaps, material, wire-cut
   mark and size text, "0" in the body offsets, "+Z", 1 at the always-one
   field, mold_no (cut at a character boundary) as the mould number; the rest
   zero and empty, the link null. */
void sheet_init_edm_list_row(edm_list_row *row, const char *mold_no);
/* Appends row at the end of the chain whose head is *head. */
void sheet_add_edm_list_row(edm_list_row **head, edm_list_row *row);
/* The rows of the chain from first. */
int sheet_count_edm_list_rows(const edm_list_row *first);

/* Counts the chain into header->row_count and writes the header and each row
   to path (the link fields cleared). A left-over read-only file is made
   writable first. 1 when written whole; 0 after its message otherwise (a
   partial file is removed). */
int sheet_write_excel_dat(edm_list_header *header, const edm_list_row *rows, const char *path);
/* Counts the chain into header->row_count and hands the header, with the
   workbook path in place of its target, and the rows to the workbook writer.
   1 when the writer filled the workbook; 0 when it reported a failure. */
int sheet_call_excel_file_2010(edm_list_header *header, const edm_list_row *rows, const char *workbook);
/* Writes the centring record to path as sheet_write_excel_dat writes the list. */
int sheet_write_mr_fz_dat(const mr_fz_record *record, const char *path);

#endif
