/* The electrode base block and its finishing: the block on the side of the
   electrode away from its working faces, the chamfered reference corner and
   the rounded other corners, the diagonal mark line, colours and
   translucency, the marks on its two flat faces that every later command
   reads, and the optional rotated block of a two-angle base. */
#define UF_CALL_SOURCE WF_SOURCE_BASE

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "geomlib.h"
#include "my_func.h"
#include "plinth_arith.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_trns.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "elec_base_module.h"
#include "plinth_on_workframe_dlg_kx_items.h"
#include "call_report.h"
#include "spark_gap_module.h"

static const char *const kTwoAngleKeys[6] = {
    "create_base_two_angl_01:", "create_base_two_angl_02:", "create_base_two_angl_03:",
    "create_base_two_angl_04:", "create_base_two_angl_05:", "create_base_two_angl_06:"};
static char s_two_angle_texts[6][WF_TEXT_BUFSIZE];
static MY_lang_block s_two_angle_block = {WF_BASE_CATALOGUE, kTwoAngleKeys, 6, s_two_angle_texts, 0};
static const char *const kCreateBasKeys[1] = {"create_bas_01:"};
static char s_create_bas_text[1][WF_TEXT_BUFSIZE];
static MY_lang_block s_create_bas_block = {WF_BASE_CATALOGUE, kCreateBasKeys, 1, s_create_bas_text, 0};
static const char *const kDirKeys[1] = {"calcul_dir_and_hig_01:"};
static char s_dir_text[1][WF_TEXT_BUFSIZE];
static MY_lang_block s_dir_block = {WF_BASE_CATALOGUE, kDirKeys, 1, s_dir_text, 0};

static int two_angle_text(int index) {
  (void)index;
  return MY_lang_block_read(&s_two_angle_block);
}

int calcul_dir_and_hig(elec_base_module *m, tag_t face, int *direction, double min[3], double max[3]) {
  if (face == NULL_TAG) {
    uc1601(" face is null_tag ", 1);
    return 0;
  }
  int type = 0, subtype = 0;
  UF_CALL(UF_OBJ_ask_type_and_subtype(face, &type, &subtype));
  if (type != UF_solid_type || subtype != UF_solid_face_subtype) {
    uc1601("face type is not face type", 1);
    return 0;
  }
  int face_type = 0;
  double point[3], dir[3] = {0, 0, 1}, radius = 0, rad_data = 0;
  UF_CALL(wf_ask_face_direction(face, &face_type, point, dir, &radius, &rad_data));
  memcpy(m->pick_face_normal, dir, sizeof dir);
  if (face_type != UF_MODL_PLANAR_FACE) {
    if (MY_lang_block_read(&s_dir_block)) uc1601(s_dir_text[0], 1);
    *direction = 1;
  } else {
    /* The axis of the base's frame nearest the face's normal. */
    double in_frame[3];
    base_frame_vector_from_work(m, dir, in_frame);
    *direction = base_direction_from_normal(in_frame);
  }
  if (m->framed) return base_frame_face_box(m, face, min, max);
  return MY_face_box_edge_chord(face, min, max);
}

/* Rounded boxes equal, coordinate by coordinate, at 2 decimals. */
static int same_box(const double amin[3], const double amax[3], const double bmin[3], const double bmax[3]) {
  for (int i = 0; i < 3; ++i) {
    if (wf_round_decimals(amin[i], 2) != wf_round_decimals(bmin[i], 2)) return 0;
    if (wf_round_decimals(amax[i], 2) != wf_round_decimals(bmax[i], 2)) return 0;
  }
  return 1;
}

/* The box of the corner edge at (first max?, second max?). */
static void corner_edge_box(const base_block_geometry *g, int first_max, int second_max, double min[3],
                            double max[3]) {
  min[g->first] = max[g->first] = first_max ? g->first_max : g->first_min;
  min[g->second] = max[g->second] = second_max ? g->second_max : g->second_min;
  min[g->base_axis] = g->edm_level < g->back_level ? g->edm_level : g->back_level;
  max[g->base_axis] = g->edm_level < g->back_level ? g->back_level : g->edm_level;
}

