/* Temporary solids of a cutter and its holder along a tool axis, for the
   holder reach fitting and the holder change: built from the tool's
   parameters and holder sections, moved along the axis, tested for
   clearance against the solids on screen. Axis codes: +Z 1, -Z -1, +X 3,
   -X -3, -Y 2, +Y -2; 0 (any other axis) counts as +Z. */
#ifndef KX_TOOL_SOLIDS_H
#define KX_TOOL_SOLIDS_H

#include "uf_defs.h"

KX_BEGIN_C

/* The unit vector of an axis code (0 and unknown codes: +Z). */
void axis_code_vector(int code, double v[3]);
/* The axis code of a direction: Z first, a component of at least 0.5. */
int axis_code_of_direction(const double d[3]);
/* The axis code of an operation's tool axis: the Z row of its MCS matrix
   rounded to two decimals; 0 when it cannot be read. */
int oper_tool_axis_code(tag_t oper);

/* 1 and the axis code of a planar face's outward normal; 0 for a face that
   is not planar, a null tag or an object that is no face (with a message). */
int face_normal_code(tag_t face, int *code);

/* Where the texts of the builders' messages come from: the catalogue and the
   keys of "lower face of the cutter" and "lower face of a section" not found. */
typedef struct tool_solid_texts {
  const char *catalogue;
  const char *tool_face_key;
  const char *holder_face_key;
} tool_solid_texts;

/* Replaces *solid by a cylinder of the tool's diameter and length standing
   on tip along the axis, its lower edges blended with the corner radius
   (cut to just under half the diameter); coloured. 1 when built. */
int create_solid_tool(double diameter, double length, double corner, const double tip[3], int code, int colour,
                      const tool_solid_texts *texts, tag_t *solid);
/* Replaces *solid by the tool's holder sections stacked from base along the
   axis, each widened by clearance on every side (a tapered section as a
   cone), united into one solid; coloured. 1 when built, 0 for a tool
   without sections or a failed step. */
int create_solid_holder(tag_t tool, const double base[3], int code, int colour, double clearance,
                        const tool_solid_texts *texts, tag_t *solid);
/* Deletes the solid when there is one and sets it to NULL_TAG. */
void delete_temp_solid(tag_t *solid);

/* Moves the solid by distance along the axis (negative: against it) and
   the reference point with it; 1 when the move was made. */
int shift_solid_by_axis_code(tag_t solid, double reference[3], int code, double distance);
/* Moves the solid by the vector; 1 when moved. */
int move_solid_by(tag_t solid, const double v[3]);
/* How far b lies above a along the axis (signed). */
double axis_offset_between(const double a[3], const double b[3], int code);

/* The moving solid against each screen solid (itself and skip passed over):
   2 clear of all, 1 an interference, 0 a failed analysis. boxes (NULL: none
   known) holds each screen solid's box (min x, y, z, max x, y, z): a solid
   whose box the moving solid's box does not reach is clear without an
   analysis. */
int clash_with_screen_solids(const tag_t *solids, const double (*boxes)[6], int count, tag_t moving, tag_t skip);
/* The same, testing first the screen solid *first (the one that clashed
   last time, -1 for none) and keeping in it the one that clashed now. */
int clash_with_screen_solids_from(const tag_t *solids, const double (*boxes)[6], int count, tag_t moving, tag_t skip,
                                  int *first);

KX_END_C

#endif
