/* Cuts clearance relief into a mould part at faces the user picks: each
   set of connected picked faces becomes one relief subtracted from the
   body the faces belong to (type 0: the faces, flattened to a plane when
   they are not one axis-aligned plane, offset and thickened both ways;
   type 1: a prism on the faces' outline along their axis), or the faces
   are only offset (type 2). The new faces can be coloured. The faces are
   picked one set after another, or found as the bottoms of blind holes
   under picked top faces and confirmed. Every ten groups set an undo mark;
   ACTION_12 undoes to the last one.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\clearance_relief_body.txt; reads and writes
   D:\kx_conf\temp\clearance_relief_body.dat (the dialog's values). */
#define UF_CALL_SOURCE "clearance_relief_body"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "call_report.h"
#include "clamptools.h"
#include "clearance_relief_body_dlg_items.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "moves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\clearance_relief_body.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\clearance_relief_body.dat"
#define PICK_SUFFIX " (KX)"
#define GROUPS_PER_MARK 10
#define MEMORY_TEXT "分配内存失败，可能是内存不够的原因."
#define I(id) CLEARANCE_RELIEF_BODY_##id

/* ---- The dialog's remembered record (40 bytes) ------------------------------ */

typedef struct relief_state_record {
  int type;                        /* TOOL_0: 0 thicken, 1 extrude, 2 offset */
  int change_hole_bottom_color;    /* TOGGLE_10 */
  int colour;                      /* CTOL_11 */
  int padding;
  double avoid_and_perpen_offset;  /* types 0 and 1: face offset */
  double avoid_and_perpen_dist;    /* type 0: half thickness; type 1: depth */
  double avoid_offset;             /* type 2: face offset */
} relief_state_record;
static_assert(offsetof(relief_state_record, avoid_and_perpen_offset) == 16, "offset at 16");
static_assert(sizeof(relief_state_record) == 40, "40-byte record");

#define S relief_state_record
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(I(TOOL_0), S, type, 0, 2, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_10), S, change_hole_bottom_color, 1, 0),
    MY_INT_FIELD(I(CTOL_11), S, colour, 1, 216, 1, 0),
    MY_REAL_FIELD(I(AVOID_AND_PERPEN_OFFSET), S, avoid_and_perpen_offset, -1e4, 1e4, -0.3, 0),
    MY_REAL_FIELD(I(AVOID_AND_PERPEN_DIST), S, avoid_and_perpen_dist, -1e4, 1e4, 2.0, 0),
    MY_REAL_FIELD(I(AVOID_OFFSET), S, avoid_offset, -1e4, 1e4, -2.0, 0),
};
#undef S
#define COUNT(a) (int)(sizeof(a) / sizeof((a)[0]))

static relief_state_record s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, COUNT(kFields), &s_state, sizeof s_state, 0};

/* The faces of the last pick. One run's, reset as it starts. */
typedef struct relief_run {
  tag_t *faces;
  int face_count;
} relief_run;
static relief_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

static void set_face_set(tag_t *faces, int count) {
  if (s_run.faces) UF_free(s_run.faces);
  s_run.faces = faces;
  s_run.face_count = count;
}

/* ---- Face groups -------------------------------------------------------------- */

typedef struct face_group {
  tag_t *faces;
  int count;
  struct face_group *next;
} face_group;

static int in_array(const tag_t *faces, int count, tag_t face) {
  for (int i = 0; i < count; ++i)
    if (faces[i] == face) return 1;
  return 0;
}

static void free_groups(face_group *g) {
  while (g) {
    face_group *next = g->next;
    free(g->faces);
    free(g);
    g = next;
  }
}

/* Depth first from face: every face of the set reachable through adjacency
   and not yet taken joins the group. */
static void collect_linked_faces(tag_t face, face_group *group, char *taken) {
  uf_list_p_t adjacent = NULL;
  if (UF_CALL(UF_MODL_ask_adjac_faces(face, &adjacent)) != 0) return;
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(adjacent, &n));
  for (int i = 0; i < n; ++i) {
    tag_t other = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(adjacent, i, &other));
    for (int k = 0; k < s_run.face_count; ++k)
      if (s_run.faces[k] == other && !taken[k]) {
        taken[k] = 1;
        group->faces[group->count++] = other;
        collect_linked_faces(other, group, taken);
      }
  }
  UF_MODL_delete_list(&adjacent);
}

/* The face set split into groups of faces linked by adjacency, in the order
   of each group's first face. 0 after a message. */
static int group_linked_faces(face_group **groups) {
  *groups = NULL;
  if (s_run.face_count < 1) {
    MY_show_message("所选面的数目为0");
    return 0;
  }
  char *taken = (char *)calloc((size_t)s_run.face_count, 1);
  if (!taken) {
    MY_show_message(MEMORY_TEXT);
    return 0;
  }
  face_group **tail = groups;
  for (int i = 0; i < s_run.face_count; ++i) {
    if (taken[i]) continue;
    face_group *g = (face_group *)calloc(1, sizeof *g);
    tag_t *faces = (tag_t *)calloc((size_t)s_run.face_count, sizeof(tag_t));
    if (!g || !faces) {
      free(g);
      free(faces);
      free(taken);
      free_groups(*groups);
      *groups = NULL;
      MY_show_message("无法分配内存, 可能是内存不够的原因。");
      return 0;
    }
    g->faces = faces;
    taken[i] = 1;
    g->faces[g->count++] = s_run.faces[i];
    collect_linked_faces(s_run.faces[i], g, taken);
    *tail = g;
    tail = &g->next;
  }
  free(taken);
  return 1;
}

