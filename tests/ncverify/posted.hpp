// The NC files of a run as the judges take them, and the judges that need
// the part: the material each body is left with.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "part_scene.hpp"

namespace ncv {

struct Posted {
  std::string file;    // as named on the command line
  std::string text;    // the bytes read
  NcProgram program;
  std::vector<Tool> tools;  // by operation
};

// One finding line: FILE, OPERATION (or programme), KIND/BODY, VALUE, detail.
struct Line {
  std::string file, where, kind, detail;
  double value = 0;
};

// Whether a line's kind is a note, not a finding: material under the part's
// own overhang (shadowed/BODY) and what no tool fits on the base's datum
// chamfer (datum-chamfer/BODY).
inline bool is_note(const std::string& kind) {
  return kind.rfind("shadowed/", 0) == 0 || kind.rfind("datum-chamfer/", 0) == 0;
}

// The material left on every body the posted operations machine: the
// programmes grouped and ordered as a shop runs them (roughing groups
// first, each group once however many files hold it), cut from the blank.
// False with `error` when the part lacks what the judgement needs.
// `points`, when not empty, names a file that gets every point found, one a
// line: kind, body, group, x y z, normal, thickness (the part's frame);
// with `small_too` also those of findings too small to report, their kind
// marked `small-` (the findings reported are the same).
bool judge_posted_material(const std::vector<Posted>& posted, const std::map<int, CamObject>& objects,
                           SceneCache& cache, double deflection, const std::string& points, bool small_too,
                           std::vector<Line>& out, std::string& error);

}  // namespace ncv
