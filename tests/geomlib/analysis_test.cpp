// The electrode analysis for the EDM sheets, in both editions: electrodes
// with a base in each direction, touch lines on their layers, marked faces,
// stored touch-off values, tilted electrodes and the endings with messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kx_fault.h"
#include "elec_fixtures.hpp"
#include "geomlib.h"
#include "kxtest.hpp"
#include "uf_modl.h"

using geomfix::Box;
using geomfix::Vec;

namespace {

const int kCodes[6] = {1, -1, 2, -2, 3, -3};

typedef int (*AnalyseFn)(tag_t, elec_data_record*, int, int, int, int, int, int, char*);

struct Edition {
  const char* name;
  AnalyseFn fn;
};
const Edition kEditions[] = {{"layer", analy_elec_data_new}, {"distance", analy_elec_data_new_dist}};

void expect_point(const double* p, const Vec& want, double tol = 1e-3) {
  for (int i = 0; i < 3; i++) EXPECT_NEAR(p[i], want[i], tol) << "coordinate " << i;
}

void expect_box(const double* min, const double* max, const Box& want, double tol = 1e-3) {
  expect_point(min, want.min, tol);
  expect_point(max, want.max, tol);
}

Vec add(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

// A record as a sheet command holds it: its own numbering and list link.
elec_data_record sheet_record(elec_data_record* next) {
  elec_data_record rec;
  std::memset(&rec, 0x5a, sizeof rec);
  rec.sheet_count = 4;
  rec.sheet_no = 2;
  rec.next = next;
  return rec;
}

// Base faces marked and a touch line along the diagonal of the EDM face:
// the record comes from the EDM face, in every direction and both editions.
TEST(AnalysisByLayer, MarkedBaseAndTouchLineOnTheEdmFace) {
  for (const auto& ed : kEditions) {
    for (int dir : kCodes) {
      for (bool marked : {true, false}) {
        SCOPED_TRACE(std::string(ed.name) + " dir " + std::to_string(dir) + (marked ? " marked" : " unmarked"));
        kxtest::fresh_session();
        const Vec off{12, -4, 7};
        auto e = geomfix::electrode(dir, off);
        if (marked) geomfix::mark_base(e);
        geomfix::set_layer(e.body, 21);
        geomfix::set_name(e.body, "E7");
        geomfix::set_string(e.body, "ELEC_BELONG_M_NO", "M1234");
        geomfix::set_string(e.body, "elec_belong_mr_no", "MR-9");
        geomfix::line(add(geomfix::along_code(dir, 50, 50, 10), off), add(geomfix::along_code(dir, 60, 60, 10), off), 21);
        tag_t line = geomfix::line(add(geomfix::along_code(dir, -20, -15, 25), off),
                                   add(geomfix::along_code(dir, 20, 15, 25), off), 21);
        elec_data_record tail;
        elec_data_record rec = sheet_record(&tail);
        char msg[256] = "stale";
        ASSERT_EQ(ed.fn(e.body, &rec, 21, 3, 2, 0, 1, 1, msg), 1);
        EXPECT_STREQ(msg, "");
        EXPECT_EQ(rec.elec_tag, e.body);
        EXPECT_EQ(rec.elec_dir, dir);
        EXPECT_EQ(rec.touch_line_tag, line);
        expect_point(rec.elec_point, add(geomfix::along_code(dir, 0, 0, 25), off));
        expect_box(rec.elec_box_min, rec.elec_box_max, e.box);
        expect_box(rec.elec_body_min, rec.elec_body_max, e.body_box);
        EXPECT_EQ(rec.elec_top_face, e.base_bottom);
        EXPECT_EQ(rec.elec_edm_face, e.base_edm);
        EXPECT_EQ(rec.abnormal_elec, 0);
        EXPECT_EQ(rec.have_att_side_pt, 0);
        EXPECT_EQ(rec.chamfer_corner, 0);
        EXPECT_STREQ(rec.elec_name, "E7");
        EXPECT_STREQ(rec.elec_belong_m_no, "M1234");
        EXPECT_STREQ(rec.elec_belong_mr_no, "MR-9");
        EXPECT_EQ(rec.layer_info[0], 21);
        EXPECT_EQ(rec.layer_info[1], 3);
        EXPECT_EQ(rec.layer_info[2], 2);
        EXPECT_EQ(rec.sheet_count, 4);
        EXPECT_EQ(rec.sheet_no, 2);
        EXPECT_EQ(rec.next, &tail);
        EXPECT_EQ(rec.is_tilt_elec, 0);
        EXPECT_EQ(rec.tilt_edm_faces[0], NULL_TAG);
      }
    }
  }
}

// A line along the diagonal of a side of the box gives that side's code and
// the side's middle; the point lies at the box's end, so the top-face
// analysis cannot complete and the record stays abnormal.
TEST(AnalysisByLayer, TouchLineOnABoxSide) {
  for (const auto& ed : kEditions) {
    for (int dir : kCodes) {
      SCOPED_TRACE(std::string(ed.name) + " dir " + std::to_string(dir));
      kxtest::fresh_session();
      auto e = geomfix::electrode(dir);
      geomfix::set_layer(e.body, 3);
      tag_t line = geomfix::line(geomfix::along_code(dir, 20, -15, 35), geomfix::along_code(dir, -20, 15, 35), 3);
      elec_data_record rec;
      char msg[256];
      ASSERT_EQ(ed.fn(e.body, &rec, 3, 1, 1, 0, 1, 2, msg), 1);
      EXPECT_EQ(rec.elec_dir, dir);
      EXPECT_EQ(rec.touch_line_tag, line);
      expect_point(rec.elec_point, geomfix::along_code(dir, 0, 0, 35));
      expect_box(rec.elec_box_min, rec.elec_box_max, e.box);
      EXPECT_EQ(rec.abnormal_elec, 1);
      EXPECT_EQ(rec.elec_edm_face, NULL_TAG);
    }
  }
}

TEST(AnalysisByLayer, TheFirstMatchingLineInLayerOrderWins) {
  kxtest::fresh_session();
  auto e = geomfix::electrode(1);
  geomfix::set_layer(e.body, 3);
  tag_t side = geomfix::line({20, -15, 0}, {20, 15, 35}, 3);   // maximum X side
  geomfix::line({-20, -15, 0}, {20, 15, 0}, 3);                 // bottom side
  elec_data_record rec;
  char msg[256];
  ASSERT_EQ(analy_elec_data_new(e.body, &rec, 3, 1, 1, 0, 1, 1, msg), 1);
  EXPECT_EQ(rec.touch_line_tag, side);
  EXPECT_EQ(rec.elec_dir, 3);
}

TEST(AnalysisByLayer, AnEdmDirectionFaceTakesPrecedenceOverATouchLine) {
  for (const auto& ed : kEditions) {
    SCOPED_TRACE(ed.name);
    kxtest::fresh_session();
    auto e = geomfix::electrode(1);
    geomfix::set_layer(e.body, 3);
    geomfix::line({-20, -15, 35}, {20, 15, 35}, 3);
    geomfix::set_int(e.body, "SOLID_HAVE_EDM_DIR_FACE", 1);
    tag_t side = geomfix::planar_face(e.body, {1, 0, 0}, 20);
    geomfix::set_int(side, "ELEC_EDM_DIR_FACE", 1);
    elec_data_record rec;
    char msg[256];
    ASSERT_EQ(ed.fn(e.body, &rec, 3, 1, 1, 0, 1, 1, msg), 1);
    EXPECT_EQ(rec.touch_line_tag, NULL_TAG);
    EXPECT_EQ(rec.edm_dir_face, side);
    EXPECT_EQ(rec.elec_dir, 3);
    expect_point(rec.elec_point, {20, 0, 30});
  }
}

TEST(AnalysisByLayer, StoredTouchOffValuesAreKeptBesideTheTouchLine) {
  kxtest::fresh_session();
  auto e = geomfix::electrode(1);
  geomfix::set_layer(e.body, 3);
  geomfix::line({-20, -15, 35}, {20, 15, 35}, 3);
  geomfix::set_real(e.body, "s_x", 1.5);
  geomfix::set_real(e.body, "s_y", -2.5);
  geomfix::set_real(e.body, "s_z", 10);
  elec_data_record rec;
  char msg[256];
  ASSERT_EQ(analy_elec_data_new(e.body, &rec, 3, 1, 1, 0, 1, 1, msg), 1);
  EXPECT_EQ(rec.have_att_side_pt, 1);
  expect_point(rec.att_side_pt, {1.5, -2.5, 10});
  // The top-face analysis ran from the stored point, which lies inside.
  EXPECT_EQ(rec.abnormal_elec, 0);
  expect_box(rec.elec_body_min, rec.elec_body_max, Box{{-10, -5, 0}, {10, 5, 10}});
}

// A plain block: every face covers a side, so there is no single reference
// face; only method 3 with stored values ends well, and only it composes a
// message when it does not.
struct NoReferenceCase {
  const char* name;
  int method;
  bool values;
  int auto_dir;
  int result;
  const char* msg;
};

const NoReferenceCase kNoReference[] = {
    {"method 1, values", 1, true, 1, 0, ""},
    {"method 2, no values", 2, false, 1, 0, ""},
    {"method 3, no values", 3, false, 1, 0, "图层 5 上的电极找不到唯一的基准面"},
    {"method 3, values, no auto direction", 3, true, 0, 0, "图层 5 上的电极找不到唯一的基准面"},
    {"method 3, values, auto direction", 3, true, 1, 1, ""},
};

TEST(AnalysisByLayer, NoSingleReferenceFaceEndings) {
  for (const auto& ed : kEditions) {
    for (const auto& c : kNoReference) {
      SCOPED_TRACE(std::string(ed.name) + " " + c.name);
      kxtest::fresh_session();
      tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
      geomfix::set_layer(b, 5);
      if (c.values) {
        geomfix::set_real(b, "s_x", 10);
        geomfix::set_real(b, "s_y", 15);
        geomfix::set_real(b, "s_z", 25);
      }
      elec_data_record rec;
      char msg[256];
      ASSERT_EQ(ed.fn(b, &rec, 5, 1, 1, c.auto_dir, -3, c.method, msg), c.result);
      std::string m = kxtest::gbk(c.msg);
      EXPECT_EQ(std::string(msg).substr(0, m.size()), m);
      if (c.result == 1) {
        EXPECT_EQ(rec.elec_dir, -3);
        EXPECT_EQ(rec.elec_top_face, NULL_TAG);
        EXPECT_EQ(rec.have_att_side_pt, 1);
        expect_point(rec.elec_point, {0, 0, 0});
        expect_point(rec.att_side_pt, {10, 15, 25});
        expect_box(rec.elec_box_min, rec.elec_box_max, Box{{0, 0, 0}, {20, 30, 50}});
      }
    }
  }
}

TEST(AnalysisByLayer, RefusalsShowTheirMessageAndEmptyTheMessageBuffer) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
  elec_data_record rec;
  char msg[256] = "old";
  EXPECT_EQ(analy_elec_data_new(NULL_TAG, &rec, 1, 1, 1, 1, 1, 3, msg), 0);
  EXPECT_STREQ(msg, "");
  EXPECT_EQ(analy_elec_data_new_dist(geomfix::faces(b)[0], &rec, 1, 1, 1, 1, 1, 3, msg), 0);
  EXPECT_EQ(geomfix::messages(), "err! elec_tag is null.err! elec_tag is not solid_body type ");
}

// Tilted electrode: the point from its marked faces; a plain shape gives no
// direction, so the automatic direction decides.
TEST(AnalysisByLayer, TiltedElectrodeFromItsMarkedFaces) {
  for (const auto& ed : kEditions) {
    for (int auto_dir : {0, 1}) {
      SCOPED_TRACE(std::string(ed.name) + " auto " + std::to_string(auto_dir));
      kxtest::fresh_session();
      tag_t b = geomfix::block({0, -5, -8}, {10, 15, 2});
      geomfix::set_layer(b, 8);
      geomfix::set_int(b, "HAVE_SLANTED_TOUCH_PLANE", 1);
      tag_t marked[4] = {geomfix::planar_face(b, {1, 0, 0}, 10), geomfix::planar_face(b, {0, -1, 0}, -5),
                         geomfix::planar_face(b, {0, 1, 0}, 15), geomfix::planar_face(b, {0, 0, 1}, 2)};
      for (tag_t f : marked) geomfix::set_int(f, "TILT_ELEC_EDM_FACE", 1);
      elec_data_record rec;
      char msg[256];
      int result = ed.fn(b, &rec, 8, 1, 1, auto_dir, -2, 3, msg);
      EXPECT_EQ(rec.is_tilt_elec, 1);
      expect_point(rec.elec_point, {10, 5, 2});
      int kept = 0;
      for (tag_t f : rec.tilt_edm_faces) kept += f != NULL_TAG;
      EXPECT_EQ(kept, 4);
      if (!auto_dir) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(std::string(msg).substr(0, 4), kxtest::gbk("图层"));
        continue;
      }
      ASSERT_EQ(result, 1);
      EXPECT_EQ(rec.elec_dir, -2);
      expect_box(rec.elec_box_min, rec.elec_box_max, Box{{0, -5, -8}, {10, 15, 2}});
    }
  }
}

