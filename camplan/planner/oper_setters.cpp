// The common steps of the operation setters, the parameters of a row's
// operations, the cut-region start points and the geometry helpers.
#define UF_CALL_SOURCE "operation_row_planner"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "geomlib.h"
#include "planlib_limits.h"
#include "my_func.h"
#include "planner_build.h"
#include "setter_common.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_cam.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"

namespace {

const char *const kConfig = "D:\\kx_conf\\config_cam.def";

// Read once per load; -100 until read.
double g_r_ratio = -100.0, g_f_ratio = -100.0, g_angle_type_par = -100.0, g_angle_type_start = -100.0;
double g_steep_percent = -100.0;
char g_rmf_texts[7][FRAME_TEXT_BUFSIZE];
bool g_rmf_loaded = false;

// The value -100 marks an unread cache, so a key is read again only while its cache still holds
// that. A failed read leaves the cache alone and the next call tries once more.
bool read_once(const char *key, double *cache, double lo, double hi) {
  if (*cache != -100.0) return true;
  double v = 0;
  if (!MY_read_config_value_strict(key, &v, kConfig, lo, hi)) return false;
  *cache = v;
  return true;
}

// The flag goes up only after all seven texts are in, so a failure halfway makes the next call
// start again from the first key. Keys run from set_oper_par_01 to set_oper_par_07 for indexes 0
// to 6.
bool load_rmf_texts() {
  if (g_rmf_loaded) return true;
  for (int i = 0; i < 7; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "set_oper_par_%02d", i + 1);
    if (!planner_text(key, g_rmf_texts[i])) return false;
  }
  g_rmf_loaded = true;
  return true;
}

void set_feed(tag_t oper, int index, double value) {
  set_oper_feed_value(UF_CALL_SOURCE, oper, index, value, FEED_UNITLESS_OR_RAPID_PER_MINUTE);
}

// The method is switched to user defined before the angle is written, and only when it isn't that
// already.
void set_cut_angle(tag_t oper, double angle) {
  int method = 0;
  UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_CUT_ANGLE_METHOD, &method));
  if (method != UF_PARAM_cut_angle_method_user_defined)
    UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_CUT_ANGLE_METHOD, UF_PARAM_cut_angle_method_user_defined));
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CUT_ANGLE, angle));
}

bool in_list(const elec_cam_data *list, tag_t body) {
  for (; list; list = list->next)
    if (list->elec_data.elec_tag == body) return true;
  return false;
}

// Appends one value by reallocating host memory, so the array may move and must be reached through
// *array afterwards. On false neither the pointer nor the count has been changed. The finished
// array is released with UF_free.
template <typename T>
bool grow(T **array, int *count, T value) {
  int error = 0;
  T *bigger = static_cast<T *>(UF_reallocate_memory(*array, static_cast<unsigned>(*count + 1) * sizeof(T), &error));
  if (!bigger || error) return false;
  bigger[(*count)++] = value;
  *array = bigger;
  return true;
}

// The start-point set of the row's option (nullptr: none).
int start_set_of(const operation_row &row, const start_point_set *set, int angle, int subtype, double angle_type) {
  const char *kind = row.oper.oper_name;
  // -1 stands for no set. Option 9, the row's own points, stays at -1 here because
  // set_oper_start_point deals with it before asking.
  int option = row.oper.start_pt, chosen = -1;
  if (option >= 1 && option <= 8) {
    chosen = option;
  } else if (option == 0) {
    // Option 0 chooses by kind: a FACE_BOT row whose rmf is not 1 starts from set 2, others from
    // set 1. Set 0 then replaces either for the listed kinds, but only if it holds points: ZLE_BOT
    // with counts[0] at 3 gets 0, with counts[0] at 0 it keeps 1.
    chosen = std::strstr(kind, "FACE_BOT") && row.oper.rmf != 1 ? 2 : 1;
    if (set && set->counts[0] > 0 &&
        setters::has_any(kind, {"ZLE_BOT", "ZLE_EDM", "ZLE_MAX_EDM", "FACE_EDM", "FACE_E_BOT", "PLAN_EDM", "PLAN_E_BOT"}))
      chosen = 0;
  }
  // For a fixed contour operation the cut angle outranks even an explicit option: option 3 with
  // angle 90 ends as set 4. An angle outside 0 to 360 gives -1 and leaves the earlier choice
  // standing.
  if (subtype == UF_mach_fixed_contour_subtype && angle_type != 0 && option != 9) {
    int by_angle = start_set_of_angle(angle);
    if (by_angle >= 0) chosen = by_angle;
  }
  return chosen;
}

