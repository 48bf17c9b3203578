/* Solid modelling: bodies, faces and edges, their queries, features and the
   modelling operations. Lengths are in the part's units (millimetres);
   angles in degrees where they are texts, in radians where they are reals. */
#ifndef KX_UF_MODL_H
#define KX_UF_MODL_H

#include "uf_defs.h"

/* A list of tags handed to and from the host (UF_MODL_create_list, ...).
   The first node is the list's head and holds no tag (eid NULL_TAG); the
   items follow it, so a list keeps its address as items are put in. Read
   lists with UF_MODL_ask_list_count/_item; free those the host returns with
   UF_MODL_delete_list. */
typedef struct uf_list_s {
  tag_t eid;
  struct uf_list_s *next;
} uf_list_t, *uf_list_p_t;

/* The loops of a face (UF_MODL_ask_face_loops), freed with
   UF_MODL_delete_loop_list. */
typedef struct uf_loop_s {
  int type;                   /* UF_MODL_LOOP_PERIPHERAL or UF_MODL_LOOP_HOLE */
  uf_list_p_t edge_list;
  struct uf_loop_s *next;
} uf_loop_t, *uf_loop_p_t;

#define UF_MODL_LOOP_PERIPHERAL 1
#define UF_MODL_LOOP_HOLE 2

/* How a new feature combines with a body. */
typedef enum {
  UF_NULLSIGN = 0,   /* a new body */
  UF_POSITIVE = 1,   /* unite with the target */
  UF_NEGATIVE = 2,   /* subtract from the target */
  UF_UNSIGNED = 3    /* intersect with the target */
} UF_FEATURE_SIGN;

/* Body types */
#define UF_MODL_SOLID_BODY 5601
#define UF_MODL_SHEET_BODY 5602

/* Face types */
#define UF_MODL_CYLINDRICAL_FACE 16
#define UF_MODL_CONICAL_FACE 17
#define UF_MODL_SPHERICAL_FACE 18
#define UF_MODL_TOROIDAL_FACE 19
#define UF_MODL_SWEPT_FACE 20
#define UF_MODL_PLANAR_FACE 22
#define UF_MODL_BLENDING_FACE 23
#define UF_MODL_PARAMETRIC_FACE 43
#define UF_MODL_OFFSET_FACE 65

/* Edge types */
#define UF_MODL_LINEAR_EDGE 3001
#define UF_MODL_CIRCULAR_EDGE 3002
#define UF_MODL_ELLIPTICAL_EDGE 3003
#define UF_MODL_INTERSECTION_EDGE 3004
#define UF_MODL_SPLINE_EDGE 3005
#define UF_MODL_SP_CURVE_EDGE 3006
#define UF_MODL_FOREIGN_EDGE 3007
#define UF_MODL_CONST_PARAMETER_EDGE 3008
#define UF_MODL_TRIMMED_CURVE_EDGE 3009

/* Torus types of UF_MODL_ask_face_torus_type */
#define UF_MODL_TORUS_DOUGHNUT 1   /* major radius above the minor */
#define UF_MODL_TORUS_APPLE 2      /* major radius from 0 up to the minor */
#define UF_MODL_TORUS_LEMON 3      /* negative major radius */

/* Point containment */
#define UF_MODL_POINT_INSIDE 1
#define UF_MODL_POINT_OUTSIDE 2
#define UF_MODL_POINT_ON_BOUNDARY 3

/* ---- lists */
KX_HOST_API int UF_MODL_create_list(uf_list_p_t *list);
KX_HOST_API int UF_MODL_put_list_item(uf_list_p_t list, tag_t object);
KX_HOST_API int UF_MODL_ask_list_count(uf_list_p_t list, int *count);
KX_HOST_API int UF_MODL_ask_list_item(uf_list_p_t list, int index, tag_t *object);
KX_HOST_API int UF_MODL_delete_list_item(uf_list_p_t *list, tag_t object);
KX_HOST_API int UF_MODL_delete_list(uf_list_p_t *list);
KX_HOST_API int UF_MODL_ask_loop_list_count(uf_loop_p_t loops, int *count);
KX_HOST_API int UF_MODL_ask_loop_list_item(uf_loop_p_t loops, int index, int *type, uf_list_p_t *edges);
KX_HOST_API int UF_MODL_delete_loop_list(uf_loop_p_t *loops);

