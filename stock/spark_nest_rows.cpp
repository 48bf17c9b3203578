/* Lays picked electrodes out in rows of standard blank widths for milling:
   each electrode (or each of its rough, middle and finish pieces) is turned
   to its machining orientation and stood along X with its box centre on its
   row's centre line and its top (reference point or bottom) at Z 0; rows
   follow in +Y. Rows get group names, notes, colours and layers. One undo
   mark, set before the dialog, covers the run.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\spark_nest_rows.txt, D:\kx_conf\config.def,
   D:\kx_conf\config_kl_single_sheet.def, the material library; reads and
   writes D:\kx_conf\temp\spark_nest_rows.dat (the dialog's values). */
#define UF_CALL_SOURCE "spark_nest_rows"

#include <ctype.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <vector>

#include "blanklib.h"
#include "dialog_runner.h"
#include "elec_naming.h"
#include "font_list.h"
#include "geomlib.h"
#include "layout_turns.h"
#include "my_func.h"
#include "spark_nest_rows_dlg_items.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\spark_nest_rows.txt"
#define CONFIG_FILE FRAME_CONF_DIR "\\config.def"
#define KL_CONFIG_FILE FRAME_CONF_DIR "\\config_kl_single_sheet.def"
#define STATE_FILE FRAME_TEMP_DIR "\\spark_nest_rows.dat"
/* The catch-all width appended to the shop's list. */
#define LAST_WIDTH 1000.0
/* Group names are stored with at most this many bytes. */
#define GROUP_NAME_MAX 30
/* The highest layer a row may take. */
#define LAST_ROW_LAYER 255

/* The remembered dialog values, as stored: 344 bytes. */
typedef struct rows_dialog_record {
  double side_small;                  /* REAL_0 */
  double dis;                         /* REAL_1 */
  double wide;                        /* REAL_2 */
  double zz_len;                      /* REAL_3 */
  double height_discrepancy;          /* REAL_5 */
  double single_exceed_len;           /* REAL_7 */
  int elec_high_z_site;               /* RADIO_5 */
  int compute_type;                   /* RADIO_6 */
  int use_not_rmf_count_fk;           /* TOGGLE_8 */
  int use_pw_color;                   /* TOGGLE_12 */
  int pw_only_r_color;                /* CTOL_9 */
  int pw_only_f_color;                /* CTOL_11 */
  int pw_r_f_color;                   /* CTOL_8 */
  int pw_other_color;                 /* CTOL_15 */
  int copy_layer;                     /* TOGGLE_6 */
  int one_groug_one_layer;            /* TOGGLE_23 */
  int auto_assign_group_name;         /* TOGGLE_26 */
  int group_name_init_use_prev;       /* TOGGLE_38 */
  int copy_layer_on;                  /* INT_7 */
  int same_name_select_one;           /* TOGGLE_9 */
  int chamfer_position_y;             /* RADIO_25 */
  int name_r_f_note;                  /* RADIO_26 */
  int r_f_together_pw;                /* TOGGLE_24 */
  int r_f_together_require_in_together; /* TOGGLE_42 */
  int r_f_together_pw_distinguish_color; /* TOGGLE_33 */
  int distinguish_r_color;            /* CTOL_35 */
  int distinguish_m_color;            /* CTOL_37 */
  int distinguish_f_color;            /* CTOL_39 */
  int spark_not_same_separate;        /* TOGGLE_29 */
  int write_name_to_layer_note;       /* TOGGLE_39 */
  int copper_add_pw;                  /* TOGGLE_40 */
  int graphite_add_pw;                /* TOGGLE_41 */
  int gg_not_same_space_add_50;       /* TOGGLE_51 */
  int note_color;                     /* CTOL_45 */
  char group_start_name[80];          /* STR_27 */
  char text_font[104];                /* OPTION_32, the entry's text */
} rows_dialog_record;
static_assert(offsetof(rows_dialog_record, elec_high_z_site) == 48 &&
                  offsetof(rows_dialog_record, note_color) == 156 &&
                  offsetof(rows_dialog_record, group_start_name) == 160 &&
                  offsetof(rows_dialog_record, text_font) == 240 && sizeof(rows_dialog_record) == 344,
              "344-byte record");

#define R rows_dialog_record
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_REAL_FIELD(SPARK_NEST_ROWS_REAL_0, R, side_small, -1e6, 1e6, 1.0, 0),
    MY_REAL_FIELD(SPARK_NEST_ROWS_REAL_1, R, dis, -1e6, 1e6, 13.0, 0),
    MY_REAL_FIELD(SPARK_NEST_ROWS_REAL_2, R, wide, -1e6, 1e6, 30.0, 0),
    MY_REAL_FIELD(SPARK_NEST_ROWS_REAL_3, R, zz_len, -1e6, 1e6, 550.0, 0),
    MY_REAL_FIELD(SPARK_NEST_ROWS_REAL_5, R, height_discrepancy, -1e6, 1e6, 100.0, 0),
    MY_REAL_FIELD(SPARK_NEST_ROWS_REAL_7, R, single_exceed_len, -1e6, 1e6, 1000.0, 0),
    MY_INT_FIELD(SPARK_NEST_ROWS_RADIO_5, R, elec_high_z_site, 0, 2, 0, 0),
    MY_INT_FIELD(SPARK_NEST_ROWS_RADIO_6, R, compute_type, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_8, R, use_not_rmf_count_fk, 1, 0),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_12, R, use_pw_color, 1, 0),
    MY_INT_FIELD(SPARK_NEST_ROWS_CTOL_9, R, pw_only_r_color, -100000, 100000, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(SPARK_NEST_ROWS_CTOL_11, R, pw_only_f_color, -100000, 100000, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(SPARK_NEST_ROWS_CTOL_8, R, pw_r_f_color, -100000, 100000, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(SPARK_NEST_ROWS_CTOL_15, R, pw_other_color, -100000, 100000, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_6, R, copy_layer, 0, 0),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_23, R, one_groug_one_layer, 1, 0),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_26, R, auto_assign_group_name, 1, 0),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_38, R, group_name_init_use_prev, 0, 0),
    MY_INT_FIELD(SPARK_NEST_ROWS_INT_7, R, copy_layer_on, -100000, 100000, 100, 0),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_9, R, same_name_select_one, 1, 0),
    MY_INT_FIELD(SPARK_NEST_ROWS_RADIO_25, R, chamfer_position_y, 0, 2, 0, 0),
    MY_INT_FIELD(SPARK_NEST_ROWS_RADIO_26, R, name_r_f_note, 0, 2, 1, 0),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_24, R, r_f_together_pw, 0, 0),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_42, R, r_f_together_require_in_together, 0, 0),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_33, R, r_f_together_pw_distinguish_color, 1, 0),
    MY_INT_FIELD(SPARK_NEST_ROWS_CTOL_35, R, distinguish_r_color, -100000, 100000, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(SPARK_NEST_ROWS_CTOL_37, R, distinguish_m_color, 1, 216, 29, 0),
    MY_INT_FIELD(SPARK_NEST_ROWS_CTOL_39, R, distinguish_f_color, -100000, 100000, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_29, R, spark_not_same_separate, 0, 0),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_39, R, write_name_to_layer_note, 0, 0),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_40, R, copper_add_pw, 1, 0),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_41, R, graphite_add_pw, 1, 0),
    MY_TOGGLE_FIELD(SPARK_NEST_ROWS_TOGGLE_51, R, gg_not_same_space_add_50, 0, 0),
    MY_INT_FIELD(SPARK_NEST_ROWS_CTOL_45, R, note_color, 1, 216, 1, 0),
    MY_TEXT_FIELD(SPARK_NEST_ROWS_STR_27, R, group_start_name, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(NULL, R, text_font, 0), /* the font menu's entry, set by the command */
};
#undef R
static rows_dialog_record s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, sizeof kFields / sizeof kFields[0], &s_state,
                                 sizeof s_state, 0};

