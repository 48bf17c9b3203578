// Stand-in for the multi-file chooser program: the host's file box asked
// until Cancel, the paths written as the program's selection file.
#include "document_batch_chooser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kx_win.h"
#include "multi_document_chooser.h"

// Runs the host's file chooser into a fixed block of path slots and writes the result as a count
// followed by equal-sized records. The assertion here lets each path be copied into its record
// with room for the terminator. Any failure, or an empty choice, ends in 0.
static_assert(MULTI_DOCUMENT_PATH_BUFSIZE <= DOCUMENT_BATCH_RECORD_SIZE, "a chosen path fits one record");

int document_batch_chooser(const char *path) {
  if (path == nullptr || path[0] == 0) return 0;
  auto *paths = static_cast<char(*)[MULTI_DOCUMENT_PATH_BUFSIZE]>(
      std::calloc(MULTI_DOCUMENT_SLOTS, MULTI_DOCUMENT_PATH_BUFSIZE));
  if (paths == nullptr) return 0;
  int count = 0;
  multi_document_chooser(&count, paths, "UG Part Files (*.prt)|*.prt|All Files (*.*)|*.*||");
  int written = 0;
  if (count > 0) {
    std::string temporary = std::string(path) + ".part";
    FILE *f = kx_fopen(temporary.c_str(), "wb");
    if (f != nullptr) {
      // Split by shifts, low byte first, so the file does not depend on the machine's byte order:
      // 300 becomes 44, 1, 0, 0.
      unsigned char n[4] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                            static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
      bool ok = std::fwrite(n, 1, 4, f) == 4;
      for (int i = 0; i < count && ok; ++i) {
        char record[DOCUMENT_BATCH_RECORD_SIZE] = {0};
        std::memcpy(record, paths[i], std::strlen(paths[i]));
        ok = std::fwrite(record, 1, sizeof record, f) == sizeof record;
      }
      // fclose stands first so that the file is closed even after a failed write, and an error
      // while flushing also counts as failure.
      ok = std::fclose(f) == 0 && ok;
      if (ok && kx_move_file(temporary.c_str(), path, 1)) written = 1;
      else kx_remove(temporary.c_str());
    }
  }
  std::free(paths);
  return written;
}
