/* Runner milling: guide curves along picked runner faces (their isoclines),
   deleting curves or taking existing ones instead, and one CAM operation of
   the template LD_LINE that mills along the guide curves: the tool from a
   library or the part, the MCS MCS_KX_0 (found or made), a program group,
   a boundary of the curves on a plane above them, the floor plane at them,
   speed, depth and feeds, then the path.

   State: temp\runner_cut_guides.dat (88 bytes). Texts:
   lang\runner_cut_guides.txt. Entry points: ufusr, ufusr_ask_unload (1). */
#define UF_CALL_SOURCE "runner_cut_guides"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "annotate.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "kx_mcs_frame.h"
#include "my_func.h"
#include "oper_cut_data.h"
#include "planbuild.h"
#include "runner_cut_guides_dlg_kx_items.h"
#include "runner_planes.h"
#include "template_drawing.h"
#include "tool_libref.h"
#include "uf.h"
#include "uf_assem.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

// Runs one dialog whose callbacks share s_run: the guide list, the tool list of the chosen library
// and the remembered values. Guides come from isoclines of picked faces or from picked curves, and
// must be there before the operation is built. The build button leads through
// prepare_runner_operation, which sets an undo mark, to build_runner_operation: template part,
// MCS, target group, tool record, then create_runner_operation. The build reads its settings from
// the open dialog, not from the remembered record, so it works with what the user sees at that
// moment.
#define I(id) RUNNER_CUT_GUIDES_##id

namespace {

const char kCatalogue[] = FRAME_LANG_DIR "\\runner_cut_guides.txt";
const char kTemplate[] = FRAME_CONF_DIR "\\cam_kx\\other_template\\ld_line_template.prt";
const int kGeometryGroupType = 105;   // machining geometry groups
const int kToolType = 109;

/* The remembered values, laid out as the state file holds them. */
struct runner_guide_state {
  // 0 tries X, Y and Z in turn for a face until one gives curves; 1, 2 and 3 fix X, Y or Z.
  int direction;        /* RADIO_0 */
  int colour;           /* CTOL_1 */
  // 0 takes the absolute axes, 1 the WCS, 2 a frame on the box of the shown solids. The two
  // settings mcs_origin and mcs_direction count with 2 alone.
  int mcs_orientation;  /* RADIO_6 */
  int mcs_origin;       /* RADIO_7 */
  // 0 puts the operation under the program root, 1 into the first group among the selected
  // navigator nodes.
  int target;           /* RADIO_8 */
  // Row of the tables kZ and kX in runner_frame: 0 to 2 are +Z, +X, +Y, and 3 to 5 the same axes
  // reversed.
  int mcs_direction;    /* OPTION_2 */
  int follow_radius;    /* TOGGLE_5 */
  // A position in the list shown, not a library number: slots not in use are left out of the list.
  int library;          /* OPTION_14 */
  // A position in the sorted and filtered tool list, so it means the same tool only while the
  // library and the diameter filter are the same.
  int tool;             /* OPTION_15 */
  int library_data;     /* TOGGLE_18 */
  int template_tool;    /* TOGGLE_17 */
  int speed;            /* INT_12 */
  int cut_feed;         /* INT_14 */
  int engage_feed;      /* INT_15 */
  double clearance;     /* REAL_10 */
  double plane_distance;/* REAL_11 */
  double extra;         /* REAL_5 */
  double depth;         /* REAL_13 */
};
// Fourteen 4-byte ints fill bytes 0 to 55, so the doubles start at 56, a multiple of 8, without
// padding; four of them end at 88. A member added, moved or resized would make existing state
// files be read wrongly, and these checks stop the build first.
static_assert(offsetof(runner_guide_state, engage_feed) == 52, "");
static_assert(offsetof(runner_guide_state, clearance) == 56, "");
static_assert(sizeof(runner_guide_state) == 88, "");

#define S runner_guide_state
// Leaves the numeric fields practically unbounded, while 1e9 still fits a 32-bit int, so one bound
// serves the int and the real fields.
const double kBig = 1e9;
/* item | record, member | range lo, hi | fallback | flags */
const MY_dlg_field kFields[] = {
    MY_INT_FIELD(I(RADIO_0), S, direction, 0, 3, 0, 0),
    MY_INT_FIELD(I(CTOL_1), S, colour, 1, 216, 175, 0),
    MY_INT_FIELD(I(RADIO_6), S, mcs_orientation, 0, 2, 2, 0),
    MY_INT_FIELD(I(RADIO_7), S, mcs_origin, 0, 1, 0, 0),
    MY_INT_FIELD(I(RADIO_8), S, target, 0, 1, 0, 0),
    MY_INT_FIELD(I(OPTION_2), S, mcs_direction, 0, 5, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_5), S, follow_radius, 1, 0),
    MY_INT_FIELD(I(OPTION_14), S, library, 0, 6, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(OPTION_15), S, tool, 0, 1000, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_18), S, library_data, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_17), S, template_tool, 0, 0),
    MY_INT_FIELD(I(INT_12), S, speed, -kBig, kBig, 1000, 0),
    MY_INT_FIELD(I(INT_14), S, cut_feed, -kBig, kBig, 300, 0),
    MY_INT_FIELD(I(INT_15), S, engage_feed, -kBig, kBig, 50, 0),
    MY_REAL_FIELD(I(REAL_10), S, clearance, -kBig, kBig, 20.0, 0),
    MY_REAL_FIELD(I(REAL_11), S, plane_distance, -kBig, kBig, 3.0, 0),
    MY_REAL_FIELD(I(REAL_5), S, extra, -kBig, kBig, 0.0, 0),
    MY_REAL_FIELD(I(REAL_13), S, depth, -kBig, kBig, 0.2, 0),
};
#undef S

