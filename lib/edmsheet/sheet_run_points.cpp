/* The points a sheet run dimensions to, shown while it runs and hidden
   when it ends (sheet_run_points.h). A file of its own, in the layout's
   library: the view builders' construction points and the set-up sheet's
   points need it without the EDM point helpers. */
#include <algorithm>
#include <vector>

#include "call_report.h"
#include "sheet_run_points.h"
#include "uf.h"
#include "uf_obj.h"

namespace {

std::vector<tag_t> s_run_points;   // shown for the run, hidden at its end

}  // namespace

void sheet_show_run_point(tag_t point) {
  if (point == NULL_TAG) return;
  if (std::find(s_run_points.begin(), s_run_points.end(), point) == s_run_points.end()) s_run_points.push_back(point);
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(point, &props)) == 0 && props.blank_status == UF_OBJ_BLANKED)
    UF_CALL(UF_OBJ_set_blank_status(point, UF_OBJ_NOT_BLANKED));
}

void sheet_hide_run_points(void) {
  for (tag_t point : s_run_points)
    if (UF_OBJ_ask_status(point) == UF_OBJ_ALIVE) UF_CALL(UF_OBJ_set_blank_status(point, UF_OBJ_BLANKED));
  s_run_points.clear();
}
