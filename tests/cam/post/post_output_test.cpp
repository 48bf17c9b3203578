// CLSF and NC output of stored paths: golden files of a three-operation
// programme, an NC replay of our own checked against the CLSF, the CLSF
// time reader on the writer's output and on small texts, the refusals,
// the atomic replace, the post definitions and both posting roads.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cam/post/definition.hpp"
#include "cam/post/post.hpp"
#include "cam/toolpath.hpp"
#include "core/error.hpp"
#include "core/session.hpp"
#include "kxtest.hpp"
#include "my_func.h"
#include "post_bridge.h"
#include "post_scene.hpp"
#include "progsheetlib.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_cam_output.h"
#include "uf_errors.h"
#include "uf_param.h"

namespace fs = std::filesystem;

namespace {

// ---- the scene

struct ScenePart {
  post_scene::Scene s;
  ScenePart() {
    kxtest::fresh_session();
    EXPECT_TRUE(post_scene::make(&s));
  }
};

std::string golden_path(const std::string& name) {
  return kxtest::source_dir() + "/tests/cam/post/golden/" + name;
}

// Compares a written file with its golden copy; KX_UPDATE_GOLDEN=1 writes
// the copy instead (read its diff before committing).
void expect_golden(const std::string& written, const std::string& name) {
  if (std::getenv("KX_UPDATE_GOLDEN")) {
    kxtest::write_file(golden_path(name), written);
    return;
  }
  EXPECT_EQ(written, kxtest::read_file(golden_path(name))) << name << " differs from its golden copy";
}

// ---- positions, as the test reads them from CLSF and NC text

enum PosKind { kRapid, kFeed, kArc, kCycle };
struct Pos {
  double p[3];
  int kind;
  double centre[3];
  double turn[3];   // arcs: the axis they run counter-clockwise about
};

bool near(const double a[3], const double b[3], double tol) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a[i] - b[i]) > tol) return false;
  return true;
}

// A run of rapid moves counts by where it ends: the controls' own
// positioning (a tool change's return, the length offset's move) differs.
void add(std::vector<Pos>& out, Pos p) {
  if (p.kind == kRapid && !out.empty() && out.back().kind == kRapid) out.pop_back();
  out.push_back(p);
}

std::vector<double> numbers_after(const std::string& line, const std::string& key) {
  std::vector<double> out;
  size_t at = line.find(key);
  if (at == std::string::npos) return out;
  std::string rest = line.substr(at + key.size());
  std::stringstream in(rest);
  std::string field;
  while (std::getline(in, field, ',')) {
    char* end = nullptr;
    double v = std::strtod(field.c_str(), &end);
    if (end != field.c_str()) out.push_back(v);
  }
  return out;
}

double value_after(const std::string& line, const std::string& key) {
  size_t at = line.find(key);
  return at == std::string::npos ? 0 : std::atof(line.c_str() + at + key.size());
}

// One operation's frame and name, from TOOL PATH/ and MSYS/.
struct ClsfOperation {
  std::string name;
  double origin[3] = {0, 0, 0}, rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<Pos> cuts;   // feed positions
};

// The positions of a CLSF text in the MCS.
std::vector<Pos> clsf_positions(const std::string& text, std::vector<ClsfOperation>* ops = nullptr) {
  std::vector<Pos> out;
  std::istringstream in(text);
  std::string line;
  bool rapid = false, arc = false, cycle = false, have = false;
  double at[3] = {0, 0, 0}, centre[3] = {0, 0, 0}, turn[3] = {0, 0, 0}, h = 0, rapto = 0, fedto = 0;
  std::vector<ClsfOperation> local;
  std::vector<ClsfOperation>& o = ops ? *ops : local;
  while (std::getline(in, line)) {
    if (line.rfind("$$", 0) == 0) continue;
    if (line.rfind("TOOL PATH/", 0) == 0) {
      o.emplace_back();
      o.back().name = line.substr(10, line.find(',') - 10);
    } else if (line.rfind("MSYS/", 0) == 0) {
      std::vector<double> v = numbers_after(line, "MSYS/");
      for (int i = 0; i < 3; ++i) o.back().origin[i] = v[i];
      for (int i = 0; i < 6; ++i) o.back().rows[i] = v[3 + i];
      const double* x = o.back().rows;
      const double* y = o.back().rows + 3;
      double* z = o.back().rows + 6;
      z[0] = x[1] * y[2] - x[2] * y[1], z[1] = x[2] * y[0] - x[0] * y[2], z[2] = x[0] * y[1] - x[1] * y[0];
    } else if (line == "RAPID") {
      rapid = true;
    } else if (line.rfind("CIRCLE/", 0) == 0) {
      std::vector<double> v = numbers_after(line, "CIRCLE/");
      for (int i = 0; i < 3; ++i) {
        centre[i] = v[i];
        turn[i] = -v[3 + i];   // written so that the tool runs clockwise about it
      }
      arc = true;
    } else if (line == "CYCLE/OFF") {
      cycle = false;
    } else if (line.rfind("CYCLE/", 0) == 0) {
      cycle = true;
      h = at[2];
      rapto = value_after(line, "RAPTO,");
      fedto = value_after(line, "FEDTO,");
    } else if (line.rfind("GOTO/", 0) == 0) {
      std::vector<double> v = numbers_after(line, "GOTO/");
      Pos p{{v[0], v[1], v[2]}, rapid || !have ? kRapid : arc ? kArc : kFeed, {centre[0], centre[1], centre[2]},
            {turn[0], turn[1], turn[2]}};
      if (cycle) {
        const double zs[4] = {h, v[2] + rapto, v[2] + fedto, h};
        for (double z : zs) add(out, Pos{{v[0], v[1], z}, kCycle, {0, 0, 0}, {0, 0, 0}});
        at[0] = v[0], at[1] = v[1], at[2] = h;
      } else {
        add(out, p);
        if (p.kind != kRapid) o.back().cuts.push_back(p);
        for (int i = 0; i < 3; ++i) at[i] = v[i];
      }
      have = true;
      rapid = arc = false;
    }
  }
  return out;
}

// The NC programme replayed as a control would move: modal motion codes,
// planes, G98 drilling cycles, arcs by I J K from their start.
struct NcReplay {
  std::vector<Pos> positions;
  std::vector<std::string> arc_errors;   // arcs whose end radius differs from their start radius
};

std::map<char, double> words_of(const std::string& block, std::vector<int>* gcodes) {
  std::map<char, double> w;
  size_t i = 0;
  while (i < block.size()) {
    char c = block[i];
    if (c < 'A' || c > 'Z') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < block.size() && (std::isdigit(static_cast<unsigned char>(block[j])) || block[j] == '.' || block[j] == '-'))
      ++j;
    double v = std::atof(block.substr(i + 1, j - i - 1).c_str());
    if (c == 'G')
      gcodes->push_back(static_cast<int>(std::lround(v * 10)));
    else
      w[c] = v;
    i = j;
  }
  return w;
}

NcReplay nc_replay(const std::string& text) {
  NcReplay r;
  std::istringstream in(text);
  std::string line;
  double at[3] = {0, 0, 0};
  bool known[3] = {false, false, false};
  int motion = 0, plane = 0;
  double cycle_z = 0, cycle_r = 0, initial = 0;
  bool in_cycle = false;
  while (std::getline(in, line)) {
    // comments and line numbers out; programme marks skipped
    std::string block;
    int depth = 0;
    for (char c : line) {
      if (c == '(') ++depth;
      else if (c == ')') --depth;
      else if (depth == 0) block += c;
    }
    if (block.empty() || block[0] == '%' || block[0] == 'O') continue;
    std::vector<int> g;
    std::map<char, double> w = words_of(block, &g);
    w.erase('N');
    bool home = false;
    for (int code : g) {
      if (code == 280) home = true;
      if (code == 0 || code == 10 || code == 20 || code == 30) motion = code / 10;
      if (code == 810 || code == 820 || code == 830) motion = code / 10;
      if (code == 800) {
        motion = -1;
        in_cycle = false;
      }
      if (code == 170) plane = 0;
      if (code == 180) plane = 1;
      if (code == 190) plane = 2;
    }
    if (home) {   // a return to the machine's reference: the height is unknown
      known[2] = false;
      continue;
    }
    const char axes[3] = {'X', 'Y', 'Z'};
    bool moves = false;
    for (char a : axes)
      if (w.count(a)) moves = true;
    if (motion >= 81) {
      if (!moves && !w.count('R')) continue;
      if (!in_cycle) initial = at[2];
      in_cycle = true;
      if (w.count('Z')) cycle_z = w['Z'];
      if (w.count('R')) cycle_r = w['R'];
      if (w.count('X')) at[0] = w['X'];
      if (w.count('Y')) at[1] = w['Y'];
      const double zs[4] = {initial, cycle_r, cycle_z, initial};
      for (double z : zs) add(r.positions, Pos{{at[0], at[1], z}, kCycle, {0, 0, 0}, {0, 0, 0}});
      at[2] = initial;
      continue;
    }
    if (!moves || motion < 0) continue;
    double start[3] = {at[0], at[1], at[2]};
    for (int i = 0; i < 3; ++i)
      if (w.count(axes[i])) {
        at[i] = w[axes[i]];
        known[i] = true;
      }
    if (!(known[0] && known[1] && known[2])) continue;
    Pos p{{at[0], at[1], at[2]}, motion == 0 ? kRapid : motion == 1 ? kFeed : kArc, {0, 0, 0}, {0, 0, 0}};
    if (p.kind == kArc) {
      // G03 runs counter-clockwise seen from the plane's normal: +Z, +Y, +X
      const int normal_axis[3] = {2, 1, 0};
      p.turn[normal_axis[plane]] = motion == 3 ? 1 : -1;
      p.centre[0] = start[0] + w['I'];
      p.centre[1] = start[1] + w['J'];
      p.centre[2] = start[2] + w['K'];
      // the radius in the arc's plane at both ends
      const int normal[3] = {2, 1, 0};
      double rs = 0, re = 0;
      for (int i = 0; i < 3; ++i) {
        if (i == normal[plane]) continue;
        rs += (start[i] - p.centre[i]) * (start[i] - p.centre[i]);
        re += (at[i] - p.centre[i]) * (at[i] - p.centre[i]);
      }
      if (std::fabs(std::sqrt(rs) - std::sqrt(re)) > 0.001) r.arc_errors.push_back(line);
    }
    add(r.positions, p);
  }
  return r;
}

// The NC replay against the CLSF, position by position.
void expect_same_positions(const std::vector<Pos>& clsf, const NcReplay& nc, const std::string& what) {
  EXPECT_TRUE(nc.arc_errors.empty()) << what << ": " << (nc.arc_errors.empty() ? "" : nc.arc_errors[0]);
  ASSERT_EQ(nc.positions.size(), clsf.size()) << what;
  for (size_t i = 0; i < clsf.size(); ++i) {
    const Pos& a = clsf[i];
    const Pos& b = nc.positions[i];
    EXPECT_EQ(a.kind, b.kind) << what << " position " << i;
    EXPECT_TRUE(near(a.p, b.p, 0.001)) << what << " position " << i << ": " << a.p[0] << "," << a.p[1] << ","
                                       << a.p[2] << " against " << b.p[0] << "," << b.p[1] << "," << b.p[2];
    if (a.kind == kArc) {
      EXPECT_TRUE(near(a.centre, b.centre, 0.001)) << what << " arc centre " << i;
      EXPECT_TRUE(near(a.turn, b.turn, 1e-9)) << what << " arc direction " << i;
    }
  }
}

std::string output_file(const kxtest::TempDir& dir, const std::string& name) { return dir.file(name); }

std::string clsf_of(const ScenePart& sp, tag_t group, const char* format, const kxtest::TempDir& dir,
                    int units = UF_SETUP_OUTPUT_UNITS_METRIC) {
  std::string file = output_file(dir, "out.cls");
  EXPECT_EQ(UF_SETUP_generate_clsf(sp.s.setup, group, format, file.c_str(), units), 0) << format;
  return kxtest::read_file(file);
}

std::string nc_of(const ScenePart& sp, tag_t group, const char* post, const kxtest::TempDir& dir,
                  int units = UF_SETUP_OUTPUT_UNITS_METRIC) {
  std::string file = output_file(dir, "out.nc");
  EXPECT_EQ(UF_SETUP_generate_program(sp.s.setup, group, post, file.c_str(), units), 0) << post;
  return kxtest::read_file(file);
}

}  // namespace

// ---- golden files of the programme

TEST(PostOutput, ProgrammeOfThreeOperationsMatchesItsGoldenFiles) {
  ScenePart sp;
  kxtest::TempDir dir;
  expect_golden(clsf_of(sp, sp.s.program, "CLSF_STANDARD", dir), "prog_1.cls");
  expect_golden(nc_of(sp, sp.s.program, "FANUC_3X", dir), "prog_1_fanuc_3x.nc");
}

// ---- the NC programmes replayed against the CLSF

TEST(PostOutput, EveryPostMovesThroughTheClsfPositions) {
  ScenePart sp;
  kxtest::TempDir dir;
  int n = 0;
  char** names = nullptr;
  ASSERT_EQ(UF_CAM_opt_ask_post_names(&n, &names), 0);
  std::vector<std::string> posts(names, names + n);
  UF_free_string_array(n, names);
  EXPECT_EQ(posts, (std::vector<std::string>{"MILL_3_AXIS", "MILL_3_AXIS_TURBO", "FANUC_3X", "MAKINO_3X", "POST_A", "POST_B"}));
  for (int units : {UF_SETUP_OUTPUT_UNITS_METRIC, UF_SETUP_OUTPUT_UNITS_INCH}) {
    std::vector<Pos> clsf = clsf_positions(clsf_of(sp, sp.s.program, "CLSF_STANDARD", dir, units));
    ASSERT_GT(clsf.size(), 30u);
    for (const std::string& post : posts)
      expect_same_positions(clsf, nc_replay(nc_of(sp, sp.s.program, post.c_str(), dir, units)),
                            post + (units == UF_SETUP_OUTPUT_UNITS_INCH ? " inch" : " metric"));
  }
}

