/* The tool library manager's work on the part: tools made or updated from
   library records, the picked tools and operations, cutting data and tool
   changes on operations. */
#define UF_CALL_SOURCE "cutter_catalog_manager"
#include <ctype.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "camutil.h"
#include "cutter_catalog_manager_dlg_kx_items.h"
#include "dialog_runner.h"
#include "holder_library.h"
#include "kx_win.h"
#include "my_func.h"
#include "tool_libref.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "cutter_catalog_manager_parts.h"

namespace cutter_catalog {

/* ---- tools of the part ---- */

/* An attribute replaced: the old one of the title and type removed, the new
   one assigned; a refusal is reported. */
static void set_real_attr(tag_t tool, const char *title, double v) {
  delete_obj_real_att(tool, title);
  UF_ATTR_value_t value;
  value.type = UF_ATTR_real;
  value.value.real = v;
  UF_CALL(UF_ATTR_assign(tool, title, value));
}

static void set_text_attr(tag_t tool, const char *title, const char *text) {
  delete_obj_string_att(tool, title);
  UF_ATTR_value_t value;
  value.type = UF_ATTR_string;
  // The cast only drops const, because the string member of the union is a plain char *.
  value.value.string = (char *)text;
  UF_CALL(UF_ATTR_assign(tool, title, value));
}

// Keeps the record's cutting data, holder name and description on the tool as attributes. Old
// values are removed by title, so a renamed title would leave the former attribute behind on tools
// written earlier.
static void write_tool_attributes(tag_t tool, const tool_libref_rec *r) {
  set_real_attr(tool, "speed", r->speed);
  set_real_attr(tool, "per_cut_depth", r->per_cut_depth);
  set_real_attr(tool, "step_dis", r->step_dis);
  set_real_attr(tool, "approach_feed", r->approach_feed);
  set_real_attr(tool, "engage_feed", r->engage_feed);
  set_real_attr(tool, "first_cut_feed", r->first_cut_feed);
  set_real_attr(tool, "cut_feed", r->cut_feed);
  set_real_attr(tool, "traversal_feed", r->traversal_feed);
  set_real_attr(tool, "retract_feed", r->retract_feed);
  set_text_attr(tool, "holder_name", r->holder_name);
  set_text_attr(tool, "tool_descr", r->tool_descr);
}

// An exact match on the kind text; with any other text set_tool_parameters takes the milling
// branch.
static int is_drill(const tool_libref_rec *r) { return strcmp(r->tool_type, TOOL_KIND_DRILL) == 0; }

/* The holder's sections parsed; 1 with the list (maybe empty: no holder or
   no text), 0 after the parser's message (the list freed). */
static int holder_sections_of(const tool_libref_rec *r, holder_section **sections) {
  *sections = NULL;
  const holder_libref_rec *h = find_holder_rec_by_name(manager_run_state().holders, r->holder_name);
  // An unknown holder name counts as having no holder, not as a failure. With the empty list,
  // creation leaves the new tool's sections alone, while an update removes the sections the tool
  // has.
  if (h == NULL || h->sections[0] == '\0') return 1;
  if (get_char_holder_section_dat(h->holder_name, h->sections, sections)) return 1;
  free_holder_sections(sections);
  return 0;
}

// Replaces all sections, never merges; a NULL list just strips the tool.
static void replace_holder_sections(tag_t tool, const holder_section *sections) {
  int n = 0;
  UF_CALL(UF_CUTTER_ask_section_count(tool, &n));
  // Runs from the last index down, 2, 1, 0 for three sections, so that a deletion never shifts a
  // section still to be deleted.
  for (int i = n - 1; i >= 0; --i) UF_CALL(UF_CUTTER_delete_holder_section(tool, i));
  // List order is kept, since same_sections later compares section i with the i-th list entry. The
  // taper is in degrees in the list and in radians on the tool.
  for (const holder_section *s = sections; s; s = s->next)
    UF_CALL(UF_CUTTER_create_holder_section(tool, -1, s->diameter, s->length, s->taper * kDegree, s->corner));
}

/* One parameter set when it differs (angles within 0.001 degree count equal). */
static void update_real(tag_t tool, int index, double v, int angle) {
  double now = 0.0;
  UF_CALL(UF_PARAM_ask_double_value(tool, index, &now));
  // Lengths are compared exactly. Angles are kept in radians on the tool and in degrees in the
  // record, so the conversion can leave a rounding difference; the tolerance keeps 3 degrees read
  // back as 3.0000001 from counting as a change.
  if (angle ? !(now / kDegree > v - 0.001 && now / kDegree < v + 0.001) : now != v)
    UF_CALL(UF_PARAM_set_double_value(tool, index, angle ? v * kDegree : v));
}

static void update_int(tag_t tool, int index, int v) {
  int now = 0;
  UF_CALL(UF_PARAM_ask_int_value(tool, index, &now));
  if (now != v) UF_CALL(UF_PARAM_set_int_value(tool, index, v));
}

// With only_changed 0, as for a new tool, each value is written outright; with 1, as for an
// update, a parameter is written only where it differs.
static void set_tool_parameters(tag_t tool, const tool_libref_rec *r, int only_changed) {
  struct real_param {
    int index;
    double v;
  };
  const real_param reals[] = {{UF_PARAM_TL_DIAMETER, r->tool_dia},
                              {UF_PARAM_TL_COR1_RAD, r->tool_r},
                              {UF_PARAM_TL_HEIGHT, r->tool_len},
                              {UF_PARAM_TL_FLUTE_LN, r->tool_flute}};
  for (const real_param &p : reals)
    if (only_changed)
      update_real(tool, p.index, p.v, 0);
    else
      UF_CALL(UF_PARAM_set_double_value(tool, p.index, p.v));
  // The tool number also serves as the adjust and cutter compensation register: tool 7 gets 7 in
  // all three.
  const int ints[] = {UF_PARAM_TL_NUMBER, UF_PARAM_TL_ADJ_REG, UF_PARAM_TL_CUTCOM_REG};
  for (int index : ints)
    if (only_changed)
      update_int(tool, index, (int)r->tool_number);
    else
      UF_CALL(UF_PARAM_set_int_value(tool, index, (int)r->tool_number));
  if (only_changed)
    update_int(tool, UF_PARAM_TL_NUM_FLUTES, (int)r->flute_number);
  else
    UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_NUM_FLUTES, (int)r->flute_number));
  // The kind decides which angles apply: a mill takes taper and tip angle, a drill only the point
  // angle, and a drill record's taper_angle is not used here.
  if (!is_drill(r)) {
    if (only_changed) {
      update_real(tool, UF_PARAM_TL_TAPER_ANG, r->taper_angle, 1);
      update_real(tool, UF_PARAM_TL_TIP_ANG, r->tip_angle, 1);
    } else {
      UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_TAPER_ANG, r->taper_angle * kDegree));
      UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_TIP_ANG, r->tip_angle * kDegree));
    }
  } else if (only_changed) {
    // A tip angle of 0.01 degree or less counts as not given, so an update keeps the point angle
    // the drill already has.
    if (r->tip_angle > 0.01) update_real(tool, UF_PARAM_TL_POINT_ANG, r->tip_angle, 1);
  } else {
    // A new drill needs some point angle, so a record with 0 gets 118 degrees, written as about
    // 2.0595 radians; a record with 135 keeps its 135.
    double point = r->tip_angle > 0.01 ? r->tip_angle : 118.0;
    UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_POINT_ANG, point * kDegree));
  }
}

