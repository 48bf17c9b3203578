/* A test-only command that builds or completes parts for the sheet run's
   scenarios:
     ufusr: two mould inserts on layer 1, INSERT_A (0..120 x 0..80 x 0..40)
       with the pocket POCKET_A (35..60 x 25..55, 15 deep from the top) and
       INSERT_B (200..320) with POCKET_C (235..260 x 25..55), both marked
       IS_MR, INSERT_B with its EDM origin (200, 0, 40) (MR_EDM_ORI_X, _Y,
       _Z); layer 1 is the work layer;
     ufusr_layer_11: INSERT_A alone, with layer 11 as the work layer, so that
       the workflow's electrodes land on a layer of their own;
     ufusr_text_above_leader: the same, with the part's labels set to put
       their text above the leader;
     ufusr_side_pocket: INSERT_A as ufusr_layer_11 makes it, with a second
       pocket POCKET_S in its +X side (y 25..55, z 10..30, 15 deep), so
       that the workflow makes an electrode burning along X;
     ufusr_every_side_pocket: the insert of ufusr_side_pocket with a
       pocket in each other side as well: POCKET_D in the bottom (35..60 x
       25..55, z 0..15), POCKET_F in the front (x 70..100, y 0..15), POCKET_B
       in the back (x 70..100, y 65..80), both z 10..30, and POCKET_L in the
       -X side (y 25..55, z 10..30, 15 deep), so that the workflow's
       electrodes burn in each of the six directions;
     ufusr_front_pocket_marked: the same insert, marked HAVE_CORE_POCKET_GAUGE_PLANE,
       with the faces of POCKET_F marked MR_KT_DIM_FACE;
     ufusr_side_pocket_centring: the insert of ufusr_side_pocket with the
       centring data ufusr_centring gives INSERT;
     ufusr_round: a round insert INSERT_R (diameter 100, axis (60, 40),
       z 0..40, IS_MR) with POCKET_A as INSERT_A has it, on layer 1, and
       layer 11 as the work layer;
     ufusr_unnamed: INSERT_A and, on layer 2, an electrode-sized block
       without a name;
     ufusr_clamp: on a part holding the electrode E1, a clamp block on E1's
       layer (IS_CLAMP, CLAMP_DE_ID 7, CLAMP_NAME C7) set 6 mm off E1's
       centre in X, and E1 naming it;
     ufusr_lifter: INSERT_A cut from below by a slope face that rises 10
       degrees to the right (z 0 at x 0 to about 21.2 at x 120, normal in the
       XZ plane, looking down), so the front view sees it edge-on; layer 11
       is the work layer;
     ufusr_lifter_marked: the same, the slope face marked as the lifter's
       (SOLID_HAVE_XD_SLOPE_PLANE, XD_SLOPE_PLANE);
     ufusr_centring_unknown: INSERT_A as ufusr_layer_11 makes it, with the
       centring data of a pattern the shop does not know (12): the sphere
       of 10 and the Z point only;
     ufusr_centring_incomplete: INSERT_A as ufusr_layer_11 makes it, with
       the centring data of a four-sided pattern that lacks its Y points;
     ufusr_centring: on a part holding INSERT (0..120 x 0..80 x 0..40), the
       centring data of a four-sided pattern with a sphere of 10;
     ufusr_check_sheet: on a part holding the workflow's electrode E1, a
       copy of E1 turned 90 degrees about Z on E1's layer (80 further in X)
       and, on layer 12, the electrode E2 (E1 moved 160 in X) with a round
       through hole of 6 along Z at its middle, the check point 01 and spark
       attributes of its own;
     ufusr_drawing_c999: a drawing C999_A (A4) in the part;
     ufusr_drawing_dotdot: the part's first drawing renamed "..\x", a name
       that would climb out of a folder;
     ufusr_drawing_com1: the part's first drawing renamed "COM1", a name
       Windows opens as a serial port;
     ufusr_rename_copy: the second body named E1 renamed E9;
     ufusr_multi_unit_without_vectors: on a part holding E1, E1 marked a
       multi-unit electrode without its row and column vectors;
     ufusr_unname_e2: the body E2 without its name;
     ufusr_imported_insert: the body INSERT without its name and its IS_MR
       marker, as an insert read from another system comes in;
     ufusr_imported_insert_stray: the same, with an unnamed 10 x 10 x 10
       block at (150, 0, 0) on layer 1 beside it;
     ufusr_hole_in_copy: a round through hole of 6 along Z at the middle of
       the second body named E1;
     ufusr_cone_hole_in_e2: E2's round hole replaced by a conical one along
       Z, 8 across at E2's bottom and tapering 2 degrees upwards;
     ufusr_chart_seven, ufusr_chart_twelve, ufusr_chart_twenty_five: on a
       part holding the workflow's electrode E1 (layer 11), copies of E1 with
       its marks, each 30 further in X, all named E1 with a centring sphere
       of 10: seven on layer 11; twelve on layers 11, 11, 11, 12, 12, 13,
       13, 13, 14, 14, 15, 15; twenty-five, five on each of layers 11 to 15;
     ufusr_layer_101: on a part holding the workflow's electrode E1 on
       layer 11, 100 copies of it there (as the charts' copies are made);
     ufusr_chart_datum: the charts' sheet datum (60, 40, 40) on INSERT_A;
     ufusr_ten_pockets: INSERT_T (0..300 x 0..140 x 0..40, IS_MR) with ten
       pockets POCKET_1 to POCKET_10 (20 x 20, 15 deep), in two rows of five
       60 apart, on layer 1, and layer 11 as the work layer: ten electrodes
       at ten places on one sheet;
     ufusr_grid_pockets: INSERT_G (0..400 x 0..200 x 0..60, IS_MR) with
       ten pockets POCKET_1 to POCKET_10 (20 x 20, 15 deep) in two rows of
       five 80 apart, the third a large one (150..210 x 110..180, 40
       deep), on layer 1, and layer 11 as the work layer;
     ufusr_grid_wide_pockets: the same grid with the third pocket 80 x 60
       (150..230 x 110..170), 20 deep;
     ufusr_ten_wide_pockets: INSERT_T as ufusr_ten_pockets makes it with
       the third pocket 80 x 60 (110..190 x 70..130), 20 deep;
     ufusr_grid_layers: each electrode En (its body, its feature and the
       lines it holds) onto the layer 10 + n, one electrode a layer;
     ufusr_note_data: every body named E and a number (the workflow's
       electrodes) gets
       the shop's note data a busy sheet shows: the inlay inserts INS-A1 and
       INS-B2, a remark, machining, model and technology notes, two extra
       notes, clamp type and name with both interference marks, and the
       wire-cut, inspection and clearance switches. */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_object_types.h"
