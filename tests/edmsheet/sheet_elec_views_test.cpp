// An electrode's own views on an EDM sheet and their check dimensions:
// the layout and dimension tables, and the views and six dimensions made on
// electrodes facing each of the six directions and on a tilted one.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "drafting/drafting.hpp"
#include "elec_fixtures.hpp"
#include "offsets_edition.h"
#include "sheet_elec_view_rules.h"
#include "sheet_elec_views.h"
#include "sheet_fixture.hpp"
#include "sheet_builders.h"
#include "sheet_context.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "uf_view.h"

// The builders read the library's own sheet context; the tests fill it.
int sheet_check_dir_site_code(int site_code, int direction_code) {
  const int hundreds[7] = {6, 3, 2, 0, 1, 4, 5};   // -3 .. 3
  if (direction_code < -3 || direction_code > 3 || direction_code == 0) return 0;
  int h = hundreds[direction_code + 3];
  return site_code >= h * 100 + 1 && site_code <= h * 100 + 4;
}
int find_edm_point(tag_t *point, const elec_edm_record *rec, int layer) {
  (void)rec, (void)layer;
  *point = NULL_TAG;
  return 0;
}
int sheet_create_elec_chcek_top_or(tag_t, tag_t, const elec_edm_record *) { return 1; }
int sheet_create_elec_chcek_front_or(tag_t, tag_t, const elec_edm_record *) { return 1; }
int sheet_create_elec_chcek_right_or(tag_t, tag_t, const elec_edm_record *) { return 1; }

namespace {

/* What the step dimensions were handed. */
struct step_call {
  int calls = 0;
  int shift = -1;
  tag_t top_view = NULL_TAG;
};
step_call g_step;

}  // namespace

int sheet_create_elec_body_offset_dim(tag_t, tag_t top_view, int, int, const double *, const double *, elec_edm_record,
                                const mr_box_edges *, const mr_box_edges *, int shift) {
  ++g_step.calls, g_step.shift = shift, g_step.top_view = top_view;
  return 1;
}
int sheet_create_elec_body_offset_dim_csys(tag_t, tag_t top_view, int, int, const double *, const double *,
                                     elec_edm_record, const mr_box_edges *, const mr_box_edges *, int shift) {
  ++g_step.calls, g_step.shift = shift, g_step.top_view = top_view;
  return 1;
}