// The kept method-1 box serves only the electrode it was measured for: when
// the next electrode's method-1 box fails, its side fallback does not take
// the earlier electrode's level.
TEST(AnalysisByLayer, TheKeptBoxOfAnEarlierElectrodeIsNotReused) {
  kxtest::fresh_session();
  auto a = geomfix::electrode(1);
  auto b = geomfix::electrode(1, {100, 0, -25});
  geomfix::set_layer(a.body, 3);
  geomfix::set_layer(b.body, 4);
  geomfix::line({-20, -15, 35}, {20, 15, 35}, 3);
  geomfix::line({80, -15, 10}, {120, 15, 10}, 4);
  elec_data_record rec;
  char msg[256];
  ASSERT_EQ(analy_elec_data_new(a.body, &rec, 3, 1, 1, 0, 1, 1, msg), 1);
  // The second electrode's method-1 box fails ...
  kx_fail_call("UF_MODL_ask_body_type", 2, 9000);
  EXPECT_EQ(analy_elec_data_new(b.body, &rec, 4, 1, 1, 0, 1, 1, msg), 0);
  // ... and with method 2 its working end cannot be measured exactly.
  kx_fail_call("kx_ask_plane_distance", 1, 9000);
  ASSERT_EQ(analy_elec_data_new(b.body, &rec, 4, 1, 1, 0, 1, 2, msg), 1);
  EXPECT_NEAR(rec.elec_box_min[2], -25, 1e-6);
  EXPECT_NEAR(rec.elec_box_max[2], 10, 1e-6);
}

