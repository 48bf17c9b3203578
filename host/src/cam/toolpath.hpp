// Tool paths inside the host's CAM module: what an operation's generated
// path holds, where it is kept, and the calls between the three parts that
// meet on it:
//   - the path store (paths.cpp and its neighbours): keeps the path in the
//     operation's payload (saved, undone, copied with the operation), replays,
//     moves, deletes and measures it, draws it in pictures;
//   - the generators (generate/): make a path from the operation's own and
//     inherited parameters on the part's real geometry, and check a path
//     for gouges;
//   - the writers (post/): CLSF text and NC programmes from a stored path.
// Every position is in absolute part coordinates, millimetres; the tool
// point is the centre of the tool's tip (the lowest point of a ball, the
// centre of a flat or bull-nose end face), on the tool axis.
#pragma once

#include "module_guard.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/session.hpp"

namespace kx::cam {

// What a motion is for; the figures sum lengths and times by kind, the
// writers choose RAPID or a feed by it.
enum class MotionKind : int {
  Rapid = 0,       // at the rapid feed, above the work
  Approach = 1,    // from the clearance plane down to the engage point (feed)
  Engage = 2,      // into the material at the engage feed
  Cut = 3,         // cutting at the cut feed
  Stepover = 4,    // between passes, in the material or just above it
  Retract = 5,     // out of the material at the retract feed
  Departure = 6,   // from the retract point up to the clearance plane
  Cycle = 7,       // one drilling cycle at a point (see the cycle fields)
};
constexpr int kMotionKinds = 8;

enum CycleKind : int {
  kCycleNone = 0,
  kCycleDrill = 1,   // feed to depth, rapid out (G81)
  kCyclePeck = 2,    // peck by `cycle_step`, rapid out between pecks (G83)
};

// One motion: the tool moves from where the previous motion ended (the
// path's `start` for the first) to `end`. Straight unless `arc`.
struct Motion {
  MotionKind kind = MotionKind::Cut;
  double end[3] = {0, 0, 0};
  double axis[3] = {0, 0, 1};   // tool axis at `end`, unit, pointing from tip to holder
  double feed = 0;              // mm/min; 0 for Rapid (the path's rapid feed applies)
  // An arc from the previous end to `end` about `centre`, counter-clockwise
  // seen from the tip of `arc_axis` (right-hand rule), at most one turn.
  bool arc = false;
  double centre[3] = {0, 0, 0};
  double arc_axis[3] = {0, 0, 1};
  double radius = 0;
  // A drilling cycle at `end`, the hole's top point, cutting along -axis.
  // The tool returns to the height it stood at before the run of cycles
  // began; the next motion starts there, above `end`.
  int cycle = kCycleNone;
  double cycle_depth = 0;       // below `end`, mm
  double cycle_clearance = 0;   // rapid-to plane above `end`, mm
  double cycle_step = 0;        // peck step, mm (0: none)
  double cycle_dwell = 0;       // seconds at the bottom
};

// The tool a path was generated with (copied when generating, so that the
// writers and figures need no tool object).
struct PathTool {
  tag_t tool = NULL_TAG;
  std::string name;
  int type = 0, subtype = 0;
  double diameter = 0, corner_radius = 0, length = 0, flute_length = 0;
  double taper = 0;             // radians
  double z_offset = 0;          // the tool's Z offset (its tip below the gauge point)
  int tool_number = 0, adjust_register = 0, cutcom_register = 0;
};

// A generated path: its tool, speeds and motions.
struct ToolPath {
  PathTool tool;
  double spindle_rpm = 0;
  double rapid_feed = 0;        // mm/min used for Rapid motions in times
  double start[3] = {0, 0, 0};  // where the tool is before the first motion
  double clearance_point[3] = {0, 0, 0}, clearance_normal[3] = {0, 0, 1};
  double mcs_origin[3] = {0, 0, 0};
  double mcs_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};   // X, Y, Z axes of the MCS, by rows
  std::vector<Motion> motions;
};

// ---- the path store

// The operation's stored path; nullptr when it has none (never generated,
// deleted, or the tag is no operation). The pointer stays valid until the
// operation's payload next changes.
KX_INTERNAL std::shared_ptr<const ToolPath> stored_path(tag_t oper);
// Stores a path on the operation (replacing the one it had) and marks it
// generated: clears UF_OPER_STATUS_REGEN, sets UF_OPER_STATUS_COMPLETE.
// Throws UF_err_cam_not_operation.
KX_INTERNAL void store_path(tag_t oper, std::shared_ptr<const ToolPath> path);

// The stored path; throws UF_err_cam_not_operation, or
// UF_err_cam_path_not_generated when the operation has none.
KX_INTERNAL const ToolPath& require_path(tag_t oper);
// Removes the operation's path; it needs generating then.
KX_INTERNAL void delete_path(tag_t oper);

// ---- moving a stored path (not generated again: the status stays)

