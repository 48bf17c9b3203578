/* The mould-part information command and its dialog: what the command
   source and the dialog source share. */
#ifndef KX_WORKPIECE_DATA_H
#define KX_WORKPIECE_DATA_H

#include "elecinfo_limits.h"
#include "my_func.h"
#include "uf_defs.h"
#include "uf_styler.h"

#define WP_SOURCE "workpiece_data_tags"
#define WP_CATALOGUE FRAME_LANG_DIR "\\workpiece_data_tags.txt"

/* The run of the set function: the picked solids (host memory, freed by
   the dialog's destructor), the box lines of the last measurement and the
   axis faces picked in the dialog, in the spark-gap module's slots, whose
   routines set the WCS from them and show them. */
typedef struct part_info_run {
  tag_t *solids;
  int count;
  tag_t box_lines[12];
  struct axis_face_slots *axes;   /* the run's own, empty at its start */
} part_info_run;

/* Writes the part attribute set of the dialog on every picked solid; 1 when
   written, 0 when a check refused the input (the dialog stays open). */
int write_part_info_att(int dialog_id, part_info_run *run);

/* 1 when no solid body of the work part bears the name. */
int part_name_free(const char *name);

/* Opens the dialog on the run's solids; 0, or the host's code of a dialog
   that could not be made (already shown on the status line). */
int open_part_info_dialog(part_info_run *run);

#endif
