/* Mould-part information: what a shop needs to know about each component
   of a mould (project, part name, material, count, shape, finishes, heat
   treatment, unit, extra machining, remarks, stock size) as attributes on
   its solid body. One menu offers set (through the dialog), view (listing
   window) and delete, and comes back after each until Back or Cancel.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\workpiece_data_tags.txt,
   D:\kx_conf\part\config_part.def, D:\kx_conf\temp\workpiece_data_tags.dat.
   Writes: the state file when the dialog closes. */
#define UF_CALL_SOURCE WP_SOURCE

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "workpiece_data_tags_dlg_items.h"
#include "elec_name_rules.h"
#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "spark_gap_module.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "workpiece_data.h"

#define SOURCE UF_CALL_SOURCE
#define SEPARATOR "\n-----------------\n"

/* The six face markers and the body marker of the machining axes. */
static const char *const kFaceMarkers[6] = {"INPUT_POS_Z_DIR_CYLINDER_FACE", "INPUT_NEG_Z_DIR_CYLINDER_FACE",
                                            "INPUT_POS_Z_DIR_FACE",          "INPUT_NEG_Z_DIR_FACE",
                                            "INPUT_POS_X_DIR_FACE",          "INPUT_POS_Y_DIR_FACE"};
#define BODY_AXIS_MARKER "HAVE_SET_SOLID_FACE_AXIS"

/* The string attributes written from option menus, in writing order:
   attribute, option menu. */
static const struct {
  const char *title;
  const char *menu;
} kOptionAttributes[] = {
    {"PART_SHAPE", WORKPIECE_DATA_TAGS_OPTION_9},          {"PART_PART_TYPE", WORKPIECE_DATA_TAGS_OPTION_3},        {"PART_PART_MAT", NULL},
    {"PART_RULED_SURFACE", WORKPIECE_DATA_TAGS_OPTION_5},  {"PART_AGAIN_MACH", WORKPIECE_DATA_TAGS_OPTION_8},       {"PART_IS_STANDARD_PARTS", WORKPIECE_DATA_TAGS_OPTION_12},
    {"PART_IS_QUENCH", WORKPIECE_DATA_TAGS_OPTION_13},     {"MAT_HARDNESS", WORKPIECE_DATA_TAGS_OPTION_14},         {"PART_UNIT", WORKPIECE_DATA_TAGS_OPTION_11},
    {"PART_ADDITIONAL_1", WORKPIECE_DATA_TAGS_OPTION_6},   {"PART_ADDITIONAL_2", WORKPIECE_DATA_TAGS_OPTION_7},
};
#define OPTION_ATTRIBUTE_COUNT ((int)(sizeof kOptionAttributes / sizeof kOptionAttributes[0]))

/* Every string attribute of the set, for deletion. */
static const char *const kStringTitles[] = {
    "PART_PROJECT_NO",   "PART_MAT_CODE",      "PART_SHAPE",        "PART_PART_TYPE",    "PART_PART_MAT",
    "PART_RULED_SURFACE", "PART_AGAIN_MACH",   "PART_IS_STANDARD_PARTS", "PART_IS_QUENCH", "MAT_HARDNESS",
    "PART_UNIT",         "PART_ADDITIONAL_1",  "PART_ADDITIONAL_2", "PART_REMARKS",
};
static const char *const kRealTitles[] = {"PART_LEN", "PART_WIDTH", "PART_HEIGHT"};

static void show_catalogue(const char *key) { MY_show_catalogue_text(key, WP_CATALOGUE); }

/* ---- the part name ---- */

int part_name_free(const char *name) { return solid_name_free(SOURCE, name); }

/* Names of the picked solids: one row each. */
typedef char part_name_row[ELECINFO_PART_TEXT_BUFSIZE];

/* Checks the typed name against the solid bodies of the part: each picked
   solid in turn tries the next number from the typed one on; a taken
   candidate moves on to the next free one after a question, and the name
   becomes the last candidate accepted. Every picked solid gets the one name
   (the typed one when no candidate was taken): the solids set together are
   copies of one mould part. 1 with the name in every row; 0 after a refusal. */
