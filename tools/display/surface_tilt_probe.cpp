/* Asks for an axis direction once, then shows for each picked face the
   angle between its normal at the middle of the face and that direction,
   until the user cancels.

   Entry points: ufusr, ufusr_ask_unload (3: stays loaded, so the texts are
   read once and the direction last chosen is offered first at the next
   run). Reads D:\kx_conf\lang\surface_tilt_probe.txt. Writes no file;
   changes nothing in the part. */
#define UF_CALL_SOURCE "surface_tilt_probe"

#include <stdio.h>

#include "display.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_ui.h"

#define CATALOGUE FRAME_LANG_DIR "\\surface_tilt_probe.txt"
#define MENU_TITLE "请选择分析平面, 以便计算角度. (KX 电极设计)"

static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:", "ufusr_06:",
                                    "ufusr_07:", "ufusr_08:", "ufusr_09:", "ufusr_10:", "ufusr_11:", "ufusr_12:"};
static char s_texts[12][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 12, s_texts, 0};

/* The direction item last chosen, offered first while the library stays. */
static int s_last_item = 1;

static const char *text(int i) { return MY_lang_block_text(&s_block, i); }

/* Shows the face's angle; 0 when a measure failed (the command ends). */
static int show_face_angle(tag_t face, const double axis[3]) {
  int type = 0, norm_dir = 0;
  double point[3], dir[3], box[6], radius = 0, rad_data = 0;
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) {
    uc1601("UF_MODL_ask_face_data", 1);
    return 0;
  }
  double normal[3], degrees = 0;
  if (!display_face_mid_normal(face, normal)) return 0;
  if (!display_angle_degrees(axis, normal, &degrees)) return 0;
  int planar = type == UF_MODL_PLANAR_FACE;
  char message[1024];
  snprintf(message, sizeof message, "%s\n%s %f", text(planar ? 8 : 10), text(planar ? 9 : 11), degrees);
  uc1601(message, 1);
  return 1;
}

static void run(void) {
  if (!restrict_nx_versio()) return;
  if (!MY_lang_block_read(&s_block)) return;
  const char *items[6];
  for (int i = 0; i < 6; ++i) items[i] = text(i);
  int item = 0;
  if (!display_ask_axis_item(MENU_TITLE, items, s_last_item, &item)) return;
  s_last_item = item;
  double axis[3];
  display_axis_of_item(item, axis);
  tag_t face = NULL_TAG;
  while (MY_select_single_face(&face, text(7)))
    if (!show_face_angle(face, axis)) return;
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
