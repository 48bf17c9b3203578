/* Machining time and price: the shared measures of bodies and blanks.
   Routines answer 1 for success and 0 for failure. */
#ifndef KX_MACHPRICE_H
#define KX_MACHPRICE_H

#include "uf_defs.h"
#include "planlib.h"

KX_BEGIN_C

/* The solid's volume in mm3 from the host's mass properties (density 1).
   0 when it cannot be measured or is not positive: the volume stays
   unknown, never a stand-in value. */
int ask_body_volume(tag_t solid, double *volume);

/* The box turned so that the burn direction (code ±1 Z, ±2 Y, ±3 X) runs
   along Z and, across it, the longer side along X and the shorter along Y.
   A code outside ±1 to ±3 leaves the outputs untouched. Always 1. */
int order_blank_len_width(int dir, const double min[3], const double max[3], double out_min[3], double out_max[3]);

/* ---- Electrode analysis for CAM ---------------------------------------- */

/* Fills rec->elec_data from the electrode's base: marked base faces, an EDM
   direction face, or the geometry of the solid's box by mode (1 edge points,
   2 edge boxes, 3 and 4 isoclines). 1 when a base or an EDM direction face
   was found; else the record holds the solid as a whole solid and 0, except
   mode 3, which shows analy_elec_data_cam_01 and answers 1. A bad tag shows
   its message and gives 0 with the record untouched. */
int analy_elec_data_cam(tag_t solid, elec_cam_data *rec, int mode);
/* The base from the planar faces of the colour: 1 found, 0 not found, -1 a
   coloured face is not planar, -2 not square to an axis, -3 the coloured
   faces do not lie at one level. */
int MY_analy_elec_base_faces(tag_t solid, elec_cam_data *rec, int color);
/* Sorts the faces into the twelve angle classes against the tool axis of
   the dir_code (the record is cleared first; its arrays are host memory).
   0 when a range key of config_cam.def cannot be read or memory fails. */
int MY_class_faces_by_angle(int count, const tag_t *faces, int dir_code, face_angle_record *rec);
/* Small flat lands of class 0 that blend (normals within 20 degrees) into a
   class-4 face join class 4, into a class-1 face classes 1 and 7. 0 when
   memory fails. */
int join_small_flat_faces(face_angle_record *rec, int dir_code);
/* Appends every class of from to the class of to; 0 when memory fails. */
int append_face_classes(face_angle_record *to, const face_angle_record *from);
/* The tool-axis dir_code of an electrode direction: 1 201, -1 101, 2 301,
   -2 401, 3 601, -3 501, other 101. */
int elec_dir_tool_axis_code(int elec_dir);
/* One electrode's CAM record (calloc'd; free_elec_anay_list): base analysis
   by modes 1, 2, 4 and colour 1, else the whole solid after a message; its
   loops and machining areas for the negated elec_dir. Always 1. */
int anay_elec_mach_time_dat(const tag_t *solid, elec_cam_data **out, int *direction, double rough_tool_dia);
/* The angle classes of all electrodes of the list (free_face_class_arrays);
   0 after a message. */
int anay_elec_angle_fac(const elec_cam_data *list, face_angle_record **out);

KX_END_C

#endif