/* ---- The face frame of a group -------------------------------------------------- */

typedef struct face_frame {
  tag_t body;
  int first_type;
  double min[3], max[3], centre[3];
  double normal[3];
} face_frame;

static int face_frame_of(const face_group *g, face_frame *f) {
  memset(f, 0, sizeof *f);
  if (UF_CALL(UF_MODL_ask_face_body(g->faces[0], &f->body)) != 0) return 0;
  double point[3], dir[3], box[6], radius = 0, rad_data = 0;
  int norm_dir = 0;
  if (UF_CALL(UF_MODL_ask_face_data(g->faces[0], &f->first_type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0)
    return 0;
  if (!MY_faces_bound_box(g->faces, g->count, f->min, f->max)) return 0;
  for (int i = 0; i < 3; ++i) f->centre[i] = (f->min[i] + f->max[i]) / 2;
  double uv[4];
  if (UF_MODL_ask_face_uv_minmax(g->faces[0], uv) != 0) {
    MY_show_message("uv ask err");
    return 0;
  }
  double param[2] = {(uv[0] + uv[1]) / 2, (uv[2] + uv[3]) / 2}, at[3], u1[3], v1[3], u2[3], v2[3], radii[2];
  if (UF_MODL_ask_face_props(g->faces[0], param, at, u1, v1, u2, v2, f->normal, radii) != 0) {
    MY_show_message("UF_MODL_ask_face_props");
    return 0;
  }
  return 1;
}

static int is_axis_plane(const face_frame *f) {
  if (f->first_type != UF_MODL_PLANAR_FACE) return 0;
  for (int i = 0; i < 3; ++i)
    if (f->normal[i] == 1.0 || f->normal[i] == -1.0) return 1;
  return 0;
}

/* Whether every face of the group lies on the first face's axis plane: only
   then is the group one axis-aligned plane that needs no flattening (a
   hole's flat floor picked with its rounded edge is not). */
static int group_is_one_axis_plane(const face_group *g, const face_frame *f) {
  if (!is_axis_plane(f)) return 0;
  for (int i = 1; i < g->count; ++i) {
    int type = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    int norm_dir = 0;
    if (UF_CALL(UF_MODL_ask_face_data(g->faces[i], &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) return 0;
    if (type != UF_MODL_PLANAR_FACE) return 0;
    for (int k = 0; k < 3; ++k)
      if (fabs(dir[k] - f->normal[k]) > 1e-6) return 0;
  }
  /* Planes of one normal: one plane when the group's box is flat along it. */
  for (int k = 0; k < 3; ++k)
    if ((f->normal[k] == 1.0 || f->normal[k] == -1.0) && f->max[k] - f->min[k] > 1e-6) return 0;
  return 1;
}

/* What the flattening made, deleted at the end of a group. */
typedef struct plane_parts {
  tag_t circle, sheet, matrix;
  tag_t face;       /* the face the replacement left, or NULL_TAG */
} plane_parts;

/* The group's faces onto the axis plane across the dominant axis of the
   first face's normal, at the box side the normal points away from. 0 when
   a step failed (what it made stays). */
static int flatten_group(const face_group *g, const face_frame *f, plane_parts *p) {
  memset(p, 0, sizeof *p);
  if (group_is_one_axis_plane(g, f)) return 1;
  const double *n = f->normal;
  double x[3], y[3], centre[3];
  /* test | X axis | Y axis | circle centre */
  if (n[2] >= 0.5) {
    double xx[3] = {1, 0, 0}, yy[3] = {0, 1, 0}, c[3] = {f->centre[0], f->centre[1], f->min[2]};
    memcpy(x, xx, sizeof x), memcpy(y, yy, sizeof y), memcpy(centre, c, sizeof c);
  } else if (n[2] <= -0.5) {
    double xx[3] = {1, 0, 0}, yy[3] = {0, -1, 0}, c[3] = {f->centre[0], f->centre[1], f->max[2]};
    memcpy(x, xx, sizeof x), memcpy(y, yy, sizeof y), memcpy(centre, c, sizeof c);
  } else if (n[1] >= 0.5) {
    double xx[3] = {-1, 0, 0}, yy[3] = {0, 0, 1}, c[3] = {f->centre[0], f->min[1], f->centre[2]};
    memcpy(x, xx, sizeof x), memcpy(y, yy, sizeof y), memcpy(centre, c, sizeof c);
  } else if (n[1] <= -0.5) {
    double xx[3] = {1, 0, 0}, yy[3] = {0, 0, 1}, c[3] = {f->centre[0], f->max[1], f->centre[2]};
    memcpy(x, xx, sizeof x), memcpy(y, yy, sizeof y), memcpy(centre, c, sizeof c);
  } else if (n[0] >= 0.5) {
    double xx[3] = {0, 1, 0}, yy[3] = {0, 0, 1}, c[3] = {f->min[0], f->centre[1], f->centre[2]};
    memcpy(x, xx, sizeof x), memcpy(y, yy, sizeof y), memcpy(centre, c, sizeof c);
  } else {
    double xx[3] = {0, -1, 0}, yy[3] = {0, 0, 1}, c[3] = {f->max[0], f->centre[1], f->centre[2]};
    memcpy(x, xx, sizeof x), memcpy(y, yy, sizeof y), memcpy(centre, c, sizeof c);
  }
  double matrix[9];
  if (UF_CALL(UF_MTX3_initialize(x, y, matrix)) != 0) return 0;
  if (UF_CALL(UF_CSYS_create_matrix(matrix, &p->matrix)) != 0) return 0;
  UF_CURVE_arc_t arc;
  memset(&arc, 0, sizeof arc);
  arc.matrix_tag = p->matrix;
  arc.start_angle = 0;
  arc.end_angle = 2 * M_PI;
  arc.radius = 1.0;
  /* The arc centre is given in the matrix's coordinates. */
  for (int i = 0; i < 3; ++i) arc.arc_center[i] = matrix[3 * i] * centre[0] + matrix[3 * i + 1] * centre[1] + matrix[3 * i + 2] * centre[2];
  if (UF_CALL(UF_CURVE_create_arc(&arc, &p->circle)) != 0) return 0;
  tag_t plane_face = NULL_TAG;
  if (!create_bplane_face(p->circle, &p->sheet, &plane_face)) return 0;
  return create_replace_faces_get(g->faces, g->count, plane_face, &p->face, CATALOGUE);
}

static void delete_plane_parts(const plane_parts *p) {
  if (p->sheet != NULL_TAG) UF_CALL(UF_OBJ_delete_object(p->sheet));
  if (p->circle != NULL_TAG) UF_CALL(UF_OBJ_delete_object(p->circle));
}

/* ---- Constructions ----------------------------------------------------------------- */

/* The refusal of an offset: where the relief can go on without one (types
   0 and 1, offset 0), the box says so. */
#define OFFSET_REFUSED "构建 offset 失败!"
#define OFFSET_REFUSED_TRY_0 OFFSET_REFUSED " 可将偏置值设为 0 (不偏置面) 再构建."

/* The faces offset by distance as one feature; 0 after the refusal's box. */
static int offset_faces(const tag_t *faces, int count, double distance, tag_t *feature, const char *refusal) {
  uf_list_p_t list = NULL;
  UF_CALL(UF_MODL_create_list(&list));
  for (int i = 0; i < count; ++i) UF_CALL(UF_MODL_put_list_item(list, faces[i]));
  char text[64];
  snprintf(text, sizeof text, "%f", distance);
  int failed = UF_MODL_create_face_offset(text, list, feature) != 0;
  UF_MODL_delete_list(&list);
  if (failed) MY_show_message(refusal);
  return !failed;
}

/* The faces of a face-offset feature by distance (malloc'd, at least one);
   0 after a box or a failed read (reported). */
static int create_faces_offset(const tag_t *faces, int count, double distance, tag_t **out, int *out_count) {
  *out = NULL, *out_count = 0;
  tag_t feature = NULL_TAG;
  if (!offset_faces(faces, count, distance, &feature, OFFSET_REFUSED_TRY_0)) return 0;
  uf_list_p_t made = NULL;
  if (UF_CALL(UF_MODL_ask_feat_faces(feature, &made)) != 0) return 0;
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(made, &n));
  if (n == 0) {
    /* Nothing to build the relief on: the group is taken back, and says so. */
    UF_MODL_delete_list(&made);
    MY_show_message(OFFSET_REFUSED_TRY_0);
    return 0;
  }
  *out = (tag_t *)malloc(sizeof(tag_t) * (size_t)n);
  if (!*out) {
    UF_MODL_delete_list(&made);
    MY_show_message(MEMORY_TEXT);
    return 0;
  }
  // a body the offset made that cannot be read is no relief body: the
  // group is taken back (reported) rather than built on some of them
  int read = 1;
  for (int i = 0; read && i < n; ++i) read = UF_CALL(UF_MODL_ask_list_item(made, i, &(*out)[i])) == 0;
  UF_MODL_delete_list(&made);
  if (!read) {
    free(*out);
    *out = NULL;
    return 0;
  }
  *out_count = n;
  return 1;
}

static void remove_parms(tag_t body) {
  uf_list_p_t list = NULL;
  UF_CALL(UF_MODL_create_list(&list));
  UF_CALL(UF_MODL_put_list_item(list, body));
  UF_CALL(UF_MODL_delete_object_parms(list));
  UF_MODL_delete_list(&list);
}

static void colour_feature_faces(tag_t feature, int colour) {
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_feat_faces(feature, &faces)) != 0) return;
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &n));
  for (int i = 0; i < n; ++i) {
    tag_t face = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    UF_CALL(UF_OBJ_set_color(face, colour));
  }
  UF_MODL_delete_list(&faces);
}

