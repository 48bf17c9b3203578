// The command's catalogue texts.
#include "tpl_texts.h"

#include <cstdio>

#include "my_func.h"
#include "template_apply.h"

int tpl_text(const char *key, char text[FRAME_TEXT_BUFSIZE]) { return read_lang_text(key, text, TPL_CATALOGUE); }

int tpl_message(const char *key) {
  char text[FRAME_TEXT_BUFSIZE];
  if (!tpl_text(key, text)) return 0;
  MY_show_message(text);
  return 1;
}

int tpl_message_around(const char *key1, const char *middle, const char *key2) {
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE];
  if (!tpl_text(key1, a) || !tpl_text(key2, b)) return 0;
  char text[3 * FRAME_TEXT_BUFSIZE];
  std::snprintf(text, sizeof text, "%s %s %s", a, middle ? middle : "", b);
  MY_show_message(text);
  return 1;
}
