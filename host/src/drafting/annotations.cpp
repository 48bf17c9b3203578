// Notes, labels and ID symbols; reading and editing any annotation's texts,
// origin and data; the annotation payload with its part-file form and dump.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "../core/describe.hpp"
#include "drafting.hpp"
#include "tables.hpp"
#include "uf.h"
#include "uf_object_types.h"

namespace kx {

namespace {

const char* const kAnnotationKind = "drafting.annotation";

// The save and load helpers come in pairs that must handle the same fields in the same order,
// since a record carries no field names to resynchronise on.
void save_vec(ByteWriter& out, const Vec3& v) {
  for (double d : v) out.f64(d);
}
Vec3 load_vec(ByteReader& in) {
  Vec3 v;
  for (double& d : v) d = in.f64();
  return v;
}

void save_obj(ByteWriter& out, const AnnObject& o) {
  out.u32(o.object);
  out.u32(o.view);
  out.i32(o.assoc_type);
  out.i32(o.modifier);
  save_vec(out, o.model);
  out.f64(o.sheet[0]);
  out.f64(o.sheet[1]);
}
AnnObject load_obj(ByteReader& in) {
  AnnObject o;
  o.object = in.u32();
  o.view = in.u32();
  o.assoc_type = in.i32();
  o.modifier = in.i32();
  o.model = load_vec(in);
  o.sheet[0] = in.f64();
  o.sheet[1] = in.f64();
  return o;
}

// The count goes first, then each string; load_lines checks that count against the bytes left
// before it loops.
void save_lines(ByteWriter& out, const std::vector<std::string>& lines) {
  out.u32(static_cast<uint32_t>(lines.size()));
  for (const std::string& l : lines) out.str(l);
}
std::vector<std::string> load_lines(ByteReader& in) {
  uint32_t n = in.u32();
  // Each line takes at least its length word: a damaged count cannot make
  // the loader reserve more than the record holds.
  if (n > in.left() / 4) fail(UF_err_part_damaged, "annotation line count");
  std::vector<std::string> out;
  for (uint32_t i = 0; i < n; ++i) out.push_back(in.str());
  return out;
}

// Reads the fields in exactly the order AnnotationPayload::save writes them. A field added later
// can only go at the end, behind an at_end test, or older records would be read out of step.
std::shared_ptr<Payload> load_annotation(ByteReader& in) {
  auto a = std::make_shared<AnnotationPayload>();
  int kind = in.i32();
  // Checked as an integer before the cast, so no value outside the range from note to ord_margin
  // becomes an AnnKind. The test relies on those two being the first and last kinds.
  if (kind < static_cast<int>(AnnKind::note) || kind > static_cast<int>(AnnKind::ord_margin))
    fail(UF_err_part_damaged, "annotation kind");
  a->ann = static_cast<AnnKind>(kind);
  a->drawing = in.u32();
  a->lines = load_lines(in);
  a->origin = load_vec(in);
  a->direction = in.i32();
  // Each loaded annotation gets its own prefs object, not one shared with the part's settings.
  a->prefs = std::make_shared<DraftPrefs>(load_prefs(in));
  a->has_leader = in.u8() != 0;
  a->attach_type = in.i32();
  a->leader_object = load_obj(in);
  a->leader_end = load_vec(in);
  a->shape = in.i32();
  a->size = in.f64();
  a->obj1 = load_obj(in);
  a->obj2 = load_obj(in);
  a->user_text = in.str();
  a->appended = load_lines(in);
  a->dim_type = in.i32();
  a->ord_origin = in.u32();
  a->margin = in.u32();
  for (int& f : a->flags) f = in.i32();
  a->offset = in.f64();
  a->line_at = in.f64();
  a->margin_point = load_vec(in);
  a->margin_dir = load_vec(in);
  a->dogleg_angle = in.f64();
  a->dogleg_dist = in.f64();
  a->value = in.f64();
  a->text = in.str();
  if (!in.at_end()) a->detached = in.u8() != 0;   // absent from files written before it was kept
  if (!in.at_end()) {   // likewise: those notes lie in the absolute XY plane
    // The normal must have unit length: (0, 0, 1) gives a squared length of 1 and passes, while a
    // zero vector is off by 1 and marks the part as damaged.
    a->normal = load_vec(in);
    if (std::fabs(dot(a->normal, a->normal) - 1) > 1e-6) fail(UF_err_part_damaged, "annotation plane");
  }
  return a;
}

// Notes saved before annotations had their own record: lines, origin, direction.
std::shared_ptr<Payload> load_plain_note(ByteReader& in) {
  auto a = std::make_shared<AnnotationPayload>();
  a->lines = load_lines(in);
  a->origin = load_vec(in);
  a->direction = in.i32();
  // The old record holds no preferences, so defaults are put in; describe_annotation and the ask
  // calls dereference prefs without a null test.
  a->prefs = std::make_shared<DraftPrefs>();
  return a;
}

std::string num(double v) {
  char buf[32];
  // Values nearer to zero than 5e-10 print as plain 0, so rounding noise such as -1e-12 does not
  // show up as a tiny or negative number in the dump.
  std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 5e-10 ? 0.0 : v);
  return buf;
}
std::string point3(const Vec3& p) { return "(" + num(p[0]) + ", " + num(p[1]) + ", " + num(p[2]) + ")"; }
std::string point2(const double* p) { return "(" + num(p[0]) + ", " + num(p[1]) + ")"; }
std::string quoted(const std::string& cp936) { return "\"" + cp936_to_utf8(cp936) + "\""; }

// Two lines A and B come out as "A" / "B", each quoted and converted to UTF-8 separately; no lines
// give an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? " / " : "") + quoted(lines[i]);
  return text;
}

