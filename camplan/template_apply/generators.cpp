// The generators that make one operation for all the electrodes from a
// template operation.
#define UF_CALL_SOURCE "toolpath_template_apply"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "elec_name_note.h"
#include "kx_cam_setup.h"
#include "machprice.h"
#include "my_func.h"
#include "oper_cut_data.h"
#include "planbuild.h"
#include "program_folder_titler.h"
#include "template_apply.h"
#include "tpl_texts.h"
#include "tree_rows.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "call_report.h"
#include "generators.h"

namespace tplgen {

TopStocks set_top_stocks(const GenCall &c, tag_t oper) {
  TopStocks t;
  double s = 0;
  StockSource from = stock_of(c, &s);
  if (from == kTemplate) {
    double n = marker_number(c.node, "-S"), p = 0, f = 0;
    UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_PART, &p));
    UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_FLOOR, &f));
    if (p < 0) p = 0;
    if (f < 0) t.tool_offset = f, t.has_offset = true, f = 0;
    t.depth_stock = p;
    if (n != 0) set_oper_part_floor_stock(oper, p + n, f + n);
  } else if (from == kDialog) {
    if (s < 0) set_oper_part_floor_stock(oper, 0, 0), t.tool_offset = s, t.has_offset = true;
    else set_oper_part_floor_stock(oper, s, s), t.depth_stock = s;
  }
  return t;
}

int CAV_TO(const GenCall &c) {
  tag_t tool = NULL_TAG;
  tag_t oper = make_operation(c, c.run->workpiece, &tool, true);
  if (oper == NULL_TAG) return 0;
  take_pending_faces(c.node, oper);
  TopStocks t = set_top_stocks(c, oper);
  apply_cut_data(c, oper, tool);
  // A picked level takes no tool Z offset: a negative stock only leaves
  // the stocks at 0.
  PickedLevel picked = level_at_picked_point(c.node, oper, c.run->workpiece);
  if (picked == kLevelRefused) return 0;
  if (picked == kNoPickedLevel) {
    if (t.has_offset) set_tool_z_offset(oper, t.tool_offset), t.depth_stock = 0;
    if (!set_cut_depth_cav_to(oper, t.depth_stock + 0.001, c.run->workpiece, c.run->elec_list)) return 0;
  }
  if (!z_offset(c, oper)) return 0;
  start_points(c, oper);
  return record_and_offer(c, oper, "CAV_TO_13:") ? 1 : 0;
}

// CAV_BO and CAV_MAX_ED: dialog stocks as they are; the levels of the
// template, or for CAV_MAX_ED the deepest EDM base level.
int cavity_bottom(const GenCall &c, bool deepest, const char *allocation_key) {
  tag_t tool = NULL_TAG;
  tag_t oper = make_operation(c, c.run->workpiece, &tool, true);
  if (oper == NULL_TAG) return 0;
  take_pending_faces(c.node, oper);
  set_stock_plain(c, oper);
  apply_cut_data(c, oper, tool);
  PickedLevel picked = level_at_picked_point(c.node, oper, c.run->workpiece);
  if (picked == kLevelRefused) return 0;
  if (picked == kNoPickedLevel && deepest && !set_cut_max_depth_ed(oper, c.run->workpiece, c.run->elec_list, 0, 0))
    return 0;
  if (!z_offset(c, oper)) return 0;
  start_points(c, oper);
  return record_and_offer(c, oper, allocation_key) ? 1 : 0;
}

// Raises the bottom level to the electrodes' shared EDM base level + 0.1
// when they all lie on the MCS axis with an EDM part at one level.
int check_electrodes_edm_depth(const GenCall &c, tag_t oper) {
  const elec_cam_data *first = c.run->elec_list;
  if (!first) {
    tpl_message("check_elec_edm_z_dept_01:");
    return 0;
  }
  for (const elec_cam_data *e = first; e; e = e->next) {
    if (!check_dir_code_axis(c.run->mcs_code, e->elec_data.elec_dir) || e->elec_data.whole_solid) return 1;
    double axis[3] = {0, 0, 0};
    dir_code_axis(c.run->mcs_code, axis);
    double a = 0, b = 0;
    for (int k = 0; k < 3; k++) a += axis[k] * e->elec_data.edm_face_centre[k], b += axis[k] * first->elec_data.edm_face_centre[k];
    if (std::fabs(a - b) > 0.005) return 1;
  }
  return check_elec_edm_z_dept(first, oper, c.run->mcs_code) ? 1 : 0;
}

// The picked faces, else the face class's, as the cut area.
void append_cut_area(const GenCall &c, tag_t oper) {
  if (take_pending_faces(c.node, oper)) return;
  std::vector<tag_t> faces(c.faces, c.faces + c.face_count);
  UF_CAMGEOM_append_items(oper, UF_CAM_cut_area, c.face_count, faces.data(), nullptr);
}

