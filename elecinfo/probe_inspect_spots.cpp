/* Inspection points: keeps the probe points of one solid (a point on a face
   and the face's normal there, as six real attributes CHECK_PT_...). The
   dialog lists the points, highlights the chosen ones, adds points picked on
   the solid's faces, deletes and renumbers points, makes point objects,
   shows the probe's paths, and exports the chosen points to the listing
   window and a workbook with a picture of them.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\probe_inspect_spots.txt, D:\kx_conf\check_point.def,
   D:\kx_conf\check_point.xls or .xlsx (the template),
   D:\kx_conf\temp\probe_inspect_spots.dat.
   Writes: the state file when the dialog closes; the workbook and
   D:\kx_conf\temp\probe_inspect_spots_pictrue.bmp on export. */
#define UF_CALL_SOURCE "probe_inspect_spots"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>

#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "probe_inspect_spots_dlg_kx_items.h"
#include "probe_points.h"
#include "probe_spot_book_writer.h"
#include "sheet_library.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\probe_inspect_spots.txt"
#define BOOK_CONFIG FRAME_CONF_DIR "\\check_point.def"
#define TEMPLATE_XLS FRAME_CONF_DIR "\\check_point.xls"
#define TEMPLATE_XLSX FRAME_CONF_DIR "\\check_point.xlsx"
#define PICTURE_FILE FRAME_TEMP_DIR "\\probe_inspect_spots_pictrue.bmp"
/* The safe height of the probe paths lies this far above the solid. */
#define SAFE_HEIGHT_MARGIN 50.0
#define PATH_COLOR 69
#define SPHERE_COLOR 186
#define POINT_DIALOG_METHOD 14
/* Containment answers: inside, on the boundary. */
#define POINT_ON_FACE 1
#define POINT_ON_BODY_BOUNDARY 3

/* The dialog-state record, 24 bytes as its file. */
typedef struct check_point_state {
  // The member order and widths are the file format of the state: four 4-byte integers fill bytes
  // 0 to 15 and the double starts at 16, which gives 24 in all. Moving, adding or resizing a
  // member breaks the assertions below and makes existing state files unreadable as this record.
  int output_point_by_wcs;
  int output_point_add_probe_dia;
  int excel_check_pt;
  int excel_sheet_view;
  double probe_dia;
} check_point_state;
static_assert(sizeof(check_point_state) == 24, "check_point_state is 24 bytes");
static_assert(offsetof(check_point_state, probe_dia) == 16, "REAL_2 at 16");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TOGGLE_FIELD(PROBE_INSPECT_SPOTS_TOGGLE_3, check_point_state, output_point_by_wcs, 0, 0),
    MY_TOGGLE_FIELD(PROBE_INSPECT_SPOTS_TOGGLE_2, check_point_state, output_point_add_probe_dia, 0, 0),
    MY_TOGGLE_FIELD(PROBE_INSPECT_SPOTS_TOGGLE_6, check_point_state, excel_check_pt, 0, 0),
    MY_INT_FIELD(PROBE_INSPECT_SPOTS_OPTION_7, check_point_state, excel_sheet_view, 0, 4, 0, 0),
    MY_REAL_FIELD(PROBE_INSPECT_SPOTS_REAL_2, check_point_state, probe_dia, 0.0, 1000.0, 0.0, 0),
};
static check_point_state s_state;
// Ties the field table to s_state, so a value the dialog should remember needs a member in the
// record and a row in kFields. The field count is taken from the table itself.
static MY_dlg_record s_record = {SOURCE, kFields, (int)(sizeof kFields / sizeof kFields[0]), &s_state, sizeof s_state, 0};

/* One run's state, reset at the entry: the solid's points in list order,
   the safe height of the probe paths (once per run) and the workbook
   template. */
typedef struct probe_run {
  // The run owns this list. Nodes are allocated when the solid is read and when a point is picked,
  // freed singly on deletion, and the rest are freed by ufusr at the end.
  check_point_node *points;
  // Guards safe_height, since 0.0 is a possible height and can't serve as a "not yet computed"
  // mark.
  int have_safe_height;
  double safe_height;
  char template_path[FRAME_PATH_BUFSIZE];
} probe_run;

static probe_run s_run;
/* The inspected solid, under its own name: the failure report quotes the
   calls that read it. */
static tag_t s_solid = NULL_TAG;

// Clears the list pointer without freeing the nodes, so it must run before a list is built and
// never while one is held. It also blanks template_path, which is why run() sets that path
// afterwards.
static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
  s_solid = NULL_TAG;
  memset(&s_state, 0, sizeof s_state);
  MY_dlg_record_forget(&s_record);
}

static void show_catalogue(const char *key) { MY_show_catalogue_text(key, CATALOGUE); }

/* ---- the points on the solid ---- */

static void write_point_attributes(const char *name, const double point[3], const double normal[3]) {
  char titles[6][80];
  check_point_titles(name, titles);
  for (int i = 0; i < 3; ++i) set_obj_real_attr(s_solid, titles[i], point[i]);
  for (int i = 0; i < 3; ++i) set_obj_real_attr(s_solid, titles[3 + i], normal[i]);
}

/* Deletes the attributes of a point: the first count of its six titles. */
static void delete_point_attributes(const char *name, int count) {
  char titles[6][80];
  check_point_titles(name, titles);
  for (int i = 0; i < count; ++i) UF_CALL(UF_ATTR_delete(s_solid, UF_ATTR_real, titles[i]));
}

