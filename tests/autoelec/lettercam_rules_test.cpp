// The CAM lettering commands' rules: axis codes, the machining frame and
// its clearance plane, the note frames and tilts, the electrode text, the
// tool and font menus, the template letters, the side of the electrode-name
// note and unique program names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "elec_name_note.h"
#include "kxtest.hpp"
#include "font_list.h"
#include "kx_cam_setup.h"
#include "letter_cam.h"
#include "prog_name_unique.h"
#include "uf_cam.h"
#include "kx_cam.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

// Codes are signed: 1 is Z, 2 is Y and 3 is X, with a minus for the negative direction. The
// numbers are therefore not the order of testing, which the rows with two or more non-zero
// components pin down.
TEST(LetterCamCodes, MainAxisCodeTestsZThenXThenY) {
  struct Row {
    double v[3];
    int code;
  } rows[] = {
      {{0, 0, 1}, 1},      {{0, 0, -1}, -1},     {{1, 0, 0}, 3},   {{-1, 0, 0}, -3},
      {{0, 1, 0}, 2},      {{0, -1, 0}, -2},     {{0.6, 0, 0.8}, 1},   // Z first
      {{0.7, 0.7, 0.1}, 3},                                            // X before Y
      {{0.3, 0.3, 0.3}, 1},                                            // none: 1
  };
  for (const Row& r : rows) {
    // Zero is a code no row expects, so a call that left its output untouched would fail here.
    int code = 0;
    ask_normal_axis_code(r.v, &code);
    EXPECT_EQ(code, r.code) << r.v[0] << " " << r.v[1] << " " << r.v[2];
  }
}

TEST(LetterCamCodes, ElectrodeDirectionsTurnTheMcsAgainstTheElectrode) {
  // Opposite Z and X codes swap, while 2 and -2 map to themselves. The last two inputs, 0 and 4,
  // name no axis and give 0. Both arrays must stay the same length, because the loop takes its
  // count from this one.
  const int t[] = {1, -1, 3, -3, 2, -2, 0, 4};
  const int c[] = {-1, 1, -3, 3, 2, -2, 0, 0};
  for (size_t i = 0; i < sizeof t / sizeof t[0]; ++i) EXPECT_EQ(electrode_mcs_axis_code(t[i]), c[i]) << t[i];
}

TEST(LetterCamFrame, AxesOriginAndClearancePlaneByCode) {
  // A box 30 x 50 x 10 (X, Y, Z) from (0, 0, 0): the first extent across Z
  // is compared with the second to choose X.
  const double min[3] = {0, 0, 0}, max[3] = {30, 50, 10};
  // The rows hold the frame axes as unit vectors with Z equal to X cross Y, so a new row must be
  // right-handed too. Rule 0 puts the origin on the face Z points out of; in the rows with rules 1
  // and 2 it lies on the opposite face. The plane point has a value only along the normal.
  struct Row {
    int c, rule;
    double x[3], y[3], z[3], origin[3];
    double plane_point[3], plane_normal[3];
  } rows[] = {
      // code 1, X 30 < Y 50: X along +Y, Y along -X; origin on the top
      {1, 0, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {15, 25, 10}, {0, 0, 30}, {0, 0, 1}},
      {1, 1, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {15, 25, 0}, {0, 0, 30}, {0, 0, 1}},
      {1, 2, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {15, 25, 0}, {0, 0, 30}, {0, 0, 1}},
      // code -1: Z down, origin on the bottom, the plane below
      {-1, 0, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {15, 25, 0}, {0, 0, -20}, {0, 0, -1}},
      {-1, 2, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {15, 25, 10}, {0, 0, -20}, {0, 0, -1}},
      // code 2: Z along +Y, X 30 >= Z 10: X +X, Y -Z
      {2, 0, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {15, 50, 5}, {0, 70, 0}, {0, 1, 0}},
      {-2, 0, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {15, 0, 5}, {0, -20, 0}, {0, -1, 0}},
      // code 3: Z along +X, Y 50 >= Z 10: X +Y, Y +Z
      {3, 0, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {30, 25, 5}, {50, 0, 0}, {1, 0, 0}},
      {-3, 0, {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 25, 5}, {-20, 0, 0}, {-1, 0, 0}},
  };
  for (const Row& r : rows) {
    double origin[3], m[9];
    // The assertion stops the test before origin and m, which start uninitialised, could be read
    // after a refusal.
    ASSERT_EQ(letter_mcs_frame(r.c, min, max, r.rule, origin, m), 1) << r.c;
    for (int k = 0; k < 3; ++k) {
      // The matrix lies row by row: X in elements 0 to 2, Y in 3 to 5, Z in 6 to 8. The axes are
      // whole ones and zeros, so they compare exactly.
      EXPECT_EQ(m[k], r.x[k]) << "X of code " << r.c;
      EXPECT_EQ(m[3 + k], r.y[k]) << "Y of code " << r.c;
      EXPECT_EQ(m[6 + k], r.z[k]) << "Z of code " << r.c;
      EXPECT_DOUBLE_EQ(origin[k], r.origin[k]) << "origin of code " << r.c << " rule " << r.rule;
    }
    double point[3], normal[3];
    // The frame just computed is the input here, which ties the two functions to one matrix
    // layout. The plane stands 20 beyond the box on the side Z points to: code 1 gives 10 + 20 =
    // 30, code -3 gives 0 - 20 = -20.
    EXPECT_EQ(mcs_clearance_plane(m, min, max, 20.0, point, normal), 1) << r.c;
    for (int k = 0; k < 3; ++k) {
      EXPECT_DOUBLE_EQ(point[k], r.plane_point[k]) << "plane point of code " << r.c;
      EXPECT_DOUBLE_EQ(normal[k], r.plane_normal[k]) << "plane normal of code " << r.c;
    }
  }
  double origin[3], m[9];
  // Only 1, 2, 3 and their negatives appear as axis codes above; 4 is refused with 0.
  EXPECT_EQ(letter_mcs_frame(4, min, max, 0, origin, m), 0);
}

