/* Temporary cutter and holder solids along a tool axis (tool_solids.h). */
#define UF_CALL_SOURCE "tool_solids"
#include "tool_solids.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "clamptools.h"
#include "my_func.h"
#include "planbuild.h"
#include "planlib.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_param.h"

namespace {

// The value UF_MODL_ask_face_data must answer as the face type before face_normal_code takes the
// direction it read for a plane's normal.
const int kPlanarFace = 22;

// The host's feature calls take sizes as text. "%f" writes six decimals, so 12.5 goes over as
// "12.500000".
void size_text(double v, char *out, size_t size) { snprintf(out, size, "%f", v); }

/* The body of a feature. */
tag_t body_of(tag_t feature) {
  tag_t body = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_feat_body(feature, &body)) != 0) return NULL_TAG;
  return body;
}

/* The planar face of the body whose normal is the axis code's opposite. */
tag_t lower_face(tag_t body, int code) {
  // The list belongs to this function once it is read, so the search ends through its loop
  // condition and not by a return, which would skip the delete below.
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return NULL_TAG;
  int n = 0;
  // Reported reads: a face not read is no lower face, and the caller's
  // failure count tells it.
  UF_CALL(UF_MODL_ask_list_count(faces, &n));
  tag_t found = NULL_TAG;
  // Opposite axes have codes of opposite sign: +Z (1) looks for -1, -Y (2) for -2. Code 0 has no
  // opposite to negate, so it is treated here as +Z, as axis_code_vector treats it.
  int down = code == 0 ? -1 : -code;
  for (int i = 0; i < n && found == NULL_TAG; ++i) {
    tag_t face = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) != 0) continue;
    int c = 0;
    // A curved face, such as the side of a cylinder, makes face_normal_code answer 0 and is passed
    // over.
    if (face_normal_code(face, &c) && c == down) found = face;
  }
  UF_MODL_delete_list(&faces);
  return found;
}

/* Blends the edges of the face with the radius. */
int blend_face_edges(tag_t face, double radius) {
  uf_list_p_t edges = NULL;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) != 0) return 0;
  char r[64];
  size_text(radius, r, sizeof r);
  tag_t feature = NULL_TAG;
  int ok = UF_CALL(UF_MODL_create_blend(r, edges, 0, 0, 0, 0.01, &feature)) == 0;
  UF_MODL_delete_list(&edges);
  return ok;
}

// Texts are optional at three levels: no structure, no catalogue or no key each mean silence, so
// the builders can call this unconditionally.
void show_text(const tool_solid_texts *texts, const char *key) {
  if (texts && texts->catalogue && key) MY_show_catalogue_text(key, texts->catalogue);
}

}  // namespace

void axis_code_vector(int code, double v[3]) {
  v[0] = v[1] = 0.0;
  v[2] = 1.0;
  direction_code_vector(code, v); /* any other code leaves +Z */
}

// The order of the tests decides for a slanted direction: (0.7, 0, 0.7) gives 1, not 3. A unit
// vector has a component of at least 0.577 in size, so 0 can only come from a shorter vector. The
// Y signs run against the axis and must match direction_code_vector.
int axis_code_of_direction(const double d[3]) {
  if (d[2] >= 0.5) return 1;
  if (d[2] <= -0.5) return -1;
  if (d[0] >= 0.5) return 3;
  if (d[0] <= -0.5) return -3;
  if (d[1] >= 0.5) return -2;
  if (d[1] <= -0.5) return 2;
  return 0;
}

int oper_tool_axis_code(tag_t oper) {
  tag_t csys = NULL_TAG;
  if (UF_CALL(UF_PARAM_ask_tag_value(oper, UF_PARAM_MCS, &csys)) != 0 || csys == NULL_TAG) return 0;
  tag_t matrix = NULL_TAG;
  double origin[3], m[9];
  if (UF_CALL(UF_CSYS_ask_csys_info(csys, &matrix, origin)) != 0 || UF_CALL(UF_CSYS_ask_matrix_values(matrix, m)) != 0)
    return 0;
  // Elements 6 to 8 are the matrix's Z row. Rounding lets a nearly straight axis pass: 0.998
  // becomes 1.00 and gives a code, while 0.99 stays below 1 and the answer is 0.
  double z[3] = {MY_round_to_decimals(m[6], 2), MY_round_to_decimals(m[7], 2), MY_round_to_decimals(m[8], 2)};
  /* a tilted axis (no whole component) counts as +Z */
  for (int k = 0; k < 3; ++k)
    if (fabs(fabs(z[k]) - 1.0) < 1e-9) return axis_code_of_direction(z);
  return 0;
}

