// Model views, layouts, the work view: the UF_VIEW_ and uc64xx entry points.
#include "view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include "../core/describe.hpp"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_view.h"

namespace kx {

namespace {

const char* const kCurrentLayoutKey = "view.layout";
const char* const kDefaultLayout = "L1";
const char* const kDefaultView = "TFR-TRI";

// The current layout of a part.
struct CurrentLayout : Payload {
  tag_t layout = NULL_TAG;
  const char* kind() const override { return "view.layout"; }
  void save(ByteWriter& out) const override { out.u32(layout); }
  void remap_tags(const TagRemap& map) override { layout = map(layout); }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<CurrentLayout>(*this); }
};

// What single views hide beyond what the part hides: layers made invisible
// in a view, objects erased from a view.
struct ViewDependent : Payload {
  struct Entry {
    std::array<uint8_t, UF_LAYER_MAX_LAYER> hidden_layers{};   // index 0 is layer 1
    std::vector<tag_t> erased;                                   // sorted
  };
  std::map<tag_t, Entry> views;
  const char* kind() const override { return "view.dependent"; }
  void save(ByteWriter& out) const override {
    out.u32(static_cast<uint32_t>(views.size()));
    for (const auto& [v, e] : views) {
      out.u32(v);
      out.raw(e.hidden_layers.data(), e.hidden_layers.size());
      out.u32(static_cast<uint32_t>(e.erased.size()));
      for (tag_t t : e.erased) out.u32(t);
    }
  }
  void remap_tags(const TagRemap& map) override {
    std::map<tag_t, Entry> again;
    for (auto& [v, e] : views) {
      tag_t nv = map(v);
      if (nv == NULL_TAG) continue;
      Entry ne = e;
      ne.erased.clear();
      for (tag_t t : e.erased)
        if (tag_t n = map(t)) ne.erased.push_back(n);
      std::sort(ne.erased.begin(), ne.erased.end());
      again[nv] = ne;
    }
    views = std::move(again);
  }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<ViewDependent>(*this); }
};
const char* const kViewDependentKey = "view.dependent";

void save_state(ByteWriter& out, const ViewState& s) {
  for (double d : s.matrix) out.f64(d);
  for (double d : s.centre) out.f64(d);
  out.f64(s.scale);
}

ViewState load_state(ByteReader& in) {
  ViewState s;
  for (double& d : s.matrix) d = in.f64();
  for (double& d : s.centre) d = in.f64();
  s.scale = in.f64();
  if (!is_rotation(s.matrix, 1e-9) || !(s.scale > 0)) fail(UF_err_part_damaged, "a stored view is not valid");
  return s;
}

std::vector<ExtentSource>& extent_sources() {
  static std::vector<ExtentSource> list;
  return list;
}

std::vector<FrameExtentSource>& frame_extent_sources() {
  static std::vector<FrameExtentSource> list;
  return list;
}

// Standard views as this host defines them: TFR-ISO looks from (1, -1, 1),
// TFR-TRI is TOP turned -30 degrees about Z and then -60 degrees about the
// screen's horizontal.
std::vector<StandardView> make_standard_views() {
  const double r2 = 1 / std::sqrt(2.0), r3 = 1 / std::sqrt(3.0), r6 = 1 / std::sqrt(6.0), h3 = std::sqrt(3.0) / 2;
  return {
      {"TOP", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"FRONT", {1, 0, 0, 0, 0, 1, 0, -1, 0}},
      {"RIGHT", {0, 1, 0, 0, 0, 1, 1, 0, 0}},
      {"BACK", {-1, 0, 0, 0, 0, 1, 0, 1, 0}},
      {"BOTTOM", {1, 0, 0, 0, -1, 0, 0, 0, -1}},
      {"LEFT", {0, -1, 0, 0, 0, 1, -1, 0, 0}},
      {"TFR-ISO", {r2, r2, 0, -r6, r6, 2 * r6, r3, -r3, r3}},
      {"TFR-TRI", {h3, 0.5, 0, -0.25, h3 / 2, h3, h3 / 2, -0.75, 0.5}},
  };
}

// Names the host system also gives two of the standard views.
const char* standard_alias(const std::string& name) {
  if (iequals(name, "Isometric")) return "TFR-ISO";
  if (iequals(name, "Trimetric")) return "TFR-TRI";
  return nullptr;
}

const StandardView* standard_named(const std::string& name) {
  for (const auto& s : standard_views())
    if (iequals(s.name, name)) return &s;
  return nullptr;
}

std::string fmt(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.6g, %.6g, %.6g)", v[0] == 0 ? 0.0 : v[0], v[1] == 0 ? 0.0 : v[1],
                v[2] == 0 ? 0.0 : v[2]);
  return buf;
}

// Through the store's name index: a part with many named objects costs only
// the objects of that name.
tag_t find_named(Part& part, int type, const std::string& name) {
  Session& s = session();
  for (tag_t t = s.next_named(part, name, NULL_TAG); t != NULL_TAG; t = s.next_named(part, name, t)) {
    const Object& o = *part.state.objects.at(t);
    if (o.type != type) continue;
    if (type != UF_view_type || (o.subtype == UF_view_model_subtype && o.as<ViewPayload>())) return t;
  }
  return NULL_TAG;
}

