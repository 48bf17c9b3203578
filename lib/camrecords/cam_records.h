/* The records the CAM libraries share: the face analysis records (faces,
   face pairs, loops, machining areas) and the electrode CAM record with its
   list. The planner's library fills them (planlib.h); the template
   programming's set-up and the CAM commands read them. Face-tag arrays are
   host memory (UF_free). */
#ifndef KX_CAM_RECORDS_H
#define KX_CAM_RECORDS_H

#include "uf_defs.h"

KX_BEGIN_C

/* ---- Face analysis records -------------------------------------------- */

/* One face with what the analysis knows of it. */
typedef struct face_record {
  tag_t face_tag;
  int bulge;              /* 1 convex or flat, -1 concave */
  double radius;          /* working radius; 0 for a plane */
  double major_radius;    /* major radius of a torus, else 0 */
  char aligned;           /* 1: its radius shows along the machining direction */
  struct face_record *next;
} face_record;

/* Two faces seen together (anay_face_pair_relation). */
typedef struct face_pair_record {
  int bulge_1, bulge_2;
  double radius_1, major_radius_1;
  double radius_2, major_radius_2;
  char aligned_1, aligned_2;
} face_pair_record;

/* Relation codes of two faces, with the angle measured through the air. */
enum {
  FACE_REL_NONE = -1,     /* angle 0 */
  FACE_REL_TANGENT = 0,   /* angle 180 */
  FACE_REL_INSIDE = 1,    /* below 180 */
  FACE_REL_OUTSIDE = 2    /* above 180; 185 for opposite normals */
};

/* A planar face with at least two raised inner loops: per loop its smallest
   distance to another raised loop, ascending (boss_gaps is malloc'd). */
typedef struct face_loop_record {
  tag_t loop_face;
  int boss_count;
  double *boss_gaps;
  struct face_loop_record *next;
} face_loop_record;

/* A machining area: faces meeting in inside corners or small tangent fillets,
   with its faces sorted into flat, 0-45 and 45-90.001 degrees (arrays of
   host memory). */
typedef struct area_record {
  int ang_0_face_count;
  int ang_0_45_face_count;
  int ang_45_90_face_count;
  tag_t *ang_0_face_p;
  tag_t *ang_0_45_face_p;
  tag_t *ang_45_90_face_p;
  face_record *area_faces;
  struct area_record *next;
} area_record;

/* One smallest radius of a face, where it lies. */
typedef struct min_radius_record {
  tag_t face_tag;
  double radius;
  double position[3];
  struct min_radius_record *next;
} min_radius_record;

/* ---- The electrode CAM record ----------------------------------------- */

/* What the base analysis finds of one electrode solid. The unions give the
   names the machining-time analysis uses for the same fields. */
typedef struct cam_elec_data {
  tag_t elec_tag;
  int elec_dir;           /* direction code of the base bottom normal; -1 whole */
  double elec_box_min[3];
  double elec_box_max[3];
  union { double edm_face_centre[3]; double elec_center[3]; };
  union { char whole_solid; char elec_no_base; };
  tag_t elec_top_face;    /* base bottom face, 0 when none */
  tag_t elec_edm_face;    /* base EDM face, 0 when none */
  double elec_body_min[3];
  double elec_body_max[3];
  union { int head_face_count; int body_face_count; };
  union { tag_t *head_faces; tag_t *body_faces; };   /* host memory */
  /* An electrode whose marked base stands off every absolute axis (tilted
     with its part) is described in its own frame: rows X, Y, Z through the
     absolute origin, Z the base bottom's outward normal. Its boxes, its EDM
     face centre and its direction code (then 1) are taken in that frame.
     0 for an electrode read along the absolute axes. */
  char own_frame;
  double frame_axes[9];
} cam_elec_data;

/* One record per electrode solid; owns its loop records and area lists.
   Freed with free_elec_anay_list. */
typedef struct elec_cam_data {
  cam_elec_data elec_data;
  face_loop_record *edm_face_loops;
  face_loop_record *plane_face_loops;
  area_record *pair_area_list;
  area_record *non_flat_area_list;
  struct elec_cam_data *next;
} elec_cam_data;

/* A point or vector given in a frame's axes (rows X, Y, Z, through the
   absolute origin) in the absolute axes. */
void frame_point_to_absolute(const double axes[9], const double p[3], double out[3]);
/* A point of an electrode's record (its boxes and EDM face centre lie in its
   own frame when it was read in one, else along the absolute axes) in the
   absolute axes, where the host takes points. */
void elec_point_to_absolute(const elec_cam_data *e, const double p[3], double out[3]);

KX_END_C

#endif
