// Choosing a folder through the host's file box: the user picks any file
// name in the folder, and the folder part of the answer is taken.
#include "select_directory.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "uf_ui.h"

int MY_select_directory(const char *start_folder, char *folder, size_t size) {
  std::string start = start_folder ? start_folder : "";
  std::string name;
  if (start.empty()) name = "D:\\a";
  else name = start + (start.back() == '\\' ? "" : "\\") + "a";
  char chosen[MAX_FSPEC_SIZE + 1] = "";
  int response = 0;
  if (UF_UI_create_filebox("Select directory\xa1\xa3", "Select directory", "", name.c_str(), chosen, &response) != 0 ||
      response != UF_UI_DIALOG_OK)
    return 0;
  const char *last = std::strrchr(chosen, '\\');
  if (last == nullptr) return 0;
  std::snprintf(folder, size, "%.*s", static_cast<int>(last - chosen), chosen);
  return 1;
}