// An arc about no MCS axis becomes lines whose chords stay within 0.001 of
// it, written in four decimals.
TEST(PostOutput, TiltedArcBecomesLinesCloseToIt) {
  ScenePart sp;
  kxtest::TempDir dir;
  auto path = std::make_shared<kx::cam::ToolPath>();
  path->spindle_rpm = 1000;
  path->tool.name = "D6";
  path->tool.tool_number = path->tool.adjust_register = 4;   // a tool change the control can make
  path->start[0] = 10;
  kx::cam::Motion arc;
  arc.arc = true;
  arc.feed = 1000;
  const double s2 = std::sqrt(0.5);
  const double end[3] = {0, 10 * s2, 10 * s2}, axis[3] = {0, -s2, s2};   // a quarter turn
  for (int i = 0; i < 3; ++i) arc.end[i] = end[i], arc.arc_axis[i] = axis[i];
  arc.radius = 10;
  path->motions = {arc};
  kx::cam::store_path(sp.s.ungenerated, path);
  NcReplay nc = nc_replay(nc_of(sp, sp.s.ungenerated, "MAKINO_3X", dir));   // four decimals
  ASSERT_GT(nc.positions.size(), 10u);
  double previous[3] = {10, 0, 0};
  for (const Pos& p : nc.positions) {
    EXPECT_EQ(p.kind, p.p[0] == 10 && p.p[1] == 0 ? kRapid : kFeed);
    double r = std::sqrt(p.p[0] * p.p[0] + p.p[1] * p.p[1] + p.p[2] * p.p[2]);
    EXPECT_NEAR(r, 10, 0.0001) << "off the arc";
    EXPECT_NEAR(p.p[0] * axis[0] + p.p[1] * axis[1] + p.p[2] * axis[2], 0, 0.0001) << "out of its plane";
    double mid[3];
    for (int i = 0; i < 3; ++i) mid[i] = (previous[i] + p.p[i]) / 2;
    EXPECT_GT(std::sqrt(mid[0] * mid[0] + mid[1] * mid[1] + mid[2] * mid[2]), 10 - 0.001) << "chord too far";
    for (int i = 0; i < 3; ++i) previous[i] = p.p[i];
  }
  EXPECT_TRUE(near(nc.positions.back().p, end, 0.0001));
}

TEST(PostOutput, EveryClsfFormatHoldsTheSamePositions) {
  ScenePart sp;
  kxtest::TempDir dir;
  std::vector<Pos> standard = clsf_positions(clsf_of(sp, sp.s.program, "CLSF_STANDARD", dir));
  for (const char* format : {"CLSF_COMPRESSED", "CLSF_ADVANCED", "CLSF_ISO", "clsf_iso"}) {
    NcReplay as_read;
    as_read.positions = clsf_positions(clsf_of(sp, sp.s.program, format, dir));
    expect_same_positions(standard, as_read, format);
  }
}

TEST(PostOutput, CutPositionsStayAtOrAboveThePartWithItsStock) {
  ScenePart sp;
  kxtest::TempDir dir;
  std::vector<ClsfOperation> ops;
  clsf_positions(clsf_of(sp, sp.s.program, "CLSF_STANDARD", dir), &ops);
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].name, "ROUGH");
  const double radius = 5;
  int over_part = 0;
  for (const ClsfOperation& op : ops) {
    double stock = op.name == "ROUGH" ? post_scene::kRoughStock : 0;
    for (const Pos& c : op.cuts) {
      double a[3];
      for (int i = 0; i < 3; ++i)
        a[i] = op.origin[i] + c.p[0] * op.rows[i] + c.p[1] * op.rows[3 + i] + c.p[2] * op.rows[6 + i];
      bool over = a[0] > -radius + 1e-3 && a[0] < post_scene::kSizeX + radius - 1e-3 && a[1] > -radius + 1e-3 &&
                  a[1] < post_scene::kSizeY + radius - 1e-3;
      if (!over) continue;
      ++over_part;
      EXPECT_GE(a[2], post_scene::kTop + stock - 1e-6) << op.name << " cuts into the part at " << a[0] << "," << a[1];
    }
  }
  EXPECT_GE(over_part, 3);
}

// ---- the CLSF time reader

TEST(ClsfTime, WorkedExampleThroughTheWriterInEveryFormat) {
  ScenePart sp;
  kxtest::TempDir dir;
  auto path = std::make_shared<kx::cam::ToolPath>();
  path->rapid_feed = 5000;
  path->start[2] = 10;
  kx::cam::Motion cut;
  cut.kind = kx::cam::MotionKind::Cut;
  cut.end[0] = 100, cut.end[2] = 10, cut.feed = 1000;
  kx::cam::Motion up;
  up.kind = kx::cam::MotionKind::Rapid;
  up.end[0] = 100, up.end[2] = 60;
  path->motions = {cut, up};
  kx::cam::store_path(sp.s.ungenerated, path);
  for (const char* format : {"CLSF_STANDARD", "CLSF_COMPRESSED", "CLSF_ADVANCED", "CLSF_ISO"}) {
    std::string file = dir.file(std::string(format) + ".cls");
    ASSERT_EQ(UF_SETUP_generate_clsf(sp.s.setup, sp.s.ungenerated, format, file.c_str(), 1), 0);
    double minutes = -1, lowest = -1;
    ASSERT_EQ(calc_cls_path_time_and_z_dept(5000, 0, 0, file.c_str(), &minutes, &lowest), 1) << format;
    EXPECT_NEAR(minutes, 0.11, 1e-9) << format;
    EXPECT_NEAR(lowest, 10, 1e-9) << format;
  }
}