static void back_face_box(const base_block_geometry *g, double min[3], double max[3]) {
  min[g->first] = g->first_min;
  max[g->first] = g->first_max;
  min[g->second] = g->second_min;
  max[g->second] = g->second_max;
  min[g->base_axis] = max[g->base_axis] = g->back_level;
}

/* A block of the table's corner and lengths along the axes of the WCS,
   which is made the base's frame for the while (the block base turned the
   WCS to the absolute axes); the body or null. */
static tag_t build_block_in_wcs(const elec_base_module *m, const base_block_geometry *g, tag_t *feature);

static tag_t build_block(const elec_base_module *m, const base_block_geometry *g, tag_t *feature) {
  if (!m->framed || m->params->on_work_frame) return build_block_in_wcs(m, g, feature);
  math_csys_record frame;
  memcpy(frame.origin, m->start_wcs_origin, sizeof frame.origin);
  memcpy(frame.matrix, m->start_wcs_matrix, sizeof frame.matrix);
  wf_wcs_mark mark = {NULL_TAG, NULL_TAG};
  *feature = NULL_TAG;
  if (!wf_wcs_push(&frame, &mark)) return NULL_TAG;
  tag_t body = build_block_in_wcs(m, g, feature);
  wf_wcs_pop(&mark);
  return body;
}

static tag_t build_block_in_wcs(const elec_base_module *m, const base_block_geometry *g, tag_t *feature) {
  char lengths[3][64];
  char *edges[3];
  for (int i = 0; i < 3; ++i) {
    snprintf(lengths[i], sizeof lengths[i], "%f", g->edge[i]);
    edges[i] = lengths[i];
  }
  double corner[3];
  base_frame_point_to_work(m, g->corner, corner);
  tag_t body = NULL_TAG;
  /* A block whose body cannot be found would stay in the part, unused
     and never deleted with the preview: it is taken back, so without the
     mark no block is made. */
  UF_UNDO_mark_id_t before_block = 0;
  if (!MY_set_take_back_mark(UF_UNDO_invisible, NULL, &before_block)) return NULL_TAG;
  if (UF_CALL(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, feature)) != 0) return NULL_TAG;
  if (UF_CALL(UF_MODL_ask_feat_body(*feature, &body)) != 0) {
    UF_CALL(UF_UNDO_undo_to_mark(before_block, NULL));
    *feature = NULL_TAG;
    return NULL_TAG;
  }
  return body;
}

/* Makes the block face on the back-face plane fully translucent. -1 when a
   face box could not be computed, 0 when no face matched, 1 done. */
static int make_back_face_translucent(tag_t feature, const base_block_geometry *g) {
  double want_min[3], want_max[3];
  back_face_box(g, want_min, want_max);
  uf_list_p_t faces = NULL;
  int count = 0, result = 0;
  if (UF_CALL(UF_MODL_ask_feat_faces(feature, &faces)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count && result == 0; ++i) {
    tag_t face = NULL_TAG;
    double fmin[3], fmax[3];
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    if (!MY_face_box_edge(face, fmin, fmax)) {
      result = -1;
      break;
    }
    if (same_box(fmin, fmax, want_min, want_max)) {
      UF_CALL(UF_OBJ_set_translucency(face, 100));
      result = 1;
    }
  }
  UF_MODL_delete_list(&faces);
  return result;
}

/* The back face made fully translucent. A framed base's faces are told by
   their normals (their boxes are along the absolute axes): the back face is
   the one along the base's direction. -1, 0 or 1 as above. */
static int translucent_back_face(const elec_base_module *m, tag_t body, tag_t feature, int direction,
                                 const base_block_geometry *g) {
  if (!m->framed) return make_back_face_translucent(feature, g);
  double along[3], against[3];
  if (!base_direction_in_work(m, direction, along)) return 0;
  for (int i = 0; i < 3; ++i) against[i] = -along[i];
  tag_t back = NULL_TAG;
  if (!find_block_face_facing_dir(body, against, &back)) return 0;
  UF_CALL(UF_OBJ_set_translucency(back, 100));
  return 1;
}

static void set_thin_line(tag_t line, int colour) {
  UF_CALL(UF_OBJ_set_color(line, colour));
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(line, &props)) == 0 && props.line_width != UF_OBJ_WIDTH_THIN)
    UF_CALL(UF_OBJ_set_line_width(line, UF_OBJ_WIDTH_THIN));
}

