/* Puts a clamp from the shop's clamp library onto electrodes. The user picks
   the top face of each electrode (the first is the reference electrode); the
   dialog offers the clamps of a library, chooses one from the size of the
   first face and its blank, loads its part onto the face, can add the
   bottom block (the blank between face and clamp), moves and turns the
   clamp, copies it onto the other electrodes by their chamfer corners,
   checks the clamps and blocks for clearance and finds how far they would
   have to be lifted. Apply and OK write the clamp data on the electrodes;
   Cancel takes the part back to where it was before the dialog.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\fixture_library_mount.txt, D:\kx_conf\clamp\ (the
   libraries, their clamp_type.def, parts and pictures, config_clamp.def);
   reads and writes D:\kx_conf\temp\fixture_library_mount.dat. */
#define UF_CALL_SOURCE "fixture_library_mount"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "clamptools.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "fixture_library_mount_dlg_items.h"
#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_trns.h"
#include "uf_undo.h"

#define CATALOGUE CLAMP_MOUNT_CATALOGUE
#define STATE_FILE FRAME_TEMP_DIR "\\fixture_library_mount.dat"
#define SAVE_FAIL_TEXT "写默认值错误!"

/* The Z lift check gives up after this many 1 mm steps of one clamp. */
#define LIFT_MAX_STEPS 500

/* The remembered dialog values, as stored: 72 bytes. */
typedef struct clamp_mount_state {
  int translucency;          /* SCALE_INT_9 */
  int clamp_lib;             /* OPTION_3 */
  int mr_sel_type;           /* RADIO_16 */
  int create_elec_bot_block; /* TOGGLE_20 */
  int load_on_change;        /* TOGGLE_17 */
  int copy_to_others;        /* TOGGLE_18 */
  int check_after_load;      /* TOGGLE_19 */
  int elec_bot_block_color;  /* CTOL_18 */
  int len_with_5_int;        /* TOGGLE_21 */
  int width_with_5_int;      /* TOGGLE_22 */
  int height_with_5_int;     /* TOGGLE_23 */
  int write_blank_lwh_attr;  /* TOGGLE_26 */
  int fit_to_slot;           /* TOGGLE_25 */
  int reserved;
  double blank_xy_add;                   /* REAL_18 */
  double check_inter_blank_xy_extra_add; /* REAL_26 */
} clamp_mount_state;
static_assert(offsetof(clamp_mount_state, reserved) == 52 && offsetof(clamp_mount_state, blank_xy_add) == 56 &&
                  offsetof(clamp_mount_state, check_inter_blank_xy_extra_add) == 64 &&
                  sizeof(clamp_mount_state) == 72,
              "72-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(FIXTURE_LIBRARY_MOUNT_SCALE_INT_9, clamp_mount_state, translucency, 0, 100, 85, 0),
    MY_INT_FIELD(FIXTURE_LIBRARY_MOUNT_OPTION_3, clamp_mount_state, clamp_lib, 0, CLAMP_MAX_LIBRARIES - 1, 0,
                 MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(FIXTURE_LIBRARY_MOUNT_RADIO_16, clamp_mount_state, mr_sel_type, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(FIXTURE_LIBRARY_MOUNT_TOGGLE_20, clamp_mount_state, create_elec_bot_block, 1, 0),
    MY_TOGGLE_FIELD(FIXTURE_LIBRARY_MOUNT_TOGGLE_17, clamp_mount_state, load_on_change, 1, 0),
    MY_TOGGLE_FIELD(FIXTURE_LIBRARY_MOUNT_TOGGLE_18, clamp_mount_state, copy_to_others, 1, 0),
    MY_TOGGLE_FIELD(FIXTURE_LIBRARY_MOUNT_TOGGLE_19, clamp_mount_state, check_after_load, 0, 0),
    MY_INT_FIELD(FIXTURE_LIBRARY_MOUNT_CTOL_18, clamp_mount_state, elec_bot_block_color, 1, 216, 87, 0),
    MY_TOGGLE_FIELD(FIXTURE_LIBRARY_MOUNT_TOGGLE_21, clamp_mount_state, len_with_5_int, 1, 0),
    MY_TOGGLE_FIELD(FIXTURE_LIBRARY_MOUNT_TOGGLE_22, clamp_mount_state, width_with_5_int, 1, 0),
    MY_TOGGLE_FIELD(FIXTURE_LIBRARY_MOUNT_TOGGLE_23, clamp_mount_state, height_with_5_int, 0, 0),
    MY_TOGGLE_FIELD(FIXTURE_LIBRARY_MOUNT_TOGGLE_26, clamp_mount_state, write_blank_lwh_attr, 1, 0),
    MY_TOGGLE_FIELD(FIXTURE_LIBRARY_MOUNT_TOGGLE_25, clamp_mount_state, fit_to_slot, 0, 0),
    MY_REAL_FIELD(FIXTURE_LIBRARY_MOUNT_REAL_18, clamp_mount_state, blank_xy_add, 0.0, 1000.0, 2.0, 0),
    MY_REAL_FIELD(FIXTURE_LIBRARY_MOUNT_REAL_26, clamp_mount_state, check_inter_blank_xy_extra_add, -100.0, 1000.0,
                  0.0, 0),
};
static clamp_mount_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, sizeof kFields / sizeof kFields[0], &s_state,
                                 sizeof s_state, 0};

/* The labels and prompts the command needs; messages are read when shown. */
enum {
  T_FACE_PROMPT,
  T_SOLID_PROMPT,
  T_FACES_LABEL,
  T_FACE_SIZE_LABEL,
  T_LOAD_FACES_LABEL,
  T_LOAD_BLANK_LABEL,
  T_INFO_FACES_LABEL,
  T_INFO_BLANK_LABEL,
  T_COUNT
};
static const char *const kKeys[T_COUNT] = {
    "ufusr_01:", "ufusr_02:", "constructor_c_01:", "constructor_c_02:", "fixture_library_moun_06:",
    "fixture_library_moun_07:", "fixture_library_mount_only_set_inf_02:", "fixture_library_mount_only_set_inf_03:"};
static char s_texts[T_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, T_COUNT, s_texts, 0};

/* An electrode that receives the clamp data, and its clamp id. */
typedef struct clamp_target {
  tag_t electrode;
  int id;
} clamp_target;

/* An electrode whose far end was measured. */
typedef struct far_end_entry {
  tag_t body;
  int code;
  double far_end;
} far_end_entry;

/* The run of one dialog: the picks, the loaded bodies and the clamp choice. */
typedef struct mount_run {
  clamp_family_names families;
  tag_t faces[CLAMP_MAX_FACES];
  int face_count;
  tag_t *clearance;   /* host memory */
  int clearance_count;
  tag_t clamps[CLAMP_MAX_FACES];
  int clamp_count;
  tag_t blocks[CLAMP_MAX_FACES];
  int block_count;
  int loaded_row;     /* LIST_1 row of the clamp loaded last, -1 none */
  /* the first face */
  int code;
  double face_min[3], face_max[3], centre[3];
  char face_size_text[FRAME_TEXT_BUFSIZE * 2];
  /* the libraries and the clamps of the chosen one */
  char libraries[CLAMP_MAX_LIBRARIES][CLAMP_TEXT_BUFSIZE];
  int library_count;
  clamp_record *records;
  /* the clamp choice of the last load */
  int has_choice;
  char choice_family[CLAMP_TEXT_BUFSIZE];
  char choice_name[CLAMP_TEXT_BUFSIZE];
  double choice_z_blank, choice_length, choice_width, choice_height;
  clamp_target targets[CLAMP_MAX_FACES];
  int target_count;
  far_end_entry far_ends[CLAMP_MAX_FACES];
  int far_end_count;
  UF_UNDO_mark_id_t start_mark;
  double turn_degrees; /* the turn the next rotate step makes, in degrees */
  int ok_removal;      /* what OK removes: the settings' fixture_remove value */
} mount_run;

static mount_run *run_of(MY_dialog *dialog) { return (mount_run *)dialog->user; }

/* A step that changes the part: 1 done (or nothing to do), 0 failed. */
typedef int (*mount_step)(mount_run *run, int dialog_id);

/* Runs the step as one whole: when it fails, the part and the run go back
   to where they were before it, so nothing half-made stays. */
static int as_one_step(mount_run *run, int dialog_id, mount_step step) {
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0) return 0;
  mount_run *saved = (mount_run *)malloc(sizeof *saved);
  if (saved == NULL) return 0;
  *saved = *run;
  int done = step(run, dialog_id);
  if (!done) {
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    *run = *saved;
  }
  UF_UNDO_delete_mark(mark, NULL);
  free(saved);
  return done;
}