enum {
  TEXT_NO_PART, TEXT_NOT_MODELING, TEXT_PICK, TEXT_NO_MEMORY, TEXT_LAYER_NAMED_1, TEXT_LAYER_NAMED_2,
  TEXT_LAYER_NAMED_3, TEXT_LAYER_UNNAMED_1, TEXT_LAYER_UNNAMED_2, TEXT_COUNT
};
static const char *const kKeys[TEXT_COUNT] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:",
                                              "ufusr_06:", "ufusr_07:", "ufusr_08:", "ufusr_09:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

enum { DLG_SIDE, DLG_SPACING, DLG_ROW_GAP, DLG_LENGTH, DLG_LAYER, DLG_NAME_LONG, DLG_TEXTS };
static const char *const kDlgKeys[DLG_TEXTS] = {"dlg_01:", "dlg_02:", "dlg_03:", "dlg_04:", "dlg_05:", "dlg_06:"};
static char s_dlg_texts[DLG_TEXTS][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_dlg_block = {CATALOGUE, kDlgKeys, DLG_TEXTS, s_dlg_texts, 0};

/* config.def colour key | fallback | catalogue texts of its message | format */
typedef struct colour_key {
  const char *key;
  int fallback;
  const char *text_before;
  const char *text_after;
  const char *format;
} colour_key;
enum { COLOUR_R, COLOUR_F, COLOUR_RF, COLOUR_OTHER, COLOUR_SEPARATOR, COLOUR_KEYS };
static const colour_key kColourKeys[COLOUR_KEYS] = {
    {"pw_only_r_color:", 105, "ufusr_10:", "ufusr_11:", "%s %s 中 %s"},
    {"pw_only_f_color:", 117, "ufusr_12:", "ufusr_13:", "%s %s 中 %s"},
    {"pw_r_f_color:", 114, "ufusr_14:", "ufusr_15:", "%s %s %s"},
    {"pw_other_color:", 87, "ufusr_16:", "ufusr_17:", "%s %s %s"},
    {"pw_other_separ_color:", 155, "ufusr_18:", "ufusr_19:", "%s %s %s"},
};

/* One analysed electrode and its filing keys. */
typedef struct layout_entry {
  spark_layout_record rec;
  int width_class;
} layout_entry;

/* The electrodes of one count triple, in filing order. */
typedef struct count_group {
  int counts[3];
  std::vector<layout_entry> entries;
} count_group;

/* One thing to place: the whole electrode or one piece of it. */
typedef struct layout_piece {
  int kind;      /* 0 whole, 1 rough, 2 middle, 3 finish */
  double gap;
  spark_layout_record rec;
} layout_piece;

/* Everything one run holds. */
typedef struct rows_run {
  int cancelled;
  int colours[COLOUR_KEYS];
  int font_count;                        /* entries of OPTION_32 */
  int font_numbers[FRAME_OPTION_FIELDS]; /* the part's font number of each entry */
  char font_names[FRAME_OPTION_FIELDS][UF_UGFONT_NAME_BUFSIZE + 32];
  int font_entry;                        /* the chosen entry */
  double *widths;                        /* the shop's widths and the catch-all (malloc) */
  int width_count;
  double kl_x_stock;
  row_naming naming;
  char graphite[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int graphite_count;
  char first_material[MAT_NAME_SIZE];
  std::vector<count_group> groups;
  /* the row walk */
  row_cursor cursor;
  int layer_counter;
  int layer_full_told;
  char group_name[96];
  int group_counts[3];
  char label[64];
  double note_size;
  int note_keys_read;
} rows_run;

static rows_run *s_run;

/* ---- configuration ---- */

/* The colour keys of config.def, each outside 1..216 replaced by its
   fallback after a message; 0 when a key is missing. */
static int read_colour_keys(rows_run *run) {
  for (int i = 0; i < COLOUR_KEYS; ++i) {
    // a colour 1 to 216 by its whole part; any other number (0 stands for
    // them) the key's own colour, said below
    run->colours[i] = 0;
    if (!MY_read_config_choice(kColourKeys[i].key, &run->colours[i], CONFIG_FILE, 1, 216, 0)) return 0;
    if (run->colours[i] != 0) continue;
    run->colours[i] = kColourKeys[i].fallback;
    char before[FRAME_TEXT_BUFSIZE], after[FRAME_TEXT_BUFSIZE], text[3 * FRAME_TEXT_BUFSIZE + 16];
    if (!read_lang_text(kColourKeys[i].text_before, before, CATALOGUE) ||
        !read_lang_text(kColourKeys[i].text_after, after, CATALOGUE))
      continue;
    snprintf(text, sizeof text, kColourKeys[i].format, before, CONFIG_FILE, after);
    MY_show_message(text);
  }
  double unused = 0.0;
  return read_config_value("elec_rough_number:", &unused, CONFIG_FILE) &&
         read_config_value("elec_finish_number:", &unused, CONFIG_FILE);
}

/* The row notes' character size (3.5 when not positive); 0 when a key of
   the notes is missing, and then no row note is made. */
static int row_note_size(rows_run *run) {
  if (run->note_keys_read) return run->note_keys_read > 0;
  double size = 0.0, lwh = 0.0;
  int read = read_config_value("sb_pw_elec_name_note_size:", &size, CONFIG_FILE) &&
             read_config_value("sb_pw_elec_name_note_add_l_w_h:", &lwh, CONFIG_FILE);
  run->note_keys_read = read ? 1 : -1;
  run->note_size = size > 0.0 && size < 1000.0 ? size : 3.5;
  return read;
}

/* ---- the font menu ---- */

/* The layout commands' font menu: each name once, blockfont with the
   shop's name for it, and from release 8 Arial Unicode MS added when the
   part lacks it and listed just behind blockfont. */
static const MY_font_list_rules kFontRules = {{" (中文岚拓)", NULL, NULL, NULL}, 1, NULL, 1};

/* The part's fonts as menu entries, the stored one chosen. */
static void fill_font_menu(int dialog_id, rows_run *run) {
  MY_font_list_entry *list = NULL;
  int count = MY_font_menu_fill(UF_CALL_SOURCE, dialog_id, SPARK_NEST_ROWS_OPTION_32, &kFontRules,
                                FRAME_OPTION_FIELDS, s_state.text_font, &list);
  run->font_count = count > 0 ? count : 0;
  for (int i = 0; i < run->font_count; ++i) {
    run->font_numbers[i] = list[i].font;
    MY_copy_text(run->font_names[i], sizeof run->font_names[i], list[i].text);
  }
  free(list);
}

/* ---- dialog ---- */

static void set_sensitive(int dialog_id, const char *item, int on) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, item, on);
}

