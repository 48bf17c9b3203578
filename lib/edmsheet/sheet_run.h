/* The run of burn_sheet_composer: the values its dialog keeps for the run,
   the picks and insert groups, the list and centring headers, and the run's
   steps that the entry and the dialog call. Everything here lives for one
   load of the command library (it is unloaded after every run). */
#ifndef KX_SHEET_RUN_H
#define KX_SHEET_RUN_H

#include "geomlib.h"
#include "sheet_builders.h"
#include "sheet_context.h"
#include "sheet_dialog_state.h"
#include "sheet_dialog_fill.h"
#include "sheet_library.h"
#include "sheet_list.h"
#include "uf_styler.h"

#define SHEET_COMMAND "burn_sheet_composer"
#define SHEET_CATALOGUE SHEET_CATALOGUE_DEFAULT
/* The list header keeps 49 characters of the mould and insert numbers and
   of the client (the run keeps more: sheet_context.h). */
#define SHEET_HEADER_TEXT_BUFSIZE 50
#define SHEET_FONT_NAME_BUFSIZE 200

/* What the OK step hands to the driver. */
typedef struct sheet_run_values {
  int handed_over;   /* 1 once OK handed the values over; the driver runs only then */
  int first_unused;
  int second_unused;
  int first_elec_layer;
  int last_elec_layer;
  int use_wcs;
  char mold_no[SHEET_KEPT_TEXT_BUFSIZE];
  char mr_no[SHEET_KEPT_TEXT_BUFSIZE];
  int mr_layers[SHEET_LAYER_LIST_MAX];
  int last_value;
} sheet_run_values;

/* Copies of the dialog's switches and texts that the run reads. */
typedef struct sheet_run_switches {
  char client[SHEET_CLIENT_TEXT_BUFSIZE];
  char mold_no[SHEET_KEPT_TEXT_BUFSIZE];
  char mr_no[SHEET_KEPT_TEXT_BUFSIZE];
  char part_type[FRAME_TEXT_BUFSIZE];        /* the chosen OPTION_9 entry, "" for the first */
  char manual_note_prefix[FRAME_TEXT_BUFSIZE];
  char single_side_text[81];
  int font_1, font_2;                        /* host font numbers of OPTION_12 and OPTION_13 */
  int quick_box;                             /* TOGGLE_17, cleared in group mode */
  int group_mode;                            /* TOGGLE_30 */
  int chamfer_label;                         /* TOGGLE_12 */
  int same_shape_check;                      /* TOGGLE_13 */
  int write_edm_list;                        /* TOGGLE_19 */
  int no_hidden_lines;                       /* TOGGLE_88 */
  int iso_view_without_elecs;                /* TOGGLE_89 */
} sheet_run_switches;

/* mr_box_edges, edm_dim_side, mr_compute_rate_points, mr_dim_face and
   xd_slope_plane are the builders' records (sheet_builders.h); the EDM list
   and centring records are sheet_list_records.h's. */

/* What the run knows of one insert group (or, as the run's `single`, of the
   whole insert without group mode). */
typedef struct mr_group_data {
  double box_min[3], box_max[3];
  tag_t csys;                                /* the group's sheet coordinate system */
  math_csys_record csys_math;                /* (its origin point and centre lines: the context's group_lines) */
  mr_box_edges top_edges, front_edges;
  mr_box_edges side_edges;                   /* only for an edition that measures by direction */
  mr_dim_face *dim_faces;                    /* marked faces with their top-view edges */
  mr_dim_face *front_dim_faces, *side_dim_faces;   /* the same with front and side edges: only
                                                      for an edition that measures by direction */
  mr_compute_rate_points rate_points;
} mr_group_data;

/* The outputs a run can leave out while it still makes its sheets. */
#define SHEET_LEFT_OUT_MAX 4

/* The run's state: one record for the load. The sheet context the
   builders draw in is part of it; the composer fills it from the dialog's
   values (fill_sheet_context) and the run writes the sheet's frame,
   inserts and lists there. */
