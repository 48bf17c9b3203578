// Electrodes in any orientation: bottom and EDM faces from the geometry, the
// electrode's own axes from its bottom face, and its data in those axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kx_fault.h"
#include "elec_fixtures.hpp"
#include "geom_fixtures.hpp"
#include "geomlib.h"
#include "kxtest.hpp"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_trns.h"

using geomfix::Vec;

namespace {

const int kCodes[6] = {1, -1, 2, -2, 3, -3};
const double kAbsolute[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};

void rotate(tag_t body, const Vec& axis, double degrees) { kxfix::rotate(body, axis[0], axis[1], axis[2], degrees); }

// The search in face axes needs the host's matrix of a planar face.
bool host_gives_face_matrix() {
  tag_t b = geomfix::block({0, 0, 0}, {1, 1, 1});
  tag_t m = NULL_TAG;
  bool ok = UF_CSYS_ask_matrix_of_object(geomfix::faces(b)[0], &m) == 0 && m != NULL_TAG;
  UF_OBJ_delete_object(b);
  return ok;
}

#define REQUIRE_FACE_MATRIX()                                                            \
  if (!host_gives_face_matrix()) GTEST_SKIP() << "the host gives planar faces no matrix"

struct LineCase {
  const char* name;
  Vec a1, a2, b1, b2;
  double tol;
  int result;
  Vec point;
};

const LineCase kLineCases[] = {
    {"crossing", {0, 0, 0}, {10, 0, 0}, {5, -3, 0}, {5, 8, 0}, 0.02, 1, {5, 0, 0}},
    {"beyond the segments", {0, 0, 0}, {1, 1, 0}, {10, 0, 0}, {10, 1, 0}, 0.02, 1, {10, 10, 0}},
    {"parallel", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, 0.02, 0, {0, 0, 0}},
    {"skew within the tolerance", {0, 0, 0}, {10, 0, 0}, {5, -3, 0.01}, {5, 8, 0.01}, 0.02, 1, {5, 0, 0.005}},
    {"skew beyond it", {0, 0, 0}, {10, 0, 0}, {5, -3, 0.03}, {5, 8, 0.03}, 0.02, 0, {0, 0, 0}},
};

TEST(LineLineClosestNode, MeetingPointOfEndlessLines) {
  for (const auto& c : kLineCases) {
    SCOPED_TRACE(c.name);
    double p[3] = {0, 0, 0};
    ASSERT_EQ(MY_line_line_closest_node(c.a1.data(), c.a2.data(), c.b1.data(), c.b2.data(), c.tol, p), c.result);
    if (c.result) {
      for (int i = 0; i < 3; i++) EXPECT_NEAR(p[i], c.point[i], 1e-9);
    }
  }
}

TEST(BottomAndEdmFaces, FoundFromTheGeometryInEveryDirectionAndTurned) {
  kxtest::fresh_session();
  REQUIRE_FACE_MATRIX();
  for (int dir : kCodes) {
    for (double turn : {0.0, 33.0}) {
      SCOPED_TRACE("dir " + std::to_string(dir) + " turned " + std::to_string(turn));
      kxtest::fresh_session();
      auto e = geomfix::electrode(dir);
      if (turn != 0.0) rotate(e.body, {1, 2, 3}, turn);
      tag_t bottom = NULL_TAG, edm = NULL_TAG;
      int count = 0;
      ASSERT_EQ(MY_get_elec_bot_and_edm_face_any(e.body, &bottom, &edm, &count), 1);
      EXPECT_EQ(bottom, e.base_bottom);
      EXPECT_EQ(edm, e.base_edm);
      EXPECT_EQ(count, 1);
    }
  }
}

TEST(BottomAndEdmFaces, ARoundBaseIsFoundThroughItsCircle) {
  kxtest::fresh_session();
  REQUIRE_FACE_MATRIX();
  tag_t base = geomfix::cylinder({0, 0, 25}, 10, 40, {0, 0, 1});
  tag_t e = geomfix::unite(base, geomfix::block({-8, -8, 0}, {8, 8, 25}));
  tag_t bottom = NULL_TAG, edm = NULL_TAG;
  int count = 0;
  ASSERT_EQ(MY_get_elec_bot_and_edm_face_any(e, &bottom, &edm, &count), 1);
  EXPECT_EQ(bottom, geomfix::planar_face(e, {0, 0, 1}, 35));
  EXPECT_EQ(edm, geomfix::planar_face(e, {0, 0, -1}, 25));
}

TEST(BottomAndEdmFaces, NotASolidBody) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {1, 1, 1});
  tag_t bottom = 5, edm = 5;
  int count = 5;
  EXPECT_EQ(MY_get_elec_bot_and_edm_face_any(geomfix::faces(b)[0], &bottom, &edm, &count), 0);
  EXPECT_EQ(bottom, NULL_TAG);
  EXPECT_EQ(edm, NULL_TAG);
  EXPECT_EQ(geomfix::messages(), "错误! 你所传入的不是一个 solid_body 类型 ");
}