static tag_t create_diagonal_line(const elec_base_module *m, const base_block_geometry *g, int colour) {
  UF_CURVE_line_t coords;
  coords.start_point[g->first] = g->first_min;
  coords.start_point[g->second] = g->second_min;
  coords.start_point[g->base_axis] = g->edm_level;
  coords.end_point[g->first] = g->first_max;
  coords.end_point[g->second] = g->second_max;
  coords.end_point[g->base_axis] = g->edm_level;
  base_frame_point_to_work(m, coords.start_point, coords.start_point);
  base_frame_point_to_work(m, coords.end_point, coords.end_point);
  tag_t line = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_line(&coords, &line)) != 0) return NULL_TAG;
  set_thin_line(line, colour);
  return line;
}

static void list_of(uf_list_p_t *list, const tag_t *tags, int count) {
  UF_CALL(UF_MODL_create_list(list));
  for (int i = 0; i < count; ++i)
    if (tags[i] != NULL_TAG) UF_CALL(UF_MODL_put_list_item(*list, tags[i]));
}

typedef struct base_items {
  int use_two_angle, two_preview_unite, require_base_color, base_color, face_shading;
  int require_edm_face_color, edm_face_color, base_mr_interference, big_radius_on, big_in_len_side;
  double big_radius;
  int create_dj_line, dj_line_color;
} base_items;

static void read_base_items(const elec_base_module *m, int dialog_id, base_items *it) {
  if (m->params->on_work_frame) {
    /* The work-frame dialog: no two-angle block, no big radius. */
    memset(it, 0, sizeof *it);
    it->require_base_color = wf_ask_int(dialog_id, PLINTH_ON_WORKFRAME_TOGGLE_44);
    it->base_color = wf_ask_int(dialog_id, PLINTH_ON_WORKFRAME_CTOL_40);
    it->face_shading = wf_ask_int(dialog_id, PLINTH_ON_WORKFRAME_TOGGLE_53);
    it->require_edm_face_color = wf_ask_int(dialog_id, PLINTH_ON_WORKFRAME_TOGGLE_46);
    it->edm_face_color = wf_ask_int(dialog_id, PLINTH_ON_WORKFRAME_CTOL_44);
    it->base_mr_interference = wf_ask_int(dialog_id, PLINTH_ON_WORKFRAME_TOGGLE_48);
    it->create_dj_line = wf_ask_int(dialog_id, PLINTH_ON_WORKFRAME_TOGGLE_29);
    it->dj_line_color = wf_ask_int(dialog_id, PLINTH_ON_WORKFRAME_CTOL_30);
    return;
  }
  it->use_two_angle = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_26));
  it->two_preview_unite = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_32));
  it->require_base_color = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_44));
  it->base_color = wf_ask_int(dialog_id, BASE_ITEM(CTOL_40));
  it->face_shading = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_53));
  it->require_edm_face_color = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_46));
  it->edm_face_color = wf_ask_int(dialog_id, BASE_ITEM(CTOL_44));
  it->base_mr_interference = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_48));
  it->big_radius_on = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_24));
  it->big_in_len_side = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_25));
  it->big_radius = wf_ask_real(dialog_id, BASE_ITEM(REAL_20));
  it->create_dj_line = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_27));
  it->dj_line_color = wf_ask_int(dialog_id, BASE_ITEM(CTOL_30));
}

