/* The OK step of the EDM sheet dialog: checks the values (the dialog stays
   open on any refusal, nothing in the part changed), keeps them for the run,
   fills the EDM list header, confirms the workbooks that the run will
   replace, runs the checks before any sheet is made and hands the values to
   the run. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdio>
#include <cstring>

#include "kx_win.h"
#include "sheet_dialog.h"
#include "sheet_rules.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_ui.h"

#define I(name) SHEET_ITEM(name)

namespace {

int stay(void) { return UF_UI_CB_CONTINUE_DIALOG; }

/* Shows "draw_dlg_NN:" and keeps the dialog open. */
int stay_with(int number) {
  uc1601(sheet_dialog_text(number), 1);
  return stay();
}

/* Shows a catalogue text of the command (when it reads) and stays. */
int stay_with_key(const char *key) {
  sheet_show(key);
  return stay();
}

bool in_both_picks(const sheet_run *run) {
  for (int i = 0; i < run->picked_inserts.count; ++i)
    for (int j = 0; j < run->picked_elecs.count; ++j)
      if (run->picked_inserts.tags[i] == run->picked_elecs.tags[j]) return true;
  return false;
}

/* A number of config_edm_sheet.def; false after the reader's message. */
bool sheet_int(const char *key, int lo, int hi, int *value) {
  return MY_read_config_int_in(key, value, SHEET_CONFIG_EDM_SHEET, lo, hi, *value) == 1;
}

/* A "require_" switch with its row and column. */
bool require_with_cell(const char *require_key, const char *row_key, const char *column_key, int *flag, int *row,
                       int *column) {
  *flag = 0;
  *row = 0;
  *column = 0;
  if (!sheet_int(require_key, -1000000, 1000000, flag)) return false;
  if (!*flag) return true;
  return sheet_int(row_key, 1, 65536, row) && sheet_int(column_key, 1, 16384, column);
}

/* The question with the buttons YES, BACK and NO; true only for YES. */
bool ask_replace(const char *path, const char *text) {
  char question[MAX_FSPEC_SIZE + FRAME_TEXT_BUFSIZE + 8];
  std::snprintf(question, sizeof question, "%s  %s", path, text);
  char *lines[1] = {question};
  UF_UI_message_buttons_t buttons;
  std::memset(&buttons, 0, sizeof buttons);
  buttons.button1 = TRUE;
  buttons.label1 = "YES";
  buttons.response1 = 1;
  buttons.button2 = TRUE;
  buttons.label2 = "BACK";
  buttons.response2 = 2;
  buttons.button3 = TRUE;
  buttons.label3 = "NO";
  buttons.response3 = 3;
  int response = 0;
  if (UF_CALL(UF_UI_message_dialog("", UF_UI_MESSAGE_QUESTION, lines, 1, FALSE, &buttons, &response)) != 0)
    return false;
  return response == 1;
}

/* A workbook the run will replace: it stays until the new one is complete,
   so here it only has to be replaceable. */
bool replaceable(const char *path) { return kx_access(path, 2) == 0; }

/* The EDM list header and the confirmed target; false when OK must stay. */
bool prepare_edm_list(sheet_run *run, int dialog_id) {
  edm_list_header *h = &run->header;
  std::memset(h, 0, sizeof *h);
  h->body_start_row = 1;
  h->border_line_size = 1;
  if (!sheet_int("excel_body_start_row:", 1, 65536, &h->body_start_row)) return false;
  if (!require_with_cell("require_client:", "client_row:", "client_column:", &h->require_client, &h->client_row,
                         &h->client_column) ||
      !require_with_cell("require_m_on:", "m_on_row:", "m_on_column:", &h->require_m_no, &h->m_no_row,
                         &h->m_no_column) ||
      !require_with_cell("require_mr_on:", "mr_on_row:", "mr_on_column:", &h->require_mr_no, &h->mr_no_row,
                         &h->mr_no_column) ||
      !require_with_cell("require_requisition_date:", "requisition_date_row:", "requisition_date_column:",
                         &h->require_date, &h->date_row, &h->date_column))
    return false;
  // a whole number (2.5 is no size, refused by its reader), then 1 to 4
  int line_size = 0;
  if (!sheet_read_whole("excel_bound_line_size:", &line_size, SHEET_CONFIG_EDM_SHEET)) return false;
  if (line_size < 1 || line_size > 4) {
    sheet_show("ok_c_03:");
    return false;
  }
  h->border_line_size = line_size;
  char text[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char("excel_elec_edm_list_order:", text, SHEET_CONFIG_EDM_SHEET)) return false;
  MY_copy_text(h->elec_list_order, sizeof h->elec_list_order, text);
  if (read_config_value_char_quiet("automation_list_order:", text, SHEET_CONFIG_EDM_SHEET_AUTO))
    MY_copy_text(h->auto_list_order, sizeof h->auto_list_order, text);
  MY_copy_text(h->client, sizeof h->client, run->switches.client);
  MY_copy_text(h->mold_no, sizeof h->mold_no, run->switches.mold_no);
  MY_copy_text(h->mr_no, sizeof h->mr_no, run->switches.mr_no);
  sheet_list_date(kx_time(), h->date, sizeof h->date);
  char target[MAX_FSPEC_SIZE + 1];
  sheet_ask_text(dialog_id, I(WIDE_S_20), target, sizeof target);
  if (!MY_copy_text(h->target_path, sizeof h->target_path, target)) return false;
  if (MY_file_exists(h->target_path)) {
    char question[FRAME_TEXT_BUFSIZE];
    if (!sheet_text("ok_c_01:", question) || !ask_replace(h->target_path, question)) return false;
    if (!replaceable(h->target_path)) {
      sheet_show("ok_c_02:");
      return false;
    }
  }
  return true;
}

