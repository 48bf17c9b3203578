// The CAM lettering commands run by kxrun on real parts, and their paths
// read back: the electrodes' FIX_TEXT operations cut every point on the
// engraved base face exactly the text depth deep, take the time their
// lengths give at the library's feeds and post to NC blocks that are their
// moves; the insert's PL_TEXT cuts in the face's plane inside its note and
// the template letters sink into the insert by the depth asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kx_path.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_cam.h"
#include "uf_cam_output.h"
#include "uf_csys.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"

namespace {

std::string scenario(const std::string& c, const std::string& file) {
  return kxtest::source_dir() + "/tests/scenarios/" + c + "/" + file;
}

tag_t named(const char* name, int type) {
  tag_t t = NULL_TAG;
  while (UF_OBJ_cycle_by_name(name, &t) == 0 && t != NULL_TAG) {
    int ty = 0, st = 0;
    UF_OBJ_ask_type_and_subtype(t, &ty, &st);
    if (ty == type) return t;
  }
  return NULL_TAG;
}

// The length of a motion from `from`: a chord, or an arc of less than a
// turn about its axis.
double cut_length(const double from[3], const KX_PATH_motion_t& m) {
  double d[3] = {m.end[0] - from[0], m.end[1] - from[1], m.end[2] - from[2]};
  if (!m.arc) return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  double a[3], b[3];
  for (int k = 0; k < 3; ++k) {
    a[k] = from[k] - m.centre[k];
    b[k] = m.end[k] - m.centre[k];
  }
  const double* n = m.arc_axis;
  double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  double turn = std::atan2(c[0] * n[0] + c[1] * n[1] + c[2] * n[2], a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
  if (turn <= 0) turn += 2 * M_PI;
  return turn * m.radius;
}

double feed_of(tag_t oper, int index) {
  UF_PARAM_feedrate_t f;
  std::memset(&f, 0, sizeof f);
  UF_PARAM_ask_subobj_ptr_value(oper, index, &f);
  return f.value;
}

std::string note_text(tag_t note) {
  int n = 0;
  char** lines = nullptr;
  if (UF_DRF_ask_note_text(note, &n, &lines) != 0 || n < 1) return "";
  std::string s = lines[0];
  UF_free_string_array(n, lines);
  return s;
}

// The face of the body that carries the string attribute.
tag_t marked_face(tag_t body, const char* title) {
  for (tag_t f : kxfix::faces_of(body)) {
    int type = 0;
    if (UF_ATTR_find_attribute(f, UF_ATTR_string, title, &type) == 0 && type != 0) return f;
  }
  return NULL_TAG;
}

// The positions of an NC programme's motion blocks (modal words carried
// over), from the first block that sets all three.
std::vector<std::array<double, 3>> nc_positions(const std::string& text) {
  std::vector<std::array<double, 3>> out;
  double at[3] = {0, 0, 0};
  bool set[3] = {false, false, false};
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // A reference return (G28) goes to the machine's home, no position of
    // the work: the programme's end returns Z home.
    if (line.find("G28") != std::string::npos) continue;
    bool moved = false;
    std::istringstream words(line);
    for (std::string w; words >> w;) {
      int k = w[0] == 'X' ? 0 : w[0] == 'Y' ? 1 : w[0] == 'Z' ? 2 : -1;
      if (k < 0 || w.size() < 2) continue;
      at[k] = std::atof(w.c_str() + 1);
      set[k] = moved = true;
    }
    if (moved && set[0] && set[1] && set[2]) out.push_back({at[0], at[1], at[2]});
  }
  return out;
}

// A point in the frame of origin and matrix rows X, Y, Z.
std::array<double, 3> in_frame(const double p[3], const double origin[3], const double m[9]) {
  double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
  return {m[0] * d[0] + m[1] * d[1] + m[2] * d[2], m[3] * d[0] + m[4] * d[1] + m[5] * d[2],
          m[6] * d[0] + m[7] * d[1] + m[8] * d[2]};
}

// The end of the operation's first cut.
const double* deepest_cut(tag_t oper) {
  static double at[3];
  int n = 0;
  KX_PATH_ask_motion_count(oper, &n);
  for (int i = 0; i < n; ++i) {
    KX_PATH_motion_t mo;
    if (KX_PATH_ask_motion(oper, i, &mo) == 0 && mo.kind == KX_PATH_cut) {
      std::memcpy(at, mo.end, sizeof at);
      break;
    }
  }
  return at;
}

// A straight piece of a path or outline in the XY plane.
struct Seg2 {
  double a[2], b[2];
};

double seg_distance(const double p[2], const Seg2& g) {
  double d[2] = {g.b[0] - g.a[0], g.b[1] - g.a[1]}, l2 = d[0] * d[0] + d[1] * d[1];
  double t = l2 > 0 ? ((p[0] - g.a[0]) * d[0] + (p[1] - g.a[1]) * d[1]) / l2 : 0;
  t = std::max(0.0, std::min(1.0, t));
  return std::hypot(p[0] - g.a[0] - t * d[0], p[1] - g.a[1] - t * d[1]);
}

// The largest distance of points every 0.01 along g from the nearest of the
// segments.
double farthest_from(const Seg2& g, const std::vector<Seg2>& others) {
  double len = std::hypot(g.b[0] - g.a[0], g.b[1] - g.a[1]), worst = 0;
  int n = std::max(1, static_cast<int>(std::ceil(len / 0.01)));
  for (int k = 0; k <= n; ++k) {
    double p[2] = {g.a[0] + (g.b[0] - g.a[0]) * k / n, g.a[1] + (g.b[1] - g.a[1]) * k / n}, best = 1e9;
    for (const Seg2& o : others) best = std::min(best, seg_distance(p, o));
    worst = std::max(worst, best);
  }
  return worst;
}

// A cut as straight pieces: a chord, or an arc about its axis cut into
// pieces of at most 2 degrees.
void add_motion_segments(const double from[3], const KX_PATH_motion_t& m, std::vector<Seg2>* out) {
  if (!m.arc) {
    out->push_back({{from[0], from[1]}, {m.end[0], m.end[1]}});
    return;
  }
  double a[2] = {from[0] - m.centre[0], from[1] - m.centre[1]}, b[2] = {m.end[0] - m.centre[0], m.end[1] - m.centre[1]};
  double turn = std::atan2(a[0] * b[1] - a[1] * b[0], a[0] * b[0] + a[1] * b[1]);
  if (m.arc_axis[2] * turn < 0) turn += m.arc_axis[2] > 0 ? 2 * M_PI : -2 * M_PI;
  int n = std::max(1, static_cast<int>(std::ceil(std::fabs(turn) / (2 * M_PI / 180))));
  double start = std::atan2(a[1], a[0]), r = std::hypot(a[0], a[1]), prev[2] = {from[0], from[1]};
  for (int k = 1; k <= n; ++k) {
    double t = start + turn * k / n, p[2] = {m.centre[0] + r * std::cos(t), m.centre[1] + r * std::sin(t)};
    out->push_back({{prev[0], prev[1]}, {p[0], p[1]}});
    prev[0] = p[0], prev[1] = p[1];
  }
}

// A machining frame: origin and rows X, Y, Z (the absolute axes by default).
struct Frame {
  double origin[3] = {0, 0, 0};
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<double, 3> of(const double p[3]) const { return in_frame(p, origin, m); }
};

// The frame of an MCS group.
Frame frame_of_mcs(tag_t mcs) {
  Frame f;
  tag_t csys = NULL_TAG, matrix = NULL_TAG;
  if (UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys) == 0 && csys != NULL_TAG &&
      UF_CSYS_ask_csys_info(csys, &matrix, f.origin) == 0)
    UF_CSYS_ask_matrix_values(matrix, f.m);
  return f;
}

