/* The note that a text-engraving operation cuts into the margin of an
   electrode's base: the electrode's name, with the kind's add text and spark
   gap when the settings ask for them, sized to fit the margin beside the EDM
   part and turned to read along the chosen side. Settings in config_cam.def,
   messages from my_func_cam.txt. */
#ifndef KX_CAMLIB_ELEC_NAME_NOTE_H
#define KX_CAMLIB_ELEC_NAME_NOTE_H

#include "cam_records.h"
#include "uf_defs.h"

KX_BEGIN_C

/* Sides of the base a text can lie on (path_elec_text_dir: 0 chooses). */
enum { ELEC_TEXT_SIDE_TOP = 1, ELEC_TEXT_SIDE_BOTTOM = 2, ELEC_TEXT_SIDE_RIGHT = 3, ELEC_TEXT_SIDE_LEFT = 4 };

/* The side for a direction setting: 1..4 themselves; 0 the wider of top and
   bottom (a tie: bottom) against the wider of right and left (a tie: left),
   the horizontal one on a tie. Another setting gives 0. */
int elec_text_choose_side(int dir, double top, double bottom, double right, double left);

/* Where a text may lie along one side, in WCS coordinates of the boxes:
   from 0.8 inside each end of the electrode box's side, or from the chamfer
   size at a chamfered corner (1 max X max Y, 2 min X max Y, 3 min X min Y,
   4 max X min Y; 0 none). from < to along X (top, bottom) or Y (right, left). */
void elec_text_stretch(int side, const double box_min[3], const double box_max[3], int chamfer_corner,
                       double chamfer_size, double *from, double *to);

/* The engraving settings once read; the routine below keeps them. */
typedef struct elec_text_settings {
  double oper_edge_dis;
  double close_edge_dis;
  double min_size;
  double max_size;
  int add_text_place[3];          /* rough, middle, finish: 0 none, 1 before, 2 after */
  char add_text[3][256];
  int require_space;
  double ratio;
  double compensate;
  double default_space[3];        /* config.def's rough, middle, finish gaps */
} elec_text_settings;

/* Where the note goes and how big: text point (centre of the text, WCS),
   available length and height across the side. */
typedef struct elec_text_place {
  double point[3];
  double length;
  double height;
} elec_text_place;

/* The text point and room on a side for the boxes (WCS: electrode box
   rounded, EDM-part box), the stretch, the tool radius and the kind (0
   rough +1 above the box's minimum Z, 1 middle at it, 2 finish -1). */
void elec_text_place_on_side(int side, const double box_min[3], const double box_max[3], const double body_min[3],
                             const double body_max[3], double from, double to, double tool_radius, int kind,
                             const elec_text_settings *settings, elec_text_place *place);

/* The character size for a text of text_bytes bytes (code page 936) in the
   room: what the length allows times the compensation, or the height when
   that is smaller. */
double elec_text_size(const elec_text_place *place, int text_bytes, const elec_text_settings *settings);

/* 1 when the note's settings are read (once while the library is loaded;
   the side setting each time) and the side setting chooses a side; 0 when
   one is refused (said, "text dir err!" for a side setting past 0..4). A
   caller making the notes of several electrodes asks first, so that a
   refusal stops it once, before any note. */
int elec_name_note_settings_usable(void);

/* Creates the engraving note of the electrode for a tool of the radius and
   the kind of the operation's programme group (0 rough, 1 middle, 2
   finish). 1 and the note; 0 for a whole-solid record, unreadable settings,
   an electrode without a name, no room for the smallest size, a bad side
   setting or a failed turn (a note already made then stays); -1, no note,
   when a name or gap could not be read (reported: a default gap in its
   place would be engraved, so the caller's step stops rather than going on
   without the electrode's text). */
int create_path_elec_name_not(const elec_cam_data *rec, double tool_radius, tag_t *note, int kind);

KX_END_C

#endif
