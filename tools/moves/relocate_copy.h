/* The move-and-copy command's run state and its operations, shared by the
   command's dialog and its transforms. */
#ifndef KX_RELOCATE_COPY_H
#define KX_RELOCATE_COPY_H

#include "uf_defs.h"

KX_BEGIN_C

#define RELOCATE_CATALOGUE "D:\\kx_conf\\lang\\body_relocate_copy.txt"
/* Targets of one point-to-point copy. */
#define RELOCATE_MAX_TARGETS 100

/* What one run of the command holds between its operations: made empty by
   the entry, handed to every operation, its selection freed at the end. */
typedef struct relocate_run_state {
  tag_t *selection;          /* the working selection (host memory) */
  int count;
  double box_min[3], box_max[3];
  int box_method;            /* -1 none, 0 quick, 1 tight; empty while max.x - min.x is 0 */
  double z_point[3];
  char have_z_point;
  double rotate_centre[3];
  char have_rotate_centre;
  double mirror_point[3];
  char have_mirror_point;
  tag_t mirror_face;
  double directions[3][3];   /* first to +Z, second to +X, third to +Y */
  char have_direction[3];
  double align_origin[3];
} relocate_run_state;

/* The catalogue text of key into text; 0 (after the reader's box) when it
   cannot be read. */
int relocate_text(const char *key, char text[256]);
/* Empties the box cache. */
void relocate_forget_box(relocate_run_state *r);

/* The operations of the dialog's buttons on the run's selection r;
   dialog_id to read its items. copy: 0 move, 1 copy. */
void relocate_auto_site(relocate_run_state *r, int dialog_id, int copy);
/* source 0 selection, 1 solid, 2 face */
void relocate_site_markers(relocate_run_state *r, int dialog_id, int source, int copy);
void relocate_delta(relocate_run_state *r, int dialog_id, int copy);
void relocate_point_to_point(relocate_run_state *r, int copy);
void relocate_rotate(relocate_run_state *r, int dialog_id, int copy);
void relocate_mirror(relocate_run_state *r, int dialog_id, int copy);
void relocate_align(relocate_run_state *r, int copy);

KX_END_C

#endif