// The points of start-point set `chosen` (0 the EDM-side set, 1..8 the side
// sets) as the operation's cut-region start points; release 4 takes them as
// records, later releases through the entry locator.
void append_set_points(tag_t oper, const start_point_set *set, int chosen) {
  if (chosen < 0 || !set) return;
  int count = set->counts[chosen];
  if (count <= 0) return;
  // counts is indexed by the set number itself, while points and records hold the side sets from
  // index 0: set 3 has its count in counts[3] and its points in points[2].
  const tag_t *points = chosen == 0 ? set->set0_points : set->points[chosen - 1];
  UF_CAMGEOM_custom_point_t *const *recs = chosen == 0 ? set->set0_records : set->records[chosen - 1];
  double release = 0;
  MY_ask_nx_release_int(&release);
  if (release >= 4 && release < 5) {
    std::vector<UF_CAMGEOM_custom_point_t> data;
    // Empty records are passed over, so the number handed to the host is the size of this vector
    // and not count.
    for (int i = 0; i < count; ++i)
      if (recs[i]) data.push_back(*recs[i]);
    if (!data.empty())
      UF_CALL(UF_CAMGEOM_append_custom_points(oper, UF_CAMGEOM_cut_region_start_type, static_cast<int>(data.size()),
                                              data.data()));
  } else {
    call_cutter_entry_locator(oper, count, const_cast<tag_t *>(points));
  }
}

}  // namespace

// Puts every cached setting back to unread, so the next operation takes its values from the
// configuration again. The texts themselves stay in place; the lowered flag is enough to have them
// overwritten.
void reset_setter_settings(void) {
  g_r_ratio = g_f_ratio = g_angle_type_par = g_angle_type_start = g_steep_percent = -100.0;
  g_rmf_loaded = false;
}

int count_elec_list(const elec_cam_data *electrodes) {
  int n = 0;
  for (; electrodes; electrodes = electrodes->next) ++n;
  return n;
}