/* ---- small helpers ---- */

static void show_key(const char *key) { MY_show_catalogue_text(key, CATALOGUE); }

/* "%s<middle>%s" of two catalogue texts around a value; nothing when a text is missing. */
static void show_around(const char *key_before, const char *value, const char *key_after, const char *format) {
  char before[FRAME_TEXT_BUFSIZE], after[FRAME_TEXT_BUFSIZE] = "";
  if (!read_lang_text(key_before, before, CATALOGUE)) return;
  if (key_after != NULL && !read_lang_text(key_after, after, CATALOGUE)) return;
  char message[FRAME_TEXT_BUFSIZE * 4];
  snprintf(message, sizeof message, format, before, value, after);
  MY_show_message(message);
}

/* "%s %s": a value then a catalogue text. */
static void show_after(const char *value, const char *key) {
  char text[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(key, text, CATALOGUE)) return;
  char message[FRAME_TEXT_BUFSIZE * 2 + 2];
  snprintf(message, sizeof message, "%s %s", value, text);
  MY_show_message(message);
}

static char *number_text(double value, char out[32]) { return MY_format_decimals_trim(value, 2, out); }

static tag_t body_of_face(tag_t face) {
  tag_t body = NULL_TAG;
  if (face == NULL_TAG || UF_CALL(UF_MODL_ask_face_body(face, &body)) != 0) return NULL_TAG;
  return body;
}

/* The face axis code of a top face; a face that is not planar gives its
   message and 1. 0 when there is no face to ask. */
static int ask_face_code(tag_t face, int *code) {
  if (face == NULL_TAG) {
    MY_show_message(" face is null_tag ");
    return 0;
  }
  int type = 0, subtype = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(face, &type, &subtype)) != 0 || type != UF_solid_type ||
      subtype != UF_solid_face_subtype) {
    MY_show_message("face type is not face type");
    return 0;
  }
  int face_type = 0;
  double point[3], normal[3];
  if (UF_CALL(UF_MODL_ask_face_type(face, &face_type)) != 0 || face_type != UF_MODL_PLANAR_FACE ||
      !MY_ask_face_mid_point_normal(face, point, normal)) {
    show_key("calcul_face_di_01:");
    *code = 1;
    return 1;
  }
  *code = clamp_face_axis_code(normal);
  return 1;
}

static void delete_bodies(tag_t *bodies, int from, int *count) {
  for (int i = from; i < *count; ++i)
    if (bodies[i] != NULL_TAG) UF_CALL(UF_OBJ_delete_object(bodies[i]));
  if (*count > from) *count = from;
}

/* Every loaded clamp and block goes. */
static void delete_loaded(mount_run *run) {
  delete_bodies(run->clamps, 0, &run->clamp_count);
  delete_bodies(run->blocks, 0, &run->block_count);
}

/* The copies go; entry 0 stays. */
static void delete_copies(mount_run *run) {
  delete_bodies(run->clamps, 1, &run->clamp_count);
  delete_bodies(run->blocks, 1, &run->block_count);
}

static int set_translucency_all(mount_run *run, int translucency) {
  int ok = 1;
  for (int i = 0; i < run->clamp_count; ++i) ok = UF_CALL(UF_OBJ_set_translucency(run->clamps[i], translucency)) == 0 && ok;
  for (int i = 0; i < run->block_count; ++i) ok = UF_CALL(UF_OBJ_set_translucency(run->blocks[i], translucency)) == 0 && ok;
  return ok;
}

static void unhighlight_clamp_scene(mount_run *run) {
  for (int i = 0; i < run->clearance_count; ++i) UF_DISP_set_highlight(run->clearance[i], 0);
  for (int i = 0; i < run->clamp_count; ++i) UF_DISP_set_highlight(run->clamps[i], 0);
  for (int i = 0; i < run->block_count; ++i) UF_DISP_set_highlight(run->blocks[i], 0);
}

/* The record as the dialog shows it now. */
static void sync_record(int dialog_id) { MY_dlg_record_from_dialog(dialog_id, &s_record); }

/* The chosen LIST_1 row, -1 none, ROW_UNREAD when the host failed the read
   (reported): a step that compares rows must not take it for "none". */
enum { ROW_UNREAD = -2 };
static int selected_row(int dialog_id) {
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = FIXTURE_LIBRARY_MOUNT_LIST_1;
  data.item_attr = UF_STYLER_LIST_INDICES;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) return ROW_UNREAD;
  int row = data.count > 0 && data.value.integers != NULL ? data.value.integers[0] : -1;
  UF_STYLER_free_value(&data);
  return row;
}

/* The clamp of a LIST_1 row: the row up to its first blank. NULL (and the
   message of missing_blank_key for a row without a blank) when none. */
static const clamp_record *clamp_of_row(mount_run *run, int dialog_id, int row, const char *missing_blank_key) {
  if (row < 0) return NULL;
  char text[CLAMP_TEXT_BUFSIZE * 2 + 16];
  MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_LIST_1, row, text, sizeof text);
  char *blank = strchr(text, ' ');
  if (blank == NULL) {
    show_key(missing_blank_key);
    return NULL;
  }
  *blank = '\0';
  return clamp_find(run->records, text);
}

static const clamp_record *get_list_sel_clam(mount_run *run, int dialog_id) {
  return clamp_of_row(run, dialog_id, selected_row(dialog_id), "get_list_sel_clam_01:");
}

/* The library chosen in OPTION_3, "" when there is none. */
static const char *chosen_library(mount_run *run, int dialog_id) {
  int at = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_OPTION_3);
  return at >= 0 && at < run->library_count ? run->libraries[at] : "";
}

static clamp_blank_options blank_options(void) {
  clamp_blank_options o;
  o.stock = s_state.blank_xy_add;
  o.round_length = s_state.len_with_5_int;
  o.round_width = s_state.width_with_5_int;
  o.round_height = s_state.height_with_5_int;
  o.measure_height = s_state.write_blank_lwh_attr;
  o.fit_to_slot = s_state.fit_to_slot;
  return o;
}

/* The far end of the first face's electrode, measured once per dialog. */
static int electrode_far_end(mount_run *run, tag_t body, double *far_end) {
  for (int i = 0; i < run->far_end_count; ++i) {
    if (run->far_ends[i].body == body && run->far_ends[i].code == run->code) {
      *far_end = run->far_ends[i].far_end;
      return 1;
    }
  }
  if (!with_dist_method_solid_to(body, run->code, far_end)) return 0;
  if (run->far_end_count < CLAMP_MAX_FACES) {
    far_end_entry e = {body, run->code, *far_end};
    run->far_ends[run->far_end_count++] = e;
  }
  return 1;
}