// The letters' outlines in the face at the frame's height z: the edges at
// that height of the walls the letters cut into the insert (faces running
// from the face into it by the letters' depth), sampled by the kernel, in
// the frame's XY.
std::vector<Seg2> letter_outlines(tag_t insert, const Frame& fr, double z, double depth) {
  std::vector<Seg2> out;
  auto frame_box = [&](tag_t t, double lo[3], double hi[3]) {
    double box[6];
    if (UF_MODL_ask_bounding_box(t, box) != 0) return false;
    for (int c = 0; c < 8; ++c) {
      double p[3] = {box[(c & 1) ? 3 : 0], box[(c & 2) ? 4 : 1], box[(c & 4) ? 5 : 2]};
      std::array<double, 3> q = fr.of(p);
      for (int k = 0; k < 3; ++k) lo[k] = c == 0 ? q[k] : std::min(lo[k], q[k]), hi[k] = c == 0 ? q[k] : std::max(hi[k], q[k]);
    }
    return true;
  };
  for (tag_t f : kxfix::faces_of(insert)) {
    double lo[3], hi[3];
    if (!frame_box(f, lo, hi) || std::fabs(hi[2] - z) > 1e-6 || lo[2] > z - 0.01 || lo[2] < z - depth - 1e-6) continue;
    uf_list_p_t edges = nullptr;
    if (UF_MODL_ask_face_edges(f, &edges) != 0) continue;
    int n = 0;
    UF_MODL_ask_list_count(edges, &n);
    for (int i = 0; i < n; ++i) {
      tag_t e = NULL_TAG;
      UF_MODL_ask_list_item(edges, i, &e);
      double elo[3], ehi[3];
      if (!frame_box(e, elo, ehi) || elo[2] < z - 1e-6 || ehi[2] > z + 1e-6) continue;
      int count = 0;
      double* pts = nullptr;
      if (UF_MODL_ask_curve_points(e, 0.001, 0, 0, &count, &pts) != 0) continue;
      for (int k = 1; k < count; ++k) {
        std::array<double, 3> a = fr.of(pts + 3 * k - 3), b = fr.of(pts + 3 * k);
        out.push_back({{a[0], a[1]}, {b[0], b[1]}});
      }
      UF_free(pts);
    }
    UF_MODL_delete_list(&edges);
  }
  return out;
}

