// The cylindrical electrode command on the insert with round cavities,
// checked on the round face of what it makes: the electrode's axis is the
// cavity's, its radius (or taper) the cavity's, and it reaches the cavity's
// floor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

// Runs the command on a fresh round-cavity scene with the answers and opens
// the saved part; the one solid that is not the insert.
tag_t made_electrode(const kxtest::TempDir& dir, const std::string& answers) {
  auto scene = kxtest::run_kxrun({"--new", "scene.prt", "--save", dir.file("in.prt"), "round_cavity_scene"});
  EXPECT_EQ(scene.exit_code, 0) << scene.out << scene.err;
  kxtest::write_file(dir.file("answers.txt"), answers);
  auto run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part", dir.file("in.prt"),
                                "--answers", dir.file("answers.txt"), "--save", dir.file("out.prt"),
                                "rod_spark_tool"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  tag_t part = kxtest::open_in_fresh_session(dir.file("out.prt"));
  EXPECT_NE(part, NULL_TAG);
  tag_t found = NULL_TAG;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, o)) {
    int type = 0, subtype = 0;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
    if (subtype != UF_solid_body_subtype) continue;
    if (UF_OBJ_ask_name(o, name) == 0 && std::strcmp(name, "INSERT") == 0) continue;
    EXPECT_EQ(found, NULL_TAG) << "one electrode";
    found = o;
  }
  return found;
}

struct Round {
  int type;
  double point[3], dir[3], radius, half_angle, box[6];
};

Round round_face(tag_t body, int type) {
  Round r{};
  for (tag_t f : kxfix::faces_of(body)) {
    int t = 0, flag = 0;
    double p[3], d[3], box[6], rad = 0, rd = 0;
    if (UF_MODL_ask_face_data(f, &t, p, d, box, &rad, &rd, &flag) != 0 || t != type) continue;
    r = {t, {p[0], p[1], p[2]}, {d[0], d[1], d[2]}, rad, rd, {box[0], box[1], box[2], box[3], box[4], box[5]}};
  }
  return r;
}

TEST(RodElectrode, TheBoresElectrodeStandsOnTheBoresAxis) {
  kxtest::TempDir dir;
  tag_t e = made_electrode(dir, "pick name=BORE_WALL; name=BORE_FLOOR\nok\npick face of=newest max=Z\nok\nok\nok\n");
  ASSERT_NE(e, NULL_TAG);
  Round c = round_face(e, UF_MODL_CYLINDRICAL_FACE);
  ASSERT_EQ(c.type, UF_MODL_CYLINDRICAL_FACE);
  EXPECT_NEAR(c.radius, 6, 1e-6);
  EXPECT_NEAR(c.point[0], 25, 1e-6);
  EXPECT_NEAR(c.point[1], 30, 1e-6);
  EXPECT_NEAR(std::fabs(c.dir[2]), 1, 1e-9);
  EXPECT_NEAR(c.box[2], 20, 1e-6) << "down to the bore's floor";
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(e, box), 0);
  EXPECT_NEAR((box[0] + box[3]) / 2, 25, 1e-6) << "the base is centred on the axis";
  EXPECT_NEAR((box[1] + box[4]) / 2, 30, 1e-6);
}

TEST(RodElectrode, TheTapersElectrodeKeepsItsTaper) {
  kxtest::TempDir dir;
  tag_t e = made_electrode(dir, "pick name=TAPER_WALL\nok\nok\nok\nok\n");
  ASSERT_NE(e, NULL_TAG);
  Round c = round_face(e, UF_MODL_CONICAL_FACE);
  ASSERT_EQ(c.type, UF_MODL_CONICAL_FACE);
  EXPECT_NEAR(std::tan(std::fabs(c.half_angle)), 4.0 / 20.0, 1e-6) << "8 across at z 20, 16 at z 40";
  EXPECT_NEAR(c.point[0], 70, 1e-6);
  EXPECT_NEAR(c.point[1], 30, 1e-6);
  // The radius at the face's axis point follows the cavity: 0.2 per mm above z 0.
  EXPECT_NEAR(c.radius, 0.2 * c.point[2], 1e-6);
  EXPECT_NEAR(c.box[2], 20, 1e-6);
}

}  // namespace
