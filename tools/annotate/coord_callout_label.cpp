/* Writes the X, Y and Z coordinates of picked points as drafting labels
   with a leader to the point. In model mode each label follows the cursor
   until the user clicks its place; in drawing mode the labels of all picked
   points stand in two columns left and right of a picked member view,
   stacked so that they do not overlap. Coordinates in the WCS or absolute,
   with three decimals. The dialog opens again after each Apply run; each
   run is one undo step.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\coord_callout_label.txt; reads and writes
   D:\kx_conf\temp\coord_callout_label.dat (the dialog's values). */
#define UF_CALL_SOURCE "coord_callout_label"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "annotate.h"
#include "blanklib.h"
#include "coord_callout_label_dlg_kx_items.h"
#include "coord_labels.h"
#include "dialog_runner.h"
#include "drf_defaults.h"
#include "font_option_menu.h"
#include "my_func.h"
#include "sheet_place.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

#define CATALOGUE FRAME_LANG_DIR "\\coord_callout_label.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\coord_callout_label.dat"
#define BANNER "坐标标注 - 选点后放置标注"
#define DEFAULT_FONT "blockfont (中文岚拓)"

/* The remembered dialog values, as stored: 176 bytes. */
typedef struct coord_label_state {
  char font_name[100];  /* OPTION_4: the chosen entry's text */
  int absolute;         /* RADIO_0: 0 WCS, 1 absolute */
  int drawing;          /* RADIO_2: 0 model, 1 drawing */
  int at_reference;     /* RADIO_1: model labels at a reference point's height */
  int colour;           /* CTOL_2 */
  int show[3];          /* TOGGLE_3, 4, 5: X, Y, Z */
  int one_per_line;     /* TOGGLE_13 */
  int arrow_editable;   /* TOGGLE_12 */
  int arrow_filled;     /* TOGGLE_11: integer preference 39 */
  int make_points;      /* TOGGLE_10 */
  int set_defaults;     /* TOGGLE_9 */
  int padding;
  double char_size;     /* REAL_3: real preference 44 */
  double arrow_size;    /* REAL_4: real preference 5 */
  double column_gap;    /* REAL_5 */
} coord_label_state;
static_assert(offsetof(coord_label_state, absolute) == 100 && offsetof(coord_label_state, show) == 116 &&
                  offsetof(coord_label_state, set_defaults) == 144 && offsetof(coord_label_state, char_size) == 152 &&
                  offsetof(coord_label_state, column_gap) == 168 && sizeof(coord_label_state) == 176,
              "176-byte record");

#define S coord_label_state
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(NULL, S, font_name, 0), /* OPTION_4's text, moved by the command */
    MY_INT_FIELD(COORD_CALLOUT_LABEL_RADIO_0, S, absolute, 0, 1, 0, 0),
    MY_INT_FIELD(COORD_CALLOUT_LABEL_RADIO_2, S, drawing, 0, 1, 0, 0),
    MY_INT_FIELD(COORD_CALLOUT_LABEL_RADIO_1, S, at_reference, 0, 1, 0, 0),
    MY_INT_FIELD(COORD_CALLOUT_LABEL_CTOL_2, S, colour, 0, 216, 1, 0),
    MY_TOGGLE_FIELD(COORD_CALLOUT_LABEL_TOGGLE_3, S, show[0], 1, 0),
    MY_TOGGLE_FIELD(COORD_CALLOUT_LABEL_TOGGLE_4, S, show[1], 1, 0),
    MY_TOGGLE_FIELD(COORD_CALLOUT_LABEL_TOGGLE_5, S, show[2], 1, 0),
    MY_TOGGLE_FIELD(COORD_CALLOUT_LABEL_TOGGLE_13, S, one_per_line, 1, 0),
    MY_TOGGLE_FIELD(COORD_CALLOUT_LABEL_TOGGLE_12, S, arrow_editable, 1, 0),
    MY_TOGGLE_FIELD(COORD_CALLOUT_LABEL_TOGGLE_11, S, arrow_filled, 0, 0),
    MY_TOGGLE_FIELD(COORD_CALLOUT_LABEL_TOGGLE_10, S, make_points, 0, 0),
    MY_TOGGLE_FIELD(COORD_CALLOUT_LABEL_TOGGLE_9, S, set_defaults, 0, 0),
    MY_REAL_FIELD(COORD_CALLOUT_LABEL_REAL_3, S, char_size, 0.01, 1000.0, 4.0, 0),
    MY_REAL_FIELD(COORD_CALLOUT_LABEL_REAL_4, S, arrow_size, 0.01, 1000.0, 3.5, 0),
    MY_REAL_FIELD(COORD_CALLOUT_LABEL_REAL_5, S, column_gap, -10000.0, 10000.0, 15.0, 0),
};
#undef S
enum { FIELD_COUNT = (int)(sizeof kFields / sizeof kFields[0]) };
static coord_label_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, FIELD_COUNT, &s_state, sizeof s_state, 0};

