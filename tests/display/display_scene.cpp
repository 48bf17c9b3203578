/* A test-only command that builds the scene of the display and layer
   commands in the work part:
     layer 1 (work): E1, E2, E3 blocks 20 x 20 x 30 at x 0, 40, 80 with
       string, integer and real attributes (E2 50 % translucent);
       INSERT (string MR_NUMBER) 200 x 100 x 20 below them at z -20;
       PART (integer PART_COUNT, blanked) and BOTH (MR_NUMBER and
       PART_COUNT, blanked); PLAIN (blanked, neither);
     layer 10: a point, a line, an arc, a sheet and the solid TRASH;
     layer 40 (invisible): HIDDEN_INSERT (MR_NUMBER, blanked);
     categories E1 (layer 1), OLD30 (layer 30 alone) and USER_30_31
       (layers 30 and 31).
   Entry ufusr_measure builds instead: CYL, a cylinder of radius 5 and
     height 20 standing at (0, 0, 0), its side CYL_FACE; WEDGE, a prism along Y (y 30..50)
     over the triangle (0, 0), (40, 0), (40, 23.094) in XZ, whose sloping
     face SLOPE rises at 30 degrees; the underside of the wedge, BELOW,
     faces straight down.
   Entry ufusr_work5 makes layer 5 the work layer; ufusr_work256 layer 256.
   Entry ufusr_clash builds instead: INSERT_A (100 x 60 x 30 at the origin)
     on layer 240 and INSERT_WITH_A_LONG_NAME_28 (at x 200) on layer 241,
     both visible only; on layer 1 (work) EL_CUT cutting into INSERT_A from
     above; on layer 2 EL_TOUCH standing on INSERT_A's top and an unnamed
     block cutting into the second insert; on layer 3 EL_FREE well apart;
     and the user's clearance dataset MY_CHECK of INSERT_A and EL_FREE,
     analysed.
   Entry ufusr_measure_viewed builds the measure scene in a part that has
     been shown (its standard views and layout made); ufusr_measure_turned
     the same with the WCS turned 90 degrees about Z (its X along the
     absolute Y) at (10, 0, 0).
   Entry ufusr_extent builds instead: R1, a block 24.9 x 24.97 x 25 at the
     origin; an unnamed block 10 x 10 x 22 at x 50; THIN, 30 x 30 x 3 at
     x 100.
   Entry ufusr_many builds instead 300 blocks 5 x 5 x 5 named B1 .. B300 in
     rows of 20.
   Entry ufusr_sheet makes a drawing SHEET1 (A3) and shows it. */
#include <stdio.h>
#include <string.h>

#include "fixture_blocks.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_clear.h"
#include "uf_csys.h"
#include "uf_draw.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_view.h"
#include "uf_object_types.h"

static void set_string(tag_t o, const char *title, const char *text) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_string;
  v.value.string = (char *)text;
  UF_ATTR_assign(o, title, v);
}

static void set_int(tag_t o, const char *title, int n) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_integer;
  v.value.integer = n;
  UF_ATTR_assign(o, title, v);
}

static void set_real(tag_t o, const char *title, double r) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_real;
  v.value.real = r;
  UF_ATTR_assign(o, title, v);
}

static void category(const char *name, const int *layers, int count) {
  UF_LAYER_category_info_t info;
  memset(&info, 0, sizeof info);
  snprintf(info.name, sizeof info.name, "%s", name);
  for (int i = 0; i < count; ++i) info.layer_mask[layers[i] - 1] = TRUE;
  tag_t c = NULL_TAG;
  UF_LAYER_create_category(&info, &c);
}

