/* Drafting preference sets: each set the commands give NX's drafting
   preference arrays (UF_DRF_ask_preferences: the integers mpi, the reals
   mpr) is one table of rows, applied by MY_drf_apply_prefs. A value a
   command takes from its dialog or configuration is set by the command
   after the table. */
#ifndef KX_DRAFTING_PREFS_H
#define KX_DRAFTING_PREFS_H

#include "uf_defs.h"

KX_BEGIN_C

/* Which array a row writes: the integers, the reals, or a real that is set
   only while the part's value lies below the row's `below` (an arrow the
   part has none of gets one; a part's own arrow stays). */
typedef enum { MY_DRF_INT, MY_DRF_REAL, MY_DRF_REAL_UNSET } MY_drf_array;

typedef struct MY_drf_pref {
  MY_drf_array array;
  int index;    /* in NX's numbering of that array */
  double value; /* an integer row's value is whole */
  double below; /* MY_DRF_REAL_UNSET only */
} MY_drf_pref;

typedef struct MY_drf_pref_set {
  const char *name; /* the set's use, for the tests' messages */
  const MY_drf_pref *rows;
  int count;
} MY_drf_pref_set;

/* Writes the set's rows into the arrays (UF_DRF_NUM_INT_PREFS integers,
   UF_DRF_NUM_REAL_PREFS reals), in table order; a row whose index lies
   outside its array is passed over. */
void MY_drf_apply_prefs(const MY_drf_pref_set *set, int mpi[], double mpr[]);

/* The sets (drafting_prefs.cpp), by the drawing they serve. */
extern const MY_drf_pref_set MY_drf_check_sheet_first_drawing; /* check and wire-cut sheets' first drawing */
extern const MY_drf_pref_set MY_drf_sheet_default_arrows;      /* arrows where the part has none */
extern const MY_drf_pref_set MY_drf_check_sheet_run;           /* check and wire-cut sheet runs */
extern const MY_drf_pref_set MY_drf_check_sheet_notes;         /* the check sheets' spark notes */
extern const MY_drf_pref_set MY_drf_check_sheet_size_dims;     /* electrode overall sizes; text size by edition */
extern const MY_drf_pref_set MY_drf_check_sheet_labels;        /* check point labels; side, alignment, size by label */
extern const MY_drf_pref_set MY_drf_wire_sheet_gap_notes;      /* wire-cut sheet gap and count notes; size configured */
extern const MY_drf_pref_set MY_drf_chart_run;                 /* chart commands' run */
extern const MY_drf_pref_set MY_drf_chart_kept;                /* what the charts leave set after the run */
extern const MY_drf_pref_set MY_drf_chart_sphere_note;         /* the chart's sphere note; size configured */
extern const MY_drf_pref_set MY_drf_chart_blockfont;           /* the four text fonts as font 1 */
extern const MY_drf_pref_set MY_drf_prog_edition_sheet;        /* program sheet editions; trailing zeros configured */
extern const MY_drf_pref_set MY_drf_prog_ordinates;            /* program sheet ordinates; line spacing by caller */
extern const MY_drf_pref_set MY_drf_prog_size_dims;            /* program sheet size dimensions */
extern const MY_drf_pref_set MY_drf_sheet_ordinates;           /* EDM sheet ordinates; decimals, text size, zeros by caller */
extern const MY_drf_pref_set MY_drf_sheet_height_dims;         /* EDM sheet heights; decimals, number frame by caller */
extern const MY_drf_pref_set MY_drf_sheet_slope_angles;        /* EDM sheet slope angles; decimals, zeros configured */
extern const MY_drf_pref_set MY_drf_sheet_check_dims;          /* EDM sheet check and offset dimensions; decimals by caller */
extern const MY_drf_pref_set MY_drf_sheet_insert_labels;       /* labels of the imported insert views */

KX_END_C

#endif
