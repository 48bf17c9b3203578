// Drawings drawn as sheets: member views through their display records,
// bounds, erase lists and layers; sheet curves; notes, labels, ID symbols and
// dimensions; PDF files of several drawings and the refusal of an empty one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "core/describe.hpp"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "shell_output.hpp"
#include "render/page.hpp"
#include "render/picture.hpp"
#include "render/projection.hpp"
#include "render/render.hpp"
#include "uf_curve.h"
#include "uf_disp.h"
#include "view/view.hpp"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_tabnot.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "uf_view.h"

namespace {

using kx::render::Page;
using kx::render::PageLine;
using kx::render::Pt2;

// Callers add 2>&1 to the command, so when a tool fails its own message is in the returned text
// and shows in the test's failure output.
std::string run(const std::string& command) { return kxtest::shell_output(command); }

// True when the path opens for reading, which is enough to tell whether a refused call left a new
// file behind.
bool exists(const std::string& path) { return std::ifstream(path).good(); }

// Edge lines of a page: open polylines, solid or dashed.
int open_lines(const Page& p, bool dashed) {
  // Adds a bool for each line, 0 or 1. In the last term != binds tighter than &&: with dashed
  // true, a line with an empty dash list gives true != true and is not counted, while one with
  // dashes gives false != true and is.
  int n = 0;
  for (const PageLine& l : p.lines) n += !l.closed && !l.filled && l.stroke.dashes.empty() != dashed;
  return n;
}

// Distance between the points, not a check per coordinate; the default tolerance of a millionth of
// a millimetre absorbs rounding alone.
bool near(Pt2 a, Pt2 b, double tol = 1e-6) { return std::hypot(a.x - b.x, a.y - b.y) <= tol; }

// The filled arrowheads of a page: their tips (the first point).
std::vector<Pt2> arrow_tips(const Page& p) {
  // Any filled outline counts as an arrowhead here, a filled table cell too, so use it on pages
  // whose fills are arrowheads. A filled line must have at least one point.
  std::vector<Pt2> tips;
  for (const PageLine& l : p.lines)
    if (l.filled) tips.push_back(l.points.front());
  return tips;
}

// Finds the first text equal to the whole string, or null. The pointer goes into the page's own
// list, so keep the page in a local while the result is read; a temporary page will do only for a
// comparison with null in the same expression.
const kx::render::PageText* text_of(const Page& p, const std::string& utf8) {
  for (const auto& t : p.texts)
    if (t.utf8 == utf8) return &t;
  return nullptr;
}

// Starts each test from a new session holding one block, 100 x 60 x 40 with its corner at the
// origin. The numbers the tests expect follow from it: a top view is 100 x 60, a front view 100 x
// 40, both centred on the view's reference point.
class Sheet : public ::testing::Test {
 protected:
  // The projection cache is cleared along with the session, so that a test pictures its own block
  // and not a result kept from an earlier one. Tests that loop over cases with a new session per
  // case repeat these same three steps.
  void SetUp() override {
    kxtest::fresh_session();
    kx::render::clear_projection_cache();
    body = kxfix::block(0, 0, 0, 100, 60, 40);
  }
  // Asked anew at each call, so it still gives the right part after a test has closed everything
  // and opened a saved file.
  kx::Part& part() { return kx::session().require_work_part(); }

  // Makes a metric drawing at scale 1 of the given millimetres. Notes, labels and tables made
  // afterwards land on the drawing made last, so a test with several drawings fills one before it
  // makes the next.
  tag_t drawing(const char* name, double width, double height) {
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    // The height comes first in this structure. Swapped, a 297 x 210 sheet would turn into an
    // upright one.
    info.size.custom_size = {height, width};
    info.drawing_scale = 1;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
    tag_t d = NULL_TAG;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a method that returns a tag.
    EXPECT_EQ(UF_DRAW_create_drawing(name, &info, &d), 0);
    // With the border off, the lines on the page are those the test made, which the exact line
    // counts depend on.
    EXPECT_EQ(UF_DRAW_set_border_display(false), 0);
    return d;
  }
  // A model view on the drawing at a reference point, scale 1; bounds
  // relative to the reference point when given.
  tag_t view(tag_t d, const char* model_view, double x, double y, const double* bounds = nullptr) {
    // Looks the model view up by name and places it on the drawing. Without bounds the structure
    // stays zeroed, so use_bounds is off.
    tag_t mv = NULL_TAG, v = NULL_TAG;
    EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(model_view, &mv), 0);
    UF_DRAW_view_info_t info{};
    info.view_scale = 1;
    if (bounds) {
      info.use_bounds = true;
      // Copies as many doubles as the structure's array holds, so the caller's array must be at
      // least that long. The callers give four: left, bottom, right, top.
      std::memcpy(info.bounds, bounds, sizeof info.bounds);
    }
    double ref[2] = {x, y};
    EXPECT_EQ(UF_DRAW_import_view(d, mv, ref, &info, &v), 0);
    return v;
  }
  // Draws the page afresh at each call and returns it by value, so pages taken before and after a
  // change can be compared.
  Page page(tag_t d) { return kx::render::drawing_page(part(), d); }
  // The view draws hidden lines in the font.
  void show_hidden_lines(tag_t v, int font) {
    // Reads the view's record, changes one field and writes it back, which keeps the other
    // settings. A failed ASSERT leaves this method but not the test that called it.
    UF_DRAW_view_prfs_t prefs{};
    ASSERT_EQ(UF_DRAW_ask_view_display(v, &prefs), 0);
    prefs.hidden_line_font = font;
    ASSERT_EQ(UF_DRAW_set_view_display(v, &prefs), 0);
  }
  // The part's view style changed by `change`.
  void change_view_style(const std::function<void(UF_DRF_view_style_defaults_t&)>& change) {
    // The style belongs to the part, not to a view, and views already on a drawing follow it at
    // their next picture. It is read first so that `change` alters just the fields it names.
    UF_DRF_view_style_defaults_t style{};
    ASSERT_EQ(UF_DRF_ask_view_style_defaults(&style), 0);
    change(style);
    ASSERT_EQ(UF_DRF_set_view_style_defaults(&style), 0);
  }

  tag_t body = NULL_TAG;
  kxtest::TempDir dir;
};

// ---- member views

// A custom sheet size is a positive number within the model's size: what a
// configuration gives beyond it (1e308, inf) is refused, not drawn on.
TEST_F(Sheet, CustomSizesBeyondTheModelAreRefused) {
  // The limit lies between 500000, still made, and 500001, refused. HUGE_VAL is infinity. NAN
  // needs its own row because each comparison with it is false, so a test for too large or too
  // small alone would let it pass.
  const struct {
    double width, height;
    bool made;
  } sizes[] = {{1189, 841, true},  {500000, 297, true}, {500001, 297, false}, {1e308, 297, false},
               {297, 1e308, false}, {HUGE_VAL, 297, false}, {NAN, 297, false}, {0, 297, false},
               {-420, 297, false}};
  int n = 0;
  for (const auto& z : sizes) {
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    info.size.custom_size = {z.height, z.width};
    info.drawing_scale = 1;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
    tag_t d = NULL_TAG;
    // A name of its own for each case, so that a refusal comes from the size and not from a name
    // already taken.
    const std::string name = "SIZE_" + std::to_string(n++);
    EXPECT_EQ(UF_DRAW_create_drawing(name.c_str(), &info, &d) == 0, z.made) << z.width << " x " << z.height;
    // The tag starts as NULL_TAG, so this also checks that a refused call hands back no drawing.
    EXPECT_EQ(d != NULL_TAG, z.made);
  }
}

