/* Serial names: picked solids get a base name with a running number, in
   pick order, skipping names that a solid body of the part already carries.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\batch_piece_titles.txt. Writes no file. */
#define UF_CALL_SOURCE "batch_piece_titles"

#include <stdio.h>
#include <string.h>

#include "batch_piece_titles_dlg_items.h"
#include "elec_name_rules.h"
#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\batch_piece_titles.txt"

/* Texts read at the start, in this order. */
static const char *const kTextKeys[] = {"ufusr_02:",          "sel_solid_c_01:",    "set_part_name_01:",
                                        "set_part_name_02:",  "set_part_name_03:",  "set_part_name_04:"};
enum { TEXT_PICK, TEXT_REPICK, TEXT_EMPTY, TEXT_BLANK, TEXT_NO_PICK, TEXT_TOO_WIDE, TEXT_COUNT };

/* The run: the pick (host memory, freed by the destructor or a new pick). */
static struct {
  solid_pick pick;
  char texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
} g_run;

/* The base name the dialog opens with: the first named picked body's name,
   else the part's short name with "-1" (empty when that is too long). */
static void initial_base_name(char *base, size_t size) {
  for (int i = 0; i < g_run.pick.count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    if (ask_object_name(g_run.pick.solids[i], name) > 0) {
      snprintf(base, size, "%s", name);
      return;
    }
  }
  char short_name[FRAME_PATH_BUFSIZE];
  MY_ask_display_part_short_name(short_name);
  base[0] = '\0';
  if (strlen(short_name) <= 27) snprintf(base, size, "%s-1", short_name);
}

/* 1 when every picked body's name can be read (or it has none): a body
   whose name cannot be read (reported) may be one the naming is to skip,
   so nothing is named before all are known. */
static int pick_names_read(void) {
  for (int i = 0; i < g_run.pick.count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    if (ask_object_name(g_run.pick.solids[i], name) < 0) return 0;
  }
  return 1;
}

/* The naming step; 1 when the bodies were named, 0 after a refusal. */
static int set_part_name(int dialog_id) {
  int skip_named = MY_dlg_ask_int(SOURCE, dialog_id, BATCH_PIECE_TITLES_TOGGLE_1);
  char base[ELECINFO_RUN_NAME_BUFSIZE];
  MY_dlg_ask_text(SOURCE, dialog_id, BATCH_PIECE_TITLES_STR_0, base, sizeof base);
  if (base[0] == '\0') return MY_show_message(g_run.texts[TEXT_EMPTY]), 0;
  if (name_has_blank(base)) return MY_show_message(g_run.texts[TEXT_BLANK]), 0;
  if (g_run.pick.count == 0) return MY_show_message(g_run.texts[TEXT_NO_PICK]), 0;
  if (strlen(base) > ELECINFO_NAME_MAX) {
    char text[FRAME_TEXT_BUFSIZE];
    snprintf(text, sizeof text,
             "此版本的UG的限制名称的长度为 %d 个字符, 现已超过了这个字符数, 请修改名称字符长度!",
             ELECINFO_NAME_MAX);
    return MY_show_message(text), 0;
  }
  char head[ELECINFO_RUN_NAME_BUFSIZE];
  int base_number = 0, width = 0;
  divide_elec_name(base, head, sizeof head, &base_number, &width);
  if (width > ELECINFO_MAX_NUMBER_WIDTH) return MY_show_message(g_run.texts[TEXT_TOO_WIDE]), 0;
  long long number = base_number == 0 ? 1 : base_number;
  if (skip_named && !pick_names_read()) return 0;
  for (int i = 0; i < g_run.pick.count; ++i) {
    tag_t body = g_run.pick.solids[i];
    char name[UF_OBJ_NAME_BUFSIZE];
    if (skip_named && ask_object_name(body, name) > 0) continue;
    char candidate[ELECINFO_RUN_NAME_BUFSIZE + 32];
    do {
      format_numbered_name(head, number++, width, candidate, sizeof candidate);
    } while (!solid_name_free(SOURCE, candidate));
    UF_CALL(UF_OBJ_set_name(body, candidate));
    disp_solid_name_temp_text(SOURCE, &body, 1, 2.0);
  }
  return 1;
}

/* ---- dialog steps ---- */

static int load_piece_titles_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char base[ELECINFO_RUN_NAME_BUFSIZE];
  initial_base_name(base, sizeof base);
  MY_dlg_set_int(SOURCE, dialog_id, BATCH_PIECE_TITLES_TOGGLE_1, 1);
  MY_dlg_set_text(SOURCE, dialog_id, BATCH_PIECE_TITLES_STR_0, base);
  UF_UI_set_prompt("输入基本名称, 所选实体按选择顺序依次命名");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int free_pick_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  replace_solid_pick(&g_run.pick, NULL, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int set_part_name_ok_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return set_part_name(dialog_id) ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int set_part_name_apply_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  set_part_name(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int reselect_pieces_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  tag_t *solids = NULL;
  int count = 0;
  if (MY_select_solids(&solids, &count, g_run.texts[TEXT_REPICK])) replace_solid_pick(&g_run.pick, solids, count);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {BATCH_PIECE_TITLES_BLO_2, UF_STYLER_ACTIVATE_CB, reselect_pieces_step},
};

static void run_piece_titles_dialog(void) {
  MY_dialog dialog;
  elecinfo_dialog_init(&dialog, SOURCE, BATCH_PIECE_TITLES_DIALOG);
  dialog.open = load_piece_titles_dialog;
  dialog.ok = set_part_name_ok_step;
  dialog.apply = set_part_name_apply_step;
  dialog.cancel = elecinfo_close_step;
  dialog.close = free_pick_step;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  MY_dialog_run(&dialog);
}

/* 1 when the texts are read, a part is displayed and the release accepted. */
static int titles_may_start(void) {
  for (int i = 0; i < TEXT_COUNT; ++i)
    if (!read_lang_text(kTextKeys[i], g_run.texts[i], CATALOGUE)) return 0;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_catalogue_text("ufusr_01:", CATALOGUE);
    return 0;
  }
  return restrict_nx_versio();
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  tag_t *solids = NULL;
  int count = 0;
  if (titles_may_start() && MY_select_solids(&solids, &count, g_run.texts[TEXT_PICK])) {
    replace_solid_pick(&g_run.pick, solids, count);
    run_piece_titles_dialog();
  }
  replace_solid_pick(&g_run.pick, NULL, 0);
  show_fail_status(UF_terminate());
}
