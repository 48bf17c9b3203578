/* The command frame that every command library links: message catalogues,
   configuration files, the release guard, bridge binding, dialog-state files,
   attribute access, numeric and point utilities, picks and views.
   Library routines answer 1 for success and 0 for failure; problems they find
   themselves are shown at once in a message box, and the caller decides what
   follows. */
#ifndef KX_MY_FUNC_H
#define KX_MY_FUNC_H

#include <stddef.h>

#include "uf_defs.h"
#include "frame_limits.h"
#include "call_report.h"

KX_BEGIN_C

/* ---- Messages --------------------------------------------------------- */

/* The host's message box that waits for OK, with a text in code page 936. */
void MY_show_message(const char *text);
/* Reads the key from the catalogue and shows its text; 1 when it was shown
   (when the text cannot be read the catalogue reader has shown its own box). */
int MY_show_catalogue_text(const char *key, const char *catalogue_path);
/* Opens the listing window when it is closed and writes the text. */
void MY_write_listing_window(const char *text);
/* For a non-zero host code: its message on the status line and on stderr. */
void show_fail_status(int code);

/* An action menu that comes back after each action: shows count entries
   (1..14, texts cut to the menu's width) with *chosen highlighted and
   answers the entry chosen now, 1..count, kept in *chosen; 0 for Back,
   Cancel or a menu that failed. */
int MY_action_menu_next(const char *title, const char *const *texts, int count, int *chosen);

/* ---- Message catalogue ------------------------------------------------ */

/* 1 and the text of the key (with its colon) in the catalogue; 0 after a
   message box, the caller's buffer untouched. */
int read_lang_text(const char *key, char text[FRAME_TEXT_BUFSIZE], const char *catalogue_path);

/* ---- Configuration files ---------------------------------------------- */

/* 1 and the number after the key; 1 with *value unchanged when the value is
   the end word "EOF"; 0 after a message, *value unchanged: also for a value
   with no number in front (an empty value, a text, "nan") and one that is
   no finite number ("inf", 1e999), and for a file with a line longer than
   FRAME_CONFIG_LINE_MAX or a byte that is no character of code page 936
   (said once a run, with the file and the line; the text readers refuse
   such a file too). */
int read_config_value(const char *key, double *value, const char *path);
/* 1 and the value word after the key; 0 after a message. */
int read_config_value_char(const char *key, char value[FRAME_TEXT_BUFSIZE], const char *path);
/* As read_config_value_char, but a missing key or value answers 0 quietly. */
int read_config_value_char_quiet(const char *key, char value[FRAME_TEXT_BUFSIZE], const char *path);

/* ---- Release guard and release-dependent settings --------------------- */

/* 1 when the release's whole number is at most 3001; else 0 (a box when the
   release is too new, none when the release text holds no digit). */
int restrict_nx_versio(void);
/* Warns when the real release lies outside 12.0 to 15.99; 1 inside, 0 outside.
   Callers go on either way. */
int MY_check_apple_ug_ve(void);
/* The integer part of the first run of digits and points of the release text. */
int MY_ask_nx_release_int(double *release);
/* The release text from its first digit or point on, read as a number (both
   names); 0 when the text holds no digit. */
int MY_ask_nx_release_real(double *release);
int MY_ask_nx_release_number(double *release);

/* Binding record of a bridge library. */
typedef struct bridge_binding_record {
  double release;
  char path[FRAME_PATH_BUFSIZE];
} bridge_binding_record;
/* The running release into the record's release field; 0 for a null record
   or a release text without digits. */
int MY_ask_nx_release_value(bridge_binding_record *record);

/* Byte offsets of the settings in the host's view display record that the
   adjustment writes (32-bit each): silhouettes, hidden-line colour, smooth
   edges, hidden lines and virtual intersections. */
#define MY_DRF_VIEW_DISPLAY_MIN_BYTES 160
/* Clears the setting at byte 100; from release 10 on writes 2, 0, 0, 2, 2 at
   bytes 48, 76, 100, 144, 156. record: the host's view display record. */