TEST_F(Sheet, MemberViewDrawsHiddenLinesAsItsDisplayRecordSays) {
  // Seen from the isometric direction the block's 12 edges split into 9 in sight and 3 that meet
  // at the far corner. With removal on, those 3 are left out or dashed by their font; with removal
  // off, all 12 are plain solid lines.
  struct Case {
    const char* name;
    int removal, hidden_font;
    int solid, dashed;
  } cases[] = {
      {"hidden lines left out (the default)", 1, 0, 9, 0},
      {"hidden lines dashed", 1, UF_OBJ_FONT_DASHED, 9, 3},
      {"no hidden-line removal: all edges solid", 0, 0, 12, 0},
  };
  tag_t d = drawing("ISO", 297, 210);
  tag_t v = view(d, "TFR-ISO", 150, 100);
  // One view serves every case. Each case sets both the removal switch and the font, so nothing
  // carries over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UF_DRAW_view_prfs_t prefs{};
    ASSERT_EQ(UF_DRAW_ask_view_display(v, &prefs), 0);
    prefs.hidden_line_removal = c.removal;
    prefs.hidden_line_font = c.hidden_font;
    ASSERT_EQ(UF_DRAW_set_view_display(v, &prefs), 0);
    Page p = page(d);
    EXPECT_EQ(open_lines(p, false), c.solid);
    EXPECT_EQ(open_lines(p, true), c.dashed);
  }
}

TEST_F(Sheet, ViewSitsAtItsReferencePointAndScale) {
  tag_t d = drawing("TOP", 297, 210);
  tag_t v = view(d, "TOP", 150, 100);
  // The scale changes after the view is placed and the reference point must stay: x is 150 plus
  // and minus 100 * 0.5 / 2, so 125 to 175, and y is 100 plus and minus 60 * 0.5 / 2, so 85 to
  // 115.
  ASSERT_EQ(UF_DRAW_set_view_scale(v, 0.5), 0);
  Page p = page(d);
  // The block's 100 x 60 top, centred on the reference point at half size.
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  // Takes the extremes over all points on the page. That gives the view's extent because the
  // drawing holds nothing else.
  for (const PageLine& l : p.lines)
    for (Pt2 q : l.points)
      x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  EXPECT_NEAR(x0, 125, 1e-6);
  EXPECT_NEAR(x1, 175, 1e-6);
  EXPECT_NEAR(y0, 85, 1e-6);
  EXPECT_NEAR(y1, 115, 1e-6);
}

TEST_F(Sheet, ManualBoundsClipTheView) {
  tag_t d = drawing("CLIP", 297, 210);
  // Relative to the reference point (150, 100), these are sheet x 90 to 160 and y 60 to 140. The
  // block stands at x 100 to 200 and y 70 to 130, so just its right part falls outside.
  const double bounds[4] = {-60, -40, 10, 40};   // the block's left 60 of 100 mm
  view(d, "TOP", 150, 100, bounds);
  Page p = page(d);
  ASSERT_FALSE(p.lines.empty());
  // Without this a picture that dropped the crossing edges entirely would also pass the limit
  // test; some point has to lie on the bound itself.
  bool cut = false;
  for (const PageLine& l : p.lines)
    for (Pt2 q : l.points) {
      EXPECT_LE(q.x, 160 + 1e-6);
      cut = cut || std::fabs(q.x - 160) < 1e-6;
    }
  EXPECT_TRUE(cut) << "the top and bottom edges end at the bound";
  EXPECT_EQ(open_lines(p, false), 3) << "the right edge is outside; top, bottom and left edges stay";
}

TEST_F(Sheet, ViewShowsNothingErasedFromItOrOnALayerItHides) {
  struct Case {
    const char* name;
    // Takes the view's name because the calls used here address a view by name. The lambdas reach
    // `body` through the fixture, so they see the block made anew inside the loop and not the one
    // present when the table was built.
    std::function<void(const char* view_name)> hide;
  } cases[] = {
      {"erased from the view", [&](const char* v) { EXPECT_EQ(uc6400(v, body), 0); }},
      {"on a layer the view hides",
       [&](const char* v) {
         EXPECT_EQ(UF_OBJ_set_layer(body, 20), 0);
         // Entry i stands for layer i + 1, so layers[19] is layer 20, where the block was just
         // put. 1 shows a layer in the view and 0 hides it.
         int layers[256];
         for (int& l : layers) l = 1;
         layers[19] = 0;
         EXPECT_EQ(uc6447(v, layers), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new session per case, since hiding changes the view's erase list or the block's layer for
    // good and would reach into the next case.
    kxtest::fresh_session();
    kx::render::clear_projection_cache();
    body = kxfix::block(0, 0, 0, 100, 60, 40);
    tag_t d = drawing("TWO", 297, 210);
    // The top view spans x 30 to 130 and the front view 170 to 270. The gap lets the check for x >
    // 160 below tell which view a line belongs to.
    tag_t hiding = view(d, "TOP", 80, 100), showing = view(d, "FRONT", 220, 100);
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(UF_OBJ_ask_name(hiding, name), 0);
    c.hide(name);
    Page p = page(d);
    // The front view gives four lines, not more, because the rear edges fall behind the front ones
    // and hidden lines are left out by default.
    EXPECT_EQ(open_lines(p, false), 4) << "only the other view's rectangle";
    for (const PageLine& l : p.lines)
      for (Pt2 q : l.points) EXPECT_GT(q.x, 160) << "nothing of the hiding view";
    (void)showing;
  }
}

// A member view keeps the layers shown when it was made: the statuses
// changed afterwards (as a sheet run gives the user's back at its end) do
// not change what it draws, and the view's layer settings do.
TEST_F(Sheet, MemberViewKeepsTheLayersShownWhenItWasMade) {
  // The layer's status is set once before the view is made and once after. The first two rows show
  // that the first setting decides; the third shows that writing the view's own layer table
  // overrides it.
  struct Case {
    const char* name;
    int status_when_made, status_after;
    bool reset_view_layers;   // uc6447 with every layer visible after the change
    int edges;                // of the view's picture of the block on layer 20
  } cases[] = {
      {"made with the layer off, drawn after it came back", UF_LAYER_INACTIVE_LAYER, UF_LAYER_ACTIVE_LAYER, false, 0},
      {"made with the layer on, drawn after it went off", UF_LAYER_ACTIVE_LAYER, UF_LAYER_INACTIVE_LAYER, false, 4},
      {"made with the layer off, then shown by the view's own settings", UF_LAYER_INACTIVE_LAYER,
       UF_LAYER_ACTIVE_LAYER, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::fresh_session();
    kx::render::clear_projection_cache();
    body = kxfix::block(0, 0, 0, 100, 60, 40);
    ASSERT_EQ(UF_OBJ_set_layer(body, 20), 0);
    // Must come before view(): what the view keeps is the status at the moment it is made.
    ASSERT_EQ(UF_LAYER_set_status(20, c.status_when_made), 0);
    tag_t d = drawing("LAYERS", 297, 210);
    // Fixed bounds, sheet x 10 to 290 and y 10 to 200, leave ample room round the block whether or
    // not its layer was on when the view was made. The temporary array lives until the call
    // returns, and view() has copied it by then.
    tag_t v = view(d, "TOP", 150, 100, std::array<double, 4>{-140, -90, 140, 100}.data());
    ASSERT_EQ(UF_LAYER_set_status(20, c.status_after), 0);
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(UF_OBJ_ask_name(v, name), 0);
    int layers[256];
    ASSERT_EQ(uc6446(name, layers), 0);
    // The part's layer status has already changed by now, so a view that read the part's present
    // status would report the opposite value here.
    EXPECT_EQ(layers[19], c.status_when_made == UF_LAYER_INACTIVE_LAYER ? 0 : 1) << "the view reports its own layers";
    if (c.reset_view_layers) {
      // All 256 entries are written, not just layer 20, as the call takes the whole table.
      for (int& l : layers) l = 1;
      ASSERT_EQ(uc6447(name, layers), 0);
    }
    EXPECT_EQ(open_lines(page(d), false), c.edges);
    // The list of objects shown has to agree with the picture: the block is in it once when edges
    // are drawn and absent when none are.
    std::vector<tag_t> shown = kx::objects_shown(part(), v);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), body), c.edges ? 1 : 0) << "what the dump and fits read";
  }
}

TEST_F(Sheet, SheetCurvesStandOnTheSheetAndNotInTheModel) {
  tag_t d = drawing("FRAME", 297, 210);
  view(d, "TOP", 150, 100);
  int model_lines_before = 0;
  {
    // The count of model lines is taken in model display, before the sheet line exists. Opening
    // the drawing again afterwards makes the next curve a sheet curve; left in model display, it
    // would be made in the model.
    ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), 0);
    model_lines_before = static_cast<int>(kx::render::window_page(true).lines.size());
    ASSERT_EQ(UF_DRAW_open_drawing(d), 0);
  }
  UF_CURVE_line_t frame{{10, 10, 0}, {287, 10, 0}};
  tag_t line = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_line(&frame, &line), 0);
  Page p = page(d);
  bool drawn = false;
  // The line is known by its two end points in sheet millimetres. It keeps these though the view
  // on the same sheet maps the model elsewhere.
  for (const PageLine& l : p.lines)
    drawn = drawn || (l.points.size() == 2 && near(l.points[0], {10, 10}) && near(l.points[1], {287, 10}));
  EXPECT_TRUE(drawn) << "the sheet line at its sheet millimetres";
  EXPECT_EQ(open_lines(p, false), 5) << "the view's four edges and the sheet line; the line is in no view";
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), 0);
  // Back in the model the count is unchanged, so the sheet line has not entered the model's
  // picture.
  EXPECT_EQ(static_cast<int>(kx::render::window_page(true).lines.size()), model_lines_before);
}

