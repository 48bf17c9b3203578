// The sheet library: the default spark gaps of config.def, layer lists, the
// asking file copy and the small number helpers.
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "geom_fixtures.hpp"
#include "sheet_fixture.hpp"
#include "sheet_library.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_obj.h"

namespace fs = std::filesystem;

namespace {

struct SheetLibrary : sheettest::SheetTest {};

const char* const kFullConfig =
    "# gaps\nelec_rough_space: 0.2\nelec_middle_space: 0.1\nelec_finish_space: 0.05\n"
    "elec_rough_number: 1\nelec_middle_number: 0\nelec_finish_number: 2\n";

// The full set with another finish count.
std::string finish_count(const char* count) {
  std::string text = kFullConfig;
  return text.replace(text.rfind("2\n"), 1, count);
}

TEST_F(SheetLibrary, DefaultSparkGapsReadAsWrittenOrRefusedWithTheKeysMessage) {
  struct Case {
    const char* what;
    std::string file;   // "" : no config.def
    int result;
    std::string message;
    const char* rough_space;
    const char* finish_number;
  };
  // 40 characters, a number a gap may be (digits beyond every setting are refused)
  const std::string long_value = "0." + std::string(38, '7'), cut_value = "0." + std::string(27, '7');
  const Case cases[] = {
      {"every key", kFullConfig, 1, "", "0.2", "2"},
      {"no file", "", 0, "read_config_edm_descr_01", "", ""},
      {"rough gap missing", "elec_finish_space: 1\n", 0, "read_config_edm_descr_02", "", ""},
      {"a longer key is another key", "xelec_rough_space: 1\n", 0, "read_config_edm_descr_02", "", ""},
      {"rough gap last word without line end", "elec_rough_space: 0.3", 0, "read_config_edm_descr_03", "", ""},
      {"finish count missing",
       "elec_rough_space: 0.2 elec_finish_space: 0.05 elec_rough_number: 1\n", 0, "read_config_edm_descr_08",
       "0.2", ""},
      {"EOF word leaves the text empty",
       "elec_rough_space: EOF\nelec_middle_space: 0.1\nelec_finish_space: 0.05\nelec_rough_number: 1\n"
       "elec_middle_number: 0\nelec_finish_number: 3\n",
       1, "", "", "3"},
      {"commas separate words too",
       "elec_rough_space:,0.4,elec_middle_space: 0.1 elec_finish_space: 0.05,elec_rough_number: 1\n"
       "elec_middle_number: 0\nelec_finish_number: 1\n",
       1, "", "0.4", "1"},
      {"a value longer than the field is cut",
       "elec_rough_space: " + long_value + "\nelec_middle_space: 0.1\nelec_finish_space: 0.05\n"
       "elec_rough_number: 1\nelec_middle_number: 0\nelec_finish_number: 1\n",
       1, "", cut_value.c_str(), "1"},
      {"a gap that is no number is refused by key and value",
       "elec_rough_space: nan\nelec_middle_space: 0.1\nelec_finish_space: 0.05\nelec_rough_number: 1\n"
       "elec_middle_number: 0\nelec_finish_number: 1\n",
       0, "elec_rough_space: nan read_config_value_14", "nan", "1"},
      {"a count that is a text is refused by key and value",
       "elec_rough_space: 0.2\nelec_middle_space: 0.1\nelec_finish_space: 0.05\nelec_rough_number: 1\n"
       "elec_middle_number: two\nelec_finish_number: 1\n",
       0, "elec_middle_number: two read_config_value_14", "0.2", "1"},
      // a count of -1 electrodes is none: it would be taken as 0 without a word
      {"a count below 0 is refused by key, value and range", finish_count("-1"), 0,
       "elec_finish_number: -1 read_config_value_12 0 ~ 1000", "0.2", "-1"},
      {"a count of 0 is no electrode of that stage", finish_count("0"), 1, "", "0.2", "0"},
      {"middle count missing: the text reader's message",
       "elec_rough_space: 0.2\nelec_middle_space: 0.1\nelec_finish_space: 0.05\nelec_rough_number: 1\n"
       "elec_finish_number: 2\n",
       0, "read_config_value_char_03", "0.2", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(conf_file("config.def"));
    if (!c.file.empty()) kxtest::write_file(conf_file("config.def"), c.file);
    clear_shown();
    spark_gap_descr d;
    std::memset(&d, 'x', sizeof d);
    EXPECT_EQ(read_config_edm_descr(&d), c.result);
    EXPECT_STREQ(d.rough_space, c.rough_space);
    EXPECT_STREQ(d.finish_number, c.finish_number);
    auto shown = messages();
    if (c.message.empty()) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_FALSE(shown.empty());
      EXPECT_NE(shown[0].find(c.message), std::string::npos) << shown[0];
    }
  }
  kxtest::write_file(conf_file("config.def"), kFullConfig);
  // The configuration sweep's hostile words reach the scanned keys as they
  // reach the frame's readers; an empty word (not the end word) and a
  // number beyond every setting are refused.
  for (const char* word : {"nan", "", "1e308"}) {
    SCOPED_TRACE(std::string("swept '") + word + "'");
    kx::session().on_config_number = [word](const char*, const char* key, std::string& w) {
      if (std::strcmp(key, "elec_finish_space:") != 0) return false;
      w = word;
      return true;
    };
    clear_shown();
    spark_gap_descr swept;
    const int result = read_config_edm_descr(&swept);
    kx::session().on_config_number = nullptr;
    EXPECT_EQ(result, 0);
    auto shown = messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown[0].find("elec_finish_space:"), std::string::npos) << shown[0];
  }
  spark_gap_descr d;
  ASSERT_EQ(read_config_edm_descr(&d), 1);
  EXPECT_STREQ(d.middle_space, "0.1");
  EXPECT_STREQ(d.finish_space, "0.05");
  EXPECT_STREQ(d.rough_number, "1");
  EXPECT_STREQ(d.middle_number, "0");
}

