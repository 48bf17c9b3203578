/* Loaders of the drawing bridges: each finds the release folder of its
   bridge, loads the library for one call with the caller guard and frees it.
   The tables say which release loads which build. */
#define UF_CALL_SOURCE "my_func"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "install_root_locator.h"
#include "kx_win.h"
#include "sheet_library.h"
#include "call_report.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"

namespace {

// One release row: from (included) up to (excluded, or included on the
// table's last row where the bridge says so).
struct ReleaseRow {
  double from;
  double upto;
  bool upto_included;
  const char *folder;
};

// from    upto    incl.  folder
const ReleaseRow kDoglegRows[] = {
    {4, 5, false, "ug4"}, {5, 6, false, "ug5"}, {6, 7, false, "ug6"}, {7, 8, false, "ug7"},
    {8, 9, false, "ug8"}, {9, 10, false, "ug9"}, {10, 3000, true, "ug10"},
};
const ReleaseRow kAnnotationRows[] = {
    {8.5, 10, false, "ug8.5"}, {10, 12, false, "ug10"}, {12, 3000, true, "ug12"},
};
const ReleaseRow kViewStyleRows[] = {
    {9, 3000, false, "ug9"},
};
const ReleaseRow kViewRefreshRows[] = {
    {7, 8, false, "ug7"}, {8, 9, false, "ug8"}, {9, 1953, false, "ug9"}, {1953, 3000, false, "ug1953"},
};
const ReleaseRow kHiddenLineRows[] = {
    {9, 10, false, "ug9"}, {10, 3000, true, "ug10"},
};

struct BridgeTable {
  const char *name;   // the library's file name and its export
  const ReleaseRow *rows;
  int count;
};
// Indexed by enum sheet_bridge.
const BridgeTable kBridges[SHEET_BRIDGE_COUNT] = {
    {"baseline_dogleg_shift", kDoglegRows, 7},
    {"annotation_shim", kAnnotationRows, 3},
    {"pane_render_economy", kViewStyleRows, 1},
    {"pane_refresh_shim", kViewRefreshRows, 4},
    {"occluded_edge_setup", kHiddenLineRows, 2},
};

double running_release() {
  bridge_binding_record record;
  std::memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  return record.release;
}

// A loaded bridge and its export; library null when either is missing (the
// missing one has been reported). A missing bridge is a failure of the run:
// the sheet lacks what it would have set, so the run's end must not say done.
struct Loaded {
  HMODULE library = nullptr;
  FARPROC function = nullptr;
};

Loaded load_bridge(enum sheet_bridge bridge, const char *folder) {
  const char *name = kBridges[bridge].name;
  char install[FRAME_PATH_BUFSIZE] = "";
  get_ug_path(install);
  char path[FRAME_PATH_BUFSIZE];
  int n = std::snprintf(path, sizeof path, "%s\\kx\\application\\%s\\%s.dll", install, folder, name);
  Loaded loaded;
  HMODULE library = (n > 0 && static_cast<size_t>(n) < sizeof path) ? LoadLibraryA(path) : nullptr;
  char message[FRAME_TEXT_BUFSIZE];
  if (!library) {
    std::snprintf(message, sizeof message, "\n找不到库文件 %s.dll", name);
    MY_report_failure(message);
    return loaded;
  }
  FARPROC function = GetProcAddress(library, name);
  if (!function) {
    std::snprintf(message, sizeof message, "\n在 %s.dll 库中找不到 %s 函数!", name, name);
    MY_report_failure(message);
    FreeLibrary(library);
    return loaded;
  }
  loaded.library = library;
  loaded.function = function;
  return loaded;
}

template <typename Fn>
Fn export_of(const Loaded &loaded) {
  Fn fn;
  std::memcpy(&fn, &loaded.function, sizeof fn);
  return fn;
}

// A bridge is a library of its own with its own copy of the frame: a failed
// call it meets is listed there but counted only in that copy, and most of
// its settings it drops without a word. So each loader looks at what its
// bridge was to leave behind and counts a bridge that did not leave it, as
// the run's end reads the count.
void report_bridge_shortfall(enum sheet_bridge bridge, const char *what) {
  MY_report_bridge_shortfall(kBridges[bridge].name, what, "图纸可能不完整");
}

// The view style as a bridge left it; false (the failed read reported) when
// it cannot be read.
bool read_view_style(UF_DRF_view_style_defaults_t *style) {
  std::memset(style, 0, sizeof *style);
  return UF_CALL(UF_DRF_ask_view_style_defaults(style)) == 0;
}

// The dogleg of an ordinate dimension ends at end_offset; a dimension that is
// no ordinate the bridge leaves alone, and so does this check. A read that
// fails is reported by itself and not counted twice.
void check_dogleg_end(tag_t dimension, double end_offset) {
  int type = 0, subtype = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(dimension, &type, &subtype)) != 0) return;
  if (type != UF_dimension_type || subtype != UF_dim_ordinate_subtype) return;
  double angle = 0, offset = 0;
  if (UF_CALL(UF_DRF_ask_ord_dogleg(dimension, &angle, &offset)) != 0) return;
  if (std::fabs(offset - end_offset) > 1e-9) report_bridge_shortfall(SHEET_BRIDGE_DOGLEG, "坐标尺寸的折线没有设置");
}

}  // namespace

