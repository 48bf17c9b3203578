// The text rules of the insert lettering: the next text after an apply,
// upper-casing that keeps two-byte characters, the rotation types' angles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "insert_lettering_text.h"
#include "kxtest.hpp"

namespace {

TEST(NextText, LettersStepNumbersCountUpAndKeepTheirWidth) {
  struct Case {
    const char *text;
    int result;
    const char *next;
  };
  const Case cases[] = {
      {"A9", NEXT_TEXT_MADE, "A10"},
      {"A09", NEXT_TEXT_MADE, "A10"},
      {"A009", NEXT_TEXT_MADE, "A010"},
      {"A99", NEXT_TEXT_MADE, "A100"},
      {"7", NEXT_TEXT_MADE, "8"},
      {"B1-0099999", NEXT_TEXT_MADE, "B1-0100000"},
      {"A", NEXT_TEXT_MADE, "B"},
      {"Ay", NEXT_TEXT_MADE, "Az"},
      {"AZ", NEXT_TEXT_AFTER_Z, "AZ"},
      {"az", NEXT_TEXT_AFTER_Z, "az"},
      {"A#", NEXT_TEXT_KEPT, "A#"},
      {"", NEXT_TEXT_KEPT, ""},
      {"A12345678", NEXT_TEXT_TOO_LONG, "A12345678"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    char text[LETTERING_TEXT_BUFSIZE];
    std::strcpy(text, c.text);
    EXPECT_EQ(kz_text_next(text, sizeof text), c.result);
    EXPECT_STREQ(text, c.next);
  }
  // A number that grows a digit no longer fitting the buffer is refused.
  char tight[4] = "A99";
  EXPECT_EQ(kz_text_next(tight, sizeof tight), NEXT_TEXT_TOO_LONG);
  EXPECT_STREQ(tight, "A99");
}

TEST(UpperCase, OnlyAsciiLettersChange) {
  std::string mixed = kxtest::gbk("a9-镶件b");
  std::string want = kxtest::gbk("A9-镶件B");
  std::string text = mixed;
  lettering_upper_ascii(&text[0]);
  EXPECT_EQ(text, want);
}

TEST(RotationType, FourFixedAnglesAndTheTypedOne) {
  const double expected[] = {0, 90, 180, 270};
  for (int type = 0; type < 4; ++type) EXPECT_EQ(rotation_type_angle(type, 33.0), expected[type]);
  EXPECT_EQ(rotation_type_angle(4, 33.0), 33.0);
  EXPECT_EQ(rotation_type_angle(7, 12.5), 12.5);
}

}  // namespace