/* The faces copied as sheets, sewn, thickened d both ways: the new solid. */
static int thicken_faces_body(const tag_t *faces, int count, double d, tag_t *body) {
  *body = NULL_TAG;
  tag_t *sheets = (tag_t *)calloc((size_t)count, sizeof(tag_t));
  if (!sheets) {
    MY_show_message("分配面内存失败, 可能是内存不够的原因.");
    return 0;
  }
  for (int i = 0; i < count; ++i)
    if (UF_MODL_extract_face(faces[i], 0, &sheets[i]) != 0) {
      for (int k = 0; k < i; ++k) UF_CALL(UF_OBJ_delete_object(sheets[k]));
      free(sheets);
      MY_show_message("析取面失败!");
      return 0;
    }
  tag_t sheet = sheets[0];
  if (count > 1) {
    uf_list_p_t sewn = NULL;
    if (UF_CALL(UF_MODL_create_multiple_sews(sheets[0], count - 1, sheets + 1, 0.01, &sewn)) == 0) {
      UF_CALL(UF_MODL_ask_list_item(sewn, 0, &sheet));
      UF_MODL_delete_list(&sewn);
    }
  }
  free(sheets);
  char first[64], second[64];
  snprintf(first, sizeof first, "%f", -d);
  snprintf(second, sizeof second, "%f", d);
  tag_t feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_thicken_sheet(sheet, first, second, UF_NULLSIGN, &feature)) != 0 ||
      UF_CALL(UF_MODL_ask_feat_body(feature, body)) != 0) {
    remove_parms(sheet);
    MY_show_message("曲面加厚失败!");
    return 0;
  }
  remove_parms(*body);
  UF_CALL(UF_OBJ_delete_object(sheet));
  return 1;
}

