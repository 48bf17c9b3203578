// The CAM lettering commands' set-up: axis codes, the machining frame
// MCS_KX_0 and its clearance plane, the workpiece, the text template part and
// the FIX_TEXT operation. Host calls are reported under the calling
// command's name (ctx->source).
#include "letter_cam.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "app_data.h"
#include "geomlib.h"
#include "kx_cam_setup.h"
#include "my_func.h"
#include "oper_cut_data.h"
#include "part_name.h"
#include "planbuild.h"
#include "uf.h"
#include "uf_assem.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "uf_ui.h"
#include "uf_undo.h"

// The macro picks up a variable named ctx from the calling scope, so it works only where one is
// visible. Functions without a ctx, such as measured_solid and set_unique_text_oper_name, use
// UF_CALL instead.
#define CALL(call) UF_CALL_AS(ctx->source, call)

// Returns 0 and shows nothing when the catalogue gives no text for the key, and 1 once a message
// was shown. The result says nothing about the command itself, so failing callers return 0 on
// their own account.
int letter_cam_message(const letter_cam_ctx *ctx, const char *key) {
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (!read_lang_text(key, text, ctx->catalogue)) return 0;
  MY_show_message(text);
  return 1;
}

// Releases what the context holds, not the context itself. The font pointer and count are cleared
// together, so a later reader sees an empty list and a second free of the fonts does nothing.
void letter_cam_free(letter_cam_ctx *ctx) {
  MY_free_tool_libref_list(&ctx->tools);
  free(ctx->fonts);
  ctx->fonts = NULL;
  ctx->font_count = 0;
}

void letter_cam_refresh(const letter_cam_ctx *ctx) { CALL(UF_UI_ONT_refresh()); }

// Opens the bracket that letter_apply_end closes. The failure count is read after the mark is set,
// so trouble in setting the mark is not charged to the apply. The mark then stays 0 and the end
// has nothing to roll back to.
void letter_apply_begin(letter_cam_ctx *ctx, letter_apply_guard *guard) {
  guard->mark = 0;
  ctx->failed = 0;
  CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &guard->mark));
  guard->failures = MY_reported_call_failures();
}

// Returns 0 when the apply stands and 1 when it was given up. Two signals are needed: the counter
// catches host calls that failed and were reported, while ctx->failed catches failures that no
// host call reported, such as a group that cannot accept its member. The flag is cleared here so
// that it does not condemn the next apply.
int letter_apply_end(letter_cam_ctx *ctx, const letter_apply_guard *guard) {
  if (MY_reported_call_failures() == guard->failures && !ctx->failed) return 0;
  ctx->failed = 0;
  /* What the apply made after a failed call is not what was asked for:
     the part goes back to where the apply started. */
  if (guard->mark != 0) CALL(UF_UNDO_undo_to_mark(guard->mark, NULL));
  letter_cam_message(ctx, "letter_cam_undone_01:");
  return 1;
}

/* ---- codes and tables ---- */

void ask_normal_axis_code(const double v[3], int *code) {
  // Z is tested first, then X, then Y, and the first component to reach 0.5 wins, not the largest:
  // (0.6, 0.8, 0) gives 3, and (0.7, 0, 0.7) gives 1. A unit vector has at least one component of
  // 0.577 or more in size, so the final fallback to 1 serves only zero or short vectors.
  if (v[2] >= 0.5) *code = 1;
  else if (v[2] <= -0.5) *code = -1;
  else if (v[0] >= 0.5) *code = 3;
  else if (v[0] <= -0.5) *code = -3;
  else if (v[1] >= 0.5) *code = 2;
  else if (v[1] <= -0.5) *code = -2;
  else *code = 1;
}

// Z and X codes change sign while Y codes pass through unchanged. The 0 for other input matches no
// row in letter_mcs_frame, so it means "no frame" further on.
int electrode_mcs_axis_code(int t) {
  switch (t) {
    case 1: return -1;
    case -1: return 1;
    case 3: return -3;
    case -3: return 3;
    case 2:
    case -2: return t;
    default: return 0;
  }
}

