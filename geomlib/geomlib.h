/* The geometry and electrode-analysis library: boxes of edges, faces and
   solids (absolute and along a given coordinate system), the electrode's
   marker faces, direction code and reference points, the electrode analyses
   for the EDM sheets, the electrode attribute record and the straight edges
   at the limits of electrodes and inserts per view.

   Every routine returns 1 for success and 0 for failure unless stated.
   Boxes are two caller arrays of three doubles (minimum, maximum corner); a
   failed box routine writes the empty box (both corners 0), others leave
   them undefined. Direction codes: 1 +Z, -1 -Z,
   2 -Y, -2 +Y, 3 +X, -3 -X. */
#ifndef KX_GEOMLIB_H
#define KX_GEOMLIB_H

#include "uf_defs.h"
#include "geomlib_limits.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Records ---------------------------------------------------------- */

/* One electrode's analysed EDM data for the EDM sheets. The analyses reset
   every field but sheet_count, sheet_no and next. The unions give the names
   under which some callers know the same fields. */
typedef struct elec_data_record {
  tag_t elec_tag;
  tag_t touch_line_tag;
  union { int elec_dir; int edm_dir; };
  double elec_point[3];
  double elec_box_min[3];
  double elec_box_max[3];
  double att_side_pt[3];
  union { char have_att_side_pt; char use_att_side_pt; };
  union { char abnormal_elec; char body_box_unset; };
  tag_t elec_top_face;
  union { tag_t elec_edm_face; tag_t edm_face_tag; };
  tag_t edm_dir_face;
  double elec_body_min[3];
  double elec_body_max[3];
  char elec_name[GEOM_ELEC_NAME_SIZE];
  union { char elec_belong_m_no[GEOM_BELONG_NO_SIZE]; char belong_m_no[GEOM_BELONG_NO_SIZE]; };
  union { char elec_belong_mr_no[GEOM_BELONG_NO_SIZE]; char belong_mr_no[GEOM_BELONG_NO_SIZE]; };
  int layer_info[3];
  union { int chamfer_corner; int chamfer_quadrant; };
  tag_t chamfer_edge_tag;
  char is_tilt_elec;
  tag_t tilt_edm_faces[GEOM_TILT_FACE_MAX];
  /* 1: its base stands along a frame turned or tilted against the absolute
     axes, so it is described along its own axes (is_tilt_elec set too):
     own_axes (rows X, Y, Z; Z the back face's normal) and its box and its
     body's along them from the absolute origin, where elec_box and
     elec_body are the absolute boxes round them. */
  char along_own_frame;
  double own_axes[9];
  double own_box_min[3];
  double own_box_max[3];
  double own_body_min[3];
  double own_body_max[3];
  /* 1: no body box along its own axes (the body is the whole box there). */
  char own_body_unset;
  int sheet_count;
  int sheet_no;
  struct elec_data_record *next;
} elec_data_record;

/* Other names of the same record used by the sheet and chart commands. */
typedef elec_data_record elec_edm_record;
typedef elec_data_record elec_data;

/* The quick analysis of one electrode. */
typedef struct elec_simple_record {
  tag_t solid;
  int dir;
  double box_min[3];
  double box_max[3];
  tag_t bottom_face;
  tag_t edm_face;
} elec_simple_record;

/* One electrode described in its own axes (from its bottom face). */
typedef struct elec_axes_data_record {
  tag_t elec_tag;
  tag_t touch_line_tag;
  union { double elec_axes[9]; double box_matrix[9]; };
  double elec_point[3];
  double elec_box_min[3];
  double elec_box_max[3];
  double att_side_pt[3];
  char have_att_side_pt;
  char abnormal_elec;
  tag_t elec_top_face;
  tag_t elec_edm_face;
  tag_t edm_dir_face;
  double elec_body_min[3];
  double elec_body_max[3];
  char elec_name[GEOM_ELEC_NAME_SIZE];
  char elec_belong_m_no[GEOM_BELONG_NO_SIZE];
  char elec_belong_mr_no[GEOM_BELONG_NO_SIZE];
  int layer_info[3];
  int chamfer_corner;
  tag_t chamfer_edge_tag;
  char is_tilt_elec;
  tag_t tilt_edm_faces[GEOM_TILT_FACE_MAX];
  char same_axes_as_ref;
} elec_axes_data_record;

