// Solid lettering: letters with holes and islands become the right number
// of solids with the right volume (outer area minus holes plus islands,
// times the extrusion length), in each orientation; outline mode draws
// lines only; a missing catalogue text stops everything.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kx_fault.h"
#include "elecrecord.h"
#include "elecrecord_internal.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

const char kCatalogue[] =
    "create_double_line_wor_01:\n生成字体实体\ncreate_double_line_wor_02:\n生成字体轮廓线\n"
    "create_double_line_wor_03:\n字体生成失败\n";

struct Conf {
  kxtest::TempDir dir;
  explicit Conf(bool with_texts) {
    std::filesystem::create_directories(dir.file("lang"));
    kxtest::write_file(dir.file("lang/my_func.txt"),
                       kxtest::gbk(with_texts ? kCatalogue : "create_double_line_wor_01:\nx\n"));
    kxtest::fresh_session("letters.prt", dir.path);
  }
};

double contour_area(const glyph_contour *c) {
  double a = 0.0;
  for (const glyph_point *p = c->points; p && p->next; p = p->next) a += p->x * p->next->y - p->next->x * p->y;
  return std::fabs(a) / 2.0;
}

// The inked area of the laid-out text: contours at even nesting depth add,
// at odd depth subtract.
double inked_area(const std::string &text, double h, double w) {
  glyph_outline_list *glyphs = nullptr;
  double centre[3], width;
  EXPECT_EQ(MY_build_glyph_contours(text.c_str(), "Arial", h, w, 0.2, &glyphs, centre, &width), 1);
  MY_glyph_loops_orient(glyphs);
  double total = 0.0;
  for (glyph_outline_list *g = glyphs; g; g = g->next) {
    for (glyph_contour *c = g->contours; c; c = c->next) {
      int depth = 0;
      for (glyph_contour *d = g->contours; d; d = d->next)
        if (d != c && MY_glyph_loop_inside(d->points, c->points)) ++depth;
      total += (depth % 2 == 0 ? 1 : -1) * contour_area(c);
    }
  }
  MY_glyph_words_free(&glyphs);
  return total;
}

double volume_of(tag_t body) {
  double acc[11] = {0.01}, props[47] = {0}, stats[13] = {0};
  EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, 1, 3, 1.0, 1, acc, props, stats), 0);
  return props[1] * 1000.0;  // cm3 to mm3
}

int bodies_in_part() {
  int n = 0;
  tag_t part = UF_PART_ask_display_part();
  for (tag_t t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, t)) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
    if (subtype == UF_solid_body_subtype) ++n;
  }
  return n;
}

struct LetterCase {
  const char *utf8;
  int solids;
};

TEST(FontSolids, HolesAndIslands) {
  const LetterCase cases[] = {
      // text   solids
      {"o", 1},   // outer loop minus its hole
      {"B", 1},   // two holes
      {"8", 1},
      {"i", 2},   // stem and dot
      {"回", 2},  // outer with hole, island with its own hole
      {"中", 1},
      {"A8", 2},
  };
  const double h = 10.0, w = 0.8, depth = 1.0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.utf8);
    Conf conf(true);
    std::string text = kxtest::gbk(c.utf8);
    const double origin[3] = {0, 0, 0};
    tag_t *solids = nullptr;
    int count = -1;
    ASSERT_EQ(MY_create_font_word_solids(text.c_str(), 1, h, w, origin, 0.0, nullptr, 0, 1, depth, &solids, &count), 1);
    ASSERT_EQ(count, c.solids);
    EXPECT_EQ(bodies_in_part(), c.solids);
    double volume = 0.0;
    for (int i = 0; i < count; ++i) volume += volume_of(solids[i]);
    UF_free(solids);
    double expected = inked_area(text, h, w) * (depth + 0.1);
    EXPECT_NEAR(volume, expected, 0.01 * expected);
  }
}

