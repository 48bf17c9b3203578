// The row layout run on a part whose drawing a sheet command left displayed:
// thirty electrodes (the layout part's five, each also turned onto its
// four sides and upside down), laid out as rough, middle and finish pieces.
// The layout works in the model: the drawing stays as it was, every piece
// carries its electrode's name and every piece's note shows it.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"

namespace {

std::string name_of(tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  UF_OBJ_ask_name(object, name);
  return name;
}

std::vector<tag_t> objects_of_type(int type) { return kxfix::objects_of_display_part(type); }

std::vector<tag_t> solid_bodies() {
  std::vector<tag_t> out;
  for (tag_t o : objects_of_type(UF_solid_type)) {
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(o, &type, &subtype) == 0 && subtype == UF_solid_body_subtype) out.push_back(o);
  }
  return out;
}

// A copy of the body turned about the axis through its place by degrees,
// named name.
void turned_copy(tag_t body, const double axis[3], double degrees, const std::string &name) {
  double centre[3] = {0, 0, 0}, matrix[12];
  int status = 0, one = 1, copy = 2, layer = 0, trace = 2;
  double angle = degrees;
  uf5945(centre, const_cast<double *>(axis), &angle, matrix, &status);
  ASSERT_EQ(status, 0);
  tag_t result = NULL_TAG, group = NULL_TAG;
  uf5947(matrix, &body, &one, &copy, &layer, &trace, &result, &group, &status);
  ASSERT_NE(result, NULL_TAG);
  ASSERT_EQ(UF_OBJ_set_name(result, name.c_str()), 0);
}

// The scene: the five electrodes and 25 turned copies, a drawing shown.
std::vector<std::string> make_scene(const std::string &path) {
  EXPECT_NE(kxtest::open_in_fresh_session(kxtest::source_dir() + "/tests/data/layout/electrodes.prt"), NULL_TAG);
  std::vector<std::string> names;
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  const struct {
    const double *axis;
    double degrees;
  } turns[] = {{x, 90}, {x, -90}, {y, 90}, {y, -90}, {x, 180}};
  for (int e = 1; e <= 5; ++e) {
    std::string name = "E" + std::to_string(e);
    tag_t body = NULL_TAG;
    UF_OBJ_cycle_by_name(name.c_str(), &body);
    EXPECT_NE(body, NULL_TAG) << name;
    names.push_back(name);
    for (int t = 0; t < 5; ++t) {
      names.push_back(name + "_" + std::to_string(t + 1));
      turned_copy(body, turns[t].axis, turns[t].degrees, names.back());
    }
  }
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size = {594, 841};
  info.drawing_scale = 1;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  tag_t drawing = NULL_TAG;
  EXPECT_EQ(UF_DRAW_create_drawing("SHEET_A1", &info, &drawing), 0);
  EXPECT_EQ(UF_DRAW_open_drawing(drawing), 0);
  EXPECT_EQ(UF_PART_save_as(path.c_str()), 0);
  return names;
}

// The notes of a part dump: each note's first text, and whether the note
// lies in the model (not on a drawing).
struct DumpNote {
  std::string first;
  bool in_model;
};
std::vector<DumpNote> notes_of_dump(const std::string &dump) {
  std::vector<DumpNote> out;
  size_t at = 0;
  while ((at = dump.find("    note \"", at)) != std::string::npos) {
    size_t begin = at + 10, end = dump.find('"', begin), line_end = dump.find('\n', begin);
    std::string line = dump.substr(at, line_end - at);
    out.push_back({dump.substr(begin, end - begin), line.size() >= 9 && line.compare(line.size() - 9, 9, " in model") == 0});
    at = line_end;
  }
  return out;
}

TEST(LayoutAfterSheet, PiecesAreLaidOutInTheModelEachCarryingItsName) {
  kxtest::TempDir dir;
  std::vector<std::string> names = make_scene(dir.file("in.prt"));
  ASSERT_EQ(names.size(), 30u);
  std::string answers = "set TOGGLE_24 on\nset TOGGLE_42 on\nset REAL_1 13\nset REAL_3 550\nset STR_27 G001\nok\npick";
  for (size_t i = 0; i < names.size(); ++i) answers += (i ? "; name=" : " name=") + names[i];
  kxtest::write_file(dir.file("answers"), answers + "\n");
  kxtest::RunResult run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part",
                                             dir.file("in.prt"), "--answers", dir.file("answers"), "--save",
                                             dir.file("out.prt"), "spark_nest_rows"});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  kxtest::RunResult dump = kxtest::run_kxrun({"--dump", dir.file("out.prt")});
  ASSERT_NE(kxtest::open_in_fresh_session(dir.file("out.prt")), NULL_TAG);
  int state = 0;
  ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
  EXPECT_EQ(state, UF_DRAW_MODEL_DISPLAY) << "the layout works in the model";
  // Every piece is named as one of the thirty electrodes, and each name has
  // its pieces.
  std::map<std::string, int> pieces;
  int unnamed = 0;
  for (tag_t body : solid_bodies()) {
    int type = 0;
    if (UF_ATTR_find_attribute(body, UF_ATTR_string, const_cast<char *>("GROUP_ELEC_NAME"), &type) != 0 || type == 0)
      continue;
    std::string name = name_of(body);
    if (name.empty()) ++unnamed;
    else ++pieces[name];
  }
  EXPECT_EQ(unnamed, 0) << dump.out;
  EXPECT_EQ(pieces.size(), 30u) << dump.out;
  for (const auto &[name, count] : pieces) EXPECT_GE(count, 2) << name << ": rough and finish at least";
  // Every note lies in the model; every piece's note starts with the name.
  std::set<std::string> known(names.begin(), names.end());
  int piece_notes = 0;
  for (const DumpNote &n : notes_of_dump(dump.out)) {
    EXPECT_TRUE(n.in_model) << n.first;
    // the rows' own notes: their group names and sizes
    if (n.first.rfind("G00", 0) == 0 || isdigit(static_cast<unsigned char>(n.first[0]))) continue;
    EXPECT_EQ(known.count(n.first), 1u) << "a piece's note without its electrode's name: " << n.first;
    ++piece_notes;
  }
  int all_pieces = 0;
  for (const auto &entry : pieces) all_pieces += entry.second;
  EXPECT_EQ(piece_notes, all_pieces);
}

}  // namespace
