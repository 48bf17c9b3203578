/* rod_plinth_setup: a round base (plinth) on a cylindrical electrode. The
   user picks the face on which the base is to sit; the command measures the
   circle of that face and proposes a cylinder that continues it, with a live
   preview in its dialog. OK keeps the cylinder as the electrode base: named,
   coloured, marked (CYLINDERELEC_ELEC_BASE, the base bottom and EDM faces),
   optionally united with the electrode, filed in its layer categories and on
   its layer; then the spark-gap dialog and the top engraving may follow.
   Back and Cancel undo everything the command made.
   It runs on the shared base module (elecbase): the extrusion add-on, the
   unions, the undercut check, the layer and colour options and the name
   rules are the module's; the cylinder, its sizing and its record are this
   file's.
   Entries: ufusr; ufusr______ (top engraving of picked electrodes);
   ufusr_ask_unload (unload at once).
   Reads and writes: lang\sinker_plinth_setup.txt, config.def,
   temp\rod_plinth_setup.dat (232 bytes), temp\spark_gap_count_editor.dat. */
#define UF_CALL_SOURCE "rod_plinth_setup"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "call_report.h"
#include "elec_base_module.h"
#include "elec_name_rules.h"
#include "engrave_module.h"
#include "kx_win.h"
#include "my_func.h"
#include "plinth_arith.h"
#include "rod_plinth_setup_dlg_items.h"
#include "spark_gap_module.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define ROD_ITEM(id) ROD_PLINTH_SETUP_##id
#define ROD_STATE_FILE "D:\\kx_conf\\temp\\rod_plinth_setup.dat"
#define ROD_NAME_FIELD 52
#define ROD_STATE_SIZE 232
/* Circle centres of one face agree within this, per coordinate. */
#define ROD_CENTRE_TOL 0.005
/* Bodies tested against the base in its interference check. */
#define ROD_MAX_CHECKED 200

/* The 232-byte record of temp\rod_plinth_setup.dat, laid out as its file. */
typedef struct rod_base_state {
  double base_height;            /* REAL_5 */
  double grid_margin;            /* REAL_37 */
  double dk_face_tol;            /* REAL_41 */
  double diameter_addition;      /* REAL_31 */
  double min_diameter;           /* REAL_32 */
  double extrude_dist;           /* REAL_14 */
  int unite_mode;                /* RADIO_11 */
  int create_dj_line;            /* TOGGLE_18 */
  int dj_line_color;             /* CTOL_30 */
  int translucent_face;          /* TOGGLE_12 */
  int diameter_category;         /* TOGGLE_13 */
  int name_category;             /* TOGGLE_14 */
  int run_spark_gap;             /* TOGGLE_19 */
  int base_translucency;         /* SCALE_INT_13 */
  int round_to_grid;             /* TOGGLE_36 */
  char elec_name[ROD_NAME_FIELD];/* STR_0 */
  int work_layer;                /* the work layer at the last OK */
  int keep_name_on_same_layer;   /* TOGGLE_56 */
  int dk_face_warning;           /* TOGGLE_40 */
  int reserved_148;              /* written as 0 */
  int elec_top_kz;               /* TOGGLE_43 */
  int require_base_color;        /* TOGGLE_44 */
  int base_color;                /* CTOL_40 */
  int base_with_face_shading;    /* TOGGLE_53 */
  int top_kz_disp_dlg;           /* TOGGLE_47 */
  int check_elec_name;           /* TOGGLE_50 */
  int set_next_layer_work_layer; /* TOGGLE_52 */
  int auto_merge_only_sel_face_solid; /* TOGGLE_51 */
  int use_elec_save_layer;       /* TOGGLE_17 */
  int elec_save_layer;           /* INT_18 */
  int elec_save_layer_auto_add_1;/* TOGGLE_20 */
  int elec_save_layer_off;       /* TOGGLE_21 */
  int require_edm_face_color;    /* TOGGLE_46 */
  int edm_face_color;            /* CTOL_44 */
  int elec_mr_interference;      /* TOGGLE_66 */
  int base_mr_interference;      /* TOGGLE_48 */
  int add_extrude;               /* TOGGLE_16 */
  int set_list_cam_template;     /* TOGGLE_22 */
  int list_cam_template_item;    /* OPTION_21 */
  int reserved_228;              /* written as 0 */
} rod_base_state;

static_assert(offsetof(rod_base_state, unite_mode) == 48, "rod record layout");
static_assert(offsetof(rod_base_state, elec_name) == 84, "rod record layout");
static_assert(offsetof(rod_base_state, work_layer) == 136, "rod record layout");
static_assert(offsetof(rod_base_state, elec_top_kz) == 152, "rod record layout");
static_assert(offsetof(rod_base_state, list_cam_template_item) == 224, "rod record layout");
static_assert(sizeof(rod_base_state) == ROD_STATE_SIZE, "rod record size");

