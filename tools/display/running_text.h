/* The running value of ID symbol texts: A1 -> A2, A09 -> A10, B -> C,
   AZ -> BA. */
#ifndef KX_RUNNING_TEXT_H
#define KX_RUNNING_TEXT_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

/* Why a text went on with a notice, or could not go on. */
enum {
  RUNNING_TEXT_PLAIN = 0,       /* went on, nothing to say */
  RUNNING_TEXT_CARRIED_UPPER,   /* a trailing "Z" went on to "A" and carried */
  RUNNING_TEXT_CARRIED_LOWER,   /* a trailing "z" went on to "a" and carried */
  RUNNING_TEXT_TOO_WIDE,        /* its trailing number is wider than 7 digits */
  RUNNING_TEXT_NOT_STEPPABLE,   /* it ends in a character that has no next
                                   (a double-byte character, a control byte) */
  RUNNING_TEXT_TOO_LONG         /* the next value does not fit in size */
};

/* Writes the value after text into next (size bytes) and answers 1 with
   *notice PLAIN or CARRIED_*; 0 with *notice TOO_WIDE, NOT_STEPPABLE or
   TOO_LONG and next unchanged. An empty text stays empty. A trailing digit
   run counts up keeping its width (A09 -> A10, 009 -> 010, A99 -> A100); a
   trailing letter run counts like column letters (AZ -> BA, Z -> AA);
   another last character steps to the next character code. */
int running_text_next(const char *text, char *next, size_t size, int *notice);

KX_END_C

#endif
