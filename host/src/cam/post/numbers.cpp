#include "numbers.hpp"

#include <cmath>
#include <cstdio>

namespace kx::cam::post {

void append_number(std::string& out, double v, int decimals, bool trim, bool keep_point) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  if (n <= 0 || n >= static_cast<int>(sizeof buf)) {
    out += "0";
    return;
  }
  if (trim && decimals > 0) {
    while (n > 0 && buf[n - 1] == '0') --n;
    if (n > 0 && buf[n - 1] == '.' && !keep_point) --n;
  }
  buf[n] = '\0';
  // A value that rounds to zero is written without its sign.
  const char* text = buf;
  if (buf[0] == '-') {
    bool zero = true;
    for (int i = 1; i < n; ++i)
      if (buf[i] >= '1' && buf[i] <= '9') zero = false;
    if (zero) text = buf + 1;
  }
  out += text;
}

}  // namespace kx::cam::post
