// The material a programme leaves on a body: its posted operations taken
// in the order a shop runs them, cut from the blank, and the thickness left
// judged on the body's faces after each programme group.
//
// The model is the normal-vector one: a point of a face with a ray along
// its outward normal, from a little inside the body out to the blank's
// side (or another body, or 5 mm). Every feed motion of a three-axis
// programme takes away the tool swept along it, which with an endless shank
// is all above the tool's lower surface: the material left on the face at
// the point is the length of ray before the first swept tool it meets,
// within 0.0002 mm. The points lie every 0.25 mm on
// the faces (sparser on big bodies) and at 0.02 and 0.04 mm inside each
// face's edges, where a pass stopping short leaves a strip.
#pragma once

#include <string>
#include <vector>

#include "verify.hpp"

namespace ncv {

// A machining frame in the part: origin, X, Y and Z (as an MCS is written).
struct Frame {
  double m[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  Vec point(Vec world) const;
  Vec direction(Vec world) const;
};

// A point of a face the material is judged at.
struct Probe {
  Vec at, normal;       // the part's frame; the normal out of the body
  double weight = 0;    // the area it stands for, mm²
  int face = 0;         // the face's tag (cut-area faces name it)
  bool planar = false;  // the face is a plane
  bool datum_mark = false;  // on the base's datum chamfer or in its corner (mark_datum_chamfer)
};

// An operation as the model cuts with it.
struct CuttingOperation {
  std::string name;
  const NcProgram* program = nullptr;
  int index = 0;                 // into program->operations
  Tool tool;
  OperationIntent intent;        // as the part states it (intent_as_cut is applied here)
  Frame frame;                   // its MCS
  const Scene* scene = nullptr;  // part and check in its frame: where its tool fits
  std::vector<int> meant_faces;  // face tags, for Reach::listed
  bool shapes_faces = true;      // lettering and drilling are meant to go into faces
};

// A programme (NC file) and its operations (indices into the operation
// list), in the order they are run.
struct CuttingGroup {
  std::string file, name;
  std::vector<int> operations;
};

// What lies before the first cut: the blank (in its frame) and the bodies
// a ray stops at (part and check, the same frame).
struct StartingStock {
  bool has_blank = false;
  Box blank;
  Frame frame;
  const Mesh* bodies = nullptr;
};

struct MaterialFinding {
  std::string file, group;
  // "left" (more than an operation whose tool fits there leaves),
  // "unreached" (no tool of the programme fits there), "shadowed" (under
  // the part's own overhang along the tool axis: a note, not a finding) or
  // "datum-chamfer" (where no tool fits on the base's datum chamfer, a mark
  // whose form nothing uses: a note)
  std::string kind;
  double value = 0;       // left: the median thickness there; the others: the area, mm²
  double share = 0;       // of the area judged
  double area = 0;        // mm²
  double thickest = 0;    // mm
  Vec at;                 // the thickest point, the part's frame
  std::string by;         // left: the operation whose tool fits with the least allowed there
  // Each point found, with its normal and the thickness there (for a look
  // at where they lie: ncverify --points).
  struct Point {
    Vec at, normal;
    double thickness;
    std::string by;  // left: the operation whose tool fits with the least allowed
    int face = 0;    // its tag
  };
  std::vector<Point> points;
  // Under the area a finding needs: kept only for a look at its points
  // (MaterialLimits::small_too), never reported.
  bool small = false;
};

struct MaterialLimits {
  Limits base;            // the stock slack, the mesh's deviation, ...
  double cap = 5.0;       // rays run no farther: thicker is reported as this
  double least_area = 1.0;  // smaller specks are a corner's or the mesh's, not a pass's
  // Keep the points of findings under least_area too (marked `small`), so
  // that a band too small to report can be looked at; nothing judged changes.
  bool small_too = false;
};

// The points of a body's faces (mesh in the part's frame, faces with their
// tags): every `step` mm on each triangle, sparser when more than `most`,
// and along each face's edges just inside them.
std::vector<Probe> probes_of(const Mesh& body, double step = 0.25, size_t most = 60000);

// The tag of the base's datum chamfer on a body (mesh in the part's frame,
// `frame` the one the tool axis is Z of), 0 when the body has none: the one
// plane face standing upright across a corner of the base at 45° to the two
// upright sides it runs between, from the body's lowest level up to a level
// below its top. Read from the geometry alone: a head's faces stand on the
// base and never reach the body's lowest level.
int datum_chamfer_face(const Mesh& body, const Frame& frame);

// Marks the probes on the datum chamfer and on any face standing in the
// corner it cuts off the base, below the base's top (a head's corner
// reaching past the chamfer there): what no tool fits on them is the
// chamfer's corner, noted apart.
void mark_datum_chamfer(const Mesh& body, const Frame& frame, std::vector<Probe>& probes);

// The findings on one body: groups in the order they are run.
std::vector<MaterialFinding> judge_material(const std::vector<Probe>& probes, const std::vector<CuttingOperation>& ops,
                                            const std::vector<CuttingGroup>& groups, const StartingStock& start,
                                            const MaterialLimits& limits = {});

// The findings on one body whose groups make electrodes of different spark
// gaps (the sizes their tools state): each electrode judged from its own
// blank by the groups of its gap and those stating none.
std::vector<MaterialFinding> judge_electrodes(const std::vector<Probe>& probes, const std::vector<CuttingOperation>& ops,
                                              const std::vector<CuttingGroup>& groups, const StartingStock& start,
                                              const MaterialLimits& limits = {});

// Where a ray from `at` along the unit `dir` first enters the tool swept
// with its tip from `from` to `to` (all in the NC frame), between s0 and
// s1 along the ray; INFINITY when it does not.
double ray_entry(const Tool& tool, Vec from, Vec to, Vec at, Vec dir, double s0, double s1);

}  // namespace ncv
