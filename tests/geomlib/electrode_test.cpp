// Marker faces, direction codes and the quick analysis on electrodes with a
// base in each of the six directions, a tilted electrode and a round one.
#include <gtest/gtest.h>

#include <cmath>

#include "elec_fixtures.hpp"
#include "geom_internal.h"
#include "geomlib.h"
#include "kxtest.hpp"
#include "uf_curve.h"
#include "uf_obj.h"
#include "uf_part.h"

using geomfix::Box;
using geomfix::Vec;

namespace {

constexpr double kTol = 1e-6;
const int kCodes[6] = {1, -1, 2, -2, 3, -3};

void expect_box(const double* min, const double* max, const Box& want, double tol = kTol) {
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(min[i], want.min[i], tol) << "min " << i;
    EXPECT_NEAR(max[i], want.max[i], tol) << "max " << i;
  }
}

// Positions are compared after rounding half away from zero through the
// six-decimal text: 3 decimals for boxes, 2 for edge extremes and chamfers.
struct RoundCase {
  double value;
  int decimals;
  double rounded;
};

const RoundCase kRoundCases[] = {
    {10.0004, 3, 10.0},  {10.0006, 3, 10.001}, {-10.0005, 3, -10.001}, {12.345, 2, 12.35},
    {2.675, 2, 2.68},    {-3.456, 2, -3.46},   {12.344, 2, 12.34},      {1.2349996, 2, 1.24},
    {1.2349994, 2, 1.23}, {0.0, 2, 0.0},
};

TEST(Rounding, HalfAwayFromZeroThroughTheText) {
  for (const auto& c : kRoundCases) {
    SCOPED_TRACE(std::to_string(c.value) + " to " + std::to_string(c.decimals));
    EXPECT_DOUBLE_EQ(geom_round(c.value, c.decimals), c.rounded);
  }
}

// The code of a unit vector, by the two test orders the routines use.
struct CodeCase {
  Vec v;
  int zxy;
  int zyx;
};

const CodeCase kCodeCases[] = {
    {{0.7071, 0.7071, 0}, 3, -2},  {{0, 0.3, 0.2}, 1, 1},  {{0, -1, 0}, 2, 2},   {{0, 1, 0}, -2, -2},
    {{0, 0, -1}, -1, -1},          {{1, 0, 0}, 3, 3},      {{-1, 0, 0}, -3, -3}, {{-0.6, 0, 0.5}, 1, 1},
    {{0.5, -0.5, 0.49}, 3, 2},     {{0, 0, 0}, 1, 1},
};

TEST(DirectionCode, ThresholdHalfInEachRoutinesOrder) {
  for (const auto& c : kCodeCases) {
    SCOPED_TRACE(std::to_string(c.v[0]) + "," + std::to_string(c.v[1]) + "," + std::to_string(c.v[2]));
    EXPECT_EQ(geom_code_zxy(c.v.data()), c.zxy);
    EXPECT_EQ(geom_code_zyx(c.v.data()), c.zyx);
  }
}

TEST(BaseFaces, TheMarkedFacesAndTheBottomNormalsCodeInEachDirection) {
  for (int dir : kCodes) {
    SCOPED_TRACE(dir);
    kxtest::fresh_session();
    auto e = geomfix::electrode(dir);
    ASSERT_NE(e.base_bottom, NULL_TAG);
    ASSERT_NE(e.base_edm, NULL_TAG);
    tag_t edm = 1, bottom = 1;
    int code = 9;
    EXPECT_EQ(MY_ask_elec_base_faces(e.body, &edm, &bottom, &code), 0);
    EXPECT_EQ(edm, NULL_TAG);
    geomfix::mark_base(e);
    ASSERT_EQ(MY_ask_elec_base_faces(e.body, &edm, &bottom, &code), 1);
    EXPECT_EQ(edm, e.base_edm);
    EXPECT_EQ(bottom, e.base_bottom);
    EXPECT_EQ(code, dir);
  }
}

