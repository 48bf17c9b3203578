// The machining-time command on the workflow's electrode E1: the minutes it
// writes equal a sum made here, independently, from the virtual path shapes
// on E1's measured box, volume and face areas and the library's feeds, with
// the acceleration model off and on; and the price workbook read back with
// openpyxl holds E1's line, its picture and the totals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "shell_output.hpp"
#include "planlib.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

// ---- The run -------------------------------------------------------------------

struct QuoteRun {
  kxtest::TempDir dir;
  std::string conf;
  kxtest::RunResult result;
};

const char kWorkflow[] =
    "pick name=ELEC_TOP\nset STR_0 E1\nset TOGGLE_17 on\nset INT_18 12\nset TOGGLE_20 off\nok\nok\n";

void run_quote(QuoteRun& run, const std::string& settings) {
  run.conf = run.dir.file("conf");
  ASSERT_EQ(std::system(("cp -r '" + kxtest::source_dir() + "/conf' '" + run.conf + "'").c_str()), 0);
  // The workflow's base without face box (as its scenario cases run it).
  std::string config = kxtest::read_file(run.conf + "/config.def");
  const size_t at = config.find("workflow_step_driver:");
  ASSERT_NE(at, std::string::npos);
  config.replace(at, config.find('\n', at) - at, "workflow_step_driver: c E");
  kxtest::write_file(run.conf + "/config.def", config);
  const std::string scene = run.dir.file("scene.prt");
  kxtest::RunResult s = kxtest::run_kxrun({"--conf", run.conf, "--new", "scene.prt", "--save", scene, "workflow_scene"});
  ASSERT_EQ(s.exit_code, 0) << s.out << s.err;
  const std::string answers = run.dir.file("answers");
  kxtest::write_file(answers, std::string(kWorkflow) + "set INT_0 12\nset INT_1 12\n" + settings + "press BLO_2 0\ncancel\n");
  run.result = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", run.conf, "--part", scene,
                                  "--answers", answers, "--time", "1700000000", "--save", run.dir.file("out.prt"),
                                  "workflow_step_driver", "cnc_hours_quote"});
}

tag_t open_electrode(const QuoteRun& run) {
  tag_t part = kxtest::open_in_fresh_session(run.dir.file("out.prt"));
  EXPECT_NE(part, NULL_TAG);
  tag_t e1 = NULL_TAG;
  UF_OBJ_cycle_by_name("E1", &e1);
  return e1;
}

double real_attr(tag_t object, const char* title) {
  UF_ATTR_value_t value;
  std::memset(&value, 0, sizeof value);
  if (UF_ATTR_read_value(object, const_cast<char*>(title), UF_ATTR_real, &value) != 0 || value.type != UF_ATTR_real)
    return -1;
  return value.value.real;
}

// ---- An independent sum of the path shapes --------------------------------------------

struct Tool {
  double dia, depth, step, cut, fast;
};
// Section 1 of conf/cnc_time/calc_cnc_mach_time_tool_lib.def.
const Tool kRough10{10, 0.3, 5, 2500, 5000}, kFinish10{10, 0.2, 0.5, 1500, 5000}, kBall6{6, 0.15, 0.15, 1800, 5000};

struct Point {
  double x, y, z, feed;
};

int rounded(double v) { return static_cast<int>(v + 0.5); }

