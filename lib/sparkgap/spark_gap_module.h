/* The spark-gap module: one modal dialog that writes the spark gaps, counts
   and production data of electrodes, with the axis faces, blank size and
   EDM area set in the same dialog. */
#ifndef SPARK_GAP_MODULE_H
#define SPARK_GAP_MODULE_H

#include "spark_gap_count_editor_dlg_kx_items.h"
#include "spark_state.h"
#include "uf_defs.h"
#include "uf_styler.h"

/* The frame's dialog record (dialog_runner.h): the dialog's steps take it. */
typedef struct MY_dialog MY_dialog;

/* What a command changes in the spark-gap dialog; the workflow's edition is
   kWorkflowSparkEdition. */
typedef struct spark_edition {
  const char *remark_empty_entry;  /* the first entry of OPTION_18, which empties the note */
  int preset_blank_from_attrs;     /* the measured blank size starts from the electrodes'
                                      INPUT_KL_REAL_SIZE_* (first one carrying all three) */
  int highlight_electrodes;        /* the electrodes stay highlighted while the dialog is open */
  int axis_marks_at_apply;         /* BLO_47 only records the axis faces; OK and Apply write
                                      their markers (write_axis_marks_at_apply) */
} spark_edition;

extern const spark_edition kWorkflowSparkEdition;

KX_BEGIN_C
/* Opens the dialog for the bodies and returns when it is closed; everything
   applied is written to the bodies. The array stays the caller's. */
void run_spark_gap_module(tag_t *electrodes, int count);
KX_END_C
/* The same with a command's edition of the dialog; the electrodes end
   unhighlighted. */
void run_spark_gap_module_as(tag_t *electrodes, int count, const spark_edition *edition);

#define SPARK_CATALOGUE "D:\\kx_conf\\lang\\spark_gap_count_editor.txt"
#define SPARK_CONFIG "D:\\kx_conf\\config.def"
#define SPARK_STATE_FILE "D:\\kx_conf\\temp\\spark_gap_count_editor.dat"
#define SPARK_DIALOG_FILE SPARK_GAP_COUNT_EDITOR_DIALOG
/* An item of the dialog by its id: SPARK_ITEM(REAL_2) is "REAL_2", and an id
   the dialog file does not define does not compile. */
#define SPARK_ITEM(id) SPARK_GAP_COUNT_EDITOR_##id
#define SPARK_SOURCE "call\\spark_gap_count_editor"

/* The dialog's electrodes. owned: the array is the module's (host memory). */
typedef struct spark_selection {
  int solid_count;
  tag_t *solid_p;
  int owned;
} spark_selection;

/* Axis faces picked in the dialog, NULL_TAG when not set. */
typedef struct axis_face_slots {
  tag_t pos_x, pos_y, pos_z, neg_z, pos_z_cyl, neg_z_cyl;
} axis_face_slots;

typedef struct blank_box_state {
  double min[3], max[3];   /* in the frame of the measurement */
  double frame_origin[3], frame_matrix[9]; /* that frame (rows: its axes) */
  int have_box;
  int axis_frame;          /* measured in the frame of the axis faces */
  double abs_min[3], abs_max[3]; /* cached absolute box of the first electrode */
  int direction_code;      /* 0 until known */
  tag_t lines[12];
} blank_box_state;

/* The material names of the material menus, read at the first fill of a
   run. */
typedef struct spark_material_names {
  int read;
  int count;
  char text[SPARK_MENU_MATERIALS_MAX][SPARK_TEXT_SIZE];
} spark_material_names;

/* The dialog's kept record and the configured defaults (spark_dialog_fill.cpp). */
typedef struct spark_dialog_keep spark_dialog_keep;

/* One run of the dialog: made by run_spark_gap_module_as when it opens the
   dialog, handed to every step as the dialog's user data, freed when the
   dialog has closed, so that nothing of a run reaches the next one. */
