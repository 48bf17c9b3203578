/* The electrode collection of the per-layer sheets (check sheet, wire-cut
   sheet, charts): one analysed record per electrode of a layer range, the
   copies of one electrode sharing a layer checked to be copies, and a point
   object left at each electrode's EDM point on its layer. Also the page
   numbers of such a list, the drawing names of the check sheet and the
   sheet size of the wire-cut sheet. */
#ifndef KX_SHEET_CHECK_ELEC_H
#define KX_SHEET_CHECK_ELEC_H

#include <stddef.h>

#include "geomlib.h"

/* One entry of a per-layer sheet's electrode list: the analysed record,
   whose sheet_count and sheet_no are the run's sheet total and the entry's
   sheet number, and whose next links the list. */
typedef elec_data elec_list_node;

/* At most this many analysis messages are kept; the rest are counted. */
#define SHEET_CHECK_ELEC_MESSAGES_MAX 500
/* Longest electrode name a drawing name is made from. */
#define SHEET_DRAWING_ELEC_NAME_MAX 383

/* What one command's edition of the collection says and takes. The three
   *_format texts carry one %d for the layer number. */
/* An edition that analyses each solid itself and lists what the collection
   finds instead of stopping at it (the pre-check before the sheets). With
   hooks, the collection makes no EDM points and goes on past every finding. */
typedef struct sheet_elec_check_hooks {
  /* Analyses solid by box method 1, 2 or 3 into rec (layer, the layer's
     count of solids, its 1-based position); 1 when analysed. The collection
     tries 1, 2, 3 in turn and passes over a solid that all three refuse. */
  int (*analyse)(tag_t solid, elec_data *rec, int layer, int count, int position, int method, void *user);
  /* After an analysis with touch values: 1 when the touch arc is there
     (the hook lists it otherwise). Null: not checked. */
  int (*touch_arc)(const elec_data *rec, void *user);
  /* A solid unlike the analysed one before it on its layer: sizes 0 for
     another name, 1 for another shape under one name. */
  void (*unlike)(int layer, int sizes, void *user);
  int shape_check;  /* 0: shapes are not compared */
  void *user;
} sheet_elec_check_hooks;

typedef struct sheet_elec_collection {
  const char *memory_text;         /* the tag array or a record cannot be had */
  const char *name_format;         /* the electrodes of a layer differ in name */
  const char *size_format;         /* ... or in size */
  const char *incomplete_text;     /* after the analysis messages */
  int wcut_only;                   /* 1: only solids whose require_wcut is not 0 */
  int distance_method;             /* 1: the distance analysis */
  const sheet_elec_check_hooks *hooks; /* null: the library's analysis, stopping at the first finding */
} sheet_elec_collection;

/* The solids an edition with hooks checks: shown solid bodies of a host box
   volume above 6, clamps and bottom blocks included (they must be named
   too). */
int sheet_is_checked_solid(tag_t object);

/* 1 when the box sizes a and b agree in one of the six orders of the axes,
   each pair within tol (inclusive). */
int sheet_elec_sizes_match(const double a[3], const double b[3], double tol);

/* Collects the electrodes of the layers first..last into *head (in layer
   order, then the layer's cycling order), with an EDM point for each. 1
   with the list, possibly empty; 0 after the edition's box (the records
   accepted so far stay in *head for sheet_free_elec_list). With hooks:
   every solid of the range is analysed, findings go to the hooks and the
   answer is 1 unless memory runs out (memory_text, 0). */
int sheet_check_ele(const sheet_elec_collection *edition, int first_layer, int last_layer, elec_list_node **head);

/* Frees the list and empties *head. */
void sheet_free_elec_list(elec_list_node **head);

/* 1 when a point object at the record's EDM point (att_side_pt with a touch
   point, else elec_point; 3 decimals) is on the layer or was created there;
   0 after the box "Create edm point err! ...". */
int sheet_add_edm_point(const elec_data *rec, int layer);

/* Entry k (from 0) gets sheet number k / n + 1, every entry the last
   entry's number as the sheet total; an empty list is left alone. 1. */
int sheet_number_list_pages(elec_list_node *head, int n);

/* The check drawing's name for the group's number (numbered drawings) and
   the count of the free-name search (0: the first candidate): "C%03d_%s",
   "C_%s", then "C%03d_%s_%d" and "C_%s_%d" (numbers below 100 padded to
   three digits, larger ones in full). 0 when it does not fit out. */
int sheet_check_drawing_name(int numbered, int number, const char *elec_name, int count, char *out, size_t size);

/* The number of a drawing name "<letter><digits>_...": 1 with it (every
   digit read; "000" counts as none); 0 for another name. */
int sheet_drawing_number_of(const char *name, char letter, int *number);

/* The highest such number over the display part's drawings: 1 with it, 0
   (and 0) when none carries one. */
int sheet_ask_max_drawing_number(char letter, int *number);

/* The free drawing name: "WC_%s", then "WC_%s_%d" while a drawing carries
   the candidate. 0 when it does not fit out. */
int sheet_wcut_drawing_name(const char *elec_name, int count, char *out, size_t size);

/* 1 while a drawing of the work part carries the name. */
int sheet_drawing_name_taken(const char *name);

/* Extents of the electrode box by direction code: along the burn axis (B)
   and the two across (W, C). 0 for a code outside +-1..3. */
int sheet_elec_extents_by_dir(int dir, const double box_min[3], const double box_max[3], double *b, double *w,
                              double *c);

/* The sheet area the wire-cut layout needs for an electrode of extents w
   across, b along the burn axis and c across again: width w + left + gap +
   b, plus iso_gap + the largest extent with the isometric view, else plus
   15; height b + bottom + gap + c + 15. */
void sheet_wcut_sheet_need(double w, double b, double c, double left, double bottom, double gap, double iso_gap,
                           int with_iso, double *need_width, double *need_height);

/* The standard sheet that holds a need of width x height (strictly): index
   0 A4, 1 A3, 2 A2, 3 A1, else 4 A0, with its height and width. */
int sheet_standard_size(double need_width, double need_height, double *height, double *width);

#endif

#ifdef __cplusplus
/* The spark gap and count notes of a per-layer sheet: rough and finish gaps
   ("%s/s") and counts and the stacked T-electrode lines, each only when the
   electrode has it; the context's spark defaults when it has none. Positions
   "elec_check_elec_r_space_note_point_x:" ... come from the context's
   settings file, the T labels "note_edm_space_and_numbe_01:" .. "_04:" from
   its catalogue (read once per context). 1, or 0 when a key or text is
   missing (the reader showed why; no note is made). */
int sheet_check_note_edm_space_and_number(tag_t elec);
/* Reads what those notes need (the places and the T labels), as a run
   asks before it writes anything: 1, or 0 when one is missing or refused
   (said). */
int sheet_check_note_settings_read(void);
#endif
