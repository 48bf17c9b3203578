/* The sheet origin and axes an insert carries for the EDM sheet commands:
   the origin from three to six planar faces and the axes from face
   directions, without the host. */
#ifndef KX_SHEET_DATUM_RULES_H
#define KX_SHEET_DATUM_RULES_H

#include "uf_defs.h"

KX_BEGIN_C

/* Axis codes of the axis buttons: 0 X, 1 Y, 2 Z, 3 -X, 4 -Y, 5 -Z. */
enum { DATUM_AXIS_X, DATUM_AXIS_Y, DATUM_AXIS_Z, DATUM_AXIS_MINUS_X, DATUM_AXIS_MINUS_Y, DATUM_AXIS_MINUS_Z };

#define DATUM_MAX_FACES 6

/* The faces taken so far for an origin: each face's normal and point (the
   middle of its parameter range) and the group of parallel faces it joined
   (groups numbered in the order of their first faces). */
typedef struct datum_face_set {
  double normal[DATUM_MAX_FACES][3];
  double point[DATUM_MAX_FACES][3];
  int group_of[DATUM_MAX_FACES];
  int count;
  int groups;
} datum_face_set;

enum {
  DATUM_FACE_OK,
  DATUM_FACE_TOO_PARALLEL, /* two faces taken are already parallel to it */
  DATUM_FACE_TOO_MANY_AXES /* it would make a fourth group */
};
/* Whether a face of this normal may join the set (a full set admits none:
   DATUM_FACE_TOO_MANY_AXES). */
int datum_face_admit(const datum_face_set *set, const double normal[3]);
/* Takes an admitted face into the set and its group. */
void datum_face_take(datum_face_set *set, const double normal[3], const double point[3]);

enum {
  DATUM_ORIGIN_OK,
  DATUM_ORIGIN_FEW_PLANES,      /* fewer than three groups */
  DATUM_ORIGIN_NO_INTERSECTION  /* the three planes do not meet in a point */
};
/* The point where the planes of the first three groups meet: each group's
   plane has its first face's normal and passes through its face, or halfway
   between its two faces. */
int datum_origin_of_faces(const datum_face_set *set, double origin[3]);
/* The two axes of the two-face button row by its value 0..7: Z and X, Z and
   -X, Z and Y, Z and -Y, X and Y, X and -Y, -X and Y, -X and -Y; 0 for
   another value. */
int datum_two_face_axes(int value, int *first_axis, int *second_axis);
/* Whether two axis codes name the same axis whatever the sign. */
int datum_same_axis(int first_axis, int second_axis);
/* The stored X and Y directions from two face directions and the axes they
   name (the sign of a minus axis turns its direction): the third axis
   follows right-handed, X is normalised and Y made perpendicular to it.
   0 when the directions are parallel (dot within 0.05 of 1 or -1), the
   codes name the same axis, or a direction is null. */
int datum_axes_of_directions(const double first_dir[3], int first_axis, const double second_dir[3], int second_axis,
                             double x_dir[3], double y_dir[3]);

KX_END_C

#endif
