// Curves and points: lines, arcs, splines through points, where curves meet.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <BRep_Builder.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeCircle.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/model_size.hpp"
#include "geom.hpp"
#include "modelling.hpp"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_object_types.h"

// Matrix objects belong to the coordinate-system module; without it arcs
// lie in the absolute frame.
extern "C" {
// Weak declarations let the program link without a definition, and the name then compares as null,
// so it must be tested before it is called. matrix_values turns null into an error, while
// UF_CURVE_ask_arc_data goes on without a matrix.
int UF_CSYS_ask_matrix_values(tag_t matrix, double values[9]) __attribute__((weak));
int UF_CSYS_create_matrix(const double values[9], tag_t* matrix) __attribute__((weak));
}

using namespace kx;
using namespace kx::geom;

namespace {

// A single slot: registering again replaces the earlier hook, and null switches it off. add_curve
// calls it; the curves that UF_CURVE_create_int_object adds directly do not pass through it.
NewCurveHook new_curve_hook = nullptr;

// Fills v with three rows, the X, Y and Z axes of the frame. NULL_TAG means the absolute frame and
// works without the coordinate-system module; any other tag needs it.
void matrix_values(tag_t m, double v[9]) {
  static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::memcpy(v, identity, sizeof identity);
  if (m == NULL_TAG) return;
  if (!UF_CSYS_ask_matrix_values) fail(UF_err_not_supported, "no coordinate-system module");
  int rc = UF_CSYS_ask_matrix_values(m, v);
  if (rc) fail(rc, "not a matrix");
}

// Callers build and check the shape before coming here, so bad input adds no object. The hook runs
// last because it is given the tag, which exists only once the object is in the part.
tag_t add_curve(int type, std::shared_ptr<CurvePayload> p) {
  Part& part = session().require_work_part();
  Object o;
  o.type = type;
  o.disp.layer = part.state.work_layer;
  o.payload = std::move(p);
  tag_t t = session().add(part, std::move(o));
  if (new_curve_hook) new_curve_hook(part, t);   // made while a drawing is shown: sheet geometry
  return t;
}

TopoDS_Edge line_edge(const UF_CURVE_line_t& l) {
  gp_Pnt a(l.start_point[0], l.start_point[1], l.start_point[2]);
  gp_Pnt b(l.end_point[0], l.end_point[1], l.end_point[2]);
  if (a.Distance(b) < 1e-9) fail(UF_err_bad_parameter_number_1, "a line needs two distinct points");
  return BRepBuilderAPI_MakeEdge(a, b).Edge();
}

// The edge of an arc given in its matrix's frame.
TopoDS_Edge arc_edge(const UF_CURVE_arc_t& a) {
  // Written as a negated comparison so that a NaN radius is refused too; a test for radius <= 0
  // would let it through.
  if (!(a.radius > 0)) fail(UF_err_bad_parameter_number_1, "radius must be above 0");
  // An arc that crosses the zero direction has to be given with angles that still increase: from
  // 350 to 10 degrees is 6.109 to 6.458 radians, or -0.175 to 0.175.
  if (a.end_angle <= a.start_angle) fail(UF_err_bad_parameter_number_1, "end angle must follow the start");
  double m[9];
  matrix_values(a.matrix_tag, m);
  gp_Vec X(m[0], m[1], m[2]), Y(m[3], m[4], m[5]), Z(m[6], m[7], m[8]);
  gp_Pnt c(0, 0, 0);
  // The centre is given along the matrix's axes. With X = (0,1,0), Y = (-1,0,0) and Z = (0,0,1), a
  // centre of (2,0,5) lies at absolute (0,2,5). The sum uses the rows as they are, so they must be
  // unit vectors.
  c.Translate(a.arc_center[0] * X + a.arc_center[1] * Y + a.arc_center[2] * Z);
  // gp_Ax2 derives its Y direction as Z cross X and does not see the matrix's Y row. The frame
  // must therefore be right-handed for the angles and the centre to agree.
  gp_Circ circ(gp_Ax2(c, gp_Dir(Z), gp_Dir(X)), a.radius);
  if (a.end_angle - a.start_angle >= 2 * M_PI - 1e-9) {
    // Full circle: its seam at the start angle.
    gp_Ax2 ax = circ.Position();
    // A whole-circle edge runs from 0 to 2 pi from its X direction, so the start angle is kept by
    // turning that direction: a start of pi/2 puts the seam a quarter turn on. A span of more than
    // one turn also ends here, as one circle.
    ax.Rotate(ax.Axis(), a.start_angle);
    return BRepBuilderAPI_MakeEdge(gp_Circ(ax, a.radius)).Edge();
  }
  return BRepBuilderAPI_MakeEdge(circ, a.start_angle, a.end_angle).Edge();
}

// Lines, arcs, splines and points share CurvePayload, so the payload alone does not tell them
// apart and the type is compared as well. The result refers to the object's own payload; read it
// before replacing that payload.
const CurvePayload& curve_of(tag_t t, int type) {
  const Object& o = object_of(t);
  const CurvePayload* c = o.as<CurvePayload>();
  if (!c || o.type != type) fail(UF_err_wrong_object_type, "not the kind of curve asked for");
  return *c;
}

}  // namespace

