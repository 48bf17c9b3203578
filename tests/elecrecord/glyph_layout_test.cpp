// Glyph contours and text layout: cleaning and closing of contours, the
// advance from character to character, vertical placement of marks, the
// walk over code page 936 texts, the crossing tests and the repair of
// vertices that poke through their own contour.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "elecrecord.h"
#include "elecrecord_internal.h"
#include "kxtest.hpp"

namespace {

// ---- a provider that hands out fixed records ----------------------------------

struct FakePoint {
  // A nonzero flag opens a new contour. Records with flag 0 continue the contour opened last, so
  // the first record of each glyph carries 1.
  int flag;
  double x, y, z;
};

// Keyed by the bytes of one character, so a two-byte character is a two-byte key. The map outlives
// a single test, which is why SetUp empties and refills it.
std::map<std::string, std::vector<FakePoint>> fake_glyphs;
std::vector<std::string> fake_calls;

// Stands in for the font outlines: it looks the character up, copies its records in order and
// returns 1, or returns 0 with a count of 0 for a character it does not hold. The font name and
// both sizes are ignored, so each outline comes back in the units the test wrote.
int fake_source(const char *ch, const char *, double, double, glyph_outline_point *points, int *count) {
  // Noted before the lookup, so characters that cannot be delivered appear in the log too.
  fake_calls.emplace_back(ch);
  *count = 0;
  auto it = fake_glyphs.find(ch);
  if (it == fake_glyphs.end()) return 0;
  for (const auto &p : it->second) {
    glyph_outline_point &r = points[(*count)++];
    // Clears the whole record first, so fields the fake does not set hold zero rather than what
    // the caller's buffer contained.
    r = glyph_outline_point{};
    r.flag = static_cast<unsigned char>(p.flag);
    r.x = p.x, r.y = p.y, r.z = p.z;
  }
  return 1;
}

// Gives the four corners counter-clockwise without repeating the first. Closing is left to the
// builder, so one square of 4 records comes back as a contour of 5 points.
std::vector<FakePoint> square(double x0, double y0, double x1, double y1, double z = 0.0) {
  return {{1, x0, y0, z}, {0, x1, y0, z}, {0, x1, y1, z}, {0, x0, y1, z}};
}

// Holds the results of one build and owns the glyph list, which the destructor frees. It must not
// be copied, because two destructors would then free the same list. The -1 starting values differ
// from the results the tests expect, so a value the build did not write shows up.
struct Glyphs {
  glyph_outline_list *list = nullptr;
  double centre[3] = {0, 0, 0};
  double width = -1;
  int ok = -1;
  ~Glyphs() { MY_glyph_words_free(&list); }
};

class FakeProvider : public ::testing::Test {
 protected:
  // The order matters little except that the globals have to be refilled for each test: a glyph
  // such as "X" added by one test must not reach the next. "A" is 10 wide and 10 high, which makes
  // the layout sums below easy to follow.
  void SetUp() override {
    kxtest::fresh_session();
    fake_glyphs.clear();
    fake_calls.clear();
    fake_glyphs["A"] = square(0, 0, 10, 10);
    fake_glyphs["."] = square(0, 0, 1, 1);
    fake_glyphs["'"] = square(0, 7, 1, 10);
    fake_glyphs["\xd6\xd0"] = square(0, -1, 12, 11);  // a two-byte character
    elecrecord_set_glyph_source(fake_source);
  }
  // The source setting is global to the library. Passing null withdraws the fake, so the later
  // tests on installed fonts do not receive these squares.
  void TearDown() override { elecrecord_set_glyph_source(nullptr); }

