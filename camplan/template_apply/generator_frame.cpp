// The frame of every generator: tools, operations, stocks, start points and
// the record of what a generator made.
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

// The factory answers no operation without saying why: the failure is
// counted, so the build that misses it is taken back whole instead of
// ending as done without that operation.
static void report_operation_not_made(const GenCall &c) {
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (!tpl_text("make_operation_01:", text)) text[0] = '\0';
  MY_report_failure((std::string("\n") + text + " " + c.node->source_name).c_str());
}

// Tool, operation on the geometry group, reference tool.
tag_t make_operation(const GenCall &c, tag_t geometry, tag_t *tool_out, bool with_ref_tool) {
  tag_t tool = NULL_TAG;
  if (!tool_of(c.node->tool, &tool)) return NULL_TAG;
  tag_t oper = call_machining_step_factory(c.node->template_part, c.node->source_name, c.group->tag, tool, geometry);
  if (oper == NULL_TAG) {
    report_operation_not_made(c);
    return NULL_TAG;
  }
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

bool z_offset(const GenCall &c, tag_t oper) {
  return !name_has(c.node, "-Z") || set_cut_depth_offset_valu(oper, marker_number(c.node, "-Z"));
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

PickedLevel level_at_picked_point(const template_oper_node *n, tag_t oper, tag_t workpiece) {
  if (!n->has_region) return kNoPickedLevel;
  return set_cut_depth_valu(oper, n->region_point, 0, workpiece) ? kPickedLevelSet : kLevelRefused;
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
bool record_and_offer(const GenCall &c, tag_t oper, const char *allocation_key, tag_t one_body) {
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
    UF_CALL(UF_PARAM_check(oper, &complete));
    if (complete) {
      c.calc->push_back(oper);
      c.node->changed = 0;
    }
  }
  UF_CALL(UF_UI_ONT_refresh());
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

}  // namespace tplgen