void kx::geom::register_new_curve_hook(NewCurveHook hook) { new_curve_hook = hook; }

int UF_CURVE_create_line(UF_CURVE_line_t* l, tag_t* line) {
  return gapi("UF_CURVE_create_line", [&] {
    if (!l) fail(UF_err_bad_parameter_number_1);
    if (!line) fail(UF_err_bad_parameter_number_2);
    auto p = std::make_shared<CurvePayload>();
    p->shape = line_edge(*l);
    *line = add_curve(UF_line_type, p);
  });
}

// Takes a line object or a straight edge of a body. Both are reduced to an edge whose two vertices
// give the answer, so a line needs no stored data.
int UF_CURVE_ask_line_data(tag_t line, UF_CURVE_line_t* l) {
  return gapi("UF_CURVE_ask_line_data", [&] {
    if (!l) fail(UF_err_bad_parameter_number_2);
    const Object& o = object_of(line);
    TopoDS_Edge e;
    if (o.type == UF_line_type && o.as<CurvePayload>()) {
      e = TopoDS::Edge(o.as<CurvePayload>()->shape);
    } else if (is_edge(o)) {
      e = edge_shape(line);
      if (BRepAdaptor_Curve(e).GetType() != GeomAbs_Line) fail(UF_err_wrong_object_type, "not a linear edge");
    } else {
      fail(UF_err_wrong_object_type, "not a line");
    }
    TopoDS_Vertex a, b;
    // The last argument makes the vertices follow the edge's orientation: a reversed edge reports
    // its start where the edge starts, not where its underlying line does.
    TopExp::Vertices(e, a, b, Standard_True);
    gp_Pnt p = BRep_Tool::Pnt(a), q = BRep_Tool::Pnt(b);
    l->start_point[0] = p.X(); l->start_point[1] = p.Y(); l->start_point[2] = p.Z();
    l->end_point[0] = q.X(); l->end_point[1] = q.Y(); l->end_point[2] = q.Z();
  });
}

int UF_CURVE_edit_line_data(tag_t line, UF_CURVE_line_t* l) {
  return gapi("UF_CURVE_edit_line_data", [&] {
    if (!l) fail(UF_err_bad_parameter_number_2);
    // Called only for its check that the tag is a line. The new edge is then built in full before
    // set_payload, so bad points leave the old line in place.
    curve_of(line, UF_line_type);
    auto p = std::make_shared<CurvePayload>();
    p->shape = line_edge(*l);
    session().set_payload(line, p);
  });
}

