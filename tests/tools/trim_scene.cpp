/* A test-only command that builds the scene of the trim and split commands
   in the work part, on layer 1:
     BLOCK: 100 x 60 x 40 (z 0..40) with a blind bore of diameter 20 at
       (30, 30) from the top down to z 15; the bore's wall is the face BORE,
       the block's top TOP_FACE;
     PLATE: a separate plate x 80..130, y -10..70, z -5..50 beside the
       block; its face at x 80 (normal -X) is PLATE_FACE;
     WAVE: a sheet whose face WAVE runs across the block in x as a wave
       (z 15..28) but only over y 10..50, so it does not cut the block
       through until it is enlarged;
     BALL: a separate sphere of radius 15 at (50, 30, 40); its face BALL_FACE.
   Entry ufusr_cavity adds
     CAVITY: a block x 150..190, y 0..40, z 0..20 with a pocket x 160..180,
       y 10..30 from the top down to z 10; the pocket's vertical corner
       edges at (160, 10) and (180, 30) are CORNER_A and CORNER_B, its floor
       POCKET_FLOOR.
   Entry ufusr_cavity_round adds CAVITY and ROUND_BOTTOM, a cylinder of
     diameter 40 along Y (y 12..45) whose axis lies at x 170, z -12, under
     the pocket and into the cavity's steel: its face ROUND_BOTTOM_FACE
     reaches z 8 under the pocket's middle, 5.32 under its walls, and
     starts at y 12, so that it spans no cylinder standing at CORNER_A
     until its surface is grown.
   Entry ufusr_rib adds
     RIBBED: a plate x 200..320, y 0..30, z 0..5 with a rib 100 x 3 x 10
       along X on it (x 210..310, y 13.5..16.5); the rib's top is RIB_TOP.
   Entry ufusr______ turns the WCS 30 degrees about Z at (50, 30, 0); entry
   ufusr_hidden blanks BALL and puts PLATE on layer 20, made invisible;
   entry ufusr_plain leaves every body without features; entry
   ufusr_prongs adds the U of PRONGS under a WCS that crosses its prongs;
   entry ufusr_slopes adds SLOPED, an insert x 500..580, y 0..60, z 0..40
   with a drafted pocket over x 520..560, y 15..45 down to z 20: its floor
   SLOPE_FLOOR, the walls WEST_WALL (x 520), SOUTH_WALL (y 15), NORTH_WALL
   (y 45), SLOPE_WALL (leaning 20 degrees from the top edge at x 560) and
   CORNER_WALL (across the corner at (520, 15), turned 45 degrees about Z
   and leaning 20 degrees), and BLANK, a block x 515..565, y 10..50,
   z 15..45 over the pocket; entry ufusr_many adds 36 cubes CUBE of side 2
   in a row at y -30 (216 faces more). */
#include <math.h>
#include <stdio.h>

#include "fixture_blocks.h"
#include "kx_win.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

static tag_t body_of(tag_t feature) {
  tag_t body = NULL_TAG;
  UF_MODL_ask_feat_body(feature, &body);
  return body;
}

/* The face of the body whose type matches and whose middle normal is n (or
   any face of the type when n is NULL). */
static int same_direction(const double a[3], const double b[3]) {
  return fabs(a[0] - b[0]) < 1e-6 && fabs(a[1] - b[1]) < 1e-6 && fabs(a[2] - b[2]) < 1e-6;
}

static tag_t face_of(tag_t body, int type, const double *n) {
  for (const fixture_face &f : fixture_faces_of(body))
    if (f.type == type && (n == NULL || same_direction(f.dir, n))) return f.face;
  return NULL_TAG;
}

/* Names the body's vertical edge at (x, y). */
static void name_vertical_edge(tag_t body, double x, double y, const char *name) {
  uf_list_p_t edges = NULL;
  int count = 0;
  UF_MODL_ask_body_edges(body, &edges);
  UF_MODL_ask_list_count(edges, &count);
  for (int i = 0; i < count; ++i) {
    tag_t e = NULL_TAG;
    double a[3], b[3];
    int n = 0;
    UF_MODL_ask_list_item(edges, i, &e);
    UF_MODL_ask_edge_verts(e, a, b, &n);
    if (n == 2 && fabs(a[0] - x) < 1e-6 && fabs(b[0] - x) < 1e-6 && fabs(a[1] - y) < 1e-6 &&
        fabs(b[1] - y) < 1e-6)
      UF_OBJ_set_name(e, name);
  }
  UF_MODL_delete_list(&edges);
}