// With its own kept box the fallback sets the working end at a flat face there.
TEST(AnalysisByLayer, SideFallbackUsesTheElectrodesOwnKeptBox) {
  kxtest::fresh_session();
  auto e = geomfix::electrode(1);
  geomfix::set_layer(e.body, 3);
  geomfix::line({-20, -15, 35}, {20, 15, 35}, 3);
  kx_fail_call("kx_ask_plane_distance", 1, 9000);
  elec_data_record rec;
  char msg[256];
  ASSERT_EQ(analy_elec_data_new(e.body, &rec, 3, 1, 1, 0, 1, 1, msg), 1);
  EXPECT_NEAR(rec.elec_box_min[2], 0, 1e-6);
}

TEST(AnalysisByLayer, OwnerNumbersLongerThanTheirFieldsAreCut) {
  kxtest::fresh_session();
  auto e = geomfix::electrode(1);
  geomfix::mark_base(e);
  geomfix::set_layer(e.body, 3);
  geomfix::line({-20, -15, 25}, {20, 15, 25}, 3);
  std::string long_no(120, 'M');
  geomfix::set_string(e.body, "ELEC_BELONG_M_NO", long_no.c_str());
  elec_data_record rec;
  char msg[256];
  ASSERT_EQ(analy_elec_data_new(e.body, &rec, 3, 1, 1, 0, 1, 1, msg), 1);
  EXPECT_EQ(std::string(rec.elec_belong_m_no), std::string(GEOM_BELONG_NO_SIZE - 1, 'M'));
  EXPECT_STREQ(rec.elec_belong_mr_no, "");
}

