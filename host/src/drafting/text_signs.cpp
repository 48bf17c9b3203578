// The sign codes of drafting texts and the signs a sheet draws for them.
#include "drafting.hpp"

namespace kx {

const std::vector<DraftingSign>& drafting_signs() {
  static const std::vector<DraftingSign> signs{
      {"<O>", "\xc3\x98"},    // Ø
      {"<R>", "R"},
      {"<$s>", "\xc2\xb0"},   // °
  };
  return signs;
}

std::string with_signs(const std::string& utf8) {
  if (utf8.find('<') == std::string::npos) return utf8;
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const DraftingSign* found = nullptr;
    if (utf8[at] == '<')
      for (const DraftingSign& s : drafting_signs())
        if (utf8.compare(at, std::char_traits<char>::length(s.code), s.code) == 0) found = &s;
    if (found) {
      out += found->utf8;
      at += std::char_traits<char>::length(found->code);
    } else {
      out += utf8[at++];
    }
  }
  return out;
}

}  // namespace kx
