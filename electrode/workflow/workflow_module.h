/* Internal interface of the workflow command: the steps of the driver that
   no other command shares. The shared face box, extrusion and base modules
   are in elec_base_module.h. Every routine answers 1 for success and 0 for
   failure unless it says otherwise. */
#ifndef KX_WORKFLOW_MODULE_H
#define KX_WORKFLOW_MODULE_H

#include "elec_base_module.h"

/* Reads and checks the step order of config.def into order; 0 after a
   message. */
int read_order_cha(char order[WF_STEP_ORDER_BUFSIZE]);

/* ---- the driver's own steps: 0 ends the workflow, 1 goes on */
int create_face_offse(void);
int create_replac(void);
int trim_solid_via_plan(void);
int split_solid_via_plan(void);
int trim_solid_via_plane_poin(void);

#endif
