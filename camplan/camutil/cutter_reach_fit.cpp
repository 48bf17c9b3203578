/* Finds, for each tool of the operations picked in the operation navigator,
   the shortest stick-out at which the holder clears the part at every
   position named: points picked on the part or sampled on picked faces. At
   each point a temporary cutter solid stands with its tip on the point and
   a holder solid, built from the tool's holder sections, is lifted along
   the tool axis in coarse steps until it clears the solids on screen, then
   lowered again in fine steps. The largest lift is the stick-out, which can
   be written into the tools. Lifts are bounded by the tool, the holder and
   the part's extent, so a search always ends.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\cutter_reach_fit.txt, D:\kx_conf\config_cam.def;
   reads and writes D:\kx_conf\temp\cutter_reach_fit.dat. */
#define UF_CALL_SOURCE "cutter_reach_fit"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <array>
#include <string>
#include <vector>

#include "camutil.h"
#include "cutter_reach_fit_dlg_kx_items.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "my_func.h"
#include "tool_solids.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\cutter_reach_fit.txt"
#define CONFIG_CAM FRAME_CONF_DIR "\\config_cam.def"
#define STATE_FILE FRAME_TEMP_DIR "\\cutter_reach_fit.dat"
#define I(n) CUTTER_REACH_FIT_##n

#define TOOLS_MAX 500

typedef struct reach_dialog_state {
  int lift_cutter;      /* TOGGLE_2 */
  int on_solid;         /* TOGGLE_5 */
  int write_after;      /* TOGGLE_7 */
  int only_lengthen;    /* TOGGLE_15 */
  int tool_colour;      /* CTOL_7 */
  int holder_colour;    /* CTOL_10 */
  double coarse_step;   /* REAL_2 */
  double face_spacing;  /* REAL_3 */
  double allowance;     /* REAL_4 */
  double minimum;       /* REAL_6 */
  double clearance;     /* REAL_5 */
} reach_dialog_state;
static_assert(sizeof(reach_dialog_state) == 64, "64-byte record");
static_assert(offsetof(reach_dialog_state, coarse_step) == 24, "REAL_2 at 24");
static_assert(offsetof(reach_dialog_state, clearance) == 56, "REAL_5 at 56");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TOGGLE_FIELD(I(TOGGLE_2), reach_dialog_state, lift_cutter, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_5), reach_dialog_state, on_solid, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_7), reach_dialog_state, write_after, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_15), reach_dialog_state, only_lengthen, 0, 0),
    MY_INT_FIELD(I(CTOL_7), reach_dialog_state, tool_colour, 1, 216, 75, 0),
    MY_INT_FIELD(I(CTOL_10), reach_dialog_state, holder_colour, 1, 216, 105, 0),
    MY_REAL_FIELD(I(REAL_2), reach_dialog_state, coarse_step, 0.001, 1000, 4.0, 0),
    MY_REAL_FIELD(I(REAL_3), reach_dialog_state, face_spacing, 0.001, 10000, 4.0, 0),
    MY_REAL_FIELD(I(REAL_4), reach_dialog_state, allowance, -1000, 1000, 2.0, 0),
    MY_REAL_FIELD(I(REAL_6), reach_dialog_state, minimum, -1000, 10000, 3.0, 0),
    MY_REAL_FIELD(I(REAL_5), reach_dialog_state, clearance, 0, 1000, 0.5, 0),
};
static reach_dialog_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, (int)(sizeof kFields / sizeof kFields[0]), &s_state,
                                 sizeof s_state, 0};

static const tool_solid_texts kSolidTexts = {CATALOGUE, "create_solid_tool_01:", "create_solid_holder_01:"};

struct point3 {
  double p[3];
};

typedef struct reach_run {
  tag_t *screen;       /* the solids shown when the command started */
  int screen_count;
  double extent;       /* the screen solids' largest box edge: the lift bound's part */
  std::vector<std::array<double, 6>> boxes;  /* the screen solids' boxes */
  int last_clash;      /* the screen solid that clashed last: tested first */
  std::vector<point3> points;
  tag_t tool_solid, holder_solid;
} reach_run;

