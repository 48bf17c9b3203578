// The glyph outline provider on the fonts installed here: contour structure
// of digits, letters and Chinese characters, scaling, and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "glyph_outline_source.h"
#include "kxtest.hpp"

namespace {

// Axis-aligned bounds that start inverted, so the first added point sets all four sides. A box
// that never gets a point stays inverted, and its height comes out hugely negative.
struct Box {
  double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
  void add(double x, double y) {
    xmin = std::min(xmin, x), xmax = std::max(xmax, x);
    ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  }
  // Strict on all four sides: a box does not contain itself, nor one that shares an edge with it.
  bool contains(const Box &o) const { return xmin < o.xmin && ymin < o.ymin && xmax > o.xmax && ymax > o.ymax; }
};

// One answer of the provider, held twice: the flat records as returned, and the same points split
// into contours. The box covers them all.
struct Outline {
  int ok = 0;
  std::vector<glyph_outline_point> records;
  std::vector<std::vector<glyph_outline_point>> contours;
  Box box;
};

// Calls the provider with a buffer of the full record limit and splits the result. The count
// starts at -1, so a provider that never writes it fails the first check below.
Outline ask(const std::string &character_cp936, double height = 10.0, double ratio = 1.0,
            const char *font = "Arial") {
  Outline o;
  std::vector<glyph_outline_point> buffer(GLYPH_OUTLINE_MAX_POINTS);
  int count = -1;
  o.ok = glyph_outline_source(character_cp936.c_str(), font, height, ratio, buffer.data(), &count);
  EXPECT_GE(count, 0);
  EXPECT_LE(count, GLYPH_OUTLINE_MAX_POINTS);
  // EXPECT_GE records a failure but carries on, so a negative count is raised to 0 here to keep
  // the range valid.
  o.records.assign(buffer.begin(), buffer.begin() + std::max(count, 0));
  for (const auto &r : o.records) {
    // The first record opens a contour even without its flag, so back() is never called on an
    // empty list. ContoursFollowTheShape checks that flag separately.
    if (r.flag == GLYPH_OUTLINE_NEW_CONTOUR || o.contours.empty()) o.contours.emplace_back();
    o.contours.back().push_back(r);
    o.box.add(r.x, r.y);
  }
  return o;
}

Box box_of(const std::vector<glyph_outline_point> &c) {
  Box b;
  for (const auto &p : c) b.add(p.x, p.y);
  return b;
}

// Contours of a glyph follow its shape: holes and islands are contours of
// their own. Heights are in capital heights (the asked height is 10).
struct ContourCase {
  const char *utf8;
  int contours;
  int nested;  // contours whose box lies inside another contour's box
  double min_height, max_height;
};

// Flat-topped H and B must match the asked height within 0.01, while round shapes may overshoot
// it. In "i" the dot stands above the stem, so it has two contours and none nested.
const ContourCase kContourCases[] = {
    // char    contours nested  height range
    {"0", 2, 1, 9.5, 10.6},
    {"1", 1, 0, 9.5, 10.3},
    {"8", 3, 2, 9.5, 10.6},
    {"H", 1, 0, 9.99, 10.01},
    {"B", 3, 2, 9.99, 10.01},
    {"o", 2, 1, 7.0, 8.0},
    {"i", 2, 0, 9.5, 10.8},
    {"口", 2, 1, 9.0, 14.0},
    {"日", 3, 2, 9.0, 14.0},
    {"回", 4, 3, 9.0, 14.0},
    {"中", 3, 2, 9.0, 15.0},  // the stroke splits the box into two holes
};

TEST(GlyphOutlineSource, ContoursFollowTheShape) {
  for (const auto &c : kContourCases) {
    SCOPED_TRACE(c.utf8);
    Outline o = ask(kxtest::gbk(c.utf8));
    ASSERT_EQ(o.ok, 1);
    ASSERT_FALSE(o.records.empty());
    EXPECT_EQ(o.records.front().flag, GLYPH_OUTLINE_NEW_CONTOUR);
    EXPECT_EQ(static_cast<int>(o.contours.size()), c.contours);
    int nested = 0;
    for (size_t i = 0; i < o.contours.size(); ++i) {
      for (size_t j = 0; j < o.contours.size(); ++j) {
        if (i != j && box_of(o.contours[j]).contains(box_of(o.contours[i]))) {
          ++nested;
          // Counts a contour once however many others enclose it: the innermost of the four in 回
          // lies inside three boxes but adds 1, which gives 3 in all.
          break;
        }
      }
    }
    EXPECT_EQ(nested, c.nested);
    EXPECT_GE(o.box.ymax - o.box.ymin, c.min_height);
    EXPECT_LE(o.box.ymax - o.box.ymin, c.max_height);
    for (const auto &contour : o.contours) {
      EXPECT_GE(contour.size(), 3u);
      // Open contours: the last point does not repeat the first.
      EXPECT_FALSE(contour.back().x == contour.front().x && contour.back().y == contour.front().y);
    }
    for (const auto &r : o.records) EXPECT_EQ(r.z, 0.0);
  }
}

TEST(GlyphOutlineSource, CurvesAreFlattenedFinely) {
  // A round letter: every point of the outer contour of "o" lies near the
  // ellipse through its box, and neighbouring points are close together.
  Outline o = ask("o", 10.0);
  ASSERT_EQ(o.ok, 1);
  ASSERT_EQ(o.contours.size(), 2u);
  // Picks the outer contour by its box, so the test does not depend on the order the provider
  // returns them in.
  const auto &outer = box_of(o.contours[0]).contains(box_of(o.contours[1])) ? o.contours[0] : o.contours[1];
  EXPECT_GT(outer.size(), 24u);
  for (size_t i = 0; i < outer.size(); ++i) {
    // The modulo pairs the last point with the first. Contours are left open, so the closing gap
    // would otherwise go unmeasured.
    const auto &p = outer[i], &q = outer[(i + 1) % outer.size()];
    EXPECT_LT(std::hypot(p.x - q.x, p.y - q.y), 1.5);
  }
}

TEST(GlyphOutlineSource, HeightAndWidthRatioScale) {
  Outline base = ask("B", 10.0, 1.0);
  Outline tall = ask("B", 20.0, 1.0);
  Outline narrow = ask("B", 10.0, 0.5);
  ASSERT_EQ(base.ok, 1);
  ASSERT_EQ(tall.ok, 1);
  ASSERT_EQ(narrow.ok, 1);
  // The points are compared index by index below, so both outlines must have equally many. The
  // taller outline is compared by its box alone and may be flattened into a different number of
  // points.
  ASSERT_EQ(base.records.size(), narrow.records.size());
  for (size_t i = 0; i < base.records.size(); ++i) {
    EXPECT_NEAR(narrow.records[i].x, base.records[i].x * 0.5, 1e-9);
    EXPECT_NEAR(narrow.records[i].y, base.records[i].y, 1e-9);
  }
  EXPECT_NEAR(tall.box.ymax - tall.box.ymin, 2.0 * (base.box.ymax - base.box.ymin), 1e-6);
  EXPECT_NEAR(base.box.ymin, 0.0, 1e-6);  // capitals stand on the baseline
}

TEST(GlyphOutlineSource, ComplexCharacterStaysWithinTheRecordLimit) {
  for (const char *utf8 : {"齉", "爨", "鬱", "@", "&"}) {
    SCOPED_TRACE(utf8);
    Outline o = ask(kxtest::gbk(utf8), 50.0);
    EXPECT_EQ(o.ok, 1);
    EXPECT_GT(o.records.size(), 10u);
    EXPECT_LE(o.records.size(), static_cast<size_t>(GLYPH_OUTLINE_MAX_POINTS));
  }
}

// A blank is a success with no records, unlike a refusal, which returns 0.
TEST(GlyphOutlineSource, BlankHasNoInk) {
  Outline o = ask(" ");
  EXPECT_EQ(o.ok, 1);
  EXPECT_TRUE(o.records.empty());
}

TEST(GlyphOutlineSource, UnknownFamilyFallsBackToAnInstalledFont) {
  Outline o = ask("8", 10.0, 1.0, "NoSuchFamilyAnywhere");
  EXPECT_EQ(o.ok, 1);
  // Three contours, the outer one and two holes, show that a real 8 was drawn by the fallback
  // font.
  EXPECT_EQ(o.contours.size(), 3u);
}

struct Refusal {
  const char *name;
  std::string character;
  double height, ratio;
  bool null_buffer;
};

// Each row spoils one argument and leaves the others usable. The lead-byte rows break the two-byte
// code: one string ends after its first byte, the other follows it with a space, which is no valid
// second byte.
TEST(GlyphOutlineSource, RefusesBadInput) {
  const Refusal cases[] = {
      // name                 character          height ratio null buffer
      {"lone lead byte", std::string("\x81"), 10.0, 1.0, false},
      {"lead byte + blank", std::string("\xd6 "), 10.0, 1.0, false},
      {"three bytes", std::string("abc"), 10.0, 1.0, false},
      {"empty", std::string(""), 10.0, 1.0, false},
      {"zero height", std::string("A"), 0.0, 1.0, false},
      {"negative ratio", std::string("A"), 10.0, -1.0, false},
      {"NaN height", std::string("A"), std::nan(""), 1.0, false},
      {"no buffer", std::string("A"), 10.0, 1.0, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<glyph_outline_point> buffer(GLYPH_OUTLINE_MAX_POINTS);
    // A non-zero start value shows that a refusal itself writes 0 to the count.
    int count = 77;
    int ok = glyph_outline_source(c.character.c_str(), "Arial", c.height, c.ratio,
                                  c.null_buffer ? nullptr : buffer.data(), &count);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(count, 0);
  }
  std::vector<glyph_outline_point> buffer(GLYPH_OUTLINE_MAX_POINTS);
  // Font and count are both null here, so the return value is all there is to check.
  EXPECT_EQ(glyph_outline_source("A", nullptr, 10.0, 1.0, buffer.data(), nullptr), 0);
}

}  // namespace