// Fills m row by row with the frame's X, Y and Z, and origin with a point on the box's centre line
// along Z. Each row of the table keeps X cross Y equal to Z in both variants, which a new or
// edited row must also do or the frame becomes left-handed. An unknown code returns 0 and leaves
// the outputs untouched.
int letter_mcs_frame(int c, const double min[3], const double max[3], int z0_rule, double origin[3],
                     double m[9]) {
  /* c | Z axis | the two axes across Z (first, second) | X, Y when first >= second | X, Y otherwise */
  static const struct {
    int c, z_axis, z_sign, first, second;
    double x_long[3], y_long[3], x_short[3], y_short[3];
  } kFrames[] = {
      {1, 2, 1, 0, 1, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {-1, 0, 0}},
      {-1, 2, -1, 0, 1, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}},
      {2, 1, 1, 0, 2, {1, 0, 0}, {0, 0, -1}, {0, 0, -1}, {-1, 0, 0}},
      {-2, 1, -1, 0, 2, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}},
      {3, 0, 1, 1, 2, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}},
      {-3, 0, -1, 1, 2, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}},
  };
  for (size_t i = 0; i < sizeof kFrames / sizeof kFrames[0]; ++i) {
    if (kFrames[i].c != c) continue;
    int a = kFrames[i].z_axis, s = kFrames[i].z_sign;
    // X follows the longer side across Z, and a tie counts as the first side. For c = 1 and a box
    // 40 wide in X and 100 in Y, the test fails, so X becomes (0, 1, 0) and Y becomes (-1, 0, 0).
    int longer = max[kFrames[i].first] - min[kFrames[i].first] >= max[kFrames[i].second] - min[kFrames[i].second];
    const double *x = longer ? kFrames[i].x_long : kFrames[i].x_short;
    const double *y = longer ? kFrames[i].y_long : kFrames[i].y_short;
    for (int k = 0; k < 3; ++k) {
      m[k] = x[k];
      m[3 + k] = y[k];
      m[6 + k] = k == a ? s : 0;
      origin[k] = (min[k] + max[k]) / 2;
    }
    /* the face Z leaves: the maximum for a positive axis, the minimum for a negative one */
    double leaves = s > 0 ? max[a] : min[a], opposite = s > 0 ? min[a] : max[a];
    // The loop put the centre here as well, so this line must come after it. For a box from 5 to
    // 15 along Z and c = 1, rule 0 gives 15, rule 1 gives 0 and other rules give 5. For c = -1,
    // rules 0 and 2 swap to 5 and 15.
    origin[a] = z0_rule == 0 ? leaves : z0_rule == 1 ? 0.0 : opposite;
    return 1;
  }
  return 0;
}

// In each row X cross Y points along the axis that c names, so letters laid on that face read
// unmirrored from outside. With an unknown code the function returns 0 and x and y keep their old
// contents.
int letter_note_frame(int c, double x[3], double y[3]) {
  /* c | X along the letters | Y up the letters */
  static const struct {
    int c;
    double x[3], y[3];
  } kFrames[] = {{1, {1, 0, 0}, {0, 1, 0}},  {-1, {1, 0, 0}, {0, -1, 0}}, {2, {-1, 0, 0}, {0, 0, 1}},
                 {-2, {1, 0, 0}, {0, 0, 1}}, {3, {0, 1, 0}, {0, 0, 1}},   {-3, {0, -1, 0}, {0, 0, 1}}};
  for (size_t i = 0; i < sizeof kFrames / sizeof kFrames[0]; ++i)
    if (kFrames[i].c == c) {
      memcpy(x, kFrames[i].x, sizeof kFrames[i].x);
      memcpy(y, kFrames[i].y, sizeof kFrames[i].y);
      return 1;
    }
  return 0;
}

// Angle of the text direction x, in degrees, measured in the XY plane of frame m. With identity
// axes, x = (0, 1, 0) and turn = 30, the result is 120 for a normal along +Z and 60 for one along
// -Z, because a turn seen from the other side runs backwards. The sum is not brought back into a
// fixed range.
double letter_text_angle_in_frame(const double x[3], const double n[3], double turn, const double m[9]) {
  double ax = x[0] * m[0] + x[1] * m[1] + x[2] * m[2], ay = x[0] * m[3] + x[1] * m[4] + x[2] * m[5];
  // A direction parallel to the frame's Z has no angle in the plane. The limit keeps atan2 from
  // turning rounding noise into an arbitrary angle.
  double base = fabs(ax) < 1e-12 && fabs(ay) < 1e-12 ? 0.0 : atan2(ay, ax) * 180.0 / M_PI;
  double up = n[0] * m[6] + n[1] * m[7] + n[2] * m[8];
  return base + (up >= 0 ? turn : -turn);
}

