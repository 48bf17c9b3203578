// Generation: the CAM set-up shared by the electrodes, the generators that
// copy one template operation for the electrodes, and the driver that walks
// the template tree, builds what is missing and calculates.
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

namespace {

// ---- the set-up ------------------------------------------------------

bool append_class_arrays(face_angle_record *to, const face_angle_record *from, int skip_class) {
  for (int c = 0; c < PLAN_FACE_CLASS_COUNT; c++) {
    if (c == skip_class || from->count[c] == 0) continue;
    if (!plan_append_tags(&to->faces[c], &to->count[c], from->faces[c], from->count[c])) {
      MY_show_message("内存分配错误, 可能是内存不够的原因!");
      return false;
    }
  }
  return true;
}

void free_classes(face_angle_record *rec) {
  for (int c = 0; c < PLAN_FACE_CLASS_COUNT; c++) {
    if (rec->faces[c]) UF_free(rec->faces[c]);
    rec->faces[c] = nullptr;
    rec->count[c] = 0;
  }
}

bool analyse_electrodes(template_run *run) {
  elec_cam_data **tail = &run->elec_list;
  for (int i = 0; i < run->electrode_count; i++) {
    elec_cam_data *rec = static_cast<elec_cam_data *>(std::calloc(1, sizeof *rec));
    if (!rec) return false;
    int ok = 0;
    if (run->settings.radio_1 != 0) ok = analy_elec_data_edm_face(run->electrodes[i], rec);
    else
      for (int mode = 1; mode <= 3 && !ok; mode++) ok = analy_elec_data_cam(run->electrodes[i], rec, mode);
    if (!ok) {
      std::free(rec);
      return false;
    }
    *tail = rec, tail = &rec->next;
    for (int k = 0; k < 3; k++) {
      run->all_min[k] = i == 0 ? rec->elec_data.elec_box_min[k] : std::fmin(run->all_min[k], rec->elec_data.elec_box_min[k]);
      run->all_max[k] = i == 0 ? rec->elec_data.elec_box_max[k] : std::fmax(run->all_max[k], rec->elec_data.elec_box_max[k]);
    }
  }
  return true;
}

// ---- the frame of every generator ------------------------------------

struct GenCall {
  template_run *run;
  template_prog_group_node *prog;
  template_group_node *group;
  template_oper_node *node;
  std::vector<tag_t> *calc;
  const tag_t *faces;
  int face_count;
};

bool name_has(const template_oper_node *n, const char *marker) { return std::strstr(n->name, marker) != nullptr; }

double marker_number(const template_oper_node *n, const char *marker) {
  double v = 0;
  ask_oper_key_number(n->name, marker, &v);
  return v;
}

// The NX tool of a record: the part's of that name, else one made from it.
bool tool_of(const tool_libref_rec *rec, tag_t *tool) {
  *tool = NULL_TAG;
  if (!rec) return true;
  *tool = ask_tool_tag_by_name(rec->tool_name);
  if (*tool == NULL_TAG && !with_tool_struct_data_create_too(rec, tool)) *tool = NULL_TAG;
  return *tool != NULL_TAG;
}

// Tool, operation on the geometry group, reference tool.
tag_t make_operation(const GenCall &c, tag_t geometry, tag_t *tool_out, bool with_ref_tool) {
  tag_t tool = NULL_TAG;
  if (!tool_of(c.node->tool, &tool)) return NULL_TAG;
  tag_t oper = call_machining_step_factory(c.node->template_part, c.node->source_name, c.group->tag, tool, geometry);
  if (oper == NULL_TAG) return NULL_TAG;
  if (with_ref_tool && c.node->ref_tool) {
    tag_t ref = NULL_TAG;
    if (!tool_of(c.node->ref_tool, &ref)) return NULL_TAG;
    UF_CALL(UF_OPER_set_ref_cutter(oper, ref));
  } else {
    tag_t ref = NULL_TAG;
    if (UF_OPER_ask_ref_cutter(oper, &ref) == 0 && ref != NULL_TAG) UF_CALL(UF_OPER_set_ref_cutter(oper, NULL_TAG));
  }
  if (tool_out) *tool_out = tool;
  return oper;
}

// The dialog stock of the operation, or the template's plus the "-S"
// number; s is the dialog stock when one applies.
enum StockSource { kNone, kDialog, kTemplate };
StockSource stock_of(const GenCall &c, double *s) {
  *s = 0;
  if (name_has(c.node, "-S")) return kTemplate;
  return ask_oper_stock_value(&c.run->settings, c.group, c.node, c.prog->kind, s) ? kDialog : kNone;
}

// The template's stocks plus the "-S" number (0 leaves them as they are).
void add_template_stock(const GenCall &c, tag_t oper) {
  double n = marker_number(c.node, "-S"), p = 0, f = 0;
  if (n == 0) return;
  ask_oper_part_floor_stock(oper, &p, &f);
  set_oper_part_floor_stock(oper, p + n, f + n);
}

void set_stock_plain(const GenCall &c, tag_t oper) {
  double s = 0;
  StockSource from = stock_of(c, &s);
  if (from == kTemplate) {
    add_template_stock(c, oper);
  } else if (from == kDialog) {
    set_oper_part_floor_stock(oper, s, s);
  }
}

void apply_cut_data(const GenCall &c, tag_t oper, tag_t tool) {
  if (c.run->settings.toggle_29 && tool != NULL_TAG) MY_set_oper_cut_data_by_libref(oper, tool, c.run->tools);
}

void z_offset(const GenCall &c, tag_t oper) {
  if (name_has(c.node, "-Z")) set_cut_depth_offset_valu(oper, marker_number(c.node, "-Z"));
}

// Release 4 takes start points as custom points of the cut region.
void append_custom_start_points(tag_t oper, std::vector<UF_CAMGEOM_custom_point_t> points) {
  if (points.empty()) return;
  UF_CALL(UF_CAMGEOM_append_custom_points(oper, UF_CAMGEOM_cut_region_start_type, static_cast<int>(points.size()),
                                          points.data()));
}

// The front start points of the run, or with "-P" the side ones.
void default_start_points(const GenCall &c, tag_t oper) {
  create_from_side_start_point_objects(c.run);
  bool side = name_has(c.node, "-P");
  int count = side ? c.run->side_count : c.run->front_count;
  tag_t *points = side ? c.run->side_points : c.run->front_points;
  if (release_4(c.run)) append_custom_start_points(oper, custom_points(points, count));
  else if (count > 0) call_cutter_entry_locator(oper, count, points);
}

// Faces picked in the dialog before the operation was made. The generator
// uses them once; the node then forgets them.
bool has_pending_faces(const template_oper_node *n) { return n->pending_faces && n->pending_face_count > 0; }

void forget_pending_faces(template_oper_node *n) {
  if (n->pending_faces) UF_free(n->pending_faces);
  n->pending_faces = nullptr;
  n->pending_face_count = 0;
}

// The picked faces as the operation's cut area; false when none were picked.
bool take_pending_faces(template_oper_node *n, tag_t oper) {
  if (!has_pending_faces(n)) return false;
  UF_CAMGEOM_append_items(oper, UF_CAM_cut_area, n->pending_face_count, n->pending_faces, nullptr);
  forget_pending_faces(n);
  return true;
}

// The bottom cut level on the point picked in the dialog; false when the
// node has none and the generator's own rule applies.
bool level_at_picked_point(const template_oper_node *n, tag_t oper, tag_t workpiece) {
  if (!n->has_region) return false;
  set_cut_depth_valu(oper, n->region_point, 0, workpiece);
  return true;
}

// A picked list as custom points (at most 1000).
std::vector<UF_CAMGEOM_custom_point_t> custom_points_of_list(const tpl_point_node *list) {
  std::vector<UF_CAMGEOM_custom_point_t> points;
  for (const tpl_point_node *p = list; p && points.size() < 1000; p = p->next) {
    UF_CAMGEOM_custom_point_t cp;
    std::memset(&cp, 0, sizeof cp);
    std::memcpy(cp.point, p->point, sizeof cp.point);
    points.push_back(cp);
  }
  return points;
}

// The start points picked in the dialog, used once: custom points on
// release 4, else hidden points handed to the entry locator. False when the
// node has none.
bool picked_start_points(const GenCall &c, tag_t oper) {
  template_oper_node *n = c.node;
  if (!n->start_points) return false;
  if (release_4(c.run)) {
    append_custom_start_points(oper, custom_points_of_list(n->start_points));
  } else {
    tag_t tags[100];
    int count = 0;
    create_start_points(n->start_points, &count, tags);
    if (count > 0) call_cutter_entry_locator(oper, count, tags);
  }
  free_point_list(n->start_points);
  n->start_points = nullptr;
  return true;
}

// The picked start points, else the front (or with "-P" side) defaults.
void start_points(const GenCall &c, tag_t oper) {
  if (!picked_start_points(c, oper)) default_start_points(c, oper);
}

// Node's tag and bodies; the calculation list; the navigator.
// The bodies are all electrodes of the run, or the one electrode of a
// per-electrode operation (one_body).
bool record_and_offer(const GenCall &c, tag_t oper, const char *allocation_key, tag_t one_body = NULL_TAG) {
  c.node->tag = oper;
  if (c.node->bodies) UF_free(c.node->bodies);
  c.node->bodies = nullptr;
  c.node->body_count = 0;
  int err = 0;
  const tag_t *bodies = one_body != NULL_TAG ? &one_body : c.run->electrodes;
  int count = one_body != NULL_TAG ? 1 : c.run->electrode_count;
  if (count > 0) {
    c.node->bodies = static_cast<tag_t *>(UF_allocate_memory(static_cast<unsigned>(count * sizeof(tag_t)), &err));
    if (c.node->bodies) {
      std::memcpy(c.node->bodies, bodies, count * sizeof(tag_t));
      c.node->body_count = count;
    } else if (!tpl_message(allocation_key)) {
      return false;
    }
  }
  if (c.run->settings.toggle_32) {
    logical complete = false;
    UF_PARAM_check(oper, &complete);
    if (complete) {
      c.calc->push_back(oper);
      c.node->changed = 0;
    }
  }
  UF_UI_ONT_refresh();
  return true;
}

void set_tool_z_offset(tag_t oper, double offset) {
  UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_Z_OFFSET_TOG, 1));
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_TL_Z_OFFSET, offset));
}

