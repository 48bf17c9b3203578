// The planner catalogue's messages, shown in the host's message box.
#include <string>

#include "my_func.h"
#include "planbuild.h"
#include "planlib_run.h"
#include "uf_ui.h"

int planner_text(const char *key, char text[FRAME_TEXT_BUFSIZE]) {
  // Keys are given by name; the catalogue writes them with their colon.
  std::string word = key ? key : "";
  if (word.empty() || word.back() != ':') word += ':';
  return read_lang_text(word.c_str(), text, PLANNER_CATALOGUE);
}

// The one record of the module's run state.
static planlib_run_state s_planlib_run;

planlib_run_state *planlib_run(void) { return &s_planlib_run; }

void planlib_reset_run(void) {
  s_planlib_run = planlib_run_state();
  s_planlib_run.refused_at_start = MY_refused_settings();
}

int planner_settings_refused(void) { return MY_refused_settings() != planlib_run()->refused_at_start; }

void set_planner_messages_to_listing(int on) { planlib_run()->to_listing = on; }
int planner_messages_to_listing(void) { return planlib_run()->to_listing; }

void planner_note_step_failure(void) { ++planlib_run()->step_failures; }
int planner_step_failures(void) { return planlib_run()->step_failures; }

// A box, or a listing line during an unattended run.
static void show(const std::string &text) {
  if (planner_messages_to_listing()) {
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
