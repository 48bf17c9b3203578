/* Converts a list of files in one go: part files and STEP files become
   saved part files (optionally turned upright and moved to the origin),
   are imported into the displayed part one layer each, or are exported to
   STEP or IGES in a chosen folder. Parasolid files cannot be read or
   written here: such entries and the x_t export are refused with a message.
   The part shown when a run starts is never closed; a part the run opened
   is closed only once it is saved or was only read, and a source file
   that was only read is never saved over.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\model_format_swap.txt; the listed files.
   Writes: D:\kx_conf\temp\model_format_swap.dat when the dialog closes;
   converted part files, exported files. */
#define UF_CALL_SOURCE "model_format_swap"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "exchange.h"
#include "file_list.h"
#include "import_binding.h"
#include "kx_win.h"
#include "model_format_swap_dlg_items.h"
#include "multi_document_chooser.h"
#include "my_func.h"
#include "origin_move.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_drf.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\model_format_swap.txt"
#define LIST_ITEM MODEL_FORMAT_SWAP_MULTI_LIST_7

/* ---- the dialog-state record, 516 bytes as stored ---- */

typedef struct swap_dialog_state {
  int to_origin;                    /* RADIO_1: 0 stay, 1 top, 2 reference point, 3 bottom at Z 0 */
  int import_auto_detach_layer;     /* TOGGLE_1 */
  int start_layer_on;               /* INT_2 */
  int import_with_file_assign_name; /* TOGGLE_2 */
  char export_dir[500];             /* WIDE_S_6 */
} swap_dialog_state;
static_assert(sizeof(swap_dialog_state) == 516, "the stored record is 516 bytes");
static_assert(offsetof(swap_dialog_state, export_dir) == 16, "offset of WIDE_S_6");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(MODEL_FORMAT_SWAP_RADIO_1, swap_dialog_state, to_origin, 0, 3, 0, 0),
    MY_TOGGLE_FIELD(MODEL_FORMAT_SWAP_TOGGLE_1, swap_dialog_state, import_auto_detach_layer, 1, 0),
    MY_INT_FIELD(MODEL_FORMAT_SWAP_INT_2, swap_dialog_state, start_layer_on, -100000, 100000, 10, 0),
    MY_TOGGLE_FIELD(MODEL_FORMAT_SWAP_TOGGLE_2, swap_dialog_state, import_with_file_assign_name, 1, 0),
    MY_TEXT_FIELD(MODEL_FORMAT_SWAP_WIDE_S_6, swap_dialog_state, export_dir, 0),
};
static swap_dialog_state s_state;
static MY_dlg_record s_record = {SOURCE, kFields, 5, &s_state, sizeof s_state, 0};

static void default_state(swap_dialog_state *s) {
  memset(s, 0, sizeof *s);
  s->import_auto_detach_layer = 1;
  s->start_layer_on = 10;
  s->import_with_file_assign_name = 1;
  strcpy(s->export_dir, "D:\\");
}

/* ---- the file list ---- */

enum { KIND_PART = 0, KIND_STEP = 1, KIND_PARASOLID = 2 };

static const char *const kKindLabels[] = {"(prt)", "(stp)", "(x_t)"};
/* One run's working state: reset at the entry, so that a run starts clean
   whatever an earlier run of the loaded library left. */
typedef struct swap_run {
  exchange_file_list list;
  double release;
  translator_log_list logs;
  written_name_list written; /* the files an export run wrote: a later entry of the same name takes another */
} swap_run;

static swap_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
  memset(&s_state, 0, sizeof s_state);
  MY_dlg_record_forget(&s_record);
  s_run.list = {SOURCE, LIST_ITEM, kKindLabels, KIND_PART, NULL};
}

/* ---- catalogue texts ---- */

static int text_of(const char *key, char text[FRAME_TEXT_BUFSIZE]) { return read_lang_text(key, text, CATALOGUE); }

