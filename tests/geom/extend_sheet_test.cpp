// Sheets extended across their open edges: the strips carry each face on
// straight, the sheet keeps its tag and faces, and a sewn pocket sheet so
// extended cuts a block to the pocket's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geom_fixtures.hpp"
#include "kx_geom.h"
#include "kxtest.hpp"
#include "uf_modl.h"
#include "uf_obj.h"

namespace {

using kxfix::block;
using kxfix::cylinder;
using kxfix::edges_of;
using kxfix::faces_of;
using kxfix::volume_of;

// Type 2 measures the body as a sheet, and mass[0] is then its area. Units 3 answer in grams and
// centimetres, so a 10 x 10 face comes back as 1.0 and leaves here as 100.
double area_of(tag_t body) {
  double mass[47], stats[13], acc[11] = {0.99};
  EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, 2, 3, 1.0, 1, acc, mass, stats), 0);
  return mass[0] * 100.0;   // cm2 to mm2
}

// An edge counts as open when one face alone is listed for it. The seam of a closed face, where
// the face meets itself, also lists one face, so a cylinder wall can give its seam along with its
// two rims.
std::vector<tag_t> open_edges(tag_t sheet) {
  std::vector<tag_t> open;
  for (tag_t e : edges_of(sheet)) {
    uf_list_p_t faces = nullptr;
    int n = 0;
    UF_MODL_ask_edge_faces(e, &faces);
    UF_MODL_ask_list_count(faces, &n);
    // Each query hands over a new list that the caller has to free, so it goes before the next
    // edge is asked.
    UF_MODL_delete_list(&faces);
    if (n == 1) open.push_back(e);
  }
  return open;
}

// The rod's cylindrical face.
tag_t cylinder_wall(tag_t rod) {
  // Stays NULL_TAG when no face is cylindrical, which is why the tests assert on the result before
  // using it.
  tag_t wall = NULL_TAG;
  for (tag_t f : faces_of(rod)) {
    int type = 0;
    if (UF_MODL_ask_face_type(f, &type) == 0 && type == UF_MODL_CYLINDRICAL_FACE) wall = f;
  }
  return wall;
}

// Copies the face into a sheet body of its own, so the solid it came from stays whole and can
// still be asked for its edges.
tag_t sheet_of(tag_t face) {
  tag_t sheet = NULL_TAG;
  EXPECT_EQ(UF_MODL_extract_face(face, 0, &sheet), 0);
  return sheet;
}

// The faces of a 10 x 10 pocket 10 deep in the top of a 20 cube, copied and
// sewn into one open sheet (floor first).
tag_t pocket_sheet(tag_t *insert) {
  *insert = block(0, 0, 0, 20, 20, 20);
  // The tool runs from z = 10 to 21, one above the cube's top, so the cut opens the top without
  // two faces lying in one plane.
  tag_t pocket = block(5, 5, 10, 10, 10, 11);
  EXPECT_EQ(UF_MODL_subtract_bodies(*insert, pocket), 0);
  std::vector<tag_t> sheets;
  tag_t floor = NULL_TAG;
  for (tag_t f : faces_of(*insert)) {
    double box[6];
    UF_MODL_ask_bounding_box(f, box);
    // The box holds the minimum corner, then the maximum. The floor (z 10 to 10) and the four
    // walls (z 10 to 20) lie within 5 to 15 in X and Y, while the cube's outer faces reach 0 or 20
    // in one of them and drop out.
    bool in_pocket = box[0] > 4.9 && box[3] < 15.1 && box[1] > 4.9 && box[4] < 15.1 && box[5] < 20.1 && box[5] > 19.9 - 10;
    if (!in_pocket || box[2] > 19.9) continue;
    // The floor has no height and the walls have 10, which tells the sewing target from its tools.
    if (box[5] - box[2] < 1e-6) floor = sheet_of(f);
    else sheets.push_back(sheet_of(f));
  }
  EXPECT_NE(floor, NULL_TAG);
  EXPECT_EQ(sheets.size(), 4u);
  uf_list_p_t sewn = nullptr;
  EXPECT_EQ(UF_MODL_create_multiple_sews(floor, (int)sheets.size(), sheets.data(), 0.01, &sewn), 0);
  tag_t sheet = NULL_TAG;
  UF_MODL_ask_list_item(sewn, 0, &sheet);
  UF_MODL_delete_list(&sewn);
  return sheet;
}

