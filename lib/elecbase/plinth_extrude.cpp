/* Extrusions and offsets toward the electrode base: the picked faces can be
   extruded along the base direction, and after every build of the base the
   faces (or the extrusion tops) are offset into it, 0.3 mm beyond the gap,
   so that the unite gets overlapping bodies. Also the far level of the
   electrode for the total-height label. */
#define UF_CALL_SOURCE WF_SOURCE_BASE

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "my_func.h"
#include "uf.h"
#include "kx_geom.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "elec_base_module.h"
#include "call_report.h"

static const char *const kOffsetKeys[1] = {"create_append_offse_01:"};
static char s_offset_text[1][WF_TEXT_BUFSIZE];
static MY_lang_block s_offset_block = {WF_BASE_CATALOGUE, kOffsetKeys, 1, s_offset_text, 0};

int find_ext_top_face(tag_t body, const double v[3], tag_t *face) {
  uf_list_p_t faces = NULL;
  int count = 0;
  double best = 100.0;
  *face = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 0;
  /* A face that cannot be read may be the top: a side face would be taken
     for it, so no face is found. */
  int read = UF_CALL(UF_MODL_ask_list_count(faces, &count)) == 0;
  for (int i = 0; read && i < count; ++i) {
    tag_t candidate = NULL_TAG;
    double n[3];
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &candidate)) != 0) {
      read = 0;
      break;
    }
    if (!ask_face_centre_normal(candidate, n)) continue;
    double score = MY_double_abs(v[0] - n[0]) + MY_double_abs(v[1] - n[1]) + MY_double_abs(v[2] - n[2]);
    if (score < best) {
      best = score;
      *face = candidate;
    }
  }
  UF_MODL_delete_list(&faces);
  if (!read) *face = NULL_TAG;
  return *face != NULL_TAG;
}

int add_face_extrusions(elec_base_module *m, const tag_t *faces, int count, double distance) {
  char text[64];
  snprintf(text, sizeof text, "%f", distance);
  double dir[3] = {m->pick_face_normal[0], m->pick_face_normal[1], m->pick_face_normal[2]};
  double origin[3] = {0, 0, 0};
  /* The top-face table holds 500 faces: later faces get no extrusion. */
  if (count > WF_MAX_BASE_FACES) count = WF_MAX_BASE_FACES;
  for (int i = 0; i < count; ++i) {
    uf_list_p_t list = NULL;
    UF_CALL(UF_MODL_create_list(&list));
    UF_CALL(UF_MODL_put_list_item(list, faces[i]));
    tag_t feature = extrude_object_list(list, text, dir);
    UF_MODL_delete_list(&list);
    if (feature == NULL_TAG) {
      uf_list_p_t edges = NULL;
      if (UF_CALL(UF_MODL_ask_face_edges(faces[i], &edges)) == 0) {
        feature = extrude_object_list(edges, text, dir);
        UF_MODL_delete_list(&edges);
      }
    }
    if (feature == NULL_TAG &&
        !call_region_pull_shim(faces[i], dir, origin, "0", text, &feature)) {
      uc1601("不能构建拉伸体!", 1);
      continue;
    }
    // The extrusion is known by its top face alone: the base is measured
    // from it and the toggle takes the extrusion away through it. One whose
    // body or top cannot be read would stay for good: it goes, as not built.
    tag_t body = NULL_TAG, top = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_feat_body(feature, &body)) != 0 || body == NULL_TAG ||
        !find_ext_top_face(body, m->pick_face_normal, &top)) {
      delete_unfound_feature(feature);
      uc1601("不能构建拉伸体!", 1);
      continue;
    }
    if (m->extrude_top_count < WF_MAX_BASE_FACES) m->extrude_top_face[m->extrude_top_count++] = top;
  }
  return 1;
}

void create_append_offse(elec_base_module *m) {
  if (!MY_lang_block_read(&s_offset_block))
    return;
  if (m->sel_face_count > WF_MAX_BASE_FACES) m->sel_face_count = WF_MAX_BASE_FACES;
  for (int i = 0; i < WF_MAX_BASE_FACES; ++i) {
    if (m->append_offset_feat[i] == NULL_TAG) continue;
    uf_list_p_t list = NULL;
    UF_CALL(UF_MODL_create_list(&list));
    UF_CALL(UF_MODL_put_list_item(list, m->append_offset_feat[i]));
    UF_CALL(UF_MODL_delete_feature(list));
    UF_MODL_delete_list(&list);
    m->append_offset_feat[i] = NULL_TAG;
  }
  const tag_t *faces = m->extrude_top_count > 0 ? m->extrude_top_face : m->static_sel_face_p;
  int count = m->extrude_top_count > 0 ? m->extrude_top_count : m->sel_face_count;
  /* Faces of one body usually follow each other: the body's distance is
     measured again only after an offset may have moved it. */
  tag_t measured_body = NULL_TAG;
  int measured_failed = 0;
  double measured_distance = 0;
  for (int i = 0; i < count && i < WF_MAX_BASE_FACES; ++i) {
    tag_t body = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_face_body(faces[i], &body)) != 0) continue;
    if (body != measured_body) {
      double p1[3], p2[3], accuracy = 0;
      measured_body = body;
      measured_failed = UF_CALL(UF_MODL_ask_minimum_dist_2(m->run.base_tag, body, 0, NULL, 0, NULL,
                                                           &measured_distance, p1, p2, &accuracy)) != 0;
    }
    double distance = measured_distance;
    if (measured_failed || distance <= 0.0004) continue;
    measured_body = NULL_TAG;
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    char text[64];
    snprintf(text, sizeof text, "%f", distance + 0.3);
    uf_list_p_t list = NULL;
    UF_CALL(UF_MODL_create_list(&list));
    UF_CALL(UF_MODL_put_list_item(list, faces[i]));
    tag_t feature = NULL_TAG;
    if (UF_CALL(UF_MODL_create_face_offset(text, list, &feature)) != 0) {
      uc1601(s_offset_text[0], 1);
      UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    } else {
      m->append_offset_feat[i] = feature;
    }
    UF_MODL_delete_list(&list);
  }
}

int calc_elec_disp_height(elec_base_module *m, const tag_t *faces, int count, int direction) {
  m->elec_tip_level = WF_TIP_NOT_MEASURED;
  if (!MY_read_config_switch_quiet("require_create_base_dlg_disp_height:", WF_CONFIG_FILE)) return 1;
  tag_t bodies[100];
  int n = 0;
  /* a body passed over, or a box not had, could hold the tip: the label
     would give another body's */
  for (int i = 0; i < count && n < 100; ++i)
    if (UF_CALL(UF_MODL_ask_face_body(faces[i], &bodies[n++])) != 0) return 0;
  double min[3], max[3];
  if (n == 0) return 1;
  if (!MY_solid_list_box(bodies, n, min, max)) return 0;
  int axis = direction == 1 || direction == -1 ? 2 : (direction == 2 || direction == -2 ? 1 : 0);
  double sign = direction > 0 ? 1.0 : -1.0;
  double level = direction > 0 ? min[axis] - 1000.0 : max[axis] + 1000.0;
  double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
  origin[axis] = level;
  normal[axis] = sign;
  int found = 0;
  double best = 0;
  for (int i = 0; i < n; ++i) {
    double d = 0;
    if (UF_CALL(kx_ask_plane_distance(bodies[i], origin, normal, &d)) != 0) return 0;
    if (!found || d < best) best = d;
    found = 1;
  }
  if (found) m->elec_tip_level = direction > 0 ? level + best : level - best;
  return 1;
}