/* "TEXT1 WORD TEXT2" in a box; 0 when a text cannot be read. */
static int show_around(const char *key1, const char *word, const char *key2) {
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE] = "";
  if (!text_of(key1, a) || (key2 && !text_of(key2, b))) return 0;
  char message[1400];
  snprintf(message, sizeof message, key2 ? "%s %s %s" : "%s %s", a, word, b);
  MY_show_message(message);
  return 1;
}

/* ---- adding files ---- */

static const char *const kFilters[] = {
    "UG Part Files (*.prt)|*.prt|All Files (*.*)|*.*||",
    "STP Files (*.stp)|*.stp|All Files (*.*)|*.*||",
    "X_T Text Files (*.x_t)|*.x_t|All Files (*.*)|*.*||",
};

/* Why a picked file is left out: "TEXT1 PATH TEXT2" from the catalogue. */
static void refuse_file(const char *path, int listed_already) {
  if (listed_already)
    show_around("sel_part_file_c_03:", path, "sel_part_file_c_04:");
  else
    show_around("sel_part_file_c_01:", path, "sel_part_file_c_02:");
}

static void sel_part_file_c(int dialog_id, int kind) {
  if (kind < 0 || kind > 2) return;
  if (exchange_list_pick(&s_run.list, kind, kFilters[kind], refuse_file)) exchange_list_show(&s_run.list, dialog_id);
}

/* ---- the runs ---- */

enum { RUN_IMPORT, RUN_CONVERT, RUN_EXPORT_STEP, RUN_EXPORT_IGES };

/* run | empty list | no part path | overwrite | kind not handled (2) | done */
typedef struct run_texts {
  const char *empty, *no_path, *overwrite, *kind1, *kind2, *done;
} run_texts;
static const run_texts kConvertTexts = {"ug_part_to_origin_poin_01:", "ug_part_to_origin_poin_02:",
                                        "ug_part_to_origin_poin_03:", "ug_part_to_origin_poin_04:",
                                        "ug_part_to_origin_poin_05:", "ug_part_to_origin_poin_06:"};
static const run_texts kExportTexts = {"export_to_x_01:", "export_to_x_02:", "export_to_x_03:",
                                       "export_to_x_04:", "export_to_x_05:", "export_to_x_06:"};
static const run_texts kImportTexts = {"import_to_current_par_01:", "import_to_current_par_10:",
                                       "import_to_current_par_07:", "import_to_current_par_08:",
                                       "import_to_current_par_09:", "import_to_current_par_11:"};

/* The entry's part file: its own, or the part file a STEP or Parasolid file
   becomes beside it; 0 for a part-file entry without a path. */
static int part_path_of(const exchange_file_entry *e, char out[504]) {
  if (e->ug_part_path[0] != '\0') {
    strcpy(out, e->ug_part_path);
    return 1;
  }
  if (e->kind == KIND_PART) return 0;
  size_t len = strlen(e->folder);
  return snprintf(out, 504, "%s%s%s.prt", e->folder, (len > 0 && e->folder[len - 1] == '\\') ? "" : "\\", e->name) < 504;
}

static int is_loaded(const char *path) {
  int loaded = UF_PART_is_loaded(path);
  return loaded == 1 || loaded == 2;
}

/* The overwrite question for an existing file: 1 to go on. The file stays
   until the conversion replaces it, so a failed one loses nothing. */
static int may_overwrite(const char *path, const run_texts *t) {
  char text[FRAME_TEXT_BUFSIZE], question[800];
  if (!text_of(t->overwrite, text)) return 0;
  snprintf(question, sizeof question, "%s %s", path, text);
  return MY_ask_yes_back_no(question);
}

/* Converts a STEP entry into its part file and opens it; NULL_TAG when no
   new part file came of it (an older file of that name is then as it was). */