/* The body's planar face facing +Z at height z. */
static tag_t face_at_level(tag_t body, double z) {
  for (const fixture_face &f : fixture_faces_of(body))
    if (f.type == UF_MODL_PLANAR_FACE && f.dir[2] > 0.99 && fabs(f.point[2] - z) < 1e-6) return f.face;
  return NULL_TAG;
}

/* The body's planar face with outward normal n whose plane holds point q. */
static void name_plane_face(tag_t body, const double n[3], const double q[3], const char *name) {
  for (const fixture_face &f : fixture_faces_of(body)) {
    const double *p = f.point;
    double off = (p[0] - q[0]) * n[0] + (p[1] - q[1]) * n[1] + (p[2] - q[2]) * n[2];
    if (f.type == UF_MODL_PLANAR_FACE && same_direction(f.dir, n) && fabs(off) < 1e-6) UF_OBJ_set_name(f.face, name);
  }
}

/* Cuts away what lies beyond the plane through point along normal. */
static void cut_beyond(tag_t body, const double point[3], const double normal[3]) {
  tag_t plane = NULL_TAG, feature = NULL_TAG;
  UF_MODL_create_fixed_dplane((double *)point, (double *)normal, &plane);
  UF_MODL_trim_body(body, plane, 0, &feature);
  uf_list_p_t list = NULL;
  UF_MODL_create_list(&list);
  UF_MODL_put_list_item(list, body);
  UF_MODL_delete_object_parms(list);
  UF_MODL_delete_list(&list);
  UF_OBJ_delete_object(plane);
}

static void build_slopes(void) {
  tag_t insert = fixture_block_at(500, 0, 0, 80, 60, 40, "SLOPED");
  tag_t pocket = fixture_block_at(520, 15, 20, 40, 30, 30, "POCKET_TOOL");
  double c = cos(M_PI / 9.0), s = sin(M_PI / 9.0), h = sqrt(0.5);
  double east[3] = {c, 0, -s}, east_at[3] = {560, 30, 40};
  double corner[3] = {-c * h, -c * h, -s}, corner_at[3] = {525, 20, 40};
  cut_beyond(pocket, east_at, east);
  cut_beyond(pocket, corner_at, corner);
  UF_MODL_subtract_bodies(insert, pocket);
  double up[3] = {0, 0, 1}, floor_at[3] = {540, 30, 20};
  double west[3] = {1, 0, 0}, west_at[3] = {520, 30, 30};
  double south[3] = {0, 1, 0}, south_at[3] = {540, 15, 30};
  double north[3] = {0, -1, 0}, north_at[3] = {540, 45, 30};
  double slope[3] = {-c, 0, s}, corner_in[3] = {c * h, c * h, s};
  name_plane_face(insert, up, floor_at, "SLOPE_FLOOR");
  name_plane_face(insert, west, west_at, "WEST_WALL");
  name_plane_face(insert, south, south_at, "SOUTH_WALL");
  name_plane_face(insert, north, north_at, "NORTH_WALL");
  name_plane_face(insert, slope, east_at, "SLOPE_WALL");
  name_plane_face(insert, corner_in, corner_at, "CORNER_WALL");
  fixture_block_at(515, 10, 15, 50, 40, 30, "BLANK");
}