// Writes depth or stepover, speed, feeds, cut angle and the descriptive text of one operation. A
// return of 0 covers both failures and objects with nothing to set here, such as drilling
// operations, so 0 alone does not mean that something went wrong.
int set_oper_par(const operation_row *row, tag_t oper, const tool_libref_rec *tool, const dlg_defa *settings,
                 int elec_class, int row_class) {
  if (oper == NULL_TAG || !row || !settings) return 0;
  if (!load_rmf_texts()) return 0;
  int type = 0, subtype = 0;
  // a type not read is reported (the build is taken back), not taken for
  // an object without parameters to set
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(oper, &type, &subtype)) != 0) return 0;
  if (type != UF_machining_operation_type || subtype == UF_mach_drill_subtype) return 0;
  // These reads come before the first parameter is written, so an unreadable setting leaves the
  // operation untouched.
  if (!read_once("r_mach_step_or_dist_ratio:", &g_r_ratio, PLAN_RATIO_MIN, PLAN_RATIO_MAX) ||
      !read_once("f_mach_step_or_dist_ratio:", &g_f_ratio, PLAN_RATIO_MIN, PLAN_RATIO_MAX) ||
      !read_once("fix_mach_angle_type:", &g_angle_type_par, -PLAN_CODE_LIMIT, PLAN_CODE_LIMIT))
    return 0;
  const char *kind = row->oper.oper_name;
  double s = row->oper.step_or_depth;
  // Row classes 3 to 6 have their step scaled, with the f ratio for electrode class 2 and the r
  // ratio for the other classes. With a ratio of 1.5 a step of 0.2 becomes 0.3; a PLAN_EDM row
  // keeps 0.2. Everything below works with the scaled value.
  if (row_class >= 3 && row_class <= 6 && !std::strstr(kind, "PLAN_EDM"))
    s *= elec_class == 2 ? g_f_ratio : g_r_ratio;
  if (subtype == UF_mach_cavity_mill_subtype || subtype == UF_mach_zlevel_subtype ||
      subtype == UF_mach_plunge_mill_subtype) {
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, s));
    UF_CUT_LEVELS_p_t levels = nullptr;
    if (UF_CALL(UF_CUT_LEVELS_load(oper, &levels)) != 0 || !levels || levels->num_levels < 1) {
      if (levels) UF_CUT_LEVELS_free(levels);
      planner_message("set_oper_par_08");
      // an operation left at the template's depths is no built row, also
      // when no call failed (no levels at all)
      planner_note_step_failure();
      return 0;
    }
    // The global depth does not settle levels that carry a depth of their own, so each one that
    // differs is edited. For s = 0.3 a level at 0.302 is left alone and one at 0.32 is rewritten.
    for (int i = 0; i < levels->num_levels; ++i)
      if (!MY_equal_in_tol(levels->cut_levels[i].depth_per_cut, s, 0.005))
        UF_CALL(UF_CUT_LEVELS_edit_level_using_z(oper, i, levels->cut_levels[i].z_level - 0.0001, s));
    UF_CUT_LEVELS_free(levels);
  } else if (subtype == UF_mach_face_mill_subtype) {
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CUTLEV_DEPTH_PER_CUT, s));
  } else if (subtype == UF_mach_planar_mill_subtype) {
    char mark[FRAME_ATTR_TEXT_BUFSIZE] = "";
    // An operation that carries this attribute keeps the planar depths it has.
    if (!read_obj_string_att(oper, "NOT_SET_PRE_CUT_DEPTH", mark)) {
      UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CUTLEV_MAX_DEPTH, s));
      UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CUTLEV_MIN_DEPTH, s));
    }
  }
  // The mark is set after the planar branch has tested it. A PLAN_EDM operation without the mark
  // therefore gets its depths in this call and keeps them in later ones; setting the mark earlier
  // would block the first write too.
  if (std::strstr(kind, "PLAN_EDM")) set_obj_string_att(oper, "NOT_SET_PRE_CUT_DEPTH", "1");
  if (subtype == UF_mach_fixed_contour_subtype) {
    double release = 0;
    MY_ask_nx_release_real(&release);
    // Up to release 8.9 the step is written as a plain distance, and only if the operation's
    // stepover type is 1. Later releases go through the pass spacing call, which FIX_TEXT rows
    // skip.
    if (release <= 8.9) {
      int stepover = 0;
      UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_STEPOVER_TYPE, &stepover));
      if (stepover == 1) UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STEPOVER_DIST, s));
    } else if (!std::strstr(kind, "FIX_TEXT")) {
      if (g_steep_percent == -100.0) {
        // The fallback is stored before the read, so the cache no longer says unread and the key
        // is asked for once until reset_setter_settings runs.
        g_steep_percent = 60;
        // 0 % would space the steep passes 0 apart: no spacing at all
        MY_read_config_value_in("fix_steep_cut_percent:", &g_steep_percent, kConfig, 1, 100, 60);
      }
      // The second spacing is the steep one, a percentage of the step: s = 0.2 at 60 percent gives
      // 0.12.
      call_steady_pass_spacing(oper, s, g_steep_percent * 0.01 * s);
    }
  }
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_SPINDLE_RPM, row->oper.speed));
  set_feed(oper, UF_PARAM_FEED_CUT, row->oper.feed);
  // Library feeds cover the moves around the cut; spindle speed and cutting feed come from the row
  // in either case. The traversal feed is left as it is on fixed contour operations.
  if (settings->use_tool_lib_para && tool) {
    set_feed(oper, UF_PARAM_FEED_APPROACH, tool->approach_feed);
    set_feed(oper, UF_PARAM_FEED_ENGAGE, tool->engage_feed);
    set_feed(oper, UF_PARAM_FEED_FIRST_CUT, tool->first_cut_feed);
    if (subtype != UF_mach_fixed_contour_subtype) set_feed(oper, UF_PARAM_FEED_TRAVERSAL, tool->traversal_feed);
    set_feed(oper, UF_PARAM_FEED_RETRACT, tool->retract_feed);
  }
  if (subtype == UF_mach_fixed_contour_subtype && settings->require_fix_mach_angle && !std::strstr(kind, "FLOW") &&
      !std::strstr(kind, "TEXT"))
    set_cut_angle(oper, settings->fix_mach_angle);
  // FIX_TEXT takes the seventh text whatever its class, and classes 1 to 6 take texts 0 to 5. Any
  // other class gives an empty text, and then no attribute is written.
  const char *text = std::strstr(kind, "FIX_TEXT") ? g_rmf_texts[6]
                     : row_class >= 1 && row_class <= 6 ? g_rmf_texts[row_class - 1]
                                                        : "";
  if (text[0]) set_obj_string_att(oper, "OPER_RMF_DES", text);
  return 1;
}

