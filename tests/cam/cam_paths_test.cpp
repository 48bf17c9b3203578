// Stored tool paths: figures against sums made here, the path query, the
// part file, undo, copies, moves and turns, the GRIP path programmes, the
// minimum tool length, generating and replaying, the dump and pictures, and
// a component's solid machined through its occurrence.
// Paths are made by hand and stored as a generation stores them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cam/cam.hpp"
#include "cam_part.hpp"
#include "core/bytes.hpp"
#include "csys/csys.hpp"
#include "geom_fixtures.hpp"
#include "kx_path.h"
#include "kxtest.hpp"
#include "part/parts.hpp"
#include "ui/display.hpp"
#include "uf_assem.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_undo.h"

using kx::cam::Motion;
using kx::cam::MotionKind;
using kx::cam::ToolPath;

namespace {

// An operation ready to hold a path: in a programme group, under a tool, in
// a workpiece whose part is a 40 x 30 x 10 block with its top at Z 0.
struct PathPart : CamPart {
  tag_t prog = NULL_TAG, mcs = NULL_TAG, wp = NULL_TAG, tool = NULL_TAG, op = NULL_TAG, body = NULL_TAG;
  PathPart() {
    prog = make(UF_NCPROG_create, "TT", "PROGRAM", program_root);
    mcs = make(UF_NCGEOM_create, "TT", "MCS", geom_root);
    wp = make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", mcs);
    tool = make(UF_CUTTER_create, "kx_tool_template", "D12", mct_root);
    body = kxfix::block(0, 0, -10, 40, 30, 10);
    EXPECT_EQ(UF_CAMGEOM_append_items(wp, UF_CAM_part, 1, &body, nullptr), 0);
    op = add_operation("CAVITY_MILL");
  }
  tag_t add_operation(const char* subtype) {
    tag_t o = make(UF_OPER_create, "TT", subtype, prog);
    EXPECT_EQ(UF_NCGROUP_accept_member(wp, o), 0);
    EXPECT_EQ(UF_NCGROUP_accept_member(tool, o), 0);
    return o;
  }
};

// A roughing's cuts: how many, and the highest and lowest Z they reach.
struct Cuts {
  int count = 0;
  double highest = -1e9, lowest = 1e9;
};
Cuts cuts_of(tag_t op) {
  Cuts cuts;
  int n = 0;
  EXPECT_EQ(KX_PATH_ask_motion_count(op, &n), 0);
  for (int i = 0; i < n; ++i) {
    KX_PATH_motion_t m{};
    EXPECT_EQ(KX_PATH_ask_motion(op, i, &m), 0);
    if (m.kind != KX_PATH_cut) continue;
    ++cuts.count;
    cuts.highest = std::max(cuts.highest, m.end[2]);
    cuts.lowest = std::min(cuts.lowest, m.end[2]);
  }
  return cuts;
}

Motion line(MotionKind kind, double x, double y, double z, double feed) {
  Motion m;
  m.kind = kind;
  m.end[0] = x;
  m.end[1] = y;
  m.end[2] = z;
  m.feed = feed;
  return m;
}

// Counter-clockwise about +Z (or about `about`) through `centre`.
Motion arc(MotionKind kind, double x, double y, double z, double cx, double cy, double cz, double feed,
           double about_z = 1) {
  Motion m = line(kind, x, y, z, feed);
  m.arc = true;
  m.centre[0] = cx;
  m.centre[1] = cy;
  m.centre[2] = cz;
  m.arc_axis[2] = about_z;
  m.radius = std::hypot(x - cx, y - cy);
  return m;
}

Motion cycle(int kind, double x, double y, double z, double depth, double clearance, double step, double feed) {
  Motion m = line(MotionKind::Cycle, x, y, z, feed);
  m.cycle = kind;
  m.cycle_depth = depth;
  m.cycle_clearance = clearance;
  m.cycle_step = step;
  return m;
}

// A path of every kind of motion: a rapid over the work, an approach and
// engage into the pocket, straight cuts, a quarter arc, a whole circle, a
// helix, a stepover, retract and departure, then a drill and a peck cycle.
ToolPath sample_path() {
  ToolPath p;
  p.rapid_feed = 6000;
  p.start[0] = 0, p.start[1] = 0, p.start[2] = 50;
  p.tool.name = "D12";
  p.tool.diameter = 12;
  p.clearance_point[2] = 20;
  p.motions = {
      line(MotionKind::Rapid, 10, 10, 20, 0),
      line(MotionKind::Approach, 10, 10, 3, 800),
      line(MotionKind::Engage, 10, 10, -5, 300),
      line(MotionKind::Cut, 30, 10, -5, 1000),
      arc(MotionKind::Cut, 35, 15, -5, 30, 15, -5, 1000),    // a quarter turn, r 5
      arc(MotionKind::Cut, 35, 15, -5, 30, 15, -5, 1000),    // ends that meet: a whole turn
      arc(MotionKind::Cut, 35, 15, -7, 30, 15, -5, 500),     // a whole turn down 2 mm
      line(MotionKind::Stepover, 35, 20, -7, 1000),
      line(MotionKind::Retract, 35, 20, -2, 400),
      line(MotionKind::Departure, 35, 20, 20, 800),
      cycle(kx::cam::kCycleDrill, 5, 5, 0, 8, 3, 0, 100),
      cycle(kx::cam::kCyclePeck, 15, 5, 0, 10, 2, 4, 120),
  };
  return p;
}

void store(tag_t op, const ToolPath& p) { kx::cam::store_path(op, std::make_shared<const ToolPath>(p)); }

int status_of(tag_t op) {
  int s = -1;
  EXPECT_EQ(UF_OPER_ask_status(op, &s), 0);
  return s;
}

KX_PATH_figures_t figures_of(tag_t op) {
  KX_PATH_figures_t f{};
  EXPECT_EQ(KX_PATH_ask_figures(op, &f), 0);
  return f;
}

std::vector<KX_PATH_motion_t> motions_of(tag_t op) {
  int n = 0;
  EXPECT_EQ(KX_PATH_ask_motion_count(op, &n), 0);
  std::vector<KX_PATH_motion_t> out(n);
  for (int i = 0; i < n; ++i) EXPECT_EQ(KX_PATH_ask_motion(op, i, &out[i]), 0);
  return out;
}

void set_feed(tag_t object, int index, double value) {
  UF_PARAM_feedrate_t f{UF_PARAM_feed_per_minute, value};
  ASSERT_EQ(UF_PARAM_set_subobj_ptr_value(object, index, &f), 0);
}

double distance(const double a[3], const double b[3]) { return std::sqrt(std::pow(a[0] - b[0], 2) + std::pow(a[1] - b[1], 2) + std::pow(a[2] - b[2], 2)); }

}  // namespace

// ---- figures

