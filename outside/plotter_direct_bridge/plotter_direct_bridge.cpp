// The outside direct print component: one sheet of the display part to a
// printer, through the shared print route (PDF to CUPS lp, or the spool
// folder the configuration names).
#include "my_func.h"
#include "plotter_route.h"
#include "uf_part.h"

// Prints the named sheet of the display part; 1 when it was handed on.
// orientation 1 prints across. The two constants (1 and 4) ask for the
// whole sheet in colour as drawn, which is all this route prints.
KX_EXPORT int plotter_direct_bridge(const char *printer, const char *sheet, int orientation, int whole_sheet,
                                    int colour, int guard, double copies) {
  (void)whole_sheet;
  (void)colour;
  if (guard != KX_CALLER_GUARD) return 0;
  return plotter_print_sheet(UF_PART_ask_display_part(), printer, sheet, orientation == 1, copies);
}