static int check_part_nam(int dialog_id, const part_info_run *run, part_name_row *names) {
  char typed[ELECINFO_PART_TEXT_BUFSIZE];
  MY_dlg_ask_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_STR_0, typed, sizeof typed);
  if (typed[0] == '\0') return show_catalogue("check_part_nam_01:"), 0;
  if (name_has_blank(typed)) return show_catalogue("check_part_nam_02:"), 0;
  if (run->count == 0) return show_catalogue("check_part_nam_03:"), 0;
  char head[ELECINFO_PART_TEXT_BUFSIZE];
  int number = 0, width = 0;
  divide_elec_name(typed, head, sizeof head, &number, &width);
  if (width > ELECINFO_MAX_NUMBER_WIDTH) return show_catalogue("check_part_nam_04:"), 0;
  long long n = number == 0 ? 1 : number;
  int changed = 0;
  char chosen[ELECINFO_PART_TEXT_BUFSIZE];
  snprintf(chosen, sizeof chosen, "%s", typed);
  for (int i = 0; i < run->count; ++i) {
    char candidate[ELECINFO_PART_TEXT_BUFSIZE + 32];
    format_numbered_name(head, n, width, candidate, sizeof candidate);
    while (!part_name_free(candidate)) {
      format_numbered_name(head, ++n, width, candidate, sizeof candidate);
      changed = 1;
    }
    if (strlen(candidate) > ELECINFO_PART_NAME_MAX) return show_catalogue("set_inf_01:"), 0;
    if (changed) {
      char texts[4][FRAME_TEXT_BUFSIZE];
      static const char *const keys[4] = {"check_part_nam_05:", "check_part_nam_06:", "check_part_nam_07:",
                                          "check_part_nam_08:"};
      for (int k = 0; k < 4; ++k)
        if (!read_lang_text(keys[k], texts[k], WP_CATALOGUE)) return 0;
      char question[4 * FRAME_TEXT_BUFSIZE + 2 * sizeof candidate + 32];
      snprintf(question, sizeof question, "%s“%s”%s, %s“%s”%s", texts[0], typed, texts[1], texts[2], candidate,
               texts[3]);
      if (!MY_ask_yes_back_no(question)) return 0;
      MY_dlg_set_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_STR_0, candidate);
    }
    if (changed) snprintf(chosen, sizeof chosen, "%s", candidate);
    ++n;
  }
  for (int i = 0; i < run->count; ++i) snprintf(names[i], sizeof names[i], "%s", chosen);
  return 1;
}

/* The names the picked solids get (empty rows: leave their names). 1 when
   they may be used; 0 after a refusal. */
static int part_names_to_write(int dialog_id, const part_info_run *run, part_name_row *names) {
  char typed[ELECINFO_PART_TEXT_BUFSIZE];
  MY_dlg_ask_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_STR_0, typed, sizeof typed);
  for (int i = 0; i < run->count; ++i) names[i][0] = '\0';
  if (typed[0] == '\0') return 1;
  /* The name of one of the picked solids: copies of that part, one name. */
  for (int i = 0; i < run->count; ++i) {
    char own[UF_OBJ_NAME_BUFSIZE];
    const int named = ask_object_name(run->solids[i], own);
    if (named < 0) return 0;   /* reported: whether the typed name is one of theirs is not known */
    if (named > 0 && strcasecmp(own, typed) == 0) {
      for (int k = 0; k < run->count; ++k) snprintf(names[k], sizeof names[k], "%s", own);
      return 1;
    }
  }
  if (strlen(typed) > ELECINFO_PART_NAME_MAX) return show_catalogue("set_inf_01:"), 0;
  if (name_has_blank(typed)) return show_catalogue("set_inf_02:"), 0;
  return check_part_nam(dialog_id, run, names);
}

/* ---- axis face markers ---- */

static tag_t body_of_face(tag_t face) {
  tag_t body = NULL_TAG;
  if (face == NULL_TAG || UF_CALL(UF_MODL_ask_face_body(face, &body)) != 0) return NULL_TAG;
  return body;
}

/* The face that carries the body flag of the picked axis faces (NULL_TAG
   for a lone planar face or none), and the pair partner written with it. */
