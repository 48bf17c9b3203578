// What the path generators share: the operation's set-up read once (tool,
// stocks, feeds, geometry in the MCS frame), planar regions (Clipper
// polygons), slices of solids, the drop-cutter on the triangulated part and
// a builder that turns passes into motions.
//
// Generators work in the MCS frame with the tool axis along +Z; the builder
// maps the motions back to absolute coordinates at the end.
#pragma once

#include "../module_guard.hpp"

#include <Bnd_Box.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>
#include <polyclipping/clipper.hpp>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../cam.hpp"

namespace kx::cam::gen {

// ---- planar regions

using Path2 = ClipperLib::Path;
using Paths2 = ClipperLib::Paths;
// Clipper works on integers: 1 unit is 1e-5 mm.
constexpr double kScale = 1e5;
inline ClipperLib::IntPoint to_int(double x, double y) {
  return ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(std::llround(x * kScale)),
                              static_cast<ClipperLib::cInt>(std::llround(y * kScale)));
}
inline double to_mm(ClipperLib::cInt v) { return static_cast<double>(v) / kScale; }

struct Pt2 {
  double x = 0, y = 0;
};
using Loop2 = std::vector<Pt2>;   // closed unless said otherwise

// While one lives (a generation), the region operations below keep their
// latest results and give a kept one for the same question again.
class KX_INTERNAL KeptRegions {
 public:
  KeptRegions();
  ~KeptRegions();
  // Gives the kept results back now when no other generation keeps them
  // (as the last one's end would): a generation gathering its motions asks
  // no more region questions.
  static void release_unshared();
  KeptRegions(const KeptRegions&) = delete;
  KeptRegions& operator=(const KeptRegions&) = delete;
};

// The region grown (delta > 0) or shrunk by delta mm, round corners.
Paths2 offset_region(const Paths2& region, double delta);
// The region grown by at least `by` mm and at most `by` + `slack`, for a
// region that only says where to look: the outlines of freeform sections
// come in steps of micrometres, and grown whole by a tool's width they
// cost mostly in the crossings of their offset pieces.
KX_INTERNAL Paths2 grown_within(const Paths2& region, double by, double slack);
// Whether nothing of the region is left when it is shrunk by `by` mm. Its
// loops are shrunk a group at a time (loops whose bounds meet), stopping at
// the first group that leaves something: a shadow round a hundred
// electrodes shrunk in one offset held all their rounded corners at once.
// A round tool inside a region stays in one of its pieces, so this is the
// whole region's answer.
KX_INTERNAL bool empty_when_shrunk(const Paths2& region, double by);
Paths2 unite(const Paths2& a, const Paths2& b);
Paths2 subtract(const Paths2& a, const Paths2& b);
Paths2 intersect(const Paths2& a, const Paths2& b);
// The region's connected pieces: each an outer loop with its holes.
std::vector<Paths2> pieces_of(const Paths2& region);
// The pieces of the open polyline inside the region (`inside`), or outside it.
Paths2 clip_line(const Path2& line, const Paths2& region, bool inside);
// Whether points lie in a region (its boundary counts), each loop's box and
// turn worked out once for the many points a pass asks about. The region
// must outlive it.
class KX_INTERNAL RegionTest {
 public:
  explicit RegionTest(const Paths2& region);
  bool inside(Pt2 p) const;
  // Whether the straight segment a-b stays inside the region (its boundary
  // counts); a region of many islands is clipped with the loops near it only.
  bool holds_segment(Pt2 a, Pt2 b) const;
  // Whether region a lies within the region (what sticks out is under
  // 1e-6 mm2), against the loops near a only.
  bool holds(const Paths2& a) const;
  // Where the straight move a-b crosses the region's loops, as fractions of
  // the move strictly between its ends, in order.
  std::vector<double> crossings(Pt2 a, Pt2 b) const;

