// Tapered and signed extrusions, a curve meeting other objects, and the
// refusal to delete a single face or edge of a live body.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"

namespace {

using kxfix::block;
using kxfix::face_facing;
using kxfix::faces_of;
using kxfix::volume_of;

const double kPi = M_PI;
double rad(double deg) { return deg * kPi / 180.0; }

// A failed creation is recorded as a test failure and NULL_TAG is returned, so the caller goes on
// with a null tag.
tag_t line3(double x0, double y0, double z0, double x1, double y1, double z1) {
  UF_CURVE_line_t l = {{x0, y0, z0}, {x1, y1, z1}};
  tag_t t = NULL_TAG;
  EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
  return t;
}

// The empty braces leave the centre at the origin and the start angle at 0, so setting the end
// angle to a full turn closes the circle.
tag_t circle(double r) {
  UF_CURVE_arc_t a{};
  a.radius = r;
  a.end_angle = 2 * kPi;
  tag_t c = NULL_TAG;
  EXPECT_EQ(UF_CURVE_create_arc(&a, &c), 0);
  return c;
}

// A 10 x 10 square in the plane z = 0 from the origin.
std::vector<tag_t> square10() {
  return {line3(0, 0, 0, 10, 0, 0), line3(10, 0, 0, 10, 10, 0), line3(10, 10, 0, 0, 10, 0),
          line3(0, 10, 0, 0, 0, 0)};
}

// A 20 x 20 x 5 plate with a through hole of diameter 6 in its middle: its top face.
std::vector<tag_t> holed_plate_top() {
  tag_t plate = block(0, 0, 0, 20, 20, 5);
  // The cylinder runs from z = -1 to 9 and so stands clear of the plate on both sides, which makes
  // the hole go right through.
  EXPECT_EQ(UF_MODL_subtract_bodies(plate, kxfix::cylinder(10, 10, -1, 6, 10)), 0);
  return {face_facing(plate, 0, 0, 1)};
}

struct Extrusion {
  // Holds -1 until the call has answered, so an extrusion that was never run does not look like a
  // success.
  int rc = -1;
  tag_t feature = NULL_TAG;
  tag_t body = NULL_TAG;
};

// Extrudes the given curves or face along Z, with the sign of dz choosing up or down. Taper and
// limits stay text because the call reads them as expressions, and the tests try different
// spellings of the same number.
Extrusion extrude(const std::vector<tag_t>& objs, const char* taper, const char* from, const char* to, double dz) {
  uf_list_p_t list;
  UF_MODL_create_list(&list);
  for (tag_t t : objs) UF_MODL_put_list_item(list, t);
  // The call wants writable char pointers, so the constant texts are copied into strings that live
  // until it returns.
  std::string ta = taper, a = from, b = to;
  char* lim[2] = {a.data(), b.data()};
  double pt[3] = {0, 0, 0}, dir[3] = {0, 0, dz};
  uf_list_p_t feats = nullptr;
  Extrusion e;
  e.rc = UF_MODL_create_extruded(list, ta.data(), lim, pt, dir, UF_NULLSIGN, &feats);
  // The input list belongs to this function and is freed whether or not the extrusion worked.
  UF_MODL_delete_list(&list);
  // The feature list is read only after success. On a refusal both tags stay NULL_TAG and the
  // caller judges by rc.
  if (e.rc == 0) {
    UF_MODL_ask_list_item(feats, 0, &e.feature);
    UF_MODL_delete_list(&feats);
    EXPECT_EQ(UF_MODL_ask_feat_body(e.feature, &e.body), 0);
  }
  return e;
}

// Volume of a square section of side s0 at the profile shrinking by
// 2 tan(taper) per unit along the direction, between distances a and b.
double square_frustum(double s0, double taper_deg, double a, double b) {
  double k = 2 * std::tan(rad(taper_deg));
  auto prim = [&](double z) { return -std::pow(s0 - k * z, 3) / (3 * k); };
  // Without taper the antiderivative would divide by zero, so a plain prism is answered before it
  // is called.
  if (std::fabs(k) < 1e-15) return s0 * s0 * (b - a);
  return prim(b) - prim(a);
}

// Uses the cone frustum formula with the radii at both distances. A radius of 5 at 3 degrees over
// 10 shrinks to about 4.476. Unlike the square's formula it has no division by the taper, so 0
// needs no case of its own.
double disc_frustum(double r0, double taper_deg, double a, double b) {
  double t = std::tan(rad(taper_deg));
  double r1 = r0 - a * t, r2 = r0 - b * t;
  return kPi / 3 * (b - a) * (r1 * r1 + r1 * r2 + r2 * r2);
}

// The outward normal at the middle of the face's parameters.
std::vector<double> normal_of(tag_t face) {
  double uv[4], param[2], pt[3], n[3] = {0, 0, 0};
  EXPECT_EQ(UF_MODL_ask_face_uv_minmax(face, uv), 0);
  // The array holds the U range first and then the V range. On a face with a hole the middle may
  // lie in the hole, but the surface still has a normal there.
  param[0] = (uv[0] + uv[1]) / 2;
  param[1] = (uv[2] + uv[3]) / 2;
  EXPECT_EQ(UF_MODL_ask_face_props(face, param, pt, nullptr, nullptr, nullptr, nullptr, n, nullptr), 0);
  return {n[0], n[1], n[2]};
}

// The side face leaning out furthest towards +X.
tag_t side_towards_x(tag_t body) {
  tag_t best = NULL_TAG;
  // The X of a unit normal is never below -1, so the first face always replaces this start value.
  double bx = -2;
  for (tag_t f : faces_of(body)) {
    double x = normal_of(f)[0];
    if (x > bx) bx = x, best = f;
  }
  return best;
}

// ---- taper and signed limits

TEST(Extrusion, TaperAndSignedLimitsGiveTheSolidAsDrawn) {
  // Limits are distances from the profile's own plane: the holed plate's top lies at z = 5, so
  // limits 0 to 5 give a body from 5 to 10. Its seven faces are four outer sides, the hole's wall
  // and two ends. That hole widens from radius 3 to about 3.44 while the outline shrinks, so its
  // growing cone is taken off the square's volume.
  struct Case {
    const char* what;
    std::function<std::vector<tag_t>()> profile;
    const char* taper;
    const char* from;
    const char* to;
    double dz;
    double volume;
    int faces;
    double zmin, zmax;       // the body's extent along Z
    double side_nz;          // Z of the +X side's outward normal; NAN: not checked
  } cases[] = {
      {"square, no taper", square10, "0", "0", "10", 1, 1000, 6, 0, 10, 0},
      {"square, no taper written 0.0", square10, "0.0", "0.000000", "10.000000", 1, 1000, 6, 0, 10, 0},
      {"square drawn in by 5 degrees", square10, "5", "0", "10", 1, square_frustum(10, 5, 0, 10), 6, 0, 10,
       std::sin(rad(5))},
      {"square let out by 5 degrees", square10, "-5", "0", "10", 1, square_frustum(10, -5, 0, 10), 6, 0, 10,
       -std::sin(rad(5))},
      {"square tapered on both sides of its plane", square10, "10", "-5", "5", 1, square_frustum(10, 10, -5, 5), 6,
       -5, 5, std::sin(rad(10))},
      {"square tapered downwards", square10, "5", "0", "10", -1, square_frustum(10, 5, 0, 10), 6, -10, 0,
       -std::sin(rad(5))},
      {"circle drawn in by 3 degrees", [] { return std::vector<tag_t>{circle(5)}; }, "3", "0", "10", 1,
       disc_frustum(5, 3, 0, 10), 3, 0, 10, NAN},
      {"holed face: the outline shrinks and the hole opens", holed_plate_top, "5", "0", "5", 1,
       square_frustum(20, 5, 0, 5) - kPi * (std::pow(3 + 5 * std::tan(rad(5)), 3) - 27) / (3 * std::tan(rad(5))),
       7, 5, 10, std::sin(rad(5))},
      {"symmetric signed limits", square10, "0", "-0.100000", "0.100000", 1, 20, 6, -0.1, 0.1, 0},
      {"limits in falling order", square10, "0", "5", "-5", 1, 1000, 6, -5, 5, 0},
      {"both limits below the profile", square10, "0", "-8", "-3", 1, 500, 6, -8, -3, 0},
      {"limits with a plus sign and blanks", square10, "0", " +2.5", "7.5 ", 1, 500, 6, 2.5, 7.5, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    // The profile is built here, after the session is fresh, because tags made while the table was
    // filled would belong to an earlier session. That is why the table holds functions and not
    // tags.
    Extrusion e = extrude(c.profile(), c.taper, c.from, c.to, c.dz);
    ASSERT_EQ(e.rc, 0);
    int type = 0;
    ASSERT_EQ(UF_MODL_ask_body_type(e.body, &type), 0);
    EXPECT_EQ(type, UF_MODL_SOLID_BODY);
    // The tolerance grows with the volume and keeps a small fixed part besides.
    EXPECT_NEAR(volume_of(e.body), c.volume, 1e-6 * c.volume + 1e-6);
    EXPECT_EQ(faces_of(e.body).size(), static_cast<size_t>(c.faces));
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(e.body, box), 0);
    EXPECT_NEAR(box[2], c.zmin, 1e-6);
    EXPECT_NEAR(box[5], c.zmax, 1e-6);
    // NAN equals nothing, not even itself, so the unchecked case has to be found with isnan.
    if (!std::isnan(c.side_nz)) {
      // A side drawn in on the way up faces slightly upwards, by sin(5 degrees) or about 0.087.
      // Letting the section out, or extruding downwards with the same taper, turns the sign.
      EXPECT_NEAR(normal_of(side_towards_x(e.body))[2], c.side_nz, 1e-6);
    }
    // The feature made the body and owns its faces.
    uf_list_p_t made;
    ASSERT_EQ(UF_MODL_ask_feat_faces(e.feature, &made), 0);
    int n = 0;
    UF_MODL_ask_list_count(made, &n);
    UF_MODL_delete_list(&made);
    EXPECT_EQ(n, c.faces);
  }
}

// The side leans 7 degrees from the axis, so its normal stands 83 degrees from Z. The face must
// also be a true cone by type, not just a surface of about the right shape.
TEST(Extrusion, TaperedCircleSideIsAConeOfTheTaperAngle) {
  kxtest::fresh_session();
  Extrusion e = extrude({circle(5)}, "7", "0", "10", 1);
  ASSERT_EQ(e.rc, 0);
  tag_t side = NULL_TAG;
  for (tag_t f : faces_of(e.body)) {
    int t = 0;
    UF_MODL_ask_face_type(f, &t);
    if (t == UF_MODL_CONICAL_FACE) side = f;
  }
  ASSERT_NE(side, NULL_TAG);
  auto n = normal_of(side);
  double z[3] = {0, 0, 1}, nv[3] = {n[0], n[1], n[2]}, angle = 0, large = 0;
  // The call gives the smaller and the larger angle between the vectors, and only the smaller is
  // compared.
  ASSERT_EQ(UF_MODL_ask_vector_angle(nv, z, &angle, &large), 0);
  EXPECT_NEAR(angle, rad(90 - 7), 1e-6);
  // The top has shrunk by the taper over the height.
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(face_facing(e.body, 0, 0, 1), box), 0);
  // The radius falls from 5 by 10 * tan(7 degrees), about 1.228, so the top is about 7.544 across.
  EXPECT_NEAR(box[3] - box[0], 2 * (5 - 10 * std::tan(rad(7))), 1e-6);
}

