// Sheets as files for outside components: the CGM writer and its reader
// (round trip, a byte golden, broken files refused), DXF read back by an
// independent reader (ezdxf) in both releases, PDF of named drawings in the
// order given, the C calls' refusals, which leave the target as it was, and
// the items a drawing shows against the PDF's own ink.
//
// The golden CGM is rewritten by running the test with KX_UPDATE_GOLDEN=1;
// read its diff (cmp -l) before committing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kx_cgm_read.h"
#include "kx_sheet_out.h"
#include "kxtest.hpp"
#include "shell_output.hpp"
#include "render/page.hpp"
#include "render/picture.hpp"
#include "render/projection.hpp"
#include "render/vector_files.hpp"
#include "uf.h"
#include "uf_cgm.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_view.h"

namespace {

using kx::render::Pt2;
using kx::render::VecArc;
using kx::render::VecLine;
using kx::render::VecText;
using kx::render::VectorSheet;

std::string run(const std::string& command) { return kxtest::shell_output(command); }

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// ---- comparing sheets within the CGM's micrometre grid

constexpr double kGrid = 0.0006;

void expect_near_point(Pt2 a, Pt2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, kGrid) << what;
  EXPECT_NEAR(a.y, b.y, kGrid) << what;
}

void expect_same_sheet(const VectorSheet& got, const VectorSheet& want) {
  EXPECT_EQ(got.name, want.name);
  EXPECT_NEAR(got.width, want.width, kGrid);
  EXPECT_NEAR(got.height, want.height, kGrid);
  ASSERT_EQ(got.lines.size(), want.lines.size());
  for (size_t i = 0; i < want.lines.size(); ++i) {
    const VecLine &g = got.lines[i], &w = want.lines[i];
    std::string what = "line " + std::to_string(i);
    ASSERT_EQ(g.points.size(), w.points.size()) << what;
    for (size_t k = 0; k < w.points.size(); ++k) expect_near_point(g.points[k], w.points[k], what);
    EXPECT_EQ(g.filled, w.filled) << what;
    EXPECT_TRUE(g.colour == w.colour) << what;
    if (!w.filled) {
      EXPECT_NEAR(g.width, w.width, kGrid) << what;
    }
  }
  ASSERT_EQ(got.arcs.size(), want.arcs.size());
  for (size_t i = 0; i < want.arcs.size(); ++i) {
    const VecArc &g = got.arcs[i], &w = want.arcs[i];
    expect_near_point(g.centre, w.centre, "arc centre");
    EXPECT_NEAR(g.radius, w.radius, kGrid);
    // Angles compared as the directions they give.
    EXPECT_NEAR(std::remainder(g.start - w.start, 360.0), 0, 1e-4);
    EXPECT_NEAR(std::remainder(g.end - w.end, 360.0), 0, 1e-4);
    EXPECT_NEAR(g.end - g.start, std::fmod(w.end - w.start + 720.0 - 1e-9, 360.0) + 1e-9, 1e-4) << "sweep";
    EXPECT_TRUE(g.colour == w.colour);
    EXPECT_NEAR(g.width, w.width, kGrid);
  }
  ASSERT_EQ(got.points.size(), want.points.size());
  for (size_t i = 0; i < want.points.size(); ++i) {
    std::string what = "point " + std::to_string(i);
    expect_near_point(got.points[i].at, want.points[i].at, what);
    EXPECT_TRUE(got.points[i].colour == want.points[i].colour) << what;
    EXPECT_NEAR(got.points[i].width, want.points[i].width, kGrid) << what;
  }
  ASSERT_EQ(got.texts.size(), want.texts.size());
  for (size_t i = 0; i < want.texts.size(); ++i) {
    const VecText &g = got.texts[i], &w = want.texts[i];
    std::string what = "text " + std::to_string(i);
    EXPECT_EQ(g.cp936, w.cp936) << what;
    expect_near_point(g.origin, w.origin, what);
    EXPECT_NEAR(g.height, w.height, kGrid) << what;
    EXPECT_NEAR(std::remainder(g.angle - w.angle, 360.0), 0, 1e-4) << what;
    EXPECT_DOUBLE_EQ(g.width_factor, w.width_factor) << what;
    EXPECT_EQ(g.font, w.font) << what;
    EXPECT_TRUE(g.colour == w.colour) << what;
    EXPECT_EQ(g.horizontal, w.horizontal) << what;
    EXPECT_EQ(g.vertical, w.vertical) << what;
  }
}

