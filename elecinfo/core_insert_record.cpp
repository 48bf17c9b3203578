/* Insert record: who the customer is, which mould and which insert a mould
   insert is, its type, material, count, a remark and its base point, as
   attributes on the insert's solid (CLIENT, MODEL_NUMBER, MR_*). One menu
   offers set (through the dialog, which also sets and deletes the base
   point), view (listing window) and delete, until Back or Cancel.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\core_insert_record.txt, D:\kx_conf\config.def,
   D:\kx_conf\config_edm_sheet.def, D:\kx_conf\temp\core_insert_record.dat.
   Writes: the state file when the dialog closes. */
#define UF_CALL_SOURCE "core_insert_record"

#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "core_insert_record_dlg_items.h"
#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "sheet_rules.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\core_insert_record.txt"
#define MAIN_CONFIG FRAME_CONF_DIR "\\config.def"
#define SHEET_CONFIG FRAME_CONF_DIR "\\config_edm_sheet.def"
#define EMPTY_ENTRY "空的"
#define BASE_POINT_OVERWRITE "高亮显示的实体已设定了“基准(基)点”是否要覆盖旧的?"
#define BASE_POINT_DELETE "是否真要删除模仁的基准(基)点?"
#define BASE_POINT_CUE "请选择位置点"
/* An attribute text: at most 255 bytes. */
#define MR_TEXT_BUFSIZE 256

static const char *const kStringTitles[] = {"CLIENT", "MODEL_NUMBER", "MR_NUMBER", "MR_TYPE", "MR_NOTE", "MR_MATERAL"};
static const char *const kBaseTitles[] = {"MR_BASE_POINT_X", "MR_BASE_POINT_Y", "MR_BASE_POINT_Z"};