static tag_t convert_step_entry(const exchange_file_entry *e, const char *part_path) {
  char base[504], aside[520];
  strcpy(base, part_path);
  base[strlen(base) - 4] = '\0';
  snprintf(aside, sizeof aside, "%s.kxold", part_path);
  int had_old = MY_file_exists(part_path);
  if (had_old && !kx_move_file(part_path, aside, 1)) {
    MY_write_listing_window("\n旧的部件文件不能移开, 没有转换.\n");
    return NULL_TAG;
  }
  int written = bind_iso_exchange_reader(base);
  if (had_old) {
    if (written) kx_remove(aside);
    else kx_move_file(aside, part_path, 1);
  }
  if (!written) return NULL_TAG;
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  memset(&status, 0, sizeof status);
  if (UF_CALL(UF_PART_open(part_path, &part, &status)) != 0) part = NULL_TAG;
  UF_PART_free_load_status(&status);
  (void)e;
  return part;
}

/* What one entry gave the run. */
typedef struct entry_part {
  tag_t part;
  int opened_here; /* not loaded before this run: the run may close it */
  int converted;   /* a new part file made in this run */
} entry_part;

/* Gets the entry's part as the run needs it; part NULL_TAG when none. 0
   when the run must end (a catalogue text is missing). */
static int get_entry_part(exchange_file_entry *e, const char *part_path, int run, int to_origin, const run_texts *t,
                          entry_part *out, int *failures) {
  memset(out, 0, sizeof *out);
  if (is_loaded(part_path)) {
    out->part = UF_PART_ask_part_tag(part_path);
    return 1;
  }
  if (e->ug_part_path[0] != '\0') {
    if (run == RUN_IMPORT && to_origin == 0) return 1; /* imported straight from its file */
    UF_PART_load_status_t status;
    memset(&status, 0, sizeof status);
    if (UF_CALL(UF_PART_open_quiet(part_path, &out->part, &status)) != 0) out->part = NULL_TAG, ++*failures;
    UF_PART_free_load_status(&status);
    out->opened_here = out->part != NULL_TAG;
    return 1;
  }
  if (!e->overwrite_ok && MY_file_exists(part_path) && !may_overwrite(part_path, t)) return 1;
  if (e->kind == KIND_STEP) {
    out->part = convert_step_entry(e, part_path);
    if (out->part == NULL_TAG) ++*failures;
    out->opened_here = out->converted = out->part != NULL_TAG;
    return 1;
  }
  if (e->kind == KIND_PARASOLID) {
    char text[FRAME_TEXT_BUFSIZE];
    if (!text_of("swap_no_parasolid_01:", text)) return 0;
    char line[800];
    snprintf(line, sizeof line, "\n%s %s\n", text, e->name);
    MY_write_listing_window(line);
    ++*failures;
    return 1;
  }
  if (!show_around(t->kind1, e->name, t->kind2)) return 0;
  return 1;
}

/* 1 when the path names a file of the list (a source the run reads). */
static int is_listed_source(const char *path) {
  for (exchange_file_entry *p = s_run.list.first; p; p = p->next)
    if (strcasecmp(p->source_path, path) == 0) return 1;
  return 0;
}

/* The output file of an export: base.ext, or its first free variant when
   that is a source of the list or a file this run wrote already (two
   sources of one name from different folders), so that neither is written
   over; 0 when no name fits (after a line in the listing window). */
static int export_output_path(const char *output_base, const char *ext, char output[EXPORT_PATH_BUFSIZE],
                              char base[EXPORT_PATH_BUFSIZE]) {
  if (snprintf(output, EXPORT_PATH_BUFSIZE, "%s.%s", output_base, ext) >= EXPORT_PATH_BUFSIZE - 8) {
    MY_write_listing_window("\n导出文件的路径太长, 没有导出!\n");
    return 0;
  }
  snprintf(base, EXPORT_PATH_BUFSIZE, "%s", output_base);
  int source = is_listed_source(output);
  if (!source && !MY_written_names_has(&s_run.written, output)) return 1;
  const char *what = source ? "源文件" : "本次已导出的同名文件";
  char taken[EXPORT_PATH_BUFSIZE], line[3 * EXPORT_PATH_BUFSIZE];
  snprintf(taken, sizeof taken, "%s", output);
  if (!MY_first_free_name(output_base, ext, &s_run.written, output, NULL)) {
    snprintf(line, sizeof line, "\n%s %.500s 不能被覆盖, 也没有可用的新文件名, 没有导出!\n", what, taken);
    MY_write_listing_window(line);
    return 0;
  }
  snprintf(base, EXPORT_PATH_BUFSIZE, "%.*s", (int)(strlen(output) - strlen(ext) - 1), output);
  snprintf(line, sizeof line, "\n%s %.500s 不被覆盖, 导出为 %.500s\n", what, taken, output);
  MY_write_listing_window(line);
  return 1;
}

