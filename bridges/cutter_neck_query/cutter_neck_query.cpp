// cutter_neck_query: reads the tapered shank of a milling tool of the work
// part through the object interface, which the procedural calls do not
// offer. Loaded by path and called once per load by the program sheets and
// the fitting-allowance series. The tool is never changed. Every failure is
// caught here: the outputs stay 0, the success flag included, and no
// exception leaves the export.
#include "cam_facade.hpp"
#include "uf_defs.h"

KX_EXPORT void cutter_neck_query(tag_t tool, int *uses_tapered_shank, double *shank_diameter, double *shank_length,
                                 double *taper_length, int *success, int guard) {
  (void)guard;  // taken for the callers' common signature; not examined here
  int tapered = 0, ok = 0;
  double diameter = 0, length = 0, taper = 0;
  try {
    kxcam::Session session = kxcam::Session::get();
    (void)session.work_part();
    (void)session.display_part();
    kxcam::MillToolBuilder builder(tool);
    kxcam::TaperedShank shank = builder.tapered_shank();
    if (shank.tapered) {
      tapered = 1;
      diameter = shank.diameter;
      length = shank.length;
      taper = shank.taper_length;
    }
    ok = 1;
  } catch (...) {
    tapered = 0;
    diameter = length = taper = 0;
    ok = 0;
  }
  if (uses_tapered_shank) *uses_tapered_shank = tapered;
  if (shank_diameter) *shank_diameter = diameter;
  if (shank_length) *shank_length = length;
  if (taper_length) *taper_length = taper;
  if (success) *success = ok;
}