TEST(BaseFaces, TwoEdmMarkersGiveNoEdmFaceButKeepTheBottomAndCode) {
  kxtest::fresh_session();
  auto e = geomfix::electrode(1);
  geomfix::mark_base(e);
  geomfix::set_string(geomfix::planar_face(e.body, {0, 0, -1}, 0), "ELEC_BASE_EDM_FACE", "1");
  tag_t edm = 1, bottom = 0;
  int code = 0;
  EXPECT_EQ(MY_ask_elec_base_faces(e.body, &edm, &bottom, &code), 0);
  EXPECT_EQ(edm, NULL_TAG);
  EXPECT_EQ(bottom, e.base_bottom);
  EXPECT_EQ(code, 1);
}

// Without markers the base's back face is the only face covering a side of
// the box; the front face of the same outline is the EDM face.
TEST(SimpleAnalysis, UnmarkedElectrodesInEachDirectionAndMethod) {
  for (int dir : kCodes) {
    for (int method = 1; method <= 3; method++) {
      SCOPED_TRACE("dir " + std::to_string(dir) + " method " + std::to_string(method));
      kxtest::fresh_session();
      auto e = geomfix::electrode(dir, {3, -7, 11});
      elec_simple_record rec;
      ASSERT_EQ(MY_analy_elec_data_simple(e.body, &rec, method), 1);
      EXPECT_EQ(rec.solid, e.body);
      EXPECT_EQ(rec.dir, dir);
      EXPECT_EQ(rec.bottom_face, e.base_bottom);
      EXPECT_EQ(rec.edm_face, e.base_edm);
      expect_box(rec.box_min, rec.box_max, e.box, 1e-3);
      tag_t face = NULL_TAG;
      int code = 0;
      ASSERT_EQ(MY_get_solid_box_side_plane_face(e.body, &face, &code), 1);
      EXPECT_EQ(face, e.base_bottom);
      EXPECT_EQ(code, dir);
    }
  }
}

TEST(SimpleAnalysis, APlainBlockHasNoSingleSideFace) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  elec_simple_record rec;
  EXPECT_EQ(MY_analy_elec_data_simple(b, &rec, 2), 0);
  tag_t face = 7;
  int code = 7;
  EXPECT_EQ(MY_get_solid_box_side_plane_face(b, &face, &code), 0);
  EXPECT_EQ(face, NULL_TAG);
  EXPECT_EQ(code, 0);
}

TEST(SimpleAnalysis, AnEdmDirectionFaceGivesItsCodeAndTheIsoclineBoxWithMethodOne) {
  kxtest::fresh_session();
  auto e = geomfix::electrode(1);
  geomfix::set_int(e.body, "SOLID_HAVE_EDM_DIR_FACE", 1);
  tag_t side = geomfix::planar_face(e.body, {1, 0, 0}, 20);
  geomfix::set_int(side, "ELEC_EDM_DIR_FACE", 0);
  elec_simple_record rec;
  ASSERT_EQ(MY_analy_elec_data_simple(e.body, &rec, 1), 1);
  EXPECT_EQ(rec.dir, 3);
  EXPECT_EQ(rec.bottom_face, NULL_TAG);
  EXPECT_EQ(rec.edm_face, NULL_TAG);
  expect_box(rec.box_min, rec.box_max, e.box, 1e-3);
  tag_t face = NULL_TAG;
  int code = 0;
  double point[3];
  ASSERT_EQ(MY_get_elec_edm_dir_face(e.body, &face, &code, point), 1);
  EXPECT_EQ(face, side);
  EXPECT_NEAR(point[0], 20, 1e-6);
  EXPECT_NEAR(point[1], 0, 1e-6);
  EXPECT_NEAR(point[2], 30, 1e-6);
}