static tag_t chosen_axis_face(const axis_face_slots *s, tag_t *partner) {
  *partner = NULL_TAG;
  if (s->pos_z_cyl) return s->pos_z_cyl;
  if (s->neg_z_cyl) return s->neg_z_cyl;
  tag_t z = s->pos_z ? s->pos_z : s->neg_z;
  if (z && (s->pos_x || s->pos_y)) {
    *partner = s->pos_x ? s->pos_x : s->pos_y;
    return z;
  }
  if (s->pos_x && s->pos_y) {
    *partner = s->pos_y;
    return s->pos_x;
  }
  return NULL_TAG;
}

/* Removes the body flag of a picked solid, and its six face markers when
   the flag was 1. */
/* 0 when a marker stays that should go (reported): a face read or a removal
   the host refused. */
static int clear_axis_markers(tag_t solid) {
  int flag = 0;
  if (!read_obj_int_att(solid, BODY_AXIS_MARKER, &flag)) return 1;
  int cleared = 1;
  if (flag == 1) {
    uf_list_p_t faces = NULL;
    if (UF_CALL(UF_MODL_ask_body_faces(solid, &faces)) != 0) return 0;
    int n = 0;
    if (UF_CALL(UF_MODL_ask_list_count(faces, &n)) != 0) cleared = 0;
    for (int i = 0; i < n && cleared; ++i) {
      tag_t face = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) != 0) cleared = 0;
      for (const char *title : kFaceMarkers) cleared = cleared && delete_obj_int_att(face, title);
    }
    UF_MODL_delete_list(&faces);
  }
  return cleared && delete_obj_int_att(solid, BODY_AXIS_MARKER);
}

/* Records the picked axis faces as markers on their faces and body; 0 when
   the host refused a removal or a write (reported): the caller takes the
   apply back, since half a marker set names a wrong frame. */
static int write_axis_markers(const part_info_run *run) {
  const axis_face_slots *s = run->axes;
  tag_t partner = NULL_TAG;
  tag_t chosen = chosen_axis_face(s, &partner);
  if (chosen == NULL_TAG) return 1;
  for (int i = 0; i < run->count; ++i)
    if (!clear_axis_markers(run->solids[i])) return 0;
  if (s->pos_z_cyl) {
    if (!MY_set_obj_int_attr(s->pos_z_cyl, kFaceMarkers[0], 1)) return 0;
  } else if (s->neg_z_cyl) {
    if (!MY_set_obj_int_attr(s->neg_z_cyl, kFaceMarkers[1], 1)) return 0;
  } else {
    /* A pair on two bodies gives no frame: nothing is written. */
    if (body_of_face(chosen) != body_of_face(partner)) return 1;
    const char *first = chosen == s->pos_z ? kFaceMarkers[2] : chosen == s->neg_z ? kFaceMarkers[3] : kFaceMarkers[4];
    const char *second = partner == s->pos_x ? kFaceMarkers[4] : kFaceMarkers[5];
    if (!MY_set_obj_int_attr(chosen, first, 1) || !MY_set_obj_int_attr(partner, second, 1)) return 0;
  }
  return MY_set_obj_int_attr(body_of_face(chosen), BODY_AXIS_MARKER, 1);
}

/* ---- writing the attribute set ---- */

/* The chosen entry's text of an option menu; empty for entry 0. */
static void option_text(int dialog_id, const char *menu, char *text, size_t size) {
  int index = MY_dlg_ask_int(SOURCE, dialog_id, menu);
  text[0] = '\0';
  if (index > 0) MY_dlg_entry_text(SOURCE, dialog_id, menu, index, text, size);
}

/* Everything the dialog gives to write, read once. */
typedef struct part_info_values {
  char project[ELECINFO_PART_TEXT_BUFSIZE];
  char mat_code[ELECINFO_PART_TEXT_BUFSIZE];
  char remarks[ELECINFO_REMARKS_BUFSIZE];
  char options[OPTION_ATTRIBUTE_COUNT][ELECINFO_PART_TEXT_BUFSIZE];
  int count;
  int use_sizes;
  double sizes[3];
} part_info_values;

