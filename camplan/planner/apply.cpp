// The apply step: every ticked row checked before anything is made, then
// built by its kind setter for the base class, generated and checked for
// gouges; the generation walks and the save after a batch calculation.
#define UF_CALL_SOURCE "operation_row_planner"
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "batch_runs.h"
#include "my_func.h"
#include "planner_build.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

bool same_ignoring_case(const char *a, const char *b) {
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

// The rows' numbers and descriptions, a line each.
std::string row_lines(const operation_row *rows, const std::vector<int> &which) {
  std::string text;
  for (int i : which) text += std::string("\n  ") + rows[i].oper.serial_text + "  " + rows[i].oper.oper_des;
  return text;
}

// "%s  <name>  %s" to the listing for a gouged operation; false when a text is missing.
// The first failing check of a ticked row, shown; false then.
bool check_row(const operation_row &row, const tool_libref_rec *tools, const std::vector<std::string> &subtypes,
               const char *type) {
  if (!row.oper.oper_name[0]) {
    planner_message_around("calc_tool_pat_02", row.oper.oper_des, "calc_tool_pat_03");
    return false;
  }
  double dia = 0, corner = 0;
  if (!ask_tool_dia_r_by_name(row.oper.tool_name, tools, &dia, &corner)) {
    char a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "";
    if (planner_text("calc_tool_pat_04", a) && planner_text("calc_tool_pat_05", b)) {
      std::string text = std::string(a) + ": " + row.oper.tool_name + " " + b;
      uc1601(text.c_str(), 1);
    }
    return false;
  }
  for (const std::string &s : subtypes)
    if (same_ignoring_case(s.c_str(), row.oper.oper_name)) return true;
  const char *keys[] = {"calc_tool_pat_06", "calc_tool_pat_07", "calc_tool_pat_08", "calc_tool_pat_09",
                        "calc_tool_pat_10"};
  char t[5][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 5; ++i)
    if (!planner_text(keys[i], t[i])) return false;
  std::string text = std::string(t[0]) + " " + type + " " + t[1] + " " + row.oper.oper_name + " " + t[2] + " " +
                     row.oper.serial_text + " " + t[3] + "**" + t[4];
  uc1601(text.c_str(), 1);
  return false;
}

std::vector<std::string> operation_subtypes(const char *type) {
  std::vector<std::string> out;
  int n = 0;
  char **names = nullptr;
  if (UF_CALL(UF_CAM_opt_ask_subtypes(type, UF_CAM_OPT_STYPE_CLS_OPER, &n, &names)) == 0) {
    out.assign(names, names + n);
    UF_free_string_array(n, names);
  }
  return out;
}

// The code of the machining frame the rows are built in; false once the
// cause is said: a read the host failed by the call report (listed with its
// own text and counted, so the Apply is taken back), a group without a
// frame by its own message, and only a frame read and off the absolute
// axes by "not parallel".
bool machining_frame_code(tag_t mcs, const elec_cam_data *electrodes, int *code) {
  tag_t csys = NULL_TAG;
  *code = 0;
  if (mcs != NULL_TAG && UF_CALL(UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys)) != 0) return false;
  if (csys == NULL_TAG) {
    planner_message("calc_tool_pat_20");
    return false;
  }
  const int failures = MY_reported_call_failures();
  // Electrodes read in their own frame take the code as their axes see it
  // (their boxes and records lie in them; a frame turned with them is 201).
  *code = elec_frame_dir_code(csys, electrodes);
  if (MY_reported_call_failures() != failures) return false;
  if (*code == 0) planner_message("calc_tool_pat_01");
  return *code != 0;
}

}  // namespace

int report_gouge(tag_t oper, const char *key1, const char *key2) {
  logical gouged = false;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  // A check that failed, or a gouging path whose name cannot be read, is no
  // clean path: the step stops (the failure is in the listing).
  if (oper_path_gouged(oper, &gouged) != 0) return 0;
  if (!gouged) return 1;
  if (MY_read_object_name(oper, name) < 0) return 0;
  char a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "";
  if (!planner_text(key1, a) || !planner_text(key2, b)) return 0;
  std::string line = std::string("\n\n") + a + "  " + name + "  " + b;
  MY_write_listing_window(line.c_str());
  return 1;
}


