/* Draws, for each picked electrode, the diagonal of the box of its EDM face
   (or of the face that a box analysis finds in its place) on the
   electrode's layer, and lists the electrodes it cannot analyse. One undo
   mark covers the run.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\body_diagonal_marker.txt. Writes no file. */
#define UF_CALL_SOURCE "body_diagonal_marker"

#include <stdio.h>

#include "display.h"
#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\body_diagonal_marker.txt"
#define PICK_PROMPT "请选择实体--用于构建对角线. (KX 电极设计)"

static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:"};
static char s_texts[5][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 5, s_texts, 0};

static const char *text(int i) { return MY_lang_block_text(&s_block, i); }

/* Results of the box analysis. */
enum { BOX_FAILED = -1, BOX_NOT_ANALYSABLE = 0, BOX_FACE_FOUND = 1 };

typedef int (*box_fn)(tag_t, double[3], double[3]);
/* method | solid box | face box */
static const struct {
  box_fn solid_box;
  box_fn face_box;
} kBoxMethods[3] = {
    {MY_solid_box_edge, MY_face_box_edge},
    {MY_solid_box_edge_box, MY_face_box_edge_box},
    {MY_solid_box_iso, MY_face_box_iso},
};

static void round_box(double min[3], double max[3]) {
  for (int k = 0; k < 3; ++k) {
    min[k] = MY_round_to_decimals(min[k], 3);
    max[k] = MY_round_to_decimals(max[k], 3);
  }
}

/* 1 when the face box lies on one side of the solid box: the full range on
   two axes, flat at the solid's minimum or maximum on the third. */
static int on_side_of_box(const double fmin[3], const double fmax[3], const double smin[3], const double smax[3]) {
  for (int flat = 0; flat < 3; ++flat) {
    if (fmin[flat] != fmax[flat] || (fmin[flat] != smin[flat] && fmin[flat] != smax[flat])) continue;
    int spans = 1;
    for (int k = 0; k < 3 && spans; ++k)
      if (k != flat) spans = fmin[k] == smin[k] && fmax[k] == smax[k];
    if (spans) return 1;
  }
  return 0;
}

/* 1 when the boxes are equal on both bounds of at least two axes. */
static int equal_on_two_axes(const double amin[3], const double amax[3], const double bmin[3], const double bmax[3]) {
  int equal = 0;
  for (int k = 0; k < 3; ++k) equal += amin[k] == bmin[k] && amax[k] == bmax[k];
  return equal >= 2;
}

/* The face a box analysis with method m (0 to 2) puts in place of the EDM
   face. Methods 0 and 1 fail outright where method 2 finds the electrode
   not analysable, so that the next method is tried. */
static int box_analysis(tag_t solid, int m, tag_t *target) {
  int type = 0, subtype = 0, body_type = 0;
  *target = NULL_TAG;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(solid, &type, &subtype)) != 0 || type != UF_solid_type ||
      subtype != UF_solid_body_subtype) {
    uc1601("err! elec_tag not solid_body type ", 1);
    return BOX_FAILED;
  }
  if (UF_CALL(UF_MODL_ask_body_type(solid, &body_type)) != 0 || body_type != UF_MODL_SOLID_BODY) {
    uc1601("err! elec_tag not MODL_SOLID_BODY tyep ", 1);
    return BOX_FAILED;
  }
  int give_up = m == 2 ? BOX_NOT_ANALYSABLE : BOX_FAILED;
  double smin[3], smax[3];
  if (!kBoxMethods[m].solid_box(solid, smin, smax)) return BOX_FAILED;
  round_box(smin, smax);
  uf_list_p_t faces = NULL;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &faces)) != 0) return BOX_FAILED;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  tag_t side = NULL_TAG;
  double side_min[3] = {0, 0, 0}, side_max[3] = {0, 0, 0};
  int result = give_up, sides = 0;
  for (int i = 0; i < count && sides < 2; ++i) {
    tag_t face = NULL_TAG;
    int face_type = 0;
    double fmin[3], fmax[3];
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) != 0) continue;
    if (UF_CALL(UF_MODL_ask_face_type(face, &face_type)) != 0 || face_type != UF_MODL_PLANAR_FACE) continue;
    if (!kBoxMethods[m].face_box(face, fmin, fmax)) {
      sides = -1;
      break;
    }
    round_box(fmin, fmax);
    if (!on_side_of_box(fmin, fmax, smin, smax)) continue;
    if (++sides == 1) {
      side = face;
      for (int k = 0; k < 3; ++k) side_min[k] = fmin[k], side_max[k] = fmax[k];
    }
  }
  if (sides < 0) result = BOX_FAILED;
  for (int i = 0; i < count && sides == 1 && *target == NULL_TAG; ++i) {
    tag_t face = NULL_TAG;
    int face_type = 0;
    double fmin[3], fmax[3];
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) != 0 || face == side) continue;
    if (UF_CALL(UF_MODL_ask_face_type(face, &face_type)) != 0 || face_type != UF_MODL_PLANAR_FACE) continue;
    if (!kBoxMethods[m].face_box(face, fmin, fmax)) continue;
    round_box(fmin, fmax);
    if (equal_on_two_axes(fmin, fmax, side_min, side_max)) *target = face;
  }
  if (*target != NULL_TAG) result = BOX_FACE_FOUND;
  UF_CALL(UF_MODL_delete_list(&faces));
  return result;
}