/* ---- bodies and topology
   Order: faces and edges of a body come in the kernel's traversal order
   (shell by shell, each face once; edges in the order the faces first reach
   them); this order is stable for an unchanged body and survives save and
   undo. The lists below are in that body order unless said otherwise. */
KX_HOST_API int UF_MODL_ask_body_type(tag_t body, int *type);
KX_HOST_API int UF_MODL_ask_body_faces(tag_t body, uf_list_p_t *faces);
KX_HOST_API int UF_MODL_ask_body_edges(tag_t body, uf_list_p_t *edges);
/* The face's edges, loop by loop as UF_MODL_ask_face_loops gives them. */
KX_HOST_API int UF_MODL_ask_face_edges(tag_t face, uf_list_p_t *edges);
KX_HOST_API int UF_MODL_ask_edge_faces(tag_t edge, uf_list_p_t *faces);
KX_HOST_API int UF_MODL_ask_face_body(tag_t face, tag_t *body);
KX_HOST_API int UF_MODL_ask_edge_body(tag_t edge, tag_t *body);
/* The outer loop first (type 1), then the holes (type 2). Each loop lists
   its edges in connected order: every edge shares a vertex with the next
   and the last with the first (a loop of one closed edge is that edge);
   every edge of the face appears once (a seam, met twice, once). */
KX_HOST_API int UF_MODL_ask_face_loops(tag_t face, uf_loop_p_t *loops);
/* Faces sharing an edge with the face, in body order, the face itself excluded. */
KX_HOST_API int UF_MODL_ask_adjac_faces(tag_t face, uf_list_p_t *faces);
KX_HOST_API int UF_MODL_ask_shared_edges(tag_t face1, tag_t face2, uf_list_p_t *edges);

/* ---- faces */
KX_HOST_API int UF_MODL_ask_face_type(tag_t face, int *type);
/* point: for a plane a point of the face, for surfaces of revolution a point
   on the axis (the centre of a sphere or torus); dir: for a planar face its
   OUTWARD unit normal (away from the body's material), always with norm_dir
   1, so that dir can be read without the flag; for the other faces the axis
   or normal as the surface has it, with norm_dir 1 when the face's outward
   normal is the surface's normal and -1 when the face runs against it (a
   hole's cylinder: -1). box: xmin ymin zmin xmax ymax zmax; radius: of a
   cylinder, sphere, the major radius of a torus, a cone's radius at point;
   rad_data: the minor radius of a torus, a cone's half angle in radians. */
KX_HOST_API int UF_MODL_ask_face_data(tag_t face, int *type, double point[3], double dir[3], double box[6],
                                      double *radius, double *rad_data, int *norm_dir);
/* At face parameters (u, v): the point, first and second derivatives, the
   outward unit normal and the two principal radii (0 where flat; negative
   where the face is concave seen from outside). */
KX_HOST_API int UF_MODL_ask_face_props(tag_t face, double param[2], double point[3], double u1[3], double v1[3],
                                       double u2[3], double v2[3], double unit_norm[3], double radii[2]);
/* umin, umax, vmin, vmax of the face's parameters */
KX_HOST_API int UF_MODL_ask_face_uv_minmax(tag_t face, double uv_min_max[4]);
/* Parameters and point of the face nearest to ref_pnt. */
KX_HOST_API int UF_MODL_ask_face_parm(tag_t face, double ref_pnt[3], double parm[2], double face_pnt[3]);
/* The smallest radii of curvature in the two principal directions; num_radii
   is 0 for a flat face. Positive: convex seen from outside; negative: concave. */
KX_HOST_API int UF_MODL_ask_face_min_radii(tag_t face, int *num_radii, double radii[2], double positions[6],
                                           double params[4]);
