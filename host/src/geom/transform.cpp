// uf5947: moving or copying objects by a transformation matrix.
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <memory>

#include "core/model_size.hpp"
#include "csys/csys.hpp"
#include "geom.hpp"
#include "modelling.hpp"
#include "uf_object_types.h"
#include "uf_trns.h"

using namespace kx;
using namespace kx::geom;

namespace {

// The matrix as a rigid motion (rotation or reflection, translation, uniform
// scale); throws when it is none of these.
gp_Trsf trsf_of(const double m[12]) {
  gp_Trsf t;
  try {
    t.SetValues(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
  } catch (const Standard_Failure&) {
    fail(UF_err_matrix_invalid, "not a rigid transformation");
  }
  return t;
}

// Whether the matrix's turning part keeps shapes (a rotation or reflection
// times one scale): its columns at right angles and of one length.
bool is_similarity(const double m[12]) {
  gp_XYZ c[3];
  for (int k = 0; k < 3; ++k) c[k] = gp_XYZ(m[k], m[4 + k], m[8 + k]);
  double len = c[0].Modulus(), tol = 1e-9 * std::max(1.0, len * len);
  for (int k = 1; k < 3; ++k)
    if (std::fabs(c[k].SquareModulus() - len * len) > tol) return false;
  return std::fabs(c[0].Dot(c[1])) <= tol && std::fabs(c[0].Dot(c[2])) <= tol && std::fabs(c[1].Dot(c[2])) <= tol;
}

// The matrix as a general affine map (a scale that differs along the axes).
gp_GTrsf gtrsf_of(const double m[12]) {
  gp_GTrsf g;
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 3; ++k) g.SetValue(r + 1, k + 1, m[4 * r + k]);
    g.SetValue(r + 1, 4, m[4 * r + 3]);
  }
  return g;
}

// Refuses a matrix holding a value that is not finite: the kernel would take
// it and leave a part no later call can measure.
void check_finite_matrix(const double m[12]) {
  for (int i = 0; i < 12; ++i)
    if (!std::isfinite(m[i])) fail(UF_err_beyond_model_size, "the matrix holds a value that is not a number");
}

// Refuses a motion that would carry any of the points beyond the model's size.
void check_moved_points(const std::vector<gp_Pnt>& points, const gp_GTrsf& t) {
  for (const gp_Pnt& p : points) {
    gp_XYZ q = p.XYZ();
    t.Transforms(q);
    const double xyz[3] = {q.X(), q.Y(), q.Z()};
    if (!within_model_size(xyz, 3)) fail(UF_err_beyond_model_size, "the object would be moved beyond the model's size");
  }
}

// The corners of the shape's box (a loose box will do: only the model's size
// is checked against it).
std::vector<gp_Pnt> box_corners(const TopoDS_Shape& s) {
  Bnd_Box b;
  BRepBndLib::Add(s, b);
  if (b.IsVoid()) return {};
  double v[6];
  b.Get(v[0], v[1], v[2], v[3], v[4], v[5]);
  std::vector<gp_Pnt> out;
  for (int k = 0; k < 8; ++k) out.emplace_back(v[k & 1 ? 3 : 0], v[k & 2 ? 4 : 1], v[k & 4 ? 5 : 2]);
  return out;
}

int layer_for(const Object& o, int dest_layer, const Part& part) {
  if (dest_layer == 0) return o.disp.layer;
  if (dest_layer == -1) return part.state.work_layer;
  return dest_layer;
}

// Everything about one object's transformation, worked out before any change.
struct Plan {
  tag_t tag;
  Outcome body;                                // bodies
  std::shared_ptr<Payload> payload;            // curves, points, planes
  std::shared_ptr<CurvePayload> framed_arc;    // an arc whose frame turns with it
  Mat3 frame{};                                // ... to this frame
};

TransformHook g_transform_hook = nullptr;

// The matrix as the kernel applies it. A scale that differs along the axes
// (letters scaled across their depth only) changes shapes: bodies and
// curves take it as it is, the kernel's rigid motion would make it one mean
// scale.
struct Motion {
  bool similar;
  gp_Trsf t;    // the rigid motion (identity when not similar)
  gp_GTrsf g;   // the whole map, for the model size checks
  explicit Motion(const double m[12])
      : similar(is_similarity(m)), t(similar ? trsf_of(m) : gp_Trsf()), g(similar ? gp_GTrsf(t) : gtrsf_of(m)) {}

