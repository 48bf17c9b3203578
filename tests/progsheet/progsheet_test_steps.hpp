// Steps the program sheets' tests share: the minutes a tool path's stored
// motions take (summed independently of the CLSF reader), an empty drawing
// of a name, and a programmed scene made through kxrun.
#ifndef KX_TEST_PROGSHEET_STEPS_HPP
#define KX_TEST_PROGSHEET_STEPS_HPP

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kx_path.h"
#include "kxtest.hpp"
#include "uf_defs.h"
#include "uf_draw.h"
#include "uf_view.h"

// Minutes of the stored motions: straight moves and arcs over their feed,
// rapids at the rapid feed, the move to the first position free.
inline double motion_minutes(tag_t oper, double rapid, bool* first, double last[3]) {
  int count = 0;
  if (KX_PATH_ask_motion_count(oper, &count) != 0) return -1;
  double at[3];
  KX_PATH_ask_start(oper, at);
  double minutes = 0;
  // From where the operation before ended to this one's start, at the
  // rapid feed (the programme's CLSF goes there as well).
  if (!*first) {
    double gap = std::sqrt(std::pow(at[0] - last[0], 2) + std::pow(at[1] - last[1], 2) + std::pow(at[2] - last[2], 2));
    if (gap >= 0.01) minutes += gap / rapid;
  }
  for (int i = 0; i < count; ++i) {
    KX_PATH_motion_t m;
    KX_PATH_ask_motion(oper, i, &m);
    double length = 0;
    if (m.arc) {
      double a[3], b[3];
      for (int k = 0; k < 3; ++k) a[k] = at[k] - m.centre[k], b[k] = m.end[k] - m.centre[k];
      double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
      double s = cross[0] * m.arc_axis[0] + cross[1] * m.arc_axis[1] + cross[2] * m.arc_axis[2];
      double c = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
      double angle = std::atan2(s, c);
      if (angle <= 1e-9) angle += 2 * M_PI;
      length = m.radius * angle;
    } else {
      length = std::sqrt(std::pow(m.end[0] - at[0], 2) + std::pow(m.end[1] - at[1], 2) + std::pow(m.end[2] - at[2], 2));
    }
    double feed = m.kind == KX_PATH_rapid || m.feed <= 0 ? rapid : m.feed;
    if (!*first && length >= 0.01) minutes += length / feed;
    *first = false;
    std::memcpy(at, m.end, sizeof at);
  }
  std::memcpy(last, at, sizeof at);
  return minutes;
}

// An A4 drawing of the name, for the sheet-name rules.
inline void make_drawing(const char* name) {
  UF_DRAW_info_t info;
  std::memset(&info, 0, sizeof info);
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = 210;
  info.size.custom_size.width = 297;
  info.drawing_scale = 1;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  tag_t d = NULL_TAG;
  ASSERT_EQ(UF_DRAW_create_drawing(name, &info, &d), 0) << name;
}

// A drawing of the name (as make_drawing) with the part's TOP view placed
// at (100, 100): the view, NULL_TAG when a step failed (the test fails).
inline tag_t top_view_on_new_drawing(const char* name) {
  make_drawing(name);
  tag_t drawing = NULL_TAG, top = NULL_TAG, view = NULL_TAG;
  EXPECT_EQ(UF_DRAW_ask_current_drawing(&drawing), 0);
  EXPECT_EQ(UF_VIEW_ask_tag_of_view_name("TOP", &top), 0);
  double at[2] = {100, 100};
  EXPECT_EQ(UF_DRAW_import_view(drawing, top, at, nullptr, &view), 0);
  return view;
}

// The workflow's electrode E1 (made by workflow_step_driver on
// workflow_scene) programmed by a cam_programme_scene entry, in a copy of
// conf/ changed by conf_edit (a shell command given the folder as $1).
struct ProgrammedScene {
  kxtest::TempDir dir;
  std::string conf, part;
  bool made = false;
  explicit ProgrammedScene(const std::string& entry, const std::string& conf_edit = "") {
    conf = dir.file("conf");
    if (std::system(("cp -r '" + kxtest::source_dir() + "/conf' '" + conf + "'").c_str()) != 0) return;
    if (std::system(("sed -i 's/^workflow_step_driver:.*/workflow_step_driver: c E/' '" + conf + "/config.def'").c_str()) !=
        0)
      return;
    if (!conf_edit.empty() && std::system(("sh -c '" + conf_edit + "' x '" + conf + "'").c_str()) != 0) return;
    std::string scene = dir.file("scene.prt"), e1 = dir.file("e1.prt"), answers = dir.file("wf.answers");
    part = dir.file(entry.find("insert") != std::string::npos ? "insert.prt" : "manual.prt");
    kxtest::write_file(answers, "pick name=ELEC_TOP\nset STR_0 E1\nok\nok\n");
    made = kxtest::run_kxrun({"--conf", conf, "--new", "scene.prt", "--save", scene, "workflow_scene"}).exit_code == 0 &&
           kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part", scene,
                              "--answers", answers, "--save", e1, "workflow_step_driver"})
                   .exit_code == 0 &&
           kxtest::run_kxrun({"--conf", conf, "--part", e1, "--save", part, entry}).exit_code == 0;
  }
};

#endif