static reach_run *run_of(MY_dialog *dialog) { return (reach_run *)dialog->user; }

/* ---- points ---- */

static int on_a_screen_solid(reach_run *run, double p[3]) {
  for (int i = 0; i < run->screen_count; ++i) {
    int status = 0;
    if (UF_CALL(UF_MODL_ask_point_containment(p, run->screen[i], &status)) == 0 && status == UF_MODL_POINT_ON_BOUNDARY)
      return 1;
  }
  return 0;
}

static void pick_points(reach_run *run, const char *t1, const char *t2) {
  std::vector<point3> points;
  for (int n = 1;;) {
    char cue[FRAME_TEXT_BUFSIZE * 2 + 16];
    snprintf(cue, sizeof cue, "%s %d %s", t1, n, t2);
    int mode = 0;
    point3 q = {{0, 0, 0}};
    if (uc1616(cue, &mode, 0, q.p) != UF_UI_POINT_GIVEN) break;
    if (s_state.on_solid && !on_a_screen_solid(run, q.p)) {
      MY_show_catalogue_text("sel_point_or_face_c_03:", CATALOGUE);
      continue;
    }
    points.push_back(q);
    ++n;
  }
  run->points = points;
}

static void sample_face_points(tag_t face, double spacing, std::vector<point3> &points) {
  double uv[4];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return;
  double du = uv[1] - uv[0], dv = uv[3] - uv[2];
  double corner[2] = {uv[0], uv[2]}, at_u[2] = {uv[1], uv[2]}, at_v[2] = {uv[0], uv[3]};
  double p0[3], pu[3], pv[3], d1[3], d2[3], d3[3], d4[3], n[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_props(face, corner, p0, d1, d2, d3, d4, n, radii)) != 0 ||
      UF_CALL(UF_MODL_ask_face_props(face, at_u, pu, d1, d2, d3, d4, n, radii)) != 0 ||
      UF_CALL(UF_MODL_ask_face_props(face, at_v, pv, d1, d2, d3, d4, n, radii)) != 0)
    return;
  double lu = MY_point_dist(p0, pu), lv = MY_point_dist(p0, pv);
  double step_u = fmin(du / 2, du / fmax(1.0, lu / spacing));
  double step_v = fmin(dv / 2, dv / fmax(1.0, lv / spacing));
  if (!(step_u > 0) || !(step_v > 0)) return;
  for (double v = uv[2]; v <= uv[3] + 1e-12; v += step_v)
    for (double u = uv[0]; u <= uv[1] + 1e-12; u += step_u) {
      double param[2] = {u, v};
      point3 q;
      if (UF_CALL(UF_MODL_ask_face_props(face, param, q.p, d1, d2, d3, d4, n, radii)) != 0) continue;
      int status = 0;
      if (UF_CALL(UF_MODL_ask_point_containment(q.p, face, &status)) != 0 || status != UF_MODL_POINT_INSIDE) continue;
      MY_disp_temp_point(q.p);
      points.push_back(q);
    }
}