KX_HOST_API int UF_MODL_ask_face_torus_type(tag_t face, int *torus_type);

/* ---- edges and curves */
KX_HOST_API int UF_MODL_ask_edge_type(tag_t edge, int *edge_type);
/* The end vertices: 2, 1 (both ends on one vertex) or 0 (a closed edge). */
KX_HOST_API int UF_MODL_ask_edge_verts(tag_t edge, double point1[3], double point2[3], int *vertex_count);
/* A curve object of the work part on the edge's own curve (a line for a
   straight edge, else a spline); the edge is left as it is. */
KX_HOST_API int UF_MODL_create_curve_from_edge(tag_t edge, tag_t *curve);
/* Points along an edge or curve: chord tolerance, angle tolerance (degrees)
   and step; all 0 gives a default sampling. Points are x, y, z triples in
   host memory (UF_free). */
KX_HOST_API int UF_MODL_ask_curve_points(tag_t curve, double ctol, double atol, double stol, int *numpts,
                                         double **pts);

/* ---- measures */
/* Exact extents of a body, face, edge, curve, point or datum plane. */
KX_HOST_API int UF_MODL_ask_bounding_box(tag_t object, double box[6]);
/* Least distance between two objects (0 when they touch or overlap). */
KX_HOST_API int UF_MODL_ask_minimum_dist(tag_t obj1, tag_t obj2, int guess1_given, double guess1[3],
                                         int guess2_given, double guess2[3], double *min_dist,
                                         double pt_on_obj1[3], double pt_on_obj2[3]);
KX_HOST_API int UF_MODL_ask_minimum_dist_2(tag_t obj1, tag_t obj2, int guess1_given, double guess1[3],
                                           int guess2_given, double guess2[3], double *min_dist,
                                           double pt_on_obj1[3], double pt_on_obj2[3], double *accuracy);
/* Point against a body or face: UF_MODL_POINT_INSIDE/OUTSIDE/ON_BOUNDARY. */
KX_HOST_API int UF_MODL_ask_point_containment(double point[3], tag_t body, int *pt_status);
/* type 1 solids, 2 thin shells (areas); units 1 lb-in, 2 lb-ft, 3 g-cm,
   4 kg-m; mass_props: [0] area, [1] volume, [2] mass, [3..5] centre of mass,
   [6..8] first moments, [9..11] moments of inertia about the centroidal
   axes, [12..45] as zero, [46] 0. */
KX_HOST_API int UF_MODL_ask_mass_props_3d(tag_t *objects, int num_objs, int type, int units, double density,
                                          int accuracy, double acc_value[11], double mass_props[47],
                                          double statistics[13]);
/* Smaller (0..pi) and larger (pi..2pi) angles between two vectors, radians. */
KX_HOST_API int UF_MODL_ask_vector_angle(double vec1[3], double vec2[3], double *small_angle,
                                         double *large_angle);
KX_HOST_API int UF_MODL_ask_distance_tolerance(double *tolerance);

/* ---- features */
KX_HOST_API int UF_MODL_ask_feat_body(tag_t feature, tag_t *body);
/* Faces and edges the feature made that still exist, in body order. */
KX_HOST_API int UF_MODL_ask_feat_faces(tag_t feature, uf_list_p_t *faces);
KX_HOST_API int UF_MODL_ask_feat_edges(tag_t feature, uf_list_p_t *edges);
/* The body's features in creation order. */
KX_HOST_API int UF_MODL_ask_body_feats(tag_t body, uf_list_p_t *features);
KX_HOST_API int UF_MODL_ask_feat_name(tag_t feature, char **name);
/* Removes the features' effect: a feature that made a body takes the body
   away; a feature that changed a body puts it back as it was before it, and
   the body's later features are made again when they are face offsets or
   replacements (any other later feature: UF_err_not_supported). All or
   nothing; features of a reopened part cannot be taken back this way. */
