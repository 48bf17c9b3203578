// The automatic electrode's main action: copies of the picked faces (with
// the recovery and fill sheets in place of the faces they replace) sewn
// into one sheet, cut back to the blank, to the user's boundary planes and
// to the box of its seams, extended across its rim, and used to cut the
// blank; and the pick of the boundary planes.
#define UF_CALL_SOURCE "auto_sinker_wizard"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "auto_sinker_wizard.h"
#include "auto_sinker_wizard_dlg_items.h"
#include "elec_base_module.h"
#include "geomlib.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define I(id) AUTO_SINKER_WIZARD_##id
#define FACE_ID_TITLE "FACE_ID_KX"
#define SHEET_PASS_TOLERANCE 0.02

/* ---- planes cutting the sewn sheet ---- */

/* The union of the host boxes of every edge of a solid or sheet body; 0
   after a message for a null tag or an object that is no body. */
static int body_box_edge_box(tag_t body, double min[3], double max[3]) {
  int type = 0, subtype = 0;
  if (body == NULL_TAG) {
    uc1601("err! solid is null tag.  ( MY_solid_box_edge_box )", 1);
    return 0;
  }
  if (UF_OBJ_ask_type_and_subtype(body, &type, &subtype) != 0 || type != UF_solid_type ||
      subtype != UF_solid_body_subtype) {
    uc1601(" err! solid is not solid type. ( solid_box_edge_box )", 1);
    return 0;
  }
  uf_list_p_t edges = NULL;
  if (UF_CALL(UF_MODL_ask_body_edges(body, &edges)) != 0) return 0;
  // an edge that cannot be read is no box: a box short of it would let the
  // sheet pass the blank uncut
  int n = 0, any = 0, read = UF_CALL(UF_MODL_ask_list_count(edges, &n)) == 0;
  for (int i = 0; read && i < n; ++i) {
    tag_t edge = NULL_TAG;
    double box[6];
    read = UF_CALL(UF_MODL_ask_list_item(edges, i, &edge)) == 0;
    if (!read || UF_CALL(UF_MODL_ask_bounding_box(edge, box)) != 0) continue;
    for (int a = 0; a < 3; ++a) {
      if (!any || box[a] < min[a]) min[a] = box[a];
      if (!any || box[a + 3] > max[a]) max[a] = box[a + 3];
    }
    any = 1;
  }
  UF_MODL_delete_list(&edges);
  return read && any;
}

/* Takes a construction sheet away with its history. */
static void drop_sheet(tag_t sheet) {
  asw_remove_parms(sheet);
  UF_CALL(UF_OBJ_delete_object(sheet));
}

/* Datum planes made for one cut of the sheet, deleted together. */
typedef struct plane_set {
  tag_t planes[16];
  int count;
} plane_set;

/* Trims the sheet by a fixed datum plane through point with normal, taking
   away the side the normal points to. 0 when the kernel could not cut the
   sheet there (a grown sheet folded over itself), else 1. */
static int trim_sheet_by_plane(tag_t sheet, const double point[3], const double normal[3], plane_set *set) {
  tag_t plane = NULL_TAG;
  double p[3] = {point[0], point[1], point[2]}, n[3] = {normal[0], normal[1], normal[2]};
  if (UF_CALL(UF_MODL_create_fixed_dplane(p, n, &plane)) != 0) return 1;
  if (set->count < (int)(sizeof set->planes / sizeof set->planes[0])) set->planes[set->count++] = plane;
  tag_t feature = NULL_TAG;
  return UF_CALL(UF_MODL_trim_body(sheet, plane, 0, &feature)) != UF_err_modeling_failed;
}

/* After the cuts: the sheet without parameters, the planes deleted. */
static void finish_plane_cuts(tag_t sheet, plane_set *set) {
  if (set->count == 0) return;
  asw_remove_parms(sheet);
  for (int i = 0; i < set->count; ++i) UF_CALL(UF_OBJ_delete_object(set->planes[i]));
  set->count = 0;
}