bool mcs_aligned(const GenCall &c, const char *missing_key, const char *tilted_key) {
  if (c.run->mcs == NULL_TAG) {
    tpl_message(missing_key);
    return false;
  }
  if (c.run->mcs_code == 0) {
    tpl_message(tilted_key);
    return false;
  }
  return true;
}

// ---- the generators ---------------------------------------------------

// Stocks of the top-level cavity rows: a negative template part stock
// counts as 0, a negative floor stock or dialog stock becomes the tool Z
// offset. The depth stock is the stock before a "-S" number is added.
struct TopStocks {
  double depth_stock = 0, tool_offset = 0;
  bool has_offset = false;
};

TopStocks set_top_stocks(const GenCall &c, tag_t oper) {
  TopStocks t;
  double s = 0;
  StockSource from = stock_of(c, &s);
  if (from == kTemplate) {
    double n = marker_number(c.node, "-S"), p = 0, f = 0;
    UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_PART, &p);
    UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_FLOOR, &f);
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
  if (!level_at_picked_point(c.node, oper, c.run->workpiece)) {
    if (t.has_offset) set_tool_z_offset(oper, t.tool_offset), t.depth_stock = 0;
    set_cut_depth_cav_to(oper, t.depth_stock + 0.001, c.run->workpiece, c.run->elec_list);
  }
  z_offset(c, oper);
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
  if (!level_at_picked_point(c.node, oper, c.run->workpiece) && deepest)
    set_cut_max_depth_ed(oper, c.run->workpiece, c.run->elec_list, 0, 0);
  z_offset(c, oper);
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
  if (!level_at_picked_point(c.node, oper, c.run->workpiece) && tool != NULL_TAG &&
      UF_PARAM_ask_double_value(tool, UF_PARAM_TL_COR1_RAD, &r) == 0 && r > 0)
    set_cut_depth_offset_valu(oper, -r);
  z_offset(c, oper);
  if (!check_electrodes_edm_depth(c, oper)) return 0;
  picked_start_points(c, oper);
  return record_and_offer(c, oper, "ZLE_FACE_angl_18:") ? 1 : 0;
}