// A 40 degree taper takes about 16.8 off a side of 10 over the height of 10, so the section would
// vanish on the way. The limits "5" and "5.000000" differ as text but are equal as numbers, and
// must be refused as such.
TEST(Extrusion, BadTaperOrLimitsChangeNothing) {
  struct Case {
    const char* what;
    std::function<std::vector<tag_t>()> profile;
    const char* taper;
    const char* from;
    const char* to;
    int code;
  } cases[] = {
      {"taper that is not a number", square10, "5deg", "0", "10", UF_err_bad_parameter_number_2},
      {"taper of a right angle", square10, "90", "0", "10", UF_err_bad_parameter_number_2},
      {"taper of an open chain",
       [] { return std::vector<tag_t>{line3(0, 0, 0, 4, 0, 0), line3(4, 0, 0, 4, 5, 0)}; }, "5", "0", "2",
       UF_err_not_supported},
      {"taper that closes the section", square10, "40", "0", "10", UF_err_modeling_failed},
      {"equal limits written apart", square10, "0", "5", "5.000000", UF_err_bad_parameter_number_3},
      {"limit that is not a number", square10, "0", "-", "5", UF_err_bad_parameter_number_3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    std::vector<tag_t> profile = c.profile();
    // Counted after the profile is drawn, so its curves are in the number and anything the refused
    // call left behind would show as a difference.
    size_t before = kx::session().require_work_part().state.objects.size();
    Extrusion e = extrude(profile, c.taper, c.from, c.to, 1);
    EXPECT_EQ(e.rc, c.code);
    EXPECT_EQ(kx::session().require_work_part().state.objects.size(), before);
  }
}

// ---- a curve meeting another object

struct Meeting {
  int rc;
  UF_CURVE_intersect_info_t info;
};

// The braces zero the whole answer first, so a call that finds no meeting and writes no point
// leaves the zeros that those cases expect.
Meeting meet(tag_t curve, tag_t entity, double rx, double ry, double rz) {
  Meeting m{};
  double ref[3] = {rx, ry, rz};
  m.rc = UF_CURVE_intersect(curve, entity, ref, &m.info);
  return m;
}

// Returns the first match, which is enough for the plain cylinders used here, whose wall is one
// face.
tag_t cylindrical_face(tag_t body) {
  for (tag_t f : faces_of(body)) {
    int t = 0;
    UF_MODL_ask_face_type(f, &t);
    if (t == UF_MODL_CYLINDRICAL_FACE) return f;
  }
  return NULL_TAG;
}

// A datum plane parallel to XY at the given height, with its normal up.
tag_t dplane(double z) {
  double p[3] = {0, 0, z}, n[3] = {0, 0, 1};
  tag_t d = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_fixed_dplane(p, n, &d), 0);
  return d;
}