/* The relief body taken out of the target; with the switch on the faces of
   the subtraction take the colour. */
static int subtract_relief(tag_t target, tag_t relief, int coloured, int colour) {
  tag_t feature = NULL_TAG;
  int code = UF_MODL_subtract_bodies_with_retained_options(target, relief, FALSE, FALSE, &feature);
  if (code != 0) {
    report_uf_call_error(UF_CALL_SOURCE, __LINE__, "resp", code);
    return 0;
  }
  if (coloured) colour_feature_faces(feature, colour);
  return 1;
}

static int relief_by_thicken(const face_group *g, double a, double b, int coloured, int colour) {
  face_frame f;
  plane_parts p;
  if (!face_frame_of(g, &f) || !flatten_group(g, &f, &p)) return 0;
  const tag_t *faces = p.face != NULL_TAG ? &p.face : g->faces;
  int count = p.face != NULL_TAG ? 1 : g->count;
  tag_t *offset = NULL;
  int offset_count = 0;
  if (a != 0) {
    if (!create_faces_offset(faces, count, a, &offset, &offset_count)) return 0;
    faces = offset, count = offset_count;
  }
  tag_t relief = NULL_TAG;
  int made = count > 0 && thicken_faces_body(faces, count, b, &relief);
  free(offset);
  if (!made) return 0;
  remove_parms(f.body);
  delete_plane_parts(&p);
  return subtract_relief(f.body, relief, coloured, colour);
}

static int relief_by_offset(const face_group *g, double o, int coloured, int colour) {
  face_frame f;
  plane_parts p;
  if (!face_frame_of(g, &f) || !flatten_group(g, &f, &p)) return 0;
  if (o != 0) {
    const tag_t *faces = p.face != NULL_TAG ? &p.face : g->faces;
    int count = p.face != NULL_TAG ? 1 : g->count;
    tag_t feature = NULL_TAG;
    if (!offset_faces(faces, count, o, &feature, OFFSET_REFUSED)) return 0;
    if (coloured) colour_feature_faces(feature, colour);
  }
  remove_parms(f.body);
  delete_plane_parts(&p);
  return 1;
}

/* The direction code of the first face's normal: an axis plane by its
   exact axis, else by the dominant component. */
static int relief_direction_code(const face_frame *f) {
  const double *n = f->normal;
  if (is_axis_plane(f)) {
    /* nz 1 | nz -1 | ny 1 | ny -1 | nx 1 | nx -1 */
    if (n[2] == 1.0) return 1;
    if (n[2] == -1.0) return -1;
    if (n[1] == 1.0) return -2;
    if (n[1] == -1.0) return 2;
    if (n[0] == 1.0) return 3;
    return -3;
  }
  if (n[2] >= 0.5) return 1;
  if (n[2] <= -0.5) return -1;
  if (n[1] >= 0.5) return -2;
  if (n[1] <= -0.5) return 2;
  if (n[0] >= 0.5) return 3;
  return -3;
}

/* The first and last chord points of an edge, at the first chord tolerance
   that gives two points. */
static int edge_end_chord_points(tag_t edge, double first[3], double last[3]) {
  static const double kTolerances[] = {0.85, 0.65, 0.45, 0.25, 0.05, 0.01};
  for (double tol : kTolerances) {
    int n = 0;
    double *points = NULL;
    if (UF_MODL_ask_curve_points(edge, tol, 0, 0, &n, &points) != 0) continue;
    int usable = n >= 2 || (tol == 0.01 && n >= 1);
    if (usable) {
      memcpy(first, points, 3 * sizeof(double));
      memcpy(last, points + 3 * (n - 1), 3 * sizeof(double));
    }
    if (points) UF_free(points);
    if (usable) return 1;
  }
  return 0;
}

static double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

/* The group's outline: every edge of its faces that borders a face outside
   the group. A seam (a round face meeting itself) is no outline edge
   either: the face goes on across it. */
