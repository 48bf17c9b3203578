/* Grouping of solids for the automatic layer assignment: one group per
   layer, found by shape or by name, ordered by pick, box volume or name.
   Plain records and procedures without host calls, so the rules can be
   tested alone. */
#ifndef KX_LAYER_GROUPS_H
#define KX_LAYER_GROUPS_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

/* Names hold 30 bytes; a sort key adds at most the digits of a number. */
#define LAYER_GROUP_NAME_BUFSIZE 31
#define LAYER_GROUP_KEY_BUFSIZE 48
/* Box sizes and volumes compare within these. */
#define LAYER_GROUP_SIZE_TOL 0.02
#define LAYER_GROUP_VOLUME_TOL 1.0

/* Assignment modes (the dialog's radio box). */
enum { LAYER_BY_PICK = 0, LAYER_BY_VOLUME = 1, LAYER_BY_NAME = 2, LAYER_BY_NAME_NUMBER = 3 };

/* One picked solid, in its group's list in pick order. */
typedef struct solid_dj_line {
  tag_t solid_tag;
  tag_t dj_line_tag; /* its diagonal marker line, 0 if none */
  tag_t arc_tag;     /* its touch-off circle, 0 if none */
  double box_min[3];
  double box_max[3];
  struct solid_dj_line *next;
} solid_dj_line;

/* What is measured of a solid to find its group. */
typedef struct solid_shape_facts {
  int face_count;
  int edge_count;
  double size[3]; /* box dx, dy, dz */
  double volume;  /* mm3 */
  char prefix[LAYER_GROUP_NAME_BUFSIZE];
  int number;
} solid_shape_facts;

/* One group: the facts of its first member and its members. */
typedef struct solid_shape_group {
  solid_shape_facts first;
  char sort_key[LAYER_GROUP_KEY_BUFSIZE];
  solid_dj_line *members;
  struct solid_shape_group *next;
} solid_shape_group;

/* The name-sort key: the prefix and the number written with at least three
   digits ("E" and 2 give "E002"); cut to size. */
void layer_sort_key(const char *prefix, int number, char *key, size_t size);
/* 1 when the two box sizes match, within tol each, in one of the six orders
   of the axes. */
int layer_sizes_match_any_order(const double a[3], const double b[3], double tol);
/* 1 when the solid has the group's shape: equal face and edge counts, the
   volume within 1 mm3 and, with check_sizes, the box sizes in some order. */
int layer_same_shape(const solid_shape_facts *group, const solid_shape_facts *solid, int check_sizes);
/* The group the solid joins, or NULL for a group of its own: by prefix and
   number in the name mode; otherwise by shape when same_shape_shares, else
   none. */
solid_shape_group *layer_find_group(solid_shape_group *groups, const solid_shape_facts *solid, int mode,
                                    int same_shape_shares, int check_sizes);
/* Puts a new group in the list by the mode: at the end (pick and name
   number), before the first group of strictly greater box volume, or
   before the first of strictly greater sort key. */
void layer_insert_group(solid_shape_group **groups, solid_shape_group *group, int mode);
/* The number of groups and of members of a group. */
int layer_group_count(const solid_shape_group *groups);
int layer_member_count(const solid_shape_group *group);
/* The last layer g groups use from start with one layer (or, spaced, two)
   between group starts. */
int layer_last_layer(int start, int groups, int spaced);
/* 1 and the value of the digits that end the name (at most 9 of them);
   0 when it does not end in a digit. */
int layer_trailing_number(const char *name, long *value);
/* Frees the groups and their members. */
void layer_free_groups(solid_shape_group *groups);

KX_END_C

#endif
