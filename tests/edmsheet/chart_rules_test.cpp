// The EDM charts' rules without a drawing: the slot grid of the four
// layouts, the sheet names and the names a continued sheet is read from,
// the free note's shortening on Chinese text, the fifteen chart's sheet
// numbers, the body view pair, the sphere note and the dialog's refusals.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chart_rules.h"

namespace {

TEST(ChartRules, SlotGridOfTheFourLayouts) {
  struct Case {
    int layout, slot, item;
    double x, y;
  } cases[] = {
      {5, 3, CHART_FIRST_VIEW, 105, 44.75},     // slot 3 of the quintet
      {5, 3, CHART_SECOND_VIEW, 105, 76.25},
      {5, 3, CHART_NAME_NOTE, 105, 24.1},
      {5, 3, CHART_SIZE_NOTE, 105, 19.9},
      {5, 3, CHART_COORD_NOTE, 88, 15.7},  // three lines 4.2 apart end above the frame at 5
      {5, 1, CHART_COORD_NOTE, 6, 15.7},   // and start 1 mm right of its left border
      {5, 3, CHART_COUNT_NOTE, 109, 15.7},
      {3, 2, CHART_FIRST_CAPTION, 50.5, 28.5},  // the trio uses row 1 like the quintet
      {10, 7, CHART_FIRST_VIEW, 64, 44.75},     // slot 7 of ten: row 1, second column
      {10, 2, CHART_FIRST_VIEW, 64, 136.75},    // slot 2 of ten: row 2
      {15, 1, CHART_FIRST_VIEW, 23, 228.75},    // slot 1 of fifteen: row 3
      {15, 8, CHART_SECOND_VIEW, 105, 168.25},  // row 2
      {15, 15, CHART_MIRROR_NOTE, 200, 59.5},   // row 1, fifth column
  };
  for (const Case &c : cases) {
    double at[2];
    const char *error = nullptr;
    ASSERT_EQ(chart_slot_point(c.layout, c.slot, c.item, at, &error), 1) << c.layout << "/" << c.slot;
    EXPECT_DOUBLE_EQ(at[0], c.x) << c.layout << "/" << c.slot << "/" << c.item;
    EXPECT_DOUBLE_EQ(at[1], c.y) << c.layout << "/" << c.slot << "/" << c.item;
  }
}

TEST(ChartRules, SlotsOutsideTheLayoutAreRefusedWithTheirText) {
  struct Case {
    int layout, slot;
    const char *error;
  } cases[] = {{10, 11, "elec_site err!"}, {10, 0, "elec_site err!"}, {15, 16, " elec_site err!"},
               {4, 1, "number_modl err!"}, {0, 1, "number_modl err!"}};
  for (const Case &c : cases) {
    double at[2];
    const char *error = nullptr;
    EXPECT_EQ(chart_slot_point(c.layout, c.slot, CHART_FIRST_VIEW, at, &error), 0);
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, c.error);
  }
}

TEST(ChartRules, SheetNamesOfASeries) {
  struct Case {
    char letter;
    int counter;
    const char *name;
  } cases[] = {{'A', 1, "ELEC_SHEET_A01"}, {'B', 9, "ELEC_SHEET_B09"}, {'B', 10, "ELEC_SHEET_B10"},
               {'Z', 123, "ELEC_SHEET_Z123"}};
  for (const Case &c : cases) {
    char out[32];
    ASSERT_EQ(chart_sheet_name(c.letter, c.counter, out, sizeof out), 1);
    EXPECT_STREQ(out, c.name);
  }
  char tiny[8];
  EXPECT_EQ(chart_sheet_name('A', 1, tiny, sizeof tiny), 0);
  char mark[32];
  chart_series_mark_name('C', mark, sizeof mark);
  EXPECT_STREQ(mark, "MY_ELEC_SHEETC1");
}

