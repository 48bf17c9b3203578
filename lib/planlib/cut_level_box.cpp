// The bottom level of an operation at the top of all electrodes: its own
// file, so that what links the other cut-level routines needs no box.
#include "cut_level_rules.hpp"
#include "planbuild.h"

using namespace cutlev;

int set_cut_depth_cav_to(tag_t oper, double offset, tag_t workpiece, const elec_cam_data *electrodes) {
  Frame f;
  if (!level_frame(workpiece, &f)) return 0;
  if (!counts_record(f, electrodes)) {
    planner_message("set_cut_depth_cav_to_01");
    return 0;
  }
  double min[3], max[3];
  if (!get_all_solid_min_ma(electrodes, min, max)) return 0;
  // Electrodes in their own frame share it (the set-up refuses others): their
  // union box lies in it.
  return bottom_to(oper, offset + record_box_top(f, electrodes, min, max), "set_cut_depth_cav_to_02");
}

