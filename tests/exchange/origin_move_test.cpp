// The upright turn of the batch conversion's move to the origin: which
// turns a record asks for, and the box it describes afterwards; then a
// block moved to the origin in a part.
#include <gtest/gtest.h>

#include <cstring>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "my_func.h"
#include "origin_move.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

// Plans turns for records of plain boxes and compares both the turns and the box left in the
// record, then moves real blocks in a part. Each record is zeroed first and describes a box from
// the origin to its extents, with the centre in the middle and the electrode point at the lowest
// corner. The planner changes the record it is given, so every row builds a new one.
spark_layout_record box_record(double dx, double dy, double dz, int direction, int corner) {
  spark_layout_record r;
  std::memset(&r, 0, sizeof r);
  r.elec_dir = direction;
  r.chamfer_corner = corner;
  r.elec_box_min[0] = 0, r.elec_box_min[1] = 0, r.elec_box_min[2] = 0;
  r.elec_box_max[0] = dx, r.elec_box_max[1] = dy, r.elec_box_max[2] = dz;
  r.elec_center[0] = dx / 2, r.elec_center[1] = dy / 2, r.elec_center[2] = dz / 2;
  r.elec_point[0] = 0, r.elec_point[1] = 0, r.elec_point[2] = 0;
  return r;
}

TEST(UprightTurn, TurnsByDirectionAndCorner) {
  struct Row {
    const char* name;
    double dx, dy, dz;
    int direction, corner;
    // 0 means no first turn; 1 is the X axis, as the last row shows. That row traced: 20 x 10 x 30
    // turned 90 about X is 20 x 30 x 10; X is now the smaller, so a quarter turn follows and
    // leaves 30 x 20.
    int first_axis;
    double first_degrees;
    int has_second;
    double second_degrees;
    double x_extent_after, y_extent_after;
  } rows[] = {
      {"X smaller, corner 1: 270", 10, 20, 5, -1, 1, 0, 0, 1, 270, 20, 10},
      {"X smaller, corner 2: 90", 10, 20, 5, -1, 2, 0, 0, 1, 90, 20, 10},
      {"X larger, corner 3: 180", 20, 10, 5, -1, 3, 0, 0, 1, 180, 20, 10},
      {"X larger, corner 1: a full turn", 20, 10, 5, -1, 1, 0, 0, 1, 360, 20, 10},
      {"equal after rounding: no quarter turn", 10.001, 10.004, 5, 1, 3, 2, 180, 0, 0, 10.001, 10.004},
      {"direction 0 counts as 1", 20, 10, 5, 0, 1, 2, 180, 1, 180, 20, 10},
      {"direction 2 about X, then a quarter turn", 20, 10, 30, 2, 0, 1, 90, 1, 90, 30, 20},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    spark_layout_record rec = box_record(r.dx, r.dy, r.dz, r.direction, r.corner);
    upright_turns t;
    ASSERT_EQ(MY_plan_upright_turns(&rec, &t), 1);
    EXPECT_EQ(t.first_axis, r.first_axis);
    EXPECT_DOUBLE_EQ(t.first_degrees, r.first_degrees);
    EXPECT_EQ(t.has_second, r.has_second);
    // Without a second turn its angle has no meaning, so it is not compared.
    if (r.has_second) {
      EXPECT_DOUBLE_EQ(t.second_degrees, r.second_degrees);
    }
    EXPECT_NEAR(rec.elec_box_max[0] - rec.elec_box_min[0], r.x_extent_after, 1e-9);
    EXPECT_NEAR(rec.elec_box_max[1] - rec.elec_box_min[1], r.y_extent_after, 1e-9);
  }
  spark_layout_record unknown = box_record(10, 10, 10, 7, 0);
  upright_turns t;
  // Direction 7 is not a known one: the planner returns 0, and t is not looked at.
  EXPECT_EQ(MY_plan_upright_turns(&unknown, &t), 0);
}

TEST(UprightTurn, BlankedBodiesStayWhereTheyAre) {
  tag_t part = kxtest::fresh_session();
  tag_t shown = kxfix::block(40, 50, 60, 10, 20, 5);
  tag_t hidden = kxfix::block(100, 0, 0, 10, 10, 10);
  // Must come before the move, which picks its bodies by this status.
  UF_OBJ_set_blank_status(hidden, UF_OBJ_BLANKED);
  move_bodies_to_origin(part, 3, FRAME_LANG_DIR "\\model_format_swap.txt");
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(shown, box), 0);
  // The block is centred in X and Y but stands on Z = 0: its X range 40 to 50 becomes -5 to 5, and
  // its bottom goes from 60 to 0.
  EXPECT_NEAR((box[0] + box[3]) / 2, 0.0, 1e-6);
  EXPECT_NEAR((box[1] + box[4]) / 2, 0.0, 1e-6);
  EXPECT_NEAR(box[2], 0.0, 1e-6);
  ASSERT_EQ(UF_MODL_ask_bounding_box(hidden, box), 0);
  EXPECT_NEAR(box[0], 100.0, 1e-6);
}

}  // namespace
