// The command line of a test tool (a judge, a probe): options with a value
// (--part FILE), switches (--list) and plain words, each option read by a
// handler of its own, so that a tool's options are one table.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kxopt {

struct Option {
  const char* name;   // as typed: "--part"
  bool takes_value;   // the next word is its value
  std::function<void(const std::string& value)> take;   // a switch gets ""
};

// Reads argv[1..] in order: each option's handler with its value, each plain
// word (one not starting with '-') to `word`. An unknown option, a plain word
// with no `word` handler, or an option without its value is handed to
// `fail`, which must not return.
inline void read_options(int argc, char** argv, const std::vector<Option>& options,
                         const std::function<void(const std::string& word)>& word,
                         void (*fail)(const std::string& why)) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const Option* found = nullptr;
    for (const Option& o : options)
      if (a == o.name) found = &o;
    if (!found) {
      if (!word || (!a.empty() && a[0] == '-')) fail("unknown option " + a);
      word(a);
      continue;
    }
    if (!found->takes_value) {
      found->take("");
      continue;
    }
    if (i + 1 >= argc) fail("missing value after " + a);
    found->take(argv[++i]);
  }
}

}  // namespace kxopt
