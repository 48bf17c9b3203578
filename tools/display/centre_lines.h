/* Pairs of crossing centre lines through the middle of a box, in the plane
   of a face, with the dialog both centre-line commands share (the same
   items in both dialog files). */
#ifndef KX_CENTRE_LINES_H
#define KX_CENTRE_LINES_H

#include "my_func.h"
#include "uf_defs.h"

KX_BEGIN_C

/* The remembered settings, as stored: 32 bytes. */
typedef struct centre_line_settings {
  int extension_mode; /* RADIO_1: 0 by percentage, 1 by fixed length */
  int percent;        /* INT_2 */
  int font_choice;    /* RADIO_4: 0, 1, 2 */
  int width_choice;   /* RADIO_0: 0, 1, 2 */
  int color;          /* CTOL_CB */
  int reserved;
  double length;      /* REAL_0, mm */
} centre_line_settings;

/* What the lines are drawn from. */
typedef struct centre_line_pick {
  double box_min[3], box_max[3];   /* of the picked solids or faces */
  int code;                        /* the plane face's direction code */
  double face_min[3], face_max[3]; /* the plane face's box */
} centre_line_pick;

/* The direction code of a plane normal: Z first, then X, then Y, each
   against 0.5; +Y gives -2 and -Y gives 2; no such component gives 1. */
int centre_line_code_of_normal(const double normal[3]);
/* The two lines' ends: ends[0] along the first in-plane axis, ends[1] along
   the second, each reaching the extension beyond the box, crossing at the
   box middle, at the plane coordinate the code takes from the face box. */
void centre_line_ends(const centre_line_pick *pick, const centre_line_settings *settings, double ends[2][2][3]);
/* The host line font and width of a dialog choice. */
int centre_line_font(int choice);
int centre_line_width(int choice);

/* One centre-line dialog: the command's source name and files, its re-pick,
   what was picked and the pair drawn last. */
typedef struct centre_line_dialog {
  const char *source;
  const char *state_file;
  /* BLO_8 pressed with this button: picks again into d->pick; 1 when it
     did, 0 when the pick was left (nothing changes). */
  int (*repick)(struct centre_line_dialog *d, int button);
  centre_line_pick pick;
  tag_t pair[2];
  centre_line_settings settings;
} centre_line_dialog;

/* The direction code of the plane face for centre lines, 1 after the
   message text for a face that is not planar; 0 after " face is null_tag "
   or "face type is not face type" for no face or another object. */
int centre_line_face_code(const char *source, tag_t face, const char *not_planar_text, int *code);

/* Runs the dialog over d (pair empty at the start); the dialog's response
   through *response. The host's result, a failure already shown. */
int centre_line_run_dialog(centre_line_dialog *d, const char *dialog_name, int *response);

KX_END_C

#endif