TEST(CamPathFigures, LengthsTimesAndExtentsAreTheSumsOfTheMotions) {
  PathPart c;
  // No cut feed on the operation: every motion runs at its own feed.
  UF_PARAM_feedrate_t none{UF_PARAM_feed_none, 0};
  ASSERT_EQ(UF_PARAM_set_subobj_ptr_value(c.op, UF_PARAM_FEED_CUT, &none), 0);
  ToolPath p = sample_path();
  store(c.op, p);
  // The sums by hand: lengths of the straight moves, the arcs from their
  // radius and turn, the cycles' travel down and out.
  const double quarter = M_PI / 2 * 5, whole = 2 * M_PI * 5, helix = std::hypot(2 * M_PI * 5, 2);
  const double rapid = distance(p.start, p.motions[0].end);
  const double drill_top[3] = {5, 5, 3};
  const double drill_feed = 3 + 8, drill_rapid = distance(p.motions[9].end, drill_top) + 11;
  // The peck from the drill's clearance point (5, 5, 3) to its own (15, 5, 2), down 10 by 4 mm pecks
  // (3 pecks), back out to the clearance point and down again between them.
  const double peck_feed = 2 + 10, peck_rapid = std::hypot(10, 1) + 12 + 2 * (2 + 4) + 2 * (2 + 8);
  struct Row {
    int kind;
    int count;
    double length;
  };
  const Row rows[] = {
      {KX_PATH_rapid, 1, rapid},
      {KX_PATH_approach, 1, 17},
      {KX_PATH_engage, 1, 8},
      {KX_PATH_cut, 4, 20 + quarter + whole + helix},
      {KX_PATH_stepover, 1, 5},
      {KX_PATH_retract, 1, 5},
      {KX_PATH_departure, 1, 22},
      {KX_PATH_cycle, 2, drill_feed + drill_rapid + peck_feed + peck_rapid},
  };
  KX_PATH_figures_t f = figures_of(c.op);
  for (const Row& r : rows) {
    EXPECT_EQ(f.count[r.kind], r.count) << r.kind;
    EXPECT_NEAR(f.length[r.kind], r.length, 1e-9) << r.kind;
  }
  double minutes = rapid / 6000 + 17.0 / 800 + 8.0 / 300 + (20 + quarter + whole) / 1000 + helix / 500 + 5.0 / 1000 +
                   5.0 / 400 + 22.0 / 800 + drill_feed / 100 + drill_rapid / 6000 + peck_feed / 120 + peck_rapid / 6000;
  EXPECT_NEAR(f.minutes, minutes, 1e-12);
  EXPECT_EQ(f.rapid_feed, 6000);
  // Lowest: the peck's bottom; highest: the start. X reaches 35 at the arcs'
  // ends, Y 20 at the top of the whole circle (30, 20) and the stepover.
  EXPECT_NEAR(f.lowest_z, -10, 1e-12);
  EXPECT_NEAR(f.highest_z, 50, 1e-12);
  EXPECT_NEAR(f.min[0], 0, 1e-12);
  EXPECT_NEAR(f.max[0], 35, 1e-12);
  EXPECT_NEAR(f.min[1], 0, 1e-12);
  EXPECT_NEAR(f.max[1], 20, 1e-12);

  // A circle's far side counts in the extents though no motion ends there.
  ToolPath ring;
  ring.start[0] = 5;
  ring.motions = {arc(MotionKind::Cut, 5, 0, 0, 0, 0, 0, 100)};
  store(c.op, ring);
  f = figures_of(c.op);
  EXPECT_NEAR(f.min[0], -5, 1e-12);
  EXPECT_NEAR(f.min[1], -5, 1e-12);
  EXPECT_NEAR(f.max[1], 5, 1e-12);
  EXPECT_NEAR(f.length[KX_PATH_cut], 2 * M_PI * 5, 1e-12);
  // Clockwise seen from +Z (about -Z): a quarter from (5,0) to (0,-5), not three quarters.
  ring.motions = {arc(MotionKind::Cut, 0, -5, 0, 0, 0, 0, 100, -1)};
  store(c.op, ring);
  EXPECT_NEAR(figures_of(c.op).length[KX_PATH_cut], M_PI / 2 * 5, 1e-12);
}

TEST(CamPathFigures, AFeedEditedInPlaceChangesTheTimeWithoutAGeneration) {
  PathPart c;
  ToolPath p;
  p.rapid_feed = 0;   // none named: the host's rapid feed
  p.motions = {line(MotionKind::Rapid, 0, 0, 50, 0), line(MotionKind::Cut, 0, 0, 0, 1000),
               line(MotionKind::Cut, 100, 0, 0, 1000), line(MotionKind::Engage, 100, 0, -10, 1000)};
  set_feed(c.op, UF_PARAM_FEED_CUT, 1000);   // as generated
  store(c.op, p);
  KX_PATH_figures_t f = figures_of(c.op);
  EXPECT_EQ(f.rapid_feed, kx::cam::kDefaultRapidFeed);
  const double rapid = 50 / kx::cam::kDefaultRapidFeed;
  EXPECT_NEAR(f.minutes, rapid + 150.0 / 1000 + 10.0 / 1000, 1e-12);
  // The operation's cut feed now 500: the cuts take twice as long, the path
  // stays, and the engage, which has no feed of its own, follows the cut
  // feed as a generation would make it.
  set_feed(c.op, UF_PARAM_FEED_CUT, 500);
  EXPECT_NEAR(figures_of(c.op).minutes, rapid + 150.0 / 500 + 10.0 / 500, 1e-12);
  EXPECT_EQ(status_of(c.op), UF_OPER_STATUS_COMPLETE);
  // The engage feed comes from the method group above when the operation has none of its own.
  tag_t method = c.method("MILL_ROUGH");
  ASSERT_EQ(UF_NCGROUP_accept_member(method, c.op), 0);
  set_feed(method, UF_PARAM_FEED_ENGAGE, 100);
  EXPECT_NEAR(figures_of(c.op).minutes, rapid + 150.0 / 500 + 10.0 / 100, 1e-12);
  EXPECT_EQ(motions_of(c.op).size(), 4u);
}

TEST(CamPathFigures, TheQueryAnswersTheStoredMotionsAndRefusesWithoutAPath) {
  PathPart c;
  int n = 0;
  KX_PATH_motion_t m{};
  KX_PATH_figures_t f{};
  double start[3];
  EXPECT_EQ(KX_PATH_ask_motion_count(c.op, &n), UF_err_cam_path_not_generated);
  EXPECT_EQ(KX_PATH_ask_figures(c.op, &f), UF_err_cam_path_not_generated);
  EXPECT_EQ(KX_PATH_ask_motion_count(c.tool, &n), UF_err_cam_not_operation);
  store(c.op, sample_path());
  EXPECT_EQ(KX_PATH_ask_motion(c.op, 12, &m), UF_err_bad_parameter_number_2);
  EXPECT_EQ(KX_PATH_ask_motion(c.op, -1, &m), UF_err_bad_parameter_number_2);
  EXPECT_EQ(KX_PATH_ask_motion(c.op, 0, nullptr), UF_err_bad_parameter_number_3);
  ASSERT_EQ(KX_PATH_ask_motion(c.op, 11, &m), 0);
  EXPECT_EQ(m.kind, KX_PATH_cycle);
  EXPECT_EQ(m.cycle, KX_PATH_cycle_peck);
  EXPECT_EQ(m.cycle_step, 4);
  ASSERT_EQ(KX_PATH_ask_motion(c.op, 5, &m), 0);
  EXPECT_TRUE(m.arc);
  EXPECT_EQ(m.centre[0], 30);
  ASSERT_EQ(KX_PATH_ask_start(c.op, start), 0);
  EXPECT_EQ(start[2], 50);
}

// ---- stored data

TEST(CamPathStore, SavedReopenedUndoneAndCopiedWithTheOperation) {
  PathPart c;
  int mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, nullptr, &mark), 0);
  ToolPath p = sample_path();
  p.tool.tool = c.tool;
  store(c.op, p);
  EXPECT_EQ(status_of(c.op), UF_OPER_STATUS_COMPLETE);
  // Undone: the operation has no path again and needs generating.
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  int n = 0;
  EXPECT_EQ(KX_PATH_ask_motion_count(c.op, &n), UF_err_cam_path_not_generated);
  EXPECT_TRUE(status_of(c.op) & UF_OPER_STATUS_REGEN);

  store(c.op, p);
  // A copy carries the path and the settled status; it is the copy's own to move.
  tag_t copy = NULL_TAG;
  ASSERT_EQ(UF_OPER_copy(c.op, NULL_TAG, &copy), 0);
  EXPECT_EQ(status_of(copy), UF_OPER_STATUS_COMPLETE);
  EXPECT_EQ(motions_of(copy).size(), p.motions.size());
  const double up[3] = {0, 0, 1};
  kx::cam::translate_path(copy, up);
  EXPECT_EQ(motions_of(c.op)[3].end[2], -5);
  EXPECT_EQ(motions_of(copy)[3].end[2], -4);

  const std::string before = dump_of(c.part);
  const std::vector<KX_PATH_motion_t> motions = motions_of(c.op);
  kxtest::TempDir dir;
  const std::string file = dir.file("paths.prt");
  ASSERT_EQ(UF_PART_save_as(file.c_str()), 0);
  kxtest::fresh_session("other.prt");
  ASSERT_EQ(UF_CAM_init_session(), 0);
  kx::Part& reopened = kx::open_part(file);
  EXPECT_EQ(renumbered(kx::dump_part(reopened)), renumbered(before));
  tag_t op = NULL_TAG;
  ASSERT_EQ(UF_OBJ_cycle_by_name("CAVITY_MILL", &op), 0);
  std::vector<KX_PATH_motion_t> again = motions_of(op);
  ASSERT_EQ(again.size(), motions.size());
  for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(std::memcmp(&again[i], &motions[i], sizeof again[i]), 0) << i;
  EXPECT_EQ(status_of(op), UF_OPER_STATUS_COMPLETE);
  // The path's tool is the reopened part's tool.
  tag_t tool = NULL_TAG;
  ASSERT_EQ(UF_OPER_ask_cutter_group(op, &tool), 0);
  EXPECT_EQ(kx::cam::stored_path(op)->tool.tool, tool);
}

