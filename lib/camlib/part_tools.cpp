/* The tools of the work part as tool library records: parameters of the NX
   tool and the cutting-data attributes the tool library manager writes. */
#define UF_CALL_SOURCE "part_tools"
#include <stdlib.h>
#include <string.h>

#include "my_func.h"
#include "tool_libref.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_param.h"

namespace {

const double kDegreesPerRadian = 57.29577951308235;

/* A read of a tool parameter: the cutter types differ in the parameters
   they carry, so an absent one is no failure to report (it reads 0); any
   other failure is reported, since the record would hold 0 for a value the
   tool has. */
int tool_param_read(int code, const char *call) {
  if (code == 0 || code == UF_err_cam_param_not_on_object) return code;
  return report_uf_call_error(UF_CALL_SOURCE, __LINE__, call, code);
}
double tool_real(tag_t tool, int index) {
  double v = 0.0;
  if (tool_param_read(UF_PARAM_ask_double_value(tool, index, &v), "UF_PARAM_ask_double_value(tool, index, &v)") != 0)
    return 0.0;
  return v;
}
unsigned int tool_uint(tag_t tool, int index) {
  int v = 0;
  if (tool_param_read(UF_PARAM_ask_int_value(tool, index, &v), "UF_PARAM_ask_int_value(tool, index, &v)") != 0 || v < 0)
    return 0u;
  return (unsigned int)v;
}
double tool_attr(tag_t tool, const char *title) {
  double v = 0.0;
  return read_obj_real_att(tool, title, &v) ? v : 0.0;
}

}  // namespace

int MY_read_tool_data_from_too(tag_t tool, tool_libref_rec *rec) {
  if (rec == NULL) return 0;
  MY_clear_tool_libref_rec(rec);
  // Every read below reports its own failure; the counts tell the record
  // whole from one holding 0 where the host did not answer.
  const int failures_before = MY_reported_call_failures();
  const int attribute_failures_before = MY_attribute_call_failures();
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(tool, name) <= 0 || name[0] == '\0') MY_copy_text(name, sizeof name, "null_name");
  MY_copy_text(rec->tool_name, sizeof rec->tool_name, name);
  rec->tool_dia = tool_real(tool, UF_PARAM_TL_DIAMETER);
  rec->tool_r = tool_real(tool, UF_PARAM_TL_COR1_RAD);
  rec->tool_number = tool_uint(tool, UF_PARAM_TL_NUMBER);
  rec->tool_len = tool_real(tool, UF_PARAM_TL_HEIGHT);
  rec->tool_flute = tool_real(tool, UF_PARAM_TL_FLUTE_LN);
  rec->flute_number = tool_uint(tool, UF_PARAM_TL_NUM_FLUTES);
  rec->taper_angle = tool_real(tool, UF_PARAM_TL_TAPER_ANG) * kDegreesPerRadian;
  rec->tip_angle = tool_real(tool, UF_PARAM_TL_TIP_ANG) * kDegreesPerRadian;
  rec->speed = tool_attr(tool, "speed");
  rec->per_cut_depth = tool_attr(tool, "per_cut_depth");
  rec->step_dis = tool_attr(tool, "step_dis");
  rec->approach_feed = tool_attr(tool, "approach_feed");
  rec->engage_feed = tool_attr(tool, "engage_feed");
  rec->first_cut_feed = tool_attr(tool, "first_cut_feed");
  rec->cut_feed = tool_attr(tool, "cut_feed");
  rec->traversal_feed = tool_attr(tool, "traversal_feed");
  rec->retract_feed = tool_attr(tool, "retract_feed");
  if (!read_obj_string_att_sized(tool, "holder_name", rec->holder_name, sizeof rec->holder_name)) {
    char none[FRAME_TEXT_BUFSIZE];
    if (!read_lang_text("MY_read_tool_data_from_too_01:", none, MY_FUNC_CAM_CATALOGUE)) return 0;
    MY_copy_text(rec->holder_name, sizeof rec->holder_name, none);
  }
  read_obj_string_att_sized(tool, "tool_descr", rec->tool_descr, sizeof rec->tool_descr);
  return MY_reported_call_failures() == failures_before && MY_attribute_call_failures() == attribute_failures_before;
}

int MY_read_current_part_too(tool_libref_rec **head) {
  if (head == NULL) return 0;
  tag_t setup = NULL_TAG, root = NULL_TAG;
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0 || setup == NULL_TAG) return 0;
  if (UF_CALL(UF_SETUP_ask_mct_root(setup, &root)) != 0) return 0;
  int count = 0;
  tag_t *members = NULL;
  if (UF_CALL(UF_NCGROUP_ask_member_list(root, &count, &members)) != 0) return 0;
  tool_libref_rec *list = NULL, *tail = NULL;
  unsigned int number = 0;
  int ok = 1;
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    const int named = MY_read_object_name(members[i], name);
    // a name the host did not give (reported) is no tool without a name:
    // the list would lack a tool the part has
    if (named < 0) {
      ok = 0;
      break;
    }
    if (named == 0 || name[0] == '\0') {
      MY_show_catalogue_text("MY_read_current_part_too_01:", MY_FUNC_CAM_CATALOGUE);
      continue;
    }
    if (strcmp(name, "NONE") == 0) continue;
    tool_libref_rec *rec = (tool_libref_rec *)malloc(sizeof *rec);
    if (rec == NULL) {
      MY_show_catalogue_text("MY_read_current_part_too_02:", MY_FUNC_CAM_CATALOGUE);
      ok = 0;
      break;
    }
    if (!MY_read_tool_data_from_too(members[i], rec)) {
      free(rec);
      ok = 0;
      break;
    }
    rec->row_no = ++number;
    rec->prev = tail;
    if (tail)
      tail->next = rec;
    else
      list = rec;
    tail = rec;
  }
  UF_free(members);
  if (!ok) {
    MY_free_tool_libref_list(&list);
    return 0;
  }
  MY_free_tool_libref_list(head);
  *head = list;
  return 1;
}
