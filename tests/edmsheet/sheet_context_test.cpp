// The sheet library used through a context of the caller's own: no
// command's record, settings read from the file the context names, and read
// again once the context is reset.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "geom_fixtures.hpp"
#include "sheet_builders.h"
#include "sheet_context.h"
#include "sheet_fixture.hpp"
#include "uf_csys.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_view.h"

namespace {

struct SheetContext : sheettest::SheetTest {
  sheet_context ctx{};
  tag_t insert = NULL_TAG, edm_top = NULL_TAG, edm_iso = NULL_TAG, elec_top = NULL_TAG;
  kxfix::Electrode elec;
  elec_edm_record rec{};
  int dir_code = 0;

  void SetUp() override {
    SheetTest::SetUp();
    const std::string src = kxtest::source_dir() + "/conf/";
    for (const char *name : {"config_edm_sheet_auto.def", "my_edm_A4_a.prt", "lang/burn_sheet_composer.txt"})
      kxtest::write_file(conf_file(name), kxtest::read_file(src + name));
    // The insert views' frame, which the shipped file leaves to the editions;
    // it leaves the views' left margin its room inside the border.
    kxtest::write_file(conf_file("config_edm_sheet.def"),
                       "mr_top_and_front_view_bound_x: 100\nmr_top_and_front_view_bound_y: 130\n"
                       "mr_top_and_front_view_point_x: 85\nmr_top_and_front_view_point_y: 185\n"
                       "mr_top_and_front_view_space: 12\nproject_type: 1\nelec_on_mr_line_disp_width: 0\n"
                       "mr_top_view_have_edm_side_att_move_down_dist: 5\n"
                       "mr_top_view_have_edm_side_att_add_space: 4\n" +
                           kxtest::read_file(src + "config_edm_sheet.def"));
    sheet_context_reset(&ctx);
    sheet_context_use(&ctx);
    kxfix::InsertSpec spec;
    spec.layer = 2;
    insert = kxfix::mould_insert(spec);
    kxfix::ElectrodeSpec es;
    es.x = 30, es.y = 30, es.layer = 5;
    elec = kxfix::electrode(es);
    rec.elec_tag = elec.body;
    ASSERT_EQ(MY_obj_box(elec.body, rec.elec_box_min, rec.elec_box_max), 1);
    rec.elec_point[0] = 35, rec.elec_point[1] = 34, rec.elec_point[2] = 0;
    rec.layer_info[0] = 5, rec.layer_info[1] = 1, rec.layer_info[2] = 1;
    ASSERT_EQ(MY_create_std_view_family(), 1);
    tag_t wcs = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
    ASSERT_EQ(sheet_create_edm_model_views(wcs, &edm_top, &edm_iso, &elec_top, &dir_code), 1);
    ctx.mr_layers[0] = 2;
  }
  void TearDown() override {
    sheet_context_reset(&ctx);
    sheet_context_use(nullptr);
  }
  // An edition's settings: its own file in its own folder, with the keys
  // given standing before the default file's (the first of a key counts).
  void use_edition_settings(const std::string &folder, const std::string &keys) {
    std::filesystem::create_directories(conf_file(folder));
    kxtest::write_file(conf_file(folder + "/config_edm_sheet.def"),
                       keys + kxtest::read_file(conf_file("config_edm_sheet.def")));
    std::snprintf(ctx.settings.edm_sheet, sizeof ctx.settings.edm_sheet, "%s\\%s\\config_edm_sheet.def",
                  FRAME_CONF_DIR, folder.c_str());
  }
  // The sheet of the insert with its top and front views; the top view.
  tag_t draw_sheet(const char *name, tag_t *drawing) {
    EXPECT_EQ(sheet_import_dra(name, "M-1", "MR-1", drawing), 1) << (messages().empty() ? "" : messages()[0]);
    elec_edm_record *batch[2] = {&rec, nullptr};
    const double mr_min[3] = {0, 0, 0}, mr_max[3] = {100, 80, 40};
    tag_t top = NULL_TAG, front = NULL_TAG;
    double vmin[3], vmax[3];
    EXPECT_EQ(sheet_import_mr_view(*drawing, &top, &front, ctx.mr_layers, 1, batch, vmin, vmax, 5, mr_min, mr_max, edm_top,
                             edm_iso, dir_code, 0),
              1);
    return top;
  }
  static int width_of(tag_t object) {
    UF_OBJ_disp_props_t p{};
    EXPECT_EQ(UF_OBJ_ask_display_properties(object, &p), 0);
    return p.line_width;
  }
};

// The sheet, its views and centre lines go to the caller's context, and the
// view frame comes from the file the context names.
TEST_F(SheetContext, DrawsASheetThroughTheCallersContext) {
  use_edition_settings("edition", "mr_top_and_front_view_point_x: 90\n");
  ASSERT_EQ(sheet_ctx(), &ctx);
  tag_t drawing = NULL_TAG;
  tag_t top = draw_sheet("E001_K1", &drawing);
  ASSERT_NE(top, NULL_TAG);
  ASSERT_EQ(ctx.sheet_list_count, 1);
  EXPECT_EQ(ctx.sheet_list[0], drawing);
  EXPECT_NE(ctx.center_line_x, NULL_TAG);
  EXPECT_NE(ctx.center_line_y, NULL_TAG);
  EXPECT_NE(ctx.center_line_z, NULL_TAG);
  EXPECT_NE(ctx.origin_point, NULL_TAG);
  const double centre[3] = {50, 40, 20};
  double at[2];
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(top, centre, at), 0);
  EXPECT_NEAR(at[0], 90, 0.01) << "the edition's view frame";