// Works in two passes: the first collects names from the attribute titles, the second reads the
// six values of each name. A point that lacks a value stays in the list, marked incomplete, so
// that it can still be seen and deleted. Returns 0 with the list freed only when the catalogue
// lacks a needed text; a solid without points gives an empty list and 1.
static int get_solid_check_point_dat(tag_t solid, check_point_node **list) {
  *list = NULL;
  // The cycle starts at index 0 and hands back 0 when it has no further attribute, so the test for
  // 0 must follow the call and come before the title is used.
  int index = 0;
  char title[UF_ATTR_MAX_TITLE_LEN + 1];
  UF_ATTR_value_t value;
  for (;;) {
    if (UF_CALL(UF_ATTR_cycle(solid, &index, UF_ATTR_real, title, &value)) != 0 || index == 0) break;
    char name[CHECK_POINT_NAME_BUFSIZE];
    // Real attributes that don't belong to a check point are passed over here, so other data on
    // the solid doesn't disturb the list.
    if (!check_point_name_of_title(title, name)) continue;
    check_point_node *node = (check_point_node *)calloc(1, sizeof *node);
    if (node == NULL) break;
    memcpy(node->name, name, sizeof name);
    check_point_insert_sorted(list, node);
  }
  // One text for each axis, shared by point and normal through i % 3. A missing normal Y, for
  // instance, is i = 4: it goes to normal[1] and uses the second key.
  static const char *const kMissingKeys[3] = {"get_solid_check_point_dat_01:", "get_solid_check_point_dat_02:",
                                              "get_solid_check_point_dat_03:"};
  for (check_point_node *node = *list; node != NULL; node = node->next) {
    char titles[6][80];
    check_point_titles(node->name, titles);
    // Assumed complete until one of the six reads fails; a single failure is enough to clear it.
    // Later steps test this flag before they use the coordinates, because a missing one holds
    // CHECK_POINT_MISSING.
    node->complete = 1;
    for (int i = 0; i < 6; ++i) {
      double *target = i < 3 ? &node->point[i] : &node->normal[i - 3];
      if (read_obj_real_att(solid, titles[i], target)) continue;
      *target = CHECK_POINT_MISSING;
      node->complete = 0;
      char text[FRAME_TEXT_BUFSIZE];
      if (!read_lang_text(kMissingKeys[i % 3], text, CATALOGUE)) {
        check_point_free_list(list);
        return 0;
      }
      char message[CHECK_POINT_NAME_BUFSIZE + FRAME_TEXT_BUFSIZE + 2];
      snprintf(message, sizeof message, "%s %s", node->name, text);
      // Shown once for each missing value, so a point without Y and Z gives two messages.
      MY_show_message(message);
    }
  }
  return 1;
}

/* The number of the next point: the largest number of the solid's point
   titles (0 without any). */
static long ask_max_check_point_number(void) {
  long largest = 0;
  int index = 0;
  char title[UF_ATTR_MAX_TITLE_LEN + 1];
  UF_ATTR_value_t value;
  for (;;) {
    if (UF_CALL(UF_ATTR_cycle(s_solid, &index, UF_ATTR_real, title, &value)) != 0 || index == 0) break;
    long n = check_point_number_of_title(title);
    if (n > largest) largest = n;
  }
  return largest;
}

// With complete_only set, an incomplete point counts as not found, which keeps its placeholder
// coordinates out of drawing. Renumbering passes 0, because there an incomplete point still
// occupies its name.
static check_point_node *find_node(const char *name, int complete_only) {
  for (check_point_node *node = s_run.points; node != NULL; node = node->next)
    if (strcmp(node->name, name) == 0 && (node->complete || !complete_only)) return node;
  return NULL;
}

/* ---- dialog helpers ---- */

static void fill_check_point_list(int dialog_id) {
  int count = 0;
  for (const check_point_node *node = s_run.points; node != NULL; node = node->next) ++count;
  // At least one element is allocated, because calloc of zero elements may return NULL. An empty
  // list would then look like a failed allocation and the rows of deleted points would stay in the
  // dialog.
  const char **rows = (const char **)calloc((size_t)(count > 0 ? count : 1), sizeof *rows);
  if (rows == NULL) return;
  int i = 0;
  for (const check_point_node *node = s_run.points; node != NULL; node = node->next) rows[i++] = node->name;
  MY_dlg_set_entries(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_MULTI_LIST_0, rows, count);
  // Frees only the array of pointers; the names belong to the nodes.
  free(rows);
}

/* The texts of the chosen rows (host memory through the value; free it
   with UF_STYLER_free_value), or count 0. */
static int ask_chosen_rows(int dialog_id, UF_STYLER_item_value_type_t *data) {
  memset(data, 0, sizeof *data);
  data->item_id = PROBE_INSPECT_SPOTS_MULTI_LIST_0;
  data->item_attr = UF_STYLER_VALUE;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, data)) != 0) {
    data->count = 0;
    return 0;
  }
  return data->count;
}

static void set_probe_dia_sensitivity(int dialog_id) {
  MY_dlg_set_sensitive(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_REAL_2,
                       MY_dlg_ask_int(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_TOGGLE_2));
}

// The path field and its button follow the workbook toggle. Called when the dialog opens and again
// on each change of the toggle, so that a remembered setting is also reflected.
static void set_book_path_sensitivity(int dialog_id) {
  int on = MY_dlg_ask_int(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_TOGGLE_6);
  MY_dlg_set_sensitive(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_WIDE_S_9, on);
  MY_dlg_set_sensitive(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_ACTION_7, on);
}

static void state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path("probe_inspect_spots", 0, path); }

static void check_point_defaults(MY_dialog *) { memset(&s_state, 0, sizeof s_state); }