/* Sensitivity of the items that depend on the toggles, as they stand. */
static void update_sensitivity(int dialog_id) {
  int counts = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, SPARK_NEST_ROWS_TOGGLE_8);
  int colours = counts && MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, SPARK_NEST_ROWS_TOGGLE_12);
  int copy = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, SPARK_NEST_ROWS_TOGGLE_6);
  int naming = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, SPARK_NEST_ROWS_TOGGLE_26);
  int pieces = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, SPARK_NEST_ROWS_TOGGLE_24);
  int piece_colours = pieces && MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, SPARK_NEST_ROWS_TOGGLE_33);
  set_sensitive(dialog_id, SPARK_NEST_ROWS_TOGGLE_12, counts);
  static const char *const kGroupColours[] = {SPARK_NEST_ROWS_CTOL_9,  SPARK_NEST_ROWS_CTOL_11, SPARK_NEST_ROWS_CTOL_8,
                                              SPARK_NEST_ROWS_CTOL_15, SPARK_NEST_ROWS_LABEL_8, SPARK_NEST_ROWS_LABEL_10,
                                              SPARK_NEST_ROWS_LABEL_7, SPARK_NEST_ROWS_LABEL_14};
  for (const char *item : kGroupColours) set_sensitive(dialog_id, item, colours);
  set_sensitive(dialog_id, SPARK_NEST_ROWS_INT_7, copy);
  set_sensitive(dialog_id, SPARK_NEST_ROWS_TOGGLE_23, copy);
  set_sensitive(dialog_id, SPARK_NEST_ROWS_STR_27, naming);
  set_sensitive(dialog_id, SPARK_NEST_ROWS_TOGGLE_42, pieces);
  set_sensitive(dialog_id, SPARK_NEST_ROWS_TOGGLE_33, pieces);
  set_sensitive(dialog_id, SPARK_NEST_ROWS_CTOL_35, piece_colours);
  set_sensitive(dialog_id, SPARK_NEST_ROWS_CTOL_37, piece_colours);
  set_sensitive(dialog_id, SPARK_NEST_ROWS_CTOL_39, piece_colours);
}

static void rows_defaults(MY_dialog *) {
  rows_dialog_record d;
  memset(&d, 0, sizeof d);
  d.side_small = 1.0, d.dis = 13.0, d.wide = 30.0, d.zz_len = 550.0, d.height_discrepancy = 100.0;
  d.single_exceed_len = 1000.0;
  d.use_not_rmf_count_fk = 1, d.use_pw_color = 1, d.one_groug_one_layer = 1, d.auto_assign_group_name = 1;
  d.copy_layer_on = 100, d.same_name_select_one = 1, d.name_r_f_note = 1, d.r_f_together_pw_distinguish_color = 1;
  d.distinguish_m_color = 29, d.copper_add_pw = 1, d.graphite_add_pw = 1, d.note_color = 1;
  snprintf(d.text_font, sizeof d.text_font, "%s", "blockfont (中文岚拓)");
  s_state = d;
}

/* Colours outside 1..216 take their configured values; the start name is
   the part's short name with _1 unless the last one is kept. */
static void repair_record(const rows_run *run) {
  struct {
    int *field;
    int fallback;
  } colours[] = {{&s_state.pw_only_r_color, run->colours[COLOUR_R]},
                 {&s_state.distinguish_r_color, run->colours[COLOUR_R]},
                 {&s_state.pw_only_f_color, run->colours[COLOUR_F]},
                 {&s_state.distinguish_f_color, run->colours[COLOUR_F]},
                 {&s_state.pw_r_f_color, run->colours[COLOUR_RF]},
                 {&s_state.pw_other_color, run->colours[COLOUR_OTHER]},
                 {&s_state.distinguish_m_color, 29},
                 {&s_state.note_color, 1}};
  for (auto &c : colours)
    if (*c.field < 1 || *c.field > 216) *c.field = c.fallback;
  if (!s_state.group_name_init_use_prev || s_state.group_start_name[0] == '\0') {
    char short_name[FRAME_PATH_BUFSIZE];
    MY_ask_display_part_short_name(short_name);
    char name[FRAME_PATH_BUFSIZE + 8];
    snprintf(name, sizeof name, "%s_1", short_name);
    MY_copy_text(s_state.group_start_name, sizeof s_state.group_start_name, name);
  }
}