/* The dialog-state record, 1040 bytes as its file. */
typedef struct mr_info_dlg_state {
  char client[MR_TEXT_BUFSIZE];
  char mould[MR_TEXT_BUFSIZE];
  char number[MR_TEXT_BUFSIZE];
  char note[MR_TEXT_BUFSIZE];
  int count;
  int material;
  int check_unique;
  int use_last_number;
} mr_info_dlg_state;
static_assert(sizeof(mr_info_dlg_state) == 1040, "mr_info_dlg_state is 1040 bytes");
static_assert(offsetof(mr_info_dlg_state, count) == 1024, "count at 1024");
static_assert(offsetof(mr_info_dlg_state, use_last_number) == 1036, "TOGGLE_8 at 1036");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(CORE_INSERT_RECORD_STR_0, mr_info_dlg_state, client, 0),
    MY_TEXT_FIELD(CORE_INSERT_RECORD_STR_2, mr_info_dlg_state, mould, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(CORE_INSERT_RECORD_STR_3, mr_info_dlg_state, number, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(CORE_INSERT_RECORD_WIDE_S_4, mr_info_dlg_state, note, 0),
    MY_INT_FIELD(CORE_INSERT_RECORD_INT_4, mr_info_dlg_state, count, 0, 1000000, 1, 0),
    MY_INT_FIELD(CORE_INSERT_RECORD_OPTION_4, mr_info_dlg_state, material, 0, 1000, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(CORE_INSERT_RECORD_TOGGLE_7, mr_info_dlg_state, check_unique, 1, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(CORE_INSERT_RECORD_TOGGLE_8, mr_info_dlg_state, use_last_number, 0, 0),
};
static mr_info_dlg_state s_state;
static MY_dlg_record s_record = {SOURCE, kFields, (int)(sizeof kFields / sizeof kFields[0]), &s_state, sizeof s_state, 0};

/* The picked inserts, from the set function's pick until it returns. */
typedef struct insert_run {
  tag_t *solids;
  int count;
} insert_run;

static void show_catalogue(const char *key) { MY_show_catalogue_text(key, CATALOGUE); }

static void state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path("core_insert_record", 0, path); }

/* 1 and the base point when the solid has all three coordinates. */
static int read_base_point(tag_t solid, double point[3]) {
  for (int i = 0; i < 3; ++i)
    if (!read_obj_real_att(solid, kBaseTitles[i], &point[i])) return 0;
  return 1;
}

static void disp_mr_base_points(const tag_t *solids, int count) {
  UF_CALL(UF_DISP_refresh());
  for (int i = 0; i < count; ++i) {
    double point[3];
    if (read_base_point(solids[i], point)) MY_disp_temp_point(point);
  }
}

/* ---- proposals ---- */

/* The displayed part's file name with its folders. */
static void display_part_path(char path[FRAME_PATH_BUFSIZE]) {
  path[0] = '\0';
  tag_t part = UF_PART_ask_display_part();
  char name[MAX_FSPEC_SIZE + 1] = "";
  if (part != NULL_TAG && UF_CALL(UF_PART_ask_part_name(part, name)) == 0) MY_copy_text(path, FRAME_PATH_BUFSIZE, name);
}

/* A whole-number setting; 0 when the key is missing. */
static int read_fill_type(const char *key, int *type) {
  char value[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char_quiet(key, value, SHEET_CONFIG)) return 0;
  if (MY_text_to_int_in(value, -1000000, 1000000, type)) return 1;
  // no whole number: type 0, the text as it was, said
  MY_show_config_range_message(SHEET_CONFIG, key, value, -1000000, 1000000, 0);
  *type = 0;
  return 1;
}

static int fill_dlg_mold_no(const char *saved, char *out, size_t size) {
  int type = 0;
  if (!read_fill_type("dlg_mold_no_filling_in_type:", &type)) return 0;
  char short_name[FRAME_TEXT_BUFSIZE], path[FRAME_PATH_BUFSIZE];
  MY_ask_display_part_short_name(short_name);
  display_part_path(path);
  sheet_fill_mold_no(type, saved, short_name, path, out, size);
  return 1;
}

/* The insert number by the shop's fill type; type 4 proposes the name of
   the part's folder (a shop that keeps each insert in a folder of its own
   number). 0 when the key is missing. */
static int fill_dlg_part_no(const char *saved, char *out, size_t size) {
  int type = 0;
  if (!read_fill_type("dlg_part_no_filling_in_type:", &type)) return 0;
  char short_name[FRAME_TEXT_BUFSIZE], path[FRAME_PATH_BUFSIZE];
  MY_ask_display_part_short_name(short_name);
  display_part_path(path);
  if (type == 4)
    sheet_fill_mold_no(4, saved, short_name, path, out, size);
  else
    sheet_fill_part_no(type, saved, short_name, "", out, size);
  return 1;
}

/* ---- dialog ---- */

/* The ";"-separated entries of a key, after the empty entry when asked. */
static int set_option_list(int dialog_id, const char *item, const char *key, const char *path, int with_empty) {
  char value[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char(key, value, path)) return -1;
  static char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int count = 0;
  MY_split_semicolon_list(value, fields, &count);
  const char *entries[FRAME_OPTION_FIELDS + 1];
  int n = 0;
  if (with_empty) entries[n++] = EMPTY_ENTRY;
  for (int i = 0; i < count; ++i) entries[n++] = fields[i];
  if (count > 0) MY_dlg_set_entries(SOURCE, dialog_id, item, entries, n);
  return count;
}

/* Selects the entry whose text equals the value exactly, when there is one. */
static void select_entry(int dialog_id, const char *item, const char *value) {
  int n = MY_dlg_entry_count(SOURCE, dialog_id, item);
  for (int i = 0; i < n; ++i) {
    char text[FRAME_OPTION_FIELD_BUFSIZE];
    MY_dlg_entry_text(SOURCE, dialog_id, item, i, text, sizeof text);
    if (strcmp(text, value) == 0) return MY_dlg_set_int(SOURCE, dialog_id, item, i);
  }
}

/* The record of the first picked solid with an insert number or type. */
static void load_mr_info_to_dialog(int dialog_id, const insert_run *run) {
  for (int i = 0; i < run->count; ++i) {
    char texts[6][MR_TEXT_BUFSIZE];
    int has[6];
    for (int k = 0; k < 6; ++k) {
      has[k] = read_obj_string_att_sized(run->solids[i], kStringTitles[k], texts[k], MR_TEXT_BUFSIZE);
      if (!has[k]) texts[k][0] = '\0';
    }
    if (!has[2] && !has[3]) continue;
    int count = 0;
    read_obj_int_att(run->solids[i], "MR_COUNT", &count);
    MY_dlg_set_text(SOURCE, dialog_id, CORE_INSERT_RECORD_STR_0, texts[0]);
    MY_dlg_set_text(SOURCE, dialog_id, CORE_INSERT_RECORD_STR_2, texts[1]);
    MY_dlg_set_text(SOURCE, dialog_id, CORE_INSERT_RECORD_STR_3, texts[2]);
    MY_dlg_set_text(SOURCE, dialog_id, CORE_INSERT_RECORD_WIDE_S_4, texts[4]);
    MY_dlg_set_int(SOURCE, dialog_id, CORE_INSERT_RECORD_INT_4, count);
    select_entry(dialog_id, CORE_INSERT_RECORD_OPTION_4, texts[5]);
    select_entry(dialog_id, CORE_INSERT_RECORD_OPTION_5, texts[3]);
    return;
  }
}

static int load_mr_info_dlg(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  const insert_run *run = (const insert_run *)dialog->user;
  MY_dlg_record_forget(&s_record);
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  if (!MY_dlg_record_read_file(path, &s_record)) {
    memset(&s_state, 0, sizeof s_state);
    MY_ask_display_part_short_name(s_state.number);
    s_state.count = 1;
    s_state.check_unique = 1;
  }
  char last_number[MR_TEXT_BUFSIZE], proposal[MR_TEXT_BUFSIZE];
  memcpy(last_number, s_state.number, sizeof last_number);
  if (fill_dlg_mold_no(s_state.mould, proposal, sizeof proposal)) MY_copy_text(s_state.mould, MR_TEXT_BUFSIZE, proposal);
  if (fill_dlg_part_no(last_number, proposal, sizeof proposal) && !s_state.use_last_number)
    MY_copy_text(s_state.number, MR_TEXT_BUFSIZE, proposal);
  s_state.check_unique = 1;
  MY_dlg_record_to_dialog(dialog_id, &s_record);
  MY_dlg_set_text(SOURCE, dialog_id, CORE_INSERT_RECORD_STR_2, s_state.mould);
  MY_dlg_set_text(SOURCE, dialog_id, CORE_INSERT_RECORD_STR_3, s_state.number);
  MY_dlg_set_int(SOURCE, dialog_id, CORE_INSERT_RECORD_TOGGLE_7, 1);
  int materials = set_option_list(dialog_id, CORE_INSERT_RECORD_OPTION_4, "materal_option_value:", MAIN_CONFIG, 0);
  if (materials >= 0) {
    if (s_state.material < materials) MY_dlg_set_int(SOURCE, dialog_id, CORE_INSERT_RECORD_OPTION_4, s_state.material);
    if (set_option_list(dialog_id, CORE_INSERT_RECORD_OPTION_1, "client_option_value:", MAIN_CONFIG, 1) >= 0 &&
        set_option_list(dialog_id, CORE_INSERT_RECORD_OPTION_5, "part_type_value:", SHEET_CONFIG, 1) >= 0) {
      load_mr_info_to_dialog(dialog_id, run);
      UF_UI_set_prompt("填写模仁信息, 按确定或应用写入所选模仁");
    }
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int save_mr_info_dlg_state(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  MY_dlg_record_save(dialog_id, &s_record, path, "写默认值错误!");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int client_option_pick_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int index = MY_dlg_ask_int(SOURCE, dialog_id, CORE_INSERT_RECORD_OPTION_1);
  if (index > 0) {
    char client[FRAME_OPTION_FIELD_BUFSIZE];
    MY_dlg_entry_text(SOURCE, dialog_id, CORE_INSERT_RECORD_OPTION_1, index, client, sizeof client);
    MY_dlg_set_text(SOURCE, dialog_id, CORE_INSERT_RECORD_STR_0, client);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* 1 when no solid of the displayed part outside the picked inserts bears
   the number (letter case ignored); else the question about the first that
   does, whose yes makes its layer selectable and highlights it, and 0. */
static int check_same_mr_numbe(const insert_run *run, const char *number) {
  tag_t part = UF_PART_ask_display_part();
  for (tag_t solid = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); solid != NULL_TAG;
       solid = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, solid)) {
    if (!is_solid_body(SOURCE, solid)) continue;
    int picked = 0;
    for (int i = 0; i < run->count && !picked; ++i) picked = run->solids[i] == solid;
    char other[MR_TEXT_BUFSIZE];
    if (picked || !read_obj_string_att_sized(solid, "MR_NUMBER", other, sizeof other)) continue;
    if (strcasecmp(other, number) != 0) continue;
    char texts[3][FRAME_TEXT_BUFSIZE];
    for (int k = 0; k < 3; ++k) {
      char key[32];
      snprintf(key, sizeof key, "check_same_mr_numbe_%02d:", k + 1);
      if (!read_lang_text(key, texts[k], CATALOGUE)) return 0;
    }
    int layer = object_layer(SOURCE, solid);
    char question[3 * FRAME_TEXT_BUFSIZE + MR_TEXT_BUFSIZE + 32];
    snprintf(question, sizeof question, "%s %d %s(%s), %s", texts[0], layer, texts[1], number, texts[2]);
    if (MY_ask_yes_back_no(question)) {
      int status = 0;
      if (layer > 0 && UF_CALL(UF_LAYER_ask_status(layer, &status)) == 0 && status == UF_LAYER_INACTIVE_LAYER)
        UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_ACTIVE_LAYER));
      UF_CALL(UF_DISP_set_highlight(solid, 1));
    }
    return 0;
  }
  return 1;
}

/* The chosen entry's text of an option menu ("" for the empty entry). */
static void option_text(int dialog_id, const char *item, char *text, size_t size) {
  int index = MY_dlg_ask_int(SOURCE, dialog_id, item);
  MY_dlg_entry_text(SOURCE, dialog_id, item, index, text, size);
  if (strcmp(text, EMPTY_ENTRY) == 0) text[0] = '\0';
}

/* The box of a write or removal the host refused (the refusal is in the
   listing window) after the change was taken back whole. */
static const char kTakenBackText[] = "有 NX 调用失败 (见信息窗口), 本次修改已全部撤销!";

/* The record onto every insert, or onto none: a value the host refuses
   (reported) takes the write back. */
static int write_insert_texts(const insert_run *run, char values[6][MR_TEXT_BUFSIZE], int count) {
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0 || mark == 0) return 0;
  for (int i = 0; i < run->count; ++i) {
    int written = 1;
    for (int k = 0; k < 6 && written; ++k) written = set_text_attr_reported(SOURCE, run->solids[i], kStringTitles[k], values[k]);
    if (!written || !MY_set_obj_int_attr(run->solids[i], "MR_COUNT", count)) {
      UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
      return 0;
    }
  }
  return 1;
}

/* The write of OK and Apply: 1 written, 0 refused (nothing written). */
static int write_mr_info_att(int dialog_id, const insert_run *run) {
  for (int i = 0; i < run->count; ++i) {
    char number[MR_TEXT_BUFSIZE];
    if (!read_obj_string_att_sized(run->solids[i], "MR_NUMBER", number, sizeof number) || number[0] == '\0') continue;
    char head[FRAME_TEXT_BUFSIZE], tail[FRAME_TEXT_BUFSIZE];
    if (!read_lang_text("core_insert_record_att_02:", head, CATALOGUE) ||
        !read_lang_text("core_insert_record_att_03:", tail, CATALOGUE))
      return 0;
    char question[2 * FRAME_TEXT_BUFSIZE + MR_TEXT_BUFSIZE + 8];
    snprintf(question, sizeof question, "%s: %s%s", head, number, tail);
    UF_CALL(UF_DISP_set_highlight(run->solids[i], 1));
    int yes = MY_ask_yes_back_no(question);
    UF_CALL(UF_DISP_set_highlight(run->solids[i], 0));
    if (!yes) return 0;
  }
  char values[6][MR_TEXT_BUFSIZE];
  const int failed_reads = MY_dlg_item_failures();
  MY_dlg_ask_text(SOURCE, dialog_id, CORE_INSERT_RECORD_STR_0, values[0], MR_TEXT_BUFSIZE);
  MY_dlg_ask_text(SOURCE, dialog_id, CORE_INSERT_RECORD_STR_2, values[1], MR_TEXT_BUFSIZE);
  MY_dlg_ask_text(SOURCE, dialog_id, CORE_INSERT_RECORD_STR_3, values[2], MR_TEXT_BUFSIZE);
  if (values[2][0] == '\0') return show_catalogue("core_insert_record_att_01:"), 0;
  option_text(dialog_id, CORE_INSERT_RECORD_OPTION_5, values[3], MR_TEXT_BUFSIZE);
  MY_dlg_ask_text(SOURCE, dialog_id, CORE_INSERT_RECORD_WIDE_S_4, values[4], MR_TEXT_BUFSIZE);
  int count = MY_dlg_ask_int(SOURCE, dialog_id, CORE_INSERT_RECORD_INT_4);
  option_text(dialog_id, CORE_INSERT_RECORD_OPTION_4, values[5], MR_TEXT_BUFSIZE);
  int check_unique = MY_dlg_ask_int(SOURCE, dialog_id, CORE_INSERT_RECORD_TOGGLE_7);
  /* a field that could not be read (reported) would be written as empty */
  if (MY_dlg_item_failures() != failed_reads) return MY_show_dialog_item_failure(), 0;
  if (check_unique && !check_same_mr_numbe(run, values[2])) return 0;
  if (!write_insert_texts(run, values, count)) return MY_show_message(kTakenBackText), 0;
  char done[FRAME_TEXT_BUFSIZE];
  if (read_lang_text("core_insert_record_att_04:", done, CATALOGUE))
    MY_dlg_set_label(SOURCE, dialog_id, CORE_INSERT_RECORD_LABEL_8, done);
  return 1;
}

/* OK closes whatever the write gave: a refusal or a failure was said, and a
   failed write was taken back whole. */
static int mr_info_ok_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  write_mr_info_att(dialog_id, (const insert_run *)dialog->user);
  return UF_UI_CB_EXIT_DIALOG;
}

