// The release guard, the window warning, the release readers, the line-width
// table and the drawing view display adjustment.
#include <sys/wait.h>

#include <cstring>

#define UF_CALL_SOURCE "sheet_labels"
#include "frame_fixture.hpp"
#include "kx_fault.h"
#include "my_func.h"
#include "uf_obj.h"

namespace {

struct ReleaseCase {
  std::string text;       // the host's release text
  int int_ok;
  double whole;
  int real_ok;
  double real;
  int guard;
  std::string guard_box;  // "" : none
  bool warned;            // the window warning was shown
};

const std::string kTooNew = "restrict_nx_versio_01 NX3000.0 restrict_nx_versio_02";
const std::string kWindow = "MY_check_apple_ug_ve_01 UG12.0 MY_check_apple_ug_ve_02 15.99 MY_check_apple_ug_ve_03";

struct Release : frametest::FrameTest {};

TEST_F(Release, ReadersGuardAndWindow) {
  const ReleaseCase cases[] = {
      {"NX V12.0.2.9", 1, 12, 1, 12.0, 1, "", false},
      {"NX 1847", 1, 1847, 1, 1847.0, 1, "", true},
      {"V3001.5", 1, 3001, 1, 3001.5, 1, "", true},
      {"V3002", 1, 3002, 1, 3002.0, 0, kTooNew, true},
      {"NX V15.99", 1, 15, 1, 15.99, 1, "", false},
      {"NX V16.0", 1, 16, 1, 16.0, 1, "", true},
      {"NX V11.9", 1, 11, 1, 11.9, 1, "", true},
      {"NX V8.5.3", 1, 8, 1, 8.5, 1, "", true},
      {"V10.0.3.5", 1, 10, 1, 10.0, 1, "", true},
      {"release .5 beta", 1, 5, 1, 0.5, 1, "", true},   // the real reader starts at the point
      {"no number", 0, 0, 0, 0, 0, "", true},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.text);
    kx::session().config.release = c.text;
    double whole = -1, real = -1;
    EXPECT_EQ(MY_ask_nx_release_int(&whole), c.int_ok);
    EXPECT_DOUBLE_EQ(whole, c.whole);
    EXPECT_EQ(MY_ask_nx_release_real(&real), c.real_ok);
    EXPECT_DOUBLE_EQ(real, c.real);
    bridge_binding_record record;
    record.release = -1;
    EXPECT_EQ(MY_ask_nx_release_value(&record), c.real_ok);
    EXPECT_DOUBLE_EQ(record.release, c.real);

    clear_shown();
    EXPECT_EQ(restrict_nx_versio(), c.guard);
    EXPECT_EQ(messages().empty() ? std::string() : messages()[0], c.guard_box);

    clear_shown();
    EXPECT_EQ(MY_check_apple_ug_ve(), c.warned ? 0 : 1);
    EXPECT_EQ(messages().empty() ? std::string() : messages()[0], c.warned ? kWindow : "");
  }
}

TEST_F(Release, GuardRefusesWithoutBoxWhenItsTextsAreMissing) {
  kxtest::write_file(conf_file("lang/my_func.txt"), "restrict_nx_versio_01: a\n");
  kx::session().config.release = "V4000";
  EXPECT_EQ(restrict_nx_versio(), 0);
  ASSERT_EQ(messages().size(), 1u);   // the catalogue reader's own box only
  EXPECT_NE(messages()[0].find("restrict_nx_versio_02:"), std::string::npos);
}