/* Writes the shown bodies of the displayed part as STEP or IGES under the
   output base (never over a source of the list); 1 when the new file was
   written. An older file of the name is moved aside until the new one is
   there, and put back when it is not: the check sees the new file, not an
   old one, and a failure loses nothing. */
static int export_shown_bodies(int run, const char *output_base, translator_log_list *logs) {
  tag_t *bodies = NULL;
  int count = 0;
  const int failures_before = MY_reported_call_failures();
  if (!MY_select_screen_view_soli(&bodies, &count) || count == 0) {
    if (bodies) UF_free(bodies);
    char line[700];
    snprintf(line, sizeof line, "\n部件中没有可导出的实体: %s\n", output_base);
    MY_write_listing_window(line);
    return 0;
  }
  if (MY_reported_call_failures() != failures_before) {
    // a body whose type, display or layer could not be asked (listed) is
    // not among them: a file without it would pass for the part's
    UF_free(bodies);
    char line[700];
    snprintf(line, sizeof line, "\n不能确定所有要导出的实体, 没有导出: %s\n", output_base);
    MY_write_listing_window(line);
    return 0;
  }
  int kind = run == RUN_EXPORT_STEP ? 1 : 0;
  char input[MAX_FSPEC_SIZE + 1] = "", output[EXPORT_PATH_BUFSIZE], base[EXPORT_PATH_BUFSIZE];
  if (UF_CALL(UF_PART_ask_part_name(UF_PART_ask_display_part(), input)) != 0) {
    // the writers translate from the part's own file: no name, no file
    UF_free(bodies);
    char line[700];
    snprintf(line, sizeof line, "\n不能读出当前部件的文件名, 没有导出: %s\n", output_base);
    MY_write_listing_window(line);
    return 0;
  }
  if (!export_output_path(output_base, kind ? "stp" : "igs", output, base)) {
    UF_free(bodies);
    return 0;
  }
  char aside[EXPORT_PATH_BUFSIZE + 8], line[2 * EXPORT_PATH_BUFSIZE];
  snprintf(aside, sizeof aside, "%s.kxold", output);
  int had_old = MY_file_exists(output);
  if (had_old && !kx_move_file(output, aside, 1)) {
    UF_free(bodies);
    snprintf(line, sizeof line, "\n旧文件 %.500s 不能移开 (文件夹不能写?), 没有导出!\n", output);
    MY_write_listing_window(line);
    return 0;
  }
  neutral_write_result result = {0, 0};
  if (MY_neutral_cad_writer_folder(s_run.release)) {
    bind_neutral_cad_writer(bodies, count, base, input, kind, 1, &result);
    MY_translator_logs_add(logs, base);
  } else {
    MY_translate_like_batch(kind ? 2 : 0, input, base, bodies, count, &result);
  }
  UF_free(bodies);
  int written = result.written && MY_file_exists(output);
  if (had_old) {
    if (written) kx_remove(aside);
    else kx_move_file(aside, output, 1);
  }
  if (written) {
    MY_written_names_add(&s_run.written, output);
    if (result.refused == 0) return 1;
    // the file holds the bodies the translator took (each refused one is
    // named above); the export counts it as not written whole
    int incomplete = 0;
    MY_list_export_file(output, 1, result.refused, &incomplete);
    return 0;
  }
  snprintf(line, sizeof line, "\n没有写出文件: %.500s\n", output);
  MY_write_listing_window(line);
  return 0;
}


