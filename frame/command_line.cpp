/* Command lines the commands hand to the programs they start: each value
   quoted so that the Windows splitting rules give it back as one argument,
   whatever it holds. */
#include <string.h>

#include <string>

#include "my_func.h"

int MY_quote_argument(const char *argument, char *out, size_t size) {
  std::string q = "\"";
  size_t backslashes = 0;
  for (const char *c = argument; *c; ++c) {
    if (*c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped.
    q.append(*c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    q.push_back(*c);
  }
  q.append(2 * backslashes, '\\');   // they stand before the closing quote
  q.push_back('"');
  if (q.size() + 1 > size) return 0;
  memcpy(out, q.c_str(), q.size() + 1);
  return 1;
}
