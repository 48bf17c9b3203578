// The EDM sheet and its ordinate-offset edition of an electrode whose base
// stands along no absolute axis: the cases turned-part-tilted (the
// workflow's E1 on the small insert, then the whole part turned 30 degrees
// about the diagonal (1, 1, 0) through (5, 5, 0)). Their expected files are
// judged by the numbers the fixture was built from, turned here by a
// rotation of the test's own: the list's and the position dimensions' EDM
// point, the electrode views' sizes and the burn direction the electrode's
// own top view looks along; and the blank list's actual size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kxtest.hpp"

namespace {

// The fixture: the blank X 20..40, Y 10..30, Z 10..16, the base 22 x 22 and
// 6 high on its top, whose EDM face's middle is (30, 20, 16); then the turn
// of each case: about a line through (5, 5, 0), tilted against every axis
// (turned-part-tilted) or about Z alone, the base's back face still facing
// the absolute Z with its sides turned (turned-part-z).
struct part_turn {
  const char *name;
  double axis[3];
  double degrees;
};
const part_turn kTurns[] = {{"turned-part-tilted", {1, 1, 0}, 30}, {"turned-part-z", {0, 0, 1}, 30}};
const double kTurnOrigin[3] = {5, 5, 0};
const double kEdmPoint[3] = {30, 20, 16};

// v turned by the case's turn (Rodrigues).
void turned(const part_turn &turn, const double v[3], double out[3]) {
  const double *axis = turn.axis;
  const double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  const double k[3] = {axis[0] / len, axis[1] / len, axis[2] / len};
  const double a = turn.degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
  const double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
  const double kxv[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
  for (int i = 0; i < 3; ++i) out[i] = v[i] * c + kxv[i] * s + k[i] * kv * (1 - c);
}

void turned_point(const part_turn &turn, const double p[3], double out[3]) {
  const double d[3] = {p[0] - kTurnOrigin[0], p[1] - kTurnOrigin[1], p[2] - kTurnOrigin[2]};
  turned(turn, d, out);
  for (int i = 0; i < 3; ++i) out[i] += kTurnOrigin[i];
}

// The first list row's X, Y and Z under the heading "序号 电极 X Y Z ...".
bool list_point(const std::string &sheets, double out[3]) {
  std::istringstream lines(sheets);
  std::string line;
  bool heading = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (!heading) {
      heading = w.size() > 4 && w[2] == "X" && w[3] == "Y" && w[4] == "Z";
      continue;
    }
    if (w.size() > 4 && w[0] == "1" && w[1] == "E1") {
      for (int k = 0; k < 3; ++k) out[k] = std::stod(w[2 + k]);
      return true;
    }
  }
  return false;
}

// The values of the dimensions of a kind drawn in the member views that
// match view (a pattern of their names, NAME@N).
std::vector<double> dimensions(const std::string &dump, const std::string &kind, const std::string &view) {
  std::vector<double> out;
  std::regex dim("    " + kind + R"( dimension value=([-0-9.e]+) text="[^"]*" origin=\([^)]*\) view )" + view + " ");
  for (auto it = std::sregex_iterator(dump.begin(), dump.end(), dim); it != std::sregex_iterator(); ++it)
    out.push_back(std::stod((*it)[1]));
  return out;
}

bool read_triple(const std::string &text, double out[3]) {
  return std::sscanf(text.c_str(), "%lf, %lf, %lf", &out[0], &out[1], &out[2]) == 3;
}

// The axes of the first member view of the model view `view`.
bool view_axes(const std::string &dump, const std::string &view, double x[3], double y[3]) {
  std::regex member("member view of " + view + R"( centre \([^)]*\) x-axis \(([^)]*)\) y-axis \(([^)]*)\))");
  std::smatch m;
  return std::regex_search(dump, m, member) && read_triple(m[1], x) && read_triple(m[2], y);
}

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool holds(const std::vector<double> &values, double want) {
  for (double v : values)
    if (std::fabs(v - want) < 0.0005) return true;
  return false;
}

TEST(TurnedBaseCases, TheSheetsShowTheTurnedEdmPointAndTheBaseAlongItsOwnAxes) {
  for (const part_turn &turn : kTurns)
    for (const char *edition : {"burn_sheet_composer", "burn_sheet_offsets"}) {
      SCOPED_TRACE(std::string(edition) + "/" + turn.name);
      double point[3], frame_x[3], frame_y[3], frame_z[3];
      const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
      turned_point(turn, kEdmPoint, point);
      turned(turn, x, frame_x);
      turned(turn, y, frame_y);
      turned(turn, z, frame_z);
      const std::string folder = kxtest::source_dir() + "/tests/scenarios/" + edition + "/" + turn.name + "/";
      const std::string dump = kxtest::read_file(folder + "expected.dump");
      const std::string sheets = kxtest::read_file(folder + "expected.sheets");
      double listed[3];
      ASSERT_TRUE(list_point(sheets, listed)) << sheets;
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(listed[k], point[k], 0.0005) << "list axis " << k;
      // The positions from the absolute origin in the insert's top and front
      // views (the sheet's first two).
      EXPECT_TRUE(holds(dimensions(dump, "horizontal", "[A-Z_0-9]+@1"), point[0]));
      EXPECT_TRUE(holds(dimensions(dump, "vertical", "[A-Z_0-9]+@1"), point[1]));
      EXPECT_TRUE(holds(dimensions(dump, "vertical", "FRONT@2"), point[2]));
      // The electrode's own views: the base 22 x 22 and the blank 20 x 20 in
      // its top view, 12 high in all and the blank 6 in its side view.
      const auto across = dimensions(dump, "horizontal", "EDM_ELEC_TOP_VIEW_1@\\d+"),
                 up = dimensions(dump, "vertical", "EDM_ELEC_TOP_VIEW_1@\\d+"),
                 side = dimensions(dump, "horizontal", "ORTHO@\\d+");
      for (double size : {22.0, 20.0}) {
        EXPECT_TRUE(holds(across, size)) << size;
        EXPECT_TRUE(holds(up, size)) << size;
      }
      EXPECT_TRUE(holds(side, 12)) << "the electrode's height";
      EXPECT_TRUE(holds(side, 6)) << "the blank's height";
      // That top view looks along the burn direction, the turned Z, its
      // sides along the turned X and Y.
      double vx[3], vy[3];
      ASSERT_TRUE(view_axes(dump, "EDM_ELEC_TOP_VIEW_1", vx, vy));
      const double normal[3] = {vx[1] * vy[2] - vx[2] * vy[1], vx[2] * vy[0] - vx[0] * vy[2],
                                vx[0] * vy[1] - vx[1] * vy[0]};
      EXPECT_NEAR(std::fabs(dot(normal, frame_z)), 1, 1e-5);
      EXPECT_NEAR(std::fabs(dot(vx, frame_x)) + std::fabs(dot(vx, frame_y)), 1, 1e-5);
    }
}

// The blank list measures the turned E1 along its own axes: its actual
// size is the fixture's 22 x 22 x 12, and its blank the one the unturned
// electrode of the main case gets (along the absolute axes the tipped
// electrode's box is some 30 x 30 x 22, the one turned about Z 30 x 30 x 12).
TEST(TurnedBaseCases, TheBlankListSizesTheTurnedElectrodeAsBuilt) {
  const std::string root = kxtest::source_dir() + "/tests/scenarios/catalog_stock_height_loose/";
  for (const part_turn &turn : kTurns) {
    SCOPED_TRACE(turn.name);
    const std::string sheets = kxtest::read_file(root + turn.name + "/expected.sheets");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(sheets, m, std::regex(R"(\n1 E1 (\S+) (\S+) )"))) << sheets;
    EXPECT_EQ(m[2].str(), "22x22x12");
    const std::regex blank(R"re(attr KL_SIZE_LEN_WIDTH_HEIGHT = "([^"]*)")re");
    std::smatch tipped, unturned;
    const std::string turned_dump = kxtest::read_file(root + turn.name + "/expected.dump");
    const std::string main_dump = kxtest::read_file(root + "main/expected.dump");
    ASSERT_TRUE(std::regex_search(turned_dump, tipped, blank));
    ASSERT_TRUE(std::regex_search(main_dump, unturned, blank));
    EXPECT_EQ(tipped[1].str(), unturned[1].str());
    EXPECT_EQ(m[1].str(), unturned[1].str()) << "the sheet's blank";
  }
}

// The one-layer chart of the workflow's E1 in INSERT_A with the part
// turned as above: its slot's size is E1's along its own axes (its base
// 32 x 27 and 22 high, as the unturned ordinate-offset sheet
// burn_sheet_offsets/main measures it), and its X, Y and Z that sheet's
// EDM point turned.
TEST(TurnedBaseCases, TheChartSlotSizesAndPlacesTheTurnedElectrode) {
  const std::string root = kxtest::source_dir() + "/tests/scenarios/";
  const std::string unturned = kxtest::read_file(root + "burn_sheet_offsets/main/expected.sheets");
  for (const part_turn &turn : kTurns) {
    SCOPED_TRACE(turn.name);
    const std::string chart = kxtest::read_file(root + "burn_chart_solo/" + turn.name + "/expected.sheets");
    double before[3], point[3];
    ASSERT_TRUE(list_point(unturned, before)) << unturned;
    turned_point(turn, before, point);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(chart, m, std::regex(R"(尺寸:(\S+)x(\S+)x(\S+))"))) << chart;
    std::vector<double> sizes = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3])};
    EXPECT_EQ(sizes.back(), 22) << "the height along the burn axis last";
    for (double want : {27.0, 32.0, 22.0}) EXPECT_TRUE(holds(sizes, want)) << want;
    const char *axes[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k) {
      ASSERT_TRUE(std::regex_search(chart, m, std::regex(std::string("\n") + axes[k] + R"(:([-0-9.]+))"))) << axes[k];
      EXPECT_NEAR(std::stod(m[1]), point[k], 0.005) << axes[k];
    }
  }
}