/* Closes a part this run opened, unless it is the part shown at the start. */
static void close_run_part(tag_t part, tag_t start, int opened_here) {
  if (part == NULL_TAG || part == start || !opened_here) return;
  UF_CALL(UF_PART_close(part, 0, 1));
}

static void import_entries(const swap_dialog_state *s) {
  int layer = s->start_layer_on;
  for (exchange_file_entry *e = s_run.list.first; e; e = e->next) {
    if (e->ug_part_path[0] == '\0') continue;
    if (s->import_auto_detach_layer) {
      UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_WORK_LAYER));
      if (layer < 255) ++layer;
    }
    UF_import_part_modes_t modes;
    memset(&modes, 0, sizeof modes);
    modes.group_mode = 1; /* layer mode 0: onto the work layer */
    double csys[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
    tag_t group = NULL_TAG;
    if (UF_CALL(UF_PART_import(e->ug_part_path, &modes, csys, origin, 1.0, &group)) != 0 || group == NULL_TAG) continue;
    if (!s->import_with_file_assign_name) continue;
    tag_t *members = NULL;
    int count = 0;
    if (UF_CALL(UF_GROUP_ask_group_data(group, &members, &count)) != 0) continue;
    UF_CALL(UF_GROUP_ungroup_all(group));
    for (int i = 0; i < count; ++i) {
      int type = 0, subtype = 0;
      if (UF_CALL(UF_OBJ_ask_type_and_subtype(members[i], &type, &subtype)) == 0 && type == UF_solid_type &&
          subtype == 0)
        UF_CALL(UF_OBJ_set_name(members[i], e->name));
    }
    if (members) UF_free(members);
  }
}

/* The import run's checks before anything is converted; 0 to end. */
static int import_may_start(const swap_dialog_state *s) {
  if (s->import_auto_detach_layer && (s->start_layer_on < 1 || s->start_layer_on > 255)) {
    MY_show_catalogue_text("import_to_current_par_02:", CATALOGUE);
    return 0;
  }
  tag_t shown = UF_PART_ask_display_part();
  if (shown == NULL_TAG) {
    MY_show_catalogue_text("import_to_current_par_03:", CATALOGUE);
    return 0;
  }
  char shown_name[MAX_FSPEC_SIZE + 1] = "";
  // Without the shown part's name a listed file could be the part itself,
  // read into itself: nothing is read in.
  if (UF_CALL(UF_PART_ask_part_name(shown, shown_name)) != 0) {
    MY_show_message("不能读出当前部件的文件名, 没有导入!");
    return 0;
  }
  for (exchange_file_entry *e = s_run.list.first; e; e = e->next) {
    char path[504];
    if (!part_path_of(e, path)) {
      if (!show_around("import_to_current_par_04:", e->name, NULL)) return 0;
      continue;
    }
    if (strcasecmp(path, shown_name) == 0) {
      MY_show_catalogue_text("import_to_current_par_05:", CATALOGUE);
      return 0;
    }
  }
  return 1;
}