static int mr_info_apply_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  write_mr_info_att(dialog_id, (const insert_run *)dialog->user);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The replacement is asked for first; the point goes on every insert. */
static void set_mr_base_point(const insert_run *run) {
  for (int i = 0; i < run->count; ++i) {
    double old[3];
    if (!read_base_point(run->solids[i], old)) continue;
    MY_disp_temp_point(old);
    UF_CALL(UF_DISP_set_highlight(run->solids[i], 1));
    int yes = MY_ask_yes_back_no(BASE_POINT_OVERWRITE);
    UF_CALL(UF_DISP_set_highlight(run->solids[i], 0));
    if (!yes) return;
  }
  int mode = 0;
  double point[3] = {0, 0, 0};
  if (uc1616(BASE_POINT_CUE, &mode, 0, point) != UF_UI_POINT_GIVEN) return;
  MY_disp_temp_point(point);
  /* all three coordinates on every insert, or the point is taken back */
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0 || mark == 0) return;
  for (int i = 0; i < run->count; ++i)
    for (int k = 0; k < 3; ++k)
      if (!set_real_attr_reported(SOURCE, run->solids[i], kBaseTitles[k], point[k])) {
        UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
        return;
      }
}

static void delete_mr_base_point(const insert_run *run) {
  for (int i = 0; i < run->count; ++i) {
    double point[3];
    if (!read_base_point(run->solids[i], point)) continue;
    MY_disp_temp_point(point);
    if (!MY_ask_yes_back_no(BASE_POINT_DELETE)) return;
    for (int k = 0; k < run->count; ++k)
      for (const char *title : kBaseTitles) delete_obj_real_att(run->solids[k], title);
    break;
  }
  disp_mr_base_points(run->solids, run->count);
}

