/* The routines the move, turn and work-coordinate commands share: picks of
   the objects to move, the box-site marker spheres, transforms by a matrix
   with the copies' room checked, the boxes of several solids or faces, the
   crossing point of three picked planes, and the rules that place the work
   coordinate system and stand an electrode up for burning.
   Routines answer 1 for success and 0 for failure unless said otherwise;
   host calls whose result is not tested go to the listing window. */
#ifndef KX_MOVES_H
#define KX_MOVES_H

#include "uf_defs.h"

KX_BEGIN_C

/* Fixed room for the tags of copies: the move-and-copy command and the
   half-turn copy take 5000, the global relocation 2000. */
#define MOVES_COPY_ROOM_LARGE 5000
#define MOVES_COPY_ROOM_SMALL 2000

struct MY_lang_block;

/* ---- Command start ----------------------------------------------------------- */

/* The start of a move command after UF_initialize: its catalogue texts
   (read once per load; a missing one ends the command after the reader's
   box), the displayed part (the block's text at no_part_index in a message
   box when there is none; -1 checks nothing) and the release guard. 1 when
   the command may go on. */
int move_command_start(struct MY_lang_block *block, int no_part_index);
/* The catalogue path of a command: D:\kx_conf\lang\<name>.txt. */
#define MOVES_CATALOGUE(name) "D:\\kx_conf\\lang\\" name ".txt"

/* ---- Picks ---------------------------------------------------------------- */

/* Objects of any class picked in the class selection dialog with the
   prompt; 1 on OK (count may be 0) with the host's array (UF_free), the
   picks unhighlighted; 0 with count 0 otherwise, *tags untouched. */
int MY_select_solids_class_dialog(tag_t **tags, int *count, const char *prompt);

/* The 27 sites of the box (corners, edge middles, face centres, centre)
   shown as marker spheres of colour 186; the user picks one. 1 with its
   centre; 0 when the prompt key cannot be read from catalogue, nothing or
   something else was picked. No sphere is left in the part afterwards.
   prompt_key: the catalogue key of the pick's prompt. */
int set_sphere_site_move_to_ori_poin(const char *catalogue, const char *prompt_key, const double box_min[3],
                                     const double box_max[3], double site[3]);
/* The marker sphere diameter of a box: 0.2 x its smallest extent above 0.2
   (20000 when none lies between 0.2 and 100000). */
double marker_sphere_diameter(const double box_min[3], const double box_max[3]);
/* The distinct sites of the box (coinciding within 0.001 counted once);
   their count, at most 27. */
int box_sites(const double box_min[3], const double box_max[3], double sites[27][3]);

/* ---- Transforms ------------------------------------------------------------- */

/* 1 when count objects fit a copies array of room tags; else 0 after a
   message that says how many can be copied at once. */
int copy_room_fits(int count, int room);
/* Transforms the objects by the matrix: copy_flag 1 moves them, 2 copies
   them (copies[i] for objects[i]); own layers, no trace curves. The
   host's status out (0 success, 11 failed). */
void transform_objects(const double matrix[12], const tag_t *objects, int count, int copy_flag, tag_t *copies,
                       int *status);
/* Removes the feature history of the solid-type objects among the
   objects (object parameters, then body parameters when asked); objects of
   other types are left alone. */
void strip_solid_history(const tag_t *objects, int count, int body_parms_too);
/* Moves one object by the vector; 1, or 0 after the catalogue text
   elec_pw_tran_01: of my_func.txt and the status number. */
int elec_pw_tran(tag_t object, const double vector[3]);

/* ---- Boxes -------------------------------------------------------------------- */

/* The isocline box of the solid; 0 when it fails or a host call of the
   measure failed (reported): such a box would put the solid in a wrong
   place. */
int moves_solid_box(tag_t solid, double min[3], double max[3]);
/* The union of the isocline boxes of the solids; 0 after a message for a
   null tag, a non-body or a sheet, or when a box fails (as above). */
int MY_solids_bound_box(const tag_t *solids, int count, double min[3], double max[3]);
/* The union of the host boxes of the faces; 0 after a message for a null
   tag or an object that is no face. */
int MY_faces_bound_box(const tag_t *faces, int count, double min[3], double max[3]);

/* ---- Work coordinate system ----------------------------------------------------- */

/* Makes a temporary coordinate system at origin with the matrix (rows X,
   Y, Z) the work coordinate system; delete_after: the temporary system is
   deleted once it is the WCS, else its tag goes to *made (when not NULL).
   1 when the WCS was set. */