// The picked faces, else the given ones, as blank boundaries.
void append_blank_boundaries(const GenCall &c, tag_t oper, const tag_t *faces, int count) {
  UF_CAMBND_boundary_data_t data;
  set_bound_matrix_from_mcs(c.run->workpiece, &data);
  template_oper_node *n = c.node;
  bool picked = has_pending_faces(n);
  if (picked) faces = n->pending_faces, count = n->pending_face_count;
  for (int i = 0; i < count; i++) UF_CAMBND_append_bnd_from_face(oper, UF_CAM_blank, faces[i], &data);
  if (picked) forget_pending_faces(n);
}

int FACE_AL(const GenCall &c) {
  if (c.face_count == 0 && !has_pending_faces(c.node)) return 1;
  tag_t tool = NULL_TAG;
  tag_t oper = make_operation(c, c.run->workpiece, &tool, false);
  if (oper == NULL_TAG) return 0;
  append_blank_boundaries(c, oper, c.faces, c.face_count);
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
      UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_FLOOR, &f);
      f += z;
      if (f < 0) set_tool_z_offset(oper, f), f = 0;
      UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_FLOOR, f));
    }
  }
  check_and_set_face_bland_stoc(oper, 0.2);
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
  if (!top && c.run->settings.radio_1 == 1) return 0;
  if (!mcs_aligned(c, k01, k02)) return 0;
  if (!c.run->elec_list) return 0;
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
  if (faces.empty()) return 0;
  tag_t tool = NULL_TAG;
  tag_t oper = make_operation(c, c.run->workpiece, &tool, false);
  if (oper == NULL_TAG) return 0;
  append_blank_boundaries(c, oper, faces.data(), static_cast<int>(faces.size()));
  double s = 0;
  StockSource from = stock_of(c, &s);
  if (from == kTemplate) add_template_stock(c, oper);
  else if (from == kDialog) set_oper_part_floor_stock(oper, s, top ? 0.0 : floor_by_level(c, s));
  if (name_has(c.node, "-Z")) {
    double f = 0;
    UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_FLOOR, &f);
    f += marker_number(c.node, "-Z");
    if (f < 0 && !top) set_tool_z_offset(oper, f);
    if (f < 0) f = 0;
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_FLOOR, f));
  }
  check_and_set_face_bland_stoc(oper, top ? 2.0 : 0.2);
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
void use_block_font() {
  UF_DRF_lettering_preferences_t l;
  if (UF_DRF_ask_lettering_preferences(&l) != 0) return;
  l.general_text.font = 1;
  UF_DRF_set_lettering_preferences(&l);
}

int FIX_TEX(const GenCall &c) {
  if (c.run->settings.radio_1 == 1 || !c.node->tool) return 0;
  // The notes take the kind of the program group that holds the group of
  // that name in the tree (the look-up shows its own message).
  template_group_node *group = nullptr;
  template_prog_group_node *prog = nullptr;
  if (!with_prog_group_name_ask_prog_grou(c.run->tree, c.group->name, &group, &prog)) return 0;
  if (!mcs_aligned(c, "FIX_TEX_01:", "FIX_TEX_02:")) return 0;
  use_block_font();
  std::vector<tag_t> notes;
  for (const elec_cam_data *e = c.run->elec_list; e; e = e->next) {
    if (!check_dir_code_axis(c.run->mcs_code, e->elec_data.elec_dir)) continue;
    tag_t note = NULL_TAG;
    if (!create_path_elec_name_not(e, c.node->tool->tool_dia / 2, &note, prog->kind)) return 0;
    notes.push_back(note);
  }
  tag_t tool = NULL_TAG;
  tag_t oper = make_operation(c, c.run->workpiece, &tool, false);
  if (oper == NULL_TAG) return 0;
  if (!notes.empty()) UF_CALL(UF_CAMTEXT_append_items(oper, static_cast<int>(notes.size()), notes.data()));
  apply_cut_data(c, oper, tool);
  return record_and_offer(c, oper, "FIX_TEX_15:") ? 1 : 0;
}

// ---- per-electrode generators -------------------------------------------

// The node that programmes the next electrode: the template node for the
// first electrode of the list, else a copy linked after the node used last
// (the dialog's list shows it when it is filled from the tree again).
template_oper_node *node_for_electrode(const GenCall &c, bool use_template_node, template_oper_node **last) {
  if (use_template_node) return *last = c.node;
  // The template node keeps its state: it was offered for calculation
  // already and is not changed by being copied.
  char node_changed = c.node->changed;
  template_oper_node *copy = copy_oper_node(c.run->tree, c.node);
  c.node->changed = node_changed;
  if (!copy) {
    MY_show_message("内存分配错误, 可能是内存不够的原因!");
    return nullptr;
  }
  copy->tag = NULL_TAG;
  link_oper_after(c.group, *last, copy);
  return *last = copy;
}

// The electrode's own workpiece with its automatic block blank; the shared
// one when the run has one electrode. NULL_TAG after the message.
tag_t electrode_workpiece(const GenCall &c, const elec_cam_data *e, const char *with_check_key, const char *plain_key) {
  template_run *run = c.run;
  if (run->electrode_count == 1) return run->workpiece;
  const template_run_settings &s = run->settings;
  tag_t workpiece = NULL_TAG;
  if (s.toggle_35) {
    if (!run->check_blocks_made) {
      double offsets[3] = {s.real_24, s.real_25, s.real_26};
      if (!create_check_bloc(run->elec_list, run->mcs_code, offsets, s.int_34, run->check_blocks)) {
        tpl_message(with_check_key);
        return NULL_TAG;
      }
      run->check_blocks_made = 1;
    }
    if (!create_single_solid_workpiece_add_check_geo(e, run->elec_list, run->check_blocks, &workpiece, run->mcs)) {
      tpl_message(with_check_key);
      return NULL_TAG;
    }
  } else if (!MY_create_single_workpiec(e, &workpiece, run->mcs)) {
    tpl_message(plain_key);
    return NULL_TAG;
  }
  double offsets[6] = {s.real_24, s.real_24, s.real_25, s.real_25, s.real_26, 0};
  UF_CALL(UF_CAM_set_auto_blank(workpiece, UF_CAM_auto_block_type, offsets));
  return workpiece;
}