/* The run between two dialogs. */
typedef struct coord_label_run {
  font_menu fonts;
  int applied; /* the dialog closed by Apply: place labels, then open it again */
} coord_label_run;

/* ---- labels ---- */

/* The preferences a label is made with; the caller's come back after. */
typedef struct label_prefs {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[32], diameter[32];
} label_prefs;

static int ask_prefs(label_prefs *p) {
  return UF_CALL(UF_DRF_ask_preferences(p->mpi, p->mpr, p->radius, p->diameter)) == 0;
}

static void set_prefs(label_prefs *p) { UF_CALL(UF_DRF_set_preferences(p->mpi, p->mpr, p->radius, p->diameter)); }

/* Makes one label with the working preferences and the dialog's colour;
   the kept preferences come back after. NULL_TAG when it failed. */
static tag_t create_label(label_prefs *kept, label_prefs *working, char lines[3][COORD_LABEL_LINE_BUFSIZE],
                          int count, double origin[3], int attach, UF_DRF_object_t *object, double leader[3]) {
  set_prefs(working);
  char *texts[3] = {lines[0], lines[1], lines[2]};
  tag_t label = NULL_TAG;
  if (UF_CALL(UF_DRF_create_label(count, texts, origin, attach, object, leader, &label)) == 0) {
    MY_set_line_width(label, 2);
    UF_CALL(UF_OBJ_set_color(label, s_state.colour));
  } else {
    label = NULL_TAG;
  }
  set_prefs(kept);
  return label;
}

/* A coordinate system at the absolute origin with the identity matrix, or
   NULL_TAG when the labels go in the WCS. */
static tag_t absolute_csys(void) {
  if (!s_state.absolute) return NULL_TAG;
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, origin[3] = {0, 0, 0};
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  if (UF_CALL(UF_CSYS_create_matrix(identity, &matrix)) != 0) return NULL_TAG;
  if (UF_CALL(UF_CSYS_create_temp_csys(origin, matrix, &csys)) != 0) return NULL_TAG;
  return csys;
}

/* The point's coordinates as the labels show them. */
static int label_coordinates(tag_t wcs, const double p[3], double q[3]) {
  if (s_state.absolute) {
    memcpy(q, p, sizeof(double) * 3);
    return 1;
  }
  return abs_to_wcsr(wcs, p, q);
}

/* ---- model mode ---- */

/* The label that follows the cursor. */
typedef struct model_label {
  label_prefs *kept;
  double point[3];  /* absolute */
  double height;    /* the label's z in the current work coordinates, less 0.01 */
  char (*lines)[COORD_LABEL_LINE_BUFSIZE];
  int count;
  tag_t label;      /* the preview, NULL_TAG when none */
} model_label;

static void map_point(int from, const double in[3], int to, double out[3]) {
  double p[3] = {in[0], in[1], in[2]};
  if (UF_CALL(UF_CSYS_map_point(from, p, to, out)) != 0) memcpy(out, in, sizeof p);
}