tag_t add_view(Part& part, const std::string& name, const ViewState& state, bool standard) {
  auto v = std::make_shared<ViewPayload>();
  v->state = state;
  v->standard = standard;
  Object o;
  o.type = UF_view_type;
  o.subtype = UF_view_model_subtype;
  o.name = name;
  o.payload = v;
  return session().add(part, std::move(o));
}

const ViewPayload* view_payload(tag_t view) {
  const Object* o = session().find(view);
  return o && o->type == UF_view_type ? o->as<ViewPayload>() : nullptr;
}

const LayoutPayload* layout_payload(tag_t layout) {
  const Object* o = session().find(layout);
  return o && o->type == UF_layout_type ? o->as<LayoutPayload>() : nullptr;
}

const CurrentLayout* current_of(Part& part) {
  return dynamic_cast<const CurrentLayout*>(session().extra(part, kCurrentLayoutKey));
}

void set_current(Part& part, tag_t layout) {
  auto c = std::make_shared<CurrentLayout>();
  c->layout = layout;
  session().set_extra(part, kCurrentLayoutKey, c);
}

tag_t add_layout(Part& part, const std::string& name, int style, const std::vector<tag_t>& views) {
  auto l = std::make_shared<LayoutPayload>();
  l->style = style;
  for (tag_t v : views) l->slots.push_back({v, view_payload(v)->state});
  Object o;
  o.type = UF_layout_type;
  o.name = name;
  o.payload = l;
  return session().add(part, std::move(o));
}

const bool registered = [] {
  register_payload_kind("view", [](ByteReader& in) {
    auto v = std::make_shared<ViewPayload>();
    v->state = load_state(in);
    v->standard = in.u8() != 0;
    return v;
  });
  register_payload_kind("layout", [](ByteReader& in) {
    auto l = std::make_shared<LayoutPayload>();
    l->style = in.i32();
    uint32_t n = in.u32();
    if (n == 0 || n > 6) fail(UF_err_part_damaged, "a stored layout has no views or too many");
    for (uint32_t i = 0; i < n; ++i) {
      LayoutPayload::Slot s;
      s.view = in.u32();
      s.shown = load_state(in);
      l->slots.push_back(s);
    }
    l->work = in.i32();
    if (l->work < 0 || l->work >= static_cast<int>(n)) fail(UF_err_part_damaged, "a stored layout has no work view");
    return l;
  });
  register_payload_kind("view.dependent", [](ByteReader& in) {
    auto d = std::make_shared<ViewDependent>();
    uint32_t n = in.u32();
    for (uint32_t i = 0; i < n; ++i) {
      tag_t v = in.u32();
      ViewDependent::Entry e;
      in.raw(e.hidden_layers.data(), e.hidden_layers.size());
      uint32_t m = in.u32();
      if (m > in.left() / 4) fail(UF_err_part_damaged, "erased-object list runs past the end");
      for (uint32_t k = 0; k < m; ++k) e.erased.push_back(in.u32());
      std::sort(e.erased.begin(), e.erased.end());
      d->views[v] = std::move(e);
    }
    return d;
  });
  register_payload_kind("view.layout", [](ByteReader& in) {
    auto c = std::make_shared<CurrentLayout>();
    c->layout = in.u32();
    return c;
  });
  register_describer([](const Object& o) -> std::string {
    if (auto* v = o.as<ViewPayload>()) {
      const ViewState& s = v->state;
      char scale[32];
      std::snprintf(scale, sizeof scale, "%.6g", s.scale);
      return "    view X=" + fmt(row(s.matrix, 0)) + " Y=" + fmt(row(s.matrix, 1)) + " Z=" + fmt(row(s.matrix, 2)) +
             " centre=" + fmt(s.centre) + " scale=" + scale + "\n";
    }
    auto* l = o.as<LayoutPayload>();
    if (!l) return "";
    std::string line = "    layout style=" + std::to_string(l->style) + " views=";
    for (size_t i = 0; i < l->slots.size(); ++i) {
      const Object* v = session().find(l->slots[i].view);
      line += (i ? "," : "") + (v ? cp936_to_utf8(v->name) : std::string("?"));
      if (static_cast<int>(i) == l->work) line += "(work)";
    }
    Part* p = session().find_part(o.part);
    const CurrentLayout* c = p ? current_of(*p) : nullptr;
    if (c && c->layout == o.tag) line += " current";
    return line + "\n";
  });
  register_matrix_source([](const Object& o) -> std::optional<Mat3> {
    if (o.type != UF_view_type || !o.as<ViewPayload>()) return std::nullopt;
    Part* p = session().owner_of(o.tag);
    return p ? view_state(*p, o.tag).matrix : o.as<ViewPayload>()->state.matrix;
  });
  return true;
}();

}  // namespace

void ViewPayload::save(ByteWriter& out) const {
  save_state(out, state);
  out.u8(standard ? 1 : 0);
}
std::shared_ptr<Payload> ViewPayload::clone() const { return std::make_shared<ViewPayload>(*this); }

void LayoutPayload::save(ByteWriter& out) const {
  out.i32(style);
  out.u32(static_cast<uint32_t>(slots.size()));
  for (const Slot& s : slots) {
    out.u32(s.view);
    save_state(out, s.shown);
  }
  out.i32(work);
}
void LayoutPayload::remap_tags(const TagRemap& map) {
  for (Slot& s : slots) s.view = map(s.view);
}
std::shared_ptr<Payload> LayoutPayload::clone() const { return std::make_shared<LayoutPayload>(*this); }