void MY_adjust_drf_prefs_by_release(void *view_display_record);
/* The width code the host gets for a requested code on a release. */
int MY_line_width_for_release(int code, double release);
/* Sets the translated width; the host's code of UF_OBJ_set_line_width. A
   failure is reported as UF_CALL reports it, under the caller's source and
   line, and counted with the run's failed calls: a line left at its default
   width is a sheet that is not as asked, so the run's end must not say done. */
int MY_set_line_width_at(const char *source, int line, tag_t object, int width_code);
#define MY_set_line_width(object, width_code) MY_set_line_width_at(UF_CALL_SOURCE, __LINE__, (object), (width_code))

/* ---- Bridge library binding ------------------------------------------- */

/* The value every caller passes to every bridge function. */
#define KX_CALLER_GUARD 0x4B58B51D

/* Release tables: the folder (or folder and file) below the install folder,
   or NULL outside the table. */
const char *MY_region_pull_shim_folder(double release);
const char *MY_history_node_titler_file(double release);

/* Extrudes the face between the two limits through the outside bridge;
   1 when the bridge made the feature and feature was given. */
int call_region_pull_shim(tag_t face, const double direction[3], const double ref_point[3],
                          const char *start_limit, const char *end_limit, tag_t *feature);
/* Names the feature through the system's naming bridge. */
void call_history_node_titler(tag_t feature, const char *name);

/* The automatic electrode's bridges. Release tables: the folder below
   kx\application, or NULL outside the table. */
const char *MY_surface_peel_copy_folder(double release);
const char *MY_sheet_grow_shim_folder(double release);
/* One face copied as an extract-face feature through the face-copy bridge;
   1 with the feature, 0 (feature null) when the release has no folder, the
   library or its function is missing (a listing line) or no feature came. */
int call_surface_peel_copy(tag_t face, tag_t *feature);
/* The sheet of the edges extended across them by the distance through the
   outside sheet-growing bridge; 1 when it did, and also when the release
   has no folder (nothing is extended then); 0 when the library or function
   is missing (a listing line) or the bridge answered failure. */
int call_sheet_grow_shim(tag_t *edges, int count, double distance);

/* Function types the bridges export. */
typedef void (*history_node_titler_fn)(tag_t feature, const char *name, int guard);
typedef void (*region_pull_shim_fn)(tag_t face, double direction[3], double ref_point[3],
                                    const char *start_limit, const char *end_limit,
                                    tag_t *feature, int guard, int *success);
typedef void (*surface_peel_copy_fn)(tag_t face, tag_t *feature, int guard);
typedef void (*sheet_grow_shim_fn)(tag_t *edges, int count, double distance, int guard, int *success);

/* ---- Dialog-state files ----------------------------------------------- */

/* D:\kx_conf\temp\<name>.dat, or <name>_<whole release>.dat for a command
   that keeps one state per release; returns path (256 bytes), or NULL when
   the name does not fit. */
char *MY_dialog_state_path(const char *name, int per_release, char path[FRAME_PATH_BUFSIZE]);
/* 1 when the file holds a whole record (copied into record); 0 when it is
   missing or short, record untouched: the command then uses its defaults. */
int MY_read_dialog_state(const char *path, void *record, size_t size);
/* Writes the record; 1 when it is on disk. A missing folder of the file is
   made (not the folders above it); a file that still cannot be opened, and
   a failed write, show fail_text (when not NULL) and answer 0, the values
   remembered before left as they were. */
int MY_write_dialog_state(const char *path, const void *record, size_t size, const char *fail_text);
/* 1 when a fixed text field of a stored record ends within its size. */
int MY_state_text_is_terminated(const char *field, size_t size);
/* The stored value when it lies in lo..hi, else the default. */
int MY_state_int_or_default(int value, int lo, int hi, int default_value);
double MY_state_real_or_default(double value, double lo, double hi, double default_value);

/* ---- Dialog records as tables ----------------------------------------- */
/* A command's remembered dialog record, described once: one row per field
   with its dialog item, kind, place and range. The record's struct is laid
   out as its file (each module pins the offsets with static_assert); the
   routines below read and write the file, check the values and move them
   between the record and the dialog, so constructor, OK, Apply and
   destructor share the one table. Item names come from the generated
   <dialog>_items.h (a misspelt item does not compile). */
