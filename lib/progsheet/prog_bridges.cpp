/* The program sheets' bridge bindings: each loads its library from the
   release folder below <install>\kx\application for one call, passes the
   caller guard and frees the library again. A missing library or export
   is listed, counted with the failed calls (the sheet lacks what the
   bridge would have given, so the run must not end done) and answers 0. */
#define UF_CALL_SOURCE "progsheetlib"
#include <stdio.h>
#include <string.h>
#include <string>

#include "install_root_locator.h"
#include "kx_win.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "uf_draw.h"
#include "uf_errors.h"
#include "uf_view.h"

namespace {

struct FolderRow {
  const char *binder;
  double from;     // first release of the row
  double upto;     // last release, inclusive when inclusive, else the first after it
  bool inclusive;
  const char *folder;
};

// binder | from | upto | inclusive | folder
const FolderRow kFolders[] = {
    {"post", 1953.0, 3000.0, true, "ug1953"},
    {"route_duration_query", 7.0, 8.0, false, "ug7"},
    {"route_duration_query", 8.0, 3000.0, true, "ug8"},
    {"chuck_label_query", 8.0, 3000.0, true, "ug8"},
    {"cutter_neck_query", 8.0, 3000.0, true, "ug8"},
    {"drawing_tone_shim", 6.0, 7.0, false, "ug6"},
    {"drawing_tone_shim", 7.0, 8.0, false, "ug7"},
    {"drawing_tone_shim", 8.0, 8.5, false, "ug8"},
    {"drawing_tone_shim", 8.5, 9.0, false, "ug8.5"},
    {"drawing_tone_shim", 9.0, 10.0, false, "ug9"},
    {"drawing_tone_shim", 10.0, 3000.0, false, "ug10"},
};

// The library's loaded export, or null after the message naming what is missing.
struct Bound {
  HMODULE library = nullptr;
  FARPROC proc = nullptr;
};

Bound bind(const char *library, const char *export_name) {
  Bound b;
  bridge_binding_record record;
  memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  const char *folder = prog_bridge_folder(library, record.release);
  if (!folder) return b;
  char install[INSTALL_ROOT_PATH_BUFSIZE] = "";
  get_ug_path(install);
  char path[FRAME_PATH_BUFSIZE * 2];
  int n = snprintf(path, sizeof path, "%s\\kx\\application\\%s\\%s.dll", install, folder, library);
  char text[256];
  if (n > 0 && (size_t)n < sizeof path) b.library = LoadLibraryA(path);
  if (!b.library) {
    snprintf(text, sizeof text, "\n找不到库文件 %s.dll, 请与岚拓自动化科技联系!", library);
    MY_report_failure(text);
    return b;
  }
  b.proc = GetProcAddress(b.library, export_name);
  if (!b.proc) {
    snprintf(text, sizeof text, "\n在 %s.dll 库中找不到 %s 函数!", library, export_name);
    MY_report_failure(text);
    FreeLibrary(b.library);
    b.library = nullptr;
  }
  return b;
}

template <typename Fn>
Fn as(FARPROC proc) {
  Fn fn;
  memcpy(&fn, &proc, sizeof fn);
  return fn;
}

typedef void (*post_fn)(tag_t program, const char *post_name, const char *nc_file, int *ok, int guard);
typedef void (*clsf_fn)(tag_t program, const char *format, const char *cls_file, int *ok, int guard);
typedef void (*duration_fn)(const tag_t *opers, int count, double *minutes, int *ok, int guard);
typedef void (*chuck_fn)(tag_t tool, char *holder_no, char *holder_remark, int *ok, int guard);
typedef void (*tone_fn)(const char *view_name, int guard);
typedef void (*neck_fn)(tag_t tool, int *tapered, double *dia, double *len, double *taper, int *ok, int guard);

// The tone bridge answers nothing and drops a refused display without a
// word: the view it was to shade is read back, and one left unshaded is
// counted. A name that is no view had nothing to shade; a read that fails
// is reported by itself.
void check_view_shaded(const char *view_name) {
  tag_t view = NULL_TAG;
  if (!view_name) return;
  const int code = UF_VIEW_ask_tag_of_view_name(view_name, &view);
  if (code == UF_err_view_not_found) return;
  if (report_uf_call_error(UF_CALL_SOURCE, __LINE__, "UF_VIEW_ask_tag_of_view_name(view_name, &view)", code) != 0 ||
      view == NULL_TAG)
    return;
  UF_DRAW_view_prfs_t prefs;
  if (UF_CALL(UF_DRAW_ask_view_display(view, &prefs)) != 0) return;
  if (prefs.shaded_mode != 1)
    MY_report_bridge_shortfall("drawing_tone_shim", (std::string("视图 ") + view_name + " 没有设为着色").c_str(),
                               "程序单可能不完整");
}

}  // namespace