static void run_files(int dialog_id, int run) {
  const run_texts *t = run == RUN_IMPORT ? &kImportTexts : run == RUN_CONVERT ? &kConvertTexts : &kExportTexts;
  if (!s_run.list.first) {
    MY_show_catalogue_text(t->empty, CATALOGUE);
    return;
  }
  char done[FRAME_TEXT_BUFSIZE];
  if (!text_of(t->done, done)) return;
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return;
  MY_dlg_record_check(&s_record);
  swap_dialog_state s = s_state;
  if (run == RUN_IMPORT && !import_may_start(&s)) return;

  /* questions first: nothing is converted until every one is answered */
  for (exchange_file_entry *e = s_run.list.first; e; e = e->next) {
    char path[504];
    e->overwrite_ok = 0;
    if (e->ug_part_path[0] != '\0' || !part_path_of(e, path)) continue;
    if (!is_loaded(path) && MY_file_exists(path)) {
      if (!may_overwrite(path, t)) return;
      e->overwrite_ok = 1;
    }
  }

  s_run.written.count = 0;
  const int failures_at_start = MY_reported_call_failures();
  tag_t start = UF_PART_ask_display_part();
  entry_part previous;
  memset(&previous, 0, sizeof previous);
  int failures = 0, index = 0;
  for (exchange_file_entry *e = s_run.list.first; e; e = e->next, ++index) {
    char path[504];
    if (!part_path_of(e, path)) {
      if (!show_around(run == RUN_IMPORT ? "import_to_current_par_06:" : t->no_path, e->name, NULL)) break;
      continue;
    }
    entry_part got;
    if (!get_entry_part(e, path, run, s.to_origin, t, &got, &failures)) break;
    if (got.part != NULL_TAG) {
      UF_CALL(UF_PART_set_display_part(got.part));
      UF_CALL(UF_ASSEM_set_work_part(got.part));
      if (previous.part != got.part) close_run_part(previous.part, start, previous.opened_here);
      UF_CALL(UF_LAYER_set_all_but_work(UF_LAYER_ACTIVE_LAYER));
      UF_CALL(UF_DISP_refresh());
      /* a move that met a failure (in the listing window) leaves bodies
         where they were or unnamed: the part is not saved so, and the run
         counts it failed */
      int moved_whole = 1;
      if (s.to_origin != 0) {
        const int failures_before = MY_reported_call_failures();
        moved_whole = move_bodies_to_origin(got.part, s.to_origin, CATALOGUE) &&
                      MY_reported_call_failures() == failures_before;
        if (!moved_whole) ++failures;
      }
      /* a source that was only read is not saved over */
      int save = run == RUN_IMPORT || run == RUN_CONVERT ? (got.converted || s.to_origin != 0)
                                                         : (got.converted && s.to_origin != 0);
      if (save && moved_whole && UF_CALL(UF_PART_save()) != 0) ++failures;
      if (run == RUN_EXPORT_STEP || run == RUN_EXPORT_IGES) {
        char base[EXPORT_PATH_BUFSIZE];
        size_t len = strlen(s.export_dir);
        int fits = snprintf(base, sizeof base, "%s%s%s", s.export_dir,
                            (len > 0 && s.export_dir[len - 1] == '\\') ? "" : "\\", e->name) < (int)sizeof base;
        if (!fits || !export_shown_bodies(run, base, &s_run.logs)) ++failures;
      }
      previous = got;
    }
    if (got.part != NULL_TAG || (run == RUN_IMPORT && e->ug_part_path[0] != '\0')) {
      if (e->ug_part_path[0] == '\0') snprintf(e->ug_part_path, sizeof e->ug_part_path, "%s", path);
    }
    MY_dlg_set_int(SOURCE, dialog_id, LIST_ITEM, -1);
    MY_dlg_set_int(SOURCE, dialog_id, LIST_ITEM, index);
  }

  int exporting = run == RUN_EXPORT_STEP || run == RUN_EXPORT_IGES;
  if ((run == RUN_IMPORT || exporting) && start != NULL_TAG && UF_PART_ask_display_part() != start) {
    /* the part shown at the start is shown again; a part moved only for
       the export is closed without being saved */
    UF_CALL(UF_PART_set_display_part(start));
    UF_CALL(UF_ASSEM_set_work_part(start));
    close_run_part(previous.part, start, previous.opened_here);
  }
  if (run == RUN_IMPORT) import_entries(&s);
  UF_CALL(UF_DISP_refresh());
  if (failures == 0) {
    // a failed call of a step that does not count its part failed (each in
    // the listing window) is no "done" either
    MY_show_run_end(done, failures_at_start);
    return;
  }
  char text[FRAME_TEXT_BUFSIZE], message[400];
  if (!text_of("swap_run_failed_01:", text)) return;
  snprintf(message, sizeof message, "%d %s", failures, text);
  MY_show_message(message);
}

