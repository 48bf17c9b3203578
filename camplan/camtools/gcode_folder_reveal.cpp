/* Opens, in the shell, the folder into which the program sheets last wrote
   NC files (the first line of D:\kx_conf\temp\nc_file_path.dat). Nothing is
   shown when there is no such file; only a folder that exists is handed to
   the shell, without the line end the file may hold.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's). */
#define UF_CALL_SOURCE "gcode_folder_reveal"

#include <stdio.h>
#include <string.h>

#include "kx_win.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "uf.h"

#define NC_PATH_FILE FRAME_TEMP_DIR "\\nc_file_path.dat"

/* The text without its trailing line end and blanks. */
static void drop_line_end(char *text) {
  size_t n = strlen(text);
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' ')) text[--n] = '\0';
}

/* 1 when the text names a folder that exists (not a file). */
static int is_existing_folder(const char *folder) {
  if (folder[0] == '\0') return 0;
  char path[512];
  snprintf(path, sizeof path, "%s", folder);
  size_t n = strlen(path);
  while (n > 1 && (path[n - 1] == '\\' || path[n - 1] == '/')) path[--n] = '\0';
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  char folder[256];
  if (read_first_line(NC_PATH_FILE, folder)) {
    drop_line_end(folder);
    if (is_existing_folder(folder)) ShellExecuteA(NULL, "open", folder, NULL, NULL, SW_SHOWNORMAL);
  }
  UF_CALL(UF_terminate());
}