// A slot across the base splits the EDM face in two coplanar pieces: only
// their merged plane has the reference face's outline. The layer edition
// merges planes and takes the larger piece; the distance edition does not
// merge and, without stored values, ends with its message.
TEST(AnalysisByLayer, AnEdmFaceSplitByASlotIsFoundByItsMergedPlane) {
  kxtest::fresh_session();
  tag_t base = geomfix::subtract(geomfix::block({-20, -15, 25}, {20, 15, 35}), geomfix::block({12, -16, 24}, {13, 16, 27}));
  tag_t body = geomfix::unite(base, geomfix::block({-10, -5, 0}, {10, 5, 25}));
  geomfix::set_layer(body, 9);
  tag_t line = geomfix::line({-20, -15, 25}, {20, 15, 25}, 9);
  tag_t larger = NULL_TAG;
  for (tag_t f : geomfix::faces(body)) {
    double min[3], max[3];
    if (MY_face_box(f, min, max) == 1 && min[2] == 25 && max[2] == 25 && min[0] == -20) larger = f;
  }
  ASSERT_NE(larger, NULL_TAG);
  elec_data_record rec;
  char msg[256];
  ASSERT_EQ(analy_elec_data_new(body, &rec, 9, 1, 1, 0, 1, 3, msg), 1);
  EXPECT_EQ(rec.elec_edm_face, larger);
  EXPECT_EQ(rec.touch_line_tag, line);
  EXPECT_EQ(rec.elec_top_face, geomfix::planar_face(body, {0, 0, 1}, 35));
  expect_point(rec.elec_point, {0, 0, 25});
  EXPECT_EQ(analy_elec_data_new_dist(body, &rec, 9, 1, 1, 0, 1, 3, msg), 0);
  EXPECT_EQ(std::string(msg), kxtest::gbk("图层 9 上的电极找不到与基准面平行的放电面*又没有单边碰数值 (s_x, s_y, s_z) 或无法确定方向!"));
}

