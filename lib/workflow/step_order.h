/* The workflow's step order: the letters after the key workflow_step_driver:
   in config.def, up to the end mark E. */
#ifndef KX_STEP_ORDER_H
#define KX_STEP_ORDER_H

#include <stdio.h>

#include "workflow_limits.h"

/* Outcome of the scan; the values are the numbers of the read_order_cha_
   texts that report them. */
enum {
  ORDER_OK = 0,
  ORDER_KEY_MISSING = 2,    /* the file ends before the key */
  ORDER_END_MISSING = 3,    /* the file ends before the end mark */
  ORDER_TOO_LONG = 4,       /* 79 letters or more */
  ORDER_EMPTY = 5,
  ORDER_BAD_LETTER = 6      /* *bad holds the character */
};

/* 1 for the nine step letters a b c e o q r s t. */
int is_step_letter(int c);
/* Scans a file opened in text mode (a CR before LF already dropped); blanks,
   commas and line ends separate the letters. On ORDER_OK the order is in
   order[80]; on ORDER_BAD_LETTER *bad holds the first bad character. */
int scan_step_order(FILE *file, char order[WF_STEP_ORDER_BUFSIZE], char *bad);

#endif