static int sel_point_or_face_c(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  reach_run *run = run_of(dialog);
  static char t1[FRAME_TEXT_BUFSIZE], t2[FRAME_TEXT_BUFSIZE];
  static int have_texts = 0;
  if (!have_texts) {
    have_texts = read_lang_text("sel_point_or_face_c_01:", t1, CATALOGUE) &&
                 read_lang_text("sel_point_or_face_c_02:", t2, CATALOGUE);
    if (!have_texts) return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return UF_UI_CB_CONTINUE_DIALOG;
  run->points.clear();
  if (data == NULL || data->value.integer == 0) {
    pick_points(run, t1, t2);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("sel_point_or_face_c_05:", prompt, CATALOGUE)) return UF_UI_CB_CONTINUE_DIALOG;
  tag_t *faces = NULL;
  int count = 0;
  if (!MY_select_faces(&faces, &count, prompt)) return UF_UI_CB_CONTINUE_DIALOG;
  for (int i = 0; i < count; ++i) sample_face_points(faces[i], s_state.face_spacing, run->points);
  UF_free(faces);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- tools of the selection ---- */

/* The picked nodes' tools and the tool axis of the last node's operation;
   0 after the message when nothing is picked. */
static int selection_tools(const char *empty_key, std::vector<tag_t> &tools, int *code) {
  tag_t *nodes = NULL;
  int count = 0;
  if (!camutil_choose_nodes(NULL, empty_key, CATALOGUE, &nodes, &count)) return 0;
  std::vector<tag_t> found(TOOLS_MAX);
  tag_t first_oper = NULL_TAG;
  found.resize((size_t)camutil_collect_tools(nodes, count, found.data(), TOOLS_MAX, &first_oper));
  UF_free(nodes);
  tools = found;
  *code = first_oper != NULL_TAG ? oper_tool_axis_code(first_oper) : 0;
  return 1;
}

/* ---- the length written ---- */

static double tool_real(tag_t tool, int index) {
  double v = 0.0;
  UF_CALL(UF_PARAM_ask_double_value(tool, index, &v));
  return v;
}

static void set_tool_len(tag_t tool, double s, double allowance, double minimum, int only_lengthen) {
  char t1[FRAME_TEXT_BUFSIZE], t2[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("set_tool_len_01:", t1, CATALOGUE) || !read_lang_text("set_tool_len_02:", t2, CATALOGUE)) return;
  if (s < 0) s = 0.5;
  double h = tool_real(tool, UF_PARAM_TL_HOLDER_OFFSET);
  double length = tool_real(tool, UF_PARAM_TL_HEIGHT);
  double flute = tool_real(tool, UF_PARAM_TL_FLUTE_LN);
  if (only_lengthen && length - h > s) return;
  double new_length = camutil_reach_tool_length(s, allowance, minimum, h);
  UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_HEIGHT, new_length));
  if (flute > new_length - h) UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_FLUTE_LN, new_length - h));
  logical open = FALSE;
  UF_UI_is_listing_window_open(&open);
  if (!open) {
    UF_UI_open_listing_window();
    std::string head = std::string("\n          ") + t1 + "            " + t2;
    MY_write_listing_window(head.c_str());
  }
  char name[UF_OBJ_NAME_BUFSIZE], number[64], c1[64], c2[64];
  camutil_name(tool, name);
  snprintf(number, sizeof number, "%.3f", new_length - h);
  std::string line = std::string("\n") + camutil_right_cell(name, 20, c1, sizeof c1) +
                     camutil_right_cell(number, 20, c2, sizeof c2);
  MY_write_listing_window(line.c_str());
}

/* ---- the search ---- */

/* One step of a search: the solid and its reference moved; 0 ends the
   calculation (a failed move, a failed analysis or the lift bound). */
struct search {
  reach_run *run;
  int code;
  double bound;   /* how far above the point the reference may go */
  const double *point;
};

/* 1 interference, 2 clear, 0 the analysis failed (message shown). */
static int clash(const search &s, tag_t moving) {
  int r = clash_with_screen_solids_from(s.run->screen, (const double(*)[6])s.run->boxes.data(), s.run->screen_count,
                                        moving, moving == s.run->tool_solid ? s.run->holder_solid : s.run->tool_solid,
                                        &s.run->last_clash);
  if (r == 0) MY_show_catalogue_text("CHANGE_calc_c_03:", CATALOGUE);
  return r;
}

/* Moves the solid to the position k fine steps below top (exactly, not by
   summed steps). */
static int move_to_step(const search &s, tag_t solid, double u[3], const double top[3], int k, double fine) {
  double axis[3];
  axis_code_vector(s.code, axis);
  double target[3] = {top[0] - axis[0] * k * fine, top[1] - axis[1] * k * fine, top[2] - axis[2] * k * fine};
  double move_by[3] = {target[0] - u[0], target[1] - u[1], target[2] - u[2]};
  if (!move_solid_by(solid, move_by)) return 0;
  memcpy(u, target, sizeof target);
  return 1;
}