/* The blank of a clamp on the first face; 0 when the electrode length was
   needed and could not be measured. */
static int compute_blank(mount_run *run, const clamp_record *clamp, double z_blank, clamp_blank *blank) {
  clamp_blank_options options = blank_options();
  double first, second, normal_extent, length = 0.0;
  clamp_face_extents(run->code, run->face_min, run->face_max, &first, &second, &normal_extent);
  if (options.round_height || options.measure_height) {
    double far_end = 0.0;
    tag_t body = body_of_face(run->faces[0]);
    if (body == NULL_TAG || !electrode_far_end(run, body, &far_end)) return 0;
    length = clamp_electrode_length(run->code, run->face_min, run->face_max, far_end);
  }
  clamp_blank_size(clamp_family_of(&run->families, clamp->family), clamp, first, second, &options, z_blank, length,
                   blank);
  return 1;
}

/* MTXT_0: faces, face size with the electrode length, blank size. */
static void show_info_lines(mount_run *run, int dialog_id, const char *faces_label, const char *blank_label,
                            const clamp_blank *blank) {
  char le[32], l[32], w[32], h[32];
  char text[FRAME_TEXT_BUFSIZE * 6];
  snprintf(text, sizeof text, "%s: %d\n%s x %s\n%s: %s x %s x %s", faces_label, run->face_count,
           run->face_size_text, number_text(blank->elec_length, le), blank_label, number_text(blank->length, l),
           number_text(blank->width, w), number_text(blank->height, h));
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_MTXT_0, text);
}

/* ---- library and list ---- */

/* Reads the chosen library's catalogue and lists its clamps; a library
   without a catalogue keeps the list as it was. */
static void clamp_library_cb_work(mount_run *run, int dialog_id) {
  const char *library = chosen_library(run, dialog_id);
  if (library[0] == '\0') return;
  char folder[CLAMP_TEXT_BUFSIZE * 2];
  snprintf(folder, sizeof folder, "%s\\%s", CLAMP_ROOT_DIR, library);
  clamp_record *list = NULL;
  if (read_clamp_dat(folder, &run->families, &list) != 1) return;
  clamp_free_records(run->records);
  run->records = list;
  int count = 0;
  for (const clamp_record *r = list; r != NULL; r = r->next) ++count;
  char(*rows)[CLAMP_TEXT_BUFSIZE * 2 + 8] =
      (char(*)[CLAMP_TEXT_BUFSIZE * 2 + 8])calloc((size_t)(count > 0 ? count : 1), CLAMP_TEXT_BUFSIZE * 2 + 8);
  const char **texts = (const char **)calloc((size_t)(count > 0 ? count : 1), sizeof(char *));
  if (rows == NULL || texts == NULL) {
    free(rows);
    free(texts);
    return;
  }
  int i = 0;
  for (const clamp_record *r = list; r != NULL; r = r->next, ++i) {
    snprintf(rows[i], sizeof rows[i], "%s    (%s)", r->name, r->family);
    texts[i] = rows[i];
  }
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_LIST_1, texts, count);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_LIST_1, -1);
  free(rows);
  free(texts);
}

/* The automatic choice selects its clamp's row in LIST_1; nothing when no
   clamp fits. */
static void auto_sel_clam_work(mount_run *run, int dialog_id) {
  clamp_fit_settings settings;
  if (!clamp_read_fit_settings(&settings)) return;
  clamp_blank_options options = blank_options();
  double first, second, normal_extent;
  clamp_face_extents(run->code, run->face_min, run->face_max, &first, &second, &normal_extent);
  const clamp_record *chosen = auto_sel_clam(run->records, &run->families, MY_round_to_decimals(first, 2),
                                             MY_round_to_decimals(second, 2), &options, &settings);
  if (chosen == NULL) return;
  int rows = MY_dlg_entry_count(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_LIST_1);
  for (int row = 0; row < rows; ++row) {
    char text[CLAMP_TEXT_BUFSIZE * 2 + 16];
    MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_LIST_1, row, text, sizeof text);
    char *blank = strchr(text, ' ');
    if (blank == NULL) {
      show_key("auto_sel_clam_01:");
      return;
    }
    *blank = '\0';
    if (strcasecmp(text, chosen->name) == 0) {
      MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_LIST_1, row);
      return;
    }
  }
}

/* ---- info only ---- */

static void only_set_inf(mount_run *run, int dialog_id) {
  const clamp_record *clamp = get_list_sel_clam(run, dialog_id);
  if (clamp == NULL || chosen_library(run, dialog_id)[0] == '\0') return;
  if (clamp_family_of(&run->families, clamp->family) < 0) {
    show_after(clamp->family, "fixture_library_mount_only_set_inf_01:");
    return;
  }
  clamp_blank blank;
  double z = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_REAL_6);
  if (!compute_blank(run, clamp, z, &blank)) return;
  show_info_lines(run, dialog_id, s_texts[T_INFO_FACES_LABEL], s_texts[T_INFO_BLANK_LABEL], &blank);
}

/* ---- the clamp's move, turn, copies and checks ---- */

/* 1 after moving the object by the matrix (a copy when copy is set, its tag
   in *made); 0 when the transform reported failure. */
static int transform_object(const double matrix[12], tag_t object, int copy, tag_t *made) {
  int one = 1, mode = copy ? 2 : 1, layer = 0, trace = 2, status = 0;
  tag_t result = NULL_TAG, group = NULL_TAG;
  uf5947(matrix, &object, &one, &mode, &layer, &trace, &result, &group, &status);
  if (made != NULL) *made = result;
  return status != UF_TRNS_STATUS_FAILED;
}

static int translate_object(tag_t object, const double vector[3]) {
  double matrix[12];
  uf5943(vector, matrix);
  return transform_object(matrix, object, 0, NULL);
}

/* Moves clamp 0 to the dialog's offsets from where its attributes say it stands. */
static int xy_trans_clam(mount_run *run, int dialog_id) {
  if (run->clamp_count == 0) return 1;
  double x = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_REAL_2);
  double y = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_REAL_3);
  double ox = 0.0, oy = 0.0;
  int has_x = read_obj_real_att(run->clamps[0], CLAMP_ATTR_X_OFFSET, &ox);
  int has_y = read_obj_real_att(run->clamps[0], CLAMP_ATTR_Y_OFFSET, &oy);
  if (has_x && has_y && ox == x && oy == y) return 1;
  double u[3], v[3], n[3], t[3];
  clamp_face_frame(run->code, u, v, n);
  for (int k = 0; k < 3; ++k) t[k] = (x - ox) * u[k] + (y - oy) * v[k];
  delete_copies(run);
  if (!translate_object(run->clamps[0], t)) {
    show_key("xy_trans_clam_01:");
    return 0;
  }
  return set_obj_real_attr(run->clamps[0], CLAMP_ATTR_X_OFFSET, x) &&
         set_obj_real_attr(run->clamps[0], CLAMP_ATTR_Y_OFFSET, y);
}