// A dump must not fail on a dangling reference: a tag that no longer resolves gives "none", and an
// unnamed object with tag 17 gives "#17".
std::string name_of(tag_t t) {
  const Object* o = session().find(t);
  if (!o) return "none";
  return o->name.empty() ? "#" + std::to_string(t) : cp936_to_utf8(o->name);
}

std::string where(const AnnotationPayload& a) {
  return a.drawing == NULL_TAG ? std::string(" in model") : " on " + name_of(a.drawing);
}

const char* shape_name(int shape) {
  // Slot 0 is a filler so that the shape number, which starts at 1, indexes the table directly: 1
  // is "circle" and 8 is "triangle down".
  static const char* const names[] = {"?",       "circle",          "divided circle", "square", "divided square",
                                      "hexagon", "divided hexagon", "triangle up",    "triangle down"};
  return shape >= 1 && shape <= 8 ? names[shape] : "?";
}

// Builds one indented line per annotation, ending with the place from where() and a newline. The
// prefs pointer must be set, as it is read before the kind is looked at.
std::string describe_annotation(const AnnotationPayload& a) {
  std::string s = "    ";
  const DraftPrefs& p = *a.prefs;
  switch (a.ann) {
    case AnnKind::note:
      s += "note " + joined(a.lines) + " origin=" + point3(a.origin) +
           (a.direction == UF_DRF_NOTE_VERTICAL ? " vertical" : " horizontal");
      s += " size " + num(p.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE]) + " align " +
           std::to_string(p.mpi[UF_DRF_MPI_TEXT_ALIGNMENT]);
      break;
    case AnnKind::label:
      s += "label " + joined(a.lines) + " origin=" + point3(a.origin) + " leader to " + point3(a.leader_end);
      s += " size " + num(p.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE]);
      if (p.text_above_leader) s += " text above leader";
      break;
    case AnnKind::id_symbol:
      s += std::string("id symbol ") + shape_name(a.shape) + " " + joined(a.lines) + " origin=" + point3(a.origin) +
           " size " + num(a.size);
      if (a.has_leader) s += " leader to " + point3(a.leader_end);
      break;
    case AnnKind::horizontal:
    case AnnKind::vertical:
    case AnnKind::angular:
    case AnnKind::ordinate: {
      static const char* const kinds[] = {"horizontal", "vertical", "angular", "ordinate"};
      // The index is the distance from AnnKind::horizontal, so the four dimension kinds must stay
      // adjacent in the enum and in the order of this table. Horizontal gives 0 and ordinate gives
      // 3.
      const char* kind = kinds[static_cast<int>(a.ann) - static_cast<int>(AnnKind::horizontal)];
      s += std::string(kind) + " dimension value=" + num(a.value) + " text=" + quoted(a.text) +
           " origin=" + point3(a.origin) + " view " + name_of(a.obj1.view);
      if (a.ann == AnnKind::ordinate) s += a.dim_type == UF_DRF_ordinate_x ? " x" : " y";
      if (p.mpi[UF_DRF_MPI_VALUE_FRAME] == 8) s += " boxed";
      if (a.dogleg_dist != 0 || a.dogleg_angle != 0) s += " dogleg " + num(a.dogleg_angle) + "/" + num(a.dogleg_dist);
      if (a.detached) s += " detached (its object or view is gone)";
      break;
    }
    case AnnKind::ord_origin:
      s += "ordinate origin at " + point2(a.obj1.sheet) + " view " + name_of(a.obj1.view);
      if (!a.lines.empty() && !a.lines[0].empty()) s += " name " + quoted(a.lines[0]);
      break;
    case AnnKind::ord_margin:
      s += std::string("ordinate margin ") +
           (a.dim_type == UF_DRF_margin_horizontal ? "horizontal y=" : "vertical x=") + num(a.line_at) + " offset " +
           num(a.offset);
      break;
  }
  return s + where(a) + "\n";
}