/* ---- dialog steps ---- */

static void auto_layer_sensitivity(int dialog_id) {
  MY_dlg_set_sensitive(SOURCE, dialog_id, MODEL_FORMAT_SWAP_INT_2,
                       MY_dlg_ask_int(SOURCE, dialog_id, MODEL_FORMAT_SWAP_TOGGLE_1));
}

static void swap_defaults(MY_dialog *dialog) {
  (void)dialog;
  default_state(&s_state);
}

static int swap_opened(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog, (void)data;
  auto_layer_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int swap_closed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog_id, (void)dialog, (void)data;
  exchange_list_free(&s_run.list);
  MY_translator_logs_delete(&s_run.logs);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int exit_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

static int stay_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

static int auto_layer_toggled(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog, (void)data;
  auto_layer_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int add_files_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  sel_part_file_c(dialog_id, data->value.integer);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int convert_or_import_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  int button = data->value.integer;
  if (button == 0) run_files(dialog_id, RUN_IMPORT);
  else if (button == 1 || button == 2) run_files(dialog_id, RUN_CONVERT);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int run_export_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  int button = data->value.integer;
  if (button == 0) run_files(dialog_id, RUN_EXPORT_STEP);
  else if (button == 1) run_files(dialog_id, RUN_EXPORT_IGES);
  else if (button == 2) MY_show_catalogue_text("swap_no_parasolid_01:", CATALOGUE);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int browse_export_dir_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog, (void)data;
  exchange_browse_folder(SOURCE, dialog_id, MODEL_FORMAT_SWAP_WIDE_S_6);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {MODEL_FORMAT_SWAP_TOGGLE_1, UF_STYLER_VALUE_CHANGED_CB, auto_layer_toggled},
    {MODEL_FORMAT_SWAP_BLO_2, UF_STYLER_ACTIVATE_CB, add_files_step},
    {MODEL_FORMAT_SWAP_BLO_3, UF_STYLER_ACTIVATE_CB, convert_or_import_step},
    {MODEL_FORMAT_SWAP_BLO_4, UF_STYLER_ACTIVATE_CB, run_export_step},
    {MODEL_FORMAT_SWAP_ACTION_7, UF_STYLER_ACTIVATE_CB, browse_export_dir_step},
    {MODEL_FORMAT_SWAP_MULTI_LIST_7, UF_STYLER_DOUBLE_CLICK_CB, exchange_list_open_step},
    {MODEL_FORMAT_SWAP_BLO_8, UF_STYLER_ACTIVATE_CB, exchange_list_buttons_step},
};

/* The dialog: the record remembered in temp\model_format_swap.dat when it
   closes; Apply, OK and Cancel close it, Back leaves it open. */
static void run_swap_dialog(void) {
  char state_file[FRAME_PATH_BUFSIZE];
  MY_dialog_state_path("model_format_swap", 0, state_file);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = SOURCE;
  dialog.dialog_file = MODEL_FORMAT_SWAP_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = state_file;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = swap_defaults;
  dialog.open = swap_opened;
  dialog.apply = exit_step;
  dialog.back = stay_step;
  dialog.cancel = exit_step;
  dialog.close = swap_closed;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  dialog.flags = MY_DIALOG_DROP_TORN_SAVE;
  dialog.user = &s_run.list;
  MY_dialog_run(&dialog);
}

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  exchange_set_call_source(UF_CALL_SOURCE);
  int code = UF_CALL(UF_initialize());
  if (retcode) *retcode = code;
  if (code != 0) return;
  if (restrict_nx_versio()) {
    bridge_binding_record release;
    memset(&release, 0, sizeof release);
    MY_ask_nx_release_value(&release);
    run_reset();
    s_run.release = release.release;
    run_swap_dialog();
    exchange_list_free(&s_run.list);
  }
  UF_CALL(UF_terminate());
}
