// Cutters from the tool library: found in the part by name and size, or
// made from the tool template with the holder sections and cutting data of
// the library record. Reference tools of finishing and flow rows.
#define UF_CALL_SOURCE "operation_row_planner"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "holder_library.h"
#include "my_func.h"
#include "planbuild.h"
#include "planlib.h"
#include "planlib_run.h"
#include "tool_libref.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_ui.h"

namespace {

const char *const kToolTemplateType = "kx_tool_template";
const char *const kToolTemplatePart = "D:\\kx_conf\\temp\\kx_tool_template.prt";
const double kPi = 3.14159265358979323846;

bool same_ignoring_case(const char *a, const char *b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

bool is_tool(tag_t object) {
  int type = 0, subtype = 0;
  return UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0 && type == UF_machining_tool_type &&
         subtype == UF_mach_tool_subtype;
}

double tool_real(tag_t tool, int index) {
  double v = 0;
  UF_CALL(UF_PARAM_ask_double_value(tool, index, &v));
  return v;
}

// The tool template type loaded, else added; false when it cannot be.
bool tool_template_loaded() {
  int n = 0;
  char **types = nullptr;
  bool found = false;
  if (UF_CALL(UF_CAM_opt_ask_types(&n, &types)) == 0) {
    for (int i = 0; i < n; ++i) found = found || std::strcmp(types[i], kToolTemplateType) == 0;
    UF_free_string_array(n, types);
  }
  return found || UF_CALL(UF_CAM_opt_add_type(kToolTemplatePart)) == 0;
}

// A new cutter of the template placed under the machine-tool root; 0 after
// the message of the step that failed (keys: template, cutter, root).
tag_t new_cutter(const char *template_key, const char *cutter_key, const char *root_key, bool *root_text_missing) {
  *root_text_missing = false;
  tag_t setup = NULL_TAG, root = NULL_TAG, tool = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  if (setup != NULL_TAG) UF_CALL(UF_SETUP_ask_mct_root(setup, &root));
  if (!tool_template_loaded()) {
    planner_message(template_key);
    return NULL_TAG;
  }
  if (UF_CALL(UF_CUTTER_create(kToolTemplateType, "D12", &tool)) != 0 || tool == NULL_TAG) {
    planner_message(cutter_key);
    return NULL_TAG;
  }
  logical can = false;
  if (root != NULL_TAG && UF_CALL(UF_NCGROUP_can_accept_member(root, tool, &can)) == 0 && can) {
    UF_CALL(UF_NCGROUP_accept_member(root, tool));
  } else if (!planner_message(root_key)) {
    *root_text_missing = true;
  }
  return tool;
}

void set_tool_data(tag_t tool, const tool_libref_rec *rec, double dia, double corner) {
  UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_DIAMETER, dia));
  UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_COR1_RAD, corner));
  UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_NUMBER, static_cast<int>(rec->tool_number)));
  UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_ADJ_REG, static_cast<int>(rec->tool_number)));
  UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_CUTCOM_REG, static_cast<int>(rec->tool_number)));
  if (rec->tool_len > 0) UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_HEIGHT, rec->tool_len));
  if (rec->tool_flute > 0) UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_FLUTE_LN, rec->tool_flute));
  if (rec->flute_number > 0)
    UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_NUM_FLUTES, static_cast<int>(rec->flute_number)));
  UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_TAPER_ANG, rec->taper_angle * kPi / 180.0));
  UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_TIP_ANG, rec->tip_angle * kPi / 180.0));
  // A tool taken smaller by a spark gap is cut as the library tool moved
  // down by the gap: where its corner could not shrink by the whole gap the
  // library tool's corner is sharper, and the generators must keep that
  // corner, not one rounded by the gap, off a convex edge.
  double gap = (rec->tool_dia - dia) / 2, corner_short = gap - std::max(rec->tool_r, 0.0);
  if (gap > 0 && corner <= 0 && corner_short > 1e-9)
    UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_KX_CORNER_SHORT, corner_short));
}