// The constant exists for its initializer, which registers the loaders and the describer during
// static initialisation. The kind strings are what select a loader for a saved record, so changing
// one would cut off the parts already saved with it.
const bool registered = [] {
  register_payload_kind(kAnnotationKind, load_annotation);
  register_payload_kind("drafting.note", load_plain_note);
  register_describer([](const Object& o) -> std::string {
    const AnnotationPayload* a = o.as<AnnotationPayload>();
    // An empty string is the answer for an object whose payload is not an annotation.
    if (!a) return std::string();
    Part* part = session().owner_of(o.tag);
    // A dimension is shown as its model is now, not as it was last stored.
    return describe_annotation(part && is_dimension(*a) ? measured_again(*part, *a) : *a);
  });
  register_payload_kind("group", [](ByteReader& in) {
    auto g = std::make_shared<GroupPayload>();
    uint32_t n = in.u32();
    // Each member tag takes four bytes, so 100 bytes left in the record allow a count of 25 at
    // most. A larger count is refused before the loop starts.
    if (n > in.left() / 4) fail(UF_err_part_damaged, "group member count");
    for (uint32_t i = 0; i < n; ++i) g->members.push_back(in.u32());
    return g;
  });
  return true;
}();

// False for a null pointer as well as for an infinite or NaN coordinate, so callers need no null
// test of their own before they read the three values.
bool finite3(const double* p) { return p && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// Copies the caller's C strings into owned ones. The argument param is the position of the text
// array in the calling function, so that the error names the right argument.
std::vector<std::string> lines_of(int n, char* text[], int param) {
  if (n < 1) fail(UF_err_bad_parameter_number_1, "at least one line");
  // Relies on the parameter error codes being consecutive: with param 2 the sum is the code for
  // parameter 2. A null entry inside the array is reported under the same code.
  if (!text) fail(UF_err_bad_parameter_number_1 + param - 1);
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    if (!text[i]) fail(UF_err_bad_parameter_number_1 + param - 1, "a line is missing");
    out.push_back(text[i]);
  }
  return out;
}

// The note or label whose lines a call reads or edits.
const AnnotationPayload& text_annotation(tag_t tag) {
  const AnnotationPayload& a = annotation_of(tag);
  if (a.ann != AnnKind::note && a.ann != AnnKind::label) fail(UF_err_wrong_object_type, "not a note or label");
  return a;
}

// Where a leader ends: a model point seen through the record's member view,
// else the position as given (sheet millimetres on a drawing).
Vec3 leader_end_of(Part& part, int attach_type, UF_DRF_object_t* object, const double* pos, AnnObject* kept) {
  if (attach_type != UF_DRF_leader_attach_object && attach_type != UF_DRF_leader_attach_screen)
    fail(UF_err_bad_parameter_number_4, "leader attachment 1 (object) or 2 (position)");
  if (!finite3(pos)) fail(UF_err_bad_parameter_number_6, "leader position");
  Vec3 p{pos[0], pos[1], pos[2]};
  // Without an object there is neither a view to map through nor an association to keep, so the
  // position stands as given and kept is left untouched.
  if (!object) return p;
  if (object->object_tag != NULL_TAG) {
    // The resolved association is stored with the annotation even when the position given by the
    // caller decides where the leader ends.
    AnnObject o = resolve_object(part, *object);
    *kept = o;
    // A position of exactly (0, 0, 0) together with an object means the leader ends at the
    // object's own point on the sheet. Any other position is used in place of that point.
    if (p == Vec3{0, 0, 0}) return Vec3{o.sheet[0], o.sheet[1], 0};
  } else {
    // A view can be named without an object; it is remembered so that remap_tags and later readers
    // still find it.
    kept->view = object->object_view_tag;
  }
  if (object->object_view_tag == NULL_TAG) return p;
  // The point is taken as model coordinates and projected through the named view. The result lies
  // on the sheet, hence the zero Z. record_view fails if the view belongs to another part.
  auto s = map_to_sheet(record_view(part, object->object_view_tag), p);
  kept->view = object->object_view_tag;
  return Vec3{s[0], s[1], 0};
}

