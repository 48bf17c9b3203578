/* Step b of the workflow: the electrode blank. The user picks faces of the
   mould insert; a dialog shows a block around them at once and rebuilds it
   whenever a margin changes. OK or Apply finishes the block: the insert is
   subtracted from it (the block takes the cavity's shape), the insert can be
   blanked, and the block is trimmed back to the planes of the picked planar
   faces and to the picked curved faces. The settings are remembered in
   D:\kx_conf\temp\surface_bound_block_workflow_step_driver.dat; the texts
   come from D:\kx_conf\lang\surface_bound_block.txt.
   The same module serves the face box command (its own 56-byte record, Apply
   closes for the next pick) and the cylindrical electrode (the box measured
   at the pick, the faces kept for the tools made from them). The state of a
   run is one record, s_run; the dialog goes through the frame's runner. */
#define UF_CALL_SOURCE WF_SOURCE_FACE_BOX

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>


#include "elecrecord.h"
#include "my_func.h"
#include "plinth_arith.h"
#include "surface_bound_block_dlg_kx_items.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "call_report.h"

/* An item of the face box dialog by its id (a misspelt id does not compile). */
#define FB_ITEM(id) SURFACE_BOUND_BLOCK_##id

/* Extent items: +X, -X, +Y, -Y, +Z, -Z. */
static const char *const kExtentItems[6] = {FB_ITEM(SCALE_REAL_3), FB_ITEM(SCALE_REAL_5), FB_ITEM(SCALE_REAL_7),
                                            FB_ITEM(SCALE_REAL_9), FB_ITEM(SCALE_REAL_11), FB_ITEM(SCALE_REAL_13)};

/* The state of one run of the face box, whichever edition runs it. */
typedef struct face_box_run {
  const face_box_params *params;
  tag_t *faces; /* the picked faces, host memory */
  int face_count;
  tag_t *others; /* edges, points and lines picked again with the faces */
  int other_count;
  double box_min[3], box_max[3];
  /* The axes the kept face box was measured along: a box kept from the other
     axes would put the block off by the WCS origin. */
  int box_along_wcs;
  tag_t preview; /* the block shown, finished by OK or Apply */
  tag_t insert;  /* the body of the first picked face */
  int applied;   /* the command edition: the last dialog closed with Apply */
  /* MY_dlg_item_failures() when the dialog opened: after a failed read or
     set the dialog may show values other than it holds, so nothing more is
     built from it. */
  int item_failures_at_open;
  /* A finished block was built in this pass (OK or Apply): a workflow
     whose face box failed must not go on to its base. */
  int built;
  /* The failure that stopped the finished block was said already (a failed
     dialog item): the step's own message would blame the picked faces. */
  int failure_said;
  face_box_state state;
  MY_dlg_record record;
  /* The command edition's own file record, beside the working record. */
  face_box_wcs_state command_state;
  MY_dlg_record command_record;
  MY_dialog dialog;
} face_box_run;

static face_box_run s_run;

/* The step's texts, read before the pick. */
static const char *const kStepKeys[3] = {"ufusr_01:", "ufusr_02_sel_face:", "create_box_07:"};
static char s_step_texts[3][WF_TEXT_BUFSIZE];
static MY_lang_block s_step_block = {WF_FACE_BOX_CATALOGUE, kStepKeys, 3, s_step_texts, 0};

/* The dialog's texts, read when it opens: the cue, then the messages of the
   build (no faces, not touching, subtraction failed, pieces "%s %d %s"). */
enum { TEXT_CUE, TEXT_NO_FACES, TEXT_NOT_TOUCHING, TEXT_NOT_SUBTRACTED, TEXT_PIECES_BEFORE, TEXT_PIECES_AFTER };
static const char *const kDialogKeys[6] = {"face_box_dlg_01:", "create_box_01:", "create_box_02:",
                                           "create_box_03:",   "create_box_05:", "create_box_06:"};
static char s_dialog_texts[6][WF_TEXT_BUFSIZE];
static MY_lang_block s_dialog_block = {WF_FACE_BOX_CATALOGUE, kDialogKeys, 6, s_dialog_texts, 0};

/* Block and insert farther apart than this do not touch (the cylindrical
   electrode subtracts only an insert its block touches). */
#define FACE_BOX_TOUCH_DISTANCE 0.00005

static void show_dialog_text(int index) {
  if (MY_lang_block_read(&s_dialog_block)) uc1601(MY_lang_block_text(&s_dialog_block, index), 1);
}

static int rod_edition(void) { return s_run.params->rod_edition; }

static void free_tags(tag_t **tags, int *count) {
  if (*tags != NULL) UF_free(*tags);
  *tags = NULL;
  *count = 0;
}

static void forget_face_box(void) {
  memset(s_run.box_min, 0, sizeof s_run.box_min);
  memset(s_run.box_max, 0, sizeof s_run.box_max);
}

static int face_box_known(void) {
  for (int i = 0; i < 3; ++i)
    if (!MY_equal_in_tol(s_run.box_max[i] - s_run.box_min[i], 0.0, 0.01)) return 1;
  return 0;
}

/* A new run: nothing picked, nothing built, the edition's parameters. */
static void start_run(const face_box_params *params) {
  free_tags(&s_run.faces, &s_run.face_count);
  free_tags(&s_run.others, &s_run.other_count);
  forget_face_box();
  s_run.box_along_wcs = 0;
  s_run.preview = NULL_TAG;
  s_run.insert = NULL_TAG;
  s_run.applied = 0;
  s_run.built = 0;
  s_run.failure_said = 0;
  s_run.params = params;
}

static void delete_preview(void) {
  if (s_run.preview != NULL_TAG) UF_OBJ_delete_object(s_run.preview);
  s_run.preview = NULL_TAG;
}

/* Appends to a growing tag array; 0 when it cannot grow. */
static int append_tag(tag_t **tags, int *count, int *room, tag_t tag) {
  if (*count == *room) {
    int grown = *room == 0 ? 16 : *room * 2;
    tag_t *bigger = (tag_t *)realloc(*tags, grown * sizeof(tag_t));
    if (bigger == NULL) return 0;
    *tags = bigger;
    *room = grown;
  }
  (*tags)[(*count)++] = tag;
  return 1;
}

/* Box of the edges the picked faces share: 1, 2 when they share none, 0 on
   failure. Along the WCS the points are mapped to work coordinates. */
