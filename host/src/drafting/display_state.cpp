// The drawing display state: part-wide data of the displayed part.
#include <cstring>

#include "../core/describe.hpp"
#include "drafting.hpp"
#include "uf_draw.h"

namespace kx {
namespace {

// Keeps two part-wide records, the display state and the drawing display settings, as payloads in
// the part's extras under one key each. The setters check the values, compare them with what is
// stored and put a new payload only on a change; the getters give a default or nullopt when
// nothing was stored. The readers registered here refuse states and colours that the setters would
// refuse, so such a record does not load. The two API calls at the end work on the session's
// displayed part.
const char* const kDisplayKey = "drafting.display";

struct DisplayStatePayload : Payload {
  int state = UF_DRAW_MODEL_DISPLAY;
  const char* kind() const override { return kDisplayKey; }
  void save(ByteWriter& out) const override { out.i32(state); }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<DisplayStatePayload>(*this); }
};

bool valid_state(int state) { return state == UF_DRAW_MODEL_DISPLAY || state == UF_DRAW_DRAWING_DISPLAY; }

// The drawing display settings once a command set them: the part keeps them,
// so that its sheets print as set however often the part is opened.
const char* const kDrawingDisplayKey = "drafting.drawing_display";

struct DrawingDisplayPayload : Payload {
  UF_DISP_drawing_display_t settings{};
  const char* kind() const override { return kDrawingDisplayKey; }
  // The reader registered below takes the fields in this same order: a flag byte, four 32-bit
  // numbers, a flag byte. The reserved arrays are not written; after loading they are zero, as
  // set_drawing_display leaves them.
  void save(ByteWriter& out) const override {
    out.u8(static_cast<uint8_t>(settings.monochrome_display != 0));
    for (int v : {settings.line_width_display, settings.foreground_color, settings.background_color,
                  settings.preview_color})
      out.i32(v);
    out.u8(static_cast<uint8_t>(settings.show_widths != 0));
  }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<DrawingDisplayPayload>(*this); }
};

bool valid_colour(int c) { return c >= 0 && c <= 216; }

// The lambda runs during static initialisation, which registers both readers and the describer
// without a call from elsewhere. The bool exists to make that happen.
const bool registered = [] {
  register_payload_kind(kDisplayKey, [](ByteReader& in) {
    auto p = std::make_shared<DisplayStatePayload>();
    p->state = in.i32();
    if (!valid_state(p->state)) fail(UF_err_part_damaged, "drawing display state");
    return p;
  });
  register_payload_kind(kDrawingDisplayKey, [](ByteReader& in) {
    auto p = std::make_shared<DrawingDisplayPayload>();
    UF_DISP_drawing_display_t& d = p->settings;
    d.monochrome_display = static_cast<char>(in.u8() != 0);
    d.line_width_display = in.i32();
    d.foreground_color = in.i32();
    d.background_color = in.i32();
    d.preview_color = in.i32();
    d.show_widths = static_cast<char>(in.u8() != 0);
    if (!valid_colour(d.foreground_color) || !valid_colour(d.background_color) || !valid_colour(d.preview_color))
      fail(UF_err_part_damaged, "drawing display colours");
    return p;
  });
  register_part_describer([](const Part& part) -> std::string {
    auto it = part.state.extras.find(kDrawingDisplayKey);
    auto* p = it == part.state.extras.end() ? nullptr : dynamic_cast<const DrawingDisplayPayload*>(it->second.get());
    // A part whose settings were never set adds nothing to the dump, so the absence of the line is
    // itself information.
    if (!p) return "";
    const UF_DISP_drawing_display_t& d = p->settings;
    return std::string("drawing-display monochrome=") + (d.monochrome_display ? "on" : "off") +
           " foreground=" + std::to_string(d.foreground_color) + " background=" + std::to_string(d.background_color) +
           " widths=" + (d.show_widths ? "on" : "off") + "\n";
  });
  return true;
}();

Part& displayed_part() {
  Session& s = session();
  Part* part = s.find_part(s.display_part);
  if (!part) fail(UF_err_no_part);
  return *part;
}

}  // namespace

int display_state_of(Part& part) {
  auto* p = dynamic_cast<const DisplayStatePayload*>(session().extra(part, kDisplayKey));
  return p ? p->state : UF_DRAW_MODEL_DISPLAY;
}

void set_display_state(Part& part, int state) {
  if (!valid_state(state)) fail(UF_err_bad_parameter_number_1);
  if (display_state_of(part) == state) return;   // leaves the part unmodified
  auto p = std::make_shared<DisplayStatePayload>();
  p->state = state;
  session().set_extra(part, kDisplayKey, std::move(p));
}

std::optional<UF_DISP_drawing_display_t> drawing_display_of(Part& part) {
  auto* p = dynamic_cast<const DrawingDisplayPayload*>(session().extra(part, kDrawingDisplayKey));
  if (!p) return std::nullopt;
  return p->settings;
}

void set_drawing_display(Part& part, const UF_DISP_drawing_display_t& settings) {
  if (!valid_colour(settings.foreground_color) || !valid_colour(settings.background_color) ||
      !valid_colour(settings.preview_color))
    fail(UF_err_bad_parameter_number_1, "colour numbers 0 to 216");
  auto p = std::make_shared<DrawingDisplayPayload>();
  p->settings = settings;
  // Flags become 0 or 1 and the reserved bytes zero, so that records with the same meaning also
  // have the same bytes for the memcmp below. A caller's monochrome_display of 2 is kept as 1 and
  // matches a stored 1.
  p->settings.monochrome_display = static_cast<char>(settings.monochrome_display != 0);
  p->settings.show_widths = static_cast<char>(settings.show_widths != 0);
  std::memset(p->settings.reserved_1, 0, sizeof p->settings.reserved_1);
  std::memset(p->settings.reserved_2, 0, sizeof p->settings.reserved_2);
  // Setting what is already stored returns before set_extra, so the part is not changed by it.
  if (auto now = drawing_display_of(part); now && std::memcmp(&*now, &p->settings, sizeof p->settings) == 0) return;
  session().set_extra(part, kDrawingDisplayKey, std::move(p));
}

}  // namespace kx

using namespace kx;

int UF_DRAW_ask_display_state(int* draw_state) {
  return api("UF_DRAW_ask_display_state", [&] {
    if (!draw_state) fail(UF_err_bad_parameter_number_1);
    *draw_state = display_state_of(displayed_part());
  });
}

int UF_DRAW_set_display_state(int draw_state) {
  return api("UF_DRAW_set_display_state", [&] {
    // Tested before displayed_part() is called, so a bad value is reported as such even when no
    // part is displayed.
    if (!valid_state(draw_state)) fail(UF_err_bad_parameter_number_1);
    set_display_state(displayed_part(), draw_state);
  });
}