#include "uf_draw.h"
#include "uf_trns.h"
#include "uf_ui.h"

namespace {

bool failed = false;

void check(int code, const char *what) {
  if (code == 0) return;
  char line[256];
  std::snprintf(line, sizeof line, "sheet_run_scene: %s failed (%d)\n", what, code);
  UF_UI_write_listing_window(line);
  failed = true;
}

tag_t block(const double lo[3], const double hi[3]) {
  char sizes[3][32];
  char *edges[3];
  for (int i = 0; i < 3; ++i) {
    std::snprintf(sizes[i], sizeof sizes[i], "%g", hi[i] - lo[i]);
    edges[i] = sizes[i];
  }
  double corner[3] = {lo[0], lo[1], lo[2]};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  check(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature), "block");
  check(UF_MODL_ask_feat_body(feature, &body), "block body");
  return body;
}

/* Names the faces of the body that lie inside the box. */
void name_faces_inside(tag_t body, const double lo[3], const double hi[3], const char *name) {
  uf_list_p_t faces = nullptr;
  int count = 0;
  check(UF_MODL_ask_body_faces(body, &faces), "faces");
  UF_MODL_ask_list_count(faces, &count);
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    double box[6];
    UF_MODL_ask_list_item(faces, i, &face);
    if (UF_MODL_ask_bounding_box(face, box) != 0) continue;
    bool inside = true;
    for (int k = 0; k < 3 && inside; ++k)
      inside = box[k] >= lo[k] - 1e-6 && box[k + 3] <= hi[k] + 1e-6;
    if (inside) UF_OBJ_set_name(face, name);
  }
  UF_MODL_delete_list(&faces);
}

/* Cuts the box out of the insert and drops the features' parameters, so
   the insert is a plain body. */
void cut_box(tag_t insert, const double lo[3], const double hi[3], const char *what) {
  check(UF_MODL_subtract_bodies(insert, block(lo, hi)), what);
  uf_list_p_t bodies = nullptr;
  UF_MODL_create_list(&bodies);
  UF_MODL_put_list_item(bodies, insert);
  UF_MODL_delete_body_parms(bodies);
  UF_MODL_delete_list(&bodies);
}

/* The insert as a plain body (no parameters), named, coloured and marked
   IS_MR. */
void finish_insert(tag_t insert, const char *name) {
  uf_list_p_t bodies = nullptr;
  UF_MODL_create_list(&bodies);
  UF_MODL_put_list_item(bodies, insert);
  UF_MODL_delete_body_parms(bodies);
  UF_MODL_delete_list(&bodies);
  check(UF_OBJ_set_name(insert, name), "name");
  UF_OBJ_set_color(insert, 87);
  check(set_obj_string_att(insert, "IS_MR", "1") ? 0 : 1, "IS_MR");
}

/* An insert from x0 with one pocket from px (25 x 30, 15 deep). */
void insert_with_pocket(double x0, double px, const char *name, const char *pocket_name) {
  const double lo[3] = {x0, 0, 0}, hi[3] = {x0 + 120, 80, 40};
  tag_t insert = block(lo, hi);
  const double plo[3] = {px, 25, 25}, phi[3] = {px + 25, 55, 41};
  tag_t tool = block(plo, phi);
  check(UF_MODL_subtract_bodies(insert, tool), "pocket");
  finish_insert(insert, name);
  const double flo[3] = {px, 25, 25}, fhi[3] = {px + 25, 55, 40};
  name_faces_inside(insert, flo, fhi, pocket_name);
}

tag_t body_named(const char *name) {
  tag_t object = NULL_TAG;
  UF_OBJ_cycle_by_name_and_type(UF_ASSEM_ask_work_part(), name, UF_solid_type, FALSE, &object);
  return object;
}

/* The layer the object is on (its display properties read). */
int layer_of(tag_t object) {
  UF_OBJ_disp_props_t props;
  std::memset(&props, 0, sizeof props);
  check(UF_OBJ_ask_display_properties(object, &props), "layer");
  return props.layer;
}

/* Every object on the layer, in the layer's order. */
std::vector<tag_t> objects_on_layer(int layer) {
  std::vector<tag_t> objects;
  for (tag_t o = NULL_TAG; UF_LAYER_cycle_by_layer(layer, &o) == 0 && o != NULL_TAG;) objects.push_back(o);
  return objects;
}

void finish(const char *what) {
  if (failed) {
    char message[128];
    std::snprintf(message, sizeof message, "sheet_run_scene: %s is incomplete (see the listing)", what);
    uc1601(message, 1);
  }
}

void real_attr(tag_t object, const char *title, double value) {
  check(set_obj_real_attr(object, title, value) ? 0 : 1, title);
}

/* A touch point of the centring data: its point and outward normal. */
void touch(tag_t insert, const char *stem, const double p[3], const double n[3]) {
  const char axes[3] = {'X', 'Y', 'Z'};
  char title[64];
  for (int i = 0; i < 3; ++i) {
    std::snprintf(title, sizeof title, "%s_%c", stem, axes[i]);
    real_attr(insert, title, p[i]);
    std::snprintf(title, sizeof title, "%s_NORM_%c", stem, axes[i]);
    real_attr(insert, title, n[i]);
  }
}

const double kSlopeDegrees = 10;

/* Cuts the wedge below the slope out of INSERT_A (a triangle in XZ drawn
   past the insert's sides in Y and extruded along Y); the slope face is
   returned. */