int UF_CURVE_create_arc(UF_CURVE_arc_t* a, tag_t* arc) {
  return gapi("UF_CURVE_create_arc", [&] {
    if (!a) fail(UF_err_bad_parameter_number_1);
    if (!arc) fail(UF_err_bad_parameter_number_2);
    auto p = std::make_shared<CurvePayload>();
    p->shape = arc_edge(*a);
    p->matrix = a->matrix_tag;
    // UF_CURVE_ask_arc_data reads these by position: start angle, end angle, centre in the
    // matrix's frame, radius. They are stored because the edge cannot give them all back; a full
    // circle from pi/2 to 5 pi/2 has its start angle turned into its axes.
    p->data = {a->start_angle, a->end_angle, a->arc_center[0], a->arc_center[1], a->arc_center[2], a->radius};
    *arc = add_curve(UF_circle_type, p);
  });
}

// An arc object answers with the data stored beside its shape. A circular edge of a body has none,
// so its frame, centre and angles are worked out from the kernel's circle.
int UF_CURVE_ask_arc_data(tag_t arc, UF_CURVE_arc_t* a) {
  return gapi("UF_CURVE_ask_arc_data", [&] {
    if (!a) fail(UF_err_bad_parameter_number_2);
    const Object& o = object_of(arc);
    if (o.type == UF_circle_type && o.as<CurvePayload>()) {
      const CurvePayload& c = *o.as<CurvePayload>();
      a->matrix_tag = c.matrix;
      a->start_angle = c.data.at(0);
      a->end_angle = c.data.at(1);
      for (int i = 0; i < 3; ++i) a->arc_center[i] = c.data.at(2 + i);
      a->radius = c.data.at(5);
      return;
    }
    if (!is_edge(o)) fail(UF_err_wrong_object_type, "not an arc");
    TopoDS_Edge e = edge_shape(arc);
    BRepAdaptor_Curve cv(e);
    if (cv.GetType() != GeomAbs_Circle) fail(UF_err_wrong_object_type, "not a circular edge");
    gp_Circ circ = cv.Circle();
    const gp_Ax2& ax = circ.Position();
    // Rows in the order matrix_values and arc_edge use: X direction, Y direction, normal.
    double m[9] = {ax.XDirection().X(), ax.XDirection().Y(), ax.XDirection().Z(),
                   ax.YDirection().X(), ax.YDirection().Y(), ax.YDirection().Z(),
                   ax.Direction().X(),  ax.Direction().Y(),  ax.Direction().Z()};
    tag_t mtx = NULL_TAG;
    // The matrix is the host's own answer, not a call the command made: a
    // fault injected for the command's matrices does not reach it.
    ++session().own_calls;
    // A missing module and a failed call both leave mtx at NULL_TAG, and the query goes on without
    // a matrix instead of failing.
    if (UF_CSYS_create_matrix && UF_CSYS_create_matrix(m, &mtx) != 0) mtx = NULL_TAG;
    --session().own_calls;
    // The test i % 4 == 0 picks places 0, 4 and 8, the diagonal, so m becomes the identity and the
    // centre formula below leaves the coordinates unchanged.
    if (mtx == NULL_TAG) {
      // Without a matrix the centre is given absolute.
      for (int i = 0; i < 9; ++i) m[i] = (i % 4 == 0) ? 1.0 : 0.0;
    }
    gp_XYZ c = circ.Location().XYZ();
    a->matrix_tag = mtx;
    // Dotting the absolute centre with each row undoes the sum in arc_edge: with X = (0,1,0), Y =
    // (-1,0,0) and Z = (0,0,1), absolute (0,2,5) gives (2,0,5).
    for (int i = 0; i < 3; ++i) a->arc_center[i] = m[3 * i] * c.X() + m[3 * i + 1] * c.Y() + m[3 * i + 2] * c.Z();
    a->radius = circ.Radius();
    double f = cv.FirstParameter(), l = cv.LastParameter();
    // Angles run counter-clockwise about the circle's own axis, whichever
    // way the edge runs in its face.
    a->start_angle = f;
    a->end_angle = l;
  });
}

