// Unit tables of the inspection points: which attribute titles are points,
// their names and order, the number of the next point, and the workbook
// border width.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "probe_points.h"

namespace {

TEST(ProbePoints, TitlesThatArePoints) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"CHECK_PT_01_X", "01"},          {"CHECK_PT_7_X", nullptr},       // 12 bytes: too short
      {"CHECK_PT_07_X", "07"},          {"CHECK_PT_NORM_01_X", nullptr},  // a normal, not a point
      {"CHECK_PT_01_Y", nullptr},       {"CHECK_PT_2A_X", "2A"},
      {"check_pt_01_X", nullptr},       {"CHECK_PT_01X", nullptr},        // no "_" after the name
      {"CHECK_PT_norm1_X", nullptr},    {"CHECK_PT_100_X", "100"},
  };
  for (const auto& c : cases) {
    char name[CHECK_POINT_NAME_BUFSIZE] = "";
    int is_point = check_point_name_of_title(c.first, name);
    EXPECT_EQ(is_point, c.second != nullptr) << c.first;
    if (c.second != nullptr && is_point) {
      EXPECT_STREQ(name, c.second) << c.first;
    }
  }
}

TEST(ProbePoints, ListedInByteOrder) {
  check_point_node* head = nullptr;
  for (const char* name : {"2A", "10", "100", "09", "10"}) {
    auto* node = static_cast<check_point_node*>(calloc(1, sizeof(check_point_node)));
    strcpy(node->name, name);
    check_point_insert_sorted(&head, node);
  }
  std::string order;
  for (auto* n = head; n != nullptr; n = n->next) order += std::string(n->name) + " ";
  EXPECT_EQ(order, "09 10 10 100 2A ");
  check_point_free_list(&head);
  EXPECT_EQ(head, nullptr);
}

TEST(ProbePoints, NextNumberAndNames) {
  EXPECT_EQ(check_point_number_of_title("CHECK_PT_09_Z"), 9);
  EXPECT_EQ(check_point_number_of_title("CHECK_PT_12A_X"), 12);
  EXPECT_EQ(check_point_number_of_title("CHECK_PT_NORM_12_X"), 0);  // no leading digits
  EXPECT_EQ(check_point_number_of_title("CHECK_PT_7_X"), -1);       // not longer than 12
  char name[CHECK_POINT_NAME_BUFSIZE];
  check_point_name_of_number(9, name);
  EXPECT_STREQ(name, "09");
  check_point_name_of_number(10, name);
  EXPECT_STREQ(name, "10");
  char titles[6][80];
  check_point_titles("03", titles);
  EXPECT_STREQ(titles[2], "CHECK_PT_03_Z");
  EXPECT_STREQ(titles[3], "CHECK_PT_NORM_03_X");
}

TEST(ProbePoints, BorderWidthOneToFourElseTwo) {
  EXPECT_EQ(check_point_border_width(3), 3);
  EXPECT_EQ(check_point_border_width(7), 2);
  EXPECT_EQ(check_point_border_width(0), 2);
}

}  // namespace