static int open_rows_dialog(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  rows_run *run = (rows_run *)dialog->user;
  repair_record(run);
  MY_dlg_record_to_dialog(dialog_id, &s_record);
  /* the colours whose fallbacks are configured */
  const struct {
    const char *item;
    int value;
  } colours[] = {{SPARK_NEST_ROWS_CTOL_9, s_state.pw_only_r_color},     {SPARK_NEST_ROWS_CTOL_11, s_state.pw_only_f_color},
                 {SPARK_NEST_ROWS_CTOL_8, s_state.pw_r_f_color},        {SPARK_NEST_ROWS_CTOL_15, s_state.pw_other_color},
                 {SPARK_NEST_ROWS_CTOL_35, s_state.distinguish_r_color}, {SPARK_NEST_ROWS_CTOL_39, s_state.distinguish_f_color}};
  for (const auto &c : colours) MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, c.item, c.value);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, SPARK_NEST_ROWS_STR_27, s_state.group_start_name);
  set_sensitive(dialog_id, SPARK_NEST_ROWS_INT_7, 0);
  fill_font_menu(dialog_id, run);
  update_sensitivity(dialog_id);
  UF_CALL(UF_UI_set_prompt("设置排位参数, 按确定选择电极"));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int toggle_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  update_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The font entry shown, kept in the record by its text. */
static void read_font_entry(int dialog_id, rows_run *run) {
  if (run->font_count == 0) return;
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, SPARK_NEST_ROWS_OPTION_32);
  if (entry < 0 || entry >= run->font_count) return;
  run->font_entry = entry;
  MY_copy_text(s_state.text_font, sizeof s_state.text_font, run->font_names[entry]);
}

static int refuse(const char *text) {
  MY_show_message(text);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int rows_ok(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  rows_run *run = (rows_run *)dialog->user;
  if (!MY_lang_block_read(&s_dlg_block)) return UF_UI_CB_CONTINUE_DIALOG;
  if (s_state.side_small < 0) return refuse(s_dlg_texts[DLG_SIDE]);
  if (s_state.dis < 0) return refuse(s_dlg_texts[DLG_SPACING]);
  if (s_state.wide < 0) return refuse(s_dlg_texts[DLG_ROW_GAP]);
  if (!(s_state.zz_len > 0)) return refuse(s_dlg_texts[DLG_LENGTH]);
  if (s_state.copy_layer) {
    if (s_state.copy_layer_on < 1 || s_state.copy_layer_on > 256) return refuse(s_dlg_texts[DLG_LAYER]);
    int status = 0;
    if (UF_CALL(UF_LAYER_ask_status(s_state.copy_layer_on, &status)) == 0 && status != UF_LAYER_WORK_LAYER &&
        status != UF_LAYER_ACTIVE_LAYER)
      UF_CALL(UF_LAYER_set_status(s_state.copy_layer_on, UF_LAYER_ACTIVE_LAYER));
  }
  if (s_state.auto_assign_group_name) {
    for (char *c = s_state.group_start_name; *c; ++c) *c = (char)toupper((unsigned char)*c);
    MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, SPARK_NEST_ROWS_STR_27, s_state.group_start_name);
    size_t len = strlen(s_state.group_start_name);
    if (len > GROUP_NAME_MAX) return refuse(s_dlg_texts[DLG_NAME_LONG]);
    unsigned char last = len > 0 ? (unsigned char)s_state.group_start_name[len - 1] : 0;
    if (!isalnum(last)) {
      char text[FRAME_TEXT_BUFSIZE];
      if (read_lang_text("dlg_07:", text, CATALOGUE)) MY_show_message(text);
      return UF_UI_CB_CONTINUE_DIALOG;
    }
  }
  read_font_entry(dialog_id, run);
  if (run->font_count > 0) set_drf_text_font(run->font_entry + 1, run->font_numbers[run->font_entry]);
  return UF_UI_CB_EXIT_DIALOG;
}

