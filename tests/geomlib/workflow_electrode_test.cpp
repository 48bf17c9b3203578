// The electrode analyses on electrodes that the workflow itself made from
// the sample insert (kxrun, the main job's answers), as made, after the top
// engraving and after the top and then the side engraving: the marked base
// faces, the faces found from the geometry alone and the full analysis must
// all find the same bottom face, EDM face and burn direction, and every
// single-face marker must sit on exactly one face.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geomlib.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

struct Stage {
  const char* what;
  std::string part;
};

std::string run(const kxtest::TempDir& dir, const std::string& part, const std::string& answers,
                const std::string& command, const std::string& out) {
  std::string answers_file = dir.file(out + ".answers");
  kxtest::write_file(answers_file, answers);
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part", part,
                                           "--answers", answers_file, "--save", dir.file(out), command});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return dir.file(out);
}

// The main job's answers with the electrode's name, and base items added
// before the dialog's OK.
std::string electrode_answers(const std::string& name, const std::string& base_items) {
  std::string a = kxtest::read_file(kxtest::source_dir() + "/samples/make-electrode.answers");
  const std::string named_line = "set STR_0 E1\n";
  size_t at = a.find(named_line);
  EXPECT_NE(at, std::string::npos);
  a.replace(at, named_line.size(), "set STR_0 " + name + "\n" + base_items);
  return a;
}

// The electrode made, then engraved on top, then on its side.
std::vector<Stage> make_stages(const kxtest::TempDir& dir, const std::string& name, const std::string& base_items) {
  const std::string sample = kxtest::source_dir() + "/samples/insert.prt";
  const std::string pick = "pick name=" + name + "\nok\n";
  std::string made = run(dir, sample, electrode_answers(name, base_items), "workflow_step_driver", "made.prt");
  std::string top = run(dir, made, pick, "workflow_step_driver:ufusr______", "top.prt");
  std::string side = run(dir, top, pick, "workflow_step_driver:ufusr___", "side.prt");
  return {{"as made", made}, {"after the top engraving", top}, {"after the top and side engravings", side}};
}

tag_t open_part(const std::string& path) {
  kxtest::fresh_session("probe.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  EXPECT_EQ(UF_PART_open(path.c_str(), &part, &status), 0) << path;
  UF_PART_free_load_status(&status);
  UF_PART_set_display_part(part);
  return part;
}

tag_t named(const char* name) {
  tag_t o = NULL_TAG;
  UF_OBJ_cycle_by_name(name, &o);
  return o;
}

std::vector<tag_t> faces_of(tag_t body) {
  uf_list_p_t list = nullptr;
  std::vector<tag_t> out;
  if (UF_MODL_ask_body_faces(body, &list) != 0) return out;
  int n = 0;
  UF_MODL_ask_list_count(list, &n);
  for (int i = 0; i < n; ++i) {
    tag_t f = NULL_TAG;
    UF_MODL_ask_list_item(list, i, &f);
    out.push_back(f);
  }
  UF_MODL_delete_list(&list);
  return out;
}

std::vector<tag_t> faces_with(tag_t body, const char* title) {
  std::vector<tag_t> out;
  for (tag_t f : faces_of(body)) {
    int type = 0;
    if (UF_ATTR_find_attribute(f, UF_ATTR_any, const_cast<char*>(title), &type) == 0 && type != 0) out.push_back(f);
  }
  return out;
}

void box_of(tag_t object, double b[6]) { ASSERT_EQ(UF_MODL_ask_bounding_box(object, b), 0); }

void outward_normal(tag_t face, double n[3]) {
  int type = 0, norm_dir = 0;
  double p[3], box[6], r = 0, rd = 0;
  ASSERT_EQ(UF_MODL_ask_face_data(face, &type, p, n, box, &r, &rd, &norm_dir), 0);
  ASSERT_EQ(type, UF_MODL_PLANAR_FACE);
}

// The base: its footprint (x0, y0)-(x1, y1), its EDM face at z 26 and its
// top (the face the electrode is held by, marked as the base bottom) at 32.
struct Base {
  double x0, y0, x1, y1;
  // Whether the geometry alone finds the faces: a bottom outline must hold
  // every corner of the electrode, and only chamfers under 2.5 are put back.
  bool found_by_geometry;
};

void expect_base_faces(tag_t elec, tag_t bottom, tag_t edm, const Base& base) {
  double n[3], b[6];
  outward_normal(bottom, n);
  EXPECT_NEAR(n[2], 1.0, 1e-9);
  box_of(bottom, b);
  const double want_bottom[6] = {base.x0, base.y0, 32, base.x1, base.y1, 32};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], want_bottom[i], 0.01) << "bottom box " << i;
  outward_normal(edm, n);
  EXPECT_NEAR(n[2], -1.0, 1e-9);
  box_of(edm, b);
  EXPECT_NEAR(b[2], 26, 0.01);
  EXPECT_NEAR(b[5], 26, 0.01);
  tag_t body = NULL_TAG;
  ASSERT_EQ(UF_MODL_ask_face_body(edm, &body), 0);
  EXPECT_EQ(body, elec);
}