/* The box of the edge's vertices in the base's frame. */
static int edge_box_in_base_frame(const elec_base_module *m, tag_t edge, double min[3], double max[3]) {
  if (!m->framed) return MY_edge_box_verts(edge, min, max);
  double p[2][3], q[2][3];
  int count = 0;
  if (UF_CALL(UF_MODL_ask_edge_verts(edge, p[0], p[1], &count)) != 0 || count < 1) return 0;
  if (count < 2) memcpy(p[1], p[0], sizeof p[0]);
  for (int k = 0; k < 2; ++k) MY_map_point_abs_to_csys(m->start_wcs_origin, m->start_wcs_matrix, p[k], q[k]);
  for (int i = 0; i < 3; ++i) {
    min[i] = q[0][i] < q[1][i] ? q[0][i] : q[1][i];
    max[i] = q[0][i] < q[1][i] ? q[1][i] : q[0][i];
  }
  return 1;
}

/* Sorts the body's corner edges into the reference, big-radius and radius
   slots; an edge takes the first empty slot whose box it matches. 0 when an
   edge box could not be computed. The host gives the edges that a chamfer or
   blend touched new tags, so the build sorts again after each of them; the
   corner edges still to be finished keep their boxes. */
static int classify_corner_edges(const elec_base_module *m, tag_t body, int direction, const base_block_geometry *g,
                                 int chamfer_corner, int big_radius_on, int big_in_len_side,
                                 double length, double width, tag_t *ref_edge, tag_t *big_edge,
                                 tag_t radius_edges[3]) {
  int rf, rs, bf, bs;
  reference_corner(direction, chamfer_corner, &rf, &rs);
  big_radius_corner(rf, rs, length, width, big_in_len_side, &bf, &bs);
  double ref_min[3], ref_max[3], big_min[3], big_max[3], other_min[3][3], other_max[3][3];
  corner_edge_box(g, rf, rs, ref_min, ref_max);
  corner_edge_box(g, bf, bs, big_min, big_max);
  int others = 0;
  for (int f = 0; f < 2; ++f)
    for (int sc = 0; sc < 2; ++sc)
      if (!(f == rf && sc == rs)) {
        corner_edge_box(g, f, sc, other_min[others], other_max[others]);
        ++others;
      }
  *ref_edge = *big_edge = NULL_TAG;
  radius_edges[0] = radius_edges[1] = radius_edges[2] = NULL_TAG;
  uf_list_p_t edges = NULL;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_body_edges(body, &edges)) != 0) return 1;
  UF_CALL(UF_MODL_ask_list_count(edges, &count));
  int ok = 1;
  for (int i = 0; i < count; ++i) {
    tag_t edge = NULL_TAG;
    double emin[3], emax[3];
    UF_CALL(UF_MODL_ask_list_item(edges, i, &edge));
    if (!edge_box_in_base_frame(m, edge, emin, emax)) {
      ok = 0;
      break;
    }
    if (*ref_edge == NULL_TAG && same_box(emin, emax, ref_min, ref_max)) {
      *ref_edge = edge;
      continue;
    }
    if (big_radius_on && *big_edge == NULL_TAG && same_box(emin, emax, big_min, big_max)) {
      *big_edge = edge;
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      if (radius_edges[k] == NULL_TAG && same_box(emin, emax, other_min[k], other_max[k])) {
        radius_edges[k] = edge;
        break;
      }
    }
  }
  UF_MODL_delete_list(&edges);
  return ok;
}

static void blend_edges(const tag_t *edges, int count, double radius) {
  uf_list_p_t list = NULL;
  list_of(&list, edges, count);
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(list, &n));
  if (n > 0) {
    char text[64];
    snprintf(text, sizeof text, "%f", radius);
    tag_t feature = NULL_TAG;
    UF_CALL(UF_MODL_create_blend(text, list, 0, 0, 0, 0.01, &feature));
  }
  UF_MODL_delete_list(&list);
}

