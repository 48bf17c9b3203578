/* The EDM charts' rules that need no host geometry: the editions' constants,
   the slot grid, sheet names and series, the free note's shortening, the
   fifteen edition's sheet numbers, the body view pair's layout, the sphere
   note text and the dialog's refusals. The chart library and the unit
   tables link them alone. */
#ifndef KX_CHART_RULES_H
#define KX_CHART_RULES_H

#include <stddef.h>

#include "geomlib.h"

/* What one chart command is: its slots per sheet, its templates and how it
   finishes a sheet. */
typedef struct chart_edition {
  const char *source;          /* the command's name in call reports */
  int slots;                   /* N: slots per sheet, also the slot layout */
  int one_layer;               /* 1: a sheet per electrode layer, body view pair and spark notes */
  int insert_layout;           /* 5: top, side and iso views; 10: top view and iso view or labels */
  int right_ordinates;         /* 1: ordinates on the projected side view too */
  int first_sheet_only;        /* 1: insert views on the run's first sheet only, which starts at slot 6 */
  const char *first_template;  /* the sheet template (of the run's first sheet) */
  const char *later_template;  /* later sheets' template, or NULL: the first one */
  double time_at[2], page_at[2], mold_at[2], part_at[2];   /* title notes on the first template */
  int trio_view_display;       /* the trio's display values on the insert views */
  int tenfold_defaults;        /* a fresh record: STR_17 "Z=" and TOGGLE_22 on */
  int tenfold_session;         /* no run-wide drafting preferences */
  int spark_defaults;          /* the default spark gaps are read at the start */
} chart_edition;

extern const chart_edition kChartSolo, kChartTrio, kChartQuintet, kChartTenfold, kChartFifteen;

/* Longest series sheet counter (names stay within the drawing name). */
#define CHART_SHEET_COUNTER_MAX 9999

/* ---- The slot grid -------------------------------------------------------- */

enum chart_slot_item {
  CHART_FIRST_VIEW = 0,   /* reference point of the first view */
  CHART_SECOND_VIEW,
  CHART_FIRST_CAPTION,
  CHART_SIDE_CAPTION,
  CHART_DIR_CAPTION,
  CHART_SIDE_LABEL,
  CHART_FREE_NOTE,        /* without the side-point label; +22 in x with it */
  CHART_MIRROR_NOTE,
  CHART_SECOND_CAPTION,
  CHART_NAME_NOTE,
  CHART_SIZE_NOTE,
  CHART_COORD_NOTE,       /* the X note; each further note 5 lower */
  CHART_COUNT_NOTE,       /* x only: the count notes start on the X note's line */
  CHART_SLOT_ITEMS
};

/* The sheet point of an item of slot s in the layout (3, 5, 10 or 15).
   1 with it; 0 with the fixed text of the refusal in *error: "number_modl
   err!" for another layout, "elec_site err!" (layout 10) or " elec_site
   err!" (layout 15) for a slot outside the layout's rows. */
int chart_slot_point(int layout, int slot, int item, double at[2], const char **error);

/* ---- Sheet names ---------------------------------------------------------- */

/* "ELEC_SHEET_%c0%d" for counters 1 to 9, else "ELEC_SHEET_%c%d". 0 when it
   does not fit out. */
int chart_sheet_name(char letter, int counter, char *out, size_t size);

/* The series object the sheet composer leaves: "MY_ELEC_SHEET%c1". */
int chart_series_mark_name(char letter, char *out, size_t size);

/* The series letter and counter of a sheet to continue: a name of 15 to 17
   characters with the letter at position 14 (from 1) and digits after it
   (the composer's MY_ELEC_SHEET<L><n>), or a chart sheet ELEC_SHEET_<L><n>
   (14 to 16 characters, letter at 12). 1 with both; 0 for another name. */
int chart_parse_sheet_name(const char *name, char *letter, int *counter);

/* "%s_%d" of the electrode's name for the k-th free-name try (k 0: the name
   itself). 0 when it does not fit out. */
int chart_elec_sheet_name(const char *elec_name, int k, char *out, size_t size);

/* ---- Notes ---------------------------------------------------------------- */

/* A mould or insert number as its title-block cell holds it (40 wide, the
   value centred in it): the whole text up to 14 bytes, else its first 12
   bytes (never half a double-byte character) and "…". */
