// The posting tests' scene (post_scene.hpp). The paths are made by hand and
// stored as a generation would store them.
#include "post_scene.hpp"

#include <cmath>
#include <memory>

#include "cam/toolpath.hpp"
#include "uf_cam.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"

namespace post_scene {

namespace {

using kx::cam::Motion;
using kx::cam::MotionKind;
using kx::cam::ToolPath;

// Builds a straight move to an end point only; its start is wherever the motion pushed before it
// ended, or the path's start for the first one. A Rapid drops the feed passed in and stores 0.
Motion line(MotionKind kind, double x, double y, double z, double feed) {
  Motion m;
  m.kind = kind;
  m.end[0] = x;
  m.end[1] = y;
  m.end[2] = z;
  m.feed = kind == MotionKind::Rapid ? 0 : feed;
  return m;
}

// The start of the arc is not passed, so the previous motion must already end on the same circle.
// The axis gives the turning sense by the right-hand rule and must be of unit length for the
// radius below to come out right.
Motion arc(MotionKind kind, const double end[3], const double centre[3], const double axis[3], double feed) {
  Motion m = line(kind, end[0], end[1], end[2], feed);
  m.arc = true;
  double r2 = 0;
  for (int i = 0; i < 3; ++i) {
    m.centre[i] = centre[i];
    m.arc_axis[i] = axis[i];
  }
  double d[3] = {end[0] - centre[0], end[1] - centre[1], end[2] - centre[2]};
  // h is the part of d along the axis; taking it out leaves the distance from the axis, so a helix
  // would still get its true radius. End (68, 15), centre (68, 10) about Z: d = (0, 5, 0), h = 0,
  // radius 5.
  double h = d[0] * axis[0] + d[1] * axis[1] + d[2] * axis[2];
  for (int i = 0; i < 3; ++i) r2 += (d[i] - h * axis[i]) * (d[i] - h * axis[i]);
  m.radius = std::sqrt(r2);
  return m;
}

// The hole starts at the block's top and depth is given as a positive number. A peck of 12 with
// step 3 makes four equal bites; plain drilling passes step 0.
Motion drill(double x, double y, int cycle, double depth, double step) {
  Motion m = line(MotionKind::Cycle, x, y, kTop, 100);
  m.cycle = cycle;
  m.cycle_depth = depth;
  m.cycle_clearance = 3;
  m.cycle_step = step;
  return m;
}

// The MCS every path of the scene shares: X along the part's Y.
void set_frame(ToolPath& p) {
  const double origin[3] = {30, 20, kTop};
  // The rows are the MCS axes in part coordinates. Part point (30, 30, 20) is 10 along Y from the
  // origin, so it reads X10 Y0 in the MCS. The motions themselves are written in part coordinates.
  const double rows[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 3; ++i) p.mcs_origin[i] = origin[i];
  for (int i = 0; i < 9; ++i) p.mcs_matrix[i] = rows[i];
  p.rapid_feed = 5000;
}

void set_tool(ToolPath& p, const char* name, int number, double diameter, double corner) {
  p.tool.name = name;
  p.tool.tool_number = number;
  p.tool.adjust_register = number;
  p.tool.diameter = diameter;
  p.tool.corner_radius = corner;
  p.tool.length = 75;
  p.tool.flute_length = 25;
}

std::shared_ptr<ToolPath> roughing() {
  auto p = std::make_shared<ToolPath>();
  set_frame(*p);
  set_tool(*p, "D10", 1, 10, 0);
  p->spindle_rpm = 8000;
  // The cutting level is 20 + 0.3 = 20.3. The two axes let the stepovers turn opposite ways, so
  // that both bulge outwards, away from the block.
  const double z = kTop + kRoughStock, up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
  p->start[0] = 0, p->start[1] = -20, p->start[2] = 50;
  p->motions.push_back(line(MotionKind::Rapid, -8, 5, 50, 0));
  p->motions.push_back(line(MotionKind::Approach, -8, 5, 25, 3000));
  p->motions.push_back(line(MotionKind::Engage, -8, 5, z, 500));
  // The passes run from -8 to 68, which takes the 10 mm tool 3 mm clear of the 60 mm block at both
  // ends.
  p->motions.push_back(line(MotionKind::Cut, 68, 5, z, 1500));
  double e1[3] = {68, 15, z}, c1[3] = {68, 10, z};
  p->motions.push_back(arc(MotionKind::Stepover, e1, c1, up, 1500));
  p->motions.push_back(line(MotionKind::Cut, -8, 15, z, 1500));
  double e2[3] = {-8, 25, z}, c2[3] = {-8, 20, z};
  p->motions.push_back(arc(MotionKind::Stepover, e2, c2, down, 1500));
  p->motions.push_back(line(MotionKind::Cut, 68, 25, z, 1500));
  // Brings the tool onto the circle of the next arc: 38 - 30 = 8, its radius. The full turn ends
  // where it starts, so its end points alone would look like no move.
  p->motions.push_back(line(MotionKind::Cut, 38, 20, z, 1500));
  double e3[3] = {38, 20, z}, c3[3] = {30, 20, z};   // a full turn
  p->motions.push_back(arc(MotionKind::Cut, e3, c3, up, 1200));
  p->motions.push_back(line(MotionKind::Retract, 38, 20, 25, 3000));
  p->motions.push_back(line(MotionKind::Departure, 38, 20, 50, 3000));
  return p;
}

std::shared_ptr<ToolPath> finishing() {
  auto p = std::make_shared<ToolPath>();
  set_frame(*p);
  set_tool(*p, "R5", 2, 10, 5);
  p->spindle_rpm = 10000;
  // About minus X the engage turns from +Z towards +Y: from (0, -10, 15) a quarter turn of radius
  // 5 down to (0, -5, 10).
  const double z = 10, up[3] = {0, 0, 1}, about_minus_x[3] = {-1, 0, 0};
  p->start[0] = 0, p->start[1] = -10, p->start[2] = 50;
  p->motions.push_back(line(MotionKind::Approach, 0, -10, 15, 3000));
  // Engage arc in the part's YZ plane, down onto the profile.
  double ee[3] = {0, -5, z}, ec[3] = {0, -10, z};
  p->motions.push_back(arc(MotionKind::Engage, ee, ec, about_minus_x, 600));
  // Row i holds a block corner, the end of the straight cut before it and the end of the arc round
  // it. All points lie 5, the tool radius, outside the walls; the block's 60 and 40 are repeated
  // here as plain numbers.
  const double corners[4][2] = {{60, 0}, {60, 40}, {0, 40}, {0, 0}};
  const double leave[4][2] = {{60, -5}, {65, 40}, {0, 45}, {-5, 0}};
  const double reach[4][2] = {{65, 0}, {60, 45}, {-5, 40}, {0, -5}};
  // For i = 0 the tool cuts to (60, -5), then turns about (60, 0) to (65, 0), where the next side
  // begins. The last arc ends at (0, -5), closing the loop where the engage landed.
  for (int i = 0; i < 4; ++i) {
    p->motions.push_back(line(MotionKind::Cut, leave[i][0], leave[i][1], z, 1200));
    double e[3] = {reach[i][0], reach[i][1], z}, c[3] = {corners[i][0], corners[i][1], z};
    p->motions.push_back(arc(MotionKind::Cut, e, c, up, 1200));
  }
  p->motions.push_back(line(MotionKind::Retract, 0, -10, 15, 3000));
  p->motions.push_back(line(MotionKind::Rapid, 0, -10, 50, 0));
  return p;
}

std::shared_ptr<ToolPath> drilling() {
  auto p = std::make_shared<ToolPath>();
  set_frame(*p);
  set_tool(*p, "DR6", 3, 6, 0);
  p->spindle_rpm = 2000;
  p->start[0] = 30, p->start[1] = 20, p->start[2] = 50;
  p->motions.push_back(line(MotionKind::Rapid, 10, 10, 30, 0));
  // No rapids stand between the holes: each cycle motion carries its own position. The closing
  // rapid keeps the last hole's X and Y, so it goes straight up.
  p->motions.push_back(drill(10, 10, kx::cam::kCyclePeck, 12, 3));
  p->motions.push_back(drill(50, 10, kx::cam::kCyclePeck, 12, 3));
  p->motions.push_back(drill(50, 30, kx::cam::kCycleDrill, 8, 0));
  p->motions.push_back(drill(10, 30, kx::cam::kCycleDrill, 8, 0));
  p->motions.push_back(line(MotionKind::Rapid, 10, 30, 50, 0));
  return p;
}

// The && order matters: the tag is filled by the create call before the name and the parent use
// it, and the first failure skips the rest.
bool group(const char* name, tag_t parent, tag_t* made) {
  return UF_NCPROG_create("TT", "PROGRAM", made) == 0 && UF_OBJ_set_name(*made, name) == 0 &&
         UF_NCGROUP_accept_member(parent, *made) == 0;
}

// Places the operation in the program view only; the tool data comes with the stored path.
bool oper(const char* subtype, const char* name, tag_t program, tag_t* made) {
  return UF_OPER_create("TT", subtype, made) == 0 && UF_OBJ_set_name(*made, name) == 0 &&
         UF_NCGROUP_accept_member(program, *made) == 0;
}

}  // namespace

bool make(Scene* s) {
  double corner[3] = {0, 0, 0};
  // The sizes go to the host as expression text, in writable arrays because it takes plain char
  // pointers. They must agree with kSizeX, kSizeY and kTop, which the paths rely on.
  char x[] = "60", y[] = "40", z[] = "20";
  char* sizes[3] = {x, y, z};
  tag_t feature = NULL_TAG;
  if (UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &feature) != 0 || UF_MODL_ask_feat_body(feature, &s->block) != 0)
    return false;
  tag_t part = UF_PART_ask_display_part();
  // Order counts: the session must be up before the type is added, and the type must be known
  // before a set-up is created from it.
  if (UF_CAM_init_session() != 0 || UF_CAM_opt_add_type("D:\\kx_conf\\cam_kx\\TT.prt") != 0 ||
      UF_SETUP_create(part, "TT") != 0 || UF_SETUP_ask_setup(&s->setup) != 0)
    return false;
  tag_t root = NULL_TAG;
  if (UF_SETUP_ask_program_root(s->setup, &root) != 0) return false;
  if (!group("PROG_1", root, &s->program) || !group("EMPTY", root, &s->empty_program) ||
      !group("NOT_GENERATED", root, &s->ungenerated_program))
    return false;
  // NOT_YET is created like ROUGH but gets no path below, which is what makes its program the
  // ungenerated one.
  if (!oper("CAVITY_MILL", "ROUGH", s->program, &s->rough) || !oper("ZLEVEL_PROFILE", "FINISH", s->program, &s->finish) ||
      !oper("DRILLING", "DRILL", s->program, &s->drill) ||
      !oper("CAVITY_MILL", "NOT_YET", s->ungenerated_program, &s->ungenerated))
    return false;
  if (UF_PARAM_set_int_value(s->drill, UF_PARAM_COOLANT, 1) != 0) return false;
  // Each call builds a new ToolPath, so no two operations share one.
  kx::cam::store_path(s->rough, roughing());
  kx::cam::store_path(s->finish, finishing());
  kx::cam::store_path(s->drill, drilling());
  return true;
}

}  // namespace post_scene
