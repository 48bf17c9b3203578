/* The shared routines of the part exports: real-number texts, safe file
   names and their numbered variants, the writers per format (part file,
   STEP and IGES through the writer bridge, STL), the list files for outside
   EDM programs, and the turning and placing of exported copies.

   Routines answer 1 for success and 0 for failure unless stated; a problem
   a routine finds itself is shown at once (message box or listing window)
   and the caller decides what follows. */
#ifndef KX_EXCHANGE_H
#define KX_EXCHANGE_H

#include "kx_win.h"
#include <stdio.h>

#include "dialog_runner.h"
#include "elecrecord.h"
#include "exchange_limits.h"
#include "layout_turns.h"
#include "frame_limits.h"
#include "uf_defs.h"
#include "uf_styler.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Report name ------------------------------------------------------- */

/* The name the shared routines' failed host calls are reported under: the
   running command's once it has given it, else "exchange_core". The library
   is linked into each command, so the name lasts one load of it. */
const char *exchange_call_source(void);
/* The command gives its own name first thing in ufusr. */
void exchange_set_call_source(const char *source);

/* ---- Real-number texts ------------------------------------------------- */

/* The value rounded half away from zero to three decimals, trailing zeros
   and point removed ("1.235", "2", "-0"). out: at least 256 bytes; returns out. */
char *format_real_trim(double value, char *out);
/* The value rounded half away from zero to two decimals, always two ("12.00"). */
char *format_real_2dp(double value, char *out);

/* ---- File names --------------------------------------------------------- */

/* Names are held to MY_file_name_is_safe (my_func.h). */
/* The message box that refuses a name for a file (the name is shown). */
void MY_show_unsafe_name(const char *name);

/* The folder of a chosen path up to and including its last backslash;
   0 when the path holds none or the folder does not fit. */
int MY_folder_of_chosen_path(const char *path, char folder[EXPORT_PATH_BUFSIZE]);

/* Names written in one run, compared without case. */
typedef struct written_name_list {
  char names[EXPORT_WRITTEN_NAMES_MAX][EXPORT_PATH_BUFSIZE];
  int count;
} written_name_list;
/* Adds the name (names past the list's room are not recorded). */
void MY_written_names_add(written_name_list *list, const char *name);
int MY_written_names_has(const written_name_list *list, const char *name);

/* The path with its extension (from the last point after the last
   backslash) replaced by ".ext"; 0 when it does not fit. */
int MY_replace_extension(const char *path, const char *ext, char out[EXPORT_PATH_BUFSIZE]);
/* The first free name for stem and extension: stem.ext when it is neither
   in the list (may be NULL) nor on disk, else stem_1.ext, stem_2.ext, ...;
   *variant is the number used (0 for none). 0 when no name fits. */
int MY_first_free_name(const char *stem, const char *ext, const written_name_list *list,
                       char out[EXPORT_PATH_BUFSIZE], int *variant);

/* The first free stem for the files of one item: stem itself when every
   stem.ext of the extensions is neither in the list (may be NULL) nor on
   disk, else the first of stem_1, stem_2, ... for which every one is free,
   so that all files of the item share one name; *variant is the number used
   (0 for none). 0 when no stem fits. */
int MY_first_free_stem(const char *stem, const char *const *exts, int ext_count, const written_name_list *list,
                       char out[EXPORT_PATH_BUFSIZE], int *variant);

/* The extensions of one item's files for the chosen formats (each flag 0 or
   not), in writing order: prt, igs, stp, stl; the count. */
int MY_export_extensions(int part, int iges, int step, int stl, const char *exts[4]);

/* ---- Writers ------------------------------------------------------------- */

/* Writes the objects into a new part file (replaced whole); 0 after the
   message box "export prat err!". */
int write_part_file(tag_t *objects, int count, const char *path);
/* Meshes the solids among the objects into a binary STL file in the
   coordinates of csys; 1 when every solid is in the file. A failed write
   (or no solid) answers 0 and leaves an older file of the name as it was. */
int MY_write_stl_file(const tag_t *objects, int count, const char *path, tag_t csys);

/* The release folder of the writer bridge (below kx\application), or NULL
   when the release has no build. */
