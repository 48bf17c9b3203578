/* The routines the solid trim and split commands share: the body picks and
   the split-instead question, whole-number rounding and the cone-head arrow,
   the face kinds and the side a trim keeps, the tools a picked face makes
   (a datum plane, a large body of the face's own kind, a thin body on an
   enlarged copy of the face) and the roads that trim or split with them.
   Routines answer 1 for success and 0 for failure unless said otherwise;
   host calls whose result is not tested go to the listing window. */
#ifndef KX_TRIM_SPLIT_H
#define KX_TRIM_SPLIT_H

#include "uf_defs.h"
#include "uf_undo.h"
#include "tools_limits.h"

KX_BEGIN_C

/* ---- Session ------------------------------------------------------------ */

/* Runs the command's body between initialize and terminate; a failed start
   or end goes to the status line, and a failed start skips the body. */
void run_in_session(void (*body)(void));

/* ---- Picks and questions ------------------------------------------------ */

/* One solid body picked with the prompt, unhighlighted (sheet bodies are
   not offered: the trims and splits cannot cut them); 0 on Back, Cancel or
   no pick. */
int MY_select_single_body(tag_t *body, const char *prompt);
/* Solid bodies picked by class with the prompt (no sheets); 1 on OK (also with nothing
   picked: count 0) with the host's array, which the caller frees with
   UF_free; 0 otherwise with a null array and count 0. */
int MY_select_bodies(tag_t **bodies, int *count, const char *prompt);
/* One face picked with the prompt, unhighlighted; 0 (face null) on Back,
   Cancel or no pick. */
int MY_select_single_face(tag_t *face, const char *prompt);
/* Solid bodies picked by class with the prompt, unhighlighted; 1 on OK with
   the host's array (UF_free), else 0 with count 0. */
int select_solids_by_class(tag_t **solids, int *count, const char *prompt);
/* The warning "several bodies would remain: split instead?" with the buttons
   yes and no; 1 only for yes. */
int ask_split_instead_of_trim(void);
/* MY_select_single_solid with the fixed prompt for the solid to trim. */
int select_solid_to_trim(tag_t *solid);
/* MY_select_solids with the fixed prompt for the solids to delete; the array
   is the host's (UF_free). */
int select_solids_to_delete(tag_t **solids, int *count);
/* Deletes the pieces the user picks after a split, behind their own visible
   undo mark; nothing picked does nothing. prompt: the pick's prompt;
   by_class: 1 the class selection of solids, 0 MY_select_solids. */
void delete_picked_pieces(const char *prompt, int by_class);

/* The text cut to a menu item (37 bytes) at a character boundary. */
void copy_menu_text(char out[TRIM_MENU_ITEM_BUFSIZE], const char *text);
/* The two-item menu after a trim: 1 the first item (keep), 0 the second
   (reverse), -1 Back or Cancel. */
int ask_keep_or_reverse(const char *title, const char *keep_text, const char *reverse_text);

/* The release check of the axis-plane commands: warns (catalogue texts of
   my_func.txt) when the release lies outside 12.0 to 1000.0; never stops. */
void MY_check_apple_ug_ve_axis(void);

/* ---- Numbers ------------------------------------------------------------ */

/* x rounded half away from zero through its printed form (six decimals, cut
   after the point): 2.5 gives 3, -2.5 gives -3, -0.4 gives 0, and values a
   hair below a half that print as the half round up. */
double MY_round_to_whole(double x);
/* The position a side trim proposes for the point's coordinate c along the
   axis of option 0..5: even options the whole number below (c itself when a
   positive whole number), odd the whole number above. */
double side_trim_proposal(int option, double c);
/* Unit vector of v into out and the length of v (no test for zero); the
   circle through three points (0 when two coincide within 0.001 or they lie
   on one line): the planner's library's (planlib). */
double unitize_vec3(const double v[3], double out[3]);
int MY_circle_from_3_points(const double p1[3], const double p2[3], const double p3[3], double centre[3],
                            double *radius);