/* Moves the solid to the level m coarse steps above start; 0 after the
   message when that lies beyond the search's bound. */
static int move_to_level(const search &s, tag_t solid, double u[3], const double start[3], int m, double coarse) {
  double axis[3];
  axis_code_vector(s.code, axis);
  double target[3] = {start[0] + axis[0] * m * coarse, start[1] + axis[1] * m * coarse, start[2] + axis[2] * m * coarse};
  if (axis_offset_between(s.point, target, s.code) > s.bound) {
    MY_show_catalogue_text("CHANGE_calc_c_05:", CATALOGUE);
    return 0;
  }
  double move_by[3] = {target[0] - u[0], target[1] - u[1], target[2] - u[2]};
  if (!move_solid_by(solid, move_by)) return 0;
  memcpy(u, target, sizeof target);
  return 1;
}

/* Lifts the solid by whole coarse steps to the lowest level that clears the
   part. Clearance grows with height, so the levels are tried at 1, 3, 7 ...
   steps and the first clear one is then found by halving. 1 when found. */
static int coarse_lift(const search &s, tag_t solid, double u[3], double coarse) {
  double start[3] = {u[0], u[1], u[2]};
  int r = clash(s, solid);
  if (r != 1) return r == 2;
  /* the highest level within the bound: no try goes past it */
  const int top_level = (int)floor((s.bound - axis_offset_between(s.point, start, s.code)) / coarse);
  int lo = 0, hi = 1;
  for (;;) {
    if (hi > top_level) {
      if (lo >= top_level) {
        MY_show_catalogue_text("CHANGE_calc_c_05:", CATALOGUE);
        return 0;
      }
      hi = top_level;
    }
    if (!move_to_level(s, solid, u, start, hi, coarse)) return 0;
    r = clash(s, solid);
    if (r == 0) return 0;
    if (r == 2) break;
    lo = hi;
    hi = 2 * hi + 1;
  }
  while (hi - lo > 1) {
    int mid = (lo + hi) / 2;
    if (!move_to_level(s, solid, u, start, mid, coarse)) return 0;
    r = clash(s, solid);
    if (r == 0) return 0;
    if (r == 1)
      lo = mid;
    else
      hi = mid;
  }
  return move_to_level(s, solid, u, start, hi, coarse);
}

/* Lifts the solid while it interferes (coarse), then settles it on the fine
   steps below: the lowest step above floor that still clears the part, the
   step under the first interference. Clearance grows with height, so the
   first interfering step is found by halving the steps in range instead of
   trying each. 1 when the search ended normally. */
static int lift_and_settle(const search &s, tag_t solid, double u[3], const double floor[3], double coarse, double fine,
                           int holder) {
  if (!coarse_lift(s, solid, u, coarse)) return 0;
  if (!(fine < coarse) && !holder) return 1;
  double top[3] = {u[0], u[1], u[2]};
  double above = axis_offset_between(floor, top, s.code);
  /* steps in range: the holder stays above the tip, the cutter no more than
     0.01 below the point */
  int steps = 0;
  while (holder ? above - (steps + 1) * fine > 1e-9 : above - (steps + 1) * fine >= -0.01 - 1e-9) ++steps;
  int first_clash = steps + 1;
  if (steps > 0) {
    if (!move_to_step(s, solid, u, top, steps, fine)) return 0;
    int r = clash(s, solid);
    if (r == 0) return 0;
    if (r == 1) {
      int lo = 1, hi = steps;
      while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (!move_to_step(s, solid, u, top, mid, fine)) return 0;
        r = clash(s, solid);
        if (r == 0) return 0;
        if (r == 1)
          hi = mid;
        else
          lo = mid + 1;
      }
      first_clash = lo;
    }
  }
  /* under the first interfering step; with none, the first step out of range */
  return move_to_step(s, solid, u, top, first_clash <= steps ? first_clash - 1 : steps + 1, fine);
}

static void calculate(int dialog_id, reach_run *run, double fine);