// CAV_FK_TO (top true) and CAV_ED: one cavity operation per electrode on
// its own workpiece, the bottom level at the electrode's top, or at its EDM
// base level.
int cavity_per_electrode(const GenCall &c, bool top) {
  const char *k01 = top ? "CAV_FK_TO_01:" : "CAV_ED_01:", *k02 = top ? "CAV_FK_TO_02:" : "CAV_ED_02:";
  const char *k06 = top ? "CAV_FK_TO_06:" : "CAV_ED_06:", *k07 = top ? "CAV_FK_TO_07:" : "CAV_ED_07:";
  const char *k17 = top ? "CAV_FK_TO_17:" : "CAV_ED_17:";
  if (!mcs_aligned(c, k01, k02)) return 0;
  template_oper_node *last = c.node;
  for (const elec_cam_data *e = c.run->elec_list; e; e = e->next) {
    GenCall ec = c;
    ec.node = node_for_electrode(c, e == c.run->elec_list, &last);
    if (!ec.node) return 0;
    tag_t workpiece = electrode_workpiece(c, e, k06, k07);
    if (workpiece == NULL_TAG) return 0;
    tag_t tool = NULL_TAG;
    tag_t oper = make_operation(ec, workpiece, &tool, true);
    if (oper == NULL_TAG) return 0;
    // Only the template node carries picks; its copies never do.
    take_pending_faces(ec.node, oper);
    bool picked_level = level_at_picked_point(ec.node, oper, workpiece);
    // The levels work on this electrode alone.
    elec_cam_data alone = *e;
    alone.next = nullptr;
    if (top) {
      TopStocks t = set_top_stocks(ec, oper);
      apply_cut_data(ec, oper, tool);
      if (!picked_level) {
        if (t.has_offset) set_tool_z_offset(oper, t.tool_offset), t.depth_stock = 0;
        set_cut_depth_cav_top_f(&alone, oper, t.depth_stock + 0.001, workpiece);
      }
    } else {
      set_stock_plain(ec, oper);
      apply_cut_data(ec, oper, tool);
      if (!picked_level && check_dir_code_axis(c.run->mcs_code, e->elec_data.elec_dir) && !e->elec_data.whole_solid)
        set_cut_max_depth_ed(oper, workpiece, &alone, 0, 0);
    }
    z_offset(ec, oper);
    start_points(ec, oper);
    if (!record_and_offer(ec, oper, k17, e->elec_data.elec_tag)) return 0;
  }
  return 1;
}

int CAV_FK_TO(const GenCall &c) { return cavity_per_electrode(c, true); }
int CAV_ED(const GenCall &c) { return cavity_per_electrode(c, false); }

// The stocks of the planar rows: "-S" adds to the template's; else the
// dialog stock as part stock and the floor stock given; "-Z" adds to the
// floor stock without a clamp.
void set_planar_stocks(const GenCall &c, tag_t oper, double floor_without_suffix, bool floor_from_dialog) {
  double s = 0;
  StockSource from = stock_of(c, &s);
  if (from == kTemplate) add_template_stock(c, oper);
  else if (from == kDialog) set_oper_part_floor_stock(oper, s, floor_from_dialog ? s : floor_without_suffix);
  if (name_has(c.node, "-Z")) {
    double f = 0;
    UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_FLOOR, &f);
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_FLOOR, f + marker_number(c.node, "-Z")));
  }
}

// The end of every planar row: start points, the record of the one
// electrode, cutting data, the calculation list.
bool finish_planar(const GenCall &c, tag_t oper, tag_t tool, const char *allocation_key, tag_t body) {
  start_points(c, oper);
  bool ok = record_and_offer(c, oper, allocation_key, body);
  apply_cut_data(c, oper, tool);
  return ok;
}

// PLAN_ED: planar milling round the holes and bosses of each electrode's
// EDM face, the floor on the EDM face.
int PLAN_ED(const GenCall &c) {
  if (!mcs_aligned(c, "PLAN_ED_01:", "PLAN_ED_02:")) return 0;
  template_oper_node *last = c.node;
  int kind = c.node->kind >= TPL_ROUGH && c.node->kind <= TPL_FINISH ? c.node->kind : c.group->kind;
  double floor = kind == TPL_FINISH ? 0 : 0.1;
  for (const elec_cam_data *e = c.run->elec_list; e; e = e->next) {
    if (e->elec_data.elec_edm_face == NULL_TAG) continue;
    face_edge_loops loops;
    if (!get_edm_body_boun(e->elec_data.elec_edm_face, &loops)) return 0;
    // An EDM face without holes or bosses gives this row nothing to bound:
    // an operation without boundaries could never be calculated.
    if (loops.count == 0) continue;
    GenCall ec = c;
    ec.node = node_for_electrode(c, e == c.run->elec_list, &last);
    if (!ec.node) {
      free_face_edge_loops(&loops);
      return 0;
    }
    tag_t tool = NULL_TAG, xform = NULL_TAG;
    tag_t oper = make_operation(ec, c.run->workpiece, &tool, false);
    UF_CAMBND_boundary_data_t data;
    if (oper == NULL_TAG ||
        !create_top_face_bound_data_and_edm_plane_xfor(e, c.run->mcs_code, c.run->workpiece, &data, &xform)) {
      free_face_edge_loops(&loops);
      return 0;
    }
    for (int i = 0; i < loops.count; i++)
      UF_CAMBND_append_bnd_from_curve(oper, UF_CAM_part, loops.edge_count[i], loops.edges[i], &data, nullptr);
    free_face_edge_loops(&loops);
    set_part_boundary_planes(oper, &data, xform, 0);
    set_planar_stocks(ec, oper, floor, false);
    if (!finish_planar(ec, oper, tool, "PLAN_ED_12:", e->elec_data.elec_tag)) return 0;
  }
  return 1;
}

// The planar rows down to an electrode's bottom, bounded by its top face:
// from its EDM base level, from the deepest base level of all, or from its top.
enum class DownFrom { kBase, kDeepestBase, kTop };

