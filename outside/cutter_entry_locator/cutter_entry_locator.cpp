// The outside start-point setter: the listed point objects become the
// operation's cut-region start points, through the host's custom points.
// A wrong guard changes nothing. Each call is noted in the transcript.
#include <cstdio>
#include <string>
#include <vector>

#include "../cam_stand_in_label.hpp"
#include "kx_win.h"
#include "my_func.h"
#include "uf_obj.h"
#include "uf_cam.h"
#include "uf_curve.h"

using kxstandin::label;

// 1 when the points were set; 0 for a wrong guard, no points or a refusal
// (a point that cannot be read sets none: the start points go whole).
KX_EXPORT int cutter_entry_locator(tag_t oper, int count, tag_t* points, int guard) {
  int done = 0;
  if (guard == KX_CALLER_GUARD && oper != NULL_TAG && count > 0 && points) {
    std::vector<UF_CAMGEOM_custom_point_t> data;
    bool all = true;
    for (int i = 0; i < count && all; ++i) {
      UF_CAMGEOM_custom_point_t p{};
      all = points[i] != NULL_TAG && UF_CURVE_ask_point_data(points[i], p.point) == 0;
      if (all) data.push_back(p);
    }
    done = all && UF_CAMGEOM_append_custom_points(oper, UF_CAMGEOM_cut_region_start_type,
                                                  static_cast<int>(data.size()), data.data()) == 0;
  }
  std::string text = label(oper) + " gets " + std::to_string(count) + " start points: " +
                     (guard != KX_CALLER_GUARD ? "wrong guard" : done ? "set" : "refused");
  kx_note_outside_call("cutter_entry_locator", text.c_str());
  return done;
}
