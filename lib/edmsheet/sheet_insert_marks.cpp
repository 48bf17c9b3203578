/* Marks that other commands leave on the mould insert and the sheet reads:
   its base point, faces marked for dimensions, lifter slope faces (found by
   analysis when none is marked), and auxiliary points at the middles of the
   insert box's sides where no outline edge can carry an ordinate. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sheet_builders.h"
#include "sheet_run_steps.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"

namespace {

/* The layer that holds the auxiliary side points. */
const int kRatePointLayer = 253;

// The faces are copied out of the modeller's list into a vector, so callers can leave their loops
// early without having a list to release. A solid whose faces cannot be asked gives an empty
// vector, which callers treat like a solid with no matching face.
std::vector<tag_t> body_faces(tag_t solid) {
  std::vector<tag_t> out;
  uf_list_p_t faces = nullptr;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &faces)) != 0) return out;
  int count = 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) == 0 && face != NULL_TAG) out.push_back(face);
  }
  UF_MODL_delete_list(&faces);
  return out;
}

// The text must be exactly "1": a missing attribute, "0" or "1.0" all count as not marked.
bool string_attr_is_one(tag_t object, const char *title) {
  char value[FRAME_ATTR_TEXT_BUFSIZE];
  return read_obj_string_att_sized(object, title, value, sizeof value) == 1 && std::strcmp(value, "1") == 0;
}

// Presence alone is the mark. The value read is dropped, so an attribute holding 0 still counts.
bool has_int_attr(tag_t object, const char *title) {
  int value = 0;
  return read_obj_int_att(object, title, &value) == 1;
}

// The slots of one side are every second entry within a block of eight: first = 1 looks at 1, 3, 5
// and 7, first = 8 at 8, 10, 12 and 14. One edge among the four is enough.
bool side_has_edge(const mr_box_edges *e, int first) {
  for (int i = first; i < first + 8 && i < 16; i += 2)
    if (e->edge[i] != NULL_TAG) return true;
  return false;
}

/* Every side of both edge tables holds an edge: no auxiliary points needed. */
bool all_sides_have_edges(const mr_box_edges *top, const mr_box_edges *front) {
  // The starting slots for side_has_edge: even and odd entries of the lower block, then of the
  // upper one, which together cover slots 0 to 15.
  const int sides[4] = {0, 1, 8, 9};
  for (int s : sides)
    if (!side_has_edge(top, s) || !side_has_edge(front, s)) return false;
  return true;
}

// Appends at the tail, so the list keeps the order in which faces were found. The entry is
// allocated with calloc, which leaves its next pointer null and so ends the list; whoever owns the
// list must release it with free. False means the memory ran out, with the entries already in the
// list untouched.
bool append_slope(xd_slope_plane **list, tag_t solid, tag_t face, const double normal[3]) {
  xd_slope_plane *entry = static_cast<xd_slope_plane *>(std::calloc(1, sizeof *entry));
  if (!entry) {
    uc1601("无法分配斜顶斜度面结构内存, 可能是内存不够的原因!", 1);
    return false;
  }
  entry->solid = solid;
  entry->face = face;
  std::memcpy(entry->normal, normal, sizeof entry->normal);
  xd_slope_plane **at = list;
  while (*at) at = &(*at)->next;
  *at = entry;
  return true;
}

double angle_deg(const double a[3], const double b[3]) {
  double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]), lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  // A vector without length has no direction. The 0 returned here fails the callers' test for an
  // angle near 90 degrees.
  if (la == 0 || lb == 0) return 0;
  // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
  // return NaN.
  double c = std::max(-1.0, std::min(1.0, dot / (la * lb)));
  return std::acos(c) * 180.0 / M_PI;
}

/* A box in the sheet system when the WCS switch is on (re-sorted). */
void box_in_sheet(const sheet_run *run, double lo[3], double hi[3]) {
  if (!run->state.use_wcs) return;
  double a[3], b[3];
  MY_map_point_abs_to_csys(run->ctx.math.origin, run->ctx.math.matrix, lo, a);
  MY_map_point_abs_to_csys(run->ctx.math.origin, run->ctx.math.matrix, hi, b);
  // Turning the axes can swap low and high. With the sheet turned half round Z about the origin, x
  // from 10 to 30 maps to -10 and -30, and sorting gives -30 to -10 again.
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::min(a[i], b[i]);
    hi[i] = std::max(a[i], b[i]);
  }
}

}  // namespace

void get_mr_base_point(void) {
  sheet_run *run = sheet_run_state();
  std::vector<tag_t> candidates;
  if (run->switches.group_mode) {
    // In group mode the candidates come from the solids of the groups, one group after another,
    // instead of the context's own insert list.
    for (int g = 0; g < run->group_count; ++g)
      for (int i = 0; i < run->groups[g].count; ++i) candidates.push_back(run->groups[g].tags[i]);
  } else {
    candidates.assign(run->ctx.mr_solids, run->ctx.mr_solids + run->ctx.mr_solid_count);
  }
  sheet_get_mr_base_point(&run->ctx, candidates.data(), static_cast<int>(candidates.size()));
}