const char *MY_neutral_cad_writer_folder(double release);
/* What one write through the writer bridge left. */
typedef struct neutral_write_result {
  int written; /* 1 when the file was written */
  int refused; /* objects the translator refused (each named in the listing
                  window): the written file lacks them */
} neutral_write_result;
/* Writes the objects through the writer bridge: kind 0 IGES, 1 STEP with
   step_protocol 0 AP203, else AP214; the bridge adds the extension to
   output_base. 1 when the call was made or the release has no build; 0
   after a line in the listing window when the library or its function is
   missing, or for another kind. *result says whether the file was written
   and how many objects it lacks. */
int bind_neutral_cad_writer(tag_t *objects, int count, const char *output_base, const char *input_part, int kind,
                            int step_protocol, neutral_write_result *result);
/* The listing line of one exported file: its name when written whole, else
   that it lacks refused objects or was not written, then counted in
   *failures. */
void MY_list_export_file(const char *file, int written, int refused, int *failures);
/* Below the bridge's releases: writes D:\kx_conf\temp\kx_igs.bat as the
   translator batch of older releases is written (kind 0 IGES, 1 AP203, 2
   AP214), never runs it, and translates the objects in-process instead;
   the batch file is deleted afterwards. 1 when the file was translated;
   *result as the bridge's writer gives it (the refused objects each named
   in the listing window). */
int MY_translate_like_batch(int kind, const char *part_file, const char *output_base, tag_t *objects, int count,
                            neutral_write_result *result);

/* Translator logs to delete at the end of a run: each entry is an output
   base whose ".log" goes. */
typedef struct translator_log_list {
  char bases[EXPORT_WRITTEN_NAMES_MAX][EXPORT_PATH_BUFSIZE];
  int count;
} translator_log_list;
void MY_translator_logs_add(translator_log_list *list, const char *output_base);
/* Deletes every recorded log (a missing one is no error) and empties the list. */
void MY_translator_logs_delete(translator_log_list *list);

/* The closing message of an export: done_text when every file was
   written whole and no host call failed since failures_at_start
   (MY_reported_call_failures when the export began), a warning to check
   the files when every file was written after such a failure, else how many
   files were not written or lack objects (the listing names them). */
void MY_show_export_end(const char *done_text, int failures, int failures_at_start);

/* The warning box with the buttons "YES" and "NO"; 1 only for YES. */
int MY_export_ask_yes_no(const char *title, const char *message);
/* 1 when a loaded part has the file name of the path (without folder,
   without regard to case). */
int MY_export_part_name_is_loaded(const char *path);
/* The displayed part's folder with its closing backslash ("D:\" when its
   name holds none). */
void MY_export_display_part_dir(char out[EXPORT_PATH_BUFSIZE]);

/* Opens each written part file once more and saves it, so that it carries
   a preview; parts loaded in the session are left alone. */
void MY_resave_parts_with_preview(char (*paths)[EXPORT_PATH_BUFSIZE], int count);

/* ---- The run's saved state ------------------------------------------------ */

/* What an export changes in the part while it runs: the work coordinate
   system, the work layer, the layer statuses and the copies it makes. Every
   end of the run, early or not, restores it (MY_export_guard_end). */
typedef struct export_guard {
  int begun;                  /* set by MY_export_guard_begin */
  tag_t kept_wcs;
  tag_t temp_csys;
  tag_t last_matrix;          /* matrices above this tag were made during the run */
  int work_layer;
  int layer_status_kept;
  int layer_status[257];
  tag_t copies[EXPORT_OBJECTS_MAX];
  int copy_count;
} export_guard;
/* Keeps the WCS and the work layer and makes an absolute temporary csys the
   WCS; 0 when the WCS cannot be read or set. */
int MY_export_guard_begin(export_guard *guard);
/* Keeps the statuses of layers 1 to 256 (once). */
void MY_export_guard_keep_layers(export_guard *guard);
/* Records a copy so that an early end deletes it. */
void MY_export_guard_add_copy(export_guard *guard, tag_t copy);
/* Deletes the recorded copies (after they were written) and forgets them;
   a copy that could not be deleted (reported) stays recorded for the end. */
void MY_export_guard_delete_copies(export_guard *guard);
/* Deletes what is left of the copies and the matrices the run made,
   restores the layer statuses, the work layer and the WCS. Does nothing for
   a guard that was not begun (a zeroed one). */
void MY_export_guard_end(export_guard *guard);