// The cuts of an operation as straight pieces in the frame's XY, and the
// frame heights they cut at.
std::vector<Seg2> cut_segments(tag_t oper, const Frame& fr, double* low, double* high) {
  std::vector<Seg2> out;
  int motions = 0;
  *low = 1e9, *high = -1e9;
  KX_PATH_ask_motion_count(oper, &motions);
  double from[3];
  KX_PATH_ask_start(oper, from);
  for (int i = 0; i < motions; ++i) {
    KX_PATH_motion_t mo;
    if (KX_PATH_ask_motion(oper, i, &mo) != 0) break;
    if (mo.kind == KX_PATH_cut) {
      // in the frame: the arc's centre and axis carried along
      std::array<double, 3> a = fr.of(from), b = fr.of(mo.end), c = fr.of(mo.centre);
      KX_PATH_motion_t local = mo;
      double ax[3] = {mo.arc_axis[0], mo.arc_axis[1], mo.arc_axis[2]}, zero[3] = {0, 0, 0};
      std::array<double, 3> axis = in_frame(ax, zero, fr.m);
      for (int k = 0; k < 3; ++k) local.end[k] = b[k], local.centre[k] = c[k], local.arc_axis[k] = axis[k];
      double at[3] = {a[0], a[1], a[2]};
      add_motion_segments(at, local, &out);
      *low = std::min(*low, b[2]), *high = std::max(*high, b[2]);
    }
    std::memcpy(from, mo.end, sizeof from);
  }
  return out;
}

struct Paths {
  kxtest::TempDir dir;
  std::string conf, out;
};

