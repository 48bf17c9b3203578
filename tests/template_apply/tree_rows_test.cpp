// The operation list's rules: unique names of copies in the template tree,
// the stock or depth suffix, the scaled column fill, rows read back as
// programme groups, groups and operations, a collapsed group's tool texts,
// and copies of nodes (names, tools, changed flags).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "tree_rows.h"

namespace {

// A tree built from lines: "P name", "G name", "O name tool".
struct Tree {
  template_prog_group_node *head = nullptr;
  explicit Tree(const std::vector<std::string> &lines) {
    template_prog_group_node *p = nullptr;
    template_group_node *g = nullptr;
    template_oper_node *last_o = nullptr;
    template_group_node *last_g = nullptr;
    template_prog_group_node *last_p = nullptr;
    for (const std::string &l : lines) {
      std::string name = l.substr(2, l.find(' ', 2) == std::string::npos ? std::string::npos : l.find(' ', 2) - 2);
      if (l[0] == 'P') {
        p = static_cast<template_prog_group_node *>(std::calloc(1, sizeof *p));
        std::strcpy(p->name, name.c_str());
        std::strcpy(p->source_name, name.c_str());
        p->prev = last_p;
        (last_p ? last_p->next : head) = p;
        last_p = p, last_g = nullptr;
      } else if (l[0] == 'G') {
        g = static_cast<template_group_node *>(std::calloc(1, sizeof *g));
        std::strcpy(g->name, name.c_str());
        g->prev = last_g;
        (last_g ? last_g->next : p->groups) = g;
        last_g = g, last_o = nullptr;
      } else {
        auto *o = static_cast<template_oper_node *>(std::calloc(1, sizeof(template_oper_node)));
        // As read from a template: the row's name is the template's.
        std::strcpy(o->name, name.c_str());
        std::strcpy(o->source_name, name.c_str());
        size_t t = l.find(' ', 2);
        if (t != std::string::npos) {
          std::strcpy(o->tool_name, l.substr(t + 1).c_str());
          o->tool = static_cast<tool_libref_rec *>(std::calloc(1, sizeof(tool_libref_rec)));
          std::strcpy(o->tool->tool_name, o->tool_name);
        }
        o->prev = last_o;
        (last_o ? last_o->next : g->opers) = o;
        last_o = o;
      }
    }
  }
  ~Tree() { free_template_tree(&head); }
};

TEST(TreeNames, ACopyTakesTheFirstFreeNumberedForm) {
  Tree t({"P R", "G CAV_R", "O CAV_2", "O CAV2", "O FIX_0_45", "O ZLE-S0.2", "O 123", "O CAV_TOP-Z-2", "O A_",
          "P F", "G FIN", "O FIX_00_90_1"});
  struct Case {
    const char *wanted, *name;
  } cases[] = {
      {"CAV_R", "CAV_R_1"},            // a name not ending in a digit gets "_1"
      {"CAV_2", "CAV_3"},              // trailing digits count on
      {"CAV2", "CAV_3"},               // ... after a "_" put in front of them
      {"FIX_0_45", "FIX_0_45_1"},      // the keyword's digits are not a count
      {"fix_0_45", "fix_0_45_1"},      // names compared without regard to case
      {"ZLE-S0.2", "ZLE-S0.2_1"},      // a stock suffix's number is not a count
      {"CAV_TOP-Z-2", "CAV_TOP-Z-2_1"},
      {"123", "124"},                  // a name of digits only counts on
      {"A_", "A_1"},                   // a trailing "_" is not doubled
      {"FIX_00_90", "FIX_00_90"},      // a free name stays as it is
      {"F", "F_1"},                    // programme group names count too
      {"FIN", "FIN_1"},
      {"NEW", "NEW"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.wanted);
    char out[TPL_NAME_SIZE];
    make_unique_tree_name(t.head, c.wanted, out, sizeof out);
    EXPECT_STREQ(out, c.name);
  }
}

TEST(TreeNames, StockOrDepthSuffixIsTheLastLetterBeforeTheNumber) {
  struct Case {
    const char *name;
    int answer;
  } cases[] = {
      {"CAV-R-S0.3", 1}, {"ZLE-Z-2", 1}, {"CAV-s", 1}, {"TOPZ", 1}, {"CAV-R", 0},
      {"FIX_0_45", 0},   {"123", 0},     {"-1.5", 0},  {"", 0},     {"CAV-S0.3-R", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(has_stock_or_depth_suffix(c.name), c.answer);
  }
}

TEST(RowTexts, ScaledFillOfBlanks) {
  struct Case {
    const char *text;
    int width;
    size_t blanks;
  } cases[] = {
      {"ABCDEFGHIJ", 15, 8},     // int(5 x 1.7)
      {"ABCDEFGHIJKLMN", 15, 1}, // longer than width - 2: one blank
      {"ABCDEFGHIJKLM", 15, 3},  // int(2 x 1.7)
      {"ABCDEFGHIJKL", 15, 5},   // int(3 x 1.7)
      {"", 18, 30},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    char text[TPL_ROW_SIZE];
    std::strcpy(text, c.text);
    pad_column_scaled(text, sizeof text, c.width);
    EXPECT_EQ(std::strlen(text), std::strlen(c.text) + c.blanks);
    EXPECT_EQ(std::string(text).find_last_not_of(' ') + 1, std::strlen(c.text));
  }
  char out[TPL_ROW_SIZE];
  pad_join_columns_scaled("A", "TOOL", out, sizeof out, 10);
  EXPECT_STREQ(out, "A  TOOL          ");   // int(6 x 1.7) = 10 blanks after the text
  pad_join_columns_scaled("A", "LONGER_THAN_TEN", out, sizeof out, 10);
  EXPECT_STREQ(out, "A  LONGER_THAN_TEN");
}

TEST(RowTexts, RowsAreReadBackByKindAndName) {
  const char *marker = "PG";
  struct Case {
    const char *row;
    int kind;
    const char *name;
  } cases[] = {
      {"R                 [PG R]", TPL_ROW_PROG, "R"},
      {"  + CAV-R         R  0.25", TPL_ROW_GROUP, "CAV-R"},
      {"      CAV_TOP-R   R  0.8  D10R0.5  REF:D6", TPL_ROW_OPER, "CAV_TOP-R"},
      {"      ZLE", TPL_ROW_OPER, "ZLE"},
      {"  +", TPL_ROW_GROUP, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    char name[TPL_ROW_SIZE];
    EXPECT_EQ(tpl_row_kind_and_name(c.row, marker, name, sizeof name), c.kind);
    EXPECT_STREQ(name, c.name);
  }
}

TEST(RowTexts, ACollapsedGroupShowsItsFirstToolAndWhetherOthersDiffer) {
  Tree t({"P R", "G SAME", "O A T1", "O B T1", "G MIXED", "O C T1", "O D T1", "O E T2", "G FIRST_EMPTY", "O F",
          "O G T1", "G NONE"});
  struct Case {
    const char *group, *tool;
  } cases[] = {{"SAME", "T1"}, {"MIXED", "!T1"}, {"FIRST_EMPTY", "!T1"}, {"NONE", ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.group);
    template_group_node *g = nullptr;
    template_prog_group_node *p = nullptr;
    ASSERT_TRUE(with_prog_group_name_ask_prog_grou(t.head, c.group, &g, &p));
    char tool[TPL_NAME_SIZE + 1], ref[TPL_NAME_SIZE];
    ask_group_tool_texts(g, tool, ref, sizeof ref);
    EXPECT_STREQ(tool, c.tool);
    EXPECT_STREQ(ref, "");
  }
}

// Copies of a group: their operations named unique, each with its own tool
// record, the copies and their sources marked changed.
TEST(TreeCopies, AGroupCopyNamesItsOperationsAndOwnsItsTools) {
  Tree t({"P R", "G CAV", "O CAV_TOP-R D10", "O ZLE_0_90 D6"});
  template_group_node *source = t.head->groups;
  template_group_node *copy = copy_group_node(t.head, source);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->name, "CAV_1");
  ASSERT_NE(copy->opers, nullptr);
  EXPECT_STREQ(copy->opers->name, "CAV_TOP-R_1");
  EXPECT_STREQ(copy->opers->next->name, "ZLE_0_90_1");
  EXPECT_EQ(copy->opers->next->prev, copy->opers);
  EXPECT_NE(copy->opers->tool, source->opers->tool);
  EXPECT_STREQ(copy->opers->tool->tool_name, "D10");
  EXPECT_EQ(copy->opers->changed, 1);
  EXPECT_EQ(source->opers->changed, 1);
  // The copy lives in the tree from here on, freed with it.
  copy->prev = source;
  source->next = copy;
}

}  // namespace