// Minutes of a path: each move over its feed; with acceleration the first
// and last x of a move run at the feed times the corner factors.
double path_minutes(const std::vector<Point>& p, bool accel, double x) {
  auto len = [](const Point& a, const Point& b) { return std::sqrt(std::pow(b.x - a.x, 2) + std::pow(b.y - a.y, 2) + std::pow(b.z - a.z, 2)); };
  double t = 0, previous = -1;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const double l = len(p[i], p[i + 1]);
    if (l <= 0.01) continue;
    const double f = p[i + 1].feed;
    if (!accel || i + 2 >= p.size() || len(p[i + 1], p[i + 2]) <= 0.01) {
      t += l / f;
      continue;
    }
    const Point &a = p[i], &q = p[i + 1], &r = p[i + 2];
    const double ux = a.x - q.x, uy = a.y - q.y, uz = a.z - q.z, vx = r.x - q.x, vy = r.y - q.y, vz = r.z - q.z;
    double c = (ux * vx + uy * vy + uz * vz) / (len(a, q) * len(r, q));
    double theta = std::acos(std::max(-1.0, std::min(1.0, c))) * 180 / M_PI;
    if (theta < 0.5) theta = 180;
    const double d = theta / 180, before = previous < 0 ? d : previous;
    t += l > 2 * x ? (l - 2 * x) / f + x / (f * before) + x / (f * d) : (l / 2) / (f * before) + (l / 2) / (f * d);
    previous = d;
  }
  return t;
}

void zigzag(std::vector<Point>& p, double length, double width, int rows, double z, double feed) {
  for (int j = 0; j < rows; ++j) {
    const double x = j % 2 ? 0 : length, s = width / rows;
    p.push_back({x, j * s, z, feed});
    if (j + 1 < rows) p.push_back({x, (j + 1) * s, z, feed});
  }
}

double square(double side, int rows, const Tool& t, bool accel, double x) {
  std::vector<Point> p = {{side / 2, side / 2, 25, t.fast}, {0, 0, 25, t.fast}, {0, 0, 0, t.fast}};
  zigzag(p, side, side, rows, 0, t.cut);
  p.push_back({p.back().x, p.back().y, 25, t.fast});
  return path_minutes(p, accel, x);
}

double block(double a, double b, double v, const Tool& t, bool accel, double x) {
  int levels = rounded(v / (a * b * t.depth));
  if (levels <= 0) levels = 1;
  std::vector<Point> p = {{a / 2, b / 2, 25, t.fast}};
  for (int k = 0; k < levels; ++k) {
    const double z = -k * t.depth;
    p.push_back({0, 0, 25, t.fast});
    p.push_back({0, 0, z, t.fast});
    zigzag(p, a, b, rounded(b / (0.45 * t.dia)), z, t.cut);
    p.push_back({p.back().x, p.back().y, 25, t.fast});
  }
  return path_minutes(p, accel, x);
}

double contour(double a, double b, const Tool& t, bool accel, double x) {
  const double w = a + t.dia, h = b + t.dia, e = t.dia / 2;
  std::vector<Point> p = {{w / 2, h / 2, 25, t.fast}, {0, -e, 25, t.fast}, {0, -e, 0, t.fast}, {0, 0, 0, t.cut},
                          {0, h, 0, t.cut}, {w, h, 0, t.cut}, {w, 0, 0, t.cut}, {0, 0, 0, t.cut},
                          {0, -e, 0, t.cut}, {0, -e, 25, t.fast}};
  return path_minutes(p, accel, x);
}

double flat_face(double area, const Tool& t, bool accel, double x) {
  const double side = std::sqrt(area) + t.dia;
  return square(side, rounded(side / (0.5 * t.dia)), t, accel, x);
}

// E1's faces as the test finds them: the head's floor (normal -Z at the
// box's bottom), the base's EDM face (marked), the head's faces below it.
struct Measures {
  double box_min[3], box_max[3], volume;
  double floor_area, edm_area;
  double head_min[3], head_max[3];
  int head_faces;
  int slope_faces;   // head faces neither flat nor upright: none on E1
};

