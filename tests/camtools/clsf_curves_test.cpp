// CLSF statements drawn as curves: the frame of MSYS, lines, arcs in their
// sense, drilling cycles and the statements that end a conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "clsf_curves.h"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf_curve.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

// Turns short CLSF texts into curves and reads the results back from the display part. Each case
// starts a fresh session, because this helper collects every object of a type and would otherwise
// count curves left by the case before. The text then goes through draw, which writes it to a file
// and converts it, and the curves found are compared with the expected counts, end points or
// angles.
std::vector<tag_t> objects_of(int type) { return kxfix::objects_of_display_part(type); }

// whole is 1 when the conversion ran to the end of the text and 0 when a statement ended it early;
// made still counts the curves drawn up to that point.
struct Drawn {
  int whole;
  clsf_curve_counts made;
};

Drawn draw(const kxtest::TempDir& dir, const std::string& text) {
  std::string path = dir.file("op.cls");
  kxtest::write_file(path, text);
  clsf_curve_style style = {0, 6, 186};
  // Zeroed first, so the counts start from 0 whatever way the conversion ends.
  Drawn d{};
  d.whole = clsf_to_curves("clsf_curves_test", NULL_TAG, path.c_str(), &style, &d.made);
  return d;
}

// Origin (100, 0, 10) with axes parallel to the absolute ones, so it only shifts: GOTO/5,0,5 lands
// on (105, 0, 15).
const char* const kFrame = "MSYS/100.0,0.0,10.0,1.0,0.0,0.0,0.0,1.0,0.0\n";

TEST(ClsfCurves, StatementsAndWhatTheyDraw) {
  struct Row {
    const char* what;
    std::string text;
    int whole, lines, arcs;
  } rows[] = {
      {"lines before the first MSYS are ignored", "GOTO/0,0,0\nGOTO/5,0,0\n", 1, 0, 0},
      {"the first GOTO only places the tool", std::string(kFrame) + "GOTO/0,0,0\nGOTO/5,0,0\n", 1, 1, 0},
      {"a move of 0.001 or less draws nothing",
       std::string(kFrame) + "GOTO/0,0,0\nGOTO/0.0005,0,0\nGOTO/5,0,0\n", 1, 1, 0},
      {"rapids, feeds, colours and comments draw alike",
       std::string(kFrame) + "$$ a comment\nGOTO/0,0,0\nRAPID\nGOTO/0,0,5\nFEDRAT/MMPM,250\nPAINT/COLOR,31\nGOTO/5,0,5\n",
       1, 2, 0},
      {"a drilling cycle of three holes draws nothing",
       std::string(kFrame) +
           "GOTO/0,0,20\nCYCLE/DRILL,FEDTO,-5,RAPTO,2,MMPM,100\nGOTO/0,0,0\nGOTO/10,0,0\nGOTO/20,0,0\nCYCLE/OFF\n",
       1, 0, 0},
      {"an arc between two GOTOs", std::string(kFrame) + "GOTO/10,0,0\nCIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,0\n", 1, 0, 1},
      {"an unreadable GOTO ends the conversion, keeping what was made",
       std::string(kFrame) + "GOTO/0,0,0\nGOTO/5,0,0\nGOTO/x\nGOTO/9,0,0\n", 0, 1, 0},
      {"an unreadable CIRCLE ends it too", std::string(kFrame) + "GOTO/0,0,0\nCIRCLE/1,2\nGOTO/5,0,0\n", 0, 0, 0},
      {"an MSYS without nine numbers ends it silently", "MSYS/1,2,3\nGOTO/0,0,0\nGOTO/5,0,0\n", 0, 0, 0},
  };
  for (const Row& r : rows) {
    kxtest::fresh_session();
    kxtest::TempDir dir;
    Drawn d = draw(dir, r.text);
    EXPECT_EQ(d.whole, r.whole) << r.what;
    EXPECT_EQ(d.made.lines, r.lines) << r.what;
    EXPECT_EQ(d.made.arcs, r.arcs) << r.what;
    // The reported counts are checked against the objects really in the part, so a curve made but
    // not counted, or counted but not made, fails.
    EXPECT_EQ(int(objects_of(UF_line_type).size()), r.lines) << r.what;
    EXPECT_EQ(int(objects_of(UF_circle_type).size()), r.arcs) << r.what;
  }
}