// The library holder of the record replaces the cutter's sections when its
// sections text parses; otherwise the cutter keeps its own.
void set_holder_sections(tag_t tool, const tool_libref_rec *rec) {
  const holder_libref_rec *holder = find_holder_rec_by_name(planlib_run()->holders, rec->holder_name);
  if (!holder || !holder->sections[0]) return;
  holder_section *sections = nullptr;
  if (get_char_holder_section_dat(holder->holder_name, holder->sections, &sections)) {
    int count = 0;
    UF_CALL(UF_CUTTER_ask_section_count(tool, &count));
    for (int i = count - 1; i >= 0; --i) UF_CALL(UF_CUTTER_delete_holder_section(tool, i));
    int index = 0;
    for (const holder_section *s = sections; s; s = s->next, ++index)
      UF_CALL(UF_CUTTER_create_holder_section(tool, index, s->diameter, s->length, s->taper * kPi / 180.0, s->corner));
  }
  free_holder_sections(&sections);
}

/* The library's feeds, speeds, holder and description on the cutter; 0 at
   the first value the host refuses (reported). */
static int set_cutting_data(tag_t tool, const tool_libref_rec *rec) {
  const struct { const char *title; double value; } reals[] = {
      {"speed", rec->speed},
      {"per_cut_depth", rec->per_cut_depth},
      {"step_dis", rec->step_dis},
      {"approach_feed", rec->approach_feed},
      {"engage_feed", rec->engage_feed},
      {"first_cut_feed", rec->first_cut_feed},
      {"cut_feed", rec->cut_feed},
      {"traversal_feed", rec->traversal_feed},
      {"retract_feed", rec->retract_feed},
  };
  for (const auto &r : reals)
    if (!delete_obj_real_att(tool, r.title) || !set_obj_real_attr(tool, r.title, r.value)) return 0;
  return delete_obj_string_att(tool, "holder_name") && set_obj_string_att(tool, "holder_name", rec->holder_name) &&
         delete_obj_string_att(tool, "tool_descr") && set_obj_string_att(tool, "tool_descr", rec->tool_descr);
}

/* A cutter made without all its library values is a failed step: said with
   its name, counted, and not handed on. */
static int cutting_data_set(tag_t made, const tool_libref_rec *rec, const char *name) {
  if (set_cutting_data(made, rec)) return 1;
  planner_message_around("create_too_04", name, "create_too_05");
  planner_note_step_failure();
  return 0;
}

// The cutter's name for a wanted diameter: the library name, or it with
// the half difference ("_0.05" larger, "-0.05" smaller).
std::string sized_tool_name(const tool_libref_rec *rec, double dia) {
  if (dia == rec->tool_dia) return rec->tool_name;
  char half[64];
  MY_format_decimals_trim((dia - rec->tool_dia) / 2.0, 3, half);
  return std::string(rec->tool_name) + (dia > rec->tool_dia ? "_" : "") + half;
}

// Whether the tool is the library tool at that size: 1, 0, or -1 when the
// tool could not be read (reported): a tool taken for another one would be
// made again under a new name with the same number.
int tool_match(tag_t tool, const tool_libref_rec *rec, const std::string &candidate, double dia, double corner) {
  const int failures_before = MY_reported_call_failures();
  int number = 0;
  UF_CALL(UF_PARAM_ask_int_value(tool, UF_PARAM_TL_NUMBER, &number));
  bool same = tool_real(tool, UF_PARAM_TL_DIAMETER) == dia && tool_real(tool, UF_PARAM_TL_COR1_RAD) == corner &&
              number == static_cast<int>(rec->tool_number);
  if (same && candidate != rec->tool_name) {
    char original[FRAME_ATTR_TEXT_BUFSIZE] = "";
    same = read_obj_string_att(tool, "ORI_TOOL_NAME", original) && same_ignoring_case(original, rec->tool_name);
  }
  if (MY_reported_call_failures() != failures_before) return -1;
  return same ? 1 : 0;
}

