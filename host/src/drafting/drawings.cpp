// Drawings and their member views: the UF_DRAW_ calls and the model-to-sheet map.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "../core/describe.hpp"
#include "../core/model_size.hpp"
#include "../csys/csys.hpp"
#include "uf_layer.h"
#include "../view/view.hpp"
#include "drafting.hpp"
#include "tables.hpp"
#include "uf.h"
#include "uf_object_types.h"
#include "uf_view.h"

namespace kx {

// Code that addresses the display record by byte position relies on these.
static_assert(offsetof(UF_DRAW_view_prfs_t, hidden_line_font) == 8);
static_assert(offsetof(UF_DRAW_view_prfs_t, smooth_edge_gap) == 48);
static_assert(offsetof(UF_DRAW_view_prfs_t, virtual_intersection_gap) == 76);
static_assert(offsetof(UF_DRAW_view_prfs_t, thread_display) == 100);
static_assert(offsetof(UF_DRAW_view_prfs_t, visible_line_width) == 108);
static_assert(offsetof(UF_DRAW_view_prfs_t, edges_hidden_by_own_solid) == 117);
static_assert(offsetof(UF_DRAW_view_prfs_t, shaded_edge_font) == 144);
static_assert(offsetof(UF_DRAW_view_prfs_t, shaded_hidden_font) == 156);

namespace {

const char* const kDrawingKind = "drafting.drawing";
const char* const kMemberViewKind = "drafting.member_view";

// Standard metric sheets: height, width (landscape).
const double kMetricSizes[5][2] = {{841, 1189}, {594, 841}, {420, 594}, {297, 420}, {210, 297}};

// The display record goes into the part file as raw bytes, so its layout is part of the file
// format. A change of its size would shift what follows it in a member view record, and a moved
// field would take up another field's bytes on loading.
void save_display(ByteWriter& out, const UF_DRAW_view_prfs_t& d) { out.raw(&d, sizeof d); }
UF_DRAW_view_prfs_t load_display(ByteReader& in) {
  UF_DRAW_view_prfs_t d{};
  in.raw(&d, sizeof d);
  return d;
}

// Values closer to zero than 5e-10 print as 0, which removes minus zero and rounding noise such as
// 6e-17 in a turned axis from the dump. The rest gets six significant digits: 0.33333333 prints as
// 0.333333.
std::string fmt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 5e-10 ? 0.0 : v);
  return buf;
}

// Numbers as ranges: "1,11-12".
std::string ranges(const std::vector<int>& numbers) {
  // Each pass takes the run of consecutive numbers that starts at i and then jumps past it. For 1,
  // 11, 12 the first run is 1 alone and the second is 11 to 12. The numbers have to be ascending
  // for runs to be found; an empty list gives "none".
  std::string s;
  for (size_t i = 0; i < numbers.size();) {
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    s += (s.empty() ? "" : ",") + std::to_string(numbers[i]);
    if (j > i) s += "-" + std::to_string(numbers[j]);
    i = j + 1;
  }
  return s.empty() ? "none" : s;
}

// What a member view shows, for the dump: its layers and the solid bodies
// it draws.
std::string shown_summary(Part& part, tag_t view) {
  std::vector<int> bodies;
  for (tag_t t : objects_shown(part, view)) {
    const Object& o = session().get(t);
    if (o.type == UF_solid_type && o.subtype == UF_solid_body_subtype) bodies.push_back(static_cast<int>(t));
  }
  std::string s = " layers " + ranges(layers_of_view(part, view)) + " bodies";
  if (bodies.empty()) return s + " none";
  // Bodies are named by their tags in the order objects_shown gave them, with the space before the
  // first and a comma before the others: " bodies #12,#15".
  for (size_t i = 0; i < bodies.size(); ++i) s += (i ? ",#" : " #") + std::to_string(bodies[i]);
  return s;
}

std::string describe_drawing(const Object& o, const DrawingPayload& d) {
  Part* part = session().owner_of(o.tag);
  std::string s = "    drawing \"" + cp936_to_utf8(o.name) + "\" " + fmt(d.width) + " x " + fmt(d.height) +
                  " scale " + fmt(d.scale) + (d.units == UF_DRAW_METRIC ? " metric" : " english");
  if (part && settings_of(*part).current_drawing == o.tag) s += " current";
  s += "\n";
  if (part)
    for (tag_t v : views_on(*part, o.tag)) {
      const Object& vo = session().get(v);
      // The payload is dereferenced without a test because views_on returns just those tags whose
      // payload is a MemberViewPayload.
      const MemberViewPayload& m = *vo.as<MemberViewPayload>();
      auto b = view_bounds(*part, v);
      s += "      view " + cp936_to_utf8(vo.name) + " of " + m.model_view + " scale " + fmt(m.scale) + " ref (" +
           fmt(m.ref[0]) + ", " + fmt(m.ref[1]) + ") bounds (" + fmt(b[0]) + ", " + fmt(b[1]) + ", " + fmt(b[2]) +
           ", " + fmt(b[3]) + ")" + (m.manual_bounds ? " manual" : "") + shown_summary(*part, v) + "\n";
    }
  return s;
}

// The two axes printed are the first two rows of the matrix, sheet right and sheet up. The third
// row is left out, as it follows from the other two in a rotation.
std::string describe_member_view(const MemberViewPayload& m) {
  std::string s = "    member view of " + m.model_view + " centre (" + fmt(m.centre[0]) + ", " + fmt(m.centre[1]) +
                  ", " + fmt(m.centre[2]) + ") x-axis (" + fmt(m.matrix[0]) + ", " + fmt(m.matrix[1]) + ", " +
                  fmt(m.matrix[2]) + ") y-axis (" + fmt(m.matrix[3]) + ", " + fmt(m.matrix[4]) + ", " +
                  fmt(m.matrix[5]) + ") hidden lines " + std::to_string(m.display.hidden_line_removal) + "/" +
                  std::to_string(m.display.hidden_line_font) + (m.auto_update ? "" : " no auto update") +
                  " updates " + std::to_string(m.updates) + "\n";
  return s;
}