TEST_F(SheetLibrary, LayerListsParsedOrRefusedWhole) {
  struct Case {
    const char* text;
    int result;
    std::vector<int> layers;   // the leading entries; the rest must be 0
  };
  std::string fifty, fifty_one;
  for (int i = 1; i <= 50; ++i) fifty += std::to_string(i) + ",";
  fifty_one = fifty + "51";
  std::vector<int> one_to_fifty;
  for (int i = 1; i <= 50; ++i) one_to_fifty.push_back(i);
  const Case cases[] = {
      {"3,5,12", 1, {3, 5, 12}},
      {",3,,5,", 1, {3, 5}},
      {"240", 1, {240}},
      {"", 1, {}},
      {"3;5", 0, {}},
      {"3, 5", 0, {}},
      {"-3", 0, {}},
      {"3,300", 1, {3, 300}},
      {"99999999999999999999", 1, {INT_MAX}},
      {fifty.c_str(), 1, one_to_fifty},
      {fifty_one.c_str(), 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    clear_shown();
    int layers[SHEET_LAYER_LIST_MAX];
    std::fill(layers, layers + SHEET_LAYER_LIST_MAX, -7);
    EXPECT_EQ(divide_mr_layer_data_char(c.text, layers), c.result);
    for (int i = 0; i < SHEET_LAYER_LIST_MAX; ++i)
      EXPECT_EQ(layers[i], i < static_cast<int>(c.layers.size()) ? c.layers[i] : 0) << i;
    EXPECT_EQ(messages().size(), c.result ? 0u : 1u);
  }
}

// Which objects of a layer the sheets count as electrodes: the layer
// collections and the name checks of every sheet family ask this one rule.
TEST_F(SheetLibrary, LayerElectrodesAreShownSolidsBeyondSixCubicMillimetres) {
  struct Case {
    const char* what;
    double dx, dy, dz;
    bool blanked;
    const char* mark;  // a string attribute on the body, or nullptr
    int electrode;
  } cases[] = {
      {"a shown block", 10, 10, 10, false, nullptr, 1},
      {"blanked", 10, 10, 10, true, nullptr, 0},
      {"a clamp", 10, 10, 10, false, "IS_CLAMP", 0},
      {"a base block", 10, 10, 10, false, "IS_ELEC_BOT_BLOCK", 0},
      {"another mark counts", 10, 10, 10, false, "ELEC_MATERIAL", 1},
      {"a box of exactly 6", 1, 2, 3, false, nullptr, 0},
      {"a box just above 6", 1, 2, 3.01, false, nullptr, 1},
  };
  for (const Case& c : cases) {
    tag_t body = kxfix::block(0, 0, 0, c.dx, c.dy, c.dz);
    if (c.blanked) UF_OBJ_set_blank_status(body, UF_OBJ_BLANKED);
    if (c.mark) {
      UF_ATTR_value_t v{};
      v.type = UF_ATTR_string;
      v.value.string = const_cast<char*>("1");
      ASSERT_EQ(UF_ATTR_assign(body, const_cast<char*>(c.mark), v), 0) << c.what;
    }
    EXPECT_EQ(sheet_is_layer_elec_solid(body), c.electrode) << c.what;
  }
  const double at[3] = {0, 0, 0};
  tag_t point = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_point(const_cast<double*>(at), &point), 0);
  EXPECT_EQ(sheet_is_layer_elec_solid(point), 0) << "a point is no solid";
  EXPECT_EQ(sheet_is_layer_elec_solid(NULL_TAG), 0);
}