const char *MY_sheet_bridge_folder(enum sheet_bridge bridge, double release) {
  if (bridge < 0 || bridge >= SHEET_BRIDGE_COUNT) return nullptr;
  const BridgeTable &table = kBridges[bridge];
  for (int i = 0; i < table.count; ++i) {
    const ReleaseRow &row = table.rows[i];
    if (release >= row.from && (row.upto_included ? release <= row.upto : release < row.upto)) return row.folder;
  }
  return nullptr;
}

int call_baseline_dogleg_shift(tag_t dimension, int unused1, double end_offset, int unused2) {
  (void)unused1;
  (void)unused2;
  if (dimension == NULL_TAG) return 1;
  const char *folder = MY_sheet_bridge_folder(SHEET_BRIDGE_DOGLEG, running_release());
  if (!folder) return 1;
  Loaded loaded = load_bridge(SHEET_BRIDGE_DOGLEG, folder);
  if (!loaded.library) return 0;
  export_of<baseline_dogleg_shift_fn>(loaded)(dimension, 0, end_offset, KX_CALLER_GUARD);
  FreeLibrary(loaded.library);
  check_dogleg_end(dimension, end_offset);
  return 1;
}

int call_annotation_shim(int line_count, char *lines[], double origin[3], int orientation, int bridge_option,
                         tag_t *note) {
  tag_t made = NULL_TAG;
  bool bridged = false;
  const char *folder = MY_sheet_bridge_folder(SHEET_BRIDGE_ANNOTATION, running_release());
  if (folder) {
    Loaded loaded = load_bridge(SHEET_BRIDGE_ANNOTATION, folder);
    if (loaded.library) {
      bridged = true;
      export_of<annotation_shim_fn>(loaded)(line_count, lines, origin, bridge_option, &made, KX_CALLER_GUARD);
      // A library that will not unload has still made its note: the note is
      // kept and never made a second time.
      if (!FreeLibrary(loaded.library)) MY_show_message("FreeLibrary Err!");
      if (made != NULL_TAG) MY_set_line_width(made, 2);
    }
  }
  if (made != NULL_TAG) {
    if (note) *note = made;
    return 1;
  }
  // Without a note from the bridge the host's own note call makes it. A
  // bridge that was there and made none met a failure it cannot report: it
  // is said and counted here, and the note it should have made gets its
  // pen, so the sheet is the one the bridge would have drawn.
  if (bridged) MY_report_failure("\n注释扩展库 annotation_shim 未能生成注释, 已改用 NX 注释命令!");
  MY_create_note(line_count, lines, origin, orientation, &made);
  if (bridged && made != NULL_TAG) MY_set_line_width(made, 2);
  if (note) *note = made;
  return made != NULL_TAG;
}

void call_pane_render_economy(void) {
  const char *folder = MY_sheet_bridge_folder(SHEET_BRIDGE_VIEW_STYLE, running_release());
  if (!folder) return;
  Loaded loaded = load_bridge(SHEET_BRIDGE_VIEW_STYLE, folder);
  if (!loaded.library) return;
  export_of<pane_render_economy_fn>(loaded)(KX_CALLER_GUARD);
  FreeLibrary(loaded.library);
  UF_DRF_view_style_defaults_t style;
  if (read_view_style(&style) &&
      (style.representation != UF_DRF_VIEW_REPRESENTATION_LIGHTWEIGHT || style.quality != UF_DRF_VIEW_QUALITY_MEDIUM ||
       style.wireframe_color_source != UF_DRF_WIREFRAME_COLOR_FROM_BODY))
    report_bridge_shortfall(SHEET_BRIDGE_VIEW_STYLE, "视图样式没有设置");
}

int call_pane_refresh_shim(tag_t *views, int view_count) {
  const char *folder = MY_sheet_bridge_folder(SHEET_BRIDGE_VIEW_REFRESH, running_release());
  if (!folder) return 1;
  Loaded loaded = load_bridge(SHEET_BRIDGE_VIEW_REFRESH, folder);
  if (!loaded.library) return 0;
  // The bridge clears the slot of each view it could not update: it is
  // given a copy, so the caller's list stays whole.
  std::vector<tag_t> given;
  if (views && view_count > 0) given.assign(views, views + view_count);
  export_of<pane_refresh_shim_fn>(loaded)(views ? given.data() : nullptr, view_count, KX_CALLER_GUARD);
  FreeLibrary(loaded.library);
  int stale = 0;
  for (int i = 0; i < static_cast<int>(given.size()); ++i)
    if (views[i] != NULL_TAG && given[i] == NULL_TAG) ++stale;
  if (stale > 0) {
    char what[FRAME_TEXT_BUFSIZE];
    std::snprintf(what, sizeof what, "有 %d 个视图没有更新", stale);
    report_bridge_shortfall(SHEET_BRIDGE_VIEW_REFRESH, what);
  }
  return 1;
}

int call_occluded_edge_setup(void) {
  double release = running_release();
  const char *folder = MY_sheet_bridge_folder(SHEET_BRIDGE_HIDDEN_LINE, release);
  if (!folder) return release < 9 ? 1 : 0;
  Loaded loaded = load_bridge(SHEET_BRIDGE_HIDDEN_LINE, folder);
  if (!loaded.library) return 0;
  export_of<occluded_edge_setup_fn>(loaded)(KX_CALLER_GUARD);
  FreeLibrary(loaded.library);
  UF_DRF_view_style_defaults_t style;
  if (read_view_style(&style) && (style.edges_hidden_by_edges || style.reference_edges_only))
    report_bridge_shortfall(SHEET_BRIDGE_HIDDEN_LINE, "隐藏线视图样式没有设置");
  return 1;
}