// The reader's time of each milling operation equals length over feed
// summed on the stored path (arcs by their swept angle), and its lowest Z
// the path's lowest point in the MCS: the arcs' sense survives the trip.
TEST(ClsfTime, ReaderGivesBackThePathsTimeAndDepth) {
  ScenePart sp;
  kxtest::TempDir dir;
  for (tag_t op : {sp.s.rough, sp.s.finish}) {
    std::shared_ptr<const kx::cam::ToolPath> path = kx::cam::stored_path(op);
    ASSERT_TRUE(path);
    double minutes = 0, at[3] = {path->start[0], path->start[1], path->start[2]}, lowest = 1e9;
    for (const kx::cam::Motion& m : path->motions) {
      double feed = m.kind == kx::cam::MotionKind::Rapid ? 5000 : m.feed, length = 0;
      if (m.arc) {
        double a[3], b[3];
        for (int i = 0; i < 3; ++i) a[i] = at[i] - m.centre[i], b[i] = m.end[i] - m.centre[i];
        double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        double sweep = std::atan2(c[0] * m.arc_axis[0] + c[1] * m.arc_axis[1] + c[2] * m.arc_axis[2],
                                  a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
        if (sweep <= 1e-12) sweep += 2 * M_PI;
        length = m.radius * sweep;
      } else {
        for (int i = 0; i < 3; ++i) length += (m.end[i] - at[i]) * (m.end[i] - at[i]);
        length = std::sqrt(length);
      }
      minutes += length / feed;
      for (int i = 0; i < 3; ++i) at[i] = m.end[i];
      lowest = std::min(lowest, m.end[2] - post_scene::kTop);   // the MCS sits on the top
    }
    std::string file = dir.file("op.cls");
    ASSERT_EQ(UF_SETUP_generate_clsf(sp.s.setup, op, "CLSF_STANDARD", file.c_str(), 1), 0);
    double read = -1, z = -1;
    ASSERT_EQ(calc_cls_path_time_and_z_dept(5000, 0, 0, file.c_str(), &read, &z), 1);
    EXPECT_NEAR(read, minutes, 1e-6);
    EXPECT_NEAR(z, lowest, 1e-6);
  }
}

TEST(ClsfTime, ReaderCases) {
  kxtest::fresh_session();
  kxtest::TempDir dir;
  struct Case {
    const char* what;
    const char* text;
    int slow;
    double minutes, lowest;
  };
  const Case cases[] = {
      {"feed comes back after rapid with PAINT/COLOR", "FEDRAT/MMPM,1000\nGOTO/0,0,0\nRAPID\nPAINT/COLOR,31\nGOTO/100,0,0\n", 0, 0.1, 0},
      {"an inch feed leaves the feed", "FEDRAT/MMPM,1000\nGOTO/0,0,0\nFEDRAT/IPM,40.0\nGOTO/100,0,0\n", 0, 0.1, 0},
      {"drilling reaches the hole bottom",
       "GOTO/0,0,20\nCYCLE/DRILL,RAPTO,3,FEDTO,-12,MMPM,100\nGOTO/0,0,5\nCYCLE/OFF\n", 0,
       12.0 / 5000 + 15.0 / 100 + 27.0 / 5000, -7},
      {"arc clockwise about the written axis -Z: a quarter", "FEDRAT/MMPM,1000\nGOTO/10,0,0\nCIRCLE/0,0,0,0,0,-1,10\nGOTO/0,10,0\n",
       0, 2 * M_PI * 10 / 4 / 1000, 0},
      {"arc clockwise about the written axis +Z: three quarters",
       "FEDRAT/MMPM,1000\nGOTO/10,0,0\nCIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,0\n", 0, 3 * 2 * M_PI * 10 / 4 / 1000, 0},
      {"slow-down at a right angle: 10 mm each side at half speed", "FEDRAT/MMPM,1000\nGOTO/0,0,0\nGOTO/100,0,0\nGOTO/100,100,0\n", 1, 0.22, 0},
      {"a time beyond 50000 minutes is none", "FEDRAT/MMPM,0.001\nGOTO/0,0,0\nGOTO/100,0,0\n", 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::string file = dir.file("case.cls");
    kxtest::write_file(file, c.text);
    double minutes = -1, lowest = -1;
    ASSERT_EQ(calc_cls_path_time_and_z_dept(5000, 10, c.slow, file.c_str(), &minutes, &lowest), 1) << c.what;
    EXPECT_NEAR(minutes, c.minutes, 1e-9) << c.what;
    EXPECT_NEAR(lowest, c.lowest, 1e-9) << c.what;
  }
  // Refused: a statement that does not read, a number that is none, a file
  // without a point (no time and no depth, rather than 0 minutes at Z 0).
  const Case refused[] = {
      {"a coordinate that does not read", "GOTO/0,0,0\nGOTO/1,x\n", 0, 0, 0},
      {"a nan coordinate", "FEDRAT/MMPM,1000\nGOTO/0,0,0\nGOTO/nan,0,0\nGOTO/100,0,0\n", 0, 0, 0},
      {"an infinite coordinate", "FEDRAT/MMPM,1000\nGOTO/0,0,0\nGOTO/100,-inf,0\n", 0, 0, 0},
      {"a nan depth, slow-down on", "FEDRAT/MMPM,1000\nGOTO/0,0,0\nGOTO/100,0,NAN\n", 1, 0, 0},
      {"a nan arc radius", "FEDRAT/MMPM,1000\nGOTO/10,0,0\nCIRCLE/0,0,0,0,0,1,nan\nGOTO/0,10,0\n", 0, 0, 0},
      {"no point", "$$ nothing\nFEDRAT/MMPM,1000\n", 0, 0, 0},
      {"an empty file", "", 0, 0, 0},
  };
  for (const Case& c : refused) {
    std::string file = dir.file("refused.cls");
    kxtest::write_file(file, c.text);
    double minutes = -1, lowest = -1;
    EXPECT_EQ(calc_cls_path_time_and_z_dept(5000, 10, c.slow, file.c_str(), &minutes, &lowest), 0) << c.what;
    EXPECT_EQ(minutes, 0) << c.what;
    EXPECT_EQ(lowest, 0) << c.what;
  }
  double minutes = -1, lowest = -1;
  EXPECT_EQ(calc_cls_path_time_and_z_dept(5000, 0, 0, dir.file("missing.cls").c_str(), &minutes, &lowest), 0);
}

// The slow-down model against closed forms: every stretch of d on either
// side of a corner runs at the feed times the angle between the way back
// and the way on over 180, a start or an end of the path at the feed.
std::string chord_polygon(double radius, int sides, double feed) {
  std::ostringstream cls;
  cls.setf(std::ios::fixed);
  cls.precision(9);
  cls << "FEDRAT/MMPM," << feed << "\n";
  for (int i = 0; i <= sides; ++i) {
    double a = 2 * M_PI * i / sides;
    cls << "GOTO/" << radius * std::cos(a) << "," << radius * std::sin(a) << ",0\n";
  }
  return cls.str();
}

TEST(ClsfTime, SlowDownAgainstClosedForms) {
  kxtest::fresh_session();
  kxtest::TempDir dir;
  const double feed = 1000, d = 3;
  // A 63 mm circle of 1-degree chords: each chord is shorter than 2d, so it
  // runs at the feed times 179/180 all along but for the first and last half.
  const double chord = 2 * 31.5 * std::sin(M_PI / 360), length = 360 * chord;
  const double circle = length / feed * 180 / 179 - chord / feed * (180.0 / 179 - 1);
  // A 100 mm square from a corner: three right angles inside the path.
  const double square = 400 / feed + 3 * 2 * d / feed;
  struct Case {
    const char* what;
    std::string text;
    double minutes;
  };
  const Case cases[] = {
      {"circle of 1-degree chords", chord_polygon(31.5, 360, feed), circle},
      {"square of four 90-degree corners",
       "FEDRAT/MMPM,1000\nGOTO/0,0,0\nGOTO/100,0,0\nGOTO/100,100,0\nGOTO/0,100,0\nGOTO/0,0,0\n", square},
  };
  for (const Case& c : cases) {
    std::string file = dir.file("slow.cls");
    kxtest::write_file(file, c.text);
    double minutes = -1, lowest = -1, plain = -1;
    ASSERT_EQ(calc_cls_path_time_and_z_dept(5000, d, 1, file.c_str(), &minutes, &lowest), 1) << c.what;
    ASSERT_EQ(calc_cls_path_time_and_z_dept(5000, d, 0, file.c_str(), &plain, &lowest), 1) << c.what;
    EXPECT_NEAR(minutes, c.minutes, 1e-6) << c.what;
    EXPECT_GE(minutes, plain) << c.what;
  }
}

// A real finishing path (the scene's finishing operation) with a 3 mm
// slow-down: the corners cost a share of the time, never a multiple of it.
TEST(ClsfTime, SlowDownOnAFinishingPathStaysNearItsPlainTime) {
  ScenePart sp;
  kxtest::TempDir dir;
  std::string file = dir.file("finish.cls");
  ASSERT_EQ(UF_SETUP_generate_clsf(sp.s.setup, sp.s.finish, "CLSF_STANDARD", file.c_str(), 1), 0);
  double plain = -1, slowed = -1, z = 0;
  ASSERT_EQ(calc_cls_path_time_and_z_dept(5000, 3, 0, file.c_str(), &plain, &z), 1);
  ASSERT_EQ(calc_cls_path_time_and_z_dept(5000, 3, 1, file.c_str(), &slowed, &z), 1);
  ASSERT_GT(plain, 0);
  EXPECT_GE(slowed, plain);
  EXPECT_LT(slowed, plain * 1.5) << "plain " << plain << ", slowed " << slowed;
}

// ---- refusals and the atomic replace

TEST(PostOutput, RefusalsLeaveTheOldFile) {
  ScenePart sp;
  kxtest::TempDir dir;
  const post_scene::Scene& s = sp.s;
  struct Case {
    const char* what;
    bool clsf;
    tag_t setup, group;
    const char* name;
    int units, code;
    const char* said;   // what the listing window must say of a refused programme
  };
  const Case cases[] = {
      {"unknown post", false, s.setup, s.program, "NO_SUCH_POST", 1, UF_err_cam_unknown_post, nullptr},
      {"unknown CLSF format", true, s.setup, s.program, "CLSF_FANCY", 1, UF_err_cam_unknown_clsf_format, nullptr},
      {"empty programme, NC", false, s.setup, s.empty_program, "FANUC_3X", 1, UF_err_cam_empty_program,
       "Output of EMPTY refused: EMPTY: no operation with a tool path below it"},
      {"empty programme, CLSF", true, s.setup, s.empty_program, "CLSF_STANDARD", 1, UF_err_cam_empty_program,
       "Output of EMPTY refused: EMPTY: no operation with a tool path below it"},
      {"not generated, NC", false, s.setup, s.ungenerated_program, "FANUC_3X", 1, UF_err_cam_path_not_generated,
       "Output of NOT_GENERATED refused: NOT_YET: the operation has no tool path"},
      {"not generated, CLSF", true, s.setup, s.ungenerated, "CLSF_STANDARD", 1, UF_err_cam_path_not_generated,
       "Output of NOT_YET refused: NOT_YET: the operation has no tool path"},
      {"no set-up", true, s.program, s.program, "CLSF_STANDARD", 1, UF_err_cam_not_setup, nullptr},
      {"the set-up is no programme", false, s.setup, s.setup, "FANUC_3X", 1, UF_err_cam_not_group, nullptr},
      {"a body is no programme", true, s.setup, s.block, "CLSF_STANDARD", 1, UF_err_cam_not_group, nullptr},
      {"unknown units", false, s.setup, s.program, "FANUC_3X", 7, UF_err_bad_parameter_number_5, nullptr},
  };
  std::string file = dir.file("kept.out");
  auto listing_since = [](size_t from) {
    std::string text;
    const auto& entries = kx::session().transcript.entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].kind == "listing") text += entries[i].text;
    return text;
  };
  for (const Case& c : cases) {
    kxtest::write_file(file, "OLD");
    size_t before = kx::session().transcript.entries().size();
    int code = c.clsf ? UF_SETUP_generate_clsf(c.setup, c.group, c.name, file.c_str(), c.units)
                      : UF_SETUP_generate_program(c.setup, c.group, c.name, file.c_str(), c.units);
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(kxtest::read_file(file), "OLD") << c.what;
    if (c.said) {
      EXPECT_NE(listing_since(before).find(c.said), std::string::npos) << c.what << ": " << listing_since(before);
    }
  }
  // a path that would feed with the spindle standing is no programme, and
  // the listing names the operation and why
  auto still = std::make_shared<kx::cam::ToolPath>(*kx::cam::stored_path(s.rough));
  still->spindle_rpm = 0;
  kx::cam::store_path(s.ungenerated, still);
  size_t before = kx::session().transcript.entries().size();
  EXPECT_EQ(UF_SETUP_generate_program(s.setup, s.ungenerated, "FANUC_3X", file.c_str(), 1), UF_err_cam_bad_value);
  EXPECT_EQ(kxtest::read_file(file), "OLD");
  EXPECT_NE(listing_since(before).find("Output of NOT_YET refused: NOT_YET: the path has no spindle speed"),
            std::string::npos)
      << listing_since(before);
  EXPECT_EQ(UF_SETUP_generate_clsf(s.setup, s.ungenerated, "CLSF_STANDARD", file.c_str(), 1), 0);
}

