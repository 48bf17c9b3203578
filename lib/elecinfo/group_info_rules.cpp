/* The group name and name note rules (no host calls). */
#include <stdio.h>
#include <string.h>

#include "group_info.h"
#include "my_func.h"

int next_group_name(const char *name, char *out, size_t size) {
  size_t n = strlen(name);
  char next[512];
  if (n > 0 && name[n - 1] >= '0' && name[n - 1] <= '9') {
    size_t start = n;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    /* the digits as a number; of a run longer than 15 digits only the last
       15 count, the ones before stay as text, so nothing overflows */
    long long number = 0;
    size_t first = n - start > 15 ? n - 15 : start;
    for (size_t i = first; i < n; ++i) number = number * 10 + (name[i] - '0');
    snprintf(next, sizeof next, "%.*s%lld", (int)first, name, number + 1);
  } else if (n > 0 && name[n - 1] >= 'A' && name[n - 1] <= 'Y') {
    snprintf(next, sizeof next, "%.*s%c", (int)(n - 1), name, name[n - 1] + 1);
  } else if (n > 0 && name[n - 1] == 'Z') {
    snprintf(next, sizeof next, "%s", name);
  } else {
    snprintf(next, sizeof next, "%s_1", name);
  }
  if (strlen(next) >= size) {
    if (size > 0) out[0] = '\0';
    return 0;
  }
  memcpy(out, next, strlen(next) + 1);
  return 1;
}

int group_note_lines(const char *name, const group_note_stage stages[3], int add_counts, int add_gaps,
                     char lines[3][256]) {
  int k = 0;
  MY_copy_text(lines[k++], 256, name);
  char counts[256] = "", gaps[256] = "";
  for (int i = 0; i < 3; ++i) {
    if (stages[i].count <= 0) continue;
    char part[300], number[FRAME_NUMBER_TEXT_BUFSIZE];
    /* the middle and finish parts always join with "+", even first */
    snprintf(part, sizeof part, "%s%s%d", i == 0 ? "" : "+", stages[i].label, stages[i].count);
    strncat(counts, part, sizeof counts - strlen(counts) - 1);
    snprintf(part, sizeof part, "%s%s", stages[i].label, MY_format_decimals_trim(stages[i].gap, 3, number));
    strncat(gaps, part, sizeof gaps - strlen(gaps) - 1);
  }
  if (add_counts && counts[0] != '\0') MY_copy_text(lines[k++], 256, counts);
  if (add_gaps && gaps[0] != '\0') MY_copy_text(lines[k++], 256, gaps);
  return k;
}

void group_note_origin(const double min[3], const double max[3], double height, double ratio, size_t name_bytes,
                       int lines, int kind, int side, double origin[3]) {
  double half_width = ratio * height * (double)name_bytes * 0.5;
  origin[0] = side == 0 ? min[0] - half_width - 20.0 : max[0] + half_width + 20.0;
  origin[1] = (min[1] + max[1]) / 2.0;
  if (kind == 1) origin[1] += (lines - 1) * 1.3 * height / 2.0;
  origin[2] = min[2];
}