int plane_to_bottom(const GenCall &c, DownFrom from, const char *k01, const char *k02, const char *k12) {
  if (!mcs_aligned(c, k01, k02)) return 0;
  const template_run *run = c.run;
  template_oper_node *last = c.node;
  bool node_used = false;
  for (const elec_cam_data *e = run->elec_list; e; e = e->next) {
    const cam_elec_data &d = e->elec_data;
    bool qualifies = d.elec_top_face != NULL_TAG &&
                     (from == DownFrom::kTop || (from == DownFrom::kBase && !d.whole_solid) ||
                      (from == DownFrom::kDeepestBase && elec_reaches_set_extreme(run->elec_list, e, run->mcs_code)));
    // The template node programmes the first electrode of the list (the
    // first that qualifies, from the deepest base).
    bool use_node = from == DownFrom::kDeepestBase ? !node_used : e == run->elec_list;
    if (!qualifies) continue;
    UF_CAMBND_boundary_data_t data;
    tag_t xform = NULL_TAG;
    // From the deepest base the boundary comes first: an electrode it
    // cannot be made for gets no operation at all.
    if (from == DownFrom::kDeepestBase &&
        !create_all_elec_plane_bound_data(run->elec_list, e, run->mcs_code, run->workpiece, &data, &xform))
      continue;
    GenCall ec = c;
    ec.node = node_for_electrode(c, use_node, &last);
    if (!ec.node) return 0;
    node_used = true;
    tag_t tool = NULL_TAG;
    tag_t oper = make_operation(ec, run->workpiece, &tool, false);
    if (oper == NULL_TAG) return 0;
    if (from == DownFrom::kBase && !create_base_plane_bound_data(e, run->mcs_code, run->workpiece, &data, &xform))
      return 0;
    if (from == DownFrom::kTop && !create_top_plane_bound_data(e, run->mcs_code, run->workpiece, &data, &xform))
      return 0;
    UF_CALL(UF_CAMBND_append_bnd_from_face(oper, UF_CAM_part, d.elec_top_face, &data));
    set_part_boundary_planes(oper, &data, xform, 1);
    set_planar_stocks(ec, oper, 0, false);
    if (!finish_planar(ec, oper, tool, k12, d.elec_tag)) return 0;
  }
  return 1;
}

int PLA_EDM_TO_BO(const GenCall &c) {
  return plane_to_bottom(c, DownFrom::kBase, "PLA_EDM_TO_BO_01:", "PLA_EDM_TO_BO_02:", "PLA_EDM_TO_BO_12:");
}
int PLA_M_E_TO_BO(const GenCall &c) {
  return plane_to_bottom(c, DownFrom::kDeepestBase, "PLA_M_E_TO_BO_01:", "PLA_M_E_TO_BO_02:", "PLA_M_E_TO_BO_12:");
}
int PLA_TOP_TO_BO(const GenCall &c) {
  return plane_to_bottom(c, DownFrom::kTop, "PLA_TOP_TO_BO_01:", "PLA_TOP_TO_BO_02:", "PLA_TOP_TO_BO_12:");
}

// FIX_SEL_SU: the surfaces the template operation carries, the drive stock
// kept just inside the part stock where the tool's corner radius exceeds it.
int FIX_SEL_SU(const GenCall &c) {
  tag_t tool = NULL_TAG;
  tag_t oper = make_operation(c, c.run->workpiece, &tool, false);
  if (oper == NULL_TAG) return 0;
  // Picked faces join the template's surfaces as cut area.
  take_pending_faces(c.node, oper);
  set_stock_plain(c, oper);
  double r = 0, p = 0;
  if (tool != NULL_TAG) UF_PARAM_ask_double_value(tool, UF_PARAM_TL_COR1_RAD, &r);
  UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_PART, &p);
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_DRIVE, p < r ? p - 0.002 : p));
  bool ok = record_and_offer(c, oper, "FIX_SEL_SU_10:");
  apply_cut_data(c, oper, tool);
  return ok ? 1 : 0;
}

// PLAN_LINE_TO: planar milling along lines on the electrodes' top faces, a
// profile along the single lines of narrow faces and a zig-zag inside the
// three-line boundaries of wide ones. The tables grow with the lines.
int PLAN_LINE_TO(const GenCall &c) {
  if (!c.node->tool) return 0;
  if (!mcs_aligned(c, "PLAN_LINE_TO_01:", "PLAN_LINE_TO_02:")) return 0;
  UF_CAMGEOM_app_data_t member[3];
  set_line_member_app_data(member);
  UF_CAMGEOM_app_data_p_t members[3] = {&member[0], &member[1], &member[2]};
  // Only faces at the top of all electrodes along the MCS axis are cut.
  int code = c.run->mcs_code, axis = code / 100;
  int k = axis <= 2 ? 2 : axis <= 4 ? 1 : 0;
  double level = axis % 2 == 1 ? c.run->all_max[k] : c.run->all_min[k];
  std::vector<std::vector<tag_t>> singles, sets;
  for (const elec_cam_data *e = c.run->elec_list; e; e = e->next) {
    top_cut_lines lines;
    if (!create_solid_top_cut_lin_at_level(e, code, level, c.node->tool->tool_dia, &lines)) return 0;
    for (int i = 0; i < lines.single_count; i++) singles.push_back({lines.single_lines[i]});
    for (int i = 0; i < lines.triple_count; i++) sets.emplace_back(lines.triples[i], lines.triples[i] + 3);
    free_top_cut_line_data(&lines);
  }
  if (singles.empty() && sets.empty()) return 1;
  auto build = [&](const GenCall &bc, std::vector<std::vector<tag_t>> &bounds, int method) -> bool {
    tag_t tool = NULL_TAG, xform = NULL_TAG;
    tag_t oper = make_operation(bc, c.run->workpiece, &tool, false);
    UF_CAMBND_boundary_data_t data;
    if (oper == NULL_TAG || !create_line_bound_data(bounds[0][0], c.run->workpiece, &data, &xform)) return false;
    for (std::vector<tag_t> &curves : bounds) {
      UF_CAMBND_boundary_data_t d = data;
      UF_CAMBND_append_bnd_from_curve(oper, UF_CAM_part, static_cast<int>(curves.size()), curves.data(), &d, members);
    }
    set_part_boundary_planes(oper, &data, xform, 0);
    UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_CUT_METHOD, method));
    set_planar_stocks(bc, oper, 0, true);
    bc.node->tag = oper;
    apply_cut_data(bc, oper, tool);
    if (c.run->settings.toggle_32) {
      logical complete = false;
      UF_PARAM_check(oper, &complete);
      if (complete) bc.calc->push_back(oper), bc.node->changed = 0;
    }
    UF_UI_ONT_refresh();
    return true;
  };
  GenCall first = c;
  if (!build(first, singles.empty() ? sets : singles,
             singles.empty() ? UF_PARAM_cut_method_zig_zag : UF_PARAM_cut_method_profile))
    return 0;
  if (singles.empty() || sets.empty()) return 1;
  template_oper_node *last = c.node;
  GenCall second = c;
  second.node = node_for_electrode(c, false, &last);
  if (!second.node) return 0;
  return build(second, sets, UF_PARAM_cut_method_zig_zag) ? 1 : 0;
}