tag_t cut_lifter_slope(tag_t insert) {
  const double rise = 120 * std::tan(kSlopeDegrees * 3.14159265358979323846 / 180);
  const double xz[3][2] = {{0, 0}, {120, 0}, {120, rise}};
  uf_list_p_t profile = nullptr, features = nullptr;
  UF_MODL_create_list(&profile);
  tag_t lines[3];
  for (int i = 0; i < 3; ++i) {
    UF_CURVE_line_t l = {{xz[i][0], -1, xz[i][1]}, {xz[(i + 1) % 3][0], -1, xz[(i + 1) % 3][1]}};
    check(UF_CURVE_create_line(&l, &lines[i]), "slope profile");
    UF_MODL_put_list_item(profile, lines[i]);
  }
  char *limits[2] = {(char *)"0", (char *)"82"};
  double origin[3] = {0, 0, 0}, along_y[3] = {0, 1, 0};
  check(UF_MODL_create_extruded(profile, (char *)"0", limits, origin, along_y, UF_NULLSIGN, &features), "wedge");
  tag_t feature = NULL_TAG, wedge = NULL_TAG;
  UF_MODL_ask_list_item(features, 0, &feature);
  check(UF_MODL_ask_feat_body(feature, &wedge), "wedge body");
  UF_MODL_delete_list(&features);
  UF_MODL_delete_list(&profile);
  for (tag_t line : lines) UF_OBJ_delete_object(line);
  check(UF_MODL_subtract_bodies(insert, wedge), "slope cut");
  uf_list_p_t bodies = nullptr;
  UF_MODL_create_list(&bodies);
  UF_MODL_put_list_item(bodies, insert);
  UF_MODL_delete_body_parms(bodies);
  UF_MODL_delete_list(&bodies);
  // The slope face: the planar face whose normal looks down and to +X.
  uf_list_p_t faces = nullptr;
  int count = 0;
  tag_t slope = NULL_TAG;
  UF_MODL_ask_body_faces(insert, &faces);
  UF_MODL_ask_list_count(faces, &count);
  for (int i = 0; i < count && slope == NULL_TAG; ++i) {
    tag_t f = NULL_TAG;
    int type = 0, norm_dir = 0;
    double p[3], d[3], box[6], r = 0, rd = 0;
    UF_MODL_ask_list_item(faces, i, &f);
    if (UF_MODL_ask_face_data(f, &type, p, d, box, &r, &rd, &norm_dir) != 0 || type != UF_MODL_PLANAR_FACE) continue;
    if (d[0] * norm_dir > 0.1 && d[2] * norm_dir < -0.5) slope = f;
  }
  UF_MODL_delete_list(&faces);
  if (slope == NULL_TAG) check(1, "slope face");
  return slope;
}

void lifter_insert(bool marked) {
  insert_with_pocket(0, 35, "INSERT_A", "POCKET_A");
  tag_t insert = body_named("INSERT_A");
  tag_t slope = cut_lifter_slope(insert);
  if (marked && slope != NULL_TAG) {
    check(MY_set_obj_int_attr(insert, "SOLID_HAVE_XD_SLOPE_PLANE", 1) ? 0 : 1, "SOLID_HAVE_XD_SLOPE_PLANE");
    check(MY_set_obj_int_attr(slope, "XD_SLOPE_PLANE", 1) ? 0 : 1, "XD_SLOPE_PLANE");
  }
  check(UF_LAYER_set_status(11, UF_LAYER_WORK_LAYER), "work layer");
  finish("the lifter insert");
}

}  // namespace

KX_EXPORT void ufusr_lifter(char *, int *, int) {
  if (UF_initialize() != 0) return;
  lifter_insert(false);
  UF_terminate();
}

KX_EXPORT void ufusr_lifter_marked(char *, int *, int) {
  if (UF_initialize() != 0) return;
  lifter_insert(true);
  UF_terminate();
}

KX_EXPORT void ufusr(char *, int *, int) {
  if (UF_initialize() != 0) return;
  insert_with_pocket(0, 35, "INSERT_A", "POCKET_A");
  insert_with_pocket(200, 235, "INSERT_B", "POCKET_C");
  // INSERT_B has the EDM origin the dialog's group origin button stores: its
  // top corner nearest the absolute origin.
  tag_t b = body_named("INSERT_B");
  real_attr(b, "MR_EDM_ORI_X", 200);
  real_attr(b, "MR_EDM_ORI_Y", 0);
  real_attr(b, "MR_EDM_ORI_Z", 40);
  check(UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER), "work layer");
  finish("the two inserts");
  UF_terminate();
}

KX_EXPORT void ufusr_layer_11(char *, int *, int) {
  if (UF_initialize() != 0) return;
  insert_with_pocket(0, 35, "INSERT_A", "POCKET_A");
  check(UF_LAYER_set_status(11, UF_LAYER_WORK_LAYER), "work layer");
  finish("the insert");
  UF_terminate();
}

/* INSERT_A with POCKET_A and the side pocket POCKET_S; layer 11 the work layer. */
tag_t side_pocket_insert(void) {
  insert_with_pocket(0, 35, "INSERT_A", "POCKET_A");
  tag_t insert = body_named("INSERT_A");
  const double plo[3] = {105, 25, 10}, phi[3] = {121, 55, 30};
  cut_box(insert, plo, phi, "side pocket");
  const double flo[3] = {105, 25, 10}, fhi[3] = {120, 55, 30};
  name_faces_inside(insert, flo, fhi, "POCKET_S");
  check(UF_LAYER_set_status(11, UF_LAYER_WORK_LAYER), "work layer");
  return insert;
}

KX_EXPORT void ufusr_side_pocket(char *, int *, int) {
  if (UF_initialize() != 0) return;
  side_pocket_insert();
  finish("the insert with a side pocket");
  UF_terminate();
}

/* Cuts a pocket of the box lo..hi open on one side (the cut runs 1 past
   that side, given by the axis and the bound it opens) and names its faces. */