int ZLE_FACE_angl(const GenCall &c) {
  if (c.face_count == 0 && !has_pending_faces(c.node)) return 1;
  if (!mcs_aligned(c, "ZLE_FACE_angl_01:", "ZLE_FACE_angl_02:")) return 0;
  tag_t tool = NULL_TAG;
  tag_t oper = make_operation(c, c.run->workpiece, &tool, true);
  if (oper == NULL_TAG) return 0;
  append_cut_area(c, oper);
  set_stock_plain(c, oper);
  apply_cut_data(c, oper, tool);
  double r = 0;
  PickedLevel picked = level_at_picked_point(c.node, oper, c.run->workpiece);
  if (picked == kLevelRefused) return 0;
  if (picked == kNoPickedLevel && tool != NULL_TAG &&
      UF_CALL(UF_PARAM_ask_double_value(tool, UF_PARAM_TL_COR1_RAD, &r)) == 0 && r > 0 &&
      !set_cut_depth_offset_valu(oper, -r))
    return 0;
  if (!z_offset(c, oper)) return 0;
  if (!check_electrodes_edm_depth(c, oper)) return 0;
  picked_start_points(c, oper);
  return record_and_offer(c, oper, "ZLE_FACE_angl_18:") ? 1 : 0;
}

// The picked faces, else the given ones, as blank boundaries; false when
// one could not be appended (reported): the operation would cut without it.
bool append_blank_boundaries(const GenCall &c, tag_t oper, const tag_t *faces, int count) {
  UF_CAMBND_boundary_data_t data;
  set_bound_matrix_from_mcs(c.run->workpiece, &data);
  template_oper_node *n = c.node;
  bool picked = has_pending_faces(n);
  if (picked) faces = n->pending_faces, count = n->pending_face_count;
  bool appended = true;
  for (int i = 0; i < count && appended; i++)
    appended = UF_CALL(UF_CAMBND_append_bnd_from_face(oper, UF_CAM_blank, faces[i], &data)) == 0;
  if (picked) forget_pending_faces(n);
  return appended;
}

int FACE_AL(const GenCall &c) {
  if (c.face_count == 0 && !has_pending_faces(c.node)) return 1;
  tag_t tool = NULL_TAG;
  tag_t oper = make_operation(c, c.run->workpiece, &tool, false);
  if (oper == NULL_TAG) return 0;
  if (!append_blank_boundaries(c, oper, c.faces, c.face_count)) return 0;
  double s = 0, offset = 0;
  bool has_offset = false;
  StockSource from = stock_of(c, &s);
  if (from == kTemplate) {
    add_template_stock(c, oper);
  } else if (from == kDialog) {
    if (c.run->release < 7 && s < 0) set_tool_z_offset(oper, s), set_oper_part_floor_stock(oper, s, 0), offset = s, has_offset = true;
    else set_oper_part_floor_stock(oper, s, s);
  }
  if (name_has(c.node, "-Z")) {
    double z = marker_number(c.node, "-Z");
    if (has_offset) {
      if (z < 0 || z < -offset) {
        UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_TL_Z_OFFSET, offset + z));
      } else {
        UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_TL_Z_OFFSET, 0.0));
        UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_Z_OFFSET_TOG, 0));
        UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_FLOOR, offset + z));
      }
    } else {
      double f = 0;
      UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_FLOOR, &f));
      f += z;
      if (f < 0) set_tool_z_offset(oper, f), f = 0;
      UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_FLOOR, f));
    }
  }
  if (!check_and_set_face_bland_stoc(oper, 0.2)) return 0;
  picked_start_points(c, oper);
  apply_cut_data(c, oper, tool);
  return record_and_offer(c, oper, "FACE_AL_16:") ? 1 : 0;
}

// The floor stock of an EDM-level face operation: 0 for finish, 0.1 for
// rough and middle, by the operation's kind else its group's; a group of
// another kind too gives the dialog stock.
double floor_by_level(const GenCall &c, double s) {
  int kind = c.node->kind >= TPL_ROUGH && c.node->kind <= TPL_FINISH ? c.node->kind : c.group->kind;
  if (kind == TPL_FINISH) return 0;
  if (kind == TPL_ROUGH || kind == TPL_MIDDLE) return 0.1;
  return s;
}