// An operation whose path has no motions has nothing to cut: it is left
// out of the programme, named in the listing, and never sends the tool to
// its path's start (the MCS origin); a programme of nothing else is none.
TEST(PostOutput, AnEmptyPathIsLeftOutAndNamed) {
  ScenePart sp;
  kxtest::TempDir dir;
  const post_scene::Scene& s = sp.s;
  auto empty = std::make_shared<kx::cam::ToolPath>(*kx::cam::stored_path(s.finish));
  empty->motions.clear();
  kx::cam::store_path(s.finish, empty);
  std::string file = dir.file("prog.nc");
  size_t before = kx::session().transcript.entries().size();
  ASSERT_EQ(UF_SETUP_generate_program(s.setup, s.program, "FANUC_3X", file.c_str(), 1), 0);
  std::string nc = kxtest::read_file(file);
  EXPECT_NE(nc.find("ROUGH"), std::string::npos) << nc;
  EXPECT_EQ(nc.find("FINISH"), std::string::npos) << nc;
  EXPECT_EQ(nc.find("X0. Y0. Z0."), std::string::npos) << nc;
  std::string listing;
  const auto& entries = kx::session().transcript.entries();
  for (size_t i = before; i < entries.size(); ++i) listing += entries[i].text;
  EXPECT_NE(listing.find("Output of PROG_1: FINISH has an empty tool path and is left out"), std::string::npos)
      << listing;
  // the same operation alone is no programme
  kx::cam::store_path(s.ungenerated, empty);
  kxtest::write_file(file, "OLD");
  EXPECT_EQ(UF_SETUP_generate_program(s.setup, s.ungenerated_program, "FANUC_3X", file.c_str(), 1),
            UF_err_cam_empty_program);
  EXPECT_EQ(UF_SETUP_generate_clsf(s.setup, s.ungenerated_program, "CLSF_STANDARD", file.c_str(), 1),
            UF_err_cam_empty_program);
  EXPECT_EQ(kxtest::read_file(file), "OLD");
}

TEST(PostOutput, FailedWriteKeepsTheOldFileWhole) {
  ScenePart sp;
  kxtest::TempDir dir;
  for (bool clsf : {true, false}) {
    std::string file = dir.file("prog.out");
    kxtest::write_file(file, "OLD PROGRAMME");
    kx::session().faults.push_back(kx::Fault{"kx_write_file", 1, UF_err_fault_injected, 0});
    int code = clsf ? UF_SETUP_generate_clsf(sp.s.setup, sp.s.program, "CLSF_STANDARD", file.c_str(), 1)
                    : UF_SETUP_generate_program(sp.s.setup, sp.s.program, "FANUC_3X", file.c_str(), 1);
    kx::session().faults.clear();
    EXPECT_EQ(code, UF_err_file_access);
    EXPECT_EQ(kxtest::read_file(file), "OLD PROGRAMME");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1) << "a temporary file stayed";
    // and without the fault the file is replaced whole
    code = clsf ? UF_SETUP_generate_clsf(sp.s.setup, sp.s.program, "CLSF_STANDARD", file.c_str(), 1)
                : UF_SETUP_generate_program(sp.s.setup, sp.s.program, "FANUC_3X", file.c_str(), 1);
    EXPECT_EQ(code, 0);
    EXPECT_NE(kxtest::read_file(file).find(clsf ? "END-OF-PATH" : "M30"), std::string::npos);
  }
}

// ---- programme numbers

// The O word of an NC text, read as the control reads it: the first block
// that starts with O.
long o_number(const std::string& nc) {
  std::istringstream in(nc);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] == 'O') return std::atol(line.c_str() + 1);
  return -1;
}

// Programmes posted into one NC folder land in one controller's memory:
// each file has its own O number, and a programme posted again keeps its.
TEST(PostOutput, EachProgrammeHasItsOwnNumber) {
  ScenePart sp;
  kxtest::TempDir dir;
  struct Posting {
    tag_t group;
    const char* post;
    const char* file;
  };
  const Posting postings[] = {{sp.s.rough, "FANUC_3X", "ROUGH.nc"},
                              {sp.s.finish, "FANUC_3X", "FINISH.nc"},
                              {sp.s.program, "MAKINO_3X", "PROG_1.tap"}};
  std::map<long, tag_t> owner;
  for (const Posting& p : postings) {
    std::string file = dir.file(p.file);
    ASSERT_EQ(UF_SETUP_generate_program(sp.s.setup, p.group, p.post, file.c_str(), 1), 0) << p.file;
    long number = o_number(kxtest::read_file(file));
    ASSERT_GT(number, 0) << p.post;
    EXPECT_TRUE(owner.emplace(number, p.group).second) << "O" << number << " given twice";
  }
  std::string again = dir.file("FINISH.nc");
  ASSERT_EQ(UF_SETUP_generate_program(sp.s.setup, sp.s.finish, "FANUC_3X", again.c_str(), 1), 0);
  long number = o_number(kxtest::read_file(again));
  ASSERT_TRUE(owner.count(number));
  EXPECT_EQ(owner[number], sp.s.finish) << "a programme posted again keeps its number";
}

