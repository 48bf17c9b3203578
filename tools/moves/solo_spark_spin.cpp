/* solo_spark_spin: turns solids a quarter turn, one pick at a time, about
   the X, Y or Z direction through the centre of each one's box, until the
   user stops picking. One undo mark per solid.
   Entry points: ufusr, ufusr_ask_unload (3: stays loaded, its catalogue
   texts read once). Reads lang\solo_spark_spin.txt. */
#define UF_CALL_SOURCE "solo_spark_spin"

#include <stdio.h>

#include "geomlib.h"
#include "moves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_trns.h"
#include "uf_ui.h"
#include "uf_undo.h"

enum { TEXT_NO_PART, TEXT_ITEM_Z, TEXT_ITEM_Y, TEXT_ITEM_X, TEXT_TITLE, TEXT_NO_MATRIX, TEXT_FAILED, TEXT_COUNT };
static const char *const kKeys[TEXT_COUNT] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:",
                                              "ufusr_05:", "ufusr_06:", "ufusr_07:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {MOVES_CATALOGUE("solo_spark_spin"), kKeys, TEXT_COUNT, s_texts, 0};

/* Menu item | turning direction */
static const double kDirections[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};

/* Turns one solid a quarter turn about the direction through its box
   centre; 0 when the command must end (after its message). */
static int spin_one(tag_t solid, const double direction[3]) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  strip_solid_history(&solid, 1, 0);
  double min[3], max[3];
  if (!moves_solid_box(solid, min, max)) return 0;
  double centre[3] = {(min[0] + max[0]) / 2.0, (min[1] + max[1]) / 2.0, (min[2] + max[2]) / 2.0};
  double angle = 90.0, matrix[12];
  int status = 0;
  uf5945(centre, direction, &angle, matrix, &status);
  if (status != 0) {
    MY_show_message(s_texts[TEXT_NO_MATRIX]);
    return 0;
  }
  transform_objects(matrix, &solid, 1, 1, NULL, &status);
  if (status == UF_TRNS_STATUS_FAILED) {
    char number[32];
    MY_show_message(s_texts[TEXT_FAILED]);
    snprintf(number, sizeof number, "%d", status);
    MY_show_message(number);
    return 0;
  }
  return 1;
}

static void run(void) {
  if (!move_command_start(&s_block, TEXT_NO_PART)) return;
  char items[3][UF_UI_MENU_ITEM_BUFSIZE];
  for (int i = 0; i < 3; ++i) MY_copy_text(items[i], sizeof items[i], s_texts[TEXT_ITEM_Z + i]);
  int choice = uc1603(s_texts[TEXT_TITLE], 1, items, 3);
  if (choice < UF_UI_MENU_ITEM_1 || choice > UF_UI_MENU_ITEM_1 + 2) return;
  const double *direction = kDirections[choice - UF_UI_MENU_ITEM_1];
  tag_t solid = NULL_TAG;
  while (MY_select_single_solid(&solid, "请选择实体--进行旋转."))
    if (!spin_one(solid, direction)) return;
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  show_fail_status(UF_terminate());
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
