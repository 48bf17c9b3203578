/* Grouping rules of the automatic layer assignment (see layer_groups.h). */
#include "layer_groups.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Keeps a singly linked list of solid groups, each standing for one layer, and answers which group
// a solid belongs to. layer_find_group looks for a match; on NULL a new group goes in through
// layer_insert_group, which keeps the list in the mode's order. In the name mode that insert
// compares sort_key, so layer_sort_key must have filled it first. Its zero padding makes text
// order follow number order from 0 to 999: "E002" sorts before "E010".
void layer_sort_key(const char *prefix, int number, char *key, size_t size) {
  if (number >= 0 && number < 10)
    snprintf(key, size, "%s00%d", prefix, number);
  else if (number >= 10 && number < 100)
    snprintf(key, size, "%s0%d", prefix, number);
  else
    snprintf(key, size, "%s%d", prefix, number);
}

// Sizes {10, 20, 30} and {30, 10, 20} match through the order {1, 2, 0}. A difference of exactly
// tol still counts as equal.
int layer_sizes_match_any_order(const double a[3], const double b[3], double tol) {
  static const int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (int o = 0; o < 6; ++o) {
    int all = 1;
    for (int k = 0; k < 3 && all; ++k) all = fabs(a[k] - b[kOrders[o][k]]) <= tol;
    if (all) return 1;
  }
  return 0;
}

int layer_same_shape(const solid_shape_facts *group, const solid_shape_facts *solid, int check_sizes) {
  if (group->face_count != solid->face_count || group->edge_count != solid->edge_count) return 0;
  if (fabs(group->volume - solid->volume) > LAYER_GROUP_VOLUME_TOL) return 0;
  return !check_sizes || layer_sizes_match_any_order(group->size, solid->size, LAYER_GROUP_SIZE_TOL);
}

// A solid is compared with the group's first member only, so tolerances do not add up along the
// members. The first match in list order wins. LAYER_BY_NAME_NUMBER takes the shape branch, like
// pick and volume.
solid_shape_group *layer_find_group(solid_shape_group *groups, const solid_shape_facts *solid, int mode,
                                    int same_shape_shares, int check_sizes) {
  for (solid_shape_group *g = groups; g != NULL; g = g->next) {
    if (mode == LAYER_BY_NAME) {
      if (strcmp(g->first.prefix, solid->prefix) == 0 && g->first.number == solid->number) return g;
    } else if (same_shape_shares && layer_same_shape(&g->first, solid, check_sizes)) {
      return g;
    }
  }
  return NULL;
}

static double box_volume(const solid_shape_group *g) { return g->first.size[0] * g->first.size[1] * g->first.size[2]; }

/* 1 when the new group goes before the listed one. */
static int goes_before(const solid_shape_group *group, const solid_shape_group *listed, int mode) {
  // The comparison is strict, so a group equal to a listed one goes behind it and ties keep their
  // order of insertion.
  if (mode == LAYER_BY_VOLUME) return box_volume(listed) > box_volume(group);
  if (mode == LAYER_BY_NAME) return strcmp(listed->sort_key, group->sort_key) > 0;
  return 0;
}

void layer_insert_group(solid_shape_group **groups, solid_shape_group *group, int mode) {
  // Walking the address of the link, not the node, lets an insert at the head or into an empty
  // list need no case of its own.
  solid_shape_group **at = groups;
  while (*at != NULL && !goes_before(group, *at, mode)) at = &(*at)->next;
  group->next = *at;
  *at = group;
}

int layer_group_count(const solid_shape_group *groups) {
  int n = 0;
  for (; groups != NULL; groups = groups->next) ++n;
  return n;
}

int layer_member_count(const solid_shape_group *group) {
  int n = 0;
  for (const solid_dj_line *m = group->members; m != NULL; m = m->next) ++n;
  return n;
}

// Three groups from layer 10 end at 12, or at 14 when spaced.
int layer_last_layer(int start, int groups, int spaced) { return start + (groups - 1) * (spaced ? 2 : 1); }

int layer_trailing_number(const char *name, long *value) {
  size_t end = strlen(name), begin = end;
  while (begin > 0 && isdigit((unsigned char)name[begin - 1])) --begin;
  // Without trailing digits value is left untouched, so it may be read only after a return of 1.
  if (begin == end) return 0;
  /* A run longer than nine digits is no layer number: the value only has
     to be told apart from 1 to 255, so it counts as the largest. */
  *value = end - begin > 9 ? 999999999L : strtol(name + begin, NULL, 10);
  return 1;
}

void layer_free_groups(solid_shape_group *groups) {
  while (groups != NULL) {
    // The link is read before its node is freed.
    solid_shape_group *next = groups->next;
    solid_dj_line *m = groups->members;
    while (m != NULL) {
      solid_dj_line *n = m->next;
      free(m);
      m = n;
    }
    free(groups);
    groups = next;
  }
}
