// A posted NC file read as the machine would move: every motion of the tool
// tip as straight pieces (arcs cut into chords far finer than any tolerance
// checked), with the operation and tool it belongs to.
#pragma once

#include <string>
#include <vector>

#include "convex.hpp"

namespace ncv {

enum class MoveKind { rapid, feed };

struct Move {
  MoveKind kind = MoveKind::feed;
  Vec from, to;        // tool tip, in the NC's coordinates
  int line = 0;        // 1-based line of the NC file
  int operation = 0;   // index into NcProgram::operations
};

struct NcOperation {
  std::string name;        // the comment that opens it, e.g. (E1_ZLEVEL_B4)
  std::string tool_name;   // from "T.. M06 (name)"
  int tool_number = 0;
};

struct NcProgram {
  std::string name;        // O.... (NAME)
  std::vector<NcOperation> operations;
  std::vector<Move> moves;
};

// Height the tool stands at after G28 (machine home) and before the first
// move: far above any part.
constexpr double kHomeZ = 500.0;

// Reads an NC text; false with `error` set (and the line) on a word the
// machine would refuse: an arc whose ends are not on one circle, a cycle
// without its depth.
bool read_nc(const std::string& text, NcProgram& out, std::string& error);

}  // namespace ncv
