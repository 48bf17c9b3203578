// Shape facts the sheets rely on: arcs centred on the side point (compared
// at 3 decimals), the top face with its chamfered corner and the body box
// beyond the reference point, and a small base marker moving to a larger
// coplanar face.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "elec_fixtures.hpp"
#include "geomlib.h"
#include "kxtest.hpp"
#include "my_func.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_ui.h"

using geomfix::Box;
using geomfix::Vec;

namespace {

tag_t arc(const Vec& centre, double radius, int layer) {
  UF_CURVE_arc_t a;
  a.matrix_tag = NULL_TAG;
  a.start_angle = 0;
  a.end_angle = 3.0;
  for (int i = 0; i < 3; i++) a.arc_center[i] = centre[i];
  a.radius = radius;
  tag_t t = NULL_TAG;
  EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
  geomfix::set_layer(t, layer);
  return t;
}

void chamfer(tag_t edge, const char* size) {
  uf_list_p_t list = nullptr;
  UF_MODL_create_list(&list);
  UF_MODL_put_list_item(list, edge);
  tag_t feature = NULL_TAG;
  char off[16];
  std::strncpy(off, size, sizeof off - 1);
  off[sizeof off - 1] = '\0';
  char angle[] = "45";
  ASSERT_EQ(UF_MODL_create_chamfer(1, off, off, angle, list, &feature), 0);
  UF_MODL_delete_list(&list);
}

struct ArcCase {
  Vec centre;
  int layer;
  int result;
};

const ArcCase kArcCases[] = {
    {{10.0004, 5, 0}, 6, 1},   // rounds to 10.000
    {{10.0006, 5, 0}, 6, 0},   // rounds to 10.001
    {{10, 5, 0}, 7, 0},        // another layer
};

TEST(SideArc, AnArcCentredOnTheSidePointAtThreeDecimals) {
  for (const auto& c : kArcCases) {
    SCOPED_TRACE(c.centre[0]);
    kxtest::fresh_session();
    tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
    geomfix::set_layer(b, 6);
    arc(c.centre, 2, c.layer);
    elec_data_record rec;
    std::memset(&rec, 0, sizeof rec);
    rec.att_side_pt[0] = 10;
    rec.att_side_pt[1] = 5;
    EXPECT_EQ(check_elec_side_have_arc(b, &rec), c.result);
    if (c.result == 0) {
      EXPECT_EQ(geomfix::messages(), "图层 6 上的电极*单边碰数点上没有圆心在该点的圆弧, 请检查!");
    }
    // The pre-check edition writes to the listing window and clears its pass flag.
    kx::session().transcript.clear();
    char pass = 1;
    EXPECT_EQ(check_elec_side_have_arc_list(b, &rec, &pass), c.result);
    EXPECT_EQ(pass, c.result);
    EXPECT_EQ(geomfix::messages(), "");
    if (c.result == 0) {
      EXPECT_NE(kx::session().transcript.text_of("listing").find("图层 6 上的电极单边碰数点上"), std::string::npos);
    }
  }
}

// Code 1, reference point at the EDM face's level: the top face is the base's
// back face; the body box spans the faces at or below the point.
TEST(TopFaceEdges, BodyBoxBeyondThePointAndTheSingleChamfer) {
  kxtest::fresh_session();
  auto e = geomfix::electrode(1);
  chamfer(geomfix::edge_between(e.body, {20, 15, 25}, {20, 15, 35}), "3");
  double body_min[3], body_max[3];
  int corner = -1;
  tag_t corner_edge = 77;
  const double point[3] = {0, 0, 25};
  ASSERT_EQ(MY_analy_elec_top_face_edges(e.body, point, 1, e.box.min.data(), e.box.max.data(), body_min, body_max,
                                         &corner, &corner_edge),
            1);
  EXPECT_EQ(corner, 1);
  EXPECT_EQ(corner_edge, geomfix::edge_between(e.body, {17, 15, 35}, {20, 12, 35}));
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(body_min[i], e.body_box.min[i], 1e-6);
    EXPECT_NEAR(body_max[i], e.body_box.max[i], 1e-6);
  }
  // A point within 0.5 of the box's end is refused.
  const double near_end[3] = {0, 0, 34.6};
  EXPECT_EQ(MY_analy_elec_top_face_edges(e.body, near_end, 1, e.box.min.data(), e.box.max.data(), body_min,
                                         body_max, &corner, &corner_edge),
            0);
  EXPECT_EQ(MY_analy_elec_top_face_edges(e.body, point, 4, e.box.min.data(), e.box.max.data(), body_min, body_max,
                                         &corner, &corner_edge),
            0);
}

