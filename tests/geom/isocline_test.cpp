// Isocline polylines found by testing only the grid points a crossing needs,
// with the face's normal grid shared between directions, against the plain
// way (every grid point tested, every grid made afresh): the same points, to
// the last bit, on every face of the workflow's electrode in the sample
// insert and of the real models, in the three directions a face box asks
// for and a drafted one.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "geom/isocline.hpp"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"

namespace {

using kx::geom::IsoclineClassify;
using kx::geom::isocline_polylines;

struct Direction {
  const char* what;
  double dir[3];
  double angle;
};

// The face box's three directions, then one at a draft angle, so that the
// shared grid is reused across directions and then across angles.
const Direction kDirections[] = {
    {"+Z", {0, 0, 1}, 0}, {"+Y", {0, 1, 0}, 0}, {"+X", {1, 0, 0}, 0}, {"tilted, 3 degrees", {1, -2, 3}, 3},
};

// Compares both ways on every face of the bodies; the number of faces that
// had an isocline in some direction.
int expect_same_polylines_on_faces_of(const std::vector<tag_t>& bodies, const std::string& what) {
  int faces_with_curves = 0;
  for (tag_t body : bodies) {
    for (tag_t face : kxfix::faces_of(body)) {
      bool any = false;
      for (const Direction& d : kDirections) {
        auto quick = isocline_polylines(face, d.dir, d.angle, IsoclineClassify::where_needed);
        auto plain = isocline_polylines(face, d.dir, d.angle, IsoclineClassify::every_point);
        EXPECT_EQ(quick, plain) << what << ", face " << face << ", direction " << d.what;
        any = any || !plain.empty();
      }
      faces_with_curves += any;
    }
  }
  return faces_with_curves;
}

int expect_same_polylines_on_every_face(const std::string& what) {
  return expect_same_polylines_on_faces_of(kxfix::solid_bodies_of_display_part(), what);
}

TEST(Isoclines, SameWhetherEveryPointOrOnlyCrossingsAreClassified) {
  struct Model {
    const char* what;
    std::string path;
  };
  const std::string models = kxtest::source_dir() + "/tests/data/models/";
  for (const Model& m : {Model{"STEP solid", models + "screw.step"}, Model{"IGES trimmed surfaces", models + "hammer.iges"}}) {
    SCOPED_TRACE(m.what);
    ASSERT_TRUE(kxfix::open_as_display_part(m.path)) << m.path;
    EXPECT_GT(expect_same_polylines_on_every_face(m.what), 0) << "no face of the model has an isocline";
  }
}

TEST(Isoclines, SameOnTheWorkflowElectrodeInTheSampleInsert) {
  kxtest::TempDir dir;
  kxtest::RunResult r = kxtest::run_kxrun(
      {"--commands", kxtest::build_dir() + "/commands", "--part", kxtest::source_dir() + "/samples/insert.prt",
       "--answers", kxtest::source_dir() + "/samples/make-electrode.answers", "--save", dir.file("made.prt"),
       "workflow_step_driver"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  ASSERT_TRUE(kxfix::open_as_display_part(dir.file("made.prt")));
  EXPECT_GT(expect_same_polylines_on_every_face("workflow electrode"), 0);
}

// A face bounded only at constant parameters (a bore's wall, whole or in
// halves, with its seam; a drill point's cone with its apex) has every grid
// point on it, while a wall a bore breaks through has a notch and a bore
// wall cut by the outer wall has a curved edge: points off the face, which
// the curves must not run through. Each against every point classified.
TEST(Isoclines, SameOnFacesWholeInTheirParametersAndOnFacesCutAcross) {
  struct Bore {
    const char* what;
    double x;
    bool halves;
  };
  const Bore bores[] = {{"a bore on the axis", 0, false},
                        {"a bore on the axis in two half walls", 0, true},
                        {"a bore breaking through the side", 8.5, false},
                        {"a bore in halves breaking through the side", 8.5, true}};
  for (const Bore& b : bores) {
    SCOPED_TRACE(b.what);
    kxtest::fresh_session();
    tag_t body = kxfix::drill_hole(kxfix::cylinder(0, 0, 0, 20, 10), b.x, 0, 10, 6, 6, b.halves);
    ASSERT_NE(body, NULL_TAG);
    EXPECT_GT(expect_same_polylines_on_faces_of({body}, b.what), 1) << "the walls have silhouettes";
  }
}

// The grids kept from earlier calls answer as fresh ones whatever the order
// the faces come back in: the faces of fourteen cylinders (more faces than
// grids are kept, 32) asked direction by direction, so that each comes back
// only after all the others, then a few in turn (each found kept), against
// the plain way's curves.
TEST(Isoclines, SameWhenFacesComeBackInAnyOrder) {
  kxtest::fresh_session();
  std::vector<tag_t> faces;
  for (int k = 0; k < 14; ++k)
    for (tag_t face : kxfix::faces_of(kxfix::cylinder(30.0 * k, 7.0 * (k % 3), 0, 8 + k, 5 + k, k % 2 ? 1 : -1)))
      faces.push_back(face);
  ASSERT_GT(faces.size(), 32u);
  std::map<std::pair<tag_t, int>, std::vector<kx::geom::IsoclinePolyline>> plain;
  for (tag_t face : faces)
    for (int d = 0; d < 3; ++d)
      plain[{face, d}] = isocline_polylines(face, kDirections[d].dir, 0, IsoclineClassify::every_point);
  auto expect_same = [&](tag_t face, int d, const char* order) {
    EXPECT_EQ(isocline_polylines(face, kDirections[d].dir, 0, IsoclineClassify::where_needed), (plain[{face, d}]))
        << order << ", face " << face << ", direction " << kDirections[d].what;
  };
  for (int d = 0; d < 3; ++d)
    for (tag_t face : faces) expect_same(face, d, "direction by direction");
  for (int round = 0; round < 3; ++round)
    for (size_t i = 0; i < 5; ++i) expect_same(faces[i], (round + static_cast<int>(i)) % 3, "a few in turn");
  int with_curves = 0;
  for (const auto& p : plain) with_curves += !p.second.empty();
  EXPECT_GT(with_curves, 14) << "the cylinders' sides have silhouettes along X and Y";
}

// A face whose body moved between two calls must not get the grid of where
// it was: the curves follow the body.
TEST(Isoclines, FollowTheFaceWhenItsBodyMovesBetweenCalls) {
  kxtest::fresh_session();
  tag_t body = kxfix::cylinder(0, 0, 0, 20, 10);
  tag_t side = NULL_TAG;
  for (tag_t f : kxfix::faces_of(body)) {
    int type = 0;
    UF_MODL_ask_face_type(f, &type);
    if (type == UF_MODL_CYLINDRICAL_FACE) side = f;
  }
  ASSERT_NE(side, NULL_TAG);
  double x[3] = {1, 0, 0};
  auto before = isocline_polylines(side, x, 0, IsoclineClassify::where_needed);
  ASSERT_FALSE(before.empty());
  double shift[3] = {0, 0, 50}, m[12];
  uf5943(shift, m);
  int one = 1, move = 1, layer = 0, trace = 2, status = -1;
  tag_t copy = NULL_TAG;
  uf5947(m, &body, &one, &move, &layer, &trace, &copy, nullptr, &status);
  ASSERT_EQ(status, 0);
  auto after = isocline_polylines(side, x, 0, IsoclineClassify::where_needed);
  EXPECT_EQ(after, isocline_polylines(side, x, 0, IsoclineClassify::every_point));
  ASSERT_FALSE(after.empty());
  EXPECT_NEAR(after[0][0][2] - before[0][0][2], 50, 1e-9);
}

}  // namespace

