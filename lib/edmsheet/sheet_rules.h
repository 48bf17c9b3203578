/* The text rules of the EDM sheet dialog that need no host: the proposed
   mould and insert numbers, the workbook names and the date of the list.
   Every out text is cut at a character boundary to its size. */
#ifndef KX_SHEET_RULES_H
#define KX_SHEET_RULES_H

#include <stddef.h>

/* The mould number by fill type: 0 the saved text, 1 the short name, 2 the
   short name up to its first "-", 3 up to its first "_", 4 the part file's
   folder name, 5 the name of the folder above it, other types empty.
   part_path: the display part's file name with its folders. */
void sheet_fill_mold_no(int type, const char *saved, const char *short_name, const char *part_path, char *out,
                        size_t size);
/* The insert number by fill type: 0 the saved text, 1 the short name, 2 the
   text after the first "-" of the short name (the whole name without one),
   3 likewise after the first "_", 4 the layer category given, other types
   empty. */
void sheet_fill_part_no(int type, const char *saved, const char *short_name, const char *category, char *out,
                        size_t size);

/* The EDM list workbook proposed for a part: folder + short name +
   "_edm_list" + the template's extension (".xls" when it has none). */
void sheet_edm_list_workbook(const char *folder, const char *short_name, const char *template_path, char *out,
                             size_t size);
/* The centring workbook template the run copies: conf\edm_mr_fz_data.xls
   when there is one, else the .xlsx one the configuration ships. */
const char *sheet_centring_template(void);
/* The centring workbook beside the EDM list workbook: its file name cut
   where "edm_list" first occurs with "mr_fz" appended, or without it cut at
   its last "." with "_mr_fz" appended, then the extension of the template
   it is copied from (".xls" when it has none). Only the file name is
   searched, never its folders. 0 when the result does not fit. */
int sheet_centring_workbook(const char *edm_list_path, const char *template_path, char *out, size_t size);

/* The list's date, "year.month.day" without leading zeros. */
void sheet_list_date(long long seconds_since_1970, char *out, size_t size);

#endif