// Words of an NC text: every "LETTER NUMBER" piece of every line, as a
// machinist reads the blocks (line numbers and comments left out).
std::multiset<std::string> nc_words(const std::string& nc) {
  std::multiset<std::string> words;
  std::istringstream lines(nc);
  std::string line;
  while (std::getline(lines, line)) {
    size_t comment = line.find('(');
    if (comment != std::string::npos) line.erase(comment);
    std::istringstream in(line);
    std::string w;
    while (in >> w)
      if (w.size() > 1 && w[0] != 'N') words.insert(w);
  }
  return words;
}

// Speed, cut feed, tool number, registers and coolant edited after the path
// was stored: the operation stays generated, and its NC says what it holds
// now, read back word by word.
TEST(PostOutput, EditedCuttingDataReachesTheNc) {
  ScenePart sp;
  kxtest::TempDir dir;
  std::multiset<std::string> before = nc_words(nc_of(sp, sp.s.rough, "FANUC_3X", dir));
  ASSERT_TRUE(before.count("T1") && before.count("S8000") && before.count("F1500")) << "the stored path's own values";
  ASSERT_EQ(UF_PARAM_set_int_value(sp.s.rough, UF_PARAM_TL_NUMBER, 31), 0);
  ASSERT_EQ(UF_PARAM_set_int_value(sp.s.rough, UF_PARAM_TL_ADJ_REG, 32), 0);
  ASSERT_EQ(UF_PARAM_set_double_value(sp.s.rough, UF_PARAM_SPINDLE_RPM, 7777), 0);
  UF_PARAM_feedrate_t cut{UF_PARAM_feed_per_minute, 2345};
  ASSERT_EQ(UF_PARAM_set_subobj_ptr_value(sp.s.rough, UF_PARAM_FEED_CUT, &cut), 0);
  ASSERT_EQ(UF_PARAM_set_int_value(sp.s.rough, UF_PARAM_COOLANT, 1), 0);
  int status = 0;
  ASSERT_EQ(UF_OPER_ask_status(sp.s.rough, &status), 0);
  EXPECT_EQ(status, UF_OPER_STATUS_COMPLETE) << "speeds, feeds and numbers leave the path generated";
  std::multiset<std::string> after = nc_words(nc_of(sp, sp.s.rough, "FANUC_3X", dir));
  EXPECT_EQ(after.count("T31"), 1u);
  EXPECT_EQ(after.count("H32"), 1u);
  EXPECT_EQ(after.count("S7777"), 1u);
  EXPECT_EQ(after.count("M08"), 1u);
  EXPECT_GE(after.count("F2345"), 1u);
  for (const char* old : {"T1", "H1", "S8000", "F1500", "F1200"}) EXPECT_EQ(after.count(old), 0u) << old;
  // A depth edited: the path no longer matches and needs generating.
  ASSERT_EQ(UF_PARAM_set_double_value(sp.s.rough, UF_PARAM_STOCK_PART, 0.5), 0);
  ASSERT_EQ(UF_OPER_ask_status(sp.s.rough, &status), 0);
  EXPECT_EQ(status, UF_OPER_STATUS_REGEN);
}

// What a control reads of an NC text at each tool change: the T word of
// the M06 block and its comment (the tool's name), the H word of the G43
// block after it; and the O word of the programme.
struct ToolChangeRead {
  long t = -1, h = -1;
  std::string comment;
};
struct NcRead {
  long o = -1;
  std::vector<ToolChangeRead> changes;
};

NcRead read_as_control(const std::string& nc) {
  NcRead r;
  r.o = o_number(nc);
  std::istringstream lines(nc);
  std::string line;
  auto word = [](const std::string& block, char letter) -> long {
    for (size_t i = 0; i < block.size(); ++i)
      if (block[i] == letter && (i == 0 || block[i - 1] == ' ') && i + 1 < block.size() &&
          std::isdigit(static_cast<unsigned char>(block[i + 1])))
        return std::atol(block.c_str() + i + 1);
    return -1;
  };
  while (std::getline(lines, line)) {
    std::string comment;
    size_t open = line.find('(');
    if (open != std::string::npos) {
      comment = line.substr(open + 1, line.find(')', open) - open - 1);
      line.erase(open);
    }
    if (line.find("M06") != std::string::npos) r.changes.push_back({word(line, 'T'), -1, comment});
    if (line.find("G43") != std::string::npos && !r.changes.empty()) r.changes.back().h = word(line, 'H');
  }
  return r;
}

std::string listing_since(size_t from) {
  std::string text;
  const auto& entries = kx::session().transcript.entries();
  for (size_t i = from; i < entries.size(); ++i)
    if (entries[i].kind == "listing") text += entries[i].text;
  return text;
}

// Tool changes a control runs unwatched: each case edits the programme's
// numbers and registers as a shop might, and either the NC read back carries
// a number of 1 or more and a length register of 1 or more, or the post
// refuses the programme, naming programme, operation and tool, and leaves
// the old file. (Whether two tools of one number are one cutter is the
// program sheets' to judge: tests/progsheet.)
TEST(PostOutput, ToolChangesAControlRunsUnwatched) {
  struct Case {
    const char* what;
    int rough_number, rough_register, finish_number, finish_register;
    const char* said;   // nullptr: posted
  };
  const Case cases[] = {
      {"numbers and registers as generated", -1, -1, -1, -1, nullptr},
      {"tool number 0", 0, 1, -1, -1, "Output of PROG_1 refused: ROUGH: tool D10 has the tool number 0"},
      {"length register 0", 4, 0, -1, -1, "Output of PROG_1 refused: ROUGH: tool D10 has the length register H0"},
      {"one tool per number, registers of their own", 7, 17, 8, 18, nullptr},
  };
  for (const Case& c : cases) {
    ScenePart sp;
    kxtest::TempDir dir;
    const std::pair<tag_t, int> edits[] = {{sp.s.rough, c.rough_number}, {sp.s.finish, c.finish_number}};
    const int registers[] = {c.rough_register, c.finish_register};
    for (int i = 0; i < 2; ++i) {
      if (edits[i].second >= 0) {
        ASSERT_EQ(UF_PARAM_set_int_value(edits[i].first, UF_PARAM_TL_NUMBER, edits[i].second), 0);
      }
      if (registers[i] >= 0) {
        ASSERT_EQ(UF_PARAM_set_int_value(edits[i].first, UF_PARAM_TL_ADJ_REG, registers[i]), 0);
      }
    }
    std::string file = dir.file("PROG_1.nc");
    kxtest::write_file(file, "OLD");
    size_t before = kx::session().transcript.entries().size();
    int code = UF_SETUP_generate_program(sp.s.setup, sp.s.program, "FANUC_3X", file.c_str(), 1);
    if (c.said) {
      EXPECT_EQ(code, UF_err_cam_bad_value) << c.what;
      EXPECT_EQ(kxtest::read_file(file), "OLD") << c.what;
      EXPECT_NE(listing_since(before).find(c.said), std::string::npos) << c.what << ": " << listing_since(before);
      continue;
    }
    ASSERT_EQ(code, 0) << c.what;
    NcRead nc = read_as_control(kxtest::read_file(file));
    ASSERT_FALSE(nc.changes.empty()) << c.what;
    std::map<long, std::string> tool_of;
    for (const ToolChangeRead& t : nc.changes) {
      EXPECT_GE(t.t, 1) << c.what;
      EXPECT_GE(t.h, 1) << c.what << ": T" << t.t;
      auto known = tool_of.emplace(t.t, t.comment);
      EXPECT_EQ(known.first->second, t.comment) << c.what << ": T" << t.t << " names two tools";
    }
    if (c.rough_number > 0) {
      EXPECT_EQ(nc.changes[0].t, c.rough_number) << c.what;
      EXPECT_EQ(nc.changes[0].h, c.rough_register) << c.what;
    }
  }
}

