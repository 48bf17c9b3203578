/* A test-only command that builds the scene of the electrode editions into
   the work part, all on layer 1 (the work layer):
     INSERT: a mould plate 120 x 80 x 20 (z 0..20), string IS_MR = "1";
     ELEC_BLOCK: an electrode block 40 x 20 x 15 at x 40..80, y 30..50,
       z 30..45, above the plate;
     ELEC_ROD: a round electrode, diameter 18.4, axis (20, 60), z 30..45.
   Entry ufusr______ turns the WCS 30 degrees about Z at (60, 40, 0) on the
   same scene; entry ufusr___ does too and adds ELEC_TURNED, a block
   24 x 16 x 12 along the turned WCS, its corner at WCS (20, -45, 30).
   Entry ufusr_layer_one_selectable, run after a command, makes layer 1
   selectable again (the work layer as it stands). */
#include <math.h>
#include <stdio.h>

#include "fixture_blocks.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"

static void build_scene(void) {
  tag_t insert = fixture_block_at(0, 0, 0, 120, 80, 20, "INSERT");
  set_obj_string_att(insert, "IS_MR", "1");
  fixture_block_at(40, 30, 30, 40, 20, 15, "ELEC_BLOCK");
  double origin[3] = {20, 60, 30}, axis[3] = {0, 0, 1};
  char height[] = "15", diameter[] = "18.4";
  tag_t feature = NULL_TAG, rod = NULL_TAG;
  UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, axis, &feature);
  UF_MODL_ask_feat_body(feature, &rod);
  UF_OBJ_set_name(rod, "ELEC_ROD");
  UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER);
}

KX_EXPORT void ufusr(char *, int *, int) {
  UF_initialize();
  build_scene();
  UF_terminate();
}

/* The WCS turned 30 degrees about Z at (60, 40, 0). */
static void turn_wcs(void) {
  double c = cos(M_PI / 6.0), s = sin(M_PI / 6.0);
  double matrix[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
  double origin[3] = {60, 40, 0};
  tag_t matrix_tag = NULL_TAG, csys = NULL_TAG;
  UF_CSYS_create_matrix(matrix, &matrix_tag);
  UF_CSYS_create_temp_csys(origin, matrix_tag, &csys);
  UF_CSYS_set_wcs(csys);
}

KX_EXPORT void ufusr______(char *, int *, int) {
  UF_initialize();
  build_scene();
  turn_wcs();
  UF_terminate();
}

KX_EXPORT void ufusr___(char *, int *, int) {
  UF_initialize();
  build_scene();
  turn_wcs();
  /* A block follows the WCS axes: its corner is given in absolute terms. */
  double corner_wcs[3] = {20, -45, 30}, corner[3];
  UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, corner_wcs, UF_CSYS_ROOT_COORDS, corner);
  fixture_block_at(corner[0], corner[1], corner[2], 24, 16, 12, "ELEC_TURNED");
  UF_terminate();
}

/* Layer 1 made selectable again on a part where a run made another layer
   the work layer, so that a later electrode's head can be picked there. */
KX_EXPORT void ufusr_layer_one_selectable(char *, int *, int) {
  UF_initialize();
  UF_LAYER_set_status(1, UF_LAYER_ACTIVE_LAYER);
  UF_terminate();
}