  // The shape moved; maker keeps the kernel's history of it.
  TopoDS_Shape moved(const TopoDS_Shape& shape, std::unique_ptr<BRepBuilderAPI_ModifyShape>& maker) const {
    if (similar) maker = std::make_unique<BRepBuilderAPI_Transform>(shape, t, Standard_True);
    else maker = std::make_unique<BRepBuilderAPI_GTransform>(shape, g, Standard_True);
    if (!maker->IsDone()) fail(UF_err_modeling_failed, "the object cannot be transformed");
    return maker->Shape();
  }
};

// Refuses an object the motion would carry beyond the model's size, or one
// that cannot take an uneven scale.
void check_can_move(const Object& o, tag_t tag, const Motion& m) {
  if (is_body(o)) check_moved_points(box_corners(body_payload(tag).shape()), m.g);
  else if (auto c = o.as<CurvePayload>()) check_moved_points(box_corners(c->shape), m.g);
  else if (auto pl = o.as<PlanePayload>()) check_moved_points({pl->origin}, m.g);
  const bool curve = o.as<CurvePayload>() != nullptr;
  if (!m.similar && (!is_body(o) && !curve)) fail(UF_err_not_supported, "only bodies and curves are scaled unevenly");
  if (!m.similar && o.type == UF_circle_type) fail(UF_err_not_supported, "an arc is not scaled unevenly");
}

// A body moved, or copied, with the kernel's history so that its faces keep
// their tags and marks.
void plan_body(Plan& p, const Motion& m, bool copy) {
  std::unique_ptr<BRepBuilderAPI_ModifyShape> tr;
  TopoDS_Shape shape = m.moved(body_payload(p.tag).shape(), tr);
  TopTools_ListOfShape args;
  args.Append(body_payload(p.tag).shape());
  p.body.inputs = {p.tag};
  p.body.keep_input = {copy};
  p.body.history = new BRepTools_History(args, *tr);
  p.body.pieces = {shape};
}

// An arc in its own frame: the frame turns with it, the centre (given in
// the frame) follows, the angles stay.
void turn_framed_arc(Plan& p, const CurvePayload& c, const std::shared_ptr<CurvePayload>& moved, const gp_Trsf& t) {
  if (std::fabs(t.HVectorialPart().Determinant() - 1) > 1e-9)
    fail(UF_err_not_supported, "an arc in its own frame is only moved or turned");
  Mat3 m = matrix_values(c.matrix), turned{};
  gp_XYZ centre(0, 0, 0);
  for (int r = 0; r < 3; ++r) {
    gp_XYZ axis(m[3 * r], m[3 * r + 1], m[3 * r + 2]);
    centre += axis * c.data[2 + r];
    axis = t.HVectorialPart() * axis;
    turned[3 * r] = axis.X(), turned[3 * r + 1] = axis.Y(), turned[3 * r + 2] = axis.Z();
  }
  gp_Pnt moved_centre(centre);
  moved_centre.Transform(t);
  for (int r = 0; r < 3; ++r)
    moved->data[2 + r] = turned[3 * r] * moved_centre.X() + turned[3 * r + 1] * moved_centre.Y() +
                         turned[3 * r + 2] * moved_centre.Z();
  p.framed_arc = moved;
  p.frame = turned;
}

// An arc whose frame does not move with it: kept absolute, its centre moved
// and its angles turned with the motion within its plane.
void move_absolute_arc(const CurvePayload& c, CurvePayload& moved, const gp_Trsf& t) {
  moved.matrix = NULL_TAG;
  if (moved.data.size() < 6 || c.matrix != NULL_TAG) fail(UF_err_not_supported, "an arc in its own frame");
  gp_Pnt ctr(c.data[2], c.data[3], c.data[4]);
  ctr.Transform(t);
  if (std::fabs(std::fabs(t.HVectorialPart().Determinant()) - 1) > 1e-9 ||
      std::fabs(t.HVectorialPart().Value(3, 3) - 1) > 1e-9)
    fail(UF_err_not_supported, "an arc turned out of its plane");
  double rot = std::atan2(t.HVectorialPart().Value(2, 1), t.HVectorialPart().Value(1, 1));
  moved.data[0] += rot;
  moved.data[1] += rot;
  moved.data[2] = ctr.X(); moved.data[3] = ctr.Y(); moved.data[4] = ctr.Z();
}

