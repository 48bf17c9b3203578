/* Names of program groups made from a start name: a head text with a
   running number (leading zeros to a digit width of at most 7) or a running
   letter. The group creation and the group renumbering share it. */
#ifndef KX_NAME_SEQUENCE_H
#define KX_NAME_SEQUENCE_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

#define NAME_SEQUENCE_HEAD_SIZE 160
#define NAME_SEQUENCE_MAX_WIDTH 7

typedef struct name_sequence {
  int is_letter;                       /* 1: running letter, 0: running number */
  char head[NAME_SEQUENCE_HEAD_SIZE];  /* text before the number or letter */
  int number;                          /* number kind: the next number */
  int width;                           /* number kind: digits, zeros included */
  char letter;                         /* letter kind: the next letter */
  int letters_roll_over;               /* letter kind: after Z comes head+"Z" and A */
} name_sequence;

/* 1 when the last character of name is an ASCII letter or digit. */
int name_ends_in_letter_or_digit(const char *name);
/* Splits a non-empty start name into its sequence: a final digit gives the
   trailing digit run (number and width, zeros counted; a name of digits only
   has width = its length when it starts with "0", else 0); a final letter or
   other character gives the head and that letter. The letter sequence rolls
   over after Z when roll_over is set. */
void name_sequence_start(const char *start, int roll_over, name_sequence *seq);
/* Result of name_sequence_next. */
enum { NAME_SEQUENCE_MADE = 1, NAME_SEQUENCE_TOO_WIDE = -1, NAME_SEQUENCE_TOO_LONG = -2 };
/* The next name into out (out_size bytes) and the sequence steps on.
   TOO_WIDE: a digit width above 7; TOO_LONG: the name does not fit out. */
int name_sequence_next(name_sequence *seq, char *out, size_t out_size);

KX_END_C

#endif