static uf_list_p_t outline_of_faces(const tag_t *faces, int count) {
  uf_list_p_t outline = NULL;
  UF_CALL(UF_MODL_create_list(&outline));
  for (int i = 0; i < count; ++i) {
    uf_list_p_t edges = NULL;
    if (UF_CALL(UF_MODL_ask_face_edges(faces[i], &edges)) != 0) continue;
    int n = 0;
    UF_CALL(UF_MODL_ask_list_count(edges, &n));
    for (int e = 0; e < n; ++e) {
      tag_t edge = NULL_TAG;
      UF_CALL(UF_MODL_ask_list_item(edges, e, &edge));
      uf_list_p_t owners = NULL;
      int shared = 0, outside = 0;
      if (UF_CALL(UF_MODL_ask_edge_faces(edge, &owners)) == 0) {
        int m = 0;
        UF_CALL(UF_MODL_ask_list_count(owners, &m));
        for (int k = 0; k < m; ++k) {
          tag_t face = NULL_TAG;
          UF_CALL(UF_MODL_ask_list_item(owners, k, &face));
          shared = shared || (face != faces[i] && in_array(faces, count, face));
          outside = outside || !in_array(faces, count, face);
        }
        UF_MODL_delete_list(&owners);
      }
      if (!shared && outside) UF_CALL(UF_MODL_put_list_item(outline, edge));
    }
    UF_MODL_delete_list(&edges);
  }
  return outline;
}

/* The edges of the trimmed sheet lying in the trim plane (V . point =
   level within 0.02) extruded along V by length: the solid replaces the
   sheet. 1 when done, or when no edge lies there (the sheet stays). */
static int extrude_cut_edges(tag_t *body, const double v[3], double level, double length) {
  uf_list_p_t edges = NULL, cut = NULL;
  UF_CALL(UF_MODL_create_list(&cut));
  if (UF_CALL(UF_MODL_ask_body_edges(*body, &edges)) == 0) {
    int n = 0;
    UF_CALL(UF_MODL_ask_list_count(edges, &n));
    for (int e = 0; e < n; ++e) {
      tag_t edge = NULL_TAG;
      UF_CALL(UF_MODL_ask_list_item(edges, e, &edge));
      double p1[3], p2[3];
      int vertices = 0, in_plane = 0;
      if (UF_CALL(UF_MODL_ask_edge_verts(edge, p1, p2, &vertices)) != 0) continue;
      if (vertices == 2) in_plane = fabs(dot3(v, p1) - level) < 0.02 && fabs(dot3(v, p2) - level) < 0.02;
      if (vertices == 1) in_plane = fabs(dot3(v, p1) - level) < 0.02;
      if (vertices == 0 && edge_end_chord_points(edge, p1, p2))
        in_plane = fabs(dot3(v, p1) - level) < 0.02 && fabs(dot3(v, p2) - level) < 0.02;
      if (in_plane) UF_CALL(UF_MODL_put_list_item(cut, edge));
    }
    UF_MODL_delete_list(&edges);
  }
  int cut_count = 0;
  UF_CALL(UF_MODL_ask_list_count(cut, &cut_count));
  if (cut_count == 0) {
    UF_MODL_delete_list(&cut);
    return 1;
  }
  char taper[] = "0", low[64], high[64];
  snprintf(low, sizeof low, "%f", 0.0);
  snprintf(high, sizeof high, "%f", length);
  char *limits[2] = {low, high};
  uf_list_p_t features = NULL;
  double origin[3] = {0, 0, 0};
  int failed = UF_MODL_create_extruded(cut, taper, limits, origin, const_cast<double *>(v), UF_NULLSIGN, &features) != 0;
  UF_MODL_delete_list(&cut);
  tag_t solid = NULL_TAG, feature = NULL_TAG;
  if (!failed) {
    UF_CALL(UF_MODL_ask_list_item(features, 0, &feature));
    UF_MODL_delete_list(&features);
    failed = UF_CALL(UF_MODL_ask_feat_body(feature, &solid)) != 0;
  }
  if (failed) {
    MY_show_message("不能构建拉伸体!");
    return 0;
  }
  remove_parms(solid);
  UF_CALL(UF_OBJ_delete_object(*body));
  *body = solid;
  return 1;
}

/* The group's outline (edges of one face only) extruded along the code's
   axis from a plane b beyond the faces: the prism trimmed at that plane, or
   the trimmed sheet extruded again from its cut edges. */