TEST(CamPathStore, RecordsWithoutPathsStillReadAndDamagedPathsAreRefused) {
  PathPart c;
  store(c.op, sample_path());
  const kx::PayloadLoader* load = kx::payload_loader("cam.object");
  ASSERT_NE(load, nullptr);
  kx::ByteWriter out;
  kx::cam::operation_of(c.op).save(out);
  std::string v2 = out.data();
  // A first-version record: the same fields and no path after them.
  kx::cam::CamPayload bare = kx::cam::operation_of(c.op);
  bare.path.reset();
  kx::ByteWriter out1;
  bare.save(out1);
  std::string v1 = out1.data();
  v1.pop_back();   // the "no path" flag
  v1[0] = 1;
  kx::ByteReader in1(v1);
  auto read = std::dynamic_pointer_cast<kx::cam::CamPayload>((*load)(in1));
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->path);
  EXPECT_EQ(in1.left(), 0u);
  // Cut short inside the motions, or a motion of no kind: damaged.
  std::string cut = v2.substr(0, v2.size() - 40);
  kx::ByteReader short_in(cut);
  try {
    (*load)(short_in);
    ADD_FAILURE() << "a cut-short path was read";
  } catch (const kx::Error& e) {
    EXPECT_EQ(e.code(), UF_err_part_damaged);
  }
  ToolPath odd;
  odd.motions = {line(MotionKind::Cut, 1, 1, 1, 1)};
  store(c.op, odd);
  kx::ByteWriter out3;
  kx::cam::operation_of(c.op).save(out3);
  std::string bad = out3.data();
  // The one motion's kind stands right after the motion count, 65 + 4 bytes from the end.
  int wrong = 42;
  std::memcpy(&bad[bad.size() - 65], &wrong, 4);
  kx::ByteReader bad_in(bad);
  try {
    (*load)(bad_in);
    ADD_FAILURE() << "a motion of an unknown kind was read";
  } catch (const kx::Error& e) {
    EXPECT_EQ(e.code(), UF_err_part_damaged);
  }
}

TEST(CamPathStore, EditsThePathDependsOnAskForGeneratingAndStoringSettlesIt) {
  PathPart c;
  struct Row {
    const char* what;
    std::function<void()> edit;
  };
  const double deg = M_PI / 180;
  const Row rows[] = {
      {"own parameter", [&] { ASSERT_EQ(UF_PARAM_set_double_value(c.op, UF_PARAM_STOCK_PART, 0.2), 0); }},
      {"stock of its method group", [&] {
         tag_t m = c.method("MILL_ROUGH");
         ASSERT_EQ(UF_NCGROUP_accept_member(m, c.op), 0);
         store(c.op, sample_path());
         ASSERT_EQ(UF_PARAM_set_double_value(m, UF_PARAM_STOCK_FLOOR, 0.1), 0);
       }},
      {"its tool's size", [&] { ASSERT_EQ(UF_PARAM_set_double_value(c.tool, UF_PARAM_TL_DIAMETER, 10), 0); }},
      {"its tool's holder", [&] { ASSERT_EQ(UF_CUTTER_create_holder_section(c.tool, -1, 30, 20, 2 * deg, 0), 0); }},
      {"part geometry of its workpiece", [&] {
         tag_t more = kxfix::block(50, 0, -10, 10, 10, 10);
         ASSERT_EQ(UF_CAMGEOM_append_items(c.wp, UF_CAM_part, 1, &more, nullptr), 0);
       }},
      {"blank distance of its workpiece", [&] { ASSERT_EQ(UF_PARAM_set_double_value(c.wp, UF_PARAM_BLANK_DIST, 0.1), 0); }},
      {"clearance plane of its MCS", [&] {
         double pt[3] = {0, 0, 30}, n[3] = {0, 0, 1};
         ASSERT_EQ(UF_CAM_set_clear_plane_data(c.mcs, pt, n), 0);
       }},
      {"a cut level", [&] { ASSERT_EQ(UF_CUT_LEVELS_edit_level_using_z(c.op, 0, -8, 1), 0); }},
      {"another tool", [&] {
         tag_t other = c.make(UF_CUTTER_create, "kx_tool_template", "D10R1", c.mct_root);
         store(c.op, sample_path());
         ASSERT_EQ(UF_NCGROUP_accept_member(other, c.op), 0);
       }},
      {"its geometry group moved", [&] {
         tag_t mcs2 = c.make(UF_NCGEOM_create, "TT", "MCS", c.geom_root);
         store(c.op, sample_path());
         ASSERT_EQ(UF_NCGROUP_accept_member(mcs2, c.wp), 0);
       }},
  };
  for (const Row& r : rows) {
    store(c.op, sample_path());
    ASSERT_EQ(status_of(c.op), UF_OPER_STATUS_COMPLETE) << r.what;
    r.edit();
    EXPECT_EQ(status_of(c.op), UF_OPER_STATUS_REGEN) << r.what;
    // The old path stays until the next generation.
    EXPECT_EQ(motions_of(c.op).size(), 12u) << r.what;
  }
  kx::cam::delete_path(c.op);
  int n = 0;
  EXPECT_EQ(KX_PATH_ask_motion_count(c.op, &n), UF_err_cam_path_not_generated);
  EXPECT_EQ(status_of(c.op), UF_OPER_STATUS_REGEN);
}

// ---- moving and turning

TEST(CamPathMoves, TranslateAndRotateMoveEveryPositionAndKeepTheStatus) {
  PathPart c;
  ToolPath p = sample_path();
  store(c.op, p);
  const double delta[3] = {1.5, -2, 3};
  kx::cam::translate_path(c.op, delta);
  EXPECT_EQ(status_of(c.op), UF_OPER_STATUS_COMPLETE);
  std::vector<KX_PATH_motion_t> moved = motions_of(c.op);
  for (size_t i = 0; i < moved.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_DOUBLE_EQ(moved[i].end[k], p.motions[i].end[k] + delta[k]) << i;
      EXPECT_DOUBLE_EQ(moved[i].axis[k], p.motions[i].axis[k]) << i;
      if (p.motions[i].arc) {
        EXPECT_DOUBLE_EQ(moved[i].centre[k], p.motions[i].centre[k] + delta[k]) << i;
      }
    }
  }
  double start[3];
  KX_PATH_ask_start(c.op, start);
  EXPECT_DOUBLE_EQ(start[0], 1.5);
  // A move keeps every length; the extents go with it.
  KX_PATH_figures_t before = figures_of(c.op);

  // A quarter turn about the vertical line through (10, 10): (x, y) -> (20 - y, x).
  store(c.op, p);
  const double centre[3] = {10, 10, 0}, z[3] = {0, 0, 1};
  kx::cam::rotate_path(c.op, centre, z, M_PI / 2);
  std::vector<KX_PATH_motion_t> turned = motions_of(c.op);
  for (size_t i = 0; i < turned.size(); ++i) {
    EXPECT_NEAR(turned[i].end[0], 20 - p.motions[i].end[1], 1e-12) << i;
    EXPECT_NEAR(turned[i].end[1], p.motions[i].end[0], 1e-12) << i;
    EXPECT_NEAR(turned[i].end[2], p.motions[i].end[2], 1e-12) << i;
  }
  KX_PATH_figures_t after = figures_of(c.op);
  for (int k = 0; k < KX_PATH_kinds; ++k) EXPECT_NEAR(after.length[k], before.length[k], 1e-9) << k;
  // A turn about a horizontal axis turns the tool axis and the arcs' axes too.
  store(c.op, p);
  const double x[3] = {1, 0, 0}, origin[3] = {0, 0, 0};
  kx::cam::rotate_path(c.op, origin, x, M_PI / 2);
  turned = motions_of(c.op);
  EXPECT_NEAR(turned[3].axis[1], -1, 1e-12);
  EXPECT_NEAR(turned[4].arc_axis[1], -1, 1e-12);
  EXPECT_NEAR(figures_of(c.op).length[KX_PATH_cut], before.length[KX_PATH_cut], 1e-9);
  const double none[3] = {0, 0, 0};
  EXPECT_THROW(kx::cam::rotate_path(c.op, origin, none, 1), kx::Error);
  tag_t bare = c.add_operation("CAVITY_MILL");
  EXPECT_THROW(kx::cam::translate_path(bare, delta), kx::Error);
}