// Gives the operation its cut-region start points, from the row's own list for option 9 and from
// the run's shared sets otherwise. The angle counts only for fixed contour operations. Points are
// added to those already there, so a second call needs the old ones removed first, as
// reset_fix_angle_oper does.
void set_oper_start_point(tag_t oper, const operation_row *row, int angle) {
  if (g_angle_type_start == -100.0 && !read_once("fix_mach_angle_type:", &g_angle_type_start, -PLAN_CODE_LIMIT, PLAN_CODE_LIMIT))
    return;
  int type = 0, subtype = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(oper, &type, &subtype)) != 0) return;
  if (type != UF_machining_operation_type || subtype == UF_mach_drill_subtype) return;
  const start_point_set *set = planner_start_points();
  double release = 0;
  MY_ask_nx_release_int(&release);
  bool records = release >= 4 && release < 5;
  if (row->oper.start_pt == 9) {
    UF_CAMGEOM_custom_point_t *recs[PLANNER_START_POINT_MAX];
    tag_t points[PLANNER_START_POINT_MAX];
    int count = 0;
    if (!row->start_pt_list) return;
    create_start_poin(row->start_pt_list, recs, points, &count);
    if (count > 0) {
      if (records) {
        std::vector<UF_CAMGEOM_custom_point_t> data;
        for (int i = 0; i < count; ++i)
          if (recs[i]) data.push_back(*recs[i]);
        if (!data.empty())
          UF_CALL(UF_CAMGEOM_append_custom_points(oper, UF_CAMGEOM_cut_region_start_type,
                                                  static_cast<int>(data.size()), data.data()));
      } else {
        call_cutter_entry_locator(oper, count, points);
      }
    }
    // The records belong to this function once created. They are freed after the host call, and
    // the vector above holds copies of them, not pointers.
    for (int i = 0; i < count; ++i) UF_free(recs[i]);
    return;
  }
  append_set_points(oper, set, start_set_of(*row, set, angle, subtype, g_angle_type_start));
}

// Maps whole degrees to a side set without wrapping: 45 gives 6, 46 gives 4, 135 and 225 give 1,
// 226 gives 5, 316 gives 6. Values such as -1 or 370 give -1, which append_set_points takes as
// nothing to add.
int start_set_of_angle(int angle) {
  if (angle >= 135 && angle <= 225) return 1;                          // front middle
  if (angle > 225 && angle <= 315) return 5;                           // right middle
  if ((angle > 315 && angle <= 360) || (angle >= 0 && angle <= 45)) return 6;   // back middle
  if (angle > 45 && angle < 135) return 4;                             // left middle
  return -1;
}

// Turns an existing fixed contour operation to a new cut angle and moves its start points to the
// matching side. Rows with their own points (option 9), FLOW and TEXT rows and negative angles
// return 0 with the operation unchanged.
int reset_fix_angle_oper(tag_t oper, const operation_row *row, int angle) {
  int type = 0, subtype = 0;
  if (UF_OBJ_ask_type_and_subtype(oper, &type, &subtype) != 0 || type != UF_machining_operation_type ||
      subtype != UF_mach_fixed_contour_subtype || angle < 0 || row->oper.start_pt == 9 ||
      std::strstr(row->oper.oper_name, "FLOW") || std::strstr(row->oper.oper_name, "TEXT"))
    return 0;
  // The old points must go first, since the next call appends and would leave both sides' points
  // on the operation.
  UF_CALL(UF_CAMGEOM_delete_custom_points(oper, UF_CAMGEOM_cut_region_start_type));
  append_set_points(oper, planner_start_points(), start_set_of_angle(angle));
  set_cut_angle(oper, angle);
  return 1;
}

