// The planner catalogue's messages, shown in the host's message box.
#include <string>

#include "my_func.h"
#include "planbuild.h"
#include "uf_ui.h"

int planner_text(const char *key, char text[FRAME_TEXT_BUFSIZE]) {
  // Keys are given by name; the catalogue writes them with their colon.
  std::string word = key ? key : "";
  if (word.empty() || word.back() != ':') word += ':';
  return read_lang_text(word.c_str(), text, PLANNER_CATALOGUE);
}

int planner_message(const char *key) {
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (!planner_text(key, text)) return 0;
  uc1601(text, 1);
  return 1;
}

int planner_message_around(const char *key1, const char *middle, const char *key2) {
  char a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "";
  if (!planner_text(key1, a) || !planner_text(key2, b)) return 0;
  std::string text = std::string(a) + " " + (middle ? middle : "") + " " + b;
  uc1601(text.c_str(), 1);
  return 1;
}

void prompt_tool_lib_not_too(const char *tool_name) {
  planner_message_around("prompt_tool_lib_not_too_01", tool_name, "prompt_tool_lib_not_too_02");
}

void prompt_allocate_memory_er(void) { planner_message("prompt_allocate_memory_er_01"); }
