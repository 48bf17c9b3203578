/* A test-only command that builds a mould insert with round cavities into
   the work part, on layer 1:
     INSERT: a plate 100 x 60 x 40 (z 0..40), string IS_MR = "1", with
       a blind bore of diameter 12 at (25, 30) from the top down to z 20
       (its wall named BORE_WALL, its floor BORE_FLOOR), and
       a blind tapered hole at (70, 30): diameter 16 at the top, 8 at z 20
       (its wall named TAPER_WALL, its floor TAPER_FLOOR).
   Entry ufusr___ builds the same plate with a third hole: a bore of
   diameter 10 from (50, 20, 30) whose axis leans 30 degrees from Z in the YZ
   plane (its wall named SLANT_WALL). Entry ufusr_two builds INSERT and
   beside it INSERT_B, a plate x 150..250, y 0..60, z 0..40 (IS_MR = "1")
   with a blind bore of diameter 12 at (175, 30) down to z 20 (its wall
   BORE_B_WALL, its floor BORE_B_FLOOR). */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "fixture_blocks.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"

/* Names the faces of the body of the type that lie within tol of the axis
   through (x, y) at radius r (planar faces: at level z). */
static void name_faces(tag_t body, int type, const double centre[3], const double axis[3], double r,
                       const char *name) {
  for (const fixture_face &f : fixture_faces_of(body)) {
    if (f.type != type) continue;
    /* the face's box middle lies on the axis, within the hole's radius */
    const double *box = f.box;
    double mid[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
    double d[3] = {mid[0] - centre[0], mid[1] - centre[1], mid[2] - centre[2]};
    double along = d[0] * axis[0] + d[1] * axis[1] + d[2] * axis[2];
    double off = 0;
    for (int a = 0; a < 3; ++a) off += (d[a] - along * axis[a]) * (d[a] - along * axis[a]);
    if (sqrt(off) < r) UF_OBJ_set_name(f.face, name);
  }
}

static void subtract_tool(tag_t plate, tag_t feature) {
  tag_t tool = NULL_TAG;
  UF_MODL_ask_feat_body(feature, &tool);
  UF_MODL_subtract_bodies(plate, tool);
}

static tag_t build_plate(void) {
  char dx[] = "100", dy[] = "60", dz[] = "40";
  char *edges[3] = {dx, dy, dz};
  double corner[3] = {0, 0, 0};
  tag_t feature = NULL_TAG, plate = NULL_TAG;
  UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature);
  UF_MODL_ask_feat_body(feature, &plate);
  UF_OBJ_set_name(plate, "INSERT");
  set_obj_string_att(plate, "IS_MR", "1");

  double up[3] = {0, 0, 1};
  double bore_at[3] = {25, 30, 20};
  char bore_height[] = "30", bore_diameter[] = "12";
  UF_MODL_create_cyl1(UF_NULLSIGN, bore_at, bore_height, bore_diameter, up, &feature);
  subtract_tool(plate, feature);

  double taper_at[3] = {70, 30, 20};
  char taper_height[] = "20", narrow[] = "8", wide[] = "16";
  char *diameters[2] = {narrow, wide};
  UF_MODL_create_cone1(UF_NULLSIGN, taper_at, taper_height, diameters, up, &feature);
  subtract_tool(plate, feature);
  /* the cone ran up to z 40, the plate's top: its wall is the hole's */

  double bore_axis[3] = {25, 30, 0}, taper_axis[3] = {70, 30, 0};
  name_faces(plate, UF_MODL_CYLINDRICAL_FACE, bore_axis, up, 6.5, "BORE_WALL");
  name_faces(plate, UF_MODL_PLANAR_FACE, bore_axis, up, 6.5, "BORE_FLOOR");
  name_faces(plate, UF_MODL_CONICAL_FACE, taper_axis, up, 8.5, "TAPER_WALL");
  name_faces(plate, UF_MODL_PLANAR_FACE, taper_axis, up, 8.5, "TAPER_FLOOR");
  UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER);
  return plate;
}

KX_EXPORT void ufusr(char *, int *, int) {
  UF_initialize();
  build_plate();
  UF_terminate();
}

KX_EXPORT void ufusr_two(char *, int *, int) {
  UF_initialize();
  build_plate();
  char dx[] = "100", dy[] = "60", dz[] = "40";
  char *edges[3] = {dx, dy, dz};
  double corner[3] = {150, 0, 0}, up[3] = {0, 0, 1}, bore_at[3] = {175, 30, 20}, axis[3] = {175, 30, 0};
  tag_t feature = NULL_TAG, plate = NULL_TAG;
  UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature);
  UF_MODL_ask_feat_body(feature, &plate);
  UF_OBJ_set_name(plate, "INSERT_B");
  set_obj_string_att(plate, "IS_MR", "1");
  char height[] = "30", diameter[] = "12";
  UF_MODL_create_cyl1(UF_NULLSIGN, bore_at, height, diameter, up, &feature);
  subtract_tool(plate, feature);
  name_faces(plate, UF_MODL_CYLINDRICAL_FACE, axis, up, 6.5, "BORE_B_WALL");
  name_faces(plate, UF_MODL_PLANAR_FACE, axis, up, 6.5, "BORE_B_FLOOR");
  UF_terminate();
}

KX_EXPORT void ufusr___(char *, int *, int) {
  UF_initialize();
  tag_t plate = build_plate();
  double lean[3] = {0, -sin(M_PI / 6.0), cos(M_PI / 6.0)};
  /* from 10 below the top along the leaning axis, out through the top */
  double start[3] = {50, 20, 30};
  char height[] = "40", diameter[] = "10";
  tag_t feature = NULL_TAG;
  UF_MODL_create_cyl1(UF_NULLSIGN, start, height, diameter, lean, &feature);
  subtract_tool(plate, feature);
  name_faces(plate, UF_MODL_CYLINDRICAL_FACE, start, lean, 5.5, "SLANT_WALL");
  UF_terminate();
}
