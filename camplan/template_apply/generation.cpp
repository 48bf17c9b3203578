// Generation: the driver that walks the template tree, makes the groups that
// are missing, hands each operation to its generator and calculates; a build
// that fails is taken back whole.
#define UF_CALL_SOURCE "toolpath_template_apply"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "elec_name_note.h"
#include "kx_cam_setup.h"
#include "kx_path.h"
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

using namespace tplgen;

namespace {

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

// The keywords of the operation's subtype, in test order, and the column's
// default (gen null: none); false for a subtype without a column.
bool column_of(int subtype, const Keyword **col, size_t *count, Keyword *fallback) {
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
  *fallback = {nullptr, nullptr, -1};
  switch (subtype) {
    case 260: case 265: *col = cavity, *count = 5, *fallback = {"", CAV_BO, -1}; return true;
    case 263: *col = zlevel, *count = 6, *fallback = {"", ZLE_FACE_angl, 7}; return true;
    case 210:
    case UF_mach_contour_text_subtype:   // this host's contour text: a fixed-axis contour driven by text
      *col = fixed, *count = 9, *fallback = {"", FIX_angl, 7}; return true;
    case 261: *col = face, *count = 3, *fallback = {"", FACE_AL, 0}; return true;
    case 110: *col = planar, *count = 5; return true;   // planar milling has no default
    default: return false;
  }
}

// The first keyword of the subtype's column found in the name whose face
// class (if any) serves the node; else the column's default when asked for.
bool choose(const template_oper_node *n, const face_angle_record &classes, int use_default, generator *gen,
            int *face_class) {
  const Keyword *col = nullptr;
  size_t count = 0;
  Keyword fallback;
  if (!column_of(n->subtype, &col, &count, &fallback)) return false;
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

// 1 when the operation, not built, would have been built had the face class
// its name (or its column's default) asks for held faces: the electrodes
// hold no face of it. Such an entry is named after the build, so that a
// template whose wall or floor finishing finds nothing does not pass as
// programmed in silence.
bool waits_for_faces(const template_oper_node *n, int use_default) {
  const Keyword *col = nullptr;
  size_t count = 0;
  Keyword fallback;
  if (!column_of(n->subtype, &col, &count, &fallback)) return false;
  bool named = false;
  for (size_t i = 0; i < count; i++) {
    if (!std::strstr(n->name, col[i].key)) continue;
    named = true;
    if (col[i].face_class >= 0) return true;
  }
  return !named && use_default && fallback.gen && fallback.face_class >= 0;
}

// What a build passed over and what failed in it, named after the build.
struct BuildNotes {
  std::string faceless;   // entries no electrode face serves
  std::string failed;     // entries whose generator stopped on a failure (it said why)
  std::string unreset;    // operations standing with levels a restock or depth pick could not set
  int failed_count = 0;   // both kinds: the build is not done while either stands
  int unreset_count = 0;
};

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
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0) return false;   // not "none": no second set-up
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
    MY_read_object_name(parent, pname);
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

// 1 when the generated operation holds motions; a count that cannot be
// asked is reported and counts as none.
bool has_motions(tag_t oper) {
  int motions = 0;
  return UF_CALL(KX_PATH_ask_motion_count(oper, &motions)) == 0 && motions > 0;
}

// Generates the operations; one whose generation fails (the host's text is
// in the listing) or leaves no path is named in the listing. The count of
// those. Only an operation the host finds incomplete waits; one it cannot
// check is generated all the same, the failed check reported: skipped, it
// would stay without a path and the run would end done.
int calculate(const std::vector<tag_t> &calc) {
  int without_path = 0;
  for (tag_t oper : calc) {
    logical complete = false, generated = false;
    if (UF_CALL(UF_PARAM_check(oper, &complete)) == 0 && !complete) continue;
    if (UF_CALL(UF_PARAM_generate(oper, &generated)) != 0 || !has_motions(oper)) {
      ++without_path;
      char name[UF_OBJ_NAME_BUFSIZE] = "", a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "";
      if (MY_read_object_name(oper, name) > 0 && tpl_text("apply_cal_01:", a) && tpl_text("apply_cal_02:", b)) {
        char line[3 * FRAME_TEXT_BUFSIZE];
        std::snprintf(line, sizeof line, "\n%s %s %s", a, name, b);
        MY_write_listing_window(line);
      }
    }
  }
  return without_path;
}

// The entries that found no face, under their heading in the listing.
void list_names(const char *head_key, const std::string &names) {
  if (names.empty()) return;
  char head[FRAME_TEXT_BUFSIZE] = "";
  if (!tpl_text(head_key, head)) return;
  MY_write_listing_window(("\n" + std::string(head) + names + "\n").c_str());
}

// The electrodes of the run that do not face along the set-up's tool axis,
// named in the listing under their heading; their count. The set-up takes
// its axis from the first electrode: the others' bases and heads cannot be
// machined from it, and the per-electrode planar rows leave them out.
int list_facing_away(const template_run *run) {
  std::string names;
  int count = 0;
  for (const elec_cam_data *e = run->elec_list; e; e = e->next) {
    if (check_dir_code_axis(run->mcs_code, e->elec_data.elec_dir)) continue;
    char name[FRAME_TEXT_BUFSIZE] = "";
    if (MY_read_object_name(e->elec_data.elec_tag, name) <= 0) std::snprintf(name, sizeof name, "#%u", e->elec_data.elec_tag);
    names += std::string("\n  ") + name;
    count++;
  }
  char head[FRAME_TEXT_BUFSIZE] = "";
  if (count > 0 && tpl_text("apply_cal_08:", head)) MY_write_listing_window(("\n" + std::string(head) + names + "\n").c_str());
  return count;
}

}  // namespace

