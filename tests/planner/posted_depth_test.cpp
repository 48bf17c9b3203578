// How deep the planner's posted programmes cut, read back from the NC as
// the machine gets it (case posted-copper: the copper scheme on the
// workflow's E1 and E2, rough and finish groups posted by the program
// sheet). The spark gap moves a rough electrode's path toward the part so
// that its tip stands the gap lower; it must never take the tool under the
// electrode's base, where the holder is. Judged by the operation's own
// bodies meshed by the kernel in its set-up's frame (the path check's part
// reader), which share no code with the planner or the post.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "nc_program.hpp"
#include "part_scene.hpp"

namespace {

const std::string kCase = "/tests/scenarios/operation_row_planner/posted-copper/";

struct Posted {
  std::string part, conf, drives;
};

// The case's two runs: the workflow's electrodes, then the planner and the
// program sheet with the case's answers; the part saved and the drives.
Posted posted(kxtest::TempDir &dir) {
  Posted p{dir.file("out.prt"), dir.file("conf"), dir.file("drives")};
  std::filesystem::copy(kxtest::source_dir() + "/conf", p.conf, std::filesystem::copy_options::recursive);
  std::filesystem::copy(kxtest::source_dir() + kCase + "conf", p.conf,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::filesystem::create_directories(p.drives);
  // The programme groups take the part file's name, which the answers pick.
  std::string prep = dir.file("prepared.prt");
  auto made = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", p.conf, "--drives",
                                 p.drives, "--part", kxtest::source_dir() + "/samples/insert.prt", "--answers",
                                 kxtest::source_dir() + kCase + "prepare.answers", "--save", prep,
                                 "workflow_step_driver", "workflow_step_driver"});
  EXPECT_EQ(made.exit_code, 0) << made.out << made.err;
  auto run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", p.conf, "--drives",
                                p.drives, "--part", prep, "--answers", kxtest::source_dir() + kCase + "answers",
                                "--save", p.part, "--app", "cam", "operation_row_planner",
                                "spark_setup_sheet_grouped"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  return p;
}

// The lowest point of the operation's part bodies in its NC frame.
double floor_of(const std::map<int, ncv::CamObject> &objects, const std::string &operation) {
  ncv::OperationSetup setup;
  ncv::Scene scene;
  std::string error;
  EXPECT_TRUE(ncv::operation_setup(objects, operation, setup, error)) << error;
  EXPECT_TRUE(ncv::build_scene(setup, 0.005, scene, setup.intent, error)) << error;
  double floor = 1e9;
  for (const ncv::Triangle &t : scene.mesh.triangles)
    if (scene.mesh.faces[t.face].body == "part")
      for (const ncv::Vec &v : t.v) floor = std::min(floor, v.z);
  return floor;
}

TEST(PostedDepth, TheRoughingEndsOnTheElectrodesFloorAndNothingCutsBelowIt) {
  kxtest::TempDir dir;
  Posted p = posted(dir);
  ASSERT_FALSE(HasFailure());
  std::string description, error;
  ASSERT_TRUE(ncv::open_part_file(p.part, p.conf, p.drives, description, error)) << error;
  std::map<int, ncv::CamObject> objects = ncv::read_description(description);

  int roughings = 0;
  for (const char *file : {"prepared-R.nc", "prepared-F.nc"}) {
    SCOPED_TRACE(file);
    ncv::NcProgram prog;
    ASSERT_TRUE(ncv::read_nc(kxtest::read_file(p.drives + "/e/NC/" + file), prog, error)) << error;
    // The deepest feed motion of each operation (the reader opens one
    // entry at the operation's comment and another at its tool change).
    std::map<std::string, double> deepest;
    for (const ncv::NcOperation &o : prog.operations) deepest.emplace(o.name, 1e9);
    for (const ncv::Move &m : prog.moves)
      if (m.kind == ncv::MoveKind::feed) {
        double &d = deepest[prog.operations[m.operation].name];
        d = std::min(d, m.to.z);
      }
    for (const auto &[name, z] : deepest) {
      SCOPED_TRACE(name);
      ASSERT_LT(z, 1e8) << "no feed motion";
      double floor = floor_of(objects, name);
      // Nothing goes under the electrode; the roughing clears the blank
      // round the base down to its underside (rough -0.2, finish -0.05:
      // 17 high in the frame whose origin is E1's tip).
      EXPECT_GE(z, floor - 1e-3);
      if (name.rfind("CAV_BOT", 0) == 0) {
        ++roughings;
        EXPECT_NEAR(z, floor, 1e-3);
        EXPECT_NEAR(floor, -17, 1e-3);
      }
    }
  }
  EXPECT_EQ(roughings, 2);
}

}  // namespace