static void build_scene(void) {
  tag_t block = fixture_block_at(0, 0, 0, 100, 60, 40, "BLOCK");
  double up[3] = {0, 0, 1}, minus_x[3] = {-1, 0, 0};
  UF_OBJ_set_name(face_of(block, UF_MODL_PLANAR_FACE, up), "TOP_FACE");
  double bore_origin[3] = {30, 30, 15};
  char height[] = "30", diameter[] = "20";
  tag_t feature = NULL_TAG;
  UF_MODL_create_cyl1(UF_NULLSIGN, bore_origin, height, diameter, up, &feature);
  UF_MODL_subtract_bodies(block, body_of(feature));
  UF_OBJ_set_name(face_of(block, UF_MODL_CYLINDRICAL_FACE, NULL), "BORE");

  tag_t plate = fixture_block_at(80, -10, -5, 50, 80, 55, "PLATE");
  UF_OBJ_set_name(face_of(plate, UF_MODL_PLANAR_FACE, minus_x), "PLATE_FACE");

  UF_CURVE_pt_slope_crvatr_t points[5];
  static const double xz[5][2] = {{-10, 20}, {20, 28}, {50, 15}, {80, 26}, {110, 20}};
  for (int i = 0; i < 5; ++i) {
    points[i].point[0] = xz[i][0];
    points[i].point[1] = 10;
    points[i].point[2] = xz[i][1];
    points[i].slope_type = 0;
    points[i].crvatr_type = 0;
  }
  tag_t spline = NULL_TAG;
  UF_CURVE_create_spline_thru_pts(3, 0, 5, points, NULL, 0, &spline);
  uf_list_p_t profile = NULL;
  UF_MODL_create_list(&profile);
  UF_MODL_put_list_item(profile, spline);
  char low[] = "0", high[] = "40";
  char *limits[2] = {low, high};
  double origin[3] = {0, 0, 0}, along_y[3] = {0, 1, 0};
  uf_list_p_t features = NULL;
  UF_MODL_create_extruded(profile, (char *)"0", limits, origin, along_y, UF_NULLSIGN, &features);
  UF_MODL_ask_list_item(features, 0, &feature);
  tag_t wave = body_of(feature);
  UF_OBJ_set_name(wave, "WAVE_SHEET");
  uf_list_p_t wave_faces = NULL;
  tag_t wave_face = NULL_TAG;
  UF_MODL_ask_body_faces(wave, &wave_faces);
  UF_MODL_ask_list_item(wave_faces, 0, &wave_face);
  UF_OBJ_set_name(wave_face, "WAVE");
  UF_MODL_delete_list(&wave_faces);
  UF_MODL_delete_list(&features);
  UF_MODL_delete_list(&profile);
  UF_OBJ_delete_object(spline);

  double centre[3] = {50, 30, 40};
  char ball[] = "30";
  UF_MODL_create_sphere1(UF_NULLSIGN, centre, ball, &feature);
  tag_t sphere = body_of(feature);
  UF_OBJ_set_name(sphere, "BALL");
  UF_OBJ_set_name(face_of(sphere, UF_MODL_SPHERICAL_FACE, NULL), "BALL_FACE");
  UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER);
}

static void build_cavity(void) {
  tag_t cavity = fixture_block_at(150, 0, 0, 40, 40, 20, "CAVITY");
  tag_t pocket = fixture_block_at(160, 10, 10, 20, 20, 20, "POCKET_TOOL");
  UF_MODL_subtract_bodies(cavity, pocket);
  name_vertical_edge(cavity, 160, 10, "CORNER_A");
  name_vertical_edge(cavity, 180, 30, "CORNER_B");
  UF_OBJ_set_name(face_at_level(cavity, 10), "POCKET_FLOOR");
}

KX_EXPORT void ufusr(char *, int *, int) {
  UF_initialize();
  build_scene();
  UF_terminate();
}

