// The small helpers the sheet run and its builders share: the materials of an
// electrode's information note, the near-Y test of a face normal, the
// inspection points stored on a solid and the boxes of a face's inner loops.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "sheet_fixture.hpp"
#include "sheet_steps.h"
#include "uf_attr.h"

// The helpers read the library's own sheet context; the tests fill it.
namespace {

using SheetHelpers = sheettest::SheetTest;

struct Materials {
  const char *name;
  int rough, middle, finish;
  const char *general, *rough_mat, *middle_mat, *finish_mat;
  struct Entry {
    std::string text;
    int rough, middle, finish;
  };
  std::vector<Entry> expected;
};

TEST(SheetMaterials, OneEntryPerDistinctMaterialInKindOrder) {
  const Materials cases[] = {
      {"rough and finish share the general material", 2, 0, 1, "CU", "CU", "", "", {{"CU", 2, 0, 1}}},
      {"three kinds, three materials",
       1,
       2,
       3,
       "CU",
       "GR",
       "CUW",
       "AG",
       {{"GR", 1, 0, 0}, {"CUW", 0, 2, 0}, {"AG", 0, 0, 3}}},
      {"middle's own text equals rough's general one", 1, 1, 0, "CU", "", "CU", "", {{"CU", 1, 1, 0}}},
      {"finish alone", 0, 0, 4, "CU", "GR", "", "", {{"CU", 0, 0, 4}}},
      {"no material at all", 1, 0, 1, "", "", "", "", {{"", 1, 0, 1}}},
      {"no counts", 0, 0, 0, "CU", "CU", "CU", "CU", {}},
      {"negative counts take no part", -1, 0, 2, "CU", "", "", "GR", {{"GR", 0, 0, 2}}},
  };
  for (const Materials &c : cases) {
    SCOPED_TRACE(c.name);
    spark_attr_record rec;
    std::memset(&rec, 0, sizeof rec);
    rec.rough_number = c.rough;
    rec.middle_number = c.middle;
    rec.finish_number = c.finish;
    std::strcpy(rec.mat_name, c.general);
    std::strcpy(rec.r_mat_name, c.rough_mat);
    std::strcpy(rec.m_mat_name, c.middle_mat);
    std::strcpy(rec.f_mat_name, c.finish_mat);
    sheet_material_entry entries[3];
    std::memset(entries, 0x5a, sizeof entries);   // whatever was there is cleared
    int count = -1;
    EXPECT_EQ(pick_info_note_texts(&rec, entries, &count), static_cast<int>(c.expected.size()));
    ASSERT_EQ(count, static_cast<int>(c.expected.size()));
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(entries[i].text, c.expected[i].text) << i;
      EXPECT_EQ(entries[i].rough_count, c.expected[i].rough) << i;
      EXPECT_EQ(entries[i].middle_count, c.expected[i].middle) << i;
      EXPECT_EQ(entries[i].finish_count, c.expected[i].finish) << i;
    }
    for (int i = count; i < 3; ++i) EXPECT_EQ(entries[i].text[0], '\0') << i;
  }
}

TEST_F(SheetHelpers, NearYDirectionsLieWithin45DegreesOfY) {
  struct Case {
    double d[3];
    int near_y;
  } cases[] = {
      {{0, 1, 0}, 1},   {{1, 2, 0}, 1},  {{-1, -2, 0}, 1}, {{2, 1, 0}, 0},   {{-2, -1, 0}, 0},
      {{2, -1, 0}, 0},  {{1, 1, 0}, 1},  {{-1, 1, 0}, 1},  {{-1, -1, 0}, 0}, {{1, -1, 0}, 1},
      {{0, -1, 5}, 1},  {{0, 0, 1}, 0},  {{1, 0, 0}, 0},
  };
  sheet_ctx()->use_wcs = 0;
  math_csys_record turned;   // only read with the WCS switch on
  std::memset(&turned, 0, sizeof turned);
  for (const Case &c : cases)
    EXPECT_EQ(is_dir_near_y_axis(c.d, &turned), c.near_y) << c.d[0] << ", " << c.d[1] << ", " << c.d[2];
}

TEST_F(SheetHelpers, NearYIsSeenInTheSheetSystemWhenTheSwitchIsOn) {
  // A sheet system turned a quarter about Z: its Y axis is the absolute -X.
  math_csys_record turned = {{5, 5, 0}, {0, 1, 0, -1, 0, 0, 0, 0, 1}};
  const double along_x[3] = {1, 0, 0}, along_y[3] = {0, 1, 0};
  sheet_ctx()->use_wcs = 1;
  EXPECT_EQ(is_dir_near_y_axis(along_x, &turned), 1);
  EXPECT_EQ(is_dir_near_y_axis(along_y, &turned), 0);
  sheet_ctx()->use_wcs = 0;
  EXPECT_EQ(is_dir_near_y_axis(along_x, &turned), 0);
  EXPECT_EQ(is_dir_near_y_axis(along_y, &turned), 1);
}

struct CheckPoints : sheettest::SheetTest {
  void write_catalogue(bool complete) {
    std::vector<std::string> keys = {"get_solid_check_point_dat_01:", "get_solid_check_point_dat_02:"};
    if (complete) keys.push_back("get_solid_check_point_dat_03:");
    std::string text = "# test texts\n";
    for (const std::string &k : keys) text += k + "missing " + k.substr(26, 2) + "\n";
    kxtest::write_file(conf.path + "/lang/burn_sheet_composer.txt", text);
  }
  void real(tag_t solid, const char *title, double value) {
    UF_ATTR_value_t v;
    std::memset(&v, 0, sizeof v);
    v.type = UF_ATTR_real;
    v.value.real = value;
    ASSERT_EQ(UF_ATTR_assign(solid, const_cast<char *>(title), v), 0) << title;
  }
};