// Prepares the items each time the dialog is shown. The toggles' current values are read here to
// set which fields can be edited.
static int check_point_dialog_shown(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char folder[FRAME_PATH_BUFSIZE], short_name[FRAME_TEXT_BUFSIZE], book[3 * FRAME_PATH_BUFSIZE];
  MY_ask_display_part_dir(folder);
  MY_ask_display_part_short_name(short_name);
  // The proposed workbook takes the template's extension, because the export fills a copy of that
  // template. For check_point.xlsx, a part named abc gets abc_check_pt.xlsx in the part's folder.
  const char *dot = strrchr(s_run.template_path, '.');
  snprintf(book, sizeof book, "%s%s_check_pt%s", folder, short_name, dot != NULL ? dot : ".xls");
  // The parts are first joined in a buffer three paths wide, then cut to the path size the item
  // text is read back with.
  char bounded[FRAME_PATH_BUFSIZE];
  MY_copy_text(bounded, sizeof bounded, book);
  MY_dlg_set_text(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_WIDE_S_9, bounded);
  set_book_path_sensitivity(dialog_id);
  fill_check_point_list(dialog_id);
  set_probe_dia_sensitivity(dialog_id);
  UF_UI_set_prompt("选择检测点, 用下面的按钮增加, 删除, 编号或输出");
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Builds display properties from nothing: callers use it where they have no object to take them
// from, or where reading them failed. Layer 1 stands if the work layer can't be asked.
static void disp_props(int color, int width, UF_OBJ_disp_props_t *props) {
  memset(props, 0, sizeof *props);
  int work_layer = 1;
  UF_CALL(UF_LAYER_ask_work_layer(&work_layer));
  props->layer = work_layer;
  props->color = color;
  props->line_width = width;
  props->font = UF_OBJ_FONT_SOLID;
}

static int show_chosen_points_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // The refresh wipes the temporary marks of the previous choice. Without it the circles would
  // pile up as the user clicks through the list.
  UF_CALL(UF_DISP_refresh());
  UF_STYLER_item_value_type_t rows;
  ask_chosen_rows(dialog_id, &rows);
  UF_OBJ_disp_props_t props;
  disp_props(1, 2, &props);
  props.highlight_status = TRUE;
  for (int i = 0; i < rows.count; ++i) {
    // Incomplete points are skipped here: they have no full position to mark.
    check_point_node *node = find_node(rows.value.strings[i], 1);
    if (node != NULL)
      UF_CALL(UF_DISP_display_temporary_point(NULL_TAG, UF_DISP_USE_WORK_VIEW, node->point, &props, UF_DISP_CIRCLE));
  }
  if (rows.count > 0) UF_STYLER_free_value(&rows);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int probe_dia_toggle_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  set_probe_dia_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int book_path_toggle_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  set_book_path_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- the buttons ---- */

/* The first face of the solid that holds the point inside it, or none. */
static tag_t face_holding_point(double point[3]) {
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(s_solid, &faces)) != 0) return NULL_TAG;
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &n));
  tag_t found = NULL_TAG;
  for (int i = 0; i < n && found == NULL_TAG; ++i) {
    tag_t face = NULL_TAG;
    int status = 0;
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) == 0 &&
        UF_CALL(UF_MODL_ask_point_containment(point, face, &status)) == 0 && status == POINT_ON_FACE)
      found = face;
  }
  // The face list was allocated by the ask call, so it is freed here on both outcomes; only the
  // tag leaves the function.
  UF_MODL_delete_list(&faces);
  return found;
}