int ask_face_set_edge_box_wcs(const tag_t *faces, int count, double min[3], double max[3], int along_wcs) {
  tag_t *edges = NULL;
  int edge_count = 0, room = 0;
  for (int i = 0; i < count; ++i) {
    uf_list_p_t list = NULL;
    int n = 0;
    if (UF_CALL(UF_MODL_ask_face_edges(faces[i], &list)) != 0) continue;
    UF_CALL(UF_MODL_ask_list_count(list, &n));
    for (int k = 0; k < n; ++k) {
      tag_t edge = NULL_TAG;
      UF_CALL(UF_MODL_ask_list_item(list, k, &edge));
      int known = 0, shared = 0;
      for (int e = 0; e < edge_count && !known; ++e) known = edges[e] == edge;
      for (int j = 0; j < count && !known && !shared; ++j) {
        if (j == i) continue;
        uf_list_p_t other = NULL;
        int m = 0;
        if (UF_CALL(UF_MODL_ask_face_edges(faces[j], &other)) != 0) continue;
        UF_CALL(UF_MODL_ask_list_count(other, &m));
        for (int q = 0; q < m && !shared; ++q) {
          tag_t e2 = NULL_TAG;
          UF_CALL(UF_MODL_ask_list_item(other, q, &e2));
          shared = e2 == edge;
        }
        UF_MODL_delete_list(&other);
      }
      if (!known && shared && !append_tag(&edges, &edge_count, &room, edge)) {
        UF_MODL_delete_list(&list);
        free(edges);
        uc1601("无法分配内边内存, 可能是内存不够的原因.", 1);
        return 0;
      }
    }
    UF_MODL_delete_list(&list);
  }
  if (edge_count == 0) {
    free(edges);
    return 2;
  }
  tag_t wcs = NULL_TAG;
  if (along_wcs && UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0) {
    free(edges);
    return 0;
  }
  int started = 0;
  for (int e = 0; e < edge_count; ++e) {
    int type = 0;
    UF_CALL(UF_MODL_ask_edge_type(edges[e], &type));
    double *points = NULL;
    int n = 0;
    double local[2][3];
    if (type == UF_MODL_LINEAR_EDGE) {
      int vertices = 0;
      UF_CALL(UF_MODL_ask_edge_verts(edges[e], local[0], local[1], &vertices));
      points = &local[0][0];
      n = 2;
    } else if (along_wcs) {
      UF_CALL(UF_MODL_ask_curve_points(edges[e], 0.02, 0, 0, &n, &points));
    } else {
      double box[6];
      UF_CALL(UF_MODL_ask_bounding_box(edges[e], box));
      memcpy(local[0], box, sizeof local[0]);
      memcpy(local[1], box + 3, sizeof local[1]);
      points = &local[0][0];
      n = 2;
    }
    for (int k = 0; k < n; ++k) {
      double p[3] = {points[3 * k], points[3 * k + 1], points[3 * k + 2]};
      // A point left absolute would size the block along the WCS wrongly.
      if (along_wcs && !abs_to_wcsr(wcs, points + 3 * k, p)) {
        if (points != &local[0][0]) UF_free(points);
        free(edges);
        return 0;
      }
      for (int a = 0; a < 3; ++a) {
        if (!started || p[a] < min[a]) min[a] = p[a];
        if (!started || p[a] > max[a]) max[a] = p[a];
      }
      started = 1;
    }
    if (points != NULL && points != &local[0][0]) UF_free(points);
  }
  free(edges);
  return 1;
}

/* Option 1..6 of OPTION_9: the first block face whose normal points that way
   becomes fully translucent. */
void set_axis_face_translucent(tag_t block, int along_wcs, int option) {
  double v[3];
  if (!axis_face_direction(option, v)) return;
  if (along_wcs) {
    tag_t wcs = NULL_TAG;
    math_csys_record frame;
    UF_CALL(UF_CSYS_ask_wcs(&wcs));
    if (get_wcs_math_csys_dat(wcs, &frame)) {
      double w[3] = {0, 0, 0};
      for (int i = 0; i < 3; ++i)
        for (int a = 0; a < 3; ++a) w[i] += v[a] * frame.matrix[3 * a + i];
      memcpy(v, w, sizeof v);
    }
  }
  uf_list_p_t faces = NULL;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_body_faces(block, &faces)) != 0) return;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    double point[3], normal[3];
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    if (!MY_ask_face_mid_point_normal(face, point, normal)) continue;
    if (MY_equal_in_tol(normal[0], v[0], 0.01) && MY_equal_in_tol(normal[1], v[1], 0.01) &&
        MY_equal_in_tol(normal[2], v[2], 0.01)) {
      UF_CALL(UF_OBJ_set_translucency(face, 100));
      break;
    }
  }
  UF_MODL_delete_list(&faces);
}

typedef struct face_box_items {
  face_box_state state;
  double extents[6];
  int along_wcs;
} face_box_items;

/* The dialog's values: the stored ones through the record's table, the
   extents and the axes beside them (the cylindrical electrode's box is
   always along the absolute axes). 0 when the dialog was never filled (it
   stopped early): nothing is built from the dialog file's values. */
static int read_face_box_items(int dialog_id, face_box_items *items) {
  if (!MY_dlg_record_from_dialog(dialog_id, s_run.dialog.record)) return 0;
  if (s_run.params->command_edition) face_box_state_from_wcs(&s_run.state, &s_run.command_state);
  items->state = s_run.state;
  for (int i = 0; i < 6; ++i) items->extents[i] = wf_ask_real(dialog_id, kExtentItems[i]);
  items->along_wcs = rod_edition() ? 0 : wf_ask_int(dialog_id, FB_ITEM(TOGGLE_18));
  return 1;
}

static int compute_face_box(const face_box_items *items) {
  if (items->state.box_from_shared_edges) {
    s_run.box_along_wcs = items->along_wcs;
    int result = ask_face_set_edge_box_wcs(s_run.faces, s_run.face_count, s_run.box_min, s_run.box_max,
                                           items->along_wcs);
    if (result == 0) return 0;
    if (result == 1) return 1;
  }
  s_run.box_along_wcs = items->along_wcs;
  int ok = items->along_wcs ? MY_face_list_box_wcs(s_run.faces, s_run.face_count, s_run.box_min, s_run.box_max)
                            : MY_face_list_box(s_run.faces, s_run.face_count, s_run.box_min, s_run.box_max);
  if (ok && items->state.box_from_shared_edges) uc1601("共边数目为0, 将以面计算box.", 1);
  return ok;
}