void check_stage(const Stage& s, const char* name, const Base& base) {
  SCOPED_TRACE(s.what);
  open_part(s.part);
  tag_t elec = named(name);
  ASSERT_NE(elec, NULL_TAG);
  for (const char* marker : {"ELEC_BASE_BOTTOM_FACE", "ELEC_BASE_EDM_FACE", "ELEC_TOP_KZ_FACE", "ELEC_SIDE_KZ_FACE"})
    EXPECT_LE(faces_with(elec, marker).size(), 1u) << marker;

  // The marked base faces.
  tag_t edm = NULL_TAG, bottom = NULL_TAG;
  int code = 0;
  ASSERT_EQ(MY_ask_elec_base_faces(elec, &edm, &bottom, &code), 1);
  EXPECT_EQ(code, 1);
  ASSERT_NE(bottom, NULL_TAG);
  ASSERT_NE(edm, NULL_TAG);
  expect_base_faces(elec, bottom, edm, base);

  // The same faces from the geometry alone.
  tag_t any_bottom = NULL_TAG, any_edm = NULL_TAG;
  int candidates = 0;
  int found = MY_get_elec_bot_and_edm_face_any(elec, &any_bottom, &any_edm, &candidates);
  if (base.found_by_geometry) {
    EXPECT_EQ(found, 1);
    EXPECT_EQ(any_bottom, bottom);
    EXPECT_EQ(any_edm, edm);
  } else {
    EXPECT_EQ(found, 2);
  }

  // The full analysis in both editions.
  typedef int (*analysis_fn)(tag_t, elec_data_record*, int, int, int, int, int, int, char*);
  const struct {
    const char* name;
    analysis_fn fn;
  } editions[] = {{"analy_elec_data_new", analy_elec_data_new}, {"analy_elec_data_new_dist", analy_elec_data_new_dist}};
  for (const auto& ed : editions) {
    SCOPED_TRACE(ed.name);
    elec_data_record rec;
    std::memset(&rec, 0, sizeof rec);
    char msg[256] = "";
    ASSERT_EQ(ed.fn(elec, &rec, 1, 1, 1, 0, 1, 1, msg), 1) << msg;
    EXPECT_EQ(rec.elec_dir, 1);
    EXPECT_EQ(rec.elec_top_face, bottom);
    EXPECT_EQ(rec.elec_edm_face, edm);
    // The EDM point: the middle of the EDM face, on its plane.
    EXPECT_NEAR(rec.elec_point[0], (base.x0 + base.x1) / 2, 0.01);
    EXPECT_NEAR(rec.elec_point[1], (base.y0 + base.y1) / 2, 0.01);
    EXPECT_NEAR(rec.elec_point[2], 26, 0.01);
  }

  // Along its own axes the head is the blank (X 35..60, Y 25..55), though
  // the base's chamfer cuts across the blank's corner in plan.
  const double absolute[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  elec_axes_data_record own;
  ASSERT_EQ(MY_analy_elec_edm_data_dist(elec, &own, 1, 1, 1, absolute), 1);
  EXPECT_EQ(own.same_axes_as_ref, 1);
  const double head_min[2] = {35, 25}, head_max[2] = {60, 55};
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(own.elec_body_min[i], head_min[i], 0.01) << "head min " << i;
    EXPECT_NEAR(own.elec_body_max[i], head_max[i], 0.01) << "head max " << i;
  }
  EXPECT_NEAR(own.elec_body_max[2], 26, 0.01);
}

// The engravings marked faces of the base: the top text on the base's top,
// the side text on one of its four outer sides (not on a letter's wall).
void check_engraving_faces(const Stage& s, const char* name, const Base& base, bool side_expected) {
  SCOPED_TRACE(s.what);
  open_part(s.part);
  tag_t elec = named(name);
  ASSERT_NE(elec, NULL_TAG);
  std::vector<tag_t> top = faces_with(elec, "ELEC_TOP_KZ_FACE");
  ASSERT_EQ(top.size(), 1u);
  double b[6];
  box_of(top[0], b);
  EXPECT_NEAR(b[0], base.x0, 0.01);
  EXPECT_NEAR(b[4], base.y1, 0.01);
  EXPECT_NEAR(b[2], 32, 0.01);
  std::vector<tag_t> side = faces_with(elec, "ELEC_SIDE_KZ_FACE");
  if (!side_expected) {
    EXPECT_TRUE(side.empty());
    return;
  }
  ASSERT_EQ(side.size(), 1u);
  box_of(side[0], b);
  bool on_x_side = std::fabs(b[0] - b[3]) < 1e-6 && (std::fabs(b[0] - base.x0) < 0.01 || std::fabs(b[0] - base.x1) < 0.01);
  bool on_y_side = std::fabs(b[1] - b[4]) < 1e-6 && (std::fabs(b[1] - base.y0) < 0.01 || std::fabs(b[1] - base.y1) < 0.01);
  EXPECT_TRUE(on_x_side || on_y_side) << "side face box " << b[0] << " " << b[1] << " " << b[2] << " / " << b[3]
                                      << " " << b[4] << " " << b[5];
  EXPECT_NEAR(b[2], 26, 0.01);
  EXPECT_NEAR(b[5], 32, 0.01);
}

struct BaseCase {
  const char* what;
  const char* name;
  std::string base_items;
  Base base;
};

TEST(WorkflowElectrode, AnalysesFindTheBaseFacesBeforeAndAfterBothEngravings) {
  // The main job's electrode: pocket A's blank 25 x 30 (X 35..60, Y 25..55)
  // with a base one wider on each side, whose 3 mm chamfer at the reference
  // corner cuts across the blank's corner (35, 55) in plan; and the same
  // electrode on a 40 x 44 base, centred on the rounded middle (48, 40),
  // named so that the top engraving cuts islands off inside the 8.
  const BaseCase cases[] = {
      {"the main job's base", "E1", "", {34.5, 24, 61.5, 56, false}},
      {"a 40 x 44 base", "E8", "set REAL_3 40\nset REAL_4 44\n", {28, 18, 68, 62, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::TempDir dir;
    std::vector<Stage> stages = make_stages(dir, c.name, c.base_items);
    for (size_t i = 0; i < stages.size(); ++i) {
      check_stage(stages[i], c.name, c.base);
      if (i > 0) check_engraving_faces(stages[i], c.name, c.base, i == 2);
    }
  }
}

}  // namespace