// Lists the electrodes' solids first, in list order, then each further body that owns one of the
// faces, once only. The array is host memory that the caller frees with UF_free.
int get_sel_face_body_and_shee(const elec_cam_data *electrodes, const tag_t *faces, int count, tag_t **bodies,
                               int *body_count) {
  *bodies = nullptr;
  *body_count = 0;
  for (const elec_cam_data *e = electrodes; e; e = e->next)
    if (!grow(bodies, body_count, e->elec_data.elec_tag)) {
      planner_message("get_sel_face_body_and_shee_01");
      return 1;
    }
  for (int i = 0; i < count; ++i) {
    tag_t body = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_face_body(faces[i], &body)) != 0 || body == NULL_TAG) continue;
    bool known = false;
    for (int k = 0; k < *body_count; ++k) known = known || (*bodies)[k] == body;
    if (!known && !grow(bodies, body_count, body)) {
      planner_message("get_sel_face_body_and_shee_01");
      return 1;
    }
  }
  return 1;
}

// Splits a row's faces for one electrode: its own faces among them come first, then faces of
// bodies outside the electrode list that lie over it. The bodies of those outside faces come
// before the electrode's solid in the body list. On success the caller owns both arrays; on
// failure they are already freed and null.
int get_solid_and_list_face_same_fac(const elec_cam_data *electrodes, const elec_cam_data *e, const tag_t *faces,
                                     int count, int code, tag_t **out_faces, int *face_count, tag_t **bodies,
                                     int *body_count) {
  *out_faces = nullptr;
  *bodies = nullptr;
  *face_count = *body_count = 0;
  // A face left out (its body or box unread, reported) or lists that could
  // not grow would build the row on part of its faces: the step fails after
  // its message, so the Apply is taken back rather than called done.
  auto fail = [&](const char *key) {
    UF_free(*out_faces);
    UF_free(*bodies);
    *out_faces = *bodies = nullptr;
    *face_count = *body_count = 0;
    if (key) planner_message(key);
    planner_note_step_failure();
    return 0;
  };
  tag_t solid = e->elec_data.elec_tag;
  // No faces means the whole solid is machined: one body, an empty face list.
  if (count <= 0) return grow(bodies, body_count, solid) ? 1 : fail("get_solid_and_list_face_same_fac_01");
  int a = code / 100;
  // The hundreds of the code must be 1 to 6 and the remainder 1 to 4: 302 passes, 305 and 702 are
  // refused. The hundreds later pick the two axes compared.
  if (a < 1 || a > 6 || code % 100 < 1 || code % 100 > 4) return fail("get_solid_and_list_face_same_fac_03");
  uf_list_p_t list = nullptr;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &list)) != 0) return fail(nullptr);
  // ok has three states: 1 is good, 0 a failed host call that has been reported already, -1 a list
  // that could not grow and still needs its message.
  int n = 0, ok = UF_CALL(UF_MODL_ask_list_count(list, &n)) == 0;
  for (int i = 0; i < n && ok; ++i) {
    tag_t f = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(list, i, &f)) != 0) ok = 0;
    // The break keeps a face that appears twice in the input from being added twice.
    for (int k = 0; k < count && ok; ++k)
      if (faces[k] == f) {
        if (!grow(out_faces, face_count, f)) ok = -1;
        break;
      }
  }
  // The host's face list is released before ok is looked at, so the failing exit frees it too.
  UF_MODL_delete_list(&list);
  if (ok != 1) return fail(ok < 0 ? "get_solid_and_list_face_same_fac_02" : nullptr);
  // Faces of other bodies that stand over the electrode across the axis.
  const int u = a >= 5 ? 1 : 0, v = a <= 2 ? 1 : 2;   // the two axes across the tool axis
  for (int k = 0; k < count; ++k) {
    tag_t body = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_face_body(faces[k], &body)) != 0) return fail(nullptr);
    // Faces on any listed electrode are passed over: this electrode's own were collected above,
    // and another's are found when that electrode is e.
    if (in_list(electrodes, body)) continue;
    double fmin[3], fmax[3];
    // measured as the electrode's box is: along its own frame when it has one
    const bool boxed =
        e->elec_data.own_frame ? elec_face_box(e, faces[k], fmin, fmax) : MY_face_box(faces[k], fmin, fmax);
    if (!boxed) return fail(nullptr);
    const double *bmin = e->elec_data.elec_box_min, *bmax = e->elec_data.elec_box_max;
    bool overlap = true;
    // Both axes must overlap with a margin of 1 on each side. For an electrode from 0 to 20, a
    // face from 20.5 to 30 counts (19.5 < 20), while one starting at 21 does not (20 < 20 fails).
    for (int axis : {u, v})
      overlap = overlap && fmin[axis] - 1 < bmax[axis] && fmax[axis] + 1 > bmin[axis];
    if (!overlap) continue;
    if (!grow(out_faces, face_count, faces[k])) return fail("get_solid_and_list_face_same_fac_02");
    bool known = false;
    for (int i = 0; i < *body_count; ++i) known = known || (*bodies)[i] == body;
    if (!known && !grow(bodies, body_count, body)) return fail("get_solid_and_list_face_same_fac_01");
  }
  // The solid joins only when some face was found, its own or an outside one. Two empty lists with
  // a return of 1 therefore mean that this electrode has nothing in the row.
  if (*face_count > 0 && !grow(bodies, body_count, solid)) return fail("get_solid_and_list_face_same_fac_01");
  return 1;
}