/* Takes clamp 0 back from the dialog's offsets and forgets them. */
static int xy_reverse_trans_clam(mount_run *run, int dialog_id) {
  if (run->clamp_count == 0) return 1;
  double ox = 0.0, oy = 0.0;
  read_obj_real_att(run->clamps[0], CLAMP_ATTR_X_OFFSET, &ox);
  read_obj_real_att(run->clamps[0], CLAMP_ATTR_Y_OFFSET, &oy);
  if (ox == 0.0 && oy == 0.0) return 1;
  double x = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_REAL_2);
  double y = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_REAL_3);
  double u[3], v[3], n[3], t[3];
  clamp_face_frame(run->code, u, v, n);
  for (int k = 0; k < 3; ++k) t[k] = -(x * u[k] + y * v[k]);
  if (!translate_object(run->clamps[0], t)) {
    show_key("xy_reverse_trans_clam_01:");
    return 0;
  }
  return delete_obj_real_att(run->clamps[0], CLAMP_ATTR_X_OFFSET) &&
         delete_obj_real_att(run->clamps[0], CLAMP_ATTR_Y_OFFSET);
}

/* The box of a picked face in the frame (u, v) of the code, and its chamfer
   corner marks. */
typedef struct face_entry {
  int corner;
  int marks;
  double centre[3];
} face_entry;

static double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

static int read_face_entry(mount_run *run, int index, face_entry *entry) {
  double lo[3], hi[3];
  if (index == 0) {
    memcpy(lo, run->face_min, sizeof lo);
    memcpy(hi, run->face_max, sizeof hi);
  } else if (!MY_face_box_dist_method(run->faces[index], lo, hi)) {
    return 0;
  }
  double u[3], v[3], n[3];
  clamp_face_frame(run->code, u, v, n);
  for (int k = 0; k < 3; ++k) entry->centre[k] = (lo[k] + hi[k]) / 2.0;
  double u1 = MY_round_to_decimals(dot(u, lo), 2), u2 = MY_round_to_decimals(dot(u, hi), 2);
  double v1 = MY_round_to_decimals(dot(v, lo), 2), v2 = MY_round_to_decimals(dot(v, hi), 2);
  double box[4] = {fmin(u1, u2), fmax(u1, u2), fmin(v1, v2), fmax(v1, v2)};
  entry->marks = 0;
  entry->corner = 0;
  uf_list_p_t edges = NULL;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_face_edges(run->faces[index], &edges)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(edges, &count));
  for (int i = 0; i < count; ++i) {
    tag_t edge = NULL_TAG;
    int type = 0, vertices = 0;
    double a[3], b[3];
    if (UF_CALL(UF_MODL_ask_list_item(edges, i, &edge)) != 0 || UF_CALL(UF_MODL_ask_edge_type(edge, &type)) != 0 ||
        type != UF_MODL_LINEAR_EDGE || UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &vertices)) != 0 || vertices != 2)
      continue;
    double p1[2] = {MY_round_to_decimals(dot(u, a), 2), MY_round_to_decimals(dot(v, a), 2)};
    double p2[2] = {MY_round_to_decimals(dot(u, b), 2), MY_round_to_decimals(dot(v, b), 2)};
    clamp_mark_chamfer_corner(p1, p2, box, &entry->marks, &entry->corner);
  }
  UF_MODL_delete_list(&edges);
  return 1;
}

/* Writes the first electrode's clamp data on every other picked electrode. */
static int hand_on_clamp_data(mount_run *run) {
  tag_t first = body_of_face(run->faces[0]);
  char type[FRAME_ATTR_TEXT_BUFSIZE] = "", name[FRAME_ATTR_TEXT_BUFSIZE] = "";
  double z = 0.0, sizes[3] = {0, 0, 0};
  static const char *const kSizes[3] = {CLAMP_ATTR_BLANK_LEN, CLAMP_ATTR_BLANK_WIDTH, CLAMP_ATTR_BLANK_HEIGHT};
  read_obj_string_att(first, CLAMP_ATTR_TYPE, type);
  read_obj_string_att(first, CLAMP_ATTR_NAME, name);
  read_obj_real_att(first, CLAMP_ATTR_Z_BLANK, &z);
  int has_sizes = 1;
  for (int k = 0; k < 3; ++k) has_sizes = read_obj_real_att(first, kSizes[k], &sizes[k]) && has_sizes;
  for (int i = 1; i < run->face_count; ++i) {
    tag_t electrode = body_of_face(run->faces[i]);
    if (electrode == NULL_TAG) continue;
    if (!set_obj_string_att(electrode, CLAMP_ATTR_TYPE, type) || !set_obj_string_att(electrode, CLAMP_ATTR_NAME, name) ||
        !set_obj_real_attr(electrode, CLAMP_ATTR_Z_BLANK, z))
      return 0;
    for (int k = 0; k < 3; ++k)
      if (!(has_sizes ? set_obj_real_attr(electrode, kSizes[k], sizes[k]) : delete_obj_real_att(electrode, kSizes[k])))
        return 0;
  }
  return 1;
}

/* Copies clamp 0 (and block 0) onto every other picked electrode, turned by
   the electrode's chamfer corner against the reference's. */
static int copy_to_other_electrodes(mount_run *run, int dialog_id) {
  if (run->face_count < 2 || selected_row(dialog_id) < 0 || run->clamp_count == 0) return 0;
  for (int i = 1; i < run->face_count; ++i) {
    int code = 0;
    if (!ask_face_code(run->faces[i], &code)) return 0;
    if (code != run->code) {
      show_key("apple_other_ele_01:");
      return 0;
    }
  }
  face_entry entries[CLAMP_MAX_FACES];
  for (int i = 0; i < run->face_count; ++i)
    if (!read_face_entry(run, i, &entries[i])) return 0;
  int first_has_one = entries[0].marks == 1;
  if (!first_has_one) {
    show_key(entries[0].marks == 0 ? "apple_other_ele_03:" : "apple_other_ele_04:");
    entries[0].corner = 1;
  }
  for (int i = 1; i < run->face_count; ++i) {
    if (first_has_one && entries[i].marks != 1)
      show_key(entries[i].marks == 0 ? "apple_other_ele_05:" : "apple_other_ele_06:");
    if (!first_has_one || entries[i].marks != 1) entries[i].corner = entries[0].corner;
  }
  delete_copies(run);
  if (run->target_count > 1) run->target_count = 1;
  double u[3], v[3], n[3];
  clamp_face_frame(run->code, u, v, n);
  for (int i = 1; i < run->face_count; ++i) {
    double shift[3], move[12], matrix[12];
    for (int k = 0; k < 3; ++k) shift[k] = entries[i].centre[k] - entries[0].centre[k];
    uf5943(shift, move);
    double degrees = clamp_copy_turn_degrees(entries[0].corner, entries[i].corner);
    if (degrees == 0.0) {
      memcpy(matrix, move, sizeof matrix);
    } else {
      double turn[12];
      int status = 0;
      uf5945(entries[0].centre, n, &degrees, turn, &status);
      if (status != 0) {
        show_key("apple_other_ele_07:");
        return 0;
      }
      uf5942(turn, move, matrix);
    }
    tag_t clamp = NULL_TAG;
    if (!transform_object(matrix, run->clamps[0], 1, &clamp)) {
      show_key("apple_other_ele_08:");
      return 0;
    }
    run->clamps[run->clamp_count++] = clamp;
    int id = clamp_take_next_id();
    if (id <= 0 || !MY_set_obj_int_attr(clamp, CLAMP_ATTR_ID, id)) {
      show_key("apple_other_ele_09:");
      return 0;
    }
    if (run->block_count > 0) {
      tag_t block = NULL_TAG;
      if (!transform_object(matrix, run->blocks[0], 1, &block)) {
        show_key("apple_other_ele_10:");
        return 0;
      }
      run->blocks[run->block_count++] = block;
      if (!MY_set_obj_int_attr(block, CLAMP_ATTR_ID, id)) {
        show_key("apple_other_ele_09:");
        return 0;
      }
    }
    clamp_target target = {body_of_face(run->faces[i]), id};
    run->targets[run->target_count++] = target;
  }
  return hand_on_clamp_data(run);
}