namespace {

// ---- the tables, without the host

struct LayoutCase {
  const char *what;
  double w, h, d;
  int projection;
  double scale;
};

// Frame 60 x 40 at (226, 98), gap 12.
TEST(ElecViewLayout, SideViewGoesWhereTheFrameHasRoom) {
  const LayoutCase cases[] = {
      {"wide and flat: below", 50, 10, 8, ELEC_SIDE_BELOW, std::min((40.0 - 12) / (10 + 8), 60.0 / 50)},
      {"tall and narrow: right", 20, 30, 15, ELEC_SIDE_RIGHT, std::min((60.0 - 12) / (20 + 15), 40.0 / 30)},
      {"same aspect as the frame: right", 30, 20, 10, ELEC_SIDE_RIGHT, std::min((60.0 - 12) / 40, 40.0 / 20)},
  };
  for (const LayoutCase &c : cases) {
    SCOPED_TRACE(c.what);
    elec_view_layout l{};
    ASSERT_EQ(sheet_layout_elec_views(60, 40, 226, 98, 12, c.w, c.h, c.d, &l), 1);
    EXPECT_EQ(l.projection, c.projection);
    EXPECT_NEAR(l.scale, c.scale, 1e-12);
    // Both views and the gap between them fill the frame's width (right)
    // or height (below) around its centre, when that side limits the scale.
    if (c.projection == ELEC_SIDE_RIGHT) {
      double left = l.top_centre[0] - l.scale * c.w / 2, right = l.side_centre[0] + l.scale * c.d / 2;
      EXPECT_NEAR((left + right) / 2, 226, 1e-9);
      EXPECT_NEAR(l.side_centre[0] - l.scale * c.d / 2 - (l.top_centre[0] + l.scale * c.w / 2), 12, 1e-9);
      EXPECT_EQ(l.top_centre[1], 98);
    } else {
      double top = l.top_centre[1] + l.scale * c.h / 2, bottom = l.side_centre[1] - l.scale * c.d / 2;
      EXPECT_NEAR((top + bottom) / 2, 98, 1e-9);
      EXPECT_NEAR(l.top_centre[1] - l.scale * c.h / 2 - (l.side_centre[1] + l.scale * c.d / 2), 12, 1e-9);
    }
  }
  elec_view_layout l{};
  EXPECT_EQ(sheet_layout_elec_views(60, 40, 226, 98, 12, 0, 10, 10, &l), 0) << "a flat electrode cannot be laid out";
}

// Each direction's top view shows its two cross axes and the side view the
// burn axis; the finder of each matches the axes it measures.
TEST(CheckDimRules, EachDimensionMeasuresTheAxesItsViewShows) {
  struct Case {
    int dir;
    int across, up, depth;
  } cases[] = {{1, 0, 1, 2}, {-1, 0, 1, 2}, {2, 0, 2, 1}, {-2, 0, 2, 1}, {3, 1, 2, 0}, {-3, 1, 2, 0}};
  // The first and second axes of each finder.
  const int finder_axes[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (const Case &c : cases) {
    const elec_dir_views *row = sheet_elec_dir_views_of(c.dir);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->width_axis, c.across);
    EXPECT_EQ(row->height_axis, c.up);
    EXPECT_EQ(row->depth_axis, c.depth);
    for (int projection : {ELEC_SIDE_RIGHT, ELEC_SIDE_BELOW}) {
      SCOPED_TRACE("dir " + std::to_string(c.dir) + " projection " + std::to_string(projection));
      check_dim_rule r[3];
      int axes[4];
      ASSERT_EQ(sheet_check_dim_rules(c.dir, projection, r, axes), 1);
      EXPECT_EQ(r[0].axis, c.across);
      EXPECT_EQ(r[1].axis, c.up);
      EXPECT_EQ(r[2].axis, c.depth);
      EXPECT_EQ(axes[0], c.across);
      EXPECT_EQ(axes[1], c.up);
      EXPECT_EQ(r[2].horizontal, projection == ELEC_SIDE_RIGHT);
      for (int i = 0; i < 3; ++i) {
        // Slots 8.. hold the first axis's sides, 0.. the second's.
        int measured = finder_axes[r[i].finder][r[i].first_slot == 8 ? 0 : 1];
        EXPECT_EQ(measured, r[i].axis) << "dimension " << i;
        EXPECT_NE(r[i].end_axis, r[i].axis);
      }
    }
  }
  check_dim_rule r[3];
  int axes[4];
  EXPECT_EQ(sheet_check_dim_rules(0, ELEC_SIDE_RIGHT, r, axes), 0);
  EXPECT_EQ(sheet_check_dim_rules(1, 1, r, axes), 0);
}

// The end of an edge: candidates 1 to 3 by the end direction, candidate 4
// the end on the measured side.
TEST(CheckDimRules, EndModifiers) {
  const check_dim_rule rule = {0, 1, ELEC_FINDER_TOP, 8, 0, 1, -1, 0};   // X measured, ends toward -Y
  const double a[3] = {0, 5, 0}, b[3] = {10, 0, 0};
  struct Case {
    int candidate, high_side;
    const double *p1, *p2;
    int modifier;
  } cases[] = {
      {1, 0, a, b, 2}, {1, 0, b, a, 1}, {3, 1, b, a, 1},   // the end further toward -Y
      {4, 0, a, b, 1}, {4, 1, a, b, 2}, {4, 1, b, a, 1},   // the end on the measured side
  };
  for (const Case &c : cases)
    EXPECT_EQ(sheet_check_dim_end_modifier(&rule, c.candidate, c.high_side, c.p1, c.p2), c.modifier)
        << "candidate " << c.candidate << " side " << c.high_side;
}

// Box dimensions 11 beyond the view, body ones 5.5; a text wider than the
// measured length goes outside; the top view's vertical body dimension goes
// right of the view when the side view is below, level with the body's top
// and flagged for the step dimensions when they follow.
TEST(CheckDimRules, DimensionPoints) {
  const check_dim_rule top_h = {0, 1, ELEC_FINDER_TOP, 8, 0, 1, -1, 1};
  const check_dim_rule top_v = {0, 0, ELEC_FINDER_TOP, 0, 1, 0, -1, 0};
  const check_dim_rule side_right = {1, 1, ELEC_FINDER_RIGHT, 0, 2, 1, -1, 0};
  check_dim_place p{};
  p.rx = 100, p.ry = 50, p.s = 2, p.across = 20, p.up = 10, p.along = 30, p.xc = 101, p.yc = 49, p.yb = 58;
  struct Case {
    const char *what;
    const check_dim_rule *rule;
    int body, projection, step;
    double m;
    double x, y;
    int shift;
  } cases[] = {
      {"box across, fits", &top_h, 0, ELEC_SIDE_RIGHT, 0, 20, 100, 50 + 10 + 11, 0},
      {"box across, text outside", &top_h, 0, ELEC_SIDE_RIGHT, 0, 0, 100 - 0 - 1.25 - 3, 71, 0},
      {"box up, fits", &top_v, 0, ELEC_SIDE_RIGHT, 0, 10, 100 - 20 - 11, 50, 0},
      {"body across", &top_h, 1, ELEC_SIDE_RIGHT, 0, 18, 101, 50 + 10 + 5.5, 0},
      {"body up, fits", &top_v, 1, ELEC_SIDE_BELOW, 1, 8, 100 - 20 - 5.5, 49, 0},
      {"body up, outside, side right", &top_v, 1, ELEC_SIDE_RIGHT, 1, 0, 100 - 20 - 5.5, 50 - 10 - 1.25 - 3, 0},
      {"body up, outside, side below", &top_v, 1, ELEC_SIDE_BELOW, 0, 0, 100 + 20 + 5.5, 50 - 10 - 1.25 - 3, 0},
      {"body up, outside, below, step", &top_v, 1, ELEC_SIDE_BELOW, 1, 0, 100 + 20 + 3.5, 58 + 1.25 + 5, 1},
      {"body side right", &side_right, 1, ELEC_SIDE_RIGHT, 0, 20, 100 - 30 + 20, 50 + 10 + 5.5, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    p.body = c.body, p.projection = c.projection, p.step = c.step;
    p.m = c.m, p.w = sheet_check_dim_text_width(c.m);
    double at[3];
    EXPECT_EQ(sheet_check_dim_point(c.rule, &p, at), c.shift);
    EXPECT_NEAR(at[0], c.x, 1e-9);
    EXPECT_NEAR(at[1], c.y, 1e-9);
    EXPECT_EQ(at[2], 0);
  }
  EXPECT_EQ(sheet_check_dim_text_width(12.5), 10);   // "12.5"
  EXPECT_EQ(sheet_check_dim_text_width(3.0), 2.5);   // "3"
}

// ---- views and dimensions on electrodes

const char *kConfig =
    "require_elec_top_side_check_view: 1\nrequire_elec_iso_view: 1\n"
    "elec_top_and_front_view_bound_x: 60\nelec_top_and_front_view_bound_y: 40\n"
    "elec_top_and_front_view_point_x: 226\nelec_top_and_front_view_point_y: 98\n"
    "elec_top_and_front_view_space: 12\n"
    "elec_iso_view_bound_x: 22\nelec_iso_view_bound_y: 22\nelec_iso_view_point_x: 277\nelec_iso_view_point_y: 98\n"
    "edm_sheet_high: 210\nedm_sheet_width: 297\nelec_top_check_dim_type: 0\n"
    "elec_check_view_hidden_line_disp: 0\ndraw_dim_arrow_type: 1\nelec_check_decimals: 2\n"
    "require_elec_top_c_view: 1\nelec_top_c_view_bound_x: 20\nelec_top_c_view_bound_y: 20\n"
    "elec_top_c_view_point_x: 240\nelec_top_c_view_point_y: 185\nEOF\n";

struct ElecViews : sheettest::SheetTest {
  tag_t drawing = NULL_TAG;
  void SetUp() override {
    sheettest::SheetTest::SetUp();
    kxtest::write_file(conf_file("config_edm_sheet.def"), kConfig);
    kxtest::write_file(conf_file("lang/burn_sheet_composer.txt"),
                       sheettest::key_catalogue({"elec_body_view_and_di_01", "elec_body_view_and_di_02",
                                                 "elec_body_view_and_di_03", "create_elec_top_c_vie_01",
                                                 "create_elec_top_c_vie_02"}));
    sheet_context_reset(sheet_ctx());
    sheet_ctx()->colours.elec_check = 125;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(sheet_ctx()->math.matrix, identity, sizeof identity);
    g_step = step_call{};
    ASSERT_EQ(MY_create_std_view_family(), 1);
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    info.size.custom_size = {210, 297};
    info.drawing_scale = 1;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = 1;
    ASSERT_EQ(UF_DRAW_create_drawing("S1", &info, &drawing), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
    ASSERT_EQ(UF_DRAW_set_display_state(2), 0);
  }
  void TearDown() override { sheet_context_reset(sheet_ctx()); }

  static elec_edm_record record_of(const geomfix::Electrode &e, int dir) {
    elec_edm_record r{};
    r.elec_tag = e.body;
    r.elec_dir = dir;
    for (int k = 0; k < 3; ++k) {
      r.elec_box_min[k] = e.box.min[k], r.elec_box_max[k] = e.box.max[k];
      r.elec_body_min[k] = e.body_box.min[k], r.elec_body_max[k] = e.body_box.max[k];
    }
    r.layer_info[0] = 1, r.layer_info[1] = 1, r.layer_info[2] = 1;
    return r;
  }
  std::vector<tag_t> views() const {
    int n = 0;
    tag_t *v = nullptr;
    EXPECT_EQ(UF_DRAW_ask_views(drawing, &n, &v), 0);
    std::vector<tag_t> out(v, v + n);
    UF_free(v);
    return out;
  }
  static std::string name_of(tag_t object) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(object, name);
    return name;
  }
  // The dimensions of the part in the order they were made: kind and text.
  std::vector<std::string> dimensions() const {
    std::vector<std::string> out;
    tag_t shown = UF_PART_ask_display_part();
    for (tag_t d = UF_OBJ_cycle_objs_in_part(shown, UF_dimension_type, NULL_TAG); d != NULL_TAG;
         d = UF_OBJ_cycle_objs_in_part(shown, UF_dimension_type, d)) {
      int type = 0, subtype = 0, data[10];
      UF_OBJ_ask_type_and_subtype(d, &type, &subtype);
      char text[UF_DRF_MAX_TEXT_BUFSIZE] = "";
      if (UF_DRF_ask_ann_data(d, data, nullptr, nullptr, nullptr) == 0) uc5574(1, data, text);
      out.push_back(std::string(subtype == UF_dim_horizontal_subtype ? "H " : "V ") + text);
    }
    return out;
  }
  static std::vector<tag_t> shown_in(tag_t view) {
    std::vector<tag_t> out;
    tag_t o = NULL_TAG;
    while (UF_VIEW_cycle_objects(view, UF_VIEW_VISIBLE_OBJECTS, &o) == 0 && o != NULL_TAG) out.push_back(o);
    return out;
  }
};

std::string trimmed(double v) {
  char t[64];
  return MY_format_decimals_trim(v, 2, t);
}

// For every direction the top view is the direction's standard view, the
// side view stands beside it and the iso view in its frame; six check
// dimensions give the electrode box and then its body box across and up
// the top view and along the burn axis; other objects of the electrode's
// layer, the insert among them, are out of the views.
TEST_F(ElecViews, EveryDirectionGetsItsViewsAndSixCheckDimensions) {
  const int codes[6] = {1, -1, 2, -2, 3, -3};
  for (int dir : codes) {
    SCOPED_TRACE("dir " + std::to_string(dir));
    SetUp();
    geomfix::Electrode e = geomfix::electrode(dir);
    tag_t stray = geomfix::block({200, 200, 200}, {210, 210, 210});
    tag_t point = NULL_TAG;
    double at[3] = {300, 0, 0};
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    elec_edm_record rec = record_of(e, dir);
    ASSERT_EQ(sheet_elec_body_view_and_di(e.body, &rec), 1) << ::testing::PrintToString(messages());
    std::vector<tag_t> v = views();
    ASSERT_EQ(v.size(), 3u);
    const elec_dir_views *row = sheet_elec_dir_views_of(dir);
    EXPECT_EQ(name_of(v[0]).substr(0, name_of(v[0]).find('@')), row->top_view);
    EXPECT_EQ(name_of(v[2]).substr(0, name_of(v[2]).find('@')), row->iso_view);
    for (tag_t view : v) {
      std::vector<tag_t> shown = shown_in(view);
      EXPECT_NE(std::find(shown.begin(), shown.end(), e.body), shown.end());
      EXPECT_EQ(std::find(shown.begin(), shown.end(), stray), shown.end());
      EXPECT_EQ(std::find(shown.begin(), shown.end(), point), shown.end());
    }
    // The electrode's centre stands at the top view's place of the layout.
    double centre[3], mapped[2];
    for (int k = 0; k < 3; ++k) centre[k] = (e.box.min[k] + e.box.max[k]) / 2;
    ASSERT_EQ(UF_VIEW_map_model_to_drawing(v[0], centre, mapped), 0);
    elec_view_layout l{};
    auto ext = [&](const geomfix::Box &b, int axis) { return b.max[axis] - b.min[axis]; };
    ASSERT_EQ(sheet_layout_elec_views(60, 40, 226, 98, 12, ext(e.box, row->width_axis), ext(e.box, row->height_axis),
                                ext(e.box, row->depth_axis), &l),
              1);
    EXPECT_NEAR(mapped[0], l.top_centre[0], 1e-6);
    EXPECT_NEAR(mapped[1], l.top_centre[1], 1e-6);
    ASSERT_EQ(UF_VIEW_map_model_to_drawing(v[2], centre, mapped), 0);
    EXPECT_NEAR(mapped[0], 277, 1e-6);
    EXPECT_NEAR(mapped[1], 98, 1e-6);

    const char *side = l.projection == ELEC_SIDE_RIGHT ? "H " : "V ";
    std::vector<std::string> expected = {
        "H " + trimmed(ext(e.box, row->width_axis)),      "V " + trimmed(ext(e.box, row->height_axis)),
        side + trimmed(ext(e.box, row->depth_axis)),      "H " + trimmed(ext(e.body_box, row->width_axis)),
        "V " + trimmed(ext(e.body_box, row->height_axis)), side + trimmed(ext(e.body_box, row->depth_axis))};
    EXPECT_EQ(dimensions(), expected);
    EXPECT_EQ(g_step.calls, 0) << "the step switch is off";
  }
}

// With the distance-method flag set only the box is dimensioned; the step
// dimensions follow only the body's; an unknown direction makes no view.
TEST_F(ElecViews, DistanceFlagStepSwitchAndUnknownDirection) {
  geomfix::Electrode e = geomfix::electrode(1);
  elec_edm_record rec = record_of(e, 1);
  rec.abnormal_elec = 1;
  sheet_ctx()->elec_view_check_dims = 1;
  ASSERT_EQ(sheet_elec_body_view_and_di(e.body, &rec), 1);
  EXPECT_EQ(dimensions(), (std::vector<std::string>{"H 40", "V 30", "H 35"}));
  EXPECT_EQ(g_step.calls, 0);

  SetUp();
  sheet_ctx()->elec_view_check_dims = 1;
  e = geomfix::electrode(1);
  rec = record_of(e, 1);
  ASSERT_EQ(sheet_elec_body_view_and_di(e.body, &rec), 1);
  EXPECT_EQ(dimensions().size(), 6u);
  EXPECT_EQ(g_step.calls, 1);
  EXPECT_EQ(g_step.top_view, views()[0]);
  EXPECT_EQ(g_step.shift, 0);

  SetUp();
  e = geomfix::electrode(1);
  rec = record_of(e, 0);
  clear_shown();
  EXPECT_EQ(sheet_elec_body_view_and_di(e.body, &rec), 0);
  EXPECT_EQ(messages(), (std::vector<std::string>{"analy elec body dir err"}));
  EXPECT_TRUE(views().empty());
  EXPECT_EQ(sheet_elec_body_view_and_di(NULL_TAG, &rec), 0);
}

// When each view's automatic update goes off, seen through faults on the
// first three calls of the switch, the update and the placing (one each per
// view: top, side, iso), which the views survive: the sheet's default
// switches it off at once; an edition with the late switch after the top
// view's first update and after the side and iso views are placed.
TEST_F(ElecViews, AutomaticUpdateGoesOffAtOnceOrOnceUpdatedAndPlaced) {
  sheet_edition late{};
  late.elec_views_late_auto_update_off = 1;
  struct Case {
    const sheet_edition *edition;
    const char *order;
  };
  const Case cases[] = {
      {nullptr, "off1 update1 placed1 off2 update2 placed2 off3 update3 placed3"},
      {&late, "update1 off1 placed1 update2 placed2 off2 update3 placed3 off3"},
  };
  for (const Case &c : cases) {
    SetUp();
    sheet_ctx()->edition = c.edition;
    geomfix::Electrode e = geomfix::electrode(1);
    elec_edm_record rec = record_of(e, 1);
    auto &faults = kx::session().faults;
    for (int n = 1; n <= 3; ++n)
      for (const char *call : {"UF_DRAW_set_auto_update", "UF_DRAW_update_one_view", "UF_DRAW_set_drawing_ref_pt"})
        faults.push_back({call, n, 9000, 0});
    EXPECT_EQ(sheet_elec_body_view_and_di(e.body, &rec), 1);
    faults.clear();
    sheet_ctx()->edition = nullptr;
    std::string order;
    const std::string lines = kx::session().transcript.text_of("fault");
    for (size_t at = 0; (at = lines.find("UF_DRAW_", at)) != std::string::npos; ++at) {
      const char *word = lines.compare(at, 23, "UF_DRAW_set_auto_update") == 0   ? "off"
                         : lines.compare(at, 23, "UF_DRAW_update_one_view") == 0 ? "update"
                                                                                 : "placed";
      size_t call = lines.find("(call ", at);
      order += (order.empty() ? "" : " ") + std::string(word) + lines.substr(call + 6, 1);
    }
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(views().size(), 3u);
  }
}

// Every check dimension carries one appended line: empty on the EDM sheet,
// "-" in the ordinate-offset edition (its record's line); the host keeps
// the line with the dimension without showing it (mpi[7] 1).
TEST_F(ElecViews, CheckDimensionsCarryTheEditionsAppendedLine) {
  const struct {
    const char *what;
    const sheet_edition *edition;
    const char *line;
  } cases[] = {{"EDM sheet", nullptr, ""}, {"ordinate-offset edition", offsets_edition(nullptr, nullptr), "-"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    sheet_ctx()->edition = c.edition;
    geomfix::Electrode e = geomfix::electrode(1);
    elec_edm_record rec = record_of(e, 1);
    ASSERT_EQ(sheet_elec_body_view_and_di(e.body, &rec), 1) << ::testing::PrintToString(messages());
    sheet_ctx()->edition = nullptr;
    ASSERT_EQ(dimensions().size(), 6u);
    tag_t shown = UF_PART_ask_display_part();
    for (tag_t d = UF_OBJ_cycle_objs_in_part(shown, UF_dimension_type, NULL_TAG); d != NULL_TAG;
         d = UF_OBJ_cycle_objs_in_part(shown, UF_dimension_type, d)) {
      const kx::AnnotationPayload &a = kx::annotation_of(d);
      EXPECT_EQ(a.appended, std::vector<std::string>{c.line});
      if (c.line[0]) {
        EXPECT_EQ(a.text.find(c.line), std::string::npos) << a.text << ": the line is not shown";
      }
    }
  }
}

// Hidden lines are dashed in the electrode views, invisible when the dialog
// hides them everywhere, except in the views of an electrode along the
// sheet frame's Z axis, which always dashes them.
TEST_F(ElecViews, HiddenLinesFollowTheDialogExceptAlongTheFrame) {
  tag_t wcs = NULL_TAG, top = NULL_TAG, iso = NULL_TAG, elec_top = NULL_TAG;
  int site = 0;
  ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
  ASSERT_EQ(sheet_create_edm_model_views(wcs, &top, &iso, &elec_top, &site), 1);
  struct Case {
    const char *what;
    bool along_frame;
    int hide_all;
    int font;
  } cases[] = {
      {"plain, dashed", false, 0, 2},
      {"plain, hidden everywhere", false, 1, 0},
      {"along the frame, hidden everywhere", true, 1, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
    size_t before = views().size();
    sheet_ctx()->no_hidden_lines = c.hide_all;
    geomfix::Electrode e = geomfix::electrode(1, {0, 0, 100.0 * static_cast<double>(before)});
    elec_edm_record rec = record_of(e, 1);
    int made = c.along_frame ? sheet_elec_body_view_and_di_side(e.body, &rec, elec_top, site)
                             : sheet_elec_body_view_and_di(e.body, &rec);
    ASSERT_EQ(made, 1);
    std::vector<tag_t> v = views();
    ASSERT_EQ(v.size(), before + 3);
    for (size_t i = before; i < v.size(); ++i) {
      UF_DRAW_view_prfs_t d{};
      ASSERT_EQ(UF_DRAW_ask_view_display(v[i], &d), 0);
      EXPECT_EQ(d.hidden_line_font, c.font) << name_of(v[i]);
      EXPECT_EQ(d.hidden_line_removal, 1);
      EXPECT_EQ(d.visible_line_width, 2);
    }
    if (c.along_frame) {
      EXPECT_EQ(name_of(v[before]).rfind("EDM_ELEC_TOP_VIEW", 0), 0u) << name_of(v[before]);
    }
  }
}

// An electrode without straight edges on its box sides (a round rod) hangs
// every end on a temporary point on layer 253, and the drawing is shown
// again after each.
TEST_F(ElecViews, RoundElectrodeHangsItsDimensionsOnTemporaryPoints) {
  tag_t rod = geomfix::cylinder({0, 0, 0}, 30, 20, {0, 0, 1});
  elec_edm_record rec{};
  rec.elec_tag = rod;
  rec.elec_dir = -1;
  const double lo[3] = {-10, -10, 0}, hi[3] = {10, 10, 30};
  std::memcpy(rec.elec_box_min, lo, sizeof lo), std::memcpy(rec.elec_box_max, hi, sizeof hi);
  const double blo[3] = {-10, -10, 0}, bhi[3] = {10, 10, 20};
  std::memcpy(rec.elec_body_min, blo, sizeof blo), std::memcpy(rec.elec_body_max, bhi, sizeof bhi);
  rec.layer_info[0] = 1;
  ASSERT_EQ(sheet_elec_body_view_and_di(rod, &rec), 1);
  EXPECT_EQ(dimensions(), (std::vector<std::string>{"H 20", "V 20", "H 30", "H 20", "V 20", "H 20"}));
  int points = 0;
  tag_t shown = UF_PART_ask_display_part();
  for (tag_t p = UF_OBJ_cycle_objs_in_part(shown, UF_point_type, NULL_TAG); p != NULL_TAG;
       p = UF_OBJ_cycle_objs_in_part(shown, UF_point_type, p)) {
    UF_OBJ_disp_props_t props{};
    ASSERT_EQ(UF_OBJ_ask_display_properties(p, &props), 0);
    points += props.layer == SHEET_TEMP_POINT_LAYER;
  }
  // The top-view sides of box and body have no straight edge: eight ends.
  EXPECT_GE(points, 8);
  int state = 0;
  ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
  EXPECT_EQ(state, 2);
}

// A tilted electrode is drawn in its own top and iso views and measured in
// its own axes: 40 x 30 x 35 and the body 20 x 10 x 25, whatever the turn;
// with the step switch the offsets of body and box follow (10 on the X-max
// side, 10 on the Y-min side).
TEST_F(ElecViews, TiltedElectrodeIsMeasuredInItsOwnAxes) {
  sheet_ctx()->elec_view_check_dims = 1;
  geomfix::Electrode e = geomfix::electrode(1);
  geomfix::mark_base(e);
  double origin[3] = {0, 0, 0}, axis[3] = {1, 0, 0}, degrees = 30, m[12];
  int status = 0, n = 1, move = 1, layer = 0, trace = 2;
  tag_t group = NULL_TAG;
  uf5945(origin, axis, &degrees, m, &status);
  uf5947(m, &e.body, &n, &move, &layer, &trace, nullptr, &group, &status);
  ASSERT_EQ(status, 0);
  elec_edm_record listed{};
  listed.elec_tag = e.body;
  listed.is_tilt_elec = 1;
  listed.layer_info[0] = 1, listed.layer_info[1] = 1, listed.layer_info[2] = 1;
  model_view_entry *list = nullptr;
  ASSERT_EQ(sheet_create_elec_model_views(&listed, &list), 1);
  sheet_free_model_view_list(&list);
  ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
  const double frame[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  elec_dist_record dist{};
  ASSERT_EQ(MY_analy_elec_edm_data_dist(e.body, &dist, 1, 1, 1, frame), 1);
  if (dist.same_axes_as_ref) GTEST_SKIP() << "the host gives planar faces no matrix";
  ASSERT_EQ(sheet_elec_body_view_and_di_dist(e.body, &dist), 1) << ::testing::PrintToString(messages());
  std::vector<tag_t> v = views();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(name_of(v[0]).rfind("EDM_ELEC_TOP_VIEW", 0), 0u) << name_of(v[0]);
  EXPECT_EQ(name_of(v[2]).rfind("EDM_ELEC_ISO_VIEW", 0), 0u) << name_of(v[2]);
  EXPECT_EQ(dimensions(),
            (std::vector<std::string>{"H 40", "V 30", "H 35", "H 20", "V 10", "H 25", "H 10", "V 10"}));
  EXPECT_EQ(g_step.calls, 0) << "tilted electrodes take the edge-vertex dimensions instead";
}

// The C view shows the electrode from the insert's top when it burns along
// the frame's Z axis, else in the iso orientation; a point at its touch
// point stays, other points of its layer go.
TEST_F(ElecViews, TopCViewKeepsTheTouchPoint) {
  tag_t wcs = NULL_TAG, top = NULL_TAG, iso = NULL_TAG, elec_top = NULL_TAG;
  int site = 0;
  ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
  ASSERT_EQ(sheet_create_edm_model_views(wcs, &top, &iso, &elec_top, &site), 1);
  ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
  struct Case {
    int dir;
    tag_t model_view;
  } cases[] = {{1, top}, {2, iso}};
  for (const Case &c : cases) {
    SCOPED_TRACE("dir " + std::to_string(c.dir));
    geomfix::Electrode e = geomfix::electrode(c.dir, {100.0 * c.dir, 0, 0});
    elec_edm_record rec = record_of(e, c.dir);
    for (int k = 0; k < 3; ++k) rec.elec_point[k] = (e.body_box.min[k] + e.body_box.max[k]) / 2;
    tag_t at_point = NULL_TAG, off_point = NULL_TAG;
    double p[3] = {rec.elec_point[0] + 0.004, rec.elec_point[1], rec.elec_point[2]};
    ASSERT_EQ(UF_CURVE_create_point(p, &at_point), 0);
    p[0] += 0.01;
    ASSERT_EQ(UF_CURVE_create_point(p, &off_point), 0);
    size_t before = views().size();
    ASSERT_EQ(sheet_create_elec_top_c_vie(e.body, &rec, top, iso, site), 1);
    std::vector<tag_t> v = views();
    ASSERT_EQ(v.size(), before + 1);
    std::string model = name_of(v.back()).substr(0, name_of(v.back()).find('@'));
    EXPECT_EQ(model, name_of(c.model_view));
    std::vector<tag_t> shown = shown_in(v.back());
    EXPECT_NE(std::find(shown.begin(), shown.end(), at_point), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), off_point), shown.end());
    double centre[3], mapped[2];
    for (int k = 0; k < 3; ++k) centre[k] = (e.box.min[k] + e.box.max[k]) / 2;
    ASSERT_EQ(UF_VIEW_map_model_to_drawing(v.back(), centre, mapped), 0);
    EXPECT_NEAR(mapped[0], 240, 1e-6);
    EXPECT_NEAR(mapped[1], 185, 1e-6);
  }
}

}  // namespace