int trim_sew_sheet_by_box(asw_run *run, tag_t sheet) {
  if (run->blank == NULL_TAG) return 0;
  double bmin[3], bmax[3], smin[3], smax[3];
  if (!MY_solid_box_edge(run->blank, bmin, bmax) || !body_box_edge_box(sheet, smin, smax)) return 0;
  plane_set set = {{0}, 0};
  int cut = 1;
  /* +Z, -Z, +Y, -Y, +X, -X */
  for (int axis = 2; axis >= 0; --axis)
    for (int side = 0; side < 2; ++side) {
      double point[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
      int passes = side == 0 ? smax[axis] > bmax[axis] + SHEET_PASS_TOLERANCE
                             : smin[axis] < bmin[axis] - SHEET_PASS_TOLERANCE;
      if (!passes) continue;
      for (int a = 0; a < 3; ++a) point[a] = (bmin[a] + bmax[a]) / 2;
      point[axis] = side == 0 ? bmax[axis] : bmin[axis];
      normal[axis] = side == 0 ? 1 : -1;
      cut &= trim_sheet_by_plane(sheet, point, normal, &set);
    }
  finish_plane_cuts(sheet, &set);
  return cut ? 1 : -1;
}

/* 1 when the boundary plane lies on a side of the blank with the sheet
   wholly inside that side: it would cut nothing. */
static int plane_on_blank_side_beyond_sheet(const asw_plane *p, const double bmin[3], const double bmax[3],
                                            const double smin[3], const double smax[3]) {
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      int along = 1;
      for (int a = 0; a < 3; ++a) along &= fabs(p->norm[a] - (a == axis ? sign : 0)) <= 0.01;
      if (!along) continue;
      double side = sign > 0 ? bmax[axis] : bmin[axis];
      if (fabs(p->point[axis] - side) > SHEET_PASS_TOLERANCE) continue;
      if (sign > 0 && smax[axis] < p->point[axis]) return 1;
      if (sign < 0 && smin[axis] > p->point[axis]) return 1;
    }
  return 0;
}

int trim_sew_sheet_by_planes(asw_run *run, tag_t sheet) {
  if (run->blank == NULL_TAG || run->planes == NULL) return 0;
  double bmin[3], bmax[3], smin[3], smax[3];
  if (!MY_solid_box_edge(run->blank, bmin, bmax) || !body_box_edge_box(sheet, smin, smax)) return 0;
  plane_set set = {{0}, 0};
  for (const asw_plane *p = run->planes; p != NULL; p = p->next) {
    if (plane_on_blank_side_beyond_sheet(p, bmin, bmax, smin, smax)) continue;
    if (set.count == (int)(sizeof set.planes / sizeof set.planes[0])) finish_plane_cuts(sheet, &set);
    trim_sheet_by_plane(sheet, p->point, p->norm, &set);
  }
  finish_plane_cuts(sheet, &set);
  return 1;
}

/* The edges of the sheet: S over the ends of every edge with two vertices,
   E over those that two faces share (the seams), and the largest angle
   between consecutive seams. 0 when the seam list cannot be allocated or
   an edge cannot be read (reported): seams left out would cut the sheet
   elsewhere. */
