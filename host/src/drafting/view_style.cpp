// The view display defaults: part-wide view style of the work part's drawing
// views. Kept as their own part data, so parts saved before they existed
// load with the host's defaults.
#include "../core/describe.hpp"
#include "drafting.hpp"

namespace kx {
namespace {

const char* const kViewStyleKey = "drafting.view_style";

// What a part that never set its view style draws by: an edge behind
// another edge is hidden, and a view that draws hidden lines draws them on
// every edge, not only on edges an annotation references. That is how the
// sheets were always drawn, so parts and cases made before the renderer
// followed the style keep their look.
UF_DRF_view_style_defaults_t host_defaults() {
  UF_DRF_view_style_defaults_t d{};
  d.representation = UF_DRF_VIEW_REPRESENTATION_EXACT;
  d.quality = UF_DRF_VIEW_QUALITY_FINE;
  d.wireframe_color_source = UF_DRF_WIREFRAME_COLOR_FROM_FACES;
  d.edges_hidden_by_edges = true;
  d.reference_edges_only = false;
  return d;
}

bool same(const UF_DRF_view_style_defaults_t& a, const UF_DRF_view_style_defaults_t& b) {
  return a.representation == b.representation && a.quality == b.quality &&
         a.wireframe_color_source == b.wireframe_color_source &&
         (a.edges_hidden_by_edges != 0) == (b.edges_hidden_by_edges != 0) &&
         (a.reference_edges_only != 0) == (b.reference_edges_only != 0);
}

// Empty when every field holds a known code; else what is wrong.
const char* invalid_field(const UF_DRF_view_style_defaults_t& d) {
  if (d.representation != UF_DRF_VIEW_REPRESENTATION_EXACT && d.representation != UF_DRF_VIEW_REPRESENTATION_LIGHTWEIGHT)
    return "view representation";
  if (d.quality < UF_DRF_VIEW_QUALITY_COARSE || d.quality > UF_DRF_VIEW_QUALITY_FINE) return "view quality";
  if (d.wireframe_color_source != UF_DRF_WIREFRAME_COLOR_FROM_BODY &&
      d.wireframe_color_source != UF_DRF_WIREFRAME_COLOR_FROM_FACES)
    return "wireframe colour source";
  return "";
}

struct ViewStylePayload : Payload {
  UF_DRF_view_style_defaults_t style = host_defaults();
  const char* kind() const override { return kViewStyleKey; }
  void save(ByteWriter& out) const override {
    out.i32(style.representation);
    out.i32(style.quality);
    out.i32(style.wireframe_color_source);
    out.u8(style.edges_hidden_by_edges != 0);
    out.u8(style.reference_edges_only != 0);
  }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<ViewStylePayload>(*this); }
};

const ViewStylePayload* payload_of(const Part& part) {
  auto it = part.state.extras.find(kViewStyleKey);
  return it == part.state.extras.end() ? nullptr : dynamic_cast<const ViewStylePayload*>(it->second.get());
}

const char* on_off(logical v) { return v ? "on" : "off"; }

std::string describe_view_style(const Part& part) {
  const ViewStylePayload* p = payload_of(part);
  if (!p || same(p->style, host_defaults())) return "";
  static const char* const representation[] = {"exact", "lightweight"};
  static const char* const quality[] = {"coarse", "medium", "fine"};
  static const char* const colours[] = {"body", "faces"};
  const UF_DRF_view_style_defaults_t& s = p->style;
  return std::string("view-style representation=") + representation[s.representation] +
         " quality=" + quality[s.quality] + " wireframe-colour=" + colours[s.wireframe_color_source] +
         " edges-hidden-by-edges=" + on_off(s.edges_hidden_by_edges) +
         " reference-edges-only=" + on_off(s.reference_edges_only) + "\n";
}

const bool registered = [] {
  register_payload_kind(kViewStyleKey, [](ByteReader& in) {
    auto p = std::make_shared<ViewStylePayload>();
    p->style.representation = in.i32();
    p->style.quality = in.i32();
    p->style.wireframe_color_source = in.i32();
    p->style.edges_hidden_by_edges = in.u8() != 0;
    p->style.reference_edges_only = in.u8() != 0;
    if (*invalid_field(p->style)) fail(UF_err_part_damaged, "view display defaults");
    return p;
  });
  register_part_describer(describe_view_style);
  return true;
}();

}  // namespace

UF_DRF_view_style_defaults_t view_style_of(const Part& part) {
  const ViewStylePayload* p = payload_of(part);
  return p ? p->style : host_defaults();
}

}  // namespace kx

using namespace kx;

int UF_DRF_ask_view_style_defaults(UF_DRF_view_style_defaults_t* defaults) {
  return api("UF_DRF_ask_view_style_defaults", [&] {
    if (!defaults) fail(UF_err_bad_parameter_number_1);
    const ViewStylePayload* p = payload_of(drafting_part());
    *defaults = p ? p->style : host_defaults();
  });
}

int UF_DRF_set_view_style_defaults(const UF_DRF_view_style_defaults_t* defaults) {
  return api("UF_DRF_set_view_style_defaults", [&] {
    if (!defaults) fail(UF_err_bad_parameter_number_1);
    const char* wrong = invalid_field(*defaults);
    if (*wrong) fail(UF_err_bad_parameter_number_1, wrong);
    Part& part = drafting_part();
    const ViewStylePayload* now = payload_of(part);
    if (same(now ? now->style : host_defaults(), *defaults)) return;   // leaves the part unmodified
    auto p = std::make_shared<ViewStylePayload>();
    p->style = *defaults;
    p->style.edges_hidden_by_edges = defaults->edges_hidden_by_edges != 0;
    p->style.reference_edges_only = defaults->reference_edges_only != 0;
    session().set_extra(part, kViewStyleKey, std::move(p));
  });
}