VecText text(const std::string& cp936, Pt2 at, double height, double angle, int horizontal, int vertical,
             const std::string& font = "Liberation Sans") {
  VecText t;
  t.cp936 = cp936;
  t.origin = at;
  t.height = height;
  t.angle = angle;
  t.horizontal = horizontal;
  t.vertical = vertical;
  t.font = font;
  return t;
}

// A small sheet: a frame, a filled arrowhead, an arc, and a Latin and a
// Chinese text (粗公 E1).
VectorSheet small_sheet() {
  VectorSheet s;
  s.name = "E1";
  s.width = 60;
  s.height = 40;
  VecLine frame;
  frame.points = {{1, 1}, {59, 1}, {59, 39}, {1, 39}, {1, 1}};
  frame.width = 0.5;
  s.lines.push_back(frame);
  VecLine arrow;
  arrow.points = {{10, 10}, {13, 11}, {13, 9}, {10, 10}};
  arrow.filled = true;
  arrow.colour = {255, 0, 0};
  s.lines.push_back(arrow);
  VecArc arc;
  arc.centre = {30, 20};
  arc.radius = 8;
  arc.start = 30;
  arc.end = 150;
  arc.colour = {0, 0, 255};
  s.arcs.push_back(arc);
  s.texts.push_back(text("E1", {5, 30}, 3.5, 0, 0, 0));
  s.texts.push_back(text("\xb4\xd6\xb9\xab E1", {30, 5}, 5, 90, 1, 1, "Noto Sans CJK SC"));
  return s;
}

// ---- CGM

TEST(SheetCgm, RoundTripThroughTheReaderKeepsEveryPrimitive) {
  VectorSheet s = small_sheet();
  // A full circle, a text turned against the clock with narrowed letters,
  // a text too long for a short string and a line too long for one
  // partition of an element.
  VecArc circle;
  circle.centre = {45, 25};
  circle.radius = 2.5;
  circle.start = 0;
  circle.end = 360;
  circle.width = 0.18;
  s.arcs.push_back(circle);
  VecText turned = text("\xbe\xab\xb9\xab-07", {50, 35}, 2.5, -30, 2, 2, "Noto Sans CJK SC");
  turned.width_factor = 0.8;
  turned.colour = {0, 128, 0};
  s.texts.push_back(turned);
  s.texts.push_back(text(std::string(300, 'W'), {2, 2}, 1.8, 0, 0, 0));
  VecLine zigzag;
  for (int i = 0; i < 5000; ++i) zigzag.points.push_back({i * 0.01, i % 2 ? 3.0 : 2.0});
  zigzag.colour = {10, 20, 30};
  zigzag.width = 0.13;
  s.lines.push_back(zigzag);
  // Two points in their own colours and widths: markers of their own.
  s.points.push_back({{12.5, 33.25}, {200, 0, 0}, 0.35, 3});
  s.points.push_back({{48, 6}, {0, 0, 0}, 0.18, 0});

  expect_same_sheet(kx::render::read_cgm(kx::render::cgm_bytes(s)), s);
}

