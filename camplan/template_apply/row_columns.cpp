// Row texts in columns: the list rows and the generation report put each
// value so that it ends at its column.
#include <cstdio>
#include <cstring>

#include "template_apply.h"

void pad_join_columns(const char *first, const char *second, char *out, size_t size, int width) {
  int a = static_cast<int>(std::strlen(first)), b = static_cast<int>(std::strlen(second));
  int blanks = a + b > width - 2 ? 2 : width - a - b;
  std::snprintf(out, size, "%s%*s%s", first, blanks, "", second);
}