TEST(LetterCamFrame, AFrameTurnedOffTheAxesHasNoClearancePlane) {
  const double min[3] = {0, 0, 0}, max[3] = {30, 50, 10};
  const double a = 30 * M_PI / 180;
  // This frame is turned about Z, so its Z still lies along an axis. The refusal shows that X and
  // Y must be on the axes too.
  const double turned[9] = {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1};
  // The nines make it visible that a refusal writes zeros into both outputs instead of leaving
  // them alone.
  double point[3] = {9, 9, 9}, normal[3] = {9, 9, 9};
  EXPECT_EQ(mcs_clearance_plane(turned, min, max, 20.0, point, normal), 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(normal[k], 0);
    EXPECT_EQ(point[k], 0);
  }
  // Values within the rounding to two decimals still count as on the axes.
  const double nearly[9] = {0.999, 0.001, 0, -0.001, 0.999, 0, 0, 0, 1};
  EXPECT_EQ(mcs_clearance_plane(nearly, min, max, 5.0, point, normal), 1);
  // 0.999 rounds to 1 and 0.001 to 0, so the frame counts as upright, and the plane lies at the
  // box top plus the clearance: 10 + 5 = 15.
  EXPECT_DOUBLE_EQ(point[2], 15);
}

TEST(LetterCamNote, FramesAndTiltsLayTheNoteIntoTheFace) {
  struct Row {
    int c;
    double x[3], y[3];
  } frames[] = {{1, {1, 0, 0}, {0, 1, 0}},  {-1, {1, 0, 0}, {0, -1, 0}}, {2, {-1, 0, 0}, {0, 0, 1}},
                {-2, {1, 0, 0}, {0, 0, 1}}, {3, {0, 1, 0}, {0, 0, 1}},   {-3, {0, -1, 0}, {0, 0, 1}}};
  // In these frames X cross Y is the direction of the code, so the text reads from outside the
  // face. On the four side faces the text's up direction is +Z.
  for (const Row& r : frames) {
    double x[3], y[3];
    ASSERT_EQ(letter_note_frame(r.c, x, y), 1);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(x[k], r.x[k]) << r.c;
      EXPECT_EQ(y[k], r.y[k]) << r.c;
    }
  }
  // A normal (0.6, 0, 0.8): code 1, tilted about y by 36.87 degrees.
  const double z[3] = {0, 0, 1}, n[3] = {0.6, 0, 0.8};
  // The last argument picks the axis of the tilt, 1 for y and 0 for x, and the result is in
  // degrees. The normal leans towards x only: atan(0.6 / 0.8) is 36.87 about y, and nothing is
  // left to turn about x.
  EXPECT_NEAR(letter_tilt_angle(z, n, 1), 36.8699, 1e-4);
  EXPECT_NEAR(letter_tilt_angle(z, n, 0), 0.0, 1e-9);
  const double site[3] = {10, 20, 30};
  double m[12];
  // The matrix has three rows of four, with the shift in elements 3, 7 and 11. Elements 2, 6 and
  // 10 are therefore the image of the Z axis, which the next check compares with the normal.
  ASSERT_EQ(letter_note_lay_matrix(1, n, site, 0.0, m), 1);
  // The face's own axis goes onto the normal, and the site stays.
  double moved_z[3] = {m[2], m[6], m[10]};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(moved_z[k], n[k], 1e-9) << k;
  for (int r = 0; r < 3; ++r)
    EXPECT_NEAR(m[4 * r] * site[0] + m[4 * r + 1] * site[1] + m[4 * r + 2] * site[2] + m[4 * r + 3], site[r], 1e-9);
  // On a face looking towards -y (code -2, whose note frame already has
  // the normal -y) both tilts start from +y and are half turns: the note
  // ends up turned by 180 degrees in the face plane, its normal still out
  // of the face.
  const double minus_y[3] = {0, -1, 0};
  ASSERT_EQ(letter_note_lay_matrix(-2, minus_y, site, 0.0, m), 1);
  // Only m[5] counts in this sum and it must be 1. With the two values of -1 below, the diagonal
  // is -1, 1, -1, which is a half turn about Y.
  EXPECT_NEAR(m[1] * 0 + m[5] * -1 + m[9] * 0, -1, 1e-9);   // the normal's Y stays -1
  EXPECT_NEAR(m[0], -1, 1e-9);                              // X turned to -X
  EXPECT_NEAR(m[10], -1, 1e-9);                             // the text's up (Z) turned over
}