TEST(ExtendSheet, APocketSheetGrowsStraightUpAcrossItsRim) {
  kxtest::fresh_session();
  tag_t insert = NULL_TAG;
  tag_t sheet = pocket_sheet(&insert);
  std::vector<tag_t> before = faces_of(sheet);
  std::vector<tag_t> rim = open_edges(sheet);
  // After sewing, only the top edges of the four walls have a single face. A joint left unsewn
  // would add open edges and stop the test here.
  ASSERT_EQ(rim.size(), 4u);
  tag_t feature = NULL_TAG;
  ASSERT_EQ(kx_modl_extend_sheet((int)rim.size(), rim.data(), 5.0, &feature), 0);
  EXPECT_NE(feature, NULL_TAG);
  std::vector<tag_t> after = faces_of(sheet);
  // The five pocket faces and one new strip for each of the four rim edges.
  EXPECT_EQ(after.size(), 9u);
  for (tag_t f : before) EXPECT_NE(std::find(after.begin(), after.end(), f), after.end());
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(sheet, box), 0);
  // The rim moves from z = 20 to 25 while X stays within 5 to 15, so the strips neither lean in
  // nor out.
  EXPECT_NEAR(box[5], 25.0, 1e-6);
  EXPECT_NEAR(box[0], 5.0, 1e-6);
  EXPECT_NEAR(box[3], 15.0, 1e-6);
  // The floor gives 100 and each wall is now 10 wide and 15 high, 700 in all.
  EXPECT_NEAR(area_of(sheet), 100 + 4 * 10 * 15, 1e-3);
  // Neighbouring strips must be joined at the pocket's corners, or their upright sides would be
  // open edges too.
  EXPECT_EQ(open_edges(sheet).size(), 4u);

  // Cut by a face of it, a block over the pocket keeps the pocket's shape
  // on the side its faces look to, up to the block's top.
  tag_t blank = block(4, 4, 9, 12, 12, 12);
  // The blank reaches z = 21 and the extended sheet z = 25, so the sheet cuts right through it. At
  // its first height of 20 the sheet would have ended inside the blank.
  EXPECT_EQ(UF_MODL_trim_body(blank, before[0], 1, &feature), 0);
  EXPECT_NEAR(volume_of(blank), 10 * 10 * 11, 1e-3);
  ASSERT_EQ(UF_MODL_ask_bounding_box(blank, box), 0);
  EXPECT_NEAR(box[2], 10.0, 1e-6);
  EXPECT_NEAR(box[5], 21.0, 1e-6);
}

TEST(ExtendSheet, ACurvedFaceGrowsAlongItsOwnSurface) {
  kxtest::fresh_session();
  tag_t rod = cylinder(0, 0, 0, 10, 20);
  tag_t wall = cylinder_wall(rod);
  ASSERT_NE(wall, NULL_TAG);
  tag_t sheet = sheet_of(wall);
  // Lies below the rod, whose edges start at z = 0, so the first edge is taken whatever its
  // height.
  double top_z = -1;
  tag_t top = NULL_TAG;
  for (tag_t e : open_edges(sheet)) {
    double box[6];
    UF_MODL_ask_bounding_box(e, box);
    if (box[5] > top_z) {
      top_z = box[5];
      top = e;
    }
  }
  ASSERT_NE(top, NULL_TAG);
  // The feature pointer may be null when the caller has no use for the tag.
  ASSERT_EQ(kx_modl_extend_sheet(1, &top, 4.0, nullptr), 0);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(sheet, box), 0);
  EXPECT_NEAR(box[5], 24.0, 1e-4);
  // The radius is still 5 after growing, so the strip follows the cylinder and does not flare.
  EXPECT_NEAR(box[3], 5.0, 1e-3);
  EXPECT_NEAR(area_of(sheet), M_PI * 10 * 24, 0.05);
}

// A face closed round its axis, enlarged, is still closed on a seam: grown
// across every open edge it grows at its two rims only (grown across two
// edges on the line of a shifted seam, its strips folded back over it).
TEST(ExtendSheet, AnEnlargedClosedFaceGrowsAtItsRimsOnly) {
  kxtest::fresh_session();
  tag_t rod = cylinder(0, 0, 0, 10, 20);
  tag_t wall = cylinder_wall(rod);
  ASSERT_NE(wall, NULL_TAG);
  // The call takes non-const strings, hence a writable array, and one text serves all four sides.
  char ten[] = "10";
  char *percent[4] = {ten, ten, ten, ten};
  tag_t enlarge = NULL_TAG, sheet = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_enlarge(wall, 1, percent, 0.005, &enlarge), 0);
  ASSERT_EQ(UF_MODL_ask_feat_body(enlarge, &sheet), 0);
  // Ten percent of the height 20 is 2 at each end, giving 24. The percentages that run round the
  // axis add nothing to a closed face.
  EXPECT_NEAR(area_of(sheet), M_PI * 10 * 24, 0.05) << "a tenth of its height more at each end";
  std::vector<tag_t> open = open_edges(sheet);
  // All open edges go in unsorted, so a seam among them must not grow a strip. Only the rims add 2
  // each, which takes the height from 24 to 28.
  ASSERT_EQ(kx_modl_extend_sheet((int)open.size(), open.data(), 2.0, nullptr), 0);
  EXPECT_NEAR(area_of(sheet), M_PI * 10 * 28, 0.05);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(sheet, box), 0);
  EXPECT_NEAR(box[3], 5.0, 1e-3) << "nothing stands off the wall";
}