// One curve to mill along, with the radius of the face it was made on; curves of one face share
// that value. The radius is 0 for a face without curvature, and -1 also stands for a face whose
// radius could not be read.
struct guide {
  tag_t curve;
  double radius;   // -1 for a curve picked as it is
};

// What the callbacks share, as the host hands them little more than the dialog id and the item's
// data. ufusr puts a fresh value here at the start of a run. The tool list is a plain pointer, so
// this reset does not free it; that is done explicitly when the dialog closes and at the end of
// ufusr.
struct runner_run {
  runner_guide_state s{};
  MY_dlg_record record{};
  int dialog_id = 0;
  char library_names[TOOL_LIBREF_COUNT][FRAME_TEXT_BUFSIZE] = {};
  std::vector<std::string> library_entries;   // OPTION_14's texts
  // Owned here and replaced whenever the library changes. Records found by ask_chosen_tool_record
  // point into this list, so they must not be kept past a change of library or the closing of the
  // dialog.
  tool_libref_rec *tools = nullptr;           // the tool list
  tool_libref_rec template_tool{};
  bool have_template_tool = false;
  // Stands in for the selection at the build when nothing is selected in the navigator by then.
  std::vector<tag_t> start_nodes;             // the navigator's selection at start
  std::vector<guide> guides;
};

runner_run s_run;

bool text(const char *key, char out[FRAME_TEXT_BUFSIZE]) { return read_lang_text(key, out, kCatalogue) != 0; }

/* The catalogue text of the key in a message box; false when it is missing. */
bool show(const char *key) {
  char t[FRAME_TEXT_BUFSIZE];
  if (!text(key, t)) return false;
  uc1601(t, 1);
  return true;
}

/* "%s: %s %s" of two texts around a name, then the host's reason. */
bool show_refusal(const char *key1, const char *name, const char *key2, int code) {
  // A missing catalogue text gives false, which callers take as a reason to stop; a refusal that
  // was shown gives true.
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE];
  if (!text(key1, a) || !text(key2, b)) return false;
  char line[3 * FRAME_TEXT_BUFSIZE];
  std::snprintf(line, sizeof line, "%s: %s %s", a, name, b);
  uc1601(line, 1);
  char reason[133] = "";
  // Code 0 means the host answered normally that the member does not fit, so there is no failure
  // text to add.
  if (code != 0 && UF_get_fail_message(code, reason) == 0) uc1601(reason, 1);
  return true;
}

void set_defaults(MY_dialog *) {
  // The defaults proper stand in the fallback column of kFields; change them there, not here.
  std::memset(&s_run.s, 0, sizeof s_run.s);
  fill_record_fallbacks(kFields, static_cast<int>(sizeof kFields / sizeof kFields[0]), &s_run.s);
}

// Works on the dialog whose id open_step stored, so it gives nothing useful before the dialog has
// opened.
int ask_int(const char *item) { return MY_dlg_ask_int(UF_CALL_SOURCE, s_run.dialog_id, item); }
double ask_real(const char *item) { return MY_dlg_ask_real(UF_CALL_SOURCE, s_run.dialog_id, item); }

/* ---- Tool lists --------------------------------------------------------------------------- */

void fill_tool_option_list(int dialog_id) {
  // A diameter of 0 or less turns the filter off. Above 0 it demands exact equality: 6.0 lists
  // tools of 6.0 and drops one of 6.01.
  const double diameter = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_16));
  std::vector<const tool_libref_rec *> sorted;
  for (const tool_libref_rec *r = s_run.tools; r; r = r->next) sorted.push_back(r);
  // A stable sort keeps tools of equal diameter in list order, so the same library gives the same
  // positions again and the remembered position stays meaningful.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const tool_libref_rec *a, const tool_libref_rec *b) { return a->tool_dia < b->tool_dia; });
  std::vector<std::string> texts;
  for (const tool_libref_rec *r : sorted) {
    // At most 1000 tools take positions 0 to 999, which leaves 1000 for "NONE", the upper limit
    // kFields sets for OPTION_15.
    if (texts.size() >= 1000) break;
    if (diameter > 0 && r->tool_dia != diameter) continue;
    // The name must come first and be followed by a blank: ask_chosen_tool_record cuts the chosen
    // text at its first blank to get the name back.
    texts.push_back(r->tool_descr[0] ? std::string(r->tool_name) + "  (" + r->tool_descr + ")" : r->tool_name);
  }
  // Added last and without condition, so the list has an entry even when the library is empty or
  // the filter drops every tool.
  texts.push_back("NONE");
  // These pointers refer into the strings of texts, so they are collected after the last
  // push_back; a growing vector would move the strings and leave them dangling.
  std::vector<const char *> entries;
  for (const std::string &t : texts) entries.push_back(t.c_str());
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(OPTION_15), entries.data(), static_cast<int>(entries.size()));
}