// Angle in degrees between a and n after one component of n is dropped. Only the remainder of n is
// normalised, so a must have unit length. For a = (0, 0, 1) and n = (0.6, 0, 0.8), dropping
// component 1 gives about 36.87, and dropping component 0 gives 0.
double letter_tilt_angle(const double a[3], const double n[3], int removed) {
  double v[3] = {n[0], n[1], n[2]};
  v[removed] = 0;
  double len = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len < 1e-12) return 0;
  double d = (a[0] * v[0] + a[1] * v[1] + a[2] * v[2]) / len;
  // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
  if (d > 1) d = 1;
  if (d < -1) d = -1;
  return acos(d) * 180.0 / M_PI;
}

// Builds the matrix that lays a note onto a sloping face: two tilts taken from the normal, then a
// turn by degrees about the normal, all through site. For c = 1 and n = (0.6, 0, 0.8), the first
// tilt is about 36.87 degrees around +Y and the second is 0. An unknown code or a failed rotation
// returns 0 before out is written.
int letter_note_lay_matrix(int c, const double n[3], const double site[3], double degrees, double out[12]) {
  /* c | axis A | first tilt: component removed, axis, sign component, sign when >= 0 |
     second tilt: the same */
  static const struct {
    int c;
    double a[3];
    int r1, axis1, by1, sign1;
    int r2, axis2, by2, sign2;
  } kTilts[] = {
      {1, {0, 0, 1}, 1, 1, 0, 1, 0, 0, 1, -1},    {-1, {0, 0, -1}, 1, 1, 0, -1, 0, 0, 1, 1},
      {2, {0, 1, 0}, 2, 2, 0, -1, 0, 0, 2, 1},    {-2, {0, 1, 0}, 2, 2, 0, 1, 0, 0, 2, -1},
      {3, {1, 0, 0}, 2, 2, 1, 1, 1, 1, 2, -1},    {-3, {1, 0, 0}, 2, 2, 1, -1, 1, 1, 2, 1},
  };
  for (size_t i = 0; i < sizeof kTilts / sizeof kTilts[0]; ++i) {
    if (kTilts[i].c != c) continue;
    double axis1[3] = {0, 0, 0}, axis2[3] = {0, 0, 0};
    axis1[kTilts[i].axis1] = n[kTilts[i].by1] >= 0 ? kTilts[i].sign1 : -kTilts[i].sign1;
    axis2[kTilts[i].axis2] = n[kTilts[i].by2] >= 0 ? kTilts[i].sign2 : -kTilts[i].sign2;
    double t1 = letter_tilt_angle(kTilts[i].a, n, kTilts[i].r1);
    double t2 = letter_tilt_angle(kTilts[i].a, n, kTilts[i].r2);
    double m1[12], m2[12], m3[12], m12[12];
    int status = 0;
    uf5945(site, axis1, &t1, m1, &status);
    if (status != 0) return 0;
    uf5945(site, axis2, &t2, m2, &status);
    if (status != 0) return 0;
    uf5945(site, n, &degrees, m3, &status);
    if (status != 0) return 0;
    // Rotations about different axes do not commute, so the order of tilt, tilt and turn must stay
    // as it is.
    uf5942(m1, m2, m12);
    uf5942(m12, m3, out);
    return 1;
  }
  return 0;
}

// Applies the 3 by 4 matrix, stored by rows with the shift in every fourth value, to the note's
// origin alone; the direction of the text is not changed here. The host calls are not wrapped in
// CALL, so the caller learns of a failure only through the returned 0.
int letter_move_note(tag_t note, const double m[12]) {
  double o[3], moved[3];
  if (UF_DRF_ask_origin(note, o) != 0) return 0;
  for (int r = 0; r < 3; ++r) moved[r] = m[4 * r] * o[0] + m[4 * r + 1] * o[1] + m[4 * r + 2] * o[2] + m[4 * r + 3];
  return UF_DRF_set_origin(note, moved) == 0;
}

/* ---- the machining frame ---- */

/* The solid an entry stands for: an occurrence of a component's solid is
   checked and measured on its prototype; *placed tells whether it is one
   and t the component's transform into the assembly then. */