enum { MY_FIELD_INT = 1, MY_FIELD_REAL = 2, MY_FIELD_TEXT = 3 };
/* Row flag: stored and read back from the dialog, but the constructor sets
   the item by rules of its own, so MY_dlg_record_to_dialog leaves it. */
#define MY_FIELD_SET_BY_COMMAND 1

typedef struct MY_dlg_field {
  const char *item; /* the dialog item; NULL for a value the file holds alone */
  int kind;         /* MY_FIELD_INT (32-bit), MY_FIELD_REAL (double), MY_FIELD_TEXT */
  size_t offset;    /* of the field, in the record and in its file */
  size_t size;      /* bytes of the field (a text's includes its terminator) */
  double lo, hi;    /* numbers: the range a stored value must lie in */
  double fallback;  /* takes the place of a stored number outside lo..hi */
  int flags;        /* MY_FIELD_SET_BY_COMMAND or 0 */
} MY_dlg_field;

/* Rows: item | record type, member | range lo, hi | fallback | flags. */
#define MY_INT_FIELD(item, type, member, lo, hi, fallback, flags) \
  { item, MY_FIELD_INT, offsetof(type, member), sizeof(int), (lo), (hi), (fallback), (flags) }
#define MY_REAL_FIELD(item, type, member, lo, hi, fallback, flags) \
  { item, MY_FIELD_REAL, offsetof(type, member), sizeof(double), (lo), (hi), (fallback), (flags) }
#define MY_TEXT_FIELD(item, type, member, flags) \
  { item, MY_FIELD_TEXT, offsetof(type, member), sizeof(((type *)0)->member), 0.0, 0.0, 0.0, (flags) }
/* Toggles: 0 or 1, else the fallback. */
#define MY_TOGGLE_FIELD(item, type, member, fallback, flags) MY_INT_FIELD(item, type, member, 0, 1, fallback, flags)

/* One dialog's record: its table, the record in memory, and whether the
   dialog's items were filled from it. */
typedef struct MY_dlg_record {
  const char *source;          /* failures of item calls are reported under it */
  const MY_dlg_field *fields;
  int field_count;
  void *data;                  /* the record */
  size_t size;                 /* bytes of the record and of its file */
  int filled;                  /* 1 once MY_dlg_record_to_dialog has run */
} MY_dlg_record;

/* 1 when the file held a whole record: decoded into data and checked
   (MY_dlg_record_check). 0 for a missing or short file, data untouched. */
int MY_dlg_record_read_file(const char *path, MY_dlg_record *rec);
/* Encodes the record and writes it whole: as MY_write_dialog_state. */
int MY_dlg_record_write_file(const char *path, const MY_dlg_record *rec, const char *fail_text);
/* Replaces every number outside its row's range by the row's fallback and
   ends every unterminated text; the count of fields changed. */
int MY_dlg_record_check(MY_dlg_record *rec);
/* Sets every item of the table (rows with MY_FIELD_SET_BY_COMMAND aside)
   from the record, and marks the dialog filled. */
void MY_dlg_record_to_dialog(int dialog_id, MY_dlg_record *rec);
/* Reads every item of the table into the record; 0 and the record as it was
   while the dialog was never filled (a constructor that stopped early) or
   when a read failed (reported). */
int MY_dlg_record_from_dialog(int dialog_id, MY_dlg_record *rec);
/* Destructor's routine: from the dialog, then the file; 1 when written. Does
   nothing (0) for a dialog never filled or a failed read; afterwards the dialog counts as not
   filled, so a second call writes nothing. */
int MY_dlg_record_save(int dialog_id, MY_dlg_record *rec, const char *path, const char *fail_text);
/* The dialog counts as not filled (call it first in a constructor). */
void MY_dlg_record_forget(MY_dlg_record *rec);
/* The row of an item, or NULL. */
const MY_dlg_field *MY_dlg_record_field(const MY_dlg_record *rec, const char *item);
/* The record's file bytes (size bytes, little-endian numbers, zero where no
   row lies) and back; decode zeroes the record first and cuts unterminated
   texts. */