int tool_library_option_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  const int position = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_14));
  MY_free_tool_libref_list(&s_run.tools);
  // open_step puts the part's own tools at the end. With two libraries in use the list has three
  // entries, and position 2 means the part.
  if (position >= 0 && position + 1 == static_cast<int>(s_run.library_entries.size())) {
    MY_read_current_part_too(&s_run.tools);
  } else if (position >= 0 && position < static_cast<int>(s_run.library_entries.size())) {
    // Finds the library number through the name, since unused slots shift the positions. With slot
    // 2 of three unused, position 1 shows the third name; n is then 2 and the section key is asked
    // for library 3.
    for (int n = 0; n < TOOL_LIBREF_COUNT; ++n) {
      if (s_run.library_entries[position] != s_run.library_names[n]) continue;
      char key[64];
      if (MY_tool_libref_section_key(n + 1, key, sizeof key)) MY_read_tool_libref_ne(key, &s_run.tools, TOOL_LIBREF_PATH);
      break;
    }
  }
  // Runs even when no tools were read, so the entries of the previous library do not stay in the
  // list.
  fill_tool_option_list(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int diameter_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  fill_tool_option_list(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The record of the chosen tool (null for "NONE"); false after "Get tool err!". */
bool ask_chosen_tool_record(const tool_libref_rec **rec) {
  *rec = nullptr;
  char chosen[FRAME_TEXT_BUFSIZE];
  // Goes by the text of the entry, not its position, because the shown list is sorted and filtered
  // while s_run.tools keeps its own order.
  MY_dlg_entry_text(UF_CALL_SOURCE, s_run.dialog_id, I(OPTION_15), ask_int(I(OPTION_15)), chosen, sizeof chosen);
  if (char *blank = std::strchr(chosen, ' ')) *blank = '\0';
  // "NONE" is a valid answer here, true with a null record; create_runner_operation is what
  // refuses to go on without a tool.
  if (strcasecmp(chosen, "NONE") == 0) return true;
  for (const tool_libref_rec *r = s_run.tools; r; r = r->next)
    if (strcasecmp(r->tool_name, chosen) == 0) {
      *rec = r;
      return true;
    }
  uc1601("Get tool err!", 1);
  return false;
}

/* ---- Dialog ---------------------------------------------------------------------------------- */

int open_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // Must come first, since ask_int and ask_real work on the stored id.
  s_run.dialog_id = dialog_id;
  char part_tools[FRAME_TEXT_BUFSIZE], unused[FRAME_TEXT_BUFSIZE];
  if (!text("constructor_c_01:", part_tools) || !text("constructor_c_02:", unused)) return UF_UI_CB_CONTINUE_DIALOG;
  s_run.library_entries.clear();
  // A library whose name equals the text of constructor_c_02 counts as a slot not in use and is
  // left out.
  for (int n = 0; n < TOOL_LIBREF_COUNT; ++n)
    if (std::strcmp(s_run.library_names[n], unused) != 0) s_run.library_entries.push_back(s_run.library_names[n]);
  s_run.library_entries.push_back(part_tools);
  std::vector<const char *> entries;
  for (const std::string &e : s_run.library_entries) entries.push_back(e.c_str());
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(OPTION_14), entries.data(), static_cast<int>(entries.size()));
  // The list may be shorter than when the position was saved: a remembered 5 with four entries
  // becomes 3, the part's own tools.
  const int library = std::min(s_run.s.library, static_cast<int>(entries.size()) - 1);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(OPTION_14), library);
  // The order matters: the callback reads the library position back from the item, so that is set
  // before, and it fills OPTION_15, so the remembered tool can be set only afterwards.
  tool_library_option_cb(dialog_id, nullptr, nullptr);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(OPTION_15),
                 std::min(s_run.s.tool, MY_dlg_entry_count(UF_CALL_SOURCE, dialog_id, I(OPTION_15)) - 1));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- Guide curves ---------------------------------------------------------------------------- */

double smaller_radius(tag_t face) {
  double uv[4], param[2], p[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2] = {0, 0};
  // An unknown radius (-1) lets the plane distance fall back to REAL_11.
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return -1;
  // The radii are taken at the middle of the parameter range, so a face of varying curvature is
  // judged by this one point.
  param[0] = (uv[0] + uv[1]) / 2;
  param[1] = (uv[2] + uv[3]) / 2;
  if (UF_CALL(UF_MODL_ask_face_props(face, param, p, u1, v1, u2, v2, n, radii)) != 0) return -1;
  // A radius of 0 stands for a direction without curvature (a cylinder's
  // axis): the smaller of the curved directions' radii counts.
  const double a = std::fabs(radii[0]), b = std::fabs(radii[1]);
  // Radii of 3 and 0, as on a cylinder, give 3; 3 and 10 give 3 as well. With both 0, as on a
  // plane, b is returned and the result is 0.
  if (a == 0) return b;
  if (b == 0) return a;
  return std::fmin(a, b);
}

/* The face's isoclines at angle 0 for the direction into out (none where
   the face has none along it); false when the host refused (reported). */
bool isoclines(tag_t face, const double dir[3], std::vector<tag_t> *out) {
  // Emptied before the host is asked, so after a refusal the caller finds no curves of an earlier
  // direction in it.
  out->clear();
  int count = 0;
  tag_t *curves = nullptr;
  double d[3] = {dir[0], dir[1], dir[2]};
  if (UF_CALL(UF_MODL_create_isocline_curves(face, d, 0.0, 0.005, &curves, &count)) != 0) return false;
  out->assign(curves, curves + count);
  // Frees the host's array of tags; the curves themselves stay in the part.
  if (curves) UF_free(curves);
  return true;
}

void make_guides() {
  tag_t *faces = nullptr;
  int count = 0;
  if (MY_select_faces(&faces, &count, "请选择流道面!") != 1 || count == 0) {
    if (faces) UF_free(faces);
    return;
  }
  const int direction = ask_int(I(RADIO_0)), colour = ask_int(I(CTOL_1));
  static const double kAxes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Cleared after the selection has succeeded, so a cancelled pick keeps the former guides. Curves
  // made earlier stay in the part but no longer belong to the guide list.
  s_run.guides.clear();
  for (int i = 0; i < count; ++i) {
    const double radius = smaller_radius(faces[i]);
    std::vector<tag_t> curves;
    if (direction == 0) {
      // A direction the host refused is no direction without curves: the
      // face gets no guide rather than one along the next axis.
      for (int k = 0; k < 3 && curves.empty(); ++k)
        if (!isoclines(faces[i], kAxes[k], &curves)) break;
    } else {
      // A fixed direction is tried alone: 2 reads kAxes[1], the Y axis, and a face without curves
      // along it adds no guide.
      isoclines(faces[i], kAxes[direction - 1], &curves);
    }
    for (tag_t c : curves) {
      UF_CALL(UF_OBJ_set_color(c, colour));
      s_run.guides.push_back({c, radius});
    }
  }
  UF_free(faces);
}