KX_HOST_API int UF_MODL_delete_feature(uf_list_p_t features);
/* Drop the history: the bodies stay as they are, without features. */
KX_HOST_API int UF_MODL_delete_body_parms(uf_list_p_t bodies);
KX_HOST_API int UF_MODL_delete_object_parms(uf_list_p_t objects);

/* ---- primitives; corners and directions are absolute, block edges along
   the work coordinate system; sizes are texts ("%f"). */
KX_HOST_API int UF_MODL_create_block1(UF_FEATURE_SIGN sign, double corner[3], char *edge_len[3], tag_t *feature);
KX_HOST_API int UF_MODL_create_cylinder(UF_FEATURE_SIGN sign, tag_t target, double origin[3], char *height,
                                        char *diam, double direction[3], tag_t *feature);
KX_HOST_API int UF_MODL_create_cyl1(UF_FEATURE_SIGN sign, double origin[3], char *height, char *diam,
                                    double direction[3], tag_t *feature);
/* diam[0] at the base, diam[1] at the top (either may be 0). */
KX_HOST_API int UF_MODL_create_cone1(UF_FEATURE_SIGN sign, double origin[3], char *height, char *diam[2],
                                     double direction[3], tag_t *feature);
KX_HOST_API int UF_MODL_create_sphere1(UF_FEATURE_SIGN sign, double center[3], char *diam, tag_t *feature);
KX_HOST_API int UF_MODL_create_sphere(UF_FEATURE_SIGN sign, tag_t target, double center[3], char *diam,
                                      tag_t *feature);
/* A torus about the axis through center. */
KX_HOST_API int UF_MODL_create_torus(UF_FEATURE_SIGN sign, double center[3], double axis[3], char *major_radius,
                                     char *minor_radius, tag_t *feature);

/* A whole torus body about the axis through centre with the two radii
   (major above minor); 0 and the body, or the code of the failure. */
KX_HOST_API int uf6503(const double centre[3], const double *major_radius, const double *minor_radius,
                       const double axis[3], tag_t *body);

/* A new sheet body: the sheet body *sheet moved by *distance along its
   faces' normals (negative: against them), within *tolerance (above 0); the
   sheet itself is left as it is. 0 and the new body, or the failure's code
   (*offset_sheet the null tag). */
KX_HOST_API int uf5450(const tag_t *sheet, const double *distance, const double *tolerance, tag_t *offset_sheet);

/* Extrusion of faces, edges, or curves forming closed loops (a closed loop
   gives a solid, an open chain a sheet) along direction between limit[0]
   and limit[1], distances from the profile that may be negative or given
   in either order. taper_angle is in degrees: the profile's own plane keeps
   the section as drawn, a positive taper draws the sides in along the
   direction (holes open up), a negative one lets them out; only closed
   profiles take a taper. One feature per body made. */
KX_HOST_API int UF_MODL_create_extruded(uf_list_p_t objects, char *taper_angle, char *limit[2], double point[3],
                                        double direction[3], UF_FEATURE_SIGN sign, uf_list_p_t *features);

/* ---- Identity through modelling (Booleans, trims, splits, offsets,
   replacements, blends, chamfers, sewing, moves):
   - the target body keeps its tag; a used-up tool body goes, and its
     features pass to the result;
   - a face or edge that survives keeps its tag, name, attributes, colour and
     translucency, also when its geometry changed (an offset face) or when it
     came from the tool (it then belongs to the target);
   - a face cut in pieces gives every piece its attributes and display; the
     first piece in body order keeps its tag;
   - except the markers that name one face of a body, which stay on exactly
     one face: ELEC_BASE_BOTTOM_FACE, ELEC_BASE_EDM_FACE, their _WCS forms,
     ELEC_EDM_DIR_FACE, ELEC_TOP_KZ_FACE, ELEC_SIDE_KZ_FACE, the
     INPUT_{POS,NEG}_Z_DIR_FACE, INPUT_{POS,NEG}_Z_DIR_CYLINDER_FACE,
     INPUT_POS_X_DIR_FACE and INPUT_POS_Y_DIR_FACE axis markers and
     TILT_ELEC_EDM_FACE (titles without regard to case). Of a face cut in
     pieces only the piece that keeps its outer loop takes them (the most
     length of the old outer loop on its own outer loop, then the larger
     area, then the first in body order): islands cut off inside it, such as
     the inside of an engraved letter, do not;
   - faces merged into one (a unite joining coplanar faces of target and
     tool) keep the tag, attributes and display of the first of them: target
     faces before tool faces, each body in its face order; the others go,
     but their single-face markers pass to the merged face;
   - faces the operation made anew take the body's display and no attributes.
   A failed operation changes nothing. */