static tag_t measured_solid(tag_t entry, int *placed, double t[4][4]) {
  *placed = 0;
  // An entry that is no occurrence leaves t unset, so t may be read only when *placed is 1.
  if (!UF_ASSEM_is_occurrence(entry)) return entry;
  tag_t part_occ = UF_ASSEM_ask_part_occurrence(entry);
  if (part_occ == NULL_TAG || UF_CALL(UF_ASSEM_ask_component_data(part_occ, NULL, NULL, NULL, NULL, NULL, t)) != 0)
    return NULL_TAG;
  *placed = 1;
  return UF_ASSEM_ask_prototype_of_occ(entry);
}

/* The box of a solid, in the assembly's coordinates for an occurrence (the
   prototype's box corners carried by the component's transform). */
static int solid_box(tag_t entry, double min[3], double max[3]) {
  int placed = 0;
  double t[4][4];
  tag_t solid = measured_solid(entry, &placed, t);
  double a[3], b[3];
  if (solid == NULL_TAG || !MY_solid_box_iso(solid, a, b)) return 0;
  if (!placed) {
    memcpy(min, a, sizeof a);
    memcpy(max, b, sizeof b);
    return 1;
  }
  // The bits of c choose the minimum or maximum on each axis, giving all eight corners. Two
  // opposite corners are not enough under rotation: a 10 by 10 square turned 45 degrees about Z
  // carries them to X = 0 both times, while the other two reach -7.07 and 7.07.
  for (int c = 0; c < 8; ++c) {
    double p[3] = {(c & 1) ? b[0] : a[0], (c & 2) ? b[1] : a[1], (c & 4) ? b[2] : a[2]};
    for (int k = 0; k < 3; ++k) {
      double v = t[k][0] * p[0] + t[k][1] * p[1] + t[k][2] * p[2] + t[k][3];
      if (c == 0 || v < min[k]) min[k] = v;
      if (c == 0 || v > max[k]) max[k] = v;
    }
  }
  return 1;
}

// Checks the whole list before measuring anything, so a wrong entry is refused before min and max
// are touched. An empty list returns 0 with both unset, and a failure while measuring can leave
// them covering only the earlier solids.
int MY_solids_bound_box(const tag_t *solids, int count, double min[3], double max[3]) {
  for (int i = 0; i < count; ++i) {
    int type = 0, subtype = 0, body_type = 0, placed = 0;
    double t[4][4];
    tag_t solid = solids[i] == NULL_TAG ? NULL_TAG : measured_solid(solids[i], &placed, t);
    if (solid == NULL_TAG) {
      MY_show_message("you post solid is null ");
      return 0;
    }
    UF_OBJ_ask_type_and_subtype(solid, &type, &subtype);
    if (type != UF_solid_type || subtype != UF_solid_body_subtype) {
      MY_show_message("you post solid is not body_type ");
      return 0;
    }
    UF_MODL_ask_body_type(solid, &body_type);
    if (body_type != UF_MODL_SOLID_BODY) {
      MY_show_message("you post solid is not MODL_SOLID ");
      return 0;
    }
  }
  for (int i = 0; i < count; ++i) {
    double a[3], b[3];
    if (!solid_box(solids[i], a, b)) return 0;
    for (int k = 0; k < 3; ++k) {
      if (i == 0 || a[k] < min[k]) min[k] = a[k];
      if (i == 0 || b[k] > max[k]) max[k] = b[k];
    }
  }
  return count > 0;
}

static tag_t current_setup(const letter_cam_ctx *ctx) {
  tag_t setup = NULL_TAG;
  CALL(UF_SETUP_ask_setup(&setup));
  return setup;
}

/* The frame of an orientation kind over the box: the absolute axes at the
   origin (0), the WCS (1) or the frame of axis code c (2), with the
   clearance plane beyond the box along its Z axis; 0 for a kind or code
   without a frame. */