static void read_part_info_values(int dialog_id, part_info_values *v) {
  memset(v, 0, sizeof *v);
  MY_dlg_ask_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_STR_2, v->project, sizeof v->project);
  MY_dlg_ask_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_STR_1, v->mat_code, sizeof v->mat_code);
  MY_dlg_ask_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_WIDE_S_12, v->remarks, sizeof v->remarks);
  v->count = MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_INT_2);
  v->use_sizes = MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_TOGGLE_13);
  v->sizes[0] = MY_dlg_ask_real(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_REAL_14);
  v->sizes[1] = MY_dlg_ask_real(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_REAL_15);
  v->sizes[2] = MY_dlg_ask_real(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_REAL_16);
  for (int i = 0; i < OPTION_ATTRIBUTE_COUNT; ++i) {
    if (kOptionAttributes[i].menu != NULL)
      option_text(dialog_id, kOptionAttributes[i].menu, v->options[i], sizeof v->options[i]);
    else
      MY_dlg_ask_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_STR_10, v->options[i], sizeof v->options[i]);
  }
}

/* Writes the values on one solid; an empty value leaves the solid's own.
   0 at the first value or name the host refuses (reported). */
static int write_one_solid(tag_t solid, const part_info_values *v, const char *name) {
  if (v->project[0] && !set_text_attr_reported(SOURCE, solid, "PART_PROJECT_NO", v->project)) return 0;
  if (name[0]) {
    if (UF_CALL(UF_OBJ_set_name(solid, name)) != 0) return 0;
    disp_solid_name_temp_text(SOURCE, &solid, 1, 2.0);
  }
  if (v->mat_code[0] && !set_text_attr_reported(SOURCE, solid, "PART_MAT_CODE", v->mat_code)) return 0;
  if (v->count > 0 && !MY_set_obj_int_attr(solid, "PART_COUNT", v->count)) return 0;
  if (v->use_sizes)
    for (int k = 0; k < 3; ++k)
      if (v->sizes[k] > 0 && !set_real_attr_reported(SOURCE, solid, kRealTitles[k], v->sizes[k])) return 0;
  if (v->remarks[0] && !set_text_attr_reported(SOURCE, solid, "PART_REMARKS", v->remarks)) return 0;
  for (int i = 0; i < OPTION_ATTRIBUTE_COUNT; ++i)
    if (v->options[i][0] && !set_text_attr_reported(SOURCE, solid, kOptionAttributes[i].title, v->options[i]))
      return 0;
  return 1;
}

int write_part_info_att(int dialog_id, part_info_run *run) {
  part_name_row *names = (part_name_row *)calloc((size_t)(run->count > 0 ? run->count : 1), sizeof(part_name_row));
  if (names == NULL) return 0;
  if (!part_names_to_write(dialog_id, run, names)) {
    free(names);
    return 0;
  }
  part_info_values values;
  const int failed_reads = MY_dlg_item_failures();
  read_part_info_values(dialog_id, &values);
  int blank = MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_TOGGLE_5);
  /* a field that could not be read (reported) would be written as empty */
  UF_UNDO_mark_id_t mark = 0;
  if (MY_dlg_item_failures() != failed_reads || UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0 ||
      mark == 0) {
    free(names);
    return 0;
  }
  /* every solid gets the whole record or the write is taken back */
  int whole = write_axis_markers(run);
  for (int i = 0; i < run->count && whole; ++i) whole = write_one_solid(run->solids[i], &values, names[i]);
  free(names);
  if (!whole) {
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    return 0;
  }
  if (blank)
    for (int i = 0; i < run->count; ++i) UF_CALL(UF_OBJ_set_blank_status(run->solids[i], UF_OBJ_BLANKED));
  return 1;
}

/* ---- the three menu functions ---- */

static void set_part_info_att(void) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("set_part_info_att_01:", prompt, WP_CATALOGUE)) return;
  part_info_run run;
  memset(&run, 0, sizeof run);
  axis_face_slots axes;
  memset(&axes, 0, sizeof axes);
  run.axes = &axes;
  if (!MY_select_solids(&run.solids, &run.count, prompt)) return;
  if (run.count == 0) {
    if (run.solids != NULL) UF_free(run.solids);
    return;
  }
  open_part_info_dialog(&run);
  if (run.solids != NULL) UF_free(run.solids);
}

/* Writes "\n<label>: <value>\n". */
static void list_line(const char *label, const char *value) {
  char line[2 * FRAME_TEXT_BUFSIZE + ELECINFO_REMARKS_BUFSIZE];
  snprintf(line, sizeof line, "\n%s: %s\n", label, value);
  MY_write_listing_window(line);
}