TEST(ClsfCurves, LinesComeOutOfTheFrameAndTakeTheirStyle) {
  kxtest::fresh_session();
  kxtest::TempDir dir;
  // A frame at (100, 0, 10) whose X axis runs along the absolute Y axis.
  draw(dir, "MSYS/100,0,10,0,1,0,-1,0,0\nGOTO/0,0,0\nGOTO/5,0,0\n");
  std::vector<tag_t> lines = objects_of(UF_line_type);
  // Only the second GOTO draws, and the list must hold that line before its first entry is read.
  ASSERT_EQ(lines.size(), 1u);
  UF_CURVE_line_t line;
  ASSERT_EQ(UF_CURVE_ask_line_data(lines[0], &line), 0);
  EXPECT_NEAR(line.start_point[0], 100, 1e-9);
  EXPECT_NEAR(line.start_point[2], 10, 1e-9);
  EXPECT_NEAR(line.end_point[0], 100, 1e-9);
  // Five along the frame's X axis, which is absolute Y: (100, 0, 10) becomes (100, 5, 10). Axes
  // left unapplied would end at X 105 instead.
  EXPECT_NEAR(line.end_point[1], 5, 1e-9);
  int type = 0, subtype = 0;
  UF_OBJ_ask_type_and_subtype(lines[0], &type, &subtype);
  EXPECT_EQ(type, UF_line_type);
}

// The arc from (10, 0) to (0, 10) about the origin: a CLSF axis along +Z
// runs clockwise seen from +Z (the long way round, 270 degrees), one along
// -Z counter-clockwise (90 degrees). Either way the arc ends at the GOTO.
TEST(ClsfCurves, ArcSenseFollowsTheWrittenAxis) {
  // Both rows share centre, radius and end points, so the sweep is what tells the two senses
  // apart.
  struct Row {
    const char* axis;
    double sweep;
  } rows[] = {{"0,0,1", 270}, {"0,0,-1", 90}};
  for (const Row& r : rows) {
    kxtest::fresh_session();
    kxtest::TempDir dir;
    draw(dir, std::string(kFrame) + "GOTO/10,0,0\nCIRCLE/0,0,0," + r.axis + ",10\nGOTO/0,10,0\n");
    std::vector<tag_t> arcs = objects_of(UF_circle_type);
    ASSERT_EQ(arcs.size(), 1u) << r.axis;
    UF_CURVE_arc_t arc;
    ASSERT_EQ(UF_CURVE_ask_arc_data(arcs[0], &arc), 0);
    EXPECT_NEAR(arc.radius, 10, 1e-9) << r.axis;
    // The stored angles are in radians; their difference is the swept angle, 3/2 pi for the long
    // way and 1/2 pi for the short one.
    EXPECT_NEAR((arc.end_angle - arc.start_angle) * 180 / M_PI, r.sweep, 1e-6) << r.axis;
  }
}

// The holes draw nothing, yet they move the tool: the one line after CYCLE/OFF starts above the
// last hole at X 10, at the height held before the cycle, not at the hole's own height of 0.
TEST(ClsfCurves, AfterACycleTheNextMoveStartsAtTheRetractHeight) {
  struct Row {
    const char* what;
    std::string text;
    double start_z;
  } rows[] = {
      {"the height before the cycle", std::string(kFrame) +
                                          "GOTO/0,0,30\nCYCLE/DRILL,FEDTO,-5\nGOTO/0,0,0\nGOTO/10,0,0\nCYCLE/OFF\n"
                                          "GOTO/10,10,0\n",
       30},
      {"20 when the cycle starts before any GOTO",
       std::string(kFrame) + "CYCLE/DRILL,FEDTO,-5\nGOTO/0,0,0\nGOTO/10,0,0\nCYCLE/OFF\nGOTO/10,10,0\n", 20},
  };
  for (const Row& r : rows) {
    kxtest::fresh_session();
    kxtest::TempDir dir;
    draw(dir, r.text);
    std::vector<tag_t> lines = objects_of(UF_line_type);
    ASSERT_EQ(lines.size(), 1u) << r.what;
    UF_CURVE_line_t line;
    ASSERT_EQ(UF_CURVE_ask_line_data(lines[0], &line), 0);
    // the frame lifts everything by 10 and shifts X by 100
    EXPECT_NEAR(line.start_point[0], 110, 1e-9) << r.what;
    // Height 30 before the cycle gives 40 in absolute Z, and the fallback of 20 gives 30.
    EXPECT_NEAR(line.start_point[2], r.start_z + 10, 1e-9) << r.what;
  }
}

}  // namespace