static int letter_frame(const letter_cam_ctx *ctx, int kind, int c, const double min[3], const double max[3],
                        int z0_rule, double clearance, kx_mcs_frame *frame) {
  // The caller passes clear_point and clear_normal to the host even when this function returns 0,
  // so they must hold zeros and not stack contents on every early return.
  memset(frame, 0, sizeof *frame);
  static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  memcpy(frame->axes, kIdentity, sizeof kIdentity);
  if (kind == 1) {
    tag_t wcs = NULL_TAG, matrix = NULL_TAG;
    if (CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || CALL(UF_CSYS_ask_csys_info(wcs, &matrix, frame->origin)) != 0 ||
        CALL(UF_CSYS_ask_matrix_values(matrix, frame->axes)) != 0)
      return 0;
  } else if (kind == 2) {
    if (!letter_mcs_frame(c, min, max, z0_rule, frame->origin, frame->axes)) return 0;
  } else if (kind != 0) {
    return 0;
  }
  mcs_clearance_plane(frame->axes, min, max, clearance, frame->clear_point, frame->clear_normal);
  return 1;
}

/* The csys of the frame: a new one along the absolute axes (kind 0), the
   WCS itself (1), a temporary one (2). */
static tag_t frame_csys(const letter_cam_ctx *ctx, int kind, const kx_mcs_frame *frame) {
  tag_t csys = NULL_TAG, matrix = NULL_TAG;
  if (kind == 1) {
    CALL(UF_CSYS_ask_wcs(&csys));
    return csys;
  }
  CALL(UF_CSYS_create_matrix(frame->axes, &matrix));
  if (kind == 0)
    CALL(UF_CSYS_create_csys(frame->origin, matrix, &csys));
  else
    CALL(UF_CSYS_create_temp_csys(frame->origin, matrix, &csys));
  return csys;
}

// Finds or makes the machining frame and hands it back in *mcs, which stays NULL_TAG on each
// failing return. A group created before such a return is left in the part, and
// get_mcs_and_workpiece flags it for the rollback.
int letter_mcs_add_clear_plane(const letter_cam_ctx *ctx, const tag_t *solids, int count, int c,
                                       int kind, int z0_rule, double clearance, tag_t *mcs) {
  *mcs = NULL_TAG;
  double min[3], max[3];
  // With the context's own frame, the box is given along own_axes and the solids are not measured.
  // The frame is worked out as if those axes were the absolute ones, then turned by
  // kx_mcs_frame_to_absolute, which must happen before the search for an existing frame. The other
  // kinds do not take their axes from the box.
  const bool own = ctx->own_frame && kind == 2;
  if (own) {
    memcpy(min, ctx->own_min, sizeof min);
    memcpy(max, ctx->own_max, sizeof max);
  } else if (!MY_solids_bound_box(solids, count, min, max)) {
    return 0;
  }
  kx_mcs_frame frame;
  int framed = letter_frame(ctx, kind, c, min, max, z0_rule, clearance, &frame);
  if (framed && own) kx_mcs_frame_to_absolute(ctx->own_axes, &frame);
  /* Only a frame this command would make itself takes its text: another
     command's frame (the planner's, from the electrodes' heads) would cut
     the letters from the wrong side. */
  if (framed) {
    *mcs = find_kx_mcs_of_frame(&frame);
    // A frame found this way is used as it stands: it is not renamed, and its clearance plane is
    // not written again.
    if (*mcs != NULL_TAG) return 1;
  }
  tag_t root = NULL_TAG, group = NULL_TAG;
  CALL(UF_SETUP_ask_geom_root(current_setup(ctx), &root));
  CALL(UF_NCGEOM_create("TT", "MCS", &group));
  logical can = false;
  if (group == NULL_TAG || root == NULL_TAG || CALL(UF_NCGROUP_can_accept_member(root, group, &can)) != 0 || !can) {
    letter_cam_message(ctx, "create_camgeom_mcs_add_clear_plane_01:");
    return 0;
  }
  CALL(UF_NCGROUP_accept_member(root, group));
  char name[UF_OBJ_NAME_BUFSIZE];
  free_kx_mcs_name(name, sizeof name);
  CALL(UF_OBJ_set_name(group, name));
  // Code 0 ends here, after the group was made and named. Any other code without a frame goes on
  // and reaches the host with a zero normal.
  if (kind == 2 && c == 0) return 0;
  if (framed) {
    tag_t csys = frame_csys(ctx, kind, &frame);
    if (csys != NULL_TAG) {
      CALL(UF_PARAM_set_tag_value(group, UF_PARAM_MCS, csys));
      // This also moves the user's WCS, so a later call with kind 1 starts from this frame.
      CALL(UF_CSYS_set_wcs(csys));
    }
  }
  /* A zero normal is what the table gives for a frame off the axes; the
     host refuses it and the report says so. */
  CALL(UF_CAM_set_clear_plane_data(group, frame.clear_point, frame.clear_normal));
  letter_cam_refresh(ctx);
  *mcs = group;
  return 1;
}

