// The side and top engravings on real electrodes: the number is cut 0.1 mm
// deep (checked by volume), exactly one face carries the engraving marker,
// both lettering sources work, and refused texts leave the part as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "double_line_letters.h"
#include "glyph_frame.h"
#include "engrave_module.h"
#include "kxtest.hpp"
#include "spark_state.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace fs = std::filesystem;

namespace {


tag_t block(double x0, double y0, double z0, double x1, double y1, double z1) {
  char l[3][64];
  char* len[3];
  const double size[3] = {x1 - x0, y1 - y0, z1 - z0};
  for (int i = 0; i < 3; i++) {
    std::snprintf(l[i], sizeof l[i], "%f", size[i]);
    len[i] = l[i];
  }
  double corner[3] = {x0, y0, z0};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature), 0);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  return body;
}

// An electrode burning down (-Z): a base 40 x 30 x 10 on top of a head
// 20 x 15 x 20; the base top face at z = 30 covers the whole box side.
tag_t electrode(const char* name, int layer, double base_x = 40, double base_y = 30) {
  tag_t base = block(-base_x / 2, -base_y / 2, 20, base_x / 2, base_y / 2, 30);
  tag_t head = block(-base_x / 4, -base_y / 4, 0, base_x / 4, base_y / 4, 20);
  EXPECT_EQ(UF_MODL_unite_bodies(base, head), 0);
  EXPECT_EQ(UF_OBJ_set_name(base, name), 0);
  EXPECT_EQ(UF_OBJ_set_layer(base, layer), 0);
  return base;
}

double volume(tag_t body) {
  double acc[11] = {0.99}, props[47] = {0}, stats[13] = {0};
  EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, 1, 3, 1.0, 1, acc, props, stats), 0);
  return props[1] * 1000.0;  // cm3 to mm3
}

std::vector<tag_t> faces_with(tag_t body, const char* title) {
  std::vector<tag_t> out;
  uf_list_p_t list = nullptr;
  EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
  int n = 0;
  UF_MODL_ask_list_count(list, &n);
  for (int i = 0; i < n; i++) {
    tag_t f = NULL_TAG;
    UF_MODL_ask_list_item(list, i, &f);
    int found = 0;
    if (UF_ATTR_find_attribute(f, UF_ATTR_string, title, &found) == 0 && found) out.push_back(f);
  }
  UF_MODL_delete_list(&list);
  return out;
}

int solid_bodies_in_work_part() {
  int n = 0;
  tag_t part = UF_ASSEM_ask_work_part();
  for (tag_t t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, t)) {
    int type = 0, sub = 0;
    UF_OBJ_ask_type_and_subtype(t, &type, &sub);
    if (sub == UF_solid_body_subtype) n++;
  }
  return n;
}

void face_normal(tag_t face, double n[3]) {
  int type = 0, norm_dir = 1;
  double p[3], box[6], r = 0, rd = 0;
  ASSERT_EQ(UF_MODL_ask_face_data(face, &type, p, n, box, &r, &rd, &norm_dir), 0);
}

void set_config(const std::string& conf, const std::string& key, const std::string& value) {
  std::string text = kxtest::read_file(conf + "/config.def");
  std::regex line("(^|\n)" + key + ":[^\n]*");
  ASSERT_TRUE(std::regex_search(text, line)) << key;
  text = std::regex_replace(text, line, "$1" + key + ": " + value);
  kxtest::write_file(conf + "/config.def", text);
}