// p -> linear x p + shift on every position of the path, linear x v on its
// directions (rows of `linear`; a rotation for the directions to stay unit).
KX_INTERNAL void transform_path(ToolPath& path, const double linear[9], const double shift[3]);
// Moves the operation's stored path by `delta` (absolute). Throws as require_path.
KX_INTERNAL void translate_path(tag_t oper, const double delta[3]);
// Raises every motion end (and the start) of the stored path that lies
// below `lowest` along `axis` (unit, from `origin`) to that height: arcs
// about the axis keep their centre at the end's height, other arcs that
// dip below become straight. The status stays as it was.
KX_INTERNAL void raise_path_to(tag_t oper, const double origin[3], const double axis[3], double lowest);
// Turns the stored path right-handed about the line through `point` along
// `axis` (absolute). Throws as require_path, UF_err_cam_bad_value (zero axis).
KX_INTERNAL void rotate_path(tag_t oper, const double point[3], const double axis[3], double radians);

// ---- figures of a stored path

// Rapids of a path that names no rapid feed, mm/min.
constexpr double kDefaultRapidFeed = 5000;
// Added to the deepest reach for the minimum tool length, mm: the holder's
// clearance over the material.
constexpr double kHolderClearance = 0.5;

struct PathFigures {
  int count[kMotionKinds] = {};
  double length[kMotionKinds] = {};   // mm travelled, by kind (cycles: their whole travel)
  double minutes = 0;                 // length over feed, summed
  double min[3] = {0, 0, 0}, max[3] = {0, 0, 0};   // absolute extents: the start and the motions (arcs whole)
  bool has_motions = false;
};
// The feeds (mm/min) an operation's parameters give at the spindle speed
// `rpm`, with the defaults the generators take for unset ones: engage and
// retract as the cut, approach at the rapid feed, stepovers as the cut, no
// first-cut feed, departures at the rapid feed.
struct CutFeeds {
  double cut = 250, engage = 250, retract = 250, approach = 250, first_cut = 0, stepover = 250;
  double rapid = 10000;
};
KX_INTERNAL CutFeeds operation_feeds(tag_t oper, double rpm);
// The spindle speed the operation's parameters give now; the path's own
// when they give none (or `oper` is NULL_TAG).
KX_INTERNAL double current_spindle_rpm(const ToolPath& path, tag_t oper);
// The operation's tool number, length or radius register (UF_PARAM_TL_NUMBER,
// _ADJ_REG, _CUTCOM_REG) as it holds it now; the path's own when it holds none.
KX_INTERNAL int current_int_param(const ToolPath& path, tag_t oper, int index);

// The feed (mm/min) a motion runs at, for the figures and the writers:
// rapids at the path's rapid feed (kDefaultRapidFeed when it names none);
// other kinds at the feed the operation holds now for that kind, with the
// generators' fallbacks (an engage without a feed of its own at the cut
// feed), so that a feed or speed edited after the generation counts;
// `first_cut` tells the first cut after an engage. A kind whose feed the
// operation does not hold, and every motion when `oper` is NULL_TAG, runs
// at the motion's own feed.
KX_INTERNAL double motion_feed(const ToolPath& path, const Motion& m, tag_t oper, bool first_cut = false);
// motion_feed of every motion of the path, in order.
KX_INTERNAL std::vector<double> motion_feeds(const ToolPath& path, tag_t oper);
// Counts, lengths, time and extents of a path (lowest and highest Z are
// min[2] and max[2]).
KX_INTERNAL PathFigures path_figures(const ToolPath& path, tag_t oper);
// How far below `material_top` (measured along `axis`) the tool's tip goes
// in any motion but a rapid; -infinity when there is none.
KX_INTERNAL double deepest_reach(const ToolPath& path, double material_top, const double axis[3]);
// The operation's minimum tool length (stick-out). A tool with holder
// sections: the least stick-out at which no section, kHolderClearance
// wider, touches the part or check bodies along the stored path, plus
// kHolderClearance. Without sections: the
// deepest reach of the path below the top of its part and blank geometry,
// plus kHolderClearance. nullopt when it has no path, no such geometry, or
// its TL_MIN_LENGTH_USAGE is off (the parameter's own value stands then).
KX_INTERNAL std::optional<double> min_tool_length(tag_t oper);

// The points inside an arc motion from `from`, at most `max_angle`
// (radians) apart, for drawing it as chords; its ends not included.
KX_INTERNAL std::vector<std::array<double, 3>> arc_chord_points(const double from[3], const Motion& m, double max_angle);

// "rapid", "cut", ... as the dump and the replay name them.
KX_INTERNAL const char* motion_kind_name(MotionKind k);
// One motion as a line of text (no line end): kind, end, feed, arc, cycle.
KX_INTERNAL std::string motion_text(const Motion& m);

// ---- the generators

// Generates the operation's path from its parameters and geometry. Throws
// the host's errors (UF_err_cam_*) when the operation cannot be generated;
// stores nothing.
KX_INTERNAL std::shared_ptr<ToolPath> generate_path(tag_t oper);
// Whether any cut, engage, stepover or retract motion of the path brings
// the tool into the operation's part geometry (with its stock) or its check
// geometry (with the check stock), beyond the intol/outtol tolerance; the
// tool may come `allowance` nearer than the stocks.
KX_INTERNAL bool path_gouges(tag_t oper, const ToolPath& path, double allowance = 0);

}  // namespace kx::cam