// Makes the string array handed to callers, who own it afterwards and release it with
// UF_free_string_array.
char** host_lines(const std::vector<std::string>& lines) {
  const size_t n = lines.size();
  // At least one entry is requested, because calloc of zero bytes may return null and would then
  // be taken for a lack of memory.
  char** out = static_cast<char**>(std::calloc(n ? n : 1, sizeof(char*)));
  if (!out) throw std::bad_alloc();
  try {
    for (size_t i = 0; i < n; ++i) out[i] = host_strdup(lines[i]);
  } catch (...) {
    UF_free_string_array(static_cast<int>(n), out);   // calloc'd: unfilled entries are null
    throw;
  }
  return out;
}

// The texts an annotation shows, in the order uc5574 numbers them.
std::vector<std::string> text_segments(const AnnotationPayload& a) {
  // Both UF_DRF_ask_ann_data, which reports the number of segments, and uc5574, which fetches one
  // by number, go through here, so the count and the numbering agree. Ordinate origins and margins
  // have no segments; a dimension has one.
  switch (a.ann) {
    case AnnKind::note:
    case AnnKind::label:
    case AnnKind::id_symbol:
      return a.lines;
    case AnnKind::ord_origin:
    case AnnKind::ord_margin:
      return {};
    default:
      return {a.text};
  }
}

// Copies a code page 936 text into a fixed buffer, cut before a split
// double-byte character.
void copy_cut(const std::string& s, char* out, size_t size) {
  size_t n = 0;
  while (n < s.size()) {
    // A byte of 0x81 or above starts a two-byte character, unless it is the last byte of the
    // string, which is then taken alone.
    size_t step = (static_cast<unsigned char>(s[n]) >= 0x81 && n + 1 < s.size()) ? 2 : 1;
    // One byte is kept back for the terminator. With size 4, two ASCII letters followed by a
    // double-byte character stop at n = 2, since 2 + 2 exceeds 3, and the character is left out
    // whole. The size must be at least 1.
    if (n + step > size - 1) break;
    n += step;
  }
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
}

}  // namespace

// The mirror of load_annotation: any change of order, type or number of fields here has to be made
// there too, and records already saved must still load.
void AnnotationPayload::save(ByteWriter& out) const {
  out.i32(static_cast<int>(ann));
  out.u32(drawing);
  save_lines(out, lines);
  save_vec(out, origin);
  out.i32(direction);
  // Missing prefs are saved as defaults, so the block is always present and the fields after it
  // stay where the loader expects them.
  save_prefs(out, prefs ? *prefs : DraftPrefs());
  out.u8(has_leader);
  out.i32(attach_type);
  save_obj(out, leader_object);
  save_vec(out, leader_end);
  out.i32(shape);
  out.f64(size);
  save_obj(out, obj1);
  save_obj(out, obj2);
  out.str(user_text);
  save_lines(out, appended);
  out.i32(dim_type);
  out.u32(ord_origin);
  out.u32(margin);
  for (int f : flags) out.i32(f);
  out.f64(offset);
  out.f64(line_at);
  save_vec(out, margin_point);
  save_vec(out, margin_dir);
  out.f64(dogleg_angle);
  out.f64(dogleg_dist);
  out.f64(value);
  out.str(text);
  // The loader treats this field and the normal after it as optional, so they must remain the last
  // two and in this order.
  out.u8(detached);
  save_vec(out, normal);
}

// Covers every tag the payload holds. A new tag field must be added here, or after a remap it
// would still carry its old number.
void AnnotationPayload::remap_tags(const TagRemap& map) {
  drawing = map(drawing);
  for (AnnObject* o : {&leader_object, &obj1, &obj2}) {
    o->object = map(o->object);
    o->view = map(o->view);
  }
  ord_origin = map(ord_origin);
  margin = map(margin);
}

void GroupPayload::save(ByteWriter& out) const {
  out.u32(static_cast<uint32_t>(members.size()));
  for (tag_t t : members) out.u32(t);
}

void GroupPayload::remap_tags(const TagRemap& map) {
  std::vector<tag_t> kept;
  // Members that the map turns into the null tag are dropped, so the group shrinks; the rest keep
  // their order. Annotation references are instead kept as null.
  for (tag_t t : members)
    if (tag_t n = map(t)) kept.push_back(n);
  members = std::move(kept);
}