static int rows_cancel(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  ((rows_run *)dialog->user)->cancelled = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

static int rows_close(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  read_font_entry(dialog_id, (rows_run *)dialog->user);
  return UF_UI_CB_EXIT_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {SPARK_NEST_ROWS_TOGGLE_8, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {SPARK_NEST_ROWS_TOGGLE_12, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {SPARK_NEST_ROWS_TOGGLE_6, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {SPARK_NEST_ROWS_TOGGLE_26, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {SPARK_NEST_ROWS_TOGGLE_24, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {SPARK_NEST_ROWS_TOGGLE_33, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
};

/* ---- analysis and filing ---- */

static double extent(const spark_layout_record *rec, int axis) {
  return rec->elec_box_max[axis] - rec->elec_box_min[axis];
}


/* Whether the electrode's material lets it take part: graphite names (a
   listed word inside the name) by TOGGLE_41, any other by TOGGLE_40. */
static int material_takes_part(const rows_run *run, const spark_attr_record &attrs) {
  const char *names[] = {attrs.f_mat_name, attrs.m_mat_name, attrs.r_mat_name, attrs.mat_name,
                         run->first_material};
  const char *name = "";
  for (const char *n : names)
    if (n[0] != '\0') {
      name = n;
      break;
    }
  if (name[0] == '\0') return 1;
  for (int i = 0; i < run->graphite_count; ++i)
    if (run->graphite[i][0] != '\0' && strstr(name, run->graphite[i]) != NULL) return s_state.graphite_add_pw;
  return s_state.copper_add_pw;
}

static int analyse(tag_t solid, spark_layout_record *rec) {
  static const int kMethods[3] = {1, 2, 4};
  for (int i = 0; i < 3; ++i) {
    int done = s_state.compute_type == 0 ? MY_analy_elec_pw_data(solid, rec, kMethods[i])
                                         : MY_analy_elec_pw_data_dist(solid, rec, kMethods[i]);
    if (done) return 1;
  }
  return 0;
}

/* 1 when the marked EDM-direction face is slanted in all three axes. */
static int slanted_edm_face(tag_t solid, tag_t *face) {
  int dir = 0;
  double point[3], normal[3];
  if (MY_get_elec_edm_dir_face(solid, face, &dir, point) != 1 || *face == NULL_TAG) return 0;
  if (!MY_ask_face_mid_point_normal(*face, point, normal)) return 0;
  for (int a = 0; a < 3; ++a)
    if (MY_double_abs(normal[a]) <= 0.005) return 0;
  return 1;
}

/* The record of an electrode without base bottom face: from its box,
   burning along +Z; 0 when no box can be had. */
static int box_record(tag_t solid, spark_layout_record *rec) {
  char name[UF_OBJ_NAME_BUFSIZE] = "", line[512];
  UF_OBJ_disp_props_t props;
  props.layer = 0;
  UF_CALL(UF_OBJ_ask_display_properties(solid, &props));
  if (MY_read_object_name(solid, name) <= 0) snprintf(name, sizeof name, "%s", "无");   // a failed read is reported
  snprintf(line, sizeof line, "\n第 %d 层中(名称为: %s)的电极, 找不到基准台底面, 放电方向将设为上视图.", props.layer,
           name);
  MY_write_listing_window(line);
  double min[3], max[3];
  if (!MY_solid_box_dist_method(solid, min, max) && !MY_solid_box_iso(solid, min, max) &&
      !MY_solid_box_edge_box(solid, min, max))
    return 0;
  MY_init_elec_pw_data(rec);
  rec->elec_tag = solid;
  rec->elec_dir = 1;
  rec->abnormal_elec = 1;
  for (int a = 0; a < 3; ++a) {
    rec->elec_box_min[a] = min[a];
    rec->elec_box_max[a] = max[a];
    rec->elec_center[a] = (min[a] + max[a]) / 2.0;
  }
  rec->elec_point[0] = rec->elec_center[0];
  rec->elec_point[1] = rec->elec_center[1];
  rec->elec_point[2] = min[2];
  return fill_elec_spark_counts(rec);
}

/* Turns the analysed electrode (or its copy) to its machining orientation
   by the first rule that applies; 0 ends the command. */
static int orient(tag_t solid, int analysed, spark_layout_record *rec) {
  layout_turn_settings settings = {s_state.compute_type, CATALOGUE, s_state.chamfer_position_y};
  int copy = s_state.copy_layer, layer = s_state.copy_layer_on;
  tag_t face = NULL_TAG;
  if (analysed && slanted_edm_face(solid, &face))
    return align_elec_to_base_edges(&settings, solid, face, rec, copy, layer) &&
           spark_nest_rows_rotat(&settings, rec, NULL, 0, 0, 0, NULL);
  if (!analysed) {
    tag_t bottom = NULL_TAG, edm = NULL_TAG;
    int candidates = 0;
    // a failed read (listed) is no electrode without a bottom face: its box
    // would turn it another way
    if (MY_get_elec_bot_and_edm_face_any(solid, &bottom, &edm, &candidates) < 0) return 0;
    if (bottom != NULL_TAG)
      return align_elec_to_base_edges(&settings, solid, bottom, rec, copy, layer) &&
             spark_nest_rows_rotat(&settings, rec, NULL, 0, 0, 0, NULL);
    if (!box_record(solid, rec)) return 0;
    if (copy && !spark_nest_rows_rotat(&settings, rec, NULL, 0, 1, layer, NULL)) return 0;
    return copy ? 1 : spark_nest_rows_rotat(&settings, rec, NULL, 0, 0, 0, NULL);
  }
  int marked = 0;
  if (read_obj_int_att(solid, "HAVE_SET_SOLID_FACE_AXIS", &marked) && marked != 0)
    return spark_nest_rows_rotate_set_solid_face_axi(&settings, rec, copy, layer);
  return spark_nest_rows_rotat(&settings, rec, NULL, 0, copy, layer, NULL);
}

/* Files the entry into its count group, behind every entry it does not
   come before (width class, then height). */
static void file_entry(rows_run *run, const layout_entry &entry) {
  int counts[3] = {entry.rec.rough_count, entry.rec.middle_count, entry.rec.finish_count};
  count_group *group = NULL;
  for (count_group &g : run->groups)
    if (!s_state.use_not_rmf_count_fk || memcmp(g.counts, counts, sizeof counts) == 0) {
      group = &g;
      break;
    }
  if (group == NULL) {
    run->groups.push_back(count_group());
    group = &run->groups.back();
    memcpy(group->counts, counts, sizeof counts);
  }
  /* heights compared at 2 decimals: a turned body's box carries rounding noise */
  double height = MY_round_to_decimals(extent(&entry.rec, 2), 2);
  size_t at = group->entries.size();
  while (at > 0) {
    const layout_entry &before = group->entries[at - 1];
    double h = MY_round_to_decimals(extent(&before.rec, 2), 2);
    if (before.width_class < entry.width_class || (before.width_class == entry.width_class && h <= height)) break;
    --at;
  }
  group->entries.insert(group->entries.begin() + (long)at, entry);
}

/* Analyses, orients and files one picked electrode; 0 ends the command. */
static int take_electrode(rows_run *run, tag_t solid) {
  // a material name that cannot be read is no name: it would take a graphite
  // electrode in with the copper ones
  spark_attr_record attrs;
  if (!MY_read_elec_attr_record(solid, &attrs)) return 0;
  if (!material_takes_part(run, attrs)) return 1;
  layout_entry entry;
  memset(&entry, 0, sizeof entry);
  int analysed = analyse(solid, &entry.rec);
  // counts that cannot be read would file the electrode with the wrong
  // copies and letter its gaps as 0
  if (analysed && !fill_elec_spark_counts(&entry.rec)) return 0;
  if (!s_state.copy_layer) MY_remove_parameters(&solid, 1, MY_PARMS_OBJECT | MY_PARMS_BODY);  // it is about to be moved
  if (!analysed) entry.rec.elec_tag = solid;
  if (!orient(solid, analysed, &entry.rec)) return 0;
  entry.width_class = layout_width_class(run->widths, run->width_count,
                                         entry.rec.elec_box_max[1] - entry.rec.elec_box_min[1], s_state.side_small);
  entry.rec.next = NULL;
  file_entry(run, entry);
  return 1;
}

/* ---- the row walk ---- */

static void temporary_props(UF_OBJ_disp_props_t *props, int colour) {
  memset(props, 0, sizeof *props);
  UF_CALL(UF_LAYER_ask_work_layer(&props->layer));
  props->color = colour;
  props->line_width = UF_OBJ_WIDTH_NORMAL;
}

static void show_row_size_text(const double point[3], const char *text) {
  tag_t top = NULL_TAG;
  UF_CALL(UF_OBJ_cycle_by_name("top", &top));
  UF_OBJ_disp_props_t props;
  temporary_props(&props, 7);
  double at[3] = {point[0], point[1], point[2]};
  UF_CALL(UF_DISP_display_temporary_text(top, UF_DISP_USE_ACTIVE_PLUS, text, at, UF_DISP_TOPCENTER, &props, 5.0, 0));
}

static void show_row_separator_line(const double start[3], const double end[3]) {
  UF_OBJ_disp_props_t props;
  temporary_props(&props, 155);
  double a[3] = {start[0], start[1], start[2]}, b[3] = {end[0], end[1], end[2]};
  UF_CALL(UF_DISP_display_temporary_line(NULL_TAG, UF_DISP_USE_WORK_VIEW, a, b, &props));
}

/* The size note of the closing row (size, then the label) and its
   temporary size text. */
static void close_row(rows_run *run) {
  char text[256], size_only[256];
  const char *label = s_state.use_not_rmf_count_fk ? run->label : "";
  row_size_text(&run->cursor, label, text, sizeof text);
  row_size_text(&run->cursor, "", size_only, sizeof size_only);
  double text_at[3] = {-50.0, run->cursor.centre_y, 0.0}, note_at[3] = {-20.0, run->cursor.centre_y, 0.0};
  show_row_size_text(text_at, text);
  if (!row_note_size(run)) return;
  const char *lines[2] = {size_only, label};
  tag_t note = NULL_TAG;
  layout_note_at(lines, label[0] != '\0' ? 2 : 1, note_at, run->note_size, s_state.note_color, &note);
}

/* A new row's layer, name and name note. 0 when the name cannot be made. */
static int start_row(rows_run *run) {
  if (s_state.copy_layer && s_state.one_groug_one_layer) {
    if (run->layer_counter < LAST_ROW_LAYER) {
      run->layer_counter++;
    } else if (!run->layer_full_told) {
      run->layer_full_told = 1;
      char text[FRAME_TEXT_BUFSIZE], line[FRAME_TEXT_BUFSIZE + 4];
      if (read_lang_text("ufusr_20:", text, CATALOGUE)) {
        snprintf(line, sizeof line, "\n%s", text);
        MY_write_listing_window(line);
      }
    }
  }
  if (!s_state.auto_assign_group_name) return 1;
  if (!row_naming_next(&run->naming, run->group_name, sizeof run->group_name)) {
    MY_show_catalogue_text("get_number_merge_nam_01:", CATALOGUE);
    return 0;
  }
  char cut[GROUP_NAME_MAX + 1];
  layout_cut_group_name(run->group_name, GROUP_NAME_MAX, cut, sizeof cut);
  snprintf(run->group_name, sizeof run->group_name, "%s", cut);
  if (row_note_size(run)) {
    const char *lines[1] = {run->group_name};
    double at[3] = {-20.0, run->cursor.centre_y, -30.0};
    tag_t note = NULL_TAG;
    layout_note_at(lines, 1, at, run->note_size, s_state.note_color, &note);
  }
  if (s_state.copy_layer && s_state.one_groug_one_layer && s_state.write_name_to_layer_note)
    set_elec_layer_category(UF_CALL_SOURCE, run->group_name, run->layer_counter);
  return 1;
}

/* The piece's kind attributes: its own count 1 and gap, the other kinds'
   removed; and its kind's colour. */
static void set_piece_attributes(tag_t body, const layout_piece &piece) {
  /* kind | count title, gap title (set); the other two kinds' titles (removed) */
  static const char *const kTitles[4][2] = {{"", ""},
                                            {"elec_rough_number", "ELEC_ROUGH_SPACE"},
                                            {"ELEC_MIDDLE_NUMBER", "ELEC_MIDDLE_SPACE"},
                                            {"elec_finish_number", "ELEC_FINISH_SPACE"}};
  if (piece.kind < 1 || piece.kind > 3) return;
  for (int k = 1; k <= 3; ++k) {
    if (k == piece.kind) continue;
    delete_obj_int_att(body, kTitles[k][0]);
    delete_obj_real_att(body, kTitles[k][1]);
  }
  MY_set_obj_int_attr(body, kTitles[piece.kind][0], 1);
  set_obj_real_attr(body, kTitles[piece.kind][1], piece.gap);
  if (s_state.r_f_together_pw_distinguish_color) {
    int colours[4] = {0, s_state.distinguish_r_color, s_state.distinguish_m_color, s_state.distinguish_f_color};
    UF_CALL(UF_OBJ_set_color(body, colours[piece.kind]));
  }
}

/* Puts the placed piece on its row's layer; a failure is listed. */
static void put_on_layer(rows_run *run, tag_t body) {
  if (!s_state.copy_layer || s_state.copy_layer_on < 1 || s_state.copy_layer_on > 256) return;
  int layer = s_state.one_groug_one_layer ? run->layer_counter : s_state.copy_layer_on;
  int work = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  if (work != layer) UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_WORK_LAYER));
  if (UF_CALL(UF_OBJ_set_layer(body, layer)) == 0) return;
  char name[UF_OBJ_NAME_BUFSIZE] = "", line[4 * FRAME_TEXT_BUFSIZE];
  const char *lead = s_state.one_groug_one_layer ? "\n" : "";
  const int named = MY_read_object_name(body, name);
  if (named < 0) return;   // reported: no "unnamed" line for it
  if (named > 0) {
    snprintf(line, sizeof line, "%s%s %s %s %d %s", lead, s_texts[TEXT_LAYER_NAMED_1], name,
             s_texts[TEXT_LAYER_NAMED_2], layer, s_texts[TEXT_LAYER_NAMED_3]);
  } else {
    snprintf(line, sizeof line, "%s%s %d %s", lead, s_texts[TEXT_LAYER_UNNAMED_1], layer,
             s_texts[TEXT_LAYER_UNNAMED_2]);
    UF_CALL(UF_DISP_set_highlight(body, 1));
  }
  MY_write_listing_window(line);
}

/* Moves (the last piece of its solid) or copies the piece onto its place
   and gives it what it carries. */
static void place_piece(rows_run *run, const layout_piece &piece, int later, const row_step &step) {
  const spark_layout_record &rec = piece.rec;
  double dz = s_state.elec_high_z_site == 0   ? -rec.elec_box_max[2]
              : s_state.elec_high_z_site == 1 ? -rec.elec_point[2]
                                              : -rec.elec_box_min[2];
  double centre_y = (rec.elec_box_min[1] + rec.elec_box_max[1]) / 2.0;
  double vector[3] = {step.left - rec.elec_box_min[0], step.centre_y - centre_y, dz};
  tag_t source = rec.elec_tag, body = NULL_TAG;
  if (!pw_tran(CATALOGUE, &source, 1, vector, later > 0, &body) || body == NULL_TAG) return;
  if (s_state.r_f_together_pw) set_piece_attributes(body, piece);
  put_on_layer(run, body);
  if (s_state.name_r_f_note != 0) {
    layout_note_settings notes;
    memset(&notes, 0, sizeof notes);
    notes.catalogue = CATALOGUE;
    notes.mode = s_state.name_r_f_note;
    notes.z_site = s_state.elec_high_z_site;
    notes.colour = s_state.note_color;
    spark_layout_record placed = rec;
    placed.elec_tag = body;
    double at[3] = {run->cursor.x - extent(&rec, 0) / 2.0, step.centre_y, 0.0};
    note_elec_name_r(&notes, &placed, body, at, piece.kind);
  }
  if (s_state.auto_assign_group_name) {
    set_obj_string_att(body, "GROUP_ELEC_NAME", run->group_name);
    if (s_state.use_not_rmf_count_fk && !s_state.r_f_together_pw) {
      MY_set_obj_int_attr(body, "GROUP_ELEC_ROUGH_NUMBER", run->group_counts[0]);
      MY_set_obj_int_attr(body, "GROUP_ELEC_MIDDLE_NUMBER", run->group_counts[1]);
      MY_set_obj_int_attr(body, "GROUP_ELEC_FINISH_NUMBER", run->group_counts[2]);
    }
  }
}

/* Lays the collected sub-lists of one width class out; 0 ends the run. */
static int lay_sublists(rows_run *run, std::vector<std::vector<layout_piece>> &sublists, double prev_width,
                        double width) {
  row_rules rules = {s_state.dis,
                     s_state.wide,
                     s_state.zz_len,
                     s_state.height_discrepancy > 0 ? s_state.height_discrepancy : 100.0,
                     s_state.single_exceed_len > 0 ? s_state.single_exceed_len : 1000.0,
                     s_state.r_f_together_pw && s_state.r_f_together_require_in_together,
                     s_state.gg_not_same_space_add_50};
  std::vector<tag_t> order;
  for (const auto &list : sublists)
    for (const layout_piece &p : list) order.push_back(p.rec.elec_tag);
  size_t index = 0;
  for (const auto &list : sublists) {
    row_walk_start_sublist(&run->cursor, &rules, prev_width, width);
    prev_width = width;
    for (size_t i = 0; i < list.size(); ++i, ++index) {
      const layout_piece &piece = list[i];
      int later = 0;
      for (size_t j = index + 1; j < order.size(); ++j) later += order[j] == piece.rec.elec_tag;
      double ext[3] = {extent(&piece.rec, 0), extent(&piece.rec, 1), extent(&piece.rec, 2)};
      row_cursor before = run->cursor;
      row_step step;
      row_walk_place(&run->cursor, &rules, width, ext, later, i == 0, &step);
      if (step.close_before) {
        row_cursor after = run->cursor;
        run->cursor = before;
        close_row(run);
        run->cursor = after;
      }
      if (step.new_row && !start_row(run)) return 0;
      place_piece(run, piece, later, step);
    }
    close_row(run);
    double ys = run->cursor.centre_y + width / 2.0 + s_state.wide / 2.0 + (s_state.gg_not_same_space_add_50 ? 25.0 : 0.0);
    double start[3] = {0.0, ys, 0.0}, end[3] = {run->cursor.x + 2.0 * run->kl_x_stock, ys, 0.0};
    show_row_separator_line(start, end);
  }
  return 1;
}

/* The pieces of an entry: one whole electrode, or one per rough, middle
   and finish count. */
static void pieces_of(const layout_entry &entry, std::vector<layout_piece> &out) {
  layout_piece piece;
  piece.rec = entry.rec;
  if (!s_state.r_f_together_pw) {
    piece.kind = 0, piece.gap = 0.0;
    out.push_back(piece);
    return;
  }
  const int counts[3] = {entry.rec.rough_count, entry.rec.middle_count, entry.rec.finish_count};
  const double gaps[3] = {entry.rec.rough_space, entry.rec.middle_space, entry.rec.finish_space};
  for (int k = 0; k < 3; ++k)
    for (int n = 0; n < counts[k]; ++n) {
      piece.kind = k + 1, piece.gap = gaps[k];
      out.push_back(piece);
    }
}

/* Whether a piece joins a sub-list whose first piece is first (separate
   sub-lists per gap). */
static int same_gaps(const layout_piece &piece, const layout_piece &first) {
  if (piece.kind != 0) return first.gap == piece.gap;
  const spark_layout_record &a = piece.rec, &b = first.rec;
  if (a.rough_count > 0 && a.rough_space != b.rough_space) return 0;
  if (a.middle_count > 0 && a.middle_space != b.middle_space) return 0;
  return a.finish_count <= 0 || a.finish_space == b.finish_space;
}

static void collect_piece(std::vector<std::vector<layout_piece>> &sublists, const layout_piece &piece) {
  if (!s_state.spark_not_same_separate) {
    if (sublists.empty()) sublists.emplace_back();
    sublists[0].push_back(piece);
    return;
  }
  for (auto &list : sublists)
    if (same_gaps(piece, list[0])) {
      list.push_back(piece);
      return;
    }
  sublists.emplace_back(1, piece);
}

/* The groups' colour of an entry's solid (whole electrodes only). */
static void colour_by_group(const layout_entry &entry) {
  if (!s_state.use_not_rmf_count_fk || s_state.r_f_together_pw || !s_state.use_pw_color) return;
  int r = entry.rec.rough_count, m = entry.rec.middle_count, f = entry.rec.finish_count;
  int colour = s_state.pw_other_color;
  if (r == 1 && m == 0 && f == 0) colour = s_state.pw_only_r_color;
  else if (r == 0 && m == 0 && f == 1) colour = s_state.pw_only_f_color;
  else if (r == 1 && m == 0 && f == 1) colour = s_state.pw_r_f_color;
  UF_CALL(UF_OBJ_set_color(entry.rec.elec_tag, colour));
}

/* Walks one group: its short electrodes, then its long ones. */
static int walk_group(rows_run *run, const count_group &group, double *prev_width) {
  memcpy(run->group_counts, group.counts, sizeof group.counts);
  run->label[0] = '\0';
  if (s_state.use_not_rmf_count_fk)
    row_group_label(group.counts[0], group.counts[1], group.counts[2], run->label, sizeof run->label);
  double long_length = s_state.single_exceed_len > 0 ? s_state.single_exceed_len : 1000.0;
  std::vector<const layout_entry *> ordered;
  for (int pass = 0; pass < 2; ++pass)
    for (const layout_entry &e : group.entries)
      if ((MY_round_to_decimals(extent(&e.rec, 0), 2) >= long_length) == (pass == 1)) ordered.push_back(&e);
  std::vector<std::vector<layout_piece>> sublists;
  for (size_t i = 0; i < ordered.size(); ++i) {
    const layout_entry &entry = *ordered[i];
    std::vector<layout_piece> pieces;
    pieces_of(entry, pieces);
    for (const layout_piece &p : pieces) collect_piece(sublists, p);
    colour_by_group(entry);
    int last_of_class = i + 1 == ordered.size() || ordered[i + 1]->width_class != entry.width_class;
    if (!last_of_class) continue;
    double width = run->widths[entry.width_class];
    if (!lay_sublists(run, sublists, *prev_width, width)) return 0;
    sublists.clear();
    *prev_width = width;
  }
  return 1;
}

/* The groups in layout order: the fixed triples first, then the others as
   opened. */
static void order_groups(rows_run *run) {
  if (!s_state.use_not_rmf_count_fk) return;
  std::vector<count_group> ordered;
  for (int rank = 0; rank <= 100; ++rank)
    for (const count_group &g : run->groups)
      if (row_group_rank(g.counts[0], g.counts[1], g.counts[2]) == rank) ordered.push_back(g);
  run->groups.swap(ordered);
}

static void walk_rows(rows_run *run) {
  int work = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  run->layer_counter = s_state.copy_layer_on - 1;
  memset(&run->cursor, 0, sizeof run->cursor);
  run->cursor.first_sublist = 1;
  double prev_width = 0.0;
  for (const count_group &group : run->groups)
    if (!walk_group(run, group, &prev_width)) break;
  int now = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&now));
  if (now != work) UF_CALL(UF_LAYER_set_status(work, UF_LAYER_WORK_LAYER));
}

/* ---- the run ---- */

/* After OK: naming, widths, the pick and the graphite names; 0 ends. */
static int prepare(rows_run *run, tag_t **solids, int *count) {
  if (s_state.auto_assign_group_name && !row_naming_start(s_state.group_start_name, &run->naming)) {
    MY_show_catalogue_text("ufusr_21:", CATALOGUE);
    return 0;
  }
  if (!read_elec_materia(CATALOGUE, &run->widths, &run->width_count)) return 0;
  run->widths[run->width_count++] = LAST_WIDTH; /* the reader leaves a slot for it */
  double z_stock = 0.0;
  // the blank's stock beyond the electrode, millimetres either way
  if (!MY_read_config_value_strict("kl_x_stock:", &run->kl_x_stock, KL_CONFIG_FILE, -1000, 1000) ||
      !MY_read_config_value_strict("kl_z_stock:", &z_stock, KL_CONFIG_FILE, -1000, 1000))
    return 0;
  int picked = s_state.same_name_select_one ? remove_same_nam(solids, count, s_texts[TEXT_PICK])
                                            : MY_select_solids(solids, count, s_texts[TEXT_PICK]);
  if (!picked || *count == 0) return 0;
  char list[FRAME_TEXT_BUFSIZE] = "";
  if (!read_config_value_char("distinction_graphite_mat_name_list:", list, CONFIG_FILE)) return 0;
  MY_split_semicolon_list(list, run->graphite, &run->graphite_count);
  return 1;
}

/* The first material of the library names an electrode without one; 0
   when the library cannot be read. */
static int read_first_material(rows_run *run) {
  material_entry *head = NULL;
  if (!read_mat_densit(&head)) return 0;
  if (head != NULL) MY_copy_text(run->first_material, sizeof run->first_material, head->name);
  while (head != NULL) {
    material_entry *next = head->next;
    free(head);
    head = next;
  }
  return 1;
}

static void run_command(void) {
  if (!MY_lang_block_read(&s_block)) return;
  rows_run *run = new rows_run();
  s_run = run;
  int ok = read_first_material(run) && read_colour_keys(run) && restrict_nx_versio();
  int module = 0;
  if (ok && UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(s_texts[TEXT_NO_PART]);
    ok = 0;
  }
  if (ok) {
    MY_check_apple_ug_ve();
    if (UF_CALL(UF_ask_application_module(&module)) != 0 || module != UF_APP_MODELING) {
      MY_show_message(s_texts[TEXT_NOT_MODELING]);
      ok = 0;
    }
  }
  UF_UNDO_mark_id_t mark = 0;
  const int failures_at_start = MY_reported_call_failures();
  // electrodes turned before a failure are turned back to this mark:
  // without it none is turned
  if (ok && !MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) ok = 0;
  if (ok) {
    MY_dialog dialog;
    memset(&dialog, 0, sizeof dialog);
    dialog.source = UF_CALL_SOURCE;
    dialog.dialog_file = SPARK_NEST_ROWS_DIALOG;
    dialog.record = &s_record;
    dialog.state_file = STATE_FILE;
    dialog.save_fail_text = "写默认值错误!";
    dialog.defaults = rows_defaults;
    dialog.open = open_rows_dialog;
    dialog.ok = rows_ok;
    dialog.back = rows_cancel;
    dialog.cancel = rows_cancel;
    dialog.close = rows_close;
    dialog.items = kItems;
    dialog.item_count = sizeof kItems / sizeof kItems[0];
    dialog.user = run;
    if (MY_dialog_run(&dialog) != 0 || dialog.response != UF_UI_DIALOG_OK) run->cancelled = 1;
    ok = !run->cancelled;
  }
  tag_t *solids = NULL;
  int count = 0;
  /* the layout L1 only once the user went on: Cancel leaves the part as it was */
  if (ok) MY_open_layout_L1();
  if (ok && prepare(run, &solids, &count)) {
    int filed = 1;
    for (int i = 0; i < count && filed; ++i) filed = take_electrode(run, solids[i]);
    // nothing half-prepared stays: the electrodes turned before are turned back
    if (!filed) layout_take_back(mark, failures_at_start);
    if (filed) {
      order_groups(run);
      walk_rows(run);
    }
  }
  if (solids != NULL) UF_free(solids);
  s_run = NULL;
  free(run->widths);
  delete run;
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run_command();
  UF_CALL(UF_terminate());
}
