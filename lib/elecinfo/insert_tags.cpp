/* The shared and owning insert tag commands (one design, two editions):
   menu, dialog with its state record, the overwrite questions, the
   listing and the deletion. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "dialog_runner.h"
#include "elec_naming.h"
#include "insert_tags.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

/* An attribute value: at most 255 bytes. */
#define TAG_VALUE_BUFSIZE 256

/* The dialog-state record, 512 bytes: the mould number and the insert
   number last written. */
typedef struct insert_tag_dlg_state {
  char mould[TAG_VALUE_BUFSIZE];
  char number[TAG_VALUE_BUFSIZE];
} insert_tag_dlg_state;
static_assert(sizeof(insert_tag_dlg_state) == 512, "insert_tag_dlg_state is 512 bytes");
static_assert(offsetof(insert_tag_dlg_state, number) == 256, "the insert number at 256");

/* The dialog's client data. */
typedef struct insert_tag_run {
  const insert_tag_edition *edition;
  tag_t *electrodes;
  int count;
  insert_tag_dlg_state state;
} insert_tag_run;

/* 1 and the text of a use (the catalogue's, or the fixed one). */
static int edition_text(const insert_tag_edition *e, int use, char text[FRAME_TEXT_BUFSIZE]) {
  if (e->catalogue == NULL) return MY_copy_text(text, FRAME_TEXT_BUFSIZE, e->texts[use]), 1;
  return read_lang_text(e->texts[use], text, e->catalogue);
}

static void show_edition_text(const insert_tag_edition *e, int use) {
  char text[FRAME_TEXT_BUFSIZE];
  if (edition_text(e, use, text)) MY_show_message(text);
}

/* The value of a text attribute, empty when missing; 0 (and empty) when the
   host refused the look-up or the read (reported): no value is no "none". */
static int read_value(tag_t object, const char *title, char value[TAG_VALUE_BUFSIZE]) {
  const int failed_before = MY_attribute_call_failures();
  value[0] = '\0';
  if (!read_obj_string_att_sized(object, title, value, TAG_VALUE_BUFSIZE)) value[0] = '\0';
  return MY_attribute_call_failures() == failed_before;
}

static void state_path(const insert_tag_edition *e, char path[FRAME_PATH_BUFSIZE]) {
  MY_dialog_state_path(e->state_name, 0, path);
}

int ask_yes_back_no_answer(const char *source, const char *question) {
  UF_UI_message_buttons_t buttons;
  memset(&buttons, 0, sizeof buttons);
  buttons.button1 = TRUE;
  buttons.label1 = "yes";
  buttons.response1 = 1;
  buttons.button2 = TRUE;
  buttons.label2 = "back";
  buttons.response2 = 2;
  buttons.button3 = TRUE;
  buttons.label3 = "no";
  buttons.response3 = 3;
  char *lines[1] = {const_cast<char *>(question)};
  int response = 0;
  if (UF_CALL_AS(source, UF_UI_message_dialog("", UF_UI_MESSAGE_QUESTION, lines, 1, FALSE, &buttons, &response)) != 0)
    return 0;
  return response;
}

/* ---- dialog ---- */

static int load_insert_tag_dlg(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  insert_tag_run *run = (insert_tag_run *)dialog->user;
  const insert_tag_edition *e = run->edition;
  char path[FRAME_PATH_BUFSIZE];
  state_path(e, path);
  insert_tag_dlg_state state;
  if (!MY_read_dialog_state(path, &state, sizeof state)) memset(&state, 0, sizeof state);
  state.mould[TAG_VALUE_BUFSIZE - 1] = state.number[TAG_VALUE_BUFSIZE - 1] = '\0';
  char value[TAG_VALUE_BUFSIZE];
  for (int i = 0; i < run->count; ++i) {
    read_value(run->electrodes[i], e->mould_title, value);
    if (value[0] != '\0') {
      memcpy(state.mould, value, sizeof value);
      break;
    }
  }
  for (int i = 0; i < run->count; ++i) {
    read_value(run->electrodes[i], e->number_title, value);
    if (value[0] != '\0') memcpy(state.number, value, sizeof value);
  }
  MY_dlg_set_text(e->source, dialog_id, e->item_mould, state.mould);
  MY_dlg_set_text(e->source, dialog_id, e->item_number, state.number);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Highlights the electrode and asks "before(value)after"; the answer. */
static int ask_about_value(const insert_tag_edition *e, tag_t electrode, int before, const char *value) {
  char head[FRAME_TEXT_BUFSIZE], tail[FRAME_TEXT_BUFSIZE];
  if (!edition_text(e, before, head) || !edition_text(e, before + 1, tail)) return 3;
  char question[2 * FRAME_TEXT_BUFSIZE + TAG_VALUE_BUFSIZE + 4];
  snprintf(question, sizeof question, "%s(%s)%s", head, value, tail);
  UF_CALL_AS(e->source, UF_DISP_set_highlight(electrode, 1));
  int answer = ask_yes_back_no_answer(e->source, question);
  UF_CALL_AS(e->source, UF_DISP_set_highlight(electrode, 0));
  return answer;
}

/* Whether an answer to the overwrite question lets the write go on: "no"
   does not, nor a box closed without an answer or one the host could not
   show (0, reported): neither is a "yes". */
static int overwrite_answered(int answer) { return answer != 3 && answer != 0; }

/* Both numbers onto every electrode, or onto none: a refused write
   (reported) takes back what this write did, so no electrode is left with
   one new number and one old one, or without a number it was to get. */
static int write_both_tags(const insert_tag_edition *e, const insert_tag_run *run,
                           const insert_tag_dlg_state *state) {
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL_AS(e->source, UF_UNDO_set_mark(UF_UNDO_invisible, e->source, &mark)) != 0 || mark == 0) return 0;
  for (int i = 0; i < run->count; ++i) {
    if (!set_text_attr_reported(e->source, run->electrodes[i], e->mould_title, state->mould) ||
        !set_text_attr_reported(e->source, run->electrodes[i], e->number_title, state->number)) {
      UF_CALL_AS(e->source, UF_UNDO_undo_to_mark(mark, NULL));
      return 0;
    }
  }
  UF_CALL_AS(e->source, UF_UNDO_delete_mark(mark, NULL));
  return 1;
}

