/* Scanner of the step order (see the header). The driver reads config.def
   with this scanner of its own rather than the frame's readers: the order is
   a run of words up to a mark, not one value word. */
#include "step_order.h"

#include <string.h>

static const char kOrderKey[] = "workflow_step_driver:";

int is_step_letter(int c) {
  return c != '\0' && strchr("abceoqrst", c) != NULL;
}

/* The file is read in text mode, which drops a CR only before LF: a CR that
   reaches the scanner stands alone and is part of a word like any other
   character (a bad letter in the order). */
static int is_separator(int c) { return c == ' ' || c == ',' || c == '\n'; }

/* Reads up to and including the key; 0 when the file ends first. */
static int find_order_key(FILE *file) {
  char token[WF_STEP_ORDER_MAX_TOKEN + 1];
  size_t length = 0;
  int c;
  while ((c = fgetc(file)) != EOF) {
    if (is_separator(c)) {
      length = 0;
    } else if (length < WF_STEP_ORDER_MAX_TOKEN) {
      token[length++] = (char)c;
    } else {
      length = 0;
    }
    token[length] = '\0';
    if (strcmp(token, kOrderKey) == 0) return 1;
  }
  return 0;
}

int scan_step_order(FILE *file, char order[WF_STEP_ORDER_BUFSIZE], char *bad) {
  if (!find_order_key(file)) return ORDER_KEY_MISSING;
  char list[WF_STEP_ORDER_MAX_TOKEN + 1];
  size_t length = 0;
  int ended = 0, c;
  while ((c = fgetc(file)) != EOF) {
    if (length == WF_STEP_ORDER_MAX_TOKEN || c == 'E') {
      ended = 1;
      break;
    }
    if (!is_separator(c)) list[length++] = (char)c;
  }
  if (!ended) return ORDER_END_MISSING;
  if (length == WF_STEP_ORDER_MAX_TOKEN) return ORDER_TOO_LONG;
  if (length == 0) return ORDER_EMPTY;
  for (size_t i = 0; i < length; ++i) {
    if (!is_step_letter((unsigned char)list[i])) {
      *bad = list[i];
      return ORDER_BAD_LETTER;
    }
  }
  memcpy(order, list, length);
  order[length] = '\0';
  return ORDER_OK;
}