/* The listing of one solid's part attributes. */
static void list_one_solid(tag_t solid, char texts[21][FRAME_TEXT_BUFSIZE]) {
  char value[ELECINFO_REMARKS_BUFSIZE];
  list_line(texts[1], read_obj_string_att_sized(solid, "PART_PROJECT_NO", value, sizeof value) ? value : texts[2]);
  char name[UF_OBJ_NAME_BUFSIZE];
  const int named = ask_object_name(solid, name);
  if (named < 0) return;   /* reported: the solid is not listed as one without a name */
  list_line(texts[3], named > 0 ? name : texts[2]);
  if (read_obj_string_att_sized(solid, "PART_MAT_CODE", value, sizeof value)) list_line(texts[4], value);
  int count = 0;
  if (read_obj_int_att(solid, "PART_COUNT", &count)) {
    char line[FRAME_TEXT_BUFSIZE + 32];
    snprintf(line, sizeof line, "\n%s: %d\n", texts[5], count);
    MY_write_listing_window(line);
  }
  /* label key (1-based), attribute; 0 writes the separator */
  static const struct {
    int key;
    const char *title;
  } rows[] = {{0, NULL},
              {17, "PART_SHAPE"},
              {7, "PART_PART_TYPE"},
              {8, "PART_PART_MAT"},
              {9, "PART_RULED_SURFACE"},
              {10, "PART_AGAIN_MACH"},
              {0, NULL},
              {18, "PART_IS_STANDARD_PARTS"},
              {19, "PART_IS_QUENCH"},
              {21, "MAT_HARDNESS"},
              {20, "PART_UNIT"},
              {0, NULL},
              {11, "PART_ADDITIONAL_1"},
              {12, "PART_ADDITIONAL_2"},
              {13, "PART_REMARKS"}};
  for (const auto &row : rows) {
    if (row.key == 0)
      MY_write_listing_window(SEPARATOR);
    else if (read_obj_string_att_sized(solid, row.title, value, sizeof value))
      list_line(texts[row.key - 1], value);
  }
  for (int k = 0; k < 3; ++k) {
    double size = 0;
    if (!read_obj_real_att(solid, kRealTitles[k], &size)) continue;
    char number[FRAME_NUMBER_TEXT_BUFSIZE];
    list_line(texts[13 + k], MY_format_decimals_trim(size, 2, number));
  }
  MY_write_listing_window("\n---------------------------------------------------\n");
}

static void look_part_info_att(void) {
  char texts[21][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 21; ++i) {
    char key[32];
    snprintf(key, sizeof key, "look_part_info_att_%02d:", i + 1);
    if (!read_lang_text(key, texts[i], WP_CATALOGUE)) return;
  }
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, texts[0])) return;
  /* A listing has no picked faces: the markers on the electrodes show. */
  const axis_face_slots none = {NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG};
  show_solid_axis_faces(&none, solids, count);
  for (int i = 0; i < count; ++i) list_one_solid(solids[i], texts);
  if (solids != NULL) UF_free(solids);
}

static void delete_part_info_att(void) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("delete_part_info_att_01:", prompt, WP_CATALOGUE)) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, prompt)) return;
  /* the record goes whole from every solid: a refused removal (reported)
     takes the deletion back */
  UF_UNDO_mark_id_t mark = 0;
  int removed = UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) == 0 && mark != 0;
  for (int i = 0; i < count && removed; ++i) {
    for (const char *title : kStringTitles) removed = removed && delete_obj_string_att(solids[i], title);
    removed = removed && delete_obj_int_att(solids[i], "PART_COUNT");
    for (const char *title : kRealTitles) removed = removed && delete_obj_real_att(solids[i], title);
  }
  if (!removed && mark != 0) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  if (solids != NULL) UF_free(solids);
}

/* ---- entry ---- */

/* texts (the menu sets no undo mark), menu item functions */
static const elecinfo_menu kMenu = {SOURCE,      WP_CATALOGUE, {"ufusr_01:", "ufusr_02:", "ufusr_03:"}, "ufusr_04:",
                                    "ufusr_05:", NULL,         {set_part_info_att, look_part_info_att, delete_part_info_att}};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  elecinfo_run_menu(&kMenu);
  UF_CALL(UF_terminate());
}