/* The write of OK and Apply: 1 written, 0 refused (nothing written). */
static int write_insert_tags(int dialog_id, insert_tag_run *run) {
  const insert_tag_edition *e = run->edition;
  insert_tag_dlg_state state;
  memset(&state, 0, sizeof state);
  MY_dlg_ask_text(e->source, dialog_id, e->item_mould, state.mould, sizeof state.mould);
  MY_dlg_ask_text(e->source, dialog_id, e->item_number, state.number, sizeof state.number);
  if (state.mould[0] == '\0') return show_edition_text(e, TAG_TEXT_MOULD_EMPTY), 0;
  if (state.number[0] == '\0') return show_edition_text(e, TAG_TEXT_NUMBER_EMPTY), 0;
  int mould_asked = 0;
  for (int i = 0; i < run->count; ++i) {
    char value[TAG_VALUE_BUFSIZE];
    // a number that could not be read would be written over unasked
    if (!read_value(run->electrodes[i], e->mould_title, value)) return 0;
    if (value[0] != '\0') {
      if (!overwrite_answered(ask_about_value(e, run->electrodes[i], TAG_TEXT_ASK_MOULD_BEFORE, value))) return 0;
      mould_asked = 1;
      continue;
    }
    if (mould_asked) continue;
    if (!read_value(run->electrodes[i], e->number_title, value)) return 0;
    if (value[0] != '\0' &&
        !overwrite_answered(ask_about_value(e, run->electrodes[i], TAG_TEXT_ASK_NUMBER_BEFORE, value)))
      return 0;
  }
  if (!write_both_tags(e, run, &state)) return 0;
  char path[FRAME_PATH_BUFSIZE];
  state_path(e, path);
  MY_write_dialog_state(path, &state, sizeof state, "写默认值错误!");
  return 1;
}

static int insert_tag_ok_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  int written = write_insert_tags(dialog_id, (insert_tag_run *)dialog->user);
  return written ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int insert_tag_apply_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  write_insert_tags(dialog_id, (insert_tag_run *)dialog->user);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_2: both numbers from an insert, with a message for a missing one. */
static int take_from_insert_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  insert_tag_run *run = (insert_tag_run *)dialog->user;
  const insert_tag_edition *e = run->edition;
  char prompt[FRAME_TEXT_BUFSIZE];
  tag_t insert = NULL_TAG;
  if (edition_text(e, TAG_TEXT_INSERT_PROMPT, prompt) && MY_select_single_solid(&insert, prompt)) {
    char mould[TAG_VALUE_BUFSIZE], number[TAG_VALUE_BUFSIZE];
    // numbers that could not be read are not said missing nor put in
    if (!read_value(insert, "MODEL_NUMBER", mould) | !read_value(insert, "MR_NUMBER", number))
      return UF_UI_CB_CONTINUE_DIALOG;
    if (mould[0] == '\0' && number[0] == '\0')
      show_edition_text(e, TAG_TEXT_INSERT_NEITHER);
    else if (mould[0] == '\0')
      show_edition_text(e, TAG_TEXT_INSERT_NO_MOULD);
    else if (number[0] == '\0')
      show_edition_text(e, TAG_TEXT_INSERT_NO_NUMBER);
    MY_dlg_set_text(e->source, dialog_id, e->item_mould, mould);
    MY_dlg_set_text(e->source, dialog_id, e->item_number, number);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- the three actions ---- */

static void set_insert_tags(const insert_tag_edition *e) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!edition_text(e, TAG_TEXT_SET_PROMPT, prompt)) return;
  insert_tag_run run;
  memset(&run, 0, sizeof run);
  run.edition = e;
  if (!MY_select_solids(&run.electrodes, &run.count, prompt)) return;
  if (run.count > 0) {
    /* item | reason | step */
    const MY_dialog_item items[] = {{e->item_take, UF_STYLER_ACTIVATE_CB, take_from_insert_step}};
    MY_dialog dialog;
    elecinfo_dialog_init(&dialog, e->source, e->dialog);
    dialog.open = load_insert_tag_dlg;
    dialog.ok = insert_tag_ok_step;
    dialog.apply = insert_tag_apply_step;
    dialog.cancel = elecinfo_close_step;
    dialog.items = items;
    dialog.item_count = 1;
    dialog.user = &run;
    MY_dialog_run(&dialog);
  }
  if (run.electrodes != NULL) UF_free(run.electrodes);
}