static int seam_boxes(tag_t sheet, double smin[3], double smax[3], double emin[3], double emax[3], double *largest) {
  uf_list_p_t edges = NULL;
  if (UF_CALL(UF_MODL_ask_body_edges(sheet, &edges)) != 0) return 0;
  int n = 0, seams = 0, any = 0;
  if (UF_CALL(UF_MODL_ask_list_count(edges, &n)) != 0) {
    UF_MODL_delete_list(&edges);
    return 0;
  }
  double *directions = (double *)malloc((n > 0 ? n : 1) * 3 * sizeof(double));
  if (directions == NULL) {
    UF_MODL_delete_list(&edges);
    asw_message("with_share_edge_box_trim_sew_shee_01:");
    return 0;
  }
  int read = 1;
  for (int i = 0; read && i < n; ++i) {
    tag_t edge = NULL_TAG;
    double p1[3], p2[3];
    int vertices = 0;
    read = UF_CALL(UF_MODL_ask_list_item(edges, i, &edge)) == 0;
    if (!read || UF_CALL(UF_MODL_ask_edge_verts(edge, p1, p2, &vertices)) != 0 || vertices != 2) continue;
    uf_list_p_t faces = NULL;
    int face_count = 0;
    if (UF_CALL(UF_MODL_ask_edge_faces(edge, &faces)) == 0) {
      read = UF_CALL(UF_MODL_ask_list_count(faces, &face_count)) == 0;
      UF_MODL_delete_list(&faces);
    }
    for (int a = 0; a < 3; ++a) {
      double lo = fmin(p1[a], p2[a]), hi = fmax(p1[a], p2[a]);
      if (!any || lo < smin[a]) smin[a] = lo;
      if (!any || hi > smax[a]) smax[a] = hi;
      if (face_count > 1 && (seams == 0 || lo < emin[a])) emin[a] = lo;
      if (face_count > 1 && (seams == 0 || hi > emax[a])) emax[a] = hi;
    }
    any = 1;
    if (face_count > 1) {
      for (int a = 0; a < 3; ++a) directions[3 * seams + a] = p1[a] - p2[a];
      ++seams;
    }
  }
  UF_MODL_delete_list(&edges);
  for (int i = 1; i < seams; ++i) {
    double small_angle = 0, large_angle = 0, ref[3] = {0, 0, 0};
    if (UF_MODL_ask_vector_angle(&directions[3 * (i - 1)], &directions[3 * i], &small_angle, &large_angle) == 0) {
      double degrees = small_angle * 180.0 / M_PI;
      if (degrees > *largest) *largest = degrees;
    }
    (void)ref;
  }
  free(directions);
  if (seams == 0) {
    for (int a = 0; a < 3; ++a) emin[a] = emax[a] = 0;
  }
  return read;
}

int with_share_edge_box_trim_sew_shee(tag_t sheet) {
  plane_set set = {{0}, 0};
  double largest = 0;
  for (int axis = 2; axis >= 0; --axis) {
    double smin[3], smax[3], emin[3], emax[3];
    if (!seam_boxes(sheet, smin, smax, emin, emax, &largest)) break;
    int flat = 0;
    for (int a = 0; a < 3; ++a) flat |= fabs(emax[a] - emin[a]) <= SHEET_PASS_TOLERANCE;
    if (flat || largest < 15) break;
    double point[3], normal[3] = {0, 0, 0};
    for (int a = 0; a < 3; ++a) point[a] = (emin[a] + emax[a]) / 2;
    if (smax[axis] > emax[axis] + SHEET_PASS_TOLERANCE) {
      point[axis] = emax[axis];
      normal[axis] = 1;
      trim_sheet_by_plane(sheet, point, normal, &set);
    }
    if (smin[axis] < emin[axis] - SHEET_PASS_TOLERANCE) {
      point[axis] = emin[axis];
      normal[axis] = -1;
      trim_sheet_by_plane(sheet, point, normal, &set);
    }
  }
  finish_plane_cuts(sheet, &set);
  return 1;
}

/* ---- the cut ---- */

/* The body of a feature, or null. */
static tag_t feature_body(tag_t feature) {
  tag_t body = NULL_TAG;
  if (feature == NULL_TAG || UF_CALL(UF_MODL_ask_feat_body(feature, &body)) != 0) return NULL_TAG;
  return body;
}

static int face_is_picked(asw_run *run, tag_t face) {
  for (int i = 0; i < run->picked.count; ++i)
    if (run->picked.faces[i] == face) return 1;
  return 0;
}

/* The sheet's FACE_ID_KX as a tag; NULL_TAG after with_face_trim_bo_01:
   when it has none. */
static tag_t sheet_face_id(tag_t sheet) {
  double value = 0;
  if (!read_obj_real_att(sheet, FACE_ID_TITLE, &value)) {
    asw_message("with_face_trim_bo_01:");
    return NULL_TAG;
  }
  return (tag_t)llround(value);
}

/* Open edges (one face) of the sheet into a malloc'd array; 0 when it
   cannot be allocated; -1 when an edge cannot be read (reported): a sheet
   whose edges were not read is no sheet without open edges, and one grown
   along some of them stops short of the blank. */
