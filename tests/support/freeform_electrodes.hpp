// Electrodes for the cavities real products leave in a mould insert: the
// product's lower half, as the insert's cavity holds it, standing down from
// a base plate. Their faces are what a shop meets and box fixtures never
// give: drafted cones, splined sides swept with a draft, and the rolling
// fillets where they meet.
#pragma once

#include <string>

#include "uf.h"

namespace kxfix {

// A link rod's lower half: two drafted round bosses (diameters 14 and 9 at
// their bottoms at z 0 and 3, opening by 3 degrees a side) joined by a web
// whose side is a closed spline, from z 6 up; the bosses' rims and the
// web's bottom edge filleted 1.5, the web's joins to the bosses 1 (rolling
// fillets between a cone and a spline); the parting plane at z 14, and on
// it a 34 x 34 x 8 base plate up to z 22, centred on (x, y). The base's
// face round the head is marked ELEC_BASE_BOTTOM_FACE.
tag_t link_rod_electrode(double x, double y);

// A bottle's lower half, lying along X with its axis on the parting plane
// at z 12: a body of diameter 24 from x - 20 to x + 10, a conical shoulder
// down to diameter 10 at x + 18 and from x + 17 to x + 26 a neck whose
// section is a closed spline (radius 4.6 to 5.4); the bottom rim and the
// shoulder filleted 3 and 4; on a
// 58 x 32 x 8 base plate up to z 20, the base's face round the head marked
// as above.
tag_t bottle_electrode(double x, double y);

// The electrode of a cavity insert read from a STEP file (a block round a
// product's lower half, the product 20 mm inside its sides and bottom, the
// parting plane its top): the cavity's space as the head, standing down
// from a base plate 6 mm wider than the product a side, 8 thick. The
// insert is read into a new part file `part_file`, displayed; the insert
// is used up.
tag_t cavity_electrode(const std::string& step_file, const std::string& part_file);

}  // namespace kxfix