// Despite the name, the result is the largest gap between the electrode's box and its body over
// the four sides across the tool axis: gaps of 2, 2, 3 and 5 give 5. It is 0 without an electrode,
// without an EDM face or for a whole solid, and the return is 1 in every case.
int ask_box_body_min_dist(const elec_cam_data *e, double *dist) {
  *dist = 0;
  if (!e || e->elec_data.elec_edm_face == NULL_TAG || e->elec_data.whole_solid) return 1;
  int d = e->elec_data.elec_dir < 0 ? -e->elec_data.elec_dir : e->elec_data.elec_dir;
  int axes[2];
  if (d == 1) axes[0] = 0, axes[1] = 1;
  else if (d == 2) axes[0] = 0, axes[1] = 2;
  else if (d == 3) axes[0] = 1, axes[1] = 2;
  else return 1;
  const cam_elec_data &c = e->elec_data;
  // Starting from 0 keeps a body that reaches past its box from giving a negative distance.
  double best = 0;
  for (int i : axes) {
    best = std::max(best, c.elec_box_max[i] - c.elec_body_max[i]);
    best = std::max(best, c.elec_body_min[i] - c.elec_box_min[i]);
  }
  *dist = best;
  return 1;
}

// ---- the common steps

namespace setters {

bool has(const char *kind, const char *key) { return std::strstr(kind, key) != nullptr; }

// A key matches anywhere inside the kind, so kinds with extra text around the key are caught as
// well.
bool has_any(const char *kind, std::initializer_list<const char *> keys) {
  for (const char *k : keys)
    if (std::strstr(kind, k)) return true;
  return false;
}

bool zero_s(const char *kind) { return check_oper_key_zero(kind, "-S") != 0; }

// An empty name, exactly "N", or "none" in any letter case means no reference tool.
bool ref_tool_named(const operation_row &row) {
  const char *n = row.oper.ref_tool_name;
  if (!n[0] || std::strcmp(n, "N") == 0) return false;
  char lower[8] = "";
  // Setting bit 0x20 folds ASCII capitals to small letters. The length test below keeps longer
  // names that merely begin with "none" as real tools.
  for (int i = 0; i < 5 && n[i]; ++i) lower[i] = static_cast<char>(n[i] | 0x20);
  return !(std::strlen(n) == 4 && std::strncmp(lower, "none", 4) == 0);
}

// Gathers what a setter needs before it creates operations, each step using the one before:
// library tool, stock, host tool, optional reference tool, shift. It stops at the first failure,
// so on false the later fields of t have not been filled here.
bool prepare_row(const setter_args &a, bool face_rule, int floor_flag, bool want_ref, RowTools *t) {
  const operation_row &row = a.rows[a.row_index];
  if (!find_tool_rec_by_name(row.oper.tool_name, &t->tool)) {
    prompt_tool_lib_not_too(row.oper.tool_name);
    return false;
  }
  int base = ask_stock_base_class(a.settings);
  int ok = face_rule ? calc_face_stock_data(&row, a.settings, base, floor_flag, &t->stock)
                     : calc_cav_stock_data(&row, a.settings, base, floor_flag, &t->stock);
  if (!ok) return false;
  const char *kind = row.oper.oper_name;
  // A kind that zero_s accepts is programmed with the library tool's real size and no shift. Other
  // kinds use the substitute diameter and corner from the stock calculation, and tran_z moves the
  // path to make up for it.
  double dia = zero_s(kind) ? t->tool->tool_dia : t->stock.fool_tool_dia;
  double corner = zero_s(kind) ? t->tool->tool_r : t->stock.fool_tool_r;
  if (!create_too(dia, corner, t->tool, &t->nx_tool)) return false;
  if (want_ref && ref_tool_named(row)) {
    if (!find_tool_rec_by_name(row.oper.ref_tool_name, &t->ref)) {
      prompt_tool_lib_not_too(row.oper.ref_tool_name);
      return false;
    }
    if (!with_tool_struct_data_create_too(t->ref, &t->nx_ref)) return false;
  }
  t->shift = zero_s(kind) ? 0 : t->stock.tran_z;
  return true;
}

// The factory answers no operation without saying why (a host call failed
// inside it; the row's kind was checked against the template before): the
// failure is counted, so the Apply that misses the operation is taken back
// whole instead of keeping the other rows as done.
tag_t create_oper(const setter_args &a, const RowTools &t, tag_t geometry) {
  tag_t oper = call_machining_step_factory(a.template_type, a.oper_name, a.program_parent, t.nx_tool, geometry);
  if (oper == NULL_TAG) {
    char text[FRAME_TEXT_BUFSIZE] = "";
    if (!planner_text("create_oper_01", text)) text[0] = '\0';
    MY_report_failure((std::string("\n") + text + " " + a.oper_name).c_str());
  }
  return oper;
}

void mark_auto(tag_t oper) { MY_set_obj_int_attr(oper, "IS_KX_AUTO_OPER", 1); }

// Kinds accepted by zero_s keep the stock the operation already has and get a shift of 0. For the
// rest this sets the shift that shift_and_name applies, so it has to run before that.
void set_stocks(tag_t oper, const setter_args &a, RowTools *t, bool with_floor, bool part_use) {
  const char *kind = a.rows[a.row_index].oper.oper_name;
  if (zero_s(kind)) {
    t->shift = 0;
    return;
  }
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_PART, t->stock.part_stock));
  if (with_floor) UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_FLOOR, t->stock.floor_stock));
  // The part-use setting is touched only when the floor stock was written and differs from the
  // part stock.
  if (part_use && with_floor && t->stock.part_stock != t->stock.floor_stock) {
    int use = 0;
    UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_STOCK_PART_USE, &use));
    if (use == 1) UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_STOCK_PART_USE, UF_PARAM_stock_part_use_as_is));
  }
  t->shift = t->stock.tran_z;
}