void delete_curves() {
  tag_t *curves = nullptr;
  int count = 0;
  if (MY_select_curves("请选择要删除的线!", &curves, &count) && count > 0)
    for (int i = 0; i < count; ++i) {
      // The tag leaves the guide list before its object is deleted, so a later build does not meet
      // a dead tag. A picked curve that is no guide matches nothing here and is just deleted.
      s_run.guides.erase(std::remove_if(s_run.guides.begin(), s_run.guides.end(),
                                        [&](const guide &g) { return g.curve == curves[i]; }),
                         s_run.guides.end());
      UF_CALL(UF_OBJ_delete_object(curves[i]));
    }
  if (curves) UF_free(curves);
}

int runner_guide_curves_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  // Without item data the button becomes -1, which matches neither action.
  const int button = data ? data->value.integer : -1;
  if (button == 0) make_guides();
  if (button == 1) delete_curves();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- The MCS ---------------------------------------------------------------------------------- */

/* The box of the solids shown in the work view; false when there are none. */
bool visible_solids_box(double lo[3], double hi[3]) {
  tag_t view = NULL_TAG;
  if (UF_CALL(UF_VIEW_ask_work_view(&view)) != 0) return false;
  return MY_view_visible_objects_box(view, lo, hi) != 0;
}

bool has_type(const char *name) {
  int count = 0;
  char **types = nullptr;
  if (UF_CALL(UF_CAM_opt_ask_types(&count, &types)) != 0) return false;
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || strcasecmp(types[i], name) == 0;
  // The host hands over each string and the array separately, so both must be freed, the strings
  // first.
  for (int i = 0; i < count; ++i) UF_free(types[i]);
  if (types) UF_free(types);
  return found;
}

/* The template type the set-up and the MCS are made from: "TT" when it is
   loaded, else the first one; empty when none is. */
std::string setup_type() {
  int count = 0;
  char **types = nullptr;
  if (UF_CALL(UF_CAM_opt_ask_types(&count, &types)) != 0) return "";
  // Copies the text into a std::string, because the host's strings are freed before the return.
  std::string chosen = count > 0 ? types[0] : "";
  for (int i = 0; i < count; ++i)
    if (strcasecmp(types[i], "TT") == 0) chosen = types[i];
  for (int i = 0; i < count; ++i) UF_free(types[i]);
  if (types) UF_free(types);
  return chosen;
}

/* The frame RADIO_6, RADIO_7, OPTION_2 and REAL_10 ask for: the absolute
   axes, the WCS, or Z along the machining direction over the shown solids'
   box; its clearance plane REAL_10 along Z from the origin. */
bool runner_frame(kx_mcs_frame *frame) {
  std::memset(frame, 0, sizeof *frame);
  const int orientation = ask_int(I(RADIO_6)), origin_side = ask_int(I(RADIO_7)), dir = ask_int(I(OPTION_2));
  const double clearance = ask_real(I(REAL_10));
  // Z along the machining direction; X along the next axis.
  static const double kZ[6][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}};
  // Each row is perpendicular to the same row of kZ, so the cross product of Z and X gives a unit
  // Y and a right-handed frame. Row 3, for example, has Z (0,0,-1) and X (1,0,0), which makes Y
  // (0,-1,0). A changed row must keep this.
  static const double kX[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
  // Both point into the frame, so the branches below fill it directly. With orientation 0 neither
  // branch runs, and the zeroed origin and the identity axes remain.
  double *origin = frame->origin, *m = frame->axes;
  static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::memcpy(m, kIdentity, sizeof kIdentity);
  if (orientation == 1) {
    tag_t wcs = NULL_TAG, mtx = NULL_TAG;
    if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &mtx, origin)) != 0 ||
        UF_CALL(UF_CSYS_ask_matrix_values(mtx, m)) != 0)
      return false;
  } else if (orientation == 2) {
    double lo[3], hi[3];
    if (!visible_solids_box(lo, hi)) {
      show("create_camgeom_mcs_add_clear_plane_02:");
      return false;
    }
    const int d = dir < 0 || dir > 5 ? 0 : dir;
    double z[3], x[3], y[3];
    std::memcpy(z, kZ[d], sizeof z);
    std::memcpy(x, kX[d], sizeof x);
    MY_cross_product(z, x, y);
    // The matrix holds X in elements 0 to 2, Y in 3 to 5 and Z in 6 to 8. The origin starts at the
    // middle of the box and then moves to one side of it along Z.
    for (int k = 0; k < 3; ++k) {
      origin[k] = (lo[k] + hi[k]) / 2;
      m[k] = x[k], m[3 + k] = y[k], m[6 + k] = z[k];
    }
    const int axis = std::fabs(z[0]) > 0.5 ? 0 : std::fabs(z[1]) > 0.5 ? 1 : 2;
    const bool far_face = origin_side == 0;
    const double sign = z[axis];
    // Side 0 is the far end along Z, side 1 the near one. With Z up, side 0 takes hi; with Z down
    // the sign is -1, the comparison fails and side 0 takes lo, which is the far end in that
    // direction.
    origin[axis] = (sign > 0) == far_face ? hi[axis] : lo[axis];
  }
  for (int k = 0; k < 3; ++k) {
    // Counts along the frame's own Z: with the origin at height 10 and a clearance of 20, Z up
    // gives a plane at 30 and Z down one at -10.
    frame->clear_point[k] = origin[k] + clearance * m[6 + k];
    frame->clear_normal[k] = m[6 + k];
  }
  return true;
}