  sheet_context_use(nullptr);
  EXPECT_NE(sheet_ctx(), &ctx);
  EXPECT_EQ(sheet_ctx()->sheet_list_count, 0) << "the library's own context saw nothing";
}

// A family's settings hold for one run: a reset context reads them again,
// from the file it names then.
TEST_F(SheetContext, ResetReadsTheSettingsAgain) {
  use_edition_settings("first", "center_line_width: 1\n");
  tag_t drawing = NULL_TAG;
  draw_sheet("E001_K1", &drawing);
  const tag_t first_line = ctx.center_line_x;
  ASSERT_NE(first_line, NULL_TAG);
  ASSERT_TRUE(sheet_family_keys("center_lines").loaded);
  EXPECT_EQ(sheet_family_keys("center_lines").get("center_line_width:"), 1);

  sheet_context_reset(&ctx);
  EXPECT_EQ(ctx.sheet_list_count, 0);
  EXPECT_EQ(ctx.center_line_x, NULL_TAG);
  EXPECT_FALSE(sheet_family_keys("center_lines").loaded);
  use_edition_settings("second", "center_line_width: 9\n");
  ctx.mr_layers[0] = 7;   // new lines on another layer
  ASSERT_EQ(UF_OBJ_set_layer(insert, 7), 0);
  draw_sheet("E002_K1", &drawing);
  ASSERT_NE(ctx.center_line_x, NULL_TAG);
  ASSERT_NE(ctx.center_line_x, first_line);
  EXPECT_EQ(sheet_family_keys("center_lines").get("center_line_width:"), 9);
  EXPECT_NE(width_of(ctx.center_line_x), width_of(first_line));
}

// The sheet template's title settings last one context too: a reset
// context draws its sheet at the size its own file gives.
TEST_F(SheetContext, ResetReadsTheSheetSizeAgain) {
  auto width_of_sheet = [](tag_t drawing) {
    UF_DRAW_info_t info{};
    EXPECT_EQ(UF_DRAW_ask_drawing_info(drawing, &info), 0);
    return info.size.custom_size.width;
  };
  use_edition_settings("first", "edm_sheet_width: 297\n");
  tag_t drawing = NULL_TAG;
  ASSERT_EQ(sheet_import_dra("E001_K1", "M-1", "MR-1", &drawing), 1);
  EXPECT_EQ(width_of_sheet(drawing), 297);

  sheet_context_reset(&ctx);
  use_edition_settings("second", "edm_sheet_width: 420\n");
  ASSERT_EQ(sheet_import_dra("E002_K1", "M-1", "MR-1", &drawing), 1);
  EXPECT_EQ(width_of_sheet(drawing), 420) << "the second context's own file";
}

// An edition replaces one pass of the insert views and keeps the others:
// here its frame stands the views 20 further right.
int shifted_frame(insert_view_plan *plan) {
  if (!sheet_insert_view_frame(plan)) return 0;
  plan->top_centre[0] += 20, plan->front_centre[0] += 20;
  return 1;
}

TEST_F(SheetContext, AnEditionReplacesOnePassOfTheInsertViews) {
  sheet_insert_view_passes passes = kSheetInsertViewPasses;
  passes.frame = shifted_frame;
  sheet_edition edition{};
  edition.insert_views = &passes;
  ctx.edition = &edition;
  tag_t drawing = NULL_TAG;
  tag_t top = draw_sheet("E001_K1", &drawing);
  ASSERT_NE(top, NULL_TAG);
  const double centre[3] = {50, 40, 20};
  double at[2];
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(top, centre, at), 0);
  EXPECT_NEAR(at[0], 85 + 20, 0.01);
  EXPECT_NE(ctx.center_line_x, NULL_TAG) << "the EDM sheet's centre lines pass ran";
  ctx.edition = nullptr;
}

}  // namespace