const bool registered = [] {
  // The fields are read in the order DrawingPayload::save writes them; a change to one side needs
  // the same change on the other, or later fields are read from the wrong bytes.
  register_payload_kind(kDrawingKind, [](ByteReader& in) {
    auto d = std::make_shared<DrawingPayload>();
    d->size_state = in.i32();
    d->metric_size_code = in.i32();
    d->height = in.f64();
    d->width = in.f64();
    d->scale = in.f64();
    d->units = in.i32();
    d->projection = in.i32();
    // The sizes are tested as !(x > 0) and not as x <= 0, because a NaN from a damaged file fails
    // every comparison and would pass the second form.
    if (!(d->height > 0) || !(d->width > 0) || !within_model_size(d->height) || !within_model_size(d->width) ||
        !scale_within_model_size(d->scale))
      fail(UF_err_part_damaged, "drawing size");
    return d;
  });
  register_payload_kind(kMemberViewKind, [](ByteReader& in) {
    auto v = std::make_shared<MemberViewPayload>();
    v->drawing = in.u32();
    v->model_view = in.str();
    for (double& d : v->matrix) d = in.f64();
    for (double& d : v->centre) d = in.f64();
    v->scale = in.f64();
    v->ref[0] = in.f64();
    v->ref[1] = in.f64();
    v->manual_bounds = in.u8() != 0;
    for (double& d : v->bounds) d = in.f64();
    v->display = load_display(in);
    v->auto_update = in.u8() != 0;
    v->updates = in.i32();
    v->parent = in.u32();
    v->projection = in.i32();
    // Records before version 2 end with the projection. For those own_layers keeps its default of
    // false and the view follows the part's layer statuses. In newer records the 256 layer bytes
    // are there only when the flag byte is set, as save writes them.
    if (in.version() >= 2) {
      v->own_layers = in.u8() != 0;
      if (v->own_layers) in.raw(v->shown_layers.data(), v->shown_layers.size());
    }
    if (!scale_within_model_size(v->scale)) fail(UF_err_part_damaged, "member view scale");
    if (!within_model_size(v->centre.data(), 3) || !within_model_size(v->ref, 2) || !within_model_size(v->bounds, 4))
      fail(UF_err_part_damaged, "member view position");
    // map_to_model undoes map_to_sheet by using the same rows again, which is right only while
    // they are unit length and at right angles. A matrix that is no rotation is therefore refused
    // here.
    if (!is_rotation(v->matrix, 1e-9)) fail(UF_err_part_damaged, "member view orientation");
    return v;
  });
  register_describer([](const Object& o) -> std::string {
    if (const DrawingPayload* d = o.as<DrawingPayload>()) return describe_drawing(o, *d);
    if (const MemberViewPayload* m = o.as<MemberViewPayload>()) return describe_member_view(*m);
    return std::string();
  });
  return true;
}();

bool finite2(const double* p) { return p && std::isfinite(p[0]) && std::isfinite(p[1]); }

// `param` is the 1-based position of the name in the calling function, turned into an error code
// by counting up from the code for parameter 1; creating passes 1, renaming 2. `except` is the
// drawing being renamed, so that its own present name does not count as in use. NULL_TAG excepts
// none.
void check_drawing_name(Part& part, const char* name, tag_t except, int param) {
  if (!name || !*name) fail(UF_err_bad_parameter_number_1 + param - 1, "empty drawing name");
  if (std::strlen(name) > UF_OBJ_NAME_BUFSIZE - 1) fail(UF_err_name_too_long);
  for (tag_t d : drawings_of(part))
    if (d != except && iequals(session().get(d).name, name)) fail(UF_err_drawing_name_in_use, name);
}

// The drawing of a tag and that it belongs to the part.
const DrawingPayload& drawing_in(Part& part, tag_t drawing) {
  // drawing_of comes first, so a tag that is no drawing is reported as the wrong type, before the
  // question of which part owns it.
  const DrawingPayload& d = drawing_of(drawing);
  if (session().get(drawing).part != part.tag) fail(UF_err_object_not_in_part, "the drawing belongs to another part");
  return d;
}

// The member view, checked against the drawing given with it (NULL_TAG: any).
const MemberViewPayload& view_with(tag_t drawing, tag_t view) {
  const MemberViewPayload& m = member_view_of(view);
  if (drawing != NULL_TAG) {
    // Called for its check alone: a tag that is not a drawing is reported as that, not as a view
    // standing on another drawing.
    drawing_of(drawing);
    if (m.drawing != drawing) fail(UF_err_view_not_on_drawing, "the view stands on another drawing");
  }
  return m;
}

// A changed view shows its dimensions' objects elsewhere: they are measured again.
void replace_view(tag_t view, const MemberViewPayload& m) {
  // The new payload has to be stored before the dimensions are measured, since they are measured
  // through the view as it is in the session. The calls below that change a view work on a copy of
  // its payload and hand it over here, so a check that fails midway leaves the view as it was.
  session().set_payload(view, std::make_shared<MemberViewPayload>(m));
  if (Part* part = session().owner_of(view)) remeasure_dimensions(*part, view);
}

}  // namespace

// The index leaves the sheet geometry out already unless a drawing with
// sheet geometry is gone; then every shown object is walked and the sheet
// geometry left out one by one.
std::vector<tag_t> model_objects_in_view(Part& part, tag_t view) {
  if (model_walk_complete(part)) return objects_shown_in_model(part, view);
  std::vector<tag_t> out;
  for (tag_t t : objects_shown(part, view))
    if (sheet_of_object(part, t) == NULL_TAG) out.push_back(t);
  return out;
}