/* One listing line: "\n<label> <value>\n", or "\n<none>\n". */
static void list_value(const insert_tag_edition *e, int label, int none, const char *value) {
  char head[FRAME_TEXT_BUFSIZE];
  char line[FRAME_TEXT_BUFSIZE + TAG_VALUE_BUFSIZE + 8];
  if (value[0] != '\0') {
    if (!edition_text(e, label, head)) return;
    snprintf(line, sizeof line, "\n%s %s\n", head, value);
  } else {
    if (!edition_text(e, none, head)) return;
    snprintf(line, sizeof line, "\n%s\n", head);
  }
  MY_write_listing_window(line);
}

static void look_insert_tags(const insert_tag_edition *e) {
  char prompt[FRAME_TEXT_BUFSIZE];
  /* every listing text is there before the pick */
  for (int use = TAG_TEXT_VIEW_NAME; use <= TAG_TEXT_VIEW_NO_NUMBER; ++use)
    if (!edition_text(e, use, prompt)) return;
  if (!edition_text(e, TAG_TEXT_VIEW_PROMPT, prompt)) return;
  tag_t solid = NULL_TAG;
  if (!MY_select_single_solid(&solid, prompt)) return;
  MY_write_listing_window("\n");
  char name[UF_OBJ_NAME_BUFSIZE], value[TAG_VALUE_BUFSIZE];
  /* a name that cannot be read (reported) is not listed as "no name" */
  if (ask_object_name(solid, name) < 0) return;
  list_value(e, TAG_TEXT_VIEW_NAME, TAG_TEXT_VIEW_NO_NAME, name);
  if (!read_value(solid, e->mould_title, value)) return;
  list_value(e, TAG_TEXT_VIEW_MOULD, TAG_TEXT_VIEW_NO_MOULD, value);
  if (!read_value(solid, e->number_title, value)) return;
  list_value(e, TAG_TEXT_VIEW_NUMBER, TAG_TEXT_VIEW_NO_NUMBER, value);
  MY_write_listing_window("\n");
}

static void delete_insert_tags(const insert_tag_edition *e) {
  char prompt[FRAME_TEXT_BUFSIZE], question[FRAME_TEXT_BUFSIZE];
  if (!edition_text(e, TAG_TEXT_DELETE_PROMPT, prompt) || !edition_text(e, TAG_TEXT_DELETE_QUESTION, question))
    return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL_AS(e->source, UF_UNDO_set_mark(UF_UNDO_visible, e->source, &mark));
  tag_t *electrodes = NULL;
  int count = 0;
  if (!MY_select_solids(&electrodes, &count, prompt)) return;
  if (count > 0 && ask_yes_back_no_answer(e->source, question) == 1) {
    // The tags go from every picked electrode or, at a refused removal
    // (reported), back to the mark: from none, and a box says so.
    int whole = mark != 0;
    for (int i = 0; i < count && whole; ++i)
      whole = delete_obj_string_att(electrodes[i], e->mould_title) &&
              delete_obj_string_att(electrodes[i], e->number_title);
    if (!whole) {
      if (mark != 0) UF_CALL_AS(e->source, UF_UNDO_undo_to_mark(mark, NULL));
      MY_show_message("电极属性没有全部删除, 所选电极保持原样, 请查看信息窗口!");
    }
  }
  if (electrodes != NULL) UF_free(electrodes);
}

static void run_menu(const insert_tag_edition *e) {
  char title[FRAME_TEXT_BUFSIZE], texts[3][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 3; ++i)
    if (!edition_text(e, TAG_TEXT_MENU_SET + i, texts[i])) return;
  if (!edition_text(e, TAG_TEXT_MENU_TITLE, title)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    show_edition_text(e, TAG_TEXT_NO_PART);
    return;
  }
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL_AS(e->source, UF_UNDO_set_mark(UF_UNDO_visible, e->source, &mark));
  if (!restrict_nx_versio()) return;
  const char *const entries[3] = {texts[0], texts[1], texts[2]};
  for (int chosen = 1; MY_action_menu_next(title, entries, 3, &chosen);) {
    if (chosen == 1)
      set_insert_tags(e);
    else if (chosen == 2)
      look_insert_tags(e);
    else
      delete_insert_tags(e);
  }
}

void run_insert_tag_command(const insert_tag_edition *e) {
  int code = e->report_init_failure ? UF_CALL_AS(e->source, UF_initialize()) : UF_initialize();
  if (code != 0) {
    if (!e->report_init_failure) show_fail_status(code);
    return;
  }
  run_menu(e);
  UF_CALL_AS(e->source, UF_terminate());
}