TEST(CamPathMoves, RaiseToBringsWhatLiesUnderTheFloorUpToItAndLeavesTheRest) {
  PathPart c;
  ToolPath p = sample_path();
  // An arc in the vertical plane y = 20 dipping 3 under its ends, about -Y.
  Motion dip = arc(MotionKind::Cut, 41, 20, -7, 38, 20, -7, 1000, 0);
  dip.arc_axis[1] = -1;
  p.motions.insert(p.motions.begin() + 8, dip);
  p.motions.insert(p.motions.begin() + 9, line(MotionKind::Cut, 35, 20, -7, 1000));
  struct Case {
    const char *what;
    double origin[3], axis[3], lowest;
    double below;   // every position under this world Z (or over it, head down) comes to it
    int sign;       // +1: the floor is a lowest Z; -1: a highest Z (an axis along -Z)
  };
  for (const Case &k : {Case{"a floor at z -6 along +Z", {0, 0, 0}, {0, 0, 1}, -6, -6, 1},
                        Case{"the same from an origin below, an axis not unit", {3, 4, -10}, {0, 0, 2}, 4, -6, 1},
                        Case{"a floor at z -8: the vertical arc's ends above it, its middle under",
                             {0, 0, 0}, {0, 0, 1}, -8, -8, 1},
                        Case{"head down: the axis along -Z, the floor at z -4", {0, 0, 0}, {0, 0, -1}, 4, -4, -1}}) {
    SCOPED_TRACE(k.what);
    store(c.op, p);
    ASSERT_EQ(KX_PATH_raise_to(c.op, k.origin, k.axis, k.lowest), 0);
    EXPECT_EQ(status_of(c.op), UF_OPER_STATUS_COMPLETE);
    std::vector<KX_PATH_motion_t> raised = motions_of(c.op);
    ASSERT_EQ(raised.size(), p.motions.size());
    for (size_t i = 0; i < raised.size(); ++i) {
      const Motion &was = p.motions[i];
      double z = k.sign * was.end[2] < k.sign * k.below ? k.below : was.end[2];
      EXPECT_DOUBLE_EQ(raised[i].end[2], z) << i;
      EXPECT_DOUBLE_EQ(raised[i].end[0], was.end[0]) << i;
      EXPECT_DOUBLE_EQ(raised[i].end[1], was.end[1]) << i;
      // An arc about the axis stays one, its centre on the floor when it was
      // under it; the arc across the axis that reaches under (at an end or
      // between its ends) becomes straight.
      bool about_axis = was.arc && was.arc_axis[0] == 0 && was.arc_axis[1] == 0;
      double deepest = i == 8 ? -10 : was.end[2];   // the vertical arc's middle
      bool dips = k.sign * deepest < k.sign * k.below;
      EXPECT_EQ(raised[i].arc != 0, was.arc && (about_axis || !dips)) << i;
      if (about_axis) {
        double cz = k.sign * was.centre[2] < k.sign * k.below ? k.below : was.centre[2];
        EXPECT_DOUBLE_EQ(raised[i].centre[2], cz) << i;
      }
    }
    double start[3];
    ASSERT_EQ(KX_PATH_ask_start(c.op, start), 0);
    EXPECT_DOUBLE_EQ(start[2], k.sign * 50 < k.sign * k.below ? k.below : 50);
  }
  // A path wholly above its floor stays as it was; no axis, no floor.
  store(c.op, p);
  const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1}, none[3] = {0, 0, 0};
  ASSERT_EQ(KX_PATH_raise_to(c.op, origin, up, -100), 0);
  std::vector<KX_PATH_motion_t> kept = motions_of(c.op);
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_DOUBLE_EQ(kept[i].end[2], p.motions[i].end[2]) << i;
  EXPECT_EQ(KX_PATH_raise_to(c.op, origin, none, 0), UF_err_cam_bad_value);
  EXPECT_EQ(KX_PATH_raise_to(c.op, origin, up, NAN), UF_err_cam_bad_value);
  EXPECT_EQ(KX_PATH_raise_to(c.add_operation("CAVITY_MILL"), origin, up, 0), UF_err_cam_path_not_generated);
}

namespace {

struct GripArgs {
  std::string name;
  std::vector<double> numbers;
  std::vector<UF_args_t> args;
  GripArgs(const std::string& n, std::vector<double> values) : name(n), numbers(std::move(values)) {
    args.push_back({UF_TYPE_CHAR, 0, name.data()});
    for (double& v : numbers) args.push_back({UF_TYPE_DOUBLE, 0, &v});
  }
  int call(const char* programme) {
    std::string path = std::string("C:\\Program Files\\KX NX\\kx\\application\\") + programme + ".grx";
    return UF_call_grip(path.data(), static_cast<int>(args.size()), args.data());
  }
};

}  // namespace

TEST(CamPathMoves, GripProgrammesMoveAndTurnAlongTheWcs) {
  PathPart c;
  ToolPath p;
  p.motions = {line(MotionKind::Cut, 15, 5, -2, 100)};
  store(c.op, p);
  // The WCS at (5, 5, 0), turned a quarter about Z: its X is absolute Y.
  kx::Frame wcs;
  wcs.origin = {5, 5, 0};
  wcs.axes = kx::from_rows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  kx::set_wcs_frame(kx::session().part(c.part), wcs);

  struct Row {
    const char* what;
    const char* programme;
    std::vector<double> values;   // the guard is added
    double x, y, z;               // the operation's path end afterwards
  };
  const Row rows[] = {
      {"move 1 along the WCS's X", "kx_grip_1", {1, 0, 0, 0}, 15, 6, -2},
      {"move along the WCS's Y and Z", "KX_GRIP_1", {0, 2, -1, 0}, 13, 6, -3},
      {"a quarter turn about the WCS's Z through its origin", "kx_grip_2", {2, 90, 0}, 4, 13, -3},
  };
  for (const Row& r : rows) {
    std::vector<double> values = r.values;
    values.push_back(KX_GRIP_GUARD);
    GripArgs a("cavity_mill", values);
    ASSERT_EQ(a.call(r.programme), 0) << r.what;
    KX_PATH_motion_t m = motions_of(c.op)[0];
    EXPECT_NEAR(m.end[0], r.x, 1e-12) << r.what;
    EXPECT_NEAR(m.end[1], r.y, 1e-12) << r.what;
    EXPECT_NEAR(m.end[2], r.z, 1e-12) << r.what;
    EXPECT_EQ(status_of(c.op), UF_OPER_STATUS_COMPLETE) << r.what;
  }
  // Copy mode: a copy after the operation in its programme group gets the
  // moved path; the operation keeps its own.
  GripArgs copy("CAVITY_MILL", {0, 0, 5, 1, KX_GRIP_GUARD});
  ASSERT_EQ(copy.call("kx_grip_1"), 0);
  std::vector<tag_t> in_prog = members(c.prog);
  ASSERT_EQ(in_prog.size(), 2u);
  EXPECT_EQ(in_prog[0], c.op);
  EXPECT_NEAR(motions_of(c.op)[0].end[2], -3, 1e-12);
  EXPECT_NEAR(motions_of(in_prog[1])[0].end[2], 2, 1e-12);
  EXPECT_EQ(status_of(in_prog[1]), UF_OPER_STATUS_COMPLETE);

  // Refused calls change nothing.
  tag_t bare = c.add_operation("ZLEVEL_PROFILE");
  char bare_name[UF_OBJ_NAME_BUFSIZE];
  UF_OBJ_ask_name(bare, bare_name);
  const std::string with_bare = dump_of(c.part);
  struct Refusal {
    const char* what;
    const char* programme;
    std::string name;
    std::vector<double> values;
    int code;
  };
  const Refusal refusals[] = {
      {"a wrong guard", "kx_grip_1", "CAVITY_MILL", {1, 0, 0, 0, 1.0}, UF_err_bad_parameter_number_2},
      {"too few arguments", "kx_grip_1", "CAVITY_MILL", {1, 0, KX_GRIP_GUARD}, UF_err_bad_parameter_number_2},
      {"an axis that is none", "kx_grip_2", "CAVITY_MILL", {3, 90, 0, KX_GRIP_GUARD}, UF_err_bad_parameter_number_2},
      {"no such operation", "kx_grip_1", "NOPE", {1, 0, 0, 0, KX_GRIP_GUARD}, UF_err_cam_not_operation},
      {"an operation without a path, copied", "kx_grip_1", bare_name, {1, 0, 0, 1, KX_GRIP_GUARD},
       UF_err_cam_path_not_generated},
      {"a not-a-number move", "kx_grip_1", "CAVITY_MILL", {NAN, 0, 0, 0, KX_GRIP_GUARD}, UF_err_bad_parameter_number_2},
  };
  for (const Refusal& r : refusals) {
    GripArgs a(r.name, r.values);
    EXPECT_EQ(a.call(r.programme), r.code) << r.what;
    EXPECT_EQ(dump_of(c.part), with_bare) << r.what;
  }
  // The name's argument must be a text.
  GripArgs wrong_kind("CAVITY_MILL", {1, 0, 0, 0, KX_GRIP_GUARD});
  wrong_kind.args[0].type = UF_TYPE_DOUBLE;
  EXPECT_EQ(wrong_kind.call("kx_grip_1"), UF_err_bad_parameter_number_2);
}

