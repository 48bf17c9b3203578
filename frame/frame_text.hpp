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

}  // namespace frame
