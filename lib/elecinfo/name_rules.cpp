/* Numbered names, name characters, sections of names and the comparisons
   the naming commands make among names and sizes. No host calls. */
#include <stdio.h>
#include <string.h>

#include "elec_name_rules.h"
#include "elec_naming.h"

// Builds, splits and compares names in buffers the caller owns, keeping no state between calls. To
// rebuild a name, split_name_sections first fills a name_sections, then build_spliced_name picks
// from it by index and adds head, separators and tail. Numbers are padded by format_numbered_name,
// while step_part_name moves the number at the end of an existing name.
static_assert(ELECINFO_NAME_MAX <= ELECINFO_STATE_NAME_BUFSIZE - 1, "a name must fit the state record");
static_assert(ELECINFO_NAME_MAX <= ELECINFO_RELEASE_NAME_MAX, "a name must fit the release's limit");


/* Number of decimal digits of a non-negative number. */
static int decimal_digits(long long number) {
  int digits = 1;
  while (number >= 10) {
    number /= 10;
    ++digits;
  }
  return digits;
}

// Width 4 and number 37 give two digits and two zeros, so the head is followed by 0037. A width
// over the limit still writes the unpadded name and returns NUMBERED_TOO_WIDE, unless the name
// does not fit.
int format_numbered_name(const char *head, long long number, int width, char *out, size_t size) {
  if (size == 0) return NUMBERED_NO_ROOM;
  out[0] = '\0';
  if (number < 0) number = 0;
  int result = NUMBERED_OK;
  int zeros = 0;
  if (width > ELECINFO_MAX_NUMBER_WIDTH)
    result = NUMBERED_TOO_WIDE;
  else if (width >= 2)
    zeros = width - decimal_digits(number);
  // A number longer than the width gives a negative count, as 1234 at width 2 gives -2; cast to
  // size_t for memset it would become huge.
  if (zeros < 0) zeros = 0;
  char zero_run[ELECINFO_MAX_NUMBER_WIDTH + 1];
  memset(zero_run, '0', (size_t)zeros);
  zero_run[zeros] = '\0';
  int written = snprintf(out, size, "%s%s%lld", head, zero_run, number);
  // snprintf returns the full length it needed, so a result equal to size already means a cut
  // name.
  if (written < 0 || (size_t)written >= size) {
    out[0] = '\0';
    return NUMBERED_NO_ROOM;
  }
  return result;
}

int name_has_blank(const char *name) { return strchr(name, ' ') != NULL; }

int name_chars_allowed(const char *name) {
  for (const unsigned char *p = (const unsigned char *)name; *p; ++p) {
    int letter_or_digit = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9');
    if (!letter_or_digit && *p != '-' && *p != '_' && *p != '.') return 0;
  }
  return 1;
}

/* Copies length bytes of text as the next section; 0 when it does not fit. */
static int add_section(name_sections *out, const char *text, size_t length) {
  if (out->count >= ELECINFO_MAX_SECTIONS) return 1;
  if (length >= ELECINFO_SECTION_BUFSIZE) return 0;
  memcpy(out->section[out->count], text, length);
  out->section[out->count][length] = '\0';
  ++out->count;
  return 1;
}

// With '-' the name A--B gives A, an empty section and B, while A- gives only A because an empty
// rest is not added.
int split_name_sections(const char *name, char separator, name_sections *out) {
  memset(out, 0, sizeof *out);
  const char *piece = name;
  for (;;) {
    const char *cut = strchr(piece, separator);
    // strchr finds the terminator when asked for a zero byte, so without the first test piece
    // would move past the end of the name.
    if (separator == '\0' || cut == NULL) {
      size_t rest = strlen(piece);
      if (rest > 0 && !add_section(out, piece, rest)) break;
      return 1;
    }
    if (!add_section(out, piece, (size_t)(cut - piece))) break;
    piece = cut + 1;
  }
  memset(out, 0, sizeof *out);
  return 0;
}

/* Appends text to out (length *used); 0 when it does not fit. */
static int append_text(char *out, size_t size, size_t *used, const char *text) {
  size_t length = strlen(text);
  if (*used + length >= size) return 0;
  memcpy(out + *used, text, length + 1);
  *used += length;
  return 1;
}

int build_spliced_name(const char *old_name, const name_sections *sections, const splice_rule *rule, char *out,
                       size_t size, int *missing) {
  *missing = 0;
  if (size == 0) return SPLICE_NO_ROOM;
  out[0] = '\0';
  size_t used = 0;
  int fits = 1;
  if (rule->head != NULL) fits = fits && append_text(out, size, &used, rule->head);
  if (rule->all_sections) {
    fits = fits && append_text(out, size, &used, old_name);
  } else {
    // Marks where the sections begin, so that a head alone brings no separator. Taking sections 0
    // and 2 of A-B-C with head X and separator '-' gives XA-C.
    size_t body_start = used;
    char separator[2] = {rule->separator, '\0'};
    for (int i = 0; i < ELECINFO_MAX_SECTIONS; ++i) {
      if (!rule->take[i]) continue;
      // Tested even after text failed to fit, so a missing section is reported ahead of
      // SPLICE_NO_ROOM.
      if (i >= sections->count) {
        out[0] = '\0';
        *missing = i + 1;
        return SPLICE_MISSING_SECTION;
      }
      /* An empty first section adds no separator before the next one. */
      if (used > body_start) fits = fits && append_text(out, size, &used, separator);
      fits = fits && append_text(out, size, &used, sections->section[i]);
    }
  }
  if (rule->tail != NULL) fits = fits && append_text(out, size, &used, rule->tail);
  if (!fits) {
    out[0] = '\0';
    return SPLICE_NO_ROOM;
  }
  return SPLICE_OK;
}

int find_name_on_two_layers(const char *const *names, const int *layers, int count, int *first, int *second) {
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (layers[i] != layers[j] && strcmp(names[i], names[j]) == 0) {
        *first = i;
        *second = j;
        return 1;
      }
  return 0;
}

static int within(double a, double b, double tol) { return b >= a - tol && b <= a + tol; }

int sizes_match_any_order(const double a[3], const double b[3], double tol) {
  static const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto &order : orders)
    if (within(a[0], b[order[0]], tol) && within(a[1], b[order[1]], tol) && within(a[2], b[order[2]], tol))
      return 1;
  return 0;
}

int step_part_name(const char *name, int step, char *next, size_t size) {
  size_t length = strlen(name);
  if (length == 0 || name[length - 1] < '0' || name[length - 1] > '9') return 0;
  char head[ELECINFO_RUN_NAME_BUFSIZE];
  int number = 0;
  if (length >= sizeof head || !split_name_keep_zeros(name, head, sizeof head, &number)) return 0;
  // Widened before adding so that the sum cannot overflow an int. Results below 1 are refused: 3
  // stepped by -3 gives no name.
  long long stepped = (long long)number + step;
  if (stepped < 1) return 0;
  head[ELECINFO_PART_NAME_HEAD_MAX] = '\0';
  int written = snprintf(next, size, "%s%lld", head, stepped);
  return written >= 0 && (size_t)written < size;
}