typedef elec_axes_data_record elec_dist_record;
typedef elec_axes_data_record elec_edm_data;

/* The electrode's EDM data read from its attributes at once. Marks are 1
   when the attribute was found; a missing value reads 0 or an empty text. */
typedef struct spark_attr_record {
  char have_rough_space;          /* elec_rough_space */
  char have_finish_space;         /* elec_finish_space */
  char have_rough_number;         /* any of the three counts */
  char have_finish_number;
  char have_t_rough_space;        /* T_ELEC_ROUGH_SPACE */
  char have_t_finish_space;       /* T_ELEC_FINISH_SPACE */
  char have_t_rough_number;       /* t_elec_rough_number */
  char have_t_finish_number;      /* t_elec_finish_number */
  char have_mat_name;             /* any of the four material texts */
  char have_require_wcut;         /* low byte of require_wcut */
  char have_require_jk;           /* low byte of REQUIRE_JK */
  char have_elec_note;
  char have_add_inlay_char;
  char have_sub_inlay_char;
  char have_again_mach;
  char have_mach_type;
  double rough_space;
  double finish_space;
  int rough_number;
  int finish_number;
  double t_rough_space;
  double t_finish_space;
  int t_rough_number;
  int t_finish_number;
  int elec_type;
  char mat_name[GEOM_MAT_NAME_SIZE];
  char r_mat_name[GEOM_MAT_NAME_SIZE];
  char m_mat_name[GEOM_MAT_NAME_SIZE];
  char f_mat_name[GEOM_MAT_NAME_SIZE];
  char require_wcut;
  char require_jk;
  char require_avoid;
  char elec_note[GEOM_LONG_TEXT_SIZE];
  char have_middle_space;         /* elec_middle_space */
  char have_middle_number;
  double middle_space;
  int middle_number;
  char add_inlay_char[GEOM_LONG_TEXT_SIZE];
  char sub_inlay_char[GEOM_LONG_TEXT_SIZE];
  char again_mach[GEOM_LONG_TEXT_SIZE];
  char mach_type[GEOM_LONG_TEXT_SIZE];
  int is_mirror_elec;
  int use_input_kl_size;
  int input_kl_size_lwh_extra_add;
  double input_kl_size_len;
  double input_kl_size_width;
  double input_kl_size_height;
  double elec_edm_area;
  char new_or_modify_modl[GEOM_OPTION_TEXT_SIZE];
  char mach_template[GEOM_LONG_TEXT_SIZE];
  char r_elec_smooth[GEOM_OPTION_TEXT_SIZE];
  char m_elec_smooth[GEOM_OPTION_TEXT_SIZE];
  char f_elec_smooth[GEOM_OPTION_TEXT_SIZE];
  char elec_shape[GEOM_OPTION_TEXT_SIZE];
  char edm_swing_type[GEOM_OPTION_TEXT_SIZE];
  char edm_corresponding_mater[GEOM_OPTION_TEXT_SIZE];
  char technology_type[GEOM_OPTION_TEXT_SIZE];
  char extra_add_attr_1[GEOM_LONG_TEXT_SIZE];
  char extra_add_attr_2[GEOM_LONG_TEXT_SIZE];
} spark_attr_record;