// A folder batch run is the one unattended run: its flag is planlib's
// listing switch, kept in planlib's run record and reset with it.
void set_folder_batch_quiet_flag(int quiet) { set_planner_messages_to_listing(quiet); }

int planner_batch_run_active(void) { return planner_messages_to_listing(); }

int calc_tool_pat(const dlg_defa *settings, operation_row *rows, int row_count, tag_t mcs, tag_t workpiece,
                  const char *template_type, const tool_libref_rec *tools, const elec_cam_data *electrodes,
                  check_block_rec **check_blocks, int quiet) {
  if (!settings || (!settings->have_r && !settings->have_m && !settings->have_f)) return 0;
  // A setting the analysis read before this build (the face classes' angles,
  // the reference tool) was refused, listed with nothing to stand in: rows
  // built on faces classed without it would be no done Apply.
  if (planner_settings_refused()) return 0;
  const int failures = MY_reported_call_failures(), step_failures = planner_step_failures();
  UF_DISP_refresh();   // a display not refreshed changes nothing built
  int code = 0;
  if (!machining_frame_code(mcs, electrodes, &code)) return 0;
  if (!*check_blocks && count_elec_list(electrodes) > 1 && !create_check_bloc(code, electrodes, settings, check_blocks))
    return 0;
  tag_t setup = NULL_TAG, program_root = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  if (setup != NULL_TAG) UF_CALL(UF_SETUP_ask_program_root(setup, &program_root));
  std::vector<std::string> subtypes = operation_subtypes(template_type ? template_type : "");
  for (int i = 0; i < row_count; ++i)
    if (rows[i].oper.state && !check_row(rows[i], tools, subtypes, template_type ? template_type : "")) return 0;

  set_planner_tool_list(const_cast<tool_libref_rec *>(tools));
  std::vector<int> stopped, without_faces;
  for (int i = 0; i < row_count; ++i) {
    operation_row &row = rows[i];
    if (!row.oper.state || row.oper_count > 0) continue;
    kind_setter setter = kind_setter_of(&row);
    if (!setter) {
      if (row.area_face_count <= 0 && is_area_face_oper(row.oper.oper_name)) without_faces.push_back(i);
      continue;
    }
    setter_args args{rows, row_count, i, electrodes, settings, mcs, workpiece, program_root, template_type,
                     row.oper.oper_name, *check_blocks, code};
    const int before = MY_reported_call_failures() + planner_step_failures();
    if (setter(&args)) {
      // A row that found nothing to make is named, never passed as built.
      if (row.oper_count <= 0) without_faces.push_back(i);
      continue;
    }
    // A row its setter refuses (it said why) stops alone: its half-made
    // operations go, the other rows keep theirs. A host call that failed
    // on the way still takes the whole Apply back (below).
    if (MY_reported_call_failures() + planner_step_failures() == before) clear_row_tool_path_opers(&row);
    stopped.push_back(i);
  }
  std::string pathless;   // the operations left without a path, named
  if (settings->generate_path && !quiet) {
    for (int i = 0; i < row_count; ++i) {
      if (!rows[i].oper.state) continue;
      for (int k = 0; k < rows[i].oper_count; ++k) {
        tag_t oper = rows[i].oper_p[k];
        if (oper_needs_generating(oper)) generate_oper_path(oper);
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (oper_without_path(oper) && MY_read_object_name(oper, name) > 0) pathless += std::string("\n  ") + name;
        if (settings->gouge_check && !report_gouge(oper, "calc_tool_pat_11", "calc_tool_pat_12")) return 0;
      }
    }
  }
  UF_CALL(UF_UI_ONT_refresh());
  // Rows with no faces of their class are named; they are no failure.
  if (!without_faces.empty()) list_under_heading("calc_tool_pat_16", row_lines(rows, without_faces).c_str());
  if (!pathless.empty()) list_under_heading("calc_tool_pat_18", pathless.c_str());
  // Rows whose setter stopped are named.
  if (!stopped.empty()) list_under_heading("calc_tool_pat_14", row_lines(rows, stopped).c_str());
  // A host call or a step that failed on the way (reported already) means
  // the apply is not done, whatever the rows say.
  if (MY_reported_call_failures() != failures || planner_step_failures() != step_failures) return 0;
  // The other rows are built: the message says they are, and that the
  // named rows are not.
  char done[FRAME_TEXT_BUFSIZE] = "";
  const char *said = !stopped.empty() ? "calc_tool_pat_17" : !pathless.empty() ? "calc_tool_pat_19" : "calc_tool_pat_13";
  if (!planner_text(said, done)) return 0;
  if (!quiet && !planner_batch_run_active()) uc1601(done, 1);
  return 1;
}