// A keyword of a finishing kind: 1 the bottom group, 2 the face group, 0 none.
bool has_any(const char *kind, const char *const *keys) {
  for (; *keys; ++keys)
    if (std::strstr(kind, *keys)) return true;
  return false;
}
const char *const kBottomKinds[] = {"ZLE_BOT", "ZLE_EDM", "ZLE_MAX_EDM", nullptr};
const char *const kFaceKinds[] = {"ZLE_45_90", "ZLE_DEF_ANG", "ZLE_0_90", "ZLE_A_45_90", "FIX_0_45",   "FIX_00_45",
                                  "FIX_0_60",  "FIX_00_60",   "FIX_0_90", "FIX_00_90",   "FIX_DEF_ANG", nullptr};

bool finishing_class(int rmf) { return rmf == 3 || rmf == 4 || rmf == 6; }

bool row_has_face(const operation_row &row, tag_t face) {
  for (int i = 0; i < row.area_face_count; ++i)
    if (row.area_face_p && row.area_face_p[i] == face) return true;
  return false;
}

int min_finish_radius(const operation_row *rows, int count, bool face_test, tag_t face, double *radius) {
  double best = 1000;
  for (int i = 0; rows && i < count; ++i) {
    const operation_row &row = rows[i];
    if (!row.oper.state || !finishing_class(row.oper.rmf)) continue;
    tool_libref_rec *rec = nullptr;
    if (!find_tool_rec_by_name(row.oper.tool_name, &rec) || rec->tool_r <= 0) continue;
    bool candidate = has_any(row.oper.oper_name, kBottomKinds) ||
                     (has_any(row.oper.oper_name, kFaceKinds) && (!face_test || row_has_face(row, face)));
    if (candidate && rec->tool_r < best) best = rec->tool_r;
  }
  *radius = best == 1000 ? 0 : best;
  return 1;
}

}  // namespace

void set_planner_tool_list(tool_libref_rec *head) { planlib_run()->tools = head; }
tool_libref_rec *planner_tool_list(void) { return planlib_run()->tools; }
void set_planner_holder_list(const holder_libref_rec *head) { planlib_run()->holders = head; }

int find_tool_rec_by_name(const char *name, tool_libref_rec **rec) {
  *rec = nullptr;
  for (tool_libref_rec *r = planner_tool_list(); r && name; r = r->next)
    if (same_ignoring_case(r->tool_name, name)) {
      *rec = r;
      return 1;
    }
  return 0;
}

/* The planner and the tool library manager look tools up by this one
   routine; a failing walk over the names is reported, as every host call. */
int find_part_tool_by_name(const char *name, tag_t *tool) {
  *tool = NULL_TAG;
  tag_t t = NULL_TAG;
  while (name && name[0] && UF_CALL(UF_OBJ_cycle_by_name(name, &t)) == 0 && t != NULL_TAG)
    if (is_tool(t)) {
      *tool = t;
      return 1;
    }
  return 0;
}

int with_tool_struct_data_create_too(const tool_libref_rec *rec, tag_t *tool) {
  *tool = NULL_TAG;
  if (!rec || !rec->tool_name[0]) {
    planner_message("with_tool_struct_data_create_too_01");
    return 0;
  }
  if (find_part_tool_by_name(rec->tool_name, tool)) return 1;
  bool root_text_missing = false;
  tag_t made = new_cutter("with_tool_struct_data_create_too_04", "with_tool_struct_data_create_too_05",
                          "with_tool_struct_data_create_too_06", &root_text_missing);
  if (made == NULL_TAG || root_text_missing) return 0;
  UF_CALL(UF_OBJ_set_name(made, rec->tool_name));
  set_tool_data(made, rec, rec->tool_dia, rec->tool_r);
  set_holder_sections(made, rec);
  if (!cutting_data_set(made, rec, rec->tool_name)) return 0;
  UF_CALL(UF_UI_ONT_refresh());
  *tool = made;
  return 1;
}