// Picks points in a loop until the user leaves the point dialog. Each accepted point is written to
// the solid at once and appended to the list, so points picked before leaving are kept. The caller
// refills the dialog's list afterwards.
static void add_check_points(void) {
  char texts[4][FRAME_TEXT_BUFSIZE];
  static const char *const keys[4] = {"add_check_poin_01:", "add_check_poin_02:", "add_check_poin_03:",
                                      "add_check_poin_04:"};
  // All four texts are fetched before the first pick, so a gap in the catalogue stops the step
  // before anything is written.
  for (int i = 0; i < 4; ++i)
    if (!read_lang_text(keys[i], texts[i], CATALOGUE)) return;
  // Asked once, then counted up in memory. A refused pick uses no number, because n is raised only
  // after the face and its normal are known.
  long n = ask_max_check_point_number();
  // k is the count shown in the cue, not the point's number. It advances only at the end of an
  // accepted pick, so a refused one asks again with the same count.
  for (int k = 1;;) {
    char cue[2 * FRAME_TEXT_BUFSIZE + 16];
    snprintf(cue, sizeof cue, "%s %d %s", texts[1], k, texts[2]);
    int mode = POINT_DIALOG_METHOD;
    double given[3] = {0, 0, 0};
    if (uc1616(cue, &mode, 0, given) != UF_UI_POINT_GIVEN) return;
    int status = 0;
    // First test of two: the pick must lie on the skin of this solid. Points inside it, outside it
    // or on another body are turned away before the faces are searched.
    if (UF_CALL(UF_MODL_ask_point_containment(given, s_solid, &status)) != 0 || status != POINT_ON_BODY_BOUNDARY) {
      MY_show_message(texts[0]);
      continue;
    }
    tag_t face = face_holding_point(given);
    if (face == NULL_TAG) {
      MY_show_message(texts[3]);
      continue;
    }
    double parm[2], on_face[3], point[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
    // The pick is turned into the face's parameters, and the point and normal are then evaluated
    // at those parameters. The stored position is therefore the face's own, which may differ
    // slightly from the picked one but agrees with the normal.
    if (UF_CALL(UF_MODL_ask_face_parm(face, given, parm, on_face)) != 0 ||
        UF_CALL(UF_MODL_ask_face_props(face, parm, point, u1, v1, u2, v2, normal, radii)) != 0)
      continue;
    check_point_node *node = (check_point_node *)calloc(1, sizeof *node);
    if (node == NULL) return;
    check_point_name_of_number(++n, node->name);
    memcpy(node->point, point, sizeof point);
    memcpy(node->normal, normal, sizeof normal);
    node->complete = 1;
    write_point_attributes(node->name, point, normal);
    // Goes to the end of the list: its number is larger than those found on the solid, so no
    // sorted insertion is made.
    check_point_node **end = &s_run.points;
    while (*end != NULL) end = &(*end)->next;
    *end = node;
    ++k;
  }
}

// Removes each chosen point from the list and its attributes from the solid together. Doing only
// one would bring the point back at the next start or leave a row with nothing behind it.
static void delete_chosen_check_points(int dialog_id) {
  UF_STYLER_item_value_type_t rows;
  if (ask_chosen_rows(dialog_id, &rows) == 0) return show_catalogue("CHECK_PT_delete_check_p_01:");
  for (int i = 0; i < rows.count; ++i) {
    // Walks the links rather than the nodes, so the first node is unlinked in the same way as the
    // others. The break is needed because the link's node has just been freed.
    for (check_point_node **at = &s_run.points; *at != NULL; at = &(*at)->next) {
      if (strcmp((*at)->name, rows.value.strings[i]) != 0) continue;
      check_point_node *gone = *at;
      *at = gone->next;
      delete_point_attributes(gone->name, 6);
      free(gone);
      break;
    }
  }
  UF_STYLER_free_value(&rows);
  fill_check_point_list(dialog_id);
}

/* New names 01, 02 ... in list order. A complete point is written under its
   new name and its old six titles go; an incomplete one keeps its name and
   the attributes it has (its missing values are never written), and its
   number stays taken. */
static void renumber_check_points(int dialog_id) {
  // Two passes are needed. The first drops the old titles and renames in memory; the second writes
  // the complete points. If each point were written at once, a later point that formerly held the
  // same name would delete the new attributes along with its own old ones.
  long n = 0;
  for (check_point_node *node = s_run.points; node != NULL; node = node->next) {
    if (!node->complete) continue;
    char name[CHECK_POINT_NAME_BUFSIZE];
    const check_point_node *holder = NULL;
    // Skips numbers held by incomplete points. With 01 complete, 02 incomplete and 05 complete, 01
    // stays, 02 is found taken, and 05 becomes 03. A complete holder doesn't block the number,
    // since it gets a new name itself when its turn comes.
    do {
      check_point_name_of_number(++n, name);
      holder = find_node(name, 0);
    } while (holder != NULL && holder != node && !holder->complete);
    // A point that keeps its name keeps its titles too; the second pass merely writes the same
    // values again.
    if (strcmp(name, node->name) == 0) continue;
    delete_point_attributes(node->name, 6);
    memcpy(node->name, name, sizeof name);
  }
  for (check_point_node *node = s_run.points; node != NULL; node = node->next)
    if (node->complete) write_point_attributes(node->name, node->point, node->normal);
  fill_check_point_list(dialog_id);
}

// Makes a point object on the face for each chosen complete point. The probe radius and work
// coordinate toggles play no part here: the position is the stored one, in absolute coordinates.
static void create_check_point_objects(int dialog_id) {
  char unused[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("CHECK_PT_create_check_p_01:", unused, CATALOGUE)) return;
  UF_STYLER_item_value_type_t rows;
  if (ask_chosen_rows(dialog_id, &rows) == 0) return show_catalogue("CHECK_PT_create_check_p_02:");
  for (int i = 0; i < rows.count; ++i)
    for (check_point_node *node = s_run.points; node != NULL; node = node->next) {
      if (!node->complete || strcmp(node->name, rows.value.strings[i]) != 0) continue;
      tag_t point = NULL_TAG;
      UF_CALL(UF_CURVE_create_point(node->point, &point));
    }
  UF_STYLER_free_value(&rows);
}

/* The probe's point of a node: on the face, or the ball's centre. */
static void probe_point(const check_point_node *node, int add_radius, double diameter, double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = node->point[i] + (add_radius ? diameter * 0.5 * node->normal[i] : 0.0);
}

// Draws the moves as temporary lines only; nothing is added to the part. The points are visited in
// the order of the chosen rows.
static void show_probe_paths(int dialog_id) {
  char unused[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("CHECK_PT_create_check_p_01:", unused, CATALOGUE)) return;
  int add_radius = MY_dlg_ask_int(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_TOGGLE_2);
  double diameter = MY_dlg_ask_real(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_REAL_2);
  if (!s_run.have_safe_height) {
    double box[6];
    if (UF_CALL(UF_MODL_ask_bounding_box(s_solid, box)) != 0) return;
    // box[5] is the largest Z of the bounding box, so a solid whose top is at 30 gives a safe
    // height of 80. The value is kept for the run, as nothing in the dialog changes the solid's
    // shape.
    s_run.safe_height = box[5] + SAFE_HEIGHT_MARGIN;
    s_run.have_safe_height = 1;
  }
  UF_STYLER_item_value_type_t rows;
  if (ask_chosen_rows(dialog_id, &rows) == 0) return show_catalogue("CHECK_PT_create_check_p_02:");
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(s_solid, &props)) != 0) disp_props(PATH_COLOR, 0, &props);
  props.color = PATH_COLOR;
  props.line_width = 0;
  UF_CALL(UF_DISP_refresh());
  // The path starts above the absolute origin at safe height. Each point then adds a level move to
  // above its target and a straight move down to it.
  double from[3] = {0.0, 0.0, s_run.safe_height};
  for (int i = 0; i < rows.count; ++i)
    for (check_point_node *node = s_run.points; node != NULL; node = node->next) {
      if (!node->complete || strcmp(node->name, rows.value.strings[i]) != 0) continue;
      double target[3], above[3];
      probe_point(node, add_radius, diameter, target);
      above[0] = target[0];
      above[1] = target[1];
      above[2] = s_run.safe_height;
      UF_CALL(UF_DISP_display_temporary_line(NULL_TAG, UF_DISP_USE_WORK_VIEW, from, above, &props));
      UF_CALL(UF_DISP_display_temporary_line(NULL_TAG, UF_DISP_USE_WORK_VIEW, above, target, &props));
      // The next level move starts from above this target, not from the target itself, so
      // consecutive moves stay at safe height. The way back up coincides with the line down and
      // needs no line of its own.
      memcpy(from, above, sizeof from);
    }
  UF_STYLER_free_value(&rows);
}

static int export_check_points(int dialog_id);