TEST(SheetNumbers, WholeAndRestPassThroughSixDecimals) {
  struct Case { double a, b, whole, rest; };
  const Case cases[] = {
      {10, 4, 2, 2}, {3, 3, 1, 0}, {2, 3, 0, 2}, {2.9999999, 1, 3, 0}, {7.5, 2.5, 3, 0}, {100, 30, 3, 10},
  };
  for (const Case& c : cases) {
    double whole = -1, rest = -1;
    EXPECT_EQ(MY_divide_whole_and_rest(c.a, c.b, &whole, &rest), 1);
    EXPECT_EQ(whole, c.whole) << c.a << "/" << c.b;
    EXPECT_NEAR(rest, c.rest, 1e-4) << c.a << "/" << c.b;
  }
  EXPECT_EQ(MY_abs(-2.5), 2.5);
  EXPECT_EQ(MY_abs(0.0), 0.0);
}

TEST(SheetNumbers, DirectionCodeOfTheZRow) {
  struct Case { double z[3]; int code; };
  const Case cases[] = {
      {{0, 0, 1}, 1},       {{0, 0, -1}, -1},      {{0, 1, 0}, -2},    {{0, -1, 0}, 2},
      {{1, 0, 0}, 3},       {{-1, 0, 0}, -3},      {{0, 0, 0.995}, 1}, {{0, 0, 0.9949}, 0},
      {{0.6, 0, 0.8}, 0},   {{0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    double m[9] = {1, 0, 0, 0, 1, 0, c.z[0], c.z[1], c.z[2]};
    EXPECT_EQ(MY_ask_csys_z_dir_code(m), c.code) << c.z[0] << " " << c.z[1] << " " << c.z[2];
  }
}

TEST_F(SheetLibrary, CopyAsksBeforeReplacingAndNeverLeavesHalfAFile) {
  const std::string source = conf_file("src.xlsx"), target = conf_file("out.xlsx");
  kxtest::write_file(source, std::string("PK\x03\x04 workbook bytes"));
  const char* kSource = "D:\\kx_conf\\src.xlsx";
  const char* kTarget = "D:\\kx_conf\\out.xlsx";

  // A missing source: its message, nothing written.
  EXPECT_EQ(copy_file("D:\\kx_conf\\none.xlsx", kTarget), 0);
  EXPECT_FALSE(fs::exists(target));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "copy_file_01 D:\\kx_conf\\none.xlsx copy_file_02");

  // A new target is written whole without a question.
  clear_shown();
  EXPECT_EQ(copy_file(kSource, kTarget), 1);
  EXPECT_EQ(kxtest::read_file(target), kxtest::read_file(source));
  EXPECT_TRUE(messages().empty());

  // An existing target: only YES replaces it.
  kxtest::write_file(target, "old");
  answers("button NO\n");
  EXPECT_EQ(copy_file(kSource, kTarget), 0);
  EXPECT_EQ(kxtest::read_file(target), "old");
  answers("cancel\n");
  EXPECT_EQ(copy_file(kSource, kTarget), 0);
  EXPECT_EQ(kxtest::read_file(target), "old");
  answers("button YES\n");
  EXPECT_EQ(copy_file(kSource, kTarget), 1);
  EXPECT_EQ(kxtest::read_file(target), kxtest::read_file(source));

  // Without the question's texts nothing is asked and nothing replaced.
  kxtest::write_file(target, "old");
  kxtest::write_file(conf_file("lang/my_func.txt"), sheettest::key_catalogue({"copy_file_01", "copy_file_02"}));
  EXPECT_EQ(copy_file(kSource, kTarget), 0);
  EXPECT_EQ(kxtest::read_file(target), "old");
}

TEST_F(SheetLibrary, CopyThatCannotReplaceOrCreateTheTargetLeavesNothing) {
  kxtest::write_file(conf_file("src.xlsx"), "bytes");
  // An old target that cannot be deleted (a folder with a file in it).
  fs::create_directories(conf_file("busy.xlsx"));
  kxtest::write_file(conf_file("busy.xlsx/inside"), "x");
  answers("button YES\n");
  EXPECT_EQ(copy_file("D:\\kx_conf\\src.xlsx", "D:\\kx_conf\\busy.xlsx"), 0);
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back(), "copy_file_04");
  EXPECT_TRUE(fs::is_directory(conf_file("busy.xlsx")));
  // A target in a folder that does not exist.
  clear_shown();
  EXPECT_EQ(copy_file("D:\\kx_conf\\src.xlsx", "D:\\kx_conf\\no_folder\\out.xlsx"), 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "copy_file_05");
  EXPECT_FALSE(fs::exists(conf_file("no_folder")));
}

