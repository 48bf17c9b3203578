/* Touch-off faces and datums shared by the touch-off and tilted-face
   commands, and the highlight register of the marking commands.
   Routines that call the host take the calling deliverable's name first, so
   a failed call is reported under the command that made it, and read their
   texts from the caller's catalogue. */
#ifndef KX_TOUCH_DATUM_H
#define KX_TOUCH_DATUM_H

#include "uf_defs.h"

KX_BEGIN_C

/* ---- The datum rule (no host calls) ------------------------------------ */

/* Most faces a touch-off datum is picked from; fewer than the least give
   none. */
#define TOUCH_MAX_FACES 5
#define TOUCH_MIN_FACES 3
/* Tolerance of axis-parallel normals and of parallel or square pairs. */
#define TOUCH_AXIS_TOL 0.0001

/* One evaluated face: its normal and its value on each axis (a vertex's
   coordinate, or the mid point's when the face has no vertex). */
typedef struct touch_face_eval {
  double normal[3];
  double value[3];
} touch_face_eval;

/* The axis a normal lies along (0 X, 1 Y, 2 Z: |component| is 1 within the
   tolerance, X tested first), or -1 for none. */
int touch_normal_axis(const double normal[3]);
/* Results of touch_pair_check. */
enum { TOUCH_PAIR_OK = 0, TOUCH_PAIR_NOT_AXIS = 8, TOUCH_PAIR_SKEW = 9 };
/* A later face's normal against an earlier one's: TOUCH_PAIR_NOT_AXIS when
   the later does not lie along an axis, TOUCH_PAIR_SKEW when the two are
   neither parallel nor square, else TOUCH_PAIR_OK. */
int touch_pair_check(const double earlier[3], const double later[3]);
/* Results of touch_datum_from_faces: 0 the datum was found, else the axis
   that has no face (1 X or no face at all, 2 Y, 3 Z). */
enum { TOUCH_DATUM_OK = 0, TOUCH_DATUM_NO_X = 1, TOUCH_DATUM_NO_Y = 2, TOUCH_DATUM_NO_Z = 3 };
/* Each axis keeps its first two faces; the datum's coordinate is the value
   of the one face, or the mean of the two. Faces along no axis are ignored. */
int touch_datum_from_faces(const touch_face_eval *faces, int count, double datum[3]);

/* ---- Faces and datums on the part (host) -------------------------------- */

/* The caller's check of the first face's body: 1 goes on picking, 0 ends
   the picking with nothing. */
typedef int (*touch_first_face_check)(const char *source, const char *catalogue, tag_t body);

/* What pick_touch_faces gives. */
typedef struct touch_faces {
  tag_t faces[TOUCH_MAX_FACES];
  int count;
  tag_t body;
} touch_faces;

/* Up to five planar faces of one body, each along an absolute axis and
   parallel or square to the others, picked one by one with the catalogue's
   slanted_touch_plan_ texts. 1 with three to five faces (unhighlighted,
   display refreshed); 0 with nothing after the user stopped early (with
   its message for one or two faces), the check said no, or a face could
   not be evaluated. */
int pick_touch_faces(const char *source, const char *catalogue, touch_first_face_check check, touch_faces *out);

/* The datum of the faces by the rule above, evaluated on the part; 1 and
   the datum, or 0 after the catalogue's get_tilt_elec_edm_poin_ message. */
int get_tilt_elec_edm_poin(const char *source, const char *catalogue, const tag_t *faces, int count,
                           double datum[3]);

/* The faces of a body in the host's order, in host memory (UF_free), or 0. */
int ask_body_face_array(const char *source, tag_t body, tag_t **faces, int *count);

/* ---- The highlight register --------------------------------------------- */

/* Objects a view action highlighted, each once, at most 500. */
#define HIGHLIGHT_REGISTER_MAX 500
typedef struct highlight_register {
  tag_t objects[HIGHLIGHT_REGISTER_MAX];
  int count;
} highlight_register;
/* Highlights the object and keeps it, unless the register is full or holds
   it already (then nothing happens). */
void highlight_register_add(const char *source, highlight_register *reg, tag_t object);
/* Unhighlights every kept object and empties the register. */
void highlight_register_clear(const char *source, highlight_register *reg);

KX_END_C

#endif