/* The fine step of the settling, in millimetres. A step of 0 (or below a
   micrometre) would count its way down for ever, and standing in the coarse
   step for it reports a stick-out of another resolution than the one
   configured: it is refused by name with the range and the calculation not
   made, as a negative step or one past a metre is. */
static int read_fine_step(double *fine) {
  return MY_read_config_value_strict("cutter_reach_fit_z_again_inter_step:", fine, CONFIG_CAM, 0.001, 1000);
}

static int CHANGE_calc_c(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  reach_run *run = run_of(dialog);
  if (run->points.empty()) {
    MY_show_catalogue_text("CHANGE_calc_c_01:", CATALOGUE);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  double fine = 0.0;
  if (!read_fine_step(&fine)) return UF_UI_CB_CONTINUE_DIALOG;
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return UF_UI_CB_CONTINUE_DIALOG;
  /* the whole calculation, solids and lengths, stands or is taken back */
  camutil_action action;
  camutil_action_begin(&action);
  tag_t tool_solid_before = run->tool_solid, holder_solid_before = run->holder_solid;
  calculate(dialog_id, run, fine);
  if (!camutil_action_end(&action)) {
    run->tool_solid = tool_solid_before;
    run->holder_solid = holder_solid_before;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The search for each tool of the selection over the picked points. */
static void calculate(int dialog_id, reach_run *run, double fine) {
  std::vector<tag_t> tools;
  int code = 0;
  if (!selection_tools("CHANGE_calc_c_02:", tools, &code)) return;
  const double coarse = s_state.coarse_step;
  for (tag_t tool : tools) {
    char name[UF_OBJ_NAME_BUFSIZE];
    camutil_name(tool, name);
    double dia = tool_real(tool, UF_PARAM_TL_DIAMETER), len = tool_real(tool, UF_PARAM_TL_HEIGHT);
    double corner = tool_real(tool, UF_PARAM_TL_COR1_RAD);
    int sections = camutil_tool_section_count(tool);
    if (sections == 0) continue;
    double holder_len = 0;
    for (int i = 0; i < sections; ++i) {
      double d = 0, l = 0, t = 0, c = 0;
      UF_CALL(UF_CUTTER_ask_holder_data(tool, i, &d, &l, &t, &c));
      holder_len += l;
    }
    double result = 0;
    int ok = 1;
    double tip_prev[3] = {0, 0, 0}, base_prev[3] = {0, 0, 0};
    for (size_t k = 0; k < run->points.size() && ok; ++k) {
      const double *q = run->points[k].p;
      search s = {run, code, len + holder_len + run->extent + coarse, q};
      double u[3] = {q[0], q[1], q[2]};
      if (k == 0) {
        ok = create_solid_tool(dia, len, corner, q, code, s_state.tool_colour, &kSolidTexts, &run->tool_solid);
      } else {
        double to_tip[3] = {q[0] - tip_prev[0], q[1] - tip_prev[1], q[2] - tip_prev[2]};
        double to_base[3] = {q[0] - base_prev[0], q[1] - base_prev[1], q[2] - base_prev[2]};
        ok = move_solid_by(run->tool_solid, to_tip) && move_solid_by(run->holder_solid, to_base);
      }
      if (ok && s_state.lift_cutter) ok = lift_and_settle(s, run->tool_solid, u, q, coarse, fine, 0);
      if (!ok) break;
      double t[3] = {u[0], u[1], u[2]};
      memcpy(tip_prev, t, sizeof t);
      if (k == 0 && !create_solid_holder(tool, u, code, s_state.holder_colour, s_state.clearance, &kSolidTexts,
                                         &run->holder_solid)) {
        ok = 0;
        break;
      }
      search hs = {run, code, len + holder_len + run->extent + coarse, t};
      ok = lift_and_settle(hs, run->holder_solid, u, t, coarse, fine, 1);
      if (!ok) break;
      memcpy(base_prev, u, sizeof u);
      double stick = axis_offset_between(t, u, code);
      result = k == 0 ? stick : fmax(result, stick);
    }
    if (!ok) return;
    MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, I(REAL_1), result);
    char label[FRAME_TEXT_BUFSIZE];
    if (name[0] && read_lang_text("CHANGE_calc_c_04:", label, CATALOGUE)) {
      std::string text = std::string(label) + ": " + name;
      MY_dlg_set_label(UF_CALL_SOURCE, dialog_id, I(LABEL_0), text.c_str());
    }
    if (s_state.write_after) set_tool_len(tool, result, s_state.allowance, s_state.minimum, s_state.only_lengthen);
  }
}

static int set_nip_len(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  double fine = 0.0;
  if (!read_fine_step(&fine)) return UF_UI_CB_CONTINUE_DIALOG;
  double s = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_1));
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return UF_UI_CB_CONTINUE_DIALOG;
  std::vector<tag_t> tools;
  int code = 0;
  if (!selection_tools("set_nip_len_01:", tools, &code)) return UF_UI_CB_CONTINUE_DIALOG;
  char label[FRAME_TEXT_BUFSIZE];
  int have_label = read_lang_text("set_nip_len_02:", label, CATALOGUE);
  camutil_action action;
  camutil_action_begin(&action);
  for (tag_t tool : tools) {
    char name[UF_OBJ_NAME_BUFSIZE];
    camutil_name(tool, name);
    if (have_label) {
      std::string text = std::string(label) + ": " + name;
      MY_dlg_set_label(UF_CALL_SOURCE, dialog_id, I(LABEL_0), text.c_str());
    }
    set_tool_len(tool, s, s_state.allowance, s_state.minimum, s_state.only_lengthen);
  }
  camutil_action_end(&action);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void reach_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  s_state.write_after = 1;
  s_state.tool_colour = 75;
  s_state.holder_colour = 105;
  s_state.coarse_step = 4.0;
  s_state.face_spacing = 4.0;
  s_state.allowance = 2.0;
  s_state.minimum = 3.0;
  s_state.clearance = 0.5;
}