/* Normal of the plane that holds the line p1-p2 and the direction: unit of
   (p2 - p1) x direction; 0 when the direction runs along the line (or the
   points coincide), out untouched. */
int plane_normal_through_line(const double p1[3], const double p2[3], const double direction[3],
                              double out[3]);

/* ---- Display ------------------------------------------------------------ */

/* A temporary cone-head arrow at origin along direction in the work view. */
void disp_work_view_conehead(const double origin[3], const double direction[3]);

/* ---- Faces and sides ---------------------------------------------------- */

/* The road a face takes. */
typedef enum trim_face_kind {
  TRIM_FACE_PLANE = 1,
  TRIM_FACE_CYLINDER,
  TRIM_FACE_CONE,
  TRIM_FACE_SPHERE,
  TRIM_FACE_TORUS,   /* a torus of type 1 only */
  TRIM_FACE_OTHER    /* B-surfaces, blends, other tori, and faces the host cannot tell */
} trim_face_kind;
/* The face's road from its host face type (and torus type). */
trim_face_kind ask_trim_face_kind(tag_t face);
/* 1 for a planar or convex face, -1 for a concave one (seen from outside
   its body); 1 when the host cannot tell. */
int ask_face_convex_sign(tag_t face);
/* The side flag a trim takes (the host's: 0 takes away what lies on the
   side the tool's normal points to, 1 the other side):
   plane of a planar face: 0 on the solid itself, 1 for another body's face;
   a large body of the face's kind: 1 when (same body and concave) or
     (other body and convex);
   a thin body on an enlarged sheet: 1 when both or neither of (same body)
     and (the tool face's normal opposes the picked face's). */
int plane_trim_side(int same_body);
int curved_trim_side(int same_body, int convex_sign);
int sheet_trim_side(int same_body, int opposed);
/* 1 when the face belongs to the body. */
int face_is_on_body(tag_t face, tag_t body);

/* ---- Tools -------------------------------------------------------------- */

/* A fixed datum plane through the face's point with its direction (the
   outward normal of a planar face), blanked when asked. */
int make_face_dplane(tag_t face, int blank, tag_t *dplane);
/* A fixed datum plane through point with normal, blanked when asked. */
int make_dplane(const double point[3], const double normal[3], int blank, tag_t *dplane);
/* The large body of the face's kind (cylinder, cone, sphere, torus) whose
   face of that kind is then replaced by the picked face, so that it follows
   the face's exact surface beyond its edges, across the whole solid.
   1: *aux the body, *tool its replaced face.
   0: ended silently (no body, no face of the kind, a torus without a level
      edge), nothing left behind.
   -1: the replacement failed; the body is deleted (the caller shows its
      message). */
int build_curved_tool(tag_t face, trim_face_kind kind, tag_t solid, tag_t *aux, tag_t *tool);
/* The sheet thickened by 0.3 (or the distance tolerance + 0.05 when that is
   larger; inwards for curved faces as the face's kind asks), blanked, with
   its face at the picked face's middle replaced by the picked face.
   1 with the thin body and that face. 0 after the catalogue text
   replace_solid_face_same_thicken_fac_01: of catalogue (the face cannot be
   evaluated, the thickening or the replacement failed), nothing left behind;
   0 without a message when no face of the thin body lies on the face. */
int replace_solid_face_same_thicken_fac(tag_t face, tag_t sheet, tag_t *body, tag_t *tool_face,
                                        const char *catalogue);
/* The sheet body of an enlargement of the face by percent on all four sides
   (type 1, tolerance 0.005), or null when the host refuses, or when the
   sheet's body cannot be read (reported; the enlargement deleted). */
tag_t enlarge_face_sheet(tag_t face, int percent);
/* The middle of a straight edge, or the middle one of its chord points
   (chord tolerance from 0.85 down to 0.01): the planner's library's. */
int ask_edge_mid_point(tag_t edge, double point[3]);
/* The first face of a body, or null. */
tag_t first_face_of_body(tag_t body);
/* Moves the object to layer 255 and blanks it: a construction object a
   trim feature still needs stays out of sight. */