Measures measure(tag_t e1) {
  Measures m{};
  double box[6];
  EXPECT_EQ(UF_MODL_ask_bounding_box(e1, box), 0);
  for (int i = 0; i < 3; ++i) m.box_min[i] = box[i], m.box_max[i] = box[i + 3];
  double acc[11] = {0.03}, props[47] = {0}, stats[13] = {0};
  tag_t body = e1;
  EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, 1, 3, 1.0, 1, acc, props, stats), 0);
  m.volume = props[1] * 1000;
  uf_list_p_t faces = nullptr;
  UF_MODL_ask_body_faces(e1, &faces);
  int n = 0;
  UF_MODL_ask_list_count(faces, &n);
  std::vector<tag_t> all;
  tag_t edm = NULL_TAG;
  for (int i = 0; i < n; ++i) {
    tag_t f = NULL_TAG;
    UF_MODL_ask_list_item(faces, i, &f);
    all.push_back(f);
    char title[] = "ELEC_BASE_EDM_FACE";
    int type = 0;
    if (UF_ATTR_find_attribute(f, UF_ATTR_string, title, &type) == 0 && type != 0) edm = f;
  }
  UF_MODL_delete_list(&faces);
  EXPECT_NE(edm, NULL_TAG);
  double edm_box[6];
  UF_MODL_ask_bounding_box(edm, edm_box);
  ask_face_area(edm, &m.edm_area);
  const double level = edm_box[2];
  for (int k = 0; k < 3; ++k) m.head_min[k] = 1e9, m.head_max[k] = -1e9;
  for (tag_t f : all) {
    if (f == edm) continue;
    double b[6];
    UF_MODL_ask_bounding_box(f, b);
    if (b[5] > level + 0.15) continue;  // a base face
    ++m.head_faces;
    for (int k = 0; k < 3; ++k) m.head_min[k] = std::min(m.head_min[k], b[k]), m.head_max[k] = std::max(m.head_max[k], b[k + 3]);
    int type = 0, norm = 0;
    double point[3], dir[3], fb[6], radius = 0, rad = 0;
    UF_MODL_ask_face_data(f, &type, point, dir, fb, &radius, &rad, &norm);
    const bool flat = type == UF_MODL_PLANAR_FACE && dir[2] < -0.999;
    const bool upright = type == UF_MODL_PLANAR_FACE && std::fabs(dir[2]) < 1e-6;
    if (flat) ask_face_area(f, &m.floor_area);
    // A face turned away from the tool (the base's corner mark) is cut by no step.
    const bool undercut = dir[2] > 0.001;
    if (!flat && !upright && !undercut) ++m.slope_faces;
  }
  return m;
}

// The estimate for E1 as the steps of a programme add up: block roughing,
// the floor with the roughing tool, the empty fixed-axis and slope passes,
// the floor and the EDM face with the finishing tool, the body's contour
// twice and the electrode's once.
double independent_minutes(const Measures& m, bool accel, double x) {
  const double ex = m.box_max[0] - m.box_min[0], ey = m.box_max[1] - m.box_min[1], ez = m.box_max[2] - m.box_min[2];
  const double a = ex + kRough10.dia, b = ey + kRough10.dia;
  double t = block(a, b, (ez + 0.4) * a * b - m.volume, kRough10, accel, x);
  t += flat_face(m.floor_area, kRough10, accel, x);
  t += square(0, 0, kRough10, accel, x);       // faces of 0 to 60 degrees: none
  t += flat_face(m.floor_area, kFinish10, accel, x);
  t += flat_face(m.edm_area, kFinish10, accel, x);
  t += 2 * contour(m.head_max[0] - m.head_min[0], m.head_max[1] - m.head_min[1], kFinish10, accel, x);
  t += contour(ex, ey, kFinish10, accel, x);
  t += square(0, 0, kBall6, accel, x);         // slopes: none
  return t;
}