/* A new MCS group with the frame, named MCS_KX_0 or the next free
   MCS_KX_<n> when another command's frame has the name. */
bool create_camgeom_mcs_add_clear_plane(const kx_mcs_frame *frame, tag_t *mcs) {
  *mcs = NULL_TAG;
  tag_t setup = NULL_TAG, root = NULL_TAG, group = NULL_TAG;
  // The group has to be put under the geometry root after it is created. The conditions run left
  // to right, so the first refusal skips the rest.
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0 || UF_CALL(UF_SETUP_ask_geom_root(setup, &root)) != 0 ||
      UF_CALL(UF_NCGEOM_create(setup_type().c_str(), "MCS", &group)) != 0 || UF_CALL(UF_NCGROUP_accept_member(root, group)) != 0) {
    show("create_camgeom_mcs_add_clear_plane_01:");
    return false;
  }
  char name[UF_OBJ_NAME_BUFSIZE];
  free_kx_mcs_name(name, sizeof name);
  UF_CALL(UF_OBJ_set_name(group, name));
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  // The group already exists at this point; after a failure here it is the undo in
  // prepare_runner_operation that takes it out again.
  if (UF_CALL(UF_CSYS_create_matrix(frame->axes, &matrix)) != 0 ||
      UF_CALL(UF_CSYS_create_temp_csys(frame->origin, matrix, &csys)) != 0)
    return false;
  UF_CALL(UF_PARAM_set_tag_value(group, UF_PARAM_MCS, csys));
  // Moves the part's WCS onto the new frame as well, which the user sees after the build.
  UF_CALL(UF_CSYS_set_wcs(csys));
  double point[3], normal[3];
  std::memcpy(point, frame->clear_point, sizeof point);
  std::memcpy(normal, frame->clear_normal, sizeof normal);
  UF_CALL(UF_CAM_set_clear_plane_data(group, point, normal));
  *mcs = group;
  return true;
}

/* The frame asked for: a frame group of the part holding it (the runner
   milling's own of an earlier run), else a new one. Another command's
   MCS_KX_0 (the planner's, Z down onto the electrodes' heads) would mill
   the runners from below. */
bool find_or_create_runner_mcs(tag_t *mcs) {
  *mcs = NULL_TAG;
  kx_mcs_frame frame;
  if (!runner_frame(&frame)) return false;
  *mcs = find_kx_mcs_of_frame(&frame);
  // The right side runs only when the search found nothing, so repeated builds with the same frame
  // share one MCS group.
  return *mcs != NULL_TAG || create_camgeom_mcs_add_clear_plane(&frame, mcs);
}

/* ---- The template -------------------------------------------------------------------------------- */


/* The CAM session, a set-up in the displayed part, the template type and its
   LD_LINE operation (its tool read when it has one). */
bool get_template_oper_and_too() {
  // The comma makes the result false whatever show returns; show itself gives true once its
  // message was displayed.
  if (UF_CALL(UF_CAM_init_session()) != 0) return show("get_template_oper_and_too_01:"), false;
  int count = 0;
  char **types = nullptr;
  if (UF_CALL(UF_CAM_opt_ask_types(&count, &types)) != 0 || count == 0) {
    if (types) UF_free(types);
    show("get_template_oper_and_too_02:");
    return false;
  }
  for (int i = 0; i < count; ++i) UF_free(types[i]);
  UF_free(types);
  tag_t setup = NULL_TAG;
  tag_t display = UF_PART_ask_display_part();
  // Asked without UF_CALL, because a part without a set-up is a normal case here. A reported
  // failure would make prepare_runner_operation take the whole build back.
  if (UF_SETUP_ask_setup(&setup) != 0 || setup == NULL_TAG)
    if (UF_CALL(UF_SETUP_create(display, setup_type().c_str())) != 0) return false;
  if (!has_type("ld_line_template") && UF_CAM_opt_add_type(kTemplate) != 0) {
    uc1601("Open template file err!", 1);
    return false;
  }
  tag_t work = UF_ASSEM_ask_work_part(), tpl = NULL_TAG;
  UF_PART_load_status_t status;
  if (UF_PART_open(kTemplate, &tpl, &status) != 0 || tpl == NULL_TAG) {
    UF_PART_free_load_status(&status);
    uc1601("open cam_template_file err", 1);
    return false;
  }
  UF_PART_free_load_status(&status);
  // The set-up and the LD_LINE operation are looked up in the template part, so it becomes the
  // displayed and the work part for a while. From here to the restoring calls at the end, failures
  // must go through ok and not return.
  UF_CALL(UF_PART_set_display_part(tpl));
  UF_CALL(UF_ASSEM_set_work_part(tpl));
  bool ok = true;
  tag_t tsetup = NULL_TAG, oper = NULL_TAG;
  if (UF_SETUP_ask_setup(&tsetup) != 0 || tsetup == NULL_TAG) ok = show("get_template_oper_and_too_03:") && false;
  if (ok) {
    while (UF_OBJ_cycle_by_name_and_type(tpl, "LD_LINE", 100, FALSE, &oper) == 0 && oper != NULL_TAG) break;
    if (oper == NULL_TAG) ok = show("get_template_oper_and_too_04:") && false;
  }
  // Cleared for this build, so the tool read by an earlier one is not used when the template
  // operation has none.
  s_run.have_template_tool = false;
  if (ok) {
    tag_t tool = NULL_TAG;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    // A template tool that cannot be asked or read (reported) is not "no
    // template tool": the guides would be cut with another tool.
    int named = 0;
    if (UF_CALL(UF_OPER_ask_cutter_group(oper, &tool)) != 0) {
      ok = false;
    } else if (tool != NULL_TAG && (named = MY_read_object_name(tool, name)) < 0) {
      ok = false;
    } else if (tool != NULL_TAG && named > 0 && strcasecmp(name, "NONE") != 0) {
      s_run.have_template_tool = MY_read_tool_data_from_too(tool, &s_run.template_tool) != 0;
      ok = s_run.have_template_tool;
    }
  }
  // Reached after success and failure alike. An early return above would leave the user in the
  // template part, and the steps that follow would build there.
  UF_CALL(UF_PART_set_display_part(display));
  UF_CALL(UF_ASSEM_set_work_part(work));
  return ok;
}

