// The electrode attribute record and the spark texts, read from a body's
// attributes as the spark-gap dialog and other commands leave them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "elec_fixtures.hpp"
#include "geomlib.h"
#include "kx_fault.h"
#include "kxtest.hpp"

namespace {

struct RecordCase {
  const char* name;
  std::function<void(tag_t)> setup;
  std::function<void(const spark_attr_record&)> check;
};

bool all_zero(const spark_attr_record& r) {
  spark_attr_record zero;
  std::memset(&zero, 0, sizeof zero);
  return std::memcmp(&zero, &r, sizeof r) == 0;
}

const RecordCase kRecordCases[] = {
    {"no attributes", [](tag_t) {}, [](const spark_attr_record& r) { EXPECT_TRUE(all_zero(r)); }},
    {"only the finish count: all three counts present",
     [](tag_t b) { geomfix::set_int(b, "elec_finish_number", 3); },
     [](const spark_attr_record& r) {
       EXPECT_EQ(r.have_rough_number, 1);
       EXPECT_EQ(r.have_middle_number, 1);
       EXPECT_EQ(r.have_finish_number, 1);
       EXPECT_EQ(r.rough_number, 0);
       EXPECT_EQ(r.middle_number, 0);
       EXPECT_EQ(r.finish_number, 3);
     }},
    {"a gap stored as an integer is missing",
     [](tag_t b) { geomfix::set_int(b, "elec_rough_space", 1); },
     [](const spark_attr_record& r) {
       EXPECT_EQ(r.have_rough_space, 0);
       EXPECT_EQ(r.rough_space, 0.0);
     }},
    {"written in capitals, read in small letters",
     [](tag_t b) {
       geomfix::set_real(b, "ELEC_MIDDLE_SPACE", 0.2);
       geomfix::set_int(b, "ELEC_MIDDLE_NUMBER", 2);
     },
     [](const spark_attr_record& r) {
       EXPECT_EQ(r.have_middle_space, 1);
       EXPECT_DOUBLE_EQ(r.middle_space, 0.2);
       EXPECT_EQ(r.middle_number, 2);
       EXPECT_EQ(r.have_rough_number, 1);
     }},
    {"an empty note is present, an empty template is not copied",
     [](tag_t b) {
       geomfix::set_string(b, "ELEC_NOTE", "");
       geomfix::set_string(b, "MACH_TEMPLATE", "");
       geomfix::set_string(b, "ELEC_SHAPE", kxtest::gbk("圆形").c_str());
     },
     [](const spark_attr_record& r) {
       EXPECT_EQ(r.have_elec_note, 1);
       EXPECT_STREQ(r.elec_note, "");
       EXPECT_STREQ(r.mach_template, "");
       EXPECT_EQ(std::string(r.elec_shape), kxtest::gbk("圆形"));
     }},
    {"choices read as their low byte; 0 is as missing",
     [](tag_t b) {
       geomfix::set_int(b, "require_wcut", 0);
       geomfix::set_int(b, "REQUIRE_JK", 0x101);
       geomfix::set_int(b, "REQUIRE_AVOID", 1);
     },
     [](const spark_attr_record& r) {
       EXPECT_EQ(r.have_require_wcut, 0);
       EXPECT_EQ(r.require_wcut, 0);
       EXPECT_EQ(r.have_require_jk, 1);
       EXPECT_EQ(r.require_jk, 1);
       EXPECT_EQ(r.require_avoid, 1);
     }},
    {"options count only at 1, the area only above 0",
     [](tag_t b) {
       geomfix::set_int(b, "IS_MIRROR_ELEC", 2);
       geomfix::set_int(b, "USE_INPUT_KL_SIZE", 1);
       geomfix::set_real(b, "ELEC_EDM_AREA", -3.0);
       geomfix::set_real(b, "INPUT_KL_SIZE_LEN", 0.0);
     },
     [](const spark_attr_record& r) {
       EXPECT_EQ(r.is_mirror_elec, 0);
       EXPECT_EQ(r.use_input_kl_size, 1);
       EXPECT_EQ(r.elec_edm_area, 0.0);
       EXPECT_EQ(r.input_kl_size_len, 0.0);
     }},
    {"one material text sets the material mark",
     [](tag_t b) { geomfix::set_string(b, "ELEC_R_MAT_NAME", kxtest::gbk("紫铜").c_str()); },
     [](const spark_attr_record& r) {
       EXPECT_EQ(r.have_mat_name, 1);
       EXPECT_STREQ(r.mat_name, "");
       EXPECT_EQ(std::string(r.r_mat_name), kxtest::gbk("紫铜"));
     }},
    {"the T/t set with its marks",
     [](tag_t b) {
       geomfix::set_real(b, "T_ELEC_ROUGH_SPACE", 0.3);
       geomfix::set_int(b, "t_elec_finish_number", 2);
     },
     [](const spark_attr_record& r) {
       EXPECT_EQ(r.have_t_rough_space, 1);
       EXPECT_DOUBLE_EQ(r.t_rough_space, 0.3);
       EXPECT_EQ(r.have_t_finish_number, 1);
       EXPECT_EQ(r.have_t_rough_number, 0);
       EXPECT_EQ(r.t_finish_number, 2);
     }},
    {"texts longer than their fields are cut to them",
     [](tag_t b) {
       geomfix::set_string(b, "R_ELEC_SMOOTH", std::string(120, 'r').c_str());
       geomfix::set_string(b, "ELEC_MAT_NAME", std::string(130, 'c').c_str());
     },
     [](const spark_attr_record& r) {
       EXPECT_EQ(std::string(r.r_elec_smooth), std::string(GEOM_OPTION_TEXT_SIZE - 1, 'r'));
       EXPECT_EQ(std::string(r.mat_name), std::string(GEOM_MAT_NAME_SIZE - 1, 'c'));
       EXPECT_STREQ(r.m_elec_smooth, "");
     }},
};

TEST(ElecAttrRecord, ReadsEveryAttributeWithItsMark) {
  for (const auto& c : kRecordCases) {
    SCOPED_TRACE(c.name);
    kxtest::fresh_session();
    tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
    c.setup(b);
    spark_attr_record rec;
    std::memset(&rec, 0x7f, sizeof rec);
    ASSERT_EQ(MY_read_elec_attr_record(b, &rec), 1);
    c.check(rec);
  }
}

// An attribute that is there but cannot be read is not taken as missing in
// silence: the record says so, and holds only what was read.
TEST(ElecAttrRecord, AnUnreadableAttributeIsAFailureNotAnAbsence) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
  geomfix::set_real(b, "elec_rough_space", 0.2);
  geomfix::set_int(b, "elec_rough_number", 1);
  spark_attr_record rec;
  kx_fail_call("UF_ATTR_read_value", 1, 9000);
  EXPECT_EQ(MY_read_elec_attr_record(b, &rec), 0);
  kx_clear_faults();
  EXPECT_EQ(rec.have_rough_space, 0);
  EXPECT_EQ(rec.have_rough_number, 1);
  EXPECT_EQ(rec.rough_number, 1);
  EXPECT_EQ(MY_read_elec_attr_record(b, &rec), 1) << "read again once the host answers";
  EXPECT_DOUBLE_EQ(rec.rough_space, 0.2);
}

