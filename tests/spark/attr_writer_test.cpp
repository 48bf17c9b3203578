// The spark-gap dialog in this process: a failed attribute write is not
// reported as success (the user is told, OK keeps the dialog open, and a
// Cancel then leaves the electrode as it was), and the count checks refuse
// before anything is written. A value the dialog could not read from the
// electrode is never written back as the dialog's default.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "kx_fault.h"
#include "kxtest.hpp"
#include "spark_gap_module.h"
#include "ui/driver.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"

namespace fs = std::filesystem;

namespace {

tag_t block(double x0, double y0, double z0, double x1, double y1, double z1) {
  char l[3][64];
  char* len[3];
  const double size[3] = {x1 - x0, y1 - y0, z1 - z0};
  for (int i = 0; i < 3; i++) {
    std::snprintf(l[i], sizeof l[i], "%f", size[i]);
    len[i] = l[i];
  }
  double corner[3] = {x0, y0, z0};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature), 0);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  return body;
}

void put_real(tag_t object, const char* title, double value) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_real;
  v.value.real = value;
  ASSERT_EQ(UF_ATTR_assign(object, title, v), 0);
}

void put_int(tag_t object, const char* title, int value) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_integer;
  v.value.integer = value;
  ASSERT_EQ(UF_ATTR_assign(object, title, v), 0);
}

// The host's own read, not the frame's: NaN when the attribute is not there.
double real_of(tag_t object, const char* title) {
  UF_ATTR_value_t v;
  std::memset(&v, 0, sizeof v);
  if (UF_ATTR_read_value(object, title, UF_ATTR_real, &v) != 0 || v.type != UF_ATTR_real) return NAN;
  return v.value.real;
}

int attr_count(tag_t object) {
  int n = 0;
  UF_ATTR_count_attributes(object, UF_ATTR_any, &n);
  return n;
}