void cut_open_pocket(tag_t insert, const double lo[3], const double hi[3], int axis, bool at_low, const char *name) {
  double clo[3] = {lo[0], lo[1], lo[2]}, chi[3] = {hi[0], hi[1], hi[2]};
  if (at_low) clo[axis] -= 1; else chi[axis] += 1;
  cut_box(insert, clo, chi, name);
  name_faces_inside(insert, lo, hi, name);
}

tag_t every_side_pocket_insert(void) {
  tag_t insert = side_pocket_insert();
  const double dlo[3] = {35, 25, 0}, dhi[3] = {60, 55, 15};
  cut_open_pocket(insert, dlo, dhi, 2, true, "POCKET_D");
  const double flo[3] = {70, 0, 10}, fhi[3] = {100, 15, 30};
  cut_open_pocket(insert, flo, fhi, 1, true, "POCKET_F");
  const double blo[3] = {70, 65, 10}, bhi[3] = {100, 80, 30};
  cut_open_pocket(insert, blo, bhi, 1, false, "POCKET_B");
  const double llo[3] = {0, 25, 10}, lhi[3] = {15, 55, 30};
  cut_open_pocket(insert, llo, lhi, 0, true, "POCKET_L");
  return insert;
}

KX_EXPORT void ufusr_every_side_pocket(char *, int *, int) {
  if (UF_initialize() != 0) return;
  every_side_pocket_insert();
  finish("the insert with a pocket in every side");
  UF_terminate();
}

/* The faces of the front pocket marked for dimensions, as the pocket gauge
   command leaves them. */
KX_EXPORT void ufusr_front_pocket_marked(char *, int *, int) {
  if (UF_initialize() != 0) return;
  tag_t insert = every_side_pocket_insert();
  check(set_obj_string_att(insert, "HAVE_CORE_POCKET_GAUGE_PLANE", "1") ? 0 : 1, "gauge mark");
  uf_list_p_t faces = nullptr;
  check(UF_MODL_ask_body_faces(insert, &faces), "faces");
  int n = 0;
  UF_MODL_ask_list_count(faces, &n);
  for (int i = 0; i < n; ++i) {
    tag_t face = NULL_TAG;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_MODL_ask_list_item(faces, i, &face);
    if (UF_OBJ_ask_name(face, name) == 0 && std::strcmp(name, "POCKET_F") == 0)
      check(set_obj_string_att(face, "MR_KT_DIM_FACE", "1") ? 0 : 1, "face mark");
  }
  UF_MODL_delete_list(&faces);
  finish("the front pocket's marked faces");
  UF_terminate();
}

KX_EXPORT void ufusr_round(char *, int *, int) {
  if (UF_initialize() != 0) return;
  double origin[3] = {60, 40, 0}, axis[3] = {0, 0, 1};
  char height[] = "40", diameter[] = "100";
  tag_t feature = NULL_TAG, insert = NULL_TAG;
  check(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, axis, &feature), "cylinder");
  check(UF_MODL_ask_feat_body(feature, &insert), "cylinder body");
  const double plo[3] = {35, 25, 25}, phi[3] = {60, 55, 41};
  check(UF_MODL_subtract_bodies(insert, block(plo, phi)), "pocket");
  uf_list_p_t bodies = nullptr;
  UF_MODL_create_list(&bodies);
  UF_MODL_put_list_item(bodies, insert);
  UF_MODL_delete_body_parms(bodies);
  UF_MODL_delete_list(&bodies);
  check(UF_OBJ_set_name(insert, "INSERT_R"), "name");
  check(set_obj_string_att(insert, "IS_MR", "1") ? 0 : 1, "IS_MR");
  const double flo[3] = {35, 25, 25}, fhi[3] = {60, 55, 40};
  name_faces_inside(insert, flo, fhi, "POCKET_A");
  check(UF_LAYER_set_status(11, UF_LAYER_WORK_LAYER), "work layer");
  finish("the round insert");
  UF_terminate();
}

KX_EXPORT void ufusr_unnamed(char *, int *, int) {
  if (UF_initialize() != 0) return;
  insert_with_pocket(0, 35, "INSERT_A", "POCKET_A");
  const double lo[3] = {40, 30, 30}, hi[3] = {55, 50, 50};
  check(UF_OBJ_set_layer(block(lo, hi), 2), "layer");
  check(UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER), "work layer");
  finish("the unnamed solid");
  UF_terminate();
}

KX_EXPORT void ufusr_clamp(char *, int *, int) {
  if (UF_initialize() != 0) return;
  tag_t elec = body_named("E1");
  double lo[3], hi[3];
  if (elec == NULL_TAG || !MY_obj_box(elec, lo, hi)) {
    uc1601("sheet_run_scene: no electrode E1", 1);
    UF_terminate();
    return;
  }
  const int elec_layer = layer_of(elec);
  double cx = (lo[0] + hi[0]) / 2 + 6, cy = (lo[1] + hi[1]) / 2;
  const double clo[3] = {cx - 10, cy - 10, hi[2]}, chi[3] = {cx + 10, cy + 10, hi[2] + 30};
  tag_t clamp = block(clo, chi);
  check(UF_OBJ_set_layer(clamp, elec_layer), "clamp layer");
  check(UF_OBJ_set_name(clamp, "CLAMP_7"), "clamp name");
  check(set_obj_string_att(clamp, "IS_CLAMP", "1") ? 0 : 1, "IS_CLAMP");
  for (tag_t t : {clamp, elec}) {
    check(MY_set_obj_int_attr(t, "CLAMP_DE_ID", 7) ? 0 : 1, "CLAMP_DE_ID");
    check(set_obj_string_att(t, "CLAMP_NAME", "C7") ? 0 : 1, "CLAMP_NAME");
  }
  finish("the clamp");
  UF_terminate();
}

/* The centring data of a four-sided pattern with a sphere of 10 on the
   insert (0..120 x 0..80 x 0..40). */