static int sheet_open_edges(tag_t sheet, tag_t **out, int *count) {
  *out = NULL;
  *count = 0;
  uf_list_p_t edges = NULL;
  if (UF_CALL(UF_MODL_ask_body_edges(sheet, &edges)) != 0) return -1;
  int n = 0;
  if (UF_CALL(UF_MODL_ask_list_count(edges, &n)) != 0) {
    UF_MODL_delete_list(&edges);
    return -1;
  }
  int read = 1;
  tag_t *open = (tag_t *)malloc((n > 0 ? n : 1) * sizeof(tag_t));
  if (open == NULL) {
    UF_MODL_delete_list(&edges);
    return 0;
  }
  for (int i = 0; read && i < n; ++i) {
    tag_t edge = NULL_TAG;
    uf_list_p_t faces = NULL;
    int face_count = 0;
    read = UF_CALL(UF_MODL_ask_list_item(edges, i, &edge)) == 0 &&
           UF_CALL(UF_MODL_ask_edge_faces(edge, &faces)) == 0 &&
           UF_CALL(UF_MODL_ask_list_count(faces, &face_count)) == 0;
    if (faces != NULL) UF_MODL_delete_list(&faces);
    if (read && face_count < 2) open[(*count)++] = edge;
  }
  UF_MODL_delete_list(&edges);
  if (!read) {
    free(open);
    *count = 0;
    return -1;
  }
  *out = open;
  return 1;
}

/* Whether the cut must keep the other side: every picked face was replaced
   and the first replacing sheet faces against its face. */
static int replaced_sheet_reversed(const tag_t *recovery, int nrec, const tag_t *fill, int nfill) {
  tag_t sheet = nrec > 0 ? recovery[0] : nfill > 0 ? fill[0] : NULL_TAG;
  if (sheet == NULL_TAG) return 0;
  tag_t face = sheet_face_id(sheet);
  if (face == NULL_TAG) return 0;
  double n1[3], n2[3], p[3];
  tag_t sheet_face = first_face_of_body(sheet);
  if (!ask_face_centre_point_normal(face, n1, p) || sheet_face == NULL_TAG ||
      !ask_face_centre_point_normal(sheet_face, n2, p))
    return 0;
  return n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2] < 0;
}

/* Colours the faces the trim made and makes the others translucent. */
static void show_cut_faces(asw_run *run, tag_t trim, int colour, int translucency) {
  asw_colour_feature_faces(trim, colour);
  if (translucency < 1 || translucency > 100) return;
  // The trim's faces read once (reported): one read wrongly would be made
  // translucent with the blank's own faces.
  uf_list_p_t made = NULL;
  int made_count = 0;
  if (UF_CALL(UF_MODL_ask_feat_faces(trim, &made)) == 0) UF_CALL(UF_MODL_ask_list_count(made, &made_count));
  tag_t *made_faces = (tag_t *)calloc(made_count > 0 ? made_count : 1, sizeof(tag_t));
  for (int j = 0; made_faces != NULL && j < made_count; ++j) UF_CALL(UF_MODL_ask_list_item(made, j, &made_faces[j]));
  tag_t *faces = NULL;
  int count = 0;
  if (made_faces != NULL && asw_body_faces(run->blank, &faces, &count)) {
    for (int i = 0; i < count; ++i) {
      int is_made = 0;
      for (int j = 0; j < made_count && !is_made; ++j) is_made = made_faces[j] == faces[i];
      if (!is_made) UF_CALL(UF_OBJ_set_translucency(faces[i], translucency));
    }
    free(faces);
  }
  free(made_faces);
  if (made != NULL) UF_MODL_delete_list(&made);
}

/* The refusal when neither the sheet nor the subtraction gave a sound
   electrode: the catalogue's text, what went wrong, the blank unchanged. */
static void refuse_cut(const char *what) { asw_refuse_blank_unchanged("with_face_trim_bo_07:", what); }

/* A line of the listing window: how the electrode was made when the sheet
   could not make it alone. */
static void list_line(const char *line) {
  UF_CALL(UF_UI_open_listing_window());
  UF_CALL(UF_UI_write_listing_window(line));
  UF_CALL(UF_UI_write_listing_window("\n"));
}

/* The sheet's open edges grown by the distance (the outside grower);
   0 when they cannot be listed (a failed read is in the listing already)
   or grown. */
