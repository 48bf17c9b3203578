/* spark_gap_count_editor: the spark gaps, counts and the rest of the
   electrode attribute set as a command of its own. A menu offers three
   actions until Back or Cancel: set the attributes of electrodes with the
   spark-gap dialog, list the attributes of picked electrodes in the listing
   window, and delete the attribute set from picked electrodes.
   Entries: ufusr, ufusr_ask_unload (unload at once).
   Reads: lang\spark_gap_count_editor.txt, config.def, temp\spark_gap_count_editor.dat
   (the dialog's remembered record, written back by the spark-gap module).
   Mould inserts (IS_MR) are never handed to the dialog: the attribute set
   belongs on electrodes only, however the electrodes were gathered. */
#define UF_CALL_SOURCE "spark_gap_count_editor"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "kx_win.h"
#include "my_func.h"
#include "spark_gap_module.h"
#include "spark_state.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define EDITOR_CATALOGUE SPARK_CATALOGUE
#define EDITOR_CONFIG SPARK_CONFIG
/* A listing line holds a label and a value of at most a text field each. */
#define LISTING_LINE_BUFSIZE (3 * FRAME_TEXT_BUFSIZE)
#define LISTING_FIRST_OPTIONAL_KEY 45
#define LISTING_KEY_COUNT 56

/* This command's edition of the spark-gap dialog: the remark menu's first
   entry says that it empties the note; the measured blank size starts from
   the electrodes; electrodes gathered from the work layer stay highlighted. */
static const spark_edition kEditorEdition = {"空的(清空)", 1, 0, 0};
static const spark_edition kEditorEditionHighlighted = {"空的(清空)", 1, 1, 0};

static const char *const kMenuKeys[5] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:"};
static char s_menu_texts[5][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_menu_block = {EDITOR_CATALOGUE, kMenuKeys, 5, s_menu_texts, 0};

/* ---- gathering the electrodes ---- */

/* Removes the mould inserts from the list in place and says how many went;
   0 when a body's mark could not be looked up (reported): an insert would
   get the electrodes' attribute set. */
static int drop_mould_inserts(tag_t *solids, int *count) {
  int kept = 0;
  for (int i = 0; i < *count; ++i) {
    const int insert = MY_obj_att_found(solids[i], UF_ATTR_string, "IS_MR");
    if (insert < 0) return 0;
    if (!insert) solids[kept++] = solids[i];
  }
  int dropped = *count - kept;
  *count = kept;
  if (dropped == 0) return 1;
  char text[FRAME_TEXT_BUFSIZE], message[FRAME_TEXT_BUFSIZE + 16];
  if (!read_lang_text("skip_mould_insert_01:", text, EDITOR_CATALOGUE)) return 1;
  snprintf(message, sizeof message, "%s %d", text, dropped);
  MY_show_message(message);
  return 1;
}

/* The shown solid bodies of the work layer, in the order they were listed:
   1 with a host array the caller frees, 0 with none. */
int sel_work_layer_soli(tag_t **solids, int *count) {
  *solids = NULL;
  *count = 0;
  tag_t *shown = NULL;
  int shown_count = 0;
  if (!MY_select_screen_view_soli(&shown, &shown_count) || shown_count == 0) {
    if (shown != NULL) UF_free(shown);
    return 0;
  }
  int work_layer = 0;
  if (UF_CALL(UF_LAYER_ask_work_layer(&work_layer)) != 0) {
    UF_free(shown);
    return 0;
  }
  int on_layer = 0;
  for (int i = 0; i < shown_count; ++i) {
    UF_OBJ_disp_props_t props;
    if (UF_CALL(UF_OBJ_ask_display_properties(shown[i], &props)) == 0 && props.layer == work_layer)
      shown[on_layer++] = shown[i];
  }
  if (on_layer == 0) {
    UF_free(shown);
    return 0;
  }
  int error = 0;
  tag_t *out = (tag_t *)UF_allocate_memory((unsigned)(on_layer * sizeof(tag_t)), &error);
  if (out == NULL || error != 0) {
    UF_free(shown);
    MY_show_catalogue_text("sel_work_layer_soli_01:", EDITOR_CATALOGUE);
    return 0;
  }
  memcpy(out, shown, (size_t)on_layer * sizeof(tag_t));
  UF_free(shown);
  *solids = out;
  *count = on_layer;
  return 1;
}

/* 1 when the remembered dialog record asks for the work layer's solids
   (TOGGLE_78); a missing or short record does not. */
static int remembered_work_layer_choice(void) {
  unsigned char bytes[SPARK_DIALOG_STATE_BYTES];
  if (!MY_read_dialog_state(SPARK_STATE_FILE, bytes, sizeof bytes)) return 0;
  spark_dialog_state state;
  spark_state_decode(bytes, &state);
  return state.kept_toggle_78 != 0;
}

/* ---- action 1: the spark-gap dialog ---- */

static void open_spark_gap_count_dialog(void) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("spark_remark_tag_att_01:", prompt, EDITOR_CATALOGUE)) return;
  tag_t *solids = NULL;
  int count = 0, automatic = 0;
  int sorted = 1;
  if (remembered_work_layer_choice() && sel_work_layer_soli(&solids, &count)) {
    sorted = drop_mould_inserts(solids, &count);
    automatic = sorted && count > 0;
  }
  if (sorted && !automatic) {
    if (solids != NULL) UF_free(solids);
    solids = NULL;
    count = 0;
    if (!MY_select_solids(&solids, &count, prompt)) return;
    if (solids != NULL) sorted = drop_mould_inserts(solids, &count);
  }
  if (!sorted) {
    if (solids != NULL) UF_free(solids);
    return;
  }
  run_spark_gap_module_as(solids, count, automatic ? &kEditorEditionHighlighted : &kEditorEdition);
  if (solids != NULL) UF_free(solids);
}