static int extrude_faces_boundary(const tag_t *faces, int count, int code, double b, tag_t *body) {
  *body = NULL_TAG;
  double min[3], max[3];
  if (!MY_faces_bound_box(faces, count, min, max)) return 0;
  const int axis = abs(code) == 1 ? 2 : abs(code) == 2 ? 1 : 0;
  /* code | V | plane point along the axis */
  double v[3] = {0, 0, 0}, pp[3];
  for (int i = 0; i < 3; ++i) pp[i] = (min[i] + max[i]) / 2;
  switch (code) {
    case 1: v[2] = 1, pp[2] = min[2] - b; break;
    case -1: v[2] = -1, pp[2] = max[2] + b; break;
    case 2: v[1] = -1, pp[1] = max[1] + b; break;
    case -2: v[1] = 1, pp[1] = min[1] - b; break;
    case 3: v[0] = 1, pp[0] = min[0] - b; break;
    default: v[0] = -1, pp[0] = max[0] + b; break;
  }
  const double h = max[axis] - min[axis];
  uf_list_p_t outline = outline_of_faces(faces, count);
  char taper[] = "0", low[64], high[64];
  snprintf(low, sizeof low, "%f", -(b + h + 5));
  snprintf(high, sizeof high, "%f", b + h + 5);
  char *limits[2] = {low, high};
  uf_list_p_t features = NULL;
  double origin[3] = {0, 0, 0};
  int failed = UF_CALL(UF_MODL_create_extruded(outline, taper, limits, origin, v, UF_NULLSIGN, &features)) != 0;
  UF_MODL_delete_list(&outline);
  tag_t feature = NULL_TAG;
  if (!failed) {
    UF_CALL(UF_MODL_ask_list_item(features, 0, &feature));
    UF_MODL_delete_list(&features);
    failed = UF_CALL(UF_MODL_ask_feat_body(feature, body)) != 0;
  }
  if (failed) {
    MY_show_message("不能构建拉伸体!");
    return 0;
  }
  double minus_v[3] = {-v[0], -v[1], -v[2]};
  tag_t plane = NULL_TAG, trim = NULL_TAG;
  UF_CALL(UF_MODL_create_fixed_dplane(pp, minus_v, &plane));
  UF_CALL(UF_MODL_trim_body(*body, plane, 0, &trim));
  uf_list_p_t parms = NULL;
  UF_CALL(UF_MODL_create_list(&parms));
  UF_CALL(UF_MODL_put_list_item(parms, *body));
  if (UF_CALL(UF_MODL_delete_object_parms(parms)) == 0 && plane != NULL_TAG) UF_CALL(UF_OBJ_delete_object(plane));
  UF_MODL_delete_list(&parms);
  int type = 0;
  UF_CALL(UF_MODL_ask_body_type(*body, &type));
  if (type != UF_MODL_SHEET_BODY) return 1;
  /* A sheet: its edges in the trim plane are extruded again. */
  return extrude_cut_edges(body, v, dot3(v, pp), b + h + 10);
}

static int relief_by_extrude(const face_group *g, double a, double b, int coloured, int colour) {
  face_frame f;
  if (!face_frame_of(g, &f)) return 0;
  int code = relief_direction_code(&f);
  const tag_t *faces = g->faces;
  int count = g->count;
  tag_t *offset = NULL;
  if (a != 0) {
    if (!create_faces_offset(g->faces, g->count, a, &offset, &count)) return 0;
    faces = offset;
  }
  tag_t relief = NULL_TAG;
  int made = count > 0 && extrude_faces_boundary(faces, count, code, b, &relief);
  free(offset);
  if (!made) return 0;
  remove_parms(f.body);
  return subtract_relief(f.body, relief, coloured, colour);
}

/* The reliefs of the face set with the dialog's values; a visible undo
   mark before every tenth group. A group whose construction fails is taken
   back whole: no moved face, stray sheet or plane stays in the part. */
static void build_relief_bodies(void) {
  face_group *groups = NULL;
  if (!group_linked_faces(&groups)) return;
  int index = 0;
  for (face_group *g = groups; g; g = g->next, ++index) {
    if (index % GROUPS_PER_MARK == 0) {
      UF_UNDO_mark_id_t mark = 0;
      UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    }
    const relief_state_record *s = &s_state;
    UF_UNDO_mark_id_t group_mark = 0;
    int marked = UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &group_mark)) == 0;
    int built = 1;
    switch (s->type) {
      case 0: built = relief_by_thicken(g, s->avoid_and_perpen_offset, s->avoid_and_perpen_dist, s->change_hole_bottom_color, s->colour); break;
      case 1: built = relief_by_extrude(g, s->avoid_and_perpen_offset, s->avoid_and_perpen_dist, s->change_hole_bottom_color, s->colour); break;
      case 2: built = relief_by_offset(g, s->avoid_offset, s->change_hole_bottom_color, s->colour); break;
      default: break;
    }
    if (!marked) continue;
    if (!built) UF_CALL(UF_UNDO_undo_to_mark(group_mark, NULL));
    logical exists = FALSE;
    if (UF_UNDO_ask_mark_exist(group_mark, NULL, &exists) == 0 && exists) UF_CALL(UF_UNDO_delete_mark(group_mark, NULL));
  }
  free_groups(groups);
}

/* ---- Hole bottoms from top faces ------------------------------------------------------ */

#define WALL_GROUP_MAX 50
#define CANDIDATES_MAX 300
#define ENCLOSED_MAX 50

typedef struct face_list {
  tag_t *faces;
  int count, capacity;
} face_list;

static int list_add(face_list *l, tag_t face) {
  if (l->count == l->capacity) {
    int capacity = l->capacity ? 2 * l->capacity : 16;
    tag_t *grown = (tag_t *)realloc(l->faces, sizeof(tag_t) * (size_t)capacity);
    if (!grown) return 0;
    l->faces = grown, l->capacity = capacity;
  }
  l->faces[l->count++] = face;
  return 1;
}

static int list_has(const face_list *l, tag_t face) { return in_array(l->faces, l->count, face); }

/* The faces adjacent to a face, in the host's order (malloc'd). */
static int adjacent_faces(tag_t face, face_list *out) {
  memset(out, 0, sizeof *out);
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_ask_adjac_faces(face, &list)) != 0) return 0;
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(list, &n));
  for (int i = 0; i < n; ++i) {
    tag_t f = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(list, i, &f));
    if (!list_add(out, f)) break;
  }
  UF_MODL_delete_list(&list);
  return 1;
}

