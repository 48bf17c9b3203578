/* Shows the size in X, Y and Z of the box around all picked faces.

   Entry points: ufusr, ufusr_ask_unload (3: stays loaded, the texts are
   read once). Reads D:\kx_conf\lang\surface_extent_report.txt. Writes no
   file; changes nothing in the part. */
#define UF_CALL_SOURCE "surface_extent_report"

#include <stdio.h>

#include "display.h"
#include "elec_base_module.h"
#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_ui.h"

#define CATALOGUE FRAME_LANG_DIR "\\surface_extent_report.txt"

static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:", "ufusr_06:"};
static char s_texts[6][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 6, s_texts, 0};

/* The union of the faces' exact boxes along the absolute axes; 0 when a
   face cannot be boxed. */
static int faces_union_box(const tag_t *faces, int count, double min[3], double max[3]) {
  for (int i = 0; i < count; ++i) {
    double lo[3], hi[3];
    if (!MY_face_box_dist_method(faces[i], lo, hi)) return 0;
    for (int k = 0; k < 3; ++k) {
      if (i == 0 || lo[k] < min[k]) min[k] = lo[k];
      if (i == 0 || hi[k] > max[k]) max[k] = hi[k];
    }
  }
  return count > 0;
}

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (!display_part_or_say("目前没有零件打开,请打开零件后再用此功能!")) return;
  if (!restrict_nx_versio()) return;
  tag_t *faces = NULL;
  int count = 0;
  if (MY_select_faces(&faces, &count, MY_lang_block_text(&s_block, 1)) != 1) return;
  double min[3], max[3];
  if (faces_union_box(faces, count, min, max)) {
    char sizes[3][32], message[1024];
    for (int k = 0; k < 3; ++k) MY_format_decimals(max[k] - min[k], 3, sizes[k]);
    snprintf(message, sizeof message, "%s\n%s %s\n%s %s\n%s %s", MY_lang_block_text(&s_block, 2),
             MY_lang_block_text(&s_block, 3), sizes[0], MY_lang_block_text(&s_block, 4), sizes[1],
             MY_lang_block_text(&s_block, 5), sizes[2]);
    uc1601(message, 1);
  }
  if (faces != NULL) UF_free(faces);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