#define R ROD_ITEM
#define S rod_base_state
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kRodFields[] = {
    MY_REAL_FIELD(R(REAL_5), S, base_height, 0.0, 1000.0, 6.0, 0),
    MY_REAL_FIELD(R(REAL_37), S, grid_margin, 0.0, 1000.0, 1.0, 0),
    MY_REAL_FIELD(R(REAL_41), S, dk_face_tol, 0.0, 90.0, 0.01, 0),
    MY_REAL_FIELD(R(REAL_31), S, diameter_addition, -1000.0, 1000.0, 1.0, 0),
    MY_REAL_FIELD(R(REAL_32), S, min_diameter, 0.0, 1000.0, 12.0, 0),
    MY_REAL_FIELD(R(REAL_14), S, extrude_dist, -1000.0, 1000.0, 2.0, 0),
    MY_INT_FIELD(R(RADIO_11), S, unite_mode, 0, 2, 2, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_18), S, create_dj_line, 1, 0),
    MY_INT_FIELD(R(CTOL_30), S, dj_line_color, 1, 216, 212, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_12), S, translucent_face, 1, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_13), S, diameter_category, 1, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_14), S, name_category, 1, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_19), S, run_spark_gap, 1, 0),
    MY_INT_FIELD(R(SCALE_INT_13), S, base_translucency, 0, 100, 0, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_36), S, round_to_grid, 0, 0),
    MY_TEXT_FIELD(R(STR_0), S, elec_name, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(NULL, S, work_layer, 0, 256, 0, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_56), S, keep_name_on_same_layer, 0, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_40), S, dk_face_warning, 1, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_43), S, elec_top_kz, 0, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_44), S, require_base_color, 1, 0),
    MY_INT_FIELD(R(CTOL_40), S, base_color, 1, 216, 78, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_53), S, base_with_face_shading, 0, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_47), S, top_kz_disp_dlg, 1, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_50), S, check_elec_name, 1, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_52), S, set_next_layer_work_layer, 0, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_51), S, auto_merge_only_sel_face_solid, 1, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_17), S, use_elec_save_layer, 0, 0),
    MY_INT_FIELD(R(INT_18), S, elec_save_layer, -100000, 100000, 1, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_20), S, elec_save_layer_auto_add_1, 1, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_21), S, elec_save_layer_off, 0, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_46), S, require_edm_face_color, 0, 0),
    MY_INT_FIELD(R(CTOL_44), S, edm_face_color, 1, 216, 134, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_66), S, elec_mr_interference, 0, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_48), S, base_mr_interference, 1, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_16), S, add_extrude, 0, 0),
    MY_TOGGLE_FIELD(R(TOGGLE_22), S, set_list_cam_template, 0, 0),
    MY_INT_FIELD(R(OPTION_21), S, list_cam_template_item, 0, 199, 0, MY_FIELD_SET_BY_COMMAND),
};
#undef R
#undef S

/* One run of the command: the shared module's record first, so that the
   module's steps take the dialog's user data as theirs. */
typedef struct rod_command {
  elec_base_module base;
  double centre[3];              /* of the picked face's circle */
  double measured_diameter;
  rod_base_state state;
  MY_dlg_record record;
  char shown_name[ROD_NAME_FIELD];
  double built_diameter;         /* of the base OK built */
  int failures_at_open;          /* reported host failures when the dialog opened */
} rod_command;

static rod_command *rod_of(MY_dialog *dialog) { return (rod_command *)dialog->user; }