int UF_CURVE_create_point(double c[3], tag_t* point) {
  return gapi("UF_CURVE_create_point", [&] {
    if (!c) fail(UF_err_bad_parameter_number_1);
    if (!point) fail(UF_err_bad_parameter_number_2);
    if (!within_model_size(c, 3)) fail(UF_err_beyond_model_size, "a point's coordinates");
    auto p = std::make_shared<CurvePayload>();
    p->shape = BRepBuilderAPI_MakeVertex(gp_Pnt(c[0], c[1], c[2])).Vertex();
    *point = add_curve(UF_point_type, p);
  });
}

int UF_CURVE_ask_point_data(tag_t point, double c[3]) {
  return gapi("UF_CURVE_ask_point_data", [&] {
    if (!c) fail(UF_err_bad_parameter_number_2);
    const CurvePayload& p = curve_of(point, UF_point_type);
    gp_Pnt q = BRep_Tool::Pnt(TopoDS::Vertex(p.shape));
    c[0] = q.X(); c[1] = q.Y(); c[2] = q.Z();
  });
}

namespace {

/* The payload of a spline through the points, with its defining data; a
   bad degree or point list fails with the caller's argument codes. */
std::shared_ptr<CurvePayload> spline_through(int degree, int periodicity, int num_points,
                                             const UF_CURVE_pt_slope_crvatr_t pts[], int degree_code,
                                             int points_code) {
  if (degree < 1 || degree > 24) fail(degree_code, "degree 1 to 24");
  if (num_points < 2 || !pts) fail(points_code, "at least two points");
  Handle(TColgp_HArray1OfPnt) arr = new TColgp_HArray1OfPnt(1, num_points);
  // The kernel array was made with bounds 1 to num_points, hence i + 1. Only the positions are
  // taken from pts.
  for (int i = 0; i < num_points; ++i) arr->SetValue(i + 1, gp_Pnt(pts[i].point[0], pts[i].point[1], pts[i].point[2]));
  auto p = std::make_shared<CurvePayload>();
  // GeomAPI_Interpolate raises an exception when neighbouring points are closer than the 1e-7 it
  // is given. The catch turns that into a modelling error.
  try {
    GeomAPI_Interpolate in(arr, periodicity != 0, 1e-7);
    in.Perform();
    if (!in.IsDone()) fail(UF_err_modeling_failed, "no spline through the points");
    p->shape = BRepBuilderAPI_MakeEdge(in.Curve()).Edge();
  } catch (const Standard_Failure&) {
    fail(UF_err_modeling_failed, "no spline through the points (repeated points?)");
  }
  // The layout that UF_CURVE_ask_spline_thru_pts relies on: degree, periodicity, then x, y, z for
  // each point. Three points make 2 + 9 = 11 numbers.
  p->data = {double(degree), double(periodicity)};
  for (int i = 0; i < num_points; ++i)
    for (int k = 0; k < 3; ++k) p->data.push_back(pts[i].point[k]);
  return p;
}

}  // namespace

int UF_CURVE_create_spline_thru_pts(int degree, int periodicity, int num_points, UF_CURVE_pt_slope_crvatr_t pts[],
                                    double* parameters, int, tag_t* spline) {
  return gapi("UF_CURVE_create_spline_thru_pts", [&] {
    (void)parameters;
    auto p = spline_through(degree, periodicity, num_points, pts, UF_err_bad_parameter_number_1,
                            UF_err_bad_parameter_number_3);
    if (!spline) fail(UF_err_bad_parameter_number_7);
    *spline = add_curve(UF_spline_type, p);
  });
}

int UF_CURVE_edit_spline_thru_pts(tag_t spline, int degree, int periodicity, int num_points,
                                  UF_CURVE_pt_slope_crvatr_t pts[], double* parameters, int) {
  return gapi("UF_CURVE_edit_spline_thru_pts", [&] {
    (void)parameters;
    curve_of(spline, UF_spline_type);
    // spline_through runs before set_payload is entered, so a refused degree or point list leaves
    // the spline as it was. The codes differ from the create call because the arguments sit one
    // place later here.
    session().set_payload(spline, spline_through(degree, periodicity, num_points, pts, UF_err_bad_parameter_number_2,
                                                 UF_err_bad_parameter_number_4));
  });
}

