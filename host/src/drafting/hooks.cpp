// What drafting lends the modules below it, registered as the host loads:
// curves and points made while a drawing is shown stand on it (geometry),
// and member views answer the view calls (views).
#include <cmath>
#include <optional>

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

Vec3 moved_point(const Vec3& v, const gp_Trsf& t) {
  gp_Pnt p(v[0], v[1], v[2]);
  p.Transform(t);
  return Vec3{p.X(), p.Y(), p.Z()};
}

// The turn of a rotation about the unit axis, measured about it (radians);
// nullopt when the rotation moves the axis.
std::optional<double> turn_about(const gp_Mat& r, const Vec3& axis) {
  auto apply = [&](const Vec3& v) {
    Vec3 out{};
    for (int i = 0; i < 3; ++i) out[i] = r.Value(i + 1, 1) * v[0] + r.Value(i + 1, 2) * v[1] + r.Value(i + 1, 3) * v[2];
    return out;
  };
  Vec3 moved = apply(axis);
  if (std::fabs(dot(moved, axis) - 1) > 1e-9) return std::nullopt;
  // any direction across the axis, and where the rotation takes it
  Vec3 across = std::fabs(axis[2]) < 0.9 ? cross(axis, Vec3{0, 0, 1}) : cross(axis, Vec3{1, 0, 0});
  Vec3 turned = apply(across);
  return std::atan2(dot(cross(across, turned), axis), dot(across, turned));
}

// A note or label of the model follows a motion that keeps it in its plane:
// its origin (and leader end) move, its text turns by the motion's angle
// about its plane's normal. A turn about absolute Z is still taken (about
// +Z) for a note whose plane it tilts, as such turns always were.
// Annotations on a sheet, and motions that tilt or mirror the text
// otherwise, are refused.
std::shared_ptr<Payload> move_model_annotation(const Object& object, const gp_Trsf& motion) {
  const AnnotationPayload* a = object.as<AnnotationPayload>();
  if (!a) return nullptr;
  if (a->drawing != NULL_TAG || (a->ann != AnnKind::note && a->ann != AnnKind::label))
    fail(UF_err_wrong_object_type, "only notes and labels of the model are moved");
  const gp_Mat& r = motion.HVectorialPart();
  double scale = motion.ScaleFactor();
  if (std::fabs(scale - 1) > 1e-9 || std::fabs(r.Determinant() - 1) > 1e-9)
    fail(UF_err_not_supported, "a note is only moved or turned in its own plane");
  std::optional<double> radians = turn_about(r, a->normal);
  if (!radians) radians = turn_about(r, Vec3{0, 0, 1});
  if (!radians) fail(UF_err_not_supported, "a note is only moved or turned in its own plane");
  auto moved = std::make_shared<AnnotationPayload>(*a);
  moved->origin = moved_point(a->origin, motion);
  if (a->has_leader) moved->leader_end = moved_point(a->leader_end, motion);
  gp_Dir n(a->normal[0], a->normal[1], a->normal[2]);
  n.Transform(motion);
  moved->normal = Vec3{n.X(), n.Y(), n.Z()};
  double turn = *radians * 180 / M_PI;
  if (std::fabs(turn) > 1e-12 && a->prefs) {
    auto prefs = std::make_shared<DraftPrefs>(*a->prefs);
    double angle = std::fmod(prefs->lettering.general_text.angle + turn, 360.0);
    if (angle < 0) angle += 360;
    if (std::fabs(angle - 360) < 1e-9) angle = 0;
    prefs->lettering.general_text.angle = angle;
    moved->prefs = prefs;
  }
  return moved;
}

const bool registered = [] {
  geom::register_transform_hook(move_model_annotation);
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
