/* Probes faces one after another until the user cancels: a curved face
   shows its radius (or its smallest and largest radius along the diagonal
   of its parameters), a planar face its angle to a chosen axis direction.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\surface_probe.txt. Writes no file; changes nothing
   in the part. */
#define UF_CALL_SOURCE "surface_probe"

#include <math.h>
#include <stdio.h>

#include "display.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_ui.h"

#define CATALOGUE FRAME_LANG_DIR "\\surface_probe.txt"
#define PICK_PROMPT "请选择一个要分析的曲面.  (KX 电极设计)"
#define DIAGONAL_SAMPLES 100

enum { R_FIRST = 0, PLANAR_FIRST = 7, KEY_COUNT = 16 };
static const char *const kKeys[KEY_COUNT] = {
    "analyze_r_face_01:",      "analyze_r_face_02:",      "analyze_r_face_03:",      "analyze_r_face_04:",
    "analyze_r_face_05:",      "analyze_r_face_06:",      "analyze_r_face_07:",      "analyze_planar_fac_01:",
    "analyze_planar_fac_02:",  "analyze_planar_fac_03:",  "analyze_planar_fac_04:",  "analyze_planar_fac_05:",
    "analyze_planar_fac_06:",  "analyze_planar_fac_07:",  "analyze_planar_fac_08:",  "analyze_planar_fac_09:"};
static char s_texts[KEY_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, KEY_COUNT, s_texts, 0};

static const char *text(int i) { return MY_lang_block_text(&s_block, i); }

/* The radius of curvature at a point: the first principal radius, or the
   second where the first runs straight (a cylinder's axis direction). */
static double principal_radius(const double radii[2]) {
  double r = fabs(radii[0]);
  return r > 0.0 ? r : fabs(radii[1]);
}

/* Smallest and largest radius on the diagonal of the parameter box; 0
   after the message of the call that failed. */
static int diagonal_radius_range(tag_t face, double *smallest, double *largest) {
  double uv[4];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) {
    uc1601("uv ask err", 1);
    return 0;
  }
  for (int i = 0; i < DIAGONAL_SAMPLES; ++i) {
    double param[2];
    if (i == DIAGONAL_SAMPLES - 1) {
      param[0] = uv[1];
      param[1] = uv[3];
    } else {
      param[0] = uv[0] + (uv[1] - uv[0]) * i / DIAGONAL_SAMPLES;
      param[1] = uv[2] + (uv[3] - uv[2]) * i / DIAGONAL_SAMPLES;
    }
    double point[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
    if (UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) != 0) {
      uc1601("UF_MODL_ask_face_props", 1);
      return 0;
    }
    double r = principal_radius(radii);
    if (i == 0 || r < *smallest) *smallest = r;
    if (i == 0 || r > *largest) *largest = r;
  }
  return 1;
}

static void show_radius(tag_t face) {
  double smallest = 0, largest = 0;
  if (!diagonal_radius_range(face, &smallest, &largest)) return;
  char a[32], b[32], message[1024];
  MY_format_decimals_trim(smallest, 3, a);
  MY_format_decimals_trim(largest, 3, b);
  if (MY_round_to_decimals(smallest, 3) == MY_round_to_decimals(largest, 3))
    snprintf(message, sizeof message, "%s\nR %s %s", text(R_FIRST), text(R_FIRST + 1), a);
  else
    snprintf(message, sizeof message, "%s R\n%s R %s %s\n%s R %s %s", text(R_FIRST + 2), text(R_FIRST + 3),
             text(R_FIRST + 4), a, text(R_FIRST + 5), text(R_FIRST + 6), b);
  uc1601(message, 1);
}

/* The planar analysis; *proposed is the menu item offered first, and
   becomes the one chosen. */
static void show_planar_angle(tag_t face, int *proposed) {
  const char *items[6];
  for (int i = 0; i < 6; ++i) items[i] = text(PLANAR_FIRST + i);
  int item = 0;
  if (!display_ask_axis_item(text(PLANAR_FIRST + 6), items, *proposed, &item)) return;
  *proposed = item;
  int type = 0, norm_dir = 0;
  double point[3], dir[3], box[6], radius = 0, rad_data = 0;
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) {
    uc1601("UF_MODL_ask_face_data", 1);
    return;
  }
  double normal[3], axis[3], degrees = 0;
  if (!display_face_mid_normal(face, normal)) return;
  display_axis_of_item(item, axis);
  if (!display_angle_degrees(axis, normal, &degrees)) return;
  char message[1024];
  snprintf(message, sizeof message, "%s\n%s %f", text(PLANAR_FIRST + 7), text(PLANAR_FIRST + 8), degrees);
  uc1601(message, 1);
}

static void run(void) {
  if (!restrict_nx_versio()) return;
  if (!MY_lang_block_read(&s_block)) return;
  int proposed = 1;
  tag_t face = NULL_TAG;
  while (MY_select_single_face(&face, PICK_PROMPT)) {
    int type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) {
      uc1601("UF_MODL_ask_face_data", 1);
      continue;
    }
    if (type == UF_MODL_PLANAR_FACE)
      show_planar_angle(face, &proposed);
    else
      show_radius(face);
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