// The value is the index of the pressed button in the block, so the cases must follow the button
// order in the dialog. The adding step leaves the refill of the list to this switch, while
// deleting and renumbering do it themselves.
static int check_point_buttons_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  switch (data->value.integer) {
    case 0:
      add_check_points();
      fill_check_point_list(dialog_id);
      break;
    case 1: delete_chosen_check_points(dialog_id); break;
    case 2: renumber_check_points(dialog_id); break;
    case 3: create_check_point_objects(dialog_id); break;
    case 4: show_probe_paths(dialog_id); break;
    case 5: export_check_points(dialog_id); break;
    default: break;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- export ---- */

/* The exported coordinates of a node: moved by the probe radius when asked,
   then into the work coordinate system when asked. */
static void exported_point(const check_point_node *node, int by_wcs, int add_radius, double diameter, tag_t wcs,
                           double out[3]) {
  double p[3];
  probe_point(node, add_radius, diameter, p);
  // The radius shift comes first, because the normal is stored in absolute coordinates. If the
  // conversion returns 0, the absolute position is exported instead.
  if (!by_wcs || !abs_to_wcsr(wcs, p, out)) memcpy(out, p, sizeof p);
}

/* The header's keys of check_point.def: 1, or 0 when one is missing. */
static int read_book_header(check_point_book_header *h) {
  char text[FRAME_TEXT_BUFSIZE];
  MY_copy_text(h->picture_start_cell, sizeof h->picture_start_cell, "A5");
  MY_copy_text(h->picture_end_cell, sizeof h->picture_end_cell, "H5");
  if (!read_config_value_char("excel_picture_start_cell:", text, BOOK_CONFIG)) return 0;
  MY_copy_text(h->picture_start_cell, sizeof h->picture_start_cell, text);
  if (!read_config_value_char("excel_picture_end_cell:", text, BOOK_CONFIG)) return 0;
  MY_copy_text(h->picture_end_cell, sizeof h->picture_end_cell, text);
  /* switch, then its row and column (read only when the switch is on) */
  static const struct {
    const char *key;
    size_t field;
  } kSwitched[] = {
      {"require_part_name:", offsetof(check_point_book_header, require_part_name)},
      {"part_name_row:", offsetof(check_point_book_header, part_name_row)},
      {"part_name_column:", offsetof(check_point_book_header, part_name_column)},
      {"require_requisition_date:", offsetof(check_point_book_header, require_date)},
      {"requisition_date_row:", offsetof(check_point_book_header, date_row)},
      {"requisition_date_column:", offsetof(check_point_book_header, date_column)},
      {"require_probe_diameter_date:", offsetof(check_point_book_header, require_probe_diameter)},
      {"probe_diameter_date_row:", offsetof(check_point_book_header, probe_diameter_row)},
      {"probe_diameter_date_column:", offsetof(check_point_book_header, probe_diameter_column)},
  };
  // The table is read in groups of three: a switch, its row and its column. New entries must come
  // as a whole group, and the loop bound of 9 must grow with them.
  for (int i = 0; i < 9; i += 3) {
    int *fields[3];
    for (int k = 0; k < 3; ++k) fields[k] = (int *)((char *)h + kSwitched[i + k].field);
    if (!MY_read_config_int_in(kSwitched[i].key, fields[0], BOOK_CONFIG, 0, 1, 0)) return 0;
    // With the switch at 0 the row and column keys need not be in the file; both fields keep the 0
    // they got from the caller's calloc.
    if (*fields[0] == 0) continue;
    for (int k = 1; k < 3; ++k)
      if (!MY_read_config_int_in(kSwitched[i + k].key, fields[k], BOOK_CONFIG, 1, 16384, 1)) return 0;
  }
  // The border is read into a local first, because the header keeps the result of
  // check_point_border_width and not the configured number.
  int border = 2;
  if (!MY_read_config_int_in("requisition_more_page:", &h->more_pages, BOOK_CONFIG, -1000000, 1000000, 0) ||
      !MY_read_config_int_in("excel_bound_line_size:", &border, BOOK_CONFIG, -1000000, 1000000, 2) ||
      !MY_read_config_int_in("excel_body_start_row:", &h->body_start_row, BOOK_CONFIG, 1, 1048576, 1) ||
      !MY_read_config_int_in("excel_body_end_row:", &h->body_end_row, BOOK_CONFIG, 1, 1048576, 1) ||
      !read_config_value_char("excel_check_point_order:", text, BOOK_CONFIG))
    return 0;
  h->border_width = check_point_border_width(border);
  MY_copy_text(h->point_order, sizeof h->point_order, text);
  return 1;
}


// Carries the header and rows through the single data pointer of the fill callback. Both belong to
// the exporter and must outlive the call of MY_fill_copy_into_place.
typedef struct probe_book_fill {
  check_point_book_header *header;
  const check_point_book_row *rows;
} probe_book_fill;

static int fill_probe_book(const char *scratch, void *data) {
  probe_book_fill *f = (probe_book_fill *)data;
  // Points the header at the scratch copy, so that excel_file writes there and not to the final
  // workbook. write_workbook puts the final path back afterwards.
  MY_copy_text(f->header->workbook_path, sizeof f->header->workbook_path, scratch);
  return excel_file(f->header, f->rows);
}

/* Writes the workbook beside its final place (a scratch file of this run's
   own) and puts it there only when it is whole, so a failed export leaves
   the old workbook as it was. */
static int write_workbook(check_point_book_header *header, const check_point_book_row *rows, const char *path) {
  probe_book_fill fill = {header, rows};
  // Preset to the missing-template stage, so the variable has a defined value if the copying step
  // fails without setting it.
  int stage = MY_FILL_NO_TEMPLATE;
  int written = MY_fill_copy_into_place(s_run.template_path, path, fill_probe_book, &fill, &stage);
  MY_copy_text(header->workbook_path, sizeof header->workbook_path, path);
  if (!written) {
    // Only a missing template gets the added explanation naming the template; the general message
    // follows for every failure.
    if (stage == MY_FILL_NO_TEMPLATE) MY_show_fill_failure(path, s_run.template_path, stage);
    char message[FRAME_PATH_BUFSIZE + 64];
    snprintf(message, sizeof message, "%s\n检测点表格不能写入!", path);
    MY_show_message(message);
    return 0;
  }
  return 1;
}

static void free_rows(check_point_book_row *rows) {
  while (rows != NULL) {
    // The next pointer is saved before the row is freed, as it can't be read afterwards.
    check_point_book_row *next = rows->next;
    free(rows);
    rows = next;
  }
}

/* ---- the workbook picture ---- */

/* 1 when a view of the name exists. */
static int view_exists(const char *name) {
  tag_t view = NULL_TAG;
  // Called without UF_CALL, since a name without a view is an ordinary answer here and not a
  // failure to report.
  return UF_VIEW_ask_tag_of_view_name(name, &view) == 0 && view != NULL_TAG;
}

/* The turned copy of the first view ("<first>_R" or "_F"): an existing one,
   else TOP turned by 270 degrees about the axis and saved under that name,
   else the fall-back view. 0 after the message when the save failed. */
static int turned_view(const char *layout, const char *first, const char *suffix, const double axis[3],
                       const char *fallback, char out[UF_OBJ_NAME_BUFSIZE]) {
  // The name is composed first because it serves both the lookup and the saving. With TOP as the
  // first view the results are TOP_R and TOP_F, and once saved they are found by the lookup in
  // later exports.
  snprintf(out, UF_OBJ_NAME_BUFSIZE, "%s%s", first, suffix);
  if (view_exists(out)) return 1;
  if (!view_exists("TOP")) {
    snprintf(out, UF_OBJ_NAME_BUFSIZE, "%s", fallback);
    return 1;
  }
  tag_t work = NULL_TAG;
  UF_CALL(uc6464(layout, "", "TOP"));
  UF_CALL(UF_VIEW_ask_work_view(&work));
  UF_CALL(UF_VIEW_rotate_view(work, axis, 270.0, 0));
  if (UF_CALL(uc6450("TOP", out, 0, 0)) != 0) {
    MY_show_message("Save Excel Sheet View err");
    return 0;
  }
  return 1;
}

/* The first layout name KX_PROG_VIEW_<n> that no object bears. */
static void free_layout_name(char name[UF_OBJ_NAME_BUFSIZE]) {
  // Counts upward until a name is unused, so a layout left over with KX_PROG_VIEW_1 makes the next
  // one KX_PROG_VIEW_2. A failed query also ends the search and accepts the name.
  for (int n = 1;; ++n) {
    snprintf(name, UF_OBJ_NAME_BUFSIZE, "KX_PROG_VIEW_%d", n);
    tag_t object = NULL_TAG;
    if (UF_OBJ_cycle_by_name(name, &object) != 0 || object == NULL_TAG) return;
  }
}

/* Gives every plain view of the layout (neither ISO nor TFR-TRI) the
   smallest of their fitted scales. */
static void common_scale(char views[4][UF_OBJ_NAME_BUFSIZE], int count) {
  // Starts above the scales expected from a fit, so the first fitted view replaces it.
  double smallest = 10000.0;
  // The first pass fits each view and finds the smallest scale; the second applies it. Fitted
  // scales of 0.8 and 0.5 both end at 0.5, so the solid still fits in each view and appears
  // equally large in them. One pass wouldn't do, as the smallest is known only after the last
  // view.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < count; ++i) {
      if (strstr(views[i], "ISO") != NULL || strstr(views[i], "TFR-TRI") != NULL) continue;
      tag_t view = NULL_TAG;
      double center[3], scale = 0;
      if (UF_CALL(UF_VIEW_ask_tag_of_view_name(views[i], &view)) != 0) continue;
      if (pass == 0) {
        UF_CALL(UF_VIEW_fit_view(view, 1.0));
        if (UF_CALL(uc6430(views[i], center, &scale)) == 0 && scale < smallest) smallest = scale;
      } else if (UF_CALL(uc6430(views[i], center, &scale)) == 0) {
        // The centre just read is handed back unchanged, so only the scale differs.
        UF_CALL(uc6431(views[i], center, smallest));
      }
    }
}

