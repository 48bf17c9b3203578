// Helpers shared by the frame's sources (not part of the library's interface).
#pragma once

#include <cstddef>
#include <string>

namespace frame {

// printf into a string of whatever length the text needs.
std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// Copies at most size - 1 bytes of text, never splitting a two-byte
// character of code page 936.
void copy_bounded(char *out, size_t size, const char *text);

// Reads the catalogue texts of the keys in order into texts; false at the
// first that cannot be read (the catalogue reader has shown its box).
bool read_texts(const char *catalogue, const char *const *keys, int n, std::string *texts);

// The offset of the first byte that is no character of code page 936 (a
// lead byte without its trail byte, or 0xFF), or npos when there is none.
size_t first_stray_cp936(const char *text, size_t size);

// A configuration value refused with no default to stand in (no number, or
// outside what the key takes): the setting is lost, so the run's result may
// lack what it places, sizes or counts. Said in the listing window with the
// file, the key and the value, and counted with the failed calls, so that
// the run's end does not say "done" (MY_show_run_end says a setting was
// refused; commands that compare MY_reported_call_failures() see it too).
void report_refused_setting(const char *path, const char *key, const char *value);

}  // namespace frame
