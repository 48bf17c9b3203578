// The drawing display state: part-wide data of the displayed part.
#include "drafting.hpp"
#include "uf_draw.h"

namespace kx {
namespace {

const char* const kDisplayKey = "drafting.display";

struct DisplayStatePayload : Payload {
  int state = UF_DRAW_MODEL_DISPLAY;
  const char* kind() const override { return kDisplayKey; }
  void save(ByteWriter& out) const override { out.i32(state); }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<DisplayStatePayload>(*this); }
};

bool valid_state(int state) { return state == UF_DRAW_MODEL_DISPLAY || state == UF_DRAW_DRAWING_DISPLAY; }

const bool registered = [] {
  register_payload_kind(kDisplayKey, [](ByteReader& in) {
    auto p = std::make_shared<DisplayStatePayload>();
    p->state = in.i32();
    if (!valid_state(p->state)) fail(UF_err_part_damaged, "drawing display state");
    return p;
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
    if (!valid_state(draw_state)) fail(UF_err_bad_parameter_number_1);
    set_display_state(displayed_part(), draw_state);
  });
}