TEST(SimpleAnalysis, RefusalsShowTheirMessages) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
  elec_simple_record rec;
  EXPECT_EQ(MY_analy_elec_data_simple(NULL_TAG, &rec, 1), 0);
  EXPECT_EQ(MY_analy_elec_data_simple(geomfix::faces(b)[0], &rec, 1), 0);
  EXPECT_EQ(geomfix::messages(),
            "err! elec_tag in null. ( MY_analy_elec_data_simple )"
            "err! elec_tag in not solid type. ( MY_analy_elec_data_simple ) ");
}

// Axis faces: X and Y marked faces give -(X x Y); a Z face gives its own
// direction, negated when it is the positive one.
TEST(SolidFaceAxis, MarkedAxisFacesGiveTheBurnCode) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  int code = 9;
  EXPECT_EQ(MY_get_solid_face_axis(b, &code), 0);
  EXPECT_EQ(code, 0);
  geomfix::set_int(b, "HAVE_SET_SOLID_FACE_AXIS", 1);
  geomfix::set_int(geomfix::planar_face(b, {1, 0, 0}, 20), "INPUT_POS_X_DIR_FACE", 1);
  EXPECT_EQ(MY_get_solid_face_axis(b, &code), 0);
  geomfix::set_int(geomfix::planar_face(b, {0, 1, 0}, 30), "INPUT_POS_Y_DIR_FACE", 1);
  ASSERT_EQ(MY_get_solid_face_axis(b, &code), 1);
  EXPECT_EQ(code, -1);
}

// A cylinder's axis (0, 0, 1) marked as the positive Z gives -1; marked as
// the negative Z it gives its own direction, 1.
TEST(SolidFaceAxis, AZFaceGivesItsAxisNegatedWhenPositive) {
  for (const char* mark : {"INPUT_POS_Z_DIR_CYLINDER_FACE", "INPUT_NEG_Z_DIR_CYLINDER_FACE"}) {
    SCOPED_TRACE(mark);
    kxtest::fresh_session();
    tag_t c = geomfix::cylinder({0, 0, 0}, 20, 10, {0, 0, 1});
    geomfix::set_int(c, "HAVE_SET_SOLID_FACE_AXIS", 1);
    tag_t side = NULL_TAG;
    for (tag_t f : geomfix::faces(c)) {
      int type = 0;
      UF_MODL_ask_face_type(f, &type);
      if (type == UF_MODL_CYLINDRICAL_FACE) side = f;
    }
    ASSERT_NE(side, NULL_TAG);
    geomfix::set_int(side, mark, 1);
    int code = 0;
    ASSERT_EQ(MY_get_solid_face_axis(c, &code), 1);
    EXPECT_EQ(code, mark[6] == 'P' ? -1 : 1);
  }
}

TEST(LongestEdge, TheFirstVertexOfTheFirstLongestEdge) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  tag_t top = geomfix::planar_face(b, {0, 0, 1}, 50);
  double p[3];
  ASSERT_EQ(MY_face_len_edge_one_point(top, p), 1);
  EXPECT_NEAR(p[2], 50, kTol);
  bool on_long_edge = false;
  for (double x : {0.0, 20.0})
    if (std::fabs(p[0] - x) < kTol) on_long_edge = true;
  EXPECT_TRUE(on_long_edge);
  EXPECT_EQ(MY_face_len_edge_one_point(b, p), 0);
  EXPECT_EQ(geomfix::messages(), " err! face is not solid face. ( MY_face_len_edge_one_point )");
}

// The tilted electrode's point: per axis the mean of its marked faces'
// coordinates; an axis without a face fails with that axis's message.
struct TiltCase {
  const char* name;
  std::vector<Vec> normals;  // outward normals of the marked faces
  bool ok;
  Vec point;
  const char* message;
};

