/* The CAM set-up that template programming builds for its electrodes: the
   electrode record by the burn-direction face, the machining frame MCS_KX_0
   with its clearance plane, the workpieces holding the electrodes, and the
   start points beside an electrode. Messages from my_func_cam.txt. */
#ifndef KX_CAMLIB_CAM_SETUP_H
#define KX_CAMLIB_CAM_SETUP_H

#include "cam_records.h"
#include "kx_mcs_frame.h"
#include "uf_defs.h"

KX_BEGIN_C

#define KX_MCS_NAME "MCS_KX_0"
#define KX_WORKPIECE_NAME "WORKPIECE_KX"

/* Fills the record from the solid: box, the burn-direction face's code and
   centre (else code -1 and the box centre), all-faces flag 1, the first
   planar face lying on a whole side of the box as top face, the box
   tightened on the direction's side. 0 for a null tag or a body that is not
   a solid, with the listing text. */
int analy_elec_data_edm_face(tag_t elec_tag, elec_cam_data *rec);

/* The frame of orientation 2 for a direction code and the union box: axes
   (rows X, Y, Z) and origin, the origin along the axis by the level (0 the
   near side, 1 the base point, 2 the far side), across it the box centre.
   0 for a direction outside +-1..3 (nothing written). */
int mcs_frame_from_electrodes(int direction, const double min[3], const double max[3], const double base[3],
                              int level, double axes[9], double origin[3]);

/* The clearance plane beyond the box along the frame's Z axis (axes rounded
   to 2 decimals): the normal along the Z axis when it runs along an
   absolute axis and X (Y for the frames along X) does too, the point
   clearance beyond the box on that side. 1 when a plane was found; else
   point and normal all zero (the host refuses such a plane and reports it). */
int mcs_clearance_plane(const double axes[9], const double min[3], const double max[3], double clearance,
                         double point[3], double normal[3]);

/* MCS_KX_0: a frame group of the part (MCS_KX_0, MCS_KX_1, ...) holding
   the frame the orientation gives (0 absolute, 1 the WCS, 2 from the
   electrodes by the origin level) with its clearance plane is taken as it
   is; else a new group is made under the geometry root with that frame,
   named MCS_KX_0 or, when another command's frame has the name, the first
   free MCS_KX_<n>, and made the WCS. 0 after a message when the root
   refuses it. */
int create_camgeom_mcs_add_clear_plane(const elec_cam_data *list, tag_t *mcs, int orientation, int origin_level,
                                       double clearance);

/* The workpiece WORKPIECE_KX under the MCS holding every electrode of the
   list (at most 1000) as part geometry. 0 after a message. */
int MY_create_workpiec(const elec_cam_data *list, tag_t *workpiece, tag_t mcs);
/* The same for the one electrode of the record. */
int MY_create_single_workpiec(const elec_cam_data *rec, tag_t *workpiece, tag_t mcs);

/* A check block for every electrode of the list (blocks[i] for the i-th):
   the electrode's box grown on both sides by the blank offsets of the MCS
   axes (x, y, z) laid on the absolute axes by the orientation code; a
   six-faced solid of the display part with that box (0.03) is taken, else
   a block is made on the layer (outside 1..256: 230 after a message) and
   blanked. 0 for a code outside the table or a block not made. */
int create_check_bloc(const elec_cam_data *list, int code, const double offsets[3], int layer, tag_t *blocks);
/* The electrode's own workpiece as MY_create_single_workpiec, with the
   check blocks of every other electrode of the list as check geometry. 0
   after a message. */
int create_single_solid_workpiece_add_check_geo(const elec_cam_data *rec, const elec_cam_data *list,
                                                const tag_t *blocks, tag_t *workpiece, tag_t mcs);

/* Start points 10 beyond the electrode's box on the side facing the MCS's
   minus Y: the front one at the box centre in the other two axes, the side
   one at the box's end along the MCS plus X and the centre along its Z.
   An MCS not aligned with the absolute axes leaves the point as it is.
   Always 1. */
int ask_front_start_point(const elec_cam_data *rec, tag_t mcs, double point[3]);
int ask_side_start_point(const elec_cam_data *rec, tag_t mcs, double point[3]);
/* The same from the MCS's axes (rows X, Y, Z) directly. */
void front_and_side_start_points(const double box_min[3], const double box_max[3], const double axes[9],
                                 double front[3], double side[3], int *aligned);

KX_END_C

#endif