const char *prog_bridge_folder(const char *binder, double release) {
  for (const FolderRow &row : kFolders)
    if (strcmp(row.binder, binder) == 0 && release >= row.from &&
        (row.inclusive ? release <= row.upto : release < row.upto))
      return row.folder;
  return nullptr;
}

int call_nc_emit_bridge(tag_t program, const char *post_name, const char *nc_path) {
  Bound b = bind("post", "post");
  if (!b.proc) return 0;
  int ok = 0;
  as<post_fn>(b.proc)(program, post_name, nc_path, &ok, KX_CALLER_GUARD);
  FreeLibrary(b.library);
  return ok != 0;
}

int call_post_output_clsf(tag_t program, const char *format, const char *cls_path) {
  Bound b = bind("post", "output_clsf");
  if (!b.proc) return 0;
  int ok = 0;
  as<clsf_fn>(b.proc)(program, format, cls_path, &ok, KX_CALLER_GUARD);
  FreeLibrary(b.library);
  return ok != 0;
}

int call_route_duration_query(const tag_t *opers, int count, double *minutes) {
  *minutes = 0;
  Bound b = bind("route_duration_query", "route_duration_query");
  if (!b.proc) return 0;
  int ok = 0;
  as<duration_fn>(b.proc)(opers, count, minutes, &ok, KX_CALLER_GUARD);
  FreeLibrary(b.library);
  return ok != 0;
}

int call_chuck_label_query(tag_t tool, char holder_no[81], char holder_remark[259]) {
  holder_no[0] = '\0';
  holder_remark[0] = '\0';
  Bound b = bind("chuck_label_query", "chuck_label_query");
  if (!b.proc) return 0;
  int ok = 0;
  as<chuck_fn>(b.proc)(tool, holder_no, holder_remark, &ok, KX_CALLER_GUARD);
  FreeLibrary(b.library);
  holder_no[80] = '\0';
  holder_remark[258] = '\0';
  return ok != 0;
}

int call_cutter_neck_query(tag_t tool, int *tapered, double *shank_dia, double *shank_len, double *taper_len) {
  *tapered = 0;
  *shank_dia = *shank_len = *taper_len = 0;
  Bound b = bind("cutter_neck_query", "cutter_neck_query");
  if (!b.proc) return 0;
  int ok = 0;
  as<neck_fn>(b.proc)(tool, tapered, shank_dia, shank_len, taper_len, &ok, KX_CALLER_GUARD);
  FreeLibrary(b.library);
  // The query catches its own failures and answers only "not read": the
  // sheet would show the tool without its neck as if it had none, so the
  // failure is counted and the run does not end as done.
  if (!ok) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    MY_read_object_name(tool, name);
    MY_report_failure((std::string("\n刀具颈部查询 cutter_neck_query 未能读取刀具 ") + name + " 的刀颈!").c_str());
  }
  return ok != 0;
}

int call_drawing_tone_shim(const char *view_name) {
  bridge_binding_record record;
  memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  if (record.release < 6) return 1;
  if (record.release >= 3000) {
    MY_report_failure("\n找不到库文件 drawing_tone_shim.dll, 请与岚拓自动化科技联系!");
    return 0;
  }
  Bound b = bind("drawing_tone_shim", "drawing_tone_shim");
  if (!b.proc) return 0;
  as<tone_fn>(b.proc)(view_name, KX_CALLER_GUARD);
  FreeLibrary(b.library);
  check_view_shaded(view_name);
  return 1;
}
