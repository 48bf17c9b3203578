// The automatic electrode on cavities with revolved faces: a round pocket,
// a round pocket with a rounded floor edge, a drafted round pocket, a
// square pocket with a round pin, and the feet of products sunk into a
// block: a revolved one with a domed end and one with a freeform (spline)
// side, and a dish (a ball's cap). Each insert is made here, the command
// cuts its blank from the picked floor, and the electrode is judged by the
// test's own booleans: the cavity is the tool that cut the pocket, carried
// on upwards as its walls run, less the insert; the electrode is that
// cavity up to the blank's top, and nothing of it lies in the steel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

enum class Cavity { round, round_rounded_floor, round_drafted, square_with_pin, domed, freeform, dish };

struct Scene {
  const char *what;
  Cavity cavity;
  const char *confirm;   // the answer that confirms the grown faces
  bool fills_cavity;     // false: only the picked faces are burnt
  // mm3 the electrode may differ from the cavity: a freeform wall is grown
  // across the blank by an approximated surface, within a fraction of a
  // micrometre over its 700 mm2 (0.2 um is 0.14 mm3).
  double within = 0.07;
  // Dialog answers before Apply, and whether the electrode is then made by
  // subtracting the insert from the blank (said in the listing): it fills
  // the cavity and the blank's whole top over the insert.
  const char *before_apply = "";
  bool by_subtraction = false;
};

// The planar face of the body at level z facing up, inside the pocket's
// reach around (50, 40): the pocket's floor.
tag_t floor_at(tag_t body, double z) {
  for (tag_t face : kxfix::faces_of(body)) {
    int type = 0, flag = 0;
    double point[3], dir[3], box[6], radius = 0, rad = 0;
    if (UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad, &flag) != 0) continue;
    if (type != UF_MODL_PLANAR_FACE || dir[2] < 0.99) continue;
    if (std::fabs(box[2] - z) < 1e-6 && std::fabs(box[5] - z) < 1e-6 && box[0] > 20 && box[3] < 80) return face;
  }
  return NULL_TAG;
}

// The edge of the face that is a full circle (the floor's rim), or NULL_TAG.
tag_t circular_edge_of(tag_t face) {
  uf_list_p_t edges = NULL;
  tag_t found = NULL_TAG;
  if (UF_MODL_ask_face_edges(face, &edges) != 0) return NULL_TAG;
  int count = 0;
  UF_MODL_ask_list_count(edges, &count);
  for (int i = 0; i < count && found == NULL_TAG; ++i) {
    tag_t edge = NULL_TAG;
    int type = 0;
    UF_MODL_ask_list_item(edges, i, &edge);
    if (UF_MODL_ask_edge_type(edge, &type) == 0 && type == UF_MODL_CIRCULAR_EDGE) found = edge;
  }
  UF_MODL_delete_list(&edges);
  return found;
}

// The spherical face of the body, or NULL_TAG.
tag_t sphere_face_of(tag_t body) {
  for (tag_t face : kxfix::faces_of(body)) {
    int type = 0;
    if (UF_MODL_ask_face_type(face, &type) == 0 && type == UF_MODL_SPHERICAL_FACE) return face;
  }
  return NULL_TAG;
}

// The body of a feature, or NULL_TAG.
tag_t feature_body(tag_t feature) {
  tag_t body = NULL_TAG;
  return UF_MODL_ask_feat_body(feature, &body) == 0 ? body : NULL_TAG;
}

// A prism on a closed spline through eight points round (50, 40), between
// 9 and 14 from it, from z up to z 100: a product's freeform side.
tag_t freeform_prism(double z) {
  UF_CURVE_pt_slope_crvatr_t pts[8];
  std::memset(pts, 0, sizeof pts);
  const double radii[8] = {14, 11, 12.5, 9, 13, 10.5, 12, 9.5};
  for (int i = 0; i < 8; ++i) {
    const double a = i * 3.14159265358979 / 4;
    pts[i].point[0] = 50 + radii[i] * std::cos(a);
    pts[i].point[1] = 40 + radii[i] * std::sin(a);
    pts[i].point[2] = z;
    pts[i].slope_type = pts[i].crvatr_type = -1;
  }
  tag_t spline = NULL_TAG;
  if (UF_CURVE_create_spline_thru_pts(3, 1, 8, pts, nullptr, 0, &spline) != 0) return NULL_TAG;
  uf_list_p_t loop = NULL, features = NULL;
  UF_MODL_create_list(&loop);
  UF_MODL_put_list_item(loop, spline);
  std::string top = std::to_string(100 - z);
  char taper[] = "0", low[] = "0";
  char *limits[2] = {low, top.data()};
  double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  int failed = UF_MODL_create_extruded(loop, taper, limits, origin, up, UF_NULLSIGN, &features);
  UF_MODL_delete_list(&loop);
  tag_t feature = NULL_TAG;
  if (failed || UF_MODL_ask_list_item(features, 0, &feature) != 0) return NULL_TAG;
  UF_MODL_delete_list(&features);
  return feature_body(feature);
}