// A face the search cannot read could be the bottom or the EDM face: a
// failed read is no electrode without them (2, 3), whatever face the rest of
// the search would find, so no face is handed out.
TEST(BottomAndEdmFaces, AFailedReadIsNoMissingFace) {
  kxtest::fresh_session();
  REQUIRE_FACE_MATRIX();
  // call | its failing call (a later one: a face after the first)
  const struct {
    const char* call;
    int nth;
  } kFails[] = {{"UF_MODL_ask_body_faces", 1},        {"UF_MODL_ask_face_type", 1},
                {"UF_MODL_ask_face_type", 3},         {"UF_CSYS_ask_matrix_of_object", 1},
                {"UF_CSYS_ask_matrix_of_object", 3}, {"UF_MODL_ask_face_loops", 1},
                {"UF_MODL_ask_face_loops", 3}};
  for (const auto& f : kFails) {
    SCOPED_TRACE(std::string(f.call) + " call " + std::to_string(f.nth));
    kxtest::fresh_session();
    auto e = geomfix::electrode(-2);
    kx_fail_call(f.call, f.nth, 9000);
    tag_t bottom = 5, edm = 5;
    int count = 5;
    EXPECT_EQ(MY_get_elec_bot_and_edm_face_any(e.body, &bottom, &edm, &count), -1);
    EXPECT_EQ(bottom, NULL_TAG);
    EXPECT_EQ(edm, NULL_TAG);
    EXPECT_EQ(count, 0);
  }
}

TEST(BottomFaceAxes, ZAlongTheNormalXAlongTheLongestEdge) {
  kxtest::fresh_session();
  auto e = geomfix::electrode(-2);
  double m[9];
  ASSERT_EQ(MY_get_elec_bot_face_matrix(e.body, e.base_bottom, m), 1);
  EXPECT_NEAR(std::fabs(m[0]), 1, 1e-9);   // X along the 40 long edges
  EXPECT_NEAR(m[7], 1, 1e-9);              // Z = (0, 1, 0)
  double y[3] = {m[7] * m[2] - m[8] * m[1], m[8] * m[0] - m[6] * m[2], m[6] * m[1] - m[7] * m[0]};
  for (int i = 0; i < 3; i++) EXPECT_NEAR(m[3 + i], y[i], 1e-9);
}

TEST(BottomFaceAxes, AReferenceWithTheSameZIsReusedAsItStands) {
  kxtest::fresh_session();
  auto e = geomfix::electrode(1);
  const double s = std::sqrt(0.5);
  const double ref[12] = {5, 5, 5, s, s, 0, -s, s, 0, 0.004, -0.004, 1};
  double m[9];
  ASSERT_EQ(MY_get_elec_bot_face_matrix_ref(e.body, e.base_bottom, m, ref), 1);
  EXPECT_EQ(std::memcmp(m, ref + 3, sizeof m), 0);
}

// A matrix the host refuses is a failure, not a success with what it left.
TEST(BottomFaceAxes, ARefusedMatrixFails) {
  kxtest::fresh_session();
  auto e = geomfix::electrode(1);
  kx_fail_call("UF_MTX3_initialize", 1, 9000);
  double m[9];
  EXPECT_EQ(MY_get_elec_bot_face_matrix(e.body, e.base_bottom, m), 0);
  EXPECT_EQ(MY_get_elec_bot_face_matrix(NULL_TAG, e.base_bottom, m), 0);
  EXPECT_EQ(MY_get_elec_bot_face_matrix(e.body, NULL_TAG, m), 0);
  EXPECT_NE(geomfix::messages().find("电极底面为空的!"), std::string::npos);
}