static void colour_base(tag_t body, int colour, int face_by_face) {
  if (!face_by_face) {
    UF_CALL(UF_OBJ_set_color(body, colour));
    return;
  }
  uf_list_p_t faces = NULL;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    UF_CALL(UF_OBJ_set_color(face, colour));
  }
  UF_MODL_delete_list(&faces);
}

/* The point of the dialog in absolute coordinates. */
/* 0 when a WCS point could not be mapped (reported): the point as given
   would put the base at WCS numbers taken as absolute ones. */
static int base_point_absolute(const elec_base_module *m, double px, double py, double pz, double out[3]) {
  double in[3] = {px, py, pz};
  memcpy(out, in, sizeof in);
  if (!base_position_in_wcs(m)) return 1;
  return UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, in, UF_CSYS_WORK_COORDS, out)) == 0;
}

/* The base and its diagonal line taken away. A base that cannot be
   deleted stays beside the next one: said. */
static void drop_base(elec_base_module *m) {
  if (m->run.base_tag != NULL_TAG) UF_CALL(UF_OBJ_delete_object(m->run.base_tag));
  if (m->run.line_tag != NULL_TAG) UF_CALL(UF_OBJ_delete_object(m->run.line_tag));
  m->run.base_tag = m->run.line_tag = NULL_TAG;
}