/* Positions of the ten spark texts. */
enum spark_text_index {
  SPARK_TEXT_ROUGH_SPACE, SPARK_TEXT_MIDDLE_SPACE, SPARK_TEXT_FINISH_SPACE,
  SPARK_TEXT_ROUGH_NUMBER, SPARK_TEXT_MIDDLE_NUMBER, SPARK_TEXT_FINISH_NUMBER,
  SPARK_TEXT_T_ROUGH_SPACE, SPARK_TEXT_T_FINISH_SPACE,
  SPARK_TEXT_T_ROUGH_NUMBER, SPARK_TEXT_T_FINISH_NUMBER
};
typedef struct spark_text_set {
  char text[GEOM_SPARK_TEXT_COUNT][GEOM_SPARK_TEXT_SIZE];
} spark_text_set;
typedef spark_text_set elec_spark_texts;

/* The straight edges at the four sides of a box in one view: positions 0-7
   run along the view's horizontal axis (even: vertical low side, odd: high),
   8-15 along its vertical axis (even: horizontal low, odd: high); per side
   the four candidates of falling strictness. 0 where none qualified. */
typedef struct view_edge_extremes {
  tag_t edge[GEOM_EXTREME_EDGE_COUNT];
} view_edge_extremes;
typedef view_edge_extremes box_side_edges;
typedef view_edge_extremes extreme_edge_set;

/* ---- Extents of edges, faces and solids (absolute) --------------------- */

/* The box variants differ by what they measure, from loose and cheap to exact
   and dear:
   - plain (MY_face_box, MY_obj_box): the host's bounding box of the object;
   - _edge_box: the union of the host boxes of the edges;
   - _edge (and MY_edge_box_verts): edge vertices, with points along curved
     edges (chord 0.02 or step points): tight for straight edges, a sampled
     approximation where curves bulge;
   - _iso: edge vertices (an edge's host box when it has none) widened by the
     isocline curves of curved faces, so a face bulging beyond its edges
     counts;
   - _dist_method: exact: the _edge_box box tightened on each side by the
     minimum distance from a plane beyond that side (the _iso box when a
     distance cannot be had);
   - _wcs_math (below): the distance method along a given coordinate system.
   Each shows its own message and gives 0 for a null tag or a wrong kind of
   object. Every host read a box makes is reported under the caller's file
   and line (the macros below pass them) and counted with the run's failed
   calls; a box that met a failed read, or measured nothing, gives 0 and the
   empty box (both corners 0), never a box short of what it lacks. The plain
   functions of the same names (for callers that pick a method by pointer)
   report under this library's name. */

/* A straight edge: the box of its two vertices; other edges: the host box. */
int MY_edge_box_verts(tag_t edge, double min[3], double max[3]);
/* The host's bounding box of a face (MY_obj_box: of any object). */
int MY_face_box(tag_t face, double min[3], double max[3]);
int MY_obj_box(tag_t object, double min[3], double max[3]);
/* The union of the host boxes of the face's (solid's) edges. */
int MY_face_box_edge_box(tag_t face, double min[3], double max[3]);
/* The box of the face's edge vertices and chord points of its vertex-less
   edges (tolerance 0.02). */
int MY_face_box_edge(tag_t face, double min[3], double max[3]);
/* Edge vertices widened by the isoclines of a curved face (deleted after). */
int MY_face_box_iso(tag_t face, double min[3], double max[3]);
/* The exact box of a face (or any object the host measures distances to). A
   distance the host cannot give is reported and the box is the _iso box. */
int MY_face_box_dist_method(tag_t face, double min[3], double max[3]);
int MY_solid_box_edge_box(tag_t solid, double min[3], double max[3]);
/* The box of the solid's edge vertices, with step or chord points of its
   curved edges. */
int MY_solid_box_edge(tag_t solid, double min[3], double max[3]);
/* Edge vertices widened by the isoclines of every curved face. */
int MY_solid_box_iso(tag_t solid, double min[3], double max[3]);
/* The exact box of a solid body by the distance method. */
int MY_solid_box_dist_method(tag_t solid, double min[3], double max[3]);