/* The cylindrical electrode's box: the picked faces' along the absolute
   axes, measured at the pick. 0 (faces released) when they cannot be
   measured. */
static int measure_picked_faces(void) {
  s_run.box_along_wcs = 0;
  if (s_run.face_count > 0 && MY_face_list_box(s_run.faces, s_run.face_count, s_run.box_min, s_run.box_max))
    return 1;
  free_tags(&s_run.faces, &s_run.face_count);
  return 0;
}

/* Reads the WCS: 1 when it lies along the absolute axes, 0 when it does
   not, -1 when it cannot be read (reported). */
static int wcs_is_absolute(tag_t *wcs, double origin[3]) {
  static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  tag_t matrix = NULL_TAG;
  double values[9];
  if (UF_CALL(UF_CSYS_ask_wcs(wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(*wcs, &matrix, origin)) != 0 ||
      UF_CALL(UF_CSYS_ask_matrix_values(matrix, values)) != 0)
    return -1;
  return memcmp(values, identity, sizeof values) == 0;
}

/* The block along the absolute axes; the WCS is set parallel to them for the
   time of the build, since the host builds blocks along the WCS. A WCS that
   cannot be read could not be put back afterwards: no block then. */
static int build_abs_block(const double min[3], const double max[3], tag_t *body) {
  tag_t wcs = NULL_TAG, temp = NULL_TAG;
  double origin[3];
  int absolute = wcs_is_absolute(&wcs, origin);
  if (absolute < 0) return 0;
  if (!absolute) {
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG;
    UF_CALL(UF_CSYS_create_matrix(identity, &matrix));
    UF_CALL(UF_CSYS_create_temp_csys(origin, matrix, &temp));
    UF_CALL(UF_CSYS_set_wcs(temp));
  }
  tag_t feature = NULL_TAG;
  int ok = MY_create_box_abs(&feature, min, max);
  if (ok) UF_CALL(UF_MODL_ask_feat_body(feature, body));
  if (temp != NULL_TAG) {
    UF_CALL(UF_CSYS_set_wcs(wcs));
    UF_CALL(UF_OBJ_delete_object(temp));
  }
  return ok && *body != NULL_TAG;
}

/* Distinct bodies of the picked faces; the cylindrical electrode's is the
   body of the first. */
static int insert_bodies(tag_t **bodies, int *count) {
  int room = 0;
  *bodies = NULL;
  *count = 0;
  if (rod_edition()) return append_tag(bodies, count, &room, s_run.insert);
  for (int i = 0; i < s_run.face_count; ++i) {
    tag_t body = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_face_body(s_run.faces[i], &body)) != 0) continue;
    int known = 0;
    for (int k = 0; k < *count && !known; ++k) known = (*bodies)[k] == body;
    if (!known && !append_tag(bodies, count, &room, body)) {
      uc1601("分配实体内存失败, 可能是内存不够的原因.", 1);
      return 0;
    }
  }
  return 1;
}

/* The body's newest feature (the boolean just made), or NULL_TAG. */
static tag_t last_feature_of(tag_t body) {
  uf_list_p_t features = NULL;
  int count = 0;
  tag_t last = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_body_feats(body, &features)) != 0) return NULL_TAG;
  UF_CALL(UF_MODL_ask_list_count(features, &count));
  if (count > 0) UF_CALL(UF_MODL_ask_list_item(features, count - 1, &last));
  UF_MODL_delete_list(&features);
  return last;
}

static void colour_cut_faces(tag_t block, tag_t feature, const face_box_state *s) {
  uf_list_p_t cut = NULL, all = NULL;
  int cut_count = 0, all_count = 0;
  if (feature != NULL_TAG && UF_CALL(UF_MODL_ask_feat_faces(feature, &cut)) == 0)
    UF_CALL(UF_MODL_ask_list_count(cut, &cut_count));
  // the cut's faces read once: a repeated read that failed would hide a
  // face of the cut with the free ones
  std::vector<tag_t> cut_faces;
  for (int i = 0; i < cut_count; ++i) {
    tag_t face = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(cut, i, &face)) != 0) continue;
    cut_faces.push_back(face);
    UF_CALL(UF_OBJ_set_color(face, s->cut_face_color));
  }
  if (s->hide_free_faces == 1 && UF_CALL(UF_MODL_ask_body_faces(block, &all)) == 0) {
    UF_CALL(UF_MODL_ask_list_count(all, &all_count));
    for (int i = 0; i < all_count; ++i) {
      tag_t face = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(all, i, &face)) != 0) continue;
      const bool is_cut = std::find(cut_faces.begin(), cut_faces.end(), face) != cut_faces.end();
      if (!is_cut) UF_CALL(UF_OBJ_set_translucency(face, 100));
    }
    UF_MODL_delete_list(&all);
  }
  if (cut != NULL) UF_MODL_delete_list(&cut);
}

/* The solid bodies of the work part, for telling the pieces of a cut. 0
   when a body's kind cannot be read (reported): a body missing from the
   list would be taken for a piece of the cut and moved. */
static int work_part_bodies(tag_t **bodies, int *count) {
  int room = 0;
  *bodies = NULL;
  *count = 0;
  tag_t part = UF_ASSEM_ask_work_part();
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, o)) {
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(o, &type, &subtype)) != 0) return 0;
    if (subtype != UF_solid_body_subtype) continue;
    if (!append_tag(bodies, count, &room, o)) return 0;
  }
  return 1;
}

/* After a subtraction that cut the block apart: every piece goes to the work
   layer and the user is told how many there are. */
static void report_block_pieces(tag_t block, const tag_t *before, int before_count) {
  tag_t *after = NULL;
  int after_count = 0;
  if (!work_part_bodies(&after, &after_count)) {
    free(after);
    return;
  }
  int layer = 0, pieces = 1;
  UF_CALL(UF_LAYER_ask_work_layer(&layer));
  for (int i = 0; i < after_count; ++i) {
    int known = 0;
    for (int k = 0; k < before_count && !known; ++k) known = before[k] == after[i];
    if (known || after[i] == block) continue;
    UF_CALL(UF_OBJ_set_layer(after[i], layer));
    ++pieces;
  }
  free(after);
  if (pieces < 2) return;
  UF_CALL(UF_OBJ_set_layer(block, layer));
  if (!MY_lang_block_read(&s_dialog_block)) return;
  char message[2 * WF_TEXT_BUFSIZE + 16];
  snprintf(message, sizeof message, "%s %d %s", MY_lang_block_text(&s_dialog_block, TEXT_PIECES_BEFORE), pieces,
           MY_lang_block_text(&s_dialog_block, TEXT_PIECES_AFTER));
  uc1601(message, 1);
}