int face_normal_code(tag_t face, int *code) {
  *code = 0;
  if (face == NULL_TAG) {
    MY_show_message(" face is null_tag ");
    return 0;
  }
  int type = 0, subtype = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(face, &type, &subtype)) != 0 || type != UF_solid_type ||
      subtype != UF_solid_face_subtype) {
    MY_show_message("face type is not face type");
    return 0;
  }
  int face_type = 0, norm_dir = 0;
  double point[3], dir[3], box[6], radius = 0, rad = 0;
  if (UF_CALL(UF_MODL_ask_face_data(face, &face_type, point, dir, box, &radius, &rad, &norm_dir)) != 0 ||
      face_type != kPlanarFace)
    return 0;
  *code = axis_code_of_direction(dir);
  return 1;
}

// The tag is cleared even when the host refuses the deletion, so the same solid is not deleted
// twice. The tag must be NULL_TAG or a live solid on entry, since both builders start by calling
// this.
void delete_temp_solid(tag_t *solid) {
  if (*solid != NULL_TAG) UF_CALL(UF_OBJ_delete_object(*solid));
  *solid = NULL_TAG;
}

// The old solid goes first, so a failed build leaves NULL_TAG or the new unblended cylinder in
// *solid, never the previous cutter. After a 0 the caller may therefore still have a solid to
// delete.
int create_solid_tool(double diameter, double length, double corner, const double tip[3], int code, int colour,
                      const tool_solid_texts *texts, tag_t *solid) {
  delete_temp_solid(solid);
  double axis[3], origin[3] = {tip[0], tip[1], tip[2]};
  axis_code_vector(code, axis);
  char h[64], d[64];
  size_text(length, h, sizeof h);
  size_text(diameter, d, sizeof d);
  tag_t feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_cyl1(UF_NULLSIGN, origin, h, d, axis, &feature)) != 0) return 0;
  *solid = body_of(feature);
  if (*solid == NULL_TAG) return 0;
  UF_CALL(UF_OBJ_set_color(*solid, colour));
  if (corner > 0) {
    // A radius of half the diameter or more would leave no flat on the lower face. Diameter 10
    // with corner 5 is blended with 4.99; corner 3 is kept as given.
    if (diameter <= 2 * corner) corner = diameter / 2 - 0.01;
    tag_t face = lower_face(*solid, code);
    // Without a lower face the cylinder stays with sharp edges and still counts as built; the
    // message tells the user.
    if (face == NULL_TAG) {
      show_text(texts, texts ? texts->tool_face_key : NULL);
      return 1;
    }
    if (!blend_face_edges(face, corner)) return 0;
  }
  return 1;
}