/* ---- action 2: the attribute listing ---- */

static char s_listing_texts[LISTING_KEY_COUNT][FRAME_TEXT_BUFSIZE];

/* Reads key NN of the listing (01..56) into its slot: 1 when it is there. */
static int read_listing_key(int number) {
  char key[32];
  snprintf(key, sizeof key, "look_elec_not_%02d:", number);
  return read_lang_text(key, s_listing_texts[number - 1], EDITOR_CATALOGUE);
}

static const char *listing_text(int number) { return s_listing_texts[number - 1]; }

static void put(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void put(const char *format, ...) {
  char line[LISTING_LINE_BUFSIZE];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  MY_write_listing_window(line);
}

static int has_real(tag_t body, const char *title, double *value) { return read_obj_real_att(body, title, value); }

static int int_or_zero(tag_t body, const char *title) {
  int value = 0;
  read_obj_int_att(body, title, &value);
  return value;
}

static int has_int(tag_t body, const char *title, int *value) { return read_obj_int_att(body, title, value); }

/* A string attribute that is present and not empty. */
static int has_text(tag_t body, const char *title, char *text) {
  return read_obj_string_att(body, title, text) && text[0] != '\0';
}

static const char *gap_text(double value, char *out) { return MY_format_decimals_trim(value, 3, out); }

static void list_labelled_spark_lines(tag_t body) {
  char number[64];
  double gap = 0;
  int count = 0;
  int middle = int_or_zero(body, "ELEC_MIDDLE_NUMBER");
  if (has_real(body, "ELEC_ROUGH_SPACE", &gap)) put("\n%s %s", listing_text(3), gap_text(gap, number));
  else put("\n%s", listing_text(4));
  if (middle > 0 && has_real(body, "ELEC_MIDDLE_SPACE", &gap)) put("\n%s %s", listing_text(19), gap_text(gap, number));
  if (has_real(body, "ELEC_FINISH_SPACE", &gap)) put("\n%s %s", listing_text(5), gap_text(gap, number));
  else put("\n%s", listing_text(6));
  if (has_int(body, "elec_rough_number", &count)) put("\n%s  %d", listing_text(7), count);
  else put("\n%s", listing_text(8));
  if (middle > 0) put("\n%s  %d", listing_text(20), middle);
  if (has_int(body, "elec_finish_number", &count)) put("\n%s  %d", listing_text(9), count);
  else put("\n%s", listing_text(10));
}

static void list_compact_spark_lines(tag_t body) {
  char number[64];
  double gap = 0;
  int rough = int_or_zero(body, "elec_rough_number");
  int middle = int_or_zero(body, "ELEC_MIDDLE_NUMBER");
  int finish = int_or_zero(body, "elec_finish_number");
  if (has_real(body, "ELEC_ROUGH_SPACE", &gap) && rough > 0)
    put("\n粗公数量: %d  火花位: %s", rough, gap_text(gap, number));
  if (middle > 0 && has_real(body, "ELEC_MIDDLE_SPACE", &gap))
    put("\n中公数量: %d  火花位: %s", middle, gap_text(gap, number));
  if (has_real(body, "ELEC_FINISH_SPACE", &gap) && finish > 0)
    put("\n精公数量: %d  火花位: %s", finish, gap_text(gap, number));
}

static void list_older_spark_lines(tag_t body) {
  char number[64];
  double gap = 0;
  int rough = int_or_zero(body, "t_elec_rough_number");
  int finish = int_or_zero(body, "t_elec_finish_number");
  if (has_real(body, "T_ELEC_ROUGH_SPACE", &gap) && rough > 0) put("\n%s %s", listing_text(11), gap_text(gap, number));
  if (has_real(body, "T_ELEC_FINISH_SPACE", &gap) && finish > 0)
    put("\n%s %s", listing_text(12), gap_text(gap, number));
  if (rough > 0) put("\n%s  %d", listing_text(13), rough);
  if (finish > 0) put("\n%s  %d", listing_text(14), finish);
  put("\n");
}

/* The lines whose keys are read when due; 0 when one is missing (the
   listing stops there). */
static int list_late_lines(tag_t body) {
  char text[FRAME_ATTR_TEXT_BUFSIZE];
  /* attribute, key of its label */
  static const struct {
    const char *title;
    int key;
  } materials[] = {{"ELEC_R_MAT_NAME", 53}, {"ELEC_M_MAT_NAME", 54}, {"ELEC_F_MAT_NAME", 55}, {"ELEC_MAT_NAME", 56}};
  for (const auto &m : materials) {
    if (!has_text(body, m.title, text)) continue;
    if (!read_listing_key(m.key)) return 0;
    put("\n%s: %s", listing_text(m.key), text);
  }
  if (int_or_zero(body, "require_wcut") == 1) put("\n%s", listing_text(17));
  if (int_or_zero(body, "REQUIRE_JK") == 1) put("\n%s", listing_text(44));
  if (int_or_zero(body, "REQUIRE_AVOID") == 1) {
    if (!read_listing_key(51)) return 0;
    put("\n%s", listing_text(51));
  }
  put("\n");
  if (int_or_zero(body, "IS_MIRROR_ELEC") == 1) put("\n%s", listing_text(26));
  if (read_obj_string_att(body, "ELEC_ADD_INLAY_CHAR", text)) {
    if (text[0] == '\0') put("\n装镶件放电");
    else put("\n%s   %s", listing_text(21), text);
  }
  if (read_obj_string_att(body, "ELEC_SUB_INLAY_CHAR", text)) {
    if (text[0] == '\0') put("\n不装镶件放电");
    else put("\n%s  %s", listing_text(22), text);
  }
  /* attribute, key of its label */
  static const struct {
    const char *title;
    int key;
  } production[] = {{"NEW_OR_MODIFY_MODL", 25}, {"ELEC_AGAIN_MACH", 23}, {"ELEC_MACH_TYPE", 24},
                    {"TECHNOLOGY_TYPE", 39},    {"ELEC_NOTE", 18}};
  for (const auto &p : production)
    if (has_text(body, p.title, text)) put("\n%s  %s", listing_text(p.key), text);
  for (int k = 1; k <= 2; ++k) {
    char title[32];
    snprintf(title, sizeof title, "EXTRA_ADD_ATTR_%d", k);
    if (!has_text(body, title, text)) continue;
    if (!read_listing_key(52)) return 0;
    put("\n%s%d:  %s", listing_text(52), k, text);
  }
  if (int_or_zero(body, "USE_INPUT_KL_SIZE") == 1) {
    if (!read_listing_key(45)) return 0;
    put("\n");
    put("\n%s", listing_text(45));
    int by_addition = int_or_zero(body, "INPUT_KL_SIZE_LWH_EXTRA_ADD") == 1;
    if (!read_listing_key(by_addition ? 46 : 47)) return 0;
    put("\n%s", listing_text(by_addition ? 46 : 47));
    static const char *const entered[3] = {"INPUT_KL_SIZE_LEN", "INPUT_KL_SIZE_WIDTH", "INPUT_KL_SIZE_HEIGHT"};
    static const char *const measured[3] = {"INPUT_KL_REAL_SIZE_LEN", "INPUT_KL_REAL_SIZE_WIDTH",
                                            "INPUT_KL_REAL_SIZE_HEIGHT"};
    for (int k = 0; k < 3; ++k) {
      double value = 0, real_size = 0;
      if (!has_real(body, entered[k], &value)) continue;
      if (!read_listing_key(48 + k)) return 0;
      read_obj_real_att(body, measured[k], &real_size);
      char a[64], b[64];
      put("\n%s: %s    ( %s )", listing_text(48 + k), MY_format_decimals(value, 3, a),
          MY_format_decimals(real_size, 3, b));
    }
  }
  if (has_text(body, "MACH_TEMPLATE", text)) put("\n%s  %s", listing_text(31), text);
  put("\n");
  /* attribute, key of its label */
  static const struct {
    const char *title;
    int key;
  } finish_lines[] = {{"R_ELEC_SMOOTH", 32}, {"M_ELEC_SMOOTH", 37}, {"F_ELEC_SMOOTH", 38},
                      {"ELEC_SHAPE", 33},    {"EDM_SWING_TYPE", 36}, {"EDM_CORRESPONDING_MATER", 34}};
  for (const auto &f : finish_lines)
    if (has_text(body, f.title, text)) put("\n%s  %s", listing_text(f.key), text);
  double value = 0;
  char number[64];
  if (has_real(body, "ELEC_EDM_AREA", &value) && value > 0)
    put("\n%s  %s", listing_text(35), MY_format_decimals(value, 3, number));
  if (has_real(body, "ELEC_PLUS_TOL", &value)) put("\n电极加公差:  %s", gap_text(value, number));
  if (has_real(body, "ELEC_MINUS_TOL", &value)) put("\n电极减公差:  %s", gap_text(value, number));
  put("\n-----------------------------------------");
  return 1;
}

/* One electrode's block; 0 when the listing has to stop. */
static int list_one_electrode(tag_t body, int labelled) {
  const axis_face_slots none = {NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG};
  show_solid_axis_faces(&none, &body, 1);
  put("\n");
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(body, name) > 0 && name[0] != '\0') put("\n%s %s\n", listing_text(1), name);
  else put("\n%s\n", listing_text(2));
  const int failed_before = MY_attribute_call_failures();
  if (labelled) list_labelled_spark_lines(body);
  else list_compact_spark_lines(body);
  list_older_spark_lines(body);
  if (!list_late_lines(body)) return 0;
  /* a value that could not be read (reported) was listed as not set: the
     listing stops on it rather than go on as if it were whole */
  if (MY_attribute_call_failures() == failed_before) return 1;
  MY_show_message("电极属性读不出, 信息列表没有完成!");
  return 0;
}

