// Matrix and coordinate-system objects and the WCS: refusal of bad matrices,
// mapping points through a rotated WCS, setting the WCS back, undo and the
// part file.
#include <gtest/gtest.h>

#include <cmath>

#include "kxtest.hpp"
#include "core/describe.hpp"
#include "csys/csys.hpp"
#include "uf_csys.h"
#include "uf_errors.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "uf_undo.h"

namespace {

using M3 = std::array<double, 9>;
using V3 = std::array<double, 3>;
// Sine and cosine of 45 degrees, for the turned view below.
const double r2 = std::sqrt(0.5);

// The default tolerance leaves room for rounding and no more; a matrix typed with few decimals
// needs a wider one.
void expect_near(const double* got, const double* want, int n, double eps = 1e-12) {
  for (int i = 0; i < n; ++i) EXPECT_NEAR(got[i], want[i], eps) << "element " << i;
}

// A temporary coordinate system made the WCS, as the commands do it.
tag_t make_wcs(const V3& origin, const M3& axes) {
  // The order is fixed: the system needs the matrix tag, and the WCS needs the system's tag. The
  // tag is returned so that a test can compare it with the WCS or delete it.
  tag_t m = NULL_TAG, c = NULL_TAG;
  EXPECT_EQ(UF_CSYS_create_matrix(axes.data(), &m), 0);
  EXPECT_EQ(UF_CSYS_create_temp_csys(origin.data(), m, &c), 0);
  EXPECT_EQ(UF_CSYS_set_wcs(c), 0);
  return c;
}

// Goes from the WCS tag to its matrix tag and origin, then to the nine values. A failed ASSERT
// leaves this helper but not the test that called it.
void expect_wcs(const V3& origin, const M3& axes) {
  tag_t wcs = NULL_TAG, m = NULL_TAG;
  ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
  int type = 0, subtype = 0;
  ASSERT_EQ(UF_OBJ_ask_type_and_subtype(wcs, &type, &subtype), 0);
  EXPECT_EQ(type, UF_coordinate_system_type);
  double o[3], v[9];
  ASSERT_EQ(UF_CSYS_ask_csys_info(wcs, &m, o), 0);
  ASSERT_EQ(UF_CSYS_ask_matrix_values(m, v), 0);
  expect_near(o, origin.data(), 3);
  expect_near(v, axes.data(), 9);
}

// Nine values are three axes in a row: X, then Y, then Z, each in absolute coordinates.
const M3 kAbs = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// X along absolute Y, Y along absolute -X (a quarter turn about Z).
const M3 kQuarter = {0, 1, 0, -1, 0, 0, 0, 0, 1};

TEST(Matrices, OnlyRightHandedOrthonormalMatricesAreStored) {
  // The left-handed row has proper unit axes and fails by its direction alone. The not-a-number
  // row matters because every ordered comparison with NaN is false: a check that asks whether the
  // error is too large would let it through.
  kxtest::fresh_session();
  struct Case {
    const char* what;
    M3 values;
    int rc;
  } cases[] = {
      {"identity", kAbs, 0},
      {"quarter turn", kQuarter, 0},
      {"iso view", {r2, r2, 0, -r2 / std::sqrt(3.0), r2 / std::sqrt(3.0), std::sqrt(2.0 / 3), 1 / std::sqrt(3.0),
                    -1 / std::sqrt(3.0), 1 / std::sqrt(3.0)}, 0},
      {"typed with 6 decimals", {0.707107, 0.707107, 0, -0.707107, 0.707107, 0, 0, 0, 1}, 0},
      {"left-handed", {1, 0, 0, 0, 1, 0, 0, 0, -1}, UF_err_matrix_invalid},
      {"scaled", {2, 0, 0, 0, 2, 0, 0, 0, 2}, UF_err_matrix_invalid},
      {"skewed", {1, 0, 0, 0.1, 1, 0, 0, 0, 1}, UF_err_matrix_invalid},
      {"zero", {0, 0, 0, 0, 0, 0, 0, 0, 0}, UF_err_matrix_invalid},
      {"not a number", {NAN, 0, 0, 0, 1, 0, 0, 0, 1}, UF_err_matrix_invalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tag_t m = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(c.values.data(), &m), c.rc);
    if (c.rc) {
      // A refused matrix leaves no tag that a caller could go on to use.
      EXPECT_EQ(m, NULL_TAG);
      continue;
    }
    double back[9];
    ASSERT_EQ(UF_CSYS_ask_matrix_values(m, back), 0);
    // The typed 0.707107 is stored as about 0.70710678, a shift of 2.2e-7, so the values are
    // compared with 2e-6. The stored matrix itself must be a rotation to 1e-12.
    expect_near(back, c.values.data(), 9, 2e-6);
    EXPECT_TRUE(kx::is_rotation({back[0], back[1], back[2], back[3], back[4], back[5], back[6], back[7], back[8]},
                                1e-12))
        << "stored re-orthonormalised";
  }
}

TEST(Matrices, DeletedAndWrongTagsAreRefused) {
  kxtest::fresh_session();
  tag_t m = NULL_TAG, c = NULL_TAG;
  ASSERT_EQ(UF_CSYS_create_matrix(kAbs.data(), &m), 0);
  const double o[3] = {0, 0, 0};
  ASSERT_EQ(UF_CSYS_create_csys(o, m, &c), 0);
  double v[9], origin[3];
  tag_t mm;
  // Three kinds of bad tag have three codes: a live object of another type, the null tag, and an
  // object that has been deleted.
  EXPECT_EQ(UF_CSYS_ask_matrix_values(c, v), UF_err_wrong_object_type);
  EXPECT_EQ(UF_CSYS_ask_csys_info(m, &mm, origin), UF_err_wrong_object_type);
  EXPECT_EQ(UF_CSYS_create_csys(o, c, &mm), UF_err_wrong_object_type);
  EXPECT_EQ(UF_CSYS_set_wcs(m), UF_err_wrong_object_type);
  EXPECT_EQ(UF_CSYS_ask_matrix_values(NULL_TAG, v), UF_err_invalid_tag);
  // Deleting the system makes the same tag answer with the deleted code, where a matrix tag in its
  // place gives the wrong-type code.
  ASSERT_EQ(UF_OBJ_delete_object(c), 0);
  EXPECT_EQ(UF_CSYS_ask_csys_info(c, &mm, origin), UF_err_object_deleted);
  EXPECT_EQ(UF_CSYS_set_wcs(c), UF_err_object_deleted);
  EXPECT_EQ(UF_CSYS_ask_matrix_of_object(c, &mm), UF_err_object_deleted);
}

TEST(Matrices, TheSameOrientationGivesTheSameMatrixObject) {
  kxtest::fresh_session();
  tag_t a = NULL_TAG, b = NULL_TAG, c = NULL_TAG;
  UF_CSYS_create_matrix(kQuarter.data(), &a);
  UF_CSYS_create_matrix(kQuarter.data(), &b);
  UF_CSYS_create_matrix(kAbs.data(), &c);
  // Equal orientations share one object, so deleting a matrix takes it away from everyone who was
  // given that tag.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // A deleted one is made again rather than handed out.
  ASSERT_EQ(UF_OBJ_delete_object(a), 0);
  UF_CSYS_create_matrix(kQuarter.data(), &b);
  EXPECT_NE(b, a);
  // The new tag must also be alive: a different tag alone would not show that a usable matrix was
  // made.
  EXPECT_EQ(UF_OBJ_ask_status(b), UF_OBJ_ALIVE);
}

TEST(Csys, InfoGivesAMatrixEvenWhenTheOriginalMatrixObjectWasDeleted) {
  kxtest::fresh_session();
  tag_t m = NULL_TAG, c = NULL_TAG, again = NULL_TAG;
  const double o[3] = {1, 2, 3};
  UF_CSYS_create_matrix(kQuarter.data(), &m);
  ASSERT_EQ(UF_CSYS_create_csys(o, m, &c), 0);
  // The system must keep its orientation itself, because the matrix it was made from is gone when
  // it is asked again.
  ASSERT_EQ(UF_OBJ_delete_object(m), 0);
  double origin[3], v[9];
  ASSERT_EQ(UF_CSYS_ask_csys_info(c, &again, origin), 0);
  ASSERT_EQ(UF_CSYS_ask_matrix_values(again, v), 0);
  expect_near(v, kQuarter.data(), 9);
  expect_near(origin, o, 3);
  tag_t of = NULL_TAG;
  ASSERT_EQ(UF_CSYS_ask_matrix_of_object(c, &of), 0);
  // Both ways of asking lead to the same matrix object, and a matrix asked for its own matrix
  // answers with itself.
  EXPECT_EQ(of, again);
  ASSERT_EQ(UF_CSYS_ask_matrix_of_object(again, &of), 0);
  EXPECT_EQ(of, again);
}

TEST(Csys, ObjectsWithoutAnOrientationAnswerANullMatrix) {
  kxtest::fresh_session();
  kx::Object point;
  point.type = UF_point_type;
  tag_t p = kx::session().add(kx::session().require_work_part(), point);
  // Starting from 99 shows that the null tag was written by the call. Having no orientation is a
  // normal answer with code 0, not an error.
  tag_t m = 99;
  EXPECT_EQ(UF_CSYS_ask_matrix_of_object(p, &m), 0);
  EXPECT_EQ(m, NULL_TAG);
}

// A plane the way the geometry module describes its planes to this one.
struct PlanePayload : kx::Payload {
  kx::Plane plane;
  const char* kind() const override { return "test.plane"; }
  // Writes nothing, so such a plane would not survive saving. The test that uses it does not save
  // its part.
  void save(kx::ByteWriter&) const override {}
  std::shared_ptr<kx::Payload> clone() const override { return std::make_shared<PlanePayload>(*this); }
};
// Runs while the program's globals are set up, before the first test. The variable exists to
// trigger the registration. For an object without this payload the source answers nothing, so a
// matrix passed as a plane is refused.
const bool plane_source = [] {
  kx::register_plane_source([](const kx::Object& o) -> std::optional<kx::Plane> {
    if (auto* p = o.as<PlanePayload>()) return p->plane;
    return std::nullopt;
  });
  return true;
}();

TEST(Transforms, FrameToFrameAndReflectionBuildersReadTheirObjects) {
  kxtest::fresh_session();
  tag_t mi = NULL_TAG, mq = NULL_TAG, from = NULL_TAG, to = NULL_TAG;
  UF_CSYS_create_matrix(kAbs.data(), &mi);
  UF_CSYS_create_matrix(kQuarter.data(), &mq);
  const double o0[3] = {0, 0, 0}, o10[3] = {10, 0, 0};
  UF_CSYS_create_csys(o0, mi, &from);
  UF_CSYS_create_csys(o10, mq, &to);
  double m[12];
  int status = -1;
  // The uf calls take the tags by address and report through status instead of a return value. The
  // result is twelve numbers, read back by from12.
  uf5940(&from, &to, m, &status);
  ASSERT_EQ(status, 0);
  // (1,0,0) is one along the first system's X: it lands one along the second's X, absolute Y.
  kx::Vec3 p = kx::Affine::from12(m).point({1, 0, 0});
  const double want[3] = {10, 1, 0};
  expect_near(p.data(), want, 3);
  // A matrix has axes but no origin, so it cannot stand in for a coordinate system here.
  uf5940(&from, &mq, m, &status);
  EXPECT_EQ(status, UF_TRNS_STATUS_BAD_INPUT);

  auto plane = std::make_shared<PlanePayload>();
  plane->plane.point = {0, 0, 5};
  // The normal has length 2 on purpose of the check below: z = 8 lies 3 above the plane at 5 and
  // must land at 2. Used without bringing it to unit length, the same formula would give 8 - 2 x 6
  // x 2 = -16.
  plane->plane.normal = {0, 0, 2};
  kx::Object po;
  po.type = UF_plane_type;
  po.payload = plane;
  tag_t pl = kx::session().add(kx::session().require_work_part(), po);
  uf5946(&pl, m, &status);
  ASSERT_EQ(status, 0);
  p = kx::Affine::from12(m).point({1, 2, 8});
  const double mirrored[3] = {1, 2, 2};
  expect_near(p.data(), mirrored, 3);
  EXPECT_TRUE(kx::Affine::from12(m).is_reflection());
  uf5946(&mi, m, &status);
  EXPECT_EQ(status, UF_TRNS_STATUS_BAD_INPUT) << "a matrix is not a plane";
}

TEST(Wcs, ANewPartHasTheAbsoluteSystemAsWcs) {
  kxtest::fresh_session();
  expect_wcs({0, 0, 0}, kAbs);
  tag_t a = NULL_TAG, b = NULL_TAG;
  UF_CSYS_ask_wcs(&a);
  UF_CSYS_ask_wcs(&b);
  EXPECT_EQ(a, b) << "asking twice gives the same object";
}

// One point and its image between two coordinate codes; the test also maps the image back.
struct MapCase {
  const char* what;
  int from, to;
  V3 in, out;
};

TEST(Wcs, PointsMapBetweenAbsoluteAndARotatedWcsAndBack) {
  kxtest::fresh_session();
  make_wcs({10, 20, 30}, kQuarter);
  // The WCS point (1, 2, 3) becomes (10, 20, 30) + 1 x (0, 1, 0) + 2 x (-1, 0, 0) + 3 x (0, 0, 1)
  // = (8, 21, 33). The other direction takes the origin off first and then measures along the
  // axes.
  const MapCase cases[] = {
      {"WCS origin", UF_CSYS_WORK_COORDS, UF_CSYS_ROOT_WCS_COORDS, {10, 20, 30}, {0, 0, 0}},
      {"one along absolute Y is one along WCS X", UF_CSYS_ROOT_COORDS, UF_CSYS_ROOT_WCS_COORDS, {10, 21, 30}, {1, 0, 0}},
      {"one along absolute X is minus one along WCS Y", UF_CSYS_WORK_COORDS, UF_CSYS_ROOT_WCS_COORDS, {11, 20, 30},
       {0, -1, 0}},
      {"WCS point to absolute", UF_CSYS_ROOT_WCS_COORDS, UF_CSYS_WORK_COORDS, {1, 2, 3}, {8, 21, 33}},
      {"work and root absolute are the same", UF_CSYS_WORK_COORDS, UF_CSYS_ROOT_COORDS, {4, 5, 6}, {4, 5, 6}},
      {"WCS to WCS", UF_CSYS_ROOT_WCS_COORDS, UF_CSYS_ROOT_WCS_COORDS, {4, 5, 6}, {4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double out[3], back[3];
    ASSERT_EQ(UF_CSYS_map_point(c.from, c.in.data(), c.to, out), 0);
    expect_near(out, c.out.data(), 3);
    // Starts from the computed point, not from the table, so the two directions are tested as
    // inverses of each other.
    ASSERT_EQ(UF_CSYS_map_point(c.to, out, c.from, back), 0);
    expect_near(back, c.in.data(), 3);
  }
  double out[3];
  const double p[3] = {0, 0, 0};
  // The code tells which argument was bad: the source system is the first, the target system the
  // third.
  EXPECT_EQ(UF_CSYS_map_point(7, p, UF_CSYS_ROOT_COORDS, out), UF_err_bad_parameter_number_1);
  EXPECT_EQ(UF_CSYS_map_point(UF_CSYS_ROOT_COORDS, p, 0, out), UF_err_bad_parameter_number_3);
}

TEST(Wcs, ARememberedWcsCanBeSetBackAndADeletedTemporaryWcsStaysInPlace) {
  kxtest::fresh_session();
  tag_t before = NULL_TAG;
  ASSERT_EQ(UF_CSYS_ask_wcs(&before), 0);
  tag_t temp = make_wcs({5, 0, 0}, kQuarter);
  tag_t now = NULL_TAG;
  UF_CSYS_ask_wcs(&now);
  // The WCS is the object that was set, not a copy of it under another tag.
  EXPECT_EQ(now, temp);
  expect_wcs({5, 0, 0}, kQuarter);
  // The first WCS object must still be alive after another took its place, or a command could not
  // put it back.
  ASSERT_EQ(UF_CSYS_set_wcs(before), 0);
  expect_wcs({0, 0, 0}, kAbs);

  // A command makes a temporary system the WCS and deletes it: the WCS stays.
  temp = make_wcs({1, 2, 3}, kQuarter);
  ASSERT_EQ(UF_OBJ_delete_object(temp), 0);
  expect_wcs({1, 2, 3}, kQuarter);
  double out[3];
  const double p[3] = {1, 2, 3};
  // Mapping must also go on working after the deletion: the WCS origin still maps to zero.
  ASSERT_EQ(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, p, UF_CSYS_ROOT_WCS_COORDS, out), 0);
  const double zero[3] = {0, 0, 0};
  expect_near(out, zero, 3);
}

TEST(Wcs, MovingTheOriginOfTheWcsMovesTheWcs) {
  kxtest::fresh_session();
  tag_t wcs = NULL_TAG;
  UF_CSYS_ask_wcs(&wcs);
  const double o[3] = {0, 0, 50};
  // The tag from the query is the live WCS, so editing that object moves the WCS without setting
  // it again.
  ASSERT_EQ(UF_CSYS_set_origin(wcs, o), 0);
  expect_wcs({0, 0, 50}, kAbs);
  tag_t m = NULL_TAG;
  UF_CSYS_create_matrix(kQuarter.data(), &m);
  // Changing the axes leaves the origin at (0, 0, 50).
  ASSERT_EQ(UF_CSYS_edit_matrix_of_object(wcs, m), 0);
  expect_wcs({0, 0, 50}, kQuarter);
  EXPECT_EQ(UF_CSYS_edit_matrix_of_object(m, m), UF_err_wrong_object_type);
}

TEST(Wcs, OtherHostModulesReadAndPlaceTheWcsThroughFrames) {
  kxtest::fresh_session();
  kx::Part& part = kx::session().require_work_part();
  make_wcs({1, 2, 3}, kQuarter);
  kx::Frame f = kx::wcs_frame(part);
  const double o[3] = {1, 2, 3};
  expect_near(f.origin.data(), o, 3);
  // (1, 3, 3) lies one along absolute Y from the origin, and Y is where the quarter turn puts the
  // local X.
  kx::Vec3 local = f.to_local({1, 3, 3});
  const double x1[3] = {1, 0, 0};
  expect_near(local.data(), x1, 3);

  kx::Frame placed;
  placed.origin = {0, 0, 9};
  // X goes to Z, Y to X and Z to Y. Swapping the axes in a ring keeps the frame right-handed, so
  // it is accepted.
  placed.axes = {0, 0, 1, 1, 0, 0, 0, 1, 0};
  tag_t t = kx::set_wcs_frame(part, placed);
  tag_t wcs = NULL_TAG;
  UF_CSYS_ask_wcs(&wcs);
  EXPECT_EQ(wcs, t);
  expect_wcs({0, 0, 9}, placed.axes);
  placed.axes = {1, 0, 0, 0, 1, 0, 0, 0, -1};
  try {
    kx::set_wcs_frame(part, placed);
    // Reached when nothing was thrown. This interface reports a bad frame by exception, unlike the
    // UF calls with their return codes.
    ADD_FAILURE() << "a left-handed frame was taken";
  } catch (const kx::Error& e) {
    EXPECT_EQ(e.code(), UF_err_matrix_invalid);
  }
  // The refused frame must not have touched the WCS. The axes are written out because placed.axes
  // now holds the bad ones.
  expect_wcs({0, 0, 9}, {0, 0, 1, 1, 0, 0, 0, 1, 0});
}

TEST(Wcs, UndoRestoresTheWcs) {
  kxtest::fresh_session();
  make_wcs({1, 1, 1}, kAbs);
  UF_UNDO_mark_id_t mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "wcs", &mark), 0);
  tag_t temp = make_wcs({7, 8, 9}, kQuarter);
  // Undo has to bring back the earlier WCS even though the system that replaced it was deleted
  // after the mark.
  UF_OBJ_delete_object(temp);
  expect_wcs({7, 8, 9}, kQuarter);
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  expect_wcs({1, 1, 1}, kAbs);
}