// A curve moved: its shape, and an arc's own data as above.
void plan_curve(Plan& p, const Object& o, const CurvePayload& c, const Motion& m) {
  auto moved = std::make_shared<CurvePayload>(c);
  std::unique_ptr<BRepBuilderAPI_ModifyShape> tr;
  moved->shape = m.moved(c.shape, tr);
  if (o.type == UF_circle_type && c.matrix != NULL_TAG && moved->data.size() >= 6 && session().find(c.matrix))
    turn_framed_arc(p, c, moved, m.t);
  else if (o.type == UF_circle_type)
    move_absolute_arc(c, *moved, m.t);
  p.payload = moved;
}

// Everything about one object's transformation, before the store changes.
Plan plan_of(tag_t tag, const Motion& m, bool copy) {
  const Object& o = object_of(tag);
  Plan p;
  p.tag = tag;
  try {
    check_can_move(o, tag, m);
    if (is_body(o)) {
      plan_body(p, m, copy);
    } else if (auto c = o.as<CurvePayload>()) {
      plan_curve(p, o, *c, m);
    } else if (auto pl = o.as<PlanePayload>()) {
      auto moved = std::make_shared<PlanePayload>(*pl);
      moved->origin.Transform(m.t);
      moved->normal.Transform(m.t);
      p.payload = moved;
    } else if (TransformHook hook = g_transform_hook; hook && (p.payload = hook(o, m.t))) {
      // moved by the module that owns the object
    } else {
      fail(UF_err_wrong_object_type, "this object cannot be transformed");
    }
  } catch (const Standard_Failure&) {
    fail(UF_err_modeling_failed, "the kernel could not transform the object");
  }
  return p;
}

// One planned object into the store: moved in place, or its copy added;
// then on its layer. The object the plan made (the copy, or the object).
tag_t apply_plan(Plan& p, bool copy, int layer) {
  Session& s = session();
  Part& part = part_of(p.tag);
  const Object& o = s.get(p.tag);
  tag_t result = p.tag;
  if (p.framed_arc) p.framed_arc->matrix = make_matrix(part, p.frame);
  if (!p.body.inputs.empty()) {
    Applied a = apply(part, p.body);
    result = a.bodies.at(0);
  } else if (copy) {
    Object c = o;
    c.tag = NULL_TAG;
    c.name.clear();
    c.payload = p.payload;
    result = s.add(part, std::move(c));
  } else {
    s.set_payload(p.tag, p.payload);
  }
  int l = layer_for(s.get(p.tag), layer, part);
  if (s.get(result).disp.layer != l) s.edit(result).disp.layer = l;
  return result;
}

}  // namespace

void kx::geom::register_transform_hook(TransformHook hook) { g_transform_hook = hook; }
TransformHook kx::geom::transform_hook() { return g_transform_hook; }

void uf5947(const double matrix[12], const tag_t objects[], const int* n_objects, const int* move_or_copy,
            const int* dest_layer, const int* trace_curves, tag_t copies[], tag_t* trace_curve_group, int* status) {
  int rc = gapi("uf5947", [&] {
    if (!matrix || !objects || !n_objects || !move_or_copy) fail(UF_err_bad_parameter_number_1);
    int n = *n_objects;
    bool copy = *move_or_copy == 2;
    if (*move_or_copy != 1 && !copy) fail(UF_err_bad_parameter_number_4, "1 moves, 2 copies");
    int layer = dest_layer ? *dest_layer : 0;
    if (layer < -1 || layer > 256) fail(UF_err_layer_invalid);
    if (copy && n > 0 && !copies) fail(UF_err_bad_parameter_number_7, "no room for the copies");
    if (trace_curve_group) *trace_curve_group = NULL_TAG;
    (void)trace_curves;   // trace curves are not drawn here
    check_finite_matrix(matrix);
    const Motion motion(matrix);
    // Every object is planned before the store changes, so that one that
    // cannot be moved leaves them all as they were.
    std::vector<Plan> plans;
    for (int i = 0; i < n; ++i) plans.push_back(plan_of(objects[i], motion, copy));
    for (int i = 0; i < n; ++i) {
      tag_t result = apply_plan(plans[i], copy, layer);
      if (copy) copies[i] = result;
    }
  });
  if (status) *status = rc == 0 ? 0 : UF_TRNS_STATUS_FAILED;
}
