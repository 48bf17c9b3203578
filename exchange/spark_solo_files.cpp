/* Writes electrodes one per file: every picked electrode as a copy turned
   into its machining position and moved to the origin, as a part file,
   IGES, STEP and binary STL, optionally with its clamp, base block and the
   mould insert, into a chosen folder (with copper and graphite sub-folders),
   with a list file for outside EDM programs. The electrodes themselves, the
   work coordinate system and the layers are as before when the run ends.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\spark_solo_files.txt, D:\kx_conf\config.def,
   D:\kx_conf\temp\spark_solo_files.dat. Writes the state file whenever the
   dialog closes, the exported files and the list files. */
#define UF_CALL_SOURCE "spark_solo_files"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "spark_solo_files_dlg_kx_items.h"
#include "elec_base_module.h"
#include "exchange.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\spark_solo_files.txt"
#define CONFIG FRAME_CONF_DIR "\\config.def"
#define CREDIT "( Kelto software, kelto@kelto.cn )"

/* ---- the dialog-state record, 112 bytes as stored ---- */

typedef struct solo_dialog_state {
  int naming;              /* RADIO_0: 0 after names, 1 numbered */
  int placing;             /* RADIO_4 */
  int compute_type;        /* RADIO_5 */
  int write_part;          /* TOGGLE_5 */
  int write_xt;            /* TOGGLE_6 */
  int write_iges;          /* TOGGLE_10 */
  int write_step;          /* TOGGLE_11 */
  int write_stl;           /* TOGGLE_13 */
  int one_per_name;        /* TOGGLE_3 */
  int mirror_jx;           /* TOGGLE_21 */
  int colour_edm_face;     /* TOGGLE_7 */
  int edm_face_colour;     /* CTOL_7 */
  int chamfer_position;    /* RADIO_18 */
  int step_protocol;       /* OPTION_13 */
  int list_kind;           /* OPTION_15 */
  int list_per_item;       /* OPTION_20 */
  int no_dir_by_top;       /* TOGGLE_14 */
  int with_clamp;          /* TOGGLE_18 */
  int export_mr;           /* TOGGLE_22 */
  int mr_layer;            /* INT_23 */
  int copper_graphite_dirs;/* TOGGLE_19 */
  int part_preview;        /* TOGGLE_20 */
  int corner_pair;         /* TOGGLE_8 */
  int move_layer;          /* TOGGLE_35 */
  int move_to_layer;       /* INT_36 */
  int unused;              /* kept as read */
  double z_offset;         /* REAL_3 */
} solo_dialog_state;
static_assert(sizeof(solo_dialog_state) == 112, "the stored record is 112 bytes");
static_assert(offsetof(solo_dialog_state, unused) == 100, "offset of the unused word");
static_assert(offsetof(solo_dialog_state, z_offset) == 104, "offset of REAL_3");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kStateFields[] = {
    MY_INT_FIELD(SPARK_SOLO_FILES_RADIO_0, solo_dialog_state, naming, 0, 1, 0, 0),
    MY_INT_FIELD(SPARK_SOLO_FILES_RADIO_4, solo_dialog_state, placing, 0, 3, 1, 0),
    MY_INT_FIELD(SPARK_SOLO_FILES_RADIO_5, solo_dialog_state, compute_type, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_5, solo_dialog_state, write_part, 1, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_6, solo_dialog_state, write_xt, 0, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_10, solo_dialog_state, write_iges, 0, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_11, solo_dialog_state, write_step, 0, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_13, solo_dialog_state, write_stl, 0, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_3, solo_dialog_state, one_per_name, 1, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_21, solo_dialog_state, mirror_jx, 0, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_7, solo_dialog_state, colour_edm_face, 1, 0),
    MY_INT_FIELD(SPARK_SOLO_FILES_CTOL_7, solo_dialog_state, edm_face_colour, 1, 216, 1, 0),
    MY_INT_FIELD(SPARK_SOLO_FILES_RADIO_18, solo_dialog_state, chamfer_position, 0, 6, 0, 0),
    MY_INT_FIELD(SPARK_SOLO_FILES_OPTION_13, solo_dialog_state, step_protocol, 0, 1, 1, 0),
    MY_INT_FIELD(SPARK_SOLO_FILES_OPTION_15, solo_dialog_state, list_kind, 0, 3, 0, 0),
    MY_INT_FIELD(SPARK_SOLO_FILES_OPTION_20, solo_dialog_state, list_per_item, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_14, solo_dialog_state, no_dir_by_top, 1, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_18, solo_dialog_state, with_clamp, 0, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_22, solo_dialog_state, export_mr, 0, 0),
    MY_INT_FIELD(SPARK_SOLO_FILES_INT_23, solo_dialog_state, mr_layer, 1, 256, 240, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_19, solo_dialog_state, copper_graphite_dirs, 0, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_20, solo_dialog_state, part_preview, 0, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_8, solo_dialog_state, corner_pair, 0, 0),
    MY_TOGGLE_FIELD(SPARK_SOLO_FILES_TOGGLE_35, solo_dialog_state, move_layer, 0, 0),
    MY_INT_FIELD(SPARK_SOLO_FILES_INT_36, solo_dialog_state, move_to_layer, 1, 256, 1, 0),
    MY_INT_FIELD(NULL, solo_dialog_state, unused, -2147483647 - 1, 2147483647, 0, 0),
    MY_REAL_FIELD(SPARK_SOLO_FILES_REAL_3, solo_dialog_state, z_offset, -1.0e6, 1.0e6, 0.0, 0),
};
#define STATE_FIELD_COUNT ((int)(sizeof kStateFields / sizeof kStateFields[0]))

static const solo_dialog_state kDefaults = {0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 134, 0, 1,
                                            0, 0, 1, 0, 0, 240, 0, 0, 0, 0, 1, 0, 0.0};

/* ---- the run ---- */