// The drawing display the part keeps decides the ink: under monochrome a
// yellow frame line and its note print in the foreground colour (black on
// white), otherwise in their own colours; a part never set prints in colour.
TEST_F(Sheet, MonochromeDisplayPrintsEverythingInTheForegroundColour) {
  // The -1 row leaves the part's display record untouched, which needs a part no other row has
  // set; hence the new session in the loop.
  struct Case {
    const char* name;
    int set;   // -1: never set, else the monochrome switch
    bool black;
  } cases[] = {
      {"never set", -1, false},
      {"monochrome", 1, true},
      {"colours", 0, false},
  };
  const kx::render::Rgb yellow = kx::render::colour_of_index(211), black{0, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::fresh_session();
    kx::render::clear_projection_cache();
    body = kxfix::block(0, 0, 0, 100, 60, 40);
    tag_t d = drawing("INK", 297, 210);
    view(d, "TOP", 150, 100);
    if (c.set >= 0) {
      UF_DISP_drawing_display_t display{};
      // Read before writing, so the fields other than the two set here keep the part's values.
      ASSERT_EQ(UF_DISP_ask_drawing_display(&display), 0);
      display.monochrome_display = static_cast<char>(c.set);
      display.foreground_color = 216;   // white: prints black on the white sheet
      ASSERT_EQ(UF_DISP_set_drawing_display(&display), 0);
    }
    // The drawing must be the one displayed before the line and the note are made, so that both
    // land on the sheet.
    ASSERT_EQ(UF_DRAW_open_drawing(d), 0);
    UF_CURVE_line_t frame{{10, 10, 0}, {287, 10, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&frame, &line), 0);
    ASSERT_EQ(UF_OBJ_set_color(line, 211), 0);
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
    mpi[UF_DRF_MPI_TEXT_COLOR] = 211;   // the note text's colour
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr), 0);
    char text[] = "ZERO";
    char* lines[] = {text};
    double at[3] = {20, 20, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, at, UF_DRF_NOTE_HORIZONTAL, &note), 0);
    Page p = page(d);
    // Points into `p`, so the page must stay alive until the colour has been compared. If several
    // lines matched, the last would be taken.
    const PageLine* drawn = nullptr;
    for (const PageLine& l : p.lines)
      if (l.points.size() == 2 && near(l.points[0], {10, 10}) && near(l.points[1], {287, 10})) drawn = &l;
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(text_of(p, "ZERO"), nullptr);
    EXPECT_TRUE(drawn->stroke.colour == (c.black ? black : yellow));
    EXPECT_TRUE(text_of(p, "ZERO")->colour == (c.black ? black : yellow));
  }
}

// ---- annotations

TEST_F(Sheet, NoteLinesStandByTheirAlignment) {
  // The alignments number a 3 x 3 grid row by row: the column picks the anchor and the row the
  // height. Two lines of size 5 with a space of 5 make a block of 15. Top: the first baseline is
  // at -5. Middle: 7.5 - 5 = 2.5. Bottom: the last baseline is at 0 and the first 10 above it.
  struct Case {
    int alignment;
    kx::render::Anchor anchor;
    double first_baseline;   // of line 1, from the origin's y, with size 5 and line space 1
  } cases[] = {
      {1, kx::render::Anchor::bottom_left, -5},       // top left: the block hangs below
      {5, kx::render::Anchor::bottom_centre, 2.5},    // middle: 15 mm block about the origin
      {9, kx::render::Anchor::bottom_right, 10},      // bottom right: the last line on the origin
  };
  tag_t d = drawing("NOTES", 297, 210);
  view(d, "TOP", 150, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
    mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = c.alignment;
    mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = 5;
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr), 0);
    // The notes of earlier cases stay on the drawing, so each text carries its alignment number to
    // be found on its own.
    std::string first = "FIRST " + std::to_string(c.alignment), second = "SECOND " + std::to_string(c.alignment);
    // The call takes char* entries, so they point into the two strings, which must outlive it.
    char* lines[] = {first.data(), second.data()};
    double at[3] = {200, 50, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(2, lines, at, UF_DRF_NOTE_HORIZONTAL, &note), 0);
    Page p = page(d);
    const auto* t1 = text_of(p, first);
    const auto* t2 = text_of(p, second);
    ASSERT_TRUE(t1 && t2);
    EXPECT_EQ(t1->anchor, c.anchor);
    EXPECT_NEAR(t1->origin.x, 200, 1e-9);
    EXPECT_NEAR(t1->origin.y, 50 + c.first_baseline, 1e-9);
    EXPECT_NEAR(t1->origin.y - t2->origin.y, 10, 1e-9) << "one line and one line space apart";
    EXPECT_DOUBLE_EQ(t1->height, 5);
  }
}

