// Test command: posts the posting tests' scene (post_scene.hpp) by the road
// of the running release, as the program sheets do: below 1953 through the
// host's own calls, from 1953 on through the outside post component, its
// CLSF formats tried in turn until one is written. Then reads the CLSF's
// time and lowest Z. Files: E:\post\PROG_1.nc and E:\post\PROG_1.cls; the
// listing window says which road and format were taken and what was read.
#include <cstdio>
#include <cstring>

#include "install_root_locator.h"
#include "kx_win.h"
#include "my_func.h"
#include "post_bridge.h"
#include "post_scene.hpp"
#include "progsheetlib.h"
#include "uf.h"
#include "uf_cam_output.h"

namespace {

const char* const kNcFile = "E:\\post\\PROG_1.nc";
const char* const kClsFile = "E:\\post\\PROG_1.cls";
const char* const kFormats[] = {"CLSF_STANDARD", "CLSF_COMPRESSED", "CLSF_ADVANCED", "CLSF_ISO"};

void say(const char* text) { MY_write_listing_window(text); }

// The 1953 road: both calls of the outside component, CLSF formats in turn.
void post_by_bridge(tag_t program) {
  char path[FRAME_PATH_BUFSIZE] = "";
  get_ug_path(path);
  char library_path[FRAME_PATH_BUFSIZE + 64];
  std::snprintf(library_path, sizeof library_path, "%s\\kx\\application\\ug1953\\post.dll", path);
  HMODULE library = LoadLibraryA(library_path);
  if (!library) {
    say("\nno post component");
    return;
  }
  FARPROC post_proc = GetProcAddress(library, "post"), clsf_proc = GetProcAddress(library, "output_clsf");
  if (post_proc && clsf_proc) {
    post_fn post;
    output_clsf_fn output_clsf;
    std::memcpy(&post, &post_proc, sizeof post);
    std::memcpy(&output_clsf, &clsf_proc, sizeof output_clsf);
    int ok = 0;
    post(program, "FANUC_3X", kNcFile, &ok, KX_CALLER_GUARD);
    say(ok ? "\nposted by the component" : "\nthe component did not post");
    size_t f = 0;
    for (ok = 0; f < sizeof kFormats / sizeof kFormats[0]; ++f) {
      output_clsf(program, kFormats[f], kClsFile, &ok, KX_CALLER_GUARD);
      if (ok) break;
    }
    char line[128];
    std::snprintf(line, sizeof line, "\nclsf %s", ok ? kFormats[f] : "none");
    say(line);
  }
  FreeLibrary(library);
}

}  // namespace

KX_EXPORT void ufusr(char*, int* retcode, int) {
  *retcode = 0;
  UF_initialize();
  post_scene::Scene scene;
  if (!post_scene::make(&scene)) {
    say("\nno scene");
    UF_terminate();
    return;
  }
  double release = 0;
  MY_ask_nx_release_real(&release);
  if (release < 1953) {
    int nc = UF_SETUP_generate_program(scene.setup, scene.program, "FANUC_3X", kNcFile, UF_SETUP_OUTPUT_UNITS_METRIC);
    int cls = UF_SETUP_generate_clsf(scene.setup, scene.program, "CLSF_STANDARD", kClsFile, UF_SETUP_OUTPUT_UNITS_METRIC);
    char line[128];
    std::snprintf(line, sizeof line, "\nposted by the host %d %d", nc, cls);
    say(line);
  } else {
    post_by_bridge(scene.program);
  }
  double minutes = 0, lowest = 0;
  int read = calc_cls_path_time_and_z_dept(5000, 0, 0, kClsFile, &minutes, &lowest);
  char line[128];
  std::snprintf(line, sizeof line, "\nread %d time %.4f lowest %.4f", read, minutes, lowest);
  say(line);
  UF_terminate();
}

// Stays loaded: the stored paths were made by this library's code and live
// in the part until the session ends.
KX_EXPORT int ufusr_ask_unload(void) { return 2; }