void shift_and_name(tag_t oper, const setter_args &a, const RowTools &t) {
  // An unshifted path is neither moved nor has its tool renamed.
  if (t.shift == 0) return;
  tran_tool_path_z(oper, t.shift, 0);
  name_tool_with_dia(oper, a.rows[a.row_index].oper.oper_name, t.shift);
}

bool append_oper(const setter_args &a, tag_t oper) {
  operation_row &row = a.rows[a.row_index];
  if (!grow(&row.oper_p, &row.oper_count, oper)) {
    prompt_allocate_memory_er();
    return false;
  }
  return true;
}

// The constant false lets a caller delete the operation and report refusal in one return
// statement.
bool drop_refused_oper(tag_t oper) {
  UF_CALL(UF_OBJ_delete_object(oper));
  return false;
}

void append_items(tag_t oper, int kind, const std::vector<tag_t> &objects) {
  if (objects.empty()) return;
  // The host call takes a non-const array, so it works on a copy of the caller's list.
  std::vector<tag_t> copy = objects;
  UF_CALL(UF_CAMGEOM_append_items(oper, kind, static_cast<int>(copy.size()), copy.data(), nullptr));
}

namespace {

double real_param(tag_t object, int index) {
  double v = 0;
  UF_CALL(UF_PARAM_ask_double_value(object, index, &v));
  return v;
}

// How much nearer its check geometry the library tool comes than the tool
// a path was made for, once the path is moved by `shift`: the tool wider
// by the difference a side and moved along the axis, every point of it
// within the length of both of where the made tool's was.
double moved_clearance(double library_dia, double programmed_dia, double shift) {
  // A library tool of 16 against a programmed 10 with a shift of 4 gives hypot(3, 4) = 5. A
  // narrower library tool adds nothing sideways, which leaves the length of the shift.
  return std::hypot(std::max(library_dia - programmed_dia, 0.0) / 2, shift);
}

bool has_check_items(tag_t oper) {
  int n = 0;
  tag_t *items = nullptr;
  if (UF_CALL(UF_CAMGEOM_ask_items(oper, UF_CAM_check, &n, &items)) != 0) return false;
  UF_free(items);
  return n > 0;
}

}  // namespace