/* What the OK callback hands to the run, and what the run holds. */
typedef struct solo_run {
  solo_dialog_state s;
  char start_name[EXPORT_START_NAME_BUFSIZE];   /* STR_1 */
  char list_name[EXPORT_LIST_NAME_BUFSIZE];     /* STR_21 */
  tag_t inserts[EXPORT_OBJECTS_MAX];
  int insert_count;
  /* during the run */
  int flip;
  int bridge;
  char folder[EXPORT_PATH_BUFSIZE];
  char display_part_file[EXPORT_PATH_BUFSIZE];
  char prefix[EXPORT_START_NAME_BUFSIZE];
  int start_number;
  FILE *list_file;
  char list_path[EXPORT_PATH_BUFSIZE];
  kx_new_file_t *list_temp;
  int list_complete; /* the run went through: its list replaces the old one even when empty */
  int listed;        /* entries written into the shared list */
  int list_unwritten; /* the shared list could not be put in place: a file not written */
  MY_held_entries icam_entries; /* the icam list's, until its head can say how many */
  int list_file_short; /* the file the electrode's entry would name lacks bodies or was not written */
  clamp_entry *clamps;
  clamp_entry *blocks;
  redirected_elec_entry *redirected;
  spark_layout_record *records;
  written_name_list written;
  translator_log_list logs;
  char preview[EXPORT_PREVIEW_MAX][EXPORT_PATH_BUFSIZE];
  int preview_count;
  export_guard guard;
} solo_run;

static solo_run s_run;
static MY_dlg_record s_record = {SOURCE, kStateFields, STATE_FIELD_COUNT, &s_run.s, sizeof s_run.s, 0};

/* Texts ufusr_01 to ufusr_21 of the catalogue. */
enum { TEXT_COUNT = 21 };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static const char *txt(int n) { return s_texts[n - 1]; }

/* 1 when texts first..last could all be read (the reader shows its box). */
static int read_texts(int first, int last) { return MY_export_read_texts(CATALOGUE, s_texts, first, last); }

static void show_key(const char *key) { MY_show_catalogue_text(key, CATALOGUE); }

/* ---- dialog callbacks ---- */

static void set_sensitivities(int dialog_id) {
  int mr = MY_dlg_ask_int(SOURCE, dialog_id, SPARK_SOLO_FILES_TOGGLE_22);
  MY_dlg_set_sensitive(SOURCE, dialog_id, SPARK_SOLO_FILES_INT_23, mr);
  MY_dlg_set_sensitive(SOURCE, dialog_id, SPARK_SOLO_FILES_BLO_24, mr);
  int move = MY_dlg_ask_int(SOURCE, dialog_id, SPARK_SOLO_FILES_TOGGLE_35);
  MY_dlg_set_sensitive(SOURCE, dialog_id, SPARK_SOLO_FILES_INT_36, move);
}

static void solo_defaults(MY_dialog *) { s_run.s = kDefaults; }

static int open_solo_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_text(SOURCE, dialog_id, SPARK_SOLO_FILES_STR_1, "");
  char short_name[FRAME_TEXT_BUFSIZE];
  MY_dlg_set_text(SOURCE, dialog_id, SPARK_SOLO_FILES_STR_21, MY_ask_display_part_short_name(short_name));
  set_sensitivities(dialog_id);
  MY_export_set_dialog_cue(dialog_id, CREDIT);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The solids of a layer into the insert list; 0 after its message. */
static int sel_mr_layer_solids(int layer) {
  s_run.insert_count = 0;
  tag_t object = NULL_TAG;
  for (;;) {
    if (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) != 0 || object == NULL_TAG) break;
    int type = 0, subtype = 0, body_type = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0) continue;
    if (type != UF_solid_type || subtype != 0) continue;
    if (UF_MODL_ask_body_type(object, &body_type) != 0 || body_type != UF_MODL_SOLID_BODY) continue;
    if (s_run.insert_count == EXPORT_OBJECTS_MAX) {
      MY_show_message("模仁实体超过500个, 请减少模仁实体后再导出!");
      s_run.insert_count = 0;
      return 0;
    }
    s_run.inserts[s_run.insert_count++] = object;
  }
  if (s_run.insert_count == 0) {
    MY_show_message("错误! 你所输入的模仁层中没有实体!");
    return 0;
  }
  return 1;
}

/* The run's checks of the dialog's values; 0 after the message of the
   first problem (the dialog stays). */
static int solo_values_acceptable(int dialog_id) {
  char t[4][FRAME_TEXT_BUFSIZE];
  if (!MY_export_read_ok_texts(CATALOGUE, t)) return 1;   // leaves at once, values untaken
  solo_dialog_state *s = &s_run.s;
  char start[FRAME_DIALOG_TEXT_MAX];
  MY_dlg_ask_text(SOURCE, dialog_id, SPARK_SOLO_FILES_STR_1, start, sizeof start);
  if (s->naming == 1 && (!MY_export_numbered_start_acceptable(start, t) || !MY_export_start_name_fits(start))) return 0;
  snprintf(s_run.start_name, sizeof s_run.start_name, "%.31s", start);
  if (s->export_mr && s_run.insert_count == 0) {
    if (s->mr_layer < 1 || s->mr_layer > 256)
      return MY_show_message("没有选择模仁且输入的模仁层不在1-256之内, 请重选输入模仁层."), 0;
    if (!sel_mr_layer_solids(s->mr_layer)) return 0;
  }
  if (!MY_export_formats_acceptable(s->write_part, s->write_xt, s->write_iges, s->write_step, t[3])) return 0;
  char list_name[FRAME_DIALOG_TEXT_MAX];
  MY_dlg_ask_text(SOURCE, dialog_id, SPARK_SOLO_FILES_STR_21, list_name, sizeof list_name);
  if (s->list_kind == 2) {
    snprintf(list_name, sizeof list_name, "ele_icam");
    s->list_per_item = 0;
  }
  if (s->list_kind == 1 && s->list_per_item == 0) {
    if (!list_name[0]) {
      show_key("ok_cb_07:");
      return 0;
    }
    // The list name becomes a file name in the chosen folder.
    if (!MY_export_list_name_fits(list_name)) return 0;
  }
  snprintf(s_run.list_name, sizeof s_run.list_name, "%.400s", list_name);
  return 1;
}