void four_sided_centring(tag_t insert) {
  check(MY_set_obj_int_attr(insert, "MR_FZ_TYPE", 0) ? 0 : 1, "MR_FZ_TYPE");
  real_attr(insert, "MR_FZ_SPHERE_DIA", 10);
  const double x1[3] = {120, 40, 20}, nx1[3] = {1, 0, 0}, x2[3] = {0, 40, 20}, nx2[3] = {-1, 0, 0};
  const double y1[3] = {60, 80, 20}, ny1[3] = {0, 1, 0}, y2[3] = {60, 0, 20}, ny2[3] = {0, -1, 0};
  const double z[3] = {10, 10, 40}, nz[3] = {0, 0, 1};
  touch(insert, "MR_FZ_X_AXIS_PT1", x1, nx1);
  touch(insert, "MR_FZ_X_AXIS_PT2", x2, nx2);
  touch(insert, "MR_FZ_Y_AXIS_PT1", y1, ny1);
  touch(insert, "MR_FZ_Y_AXIS_PT2", y2, ny2);
  touch(insert, "MR_FZ_Z_AXIS_PT", z, nz);
}

KX_EXPORT void ufusr_centring(char *, int *, int) {
  if (UF_initialize() != 0) return;
  tag_t insert = body_named("INSERT");
  if (insert == NULL_TAG) {
    uc1601("sheet_run_scene: no INSERT", 1);
    UF_terminate();
    return;
  }
  four_sided_centring(insert);
  finish("the centring data");
  UF_terminate();
}

KX_EXPORT void ufusr_side_pocket_centring(char *, int *, int) {
  if (UF_initialize() != 0) return;
  four_sided_centring(side_pocket_insert());
  finish("the insert with a side pocket and its centring data");
  UF_terminate();
}

KX_EXPORT void ufusr_centring_unknown(char *, int *, int) {
  if (UF_initialize() != 0) return;
  insert_with_pocket(0, 35, "INSERT_A", "POCKET_A");
  tag_t insert = body_named("INSERT_A");
  check(MY_set_obj_int_attr(insert, "MR_FZ_TYPE", 12) ? 0 : 1, "MR_FZ_TYPE");
  real_attr(insert, "MR_FZ_SPHERE_DIA", 10);
  const double z[3] = {10, 10, 40}, nz[3] = {0, 0, 1};
  touch(insert, "MR_FZ_Z_AXIS_PT", z, nz);
  check(UF_LAYER_set_status(11, UF_LAYER_WORK_LAYER), "work layer");
  finish("the unknown centring pattern");
  UF_terminate();
}

/* A four-sided pattern whose Y touch points were never measured: the
   centring record cannot be filled, the sheets can. */
KX_EXPORT void ufusr_centring_incomplete(char *, int *, int) {
  if (UF_initialize() != 0) return;
  insert_with_pocket(0, 35, "INSERT_A", "POCKET_A");
  tag_t insert = body_named("INSERT_A");
  check(MY_set_obj_int_attr(insert, "MR_FZ_TYPE", 0) ? 0 : 1, "MR_FZ_TYPE");
  real_attr(insert, "MR_FZ_SPHERE_DIA", 10);
  const double x1[3] = {120, 40, 20}, nx1[3] = {1, 0, 0}, x2[3] = {0, 40, 20}, nx2[3] = {-1, 0, 0};
  const double z[3] = {10, 10, 40}, nz[3] = {0, 0, 1};
  touch(insert, "MR_FZ_X_AXIS_PT1", x1, nx1);
  touch(insert, "MR_FZ_X_AXIS_PT2", x2, nx2);
  touch(insert, "MR_FZ_Z_AXIS_PT", z, nz);
  check(UF_LAYER_set_status(11, UF_LAYER_WORK_LAYER), "work layer");
  finish("the incomplete centring data");
  UF_terminate();
}

/* On a part holding the electrode E1: E1 marked as a multi-unit electrode
   (IS_MORE_GEAR_ELEC 1) without its row and column vectors, so its EDM
   list row is refused. */
KX_EXPORT void ufusr_multi_unit_without_vectors(char *, int *, int) {
  if (UF_initialize() != 0) return;
  tag_t e1 = body_named("E1");
  check(e1 != NULL_TAG && MY_set_obj_int_attr(e1, "IS_MORE_GEAR_ELEC", 1) ? 0 : 1, "IS_MORE_GEAR_ELEC on E1");
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }

namespace {

/* Copies of the objects (the electrode and its marks) moved by
   the matrix onto dest_layer; the copy of elec in *copy. */
bool copy_layer(const std::vector<tag_t> &objects, tag_t elec, const double matrix[12], int dest_layer, tag_t *copy) {
  std::vector<tag_t> copies(objects.size(), NULL_TAG);
  int n = static_cast<int>(objects.size()), mode = 2, trace = 2, status = 0;
  tag_t group = NULL_TAG;
  uf5947(matrix, objects.data(), &n, &mode, &dest_layer, &trace, copies.data(), &group, &status);
  check(status, "copy");
  *copy = NULL_TAG;
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i] == elec) *copy = copies[i];
  return status == 0 && *copy != NULL_TAG;
}

}  // namespace

