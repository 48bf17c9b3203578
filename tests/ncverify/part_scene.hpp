// The saved part as the verifier sees it: each operation's intent (stocks,
// finishing or not, the faces it is meant to finish) read from the part's
// own description, and its part, check and blank bodies meshed by the
// kernel, in the operation's MCS.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "verify.hpp"

namespace ncv {

struct CamObject {
  int tag = 0;
  int type = 0, subtype = 0;
  std::string name;
  int of = 0;                      // the body a face or edge is of
  std::vector<std::string> lines;  // the object's description lines, trimmed
};

// The part description (`kxrun --dump` text) by object.
std::map<int, CamObject> read_description(const std::string& text);

struct OperationSetup {
  OperationIntent intent;
  std::vector<int> part, check, blank;  // body tags
  std::vector<int> cut_area;            // face tags
  double blank_offsets[6] = {0, 0, 0, 0, 0, 0};
  bool auto_blank = false;
  int kind = 0;                         // the operation's subtype (260 cavity, 263 z-level, ...)
  double mcs[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};  // origin, X, Y, Z
};

// The set-up of the operation named `name`; false with `error` when the
// part has none or it lacks an MCS.
bool operation_setup(const std::map<int, CamObject>& objects, const std::string& name, OperationSetup& out,
                     std::string& error);

// The bodies an operation machines: its part, and the bodies of its
// cut-area faces.
std::vector<int> machined_bodies(const std::map<int, CamObject>& objects, const OperationSetup& setup);

// The solids named `name` a programme is meant for. Names need not be
// unique (a copied electrode keeps its name), so of the solids of that name
// those its operations' set-ups machine are taken (`by_link`); only when
// they machine none (a programme made on another electrode's workpiece) are
// all solids of the name taken. Empty when the part has no solid so named.
struct NamedBodies {
  std::vector<int> tags;
  bool by_link = false;
};
NamedBodies bodies_meant(const std::map<int, CamObject>& objects, const std::string& name,
                         const std::vector<OperationSetup>& setups);

// Opens a part file into the session (configuration folder and drives as
// kxrun is given them); false with `error`.
bool open_part_file(const std::string& path, const std::string& conf, const std::string& drives,
                    std::string& description, std::string& error);

// Meshes one body in the part's own frame (faces with their tags).
bool body_mesh(int tag, double deflection, Mesh& mesh, std::string& error);

// Meshes the set-up's bodies into a scene in its MCS; cut-area faces become
// the intent's listed faces. `deflection` is the mesh's chord tolerance.
bool build_scene(const OperationSetup& setup, double deflection, Scene& scene, OperationIntent& intent,
                 std::string& error);

// The scenes of the set-ups a run meets, each meshed once for the
// operations that share it.
class SceneCache {
 public:
  explicit SceneCache(double deflection) : deflection_(deflection) {}
  // The scene of the set-up; its cut-area faces become the intent's listed
  // faces. Null with `error` when the kernel cannot mesh it.
  const Scene* get(const OperationSetup& setup, OperationIntent& intent, std::string& error);

 private:
  double deflection_;
  std::map<std::string, std::pair<Scene, std::vector<int>>> scenes_;
};

// The position of each programme group and operation in the part's
// programme order (the program view walked depth first), by name.
std::map<std::string, int> program_order(const std::map<int, CamObject>& objects);

}  // namespace ncv