TEST(ChartRules, ContinuedSheetsByName) {
  struct Case {
    const char *name;
    int ok;
    char letter;
    int counter;
  } cases[] = {
      {"MY_ELEC_SHEETC12", 1, 'C', 12},   // the composer's series
      {"MY_ELEC_SHEETB3", 1, 'B', 3},
      {"ELEC_SHEET_B03", 1, 'B', 3},      // a chart's own sheet continues too
      {"ELEC_SHEET_A123", 1, 'A', 123},
      {"MY_ELEC_SHEET1", 0, 0, 0},        // 14 characters, no letter
      {"MY_ELEC_SHEETC123X", 0, 0, 0},    // 18 characters
      {"MY_ELEC_SHEETcX2", 0, 0, 0},      // no capital letter, digits broken
      {"ELEC_SHEET_B0X", 0, 0, 0},
  };
  for (const Case &c : cases) {
    char letter = 0;
    int counter = 0;
    EXPECT_EQ(chart_parse_sheet_name(c.name, &letter, &counter), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(letter, c.letter) << c.name;
    EXPECT_EQ(counter, c.counter) << c.name;
  }
}

TEST(ChartRules, ElectrodeSheetNamesCountOn) {
  char out[64];
  ASSERT_EQ(chart_elec_sheet_name("E1", 0, out, sizeof out), 1);
  EXPECT_STREQ(out, "E1");
  ASSERT_EQ(chart_elec_sheet_name("E1", 2, out, sizeof out), 1);
  EXPECT_STREQ(out, "E1_2");
}

TEST(ChartRules, FreeNoteShortenedAtACharacterBoundary) {
  // "铜公" and "放电加工" in code page 936: two bytes a character.
  const std::string ten_chars = "\xCD\xAD\xB9\xAB\xB7\xC5\xB5\xE7\xBC\xD3\xB9\xA4\xCD\xAD\xB9\xAB\xB7\xC5\xB5\xE7";
  struct Case {
    std::string text;
    int shorten;
    std::string kept;
  } cases[] = {
      {"ABC,DEF", 1, "ABC"},
      {std::string(30, 'X'), 1, std::string(20, 'X')},
      {std::string(30, 'X'), 0, std::string(30, 'X')},
      {"A" + ten_chars, 1, "A" + ten_chars.substr(0, 18)},   // 21 bytes: the 10th character would be cut
      {ten_chars + "XYZ", 1, ten_chars},
      {"\xCD\xAD,AB", 1, "\xCD\xAD"},
      {std::string(19, 'Y') + ",Z", 1, std::string(19, 'Y')},   // a comma at byte 20 still counts
  };
  for (const Case &c : cases) {
    char out[256];
    chart_shorten_note(c.text.c_str(), c.shorten, out, sizeof out);
    EXPECT_EQ(std::string(out), c.kept) << c.text;
  }
}

TEST(ChartRules, FifteenChartCountsTenOnItsFirstSheet) {
  struct Case {
    int count;
    std::vector<int> firsts;   // sheet numbers at positions 0, 9, 10, 24, 25 (when there)
    int total;
  } cases[] = {{7, {1}, 1}, {10, {1, 1}, 1}, {12, {1, 1, 2}, 2}, {25, {1, 1, 2, 2}, 2}, {26, {1, 1, 2, 2, 3}, 3}};
  const int positions[] = {0, 9, 10, 24, 25};
  for (const Case &c : cases) {
    std::vector<elec_data> nodes(c.count);
    std::memset(nodes.data(), 0, sizeof(elec_data) * nodes.size());
    for (int i = 0; i + 1 < c.count; ++i) nodes[i].next = &nodes[i + 1];
    chart_number_fifteen(&nodes[0]);
    for (size_t k = 0; k < c.firsts.size(); ++k)
      EXPECT_EQ(nodes[positions[k]].sheet_no, c.firsts[k]) << c.count << " at " << positions[k];
    for (const elec_data &n : nodes) EXPECT_EQ(n.sheet_count, c.total) << c.count;
  }
  chart_number_fifteen(nullptr);   // an empty list is left alone
}

TEST(ChartRules, BodyViewPairStackedOrSideBySide) {
  struct Case {
    int dir;
    double dx, dy, dz;
    const char *view;
    int stacked;
    double scale, x1, y1, x2, y2;
  } cases[] = {
      {1, 40, 20, 30, "BOTTOM", 1, 55.0 / 54, 48, 236 + 55.0 / 54 * 17, 48, 236 - 55.0 / 54 * 12},
      // A pair as wide as its area starts at x 18 and moves 3 mm right, so
      // that its left size dimensions (11 mm out, texts 4 mm wide) keep
      // inside the border at 5; a narrower one stays centred on 48.
      {1, 40, 38, 30, "BOTTOM", 0, 60.0 / 74, 51 - 60.0 / 74 * 17, 236, 51 + 60.0 / 74 * 22, 236},
      {-1, 40, 20, 30, "TOP", 1, 55.0 / 54, 48, 236 + 55.0 / 54 * 17, 48, 236 - 55.0 / 54 * 12},
      // dz / dy exactly 11/12 is not below it: side by side.
      {-3, 10, 24, 22, "RIGHT", 0, 60.0 / 38, 51 - 60.0 / 38 * 7, 236, 51 + 60.0 / 38 * 14, 236},
      // the width decides: 60 / 30 below 55 / 24
      {2, 30, 10, 10, "BACK", 1, 2, 51, 250, 51, 222},
      // 55 / 54 against 60 / 56: a pair 57 mm wide would start at 19.5; it
      // starts at 21, its centre half its width further
      {1, 56, 20, 30, "BOTTOM", 1, 55.0 / 54, 21 + 55.0 / 54 * 28, 236 + 55.0 / 54 * 17, 21 + 55.0 / 54 * 28,
       236 - 55.0 / 54 * 12},
  };
  for (const Case &c : cases) {
    chart_body_pair p;
    ASSERT_EQ(chart_body_pair_layout(c.dir, c.dx, c.dy, c.dz, &p), 1);
    EXPECT_STREQ(p.model_view, c.view);
    EXPECT_EQ(p.stacked, c.stacked) << c.dir;
    EXPECT_NEAR(p.scale, c.scale, 1e-9) << c.dir;
    EXPECT_NEAR(p.first[0], c.x1, 1e-9) << c.dir;
    EXPECT_NEAR(p.first[1], c.y1, 1e-9) << c.dir;
    EXPECT_NEAR(p.second[0], c.x2, 1e-9) << c.dir;
    EXPECT_NEAR(p.second[1], c.y2, 1e-9) << c.dir;
  }
  chart_body_pair p;
  EXPECT_EQ(chart_body_pair_layout(4, 1, 1, 1, &p), 0);
}

TEST(ChartRules, InsertViewsOfLayoutFive) {
  double scale, top[2], side[2], iso[2];
  chart_insert_views_5(100, 80, 40, &scale, top, side, iso);
  EXPECT_NEAR(scale, 145.0 / 140, 1e-9);
  EXPECT_NEAR(top[0], 81.29, 0.01);
  EXPECT_NEAR(side[0], 169.79, 0.01);
  EXPECT_EQ(top[1], 144);
  EXPECT_EQ(iso[0], 118);
  EXPECT_EQ(iso[1], 237);
  EXPECT_NEAR(chart_iso_scale(100, 80, 40), 50 / std::sqrt(100.0 * 100 + 80 * 80), 1e-12);
  EXPECT_NEAR(chart_iso_scale(30, 20, 60), 50 / std::sqrt(30.0 * 30 + 60 * 60), 1e-12);   // Z the largest
}

// The labels of the insert's top view judged as drawn: each leader as its
// stub from the text to the elbow and its last leg to the target, each
// text as its box. No two leaders cross or touch, no leader runs through
// another label's text, no two texts meet, and every text stays in its
// band; a column keeps the pitch.
struct LabelScene {
  const char *what;
  int row;
  std::vector<std::array<double, 2>> targets;
  std::vector<double> widths;
};

bool segments_meet(const double a[2], const double b[2], const double c[2], const double d[2]) {
  // Sampled: 2000 points along a-b, each tested against c-d at 0.05 mm.
  for (int i = 0; i <= 2000; ++i) {
    const double t = i / 2000.0, p[2] = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
    const double ux = d[0] - c[0], uy = d[1] - c[1], len2 = ux * ux + uy * uy;
    double s = len2 > 0 ? ((p[0] - c[0]) * ux + (p[1] - c[1]) * uy) / len2 : 0;
    s = std::fmin(1, std::fmax(0, s));
    if (std::hypot(p[0] - c[0] - s * ux, p[1] - c[1] - s * uy) < 0.05) return true;
  }
  return false;
}

bool segment_in_box(const double a[2], const double b[2], const double box[4]) {
  for (int i = 0; i <= 2000; ++i) {
    const double t = i / 2000.0, x = a[0] + t * (b[0] - a[0]), y = a[1] + t * (b[1] - a[1]);
    if (x > box[0] && x < box[2] && y > box[1] && y < box[3]) return true;
  }
  return false;
}

TEST(ChartRules, InsertLabelsStackAlongTheViewWithoutCrossing) {
  const double stub = 20, gap = 1, height = 2.8;
  const std::vector<LabelScene> scenes = {
      {"five in a row below the band", 1, {{80, 150}, {95, 150}, {110, 150}, {125, 150}, {140, 150}}, {4, 4, 4, 4, 4}},
      {"three crowded at different depths", 1, {{60, 120}, {62, 180}, {64, 150}}, {4, 9, 4}},
      {"near the left border and far right", 1, {{8, 150}, {12, 100}, {200, 170}, {190, 120}}, {4, 4, 12, 4}},
      {"seven in a row beside a column", 0, {{60, 232}, {66, 232}, {72, 232}, {78, 232}, {84, 232}, {90, 232}, {96, 232}},
       {4, 4, 4, 4, 4, 4, 4}},
      {"ten scattered over the view", 0,
       {{55, 210}, {100, 258}, {70, 240}, {90, 205}, {60, 250}, {80, 232}, {95, 220}, {65, 226}, {85, 246}, {75, 214}},
       {4, 6, 4, 8, 4, 4, 4, 4, 4, 4}},
  };
  for (const LabelScene &scene : scenes) {
    SCOPED_TRACE(scene.what);
    chart_label_band band = scene.row ? chart_label_band{1, 195, 7, 203, stub, gap, 0}
                                      : chart_label_band{0, 112, 200, 287, stub, gap, 8};
    std::vector<chart_label_place> labels(scene.targets.size());
    for (size_t k = 0; k < labels.size(); ++k) {
      labels[k] = chart_label_place{};
      labels[k].width = scene.widths[k];
      labels[k].target[0] = scene.targets[k][0];
      labels[k].target[1] = scene.targets[k][1];
    }
    chart_place_labels(&band, labels.data(), static_cast<int>(labels.size()));
    struct Drawn {
      double box[4], attach[2], elbow[2], target[2];
    };
    std::vector<Drawn> drawn;
    for (size_t k = 0; k < labels.size(); ++k) {
      const chart_label_place &l = labels[k];
      ASSERT_TRUE(l.side == 1 || l.side == 2);
      EXPECT_EQ(l.target[0], scene.targets[k][0]);   // each leader ends on its own electrode
      Drawn d{};
      d.box[0] = l.origin[0] - l.width / 2, d.box[2] = l.origin[0] + l.width / 2;
      d.box[1] = l.origin[1] - height / 2, d.box[3] = l.origin[1] + height / 2;
      // The text's leader side: 2 leaves its right end, 1 its left end.
      d.attach[0] = l.side == 2 ? d.box[2] + gap : d.box[0] - gap;
      d.attach[1] = l.origin[1];
      d.elbow[0] = l.side == 2 ? d.attach[0] + stub : d.attach[0] - stub;
      d.elbow[1] = l.origin[1];
      d.target[0] = l.target[0], d.target[1] = l.target[1];
      EXPECT_NEAR(l.elbow[0], d.elbow[0], 1e-9);
      EXPECT_NEAR(l.elbow[1], d.elbow[1], 1e-9);
      if (scene.row) {
        EXPECT_GE(d.box[0], band.lo - 1e-9);
        EXPECT_LE(d.box[2], band.hi + 1e-9);
        EXPECT_EQ(l.origin[1], band.at);
      } else {
        EXPECT_GE(l.origin[1], band.lo - 1e-9);
        EXPECT_LE(l.origin[1], band.hi + 1e-9);
        EXPECT_EQ(l.elbow[0], band.at);
      }
      drawn.push_back(d);
    }
    for (size_t i = 0; i < drawn.size(); ++i)
      for (size_t j = 0; j < drawn.size(); ++j) {
        if (i == j) continue;
        const Drawn &a = drawn[i], &b = drawn[j];
        const bool texts_apart = a.box[2] <= b.box[0] || b.box[2] <= a.box[0] || a.box[3] <= b.box[1] ||
                                 b.box[3] <= a.box[1];
        EXPECT_TRUE(texts_apart) << i << " " << j;
        if (!scene.row && i < j) {
          EXPECT_GE(std::fabs(a.box[1] - b.box[1]), 8 - 1e-9);
        }
        if (i < j) {
          EXPECT_FALSE(segments_meet(a.elbow, a.target, b.elbow, b.target)) << "legs " << i << " " << j;
          EXPECT_FALSE(segments_meet(a.attach, a.elbow, b.elbow, b.target)) << "stub " << i << " leg " << j;
          EXPECT_FALSE(segments_meet(b.attach, b.elbow, a.elbow, a.target)) << "stub " << j << " leg " << i;
        }
        EXPECT_FALSE(segment_in_box(a.elbow, a.target, b.box)) << "leg " << i << " on text " << j;
        EXPECT_FALSE(segment_in_box(a.attach, a.elbow, b.box)) << "stub " << i << " on text " << j;
      }
  }
}

TEST(ChartRules, TitleValuesFitTheirCell) {
  struct Case {
    const char *text, *shown;
  } cases[] = {
      {"M100", "M100"},
      {"M2026-0117-FR", "M2026-0117-FR"},                     // 13 bytes: whole
      {"M2026-0117-FRONT", "M2026-0117-F\xA1\xAD"},          // cut to 12 and "…"
      {"M2026-\xC7\xB0\xC4\xA3\xC7\xBB", "M2026-\xC7\xB0\xC4\xA3\xC7\xBB"},   // 12 bytes with 前模前
      {"M2026-0\xC7\xB0\xC4\xA3\xC7\xBB\xD0\xBE", "M2026-0\xC7\xB0\xC4\xA3\xA1\xAD"},  // not half a character
  };
  for (const Case &c : cases) {
    char out[64];
    chart_title_value(c.text, out, sizeof out);
    EXPECT_STREQ(out, c.shown) << c.text;
  }
}

TEST(ChartRules, SphereNoteText) {
  struct Case {
    double d;
    const char *text;
  } cases[] = {{10, "10.0"}, {6.35, "6.35"}, {12.123456, "12.1235"}, {-2, "-2.0"}};
  for (const Case &c : cases) {
    char out[64];
    chart_sphere_note_text(c.d, out, sizeof out);
    // "用%s分中球" in code page 936, as the sheet carries it.
    EXPECT_EQ(std::string(out), std::string("\xD3\xC3") + c.text + "\xB7\xD6\xD6\xD0\xC7\xF2");
  }
}

TEST(ChartRules, CountTexts) {
  char out[64];
  chart_count_text('R', "2", "0.150", 1, 1, out, sizeof out);
  EXPECT_STREQ(out, "R2\\0.150");
  chart_count_text('F', "3", "0.05", 0, 1, out, sizeof out);
  EXPECT_STREQ(out, "F\\0.05");
  chart_count_text('M', "1", "0.1", 1, 0, out, sizeof out);
  EXPECT_STREQ(out, "M1");
}

TEST(ChartRules, DialogRefusals) {
  const int none[1] = {0};
  const int far[2] = {3, 300}, inside[1] = {15}, one[1] = {1};
  struct Case {
    const int *layers;
    int count, first, last, append, start, sheet, slots, key;
  } cases[] = {
      {far, 2, 1, 1, 0, 1, 254, 5, 2},       // insert layer 300
      {one, 1, 0, 1, 0, 1, 254, 5, 3},
      {one, 1, 1, 257, 0, 1, 254, 5, 4},
      {one, 1, 30, 20, 0, 1, 254, 5, 5},
      {inside, 1, 10, 20, 0, 1, 254, 5, 6},
      {one, 1, 10, 20, 1, 1, 254, 15, 7},    // start slot 1
      {one, 1, 10, 20, 1, 12, 254, 15, 7},   // start slot 12
      {one, 1, 10, 20, 1, 2, 254, 15, 0},
      {one, 1, 10, 20, 1, 11, 254, 15, 0},
      {one, 1, 10, 20, 1, 6, 254, 5, 0},     // the quintet's N + 1 opens a new sheet
      {one, 1, 10, 20, 1, 7, 254, 5, 7},     // beyond it: outside the grid
      {one, 1, 10, 20, 1, 5, 254, 3, 7},     // the trio's 5
      {one, 1, 10, 20, 1, 7, 0, 15, 8},
      {one, 1, 10, 20, 0, 7, 12, 5, 10},     // the start slot counts only in append mode
      {none, 0, 10, 20, 0, 1, 254, 5, 0},    // an empty list is the caller's refusal
  };
  for (const Case &c : cases)
    EXPECT_EQ(chart_dialog_refusal(c.layers, c.count, c.first, c.last, c.append, c.start, c.sheet, c.slots), c.key)
        << c.first << ".." << c.last << " start " << c.start << " sheet " << c.sheet;
}

TEST(ChartRules, EditionTable) {
  const chart_edition *eds[] = {&kChartSolo, &kChartTrio, &kChartQuintet, &kChartTenfold, &kChartFifteen};
  const int slots[] = {5, 3, 5, 10, 15}, layouts[] = {5, 5, 5, 10, 10};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(eds[i]->slots, slots[i]) << eds[i]->source;
    EXPECT_EQ(eds[i]->insert_layout, layouts[i]) << eds[i]->source;
    EXPECT_EQ(eds[i]->right_ordinates, layouts[i] == 5) << eds[i]->source;
  }
  EXPECT_NE(std::strstr(kChartFifteen.later_template, "my_edm_A4_15.prt"), nullptr);
  EXPECT_NE(std::strstr(kChartSolo.first_template, "my_edm_A4_1.prt"), nullptr);
}

}  // namespace