void MY_dlg_record_encode(const MY_dlg_record *rec, unsigned char *bytes);
void MY_dlg_record_decode(MY_dlg_record *rec, const unsigned char *bytes);

/* ---- Catalogue text blocks ---------------------------------------------- */
/* The catalogue texts a command needs, read together on first use and kept
   for the rest of the load. */
typedef struct MY_lang_block {
  const char *catalogue;
  const char *const *keys;
  int count;
  char (*texts)[FRAME_TEXT_BUFSIZE]; /* count texts, the caller's */
  int loaded;
} MY_lang_block;
/* 1 when every text is there (read at the first call only); 0 after the
   catalogue reader's box for the first missing key, and the next call tries
   again. */
int MY_lang_block_read(MY_lang_block *block);
/* The text at index; "" before the block was read or outside it. */
const char *MY_lang_block_text(const MY_lang_block *block, int index);

/* ---- Bounded numbers ---------------------------------------------------- */
/* read_config_value with a range. 1 and the value when it lies in lo..hi;
   1 and fallback after a message naming file, key, value, range and default
   when it does not, also for a value that is no usable number (empty, nan,
   inf, 1e308); 1 with *value unchanged for the end word "EOF"; 0 as
   read_config_value (its message) for a missing key or file, *value
   unchanged. */
int MY_read_config_value_in(const char *key, double *value, const char *path, double lo, double hi,
                            double fallback);
/* The same for a whole number: never converts a value outside lo..hi. */
int MY_read_config_int_in(const char *key, int *value, const char *path, int lo, int hi, int fallback);
/* A whole-number code (a kind, a colour, a mode): 1 and the code when the
   value is a whole number in lo..hi; 1 and fallback after the range message
   naming file, key, value, range and default otherwise (a fraction, a value
   outside, a word, nan, inf, 1e308); 1 with *value unchanged for the end
   word "EOF"; 0 as read_config_value (its message) for a missing key or
   file, *value unchanged. */
int MY_read_config_code(const char *key, int *value, const char *path, int lo, int hi, int fallback);
/* read_config_value with a range and no default: 1 and the value when it
   lies in lo..hi; 0 after a message otherwise (missing or no number: the
   reader's; outside the range: file, key, value and range), *value then
   unchanged. For settings whose Part gives no default to fall back on. The
   int form rounds to the nearest whole number. */
int MY_read_config_value_strict(const char *key, double *value, const char *path, double lo, double hi);
int MY_read_config_int_strict(const char *key, int *value, const char *path, int lo, int hi);
/* A code of a set lo..hi with no default: 1 and the code when the value is a
   whole number in lo..hi; 0 after the message naming file, key, value and
   range otherwise (a fraction, a value outside, no number, the end word),
   *value then unchanged; the refusal is a failure of the run. */
int MY_read_config_code_strict(const char *key, int *value, const char *path, int lo, int hi);
/* A switch that is on for any number whose whole part is not 0 (0.9 is off,
   1e308 on): 1 and *on 0 or 1; 1 with *on unchanged for the end word; 0 as
   read_config_value (its message) for a missing key or file or a value that
   is no number. */
int MY_read_config_nonzero(const char *key, int *on, const char *path);
/* A choice among the codes lo..hi where every other number has one meaning
   of its own: 1 and the whole part of the value when it lies in lo..hi,
   else other (no message: such a value is a valid setting); 1 with *choice
   unchanged for the end word; 0 as read_config_value (its message) for a
   missing key or file or a value that is no number. */
int MY_read_config_choice(const char *key, int *choice, const char *path, int lo, int hi, int other);
/* A switch whose missing key means off: 1 when the value is a number other
   than 0; 0 when it is 0 or the key or file is missing (no message), and 0
   after the range message naming the default 0 when the value is no number
   (empty, nan, inf, a word, 1e308). */
int MY_read_config_switch_quiet(const char *key, const char *path);
/* The message of an out-of-range configuration value: file, key, value as
   read, the range and the default the command goes on with. */
