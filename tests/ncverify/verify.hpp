// The checks of a programme against the bodies it mills: gouges beyond the
// stock an operation is meant to leave, rapids into the part or the blank,
// and for finishing operations the material left on the faces they are
// meant to finish.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "mesh.hpp"
#include "nc_program.hpp"
#include "tool.hpp"

namespace ncv {

// What an operation is meant to do, from the part's CAM set-up.
struct OperationIntent {
  std::string name;
  double part_stock = 0, floor_stock = 0, check_stock = 0;
  bool finishing = false;
  // Cusp the stepping may leave: the side step (fixed-axis) or the depth
  // per cut (z-level), 0 when neither is known.
  double side_step = 0, depth_step = 0;
  enum class Reach { all, walls, slopes, listed } reach = Reach::all;
  // The highest cut level the operation is given (NC frame), when it has
  // levels: faces above it are other operations' to finish.
  double top_level = INFINITY;
  // The walls' meant stock already holds the tool's undersize (from the
  // part's own record of the tool): the size its name states is not added.
  bool sized_by_part = false;
  // How much wider a side the tool that cuts is than the one the path was
  // made for, by the part's own record (sized_by_part), and how far the path
  // was moved along the axis after it was made.
  double undersize = 0, moved = 0;
  std::vector<int> listed_faces;  // MeshFace indices, for Reach::listed
  // Planar milling keeps the material inside its part boundaries: the
  // boundaries' faces (tags), whose outline in plan bounds what it is
  // meant to finish.
  std::vector<int> kept_inside;
  // A profile (cut method 5) goes round the boundaries only: it is meant
  // for the walls standing on their outline.
  bool profile = false;
};

struct Limits {
  double gouge = 0.01;        // nearer than the stock by more than this
  double rapid = 0.001;       // a rapid reaching this far into part or blank
  double left = 0.02;         // material above stock + scallop
  double mesh = 0.005;        // the mesh's own deviation from the faces
  double sample_step = 0.25;  // spacing of the points tried on a face
};

struct Finding {
  std::string operation;
  std::string kind;     // "gouge", "rapid", "unfinished"
  double value = 0;     // depth of the gouge or rapid, thickness left
  double share = 0;     // unfinished: share of the meant area left
  int line = 0;         // NC line of the worst motion (gouge, rapid)
  Vec at;               // where: the worst point, NC coordinates
  std::string body;     // "part", "check", "blank"
};

struct Scene {
  Mesh mesh;            // part and check bodies, NC frame
  bool has_blank = false;
  Box blank;            // NC frame
};

// The plan of planar milling's part boundaries: the triangles of their
// faces (tags) and the edges of those no other of them shares (the outline).
struct KeptInside {
  std::vector<const Triangle*> triangles;
  std::vector<std::pair<Vec, Vec>> outline;

  KeptInside() = default;
  KeptInside(const Scene& scene, const std::vector<int>& tags);
  bool on_outline(Vec p, double margin) const;
  // Whether the point lies inside the boundaries in plan, farther than
  // `margin` from their outline.
  bool holds(Vec p, double margin) const;
  // Whether the boundaries tell that the operation is not meant for the
  // point: a profile's off their outline, a pocket's inside them.
  bool passes_over(Vec p, bool profile, double margin) const;
};

// The intent the motions are judged by: the stated one with the tool's
// stated size added to the walls' stock and the check stock drawn in by the
// wider tool and the moved path (see verify_operation).
OperationIntent intent_as_cut(const OperationIntent& stated, const Tool& tool);

// The cusp the stepping may leave at a point of normal n (NC frame).
double scallop_at(const OperationIntent& intent, const Tool& tool, Vec n);

// Whether the tool, set against a point of a face (its outward normal n,
// NC frame) at `stock` along the normal, could stand there without
// entering part or check, its tip not below `lowest_tip`. `hint` and
// `axes` (one per scene triangle) carry what neighbouring points learnt.
struct FitMemory {
  std::vector<Vec> axes;
  int hint = 0;
};
bool tool_fits(Vec at, Vec n, const Tool& tool, const Scene& scene, const OperationIntent& intent, double stock,
               double lowest_tip, const Limits& limits, FitMemory& memory);

// The tool of each operation as its name gives it; error names the
// operation whose tool is unknown.
bool tools_of(const NcProgram& prog, std::vector<Tool>& tools, std::string& error);

// The findings of one operation of the programme (index into operations);
// the part stock is the intent's plus the tool's stated allowance.
std::vector<Finding> verify_operation(const NcProgram& prog, int op, const Tool& tool, const Scene& scene,
                                      const OperationIntent& intent, const Limits& limits = {});

// Every finding of the programme; `intents` by operation (NcProgram order);
// operations without an intent are checked with no stock and as roughing.
std::vector<Finding> verify_program(const NcProgram& prog, const std::vector<Tool>& tools, const Scene& scene,
                                    const std::vector<OperationIntent>& intents, const Limits& limits = {});

}  // namespace ncv