TEST(AxesAnalysis, AnUprightElectrodeInTheReferenceAxes) {
  kxtest::fresh_session();
  REQUIRE_FACE_MATRIX();
  auto e = geomfix::electrode(1);
  geomfix::set_name(e.body, "E3");
  geomfix::set_string(e.body, "ELEC_BELONG_MR_NO", "MR1");
  elec_axes_data_record rec;
  std::memset(&rec, 0x33, sizeof rec);
  ASSERT_EQ(MY_analy_elec_edm_data_dist(e.body, &rec, 4, 2, 1, kAbsolute), 1);
  EXPECT_EQ(rec.elec_tag, e.body);
  EXPECT_EQ(rec.elec_top_face, e.base_bottom);
  EXPECT_EQ(rec.elec_edm_face, e.base_edm);
  EXPECT_EQ(rec.same_axes_as_ref, 1);
  EXPECT_EQ(std::memcmp(rec.elec_axes, kAbsolute + 3, sizeof rec.elec_axes), 0);
  // The bottom face's middle dropped by the base thickness onto the EDM face.
  const double point[3] = {0, 0, 25};
  const double bmin[3] = {-20, -15, 0}, bmax[3] = {20, 15, 35};
  const double body_min[3] = {-10, -5, 0}, body_max[3] = {10, 5, 25};
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(rec.elec_point[i], point[i], 1e-6);
    EXPECT_NEAR(rec.elec_box_min[i], bmin[i], 1e-6);
    EXPECT_NEAR(rec.elec_box_max[i], bmax[i], 1e-6);
    EXPECT_NEAR(rec.elec_body_min[i], body_min[i], 1e-6);
    EXPECT_NEAR(rec.elec_body_max[i], body_max[i], 1e-6);
  }
  EXPECT_EQ(rec.abnormal_elec, 0);
  EXPECT_EQ(rec.have_att_side_pt, 0);
  EXPECT_EQ(rec.chamfer_corner, 0);
  EXPECT_STREQ(rec.elec_name, "E3");
  EXPECT_STREQ(rec.elec_belong_m_no, "");
  EXPECT_STREQ(rec.elec_belong_mr_no, "MR1");
  EXPECT_EQ(rec.layer_info[0], 4);
}

TEST(AxesAnalysis, StoredTouchOffValuesStandInForThePoint) {
  kxtest::fresh_session();
  auto e = geomfix::electrode(1);
  geomfix::set_real(e.body, "s_x", 1);
  geomfix::set_real(e.body, "s_y", 2);
  geomfix::set_real(e.body, "s_z", 3);
  elec_axes_data_record rec;
  ASSERT_EQ(MY_analy_elec_edm_data_dist(e.body, &rec, 1, 1, 1, kAbsolute), 1);
  EXPECT_EQ(rec.have_att_side_pt, 1);
  EXPECT_EQ(rec.att_side_pt[2], 3);
  EXPECT_EQ(rec.elec_point[0], 0);
  EXPECT_EQ(rec.elec_point[2], 0);
}

// Turned about X, the electrode's own Z is no longer the reference's: its
// box is measured along its own axes, 35 along Z, 40 by 30 across.
TEST(AxesAnalysis, ATurnedElectrodeInItsOwnAxes) {
  kxtest::fresh_session();
  REQUIRE_FACE_MATRIX();
  auto e = geomfix::electrode(1);
  rotate(e.body, {1, 0, 0}, 30);
  elec_axes_data_record rec;
  ASSERT_EQ(MY_analy_elec_edm_data_dist(e.body, &rec, 1, 1, 1, kAbsolute), 1);
  EXPECT_EQ(rec.same_axes_as_ref, 0);
  EXPECT_NEAR(rec.elec_axes[6], 0, 1e-9);
  EXPECT_NEAR(rec.elec_axes[7], -0.5, 1e-9);
  EXPECT_NEAR(rec.elec_axes[8], std::sqrt(0.75), 1e-9);
  double size[3];
  for (int i = 0; i < 3; i++) size[i] = rec.elec_box_max[i] - rec.elec_box_min[i];
  EXPECT_NEAR(size[2], 35, 1e-6);
  EXPECT_NEAR(std::max(size[0], size[1]), 40, 1e-6);
  EXPECT_NEAR(std::min(size[0], size[1]), 30, 1e-6);
  EXPECT_NEAR(rec.elec_body_max[2] - rec.elec_body_min[2], 25, 1e-6);
  EXPECT_EQ(rec.abnormal_elec, 0);
}

int objects_in_part() {
  tag_t part = UF_PART_ask_display_part();
  int n = 0;
  for (tag_t o = UF_OBJ_cycle_all(part, NULL_TAG); o != NULL_TAG; o = UF_OBJ_cycle_all(part, o)) ++n;
  return n;
}

// The analysis asks planar faces for their matrices, which the host answers
// with matrix objects: upright or turned, the part keeps as many objects as
// it had (six matrices stayed behind each run).
TEST(AxesAnalysis, LeavesThePartsObjectsAsItFoundThem) {
  kxtest::fresh_session();
  REQUIRE_FACE_MATRIX();
  for (double degrees : {0.0, 30.0}) {
    SCOPED_TRACE(degrees);
    auto e = geomfix::electrode(1);
    if (degrees != 0) rotate(e.body, {1, 0, 0}, degrees);
    const int before = objects_in_part();
    elec_axes_data_record rec;
    ASSERT_EQ(MY_analy_elec_edm_data_dist(e.body, &rec, 1, 1, 1, kAbsolute), 1);
    EXPECT_EQ(objects_in_part(), before);
    UF_OBJ_delete_object(e.body);
  }
}