static int grow_sheet(tag_t sheet, double distance) {
  tag_t *open = NULL;
  int nopen = 0;
  const int listed = sheet_open_edges(sheet, &open, &nopen);
  if (listed <= 0) {
    if (listed == 0) asw_message("with_face_trim_bo_05:");
    return 0;
  }
  int grown = nopen == 0 || call_sheet_grow_shim(open, nopen, distance);
  free(open);
  return grown;
}

/* Trims the blank with the sheet. A sheet that stops short of the blank's
   sides (its extension was not enough) is grown on across its far edges as
   far as the blank needs, by the blank's diagonal, cut back to the blank
   and tried once more: the kernel's answer to the last try. */
static int trim_blank(asw_run *run, tag_t sewn, int direction, double extend, tag_t *trim) {
  const asw_run &g_asw = *run; /* the name the failure report quotes */
  tag_t tool = first_face_of_body(sewn);
  if (tool == NULL_TAG) return -1;
  int code = UF_CALL(UF_MODL_trim_body(g_asw.blank, tool, direction, trim));
  if (code == 0 || extend <= 0 || (code != UF_err_trim_misses_body && code != UF_err_no_intersection)) return code;
  double box[6];
  if (UF_CALL(UF_MODL_ask_bounding_box(g_asw.blank, box)) != 0) return code;
  double diagonal = sqrt((box[3] - box[0]) * (box[3] - box[0]) + (box[4] - box[1]) * (box[4] - box[1]) +
                         (box[5] - box[2]) * (box[5] - box[2]));
  if (!grow_sheet(sewn, diagonal + extend)) return code;
  /* A grown sheet the kernel cannot cut at the blank's sides is one it
     cannot cut the blank with either: a trim by it ran for minutes (the
     cover insert's) to fail the same way. */
  if (trim_sew_sheet_by_box(run, sewn) < 0) return UF_err_modeling_failed;
  if ((tool = first_face_of_body(sewn)) == NULL_TAG) return -1;
  return UF_CALL(UF_MODL_trim_body(g_asw.blank, tool, direction, trim));
}

/* The verdict before any cut: the sheet did not cut the blank. */
#define ASW_ELECTRODE_NOT_CUT (-1)

/* Whether the trim's answer says the sheet cannot make the electrode (it
   misses the blank, leaves pieces, or the kernel cannot cut with it), as
   against a failure of the host, after which nothing is made instead. */
static int sheet_cannot_cut(int code) {
  return code == UF_err_trim_misses_body || code == UF_err_no_intersection || code == UF_err_trim_several_bodies ||
         code == UF_err_modeling_failed;
}

/* The verdict on a cut that holds none of the cavity. */
#define ASW_ELECTRODE_SHORT (-2)

/* How many points just off the picked faces, on the cavity's side (a 4 x 4
   grid of each face's parameters, 0.05 off it), lie in the blank, or, with
   a box, in that box; -1 when a host call failed (reported). */
static int cavity_points_in(const asw_run *run, const double *box) {
  int total = 0;
  for (int i = 0; i < run->picked.count; ++i) {
    tag_t face = run->picked.faces[i];
    double uv[4];
    if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return -1;
    for (int u = 0; u < 4; ++u)
      for (int v = 0; v < 4; ++v) {
        double param[2] = {uv[0] + (uv[1] - uv[0]) * (u + 0.5) / 4, uv[2] + (uv[3] - uv[2]) * (v + 0.5) / 4};
        double point[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
        int status = 0, in = 1;
        if (UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) != 0 ||
            UF_CALL(UF_MODL_ask_point_containment(point, face, &status)) != 0)
          return -1;
        if (status == UF_MODL_POINT_OUTSIDE) continue;
        for (int k = 0; k < 3; ++k) point[k] += 0.05 * normal[k];
        if (box != NULL) {
          for (int k = 0; k < 3; ++k) in &= point[k] >= box[k] && point[k] <= box[k + 3];
        } else if (UF_CALL(UF_MODL_ask_point_containment(point, run->blank, &status)) != 0) {
          return -1;
        } else {
          in = status == UF_MODL_POINT_INSIDE;
        }
        total += in;
      }
  }
  return total;
}

