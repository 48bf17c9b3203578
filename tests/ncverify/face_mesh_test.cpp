// A face the kernel's mesher gives no triangles for still reaches the path
// check whole: a base's EDM face whose square pocket's wire shares a vertex
// with the outer wire's rounded corner (kept as the kernel wrote it in a
// generated scene).
#include <gtest/gtest.h>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <string>
#include <vector>

#include "face_mesh.hpp"

namespace {

using ncv::FaceTriangle;
using ncv::Vec;

TopoDS_Face pinched_face() {
  TopoDS_Shape shape;
  BRep_Builder builder;
  EXPECT_TRUE(BRepTools::Read(shape, NCV_DATA_DIR "/pinched_edm_face.brep", builder));
  return TopoDS::Face(shape);
}

// The face as it was drawn: a 13 x 13 side of a base, the plane through
// (-14.946, 27.548, z) facing (0.866, 0.5, 0), corners rounded, with a
// 10.5 x 10.5 pocket whose corner (-20.821, 37.724, 13.75) lies on the
// rounding. Coordinates along the face: s across (from the pocket's corner
// at (-15.571, 28.630)), z up.
struct Along {
  double s, z, off;
};

Along along(Vec p) {
  const Vec across{-0.5, 0.866025403784, 0}, out{0.866025403784, 0.5, 0};
  Vec d = p - Vec{-15.571, 28.630, 0};
  return {dot(d, across), p.z, dot(d, out)};
}

// The face's area as the part's dump gives it.
double drawn_area() { return 53.606; }

void expect_covers_the_drawn_face(const std::vector<FaceTriangle>& tris, double area_tolerance) {
  ASSERT_FALSE(tris.empty());
  double area = 0;
  int in_pocket = 0, off_plane = 0, wrong_side = 0;
  for (const FaceTriangle& t : tris) {
    Vec n = cross(t[1] - t[0], t[2] - t[0]);
    double a = 0.5 * ncv::length(n);
    area += a;
    if (a < 1e-12) continue;
    if (dot(n, Vec{0.866025403784, 0.5, 0}) < 0.999 * 2 * a) ++wrong_side;
    for (const Vec& p : t)
      if (std::fabs(along(p).off) > 1e-3) ++off_plane;
    Along c = along((1.0 / 3) * (t[0] + t[1] + t[2]));
    if (c.s > 0.02 && c.s < 10.48 && c.z > 3.27 && c.z < 13.73) ++in_pocket;
  }
  EXPECT_NEAR(area, drawn_area(), area_tolerance * drawn_area());
  EXPECT_EQ(in_pocket, 0);
  EXPECT_EQ(off_plane, 0);
  EXPECT_EQ(wrong_side, 0);
}

TEST(FaceMesh, TheFixtureIsAFaceTheMesherGivesNothingFor) {
  TopoDS_Face face = pinched_face();
  BRepMesh_IncrementalMesh(face, 0.005, false, 0.2, false);
  std::vector<FaceTriangle> tris;
  EXPECT_FALSE(ncv::meshed_triangles(face, tris));
}

TEST(FaceMesh, AFaceTheMesherRefusesIsMeshedFromAHealedCopy) {
  std::vector<FaceTriangle> tris;
  std::string how;
  ASSERT_TRUE(ncv::triangles_again(pinched_face(), 0.005, tris, how));
  EXPECT_EQ(how, "healed copy");
  expect_covers_the_drawn_face(tris, 0.002);
}

TEST(FaceMesh, SamplingOnItsSurfaceCoversTheFaceAndLeavesThePocketOut) {
  std::vector<FaceTriangle> tris;
  ASSERT_TRUE(ncv::sampled_triangles(pinched_face(), 400, tris));
  expect_covers_the_drawn_face(tris, 0.01);
}

}  // namespace