KX_EXPORT void ufusr_check_sheet(char *, int *, int) {
  if (UF_initialize() != 0) return;
  tag_t elec = body_named("E1");
  double lo[3], hi[3];
  if (elec == NULL_TAG || !MY_obj_box(elec, lo, hi)) {
    uc1601("sheet_run_scene: no electrode E1", 1);
    UF_terminate();
    return;
  }
  const int elec_layer = layer_of(elec);
  const double centre[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  const double z[3] = {0, 0, 1}, degrees = 90, shift[3] = {80, 0, 0}, further[3] = {160, 0, 0};
  double turn[12], move[12], turned[12];
  int status = 0;
  uf5945(centre, z, &degrees, turn, &status);
  uf5943(shift, move);
  uf5942(turn, move, turned);
  tag_t copy = NULL_TAG, e2 = NULL_TAG;
  std::vector<tag_t> objects = objects_on_layer(elec_layer);   // E1 and its marks, before any copy joins the layer
  if (copy_layer(objects, elec, turned, 0, &copy)) check(UF_OBJ_set_name(copy, "E1"), "copy name");
  double moved[12];
  uf5943(further, moved);
  if (copy_layer(objects, elec, moved, 12, &e2)) {
    check(UF_OBJ_set_name(e2, "E2"), "E2 name");
    double at[3] = {centre[0] + 160, centre[1], lo[2] - 1}, axis[3] = {0, 0, 1};
    char height[32], diameter[8] = "6";
    std::snprintf(height, sizeof height, "%g", hi[2] - lo[2] + 2);
    tag_t hole = NULL_TAG;
    check(UF_MODL_create_cylinder(UF_NEGATIVE, e2, at, height, diameter, axis, &hole), "hole");
    real_attr(e2, "CHECK_PT_01_X", centre[0] + 160 + 5);
    real_attr(e2, "CHECK_PT_01_Y", centre[1] + 4);
    real_attr(e2, "CHECK_PT_01_Z", lo[2]);
    real_attr(e2, "elec_rough_space", 0.3);
    real_attr(e2, "elec_finish_space", 0.08);
    check(MY_set_obj_int_attr(e2, "elec_rough_number", 2) ? 0 : 1, "elec_rough_number");
    check(MY_set_obj_int_attr(e2, "elec_finish_number", 3) ? 0 : 1, "elec_finish_number");
    check(MY_set_obj_int_attr(e2, "elec_type", 2) ? 0 : 1, "elec_type");
  }
  finish("the check sheet's electrodes");
  UF_terminate();
}

KX_EXPORT void ufusr_drawing_c999(char *, int *, int) {
  if (UF_initialize() != 0) return;
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = 210;
  info.size.custom_size.width = 297;
  info.drawing_scale = 1.0;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  tag_t drawing = NULL_TAG;
  check(UF_DRAW_create_drawing("C999_A", &info, &drawing), "drawing C999_A");
  finish("the drawing C999_A");
  UF_terminate();
}

static void rename_first_drawing(const char *name) {
  if (UF_initialize() != 0) return;
  int count = 0;
  tag_t *drawings = nullptr;
  check(UF_DRAW_ask_drawings(&count, &drawings), "drawings");
  if (count < 1)
    failed = true;
  else
    check(UF_DRAW_rename_drawing(drawings[0], name), "rename");
  UF_free(drawings);
  std::string what = std::string("the drawing ") + name;
  finish(what.c_str());
  UF_terminate();
}

KX_EXPORT void ufusr_drawing_dotdot(char *, int *, int) { rename_first_drawing("..\\x"); }

KX_EXPORT void ufusr_drawing_com1(char *, int *, int) { rename_first_drawing("COM1"); }

KX_EXPORT void ufusr_rename_copy(char *, int *, int) {
  if (UF_initialize() != 0) return;
  tag_t first = body_named("E1"), second = NULL_TAG, object = first;
  while (UF_OBJ_cycle_by_name_and_type(UF_ASSEM_ask_work_part(), "E1", UF_solid_type, FALSE, &object) == 0 &&
         object != NULL_TAG)
    if (object != first) second = object;
  if (second == NULL_TAG)
    failed = true;
  else
    check(UF_OBJ_set_name(second, "E9"), "rename");
  finish("the renamed copy");
  UF_terminate();
}

KX_EXPORT void ufusr_unname_e2(char *, int *, int) {
  if (UF_initialize() != 0) return;
  tag_t e2 = body_named("E2");
  if (e2 == NULL_TAG)
    failed = true;
  else
    check(UF_OBJ_set_name(e2, ""), "unname");
  finish("the unnamed E2");
  UF_terminate();
}

void strip_insert(void) {
  tag_t insert = body_named("INSERT");
  if (insert == NULL_TAG) {
    failed = true;
    return;
  }
  check(UF_OBJ_set_name(insert, ""), "unname");
  check(UF_ATTR_delete(insert, UF_ATTR_any, "IS_MR"), "IS_MR");
}

KX_EXPORT void ufusr_imported_insert(char *, int *, int) {
  if (UF_initialize() != 0) return;
  strip_insert();
  finish("the imported insert");
  UF_terminate();
}

KX_EXPORT void ufusr_imported_insert_stray(char *, int *, int) {
  if (UF_initialize() != 0) return;
  strip_insert();
  const double lo[3] = {150, 0, 0}, hi[3] = {160, 10, 10};
  tag_t stray = block(lo, hi);
  check(UF_OBJ_set_layer(stray, 1), "layer");
  finish("the imported insert with a stray block");
  UF_terminate();
}

KX_EXPORT void ufusr_cone_hole_in_e2(char *, int *, int) {
  if (UF_initialize() != 0) return;
  tag_t e2 = body_named("E2");
  double lo[3], hi[3];
  if (e2 == NULL_TAG || !MY_obj_box(e2, lo, hi)) {
    failed = true;
  } else {
    // From 1 below the bottom to 1 above the top; 8 across at the bottom.
    double height = hi[2] - lo[2] + 2;
    double at[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, lo[2] - 1}, axis[3] = {0, 0, 1};
    double bottom = 8 + 2 * std::tan(2 * M_PI / 180), top = bottom - 2 * height * std::tan(2 * M_PI / 180);
    char h[32], d1[32], d2[32];
    std::snprintf(h, sizeof h, "%.6f", height);
    std::snprintf(d1, sizeof d1, "%.6f", bottom);
    std::snprintf(d2, sizeof d2, "%.6f", top);
    char *diameters[2] = {d1, d2};
    tag_t feature = NULL_TAG, cone = NULL_TAG;
    check(UF_MODL_create_cone1(UF_NULLSIGN, at, h, diameters, axis, &feature), "cone");
    check(UF_MODL_ask_feat_body(feature, &cone), "cone body");
    check(UF_MODL_subtract_bodies(e2, cone), "conical hole");
  }
  finish("the conical hole in E2");
  UF_terminate();
}

KX_EXPORT void ufusr_hole_in_copy(char *, int *, int) {
  if (UF_initialize() != 0) return;
  tag_t first = body_named("E1"), second = NULL_TAG, object = first;
  while (UF_OBJ_cycle_by_name_and_type(UF_ASSEM_ask_work_part(), "E1", UF_solid_type, FALSE, &object) == 0 &&
         object != NULL_TAG)
    if (object != first) second = object;
  double lo[3], hi[3];
  if (second == NULL_TAG || !MY_obj_box(second, lo, hi)) {
    failed = true;
  } else {
    double at[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, lo[2] - 1}, axis[3] = {0, 0, 1};
    char height[32], diameter[8] = "6";
    std::snprintf(height, sizeof height, "%g", hi[2] - lo[2] + 2);
    tag_t hole = NULL_TAG;
    check(UF_MODL_create_cylinder(UF_NEGATIVE, second, at, height, diameter, axis, &hole), "hole");
  }
  finish("the hole in the copy");
  UF_terminate();
}

KX_EXPORT void ufusr_text_above_leader(char *, int *, int) {
  if (UF_initialize() != 0) return;
  insert_with_pocket(0, 35, "INSERT_A", "POCKET_A");
  check(UF_LAYER_set_status(11, UF_LAYER_WORK_LAYER), "work layer");
  check(UF_DRF_set_text_above_leader(1), "text above leader");
  finish("the insert");
  UF_terminate();
}

namespace {

/* A pocket of an insert: its corner in X and Y, its sides and its depth
   from the insert's top. */
struct Pocket {
  double x, y, sx, sy, depth;
};

/* Ten 20 x 20 pockets, 15 deep, in two rows of five `pitch` apart: the
   back row at y `back`, the front row at y 30. */
std::vector<Pocket> two_rows_of_five(double pitch, double back) {
  std::vector<Pocket> pockets;
  for (int i = 0; i < 10; ++i) pockets.push_back({20.0 + pitch * (i % 5), i < 5 ? back : 30.0, 20, 20, 15});
  return pockets;
}

/* An insert from the origin to `top` (x, y, z) with the pockets
   POCKET_1 ... cut in order, on layer 1, and layer 11 as the work layer. */
void pocketed_insert(const char *name, const double top[3], const std::vector<Pocket> &pockets) {
  const double lo[3] = {0, 0, 0};
  tag_t insert = block(lo, top);
  for (const Pocket &p : pockets) {
    const double plo[3] = {p.x, p.y, top[2] - p.depth}, phi[3] = {p.x + p.sx, p.y + p.sy, top[2] + 1};
    check(UF_MODL_subtract_bodies(insert, block(plo, phi)), "pocket");
  }
  finish_insert(insert, name);
  for (size_t i = 0; i < pockets.size(); ++i) {
    const Pocket &p = pockets[i];
    char pocket_name[16];
    std::snprintf(pocket_name, sizeof pocket_name, "POCKET_%d", static_cast<int>(i + 1));
    const double flo[3] = {p.x, p.y, top[2] - p.depth}, fhi[3] = {p.x + p.sx, p.y + p.sy, top[2]};
    name_faces_inside(insert, flo, fhi, pocket_name);
  }
  check(UF_LAYER_set_status(11, UF_LAYER_WORK_LAYER), "work layer");
}

}  // namespace

KX_EXPORT void ufusr_ten_pockets(char *, int *, int) {
  if (UF_initialize() != 0) return;
  const double top[3] = {300, 140, 40};
  std::vector<Pocket> pockets = two_rows_of_five(60, 90);
  pocketed_insert("INSERT_T", top, pockets);
  finish("the ten-pocket insert");
  UF_terminate();
}

KX_EXPORT void ufusr_grid_pockets(char *, int *, int) {
  if (UF_initialize() != 0) return;
  const double top[3] = {400, 200, 60};
  std::vector<Pocket> pockets = two_rows_of_five(80, 130);
  // The third pocket is the large one, deep and wide: its electrode
  // overhangs its neighbours' places on the sheet.
  pockets[2] = {150, 110, 60, 70, 40};
  pocketed_insert("INSERT_G", top, pockets);
  finish("the grid insert");
  UF_terminate();
}

/* The grid with a wide third pocket (80 x 60, 20 deep): its electrode's
   views fill the sheet's electrode area beside the top height's note. */
KX_EXPORT void ufusr_grid_wide_pockets(char *, int *, int) {
  if (UF_initialize() != 0) return;
  const double top[3] = {400, 200, 60};
  std::vector<Pocket> pockets = two_rows_of_five(80, 130);
  pockets[2] = {150, 110, 80, 60, 20};
  pocketed_insert("INSERT_G", top, pockets);
  finish("the wide grid insert");
  UF_terminate();
}

/* The ten-pocket insert (40 high) with a wide third pocket (80 x 60,
   110..190 x 70..130, 20 deep) in place of the small one. */
KX_EXPORT void ufusr_ten_wide_pockets(char *, int *, int) {
  if (UF_initialize() != 0) return;
  const double top[3] = {300, 140, 40};
  std::vector<Pocket> pockets = two_rows_of_five(60, 90);
  pockets[2] = {110, 70, 80, 60, 20};
  pocketed_insert("INSERT_T", top, pockets);
  finish("the ten-pocket insert with a wide pocket");
  UF_terminate();
}

namespace {

/* Copies of the workflow's E1 with its marks: on each layer of the list
   (11 is E1's own and holds E1 first) so many electrodes named E1, each
   copy 30 further in X than the one before; each with a centring sphere
   of 10. */
void chart_copies(const std::initializer_list<std::pair<int, int>> &layers) {
  tag_t elec = body_named("E1");
  if (elec == NULL_TAG) {
    uc1601("sheet_run_scene: no electrode E1", 1);
    failed = true;
    return;
  }
  const int elec_layer = layer_of(elec);
  std::vector<tag_t> objects = objects_on_layer(elec_layer);   // E1 and its marks, before any copy joins the layer
  real_attr(elec, "ELEC_FZ_SPHERE_DIA", 10);
  int n = 0;
  for (const auto &entry : layers) {
    for (int k = 0; k < entry.second; ++k) {
      if (entry.first == elec_layer && k == 0) continue;   // E1 itself
      const double shift[3] = {30.0 * ++n, 0, 0};
      double move[12];
      uf5943(shift, move);
      tag_t copy = NULL_TAG;
      if (copy_layer(objects, elec, move, entry.first == elec_layer ? 0 : entry.first, &copy)) {
        check(UF_OBJ_set_name(copy, "E1"), "copy name");
        real_attr(copy, "ELEC_FZ_SPHERE_DIA", 10);
      }
    }
  }
}

}  // namespace

/* Seven electrodes on layer 11. */
KX_EXPORT void ufusr_chart_seven(char *, int *, int) {
  if (UF_initialize() != 0) return;
  chart_copies({{11, 7}});
  finish("the chart's seven electrodes");
  UF_terminate();
}

/* 101 electrodes on layer 11, one more than a layer's sheets are laid out
   for. */
KX_EXPORT void ufusr_layer_101(char *, int *, int) {
  if (UF_initialize() != 0) return;
  chart_copies({{11, 101}});
  finish("the 101 electrodes of layer 11");
  UF_terminate();
}

/* Twelve electrodes on layers 11, 11, 11, 12, 12, 13, 13, 13, 14, 14, 15, 15. */
KX_EXPORT void ufusr_chart_twelve(char *, int *, int) {
  if (UF_initialize() != 0) return;
  chart_copies({{11, 3}, {12, 2}, {13, 3}, {14, 2}, {15, 2}});
  finish("the chart's twelve electrodes");
  UF_terminate();
}

/* Twenty-five electrodes, five on each of the layers 11 to 15. */
KX_EXPORT void ufusr_chart_twenty_five(char *, int *, int) {
  if (UF_initialize() != 0) return;
  chart_copies({{11, 5}, {12, 5}, {13, 5}, {14, 5}, {15, 5}});
  finish("the chart's twenty-five electrodes");
  UF_terminate();
}

/* The sheet datum of the charts on INSERT_A: its top face's centre
   (60, 40, 40) as PART_EDM_SHEET_ORI_POINT_X, _Y, _Z. */
KX_EXPORT void ufusr_chart_datum(char *, int *, int) {
  if (UF_initialize() != 0) return;
  tag_t insert = body_named("INSERT_A");
  if (insert == NULL_TAG) {
    failed = true;
  } else {
    real_attr(insert, "PART_EDM_SHEET_ORI_POINT_X", 60);
    real_attr(insert, "PART_EDM_SHEET_ORI_POINT_Y", 40);
    real_attr(insert, "PART_EDM_SHEET_ORI_POINT_Z", 40);
  }
  finish("the chart's sheet datum");
  UF_terminate();
}

namespace {

/* The number of an electrode named E and a number (E1, E10), 0 for any
   other name. */
int electrode_number(tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  int number = 0, digits = 0;
  if (UF_OBJ_ask_name(object, name) != 0 || name[0] != 'E' || std::sscanf(name + 1, "%d%n", &number, &digits) != 1 ||
      name[1 + digits] != '\0')
    return 0;
  return number > 0 ? number : 0;
}

}  // namespace

KX_EXPORT void ufusr_grid_layers(char *, int *, int) {
  if (UF_initialize() != 0) return;
  const tag_t part = UF_ASSEM_ask_work_part();
  std::vector<std::pair<tag_t, int>> bodies;   // each electrode and its layer
  for (int type : {UF_solid_type, UF_feature_type}) {
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, type, o)) {
      int number = electrode_number(o);
      if (number <= 0) continue;
      check(UF_OBJ_set_layer(o, 10 + number), "electrode layer");
      if (type == UF_solid_type) bodies.push_back({o, 10 + number});
    }
  }
  // The workflow's own lines of an electrode (its marks) go with the body
  // whose box holds them.
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, o)) {
    double line[6], box[6];
    if (UF_MODL_ask_bounding_box(o, line) != 0) continue;
    for (const auto &b : bodies) {
      if (UF_MODL_ask_bounding_box(b.first, box) != 0) continue;
      bool inside = true;
      for (int k = 0; k < 3; ++k) inside = inside && line[k] >= box[k] - 1 && line[k + 3] <= box[k + 3] + 1;
      if (inside) check(UF_OBJ_set_layer(o, b.second), "mark layer");
    }
  }
  if (bodies.empty()) failed = true;
  finish("the electrodes' layers");
  UF_terminate();
}