static int solo_dialog_ok(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return solo_values_acceptable(dialog_id) ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int export_mr_toggled(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  set_sensitivities(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int sel_mr_buttons(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (!MY_dlg_ask_int(SOURCE, dialog_id, SPARK_SOLO_FILES_TOGGLE_22)) {
    MY_show_message("请把“连同模仁一起导出”打勾后, 再来选模仁!");
  } else if (MY_dlg_ask_int(SOURCE, dialog_id, SPARK_SOLO_FILES_BLO_24) == 0) {
    tag_t *picked = NULL;
    int count = 0;
    if (MY_select_solids(&picked, &count, "请选择模仁实体.") && count > 0) {
      if (count > EXPORT_OBJECTS_MAX) {
        MY_show_message("模仁实体超过500个, 请减少模仁实体后再导出!");
      } else {
        memcpy(s_run.inserts, picked, sizeof(tag_t) * count);
        s_run.insert_count = count;
        MY_dlg_set_sensitive(SOURCE, dialog_id, SPARK_SOLO_FILES_INT_23, 0);
      }
    }
    if (picked) UF_free(picked);
  } else if (s_run.insert_count > 0) {
    MY_show_message("已选择了模仁了, 不需要再用层!");
  } else {
    tag_t solid = NULL_TAG;
    if (MY_select_single_solid(&solid, "请选择模仁实体."))
      MY_dlg_set_int(SOURCE, dialog_id, SPARK_SOLO_FILES_INT_23, MY_object_layer(solid));
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {SPARK_SOLO_FILES_TOGGLE_22, UF_STYLER_VALUE_CHANGED_CB, export_mr_toggled},
    {SPARK_SOLO_FILES_BLO_24, UF_STYLER_ACTIVATE_CB, sel_mr_buttons},
    {SPARK_SOLO_FILES_TOGGLE_35, UF_STYLER_VALUE_CHANGED_CB, export_mr_toggled},
};

/* 1 when the dialog ended with OK. The file takes what the dialog shows
   whenever it closes; the run goes on with the values OK checked. */
static int run_solo_files_dialog(void) {
  // defaults | open | OK | item steps | saved
  static const export_dialog_steps kSteps = {solo_defaults, open_solo_dialog, solo_dialog_ok,
                                             kItems, (int)(sizeof kItems / sizeof kItems[0]),
                                             MY_DIALOG_SAVE_ON_CLOSE};
  return MY_export_run_dialog(SOURCE, SPARK_SOLO_FILES_DIALOG, &s_record, &kSteps);
}

/* ---- names and locations ---- */

/* Locations of one electrode: 0 main, 1 copper, 2 graphite. 0 when its
   material could not be told (reported): the main folder is no fallback. */
static int electrode_locations(tag_t electrode, int where[3]) {
  where[0] = 1;
  where[1] = where[2] = 0;
  if (!s_run.s.copper_graphite_dirs) return 1;
  int copper = 0, graphite = 0;
  if (!confirm_elec_mat(electrode, CATALOGUE, &copper, &graphite)) return 0;
  where[1] = copper;
  where[2] = graphite;
  where[0] = !copper && !graphite;
  return 1;
}

/* The stem of an electrode's files in a location (folder, location word,
   name or prefix and number, "_JX" for a mirror electrode); 0 when the
   electrode has no name to give (message shown) or it does not fit. */
static int electrode_stem(tag_t electrode, int index, int location, int mirror, char stem[EXPORT_PATH_BUFSIZE]) {
  static const char *const kWords[] = {"", "copper\\", "graphite\\"};
  char name[64];
  if (s_run.s.naming == 0) {
    char own[UF_OBJ_NAME_BUFSIZE];
    const int named = MY_read_object_name(electrode, own);
    if (named < 0) return 0;   // the failed read is in the listing window
    if (named == 0) {
      UF_DISP_set_highlight(electrode, 1);
      MY_show_message(txt(4));
      return 0;
    }
    if (!MY_file_name_is_safe(own)) {
      UF_DISP_set_highlight(electrode, 1);
      MY_show_unsafe_name(own);
      return 0;
    }
    snprintf(name, sizeof name, "%s", own);
  } else {
    snprintf(name, sizeof name, "%s%d", s_run.prefix, s_run.start_number + index);
  }
  int n = snprintf(stem, EXPORT_PATH_BUFSIZE, "%s%s%s%s", s_run.folder, kWords[location], name, mirror ? "_JX" : "");
  // Room for "_NNNN.ext" and the translator's ".log".
  if (n <= 0 || n >= EXPORT_PATH_BUFSIZE - 16) {
    MY_show_message("导出文件的路径太长!");
    return 0;
  }
  return 1;
}

static int is_mirror(tag_t electrode) {
  int mirror = 0;
  if (!s_run.s.mirror_jx) return 0;
  read_obj_int_att(electrode, "IS_MIRROR_ELEC", &mirror);
  return mirror != 0;
}

/* The extensions of one electrode's files in the chosen formats, in
   writing order; the count. */
static int electrode_extensions(const char *exts[4]) {
  return MY_export_extensions(s_run.s.write_part, s_run.s.write_iges, s_run.s.write_step, s_run.s.write_stl, exts);
}

/* The questions before anything is written: existing files of each
   electrode (all its files move to the first name free for every one), and
   part files loaded in the session. 0 ends the run. */
static int pre_pass(const tag_t *electrodes, int count) {
  const char *exts[4];
  int ext_count = electrode_extensions(exts);
  for (int i = 0; i < count; ++i) {
    int where[3];
    if (!electrode_locations(electrodes[i], where)) return 0;
    for (int loc = 0; loc < 3; ++loc) {
      if (!where[loc]) continue;
      char stem[EXPORT_PATH_BUFSIZE], free_stem[EXPORT_PATH_BUFSIZE];
      if (!electrode_stem(electrodes[i], i, loc, is_mirror(electrodes[i]), stem)) return 0;
      int variant = 0;
      if (!MY_first_free_stem(stem, exts, ext_count, NULL, free_stem, &variant)) return 0;
      if (variant > 0) {
        // The question names the first file that is taken.
        int taken = 0;
        char name[EXPORT_PATH_BUFSIZE + 8];
        for (int f = 0; f < ext_count; ++f) {
          snprintf(name, sizeof name, "%.500s.%s", stem, exts[f]);
          if (MY_file_exists(name)) {
            taken = f;
            break;
          }
        }
        char free_name[EXPORT_PATH_BUFSIZE + 8];
        snprintf(free_name, sizeof free_name, "%.500s.%s", free_stem, exts[taken]);
        char question[2 * EXPORT_PATH_BUFSIZE + 2 * FRAME_TEXT_BUFSIZE + 8];
        snprintf(question, sizeof question, "%.511s  %.255s\n%.511s%.255s", name, txt(5), free_name, txt(6));
        if (!MY_export_ask_yes_no("", question)) return 0;
      }
      char part_name[EXPORT_PATH_BUFSIZE + 8];
      snprintf(part_name, sizeof part_name, "%.500s.prt", free_stem);
      if (s_run.s.write_part && MY_export_part_name_is_loaded(part_name)) {
        const char *file = strrchr(part_name, '\\');
        char message[EXPORT_PATH_BUFSIZE + 2 * FRAME_TEXT_BUFSIZE + 8];
        snprintf(message, sizeof message, "%.255s: %.511s %.255s", txt(12), file ? file + 1 : part_name, txt(13));
        MY_show_message(message);
        return 0;
      }
    }
  }
  return 1;
}

/* ---- writing ---- */

/* Writes the export list of one electrode in every chosen format and
   location (where, as electrode_locations tells), all files of a location
   under one free name; *list_path is the file its list entry names,
   *failures counts the files not written. 0 ends the run. */
static int write_electrode_files(tag_t electrode, int index, const int where[3], tag_t *objects, int count,
                                 char list_path[EXPORT_PATH_BUFSIZE], int *failures) {
  list_path[0] = '\0';
  s_run.list_file_short = 0;
  int mirror = is_mirror(electrode);
  const char *exts[4];
  int ext_count = electrode_extensions(exts);
  for (int loc = 0; loc < 3; ++loc) {
    if (!where[loc]) continue;
    char wanted[EXPORT_PATH_BUFSIZE], stem[EXPORT_PATH_BUFSIZE];
    if (!electrode_stem(electrode, index, loc, mirror, wanted)) return 0;
    if (!MY_first_free_stem(wanted, exts, ext_count, &s_run.written, stem, NULL)) return 0;
    if (s_run.s.move_layer) {
      if (s_run.s.move_to_layer < 1 || s_run.s.move_to_layer > 256) {
        MY_write_listing_window("\n 移动到的层只能是 1到256的数字, 层号错误!");
      } else {
        for (int i = 0; i < count; ++i) UF_CALL(UF_OBJ_set_layer(objects[i], s_run.s.move_to_layer));
        UF_CALL(UF_LAYER_set_status(s_run.s.move_to_layer, UF_LAYER_WORK_LAYER));
      }
    }
    int part_on = s_run.s.write_part || (!s_run.bridge && (s_run.s.write_iges || s_run.s.write_step));
    char part_file[EXPORT_PATH_BUFSIZE] = "";
    if (part_on) {
      if (s_run.s.write_part) {
        snprintf(part_file, sizeof part_file, "%.500s.prt", stem);
      } else {
        // Only the translators read it: a work file of its own name.
        char work[EXPORT_PATH_BUFSIZE];
        snprintf(work, sizeof work, "%.500s_kx_", stem);
        if (!MY_first_free_name(work, "prt", &s_run.written, part_file, NULL)) return 0;
      }
      if (!write_part_file(objects, count, part_file)) return 0;
      if (s_run.s.write_part) {
        MY_written_names_add(&s_run.written, part_file);
        if (s_run.s.part_preview && s_run.preview_count < EXPORT_PREVIEW_MAX)
          snprintf(s_run.preview[s_run.preview_count++], EXPORT_PATH_BUFSIZE, "%s", part_file);
        MY_list_export_file(part_file, 1, 0, failures);
      }
    }
    static const char *const kNeutralExt[] = {"igs", "stp"};
    int neutral_on[2] = {s_run.s.write_iges, s_run.s.write_step};
    for (int kind = 0; kind < 2; ++kind) {
      if (!neutral_on[kind]) continue;
      char file[EXPORT_PATH_BUFSIZE + 8];
      snprintf(file, sizeof file, "%.500s.%s", stem, kNeutralExt[kind]);
      neutral_write_result result = {0, 0};
      if (s_run.bridge) {
        bind_neutral_cad_writer(objects, count, stem, s_run.display_part_file, kind, s_run.s.step_protocol, &result);
      } else {
        int batch_kind = kind == 0 ? 0 : (s_run.s.step_protocol == 0 ? 1 : 2);
        // The name was free before: a file there now is the one just written.
        MY_translate_like_batch(batch_kind, part_file, stem, objects, count, &result);
      }
      MY_translator_logs_add(&s_run.logs, stem);
      if (!list_path[0]) {
        snprintf(list_path, EXPORT_PATH_BUFSIZE, "%.500s", file);
        s_run.list_file_short = !result.written || result.refused > 0;
      }
      MY_written_names_add(&s_run.written, file);
      MY_list_export_file(file, result.written, result.refused, failures);
    }
    if (s_run.s.write_stl) {
      char file[EXPORT_PATH_BUFSIZE + 8];
      snprintf(file, sizeof file, "%.500s.stl", stem);
      MY_written_names_add(&s_run.written, file);
      MY_list_export_file(file, MY_write_stl_file(objects, count, file, s_run.guard.temp_csys), 0, failures);
    }
    if (!s_run.s.write_part && part_file[0]) kx_remove(part_file);
    if (!list_path[0] && s_run.s.write_part && part_file[0]) snprintf(list_path, EXPORT_PATH_BUFSIZE, "%s", part_file);
  }
  return 1;
}

/* The record of one electrode; 0 ends the run. */
static int build_record(tag_t electrode, const char *layer_name_none) {
  spark_layout_record *rec = (spark_layout_record *)calloc(1, sizeof *rec);
  if (!rec) {
    MY_show_message(txt(18));
    return 0;
  }
  rec->elec_tag = electrode;
  spark_layout_record **tail = &s_run.records;
  while (*tail) tail = &(*tail)->next;
  if (s_run.s.placing == 0 && !s_run.s.colour_edm_face) {
    *tail = rec;
    return 1;
  }
  int analysed = 0, methods[3] = {1, 2, s_run.s.no_dir_by_top ? 4 : 3};
  for (int i = 0; i < 3 && !analysed; ++i)
    analysed = s_run.s.compute_type ? MY_analy_elec_pw_data_dist(electrode, rec, methods[i])
                                    : MY_analy_elec_pw_data(electrode, rec, methods[i]);
  if (!analysed && !s_run.s.no_dir_by_top) {
    free(rec);
    return 0;
  }
  rec->next = NULL;
  int inclined = 0;
  tag_t edm_dir_face = NULL_TAG;
  int edm_dir = 0;
  double point[3];
  if (MY_get_elec_edm_dir_face(electrode, &edm_dir_face, &edm_dir, point)) {
    double p[3], n[3];
    if (MY_ask_face_mid_point_normal(edm_dir_face, p, n))
      inclined = !MY_equal_in_tol(1.0, MY_double_abs(n[0]), 0.005) && !MY_equal_in_tol(1.0, MY_double_abs(n[1]), 0.005) &&
                 !MY_equal_in_tol(1.0, MY_double_abs(n[2]), 0.005);
  }
  if (!analysed || inclined) {
    tag_t bottom = NULL_TAG, edm = NULL_TAG;
    int candidates = 0;
    // a search cut short by a failed read (listed) is no electrode without
    // a bottom face: turned by the top view its file would be another's
    if (MY_get_elec_bot_and_edm_face_any(electrode, &bottom, &edm, &candidates) < 0) {
      free(rec);
      return 0;
    }
    tag_t turning = bottom != NULL_TAG ? bottom : (inclined ? edm_dir_face : NULL_TAG);
    if (turning != NULL_TAG) {
      redirected_elec_entry *e = (redirected_elec_entry *)calloc(1, sizeof *e);
      if (!e) {
        MY_show_message("无法分配内存, 可能是内存不够的原因!");
        free(rec);
        return 0;
      }
      e->solid = electrode;
      e->bottom_face = turning;
      e->edm_face = edm;
      redirected_elec_entry **rt = &s_run.redirected;
      while (*rt) rt = &(*rt)->next;
      *rt = e;
    } else if (s_run.s.no_dir_by_top) {
      if (!init_elec_node(electrode, rec)) {
        free(rec);
        return 0;
      }
    } else {
      char name[UF_OBJ_NAME_BUFSIZE], line[FRAME_TEXT_BUFSIZE];
      if (MY_read_object_name(electrode, name) <= 0) snprintf(name, sizeof name, "%s", layer_name_none);
      snprintf(line, sizeof line, "\n第 %d 层中(名称为: %s)的电极, 找不到电极方向!", MY_object_layer(electrode), name);
      MY_write_listing_window(line);
      free(rec);
      return 0;
    }
  }
  rec->elec_tag = electrode;
  *tail = rec;
  return 1;
}

static redirected_elec_entry *find_redirected(tag_t electrode) {
  for (redirected_elec_entry *e = s_run.redirected; e; e = e->next)
    if (e->solid == electrode) return e;
  return NULL;
}

/* Turns and places the export list of one electrode; *placed is its
   record after the turn. 0 ends the run. */
static int turn_and_place(tag_t electrode, tag_t *objects, int count, clamp_frame *frame, spark_layout_record *placed) {
  spark_layout_record *rec = find_elec_node(s_run.records, electrode);
  if (!rec) {
    MY_show_message(txt(19));
    return 0;
  }
  *placed = *rec;
  placed->next = NULL;
  placed->elec_tag = objects[0];
  if (s_run.s.placing != 0) {
    redirected_elec_entry *e = find_redirected(electrode);
    if (e) {
      tag_t edm_dir_face = NULL_TAG;
      int dir = 0;
      double p[3];
      if (!MY_turn_by_bottom_face(objects[0], e->bottom_face, objects, count)) {
        MY_show_message("无法确定电极的方向!");
        return 0;
      }
      // The analysis would take the marked EDM face for the burn direction.
      int marked = MY_get_elec_edm_dir_face(objects[0], &edm_dir_face, &dir, p);
      if (marked) delete_obj_int_att(edm_dir_face, "ELEC_EDM_DIR_FACE");
      int ok = MY_analyse_turned_copy(objects[0], placed, s_run.s.compute_type, 2);
      if (marked) MY_set_obj_int_attr(edm_dir_face, "ELEC_EDM_DIR_FACE", 1);
      if (!ok) {
        MY_show_message("无法确定电极的方向!");
        return 0;
      }
      if (frame->used && count > 1) MY_solid_box_dist_method(objects[1], frame->min, frame->max);
    } else {
      turn_settings settings = {s_run.s.chamfer_position, s_run.s.corner_pair, s_run.flip, s_run.s.compute_type,
                                CATALOGUE, electrode};
      if (!MY_turn_export_list(placed, objects, count, &settings, frame)) return 0;
    }
  }
  double t[3] = {0, 0, 0};
  if (s_run.s.placing != 0) {
    for (int k = 0; k < 2; ++k)
      t[k] = frame->used ? -(frame->min[k] + frame->max[k]) / 2 : -placed->elec_center[k];
    if (s_run.s.placing == 1) t[2] = -placed->elec_box_max[2];
    else if (s_run.s.placing == 2) t[2] = -placed->elec_point[2];
    else t[2] = frame->used ? -frame->min[2] : -placed->elec_box_min[2];
    t[2] += s_run.s.z_offset;
  } else if (s_run.s.z_offset != 0.0) {
    t[2] = s_run.s.z_offset;
  } else {
    return 1;
  }
  if (!MY_move_objects(objects, count, t)) return 0;
  for (int k = 0; k < 3; ++k) {
    placed->elec_box_min[k] += t[k];
    placed->elec_box_max[k] += t[k];
  }
  return 1;
}

/* Copies the objects into the export list; 0 when a copy fails. */
static int copy_into(tag_t *sources, int n, tag_t *list, int *count) {
  if (n <= 0) return 1;
  if (*count + n > EXPORT_OBJECTS_MAX) n = EXPORT_OBJECTS_MAX - *count;
  const double zero[3] = {0, 0, 0};
  if (!elec_pw_tran_more_solid(sources, list + *count, zero, n, 2)) return 0;
  for (int i = 0; i < n; ++i) {
    MY_export_guard_add_copy(&s_run.guard, list[*count + i]);
    // The written body carries the name of what it was copied from; a name
    // that cannot be read is reported, and the copy is then not written
    // (export_one counts the reported failures of its copies).
    char name[UF_OBJ_NAME_BUFSIZE];
    if (MY_read_object_name(sources[i], name) > 0) UF_CALL(UF_OBJ_set_name(list[*count + i], name));
  }
  *count += n;
  return 1;
}

/* One electrode from copy to list entry; *failures counts its files not
   written. 0 ends the run. */
/* The electrode's list entry, naming the file list_path; none when that
   file lacks the electrode or was not written (counted with the files). */
static void list_electrode(const char *name, const spark_attr_record *attrs, tag_t copy,
                           const spark_layout_record *placed, const char *list_path) {
  if (s_run.list_file_short) {
    char line[EXPORT_PATH_BUFSIZE + UF_OBJ_NAME_BUFSIZE + 64];
    snprintf(line, sizeof line, "\n文件 %.500s 没有写全, 列表中不写入 %s 的条目!", list_path, name);
    MY_write_listing_window(line);
    return;
  }
  double sizes[3] = {0, 0, 0};
  if (s_run.s.placing == 0) {
    // No analysis was made: the sizes are those of the copy as written.
    double min[3], max[3];
    if (MY_solid_box_dist_method(copy, min, max))
      for (int k = 0; k < 3; ++k) sizes[k] = max[k] - min[k];
  } else {
    for (int k = 0; k < 3; ++k) sizes[k] = placed->elec_box_max[k] - placed->elec_box_min[k];
  }
  list_entry_settings ls = {s_run.s.list_kind, s_run.s.write_iges, s_run.s.write_step, 0, s_run.s.write_part,
                            &s_run.listed, CATALOGUE};
  output_other_wg_forma(&ls, name, attrs, sizes, list_path,
                        s_run.s.list_kind == 2 ? s_run.icam_entries.stream : s_run.list_file);
}

static int export_one(tag_t electrode, int index, int *failures) {
  const int failures_before = MY_reported_call_failures();
  // The electrode's name goes into its files, its list entry and the
  // messages: one that cannot be read (reported) exports nothing of it.
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(electrode, name) < 0) {
    MY_write_listing_window("\n电极的名字读不出, 没有导出!");
    ++*failures;
    return 1;
  }
  // The list's gaps and counts are read before anything is written: a
  // record that cannot be read would list the electrode with none, beside
  // files that were written for it.
  spark_attr_record attrs;
  memset(&attrs, 0, sizeof attrs);
  if (s_run.s.list_kind != 0 && !MY_read_elec_attr_record(electrode, &attrs)) {
    char line[UF_OBJ_NAME_BUFSIZE + 64];
    snprintf(line, sizeof line, "\n电极 %s 的放电数据读不出, 没有导出!", name);
    MY_write_listing_window(line);
    ++*failures;
    return 1;
  }
  // Its folders and its clamp are told before anything is copied: an
  // electrode whose material or clamp could not be read (reported) would go
  // to the main folder, or without its clamp.
  int where[3];
  tag_t clamp = NULL_TAG, block = NULL_TAG;
  clamp_frame frame;
  memset(&frame, 0, sizeof frame);
  if (!electrode_locations(electrode, where) ||
      (s_run.s.with_clamp && !get_clamp_and_z_blan(electrode, s_run.clamps, s_run.blocks, &clamp, &block,
                                                   &frame.used, frame.min, frame.max, CATALOGUE))) {
    char line[UF_OBJ_NAME_BUFSIZE + 64];
    snprintf(line, sizeof line, "\n电极 %s 的材料或夹具读不出, 没有导出!", name);
    MY_write_listing_window(line);
    ++*failures;
    return 1;
  }
  tag_t list[EXPORT_OBJECTS_MAX];
  int count = 0;
  if (!copy_into(&electrode, 1, list, &count)) return 0;
  if (s_run.s.colour_edm_face) {
    redirected_elec_entry *e = find_redirected(electrode);
    spark_layout_record *rec = find_elec_node(s_run.records, electrode);
    if (!e && !rec) {
      MY_show_message(txt(19));
      return 0;
    }
    tag_t face = e ? e->edm_face : rec->elec_edm_face, match = NULL_TAG;
    if (face != NULL_TAG && find_copy_face(face, list[0], &match))
      UF_CALL(UF_OBJ_set_color(match, s_run.s.edm_face_colour));
  }
  if (s_run.s.with_clamp) {
    if (clamp != NULL_TAG && !copy_into(&clamp, 1, list, &count)) return 0;
    if (block != NULL_TAG && !copy_into(&block, 1, list, &count)) return 0;
  }
  if (s_run.s.export_mr) {
    if (!copy_into(s_run.inserts, s_run.insert_count, list, &count)) return 0;
    int layer = MY_object_layer(electrode);
    UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_WORK_LAYER));
    for (int l = 1; l <= 256; ++l)
      if (l != layer) UF_LAYER_set_status(l, UF_LAYER_INACTIVE_LAYER);
  }
  spark_layout_record placed;
  if (!turn_and_place(electrode, list, count, &frame, &placed)) return 0;
  if (MY_reported_call_failures() != failures_before) {
    // A copy not named, coloured or laid out as asked (the failure in the
    // listing window) would pass for the electrode's own: it is not written.
    char line[UF_OBJ_NAME_BUFSIZE + 64];
    snprintf(line, sizeof line, "\n电极 %s 的副本没有完整做成, 没有导出!", name);
    MY_write_listing_window(line);
    ++*failures;
    MY_export_guard_delete_copies(&s_run.guard);
    return 1;
  }
  char list_path[EXPORT_PATH_BUFSIZE];
  if (!write_electrode_files(electrode, index, where, list, count, list_path, failures)) return 0;
  if (s_run.s.list_kind != 0) list_electrode(name, &attrs, list[0], &placed, list_path);
  MY_export_guard_delete_copies(&s_run.guard);
  return 1;
}

/* Opens the shared list file when the kind has one; 0 ends the run. */
static int open_list_file(void) {
  if (!((s_run.s.list_kind == 1 && s_run.s.list_per_item == 0) || s_run.s.list_kind == 2)) return 1;
  const char *ext = s_run.s.list_kind == 1 ? "jmml" : "ini";
  int n = snprintf(s_run.list_path, sizeof s_run.list_path, "%s%s.%s", s_run.folder, s_run.list_name, ext);
  if (n <= 0 || n >= 500) {
    MY_show_message("列表文件的路径太长!");
    return 0;
  }
  if (MY_file_exists(s_run.list_path)) {
    char question[EXPORT_PATH_BUFSIZE + 2 * FRAME_TEXT_BUFSIZE + 8];
    snprintf(question, sizeof question, "%.255s %.511s %.255s", txt(14), s_run.list_path, txt(15));
    if (!MY_export_ask_yes_no(txt(16), question)) return 0;
  }
  s_run.list_file = MY_list_file_open(s_run.list_path, &s_run.list_temp);
  if (!s_run.list_file || (s_run.s.list_kind == 2 && !MY_held_entries_open(&s_run.icam_entries))) {
    MY_show_message(txt(17));
    return 0;
  }
  return 1;
}

/* The icam list's head, with the number of entries written, and then the
   entries: 0 when they could not be held or the head not written. */
static int complete_icam_list(void) {
  if (s_run.s.list_kind != 2) return 1;
  return MY_list_write_icam_head(s_run.list_file, s_run.listed, CATALOGUE) &&
         MY_held_entries_write(&s_run.icam_entries, s_run.list_file);
}

/* Every end of the run after the dialog: nothing of the run stays in the
   part, the list file holds what was written, the logs go. */
static void end_run(void) {
  MY_export_guard_end(&s_run.guard);
  MY_translator_logs_delete(&s_run.logs);
  /* a run that ended before its first entry leaves the old list as it
     was; one that ended later leaves a list of the files it wrote */
  if (s_run.list_file) {
    const int keep = s_run.list_complete || s_run.listed > 0;
    const int completed = keep && complete_icam_list();
    s_run.list_unwritten = !MY_list_file_end(s_run.list_temp, s_run.list_path, keep, completed, txt(17));
  }
  s_run.list_file = NULL;
  MY_held_entries_drop(&s_run.icam_entries);
  free_elec_list(&s_run.records);
  MY_free_clamp_list(&s_run.clamps);
  MY_free_clamp_list(&s_run.blocks);
  MY_free_redirected_list(&s_run.redirected);
}

/* The folders copper and graphite in the chosen folder, each made when
   one of the electrodes is of that material; 0 (nothing more made) when a
   material could not be told (reported). */
static int make_material_folders(const tag_t *electrodes, int count) {
  int made[2] = {0, 0};
  for (int i = 0; i < count && !(made[0] && made[1]); ++i) {
    int copper = 0, graphite = 0;
    if (!confirm_elec_mat(electrodes[i], CATALOGUE, &copper, &graphite)) return 0;
    const int is[2] = {copper, graphite};
    static const char *const kWords[] = {"copper", "graphite"};
    for (int k = 0; k < 2; ++k)
      if (is[k] && !made[k]) {
        char sub[EXPORT_PATH_BUFSIZE + 16];
        snprintf(sub, sizeof sub, "%s%s", s_run.folder, kWords[k]);
        kx_mkdir(sub);
        made[k] = 1;
      }
  }
  return 1;
}

/* The run after OK: picks, folder, files. */
static void export_electrodes(void) {
  const int failures_at_start = MY_reported_call_failures();
  if (!read_texts(12, 19)) return;
  // a refused list setting stops the run before anything is picked or
  // written (the old list stays as it was), said once
  if (s_run.s.list_kind != 0 && !MY_list_texts_usable(CATALOGUE)) return;
  tag_t *picked = NULL, *electrodes = NULL;
  int picked_count = 0, count = 0;
  int ok = s_run.s.one_per_name
               ? (s_run.s.mirror_jx ? remove_same_nam(&picked, &picked_count, txt(2))
                                    : remove_same_nam_plain(&picked, &picked_count, txt(2), CATALOGUE))
               : MY_select_solids(&picked, &picked_count, txt(2));
  if (!ok || picked_count == 0) {
    if (picked) UF_free(picked);
    return;
  }
  ok = separate_clam(picked, picked_count, &s_run.clamps, &s_run.blocks, &electrodes, &count, CATALOGUE);
  UF_free(picked);
  if (!ok) return end_run();
  if (s_run.s.naming == 0) {
    if (!read_texts(20, 21)) return UF_free(electrodes), end_run();
    for (int i = 0; i < count; ++i) {
      char name[UF_OBJ_NAME_BUFSIZE], message[3 * FRAME_TEXT_BUFSIZE];
      const int named = MY_read_object_name(electrodes[i], name);
      if (named < 0) return UF_free(electrodes), end_run();   // reported: not "no name"
      if (named > 0) {
        if (MY_file_name_is_safe(name)) continue;
        UF_DISP_set_highlight(electrodes[i], 1);
        MY_show_unsafe_name(name);
        return UF_free(electrodes), end_run();
      }
      UF_DISP_set_highlight(electrodes[i], 1);
      snprintf(message, sizeof message, "%s%d%s", txt(20), MY_object_layer(electrodes[i]), txt(21));
      MY_show_message(message);
      return UF_free(electrodes), end_run();
    }
    tag_t *sorted = NULL;
    ok = solid_with_name_sor(electrodes, count, &sorted, CATALOGUE);
    UF_free(electrodes);
    if (!ok) return end_run();
    electrodes = sorted;
  }
  char dir[EXPORT_PATH_BUFSIZE], short_name[FRAME_TEXT_BUFSIZE];
  MY_export_display_part_dir(dir);
  snprintf(s_run.display_part_file, sizeof s_run.display_part_file, "%.250s%.250s.PRT", dir,
           MY_ask_display_part_short_name(short_name));
  char prompt[FRAME_TEXT_BUFSIZE + 64], default_name[EXPORT_PATH_BUFSIZE + 8], chosen[MAX_FSPEC_SIZE + 1] = "";
  snprintf(prompt, sizeof prompt, "%.40s%s", txt(3), CREDIT);
  snprintf(default_name, sizeof default_name, "%s1.prt", dir);
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox(prompt, txt(10), "", default_name, chosen, &response)) != 0 ||
      response != UF_UI_DIALOG_OK)
    return UF_free(electrodes), end_run();
  if (!MY_folder_of_chosen_path(chosen, s_run.folder)) {
    MY_show_message("请在要导出到的文件夹中选一个文件名 (只用它的文件夹)!");
    return UF_free(electrodes), end_run();
  }
  if (kx_access(s_run.folder, 0) != 0) {
    char message[EXPORT_PATH_BUFSIZE + 64];
    snprintf(message, sizeof message, "文件夹 %.500s 不存在!", s_run.folder);
    MY_show_message(message);
    return UF_free(electrodes), end_run();
  }
  if (!MY_export_guard_begin(&s_run.guard)) return UF_free(electrodes), end_run();
  if (s_run.s.copper_graphite_dirs && !make_material_folders(electrodes, count))
    return UF_free(electrodes), end_run();
  if (!open_list_file()) return UF_free(electrodes), end_run();
  for (int i = 0; i < count; ++i)
    if (!build_record(electrodes[i], "无")) return UF_free(electrodes), end_run();
  if (s_run.s.naming == 1 && !divide_elec_name_keep_zeros(s_run.start_name, s_run.prefix, &s_run.start_number))
    return UF_free(electrodes), end_run();
  if (s_run.s.export_mr || s_run.s.move_layer) MY_export_guard_keep_layers(&s_run.guard);
  int any_format = s_run.s.write_part || s_run.s.write_iges || s_run.s.write_step || s_run.s.write_stl;
  int exported = 0, failures = 0;   // electrodes with every file written; files not written
  if (any_format) {
    if (!pre_pass(electrodes, count)) return UF_free(electrodes), end_run();
    UF_CALL(UF_UI_open_listing_window());
    for (int i = 0; i < count; ++i) {
      int before = failures;
      if (!export_one(electrodes[i], i, &failures)) return UF_free(electrodes), end_run();
      if (failures == before) ++exported;
    }
    char line[3 * FRAME_TEXT_BUFSIZE];
    snprintf(line, sizeof line, "\n%.255s %d %.255s", txt(8), exported, txt(9));
    MY_write_listing_window(line);
  }
  UF_free(electrodes);
  s_run.list_complete = 1;
  end_run();
  if (s_run.s.write_part && s_run.s.part_preview) MY_resave_parts_with_preview(s_run.preview, s_run.preview_count);
  MY_show_export_end(txt(11), failures + s_run.list_unwritten, failures_at_start);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  exchange_set_call_source(UF_CALL_SOURCE);
  int code = UF_initialize();
  memset(&s_run, 0, sizeof s_run);
  if (!read_texts(1, 11)) return show_fail_status(UF_terminate());
  s_run.flip = 0;
  if (!MY_read_config_nonzero("require_export_elec_y_axis_rotate_180:", &s_run.flip, CONFIG))
    return show_fail_status(UF_terminate());
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(txt(1));
    return show_fail_status(UF_terminate());
  }
  MY_check_apple_ug_ve();
  if (!restrict_nx_versio()) return show_fail_status(UF_terminate());
  bridge_binding_record release;
  memset(&release, 0, sizeof release);
  MY_ask_nx_release_value(&release);
  s_run.bridge = release.release >= 6.0;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  if (run_solo_files_dialog()) export_electrodes();
  show_fail_status(UF_terminate());
}