TEST(TopFaceEdges, TwoChamfersLeaveTheCornerAsTheCallerSetIt) {
  kxtest::fresh_session();
  auto e = geomfix::electrode(1);
  chamfer(geomfix::edge_between(e.body, {20, 15, 25}, {20, 15, 35}), "3");
  chamfer(geomfix::edge_between(e.body, {-20, -15, 25}, {-20, -15, 35}), "3");
  double body_min[3], body_max[3];
  int corner = -1;
  tag_t corner_edge = 77;
  const double point[3] = {0, 0, 25};
  ASSERT_EQ(MY_analy_elec_top_face_edges(e.body, point, 1, e.box.min.data(), e.box.max.data(), body_min, body_max,
                                         &corner, &corner_edge),
            1);
  EXPECT_EQ(corner, -1);
  EXPECT_EQ(corner_edge, 77u);
}

// The chamfer of the reference face in both analyses: within 0.02 of the
// corner in the layer edition, exactly at 2 decimals in the distance one.
struct ChamferCase {
  const char* name;
  double body_x_max;  // the body under the base reaches this far in x
  int layer_corner;
  int dist_corner;
};

const ChamferCase kChamfers[] = {
    {"chamfer at the box corner", 10, 1, 1},
    {"box side 0.01 beyond the chamfer's end", 20.008, 1, 0},
};

TEST(ChamferCorner, TheReferenceFacesSingleChamferInBothEditions) {
  for (const auto& c : kChamfers) {
    SCOPED_TRACE(c.name);
    kxtest::fresh_session();
    geomfix::Electrode e;
    e.body = geomfix::unite(geomfix::block({-20, -15, 25}, {20, 15, 35}), geomfix::block({-10, -5, 0}, {c.body_x_max, 5, 25}));
    e.base_bottom = geomfix::planar_face(e.body, {0, 0, 1}, 35);
    e.base_edm = geomfix::planar_face(e.body, {0, 0, -1}, 25);
    geomfix::mark_base(e);
    chamfer(geomfix::edge_between(e.body, {20, 15, 25}, {20, 15, 35}), "3");
    geomfix::set_layer(e.body, 3);
    geomfix::line({-20, -15, 25}, {20, 15, 25}, 3);
    elec_data_record rec;
    char msg[256];
    ASSERT_EQ(analy_elec_data_new(e.body, &rec, 3, 1, 1, 0, 1, 1, msg), 1);
    EXPECT_EQ(rec.chamfer_corner, c.layer_corner);
    EXPECT_NE(rec.chamfer_edge_tag, NULL_TAG);
    ASSERT_EQ(analy_elec_data_new_dist(e.body, &rec, 3, 1, 1, 0, 1, 1, msg), 1);
    EXPECT_EQ(rec.chamfer_corner, c.dist_corner);
  }
}

// A base bottom face of 8 x 10 cut off by a slot from a coplanar 40 x 10
// piece: the marker moves to the strictly larger piece; an equal piece
// keeps it where it is.
struct MoveCase {
  const char* name;
  double end_x;  // the second piece runs from x = 9 to here
  bool moves;
};

const MoveCase kMoves[] = {{"larger piece", 49, true}, {"equal piece", 17, false}};

TEST(BaseMarkerMove, ASmallBottomMarkerMovesToTheLargestCoplanarFace) {
  for (const auto& c : kMoves) {
    SCOPED_TRACE(c.name);
    kxtest::fresh_session();
    tag_t body = geomfix::subtract(geomfix::block({0, 0, 20}, {c.end_x, 10, 30}), geomfix::block({8, -1, 25}, {9, 11, 31}));
    body = geomfix::unite(body, geomfix::block({2, 2, 0}, {6, 8, 20}));
    tag_t small = NULL_TAG, other = NULL_TAG;
    for (tag_t f : geomfix::faces(body)) {
      double min[3], max[3];
      if (MY_face_box(f, min, max) != 1 || min[2] != 30 || max[2] != 30) continue;
      (max[0] <= 8 + 1e-9 ? small : other) = f;
    }
    if (small == NULL_TAG || other == NULL_TAG) GTEST_SKIP() << "the host merged the coplanar faces";
    geomfix::set_string(small, "ELEC_BASE_BOTTOM_FACE", "1");
    geomfix::set_string(geomfix::planar_face(body, {0, 0, -1}, 0), "ELEC_BASE_EDM_FACE", "1");
    tag_t edm = NULL_TAG, bottom = NULL_TAG;
    int code = 0;
    ASSERT_EQ(MY_ask_elec_base_faces(body, &edm, &bottom, &code), 1);
    EXPECT_EQ(code, 1);
    tag_t want = c.moves ? other : small;
    EXPECT_EQ(bottom, want);
    char text[64];
    EXPECT_EQ(read_obj_string_att(want, "ELEC_BASE_BOTTOM_FACE", text), 1);
    EXPECT_EQ(read_obj_string_att(c.moves ? small : other, "ELEC_BASE_BOTTOM_FACE", text), 0);
  }
}

}  // namespace
