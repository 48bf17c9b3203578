// Dialog-state files: one raw record per command in D:\kx_conf\temp. A stored
// record is outside input: the reader takes only a whole record, and the
// helpers below let a command refuse unterminated texts and out-of-range
// values field by field.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "my_func.h"
#include "kx_win.h"

char *MY_dialog_state_path(const char *name, int per_release, char path[FRAME_PATH_BUFSIZE]) {
  if (!name || !path) return nullptr;
  int n;
  if (per_release) {
    double whole = 0.0;
    MY_ask_nx_release_int(&whole);
    n = std::snprintf(path, FRAME_PATH_BUFSIZE, "%s\\%s_%d.dat", FRAME_TEMP_DIR, name, static_cast<int>(whole));
  } else {
    n = std::snprintf(path, FRAME_PATH_BUFSIZE, "%s\\%s.dat", FRAME_TEMP_DIR, name);
  }
  if (n < 0 || n >= FRAME_PATH_BUFSIZE) {
    path[0] = '\0';
    return nullptr;
  }
  return path;
}

int MY_read_dialog_state(const char *path, void *record, size_t size) {
  if (!path || !record || size == 0) return 0;
  FILE *f = kx_fopen(path, "rb");
  if (!f) return 0;
  // Read into a scratch record so that a short file leaves the caller's
  // defaults untouched.
  std::vector<unsigned char> scratch(size);
  const size_t got = std::fread(scratch.data(), 1, size, f);
  std::fclose(f);
  if (got < size) return 0;
  std::memcpy(record, scratch.data(), size);
  return 1;
}

// The folder a state file lies in; empty for a bare name.
static std::string state_folder(const char *path) {
  const char *sep = std::strrchr(path, '\\');
  return sep ? std::string(path, static_cast<size_t>(sep - path)) : std::string();
}

int MY_write_dialog_state(const char *path, const void *record, size_t size, const char *fail_text) {
  if (!path || !record) return 0;
  // The record goes to a new file that replaces the old one only when whole:
  // a full disk or a failed rename keeps the values remembered before.
  kx_new_file_t *file = nullptr;
  FILE *f = kx_new_file_open(path, "wb", &file);
  // The folder temp holds every command's remembered values: one missing (a
  // new install, a cleaned-up configuration folder) is made, as the NC
  // output folders are, else each dialog would forget what the user
  // confirmed without a word. Only that folder: a missing configuration
  // folder above it is no place to make one.
  const std::string folder = f ? std::string() : state_folder(path);
  if (!f && !folder.empty() && kx_mkdir(folder.c_str()) == 0) f = kx_new_file_open(path, "wb", &file);
  if (!f) {
    if (fail_text) MY_show_message(fail_text);
    return 0;
  }
  bool ok = std::fwrite(record, 1, size, f) == size;
  if (!ok) {
    kx_new_file_abandon(file);
  } else {
    ok = kx_new_file_commit(file) == 0;
  }
  if (!ok && fail_text) MY_show_message(fail_text);
  return ok ? 1 : 0;
}

int MY_state_text_is_terminated(const char *field, size_t size) {
  return (field && std::memchr(field, '\0', size) != nullptr) ? 1 : 0;
}

int MY_state_int_or_default(int value, int lo, int hi, int default_value) {
  return (value >= lo && value <= hi) ? value : default_value;
}

double MY_state_real_or_default(double value, double lo, double hi, double default_value) {
  return (value >= lo && value <= hi) ? value : default_value;   // NaN fails both tests
}