/* ---- Booleans: the target keeps its tag; the tool is used up. */
KX_HOST_API int UF_MODL_unite_bodies(tag_t target, tag_t tool);
KX_HOST_API int UF_MODL_subtract_bodies(tag_t target, tag_t tool);
KX_HOST_API int UF_MODL_intersect_bodies(tag_t target, tag_t tool);
KX_HOST_API int UF_MODL_unite_bodies_with_retained_options(tag_t target, tag_t tool, logical retain_target,
                                                           logical retain_tool, tag_t *feature);
KX_HOST_API int UF_MODL_subtract_bodies_with_retained_options(tag_t target, tag_t tool, logical retain_target,
                                                              logical retain_tool, tag_t *feature);
KX_HOST_API int UF_MODL_intersect_bodies_with_retained_options(tag_t target, tag_t tool, logical retain_target,
                                                               logical retain_tool, tag_t *feature);
/* UF_POSITIVE unite, UF_NEGATIVE subtract, UF_UNSIGNED intersect. */
KX_HOST_API int UF_MODL_operations(tag_t target, tag_t tool, UF_FEATURE_SIGN sign);

/* ---- trims and splits
   trim_body: tool is a datum plane, plane or face (a face of a sheet body
   stands for the whole sheet); the target is a solid or a sheet (a sheet
   keeps the pieces of its faces on the side kept, as one sheet);
   direction_flag 0 takes
   away the material on the side the tool's normal points to, 1 the other
   side. A planar tool that only touches the body (lies on one of its faces)
   with all the material on the side kept leaves the body as it is and
   succeeds: there is nothing to take away. Fails with
   UF_err_trim_misses_body when the tool does not meet the body at all,
   UF_err_no_intersection when it meets it but does not cut it through,
   UF_err_trim_several_bodies when the trim would leave several pieces, and
   UF_err_modeling_failed when nothing would be left. */
KX_HOST_API int UF_MODL_trim_body(tag_t target, tag_t tool, int direction_flag, tag_t *feature);
/* Each body is cut by the tool (plane, datum plane, face or sheet); the first
   piece keeps the body's tag. split_bodies (host memory, UF_free) lists every
   piece. */
KX_HOST_API int UF_MODL_split_body(int num_bodies, tag_t *bodies, tag_t tool, int *num_split_bodies,
                                   tag_t **split_bodies);

/* ---- face operations */
KX_HOST_API int UF_MODL_create_face_offset(char *offset, uf_list_p_t faces, tag_t *feature);
/* Moves the faces (and the free faces, may be none) onto the surface of
   replacement_face, reversed when asked: a parallel or concentric surface
   for any number of faces, or a plane at an angle to one face (refused,
   UF_err_modeling_failed, when it stands across the face or would break the
   body). The faces keep their tags and attributes. */
KX_HOST_API int UF_MODL_create_replace_face(tag_t *faces, int num_faces, tag_t *free_faces, int num_free_faces,
                                            tag_t replacement_face, logical reverse_direction, tag_t *feature);
/* A sheet on the face's surface extended by the percentages of its
   parameter range (u start, u end, v start, v end); type 1 natural. */
KX_HOST_API int UF_MODL_create_enlarge(tag_t face, int type, char *percent_size[4], double tolerance,
                                       tag_t *feature);