 private:
  // A run of a long loop's points with their box.
  struct Run {
    size_t from, to;   // points[from..to)
    ClipperLib::cInt x0, y0, x1, y1;
  };
  struct Loop {
    const Path2* points;
    ClipperLib::cInt x0, y0, x1, y1;
    int turn;   // what the loop adds to the winding of a point it holds
    std::vector<Run> runs;   // a long loop's, else none
  };
  std::vector<Loop> loops_;
  // The loops whose boxes meet the box, in the region's order: a loop
  // whose box misses it adds no winding anywhere inside it. A long loop
  // (the ring round the islands of a hundred electrodes) comes with each
  // run of its points lying wholly on the far side of one of the box's
  // edges cut to the run's ends: the chord and the run lie on that side
  // together, so the winding inside the box is the loop's, and the edges
  // that reach into it are the loop's own.
  Paths2 loops_meeting(ClipperLib::cInt x0, ClipperLib::cInt y0, ClipperLib::cInt x1, ClipperLib::cInt y1) const;
};
double region_area(const Paths2& region);
// The points of the closed loop its chords need to pass within `tolerance`
// (mm) of every point left out (the first point is always kept).
Path2 thinned_loop(const Path2& loop, double tolerance);
// Each loop of the region thinned so, but for slivers thinner than the
// tolerance, which keep their points: a chord of a thinned loop lies
// within the tolerance of the loop, on either side, and the region grown
// by the tolerance holds the region.
Paths2 thinned_region(const Paths2& region, double tolerance);
// Whether region a lies within region b (what sticks out is under 1e-6 mm2).
bool region_inside(const Paths2& a, const Paths2& b);
Loop2 loop_of(const Path2& p);

// ---- slicing

// Sections for a tool at a height are taken this far above it, so that a
// floor lying at the height counts as below the tool.
constexpr double kSectionAbove = 1e-4;

// The solid's material at height z of the frame it is given in: the
// kernel's section with the plane, chained into loops, filled even-odd.
// Empty when the plane misses it.
Paths2 slice(const TopoDS_Shape& solid, double z);

// A shape's faces meshed to `deflection` (the surface checked between the
// nodes when `check_surface`), in the frame the shape is placed in: each
// face's nodes of its own, its triangles by their corners. `whole` is false
// when a face could not be meshed.
struct Triangles {
  std::vector<std::array<double, 3>> nodes;
  std::vector<std::array<int, 3>> corners;
  bool whole = true;
};
KX_INTERNAL Triangles triangles_of(const TopoDS_Shape& shape, double deflection, bool check_surface);
// Whether a face of the shape is freeform (a spline, swept, offset or other
// surface than a plane, cylinder, cone, sphere or torus): the mesher keeps
// such a face to a deflection only when the surface is checked between
// its nodes.
KX_INTERNAL bool has_freeform_face(const TopoDS_Shape& shape);
// A solid's triangles indexed by height for its sections; null when a face
// could not be meshed.
struct SliceIndex;
KX_INTERNAL std::shared_ptr<const SliceIndex> slice_index(const TopoDS_Shape& solid, double deflection);
// The solid's material at height h from its triangles, filled even-odd.
KX_INTERNAL Paths2 mesh_section(const SliceIndex& index, double h);

// Whether two shapes are one model's shape placed alike: each operation
// places the workpiece's bodies in its frame anew, and what is kept of a
// body (its triangles, its sections) serves every operation that sees it
// where the others do.
KX_INTERNAL bool same_placed(const TopoDS_Shape& a, const TopoDS_Shape& b);
// The shape's optimal box (BRepBndLib::AddOptimal, without triangles or
// tolerances), kept by the shape as placed: the operations of a workpiece
// ask the same bodies' and faces' boxes each.
KX_INTERNAL Bnd_Box optimal_box(const TopoDS_Shape& shape);
// The shape's loose box (BRepBndLib::Add), kept so too: the first asked
// serves while the shape lives, though a mesh made later would give
// another that holds it as well.
KX_INTERNAL Bnd_Box loose_box(const TopoDS_Shape& shape);

// The region a face (each face of a shape) covers seen along Z, from its
// boundary edges; curves without faces give the loops they close.
Paths2 outline_region(const TopoDS_Shape& shape);

// ---- the drop-cutter