/* ---- The operation ----------------------------------------------------------------------------- */

bool tool_by_name(const char *name, tag_t *tool) {
  *tool = NULL_TAG;
  tag_t object = NULL_TAG;
  while (UF_OBJ_cycle_by_name(name, &object) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    // Objects of other kinds can bear the same name, so the search goes on until the type fits
    // too.
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0 && type == kToolType && subtype == 0) {
      *tool = object;
      return true;
    }
  }
  return false;
}

/* Puts member into group when it can take it; a refusal is said and the work goes on. */
bool join_group(tag_t group, tag_t member, const char *key1, const char *key2) {
  logical can = FALSE;
  // Asks first and joins only when allowed. A plain "no" leaves code at 0, and then the message
  // comes without a host reason.
  int code = UF_CALL(UF_NCGROUP_can_accept_member(group, member, &can));
  if (code == 0 && can) code = UF_CALL(UF_NCGROUP_accept_member(group, member));
  if (code == 0 && can) return true;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  MY_read_object_name(group, name);
  return show_refusal(key1, name, key2, code);
}

/* The boundary plane and the floor transform of the guide curves; false when
   there are none. */
bool create_top_face_bound_data_and_edm_plane_xfo(tag_t csys, int code, UF_CAMBND_boundary_data_t *bnd,
                                                  tag_t *xform) {
  if (s_run.guides.empty()) return show("create_top_face_bound_data_and_edm_plane_xfo_01:"), false;
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300}, r = -1e300;
  // Gathers the box around the guide curves and the largest of their radii. With picked curves
  // alone r ends at -1, the mark of an unknown radius.
  for (const guide &g : s_run.guides) {
    double box[6];
    if (UF_CALL(UF_MODL_ask_bounding_box(g.curve, box)) != 0) continue;
    for (int k = 0; k < 3; ++k) lo[k] = std::fmin(lo[k], box[k]), hi[k] = std::fmax(hi[k], box[3 + k]);
    r = std::fmax(r, g.radius);
  }
  tag_t matrix = NULL_TAG;
  // Starts as the identity, so the boundary matrix has proper axes even when the one of the MCS
  // cannot be read.
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (UF_CALL(UF_CSYS_ask_matrix_of_object(csys, &matrix)) == 0) UF_CALL(UF_CSYS_ask_matrix_values(matrix, m));
  std::memset(bnd, 0, sizeof *bnd);
  bnd->boundary_type = 1;
  bnd->plane_type = 0;
  bnd->material_side = 2;
  std::memcpy(bnd->matrix, m, sizeof m);
  const int follow = ask_int(I(TOGGLE_5));
  const double real11 = ask_real(I(REAL_11)), e = ask_real(I(REAL_5));
  const double d = runner_plane_distance(follow, r, real11);
  double floor[3];
  if (!runner_plane_origins(code, lo, hi, d, e, bnd->origin, floor)) return false;
  // The transform wants the X and Y directions, which are the first two rows of the MCS matrix.
  double x[3] = {m[0], m[1], m[2]}, y[3] = {m[3], m[4], m[5]};
  // The first guide curve serves to tell the host which part the transform belongs to; its shape
  // plays no role.
  return UF_CALL(UF_SO_create_xform_doubles(s_run.guides[0].curve, UF_SO_update_within_modeling, floor, x, y, 1.0,
                                            xform)) == 0;
}