// Stacked label lines stand one size and the general text's line spacing
// apart, whether the spacing came through the preference arrays or the
// lettering record: stacked coordinate labels assume it.
TEST_F(Sheet, LabelLinesStandByTheGeneralTextLineSpacing) {
  // The order of the rows matters. The first expects the spacing still at its untouched value of
  // 1.0 before it sets 0.65; the second then changes the same part through the lettering record.
  struct Case {
    const char* name;
    bool through_lettering;
    double spacing;
  } cases[] = {
      {"real preference 47", false, 0.65},
      {"lettering record", true, 0.5},
  };
  tag_t d = drawing("PITCH", 297, 210);
  view(d, "TOP", 150, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.through_lettering) {
      UF_DRF_lettering_preferences_t l{};
      ASSERT_EQ(UF_DRF_ask_lettering_preferences(&l), 0);
      l.general_text.line_space_factor = c.spacing;
      ASSERT_EQ(UF_DRF_set_lettering_preferences(&l), 0);
    }
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
    // In the lettering case the arrays are read after the record was written, so 0.5 here proves
    // that both ways reach one setting.
    EXPECT_DOUBLE_EQ(mpr[UF_DRF_MPR_GENERAL_TEXT_LINE_SPACING], c.through_lettering ? c.spacing : 1.0)
        << "the arrays show the lettering's spacing";
    mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = 4;
    // In the lettering case the array entry goes back as it was read. Writing the arrays, here for
    // the text size, must not undo the spacing set through the record.
    if (!c.through_lettering) mpr[UF_DRF_MPR_GENERAL_TEXT_LINE_SPACING] = c.spacing;
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr), 0);
    std::string first = std::string("NAME ") + c.name, second = std::string("X ") + c.name;
    char* lines[] = {first.data(), second.data()};
    double at[3] = {230, 160, 0}, end[3] = {200, 130, 0};
    tag_t label = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_label(2, lines, at, UF_DRF_leader_attach_screen, nullptr, end, &label), 0);
    Page p = page(d);
    const auto* t1 = text_of(p, first);
    const auto* t2 = text_of(p, second);
    ASSERT_TRUE(t1 && t2);
    // From baseline to baseline is one text size plus the space, which is a factor of that size: 4
    // * 1.65 = 6.6 in the first case and 4 * 1.5 = 6 in the second.
    EXPECT_NEAR(t1->origin.y - t2->origin.y, 4 * (1 + c.spacing), 1e-9);
    UF_DRF_lettering_preferences_t l{};
    ASSERT_EQ(UF_DRF_ask_lettering_preferences(&l), 0);
    EXPECT_DOUBLE_EQ(l.general_text.line_space_factor, c.spacing) << "and the lettering the arrays' spacing";
  }
}

TEST_F(Sheet, AspectRatioNarrowsNoteTextsAndRightAlignmentFollows) {
  tag_t d = drawing("ASPECT", 297, 210);
  view(d, "TOP", 150, 100);
  double widths[2] = {0, 0};
  // Full width first, then half; nothing but the aspect, the last digit and the height on the
  // sheet differs between the two notes.
  const double aspects[2] = {1.0, 0.5};
  for (int i = 0; i < 2; ++i) {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
    mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT] = aspects[i];
    mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = 3;   // top right
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr), 0);
    std::string text = "WIDTH " + std::to_string(i);
    char* lines[] = {text.data()};
    double at[3] = {250, 50 + 20.0 * i, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, at, UF_DRF_NOTE_HORIZONTAL, &note), 0);
    Page p = page(d);
    const auto* t = text_of(p, text);
    ASSERT_NE(t, nullptr);
    widths[i] = kx::render::text_width(*t);
    EXPECT_EQ(t->anchor, kx::render::Anchor::bottom_right);
  }
  // Half the aspect gives half the width. The tolerance is 1 percent of the full width, which
  // leaves room for the different last digits of the two texts.
  EXPECT_NEAR(widths[1], widths[0] / 2, widths[0] * 0.01);
}

TEST_F(Sheet, ChineseNotesInTheTableFontsHaveEveryGlyph) {
  tag_t d = drawing("CN", 297, 210);
  view(d, "TOP", 150, 100);
  char text[] = "\xb5\xe7\xbc\xab E01 \xb7\xc5\xb5\xe7\xbc\xe4\xcf\xb6";   // 电极 E01 放电间隙, code page 936
  char* lines[] = {text};
  double at[3] = {20, 20, 0};
  tag_t note = NULL_TAG;
  // The font preference is read when a note is made, so changing it between the calls leaves three
  // notes with the same text, one in each font, on one page.
  for (int font = 1; font <= 3; ++font) {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
    mpi[UF_DRF_MPI_TEXT_FONT] = font;
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr), 0);
    ASSERT_EQ(UF_DRF_create_note(1, lines, at, UF_DRF_NOTE_HORIZONTAL, &note), 0);
  }
  Page p = page(d);
  // The count is checked first: if a note were missing from the page, the loop below would pass
  // without having looked at its font.
  ASSERT_EQ(p.texts.size(), 3u);
  for (const auto& t : p.texts) {
    EXPECT_EQ(t.utf8, "电极 E01 放电间隙");
    // The characters the family lacks come back as text, so an empty result means that each one
    // can be drawn. The page holds UTF-8 though the note was given in code page 936.
    EXPECT_EQ(kx::render::missing_glyphs(t.utf8, t.family), "") << t.family;
    EXPECT_GT(kx::render::text_width(t), 0);
  }
}

TEST_F(Sheet, IdSymbolsDrawTheirShapeAndTexts) {
  // Size 10 puts the outline's corners 5 from the centre for all but the square, whose half side
  // is 5. The hexagon has a flat top at 5 * sin 60 = 4.330127. The upward triangle has its tip at
  // 5, the downward one its flat side at 5 * sin 30 = 2.5.
  struct Case {
    int shape;
    bool divided;
    double top;   // highest point of the outline above the centre, for size 10
  } cases[] = {
      {UF_DRF_sym_circle, false, 5},          {UF_DRF_sym_divided_circle, true, 5},
      {UF_DRF_sym_square, false, 5},          {UF_DRF_sym_divided_square, true, 5},
      {UF_DRF_sym_hexagon, false, 4.330127},  {UF_DRF_sym_divided_hexagon, true, 4.330127},
      {UF_DRF_sym_triangle_up, false, 5},     {UF_DRF_sym_triangle_down, false, 2.5},
  };
  tag_t d = drawing("SYM", 297, 210);
  view(d, "TOP", 150, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    kx::Part& pt = part();
    // Symbols pile up on the one drawing. The counts taken here mark where the new one begins,
    // which relies on the page listing a new annotation's lines and texts after those already
    // there.
    size_t lines_before = page(d).lines.size(), texts_before = page(d).texts.size();
    char upper[] = "E1", lower[] = "3";
    // The centre moves 40 mm per shape number, which keeps the symbols apart. The leader ends 15
    // to the right and 20 below, so it cannot be taken for a divider.
    double at[3] = {40.0 * c.shape, 180, 0}, leader_end[3] = {40.0 * c.shape + 15, 160, 0};
    tag_t sym = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_id_symbol(c.shape, upper, lower, at, UF_DRF_with_leader, UF_DRF_leader_attach_screen,
                                      nullptr, leader_end, &sym),
              0);
    Page p = kx::render::drawing_page(pt, d);
    std::vector<PageLine> added(p.lines.begin() + static_cast<long>(lines_before), p.lines.end());
    const PageLine* outline = nullptr;
    int dividers = 0, leaders = 0, arrows = 0;
    for (const PageLine& l : added) {
      if (l.closed && !l.filled) outline = &l;
      if (l.filled) ++arrows;
      // A divider is a two-point line with both ends at the height of the centre, 180.
      if (!l.closed && l.points.size() == 2 && std::fabs(l.points[0].y - 180) < 1e-9 &&
          std::fabs(l.points[1].y - 180) < 1e-9)
        ++dividers;
      // Matches the leader by its last point. The arrowhead ends at the same place but is filled,
      // so it is counted apart.
      if (!l.closed && !l.filled && near(l.points.back(), {leader_end[0], leader_end[1]})) ++leaders;
    }
    ASSERT_NE(outline, nullptr);
    double top = -1e9;
    for (Pt2 q : outline->points) top = std::max(top, q.y - 180);
    EXPECT_NEAR(top, c.top, 1e-5);
    EXPECT_EQ(dividers, c.divided ? 1 : 0);
    EXPECT_EQ(leaders, 1);
    EXPECT_EQ(arrows, 1) << "the leader's arrowhead";
    size_t texts = p.texts.size() - texts_before;
    // Both texts are handed over for each shape, yet an undivided one shows just the upper; its
    // lower text is dropped from the page.
    EXPECT_EQ(texts, c.divided ? 2u : 1u) << "divided shapes show both texts";
    EXPECT_EQ(p.texts[texts_before].utf8, "E1");
  }
}