/* The diagonal of the EDM face's box along the bottom face's axes; 1 when
   it was drawn, 0 when the electrode has no such faces (the box analysis is
   its road then), -1 when a measure failed. */
static int draw_edm_face_diagonal(tag_t solid) {
  tag_t bottom = NULL_TAG, edm = NULL_TAG;
  int candidates = 0;
  int found = MY_get_elec_bot_and_edm_face_any(solid, &bottom, &edm, &candidates);
  if (found < 0) return -1;
  /* Without a bottom face (2) there are no axes to measure along. */
  if (found != 1) return 0;
  double matrix[9], origin[3] = {0, 0, 0}, min[3], max[3];
  const int failures_before = MY_reported_call_failures();
  if (!MY_get_elec_bot_face_matrix(solid, bottom, matrix))
    return MY_reported_call_failures() != failures_before ? -1 : 0;
  /* a box that cannot be had is no electrode without an EDM face: the box
     analysis would draw another face's diagonal */
  if (!MY_face_box_dist_method_wcs_math(edm, origin, matrix, min, max)) return -1;
  UF_CURVE_line_t line;
  MY_map_point_csys_to_abs(origin, matrix, min, line.start_point);
  MY_map_point_csys_to_abs(origin, matrix, max, line.end_point);
  tag_t made = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_line(&line, &made)) != 0) return -1;
  int layer = display_object_layer(UF_CALL_SOURCE, solid);
  if (layer >= 1) UF_CALL(UF_OBJ_set_layer(made, layer));
  return 1;
}

/* Lists an electrode that cannot be analysed; the first opens the list. */
static void list_not_analysable(tag_t solid, int *listed) {
  UF_CALL(UF_DISP_set_highlight(solid, 1));
  char line[FRAME_TEXT_BUFSIZE + 64], name[31];
  if (*listed == 0) {
    MY_write_listing_window(text(2));
    snprintf(line, sizeof line, "\n     %s\n", text(3));
    MY_write_listing_window(line);
  }
  ++*listed;
  snprintf(line, sizeof line, "\t%d\t\t\t%s\n", display_object_layer(UF_CALL_SOURCE, solid),
           display_object_name(solid, name) ? name : text(4));
  MY_write_listing_window(line);
}

/* 0 when the run must end (a measure failed, or a box analysis with every
   method). */
static int mark_electrode(tag_t solid, int *listed) {
  const int drawn = draw_edm_face_diagonal(solid);
  if (drawn != 0) return drawn > 0;
  for (int m = 0; m < 3; ++m) {
    tag_t face = NULL_TAG;
    int r = box_analysis(solid, m, &face);
    if (r == BOX_FACE_FOUND) {
      display_draw_face_diagonal(UF_CALL_SOURCE, face);
      return 1;
    }
    if (r == BOX_NOT_ANALYSABLE) {
      list_not_analysable(solid, listed);
      return 1;
    }
  }
  return 0;
}

static void run(void) {
  if (!restrict_nx_versio()) return;
  if (!MY_lang_block_read(&s_block)) return;
  if (!display_part_or_say(text(0))) return;
  // lines half drawn are taken back to the mark: without it none is drawn
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return;
  tag_t *solids = NULL;
  int count = 0, listed = 0;
  if (!MY_select_solids(&solids, &count, PICK_PROMPT)) return;
  /* A read that failed on the way (listed) leaves an electrode without its
     diagonal, or with another face's: the run's lines are taken back, none
     half drawn. */
  const int failures_before = MY_reported_call_failures();
  int marked = 1;
  for (int i = 0; i < count && marked; ++i) marked = mark_electrode(solids[i], &listed);
  if (solids != NULL) UF_free(solids);
  if (marked && MY_reported_call_failures() == failures_before) return;
  UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  uc1601("对角线没有全部构建, 已全部撤消, 请查看信息窗口!", 1);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
