/* The running value of ID symbol texts (see the header). */
#include "running_text.h"

#include <string.h>

#include "elec_name_rules.h"

/* Widest trailing number with a head or leading zeros that still counts on. */
#define RUNNING_TEXT_MAX_WIDTH 7
/* Longest text the running value works on (a symbol text field's size). */
#define RUNNING_TEXT_WORK_SIZE 512

static int is_digit(char c) { return c >= '0' && c <= '9'; }
static int is_upper(char c) { return c >= 'A' && c <= 'Z'; }
static int is_lower(char c) { return c >= 'a' && c <= 'z'; }
static int is_letter(char c) { return is_upper(c) || is_lower(c); }

/* Adds one to the run of digits or letters that ends at work[length - 1]
   and starts at start, carrying leftwards; a run that overflows whole
   gains a leading '1' (digits) or 'A' / 'a' (letters). Answers the new
   length; work has room for one more character. */
static size_t count_up_run(char *work, size_t start, size_t length) {
  size_t i = length;
  while (i > start) {
    char c = work[i - 1];
    if (c == '9') { work[i - 1] = '0'; --i; continue; }
    if (c == 'Z') { work[i - 1] = 'A'; --i; continue; }
    if (c == 'z') { work[i - 1] = 'a'; --i; continue; }
    work[i - 1] = (char)(c + 1);
    return length;
  }
  char lead = is_digit(work[start]) ? '1' : (is_upper(work[start]) ? 'A' : 'a');
  memmove(work + start + 1, work + start, length - start + 1);
  work[start] = lead;
  return length + 1;
}

/* Index just after the text's last double-byte character (code page 936),
   0 when it has none: the running value never changes bytes before it. */
static size_t after_last_double_byte(const char *text, size_t length) {
  size_t after = 0;
  for (size_t i = 0; i < length; ++i) {
    if ((unsigned char)text[i] >= 0x81 && i + 1 < length) {
      ++i;
      after = i + 1;
    } else if ((unsigned char)text[i] >= 0x80) {
      after = i + 1;
    }
  }
  return after;
}

int running_text_next(const char *text, char *next, size_t size, int *notice) {
  *notice = RUNNING_TEXT_PLAIN;
  size_t length = strlen(text);
  if (length == 0) {
    if (size == 0) return *notice = RUNNING_TEXT_TOO_LONG, 0;
    next[0] = '\0';
    return 1;
  }
  if (length + 2 > RUNNING_TEXT_WORK_SIZE) return *notice = RUNNING_TEXT_TOO_LONG, 0;
  size_t floor = after_last_double_byte(text, length);
  if (floor == length) return *notice = RUNNING_TEXT_NOT_STEPPABLE, 0;
  char work[RUNNING_TEXT_WORK_SIZE];
  memcpy(work, text, length + 1);
  char last = text[length - 1];
  size_t new_length = length;
  size_t start = length;
  if (is_digit(last)) {
    char head[RUNNING_TEXT_WORK_SIZE];
    int number = 0, width = 0;
    divide_elec_name(text, head, sizeof head, &number, &width);
    if (width > RUNNING_TEXT_MAX_WIDTH) return *notice = RUNNING_TEXT_TOO_WIDE, 0;
    while (start > floor && is_digit(text[start - 1])) --start;
    new_length = count_up_run(work, start, length);
  } else if (is_letter(last)) {
    if (last == 'Z') *notice = RUNNING_TEXT_CARRIED_UPPER;
    if (last == 'z') *notice = RUNNING_TEXT_CARRIED_LOWER;
    while (start > floor && is_letter(text[start - 1])) --start;
    new_length = count_up_run(work, start, length);
  } else {
    /* a control byte or the last printable one has no next character */
    unsigned char c = (unsigned char)last;
    if (c < 0x20 || c >= 0x7E) return *notice = RUNNING_TEXT_NOT_STEPPABLE, 0;
    work[length - 1] = (char)(c + 1);
  }
  if (new_length + 1 > size) return *notice = RUNNING_TEXT_TOO_LONG, 0;
  memcpy(next, work, new_length + 1);
  return 1;
}