// The common last step of the create calls: it settles the sheet, plane and preferences, then
// wraps the payload in an object on the work layer. The kind, texts and origin must already be
// filled in.
tag_t add_annotation(Part& part, int type, int subtype, std::shared_ptr<AnnotationPayload> a) {
  a->drawing = sheet_for_new_objects(part);
  // Only an annotation made in the model takes its plane from the work coordinate system; one on a
  // sheet keeps the normal it came with.
  if (a->drawing == NULL_TAG) a->normal = wcs_frame(part).z();
  // The pointer is shared with the part's settings, not copied, so changing that prefs object in
  // place would also change the annotations that hold it.
  if (!a->prefs) a->prefs = settings_of(part).prefs;
  Object o;
  o.type = type;
  o.subtype = subtype;
  o.disp.layer = part.state.work_layer;
  o.payload = std::move(a);
  return session().add(part, std::move(o));
}

// The reference points into the stored payload. Editing calls therefore copy the payload, change
// the copy and hand it to set_payload, and do not write through this reference.
const AnnotationPayload& annotation_of(tag_t tag) {
  const Object& o = session().get(tag);
  const AnnotationPayload* a = o.as<AnnotationPayload>();
  if (!a) fail(UF_err_wrong_object_type, "not an annotation");
  return *a;
}

// Makes the file-local check available to other sources; like text_annotation it accepts labels as
// well as notes.
const AnnotationPayload& note_of(tag_t tag) { return text_annotation(tag); }

const MemberViewPayload& record_view(Part& part, tag_t view) {
  if (view == NULL_TAG) fail(UF_err_not_a_member_view, "the record names no view");
  const MemberViewPayload& m = member_view_of(view);
  // A tag can name a valid member view of a different part, so the owner is compared as well as
  // the type.
  if (session().get(view).part != part.tag) fail(UF_err_object_not_in_part, "the view belongs to another part");
  return m;
}

namespace {
// The kinds of object that stand on a sheet when made while it is shown.
bool is_sheet_geometry_type(int type) {
  return type == UF_point_type || type == UF_line_type || type == UF_circle_type || type == UF_conic_type ||
         type == UF_spline_type;
}
}  // namespace

// Moves freshly imported objects onto the sheet that receives new objects and returns the tags
// that remain. With no such sheet nothing is changed and the list comes back as it was.
std::vector<tag_t> place_imported_annotations(Part& part, const std::vector<tag_t>& objects) {
  tag_t sheet = sheet_for_new_objects(part);
  if (sheet == NULL_TAG) return objects;
  std::vector<tag_t> kept;
  for (tag_t t : objects) {
    const Object* o = session().find(t);
    if (!o) continue;
    // The imported drawings and member views are erased and left out of the result, because the
    // annotations are attached to the receiving sheet instead.
    if (o->as<DrawingPayload>() || o->as<MemberViewPayload>()) {
      session().erase(t);
      continue;
    }
    kept.push_back(t);
    if (is_sheet_geometry_type(o->type)) {
      // A template's frame and table lines are drawn on the sheet like its notes.
      place_on_sheet(part, t);
      continue;
    }
    if (const TableNotePayload* table = o->as<TableNotePayload>()) {
      auto copy = std::make_shared<TableNotePayload>(*table);
      copy->drawing = sheet;
      session().set_payload(t, copy);
      continue;
    }
    const AnnotationPayload* a = o->as<AnnotationPayload>();
    // Objects with some other payload stay in the result unchanged, as does an annotation already
    // on the right sheet, whose view references are then left alone.
    if (!a || a->drawing == sheet) continue;
    auto copy = std::make_shared<AnnotationPayload>(*a);
    copy->drawing = sheet;
    copy->obj1.view = copy->obj2.view = copy->leader_object.view = NULL_TAG;   // the template's views went
    session().set_payload(t, copy);
  }
  return kept;
}

}  // namespace kx

using namespace kx;