struct EngraveFixture : ::testing::Test {
  kxtest::TempDir conf;
  void SetUp() override {
    fs::copy(kxtest::source_dir() + "/conf", conf.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    kxtest::fresh_session("insert.prt", conf.path);
  }
  void store(int add_count, int add_space, double height) {
    engrave_settings s{add_count, add_space, height};
    ASSERT_EQ(engrave_settings_write_file("D:\\kx_conf\\temp\\sinker_flank_engrave.dat", &s), 1);
    ASSERT_EQ(engrave_settings_write_file("D:\\kx_conf\\temp\\sinker_crown_engrave.dat", &s), 1);
  }
  std::string messages() { return kx::session().transcript.text_of("message"); }
};

TEST_F(EngraveFixture, SideNumberIsCutIntoTheWidestSideFaceFromBothLetteringSources) {
  struct Case { const char* font; };
  const Case cases[] = {{"0"}, {"1"}};
  std::vector<double> removed_by_font;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("elec_solid_kz_font ") + c.font);
    set_config(conf.path, "elec_solid_kz_font", c.font);
    kxtest::fresh_session("insert.prt", conf.path);
    store(0, 0, 10);
    tag_t e = electrode("E10-8", 5);  // letters with islands
    const double before = volume(e);
    run_side_engrave_module(&e, 1, 0);
    const double removed = before - volume(e);
    removed_by_font.push_back(removed);
    // 8 mm letters on the 40 x 10 face: some letter area, at most the text box, 0.1 deep
    EXPECT_GT(removed, 0.1 * 8 * 8 * 0.2) << messages();
    EXPECT_LT(removed, 0.1 * 39 * 8);
    std::vector<tag_t> marked = faces_with(e, "ELEC_SIDE_KZ_FACE");
    ASSERT_EQ(marked.size(), 1u);
    double n[3];
    face_normal(marked[0], n);
    EXPECT_NEAR(n[1], 1.0, 1e-9);  // the +Y face wins the tie of the 40 mm faces
    EXPECT_EQ(solid_bodies_in_work_part(), 1);  // no letter bodies left lying about
    int layer = 0;
    UF_LAYER_ask_work_layer(&layer);
    EXPECT_EQ(layer, 1);  // the work layer is restored
  }
  // Each run reads the lettering choice afresh: the second run's letters are
  // the other source's, not the first run's kept over.
  ASSERT_EQ(removed_by_font.size(), 2u);
  EXPECT_GT(std::fabs(removed_by_font[0] - removed_by_font[1]), 1e-6);
}

TEST_F(EngraveFixture, SecondRunLeavesOneMarkedFace) {
  store(0, 0, 10);
  tag_t e = electrode("E7", 3);
  run_side_engrave_module(&e, 1, 0);
  ASSERT_EQ(faces_with(e, "ELEC_SIDE_KZ_FACE").size(), 1u);
  run_side_engrave_module(&e, 1, 0);
  EXPECT_EQ(faces_with(e, "ELEC_SIDE_KZ_FACE").size(), 1u);
}

TEST_F(EngraveFixture, TopLinesOfNameCountsAndGapsAreCutIntoTheBaseTopFace) {
  store(1, 1, 10);
  tag_t e = electrode("E3", 2);
  UF_ATTR_value_t v;
  v.type = UF_ATTR_integer;
  v.value.integer = 2;
  UF_ATTR_assign(e, "elec_rough_number", v);
  v.value.integer = 1;
  UF_ATTR_assign(e, "elec_finish_number", v);
  v.type = UF_ATTR_real;
  v.value.real = -0.2;
  UF_ATTR_assign(e, "elec_rough_space", v);
  v.value.real = -0.05;
  UF_ATTR_assign(e, "elec_finish_space", v);
  const double before = volume(e);
  run_top_engrave_module(&e, 1, 0);
  const double removed = before - volume(e);
  EXPECT_GT(removed, 0.5) << messages();
  EXPECT_LT(removed, 0.1 * 40 * 30);
  std::vector<tag_t> marked = faces_with(e, "ELEC_TOP_KZ_FACE");
  ASSERT_EQ(marked.size(), 1u);
  double n[3];
  face_normal(marked[0], n);
  EXPECT_NEAR(n[2], 1.0, 1e-9);
  EXPECT_EQ(solid_bodies_in_work_part(), 1);
}