int create_bas(elec_base_module *m, int dialog_id, double px, double py, double pz, double length, double width) {
  const plinth_pick_box *box = &m->box;
  base_items it;
  read_base_items(m, dialog_id, &it);
  drop_base(m);
  if (!MY_lang_block_read(&s_create_bas_block)) return 0;
  const double given[3] = {px, py, pz};
  double point[3];
  if (!base_point_absolute(m, px, py, pz, point)) return 0;
  base_block_geometry g;
  if (!base_block(box->direction, point, length, width, m->run.base_height, &g)) return 0;
  tag_t feature = NULL_TAG;
  m->run.base_tag = build_block(m, &g, &feature);
  if (m->run.base_tag == NULL_TAG) return 0;
  if (m->run.base_translucency != 0) UF_CALL(UF_OBJ_set_translucency(m->run.base_tag, m->run.base_translucency));
  if (it.create_dj_line) m->run.line_tag = create_diagonal_line(m, &g, it.dj_line_color);
  double frame_z[3];
  base_frame_z_axis(m, frame_z);
  if (m->run.translucent_face) {
    int found = translucent_back_face(m, m->run.base_tag, feature, box->direction, &g);
    if (found < 0) return 0;
    if (found == 0) uc1601(s_create_bas_text[0], 1);
  }
  tag_t ref_edge, big_edge, radius_edges[3];
  if (!classify_corner_edges(m, m->run.base_tag, box->direction, &g, m->run.chamfer_corner, it.big_radius_on,
                             it.big_in_len_side, length, width, &ref_edge, &big_edge, radius_edges))
    return 0;
  if (m->run.chamfer_size > 0) {
    if (ref_edge == NULL_TAG) {
      uc1601("chamfer_edge_tag is null ", 1);
      return 0;
    }
    char size[64];
    snprintf(size, sizeof size, "%f", m->run.chamfer_size);
    uf_list_p_t list = NULL;
    list_of(&list, &ref_edge, 1);
    tag_t chamfer = NULL_TAG;
    UF_CALL(UF_MODL_create_chamfer(1, size, size, (char *)"45", list, &chamfer));
    UF_MODL_delete_list(&list);
  }
  if (m->run.corner_radius > 0) {
    if (m->run.chamfer_size > 0)
      classify_corner_edges(m, m->run.base_tag, box->direction, &g, m->run.chamfer_corner, it.big_radius_on,
                            it.big_in_len_side, length, width, &ref_edge, &big_edge, radius_edges);
    blend_edges(radius_edges, 3, m->run.corner_radius);
  }
  if (it.big_radius > 0 && it.big_radius_on) {
    classify_corner_edges(m, m->run.base_tag, box->direction, &g, m->run.chamfer_corner, it.big_radius_on,
                          it.big_in_len_side, length, width, &ref_edge, &big_edge, radius_edges);
    if (big_edge != NULL_TAG) blend_edges(&big_edge, 1, it.big_radius);
  }
  // The rounded base is read again from its feature; a read that fails
  // leaves no base to colour, mark or name: it goes, and the build fails.
  tag_t rounded = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_feat_body(feature, &rounded)) != 0 || rounded == NULL_TAG) {
    drop_base(m);
    return 0;
  }
  m->run.base_tag = rounded;
  if (it.require_base_color) colour_base(m->run.base_tag, it.base_color, it.face_shading);
  tag_t edm_face = NULL_TAG;
  /* The EDM face meets the electrode: against the first face's normal, on
     the work frame against WCS +Z. */
  const double *toward = m->params->on_work_frame ? frame_z : m->pick_face_normal;
  if (it.require_edm_face_color && find_block_face_facing_dir(m->run.base_tag, toward, &edm_face))
    UF_CALL(UF_OBJ_set_color(edm_face, it.edm_face_color));
  /* A base whose face markers could not be written (reported) would burn
     from a face no sheet or programme finds: the build fails. */
  double along[3];
  int marked = 1;
  if (m->params->on_work_frame) marked = mark_wcs_base_faces(m, m->run.base_tag);
  else if (base_direction_in_work(m, box->direction, along)) marked = mark_base_faces_along(along, m->run.base_tag);
  if (!marked) return base_markers_refused();
  if (it.base_mr_interference) check_base_interference(m, dialog_id, box->direction, m->run.base_tag);
  if (!delete_obj_string_att(m->run.base_tag, "CYLINDERELEC_ELEC_BASE")) return base_markers_refused();
  if (m->run.static_two_angle_base_body != NULL_TAG) UF_OBJ_delete_object(m->run.static_two_angle_base_body);
  m->run.static_two_angle_base_body = NULL_TAG;
  if (it.use_two_angle) {
    tag_t block = NULL_TAG;
    int made = create_base_two_angl(m, dialog_id, given, &block);
    m->run.static_two_angle_base_body = block;
    if (made && it.two_preview_unite) {
      UF_CALL(UF_MODL_operations(m->run.base_tag, block, UF_UNSIGNED));
      m->run.static_two_angle_base_body = NULL_TAG;
    }
  }
  return 1;
}

