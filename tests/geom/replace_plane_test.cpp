// A face replaced by a plane at an angle to it: the body grows or shrinks
// to the plane, the face keeps its tag and attributes and lies on the plane.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

using kxfix::block;
using kxfix::face_facing;
using kxfix::faces_of;
using kxfix::volume_of;

const double kPi = 3.14159265358979323846;

// A round bounded plane of radius 1 through point, normal x_axis x y_axis,
// made as the trim commands make theirs: a circle in a matrix, then a
// bounded plane; its face.
tag_t plane_face(const double point[3], const double x_axis[3], const double y_axis[3]) {
  double m[9];
  EXPECT_EQ(UF_MTX3_initialize(x_axis, y_axis, m), 0);
  tag_t matrix = NULL_TAG;
  EXPECT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
  UF_CURVE_arc_t a{};
  a.matrix_tag = matrix;
  a.radius = 1;
  a.end_angle = 2 * kPi;
  for (int r = 0; r < 3; ++r) a.arc_center[r] = m[3 * r] * point[0] + m[3 * r + 1] * point[1] + m[3 * r + 2] * point[2];
  tag_t circle = NULL_TAG;
  EXPECT_EQ(UF_CURVE_create_arc(&a, &circle), 0);
  int one = 1;
  UF_STRING_t s{1, &one, &one, &circle};
  double tol[3] = {0.001, 0.5, 0.02};
  tag_t feature = NULL_TAG, sheet = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_bplane(&s, tol, &feature), 0);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &sheet), 0);
  return faces_of(sheet).at(0);
}

tag_t face_of_type(tag_t body, int type) {
  for (tag_t f : faces_of(body)) {
    int t = 0;
    if (UF_MODL_ask_face_type(f, &t) == 0 && t == type) return f;
  }
  return NULL_TAG;
}

struct Expect {
  double volume;
  double normal[3];   // of the replaced face afterwards
  double point[3];    // a point that lies on it
};

void expect_face_on_plane(tag_t face, const Expect& e) {
  int type = 0, flag = 0;
  double point[3], dir[3], box[6], r = 0, rd = 0;
  ASSERT_EQ(UF_MODL_ask_face_data(face, &type, point, dir, box, &r, &rd, &flag), 0);
  EXPECT_EQ(type, UF_MODL_PLANAR_FACE);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(dir[a], e.normal[a], 1e-6) << "normal component " << a;
  double off = 0;
  for (int a = 0; a < 3; ++a) off += (e.point[a] - point[a]) * e.normal[a];
  EXPECT_NEAR(off, 0, 1e-6) << "the face lies on the plane";
}