typedef struct sheet_run {
  sheet_dialog_state state;
  MY_dlg_record record;
  sheet_run_values values;
  sheet_run_switches switches;
  sheet_context ctx;
  edm_list_header header;
  mr_fz_record centring;
  char workbook_template[MAX_FSPEC_SIZE];
  int centring_output;                       /* "require_output_edm_mr_fz_data:" */
  sheet_solids picked_inserts;
  sheet_solids picked_elecs;
  sheet_solids groups[SHEET_GROUP_MAX];
  int group_count;
  int sheet_count;
  sheet_font_menu fonts;                     /* what the dialog's two font menus list */

  /* ---- State of the sheet run (written by the driver) ---- */
  elec_edm_record *elecs;                    /* the electrode list, by layer */
  double mr_box_min[3], mr_box_max[3];       /* the insert's (or current group's) box */
  double sheet_origin[3];                    /* the WCS origin at the run's start */
  mr_group_data group_data[SHEET_GROUP_MAX]; /* per insert group, beside groups[] */
  mr_group_data single;                      /* the whole insert without group mode */
  edm_dim_side top_side, front_side;
  tag_t edm_top_view, edm_iso_view, edm_elec_top_view;   /* the run's model views */
  int view_site_code;                        /* dir_code of the insert views */
  int list_rows_refused;                     /* sheets whose EDM list rows were refused */
  const char *left_out[SHEET_LEFT_OUT_MAX];  /* the outputs a step refused (after its message) */
  int left_out_count;                        /* while the sheets were still made */
  int settings_unsaved;                      /* the dialog's settings could not be written (said) */
  tag_t *note_views;                         /* the insert views of the run's sheets (malloc'd): */
  int note_view_count;                       /* the views notes may stand on when laid out */
} sheet_run;

/* The run of this load. */
sheet_run *sheet_run_state(void);
/* A step of the run refused its output (what, a static text naming it,
   e.g. "模仁分中数据") after saying why, and the run goes on: the run's end
   names it instead of saying the run is done. */
void sheet_run_leave_out(sheet_run *run, const char *what);
/* Frees the picks, the groups, the electrode and dimension-face lists and
   the lists of the run's sheet context. */
void sheet_run_free_lists(sheet_run *run);
/* Fills the run's sheet context from the dialog's values and makes it the
   one the builders draw in; the lists it collects are kept. */
void fill_sheet_context(sheet_run *run);

/* ---- The dialog ---------------------------------------------------------- */

/* Runs burn_sheet_composer_dlg_kx.dlg on the frame's dialog runner to its
   end; response gets how it ended (UF_UI_DIALOG_OK, ...). 0, or the host's
   code when it could not be shown (shown on the status line). */
int sheet_dialog_run(int *response);

/* ---- The entry and an edition's hooks ------------------------------------- */

/* What an edition does around the composer's run and within it; every field
   may be null (the EDM sheet's behaviour). */
struct sheet_run_hooks {
  /* After the entry's checks, before its first change to the session: the
     edition's own changes (it keeps what it changed); 0 ends the run, with
     nothing left changed. */
  int (*session_prepared)(void);
  /* At the end of every run session_prepared went through: gives back what
     it changed. */
  void (*session_given_back)(void);
  /* 1 when the sheet holding prev must close before next joins it (null:
     only the count rules close a sheet). */
  int (*closes_sheet_between)(const elec_edm_record *prev, const elec_edm_record *next);
  /* Per sheet, after the electrode notes: the sheet's block number among
     the blocks of its layer run (blocks: consecutive electrodes that
     closes_sheet_between does not part). 0 stops the run. */
  int (*sheet_block_note)(const elec_edm_record *first, int block, int blocks);
  /* 1 when e burns at the height of the sheet's first electrode, so that
     the sheet's front-view heights serve both (null: the EDM point's Z, in
     the sheet frame with the WCS switch, within 0.01). */
  int (*same_height)(const elec_edm_record *first, const elec_edm_record *e);
  /* The most electrodes a layer may hold; a run with more stops with a
     message naming the limit (0: no limit). */
  int layer_electrode_limit;
  /* The axes (rows X, Y, Z in absolute coordinates) the insert's centring
     data is given in, for the run's first electrode; 0 when it has none,
     and then no centring data is written (null: the sheet frame with the
     WCS switch, else absolute axes). */
  int (*centring_axes)(const elec_edm_record *first, double matrix[9]);
  /* The model views a sheet's insert top and iso views are taken from, for
     the sheet's first electrode, and the orientation code the insert-view
     builders of that sheet work with; 0 stops the run after the hook's
     message (null: the run's views of the sheet frame). */
  int (*sheet_model_views)(const elec_edm_record *first, tag_t *top_view, tag_t *iso_view, int *site);
  /* The outline edges the sheet's top-view (view 0) or front-view (view 1)
     ordinates measure from, for the sheet's first electrode:
     SHEET_EDGES_TOP, _FRONT or _SIDE; -1 stops the run after the hook's
     message (null: the top and front edges). */
  int (*ordinate_edges)(const elec_edm_record *first, int view);
  /* 1: the run measures in the user's work coordinate system as it stands
     (at its origin, along its axes) whatever TOGGLE_11 says, and leaves it
     so; a WCS that is not axis-aligned stops the run with a message (0:
     absolute axes, or the WCS with TOGGLE_11). */
  int keeps_work_frame;
  /* The run's insert top, insert iso and electrode top model views for the
     sheet frame csys and the orientation code the insert-view builders work
     with; 0 stops the run after the hook's message (null:
     sheet_create_edm_model_views). */
  int (*edm_model_views)(tag_t csys, tag_t *top_view, tag_t *iso_view, tag_t *elec_top_view, int *site);
  /* After the insert's box and the origin hint, before any view: the
     edition's own checks of the run's electrode list (it lists and asks
     itself); 0 stops the run (null: none). */
  int (*electrodes_checked)(const elec_edm_record *list);
  /* 1: a clamp or bottom block whose box cannot be measured stops the
     electrode check with a message naming it (0: it is left out of the
     clamp lists). */
  int stops_on_unboxed_clamp;
  /* An electrode the library's analysis refused by every box method: the
     edition's own analysis of it into rec (layer, its electrode count, its
     index); 1 when it took it (null or 0: refused, the library's reason
     stands in the listing). */
  int (*analyses_refused_elec)(tag_t solid, elec_edm_record *rec, int layer, int layer_count, int index);
  /* 1: a layer's electrodes keep the order they were found in (0: sorted
     by direction code along the sheet frame's axes, equal codes keeping
     that order). */
  int keeps_found_order;
  /* 1: the EDM list's exchange file stays in the folder temp after the
     workbook was written (0: it is deleted). */
  int keeps_list_exchange;
};
#define SHEET_EDGES_TOP 0
#define SHEET_EDGES_FRONT 1
#define SHEET_EDGES_SIDE 2