// A 22 x 22 base on a 20 x 20 head, the base's corner (-11, 11) cut off
// by a chamfer of the given leg. A leg over 2 cuts across the head's corner
// in plan: the EDM face then has no hole loop, and the chamfer face meets it
// along edges that run from the outline to the head's walls.
tag_t head_under_chamfered_base(double leg) {
  tag_t base = geomfix::block({-11, -11, 26}, {11, 11, 32});
  const double half = leg * std::sqrt(2.0) / 2;
  tag_t cutter = geomfix::block({-11 - half, 11 - half, 25}, {-11 + half, 11 + half, 33});
  double origin[3] = {-11, 11, 0}, dir[3] = {0, 0, 1}, degrees = 45, m[12];
  int status = 0, n = 1, move = 1, layer = 0, trace = 2;
  tag_t group = NULL_TAG;
  uf5945(origin, dir, &degrees, m, &status);
  EXPECT_EQ(status, 0);
  uf5947(m, &cutter, &n, &move, &layer, &trace, nullptr, &group, &status);
  EXPECT_EQ(status, 0);
  base = geomfix::subtract(base, cutter);
  tag_t e = geomfix::unite(base, geomfix::block({-10, -10, 0}, {10, 10, 26}));
  // Marked as the base build marks them: the geometry alone does not find
  // a bottom face whose outline misses a corner of the electrode.
  geomfix::set_string(geomfix::planar_face(e, {0, 0, -1}, 26), "ELEC_BASE_EDM_FACE", "1");
  geomfix::set_string(geomfix::planar_face(e, {0, 0, 1}, 32), "ELEC_BASE_BOTTOM_FACE", "1");
  return e;
}

// The head's box is the head's whatever the base's chamfer cuts, upright
// and turned (a chamfer edge of the base was taken for a head edge: 21 x 21).
TEST(AxesAnalysis, TheHeadBoxIgnoresTheBasesChamferAcrossItsCorner) {
  kxtest::fresh_session();
  REQUIRE_FACE_MATRIX();
  const struct {
    const char *what;
    double leg, turn;
  } cases[] = {
      {"chamfer clear of the head", 1.5, 0},
      {"chamfer across the head's corner", 3, 0},
      {"chamfer across the head's corner, turned", 3, 30},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t e = head_under_chamfered_base(c.leg);
    if (c.turn != 0) rotate(e, {1, 0, 0}, c.turn);
    elec_axes_data_record rec;
    ASSERT_EQ(MY_analy_elec_edm_data_dist(e, &rec, 1, 1, 1, kAbsolute), 1);
    double box[3], body[3];
    for (int i = 0; i < 3; i++) {
      box[i] = rec.elec_box_max[i] - rec.elec_box_min[i];
      body[i] = rec.elec_body_max[i] - rec.elec_body_min[i];
    }
    EXPECT_NEAR(box[0], 22, 1e-6);
    EXPECT_NEAR(box[1], 22, 1e-6);
    EXPECT_NEAR(box[2], 32, 1e-6);
    EXPECT_NEAR(body[0], 20, 1e-6);
    EXPECT_NEAR(body[1], 20, 1e-6);
    EXPECT_NEAR(body[2], 26, 1e-6);
    // The head sits one in from the base on every side.
    EXPECT_NEAR(rec.elec_body_min[0] - rec.elec_box_min[0], 1, 1e-6);
    EXPECT_NEAR(rec.elec_box_max[1] - rec.elec_body_max[1], 1, 1e-6);
    EXPECT_EQ(rec.abnormal_elec, 0);
  }
}

// A plain block: opposite faces are bottom and EDM face, and the body is as
// wide as the base.
TEST(AxesAnalysis, ABodyAsWideAsItsBaseIsAbnormal) {
  kxtest::fresh_session();
  REQUIRE_FACE_MATRIX();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  elec_axes_data_record rec;
  ASSERT_EQ(MY_analy_elec_edm_data_dist(b, &rec, 1, 1, 1, kAbsolute), 1);
  EXPECT_EQ(rec.abnormal_elec, 1);
}

// Without planar faces and without stored values there is no touch point.
TEST(AxesAnalysis, NoFacesAndNoValuesGiveNoRecord) {
  kxtest::fresh_session();
  char diameter[] = "20";
  double centre[3] = {0, 0, 0};
  tag_t feature = NULL_TAG, c = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, diameter, &feature), 0);
  ASSERT_EQ(UF_MODL_ask_feat_body(feature, &c), 0);
  elec_axes_data_record rec;
  EXPECT_EQ(MY_analy_elec_edm_data_dist(c, &rec, 1, 1, 1, kAbsolute), 0);
  EXPECT_EQ(MY_analy_elec_edm_data_dist(NULL_TAG, &rec, 1, 1, 1, kAbsolute), 0);
  EXPECT_EQ(geomfix::messages(), "err! elec_tag is null.");
}

}  // namespace