// ---- minimum tool length

// Takes the tool's holder sections away (the template's tools have one).
void without_holder(tag_t tool) {
  int count = 0;
  ASSERT_EQ(UF_CUTTER_ask_section_count(tool, &count), 0);
  for (int i = count - 1; i >= 0; --i) ASSERT_EQ(UF_CUTTER_delete_holder_section(tool, i), 0);
}

TEST(CamPathReach, WithoutAHolderMinimumToolLengthIsTheDeepestReachBelowTheMaterialPlusTheClearance) {
  PathPart c;
  without_holder(c.tool);
  ToolPath p;
  // Rapids reach no material; the deepest feed motion is 12 below the top (Z 0).
  p.motions = {line(MotionKind::Rapid, 5, 5, -30, 0), line(MotionKind::Engage, 5, 5, -4, 100),
               line(MotionKind::Cut, 20, 5, -12, 100), line(MotionKind::Retract, 20, 5, 2, 100)};
  store(c.op, p);
  double length = -1;
  // The calculation off: the parameter's own value.
  ASSERT_EQ(UF_PARAM_ask_double_value(c.op, UF_PARAM_TL_MIN_LENGTH, &length), 0);
  EXPECT_EQ(length, 0);
  ASSERT_EQ(UF_PARAM_set_int_value(c.op, UF_PARAM_TL_MIN_LENGTH_USAGE, 1), 0);
  ASSERT_EQ(UF_PARAM_ask_double_value(c.op, UF_PARAM_TL_MIN_LENGTH, &length), 0);
  EXPECT_NEAR(length, 12 + kx::cam::kHolderClearance, 1e-12);
  // The blank above the part raises the top the holder must clear.
  tag_t blank = kxfix::block(0, 0, -10, 40, 30, 13);   // top at Z 3
  ASSERT_EQ(UF_CAMGEOM_append_items(c.wp, UF_CAM_blank, 1, &blank, nullptr), 0);
  store(c.op, p);
  ASSERT_EQ(UF_PARAM_ask_double_value(c.op, UF_PARAM_TL_MIN_LENGTH, &length), 0);
  EXPECT_NEAR(length, 15 + kx::cam::kHolderClearance, 1e-12);
  // A drill cycle reaches its bottom; a path above the material needs only the clearance.
  tag_t drill = c.add_operation("CAVITY_MILL");
  ASSERT_EQ(UF_PARAM_set_int_value(drill, UF_PARAM_TL_MIN_LENGTH_USAGE, 1), 0);
  ToolPath holes;
  holes.motions = {cycle(kx::cam::kCycleDrill, 5, 5, 0, 20, 3, 0, 100)};
  store(drill, holes);
  ASSERT_EQ(UF_PARAM_ask_double_value(drill, UF_PARAM_TL_MIN_LENGTH, &length), 0);
  EXPECT_NEAR(length, 23 + kx::cam::kHolderClearance, 1e-12);
  holes.motions = {line(MotionKind::Cut, 5, 5, 10, 100)};
  store(drill, holes);
  ASSERT_EQ(UF_PARAM_ask_double_value(drill, UF_PARAM_TL_MIN_LENGTH, &length), 0);
  EXPECT_NEAR(length, kx::cam::kHolderClearance, 1e-12);
}

// A block turned with its tool axis: the top the tool must reach past is
// the block's own top face, not the corner of its absolute box that a
// tilted axis sees highest (8.66 above the face for 30 degrees).
TEST(CamPathReach, ATurnedBlocksTopAlongItsTiltedAxisIsItsOwnTopFace) {
  PathPart c;
  without_holder(c.tool);
  tag_t turned = kxfix::block(-10, -10, -10, 20, 20, 10);   // top at Z 0 before the turn
  kxfix::rotate(turned, 1, 0, 0, 30);
  tag_t wp = c.make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", c.mcs);
  ASSERT_EQ(UF_CAMGEOM_append_items(wp, UF_CAM_part, 1, &turned, nullptr), 0);
  tag_t op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", c.prog);
  ASSERT_EQ(UF_NCGROUP_accept_member(wp, op), 0);
  ASSERT_EQ(UF_NCGROUP_accept_member(c.tool, op), 0);
  ASSERT_EQ(UF_PARAM_set_int_value(op, UF_PARAM_TL_MIN_LENGTH_USAGE, 1), 0);
  // The block's Z turned 30 degrees about X, by the rotation's formula.
  const double a = 30 * M_PI / 180, n[3] = {0, -std::sin(a), std::cos(a)};
  ToolPath p;
  // A cut 12 below the top face along the axis, over the face's middle.
  Motion cut = line(MotionKind::Cut, 0, -12 * n[1], -12 * n[2], 100);
  std::copy(n, n + 3, cut.axis);
  p.motions = {cut};
  store(op, p);
  double length = -1;
  ASSERT_EQ(UF_PARAM_ask_double_value(op, UF_PARAM_TL_MIN_LENGTH, &length), 0);
  EXPECT_NEAR(length, 12 + kx::cam::kHolderClearance, 1e-6);
}

TEST(CamPathReach, WithHolderSectionsTheLeastStickOutKeepsTheHolderOffThePart) {
  // A 60 x 50 x 20 block with a 40 x 30 x 10 pocket (x 10-50, y 10-40, floor
  // at z 10), and a pillar far off rising to z 60: the top of all material
  // would ask 50.5 of every tool; a holder 20 wide needs only what it meets.
  CamPart c;
  tag_t prog = c.make(UF_NCPROG_create, "TT", "PROGRAM", c.program_root);
  tag_t mcs = c.make(UF_NCGEOM_create, "TT", "MCS", c.geom_root);
  tag_t wp = c.make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", mcs);
  kxfix::InsertSpec spec;
  spec.size[0] = 60;
  spec.size[1] = 50;
  spec.size[2] = 20;
  spec.pockets.push_back(kxfix::Pocket{10, 10, 40, 30, 10});
  tag_t bodies[2] = {kxfix::mould_insert(spec), kxfix::block(80, 80, 0, 10, 10, 60)};
  ASSERT_EQ(UF_CAMGEOM_append_items(wp, UF_CAM_part, 2, bodies, nullptr), 0);
  tag_t tool = c.make(UF_CUTTER_create, "kx_tool_template", "D12", c.mct_root);
  tag_t op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", prog);
  ASSERT_EQ(UF_NCGROUP_accept_member(wp, op), 0);
  ASSERT_EQ(UF_NCGROUP_accept_member(tool, op), 0);
  ASSERT_EQ(UF_PARAM_set_int_value(op, UF_PARAM_TL_MIN_LENGTH_USAGE, 1), 0);
  auto ask = [&] {
    double length = -1;
    EXPECT_EQ(UF_PARAM_ask_double_value(op, UF_PARAM_TL_MIN_LENGTH, &length), 0);
    return length;
  };
  ToolPath centre, by_wall;
  centre.motions = {line(MotionKind::Cut, 30, 25, 10, 100)};
  by_wall.motions = {line(MotionKind::Cut, 30, 25, 10, 100), line(MotionKind::Cut, 14, 25, 10, 100)};
  const double clear = kx::cam::kHolderClearance;

  without_holder(tool);
  store(op, by_wall);
  EXPECT_NEAR(ask(), 60 - 10 + clear, 1e-9);   // no holder: the top of all material
  ASSERT_EQ(UF_CUTTER_create_holder_section(tool, 0, 20, 30, 0, 0), 0);
  // 4 from the wall the holder (10.5 wide with its clearance) stands over
  // the block's top at 20; in the pocket's middle it could go down to the
  // floor.
  EXPECT_NEAR(ask(), 20 - 10 + clear, 1e-6);
  EXPECT_NEAR(ask(), 20 - 10 + clear, 1e-6);   // asked again: the same
  store(op, centre);
  EXPECT_NEAR(ask(), clear, 1e-6);

  // A short straight section under one leaning out 30 degrees: in the
  // pocket's middle the cone meets the long walls' top edges (15 away) where
  // it is 15 wide with its clearance, 7.794 up its flank.
  ASSERT_EQ(UF_CUTTER_delete_holder_section(tool, 0), 0);
  const double taper = 30 * M_PI / 180;
  ASSERT_EQ(UF_CUTTER_create_holder_section(tool, 0, 20, 1, 0, 0), 0);
  ASSERT_EQ(UF_CUTTER_create_holder_section(tool, 1, 20, 20, taper, 0), 0);
  store(op, centre);
  double up_flank = (15 - (10 + clear)) / std::tan(taper);
  EXPECT_NEAR(ask(), 20 - up_flank - 10 - 1 + clear, 1e-5);
}