// ---- dispatch ----------------------------------------------------------

typedef int (*generator)(const GenCall &c);

int CAV_BO(const GenCall &c) { return cavity_bottom(c, false, "CAV_BO_13:"); }
int CAV_MAX_ED(const GenCall &c) { return cavity_bottom(c, true, "CAV_MAX_ED_13:"); }

struct Keyword {
  const char *key;
  generator gen;
  int face_class;   // -1: none
};

// A keyword's face class serves a node when it holds faces, or when faces
// were picked for the node: they take the class's place, so an empty class
// does not drop the picks.
bool class_serves(const template_oper_node *n, const face_angle_record &classes, int face_class) {
  return face_class < 0 || classes.count[face_class] > 0 || has_pending_faces(n);
}

// The first keyword of the subtype's column found in the name whose face
// class (if any) serves the node; else the column's default when asked for.
bool choose(const template_oper_node *n, const face_angle_record &classes, int use_default, generator *gen,
            int *face_class) {
  static const Keyword cavity[] = {{"CAV_TOP", CAV_TO, -1},  {"CAV_FK_TOP", CAV_FK_TO, -1}, {"CAV_BOT", CAV_BO, -1},
                                   {"CAV_EDM", CAV_ED, -1}, {"CAV_MAX_EDM", CAV_MAX_ED, -1}};
  static const Keyword zlevel[] = {{"ZLE_BOT", CAV_BO, -1},       {"ZLE_EDM", CAV_ED, -1},
                                   {"ZLE_MAX_EDM", CAV_MAX_ED, -1}, {"ZLE_45_90", ZLE_FACE_angl, 6},
                                   {"ZLE_DEF_ANG", ZLE_FACE_angl, 11}, {"ZLE_0_90", ZLE_FACE_angl, 7}};
  static const Keyword fixed[] = {{"FIX_0_45", FIX_angl, 4},  {"FIX_00_45", FIX_angl, 5},  {"FIX_0_60", FIX_angl, 1},
                                  {"FIX_00_60", FIX_angl, 2}, {"FIX_0_90", FIX_angl, 7},  {"FIX_00_90", FIX_angl, 8},
                                  {"FIX_DEF_ANG", FIX_angl, 10}, {"FIX_SEL_SUR", FIX_SEL_SU, -1}, {"FIX_TEXT", FIX_TEX, -1}};
  static const Keyword face[] = {{"FACE_ALL", FACE_AL, 0}, {"FACE_EDM", FACE_ED, -1}, {"FACE_BOT", FACE_BO, -1}};
  static const Keyword planar[] = {{"PLAN_EDM", PLAN_ED, -1},
                                   {"PLA_EDM_TO_BOT", PLA_EDM_TO_BO, -1},
                                   {"PLA_M_E_TO_BOT", PLA_M_E_TO_BO, -1},
                                   {"PLA_TOP_TO_BOT", PLA_TOP_TO_BO, -1},
                                   {"PLAN_LINE_TOP", PLAN_LINE_TO, -1}};
  const Keyword *col = nullptr;
  size_t count = 0;
  Keyword fallback = {nullptr, nullptr, -1};
  switch (n->subtype) {
    case 260: case 265: col = cavity, count = 5, fallback = {"", CAV_BO, -1}; break;
    case 263: col = zlevel, count = 6, fallback = {"", ZLE_FACE_angl, 7}; break;
    case 210:
    case UF_mach_contour_text_subtype:   // this host's contour text: a fixed-axis contour driven by text
      col = fixed, count = 9, fallback = {"", FIX_angl, 7}; break;
    case 261: col = face, count = 3, fallback = {"", FACE_AL, 0}; break;
    case 110: col = planar, count = 5; break;   // planar milling has no default
    default: return false;
  }
  for (size_t i = 0; i < count; i++) {
    if (!std::strstr(n->name, col[i].key)) continue;
    if (!class_serves(n, classes, col[i].face_class)) continue;
    *gen = col[i].gen;
    *face_class = col[i].face_class;
    return *gen != nullptr;
  }
  if (!use_default || !fallback.gen || !class_serves(n, classes, fallback.face_class)) return false;
  *gen = fallback.gen;
  *face_class = fallback.face_class;
  return true;
}

void dispatch(template_run *run, template_prog_group_node *p, template_group_node *g, template_oper_node *o,
              std::vector<tag_t> *calc) {
  if (o->type != UF_machining_operation_type) return;
  generator gen = nullptr;
  int face_class = -1;
  if (!choose(o, run->classes, run->settings.toggle_38, &gen, &face_class)) return;
  GenCall c{run, p, g, o, calc, nullptr, 0};
  if (face_class >= 0) c.faces = run->classes.faces[face_class], c.face_count = run->classes.count[face_class];
  gen(c);
}

// CAM running, with set-up types and a set-up on the part (made from "TT",
// added from the configuration folder when the session lacks it); false
// after the message.
bool cam_ready_for_groups() {
  logical running = false;
  UF_CALL(UF_CAM_is_session_initialized(&running));
  if (!running && UF_CALL(UF_CAM_init_session()) != 0) {
    tpl_message("create_nc_prog_grou_02:");
    return false;
  }
  tag_t setup = NULL_TAG;
  UF_SETUP_ask_setup(&setup);
  if (setup != NULL_TAG) return true;
  int n = 0;
  char **types = nullptr;
  bool have_tt = false;
  if (UF_CALL(UF_CAM_opt_ask_types(&n, &types)) == 0 && types) {
    for (int i = 0; i < n; i++) have_tt = have_tt || std::strcmp(types[i], "TT") == 0;
    UF_free_string_array(n, types);
  }
  if (n == 0) {
    tpl_message("create_nc_prog_grou_03:");
    return false;
  }
  if (!have_tt && UF_CALL(UF_CAM_opt_add_type(TPL_TT_PART)) != 0) {
    tpl_message_around("create_nc_prog_grou_04:", TPL_TT_PART, "create_nc_prog_grou_05:");
    return false;
  }
  return UF_CALL(UF_SETUP_create(UF_PART_ask_display_part(), "TT")) == 0;
}