int MY_edge_box_verts_at(const char *source, int line, tag_t edge, double min[3], double max[3]);
int MY_face_box_at(const char *source, int line, tag_t face, double min[3], double max[3]);
int MY_obj_box_at(const char *source, int line, tag_t object, double min[3], double max[3]);
int MY_face_box_edge_box_at(const char *source, int line, tag_t face, double min[3], double max[3]);
int MY_face_box_edge_at(const char *source, int line, tag_t face, double min[3], double max[3]);
int MY_face_box_iso_at(const char *source, int line, tag_t face, double min[3], double max[3]);
int MY_face_box_dist_method_at(const char *source, int line, tag_t face, double min[3], double max[3]);
int MY_solid_box_edge_box_at(const char *source, int line, tag_t solid, double min[3], double max[3]);
int MY_solid_box_edge_at(const char *source, int line, tag_t solid, double min[3], double max[3]);
int MY_solid_box_iso_at(const char *source, int line, tag_t solid, double min[3], double max[3]);
int MY_solid_box_dist_method_at(const char *source, int line, tag_t solid, double min[3], double max[3]);
/* The exact box over the faces marked IS_BOX_MAX_FACE (highlighted when
   asked); 0 without a message when no face carries the mark. */
int MY_solid_box_max_faces_at(const char *source, int line, tag_t solid, double min[3], double max[3],
                              char highlight);
/* The union of the solids' exact (edge) boxes; 0 after a message for a null
   tag or an object that is not a solid body, or when one solid fails. */
int MY_solid_list_box_dist_at(const char *source, int line, const tag_t *solids, int count, double min[3],
                              double max[3]);
int MY_solid_list_box_edge_at(const char *source, int line, const tag_t *solids, int count, double min[3],
                              double max[3]);
/* Tightens the one side of the box that faces against the direction code by
   the distance method; the box is unchanged when it fails (0). */
int MY_solid_box_max_faces(tag_t solid, double min[3], double max[3], char highlight);
int MY_solid_list_box_dist(const tag_t *solids, int count, double min[3], double max[3]);
int MY_solid_list_box_edge(const tag_t *solids, int count, double min[3], double max[3]);
int MY_box_side_min_dist(tag_t object, int dir, double min[3], double max[3]);
int MY_box_side_min_dist_at(const char *source, int line, tag_t object, int dir, double min[3],
                            double max[3]);

#define MY_edge_box_verts(o, mn, mx) MY_edge_box_verts_at(__FILE__, __LINE__, (o), (mn), (mx))
#define MY_face_box(o, mn, mx) MY_face_box_at(__FILE__, __LINE__, (o), (mn), (mx))
#define MY_obj_box(o, mn, mx) MY_obj_box_at(__FILE__, __LINE__, (o), (mn), (mx))
#define MY_face_box_edge_box(o, mn, mx) MY_face_box_edge_box_at(__FILE__, __LINE__, (o), (mn), (mx))
#define MY_face_box_edge(o, mn, mx) MY_face_box_edge_at(__FILE__, __LINE__, (o), (mn), (mx))
#define MY_face_box_iso(o, mn, mx) MY_face_box_iso_at(__FILE__, __LINE__, (o), (mn), (mx))
#define MY_face_box_dist_method(o, mn, mx) MY_face_box_dist_method_at(__FILE__, __LINE__, (o), (mn), (mx))
#define MY_solid_box_edge_box(o, mn, mx) MY_solid_box_edge_box_at(__FILE__, __LINE__, (o), (mn), (mx))
#define MY_solid_box_edge(o, mn, mx) MY_solid_box_edge_at(__FILE__, __LINE__, (o), (mn), (mx))
#define MY_solid_box_iso(o, mn, mx) MY_solid_box_iso_at(__FILE__, __LINE__, (o), (mn), (mx))
#define MY_solid_box_dist_method(o, mn, mx) MY_solid_box_dist_method_at(__FILE__, __LINE__, (o), (mn), (mx))
#define MY_solid_box_max_faces(o, mn, mx, hl) MY_solid_box_max_faces_at(__FILE__, __LINE__, (o), (mn), (mx), (hl))
#define MY_solid_list_box_dist(s, n, mn, mx) MY_solid_list_box_dist_at(__FILE__, __LINE__, (s), (n), (mn), (mx))
#define MY_solid_list_box_edge(s, n, mn, mx) MY_solid_list_box_edge_at(__FILE__, __LINE__, (s), (n), (mn), (mx))
#define MY_box_side_min_dist(o, d, mn, mx) MY_box_side_min_dist_at(__FILE__, __LINE__, (o), (d), (mn), (mx))