TEST(TiltedElectrode, ThePointFromTheMarkedFaces) {
  const TiltCase cases[] = {
      {"x, two y, z", {{1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, 1}}, true, {10, 5, 2}, ""},
      {"x, y, z", {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, true, {0, 15, -8}, ""},
      {"no z", {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, false, {0, 0, 0}, "没有法向为 Z 向的斜碰数面!"},
      {"no x", {{0, 0, 1}, {0, 1, 0}}, false, {0, 0, 0}, "没有法向为 X 向的斜碰数面!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::fresh_session();
    tag_t b = geomfix::block({0, -5, -8}, {10, 15, 2});
    geomfix::set_name(b, "T1");
    geomfix::set_layer(b, 12);
    std::vector<tag_t> faces;
    for (const auto& n : c.normals) {
      int axis = n[0] != 0 ? 0 : n[1] != 0 ? 1 : 2;
      double lo[3] = {0, -5, -8}, hi[3] = {10, 15, 2};
      faces.push_back(geomfix::planar_face(b, n, (n[axis] > 0 ? hi : lo)[axis]));
      ASSERT_NE(faces.back(), NULL_TAG);
    }
    double p[3] = {0, 0, 0};
    ASSERT_EQ(MY_get_tilt_elec_edm_poin(faces.data(), (int)faces.size(), p, 1), c.ok ? 1 : 0);
    if (c.ok) {
      for (int i = 0; i < 3; i++) EXPECT_NEAR(p[i], c.point[i], kTol);
      EXPECT_EQ(geomfix::messages(), "");
    } else {
      std::string m = geomfix::messages();
      EXPECT_NE(m.find(c.message), std::string::npos) << m;
      EXPECT_NE(m.find(" 12 "), std::string::npos) << m;
      EXPECT_NE(m.find("T1"), std::string::npos) << m;
    }
    // The silent edition of the export commands shows nothing.
    kx::session().transcript.clear();
    MY_get_tilt_elec_edm_poin(faces.data(), (int)faces.size(), p, 0);
    EXPECT_EQ(geomfix::messages(), "");
  }
}

TEST(TiltedElectrode, MarkedFacesAreCollectedUpToFiveAndNeedThree) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
  tag_t faces[GEOM_TILT_FACE_MAX];
  int count = 9;
  auto all = geomfix::faces(b);
  for (int i = 0; i < 2; i++) geomfix::set_int(all[i], "TILT_ELEC_EDM_FACE", 1);
  EXPECT_EQ(MY_get_tilt_elec_edm_face(b, faces, &count), 0);
  EXPECT_EQ(count, 0);
  geomfix::set_int(b, "HAVE_SLANTED_TOUCH_PLANE", 1);
  EXPECT_EQ(MY_get_tilt_elec_edm_face(b, faces, &count), 0);
  EXPECT_EQ(count, 0);
  for (size_t i = 2; i < all.size(); i++) geomfix::set_int(all[i], "TILT_ELEC_EDM_FACE", 1);
  ASSERT_EQ(MY_get_tilt_elec_edm_face(b, faces, &count), 1);
  EXPECT_EQ(count, 5);
  for (int i = 0; i < 5; i++) EXPECT_EQ(faces[i], all[i]);
}

// A round bottom: one circle, or two half circles about one centre.
TEST(RoundBottom, ACylinderElectrodesBottomGivesItsDiameter) {
  kxtest::fresh_session();
  tag_t c = geomfix::cylinder({5, 5, 0}, 20, 12, {0, 0, 1});
  tag_t bottom = geomfix::planar_face(c, {0, 0, -1}, 0);
  ASSERT_NE(bottom, NULL_TAG);
  const double min[3] = {-1, -1, 0}, max[3] = {11, 11, 20};
  double d = 0;
  EXPECT_TRUE(MY_check_elec_edm_face_arc(c, 0, min, max, NULL_TAG, NULL_TAG, bottom, &d));
  EXPECT_NEAR(d, 12, 1e-6);
  tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
  const double bmin[3] = {0, 0, 0}, bmax[3] = {10, 10, 10};
  EXPECT_FALSE(MY_check_elec_edm_face_arc(b, 0, bmin, bmax, NULL_TAG, NULL_TAG,
                                          geomfix::planar_face(b, {0, 0, -1}, 0), &d));
  EXPECT_EQ(d, 0);
}

TEST(TickMark, TwoLinesThroughThePointScaledBySize) {
  kxtest::fresh_session();
  const double at[2] = {0, 0};
  ASSERT_EQ(MY_create_tick_mark(at, 10), 1);
  const double want[2][6] = {{-3.921, 3.576, 0, -0.191, -3.422, 0}, {-0.191, -3.422, 0, 6.138, 7.188, 0}};
  int n = 0;
  for (tag_t t = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_line_type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_line_type, t), n++) {
    ASSERT_LT(n, 2);
    UF_CURVE_line_t line;
    ASSERT_EQ(UF_CURVE_ask_line_data(t, &line), 0);
    for (int i = 0; i < 3; i++) {
      EXPECT_NEAR(line.start_point[i], want[n][i], 1e-9);
      EXPECT_NEAR(line.end_point[i], want[n][3 + i], 1e-9);
    }
  }
  EXPECT_EQ(n, 2);
}

// Base faces of an electrode built on the work coordinate system: found when
// the body is so marked and at least one face is; no code is made.
TEST(BaseFacesWcs, TheMarkedFacesOfAWorkFrameBase) {
  kxtest::fresh_session();
  auto e = geomfix::electrode(-3);
  tag_t edm = 5, bottom = 5;
  geomfix::set_string(e.base_edm, "ELEC_BASE_EDM_FACE_WCS", "1");
  EXPECT_EQ(MY_ask_elec_base_faces_wcs(e.body, &edm, &bottom), 0);
  EXPECT_EQ(edm, NULL_TAG);
  geomfix::set_string(e.body, "IS_WCS_BASE_ELEC", "1");
  ASSERT_EQ(MY_ask_elec_base_faces_wcs(e.body, &edm, &bottom), 1);
  EXPECT_EQ(edm, e.base_edm);
  EXPECT_EQ(bottom, NULL_TAG);
  geomfix::set_string(e.base_bottom, "ELEC_BASE_BOTTOM_FACE_WCS", "1");
  ASSERT_EQ(MY_ask_elec_base_faces_wcs(e.body, &edm, &bottom), 1);
  EXPECT_EQ(bottom, e.base_bottom);
}

// The round-bottom test settles on the planar face whose box is the line's.
TEST(RoundBottom, TheFaceUnderTheMarkerLineIsTested) {
  kxtest::fresh_session();
  tag_t c = geomfix::cylinder({0, 0, 0}, 20, 12, {0, 0, 1});
  tag_t line = geomfix::line({-6, -6, 20}, {6, 6, 20}, 1);
  const double min[3] = {-6, -6, 0}, max[3] = {6, 6, 20};
  double d = 0;
  tag_t wrong = geomfix::faces(c)[0];
  EXPECT_TRUE(MY_check_elec_edm_face_arc(c, 0, min, max, line, NULL_TAG, wrong, &d));
  EXPECT_NEAR(d, 12, 1e-6);
}

// The line's box and the face's are compared as rounded values: a line end
// at z -0.0002 rounds to -0.0, which equals the bottom face's 0.0.
TEST(RoundBottom, ALineEndRoundingToMinusZeroStillFindsTheFace) {
  struct Case {
    const char* what;
    double z0, z1;
    bool found;
  };
  const Case cases[] = {
      {"both ends at 0", 0.0, 0.0, true},
      {"one end rounds to -0.0", -0.0002, 0.0002, true},
      {"both round to -0.0", -0.0004, -0.0001, true},
      {"one end off by a rounding step", -0.0006, 0.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t cyl = geomfix::cylinder({0, 0, 0}, 20, 12, {0, 0, 1});
    tag_t line = geomfix::line({-6, -6, c.z0}, {6, 6, c.z1}, 1);
    const double min[3] = {-6, -6, 0}, max[3] = {6, 6, 20};
    double d = 0;
    EXPECT_EQ(MY_check_elec_edm_face_arc(cyl, 0, min, max, line, NULL_TAG, NULL_TAG, &d), c.found ? TRUE : FALSE);
    EXPECT_NEAR(d, c.found ? 12 : 0, 1e-6);
  }
}

}  // namespace

namespace {

// A marked planar face gives the code of its outward normal: every face of
// a pocketed block, marked in turn, as the EDM-direction face and as the
// negative Z axis face (its direction as it is) and the positive one
// (negated). The -Z bottom gives -1, not the code of the plane's surface.
TEST(MarkedFaceCodes, EachFaceOfABlockGivesItsOutwardCode) {
  struct Case {
    const char* what;
    Vec normal;
    double level;
    int code;   // of the outward normal, z then x then y
  };
  const Case cases[] = {
      {"bottom", {0, 0, -1}, 0, -1},   {"top", {0, 0, 1}, 50, 1},         {"-X side", {-1, 0, 0}, 0, -3},
      {"+X side", {1, 0, 0}, 20, 3},  {"-Y side", {0, -1, 0}, 0, 2},     {"+Y side", {0, 1, 0}, 30, -2},
      {"pocket floor", {0, 0, 1}, 40, 1}, {"pocket wall facing -X", {-1, 0, 0}, 15, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
    geomfix::subtract(b, geomfix::block({5, 5, 40}, {15, 25, 51}));
    tag_t f = geomfix::planar_face(b, c.normal, c.level);
    ASSERT_NE(f, NULL_TAG);
    geomfix::set_int(b, "SOLID_HAVE_EDM_DIR_FACE", 1);
    geomfix::set_int(f, "ELEC_EDM_DIR_FACE", 1);
    tag_t face = NULL_TAG;
    int code = 0;
    double point[3];
    ASSERT_EQ(MY_get_elec_edm_dir_face(b, &face, &code, point), 1);
    EXPECT_EQ(face, f);
    EXPECT_EQ(code, c.code);
    geomfix::set_int(b, "HAVE_SET_SOLID_FACE_AXIS", 1);
    geomfix::set_int(f, "INPUT_NEG_Z_DIR_FACE", 1);
    ASSERT_EQ(MY_get_solid_face_axis(b, &code), 1);
    EXPECT_EQ(code, c.code) << "negative Z face";
    UF_ATTR_delete(f, UF_ATTR_integer, "INPUT_NEG_Z_DIR_FACE");
    geomfix::set_int(f, "INPUT_POS_Z_DIR_FACE", 1);
    ASSERT_EQ(MY_get_solid_face_axis(b, &code), 1);
    EXPECT_EQ(code, -c.code) << "positive Z face";
  }
}

// Marked X and Y faces: the burn code is that of -(X x Y) with the faces'
// outward normals; a face on the far side turns the result over.
TEST(MarkedFaceCodes, XAndYFacesOnEitherSide) {
  struct Case {
    Vec x, y;
    double x_level, y_level;
    int code;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 20, 30, -1},
      {{-1, 0, 0}, {0, 1, 0}, 0, 30, 1},
      {{-1, 0, 0}, {0, -1, 0}, 0, 0, -1},
  };
  for (const auto& c : cases) {
    kxtest::fresh_session();
    tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
    geomfix::set_int(b, "HAVE_SET_SOLID_FACE_AXIS", 1);
    geomfix::set_int(geomfix::planar_face(b, c.x, c.x_level), "INPUT_POS_X_DIR_FACE", 1);
    geomfix::set_int(geomfix::planar_face(b, c.y, c.y_level), "INPUT_POS_Y_DIR_FACE", 1);
    int code = 0;
    ASSERT_EQ(MY_get_solid_face_axis(b, &code), 1);
    EXPECT_EQ(code, c.code) << c.x[0] << " " << c.y[1];
  }
}

}  // namespace