/* Whether the cut blank holds the cavity the picked faces bound: a point
   just off them lies in it, or none lay in the blank's box before the cut
   (other faces sized the blank away from them). A sheet that kept the
   blank's other side, and then lost all but a slab over the parting face
   when the steel was taken out of it, holds none (a sheet folded over a
   bowl's seam: a slab of 58 mm3 was all that was left). The verdict stays
   as it was when it holds the cavity. */
static int holding_cavity(const asw_run *run, const double box[6], int verdict) {
  if (verdict != ASW_ELECTRODE_SOUND) return verdict;
  const int after = cavity_points_in(run, NULL);
  if (after != 0) return after < 0 ? ASW_ELECTRODE_UNKNOWN : verdict;
  const int before = cavity_points_in(run, box);
  return before < 0 ? ASW_ELECTRODE_UNKNOWN : before == 0 ? verdict : ASW_ELECTRODE_SHORT;
}

/* Why the sheet made no electrode, in the user's words. */
static void sheet_failure(int code, int verdict, int finding, char *why, size_t size) {
  if (verdict == ASW_ELECTRODE_SHORT)
    snprintf(why, size, "修剪后的电极不在所选的面围成的型腔里 (片体留下了毛坯的另一边)");
  else if (verdict == ASW_ELECTRODE_UNSOUND)
    snprintf(why, size, "修剪后的实体不完好 (%s)", asw_solid_finding_text(finding));
  else if (verdict == ASW_ELECTRODE_IN_STEEL)
    snprintf(why, size, "修剪后的电极伸进镶件, 减去镶件后不是一个完好的实体");
  else if (code == UF_err_trim_misses_body || code == UF_err_no_intersection)
    snprintf(why, size, "片体没有把毛坯分开");
  else if (code == UF_err_trim_several_bodies)
    snprintf(why, size, "片体把毛坯分成几块");
  else
    snprintf(why, size, "片体不能修剪毛坯");
}

/* The cut blank, when it reaches into the steel, less the inserts; the
   verdict on what is left. */
static int clear_of_steel(asw_run *run, const tag_t *inserts, int n, int colour, double steel, const double box[6],
                          int *finding) {
  if (!asw_subtract_bodies(run, inserts, n, colour)) return ASW_ELECTRODE_UNSOUND;
  double left = 0;
  int verdict = holding_cavity(run, box, asw_judge_electrode(run->blank, inserts, n, &left, finding));
  if (verdict == ASW_ELECTRODE_SOUND) {
    char line[200];
    snprintf(line, sizeof line, "自动电极: 片体修剪后的电极有 %.3f mm3 伸进镶件, 已从电极中减去镶件。", steel);
    list_line(line);
  }
  return verdict;
}

/* The electrode: the blank cut by the sewn sheet, judged (one sound solid,
   no steel in it; steel it reaches into is subtracted), or, where the
   sheet cannot make it, the blank less the inserts, judged the same way and
   named in the listing. Whatever fails is taken back to the mark: the
   blank stays as it was and the refusal says why. 1 when made. */
