/* The electrode analysis of the data listing: an electrode's burn direction
   and reference point from a side diagonal drawn on its layer, its marked
   EDM-direction face, or a reference face that carries a side diagonal.
   Routines answer 1 for success and 0 for failure. */
#ifndef KX_ELEC_DATA_ANALYSIS_H
#define KX_ELEC_DATA_ANALYSIS_H

#include "uf_defs.h"

KX_BEGIN_C

/* What the analysis found of one electrode. */
typedef struct elec_analy_record {
  tag_t solid;
  tag_t line;              /* the side diagonal used; 0 for the EDM-direction face */
  int dir;                 /* direction code of the burn direction */
  double elec_point[3];    /* the reference point */
  double box_min[3];
  double box_max[3];
  double att_side_pt[3];   /* the solid's real attributes s_x, s_y, s_z */
  char have_side_pt;       /* s_x is a real attribute of the solid */
  char found;              /* a side diagonal or the EDM-direction face gave the result */
} elec_analy_record;

/* Clears the record; 1. */
int MY_init_elec_analy_data(elec_analy_record *rec);

/* The direction code of the first side of the box (greatest Z, least Z,
   least Y, greatest Y, greatest X, least X) whose corners the extent
   matches within tol in every coordinate; 0 when it spans none. */
int box_side_spanned(const double extent_min[3], const double extent_max[3], const double box_min[3],
                     const double box_max[3], double tol);

/* 1 when the two corners match within tol in every coordinate. */
int extent_matches(const double a_min[3], const double a_max[3], const double b_min[3], const double b_max[3],
                   double tol);

/* The analysis with box kind 1 (edge points), 2 (edge boxes) or 3 (edge
   boxes and isoclines; only this kind shows why nothing was found); 0 when
   this kind finds no reference. A side point whose look-up or read fails
   is left out, reported and counted (MY_attribute_call_failures). */
int MY_analy_elec_data(tag_t solid, elec_analy_record *rec, int kind);

KX_END_C

#endif
