/* The remembered values of the EDM sheet dialog: the record as its state
   file holds it (1784 bytes, little-endian), its table of dialog items, and
   the defaults of a first run. The run reads its switches and the fifteen
   note colours from the record. */
#ifndef KX_SHEET_DIALOG_STATE_H
#define KX_SHEET_DIALOG_STATE_H

#include <stddef.h>

#include "my_func.h"
#include "sheet_context.h"


#define SHEET_NOTE_COLOUR_COUNT 15

typedef struct sheet_dialog_state {
  char client[255];                     /* STR_0 */
  char mold_no[256];                    /* STR_1 */
  char mr_no[256];                      /* STR_2 */
  char char_mr_layer[256];              /* STR_5 */
  char manual_note_prefix[256];         /* STR_16 */
  char font_name_1[100];                /* OPTION_12's font name */
  char font_name_2[100];                /* OPTION_13's font name */
  char single_side_text[81];            /* STR_24 */
  int first_elec_layer;                 /* INT_1 */
  int last_elec_layer;                  /* INT_2 */
  int sheet_data_layer;                 /* INT_4 */
  int reserved_1572;
  int check_elec_name;                  /* TOGGLE_10 */
  int chamfer_label;                    /* TOGGLE_12 */
  int use_wcs;                          /* TOGGLE_11 */
  int manual_note;                      /* TOGGLE_14 */
  int z_from_sel_point;                 /* TOGGLE_22 */
  int part_type;                        /* OPTION_9 */
  int compute_type;                     /* RADIO_10 */
  int quick_box_draw;                   /* TOGGLE_17 */
  int abnormal_elec_auto_edm_dir;       /* TOGGLE_21 */
  int auto_analyse_xd_slope_plane;      /* TOGGLE_24 */
  int note_single_side;                 /* TOGGLE_23 */
  int write_edm_list;                   /* TOGGLE_19 */
  int client_option;                    /* OPTION_1 */
  int elecs_per_sheet;                  /* INT_10 */
  int elec_view_check_dims;             /* TOGGLE_34 */
  int monochrome_type;                  /* RADIO_33 */
  int mon_background_color;             /* CTOL_35 */
  int mon_foreground_color;             /* CTOL_37 */
  int multicolour_background_color;     /* CTOL_64 */
  int change_elec_solid_color;          /* TOGGLE_67 */
  int elec_solid_color;                 /* CTOL_68 */
  int change_mr_solid_color;            /* TOGGLE_69 */
  int mr_solid_color;                   /* CTOL_71 */
  int use_note_color;                   /* TOGGLE_40 */
  int clamp_in_draw;                    /* TOGGLE_33 */
  int not_clamp_exit;                   /* TOGGLE_36 */
  int edm_center_with_clamp;            /* TOGGLE_35 */
  int mr_top_view_elec_hide_line;       /* RADIO_78 */
  int save_part;                        /* TOGGLE_78 */
  int save_create_sheet_number;         /* INT_79 */
  int check_edm_ori_xy;                 /* TOGGLE_81 */
  int check_edm_ori_z;                  /* TOGGLE_87 */
  int add_check_point_note;             /* TOGGLE_84 */
  int mr_iso_view_not_disp_elec;        /* TOGGLE_89 */
  double check_edm_ori_tol;             /* REAL_82 */
  sheet_note_colours colours;           /* CTOL_EDM .. CTOL_70 */
  int reserved_1780;
} sheet_dialog_state;

#define SHEET_DIALOG_STATE_SIZE 1784
/* The font name a first run proposes for both font menus. */
#define SHEET_DEFAULT_FONT_NAME "blockfont (中文岚拓)"

/* The fifteen default colours in record order. */
void init_sheet_note_colours(sheet_note_colours *colours);
/* The colour at index 0..14 of the record order. */
int *sheet_note_colour_at(sheet_note_colours *colours, int index);
/* The colour tool of index 0..14 (CTOL_EDM .. CTOL_70). */
const char *sheet_note_colour_item(int index);

/* Every field at its first-run value; mr_no takes short_name, the hidden-line
   display of the insert top view hidden_line (0..2, else 0). */
void init_sheet_dialog_state(sheet_dialog_state *state, const char *short_name, int hidden_line);

/* The record's table over state (the item rows, the values the file holds
   alone, and the two font names the command moves itself). */
void sheet_dialog_record(sheet_dialog_state *state, MY_dlg_record *record);

#endif
