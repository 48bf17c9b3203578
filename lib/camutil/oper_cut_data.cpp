/* Cutting data from a tool library record onto an operation and its tool. */
#define UF_CALL_SOURCE "oper_cut_data"
#include "oper_cut_data.h"

#include <stdio.h>
#include <string.h>

#include "camutil.h"
#include "my_func.h"
#include "planbuild.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"

namespace {

/* Read once per load of the library, as the values cannot change meanwhile. */
double s_release = -1.0;
double s_steep_percent = -1.0;

double release_once(void) {
  if (s_release < 0.0) {
    double r = 0.0;
    MY_ask_nx_release_real(&r);
    s_release = r;
  }
  return s_release;
}

double steep_percent_once(void) {
  if (s_steep_percent < 0.0) {
    // a percentage of the cut, with the default it has always had; 0 %
    // would space the steep passes 0 apart, which is no spacing at all
    double p = 60.0;
    if (!MY_read_config_value_in("fix_steep_cut_percent:", &p, FRAME_CONF_DIR "\\config_cam.def", 1, 100, 60.0)) p = 60.0;
    s_steep_percent = p;
  }
  return s_steep_percent;
}

const tool_libref_rec *record_of_tool(tag_t tool, const tool_libref_rec *list) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_CALL(UF_OBJ_ask_name(tool, name)) != 0) return NULL;
  for (const tool_libref_rec *p = list; p != NULL && p->tool_name[0] != '\0'; p = p->next)
    if (strcmp(p->tool_name, name) == 0) return p;
  return NULL;
}

/* Every loaded cut level whose depth per cut differs gets the record's,
   edited at its own Z a little lower so that it stays where it is. */
void set_level_depths(tag_t oper, double depth) {
  UF_CUT_LEVELS_p_t levels = NULL;
  if (UF_CALL(UF_CUT_LEVELS_load(oper, &levels)) != 0 || levels == NULL) return;
  for (int i = 0; i < levels->num_levels; ++i) {
    const UF_CUT_LEVELS_single_level_t &l = levels->cut_levels[i];
    if (l.depth_per_cut != depth) UF_CALL(UF_CUT_LEVELS_edit_level_using_z(oper, i, l.z_level - 0.0001, depth));
  }
  UF_CUT_LEVELS_free(levels);
}

void set_contour_stepover(tag_t oper, double step) {
  if (release_once() <= 8.9) {
    int type = 0;
    if (UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_STEPOVER_TYPE, &type)) == 0 && type == 1)
      UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STEPOVER_DIST, step));
    return;
  }
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_CALL(UF_OBJ_ask_name(oper, name)) != 0 || strstr(name, "FIX_TEXT") != NULL) return;
  call_steady_pass_spacing(oper, step, step * steep_percent_once() / 100.0);
}

}  // namespace

int MY_set_oper_cut_data_by_libref(tag_t oper, tag_t tool, const tool_libref_rec *list) {
  if (oper == NULL_TAG || tool == NULL_TAG) return 0;
  int type = 0, subtype = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(oper, &type, &subtype)) != 0) return 0;
  if (type != UF_machining_operation_type || subtype == UF_mach_drill_subtype) return 0;
  const tool_libref_rec *rec = record_of_tool(tool, list);
  if (rec == NULL) return 1;
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_SPINDLE_RPM, rec->speed));
  if (subtype == UF_mach_planar_mill_subtype) {
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CUTLEV_MAX_DEPTH, rec->per_cut_depth));
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CUTLEV_MIN_DEPTH, rec->per_cut_depth));
  } else if (subtype == UF_mach_cavity_mill_subtype || subtype == UF_mach_zlevel_subtype ||
             subtype == UF_mach_plunge_mill_subtype) {
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, rec->per_cut_depth));
    set_level_depths(oper, rec->per_cut_depth);
  } else if (subtype == UF_mach_fixed_contour_subtype) {
    set_contour_stepover(oper, rec->step_dis);
  }
  camutil_set_feed_value(oper, UF_PARAM_FEED_APPROACH, rec->approach_feed);
  camutil_set_feed_value(oper, UF_PARAM_FEED_ENGAGE, rec->engage_feed);
  camutil_set_feed_value(oper, UF_PARAM_FEED_FIRST_CUT, rec->first_cut_feed);
  camutil_set_feed_value(oper, UF_PARAM_FEED_CUT, rec->cut_feed);
  if (subtype != UF_mach_fixed_contour_subtype) camutil_set_feed_value(oper, UF_PARAM_FEED_TRAVERSAL, rec->traversal_feed);
  camutil_set_feed_value(oper, UF_PARAM_FEED_RETRACT, rec->retract_feed);
  UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_NUMBER, (int)rec->tool_number));
  UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_ADJ_REG, (int)rec->tool_number));
  return 1;
}