// A revolved product's foot: a cylinder of diameter 20 standing on a
// sphere of that diameter centred at z 30, from the sphere up to z 100.
tag_t domed_tool() {
  tag_t cylinder = kxfix::cylinder(50, 40, 30, 20, 70);
  double centre[3] = {50, 40, 30};
  char diameter[] = "20";
  tag_t feature = NULL_TAG;
  if (UF_MODL_create_sphere1(UF_NULLSIGN, centre, diameter, &feature) != 0) return NULL_TAG;
  if (UF_MODL_unite_bodies(cylinder, feature_body(feature)) != 0) return NULL_TAG;
  return cylinder;
}

// A dish: the ball of diameter 20 centred 4 above the insert's top, whose
// cap sinks 6 into it; one face closed round its axis, through its pole.
tag_t dish_tool() {
  double centre[3] = {50, 40, 44};
  char diameter[] = "20";
  tag_t feature = NULL_TAG;
  if (UF_MODL_create_sphere1(UF_NULLSIGN, centre, diameter, &feature) != 0) return NULL_TAG;
  return feature_body(feature);
}

// The tool that cuts the cavity from the floor at z, its walls carried on
// up to z 100: a cylinder of diameter 20, a cone opening by 0.4 a side per
// mm from diameter 16 at z 30, the 40 x 30 block of the square pocket, the
// domed foot or the freeform prism.
tag_t cavity_tool(Cavity cavity, double z) {
  if (cavity == Cavity::domed) return domed_tool();
  if (cavity == Cavity::dish) return dish_tool();
  if (cavity == Cavity::freeform) return freeform_prism(z);
  if (cavity == Cavity::square_with_pin) return kxfix::block(30, 25, z, 40, 30, 100 - z);
  if (cavity != Cavity::round_drafted) return kxfix::cylinder(50, 40, z, 20, 100 - z);
  double origin[3] = {50, 40, z}, dir[3] = {0, 0, 1};
  std::string height = std::to_string(100 - z), bottom = std::to_string(16 + 0.8 * (z - 30)),
              top = std::to_string(16 + 0.8 * (100 - 30));
  char *diam[2] = {bottom.data(), top.data()};
  tag_t feature = NULL_TAG;
  if (UF_MODL_create_cone1(UF_NULLSIGN, origin, height.data(), diam, dir, &feature) != 0) return NULL_TAG;
  return feature_body(feature);
}

double floor_level(Cavity cavity) {
  return cavity == Cavity::square_with_pin ? 28 : cavity == Cavity::domed ? 20 : cavity == Cavity::dish ? 34 : 30;
}

// Insert 100 x 80 x 40 named INSERT with the cavity sunk from its top round
// (50, 40); its floor named FLOOR. Saved as path.
void make_insert(Cavity cavity, const std::string &path) {
  kxtest::fresh_session("scene.prt");
  tag_t insert = kxfix::block(0, 0, 0, 100, 80, 40);
  double floor_z = floor_level(cavity);
  tag_t tool = cavity_tool(cavity, floor_z);
  ASSERT_NE(tool, NULL_TAG);
  ASSERT_EQ(UF_MODL_subtract_bodies(insert, tool), 0);
  if (cavity == Cavity::square_with_pin) {
    ASSERT_EQ(UF_MODL_unite_bodies(insert, kxfix::cylinder(50, 40, floor_z - 1, 8, 9)), 0);
    tag_t pin_top = kxfix::face_facing(insert, 0, 0, 1);
    for (tag_t face : kxfix::faces_of(insert)) {
      double box[6];
      if (UF_MODL_ask_bounding_box(face, box) == 0 && std::fabs(box[2] - 36) < 1e-6 && std::fabs(box[5] - 36) < 1e-6)
        pin_top = face;
    }
    ASSERT_EQ(UF_OBJ_set_name(pin_top, "PIN_TOP"), 0);
  }
  tag_t floor = cavity == Cavity::domed || cavity == Cavity::dish ? sphere_face_of(insert) : floor_at(insert, floor_z);
  ASSERT_NE(floor, NULL_TAG);
  if (cavity == Cavity::round_rounded_floor) {
    uf_list_p_t edges = NULL;
    ASSERT_EQ(UF_MODL_create_list(&edges), 0);
    tag_t rim = circular_edge_of(floor);
    ASSERT_NE(rim, NULL_TAG);
    ASSERT_EQ(UF_MODL_put_list_item(edges, rim), 0);
    char radius[] = "3";
    tag_t blend = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_blend(radius, edges, 0, 0, 0, 0.0, &blend), 0);
    UF_MODL_delete_list(&edges);
    floor = floor_at(insert, floor_z);
    ASSERT_NE(floor, NULL_TAG);
  }
  ASSERT_EQ(UF_OBJ_set_name(insert, "INSERT"), 0);
  ASSERT_EQ(UF_OBJ_set_name(floor, "FLOOR"), 0);
  ASSERT_EQ(UF_PART_save_as(path.c_str()), 0);
}


