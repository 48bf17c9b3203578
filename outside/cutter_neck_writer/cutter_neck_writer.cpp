// cutter_neck_writer: our stand-in for the outside component that gives a
// milling tool a tapered shank through the object interface. The status is
// 1 when the shank was written; every failure is caught here and leaves the
// status 0. The caller guard is taken and not examined.
#include "cam_facade.hpp"
#include "kx_win.h"
#include "uf_defs.h"

#include <cstdio>

KX_EXPORT void cutter_neck_writer(tag_t tool, int uses_tapered_shank, double shank_diameter, double shank_length,
                                  double taper_length, int *status, int guard) {
  (void)guard;
  int done = 0;
  try {
    kxcam::MillToolBuilder builder(tool);
    builder.set_tapered_shank(kxcam::TaperedShank{uses_tapered_shank != 0, shank_diameter, shank_length, taper_length});
    done = 1;
  } catch (...) {
    done = 0;
  }
  char text[128];
  std::snprintf(text, sizeof text, "%u tapered %d %g %g %g: %s", tool, uses_tapered_shank, shank_diameter, shank_length,
                taper_length, done ? "set" : "refused");
  kx_note_outside_call("cutter_neck_writer", text);
  if (status) *status = done;
}