namespace {

// The box of what a view shows along its own axes (the rows of `axes`):
// bodies turned against the view are measured as they lie, not by their
// absolute boxes.
std::optional<Box> shown_box_in_frame(Part& part, tag_t view, const Mat3& axes) {
  // The result is in coordinates along the rows of `axes`, not in model coordinates; picture_box
  // turns its corners back. A 10 by 10 square turned 45 degrees measures 10 across in a view
  // turned with it, where its absolute box would give about 14.14. It stays empty when no shown
  // object has an extent.
  std::optional<Box> r;
  for (tag_t t : model_objects_in_view(part, view)) {
    auto box = extent_in_frame(session().get(t), axes);
    if (!box) continue;
    if (!r) r = box;
    for (int i = 0; i < 3; ++i) {
      r->first[i] = std::min(r->first[i], box->first[i]);
      r->second[i] = std::max(r->second[i], box->second[i]);
    }
  }
  return r;
}

// The model box centre of what a model view shows: where an imported view is centred.
std::optional<Vec3> shown_centre(Part& part, tag_t model_view) {
  // `any` makes the first object with an extent set the limits, so the zeros in lo and hi never
  // count as a point of the box. The result is the middle of the joint box, not the mean of the
  // objects' centres: x ranges 0 to 10 and 30 to 50 give 25.
  bool any = false;
  Vec3 lo{}, hi{};
  for (tag_t t : model_objects_in_view(part, model_view)) {
    auto box = extent_of(session().get(t));
    if (!box) continue;
    for (int i = 0; i < 3; ++i) {
      lo[i] = any ? std::min(lo[i], box->first[i]) : box->first[i];
      hi[i] = any ? std::max(hi[i], box->second[i]) : box->second[i];
    }
    any = true;
  }
  if (!any) return std::nullopt;
  return Vec3{(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
}

// Takes the payload with its placement filled in and adds what new member views have in common:
// the number, the name, the model view name and the layers. With two views made so far, one taken
// from TOP is named "TOP@3". Deleting a view does not lower the count, so its number is not given
// out again.
tag_t add_member_view(Part& part, const std::string& model_view_name, MemberViewPayload m) {
  auto s = settings_copy(part);
  s->member_views_made += 1;
  Object o;
  o.type = UF_view_type;
  o.subtype = UF_view_drawing_member_subtype;
  o.name = model_view_name + "@" + std::to_string(s->member_views_made);
  // A long model view name can push the joined name past the name buffer. The short form is still
  // told apart by its number.
  if (o.name.size() > UF_OBJ_NAME_BUFSIZE - 1) o.name = "VIEW@" + std::to_string(s->member_views_made);
  m.model_view = model_view_name;
  m.own_layers = true;
  // The layers are fixed as they are now, so layer statuses changed later do not alter what this
  // view is recorded to show.
  m.shown_layers = layers_shown_now(part);
  o.payload = std::make_shared<MemberViewPayload>(std::move(m));
  set_settings(part, s);
  return session().add(part, std::move(o));
}

// The orientation of a view projected from a parent, third-angle style.
Mat3 projected(const Mat3& parent, int direction) {
  // The rows are sheet right, sheet up and towards the viewer. From a top view with rows x, y, z,
  // projecting below gives x, z, -y: the model seen from the front with z upwards. The signs keep
  // the rows right-handed in the four cases, so the result is again a rotation and not a mirror
  // image.
  Vec3 x = row(parent, 0), y = row(parent, 1), z = row(parent, 2);
  switch (direction) {
    case UF_DRAW_project_below: return from_rows(x, z, scale(-1, y));
    case UF_DRAW_project_above: return from_rows(x, scale(-1, z), y);
    case UF_DRAW_project_right: return from_rows(scale(-1, z), y, x);
    case UF_DRAW_project_left: return from_rows(z, y, scale(-1, x));
  }
  // Reached for a direction that is none of the four. The code names parameter 3, the direction's
  // place in UF_DRAW_add_orthographic_view.
  fail(UF_err_bad_parameter_number_3, "unknown projection direction");
}

// The standard view a projected orientation matches, else "ORTHO".
std::string orientation_name(const Mat3& m) {
  for (const StandardView& sv : standard_views()) {
    bool same = true;
    // Compared with a tolerance because repeated projection can leave rounding differences in the
    // nine elements. The name found becomes the first part of the new view's name.
    for (int i = 0; i < 9; ++i) same = same && std::fabs(sv.matrix[i] - m[i]) < 1e-9;
    if (same) return sv.name;
  }
  return "ORTHO";
}

// The array is made with malloc because it is handed out through a C interface, and it belongs to
// the caller from then on. An empty list gives a null pointer, to go with the count of 0 that the
// callers report.
tag_t* host_tags(const std::vector<tag_t>& tags) {
  if (tags.empty()) return nullptr;
  auto* out = static_cast<tag_t*>(std::malloc(tags.size() * sizeof(tag_t)));
  if (!out) throw std::bad_alloc();
  std::copy(tags.begin(), tags.end(), out);
  return out;
}

}  // namespace

void DrawingPayload::save(ByteWriter& out) const {
  out.i32(size_state);
  out.i32(metric_size_code);
  out.f64(height);
  out.f64(width);
  out.f64(scale);
  out.i32(units);
  out.i32(projection);
}

// The member view reader takes the fields in this order. The parent and the drawing are written as
// plain tags, which remap_tags translates when objects get new ones.
void MemberViewPayload::save(ByteWriter& out) const {
  out.u32(drawing);
  out.str(model_view);
  for (double d : matrix) out.f64(d);
  for (double d : centre) out.f64(d);
  out.f64(scale);
  out.f64(ref[0]);
  out.f64(ref[1]);
  out.u8(manual_bounds);
  for (double d : bounds) out.f64(d);
  save_display(out, display);
  out.u8(auto_update);
  out.i32(updates);
  out.u32(parent);
  out.i32(projection);
  // The flag goes before the layer bytes because the reader decides by it whether those bytes
  // follow.
  out.u8(own_layers);
  if (own_layers) out.raw(shown_layers.data(), shown_layers.size());
}

// The drawing and the parent view are the tags this payload holds. A new tag field has to be added
// here too, or it would go on naming the old object after a remap.
void MemberViewPayload::remap_tags(const TagRemap& map) {
  drawing = map(drawing);
  parent = map(parent);
}

// The offset from the view centre is measured along the sheet's right and up rows, scaled and
// added to ref. With an identity matrix, centre (10, 0, 0), scale 0.5 and ref (100, 80), the point
// (30, 40, 7) lands at (110, 100). Its depth of 7 has no effect.
std::array<double, 2> map_to_sheet(const MemberViewPayload& v, const Vec3& p) {
  Vec3 d = sub(p, v.centre);
  return {v.ref[0] + v.scale * dot(row(v.matrix, 0), d), v.ref[1] + v.scale * dot(row(v.matrix, 1), d)};
}

// The depth lost in map_to_sheet cannot be recovered, so the result lies in the plane through the
// view centre. With the view of the example above, (110, 100) gives u = 20 and w = 40 and so (30,
// 40, 0). The division needs a nonzero scale, which the setters and the file reader see to.
Vec3 map_to_model(const MemberViewPayload& v, double x, double y) {
  double u = (x - v.ref[0]) / v.scale, w = (y - v.ref[1]) / v.scale;
  return add(v.centre, add(scale(u, row(v.matrix, 0)), scale(w, row(v.matrix, 1))));
}

const DrawingPayload& drawing_of(tag_t drawing) {
  const Object& o = session().get(drawing);
  const DrawingPayload* d = o.as<DrawingPayload>();
  if (o.type != UF_drawing_type || !d) fail(UF_err_wrong_object_type, "not a drawing");
  return *d;
}

const MemberViewPayload& member_view_of(tag_t view) {
  const Object& o = session().get(view);
  const MemberViewPayload* m = o.as<MemberViewPayload>();
  // The type is tested before the payload so that the two failures stay apart: a curve is not a
  // view at all, while a model view is one but has no member view payload.
  if (o.type != UF_view_type) fail(UF_err_wrong_object_type, "not a view");
  if (!m) fail(UF_err_not_a_member_view, "a model view, not a drawing member view");
  return *m;
}

// Both walk the store's type index: a part with many sheets holds many more
// notes and dimensions than drawings and views.
std::vector<tag_t> drawings_of(Part& part) {
  std::vector<tag_t> out;
  // NULL_TAG both starts the walk and ends it.
  for (tag_t t = session().next_of_type(part, UF_drawing_type, NULL_TAG); t != NULL_TAG;
       t = session().next_of_type(part, UF_drawing_type, t))
    if (part.state.objects.at(t)->as<DrawingPayload>()) out.push_back(t);
  return out;
}

// What a drawing holds comes from the store's index by drawing: a run of
// many sheets would otherwise walk every sheet's objects for each one.
std::vector<tag_t> views_on(Part& part, tag_t drawing) {
  std::vector<tag_t> out;
  for (tag_t t : session().on_sheet_of(part, drawing)) {
    const Object& o = *part.state.objects.at(t);
    // The index by drawing also lists other things that stand on the sheet, such as notes, so the
    // type and the payload are tested here.
    if (const MemberViewPayload* m = o.type == UF_view_type ? o.as<MemberViewPayload>() : nullptr)
      if (m->drawing == drawing) out.push_back(t);
  }
  return out;
}

std::vector<tag_t> annotations_on(Part& part, tag_t drawing) {
  std::vector<tag_t> out;
  for (tag_t t : session().on_sheet_of(part, drawing))
    if (const AnnotationPayload* a = part.state.objects.at(t)->as<AnnotationPayload>())
      if (a->drawing == drawing) out.push_back(t);
  return out;
}

std::optional<std::array<double, 4>> picture_box(Part& part, tag_t view) {
  const MemberViewPayload& m = member_view_of(view);
  auto box = shown_box_in_frame(part, view, m.matrix);
  if (!box) return std::nullopt;
  // Two opposite corners of the box across the view, mapped back to the
  // model and onto the sheet.
  auto lo = map_to_sheet(m, mul_t(m.matrix, box->first));
  // The second corner takes the depth of the first. map_to_sheet drops the depth, so just the
  // right and up coordinates have to be opposite.
  auto hi = map_to_sheet(m, mul_t(m.matrix, Vec3{box->second[0], box->second[1], box->first[2]}));
  return std::array<double, 4>{std::min(lo[0], hi[0]), std::min(lo[1], hi[1]), std::max(lo[0], hi[0]),
                               std::max(lo[1], hi[1])};
}

// Manual bounds are kept relative to ref and so move with the view: ref (100, 80) with bounds
// (-20, -10, 20, 10) gives (80, 70, 120, 90). Automatic bounds are worked out from the model at
// each call. A view that shows nothing gets a box of no size at its ref point.
std::array<double, 4> view_bounds(Part& part, tag_t view) {
  const MemberViewPayload& m = member_view_of(view);
  if (m.manual_bounds)
    return {m.ref[0] + m.bounds[0], m.ref[1] + m.bounds[1], m.ref[0] + m.bounds[2], m.ref[1] + m.bounds[3]};
  return picture_box(part, view).value_or(std::array<double, 4>{m.ref[0], m.ref[1], m.ref[0], m.ref[1]});
}

void fit_member_view(Part& part, tag_t view, double fraction) {
  MemberViewPayload m = member_view_of(view);
  auto pic = picture_box(part, view);
  if (!pic) return;   // nothing to fit to
  // The picture's centre is mapped back to the model through the present ref, centre and scale, so
  // this has to be done before any of them is changed below.
  const double cx = ((*pic)[0] + (*pic)[2]) / 2, cy = ((*pic)[1] + (*pic)[3]) / 2;
  const double pw = (*pic)[2] - (*pic)[0], ph = (*pic)[3] - (*pic)[1];
  // The model point at the picture's centre becomes the view centre.
  m.centre = map_to_model(m, cx, cy);
  if (!m.manual_bounds) {
    // The bounds are the picture: it stays where it is, at its scale.
    m.ref[0] = cx;
    m.ref[1] = cy;
  } else {
    // Bounds of 100 by 60 around a picture of 40 by 30 allow growth by 2.5 across and 2 upwards;
    // the smaller counts. With a fraction of 0.9 the scale is multiplied by 1.8 and the picture
    // becomes 72 by 54, which is 0.9 of the height of 60.
    const double bw = m.bounds[2] - m.bounds[0], bh = m.bounds[3] - m.bounds[1];
    const double mid[2] = {m.ref[0] + (m.bounds[0] + m.bounds[2]) / 2, m.ref[1] + (m.bounds[1] + m.bounds[3]) / 2};
    // The scale at which the picture fills the fraction of the bounds in its
    // tighter direction; a picture without extent in either keeps its scale.
    double grow = HUGE_VAL;
    if (pw > 1e-9) grow = std::min(grow, bw / pw);
    if (ph > 1e-9) grow = std::min(grow, bh / ph);
    // `grow` is still infinite when the picture has no extent in either direction, as with a
    // single point. Multiplying by it would ruin the scale.
    if (std::isfinite(grow)) m.scale *= grow * fraction;
    // Ref moves to the middle of the rectangle and the bounds are made even around it, which
    // leaves the rectangle in place. Ref (100, 80) with bounds (-10, -10, 90, 50) becomes ref
    // (140, 100) with (-50, -30, 50, 30): both are 90 to 190 across and 70 to 130 up.
    m.ref[0] = mid[0];
    m.ref[1] = mid[1];
    m.bounds[0] = -bw / 2;
    m.bounds[1] = -bh / 2;
    m.bounds[2] = bw / 2;
    m.bounds[3] = bh / 2;
  }
  replace_view(view, m);
}

std::array<uint8_t, 256> layers_shown_now(const Part& part) {
  // layer_status is indexed by the layer number itself and the result by the number less one,
  // hence the two different indexes in the loop.
  std::array<uint8_t, 256> shown{};
  for (int l = 1; l <= UF_LAYER_MAX_LAYER; ++l)
    shown[static_cast<size_t>(l - 1)] = part.state.layer_status[static_cast<size_t>(l)] != UF_LAYER_INACTIVE_LAYER;
  return shown;
}

UF_DRAW_view_prfs_t default_view_display() {
  // Fields not named here stay zero. The fonts and widths lie in the ranges
  // UF_DRAW_set_view_display accepts, so a record asked from a new view can be set again as it is.
  UF_DRAW_view_prfs_t d{};
  d.hidden_line_removal = 1;
  d.hidden_line_font = 0;
  d.hidden_line_width = 1;
  d.visible_line_color_source = 1;
  d.smooth_edges = 1;
  d.smooth_edge_font = 1;
  d.smooth_edge_width = -1;
  d.virtual_intersections = 0;
  d.visible_line_font = 1;
  d.visible_line_width = -1;
  d.edges_hidden_by_own_solid = 0;
  return d;
}

tag_t sheet_for_new_objects(Part& part) {
  if (display_state_of(part) != UF_DRAW_DRAWING_DISPLAY) return NULL_TAG;
  tag_t d = settings_of(part).current_drawing;
  // Looked up with find, which allows for the settings naming a drawing that is no longer there;
  // new objects then go to the model.
  const Object* o = session().find(d);
  return o && o->type == UF_drawing_type ? d : NULL_TAG;
}

}  // namespace kx

using namespace kx;

int UF_DRAW_create_drawing(const char* drawing_name, UF_DRAW_info_t* info, tag_t* drawing) {
  // Cleared before any check, so that a call that fails leaves NULL_TAG and not whatever the
  // caller's variable held.
  if (drawing) *drawing = NULL_TAG;
  return api("UF_DRAW_create_drawing", [&] {
    if (!info) fail(UF_err_bad_parameter_number_2);
    if (!drawing) fail(UF_err_bad_parameter_number_3);
    Part& part = drafting_part();
    check_drawing_name(part, drawing_name, NULL_TAG, 1);
    auto d = std::make_shared<DrawingPayload>();
    d->size_state = info->size_state;
    if (info->size_state == UF_DRAW_METRIC_SIZE) {
      int code = info->size.metric_size_code;
      // The code is used directly as the row of kMetricSizes, so this test also keeps the index
      // inside the table. The rows have to stay in the order of the codes.
      if (code < UF_DRAW_A0 || code > UF_DRAW_A4) fail(UF_err_bad_parameter_number_2, "unknown sheet size");
      d->metric_size_code = code;
      d->height = kMetricSizes[code][0];
      d->width = kMetricSizes[code][1];
    } else if (info->size_state == UF_DRAW_CUSTOM_SIZE) {
      d->height = info->size.custom_size.height;
      d->width = info->size.custom_size.width;
      // The first two tests refuse zero, negative values and NaN; isfinite is there for infinity,
      // which is greater than zero.
      if (!(d->height > 0) || !(d->width > 0) || !std::isfinite(d->height) || !std::isfinite(d->width))
        fail(UF_err_bad_parameter_number_2, "sheet height and width must be positive");
      // a sheet is drawn in the model's space: one past its size (a
      // configuration's 1e308) can hold no position the sheet's items need
      if (!within_model_size(d->height) || !within_model_size(d->width))
        fail(UF_err_bad_parameter_number_2, "sheet height and width beyond the model's size");
    } else {
      fail(UF_err_bad_parameter_number_2, "unknown size state");
    }
    if (!(info->drawing_scale > 0) || !std::isfinite(info->drawing_scale))
      fail(UF_err_bad_parameter_number_2, "drawing scale must be positive");
    if (info->units != UF_DRAW_METRIC && info->units != UF_DRAW_ENGLISH) fail(UF_err_bad_parameter_number_2, "units");
    if (info->projection_angle != UF_DRAW_THIRD_ANGLE_PROJECTION &&
        info->projection_angle != UF_DRAW_FIRST_ANGLE_PROJECTION)
      fail(UF_err_bad_parameter_number_2, "projection angle");
    d->scale = info->drawing_scale;
    d->units = info->units;
    d->projection = info->projection_angle;
    // From here on the part is changed. The checks of the name and of the info record come before
    // this, so a call they refuse adds no drawing and leaves the current drawing alone.
    Object o;
    o.type = UF_drawing_type;
    o.subtype = UF_drawing_sheet_subtype;
    o.name = drawing_name;
    o.payload = d;
    tag_t t = session().add(part, std::move(o));
    // The drawing has to be added first, because the settings record its tag as the current
    // drawing. A new drawing is thereby opened at once, and objects made next stand on it.
    auto s = settings_copy(part);
    s->current_drawing = t;
    set_settings(part, s);
    set_display_state(part, UF_DRAW_DRAWING_DISPLAY);
    *drawing = t;
  });
}

int UF_DRAW_ask_drawing_info(tag_t drawing, UF_DRAW_info_t* info) {
  return api("UF_DRAW_ask_drawing_info", [&] {
    if (!info) fail(UF_err_bad_parameter_number_2);
    const DrawingPayload& d = drawing_of(drawing);
    *info = UF_DRAW_info_t{};
    info->size_state = d.size_state;
    // The caller reads the size member that size_state selects, the same way
    // UF_DRAW_create_drawing takes it. The custom size is filled with the height before the width.
    if (d.size_state == UF_DRAW_METRIC_SIZE)
      info->size.metric_size_code = d.metric_size_code;
    else
      info->size.custom_size = {d.height, d.width};
    info->drawing_scale = d.scale;
    info->units = d.units;
    info->projection_angle = d.projection;
  });
}

int UF_DRAW_ask_drawings(int* num_drawings, tag_t** drawings) {
  return api("UF_DRAW_ask_drawings", [&] {
    if (!num_drawings) fail(UF_err_bad_parameter_number_1);
    if (!drawings) fail(UF_err_bad_parameter_number_2);
    std::vector<tag_t> list = drawings_of(drafting_part());
    *drawings = host_tags(list);
    *num_drawings = static_cast<int>(list.size());
  });
}

int UF_DRAW_open_drawing(tag_t drawing) {
  return api("UF_DRAW_open_drawing", [&] {
    Part& part = drafting_part();
    drawing_in(part, drawing);
    // Opening the drawing that is already current stores no new settings, and set_display_state
    // does the same for an unchanged state, so the call then leaves the part unmodified.
    if (settings_of(part).current_drawing != drawing) {
      auto s = settings_copy(part);
      s->current_drawing = drawing;
      set_settings(part, s);
    }
    set_display_state(part, UF_DRAW_DRAWING_DISPLAY);
  });
}

int UF_DRAW_ask_current_drawing(tag_t* drawing) {
  return api("UF_DRAW_ask_current_drawing", [&] {
    if (!drawing) fail(UF_err_bad_parameter_number_1);
    Part& part = drafting_part();
    tag_t d = settings_of(part).current_drawing;
    // A recorded tag whose drawing is gone gives NULL_TAG and no error, in step with
    // sheet_for_new_objects.
    const Object* o = session().find(d);
    *drawing = o && o->type == UF_drawing_type ? d : NULL_TAG;
  });
}

int UF_DRAW_rename_drawing(tag_t drawing, const char* new_name) {
  return api("UF_DRAW_rename_drawing", [&] {
    Part& part = drafting_part();
    drawing_in(part, drawing);
    check_drawing_name(part, new_name, drawing, 2);
    session().edit(drawing).name = new_name;
  });
}

int UF_DRAW_delete_drawing(tag_t drawing) {
  return api("UF_DRAW_delete_drawing", [&] {
    Part& part = drafting_part();
    drawing_in(part, drawing);
    // The tags are gathered in full before the first erase, so that no list is read from the store
    // while its objects are going. The views, sheet geometry, annotations and tables each come
    // from a lookup of their own.
    std::vector<tag_t> doomed = views_on(part, drawing);
    for (tag_t t : objects_on_sheet(part, drawing)) doomed.push_back(t);
    for (tag_t t : annotations_on(part, drawing)) doomed.push_back(t);
    for (tag_t t : tables_on(part, drawing)) {
      // A table's children are put ahead of the table itself, as they are found through it and are
      // erased in list order.
      for (tag_t c : session().children_of(part, t)) doomed.push_back(c);
      doomed.push_back(t);
    }
    for (tag_t t : doomed) session().erase(t);
    session().erase(drawing);
    // The settings still hold the tag, so it can be compared after the erase. Only deleting the
    // current drawing turns the display back to the model; with another one deleted, the shown
    // sheet stays.
    if (settings_of(part).current_drawing == drawing) {
      auto s = settings_copy(part);
      s->current_drawing = NULL_TAG;
      set_settings(part, s);
      set_display_state(part, UF_DRAW_MODEL_DISPLAY);
    }
  });
}

int UF_DRAW_initialize_view_info(UF_DRAW_view_info_t* view_info) {
  return api("UF_DRAW_initialize_view_info", [&] {
    // A zeroed record is a usable default for UF_DRAW_import_view: view_scale 0 takes the
    // drawing's scale, and use_bounds 0 gives automatic bounds.
    if (!view_info) fail(UF_err_bad_parameter_number_1);
    *view_info = UF_DRAW_view_info_t{};
  });
}

int UF_DRAW_import_view(tag_t drawing, tag_t model_view, double ref_point[2], UF_DRAW_view_info_t* view_info,
                        tag_t* view) {
  if (view) *view = NULL_TAG;
  return api("UF_DRAW_import_view", [&] {
    if (!finite2(ref_point)) fail(UF_err_bad_parameter_number_3);
    if (!view) fail(UF_err_bad_parameter_number_5);
    Part& part = drafting_part();
    const DrawingPayload& d = drawing_in(part, drawing);
    const Object& mv = session().get(model_view);
    if (mv.type != UF_view_type || mv.subtype != UF_view_model_subtype || !mv.as<ViewPayload>())
      fail(UF_err_wrong_object_type, "not a model view");
    if (mv.part != part.tag) fail(UF_err_object_not_in_part, "the view belongs to another part");
    double scale_value = d.scale;
    MemberViewPayload m;
    if (view_info) {
      if (!std::isfinite(view_info->view_scale) || view_info->view_scale < 0)
        fail(UF_err_bad_parameter_number_4, "view scale");
      // Zero means that no scale of its own was asked for, so the drawing's scale stays. With a
      // drawing scale of 0.5, a view_scale of 0 gives 0.5 and one of 2 gives 2.
      if (view_info->view_scale > 0) scale_value = view_info->view_scale;
      if (view_info->use_bounds) {
        const double* b = view_info->bounds;
        // Written as !(a < b) so that bounds with a NaN are refused as well as empty or reversed
        // ones. These bounds are taken as relative to the ref point, whereas
        // UF_DRAW_define_view_manual_rect takes sheet positions.
        if (!(b[0] < b[2]) || !(b[1] < b[3])) fail(UF_err_bad_parameter_number_4, "view bounds");
        m.manual_bounds = true;
        std::copy(b, b + 4, m.bounds);
      }
    }
    ViewState st = view_state(part, model_view);
    m.drawing = drawing;
    m.matrix = st.matrix;
    // Centring on the model's box puts the middle of the picture near ref_point, wherever the
    // model lies in space. A model view that shows nothing with an extent has no box, and its own
    // centre is used.
    m.centre = shown_centre(part, model_view).value_or(st.centre);
    m.scale = scale_value;
    m.ref[0] = ref_point[0];
    m.ref[1] = ref_point[1];
    m.display = default_view_display();
    *view = add_member_view(part, mv.name, std::move(m));
  });
}

int UF_DRAW_add_orthographic_view(tag_t drawing, tag_t parent_view, int projection_direction, double ref_point[2],
                                  tag_t* view) {
  if (view) *view = NULL_TAG;
  return api("UF_DRAW_add_orthographic_view", [&] {
    if (!finite2(ref_point)) fail(UF_err_bad_parameter_number_4);
    if (!view) fail(UF_err_bad_parameter_number_5);
    Part& part = drafting_part();
    drawing_in(part, drawing);
    // With the drawing already checked, this also requires the parent to stand on the same sheet
    // as the new view.
    const MemberViewPayload& parent = view_with(drawing, parent_view);
    MemberViewPayload m;
    m.drawing = drawing;
    m.matrix = projected(parent.matrix, projection_direction);
    // Sharing the parent's centre and scale is what lets the views line up. A view below or above
    // keeps the sheet-right row, so a model point has the same sheet x in both when their ref
    // points have the same x; to the right or left the same holds for y.
    m.centre = parent.centre;
    m.scale = parent.scale;
    m.ref[0] = ref_point[0];
    m.ref[1] = ref_point[1];
    m.display = parent.display;
    m.parent = parent_view;
    m.projection = projection_direction;
    *view = add_member_view(part, orientation_name(m.matrix), std::move(m));
  });
}

int UF_DRAW_ask_drawing_ref_pt(tag_t drawing, tag_t view, double ref_point[2]) {
  return api("UF_DRAW_ask_drawing_ref_pt", [&] {
    if (!ref_point) fail(UF_err_bad_parameter_number_3);
    const MemberViewPayload& m = view_with(drawing, view);
    ref_point[0] = m.ref[0];
    ref_point[1] = m.ref[1];
  });
}

int UF_DRAW_set_drawing_ref_pt(tag_t drawing, tag_t view, double ref_point[2]) {
  return api("UF_DRAW_set_drawing_ref_pt", [&] {
    if (!finite2(ref_point)) fail(UF_err_bad_parameter_number_3);
    // The view is changed as a copy. Manual bounds are relative to ref, so they move along without
    // being touched, and replace_view measures the view's dimensions again.
    MemberViewPayload m = view_with(drawing, view);
    m.ref[0] = ref_point[0];
    m.ref[1] = ref_point[1];
    replace_view(view, m);
  });
}

int UF_DRAW_ask_view_scale(tag_t view, double* scale_out) {
  return api("UF_DRAW_ask_view_scale", [&] {
    if (!scale_out) fail(UF_err_bad_parameter_number_2);
    *scale_out = member_view_of(view).scale;
  });
}

int UF_DRAW_set_view_scale(tag_t view, double scale_value) {
  return api("UF_DRAW_set_view_scale", [&] {
    MemberViewPayload m = member_view_of(view);
    if (!(scale_value > 0) || !std::isfinite(scale_value)) fail(UF_err_bad_parameter_number_2, "scale must be positive");
    // The ref point stays, so the picture grows or shrinks about it. Manual bounds keep their size
    // on the sheet, while automatic ones follow the picture.
    m.scale = scale_value;
    replace_view(view, m);
  });
}

int UF_DRAW_define_view_manual_rect(tag_t view, double rect[4]) {
  return api("UF_DRAW_define_view_manual_rect", [&] {
    MemberViewPayload m = member_view_of(view);
    if (!rect || !finite2(rect) || !finite2(rect + 2) || !(rect[0] < rect[2]) || !(rect[1] < rect[3]))
      fail(UF_err_bad_parameter_number_2, "bounds: xmin < xmax, ymin < ymax");
    m.manual_bounds = true;
    // The rectangle comes in sheet positions and is kept relative to ref: (80, 70, 120, 90) with
    // ref (100, 80) is stored as (-20, -10, 20, 10). view_bounds adds ref again.
    m.bounds[0] = rect[0] - m.ref[0];
    m.bounds[1] = rect[1] - m.ref[1];
    m.bounds[2] = rect[2] - m.ref[0];
    m.bounds[3] = rect[3] - m.ref[1];
    replace_view(view, m);
  });
}

int UF_DRAW_ask_view_bounds(tag_t view, double rect[4]) {
  return api("UF_DRAW_ask_view_bounds", [&] {
    if (!rect) fail(UF_err_bad_parameter_number_2);
    // Called for its checks: a tag that is no member view fails here, before the owner is looked
    // up and dereferenced.
    member_view_of(view);
    auto b = view_bounds(*session().owner_of(view), view);
    std::copy(b.begin(), b.end(), rect);
  });
}

int UF_DRAW_ask_drawing_of_view(tag_t view, tag_t* drawing) {
  if (drawing) *drawing = NULL_TAG;
  return api("UF_DRAW_ask_drawing_of_view", [&] {
    if (!drawing) fail(UF_err_bad_parameter_number_2);
    tag_t d = member_view_of(view).drawing;
    drawing_of(d);   // a view whose drawing went is refused
    *drawing = d;
  });
}

int UF_DRAW_ask_views(tag_t drawing, int* num_views, tag_t** views) {
  return api("UF_DRAW_ask_views", [&] {
    if (!num_views) fail(UF_err_bad_parameter_number_2);
    if (!views) fail(UF_err_bad_parameter_number_3);
    // Makes sure the tag is a drawing before its owner is dereferenced. The part is the drawing's
    // own, so a drawing of a part other than the one being worked on can be asked too.
    drawing_of(drawing);
    std::vector<tag_t> list = views_on(*session().owner_of(drawing), drawing);
    *views = host_tags(list);
    *num_views = static_cast<int>(list.size());
  });
}

int UF_DRAW_ask_view_display(tag_t view, UF_DRAW_view_prfs_t* view_prefs) {
  return api("UF_DRAW_ask_view_display", [&] {
    if (!view_prefs) fail(UF_err_bad_parameter_number_2);
    *view_prefs = member_view_of(view).display;
  });
}

int UF_DRAW_set_view_display(tag_t view, const UF_DRAW_view_prfs_t* view_prefs) {
  return api("UF_DRAW_set_view_display", [&] {
    MemberViewPayload m = member_view_of(view);
    if (!view_prefs) fail(UF_err_bad_parameter_number_2);
    const UF_DRAW_view_prfs_t& p = *view_prefs;
    for (int font : {p.hidden_line_font, p.visible_line_font})
      if (font < 0 || font > 7) fail(UF_err_bad_parameter_number_2, "line font 0 to 7");
    for (int width : {p.hidden_line_width, p.visible_line_width})
      if (width < -1 || width > 9) fail(UF_err_bad_parameter_number_2, "line width");
    // An identical record returns early, which avoids a new payload and measuring the dimensions
    // again. The comparison covers the bytes of the whole record, including fields that are not
    // range-checked above.
    if (std::memcmp(&m.display, &p, sizeof p) == 0) return;
    m.display = p;
    replace_view(view, m);
  });
}

int UF_DRAW_update_one_view(tag_t drawing, tag_t view) {
  return api("UF_DRAW_update_one_view", [&] {
    MemberViewPayload m = view_with(drawing, view);
    // Counting up gives the view a changed payload, and replace_view then stores its dimensions as
    // measured from the model now. Bounds and pictures need nothing here, since they are worked
    // out when asked for. The view is updated whether or not auto_update is set.
    m.updates += 1;
    replace_view(view, m);
  });
}

int UF_DRAW_set_auto_update(tag_t view, logical auto_update) {
  return api("UF_DRAW_set_auto_update", [&] {
    MemberViewPayload m = member_view_of(view);
    // Any nonzero value counts as on, so it is reduced to a bool before the comparison; 2 on a
    // view already set to update changes nothing.
    if (m.auto_update == (auto_update != 0)) return;
    m.auto_update = auto_update != 0;
    replace_view(view, m);
  });
}

int UF_DRAW_ask_auto_update(tag_t view, logical* auto_update) {
  return api("UF_DRAW_ask_auto_update", [&] {
    if (!auto_update) fail(UF_err_bad_parameter_number_2);
    *auto_update = member_view_of(view).auto_update;
  });
}

int UF_DRAW_set_border_display(logical display) {
  return api("UF_DRAW_set_border_display", [&] {
    Part& part = drafting_part();
    // Settings are replaced as a whole through a copy, so the comparison comes first and an
    // unchanged flag leaves the part alone.
    if (settings_of(part).border_display == (display != 0)) return;
    auto s = settings_copy(part);
    s->border_display = display != 0;
    set_settings(part, s);
  });
}

int UF_DRAW_ask_border_display(logical* display) {
  return api("UF_DRAW_ask_border_display", [&] {
    if (!display) fail(UF_err_bad_parameter_number_1);
    *display = settings_of(drafting_part()).border_display;
  });
}

int UF_VIEW_map_model_to_drawing(tag_t view, const double model_pt[3], double map_pt[2]) {
  return api("UF_VIEW_map_model_to_drawing", [&] {
    if (!model_pt || !std::isfinite(model_pt[0]) || !std::isfinite(model_pt[1]) || !std::isfinite(model_pt[2]))
      fail(UF_err_bad_parameter_number_2);
    if (!map_pt) fail(UF_err_bad_parameter_number_3);
    auto p = map_to_sheet(member_view_of(view), Vec3{model_pt[0], model_pt[1], model_pt[2]});
    map_pt[0] = p[0];
    map_pt[1] = p[1];
  });
}

int UF_VIEW_map_drawing_to_model(tag_t view, const double drawing_pt[2], double model_pt[3]) {
  return api("UF_VIEW_map_drawing_to_model", [&] {
    if (!finite2(drawing_pt)) fail(UF_err_bad_parameter_number_2);
    if (!model_pt) fail(UF_err_bad_parameter_number_3);
    // The sheet has no depth, so the point returned lies in the plane through the view's centre.
    // Mapping it to the drawing again gives the same sheet point, but a model point sent both ways
    // comes back moved along the line of sight unless it lay in that plane.
    Vec3 p = map_to_model(member_view_of(view), drawing_pt[0], drawing_pt[1]);
    std::copy(p.begin(), p.end(), model_pt);
  });
}