void MY_show_config_range_message(const char *path, const char *key, const char *value, double lo, double hi,
                                  double fallback);
/* value as an int when it lies in lo..hi (NaN never does), else fallback. */
int MY_real_to_int_in(double value, int lo, int hi, int fallback);
/* The leading number of a text when it lies in lo..hi: 1 and *value; else 0
   and *value untouched. */
int MY_text_to_int_in(const char *text, int lo, int hi, int *value);
int MY_text_to_real_in(const char *text, double lo, double hi, double *value);

/* ---- Object attributes ------------------------------------------------- */

/* Titles are matched without regard to case. An empty title or one over 150
   bytes shows its catalogue message and gives 0.
   Readers: 1 and the value when the object carries an attribute of that
   title and type; 0 quietly when it does not, the output untouched.
   text: a field of FRAME_ATTR_TEXT_BUFSIZE bytes; a longer value is cut. */
int read_obj_string_att(tag_t object, const char *title, char *text);
/* The same into a field of the given size. */
int read_obj_string_att_sized(tag_t object, const char *title, char *text, size_t size);
int read_obj_int_att(tag_t object, const char *title, int *value);
int read_obj_real_att(tag_t object, const char *title, double *value);
/* Writers: an attribute of the title and type is replaced; 1 when the host
   took the value, 0 also when it refused to remove the old one (reported;
   nothing is written then). */
int MY_set_obj_int_attr(tag_t object, const char *title, int value);
int set_obj_real_attr(tag_t object, const char *title, double value);
int set_obj_string_att(tag_t object, const char *title, const char *text);
/* Removers: the attribute of the title and type goes when present; 1 also
   when there was none, 0 (reported) when the host refused to remove it. */
int delete_obj_string_att(tag_t object, const char *title);
int delete_obj_int_att(tag_t object, const char *title);
int delete_obj_real_att(tag_t object, const char *title);
/* How many attribute look-ups and removals of the routines above the host
   refused so far in the session (a failure, not "no such attribute"). The
   routines answer for them as described, each reported in the listing
   window (a look-up as a failed call); a caller
   that needs an object's information whole compares the count before and
   after reading or writing it. */
int MY_attribute_call_failures(void);
/* Whether the object carries an attribute of the title and type (the host's
   types, UF_ATTR_any for any): 1, 0, or -1 when the host refused the look-up
   (reported in the listing window, counted above). */
int MY_obj_att_found(tag_t object, int type, const char *title);

/* ---- Numbers, points and vectors --------------------------------------- */

/* Points and vectors between absolute coordinates and a system of origin and
   matrix (nine doubles in rows, the X, Y and Z axes); out may not be the
   input. Always 1. */
int MY_map_point_abs_to_csys(const double origin[3], const double matrix[9], const double point[3], double out[3]);
int MY_map_point_csys_to_abs(const double origin[3], const double matrix[9], const double point[3], double out[3]);
int MY_map_point_csys_to_csys(const double origin1[3], const double matrix1[9], const double point[3],
                              const double origin2[3], const double matrix2[9], double out[3]);
int MY_map_vector_abs_to_csys(const double matrix[9], const double vector[3], double out[3]);
/* 1 when b lies within tol of a (each coordinate for points). */
int MY_equal_in_tol(double a, double b, double tol);
int MY_same_point_in_tol(const double p[3], const double q[3], double tol);
double MY_double_abs(double x);
double MY_point_dist(const double p[3], const double q[3]);
void MY_cross_product(const double a[3], const double b[3], double out[3]);
/* The vector scaled to length 1; 0 for a vector too short to scale, out
   untouched. out may be the input. */
int MY_unit_vector(const double vector[3], double out[3]);
int MY_unit_vector_2d(const double vector[2], double out[2]);
/* 1 when p and q project to the same place (within tol) on direction. */
int MY_same_projection(const double p[3], const double direction[3], const double q[3], double tol);
/* The middle of the closest points of two lines (each through two points)
   when they come within tol; 0 for parallel lines or a wider gap. */
int MY_line_line_closest(const double p1[3], const double p2[3], const double q1[3], const double q2[3],
                         double tol, double out[3]);

