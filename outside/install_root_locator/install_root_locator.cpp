// The install folder of the running host, as the host's environment names it
// (UGII_ROOT_DIR, in Windows form; the host maps it where a file is opened).
#include "install_root_locator.h"

#include <cstring>
#include <string>

#include "uf.h"

void get_ug_path(char path[INSTALL_ROOT_PATH_BUFSIZE]) {
  if (!path) return;
  char* root = nullptr;
  std::string folder;
  if (UF_translate_variable("UGII_ROOT_DIR", &root) == 0 && root) folder = root;
  UF_free(root);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  if (folder.size() >= INSTALL_ROOT_PATH_BUFSIZE) folder.clear();   // never a cut path
  std::memcpy(path, folder.c_str(), folder.size() + 1);
}