static int close_reach(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  reach_run *run = run_of(dialog);
  delete_temp_solid(&run->tool_solid);
  delete_temp_solid(&run->holder_solid);
  return UF_UI_CB_EXIT_DIALOG;
}

static int keep_open(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(BLO_7), UF_STYLER_ACTIVATE_CB, sel_point_or_face_c},
    {I(ACTION_7), UF_STYLER_ACTIVATE_CB, CHANGE_calc_c},
    {I(ACTION_10), UF_STYLER_ACTIVATE_CB, set_nip_len},
};

/* The largest box edge of the screen solids: no lift needs to go further
   than the tool, its holder and this. */
static double screen_extent(const tag_t *solids, int count) {
  double extent = 0;
  for (int i = 0; i < count; ++i) {
    double box[6];
    if (UF_CALL(UF_MODL_ask_bounding_box(solids[i], box)) != 0) continue;
    for (int k = 0; k < 3; ++k) extent = fmax(extent, box[k + 3] - box[k]);
  }
  return extent;
}

static void run_command(void) {
  if (!restrict_nx_versio()) return;
  if (!camutil_in_manufacturing(CATALOGUE)) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "cutter_reach_fit", &mark));
  reach_run run;
  run.screen = NULL;
  run.screen_count = 0;
  run.tool_solid = run.holder_solid = NULL_TAG;
  run.last_clash = -1;
  if (!MY_select_screen_view_soli(&run.screen, &run.screen_count)) return;
  if (run.screen_count == 0) {
    MY_show_catalogue_text("ufusr_02:", CATALOGUE);
    return;
  }
  run.extent = screen_extent(run.screen, run.screen_count);
  for (int i = 0; i < run.screen_count; ++i) {
    std::array<double, 6> box{};
    UF_CALL(UF_MODL_ask_bounding_box(run.screen[i], box.data()));
    run.boxes.push_back(box);
  }
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = CUTTER_REACH_FIT_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = reach_defaults;
  dialog.apply = keep_open;
  dialog.close = close_reach;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  dialog.user = &run;
  MY_dialog_run(&dialog);
  UF_free(run.screen);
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