KX_EXPORT void ufusr_note_data(char *, int *, int) {
  if (UF_initialize() != 0) return;
  // attribute | text as a shop writes it
  const char *const texts[][2] = {
      {"ELEC_ADD_INLAY_CHAR", "INS-A1"},         {"ELEC_SUB_INLAY_CHAR", "INS-B2"},
      {"ELEC_NOTE", "中公火花位-0.1 需要避空"}, {"ELEC_AGAIN_MACH", "二次加工"},
      {"ELEC_MACH_TYPE", "CNC"},                 {"NEW_OR_MODIFY_MODL", "新做"},
      {"TECHNOLOGY_TYPE", "前模"},               {"EXTRA_ADD_ATTR_1", "客户 ACME"},
      {"EXTRA_ADD_ATTR_2", "急件"},              {"CLAMP_TYPE", "3R"},
      {"CLAMP_NAME", "3R-651"},                  {"CLAMP_HAVE_INTER", "夹具干涉"},
      {"ELEC_BLANK_HAVE_INTER", "料干涉"},
  };
  const char *const switches[] = {"require_wcut", "REQUIRE_JK", "REQUIRE_AVOID"};
  int bodies = 0;
  const tag_t part = UF_ASSEM_ask_work_part();
  for (tag_t object = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); object != NULL_TAG;
       object = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, object)) {
    if (electrode_number(object) <= 0) continue;
    ++bodies;
    for (const auto &t : texts) check(set_obj_string_att(object, t[0], t[1]) ? 0 : 1, t[0]);
    for (const char *title : switches) check(MY_set_obj_int_attr(object, title, 1) ? 0 : 1, title);
  }
  if (bodies == 0) failed = true;
  finish("the electrodes' note data");
  UF_terminate();
}