/* ---- Extents along a coordinate system (origin, 3x3 rows X, Y, Z) ------ */

/* The exact box of the edge (face, solid) in the coordinate system of origin
   and matrix, by the distance method with planes of that system; the corners
   are in its coordinates. 0 after a message. */
int MY_edge_box_dist_method_wcs_math(tag_t edge, const double origin[3], const double matrix[9],
                                     double min[3], double max[3]);
int MY_face_box_dist_method_wcs_math(tag_t face, const double origin[3], const double matrix[9],
                                     double min[3], double max[3]);
int MY_solid_box_dist_method_wcs_math(tag_t solid, const double origin[3], const double matrix[9],
                                      double min[3], double max[3]);

/* ---- Marker faces and reference points -------------------------------- */

/* The face marked ELEC_EDM_DIR_FACE of a solid marked SOLID_HAVE_EDM_DIR_FACE,
   its direction code and a point; 0 when the solid has none. */
int MY_get_elec_edm_dir_face(tag_t solid, tag_t *face, int *dir, double point[3]);
/* The burn direction code from the axis-face markers of a solid marked
   HAVE_SET_SOLID_FACE_AXIS (a Z face, else the X and Y faces together); 0
   when the solid is not marked or has neither. */
int MY_get_solid_face_axis(tag_t solid, int *dir);
/* The one face marked ELEC_BASE_EDM_FACE and the one marked
   ELEC_BASE_BOTTOM_FACE with the bottom's direction code; 0 unless exactly
   one of each (a marker spread onto a small piece is moved back first),
   and 0 with no faces when a face read on the way failed (reported). */
int MY_ask_elec_base_faces(tag_t solid, tag_t *edm_face, tag_t *bottom_face, int *dir);
/* The same with the _WCS markers of a base built on the work frame. */
int MY_ask_elec_base_faces_wcs(tag_t solid, tag_t *edm_face, tag_t *bottom_face);
/* The first vertex of the face's longest two-vertex edge; 0 when it has none
   (a message for a null tag or a non-face). */
int MY_face_len_edge_one_point(tag_t face, double point[3]);
/* The EDM point of a tilted electrode from its touch faces (mean of the kept
   face levels per axis); show_messages 0: the silent edition of the export
   commands. */
int MY_get_tilt_elec_edm_poin(const tag_t *faces, int count, double point[3], int show_messages);
/* The touch faces marked on a tilted electrode; faces: room for at least
   five tags. Count 0 unless the result is 1. */
int MY_get_tilt_elec_edm_face(tag_t solid, tag_t faces[GEOM_TILT_FACE_MAX], int *count);
/* TRUE when the electrode's bottom is round: the bottom face (found by the
   line's box, or the EDM-direction face, or the one given) covers a side of
   the box and its outer loops are arcs about one centre; the largest
   diameter out (0 otherwise). */
logical MY_check_elec_edm_face_arc(tag_t solid, int unused, const double box_min[3],
                                   const double box_max[3], tag_t line, tag_t edm_dir_face,
                                   tag_t bottom_face, double *diameter);
/* 1 when the solid's layer holds an arc centred on the record's touch point
   (3 decimals); otherwise a message box with the layer and 0. */
int check_elec_side_have_arc(tag_t solid, const elec_data_record *elec);
/* The sheet pre-check edition: the message goes to the listing window and
   *pass is set to 0 on failure. */