/* A label at the cursor (absolute), its leader on the side of the cursor. */
static void create_model_label(model_label *m, const double cursor[3]) {
  label_prefs working = *m->kept;
  double c[3], pw[3];
  map_point(UF_CSYS_ROOT_COORDS, cursor, UF_CSYS_ROOT_WCS_COORDS, c);
  map_point(UF_CSYS_ROOT_COORDS, m->point, UF_CSYS_ROOT_WCS_COORDS, pw);
  working.mpr[UF_DRF_MPR_ARROW_LENGTH] = s_state.arrow_size;
  working.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = s_state.char_size;
  working.mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT] = 0.6;
  working.mpi[UF_DRF_MPI_APPENDED_TEXT] = 1;
  working.mpi[UF_DRF_MPI_DIM_TEXT_ORIENTATION] = 3;
  working.mpi[UF_DRF_MPI_SECOND_ARROW] = s_state.arrow_filled ? 1 : 0;
  working.mpi[UF_DRF_MPI_LABEL_LEADER_SIDE] = c[0] > pw[0] ? 1 : 2;
  c[2] = m->height + 0.01;
  double origin[3];
  map_point(UF_CSYS_ROOT_WCS_COORDS, c, UF_CSYS_ROOT_COORDS, origin);
  UF_DRF_object_t none;
  UF_DRF_init_object_structure(&none);
  double leader[3] = {m->point[0], m->point[1], m->point[2]};
  m->label = create_label(m->kept, &working, m->lines, m->count, origin, UF_DRF_leader_attach_screen, &none, leader);
}

static void delete_preview(model_label *m) {
  if (m->label != NULL_TAG) UF_CALL(UF_OBJ_delete_object(m->label));
  m->label = NULL_TAG;
}

/* At every cursor move the preview label goes to the cursor. */
static void coord_label_motion_cb(double screen_pos[3], UF_UI_motion_cb_data_p_t, void *data) {
  model_label *m = (model_label *)data;
  delete_preview(m);
  create_model_label(m, screen_pos);
}

static void place_model_coord_labels(void) {
  char point_prompt[FRAME_TEXT_BUFSIZE], place_cue[FRAME_TEXT_BUFSIZE], reference_prompt[FRAME_TEXT_BUFSIZE],
      point_failed[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("coord_callout_label_value_3_02:", point_prompt, CATALOGUE) ||
      !read_lang_text("coord_callout_label_value_3_04:", place_cue, CATALOGUE))
    return;
  tag_t wcs = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0) return;
  tag_t abs_csys = absolute_csys();
  double reference[3] = {0, 0, 0};
  int ok = 1;
  if (s_state.at_reference) {
    int mode = 0;
    ok = read_lang_text("coord_callout_label_value_3_01:", reference_prompt, CATALOGUE) &&
         uc1616(reference_prompt, &mode, 0, reference) == UF_UI_POINT_GIVEN;
  }
  label_prefs kept;
  ok = ok && ask_prefs(&kept);
  while (ok) {
    double p[3] = {0, 0, 0};
    int mode = 0;
    if (uc1616(point_prompt, &mode, 0, p) != UF_UI_POINT_GIVEN) break;
    tag_t point = NULL_TAG;
    if (s_state.make_points && UF_CALL(UF_CURVE_create_point(p, &point)) != 0) {
      if (read_lang_text("coord_callout_label_value_3_03:", point_failed, CATALOGUE)) uc1601(point_failed, 1);
      break;
    }
    double q[3];
    if (!label_coordinates(wcs, p, q)) break;
    char lines[3][COORD_LABEL_LINE_BUFSIZE];
    model_label m;
    memset(&m, 0, sizeof m);
    m.kept = &kept;
    memcpy(m.point, p, sizeof p);
    m.lines = lines;
    m.count = coord_label_lines(q, s_state.show, 1, lines);
    if (abs_csys != NULL_TAG) UF_CALL(UF_CSYS_set_wcs(abs_csys));
    double height_at[3];
    map_point(UF_CSYS_ROOT_COORDS, s_state.at_reference ? reference : p, UF_CSYS_ROOT_WCS_COORDS, height_at);
    m.height = height_at[2];
    double cursor[3] = {p[0], p[1], p[2]};
    tag_t view = NULL_TAG;
    int response = 0;
    if (m.count > 0 &&
        UF_CALL(UF_UI_specify_screen_position(place_cue, coord_label_motion_cb, &m, cursor, &view, &response)) == 0 &&
        response == UF_UI_POINT_GIVEN) {
      /* the click keeps the label where the cursor rests */
      if (m.label == NULL_TAG) create_model_label(&m, cursor);
    } else {
      delete_preview(&m);
    }
    UF_CALL(UF_CSYS_set_wcs(wcs));
  }
  if (abs_csys != NULL_TAG) UF_CALL(UF_OBJ_delete_object(abs_csys));
}

