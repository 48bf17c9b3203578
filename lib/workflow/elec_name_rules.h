/* Electrode names and small text helpers: the name split that carries on the
   numbering, the proposal of the next name, the name rules checked at OK of
   the base dialog, and the field split of a text line. */
#ifndef KX_ELEC_NAME_RULES_H
#define KX_ELEC_NAME_RULES_H

#include <stddef.h>

#include "workflow_limits.h"

/* Prefix, trailing number and its digit width (leading zeros counted).
   prefix must hold the whole name (prefix_size bytes). Always 1. */
int divide_elec_name(const char *name, char *prefix, size_t prefix_size, int *number, int *width);
/* Leading zeros stay in the prefix. 0 when the name does not end in a digit
   (the caller shows divide_elec_name_01:); the outputs are then untouched. */
int split_name_keep_zeros(const char *name, char *prefix, size_t prefix_size, int *number);

/* Result of next_elec_name_proposal. */
enum { NEXT_NAME_MADE = 1, NEXT_NAME_NONE = 0, NEXT_NAME_TOO_MANY_DIGITS = -1 };
/* The next name after name: prefix, zeros to keep the digit width, number + 1. */
int next_elec_name_proposal(const char *name, char *proposal, size_t size);

/* Name rules at OK: 0 when the name passes, else which rule failed. */
enum {
  NAME_OK = 0,
  NAME_NO_TRAILING_DIGIT = 3,  /* base_dlg_03 */
  NAME_HAS_SPACE = 12,         /* base_dlg_12 */
  NAME_BAD_CHARACTER = 101     /* ok_cb_01, only when the characters are checked */
};
int check_elec_name(const char *name, int check_characters);

/* Fields of text between separators; consecutive separators give nothing.
   fields[100][512]; fields longer than 511 bytes are cut to 510. Always 1. */
int split_by_char(const char *text, char separator, char fields[][WF_SPLIT_FIELD_BUFSIZE],
                  int *count);
int MY_split_by_char(const char *text, char separator, char fields[][WF_SPLIT_FIELD_BUFSIZE], int *count);

#endif
