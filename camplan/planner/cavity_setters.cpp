// The cavity-milling setters: one operation over all electrodes, or one per
// electrode with the other electrodes' check blocks as check geometry; cut
// levels by kind; the horizontal clearance of roughing.
#define UF_CALL_SOURCE "operation_row_planner"
#include <cstring>
#include <vector>

#include "my_func.h"
#include "planner_build.h"
#include "setter_common.hpp"
#include "uf.h"
#include "uf_param.h"

using namespace setters;

namespace {

// Builds the cavity-milling operations of one table row, with a small kind record steering shared
// code. Each exported setter hands its record to run, which prepares the row once and then takes
// either the single-operation path or the per-electrode loop. Both create the operation and attach
// its geometry first, then pass it to finish, which sets stocks, parameters, cut levels, shift and
// name in that order and appends it last. A result of 0 means the row stopped, 1 that it went
// through.
const char *const kConfig = "D:\\kx_conf\\config_cam.def";

// Picks the level setter in cut_levels. With kNone the levels stay as they are, unless the row
// gives a depth point, which overrides every kind.
enum class Levels { kTop, kElectrodeTop, kNone, kEdm, kMaxEdm, kRange };

struct CavityKind {
  // Counts only from two electrodes up: with a single one, run takes the shared path whatever this
  // says.
  bool per_electrode;
  Levels levels;
  bool clearance;
};

// Horizontal clearance of kinds with CAV_: a percent of the tool diameter.
void set_clearance(tag_t oper, const operation_row &row, const RowTools &t) {
  // -100.0 marks a value not read yet. Once read, a value is kept in these statics, so a later
  // edit of the config file is not seen by the loaded library.
  static double with_ref = -100.0, without_ref = -100.0, required = -100.0;
  if (!has(row.oper.oper_name, "CAV_")) return;
  // each has its default: a value that is no number or lies outside what
  // the key takes gives it, said
  auto read = [](const char *key, double lo, double hi, double fallback, double *cache) {
    // The fallback is stored before the read, so the cache holds a usable value even if the call
    // leaves it untouched.
    if (*cache != -100.0) return;
    *cache = fallback;
    MY_read_config_value_in(key, cache, kConfig, lo, hi, fallback);
  };
  read("require_set_kc_eng_horizontal_len:", -1e9, 1e9, 1, &required);
  read("cav_kc_eng_horizontal_len:", 0, 1000, 40, &without_ref);
  read("cav_two_kc_eng_horizontal_len:", 0, 1000, 30, &with_ref);
  // A configured 0 switches the whole step off and leaves the operation's own clearance; any other
  // value, negative ones included, lets it run.
  if (required == 0) return;
  double percent = ref_tool_named(row) ? with_ref : without_ref;
  // The percent applies to the library tool's diameter: a tool of 10 at 40 percent gives 10 * 40 *
  // 0.01 = 4.
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CLR_HORIZ, t.tool->tool_dia * percent * 0.01));
}

// false after the level setter's message.
bool cut_levels(const setter_args &a, const CavityKind &k, tag_t oper, const RowTools &t, const elec_cam_data *e,
                tag_t frame_group) {
  const operation_row &row = a.rows[a.row_index];
  // A given depth point replaces the kind's own rule. The range kind passes no offset, the others
  // the negated shift, so a shift of 0.1 goes in as -0.1.
  if (row.depth_pt_given)
    return set_cut_depth_valu(oper, row.depth_pt, k.levels == Levels::kRange ? 0 : -t.shift, a.workpiece) != 0;
  switch (k.levels) {
    case Levels::kTop: return set_cut_depth_cav_to(oper, t.stock.floor_stock + 0.001, a.workpiece, a.electrodes) != 0;
    case Levels::kElectrodeTop: return set_cut_depth_cav_top_f(e, oper, t.stock.floor_stock + 0.001, a.workpiece) != 0;
    case Levels::kEdm: return set_cut_depth_ed(oper, frame_group, e, -t.shift, 0, row.oper.rmf) != 0;
    case Levels::kMaxEdm: return set_cut_max_depth_ed(oper, a.workpiece, a.electrodes, -t.shift, 0) != 0;
    case Levels::kRange: return set_cut_depth_cav_top_f_range(e, oper, 0, a.workpiece) != 0;
    case Levels::kNone: break;
  }
  return true;
}