// The sheets' number reader against a table of values per kind of setting:
// each read from one file of the test's own, a value taken as it stands or
// refused by its key with the value left as it was. Switches and codes
// read as plain numbers are taken whatever their number (the codes the
// reader knows by their set follow below). A place is on the sheet: its
// corner (0) is one, a millimetre left of or below it is not; two views
// may touch (a gap of 0) but not lie over each other, while other gaps
// are taken either way.
TEST_F(SheetContext, NumberSettingsAreTakenOrRefusedByTheirKind) {
  struct Case {
    const char *key, *value;
    bool taken;
  };
  const Case cases[] = {
      {"a_note_point_x", "-1", false},         {"b_note_point_x", "1e308", false},
      {"u_note_point_x", "0", true},           {"v_list_y_start_site", "-0.5", false},
      {"w_len_note_y", "-1", false},           {"x_view_point_y", "0", true},
      {"c_list_y_start_site", "10001", false}, {"d_to_edge_dist", "-9999", true},
      {"e_view_bound_y", "0", false},          {"f_view_bound_y", "0.5", true},
      {"g_edm_sheet_width", "0.5", false},     {"h_edm_sheet_width", "297", true},
      {"i_note_size", "0", false},             {"j_note_size", "3.5", true},
      {"k_edm_number_decimals", "7", false},   {"l_list_decimal_places", "0", true},
      {"m_note_ratio", "-0.7", false},         {"n_kl_sheet_space_high", "0", false},
      {"o_kl_sheet_space_high", "8", true},    {"p_read_kl_x_int_modl", "-1", false},
      {"q_read_kl_x_int_modl", "0", true},     {"r_kl_x_stock", "1e308", false},
      {"s_kl_x_stock", "-2", true},            {"require_mater_size", "1e308", true},
      {"t_project_type", "7e11", true},        {"y_top_and_front_view_space", "-1", false},
      {"z_check_3_view_space", "0", true},     {"za_notes_space", "-1", true},
  };
  std::string text;
  for (const Case &c : cases) text += std::string(c.key) + ": " + c.value + "\n";
  kxtest::write_file(conf_file("ranges.def"), text);
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    const std::string key = std::string(c.key) + ":";
    double v = -12345;
    EXPECT_EQ(sheet_read_setting(key.c_str(), &v, FRAME_CONF_DIR "\\ranges.def") == 1, c.taken);
    EXPECT_EQ(v, c.taken ? std::strtod(c.value, nullptr) : -12345);
    bool named = false;
    for (const std::string &m : messages()) named = named || m.find(key) != std::string::npos;
    EXPECT_EQ(named, !c.taken);
  }
}

// The codes of the sheets' settings against hostile values, each judged by
// its set alone: a choice (the arrow kinds 1 to 4, the default material 1
// to 6) takes the whole part of any finite number, every other number its
// one meaning (0), without a word; a switch takes 0 or 1; decimal places a
// whole 0 to 6; a non-zero switch any finite number by its whole part.
// What is refused is named by its key and leaves the value as it was.
TEST_F(SheetContext, CodesAreReadByTheirSet) {
  enum Kind { choice, flag, decimals, nonzero };
  struct Key {
    const char *key;
    Kind kind;
    int lo, hi;
  };
  const Key keys[] = {{"draw_dim_arrow_type:", choice, 1, 4},   {"draw_chamf_arrow_type:", choice, 1, 4},
                      {"elec_default_material:", choice, 1, 6}, {"require_total_elec:", flag, 0, 1},
                      {"edm_number_decimals:", decimals, 0, 6}, {"edm_number_border:", nonzero, 0, 0}};
  const char *const values[] = {"nan", "inf", "1e308", "", "-1", "0", "0.5", "1", "2.5", "4", "5", "6", "7"};
  const char *const file = FRAME_CONF_DIR "\\codes.def";
  for (const Key &k : keys)
    for (const char *value : values) {
      SCOPED_TRACE(std::string(k.key) + " '" + value + "'");
      kxtest::write_file(conf_file("codes.def"), std::string(k.key) + " " + value + "\nnext: 1\n");
      clear_shown();
      char *end = nullptr;
      const double n = std::strtod(value, &end);
      const bool finite = *value && *end == '\0' && std::isfinite(n);
      const bool whole = finite && n == std::floor(n);
      int got = -12345, result = 0;
      bool taken = false;
      int expected = -12345;
      if (k.kind == choice) {
        double v = -12345;
        result = sheet_read_setting(k.key, &v, file);
        got = v == -12345 ? -12345 : static_cast<int>(v);
        taken = finite;
        expected = !taken ? -12345 : std::trunc(n) >= k.lo && std::trunc(n) <= k.hi ? static_cast<int>(n) : 0;
      } else if (k.kind == nonzero) {
        result = sheet_read_nonzero(k.key, &got, file);
        taken = finite;
        expected = !taken ? 0 : std::fabs(n) >= 1 ? 1 : 0;   // refused: the reader's 0
      } else {
        result = k.kind == flag ? sheet_read_flag(k.key, &got, file) : sheet_read_decimals(k.key, &got, file);
        taken = whole && n >= k.lo && n <= k.hi;
        expected = taken ? static_cast<int>(n) : -12345;
      }
      EXPECT_EQ(result, taken ? 1 : 0);
      EXPECT_EQ(got, expected);
      bool named = false;
      for (const std::string &m : messages()) named = named || m.find(k.key) != std::string::npos;
      EXPECT_EQ(named, !taken);
    }
}