int UF_DRF_create_note(int num_lines_text, char* text_string[], double origin_3d[3], int h_or_v, tag_t* note_tag) {
  // Cleared before anything can fail (an injected fault included).
  if (note_tag) *note_tag = NULL_TAG;
  return api("UF_DRF_create_note", [&] {
    // The arguments are checked in full before drafting_part is asked for and anything is added,
    // so a refused call leaves no half-made note.
    auto a = std::make_shared<AnnotationPayload>();
    if (num_lines_text < 1) fail(UF_err_bad_parameter_number_1);
    a->lines = lines_of(num_lines_text, text_string, 2);
    if (!finite3(origin_3d)) fail(UF_err_bad_parameter_number_3);
    if (h_or_v != UF_DRF_NOTE_HORIZONTAL && h_or_v != UF_DRF_NOTE_VERTICAL) fail(UF_err_bad_parameter_number_4);
    if (!note_tag) fail(UF_err_bad_parameter_number_5);
    a->ann = AnnKind::note;
    a->origin = {origin_3d[0], origin_3d[1], origin_3d[2]};
    a->direction = h_or_v;
    Part& part = drafting_part();
    *note_tag = add_annotation(part, UF_drafting_entity_type, UF_draft_note_subtype, a);
  });
}

// Hands out copies of the lines, so the caller may keep them after the note is edited. The count
// is set last, once the array has been made.
int UF_DRF_ask_note_text(tag_t note_tag, int* num_lines_text, char*** text_string) {
  return api("UF_DRF_ask_note_text", [&] {
    if (!num_lines_text) fail(UF_err_bad_parameter_number_2);
    if (!text_string) fail(UF_err_bad_parameter_number_3);
    const AnnotationPayload& a = text_annotation(note_tag);
    *text_string = host_lines(a.lines);
    *num_lines_text = static_cast<int>(a.lines.size());
  });
}

int UF_DRF_ask_note_origin(tag_t note_tag, double origin_3d[3], int* h_or_v) {
  return api("UF_DRF_ask_note_origin", [&] {
    if (!origin_3d) fail(UF_err_bad_parameter_number_2);
    const AnnotationPayload& a = text_annotation(note_tag);
    for (int i = 0; i < 3; ++i) origin_3d[i] = a.origin[i];
    if (h_or_v) *h_or_v = a.direction;
  });
}

// Replaces one line and sets the total number of lines in the same call. Lines are numbered from
// 1.
int uc5566(tag_t note, int line_no, int num_lines, const char* text) {
  return api("uc5566", [&] {
    const AnnotationPayload& a = text_annotation(note);
    if (num_lines < 1) fail(UF_err_bad_parameter_number_3, "at least one line");
    if (line_no < 1 || line_no > num_lines) fail(UF_err_bad_parameter_number_2, "line outside the note");
    if (!text) fail(UF_err_bad_parameter_number_4);
    auto copy = std::make_shared<AnnotationPayload>(a);
    copy->lines.resize(static_cast<size_t>(num_lines));
    copy->lines[static_cast<size_t>(line_no - 1)] = text;
    session().set_payload(note, copy);
  });
}

int UF_DRF_ask_origin(tag_t annotation, double origin[3]) {
  return api("UF_DRF_ask_origin", [&] {
    if (!origin) fail(UF_err_bad_parameter_number_2);
    const AnnotationPayload& a = annotation_of(annotation);
    for (int i = 0; i < 3; ++i) origin[i] = a.origin[i];
  });
}

int UF_DRF_set_origin(tag_t annotation, double origin[3]) {
  return api("UF_DRF_set_origin", [&] {
    const AnnotationPayload& a = annotation_of(annotation);
    // Also catches a null origin, since finite3 is false for it.
    if (!finite3(origin)) fail(UF_err_bad_parameter_number_2);
    auto copy = std::make_shared<AnnotationPayload>(a);
    copy->origin = {origin[0], origin[1], origin[2]};
    session().set_payload(annotation, copy);
  });
}

int UF_DRF_ask_ann_data(tag_t annotation, int ann_data[10], int* ann_data_type, int* num_segments,
                        double origin[3]) {
  return api("UF_DRF_ask_ann_data", [&] {
    if (!ann_data) fail(UF_err_bad_parameter_number_2);
    const AnnotationPayload& a = annotation_of(annotation);
    // Starts as a dimension; the horizontal, vertical, angular and ordinate kinds fall to the
    // default case and keep this value.
    int kind = UF_DRF_KIND_DIMENSION;
    switch (a.ann) {
      case AnnKind::note: kind = UF_DRF_KIND_NOTE; break;
      case AnnKind::label: kind = UF_DRF_KIND_LABEL; break;
      case AnnKind::id_symbol: kind = UF_DRF_KIND_ID_SYMBOL; break;
      case AnnKind::ord_origin: kind = UF_DRF_KIND_ORD_ORIGIN; break;
      case AnnKind::ord_margin: kind = UF_DRF_KIND_ORD_MARGIN; break;
      default: break;
    }
    const int segments = static_cast<int>(text_segments(a).size());
    std::fill(ann_data, ann_data + 10, 0);
    // uc5574 finds the annotation again through this element alone. The cast to int and back there
    // restores the same tag, even if the value looks negative in between.
    ann_data[0] = static_cast<int>(annotation);
    ann_data[1] = kind;
    ann_data[2] = segments;
    ann_data[3] = a.direction;
    ann_data[4] = a.prefs->mpi[UF_DRF_MPI_TEXT_ALIGNMENT];
    ann_data[5] = a.prefs->mpi[UF_DRF_MPI_TEXT_FONT];
    if (ann_data_type) *ann_data_type = kind;
    if (num_segments) *num_segments = segments;
    if (origin)
      for (int i = 0; i < 3; ++i) origin[i] = a.origin[i];
  });
}

