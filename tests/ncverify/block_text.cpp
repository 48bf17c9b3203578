/*
 * Walks the block once: each comment closes the current piece of code and opens a new one,
 * possibly empty, so "T1 (A)" gives two pieces.
 */
#include "block_text.hpp"

namespace ncv {

BlockText split_block(const std::string& raw) {
  BlockText t;
  t.code.emplace_back();
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '(') {
      size_t e = raw.find(')', i);
      if (e == std::string::npos) e = raw.size();
      if (!t.comment.empty()) t.comment += ' ';
      t.comment += raw.substr(i + 1, e - i - 1);
      t.code.emplace_back();
      i = e;
    } else if (c == ';') {
      break;
    } else {
      t.code.back() += c;
    }
  }
  return t;
}

}  // namespace ncv
