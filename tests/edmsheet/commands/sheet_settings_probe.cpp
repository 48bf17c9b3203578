// Writes the session settings a sheet command may change into the listing
// window, one line, so that a transcript shows them before and after.
#include <cstdio>

#include "my_func.h"
#include "uf.h"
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
  char line[512];
  std::snprintf(line, sizeof line,
                "settings: grid %d, view update suppressed %d, decimals %d, text size %g, font %d, layout %s/%s, "
                "display %d\n",
                grid.show_grid ? 1 : 0, suppressed ? 1 : 0, mpi[UF_DRF_MPI_DECIMALS], lettering.general_text.size,
                lettering.general_text.font, layout, view, state);
  MY_write_listing_window(line);
  UF_terminate();
}
