/* Electrode names and the field split (see the header). */
#include "elec_name_rules.h"

#include <ctype.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

// Splits names into a prefix and a trailing number, proposes the following name, checks names and
// cuts text lines into fields. Both name splitters find the digits through trailing_run but treat
// leading zeros differently: one counts them in the width, the other leaves them in the prefix.
// next_elec_name_proposal builds on the first, since it needs the width to pad the new number. No
// state is kept between calls; results go into the caller's buffers.
static int is_digit(char c) { return c >= '0' && c <= '9'; }

/* Decimal value of digits, held at INT_MAX rather than overflowing. */
static int digits_value(const char *digits, size_t count) {
  long long value = 0;
  for (size_t i = 0; i < count; ++i) {
    value = value * 10 + (digits[i] - '0');
    // Checking after each digit also keeps the long long itself from overflowing on a long run.
    if (value > INT_MAX) return INT_MAX;
  }
  return (int)value;
}

static void copy_prefix(char *prefix, size_t size, const char *name, size_t length) {
  if (size == 0) return;
  if (length >= size) length = size - 1;
  memcpy(prefix, name, length);
  prefix[length] = '\0';
}

/* Start of the trailing digit run and of the digits after its leading zeros. */
static void trailing_run(const char *name, size_t length, size_t *run_start, size_t *value_start) {
  // For "E007" the run starts at 1 and the value at 3. For "E000" the value starts at the end,
  // leaving no digits, which digits_value reads as 0.
  size_t start = length;
  while (start > 0 && is_digit(name[start - 1])) --start;
  size_t after_zeros = start;
  while (after_zeros < length && name[after_zeros] == '0') ++after_zeros;
  *run_start = start;
  *value_start = after_zeros;
}

int divide_elec_name(const char *name, char *prefix, size_t prefix_size, int *number, int *width) {
  size_t length = strlen(name);
  *width = 0;
  *number = 0;
  copy_prefix(prefix, prefix_size, "", 0);
  // Number 0 with width 1 makes the next proposal append a 1: "ABC" leads to "ABC1".
  if (length == 0 || !is_digit(name[length - 1])) {
    copy_prefix(prefix, prefix_size, name, length);
    *width = 1;
    return 1;
  }
  size_t run_start, value_start;
  trailing_run(name, length, &run_start, &value_start);
  // A name of digits alone has a width only when it starts with zero: "007" gives 7 and width 3,
  // "12" gives 12 and width 0, so no padding.
  if (run_start == 0) {
    *number = digits_value(name, length);
    *width = name[0] == '0' ? (int)length : 0;
    return 1;
  }
  copy_prefix(prefix, prefix_size, name, run_start);
  *number = digits_value(name + value_start, length - value_start);
  *width = (int)(length - run_start);
  return 1;
}

int split_name_keep_zeros(const char *name, char *prefix, size_t prefix_size, int *number) {
  size_t length = strlen(name);
  size_t run_start, value_start;
  trailing_run(name, length, &run_start, &value_start);
  // An empty name also comes here and gives number 0. For digits alone the prefix is empty, so
  // "007" gives just 7.
  if (run_start == 0) {
    copy_prefix(prefix, prefix_size, "", 0);
    *number = digits_value(name, length);
    return 1;
  }
  // Must come before the first write, since the outputs stay untouched on failure.
  if (!is_digit(name[length - 1])) return 0;
  copy_prefix(prefix, prefix_size, name, value_start);
  *number = digits_value(name + value_start, length - value_start);
  return 1;
}

int next_elec_name_proposal(const char *name, char *proposal, size_t size) {
  char prefix[WF_RUN_NAME_BUFSIZE];
  int number = 0, width = 0;
  // The length test ensures that the prefix is not cut below.
  if (name == NULL || strlen(name) >= sizeof prefix) return NEXT_NAME_NONE;
  divide_elec_name(name, prefix, sizeof prefix, &number, &width);
  if (width > WF_NAME_MAX_DIGITS) return NEXT_NAME_TOO_MANY_DIGITS;
  char digits[32];
  snprintf(digits, sizeof digits, "%d", number + 1);
  // "E009" has width 3 and "10" two digits, so one zero is added: "E010". "E99" becomes "E100"
  // because a negative pad adds nothing.
  int pad = width - (int)strlen(digits);
  char zeros[16] = "";
  for (int i = 0; i < pad && i < (int)sizeof zeros - 1; ++i) zeros[i] = '0';
  zeros[pad > 0 ? (pad < (int)sizeof zeros ? pad : (int)sizeof zeros - 1) : 0] = '\0';
  int written = snprintf(proposal, size, "%s%s%s", prefix, zeros, digits);
  return (written < 0 || (size_t)written >= size) ? NEXT_NAME_NONE : NEXT_NAME_MADE;
}

static int allowed_name_character(unsigned char c) {
  // The test below 128 keeps the locale from letting other bytes pass as letters.
  return (c < 128 && isalnum(c)) || c == '-' || c == '.' || c == '_';
}

// The first broken rule is reported, so "E 1A" fails for its last character and not for the space.
// An empty name passes.
int check_elec_name(const char *name, int check_characters) {
  size_t length = strlen(name);
  if (length == 0) return NAME_OK;
  if (!is_digit(name[length - 1])) return NAME_NO_TRAILING_DIGIT;
  if (strchr(name, ' ') != NULL) return NAME_HAS_SPACE;
  if (check_characters) {
    for (size_t i = 0; i < length; ++i)
      if (!allowed_name_character((unsigned char)name[i])) return NAME_BAD_CHARACTER;
  }
  return NAME_OK;
}

static void store_field(char field[WF_SPLIT_FIELD_BUFSIZE], const char *text, size_t length) {
  /* A field that does not fit is cut to 510 bytes, one short of the room. */
  if (length > WF_SPLIT_FIELD_BUFSIZE - 1) length = WF_SPLIT_FIELD_BUFSIZE - 2;
  memcpy(field, text, length);
  field[length] = '\0';
}

int split_by_char(const char *text, char separator, char fields[][WF_SPLIT_FIELD_BUFSIZE],
                  int *count) {
  for (int i = 0; i < WF_SPLIT_FIELDS; ++i) fields[i][0] = '\0';
  *count = 0;
  size_t length = strlen(text);
  size_t field_start = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == separator) {
      // The test skips empty fields: ",a,,b" gives "a" and "b".
      if (i > field_start) store_field(fields[(*count)++], text + field_start, i - field_start);
      field_start = i + 1;
    } else if (i + 1 == length) {
      store_field(fields[(*count)++], text + field_start, i + 1 - field_start);
    }
    // Once the array is full the rest of the text is dropped, which keeps the next write inside
    // fields.
    if (*count >= WF_SPLIT_FIELDS) break;
  }
  return 1;
}

int MY_split_by_char(const char *text, char separator, char fields[][WF_SPLIT_FIELD_BUFSIZE], int *count) {
  return split_by_char(text, separator, fields, count);
}