TEST(AutoSinkerRound, TheElectrodeFillsTheCavityAndStaysOutOfTheSteel) {
  const Scene scenes[] = {
      {"round pocket", Cavity::round, "ok", true},
      {"round pocket, rounded floor edge", Cavity::round_rounded_floor, "ok", true},
      {"drafted round pocket", Cavity::round_drafted, "ok", true},
      // The pin's top is a convex rim the faces do not grow over: picked
      // too, the electrode burns it; left out, the electrode clears it.
      {"square pocket with a round pin, its top picked", Cavity::square_with_pin, "pick name=PIN_TOP", true},
      {"square pocket with a round pin", Cavity::square_with_pin, "ok", false},
      // Feet of products: a revolved one with a domed end, a freeform side.
      {"domed round foot", Cavity::domed, "ok", true},
      {"freeform sided pocket", Cavity::freeform, "ok", true, 0.5},
      // One face round its axis, its whole outline the rim: its sheet is
      // the face's surface enlarged, closed on its seam (not grown across
      // two edges there, folding the sheet over itself).
      {"dish", Cavity::dish, "ok", true},
      // The sheet told to keep the blank's other side: the steel round the
      // pocket, which holds nothing of the cavity once the steel is taken
      // out of it; the electrode is made by the subtraction instead.
      {"round pocket, the cut reversed", Cavity::round, "ok", true, 0.07, "set TOGGLE_9 on\n", true},
  };
  for (const Scene &s : scenes) {
    SCOPED_TRACE(s.what);
    kxtest::TempDir dir;
    make_insert(s.cavity, dir.file("scene.prt"));
    if (::testing::Test::HasFatalFailure()) return;
    kxtest::write_file(dir.file("answers"),
                       std::string("press ACTION_5\npick name=FLOOR\n") + s.confirm + "\n" + s.before_apply +
                           "apply\ncancel\n");
    kxtest::RunResult run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part",
                                               dir.file("scene.prt"), "--answers", dir.file("answers"), "--save",
                                               dir.file("out.prt"), "auto_sinker_wizard"});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("不能"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("已改为从毛坯中减去镶件") != std::string::npos, s.by_subtraction) << run.out;
    ASSERT_TRUE(kxfix::open_as_display_part(dir.file("out.prt")));
    std::vector<tag_t> solids = kxfix::solid_bodies_of_display_part();
    ASSERT_EQ(solids.size(), 2u) << "the insert and one electrode";
    tag_t insert = NULL_TAG, electrode = NULL_TAG;
    for (tag_t body : solids) {
      char name[UF_OBJ_NAME_BUFSIZE] = "";
      UF_OBJ_ask_name(body, name);
      (std::string(name) == "INSERT" ? insert : electrode) = body;
    }
    ASSERT_NE(insert, NULL_TAG);
    ASSERT_NE(electrode, NULL_TAG);
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(electrode, box), 0);
    EXPECT_NEAR(box[2], floor_level(s.cavity), 1e-6) << "the electrode reaches down to the floor";
    // The cavity within the blank: the carried-on tool, less the insert,
    // inside the electrode's box (the blank's top, and its sides where the
    // drafted walls run out through them).
    tag_t cavity = cavity_tool(s.cavity, floor_level(s.cavity) - 1);
    ASSERT_NE(cavity, NULL_TAG);
    tag_t cut = NULL_TAG;
    ASSERT_EQ(UF_MODL_subtract_bodies_with_retained_options(cavity, insert, FALSE, TRUE, &cut), 0);
    cavity = feature_body(cut);
    ASSERT_NE(cavity, NULL_TAG);
    tag_t room = kxfix::block(box[0], box[1], box[2] - 1, box[3] - box[0], box[4] - box[1], box[5] - box[2] + 1);
    double expected = kxfix::common_volume(cavity, room);
    EXPECT_LT(kxfix::common_volume(electrode, insert), 0.07) << "mm3 of the electrode in the steel";
    if (!s.fills_cavity) {
      EXPECT_GT(kxfix::volume_of(electrode), 0.95 * expected) << "mm3: the electrode is most of the cavity";
      continue;
    }
    EXPECT_NEAR(kxfix::common_volume(electrode, cavity), expected, s.within) << "mm3 of the cavity the electrode fills";
    if (s.by_subtraction) continue;
    EXPECT_NEAR(kxfix::volume_of(electrode), expected, s.within) << "mm3: the electrode is the cavity";
  }
}

}  // namespace