// Creates the operation first and then attaches things to it: tool, MCS, boundary, floor plane,
// program group and cut data, with the path generated last from all of these. A null rec means
// "NONE" was chosen, or the template's tool was wanted and it has none.
bool create_runner_operation(tag_t mcs, tag_t target, const tool_libref_rec *rec, int code) {
  if (!rec) return show("LD_PAT_01:"), false;
  tag_t oper = NULL_TAG;
  // The type name resolves only after get_template_oper_and_too has added the template to the
  // session.
  if (UF_CALL(UF_OPER_create("ld_line_template", "LD_LINE", &oper)) != 0 || oper == NULL_TAG) return false;
  tag_t tool = NULL_TAG;
  // A tool of this name already in the part is used as it stands, and the record's dimensions are
  // not written to it. A new tool is made only when the name is not found.
  if (!tool_by_name(rec->tool_name, &tool) && !with_tool_struct_data_create_too(rec, &tool)) {
    // An operation whose build fails goes again: nothing half made stays.
    UF_CALL(UF_OBJ_delete_object(oper));
    return false;
  }
  if (!join_group(tool, oper, "LD_PAT_02:", "LD_PAT_03:") || !join_group(mcs, oper, "LD_PAT_04:", "LD_PAT_05:")) {
    UF_CALL(UF_OBJ_delete_object(oper));
    return false;
  }
  if (s_run.guides.empty()) {
    show("LD_PAT_06:");
    UF_CALL(UF_OBJ_delete_object(oper));
    return false;
  }
  std::vector<tag_t> curves;
  for (const guide &g : s_run.guides) curves.push_back(g.curve);
  tag_t csys = NULL_TAG;
  UF_CALL(UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys));
  UF_CAMBND_boundary_data_t bnd;
  tag_t xform = NULL_TAG;
  if (!create_top_face_bound_data_and_edm_plane_xfo(csys, code, &bnd, &xform) ||
      UF_CALL(UF_CAMBND_append_bnd_from_curve(oper, UF_CAM_part, static_cast<int>(curves.size()), curves.data(), &bnd,
                                              NULL)) != 0) {
    UF_CALL(UF_OBJ_delete_object(oper));
    return false;
  }
  int count = 0;
  tag_t *bounds = nullptr;
  // Gives each part boundary of the operation the same plane that was computed for the guide
  // curves.
  if (UF_CALL(UF_CAMBND_ask_boundaries(oper, UF_CAM_part, &count, &bounds)) == 0)
    for (int i = 0; i < count; ++i) UF_CALL(UF_CAMBND_set_boundary_plane(bounds[i], bnd.origin, bnd.matrix));
  if (bounds) UF_free(bounds);
  UF_CALL(UF_PARAM_set_tag_value(oper, UF_PARAM_FLOOR_PLANE, xform));
  double release = 0;
  const int whole = MY_ask_nx_release_int(&release);
  (void)whole;
  logical can = FALSE;
  int rc = UF_CALL(UF_NCGROUP_can_accept_member(target, oper, &can));
  if (rc == 0 && can) {
    // Releases from 4 up to but not including 7 join directly, so 6.0 takes this branch and 7.5
    // the other. When the release could not be determined and stays 0, the operation is moved too.
    if (release >= 4 && release < 7)
      rc = UF_CALL(UF_NCGROUP_accept_member(target, oper));
    else
      rc = call_move_oper_to_group(target, oper) ? 0 : 1;
  }
  // The operation is kept after a shown refusal and stays in the group it was created in.
  if (rc != 0 || !can) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    MY_read_object_name(target, name);
    if (!show_refusal("LD_PAT_09:", name, "LD_PAT_10:", rc)) return false;
  }
  if (ask_int(I(TOGGLE_18))) {
    MY_set_oper_cut_data_by_libref(oper, tool, s_run.tools);
  } else {
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_SPINDLE_RPM, ask_int(I(INT_12))));
    // Both depth limits get the same value, so the levels have one fixed depth: with 0.2 the
    // maximum and the minimum are 0.2.
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CUTLEV_MAX_DEPTH, ask_real(I(REAL_13))));
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CUTLEV_MIN_DEPTH, ask_real(I(REAL_13))));
    set_oper_feed_value(UF_CALL_SOURCE, oper, UF_PARAM_FEED_CUT, ask_int(I(INT_14)), FEED_UNIT_KEPT);
    set_oper_feed_value(UF_CALL_SOURCE, oper, UF_PARAM_FEED_ENGAGE, ask_int(I(INT_15)), FEED_UNIT_KEPT);
  }
  logical generated = FALSE;
  // Has to come last, since the path is computed from the parameters and groups set above.
  UF_CALL(UF_PARAM_generate(oper, &generated));
  UF_CALL(UF_UI_ONT_refresh());
  return true;
}

// The first group in selection order wins; selected nodes that are not groups, such as operations,
// are passed over.
tag_t first_group(const std::vector<tag_t> &nodes) {
  for (tag_t n : nodes) {
    logical group = FALSE;
    if (UF_CALL(UF_NCGROUP_is_group(n, &group)) == 0 && group) return n;
  }
  return NULL_TAG;
}

bool build_runner_operation();

/* The operation's whole build after an invisible mark: when a step fails,
   or a host call in it failed (reported), everything the build made (set-up,
   MCS, tool, operation) is taken back, so no half-made operation stays. */
void prepare_runner_operation() {
  UF_UNDO_mark_id_t mark = 0;
  // Without a mark the build could not be taken back, so it is not started.
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0) return;
  // Many steps below ignore the result of a host call. Comparing the count catches those too: 3
  // before and 4 after means an undo, even when the build returned true.
  const int failures = MY_reported_call_failures();
  if (!build_runner_operation() || MY_reported_call_failures() != failures) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  // Done on both ways out, and after the undo, which still needs the mark.
  UF_CALL(UF_UNDO_delete_mark(mark, NULL));
}