static int make_electrode(asw_run *run, tag_t sewn, int direction, double extend, int colour, int translucency) {
  tag_t inserts[100];
  int n = asw_face_bodies(&run->picked, inserts, 100), finding = 0, code = UF_err_no_intersection;
  double box[6]; /* the blank's before the cut */
  if (UF_CALL(UF_MODL_ask_bounding_box(run->blank, box)) != 0) {
    refuse_cut("不能检查修剪后的电极。");
    return 0;
  }
  // Every result not known sound goes back to this mark: without it a
  // refused cut would stay in the blank the refusal calls unchanged.
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0) {
    refuse_cut("修剪前不能设置撤销标记 (见信息窗口)。");
    return 0;
  }
  tag_t trim = NULL_TAG;
  int verdict = ASW_ELECTRODE_NOT_CUT;
  double steel = 0;
  if (sewn != NULL_TAG && (code = trim_blank(run, sewn, direction, extend, &trim)) != 0 && !sheet_cannot_cut(code))
    verdict = ASW_ELECTRODE_UNKNOWN;
  if (sewn != NULL_TAG && code == 0) {
    verdict = holding_cavity(run, box, asw_judge_electrode(run->blank, inserts, n, &steel, &finding));
    /* before the blank loses the trim's feature; taken back with the cut */
    if (verdict == ASW_ELECTRODE_SOUND || verdict == ASW_ELECTRODE_IN_STEEL)
      show_cut_faces(run, trim, colour, translucency);
  }
  if (verdict == ASW_ELECTRODE_IN_STEEL) verdict = clear_of_steel(run, inserts, n, colour, steel, box, &finding);
  if (verdict != ASW_ELECTRODE_SOUND && verdict != ASW_ELECTRODE_UNKNOWN) {
    char why[200], line[400];
    sheet_failure(sewn == NULL_TAG ? 0 : code, verdict, finding, why, sizeof why);
    if (sewn == NULL_TAG) snprintf(why, sizeof why, "片体不能越过它的开放边延伸 %g", extend);
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    verdict = n > 0 && asw_subtract_bodies(run, inserts, n, colour)
                  ? holding_cavity(run, box, asw_judge_electrode(run->blank, NULL, 0, &steel, &finding))
                  : ASW_ELECTRODE_UNSOUND;
    const char *wrong = verdict == ASW_ELECTRODE_SHORT ? "它不在所选的面围成的型腔里" : asw_solid_finding_text(finding);
    if (verdict == ASW_ELECTRODE_SHORT) verdict = ASW_ELECTRODE_UNSOUND;
    if (verdict == ASW_ELECTRODE_SOUND) {
      snprintf(line, sizeof line, "自动电极: %s, 已改为从毛坯中减去镶件。", why);
      list_line(line);
    } else if (verdict == ASW_ELECTRODE_UNSOUND) {
      snprintf(line, sizeof line, "%s; 从毛坯中减去镶件也不能得到一个完好的实体 (%s): 请改选面后再按应用。", why,
               wrong);
      UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
      refuse_cut(line);
    }
  }
  if (verdict == ASW_ELECTRODE_UNKNOWN) {
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    refuse_cut("不能检查修剪后的电极。");
  }
  UF_CALL(UF_UNDO_delete_mark(mark, NULL));
  if (verdict != ASW_ELECTRODE_SOUND) return 0;
  run->box_done = 1;
  asw_remove_parms(run->blank);
  return 1;
}

int with_face_trim_bo(asw_run *run, int dialog_id) {
  if (run->picked.count == 0 || run->blank == NULL_TAG) return 0;
  if (run->box_done) return 1;
  int colour = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(CTOL_11));
  double extend = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_2));
  int reverse = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_9));
  int axis_cut = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_7));
  int translucency = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(SCALE_INT_36));
  tag_t *recovery = NULL, *fill = NULL;
  int nrec = 0, nfill = 0;
  recovery_single_fac(run, &recovery, &nrec);
  fill_hole_and_expand_fac(run, &fill, &nfill);

  /* the picked faces the recovery and fill sheets replace */
  /* each extra sheet replaces at most one picked face: the list holds them all */
  tag_t *replaced = (tag_t *)malloc((nrec + nfill > 0 ? nrec + nfill : 1) * sizeof(tag_t));
  int nreplaced = 0;
  for (int i = 0; i < nrec + nfill && replaced != NULL; ++i) {
    tag_t sheet = i < nrec ? recovery[i] : fill[i - nrec];
    double value = 0;
    int has = read_obj_real_att(sheet, FACE_ID_TITLE, &value);
    if (!has) {
      if (i < nrec) asw_message("with_face_trim_bo_01:");
      continue;
    }
    tag_t face = (tag_t)llround(value);
    if (face_is_picked(run, face)) replaced[nreplaced++] = face;
  }
  int total = run->picked.count + nrec + nfill;
  tag_t *sheets = replaced ? (tag_t *)malloc(total * sizeof(tag_t)) : NULL;
  if (sheets == NULL) {
    asw_message("with_face_trim_bo_02:");
    free(replaced);
    free(recovery);
    free(fill);
    return 0;
  }
  int nsheets = 0, result = 0;
  for (int i = 0; i < run->picked.count; ++i) {
    tag_t face = run->picked.faces[i];
    int is_replaced = 0;
    for (int j = 0; j < nreplaced && !is_replaced; ++j) is_replaced = replaced[j] == face;
    if (is_replaced) continue;
    tag_t feature = NULL_TAG, sheet = NULL_TAG;
    if (!call_surface_peel_copy(face, &feature) || (sheet = feature_body(feature)) == NULL_TAG) {
      asw_message("with_face_trim_bo_03:");
      goto done;
    }
    sheets[nsheets++] = sheet;
  }
  for (int i = 0; i < nrec; ++i) sheets[nsheets++] = recovery[i];
  for (int i = 0; i < nfill; ++i) sheets[nsheets++] = fill[i];
  {
    int flip = nreplaced == run->picked.count && replaced_sheet_reversed(recovery, nrec, fill, nfill);
    tag_t sewn = sheets[0];
    if (nsheets > 1) {
      uf_list_p_t bodies = NULL;
      int nbodies = 0;
      if (UF_CALL(UF_MODL_create_multiple_sews(sheets[0], nsheets - 1, sheets + 1, 0.01, &bodies)) == 0)
        UF_CALL(UF_MODL_ask_list_count(bodies, &nbodies));
      sewn = NULL_TAG;
      if (nbodies > 0) UF_CALL(UF_MODL_ask_list_item(bodies, 0, &sewn));
      if (bodies != NULL) UF_MODL_delete_list(&bodies);
      if (sewn == NULL_TAG) {
        asw_message("with_face_trim_bo_04:");
        goto done;
      }
    }
    trim_sew_sheet_by_box(run, sewn);
    trim_sew_sheet_by_planes(run, sewn);
    if (axis_cut) with_share_edge_box_trim_sew_shee(sewn);
    /* A sheet that cannot be grown across its rim cannot split the blank:
       the electrode is then made without it. */
    if (extend > 0 && !grow_sheet(sewn, extend)) {
      drop_sheet(sewn);
      sewn = NULL_TAG;
    }
    int direction = 1;
    if (reverse) direction = 1 - direction;
    if (flip) direction = 1 - direction;
    result = make_electrode(run, sewn, direction, extend, colour, translucency);
    if (sewn != NULL_TAG) drop_sheet(sewn);
  }