int set_wcs_origin_matrix(const double origin[3], const double matrix[9], int delete_after, tag_t *made);
/* The matrix (rows X, Y, Z) of the WCS placer: Z along direction choice
   0 +Z, 1 -Z, 2 -Y, 3 +Y, 4 +X, 5 -X, X turned by quarter turns 0..3 about
   it; 0 for a choice outside those. */
int wcs_placer_axes(int z_choice, int x_turn, double matrix[9]);
/* The origin of the WCS placer on the box: the two coordinates across the
   new Z from the face choice (0 centre, 1..4 corner in quadrant k of the
   base axes, 5 point B when picked), the one along it from the level
   choice (0 positive end, 1 negative end, 2 middle, 3 point A when picked);
   other coordinates keep the current origin's, in origin (in and out). */
void wcs_placer_origin(int z_choice, int level_choice, int face_choice, const double box_min[3],
                       const double box_max[3], const double *point_a, const double *point_b, double origin[3]);

/* ---- Planes ----------------------------------------------------------------------- */

/* The crossing point of the planes of three (up to six) planar faces, a
   face with a parallel partner counting as the plane midway; 1 with the
   point, 0 when there are fewer than three planes or no single crossing
   (a message only when a face cannot be evaluated). */
int ask_planes_cross_point(const tag_t *faces, int count, double point[3]);
/* The crossing of three planes (normals n, points q); 0 when the normals
   are nearly dependent (|n1 . (n2 x n3)| <= 0.001). */
int three_planes_cross(const double n[3][3], const double q[3][3], double point[3]);
/* Planar faces picked one by one (3 to 6) with the preview of their
   crossing; 1 with the crossing point, 0 after the message of the reason
   (none on a Cancel before the first face). */
int select_sheet_origin_faces(double point[3]);

/* ---- Electrode standing ----------------------------------------------------------- */

/* The homing command's first turn for a direction code: axis 0 X, 1 Y,
   -1 none, and its angle in degrees; 0 for a code none of the six (1, -1,
   2, -2, 3, -3; 0 counts as 1). */
int homing_first_turn(int dir, int *axis, double *angle);
/* Its second turn about Z, in degrees (0 none), from the X and Y sizes
   after the first turn (rounded to 2 decimals by the caller), the corner
   code 0..4 and whether the corner rule is on. Code -1 always turns (360
   when nothing else). */
double homing_second_turn(int dir, double size_x, double size_y, int corner, int corner_rule);

/* A point through a transform matrix (12 doubles, rows of the 4x4). */
void matrix_point(const double matrix[12], const double point[3], double out[3]);
/* The box of the eight corners of a box after the transform. */
void matrix_box(const double matrix[12], double box_min[3], double box_max[3]);

/* ---- Datum face commands --------------------------------------------------------- */

/* The set / look / delete menu of the datum commands: shows the menu (item
   1 first), runs modes[i] for item i + 1 and proposes that item next, until
   Back or Cancel. Item texts are cut to the menu's 37 bytes. */
typedef void (*datum_mode_fn)(void);
void run_datum_menu(const char *title, const char *const items[3], const datum_mode_fn modes[3]);
/* The faces of a body in body order (malloc'd, the caller frees); 0 with
   none when the host cannot list them. */
int body_face_array(tag_t body, tag_t **faces, int *count);

/* A datum change (a set's markers, a delete's removals) kept whole or not
   at all: begin sets an invisible undo mark, 0 when none can be set (the
   caller then changes nothing, since nothing could be taken back); end with
   whole 0 (a write or removal the host refused, reported) goes back to the
   mark and says so in a box. end answers whole. */
int datum_change_begin(int *mark);
int datum_change_end(int mark, int whole);

/* Faces highlighted by a look mode: remembered (no duplicates, at most
   capacity) so that they can be unhighlighted later. */
#define DATUM_HIGHLIGHT_ROOM 500
typedef struct datum_highlights {
  tag_t faces[DATUM_HIGHLIGHT_ROOM];
  int count;
} datum_highlights;
/* Highlights the face and remembers it; 0 when the list is full (the face
   is then left as it was). */
int datum_highlight(datum_highlights *list, tag_t face);
/* Unhighlights every remembered face and empties the list. */
void datum_unhighlight_all(datum_highlights *list);

KX_END_C

#endif