/* Subtracts one insert body keeping it; falls back to a copy of it (the first
   road's failure is reported, so the run does not end "done"). */
static int subtract_insert(tag_t block, tag_t insert, const face_box_state *s, int colour_cut) {
  tag_t *before = NULL;
  int before_count = 0;
  // Without the bodies before the cut its pieces cannot be told from the
  // part's own: they stay where the cut leaves them (the failure is said).
  int pieces_known = work_part_bodies(&before, &before_count);
  tag_t feature = NULL_TAG;
  if (UF_CALL(UF_MODL_subtract_bodies_with_retained_options(block, insert, FALSE, TRUE, &feature)) == 0) {
    if (colour_cut) colour_cut_faces(block, feature, s);
    if (pieces_known) report_block_pieces(block, before, before_count);
    free(before);
    return 1;
  }
  tag_t copy = NULL_TAG;
  const double zero[3] = {0, 0, 0};
  if (!elec_pw_tran_more_solid(&insert, &copy, zero, 1, 2) || copy == NULL_TAG) {
    free(before);
    show_dialog_text(TEXT_NOT_SUBTRACTED);
    return 0;
  }
  UF_CALL(UF_OBJ_set_layer(copy, 254));
  if (UF_MODL_subtract_bodies(block, copy) != 0) {
    UF_OBJ_delete_object(copy);
    free(before);
    show_dialog_text(TEXT_NOT_SUBTRACTED);
    return 0;
  }
  /* the same faces take the cut colour as on the first road */
  if (colour_cut) colour_cut_faces(block, last_feature_of(block), s);
  report_block_pieces(block, before, before_count);
  free(before);
  return 1;
}

int subtract_kept_solid(tag_t block, tag_t solid, int cut_face_color) {
  face_box_state s;
  memset(&s, 0, sizeof s);
  s.cut_face_color = cut_face_color;
  return subtract_insert(block, solid, &s, cut_face_color >= 0);
}

/* Trims the block at the plane of one picked planar face, keeping the side
   its normal points to. A plane whose trim would cut into the cavity of the
   other picked faces (a higher floor's plane through a deeper floor, the top
   of a core pin flush with the parting face) is left out (*left_out counted),
   and so is a plane that no longer meets the block: nothing of the block
   lies behind it. 0 (reported) when the face could not be read or the trim
   failed otherwise. */
static int trim_by_face_plane(tag_t block, tag_t face, const wf_cavity_witnesses *cavity, int *left_out) {
  int type = 0;
  double point[3], dir[3], radius = 0, rad_data = 0;
  if (UF_CALL(wf_ask_face_direction(face, &type, point, dir, &radius, &rad_data)) != 0) return 0;
  if (type != UF_MODL_PLANAR_FACE) return 1;
  if (wf_plane_takes_cavity(cavity, point, dir)) {
    ++*left_out;
    return 1;
  }
  tag_t plane = NULL_TAG, feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_fixed_dplane(point, dir, &plane)) != 0) return 0;
  int code = UF_MODL_trim_body(block, plane, 1, &feature);
  if (code != 0 && code != UF_err_trim_misses_body)
    report_uf_call_error(UF_CALL_SOURCE, __LINE__, "UF_MODL_trim_body(block, plane, 1, &feature)", code);
  if (code == 0) {
    uf_list_p_t list = NULL;
    UF_CALL(UF_MODL_create_list(&list));
    UF_CALL(UF_MODL_put_list_item(list, block));
    UF_CALL(UF_MODL_delete_object_parms(list));
    UF_MODL_delete_list(&list);
  }
  UF_OBJ_delete_object(plane);
  return code == 0 || code == UF_err_trim_misses_body;
}

/* Trims the block at the plane of each picked planar face (above). 0
   (reported) when a face could not be read or the block not trimmed at it:
   a block left untrimmed at a picked face is not the electrode the faces ask
   for. The listing says how many planes were left out for the cavity. */
static int trim_by_picked_planes(tag_t block) {
  /* The cylindrical electrode's picks are the faces its tools are made
     from, not a cavity: its planes trim as they are. */
  wf_cavity_witnesses cavity = {NULL, NULL, 0};
  if (!rod_edition() && !wf_cavity_witnesses_make(s_run.faces, s_run.face_count, block, &cavity)) return 0;
  int left_out = 0, trimmed = 1;
  for (int i = 0; i < s_run.face_count && trimmed; ++i)
    trimmed = trim_by_face_plane(block, s_run.faces[i], &cavity, &left_out);
  wf_cavity_witnesses_free(&cavity);
  if (trimmed && left_out > 0) {
    char line[320];
    snprintf(line, sizeof line,
             "方块没有按 %d 个选中平面修剪: 按这些平面修剪会切掉其他选中面下的型腔 (较深的底面, 与分型面齐平的镶针顶面等)。\n",
             left_out);
    MY_write_listing_window(line);
  }
  return trimmed;
}

/* The block not built because a curved face's trim met a failed call
   (listed above it): said as such, not as a fault of the picked faces. */
static int curved_trim_failed(void) {
  uc1601("方块没有建成: 按选中曲面修剪时有调用失败 (见信息窗口), 后面的步骤不再进行!", 1);
  s_run.failure_said = 1;
  return 0;
}

/* Trims the block by each picked face that is not planar (its sheet grown
   as far as the block needs). A grown sheet reaches past its face and may
   cut away the cavity beyond it, as a plane can: such a trim is taken back
   to its mark and counted in the listing line. A trim or cavity check that
   met a failed call (reported) is neither: the block would be left
   untrimmed at the face, or trimmed into the cavity, so 0 and the build
   goes, as for a plane that cannot be read. */