/* Tapers one face of a solid by angle (degrees, below 89 either way) about
   the stationary plane through plane_point across direction: where the face
   meets that plane it stays, away from it along direction it leans by the
   angle (positive: into the material, as a draft opens a mould). The face
   keeps its tag. Fails with UF_err_modeling_failed when the face cannot be
   tapered so (it does not cross or touch the plane, or its neighbours
   cannot follow). */
KX_HOST_API int UF_MODL_create_face_taper(tag_t face, double plane_point[3], double direction[3], char *angle,
                                          tag_t *feature);
KX_HOST_API int UF_MODL_create_thicken_sheet(tag_t sheet, char *first_offset, char *second_offset,
                                             UF_FEATURE_SIGN sign, tag_t *feature);
/* A sheet body copied from the face (mode 0). */
KX_HOST_API int UF_MODL_surface_peel_copy(tag_t face, int mode, tag_t *sheet);
KX_HOST_API int UF_MODL_extract_face(tag_t face, int mode, tag_t *sheet);
/* Curves on the face where the angle between the normal and dir equals angle
   (degrees); curves: host memory (UF_free). */
KX_HOST_API int UF_MODL_create_isocline_curves(tag_t face, double dir[3], double angle, double tolerance,
                                               tag_t **curves, int *num_curves);
/* Rolling-ball blend of the edges; the overflow options are accepted. */
KX_HOST_API int UF_MODL_create_blend(char *radius, uf_list_p_t edges, int smooth_overflow, int cliff_overflow,
                                     int notch_overflow, double vrb_tol, tag_t *feature);
/* type 1 symmetric offsets, 2 two offsets, 3 offset and angle. */
KX_HOST_API int UF_MODL_create_chamfer(int type, char *offset1, char *offset2, char *theta, uf_list_p_t edges,
                                       tag_t *feature);
/* A planar sheet bounded by loops of curves: string_list.num strings, each
   of string[i] curves taken from dir (not used) in order. */
typedef struct UF_STRING_s {
  int num;
  int *string;
  int *dir;
  tag_t *id;
} UF_STRING_t, *UF_STRING_p_t;
KX_HOST_API int UF_MODL_create_bplane(UF_STRING_p_t boundary, double tol[3], tag_t *bplane);
/* Sews the tool sheets to the target sheet; bodies: what the sewing left
   (the target first). */
KX_HOST_API int UF_MODL_create_multiple_sews(tag_t target, int num_tools, tag_t *tools, double tolerance,
                                             uf_list_p_t *bodies);

/* How curves are carried onto a sheet to trim it: along the normal of the
   face named (defined_by UF_MODL_VECTOR_FACE_NORMAL), or along direction
   (UF_MODL_VECTOR_DIRECTION); reversed when asked. */
#define UF_MODL_VECTOR_DIRECTION 1
#define UF_MODL_VECTOR_FACE_NORMAL 5
typedef struct UF_MODL_vector_s {
  logical reverse_vector;
  int defined_by;
  tag_t face;
  double direction[3];
  double magnitude;
} UF_MODL_vector_t, *UF_MODL_vector_p_t;
/* Trims the sheet by closed loops of curves or edges lying on its surface:
   the sheet is cut along them, and the regions that hold the points go
   (region_choice 1) or alone stay (0). The sheet keeps its tag. Fails with
   UF_err_no_intersection when the curves cut nothing off, and
   UF_err_modeling_failed when nothing would be left. Curves off the sheet's
   surface (projection) are not trimmed by here: UF_err_not_supported. */
KX_HOST_API int UF_MODL_create_trimmed_sheet(tag_t sheet, int num_curves, tag_t *curves,
                                             UF_MODL_vector_p_t projection, int region_choice, int num_points,
                                             double *points, double tolerance, tag_t *feature);

/* ---- planes */
KX_HOST_API int UF_MODL_create_fixed_dplane(double point[3], double direction[3], tag_t *dplane);
KX_HOST_API int UF_MODL_create_plane(double origin[3], double normal[3], tag_t *plane);
KX_HOST_API int UF_MODL_ask_plane(tag_t plane, double origin[3], double normal[3]);

#endif