// FACE_ED and FACE_BO: one face milling on the shared workpiece bounded by
// the electrodes' EDM faces (top false) or the faces their bases stand on.
int face_bounded(const GenCall &c, bool top) {
  const char *k01 = top ? "FACE_BO_01:" : "FACE_ED_01:", *k02 = top ? "FACE_BO_02:" : "FACE_ED_02:";
  // Electrodes taken without their EDM faces give the EDM-face milling
  // nothing to bound, and no electrode nothing to mill: nothing to do, not
  // a failure.
  if (!top && c.run->settings.radio_1 == 1) return 1;
  if (!mcs_aligned(c, k01, k02)) return 0;
  if (!c.run->elec_list) return 1;
  std::vector<tag_t> faces;
  for (const elec_cam_data *e = c.run->elec_list; e; e = e->next) {
    const cam_elec_data &d = e->elec_data;
    if (!check_dir_code_axis(c.run->mcs_code, d.elec_dir)) continue;
    if (top) {
      if (d.elec_top_face != NULL_TAG) faces.push_back(d.elec_top_face);
    } else if (!d.whole_solid && d.elec_edm_face != NULL_TAG) {
      faces.push_back(d.elec_edm_face);
    }
  }
  if (faces.empty()) return 1;   // no electrode has the faces it bounds: nothing to do
  tag_t tool = NULL_TAG;
  tag_t oper = make_operation(c, c.run->workpiece, &tool, false);
  if (oper == NULL_TAG) return 0;
  if (!append_blank_boundaries(c, oper, faces.data(), static_cast<int>(faces.size()))) return 0;
  double s = 0;
  StockSource from = stock_of(c, &s);
  if (from == kTemplate) add_template_stock(c, oper);
  else if (from == kDialog) set_oper_part_floor_stock(oper, s, top ? 0.0 : floor_by_level(c, s));
  if (name_has(c.node, "-Z")) {
    double f = 0;
    UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_FLOOR, &f));
    f += marker_number(c.node, "-Z");
    if (f < 0 && !top) set_tool_z_offset(oper, f);
    if (f < 0) f = 0;
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_FLOOR, f));
  }
  if (!check_and_set_face_bland_stoc(oper, top ? 2.0 : 0.2)) return 0;
  start_points(c, oper);
  apply_cut_data(c, oper, tool);
  return record_and_offer(c, oper, top ? "FACE_BO_16:" : "FACE_ED_16:") ? 1 : 0;
}

int FACE_ED(const GenCall &c) { return face_bounded(c, false); }
int FACE_BO(const GenCall &c) { return face_bounded(c, true); }

int FIX_angl(const GenCall &c) {
  if (c.face_count == 0 && !has_pending_faces(c.node)) return 1;
  tag_t tool = NULL_TAG;
  tag_t oper = make_operation(c, c.run->workpiece, &tool, false);
  if (oper == NULL_TAG) return 0;
  append_cut_area(c, oper);
  set_stock_plain(c, oper);
  apply_cut_data(c, oper, tool);
  // Only release 4 takes them, as custom points; the node keeps its list.
  if (release_4(c.run) && c.node->start_points) append_custom_start_points(oper, custom_points_of_list(c.node->start_points));
  return record_and_offer(c, oper, "FIX_angl_16:") ? 1 : 0;
}

// Lettering of the engraving notes in the block font (font 1 of the part's
// table) when the part has it.
// false when the preferences cannot be read or set (reported): the notes
// would be lettered in another font than the engraving is made for.
bool use_block_font() {
  UF_DRF_lettering_preferences_t l;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&l)) != 0) return false;
  l.general_text.font = 1;
  return UF_CALL(UF_DRF_set_lettering_preferences(&l)) == 0;
}

int FIX_TEX(const GenCall &c) {
  // Names are not engraved on electrodes taken without their EDM faces, and
  // an entry without a tool engraves nothing: nothing to do, not a failure.
  if (c.run->settings.radio_1 == 1 || !c.node->tool) return 1;
  // The engraving's settings first: one refused stops the entry with its
  // one message before the font is changed or any note made.
  if (!elec_name_note_settings_usable()) return 0;
  // The notes take the kind of the program group that holds the group of
  // that name in the tree (the look-up shows its own message).
  template_group_node *group = nullptr;
  template_prog_group_node *prog = nullptr;
  if (!with_prog_group_name_ask_prog_grou(c.run->tree, c.group->name, &group, &prog)) return 0;
  if (!mcs_aligned(c, "FIX_TEX_01:", "FIX_TEX_02:")) return 0;
  if (!use_block_font()) return 0;
  std::vector<tag_t> notes;
  for (const elec_cam_data *e = c.run->elec_list; e; e = e->next) {
    if (!check_dir_code_axis(c.run->mcs_code, e->elec_data.elec_dir)) continue;
    tag_t note = NULL_TAG;
    if (create_path_elec_name_not(e, c.node->tool->tool_dia / 2, &note, prog->kind) <= 0) return 0;
    notes.push_back(note);
  }
  tag_t tool = NULL_TAG;
  tag_t oper = make_operation(c, c.run->workpiece, &tool, false);
  if (oper == NULL_TAG) return 0;
  if (!notes.empty()) UF_CALL(UF_CAMTEXT_append_items(oper, static_cast<int>(notes.size()), notes.data()));
  apply_cut_data(c, oper, tool);
  return record_and_offer(c, oper, "FIX_TEX_15:") ? 1 : 0;
}

}  // namespace tplgen