static int trim_by_picked_curved_faces(tag_t block) {
  wf_cavity_witnesses cavity;
  if (!wf_cavity_witnesses_make(s_run.faces, s_run.face_count, block, &cavity)) return curved_trim_failed();
  int taken_back = 0, failed = 0;
  for (int i = 0; i < s_run.face_count && !failed; ++i) {
    int type = 0, lost = 0;
    if (UF_CALL(UF_MODL_ask_face_type(s_run.faces[i], &type)) != 0) {
      failed = 1;
      break;
    }
    if (type == UF_MODL_PLANAR_FACE) continue;
    const int failures_before = MY_reported_call_failures();
    UF_UNDO_mark_id_t mark = 0;
    // a trim into the cavity could not be taken back
    if (!MY_set_take_back_mark(UF_UNDO_invisible, NULL, &mark)) {
      failed = 1;
      break;
    }
    trim_body_by_enlarged_sheets(block, s_run.faces[i]);
    int judged = wf_body_lost_cavity(&cavity, block, i, &lost);
    failed = !judged || MY_reported_call_failures() != failures_before;
    if (!failed && lost) {
      UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
      ++taken_back;
    }
  }
  wf_cavity_witnesses_free(&cavity);
  if (failed) return curved_trim_failed();
  if (taken_back > 0) {
    char line[320];
    snprintf(line, sizeof line,
             "方块没有按 %d 个选中曲面修剪: 按它们扩大后的面修剪会切掉其他选中面下的型腔。\n", taken_back);
    MY_write_listing_window(line);
  }
  return 1;
}

/* The cylindrical electrode subtracts only an insert its block touches: 1
   when it touches, 0 after its message or a failed measure (*failed). */
static int block_touches_insert(tag_t block, int *failed) {
  double distance = 0, guess[3] = {0, 0, 0}, on_block[3], on_insert[3], accuracy = 0;
  *failed = UF_CALL(UF_MODL_ask_minimum_dist_2(block, s_run.insert, 0, guess, 0, guess, &distance, on_block,
                                                on_insert, &accuracy)) != 0;
  if (*failed) return 0;
  if (distance <= FACE_BOX_TOUCH_DISTANCE) return 1;
  show_dialog_text(TEXT_NOT_TOUCHING);
  return 0;
}

/* Whether one of the faces is planar and lies on the plane (point, normal)
   looking against it. */
static int face_against_plane(const tag_t *faces, int count, const double point[3], const double normal[3]) {
  for (int i = 0; i < count; ++i) {
    int type = 0;
    double p[3], d[3], radius = 0, rad_data = 0;
    if (UF_CALL(wf_ask_face_direction(faces[i], &type, p, d, &radius, &rad_data)) != 0) continue;
    if (type != UF_MODL_PLANAR_FACE || d[0] * normal[0] + d[1] * normal[1] + d[2] * normal[2] > -0.9999) continue;
    double off = 0;
    for (int k = 0; k < 3; ++k) off += (p[k] - point[k]) * normal[k];
    if (fabs(off) < 1e-4) return 1;
  }
  return 0;
}

/* Whether a face of the inserts lies on the plane looking against it: only
   there can the block rest on them. */
static int insert_face_against_plane(const tag_t *inserts, int insert_count, const double point[3],
                                     const double normal[3]) {
  int found = 0;
  for (int i = 0; i < insert_count && !found; ++i) {
    uf_list_p_t list = NULL;
    int count = 0;
    if (UF_CALL(UF_MODL_ask_body_faces(inserts[i], &list)) != 0) continue;
    UF_CALL(UF_MODL_ask_list_count(list, &count));
    for (int k = 0; k < count && !found; ++k) {
      tag_t face = NULL_TAG;
      UF_CALL(UF_MODL_ask_list_item(list, k, &face));
      found = face_against_plane(&face, 1, point, normal);
    }
    UF_MODL_delete_list(&list);
  }
  return found;
}

/* The area (mm2) in which the planar face of the block rests on the
   inserts: of a grid over its parameters (a plane's are lengths) at 0.5
   (at most 200 a side), the points on the face whose point 0.01 beyond it
   lies inside an insert, each standing for its cell. No body is made. */
static double face_resting_area(tag_t face, const tag_t *inserts, int insert_count) {
  double uv[4];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 0;
  const int nu = (int)fmin(200, fmax(1, ceil((uv[1] - uv[0]) / 0.5)));
  const int nv = (int)fmin(200, fmax(1, ceil((uv[3] - uv[2]) / 0.5)));
  int resting = 0;
  for (int i = 0; i < insert_count; ++i) {
    int inside = 0;
    if (!wf_face_samples(face, nu, nv, 0.01, inserts[i], &inside)) return 0;
    resting += inside;
  }
  return (uv[1] - uv[0]) * (uv[3] - uv[2]) * resting / ((double)nu * nv);
}

/* Lists a finished block that rests on faces of the inserts other than the
   picked ones (its margin lying on the parting face): it would burn them. */
static void list_resting_on_unpicked(tag_t block, const tag_t *inserts, int insert_count) {
  uf_list_p_t faces = NULL;
  int count = 0;
  double area = 0;
  if (UF_CALL(UF_MODL_ask_body_faces(block, &faces)) != 0) return;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    double point[3], dir[3], radius = 0, rad_data = 0;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    if (UF_CALL(wf_ask_face_direction(face, &type, point, dir, &radius, &rad_data)) != 0 ||
        type != UF_MODL_PLANAR_FACE || face_against_plane(s_run.faces, s_run.face_count, point, dir) ||
        !insert_face_against_plane(inserts, insert_count, point, dir))
      continue;
    area += face_resting_area(face, inserts, insert_count);
  }
  UF_MODL_delete_list(&faces);
  /* The cusps a box leaves outside a rounded pocket's corners (a few mm2)
     are no margin resting on the face. */
  if (area < 10) return;
  /* The block has no name yet: the base step names the electrode. */
  int layer = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&layer));
  char line[320];
  snprintf(line, sizeof line,
           "第 %d 层的电极方块贴在镶件没有选为放电面的面上 (分型面等), 接触面积约 %.0f mm2: 放电时会打到这些面, "
           "请减小方块在这些面上的余量, 或修剪方块使它离开这些面。\n",
           layer, area);
  MY_write_listing_window(line);
}

/* OK or Apply on the shown block: the inserts subtracted and blanked, the
   block trimmed, as the settings say. 0 on failure. */