typedef struct wall_group {
  face_list faces;
  struct wall_group *next;
} wall_group;

/* Grows the group from face over adjacent wall faces (at most 50 in the
   group); 1 when this level added a face. */
static int grow_wall_group(tag_t face, wall_group *g, const face_list *walls) {
  face_list adjacent;
  if (!adjacent_faces(face, &adjacent)) return 0;
  int added = 0, next_walls = 0;
  for (int i = 0; i < adjacent.count && next_walls < WALL_GROUP_MAX; ++i) {
    tag_t other = adjacent.faces[i];
    if (!list_has(walls, other)) continue;
    ++next_walls;
    if (list_has(&g->faces, other)) continue;
    if (g->faces.count >= WALL_GROUP_MAX) {
      free(adjacent.faces);
      return 0;
    }
    list_add(&g->faces, other);
    grow_wall_group(other, g, walls);
    added = 1;
  }
  free(adjacent.faces);
  return added;
}

/* The faces next to the candidates that are neither group faces nor
   candidates (at most 50), emptied when one of them touches a face that is
   not a candidate. */
static void collect_in_loop_faces(const wall_group *g, const face_list *candidates, face_list *enclosed) {
  memset(enclosed, 0, sizeof *enclosed);
  for (int c = 0; c < candidates->count; ++c) {
    face_list adjacent;
    if (!adjacent_faces(candidates->faces[c], &adjacent)) continue;
    for (int i = 0; i < adjacent.count && enclosed->count < ENCLOSED_MAX; ++i) {
      tag_t f = adjacent.faces[i];
      if (!list_has(&g->faces, f) && !list_has(candidates, f) && !list_has(enclosed, f)) list_add(enclosed, f);
    }
    free(adjacent.faces);
  }
  for (int e = 0; e < enclosed->count; ++e) {
    face_list adjacent;
    if (!adjacent_faces(enclosed->faces[e], &adjacent)) continue;
    int outside = 0;
    for (int i = 0; i < adjacent.count && !outside; ++i) outside = !list_has(candidates, adjacent.faces[i]);
    free(adjacent.faces);
    if (outside) {
      enclosed->count = 0;
      return;
    }
  }
}

/* The bottom faces of the blind holes under the top faces (malloc'd; may be
   none); 0 after a memory message. */
static int derive_hole_bottom_faces(const tag_t *tops, int top_count, face_list *result) {
  memset(result, 0, sizeof *result);
  face_list top_list = {(tag_t *)tops, top_count, top_count};
  face_list walls = {NULL, 0, 0};
  for (int t = 0; t < top_count; ++t) {
    double tp[3], tn[3];
    if (!MY_ask_face_mid_point_normal(tops[t], tp, tn)) continue;
    face_list adjacent;
    if (!adjacent_faces(tops[t], &adjacent)) continue;
    for (int i = 0; i < adjacent.count; ++i) {
      tag_t f = adjacent.faces[i];
      int type = 0;
      double fp[3], fn[3], angle = 0;
      if (list_has(&top_list, f) || list_has(&walls, f)) continue;
      if (UF_CALL(UF_MODL_ask_face_type(f, &type)) != 0 || type == UF_MODL_PLANAR_FACE) continue;
      if (!MY_ask_face_mid_point_normal(f, fp, fn)) continue;
      if (UF_CALL(UF_MODL_ask_vector_angle(fn, tn, &angle, NULL)) != 0) continue;
      if (angle * 57.29577951308235 >= 40 && !list_add(&walls, f)) {
        free(adjacent.faces);
        free(walls.faces);
        MY_show_message("无法分配内存, 可能是内存不够的原因!");
        return 0;
      }
    }
    free(adjacent.faces);
  }
  wall_group *groups = NULL, **tail = &groups;
  for (int w = 0; w < walls.count; ++w) {
    int grouped = 0;
    for (wall_group *g = groups; g && !grouped; g = g->next) grouped = list_has(&g->faces, walls.faces[w]);
    if (grouped) continue;
    wall_group *g = (wall_group *)calloc(1, sizeof *g);
    if (!g) {
      MY_show_message("分配内存失败, 可能是内存不够的原因.");
      break;
    }
    list_add(&g->faces, walls.faces[w]);
    if (grow_wall_group(walls.faces[w], g, &walls)) {
      *tail = g;
      tail = &g->next;
    } else {
      free(g->faces.faces);
      free(g);
    }
  }
  for (wall_group *g = groups; g; g = g->next) {
    face_list candidates = {NULL, 0, 0};
    for (int i = 0; i < g->faces.count; ++i) {
      face_list adjacent;
      if (!adjacent_faces(g->faces.faces[i], &adjacent)) continue;
      for (int k = 0; k < adjacent.count && candidates.count < CANDIDATES_MAX; ++k) {
        tag_t f = adjacent.faces[k];
        if (!list_has(&top_list, f) && !list_has(&walls, f) && !list_has(&candidates, f)) list_add(&candidates, f);
      }
      free(adjacent.faces);
    }
    face_list enclosed;
    collect_in_loop_faces(g, &candidates, &enclosed);
    face_list check = {NULL, 0, 0};
    for (int c = 0; c < candidates.count; ++c) {
      face_list adjacent;
      if (!adjacent_faces(candidates.faces[c], &adjacent)) continue;
      for (int k = 0; k < adjacent.count && check.count < CANDIDATES_MAX; ++k)
        if (!list_has(&check, adjacent.faces[k])) list_add(&check, adjacent.faces[k]);
      free(adjacent.faces);
    }
    int closed = check.count >= g->faces.count;
    for (int k = 0; k < check.count && closed; ++k)
      closed = list_has(&g->faces, check.faces[k]) || (enclosed.count > 0 && list_has(&enclosed, check.faces[k]));
    if (closed && candidates.count > 0) {
      for (int c = 0; c < candidates.count; ++c) list_add(result, candidates.faces[c]);
      for (int e = 0; e < enclosed.count; ++e) list_add(result, enclosed.faces[e]);
    }
    free(candidates.faces);
    free(enclosed.faces);
    free(check.faces);
  }
  while (groups) {
    wall_group *next = groups->next;
    free(groups->faces.faces);
    free(groups);
    groups = next;
  }
  free(walls.faces);
  return 1;
}

