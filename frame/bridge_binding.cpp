// Binding of bridge libraries: the release picks a folder from the binding's
// table below the host install folder; the library is loaded for one call of
// its one function and unloaded again. Failures go to the listing window and
// are counted with the run's failed calls: a run that goes on without its
// bridge lacks what the bridge was to make, so its end must not say done.
#include <cstdio>
#include <cstring>

#include "my_func.h"
#include "install_root_locator.h"
#include "kx_win.h"

namespace {

// Release table of the extrusion bridge.
struct FolderRow {
  double from;          // first release of the row
  double below;         // first release after it
  const char *folder;   // below kx\application
};
const FolderRow kRegionPullShimTable[] = {
    // from   below    folder
    {4.0, 5.0, "ug4"},
    {5.0, 6.0, "ug5"},
    {6.0, 7.0, "ug6"},
    {7.0, 7.5, "ug7"},
    {7.5, 8.0, "ug7.5"},
    {8.0, 12.0, "ug8"},
    {12.0, 1847.0, "ug12"},
    {1847.0, 3000.0, "ug1847"},
};

// Release table of the naming bridge; its last row includes its upper end.
struct FileRow {
  double from;
  double upto;           // the row ends before this release, or at it when inclusive
  bool inclusive;
  const char *file;      // folder and file below kx\application
};
const FileRow kHistoryNodeTitlerTable[] = {
    // from   upto     incl.  file
    {6.0, 7.0, false, "ug6\\history_node_titler.dll"},
    {7.0, 7.5, false, "ug7\\history_node_titler_old.dll"},
    {7.5, 10.0, false, "ug7\\history_node_titler.dll"},
    {10.0, 3000.0, true, "ug10\\history_node_titler.dll"},
};

// Release table of the face-copy and sheet-growing bridges of the automatic
// electrode: the same rows, but from 1847 on the sheet bridge has a folder
// of its own.
struct PairRow {
  double from;
  double below;
  const char *peel_folder;   // surface_peel_copy
  const char *grow_folder;   // sheet_grow_shim
};
const PairRow kSheetBridgeTable[] = {
    // from   below    peel     grow
    {4.0, 5.0, "ug4", "ug4"},
    {5.0, 6.0, "ug5", "ug5"},
    {6.0, 7.0, "ug6", "ug6"},
    {7.0, 8.0, "ug7", "ug7"},
    {8.0, 8.5, "ug8", "ug8"},
    {8.5, 9.0, "ug8.5", "ug8.5"},
    {9.0, 10.0, "ug9", "ug9"},
    {10.0, 11.0, "ug10", "ug10"},
    {11.0, 12.0, "ug11", "ug11"},
    {12.0, 1847.0, "ug12", "ug12"},
    {1847.0, 3000.0, "ug12", "ug1847"},   // 3000 itself included
};

// install folder + "\kx\application\" + rest; false when it does not fit.
bool library_path(bridge_binding_record &record, const char *rest) {
  char install[FRAME_PATH_BUFSIZE] = "";
  get_ug_path(install);
  // An unknown install folder is a failure of the host's environment: no
  // library can be found, and the run that goes on without its bridge must
  // not end as if it had one.
  if (!install[0]) {
    MY_report_failure("\n找不到 NX 安装目录 (UGII_ROOT_DIR), 扩展库无法加载!");
    return false;
  }
  int n = std::snprintf(record.path, sizeof record.path, "%s\\kx\\application\\%s", install, rest);
  return n > 0 && static_cast<size_t>(n) < sizeof record.path;
}

// A missing library or export: its line, counted with the run's failures.
// A library that could not even be looked for (the install folder unknown,
// counted once already) is listed without being counted again.
void report_missing(bool looked_for, const char *text) {
  if (looked_for)
    MY_report_failure(text);
  else
    MY_write_listing_window(text);
}

}  // namespace

const char *MY_region_pull_shim_folder(double release) {
  for (const FolderRow &row : kRegionPullShimTable)
    if (release >= row.from && release < row.below) return row.folder;
  return nullptr;
}

const char *MY_history_node_titler_file(double release) {
  for (const FileRow &row : kHistoryNodeTitlerTable)
    if (release >= row.from && (row.inclusive ? release <= row.upto : release < row.upto)) return row.file;
  return nullptr;
}

