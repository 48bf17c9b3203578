/* Loading a CAM bridge library of a release folder for one call. */
#ifndef KX_CAM_RELEASE_BRIDGE_H
#define KX_CAM_RELEASE_BRIDGE_H

#include "kx_win.h"
#include "uf_defs.h"

KX_BEGIN_C

/* One release band of a bridge: from `from` up to below `below` (the last
   band of a table also at `below` itself), the folder below kx\application. */
typedef struct release_band {
  double from;
  double below;
  const char *folder;
} release_band;

/* The folder of the band holding the release, NULL outside the bands. */
const char *release_band_folder(const release_band *bands, int count, double release);

/* Loads <install>\kx\application\<folder>\<library>.dll and finds the
   export. A missing library writes "\n找不到库文件 <library>.dll, ..." and a
   missing export "\n在 <library>.dll 库中找不到 <export> 函数!" to the
   listing window, each counted with the failed calls (MY_report_failure);
   both free what they loaded and answer NULL. Otherwise
   the library (FreeLibrary after the call) with *proc set. */
HMODULE open_release_bridge(const char *folder, const char *library, const char *export_name, FARPROC *proc);

KX_END_C

#endif