// The same line meets the cylinder at x = 5 and x = -5, and only the help point decides which of
// the two comes back. Crossing the plane of a face is not enough: a meeting in its hole or outside
// its outline counts as none, and so does a line that stops short of it.
TEST(CurveIntersect, TheMeetingPointNearestTheHelpPoint) {
  struct Case {
    const char* what;
    std::function<Meeting()> run;
    int type;
    double point[3];
    // A fraction of the way along the curve from its start. A line from z = -20 to 20 meets z = 10
    // after 30 of its 40 units, at 0.75.
    double curve_parm;
  } cases[] = {
      {"a line through the top face of a block",
       [] { return meet(line3(5, 5, -20, 5, 5, 20), face_facing(block(0, 0, 0, 10, 10, 10), 0, 0, 1), 5, 5, 20); },
       UF_CURVE_INTERSECT_POINT, {5, 5, 10}, 0.75},
      {"a line across a cylinder, help point on the +X side",
       [] { return meet(line3(-20, 0, 5, 20, 0, 5), cylindrical_face(kxfix::cylinder(0, 0, 0, 10, 10)), 20, 0, 5); },
       UF_CURVE_INTERSECT_POINT, {5, 0, 5}, 0.625},
      {"the same, help point on the -X side",
       [] { return meet(line3(-20, 0, 5, 20, 0, 5), cylindrical_face(kxfix::cylinder(0, 0, 0, 10, 10)), -20, 0, 5); },
       UF_CURVE_INTERSECT_POINT, {-5, 0, 5}, 0.375},
      {"two crossing lines",
       [] { return meet(line3(0, 0, 0, 10, 10, 0), line3(0, 10, 0, 10, 0, 0), 0, 0, 0); }, UF_CURVE_INTERSECT_POINT,
       {5, 5, 0}, 0.5},
      {"a line through a datum plane", [] { return meet(line3(0, 0, 0, 0, 0, 10), dplane(3), 0, 0, 0); },
       UF_CURVE_INTERSECT_POINT, {0, 0, 3}, 0.3},
      {"a circle and a line through its centre",
       [] { return meet(circle(5), line3(-10, 0, 0, 10, 0, 0), 10, 0, 0); }, UF_CURVE_INTERSECT_POINT, {5, 0, 0},
       0.0},
      {"a line that passes the face by",
       [] { return meet(line3(20, 20, -5, 20, 20, 5), face_facing(block(0, 0, 0, 10, 10, 10), 0, 0, 1), 0, 0, 0); },
       UF_CURVE_INTERSECT_NONE, {0, 0, 0}, 0.0},
      {"a line through the hole of a face",
       [] { return meet(line3(10, 10, -20, 10, 10, 20), holed_plate_top().front(), 10, 10, 5); },
       UF_CURVE_INTERSECT_NONE, {0, 0, 0}, 0.0},
      {"a line through a face beside its hole",
       [] { return meet(line3(2, 2, -20, 2, 2, 20), holed_plate_top().front(), 0, 0, 0); },
       UF_CURVE_INTERSECT_POINT, {2, 2, 5}, 0.625},
      {"a line that ends short of the face",
       [] { return meet(line3(5, 5, 20, 5, 5, 12), face_facing(block(0, 0, 0, 10, 10, 10), 0, 0, 1), 0, 0, 0); },
       UF_CURVE_INTERSECT_NONE, {0, 0, 0}, 0.0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    // Each case builds its objects inside run, after the fresh session, so the tags are live when
    // they are used.
    Meeting m = c.run();
    // Finding no meeting is a successful answer with return code 0, told apart only by the type of
    // intersection.
    ASSERT_EQ(m.rc, 0);
    EXPECT_EQ(m.info.type_of_intersection, c.type);
    // Checked for the cases without a meeting too, where the point and the parameter are expected
    // to be zero.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.info.curve_point[i], c.point[i], 1e-6);
    EXPECT_NEAR(m.info.curve_parm, c.curve_parm, 1e-6);
  }
}

TEST(CurveIntersect, FaceParametersAreThoseOfThePoint) {
  kxtest::fresh_session();
  tag_t top = face_facing(block(0, 0, 0, 10, 10, 10), 0, 0, 1);
  Meeting m = meet(line3(3, 4, -20, 3, 4, 20), top, 0, 0, 0);
  ASSERT_EQ(m.rc, 0);
  double pt[3], p[2] = {m.info.entity_parms[0], m.info.entity_parms[1]};
  // Feeds the parameters back into the face, which must return the point (3, 4, 10). This holds
  // however the face is parametrised, so no particular U and V values are assumed.
  ASSERT_EQ(UF_MODL_ask_face_props(top, p, pt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_NEAR(pt[0], 3, 1e-6);
  EXPECT_NEAR(pt[1], 4, 1e-6);
  EXPECT_NEAR(pt[2], 10, 1e-6);
}

// Each row spoils one argument and keeps the others good, so the code names the argument at fault.
// A null curve has a code of its own, apart from a live object of the wrong kind.
TEST(CurveIntersect, WrongArgumentsAreRefused) {
  kxtest::fresh_session();
  tag_t box = block(0, 0, 0, 10, 10, 10);
  tag_t top = face_facing(box, 0, 0, 1);
  tag_t l = line3(5, 5, -20, 5, 5, 20);
  double ref[3] = {0, 0, 0};
  UF_CURVE_intersect_info_t info;
  struct Case {
    const char* what;
    tag_t curve, entity;
    double* ref;
    UF_CURVE_intersect_info_t* info;
    int code;
  } cases[] = {
      {"a face as the curve", top, l, ref, &info, UF_err_bad_parameter_number_1},
      {"a body to meet", l, box, ref, &info, UF_err_bad_parameter_number_2},
      {"no help point", l, top, nullptr, &info, UF_err_bad_parameter_number_3},
      {"nowhere to answer", l, top, ref, nullptr, UF_err_bad_parameter_number_4},
      {"a null curve", NULL_TAG, top, ref, &info, UF_err_invalid_tag},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UF_CURVE_intersect(c.curve, c.entity, c.ref, c.info), c.code);
  }
}

// ---- deleting part of a body

TEST(DeleteObject, AFaceOrEdgeOfALiveBodyIsRefusedTheBodyTakesThemAlong) {
  struct Case {
    const char* what;
    // Takes the body as an argument because it is made anew in each case's session.
    std::function<tag_t(tag_t body)> pick;
  } cases[] = {
      {"a face", [](tag_t b) { return face_facing(b, 0, 0, 1); }},
      {"an edge", [](tag_t b) { return kxfix::edges_of(b).front(); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t body = block(0, 0, 0, 10, 10, 10);
    tag_t part_of_body = c.pick(body);
    EXPECT_NE(UF_OBJ_delete_object(part_of_body), 0);
    // Starts at 0, so a nonzero value afterwards was written by the array call, which reports on
    // the object as well as in its return code.
    int status = 0;
    EXPECT_NE(UF_OBJ_delete_array_of_objects(1, &part_of_body, &status), 0);
    EXPECT_NE(status, 0);
    // After both refusals the part, the body's volume and its six faces must be as before.
    EXPECT_EQ(UF_OBJ_ask_status(part_of_body), UF_OBJ_ALIVE);
    EXPECT_NEAR(volume_of(body), 1000, 1e-6);
    EXPECT_EQ(faces_of(body).size(), 6u);
    // Deleting the whole body is allowed, and the tag of its face or edge must then no longer be
    // alive.
    ASSERT_EQ(UF_OBJ_delete_object(body), 0);
    EXPECT_NE(UF_OBJ_ask_status(part_of_body), UF_OBJ_ALIVE);
  }
}

}  // namespace