int create_too(double dia, double corner, const tool_libref_rec *rec, tag_t *tool) {
  *tool = NULL_TAG;
  if (!rec) return 0;
  const std::string base = sized_tool_name(rec, dia);
  std::string candidate = base;
  for (int counter = 1;; ++counter) {
    bool carried = false, other = false;
    tag_t t = NULL_TAG;
    while (UF_OBJ_cycle_by_name(candidate.c_str(), &t) == 0 && t != NULL_TAG) {
      if (!is_tool(t)) continue;
      carried = true;
      const int match = tool_match(t, rec, candidate, dia, corner);
      if (match < 0) {
        planner_note_step_failure();
        return 0;
      }
      if (match > 0) {
        *tool = t;
        return 1;
      }
      other = true;
      break;
    }
    if (!carried) break;
    if (other) candidate = base + "_" + std::to_string(counter);
  }
  bool root_text_missing = false;
  tag_t made = new_cutter("create_too_01", "create_too_02", "create_too_03", &root_text_missing);
  if (made == NULL_TAG || root_text_missing) return 0;
  UF_CALL(UF_OBJ_set_name(made, candidate.c_str()));
  set_tool_data(made, rec, dia, corner);
  // The class copies find the library tool again by these attributes.
  if (!set_obj_string_att(made, "ORI_TOOL_NAME", rec->tool_name) ||
      !set_obj_real_attr(made, "ORI_TOOL_DIA", rec->tool_dia) || !set_obj_real_attr(made, "ORI_TOOL_R", rec->tool_r)) {
    planner_message_around("create_too_04", candidate.c_str(), "create_too_05");
    planner_note_step_failure();
    return 0;
  }
  set_holder_sections(made, rec);
  if (!cutting_data_set(made, rec, candidate.c_str())) return 0;
  *tool = made;
  return 1;
}

int ask_min_finish_tool_r_for_face(const operation_row *rows, int count, tag_t face, double *radius) {
  return min_finish_radius(rows, count, true, face, radius);
}

int ask_min_finish_tool_r(const operation_row *rows, int count, double *radius) {
  return min_finish_radius(rows, count, false, NULL_TAG, radius);
}

int get_flow_ref_tool(const operation_row *rows, int count, int flow_index, double *dia, double *corner, char *name,
                      size_t name_size) {
  *dia = 0;
  *corner = 0;
  if (name_size) name[0] = '\0';
  if (!rows || flow_index < 0 || flow_index >= count) return 0;
  tool_libref_rec *flow = nullptr;
  if (!find_tool_rec_by_name(rows[flow_index].oper.tool_name, &flow)) {
    prompt_tool_lib_not_too(rows[flow_index].oper.tool_name);
    return 0;
  }
  const tool_libref_rec *chosen = nullptr;
  for (int i = 0; i < flow_index; ++i) {
    const operation_row &row = rows[i];
    tool_libref_rec *rec = nullptr;
    if (!row.oper.state || !finishing_class(row.oper.rmf) || !find_tool_rec_by_name(row.oper.tool_name, &rec) ||
        rec->tool_r <= 0 || rec->tool_dia <= flow->tool_dia)
      continue;
    // A row holding both keyword groups is looked at once per group.
    int groups = (has_any(row.oper.oper_name, kBottomKinds) ? 1 : 0) + (has_any(row.oper.oper_name, kFaceKinds) ? 1 : 0);
    for (int g = 0; g < groups; ++g) {
      if (!chosen) {
        chosen = rec;
      } else if (rec->tool_dia < chosen->tool_dia && (rec->tool_r < chosen->tool_r || chosen->tool_r == 0)) {
        chosen = rec;
      }
    }
  }
  if (chosen) {
    *dia = chosen->tool_dia;
    *corner = chosen->tool_r;
    if (name_size) std::snprintf(name, name_size, "%s", chosen->tool_name);
  }
  return 1;
}