/* The centring workbook beside the list's; false when OK must stay. */
bool prepare_centring(sheet_run *run) {
  mr_fz_record *c = &run->centring;
  if (!sheet_centring_workbook(run->header.target_path, sheet_centring_template(), c->workbook_path,
                               sizeof c->workbook_path)) return false;
  if (!MY_file_exists(c->workbook_path)) return true;
  char text[FRAME_TEXT_BUFSIZE];
  if (!sheet_text("ok_c_05:", text)) return false;
  char question[sizeof c->workbook_path + FRAME_TEXT_BUFSIZE + 8];
  std::snprintf(question, sizeof question, "%s  %s", c->workbook_path, text);
  if (!MY_ask_yes_back_no(question)) return false;
  if (!replaceable(c->workbook_path)) {
    sheet_show("ok_c_02:");
    return false;
  }
  return true;
}

bool run_checks(const sheet_run *run) {
  const sheet_dialog_state *s = &run->state;
  if (!run->picked_inserts.count && !check_mr_have_soli(run->values.mr_layers)) return false;
  if (!run->picked_elecs.count) {
    if (!check_elec_layer_have_soli(s->first_elec_layer, s->last_elec_layer)) return false;
    if (!check_layer_elec_edm_dir_face_touch(s->first_elec_layer, s->last_elec_layer)) return false;
  } else if (!check_elec_edm_dir_face_touch(run->picked_elecs.tags, run->picked_elecs.count)) {
    return false;
  }
  if (s->check_elec_name) {
    if (run->picked_elecs.count ? !check_sel_elec_nam(run->picked_elecs.tags, run->picked_elecs.count)
                                : !check_elec_nam(s->first_elec_layer, s->last_elec_layer))
      return false;
  }
  return true;
}

/* Shows and unmarks the solids the step blanked. */
void show_marked_solids(tag_t *solids, int count) {
  for (int i = 0; i < count; ++i) {
    delete_obj_string_att(solids[i], "QUICK_BOX_DRAW_MR_ATTR");
    UF_CALL(UF_OBJ_set_blank_status(solids[i], UF_OBJ_NOT_BLANKED));
  }
}

/* The standard views, made with the shown solids blanked (marked, so that a
   broken run's next start shows them again). False when they could not be
   made; the solids are shown again either way. */
bool make_standard_views(void) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return false;
  for (int i = 0; i < count; ++i) {
    // The mark is how a broken run's next start finds the solids again.
    UF_ATTR_value_t mark;
    std::memset(&mark, 0, sizeof mark);
    mark.type = UF_ATTR_string;
    mark.value.string = const_cast<char *>("");
    UF_CALL(UF_ATTR_assign(solids[i], "QUICK_BOX_DRAW_MR_ATTR", mark));
    UF_CALL(UF_OBJ_set_blank_status(solids[i], UF_OBJ_BLANKED));
  }
  MY_open_layout_L1();
  bool made = MY_create_std_view_family() == 1;
  show_marked_solids(solids, count);
  if (solids) UF_free(solids);
  return made;
}

/* The values the driver gets. */
void keep_sheet_dlg_values(sheet_run *run, int first_unused, int second_unused, int first_layer, int last_layer,
                           int use_wcs, const char *mold_no, const char *mr_no, int last_value) {
  sheet_run_values *v = &run->values;
  v->first_unused = first_unused;
  v->second_unused = second_unused;
  v->first_elec_layer = first_layer;
  v->last_elec_layer = last_layer;
  v->use_wcs = use_wcs;
  MY_copy_text(v->mold_no, sizeof v->mold_no, mold_no);
  MY_copy_text(v->mr_no, sizeof v->mr_no, mr_no);
  v->last_value = last_value;
}

}  // namespace