TEST(ExtendSheet, RefusesWhatItCannotExtendAndLeavesTheSheet) {
  kxtest::fresh_session();
  tag_t insert = NULL_TAG;
  tag_t sheet = pocket_sheet(&insert);
  std::vector<tag_t> rim = open_edges(sheet);
  tag_t seam = NULL_TAG;
  // An edge of the sheet that is not on the rim lies between two of its faces.
  for (tag_t e : edges_of(sheet))
    if (std::find(rim.begin(), rim.end(), e) == rim.end()) seam = e;
  tag_t solid_edge = edges_of(insert)[0];
  // The first edge is a valid one, so the refusal has to come from looking beyond it.
  tag_t mixed[2] = {rim[0], solid_edge};
  struct Case {
    const char *what;
    int count;
    const tag_t *edges;
    double distance;
    int code;
  };
  const Case cases[] = {
      {"no edges", 0, rim.data(), 5, UF_err_bad_parameter_number_1},
      {"a distance of 0", 1, rim.data(), 0, UF_err_bad_parameter_number_3},
      {"an edge between two of its faces", 1, &seam, 5, UF_err_bad_parameter_number_2},
      {"an edge of a solid", 1, &solid_edge, 5, UF_err_bad_parameter_number_2},
      {"edges of two bodies", 2, mixed, 5, UF_err_bad_parameter_number_2},
  };
  double area = area_of(sheet);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Starts as something other than NULL_TAG, so the check below shows that a refused call clears
    // the answer itself.
    tag_t feature = 1;
    EXPECT_EQ(kx_modl_extend_sheet(c.count, c.edges, c.distance, &feature), c.code);
    EXPECT_EQ(feature, NULL_TAG);
    EXPECT_NEAR(area_of(sheet), area, 1e-6);
  }
}

}  // namespace

namespace {

// With the plane at z = 15 and its normal up, flag 0 keeps the floor and the lower halves of the
// walls (100 + 200), flag 1 only the upper halves (200).
TEST(TrimSheet, APlaneCutsASheetAndTheSideItKeepsFollowsTheFlag) {
  struct Case {
    const char *what;
    int flag;
    double area, top, bottom;
  };
  const Case cases[] = {
      {"flag 0 takes away what lies above the plane", 0, 100 + 4 * 10 * 5, 15, 10},
      {"flag 1 the part below it", 1, 4 * 10 * 5, 20, 15},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Trimming changes the sheet, so each flag starts from a newly built one.
    kxtest::fresh_session();
    tag_t insert = NULL_TAG;
    tag_t sheet = pocket_sheet(&insert);
    double point[3] = {0, 0, 15}, normal[3] = {0, 0, 1};
    tag_t plane = NULL_TAG, feature = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_fixed_dplane(point, normal, &plane), 0);
    ASSERT_EQ(UF_MODL_trim_body(sheet, plane, c.flag, &feature), 0);
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(sheet, box), 0);
    EXPECT_NEAR(area_of(sheet), c.area, 1e-3);
    EXPECT_NEAR(box[5], c.top, 1e-6);
    EXPECT_NEAR(box[2], c.bottom, 1e-6);
  }
  kxtest::fresh_session();
  tag_t insert = NULL_TAG;
  tag_t sheet = pocket_sheet(&insert);
  // The plane lies above the sheet, which ends at z = 20. Flag 1 would take away the whole sheet
  // and flag 0 nothing of it, and the two have different codes. The area of 500 afterwards, five
  // faces of 100, shows that neither call changed it.
  double point[3] = {0, 0, 30}, normal[3] = {0, 0, 1};
  tag_t plane = NULL_TAG, feature = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_fixed_dplane(point, normal, &plane), 0);
  EXPECT_EQ(UF_MODL_trim_body(sheet, plane, 1, &feature), UF_err_modeling_failed);
  EXPECT_EQ(UF_MODL_trim_body(sheet, plane, 0, &feature), UF_err_trim_misses_body);
  EXPECT_NEAR(area_of(sheet), 500, 1e-3);
}

}  // namespace

namespace {

// Each strip on the 10 x 10 sheet is 10 x 5 = 50 and each filled corner 5 x 5 = 25. All four edges
// give 100 + 4 * 50 + 4 * 25 = 400, a full 20 x 20 square.
TEST(ExtendSheet, ACornerBetweenTwoGrownEdgesIsFilledFlat) {
  struct Case {
    const char *what;
    int edges;
    double area;
  };
  const Case cases[] = {
      {"one edge: a strip", 1, 100 + 50},
      {"two edges at a corner: two strips and the corner between them", 2, 100 + 50 + 50 + 25},
      {"all four: the sheet grown on every side", 4, 20 * 20},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t cube = block(0, 0, 0, 10, 10, 10);
    tag_t top = kxfix::face_facing(cube, 0, 0, 1);
    tag_t sheet = sheet_of(top);
    std::vector<tag_t> rim = open_edges(sheet);
    ASSERT_EQ(rim.size(), 4u);
    // Two edges that share a corner come first in the loop order.
    ASSERT_EQ(kx_modl_extend_sheet(c.edges, rim.data(), 5.0, nullptr), 0);
    EXPECT_NEAR(area_of(sheet), c.area, 1e-3);
  }
}

}  // namespace