TEST(CncHoursRun, MinutesEqualTheSumOfTheShapesWithAndWithoutAcceleration) {
  for (bool accel : {false, true}) {
    QuoteRun run;
    run_quote(run, accel ? "set TOGGLE_14 on\nset REAL_15 3\nset TOGGLE_11 off\n" : "set TOGGLE_11 off\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
    const tag_t e1 = open_electrode(run);
    ASSERT_NE(e1, NULL_TAG);
    const Measures m = measure(e1);
    ASSERT_EQ(m.slope_faces, 0);
    ASSERT_GT(m.floor_area, 0);
    const double written = real_attr(e1, "CNC_MACH_ESTIMATED_TIME");
    const double expected = independent_minutes(m, accel, 3);
    EXPECT_NEAR(written, expected, 0.005 * expected) << (accel ? "with" : "without") << " acceleration\n"
                                                     << run.result.out;
  }
}

// ---- The workbook ------------------------------------------------------------------------

std::string read_back(const std::string& path) { return kxtest::read_workbook(path); }

bool has_line(const std::string& cells, const std::string& line) {
  return ("\n" + cells).find("\n" + line + "\n") != std::string::npos;
}

// "hh:mm:ss" as seconds; -1 when it is no such time.
long seconds_of(const std::string& t) {
  int h = 0, m = 0, sec = 0;
  return std::sscanf(t.c_str(), "%d:%d:%d", &h, &m, &sec) == 3 ? h * 3600L + m * 60 + sec : -1;
}

// A workbook cell's value from "CELL=value|style" lines.
std::string cell_value(const std::string& cells, const std::string& cell) {
  size_t at = ("\n" + cells).find("\n" + cell + "=");
  if (at == std::string::npos) return "";
  at += cell.size() + 1;
  return cells.substr(at, cells.find_first_of("|\n", at) - at);
}

// The words of the price sheet's row that starts with its sequence number
// and the electrode's name, as pdftotext reads the page.
std::vector<std::string> sheet_row(const std::string& pdf, const std::string& name) {
  std::string text = kxtest::shell_output("pdftotext -layout '" + pdf + "' - 2>/dev/null");
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    char first[32] = "", second[64] = "";
    if (std::sscanf(line.c_str(), "%31s %63s", first, second) == 2 && std::string(first) == "1" && second == name) {
      char word[256];
      int used = 0;
      for (const char* c = line.c_str(); std::sscanf(c, "%255s%n", word, &used) == 1; c += used) words.push_back(word);
      break;
    }
  }
  return words;
}