/* Creates the record's tool from the tool template; 1 and its tag, or 0
   after a message. */
int with_tool_struct_data_create_too(const tool_libref_rec *r, tag_t *made) {
  // The checks from here to the subtype choice come before UF_CUTTER_create, so a refused record
  // leaves no half-made tool in the part.
  if (r->tool_name[0] == '\0') {
    show("with_tool_struct_data_create_too_01:");
    return 0;
  }
  tag_t existing = NULL_TAG;
  // Tools are found by name, so a second one of the same name is refused; existing tools are
  // changed through update_part_tool_from_rec.
  if (find_part_tool_by_name(r->tool_name, &existing)) {
    show_around("with_tool_struct_data_create_too_02:", r->tool_name, "with_tool_struct_data_create_too_03:");
    return 0;
  }
  tag_t setup = NULL_TAG, root = NULL_TAG;
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0 || setup == NULL_TAG ||
      UF_CALL(UF_SETUP_ask_mct_root(setup, &root)) != 0)
    return 0;
  if (!camutil_tool_template_loaded()) {
    show("with_tool_struct_data_create_too_04:");
    return 0;
  }
  // The subtype only selects which template tool is copied; the record's sizes overwrite the
  // template's in set_tool_parameters. A kind that is neither text gives NULL and is refused.
  const char *subtype = strcmp(r->tool_type, TOOL_KIND_MILL) == 0 ? "D12" : is_drill(r) ? "DR6" : NULL;
  if (subtype == NULL) {
    MY_show_message(kKindText);
    return 0;
  }
  tag_t tool = NULL_TAG;
  if (UF_CALL(UF_CUTTER_create(CAMUTIL_TOOL_TEMPLATE_TYPE, subtype, &tool)) != 0 || tool == NULL_TAG) {
    show("with_tool_struct_data_create_too_05:");
    return 0;
  }
  logical accepts = FALSE;
  // A refusal by the root is only reported: the tool is still named and filled, and the result is
  // still 1.
  if (UF_CALL(UF_NCGROUP_can_accept_member(root, tool, &accepts)) == 0 && accepts)
    UF_CALL(UF_NCGROUP_accept_member(root, tool));
  else
    show("with_tool_struct_data_create_too_06:");
  UF_CALL(UF_OBJ_set_name(tool, r->tool_name));
  set_tool_parameters(tool, r, 0);
  holder_section *sections = NULL;
  if (holder_sections_of(r, &sections) && sections != NULL) replace_holder_sections(tool, sections);
  free_holder_sections(&sections);
  write_tool_attributes(tool, r);
  UF_CALL(UF_UI_ONT_refresh());
  *made = tool;
  return 1;
}