void park_on_layer_255(tag_t object);
/* Removes the parameters of the bodies (object parameters when object_parms,
   else body parameters); 1 when the host removed them. */
int strip_parameters(const tag_t *bodies, int count, int object_parms);

/* ---- Roads -------------------------------------------------------------- */

/* Keep-or-reverse answer after a trim: 1 keep, 0 reverse. */
typedef int (*trim_keep_fn)(void);

/* Catalogue keys of an enlarged-sheet road: nine growths did not help, the
   sheet cannot grow, the face cannot be enlarged down to 0, the last trial
   failed. */
typedef struct enlarged_road_texts {
  const char *catalogue;
  const char *growths_failed;
  const char *cannot_grow;
  const char *cannot_enlarge;
  const char *last_failed;
} enlarged_road_texts;

/* Trims the solid by the face itself, then by thin bodies on ever larger (or,
   when the face cannot be enlarged by half, smaller) enlarged sheets of the
   face, asking keep (NULL: keep without asking) after a trim that stands.
   Sets its own visible undo mark first; a failed tool body undoes to
   fallback_mark (0: the road's own mark). Removes the solid's body
   parameters at the end; construction objects go, or wait blanked on layer
   255 when a trim stands on a body whose parameters stay. 1 when a trim
   stands. */
int enlarged_sheet_trim(tag_t solid, tag_t face, const enlarged_road_texts *texts, trim_keep_fn keep,
                        UF_UNDO_mark_id_t fallback_mark);

/* Splits the solid by the enlarged sheets of the face ("50" first, then
   "30" of the latest sheet up to nine times, or 40..0 of the face), each
   trial behind the named mark kx_mark_enlarge_split, and then by the thin
   body of the face's exact surface. Everything it made is deleted. 1 when
   the solid was split. */
int enlarged_sheet_split(tag_t solid, tag_t face, const enlarged_road_texts *texts);

/* Splits the solid by the extracted face of the large body of the face's
   kind; replace_failed and split_failed are catalogue keys. 1 when split. */
int curved_tool_split(tag_t solid, tag_t face, trim_face_kind kind, const char *catalogue,
                      const char *replace_failed, const char *split_failed);

/* Trims the solid by the plane of a planar face (a blanked datum plane; side
   as plane_trim_side), asking keep (NULL: keep) and reversing once on
   request; failed_key is shown when a trim fails. Removes the solid's object
   parameters; the plane goes, or waits on layer 255 when they stay. Behind
   its own visible undo mark. 1 when a trim stands. */
int plane_tool_trim(tag_t solid, tag_t face, const char *catalogue, const char *failed_key, trim_keep_fn keep);

/* Catalogue keys of a large-body road: the replacement failed, the reversed
   trim failed, the trim failed. */
typedef struct curved_road_texts {
  const char *catalogue;
  const char *replace_failed;
  const char *reverse_failed;
  const char *trim_failed;
} curved_road_texts;

/* Trims the solid by the large body of the face's kind (side as
   curved_trim_side), asking keep (NULL: keep) and reversing once on request.
   Removes the body parameters of the solid and the tool; the tool goes, or
   waits on layer 255 when a trim stands on a solid whose parameters stay.
   Behind its own visible undo mark. 1 when a trim stands. */
int curved_tool_trim(tag_t solid, tag_t face, trim_face_kind kind, const curved_road_texts *texts,
                     trim_keep_fn keep);

/* Splits one solid by the tool; 1 with the pieces' count when it split (the
   array freed). */
int split_solid_by(tag_t solid, tag_t tool, int *pieces);
/* Splits the solid by a plane through a planar face's point with its normal,
   behind its own visible undo mark; the plane is deleted. 1 when it split, 0
   when the split failed (the caller says so), -1 when the face could not be
   read or the plane not made (already listed). */
