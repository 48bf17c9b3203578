// The install folder of the running host. The session knows it in Windows
// form; the host maps it to this machine's folder where a file is opened.
#include "install_root_locator.h"

#include <cstring>
#include <string>

#include "core/session.hpp"

void get_ug_path(char path[INSTALL_ROOT_PATH_BUFSIZE]) {
  if (!path) return;
  std::string folder = kx::session().config.install_win;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  if (folder.size() >= INSTALL_ROOT_PATH_BUFSIZE) folder.clear();   // never a cut path
  std::memcpy(path, folder.c_str(), folder.size() + 1);
}
