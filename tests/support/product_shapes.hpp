// Real products' lower halves, as a mould insert's cavity holds them: the
// shapes shops meet and box fixtures never give (drafted cones, tori,
// spheres, splined sides and B-spline bottoms, the rolling fillets where
// they meet, holes that leave core pins in the steel). Made through the
// host's C interface alone, so that the test programs and the fixture
// commands (which see only host/include) build the same solids. A failed
// host call throws std::runtime_error naming it.
#pragma once

#include "uf_defs.h"

namespace kxshape {

// A link rod's lower half: two drafted round bosses (diameters 14 and 9 at
// their bottoms at z 0 and 3, opening by 3 degrees a side, centred at
// x - 9 and x + 10) joined by a web whose side is a closed spline, from z 6
// up; the bosses' rims and the web's bottom edge filleted 1.5, the web's
// joins to the bosses 1 (rolling fillets between a cone and a spline). Up
// to its parting plane at z 14.
tag_t link_rod_head(double x, double y);
// The link rod with a slot through its web, 4 long and 2.4 wide, from
// x to x + 4 (in the insert: a stadium-shaped core standing up to the
// parting plane). Up to z 14.
tag_t link_head(double x, double y);

// A bottle's lower half, lying along X with its axis on the parting plane
// at z 12: a body of diameter 24 from x - 20 to x + 10, a conical shoulder
// down to diameter 10 at x + 18 and from x + 17 to x + 26 a neck whose
// section is a closed spline (radius 4.6 to 5.4); the bottom rim and the
// shoulder filleted 3 and 4. With `groove`, a ring groove of radius 1.5
// round the body at x - 5 (in the insert: a half torus standing in the
// cavity).
tag_t bottle_head(double x, double y, bool groove);

// A crank arm's lower half, up to its parting plane at z 14: a big drafted
// boss (diameter 26 at z 0, 2 degrees a side) round (x - 22, y) with a bore
// of diameter 10 through it, a small one (diameter 14 at z 4) round
// (x + 22, y), joined by a web whose plan is a closed spline and whose
// bottom is a B-spline sweep rising from z 2.5 to 6.5; the web's joins to
// the bosses filleted 2, the bosses' rims 1.5.
tag_t crank_arm_head(double x, double y);

// A pump cover's lower half, lying with its outside down, up to its parting
// plane at z 12: 70 x 50 round (x, y) with its corners rounded 8, its
// bottom a spherical dome (radius 150, lowest at z 1) rounded 3 into the
// sides, three ribs 2 wide and 50 long along X under the dome (down to
// z -4, at y - 12, y and y + 12) and four bolt holes of diameter 5 through
// it at (x +- 27, y +- 17) (in the insert: core pins).
tag_t cover_head(double x, double y);

// The products a fixture can make into an insert, by name: "bottle",
// "crank_arm", "link", "cover", "link_rod" (the link rod without its slot).
struct Product {
  const char* name;
  double parting;                    // the parting plane's z
  tag_t (*head)(double x, double y);  // its lower half, made round (x, y)
};
// The product of that name, or nullptr.
const Product* product_named(const char* name);
extern const Product kProducts[];
extern const int kProductCount;

// A cavity insert from the product's lower half, as a shop receives one: a
// steel block 20 mm beyond the head beside and below it, up to the parting
// plane, minus the head, moved so that its lowest corner lies at the
// origin; its body named `body_name`. The head is used up.
tag_t cavity_insert(tag_t head, double parting, const char* body_name);

}  // namespace kxshape