TEST(LineWidth, TranslatedByRelease) {
  struct Case { int code; double release; int width; };
  const Case cases[] = {
      {2, 10.0, 5}, {9, 7.5, 0}, {-1, 7.5, -1}, {-3, 7.5, 2}, {0, 7.5, 0}, {1, 7.5, 1}, {2, 7.5, 2},
      {3, 7.5, 2}, {7, 7.5, 2}, {8, 7.5, 0}, {10, 7.5, 0}, {11, 7.5, 1}, {13, 7.5, 1}, {14, 7.5, 14},
      {-3, 8.5, 5}, {-1, 8.5, 5}, {0, 8.5, 6}, {1, 8.5, 7}, {2, 8.5, 5}, {3, 8.5, 3}, {9, 1847, 9},
      {13, 12, 13}, {14, 12, 13}, {2, 8.49, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MY_line_width_for_release(c.code, c.release), c.width) << c.code << " on " << c.release;
}

TEST_F(Release, SetLineWidthGivesTheObjectTheTranslatedWidth) {
  tag_t obj = add_object();
  struct Case { const char* release; int code; int width; };
  const Case cases[] = {{"NX V12.0", 2, 5}, {"NX V12.0", 1, 7}, {"NX V7.5", 9, 0}, {"NX 1847", 14, 13}};
  for (const Case& c : cases) {
    kx::session().config.release = c.release;
    EXPECT_EQ(MY_set_line_width(obj, c.code), 0);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(obj, &props), 0);
    EXPECT_EQ(props.line_width, c.width) << c.release << " code " << c.code;
  }
}

// A width the host refuses leaves the line at its old width: the failure is
// reported under the caller's source and line and counted with the run's
// failed calls, so that the run's end box tells it instead of "done".
TEST_F(Release, RefusedLineWidthIsReportedAndCounted) {
  tag_t obj = add_object();
  kx::session().config.release = "NX V12.0";
  clear_shown();
  const int failures_before = MY_reported_call_failures();
  ASSERT_EQ(kx_fail_call("UF_OBJ_set_line_width", 1, UF_err_fault_injected), 0);
  const int line = __LINE__ + 1;
  EXPECT_EQ(MY_set_line_width(obj, 2), UF_err_fault_injected);
  kx_clear_faults();
  EXPECT_EQ(listing().rfind("sheet_labels, line " + std::to_string(line) + ":  UF_OBJ_set_line_width(object, width)\n", 0), 0u)
      << listing();
  EXPECT_EQ(MY_reported_call_failures() - failures_before, 1);
  MY_show_run_end("done", failures_before);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].find("done"), std::string::npos) << messages()[0];
  // a width the host takes is no failure
  EXPECT_EQ(MY_set_line_width(obj, 2), 0);
  EXPECT_EQ(MY_reported_call_failures() - failures_before, 1);
}

// The adjustment reads the release once per load of the library, so each
// release is tried in a child process that has not read it yet.
int adjusted_words(const char* release) {
  kx::session().config.release = release;
  int record[64];
  for (int i = 0; i < 64; ++i) record[i] = 7;
  MY_adjust_drf_prefs_by_release(record);
  // One bit per word at bytes 48, 76, 100, 144, 156 that holds the new value;
  // bit 5 when any other word changed.
  const int offsets[] = {48, 76, 100, 144, 156}, values[] = {2, 0, 0, 2, 2};
  int bits = 0;
  for (int i = 0; i < 5; ++i)
    if (record[offsets[i] / 4] == values[i]) bits |= 1 << i;
  for (int i = 0; i < 64; ++i) {
    bool listed = false;
    for (int o : offsets) listed = listed || o / 4 == i;
    if (!listed && record[i] != 7) bits |= 1 << 5;
  }
  return bits;
}

TEST_F(Release, ViewDisplayAdjustmentByRelease) {
  struct Case { const char* release; int bits; };
  const Case cases[] = {{"NX V9.0", 1 << 2}, {"NX V10.0", 31}, {"NX 1847", 31}, {"none", 1 << 2}};
  for (const Case& c : cases) {
    EXPECT_EXIT(std::exit(adjusted_words(c.release)), ::testing::ExitedWithCode(c.bits), "") << c.release;
  }
}

TEST_F(Release, ViewDisplayAdjustmentKeepsTheReleaseOfItsFirstReading) {
  EXPECT_EXIT(
      {
        int first = adjusted_words("NX V9.0");
        int later = adjusted_words("NX V12.0");   // still 9 for this load
        std::exit(first == later ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