// Among the solids that carry all three coordinates and have a box, the one with the largest box
// volume supplies the base point. If none qualifies the context is left as it was, including an
// earlier base point and its flag.
void sheet_get_mr_base_point(sheet_context *ctx, const tag_t *candidates, int count) {
  if (count > 1000) count = 1000;
  // Starting below zero lets a solid with a flat box of volume 0 still be chosen.
  double best = -1;
  for (int i = 0; i < count; ++i) {
    tag_t solid = candidates[i];
    double p[3], lo[3], hi[3];
    if (!read_obj_real_att(solid, "MR_BASE_POINT_X", &p[0]) || !read_obj_real_att(solid, "MR_BASE_POINT_Y", &p[1]) ||
        !read_obj_real_att(solid, "MR_BASE_POINT_Z", &p[2]) || !MY_obj_box(solid, lo, hi))
      continue;
    double volume = (hi[0] - lo[0]) * (hi[1] - lo[1]) * (hi[2] - lo[2]);
    // An equal volume does not replace the earlier solid: volumes 50, 80, 80 pick the second one.
    if (volume <= best) continue;
    best = volume;
    ctx->have_base_point = 1;
    std::memcpy(ctx->base_point, p, sizeof p);
  }
}

// Gathers the marked faces in an array that the caller must release with UF_free. Finding no
// marked face is a success with a null array and count 0; a return of 0 means the array could not
// be grown, and then nothing is handed back.
int ask_mr_kt_dim_faces(const tag_t *solids, int count, tag_t **faces, int *face_count) {
  *faces = nullptr;
  *face_count = 0;
  for (int i = 0; i < count; ++i) {
    // The solid's own mark is tested first, so the faces of unmarked solids are not walked at all.
    if (!string_attr_is_one(solids[i], "HAVE_CORE_POCKET_GAUGE_PLANE")) continue;
    for (tag_t face : body_faces(solids[i])) {
      if (!string_attr_is_one(face, "MR_KT_DIM_FACE")) continue;
      int error = 0;
      void *grown = UF_reallocate_memory(*faces, sizeof(tag_t) * (*face_count + 1), &error);
      if (!grown || error) {
        if (*faces) UF_free(*faces);
        *faces = nullptr;
        *face_count = 0;
        return 0;
      }
      *faces = static_cast<tag_t *>(grown);
      (*faces)[(*face_count)++] = face;
      UF_DISP_set_highlight(face, 0);
    }
  }
  return 1;
}

namespace {

/* The records of the faces appended to head, each with its edges as the
   view of view_edges (SHEET_EDGES_*) sees them. */
void append_face_props(const tag_t *faces, int count, int view_edges, mr_dim_face **head,
                       const math_csys_record *csys) {
  // A face whose box, parameter range or properties cannot be read is left out, so the list may be
  // shorter than the input and must be matched by its face tags, not by position.
  for (int i = 0; i < count; ++i) {
    mr_dim_face rec;
    std::memset(&rec, 0, sizeof rec);
    rec.face = faces[i];
    double uv[4], param[2], point[3], u1[3], v1[3], u2[3], v2[3], radii[2];
    if (!MY_face_box_dist_method(faces[i], rec.box_min, rec.box_max)) continue;
    if (UF_CALL(UF_MODL_ask_face_uv_minmax(faces[i], uv)) != 0) continue;
    // The normal is taken at the middle of the parameter range: u from 0 to 10 and v from 0 to 4
    // give the point (5, 2).
    param[0] = (uv[0] + uv[1]) / 2;
    param[1] = (uv[2] + uv[3]) / 2;
    if (UF_CALL(UF_MODL_ask_face_props(faces[i], param, point, u1, v1, u2, v2, rec.normal, radii)) != 0) continue;
    if (view_edges == SHEET_EDGES_FRONT)
      sheet_ask_mr_face_box_edges_front(&rec.face, 1, rec.box_min, rec.box_max, &rec.edges, csys);
    else if (view_edges == SHEET_EDGES_SIDE)
      sheet_ask_mr_face_box_edges_side(&rec.face, 1, rec.box_min, rec.box_max, &rec.edges, csys);
    else
      sheet_ask_mr_face_box_edges(&rec.face, 1, rec.box_min, rec.box_max, &rec.edges, csys);
    mr_dim_face *node = static_cast<mr_dim_face *>(std::malloc(sizeof *node));
    if (!node) return;
    *node = rec;
    mr_dim_face **at = head;
    while (*at) at = &(*at)->next;
    *at = node;
  }
}

}  // namespace