/* ---- drawing mode ---- */

/* A member view of a drawing, picked; 0 on Back or Cancel. */
static int select_member_view(tag_t *view, const char *prompt) {
  char refused[FRAME_TEXT_BUFSIZE];
  UF_UI_mask_t mask = {UF_view_type, 0, 0};
  UF_UI_selection_options_t options = {1, &mask, UF_UI_SEL_SCOPE_WORK_PART};
  for (;;) {
    int response = 0;
    double cursor[3];
    tag_t picked = NULL_TAG, in_view = NULL_TAG;
    if (UF_CALL(UF_UI_select_single(prompt, &options, &response, &picked, cursor, &in_view)) != 0) return 0;
    if (response != UF_UI_OBJECT_SELECTED && response != UF_UI_OBJECT_SELECTED_BY_NAME) return 0;
    UF_CALL(UF_DISP_set_highlight(picked, 0));
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(picked, &type, &subtype)) == 0 && type == UF_view_type &&
        subtype == UF_view_drawing_member_subtype) {
      *view = picked;
      return 1;
    }
    if (read_lang_text("select_single_2d_vie_01:", refused, CATALOGUE)) uc1601(refused, 1);
  }
}

/* The picked points in pick order, with their point objects. */
typedef struct picked_points {
  double (*at)[3];
  tag_t *objects;
  int count, capacity;
} picked_points;

static int picked_add(picked_points *pp, const double p[3], tag_t object) {
  if (pp->count == pp->capacity) {
    int capacity = pp->capacity == 0 ? 16 : pp->capacity * 2;
    double(*at)[3] = (double(*)[3])realloc(pp->at, sizeof *at * (size_t)capacity);
    if (at == NULL) return 0;
    pp->at = at;
    tag_t *objects = (tag_t *)realloc(pp->objects, sizeof *objects * (size_t)capacity);
    if (objects == NULL) return 0;
    pp->objects = objects;
    pp->capacity = capacity;
  }
  memcpy(pp->at[pp->count], p, sizeof pp->at[0]);
  pp->objects[pp->count++] = object;
  return 1;
}

/* Points picked one after another until the user stops; 0 when a point
   object could not be made (the run ends). */
static int pick_label_points(picked_points *pp, const char *before, const char *after) {
  char failed[FRAME_TEXT_BUFSIZE];
  for (int n = 1;; ++n) {
    char prompt[FRAME_TEXT_BUFSIZE * 2 + 16];
    snprintf(prompt, sizeof prompt, "%s %d %s", before, n, after);
    double p[3] = {0, 0, 0};
    int mode = 0;
    if (uc1616(prompt, &mode, 0, p) != UF_UI_POINT_GIVEN) return 1;
    tag_t object = NULL_TAG;
    if (s_state.make_points && UF_CALL(UF_CURVE_create_point(p, &object)) != 0) {
      if (read_lang_text("coord_callout_label_value_2_03:", failed, CATALOGUE)) uc1601(failed, 1);
      return 0;
    }
    if (!picked_add(pp, p, object)) {
      uc1601("无法分配点内存, 可能是内存不够的原因.", 1);
      return 0;
    }
  }
}

/* The view's box on the drawing: its left and right x. */
static int view_columns(tag_t view, double *x_left, double *x_right) {
  double min[3], max[3], a[2], b[2];
  if (!MY_view_visible_objects_box(view, min, max)) return 0;
  if (UF_CALL(UF_VIEW_map_model_to_drawing(view, min, a)) != 0 ||
      UF_CALL(UF_VIEW_map_model_to_drawing(view, max, b)) != 0)
    return 0;
  *x_left = a[0] < b[0] ? a[0] : b[0];
  *x_right = a[0] < b[0] ? b[0] : a[0];
  return 1;
}

/* The labels just placed go through the sheet's layout pass, one by one:
   a label on a text, a line or a view's contents moves along its leader
   to the nearest free place. A host failure there is said. */
