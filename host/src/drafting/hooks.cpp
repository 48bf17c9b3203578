// What drafting lends the modules below it, registered as the host loads:
// curves and points made while a drawing is shown stand on it (geometry),
// and member views answer the view calls (views).
#include "drafting.hpp"
#include "geom/geom.hpp"
#include "view/view.hpp"

namespace kx {

namespace {

bool fit_if_member_view(Part& part, tag_t view, double fraction) {
  const Object* o = session().find(view);
  if (!o || !o->as<MemberViewPayload>()) return false;
  if (o->part != part.tag) fail(UF_err_object_not_in_part, "the view belongs to another part");
  fit_member_view(part, view, fraction);
  return true;
}

bool member_view_rotation(tag_t view, Mat3& matrix) {
  const Object* o = session().find(view);
  const MemberViewPayload* mv = o ? o->as<MemberViewPayload>() : nullptr;
  if (!mv) return false;
  matrix = mv->matrix;
  return true;
}

bool member_view_own_layers(tag_t view, std::array<uint8_t, 256>& shown) {
  const Object* o = session().find(view);
  const MemberViewPayload* mv = o ? o->as<MemberViewPayload>() : nullptr;
  if (!mv || !mv->own_layers) return false;
  shown = mv->shown_layers;
  return true;
}

bool set_member_view_own_layers(tag_t view, const std::array<uint8_t, 256>& shown) {
  const Object* o = session().find(view);
  const MemberViewPayload* mv = o ? o->as<MemberViewPayload>() : nullptr;
  if (!mv || !mv->own_layers) return false;
  auto copy = std::make_shared<MemberViewPayload>(*mv);
  copy->shown_layers = shown;
  session().set_payload(view, copy);
  return true;
}

const bool registered = [] {
  geom::register_new_curve_hook(place_on_sheet);
  MemberViewCalls calls;
  calls.fit = fit_if_member_view;
  calls.rotation = member_view_rotation;
  calls.own_layers = member_view_own_layers;
  calls.set_own_layers = set_member_view_own_layers;
  register_member_view_calls(calls);
  return true;
}();

}  // namespace

}  // namespace kx