// ---- generating, replaying, gouges

// A steep cut whose ends are each clear of the block (over its top, then
// beside its side) but which passes through the block's top edge between
// them: the check follows the motion, however short its run in plan.
TEST(CamPathCalls, GougeCheckFollowsTheMotionBetweenClearEnds) {
  PathPart c;
  tag_t op = c.add_operation("FIXED_CONTOUR");
  ASSERT_EQ(UF_PARAM_set_double_value(op, UF_PARAM_STOCK_PART, 0), 0);
  auto path_down_to = [&](double x_top, double x_bottom) {
    ToolPath p;
    p.rapid_feed = 6000;
    p.start[0] = x_top, p.start[1] = 15, p.start[2] = 50;
    p.tool.name = "D12";
    p.tool.diameter = 12;
    // The D12's side 0.1 over the block at the top (2 above it), 0.1 off its
    // side at the bottom; half way its side is 0.05 into the block's edge.
    p.motions = {
        line(MotionKind::Rapid, x_top, 15, 20, 0),
        line(MotionKind::Approach, x_top, 15, 2, 800),
        line(MotionKind::Cut, x_bottom, 15, -8, 1000),
        line(MotionKind::Retract, x_bottom, 15, 20, 800),
    };
    return p;
  };
  logical gouged = false;
  store(op, path_down_to(-5.9, -6.1));
  ASSERT_EQ(UF_OPER_is_path_gouged(op, &gouged), 0);
  EXPECT_TRUE(gouged);
  store(op, path_down_to(-6.1, -6.1));
  ASSERT_EQ(UF_OPER_is_path_gouged(op, &gouged), 0);
  EXPECT_FALSE(gouged);
}

TEST(CamPathCalls, GenerateReplayAndGougeAnswerFromTheStoredPath) {
  PathPart c;
  tag_t second = c.add_operation("ZLEVEL_PROFILE");
  logical gouged = true;
  EXPECT_EQ(UF_OPER_is_path_gouged(c.op, &gouged), UF_err_cam_path_not_generated);
  EXPECT_EQ(UF_PARAM_replay_path(c.op), UF_err_cam_path_not_generated);
  store(c.op, sample_path());
  ASSERT_EQ(UF_OPER_is_path_gouged(c.op, &gouged), 0);
  EXPECT_EQ(UF_OPER_is_path_gouged(c.op, nullptr), UF_err_bad_parameter_number_2);

  // Replay: one transcript entry per operation that has a path, its motions a line each.
  kx::session().transcript.clear();
  ASSERT_EQ(UF_PARAM_replay_path(c.prog), 0);
  std::string replay = kx::session().transcript.text_of("replay");
  EXPECT_EQ(replay.find("CAVITY_MILL: 12 motions\n  rapid 10.0000,10.0000,20.0000\n  approach 10.0000,10.0000,3.0000 feed=800.0000\n"), 0u)
      << replay;
  EXPECT_NE(replay.find("  cut 35.0000,15.0000,-5.0000 feed=1000.0000 arc centre=30.0000,15.0000,-5.0000 about=0.0000,0.0000,1.0000 r=5.0000\n"), std::string::npos) << replay;
  EXPECT_NE(replay.find("  cycle 15.0000,5.0000,0.0000 feed=120.0000 peck depth=10.0000 clearance=2.0000 step=4.0000"), std::string::npos) << replay;
  EXPECT_EQ(replay.find("ZLEVEL"), std::string::npos);

  // The generators that this host has refuse: the stored path stays, the
  // status too; a group answers the first refusal and tries every operation.
  int mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, nullptr, &mark), 0);
  const std::string before = dump_of(c.part);
  logical generated = true;
  int code = UF_PARAM_generate(c.op, &generated);
  if (code != 0) {
    EXPECT_FALSE(generated);
    EXPECT_EQ(dump_of(c.part), before);
    EXPECT_NE(UF_PARAM_generate(c.prog, nullptr), 0);
    EXPECT_EQ(status_of(second), UF_OPER_STATUS_REGEN);
  } else {
    // Generators in place: every operation below the group gets its path.
    EXPECT_TRUE(generated);
    ASSERT_EQ(UF_PARAM_generate(c.prog, &generated), 0);
    // The scene's block has no blank above it, so there is nothing to cut:
    // the paths hold no motion, and the operations are generated all the same.
    EXPECT_EQ(status_of(c.op), UF_OPER_STATUS_COMPLETE);
    EXPECT_EQ(status_of(second), UF_OPER_STATUS_COMPLETE);
  }
  tag_t loose = kxfix::block(100, 0, 0, 1, 1, 1);
  EXPECT_EQ(UF_PARAM_generate(loose, nullptr), UF_err_cam_not_group);
  EXPECT_EQ(UF_PARAM_replay_path(loose), UF_err_cam_not_group);
}

// A roughing cuts its range from the range's top down: with the top moved
// below the insert's top, the pocket is roughed from there to its floor and
// nothing is cut above it.
TEST(CamPathCalls, ARoughingCutsItsRangeFromTheRangesTop) {
  CamPart c;
  kxfix::InsertSpec spec;
  spec.pockets.push_back(kxfix::Pocket{20, 20, 40, 30, 15});   // floor at z 25 of a 40 high insert
  tag_t insert = kxfix::mould_insert(spec);
  tag_t prog = c.make(UF_NCPROG_create, "TT", "PROGRAM", c.program_root);
  tag_t mcs = c.make(UF_NCGEOM_create, "TT", "MCS", c.geom_root);
  tag_t wp = c.make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", mcs);
  tag_t tool = c.make(UF_CUTTER_create, "kx_tool_template", "D12", c.mct_root);
  ASSERT_EQ(UF_CAMGEOM_append_items(wp, UF_CAM_part, 1, &insert, nullptr), 0);
  auto rough = [&](double top) {
    tag_t op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", prog);
    EXPECT_EQ(UF_NCGROUP_accept_member(wp, op), 0);
    EXPECT_EQ(UF_NCGROUP_accept_member(tool, op), 0);
    if (top < 40) {
      EXPECT_EQ(UF_CUT_LEVELS_edit_top_using_z(op, 0, top, 1), 0);
    }
    EXPECT_EQ(UF_PARAM_generate(op, nullptr), 0);
    return cuts_of(op);
  };
  Cuts whole = rough(40), lower = rough(32);
  ASSERT_GT(whole.count, 0);
  ASSERT_GT(lower.count, 0);
  EXPECT_GT(whole.highest, 32);
  EXPECT_LE(lower.highest, 32 + 1e-9);
  EXPECT_NEAR(lower.lowest, whole.lowest, 1e-9);
  EXPECT_LT(lower.count, whole.count);
}

// ---- dump and pictures

TEST(CamPathShown, DumpCountsAndExtentsAndWithPathsTheMotions) {
  PathPart c;
  ToolPath p;
  p.tool.name = "D12";
  p.rapid_feed = 5000;
  p.motions = {line(MotionKind::Rapid, 0, 0, 10, 0), line(MotionKind::Cut, 10, 0, 0, 100),
               line(MotionKind::Cut, 10, 20, 0, 100)};
  set_feed(c.op, UF_PARAM_FEED_CUT, 100);
  store(c.op, p);
  std::string dump = dump_of(c.part);
  EXPECT_NE(dump.find("      path motions=3 rapid=1 cut=2 tool=D12\n"
                      "      path length rapid=10 cut=34.1421 minutes=0.343421\n"
                      "      path extents=(0,0,0)-(10,20,10)\n"),
            std::string::npos)
      << dump;
  EXPECT_EQ(dump.find("        cut 10.0000"), std::string::npos);
  kx::session().config.dump_paths = true;
  dump = dump_of(c.part);
  kx::session().config.dump_paths = false;
  EXPECT_NE(dump.find("      path start=(0,0,0)\n"
                      "        rapid 0.0000,0.0000,10.0000\n"
                      "        cut 10.0000,0.0000,0.0000 feed=100.0000\n"
                      "        cut 10.0000,20.0000,0.0000 feed=100.0000\n"),
            std::string::npos)
      << dump;
}