typedef struct spark_module_state {
  spark_selection selection;
  axis_face_slots axes;
  blank_box_state blank;
  double measured_blank_size[3];
  int just_opened;
  int undo_mark;           /* set at opening and after each apply */
  int have_undo_mark;
  int item_failures_at_open;   /* MY_dlg_item_failures() when the dialog opened */
  /* The markers a pick writes at once (the axis faces, the blank size) when
     the last pick could not write them whole (reported): OK and Apply
     refuse until a pick writes them again, and Cancel takes them back. */
  int pick_marks_failed;
  int blank_marks_failed;
  /* The last blank measure failed (reported): no size of an earlier one is
     written; OK and Apply refuse until a measure succeeds. */
  int blank_unmeasured;
  /* The last fill of the dialog, or the last layer step, could not read an
     electrode's values whole (reported): the dialog shows kept or default
     values in their place, which OK and Apply would write over the
     electrodes' own; they refuse until a layer step fills it whole. */
  int fill_unread;
  /* The last EDM area computation met a failed read (reported): the area
     field holds no electrode's area; OK and Apply refuse until a
     computation reads every face. */
  int area_unmeasured;
  const spark_edition *edition;   /* never null while the dialog is open */
  spark_dialog_keep *keep;
  spark_material_names materials;
} spark_module_state;

/* The run of the dialog a step belongs to (the dialog's user data). */
spark_module_state *spark_state_of(const MY_dialog *dialog);

/* ---- the configured values, read once per load (dialog state) ---- */
typedef struct spark_default_set {
  double gap[3];           /* rough, middle, finish */
  int count[3];
} spark_default_set;
/* Default set 1 to 4 of config.def; 0 after the reader's message (a set
   outside 1..4: 0 without one). */
int read_spark_default_set(int set, spark_default_set *out);

/* ---- callbacks and steps ---- */
/* Sensitivity followers: TOGGLE_3 (REAL_2, INT_4), TOGGLE_7 (REAL_4, INT_6),
   TOGGLE_13 (REAL_3, INT_5), TOGGLE_9 (STR_10), TOGGLE_11 (STR_12),
   TOGGLE_63 (REAL_64, REAL_65). */