// The workflow's E1 and E2 (bases 6 wider than their heads) engraved by the
// main case's answers, the texts with their spark gaps.
void engrave_workflow_electrodes(Paths& p) {
  p.conf = p.dir.file("conf");
  ASSERT_EQ(std::system(("cp -r '" + kxtest::source_dir() + "/conf' '" + p.conf + "'").c_str()), 0);
  ASSERT_EQ(std::system(("sed -i 's/^base_x_and_y_wide_offset:.*/base_x_and_y_wide_offset: 6/' '" + p.conf +
                         "/config.def'").c_str()),
            0);
  ASSERT_EQ(std::system(("sed -i 's/^require_elec_space:.*/require_elec_space: 1/' '" + p.conf +
                         "/config_cam.def'").c_str()),
            0);
  std::string start = p.dir.file("start.prt");
  p.out = p.dir.file("out.prt");
  std::string commands = kxtest::build_dir() + "/commands";
  kxtest::RunResult w = kxtest::run_kxrun({"--commands", commands, "--conf", p.conf, "--part",
                                           kxtest::source_dir() + "/samples/insert.prt", "--answers",
                                           scenario("engrave_toolpath_setup/main", "prepare.answers"), "--save",
                                           start, "workflow_step_driver", "workflow_step_driver",
                                           "engrave_toolpath_setup"});
  ASSERT_EQ(w.exit_code, 0) << w.out << w.err;
  kxtest::RunResult e = kxtest::run_kxrun({"--commands", commands, "--conf", p.conf, "--app", "cam", "--part", start,
                                           "--answers", scenario("engrave_toolpath_setup/main", "answers"), "--save",
                                           p.out, "engrave_toolpath_setup"});
  ASSERT_EQ(e.exit_code, 0) << e.out << e.err;
}

// MCS_KX_0: Z along -Z, its clearance plane 20 below the electrodes; its
// origin and axes.
void check_engrave_mcs(double origin[3], double m[9]) {
  tag_t mcs = named("MCS_KX_0", UF_machining_geometry_grp_type), csys = NULL_TAG, matrix = NULL_TAG;
  ASSERT_NE(mcs, NULL_TAG);
  ASSERT_EQ(UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys), 0);
  double point[3], normal[3];
  ASSERT_EQ(UF_CSYS_ask_csys_info(csys, &matrix, origin), 0);
  ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix, m), 0);
  EXPECT_NEAR(m[8], -1, 1e-9);
  ASSERT_EQ(UF_CAM_ask_clear_plane_data(mcs, point, normal), 0);
  EXPECT_NEAR(point[2], -5, 1e-6);
  EXPECT_NEAR(normal[2], -1, 1e-9);
}

// The notes carry the chosen font (chinesef); the part keeps its own. The
// chosen font's number.
void check_chosen_font(int* chosen) {
  int fonts = 0;
  ASSERT_EQ(UF_UGFONT_ask_font_count(&fonts), 0);
  for (int i = 1; i <= fonts; ++i) {
    char font[UF_UGFONT_NAME_BUFSIZE] = "";
    if (UF_UGFONT_ask_font_name(i, font) == 0 && std::string(font) == "chinesef") *chosen = i;
  }
  ASSERT_GT(*chosen, 0);
  UF_DRF_lettering_preferences_t own;
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&own), 0);
  EXPECT_NE(own.general_text.font, *chosen);
}

struct EngraveRow {
  const char* oper;
  const char* electrode;
  const char* text;
};