// Values are compared exactly, the taper with the same degree conversion that
// replace_holder_sections uses when writing.
static int same_sections(tag_t tool, const holder_section *parsed) {
  int n = 0;
  UF_CALL(UF_CUTTER_ask_section_count(tool, &n));
  int i = 0;
  for (const holder_section *s = parsed; s; s = s->next, ++i) {
    // The list is longer than the tool's sections; stops before asking for an index the tool
    // lacks.
    if (i >= n) return 0;
    double d = 0, l = 0, t = 0, c = 0;
    UF_CALL(UF_CUTTER_ask_holder_data(tool, i, &d, &l, &t, &c));
    if (d != s->diameter || l != s->length || t != s->taper * kDegree || c != s->corner) return 0;
  }
  // Catches the opposite case: two list entries against three sections end with i = 2 and n = 3,
  // so they differ.
  return i == n;
}

/* A holder text that does not parse leaves the tool as it was: its
   sections would otherwise go while its holder_name named the holder. */
int update_part_tool_from_rec(tag_t tool, const tool_libref_rec *r) {
  holder_section *sections = NULL;
  // Parsing comes before the first change to the tool, so this return needs nothing undone.
  if (!holder_sections_of(r, &sections)) return 0;
  set_tool_parameters(tool, r, 1);
  if (!same_sections(tool, sections)) {
    replace_holder_sections(tool, sections);
    /* the tool is rebuilt with its new sections */
    UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_DIAMETER, r->tool_dia + 1));
    // Brings back the record's diameter after the step up: 12 goes to 13 and then to 12 again.
    UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_DIAMETER, r->tool_dia));
  }
  free_holder_sections(&sections);
  write_tool_attributes(tool, r);
  UF_CALL(UF_UI_ONT_refresh());
  return 1;
}

/* ---- selections ---- */

std::vector<tag_t> tools_of_nodes(const tag_t *nodes, int count) {
  std::vector<tag_t> tools(TOOLS_MAX);
  // Shrinks the full-size buffer to the number of tools gathered; this relies on a result from 0
  // to TOOLS_MAX.
  tools.resize((size_t)camutil_collect_tools(nodes, count, tools.data(), TOOLS_MAX, NULL));
  return tools;
}