TEST(FontSolids, EmptyTextMakesNothing) {
  Conf conf(true);
  const double origin[3] = {0, 0, 0};
  tag_t *solids = reinterpret_cast<tag_t *>(0x1);
  int count = -1;
  EXPECT_EQ(MY_create_font_word_solids("", 1, 5, 0.8, origin, 0, nullptr, 0, 1, 0.5, &solids, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(solids, nullptr);
  uf_list_p_t lines = nullptr;
  EXPECT_EQ(MY_create_font_word_solids("", 1, 5, 0.8, origin, 0, &lines, 0, 0, 0.5, &solids, &count), 1);
  int n = -1;
  UF_MODL_ask_list_count(lines, &n);
  EXPECT_EQ(n, 0);
  UF_MODL_delete_list(&lines);
}

struct OrientationCase {
  int dir;
  int axis;        // the normal's axis
  double low, high;  // the solids' extent along it
};

TEST(FontSolids, Orientations) {
  // depth 2 below the text plane, 0.1 above it towards the viewer.
  const OrientationCase cases[] = {
      // dir axis  low   high
      {1, 2, -2.0, 0.1},
      {-1, 2, -0.1, 2.0},
      {2, 1, -0.1, 2.0},
      {-2, 1, -2.0, 0.1},
      {3, 0, -2.0, 0.1},
      {-3, 0, -0.1, 2.0},
      {7, 2, -2.0, 0.1},  // an unknown code lies like 1
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.dir);
    Conf conf(true);
    const double origin[3] = {0, 0, 0};
    tag_t *solids = nullptr;
    int count = 0;
    ASSERT_EQ(MY_create_font_word_solids("L", c.dir, 10, 1, origin, 0, nullptr, 0, 1, 2.0, &solids, &count), 1);
    ASSERT_EQ(count, 1);
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(solids[0], box), 0);
    EXPECT_NEAR(box[c.axis], c.low, 1e-6);
    EXPECT_NEAR(box[c.axis + 3], c.high, 1e-6);
    // The text's box is centred on the origin in the text plane.
    for (int k = 0; k < 3; ++k) {
      if (k == c.axis) continue;
      EXPECT_NEAR(box[k] + box[k + 3], 0.0, 1e-6) << "axis " << k;
    }
    UF_free(solids);
  }
}

TEST(FontSolids, TurnedAboutTheNormal) {
  Conf conf(true);
  const double origin[3] = {5, 5, 0};
  tag_t *solids = nullptr;
  int count = 0;
  ASSERT_EQ(MY_create_font_word_solids("I", 1, 10, 1, origin, 90.0, nullptr, 0, 1, 1.0, &solids, &count), 1);
  ASSERT_EQ(count, 1);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(solids[0], box), 0);
  // The upright stroke now lies along X.
  EXPECT_NEAR(box[3] - box[0], 10.0, 1e-6);
  EXPECT_LT(box[4] - box[1], 3.0);
  UF_free(solids);
}

TEST(FontSolids, OutlineModeDrawsLinesOnly) {
  Conf conf(true);
  const double origin[3] = {0, 0, 0};
  uf_list_p_t lines = nullptr;
  tag_t *solids = nullptr;
  int count = -1;
  ASSERT_EQ(MY_create_font_word_solids("o", 1, 10, 0.7, origin, 0, &lines, 186, 0, 1.0, &solids, &count), 1);
  EXPECT_EQ(solids, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(bodies_in_part(), 0);

  glyph_outline_list *glyphs = nullptr;
  double centre[3], width;
  ASSERT_EQ(MY_build_glyph_contours("o", "Arial", 10, 0.7, 0.2, &glyphs, centre, &width), 1);
  int segments = 0;
  for (glyph_contour *c = glyphs->contours; c; c = c->next)
    for (glyph_point *p = c->points; p && p->next; p = p->next) ++segments;
  MY_glyph_words_free(&glyphs);

  int n = 0;
  ASSERT_EQ(UF_MODL_ask_list_count(lines, &n), 0);
  EXPECT_EQ(n, segments);
  tag_t line = NULL_TAG;
  UF_MODL_ask_list_item(lines, 0, &line);
  UF_OBJ_disp_props_t props{};
  ASSERT_EQ(UF_OBJ_ask_display_properties(line, &props), 0);
  EXPECT_EQ(props.color, 186);
  UF_MODL_delete_list(&lines);
}

// Lines of the part: the loops' lines go with their solids.
int lines_in_part() {
  int n = 0;
  tag_t part = UF_PART_ask_display_part();
  for (tag_t t = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(part, UF_line_type, t))
    ++n;
  return n;
}

// A failed extrusion (shown with the chain tolerance to set), a letter solid
// that a failed call leaves unfound, or a hole the host will not take from
// its letter stops the word with a message, hands nothing out and leaves no
// solid and no loop line in the part: not an "o" handed out filled, nor its
// hole's solid or an unread extrusion standing beside it.
TEST(FontSolids, FailedLetterCallLeavesNothing) {
  const struct {
    const char *call;
    int nth;
    const char *message;
  } cases[] = {
      {"UF_MODL_create_extruded", 1, "尺寸链公差值"},                       // the outer loop's extrusion
      {"UF_MODL_ask_feat_body", 1, "字体实体构建失败"},                      // the outer loop's solid
      {"UF_MODL_ask_feat_body", 2, "字体实体构建失败"},                      // the hole's solid
      {"UF_MODL_subtract_bodies_with_retained_options", 1, "字体实体构建失败"},  // the hole taken away
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.call) + ":" + std::to_string(c.nth));
    Conf conf(true);
    kx_fail_call(c.call, c.nth, 9000);
    const double origin[3] = {0, 0, 0};
    tag_t *solids = nullptr;
    int count = -1;
    EXPECT_EQ(MY_create_font_word_solids("o", 1, 10, 1, origin, 0, nullptr, 0, 1, 1.0, &solids, &count), 0);
    EXPECT_EQ(solids, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(bodies_in_part(), 0);
    EXPECT_EQ(lines_in_part(), 0);
    EXPECT_NE(kx::session().transcript.text_of("message").find(c.message), std::string::npos);
  }
}

