/* Draws the diagonal of each face the user picks, one pick after another;
   each line can be undone on its own.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\surface_cross_strokes.txt. Writes no file. */
#define UF_CALL_SOURCE "surface_cross_strokes"

#include "display.h"
#include "geomlib.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\surface_cross_strokes.txt"
#define AXIS_THRESHOLD 0.5

static const char *const kKeys[] = {"ufusr_01:"};
static char s_texts[1][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 1, s_texts, 0};

/* The axis code of a face's normal: 1 / -1 Z, 3 / -3 X, 2 / -2 Y, tested
   in that order against 0.5; a normal with no such component, or a face
   that is not planar, gives 1. */
static int face_direction_code(tag_t face) {
  int type = 0, norm_dir = 0;
  double point[3], dir[3], box[6], radius = 0, rad_data = 0;
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) return 1;
  if (type != UF_MODL_PLANAR_FACE) return 1;
  if (dir[2] >= AXIS_THRESHOLD) return 1;
  if (dir[2] <= -AXIS_THRESHOLD) return -1;
  if (dir[0] >= AXIS_THRESHOLD) return 3;
  if (dir[0] <= -AXIS_THRESHOLD) return -3;
  if (dir[1] >= AXIS_THRESHOLD) return 2;
  if (dir[1] <= -AXIS_THRESHOLD) return -2;
  return 1;
}

/* The diagonal of the face's box, level on the axis of its normal; 1 when
   the line was made. */
static int draw_face_diagonal(tag_t face) {
  int code = face_direction_code(face);
  int axis = code == 1 || code == -1 ? 2 : code == 2 || code == -2 ? 1 : 0;
  UF_CURVE_line_t line;
  if (!MY_face_box_dist_method(face, line.start_point, line.end_point)) return 0;
  double vertex[3];
  double level = code > 0 ? line.end_point[axis] : line.start_point[axis];
  if (MY_face_len_edge_one_point(face, vertex)) level = vertex[axis];
  line.start_point[axis] = line.end_point[axis] = level;
  tag_t made = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_line(&line, &made)) != 0) return 0;
  int layer = display_object_layer(UF_CALL_SOURCE, face);
  if (layer >= 1) UF_CALL(UF_OBJ_set_layer(made, layer));
  return 1;
}

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (!restrict_nx_versio()) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t face = NULL_TAG;
  while (MY_select_single_face(&face, MY_lang_block_text(&s_block, 0))) {
    if (!draw_face_diagonal(face)) return;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