TEST_F(EngraveFixture, RefusedTextsLeaveThePartAsItWas) {
  // name with a character the letters cannot draw; face too narrow for text
  struct Case { const char* what; const char* name; double base_x, base_y; const char* message; };
  const Case cases[] = {
      {"blank in the name", "E 1", 40, 30, "不支持的字符"},
      {"face too narrow", "E1", 0.9, 0.9, "太窄"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session("insert.prt", conf.path);
    store(0, 0, 10);
    tag_t e = electrode(c.name, 1, c.base_x, c.base_y);
    const double before = volume(e);
    run_side_engrave_module(&e, 1, 0);
    EXPECT_NEAR(volume(e), before, 1e-6);
    EXPECT_EQ(solid_bodies_in_work_part(), 1);
    EXPECT_NE(messages().find(c.message), std::string::npos) << messages();
  }
}

TEST_F(EngraveFixture, ElectrodeWithoutNameIsRefusedBeforeAnythingIsCut) {
  store(0, 0, 10);
  tag_t e = electrode("E1", 1);
  UF_OBJ_delete_name(e);
  const double before = volume(e);
  run_side_engrave_module(&e, 1, 0);
  EXPECT_NEAR(volume(e), before, 1e-6);
  EXPECT_NE(messages().find("没有名称"), std::string::npos) << messages();
}

TEST_F(EngraveFixture, PlainBoxHasNoBaseAndIsRefused) {
  store(0, 0, 10);
  tag_t e = block(0, 0, 0, 30, 20, 10);
  UF_OBJ_set_name(e, "E9");
  const double before = volume(e);
  run_side_engrave_module(&e, 1, 0);
  EXPECT_NEAR(volume(e), before, 1e-6);
  EXPECT_NE(messages().find("两个以上的面"), std::string::npos) << messages();
}

}  // namespace