bool create_group(template_run *run, const char *name, tag_t parent, tag_t *tag) {
  if (*tag != NULL_TAG) return true;
  (void)run;
  if (!name || !name[0]) {
    tpl_message("create_nc_prog_grou_01:");
    return false;
  }
  if (parent == NULL_TAG) {
    tpl_message("create_nc_prog_grou_08:");
    return false;
  }
  if (!cam_ready_for_groups()) return false;
  // Group names hold at most 30 bytes, cut between characters (a
  // double-byte character is kept whole or left out).
  size_t keep = 0;
  for (size_t i = 0; name[i];) {
    size_t width = static_cast<unsigned char>(name[i]) >= 0x81 && name[i + 1] ? 2 : 1;
    if (i + width > 30) break;
    i += width, keep = i;
  }
  char wanted[31];
  std::snprintf(wanted, sizeof wanted, "%.*s", static_cast<int>(keep), name);
  char unique[UF_OBJ_NAME_BUFSIZE];
  make_unique_prog_name(wanted, unique, sizeof unique);
  tag_t made = NULL_TAG;
  if (UF_CALL(UF_NCPROG_create("TT", "PROGRAM", &made)) != 0 || made == NULL_TAG) return false;
  if (!call_program_folder_titler(made, unique)) MY_show_message("设定NC组群名称失败.");
  logical can = false;
  if (UF_CALL(UF_NCGROUP_can_accept_member(parent, made, &can)) != 0 || !can) {
    char pname[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(parent, pname);
    tpl_message_around("create_nc_prog_grou_06:", pname, "create_nc_prog_grou_07:");
    UF_OBJ_delete_object(made);
    return false;
  }
  UF_CALL(UF_NCGROUP_accept_member(parent, made));
  *tag = made;
  return true;
}

bool tool_missing(const template_oper_node *o) {
  if (o->tool_name[0]) return false;
  tpl_message_around("apply_cal_03:", o->name, "apply_cal_04:");
  return true;
}

void calculate(const std::vector<tag_t> &calc) {
  for (tag_t oper : calc) {
    logical complete = false, generated = false;
    UF_PARAM_check(oper, &complete);
    if (!complete) continue;
    if (UF_PARAM_generate(oper, &generated) != 0) {
      char name[UF_OBJ_NAME_BUFSIZE] = "", a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "";
      if (UF_OBJ_ask_name(oper, name) == 0 && tpl_text("apply_cal_01:", a) && tpl_text("apply_cal_02:", b)) {
        char line[3 * FRAME_TEXT_BUFSIZE];
        std::snprintf(line, sizeof line, "\n%s %s %s", a, name, b);
        MY_write_listing_window(line);
      }
    }
  }
}

}  // namespace

int create_static_mcs_and_workpiec(template_run *run) {
  if (!run->elec_list && run->electrode_count > 0 && !analyse_electrodes(run)) return 0;
  const template_run_settings &s = run->settings;
  if (run->mcs == NULL_TAG &&
      !create_camgeom_mcs_add_clear_plane(run->elec_list, &run->mcs, s.radio_2, s.radio_3, s.real_23))
    return 0;
  if (run->workpiece == NULL_TAG) {
    if (!MY_create_workpiec(run->elec_list, &run->workpiece, run->mcs)) return 0;
    double offsets[6] = {s.real_24, s.real_24, s.real_25, s.real_25, s.real_26, 0};
    UF_CALL(UF_CAM_set_auto_blank(run->workpiece, UF_CAM_auto_block_type, offsets));
  }
  free_classes(&run->classes);
  tag_t csys = NULL_TAG;
  UF_CALL(UF_PARAM_ask_tag_value(run->workpiece, UF_PARAM_MCS, &csys));
  ask_csys_dir_code(csys, &run->mcs_code);
  if (run->mcs_code == 0) {
    tpl_message("create_static_mcs_and_workpiec_02:");
    return 0;
  }
  for (const elec_cam_data *e = run->elec_list; e; e = e->next) {
    face_angle_record one;
    std::memset(&one, 0, sizeof one);
    const cam_elec_data &d = e->elec_data;
    int ok = 0;
    if (d.whole_solid) {
      uf_list_p_t list = nullptr;
      std::vector<tag_t> faces;
      if (UF_MODL_ask_body_faces(d.elec_tag, &list) == 0) {
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        for (int i = 0; i < n; i++) {
          tag_t f = NULL_TAG;
          UF_MODL_ask_list_item(list, i, &f);
          faces.push_back(f);
        }
        UF_MODL_delete_list(&list);
      }
      ok = MY_class_faces_by_angle(static_cast<int>(faces.size()), faces.data(), run->mcs_code, &one);
      if (!ok) tpl_message("create_static_mcs_and_workpiec_03:");
    } else {
      ok = MY_class_faces_by_angle(d.head_face_count, d.head_faces, run->mcs_code, &one);
      if (!ok) tpl_message("create_static_mcs_and_workpiec_04:");
    }
    bool appended = ok && append_class_arrays(&run->classes, &one, d.whole_solid ? ANG_UNDERCUT_FACE : -1);
    free_classes(&one);
    if (!appended) return 0;
  }
  run->classes_made = 1;
  return 1;
}

int create_from_side_start_point_objects(template_run *run) {
  if (run->front_count > 0 || run->side_count > 0) return 1;
  if (!create_static_mcs_and_workpiec(run)) return 0;
  if (!run->elec_list) {
    tpl_message("create_from_side_start_poin_01:");
    return 0;
  }
  if (run->mcs == NULL_TAG) {
    tpl_message("create_from_side_start_poin_02:");
    return 0;
  }
  for (const elec_cam_data *e = run->elec_list; e && run->front_count < 100; e = e->next) {
    double p[3] = {0, 0, 0};
    ask_front_start_point(e, run->mcs, p);
    tag_t t = create_hidden_point(p);
    if (t != NULL_TAG) run->front_points[run->front_count++] = t;
  }
  for (const elec_cam_data *e = run->elec_list; e && run->side_count < 100; e = e->next) {
    double p[3] = {0, 0, 0};
    ask_side_start_point(e, run->mcs, p);
    tag_t t = create_hidden_point(p);
    if (t != NULL_TAG) run->side_points[run->side_count++] = t;
  }
  return 1;
}