int sheet_dialog_ok(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog, (void)cb;
  sheet_run *run = sheet_run_state();
  sheet_dialog_state *s = &run->state;
  sheet_run_switches *w = &run->switches;
  run->values.handed_over = 0;
  if (in_both_picks(run)) return stay_with_key("ok_c_04:");
  // A dialog that was never filled holds nothing to run with.
  if (!MY_dlg_record_from_dialog(dialog_id, &run->record)) {
    return UF_UI_CB_EXIT_DIALOG;
  }
  MY_copy_text(w->client, sizeof w->client, s->client);
  MY_copy_text(w->mold_no, sizeof w->mold_no, s->mold_no);
  MY_copy_text(w->mr_no, sizeof w->mr_no, s->mr_no);
  w->chamfer_label = s->chamfer_label;

  int *layers = run->values.mr_layers;
  for (int i = 0; i < SHEET_LAYER_LIST_MAX; ++i) layers[i] = 0;
  if (!run->picked_inserts.count) {
    if (!divide_mr_layer_data_char(s->char_mr_layer, layers)) return stay();
    if (layers[0] == 0) return stay_with(1);
    for (int i = 0; i < SHEET_LAYER_LIST_MAX && layers[i]; ++i)
      if (layers[i] < SHEET_LAYER_MIN || layers[i] > SHEET_LAYER_MAX) return stay_with(2);
  }
  // The table's ranges already hold the record's numbers to what a file may
  // bring; what the user typed is checked on the items themselves.
  int first = sheet_ask_int(dialog_id, I(INT_1)), last = sheet_ask_int(dialog_id, I(INT_2));
  if (first < 1 || first > 256) return stay_with(3);
  if (last < 1 || last > 256) return stay_with(4);
  if (first > last) return stay_with(5);
  if (!run->picked_inserts.count && !run->picked_elecs.count)
    for (int i = 0; i < SHEET_LAYER_LIST_MAX && layers[i]; ++i)
      if (layers[i] >= first && layers[i] <= last) return stay_with(6);
  int data_layer = sheet_ask_int(dialog_id, I(INT_4));
  if (data_layer < 1 || data_layer > 256) return stay_with(8);
  if (data_layer >= first && data_layer <= last) return stay_with(10);
  int per_sheet = sheet_ask_int(dialog_id, I(INT_10));
  if (per_sheet > 100) return stay_with(12);

  int part_type = sheet_ask_int(dialog_id, I(OPTION_9));
  char entry[FRAME_TEXT_BUFSIZE] = "";
  if (part_type > 0) MY_dlg_entry_text(SHEET_COMMAND, dialog_id, I(OPTION_9), part_type, entry, sizeof entry);
  MY_copy_text(w->part_type, sizeof w->part_type, entry);
  w->quick_box = s->quick_box_draw;
  w->same_shape_check = sheet_ask_int(dialog_id, I(TOGGLE_13));
  MY_copy_text(w->manual_note_prefix, sizeof w->manual_note_prefix, s->manual_note_prefix);
  if (s->note_single_side && !s->single_side_text[0]) {
    MY_show_message("当需要标注EDM点的单边碰数时,单边碰数文本不能为空的,将自动设定为单边!");
    MY_copy_text(s->single_side_text, sizeof s->single_side_text, "单边");
    sheet_set_text(dialog_id, I(STR_24), s->single_side_text);
  }
  MY_copy_text(w->single_side_text, sizeof w->single_side_text, s->single_side_text);
  w->write_edm_list = s->write_edm_list;
  w->group_mode = sheet_ask_int(dialog_id, I(TOGGLE_30));
  if (w->group_mode) w->quick_box = 0;
  w->font_1 = sheet_font_menu_number(&run->fonts, sheet_ask_int(dialog_id, I(OPTION_12)));
  w->font_2 = sheet_font_menu_number(&run->fonts, sheet_ask_int(dialog_id, I(OPTION_13)));
  w->no_hidden_lines = sheet_ask_int(dialog_id, I(TOGGLE_88));
  w->iso_view_without_elecs = s->mr_iso_view_not_disp_elec;

  if (s->write_edm_list && !prepare_edm_list(run, dialog_id)) return stay();
  if (run->centring_output) {
    if (!s->write_edm_list) {
      // The centring workbook stands beside the list's proposed workbook.
      sheet_ask_text(dialog_id, I(WIDE_S_20), run->header.target_path, sizeof run->header.target_path);
    }
    if (!prepare_centring(run)) return stay();
  }
  if (!run_checks(run)) return stay();

  if (!make_standard_views()) {
    // No run without its views: the dialog closes and the run is not made.
    sheet_show("ok_c_06:");
    return UF_UI_CB_EXIT_DIALOG;
  }
  UF_CALL(UF_LAYER_set_status(data_layer, UF_LAYER_WORK_LAYER));
  keep_sheet_dlg_values(run, 0, 1, first, last, s->use_wcs, s->mold_no, s->mr_no, 1);
  run->values.handed_over = 1;
  return UF_UI_CB_EXIT_DIALOG;
}
