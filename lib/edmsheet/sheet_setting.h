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

#endif