// A cutter for the drop-cutter: radius, corner radius (0 flat, = radius
// ball), with the stock it keeps from what it touches. A tapered cutter's
// flank leans out by `taper` from its axis up to `height` above the tip;
// its radius is then the one where the flank, carried down, meets the tip's
// plane, and its corner is tangent to both (a straight cutter: taper 0, and
// the end is all that cuts).
struct Cutter {
  double radius = 5, corner = 0;
  double taper = 0;    // radians
  double height = 0;   // the flutes' top above the tip (tapered only)
  // A tool taken smaller by a spark gap whose corner could not shrink with
  // it (UF_PARAM_TL_KX_CORNER_SHORT): its path is cut by the shop's tool,
  // the gap wider and lower, whose corner is this much sharper than the
  // corner grown by a stock would be. Grown, the corner grows only by what
  // the stock exceeds this, so that the shop tool's corner keeps the stock
  // less the gap at a convex edge or a slope as on walls and floors.
  double corner_short = 0;
};
// The cutter grown by stock (shrunk when negative): the envelope that keeps
// `stock` from the surface; `lift` is what the tip stands above the grown
// cutter's tip.
Cutter grown(const Cutter& c, double stock, double* lift);
// The radius of the flat of the end (the corner's centre's distance from
// the axis).
double flat_radius(const Cutter& c);
// The widest the cutter reaches from its axis: its radius, or a tapered
// cutter's flank at the top of its flutes.
double cutter_reach(const Cutter& c);
// The height of the cutter's profile above its tip at distance d from its
// axis (d <= cutter_reach).
double profile_height(const Cutter& c, double d);
// The cutter's radius at height h above its tip (its reach above the
// flutes' top).
double cutter_width(const Cutter& c, double h);
// The heights above the tip at which the sections of a tapered cutter's
// flank are taken, from the flank's start to the flutes' top, with the
// cutter's reach at each; none for a straight cutter.
std::vector<std::pair<double, double>> flank_widths(const Cutter& c);

class Mesh;
// Triangles of the shapes (faces meshed to `deflection`), with a bounding-
// volume hierarchy for the queries.
KX_INTERNAL std::shared_ptr<const Mesh> mesh_of(const std::vector<TopoDS_Shape>& shapes, double deflection);
KX_INTERNAL size_t triangle_count(const Mesh& m);
// A triangle of a body's surface with its height range.
struct Facet {
  double p[3][3];
  double lo = 0, hi = 0;
};
// The triangles (faces meshed to `deflection`) whose outward normal points
// down: where a vertical line coming up from below enters the material, so
// that they and a section at a height bound all the material above it.
KX_INTERNAL std::vector<Facet> downward_facets(const std::vector<TopoDS_Shape>& shapes, double deflection);
// The lowest tip height at (x, y) at which the cutter touches no triangle
// (contact on faces, edges and vertices); `floor` when it touches none
// above it. `tests`, when given, counts the triangles tested. The search
// ends as soon as a contact lifts the tool above `stop`.
// Where a drop found no triangle above its floor within its cutter's reach,
// and how far the axis may move from there before one can come within
// reach: a drop of the same cutter from the same floor inside that circle
// finds none either (and stands at its floor) without walking the
// triangles. Kept by a caller whose drops follow one another along a line.
struct ClearCircle {
  Cutter cutter;
  double floor = 0;
  double x = 0, y = 0;
  double radius = -1;   // none while not above 0
};
// `clear`, when given, answers the drop when it lies inside it, and is
// replaced by the drop's own circle when the drop finds one.
KX_INTERNAL double drop_cutter(const Mesh& m, const Cutter& c, double x, double y, double floor, size_t* tests = nullptr,
                               double stop = std::numeric_limits<double>::infinity(), ClearCircle* clear = nullptr);

// ---- the operation's set-up

enum class Shape { Flat, Ball, BullNose, Tapered, Drill };

// The path's tolerance when the part geometry names none.
constexpr double kDefaultTolerance = 0.005;
// The share of the tolerance the moves between computed points may take,
// and the share thinning them may take.
constexpr double kChordShare = 0.5, kThinShare = 0.4;