// Sections are built from index 0 upwards and united one by one into *solid. A failure part way
// answers 0 but leaves the sections united so far in *solid, for the caller or the next build to
// delete.
int create_solid_holder(tag_t tool, const double base[3], int code, int colour, double clearance,
                        const tool_solid_texts *texts, tag_t *solid) {
  delete_temp_solid(solid);
  int n = 0;
  if (UF_CALL(UF_CUTTER_ask_section_count(tool, &n)) != 0 || n == 0) return 0;
  double axis[3], at[3] = {base[0], base[1], base[2]};
  axis_code_vector(code, axis);
  for (int i = 0; i < n; ++i) {
    double dia = 0, len = 0, taper = 0, corner = 0;
    if (UF_CALL(UF_CUTTER_ask_holder_data(tool, i, &dia, &len, &taper, &corner)) != 0) return 0;
    // The clearance widens the diameter only; section lengths are unchanged, so the stack keeps
    // its true height. Diameter 40 with clearance 1 gives 42.
    double bottom = dia + 2 * clearance;
    char h[64], d0[64], d1[64];
    size_text(len, h, sizeof h);
    size_text(bottom, d0, sizeof d0);
    tag_t feature = NULL_TAG;
    int code_made = 0;
    if (taper == 0.0) {
      code_made = UF_CALL(UF_MODL_create_cyl1(UF_NULLSIGN, at, h, d0, axis, &feature));
    } else {
      // The upper diameter grows by the taper on both sides: bottom 42, length 30 and taper 0.1
      // give 42 + 6 + 0.1 = 48.1.
      size_text(bottom + 2 * len * taper + 0.1, d1, sizeof d1);
      char *diams[2] = {d0, d1};
      code_made = UF_CALL(UF_MODL_create_cone1(UF_NULLSIGN, at, h, diams, axis, &feature));
    }
    if (code_made != 0) return 0;
    tag_t body = body_of(feature);
    if (body == NULL_TAG) return 0;
    UF_CALL(UF_OBJ_set_color(body, colour));
    if (corner > 0) {
      tag_t face = lower_face(body, code);
      if (face == NULL_TAG) {
        show_text(texts, texts ? texts->holder_face_key : NULL);
        // The section just made must not be left in the part without an owner: the first one is
        // handed over in *solid, a later one is deleted.
        if (*solid == NULL_TAG) *solid = body;
        else UF_CALL(UF_OBJ_delete_object(body));
        return 0;
      }
      // A blend that fails is reported but does not stop the stack; the section then keeps its
      // sharp edges.
      blend_face_edges(face, corner);
    }
    if (*solid == NULL_TAG) {
      *solid = body;
    } else if (UF_CALL(UF_MODL_unite_bodies(*solid, body)) != 0) {
      UF_CALL(UF_OBJ_delete_object(body));
      return 0;
    }
    // The next section starts where this one ends, by the plain length without clearance.
    for (int k = 0; k < 3; ++k) at[k] += axis[k] * len;
  }
  return 1;
}

int shift_solid_by_axis_code(tag_t solid, double reference[3], int code, double distance) {
  double axis[3];
  axis_code_vector(code, axis);
  double move[3] = {axis[0] * distance, axis[1] * distance, axis[2] * distance};
  if (!elec_pw_tran(solid, move)) return 0;
  // The reference follows only after a successful move, so point and solid stay in step when the
  // move fails.
  for (int k = 0; k < 3; ++k) reference[k] += move[k];
  return 1;
}

int move_solid_by(tag_t solid, const double v[3]) { return elec_pw_tran(solid, v); }

double axis_offset_between(const double a[3], const double b[3], int code) {
  double axis[3];
  axis_code_vector(code, axis);
  return (b[0] - a[0]) * axis[0] + (b[1] - a[1]) * axis[1] + (b[2] - a[2]) * axis[2];
}

int clash_with_screen_solids(const tag_t *solids, const double (*boxes)[6], int count, tag_t moving, tag_t skip) {
  int first = -1;
  // With no solid remembered, the search starts at index 0 and the clashing index is dropped.
  return clash_with_screen_solids_from(solids, boxes, count, moving, skip, &first);
}

int clash_with_screen_solids_from(const tag_t *solids, const double (*boxes)[6], int count, tag_t moving, tag_t skip,
                                  int *first) {
  double box[6];
  int have_box = boxes != NULL && UF_CALL(UF_MODL_ask_bounding_box(moving, box)) == 0;
  // When boxes are given but the moving solid's own box cannot be read, the answer is a failed
  // analysis and not "clear".
  if (boxes != NULL && !have_box) return 0;
  int start = first && *first >= 0 && *first < count ? *first : 0;
  // The search wraps round from start, so all solids are still visited once: with 4 solids and
  // *first 2 the order is 2, 3, 0, 1. A count of 0 never reaches the remainder and answers 2.
  for (int n = 0; n < count; ++n) {
    int i = (start + n) % count;
    if (solids[i] == moving || solids[i] == skip) continue;
    if (have_box) {
      int apart = 0;
      // The comparisons are strict, so boxes that merely touch still go to the exact analysis.
      for (int k = 0; k < 3; ++k) apart = apart || box[k] > boxes[i][k + 3] || box[k + 3] < boxes[i][k];
      if (apart) continue;
    }
    int r = clamp_pair_clearance(solids[i], moving);
    // *first changes only on an interference; a clear or failed test leaves the earlier index for
    // the next call.
    if (r == 1 && first) *first = i;
    if (r != 2) return r;
  }
  return 2;
}