namespace {

// Pixels near one colour (lines are smoothed) in a BMP picture of the
// window (24 bits, bottom up).
int pixels_of(const std::string& file, int r, int g, int b) {
  std::string bytes = kxtest::read_file(file);
  if (bytes.size() < 54) return -1;
  unsigned offset = 0;
  int width = 0, height = 0;
  std::memcpy(&offset, bytes.data() + 10, 4);
  std::memcpy(&width, bytes.data() + 18, 4);
  std::memcpy(&height, bytes.data() + 22, 4);
  size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  int n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char* px = reinterpret_cast<const unsigned char*>(bytes.data()) + offset + row * y + 3 * x;
      n += std::abs(px[2] - r) < 40 && std::abs(px[1] - g) < 40 && std::abs(px[0] - b) < 40;
    }
  return n;
}

}  // namespace

TEST(CamPathShown, PicturesDrawThePathsOverTheModelInTheirColours) {
  PathPart c;
  ToolPath p;
  p.start[2] = 40;
  p.motions = {line(MotionKind::Rapid, 5, 5, 20, 0), line(MotionKind::Engage, 5, 5, -5, 100),
               line(MotionKind::Cut, 35, 5, -5, 100), arc(MotionKind::Cut, 35, 25, -5, 35, 15, -5, 100),
               line(MotionKind::Retract, 35, 25, 20, 100)};
  store(c.op, p);
  // The lines the picture gets: the arc in chords, each kind in its colour.
  std::vector<kx::ui::OverlayLine> lines = kx::ui::overlay_lines(kx::session().part(c.part));
  ASSERT_GT(lines.size(), 10u);
  EXPECT_TRUE(lines[0].dashed);
  EXPECT_NE(lines[0].color, lines[1].color);
  EXPECT_NE(lines[1].color, lines[2].color);
  EXPECT_EQ(lines.back().color, lines[1].color);
  for (size_t i = 2; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].color, lines[2].color) << i;
    EXPECT_NEAR(lines[i].to[2], -5, 1e-12) << i;
  }
  // The picture itself shows the cut's colour; without the path it does not.
  kxtest::TempDir dir;
  const std::string with = dir.file("with.bmp"), without = dir.file("without.bmp");
  ASSERT_NO_THROW(kx::ui::render_calls().write_window_file(with));
  kx::cam::delete_path(c.op);
  ASSERT_NO_THROW(kx::ui::render_calls().write_window_file(without));
  // Colour 36 of the window's palette: red 0, green 1, blue 1.
  EXPECT_GT(pixels_of(with, 0, 255, 255), 50);
  EXPECT_EQ(pixels_of(without, 0, 255, 255), 0);
}

TEST(CamPathShown, KxrunDumpsTheMotionsOfASavedPartWithPaths) {
  PathPart c;
  ToolPath p;
  p.motions = {line(MotionKind::Rapid, 0, 0, 10, 0), line(MotionKind::Cut, 10, 0, -1, 100)};
  store(c.op, p);
  kxtest::TempDir dir;
  const std::string file = dir.file("paths.prt");
  ASSERT_EQ(UF_PART_save_as(file.c_str()), 0);
  kxtest::RunResult plain = kxtest::run_kxrun({"--dump", file});
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  EXPECT_NE(plain.out.find("      path motions=2 rapid=1 cut=1"), std::string::npos) << plain.out;
  EXPECT_EQ(plain.out.find("        cut 10.0000,0.0000,-1.0000"), std::string::npos) << plain.out;
  kxtest::RunResult motions = kxtest::run_kxrun({"--dump", file, "--paths"});
  ASSERT_EQ(motions.exit_code, 0) << motions.err;
  EXPECT_NE(motions.out.find("        rapid 0.0000,0.0000,10.0000\n        cut 10.0000,0.0000,-1.0000 feed=100.0000\n"),
            std::string::npos)
      << motions.out;
  kxtest::RunResult alone = kxtest::run_kxrun({"--paths", "store_probe"});
  EXPECT_EQ(alone.exit_code, 2);
  EXPECT_NE(alone.err.find("--paths goes with --dump"), std::string::npos) << alone.err;
}

// ---- a component's solid as workpiece

// A 60 x 40 x 20 block in its own part file, placed as a component at
// (200, 100, 5) turned a quarter about Z: in the assembly it fills
// X 160..200, Y 100..160, Z 5..25.
struct PlacedInsert : CamPart {
  kxtest::TempDir dir;
  tag_t instance = NULL_TAG, solid = NULL_TAG, occurrence = NULL_TAG;
  PlacedInsert() {
    tag_t block = kxfix::block(0, 0, 0, 60, 40, 20);
    const std::string file = dir.file("insert.prt");
    EXPECT_EQ(UF_PART_export(file.c_str(), 1, &block), 0);
    EXPECT_EQ(UF_OBJ_delete_object(block), 0);
    double origin[3] = {200, 100, 5}, quarter[6] = {0, 1, 0, -1, 0, 0};
    UF_PART_load_status_t status;
    EXPECT_EQ(UF_ASSEM_add_part_to_assembly(part, file.c_str(), nullptr, nullptr, origin, quarter, -1, &instance,
                                            &status),
              0);
    UF_PART_free_load_status(&status);
    solid = UF_OBJ_cycle_objs_in_part(UF_ASSEM_ask_child_of_instance(instance), UF_solid_type, NULL_TAG);
    tag_t* occs = nullptr;
    if (UF_ASSEM_ask_occs_of_entity(solid, &occs) == 1) occurrence = occs[0];
    UF_free(occs);
  }
};

std::vector<tag_t> collector_items(tag_t group) {
  int n = 0;
  tag_t* items = nullptr;
  EXPECT_EQ(UF_CAMGEOM_ask_items(group, UF_CAM_part, &n, &items), 0);
  std::vector<tag_t> out;
  for (int i = 0; i < n; ++i) {
    int count = 0;
    tag_t* entities = nullptr;
    EXPECT_EQ(UF_CAMGEOM_ask_collector_items(items[i], &count, &entities), 0);
    out.insert(out.end(), entities, entities + count);
    UF_free(entities);
  }
  UF_free(items);
  return out;
}

TEST(CamComponentWorkpiece, TheOccurrenceIsAcceptedAndMachinedWhereItIsPlaced) {
  PlacedInsert c;
  ASSERT_NE(c.solid, NULL_TAG);
  ASSERT_NE(c.occurrence, NULL_TAG);
  tag_t mcs = c.make(UF_NCGEOM_create, "TT", "MCS", c.geom_root);
  tag_t wp = c.make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", mcs);
  // The component part's own body is no object of this part; its occurrence is.
  EXPECT_EQ(UF_CAMGEOM_append_items(wp, UF_CAM_part, 1, &c.solid, nullptr), UF_err_object_not_in_part);
  ASSERT_EQ(UF_CAMGEOM_append_items(wp, UF_CAM_part, 1, &c.occurrence, nullptr), 0);
  EXPECT_EQ(collector_items(wp), std::vector<tag_t>{c.occurrence});
  double offsets[6] = {20, 20, 20, 20, 10, 0};
  ASSERT_EQ(UF_CAM_set_auto_blank(wp, UF_CAM_auto_block_type, offsets), 0);
  tag_t tool = c.make(UF_CUTTER_create, "kx_tool_template", "D12", c.mct_root);
  tag_t op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", wp);
  ASSERT_EQ(UF_NCGROUP_accept_member(tool, op), 0);

  // The default cut levels run from the blank's top to the placed floor.
  UF_CUT_LEVELS_p_t levels = nullptr;
  ASSERT_EQ(UF_CUT_LEVELS_load(op, &levels), 0);
  ASSERT_GE(levels->num_levels, 1);
  EXPECT_NEAR(levels->cut_levels[levels->num_levels - 1].z_level, 5, 1e-6);
  UF_CUT_LEVELS_free(levels);

  // Every cut lies within the tool's radius of the blank about the placed
  // block (X 140..220, Y 80..180, Z 5..35), and none inside the block
  // below its top at Z 25.
  logical generated = false;
  ASSERT_EQ(UF_PARAM_generate(op, &generated), 0);
  ASSERT_TRUE(generated);
  int cuts = 0;
  for (const KX_PATH_motion_t& m : motions_of(op)) {
    if (m.kind != KX_PATH_cut) continue;
    ++cuts;
    const double* p = m.end;
    EXPECT_TRUE(p[0] >= 134 && p[0] <= 226 && p[1] >= 74 && p[1] <= 186)
        << p[0] << ", " << p[1];
    EXPECT_TRUE(p[2] >= 5 - 1e-6 && p[2] <= 35 + 1e-6) << p[2];
    bool in_block = p[0] > 160 + 1e-3 && p[0] < 200 - 1e-3 && p[1] > 100 + 1e-3 && p[1] < 160 - 1e-3 && p[2] < 25 - 1e-3;
    EXPECT_FALSE(in_block) << p[0] << ", " << p[1] << ", " << p[2];
  }
  EXPECT_GT(cuts, 0);

  // A removed component leaves an occurrence that is gone: the item answers
  // no entity and a new item refuses it.
  ASSERT_EQ(UF_ASSEM_remove_instance(c.instance), 0);
  EXPECT_TRUE(collector_items(wp).empty());
  tag_t other = c.make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", mcs);
  EXPECT_EQ(UF_CAMGEOM_append_items(other, UF_CAM_part, 1, &c.occurrence, nullptr), UF_err_invalid_tag);
}

