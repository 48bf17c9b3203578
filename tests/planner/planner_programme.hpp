// The planner's programme build without its dialog, as Apply runs it: the
// electrodes analysed, the set-up (MCS, workpiece, start points), the rows
// built and grouped into rough and finish classes, generated when asked.
// The benches time it and the tests judge what it makes.
#pragma once

#include <vector>

#include "planner_build.h"

namespace planprog {

// A ticked row of the table: its kind, tool, rough/mid/finish choice and
// step or depth, the stocks -0.2.
operation_row row(const char* kind, const char* tool, int rmf, double step);
// The scheme the planner ships for copper: roughing (CAV_BOT D10), z-level
// (ZLE_EDM D6), the EDM face (FACE_EDM D6, its faces the electrodes') and
// all flats (FACE_ALL D6).
std::vector<operation_row> copper_rows();

// The electrodes analysed as the dialog does when it opens, in one list.
std::vector<elec_cam_data> analysed(const std::vector<tag_t>& bodies);
void free_analysed(std::vector<elec_cam_data>& list);

// What a build made: whether the set-up was made and every row built, and
// the operations of the rows (copies of the other class included).
struct Built {
  bool built = false;
  std::vector<tag_t> operations;
};
// Builds the rows on the analysed electrodes: rough and finish classes
// (stocks -0.2 and -0.05), clearance 20, the blank grown 2.5, 2.5 and 0.25.
Built build_programme(std::vector<elec_cam_data>& list, std::vector<operation_row> rows, bool generate);

}  // namespace planprog