TEST_F(CheckPoints, PointsComeSortedByNameAndAMissingCoordinateIsShown) {
  write_catalogue(true);
  tag_t solid = kxfix::block(0, 0, 0, 10, 10, 10);
  // Titles in an order that is not the names' order; B's X title is only 12
  // bytes long and normals are not points.
  real(solid, "CHECK_PT_C2_X", 7);
  real(solid, "CHECK_PT_A1_X", 1);
  real(solid, "CHECK_PT_A1_Y", 2);
  real(solid, "CHECK_PT_A1_Z", 3);
  real(solid, "CHECK_PT_B_X", 4);
  real(solid, "CHECK_PT_A1_NORM_X", 0);
  real(solid, "CHECK_PT_B10_X", 5);
  real(solid, "CHECK_PT_B10_Y", 6);
  real(solid, "CHECK_PT_B10_Z", 7);
  real(solid, "CHECK_PT_LONGNAMEX", 9);   // no "_" after the name: no point
  sheet_check_point *list = nullptr;
  ASSERT_EQ(get_solid_check_point_dat(solid, &list), 1);
  std::vector<std::string> names;
  for (const sheet_check_point *p = list; p; p = p->next) names.push_back(p->name);
  EXPECT_EQ(names, (std::vector<std::string>{"A1", "B10", "C2"}));
  int count = 0;
  EXPECT_EQ(count_list_nodes(list, &count), 3);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(names.size(), 3u);
  const sheet_check_point *a1 = list, *c2 = list->next->next;
  EXPECT_EQ(a1->complete, 1);
  EXPECT_EQ(a1->point[0], 1);
  EXPECT_EQ(a1->point[2], 3);
  EXPECT_EQ(c2->complete, 0);
  EXPECT_EQ(c2->point[0], 7);
  EXPECT_EQ(c2->point[1], SHEET_CHECK_POINT_MISSING);
  EXPECT_EQ(c2->point[2], SHEET_CHECK_POINT_MISSING);
  EXPECT_EQ(messages(), (std::vector<std::string>{"C2 missing 02", "C2 missing 03"}));
  free_check_point_list(list);
  EXPECT_EQ(count_list_nodes(nullptr, &count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(CheckPoints, AMissingCatalogueTextGivesNoList) {
  write_catalogue(false);
  tag_t solid = kxfix::block(0, 0, 0, 10, 10, 10);
  real(solid, "CHECK_PT_A1_X", 1);
  real(solid, "CHECK_PT_A1_Y", 2);
  sheet_check_point *list = reinterpret_cast<sheet_check_point *>(8);
  EXPECT_EQ(get_solid_check_point_dat(solid, &list), 0);
  EXPECT_EQ(list, nullptr);
  // A solid without points gives an empty list and no message.
  clear_shown();
  tag_t bare = kxfix::block(20, 0, 0, 10, 10, 10);
  EXPECT_EQ(get_solid_check_point_dat(bare, &list), 1);
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(messages().empty());
}

std::vector<std::vector<double>> loop_boxes(const sheet_loop_box *head) {
  std::vector<std::vector<double>> out;
  for (; head; head = head->next)
    out.push_back({head->min[0], head->min[1], head->min[2], head->max[0], head->max[1], head->max[2]});
  return out;
}

void expect_boxes(const std::vector<std::vector<double>> &got, const std::vector<std::vector<double>> &want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(got[i][k], want[i][k], 1e-6) << "loop " << i << " value " << k;
}

TEST_F(SheetHelpers, FaceLoopBoxesLeaveOutThePeripheralLoop) {
  kxfix::InsertSpec spec;
  spec.size[0] = 120, spec.size[1] = 80, spec.size[2] = 20;
  spec.pockets = {{10, 10, 30, 20, 5}, {70, 40, 40, 30, 8}};
  tag_t insert = kxfix::mould_insert(spec);
  tag_t top = kxfix::face_facing(insert, 0, 0, 1);
  ASSERT_NE(top, NULL_TAG);
  sheet_loop_box *head = nullptr;
  ASSERT_EQ(ask_face_loop_edges(top, &head, 0, nullptr), 1);
  std::vector<std::vector<double>> got = loop_boxes(head);
  free_loop_box_list(head);
  // The two pocket openings, in either order the host lists the loops.
  if (got.size() == 2 && got[0][0] > got[1][0]) std::swap(got[0], got[1]);
  expect_boxes(got, {{10, 10, 20, 40, 30, 20}, {70, 40, 20, 110, 70, 20}});

  // In a system shifted by (100, 0, 0) and turned a quarter about Z, the
  // boxes are given in its axes.
  math_csys_record turned = {{100, 0, 0}, {0, 1, 0, -1, 0, 0, 0, 0, 1}};
  ASSERT_EQ(ask_face_loop_edges(top, &head, 1, &turned), 1);
  got = loop_boxes(head);
  free_loop_box_list(head);
  if (got.size() == 2 && got[0][0] > got[1][0]) std::swap(got[0], got[1]);
  expect_boxes(got, {{10, 60, 20, 30, 90, 20}, {40, -10, 20, 70, 30, 20}});

  // A face with no inner loop gives an empty list.
  tag_t bottom = kxfix::face_facing(insert, 0, 0, -1);
  ASSERT_EQ(ask_face_loop_edges(bottom, &head, 0, nullptr), 1);
  EXPECT_EQ(head, nullptr);
}

}  // namespace