// The operation under the program root (RADIO_22 = 0), not its null group;
// its one note with the row's text in the chosen font; the R1 tool of the
// second library: speed 15000, feeds 800 engage, 1200 cut.
void check_text_operation(tag_t oper, tag_t setup, const EngraveRow& r, int chosen) {
  tag_t group = NULL_TAG, root = NULL_TAG;
  ASSERT_EQ(UF_OPER_ask_program_group(oper, &group), 0);
  ASSERT_EQ(UF_SETUP_ask_program_root(setup, &root), 0);
  EXPECT_EQ(group, root);
  int count = 0;
  tag_t* notes = nullptr;
  ASSERT_EQ(UF_CAMTEXT_ask_items(oper, &count, &notes), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(note_text(notes[0]), r.text);
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char rad[UF_DRF_SYMBOL_TEXT_BUFSIZE], dia[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  ASSERT_EQ(UF_DRF_ask_object_preferences(notes[0], mpi, mpr, rad, dia), 0);
  EXPECT_EQ(mpi[UF_DRF_MPI_TEXT_FONT], chosen);
  UF_free(notes);
  double depth = 0, speed = 0;
  UF_PARAM_ask_double_value(oper, UF_PARAM_TEXT_DEPTH, &depth);
  UF_PARAM_ask_double_value(oper, UF_PARAM_SPINDLE_RPM, &speed);
  EXPECT_DOUBLE_EQ(depth, 0.05);
  EXPECT_DOUBLE_EQ(speed, 15000);
  EXPECT_DOUBLE_EQ(feed_of(oper, UF_PARAM_FEED_CUT), 1200);
  EXPECT_DOUBLE_EQ(feed_of(oper, UF_PARAM_FEED_ENGAGE), 800);
}

// The engraved face: the electrode's base face towards its head, which the
// tool meets coming up from below; every cut exactly the text depth into
// it, never deeper, and on it. The motions and the cuts counted.
void check_cuts_on_base_face(tag_t oper, const char* electrode_name, int* motions, int* cuts) {
  tag_t electrode = named(electrode_name, UF_solid_type);
  ASSERT_NE(electrode, NULL_TAG);
  tag_t face = marked_face(electrode, "ELEC_BASE_EDM_FACE");
  ASSERT_NE(face, NULL_TAG);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(face, box), 0);
  const double face_z = box[2];
  ASSERT_EQ(KX_PATH_ask_motion_count(oper, motions), 0);
  for (int i = 0; i < *motions; ++i) {
    KX_PATH_motion_t mo;
    ASSERT_EQ(KX_PATH_ask_motion(oper, i, &mo), 0);
    if (mo.kind != KX_PATH_cut) continue;
    ++*cuts;
    EXPECT_NEAR(mo.end[2], face_z + 0.05, 1e-6) << "cut " << i;
    double on_face[3] = {mo.end[0], mo.end[1], face_z};
    int status = 0;
    ASSERT_EQ(UF_MODL_ask_point_containment(on_face, face, &status), 0);
    EXPECT_EQ(status, 1) << "cut " << i << " at " << mo.end[0] << " " << mo.end[1] << " is off the base face";
  }
  EXPECT_GT(*cuts, 20);
}

// The time is the path's lengths over the library's feeds (1500 approach,
// 800 engage, 1000 first cut, 1200 cut, 5000 retract); departures run at
// the rapid feed they are generated with.
void check_path_minutes(tag_t oper, int motions) {
  KX_PATH_figures_t f;
  ASSERT_EQ(KX_PATH_ask_figures(oper, &f), 0);
  double minutes = f.length[KX_PATH_rapid] / f.rapid_feed + f.length[KX_PATH_approach] / 1500 +
                   f.length[KX_PATH_departure] / 10000 + f.length[KX_PATH_engage] / 800 +
                   (f.length[KX_PATH_cut] + f.length[KX_PATH_stepover]) / 1200 + f.length[KX_PATH_retract] / 5000;
  // The first cut after each engage runs at the first-cut feed.
  double first_cuts = 0, at[3] = {0, 0, 0};
  ASSERT_EQ(KX_PATH_ask_start(oper, at), 0);
  int previous = -1;
  for (int i = 0; i < motions; ++i) {
    KX_PATH_motion_t mo;
    ASSERT_EQ(KX_PATH_ask_motion(oper, i, &mo), 0);
    if (mo.kind == KX_PATH_cut && previous == KX_PATH_engage) first_cuts += cut_length(at, mo);
    previous = mo.kind;
    std::copy(mo.end, mo.end + 3, at);
  }
  EXPECT_GT(first_cuts, 0);
  minutes += first_cuts / 1000 - first_cuts / 1200;
  EXPECT_NEAR(f.minutes, minutes, minutes * 0.001);
}

// Posted through the set-up's posting call into nc: the NC moves are the
// path in the MCS (origin, axes m), down to the text depth and ending where
// the path ends.
void check_posted_moves(tag_t oper, tag_t setup, const std::string& nc, int motions, int cuts, const double origin[3],
                        const double m[9]) {
  ASSERT_EQ(UF_SETUP_generate_program(setup, oper, "MILL_3_AXIS", nc.c_str(), 1), 0);
  std::string text = kxtest::read_file(nc);
  std::vector<std::array<double, 3>> blocks = nc_positions(text);
  ASSERT_GT(blocks.size(), static_cast<size_t>(cuts / 2)) << text;
  KX_PATH_motion_t last;
  ASSERT_EQ(KX_PATH_ask_motion(oper, motions - 1, &last), 0);
  std::array<double, 3> end = in_frame(last.end, origin, m), deepest = in_frame(deepest_cut(oper), origin, m);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(blocks.back()[k], end[k], 0.0011) << text;
  double lowest = 1e9;
  for (const auto& b : blocks) lowest = std::min(lowest, b[2]);
  EXPECT_NEAR(lowest, deepest[2], 0.0011) << text;
}

TEST(EngravePaths, EveryCutIsOnTheBaseFaceAtTheTextDepth) {
  Paths p;
  engrave_workflow_electrodes(p);
  if (HasFatalFailure()) return;
  kxtest::fresh_session("x.prt", p.conf);
  ASSERT_TRUE(kxfix::open_as_display_part(p.out));
  double origin[3], m[9];
  ASSERT_NO_FATAL_FAILURE(check_engrave_mcs(origin, m));
  int chosen = 0;
  ASSERT_NO_FATAL_FAILURE(check_chosen_font(&chosen));

  const EngraveRow rows[] = {{"FIX_TEXT_R", "E1", "E1-R-0.2"},
                             {"FIX_TEXT_R1", "E2", "E2-R-0.2"},
                             {"FIX_TEXT_F", "E1", "E1-F-0.05"},
                             {"FIX_TEXT_F1", "E2", "E2-F-0.05"}};
  tag_t setup = NULL_TAG;
  ASSERT_EQ(UF_SETUP_ask_setup(&setup), 0);
  for (const EngraveRow& r : rows) {
    SCOPED_TRACE(r.oper);
    tag_t oper = named(r.oper, UF_machining_operation_type);
    ASSERT_NE(oper, NULL_TAG);
    ASSERT_NO_FATAL_FAILURE(check_text_operation(oper, setup, r, chosen));
    int motions = 0, cuts = 0;
    ASSERT_NO_FATAL_FAILURE(check_cuts_on_base_face(oper, r.electrode, &motions, &cuts));
    ASSERT_NO_FATAL_FAILURE(check_path_minutes(oper, motions));
    ASSERT_NO_FATAL_FAILURE(
        check_posted_moves(oper, setup, p.dir.file(std::string(r.oper) + ".nc"), motions, cuts, origin, m));
  }
}

TEST(InsertLetteringPaths, PlanarTextInTheFaceAndLettersAtTheDepth) {
  kxtest::TempDir dir;
  std::string out = dir.file("out.prt");
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--app", "cam", "--part",
                                           kxtest::source_dir() + "/samples/insert.prt", "--answers",
                                           scenario("insert_lettering_toolpath/main", "answers"), "--save", out,
                                           "insert_lettering_toolpath"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  kxtest::fresh_session("x.prt");
  ASSERT_TRUE(kxfix::open_as_display_part(out));
  tag_t insert = named("INSERT", UF_solid_type);
  ASSERT_NE(insert, NULL_TAG);
  // The letters reach 0.2 into the top face (z 40) and no deeper.
  double lowest = 40;
  int letter_faces = 0;
  for (tag_t f : kxfix::faces_of(insert)) {
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(f, box), 0);
    if (box[2] > 39 && box[2] < 40 - 1e-6) {
      lowest = std::min(lowest, box[2]);
      ++letter_faces;
    }
  }
  EXPECT_GT(letter_faces, 10);
  EXPECT_NEAR(lowest, 39.8, 1e-6);
  EXPECT_LT(kxfix::volume_of(insert), 313964.389 - 0.1);

  tag_t oper = named("PL_TEXT", UF_machining_operation_type), group = NULL_TAG, xform = NULL_TAG;
  ASSERT_NE(oper, NULL_TAG);
  ASSERT_EQ(UF_OPER_ask_program_group(oper, &group), 0);
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  UF_OBJ_ask_name(group, name);
  EXPECT_STREQ(name, "LETTER");
  ASSERT_EQ(UF_PARAM_ask_tag_value(oper, UF_PARAM_FLOOR_PLANE, &xform), 0);
  EXPECT_NE(xform, NULL_TAG);
  // The text it engraves is the letters cut: one note a letter of A-1.
  int count = 0;
  tag_t* notes = nullptr;
  ASSERT_EQ(UF_CAMTEXT_ask_items(oper, &count, &notes), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(note_text(notes[0]) + note_text(notes[1]) + note_text(notes[2]), "A-1");
  UF_free(notes);
  // Where it cuts: ThePathEngravesTheLettersCutOnEveryFace.
}

// The lettering path on the letters wherever they go: on the top face and
// turned, on the front face (normal -Y, whose letters turn half round in
// the face) and on the right face, as PL_TEXT and as FIX_TEXT: every point
// of the path within 0.05 of the letters' outlines the solids cut in the
// face, every point of those outlines within 0.05 of the path, all at the
// text depth under the face, in the machining frame the path was made in.
TEST(InsertLetteringPaths, ThePathEngravesTheLettersCutOnEveryFace) {
  struct Case {
    const char* what;
    const char* site;   // the point answer
    int rotation;       // RADIO_3: 0, 90, 180, 270 degrees
    int oper;           // RADIO_23: 0 PL_TEXT, 1 FIX_TEXT
    double depth;       // what the path cuts under the face
  } cases[] = {
      {"top (the main case's site)", "60 7.5 40", 0, 0, 0.2},
      {"top, turned 90", "105 40 40", 1, 0, 0.2},
      {"front (-Y)", "60 0 20", 0, 0, 0.2},
      {"right (+X)", "120 40 20", 0, 0, 0.2},
      {"top, FIX_TEXT", "60 70 40", 0, 1, 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::TempDir dir;
    std::string out = dir.file("out.prt"), answers = dir.file("answers");
    kxtest::write_file(answers, std::string("point ") + c.site + "\nset RADIO_1 4\nset STR_0 A-1\nset RADIO_3 " +
                                    std::to_string(c.rotation) + "\nset TOGGLE_15 on\nset RADIO_23 " +
                                    std::to_string(c.oper) + "\napply\ncancel\n");
    kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--app", "cam", "--part",
                                             kxtest::source_dir() + "/samples/insert.prt", "--answers", answers,
                                             "--save", out, "insert_lettering_toolpath"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    kxtest::fresh_session("x.prt");
    ASSERT_TRUE(kxfix::open_as_display_part(out));
    tag_t insert = named("INSERT", UF_solid_type), mcs = named("MCS_KX_0", UF_machining_geometry_grp_type);
    tag_t oper = named(c.oper ? "FIX_TEXT" : "PL_TEXT", UF_machining_operation_type);
    ASSERT_NE(insert, NULL_TAG);
    ASSERT_NE(mcs, NULL_TAG);
    ASSERT_NE(oper, NULL_TAG);
    Frame fr = frame_of_mcs(mcs);
    double site[3];
    std::sscanf(c.site, "%lf %lf %lf", &site[0], &site[1], &site[2]);
    double level = fr.of(site)[2];
    std::vector<Seg2> outlines = letter_outlines(insert, fr, level, 0.2);
    ASSERT_GT(outlines.size(), 10u);
    double low = 0, high = 0;
    std::vector<Seg2> path = cut_segments(oper, fr, &low, &high);
    ASSERT_GT(path.size(), 10u);
    EXPECT_NEAR(low, level - c.depth, 1e-3);
    EXPECT_NEAR(high, level - c.depth, 1e-3);
    double path_off = 0, outline_off = 0;
    for (const Seg2& g : path) path_off = std::max(path_off, farthest_from(g, outlines));
    for (const Seg2& g : outlines) outline_off = std::max(outline_off, farthest_from(g, path));
    EXPECT_LE(path_off, 0.05) << "the path strays from the letters";
    EXPECT_LE(outline_off, 0.05) << "the letters' outlines are not engraved";
  }
}

}  // namespace