TEST(Wcs, SaveAndReopenKeepTheWcsAndTheSystems) {
  kxtest::TempDir dir;
  tag_t part = kxtest::fresh_session(dir.file("wcs.prt"));
  tag_t keep = NULL_TAG, m = NULL_TAG;
  // The named system and the WCS have different origins, so one cannot be mistaken for the other
  // after reopening.
  const double o[3] = {3, 2, 1};
  UF_CSYS_create_matrix(kQuarter.data(), &m);
  UF_CSYS_create_csys(o, m, &keep);
  UF_OBJ_set_name(keep, "MCS_KX_0");
  tag_t temp = make_wcs({40, 50, 60}, kQuarter);
  UF_OBJ_delete_object(temp);   // the WCS stays where the deleted system was
  ASSERT_EQ(UF_PART_save(), 0);
  // The dump is taken now because the next fresh_session replaces the session it reads from.
  std::string before = kx::dump_part(kx::session().part(part));

  kxtest::fresh_session("other.prt");
  tag_t reopened = NULL_TAG;
  UF_PART_load_status_t st;
  ASSERT_EQ(UF_PART_open(dir.file("wcs.prt").c_str(), &reopened, &st), 0);
  UF_PART_free_load_status(&st);
  expect_wcs({40, 50, 60}, kQuarter);
  // The search by name starts from the null tag. The name is used instead of the old tag, which
  // belongs to the earlier session.
  tag_t found = NULL_TAG;
  ASSERT_EQ(UF_OBJ_cycle_by_name("MCS_KX_0", &found), 0);
  ASSERT_NE(found, NULL_TAG);
  tag_t fm = NULL_TAG;
  double fo[3], fv[9];
  ASSERT_EQ(UF_CSYS_ask_csys_info(found, &fm, fo), 0);
  ASSERT_EQ(UF_CSYS_ask_matrix_values(fm, fv), 0);
  expect_near(fo, o, 3);
  expect_near(fv, kQuarter.data(), 9);
  EXPECT_NE(before.find("csys origin=(3, 2, 1)"), std::string::npos) << before;
}

}  // namespace