void look_elec_not(void) {
  double layout = 0;
  if (!read_config_value("require_note_not_rf_count:", &layout, EDITOR_CONFIG)) return;
  for (int number = 1; number < LISTING_FIRST_OPTIONAL_KEY; ++number)
    if (!read_listing_key(number)) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, "请选择要查看信息的铜公.")) return;
  for (int i = 0; i < count; ++i)
    if (!list_one_electrode(solids[i], layout != 0)) break;
  if (solids != NULL) UF_free(solids);
}

/* ---- action 3: deleting the attribute set ---- */

/* The attribute set in deletion order: title, type. */
static const struct {
  const char *title;
  int type;
} kElectrodeAttributes[] = {
    {"ELEC_ROUGH_SPACE", UF_ATTR_real},         {"ELEC_FINISH_SPACE", UF_ATTR_real},
    {"elec_rough_number", UF_ATTR_integer},     {"elec_finish_number", UF_ATTR_integer},
    {"T_ELEC_ROUGH_SPACE", UF_ATTR_real},       {"T_ELEC_FINISH_SPACE", UF_ATTR_real},
    {"t_elec_rough_number", UF_ATTR_integer},   {"t_elec_finish_number", UF_ATTR_integer},
    {"elec_type", UF_ATTR_integer},             {"require_wcut", UF_ATTR_integer},
    {"REQUIRE_JK", UF_ATTR_integer},            {"ELEC_NOTE", UF_ATTR_string},
    {"ELEC_MAT_NAME", UF_ATTR_string},          {"ELEC_R_MAT_NAME", UF_ATTR_string},
    {"ELEC_M_MAT_NAME", UF_ATTR_string},        {"ELEC_F_MAT_NAME", UF_ATTR_string},
    {"REQUIRE_AVOID", UF_ATTR_integer},         {"ELEC_MIDDLE_SPACE", UF_ATTR_real},
    {"ELEC_MIDDLE_NUMBER", UF_ATTR_integer},    {"ELEC_ADD_INLAY_CHAR", UF_ATTR_string},
    {"ELEC_SUB_INLAY_CHAR", UF_ATTR_string},    {"ELEC_AGAIN_MACH", UF_ATTR_string},
    {"ELEC_MACH_TYPE", UF_ATTR_string},         {"TECHNOLOGY_TYPE", UF_ATTR_string},
    {"EXTRA_ADD_ATTR_1", UF_ATTR_string},       {"EXTRA_ADD_ATTR_2", UF_ATTR_string},
    {"IS_MIRROR_ELEC", UF_ATTR_integer},        {"USE_INPUT_KL_SIZE", UF_ATTR_integer},
    {"INPUT_KL_SIZE_LWH_EXTRA_ADD", UF_ATTR_integer}, {"INPUT_KL_SIZE_LEN", UF_ATTR_real},
    {"INPUT_KL_SIZE_WIDTH", UF_ATTR_real},      {"INPUT_KL_SIZE_HEIGHT", UF_ATTR_real},
    {"ELEC_EDM_AREA", UF_ATTR_real},            {"R_ELEC_SMOOTH", UF_ATTR_string},
    {"M_ELEC_SMOOTH", UF_ATTR_string},          {"F_ELEC_SMOOTH", UF_ATTR_string},
    {"ELEC_SHAPE", UF_ATTR_string},             {"EDM_CORRESPONDING_MATER", UF_ATTR_string},
    {"MACH_TEMPLATE", UF_ATTR_string},          {"NEW_OR_MODIFY_MODL", UF_ATTR_string},
    {"EDM_SWING_TYPE", UF_ATTR_string},         {"ELEC_PLUS_TOL", UF_ATTR_real},
    {"ELEC_MINUS_TOL", UF_ATTR_real},
};