// The workpiece hangs below mcs and takes the solids as its part geometry. The group is handed out
// only once the solids are attached, so a caller never receives an empty one.
int letter_cam_create_workpiece(const letter_cam_ctx *ctx, const tag_t *solids, int count, tag_t mcs,
                                tag_t *workpiece) {
  *workpiece = NULL_TAG;
  tag_t group = NULL_TAG;
  CALL(UF_NCGEOM_create("TT", "WORKPIECE_KX", &group));
  logical can = false;
  if (group == NULL_TAG || CALL(UF_NCGROUP_can_accept_member(mcs, group, &can)) != 0 || !can) {
    letter_cam_message(ctx, "create_workpiec_01:");
    return 0;
  }
  CALL(UF_NCGROUP_accept_member(mcs, group));
  UF_CAMGEOM_app_data_p_t *app = NULL;
  if (!MY_init_app_dat(count, &app)) {
    letter_cam_message(ctx, "create_workpiec_02:");
    return 0;
  }
  int code = CALL(UF_CAMGEOM_append_items(group, UF_CAM_part, count, (tag_t *)solids, app));
  // Released before the result is tested, so both outcomes free it.
  MY_free_app_dat(count, app);
  if (code != 0) {
    letter_cam_message(ctx, "create_workpiec_03:");
    return 0;
  }
  *workpiece = group;
  return 1;
}

// The frame comes first because the workpiece needs it as parent. If only the workpiece fails,
// *mcs can still name a group that the rollback removes, so it must not be used after a 0.
int get_mcs_and_workpiece(letter_cam_ctx *ctx, const tag_t *solids, int count, int c, int kind, int z0_rule,
                          double clearance, tag_t *mcs, tag_t *workpiece) {
  *workpiece = NULL_TAG;
  if (letter_mcs_add_clear_plane(ctx, solids, count, c, kind, z0_rule, clearance, mcs) &&
      letter_cam_create_workpiece(ctx, solids, count, *mcs, workpiece))
    return 1;
  ctx->failed = 1;  /* a group made before the failure goes again */
  return 0;
}

/* ---- the template part ---- */

static int type_listed(char **types, int n, const char *name) {
  for (int i = 0; i < n; ++i)
    if (strcmp(types[i], name) == 0) return 1;
  return 0;
}

/* The template tool record of the operation's tool: 1, 0 when it has none,
   -1 when the tool could not be read (reported): an operation made without
   the template's tool would cut with another one. */
static int template_tool(const letter_cam_ctx *ctx, tag_t oper, tool_libref_rec *rec) {
  tag_t tool = NULL_TAG;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (CALL(UF_OPER_ask_cutter_group(oper, &tool)) != 0) return -1;
  if (tool == NULL_TAG) return 0;
  const int named = MY_read_object_name(tool, name);
  if (named < 0) return -1;
  // A tool group with an empty name, or one called NONE in any case, stands for "no tool". That
  // gives 0, which is no error, unlike the -1 for a tool that exists but cannot be read.
  if (name[0] == '\0' || strcasecmp(name, "NONE") == 0) return 0;
  MY_clear_tool_libref_rec(rec);
  if (MY_read_tool_data_from_too(tool, rec)) return 1;
  char line[UF_OBJ_NAME_BUFSIZE + 96];
  snprintf(line, sizeof line, "\n模板刀具 %s 的资料读不出, 没有建立刻字操作!", name);
  MY_write_listing_window(line);
  return -1;
}

static void back_to_user_part(const letter_cam_ctx *ctx, tag_t part) {
  CALL(UF_PART_set_display_part(part));
  CALL(UF_ASSEM_set_work_part(part));
}