static int apple_other_ele(mount_run *run, int dialog_id) {
  return as_one_step(run, dialog_id, copy_to_other_electrodes);
}

/* Tests every clamp and block; only the electrode whose own clamp (block)
   interferes is marked. 2 something interferes, 1 clear or no clamp, 0 an
   analysis failed. */
static int check_inte(mount_run *run, int final_message) {
  if (run->clamp_count == 0) {
    show_key("check_inte_01:");
    return 1;
  }
  // A marker that cannot be cleared or set (reported) would name the wrong
  // electrode as interfering: the check fails as a failed analysis does.
  for (int i = 0; i < run->face_count; ++i) {
    tag_t electrode = body_of_face(run->faces[i]);
    if (!delete_obj_string_att(electrode, CLAMP_ATTR_CLAMP_INTERFERES) ||
        !delete_obj_string_att(electrode, CLAMP_ATTR_BLOCK_INTERFERES)) {
      show_key("check_inte_02:");
      return 0;
    }
  }
  /* bodies | count | message | marker */
  const struct {
    tag_t *bodies;
    int count;
    const char *message;
    const char *marker;
  } kKinds[] = {{run->clamps, run->clamp_count, "check_inte_03:", CLAMP_ATTR_CLAMP_INTERFERES},
                {run->blocks, run->block_count, "check_inte_04:", CLAMP_ATTR_BLOCK_INTERFERES}};
  int interfered = 0;
  for (const auto &kind : kKinds) {
    for (int i = 0; i < kind.count; ++i) {
      int result = check_clamp_against_solids(run->clearance, run->clearance_count, kind.bodies[i]);
      if (result == 0) {
        show_key("check_inte_02:");
        unhighlight_clamp_scene(run);
        return 0;
      }
      if (result == 2) continue;
      interfered = 1;
      show_key(kind.message);
      unhighlight_clamp_scene(run);
      if (i < run->face_count && !set_obj_string_att(body_of_face(run->faces[i]), kind.marker, "1")) {
        show_key("check_inte_02:");
        return 0;
      }
    }
  }
  if (interfered) return 2;
  if (final_message) show_key("check_inte_05:");
  return 1;
}

/* How far the worst clamp has to go up, in whole millimetres, to be clear;
   the part is as it was afterwards. */
static int z_check_inter_promp(mount_run *run, int final_message) {
  if (run->clamp_count == 0) {
    show_key("z_check_inter_promp_01:");
    return 0;
  }
  double u[3], v[3], n[3];
  clamp_face_frame(run->code, u, v, n);
  UF_UNDO_mark_id_t named = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "z_check_inter", &named));
  int lift = 0, result = 1;
  for (int i = 0; i < run->clamp_count && result; ++i) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    int steps = 0;
    for (;;) {
      int clear = check_clamp_against_solids(run->clearance, run->clearance_count, run->clamps[i]);
      if (clear == 0) {
        show_key("z_check_inter_promp_02:");
        result = 0;
        break;
      }
      if (clear == 2) break;
      unhighlight_clamp_scene(run);
      if (steps == LIFT_MAX_STEPS) {
        char limit[32];
        show_around("z_check_inter_promp_07:", number_text(LIFT_MAX_STEPS, limit), NULL, "%s %s%s");
        result = 0;
        break;
      }
      if (!translate_object(run->clamps[i], n)) {
        show_key("z_check_inter_promp_03:");
        result = 0;
        break;
      }
      ++steps;
    }
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    if (steps > lift) lift = steps;
  }
  UF_CALL(UF_UNDO_undo_to_mark(named, "z_check_inter"));
  unhighlight_clamp_scene(run);
  if (!result) return 0;
  if (lift > 0) {
    char value[32];
    show_around("z_check_inter_promp_04:", MY_format_decimals((double)lift, 2, value), "z_check_inter_promp_05:",
                "%s %s %s");
  } else if (final_message) {
    show_key("z_check_inter_promp_06:");
  }
  return 1;
}

/* Turns clamp 0 about the face normal through the face centre. */
static int turn_clamp(mount_run *run, int dialog_id) {
  double degrees = run->turn_degrees;
  sync_record(dialog_id);
  if (run->clamp_count == 0) return 0;
  double u[3], v[3], n[3];
  clamp_face_frame(run->code, u, v, n);
  delete_copies(run);
  if (!xy_reverse_trans_clam(run, dialog_id)) return 0;
  double matrix[12];
  int status = 0;
  uf5945(run->centre, n, &degrees, matrix, &status);
  if (status != 0) {
    show_key("rotate_angle_c_01:");
    return 0;
  }
  if (!transform_object(matrix, run->clamps[0], 0, NULL)) {
    show_key("rotate_angle_c_02:");
    return 0;
  }
  if (!xy_trans_clam(run, dialog_id)) return 0;
  if (s_state.copy_to_others) apple_other_ele(run, dialog_id);
  if (s_state.check_after_load) check_inte(run, 0);
  return 1;
}

static int rotate_angle_c(mount_run *run, int dialog_id, double degrees) {
  run->turn_degrees = degrees;
  return as_one_step(run, dialog_id, turn_clamp);
}

/* ---- load ---- */

/* Brings the clamp's part in, placed on the first face: the first solid is
   the clamp (*clamp, NULL_TAG when the part has none), the coordinate
   system of the part and its orientation matrix go. 0 when the import or the placement failed. */