/* 1 when the attribute is gone (or was never there). */
static int delete_attribute(tag_t body, const char *title, int type) {
  if (type == UF_ATTR_string) return delete_obj_string_att(body, title);
  if (type == UF_ATTR_integer) return delete_obj_int_att(body, title);
  return delete_obj_real_att(body, title);
}

/* 1 when every base face marker of the body is gone. */
static int delete_base_face_markers(tag_t body) {
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 0;
  int count = 0, whole = 1;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) != 0) {
      whole = 0;
      continue;
    }
    whole &= delete_obj_string_att(face, "ELEC_BASE_EDM_FACE");
    whole &= delete_obj_string_att(face, "ELEC_BASE_BOTTOM_FACE");
  }
  UF_MODL_delete_list(&faces);
  return whole;
}

/* 1 only when the user answers "yes". */
static int delete_confirmed(const char *question) {
  char *lines[1] = {(char *)question};
  UF_UI_message_buttons_t buttons;
  memset(&buttons, 0, sizeof buttons);
  buttons.button1 = TRUE;
  buttons.label1 = "yes";
  buttons.response1 = 1;
  buttons.button3 = TRUE;
  buttons.label3 = "no";
  buttons.response3 = 3;
  int response = 0;
  if (UF_CALL(UF_UI_message_dialog("", UF_UI_MESSAGE_WARNING, lines, 1, FALSE, &buttons, &response)) != 0) return 0;
  return response == 1;
}