/* Faces only, the derived bottoms preselected. */
static int bottom_faces_select_init(UF_UI_selection_p_t select, void *user_data) {
  const face_list *derived = (const face_list *)user_data;
  UF_UI_mask_t mask = {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE};
  if (UF_CALL(UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_ENABLE_SPECIFIC, 1, &mask)) != 0) return UF_UI_SEL_FAILURE;
  if (derived->count > 0) UF_CALL(UF_UI_add_to_sel_list(select, derived->count, derived->faces, TRUE));
  return UF_UI_SEL_SUCCESS;
}

/* ---- Dialog callbacks ----------------------------------------------------------------- */

static void relief_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  s_state.change_hole_bottom_color = 1;
  s_state.colour = 1;
  s_state.avoid_and_perpen_offset = -0.3;
  s_state.avoid_and_perpen_dist = 2.0;
  s_state.avoid_offset = -2.0;
}

static void type_sensitivity(int dialog_id, int type) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, I(AVOID_OFFSET), type == 2);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, I(AVOID_AND_PERPEN_OFFSET), type != 2);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, I(AVOID_AND_PERPEN_DIST), type != 2);
}

static int relief_dialog_constructor(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  type_sensitivity(dialog_id, s_state.type);
  UF_UI_set_prompt("KX 避空: 选择实体面做避空");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int relief_type_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  type_sensitivity(dialog_id, data ? data->value.integer : s_state.type);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The dialog's values for a build (the record holds what the items show). */
static void take_dialog_values(int dialog_id) {
  MY_dlg_record_from_dialog(dialog_id, &s_record);
}

static void pick_faces_and_build(int dialog_id) {
  for (;;) {
    tag_t *faces = NULL;
    int count = 0;
    if (!MY_select_faces(&faces, &count, "    请选择实体面(可以连续选择多个实体面)--用以做避空." PICK_SUFFIX)) return;
    set_face_set(faces, count);
    if (s_run.face_count > 0) {
      take_dialog_values(dialog_id);
      build_relief_bodies();
    }
  }
}

static void pick_hole_tops_and_build(int dialog_id) {
  tag_t *tops = NULL;
  int top_count = 0;
  if (!MY_select_faces(&tops, &top_count, "    请选择实顶面,会以顶面自动取出底面.." PICK_SUFFIX)) return;
  face_list derived;
  int ok = derive_hole_bottom_faces(tops, top_count, &derived);
  UF_free(tops);
  if (!ok) return;
  int response = 0, count = 0;
  tag_t *chosen = NULL;
  if (UF_CALL(UF_UI_select_with_class_dialog("请增加或减少孔的底面.", "孔的底面", UF_UI_SEL_SCOPE_WORK_PART,
                                             bottom_faces_select_init, &derived, &response, &count, &chosen)) == 0) {
    for (int i = 0; i < count; ++i) UF_CALL(UF_DISP_set_highlight(chosen[i], 0));
    set_face_set(chosen, count);
    if (s_run.face_count > 0) {
      take_dialog_values(dialog_id);
      build_relief_bodies();
    }
  }
  free(derived.faces);
}

static int relief_select_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  if (data && data->value.integer == 0)
    pick_faces_and_build(dialog_id);
  else
    pick_hole_tops_and_build(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int relief_back_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_UNDO_undo_to_next_vis_mark());
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int close_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }
static int stay_open(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(TOOL_0), UF_STYLER_ACTIVATE_CB, relief_type_cb},
    {I(TOOL_6), UF_STYLER_ACTIVATE_CB, relief_select_cb},
    {I(ACTION_12), UF_STYLER_ACTIVATE_CB, relief_back_cb},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  run_reset();
  if (restrict_nx_versio()) {
    MY_dialog dialog;
    MY_dialog_init(&dialog, UF_CALL_SOURCE, CLEARANCE_RELIEF_BODY_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
    dialog.defaults = relief_defaults;
    dialog.open = relief_dialog_constructor;
    dialog.apply = stay_open;
    dialog.ok = close_dialog;
    dialog.back = close_dialog;
    dialog.cancel = close_dialog;
    dialog.items = kItems;
    dialog.item_count = COUNT(kItems);
    dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
    MY_dialog_run(&dialog);
  }
  set_face_set(NULL, 0);
  UF_terminate();
}