/* Moves the work layer by step, the old one inactive; 0 after the message
   key when the move would leave 1 to 255, or when the work layer cannot be
   read (listed). */
static int step_work_layer(int step) {
  int work = 0;
  // Read as 0 the step would land on layer 1 whatever the layer was.
  if (UF_CALL(UF_LAYER_ask_work_layer(&work)) != 0) return 0;
  if (step < 0 && work <= 1) return show_catalogue("re_sel_solid_c_02:"), 0;
  if (step > 0 && work >= 255) return show_catalogue("re_sel_solid_c_03:"), 0;
  UF_CALL(UF_LAYER_set_status(work + step, UF_LAYER_WORK_LAYER));
  UF_CALL(UF_LAYER_set_status(work, UF_LAYER_INACTIVE_LAYER));
  return 1;
}

static int re_sel_solid_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  insert_run *run = (insert_run *)dialog->user;
  int done = 1;
  switch (data->value.integer) {
    case 0: {
      char prompt[FRAME_TEXT_BUFSIZE];
      tag_t *solids = NULL;
      int count = 0;
      if (read_lang_text("re_sel_solid_c_01:", prompt, CATALOGUE) && MY_select_solids(&solids, &count, prompt) &&
          count > 0) {
        if (run->solids != NULL) UF_free(run->solids);
        run->solids = solids;
        run->count = count;
        load_mr_info_to_dialog(dialog_id, run);
        disp_mr_base_points(run->solids, run->count);
      } else if (solids != NULL) {
        UF_free(solids);
      }
      break;
    }
    case 2:
    case 3:
      done = step_work_layer(data->value.integer == 2 ? -1 : 1);
      if (done) disp_mr_base_points(run->solids, run->count);
      break;
    case 4: set_mr_base_point(run); break;
    case 5: delete_mr_base_point(run); break;
    default: break;
  }
  char status[FRAME_TEXT_BUFSIZE];
  if (done && read_lang_text("re_sel_solid_c_04:", status, CATALOGUE))
    MY_dlg_set_label(SOURCE, dialog_id, CORE_INSERT_RECORD_LABEL_8, status);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {CORE_INSERT_RECORD_OPTION_1, UF_STYLER_ACTIVATE_CB, client_option_pick_step},
    {CORE_INSERT_RECORD_BLO_7, UF_STYLER_ACTIVATE_CB, re_sel_solid_step},
};