int check_elec_side_have_arc_list(tag_t solid, const elec_data_record *elec, char *pass);

/* ---- Simple electrode analysis ---------------------------------------- */

/* The quick analysis: the box (method 1 _edge, 2 _edge_box, 3 _iso boxes,
   rounded to 3 decimals), the side face and direction code, the base faces;
   0 for another method or when the electrode cannot be analysed so. */
int MY_analy_elec_data_simple(tag_t solid, elec_simple_record *rec, int method);
/* The single planar face covering a side of the solid's edge box and its
   direction code; 0 with face null when none or more than one does. */
int MY_get_solid_box_side_plane_face(tag_t solid, tag_t *face, int *dir);
/* The electrode's body box below its base (faces at the base level left
   out) and the chamfered reference corner with its edge; 0 on failure. */
int MY_analy_elec_top_face_edges(tag_t solid, const double point[3], int dir,
                                 const double box_min[3], const double box_max[3],
                                 double body_min[3], double body_max[3],
                                 int *corner, tag_t *corner_edge);
/* Two crossing lines of the size at a drawing point. */
int MY_create_tick_mark(const double point[2], double size);

/* ---- Edge extremes per view ------------------------------------------- */

/* The straight edges of the electrodes at the sides of the box seen from the
   top (front, right); 0 after the catalogue message for an empty list. */
int analy_elec_top(const tag_t *solids, int count, const double low[3], const double high[3],
                   view_edge_extremes *out);
int analy_elec_front(const tag_t *solids, int count, const double low[3], const double high[3],
                     view_edge_extremes *out);
int analy_elec_right(const tag_t *solids, int count, const double low[3], const double high[3],
                     view_edge_extremes *out);
/* The same with the box and the edges' ends in the axes (rows X, Y, Z from
   the absolute origin; NULL: the absolute axes), as views along those axes
   show them. */
int analy_elec_top_along(const tag_t *solids, int count, const double low[3], const double high[3],
                         const double *axes, view_edge_extremes *out);
int analy_elec_front_along(const tag_t *solids, int count, const double low[3], const double high[3],
                           const double *axes, view_edge_extremes *out);
int analy_elec_right_along(const tag_t *solids, int count, const double low[3], const double high[3],
                           const double *axes, view_edge_extremes *out);
/* The same for the insert solids on the layers (or in the list, or one face):
   the straight insert edges at the limits of its box per view.
   layers: ended by 0, at most 50 read; the box is rounded in place. */
int analy_mr_top(const int *layers, double low[3], double high[3], view_edge_extremes *out);
int analy_mr_front(const int *layers, double low[3], double high[3], view_edge_extremes *out);
int analy_mr_right(const int *layers, double low[3], double high[3], view_edge_extremes *out);
int analy_mr_top_tags(const tag_t *solids, int count, double low[3], double high[3],
                      view_edge_extremes *out);
int analy_mr_front_tags(const tag_t *solids, int count, double low[3], double high[3],
                        view_edge_extremes *out);
int analy_mr_right_tags(const tag_t *solids, int count, double low[3], double high[3],
                        view_edge_extremes *out);
int analy_mr_face_top(const tag_t *faces, int count, const double low[3], const double high[3],
                      view_edge_extremes *out);
int analy_mr_face_front(const tag_t *faces, int count, const double low[3], const double high[3],
                        view_edge_extremes *out);
int analy_mr_face_right(const tag_t *faces, int count, const double low[3], const double high[3],
                        view_edge_extremes *out);

/* ---- Electrode attribute record --------------------------------------- */

/* Fills the record from the solid's attributes (reset first). 1, or 0 when
   an attribute that is there could not be read (reported; the record holds
   it as missing): a caller that writes from the record stops then. */
int MY_read_elec_attr_record(tag_t solid, spark_attr_record *rec);
/* The ten gap and count texts ready for sheet notes (gaps 3 decimals,
   trailing zeros cut; counts "%d"); 1, or 0 when one that is there could
   not be read (reported; its text left empty): a caller that writes the
   texts stops then. */