// Programme numbers unique within the NC folder, read from the files there
// (another session's, a colleague's): each case lays files in the folder
// and posts into it under a definition of a small range.
TEST(PostOutput, ProgrammeNumbersAreUniqueInTheFolder) {
  ScenePart sp;
  kxtest::TempDir install;
  std::string folder = install.path + "/MACH/resource/postprocessor/";
  fs::create_directories(folder);
  std::string fanuc = kxtest::read_file(kxtest::build_dir() + "/install/MACH/resource/postprocessor/fanuc_3x.kxpost");
  kxtest::write_file(folder + "small.kxpost", "program_numbers 7000 7002\n" + fanuc);
  kxtest::write_file(folder + "template_post.dat", "SMALL,small.kxpost,nc\n");
  kx::session().config.install_dir = install.path;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> there;   // files in the folder before
    long expected;                                            // the O number read back; 0: refused
  };
  const Case cases[] = {
      {"an empty folder", {}, 7000},
      {"files that are no programmes", {{"E1.postinfo", "post_type:elec_auto"}, {"O7001.txt", "(O7001)\n"}}, 7000},
      {"another session's programme", {{"E1-R01.nc", "%\nO7000 (E1-R01)\n"}}, 7001},
      {"numbered blocks, another extension", {{"A.tap", "%\nN5 O7000 (A)\n"}, {"B.NC", "O7001 (B)\n"}}, 7002},
      {"the range taken", {{"A.nc", "%\nO7000\n"}, {"B.nc", "%\nO7001\n"}, {"C.nc", "%\nO7002\n"}}, 0},
      {"the file posted again keeps its number", {{"PROG_1.nc", "%\nO7002 (PROG_1)\n"}, {"A.nc", "%\nO7000\n"}}, 7002},
  };
  for (const Case& c : cases) {
    kxtest::TempDir dir;
    for (const auto& f : c.there) kxtest::write_file(dir.file(f.first), f.second);
    std::string file = dir.file("PROG_1.nc");
    std::vector<std::string> names = {file};
    std::vector<const char*> paths = {names[0].c_str()};
    int free_count = -1;
    ASSERT_EQ(KX_POST_ask_free_program_numbers("SMALL", 1, paths.data(), &free_count), 0) << c.what;
    int code = UF_SETUP_generate_program(sp.s.setup, sp.s.program, "SMALL", file.c_str(), 1);
    if (c.expected == 0) {
      EXPECT_EQ(free_count, 0) << c.what;
      EXPECT_EQ(code, UF_err_cam_bad_value) << c.what << ": the range wrapped";
      EXPECT_FALSE(fs::exists(file)) << c.what;
      continue;
    }
    EXPECT_GE(free_count, 1) << c.what;
    ASSERT_EQ(code, 0) << c.what;
    EXPECT_EQ(read_as_control(kxtest::read_file(file)).o, c.expected) << c.what;
  }
  // three programmes for two free numbers: the count says so before any is written
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("OLD.nc"), "%\nO7001\n");
  std::vector<std::string> names = {dir.file("A.nc"), dir.file("B.nc"), dir.file("C.nc")};
  std::vector<const char*> paths;
  for (const std::string& n : names) paths.push_back(n.c_str());
  int free_count = -1;
  ASSERT_EQ(KX_POST_ask_free_program_numbers("SMALL", 3, paths.data(), &free_count), 0);
  EXPECT_EQ(free_count, 2);
  EXPECT_EQ(KX_POST_ask_free_program_numbers("NO_SUCH_POST", 3, paths.data(), &free_count), UF_err_cam_unknown_post);
}

// ---- post definitions

TEST(PostDefinition, DamagedDefinitionsAreRefusedWithTheirLine) {
  const std::string blocks =
      "block rapid G00 X Y Z\nblock linear G01 X Y Z F\nblock arc_cw G02 X Y Z I J K F\n"
      "block arc_ccw G03 X Y Z I J K F\nblock drill G81 X Y Z R F\nblock cycle_off G80\n";
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"unknown keyword", "format X 3\nspeed 4\n" + blocks, "line 2"},
      {"format without decimals", "format X Y\n" + blocks, "line 1"},
      {"decimals out of range", "format X 12\n" + blocks, "line 1"},
      {"unknown event", blocks + "block teleport G00\n", "line 7"},
      {"line numbers half given", "line_numbers N 10\n" + blocks, "line 1"},
      {"largest line number beyond a long", "line_numbers N 1 9223372036854775807\n" + blocks, "line 1"},
      {"largest line number at a long's end", "line_numbers N 1 1 9223372036854775807\n" + blocks, "line 1"},
      {"largest line number past what a control reads", "line_numbers N 1 10 1000000000\n" + blocks, "line 1"},
      {"a step that overflows", "line_numbers N 1 9223372036854775807 99999\n" + blocks, "line 1"},
      {"first line number beyond a long", "line_numbers N 99999999999999999999 1 99999\n" + blocks, "line 1"},
      {"an infinite dwell scale", "dwell_scale inf\n" + blocks, "line 1"},
      {"a nan dwell scale", "dwell_scale nan\n" + blocks, "line 1"},
      {"programme numbers backwards", "program_numbers 50 10\n" + blocks, "line 1"},
      {"programme numbers from 0", "program_numbers 0 10\n" + blocks, "line 1"},
      {"a NUL in a block", std::string("block start N20 G90") + '\0' + "G91\n" + blocks, "line 1: control character 0x00"},
      {"an escape in a comment", "# old \x1b[1m post\n" + blocks, "line 1: control character 0x1B"},
      {"a lone carriage return", "format X 3\rformat Y 4\n" + blocks, "line 1: control character 0x0D"},
      {"a key given twice", "separator space\nseparator none\n" + blocks, "line 2: \"separator\" is given a second time (first on line 1)"},
      {"programme numbers given twice", "program_numbers 1 99\nprogram_numbers 1 9\n" + blocks, "line 2: \"program_numbers\""},
      {"a format letter given twice", "format X Y 3\nformat Y 4\n" + blocks, "line 2: \"format Y\""},
      {"a group named twice", "group motion G00 G01\ngroup motion G02\n" + blocks, "line 2: \"group motion\""},
      {"no linear block", "block rapid G00 X Y Z\nblock arc_cw G02 X Y\nblock arc_ccw G03 X Y\nblock drill G81 X Y\nblock cycle_off G80\n",
       "linear"},
  };
  for (const Case& c : cases) {
    try {
      kx::cam::post::parse_post_definition(c.text, "test.kxpost");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const kx::Error& e) {
      EXPECT_EQ(e.code(), UF_err_cam_post_definition) << c.what;
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
    }
  }
  EXPECT_NO_THROW(kx::cam::post::parse_post_definition("format X 3 trim\nmodal X\n" + blocks, "test.kxpost"));
  EXPECT_NO_THROW(kx::cam::post::parse_post_definition("line_numbers N 0 999999999 999999999\n" + blocks, "test.kxpost"));
}