int create_base_two_angl(elec_base_module *m, int dialog_id, const double point[3], tag_t *body) {
  const plinth_pick_box *box = &m->box;
  *body = NULL_TAG;
  double origin[3] = {point[0], point[1], point[2]};
  if (base_position_in_wcs(m))
    MY_map_point_csys_to_abs(m->start_wcs_origin, m->start_wcs_matrix, point, origin);
  else
    base_frame_point_to_work(m, point, origin);
  double rotation = wf_ask_real(dialog_id, BASE_ITEM(REAL_27));
  if (rotation < -360.0 || rotation > 360.0) {
    if (two_angle_text(0)) uc1601(s_two_angle_texts[0], 1);
    return 0;
  }
  double length = wf_ask_real(dialog_id, BASE_ITEM(REAL_29));
  if (length <= 0) {
    if (two_angle_text(1)) uc1601(s_two_angle_texts[1], 1);
    return 0;
  }
  double width = wf_ask_real(dialog_id, BASE_ITEM(REAL_30));
  if (width <= 0) {
    if (two_angle_text(2)) uc1601(s_two_angle_texts[2], 1);
    return 0;
  }
  if (!MY_lang_block_read(&s_create_bas_block)) return 0;
  double at[3];
  if (!base_point_absolute(m, point[0], point[1], point[2], at)) return 0;
  base_block_geometry g;
  if (!base_block(box->direction, at, length, width, m->run.base_height, &g)) return 0;
  tag_t feature = NULL_TAG;
  tag_t block = build_block(m, &g, &feature);
  if (block == NULL_TAG) return 0;
  UF_CALL(UF_OBJ_set_color(block, m->run.base_color));
  if (m->run.base_translucency != 0) UF_CALL(UF_OBJ_set_translucency(block, m->run.base_translucency));
  if (m->run.translucent_face && translucent_back_face(m, block, feature, box->direction, &g) == 0 &&
      two_angle_text(3))
    uc1601(s_two_angle_texts[3], 1);
  *body = block;
  double axis[3];
  base_direction_in_work(m, box->direction, axis);
  double matrix[12];
  int status = 0;
  uf5945(origin, axis, &rotation, matrix, &status);
  if (status != 0) {
    if (two_angle_text(4)) uc1601(s_two_angle_texts[4], 1);
    return 0;
  }
  const int one = 1, move = 1, layer = 0, no_trace = 2;
  tag_t copies[1] = {NULL_TAG}, trace = NULL_TAG;
  uf5947(matrix, body, &one, &move, &layer, &no_trace, copies, &trace, &status);
  if (status != 0) {
    if (two_angle_text(5)) uc1601(s_two_angle_texts[5], 1);
    return 0;
  }
  return 1;
}

/* The unit normal at the middle of a planar face's parameters. */
static int planar_face_normal(tag_t face, double normal[3]) {
  int type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0 || type != UF_MODL_PLANAR_FACE) return 0;
  return ask_face_centre_normal(face, normal);
}

int base_markers_refused(void) {
  // The spark-gap editors' text of a refused electrode attribute: the base
  // editors hand on to them and share their catalogue.
  MY_show_catalogue_text("set_inf_05:", SPARK_CATALOGUE);
  return 0;
}

int mark_base_faces(int direction, tag_t body) {
  double along[3];
  return base_direction_vector(direction, along) ? mark_base_faces_along(along, body) : 1;
}

/* The component of each planar face's normal along the direction tells
   the back face (+1) from the EDM face (-1). */
int mark_base_faces_along(const double along[3], tag_t body) {
  uf_list_p_t faces = NULL;
  int count = 0, backs = 0, edms = 0;
  tag_t back = NULL_TAG, edm = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    double normal[3];
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    if (!planar_face_normal(face, normal)) continue;
    double component = normal[0] * along[0] + normal[1] * along[1] + normal[2] * along[2];
    if (MY_equal_in_tol(component, 1.0, 0.001)) {
      back = face;
      ++backs;
    } else if (MY_equal_in_tol(component, -1.0, 0.001)) {
      edm = face;
      ++edms;
    }
  }
  UF_MODL_delete_list(&faces);
  int whole = 1;
  if (backs == 1) whole &= set_obj_string_att(back, "ELEC_BASE_BOTTOM_FACE", "1");
  if (edms == 1) whole &= set_obj_string_att(edm, "ELEC_BASE_EDM_FACE", "1");
  return whole;
}

int find_block_face_facing_dir(tag_t body, const double v[3], tag_t *face) {
  uf_list_p_t faces = NULL;
  int count = 0;
  double best = 100.0;
  *face = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t candidate = NULL_TAG;
    int type = 0;
    double point[3], n[3], radius = 0, rad_data = 0;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &candidate));
    if (UF_CALL(wf_ask_face_direction(candidate, &type, point, n, &radius, &rad_data)) != 0 ||
        type != UF_MODL_PLANAR_FACE)
      continue;
    double score = MY_double_abs(-v[0] - n[0]) + MY_double_abs(-v[1] - n[1]) + MY_double_abs(-v[2] - n[2]);
    if (score < best) {
      best = score;
      *face = candidate;
    }
  }
  UF_MODL_delete_list(&faces);
  return *face != NULL_TAG;
}
