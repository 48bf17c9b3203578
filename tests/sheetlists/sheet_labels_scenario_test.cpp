// The sheet's labels and notes on the workflow's own electrode, through
// kxrun as a user runs it (the labels case's answers: the electrode E1 in
// pocket A, two inspection points on it, then the sheet with coordinate
// labels, the ID symbol, the chamfer label outside the view and the
// check-point labels), checked on the saved part against the electrode's
// record: the material note and its attribute, the coordinate label's
// point, the chamfer label's leader on the chamfer corner, the ID symbol at
// the electrode's centre and the check-point leaders on their points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "kxtest.hpp"
#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_view.h"

namespace fs = std::filesystem;

namespace {

struct Annotation {
  int kind;
  std::vector<std::string> lines;
  double origin[3];
  double leader[3];
  tag_t tag;
};

class SheetLabelsScenario : public ::testing::Test {
 protected:
  kxtest::TempDir dir;
  tag_t part = NULL_TAG, top_view = NULL_TAG, e1 = NULL_TAG;
  std::vector<Annotation> annotations;

  void SetUp() override {
    const std::string source = kxtest::source_dir(), conf = dir.file("conf");
    fs::copy(source + "/conf", conf, fs::copy_options::recursive);
    // The case's switches, put first (the reader takes the first of a key).
    const std::string switches = "single_elec_csys_edm_xyz: 1\nrequire_single_elec_note_seq: 1\n"
                                 "mr_view_chamf_site: 1\nrequire_add_chamfer_seq: 1\n";
    kxtest::write_file(conf + "/config_edm_sheet.def",
                       switches + kxtest::read_file(conf + "/config_edm_sheet.def"));
    kxtest::RunResult r = kxtest::run_kxrun(
        {"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part", source + "/samples/insert.prt",
         "--answers", source + "/tests/scenarios/burn_sheet_composer/labels/answers", "--save", dir.file("out.prt"),
         "workflow_step_driver", "probe_inspect_spots", "burn_sheet_composer"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    part = kxtest::open_in_fresh_session(dir.file("out.prt"));
    ASSERT_NE(part, NULL_TAG);
    ASSERT_EQ(UF_OBJ_cycle_by_name("E1", &e1), 0);
    ASSERT_NE(e1, NULL_TAG);
    tag_t drawing = UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, NULL_TAG);
    ASSERT_NE(drawing, NULL_TAG);
    int n = 0;
    tag_t *views = nullptr;
    ASSERT_EQ(UF_DRAW_ask_views(drawing, &n, &views), 0);
    for (int i = 0; i < n; ++i) {
      char name[UF_OBJ_NAME_BUFSIZE] = "";
      UF_OBJ_ask_name(views[i], name);
      // The insert's top view is the first member of the model view; the
      // electrode's own top view comes later.
      if (std::strncmp(name, "EDM_TOP_VIEW", 12) == 0 && top_view == NULL_TAG) top_view = views[i];
    }
    UF_free(views);
    ASSERT_NE(top_view, NULL_TAG);
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o)) {
      int data[10], kind = 0, segments = 0;
      Annotation a{};
      if (UF_DRF_ask_ann_data(o, data, &kind, &segments, a.origin) != 0) continue;
      a.kind = kind;
      a.tag = o;
      for (int s = 1; s <= segments; ++s) {
        char text[UF_DRF_MAX_TEXT_BUFSIZE];
        if (uc5574(s, data, text) == 0) a.lines.push_back(kx::cp936_to_utf8(text));
      }
      if (kind == UF_DRF_KIND_LABEL) {
        UF_DRF_label_info_t *info = nullptr;
        if (UF_DRF_ask_label_info(o, &info) == 0) {
          std::memcpy(a.leader, info->leader_end, sizeof a.leader);
          UF_DRF_free_label_info(info);
        }
      }
      annotations.push_back(a);
    }
  }

  const Annotation *first(int kind, const std::string &first_line) {
    for (const Annotation &a : annotations)
      if (a.kind == kind && !a.lines.empty() && a.lines[0].compare(0, first_line.size(), first_line) == 0) return &a;
    return nullptr;
  }
  std::vector<double> map(const double p[3]) {
    double out[2] = {0, 0};
    EXPECT_EQ(UF_VIEW_map_model_to_drawing(top_view, p, out), 0);
    return {out[0], out[1]};
  }
  double real_attr(tag_t o, const char *title) {
    double v = 0;
    EXPECT_EQ(read_obj_real_att(o, title, &v), 1) << title;
    return v;
  }
  std::string string_attr(tag_t o, const char *title) {
    char v[FRAME_ATTR_TEXT_BUFSIZE] = "";
    EXPECT_EQ(read_obj_string_att(o, title, v), 1) << title;
    return kx::cp936_to_utf8(v);
  }
};