static void lay_out_labels(const tag_t *labels, int count) {
  tag_t drawing = NULL_TAG;
  if (count == 0 || UF_CALL(UF_DRAW_ask_current_drawing(&drawing)) != 0 || drawing == NULL_TAG) return;
  sheet_board board;
  if (sheet_board_read(drawing, &board))
    for (int i = 0; i < count; ++i) sheet_place_annotation(&board, drawing, labels[i]);
  if (board.failed) uc1601("标注排版没有完成: 有的坐标标注可能仍在图线或其它文字上, 请检查图纸!", 1);
}

static void place_column_labels(tag_t wcs, tag_t view, const picked_points *pp, label_slot *slots, const int *order,
                                double x_left, double x_right) {
  label_prefs kept, working;
  if (!ask_prefs(&kept)) return;
  working = kept;
  working.mpr[UF_DRF_MPR_ARROW_LENGTH] = s_state.arrow_size;
  working.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = s_state.char_size;
  working.mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT] = 0.6;
  working.mpr[UF_DRF_MPR_GENERAL_TEXT_LINE_SPACING] = 0.65;
  working.mpi[UF_DRF_MPI_APPENDED_TEXT] = 1;
  working.mpi[UF_DRF_MPI_DIM_TEXT_ORIENTATION] = 3;
  working.mpi[UF_DRF_MPI_SECOND_ARROW] = s_state.arrow_filled ? 1 : 0;
  std::vector<tag_t> placed;
  for (int k = 0; k < pp->count; ++k) {
    const label_slot *s = &slots[order[k]];
    int i = s->index;
    double q[3];
    if (!label_coordinates(wcs, pp->at[i], q)) continue;
    char lines[3][COORD_LABEL_LINE_BUFSIZE];
    int count = coord_label_lines(q, s_state.show, s_state.one_per_line, lines);
    if (count == 0) continue;
    working.mpi[UF_DRF_MPI_LABEL_LEADER_SIDE] = s->right ? 1 : 2;
    working.mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = s->right ? 1 : 3;
    double origin[3] = {s->right ? x_right + s_state.column_gap : x_left - s_state.column_gap, s->label_y, 0.0};
    UF_DRF_object_t object;
    UF_DRF_init_object_structure(&object);
    double leader[3] = {s->x, s->y, 0.0};
    int attach = UF_DRF_leader_attach_screen;
    if (s_state.make_points && pp->objects[i] != NULL_TAG) {
      object.object_tag = pp->objects[i];
      object.object_view_tag = view;
      memcpy(leader, pp->at[i], sizeof leader);
      attach = UF_DRF_leader_attach_object;
    }
    tag_t label = create_label(&kept, &working, lines, count, origin, attach, &object, leader);
    if (label != NULL_TAG) placed.push_back(label);
  }
  lay_out_labels(placed.data(), static_cast<int>(placed.size()));
}

static void place_drawing_coord_labels(void) {
  char before[FRAME_TEXT_BUFSIZE], after[FRAME_TEXT_BUFSIZE], view_prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("coord_callout_label_value_2_01:", before, CATALOGUE) ||
      !read_lang_text("coord_callout_label_value_2_02:", after, CATALOGUE) ||
      !read_lang_text("coord_callout_label_value_2_04:", view_prompt, CATALOGUE))
    return;
  tag_t wcs = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0) return;
  int state = UF_DRAW_MODEL_DISPLAY;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  int on_drawing = state == UF_DRAW_DRAWING_DISPLAY;
  /* the points are picked on the model */
  if (on_drawing) UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
  tag_t abs_csys = absolute_csys();
  picked_points pp = {NULL, NULL, 0, 0};
  int ok = pick_label_points(&pp, before, after);
  if (on_drawing) UF_CALL(UF_DRAW_set_display_state(UF_DRAW_DRAWING_DISPLAY));
  tag_t view = NULL_TAG;
  double x_left = 0, x_right = 0;
  ok = ok && pp.count > 0 && select_member_view(&view, view_prompt) && view_columns(view, &x_left, &x_right);
  label_slot *slots = ok ? (label_slot *)calloc((size_t)pp.count, sizeof *slots) : NULL;
  int *order = ok ? (int *)calloc((size_t)pp.count, sizeof *order) : NULL;
  if (ok && (slots == NULL || order == NULL)) {
    uc1601("无法分配点内存, 可能是内存不够的原因.", 1);
    ok = 0;
  }
  for (int i = 0; ok && i < pp.count; ++i) {
    double d[2] = {0.0, 0.0};
    if (UF_CALL(UF_VIEW_map_model_to_drawing(view, pp.at[i], d)) != 0) ok = 0;
    double q[3];
    char lines[3][COORD_LABEL_LINE_BUFSIZE];
    int count = label_coordinates(wcs, pp.at[i], q) ? coord_label_lines(q, s_state.show, s_state.one_per_line, lines) : 0;
    label_slot slot = {d[0], d[1], count, i, 0, d[1]};
    slots[i] = slot;
  }
  if (ok) {
    stack_label_columns(slots, pp.count, x_left, x_right, 1.65 * s_state.char_size, order);
    place_column_labels(wcs, view, &pp, slots, order, x_left, x_right);
  }
  free(slots);
  free(order);
  free(pp.at);
  free(pp.objects);
  if (abs_csys != NULL_TAG) UF_CALL(UF_OBJ_delete_object(abs_csys));
}

