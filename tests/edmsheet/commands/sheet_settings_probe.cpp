// Writes the session settings a sheet command may change into the listing
// window, one line, so that a transcript shows them before and after.
// ufusr_turn_wcs makes a WCS turned 90 degrees about Z at (10, 20, 30) the
// part's, for a command that must give the user's WCS back.
#include <cstdio>

#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_view.h"

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  if (UF_initialize() != 0) return;
  UF_DISP_grid_t grid{};
  UF_DISP_ask_grid_parameters(1, &grid);
  logical suppressed = FALSE;
  UF_DRF_ask_suppress_view_update(&suppressed);
  int mpi[UF_DRF_NUM_INT_PREFS] = {0};
  double mpr[UF_DRF_NUM_REAL_PREFS] = {0};
  UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr);
  UF_DRF_lettering_preferences_t lettering{};
  UF_DRF_ask_lettering_preferences(&lettering);
  char layout[UF_OBJ_NAME_BUFSIZE] = "", view[UF_OBJ_NAME_BUFSIZE] = "";
  uc6466(layout, view);
  int state = 0;
  UF_DRAW_ask_display_state(&state);
  tag_t wcs = NULL_TAG, matrix = NULL_TAG;
  double origin[3] = {0, 0, 0}, axes[9] = {0};
  UF_CSYS_ask_wcs(&wcs);
  UF_CSYS_ask_csys_info(wcs, &matrix, origin);
  UF_CSYS_ask_matrix_values(matrix, axes);
  UF_DISP_system_params_t params{};
  UF_DISP_ask_system_parameters(&params);
  char line[512];
  std::snprintf(line, sizeof line,
                "settings: grid %d, view update suppressed %d, decimals %d, text size %g, font %d, layout %s/%s, "
                "display %d, wcs (%g, %g, %g) X (%g, %g, %g), system parameter 20 %d\n",
                grid.show_grid ? 1 : 0, suppressed ? 1 : 0, mpi[UF_DRF_MPI_DECIMALS], lettering.general_text.size,
                lettering.general_text.font, layout, view, state, origin[0], origin[1], origin[2], axes[0], axes[1],
                axes[2], params.value[19]);
  MY_write_listing_window(line);
  UF_terminate();
}

KX_EXPORT void ufusr_turn_wcs(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  if (UF_initialize() != 0) return;
  const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const double origin[3] = {10, 20, 30};
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  if (UF_CSYS_create_matrix(turned, &matrix) != 0 || UF_CSYS_create_temp_csys(origin, matrix, &csys) != 0 ||
      UF_CSYS_set_wcs(csys) != 0)
    MY_write_listing_window("sheet_settings_probe: the WCS could not be turned\n");
  UF_terminate();
}