namespace {

struct LettersFixture : EngraveFixture {
  struct Made {
    int ok = 0;
    int count = 0;
    double volume = 0;
    double box[6] = {1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
  };
  Made letters(const char* text, int plane, double height) {
    Made m;
    tag_t* solids = nullptr;
    const double origin[3] = {0, 0, 0};
    m.ok = create_double_line_wor(text, plane, height, 0.8, origin, 0.0, nullptr, 1, 1, 0.1, &solids, &m.count);
    for (int i = 0; i < m.count; i++) {
      m.volume += volume(solids[i]);
      double b[6];
      UF_MODL_ask_bounding_box(solids[i], b);
      for (int k = 0; k < 3; k++) {
        m.box[k] = std::min(m.box[k], b[k]);
        m.box[3 + k] = std::max(m.box[3 + k], b[3 + k]);
      }
    }
    UF_free(solids);
    return m;
  }
};

TEST_F(LettersFixture, DoubleLineLettersFromTheTemplate) {
  // text, plane code, bodies (one per outline; holes are cut, not counted)
  struct Case { const char* text; int plane; int ok; int bodies; };
  const Case cases[] = {
      {"E10-8", 1, 1, 5},
      {"", 1, 1, 0},
      {"E 1", 1, 0, 0},      // a blank has no glyph: nothing is left behind
      {"\xB4\xD6" "2", 3, 1, 5},  // a two-byte glyph of four outlines and a digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    kxtest::fresh_session("insert.prt", conf.path);
    Made m = letters(c.text, c.plane, 5);
    EXPECT_EQ(m.ok, c.ok);
    EXPECT_EQ(m.count, c.bodies);
    if (c.bodies == 0) {
      EXPECT_EQ(solid_bodies_in_work_part(), 0);
    }
  }
}

TEST_F(LettersFixture, LettersAreCentredThinAndCaseBlind) {
  Made upper = letters("A1", 1, 5);
  Made lower = letters("a1", 1, 5);
  ASSERT_EQ(upper.count, 2);
  EXPECT_NEAR(upper.volume, lower.volume, 1e-6);
  EXPECT_NEAR(upper.box[2], -0.1, 1e-6);  // 2 x depth thick about the text plane
  EXPECT_NEAR(upper.box[5], 0.1, 1e-6);
  EXPECT_NEAR(upper.box[0] + upper.box[3], 0.0, 0.8);  // centred on the origin along the reading direction
  Made side = letters("A1", 3, 5);  // plane code +3: extruded along X, reading along +Y
  EXPECT_NEAR(side.box[0], -0.1, 1e-6);
  EXPECT_NEAR(side.box[3], 0.1, 1e-6);
  EXPECT_GT(side.box[4] - side.box[1], side.box[5] - side.box[2]);
}

// The template letters are drawn one letter high round the middle of their
// cell: two equal glyphs stand one advance (height x width ratio) apart,
// the line centred on the anchor, each special character widening the line
// by half an advance, so that the glyphs lie a quarter advance before the
// anchor for each; an H stands as high as the letters are asked. Measured on
// the solids: the boxes of the two glyphs' bodies.
TEST_F(LettersFixture, GlyphsStandOneAdvanceApartCentredOnTheAnchor) {
  struct Case {
    const char* text;
    double height, middle;   // middle: where the pair's middle lies, in advances from the anchor
  };
  const Case cases[] = {{"HH", 5, 0}, {"11", 3, 0}, {"\xB4\xD6\xB4\xD6", 5, -0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    kxtest::fresh_session("insert.prt", conf.path);
    tag_t* solids = nullptr;
    int count = 0;
    const double origin[3] = {0, 0, 0}, advance = c.height * 0.8;
    ASSERT_EQ(create_double_line_wor(c.text, 1, c.height, 0.8, origin, 0.0, nullptr, 1, 1, 0.1, &solids, &count), 1);
    ASSERT_GE(count, 2);
    // Each glyph's bodies: the first half of the list is the first glyph.
    double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9}, bottom = 1e9, top = -1e9;
    for (int i = 0; i < count; i++) {
      double b[6];
      ASSERT_EQ(UF_MODL_ask_bounding_box(solids[i], b), 0);
      const int glyph = i < count / 2 ? 0 : 1;
      lo[glyph] = std::min(lo[glyph], b[0]);
      hi[glyph] = std::max(hi[glyph], b[3]);
      bottom = std::min(bottom, b[1]);
      top = std::max(top, b[4]);
    }
    UF_free(solids);
    const double first = (lo[0] + hi[0]) / 2, second = (lo[1] + hi[1]) / 2;
    EXPECT_NEAR(second - first, advance, 1e-6) << "one advance apart";
    EXPECT_NEAR((first + second) / 2, c.middle * advance, 1e-6) << "the pair's middle against the anchor";
    if (c.text[0] == 'H') {
      EXPECT_NEAR(top - bottom, c.height, 0.01) << "the letter's height";
    }
  }
}

int curves_in_work_part() {
  int n = 0;
  tag_t part = UF_ASSEM_ask_work_part();
  for (int type : {UF_line_type, UF_spline_type})
    for (tag_t t = UF_OBJ_cycle_objs_in_part(part, type, NULL_TAG); t != NULL_TAG;
         t = UF_OBJ_cycle_objs_in_part(part, type, t))
      n++;
  return n;
}

// Every defining point of a placed line or spline.
std::vector<std::vector<double>> curve_points(tag_t curve) {
  int type = 0, sub = 0;
  UF_OBJ_ask_type_and_subtype(curve, &type, &sub);
  std::vector<std::vector<double>> out;
  if (type == UF_line_type) {
    UF_CURVE_line_t l;
    EXPECT_EQ(UF_CURVE_ask_line_data(curve, &l), 0);
    out.push_back({l.start_point[0], l.start_point[1], l.start_point[2]});
    out.push_back({l.end_point[0], l.end_point[1], l.end_point[2]});
    return out;
  }
  int degree = 0, periodic = 0, n = 0;
  UF_CURVE_pt_slope_crvatr_t* pts = nullptr;
  double* params = nullptr;
  EXPECT_EQ(UF_CURVE_ask_spline_thru_pts(curve, &degree, &periodic, &n, &pts, &params), 0);
  for (int i = 0; i < n; i++) out.push_back({pts[i].point[0], pts[i].point[1], pts[i].point[2]});
  UF_free(pts);
  UF_free(params);
  return out;
}

TEST_F(LettersFixture, EveryGlyphOfTheTemplateExtrudesIntoLetters) {
  std::vector<std::string> characters;
  for (const char* c = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ_-#.*+/\\!@$%^&()=|<>?"; *c; c++)
    characters.push_back(std::string(1, *c));
  for (const char* two : {"\xB4\xD6", "\xD6\xD0", "\xBE\xAB"}) characters.push_back(two);
  for (const std::string& c : characters) {
    SCOPED_TRACE(c);
    Made m = letters(c.c_str(), 1, 5);
    EXPECT_EQ(m.ok, 1);
    EXPECT_GE(m.count, 1);
    EXPECT_GT(m.volume, 0.0);
    EXPECT_LT(m.volume, 5.0 * 5.0 * 0.2 * 1.2);  // within its cell, 0.2 thick
  }
}

TEST_F(LettersFixture, CurveModeLaysTheColouredOutlinesIntoThePlane) {
  // text, plane code, axis that stays 0 in the plane, ok
  struct Case { const char* text; int plane; int flat_axis; int ok; };
  const Case cases[] = {
      {"O8", 1, 2, 1},   // curved glyphs: splines
      {"H1", 3, 0, 1},   // straight glyphs: lines, in the YZ plane
      {"S", -2, 1, 1},
      {"", 1, 2, 1},
      {"O 8", 1, 2, 0},  // a blank has no glyph: no curve is left behind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    kxtest::fresh_session("insert.prt", conf.path);
    uf_list_p_t list = nullptr;
    tag_t* solids = nullptr;
    int count = -1;
    const double origin[3] = {0, 0, 0};
    const int colour = 186;
    const int ok = create_double_line_wor(c.text, c.plane, 5, 0.8, origin, 0.0, &list, colour, 0, 0.1, &solids, &count);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(solid_bodies_in_work_part(), 0);
    if (!c.ok) {
      EXPECT_EQ(curves_in_work_part(), 0);
      continue;
    }
    int n = 0, splines = 0;
    ASSERT_NE(list, nullptr);
    UF_MODL_ask_list_count(list, &n);
    EXPECT_EQ(n, curves_in_work_part());
    EXPECT_EQ(n > 0, c.text[0] != 0);
    for (int i = 0; i < n; i++) {
      tag_t t = NULL_TAG;
      UF_MODL_ask_list_item(list, i, &t);
      int type = 0, sub = 0;
      UF_OBJ_ask_type_and_subtype(t, &type, &sub);
      splines += type == UF_spline_type;
      UF_OBJ_disp_props_t p;
      UF_OBJ_ask_display_properties(t, &p);
      EXPECT_EQ(p.color, colour);
      for (const auto& q : curve_points(t)) {
        EXPECT_NEAR(q[c.flat_axis], 0.0, 1e-9);
        for (int k = 0; k < 3; k++) EXPECT_LE(std::fabs(q[k]), 5.0 * 0.8 * 2);  // within the text's cells
      }
    }
    EXPECT_EQ(splines > 0, std::string(c.text).find_first_of("OS8") != std::string::npos);
    UF_MODL_delete_list(&list);
  }
}

TEST_F(LettersFixture, SplineCopyMapsItsPointsAndKeepsItsForm) {
  UF_CURVE_pt_slope_crvatr_t src[3] = {};
  const double at[3][3] = {{0, 0, 0}, {0.25, 0.5, 0}, {0.5, 0, 0}};
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) src[i].point[k] = at[i][k];
  tag_t spline = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_spline_thru_pts(3, 0, 3, src, nullptr, 0, &spline), 0);
  const double origin[3] = {10, 20, 30};
  // plane code, angle, ok
  struct Case { int plane; double angle; int ok; };
  const Case cases[] = {{1, 0, 1}, {-1, 0, 1}, {2, 30, 1}, {-2, 0, 1}, {3, 0, 1}, {-3, 90, 1}, {4, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane);
    tag_t copy = NULL_TAG;
    EXPECT_EQ(MY_transform_text_spline(spline, &copy, 2.0, c.plane, 5, 0.8, origin, c.angle), c.ok);
    if (!c.ok) {
      EXPECT_EQ(copy, NULL_TAG);
      EXPECT_NE(messages().find("dir err!"), std::string::npos);
      continue;
    }
    int degree = 0, periodic = -1, n = 0;
    UF_CURVE_pt_slope_crvatr_t* pts = nullptr;
    double* params = nullptr;
    ASSERT_EQ(UF_CURVE_ask_spline_thru_pts(copy, &degree, &periodic, &n, &pts, &params), 0);
    EXPECT_EQ(degree, 3);
    EXPECT_EQ(periodic, 0);
    ASSERT_EQ(n, 3);
    for (int i = 0; i < 3; i++) {
      double want[3];
      ASSERT_EQ(glyph_map_point(at[i], 2.0, c.plane, 5, 0.8, origin, c.angle, want), 1);
      for (int k = 0; k < 3; k++) EXPECT_NEAR(pts[i].point[k], want[k], 1e-9);
    }
    UF_free(pts);
    UF_free(params);
  }
}

}  // namespace