static void build_scene(void) {
  UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER);
  const char *names[3] = {"E1", "E2", "E3"};
  for (int i = 0; i < 3; ++i) {
    tag_t e = fixture_block_at(40.0 * i, 0, 0, 20, 20, 30, names[i]);
    set_string(e, "ELEC_MAT_NAME", "CU");
    set_int(e, "elec_rough_number", i + 1);
    set_real(e, "elec_rough_space", 0.2);
    if (i == 1) UF_OBJ_set_translucency(e, 50);
  }
  tag_t insert = fixture_block_at(-20, -40, -20, 200, 100, 20, "INSERT");
  set_string(insert, "MR_NUMBER", "M01");
  tag_t part = fixture_block_at(0, 100, 0, 30, 30, 30, "PART");
  set_int(part, "PART_COUNT", 2);
  UF_OBJ_set_blank_status(part, UF_OBJ_BLANKED);
  tag_t both = fixture_block_at(50, 100, 0, 30, 30, 30, "BOTH");
  set_string(both, "MR_NUMBER", "M02");
  set_int(both, "PART_COUNT", 1);
  UF_OBJ_set_blank_status(both, UF_OBJ_BLANKED);
  tag_t plain = fixture_block_at(100, 100, 0, 30, 30, 30, "PLAIN");
  UF_OBJ_set_blank_status(plain, UF_OBJ_BLANKED);

  double p0[3] = {0, -60, 0}, p1[3] = {50, -60, 0};
  tag_t point = NULL_TAG, line = NULL_TAG, arc = NULL_TAG;
  UF_CURVE_create_point(p0, &point);
  UF_CURVE_line_t l = {{0, -70, 0}, {50, -70, 0}};
  UF_CURVE_create_line(&l, &line);
  UF_CURVE_arc_t a;
  memset(&a, 0, sizeof a);
  a.start_angle = 0;
  a.end_angle = 6.283185307179586;
  a.arc_center[0] = p1[0];
  a.arc_center[1] = p1[1];
  a.radius = 5;
  a.matrix_tag = NULL_TAG;
  UF_CURVE_create_arc(&a, &arc);
  tag_t trash = fixture_block_at(0, -150, 0, 10, 10, 10, "TRASH");
  char *limits[2] = {(char *)"0", (char *)"10"};
  uf_list_p_t profile = NULL, features = NULL;
  tag_t sheet_line = NULL_TAG;
  UF_CURVE_line_t sl = {{20, -150, 0}, {40, -150, 0}};
  UF_CURVE_create_line(&sl, &sheet_line);
  UF_MODL_create_list(&profile);
  UF_MODL_put_list_item(profile, sheet_line);
  double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  UF_MODL_create_extruded(profile, (char *)"0", limits, origin, up, UF_NULLSIGN, &features);
  tag_t feature = NULL_TAG, sheet = NULL_TAG;
  UF_MODL_ask_list_item(features, 0, &feature);
  UF_MODL_ask_feat_body(feature, &sheet);
  UF_OBJ_set_name(sheet, "SHEET");
  UF_MODL_delete_list(&features);
  UF_MODL_delete_list(&profile);
  UF_OBJ_delete_object(sheet_line);
  tag_t on_ten[5] = {point, line, arc, trash, sheet};
  for (int i = 0; i < 5; ++i) UF_OBJ_set_layer(on_ten[i], 10);

  tag_t hidden = fixture_block_at(300, 0, 0, 20, 20, 20, "HIDDEN_INSERT");
  set_string(hidden, "MR_NUMBER", "M03");
  UF_OBJ_set_blank_status(hidden, UF_OBJ_BLANKED);
  UF_OBJ_set_layer(hidden, 40);
  UF_LAYER_set_status(40, UF_LAYER_INACTIVE_LAYER);

  int one[1] = {1}, thirty[1] = {30}, both_layers[2] = {30, 31};
  category("E1", one, 1);
  category("OLD30", thirty, 1);
  category("USER_30_31", both_layers, 2);
}

static void build_measure_scene(void) {
  UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER);
  double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  char height[] = "20", diameter[] = "10";
  tag_t feature = NULL_TAG, body = NULL_TAG;
  UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, up, &feature);
  UF_MODL_ask_feat_body(feature, &body);
  UF_OBJ_set_name(body, "CYL");
  fixture_name_faces_of_type(body, UF_MODL_CYLINDRICAL_FACE, "CYL_FACE");

  static const double xz[3][2] = {{0, 0}, {40, 0}, {40, 23.094010767585}};
  uf_list_p_t profile = NULL, features = NULL;
  UF_MODL_create_list(&profile);
  tag_t lines[3];
  for (int i = 0; i < 3; ++i) {
    UF_CURVE_line_t l = {{xz[i][0], 30, xz[i][1]}, {xz[(i + 1) % 3][0], 30, xz[(i + 1) % 3][1]}};
    UF_CURVE_create_line(&l, &lines[i]);
    UF_MODL_put_list_item(profile, lines[i]);
  }
  char *limits[2] = {(char *)"0", (char *)"20"};
  double along_y[3] = {0, 1, 0};
  UF_MODL_create_extruded(profile, (char *)"0", limits, origin, along_y, UF_NULLSIGN, &features);
  UF_MODL_ask_list_item(features, 0, &feature);
  UF_MODL_ask_feat_body(feature, &body);
  UF_OBJ_set_name(body, "WEDGE");
  UF_MODL_delete_list(&features);
  UF_MODL_delete_list(&profile);
  for (int i = 0; i < 3; ++i) UF_OBJ_delete_object(lines[i]);
  for (const fixture_face &f : fixture_faces_of(body)) {
    if (f.dir[2] > 0.5 && f.dir[0] < -0.1) UF_OBJ_set_name(f.face, "SLOPE");
    if (f.dir[2] < -0.99) UF_OBJ_set_name(f.face, "BELOW");
  }
}

