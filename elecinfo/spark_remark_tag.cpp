/* Electrode note: sets, views and deletes the note of electrodes (the text
   attribute ELEC_NOTE on the body) that the EDM sheets and lists carry. A
   menu offers the three actions and comes back after each until Back or
   Cancel; setting uses a small dialog with the note and a pick list of
   preset remarks.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\spark_remark_tag.txt,
   D:\kx_conf\other_def\remark_add_item.def. Writes no file. */
#define UF_CALL_SOURCE "spark_remark_tag"

#include <stdio.h>
#include <string.h>

#include "def_readers.h"
#include "dialog_runner.h"
#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "spark_remark_tag_dlg_kx_items.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\spark_remark_tag.txt"
#define REMARK_FILE FRAME_CONF_DIR "\\other_def\\remark_add_item.def"
#define NOTE_TITLE "ELEC_NOTE"
#define EMPTY_ENTRY "空的"
/* The pick list offers at most this many remarks, after its empty entry. */
#define MAX_REMARKS 99
#define MENU_SIGN_OFF "    (KX Electrode"
/* A note: any text the host keeps in a string attribute. */
#define NOTE_BUFSIZE FRAME_ATTR_TEXT_BUFSIZE

static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:"};
enum { TEXT_NO_PART, TEXT_MENU_FIRST, TEXT_MENU_TITLE = 4, TEXT_COUNT = 5 };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_lang = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* The bodies the set action picked: the dialog's client data. */
typedef struct note_run {
  tag_t *bodies;
  int count;
} note_run;

/* ---- dialog ---- */

/* OPTION_1: the empty entry, then the remarks of the file in file order. */
static void fill_note_remark_menu(int dialog_id) {
  def_file_row *rows = NULL;
  MY_read_def_file_ro(&rows, REMARK_FILE);
  const char *entries[MAX_REMARKS + 1];
  int count = 0;
  entries[count++] = EMPTY_ENTRY;
  for (const def_file_row *row = rows; row != NULL && count <= MAX_REMARKS; row = row->next)
    entries[count++] = row->text;
  MY_dlg_set_entries(SOURCE, dialog_id, SPARK_REMARK_TAG_OPTION_1, entries, count);
  MY_free_def_file_rows(&rows);
}

