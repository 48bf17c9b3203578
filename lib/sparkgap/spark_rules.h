/* The rules of the spark-gap dialog that need no host: presets, remark,
   graphite names, blank rounding, EDM area factors and machining frames. */
#ifndef SPARK_RULES_H
#define SPARK_RULES_H

#include <stddef.h>

/* ---- spark presets: "name=gap/count[;gap/count[;gap/count]]" ---- */

enum preset_error {
  PRESET_OK = 0,
  PRESET_NO_EQUALS,       /* the line has no "=" */
  PRESET_NO_SLASH,        /* a group without "/" or with one part only */
  PRESET_TOO_MANY_SLASH,  /* a group of three or more parts */
  PRESET_NOT_NUMBER,      /* a character other than 0-9 . - */
  PRESET_GROUP_COUNT      /* not 1, 2 or 3 groups: nothing to apply, no message */
};

/* One group "gap/count": the gap is made 0 or negative, the count positive. */
int preset_parse_group(const char *text, double *gap, int *count);

typedef struct spark_preset {
  int group_count;   /* 1: finish; 2: rough, finish; 3: rough, middle, finish */
  double gap[3];
  int count[3];
} spark_preset;

/* A whole menu line (blanks already removed). On an error the offending text
   (the line or the group) is copied into bad_text for the message. */
int preset_parse_line(const char *line, spark_preset *preset, char *bad_text, size_t bad_size);

/* Removes every blank of a line in place (preset lines are read that way). */
void preset_strip_blanks(char *line);

/* ---- remark ---- */

/* Adds a remark entry to the remark unless it already holds it; the entry
   counts with at most 255 bytes, the result is cut to out_size - 1 bytes. */
void remark_join(const char *remark, const char *entry, char *out, size_t out_size);

/* ---- graphite names ---- */

/* 1 when the material text contains one of the names (case counts). */
int material_is_graphite(const char *material, const char *const *names, int name_count);
/* The stage materials in the order rough, middle, finish decide first, then
   the electrode material; otherwise copper. */
int electrode_is_graphite(const char *rough, const char *middle, const char *finish, const char *elec,
                          const char *const *names, int name_count);

/* ---- blank size ---- */

/* The side rounded up to a whole multiple of 5 mm, unless the next multiple
   lies within 0.05 mm of the side. 0 when the side is below 5 mm (it is not
   rounded then). */
int blank_rounded_side(double side, double *rounded);

typedef struct blank_box {
  double min[3];
  double max[3];
} blank_box;

typedef struct blank_options {
  int extra_add;          /* allowances and rounding apply */
  double add[3];          /* length, width, height allowance */
  int round[3];           /* round length, width, height */
} blank_options;

/* Allowances (height on the minimum-z side only) and rounding, the extra of
   the height on the minimum-z side too. 0 when a rounded side is below 5 mm;
   the box is then left as the allowances made it. */
int blank_apply_options(const blank_options *options, blank_box *box);

/* ---- EDM area ---- */

/* The vector the electrode burns along for its direction code; 0 for any
   code outside +-1, +-2, +-3. */
int edm_vector_of_direction(int direction_code, double vec[3]);

/* The projected share of a face with unit normal n for the unit EDM vector:
   the cosine of the angle between them for a face that faces the burn
   direction (a cosine within 0.005 of 0 counts 0); a face turned away from
   it burns nothing and gives 0. */
double edm_projected_factor(const double edm_vec[3], const double normal[3]);

/* ---- machining frames ---- */

/* The WCS axes (rows X, Y, Z) whose Z is the burn direction of the code;
   0 for a code outside +-1, +-2, +-3. */
int wcs_axes_of_direction(int direction_code, double axes[9]);

enum axis_frame_error {
  AXIS_FRAME_OK = 0,
  AXIS_FRAME_NONE,        /* the directions give no frame: leave the WCS */
  AXIS_FRAME_PARALLEL     /* the two directions are parallel */
};

/* Frame from a Z direction and an X direction (y = Z x X, x = y x Z). */
int axis_frame_from_z_x(const double z[3], const double x[3], double axes[9]);
/* Frame from a Z direction and a Y direction (x = Y x Z, y = Z x x). */
int axis_frame_from_z_y(const double z[3], const double y[3], double axes[9]);
/* Frame from an X and a Y direction (z = X x Y, x = Y x z, y = Y). */
int axis_frame_from_x_y(const double x[3], const double y[3], double axes[9]);
/* Frame round a cylinder axis: the reference is the absolute axis at the
   largest angle to it (ties X, then Y, then Z); y = z x ref, x = y x z. */
int axis_frame_from_cylinder(const double z[3], double axes[9]);

#endif