/* The record stays with the open and close steps: the open puts the shop
   system's proposals into it before it is shown, whether the file gave it
   or not. */
static void run_insert_info_dialog(insert_run *run) {
  MY_dialog dialog;
  elecinfo_dialog_init(&dialog, SOURCE, CORE_INSERT_RECORD_DIALOG);
  dialog.open = load_mr_info_dlg;
  dialog.ok = mr_info_ok_step;
  dialog.apply = mr_info_apply_step;
  dialog.cancel = elecinfo_close_step;
  dialog.close = save_mr_info_dlg_state;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.user = run;
  MY_dialog_run(&dialog);
}

/* ---- the three menu functions ---- */

static void set_mr_note_att(void) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("set_mr_note_att_01:", prompt, CATALOGUE)) return;
  insert_run run = {NULL, 0};
  if (!MY_select_solids(&run.solids, &run.count, prompt)) return;
  if (run.count > 0) {
    disp_mr_base_points(run.solids, run.count);
    run_insert_info_dialog(&run);
  }
  if (run.solids != NULL) UF_free(run.solids);
}

/* The listing texts look_mr_note_att_01: .. _08:, read once per load. */
static const char *const kLookKeys[] = {"look_mr_note_att_01:", "look_mr_note_att_02:", "look_mr_note_att_03:",
                                        "look_mr_note_att_04:", "look_mr_note_att_05:", "look_mr_note_att_06:",
                                        "look_mr_note_att_07:", "look_mr_note_att_08:"};