// Steps 7 on for one operation; false when the row stops.
bool finish(const setter_args &a, const CavityKind &k, tag_t oper, RowTools &t, const elec_cam_data *e,
            tag_t frame_group) {
  const operation_row &row = a.rows[a.row_index];
  mark_auto(oper);
  UF_CALL(UF_OPER_set_ref_cutter(oper, t.nx_ref));
  set_stocks(oper, a, &t, true, true);
  set_oper_par(&row, oper, t.tool, a.settings, ask_stock_base_class(a.settings), row.oper.rmf);
  // Levels come before the shift and the append, so an operation whose levels are refused is
  // dropped and never reaches the row.
  if (!cut_levels(a, k, oper, t, e, frame_group)) return drop_refused_oper(oper);
  shift_and_name(oper, a, t);
  set_oper_start_point(oper, &row, a.settings->fix_mach_angle);
  if (k.clearance) set_clearance(oper, row, t);
  return append_oper(a, oper);
}

int one_for_all(const setter_args &a, const CavityKind &k, RowTools &t) {
  const operation_row &row = a.rows[a.row_index];
  std::vector<tag_t> faces = area_faces(row);
  tag_t oper = NULL_TAG;
  if (faces.empty()) {
    oper = create_oper(a, t, a.workpiece);
    if (oper == NULL_TAG) return 0;
  } else {
    tag_t *bodies = nullptr;
    int n = 0;
    get_sel_face_body_and_shee(a.electrodes, faces.data(), static_cast<int>(faces.size()), &bodies, &n);
    // More bodies than electrodes, say 3 for 2, means the faces touch solids beyond the list. The
    // operation then names its own parts and sits under the MCS instead of inheriting the
    // workpiece's.
    bool own_bodies = n > count_elec_list(a.electrodes);
    oper = create_oper(a, t, own_bodies ? a.mcs : a.workpiece);
    if (oper != NULL_TAG && own_bodies) append_items(oper, UF_CAM_part, std::vector<tag_t>(bodies, bodies + n));
    // The bodies were copied into a vector above, and freeing here, ahead of the null check,
    // covers both exits.
    UF_free(bodies);
    if (oper == NULL_TAG) return 0;
    append_items(oper, UF_CAM_cut_area, faces);
  }
  const elec_cam_data *only = count_elec_list(a.electrodes) == 1 ? a.electrodes : nullptr;
  return finish(a, k, oper, t, only ? only : a.electrodes, a.workpiece) ? 1 : 0;
}

int per_electrode(const setter_args &a, const CavityKind &k, RowTools &t) {
  const operation_row &row = a.rows[a.row_index];
  std::vector<tag_t> faces = area_faces(row);
  for (const elec_cam_data *e = a.electrodes; e; e = e->next) {
    // Only the EDM-level kind drops electrodes by the reference test; a skipped electrode is no
    // failure and the loop goes on.
    if (k.levels == Levels::kEdm && skip_for_reference(row, t, e)) continue;
    std::vector<tag_t> own_faces, solids;
    if (!electrode_faces(a, e, faces, &own_faces, &solids)) return 0;
    if (solids.empty()) continue;
    tag_t oper = create_oper(a, t, a.mcs);
    if (oper == NULL_TAG) return 0;
    append_items(oper, UF_CAM_part, solids);
    append_items(oper, UF_CAM_cut_area, own_faces);
    // The neighbours' blocks become check geometry, while the electrode's own block, when there is
    // one, becomes the blank.
    std::vector<tag_t> others;
    tag_t own = NULL_TAG;
    check_blocks_of(a, e, &others, &own);
    append_check_blocks(oper, t, others);
    if (own != NULL_TAG) append_items(oper, UF_CAM_blank, {own});
    if (!finish(a, k, oper, t, e, a.mcs)) return 0;
  }
  return 1;
}

int run(const setter_args *a, const CavityKind &k) {
  RowTools t;
  if (!prepare_row(*a, false, 1, true, &t)) return 0;
  if (k.per_electrode && count_elec_list(a->electrodes) >= 2) return per_electrode(*a, k, t);
  return one_for_all(*a, k, t);
}

}  // namespace

// The three values are per_electrode, levels and clearance, in that order; the two top kinds leave
// the horizontal clearance alone.
int CAV_TO(const setter_args *a) { return run(a, {false, Levels::kTop, false}); }
int CAV_FK_TO(const setter_args *a) { return run(a, {true, Levels::kElectrodeTop, false}); }
int CAV_BO(const setter_args *a) { return run(a, {false, Levels::kNone, true}); }
int CAV_FK_BO(const setter_args *a) { return run(a, {true, Levels::kNone, true}); }
int CAV_ED(const setter_args *a) { return run(a, {true, Levels::kEdm, true}); }
int CAV_MAX_ED(const setter_args *a) { return run(a, {false, Levels::kMaxEdm, true}); }
int CAV_E_TO_BO(const setter_args *a) { return run(a, {true, Levels::kRange, true}); }