/* A closed loop of 2-D points, the caller's list. */
typedef struct point_loop_node {
  double x;
  double y;
  struct point_loop_node *next;
} point_loop_node;
/* 0 outside, 1 inside, 2 on the loop. */
int MY_point_in_point_loop(const point_loop_node *loop, const double point[2], double vertex_tol,
                           double direction_tol);

/* Fields longer than 255 bytes keep their first 255. */
void MY_split_semicolon_list(const char *text, char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE],
                             int *count);

/* Rounded half away from zero to n decimals (n above 4 counts as 4). */
double MY_round_to_decimals(double value, unsigned int n);
/* The rounded value's text with n decimals; out holds at least 32 bytes (more
   for values beyond 10^24). Returns out. */
char *MY_format_decimals(double value, unsigned int n, char *out);
/* As MY_format_decimals without trailing zeros and point. */
char *MY_format_decimals_trim(double value, unsigned int n, char *out);

/* ---- Faces (geometry of the host) -------------------------------------- */

/* The face's area in square millimetres; 0 when the host cannot measure it
   or it is not above 0. */
int MY_ask_face_area(tag_t face, double *area);
/* Point and unit normal at the middle of the face's parameter box; 0 when
   the host cannot evaluate the face. */
int MY_ask_face_mid_point_normal(tag_t face, double point[3], double normal[3]);
/* The face's area projected on the plane normal to `dir`, in square
   millimetres: the parts of the face whose outward normal turns towards
   `dir` (cosine above 0.005), each by that cosine; `area` is the face's
   measured area, which the sampled share of it scales. 0 when the face
   cannot be evaluated. */
int MY_ask_face_projected_area(tag_t face, const double dir[3], double area, double *projected);

/* ---- Coordinate systems ------------------------------------------------ */

/* An absolute point in the coordinates of the csys; 0 after the catalogue
   message when the csys cannot be read. */
int abs_to_wcsr(tag_t csys, const double abs_point[3], double out[3]);
/* An absolute vector in the axes of the csys (no origin); 0 after the same
   message when the object is no csys, 0 quietly when the host cannot read it. */
int abs_to_wcsr_vec(tag_t csys, const double abs_vector[3], double out[3]);
/* Origin, then the nine matrix values in rows. */
typedef struct math_csys_record {
  double origin[3];
  double matrix[9];
} math_csys_record;
/* The csys's origin and matrix; 0 after the catalogue message when it cannot
   be read. */
int get_wcs_math_csys_dat(tag_t csys, math_csys_record *out);

/* ---- Parts -------------------------------------------------------------- */

/* The display part's file name without folder and extension (or its
   DB_PART_NAME attribute); empty when neither exists. out: 256 bytes. */
char *MY_ask_display_part_short_name(char *out);
/* The folder of the display part's file with its closing backslash ("D:\\"
   for a part of a managed database, whose name holds no folder); empty
   without a display part. out: 256 bytes. Returns out. */
char *MY_ask_display_part_dir(char *out);

/* ---- Texts ---------------------------------------------------------------- */

/* Copies at most size - 1 bytes of text into out and ends it, never cutting
   a two-byte character of code page 936 in half; 1 when the text fitted
   whole, 0 when it was cut. */
int MY_copy_text(char *out, size_t size, const char *text);

/* ---- Picks, views and small dialogs ------------------------------------ */

/* One solid body picked with the prompt; 0 on Back, Cancel or no pick. */
int MY_select_single_solid(tag_t *solid, const char *prompt);
/* Solid bodies picked with the prompt, in host memory the caller frees; 0
   with nothing handed over unless the pick was confirmed. */
int MY_select_solids(tag_t **solids, int *count, const char *prompt);
/* The display part's unblanked solid bodies on the work or a selectable
   layer, in host memory the caller frees; 0 after the catalogue message
   when memory runs out. */
int MY_select_screen_view_soli(tag_t **solids, int *count);
/* Opens the layout L1 unless it is already the current one. */
void MY_open_layout_L1(void);
/* The standard views made where missing (in modelling, or drafting with the
   model shown); 0 after a message in another application. */