bool build_runner_operation() {
  if (!get_template_oper_and_too()) return false;
  tag_t mcs = NULL_TAG;
  if (!find_or_create_runner_mcs(&mcs)) return false;
  tag_t setup = NULL_TAG, target = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  // The program root is the target unless a selected group replaces it below.
  UF_CALL(UF_SETUP_ask_program_root(setup, &target));
  if (ask_int(I(RADIO_8)) == 1) {
    int count = 0;
    tag_t *nodes = nullptr;
    std::vector<tag_t> picked;
    // The selection at the moment of the button press goes first; the one from the start of the
    // command is the fallback.
    if (UF_CALL(UF_UI_ONT_ask_selected_nodes(&count, &nodes)) == 0 && count > 0) picked.assign(nodes, nodes + count);
    if (nodes) UF_free(nodes);
    if (picked.empty()) picked = s_run.start_nodes;
    tag_t group = first_group(picked);
    // Without a group the message is shown and the operation goes under the program root; a
    // missing text ends the build.
    if (group == NULL_TAG) {
      if (!show("create_cam_pat_01:")) return false;
    } else {
      target = group;
    }
  }
  const tool_libref_rec *rec = nullptr;
  if (ask_int(I(TOGGLE_17))) {
    // A template without a tool gives null here, and create_runner_operation then stops with its
    // own message.
    rec = s_run.have_template_tool ? &s_run.template_tool : nullptr;
  } else if (!ask_chosen_tool_record(&rec)) {
    return false;
  }
  tag_t csys = NULL_TAG;
  if (UF_CALL(UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys)) != 0 || csys == NULL_TAG) {
    show("create_cam_pat_02:");
    return false;
  }
  tag_t matrix = NULL_TAG;
  double m[9];
  int code = 0;
  if (UF_CALL(UF_CSYS_ask_matrix_of_object(csys, &matrix)) != 0 || UF_CALL(UF_CSYS_ask_matrix_values(matrix, m)) != 0)
    return false;
  ask_mcs_orientation_code(m, &code);
  // The code tells runner_plane_origins along which axis the planes lie, so a frame that yields 0
  // ends the build before an operation is created.
  if (code == 0) {
    show("create_cam_pat_03:");
    return false;
  }
  return create_runner_operation(mcs, target, rec, code);
}

int runner_operation_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  const int button = data ? data->value.integer : -1;
  if (button == 0) {
    char prompt[FRAME_TEXT_BUFSIZE];
    if (!text("sel_already_line_c_01:", prompt)) return UF_UI_CB_CONTINUE_DIALOG;
    tag_t *curves = nullptr;
    int count = 0;
    if (MY_select_curves(prompt, &curves, &count) && count > 0) {
      // Replaces the guides only when something was picked; a cancelled selection keeps the former
      // ones.
      s_run.guides.clear();
      for (int i = 0; i < count; ++i) s_run.guides.push_back({curves[i], -1.0});
    }
    if (curves) UF_free(curves);
  } else if (button == 1) {
    int module = 0;
    // Asked at the press and not at the start, as the user may change the application while the
    // dialog is open.
    UF_CALL(UF_ask_application_module(&module));
    if (module != UF_APP_CAM)
      show("sel_already_line_c_02:");
    else
      prepare_runner_operation();
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

int stay(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }
int close_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

// Drops the guide list but leaves the curves in the part.
int close_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_free_tool_libref_list(&s_run.tools);
  s_run.guides.clear();
  return UF_UI_CB_EXIT_DIALOG;
}

// Changes of items not listed here run no code of their own; their values are read when guides or
// the operation are made.
const MY_dialog_item kItems[] = {
    {I(BLO_1), UF_STYLER_ACTIVATE_CB, runner_guide_curves_cb},
    {I(OPTION_14), UF_STYLER_ACTIVATE_CB, tool_library_option_cb},
    {I(REAL_16), UF_STYLER_ACTIVATE_CB, diameter_cb},
    {I(BLO_8), UF_STYLER_ACTIVATE_CB, runner_operation_cb},
};

}  // namespace

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  int status = UF_initialize();
  if (status != 0) {
    show_fail_status(status);
    return;
  }
  // Clears what an earlier run may have left, and must come before the library names are read into
  // it.
  s_run = runner_run();
  bool names = true;
  // The first name that cannot be read ends the loop, and the dialog is then not opened at all.
  for (int n = 0; n < TOOL_LIBREF_COUNT && names; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "tool_libref_%d_name:", n + 1);
    names = read_config_value_char(key, s_run.library_names[n], TOOL_LIBREF_PATH) != 0;
  }
  if (names) {
    int count = 0;
    tag_t *nodes = nullptr;
    // Taken before the dialog opens, because the navigator's selection may be gone by the time of
    // the build.
    if (UF_CALL(UF_UI_ONT_ask_selected_nodes(&count, &nodes)) == 0 && count > 0)
      s_run.start_nodes.assign(nodes, nodes + count);
    if (nodes) UF_free(nodes);
    s_run.record.source = UF_CALL_SOURCE;
    s_run.record.fields = kFields;
    s_run.record.field_count = static_cast<int>(sizeof kFields / sizeof kFields[0]);
    // The record points into s_run itself, so s_run must not be assigned anew while the dialog
    // runs.
    s_run.record.data = &s_run.s;
    s_run.record.size = sizeof s_run.s;
    char path[FRAME_PATH_BUFSIZE];
    MY_dialog_state_path("runner_cut_guides", 0, path);
    MY_dialog dialog;
    // Callbacks and texts not set below stay null.
    std::memset(&dialog, 0, sizeof dialog);
    dialog.source = UF_CALL_SOURCE;
    dialog.dialog_file = RUNNER_CUT_GUIDES_DIALOG;
    dialog.record = &s_run.record;
    // Points to the local array path, which lives until after MY_dialog_run in this same block.
    dialog.state_file = path;
    dialog.save_fail_text = "写默认值错误!";
    dialog.defaults = set_defaults;
    dialog.open = open_step;
    dialog.apply = stay;
    dialog.back = stay;
    dialog.ok = close_dialog;
    dialog.cancel = close_dialog;
    dialog.close = close_step;
    dialog.items = kItems;
    dialog.item_count = static_cast<int>(sizeof kItems / sizeof kItems[0]);
    dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
    MY_dialog_run(&dialog);
  }
  // Covers the ways out on which close_step did not run.
  MY_free_tool_libref_list(&s_run.tools);
  status = UF_terminate();
  if (status != 0) show_fail_status(status);
}