done:
  free(sheets);
  free(replaced);
  free(recovery);
  free(fill);
  return result;
}

/* ---- boundary planes (ACTION_21) ---- */

void set_merge_face_boundary(asw_run *run) {
  static char first[ASW_TEXT_BUFSIZE], second[ASW_TEXT_BUFSIZE], third[ASW_TEXT_BUFSIZE];
  if (!asw_text_once("set_merge_face_boundary_c_01:", first) ||
      !asw_text_once("set_merge_face_boundary_c_02:", second) ||
      !asw_text_once("set_merge_face_boundary_c_03:", third))
    return;
  int number = 1;
  asw_plane **tail = &run->planes;
  while (*tail != NULL) {
    ++number;
    tail = &(*tail)->next;
  }
  for (;;) {
    char cue[3 * ASW_TEXT_BUFSIZE + 16];
    snprintf(cue, sizeof cue, "%s %d %s", first, number, second);
    tag_t face = NULL_TAG;
    if (!MY_select_single_face(&face, cue)) return;
    double normal[3], point[3];
    if (!ask_face_centre_point_normal(face, normal, point)) {
      asw_message("set_merge_face_boundary_c_04:");
      continue;
    }
    UF_DISP_conehead(UF_DISP_USE_ACTIVE_PLUS, point, normal, 0);
    asw_blank_blank(run, 1);
    snprintf(cue, sizeof cue, "%s %d %s", first, number, third);
    int mode = 14;
    double chosen[3] = {point[0], point[1], point[2]};
    int response = uc1616(cue, &mode, 0, chosen);
    if (response != UF_UI_POINT_GIVEN) {
      asw_blank_blank(run, 0);
      return;
    }
    UF_DISP_conehead(UF_DISP_USE_ACTIVE_PLUS, chosen, normal, 0);
    asw_blank_blank(run, 0);
    asw_plane *node = (asw_plane *)malloc(sizeof *node);
    if (node == NULL) {
      asw_message("set_merge_face_boundary_c_05:");
      return;
    }
    for (int a = 0; a < 3; ++a) {
      node->point[a] = chosen[a];
      node->norm[a] = normal[a];
    }
    node->next = NULL;
    *tail = node;
    tail = &node->next;
    ++number;
  }
}