TEST(SheetCgm, SmallSheetMatchesItsGoldenBytes) {
  std::string bytes = kx::render::cgm_bytes(small_sheet());
  std::string golden = std::string(KX_GOLDEN_DIR) + "/small_sheet.cgm";
  if (const char* update = std::getenv("KX_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(golden, std::ios::binary) << bytes;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in.good()) << golden;
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_TRUE(want.str() == bytes) << "the CGM bytes changed (" << bytes.size() << " against " << want.str().size()
                                   << "); rerun with KX_UPDATE_GOLDEN=1 and read the diff";
  // The picture starts as the format has it: BEGIN METAFILE "E1".
  ASSERT_GE(bytes.size(), 6u);
  EXPECT_EQ(bytes.substr(0, 5), std::string("\x00\x23\x02\x45\x31", 5));
}

TEST(SheetCgm, ReaderRefusesWhatIsNotAWholeMetafile) {
  std::string good = kx::render::cgm_bytes(small_sheet());
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another format", "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n"},
      {"cut inside an element", good.substr(0, good.size() / 2 + 1)},
      {"cut inside a header", good.substr(0, 1)},
      {"no end of metafile", good.substr(0, good.size() - 2)},
  };
  for (const Case& c : cases) EXPECT_THROW(kx::render::read_cgm(c.bytes), kx::Error) << c.name;
  EXPECT_NO_THROW(kx::render::read_cgm(good));
}

// ---- drawings of a part through the C calls

class SheetFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::fresh_session();
    kx::render::clear_projection_cache();
    kxfix::block(0, 0, 0, 100, 60, 40);
  }
  kx::Part& part() { return kx::session().require_work_part(); }
  tag_t part_tag() { return UF_PART_ask_display_part(); }

  // A drawing of width x height with the top view at its middle and a note.
  tag_t drawing(const char* name, double width, double height, const char* note_cp936) {
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    info.size.custom_size = {height, width};
    info.drawing_scale = 1;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
    tag_t d = NULL_TAG, mv = NULL_TAG, v = NULL_TAG;
    EXPECT_EQ(UF_DRAW_create_drawing(name, &info, &d), 0);
    EXPECT_EQ(UF_DRAW_set_border_display(false), 0);
    EXPECT_EQ(UF_VIEW_ask_tag_of_view_name("TOP", &mv), 0);
    UF_DRAW_view_info_t vi{};
    vi.view_scale = 1;
    double ref[2] = {width / 2, height / 2};
    EXPECT_EQ(UF_DRAW_import_view(d, mv, ref, &vi, &v), 0);
    std::string text = note_cp936;
    char* lines[] = {text.data()};
    double at[3] = {10, 10, 0};
    tag_t note = NULL_TAG;
    EXPECT_EQ(UF_DRF_create_note(1, lines, at, UF_DRF_NOTE_HORIZONTAL, &note), 0);
    return d;
  }
  std::string keep_old(const std::string& name) {
    std::string file = dir.file(name);
    std::ofstream(file) << "the previous file";
    return file;
  }

  kxtest::TempDir dir;
};

// What ezdxf reads of a DXF: release, encoding, extents, line count, and
// each text with its height, angle and its style's font.
// The Debian interpreter, where the packaged reader is installed.
std::string ezdxf_summary(const std::string& file) {
  const char* script =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "msp = doc.modelspace()\n"
      "print('version', doc.dxfversion, doc.encoding)\n"
      "print('extmax', round(doc.header['$EXTMAX'][0], 3), round(doc.header['$EXTMAX'][1], 3))\n"
      "print('lines', len(msp.query('LINE')))\n"
      "for t in msp.query('TEXT'):\n"
      "    font = doc.styles.get(t.dxf.style).dxf.font\n"
      "    print('text', t.dxf.text, '|', round(t.dxf.height, 3), round(t.dxf.rotation, 3), font)\n"
      "print('audit', len(doc.audit().errors))\n";
  std::string py = file + ".py";
  std::ofstream(py) << script;
  return run("/usr/bin/python3 '" + py + "' '" + file + "' 2>&1");
}

TEST_F(SheetFiles, DxfOfBothReleasesReadsBackInAnIndependentReader) {
  tag_t d = drawing("SHEET1", 297, 210, "\xb4\xd6\xb9\xab E-01");   // 粗公 E-01
  VectorSheet want = kx::render::vector_sheet_of(kx::render::drawing_page(part(), d), "SHEET1");
  size_t segments = 0;
  for (const VecLine& l : want.lines) segments += l.points.size() - 1;
  ASSERT_GE(segments, 4u) << "the view's edges are drawn";
  struct Release {
    int code;
    const char* version;
  } releases[] = {{KX_SHEET_DXF_R12, "AC1009"}, {KX_SHEET_DXF_R2000, "AC1015"}};
  for (const Release& r : releases) {
    std::string file = dir.file(std::string("sheet_") + r.version + ".dxf");
    ASSERT_EQ(KX_SHEET_write_dxf(part_tag(), "sheet1", file.c_str(), r.code), 0) << "the name matched without case";
    std::string got = ezdxf_summary(file);
    EXPECT_NE(got.find(std::string("version ") + r.version + " gbk"), std::string::npos) << got;
    EXPECT_NE(got.find("extmax 297.0 210.0"), std::string::npos) << got;
    EXPECT_NE(got.find("lines " + std::to_string(segments) + "\n"), std::string::npos) << got;
    EXPECT_NE(got.find("text 粗公 E-01 |"), std::string::npos) << got;
    EXPECT_NE(got.find("audit 0"), std::string::npos) << got;
    // The texts are stored in code page 936, as the header declares.
    EXPECT_NE(kxtest::read_file(file).find("\xb4\xd6\xb9\xab E-01"), std::string::npos);
  }
}