static const char *const kOkKeys[6] = {"ok_cb_01:", "ok_cb_02:", "ok_cb_03:", "ok_cb_04:", "ok_cb_05:", "ok_cb_06:"};
static char s_ok_texts[6][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_ok_block = {WF_BASE_CATALOGUE, kOkKeys, 6, s_ok_texts, 0};
static const char *const kBuildKeys[1] = {"create_bas_01:"};
static char s_build_texts[1][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_build_block = {WF_BASE_CATALOGUE, kBuildKeys, 1, s_build_texts, 0};

static void rod_after_extrusions(int dialog_id, MY_dialog *dialog);

/* The spark-gap dialog of the round base: the axis faces picked in it are
   recorded and marked only when OK or Apply writes the electrode's data. */
static const spark_edition kRodSparkEdition = {"空的", 0, 0, 1};

/* The base module as this command runs it: its own state file, the margin
   read afresh, no side engraving, its spark-gap dialog, and its own labels
   and preview after the extrusions. */
static const elec_base_params kRodBase = {ROD_STATE_FILE, 1, 0, &kRodSparkEdition, rod_after_extrusions,
                                           0, NULL, NULL, 0, NULL};

/* ---- the circle and the direction of the picked face ---- */

/* Centre and largest diameter of the circular edges of the face's outer
   loops; 0 without one, or after the message when centres disagree. */
static int ask_face_circle(tag_t face, double centre[3], double *diameter) {
  uf_loop_p_t loops = NULL;
  if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) return 0;
  int count = 0, have = 0, agree = 1;
  *diameter = 0;
  UF_CALL(UF_MODL_ask_loop_list_count(loops, &count));
  for (int i = 0; i < count && agree; ++i) {
    int type = 0;
    uf_list_p_t edges = NULL;
    if (UF_CALL(UF_MODL_ask_loop_list_item(loops, i, &type, &edges)) != 0 || type != UF_MODL_LOOP_PERIPHERAL) continue;
    int edge_count = 0;
    UF_CALL(UF_MODL_ask_list_count(edges, &edge_count));
    for (int k = 0; k < edge_count && agree; ++k) {
      tag_t edge = NULL_TAG;
      UF_CALL(UF_MODL_ask_list_item(edges, k, &edge));
      UF_CURVE_arc_t arc;
      int edge_type = 0;
      if (UF_CALL(UF_MODL_ask_edge_type(edge, &edge_type)) != 0 || edge_type != UF_MODL_CIRCULAR_EDGE) continue;
      if (UF_CALL(UF_CURVE_ask_arc_data(edge, &arc)) != 0) continue;
      double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, c[3];
      if (arc.matrix_tag != NULL_TAG && UF_CALL(UF_CSYS_ask_matrix_values(arc.matrix_tag, matrix)) != 0) continue;
      for (int a = 0; a < 3; ++a)
        c[a] = arc.arc_center[0] * matrix[a] + arc.arc_center[1] * matrix[3 + a] + arc.arc_center[2] * matrix[6 + a];
      if (!have) {
        memcpy(centre, c, sizeof c);
        have = 1;
      } else {
        for (int a = 0; a < 3; ++a)
          if (c[a] < centre[a] - ROD_CENTRE_TOL || c[a] > centre[a] + ROD_CENTRE_TOL) agree = 0;
      }
      if (2 * arc.radius > *diameter) *diameter = 2 * arc.radius;
    }
  }
  UF_MODL_delete_loop_list(&loops);
  if (!agree) {
    uc1601("所选的面的边有多个圆，但圆中心不一致, 请注意!", 1);
    return 0;
  }
  return have && *diameter != 0;
}

/* ---- the dialog's values ---- */

static double ask_real(int d, const char *item) { return MY_dlg_ask_real(UF_CALL_SOURCE, d, item); }
static int ask_int(int d, const char *item) { return MY_dlg_ask_int(UF_CALL_SOURCE, d, item); }

/* The proposed diameter from the measured one, the current addition and the
   grid; the grid rule is the same for the constructor and the callbacks.
   0 after the quotient's message (the value below 5). */
static int proposed_diameter(const rod_command *c, double addition, int use_grid, double rim, double *diameter) {
  int ok = rod_base_diameter(c->measured_diameter, addition, use_grid, rim, diameter);
  if (!ok) uc1601("ori_number < dou_number, err!", 1);
  return ok;
}

/* REAL_0..REAL_2 from the circle centre (or the extrusions' top), the axial
   coordinate on a whole millimetre toward the electrode, with their labels. */
static void update_rod_origin(rod_command *c, int d) {
  elec_base_module *m = &c->base;
  double centre[3];
  memcpy(centre, c->centre, sizeof centre);
  if (m->extrude_top_count > 0) {
    double diameter = 0;
    if (!ask_face_circle(m->extrude_top_face[0], centre, &diameter)) {
      double min[3], max[3];
      if (MY_face_list_box(m->extrude_top_face, m->extrude_top_count, min, max))
        for (int a = 0; a < 3; ++a) centre[a] = (min[a] + max[a]) / 2;
    }
  }
  int first = 0, second = 0, axis = 2;
  base_axes(m->box.direction, &first, &second, &axis);
  double origin[3];
  memcpy(origin, centre, sizeof origin);
  origin[axis] = m->box.direction > 0 ? round_level_down(centre[axis]) : round_level_up(centre[axis]);
  static const char *const items[3] = {ROD_ITEM(REAL_0), ROD_ITEM(REAL_1), ROD_ITEM(REAL_2)};
  static const char *const formats[3] = {"%s x  ( %s )", "%s y  ( %s )", "%s z  ( %s )"};
  for (int a = 0; a < 3; ++a) {
    char number[64], label[FRAME_TEXT_BUFSIZE + 64];
    format_real_3dp(centre[a], number, sizeof number);
    snprintf(label, sizeof label, formats[a], base_dialog_text(1), number);
    MY_dlg_set_label(UF_CALL_SOURCE, d, items[a], label);
    MY_dlg_set_real(UF_CALL_SOURCE, d, items[a], origin[a]);
  }
}

/* ---- the build ---- */

static void set_thin_line(tag_t line, int colour) {
  UF_CALL(UF_OBJ_set_color(line, colour));
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(line, &props)) == 0 && props.line_width != UF_OBJ_WIDTH_THIN)
    UF_CALL(UF_OBJ_set_line_width(line, UF_OBJ_WIDTH_THIN));
}

static void colour_faces(tag_t body, int colour) {
  uf_list_p_t faces = NULL;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    UF_CALL(UF_OBJ_set_color(face, colour));
  }
  UF_MODL_delete_list(&faces);
}

/* The first planar face of the feature whose middle normal is the axis
   within 0.01 per coordinate gets translucency 100; 0 when there is none. */
static int make_outer_end_translucent(tag_t feature, const double axis[3]) {
  uf_list_p_t faces = NULL;
  int count = 0, done = 0;
  if (UF_CALL(UF_MODL_ask_feat_faces(feature, &faces)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count && !done; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    double point[3], normal[3];
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0 || type != UF_MODL_PLANAR_FACE) continue;
    if (!MY_ask_face_mid_point_normal(face, point, normal)) continue;
    int same = 1;
    for (int a = 0; a < 3; ++a)
      if (normal[a] < axis[a] - 0.01 || normal[a] > axis[a] + 0.01) same = 0;
    if (same) {
      UF_CALL(UF_OBJ_set_translucency(face, 100));
      done = 1;
    }
  }
  UF_MODL_delete_list(&faces);
  return done;
}

/* The shown solids that interfere with the base, the electrode's own bodies
   aside, are highlighted and counted in a box, then unhighlighted. */