  // The defaults are height 10, width factor 1 and gap factor 0.2, giving a gap of 0.2 * 10 * 1 =
  // 2 between neighbouring character boxes.
  void build(Glyphs &g, const std::string &text, double h = 10.0, double w = 1.0, double k = 0.2) {
    g.ok = MY_build_glyph_contours(text.c_str(), "Arial", h, w, k, &g.list, g.centre, &g.width);
  }
};

// Copies the contours of the one glyph passed in and does not follow its next pointer. The closing
// point is included in each contour.
std::vector<std::vector<std::array<double, 3>>> contours_of(const glyph_outline_list *g) {
  std::vector<std::vector<std::array<double, 3>>> out;
  for (const glyph_contour *c = g->contours; c; c = c->next) {
    out.emplace_back();
    for (const glyph_point *p = c->points; p; p = p->next) out.back().push_back({p->x, p->y, p->z});
  }
  return out;
}

int glyph_count(const glyph_outline_list *g) {
  int n = 0;
  for (; g; g = g->next) ++n;
  return n;
}

// Starts inverted, so the first point seen sets all four limits. A glyph without points would keep
// xmin above xmax.
struct Extent {
  double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
};
// Measures one glyph over all its contours, again without going on to the next glyph in the list.
Extent extent_of(const glyph_outline_list *g) {
  Extent e;
  for (const glyph_contour *c = g->contours; c; c = c->next)
    for (const glyph_point *p = c->points; p; p = p->next) {
      e.xmin = std::min(e.xmin, p->x), e.xmax = std::max(e.xmax, p->x);
      e.ymin = std::min(e.ymin, p->y), e.ymax = std::max(e.ymax, p->y);
    }
  return e;
}

// ---- cleaning and closing ---------------------------------------------------------

struct CleanCase {
  const char *name;
  std::vector<FakePoint> records;
  size_t points;  // after cleaning and closing
};

// Two points agree when they differ by at most 0.005 in x and also in y. A last point 0.004 away
// merges with the start, leaving 3 + 1 closing point = 4; at 0.006 it stays and a closing point is
// added, giving 5. In the third case (5.002, -0.004) must be measured against the kept point (5,
// 0): against its dropped neighbour (5.004, 0.003) the y difference is 0.007 and it would survive.
TEST_F(FakeProvider, ContoursAreCleanedAndClosed) {
  const CleanCase cases[] = {
      // name                   records                                                          points
      {"last 0.004 from first", {{1, 0, 0, 0}, {0, 5, 0, 0}, {0, 5, 5, 0}, {0, 0.004, 0.004, 0}}, 4},
      {"last 0.006 from first", {{1, 0, 0, 0}, {0, 5, 0, 0}, {0, 5, 5, 0}, {0, 0.006, 0.006, 0}}, 5},
      {"three agreeing points", {{1, 0, 0, 0}, {0, 5, 0, 0}, {0, 5.004, 0.003, 0}, {0, 5.002, -0.004, 0}, {0, 5, 5, 0}}, 4},
      {"open triangle", {{1, 0, 0, 0}, {0, 5, 0, 0}, {0, 5, 5, 0}}, 4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    fake_glyphs["X"] = c.records;
    Glyphs g;
    build(g, "X");
    ASSERT_EQ(g.ok, 1);
    ASSERT_EQ(glyph_count(g.list), 1);
    auto contours = contours_of(g.list);
    ASSERT_EQ(contours.size(), 1u);
    const auto &pts = contours[0];
    ASSERT_EQ(pts.size(), c.points);
    EXPECT_EQ(pts.back(), pts.front());  // closed exactly on the first point
    for (size_t i = 1; i < pts.size(); ++i) {
      // Both axes have to be close for a pair to count as a duplicate, so a short step along one
      // axis with a long one along the other is a real edge.
      bool agree = std::fabs(pts[i][0] - pts[i - 1][0]) <= 0.005 && std::fabs(pts[i][1] - pts[i - 1][1]) <= 0.005;
      EXPECT_FALSE(agree) << "points " << i - 1 << " and " << i;
    }
  }
}

// Eight records with flags 1 0 0 0 1 0 0 0 give two contours, each closed on its own first point:
// 4 + 1 points apiece. Their order follows the records.
TEST_F(FakeProvider, RecordsSplitIntoContoursByFlag) {
  std::vector<FakePoint> two = square(0, 0, 10, 10);
  for (const auto &p : square(2, 2, 8, 8)) two.push_back(p);
  fake_glyphs["O"] = two;
  Glyphs g;
  build(g, "O");
  ASSERT_EQ(g.ok, 1);
  auto contours = contours_of(g.list);
  ASSERT_EQ(contours.size(), 2u);
  EXPECT_EQ(contours[0].size(), 5u);
  EXPECT_EQ(contours[1].size(), 5u);
}

// ---- layout --------------------------------------------------------------------------

struct LayoutCase {
  const char *name;
  std::string text;
  int glyphs;
  std::vector<double> centres_x;  // box centre of each glyph after layout
  double width;
  double centre_x;
};

TEST_F(FakeProvider, CharactersAreLaidOutSideBySide) {
  // h 10, w 1, k 0.2: gap 2; a space is 5.5 wide.
  const LayoutCase cases[] = {
      // name                    text                 glyphs centres             width  centre
      {"one letter", "A", 1, {0.0}, 10.0, 0.0},
      {"two letters", "AA", 2, {0.0, 12.0}, 22.0, 6.0},
      {"letter space letter", "A A", 2, {0.0, 19.5}, 29.5, 9.75},
      {"undeliverable skipped", "A?A", 2, {0.0, 12.0}, 22.0, 6.0},
      {"two-byte character", "A\xd6\xd0", 2, {0.0, 13.0}, 24.0, 7.0},
      {"leading space", " A", 1, {9.75}, 17.5, 6.0},
      {"lone lead byte at the end", "A\xb5", 1, {0.0}, 10.0, 0.0},
      {"empty", "", 0, {}, 0.0, 0.0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The log is emptied for each case, so the byte check at the end of the loop concerns this
    // text alone.
    fake_calls.clear();
    Glyphs g;
    build(g, c.text);
    ASSERT_EQ(g.ok, 1);
    // The count is asserted before the walk because i indexes centres_x; one glyph too many would
    // read past its end.
    ASSERT_EQ(glyph_count(g.list), c.glyphs);
    int i = 0;
    for (const glyph_outline_list *n = g.list; n; n = n->next, ++i) {
      Extent e = extent_of(n);
      EXPECT_NEAR((e.xmin + e.xmax) / 2, c.centres_x[i], 1e-9);
    }
    EXPECT_NEAR(g.width, c.width, 1e-9);
    EXPECT_NEAR(g.centre[0], c.centre_x, 1e-9);
    EXPECT_EQ(g.centre[1], 0.0);
    for (const auto &call : fake_calls) {
      // Never a lone lead byte: a high byte always comes with its partner.
      if (!call.empty() && static_cast<unsigned char>(call[0]) >= 0x80) {
        EXPECT_EQ(call.size(), 2u);
      }
    }
  }
}

// The box of a letter is centred on y = 0, whereas marks are placed by one edge. The full stop is
// 1 high, so it runs from -4.5 to -3.5; the apostrophe is 3 high with its top at 4.5, so its
// bottom is at 1.5. The y values in the source outline affect only the height.
TEST_F(FakeProvider, MarksAndLettersSitOnTheLineMiddle) {
  struct Case {
    const char *text;
    double ymin, ymax;
  };
  const Case cases[] = {
      // text  ymin   ymax   (h = 10)
      {"A", -5.0, 5.0},
      {".", -4.5, -3.5},   // bottom 0.45 h below the middle
      {"'", 1.5, 4.5},     // top 0.45 h above the middle
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    Glyphs g;
    build(g, c.text);
    ASSERT_EQ(glyph_count(g.list), 1);
    Extent e = extent_of(g.list);
    EXPECT_NEAR(e.ymin, c.ymin, 1e-9);
    EXPECT_NEAR(e.ymax, c.ymax, 1e-9);
  }
}

// The outline is delivered at z = 3 and has to come back at exactly 0, since the crossing and
// placement steps work from a flat text.
TEST_F(FakeProvider, DepthIsMovedToTheTextPlane) {
  fake_glyphs["Z"] = square(0, 0, 4, 4, 3.0);
  Glyphs g;
  build(g, "Z");
  for (const auto &c : contours_of(g.list)) {
    for (const auto &p : c) EXPECT_EQ(p[2], 0.0);
  }
}

// ---- with the installed fonts ----------------------------------------------------------

TEST(GlyphLayoutFonts, DigitsCentredAndFullStopLow) {
  kxtest::fresh_session();
  Glyphs g;
  g.ok = MY_build_glyph_contours("1.5", "Arial", 10.0, 1.0, 0.2, &g.list, g.centre, &g.width);
  ASSERT_EQ(g.ok, 1);
  ASSERT_EQ(glyph_count(g.list), 3);
  Extent one = extent_of(g.list), stop = extent_of(g.list->next), five = extent_of(g.list->next->next);
  // Opposite limits that add up to zero mean the box is centred on the line, whatever height the
  // font gives the digit.
  EXPECT_NEAR(one.ymin + one.ymax, 0.0, 1e-9);
  EXPECT_NEAR(five.ymin + five.ymax, 0.0, 1e-9);
  // Bottom of the mark at 0.45 times the height of 10 below the middle, the same rule as with the
  // fake outlines.
  EXPECT_NEAR(stop.ymin, -4.5, 1e-9);
  // Neighbouring boxes stand 0.2 h w apart.
  EXPECT_NEAR(stop.xmin - one.xmax, 2.0, 1e-9);
  EXPECT_NEAR(five.xmin - stop.xmax, 2.0, 1e-9);
  // The width is measured between the outer box edges, so no gap is counted before the first
  // character or after the last.
  EXPECT_NEAR(g.width, five.xmax - one.xmin, 1e-9);
}

TEST(GlyphLayoutFonts, ChineseTextGivesOneGlyphPerCharacter) {
  kxtest::fresh_session();
  Glyphs g;
  // The literal is converted to code page 936 before the call. Its four characters then take 2 + 2
  // + 1 + 1 = 6 bytes, so counting bytes instead of characters would give 6 glyphs.
  std::string text = kxtest::gbk("电极A1");
  g.ok = MY_build_glyph_contours(text.c_str(), "Arial", 5.0, 0.8, 0.2, &g.list, g.centre, &g.width);
  ASSERT_EQ(g.ok, 1);
  EXPECT_EQ(glyph_count(g.list), 4);
  // Only a lower bound, 4 * 0.8 * 5 * 0.5 = 8, because the exact advance depends on the outlines
  // of the font.
  EXPECT_GT(g.width, 4 * 0.8 * 5.0 * 0.5);
}

// ---- crossings -------------------------------------------------------------------------------

struct CrossCase {
  const char *name;
  double p1[3], p2[3], q1[3], q2[3];
  int crosses;
  double point[3];
};

TEST(GlyphCrossings, SegmentPairs) {
  const CrossCase cases[] = {
      // name              p1          p2          q1           q2          crosses point
      {"plain X", {0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, 1, {5, 0, 0}},
      {"parallel", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, 0, {0, 0, 0}},
      {"beyond the end", {0, 0, 0}, {4, 0, 0}, {5, -5, 0}, {5, 5, 0}, 0, {0, 0, 0}},
      {"at start of first", {5, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, 0, {0, 0, 0}},
      {"at end of first", {0, 0, 0}, {5, 0, 0}, {5, -5, 0}, {5, 5, 0}, 1, {5, 0, 0}},
      {"skew, 0.02 apart", {0, 0, 0}, {10, 0, 0}, {5, -5, 0.02}, {5, 5, 0.02}, 0, {0, 0, 0}},
      {"skew, 0.008 apart", {0, 0, 0}, {10, 0, 0}, {5, -5, 0.008}, {5, 5, 0.008}, 1, {5, 0, 0.004}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    double point[3] = {-1, -1, -1};
    ASSERT_EQ(MY_glyph_segments_cross(c.p1, c.p2, c.q1, c.q2, point), c.crosses);
    double ray_point[3];
    int vertex = 0;
    if (c.crosses) {
      // Asked only where the segments cross, because the reverse does not hold: in "beyond the
      // end" a ray through (4, 0, 0) runs on and reaches the second segment at x = 5.
      EXPECT_EQ(MY_segment_cross_point(c.p1, c.p2, c.q1, c.q2, ray_point, &vertex), 1);  // a ray reaches it too
    }
    // The second entry point has to give the same verdict and, where there is a crossing, the same
    // point, which is what the checks below read.
    EXPECT_EQ(MY_segment_pair_cross(c.p1, c.p2, c.q1, c.q2, point), c.crosses);
    if (c.crosses) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(point[i], c.point[i], 1e-9);
    }
  }
}

// The point "through" only gives the direction; the ray continues past it without end. at_vertex
// is compared only when the ray crosses.
struct RayCase {
  const char *name;
  double r[3], through[3], a[3], b[3];
  int crosses, at_vertex;
};

// The far crossing lies at x = 50 although the ray is defined by x = 0 and x = 1. In the vertex
// case the ray meets the segment at y = 0, just 0.003 from its end at y = 0.003, and such a near
// miss is reported as a hit on the vertex.
TEST(GlyphCrossings, RayAgainstSegment) {
  const RayCase cases[] = {
      // name               ray start   through     seg a        seg b        crosses vertex
      {"far crossing", {0, 0, 0}, {1, 0, 0}, {50, -5, 0}, {50, 5, 0}, 1, 0},
      {"behind the start", {0, 0, 0}, {1, 0, 0}, {-5, -5, 0}, {-5, 5, 0}, 0, 0},
      {"past segment end", {0, 0, 0}, {1, 0, 0}, {5, 1, 0}, {5, 5, 0}, 0, 0},
      {"through end vertex", {0, 0, 0}, {1, 0, 0}, {5, -5, 0}, {5, 0.003, 0}, 1, 1},
      {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {9, 1, 0}, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    double point[3];
    int vertex = -1;
    EXPECT_EQ(MY_glyph_ray_cross(c.r, c.through, c.a, c.b, point, &vertex), c.crosses);
    if (c.crosses) {
      EXPECT_EQ(vertex, c.at_vertex);
    }
  }
}

// ---- inside test and repair on hand-made contours ---------------------------------------------

struct Contour {
  std::vector<glyph_point> pts;
  explicit Contour(std::vector<std::array<double, 2>> xy) {
    // The vector gets its final size before any link is stored, because growing it later would
    // move the nodes and leave the next pointers dangling.
    pts.resize(xy.size());
    for (size_t i = 0; i < xy.size(); ++i) {
      pts[i] = glyph_point{xy[i][0], xy[i][1], 0.0, nullptr};
      if (i > 0) pts[i - 1].next = &pts[i];
    }
  }
  glyph_point *first() { return pts.empty() ? nullptr : &pts[0]; }
};

// From (2, 2) through (4, 2) the ray leaves the outer square once, at x = 10, so B is inside; from
// (12, 2) it meets nothing. In the third case the ray from (-5, -5) through (-4, -4) runs into the
// corners (0, 0) and (10, 10). The next one, from (-4, -4) through (-3, -2), enters at (0, 4) and
// leaves at (3, 10): two crossings, hence outside.
TEST(GlyphContours, InsideTest) {
  Contour outer({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  struct Case {
    const char *name;
    std::vector<std::array<double, 2>> b;
    int inside;
  };
  const Case cases[] = {
      // name                     contour B                                         inside
      {"small square inside", {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}, 1},
      {"square outside", {{12, 2}, {14, 2}, {14, 4}, {12, 4}, {12, 2}}, 0},
      // the first ray (2,5)->(3,5)... runs along y = 5 and meets no vertex.
      {"first ray through vertex", {{-5, -5}, {-4, -4}, {-3, -2}, {-5, -2}, {-5, -5}}, 0},
      {"single point", {{3, 3}}, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Contour b(c.b);
    EXPECT_EQ(MY_glyph_loop_inside(outer.first(), b.first()), c.inside);
  }
  Contour b({{2, 2}, {4, 2}, {4, 4}});
  EXPECT_EQ(MY_glyph_loop_inside(nullptr, b.first()), 0);
}

TEST(GlyphContours, RayThroughAVertexIsDroppedForTheNext) {
  // The first ray of B, from (5,5) through (10,10), passes through A's
  // corner (20,20); the second ray, from (10,10) along +x, decides.
  Contour a({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
  // The deciding ray from (10, 10) meets the side x = 20 once, at (20, 10), well away from any
  // corner, so the count is odd and B is inside.
  Contour b({{5, 5}, {10, 10}, {11, 10}, {5, 5}});
  EXPECT_EQ(MY_glyph_loop_inside(a.first(), b.first()), 1);
}

TEST(GlyphContours, DirectChildrenOfANestedGlyph) {
  // Contours 0 (outer) > 1 (hole) > 2 (island) > 3 (island's hole).
  glyph_contour contours[4] = {};
  for (int i = 0; i < 3; ++i) contours[i].next = &contours[i + 1];
  std::vector<glyph_nest_record> records(4);
  std::vector<std::vector<glyph_contour_ref>> inside(4);
  for (int i = 0; i < 4; ++i) {
    // Lists every deeper contour, not just the next level: contour 0 gets 1, 2 and 3. Each list is
    // filled completely before its nodes are linked, since push_back may move them.
    for (int j = i + 1; j < 4; ++j) inside[i].push_back(glyph_contour_ref{&contours[j], nullptr});
    for (size_t k = 0; k + 1 < inside[i].size(); ++k) inside[i][k].next = &inside[i][k + 1];
    records[i] = glyph_nest_record{&contours[i], static_cast<int>(inside[i].size()),
                                   inside[i].empty() ? nullptr : &inside[i][0], nullptr};
    if (i > 0) records[i - 1].next = &records[i];
  }
  struct Case {
    const char *name;
    // The contours treated as already built when the children are collected.
    std::vector<int> built;
    int of;                     // whose contained list
    std::vector<int> children;  // expected direct children
  };
  const Case cases[] = {
      // name                        built         of  children
      {"outer's holes", {0}, 0, {1}},
      {"hole's islands", {0, 1}, 1, {2}},
      {"island's holes", {0, 1, 2}, 2, {3}},
      {"innermost has none", {0, 1, 2, 3}, 3, {}},
      {"nothing built: no child", {}, 0, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    glyph_contour_ref *built = nullptr;
    for (int i : c.built) {
      // List nodes come from the heap because the list is released as a whole further down; calloc
      // also leaves next null before the append.
      auto *node = static_cast<glyph_contour_ref *>(calloc(1, sizeof(glyph_contour_ref)));
      node->contour = &contours[i];
      MY_glyph_list_append(&built, node);
    }
    glyph_contour_ref *children = nullptr;
    // A contained contour is expected as a child only when the contours around it are all in the
    // built list. With 0 and 1 built, the list of contour 1 holds 2 and 3, but 3 also lies in the
    // unbuilt 2, so only 2 is returned. With nothing built, even 1 is held back by 0.
    int any = MY_glyph_collect_sub_loops(built, records[c.of].inside, &records[0], &children);
    EXPECT_EQ(any, c.children.empty() ? 0 : 1);
    std::vector<int> got;
    // The references point into the contours array, so the pointer difference gives back the
    // index.
    for (glyph_contour_ref *r = children; r; r = r->next) got.push_back(static_cast<int>(r->contour - contours));
    EXPECT_EQ(got, c.children);
    MY_glyph_list_free(&children);
    MY_glyph_list_free(&built);
    EXPECT_EQ(built, nullptr);
  }
}

TEST(GlyphContours, ListPrev) {
  Contour c({{0, 0}, {1, 0}, {1, 1}});
  glyph_point *prev = nullptr;
  EXPECT_EQ(MY_glyph_list_prev(c.first(), &c.pts[2], &prev), 1);
  EXPECT_EQ(prev, &c.pts[1]);
  // The head has no predecessor: the call returns 0 and also overwrites the previous answer with
  // null, so a stale pointer cannot be taken for a result.
  EXPECT_EQ(MY_glyph_list_prev(c.first(), &c.pts[0], &prev), 0);
  EXPECT_EQ(prev, nullptr);
}

struct UntwistCase {
  const char *name;
  std::vector<std::array<double, 2>> pts;
  int moved;   // index of the vertex B1 that pokes through S = (pts[0], pts[1])
  int anchor;  // the neighbour that stays: B2 when it projects no longer onto S than B0, else B0
};

// The first edge S runs from (0, 0) to (10, 0), and B1 at (5, -2) lies below it. In the first row
// B0 (8, 4) and B2 (2, 4) both project 3 long onto S, and B2 wins the tie. The leg from B2 meets S
// at (4, 0), 4.472 away, so B1 is drawn back to 4.422 from B2, about (3.978, 0.045).
TEST(GlyphContours, VertexPokingThroughIsPulledBack) {
  const UntwistCase cases[] = {
      // name                               contour                                                      B1 anchor
      {"equal legs: B2 stays, 0.05 short", {{0, 0}, {10, 0}, {10, 8}, {8, 4}, {5, -2}, {2, 4}, {0, 8}, {0, 0}}, 4, 5},
      {"B2 near the crossing: halfway", {{0, 0}, {10, 0}, {10, 8}, {8, 4}, {5, -2}, {5.05, 0.05}, {0, 8}, {0, 0}}, 4, 5},
      {"B0 projects shorter: B0 stays", {{0, 0}, {10, 0}, {10, 8}, {5.5, 4}, {5, -2}, {1, 4}, {0, 8}, {0, 0}}, 4, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Contour ct(c.pts);
    glyph_contour contour{ct.first(), nullptr};
    // Both vertices are copied by value, because the repair rewrites the points in place and the
    // expected position is worked out from the old ones.
    const glyph_point anchor = ct.pts[c.anchor];
    const glyph_point b1 = ct.pts[c.moved];
    double crossing[3];
    double s1[3] = {0, 0, 0}, s2[3] = {10, 0, 0};
    double q1[3] = {anchor.x, anchor.y, 0}, q2[3] = {b1.x, b1.y, 0};
    ASSERT_EQ(MY_glyph_segments_cross(s1, s2, q1, q2, crossing), 1);
    double r = std::hypot(crossing[0] - anchor.x, crossing[1] - anchor.y);
    // The usual clearance before the crossing is 0.05. Within 0.1 of the anchor half the distance
    // is used instead, as subtracting 0.05 could put the vertex on the anchor: in the second row r
    // is about 0.05, so the vertex ends about 0.025 from B2.
    double g = r > 0.1 ? r - 0.05 : r / 2;
    MY_glyph_insert_crossings(&contour);
    const glyph_point &moved = ct.pts[c.moved];
    double len = std::hypot(b1.x - anchor.x, b1.y - anchor.y);
    EXPECT_NEAR(moved.x, anchor.x + g * (b1.x - anchor.x) / len, 1e-9);
    EXPECT_NEAR(moved.y, anchor.y + g * (b1.y - anchor.y) / len, 1e-9);
    EXPECT_GT(moved.y, 0.0);  // no longer through S
    EXPECT_EQ(ct.pts[c.anchor].x, anchor.x);
  }
}

// ---- placing in the model -------------------------------------------------------------------

TEST(GlyphPlacement, FrameMappingAndRotation) {
  kxtest::fresh_session();
  // Relative to the centre (1, 1, 0) the point is (2, 0, 0). The frame leaves the x direction
  // unchanged, so adding the origin gives (102, 200, 300).
  glyph_point p{3, 1, 0, nullptr};
  glyph_contour c{&p, nullptr};
  glyph_outline_list g{&c, nullptr};
  const double centre[3] = {1, 1, 0};
  const double frame[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};  // direction code 2
  const double origin[3] = {100, 200, 300};
  MY_glyph_points_to_csys(&g, centre, frame, origin);
  EXPECT_NEAR(p.x, 102, 1e-12);
  EXPECT_NEAR(p.y, 200, 1e-12);
  EXPECT_NEAR(p.z, 300, 1e-12);
  const double axis[3] = {0, -1, 0};
  // Turns the already placed point in the same node, so the two calls have to come in this order:
  // its distance of 2 from the origin moves from x to z.
  MY_glyph_points_rotate(&g, origin, axis, 90.0);
  // A quarter turn about -Y through the origin takes +X to +Z.
  EXPECT_NEAR(p.x, 100, 1e-9);
  EXPECT_NEAR(p.y, 200, 1e-9);
  // The absolute value checks the distance and accepts a turn in either sense.
  EXPECT_NEAR(std::fabs(p.z - 300), 2, 1e-9);
}

}  // namespace