KX_EXPORT void ufusr______(char *, int *, int) {
  UF_initialize();
  build_scene();
  double c = cos(M_PI / 6.0), s = sin(M_PI / 6.0);
  double matrix[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
  double origin[3] = {50, 30, 0};
  tag_t matrix_tag = NULL_TAG, csys = NULL_TAG;
  UF_CSYS_create_matrix(matrix, &matrix_tag);
  UF_CSYS_create_temp_csys(origin, matrix_tag, &csys);
  UF_CSYS_set_wcs(csys);
  UF_terminate();
}

KX_EXPORT void ufusr_hidden(char *, int *, int) {
  UF_initialize();
  build_scene();
  tag_t ball = NULL_TAG, plate = NULL_TAG;
  UF_OBJ_cycle_by_name("BALL", &ball);
  UF_OBJ_cycle_by_name("PLATE", &plate);
  UF_OBJ_set_blank_status(ball, UF_OBJ_BLANKED);
  UF_OBJ_set_layer(plate, 20);
  UF_LAYER_set_status(20, UF_LAYER_INACTIVE_LAYER);
  UF_terminate();
}

/* The scene with every body plain, without features: nothing is left for a
   parameter removal to do. */
KX_EXPORT void ufusr_plain(char *, int *, int) {
  UF_initialize();
  build_scene();
  uf_list_p_t bodies = NULL;
  UF_MODL_create_list(&bodies);
  tag_t part = UF_PART_ask_display_part();
  for (tag_t t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, t)) {
    int type = 0, subtype = -1;
    UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
    if (subtype == 0) UF_MODL_put_list_item(bodies, t);
  }
  UF_MODL_delete_object_parms(bodies);
  UF_MODL_delete_body_parms(bodies);
  UF_MODL_delete_list(&bodies);
  UF_terminate();
}

KX_EXPORT void ufusr_cavity(char *, int *, int) {
  UF_initialize();
  build_scene();
  build_cavity();
  UF_terminate();
}

KX_EXPORT void ufusr_cavity_round(char *, int *, int) {
  UF_initialize();
  build_scene();
  build_cavity();
  double origin[3] = {170, 12, -12}, along_y[3] = {0, 1, 0};
  char height[] = "33", diameter[] = "40";
  tag_t feature = NULL_TAG;
  UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, along_y, &feature);
  tag_t round = body_of(feature);
  UF_OBJ_set_name(round, "ROUND_BOTTOM");
  UF_OBJ_set_name(face_of(round, UF_MODL_CYLINDRICAL_FACE, NULL), "ROUND_BOTTOM_FACE");
  UF_terminate();
}

KX_EXPORT void ufusr_rib(char *, int *, int) {
  UF_initialize();
  build_scene();
  tag_t plate = fixture_block_at(200, 0, 0, 120, 30, 5, "RIBBED");
  UF_MODL_unite_bodies(plate, fixture_block_at(210, 13.5, 5, 100, 3, 10, "RIB"));
  UF_OBJ_set_name(face_at_level(plate, 15), "RIB_TOP");
  UF_terminate();
}

/* The scene with PRONGS: a U of a base x 400..440, y 0..30, z 0..10 and two
   prongs x 400..410 and x 430..440 up to z 30; the WCS stands at
   (420, 15, 20) with its X axis down, so its YZ plane crosses both prongs
   and a trim keeps their two tips. */
KX_EXPORT void ufusr_prongs(char *, int *, int) {
  UF_initialize();
  build_scene();
  tag_t u = fixture_block_at(400, 0, 0, 40, 30, 10, "PRONGS");
  UF_MODL_unite_bodies(u, fixture_block_at(400, 0, 10, 10, 30, 20, "PRONG"));
  UF_MODL_unite_bodies(u, fixture_block_at(430, 0, 10, 10, 30, 20, "PRONG"));
  UF_OBJ_set_name(u, "PRONGS");
  double matrix[9] = {0, 0, -1, 1, 0, 0, 0, -1, 0};
  double origin[3] = {420, 15, 20};
  tag_t matrix_tag = NULL_TAG, csys = NULL_TAG;
  UF_CSYS_create_matrix(matrix, &matrix_tag);
  UF_CSYS_create_temp_csys(origin, matrix_tag, &csys);
  UF_CSYS_set_wcs(csys);
  UF_terminate();
}

KX_EXPORT void ufusr_slopes(char *, int *, int) {
  UF_initialize();
  build_scene();
  build_slopes();
  UF_terminate();
}

KX_EXPORT void ufusr_many(char *, int *, int) {
  UF_initialize();
  build_scene();
  for (int i = 0; i < 36; ++i) fixture_block_at(4.0 * i, -30, 0, 2, 2, 2, "CUBE");
  UF_terminate();
}