static void report_base_interference(const rod_command *c, tag_t base) {
  const elec_base_module *m = &c->base;
  tag_t own[ROD_MAX_CHECKED];
  int own_count = 0;
  tag_t body = NULL_TAG;
  if (UF_MODL_ask_face_body(m->static_sel_face_p[0], &body) == 0) own[own_count++] = body;
  for (int i = 0; i < m->extrude_top_count && own_count < ROD_MAX_CHECKED; ++i)
    if (UF_MODL_ask_face_body(m->extrude_top_face[i], &body) == 0) own[own_count++] = body;
  tag_t *shown = NULL;
  int shown_count = 0;
  if (!MY_select_screen_view_soli(&shown, &shown_count)) return;
  tag_t found[ROD_MAX_CHECKED];
  int found_count = 0;
  for (int i = 0; i < shown_count && found_count < ROD_MAX_CHECKED; ++i) {
    if (shown[i] == base) continue;
    int mine = 0;
    for (int k = 0; k < own_count; ++k) mine |= own[k] == shown[i];
    if (mine || count_body_interference(base, shown[i])) continue;
    UF_CALL(UF_DISP_set_highlight(shown[i], 1));
    found[found_count++] = shown[i];
  }
  if (shown != NULL) UF_free(shown);
  if (found_count == 0) return;
  char message[128];
  snprintf(message, sizeof message, "高亮显示的实体(%d个)与基准台有干涉!", found_count);
  uc1601(message, 1);
  for (int i = 0; i < found_count; ++i) UF_CALL(UF_DISP_set_highlight(found[i], 0));
}

/* Replaces the preview base and line by a cylinder at the origin with the
   dialog's options. 1 with the base in the module record; 0 when it could
   not be built. */
static int create_rod_base(rod_command *c, int d, const double origin[3], double diameter_entered, double height) {
  elec_base_module *m = &c->base;
  double diameter = diameter_entered;
  double smallest = ask_real(d, ROD_ITEM(REAL_32));
  if (smallest > diameter) diameter = smallest;
  int colour_on = ask_int(d, ROD_ITEM(TOGGLE_44)), colour = ask_int(d, ROD_ITEM(CTOL_40));
  int per_face = ask_int(d, ROD_ITEM(TOGGLE_53)), edm_on = ask_int(d, ROD_ITEM(TOGGLE_46));
  int edm_colour = ask_int(d, ROD_ITEM(CTOL_44)), check = ask_int(d, ROD_ITEM(TOGGLE_48));
  int line_on = ask_int(d, ROD_ITEM(TOGGLE_18)), line_colour = ask_int(d, ROD_ITEM(CTOL_30));
  if (m->run.base_tag != NULL_TAG) UF_OBJ_delete_object(m->run.base_tag);
  if (m->run.line_tag != NULL_TAG) UF_OBJ_delete_object(m->run.line_tag);
  m->run.base_tag = m->run.line_tag = NULL_TAG;
  if (!MY_lang_block_read(&s_build_block)) return 0;
  double axis[3];
  if (!base_direction_vector(m->box.direction, axis)) return 0;
  char height_text[64], diameter_text[64];
  snprintf(height_text, sizeof height_text, "%f", height);
  snprintf(diameter_text, sizeof diameter_text, "%f", diameter);
  double where[3] = {origin[0], origin[1], origin[2]};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  UF_UNDO_mark_id_t before_cylinder = 0;
  if (!MY_set_take_back_mark(UF_UNDO_invisible, NULL, &before_cylinder)) return 0;
  if (UF_CALL(UF_MODL_create_cyl1(UF_NULLSIGN, where, height_text, diameter_text, axis, &feature)) != 0) return 0;
  if (UF_CALL(UF_MODL_ask_feat_body(feature, &body)) != 0 || body == NULL_TAG) {
    /* A cylinder whose body cannot be found would stay in the part beside
       the base, never deleted with the preview: it is taken back. */
    UF_CALL(UF_UNDO_undo_to_mark(before_cylinder, NULL));
    return 0;
  }
  m->run.base_tag = body;
  c->built_diameter = diameter;
  if (m->run.base_translucency > 0) UF_CALL(UF_OBJ_set_translucency(body, m->run.base_translucency));
  if (line_on) {
    int first = 0, second = 0, along = 2;
    base_axes(m->box.direction, &first, &second, &along);
    UF_CURVE_line_t coords;
    memcpy(coords.start_point, origin, sizeof coords.start_point);
    memcpy(coords.end_point, origin, sizeof coords.end_point);
    coords.start_point[first] -= diameter / 2;
    coords.start_point[second] -= diameter / 2;
    coords.end_point[first] += diameter / 2;
    coords.end_point[second] += diameter / 2;
    if (UF_CALL(UF_CURVE_create_line(&coords, &m->run.line_tag)) == 0) set_thin_line(m->run.line_tag, line_colour);
  }
  if (m->run.translucent_face && !make_outer_end_translucent(feature, axis)) uc1601(s_build_texts[0], 1);
  if (colour_on) {
    if (per_face) colour_faces(body, colour);
    else UF_CALL(UF_OBJ_set_color(body, colour));
  }
  tag_t edm_face = NULL_TAG;
  if (edm_on && find_block_face_facing_dir(body, axis, &edm_face) && edm_face != NULL_TAG)
    UF_CALL(UF_OBJ_set_color(edm_face, edm_colour));
  /* A base whose markers could not be written (reported) is no round base
     the sheets and programmes can find: the build fails. */
  if (!mark_base_faces(m->box.direction, body)) return base_markers_refused();
  if (check) report_base_interference(c, body);
  return set_obj_string_att(body, "CYLINDERELEC_ELEC_BASE", "1") || base_markers_refused();
}

/* ---- callbacks ---- */

static void origin_from_dialog(int d, double origin[3]) {
  origin[0] = ask_real(d, ROD_ITEM(REAL_0));
  origin[1] = ask_real(d, ROD_ITEM(REAL_1));
  origin[2] = ask_real(d, ROD_ITEM(REAL_2));
}