// Reads the tools of the two template operations into the context. The display and work part are
// switched to the template on the way, so each return after that switch must first go through
// back_to_user_part.
static int template_oper_and_too(letter_cam_ctx *ctx) {
  ctx->has_fix_tool = ctx->has_pl_tool = 0;
  logical running = false;
  CALL(UF_CAM_is_session_initialized(&running));
  if (!running && CALL(UF_CAM_init_session()) != 0) {
    letter_cam_message(ctx, "get_template_oper_and_too_01:");
    return 0;
  }
  int n = 0;
  char **types = NULL;
  CALL(UF_CAM_opt_ask_types(&n, &types));
  if (n == 0) {
    if (types != NULL) UF_free_string_array(n, types);
    letter_cam_message(ctx, "get_template_oper_and_too_02:");
    return 0;
  }
  tag_t user = UF_PART_ask_display_part();
  /* The MCS, workpiece and program groups are made from the TT type: it is
     registered when the session does not list it. */
  int has_tt = type_listed(types, n, "TT");
  if (!has_tt) has_tt = CALL(UF_CAM_opt_add_type(LETTER_CAM_TT_PART)) == 0;
  // This must run while the user's part is still displayed, since the later current_setup call is
  // meant for the template part.
  if (current_setup(ctx) == NULL_TAG) CALL(UF_SETUP_create(user, has_tt ? "TT" : types[0]));
  char bare[FRAME_PATH_BUFSIZE] = "";
  MY_divide_part_name(LETTER_CAM_TEMPLATE_PART, bare, sizeof bare);
  if (!type_listed(types, n, bare) && CALL(UF_CAM_opt_add_type(LETTER_CAM_TEMPLATE_PART)) != 0)
    MY_show_message("Open template file err!");
  UF_free_string_array(n, types);
  tag_t part = UF_PART_ask_part_tag(LETTER_CAM_TEMPLATE_PART);
  if (part == NULL_TAG) {
    UF_PART_load_status_t status;
    // Zeroed so that freeing the status is well defined even when the open fails before filling
    // it.
    memset(&status, 0, sizeof status);
    if (CALL(UF_PART_open_quiet(LETTER_CAM_TEMPLATE_PART, &part, &status)) != 0 || part == NULL_TAG) {
      UF_PART_free_load_status(&status);
      MY_show_message("open cam_template_file err");
      return 0;
    }
    UF_PART_free_load_status(&status);
  }
  CALL(UF_PART_set_display_part(part));
  CALL(UF_ASSEM_set_work_part(part));
  tag_t setup = current_setup(ctx), root = NULL_TAG;
  if (setup == NULL_TAG) {
    back_to_user_part(ctx, user);
    letter_cam_message(ctx, "get_template_oper_and_too_03:");
    return 0;
  }
  CALL(UF_SETUP_ask_program_root(setup, &root));
  // The have flags record that an operation was found, the has flags in the context that it
  // carries a tool. An operation without a tool is accepted; a missing operation is not. Only the
  // first match of each name counts.
  int count = 0, have_fix = 0, have_pl = 0;
  tag_t *members = NULL;
  if (root != NULL_TAG) CALL(UF_NCGROUP_ask_member_list(root, &count, &members));
  int unreadable = 0;
  for (int i = 0; i < count && !unreadable; ++i) {
    logical group = false;
    UF_NCGROUP_is_group(members[i], &group);
    if (group) continue;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    MY_read_object_name(members[i], name);
    int found = 0;
    if (!have_fix && strcasecmp(name, "FIX_TEXT") == 0) {
      have_fix = 1;
      found = template_tool(ctx, members[i], &ctx->fix_tool);
      ctx->has_fix_tool = found > 0;
    } else if (!have_pl && strcasecmp(name, "PL_TEXT") == 0) {
      have_pl = 1;
      found = template_tool(ctx, members[i], &ctx->pl_tool);
      ctx->has_pl_tool = found > 0;
    }
    unreadable = found < 0;
  }
  if (members != NULL) UF_free(members);
  back_to_user_part(ctx, user);
  if (unreadable) return 0;
  // The comma discards the result of letter_cam_message, which is 1 when the text was shown, and
  // returns 0 in either case.
  if (!have_fix) return letter_cam_message(ctx, "get_template_oper_and_too_04:"), 0;
  if (!have_pl) return letter_cam_message(ctx, "get_template_oper_and_too_05:"), 0;
  return 1;
}

int get_template_oper_and_too(letter_cam_ctx *ctx) {
  if (template_oper_and_too(ctx)) return 1;
  ctx->failed = 1;  /* a set-up or type made before the failure goes again */
  return 0;
}