// An electrode with a round working end: its box reaches the end's pole in
// both editions, whatever the method.
TEST(AnalysisByLayer, ARoundWorkingEndGetsItsExactExtent) {
  for (const auto& ed : kEditions) {
    for (int method : {1, 2}) {
      SCOPED_TRACE(std::string(ed.name) + " method " + std::to_string(method));
      kxtest::fresh_session();
      tag_t base = geomfix::block({-20, -15, 25}, {20, 15, 35});
      double centre[3] = {0, 0, 25};
      char diameter[] = "20";
      tag_t feature = NULL_TAG, ball = NULL_TAG;
      ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, diameter, &feature), 0);
      ASSERT_EQ(UF_MODL_ask_feat_body(feature, &ball), 0);
      tag_t e = geomfix::unite(base, ball);
      geomfix::set_layer(e, 3);
      geomfix::line({-20, -15, 35}, {20, 15, 35}, 3);
      elec_data_record rec;
      char msg[256];
      ASSERT_EQ(ed.fn(e, &rec, 3, 1, 1, 0, 1, method, msg), 1);
      EXPECT_EQ(rec.elec_dir, 1);
      expect_box(rec.elec_box_min, rec.elec_box_max, Box{{-20, -15, 15}, {20, 15, 35}});
    }
  }
}

}  // namespace
