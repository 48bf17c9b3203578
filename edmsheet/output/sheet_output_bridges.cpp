/* The release tables of the output commands' outside libraries. */
#include <stddef.h>

#include "sheet_output_bridges.h"

typedef struct {
  double from, upto; /* from included; upto excluded, but included in the last row */
  const char *folder;
} release_row;

static const release_row kVectorReleases[] = {
    {5, 6, "ug5"}, {6, 7, "ug6"}, {7, 8, "ug7"}, {8, 8.5, "ug8"}, {8.5, 1872, "ug8.5"}, {1872, 3000, "ug1872"},
};
static const release_row kDirectPrintReleases[] = {
    {5, 6, "ug5"}, {6, 7, "ug6"}, {7, 8, "ug7"}, {8, 8.5, "ug8"}, {8.5, 3000, "ug8.5"},
};

static const char *folder_in(const release_row *table, size_t rows, double release) {
  for (size_t i = 0; i < rows; ++i) {
    int last = i + 1 == rows;
    if (release >= table[i].from && (release < table[i].upto || (last && release <= table[i].upto)))
      return table[i].folder;
  }
  return NULL;
}

const char *vector_outbound_bridge_folder(double release) {
  return folder_in(kVectorReleases, sizeof kVectorReleases / sizeof kVectorReleases[0], release);
}

const char *plotter_direct_bridge_folder(double release) {
  return folder_in(kDirectPrintReleases, sizeof kDirectPrintReleases / sizeof kDirectPrintReleases[0], release);
}