// The item keeps the component's solid over a save: the reopened part
// generates the very same path. When the insert's own file no longer holds
// that solid (a new block in its place does not count: it is another
// object), the item lists nothing and the operation is not generated, with
// the reason in the listing.
TEST(CamComponentWorkpiece, TheOccurrenceIsKeptOverASaveAndNeverFoundInAnotherObject) {
  PlacedInsert c;   // its folder holds the insert's file for the whole test
  ASSERT_NE(c.occurrence, NULL_TAG);
  tag_t mcs = c.make(UF_NCGEOM_create, "TT", "MCS", c.geom_root);
  tag_t wp = c.make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", mcs);
  ASSERT_EQ(UF_CAMGEOM_append_items(wp, UF_CAM_part, 1, &c.occurrence, nullptr), 0);
  double offsets[6] = {20, 20, 20, 20, 10, 0};
  ASSERT_EQ(UF_CAM_set_auto_blank(wp, UF_CAM_auto_block_type, offsets), 0);
  tag_t tool = c.make(UF_CUTTER_create, "kx_tool_template", "D12", c.mct_root);
  tag_t op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", wp);
  ASSERT_EQ(UF_NCGROUP_accept_member(tool, op), 0);
  ASSERT_EQ(UF_PARAM_generate(op, nullptr), 0);
  const std::vector<KX_PATH_motion_t> before = motions_of(op);
  ASSERT_FALSE(before.empty());
  const std::string top = c.dir.file("top.prt"), insert = c.dir.file("insert.prt");
  ASSERT_EQ(UF_PART_save_as(top.c_str()), 0);

  // Reopened: the item names the occurrence the assembly gives the insert's
  // solid, and generating again gives the same motions.
  auto reopened = [&](tag_t& workpiece) {
    tag_t part = kxtest::open_in_fresh_session(top);
    EXPECT_NE(part, NULL_TAG);
    tag_t oper = UF_OBJ_cycle_objs_in_part(part, UF_machining_operation_type, NULL_TAG);
    EXPECT_EQ(UF_OPER_ask_geom_group(oper, &workpiece), 0);
    return oper;
  };
  tag_t group = NULL_TAG;
  tag_t again = reopened(group);
  ASSERT_NE(again, NULL_TAG);
  tag_t child = UF_ASSEM_ask_child_of_instance(UF_ASSEM_cycle_inst_of_part(UF_PART_ask_display_part(), NULL_TAG));
  tag_t solid = UF_OBJ_cycle_objs_in_part(child, UF_solid_type, NULL_TAG);
  tag_t* occs = nullptr;
  ASSERT_EQ(UF_ASSEM_ask_occs_of_entity(solid, &occs), 1);
  tag_t occ = occs[0];
  UF_free(occs);
  EXPECT_EQ(collector_items(group), std::vector<tag_t>{occ});
  EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(occ), solid);
  ASSERT_EQ(UF_PARAM_generate(again, nullptr), 0);
  const std::vector<KX_PATH_motion_t> after = motions_of(again);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].kind, before[i].kind) << i;
    EXPECT_LT(distance(after[i].end, before[i].end), 1e-9) << i;
  }
  // Saved again from the reopened session, the reference still holds.
  ASSERT_EQ(UF_PART_save(), 0);
  again = reopened(group);
  EXPECT_EQ(collector_items(group).size(), 1u);

  // The insert edited on its own: its solid deleted and a block of the same
  // size made where it stood.
  ASSERT_NE(kxtest::open_in_fresh_session(insert), NULL_TAG);
  solid = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, NULL_TAG);
  ASSERT_EQ(UF_OBJ_delete_object(solid), 0);
  ASSERT_NE(kxfix::block(0, 0, 0, 60, 40, 20), NULL_TAG);
  ASSERT_EQ(UF_PART_save(), 0);

  again = reopened(group);
  ASSERT_NE(again, NULL_TAG);
  EXPECT_TRUE(collector_items(group).empty());
  EXPECT_EQ(UF_PARAM_generate(again, nullptr), UF_err_cam_no_geometry);
  const std::string listing = kx::session().transcript.text_of("listing");
  EXPECT_NE(listing.find("no longer holds the object"), std::string::npos) << listing;
  // The reference is kept as it was over a further save: it never comes to
  // name another object.
  ASSERT_EQ(UF_PART_save(), 0);
  again = reopened(group);
  EXPECT_TRUE(collector_items(group).empty());
}

// An occurrence two components deep (a block in its own file, placed in a
// holder part that is placed in the assembly) is kept too: the components
// below the first are found again by their handles in their own parts.
TEST(CamComponentWorkpiece, AnOccurrenceBelowASubassemblyIsKeptOverASave) {
  CamPart c;
  kxtest::TempDir dir;
  const std::string block_file = dir.file("block.prt"), holder_file = dir.file("holder.prt"),
                    top = dir.file("top.prt");
  tag_t block = kxfix::block(0, 0, 0, 30, 20, 10);
  ASSERT_EQ(UF_PART_export(block_file.c_str(), 1, &block), 0);
  ASSERT_EQ(UF_OBJ_delete_object(block), 0);
  double origin[3] = {0, 0, 0}, shifted[3] = {50, 0, 0}, identity[6] = {1, 0, 0, 0, 1, 0};
  UF_PART_load_status_t status;
  tag_t holder = NULL_TAG, inner = NULL_TAG, outer = NULL_TAG;
  ASSERT_EQ(UF_PART_new(holder_file.c_str(), UF_PART_METRIC, &holder), 0);
  ASSERT_EQ(UF_ASSEM_add_part_to_assembly(holder, block_file.c_str(), nullptr, nullptr, shifted, identity, -1, &inner,
                                          &status),
            0);
  UF_PART_free_load_status(&status);
  ASSERT_EQ(UF_PART_save(), 0);
  ASSERT_EQ(UF_PART_set_display_part(c.part), 0);
  ASSERT_EQ(UF_ASSEM_add_part_to_assembly(c.part, holder_file.c_str(), nullptr, nullptr, origin, identity, -1, &outer,
                                          &status),
            0);
  UF_PART_free_load_status(&status);
  tag_t solid = UF_OBJ_cycle_objs_in_part(UF_ASSEM_ask_child_of_instance(inner), UF_solid_type, NULL_TAG);
  tag_t* occs = nullptr;
  ASSERT_EQ(UF_ASSEM_ask_occs_of_entity(solid, &occs), 1);
  tag_t occ = occs[0];
  UF_free(occs);
  tag_t mcs = c.make(UF_NCGEOM_create, "TT", "MCS", c.geom_root);
  tag_t wp = c.make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", mcs);
  ASSERT_EQ(UF_CAMGEOM_append_items(wp, UF_CAM_part, 1, &occ, nullptr), 0);
  ASSERT_EQ(UF_PART_save_as(top.c_str()), 0);

  tag_t part = kxtest::open_in_fresh_session(top);
  ASSERT_NE(part, NULL_TAG);
  tag_t group = NULL_TAG;
  UF_OBJ_cycle_by_name("WORKPIECE_KX", &group);
  std::vector<tag_t> items = collector_items(group);
  ASSERT_EQ(items.size(), 1u);
  kx::OccurrencePlacement placed;
  ASSERT_TRUE(kx::object_occurrence_placement(items[0], placed));
  EXPECT_NEAR(placed.origin[0], 50, 1e-9) << "placed by both components";
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(placed.object, box), 0);
  EXPECT_NEAR(box[3] - box[0], 30, 1e-6) << "the block itself";
}
