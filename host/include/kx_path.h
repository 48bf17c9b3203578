/* Host extension of the CAM module (kxhost_cam): a view of an operation's
   stored tool path, so that tests and commands read the motions and the
   figures of the path the host keeps, without writing a CLSF, and the one
   change a command makes to a path besides moving it (KX_PATH_raise_to).
   Positions are absolute millimetres; feeds mm/min; the tool point is the
   centre of the tool's tip. Failures of every call: UF_err_cam_not_operation,
   UF_err_cam_path_not_generated (the operation has no stored path). */
#ifndef KX_PATH_H
#define KX_PATH_H

#include "uf_defs.h"

/* Motion kinds */
#define KX_PATH_rapid 0      /* at the rapid feed, above the work */
#define KX_PATH_approach 1   /* down from the clearance plane */
#define KX_PATH_engage 2     /* into the material */
#define KX_PATH_cut 3
#define KX_PATH_stepover 4
#define KX_PATH_retract 5    /* out of the material */
#define KX_PATH_departure 6  /* up to the clearance plane */
#define KX_PATH_cycle 7      /* one drilling cycle at `end`, the hole's top */
#define KX_PATH_kinds 8

/* Cycle kinds */
#define KX_PATH_cycle_none 0
#define KX_PATH_cycle_drill 1
#define KX_PATH_cycle_peck 2

/* One motion: from where the previous one ended (the path's start for the
   first; a cycle ends at its clearance point) to `end`; straight unless
   `arc`: then about `centre`, counter-clockwise seen from the tip of
   `arc_axis`, ends that meet making a whole turn. */
typedef struct KX_PATH_motion_s {
  int kind;
  double end[3];
  double axis[3];           /* tool axis, tip to holder */
  double feed;              /* as generated; 0 for rapids */
  int arc;
  double centre[3], arc_axis[3], radius;
  int cycle;                /* KX_PATH_cycle_* */
  double cycle_depth, cycle_clearance, cycle_step, cycle_dwell;   /* mm, mm, mm, s */
} KX_PATH_motion_t;

/* What the path measures. Times run every motion at its feed: rapids at the
   path's rapid feed, the others at the operation's feed of their kind as it
   is now (cut, engage, retract, approach for approach and departure), else
   at the motion's own feed. A cycle counts its rapid travel to its clearance
   point, its feed to the bottom, its rapid retract (and peck returns) and
   its dwell. */
typedef struct KX_PATH_figures_s {
  int count[KX_PATH_kinds];       /* motions by kind */
  double length[KX_PATH_kinds];   /* mm by kind; arcs along the arc */
  double minutes;                 /* cutting time of the whole path */
  double lowest_z, highest_z;     /* absolute Z the tool point reaches */
  double min[3], max[3];          /* absolute extents of the start and the motions (0 without motions) */
  double rapid_feed;              /* the feed the rapids were counted at */
} KX_PATH_figures_t;

KX_HOST_API int KX_PATH_ask_motion_count(tag_t oper, int *count);
/* Motion `index` (from 0); UF_err_bad_parameter_number_2 outside the path. */
KX_HOST_API int KX_PATH_ask_motion(tag_t oper, int index, KX_PATH_motion_t *motion);
/* The position before the first motion. */
KX_HOST_API int KX_PATH_ask_start(tag_t oper, double start[3]);
KX_HOST_API int KX_PATH_ask_figures(tag_t oper, KX_PATH_figures_t *figures);
/* Raises the stored path wherever it reaches below the height `lowest`
   along `axis` from `origin` (absolute; the axis need not be unit): every
   motion end (and the start) below it comes up to it along the axis; an arc
   about the axis keeps its centre at its end's height, an arc across it that
   dips below becomes straight. The status stays as it was. A path moved
   toward the part (the spark gap) so keeps off what lies under the part's
   floor. UF_err_cam_bad_value for a zero axis or a height not finite. */
KX_HOST_API int KX_PATH_raise_to(tag_t oper, const double origin[3], const double axis[3], double lowest);
/* UF_OPER_is_path_gouged for a path moved toward the part on purpose: the
   tool may come `allowance` (0 or more) nearer than the stocks.
   UF_err_bad_parameter_number_2 for a negative allowance. */
KX_HOST_API int KX_PATH_is_gouged_allowing(tag_t oper, double allowance, logical *gouged);

#endif
