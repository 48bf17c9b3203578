/* body_relocate_global: moves or copies the picked objects so that their
   place in the work coordinate system becomes their place in the absolute
   one, and on request sets the work coordinate system to the absolute one.
   The feature history of the solids is removed only once the user has
   chosen to move or copy; Back or Cancel in the menu changes nothing.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads lang\body_relocate_global.txt. */
#define UF_CALL_SOURCE "body_relocate_global"

#include <stdio.h>
#include <stdlib.h>

#include "moves.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_trns.h"
#include "uf_ui.h"
#include "uf_undo.h"

enum { TEXT_MOVE, TEXT_COPY, TEXT_PROMPT, TEXT_FAILED, TEXT_COUNT };
static const char *const kKeys[TEXT_COUNT] = {"ufus_01:", "ufus_02:", "ufus_03:", "ufus_04:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {MOVES_CATALOGUE("body_relocate_global"), kKeys, TEXT_COUNT, s_texts, 0};

static const double kOrigin[3] = {0.0, 0.0, 0.0};
static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

/* p -> W (p - O): the rows of W are the work axes. */
static void work_to_absolute_matrix(const double origin[3], const double w[9], double m[12]) {
  for (int i = 0; i < 3; ++i) {
    m[4 * i] = w[3 * i];
    m[4 * i + 1] = w[3 * i + 1];
    m[4 * i + 2] = w[3 * i + 2];
    m[4 * i + 3] = -(w[3 * i] * origin[0] + w[3 * i + 1] * origin[1] + w[3 * i + 2] * origin[2]);
  }
}

/* Menu item 1 move, 2 copy, 3 move and reset the WCS, 4 copy and reset. */
static void relocate(const tag_t *objects, int count, int item) {
  int copy = item == 2 || item == 4;
  if (copy && !copy_room_fits(count, MOVES_COPY_ROOM_SMALL)) return;
  double origin[3], w[9], matrix[12];
  if (!ask_wcs_origin_matrix(origin, w)) return;
  work_to_absolute_matrix(origin, w, matrix);
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  if (!copy) strip_solid_history(objects, count, 1);
  tag_t *copies = copy ? (tag_t *)calloc((size_t)count, sizeof(tag_t)) : NULL;
  if (copy && copies == NULL) return;
  int status = 0;
  transform_objects(matrix, objects, count, copy ? 2 : 1, copies, &status);
  free(copies);
  if (status == UF_TRNS_STATUS_FAILED) {
    char number[32];
    MY_show_message(s_texts[TEXT_FAILED]);
    snprintf(number, sizeof number, "%d", status);
    MY_show_message(number);
    return;
  }
  if (item >= 3) set_wcs_origin_matrix(kOrigin, kIdentity, 1, NULL);
}

static void run(void) {
  if (!move_command_start(&s_block, -1)) return;
  tag_t *objects = NULL;
  int count = 0;
  if (!MY_select_solids_class_dialog(&objects, &count, s_texts[TEXT_PROMPT])) return;
  char items[4][UF_UI_MENU_ITEM_BUFSIZE];
  MY_copy_text(items[0], sizeof items[0], s_texts[TEXT_MOVE]);
  MY_copy_text(items[1], sizeof items[1], s_texts[TEXT_COPY]);
  MY_copy_text(items[2], sizeof items[2], "移动且工作坐标系移到零位");
  MY_copy_text(items[3], sizeof items[3], "复制且工作坐标系移到零位");
  int choice = uc1603("", 1, items, 4);
  if (choice >= UF_UI_MENU_ITEM_1 && choice <= UF_UI_MENU_ITEM_1 + 3 && count > 0)
    relocate(objects, count, choice - UF_UI_MENU_ITEM_1 + 1);
  if (objects != NULL) UF_free(objects);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  show_fail_status(UF_terminate());
}
