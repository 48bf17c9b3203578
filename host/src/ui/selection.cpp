// Selections: masks, filters, selection lists, and the selection dialogs.
#include "selection.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "pick_query.hpp"
#include "uf_layer.h"
#include "uf_object_types.h"

using namespace kx;
using kx::ui::Selection;

namespace kx {
namespace ui {

namespace {

// The selections whose dialogs are running now, kept as bare addresses: the set owns nothing. The
// static sits inside a function so that it exists by its first use, whatever order the statics of
// the program are built in.
std::set<Selection*>& live() {
  static std::set<Selection*> s;
  return s;
}

// Null both for an object without a parent and for one whose parent is not found, so callers test
// the result before they read its display data.
const Object* owner_body(const Object& o) {
  return o.parent != NULL_TAG ? session().find(o.parent) : nullptr;
}

// Whether the object is drawn in the graphics window, and so can be
// clicked: not an object that only holds data for others.
bool on_screen(const Object& o) {
  // The list names what is kept out, so a type missing from it counts as drawn. refusal asks this
  // only when the selection has no mask; a mask that names features does let them through.
  static const int kDataOnly[] = {UF_layer_category_type, UF_group_type, UF_font_table_type,
                                  UF_matrix_type, UF_view_type, UF_layout_type,
                                  UF_drawing_type, UF_machining_operation_type, UF_machining_geometry_grp_type,
                                  UF_machining_tool_type, UF_machining_task_type, UF_part_type,
                                  UF_feature_type, UF_smart_model_instance_type};
  for (int type : kDataOnly)
    if (o.type == type) return false;
  return true;
}

bool triple_matches(const UF_UI_mask_t& m, const Object& o) {
  // Faces can be asked for in two ways: by UF_face_type here, or by UF_solid_type with the face
  // subtype below. Either way the object itself is tested for the solid type and the face subtype.
  if (m.object_type == UF_face_type) return o.type == UF_solid_type && o.subtype == UF_solid_face_subtype;
  if (m.object_type == UF_solid_type) {
    if (o.type != UF_solid_type) return false;
    // A solid_type code decides alone, and object_subtype is then ignored. The switch below is
    // reached only with UF_UI_SEL_NOT_A_FEATURE.
    if (m.solid_type != UF_UI_SEL_NOT_A_FEATURE) return matches_mask_detail(m.solid_type, o);
    switch (m.object_subtype) {
      // For solids, subtype 0 means the body and not "any": a triple of UF_solid_type, 0 and
      // UF_UI_SEL_NOT_A_FEATURE takes bodies but no faces or edges. For the types handled by the
      // last line of this function, 0 does mean any subtype.
      case 0:
      case 1:
        return o.subtype == UF_solid_body_subtype;
      default:
        return o.subtype == m.object_subtype;
    }
  }
  return o.type == m.object_type && (m.object_subtype == 0 || o.subtype == m.object_subtype);
}

// An empty list matches nothing. refusal relies on this: an empty enabled list refuses every
// object, while an empty disabled list refuses none.
bool any_matches(const std::vector<UF_UI_mask_t>& triples, const Object& o) {
  for (const auto& m : triples)
    if (triple_matches(m, o)) return true;
  return false;
}

struct KindWord {
  int type;
  int subtype;   // -1 any
  const char* word;
};

// kind_word takes the first row that fits, so a row for one subtype must stand before a -1 row of
// the same type, or it would never be reached.
const KindWord kKinds[] = {
    {UF_point_type, -1, "point"},       {UF_line_type, -1, "line"},
    {UF_circle_type, -1, "arc"},        {UF_conic_type, -1, "conic"},
    {UF_spline_type, -1, "spline"},     {UF_solid_type, UF_solid_body_subtype, "body"},
    {UF_solid_type, UF_solid_face_subtype, "face"}, {UF_solid_type, UF_solid_edge_subtype, "edge"},
    {UF_solid_type, UF_solid_vertex_subtype, "vertex"}, {UF_coordinate_system_type, -1, "csys"},
    {UF_plane_type, -1, "plane"},       {UF_datum_plane_type, -1, "datum plane"},
    {UF_view_type, -1, "view"},         {UF_drawing_type, -1, "drawing"},
    {UF_drafting_entity_type, UF_draft_note_subtype, "note"},
    {UF_drafting_entity_type, UF_draft_label_subtype, "label"},
    {UF_dimension_type, -1, "dimension"}, {UF_feature_type, -1, "feature"},
};

// A kind outside the table still gets a text: type 999 with subtype 3 gives "object 999/3".
std::string kind_word(int type, int subtype) {
  for (const KindWord& k : kKinds)
    if (k.type == type && (k.subtype < 0 || k.subtype == subtype)) return k.word;
  return "object " + std::to_string(type) + "/" + std::to_string(subtype);
}

// Looks at solid_type before object_subtype, as triple_matches does, so that the words agree with
// what the mask takes. A solid_type without words of its own falls through to the subtype.
std::string triple_text(const UF_UI_mask_t& m) {
  if (m.object_type == UF_face_type) return "faces";
  if (m.object_type == UF_solid_type) {
    switch (m.solid_type) {
      case UF_UI_SEL_FEATURE_SOLID_BODY: return "solid bodies";
      case UF_UI_SEL_FEATURE_SHEET_BODY: return "sheet bodies";
      case UF_UI_SEL_FEATURE_ANY_FACE: return "faces";
      case UF_UI_SEL_FEATURE_ANY_EDGE: return "edges";
      case UF_UI_SEL_FEATURE_LINEAR_EDGE: return "linear edges";
      default: break;
    }
    switch (m.object_subtype) {
      case UF_solid_face_subtype: return "faces";
      case UF_solid_edge_subtype: return "edges";
      case UF_solid_vertex_subtype: return "vertices";
      default: return "bodies";
    }
  }
  // Subtype 0 is passed on as -1, which fits the rows that hold for any subtype: UF_line_type with
  // 0 finds "line" and gives "lines".
  return kind_word(m.object_type, m.object_subtype == 0 ? -1 : m.object_subtype) + "s";
}

// A face or an edge follows the layer of its body, not its own. An object without an owning part,
// or with a layer outside 1 to 256, counts as selectable. That range test must come before the
// lookup, because the layer number is itself the index into layer_status.
bool on_selectable_layer(const Object& o) {
  const Object* body = owner_body(o);
  int layer = body ? body->disp.layer : o.disp.layer;
  Part* p = session().owner_of(o.tag);
  if (!p || layer < 1 || layer > 256) return true;
  int status = p->state.layer_status[static_cast<size_t>(layer)];
  return status == UF_LAYER_WORK_LAYER || status == UF_LAYER_ACTIVE_LAYER;
}

// Either flag is enough: blanking a body also takes its faces and edges out of reach, though their
// own flags stay 0.
bool blanked(const Object& o) {
  const Object* body = owner_body(o);
  return o.disp.blank != 0 || (body && body->disp.blank != 0);
}

// "... at X Y Z" at the end of a pick answer: where the cursor was.
std::string strip_cursor(const std::string& rest, bool& has, double xyz[3]) {
  // For "name=BASE at 1 2.5 0" the last four words are "at", "1", "2.5" and "0": xyz becomes 1,
  // 2.5, 0 and "name=BASE" is returned. Unless all three words read as numbers the text comes back
  // whole, as part of the query. Callers use xyz only when has is true.
  std::vector<std::string> w = words(rest);
  has = false;
  if (w.size() >= 4 && w[w.size() - 4] == "at" && parse_real(w[w.size() - 3], xyz[0]) &&
      parse_real(w[w.size() - 2], xyz[1]) && parse_real(w[w.size() - 1], xyz[2])) {
    has = true;
    // The search runs from the end, so an earlier " at " inside the query is left alone. An answer
    // of just "at 1 2 3" has no blank before the word; nothing is found and the query becomes
    // empty.
    size_t pos = rest.rfind(" at ");
    return pos == std::string::npos ? "" : rest.substr(0, pos);
  }
  return rest;
}

}  // namespace

void register_selection(Selection* s) { live().insert(s); }
void unregister_selection(Selection* s) { live().erase(s); }

// The handle is looked up by its address before anything is read through it, so a pointer kept
// from a closed dialog is refused without touching its memory.
Selection& selection_of(UF_UI_selection_p_t handle) {
  if (!handle || !live().count(handle)) fail(UF_err_bad_parameter_number_1, "not a selection of an open dialog");
  return *handle;
}

// Nothing in s changes until count and triples have been checked. Three states of enabled must
// stay apart: nullopt takes every kind, an empty list takes nothing, and a filled list takes what
// it names. Clearing and enabling with a count of 0 therefore leaves a selection that accepts no
// object.
void set_mask(Selection& s, int action, int count, const UF_UI_mask_t* triples) {
  if (count < 0 || (count > 0 && !triples)) fail(UF_err_bad_parameter_number_3);
  std::vector<UF_UI_mask_t> t(triples, triples + count);
  switch (action) {
    case UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC:
      s.enabled = t;
      s.disabled.clear();
      break;
    case UF_UI_SEL_MASK_ENABLE_SPECIFIC:
      // From the unrestricted start the first enabling narrows to what it names.
      if (!s.enabled) s.enabled = t;
      else s.enabled->insert(s.enabled->end(), t.begin(), t.end());
      break;
    // enabled stays as it is: on an unrestricted selection, disabling faces still leaves edges and
    // lines. Enabling faces afterwards does not bring them back, because a disabled kind wins in
    // refusal; only the two actions that replace the disabled list lift it.
    case UF_UI_SEL_MASK_DISABLE_SPECIFIC:
      s.disabled.insert(s.disabled.end(), t.begin(), t.end());
      break;
    case UF_UI_SEL_MASK_ALL_AND_DISABLE_SPECIFIC:
      s.enabled.reset();
      s.disabled = t;
      break;
    default:
      fail(UF_err_bad_parameter_number_2);
  }
}

// The tests go from existence and scope through display and mask to the command's filter, which
// comes last so that it sees only objects that passed all the others. The first reason found is
// returned, and later tests do not run.
std::string refusal(Selection& s, tag_t tag) {
  // An object occurrence is checked as the object it stands for.
  const Object* o = session().find(picked_object(tag));
  if (!o) return "it does not exist";
  Part* p = session().owner_of(o->tag);
  // With the work part scope an occurrence is refused even if its object lives in the work part:
  // o->tag differs from tag as soon as the tag stands for another object.
  if (s.scope == UF_UI_SEL_SCOPE_WORK_PART && (o->tag != tag || !p || p->tag != session().work_part))
    return "it is not in the work part";
  if (blanked(*o)) return "it is blanked";
  if (!on_selectable_layer(*o)) return "its layer is not selectable";
  if ((s.enabled && !any_matches(*s.enabled, *o)) || any_matches(s.disabled, *o))
    return "only " + mask_text(s) + " can be selected here";
  // A selection without a mask takes what a person can click on the screen:
  // not features, categories, groups, matrices, views, drawings or CAM data.
  if (!s.enabled && !on_screen(*o)) return "it is not an object on the screen";
  // The filter gets the tag as it was picked, possibly an occurrence, while type describes the
  // object behind it. The third number is a detail code for faces and bodies and 0 for the rest.
  // Any answer other than UF_UI_SEL_ACCEPT refuses the object.
  if (s.filter) {
    int type[3] = {o->type, o->subtype, 0};
    if (o->type == UF_solid_type && o->subtype == UF_solid_face_subtype) type[2] = UF_UI_SEL_FEATURE_ANY_FACE;
    if (o->type == UF_solid_type && o->subtype == UF_solid_body_subtype) type[2] = UF_UI_SEL_FEATURE_SOLID_BODY;
    if (s.filter(tag, type, s.user_data, &s) != UF_UI_SEL_ACCEPT) return "the command refuses it";
  }
  return "";
}

// Different triples can give the same words, such as UF_face_type and UF_UI_SEL_FEATURE_ANY_FACE,
// and these are listed once. Disabled kinds are not mentioned. "any object" stands for no mask,
// "nothing" for a mask that is set but empty.
std::string mask_text(const Selection& s) {
  if (!s.enabled) return "any object";
  std::vector<std::string> parts;
  for (const auto& m : *s.enabled) {
    std::string t = triple_text(m);
    if (std::find(parts.begin(), parts.end(), t) == parts.end()) parts.push_back(t);
  }
  if (parts.empty()) return "nothing";
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// Face 14 of body 12 named E1 reads 'face (#14) of body "E1" (#12)'; occurrence 30 of that body
// reads 'occurrence #30 of body "E1" (#12)'. The inner call gets the object itself, so it takes
// the ordinary path. A deleted object still gets a text, so a transcript line about it can be
// written.
std::string object_label(tag_t tag) {
  tag_t object = picked_object(tag);
  if (object != NULL_TAG && object != tag) return "occurrence #" + std::to_string(tag) + " of " + object_label(object);
  const Object* o = session().find(tag);
  if (!o) return "#" + std::to_string(tag) + " (deleted)";
  std::string out = kind_word(o->type, o->subtype);
  if (!o->name.empty()) out += " \"" + cp936_to_utf8(o->name) + "\"";
  out += " (#" + std::to_string(tag) + ")";
  if (const Object* body = owner_body(*o)) {
    out += " of body";
    if (!body->name.empty()) out += " \"" + cp936_to_utf8(body->name) + "\"";
    out += " (#" + std::to_string(body->tag) + ")";
  }
  return out;
}

void set_highlight(tag_t tag, bool on) {
  tag = picked_object(tag) != NULL_TAG ? picked_object(tag) : tag;   // an occurrence lights its object
  const Object* o = session().find(tag);
  // A tag that was once issued and one that never was fail with different codes. Callers whose
  // list may hold deleted objects test find first.
  if (!o) fail(session().was_issued(tag) ? UF_err_object_deleted : UF_err_invalid_tag);
  if ((o->disp.highlight != 0) == on) return;
  // Highlighting is display, not modelling: the part does not become modified.
  Part* p = session().owner_of(tag);
  // The tag may be a part itself, which no other part owns.
  if (!p) p = session().find_part(tag);
  // The flag is read before edit and put back after it, so a part that was already modified stays
  // so and an unmodified one does not become so.
  bool was_modified = p && p->modified;
  session().edit(tag).disp.highlight = on ? 1 : 0;
  if (p) p->modified = was_modified;
}

// True means that the answer was understood, not that something was selected: when every object is
// refused, out.added stays empty and the caller must look at it. False comes with ask_again, which
// tells whether to put the question again.
bool apply_pick(Selection& s, const Answer& a, bool single, PickOutcome& out, bool& ask_again) {
  ask_again = false;
  bool has_cursor = false;
  double cursor[3] = {0, 0, 0};
  std::string rest = strip_cursor(a.rest, has_cursor, cursor);
  std::vector<tag_t> candidates;
  try {
    // Lives only to the end of this block, so the reach into components is over before the filter
    // and the selection callback run.
    ReachComponents reach(s.scope != UF_UI_SEL_SCOPE_WORK_PART);
    candidates = run_pick_queries(rest);
  } catch (const Error& e) {
    ask_again = reject(a, std::string("cannot pick: ") + e.what());
    return false;
  }
  if (candidates.empty()) {
    ask_again = reject(a, "no object matches");
    return false;
  }
  // Set before the loop because the filter receives this selection as its handle and may call
  // UF_UI_ask_sel_cursor_pos for the position of this very pick. An answer without a cursor leaves
  // the previous position in place.
  if (has_cursor) std::copy(cursor, cursor + 3, s.cursor);
  for (tag_t t : candidates) {
    std::string why = refusal(s, t);
    if (!why.empty()) {
      session().transcript.add_utf8("pick", "refused " + object_label(t) + ": " + why);
      continue;
    }
    // An object already selected is not listed twice, yet it still goes into out.added below:
    // picking it again counts as a pick and reaches the callback.
    if (std::find(s.list.begin(), s.list.end(), t) == s.list.end()) {
      s.list.push_back(t);
      set_highlight(t, true);
    }
    out.added.push_back(t);
    session().transcript.add_utf8("picked", object_label(t));
    // A single pick takes the first accepted object, not simply the first named. If a query names
    // three faces and the first is refused, the second is taken and the third is not examined.
    if (single) break;
  }
  if (!out.added.empty() && s.sel_cb) {
    // The callback takes a writable array, so it gets a copy, and out.added still holds what was
    // picked when the caller reads it.
    std::vector<tag_t> added = out.added;
    int r = s.sel_cb(static_cast<int>(added.size()), added.data(), 0, nullptr, s.user_data, &s);
    out.exit_requested = r == UF_UI_CB_EXIT_DIALOG;
  }
  return true;
}

// Runs the same refusal test as a pick, and so the command's filter, but adds and highlights
// nothing. False with ask_again unset can also mean that objects matched and all were refused;
// only an answer that matches no object or fails as a query goes through reject.
bool apply_hover(Selection& s, const Answer& a, bool& ask_again) {
  ask_again = false;
  bool has_cursor = false;
  double cursor[3] = {0, 0, 0};
  std::string rest = strip_cursor(a.rest, has_cursor, cursor);
  std::vector<tag_t> candidates;
  try {
    ReachComponents reach(s.scope != UF_UI_SEL_SCOPE_WORK_PART);
    candidates = run_pick_queries(rest);
  } catch (const Error& e) {
    ask_again = reject(a, std::string("cannot hover: ") + e.what());
    return false;
  }
  if (has_cursor) std::copy(cursor, cursor + 3, s.cursor);
  for (tag_t t : candidates) {
    session().transcript.add_utf8("hover", object_label(t));
    std::string why = refusal(s, t);
    if (why.empty()) return true;
    session().transcript.add_utf8("hover", "not preselected: " + why);
  }
  if (candidates.empty()) ask_again = reject(a, "no object matches");
  return false;
}

// Neither mask nor filter is asked: whatever is in the list may leave it. Named objects that are
// not selected are skipped in silence, and the answer is rejected only if none of them was
// selected.
bool apply_unpick(Selection& s, const Answer& a, PickOutcome& out, bool& ask_again) {
  ask_again = false;
  std::vector<tag_t> candidates;
  try {
    ReachComponents reach(s.scope != UF_UI_SEL_SCOPE_WORK_PART);
    candidates = run_pick_queries(a.rest);
  } catch (const Error& e) {
    ask_again = reject(a, std::string("cannot unpick: ") + e.what());
    return false;
  }
  std::vector<tag_t> removed;
  for (tag_t t : candidates) {
    auto it = std::find(s.list.begin(), s.list.end(), t);
    if (it == s.list.end()) continue;
    s.list.erase(it);
    set_highlight(t, false);
    removed.push_back(t);
    session().transcript.add_utf8("unpicked", object_label(t));
  }
  if (removed.empty()) {
    ask_again = reject(a, "none of these objects is selected");
    return false;
  }
  if (s.sel_cb) {
    // The same callback serves both directions: here the added count is 0 with a null array, and
    // the removed objects come in the second pair.
    int r = s.sel_cb(0, nullptr, static_cast<int>(removed.size()), removed.data(), s.user_data, &s);
    out.exit_requested = r == UF_UI_CB_EXIT_DIALOG;
  }
  return true;
}

}  // namespace ui
}  // namespace kx

// ---- the selection dialogs

namespace {

// Registers a selection for the time of one dialog.
struct ScopedSelection {
  Selection sel;
  // The address of sel is the handle the command receives, which is why copying is ruled out. The
  // destructor also runs when fail throws in the middle of a dialog, so the handle goes stale on
  // that path as well.
  ScopedSelection() { ui::register_selection(&sel); }
  ~ScopedSelection() { ui::unregister_selection(&sel); }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;
};

// Title "Blend" and message "Select edges" give "Blend: Select edges". A null message counts as
// empty, and a null or empty title adds no colon.
std::string prompt_of(const char* message, const char* title) {
  std::string p = message ? cp936_to_utf8(message) : "";
  if (title && *title) p = cp936_to_utf8(title) + ": " + p;
  return p;
}

// How a dialog ended, before it is put into the response codes. Only a single pick ends as picked;
// a multiple selection that took something ends as ok.
enum class Ending { back, cancel, ok, picked };

// Runs the questions of one selection dialog until it ends.
Ending run_selection(Selection& s, const std::string& prompt, bool single) {
  session().transcript.add_utf8("pick", prompt + " (" + ui::mask_text(s) + (single ? ", one object)" : ")"));
  ui::Request r;
  r.what = single ? "a pick of one object" : "a selection";
  r.prompt = prompt;
  r.accepts = single ? std::vector<std::string>{"pick", "ok", "back", "cancel"}
                     : std::vector<std::string>{"pick", "unpick", "ok", "back", "cancel"};
  // Made anew whenever it is asked for, since a callback may change the mask while the dialog is
  // open. Capturing s by reference works because r does not outlive this function.
  r.details = [&s] { return "   selectable: " + ui::mask_text(s) + "\n"; };
  for (;;) {
    ui::Answer a = ui::ask(r);
    if (a.keyword == "back") {
      ui::note_answer(a, "back");
      return Ending::back;
    }
    if (a.keyword == "cancel") {
      ui::note_answer(a, "cancel");
      return Ending::cancel;
    }
    if (a.keyword == "ok") {
      ui::note_answer(a, "OK (" + std::to_string(s.list.size()) + " selected)");
      return Ending::ok;
    }
    ui::PickOutcome out;
    bool again = false;
    // Anything that is not "pick" is handled as an unpick here, so a new word in r.accepts needs
    // its own branch above.
    bool done = a.keyword == "pick" ? ui::apply_pick(s, a, single, out, again) : ui::apply_unpick(s, a, out, again);
    if (!done) {
      if (again) continue;
      return Ending::cancel;   // the run has failed; the command sees Cancel
    }
    // OK without a pick also ends a single dialog, but as Ending::ok, and give_single then hands
    // out the null tag.
    if (single && !out.added.empty()) return Ending::picked;
    if (out.exit_requested) return Ending::ok;
    // A pick whose every object was refused selected nothing: the selection
    // stays open, as it would for a person whose clicks were refused.
    if (!single && a.keyword == "pick" && !out.added.empty()) {
      ui::note_answer(a, "OK (" + std::to_string(s.list.size()) + " selected)");
      return Ending::ok;
    }
  }
}

// The array comes from malloc because it leaves through the C interface, and from then on it
// belongs to the caller. An empty list gives count 0 and a null pointer, not a block of size zero.
void hand_over_list(const Selection& s, int* count, tag_t** objects) {
  *count = static_cast<int>(s.list.size());
  *objects = nullptr;
  if (s.list.empty()) return;
  *objects = static_cast<tag_t*>(std::malloc(s.list.size() * sizeof(tag_t)));
  if (!*objects) fail(UF_err_memory);
  std::memcpy(*objects, s.list.data(), s.list.size() * sizeof(tag_t));
}

void apply_options(Selection& s, const UF_UI_selection_options_t* options) {
  if (!options) return;
  // A count of 0 must not reach set_mask, where it would enable nothing instead of leaving the
  // selection unrestricted. A scope of 0 likewise keeps the default, the work part.
  if (options->num_mask_triples > 0)
    ui::set_mask(s, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, options->num_mask_triples, options->mask_triples);
  if (options->scope > 0) s.scope = options->scope;
}

int single_response(Ending e) {
  switch (e) {
    case Ending::back: return UF_UI_BACK;
    case Ending::cancel: return UF_UI_CANCEL;
    case Ending::ok: return UF_UI_OK;
    case Ending::picked: return UF_UI_OBJECT_SELECTED;
  }
  return UF_UI_CANCEL;
}

int class_response(Ending e) {
  return e == Ending::back ? UF_UI_BACK : e == Ending::cancel ? UF_UI_CANCEL : UF_UI_OK;
}

// The picked object is the last in the list, where apply_pick put it. The list can be empty even
// so, because the selection callback may have removed everything through its handle. cursor and
// view may be null.
void give_single(const Selection& s, Ending e, tag_t* object, double cursor[3], tag_t* view) {
  *object = e == Ending::picked && !s.list.empty() ? s.list.back() : NULL_TAG;
  if (cursor) std::copy(s.cursor, s.cursor + 3, cursor);
  if (view) *view = s.view;
}

// Objects a Back or Cancel leaves behind are not selected any more.
void unhighlight_unless_ok(const Selection& s, Ending e) {
  if (e == Ending::ok || e == Ending::picked) return;
  // A callback may have deleted a listed object, and set_highlight fails on a deleted tag, hence
  // the test.
  for (tag_t t : s.list)
    if (session().find(t)) ui::set_highlight(t, false);
}

}  // namespace

int UF_UI_select_single(const char* message, UF_UI_selection_options_p_t options, int* response, tag_t* object,
                        double cursor[3], tag_t* view) {
  return api("UF_UI_select_single", [&] {
    if (!response) fail(UF_err_bad_parameter_number_3);
    if (!object) fail(UF_err_bad_parameter_number_4);
    ScopedSelection sc;
    apply_options(sc.sel, options);
    Ending e = run_selection(sc.sel, prompt_of(message, nullptr), true);
    unhighlight_unless_ok(sc.sel, e);
    *response = single_response(e);
    give_single(sc.sel, e, object, cursor, view);
  });
}

int UF_UI_select_by_class(const char* message, UF_UI_selection_options_p_t options, int* response, int* count,
                          tag_t** objects) {
  return api("UF_UI_select_by_class", [&] {
    if (!response) fail(UF_err_bad_parameter_number_3);
    if (!count) fail(UF_err_bad_parameter_number_4);
    if (!objects) fail(UF_err_bad_parameter_number_5);
    *count = 0;
    *objects = nullptr;
    ScopedSelection sc;
    apply_options(sc.sel, options);
    Ending e = run_selection(sc.sel, prompt_of(message, nullptr), false);
    unhighlight_unless_ok(sc.sel, e);
    *response = class_response(e);
    // Only OK hands out a list. After Back or Cancel the caller keeps the 0 and null set at the
    // start.
    if (e == Ending::ok) hand_over_list(sc.sel, count, objects);
  });
}

// Runs while the selection is already registered and before the first question, so init_proc can
// set mask, callbacks and preselected objects through the handle. Any result but success ends the
// call as an error, not as a Cancel.
static void run_init(Selection& s, UF_UI_sel_init_fn_t init_proc, void* user_data) {
  if (init_proc && init_proc(&s, user_data) != UF_UI_SEL_SUCCESS)
    fail(UF_err_dialog, "the selection's initialisation failed");
}

int UF_UI_select_with_class_dialog(const char* message, const char* title, int scope, UF_UI_sel_init_fn_t init_proc,
                                   void* user_data, int* response, int* count, tag_t** objects) {
  return api("UF_UI_select_with_class_dialog", [&] {
    if (!response) fail(UF_err_bad_parameter_number_6);
    if (!count) fail(UF_err_bad_parameter_number_7);
    if (!objects) fail(UF_err_bad_parameter_number_7);
    *count = 0;
    *objects = nullptr;
    ScopedSelection sc;
    if (scope > 0) sc.sel.scope = scope;
    run_init(sc.sel, init_proc, user_data);
    Ending e = run_selection(sc.sel, prompt_of(message, title), false);
    unhighlight_unless_ok(sc.sel, e);
    *response = class_response(e);
    if (e == Ending::ok) hand_over_list(sc.sel, count, objects);
  });
}

int UF_UI_select_with_single_dialog(const char* message, const char* title, int scope, UF_UI_sel_init_fn_t init_proc,
                                    void* user_data, int* response, tag_t* object, double cursor[3], tag_t* view) {
  return api("UF_UI_select_with_single_dialog", [&] {
    if (!response) fail(UF_err_bad_parameter_number_6);
    if (!object) fail(UF_err_bad_parameter_number_7);
    ScopedSelection sc;
    if (scope > 0) sc.sel.scope = scope;
    run_init(sc.sel, init_proc, user_data);
    sc.sel.list.clear();   // a single pick starts empty whatever was preselected
    Ending e = run_selection(sc.sel, prompt_of(message, title), true);
    unhighlight_unless_ok(sc.sel, e);
    *response = single_response(e);
    give_single(sc.sel, e, object, cursor, view);
  });
}

int UF_UI_set_sel_mask(UF_UI_selection_p_t select, UF_UI_sel_mask_action_t action, int num_triples,
                       UF_UI_mask_p_t mask_triples) {
  return api("UF_UI_set_sel_mask", [&] {
    ui::set_mask(ui::selection_of(select), static_cast<int>(action), num_triples, mask_triples);
  });
}

// Replaces all three at once: a null filter or callback removes the earlier one, and user_data is
// shared by both.
int UF_UI_set_sel_procs(UF_UI_selection_p_t select, UF_UI_sel_filter_fn_t filter_proc, UF_UI_sel_cb_fn_t sel_cb,
                        void* user_data) {
  return api("UF_UI_set_sel_procs", [&] {
    Selection& s = ui::selection_of(select);
    s.filter = filter_proc;
    s.sel_cb = sel_cb;
    s.user_data = user_data;
  });
}

int UF_UI_add_to_sel_list(UF_UI_selection_p_t select, int count, tag_t* objects, logical highlight) {
  return api("UF_UI_add_to_sel_list", [&] {
    Selection& s = ui::selection_of(select);
    if (count < 0 || (count > 0 && !objects)) fail(UF_err_bad_parameter_number_2);
    // All tags are checked before the first is added, so one invalid tag leaves the list and the
    // highlighting untouched.
    for (int i = 0; i < count; ++i)
      if (!session().find(objects[i])) fail(UF_err_invalid_tag, "not an object");
    for (int i = 0; i < count; ++i) {
      // Mask, scope and filter are not consulted: a command may preselect what a person could not
      // pick. Duplicates are dropped from the list but still highlighted if asked.
      if (std::find(s.list.begin(), s.list.end(), objects[i]) == s.list.end()) s.list.push_back(objects[i]);
      if (highlight) ui::set_highlight(objects[i], true);
    }
  });
}

int UF_UI_ask_sel_object_list(UF_UI_selection_p_t select, int* count, tag_t** objects) {
  return api("UF_UI_ask_sel_object_list", [&] {
    if (!count) fail(UF_err_bad_parameter_number_2);
    if (!objects) fail(UF_err_bad_parameter_number_3);
    hand_over_list(ui::selection_of(select), count, objects);
  });
}

int UF_UI_remove_all_from_sel_list(UF_UI_selection_p_t select, logical unhighlight) {
  return api("UF_UI_remove_all_from_sel_list", [&] {
    Selection& s = ui::selection_of(select);
    // Must come before the clear, because the list is what tells which objects to unlight.
    if (unhighlight)
      for (tag_t t : s.list)
        if (session().find(t)) ui::set_highlight(t, false);
    s.list.clear();
  });
}

int UF_UI_ask_sel_cursor_pos(UF_UI_selection_p_t select, tag_t* view, double cursor[3]) {
  return api("UF_UI_ask_sel_cursor_pos", [&] {
    Selection& s = ui::selection_of(select);
    if (!view) fail(UF_err_bad_parameter_number_2);
    if (!cursor) fail(UF_err_bad_parameter_number_3);
    *view = s.view;
    std::copy(s.cursor, s.cursor + 3, cursor);
  });
}