// ---- The check and wire-cut sheets of the turned part ----------------------

// The workflow's E1 in POCKET_A of INSERT_A before the turn (the case
// burn_sheet_offsets/main dumps its box): the base outline 27 x 32 at
// X 34.5..61.5, Y 24..56 on top at Z 41..47, the head the pocket's 25 x 30
// (X 35..60, Y 25..55) down to Z 25, the EDM point the middle of the base's
// outline on its EDM face, and its rough and finish gaps.
const double kBoxLo[3] = {34.5, 24, 25}, kBoxHi[3] = {61.5, 56, 47};
const double kBodyLo[3] = {35, 25, 25}, kBodyHi[3] = {60, 55, 41};
const double kE1Point[3] = {48, 40, 41};
const double kGaps[2] = {-0.2, -0.05};

struct axes_pair {
  double x[3], y[3];
};

// The axes of each member view by its name (NAME@N).
std::map<std::string, axes_pair> member_views(const std::string &dump) {
  std::map<std::string, axes_pair> out;
  std::regex member(
      R"(name=(\S+@\d+) [^\n]*\n    member view of \S+ centre \([^)]*\) x-axis \(([^)]*)\) y-axis \(([^)]*)\))");
  for (auto it = std::sregex_iterator(dump.begin(), dump.end(), member); it != std::sregex_iterator(); ++it) {
    axes_pair a;
    if (read_triple((*it)[2], a.x) && read_triple((*it)[3], a.y)) out[(*it)[1]] = a;
  }
  return out;
}

