// Binding of the outside curve-extrusion bridge contour_pull_shim: the host
// release picks the folder below the install folder's kx\application (the
// same release folders as the region extrusion bridge); the library is
// loaded for one call and unloaded again. Missing pieces go to the listing
// window.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "double_line_letters.h"
#include "install_root_locator.h"
#include "kx_win.h"
#include "my_func.h"

namespace {

typedef void (*contour_pull_shim_fn)(tag_t *curves, int count, double direction[3], double point[3],
                                     const char *start_limit, const char *end_limit, tag_t *feature, int guard,
                                     int *success);

}  // namespace

int call_contour_pull_shim(const tag_t *curves, int count, const double direction[3], const double point[3],
                           const char *start_limit, const char *end_limit, tag_t *feature) {
  static const char *const kMissingLibrary = "\n找不到库文件 contour_pull_shim.dll, 请与岚拓自动化科技联系!";
  static const char *const kMissingFunction = "\n在 contour_pull_shim.dll 库中找不到 contour_pull_shim 函数!";
  if (feature) *feature = NULL_TAG;
  bridge_binding_record record;
  std::memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  if (record.release < 4.0) return 1;  // releases before the bridge: success without a feature
  const char *folder = MY_region_pull_shim_folder(record.release);
  if (!folder) return 0;
  char install[INSTALL_ROOT_PATH_BUFSIZE] = "";
  get_ug_path(install);
  int n = std::snprintf(record.path, sizeof record.path, "%s\\kx\\application\\%s\\contour_pull_shim.dll", install,
                        folder);
  HMODULE library = (n > 0 && static_cast<size_t>(n) < sizeof record.path) ? LoadLibraryA(record.path) : nullptr;
  if (!library) {
    MY_write_listing_window(kMissingLibrary);
    return 0;
  }
  FARPROC proc = GetProcAddress(library, "contour_pull_shim");
  if (!proc) {
    MY_write_listing_window(kMissingFunction);
    FreeLibrary(library);
    return 0;
  }
  contour_pull_shim_fn fn;
  std::memcpy(&fn, &proc, sizeof fn);
  // the bridge gets copies it may write to, never the caller's arrays
  tag_t *copy = static_cast<tag_t *>(std::malloc(sizeof(tag_t) * static_cast<size_t>(count > 0 ? count : 1)));
  if (!copy) {
    FreeLibrary(library);
    return 0;
  }
  if (count > 0) std::memcpy(copy, curves, sizeof(tag_t) * static_cast<size_t>(count));
  double dir[3] = {direction[0], direction[1], direction[2]};
  double at[3] = {point[0], point[1], point[2]};
  tag_t made = NULL_TAG;
  int success = 0;
  fn(copy, count, dir, at, start_limit ? start_limit : "", end_limit ? end_limit : "", &made, KX_CALLER_GUARD,
     &success);
  FreeLibrary(library);
  std::free(copy);
  if (!success || !feature) return 0;
  *feature = made;
  return 1;
}