// Adds the blocks as check geometry and raises the check stock by the clearance the real tool
// loses: 1 with a loss of 5 becomes 6. The rise is added to the current value, so a second call
// would add it again; pass all blocks at once.
void append_check_blocks(tag_t oper, const RowTools &t, const std::vector<tag_t> &blocks) {
  if (blocks.empty()) return;
  append_items(oper, UF_CAM_check, blocks);
  double extra = moved_clearance(t.tool->tool_dia, real_param(t.nx_tool, UF_PARAM_TL_DIAMETER), t.shift);
  if (extra > 0) UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_CHECK, real_param(oper, UF_PARAM_STOCK_CHECK) + extra));
}

void carry_check_clearance(tag_t source, tag_t copy, double library_dia, double copy_dia, double copy_shift) {
  if (!has_check_items(copy)) return;
  double source_shift = 0;
  if (!read_obj_real_att(source, "KX_AUTO_OPER_TRAN_Z", &source_shift)) source_shift = 0;
  tag_t source_tool = NULL_TAG;
  UF_CALL(UF_OPER_ask_cutter_group(source, &source_tool));
  // Without a cutter the library diameter stands in, which makes the sideways part of the source's
  // allowance zero.
  double programmed = source_tool != NULL_TAG ? real_param(source_tool, UF_PARAM_TL_DIAMETER) : library_dia;
  // The source's allowance is taken off to recover the intended clearance, then the copy's own is
  // added. A source stock of 6 with an allowance of 5 means 1; a copy that needs 3 gets 4.
  double meant = real_param(source, UF_PARAM_STOCK_CHECK) - moved_clearance(library_dia, programmed, source_shift);
  double wanted = meant + moved_clearance(library_dia, copy_dia, copy_shift);
  if (std::abs(wanted - real_param(copy, UF_PARAM_STOCK_CHECK)) > 1e-9)
    UF_CALL(UF_PARAM_set_double_value(copy, UF_PARAM_STOCK_CHECK, wanted));
}

void check_blocks_of(const setter_args &a, const elec_cam_data *e, std::vector<tag_t> *others, tag_t *own) {
  *own = NULL_TAG;
  for (const check_block_rec *c = a.check_blocks; c; c = c->next) {
    if (c->elec_tag == e->elec_data.elec_tag) {
      if (*own == NULL_TAG) *own = c->check_solid_tag;
    } else if (static_cast<int>(others->size()) < count_elec_list(a.electrodes) - 1) {
      others->push_back(c->check_solid_tag);
    }
  }
}

std::vector<tag_t> area_faces(const operation_row &row) {
  if (!row.area_face_p || row.area_face_count <= 0) return {};
  return std::vector<tag_t>(row.area_face_p, row.area_face_p + row.area_face_count);
}

bool electrode_faces(const setter_args &a, const elec_cam_data *e, const std::vector<tag_t> &faces,
                     std::vector<tag_t> *own_faces, std::vector<tag_t> *solids) {
  tag_t *own = nullptr, *bodies = nullptr;
  int nf = 0, nb = 0;
  const int got = get_solid_and_list_face_same_fac(a.electrodes, e, faces.data(), static_cast<int>(faces.size()),
                                                   a.code, &own, &nf, &bodies, &nb);
  // The host arrays are copied into vectors and freed at once. After a failure both counts are 0,
  // so the vectors come out empty.
  own_faces->assign(own, own + nf);
  solids->assign(bodies, bodies + nb);
  UF_free(own);
  UF_free(bodies);
  return got != 0;
}

bool skip_for_reference(const operation_row &row, const RowTools &t, const elec_cam_data *e) {
  if (!ref_tool_named(row) || !t.ref) return false;
  // The reference tool must be larger in diameter or corner to leave anything to cut. Against a
  // reference of 10 with corner 1, a tool of 10 with corner 1 is skipped and one with corner 0.5
  // goes on.
  if (t.tool->tool_dia >= t.ref->tool_dia && t.tool->tool_r >= t.ref->tool_r) return true;
  // Even with a smaller tool, the electrode is skipped when the row has no area faces and the
  // electrode has no pair areas.
  return row.area_face_count <= 0 && !e->pair_area_list;
}

}  // namespace setters
