// The multi-file chooser for template programming: the program when it is
// installed (started by path with no arguments: nothing of a command line
// passes through a shell), else its stand-in, then the selection file.
#include "more_file_select.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document_batch_chooser.h"
#include "kx_win.h"
#include "my_func.h"

namespace {

const char *const kCatalogue = "D:\\kx_conf\\lang\\my_func_cam.txt";

void short_file_message() {
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (read_lang_text("MY_sel_more_file_01:", text, kCatalogue)) MY_show_message(text);
}

}  // namespace

int read_sel_more_file(const char *path, int *count, char *paths[MORE_FILE_MAX]) {
  *count = 0;
  FILE *f = kx_fopen(path, "rb");
  if (f == nullptr) return 0;
  unsigned char b[4];
  if (std::fread(b, 1, 4, f) != 4) {
    std::fclose(f);
    short_file_message();
    return 0;
  }
  int32_t n = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                   static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  int wanted = n < 0 ? 0 : n > MORE_FILE_MAX ? MORE_FILE_MAX : n;
  for (int i = 0; i < wanted; i++) {
    char *record = static_cast<char *>(std::malloc(MORE_FILE_RECORD_SIZE));
    if (record == nullptr || std::fread(record, 1, MORE_FILE_RECORD_SIZE, f) != MORE_FILE_RECORD_SIZE) {
      std::free(record);
      std::fclose(f);
      short_file_message();
      return 0;
    }
    record[MORE_FILE_RECORD_SIZE - 1] = 0;
    paths[(*count)++] = record;
  }
  std::fclose(f);
  return 1;
}

int MY_sel_more_file(int *count, char *paths[MORE_FILE_MAX]) {
  *count = 0;
  // A selection left by an earlier run must not pass for this one's.
  kx_remove(MORE_FILE_SELECTION);
  if (kx_access(MORE_FILE_PROGRAM, 0) == 0) {
    int status = kx_run_program_args(MORE_FILE_PROGRAM, nullptr, 0, -1);
    char note[64];
    std::snprintf(note, sizeof note, "ran, status %d", status);
    kx_note_outside_call("document_batch_chooser", note);
  } else {
    document_batch_chooser(MORE_FILE_SELECTION);
  }
  if (kx_access(MORE_FILE_SELECTION, 0) != 0) return 0;
  int ok = read_sel_more_file(MORE_FILE_SELECTION, count, paths);
  kx_remove(MORE_FILE_SELECTION);
  return ok;
}
