// A block of NC text split as a control splits it before it reads words:
// comments in parentheses apart from the code, and nothing after a ';'.
#pragma once

#include <string>
#include <vector>

namespace ncv {

struct BlockText {
  // The code between the comments, a piece each, in order: a word never
  // runs on across a comment, so each piece is read on its own.
  std::vector<std::string> code;
  // The comments' texts, joined by a space; an unclosed one runs to the
  // block's end.
  std::string comment;
};

// The raw block (one line, no line end) split; a ';' outside a comment ends it.
BlockText split_block(const std::string& raw);

}  // namespace ncv