// A block 100 x 60 x 40: its top tilted about the middle, its +X side
// leaning out from the top edge, and a curved ridge flattened at its top.
TEST(ReplaceByPlane, TheFaceMovesOntoALeaningPlaneAndKeepsItsIdentity) {
  const double t20 = std::tan(20 * kPi / 180), s20 = std::sin(20 * kPi / 180), c20 = std::cos(20 * kPi / 180);
  struct Case {
    const char* what;
    double face_dir[3];           // which face of the block is replaced
    double point[3], x[3], y[3];  // the plane
    Expect after;
  };
  const Case cases[] = {
      {"the top tilted 20 degrees about its middle: as much added as cut",
       {0, 0, 1},
       {50, 30, 40},
       {c20, 0, -s20},
       {0, 1, 0},
       {240000, {s20, 0, c20}, {50, 30, 40}}},
      {"the +X side leaning out from the top edge: a wedge added",
       {1, 0, 0},
       {100, 30, 40},
       {0, 1, 0},
       {-s20, 0, c20},
       {240000 + 0.5 * 40 * 40 * t20 * 60, {c20, 0, s20}, {100, 30, 40}}},
      {"the +X side leaning in from the top edge: a wedge cut",
       {1, 0, 0},
       {100, 30, 40},
       {0, 1, 0},
       {s20, 0, c20},
       {240000 - 0.5 * 40 * 40 * t20 * 60, {c20, 0, -s20}, {100, 30, 40}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t b = block(0, 0, 0, 100, 60, 40);
    tag_t face = face_facing(b, c.face_dir[0], c.face_dir[1], c.face_dir[2]);
    UF_ATTR_value_t mark{};
    mark.type = UF_ATTR_string;
    mark.value.string = (char*)"1";
    ASSERT_EQ(UF_ATTR_assign(face, "CUT_MARK", mark), 0);
    tag_t plane = plane_face(c.point, c.x, c.y);
    tag_t feature = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_replace_face(&face, 1, nullptr, 0, plane, false, &feature), 0);
    EXPECT_NEAR(volume_of(b), c.after.volume, 1e-3);
    EXPECT_EQ(faces_of(b).size(), 6u);
    std::vector<tag_t> now = faces_of(b);
    ASSERT_NE(std::find(now.begin(), now.end(), face), now.end()) << "the replaced face keeps its tag";
    expect_face_on_plane(face, c.after);
    UF_ATTR_value_t v{};
    EXPECT_EQ(UF_ATTR_read_value(face, "CUT_MARK", UF_ATTR_string, &v), 0);
    EXPECT_EQ(v.type, UF_ATTR_string) << "the face keeps its attributes";
    if (v.type == UF_ATTR_string) UF_free(v.value.string);
  }
}

// A block with a lying half cylinder on top: its curved ridge (one face or
// more, as the kernel splits it), each face replaced by the plane at the
// ridge's top, gives a square ridge, 40 long, 20 wide, 10 high.
TEST(ReplaceByPlane, ACurvedFaceBecomesAFlatTop) {
  kxtest::fresh_session();
  tag_t b = block(0, 0, 0, 40, 40, 20);
  double origin[3] = {0, 20, 20}, along_x[3] = {1, 0, 0};
  char height[] = "40", diameter[] = "20";
  tag_t cyl_feature = NULL_TAG, ridge = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, along_x, &cyl_feature), 0);
  ASSERT_EQ(UF_MODL_ask_feat_body(cyl_feature, &ridge), 0);
  ASSERT_EQ(UF_MODL_unite_bodies(b, ridge), 0);
  EXPECT_NEAR(volume_of(b), 32000 + kPi * 100 * 40 / 2, 1e-3);
  double top[3] = {20, 20, 30}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  tag_t plane = plane_face(top, x, y);
  int replaced = 0;
  for (tag_t dome; (dome = face_of_type(b, UF_MODL_CYLINDRICAL_FACE)) != NULL_TAG && replaced < 4; ++replaced) {
    tag_t feature = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_replace_face(&dome, 1, nullptr, 0, plane, false, &feature), 0);
    expect_face_on_plane(dome, {0, {0, 0, 1}, {20, 20, 30}});
  }
  EXPECT_GE(replaced, 1);
  EXPECT_NEAR(volume_of(b), 32000 + 40 * 20 * 10, 1e-3);
  EXPECT_EQ(face_of_type(b, UF_MODL_CYLINDRICAL_FACE), NULL_TAG);
}