static int load_note_dialog(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  const note_run *run = (const note_run *)dialog->user;
  char note[NOTE_BUFSIZE] = "";
  for (int i = 0; i < run->count; ++i)
    if (read_obj_string_att_sized(run->bodies[i], NOTE_TITLE, note, sizeof note)) break;
  MY_dlg_set_text(SOURCE, dialog_id, SPARK_REMARK_TAG_STR_0, note);
  fill_note_remark_menu(dialog_id);
  UF_UI_set_prompt("填写电极备注, 按确定写入所选电极");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int pick_note_remark_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int index = MY_dlg_ask_int(SOURCE, dialog_id, SPARK_REMARK_TAG_OPTION_1);
  if (index > 0) {
    char remark[NOTE_BUFSIZE];
    MY_dlg_entry_text(SOURCE, dialog_id, SPARK_REMARK_TAG_OPTION_1, index, remark, sizeof remark);
    MY_dlg_set_text(SOURCE, dialog_id, SPARK_REMARK_TAG_STR_0, remark);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int write_elec_note_ok_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  const note_run *run = (const note_run *)dialog->user;
  char note[NOTE_BUFSIZE];
  MY_dlg_ask_text(SOURCE, dialog_id, SPARK_REMARK_TAG_STR_0, note, sizeof note);
  for (int i = 0; i < run->count; ++i) set_obj_string_att(run->bodies[i], NOTE_TITLE, note);
  return UF_UI_CB_EXIT_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {SPARK_REMARK_TAG_OPTION_1, UF_STYLER_ACTIVATE_CB, pick_note_remark_step},
};

static void run_note_dialog(note_run *run) {
  MY_dialog dialog;
  elecinfo_dialog_init(&dialog, SOURCE, SPARK_REMARK_TAG_DIALOG);
  dialog.open = load_note_dialog;
  dialog.ok = write_elec_note_ok_step;
  dialog.back = elecinfo_close_step;
  dialog.cancel = elecinfo_close_step;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.flags = MY_DIALOG_NO_APPLY;
  dialog.user = run;
  MY_dialog_run(&dialog);
}

/* ---- the three actions ---- */

/* One question per picked body that has a note, in pick order; 0 at the
   first answer other than yes. */
static int confirm_replacing_notes(const note_run *run, const char *before, const char *after) {
  for (int i = 0; i < run->count; ++i) {
    char note[NOTE_BUFSIZE];
    if (!read_obj_string_att_sized(run->bodies[i], NOTE_TITLE, note, sizeof note)) continue;
    char question[2 * FRAME_TEXT_BUFSIZE + NOTE_BUFSIZE + 16];
    snprintf(question, sizeof question, "%s\n'%s',\n%s", before, note, after);
    UF_CALL(UF_DISP_set_highlight(run->bodies[i], 1));
    int yes = ask_warning_two_buttons(question, "yes", "no");
    UF_CALL(UF_DISP_set_highlight(run->bodies[i], 0));
    if (!yes) return 0;
  }
  return 1;
}

static void open_note_dialog(void) {
  static const char *const keys[] = {"spark_remark_tag_att_01:", "spark_remark_tag_att_02:",
                                     "spark_remark_tag_att_03:"};
  char texts[3][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 3; ++i)
    if (!read_lang_text(keys[i], texts[i], CATALOGUE)) return;
  note_run run = {NULL, 0};
  if (!MY_select_solids(&run.bodies, &run.count, texts[0])) return;
  if (confirm_replacing_notes(&run, texts[1], texts[2])) run_note_dialog(&run);
  if (run.bodies != NULL) UF_free(run.bodies);
}

static void show_elec_note(void) {
  char prompt[FRAME_TEXT_BUFSIZE], none[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("look_elec_not_01:", prompt, CATALOGUE) || !read_lang_text("look_elec_not_02:", none, CATALOGUE))
    return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "spark_remark_tag", &mark));
  tag_t body = NULL_TAG;
  if (!MY_select_single_solid(&body, prompt)) return;
  char note[NOTE_BUFSIZE + 2];
  if (!read_obj_string_att_sized(body, NOTE_TITLE, note, NOTE_BUFSIZE)) {
    MY_show_message(none);
    return;
  }
  strcat(note, "\n");
  MY_write_listing_window(note);
}

static void delete_elec_note(void) {
  char prompt[FRAME_TEXT_BUFSIZE], question[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("delect_elec_note_att_01:", prompt, CATALOGUE) ||
      !read_lang_text("delect_elec_note_att_02:", question, CATALOGUE))
    return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "spark_remark_tag", &mark));
  tag_t *bodies = NULL;
  int count = 0;
  if (!MY_select_solids(&bodies, &count, prompt)) return;
  if (ask_warning_two_buttons(question, "yes", "no"))
    for (int i = 0; i < count; ++i) delete_obj_string_att(bodies[i], NOTE_TITLE);
  if (bodies != NULL) UF_free(bodies);
}

/* menu item, its action */
static void (*const kActions[3])(void) = {open_note_dialog, show_elec_note, delete_elec_note};

static void run_menu(void) {
  char title[FRAME_TEXT_BUFSIZE + 32];
  char head[61];
  MY_copy_text(head, sizeof head, s_texts[TEXT_MENU_TITLE]);
  snprintf(title, sizeof title, "%s%s )", head, MENU_SIGN_OFF);
  const char *const entries[3] = {s_texts[TEXT_MENU_FIRST], s_texts[TEXT_MENU_FIRST + 1], s_texts[TEXT_MENU_FIRST + 2]};
  elecinfo_offer_menu(title, entries, kActions);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  if (MY_lang_block_read(&s_lang)) {
    if (UF_PART_ask_display_part() == NULL_TAG) {
      MY_show_message(s_texts[TEXT_NO_PART]);
    } else {
      UF_UNDO_mark_id_t mark = 0;
      UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "spark_remark_tag", &mark));
      if (restrict_nx_versio()) run_menu();
    }
  }
  UF_CALL(UF_terminate());
}