struct WriterFixture : ::testing::Test {
  kxtest::TempDir conf;
  tag_t electrode = NULL_TAG;
  void SetUp() override {
    fs::copy(kxtest::source_dir() + "/conf", conf.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    kxtest::fresh_session("insert.prt", conf.path);
    electrode = block(-20, -15, 20, 20, 15, 30);
    tag_t head = block(-10, -7.5, 0, 10, 7.5, 20);
    UF_MODL_unite_bodies(electrode, head);
    UF_OBJ_set_name(electrode, "E1");
  }
  std::string transcript(const char* kind) { return kx::session().transcript.text_of(kind); }
};

TEST_F(WriterFixture, OutcomeOfTheApplyStep) {
  // answers, injected fault (call, nth; none when empty), how the dialog
  // closes, whether the electrode carries the set afterwards, message expected
  struct Case {
    const char* what;
    const char* answers;
    const char* fault;
    int nth;
    const char* closed;
    bool written;
    const char* message;
  };
  const Case cases[] = {
      {"plain OK", "set STR_13 x\nok\n", "", 0, "OK", true, ""},
      {"failed write keeps the dialog open, Cancel restores", "set STR_13 x\nok\ncancel\n", "UF_ATTR_assign", 3,
       "Cancel", false, "电极属性写入失败"},
      {"no electrode wanted", "set TOGGLE_3 off\nset TOGGLE_7 off\nset TOGGLE_13 off\nok\ncancel\n", "", 0, "Cancel",
       false, "至少要有一个电极"},
      {"negative rough count", "set TOGGLE_3 on\nset INT_4 -1\nok\ncancel\n", "", 0, "Cancel", false,
       "粗公数量不能小于0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    kx::use_answers_text(c.answers);
    if (c.fault[0]) kx_fail_call(c.fault, c.nth, 9000);
    run_spark_gap_module(&electrode, 1);
    kx_clear_faults();
    EXPECT_NE(transcript("dialog").find(std::string("closed spark_gap_count_editor_dlg_kx.dlg: ") + c.closed),
              std::string::npos)
        << transcript("dialog");
    EXPECT_EQ(attr_count(electrode) > 0, c.written);
    if (c.message[0]) {
      EXPECT_NE(transcript("message").find(c.message), std::string::npos) << transcript("message");
    }
    EXPECT_EQ(kx::unused_answers(), "");
  }
}

// An electrode that carries its own gaps, counts and measured blank size
// (values no default set or state file holds): a look-up or read of them
// that fails while the dialog fills (the dialog would show a default in
// their place) or while the measured size is taken over refuses OK, and the
// electrode keeps what it carried; unfailed, OK writes the electrode's own
// values back.
TEST_F(WriterFixture, AValueTheDialogCouldNotReadIsNotWrittenBack) {
  const spark_edition with_blank_preset = {"", 1, 0, 0};
  struct Case {
    const char* what;
    const spark_edition* edition;
    const char* fault;
    int nth;
    const char* message;  // empty: OK closes the dialog
  };
  const Case cases[] = {
      {"plain OK", &kWorkflowSparkEdition, "", 0, ""},
      {"plain OK, measured size taken over", &with_blank_preset, "", 0, ""},
      {"first gap look-up refused", &kWorkflowSparkEdition, "UF_ATTR_find_attribute", 1, "电极的属性读不出"},
      {"the gap's own look-up refused", &kWorkflowSparkEdition, "UF_ATTR_find_attribute", 2, "电极的属性读不出"},
      {"a gap read refused", &kWorkflowSparkEdition, "UF_ATTR_read_value", 1, "电极的属性读不出"},
      {"measured width look-up refused", &with_blank_preset, "UF_ATTR_find_attribute", 2, "电极属性写入失败"},
      {"measured length read refused", &with_blank_preset, "UF_ATTR_read_value", 1, "电极属性写入失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    put_real(electrode, "ELEC_ROUGH_SPACE", 0.31);
    put_real(electrode, "ELEC_FINISH_SPACE", 0.07);
    put_int(electrode, "elec_rough_number", 2);
    put_int(electrode, "elec_finish_number", 1);
    put_int(electrode, "USE_INPUT_KL_SIZE", 1);
    const char* sizes[3] = {"INPUT_KL_SIZE_LEN", "INPUT_KL_SIZE_WIDTH", "INPUT_KL_SIZE_HEIGHT"};
    const char* measured[3] = {"INPUT_KL_REAL_SIZE_LEN", "INPUT_KL_REAL_SIZE_WIDTH", "INPUT_KL_REAL_SIZE_HEIGHT"};
    const double size[3] = {42.0, 32.0, 31.0}, real_size[3] = {40.5, 30.5, 30.0};
    for (int k = 0; k < 3; k++) {
      put_real(electrode, sizes[k], size[k]);
      put_real(electrode, measured[k], real_size[k]);
    }
    const int carried = attr_count(electrode);
    const bool refused = c.message[0] != '\0';
    kx::use_answers_text(refused ? "ok\ncancel\n" : "ok\n");
    if (c.fault[0]) kx_fail_call(c.fault, c.nth, 9000);
    run_spark_gap_module_as(&electrode, 1, c.edition);
    kx_clear_faults();
    EXPECT_NE(transcript("dialog").find(std::string("closed spark_gap_count_editor_dlg_kx.dlg: ") +
                                        (refused ? "Cancel" : "OK")),
              std::string::npos)
        << transcript("dialog");
    if (refused) {
      EXPECT_NE(transcript("message").find(c.message), std::string::npos) << transcript("message");
      EXPECT_EQ(attr_count(electrode), carried);
    }
    EXPECT_DOUBLE_EQ(real_of(electrode, "ELEC_ROUGH_SPACE"), 0.31);
    EXPECT_DOUBLE_EQ(real_of(electrode, "ELEC_FINISH_SPACE"), 0.07);
    // the workflow's edition takes over no measured size: its OK writes the
    // dialog's own (none measured)
    if (refused || c.edition->preset_blank_from_attrs)
      for (int k = 0; k < 3; k++) EXPECT_DOUBLE_EQ(real_of(electrode, measured[k]), real_size[k]) << measured[k];
    EXPECT_EQ(kx::unused_answers(), "");
  }
}

}  // namespace