/* ---- groups and names ---- */

tag_t letter_program_root(const letter_cam_ctx *ctx) {
  tag_t setup = current_setup(ctx), root = NULL_TAG;
  if (setup != NULL_TAG) CALL(UF_SETUP_ask_program_root(setup, &root));
  return root;
}

// Returns the first group among the selected nodes and skips operations. NULL_TAG covers both an
// empty selection and a failed query.
tag_t letter_selected_group(const letter_cam_ctx *ctx) {
  int n = 0;
  tag_t *nodes = NULL, found = NULL_TAG;
  if (CALL(UF_UI_ONT_ask_selected_nodes(&n, &nodes)) != 0) return NULL_TAG;
  for (int i = 0; i < n && found == NULL_TAG; ++i) {
    logical group = false;
    if (UF_NCGROUP_is_group(nodes[i], &group) == 0 && group) found = nodes[i];
  }
  if (nodes != NULL) UF_free(nodes);
  return found;
}

tag_t letter_find_program_group(const char *name) {
  tag_t object = NULL_TAG;
  // The tag is both cursor and result: starting from NULL_TAG begins the search, and getting
  // NULL_TAG back ends it. Objects of other types with the same name are passed over.
  while (UF_OBJ_cycle_by_name(name, &object) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    if (type == UF_machining_task_type) return object;
  }
  return NULL_TAG;
}

/* 1 when an operation, or an object of subtype 260, bears the name. */
static int text_oper_name_taken(const char *name) {
  tag_t object = NULL_TAG;
  while (UF_OBJ_cycle_by_name(name, &object) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    if (type == UF_machining_operation_type || subtype == UF_mach_cavity_mill_subtype) return 1;
  }
  return 0;
}

// The plain name is tried first and then gets a number, without a separator: FIX_TEXT_A,
// FIX_TEXT_A1, FIX_TEXT_A2. The name buffer is 12 characters larger than first, so the digits are
// not cut off, which would make every try the same name.
void set_unique_text_oper_name(tag_t oper, const char *base, const char *letter) {
  char first[UF_OBJ_NAME_BUFSIZE], name[UF_OBJ_NAME_BUFSIZE + 12];
  snprintf(first, sizeof first, "%s_%s", base, letter);
  snprintf(name, sizeof name, "%s", first);
  for (int counter = 1; text_oper_name_taken(name) && counter < 1000000; ++counter)
    snprintf(name, sizeof name, "%s%d", first, counter);
  UF_CALL(UF_OBJ_set_name(oper, name));
}

/* ---- the FIX_TEXT operation ---- */

int create_fix_text_oper(letter_cam_ctx *ctx, tag_t workpiece, tag_t program, const tool_libref_rec *tool_rec,
                         tag_t *notes, int note_count, double text_depth, int full_cut_data, const char *letter) {
  // Nothing has been made at this point, so ctx->failed stays unset, unlike the two failures
  // below.
  if (tool_rec == NULL) return letter_cam_message(ctx, "FIX_TEX_01:"), 0;
  tag_t tool = NULL_TAG;
  if (!letter_oper_tool(ctx, tool_rec, &tool)) {
    ctx->failed = 1;
    return 0;
  }
  tag_t oper = call_machining_step_factory(LETTER_CAM_TEMPLATE_TYPE, "FIX_TEXT", program, tool, workpiece);
  if (oper == NULL_TAG) {
    ctx->failed = 1;  /* the bridge wrote why to the listing */
    return 0;
  }
  // From here on a failed host call does not stop the function, which still returns 1. The failure
  // shows in the count that letter_apply_end compares, so the caller must close the apply with it.
  CALL(UF_CAMTEXT_append_items(oper, note_count, notes));
  CALL(UF_PARAM_set_double_value(oper, UF_PARAM_TEXT_DEPTH, text_depth));
  if (full_cut_data)
    MY_set_oper_cut_data_by_libref(oper, tool, ctx->tools);
  else
    set_oper_feeds_by_tool_list(ctx, oper, tool, ctx->tools);
  if (letter != NULL) set_unique_text_oper_name(oper, "FIX_TEXT", letter);
  // Generation comes last because the path is computed from the text, depth and cutting data set
  // above.
  CALL(UF_PARAM_generate(oper, NULL));
  letter_cam_refresh(ctx);
  return 1;
}