// The feeds the operation's parameters give (the path store's reading, so
// that the writers and the figures read an edited feed the same way).
using Feeds = CutFeeds;

// The geometry of a kind the operation sees (its own, else its geometry
// groups'), as kernel shapes in the MCS frame.
struct Setting {
  tag_t oper = NULL_TAG;
  int subtype = 0;
  PathTool tool;
  Shape shape = Shape::Flat;
  Cutter cutter;                     // the tool's end
  double part_stock = 0, floor_stock = 0, check_stock = 0;
  // How far the path may stand inside (intol) and outside (outtol) the
  // surface it follows: the part geometry's own, else kDefaultTolerance.
  // Half goes to the straight moves between computed points, part of the
  // rest to thinning the moves.
  double intol = kDefaultTolerance, outtol = kDefaultTolerance;
  double stepover = 0;               // mm
  int cut_method = UF_PARAM_cut_method_follow_periphery;
  double cut_angle = 0;              // radians, in the MCS's XY plane
  Feeds feeds;
  double spindle = 0;
  gp_Trsf to_local, to_absolute;     // absolute <-> MCS frame
  double mcs_origin[3] = {0, 0, 0}, mcs_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<TopoDS_Shape> part, blank, check, cut_area;   // MCS frame
  TopoDS_Shape part_solid;           // the part bodies as one compound
  double part_box[6] = {0, 0, 0, 0, 0, 0};   // of the part, MCS frame
  double blank_top = 0;
  double clearance = 0;              // clearance plane height, MCS frame
  bool has_levels = false;
  std::vector<CutLevel> levels;      // ranges from the top down, MCS Z
  double levels_top = 0;
};

// The least stick-out (the holder's bottom above the tip) at which no
// holder section, grown by `clearance`, touches the operation's part or
// check bodies at any position of the path but its rapids, plus
// `clearance`; nullopt without sections or geometry. Throws as
// read_setting.
KX_INTERNAL std::optional<double> holder_stick_out(tag_t oper, const ToolPath& path,
                                                   const std::vector<HolderSection>& sections, double clearance);

// Runs of cuts at one height whose points lie on a circle become arc
// motions (centre, radius, arc_axis (0, 0, +1) or (0, 0, -1) in the frame of
// the motions), fitted as the motions are made, so that a path never holds
// the points its arcs replace: `out` gets the final motions, `waiting`
// holds the last few a later cut may still join into an arc; the tool
// stands at `at` before the first of them. An arc leaves the chords it
// replaces by no more than `bulge`, the path's tolerance.
struct ArcStream {
  std::vector<Motion>* out = nullptr;
  std::vector<Motion> waiting;
  double at[3] = {0, 0, 0};
  double bulge = kDefaultTolerance;
};
void arc_stream_add(ArcStream& a, const Motion& m);
// Fits what still waits: no motion follows.
void arc_stream_end(ArcStream& a);
// Runs of straight cuts at one feed from motions[from] on (the tool at
// `start` before the first motion) keep only the points their chords need
// to pass within `tolerance` of every point left out; unless `to_end`, the
// run the motions end with is left as it is, for more may join it.
// Returns where the motions not yet thinned start (their count with
// `to_end`).
size_t thin_straight_cuts(std::vector<Motion>& motions, size_t from, const double start[3], double tolerance,
                          bool to_end);