// New records go behind whatever the list already holds, so *head must be null or a valid list on
// entry. The result is 1 even when faces were skipped.
int collect_face_props_list(const tag_t *faces, int count, mr_dim_face **head, const math_csys_record *csys) {
  append_face_props(faces, count, SHEET_EDGES_TOP, head, csys);
  return 1;
}

// Each list gets its own nodes, so the three can be released independently. They differ in the
// edges found for the view; box and normal are the same.
int collect_face_props_lists(const tag_t *faces, int count, mr_dim_face **top, mr_dim_face **front,
                             mr_dim_face **side, const math_csys_record *csys) {
  append_face_props(faces, count, SHEET_EDGES_TOP, top, csys);
  append_face_props(faces, count, SHEET_EDGES_FRONT, front, csys);
  append_face_props(faces, count, SHEET_EDGES_SIDE, side, csys);
  return 1;
}

int create_mr_compute_rate_points(const int *layers, const mr_box_edges *top, const mr_box_edges *front,
                                  const tag_t *solids, int count, const double box_min[3], const double box_max[3],
                                  mr_compute_rate_points *out, tag_t csys) {
  // Clearing comes before the early returns, so a caller sees null tags for sides that got no
  // point.
  std::memset(out, 0, sizeof *out);
  if (all_sides_have_edges(top, front)) return 1;
  std::vector<tag_t> list;
  if (count > 0) {
    list.assign(solids, solids + count);
  } else {
    // Without given solids, the visible solid bodies on the listed layers are taken. A layer
    // number of 0 ends the list, and collecting stops at 201 bodies.
    for (int i = 0; i < SHEET_LAYER_LIST_MAX && layers[i] != 0 && list.size() < 201; ++i) {
      tag_t object = NULL_TAG;
      while (list.size() < 201 && UF_CALL(UF_LAYER_cycle_by_layer(layers[i], &object)) == 0 && object != NULL_TAG)
        if (sheet_is_solid_body(object) && sheet_is_visible(object)) list.push_back(object);
    }
  }
  double v = 0;
  if (!sheet_read_setting("mr_compute_rate:", &v, SHEET_CONFIG_EDM_SHEET)) return 0;
  const sheet_run *run = sheet_run_state();
  double lo[3], hi[3];
  // A non-zero setting measures the box from the solids themselves, so an empty list is a failure
  // here. With 0 the caller's box is used and the collected solids play no part.
  if (v != 0) {
    if (list.empty() || !MY_solid_list_box_dist(list.data(), static_cast<int>(list.size()), lo, hi)) return 0;
    if (run->state.use_wcs) {
      double a[3], b[3];
      if (!abs_to_wcsr(csys, lo, a) || !abs_to_wcsr(csys, hi, b)) return 0;
      for (int i = 0; i < 3; ++i) lo[i] = std::min(a[i], b[i]), hi[i] = std::max(a[i], b[i]);
    }
  } else {
    std::memcpy(lo, box_min, sizeof lo);
    std::memcpy(hi, box_max, sizeof hi);
    if (run->state.use_wcs) {
      double a[3], b[3];
      tag_t wcs = NULL_TAG;
      if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || !abs_to_wcsr(wcs, box_min, a) || !abs_to_wcsr(wcs, box_max, b))
        return 0;
      for (int i = 0; i < 3; ++i) lo[i] = std::min(a[i], b[i]), hi[i] = std::max(a[i], b[i]);
    }
  }
  // Sides run in pairs per axis, low before high: 0 and 1 are X, 2 and 3 Y, 4 and 5 Z. For a box
  // from 0 to 100, 60 and 20, side 3 has axis 1 and gives the point (50, 60, 10).
  for (int side = 0; side < 6; ++side) {
    int axis = side / 2;
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = (lo[i] + hi[i]) / 2;
    p[axis] = side % 2 ? hi[axis] : lo[axis];
    // The box was brought into sheet axes above, while the point is created in absolute
    // coordinates, so it has to be mapped back first.
    if (run->state.use_wcs) {
      double a[3];
      MY_map_point_csys_to_abs(run->ctx.math.origin, run->ctx.math.matrix, p, a);
      std::memcpy(p, a, sizeof p);
    }
    tag_t point = NULL_TAG;
    // A point already on the layer within 0.001 of the place is reused, so repeated runs do not
    // pile up duplicates.
    if (!ask_layer_point_tol(kRatePointLayer, p, 0.001, &point)) {
      if (UF_CALL(UF_CURVE_create_point(p, &point)) != 0) continue;
      UF_CALL(UF_OBJ_set_layer(point, kRatePointLayer));
    }
    out->point[side] = point;
  }
  return 1;
}

