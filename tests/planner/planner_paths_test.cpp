// The paths the planner generates for rows edited in its table (case
// table-edits-paths: an inserted face row, its copy with another tool and
// floor stock, the roughing with a new part stock and a feed written in
// place, a built row copied with its operations): every operation the close
// leaves has a path; every cutting motion lies in the blank box grown by the
// tool's radius; no path gouges the electrodes with their stocks; each
// path's time is its length over its feeds as they are now; and the copy's
// floor lies its floor stock away from the planes the original cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cam/toolpath.hpp"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "path_checks.hpp"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_part.h"

namespace {

const std::string kCase = "/tests/scenarios/operation_row_planner/table-edits-paths/";

// The case's run: the workflow's E1 and E2, then the planner with the
// case's configuration overlay and answers; the part the close saved.
std::string planned_part(kxtest::TempDir &dir) {
  std::string conf = dir.file("conf");
  std::filesystem::copy(kxtest::source_dir() + "/conf", conf, std::filesystem::copy_options::recursive);
  std::filesystem::copy(kxtest::source_dir() + kCase + "conf", conf,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::string prep = dir.file("prep.prt"), out = dir.file("out.prt");
  auto made = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part",
                                 kxtest::source_dir() + "/samples/insert.prt", "--answers",
                                 kxtest::source_dir() + kCase + "prepare.answers", "--save", prep,
                                 "workflow_step_driver", "workflow_step_driver"});
  EXPECT_EQ(made.exit_code, 0) << made.out << made.err;
  auto run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part", prep,
                                "--answers", kxtest::source_dir() + kCase + "answers", "--save", out, "--app", "cam",
                                "operation_row_planner"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  return out;
}

// Every machining operation of the display part by name.
std::map<std::string, tag_t> operations_by_name() {
  std::map<std::string, tag_t> out;
  tag_t part = UF_PART_ask_display_part(), obj = NULL_TAG;
  while ((obj = UF_OBJ_cycle_objs_in_part(part, UF_machining_operation_type, obj)) != NULL_TAG) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(obj, name);
    out[name] = obj;
  }
  return out;
}

// The deepest cut of a path along the machining axis (absolute -Z here: the
// electrodes' heads point down and the tool comes from below).
double highest_cut_z(const kx::cam::ToolPath &path) {
  double z = -1e9;
  for (const kx::cam::Motion &m : path.motions)
    if (m.kind == kx::cam::MotionKind::Cut) z = std::fmax(z, m.end[2]);
  return z;
}

TEST(PlannerPaths, EditedRowsCutInTheBlankWithoutGougeAndTimesAreLengthOverFeed) {
  kxtest::TempDir dir;
  std::string out = planned_part(dir);
  ASSERT_FALSE(HasFailure());
  kxtest::fresh_session();
  ASSERT_TRUE(kxfix::open_as_display_part(out));

  // The blank: the electrodes' union box, 2.5 around in X and Y and 0.25
  // beyond the head tips (their lowest Z).
  double lo[3], hi[3];
  ASSERT_TRUE(kxtest::union_box_of_bodies_named({"E1", "E2"}, lo, hi));
  const double blank_lo[3] = {lo[0] - 2.5, lo[1] - 2.5, lo[2] - 0.25}, blank_hi[3] = {hi[0] + 2.5, hi[1] + 2.5, hi[2]};

  // The rough and finish operations of the three built rows; the face
  // row's original (FACE_ALL_1) was deleted with its row after the copy.
  std::map<std::string, tag_t> opers = operations_by_name();
  EXPECT_EQ(opers.count("FACE_ALL_1"), 0u);
  // The roughing's paths are moved toward the part by the electrode's spark
  // gap after generation (KX_AUTO_OPER_TRAN_Z): they may come that much
  // nearer than the stocks.
  struct Built {
    const char *name;
    double shift;
  };
  for (const Built &b : {Built{"CAV_BOT_T-0.2", 0.2}, Built{"CAV_BOT_T-0.05", 0.05}, Built{"FACE_ALL", 0},
                         Built{"FACE_ALL_C", 0}, Built{"FACE_ALL_1_COPY", 0}, Built{"FACE_ALL_C1", 0}}) {
    SCOPED_TRACE(b.name);
    ASSERT_EQ(opers.count(b.name), 1u);
    tag_t oper = opers[b.name];
    auto path = kx::cam::stored_path(oper);
    ASSERT_TRUE(path);
    ASSERT_FALSE(path->motions.empty());
    EXPECT_FALSE(kx::cam::path_gouges(oper, *path, b.shift));
    double r = path->tool.diameter / 2;
    for (const kx::cam::Motion &m : path->motions) {
      if (m.kind != kx::cam::MotionKind::Cut && m.kind != kx::cam::MotionKind::Stepover) continue;
      for (int i = 0; i < 3; i++) {
        EXPECT_GE(m.end[i], blank_lo[i] - r - 1e-6) << "axis " << i;
        EXPECT_LE(m.end[i], blank_hi[i] + r + 1e-6) << "axis " << i;
      }
    }
    double minutes = kxtest::minutes_by_length(*path, oper);
    EXPECT_NEAR(kx::cam::path_figures(*path, oper).minutes, minutes, minutes * 0.001);
  }

  // The feed written in place counts in the roughing's time; the copied
  // face row cuts with its own tool, 0.3 short of the original's planes
  // (floor stock 0.1 against the spark gap's -0.2), for rough and finish.
  for (const char *name : {"CAV_BOT_T-0.2", "CAV_BOT_T-0.05"}) {
    auto rough = kx::cam::stored_path(opers[name]);
    ASSERT_TRUE(rough);
    for (const kx::cam::Motion &m : rough->motions) {
      if (m.kind == kx::cam::MotionKind::Cut) {
        ASSERT_EQ(kx::cam::motion_feed(*rough, m, opers[name]), 1800) << name;
      }
    }
  }
  auto copy = kx::cam::stored_path(opers["FACE_ALL"]), original = kx::cam::stored_path(opers["FACE_ALL_1_COPY"]);
  ASSERT_TRUE(copy && original);
  EXPECT_NEAR(copy->tool.diameter, 3.6, 1e-9);
  EXPECT_NEAR(original->tool.diameter, 9.6, 1e-9);
  EXPECT_NEAR(highest_cut_z(*original) - highest_cut_z(*copy), 0.3, 1e-6);
  auto copy_f = kx::cam::stored_path(opers["FACE_ALL_C"]), original_f = kx::cam::stored_path(opers["FACE_ALL_C1"]);
  ASSERT_TRUE(copy_f && original_f);
  EXPECT_NEAR(highest_cut_z(*original_f) - highest_cut_z(*copy_f), 0.3, 1e-6);
}

}  // namespace