int uc5574(int segment, const int ann_data[10], char text[UF_DRF_MAX_TEXT_BUFSIZE]) {
  return api("uc5574", [&] {
    if (!ann_data) fail(UF_err_bad_parameter_number_2);
    if (!text) fail(UF_err_bad_parameter_number_3);
    const AnnotationPayload& a = annotation_of(static_cast<tag_t>(ann_data[0]));
    std::vector<std::string> segments = text_segments(a);
    // Segments count from 1, so an annotation without texts refuses every number, and the
    // subtraction below cannot go under zero.
    if (segment < 1 || segment > static_cast<int>(segments.size()))
      fail(UF_err_bad_parameter_number_1, "no such text segment");
    copy_cut(segments[static_cast<size_t>(segment - 1)], text, UF_DRF_MAX_TEXT_BUFSIZE);
  });
}

int UF_DRF_create_label(int num_lines_text, char* text_string[], double origin_3d[3], int leader_attach_type,
                        UF_DRF_object_t* object, double leader_pos[3], tag_t* label_tag) {
  // Cleared ahead of the checks, so a caller that ignores the return code finds a null tag and not
  // a stale one.
  if (label_tag) *label_tag = NULL_TAG;
  return api("UF_DRF_create_label", [&] {
    auto a = std::make_shared<AnnotationPayload>();
    a->lines = lines_of(num_lines_text, text_string, 2);
    if (!finite3(origin_3d)) fail(UF_err_bad_parameter_number_3);
    if (!label_tag) fail(UF_err_bad_parameter_number_7);
    Part& part = drafting_part();
    a->ann = AnnKind::label;
    a->origin = {origin_3d[0], origin_3d[1], origin_3d[2]};
    a->has_leader = true;
    a->attach_type = leader_attach_type;
    // The parameter codes 4 and 6 raised by leader_end_of match this function's own argument
    // positions, so they pass through unchanged, unlike in UF_DRF_create_id_symbol.
    a->leader_end = leader_end_of(part, leader_attach_type, object, leader_pos, &a->leader_object);
    *label_tag = add_annotation(part, UF_drafting_entity_type, UF_draft_label_subtype, a);
  });
}

int UF_DRF_ask_label_info(tag_t label, UF_DRF_label_info_t** info) {
  if (info) *info = nullptr;
  return api("UF_DRF_ask_label_info", [&] {
    if (!info) fail(UF_err_bad_parameter_number_2);
    const AnnotationPayload& a = annotation_of(label);
    if (a.ann != AnnKind::label) fail(UF_err_wrong_object_type, "not a label");
    // The structure is filled completely before the caller's pointer is set, so on failure the
    // caller sees the null stored at the start.
    auto* out = static_cast<UF_DRF_label_info_t*>(std::calloc(1, sizeof(UF_DRF_label_info_t)));
    if (!out) throw std::bad_alloc();
    try {
      out->lines = host_lines(a.lines);
    } catch (...) {
      // Only the structure needs freeing here: when host_lines throws, it has already released its
      // own array.
      std::free(out);
      throw;
    }
    out->num_lines = static_cast<int>(a.lines.size());
    for (int i = 0; i < 3; ++i) {
      out->origin[i] = a.origin[i];
      out->leader_end[i] = a.leader_end[i];
    }
    out->font = a.prefs->mpi[UF_DRF_MPI_TEXT_FONT];
    out->size = a.prefs->mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE];
    *info = out;
  });
}

void UF_DRF_free_label_info(UF_DRF_label_info_t* info) {
  if (!info) return;
  // The strings go first, because their pointer and count are stored in the structure freed next.
  // The caller must therefore leave num_lines and lines as they were handed out.
  UF_free_string_array(info->num_lines, info->lines);
  std::free(info);
}