int UF_CURVE_ask_spline_thru_pts(tag_t spline, int* degree, int* periodicity, int* num_points,
                                 UF_CURVE_pt_slope_crvatr_t** point_data, double** parameters) {
  return gapi("UF_CURVE_ask_spline_thru_pts", [&] {
    const CurvePayload& c = curve_of(spline, UF_spline_type);
    // Takes off the two leading numbers and counts triples: 11 stored numbers give (11 - 2) / 3 =
    // 3 points.
    int n = static_cast<int>((c.data.size() - 2) / 3);
    if (degree) *degree = static_cast<int>(c.data[0]);
    if (periodicity) *periodicity = static_cast<int>(c.data[1]);
    if (num_points) *num_points = n;
    if (parameters) *parameters = nullptr;
    if (point_data) {
      // The array is handed over to the caller. calloc leaves the slope and curvature values at
      // zero, since only positions are stored with the spline.
      auto* mem = static_cast<UF_CURVE_pt_slope_crvatr_t*>(std::calloc(n, sizeof(UF_CURVE_pt_slope_crvatr_t)));
      if (!mem) fail(UF_err_memory);
      for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) mem[i].point[k] = c.data[2 + 3 * i + k];
        mem[i].slope_type = mem[i].crvatr_type = -1;
      }
      *point_data = mem;
    }
  });
}

namespace {

// Gathers a set into one compound, so that the section gets a single shape for each side. around
// is the other set's shape, needed to size a plane, or null; code names the caller's argument that
// was empty.
TopoDS_Shape set_shape(int n, const tag_t* set, const TopoDS_Shape* around, int code) {
  if (n <= 0 || !set) fail(code, "an empty set");
  TopoDS_Compound c;
  BRep_Builder b;
  b.MakeCompound(c);
  for (int i = 0; i < n; ++i) add_for_reading(c, shape_of(set[i], around));
  return c;
}

bool has_plane(int n, const tag_t* set) {
  for (int i = 0; i < n; ++i)
    if (object_of(set[i]).as<PlanePayload>()) return true;
  return false;
}

}  // namespace

int UF_CURVE_create_int_object(int n1, tag_t* set1, int n2, tag_t* set2, tag_t* int_object) {
  return gapi("UF_CURVE_create_int_object", [&] {
    if (!int_object) fail(UF_err_bad_parameter_number_5);
    // A plane is sized to the other set.
    bool p1 = set1 && n1 > 0 && has_plane(n1, set1), p2 = set2 && n2 > 0 && has_plane(n2, set2);
    // Each plane would need the other's shape first, so neither could be sized.
    if (p1 && p2) fail(UF_err_wrong_object_type, "two planes");
    TopoDS_Shape a, b;
    if (p1) {
      // The set without a plane must be built first, because its shape sizes the plane. The error
      // codes stay with their arguments whichever set goes first.
      b = set_shape(n2, set2, nullptr, UF_err_bad_parameter_number_3);
      a = set_shape(n1, set1, &b, UF_err_bad_parameter_number_1);
    } else {
      a = set_shape(n1, set1, nullptr, UF_err_bad_parameter_number_1);
      b = set_shape(n2, set2, &a, UF_err_bad_parameter_number_3);
    }
    // Standard_False puts off the computation until Build, so that the options set below take
    // effect.
    BRepAlgoAPI_Section sec(a, b, Standard_False);
    sec.Approximation(Standard_True);
    sec.ComputePCurveOn1(Standard_False);
    // The sets are the part's own shapes: a section that grew their
    // tolerances would change the bodies an intersection only reads.
    sec.SetNonDestructive(Standard_True);
    sec.Build();
    if (!sec.IsDone() || sec.HasErrors()) fail(UF_err_modeling_failed, "the sets cannot be intersected");
    Part& part = session().require_work_part();
    std::vector<tag_t> curves;
    // A section without edges is not an error: the loop adds nothing and the feature is still
    // requested, with an empty curve list.
    for (TopExp_Explorer ex(sec.Shape(), TopAbs_EDGE); ex.More(); ex.Next()) {
      auto c = std::make_shared<CurvePayload>();
      c->shape = ex.Current();
      BRepAdaptor_Curve cv(TopoDS::Edge(ex.Current()));
      int type = cv.GetType() == GeomAbs_Line ? UF_line_type : UF_spline_type;
      if (cv.GetType() == GeomAbs_Circle) {
        // Arcs answer their data in the absolute frame.
        gp_Circ circ = cv.Circle();
        gp_Ax2 ax = circ.Position();
        double f = cv.FirstParameter(), l = cv.LastParameter();
        // The stored angles count from the circle's X direction, so they hold in the absolute
        // frame only when the normal is +Z and that direction is +X. A circle facing -Z, or turned
        // about Z, keeps the spline type.
        if (std::fabs(ax.Direction().Z() - 1) < 1e-12 && std::fabs(ax.XDirection().X() - 1) < 1e-12) {
          type = UF_circle_type;
          c->data = {f, l, circ.Location().X(), circ.Location().Y(), circ.Location().Z(), circ.Radius()};
        }
      }
      Object o;
      o.type = type;
      o.disp.layer = part.state.work_layer;
      o.payload = c;
      curves.push_back(session().add(part, std::move(o)));
    }
    Applied none;
    // The curve tags travel as the feature's new edges, which is where UF_CURVE_ask_int_curves
    // looks for them.
    none.new_edges = curves;
    *int_object = add_feature(part, "INTERSECTION_CURVES", NULL_TAG, false, none, {});
  });
}