static int import_clamp(const char *path, const double x_axis[3], const double y_axis[3], const double point[3],
                        tag_t *clamp) {
  *clamp = NULL_TAG;
  UF_import_part_modes_t modes;
  memset(&modes, 0, sizeof modes);
  modes.layer_mode = 0;
  modes.group_mode = 1;
  double csys[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
  tag_t group = NULL_TAG;
  if (UF_CALL(UF_PART_import(path, &modes, csys, origin, 1.0, &group)) != 0 || group == NULL_TAG) return 0;
  tag_t *members = NULL;
  int count = 0;
  if (UF_CALL(UF_GROUP_ask_group_data(group, &members, &count)) != 0 || UF_CALL(UF_GROUP_ungroup_all(group)) != 0) {
    if (members != NULL) UF_free(members);
    return 0;
  }
  /* The part's frame onto the face: columns X, Y, Z = X x Y, then the point. */
  double z_axis[3];
  MY_cross_product(x_axis, y_axis, z_axis);
  double matrix[12] = {x_axis[0], y_axis[0], z_axis[0], point[0], x_axis[1], y_axis[1],
                       z_axis[1], point[1], x_axis[2], y_axis[2], z_axis[2], point[2]};
  int ok = 1, csys_gone = 0;
  for (int i = 0; i < count && ok; ++i) {
    int type = 0, subtype = 0;
    ok = UF_CALL(UF_OBJ_ask_type_and_subtype(members[i], &type, &subtype)) == 0;
    if (!ok) break;
    if (type == UF_coordinate_system_type && !csys_gone) {
      ok = csys_gone = UF_CALL(UF_OBJ_delete_object(members[i])) == 0;
      continue;
    }
    /* The coordinate system's orientation came in as an object of its own. */
    if (type == UF_matrix_type) {
      ok = UF_CALL(UF_OBJ_delete_object(members[i])) == 0;
      continue;
    }
    /* The holder's bodies are placed; other objects stay as they came. */
    if (type != UF_solid_type || subtype != 0) continue;
    if (*clamp == NULL_TAG) {
      int body_type = 0;
      ok = UF_CALL(UF_MODL_ask_body_type(members[i], &body_type)) == 0;
      if (ok && body_type == UF_MODL_SOLID_BODY) *clamp = members[i];
    }
    if (ok && !transform_object(matrix, members[i], 0, NULL)) {
      show_key("fixture_library_moun_08:");
      ok = 0;
    }
  }
  if (members != NULL) UF_free(members);
  return ok;
}

static int write_clamp_markers(tag_t body, const char *marker, int id, const char *family, const char *name) {
  return MY_set_obj_int_attr(body, CLAMP_ATTR_ID, id) && set_obj_string_att(body, marker, "1") &&
         set_obj_string_att(body, CLAMP_ATTR_TYPE, family) && set_obj_string_att(body, CLAMP_ATTR_NAME, name);
}

static int make_bottom_block(mount_run *run, const clamp_blank *blank, int layer, int id, const char *family,
                             const char *name) {
  double lo[3], hi[3];
  clamp_bottom_block_corners(run->code, run->face_min, run->face_max, blank->length, blank->width,
                             s_state.check_inter_blank_xy_extra_add, blank->z_blank, lo, hi);
  tag_t feature = NULL_TAG, body = NULL_TAG;
  if (!MY_create_box_abs(&feature, lo, hi) || UF_CALL(UF_MODL_ask_feat_body(feature, &body)) != 0) return 0;
  run->blocks[0] = body;
  run->block_count = 1;
  return UF_CALL(UF_OBJ_set_layer(body, layer)) == 0 &&
         UF_CALL(UF_OBJ_set_color(body, s_state.elec_bot_block_color)) == 0 &&
         write_clamp_markers(body, CLAMP_ATTR_IS_BOTTOM_BLOCK, id, family, name) &&
         UF_CALL(UF_OBJ_set_translucency(body, s_state.translucency)) == 0;
}

/* Loads the clamp of the list onto the first face; 1 when loaded. */
static int load_clamp(mount_run *run, int dialog_id) {
  sync_record(dialog_id);
  const clamp_record *clamp = get_list_sel_clam(run, dialog_id);
  if (clamp == NULL) return 0;
  double z = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_REAL_6);
  double x = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_REAL_2);
  double y = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_REAL_3);
  const char *library = chosen_library(run, dialog_id);
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  if (UF_CALL(UF_OBJ_ask_display_properties(run->faces[0], &props)) != 0) return 0;
  int layer = props.layer > 0 ? props.layer : 1;
  char path[CLAMP_TEXT_BUFSIZE * 3];
  if (!clamp_part_path(library, clamp->name, path, sizeof path) || !MY_file_exists(path)) {
    show_around("fixture_library_moun_01:", path, "fixture_library_moun_02:", "%s \xa1\xb0%s\xa1\xb1 %s");
    return 0;
  }
  int family = clamp_family_of(&run->families, clamp->family);
  if (family < 0) {
    show_after(clamp->family, "fixture_library_moun_03:");
    return 0;
  }
  clamp_blank blank;
  if (!compute_blank(run, clamp, z, &blank)) return 0;
  z = blank.z_blank;
  double first, second, normal_extent, x_axis[3], y_axis[3], point[3];
  clamp_face_extents(run->code, run->face_min, run->face_max, &first, &second, &normal_extent);
  clamp_placement_axes(run->code, family, first, second, x_axis, y_axis);
  clamp_placement_point(run->code, run->centre, x, y, z, point);

  delete_loaded(run);
  tag_t solid = NULL_TAG;
  if (!import_clamp(path, x_axis, y_axis, point, &solid)) return 0;
  if (solid != NULL_TAG) {
    run->clamps[0] = solid;
    run->clamp_count = 1;
    if (UF_CALL(UF_OBJ_set_layer(solid, layer)) != 0) return 0;
  }
  if (UF_PART_ask_display_part() == NULL_TAG) {
    show_key("fixture_library_moun_05:");
    return 0;
  }
  int id = clamp_take_next_id();
  if (id <= 0) return 0;
  if (solid != NULL_TAG &&
      (!write_clamp_markers(solid, CLAMP_ATTR_IS_CLAMP, id, clamp->family, clamp->name) ||
       !set_obj_real_attr(solid, CLAMP_ATTR_Z_BLANK, z) || !set_obj_real_attr(solid, CLAMP_ATTR_X_OFFSET, x) ||
       !set_obj_real_attr(solid, CLAMP_ATTR_Y_OFFSET, y)))
    return 0;
  tag_t electrode = body_of_face(run->faces[0]);
  if (electrode != NULL_TAG) {
    run->has_choice = 1;
    snprintf(run->choice_family, sizeof run->choice_family, "%s", clamp->family);
    snprintf(run->choice_name, sizeof run->choice_name, "%s", clamp->name);
    run->choice_z_blank = z;
    run->choice_length = run->choice_width = run->choice_height = 0.0;
    run->targets[0].electrode = electrode;
    run->targets[0].id = id;
    run->target_count = 1;
    if (s_state.write_blank_lwh_attr) {
      run->choice_length = blank.length;
      run->choice_width = blank.width;
      run->choice_height = blank.height;
    }
  }
  if (!set_translucency_all(run, s_state.translucency)) return 0;
  run->loaded_row = selected_row(dialog_id);
  if (run->loaded_row == ROW_UNREAD) return 0;
  if (s_state.create_elec_bot_block && z == 0.0) return 1;
  if (s_state.create_elec_bot_block && !make_bottom_block(run, &blank, layer, id, clamp->family, clamp->name))
    return 0;
  show_info_lines(run, dialog_id, s_texts[T_LOAD_FACES_LABEL], s_texts[T_LOAD_BLANK_LABEL], &blank);
  if (s_state.copy_to_others) apple_other_ele(run, dialog_id);
  if (s_state.check_after_load) check_inte(run, 0);
  return 1;
}

static int mount_clamp(mount_run *run, int dialog_id) { return as_one_step(run, dialog_id, load_clamp); }

/* Load when the dialog loads on every change, else refresh the info lines. */
static void load_or_info(mount_run *run, int dialog_id) {
  sync_record(dialog_id);
  if (s_state.load_on_change)
    mount_clamp(run, dialog_id);
  else
    only_set_inf(run, dialog_id);
}

/* Writes the clamp choice on one electrode; 0 at the first refused write. */
static int write_choice_on(const mount_run *run, tag_t e, int id) {
  if (!MY_set_obj_int_attr(e, CLAMP_ATTR_ID, id) || !set_obj_string_att(e, CLAMP_ATTR_TYPE, run->choice_family) ||
      !set_obj_string_att(e, CLAMP_ATTR_NAME, run->choice_name) ||
      !set_obj_real_attr(e, CLAMP_ATTR_Z_BLANK, run->choice_z_blank))
    return 0;
  if (!s_state.write_blank_lwh_attr) return 1;
  const struct {
    const char *title;
    double value;
  } kSizes[] = {{CLAMP_ATTR_BLANK_LEN, run->choice_length},
                {CLAMP_ATTR_BLANK_WIDTH, run->choice_width},
                {CLAMP_ATTR_BLANK_HEIGHT, run->choice_height}};
  for (const auto &size : kSizes)
    if (size.value != 0.0 && !set_obj_real_attr(e, size.title, size.value)) return 0;
  return 1;
}

