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

static int s_to_listing = 0;

void set_planner_messages_to_listing(int on) { s_to_listing = on; }
int planner_messages_to_listing(void) { return s_to_listing; }

static int s_step_failures = 0;

void planner_note_step_failure(void) { ++s_step_failures; }
int planner_step_failures(void) { return s_step_failures; }

// A box, or a listing line during an unattended run.
static void show(const std::string &text) {
  if (s_to_listing) {
    MY_write_listing_window(("\n" + text).c_str());
    return;
  }
  uc1601(text.c_str(), 1);
}

int planner_message(const char *key) {
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (!planner_text(key, text)) return 0;
  show(text);
  return 1;
}

int planner_message_around(const char *key1, const char *middle, const char *key2) {
  char a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "";
  if (!planner_text(key1, a) || !planner_text(key2, b)) return 0;
  show(std::string(a) + " " + (middle ? middle : "") + " " + b);
  return 1;
}

void prompt_tool_lib_not_too(const char *tool_name) {
  planner_message_around("prompt_tool_lib_not_too_01", tool_name, "prompt_tool_lib_not_too_02");
}

void prompt_allocate_memory_er(void) { planner_message("prompt_allocate_memory_er_01"); }
