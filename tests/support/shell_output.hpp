// The standard output of a shell command line (for the outside readers the
// tests ask: pdfinfo, pdftotext, python3 with ezdxf).
#pragma once

#include <cstdio>
#include <string>

namespace kxtest {

inline std::string shell_output(const std::string& command) {
  std::string out;
  FILE* f = popen(command.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  pclose(f);
  return out;
}

}  // namespace kxtest
