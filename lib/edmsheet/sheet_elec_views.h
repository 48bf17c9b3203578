/* The check dimensions of an electrode's own views on an EDM sheet (the
   views themselves are declared in sheet_builders.h). Each works on the
   current drawing, leaves the drafting preferences as it found them, hangs
   each end of a dimension on a straight edge at the measured side of the
   box or, where the side has none, on a temporary point on layer 253, and
   colours the dimensions with the electrode-check colour when the dialog's
   note colours are on. */
#ifndef KX_SHEET_ELEC_VIEWS_H
#define KX_SHEET_ELEC_VIEWS_H

#include "sheet_builders.h"

/* The layer of the temporary points the dimensions hang on. */
#define SHEET_TEMP_POINT_LAYER 253

/* Size across and up the top view and height in the side view of the
   electrode box, then of its body box (the body only when the record's
   distance-method flag is clear), measured along the absolute axes that the
   direction code's views show; the step dimensions follow when the dialog's
   step switch is on. projection: where the side view stands (2 right, 3
   below). 1 when done (also when the code is outside +-1..3: nothing made);
   0 when "draw_dim_arrow_type:" cannot be read or an edge finder fails. */
int sheet_create_elec_check_dim(tag_t drawing, tag_t top_view, tag_t side_view, int dir, int projection,
                          const double box_min[3], const double box_max[3], elec_edm_record elec);
/* The same for views that look along an electrode's own axes (rows X, Y, Z
   from the absolute origin): the record's boxes and its direction code are
   given along them; no step dimensions. */
int sheet_create_elec_check_dim_along(tag_t drawing, tag_t top_view, tag_t side_view, int projection,
                                      elec_edm_record elec, const double axes[9]);
/* The same six measured in the sheet frame (the run's sheet_math), the top
   view looking along its Z whatever the direction code. */
int sheet_create_elec_check_dim_csys(tag_t drawing, tag_t top_view, tag_t side_view, int dir, int projection,
                               const double box_min[3], const double box_max[3], elec_edm_record elec);
/* The same for an electrode analysed in its own axes (box_matrix), measured
   in the frame of its top view (X reversed); the body only when the
   record's body-matches-box flag is clear; the edge-vertex dimensions
   follow when the step switch is on. box_min, box_max: as the caller holds
   them, handed to the edge-vertex dimensions. */
int sheet_create_elec_check_dim_dist(tag_t drawing, tag_t top_view, tag_t side_view, int projection,
                               const double box_min[3], const double box_max[3], elec_dist_record elec);
/* Two dimensions on the top view between the electrode box and its body box
   in the same frame: across their X-max sides and up their Y-min sides; the
   vertical one 6 further right when shift is set. 1, or 0 when
   "draw_dim_arrow_type:" cannot be read (nothing changed). */
int sheet_create_edge_vert_dim(tag_t drawing, tag_t top_view, int projection, const double box_min[3],
                         const double box_max[3], elec_dist_record elec, const mr_box_edges *box_edges,
                         const mr_box_edges *body_edges, int shift);

/* One of an electrode's own views as the EDM sheet shows it: only the
   electrode's layer, the layer's other objects erased (blanked ones too)
   but keep_point, hidden lines dashed, bounded round the box c1..c2 with the
   views' margin and moved so that the box's centre stands at centre. With
   base NULL_TAG the model view is imported at scale; else the view is
   projected from base (projection: the host's direction, at base's scale).
   NULL_TAG when the settings cannot be read or the view cannot be made. */
tag_t sheet_place_elec_view(tag_t drawing, tag_t model_view, tag_t base, int projection, tag_t elec, tag_t keep_point,
                            double scale, const double c1[3], const double c2[3], const double centre[2]);

#endif