int UF_CURVE_ask_int_curves(tag_t int_object, int* n_curves, tag_t** curves) {
  return gapi("UF_CURVE_ask_int_curves", [&] {
    if (!n_curves || !curves) fail(UF_err_bad_parameter_number_2);
    *n_curves = 0;
    *curves = nullptr;
    const FeaturePayload* f = object_of(int_object).as<FeaturePayload>();
    // The name is what marks the feature as an intersection object, so it must stay the same as
    // the one given to add_feature above.
    if (!f || f->name != "INTERSECTION_CURVES") fail(UF_err_wrong_object_type, "not an intersection object");
    std::vector<tag_t> alive;
    // Curves can be deleted after the intersection was made, so only tags the session still finds
    // are returned. If two of five are gone the count is 3; if all are gone the call succeeds with
    // 0 and null.
    for (tag_t t : f->edges)
      if (session().find(t)) alive.push_back(t);
    if (alive.empty()) return;
    auto* mem = static_cast<tag_t*>(std::malloc(alive.size() * sizeof(tag_t)));
    if (!mem) fail(UF_err_memory);
    std::copy(alive.begin(), alive.end(), mem);
    *n_curves = static_cast<int>(alive.size());
    *curves = mem;
  });
}

// ---- a curve meeting another object

namespace {

// Where a point lies along an edge: 0 at its start, 1 at its end.
double fraction_along(const TopoDS_Edge& e, const gp_Pnt& p) {
  BRepAdaptor_Curve c(e);
  gp_Pnt on;
  double t = c.FirstParameter();
  // Project writes the nearest point to on and its parameter to t. The final Standard_False keeps
  // it from snapping to the curve's ends.
  ShapeAnalysis_Curve().Project(c, p, Precision::Confusion(), on, t, Standard_False);
  double span = c.LastParameter() - c.FirstParameter();
  // With parameters from 2 to 10 and t = 4 this is 2 / 8 = 0.25; on a reversed edge the return
  // below makes it 0.75. The test on span avoids dividing by zero.
  double f = span > 0 ? (t - c.FirstParameter()) / span : 0.0;
  return e.Orientation() == TopAbs_REVERSED ? 1.0 - f : f;
}

}  // namespace