static void rod_preview(rod_command *c, int d) {
  double diameter = ask_real(d, ROD_ITEM(REAL_3)), height = ask_real(d, ROD_ITEM(REAL_5));
  if (diameter <= 0) {
    uc1601("“直径”必须是一个大于 0 的数,输入错误! ", 1);
    return;
  }
  if (height <= 0) {
    uc1601(base_dialog_text(7), 1);
    return;
  }
  c->base.run.base_height = height;
  c->base.run.translucent_face = ask_int(d, ROD_ITEM(TOGGLE_12));
  c->base.run.base_translucency = ask_int(d, ROD_ITEM(SCALE_INT_13));
  double origin[3];
  origin_from_dialog(d, origin);
  if (create_rod_base(c, d, origin, diameter, height)) create_append_offse(&c->base);
}

static int update_base_preview_cb(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  rod_preview(rod_of(dialog), d);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int height_label_then_preview(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  rod_command *c = rod_of(dialog);
  update_base_height_label(&c->base, d);
  rod_preview(c, d);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void rod_after_extrusions(int d, MY_dialog *dialog) {
  rod_command *c = rod_of(dialog);
  update_rod_origin(c, d);
  rod_preview(c, d);
}

/* TOGGLE_36, REAL_31, REAL_37: the diameter from the rule, then the preview. */
static int on_diameter_rule_change(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  rod_command *c = rod_of(dialog);
  int use_grid = ask_int(d, ROD_ITEM(TOGGLE_36));
  double addition = ask_real(d, ROD_ITEM(REAL_31)), rim = ask_real(d, ROD_ITEM(REAL_37));
  c->base.side_allowance = addition;
  MY_dlg_set_sensitive(UF_CALL_SOURCE, d, ROD_ITEM(REAL_37), use_grid);
  double diameter = 0;
  if (proposed_diameter(c, addition, use_grid, rim, &diameter)) {
    MY_dlg_set_real(UF_CALL_SOURCE, d, ROD_ITEM(REAL_3), diameter);
    rod_preview(c, d);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_line_toggle(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, d, ROD_ITEM(CTOL_30), ask_int(d, ROD_ITEM(TOGGLE_18)));
  rod_preview(rod_of(dialog), d);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Defaults of a missing or short record; 0 when config.def has no side
   margin (the dialog then stays as its file has it). */
static int rod_state_defaults(rod_base_state *s) {
  double height = 6.0, addition = 1.0;
  int colour = 78;
  MY_read_config_value_in("base_default_high_value:", &height, WF_CONFIG_FILE, 0.0, 1000.0, 6.0);
  if (!MY_read_config_value_in("base_x_and_y_wide_offset:", &addition, WF_CONFIG_FILE, -1000.0, 1000.0, 1.0)) return 0;
  if (!MY_read_config_int_in("create_base_color:", &colour, WF_CONFIG_FILE, 1, 216, 78)) colour = 78;
  memset(s, 0, sizeof *s);
  s->base_height = height;
  s->grid_margin = 1.0;
  s->dk_face_tol = 0.01;
  s->diameter_addition = addition;
  s->min_diameter = 12.0;
  s->extrude_dist = 2.0;
  s->unite_mode = 2;
  s->create_dj_line = 1;
  s->dj_line_color = 212;
  s->translucent_face = 1;
  s->diameter_category = 1;
  s->name_category = 1;
  s->run_spark_gap = 1;
  s->dk_face_warning = 1;
  s->require_base_color = 1;
  s->base_color = colour;
  s->top_kz_disp_dlg = 1;
  s->check_elec_name = 1;
  s->auto_merge_only_sel_face_solid = 1;
  s->elec_save_layer = 1;
  s->elec_save_layer_auto_add_1 = 1;
  s->edm_face_color = 134;
  s->base_mr_interference = 1;
  return 1;
}

static void propose_name(rod_command *c, int d) {
  const rod_base_state *s = &c->state;
  c->shown_name[0] = '\0';
  if (s->elec_name[0] != '\0') {
    char proposal[WF_RUN_NAME_BUFSIZE];
    if (!next_elec_name(s->elec_name, proposal, sizeof proposal)) wf_copy_text(proposal, sizeof proposal, s->elec_name);
    int layer = 0;
    UF_CALL(UF_LAYER_ask_work_layer(&layer));
    if (s->keep_name_on_same_layer && layer == s->work_layer) wf_copy_text(c->shown_name, sizeof c->shown_name, s->elec_name);
    else wf_copy_text(c->shown_name, sizeof c->shown_name, proposal);
  }
  MY_dlg_set_text(UF_CALL_SOURCE, d, ROD_ITEM(STR_0), c->shown_name);
}

static int rod_constructor(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  rod_command *c = rod_of(dialog);
  elec_base_module *m = &c->base;
  c->failures_at_open = MY_reported_call_failures();
  MY_dlg_record_forget(&c->record);
  if (!base_dialog_texts_read() ||
      (!MY_dlg_record_read_file(ROD_STATE_FILE, &c->record) && !rod_state_defaults(&c->state))) {
      return UF_UI_CB_CONTINUE_DIALOG;
  }
  const rod_base_state *s = &c->state;
  double diameter = 0;
  if (!proposed_diameter(c, s->diameter_addition, s->round_to_grid, s->grid_margin, &diameter)) {
      return UF_UI_CB_CONTINUE_DIALOG;
  }
  m->side_allowance = s->diameter_addition;
  m->run.translucent_face = s->translucent_face;
  m->run.base_translucency = s->base_translucency;
  m->run.auto_merge_only_sel_face_solid = s->auto_merge_only_sel_face_solid;
  m->state.list_cam_template_item = s->list_cam_template_item;
  m->state.auto_merge_only_sel_face_solid = s->auto_merge_only_sel_face_solid;
  MY_dlg_record_to_dialog(d, &c->record);
  propose_name(c, d);
  char number[64], label[128];
  format_real_3dp(c->measured_diameter, number, sizeof number);
  snprintf(label, sizeof label, "直径    ( %s )", number);
  MY_dlg_set_label(UF_CALL_SOURCE, d, ROD_ITEM(REAL_3), label);
  MY_dlg_set_real(UF_CALL_SOURCE, d, ROD_ITEM(REAL_3), diameter);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, d, ROD_ITEM(CTOL_30), s->create_dj_line);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, d, ROD_ITEM(REAL_37), s->round_to_grid);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, d, ROD_ITEM(REAL_14), s->add_extrude);
  if (s->set_list_cam_template) fill_cam_template_option_menu(m, d, s->list_cam_template_item);
  update_rod_origin(c, d);
  if (s->dk_face_warning) check_dk_fac(m, s->dk_face_tol, 0);
  UF_UI_set_prompt("设置圆形基准台的直径, 位置和选项, 按确定建立基准台");
  on_top_kz_toggle(d, dialog, cb);
  on_elec_save_layer_toggle(d, dialog, cb);
  on_base_colour_toggle(d, dialog, cb);
  on_edm_face_colour_toggle(d, dialog, cb);
  update_base_height_label(m, d);
  if (s->add_extrude) on_add_extrude_toggle(d, dialog, cb);
  else rod_preview(c, d);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int refuse(const char *text) {
  uc1601(text, 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int close_without_ok(void) { return UF_UI_CB_EXIT_DIALOG; }

/* Categories of the layer by the diameter the base was built with and the
   name. */
static void file_rod_categories(const rod_command *c, const char *name) {
  const rod_base_state *s = &c->state;
  int layer = 0;
  if (s->use_elec_save_layer && s->elec_save_layer >= 1 && s->elec_save_layer <= 255) layer = s->elec_save_layer;
  else UF_CALL(UF_LAYER_ask_work_layer(&layer));
  char category[WF_RUN_NAME_BUFSIZE + 80];
  if (!rod_category_name(c->built_diameter, s->diameter_category, s->name_category, name, category, sizeof category))
    return;
  add_layer_to_category(category, layer);
}

static int rod_ok(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  rod_command *c = rod_of(dialog);
  elec_base_module *m = &c->base;
  rod_base_state *s = &c->state;
  if (!MY_dlg_record_from_dialog(d, &c->record) || !MY_lang_block_read(&s_ok_block)) return close_without_ok();
  char name[WF_RUN_NAME_BUFSIZE];
  MY_dlg_ask_text(UF_CALL_SOURCE, d, ROD_ITEM(STR_0), name, sizeof name);
  if (strlen(name) >= sizeof s->elec_name) {
    char message[FRAME_TEXT_BUFSIZE + 16];
    snprintf(message, sizeof message, "%s %d", s_ok_texts[5], (int)sizeof s->elec_name - 1);
    return refuse(message);
  }
  wf_copy_text(s->elec_name, sizeof s->elec_name, name);
  wf_copy_text(m->run.elec_name, sizeof m->run.elec_name, name);
  UF_CALL(UF_LAYER_ask_work_layer(&s->work_layer));
  if (name[0] != '\0') {
    int rule = check_elec_name(name, s->check_elec_name);
    if (rule == NAME_NO_TRAILING_DIGIT) return refuse(base_dialog_text(3));
    if (rule == NAME_HAS_SPACE) return refuse(base_dialog_text(12));
    if (rule == NAME_BAD_CHARACTER) return refuse(s_ok_texts[0]);
    int accepted = same_name_bodies_accepted(name);
    if (accepted < 0) return close_without_ok();
    if (accepted == 0) {
          return UF_UI_CB_CONTINUE_DIALOG;
    }
  }
  double diameter = ask_real(d, ROD_ITEM(REAL_3)), height = ask_real(d, ROD_ITEM(REAL_5));
  if (diameter <= 0) return refuse(base_dialog_text(5));
  if (height <= 0) return refuse(base_dialog_text(7));
  if (s->use_elec_save_layer && (s->elec_save_layer < 1 || s->elec_save_layer > 255)) return refuse(s_ok_texts[4]);
  m->run.base_height = height;
  m->run.translucent_face = s->translucent_face;
  m->run.base_translucency = s->base_translucency;
  m->run.unite_mode = s->unite_mode;
  m->run.auto_merge_only_sel_face_solid = s->auto_merge_only_sel_face_solid;
  m->state.auto_merge_only_sel_face_solid = s->auto_merge_only_sel_face_solid;
  if (s->dk_face_warning && !check_dk_fac(m, s->dk_face_tol, 1)) {
      return UF_UI_CB_CONTINUE_DIALOG;
  }
  double origin[3];
  origin_from_dialog(d, origin);
  if (!create_rod_base(c, d, origin, diameter, height)) return close_without_ok();
  create_append_offse(m);
  if (name[0] != '\0') {
    if (strlen(name) <= WF_OBJ_NAME_MAX) {
      UF_CALL(UF_OBJ_set_name(m->run.base_tag, name));
      remove_elec_body_parms(m->run.base_tag, name);
    } else {
      uc1601(s_ok_texts[3], 1);
    }
  }
  file_rod_categories(c, name);
  int option = ask_int(d, ROD_ITEM(OPTION_21));
  if (ask_int(d, ROD_ITEM(TOGGLE_22)) && option > 0) {
    char scheme[FRAME_TEXT_BUFSIZE];
    MY_dlg_entry_text(UF_CALL_SOURCE, d, ROD_ITEM(OPTION_21), option, scheme, sizeof scheme);
    if (!set_obj_string_att(m->run.base_tag, "ELEC_DEFA_LIST_CAM_TEMPLATE", scheme))
      return base_markers_refused(), close_without_ok();
  } else if (!delete_obj_string_att(m->run.base_tag, "ELEC_DEFA_LIST_CAM_TEMPLATE")) {
    return base_markers_refused(), close_without_ok();
  }
  m->run.ok_done = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

static void delete_preview(elec_base_module *m) {
  if (m->run.base_tag != NULL_TAG) UF_OBJ_delete_object(m->run.base_tag);
  if (m->run.line_tag != NULL_TAG) UF_OBJ_delete_object(m->run.line_tag);
  m->run.base_tag = m->run.line_tag = NULL_TAG;
}

static int rod_back(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  delete_preview(&rod_of(dialog)->base);
  return UF_UI_CB_EXIT_DIALOG;
}

static int rod_cancel(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  rod_command *c = rod_of(dialog);
  delete_preview(&c->base);
  MY_dlg_set_text(UF_CALL_SOURCE, d, ROD_ITEM(STR_0), c->shown_name);
  return UF_UI_CB_EXIT_DIALOG;
}

static int rod_destructor(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  rod_command *c = rod_of(dialog);
  rod_base_state *s = &c->state;
  /* Nothing is read or written when the constructor never filled the items,
     nor after a host call failed while the dialog was open (listed): the
     state file keeps what the user last set. */
  if (MY_reported_call_failures() == c->failures_at_open && MY_dlg_record_from_dialog(d, &c->record)) {
    char name[WF_RUN_NAME_BUFSIZE];
    MY_dlg_ask_text(UF_CALL_SOURCE, d, ROD_ITEM(STR_0), name, sizeof name);
    /* A name the record cannot hold whole keeps the remembered one. */
    if (strlen(name) < sizeof s->elec_name) wf_copy_text(s->elec_name, sizeof s->elec_name, name);
    if (s->use_elec_save_layer && s->elec_save_layer_auto_add_1 && c->base.run.ok_done && s->elec_save_layer < 255)
      s->elec_save_layer += 1;
    MY_dlg_record_write_file(ROD_STATE_FILE, &c->record, WF_STATE_WRITE_FAILED);
  }
  MY_dlg_record_forget(&c->record);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kRodItems[] = {
    {ROD_ITEM(ACTION_2), UF_STYLER_ACTIVATE_CB, on_part_name_action},
    {ROD_ITEM(REAL_0), UF_STYLER_ACTIVATE_CB, height_label_then_preview},
    {ROD_ITEM(REAL_1), UF_STYLER_ACTIVATE_CB, height_label_then_preview},
    {ROD_ITEM(REAL_2), UF_STYLER_ACTIVATE_CB, height_label_then_preview},
    {ROD_ITEM(REAL_5), UF_STYLER_ACTIVATE_CB, height_label_then_preview},
    {ROD_ITEM(REAL_3), UF_STYLER_ACTIVATE_CB, update_base_preview_cb},
    {ROD_ITEM(SCALE_INT_13), UF_STYLER_VALUE_CHANGED_CB, update_base_preview_cb},
    {ROD_ITEM(TOGGLE_12), UF_STYLER_VALUE_CHANGED_CB, update_base_preview_cb},
    {ROD_ITEM(ACTION_32), UF_STYLER_ACTIVATE_CB, update_base_preview_cb},
    {ROD_ITEM(ACTION_17), UF_STYLER_ACTIVATE_CB, update_base_preview_cb},
    {ROD_ITEM(TOGGLE_16), UF_STYLER_VALUE_CHANGED_CB, on_add_extrude_toggle},
    {ROD_ITEM(REAL_14), UF_STYLER_ACTIVATE_CB, on_add_extrude_toggle},
    {ROD_ITEM(TOGGLE_17), UF_STYLER_VALUE_CHANGED_CB, on_elec_save_layer_toggle},
    {ROD_ITEM(TOGGLE_18), UF_STYLER_VALUE_CHANGED_CB, on_line_toggle},
    {ROD_ITEM(REAL_31), UF_STYLER_ACTIVATE_CB, on_diameter_rule_change},
    {ROD_ITEM(REAL_37), UF_STYLER_ACTIVATE_CB, on_diameter_rule_change},
    {ROD_ITEM(TOGGLE_36), UF_STYLER_VALUE_CHANGED_CB, on_diameter_rule_change},
    {ROD_ITEM(TOGGLE_44), UF_STYLER_VALUE_CHANGED_CB, on_base_colour_toggle},
    {ROD_ITEM(TOGGLE_46), UF_STYLER_VALUE_CHANGED_CB, on_edm_face_colour_toggle},
    {ROD_ITEM(TOGGLE_43), UF_STYLER_VALUE_CHANGED_CB, on_top_kz_toggle},
    {ROD_ITEM(TOGGLE_22), UF_STYLER_VALUE_CHANGED_CB, on_cam_template_toggle},
};

/* ---- after the dialog ---- */

/* The old base markers go from the planar faces of the picked face's body;
   0 when one could not be removed (reported). */
static int clear_elec_base_face_marks(tag_t face) {
  tag_t body = NULL_TAG;
  uf_list_p_t faces = NULL;
  int count = 0, whole = 1;
  if (UF_CALL(UF_MODL_ask_face_body(face, &body)) != 0) return 0;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t f = NULL_TAG;
    int type = 0;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &f));
    if (UF_CALL(UF_MODL_ask_face_type(f, &type)) != 0 || type != UF_MODL_PLANAR_FACE) continue;
    whole &= delete_obj_string_att(f, "ELEC_BASE_BOTTOM_FACE");
    whole &= delete_obj_string_att(f, "ELEC_BASE_EDM_FACE");
  }
  UF_MODL_delete_list(&faces);
  return whole;
}

static void layer_steps_after_ok(const rod_command *c) {
  const rod_base_state *s = &c->state;
  const elec_base_module *m = &c->base;
  if (s->set_next_layer_work_layer) advance_work_layer();
  int layer = s->elec_save_layer;
  if (!s->use_elec_save_layer || layer < 1 || layer > 255) return;
  determine_layer_have_soli(layer);
  UF_CALL(UF_OBJ_set_layer(m->run.base_tag, layer));
  if (m->run.line_tag != NULL_TAG) UF_CALL(UF_OBJ_set_layer(m->run.line_tag, layer));
  int status = 0;
  if (UF_CALL(UF_LAYER_ask_status(layer, &status)) != 0) return;
  if (s->elec_save_layer_off && status == UF_LAYER_ACTIVE_LAYER)
    UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_INACTIVE_LAYER));
  else if (!s->elec_save_layer_off && status == UF_LAYER_INACTIVE_LAYER)
    UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_ACTIVE_LAYER));
}