TEST(FontSolids, MissingCatalogueTextMakesNothing) {
  Conf conf(false);
  const double origin[3] = {0, 0, 0};
  tag_t *solids = nullptr;
  int count = -1;
  EXPECT_EQ(MY_create_font_word_solids("8", 1, 10, 1, origin, 0, nullptr, 0, 1, 1.0, &solids, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(bodies_in_part(), 0);
}

// Hand-made glyphs: nested squares give every level of the nesting.
struct Square {
  double x0, y0, x1, y1;
};
std::vector<Square> fake_squares;

int squares_source(const char *, const char *, double, double, glyph_outline_point *points, int *count) {
  *count = 0;
  for (const auto &q : fake_squares) {
    const double xy[4][2] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
    for (int i = 0; i < 4; ++i) {
      glyph_outline_point &r = points[(*count)++];
      r = glyph_outline_point{};
      r.flag = i == 0 ? 1 : 0;
      r.x = xy[i][0], r.y = xy[i][1];
    }
  }
  return 1;
}

struct NestCase {
  const char *name;
  std::vector<Square> squares;
  int solids;
  double area;        // inked area
  bool deeper_message;
};

TEST(FontSolids, NestingLevels) {
  const NestCase cases[] = {
      {"four levels: two solids with their holes",
       {{0, 0, 40, 40}, {5, 5, 35, 35}, {10, 10, 30, 30}, {15, 15, 25, 25}}, 2, 1600 - 900 + 400 - 100, false},
      {"fifth level is left out with a message",
       {{0, 0, 40, 40}, {5, 5, 35, 35}, {10, 10, 30, 30}, {15, 15, 25, 25}, {18, 18, 22, 22}}, 2,
       1600 - 900 + 400 - 100, true},
      {"two islands in one hole, each with its hole",
       {{0, 0, 60, 40}, {5, 5, 55, 35}, {10, 10, 28, 30}, {14, 14, 24, 26}, {32, 10, 50, 30}, {36, 14, 46, 26}}, 3,
       2400 - 1500 + 2 * (360 - 120), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Conf conf(true);
    fake_squares = c.squares;
    elecrecord_set_glyph_source(squares_source);
    const double origin[3] = {0, 0, 0};
    tag_t *solids = nullptr;
    int count = 0;
    int ok = MY_create_font_word_solids("X", 1, 10, 1, origin, 0, nullptr, 0, 1, 1.0, &solids, &count);
    elecrecord_set_glyph_source(nullptr);
    ASSERT_EQ(ok, 1);
    ASSERT_EQ(count, c.solids);
    double volume = 0.0;
    for (int i = 0; i < count; ++i) volume += volume_of(solids[i]);
    UF_free(solids);
    EXPECT_NEAR(volume, c.area * 1.1, 1e-3 * c.area);
    bool shown = kx::session().transcript.text_of("message").find("还有更深次的字体") != std::string::npos;
    EXPECT_EQ(shown, c.deeper_message);
  }
}

}  // namespace