// A dimension as the saved part holds it: its kind, text, the text's place
// on the sheet, its view and (ordinates) the margin's axis.
struct shown_dim {
  std::string kind, text, view;
  double at[2];
  char axis;
};

std::vector<shown_dim> shown_dims(const std::string &dump) {
  std::vector<shown_dim> out;
  std::regex dim(
      R"re((ordinate|horizontal|vertical) dimension value=\S+ text="([^"]*)" origin=\(([-0-9.e]+), ([-0-9.e]+), [^)]*\) view (\S+)( [xy])?)re");
  for (auto it = std::sregex_iterator(dump.begin(), dump.end(), dim); it != std::sregex_iterator(); ++it) {
    const std::smatch &m = *it;
    shown_dim d{m[1], m[2], m[5], {std::stod(m[3]), std::stod(m[4])}, m[6].length() ? m[6].str()[1] : ' '};
    out.push_back(d);
  }
  return out;
}

// The least and greatest of the fixture's box lo..hi turned, along u.
void turned_extent(const part_turn &turn, const double lo[3], const double hi[3], const double u[3], double *least,
                   double *most) {
  *least = 1e300, *most = -1e300;
  for (int i = 0; i < 8; ++i) {
    const double c[3] = {i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]};
    double t[3];
    turned_point(turn, c, t);
    *least = std::min(*least, dot(t, u)), *most = std::max(*most, dot(t, u));
  }
}