/* ---- Electrode collection ---------------------------------------------- */

/* A clamp or base block picked with the electrodes. */
typedef struct clamp_entry {
  int clamp_id;
  int layer;
  char clamp_name[EXPORT_CLAMP_NAME_BUFSIZE];
  double box_min[3];
  double box_max[3];
  tag_t solid;
  struct clamp_entry *next;
} clamp_entry;

/* An electrode turned by its bottom face. */
typedef struct redirected_elec_entry {
  tag_t solid;
  tag_t bottom_face;
  tag_t edm_face;
  struct redirected_elec_entry *next;
} redirected_elec_entry;

/* Sets the picked clamps (IS_CLAMP) and base blocks (IS_ELEC_BOT_BLOCK)
   apart into their lists and answers the other solids in picking order
   (host memory, UF_free). 0 when a mark, clamp name or number could not be
   read (reported); the lists are the caller's to free either way. */
int separate_clam(const tag_t *picked, int count, clamp_entry **clamps, clamp_entry **blocks, tag_t **electrodes,
                  int *electrode_count, const char *catalogue);
void MY_free_clamp_list(clamp_entry **list);
/* A pick of solid bodies reduced to one body per name, whatever the mirror
   flag: of two with one name, the one marked HAVE_SET_SOLID_FACE_AXIS, else
   USE_INPUT_KL_SIZE, stays. 1 with the bodies (host memory, UF_free); 0
   when the pick was not confirmed. */
int remove_same_nam_plain(tag_t **solids, int *count, const char *prompt, const char *catalogue);
void MY_free_redirected_list(redirected_elec_entry **list);
/* The clamp and base block of an electrode by CLAMP_NAME and CLAMP_DE_ID;
   more than one matching clamp is shown, the last one kept, and no base
   block is looked up. *clamp_box_found: exactly one clamp matched (its box
   in box_min/box_max). 0 when the electrode's clamp name or number could
   not be read (reported): it has no clamp only when it names none. */
int get_clamp_and_z_blan(tag_t electrode, const clamp_entry *clamps, const clamp_entry *blocks, tag_t *clamp,
                         tag_t *block, int *clamp_box_found, double box_min[3], double box_max[3],
                         const char *catalogue);
/* A new array (host memory) of the electrodes in name order: by text part
   (without case, first appearance first) and trailing number; 0 after a
   message when one has no name. */
int solid_with_name_sor(const tag_t *electrodes, int count, tag_t **sorted, const char *catalogue);
/* Strip centres from Y values in ascending order: a value farther than tol
   from every centre so far starts a new one (at most max_starts); the count. */
int MY_y_strip_starts(const double *sorted_y, int count, double tol, double *starts, int max_starts);
/* The text part (leading zeros of the number kept) and trailing number. */
void split_name_trailing_number(const char *name, char *text, size_t text_size, long *number);
/* Whether the electrode's material names hold the copper or a graphite word
   (an electrode naming none: the density list's first material). 0 when a
   name could not be read (reported) or a word is missing (shown). */
int confirm_elec_mat(tag_t electrode, const char *catalogue, int *copper, int *graphite);
/* The face of the copy matching the source face by type, edge count and
   box (within 0.01); 0 when none does or a face of either could not be
   read (reported). */
int find_copy_face(tag_t face, tag_t copy, tag_t *match);
/* A record from the solid's box alone: direction +Z, centre and reference
   point at the box middle. */
int init_elec_node(tag_t solid, spark_layout_record *rec);
spark_layout_record *find_elec_node(spark_layout_record *list, tag_t solid);
void free_elec_list(spark_layout_record **list);

/* ---- Turning and placing ----------------------------------------------- */

/* Settings of one export's turning. */
typedef struct turn_settings {
  int chamfer_position;       /* 0 default, 1 fixed corner, 2 side face, 3..6 corner 1..4 */
  int corner_pair;            /* turn by the chamfer and big-radius corners */
  int flip;                   /* half turn about Y for every electrode */
  int compute_type;           /* 0 plain analysis, else the distance edition */
  const char *catalogue;
  tag_t electrode;            /* the picked electrode the copy was made of (messages name it) */
} turn_settings;

/* The clamp frame: the box corners of the electrode's clamp, when used. */
typedef struct clamp_frame {
  int used;
  double min[3];
  double max[3];
} clamp_frame;