static void run_coord_labels(void) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  if (s_state.drawing) place_drawing_coord_labels();
  else place_model_coord_labels();
}

/* ---- dialog steps ---- */

static void set_sensitivities(int dialog_id) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, COORD_CALLOUT_LABEL_REAL_5,
                       MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, COORD_CALLOUT_LABEL_RADIO_2) != 0);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, COORD_CALLOUT_LABEL_TOGGLE_11,
                       MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, COORD_CALLOUT_LABEL_TOGGLE_12));
}

static void label_defaults(MY_dialog *) {
  for (int i = 1; i < FIELD_COUNT; ++i) {
    char *field = (char *)&s_state + kFields[i].offset;
    if (kFields[i].kind == MY_FIELD_REAL) *(double *)field = kFields[i].fallback;
    else *(int *)field = (int)kFields[i].fallback;
  }
  snprintf(s_state.font_name, sizeof s_state.font_name, "%s", DEFAULT_FONT);
}

static int open_label_dialog(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  coord_label_run *run = (coord_label_run *)dialog->user;
  set_sensitivities(dialog_id);
  font_menu_free(&run->fonts);
  set_font_option_menu(UF_CALL_SOURCE, dialog_id, COORD_CALLOUT_LABEL_OPTION_4, s_state.font_name, &run->fonts);
  UF_CALL(UF_UI_set_prompt(BANNER));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Apply closes the dialog: the labels are placed, then it opens again. */
static int apply_label_dialog(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  coord_label_run *run = (coord_label_run *)dialog->user;
  int position = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, COORD_CALLOUT_LABEL_OPTION_4);
  const font_menu_entry *entry = font_menu_at(&run->fonts, position);
  if (entry != NULL) set_drf_text_font(entry->position, entry->font);
  run->applied = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

/* The chosen font's text is what the record keeps. */
static int close_label_dialog(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  coord_label_run *run = (coord_label_run *)dialog->user;
  if (s_record.filled) {
    const font_menu_entry *entry =
        font_menu_at(&run->fonts, MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, COORD_CALLOUT_LABEL_OPTION_4));
    if (entry != NULL) snprintf(s_state.font_name, sizeof s_state.font_name, "%s", entry->text);
  }
  font_menu_free(&run->fonts);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int switch_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  set_sensitivities(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {COORD_CALLOUT_LABEL_RADIO_2, UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {COORD_CALLOUT_LABEL_TOGGLE_12, UF_STYLER_VALUE_CHANGED_CB, switch_changed},
};

static void run_coord_callout_label(void) {
  if (!restrict_nx_versio()) return;
  coord_label_run run;
  memset(&run, 0, sizeof run);
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, COORD_CALLOUT_LABEL_DIALOG, &s_record, STATE_FILE, "wirte file err!");
  dialog.defaults = label_defaults;
  dialog.open = open_label_dialog;
  dialog.apply = apply_label_dialog;
  dialog.close = close_label_dialog;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.user = &run;
  for (;;) {
    run.applied = 0;
    int code = MY_dialog_run(&dialog);
    if (code != 0) {
      show_fail_status(code);
      break;
    }
    if (!run.applied) break;
    if (s_state.set_defaults) set_default_drf_preferences();
    run_coord_labels();
  }
  font_menu_free(&run.fonts);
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
  run_coord_callout_label();
  show_fail_status(UF_terminate());
}