int MY_read_elec_spark_text(tag_t solid, spark_text_set *texts);

/* ---- Electrode analyses for the EDM sheets ----------------------------- */

/* One electrode analysed for the EDM sheets into the record (layer, count
   and index stored in it; boxes by the box method, or by the distance
   method in the _dist form); 0 with the reason in msg.
   msg: at least 256 bytes; a problem text is composed only with method 3. */
int analy_elec_data_new(tag_t elec_tag, elec_data_record *elec_rec, int layer,
                        int layer_elec_count, int elec_index, int auto_edm_dir,
                        int default_dir, int box_method, char *msg);
int analy_elec_data_new_dist(tag_t elec_tag, elec_data_record *elec_rec, int layer,
                             int layer_elec_count, int elec_index, int auto_edm_dir,
                             int default_dir, int box_method, char *msg);

/* ---- Electrodes in any orientation ------------------------------------ */

/* Result: 0 not a solid body, 1 both faces, 2 no bottom face, 3 no EDM face;
   -1 when a host read of the search failed (reported) and no face is given:
   a caller stops there rather than frame the electrode by another road. */
int MY_get_elec_bot_and_edm_face_any(tag_t solid, tag_t *bottom_face, tag_t *edm_face,
                                     int *candidate_count);
/* The bottom face's frame: Z its normal, X along its long straight edges,
   Y = Z x X; 0 after a message when no frame can be formed. */
int MY_get_elec_bot_face_matrix(tag_t solid, tag_t bottom_face, double matrix[9]);
/* The same, the X axis chosen nearest the reference frame's.
   reference: origin (3 doubles) then axes (9 doubles); only the axes count. */
int MY_get_elec_bot_face_matrix_ref(tag_t solid, tag_t bottom_face, double matrix[9],
                                    const double reference[12]);
/* The point where two lines (each through two points) come within tol of
   each other; 0 when they are parallel or pass further apart. */
int MY_line_line_closest_node(const double a1[3], const double a2[3], const double b1[3],
                              const double b2[3], double tol, double point[3]);
/* One electrode in its own axes (from its bottom face, else the reference
   frame's) with exact boxes; 0 after a message. */
int MY_analy_elec_edm_data_dist(tag_t solid, elec_axes_data_record *rec, int layer,
                                int layer_elec_count, int elec_index, const double reference[12]);
/* The electrode's three extents, rounded to 3 decimals: along its own axes
   when it stands along a turned frame (copies turned on their bases have
   other boxes along the absolute axes), else of its box. */
void MY_elec_data_extents(const elec_data_record *rec, double out[3]);

/* A representative point of an edge: the middle chord point of a curved
   edge (1). A straight edge gets the midpoint of its vertices, answered 1. */
int ask_edge_sample_point(tag_t edge, double point[3]);
/* The same routine under the name the machining-time analysis uses. */
int ask_edge_mid_point(tag_t edge, double point[3]);
/* 1 with the centre and radius of the circle through a, b and c; 0 when two
   of them coincide (within 0.001, open interval) or they lie on one line. */
int MY_circle_from_3_points(const double a[3], const double b[3], const double c[3], double centre[3], double *radius);

/* ---- Feature history ---------------------------------------------------- */
/* What MY_remove_parameters drops, as bits. */
enum {
  MY_PARMS_OBJECT = 1, /* UF_MODL_delete_object_parms */
  MY_PARMS_BODY = 2    /* UF_MODL_delete_body_parms, after the object's */
};
/* Drops the feature history of the objects (null tags passed over) so that
   they move or trim as plain bodies: one list of them through the calls
   `which` names, in that order, each reported. Nothing when count is 0 or
   the list cannot be made. */
void MY_remove_parameters(const tag_t *objects, int count, int which);

#ifdef __cplusplus
}
#endif

#endif