// The one electrode's figures as the listing, the price sheet (its PDF)
// and the workbook show them, each read from its own output: the listing's
// time and price are for one piece without the clamping; the sheet's and
// the workbook's single time adds the 15 minutes of clamping, their total
// time and fee are for the two pieces, and all three give the same figure
// for the same thing at the hourly price of 100.
TEST(CncHoursRun, ListingPriceSheetAndWorkbookGiveTheSameFigures) {
  QuoteRun run;
  run_quote(run, "set TOGGLE_10 on\nset REAL_11 0.25\nset RADIO_40 0\n"
                 "set WIDE_S_22 D:\\kx_conf\\temp\\E1_price.xlsx\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  // The listing.
  size_t at = run.result.out.find("电极名称: E1, 加工时间: ");
  ASSERT_NE(at, std::string::npos) << run.result.out;
  char listed_time[16] = "";
  double listed_price = -1;
  ASSERT_EQ(std::sscanf(run.result.out.c_str() + at, "电极名称: E1, 加工时间: %15[0-9:],   价格: %lf",
                        listed_time, &listed_price),
            2)
      << run.result.out.substr(at, 120);
  const long piece = seconds_of(listed_time);
  ASSERT_GT(piece, 0);
  // The workbook.
  const std::string cells = read_back(run.conf + "/temp/E1_price.xlsx");
  const int count = std::atoi(cell_value(cells, "E5").c_str());
  const double hourly = std::atof(cell_value(cells, "M5").c_str());
  const long single = seconds_of(cell_value(cells, "K5")), total = seconds_of(cell_value(cells, "L5"));
  const double fee = std::atof(cell_value(cells, "N5").c_str()), material = std::atof(cell_value(cells, "J5").c_str());
  const double cost = std::atof(cell_value(cells, "O5").c_str());
  ASSERT_EQ(count, 2) << cells;
  ASSERT_EQ(hourly, 100) << cells;
  EXPECT_NEAR(single, piece + 15 * 60, 1) << "one piece with its clamping\n" << cells;
  EXPECT_NEAR(total, count * single, 1) << cells;
  // Times are shown in whole seconds: a price may differ by a second's worth.
  const double second = hourly / 3600;
  EXPECT_NEAR(listed_price, piece * second, second + 0.006) << "the listing's price of one piece, no clamping";
  EXPECT_NEAR(fee, total * second, count * second + 0.006) << cells;
  EXPECT_NEAR(cost, fee + material, 0.006) << cells;
  // The price sheet: 序号 名称 开料 数量 粗 精 材料 重量 单价 材料金额 单个加工时间
  // 多个加工时间 每小时 单个加工费用 多个加工费用 费用合计.
  const std::string pdf = run.dir.file("sheets.pdf");
  kxtest::RunResult sheets = kxtest::run_kxrun({"--conf", run.conf, "--part", run.dir.file("out.prt"), "--sheets", pdf});
  ASSERT_EQ(sheets.exit_code, 0) << sheets.out << sheets.err;
  const std::vector<std::string> row = sheet_row(pdf, "E1");
  ASSERT_EQ(row.size(), 16u) << kxtest::shell_output("pdftotext -layout '" + pdf + "' -");
  EXPECT_EQ(std::atoi(row[3].c_str()), count);
  EXPECT_NEAR(std::atof(row[9].c_str()), material, 0.006);
  EXPECT_EQ(seconds_of(row[10]), single);
  EXPECT_EQ(seconds_of(row[11]), total);
  EXPECT_NEAR(std::atof(row[12].c_str()), hourly, 0.006);
  EXPECT_NEAR(std::atof(row[13].c_str()), single * second, second + 0.006) << "the sheet's price of one piece";
  EXPECT_NEAR(std::atof(row[13].c_str()) * count, fee, 0.011);
  EXPECT_NEAR(std::atof(row[14].c_str()), fee, 0.006);
  EXPECT_NEAR(std::atof(row[15].c_str()), cost, 0.006);
}

TEST(CncHoursRun, WorkbookHoldsTheLineItsPictureAndTheTotals) {
  QuoteRun run;
  run_quote(run, "set TOGGLE_10 on\nset REAL_11 0.25\nset RADIO_40 0\nset STR_16 王工\nset STR_18 客户甲\n"
                 "set WIDE_S_22 D:\\kx_conf\\temp\\E1_price.txt\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  const tag_t e1 = open_electrode(run);
  const double minutes = real_attr(e1, "CNC_MACH_ESTIMATED_TIME") + 15;
  char single[16], more[16], price[16];
  auto hms = [](double t, char* out) {
    const int h = (int)(t / 60), m = (int)((t / 60 - h) * 60), s = (int)(((t / 60 - h) * 60 - m) * 60 + 1e-6);
    std::snprintf(out, 16, "%02d:%02d:%02d", h, m, s);
  };
  hms(minutes, single);
  hms(2 * minutes, more);
  std::snprintf(price, sizeof price, "%.2f", minutes / 60 * 100 * 2);
  // The typed extension gives way to the template's.
  const std::string book = run.conf + "/temp/E1_price.xlsx";
  const std::string cells = read_back(book);
  EXPECT_TRUE(has_line(cells, "B2=客户甲")) << cells;
  EXPECT_TRUE(has_line(cells, "B3=王工")) << cells;
  EXPECT_TRUE(has_line(cells, "F3=2023.11.14")) << cells;
  // Order 12v356A7IJKLMOP from column A.
  EXPECT_TRUE(has_line(cells, "A5=1|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "B5=E1|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "D5=26x26x13|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "E5=2|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "F5=紫铜|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "G5=1|thin")) << "the rough count\n" << cells;
  EXPECT_TRUE(has_line(cells, "H5=0.157|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "I5=85|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "J5=13.35|thin")) << cells;
  EXPECT_TRUE(has_line(cells, std::string("K5=") + single + "|thin")) << cells;
  EXPECT_TRUE(has_line(cells, std::string("L5=") + more + "|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "M5=100|thin")) << cells;
  EXPECT_TRUE(has_line(cells, std::string("N5=") + price + "|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "E6=2|thin")) << "the totals row\n" << cells;
  // Counts, weights, prices and totals are number cells; the name, size and
  // material texts.
  std::string types = kxtest::workbook_cell_types(book);
  for (const char* number : {"E5 n", "G5 n", "H5 n", "I5 n", "J5 n", "M5 n", "E6 n"})
    EXPECT_TRUE(has_line(types, number)) << types;
  for (const char* text : {"B5 s", "D5 s", "F5 s"}) EXPECT_TRUE(has_line(types, text)) << types;
  EXPECT_EQ(kxtest::workbook_picture_anchors(book), "2,4\n") << "the picture at its row's picture cell C5";
  // The picture as a spreadsheet shows it: its own proportions, in a cell
  // that holds it, not squeezed into the template's cell.
  int w = 0, h = 0, iw = 0, ih = 0, row = 0, column = 0;
  const std::string shown = kxtest::shell_output("/usr/bin/python3 '" + kxtest::source_dir() +
                                                 "/tests/workbook/read_pictures.py' '" + book + "' 2>/dev/null");
  ASSERT_EQ(std::sscanf(shown.c_str(), "C5+%dx%d bmp %dx%d row %d col %d", &w, &h, &iw, &ih, &row, &column), 6)
      << shown;
  EXPECT_GE(w, 100) << shown;
  EXPECT_NEAR(double(w) / h, double(iw) / ih, 0.01) << shown;
  EXPECT_GE(row, h) << shown;
  EXPECT_GE(column, w) << shown;
  EXPECT_EQ(kxtest::shell_output("ls '" + run.conf + "/temp' | grep -c '_kl.bmp$'"), "0\n") << "no picture left behind";
  EXPECT_NE(access((book + ".kxnew").c_str(), F_OK), 0) << "no temporary workbook left";
}

// ---- The run over part files -------------------------------------------------------

// Two part files holding the workflow's E1 (b.prt and a.prt) and the part
// the run starts from, picked too: the files are timed in name order under
// their file names, the two the run opened are closed again, the starting
// part (loaded by the user) stays loaded and is displayed again, and its
// price sheet holds both rows.
TEST(CncHoursRun, PartFilesAreTimedAndOnlyThoseOpenedAreClosed) {
  kxtest::TempDir dir;
  const std::string conf = dir.file("conf");
  ASSERT_EQ(std::system(("cp -r '" + kxtest::source_dir() + "/conf' '" + conf + "'").c_str()), 0);
  std::string config = kxtest::read_file(conf + "/config.def");
  const size_t at = config.find("workflow_step_driver:");
  config.replace(at, config.find('\n', at) - at, "workflow_step_driver: c E");
  kxtest::write_file(conf + "/config.def", config);
  const std::string scene = dir.file("start.prt");
  ASSERT_EQ(kxtest::run_kxrun({"--conf", conf, "--new", "start.prt", "--save", scene, "workflow_scene"}).exit_code, 0);
  kxtest::write_file(dir.file("wf.answers"), "pick name=ELEC_TOP\nset STR_0 E1\nok\nok\n");
  kxtest::RunResult wf =
      kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part", scene, "--answers",
                         dir.file("wf.answers"), "--save", dir.file("a.prt"), "workflow_step_driver"});
  ASSERT_EQ(wf.exit_code, 0) << wf.out << wf.err;
  kxtest::write_file(dir.file("b.prt"), kxtest::read_file(dir.file("a.prt")));
  kxtest::write_file(dir.file("q.answers"), "set TOGGLE_12 off\npress BLO_2 2\nfile " + dir.file("b.prt") +
                                                "\nfile " + dir.file("a.prt") + "\nfile " + scene +
                                                "\nfile " + dir.file("notes.txt") + "\ncancel\ncancel\n");
  // The command and the probe from one folder.
  const std::string commands = dir.file("commands");
  ASSERT_EQ(std::system(("mkdir '" + commands + "' && ln -s '" + kxtest::build_dir() + "/commands/cnc_hours_quote.so' '" +
                         kxtest::build_dir() + "/test-commands/loaded_parts_probe.so' '" + commands + "'")
                            .c_str()),
            0);
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", commands, "--conf", conf, "--part", scene, "--answers",
                                           dir.file("q.answers"), "--save", dir.file("out.prt"), "cnc_hours_quote",
                                           "loaded_parts_probe"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const size_t a = r.out.find("电极名称: a, 加工时间: 00:03:32");
  const size_t b = r.out.find("电极名称: b, 加工时间: 00:03:32");
  ASSERT_NE(a, std::string::npos) << r.out;
  ASSERT_NE(b, std::string::npos) << r.out;
  EXPECT_LT(a, b) << "files in name order";
  EXPECT_NE(r.out.find("[listing] loaded start.prt"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[listing] loaded a.prt"), std::string::npos) << "a.prt was closed\n" << r.out;
  EXPECT_EQ(r.out.find("[listing] loaded b.prt"), std::string::npos) << "b.prt was closed\n" << r.out;
  EXPECT_NE(r.out.find("[listing] display start.prt"), std::string::npos) << r.out;
  kxtest::fresh_session("probe.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  ASSERT_EQ(UF_PART_open(dir.file("out.prt").c_str(), &part, &status), 0);
  UF_PART_free_load_status(&status);
  tag_t sheet = NULL_TAG;
  UF_OBJ_cycle_by_name("PRICE_SHEET_A1", &sheet);
  EXPECT_NE(sheet, NULL_TAG) << "the starting part holds the price sheet";
}

// Six electrode blocks, E1 to E3 of 紫铜, E4 and E5 of 石墨-细颗粒, E6 of
// 铬锆铜, priced in two workbooks: the copper lines in E_price.xlsx, the
// graphite ones (weighed as cm3) in E_price_graphite.xlsx, each numbered as
// the sheet numbers them.
TEST(CncHoursRun, CopperAndGraphiteLinesGoToTheirOwnWorkbooks) {
  kxtest::TempDir dir;
  const std::string conf = dir.file("conf");
  ASSERT_EQ(std::system(("cp -r '" + kxtest::source_dir() + "/conf' '" + conf + "'").c_str()), 0);
  const std::string scene = dir.file("blocks.prt");
  kxtest::RunResult s = kxtest::run_kxrun(
      {"--conf", conf, "--new", "blocks.prt", "--save", scene, "strip_scene", "stock_marks:ufusr_materials"});
  ASSERT_EQ(s.exit_code, 0) << s.out << s.err;
  kxtest::write_file(dir.file("answers"), "set RADIO_40 1\nset WIDE_S_22 D:\\kx_conf\\temp\\E_price.xlsx\n"
                                          "press BLO_2 1\npick name=E1; name=E2; name=E3; name=E4; name=E5; name=E6\n"
                                          "cancel\n");
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part",
                                           scene, "--answers", dir.file("answers"), "--time", "1700000000",
                                           "cnc_hours_quote"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string copper = read_back(conf + "/temp/E_price.xlsx");
  const std::string graphite = read_back(conf + "/temp/E_price_graphite.xlsx");
  for (const char* line : {"B5=E1|thin", "B6=E2|thin", "B7=E3|thin", "B8=E6|thin", "F8=铬锆铜|thin"})
    EXPECT_TRUE(has_line(copper, line)) << line << "\n" << copper;
  EXPECT_EQ(copper.find("=E4|"), std::string::npos) << copper;
  for (const char* line : {"A5=4|thin", "B5=E4|thin", "B6=E5|thin", "F5=石墨-细颗粒|thin"})
    EXPECT_TRUE(has_line(graphite, line)) << line << "\n" << graphite;
  EXPECT_EQ(graphite.find("=E1|"), std::string::npos) << graphite;
  EXPECT_NE(graphite.find("A1=石墨电极加工价格单"), std::string::npos) << "the graphite template\n" << graphite;
}

}  // namespace
