/* The work-frame edition's analysis of electrodes that do not stand along
   the absolute axes: an electrode turned with its part and work frame, or a
   hair off them, is measured along its own axes and boxed in the frame. */
#ifndef KX_USERFRAME_ANALYSIS_H
#define KX_USERFRAME_ANALYSIS_H

#include "geomlib.h"

/* The absolute direction code (1 +Z, -1 -Z, -2 +Y, 2 -Y, 3 +X, -3 -X) of
   the axis nearest v: Z first, then Y, then X, at 0.5 or more; 1 when none
   is. */
int userframe_direction_code(const double v[3]);

/* Analyses the electrode along its own axes (its bottom face's, the X axis
   chosen nearest the frame's) into rec, as the sheet library's records
   hold it: the EDM point, the faces and the direction code along the
   absolute axes, the boxes along the absolute axes taken round the boxes
   along the electrode's axes; its box along the frame's axes (rows X, Y,
   Z; any frame origin) is kept for userframe_elec_frame_box. 1, or 0 after geomlib's message. */
int userframe_analyse_elec_in_frame(tag_t solid, elec_edm_record *rec, int layer, int layer_count, int index,
                                    const double origin[3], const double matrix[9]);
/* The sheet library's hook over userframe_analyse_elec_in_frame in the
   run's sheet frame. */
int userframe_analyse_refused_elec(tag_t solid, elec_edm_record *rec, int layer, int layer_count, int index);
/* The box kept for rec's electrode by the last analysis of it in this load,
   in the coordinates of the current sheet frame: 1, else 0 (none kept, or
   the sheet frame has other axes). */
int userframe_elec_frame_box(const elec_edm_record *rec, double lo[3], double hi[3]);
/* The same for the electrode's body (its head). */
int userframe_elec_frame_body_box(const elec_edm_record *rec, double lo[3], double hi[3]);
/* The burn direction (the electrode's Z, along the absolute axes) of an
   electrode analysed in the frame: 1, or 0 when it was not. */
int userframe_elec_burn_vector(const elec_edm_record *rec, double v[3]);
/* Forgets every kept box (a new run). */
void userframe_forget_frame_boxes(void);

#endif
