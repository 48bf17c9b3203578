/* The release table of the vector export library. */
#include <stddef.h>

#include "sheet_output_bridges.h"

/* from (included) | upto (excluded; the last row included) | folder */
static const struct {
  double from, upto;
  const char *folder;
} kVectorReleases[] = {
    {5, 6, "ug5"}, {6, 7, "ug6"}, {7, 8, "ug7"}, {8, 8.5, "ug8"}, {8.5, 1872, "ug8.5"}, {1872, 3000, "ug1872"},
};

const char *vector_outbound_bridge_folder(double release) {
  size_t rows = sizeof kVectorReleases / sizeof kVectorReleases[0];
  for (size_t i = 0; i < rows; ++i) {
    int last = i + 1 == rows;
    if (release >= kVectorReleases[i].from &&
        (release < kVectorReleases[i].upto || (last && release <= kVectorReleases[i].upto)))
      return kVectorReleases[i].folder;
  }
  return NULL;
}