/* The second turn of the default rule, in degrees (0 none). */
int MY_default_second_turn(int dir, double x_size, double y_size, int corner);
/* The second turn that brings chamfer corner q to requested corner r. */
int MY_corner_second_turn(int dir, int q, int r);
/* The second turn that brings the side face of code face to -Y (0 when no
   face: 90 when Y is longer than X). */
int MY_side_face_second_turn(int dir, int face, double x_size, double y_size);
/* The second turn of a chamfer and big-radius corner pair (0 when none). */
int MY_corner_pair_second_turn(int dir, int q, int m);
/* The record after the first turn of its direction code (box ranges and
   reference Z); 0 for a code outside the table. */
int MY_first_turn_record(spark_layout_record *rec, double axis[3], double *degrees);
/* New minimum and maximum corners of a box transformed by the matrix. */
void map_box_corners(const double matrix[12], double a[3], double b[3]);

/* Turns the export list (copy first) into the machining position by the
   rules of the settings; rec is the electrode's record (its solid the copy)
   and is updated. 0 after a message (or the listing's line of a mark that
   could not be read). */
int MY_turn_export_list(spark_layout_record *rec, tag_t *objects, int count, const turn_settings *settings,
                        clamp_frame *frame);
/* Turns the objects so that the marked machining axis of the solid becomes
   +Z (and its X or Y face the X or Y axis), about the absolute origin. 0
   after a message (none when the marks are not enough; the listing's line
   when a mark could not be read). */
int MY_turn_by_face_axis(tag_t solid, tag_t *objects, int count, const char *catalogue, double matrix_out[12]);
/* Turns the objects so that the bottom face's frame becomes the absolute
   one (Y and Z reversed). */
int MY_turn_by_bottom_face(tag_t solid, tag_t bottom_face, tag_t *objects, int count);
/* The turned copy analysed again by the methods 1 to last_method; when none
   answers, a record from its box (direction -Z, reference at the box top). */
int MY_analyse_turned_copy(tag_t copy, spark_layout_record *rec, int compute_type, int last_method);
/* Moves the objects by the translation (their parameters removed first). */
int MY_move_objects(tag_t *objects, int count, const double translation[3]);

/* ---- Catalogue texts and dialog pieces ---------------------------------- */

/* Reads texts "ufusr_NN:" for NN first..last of the catalogue into
   texts[NN - 1]; 0 at the first that cannot be read (the reader shows its box). */
int MY_export_read_texts(const char *catalogue, char (*texts)[FRAME_TEXT_BUFSIZE], int first, int last);
/* Reads the OK checks' texts "ok_cb_01:" to "ok_cb_04:" into texts[0..3];
   0 at the first that cannot be read. */
int MY_export_read_ok_texts(const char *catalogue, char texts[4][FRAME_TEXT_BUFSIZE]);
/* The checks of the exports' OK before anything is written; each answers 1
   when the values may be used, else 0 after its message. */
/* The start name of numbered files: not empty, ending in a digit and
   without a point (texts[0..2], the OK texts). */
int MY_export_numbered_start_acceptable(const char *start, char texts[4][FRAME_TEXT_BUFSIZE]);
/* The start name fits its field (EXPORT_START_NAME_BUFSIZE) and, when
   given, is safe as a file name. */
int MY_export_start_name_fits(const char *start);
/* At least one format chosen (else no_format is shown), and not Parasolid
   text, which cannot be written here. */
int MY_export_formats_acceptable(int part, int xt, int iges, int step, const char *no_format);
/* A list file name fits (at most 399 characters) and is safe as a file name. */
int MY_export_list_name_fits(const char *name);
/* The steps an export adds to its dialog on the frame's runner. */
typedef struct export_dialog_steps {
  void (*defaults)(MY_dialog *dialog);   /* fills the record when its file gives none */
  MY_dialog_step open;                   /* after the record is in the dialog */
  MY_dialog_step ok;                     /* the checks before writing */
  const MY_dialog_item *items;
  int item_count;
  /* MY_DIALOG_SAVE_ON_CLOSE (the run keeps the values OK checked) or
     MY_DIALOG_SAVE_ON_ACCEPTED_OK */
  int save_when;
} export_dialog_steps;