int split_solid_by_face_plane(tag_t solid, tag_t face);
/* Splits the solid along a face that is not planar: by the large body of a
   cylinder, cone, sphere or torus (catalogue keys <kind>_spli_01: and 02:),
   else by enlarged sheets with the texts. 1 when split. */
int split_along_curved_face(tag_t solid, tag_t face, trim_face_kind kind, const char *catalogue,
                            const enlarged_road_texts *texts);

/* ---- Planes of the work coordinate system ------------------------------- */

/* The work coordinate system's origin and matrix (rows X, Y, Z). */
int ask_wcs_origin_matrix(double origin[3], double matrix[9]);
/* Behind a visible undo mark, cuts the solid by a blanked datum plane
   through the work coordinate system's origin, normal to its axis row
   (0 X, 1 Y, 2 Z). split: splits ("分割实体失败." on failure) and, when
   delete_after_split, lets the user delete pieces. Else trims with flag 0:
   a plane that misses the solid, a trim into several bodies (then the
   split-instead question) and other failures each have their message; a
   trim that stands removes the solid's object parameters. The plane is
   deleted, or stays blanked on layer 255 while a trim needs it. */
void wcs_plane_cut(tag_t solid, int row, int split, int delete_after_split);
/* The start of the axis-plane commands: the displayed-part check, the
   release guard and the release warning; 0 ends the command. */
int axis_command_start(void);
/* The axis-plane trim command: the start, then one solid cut by the plane
   normal to the axis row, split when the configuration's type_key says so
   (missing: trim), pieces deleted afterwards when it asks for that. */
void axis_plane_clip_command(int row, const char *type_key);

/* Behind one visible undo mark, removes the feature history of the bodies
   of the displayed part: shown_only 1 those not blanked on a shown layer
   (work, selectable or visible only; body parameters), 0 every body (object
   and body parameters). */
void strip_history_of_bodies(int shown_only);
/* The history strip commands: ends silently when the catalogue block cannot
   be read, warns when no part is open, else strips after the release guard. */
void strip_history_command(struct MY_lang_block *block, int shown_only);

/* ---- Screen outlines ----------------------------------------------------- */

/* The outline drawn on the screen and what the tool is sized by. */
typedef struct outline_state {
  double points[TRIM_OUTLINE_MAX_POINTS][3]; /* picked positions, absolute */
  int count;
  int polygon;                               /* 0 rectangle, 1 polygon */
  double box_min[3], box_max[3];             /* the solid's box */
  double view_dir[3];                        /* the viewing direction */
  tag_t screen_csys;                         /* the temporary screen-aligned csys, or null */
} outline_state;

/* The solid's box into the state: the plain box, else the edge box, else the
   isocline box; (-2000, -2000, -2000) twice when none can be found. */
void outline_solid_box(tag_t solid, outline_state *state);
/* Makes the work coordinate system a temporary one with the screen's axes,
   its origin moved along the viewing direction level with the box centre;
   the viewing direction into the state. 0 (after view_failed when the view
   cannot be read) leaves the work coordinate system as it was. The caller
   remembers the user's and gives it back with outline_restore_wcs. */
int outline_screen_wcs(outline_state *state, const char *view_failed);
/* Makes the csys the work coordinate system again and deletes the
   temporary screen-aligned one, so that none stays in the part. */
void outline_restore_wcs(outline_state *state, tag_t user_wcs);
/* Appends a position; 0 after a message when the table is full. */
int outline_add_point(outline_state *state, const double point[3]);
/* Motion callback: the outline so far with the cursor as its next point
   (client: the outline_state). */
void outline_motion_cb(double cursor[3], struct UF_UI_motion_cb_data_s *data, void *client);
/* The tool body extruded from the rectangle of the first two points (the
   polygon of all points) both ways along the viewing direction, twice the
   box's largest extent each way, without parameters; 0 with fewer than 2 (3)
   points or when the extrusion fails ("Create extruded err"). */
int build_rectangle_tool(const outline_state *state, tag_t *body);
int build_polygon_tool(const outline_state *state, tag_t *body);

KX_END_C

#endif