// A path note is cut to the title-block cell it starts in: the cell's right
// line is the shown sheet's own, not one of another sheet (a wider template
// with its line further left) nor a line of the model.
TEST_F(SheetLibrary, APathIsCutToItsCellOnTheShownSheetAlone) {
  auto drawing = [](const char* name) {
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    info.size.custom_size.width = 297;
    info.size.custom_size.height = 210;
    info.drawing_scale = 1.0;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
    tag_t d = NULL_TAG;
    EXPECT_EQ(UF_DRAW_create_drawing(name, &info, &d), 0);
    return d;
  };
  auto upright = [](double x) {
    UF_CURVE_line_t l{{x, 0, 0}, {x, 50, 0}};
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
  };
  drawing("FIRST");
  upright(60);                        // the other sheet's cell: 40 mm from the note
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), 0);
  upright(70);                        // a line of the model, in its plane z = 0
  tag_t second = drawing("SECOND");   // shown now
  ASSERT_EQ(UF_DRAW_open_drawing(second), 0);
  upright(120);                       // this sheet's cell: 100 mm from the note
  const double at[2] = {20, 25};
  const char *path = "D:\\MOULDS\\2026\\M2026\\INSERT_CAVITY_PLATE.PRT";   // 41 letters
  char fitted[256];
  // At 2 mm letters the path takes 82 mm: it fits the 99 mm of its cell.
  sheet_fit_text_to_cell(path, at, 2.0, 1.0, 297, fitted, sizeof fitted);
  EXPECT_STREQ(fitted, path);
  // At 3 mm it takes 123 mm: cut at the front, its end kept.
  sheet_fit_text_to_cell(path, at, 3.0, 1.0, 297, fitted, sizeof fitted);
  // The ellipsis is the code page 936 one, as wide as two letters.
  const std::string cut = fitted, ellipsis = "\xA1\xAD";
  ASSERT_EQ(cut.rfind(ellipsis, 0), 0u) << cut;
  EXPECT_EQ(cut.substr(ellipsis.size()), "6\\M2026\\INSERT_CAVITY_PLATE.PRT") << "as much as the 99 mm take";
}

}  // namespace