void list_under_heading(const char *key, const char *lines) {
  char head[FRAME_TEXT_BUFSIZE] = "";
  std::string text = planner_text(key, head) ? head : "";
  MY_write_listing_window(("\n" + text + lines + "\n").c_str());
}

// Generates the operation when it asks for it; 1 when that failed (the
// host's text is in the listing) or left it without a path: the operation
// is named in *failed and counted with the planner's failed steps, so the
// run that asked cannot end done with a path missing.
static int generate_or_name(tag_t oper, std::string *failed) {
  if (!oper_needs_generating(oper)) return 0;
  if (generate_oper_path(oper) && !oper_without_path(oper)) return 0;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(oper, name) > 0) *failed += std::string("\n    ") + name;
  planner_note_step_failure();
  return 1;
}

int generate_group_opers(tag_t object, std::string *failed) {
  logical is_group = false;
  if (UF_NCGROUP_is_group(object, &is_group) == 0 && is_group) {
    int n = 0;
    tag_t *members = nullptr;
    if (UF_CALL(UF_NCGROUP_ask_member_list(object, &n, &members)) != 0) return 0;
    std::vector<tag_t> list(members, members + n);
    UF_free(members);
    int count = 0;
    for (tag_t m : list) count += generate_group_opers(m, failed);
    return count;
  }
  return generate_or_name(object, failed);
}

int generate_unsuppressed_opers(tag_t object, int *found, int *generated, std::string *failed) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  MY_read_object_name(object, name);
  if (same_ignoring_case(name, "NONE")) return 0;
  logical is_group = false;
  if (UF_NCGROUP_is_group(object, &is_group) == 0 && is_group) {
    int n = 0;
    tag_t *members = nullptr;
    if (UF_CALL(UF_NCGROUP_ask_member_list(object, &n, &members)) == 0) {
      std::vector<tag_t> list(members, members + n);
      UF_free(members);
      for (tag_t m : list) generate_unsuppressed_opers(m, found, generated, failed);
    }
    return 1;
  }
  *found = 1;
  if (oper_needs_generating(object) && !generate_or_name(object, failed)) *generated = 1;
  return 1;
}

int save_part_after_calc(void) {
  logical running = false;
  UF_CAM_is_session_initialized(&running);
  if (!running && UF_CALL(UF_CAM_init_session()) != 0) return -1;
  const int failures = MY_reported_call_failures(), step_failures = planner_step_failures();
  tag_t setup = NULL_TAG, root = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  int found = 0, generated = 0;
  std::string failed;
  if (setup != NULL_TAG && UF_CALL(UF_SETUP_ask_program_root(setup, &root)) == 0)
    generate_unsuppressed_opers(root, &found, &generated, &failed);
  // A part some of whose paths could not be made is no programmed part: it
  // is not saved as one, and its operations without a path are named.
  if (MY_reported_call_failures() != failures || planner_step_failures() != step_failures) {
    char part[256] = "";
    MY_ask_display_part_short_name(part);
    if (!failed.empty()) list_under_heading("CAM_batch_calc_generate_tool_path_c_02", ("\n  " + std::string(part) + failed).c_str());
    return -1;
  }
  if (generated && UF_CALL(UF_PART_save_work_only()) != 0) return -1;
  return found;
}
