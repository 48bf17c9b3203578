/* Curves and points: lines, arcs, splines through points, intersections. */
#ifndef KX_UF_CURVE_H
#define KX_UF_CURVE_H

#include "uf_defs.h"

typedef struct UF_CURVE_line_s {
  double start_point[3];
  double end_point[3];
} UF_CURVE_line_t, *UF_CURVE_line_p_t;

/* An arc in the plane of its matrix object: the centre is given in the
   matrix's own frame (absolute when matrix_tag is NULL_TAG), angles in
   radians about the matrix's Z axis from its X axis. */
typedef struct UF_CURVE_arc_s {
  tag_t matrix_tag;
  double start_angle;
  double end_angle;
  double arc_center[3];
  double radius;
} UF_CURVE_arc_t, *UF_CURVE_arc_p_t;

/* A point of a spline through points: slope_type and crvatr_type 0 (none)
   or -1 (not given) are treated alike. */
typedef struct UF_CURVE_pt_slope_crvatr_s {
  double point[3];
  int slope_type;
  double slope[3];
  int crvatr_type;
  double crvatr[3];
} UF_CURVE_pt_slope_crvatr_t;

KX_HOST_API int UF_CURVE_create_line(UF_CURVE_line_t *line_coords, tag_t *line);
KX_HOST_API int UF_CURVE_ask_line_data(tag_t line, UF_CURVE_line_t *line_coords);
KX_HOST_API int UF_CURVE_edit_line_data(tag_t line, UF_CURVE_line_t *line_coords);
KX_HOST_API int UF_CURVE_create_arc(UF_CURVE_arc_t *arc_coords, tag_t *arc);
/* Also for a circular edge; its matrix is then made for it. */
KX_HOST_API int UF_CURVE_ask_arc_data(tag_t arc, UF_CURVE_arc_t *arc_coords);
KX_HOST_API int UF_CURVE_create_point(double point_coords[3], tag_t *point);
KX_HOST_API int UF_CURVE_ask_point_data(tag_t point, double point_coords[3]);
KX_HOST_API int UF_CURVE_create_spline_thru_pts(int degree, int periodicity, int num_points,
                                                UF_CURVE_pt_slope_crvatr_t point_data[], double *parameters,
                                                int save_def_data, tag_t *spline);
/* Makes the spline (one made through points) go through new points: its
   defining points, degree and periodicity replaced, the tag kept. Refused
   as UF_CURVE_create_spline_thru_pts refuses, the spline unchanged. */
KX_HOST_API int UF_CURVE_edit_spline_thru_pts(tag_t spline, int degree, int periodicity, int num_points,
                                              UF_CURVE_pt_slope_crvatr_t point_data[], double *parameters,
                                              int save_def_data);
/* The defining points of a spline made through points (host memory, UF_free). */
KX_HOST_API int UF_CURVE_ask_spline_thru_pts(tag_t spline, int *degree, int *periodicity, int *num_points,
                                             UF_CURVE_pt_slope_crvatr_t **point_data, double **parameters);

/* Intersection curves of two sets of objects (faces, bodies, planes, datum
   planes): int_object stands for the curves made; ask them with
   UF_CURVE_ask_int_curves (curves: host memory, UF_free). */
KX_HOST_API int UF_CURVE_create_int_object(int n_set1, tag_t *set1, int n_set2, tag_t *set2, tag_t *int_object);
KX_HOST_API int UF_CURVE_ask_int_curves(tag_t int_object, int *n_curves, tag_t **curves);

/* Where a curve (line, arc, spline or edge) meets another curve, an edge, a
   face or a (datum) plane. Of several points the one nearest ref_point is
   given; no meeting point is not an error: type_of_intersection is then
   UF_CURVE_INTERSECT_NONE. curve_parm runs from 0 at the curve's start to 1
   at its end; entity_parms are the face's (u, v) or the other curve's own
   parameter (in [0]). */
#define UF_CURVE_INTERSECT_NONE 0
#define UF_CURVE_INTERSECT_POINT 1
typedef struct UF_CURVE_intersect_info_s {
  int type_of_intersection;
  double curve_point[3];
  double curve_parm;
  double entity_parms[2];
} UF_CURVE_intersect_info_t;

KX_HOST_API int UF_CURVE_intersect(tag_t curve, tag_t entity, double ref_point[3],
                                   UF_CURVE_intersect_info_t *out_info);

#endif
