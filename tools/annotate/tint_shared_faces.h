/* The run of the shared-face tint: electrode faces lying on insert faces
   are coloured (and the insert faces, on request), copied as sheets to a
   layer, and their colour carried to the matching faces of twin features
   of the same electrode. */
#ifndef KX_TINT_SHARED_FACES_H
#define KX_TINT_SHARED_FACES_H

#include "uf_defs.h"

KX_BEGIN_C

/* What the dialog asks of one run. */
typedef struct tint_settings {
  int tint_inserts;   /* TOGGLE_10 */
  int insert_colour;  /* CTOL_12 */
  int tint_elecs;     /* TOGGLE_13 */
  int elec_colour;    /* CTOL_14 */
  int tint_twins;     /* TOGGLE_16 */
  int copy_faces;     /* TOGGLE_17 */
  int copy_layer;     /* INT_18, 1..256 */
  int copy_colour;    /* CTOL_20 */
  double copy_offset; /* REAL_21; 0: no offset copies */
} tint_settings;

/* Colours, copies and carries as the settings say; nothing when either
   count is below 1. 1 when it ran; 0 when a copy layer outside 1..256 was
   refused with a message, or when the twins are asked for and a read of an
   electrode's base or regions failed (reported, then said), both before
   anything changed; 0 also after a message when a read, colour or copy of
   the run failed (reported) or memory ran out: what it changed is the
   caller's to take back. */
int tint_shared_faces(const tint_settings *settings, const tag_t *inserts, int insert_count, const tag_t *elecs,
                       int elec_count);

/* 1 when the centre (in parameters) of elec_face lies within 0.01 of
   insert_face and the normals there are equal or opposite within 0.005 per
   component; 0 otherwise or when an evaluation fails. */
int faces_coincide(tag_t elec_face, tag_t insert_face);

/* The base bottom face (flat, at the solid's bottom, spanning its whole X
   and Y extent) and the base EDM face (flat, the same X and Y extent, not
   at the top) of an electrode, by box method 1 (edges), 2 (edge boxes) or 3
   (isoclines). 1 with both; with the EDM face 0 when missing: 1 for method
   3, 0 for the others. 0 after a message for a tag that is no solid. */
int analyse_elec_base_faces(tag_t solid, int method, tag_t *bottom_face, tag_t *edm_face);

KX_END_C

#endif
