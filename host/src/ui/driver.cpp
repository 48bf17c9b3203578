// Minimal answers driver: reads the file and keeps its lines. The questions
// of the interaction layer take their answers from here.
#include "driver.hpp"

#include <fstream>
#include <vector>

#include "../win/paths.hpp"

namespace kx {

namespace {

struct Answer {
  int line = 0;
  std::string text;
  bool used = false;
};

struct DriverState {
  std::string file;
  std::vector<Answer> answers;
  bool terminal = false;
  std::string failure;
};

DriverState& state() {
  static DriverState s;
  return s;
}

}  // namespace

void use_answers_file(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail(UF_err_file_not_found, "cannot read answers file " + path);
  DriverState& s = state();
  s = DriverState();
  s.file = path;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos || line[b] == '#') continue;
    s.answers.push_back({n, line.substr(b), false});
  }
}

void use_terminal(bool on) { state().terminal = on; }

void clear_answers() { state() = DriverState(); }

std::string unused_answers() {
  const DriverState& s = state();
  for (const Answer& a : s.answers)
    if (!a.used) return s.file + ":" + std::to_string(a.line) + ": answer not used: " + a.text;
  return "";
}

std::string driver_failure() { return state().failure; }

}  // namespace kx