int on_require_rough_toggle(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
int on_require_middle_toggle(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
int on_require_finish_toggle(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
int on_add_inlay_toggle(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
int toggle_enables_string_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
int on_plus_minus_tol_toggle(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
/* Colour by count (TOGGLE_62: CTOL_64, CTOL_66) and by material (TOGGLE_68:
   CTOL_70, CTOL_72) exclude each other; TOGGLE_79 is sensitive with either. */
int on_count_colour_toggle(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
int on_material_colour_toggle(int, MY_dialog *, UF_STYLER_item_value_type_p_t);

/* presets and menus */
/* OPTION_1 (a preset of spark_default.def) and RADIO_2 (default set N of
   config.def) fill the gaps, counts and stage toggles; a malformed preset
   shows its message and changes nothing. */
int apply_spark_preset(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
int on_default_set_radio(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
/* The machining, template, model and later option menus ("空的" first),
   each set to the electrodes' common value, else (first opening) the kept
   index. */
void fill_spark_option_menus(int dialog_id, const spark_selection *sel, const spark_dialog_state *st, int first);
/* The four material menus from the material list, set the same way. */
void set_again_option_menu(int dialog_id, const spark_selection *sel, const spark_dialog_state *st, int first,
                           spark_material_names *names);
/* OPTION_1 refilled from spark_default.def, its choice kept when it still fits. */
void fill_spark_default_option_menu(int dialog_id);
/* OPTION_18: the empty entry given ("空的" when NULL) and the rows of
   remark_add_item.def (99 at most). */
void fill_remark_option_menu(int dialog_id, const char *empty_entry);

/* attribute writer: 1 written, 0 nothing written or a write failed */
int write_spark_attr_set(spark_module_state *sm, int dialog_id);
/* Every face of the solid gets the colour: 1; 0 after a failed call
   (reported), when faces may have kept their old colour. */
int set_solid_faces_color(tag_t solid, int colour);

/* EDM area */
/* ACTION_36: REAL_35 becomes the area of the first electrode's faces of the
   CTOL_37 colour (projected with TOGGLE_40), 0 when none. */
int on_edm_area_action(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
/* The face's area in square millimetres through a sheet copy (deleted);
   0 and area 0 when it is not above 0. */
int ask_face_area_by_sheet(tag_t face, double *area);

/* dialog state */
/* Fills the dialog from the state file and the configuration (first: the
   opening, else a new pick); stops early after the reader's message when a
   default spark set cannot be read. Sets fill_unread when a look-up or read
   of the electrodes' attributes failed. Always 1. */
int init_spark_dialog(spark_module_state *sm, int dialog_id, int first);
/* The items into the 760-byte state file; "写默认值错误!" when it is short. */
void save_spark_dialog_state(spark_module_state *sm, int dialog_id);
/* The kept record of a run, made empty; NULL when memory runs out. */
spark_dialog_keep *spark_dialog_keep_new(void);
void spark_dialog_keep_free(spark_dialog_keep *keep);

/* ---- the module's routines under the names other commands call them by ---- */
/* OPTION_18: entry 0 empties STR_13, another entry is appended to it once. */
int on_remark_option_pick(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
/* BLO_100: buttons 0..2 open the material, remark and technology lists in
   the configured editor. */
int open_def_file_in_editor(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
/* Highlights (on 1) or unhighlights every body of the selection. */
void set_solid_list_highlight(const spark_selection *selection, int on);
/* The shown solid bodies of the work layer without mould inserts (IS_MR), in
   host memory the caller frees; 0 after its message when memory runs out,
   or when a mould-insert mark could not be looked up (reported): the
   insert would be taken for an electrode; or when the work layer cannot
   be read (reported): another layer's electrodes would be taken. */
int get_work_layer_disp_ele(tag_t **out, int *count);
/* The dialog's items written to the 760-byte state file (save_spark_dialog_state). */
void write_spark_dialog_state(spark_module_state *sm, int dialog_id);
/* The WCS turned for a base direction code (set_wcs_by_direction_code). */
int set_wcs_by_base_dir(int direction_code);

/* axis faces */
/* BLO_47 buttons 0..7: pick and record an axis face (+X, +Y, +Z, -Z, the
   cylinder faces), clear (6) or show (7) the marks; the marks are written
   on the faces at once. */
int set_zx_axis_c(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
/* The markers of the recorded axis faces, written by OK and Apply in the
   editions that record at pick time: with an axis face, every electrode of
   the selection loses its old axis markers, then the faces and the body of
   the axis face get theirs; without one nothing changes. 0 when a marker
   could not be written or removed (reported). */
int write_axis_marks_at_apply(const axis_face_slots *axes, const spark_selection *sel);
/* Temporary arrows with their labels at the recorded axis faces (none
   recorded: at the faces the electrodes' markers name). */
void show_solid_axis_faces(const axis_face_slots *axes, const tag_t *electrodes, int count);
/* The WCS from the recorded planar (cylinder) axis faces; 1 when nothing is
   recorded, 0 after a message when they give no frame. */
int with_sel_axis_set_wc(const axis_face_slots *axes);
int with_sel_cylinder_set_wc(const axis_face_slots *axes);
/* The WCS turned for a base direction code at its origin; 0 for another code. */
int set_wcs_by_direction_code(int direction_code);
/* The WCS with these axes at its origin (a temporary csys). */
int set_wcs_from_matrix(const double x[3], const double y[3], const double z[3]);
/* 1 when the face belongs to the body, 0 when not, -1 when the face's
   solid cannot be read (reported). */
int solid_has_face(tag_t body, tag_t face);
/* The body of the main axis face, or NULL_TAG without a complete frame. */
tag_t main_axis_body(const axis_face_slots *axes);

/* blank size */
/* The first electrode measured in its axis frame (or by base direction) at
   the WCS origin, the extras added and fitted to 5 mm as asked, into
   REAL_25..REAL_27 with the preview lines; the WCS is left alone and
   nothing temporary stays in the part. */
void calc_elec_blank_size(spark_module_state *sm, int dialog_id);
/* The twelve edges of the measured box as lines (the old ones deleted). */
void draw_blank_box_lines(spark_module_state *sm);
void delete_blank_box_lines(blank_box_state *blank);
/* TOGGLE_24: the blank size measured (the direction found first) or its
   lines taken away. TOGGLE_36: the extras sensitive, then measured again.
   Other extras: measured again. */
int use_input_kl_size_c(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
int kl_lwh_extra_add_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
int recompute_blank_size_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t);
/* The blank toggles followed and the box measured or taken away
   (use_input_kl_size_c). */
void follow_blank_size(spark_module_state *sm, int dialog_id);
/* Forgets the measured box (its lines stay until delete_blank_box_lines). */
void clear_blank_state(blank_box_state *blank);

/* shared helpers */
/* The key's text of the module's catalogue shown (read: into text of
   FRAME_TEXT_BUFSIZE bytes; 0 after the reader's message). */
void spark_show_catalogue(const char *key);
int spark_read_catalogue(const char *key, char *text);

#endif
