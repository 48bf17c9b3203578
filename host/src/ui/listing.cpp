// Listing window, status line and prompt line: written to the transcript.
#include "../core/session.hpp"
#include "../win/paths.hpp"
#include "uf_ui.h"

using namespace kx;

namespace {
// Models the listing window as an open flag in the session and a text buffer here. Writing adds to
// both the buffer and the transcript, and saving writes the buffer to a file. Closing or clearing
// the window takes nothing out of the transcript.
std::string listing_text;   // what the window holds, for UF_UI_save_listing_window
}

// Opens the window itself, so unlike UF_UI_write_listing_window it does not fail on a closed one.
void kx::write_host_listing(const std::string& text) {
  Session& s = session();
  s.listing_open = true;
  listing_text += text;
  s.transcript.add("listing", text);
}

int UF_UI_open_listing_window(void) {
  return api("UF_UI_open_listing_window", [] { session().listing_open = true; });
}

int UF_UI_is_listing_window_open(logical* response) {
  return api("UF_UI_is_listing_window_open", [&] {
    if (!response) fail(UF_err_bad_parameter_number_1);
    *response = session().listing_open ? TRUE : FALSE;
  });
}

int UF_UI_write_listing_window(const char* text) {
  return api("UF_UI_write_listing_window", [&] {
    if (!text) fail(UF_err_bad_parameter_number_1);
    Session& s = session();
    if (!s.listing_open) fail(UF_err_dialog, "the listing window is not open");
    listing_text += text;
    s.transcript.add("listing", text);
  });
}

// The text stays: it can still be saved, and writing after a new open continues it.
int UF_UI_close_listing_window(void) {
  return api("UF_UI_close_listing_window", [] { session().listing_open = false; });
}

// Drops the text as well, so a save right after this writes an empty text.
int UF_UI_exit_listing_window(void) {
  return api("UF_UI_exit_listing_window", [] {
    session().listing_open = false;
    listing_text.clear();
  });
}

int UF_UI_save_listing_window(const char* file_name) {
  return api("UF_UI_save_listing_window", [&] {
    if (!file_name) fail(UF_err_bad_parameter_number_1);
    write_file_atomic(map_path(file_name), listing_text);
  });
}

void UF_UI_set_status(const char* text) {
  // There is no return code to report a null text with, so it is ignored.
  if (text) session().transcript.add("status", text);
}

int UF_UI_set_prompt(const char* text) {
  return api("UF_UI_set_prompt", [&] {
    if (!text) fail(UF_err_bad_parameter_number_1);
    session().transcript.add("prompt", text);
  });
}
