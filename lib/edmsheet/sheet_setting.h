/* The sheets' number settings read within the range of what each is. */
#ifndef KX_SHEET_SETTING_H
#define KX_SHEET_SETTING_H

/* The range of a number setting of the sheets, told by its name: places
   (_point_x/_y, _note_x/_y, _site, _dist, _dis, _space, _gap, _extend_len,
   _add_x/_y/_z), box sides (_bound_x/_y), sheet
   sides (_sheet_high/_width), sizes (_size, _note_high, _word_high), a note's
   aspect (_note_ratio, _width_ratio, _word_ratio), decimal places (_decimal,
   _decimals, _decimal_places), a list's row
   height (_space_high; list_note_space, elec_check_list_word_space,
   prog_sheet_note_space, prog_name_code_bar_space and
   nc_prog_elec_view_aix_extend_len by name: above 0), a blank's least length, rounding step and stock
   (_min_len, _int_modl, _stock): true and the range. Any other (switches,
   codes, counts): false, -SHEET_SETTING_LIMIT .. SHEET_SETTING_LIMIT. */
bool sheet_setting_range(const char *key, double *lo, double *hi);
/* read_config_value within the setting's range: 1 and the value, or 0 after
   a message naming file, key, value and range (the reader's own for a
   missing key or no number), the value then unchanged. There is no
   default: the caller's step ends as for a missing key. A switch or a code
   is read as read_config_value reads it: its caller bounds it. */
int sheet_read_setting(const char *key, double *value, const char *file);
/* A switch of a settings file: 0 or 1; 0 after the message naming file,
   key, value and range for anything else (the reader's for a missing key). */
int sheet_read_flag(const char *key, int *flag, const char *file);
/* A switch that is on for any number whose whole part is not 0. */
int sheet_read_nonzero(const char *key, int *on, const char *file);
/* A whole number of -SHEET_SETTING_LIMIT .. SHEET_SETTING_LIMIT for a
   caller that checks it against its own set: a fraction or a value no int
   holds is refused, never cut. */
int sheet_read_whole(const char *key, int *value, const char *file);
/* Decimal places: a whole number 0 .. SHEET_DECIMALS_MAX, anything else
   refused as sheet_read_flag refuses. */
int sheet_read_decimals(const char *key, int *decimals, const char *file);
/* A list's start against the lowest it may take: its rows run down from
   it, so it stands at least one row above the list's end (0, the sheet's
   lower edge, for a list without one), or the first row lies below the
   end or off the sheet. 1 when it does; 0 after the range message naming
   file, key, value and the range end + row_height .. SHEET_POINT_LIMIT. */
int sheet_list_start_fits(const char *key, double start, double row_height, double end, const char *file);
/* The stock lists' band: "kl_sheet_space_high:", "kl_sheet_note_high:",
   "page_space_y_start_site:" and "page_space_y_end_site:" read in that
   order, the start then held to sheet_list_start_fits. 1, or 0 after the
   reader's message. */
int sheet_read_list_band(const char *file, double *row_height, double *note_height, double *y_start, double *y_end);

#endif