int call_region_pull_shim(tag_t face, const double direction[3], const double ref_point[3],
                          const char *start_limit, const char *end_limit, tag_t *feature) {
  static const char *const kMissingLibrary = "\n找不到库文件 region_pull_shim.dll, 请与岚拓自动化科技联系!";
  static const char *const kMissingFunction = "\n在 region_pull_shim.dll 库中找不到 region_pull_shim 函数!";
  bridge_binding_record record;
  std::memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  const char *folder = MY_region_pull_shim_folder(record.release);
  if (!folder) return 0;
  char rest[64];
  std::snprintf(rest, sizeof rest, "%s\\region_pull_shim.dll", folder);
  const bool looked_for = library_path(record, rest);
  HMODULE library = looked_for ? LoadLibraryA(record.path) : nullptr;
  if (!library) {
    report_missing(looked_for, kMissingLibrary);
    return 0;
  }
  FARPROC proc = GetProcAddress(library, "region_pull_shim");
  if (!proc) {
    MY_report_failure(kMissingFunction);
    FreeLibrary(library);
    return 0;
  }
  region_pull_shim_fn fn;
  std::memcpy(&fn, &proc, sizeof fn);
  double dir[3] = {direction[0], direction[1], direction[2]};
  double point[3] = {ref_point[0], ref_point[1], ref_point[2]};
  tag_t made = NULL_TAG;
  int success = 0;
  fn(face, dir, point, start_limit ? start_limit : "", end_limit ? end_limit : "", &made, KX_CALLER_GUARD, &success);
  FreeLibrary(library);
  if (!success || !feature) return 0;
  *feature = made;
  return 1;
}

void call_history_node_titler(tag_t feature, const char *name) {
  static const char *const kMissingLibrary = "\n找不到库文件 history_node_titler.dll, 请与岚拓自动化科技联系!";
  static const char *const kMissingFunction = "\n在 history_node_titler.dll 库中找不到 history_node_titler 函数!";
  bridge_binding_record record;
  std::memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  const char *file = MY_history_node_titler_file(record.release);
  if (!file) return;
  const bool looked_for = library_path(record, file);
  HMODULE library = looked_for ? LoadLibraryA(record.path) : nullptr;
  if (!library) {
    report_missing(looked_for, kMissingLibrary);
    return;
  }
  FARPROC proc = GetProcAddress(library, "history_node_titler");
  if (!proc) {
    MY_report_failure(kMissingFunction);
    FreeLibrary(library);
    return;
  }
  history_node_titler_fn fn;
  std::memcpy(&fn, &proc, sizeof fn);
  fn(feature, name ? name : "", KX_CALLER_GUARD);
  FreeLibrary(library);
}

namespace {

const PairRow *sheet_bridge_row(double release) {
  const PairRow *last = &kSheetBridgeTable[sizeof kSheetBridgeTable / sizeof kSheetBridgeTable[0] - 1];
  for (const PairRow &row : kSheetBridgeTable)
    if (release >= row.from && (release < row.below || (&row == last && release == row.below))) return &row;
  return nullptr;
}

// The bridge's function loaded from folder\name.dll; null (the library not
// kept) after its line in the listing window, counted as a failure, when the
// library or the function is missing.
FARPROC open_sheet_bridge(const char *folder, const char *name, HMODULE *library) {
  bridge_binding_record record;
  std::memset(&record, 0, sizeof record);
  char rest[64], line[160];
  std::snprintf(rest, sizeof rest, "%s\\%s.dll", folder, name);
  MY_ask_nx_release_value(&record);
  const bool looked_for = library_path(record, rest);
  *library = looked_for ? LoadLibraryA(record.path) : nullptr;
  if (!*library) {
    std::snprintf(line, sizeof line, "\n找不到库文件 %s.dll, 请检查安装目录中的扩展库!", name);
    report_missing(looked_for, line);
    return nullptr;
  }
  FARPROC proc = GetProcAddress(*library, name);
  if (!proc) {
    std::snprintf(line, sizeof line, "\n在 %s.dll 库中找不到 %s 函数!", name, name);
    MY_report_failure(line);
    FreeLibrary(*library);
    *library = nullptr;
  }
  return proc;
}

double running_release() {
  bridge_binding_record record;
  std::memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  return record.release;
}

}  // namespace

const char *MY_surface_peel_copy_folder(double release) {
  const PairRow *row = sheet_bridge_row(release);
  return row ? row->peel_folder : nullptr;
}

const char *MY_sheet_grow_shim_folder(double release) {
  const PairRow *row = sheet_bridge_row(release);
  return row ? row->grow_folder : nullptr;
}

int call_surface_peel_copy(tag_t face, tag_t *feature) {
  if (feature) *feature = NULL_TAG;
  const char *folder = MY_surface_peel_copy_folder(running_release());
  if (!folder || !feature) return 0;
  HMODULE library = nullptr;
  FARPROC proc = open_sheet_bridge(folder, "surface_peel_copy", &library);
  if (!proc) return 0;
  surface_peel_copy_fn fn;
  std::memcpy(&fn, &proc, sizeof fn);
  tag_t made = NULL_TAG;
  fn(face, &made, KX_CALLER_GUARD);
  FreeLibrary(library);
  *feature = made;
  return made != NULL_TAG;
}

int call_sheet_grow_shim(tag_t *edges, int count, double distance) {
  const char *folder = MY_sheet_grow_shim_folder(running_release());
  if (!folder) return 1;
  HMODULE library = nullptr;
  FARPROC proc = open_sheet_bridge(folder, "sheet_grow_shim", &library);
  if (!proc) return 0;
  sheet_grow_shim_fn fn;
  std::memcpy(&fn, &proc, sizeof fn);
  int success = 0;
  fn(edges, count, distance, KX_CALLER_GUARD, &success);
  FreeLibrary(library);
  return success != 0;
}