static char s_look_texts[8][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_look_lang = {CATALOGUE, kLookKeys, 8, s_look_texts, 0};

static void list_line(const char *format, const char *label, const char *value) {
  char line[FRAME_TEXT_BUFSIZE + MR_TEXT_BUFSIZE + 16];
  snprintf(line, sizeof line, format, label, value);
  MY_write_listing_window(line);
}

static void look_mr_note_att(void) {
  if (!MY_lang_block_read(&s_look_lang)) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, s_look_texts[0])) return;
  disp_mr_base_points(solids, count);
  int listed = 0;
  for (int i = 0; i < count; ++i) {
    char v[6][MR_TEXT_BUFSIZE];
    for (int k = 0; k < 6; ++k)
      if (!read_obj_string_att_sized(solids[i], kStringTitles[k], v[k], MR_TEXT_BUFSIZE)) v[k][0] = '\0';
    char number[MR_TEXT_BUFSIZE];
    if (!read_obj_string_att_sized(solids[i], "MR_NUMBER", number, sizeof number)) continue;
    int pieces = 0;
    read_obj_int_att(solids[i], "MR_COUNT", &pieces);
    listed = 1;
    MY_write_listing_window("\n\n------------------------------------");
    list_line("\n%s: %s", s_look_texts[1], v[0]);
    list_line("\n%s: %s", s_look_texts[2], v[1]);
    list_line("\n%s: %s", s_look_texts[3], v[2]);
    list_line("\n%s%s", "工件类型: ", v[3]);
    char line[FRAME_TEXT_BUFSIZE + 32];
    snprintf(line, sizeof line, "\n%s: %d", s_look_texts[4], pieces);
    MY_write_listing_window(line);
    list_line("\n%s: %s", s_look_texts[5], v[5]);
    list_line("\n%s: %s", s_look_texts[6], v[4]);
    double point[3];
    if (read_base_point(solids[i], point)) MY_write_listing_window("\n有没定模仁基准(基)点");
  }
  if (!listed) MY_show_message(s_look_texts[7]);
  if (solids != NULL) UF_free(solids);
}

static void delete_mr_note_att(void) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("delete_mr_note_att_01:", prompt, CATALOGUE)) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, prompt)) return;
  disp_mr_base_points(solids, count);
  // The record goes from every picked insert or, at a refused removal
  // (reported), from none.
  UF_UNDO_mark_id_t mark = 0;
  int whole = UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) == 0 && mark != 0;
  for (int i = 0; i < count && whole; ++i) {
    for (const char *title : kStringTitles) whole = whole && delete_obj_string_att(solids[i], title);
    whole = whole && delete_obj_int_att(solids[i], "MR_COUNT");
  }
  if (!whole) {
    if (mark != 0) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    MY_show_message(kTakenBackText);
  }
  if (solids != NULL) UF_free(solids);
}

/* texts, undo mark, menu item functions */
static const elecinfo_menu kMenu = {SOURCE,    CATALOGUE,           {"ufus_01:", "ufus_02:", "ufus_03:"}, "ufus_05:",
                                    "ufus_04:", "core_insert_record", {set_mr_note_att, look_mr_note_att, delete_mr_note_att}};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  elecinfo_run_menu(&kMenu);
  UF_CALL(UF_terminate());
}