/* The hooks of the edition the current context draws for; null for the
   EDM sheet. */
const sheet_run_hooks *sheet_run_hooks_in_use(void);

/* What an edition's entry changes in the session for its run and gives
   back after it: the view-update suppression (the run suppresses it) and
   the system display parameter the sheets are drawn with. */
struct sheet_drawn_display {
  bool suppress_kept;
  logical suppressed;
  bool display_kept;
  int display_value;
};
/* Notes the view-update suppression and sets the twentieth system display
   parameter to 2, noting its value; host failures are reported. */
void sheet_keep_drawn_display(sheet_drawn_display *kept);
/* Gives back what sheet_keep_drawn_display noted and clears the record. */
void sheet_give_back_drawn_display(sheet_drawn_display *kept);

/* One whole run of an EDM sheet command (the body of its ufusr, between
   UF_initialize and UF_terminate); edition null: the EDM sheet. */
void sheet_run_command(const sheet_edition *edition);

/* ---- Steps of the run ------------------------------------------------------ */

/* Makes the EDM sheets from the values the OK step handed over; 1 when the
   run went through, 0 when it stopped (after its message). */
int sheet_compose_edm_sheets(int first_unused, int second_unused, int first_layer, int last_layer, int use_wcs,
                       const char *mold_no, const char *mr_no, const int mr_layers[SHEET_LAYER_LIST_MAX],
                       int last_value);

/* Checks before the run (the OK step stops at the first that fails, after its
   own messages). 1 when the run may go on. */
int check_mr_have_soli(const int mr_layers[SHEET_LAYER_LIST_MAX]);
int check_elec_layer_have_soli(int first_layer, int last_layer);
int check_layer_elec_edm_dir_face_touch(int first_layer, int last_layer);
int check_elec_edm_dir_face_touch(const tag_t *elecs, int count);
int check_elec_nam(int first_layer, int last_layer);
int check_sel_elec_nam(const tag_t *elecs, int count);

/* Shows again the solids an earlier, broken run left blanked and marked for
   the quick box, and deletes every quick box it left behind. Its failures
   count among the run's (a box it could not tell would stand in the
   sheets): the run takes its failure count before it. */
void clean_quick_box_leftovers(void);
/* Deletes the run's quick box and shows its inserts again. */
void delete_quick_box(void);
/* Brings the run's listed drawing views up to date. */
void update_listed_views(void);
/* The same two for an edition's own context (the two above: the composer's). */
void sheet_delete_quick_box(sheet_context *ctx);
void sheet_update_listed_views(const sheet_context *ctx);

#endif