TEST_F(SheetFiles, PdfHoldsTheNamedDrawingsInTheOrderGiven) {
  drawing("A1", 297, 210, "NOTE OF A1");
  drawing("B2", 210, 297, "NOTE OF B2");
  drawing("C3", 297, 210, "\xbe\xab\xb9\xab C3");   // 精公 C3
  std::string file = dir.file("sheets.pdf");
  const char* names[] = {"C3", "a1", "B2", "C3"};
  ASSERT_EQ(KX_SHEET_write_pdf(part_tag(), names, 4, file.c_str()), 0);
  std::string info = run("pdfinfo '" + file + "' 2>&1");
  EXPECT_NE(info.find("Pages:           4"), std::string::npos) << info;
  const char* want[] = {"精公 C3", "NOTE OF A1", "NOTE OF B2", "精公 C3"};
  for (int page = 1; page <= 4; ++page) {
    std::string p = std::to_string(page);
    std::string t = run("pdftotext -f " + p + " -l " + p + " '" + file + "' - 2>&1");
    EXPECT_NE(t.find(want[page - 1]), std::string::npos) << "page " << page << ": " << t;
  }
}

TEST_F(SheetFiles, RefusedCallsLeaveTheOldFileAsItWas) {
  drawing("A1", 297, 210, "NOTE");
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size = {210, 297};
  info.drawing_scale = 1;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
  tag_t empty = NULL_TAG;
  ASSERT_EQ(UF_DRAW_create_drawing("EMPTY", &info, &empty), 0);
  const char* unknown[] = {"A1", "NO_SUCH"};
  const char* with_empty[] = {"A1", "EMPTY"};
  std::string pdf = keep_old("old.pdf"), dxf = keep_old("old.dxf");
  EXPECT_NE(KX_SHEET_write_pdf(part_tag(), unknown, 2, pdf.c_str()), 0);
  EXPECT_NE(KX_SHEET_write_pdf(part_tag(), with_empty, 2, pdf.c_str()), 0);
  EXPECT_NE(KX_SHEET_write_pdf(part_tag(), unknown, 0, pdf.c_str()), 0);
  EXPECT_NE(KX_SHEET_write_pdf(NULL_TAG, unknown, 1, pdf.c_str()), 0);
  EXPECT_NE(KX_SHEET_write_dxf(part_tag(), "NO_SUCH", dxf.c_str(), KX_SHEET_DXF_R2000), 0);
  EXPECT_NE(KX_SHEET_write_dxf(part_tag(), "A1", dxf.c_str(), 7), 0);
  EXPECT_EQ(kxtest::read_file(pdf), "the previous file");
  EXPECT_EQ(kxtest::read_file(dxf), "the previous file");
  std::string missing_folder = dir.file("no/such/folder/x.pdf");
  EXPECT_NE(KX_SHEET_write_pdf(part_tag(), unknown, 1, missing_folder.c_str()), 0);
  EXPECT_FALSE(exists(missing_folder));
}

