/* Name sequences of program groups (see the header). */
#include "name_sequence.h"

#include <stdio.h>
#include <string.h>

#include "elec_name_rules.h"

static int is_ascii_alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int name_ends_in_letter_or_digit(const char *name) {
  size_t n = strlen(name);
  return n > 0 && is_ascii_alnum(name[n - 1]);
}

void name_sequence_start(const char *start, int roll_over, name_sequence *seq) {
  memset(seq, 0, sizeof *seq);
  seq->letters_roll_over = roll_over;
  size_t n = strlen(start);
  if (n > 0 && start[n - 1] >= '0' && start[n - 1] <= '9') {
    divide_elec_name(start, seq->head, sizeof seq->head, &seq->number, &seq->width);
    return;
  }
  seq->is_letter = 1;
  size_t head = n > 0 ? n - 1 : 0;
  if (head >= sizeof seq->head) head = sizeof seq->head - 1;
  memcpy(seq->head, start, head);
  seq->head[head] = '\0';
  seq->letter = n > 0 ? start[n - 1] : 'A';
}

static int next_number_name(name_sequence *seq, char *out, size_t out_size) {
  if (seq->width > NAME_SEQUENCE_MAX_WIDTH) return NAME_SEQUENCE_TOO_WIDE;
  int width = seq->width > 1 ? seq->width : 0;
  int made = snprintf(out, out_size, "%s%0*d", seq->head, width, seq->number);
  if (made < 0 || (size_t)made >= out_size) return NAME_SEQUENCE_TOO_LONG;
  ++seq->number;
  return NAME_SEQUENCE_MADE;
}

static int next_letter_name(name_sequence *seq, char *out, size_t out_size) {
  int rolls = seq->letters_roll_over && (seq->letter == 'Z' || seq->letter == 'z');
  char letter = rolls ? 'Z' : seq->letter;
  int made = snprintf(out, out_size, "%s%c", seq->head, letter);
  if (made < 0 || (size_t)made >= out_size) return NAME_SEQUENCE_TOO_LONG;
  if (rolls) {
    size_t h = strlen(seq->head);
    if (h + 1 >= sizeof seq->head) return NAME_SEQUENCE_TOO_LONG;
    seq->head[h] = 'Z';
    seq->head[h + 1] = '\0';
    seq->letter = 'A';
  } else {
    seq->letter = (char)(seq->letter + 1);
  }
  return NAME_SEQUENCE_MADE;
}

int name_sequence_next(name_sequence *seq, char *out, size_t out_size) {
  return seq->is_letter ? next_letter_name(seq, out, out_size) : next_number_name(seq, out, out_size);
}