static int finish_block(tag_t block, const face_box_state *s) {
  if (rod_edition() && s->subtract_insert) {
    int failed = 0;
    if (!block_touches_insert(block, &failed)) return !failed;
  }
  tag_t *inserts = NULL;
  int insert_count = 0;
  if ((s->subtract_insert || s->blank_insert) && !insert_bodies(&inserts, &insert_count)) {
    free(inserts);
    return 0;
  }
  for (int i = 0; s->subtract_insert && i < insert_count; ++i) {
    if (!subtract_insert(block, inserts[i], s, 1)) {
      free(inserts);
      return 0;
    }
  }
  for (int i = 0; s->blank_insert && i < insert_count; ++i) {
    UF_OBJ_disp_props_t props;
    if (UF_CALL(UF_OBJ_ask_display_properties(inserts[i], &props)) == 0 && props.blank_status == UF_OBJ_NOT_BLANKED)
      UF_CALL(UF_OBJ_set_blank_status(inserts[i], UF_OBJ_BLANKED));
  }
  if (s->trim_by_planes && !trim_by_picked_planes(block)) {
    free(inserts);
    return 0;
  }
  if (s->trim_by_curved_faces && !rod_edition() && !trim_by_picked_curved_faces(block)) {
    free(inserts);
    return 0;
  }
  if (s->subtract_insert && !rod_edition()) list_resting_on_unpicked(block, inserts, insert_count);
  free(inserts);
  return 1;
}

/* A build that failed half way (its failure reported) is taken back to the
   mark set before it: no block, cut or trim of it stays in the part. */
static void undo_failed_build(UF_UNDO_mark_id_t mark) {
  if (mark != 0) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
}

/* Builds the preview block, or with final on the finished block, in the
   WCS as it stands. The cylindrical electrode keeps its faces and block for
   the tools. */
static int create_box_in_wcs(int dialog_id, int final_build) {
  face_box_items items;
  if (rod_edition() && s_run.face_count <= 0) {
    show_dialog_text(TEXT_NO_FACES);
    return 0;
  }
  if (MY_dlg_item_failures() != s_run.item_failures_at_open) {
    delete_preview();
    // said here: the caller's own message would blame the picked faces
    if (final_build) {
      MY_show_dialog_item_failure();
      s_run.failure_said = 1;
    }
    return 0;
  }
  if (!read_face_box_items(dialog_id, &items)) return 0;
  if (s_run.face_count <= 0) {
    show_dialog_text(TEXT_NO_FACES);
    return 0;
  }
  const face_box_state *s = &items.state;
  if (!rod_edition()) {
    if (face_box_known() && s_run.box_along_wcs != items.along_wcs) forget_face_box();
    if (!face_box_known() && !compute_face_box(&items)) return 0;
  }
  double min[3], max[3];
  for (int a = 0; a < 3; ++a) {
    min[a] = s_run.box_min[a] - items.extents[2 * a + 1];
    max[a] = s_run.box_max[a] + items.extents[2 * a];
  }
  delete_preview();
  // a build that fails half way could not be taken back: none is started
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return 0;
  tag_t block = NULL_TAG;
  int built = items.along_wcs ? MY_create_box_by_corners(&block, min, max) : build_abs_block(min, max, &block);
  if (!built) {
    undo_failed_build(mark);
    return 0;
  }
  s_run.preview = block;
  if (s->translucent_axis_face != 0 && !rod_edition())
    set_axis_face_translucent(block, items.along_wcs, s->translucent_axis_face);
  if (s->translucency != 0) UF_CALL(UF_OBJ_set_translucency(block, s->translucency));
  UF_CALL(UF_OBJ_set_color(block, s->block_color));
  if (!final_build) return 1;
  if (!finish_block(block, s)) {
    undo_failed_build(mark);
    s_run.preview = NULL_TAG;
    return 0;
  }
  s_run.built = 1;
  if (rod_edition()) return 1;
  free_tags(&s_run.faces, &s_run.face_count);
  s_run.preview = NULL_TAG;
  s_run.insert = NULL_TAG;
  return 1;
}

/* The block. The workflow turned the WCS parallel to the absolute axes
   when it started; a block along the WCS (TOGGLE_18) is along the frame it
   was started in, the part's work frame, else no face of a turned or tilted
   part's block would face its frame for the base. */
static int create_box(int dialog_id, int final_build) {
  math_csys_record frame;
  wf_wcs_mark mark = {NULL_TAG, NULL_TAG};
  if (!rod_edition() && wf_start_frame(&frame) && !wf_wcs_push(&frame, &mark)) return 0;
  int built = create_box_in_wcs(dialog_id, final_build);
  wf_wcs_pop(&mark);
  return built;
}

static void copy_margin_to_extents(int dialog_id) {
  double margin = wf_ask_real(dialog_id, FB_ITEM(REAL_1));
  for (int i = 0; i < 6; ++i) wf_set_real(dialog_id, kExtentItems[i], margin);
}

/* The colour keys of config.def, read quietly: a missing key keeps the
   default. A value that is no colour number 0..255 is said once and keeps
   the default too. */
static int config_colour(const char *key, int *colour, int fallback, int lo, int hi) {
  char text[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char_quiet(key, text, WF_CONFIG_FILE)) return 0;
  if (MY_text_to_int_in(text, lo, hi, colour)) return 1;
  MY_show_config_range_message(WF_CONFIG_FILE, key, text, lo, hi, fallback);
  return 0;
}

/* The runner's defaults for a missing or short state file: the configured
   colours. The workflow's step takes 0 to 255; the command edition's
   colour items hold 1 to 216 only, so there a colour outside that set is
   said with its key and the default used, not replaced by the item's
   own without a word. */
static void face_box_defaults(MY_dialog *dialog) {
  (void)dialog;
  const bool items = s_run.params->command_edition != 0;
  const int lo = items ? 1 : 0, hi = items ? 216 : 255;
  int block = 0, cut = 0;
  int have_block = config_colour("surface_bound_block_color:", &block, FACE_BOX_DEFAULT_BLOCK_COLOR, lo, hi);
  int have_cut = config_colour("face_box_elec_body_inter_color:", &cut, FACE_BOX_DEFAULT_CUT_FACE_COLOR, lo, hi);
  if (!items) {
    face_box_state_defaults(&s_run.state, have_block, block, have_cut, cut);
    return;
  }
  face_box_wcs_state_defaults(&s_run.command_state, have_block, block, have_cut, cut);
  MY_dlg_record_check(&s_run.command_record);
}

/* ---- dialog steps ---- */