static void build_clash_scene(void) {
  UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER);
  tag_t insert_a = fixture_block_at(0, 0, 0, 100, 60, 30, "INSERT_A");
  tag_t insert_b = fixture_block_at(200, 0, 0, 100, 60, 30, "INSERT_WITH_A_LONG_NAME_28");
  UF_OBJ_set_layer(insert_a, 240);
  UF_OBJ_set_layer(insert_b, 241);
  UF_LAYER_set_status(240, UF_LAYER_REFERENCE_LAYER);
  UF_LAYER_set_status(241, UF_LAYER_REFERENCE_LAYER);
  fixture_block_at(10, 10, 25, 20, 20, 30, "EL_CUT");
  tag_t touch = fixture_block_at(50, 10, 30, 20, 20, 30, "EL_TOUCH");
  tag_t unnamed = fixture_block_at(220, 10, 20, 20, 20, 30, "");
  UF_OBJ_set_name(unnamed, "");
  tag_t free_one = fixture_block_at(0, 200, 0, 20, 20, 30, "EL_FREE");
  UF_OBJ_set_layer(touch, 2);
  UF_OBJ_set_layer(unnamed, 2);
  UF_OBJ_set_layer(free_one, 3);
  tag_t dataset = NULL_TAG, pair[2] = {insert_a, free_one};
  UF_CLEAR_create_dataset("MY_CHECK", &dataset);
  UF_CLEAR_set_obj_list(dataset, 1, UF_CLEAR_FIXED_LIST, 2, pair);
  UF_CLEAR_do_clearance_analysis(dataset);
}

KX_EXPORT void ufusr_extent(char *, int *, int) {
  UF_initialize();
  UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER);
  fixture_block_at(0, 0, 0, 24.9, 24.97, 25, "R1");
  tag_t unnamed = fixture_block_at(50, 0, 0, 10, 10, 22, "");
  (void)unnamed;
  fixture_block_at(100, 0, 0, 30, 30, 3, "THIN");
  UF_terminate();
}

KX_EXPORT void ufusr_many(char *, int *, int) {
  UF_initialize();
  UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER);
  for (int i = 0; i < 300; ++i) {
    char name[16];
    snprintf(name, sizeof name, "B%d", i + 1);
    fixture_block_at(10.0 * (i % 20), 10.0 * (i / 20), 0, 5, 5, 5, name);
  }
  UF_terminate();
}

KX_EXPORT void ufusr_clash(char *, int *, int) {
  UF_initialize();
  build_clash_scene();
  UF_terminate();
}

KX_EXPORT void ufusr_sheet(char *, int *, int) {
  UF_initialize();
  UF_DRAW_info_t info;
  memset(&info, 0, sizeof info);
  info.size_state = UF_DRAW_METRIC_SIZE;
  info.size.metric_size_code = UF_DRAW_A3;
  info.drawing_scale = 1.0;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_FIRST_ANGLE_PROJECTION;
  tag_t drawing = NULL_TAG;
  UF_DRAW_create_drawing("SHEET1", &info, &drawing);
  UF_DRAW_open_drawing(drawing);
  UF_terminate();
}

KX_EXPORT void ufusr_measure(char *, int *, int) {
  UF_initialize();
  build_measure_scene();
  UF_terminate();
}

/* The part has been on screen: asking the work view and the WCS makes
   them. */
static void show_part(void) {
  double matrix[9];
  tag_t wcs = NULL_TAG;
  uc6433("", matrix);
  UF_CSYS_ask_wcs(&wcs);
}

KX_EXPORT void ufusr_measure_viewed(char *, int *, int) {
  UF_initialize();
  build_measure_scene();
  show_part();
  UF_terminate();
}

KX_EXPORT void ufusr_measure_turned(char *, int *, int) {
  UF_initialize();
  build_measure_scene();
  show_part();
  static const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  static const double origin[3] = {10, 0, 0};
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  UF_CSYS_create_matrix(turned, &matrix);
  UF_CSYS_create_csys(origin, matrix, &csys);
  UF_CSYS_set_wcs(csys);
  UF_terminate();
}

KX_EXPORT void ufusr(char *, int *, int) {
  UF_initialize();
  build_scene();
  UF_terminate();
}

KX_EXPORT void ufusr_work5(char *, int *, int) {
  UF_initialize();
  build_scene();
  UF_LAYER_set_status(5, UF_LAYER_WORK_LAYER);
  UF_terminate();
}

KX_EXPORT void ufusr_work256(char *, int *, int) {
  UF_initialize();
  build_scene();
  UF_LAYER_set_status(256, UF_LAYER_WORK_LAYER);
  UF_terminate();
}