int UF_DRF_create_id_symbol(int id_symbol_type, char* upper_text, char* lower_text, double origin_3d[3],
                            int leader_mode, int leader_attach_type, UF_DRF_object_t* object, double leader_pos[3],
                            tag_t* symbol_tag) {
  if (symbol_tag) *symbol_tag = NULL_TAG;
  return api("UF_DRF_create_id_symbol", [&] {
    if (id_symbol_type < UF_DRF_sym_circle || id_symbol_type > UF_DRF_sym_triangle_down)
      fail(UF_err_bad_parameter_number_1, "symbol shape 1 to 8");
    if (!finite3(origin_3d)) fail(UF_err_bad_parameter_number_4);
    if (leader_mode != UF_DRF_without_leader && leader_mode != UF_DRF_with_leader)
      fail(UF_err_bad_parameter_number_5, "leader mode 1 or 2");
    if (!symbol_tag) fail(UF_err_bad_parameter_number_9);
    Part& part = drafting_part();
    auto a = std::make_shared<AnnotationPayload>();
    a->ann = AnnKind::id_symbol;
    a->shape = id_symbol_type;
    // There are always two lines, with a null text stored as an empty one, so segment 1 is the
    // upper text and segment 2 the lower in uc5574.
    a->lines = {upper_text ? upper_text : "", lower_text ? lower_text : ""};
    a->origin = {origin_3d[0], origin_3d[1], origin_3d[2]};
    // The size is copied from the part's settings now; a later change of the setting does not
    // resize this symbol through its size field.
    a->size = settings_of(part).prefs->mpr[UF_DRF_MPR_ID_SYMBOL_SIZE];
    a->has_leader = leader_mode == UF_DRF_with_leader;
    a->attach_type = leader_attach_type;
    // The attachment is checked and kept with or without a leader: the
    // callers pass one either way.
    try {
      a->leader_end = leader_end_of(part, leader_attach_type, object, leader_pos, &a->leader_object);
    } catch (const Error& e) {
      // Argument positions of this call: attachment 6, position 8.
      if (e.code() == UF_err_bad_parameter_number_4) fail(UF_err_bad_parameter_number_6, e.what());
      // Since fail throws, an error translated from 4 to 6 on the line before cannot reach this
      // test and be translated a second time.
      if (e.code() == UF_err_bad_parameter_number_6) fail(UF_err_bad_parameter_number_8, e.what());
      throw;
    }
    *symbol_tag = add_annotation(part, UF_drafting_entity_type, UF_draft_id_symbol_subtype, a);
  });
}

int UF_DRF_init_object_structure(UF_DRF_object_t* object) {
  return api("UF_DRF_init_object_structure", [&] {
    if (!object) fail(UF_err_bad_parameter_number_1);
    *object = UF_DRF_object_t{};
    // All other fields are zero from the assignment above, so the object and view tags start as
    // null and leader_end_of would treat such a structure as naming neither.
    object->object_assoc_type = UF_DRF_end_point;
    object->object_assoc_modifier = UF_DRF_first_end_point;
  });
}

int UF_GROUP_ungroup_all(tag_t group) {
  return api("UF_GROUP_ungroup_all", [&] {
    const Object& o = session().get(group);
    if (o.type != UF_group_type) fail(UF_err_wrong_object_type, "not a group");
    // Erases the group object itself; no call is made here for its members.
    session().erase(group);
  });
}

int UF_GROUP_ask_group_data(tag_t group, tag_t** members, int* count) {
  return api("UF_GROUP_ask_group_data", [&] {
    if (!members) fail(UF_err_bad_parameter_number_2);
    if (!count) fail(UF_err_bad_parameter_number_3);
    const Object& o = session().get(group);
    if (o.type != UF_group_type) fail(UF_err_wrong_object_type, "not a group");
    // Members deleted since the group was made are filtered out, so the count can be lower than
    // the stored list: three stored tags with one deleted give 2. The payload itself is not
    // changed.
    std::vector<tag_t> live;
    if (const GroupPayload* g = o.as<GroupPayload>())
      for (tag_t t : g->members)
        if (session().find(t)) live.push_back(t);
    *members = nullptr;
    // With no live member the array stays null and the count is 0, so no allocation of zero bytes
    // is made.
    if (!live.empty()) {
      *members = static_cast<tag_t*>(std::malloc(live.size() * sizeof(tag_t)));
      if (!*members) throw std::bad_alloc();
      std::copy(live.begin(), live.end(), *members);
    }
    *count = static_cast<int>(live.size());
  });
}