// Reads everything the generators take from the operation, its groups and
// its tool. Throws UF_err_cam_* when it cannot be generated (no tool, no
// geometry it needs).
Setting read_setting(tag_t oper);
// The part bodies of the other geometry groups on the operation's MCS
// (its set-up on the machine), but for its own part, check and blank bodies
// and those that overlap its part's box (the insert an electrode was
// designed in): what stands beside it on the machine, in the MCS frame.
std::vector<TopoDS_Shape> bodies_beside(const Setting& s);
// The heights to cut at: every range of the cut levels divided into equal
// steps no deeper than its depth per cut, from the top down.
std::vector<double> cut_heights(const Setting& s);
// Heights of the part's planar faces square to the tool axis that face
// the tool (floors, ledges, the flats an electrode's corners leave).
std::vector<double> upward_flat_heights(const Setting& s);
// The tops with no flat for a level: of each part body (a domed tip's
// apex) and of each face that is not planar but faces the tool within 30
// degrees everywhere (a freeform electrode's tip, a B-spline floor).
std::vector<double> freeform_tops(const Setting& s);
// The top heights of the part's planar faces that face away from the tool
// above its bottom (the undersides of what overhangs: a flat under a head
// seen across, a chamfer leaning out over the wall below it).
constexpr double kFacesAway = 1e-3;
std::vector<double> underside_tops(const Setting& s);
// The cut heights and a level at each flat facing the tool between the top
// and the lowest of them, at its floor stock, from the top down (roughing
// and z-level): between two levels a flat (a ledge under a head, the flats
// its rounded corners leave) keeps the band of the walls just above it,
// which the level below, held off by the walls under the flat, never reaches.
// With `undersides` (z-level) also a level at the top of each planar face
// facing away from the tool, its part stock below it: the walls above an
// overhang are finished down to its edge, which the next level, under the
// overhang, leaves as the shank's (a side electrode's head seen across).
// Without it (roughing) also a level at each of the freeform tops, at the
// floor stock: a nearly level face or a dome has no flat for a level, and
// between two levels the tool, held off its high part by its radius,
// leaves the rise of its low part on top of a level's depth; the level at
// its top takes what stands above it, leaving no more than its rise.
std::vector<double> heights_with_flats(const Setting& s, bool undersides = false);

// ---- building motions

// Collects the motions of a path in the MCS frame.
class KX_INTERNAL Builder {
 public:
  // Thinned motions gathered before they are moved out as one block (see
  // sealed_); a test gives smaller blocks.
  static constexpr size_t kSealBatch = 8192;
  explicit Builder(const Setting& s, size_t seal_batch = kSealBatch);
  // From wherever the tool is to above (x, y), down to z_engage at the
  // approach feed, into z at the engage feed.
  void enter(double x, double y, double z_engage, double z);
  // Up by `lift` at the retract feed, then to the clearance plane.
  void leave(double lift);
  // From the end of a pass, the tool still down: across to (x, y) at the
  // height it stands at, at the stepover feed, then into z at the engage
  // feed.
  void step_down(double x, double y, double z);
  void cut(double x, double y, double z);
  void stepover(double x, double y, double z);
  void cycle(const Motion& m);
  const double* at() const { return at_; }
  bool inside() const { return inside_; }
  // The path in absolute coordinates.
  std::shared_ptr<ToolPath> finish();

 private:
  void add(MotionKind kind, double x, double y, double z, double feed);
  void go_above(double x, double y);
  void emit(const Motion& m);
  const Setting& s_;
  std::shared_ptr<ToolPath> path_;
  ArcStream arcs_;   // into path_->motions, fitted as they come
  // The motions before this are thinned: runs are thinned as they end, so
  // that the path never holds its many unthinned points at once.
  size_t thinned_ = 0;
  void thin_ended_runs(bool to_end);
  // Thinned motions moved out of path_->motions in blocks of their own
  // size, so that the motions never sit in a vector grown by doubling
  // (up to twice their bytes, three times while it moves) and the path is
  // put together once at its exact size.
  std::vector<std::vector<Motion>> sealed_;
  size_t sealed_count_ = 0;
  size_t seal_batch_ = kSealBatch;
  void seal_thinned();
  void gather_sealed();
  double at_[3] = {0, 0, 0};
  bool started_ = false;
  bool inside_ = false;   // between an engage and a retract
  bool first_cut_ = false;
};

// Cuts one region at height z with the setting's cut method: nested
// offsets (follow), parallel lines at the cut angle (zig-zag, zig) or the
// boundary alone (profile). Moves between passes stay in the region when a
// straight move does, else the tool leaves and enters again.
// With `last`, the passes of the last level's region are cut again when
// this level's region is the same loops (LevelPasses, below).
struct LevelPasses;
void clear_region(Builder& b, const Setting& s, const Paths2& region, double z, double engage_from,
                  LevelPasses* last = nullptr);