static void run_rod_command(rod_command *c) {
  elec_base_module *m = &c->base;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
    return;
  }
  MY_check_apple_ug_ve();
  if (!restrict_nx_versio()) return;
  char cue[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("ufusr_02:", cue, WF_BASE_CATALOGUE)) return;
  tag_t picked[1] = {NULL_TAG};
  if (MY_select_single_face_back(&picked[0], cue) != 1) return;
  /* a face that is no circle is sized by its box; one whose circle could
     not be read (reported) is not sized at all */
  const int failures_before = MY_reported_call_failures();
  if (!ask_face_circle(picked[0], c->centre, &c->measured_diameter)) {
    if (MY_reported_call_failures() != failures_before) return;
    double min[3], max[3];
    if (!MY_face_list_box(picked, 1, min, max)) return;
    c->measured_diameter = 0;
    for (int a = 0; a < 3; ++a) {
      c->centre[a] = (min[a] + max[a]) / 2;
      if (max[a] - min[a] > c->measured_diameter) c->measured_diameter = max[a] - min[a];
    }
  }
  // Cancel and an OK that cannot build the base whole go back to this mark:
  // without it the base would stay
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return;
  int direction = 1;
  if (!calcul_dir_and_hig(m, picked[0], &direction, m->box.min, m->box.max)) return;
  m->box.direction = direction;
  m->static_sel_face_p = picked;
  m->sel_face_count = 1;
  if (!calc_elec_disp_height(m, picked, 1, direction)) return;
  m->run.ok_done = 0;
  /* The record is this command's (read by the constructor, written by the
     destructor): the runner brackets the steps. */
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, ROD_PLINTH_SETUP_DIALOG, NULL, NULL, NULL);
  dialog.open = rod_constructor;
  dialog.ok = rod_ok;
  dialog.back = rod_back;
  dialog.cancel = rod_cancel;
  dialog.close = rod_destructor;
  dialog.items = kRodItems;
  dialog.item_count = (int)(sizeof kRodItems / sizeof kRodItems[0]);
  dialog.flags = MY_DIALOG_NO_APPLY;
  dialog.user = c;
  MY_dialog_run(&dialog);
  int response = dialog.response;
  /* Old markers left on the rod would give the electrode two EDM faces. */
  if (response == UF_UI_DIALOG_OK && m->run.ok_done && !clear_elec_base_face_marks(picked[0]))
    m->run.ok_done = base_markers_refused();
  int joined = 1;
  if (m->run.ok_done) {
    if (c->state.unite_mode == 1) joined = manual_boolea(m);
    else if (c->state.unite_mode == 2) joined = auto_boolea(m);
    if (joined && c->state.elec_mr_interference) report_elec_interference(m->run.base_tag);
  }
  if (response == UF_UI_DIALOG_BACK || response == UF_UI_DIALOG_CANCEL || !m->run.ok_done) {
    /* An OK that could not build the base whole (said where it failed)
       leaves nothing of it, as Cancel does. */
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  } else if (!joined) {
    /* A base apart from its rod is no electrode. */
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    report_unite_stopped(m->run.elec_name);
  } else if (m->run.ok_done) {
    /* Only a base that OK built goes to the spark gaps and the engraving. */
    tag_t electrodes[1] = {m->run.base_tag};
    if (c->state.run_spark_gap) run_spark_gap_module_as(electrodes, 1, &kRodSparkEdition);
    if (c->state.elec_top_kz && m->run.elec_name[0] != '\0')
      run_top_engrave_module(electrodes, 1, c->state.top_kz_disp_dlg);
    layer_steps_after_ok(c);
  }
  m->static_sel_face_p = NULL;
  m->sel_face_count = 0;
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  /* One record per run, cleared here: the library is unloaded after it. */
  static rod_command command;
  memset(&command, 0, sizeof command);
  elec_base_module_init(&command.base, &kRodBase);
  command.record = MY_dlg_record{UF_CALL_SOURCE, kRodFields, (int)(sizeof kRodFields / sizeof kRodFields[0]),
                                 &command.state, sizeof command.state, 0};
  run_rod_command(&command);
  UF_terminate();
}
