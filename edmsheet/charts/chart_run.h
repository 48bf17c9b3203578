/* The EDM charts' run: the remembered dialog record, what OK hands to the
   sheet driver, and the steps of the library the five chart commands share.
   A command's ufusr runs chart_command with its edition (chart_rules.h). */
#ifndef KX_CHART_RUN_H
#define KX_CHART_RUN_H

#include <stddef.h>

#include "chart_rules.h"
#include "geomlib.h"
#include "sheet_check_elec.h"
#include "sheet_context.h"
#include "sheet_library.h"
#include "uf_defs.h"

#define CHART_CATALOGUE FRAME_LANG_DIR "\\burn_chart_solo.txt"
#define CHART_LIBRARY_CATALOGUE FRAME_LANG_DIR "\\my_func.txt"
#define CHART_MORE_SETTINGS FRAME_CONF_DIR "\\config_edm_sheet_more.def"
/* Insert solids and listed views beyond these are refused, not cut. */
#define CHART_INSERT_SOLID_MAX 1000
#define CHART_LISTED_VIEW_MAX 1000
/* Slots a sheet's table holds (the fifteen edition's whole sheet). */
#define CHART_SLOT_MAX 15

/* The chart dialog's record as stored: 1024 bytes, the fields at their
   offsets, texts zero-ended in code page 936. */
typedef struct chart_state_record {
  char mold_no[133];        /* STR_1 */
  char mr_no[133];          /* STR_2 */
  char mr_layers[256];      /* STR_4 */
  char manual_text[256];    /* STR_17 */
  char font_1[100];         /* OPTION_8: the general text */
  char font_2[100];         /* OPTION_9: dimension, appended and tolerance texts */
  char pad[2];
  int first_layer;          /* INT_1 */
  int last_layer;           /* INT_2 */
  int sheet_layer;          /* INT_4 */
  int name_by_series;       /* RADIO_9 */
  int check_names;          /* TOGGLE_10 */
  int use_wcs;              /* TOGGLE_11 */
  int quick_box;            /* TOGGLE_18 */
  int show_elecs;           /* TOGGLE_0 */
  int unused;               /* kept, 1 */
  int manual_notes;         /* TOGGLE_14 */
  int manual_z;             /* TOGGLE_22 */
} chart_state_record;

/* The manual note's state within a run. */
typedef struct chart_manual_note {
  int asking;               /* until the first label was accepted */
  int given_up;             /* the user declined: no sheet gets one */
  char text[256];
  double model_point[3];
  double sheet_point[3];
} chart_manual_note;

/* One run of a chart command. */
typedef struct chart_run {
  const chart_edition *edition;
  chart_state_record state;
  int handed_over;          /* OK accepted the dialog and prepared the views */
  int append, start_slot, first_layer, last_layer, show_elecs;
  char mold_no[133], mr_no[133];
  int mr_layers[SHEET_LAYER_LIST_MAX];
  int distance_method;      /* RADIO_10 */
  int font_1, font_2;       /* host font numbers (0: keep) */
  int blockfont;
  math_csys_record wcs;     /* the work coordinates the sheets measure from */
  spark_gap_descr spark;    /* the default gaps and counts */
  double mr_min[3], mr_max[3];
  view_edge_extremes top_edges, right_edges;
  char sphere_text[256];
  int first_sheet_done;     /* drafting preferences and fonts applied */
  int title_block_done;     /* the fifteen edition's first sheet made */
  int sheets_made;
  chart_manual_note manual;
  tag_t saved_wcs;          /* the WCS before the sheet datum moved it, or null */
  tag_t continued;          /* the sheet an appending run drew on again, or null */
  tag_t *note_views;        /* the sheets' insert views (malloc'd), which carry */
  int note_view_count;      /* their base marks and notes when laid out */
  sheet_context *ctx;
  int failures_at_start;    /* reported call failures when the command began */
  int attribute_failures_at_start; /* attribute look-ups the host refused then */
  int part_no_type_said;    /* the refused part-number fill type was said */
} chart_run;

/* The running edition's name, for call reports. */
const char *chart_source(void);
/* The run of the command now running. */
chart_run *chart_run_state(void);

/* The body of a chart command's ufusr. */
void chart_command(const chart_edition *edition);

/* ---- Sheets (chart_sheet.cpp) --------------------------------------------- */

/* The drawing name, with its template and title block, its barcodes, the
   sphere note and (first sheet) the chart's preferences and fonts. 1, or 0
   after a message. */
int chart_import_dra(const char *name, const char *mold_no, const char *part_no, tag_t *drawing, int sheet_count,
                     int sheet_no);
/* The page notes of every sheet of the series, numbered in the order of
   their counters of the series' total: a run that continues a series adds
   sheets to it. */
void chart_number_series_pages(char letter);
/* Reads the sphere note's switch and, when it is on, its place and size
   for this run; 0 when one is refused (said). */
int chart_read_sphere_settings(void);
/* Checks the electrodes' sphere diameters and builds the run's sphere note
   text; 1 to go on, 0 to stop. */
int chart_check_elec_fz_sphere_dia(const elec_list_node *list, char text[256]);

/* ---- Views (chart_views.cpp) ---------------------------------------------- */

/* The electrode's two views and notes in slot s of the layout. 1, or 0
   after a message. */
int MY_elec_view(tag_t elec, tag_t drawing, int slot, int layout, int use_wcs, elec_list_node node);
/* Reads the slots' catalogue texts and their three switches (shortened
   names, counts, gaps) for this run; 0 when one is missing or refused
   (said). */
int chart_read_slot_settings(void);
/* The count and gap texts of a slot (rough, middle, finish; each may be
   empty); 0, all three empty, when the electrode's counts or gaps could not
   be read (reported: the defaults would stand for them). */
int MY_elec_spark_count_texts(tag_t elec, char rough[64], char middle[64], char finish[64]);
/* The insert views of a sheet (layout 5 or 10) with the electrodes' labels;
   the view box out. slots: the sheet's electrodes, null ended. 1, or 0
   after a message. */
int chart_import_mr_view(tag_t drawing, tag_t *top_view, tag_t *side_view, elec_list_node **slots, double view_min[3],
                         double view_max[3], int layout);
/* Orders the sheet's electrodes (null ended, at most 15) by their box's
   low X; equal keys keep their order. */
int elec_name_site_sor(elec_list_node **slots);
/* The large dimensioned view pair of the electrode (one-layer chart). */
int chart_elec_body_view_and_di(tag_t elec, elec_list_node *node);
/* The six size dimensions of the pair. */
int create_elec_size_dims(tag_t drawing, tag_t main_view, tag_t side_view, int dir, int projection,
                          const double box_min[3], const double box_max[3], elec_data record);
/* The manual note on the insert top view (asked on the first sheet). */
void manual_not(tag_t top_view);

/* ---- Ordinates (chart_ordinates.cpp) -------------------------------------- */

int MY_create_ord_dim5(tag_t view, int insert_layer, const double sheet_min[3], const double sheet_max[3],
                       view_edge_extremes edges, const double insert_min[3], const double insert_max[3],
                       int origin_from_wcs);
int MY_create_ord_dim5_right(tag_t view, int insert_layer, const double sheet_min[3], const double sheet_max[3],
                             view_edge_extremes edges, const double insert_min[3], const double insert_max[3],
                             int origin_from_wcs);
int MY_create_ord_dim(tag_t view, int insert_layer, const double sheet_min[3], const double sheet_max[3],
                      view_edge_extremes edges, const double insert_min[3], const double insert_max[3],
                      int origin_from_wcs);

#endif