// A list of our own in a copy of the install: a post without a peck cycle,
// one whose definition lies outside the folder, one whose file is missing.
TEST(PostDefinition, ListedPostsPostOnlyWhatTheyCan) {
  ScenePart sp;
  kxtest::TempDir install;
  fs::create_directories(install.path + "/MACH/resource/postprocessor");
  std::string folder = install.path + "/MACH/resource/postprocessor/";
  std::string plain = kxtest::read_file(kxtest::build_dir() + "/install/MACH/resource/postprocessor/mill_3_axis.kxpost");
  std::string no_peck;
  std::istringstream in(plain);
  for (std::string l; std::getline(in, l);)
    if (l.rfind("block peck", 0) != 0) no_peck += l + "\n";
  kxtest::write_file(folder + "no_peck.kxpost", no_peck);
  kxtest::write_file(folder + "template_post.dat",
                     "# test list\nNO_PECK,no_peck.kxpost,nc\nOUTSIDE,..\\..\\secret.kxpost,nc\nGONE,gone.kxpost,nc\n");
  kx::session().config.install_dir = install.path;
  kxtest::TempDir dir;
  std::string file = dir.file("p.nc");
  // the roughing and finishing post; the drilling's peck cycle does not
  EXPECT_EQ(UF_SETUP_generate_program(sp.s.setup, sp.s.rough, "no_peck", file.c_str(), 1), 0);
  EXPECT_EQ(UF_SETUP_generate_program(sp.s.setup, sp.s.drill, "NO_PECK", file.c_str(), 1), UF_err_cam_post_definition);
  EXPECT_EQ(UF_SETUP_generate_program(sp.s.setup, sp.s.rough, "OUTSIDE", file.c_str(), 1), UF_err_cam_post_definition);
  EXPECT_EQ(UF_SETUP_generate_program(sp.s.setup, sp.s.rough, "GONE", file.c_str(), 1), UF_err_cam_post_definition);
  EXPECT_EQ(UF_SETUP_generate_program(sp.s.setup, sp.s.rough, "FANUC_3X", file.c_str(), 1), UF_err_cam_unknown_post);
}

// ---- the two posting roads and the CLSF formats' fallback

namespace {

struct RoadRun {
  kxtest::RunResult run;
  std::string nc, cls;
};

RoadRun run_road(const char* release, const char* refuse = nullptr) {
  kxtest::TempDir drives;
  fs::create_directories(drives.path + "/e/post");
  if (refuse)
    setenv("KX_POST_BRIDGE_REFUSE", refuse, 1);
  else
    unsetenv("KX_POST_BRIDGE_REFUSE");
  RoadRun r;
  r.run = kxtest::run_kxrun({"--release", release, "--drives", drives.path, "--app", "cam", "post_roads"});
  unsetenv("KX_POST_BRIDGE_REFUSE");
  std::string nc = drives.path + "/e/post/PROG_1.nc", cls = drives.path + "/e/post/PROG_1.cls";
  if (fs::exists(nc)) r.nc = kxtest::read_file(nc);
  if (fs::exists(cls)) r.cls = kxtest::read_file(cls);
  return r;
}

}  // namespace

TEST(PostRoads, HostCallsAndTheOutsideComponentWriteTheSameFiles) {
  RoadRun host = run_road("NX 1926");
  RoadRun bridge = run_road("NX 1953");
  ASSERT_EQ(host.run.exit_code, 0) << host.run.out << host.run.err;
  ASSERT_EQ(bridge.run.exit_code, 0) << bridge.run.out << bridge.run.err;
  EXPECT_NE(host.run.out.find("posted by the host 0 0"), std::string::npos) << host.run.out;
  EXPECT_NE(bridge.run.out.find("posted by the component"), std::string::npos) << bridge.run.out;
  EXPECT_NE(bridge.run.out.find("clsf CLSF_STANDARD"), std::string::npos) << bridge.run.out;
  EXPECT_FALSE(host.nc.empty());
  EXPECT_EQ(host.nc, bridge.nc);
  EXPECT_EQ(host.cls, bridge.cls);
  EXPECT_EQ(host.nc, kxtest::read_file(golden_path("prog_1_fanuc_3x.nc")));
}

TEST(PostRoads, RefusedFormatsFallBackToTheNextOne) {
  RoadRun standard = run_road("NX 1953");
  RoadRun fallback = run_road("NX 1953", "clsf_standard");
  RoadRun two = run_road("NX 1953", "CLSF_STANDARD, CLSF_COMPRESSED");
  RoadRun none = run_road("NX 1953", "CLSF_STANDARD,CLSF_COMPRESSED,CLSF_ADVANCED,CLSF_ISO,FANUC_3X");
  EXPECT_NE(fallback.run.out.find("clsf CLSF_COMPRESSED"), std::string::npos) << fallback.run.out;
  EXPECT_NE(two.run.out.find("clsf CLSF_ADVANCED"), std::string::npos) << two.run.out;
  EXPECT_NE(none.run.out.find("clsf none"), std::string::npos) << none.run.out;
  EXPECT_NE(none.run.out.find("the component did not post"), std::string::npos) << none.run.out;
  EXPECT_TRUE(none.nc.empty());
  // the time and depth read from the format reached are the standard's
  size_t at = standard.run.out.find("read 1 time");
  ASSERT_NE(at, std::string::npos) << standard.run.out;
  std::string figures = standard.run.out.substr(at, standard.run.out.find('\n', at) - at);
  EXPECT_NE(fallback.run.out.find(figures), std::string::npos) << figures << "\n" << fallback.run.out;
  EXPECT_NE(two.run.out.find(figures), std::string::npos) << figures << "\n" << two.run.out;
}

// The component acts only for a caller that passes the guard.
TEST(PostRoads, TheComponentChecksTheCallerGuard) {
  ScenePart sp;
  kxtest::TempDir dir;
  void* lib = dlopen((kxtest::build_dir() + "/install/kx/application/ug1953/post.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  void* post_sym = dlsym(lib, "post");
  void* clsf_sym = dlsym(lib, "output_clsf");
  ASSERT_TRUE(post_sym && clsf_sym);
  post_fn post;
  output_clsf_fn output_clsf;
  std::memcpy(&post, &post_sym, sizeof post);
  std::memcpy(&output_clsf, &clsf_sym, sizeof output_clsf);
  std::string nc = dir.file("g.nc"), cls = dir.file("g.cls");
  for (int guard : {0, KX_CALLER_GUARD + 1, KX_CALLER_GUARD}) {
    int ok = -1, ok_clsf = -1;
    post(sp.s.program, "FANUC_3X", nc.c_str(), &ok, guard);
    output_clsf(sp.s.program, "CLSF_ISO", cls.c_str(), &ok_clsf, guard);
    bool right = guard == KX_CALLER_GUARD;
    EXPECT_EQ(ok, right ? 1 : 0) << guard;
    EXPECT_EQ(ok_clsf, right ? 1 : 0) << guard;
    EXPECT_EQ(fs::exists(nc), right) << guard;
    EXPECT_EQ(fs::exists(cls), right) << guard;
  }
  int ok = -1;
  post(sp.s.empty_program, "FANUC_3X", dir.file("empty.nc").c_str(), &ok, KX_CALLER_GUARD);
  EXPECT_EQ(ok, 0);
  dlclose(lib);
}