// The workflow's electrode E1 (tests/tools/electrode_e1.prt): the base's
// bottom face, tilted 5 degrees about a line through its middle, keeps its
// tag and its single-face marker, and the body stays one valid solid.
TEST(ReplaceByPlane, TheBottomOfAWorkflowElectrodesBaseTilts) {
  kxtest::fresh_session("probe.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  std::string path = kxtest::source_dir() + "/tests/tools/electrode_e1.prt";
  ASSERT_EQ(UF_PART_open(path.c_str(), &part, &status), 0) << path;
  UF_PART_free_load_status(&status);
  UF_PART_set_display_part(part);
  tag_t e1 = NULL_TAG;
  ASSERT_EQ(UF_OBJ_cycle_by_name("E1", &e1), 0);
  int type = 0, subtype = 0;
  while (e1 != NULL_TAG && (UF_OBJ_ask_type_and_subtype(e1, &type, &subtype) != 0 || type != UF_solid_type))
    UF_OBJ_cycle_by_name("E1", &e1);
  ASSERT_NE(e1, NULL_TAG);
  auto marked = [&] {
    std::vector<tag_t> out;
    for (tag_t f : faces_of(e1)) {
      UF_ATTR_value_t v{};
      if (UF_ATTR_read_value(f, "ELEC_BASE_BOTTOM_FACE", UF_ATTR_string, &v) == 0 && v.type == UF_ATTR_string) {
        out.push_back(f);
        UF_free(v.value.string);
      }
    }
    return out;
  };
  std::vector<tag_t> bottom = marked();
  ASSERT_EQ(bottom.size(), 1u);
  tag_t face = bottom[0];
  int t = 0, flag = 0;
  double p[3], n[3], box[6], r = 0, rd = 0;
  ASSERT_EQ(UF_MODL_ask_face_data(face, &t, p, n, box, &r, &rd, &flag), 0);
  ASSERT_EQ(t, UF_MODL_PLANAR_FACE);
  double mid[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
  // Axes of a plane tilted 5 degrees from the face about its first in-plane axis.
  double a[3] = {std::fabs(n[0]) < 0.9 ? 1.0 : 0.0, std::fabs(n[0]) < 0.9 ? 0.0 : 1.0, 0};
  double u[3] = {n[1] * a[2] - n[2] * a[1], n[2] * a[0] - n[0] * a[2], n[0] * a[1] - n[1] * a[0]};
  double un = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  for (double& c : u) c /= un;
  double w[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
  const double c5 = std::cos(5 * kPi / 180), s5 = std::sin(5 * kPi / 180);
  double tilted[3] = {w[0] * c5 + n[0] * s5, w[1] * c5 + n[1] * s5, w[2] * c5 + n[2] * s5};
  double before = volume_of(e1);
  tag_t feature = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_replace_face(&face, 1, nullptr, 0, plane_face(mid, u, tilted), false, &feature), 0);
  EXPECT_EQ(marked(), std::vector<tag_t>{face}) << "the marker stays on the one replaced face";
  ASSERT_EQ(UF_MODL_ask_face_data(face, &t, p, n, box, &r, &rd, &flag), 0);
  EXPECT_EQ(t, UF_MODL_PLANAR_FACE);
  double normal_dot = 0;
  double expected[3] = {u[1] * tilted[2] - u[2] * tilted[1], u[2] * tilted[0] - u[0] * tilted[2],
                        u[0] * tilted[1] - u[1] * tilted[0]};
  for (int k = 0; k < 3; ++k) normal_dot += n[k] * expected[k];
  EXPECT_NEAR(std::fabs(normal_dot), 1, 1e-6) << "the face lies on the tilted plane";
  EXPECT_NEAR(volume_of(e1), before, 0.02 * before) << "tilted about its middle: about as much added as cut";
}

// A plane that stands across the face, or one plane for several faces at an
// angle, is refused and the body stays as it was.
TEST(ReplaceByPlane, RefusedPlanesLeaveTheBody) {
  kxtest::fresh_session();
  tag_t b = block(0, 0, 0, 100, 60, 40);
  tag_t top = face_facing(b, 0, 0, 1), side = face_facing(b, 1, 0, 0);
  double mid[3] = {50, 30, 40}, x[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  tag_t across = plane_face(mid, x, z);   // normal +X: across the top
  tag_t feature = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_replace_face(&top, 1, nullptr, 0, across, false, &feature), UF_err_modeling_failed);
  const double s = std::sin(0.3), c = std::cos(0.3);
  double tx[3] = {c, 0, -s}, ty[3] = {0, 1, 0};
  tag_t tilted = plane_face(mid, tx, ty);
  tag_t two[2] = {top, side};
  EXPECT_NE(UF_MODL_create_replace_face(two, 2, nullptr, 0, tilted, false, &feature), 0);
  EXPECT_NEAR(volume_of(b), 240000, 1e-6);
  EXPECT_EQ(faces_of(b).size(), 6u);
}

}  // namespace
namespace {

// A hole of 10, 8 deep in a 40 x 40 x 20 block, its floor's rim rounded
// with radius 2: the round face and the floor replaced together by a plane
// at the floor, or a hair above or below it (a floor read from a file, a
// box's extent half a micron off), give one flat floor: the feature's face,
// and the body the test's own flat-bottomed hole.
TEST(ReplaceByPlane, ARoundedFloorOntoAPlaneAHairOffItIsOneFloor) {
  for (double off : {0.0, 5e-7, -5e-7, 5e-6, -5e-6}) {
    SCOPED_TRACE(off);
    kxtest::fresh_session();
    tag_t b = block(0, 0, -20, 40, 40, 20);
    ASSERT_EQ(UF_MODL_subtract_bodies(b, kxfix::cylinder(20, 20, -8, 10, 9)), 0);
    uf_list_p_t rim = NULL;
    UF_MODL_create_list(&rim);
    for (tag_t e : kxfix::edges_of(b)) {
      double box[6];
      if (UF_MODL_ask_bounding_box(e, box) == 0 && std::fabs(box[2] + 8) < 1e-6 && std::fabs(box[5] + 8) < 1e-6)
        UF_MODL_put_list_item(rim, e);
    }
    char radius[] = "2";
    tag_t blend = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_blend(radius, rim, 0, 0, 0, 0.0, &blend), 0);
    UF_MODL_delete_list(&rim);
    auto bottom_faces = [&](bool planar_only) {
      std::vector<tag_t> out;
      for (tag_t f : faces_of(b)) {
        double box[6];
        int t = 0;
        if (UF_MODL_ask_face_type(f, &t) == 0 && UF_MODL_ask_bounding_box(f, box) == 0 && box[5] < -5.99 &&
            box[0] > 14 && (!planar_only || t == UF_MODL_PLANAR_FACE))
          out.push_back(f);
      }
      return out;
    };
    std::vector<tag_t> bottom = bottom_faces(false);
    ASSERT_EQ(bottom.size(), 2u) << "the round face and the floor";
    const double p[3] = {20, 20, -8 + off}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    tag_t feature = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_replace_face(bottom.data(), 2, NULL, 0, plane_face(p, x, y), FALSE, &feature), 0);
    const std::vector<tag_t> floors = bottom_faces(true);
    ASSERT_EQ(floors.size(), 1u) << "one flat floor";
    uf_list_p_t made = NULL;
    int count = 0;
    tag_t face = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_feat_faces(feature, &made), 0);
    UF_MODL_ask_list_count(made, &count);
    ASSERT_EQ(count, 1);
    UF_MODL_ask_list_item(made, 0, &face);
    UF_MODL_delete_list(&made);
    EXPECT_EQ(face, floors[0]) << "the feature answers the floor";
    tag_t flat = block(0, 0, -20, 40, 40, 20);
    ASSERT_EQ(UF_MODL_subtract_bodies(flat, kxfix::cylinder(20, 20, -8, 10, 9)), 0);
    EXPECT_NEAR(volume_of(b), volume_of(flat), 1e-3);
    EXPECT_NEAR(kxfix::common_volume(b, flat), volume_of(flat), 1e-3);
  }
}

}  // namespace
namespace {

// A room of 20 across under a neck of 8 (a screw head's pocket below its
// shank, as in a cavity insert): block 40 x 40 x 30, the room from z 10 to
// 20 about (20, 20), the neck from 20 up through the top, the room's floor
// rim rounded with radius 2. The round face and the floor replaced by a
// plane at the floor, or 2 below it, give the room a flat floor there and
// leave the steel round the neck: only what lies between the faces and the
// plane goes. Judged against the test's own room and neck.
TEST(ReplaceByPlane, AFloorUnderAnOverhangMovesWithoutCuttingTheOverhang) {
  for (double floor : {10.0, 8.0}) {
    SCOPED_TRACE(floor);
    kxtest::fresh_session();
    auto room_and_neck = [](double bottom) {
      tag_t b = block(0, 0, 0, 40, 40, 30);
      EXPECT_EQ(UF_MODL_subtract_bodies(b, kxfix::cylinder(20, 20, bottom, 20, 20 - bottom)), 0);
      EXPECT_EQ(UF_MODL_subtract_bodies(b, kxfix::cylinder(20, 20, 19, 8, 12)), 0);
      return b;
    };
    tag_t b = room_and_neck(10);
    uf_list_p_t rim = NULL;
    UF_MODL_create_list(&rim);
    for (tag_t e : kxfix::edges_of(b)) {
      double box[6];
      if (UF_MODL_ask_bounding_box(e, box) == 0 && std::fabs(box[2] - 10) < 1e-6 && std::fabs(box[5] - 10) < 1e-6 &&
          box[3] - box[0] > 19)
        UF_MODL_put_list_item(rim, e);
    }
    char radius[] = "2";
    tag_t blend = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_blend(radius, rim, 0, 0, 0, 0.0, &blend), 0);
    UF_MODL_delete_list(&rim);
    std::vector<tag_t> bottom;
    for (tag_t f : faces_of(b)) {
      double box[6];
      if (UF_MODL_ask_bounding_box(f, box) == 0 && box[5] < 12 + 1e-6 && box[2] > 10 - 1e-6 && box[0] > 9)
        bottom.push_back(f);
    }
    ASSERT_EQ(bottom.size(), 2u) << "the round face and the floor";
    const double p[3] = {20, 20, floor}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    tag_t feature = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_replace_face(bottom.data(), 2, NULL, 0, plane_face(p, x, y), FALSE, &feature), 0);
    tag_t want = room_and_neck(floor);
    EXPECT_NEAR(volume_of(b), volume_of(want), 1e-3);
    EXPECT_NEAR(kxfix::common_volume(b, want), volume_of(want), 1e-3);
  }
}

}  // namespace