TEST(LetterCamText, ElectrodeTextsByKindAddTextAndGap) {
  letter_text_rule rule;
  // Zeroing leaves kind 2 with add mode 0 and an empty add text, so its row below shows the bare
  // name followed directly by the gap.
  std::memset(&rule, 0, sizeof rule);
  // Mode 2 puts the add text after the name and mode 1 before it; the index is the electrode kind.
  rule.add_mode[0] = 2;
  std::strcpy(rule.add_text[0], "-R");
  rule.add_mode[1] = 1;
  std::strcpy(rule.add_text[1], "M-");
  rule.with_gap = 1;
  rule.default_gap[0] = -0.2;
  rule.default_gap[2] = 0.050;
  struct Row {
    const char* what;
    int kind;
    // The first number tells whether counts are given. If so, the gap is written only when both
    // count triples are non-zero for the kind, and its value comes from the last triple. If not,
    // default_gap of the kind is used. Values are cut to three decimals without trailing zeros, so
    // 0.050 shows as 0.05.
    letter_elec_gaps gaps;
    const char* text;
  } rows[] = {
      {"counts and the rough gap", 0, {1, {1, 0, 0}, {1, 0, 0}, {0.15, 0, 0}}, "E5-R0.15"},
      {"counts without the rough gap", 0, {1, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, "E5-R"},
      {"the gap without its count", 0, {1, {1, 0, 0}, {0, 0, 1}, {0.15, 0, 0}}, "E5-R"},
      {"no counts: the default gap", 2, {0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, "E50.05"},
      {"no counts, a negative default", 0, {0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, "E5-R-0.2"},
      {"add text before the name", 1, {1, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, "M-E5"},
      {"a gap of many decimals", 0, {1, {1, 0, 0}, {1, 0, 0}, {0.12345, 0, 0}}, "E5-R0.123"},
  };
  for (const Row& r : rows) {
    char text[256];
    ASSERT_EQ(letter_electrode_text(&rule, "E5", r.kind, &r.gaps, text, sizeof text), 1) << r.what;
    EXPECT_STREQ(text, r.text) << r.what;
  }
  rule.with_gap = 0;
  char text[256];
  letter_elec_gaps none;
  std::memset(&none, 0, sizeof none);
  // The same input gave "E5-R-0.2" in the rows above; with the gap switched off, only the name and
  // its add text remain.
  ASSERT_EQ(letter_electrode_text(&rule, "E5", 0, &none, text, sizeof text), 1);
  EXPECT_STREQ(text, "E5-R");
  // An empty name is refused even though the rule has an add text that could stand alone.
  EXPECT_EQ(letter_electrode_text(&rule, "", 0, &none, text, sizeof text), 0);
}

std::vector<tool_libref_rec> tools(const std::vector<std::pair<const char*, double>>& rows,
                                   const char* descr = "") {
  // The records are linked by pointers into this vector's own storage. Its size is fixed before
  // linking, and returning it by value hands over the same storage. Copying the vector or growing
  // it later would leave the links pointing at the old records.
  std::vector<tool_libref_rec> out(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    MY_clear_tool_libref_rec(&out[i]);
    std::snprintf(out[i].tool_name, sizeof out[i].tool_name, "%s", rows[i].first);
    std::snprintf(out[i].tool_descr, sizeof out[i].tool_descr, "%s", descr);
    out[i].tool_dia = rows[i].second;
  }
  // Writing the bound as i + 1 avoids the wrap-around that size() - 1 would give for an empty
  // vector.
  for (size_t i = 0; i + 1 < out.size(); ++i) out[i].next = &out[i + 1];
  return out;
}

std::vector<std::string> menu(const tool_libref_rec* list, double filter) {
  // One place beyond the maximum is kept for the closing NONE. The buffer is static and reused by
  // the next call, so the entries are copied into strings before returning.
  static char entries[LETTER_CAM_TOOL_MENU_MAX + 1][FRAME_TEXT_BUFSIZE];
  int n = letter_tool_menu_entries(list, filter, entries, LETTER_CAM_TOOL_MENU_MAX + 1);
  return std::vector<std::string>(entries, entries + n);
}

TEST(LetterCamTools, ToolMenuSortsByDiameterFiltersAndEndsInNone) {
  auto list = tools({{"D10", 10}, {"D6", 6}, {"R3", 6}, {"D2", 2}, {"D6B", 6}});
  // Tools of equal diameter keep their list order, so the three of diameter 6 stay D6, R3, D6B. A
  // filter of 0 means no filter.
  EXPECT_EQ(menu(&list[0], 0), (std::vector<std::string>{"D2", "D6", "R3", "D6B", "D10", "NONE"}));
  EXPECT_EQ(menu(&list[0], 6), (std::vector<std::string>{"D6", "R3", "D6B", "NONE"}));
  // The filter asks for an equal diameter, not a largest one: 5.99 does not let the 6 mm tools in,
  // nor the 2 mm one.
  EXPECT_EQ(menu(&list[0], 5.99), (std::vector<std::string>{"NONE"}));
  EXPECT_EQ(menu(nullptr, 0), (std::vector<std::string>{"NONE"}));
  auto described = tools({{"D4", 4}}, "fine");
  EXPECT_EQ(menu(&described[0], 0), (std::vector<std::string>{"D4  (fine)", "NONE"}));
}

TEST(LetterCamTools, ToolMenuListsAtMostAThousandTools) {
  std::vector<std::pair<const char*, double>> rows;
  std::vector<std::string> names;
  for (int i = 0; i < 1200; ++i) names.push_back("T" + std::to_string(i));
  // The names are complete before their c_str() pointers are taken, since a growing vector moves
  // its strings and would invalidate them. The diameters fall from 1200 for T0 to 1 for T1199, the
  // reverse of the menu order.
  for (int i = 0; i < 1200; ++i) rows.push_back({names[i].c_str(), 1200.0 - i});
  auto list = tools(rows);
  std::vector<std::string> m = menu(&list[0], 0);
  ASSERT_EQ(m.size(), 1001u);
  EXPECT_EQ(m.front(), "T1199");   // the thinnest first
  // Sorting comes before the cut to a thousand: index 999 is T(1199 - 999) = T200. Cutting first
  // would have kept T0 to T999 and put T999 in front.
  EXPECT_EQ(m[999], "T200");
  EXPECT_EQ(m.back(), "NONE");
}

TEST(LetterCamTools, ChosenEntryIsFoundByNameAnyCase) {
  auto list = tools({{"D6", 6}, {"R1", 2}});
  // The answer points at the record inside the given list, so it lives only as long as that list.
  EXPECT_EQ(letter_find_tool_rec(&list[0], "r1"), &list[1]);
  EXPECT_EQ(letter_find_tool_rec(&list[0], "R2"), nullptr);
}

// The lettering commands' font list: the frame's, with their marks after
// blockfont, chinesef and chineset (none after Arial Unicode MS).
TEST(LetterCamFonts, EntriesOnceMarkedAndAtMost499) {
  const char* names[] = {"blockfont", "chinesef", "BLOCKFONT", "", "chineset", "Arial Unicode MS"};
  const MY_font_list_rules rules = {{" (a)", nullptr, " (b)", " (c)"}, 0, nullptr, 0};
  MY_font_list_entry out[8];
  int n = MY_font_list_from_names(names, 6, &rules, out, 8);
  // Six names give four entries: "BLOCKFONT" repeats the first name in another case, and the empty
  // name is passed over.
  ASSERT_EQ(n, 4);
  const char* texts[] = {"blockfont (a)", "chinesef (b)", "chineset (c)", "Arial Unicode MS"};
  const int fonts[] = {1, 2, 5, 6};
  for (int i = 0; i < n; ++i) {
    // The font number is the name's position in the input counted from 1, not its place in the
    // menu, so skipped names leave gaps: 1, 2, 5, 6.
    EXPECT_EQ(out[i].font, fonts[i]) << texts[i];
    EXPECT_STREQ(out[i].text, texts[i]);
  }
  std::vector<std::string> many;
  for (int i = 0; i < 600; ++i) many.push_back("font" + std::to_string(i));
  std::vector<const char*> p;
  for (const std::string& s : many) p.push_back(s.c_str());
  std::vector<MY_font_list_entry> big(600);
  // The output has room for 600, so the limit passed in is what stops the list. Entries are taken
  // from the front, which makes font498 the last.
  EXPECT_EQ(MY_font_list_from_names(p.data(), 600, &rules, big.data(), LETTER_CAM_FONT_MENU_MAX), 499);
  EXPECT_STREQ(big[498].text, "font498");
}

TEST(LetterCamLetters, TemplateLayersAndAllowedTexts) {
  // Digits 1 to 9 and then 0 come first, ending at layer 10, and the letters follow from 11. A
  // lower-case letter shares the capital's layer: z is 11 + 25 = 36. A character without a layer
  // answers 0.
  EXPECT_EQ(template_letter_layer('A'), 11);
  EXPECT_EQ(template_letter_layer('-'), 38);
  EXPECT_EQ(template_letter_layer('1'), 1);
  EXPECT_EQ(template_letter_layer('0'), 10);
  EXPECT_EQ(template_letter_layer('z'), 36);
  EXPECT_EQ(template_letter_layer('_'), 37);
  EXPECT_EQ(template_letter_layer('+'), 42);
  EXPECT_EQ(template_letter_layer('/'), 0);
  struct Row {
    const char* text;
    int allowed;
  } rows[] = {{"A-1", 1}, {"a-1", 1}, {"#.*+_", 1}, {"A 1", 0}, {"\xd6\xd0", 0}, {"", 0}, {"A/1", 0}};
  // One character without a layer, such as the slash or the blank, refuses the whole text, and so
  // does an empty text.
  for (const Row& r : rows) EXPECT_EQ(template_letters_allowed(r.text), r.allowed) << r.text;
}

TEST(LetterCamText, CutKeepsTwoByteCharactersWhole) {
  char out[64];
  letter_cut_at_character("ABCDEFGHIJ", 4, out, sizeof out);
  EXPECT_STREQ(out, "ABCD");
  // The text is five bytes long, and a plain cut at four would keep the first byte of the second
  // character alone. The cut steps back to three bytes instead.
  letter_cut_at_character("A\xd6\xd0\xce\xc4", 4, out, sizeof out);  // A and two two-byte characters
  EXPECT_STREQ(out, "A\xd6\xd0");
  letter_cut_at_character("AB", 30, out, sizeof out);
  EXPECT_STREQ(out, "AB");
}

TEST(ElecNameNote, AutomaticSideByTheWidestMarginAsTheEngravingNeedsIt) {
  // Sides are numbered 1 top, 2 bottom, 3 right, 4 left. The better of top and bottom is set
  // against the better of right and left, and the wider margin wins, as with 8 on the left against
  // 1 in the last row.
  struct Row {
    double top, bottom, right, left;
    int side;
  } rows[] = {
      {6, 6, 5, 4, 2},   // top and bottom tie: bottom; it beats the right
      {7, 6, 5, 4, 1},   // top
      {5, 5, 5, 4, 3},   // vertical and horizontal tie: the horizontal one
      {1, 1, 3, 8, 4},   // left
  };
  for (const Row& r : rows)
    EXPECT_EQ(elec_text_choose_side(0, r.top, r.bottom, r.right, r.left), r.side)
        << r.top << " " << r.bottom << " " << r.right << " " << r.left;
}

TEST(ProgNameUnique, FreeNamesStayTakenOnesAreNumbered) {
  kxtest::fresh_session();
  ASSERT_EQ(UF_CAM_init_session(), 0);
  ASSERT_EQ(UF_CAM_opt_add_type("D:\\kx_conf\\cam_kx\\TT.prt"), 0);
  ASSERT_EQ(UF_SETUP_create(UF_PART_ask_display_part(), "TT"), 0);
  char name[64];
  make_unique_prog_name("LETTER", name, sizeof name);
  EXPECT_STREQ(name, "LETTER");
  tag_t group = NULL_TAG;
  ASSERT_EQ(UF_NCPROG_create("TT", "PROGRAM", &group), 0);
  ASSERT_EQ(UF_OBJ_set_name(group, "LETTER"), 0);
  make_unique_prog_name("letter", name, sizeof name);
  // The answer keeps the spelling that was asked for and adds the number to it, although the taken
  // name is in capitals.
  EXPECT_STREQ(name, "letter_1") << "names are matched without regard to case";
  tag_t second = NULL_TAG;
  ASSERT_EQ(UF_NCPROG_create("TT", "PROGRAM", &second), 0);
  ASSERT_EQ(UF_OBJ_set_name(second, "P_7"), 0);
  make_unique_prog_name("P_7", name, sizeof name);
  // The trailing number is counted up rather than a second one added, so the result is not P_7_1.
  EXPECT_STREQ(name, "P_8") << "the numbered forms count on from the base's own number";
}

}  // namespace

namespace {

// The messages the session showed, as UTF-8.
std::vector<std::string> messages_shown() {
  std::vector<std::string> out;
  for (const kx::TranscriptEntry& e : kx::session().transcript.entries())
    if (e.kind == "message") out.push_back(e.text);
  return out;
}

// Writes a text template part at the configuration's template path: a bare
// set-up with the engraving tool and the operations named, standing in the
// programme root under the tool.
void author_text_template(const std::vector<std::pair<int, const char*>>& opers) {
  // The user's part is remembered first because the new part takes over as display and work part;
  // both are set back at the end, after the template is saved and closed.
  tag_t user = UF_PART_ask_display_part(), part = NULL_TAG;
  ASSERT_EQ(UF_PART_new(LETTER_CAM_TEMPLATE_PART, 1, &part), 0);
  ASSERT_EQ(UF_PART_set_display_part(part), 0);
  ASSERT_EQ(UF_ASSEM_set_work_part(part), 0);
  ASSERT_EQ(UF_SETUP_create(part, nullptr), 0);
  tag_t setup = NULL_TAG, program = NULL_TAG, mct = NULL_TAG, tool = NULL_TAG;
  ASSERT_EQ(UF_SETUP_ask_setup(&setup), 0);
  UF_SETUP_ask_program_root(setup, &program);
  UF_SETUP_ask_mct_root(setup, &mct);
  ASSERT_EQ(KX_CAM_create_template_object(UF_CAM_OPT_STYPE_CLS_TOOL, UF_mach_tool_subtype, "ENGRAVE_R0.5", &tool), 0);
  ASSERT_EQ(UF_NCGROUP_accept_member(mct, tool), 0);
  for (const auto& o : opers) {
    tag_t oper = NULL_TAG;
    ASSERT_EQ(KX_CAM_create_template_object(UF_CAM_OPT_STYPE_CLS_OPER, o.first, o.second, &oper), 0);
    // An operation is put under two parents, the programme root and the tool. The tool link is
    // what lets an operation found by name lead to its tool.
    ASSERT_EQ(UF_NCGROUP_accept_member(program, oper), 0);
    ASSERT_EQ(UF_NCGROUP_accept_member(tool, oper), 0);
  }
  ASSERT_EQ(UF_PART_save(), 0);
  ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
  ASSERT_EQ(UF_PART_set_display_part(user), 0);
  ASSERT_EQ(UF_ASSEM_set_work_part(user), 0);
}

TEST(LetterCamTemplate, BothTextOperationsAndTheirToolsAreNeeded) {
  struct Row {
    const char* what;
    std::vector<std::pair<int, const char*>> opers;
    int result, fix_tool, pl_tool;
    const char* message;   // UTF-8, "" for none
  } rows[] = {
      {"both operations", {{UF_mach_contour_text_subtype, "FIX_TEXT"}, {UF_mach_planar_text_subtype, "PL_TEXT"}}, 1, 1, 1, ""},
      {"no PL_TEXT, though the electrode command uses FIX_TEXT only",
       {{UF_mach_contour_text_subtype, "FIX_TEXT"}}, 0, 1, 0, "刻字模板文件中没有 PL_TEXT 操作!"},
      {"no FIX_TEXT", {{UF_mach_planar_text_subtype, "pl_text"}}, 0, 0, 1, "刻字模板文件中没有 FIX_TEXT 操作!"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    kxtest::TempDir dir;
    std::string conf = dir.file("conf");
    // A private copy of the configuration is made for each row, because the template part is
    // written into it and must not reach the source tree or the next row.
    ASSERT_EQ(std::system(("cp -r '" + kxtest::source_dir() + "/conf' '" + conf + "'").c_str()), 0);
    kxtest::fresh_session("user.prt", conf);
    ASSERT_EQ(UF_CAM_init_session(), 0);
    author_text_template(r.opers);
    // A failed assertion inside the helper only leaves the helper, so the test has to check for it
    // and stop itself.
    if (HasFatalFailure()) return;
    // Messages from preparing the template are dropped here, so the count below covers the call
    // under test alone.
    kx::session().transcript.clear();
    letter_cam_ctx ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ctx.source = "engrave_toolpath_setup";
    ctx.catalogue = "D:\\kx_conf\\lang\\engrave_toolpath_setup.txt";
    tag_t user = UF_PART_ask_display_part();
    // A missing operation fails the call, yet the tool of the one that was found is still
    // recorded. The lower-case "pl_text" in the last row is found as PL_TEXT.
    EXPECT_EQ(get_template_oper_and_too(&ctx), r.result);
    EXPECT_EQ(ctx.has_fix_tool, r.fix_tool);
    EXPECT_EQ(ctx.has_pl_tool, r.pl_tool);
    if (ctx.has_fix_tool) {
      EXPECT_STREQ(ctx.fix_tool.tool_name, "ENGRAVE_R0.5");
    }
    std::vector<std::string> shown = messages_shown();
    if (r.message[0] != '\0') {
      // The size is asserted before the first message is read, as indexing an empty vector would
      // be undefined.
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], r.message);
    } else {
      EXPECT_TRUE(shown.empty());
    }
    // The user's part is shown again and has its set-up from TT.
    EXPECT_EQ(UF_PART_ask_display_part(), user);
    tag_t setup = NULL_TAG;
    ASSERT_EQ(UF_SETUP_ask_setup(&setup), 0);
    EXPECT_NE(setup, NULL_TAG);
    // The failure mark in the context must agree with the return value: set when the result is 0,
    // clear when it is 1.
    EXPECT_EQ(ctx.failed, r.result == 0);
  }
}

}  // namespace