int UF_CURVE_intersect(tag_t curve, tag_t entity, double ref_point[3], UF_CURVE_intersect_info_t* info) {
  return gapi("UF_CURVE_intersect", [&] {
    if (!ref_point) fail(UF_err_bad_parameter_number_3);
    if (!info) fail(UF_err_bad_parameter_number_4);
    *info = UF_CURVE_intersect_info_t{};
    TopoDS_Shape c = shape_of(curve);
    if (c.ShapeType() != TopAbs_EDGE) fail(UF_err_bad_parameter_number_1, "not a curve or an edge");
    if (is_body(object_of(entity))) fail(UF_err_bad_parameter_number_2, "meet a face, an edge, a curve or a plane");
    // A plane is met as a face reaching well past the curve.
    TopoDS_Shape other = shape_of(entity, &c);
    BRepExtrema_DistShapeShape ext(c, other, Extrema_ExtFlag_MIN);
    if (!ext.IsDone()) fail(UF_err_modeling_failed, "the meeting points cannot be found");
    // Not meeting is no failure: the call succeeds with info still cleared, so callers must look
    // at type_of_intersection. A gap up to the modelling tolerance counts as meeting.
    if (ext.NbSolution() == 0 || ext.Value() > distance_tolerance()) return;
    gp_Pnt ref(ref_point[0], ref_point[1], ref_point[2]);
    int best = 1;
    // Solutions count from 1, and the one nearest the reference point wins, the earlier on a tie.
    // For a line meeting a face at x = 0 and x = 10, a reference at x = 8 picks x = 10.
    for (int i = 2; i <= ext.NbSolution(); ++i)
      if (ext.PointOnShape1(i).Distance(ref) < ext.PointOnShape1(best).Distance(ref)) best = i;
    gp_Pnt p = ext.PointOnShape1(best);
    info->type_of_intersection = UF_CURVE_INTERSECT_POINT;
    info->curve_point[0] = p.X();
    info->curve_point[1] = p.Y();
    info->curve_point[2] = p.Z();
    info->curve_parm = fraction_along(TopoDS::Edge(c), p);
    // The meaning of entity_parms depends on the entity: a face gives the surface's own u and v,
    // an edge or curve gives a 0 to 1 fraction in the first place only. For other shapes both stay
    // cleared.
    if (other.ShapeType() == TopAbs_FACE) {
      GeomAPI_ProjectPointOnSurf proj(p, BRep_Tool::Surface(TopoDS::Face(other)));
      if (proj.NbPoints() > 0) proj.LowerDistanceParameters(info->entity_parms[0], info->entity_parms[1]);
    } else if (other.ShapeType() == TopAbs_EDGE) {
      info->entity_parms[0] = fraction_along(TopoDS::Edge(other), p);
    }
  });
}

int UF_MODL_create_curve_from_edge(tag_t edge, tag_t* curve) {
  return gapi("UF_MODL_create_curve_from_edge", [&] {
    if (!is_edge(object_of(edge))) fail(UF_err_bad_parameter_number_1, "not an edge");
    if (!curve) fail(UF_err_bad_parameter_number_2);
    TopoDS_Edge e = edge_shape(edge);
    BRepAdaptor_Curve c(e);
    auto p = std::make_shared<CurvePayload>();
    // The copy gives the curve geometry of its own, so it does not share the body's edge.
    p->shape = BRepBuilderAPI_Copy(e).Shape();
    if (c.GetType() == GeomAbs_Line) {
      *curve = add_curve(UF_line_type, p);
      return;
    }
    // Any other edge: a spline on the edge's own curve; its defining points
    // are samples along it.
    const int samples = 9;
    // Same layout as spline_through: degree 3, not periodic, then the points. The shape stays the
    // exact copy of the edge; the samples only serve as its answer to queries.
    p->data = {3.0, 0.0};
    for (int i = 0; i < samples; ++i) {
      // Steps are even in parameter, not in length, and include both ends: a range of 0 to 4 is
      // sampled at 0, 0.5, 1 and so on up to 4.
      gp_Pnt q = c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / (samples - 1));
      p->data.push_back(q.X());
      p->data.push_back(q.Y());
      p->data.push_back(q.Z());
    }
    *curve = add_curve(UF_spline_type, p);
  });
}
