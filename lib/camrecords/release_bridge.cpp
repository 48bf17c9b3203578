// CAM bridge libraries by release folder: the band table picks the folder,
// the library is loaded for one call and its export found; what is missing
// is listed in the system's own wording and counted with the failed calls,
// since the caller's work then lacks what the bridge would have done.
#include "release_bridge.h"

#include <cstdio>

#include "install_root_locator.h"
#include "my_func.h"

const char *release_band_folder(const release_band *bands, int count, double release) {
  for (int i = 0; i < count; ++i) {
    bool last = i + 1 == count;
    if (release >= bands[i].from && (release < bands[i].below || (last && release <= bands[i].below)))
      return bands[i].folder;
  }
  return nullptr;
}

HMODULE open_release_bridge(const char *folder, const char *library, const char *export_name, FARPROC *proc) {
  char install[INSTALL_ROOT_PATH_BUFSIZE] = "";
  get_ug_path(install);
  char path[FRAME_PATH_BUFSIZE];
  int n = std::snprintf(path, sizeof path, "%s\\kx\\application\\%s\\%s.dll", install, folder, library);
  HMODULE module = n > 0 && static_cast<size_t>(n) < sizeof path ? LoadLibraryA(path) : nullptr;
  char text[256];
  if (!module) {
    std::snprintf(text, sizeof text, "\n找不到库文件 %s.dll, 请检查系统的安装!", library);
    MY_report_failure(text);
    return nullptr;
  }
  *proc = GetProcAddress(module, export_name);
  if (!*proc) {
    std::snprintf(text, sizeof text, "\n在 %s.dll 库中找不到 %s 函数!", library, export_name);
    MY_report_failure(text);
    // A library without its export is of no further use.
    FreeLibrary(module);
    return nullptr;
  }
  return module;
}