const std::vector<StandardView>& standard_views() {
  static const std::vector<StandardView> list = make_standard_views();
  return list;
}

tag_t find_view(Part& part, const std::string& name) {
  const char* alias = standard_alias(name);
  std::string wanted = alias ? alias : name;
  tag_t t = find_named(part, UF_view_type, wanted);
  if (t != NULL_TAG) return t;
  // A standard view that was deleted comes back: every part has them.
  if (const StandardView* s = standard_named(wanted)) {
    ViewState st;
    st.matrix = s->matrix;
    return add_view(part, s->name, st, true);
  }
  return NULL_TAG;
}

tag_t ensure_views(Part& part) {
  const CurrentLayout* c = current_of(part);
  const LayoutPayload* l = c ? layout_payload(c->layout) : nullptr;
  if (l && session().owner_of(c->layout) == &part) {
    const LayoutPayload::Slot& work = l->slots[l->work];
    if (view_payload(work.view)) return c->layout;
    // The work view was deleted: the layout shows the default view in its place.
    auto copy = std::make_shared<LayoutPayload>(*l);
    tag_t v = find_view(part, kDefaultView);
    copy->slots[copy->work] = {v, view_payload(v)->state};
    session().set_payload(c->layout, copy);
    return c->layout;
  }
  for (const auto& s : standard_views()) find_view(part, s.name);
  tag_t layout = find_named(part, UF_layout_type, kDefaultLayout);
  if (layout == NULL_TAG || !layout_payload(layout))
    layout = add_layout(part, kDefaultLayout, UF_VIEW_LAYOUT_SINGLE, {find_view(part, kDefaultView)});
  set_current(part, layout);
  return layout;
}

tag_t work_view(Part& part) {
  const LayoutPayload* l = layout_payload(ensure_views(part));
  return l->slots[l->work].view;
}

ViewState view_state(Part& part, tag_t view) {
  const CurrentLayout* c = current_of(part);
  if (const LayoutPayload* l = c ? layout_payload(c->layout) : nullptr)
    for (const auto& s : l->slots)
      if (s.view == view) return s.shown;
  const ViewPayload* v = view_payload(view);
  if (!v) fail(UF_err_wrong_object_type, "not a model view");
  return v->state;
}

void register_extent_source(ExtentSource source) { extent_sources().push_back(std::move(source)); }
void register_frame_extent_source(FrameExtentSource source) {
  frame_extent_sources().push_back(std::move(source));
}

static MemberViewCalls& member_view_calls() {
  static MemberViewCalls calls;
  return calls;
}

void register_member_view_calls(const MemberViewCalls& calls) { member_view_calls() = calls; }

}  // namespace kx

using namespace kx;

