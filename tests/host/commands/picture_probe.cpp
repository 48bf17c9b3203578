// Test command: a block in the work part and a picture of the window, so a
// run loads the render library (and the kernel's hidden-line toolkit with
// it) and draws the block with its hidden lines removed (the picture in
// the run's work folder's drive D).
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  *retcode = 1;
  if (UF_initialize() != 0) return;
  double corner[3] = {0.0, 0.0, 0.0};
  char x[] = "40", y[] = "30", z[] = "20";
  char *sizes[3] = {x, y, z};
  tag_t block = NULL_TAG;
  if (UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block) == 0 &&
      UF_DISP_create_framed_image("D:\\picture_probe.png", UF_DISP_PNG, UF_DISP_WHITE, NULL, 0, 0) == 0)
    *retcode = 0;
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }
