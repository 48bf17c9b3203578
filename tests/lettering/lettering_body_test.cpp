// Solid lettering on the sample insert, run by kxrun with the site placed
// by the cursor: sunk letters take the glyphs' area times the depth out of
// the insert; raised letters in a stadium bound leave the stadium less the
// glyphs recessed by the bound's depth.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "elecrecord.h"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf_obj.h"

namespace {

const double kInsertVolume = 313964.389;

// Shoelace area of a contour in the text plane.
double contour_area(const glyph_contour *c) {
  double a = 0;
  for (const glyph_point *p = c->points; p != nullptr && p->next != nullptr; p = p->next)
    a += p->x * p->next->y - p->next->x * p->y;
  return std::fabs(a) / 2;
}

// The area the glyphs cover: a contour inside an odd number of the
// glyph's other contours is a hole.
double glyph_area(const char *text, double height, double *width, const char *font = "Arial") {
  kxtest::fresh_session();
  glyph_outline_list *glyphs = nullptr;
  double centre[3];
  EXPECT_EQ(MY_build_glyph_contours(text, font, height, 1.0, 0.1, &glyphs, centre, width), 1);
  double area = 0;
  for (glyph_outline_list *g = glyphs; g != nullptr; g = g->next)
    for (glyph_contour *c = g->contours; c != nullptr; c = c->next) {
      int inside = 0;
      for (glyph_contour *o = g->contours; o != nullptr; o = o->next)
        if (o != c && MY_glyph_loop_inside(o->points, c->points)) ++inside;
      area += (inside % 2 ? -1 : 1) * contour_area(c);
    }
  MY_glyph_words_free(&glyphs);
  return area;
}

struct Lettered {
  kxtest::RunResult run;
  double volume = 0;
};

Lettered letter(const std::string &answers) {
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("answers"), answers);
  Lettered out;
  out.run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part", kxtest::source_dir() + "/samples/insert.prt", "--answers",
                               dir.file("answers"), "--save", dir.file("out.prt"), "insert_lettering_body"});
  kxtest::fresh_session();
  if (!kxfix::open_as_display_part(dir.file("out.prt"))) return out;
  for (tag_t body : kxfix::solid_bodies_of_display_part()) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(body, name) == 0 && std::string(name) == "INSERT") out.volume = kxfix::volume_of(body);
  }
  return out;
}

const char *kPlaceOnTop =
    "set RADIO_1 4\n"
    "set STR_0 A9\n"
    "hover face of=INSERT max=Z at 60 7.5 40\n"
    "pick face of=INSERT max=Z at 60 7.5 40\n";

TEST(SolidLettering, SunkLettersTakeTheGlyphAreaTimesTheDepth) {
  double width = 0;
  double area = glyph_area("A9", 5.0, &width);
  ASSERT_GT(area, 5.0);
  Lettered l = letter(std::string(kPlaceOnTop) + "set TOGGLE_3 on\napply\nshow STR_0\ncancel\n");
  ASSERT_EQ(l.run.exit_code, 0) << l.run.out << l.run.err;
  EXPECT_NE(l.run.out.find("[shown] STR_0: A10"), std::string::npos) << l.run.out;
  EXPECT_NEAR(kInsertVolume - l.volume, area * 0.2, area * 0.2 * 0.01);
}

TEST(SolidLettering, RaisedLettersInAStadiumEndFlushWithTheFace) {
  double width = 0;
  double area = glyph_area("A9", 5.0, &width);
  const double h = 5.0, m = 0.2 * h, e = 0.2, across = h + 2 * m;
  double stadium = width * across + M_PI * (across / 2) * (across / 2);
  Lettered l = letter(std::string(kPlaceOnTop) + "set TOGGLE_18 on\napply\ncancel\n");
  ASSERT_EQ(l.run.exit_code, 0) << l.run.out << l.run.err;
  EXPECT_NEAR(kInsertVolume - l.volume, (stadium - area) * e, (stadium - area) * e * 0.01);
}

TEST(SolidLettering, ApplyWithoutASiteSaysSoAndLeavesTheInsert) {
  Lettered l = letter("set RADIO_1 4\nset STR_0 A9\napply\ncancel\n");
  ASSERT_EQ(l.run.exit_code, 0) << l.run.out << l.run.err;
  EXPECT_NE(l.run.out.find("请先在面上点击确定文字位置"), std::string::npos);
  EXPECT_NEAR(l.volume, kInsertVolume, 1e-3);
}

// The font names of the shipped configuration as a shop reads its line:
// everything after the key, split at ';'.
std::vector<std::string> configured_fonts() {
  std::ifstream in(kxtest::source_dir() + "/conf/config.def");
  std::string line;
  const std::string key = "mr_solid_kz_font:";
  std::vector<std::string> fonts;
  while (std::getline(in, line))
    if (line.compare(0, key.size(), key) == 0) {
      std::stringstream rest(line.substr(key.size()));
      for (std::string name; std::getline(rest, name, ';');) {
        name.erase(0, name.find_first_not_of(" \t\r"));
        name.erase(name.find_last_not_of(" \t\r") + 1);
        if (!name.empty()) fonts.push_back(name);
      }
    }
  return fonts;
}

// Every configured font is an entry of the menu, in the configured order,
// and letters in its own shapes: the letters cut take that font's glyph
// area times the depth, and no two fonts cut alike.
TEST(SolidLettering, TheFontMenuOffersEveryConfiguredFontAndLettersInIt) {
  const std::vector<std::string> fonts = configured_fonts();
  ASSERT_GE(fonts.size(), 3u) << "the shipped configuration names three fonts";
  std::vector<double> cut;
  for (size_t i = 0; i < fonts.size(); ++i) {
    SCOPED_TRACE(fonts[i]);
    double width = 0;
    const double area = glyph_area("A9", 5.0, &width, fonts[i].c_str());
    Lettered l = letter(std::string(kPlaceOnTop) + "set OPTION_13 " + std::to_string(i) + "\napply\ncancel\n");
    ASSERT_EQ(l.run.exit_code, 0) << l.run.out << l.run.err;
    EXPECT_NE(l.run.out.find("set OPTION_13 = " + std::to_string(i) + " \"" + fonts[i] + "\""), std::string::npos)
        << l.run.out;
    EXPECT_NEAR(kInsertVolume - l.volume, area * 0.2, area * 0.2 * 0.01);
    for (double other : cut) EXPECT_GT(std::fabs(other - (kInsertVolume - l.volume)), 0.01 * other);
    cut.push_back(kInsertVolume - l.volume);
  }
}

}  // namespace