// Takes at most one face per solid, the first marked one in the modeller's face order.
void collect_marked_xd_slope_planes(const tag_t *solids, int count, xd_slope_plane **list) {
  for (int i = 0; i < count; ++i) {
    if (!has_int_attr(solids[i], "SOLID_HAVE_XD_SLOPE_PLANE")) continue;
    for (tag_t face : body_faces(solids[i])) {
      if (!has_int_attr(face, "XD_SLOPE_PLANE")) continue;
      double point[3], normal[3] = {0, 0, 0};
      MY_ask_face_mid_point_normal(face, point, normal);
      if (!append_slope(list, solids[i], face, normal)) return;
      break;
    }
  }
}

/* The slope angles a lifter face may have, read once per sheet context. */
struct SlopeAngles {
  bool read;
  double min, max;
};
SlopeAngles s_slope_angles;

const SlopeAngles &slope_angles() {
  SlopeAngles &a = sheet_context_record(s_slope_angles, "insert_marks.slope_angles");
  if (!a.read) {
    // slope angles in degrees, with the defaults the analysis has always had
    a.min = 1.5, a.max = 30;
    MY_read_config_value_in("auto_analyse_xd_min_angle:", &a.min, SHEET_CONFIG_EDM_SHEET, 0, 90, 1.5);
    MY_read_config_value_in("auto_analyse_xd_max_angle:", &a.max, SHEET_CONFIG_EDM_SHEET, 0, 90, 30);
    // Set whether or not the file supplied the values, so the settings are not read again for this
    // record.
    a.read = true;
  }
  return a;
}

// Picks for each solid the first planar face that looks down, tilts along one sheet axis, has a
// slope within the limits, starts near the solid's bottom and is long enough. The normals stay in
// absolute coordinates; it is the axes and boxes that are adapted to the sheet.
void find_xd_slope_planes(const tag_t *solids, int count, xd_slope_plane **list) {
  const SlopeAngles &angles = slope_angles();
  const double min_angle = angles.min, max_angle = angles.max;
  const sheet_run *run = sheet_run_state();
  double ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, az[3] = {0, 0, 1};
  if (run->state.use_wcs) {
    // The matrix holds the sheet's X, Y and Z axes one after another, three numbers each.
    std::memcpy(ax, run->ctx.math.matrix, sizeof ax);
    std::memcpy(ay, run->ctx.math.matrix + 3, sizeof ay);
    std::memcpy(az, run->ctx.math.matrix + 6, sizeof az);
  }
  for (int i = 0; i < count; ++i) {
    double slo[3], shi[3];
    if (!MY_solid_box_edge(solids[i], slo, shi)) continue;
    box_in_sheet(run, slo, shi);
    for (tag_t face : body_faces(solids[i])) {
      int type = 0;
      if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0 || type != UF_MODL_PLANAR_FACE) continue;
      double point[3], n[3];
      if (!MY_ask_face_mid_point_normal(face, point, n)) continue;
      // Upright walls, with a product of 0, drop out here together with faces looking up.
      if (n[0] * az[0] + n[1] * az[1] + n[2] * az[2] >= 0) continue;
      // The normal must be square to X or to Y within half a degree, which rejects faces leaning
      // in both directions at once.
      if (std::fabs(angle_deg(n, ax) - 90) > 0.5 && std::fabs(angle_deg(n, ay) - 90) > 0.5) continue;
      double small = 0, large = 0;
      if (UF_CALL(UF_MODL_ask_vector_angle(n, az, &small, &large)) != 0) continue;
      // The slope is the face's angle to the horizontal: a face looking
      // down measures its normal against -Z, not +Z.
      double deg = 180.0 - small * 180.0 / M_PI;
      // With the defaults 1.5 and 30, slopes from 1.45 to 30.05 degrees pass. A normal at 170
      // degrees to +Z gives a slope of 10.
      if (deg < min_angle - 0.05 || deg > max_angle + 0.05) continue;
      double flo[3], fhi[3];
      if (!MY_face_box_edge_box(face, flo, fhi)) continue;
      box_in_sheet(run, flo, fhi);
      // The face's lowest point must lie within 2 of the solid's lowest, both measured along the
      // sheet's Z.
      if (std::fabs(flo[2] - slo[2]) > 2) continue;
      bool x_long = shi[0] - slo[0] > shi[1] - slo[1];
      // The face must cover at least half of the solid's longer horizontal side: on a solid of 80
      // by 20 it needs 40 along X. With equal sides Y is the one tested.
      if (x_long ? (fhi[0] - flo[0]) < (shi[0] - slo[0]) / 2 : (fhi[1] - flo[1]) < (shi[1] - slo[1]) / 2) continue;
      if (!append_slope(list, solids[i], face, n)) return;
      break;
    }
  }
}