// Points at two corners of the block, made in the model before any drawing.
struct Corners {
  // NULL_TAG until corner_points() has filled them in.
  tag_t low = NULL_TAG, high = NULL_TAG;
};
// Both points lie on the top face, at opposite corners: 100 apart in x and 60 in y, which are the
// dimension values expected later. They have to exist before a drawing is displayed, since a curve
// made then stands on the sheet and not in the model.
Corners corner_points() {
  Corners c;
  double a[3] = {0, 0, 40}, b[3] = {100, 60, 40};
  EXPECT_EQ(UF_CURVE_create_point(a, &c.low), 0);
  EXPECT_EQ(UF_CURVE_create_point(b, &c.high), 0);
  return c;
}

// Names an object as seen in one view. The structure is initialised by the library before the two
// tags are set, so its other fields hold defined values and not what was on the stack.
UF_DRF_object_t record(tag_t object, tag_t view) {
  UF_DRF_object_t r;
  UF_DRF_init_object_structure(&r);
  r.object_tag = object;
  r.object_view_tag = view;
  return r;
}

// The part's view style decides which hidden edges are drawn hidden: in a
// front view the block's rear edges lie behind its front edges, hidden by
// those edges alone; with edges hidden by edges off they are drawn as
// visible (on the front edges), so no dashed line is left.
TEST_F(Sheet, EdgesHiddenByEdgesAreDrawnAsTheViewStyleSays) {
  tag_t d = drawing("FRONT", 297, 210);
  tag_t v = view(d, "FRONT", 150, 100);
  show_hidden_lines(v, UF_OBJ_FONT_DASHED);
  // Kept as a copy, to be set against the page drawn after the style has changed.
  const Page hidden = page(d);
  EXPECT_GT(open_lines(hidden, true), 0) << "a new part hides edges behind edges";

  change_view_style([](UF_DRF_view_style_defaults_t& s) { s.edges_hidden_by_edges = false; });
  const Page shown = page(d);
  EXPECT_EQ(open_lines(shown, true), 0);
  // The totals must agree: the dashed lines have turned solid, and none was lost or added.
  EXPECT_EQ(open_lines(shown, false), open_lines(hidden, false) + open_lines(hidden, true));
}

// With reference edges only, a view draws the hidden lines of the edges its
// annotations refer to and no others; a new part draws them all.
TEST_F(Sheet, ReferenceEdgesOnlyKeepsTheHiddenLinesOfReferencedEdges) {
  tag_t d = drawing("ISO", 297, 210);
  tag_t v = view(d, "TFR-ISO", 150, 100);
  show_hidden_lines(v, UF_OBJ_FONT_DASHED);
  ASSERT_EQ(open_lines(page(d), true), 3) << "the three edges at the far corner";

  // The hidden-line font stays dashed, so the drop from 3 lines to 0 comes from this switch alone.
  change_view_style([](UF_DRF_view_style_defaults_t& s) { s.reference_edges_only = true; });
  EXPECT_EQ(open_lines(page(d), true), 0) << "no annotation refers to a hidden edge";

  // A label on the hidden edge from (0, 60, 0) to (100, 60, 0).
  tag_t far_edge = NULL_TAG;
  // The call makes this list for the caller, who deletes it once the edge has been found; the
  // edge's tag stays good after that.
  uf_list_p_t edges = nullptr;
  ASSERT_EQ(UF_MODL_ask_body_edges(body, &edges), 0);
  int count = 0;
  ASSERT_EQ(UF_MODL_ask_list_count(edges, &count), 0);
  for (int i = 0; i < count && far_edge == NULL_TAG; ++i) {
    tag_t e = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_list_item(edges, i, &e), 0);
    double p1[3], p2[3];
    int n = 0;
    ASSERT_EQ(UF_MODL_ask_edge_verts(e, p1, p2, &n), 0);
    // Both ends at y 60 and z 0 pick out one edge of the block, the lower rear one. The
    // coordinates are compared exactly, as the block's measures are whole numbers; n == 2 makes
    // sure both ends were given.
    if (n == 2 && p1[1] == 60 && p2[1] == 60 && p1[2] == 0 && p2[2] == 0) far_edge = e;
  }
  UF_MODL_delete_list(&edges);
  ASSERT_NE(far_edge, NULL_TAG);
  // The record ties the label to the edge itself in this view, which is what turns it into a
  // referenced edge; a label attached to a mere screen point would name no edge.
  UF_DRF_object_t target = record(far_edge, v);
  double at[3] = {40, 40, 0}, on_edge[3] = {50, 60, 0};
  char line[] = "E";
  char* lines[] = {line};
  tag_t label = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_label(1, lines, at, UF_DRF_leader_attach_object, &target, on_edge, &label), 0);
  // One of the three hidden lines comes back, the labelled edge's; the other two at the far corner
  // stay out.
  EXPECT_EQ(open_lines(page(d), true), 1);
}