namespace {

TEST(EngraveOrder, ElectrodesAreEngravedInLayerOrder) {
  kxtest::fresh_session("insert.prt");
  // layers as picked, then as engraved; equal layers keep their pick order
  struct Case { std::vector<int> picked, sorted; };
  const Case cases[] = {{{5, 3, 4}, {3, 4, 5}}, {{2, 1, 2, 1}, {1, 1, 2, 2}}, {{7}, {7}}};
  for (const Case& c : cases) {
    std::vector<tag_t> e;
    for (int layer : c.picked) e.push_back(electrode("E", layer));
    std::vector<tag_t> original = e;
    engrave_sort_by_layer(ENGRAVE_SIDE, e.data(), (int)e.size());
    std::vector<int> layers;
    for (tag_t t : e) {
      UF_OBJ_disp_props_t p;
      UF_OBJ_ask_display_properties(t, &p);
      layers.push_back(p.layer);
    }
    EXPECT_EQ(layers, c.sorted);
    if (c.picked.size() == 4) {
      EXPECT_EQ(e[0], original[1]);  // stable among equal layers
      EXPECT_EQ(e[1], original[3]);
    }
  }
}

}  // namespace

namespace {

TEST(GlyphTemplate, EveryCharacterHasClosedOutlinesOnItsLayer) {
  kxtest::fresh_session("insert.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t st{};
  ASSERT_EQ(UF_PART_open_quiet("D:\\kx_conf\\temp\\kx_part.prt", &part, &st), 0);
  UF_PART_free_load_status(&st);
  std::vector<int> lines(256, 0), splines(256, 0), outlines(256, 0);
  for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
    int type = 0, sub = 0;
    UF_OBJ_ask_type_and_subtype(t, &type, &sub);
    if (type != UF_line_type && type != UF_spline_type) continue;
    UF_OBJ_disp_props_t p;
    UF_OBJ_ask_display_properties(t, &p);
    ASSERT_GE(p.layer, 1);
    ASSERT_LE(p.layer, 255);
    (type == UF_line_type ? lines : splines)[p.layer]++;
    UF_ATTR_value_t v;
    if (UF_ATTR_read_value(t, "BORD", UF_ATTR_integer, &v) == 0 && v.type && v.value.integer > 0) outlines[p.layer]++;
  }
  // curved glyphs are drawn with splines, straight ones with lines only
  struct Shape { char character; bool curved; };
  const Shape shapes[] = {{'O', true}, {'0', true}, {'S', true}, {'8', true}, {'(', true},
                          {'H', false}, {'E', false}, {'1', false}, {'-', false}, {'#', false}};
  for (const Shape& sh : shapes) {
    const int l = glyph_template_layer((unsigned char)sh.character);
    if (sh.curved) EXPECT_GT(splines[l], 0) << sh.character;
    else EXPECT_EQ(splines[l], 0) << sh.character;
  }
  std::vector<int> layers;
  for (int l = 1; l <= 57; l++) layers.push_back(l);
  for (int l = 201; l <= 203; l++) layers.push_back(l);
  for (int l : layers) {
    EXPECT_GE(lines[l] + splines[l], 2) << "layer " << l;
    EXPECT_GE(outlines[l], 2) << "layer " << l;
  }
  for (int l = 58; l <= 200; l++) EXPECT_EQ(lines[l] + splines[l], 0) << "layer " << l;
  // each character's layer as the lettering looks it up
  EXPECT_EQ(glyph_template_layer('0'), 10);
  EXPECT_EQ(glyph_template_layer('z'), 36);
  EXPECT_EQ(glyph_template_layer('?'), 57);
  EXPECT_EQ(glyph_template_layer(' '), 0);
}

}  // namespace