TEST_F(SheetFiles, CgmExportOfADrawingReadsBackAsItsPage) {
  tag_t d = drawing("E12-3", 297, 210, "\xcd\xad E-07 \xb4\xd6\xb9\xab");   // 铜 E-07 粗公
  UF_CGM_export_options_t options;
  std::memset(&options, 0x5a, sizeof options);
  ASSERT_EQ(UF_CGM_ask_default_export_options(&options), 0);
  // The two entries a caller may zero are the defaults already.
  EXPECT_EQ(options.size_mode, 0);
  EXPECT_EQ(options.text_mode, 0);
  std::string file = dir.file("E12-3.cgm");
  ASSERT_EQ(UF_CGM_export_cgm(d, &options, file.c_str()), 0);
  VectorSheet want = kx::render::vector_sheet_of(kx::render::drawing_page(part(), d), "E12-3");
  expect_same_sheet(kx::render::read_cgm(kxtest::read_file(file)), want);

  std::string old = keep_old("old.cgm");
  UF_CGM_export_options_t other = options;
  other.text_mode = 1;
  EXPECT_NE(UF_CGM_export_cgm(d, &other, old.c_str()), 0);
  EXPECT_NE(UF_CGM_export_cgm(part_tag(), &options, old.c_str()), 0) << "a part is not a drawing";
  EXPECT_EQ(kxtest::read_file(old), "the previous file");
}

TEST_F(SheetFiles, CgmReadThroughTheCCallHoldsWhatWasWritten) {
  tag_t d = drawing("E12-3", 297, 210, "\xb4\xd6\xb9\xab E-01");   // 粗公 E-01
  UF_CGM_export_options_t options;
  ASSERT_EQ(UF_CGM_ask_default_export_options(&options), 0);
  std::string file = dir.file("E12-3.cgm");
  ASSERT_EQ(UF_CGM_export_cgm(d, &options, file.c_str()), 0);
  VectorSheet want = kx::render::vector_sheet_of(kx::render::drawing_page(part(), d), "E12-3");

  KX_CGM_picture_t* picture = nullptr;
  ASSERT_EQ(KX_CGM_read_file(file.c_str(), &picture), 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_STREQ(picture->name, "E12-3");
  EXPECT_NEAR(picture->width, 297, kGrid);
  EXPECT_NEAR(picture->height, 210, kGrid);
  ASSERT_EQ(picture->line_count, static_cast<int>(want.lines.size()));
  for (int i = 0; i < picture->line_count; ++i) {
    const KX_CGM_line_t& l = picture->lines[i];
    ASSERT_EQ(l.point_count, static_cast<int>(want.lines[i].points.size()));
    EXPECT_NEAR(l.points[2 * l.point_count - 1], want.lines[i].points.back().y, kGrid);
    EXPECT_NEAR(l.width, want.lines[i].width, kGrid);
  }
  ASSERT_EQ(picture->text_count, static_cast<int>(want.texts.size()));
  ASSERT_GE(picture->text_count, 1);
  EXPECT_STREQ(picture->texts[0].text, "\xb4\xd6\xb9\xab E-01");
  EXPECT_EQ(picture->texts[0].font, want.texts[0].font);
  EXPECT_NEAR(picture->texts[0].height, want.texts[0].height, kGrid);
  KX_CGM_free_picture(picture);

  // A cut file and a missing one are refused, and no picture comes back.
  std::string bytes = kxtest::read_file(file);
  std::string cut = dir.file("cut.cgm");
  kxtest::write_file(cut, bytes.substr(0, bytes.size() - 3));
  for (const std::string& path : {cut, dir.file("missing.cgm")}) {
    picture = reinterpret_cast<KX_CGM_picture_t*>(&options);   // anything not null
    EXPECT_NE(KX_CGM_read_file(path.c_str(), &picture), 0) << path;
    EXPECT_EQ(picture, nullptr) << path;
  }
  KX_CGM_free_picture(nullptr);
}

}  // namespace

// What the layout of a sheet is told it shows, against the PDF of it read
// by the sheet check's own reader (glyph ink from the embedded fonts, lines
// at their pen): each word's ink lies inside its note's text item, the
// view's box holds its strokes, and an annotation asked alone gives only
// its own items.
std::string ink_boxes_mm(const std::string& pdf) {
  const std::string script =
      "import sys; sys.path.insert(0, '" + kxtest::source_dir() + "/tests/sheetlists'); import pdf_drawing\n"
      "for p in pdf_drawing.pages('" + pdf + "'):\n"
      "    for w in p.words:\n"
      "        b = [v * 25.4 / 72 for v in w.box]\n"
      "        print(w.text, b[0], p.height * 25.4 / 72 - b[3], b[2], p.height * 25.4 / 72 - b[1])\n";
  const std::string file = pdf + ".py";
  std::ofstream(file) << script;
  return run("python3 '" + file + "' 2>&1");
}