static int build_operations(template_run *run, int all, template_oper_node *const *selected, int selected_count,
                            std::vector<tag_t> *calc_out);

namespace {

// The tags a build may fill: what was still empty before it, so that a build
// taken back leaves the tree as it found it.
struct BuildSlots {
  std::vector<tag_t *> empty;
  std::vector<const template_oper_node *> opers;   // the nodes before the build
  tag_t mcs, workpiece;
  int front_count, side_count, check_blocks_made;
};

BuildSlots note_empty_slots(template_run *run) {
  BuildSlots b{{}, {}, run->mcs, run->workpiece, run->front_count, run->side_count, run->check_blocks_made};
  for (template_prog_group_node *p = run->tree; p; p = p->next) {
    if (p->tag == NULL_TAG) b.empty.push_back(&p->tag);
    for (template_group_node *g = p->groups; g; g = g->next) {
      if (g->tag == NULL_TAG) b.empty.push_back(&g->tag);
      for (template_oper_node *o = g->opers; o; o = o->next) {
        b.opers.push_back(o);
        if (o->tag == NULL_TAG) b.empty.push_back(&o->tag);
      }
    }
  }
  return b;
}

// The copies a per-electrode generator linked in during a build taken back.
void drop_new_copies(template_run *run, const BuildSlots &b) {
  for (template_prog_group_node *p = run->tree; p; p = p->next)
    for (template_group_node *g = p->groups; g; g = g->next)
      for (template_oper_node *o = g->opers; o;) {
        template_oper_node *next = o->next;
        bool old = false;
        for (const template_oper_node *k : b.opers) old = old || k == o;
        if (!old) unlink_and_free_oper(g, o);
        o = next;
      }
}

bool nothing_built(const template_run *run) {
  if (run->mcs != NULL_TAG || run->workpiece != NULL_TAG || run->front_count > 0 || run->side_count > 0) return false;
  for (const template_prog_group_node *p = run->tree; p; p = p->next)
    if (p->tag != NULL_TAG) return false;
  return true;
}

void forget_undone_objects(template_run *run, const BuildSlots &b) {
  drop_new_copies(run, b);
  for (tag_t *slot : b.empty) *slot = NULL_TAG;
  run->check_blocks_made = b.check_blocks_made;
  run->mcs = b.mcs;
  run->workpiece = b.workpiece;
  run->front_count = b.front_count;
  run->side_count = b.side_count;
}

}  // namespace

int apply_cal(template_run *run, int all, template_oper_node *const *selected, int selected_count) {
  // A build that meets a failed host call (already in the listing) or stops
  // half way is taken back whole: no half-built operation stays.
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, nullptr, &mark));
  BuildSlots slots = note_empty_slots(run);
  // Before the pass's first build the part holds only what the template
  // step prepared (the set-up): a failed first build takes that back too,
  // and the next build prepares it again.
  if (run->start_mark != 0 && nothing_built(run)) mark = run->start_mark;
  int failures = MY_reported_call_failures();
  std::vector<tag_t> calc;
  int built = build_operations(run, all, selected, selected_count, &calc);
  if (!built || MY_reported_call_failures() != failures) {
    if (mark != 0) UF_CALL(UF_UNDO_undo_to_mark(mark, nullptr));
    forget_undone_objects(run, slots);
    UF_CALL(UF_UI_ONT_refresh());
    if (built) tpl_message("apply_cal_05:");
    return 0;
  }
  if (!run->no_calculation) calculate(calc);
  order_cam_objects_by_tree(run->tree);
  return 1;
}

static int build_operations(template_run *run, int all, template_oper_node *const *selected, int selected_count,
                            std::vector<tag_t> *calc_out) {
  std::vector<tag_t> &calc = *calc_out;
  UF_DISP_refresh();
  ensure_cam_setup(UF_PART_ask_display_part());
  if (!create_static_mcs_and_workpiec(run)) return 0;
  if (!create_from_side_start_point_objects(run)) return 0;
  tag_t setup = NULL_TAG, root = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  UF_CALL(UF_SETUP_ask_program_root(setup, &root));
  const template_run_settings &s = run->settings;
  if (all) {
    const int kind_on[4] = {s.toggle_4, s.toggle_6, s.toggle_8, s.toggle_10};
    for (template_prog_group_node *p = run->tree; p; p = p->next) {
      if (!kind_on[p->kind >= 0 && p->kind <= 3 ? p->kind : 3]) continue;
      if (!create_group(run, p->name, root, &p->tag)) return 0;
      for (template_group_node *g = p->groups; g; g = g->next) {
        if (!create_group(run, g->name, p->tag, &g->tag)) return 0;
        for (template_oper_node *o = g->opers; o; o = o->next) {
          if (o->tag != NULL_TAG) {
            if (o->changed && s.toggle_32) calc.push_back(o->tag), o->changed = 0;
          } else if (!tool_missing(o)) {
            dispatch(run, p, g, o, &calc);
          }
        }
      }
    }
  } else {
    for (int i = 0; i < selected_count; i++) {
      template_oper_node *o = selected[i], *found = nullptr;
      if (tool_missing(o)) continue;
      if (o->tag != NULL_TAG) {
        logical complete = false;
        UF_PARAM_check(o->tag, &complete);
        if (complete) calc.push_back(o->tag), o->changed = 0;
        continue;
      }
      template_group_node *g = nullptr;
      template_prog_group_node *p = nullptr;
      if (!find_oper_by_name(run->tree, o->name, &found, &g, &p)) continue;
      if (!create_group(run, p->name, root, &p->tag) || !create_group(run, g->name, p->tag, &g->tag)) return 0;
      dispatch(run, p, g, found, &calc);
    }
  }
  return 1;
}

void free_template_run(template_run *run) {
  free_template_tree(&run->tree);
  free_template_tree(&run->insert_groups);
  free_template_tree(&run->insert_opers);
  MY_free_tool_libref_list(&run->tools);
  free_elec_anay_list(&run->elec_list);
  free_classes(&run->classes);
  if (run->electrodes) UF_free(run->electrodes);
  run->electrodes = nullptr;
  run->electrode_count = 0;
}
