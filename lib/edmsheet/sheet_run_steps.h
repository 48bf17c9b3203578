/* The steps of the sheet run that the driver calls: the checks on
   electrodes and inserts, the electrode list, the insert box, groups and
   sheet coordinate system, clamps, insert marks, centring data and page
   notes (the steps of the library it shares with the builders:
   sheet_steps.h). They read and write the run's state (sheet_run_state()).
   Results are 1 to go on, 0 to stop (after the step's own message) unless
   stated. */
#ifndef KX_SHEET_RUN_STEPS_H
#define KX_SHEET_RUN_STEPS_H

#include "sheet_builders.h"
#include "sheet_library.h"
#include "sheet_run.h"
#include "sheet_steps.h"

/* The solids of layers (sheet_is_layer_elec_solid and its tests): sheet_library.h. */

/* ---- Pre-checks (more in sheet_run.h: those the OK step calls) ------------- */

/* Electrodes without, or with differing, centring sphere diameters are listed
   and asked about; 0 when the user quits. */
int check_elec_fz_sphere_dia(const elec_edm_record *list);
/* Lists the layers of electrodes without the machine Z-axis centring point;
   1 when every electrode has it. */
int check_elec_fz_z_axis_point(const elec_edm_record *list);
/* The insert origin test of the run: 1 when it passes, 0 with the hint in
   hint (room for FRAME_TEXT_BUFSIZE bytes). */
int hint_edm_origin_position(const double box_min[3], const double box_max[3], double tol, char *hint);
/* 1 when the origin's XY lies (within tol) on a corner, an edge middle or the
   centre of the box; mapped into the sheet system when the WCS switch is on. */
int is_point_at_box_corner_xy(const double origin[3], const double box_min[3], const double box_max[3], double tol);
/* 1 when the origin's Z lies (within tol) at the box's bottom or top. */
int is_point_at_box_z_level(const double origin[3], const double box_min[3], const double box_max[3], double tol);
/* ---- Electrode list -------------------------------------------------------- */

/* The electrodes of the layers first..last, analysed, in layer order (and by
   direction code within a layer); 1 and the list in *head (empty when last <
   first), 0 after a message (nothing given out). */
int check_ele(int first_layer, int last_layer, elec_edm_record **head);
/* The same for picked solids, in layer order then pick order; on 0 *head
   holds what was built (the caller frees it). */
int check_ele_display(const tag_t *solids, int count, elec_edm_record **head);
/* Frees a list built by the two above. */
void free_elec_list(elec_edm_record *head);

/* ---- Clamps ---------------------------------------------------------------- */

/* Appends a clamp (or bottom block) entry of the solid to the list: 1; 0
   when its box cannot be had or memory runs out (said); -1 when a read it
   needed failed (reported), nothing appended. */
int add_clamp_de_struct_to_lis(tag_t solid, clamp_entry **list, int layer);
/* Checks that each electrode names exactly one clamp of its layer and moves
   EDM points to the clamps when asked; 0 when the run stops. */
int check_elec_de_clamp_and_replace_edm_p(elec_edm_record *head);

/* ---- Insert box, groups, sheet coordinate system --------------------------- */

int mr_layer_min_ma(const int *layers, double box_min[3], double box_max[3], const tag_t *picked, int count);
/* The visible insert solids of the layers in host memory (UF_free). */
int ask_mr_layer_solids(const int *layers, tag_t **solids, int *count);
int mr_group_min_ma(void);
int create_mr_group_ori_points(void);
int apply_sheet_datum_attrs(const int *layers);
int prepare_sheet_wcs(void);
/* The view scale that fits the insert's top and front views; 0 for an
   unknown site code or a missing key. elecs: up to 100, ended by null. */
int get_mr_view_space_and_bound(int use_elecs, elec_edm_record *const *elecs, const double box_min[3],
                                const double box_max[3], int site_code, double *scale);

/* ---- Insert marks ---------------------------------------------------------- */

void get_mr_base_point(void);
/* The base point of the candidate with the largest box that carries the
   MR_BASE_POINT_* attributes (the first 1000 looked at) into the context. */
void sheet_get_mr_base_point(sheet_context *ctx, const tag_t *candidates, int count);
int ask_mr_kt_dim_faces(const tag_t *solids, int count, tag_t **faces, int *face_count);
int collect_face_props_list(const tag_t *faces, int count, mr_dim_face **head, const math_csys_record *csys);
/* As collect_face_props_list into three lists at once, each record with the
   edges of its view: top, front and side (the lists may stay empty). 1. */
int collect_face_props_lists(const tag_t *faces, int count, mr_dim_face **top, mr_dim_face **front,
                             mr_dim_face **side, const math_csys_record *csys);
int create_mr_compute_rate_points(const int *layers, const mr_box_edges *top, const mr_box_edges *front,
                                  const tag_t *solids, int count, const double box_min[3], const double box_max[3],
                                  mr_compute_rate_points *out, tag_t csys);
void collect_marked_xd_slope_planes(const tag_t *solids, int count, xd_slope_plane **list);
void find_xd_slope_planes(const tag_t *solids, int count, xd_slope_plane **list);

/* ---- Centring data --------------------------------------------------------- */

/* Fills the centring record from the first insert solid with MR_FZ_TYPE; 0
   when it is missing or incomplete (the run then writes no centring file). */
int get_mr_fz_data(mr_fz_record *record, const double box_min[3], const double box_max[3]);

/* ---- Page notes and sheet preferences (sheet_page_note.cpp) -------------- */

/* "first i/n second" on every sheet of the run's sheet list (nothing when a
   text or key is missing); the lettering preferences are given back. */
void create_sheet_page_note(void);
/* Sets integer drafting preferences 79, 82, 85 (set_three) and 88 (set_one). */
int set_drf_pref_values(int set_one, int value_one, int set_three, int value_three);
/* The drafting preferences the sheet contents are drawn with. */
int sheet_set_drf_prefs(void);

#endif