/* Runs the export's dialog as the exports share it: the record remembered
   in temp\<command>.dat, OK refused while the items cannot be read, no
   Apply, failures under the command's name. 1 when it ended with OK, 0 when
   it was closed otherwise or could not be shown (the failure is shown). */
int MY_export_run_dialog(const char *command, const char *dialog_file, MY_dlg_record *record,
                         const export_dialog_steps *steps);
/* Puts the text on the dialog's cue line. */
void MY_export_set_dialog_cue(int dialog_id, const char *text);

/* The object's layer; 0 when it cannot be asked (the failure is reported). */
int MY_object_layer(tag_t object);
/* MY_read_object_name (call_report.h) tells a name that cannot be read
   from none. */

/* ---- List files --------------------------------------------------------- */

/* What one list entry needs besides the electrode. */
typedef struct list_entry_settings {
  int kind;                 /* 1 .jmml, 2 icam .ini, 3 .ini per item */
  int iges, step, xt, part; /* the formats on */
  int *shared_entries;      /* kinds 1 and 2: counts each entry written into the shared file */
  const char *catalogue;
} list_entry_settings;

/* Writes one electrode's entry: into shared (open, kinds 1 and 2) or into
   its own file beside list_path (kinds 1 and 3), written whole. sizes are
   X, Y, Z of the turned box. An icam entry (kind 2) goes without the list's
   head: the head names how many entries follow, known only when the run
   ends (an electrode refused on the way has none), so the entries are
   gathered and the head written before them then (MY_list_write_icam_head). */
void output_other_wg_forma(const list_entry_settings *settings, const char *name, const spark_attr_record *attrs,
                           const double sizes[3], const char *list_path, FILE *shared);
/* The entries of a list whose head names how many follow (the icam list),
   held in memory until the run ends, so that the head counts only the
   entries written (one refused on the way is neither counted nor listed). */
typedef struct MY_held_entries {
  FILE *stream; /* open while held: the entries are written into it */
  char *text;
  size_t length;
} MY_held_entries;
/* 1 with held->stream open; 0 when memory could not be had. */
int MY_held_entries_open(MY_held_entries *held);
/* The held entries written to file (after its head), then dropped; 1 also
   when none were held; 0 when they could not be held or written. */
int MY_held_entries_write(MY_held_entries *held, FILE *file);
/* Drops the held entries (nothing when none are held). */
void MY_held_entries_drop(MY_held_entries *held);
/* The icam list's head for count entries (its section, its comment line
   and COUNT=count); 0 when the catalogue's texts cannot be read (said). */
int MY_list_write_icam_head(FILE *file, int count, const char *catalogue);
/* The list's catalogue texts and the configuration's default gaps and
   counts, as output_other_wg_forma reads them; 0 when one cannot be used
   (said once). A run asks before it writes anything, so that a refused
   setting leaves no file written and the old list as it was. */
int MY_list_texts_usable(const char *catalogue);
/* The default gaps and counts of the configuration (rough, middle, finish
   gap; rough, middle, finish count); 0 at the first that cannot be read. */
int MY_list_read_gap_defaults(char defaults[6][EXPORT_DESCR_BUFSIZE]);
/* The gap fields of an entry (six comma-separated fields). */
void MY_list_gap_fields(const spark_attr_record *attrs, char defaults[6][EXPORT_DESCR_BUFSIZE], char *out,
                        size_t size);

/* Opens a list file for writing by replacing it whole when closed: the
   text goes to a scratch file of this run's own beside it (kx_new_file_open),
   *handle the handle the two below take. */
FILE *MY_list_file_open(const char *path, kx_new_file_t **handle);
/* Checks every write, syncs and puts it in place; 0 when it could not be
   written (the old file then stays). */
int MY_list_file_commit(kx_new_file_t *handle);
/* Drops its text, leaving the old file (if any) as it was, and says so in
   the listing window. */
void MY_list_file_discard(kx_new_file_t *handle, const char *path);
/* The end of a run's shared list: put in place when keep (the run went
   through, or wrote an entry) and completed (what the list still lacked
   at its end, the icam head and its held entries, was written); else
   dropped, the old list as it was. 0 when a list to keep was not written
   (failure_text shown when it could not be put in place, the list named
   in the listing window): a file not written. */
int MY_list_file_end(kx_new_file_t *handle, const char *path, int keep, int completed, const char *failure_text);

#ifdef __cplusplus
}
#endif

#endif