void chart_title_value(const char *text, char *out, size_t size);

/* The free note as a slot shows it: with shortening on, the text before a
   comma within its first 20 bytes, else at most its first 20 bytes, never
   cut inside a double-byte character; without shortening the whole text. */
void chart_shorten_note(const char *text, int shorten, char *out, size_t size);

/* The sphere note "用%s分中球" of a diameter: at most four decimals, no
   trailing zeros, ".0" when no decimals are left. */
void chart_sphere_note_text(double diameter, char *out, size_t size);

/* One of the three count and gap texts of a slot: the letter, the count
   when counts are on, "\" and the gap when gaps are on. */
void chart_count_text(char letter, const char *count, const char *gap, int with_count, int with_gap, char *out,
                      size_t size);

/* ---- Sheet numbers -------------------------------------------------------- */

/* The fifteen edition's numbers: positions 0 to 9 sheet 1, then 15 a sheet;
   every entry the last number as the total. An empty list is left alone. */
void chart_number_fifteen(elec_data *head);

/* ---- The body view pair -------------------------------------------------- */

typedef struct chart_body_pair {
  const char *model_view;   /* "BOTTOM", "TOP", "BACK", "FRONT", "LEFT", "RIGHT" */
  int stacked;              /* 1: second view below (projection 3); 0: right (2) */
  double scale;
  double first[2], second[2];   /* reference points */
} chart_body_pair;

/* The pair for the direction code and the box extents dx, dy, dz, centred on
   (48, 236) in 60 x 55 with a 4 mm model gap, moved right as far as its
   left size dimensions need to stay inside the border (a pair from x 21 on
   stays). 0 for another code. */
int chart_body_pair_layout(int dir, double dx, double dy, double dz, chart_body_pair *out);

/* ---- Insert views --------------------------------------------------------- */

/* Scale of the isometric view that fits a box: 50 / e, e over X and Z when
   Z is strictly the largest extent, else over X and Y. */
double chart_iso_scale(double dx, double dy, double dz);

/* Layout 5: the top view's scale and the top, side and iso reference
   points for the view box extents. */
void chart_insert_views_5(double dx, double dy, double dz, double *scale, double top[2], double side[2],
                          double iso[2]);

/* ---- Labels of the insert's top view ------------------------------------- */

/* One electrode's label: the width of its text and where its leader ends
   (sheet millimetres, the electrode's point as the view shows it); out the
   text's centre and the leader's side (drafting integer 1: 2 the leader
   leaves the text's right end, 1 its left end) and the elbow where its
   stub ends and its last leg to the target starts. */
typedef struct chart_label_place {
  double width;
  double target[2];
  double origin[2];
  int side;
  double elbow[2];
} chart_label_place;

/* The side of the view the labels stand along: a row at height `at`
   above the view (texts left of their stubs), or a column whose stubs
   start at x `at` right of the view (texts right of them); lo and hi
   bound the row's x or the column's y. stub: the leader's horizontal
   stub, gap: between the text and the stub; pitch: the least distance
   between two labels of a column (a row keeps its texts and stubs apart). */
typedef struct chart_label_band {
  int row;
  double at, lo, hi;
  double stub, gap, pitch;
} chart_label_band;

/* Along a row a label whose target lies right of this x has its text
   right of its leader (drafting integer 1 = 1), as the chart's labels
   have on the sheet's right half. */
const double kChartLabelMiddle = 106.0;

/* The labels stacked along the band in the order of their targets along
   it, each as near as it may stand to the foot of its target on the band,
   so that the last legs run across the band; where labels crowd, two whose
   last legs would cross swap places. */
void chart_place_labels(const chart_label_band *band, chart_label_place *labels, int n);

/* ---- The dialog ---------------------------------------------------------- */

/* The first refusal of OK's layer checks as the number of its catalogue
   key "draw_dlg_%02d:" (2 an insert layer outside 1..256, 3 and 4 the
   electrode layers, 5 first after last, 6 an insert layer within the range,
   7 the start slot, 8 and 10 the sheet layer); 0 when they pass. The start
   slot is checked only when append is on: 2 to 11, and for the trio and
   quintet at most N + 1 (a slot beyond it lies outside the sheet's grid). */
int chart_dialog_refusal(const int insert_layers[], int insert_count, int first, int last, int append, int start_slot,
                         int sheet_layer, int slots);

#endif
