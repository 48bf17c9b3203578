// The running value of ID symbol texts: counted numbers keep their width,
// letters carry like column letters, and texts that cannot go on say why.
#include <gtest/gtest.h>

#include <string>

#include "running_text.h"

namespace {

struct Case {
  const char *name;
  const char *text;
  const char *next;  // nullptr: the text cannot go on
  int notice;
};

const Case kCases[] = {
    {"number keeps its width", "A09", "A10", RUNNING_TEXT_PLAIN},
    {"zeros of a digits-only text", "009", "010", RUNNING_TEXT_PLAIN},
    {"number outgrows its width", "A99", "A100", RUNNING_TEXT_PLAIN},
    {"zeros fill to the old width", "A0099", "A0100", RUNNING_TEXT_PLAIN},
    {"one digit", "7", "8", RUNNING_TEXT_PLAIN},
    {"head with a dash", "K-1", "K-2", RUNNING_TEXT_PLAIN},
    {"zero after a head", "A0", "A1", RUNNING_TEXT_PLAIN},
    {"letter", "A", "B", RUNNING_TEXT_PLAIN},
    {"two letters", "AB", "AC", RUNNING_TEXT_PLAIN},
    {"AZ carries to BA", "AZ", "BA", RUNNING_TEXT_CARRIED_UPPER},
    {"AZZ carries twice", "AZZ", "BAA", RUNNING_TEXT_CARRIED_UPPER},
    {"Z alone grows", "Z", "AA", RUNNING_TEXT_CARRIED_UPPER},
    {"ZZ grows", "ZZ", "AAA", RUNNING_TEXT_CARRIED_UPPER},
    {"lower case carries", "az", "ba", RUNNING_TEXT_CARRIED_LOWER},
    {"z alone grows", "z", "aa", RUNNING_TEXT_CARRIED_LOWER},
    {"letters after a number stay letters", "1Z", "1AA", RUNNING_TEXT_CARRIED_UPPER},
    {"digits after letters carry only digits", "AZ9", "AZ10", RUNNING_TEXT_PLAIN},
    {"other character steps its code", "A-", "A.", RUNNING_TEXT_PLAIN},
    {"empty stays empty", "", "", RUNNING_TEXT_PLAIN},
    {"seven digits after a head", "A1234567", "A1234568", RUNNING_TEXT_PLAIN},
    {"eight digits after a head", "A12345678", nullptr, RUNNING_TEXT_TOO_WIDE},
    {"eight digits beginning with 0", "01234567", nullptr, RUNNING_TEXT_TOO_WIDE},
    {"digits only go on at any length", "99999999999", "100000000000", RUNNING_TEXT_PLAIN},
    {"last printable character", "A~", nullptr, RUNNING_TEXT_NOT_STEPPABLE},
    // "号" in code page 936 is 0xBA 0xC5; "码" ends in the byte of 'E' (0xC2 0xEB
    // does not), so a trail byte in the letter range is tested with 0x81 0x41.
    {"double-byte character last", "\xBA\xC5", nullptr, RUNNING_TEXT_NOT_STEPPABLE},
    {"trail byte that looks like a letter", "\x81\x41", nullptr, RUNNING_TEXT_NOT_STEPPABLE},
    {"number after a double-byte character", "\xBA\xC5" "9", "\xBA\xC5" "10", RUNNING_TEXT_PLAIN},
    {"letters stop at a double-byte character", "\x81\x41Z", "\x81\x41" "AA", RUNNING_TEXT_CARRIED_UPPER},
};

TEST(RunningText, NextValueTable) {
  for (const Case &c : kCases) {
    char next[80] = "unchanged";
    int notice = -1;
    int ok = running_text_next(c.text, next, sizeof next, &notice);
    EXPECT_EQ(c.next != nullptr, ok == 1) << c.name;
    EXPECT_EQ(c.notice, notice) << c.name;
    EXPECT_STREQ(c.next ? c.next : "unchanged", next) << c.name;
  }
}

TEST(RunningText, AValueThatOutgrowsItsFieldIsRefused) {
  std::string full(79, 'A');
  full.back() = 'Z';
  std::string all_z(79, 'Z');
  char next[80] = "unchanged";
  int notice = 0;
  EXPECT_EQ(1, running_text_next(full.c_str(), next, sizeof next, &notice));
  EXPECT_EQ(79u, std::string(next).size());
  EXPECT_EQ(0, running_text_next(all_z.c_str(), next, sizeof next, &notice));
  EXPECT_EQ(RUNNING_TEXT_TOO_LONG, notice);
}

}  // namespace