TEST_F(SheetFiles, ItemsHoldTheInkAndStrokesThePdfShows) {
  tag_t d = drawing("ITEMS", 297, 210, "NOTE 1 \xbe\xab\xb9\xab");   // NOTE 1 精公
  tag_t note = NULL_TAG;
  for (tag_t t = UF_OBJ_cycle_objs_in_part(part_tag(), UF_drafting_entity_type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(part_tag(), UF_drafting_entity_type, t))
    note = t;
  ASSERT_NE(note, NULL_TAG);
  int count = 0;
  KX_SHEET_item_t* items = nullptr;
  ASSERT_EQ(KX_SHEET_ask_items(d, NULL_TAG, &count, &items), 0);
  std::vector<KX_SHEET_item_t> all(items, items + count);
  UF_free(items);
  const KX_SHEET_item_t* text = nullptr;
  double view_box[4] = {1e9, 1e9, -1e9, -1e9};
  for (const KX_SHEET_item_t& it : all) {
    if (it.owner == note && it.is_text == 1) text = &it;
    if (it.owner != note && it.is_text == 0) {
      view_box[0] = std::min(view_box[0], it.box[0]);
      view_box[1] = std::min(view_box[1], it.box[1]);
      view_box[2] = std::max(view_box[2], it.box[2]);
      view_box[3] = std::max(view_box[3], it.box[3]);
    }
  }
  ASSERT_NE(text, nullptr);
  // The block's top view shows the 100 x 60 block at the sheet's middle.
  EXPECT_NEAR(view_box[2] - view_box[0], 100, 1.0);
  EXPECT_NEAR(view_box[3] - view_box[1], 60, 1.0);

  const std::string pdf = dir.file("items.pdf");
  const char* names[] = {"ITEMS"};
  ASSERT_EQ(KX_SHEET_write_pdf(part_tag(), names, 1, pdf.c_str()), 0);
  std::istringstream words(ink_boxes_mm(pdf));
  std::string word;
  int seen = 0;
  double b[4];
  while (words >> word >> b[0] >> b[1] >> b[2] >> b[3]) {
    ++seen;
    EXPECT_GE(b[0], text->box[0]) << word;
    EXPECT_GE(b[1], text->box[1]) << word;
    EXPECT_LE(b[2], text->box[2]) << word;
    EXPECT_LE(b[3], text->box[3]) << word;
    // Not a box of the whole line's height: the ink's, with a small margin.
    EXPECT_LT(text->box[3] - text->box[1], (b[3] - b[1]) * 1.6) << word;
  }
  EXPECT_EQ(seen, 3) << ink_boxes_mm(pdf);

  ASSERT_EQ(KX_SHEET_ask_items(d, note, &count, &items), 0);
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) EXPECT_EQ(items[i].owner, note);
  UF_free(items);
  // The drawing itself asked for: everything but the view's strokes, in
  // the same order.
  ASSERT_EQ(KX_SHEET_ask_items(d, d, &count, &items), 0);
  std::vector<KX_SHEET_item_t> without(items, items + count);
  UF_free(items);
  std::vector<KX_SHEET_item_t> expected;
  for (const KX_SHEET_item_t& it : all)
    if (it.owner == note || it.owner == NULL_TAG) expected.push_back(it);
  ASSERT_LT(expected.size(), all.size()) << "the view draws strokes";
  ASSERT_EQ(without.size(), expected.size());
  for (size_t i = 0; i < without.size(); ++i) {
    EXPECT_EQ(without[i].owner, expected[i].owner) << i;
    EXPECT_EQ(without[i].is_text, expected[i].is_text) << i;
    for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(without[i].box[k], expected[i].box[k]) << i;
  }
  EXPECT_NE(KX_SHEET_ask_items(d, note, nullptr, &items), 0);
  EXPECT_NE(KX_SHEET_ask_items(NULL_TAG, NULL_TAG, &count, &items), 0);
}