// A box: lowest and highest corner; `empty` when it holds nothing.
struct Box3 {
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool empty = true;
};
// What a forbidden region is made of: part and check bodies with their
// boxes, and the heights of the floors of all the part's bodies.
struct Obstacles {
  std::vector<TopoDS_Shape> part, check;
  std::vector<Box3> part_boxes, check_boxes;
  std::vector<double> floors;
};
// The setting's part and check bodies, boxed once for a path.
Obstacles obstacles_of(const Setting& s);
// Those whose boxes come within the tool's widest offset of the region's
// box seen along Z: all the tool can meet while it works in the region, so
// that a region's cost follows its own bodies, not the workpiece's count.
Obstacles obstacles_near(const Obstacles& all, const Setting& s, const Paths2& region);
// The setting with only the part and check bodies whose boxes come within
// `margin` of the region's box seen along Z (all of them for an empty
// region): what a tool working in the region can meet, so that a path's
// cost follows the bodies near it, not the workpiece's count.
Setting setting_near(const Setting& s, const Paths2& region, double margin);
// As setting_near, and also the bodies within `margin` of any body that the
// region's box meets or that stands within `join` of one that does, in
// turn: bodies that overlap or nearly touch (copies of one electrode at
// neighbouring burn places, their bases crossing) unite into one piece that
// a profile goes round, and the pass round it must see every body along
// that piece, not only those near the boundary it was asked to cut.
Setting setting_near_joined(const Setting& s, const Paths2& region, double margin, double join);
// The rectangle round the blank bodies seen along Z (empty without a blank).
Paths2 blank_rect(const Setting& s);
// Where the tool's centre may not go at tip height z: the part's section
// grown by the tool's radius and the part stock, its floors by the floor
// stock, the check bodies by the check stock. Only the bodies of `near`
// count: the region is the same as with all within the region they were
// chosen for.
// `side` (when given) is the part's section the tool's side passes along,
// `tip` the lowest section it keeps the tool's bottom clear of when that
// is another (under the height by the floor stock's round, with both
// stocks; else left empty).
Paths2 forbidden_region(const Setting& s, const Obstacles& near, double z, Paths2* side = nullptr,
                        Paths2* tip = nullptr);
// What the part's downward faces add to forbidden_region, for cut heights
// taken from the top down: a rim overhanging the height keeps the tool's
// shank out below it, and one standing out between the sections below the
// tip keeps the floor stock's round from it (forbidden_region sees the
// material at a few heights only).
struct Overhangs {
  std::vector<Facet> facets;    // highest first
  size_t next = 0;              // facets[next..] lie below every height met
  std::vector<size_t> partial;  // facets a height cut through: more of them shows lower down
  Paths2 shadow;                // the plan outline of the material above the last height
  // The shadow grown by the shank, kept while the shadow stays as it is:
  // below the lowest overhang every height asks the same.
  Paths2 grown;
  double grown_by = 0;
  bool grown_kept = false;
};
Overhangs overhangs_of(const Obstacles& near);
// The region the tool's centre may not enter at z for the overhangs, z
// below every height asked before; empty where it adds nothing that
// matters to `forbidden`, the region the sections give.
Paths2 overhangs_down_to(Overhangs& o, const Setting& s, double z, const Paths2& forbidden);
// The union of the shapes' slices at z.
Paths2 slice_all(const std::vector<TopoDS_Shape>& shapes, double z);

// Lines across the region at the angle, `step` apart, clipped to it, in
// order across; every other one reversed when `zigzag`.
struct Pass {
  Loop2 points;
  bool closed = true;
};
struct PiecePasses {
  Paths2 piece;
  std::vector<Pass> passes;
};
// A level's region with the passes that clear it: between straight walls
// the next level's region is the same loops, and a workpiece of many
// electrodes has more rings of them than the kept region results hold.
struct LevelPasses {
  Paths2 region;
  std::vector<PiecePasses> pieces;
};
std::vector<Pass> line_passes(const Paths2& region, double step, double angle, bool zigzag);
// As line_passes, the lines spaced across `region` as there, and more at
// that spacing beyond it, all clipped to `wider` (which holds the region).
std::vector<Pass> line_passes_within(const Paths2& region, const Paths2& wider, double step, double angle,
                                     bool zigzag);