TEST_F(Sheet, DimensionsHaveArrowsExtensionLinesAndTheirTextAndFollowTheirView) {
  Corners pts = corner_points();
  tag_t d = drawing("DIM", 297, 210);
  tag_t v = view(d, "TOP", 150, 100);   // the block spans x 100..200, y 70..130
  // The same two records serve both dimensions: their distance is 100 along x and 60 along y,
  // which gives the texts 100.00 and 60.00.
  UF_DRF_object_t a = record(pts.low, v), b = record(pts.high, v);
  // The horizontal dimension takes its line's height y = 60 from its place, the vertical one its
  // line's x = 220.
  double horizontal_at[3] = {150, 60, 0}, vertical_at[3] = {220, 100, 0};
  tag_t h = NULL_TAG, w = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, nullptr, horizontal_at, &h), 0);
  ASSERT_EQ(UF_DRF_create_vertical_dim(&a, &b, nullptr, vertical_at, &w), 0);

  // Checks the whole picture for a view shifted by dx and dy. A fatal assertion inside returns
  // from the lambda alone, so the test goes on; the SCOPED_TRACE around each call says which state
  // failed.
  auto check = [&](double dx, double dy) {
    Page p = page(d);
    std::vector<Pt2> tips = arrow_tips(p);
    // Two arrowheads per dimension, and nothing else on the page is filled.
    ASSERT_EQ(tips.size(), 4u);
    auto has_tip = [&](Pt2 q) {
      for (Pt2 t : tips)
        if (near(t, q)) return true;
      return false;
    };
    // Horizontal: feet at x 100 and 200 on the line y = 60; vertical: at y 70 and 130 on x = 220.
    EXPECT_TRUE(has_tip({100 + dx, 60}));
    // A foot follows the view along the measured direction only: x moves by dx, while the
    // dimension line stays at y = 60 where it was placed. For the vertical dimension it is the
    // other way round.
    EXPECT_TRUE(has_tip({200 + dx, 60}));
    EXPECT_TRUE(has_tip({220, 70 + dy}));
    EXPECT_TRUE(has_tip({220, 130 + dy}));
    // Extension lines leave the feet by the gap and run past the dimension line.
    int extensions = 0;
    for (const PageLine& l : p.lines) {
      if (l.points.size() != 2 || l.filled) continue;
      Pt2 s = l.points[0], e = l.points[1];
      // The lower foot is at (100, 70): the line starts 1 below it at y 69 and ends at 58, which
      // is 2 past the dimension line at 60. After the shift by (10, -5) it runs from (110, 64) to
      // (110, 58).
      if (near(s, {100 + dx, 70 + dy - 1}) && near(e, {100 + dx, 58})) ++extensions;
      if (near(s, {200 + dx, 130 + dy - 1}) && near(e, {200 + dx, 58})) ++extensions;
      if (near(s, {100 + dx + 1, 70 + dy}) && near(e, {222, 70 + dy})) ++extensions;
      if (near(s, {200 + dx + 1, 130 + dy}) && near(e, {222, 130 + dy})) ++extensions;
    }
    EXPECT_EQ(extensions, 4);
    ASSERT_NE(text_of(p, "100.00"), nullptr);
    ASSERT_NE(text_of(p, "60.00"), nullptr);
    EXPECT_NEAR(text_of(p, "60.00")->angle, 90, 1e-9) << "a vertical dimension's text stands along its line";
  };
  {
    SCOPED_TRACE("as made");
    check(0, 0);
  }
  // From (150, 100) to (160, 95), hence the shift of 10 and -5 checked below.
  double moved[2] = {160, 95};
  ASSERT_EQ(UF_DRAW_set_drawing_ref_pt(d, v, moved), 0);
  {
    SCOPED_TRACE("the view moved: the feet move with it, the texts stay");
    check(10, -5);
  }
}

TEST_F(Sheet, DimensionTextsShowTheModelAsItIsNow) {
  Corners pts = corner_points();
  tag_t d = drawing("DIM", 297, 210);
  tag_t v = view(d, "TOP", 150, 100);
  UF_DRF_object_t a = record(pts.low, v), b = record(pts.high, v);
  double at[3] = {150, 60, 0};
  tag_t h = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, nullptr, at, &h), 0);
  ASSERT_NE(text_of(page(d), "100.00"), nullptr);

  // The far corner moves 20 along X with no view update between: the sheet shows 120.
  double shift[3] = {20, 0, 0}, matrix[12];
  // Fills `matrix` with the translation for the transformation call that follows.
  uf5943(shift, matrix);
  // The call takes its switches by address, so each needs a variable. The status starts at -1, so
  // a 0 afterwards must have been written by the call.
  int one = 1, move = 1, keep_layer = 0, no_trace = 2, status = -1;
  tag_t trace = NULL_TAG;
  // The point is moved and not copied, so the tag held by the dimension's record still names it,
  // now at x = 120.
  uf5947(matrix, &pts.high, &one, &move, &keep_layer, &no_trace, nullptr, &trace, &status);
  ASSERT_EQ(status, 0);
  Page p = page(d);
  EXPECT_NE(text_of(p, "120.00"), nullptr);
  // The old value must be gone as well, or the sheet would show both.
  EXPECT_EQ(text_of(p, "100.00"), nullptr);
}

TEST_F(Sheet, LabelLeaderEndsInAnArrowAtItsPoint) {
  tag_t d = drawing("LBL", 297, 210);
  view(d, "TOP", 150, 100);
  char text[] = "CORNER";
  char* lines[] = {text};
  double at[3] = {230, 160, 0}, end[3] = {200, 130, 0};
  tag_t label = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_label(1, lines, at, UF_DRF_leader_attach_screen, nullptr, end, &label), 0);
  Page p = page(d);
  ASSERT_NE(text_of(p, "CORNER"), nullptr);
  std::vector<Pt2> tips = arrow_tips(p);
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_TRUE(near(tips[0], {200, 130}));
  bool leader = false;
  // The leader has three points: its start beside the text, the end of the horizontal stub, and
  // the tip at the point the label was made for. An extra or missing corner would leave `leader`
  // false.
  for (const PageLine& l : p.lines)
    if (!l.filled && l.points.size() == 3 && near(l.points.back(), {200, 130})) {
      leader = true;
      EXPECT_LT(l.points[0].x, 230) << "it leaves the text on its left, the default side";
      EXPECT_NEAR(l.points[0].y, l.points[1].y, 1e-9) << "through a horizontal stub";
    }
  EXPECT_TRUE(leader);
}

// A label made with its text above the leader stands on the stub, which
// runs under the text from its far side; one made before keeps its text
// beside the stub. The setting stays with each label through the part file
// and shows in the dump; a value other than 0 or 1 is refused.
TEST_F(Sheet, LabelTextAboveTheLeaderStandsOnItsStub) {
  tag_t d = drawing("ABOVE", 297, 210);
  view(d, "TOP", 150, 100);
  // The refused value must leave the setting alone, as the question after it shows by still giving
  // 0.
  EXPECT_NE(UF_DRF_set_text_above_leader(2), 0);
  int above = -1;
  ASSERT_EQ(UF_DRF_ask_text_above_leader(&above), 0);
  EXPECT_EQ(above, 0) << "the host's default: beside";
  char beside_text[] = "BESIDE", above_text[] = "ABOVE";
  char* beside_lines[] = {beside_text};
  char* above_lines[] = {above_text};
  double beside_at[3] = {230, 60, 0}, beside_end[3] = {200, 30, 0};
  double above_at[3] = {230, 160, 0}, above_end[3] = {200, 130, 0};
  tag_t beside = NULL_TAG, on_stub = NULL_TAG;
  // Made while the setting is off. Turning it on afterwards must not reach this label, which is
  // why the two are made in this order.
  ASSERT_EQ(UF_DRF_create_label(1, beside_lines, beside_at, UF_DRF_leader_attach_screen, nullptr, beside_end, &beside),
            0);
  ASSERT_EQ(UF_DRF_set_text_above_leader(1), 0);
  ASSERT_EQ(UF_DRF_create_label(1, above_lines, above_at, UF_DRF_leader_attach_screen, nullptr, above_end, &on_stub),
            0);
  // Saving, closing and reopening drops all tags taken so far: d, beside and on_stub are not to be
  // used below this point.
  const std::string file = dir.file("above.prt");
  ASSERT_EQ(UF_PART_save_as(file.c_str()), 0);
  ASSERT_EQ(UF_PART_close_all(), 0);
  tag_t reopened = NULL_TAG;
  UF_PART_load_status_t status{};
  ASSERT_EQ(UF_PART_open(file.c_str(), &reopened, &status), 0);
  UF_PART_free_load_status(&status);
  ASSERT_EQ(UF_DRF_ask_text_above_leader(&above), 0);
  EXPECT_EQ(above, 1) << "the part keeps the setting";
  const std::string dump = kx::dump_part(part());
  EXPECT_NE(dump.find("labels text-above-leader=on\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("label \"ABOVE\" origin=(230, 160, 0) leader to (200, 130, 0) size 3.5 text above leader"),
            std::string::npos) << dump;
  // The text looked for here ends in "text above", so finding it would mean the earlier label had
  // taken on the later setting.
  EXPECT_EQ(dump.find("label \"BESIDE\" origin=(230, 60, 0) leader to (200, 30, 0) size 3.5 text above"),
            std::string::npos) << dump;

  // The old tag went with the closed part, so the drawing is asked for again in the reopened one.
  tag_t drawing_again = NULL_TAG;
  ASSERT_EQ(UF_DRAW_ask_current_drawing(&drawing_again), 0);
  Page p = page(drawing_again);
  const auto* text_above = text_of(p, "ABOVE");
  const auto* text_beside = text_of(p, "BESIDE");
  ASSERT_TRUE(text_above && text_beside);
  const PageLine* stub_under = nullptr;
  const PageLine* stub_beside = nullptr;
  for (const PageLine& l : p.lines) {
    // Both leaders have three points and differ by where they end, which tells the two labels'
    // stubs apart.
    if (l.filled || l.points.size() != 3) continue;
    if (near(l.points.back(), {200, 130})) stub_under = &l;
    if (near(l.points.back(), {200, 30})) stub_beside = &l;
  }
  ASSERT_TRUE(stub_under && stub_beside);
  // Under the text: below its baseline, from right of its start to left of it.
  EXPECT_NEAR(stub_under->points[0].y, stub_under->points[1].y, 1e-9);
  EXPECT_LT(stub_under->points[0].y, text_above->origin.y);
  // The first point lies well inside the text's width and the second left of its start, so the
  // stub runs beneath the lettering before the leader drops to its point.
  EXPECT_GT(stub_under->points[0].x, text_above->origin.x + 5) << "from the text's far side";
  EXPECT_LT(stub_under->points[1].x, text_above->origin.x) << "to its near side";
  // Beside the text: at the middle of its line, wholly left of it.
  EXPECT_GT(stub_beside->points[0].y, text_beside->origin.y);
  // The first point stands higher than the baseline and left of the text, so here the stub points
  // at the lettering from the side and does not pass under it.
  EXPECT_LT(stub_beside->points[0].x, text_beside->origin.x);
}