static int on_offset_entered(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  (void)data;
  copy_margin_to_extents(dialog_id);
  create_box(dialog_id, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Open: the runner has put the record into the dialog; the margin goes into
   the extents and the block is shown. */
static int open_face_box(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  on_offset_entered(dialog_id, dialog, data);
  UF_STYLER_item_value_type_t cue;
  memset(&cue, 0, sizeof cue);
  cue.item_id = UF_STYLER_DIALOG_INDEX;
  cue.item_attr = UF_STYLER_CUE;
  cue.indicator = UF_STYLER_STRING_VALUE;
  cue.value.string = s_dialog_texts[TEXT_CUE];
  UF_STYLER_set_value(dialog_id, &cue);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_face_box_ok(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  (void)data;
  if (s_run.face_count > 0 || rod_edition()) create_box(dialog_id, 1);
  return UF_UI_CB_EXIT_DIALOG;
}

/* Apply builds; the command edition then closes, for the next pick. */
static int on_face_box_apply(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  (void)data;
  create_box(dialog_id, 1);
  if (!s_run.params->command_edition) return UF_UI_CB_CONTINUE_DIALOG;
  s_run.applied = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

/* The cylindrical electrode's Cancel takes the block away: its run goes on
   without one. */
static int on_face_box_cancel(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog_id;
  (void)dialog;
  (void)data;
  if (rod_edition()) delete_preview();
  return UF_UI_CB_EXIT_DIALOG;
}

/* A new axis frame (command edition) measures the faces again. */
static int on_face_box_frame_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  (void)data;
  if (!s_run.params->command_edition) return UF_UI_CB_CONTINUE_DIALOG;
  forget_face_box();
  create_box(dialog_id, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_face_box_extent_drag(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  (void)data;
  create_box(dialog_id, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OPTION_9 rebuilds in the command edition only. */
static int on_face_box_axis_face(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  if (!s_run.params->command_edition) return UF_UI_CB_CONTINUE_DIALOG;
  return on_face_box_extent_drag(dialog_id, dialog, data);
}

static int on_face_box_translucency_drag(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  (void)data;
  int value = wf_ask_int(dialog_id, FB_ITEM(SCALE_INT_2));
  if (value != 0 && s_run.preview != NULL_TAG) UF_CALL(UF_OBJ_set_translucency(s_run.preview, value));
  UF_DISP_refresh();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The faces again, and the edges, points and lines of the same pick. */
int select_box_faces_and_edges(tag_t **faces, int *face_count, tag_t **others, int *other_count,
                               const char *prompt) {
  UF_UI_mask_t masks[4] = {{UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE},
                           {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_EDGE},
                           {UF_point_type, 0, 0},
                           {UF_line_type, 0, 0}};
  UF_UI_selection_options_t options = {4, masks, UF_UI_SEL_SCOPE_WORK_PART};
  int response = 0, count = 0;
  tag_t *objects = NULL;
  UF_CALL(UF_UI_select_by_class(prompt, &options, &response, &count, &objects));
  if (response != UF_UI_OK) {
    if (objects != NULL) UF_free(objects);
    return 0;
  }
  int face_room = 0, other_room = 0;
  tag_t *f = NULL, *o = NULL;
  int nf = 0, no = 0;
  for (int i = 0; i < count; ++i) {
    int type = 0, subtype = 0;
    UF_CALL(UF_OBJ_ask_type_and_subtype(objects[i], &type, &subtype));
    if (type == UF_solid_type && subtype == UF_solid_face_subtype) {
      if (!append_tag(&f, &nf, &face_room, objects[i])) {
        uc1601("无法分配面内存, 可能是内存不够的原因.", 1);
        break;
      }
    } else {
      UF_DISP_set_highlight(objects[i], 0);
      if (!append_tag(&o, &no, &other_room, objects[i])) {
        uc1601("无法分配边线点内存, 可能是内存不够的原因.", 1);
        break;
      }
    }
  }
  if (objects != NULL) UF_free(objects);
  /* Hand the lists over in host memory, as every other pick does. */
  int error = 0;
  *faces = NULL;
  *others = NULL;
  if (nf > 0) {
    *faces = (tag_t *)UF_allocate_memory((unsigned int)(nf * sizeof(tag_t)), &error);
    if (*faces != NULL) memcpy(*faces, f, nf * sizeof(tag_t));
  }
  if (no > 0) {
    *others = (tag_t *)UF_allocate_memory((unsigned int)(no * sizeof(tag_t)), &error);
    if (*others != NULL) memcpy(*others, o, no * sizeof(tag_t));
  }
  *face_count = *faces != NULL ? nf : 0;
  *other_count = *others != NULL ? no : 0;
  free(f);
  free(o);
  return 1;
}

/* The insert the picked faces lie on, read for every pick: a pick whose
   read fails has none (the clearance measure against it then fails and is
   counted), never the insert of the pick before, which may be another
   body. */
static void read_picked_insert(void) {
  s_run.insert = NULL_TAG;
  if (s_run.face_count > 0 && UF_CALL(UF_MODL_ask_face_body(s_run.faces[0], &s_run.insert)) != 0)
    s_run.insert = NULL_TAG;
}

/* The first button picks the faces again; the cylindrical electrode picks
   faces alone and measures them at once. */
static void repick_faces(int dialog_id) {
  delete_preview();
  free_tags(&s_run.faces, &s_run.face_count);
  free_tags(&s_run.others, &s_run.other_count);
  if (rod_edition()) {
    if (MY_select_faces(&s_run.faces, &s_run.face_count, "请选择曲面--用于构建box.") != 1 || !measure_picked_faces()) {
      free_tags(&s_run.faces, &s_run.face_count);
      return;
    }
    read_picked_insert();
    create_box(dialog_id, 0);
    return;
  }
  if (select_box_faces_and_edges(&s_run.faces, &s_run.face_count, &s_run.others, &s_run.other_count,
                                 "请选择曲面--用于构建box.")) {
    forget_face_box();
    if (s_run.face_count > 0) {
      read_picked_insert();
      create_box(dialog_id, 0);
    }
  }
}

/* BLO_18: pick again (first button) or preview (second). */
static int on_face_box_buttons(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  copy_margin_to_extents(dialog_id);
  if (data != NULL && data->value.integer == 0)
    repick_faces(dialog_id);
  else if (!rod_edition() || s_run.face_count > 0)
    create_box(dialog_id, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* TOGGLE_24: the box is measured again from the shared edges or the faces
   (the cylindrical electrode measures faces only). */
static int on_face_box_edge_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  (void)data;
  if (rod_edition()) return UF_UI_CB_CONTINUE_DIALOG;
  forget_face_box();
  if (s_run.face_count > 0) create_box(dialog_id, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kFaceBoxItems[] = {
    {FB_ITEM(REAL_1), UF_STYLER_ACTIVATE_CB, on_offset_entered},
    {FB_ITEM(SCALE_REAL_3), UF_STYLER_DRAG_CB, on_face_box_extent_drag},
    {FB_ITEM(SCALE_REAL_5), UF_STYLER_DRAG_CB, on_face_box_extent_drag},
    {FB_ITEM(SCALE_REAL_7), UF_STYLER_DRAG_CB, on_face_box_extent_drag},
    {FB_ITEM(SCALE_REAL_9), UF_STYLER_DRAG_CB, on_face_box_extent_drag},
    {FB_ITEM(SCALE_REAL_11), UF_STYLER_DRAG_CB, on_face_box_extent_drag},
    {FB_ITEM(SCALE_REAL_13), UF_STYLER_DRAG_CB, on_face_box_extent_drag},
    {FB_ITEM(SCALE_INT_2), UF_STYLER_DRAG_CB, on_face_box_translucency_drag},
    {FB_ITEM(OPTION_9), UF_STYLER_ACTIVATE_CB, on_face_box_axis_face},
    {FB_ITEM(BLO_18), UF_STYLER_ACTIVATE_CB, on_face_box_buttons},
    {FB_ITEM(TOGGLE_24), UF_STYLER_VALUE_CHANGED_CB, on_face_box_edge_toggle},
    {FB_ITEM(TOGGLE_18), UF_STYLER_VALUE_CHANGED_CB, on_face_box_frame_toggle},
};

/* Opens the face box dialog for the faces picked; the response is in
   s_run.dialog. */
static void run_face_box_dialog(void) {
  const face_box_params *params = s_run.params;
  face_box_state_record(&s_run.state, &s_run.record);
  MY_dialog *d = &s_run.dialog;
  memset(d, 0, sizeof *d);
  d->source = UF_CALL_SOURCE;
  d->dialog_file = SURFACE_BOUND_BLOCK_DIALOG;
  /* The command edition remembers its own 56-byte record (with the WCS
     option); the working record takes its values at every build. */
  face_box_wcs_state_record(&s_run.command_state, &s_run.command_record);
  d->record = params->command_edition ? &s_run.command_record : &s_run.record;
  d->state_file = params->state_file;
  d->save_fail_text = WF_STATE_WRITE_FAILED;
  d->texts = &s_dialog_block;
  d->defaults = face_box_defaults;
  d->open = open_face_box;
  d->ok = on_face_box_ok;
  d->apply = on_face_box_apply;
  d->cancel = params->rod_edition ? on_face_box_cancel : NULL;
  d->items = kFaceBoxItems;
  d->item_count = (int)(sizeof kFaceBoxItems / sizeof kFaceBoxItems[0]);
  d->save_when = MY_DIALOG_SAVE_ON_CLOSE;
  /* Without its texts the cylindrical electrode's dialog closes as it opens;
     the others stay open, unfilled. */
  d->missing_texts_answer = params->rod_edition ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
  s_run.item_failures_at_open = MY_dlg_item_failures();
  MY_dialog_run(d);
}

const face_box_params kWorkflowFaceBox = {WF_FACE_BOX_STATE_FILE, 0, 0};

void run_face_box_command(const face_box_params *params) {
  start_run(params);
  if (!MY_lang_block_read(&s_step_block)) return;
  do {
    s_run.applied = 0;
    if (MY_select_faces(&s_run.faces, &s_run.face_count, "请选择曲面--用于构建box.") != 1) {
      free_tags(&s_run.faces, &s_run.face_count);
      break;
    }
    forget_face_box();
    s_run.preview = NULL_TAG;
    read_picked_insert();
    /* Cancel goes back to the mark: without it a preview would stay, so
       the command stops before its dialog. */
    UF_UNDO_mark_id_t mark = 0;
    if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) {
      free_tags(&s_run.faces, &s_run.face_count);
      break;
    }
    run_face_box_dialog();
    free_tags(&s_run.faces, &s_run.face_count);
    free_tags(&s_run.others, &s_run.other_count);
    /* Cancel keeps nothing of the pass: its preview goes. */
    if (!s_run.applied && s_run.dialog.response == UF_UI_DIALOG_CANCEL) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  } while (s_run.applied);
}

int run_face_box_step(const face_box_params *params, face_box_result *result) {
  start_run(params);
  if (!MY_lang_block_read(&s_step_block)) return 0;
  int pick = MY_select_faces_back(&s_run.faces, &s_run.face_count, s_step_texts[1]);
  if (pick != 1) {
    free_tags(&s_run.faces, &s_run.face_count);
    return pick < 0 ? 0 : 1;
  }
  forget_face_box();
  read_picked_insert();
  run_face_box_dialog();
  free_tags(&s_run.faces, &s_run.face_count);
  free_tags(&s_run.others, &s_run.other_count);
  result->block = s_run.preview;
  /* OK on a block that could not be built: the steps after it (the base
     above all) would take the insert's faces for the electrode's. */
  if (s_run.dialog.response == UF_UI_DIALOG_OK && !s_run.built) {
    if (!s_run.failure_said) uc1601(s_step_texts[2], 1);
    return 0;
  }
  return 1;
}

int run_rod_face_box_step(const face_box_params *params, rod_face_box_result *result) {
  memset(result, 0, sizeof *result);
  start_run(params);
  if (!MY_lang_block_read(&s_step_block)) return 0;
  if (MY_select_faces(&s_run.faces, &s_run.face_count, s_step_texts[1]) != 1 || s_run.face_count <= 0) {
    free_tags(&s_run.faces, &s_run.face_count);
    return 0;
  }
  /* Faces that cannot be measured leave the run without faces: the caller's
     tools then find no round face. */
  if (measure_picked_faces()) {
    read_picked_insert();
    run_face_box_dialog();
  }
  free_tags(&s_run.others, &s_run.other_count);
  result->faces = s_run.faces;
  result->face_count = s_run.face_count;
  result->block = s_run.preview;
  s_run.faces = NULL;
  s_run.face_count = 0;
  s_run.preview = NULL_TAG;
  return 1;
}