int MY_create_std_view_family(void);
/* The question with "yes" and "no": 1 only for yes. */
int MY_ask_yes_back_no(const char *question);
/* 1 when the file (Windows path) can be opened for reading. */
int MY_file_exists(const char *path);
/* A file another component fills by its name (a workbook from its
   template): the template copied to a scratch file beside target that is
   this run's own, fill(scratch, data) (1: the file is complete), then the
   scratch file synced and put in target's place. 1 when target holds the
   new file; 0 otherwise, target then as it was and no scratch file left,
   *stage (may be NULL) telling what failed. Shows nothing. */
typedef int (*MY_fill_step)(const char *scratch, void *data);
enum { MY_FILL_PLACED, MY_FILL_NO_TEMPLATE, MY_FILL_NO_COPY, MY_FILL_INCOMPLETE, MY_FILL_NOT_PLACED };
int MY_fill_copy_into_place(const char *template_path, const char *target, MY_fill_step fill, void *data,
                            int *stage);
/* The message of a fill that failed at stage: target, what failed, and that
   the old file was kept; nothing for MY_FILL_PLACED. */
void MY_show_fill_failure(const char *target, const char *template_path, int stage);
/* 1 when the name (code page 936) can stand as one file name in a folder:
   not empty, no character a Windows file name cannot hold (\ / : * ? " < >
   | and control bytes), so no path and no ".." of its own, no leading
   blank, no trailing blank or point, and not a device name of Windows (CON,
   PRN, AUX, NUL, COM1..9, LPT1..9, any case, with an extension or not).
   Every writer that makes a file name from a part's objects holds its names
   to this rule. */
int MY_file_name_is_safe(const char *name);
/* 1 when the path (code page 936) is a folder on a drive as the shop types
   one: a drive letter, ":\", then components MY_file_name_is_safe
   accepts, each after one backslash (a trailing one allowed). A path of
   this machine ("/..."), one that climbs ("..") or names no component
   ("E:\\NC"), a device path ("\\?\E:\...") and a share ("\\host\...")
   are refused. */
int MY_drive_folder_is_safe(const char *path);
/* The name made into one MY_file_name_is_safe accepts, in out (size bytes,
   never half a double-byte character): a character a name cannot hold
   becomes "_", so do a leading blank and trailing blanks and points, and a
   name of points only becomes underscores; a device name gets "_" after
   its stem ("COM1.x" -> "COM1_.x"); an empty name becomes "_". 1 when the
   name changed. */
int MY_make_file_name_safe(const char *name, char *out, size_t size);
/* The argument quoted by the Windows rules, so that splitting a command line
   gives it back whole whatever it holds (blanks, quotes, backslashes), in
   out (size bytes); 0 when it does not fit. */
int MY_quote_argument(const char *argument, char *out, size_t size);
/* Hides the work view's grid when it is shown. */
void MY_set_grid_off(void);
/* A temporary marker (not an object of the part) at the point in the work view. */
void MY_disp_temp_point(const double point[3]);
/* A block between two absolute corners with its edges along the absolute
   axes whatever the WCS (set back after); 0 after a message unless each
   minimum lies below its maximum. */
int MY_create_box_abs(tag_t *block_feature, const double min_corner[3], const double max_corner[3]);

/* ---- UIStyler dialog items ---------------------------------------------- */
/* One value of a dialog item at a time. A failed host call is reported under
   the caller's source name at the caller's line, with the item and the value
   given (the macros below pass the line), counted in MY_dlg_item_failures
   and reads as 0 (a text as empty); texts are cut to size - 1 bytes.
   Sensitivity applies to the whole item, button rows too.
   A value an item refuses (a colour item's 0 or 217 to 255, an option
   index past its entries, a real that is no number) is no failed call: it
   is said in the listing window (source, line, item, value and the value
   the item keeps), counted in MY_dlg_refused_values only, and the dialog
   goes on with the item's own value. */
/* How many dialog item calls (reads and sets) failed so far: a caller that
   compares it with the count when its dialog opened stops before writing
   what a failed read gave or a failed set left on show, and says so. */