// ---- tables

TEST_F(Sheet, TableCellsDrawTheirFramesTextsAndFills) {
  tag_t d = drawing("TAB", 297, 210);
  view(d, "TOP", 150, 100);
  UF_TABNOT_section_prefs_t sections{};
  ASSERT_EQ(UF_TABNOT_ask_default_section_prefs(&sections), 0);
  // From the origin (20, 200) the table runs right and down: columns at x 20 to 50, 50 to 80 and
  // 80 to 110, rows at y 192 to 200 and 184 to 192. The positions checked below follow from these.
  sections.num_rows = 2;
  sections.num_columns = 3;
  sections.row_height = 8;
  sections.column_width = 30;
  double origin[3] = {20, 200, 0};
  tag_t table = NULL_TAG;
  ASSERT_EQ(UF_TABNOT_create(&sections, origin, &table), 0);
  // Rows and columns have tags of their own, counted from 0, and a cell is addressed by a pair of
  // them.
  tag_t row[2], col[3];
  for (int r = 0; r < 2; ++r) ASSERT_EQ(UF_TABNOT_ask_nth_row(table, r, &row[r]), 0);
  for (int c = 0; c < 3; ++c) ASSERT_EQ(UF_TABNOT_ask_nth_column(table, c, &col[c]), 0);
  // Header row: left, centred and right texts; a filled cell; a long text
  // that must fit; a cell of two lines; a cell without its frame.
  struct Cell {
    int r, c;
    const char* text;
    int horiz;
    bool fit, fill, no_frame;
  } cells[] = {
      {0, 0, "NO.", UF_TABNOT_just_left, false, false, false},
      {0, 1, "\xb5\xe7\xbc\xab", UF_TABNOT_just_center, false, true, false},   // 电极
      {0, 2, "GAP", UF_TABNOT_just_right, false, false, false},
      {1, 0, "A VERY LONG ELECTRODE NAME", UF_TABNOT_just_left, true, false, false},
      {1, 1, "ONE\nTWO", UF_TABNOT_just_center, false, false, false},
      {1, 2, "", UF_TABNOT_just_center, false, false, true},
  };
  for (const Cell& c : cells) {
    UF_TABNOT_cell_prefs_t p{};
    // The cell's present preferences are read first, so margins, text size and the rest stay as
    // the table has them.
    ASSERT_EQ(UF_TABNOT_ask_cell_prefs(row[c.r], col[c.c], &p), 0);
    p.horiz_just = c.horiz;
    p.fit_text = c.fit;
    // 0 stands for no fill, so of the six cells just the one in the middle of the first row gives
    // a filled outline.
    p.fill_color = c.fill ? 6 : 0;
    if (c.no_frame) p.border_top = p.border_bottom = p.border_left = p.border_right = 0;
    ASSERT_EQ(UF_TABNOT_set_cell_prefs(row[c.r], col[c.c], &p), 0);
    ASSERT_EQ(UF_TABNOT_set_cell_text(row[c.r], col[c.c], c.text), 0);
  }
  Page p = page(d);
  // Texts by justification inside the margins (1 mm left and right by default).
  const auto* no = text_of(p, "NO.");
  const auto* cn = text_of(p, "电极");
  const auto* gap = text_of(p, "GAP");
  ASSERT_TRUE(no && cn && gap);
  EXPECT_EQ(no->anchor, kx::render::Anchor::bottom_left);
  // The left text starts at 20 + 1 = 21, the centred one sits at the middle of 50 to 80, and the
  // right one ends at 110 - 1 = 109.
  EXPECT_NEAR(no->origin.x, 21, 1e-9);
  EXPECT_EQ(cn->anchor, kx::render::Anchor::bottom_centre);
  EXPECT_NEAR(cn->origin.x, 65, 1e-9);
  EXPECT_EQ(gap->anchor, kx::render::Anchor::bottom_right);
  EXPECT_NEAR(gap->origin.x, 109, 1e-9);
  EXPECT_NEAR(no->origin.y, 196 - no->height / 2, 1e-9) << "middle of the 192..200 row";
  EXPECT_EQ(kx::render::missing_glyphs(cn->utf8, cn->family), "");
  // The long text is narrowed into its cell's room, 28 mm.
  const auto* name = text_of(p, "A VERY LONG ELECTRODE NAME");
  ASSERT_NE(name, nullptr);
  // The lettering keeps its place and is squeezed to the cell's 30 mm less the 1 mm margin on each
  // side.
  EXPECT_LT(name->width_factor, 1.0);
  EXPECT_NEAR(kx::render::text_width(*name), 28, 0.05);
  // Two lines, one above the other about the cell's middle (184..192).
  const auto* one = text_of(p, "ONE");
  const auto* two = text_of(p, "TWO");
  ASSERT_TRUE(one && two);
  // The top of the upper line and the baseline of the lower one lie equally far from 188, so the
  // pair is centred as a block.
  EXPECT_NEAR((one->origin.y + one->height + two->origin.y) / 2, 188, 1e-9);
  // One fill, 5 framed cells of 4 sides each, and the outer frame.
  int fills = 0, sides = 0, closed = 0;
  // The table's lowest line is at y 184 and the view's highest at 130, so the limit of 180 parts
  // them. A side shared by two cells is counted for both, which makes 5 * 4 = 20; the cell without
  // borders adds none.
  for (const PageLine& l : p.lines) {
    if (l.points.empty() || l.points[0].y < 180) continue;   // the view's lines stand lower
    if (l.filled) ++fills;
    else if (l.closed) ++closed;
    else ++sides;
  }
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(sides, 20);
  EXPECT_EQ(closed, 1);
}