void delect_elec_note_att(void) {
  char prompt[FRAME_TEXT_BUFSIZE], question[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("delect_elec_note_att_01:", prompt, EDITOR_CATALOGUE) ||
      !read_lang_text("delect_elec_note_att_02:", question, EDITOR_CATALOGUE))
    return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, prompt)) return;
  UF_UNDO_mark_id_t mark = 0;
  // a refused removal takes the others back to this mark: without it none is made
  if (delete_confirmed(question) && MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) {
    int whole = 1;
    for (int i = 0; i < count && whole; ++i) {
      for (const auto &a : kElectrodeAttributes) whole &= delete_attribute(solids[i], a.title, a.type);
      whole &= delete_base_face_markers(solids[i]);
    }
    /* An electrode stripped of half its set would pass for another: a
       removal that failed (reported) takes the others back. */
    if (!whole) {
      UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
      MY_show_message("电极属性没有全部删除, 所选电极保持原样, 请查看信息窗口!");
    }
  }
  if (solids != NULL) UF_free(solids);
}

/* ---- entry ---- */

/* Copies text into a menu entry, cut at a character boundary of code page
   936 when it is longer than the entry. */
static void copy_menu_text(char *out, size_t size, const char *text) {
  size_t used = 0;
  while (text[used] != '\0') {
    size_t step = ((unsigned char)text[used] & 0x80) && text[used + 1] != '\0' ? 2 : 1;
    if (used + step > size - 1) break;
    used += step;
  }
  memcpy(out, text, used);
  out[used] = '\0';
}

/* menu item, its action */
static void (*const kMenuActions[3])(void) = {open_spark_gap_count_dialog, look_elec_not, delect_elec_note_att};

static void run_menu(void) {
  if (!MY_lang_block_read(&s_menu_block)) return;
  char items[3][UF_UI_MENU_ITEM_BUFSIZE];
  for (int i = 0; i < 3; ++i) copy_menu_text(items[i], sizeof items[i], MY_lang_block_text(&s_menu_block, i));
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(MY_lang_block_text(&s_menu_block, 3));
    return;
  }
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  MY_check_apple_ug_ve();
  if (!restrict_nx_versio()) return;
  int chosen = 1;
  for (;;) {
    int answer = uc1603(MY_lang_block_text(&s_menu_block, 4), chosen, items, 3);
    if (answer == UF_UI_BACK || answer == UF_UI_CANCEL || answer < 0) return;
    if (answer < UF_UI_MENU_ITEM_1 || answer > UF_UI_MENU_ITEM_1 + 2) continue;
    chosen = answer - UF_UI_MENU_ITEM_1 + 1;
    kMenuActions[chosen - 1]();
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  run_menu();
  UF_terminate();
}
