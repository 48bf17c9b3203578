// The grouping rules of the automatic layer assignment: sort keys, shape
// matching in any axis order, group order by mode, last layers and the
// numbers that end names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "layer_groups.h"

namespace {

TEST(LayerSortKey, WritesTheNumberWithAtLeastThreeDigits) {
  struct Case {
    const char *prefix;
    int number;
    const char *key;
  } cases[] = {
      {"E", 1, "E001"}, {"E", 2, "E002"}, {"E", 10, "E010"}, {"E", 99, "E099"},
      {"E", 100, "E100"}, {"E", 1234, "E1234"}, {"", 0, "000"},
  };
  for (const Case &c : cases) {
    char key[LAYER_GROUP_KEY_BUFSIZE];
    layer_sort_key(c.prefix, c.number, key, sizeof key);
    EXPECT_STREQ(c.key, key) << c.prefix << c.number;
  }
}

solid_shape_facts facts(int faces, int edges, double dx, double dy, double dz, double volume) {
  solid_shape_facts f;
  std::memset(&f, 0, sizeof f);
  f.face_count = faces;
  f.edge_count = edges;
  f.size[0] = dx;
  f.size[1] = dy;
  f.size[2] = dz;
  f.volume = volume;
  return f;
}

TEST(LayerSameShape, CountsAndVolumeDecideAndSizesOnlyWhenAsked) {
  const solid_shape_facts group = facts(28, 68, 27, 32, 17, 13368.8);
  struct Case {
    const char *what;
    solid_shape_facts solid;
    int check_sizes;
    int same;
  } cases[] = {
      {"identical", facts(28, 68, 27, 32, 17, 13368.8), 1, 1},
      {"axes in another order", facts(28, 68, 17, 27, 32, 13368.8), 1, 1},
      {"sizes within 0.02", facts(28, 68, 27.02, 31.98, 17, 13368.8), 1, 1},
      {"a size 0.03 off", facts(28, 68, 27.03, 32, 17, 13368.8), 1, 0},
      {"other proportions, sizes not asked", facts(28, 68, 54, 16, 17, 13369.5), 0, 1},
      {"other proportions, sizes asked", facts(28, 68, 54, 16, 17, 13369.5), 1, 0},
      {"volume more than 1 off", facts(28, 68, 27, 32, 17, 13370.0), 0, 0},
      {"one face more", facts(29, 68, 27, 32, 17, 13368.8), 0, 0},
      {"one edge more", facts(28, 69, 27, 32, 17, 13368.8), 0, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(c.same, layer_same_shape(&group, &c.solid, c.check_sizes)) << c.what;
}

// Builds the groups of the picks as the command does and gives each group
// as the labels of its members, in list order.
std::vector<std::string> groups_of(const std::vector<std::pair<std::string, solid_shape_facts>> &picks, int mode,
                                   int same_shape_shares) {
  solid_shape_group *groups = nullptr;
  std::vector<std::string> labels;
  for (const auto &pick : picks) {
    solid_shape_group *g = layer_find_group(groups, &pick.second, mode, same_shape_shares, 0);
    if (g == nullptr) {
      g = static_cast<solid_shape_group *>(std::calloc(1, sizeof *g));
      g->first = pick.second;
      layer_sort_key(pick.second.prefix, pick.second.number, g->sort_key, sizeof g->sort_key);
      layer_insert_group(&groups, g, mode);
    }
    solid_dj_line *m = static_cast<solid_dj_line *>(std::calloc(1, sizeof *m));
    m->solid_tag = static_cast<tag_t>(labels.size() + 1);
    labels.push_back(pick.first);
    solid_dj_line **tail = &g->members;
    while (*tail) tail = &(*tail)->next;
    *tail = m;
  }
  std::vector<std::string> out;
  for (solid_shape_group *g = groups; g; g = g->next) {
    std::string members;
    for (solid_dj_line *m = g->members; m; m = m->next) members += labels[m->solid_tag - 1];
    out.push_back(members);
  }
  layer_free_groups(groups);
  return out;
}

solid_shape_facts named(const char *prefix, int number, double size) {
  solid_shape_facts f = facts(6, 12, size, size, size, size * size * size);
  std::snprintf(f.prefix, sizeof f.prefix, "%s", prefix);
  f.number = number;
  return f;
}

TEST(LayerGroups, OrderByModeKeepsPickOrderForTies) {
  const solid_shape_facts a = facts(6, 12, 10, 10, 10, 1000), b = facts(6, 12, 5, 5, 5, 125),
                          c = facts(8, 18, 10, 10, 10, 900);
  // Three identical electrodes and one other, in pick order: one layer for
  // the three, one for the other.
  EXPECT_EQ((std::vector<std::string>{"123", "4"}),
            groups_of({{"1", a}, {"2", a}, {"4", c}, {"3", a}}, LAYER_BY_PICK, 1));
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}),
            groups_of({{"1", a}, {"2", a}, {"3", a}}, LAYER_BY_PICK, 0));
  // By box volume the smallest box comes first; equal box volumes (a and c
  // share 10 x 10 x 10) keep pick order.
  EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), groups_of({{"a", a}, {"c", c}, {"b", b}}, LAYER_BY_VOLUME, 1));
  // By name: E2, E10, E1, E1 give E001 (both E1), E002, E010.
  EXPECT_EQ((std::vector<std::string>{"34", "1", "2"}),
            groups_of({{"1", named("E", 2, 1)}, {"2", named("E", 10, 2)}, {"3", named("E", 1, 3)},
                       {"4", named("E", 1, 4)}},
                      LAYER_BY_NAME, 1));
}

TEST(LayerLastLayer, StepsOneOrTwoLayersPerGroup) {
  EXPECT_EQ(259, layer_last_layer(250, 10, 0));
  EXPECT_EQ(256, layer_last_layer(250, 4, 1));
  EXPECT_EQ(258, layer_last_layer(250, 5, 1));
  EXPECT_EQ(11, layer_last_layer(10, 2, 0));
  EXPECT_EQ(12, layer_last_layer(10, 2, 1));
}

TEST(LayerTrailingNumber, ReadsTheDigitsThatEndTheName) {
  struct Case {
    const char *name;
    int found;
    long value;
  } cases[] = {
      {"A12", 1, 12}, {"B12", 1, 12}, {"E0", 1, 0}, {"E256", 1, 256}, {"E007", 1, 7},
      {"ELEC", 0, 0}, {"12A", 0, 0},  {"", 0, 0},   {"E12345678901", 1, 999999999L},
  };
  for (const Case &c : cases) {
    long value = -1;
    EXPECT_EQ(c.found, layer_trailing_number(c.name, &value)) << c.name;
    if (c.found) {
      EXPECT_EQ(c.value, value) << c.name;
    }
  }
}

}  // namespace