/* The navigator's pick; 0 after the message when nothing is picked. */
int picked_nodes(const char *empty_key, tag_t **nodes, int *count) {
  *nodes = NULL;
  *count = 0;
  // A failed query is treated like an empty pick.
  if (UF_CALL(UF_UI_ONT_ask_selected_nodes(count, nodes)) != 0) *count = 0;
  // On success the array passes to the caller, who must release it with UF_free; on 0 there is
  // nothing to release.
  if (*count > 0) return 1;
  if (*nodes) UF_free(*nodes);
  *nodes = NULL;
  show(empty_key);
  return 0;
}

// One node of another sort fails the whole selection. An empty one passes, so emptiness has to be
// ruled out first, as picked_nodes does.
int only_operations_and_groups(const tag_t *nodes, int count) {
  for (int i = 0; i < count; ++i)
    if (!camutil_is_operation(nodes[i]) && !camutil_is_program_group(nodes[i])) return 0;
  return 1;
}

// Must be called before the changes it is to cover. The mark's id is not kept, so the mark serves
// the user's undo and not a rollback by this code.
void visible_mark(void) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "cutter_catalog_manager", &mark));
}

/* ---- cutting data on operations ---- */

static void set_oper_cut_data(tag_t oper, const tool_libref_rec *r, int with_depth) {
  int subtype = camutil_oper_subtype(oper);
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_SPINDLE_RPM, r->speed));
  camutil_set_feed_value(oper, UF_PARAM_FEED_CUT, r->cut_feed);
  camutil_set_feed_value(oper, UF_PARAM_FEED_APPROACH, r->approach_feed);
  camutil_set_feed_value(oper, UF_PARAM_FEED_ENGAGE, r->engage_feed);
  camutil_set_feed_value(oper, UF_PARAM_FEED_RETRACT, r->retract_feed);
  // Speed and the four feeds above go to any operation. The rest needs with_depth and a subtype
  // from 110 to 299, so 109 or 300 ends here.
  if (!with_depth || subtype < 110 || subtype > 299) return;
  camutil_set_feed_value(oper, UF_PARAM_FEED_FIRST_CUT, r->first_cut_feed);
  if (subtype != UF_mach_fixed_contour_subtype) camutil_set_feed_value(oper, UF_PARAM_FEED_TRAVERSAL, r->traversal_feed);
  // An index of 0 means there is no depth parameter to set for this subtype.
  int depth_index = camutil_depth_per_cut_param(subtype);
  if (depth_index) UF_CALL(UF_PARAM_set_double_value(oper, depth_index, r->per_cut_depth));
  if (subtype == UF_mach_fixed_contour_subtype) {
    int type = 0;
    // The stepover type is read but never changed; step_dis is written only where the type is
    // already 1, and a failed query leaves the distance alone.
    if (UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_STEPOVER_TYPE, &type)) == 0 && type == 1)
      UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STEPOVER_DIST, r->step_dis));
  }
}

// The user pointer must be a cut_data_job with rec set; tool and with_data are not read here.
int cut_data_visit(tag_t oper, void *user) {
  cut_data_job *job = (cut_data_job *)user;
  set_oper_cut_data(oper, job->rec, job->with_depth);
  return 1;
}

// Moves the operation under job->tool. rec must be set even when with_data is 0, because the
// refusal message names its tool.
int change_tool_visit(tag_t oper, void *user) {
  cut_data_job *job = (cut_data_job *)user;
  logical accepts = FALSE;
  if (UF_CALL(UF_NCGROUP_can_accept_member(job->tool, oper, &accepts)) != 0 || !accepts) {
    char name[UF_OBJ_NAME_BUFSIZE];
    camutil_name(oper, name);
    char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE], c[FRAME_TEXT_BUFSIZE];
    if (text_of("oper_change_tool_01:", a) && text_of("oper_change_tool_02:", b) && text_of("oper_change_tool_03:", c)) {
      std::string m = std::string(a) + " " + name + " " + b + " " + job->rec->tool_name + " " + c;
      MY_show_message(m.c_str());
    }
    // Same result as after a change, so the caller cannot tell a refused operation from the return
    // value; its tool and cutting data stay as they were.
    return 1;
  }
  UF_CALL(UF_NCGROUP_accept_member(job->tool, oper));
  // with_depth has an effect here only together with with_data.
  if (job->with_data) set_oper_cut_data(oper, job->rec, job->with_depth);
  return 1;
}

}  // namespace cutter_catalog