std::string text_of(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.2f", v + 1e-9);
  return t;
}

// The texts of a view's ordinates along axis ('x' or 'y') on the low and on
// the high side of the EDM point's own ordinate (0.00), sorted.
void ordinate_sides(const std::vector<shown_dim> &dims, const std::string &view, char axis,
                    std::vector<std::string> *low, std::vector<std::string> *high) {
  const int k = axis == 'x' ? 0 : 1;
  double zero = 0;
  bool have_zero = false;
  for (const shown_dim &d : dims)
    if (d.kind == "ordinate" && d.view == view && d.axis == axis && d.text == "0.00") zero = d.at[k], have_zero = true;
  ASSERT_TRUE(have_zero) << view << " " << axis;
  for (const shown_dim &d : dims)
    if (d.kind == "ordinate" && d.view == view && d.axis == axis && d.text != "0.00")
      (d.at[k] < zero ? low : high)->push_back(d.text);
  std::sort(low->begin(), low->end());
  std::sort(high->begin(), high->end());
}

// The fixture's distances from the turned EDM point to the turned boxes'
// sides along u: below (or left) and above (or right) of it, sorted.
void expected_sides(const part_turn &turn, const double u[3], bool with_body, std::vector<std::string> *low,
                    std::vector<std::string> *high) {
  double e[3];
  turned_point(turn, kE1Point, e);
  const double at = dot(e, u);
  for (int body = 0; body <= (with_body ? 1 : 0); ++body) {
    double least, most;
    turned_extent(turn, body ? kBodyLo : kBoxLo, body ? kBodyHi : kBoxHi, u, &least, &most);
    if (at - least > 0.005) low->push_back(text_of(at - least));
    if (most - at > 0.005) high->push_back(text_of(most - at));
  }
  std::sort(low->begin(), low->end());
  std::sort(high->begin(), high->end());
}

std::string linear_text(const std::vector<shown_dim> &dims, const std::string &kind, const std::string &view) {
  for (const shown_dim &d : dims)
    if (d.kind == kind && d.view == view) return d.text;
  return "";
}

bool same_axis(const double a[3], const double b[3]) { return std::fabs(dot(a, b)) > 1 - 1e-6; }