/* Writes the clamp choice on every electrode of the target list: 1 when all
   went (or there is no choice), 0 at a refused write (reported). */
static int write_choice_on_targets(mount_run *run, int) {
  if (!run->has_choice) return 1;
  for (int i = 0; i < run->target_count; ++i)
    if (!write_choice_on(run, run->targets[i].electrode, run->targets[i].id)) return 0;
  return 1;
}

/* The choice on every target or on none: a refused write takes the writes
   back and says so; 0 then. */
static int write_choice_whole(mount_run *run, int dialog_id) {
  if (as_one_step(run, dialog_id, write_choice_on_targets)) return 1;
  MY_show_message("电极信息没有写全, 所选电极保持原样, 请查看信息窗口!");
  return 0;
}

/* ---- dialog steps ---- */

static void mount_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  s_state.translucency = 85;
  s_state.create_elec_bot_block = 1;
  s_state.load_on_change = 1;
  s_state.copy_to_others = 1;
  s_state.elec_bot_block_color = 87;
  s_state.len_with_5_int = 1;
  s_state.width_with_5_int = 1;
  s_state.write_blank_lwh_attr = 1;
  s_state.blank_xy_add = 2.0;
}

static int open_mount_dialog(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  mount_run *run = run_of(dialog);
  list_clamp_libraries(run->libraries, &run->library_count);
  const char *names[CLAMP_MAX_LIBRARIES];
  for (int i = 0; i < run->library_count; ++i) names[i] = run->libraries[i];
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_OPTION_3, names, run->library_count);
  if (!ask_face_code(run->faces[0], &run->code) || !MY_face_box_dist_method(run->faces[0], run->face_min, run->face_max))
    return UF_UI_CB_CONTINUE_DIALOG;
  for (int k = 0; k < 3; ++k) run->centre[k] = (run->face_min[k] + run->face_max[k]) / 2.0;
  double first, second, normal_extent;
  clamp_face_extents(run->code, run->face_min, run->face_max, &first, &second, &normal_extent);
  char l[32], w[32], t[32], size[80];
  snprintf(size, sizeof size, "%s x %s", number_text(fmax(first, second), l), number_text(fmin(first, second), w));
  snprintf(run->face_size_text, sizeof run->face_size_text, "%s: %s", s_texts[T_FACE_SIZE_LABEL], size);
  char text[FRAME_TEXT_BUFSIZE * 4];
  snprintf(text, sizeof text, "%s: %d\n%s x %s", s_texts[T_FACES_LABEL], run->face_count, run->face_size_text,
           number_text(normal_extent, t));
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_MTXT_0, text);
  /* A library removed since the last run: the first one. */
  int library = s_state.clamp_lib < run->library_count ? s_state.clamp_lib : 0;
  if (run->library_count > 0) MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_OPTION_3, library);
  clamp_library_cb_work(run, dialog_id);
  auto_sel_clam_work(run, dialog_id);
  /* What picking the row does; a selected clamp is always loaded at open. */
  const clamp_record *clamp = get_list_sel_clam(run, dialog_id);
  if (clamp == NULL) return UF_UI_CB_CONTINUE_DIALOG;
  int family = clamp_family_of(&run->families, clamp->family);
  if (family < 0) return UF_UI_CB_CONTINUE_DIALOG;
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_REAL_6, clamp_z_blank_default(clamp, family));
  char picture[CLAMP_TEXT_BUFSIZE * 3];
  if (clamp_picture_path(chosen_library(run, dialog_id), clamp->picture, picture, sizeof picture))
    MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_BITMAP_3, picture);
  mount_clamp(run, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int library_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  clamp_library_cb_work(run_of(dialog), dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int list_picked(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  mount_run *run = run_of(dialog);
  const clamp_record *clamp = get_list_sel_clam(run, dialog_id);
  if (clamp == NULL) return UF_UI_CB_CONTINUE_DIALOG;
  int family = clamp_family_of(&run->families, clamp->family);
  if (family < 0) return UF_UI_CB_CONTINUE_DIALOG;
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_REAL_6, clamp_z_blank_default(clamp, family));
  char picture[CLAMP_TEXT_BUFSIZE * 3];
  if (clamp_picture_path(chosen_library(run, dialog_id), clamp->picture, picture, sizeof picture))
    MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_BITMAP_3, picture);
  load_or_info(run, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int offset_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  as_one_step(run_of(dialog), dialog_id, xy_trans_clam);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int z_blank_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  mount_clamp(run_of(dialog), dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int angle_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  rotate_angle_c(run_of(dialog), dialog_id, MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, FIXTURE_LIBRARY_MOUNT_REAL_7));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int quarter_turn_pressed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  mount_run *run = run_of(dialog);
  int button = data->value.integer;
  if (run->clamp_count > 0 && button >= 0 && button <= 2) rotate_angle_c(run, dialog_id, 90.0 * (button + 1));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int tools_pressed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  mount_run *run = run_of(dialog);
  sync_record(dialog_id);
  switch (data->value.integer) {
    case 0: mount_clamp(run, dialog_id); break;
    case 1: check_inte(run, 1); break;
    case 2: z_check_inter_promp(run, 1); break;
    default: break;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Whether the loaded clamp is not the chosen row's (or none is loaded): 1
   load, 0 keep, -1 the row could not be read (reported and said). */
static int needs_load(mount_run *run, int dialog_id) {
  int row = selected_row(dialog_id);
  if (row == ROW_UNREAD) {
    MY_show_dialog_item_failure();
    return -1;
  }
  return run->clamp_count == 0 || row != run->loaded_row;
}

/* Loads when nothing (or another row) is loaded; copies when the load does
   not. 0 when the chosen row could not be read. */
static int apply_other(mount_run *run, int dialog_id) {
  sync_record(dialog_id);
  int load = needs_load(run, dialog_id);
  if (load < 0) return 0;
  if (load) mount_clamp(run, dialog_id);
  if (!s_state.copy_to_others) apple_other_ele(run, dialog_id);
  return 1;
}

static int apply_other_pressed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  apply_other(run_of(dialog), dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int translucency_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog_id;
  set_translucency_all(run_of(dialog), data->value.integer);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int block_colour_changed(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  mount_run *run = run_of(dialog);
  for (int i = 0; i < run->block_count; ++i) UF_CALL(UF_OBJ_set_color(run->blocks[i], data->value.integer));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int blank_option_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  load_or_info(run_of(dialog), dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int blank_size_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  mount_run *run = run_of(dialog);
  sync_record(dialog_id);
  const int row = selected_row(dialog_id);
  if (row == ROW_UNREAD) return UF_UI_CB_CONTINUE_DIALOG;  // reported: no row to choose a clamp by
  if (row >= 0) {
    load_or_info(run, dialog_id);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  auto_sel_clam_work(run, dialog_id);
  mount_clamp(run, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* 1 when the choice is written on every target, 0 (said) when not. */
static int apply_choice(mount_run *run, int dialog_id) {
  int load = needs_load(run, dialog_id);
  if (load < 0 || (load && !apply_other(run, dialog_id))) return 0;
  return write_choice_whole(run, dialog_id);
}

static int apply_mount(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  apply_choice(run_of(dialog), dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The removal OK ends with, by the settings: the loaded clamps (1, 2) and
   the electrodes' clamp data (1); 1 when all of it went. */
static int remove_after_ok(mount_run *run, int) {
  const int what = run->ok_removal;
  if (what == 1 || what == 2) delete_loaded(run);
  if (what != 1) return 1;
  for (int i = 0; i < run->face_count; ++i)
    if (!clamp_remove_electrode_data(body_of_face(run->faces[i]))) return 0;
  return 1;
}

/* OK writes the choice and makes the removal the settings ask for; a write
   or a removal the host refuses is taken back and said, and the dialog
   stays open. */
static int ok_mount(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  mount_run *run = run_of(dialog);
  if (!apply_choice(run, dialog_id)) return UF_UI_CB_CONTINUE_DIALOG;
  // 1 removes clamps and their data, 2 the clamps only, any other keeps all
  run->ok_removal = 0;
  if (!MY_read_config_choice("fixture_library_mount_ok_cb_fixture_remove:", &run->ok_removal, CLAMP_SETTINGS_FILE, 1,
                             2, 0))
    return UF_UI_CB_EXIT_DIALOG;
  if (!as_one_step(run, dialog_id, remove_after_ok)) {
    MY_show_message("电极属性没有全部删除, 所选电极保持原样, 请查看信息窗口!");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  return UF_UI_CB_EXIT_DIALOG;
}

/* Cancel takes back everything the dialog did: bodies and attributes. */
static int cancel_mount(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  mount_run *run = run_of(dialog);
  UF_CALL(UF_UNDO_undo_to_mark(run->start_mark, NULL));
  run->clamp_count = run->block_count = 0;
  return UF_UI_CB_EXIT_DIALOG;
}

static int close_mount(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  mount_run *run = run_of(dialog);
  clamp_free_records(run->records);
  run->records = NULL;
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {FIXTURE_LIBRARY_MOUNT_OPTION_3, UF_STYLER_ACTIVATE_CB, library_changed},
    {FIXTURE_LIBRARY_MOUNT_LIST_1, UF_STYLER_ACTIVATE_CB, list_picked},
    {FIXTURE_LIBRARY_MOUNT_REAL_2, UF_STYLER_ACTIVATE_CB, offset_changed},
    {FIXTURE_LIBRARY_MOUNT_REAL_3, UF_STYLER_ACTIVATE_CB, offset_changed},
    {FIXTURE_LIBRARY_MOUNT_REAL_6, UF_STYLER_ACTIVATE_CB, z_blank_changed},
    {FIXTURE_LIBRARY_MOUNT_REAL_7, UF_STYLER_ACTIVATE_CB, angle_changed},
    {FIXTURE_LIBRARY_MOUNT_BLO_2, UF_STYLER_ACTIVATE_CB, quarter_turn_pressed},
    {FIXTURE_LIBRARY_MOUNT_BLO_5, UF_STYLER_ACTIVATE_CB, tools_pressed},
    {FIXTURE_LIBRARY_MOUNT_BLO_3, UF_STYLER_ACTIVATE_CB, apply_other_pressed},
    {FIXTURE_LIBRARY_MOUNT_SCALE_INT_9, UF_STYLER_VALUE_CHANGED_CB, translucency_changed},
    {FIXTURE_LIBRARY_MOUNT_CTOL_18, UF_STYLER_VALUE_CHANGED_CB, block_colour_changed},
    {FIXTURE_LIBRARY_MOUNT_TOGGLE_20, UF_STYLER_VALUE_CHANGED_CB, blank_option_changed},
    {FIXTURE_LIBRARY_MOUNT_TOGGLE_23, UF_STYLER_VALUE_CHANGED_CB, blank_option_changed},
    {FIXTURE_LIBRARY_MOUNT_TOGGLE_26, UF_STYLER_VALUE_CHANGED_CB, blank_option_changed},
    {FIXTURE_LIBRARY_MOUNT_REAL_26, UF_STYLER_ACTIVATE_CB, blank_option_changed},
    {FIXTURE_LIBRARY_MOUNT_REAL_18, UF_STYLER_ACTIVATE_CB, blank_size_changed},
    {FIXTURE_LIBRARY_MOUNT_TOGGLE_21, UF_STYLER_VALUE_CHANGED_CB, blank_size_changed},
    {FIXTURE_LIBRARY_MOUNT_TOGGLE_22, UF_STYLER_VALUE_CHANGED_CB, blank_size_changed},
    {FIXTURE_LIBRARY_MOUNT_TOGGLE_25, UF_STYLER_VALUE_CHANGED_CB, blank_size_changed},
};

/* The clearance solids: picked, or every visible solid; 0 when the user
   cancelled or there is none. */
static int collect_clearance_solids(mount_run *run) {
  int picked = s_state.mr_sel_type == 1
                   ? MY_select_solids(&run->clearance, &run->clearance_count, s_texts[T_SOLID_PROMPT])
                   : MY_select_screen_view_soli(&run->clearance, &run->clearance_count);
  if (!picked) return 0;
  if (run->clearance_count == 0) {
    show_key("ufusr_03:");
    return 0;
  }
  return 1;
}

/* The top faces, in pick order; more than the table holds are refused. */
static int pick_top_faces(mount_run *run) {
  tag_t *faces = NULL;
  int count = 0;
  if (MY_select_faces(&faces, &count, s_texts[T_FACE_PROMPT]) != 1 || count == 0) {
    if (faces != NULL) UF_free(faces);
    return 0;
  }
  if (count > CLAMP_MAX_FACES) {
    char limit[32];
    show_around("ufusr_04:", number_text(CLAMP_MAX_FACES, limit), NULL, "%s %s%s");
    UF_free(faces);
    return 0;
  }
  memcpy(run->faces, faces, sizeof(tag_t) * (size_t)count);
  run->face_count = count;
  UF_free(faces);
  return 1;
}

/* The picked electrodes are no clearance solids of their own clamps. */
static void drop_electrodes_from_clearance(mount_run *run) {
  int kept = 0;
  for (int i = 0; i < run->clearance_count; ++i) {
    int is_electrode = 0;
    for (int k = 0; k < run->face_count && !is_electrode; ++k)
      is_electrode = body_of_face(run->faces[k]) == run->clearance[i];
    if (!is_electrode) run->clearance[kept++] = run->clearance[i];
  }
  run->clearance_count = kept;
}

static void run_command(void) {
  static mount_run run;
  memset(&run, 0, sizeof run);
  run.loaded_row = -1;
  if (!MY_lang_block_read(&s_block) || !clamp_read_family_names(&run.families)) return;
  if (!restrict_nx_versio()) return;
  if (!MY_dlg_record_read_file(STATE_FILE, &s_record)) mount_defaults(NULL);
  int picked = collect_clearance_solids(&run) && pick_top_faces(&run);
  if (picked) drop_electrodes_from_clearance(&run);
  // Cancel takes what the dialog made back to this mark: without it no dialog
  if (picked && MY_set_take_back_mark(UF_UNDO_visible, NULL, &run.start_mark)) {
    MY_dialog dialog;
    MY_dialog_init(&dialog, UF_CALL_SOURCE, FIXTURE_LIBRARY_MOUNT_DIALOG, &s_record, STATE_FILE, SAVE_FAIL_TEXT);
    dialog.defaults = mount_defaults;
    dialog.open = open_mount_dialog;
    dialog.apply = apply_mount;
    dialog.ok = ok_mount;
    dialog.cancel = cancel_mount;
    dialog.close = close_mount;
    dialog.items = kItems;
    dialog.item_count = sizeof kItems / sizeof kItems[0];
    dialog.user = &run;
    MY_dialog_run(&dialog);
  }
  if (run.clearance != NULL) UF_free(run.clearance);
  clamp_free_records(run.records);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  run_command();
  UF_terminate();
}