// ---- files

TEST_F(Sheet, PdfOfTwoDrawingsHasTheirPagesAndTheirTexts) {
  // This sheet takes its size from a standard code, unlike those of drawing(): A3 is 420 x 297 mm,
  // and 420 * 72 / 25.4 gives the 1190.55 points expected below. The second sheet's 210 mm gives
  // 595.276.
  UF_DRAW_info_t a3{};
  a3.size_state = UF_DRAW_METRIC_SIZE;
  a3.size.metric_size_code = UF_DRAW_A3;
  a3.drawing_scale = 1;
  a3.units = UF_DRAW_METRIC;
  a3.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
  tag_t first = NULL_TAG;
  ASSERT_EQ(UF_DRAW_create_drawing("SHEET1", &a3, &first), 0);
  view(first, "TFR-ISO", 210, 150);
  char latin[] = "ELECTRODE E-01 ROUGH x 2";
  char* l1[] = {latin};
  double at1[3] = {30, 30, 0};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, l1, at1, UF_DRF_NOTE_HORIZONTAL, &note), 0);

  // From here on the second drawing takes the notes and the table, so the first one's note had to
  // be made before.
  tag_t second = drawing("SHEET2", 210, 297);
  view(second, "TOP", 105, 150);
  char chinese[] = "\xb4\xd6\xb9\xab \xbe\xab\xb9\xab";   // 粗公 精公
  char* l2[] = {chinese};
  double at2[3] = {30, 260, 0};
  ASSERT_EQ(UF_DRF_create_note(1, l2, at2, UF_DRF_NOTE_HORIZONTAL, &note), 0);
  UF_TABNOT_section_prefs_t sections{};
  ASSERT_EQ(UF_TABNOT_ask_default_section_prefs(&sections), 0);
  double table_at[3] = {20, 60, 0};
  tag_t table = NULL_TAG, row = NULL_TAG, column = NULL_TAG;
  // The section preferences are the defaults here, so the test relies on them giving at least two
  // rows and three columns: row 1 and column 2 count from 0.
  ASSERT_EQ(UF_TABNOT_create(&sections, table_at, &table), 0);
  ASSERT_EQ(UF_TABNOT_ask_nth_row(table, 1, &row), 0);
  ASSERT_EQ(UF_TABNOT_ask_nth_column(table, 2, &column), 0);
  ASSERT_EQ(UF_TABNOT_set_cell_text(row, column, "\xcd\xad E-07"), 0);   // 铜 E-07

  std::string file = dir.file("sheets.pdf");
  kx::render::write_sheets_pdf(part(), file);
  std::string info = run("pdfinfo -f 1 -l 2 '" + file + "' 2>&1");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    1 size:  1190.55 x 841.89 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  595.276 x 841.89 pts"), std::string::npos) << info;
  std::string page1 = run("pdftotext -f 1 -l 1 '" + file + "' - 2>&1");
  std::string page2 = run("pdftotext -f 2 -l 2 '" + file + "' - 2>&1");
  EXPECT_NE(page1.find("ELECTRODE E-01 ROUGH x 2"), std::string::npos) << page1;
  EXPECT_NE(page2.find("粗公"), std::string::npos) << page2;
  EXPECT_NE(page2.find("精公"), std::string::npos) << page2;
  EXPECT_NE(page2.find("铜 E-07"), std::string::npos) << "a table's cell text: " << page2;
  // The first page must lack the second's text, or a writer that put every note on every page
  // would pass the checks above.
  EXPECT_EQ(page1.find("粗公"), std::string::npos) << "each note on its own drawing";
}

TEST_F(Sheet, WindowShowingADrawingPicturesItWholeAndAnEmptyOneBlank) {
  tag_t d = drawing("SHOWN", 420, 297);
  view(d, "TOP", 210, 150);
  char text[] = "SHOWN NOTE";
  char* lines[] = {text};
  double at[3] = {20, 20, 0};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, lines, at, UF_DRF_NOTE_HORIZONTAL, &note), 0);
  // The numbers of lines are compared and not their points, as the window has a width and height
  // of its own; the loop below checks that the picture fits inside them.
  Page sheet = page(d), window = kx::render::window_page(true);
  EXPECT_EQ(window.lines.size(), sheet.lines.size());
  ASSERT_EQ(window.texts.size(), 1u);
  EXPECT_EQ(window.texts[0].utf8, "SHOWN NOTE");
  for (const PageLine& l : window.lines)
    for (Pt2 q : l.points) {
      EXPECT_GE(q.x, 0);
      EXPECT_LE(q.x, window.width);
      EXPECT_GE(q.y, 0);
      EXPECT_LE(q.y, window.height);
    }
  // Showing the drawing with no current drawing: a blank window, no error.
  ASSERT_EQ(UF_DRAW_delete_drawing(d), 0);
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_DRAWING_DISPLAY), 0);
  Page blank = kx::render::window_page(true);
  EXPECT_TRUE(blank.lines.empty() && blank.texts.empty());
}

// A sheet of notes alone (a price sheet, a blank list) prints: what is
// refused is a drawing with nothing on it.
TEST_F(Sheet, DrawingOfNotesWithoutViewsPrints) {
  tag_t d = drawing("PRICE_SHEET_A1", 297, 210);
  ASSERT_EQ(UF_DRAW_open_drawing(d), 0);
  char text[] = "TOTAL 128.50";
  char* lines[] = {text};
  double at[3] = {40, 40, 0};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, lines, at, UF_DRF_NOTE_HORIZONTAL, &note), 0);
  std::string file = dir.file("sheets.pdf");
  // The writer refuses by throwing, and an exception that leaves a test fails it, so no separate
  // check for success is needed here.
  kx::render::write_sheets_pdf(part(), file);
  std::string page = run("pdftotext '" + file + "' - 2>&1");
  EXPECT_NE(page.find("TOTAL 128.50"), std::string::npos) << page;
}

TEST_F(Sheet, DrawingWithoutViewsIsRefusedAndNothingIsWritten) {
  // The good drawing comes first, so the refusal of the second has to leave the old file whole
  // even though there was a page that could have been written.
  tag_t full = drawing("FULL", 297, 210);
  view(full, "TOP", 150, 100);
  drawing("EMPTY", 297, 210);
  std::string file = dir.file("sheets.pdf");
  {
    // The braces end the stream's life, which puts the text on disk before the writer is called.
    std::ofstream old(file);
    old << "the previous sheets";
  }
  // Caught by hand and not with EXPECT_THROW, because the message has to name the drawing at
  // fault.
  try {
    kx::render::write_sheets_pdf(part(), file);
    ADD_FAILURE() << "an empty drawing was printed";
  } catch (const kx::Error& e) {
    EXPECT_NE(std::string(e.what()).find("the drawing \"EMPTY\" has no views"), std::string::npos) << e.what();
  }
  EXPECT_EQ(kxtest::read_file(file), "the previous sheets");
  // The picture of the empty drawing shown is refused too; other kinds of
  // files never appear.
  std::string picture = dir.file("empty.png");
  // The empty drawing was made last and is the one shown, so the window's picture meets the same
  // refusal.
  EXPECT_THROW(kx::render::write_window_file(picture), kx::Error);
  EXPECT_FALSE(exists(picture));
}

}  // namespace