// The check sheet and the wire-cut sheet of the workflow's E1 with the part
// turned (cases turned-part-tilted): its base view looks along the turned
// burn axis, and every ordinate from its EDM point, every overall size and
// the check list's sizes are the fixture's box, body and gaps turned by the
// test's own rotation and measured along each view's own axes.
TEST(TurnedBaseCases, TheCheckAndWireCutSheetsMeasureTheTurnedElectrodeAlongItsOwnAxes) {
  for (const part_turn &turn : kTurns)
    for (const char *command : {"spark_inspection_sheet", "spark_filament_layout"}) {
      SCOPED_TRACE(std::string(command) + "/" + turn.name);
      double z[3];
      const double up[3] = {0, 0, 1};
      turned(turn, up, z);
      const std::string folder = kxtest::source_dir() + "/tests/scenarios/" + command + "/" + turn.name + "/";
      const std::string dump = kxtest::read_file(folder + "expected.dump");
      const std::string sheets = kxtest::read_file(folder + "expected.sheets");
      const auto views = member_views(dump);
      const auto dims = shown_dims(dump);
      std::string base, below, right;
      for (const auto &v : views)
        if (v.first.rfind("ELEC_CHECK_VIEW_", 0) == 0) base = v.first;
      ASSERT_FALSE(base.empty()) << dump;
      const axes_pair &b = views.at(base);
      for (const auto &v : views) {
        if (v.first.rfind("ORTHO@", 0) != 0) continue;
        if (same_axis(v.second.x, b.x)) below = v.first;
        if (same_axis(v.second.y, b.y)) right = v.first;
      }
      ASSERT_FALSE(below.empty());
      ASSERT_FALSE(right.empty());
      const double normal[3] = {b.x[1] * b.y[2] - b.x[2] * b.y[1], b.x[2] * b.y[0] - b.x[0] * b.y[2],
                                b.x[0] * b.y[1] - b.x[1] * b.y[0]};
      EXPECT_NEAR(std::fabs(dot(normal, z)), 1, 1e-5) << "the base view looks along the burn axis";
      // The base view's ordinates: box and body sides; the lower view's: the
      // tip and the base's back.
      struct margin {
        const std::string *view;
        char axis;
        const double *u;
        bool body;
      } const margins[] = {{&base, 'x', b.x, true}, {&base, 'y', b.y, true}, {&below, 'y', views.at(below).y, false}};
      for (const margin &m : margins) {
        SCOPED_TRACE(*m.view + " " + m.axis);
        std::vector<std::string> low, high, want_low, want_high;
        ordinate_sides(dims, *m.view, m.axis, &low, &high);
        expected_sides(turn, m.u, m.body, &want_low, &want_high);
        EXPECT_EQ(low, want_low);
        EXPECT_EQ(high, want_high);
      }
      // The overall sizes along the right view's axes and the lower view's.
      struct size {
        std::string kind, view;
        const double *u;
      } const sizes[] = {{"horizontal", right, views.at(right).x},
                         {"vertical", right, views.at(right).y},
                         {"horizontal", below, views.at(below).x}};
      for (const size &s : sizes) {
        double least, most;
        turned_extent(turn, kBoxLo, kBoxHi, s.u, &least, &most);
        const std::string text = linear_text(dims, s.kind, s.view);
        EXPECT_EQ(text, text_of(most - least)) << s.kind << " " << s.view;
        EXPECT_NE(sheets.find(text), std::string::npos) << text << " on the page";
      }
      if (std::string(command) != "spark_inspection_sheet") continue;
      // The check list: the head across the base view's axes less a gap on
      // each side, and along the burn axis less one.
      for (int row = 0; row < 2; ++row) {
        double across[2], height, least, most;
        for (int k = 0; k < 2; ++k) {
          turned_extent(turn, kBodyLo, kBodyHi, k ? b.y : b.x, &least, &most);
          across[k] = most - least + 2 * kGaps[row];
        }
        turned_extent(turn, kBodyLo, kBodyHi, z, &least, &most);
        height = most - least + kGaps[row];
        const std::string line = std::to_string(row + 1) + " " + text_of(across[0]) + " " + text_of(across[1]) + " " +
                                 text_of(height) + "\n";
        EXPECT_NE(sheets.find("\n" + line), std::string::npos) << line << sheets;
      }
    }
}

}  // namespace