/* The picture of the chosen points (a sphere and the name at each) in a
   temporary layout of the chosen views, saved as the workbook's picture;
   the layout, the work view and the part are as before afterwards. */
static int make_check_point_picture(int dialog_id, int view_choice, const UF_STYLER_item_value_type_t *rows) {
  double d = MY_dlg_ask_real(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_REAL_2);
  // The spheres take the probe's radius when the toggle is on and the diameter is above 0;
  // otherwise they are drawn with radius 2, so the points remain visible in the picture.
  double r = MY_dlg_ask_int(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_TOGGLE_2) && d > 0 ? d * 0.5 : 2.0;
  char old_layout[UF_OBJ_NAME_BUFSIZE] = "", old_view[UF_OBJ_NAME_BUFSIZE] = "";
  // The current layout and work view are noted before anything is switched, since the end of the
  // function needs both names to restore them.
  UF_CALL(uc6466(old_layout, old_view));
  char views[4][UF_OBJ_NAME_BUFSIZE];
  int style = 1, count = 1;
  static const double y_axis[3] = {0, 1, 0}, x_axis[3] = {1, 0, 0};
  // The choice selects the views: 0 gives TOP alone, 1 tfr-iso alone, 2 TOP with its right-hand
  // turn, 3 TOP with FRONT, and other values four views. style and count must agree with the
  // number of names filled in.
  snprintf(views[0], sizeof views[0], "%s", view_choice == 1 ? "tfr-iso" : "TOP");
  if (view_choice == 2) {
    style = 2, count = 2;
    if (!turned_view(old_layout, views[0], "_R", y_axis, "RIGHT", views[1])) return 0;
  } else if (view_choice == 3) {
    style = 3, count = 2;
    snprintf(views[1], sizeof views[1], "FRONT");
  } else if (view_choice > 3 || view_choice < 0) {
    style = 4, count = 4;
    if (!turned_view(old_layout, views[0], "_F", x_axis, "FRONT", views[1])) return 0;
    snprintf(views[2], sizeof views[2], "TFR-TRI");
    if (!turned_view(old_layout, views[0], "_R", y_axis, "RIGHT", views[3])) return 0;
  }
  char layout[UF_OBJ_NAME_BUFSIZE];
  // A fresh name keeps the temporary layout from clashing with one of the user's, which matters
  // because the layout is deleted at the end.
  free_layout_name(layout);
  int made = UF_CALL(uc6460(layout, style, views, UF_VIEW_LAYOUT_AS_SAVED, 1.0)) == 0;
  // Scaling comes after the layout is made, so that the views are fitted to the space they have in
  // it.
  if (made) common_scale(views, count);
  tag_t spheres[64];
  int sphere_count = 0;
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(s_solid, &props)) != 0) disp_props(7, 0, &props);
  props.color = 7;
  tag_t top = NULL_TAG;
  UF_VIEW_ask_tag_of_view_name("top", &top);
  for (int i = 0; i < rows->count; ++i) {
    const check_point_node *node = find_node(rows->value.strings[i], 1);
    if (node == NULL) continue;
    double centre[3], label_at[3];
    // The centre lies one radius out along the normal, so the sphere touches the face at the
    // inspected point. With a diameter of 6 the centre is 3 away.
    for (int k = 0; k < 3; ++k) centre[k] = node->point[k] + r * node->normal[k];
    char diameter[64];
    snprintf(diameter, sizeof diameter, "%f", 2.0 * r);
    tag_t feature = NULL_TAG, sphere = NULL_TAG;
    // The array's size limits the number of spheres to 64; later points still get their name in
    // the picture. Only spheres that were really made are recorded, as the clean-up deletes
    // exactly these.
    if (sphere_count < 64 && UF_CALL(UF_MODL_create_sphere1(UF_NULLSIGN, centre, diameter, &feature)) == 0 &&
        UF_CALL(UF_MODL_ask_feat_body(feature, &sphere)) == 0) {
      UF_CALL(UF_OBJ_set_color(sphere, SPHERE_COLOR));
      spheres[sphere_count++] = sphere;
    }
    memcpy(label_at, centre, sizeof centre);
    // The label sits four radii above the centre in absolute Z, which leaves three radii between
    // it and the top of the sphere.
    label_at[2] += 4.0 * r;
    UF_CALL(UF_DISP_display_temporary_text(top, UF_DISP_USE_VIEW_TAG, node->name, label_at, UF_DISP_MIDCENTER, &props,
                                           5.0, 1));
  }
  int upper_left[2] = {0, 0};
  // The image must be taken now, while the temporary layout, the spheres and the labels are still
  // on screen.
  int pictured = UF_CALL(UF_DISP_create_framed_image(PICTURE_FILE, UF_DISP_BMP, UF_DISP_WHITE, upper_left, 0, 0)) == 0;
  UF_CALL(uc6468(old_layout, UF_VIEW_LAYOUT_AS_SAVED, 1.0));
  // The old layout is retrieved first, so the temporary one is no longer in use when it is
  // deleted. The name comparison prevents deleting the layout the user was in.
  if (made && strcasecmp(layout, old_layout) != 0) UF_CALL(uc6469(layout));
  for (int i = 0; i < sphere_count; ++i) UF_CALL(UF_OBJ_delete_object(spheres[i]));
  UF_CALL(uc6464(old_layout, "", old_view));
  return pictured;
}