TEST_F(SheetLabelsScenario, NotesAndLabelsAgreeWithTheElectrodeRecord) {
  // The material note says the electrode's material, in its text and its
  // sheet-note attribute.
  const std::string material = string_attr(e1, "ELEC_MAT_NAME");
  const Annotation *mat = nullptr;
  for (const Annotation &a : annotations) {
    char v[FRAME_ATTR_TEXT_BUFSIZE] = "";
    if (read_obj_string_att(a.tag, "SHEET_NOTE_MAT", v) == 1) mat = &a;
  }
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->lines, std::vector<std::string>{material});
  EXPECT_EQ(string_attr(mat->tag, "SHEET_NOTE_MAT"), material);

  // The electrode's box from the host, seen in the insert top view.
  double lo[3], hi[3];
  ASSERT_EQ(MY_obj_box(e1, lo, hi), 1);
  std::vector<double> a = map(lo), b = map(hi);
  const double x0 = std::min(a[0], b[0]), x1 = std::max(a[0], b[0]), y0 = std::min(a[1], b[1]),
               y1 = std::max(a[1], b[1]);

  // The ID symbol with sequence 1 beside the box centre.
  const Annotation *symbol = first(UF_DRF_KIND_ID_SYMBOL, "1");
  ASSERT_NE(symbol, nullptr);
  EXPECT_NEAR(symbol->origin[0], (x0 + x1) / 2 + 2.7, 0.05);
  EXPECT_NEAR(symbol->origin[1], (y0 + y1) / 2 + 2.7, 0.05);

  // The chamfer label "C1" has its leader on a corner of the electrode's
  // outline (the chamfer edge, within the chamfer's size) and stands outside
  // the electrode on that corner's side.
  const Annotation *chamfer = first(UF_DRF_KIND_LABEL, "C1");
  ASSERT_NE(chamfer, nullptr);
  const double lx = chamfer->leader[0], ly = chamfer->leader[1];
  const double cx = std::fabs(lx - x0) < std::fabs(lx - x1) ? x0 : x1;
  const double cy = std::fabs(ly - y0) < std::fabs(ly - y1) ? y0 : y1;
  EXPECT_LT(std::hypot(lx - cx, ly - cy), 3.0) << lx << "," << ly;
  EXPECT_TRUE(cy == y1 ? chamfer->origin[1] > y1 : chamfer->origin[1] < y0);

  // The coordinate label: the name, then x, y, z of the EDM point, whose
  // leader it ends at.
  const Annotation *coordinates = first(UF_DRF_KIND_LABEL, "E1");
  ASSERT_NE(coordinates, nullptr);
  ASSERT_EQ(coordinates->lines.size(), 5u);
  EXPECT_EQ(coordinates->lines[2].substr(0, 2), "x:");
  double edm[3];
  for (int i = 0; i < 3; ++i) edm[i] = std::atof(coordinates->lines[2 + static_cast<size_t>(i)].c_str() + 2);
  std::vector<double> at = map(edm);
  EXPECT_NEAR(coordinates->leader[0], at[0], 0.01);
  EXPECT_NEAR(coordinates->leader[1], at[1], 0.01);

  // The check-point labels: one per point of E1, numbered, each leader on
  // its point, the coordinates those of the point's attributes.
  int labelled = 0;
  for (const char *name : {"01", "02"}) {
    const double p[3] = {real_attr(e1, (std::string("CHECK_PT_") + name + "_X").c_str()),
                         real_attr(e1, (std::string("CHECK_PT_") + name + "_Y").c_str()),
                         real_attr(e1, (std::string("CHECK_PT_") + name + "_Z").c_str())};
    std::vector<double> d = map(p);
    char xyz[96];
    std::snprintf(xyz, sizeof xyz, "; X=%g; Y=%g; Z=%g", p[0], p[1], p[2]);
    for (const Annotation &l : annotations) {
      if (l.kind != UF_DRF_KIND_LABEL || l.lines.empty() || l.lines[0].compare(0, 3, "NO:") != 0) continue;
      if (std::fabs(l.leader[0] - d[0]) > 1e-6 || std::fabs(l.leader[1] - d[1]) > 1e-6) continue;
      EXPECT_NE(l.lines[0].find(xyz), std::string::npos) << l.lines[0];
      ++labelled;
    }
  }
  EXPECT_EQ(labelled, 2);
}

}  // namespace