struct SparkTextCase {
  const char* name;
  std::function<void(tag_t)> setup;
  std::array<const char*, GEOM_SPARK_TEXT_COUNT> texts;
};

const SparkTextCase kSparkTextCases[] = {
    {"nothing", [](tag_t) {}, {"", "", "", "", "", "", "", "", "", ""}},
    {"gaps trimmed, counts as numbers, 0 included",
     [](tag_t b) {
       geomfix::set_real(b, "elec_rough_space", 0.15);
       geomfix::set_real(b, "ELEC_MIDDLE_SPACE", 1.0);
       geomfix::set_real(b, "elec_finish_space", 0.0505);
       geomfix::set_int(b, "ELEC_ROUGH_NUMBER", 0);
       geomfix::set_int(b, "elec_middle_number", 2);
     },
     {"0.15", "1", "0.051", "0", "2", "", "", "", "", ""}},
    {"a T gap without its t count stays empty",
     [](tag_t b) {
       geomfix::set_real(b, "T_ELEC_ROUGH_SPACE", 0.2);
       geomfix::set_int(b, "t_elec_rough_number", 0);
       geomfix::set_real(b, "T_ELEC_FINISH_SPACE", 0.08);
       geomfix::set_int(b, "t_elec_finish_number", 3);
     },
     {"", "", "", "", "", "", "", "0.08", "", "3"}},
};

TEST(ElecSparkText, TenTextsForTheSheetNotes) {
  for (const auto& c : kSparkTextCases) {
    SCOPED_TRACE(c.name);
    kxtest::fresh_session();
    tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
    c.setup(b);
    spark_text_set texts;
    std::memset(&texts, 'x', sizeof texts);
    ASSERT_EQ(MY_read_elec_spark_text(b, &texts), 1);
    for (int i = 0; i < GEOM_SPARK_TEXT_COUNT; i++) EXPECT_STREQ(texts.text[i], c.texts[i]) << "text " << i;
  }
}

// A gap or count that is there but cannot be read is no empty text: a note
// written from an empty text says "no gap given". Each read the texts make
// fails in turn; the reader says so, and reads all once the host answers.
TEST(ElecSparkText, AnUnreadableGapOrCountIsAFailureNotAnEmptyText) {
  for (const char *call : {"UF_ATTR_read_value", "UF_ATTR_find_attribute"}) {
    for (int nth = 1; nth <= 10; ++nth) {
      SCOPED_TRACE(std::string(call) + " " + std::to_string(nth));
      kxtest::fresh_session();
      tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
      geomfix::set_real(b, "elec_rough_space", 0.15);
      geomfix::set_real(b, "ELEC_MIDDLE_SPACE", 0.1);
      geomfix::set_real(b, "elec_finish_space", 0.05);
      geomfix::set_int(b, "elec_rough_number", 2);
      geomfix::set_int(b, "ELEC_MIDDLE_NUMBER", 1);
      geomfix::set_int(b, "elec_finish_number", 3);
      geomfix::set_int(b, "t_elec_rough_number", 1);
      geomfix::set_int(b, "t_elec_finish_number", 1);
      geomfix::set_real(b, "T_ELEC_ROUGH_SPACE", 0.3);
      geomfix::set_real(b, "T_ELEC_FINISH_SPACE", 0.08);
      spark_text_set texts;
      ASSERT_EQ(kx_fail_call(call, nth, 9000), 0);
      EXPECT_EQ(MY_read_elec_spark_text(b, &texts), 0);
      kx_clear_faults();
      int empty = 0;
      for (int i = 0; i < GEOM_SPARK_TEXT_COUNT; i++) empty += texts.text[i][0] == '\0';
      EXPECT_GE(empty, 1) << "the text whose read failed is empty";
      ASSERT_EQ(MY_read_elec_spark_text(b, &texts), 1);
      EXPECT_STREQ(texts.text[SPARK_TEXT_ROUGH_SPACE], "0.15");
      EXPECT_STREQ(texts.text[SPARK_TEXT_T_FINISH_SPACE], "0.08");
    }
  }
}

}  // namespace