namespace {

Part& display() {
  Session& s = session();
  Part* p = s.find_part(s.display_part);
  if (!p) fail(UF_err_no_part, "no display part");
  return *p;
}

void check_new_name(const char* name, int param) {
  if (!name || !*name) fail(UF_err_bad_parameter_number_1 + param - 1, "empty name");
  if (std::strlen(name) > UF_OBJ_NAME_BUFSIZE - 1) fail(UF_err_name_too_long);
}

void copy_name(const std::string& name, char* out) { std::snprintf(out, UF_OBJ_NAME_BUFSIZE, "%s", name.c_str()); }

tag_t current_layout(Part& part) { return ensure_views(part); }

// A view named, or the work view for an empty name; throws when there is none.
tag_t view_named(Part& part, const char* name) {
  ensure_views(part);
  if (!name || !*name) return work_view(part);
  tag_t t = find_view(part, name);
  if (t == NULL_TAG) fail(UF_err_view_not_found, std::string("no view ") + name);
  return t;
}

// A view by tag, or the work view for NULL_TAG.
tag_t view_tagged(Part& part, tag_t view) {
  ensure_views(part);
  if (view == NULL_TAG) return work_view(part);
  const Object& o = session().get(view);
  if (o.type != UF_view_type || !o.as<ViewPayload>()) fail(UF_err_wrong_object_type, "not a model view");
  if (o.part != part.tag) fail(UF_err_object_not_in_part, "the view belongs to another part");
  return view;
}

// Any view object (model or drawing member view) by tag, or the work view
// for NULL_TAG: what a view hides applies to every kind of view.
tag_t any_view_tagged(Part& part, tag_t view) {
  ensure_views(part);
  if (view == NULL_TAG) return work_view(part);
  const Object& o = session().get(view);
  if (o.type != UF_view_type) fail(UF_err_wrong_object_type, "not a view");
  if (o.part != part.tag) fail(UF_err_object_not_in_part, "the view belongs to another part");
  return view;
}

// Any view object by name (model views first), or the work view for an empty name.
tag_t any_view_named(Part& part, const char* name) {
  ensure_views(part);
  if (!name || !*name) return work_view(part);
  if (tag_t t = find_view(part, name)) return t;
  Session& s = session();
  for (tag_t t = s.next_named(part, name, NULL_TAG); t != NULL_TAG; t = s.next_named(part, name, t))
    if (part.state.objects.at(t)->type == UF_view_type) return t;
  fail(UF_err_view_not_found, std::string("no view ") + name);
}

tag_t layout_named(Part& part, const char* name) {
  tag_t current = current_layout(part);
  if (!name || !*name) return current;
  tag_t t = find_named(part, UF_layout_type, name);
  if (t == NULL_TAG || !layout_payload(t)) fail(UF_err_layout_not_found, std::string("no layout ") + name);
  return t;
}

int slot_of(const LayoutPayload& l, tag_t view) {
  for (size_t i = 0; i < l.slots.size(); ++i)
    if (l.slots[i].view == view) return static_cast<int>(i);
  return -1;
}

// Changes what the part shows of a view: the current layout's slot when it
// shows the view, else the saved view.
void set_view_state(Part& part, tag_t view, const ViewState& st) {
  tag_t lay = current_layout(part);
  const LayoutPayload* l = layout_payload(lay);
  int slot = slot_of(*l, view);
  if (slot >= 0) {
    auto copy = std::make_shared<LayoutPayload>(*l);
    copy->slots[slot].shown = st;
    session().set_payload(lay, copy);
    return;
  }
  auto copy = std::make_shared<ViewPayload>(*view_payload(view));
  copy->state = st;
  session().set_payload(view, copy);
}

const ViewDependent::Entry* dependent_of(Part& part, tag_t view) {
  auto* d = dynamic_cast<const ViewDependent*>(session().extra(part, kViewDependentKey));
  if (!d) return nullptr;
  auto it = d->views.find(view);
  return it == d->views.end() ? nullptr : &it->second;
}

// Changed in place unless an undo mark shares it: a copy for each change
// would copy every view's entry for each object erased from one view, and
// a sheet run erases objects from each view it makes.
void edit_dependent(Part& part, tag_t view, const std::function<void(ViewDependent::Entry&)>& change) {
  auto* d = dynamic_cast<ViewDependent*>(session().extra_to_change(part, kViewDependentKey));
  if (!d) {
    auto fresh = std::make_shared<ViewDependent>();
    d = fresh.get();
    session().set_extra(part, kViewDependentKey, fresh);
  }
  change(d->views[view]);
}

using LayerTable = std::array<bool, UF_LAYER_MAX_LAYER + 1>;

// Which layers the view shows (index 1..256): a member view keeps the
// layers it was made with, so a later change of the layer statuses leaves
// its picture as it was; a model view (and a member view of an older file)
// follows the part's statuses. Layers hidden in the view come off both.
LayerTable view_layer_table(Part& part, tag_t view) {
  LayerTable shown{};
  std::array<uint8_t, 256> own{};
  const bool keeps_own = member_view_calls().own_layers && member_view_calls().own_layers(view, own);
  const ViewDependent::Entry* dep = dependent_of(part, view);
  for (int l = 1; l <= UF_LAYER_MAX_LAYER; ++l) {
    bool on = keeps_own ? own[static_cast<size_t>(l - 1)] != 0
                        : part.state.layer_status[static_cast<size_t>(l)] != UF_LAYER_INACTIVE_LAYER;
    shown[static_cast<size_t>(l)] = on && !(dep && dep->hidden_layers[static_cast<size_t>(l - 1)]);
  }
  return shown;
}

// Whether the view shows the top-level displayable object o (tag t).
bool view_shows(const LayerTable& layers, const ViewDependent::Entry* dep, tag_t t, const Object& o) {
  int layer = o.disp.layer;
  bool seen = !o.disp.blank && layer >= 1 && layer <= UF_LAYER_MAX_LAYER && layers[static_cast<size_t>(layer)];
  if (seen && dep && std::binary_search(dep->erased.begin(), dep->erased.end(), t)) seen = false;
  return seen;
}

// Objects a view can show at all: top-level displayable ones, no views.
bool view_candidate(tag_t t, const Object& o) {
  return o.parent == NULL_TAG && o.type != UF_view_type && o.type != UF_layout_type && UF_OBJ_is_displayable(t);
}

// The shown objects, from the store's layer index: only the layers the view
// shows are looked at, so the cost is what the view holds. In tag order.
std::vector<tag_t> shown_by_layer(Part& part, const LayerTable& layers, const ViewDependent::Entry* dep) {
  std::vector<tag_t> out;
  for (int layer = 1; layer <= UF_LAYER_MAX_LAYER; ++layer) {
    if (!layers[static_cast<size_t>(layer)]) continue;
    for (tag_t t = session().next_on_layer(part, layer, NULL_TAG); t != NULL_TAG;
         t = session().next_on_layer(part, layer, t)) {
      const Object& o = *part.state.objects.at(t);
      // Blanked first: a run that shows its objects one at a time (a
      // picture of each electrode) blanks all the others, and telling a
      // candidate looks the object up again.
      if (view_shows(layers, dep, t, o) && view_candidate(t, o)) out.push_back(t);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Types no model walk looks at: the annotations, which have no extent in
// the model, and the views, layouts and drawings, which a view never draws.
// A sheet run leaves a drawing and its member views on the layer shown
// with each electrode: walked one by one, every view of the next sheet
// would cost what all the sheets before it hold.
bool outside_model_walks(int type) {
  return type == UF_drafting_entity_type || type == UF_dimension_type || type == UF_view_type ||
         type == UF_layout_type || type == UF_drawing_type;
}

// The shown objects but the annotations, the drawings and what is filed
// aside, by layer and type from the store's index. In tag order.
std::vector<tag_t> shown_in_model(Part& part, tag_t view) {
  const ViewDependent::Entry* dep = dependent_of(part, view);
  const LayerTable layers = view_layer_table(part, view);
  std::vector<tag_t> out;
  for (int layer = 1; layer <= UF_LAYER_MAX_LAYER; ++layer) {
    if (!layers[static_cast<size_t>(layer)]) continue;
    for (int type : session().model_types_on_layer(part, layer)) {
      if (outside_model_walks(type)) continue;
      for (tag_t t = session().next_model_on_layer(part, layer, type, NULL_TAG); t != NULL_TAG;
           t = session().next_model_on_layer(part, layer, type, t)) {
        const Object& o = *part.state.objects.at(t);
        if (view_shows(layers, dep, t, o) && view_candidate(t, o)) out.push_back(t);   // as shown_by_layer
      }
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The part's displayable objects that the view shows (visible) or does not.
std::vector<tag_t> shown_objects(Part& part, tag_t view, bool visible) {
  const ViewDependent::Entry* dep = dependent_of(part, view);
  const LayerTable layers = view_layer_table(part, view);
  if (visible) return shown_by_layer(part, layers, dep);
  std::vector<tag_t> out;
  for (const auto& [t, o] : part.state.objects) {
    if (o->parent != NULL_TAG || o->type == UF_view_type || o->type == UF_layout_type || !UF_OBJ_is_displayable(t))
      continue;
    if (view_shows(layers, dep, t, *o) == visible) out.push_back(t);
  }
  return out;
}

// Scales and centres the state so that the visible objects fill `fraction`
// of the graphics area. Nothing measurable visible: the view stays as it is.
void fit(Part& part, tag_t view, ViewState& st, double fraction) {
  bool any = false;
  Vec3 lo{}, hi{};
  for (tag_t t : shown_objects(part, view, true)) {
    const Object& o = session().get(t);
    for (auto& src : extent_sources()) {
      auto box = src(o);
      if (!box) continue;
      for (int k = 0; k < 8; ++k) {
        Vec3 corner{(k & 1 ? box->second : box->first)[0], (k & 2 ? box->second : box->first)[1],
                    (k & 4 ? box->second : box->first)[2]};
        Vec3 v = mul(st.matrix, corner);
        for (int i = 0; i < 3; ++i) {
          lo[i] = any ? std::min(lo[i], v[i]) : v[i];
          hi[i] = any ? std::max(hi[i], v[i]) : v[i];
        }
        any = true;
      }
      break;
    }
  }
  if (!any) return;
  Vec3 mid = scale(0.5, add(lo, hi));
  st.centre = mul_t(st.matrix, mid);
  double w = hi[0] - lo[0], h = hi[1] - lo[1];
  double sx = w > 1e-9 ? UF_VIEW_AREA_WIDTH / w : HUGE_VAL;
  double sy = h > 1e-9 ? UF_VIEW_AREA_HEIGHT / h : HUGE_VAL;
  double s = std::min(sx, sy);
  if (std::isfinite(s)) st.scale = fraction * s;
}

// Opens a layout: it becomes current, its views shown as saved, then fitted
// or scaled as the option says.
void open_layout(Part& part, tag_t layout, int option, double scale_value) {
  if (option < UF_VIEW_LAYOUT_FIT || option > UF_VIEW_LAYOUT_SCALE) fail(UF_err_bad_parameter_number_2, "unknown option");
  if (option == UF_VIEW_LAYOUT_SCALE && !(scale_value > 0)) fail(UF_err_bad_parameter_number_3, "scale not above 0");
  auto copy = std::make_shared<LayoutPayload>(*layout_payload(layout));
  for (auto& s : copy->slots) {
    if (const ViewPayload* v = view_payload(s.view)) s.shown = v->state;
    if (option == UF_VIEW_LAYOUT_FIT) fit(part, s.view, s.shown, 1.0);
    if (option == UF_VIEW_LAYOUT_SCALE) s.shown.scale = scale_value;
  }
  session().set_payload(layout, copy);
  set_current(part, layout);
}

// Turns the view's camera by -degrees about the absolute axis through point,
// so that the model turns by +degrees on the screen.
void turn_view(Part& part, tag_t view, const Vec3& point, const Vec3& axis, double degrees) {
  auto r = rotation(axis, -degrees * M_PI / 180.0);
  if (!r) fail(UF_err_bad_parameter_number_2, "zero rotation axis");
  ViewState st = view_state(part, view);
  auto m = frame_axes(mul(*r, row(st.matrix, 0)), mul(*r, row(st.matrix, 1)));
  if (!m) fail(UF_err_matrix_invalid);
  st.matrix = *m;
  st.centre = add(point, mul(*r, sub(st.centre, point)));
  set_view_state(part, view, st);
}

const int kStyleViews[] = {0, 1, 2, 2, 4, 0, 6};

}  // namespace

std::vector<tag_t> kx::visible_in_view(Part& part, tag_t view) { return shown_objects(part, view, true); }
std::optional<kx::Box> kx::extent_of(const Object& o) {
  for (auto& src : extent_sources())
    if (auto box = src(o)) return box;
  return std::nullopt;
}

std::optional<kx::Box> kx::extent_in_frame(const Object& o, const Mat3& axes) {
  for (auto& src : frame_extent_sources())
    if (auto box = src(o, axes)) return box;
  auto box = extent_of(o);
  if (!box) return std::nullopt;
  std::optional<Box> r;
  for (int k = 0; k < 8; ++k) {
    Vec3 corner{(k & 1 ? box->second : box->first)[0], (k & 2 ? box->second : box->first)[1],
                (k & 4 ? box->second : box->first)[2]};
    Vec3 v = mul(axes, corner);
    if (!r) r = Box{v, v};
    for (int i = 0; i < 3; ++i) {
      r->first[i] = std::min(r->first[i], v[i]);
      r->second[i] = std::max(r->second[i], v[i]);
    }
  }
  return r;
}

std::vector<tag_t> kx::objects_shown(Part& part, tag_t view) { return shown_objects(part, view, true); }

std::vector<tag_t> kx::objects_shown_in_model(Part& part, tag_t view) { return shown_in_model(part, view); }

std::vector<int> kx::layers_of_view(Part& part, tag_t view) {
  const auto table = view_layer_table(part, view);
  std::vector<int> out;
  for (int l = 1; l <= UF_LAYER_MAX_LAYER; ++l)
    if (table[static_cast<size_t>(l)]) out.push_back(l);
  return out;
}

bool kx::erased_in_view(Part& part, tag_t view, tag_t object) {
  const ViewDependent::Entry* dep = dependent_of(part, view);
  return dep && std::binary_search(dep->erased.begin(), dep->erased.end(), object);
}

int UF_VIEW_ask_work_view(tag_t* view) {
  return api("UF_VIEW_ask_work_view", [&] {
    if (!view) fail(UF_err_bad_parameter_number_1);
    *view = work_view(display());
  });
}

int UF_VIEW_ask_tag_of_view_name(const char* view_name, tag_t* view) {
  return api("UF_VIEW_ask_tag_of_view_name", [&] {
    if (!view) fail(UF_err_bad_parameter_number_2);
    *view = NULL_TAG;
    *view = any_view_named(display(), view_name);
  });
}

int UF_VIEW_fit_view(tag_t view, double fit_fraction) {
  return api("UF_VIEW_fit_view", [&] {
    if (!(fit_fraction > 0) || fit_fraction > 1) fail(UF_err_bad_parameter_number_2, "fit fraction outside (0, 1]");
    Part& p = display();
    // A drawing member view fits on its sheet (the drafting module's business).
    if (member_view_calls().fit && member_view_calls().fit(p, view, fit_fraction)) return;
    tag_t v = view_tagged(p, view);
    ViewState st = view_state(p, v);
    fit(p, v, st, fit_fraction);
    set_view_state(p, v, st);
  });
}

int UF_VIEW_ask_rotation(tag_t view, double matrix[9]) {
  return api("UF_VIEW_ask_rotation", [&] {
    if (!matrix) fail(UF_err_bad_parameter_number_2);
    Part& p = display();
    // A drawing member view answers the orientation it was given.
    Mat3 m;
    if (member_view_calls().rotation && member_view_calls().rotation(view, m)) {
      std::copy(m.begin(), m.end(), matrix);
      return;
    }
    m = view_state(p, view_tagged(p, view)).matrix;
    std::copy(m.begin(), m.end(), matrix);
  });
}

int UF_VIEW_set_view_matrix(tag_t view, const double matrix[9]) {
  return api("UF_VIEW_set_view_matrix", [&] {
    if (!matrix) fail(UF_err_bad_parameter_number_2);
    Part& p = display();
    tag_t v = view_tagged(p, view);
    ViewState st = view_state(p, v);
    Mat3 m;
    std::copy(matrix, matrix + 9, m.begin());
    st.matrix = checked_rotation(m);
    set_view_state(p, v, st);
  });
}

int UF_VIEW_rotate_view(tag_t view, const double axis[3], double angle, int /*update*/) {
  return api("UF_VIEW_rotate_view", [&] {
    if (!axis) fail(UF_err_bad_parameter_number_2);
    Part& p = display();
    tag_t v = view_tagged(p, view);
    ViewState st = view_state(p, v);
    turn_view(p, v, st.centre, mul_t(st.matrix, vec3(axis)), angle);
  });
}

int UF_VIEW_rotate_view_abs_csys(tag_t view, const double point[3], const double axis[3], double angle,
                                 int /*update*/) {
  return api("UF_VIEW_rotate_view_abs_csys", [&] {
    if (!point) fail(UF_err_bad_parameter_number_2);
    if (!axis) fail(UF_err_bad_parameter_number_3);
    Part& p = display();
    turn_view(p, view_tagged(p, view), vec3(point), vec3(axis), angle);
  });
}

int UF_VIEW_cycle_objects(tag_t view, UF_VIEW_cycle_objects_t which, tag_t* object) {
  return api("UF_VIEW_cycle_objects", [&] {
    if (!object) fail(UF_err_bad_parameter_number_3);
    if (which != UF_VIEW_VISIBLE_OBJECTS && which != UF_VIEW_INVISIBLE_OBJECTS) fail(UF_err_bad_parameter_number_2);
    Part& p = display();
    std::vector<tag_t> list = shown_objects(p, any_view_tagged(p, view), which == UF_VIEW_VISIBLE_OBJECTS);
    auto it = *object == NULL_TAG ? list.begin() : std::upper_bound(list.begin(), list.end(), *object);
    *object = it == list.end() ? NULL_TAG : *it;
  });
}

int uc6430(const char* view_name, double center[3], double* scale_out) {
  return api("uc6430", [&] {
    if (!center) fail(UF_err_bad_parameter_number_2);
    if (!scale_out) fail(UF_err_bad_parameter_number_3);
    Part& p = display();
    ViewState st = view_state(p, view_named(p, view_name));
    put(st.centre, center);
    *scale_out = st.scale;
  });
}

int uc6431(const char* view_name, const double center[3], double scale_value) {
  return api("uc6431", [&] {
    if (!center) fail(UF_err_bad_parameter_number_2);
    if (!(scale_value > 0)) fail(UF_err_bad_parameter_number_3, "scale not above 0");
    Part& p = display();
    tag_t v = view_named(p, view_name);
    ViewState st = view_state(p, v);
    st.centre = vec3(center);
    st.scale = scale_value;
    set_view_state(p, v, st);
  });
}

int uc6432(const char* view_name, int option) {
  return api("uc6432", [&] {
    if (option != 1 && option != 2) fail(UF_err_bad_parameter_number_2, "unknown option");
    Part& p = display();
    tag_t v = view_named(p, view_name);
    ViewState st = view_state(p, v);
    fit(p, v, st, 1.0);
    set_view_state(p, v, st);
  });
}

int uc6433(const char* view_name, double matrix[9]) {
  return api("uc6433", [&] {
    if (!matrix) fail(UF_err_bad_parameter_number_2);
    Part& p = display();
    Mat3 m = view_state(p, view_named(p, view_name)).matrix;
    std::copy(m.begin(), m.end(), matrix);
  });
}

int uc6434(const char* view_name, int option, tag_t /*object*/, const double matrix[9]) {
  return api("uc6434", [&] {
    if (option != UF_VIEW_ORIENT_BY_MATRIX) fail(UF_err_bad_parameter_number_2, "unknown option");
    if (!matrix) fail(UF_err_bad_parameter_number_4);
    Part& p = display();
    tag_t v = view_named(p, view_name);
    ViewState st = view_state(p, v);
    Mat3 m;
    std::copy(matrix, matrix + 9, m.begin());
    st.matrix = checked_rotation(m);
    set_view_state(p, v, st);
  });
}

int uc6450(const char* view_name, const char* new_view_name, int /*keep1*/, int /*keep2*/) {
  return api("uc6450", [&] {
    check_new_name(new_view_name, 2);
    Part& p = display();
    tag_t src = view_named(p, view_name);
    ViewState st = view_state(p, src);
    tag_t lay = current_layout(p);
    const LayoutPayload* l = layout_payload(lay);
    tag_t dst = find_named(p, UF_view_type, standard_alias(new_view_name) ? standard_alias(new_view_name) : new_view_name);
    if (dst != NULL_TAG && dst != src) {
      if (view_payload(dst)->standard) fail(UF_err_view_name_in_use, "a standard view keeps its orientation");
      if (slot_of(*l, dst) >= 0) fail(UF_err_view_name_in_use, "the layout shows that view elsewhere");
    }
    if (dst != NULL_TAG) {
      auto copy = std::make_shared<ViewPayload>(*view_payload(dst));
      copy->state = st;
      session().set_payload(dst, copy);
    } else {
      dst = add_view(p, new_view_name, st, false);
    }
    int slot = slot_of(*l, src);
    if (slot >= 0) {
      auto copy = std::make_shared<LayoutPayload>(*l);
      copy->slots[slot] = {dst, st};
      session().set_payload(lay, copy);
    }
  });
}

int uc6460(const char* layout_name, int style, char view_names[][UF_OBJ_NAME_BUFSIZE], int option, double scale_value) {
  return api("uc6460", [&] {
    check_new_name(layout_name, 1);
    if (style < 1 || style > 6 || kStyleViews[style] == 0) fail(UF_err_bad_parameter_number_2, "unknown layout style");
    if (!view_names) fail(UF_err_bad_parameter_number_3);
    Part& p = display();
    ensure_views(p);
    if (find_named(p, UF_layout_type, layout_name) != NULL_TAG) fail(UF_err_view_name_in_use, "the layout exists");
    std::vector<tag_t> views;
    for (int i = 0; i < kStyleViews[style]; ++i) {
      std::string name(view_names[i], strnlen(view_names[i], UF_OBJ_NAME_BUFSIZE));
      tag_t v = name.empty() ? NULL_TAG : find_view(p, name);
      if (v == NULL_TAG) fail(UF_err_view_not_found, "no view " + name);
      if (std::find(views.begin(), views.end(), v) != views.end()) fail(UF_err_bad_parameter_number_3, "a view twice");
      views.push_back(v);
    }
    if (option < UF_VIEW_LAYOUT_FIT || option > UF_VIEW_LAYOUT_SCALE) fail(UF_err_bad_parameter_number_4);
    if (option == UF_VIEW_LAYOUT_SCALE && !(scale_value > 0)) fail(UF_err_bad_parameter_number_5);
    open_layout(p, add_layout(p, layout_name, style, views), option, scale_value);
  });
}

int uc6464(const char* layout_name, const char* old_view_name, const char* new_view_name) {
  return api("uc6464", [&] {
    if (!new_view_name || !*new_view_name) fail(UF_err_bad_parameter_number_3, "no view to show");
    Part& p = display();
    tag_t lay = layout_named(p, layout_name);
    tag_t nv = view_named(p, new_view_name);
    int slot = -1;
    const LayoutPayload* l = layout_payload(lay);
    if (old_view_name && *old_view_name) {
      tag_t ov = view_named(p, old_view_name);
      slot = slot_of(*l, ov);
      if (slot < 0) fail(UF_err_view_not_found, "the layout does not show that view");
    } else {
      slot = l->work;
    }
    int there = slot_of(*l, nv);
    if (there >= 0 && there != slot) fail(UF_err_bad_parameter_number_3, "the layout shows that view elsewhere");
    if (lay != current_layout(p)) open_layout(p, lay, UF_VIEW_LAYOUT_AS_SAVED, 1.0);
    auto copy = std::make_shared<LayoutPayload>(*layout_payload(lay));
    copy->slots[slot] = {nv, view_payload(nv)->state};
    copy->work = slot;
    session().set_payload(lay, copy);
  });
}

int uc6466(char layout_name[UF_OBJ_NAME_BUFSIZE], char view_name[UF_OBJ_NAME_BUFSIZE]) {
  return api("uc6466", [&] {
    if (!layout_name) fail(UF_err_bad_parameter_number_1);
    if (!view_name) fail(UF_err_bad_parameter_number_2);
    Part& p = display();
    tag_t lay = current_layout(p);
    copy_name(session().get(lay).name, layout_name);
    copy_name(session().get(work_view(p)).name, view_name);
  });
}

int uc6468(const char* layout_name, int option, double scale_value) {
  return api("uc6468", [&] {
    if (!layout_name || !*layout_name) fail(UF_err_bad_parameter_number_1, "no layout name");
    Part& p = display();
    open_layout(p, layout_named(p, layout_name), option, scale_value);
  });
}

int uc6469(const char* layout_name) {
  return api("uc6469", [&] {
    if (!layout_name || !*layout_name) fail(UF_err_bad_parameter_number_1, "no layout name");
    Part& p = display();
    tag_t lay = layout_named(p, layout_name);
    if (lay == current_layout(p)) fail(UF_err_bad_parameter_number_1, "the current layout cannot be deleted");
    session().erase(lay);
  });
}

int uc6473(const char* layout_name, char view_name[UF_OBJ_NAME_BUFSIZE]) {
  return api("uc6473", [&] {
    if (!view_name) fail(UF_err_bad_parameter_number_2);
    Part& p = display();
    const LayoutPayload* l = layout_payload(layout_named(p, layout_name));
    size_t next = 0;
    if (view_name[0]) {
      std::string after(view_name, strnlen(view_name, UF_OBJ_NAME_BUFSIZE));
      tag_t v = find_named(p, UF_view_type, after);
      int slot = v == NULL_TAG ? -1 : slot_of(*l, v);
      if (slot < 0) fail(UF_err_view_not_found, "the layout does not show that view");
      next = static_cast<size_t>(slot) + 1;
    }
    const Object* o = next < l->slots.size() ? session().find(l->slots[next].view) : nullptr;
    copy_name(o ? o->name : std::string(), view_name);
  });
}

// A member view's layers are its own: it reads and sets them. A model
// view's visibility is what it hides beyond the part's layer statuses.
int uc6446(const char* view_name, int layer_visibility[UF_LAYER_MAX_LAYER]) {
  return api("uc6446", [&] {
    if (!layer_visibility) fail(UF_err_bad_parameter_number_2);
    Part& p = display();
    tag_t view = any_view_named(p, view_name);
    std::array<uint8_t, 256> layers{};
    const bool keeps_own = member_view_calls().own_layers && member_view_calls().own_layers(view, layers);
    const ViewDependent::Entry* dep = dependent_of(p, view);
    for (int i = 0; i < UF_LAYER_MAX_LAYER; ++i) {
      bool own = !keeps_own || layers[static_cast<size_t>(i)];
      layer_visibility[i] = own && !(dep && dep->hidden_layers[static_cast<size_t>(i)]) ? 1 : 0;
    }
  });
}

int uc6447(const char* view_name, const int layer_visibility[UF_LAYER_MAX_LAYER]) {
  return api("uc6447", [&] {
    if (!layer_visibility) fail(UF_err_bad_parameter_number_2);
    Part& p = display();
    tag_t view = any_view_named(p, view_name);
    std::array<uint8_t, 256> layers{};
    for (int i = 0; i < UF_LAYER_MAX_LAYER; ++i) layers[static_cast<size_t>(i)] = layer_visibility[i] ? 1 : 0;
    if (member_view_calls().set_own_layers && member_view_calls().set_own_layers(view, layers)) {
      if (dependent_of(p, view))
        edit_dependent(p, view, [](ViewDependent::Entry& e) { e.hidden_layers.fill(0); });
      return;
    }
    edit_dependent(p, view, [&](ViewDependent::Entry& e) {
      for (int i = 0; i < UF_LAYER_MAX_LAYER; ++i) e.hidden_layers[i] = layer_visibility[i] ? 0 : 1;
    });
  });
}

int uc6400(const char* view_name, tag_t object) {
  return api("uc6400", [&] {
    Part& p = display();
    tag_t v = any_view_named(p, view_name);
    const Object& o = session().get(object);
    if (o.part != p.tag) fail(UF_err_object_not_in_part, "the object belongs to another part");
    if (o.parent != NULL_TAG || o.type == UF_view_type || o.type == UF_layout_type || !UF_OBJ_is_displayable(object))
      fail(UF_err_wrong_object_type, "the object is not shown in views");
    edit_dependent(p, v, [&](ViewDependent::Entry& e) {
      auto it = std::lower_bound(e.erased.begin(), e.erased.end(), object);
      if (it == e.erased.end() || *it != object) e.erased.insert(it, object);
    });
  });
}