static int build_operations(template_run *run, int all, template_oper_node *const *selected, int selected_count,
                            std::vector<tag_t> *calc_out, BuildNotes *notes);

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

// The template's operations that stand in the part (copies included).
int operations_made(const template_run *run) {
  int n = 0;
  for (const template_prog_group_node *p = run->tree; p; p = p->next)
    for (const template_group_node *g = p->groups; g; g = g->next)
      for (const template_oper_node *o = g->opers; o; o = o->next) n += o->tag != NULL_TAG;
  return n;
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

// Runs the entry's generator. One that stops on a failure has shown its
// message; what it made for the entry (operations, copies for further
// electrodes, their workpieces) is taken back, so that no operation stands
// with the template's values in place of those it failed to set. The build
// goes on with the other entries, but is not done: the entry is named at
// its end.
void dispatch(template_run *run, template_prog_group_node *p, template_group_node *g, template_oper_node *o,
              std::vector<tag_t> *calc, BuildNotes *notes) {
  if (o->type != UF_machining_operation_type) return;
  generator gen = nullptr;
  int face_class = -1;
  if (!choose(o, run->classes, run->settings.toggle_38, &gen, &face_class)) {
    if (waits_for_faces(o, run->settings.toggle_38)) notes->faceless += std::string("\n  ") + o->name;
    return;
  }
  GenCall c{run, p, g, o, calc, nullptr, 0};
  if (face_class >= 0) c.faces = run->classes.faces[face_class], c.face_count = run->classes.count[face_class];
  UF_UNDO_mark_id_t mark = 0;
  bool marked = UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, nullptr, &mark)) == 0;
  BuildSlots slots = note_empty_slots(run);
  const size_t offered = calc->size();
  if (gen(c)) {
    if (marked) UF_CALL(UF_UNDO_delete_mark(mark, nullptr));
    return;
  }
  if (marked && UF_CALL(UF_UNDO_undo_to_mark(mark, nullptr)) == 0) {
    forget_undone_objects(run, slots);
    calc->resize(offered);
    UF_CALL(UF_UNDO_delete_mark(mark, nullptr));
  }
  notes->failed += std::string("\n  ") + o->name;
  ++notes->failed_count;
}

// Operations standing with levels a restock or depth pick could not set
// (it said why): the build is not done. They are named under their own
// heading: the operation stands (with the stocks and levels it had), it is
// no entry that failed to be built.
void note_refused_levels(const template_run *run, BuildNotes *notes) {
  for (const template_prog_group_node *p = run->tree; p; p = p->next)
    for (const template_group_node *g = p->groups; g; g = g->next)
      for (const template_oper_node *o = g->opers; o; o = o->next)
        if (o->tag != NULL_TAG && o->levels_refused) {
          notes->unreset += std::string("\n  ") + o->name;
          ++notes->failed_count;
          ++notes->unreset_count;
        }
}

}  // namespace

int apply_cal(template_run *run, int all, template_oper_node *const *selected, int selected_count) {
  // A build that meets a failed host call (already in the listing) or stops
  // half way is taken back whole: no half-built operation stays, so
  // without the mark there is no build.
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, nullptr, &mark)) return 0;
  BuildSlots slots = note_empty_slots(run);
  // Before the pass's first build the part holds only what the template
  // step prepared (the set-up): a failed first build takes that back too,
  // and the next build prepares it again.
  if (run->start_mark != 0 && nothing_built(run)) mark = run->start_mark;
  int failures = MY_reported_call_failures();
  std::vector<tag_t> calc;
  BuildNotes notes;
  run->without_path = 0;
  run->offered = 0;
  run->failed_entries = 0;
  run->unreset_entries = 0;
  run->facing_away = 0;
  const int made_before = operations_made(run);
  int built = build_operations(run, all, selected, selected_count, &calc, &notes);
  if (!built || MY_reported_call_failures() != failures) {
    UF_CALL(UF_UNDO_undo_to_mark(mark, nullptr));
    forget_undone_objects(run, slots);
    UF_CALL(UF_UI_ONT_refresh());
    if (built) tpl_message("apply_cal_05:");
    return 0;
  }
  note_refused_levels(run, &notes);
  run->offered = operations_made(run) - made_before + static_cast<int>(calc.size());
  if (!run->no_calculation) run->without_path = calculate(calc);
  list_names("apply_cal_06:", notes.faceless);
  list_names("apply_cal_07:", notes.failed);
  list_names("apply_cal_09:", notes.unreset);
  run->failed_entries = notes.failed_count;
  run->unreset_entries = notes.unreset_count;
  run->facing_away = list_facing_away(run);
  order_cam_objects_by_tree(run->tree);
  return 1;
}

static int build_operations(template_run *run, int all, template_oper_node *const *selected, int selected_count,
                            std::vector<tag_t> *calc_out, BuildNotes *notes) {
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
            dispatch(run, p, g, o, &calc, notes);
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
        UF_CALL(UF_PARAM_check(o->tag, &complete));
        if (complete) calc.push_back(o->tag), o->changed = 0;
        continue;
      }
      template_group_node *g = nullptr;
      template_prog_group_node *p = nullptr;
      if (!find_oper_by_name(run->tree, o->name, &found, &g, &p)) continue;
      if (!create_group(run, p->name, root, &p->tag) || !create_group(run, g->name, p->tag, &g->tag)) return 0;
      dispatch(run, p, g, found, &calc, notes);
    }
  }
  return 1;
}