// The region's pieces with the passes of the setting's cut method at its
// stepover.
std::vector<PiecePasses> passes_of(const Setting& s, const Paths2& region);
// Cuts closed or open passes at height z, each entered from `engage_from`
// and left again.
void cut_passes(Builder& b, const std::vector<Pass>& passes, double z, double engage_from);
// The closed pass turned to start at its point nearest (x, y); an open one
// as it is.
void start_near(Pass& pass, double x, double y);

// A boundary the planar and face generators follow, in the MCS frame, with
// the item it comes from.
struct Boundary {
  TopoDS_Shape shape;   // MCS frame
  const GeomItem* item = nullptr;
};
// The boundaries of a kind the operation sees: its own, else its geometry
// groups'. A boundary made of curves that close a loop (the edges of a
// face's loop) is one shape.
std::vector<Boundary> boundaries_of(const Setting& s, int kind);

// ---- the store a sweep's copies share (Session::path_store)

// The whole input of the setting's generation, as bytes; empty when no
// store is set or the kind reads more than the setting, the operation's
// parameters, boundaries and floor plane (its points or texts).
std::string generation_key(const Setting& s);
// The path kept under exactly that key, the setting's tool tag in it;
// nullptr when there is none (then the path is generated).
std::shared_ptr<ToolPath> stored_generation(const Setting& s, const std::string& key);
// Keeps the path under the key (nothing for an empty key); a store that
// cannot be written is left as it was.
void keep_generation(const std::string& key, const ToolPath& path);

// The generators, one per kind of operation.
std::shared_ptr<ToolPath> cavity_path(const Setting& s);
std::shared_ptr<ToolPath> zlevel_path(const Setting& s);
std::shared_ptr<ToolPath> planar_path(const Setting& s);
std::shared_ptr<ToolPath> contour_path(const Setting& s);
std::shared_ptr<ToolPath> drill_path(const Setting& s);
std::shared_ptr<ToolPath> text_path(const Setting& s);
std::shared_ptr<ToolPath> plunge_path(const Setting& s);

// The part and check meshes of a setting, at the deflection finishing needs.
struct Surfaces {
  std::shared_ptr<const Mesh> part, check;
};
Surfaces surfaces_of(const Setting& s, double deflection);
// The tip height that keeps the part stock from the part and the check
// stock from the check bodies at (x, y); `floor` where neither is under the
// tool. Stops searching once above `stop` (the answer is then only known to be above it).
// `clear`, when given, holds a clear circle for the part's drops and one for
// the check bodies' (see drop_cutter).
double safe_height(const Setting& s, const Surfaces& m, double part_stock, double x, double y, double floor,
                   size_t* tests = nullptr, double stop = std::numeric_limits<double>::infinity(),
                   ClearCircle* clear = nullptr);

// Whether every position of the straight move of the tip from a to b (MCS
// frame) keeps the tool `part_stock` from the part and `check_stock` from
// the check bodies: the swept motion proved clear as the gouge check does.
bool move_keeps_clear(const Setting& s, const Surfaces& m, double part_stock, double check_stock, const double a[3],
                      const double b[3]);

// Cuts the passes of one level of levels cut from the top down, as
// cut_passes does (the level's first the one nearest where the tool
// stands), but the tool stays down after each pass: the next level's first
// pass, or a pass of this level (the nearest it can reach, before the
// others), is reached from there when `reach_down` proves the move clear
// (across at the height the tool stands at, then down into the level at
// the engage feed); otherwise, and from the top, the tool leaves and
// enters as between any passes. `lift` is the retract of a pass left.
using LinkClear = std::function<bool(const double from[3], Pt2 to, double z)>;
void cut_level_passes(Builder& b, const std::vector<Pass>& passes, double z, double engage_from, double lift,
                      const LinkClear& reach_down);

}  // namespace kx::cam::gen