int MY_dlg_item_failures(void);
int MY_dlg_refused_values(void);
/* The message of a step that stops because an item call failed since its
   dialog opened (the failure itself is in the listing window): never a
   silent refusal, never one that blames the user's picks. */
void MY_show_dialog_item_failure(void);
int MY_dlg_ask_int_at(const char *source, int line, int dialog_id, const char *item);
double MY_dlg_ask_real_at(const char *source, int line, int dialog_id, const char *item);
void MY_dlg_ask_text_at(const char *source, int line, int dialog_id, const char *item, char *text, size_t size);
/* Entries of an option menu or list: their count, and the one at index
   ("" outside them). */
int MY_dlg_entry_count_at(const char *source, int line, int dialog_id, const char *item);
void MY_dlg_entry_text_at(const char *source, int line, int dialog_id, const char *item, int index, char *text,
                          size_t size);
void MY_dlg_set_int_at(const char *source, int line, int dialog_id, const char *item, int value);
void MY_dlg_set_real_at(const char *source, int line, int dialog_id, const char *item, double value);
void MY_dlg_set_text_at(const char *source, int line, int dialog_id, const char *item, const char *text);
void MY_dlg_set_label_at(const char *source, int line, int dialog_id, const char *item, const char *label);
void MY_dlg_set_sensitive_at(const char *source, int line, int dialog_id, const char *item, int sensitive);
void MY_dlg_set_entries_at(const char *source, int line, int dialog_id, const char *item, const char *const *entries,
                           int count);
#define MY_dlg_ask_int(source, dialog_id, item) MY_dlg_ask_int_at((source), __LINE__, (dialog_id), (item))
#define MY_dlg_ask_real(source, dialog_id, item) MY_dlg_ask_real_at((source), __LINE__, (dialog_id), (item))
#define MY_dlg_ask_text(source, dialog_id, item, text, size) \
  MY_dlg_ask_text_at((source), __LINE__, (dialog_id), (item), (text), (size))
#define MY_dlg_entry_count(source, dialog_id, item) MY_dlg_entry_count_at((source), __LINE__, (dialog_id), (item))
#define MY_dlg_entry_text(source, dialog_id, item, index, text, size) \
  MY_dlg_entry_text_at((source), __LINE__, (dialog_id), (item), (index), (text), (size))
#define MY_dlg_set_int(source, dialog_id, item, value) MY_dlg_set_int_at((source), __LINE__, (dialog_id), (item), (value))
#define MY_dlg_set_real(source, dialog_id, item, value) \
  MY_dlg_set_real_at((source), __LINE__, (dialog_id), (item), (value))
#define MY_dlg_set_text(source, dialog_id, item, text) MY_dlg_set_text_at((source), __LINE__, (dialog_id), (item), (text))
#define MY_dlg_set_label(source, dialog_id, item, label) \
  MY_dlg_set_label_at((source), __LINE__, (dialog_id), (item), (label))
#define MY_dlg_set_sensitive(source, dialog_id, item, sensitive) \
  MY_dlg_set_sensitive_at((source), __LINE__, (dialog_id), (item), (sensitive))
#define MY_dlg_set_entries(source, dialog_id, item, entries, count) \
  MY_dlg_set_entries_at((source), __LINE__, (dialog_id), (item), (entries), (count))
/* Sets the icon of a button: the bitmap `file` in kx\startup\ of the
   install folder. A refused setting is reported under `source`; when the
   install folder is unknown nothing is set. Either way the button keeps its
   label. */
void MY_dlg_set_button_icon(const char *source, int dialog_id, const char *item, const char *file);
#if __has_include("uf_drf.h")
/* A note (with the host's drafting interface), width code 2; 1. */
int MY_create_note(int num_lines_text, char *text_string[], double origin_3d[3], int h_or_v, tag_t *note_tag);
#endif

KX_END_C

#endif

/* The unload answer of every command library: 1, unload as soon as ufusr has
   returned, so static storage lasts one run. Linked into each command unless
   the command defines its own. */
KX_EXPORT int ufusr_ask_unload(void);
