/* A menu of seven configured colours and an eighth entry that takes the
   colour of a picked face; after a choice the user colours faces one by
   one until the pick is left, then the menu returns.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\surface_tint_menu.txt and the keys
   surface_tint_menu_menu_1: to _7: and face_color_1: to _7: of
   D:\kx_conf\config.def. Writes no file. */
#define UF_CALL_SOURCE "surface_tint_menu"

#include <stdio.h>
#include <string.h>

#include "display.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\surface_tint_menu.txt"
#define CONFIG FRAME_CONF_DIR "\\config.def"
#define CONTACT_SUFFIX " (KX 电极设计)"
#define COLOUR_PROMPT "   请选择一个要著色的曲面." CONTACT_SUFFIX
#define MENU_TITLE_BYTES 40
#define CONFIGURED 7

static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:"};
static char s_texts[5][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 5, s_texts, 0};

static const char *text(int i) { return MY_lang_block_text(&s_block, i); }

/* The menu: the seven configured texts and colours, then item 8. */
typedef struct tint_menu {
  char items[CONFIGURED + 1][UF_UI_MENU_ITEM_BUFSIZE];
  int colours[CONFIGURED];
  char title[MENU_TITLE_BYTES + sizeof CONTACT_SUFFIX];
} tint_menu;

/* Reads the fourteen configuration values; 0 when one is missing (after
   the reader's message). Texts longer than a menu item are cut. */
static int read_tint_menu(tint_menu *menu) {
  for (int i = 0; i < CONFIGURED; ++i) {
    char key[64], value[FRAME_TEXT_BUFSIZE];
    snprintf(key, sizeof key, "surface_tint_menu_menu_%d:", i + 1);
    if (!read_config_value_char(key, value, CONFIG)) return 0;
    MY_copy_text(menu->items[i], sizeof menu->items[i], value);
    snprintf(key, sizeof key, "face_color_%d:", i + 1);
    // a face takes a palette colour only: 0 or one past the palette would
    // fail on every face picked, so it is said here, with the 1 used
    if (!MY_read_config_code(key, &menu->colours[i], CONFIG, 1, UF_OBJ_MAX_COLOR, 1)) return 0;
  }
  MY_copy_text(menu->items[CONFIGURED], sizeof menu->items[CONFIGURED], text(0));
  char head[MENU_TITLE_BYTES + 1];
  MY_copy_text(head, sizeof head, text(2));
  snprintf(menu->title, sizeof menu->title, "%s%s", head, CONTACT_SUFFIX);
  return 1;
}

/* Colours faces one at a time with the colour until the pick is left. */
static void colour_faces(int colour) {
  tag_t face = NULL_TAG;
  while (MY_select_single_face(&face, COLOUR_PROMPT)) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    UF_CALL(UF_OBJ_set_color(face, colour));
  }
}

static void run(void) {
  if (!restrict_nx_versio()) return;
  if (!MY_lang_block_read(&s_block)) return;
  tint_menu menu;
  if (!read_tint_menu(&menu)) return;
  if (!display_part_or_say(text(1))) return;
  for (;;) {
    int answer = uc1603(menu.title, 1, menu.items, CONFIGURED + 1);
    int colour = 0;
    if (answer >= UF_UI_MENU_ITEM_1 && answer < UF_UI_MENU_ITEM_1 + CONFIGURED) {
      colour = menu.colours[answer - UF_UI_MENU_ITEM_1];
    } else if (answer == UF_UI_MENU_ITEM_1 + CONFIGURED) {
      tag_t face = NULL_TAG;
      if (!MY_select_single_face(&face, text(3))) return;
      UF_OBJ_disp_props_t props;
      if (UF_CALL(UF_OBJ_ask_display_properties(face, &props)) != 0) return;
      colour = props.color;
    } else {
      return;
    }
    colour_faces(colour);
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