// Collects everything that can be refused first: settings, the choice of rows and the question
// about an existing file. Only then are the listing, the picture and the workbook produced. The
// exits after the header's allocation meet at out, where the rows and the header are freed.
static int export_check_points(int dialog_id) {
  char label[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("output_check_p_04:", label, CATALOGUE)) return 0;
  UF_STYLER_item_value_type_t rows;
  ask_chosen_rows(dialog_id, &rows);
  int by_wcs = MY_dlg_ask_int(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_TOGGLE_3);
  int add_radius = MY_dlg_ask_int(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_TOGGLE_2);
  double diameter = MY_dlg_ask_real(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_REAL_2);
  int book = MY_dlg_ask_int(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_TOGGLE_6);
  int view_choice = MY_dlg_ask_int(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_OPTION_7);
  check_point_book_header *header = (check_point_book_header *)calloc(1, sizeof *header);
  char path[FRAME_PATH_BUFSIZE] = "";
  int done = 0;
  char diameter_text[FRAME_NUMBER_TEXT_BUFSIZE];
  MY_format_decimals(diameter, 3, diameter_text);
  if (header == NULL) goto out;
  if (book) {
    MY_dlg_ask_text(SOURCE, dialog_id, PROBE_INSPECT_SPOTS_WIDE_S_9, path, sizeof path);
    if (!read_book_header(header)) goto out;
    char short_name[FRAME_TEXT_BUFSIZE];
    MY_copy_text(header->part_name, sizeof header->part_name, MY_ask_display_part_short_name(short_name));
    MY_copy_text(header->probe_diameter, sizeof header->probe_diameter, diameter_text);
    time_t now = (time_t)kx_time();
    struct tm local;
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. Month and day are written
    // without leading zeros.
    snprintf(header->date, sizeof header->date, "%d.%d.%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    MY_copy_text(header->workbook_path, sizeof header->workbook_path, path);
  }
  if (rows.count == 0) {
    show_catalogue("output_check_p_03:");
    goto out;
  }
  // Asked before any output, so answering NO leaves the listing window and the old workbook
  // untouched.
  if (book && MY_file_exists(path)) {
    char tail[FRAME_TEXT_BUFSIZE];
    if (!read_lang_text("output_check_p_01:", tail, CATALOGUE)) goto out;
    char question[FRAME_PATH_BUFSIZE + FRAME_TEXT_BUFSIZE + 4];
    snprintf(question, sizeof question, "%s  %s", path, tail);
    if (!ask_warning_two_buttons(question, "YES", "NO")) goto out;
  }
  {
    // The block keeps these variables out of scope at the label below; C++ doesn't allow a goto to
    // jump past initialised variables into their scope.
    tag_t wcs = NULL_TAG;
    UF_CALL(UF_CSYS_ask_wcs(&wcs));
    // last points at the link to fill next, so rows are appended in the order of the choice
    // without a special case for the first one.
    check_point_book_row *first = NULL, **last = &first;
    int listed = 0;
    for (int i = 0; i < rows.count; ++i)
      for (check_point_node *node = s_run.points; node != NULL; node = node->next) {
        if (!node->complete || strcmp(node->name, rows.value.strings[i]) != 0) continue;
        double p[3];
        exported_point(node, by_wcs, add_radius, diameter, wcs, p);
        char line[FRAME_PATH_BUFSIZE + FRAME_TEXT_BUFSIZE + 64];
        // The heading with part path and probe diameter is written with the first point that is
        // really listed. If the choice holds only incomplete points, no heading appears.
        if (!listed) {
          char part_name[MAX_FSPEC_SIZE + 1] = "";
          UF_CALL(UF_PART_ask_part_name(UF_PART_ask_display_part(), part_name));
          snprintf(line, sizeof line, "\n图档路径: %s", part_name);
          MY_write_listing_window(line);
          if (add_radius)
            snprintf(line, sizeof line, "\n探针直径: %s", diameter_text);
          else
            snprintf(line, sizeof line, "\nProbe dia: 0.000");
          MY_write_listing_window(line);
          listed = 1;
        }
        snprintf(line, sizeof line, "\n\n%s: %s", label, node->name);
        MY_write_listing_window(line);
        static const char *const kAxes[3] = {"\nX = %.3f", "\nY = %.3f", "\nZ = %.3f"};
        for (int k = 0; k < 3; ++k) {
          snprintf(line, sizeof line, kAxes[k], p[k]);
          MY_write_listing_window(line);
        }
        if (!book) continue;
        check_point_book_row *row = (check_point_book_row *)calloc(1, sizeof *row);
        if (row == NULL) continue;
        MY_copy_text(row->name, sizeof row->name, node->name);
        char *coords[3] = {row->x, row->y, row->z};
        // The workbook gets the same coordinates as the listing, as text with three decimals.
        for (int k = 0; k < 3; ++k) MY_format_decimals(p[k], 3, coords[k]);
        *last = row;
        last = &row->next;
      }
    // Without a workbook the listing alone completes the export. Otherwise the picture must
    // succeed before the workbook is written, so a failed picture leaves an existing workbook as
    // it was.
    if (!book) {
      done = 1;
    } else if (make_check_point_picture(dialog_id, view_choice, &rows) && write_workbook(header, first, path)) {
      MY_show_message("完成!");
      done = 1;
    }
    free_rows(first);
  }
out:
  if (rows.count > 0) UF_STYLER_free_value(&rows);
  free(header);
  return done;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {PROBE_INSPECT_SPOTS_MULTI_LIST_0, UF_STYLER_ACTIVATE_CB, show_chosen_points_step},
    {PROBE_INSPECT_SPOTS_TOGGLE_2, UF_STYLER_VALUE_CHANGED_CB, probe_dia_toggle_step},
    {PROBE_INSPECT_SPOTS_TOGGLE_6, UF_STYLER_VALUE_CHANGED_CB, book_path_toggle_step},
    {PROBE_INSPECT_SPOTS_BLO_4, UF_STYLER_ACTIVATE_CB, check_point_buttons_step},
    {PROBE_INSPECT_SPOTS_ACTION_7, UF_STYLER_ACTIVATE_CB, elecinfo_stay_step},
};

/* The buttons do the work; OK and Apply leave the dialog open, the choices
   are remembered when it closes. */
static void run_check_point_dialog(void) {
  // Holds the path of the state file for the whole dialog, so it must stay in scope until
  // MY_dialog_run returns.
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  MY_dialog dialog;
  elecinfo_remembered_dialog_init(&dialog, SOURCE, PROBE_INSPECT_SPOTS_DIALOG, &s_record, path);
  dialog.defaults = check_point_defaults;
  dialog.open = check_point_dialog_shown;
  // OK and Apply share one step, so neither starts work of its own.
  dialog.ok = elecinfo_stay_step;
  dialog.apply = elecinfo_stay_step;
  dialog.back = elecinfo_close_step;
  dialog.cancel = elecinfo_close_step;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.flags = MY_DIALOG_STEPS_READ_ITEMS;
  MY_dialog_run(&dialog);
}

static void run(void) {
  // The .xls template wins when both exist; otherwise the .xlsx path is taken without a check, and
  // a missing file shows up only on export.
  MY_copy_text(s_run.template_path, sizeof s_run.template_path, MY_file_exists(TEMPLATE_XLS) ? TEMPLATE_XLS : TEMPLATE_XLSX);
  if (!restrict_nx_versio()) return;
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("ufus_01:", prompt, CATALOGUE)) return;
  if (!MY_select_single_solid(&s_solid, prompt)) return;
  // The points are read before the dialog opens, because its opening step fills the list from
  // them. A refused selection or a missing text ends the run with no change to the part.
  if (!get_solid_check_point_dat(s_solid, &s_run.points)) return;
  UF_UNDO_mark_id_t mark = 0;
  // Set before the dialog can change anything, so one undo takes back the attributes and point
  // objects made during the session.
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, SOURCE, &mark));
  run_check_point_dialog();
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  // Nothing has been allocated yet at this point, so a failed start only reports its code and
  // returns.
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  run_reset();
  run();
  // Stands here and not in run(), which has several early returns; this way the list is freed on
  // each of them. An empty list is passed too when the run ended before reading points.
  check_point_free_list(&s_run.points);
  show_fail_status(UF_terminate());
}
