/* The electrode-name note that an engraving operation takes as its text:
   the name with the kind's add text and spark gap, sized to fit the base
   margin beside the EDM part and turned to read along the chosen side. */
#ifndef KX_CAMLIB_ELEC_NAME_NOTE_H
#define KX_CAMLIB_ELEC_NAME_NOTE_H

#include "planlib.h"
#include "uf_defs.h"

KX_BEGIN_C

/* 1 and the note of kind 0 R, 1 M, 2 F on the electrode's base margin in
   the WCS (the machining frame mcs_csys is made the WCS by the callers),
   sized from the margin less tool_radius and the path_elec_text_ keys of
   config_cam.def; 0 with its create_path_elec_name_not_01: to _06:
   messages (my_func_cam.txt) when no note is made. A whole solid (no base)
   gets none. */
int create_path_elec_name_not(const elec_cam_data *rec, tag_t mcs_csys, double tool_radius, tag_t *note, int kind);

/* The side of the margin for direction 0 (automatic): 1 top, 2 bottom, 3
   right, 4 left; ties go to bottom and then to the horizontal side. */
int elec_name_note_auto_side(double top, double bottom, double right, double left);
/* Forgets the settings read (a new load reads them again). */
void reset_elec_name_note_settings(void);

KX_END_C

#endif
