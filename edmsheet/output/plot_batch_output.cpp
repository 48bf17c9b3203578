/* Prints drawing sheets in one go: the chosen sheets of the work part, the
   sheet shown, or the chosen sheets of each part file of a list. Below
   release 6 a macro is written from kx_macro.def and played by the
   print-macro library; from 6 on each sheet goes to the direct print
   library, loaded at run time. The sheets are chosen and ordered with the
   sheet lists.

   The part-file batch never closes a part with unsaved changes: it stays
   loaded and the listing window names it. Printing without a printer is
   refused with a message. The pause between sheets runs on the host's
   clock.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\plot_batch_output.txt,
   D:\kx_conf\temp\plot_batch_output.dat, kx_macro.def.
   Writes: print.macro; the dialog-state file when the dialog closes. */
#define UF_CALL_SOURCE "plot_batch_output"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "install_root_locator.h"
#include "kx_win.h"
#include "multi_document_chooser.h"
#include "my_func.h"
#include "plot_batch_output_dlg_kx_items.h"
#include "plotter_macro_bridge.h"
#include "sheet_list_pair.h"
#include "sheet_output_dialog.h"
#include "sheet_output_bridges.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\plot_batch_output.txt"
#define BRIDGE_NAME "plotter_direct_bridge"
#define MACRO_TOKEN "kx_change"
#define MACRO_PIECE 298            /* a template line is read in pieces of this many bytes */
#define PART_FILTER "UG Part Files (*.prt)|*.prt|All Files (*.*)|*.*||"

/* ---- the dialog-state record, 40 bytes as stored ---- */

typedef struct print_dialog_state {
  int sort_key;      /* RADIO_16 */
  int printer;       /* OPTION_17 */
  int pause;         /* TOGGLE_19 */
  int pause_seconds; /* INT_20 */
  int reverse;       /* TOGGLE_17 */
  int method;        /* RADIO_17: written, never restored */
  int display;       /* RADIO_19 */
  int padding;
  double copies;     /* REAL_17 */
} print_dialog_state;
static_assert(sizeof(print_dialog_state) == 40, "the stored record is 40 bytes");
static_assert(offsetof(print_dialog_state, copies) == 32, "offset of REAL_17");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(PLOT_BATCH_OUTPUT_RADIO_16, print_dialog_state, sort_key, 0, 1, 0, 0),
    MY_INT_FIELD(PLOT_BATCH_OUTPUT_OPTION_17, print_dialog_state, printer, 0, PLOTTER_PRINTER_ROWS - 1, 0,
                 MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(PLOT_BATCH_OUTPUT_TOGGLE_19, print_dialog_state, pause, 0, 0),
    MY_INT_FIELD(PLOT_BATCH_OUTPUT_INT_20, print_dialog_state, pause_seconds, 0, 86400, 1, 0),
    MY_TOGGLE_FIELD(PLOT_BATCH_OUTPUT_TOGGLE_17, print_dialog_state, reverse, 1, 0),
    MY_INT_FIELD(PLOT_BATCH_OUTPUT_RADIO_17, print_dialog_state, method, 0, 1, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(PLOT_BATCH_OUTPUT_RADIO_19, print_dialog_state, display, 0, 1, 0, 0),
    MY_REAL_FIELD(PLOT_BATCH_OUTPUT_REAL_17, print_dialog_state, copies, -1.0e9, 1.0e9, 1.0, 0),
};
static print_dialog_state s_state;
static MY_dlg_record s_record = {SOURCE, kFields, 8, &s_state, sizeof s_state, 0};
static sheet_list_pair s_lists = {{NULL, 0, 0}, {NULL, 0, 0}, SHEET_NAME_WIDTH_PRINT, SOURCE, CATALOGUE};

/* One run's working state, reset at the entry: the part files of
   MULTI_LIST_29, full paths. */
typedef struct part_files_run {
  char (*parts)[MULTI_DOCUMENT_PATH_BUFSIZE];
  int part_count;
} part_files_run;

static part_files_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
  memset(&s_state, 0, sizeof s_state);
  MY_dlg_record_forget(&s_record);
}

static void default_state(print_dialog_state *s) {
  memset(s, 0, sizeof *s);
  s->pause_seconds = 1;
  s->reverse = 1;
  s->copies = 1.0;
}

/* ---- releases ---- */

/* The host's major release: the first run of digits of its release text;
   0 after the message when it reads 0, quietly when it has no digit. */
static int major_release(int *release) {
  double value = 0;
  if (!MY_ask_nx_release_int(&value)) return 0;
  if (value == 0) {
    MY_show_message("Get UG version err! ");
    return 0;
  }
  *release = (int)value;
  return 1;
}

static double running_release(void) {
  bridge_binding_record record;
  memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  return record.release;
}

/* ---- display ---- */

/* RADIO_19 at 0 shows the drawing, at 1 the model. */
static void apply_display(int dialog_id) {
  int want_model = MY_dlg_ask_int(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_RADIO_19) != 0;
  int state = UF_DRAW_MODEL_DISPLAY;
  if (UF_CALL(UF_DRAW_ask_display_state(&state)) != 0) return;
  int drawing_shown = state == UF_DRAW_DRAWING_DISPLAY;
  if (!want_model && !drawing_shown) UF_CALL(UF_DRAW_set_display_state(UF_DRAW_DRAWING_DISPLAY));
  if (want_model && drawing_shown) UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
}

static void follow_method(int dialog_id) {
  MY_dlg_set_sensitive(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_TOGGLE_17,
                       MY_dlg_ask_int(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_RADIO_17) != 0);
}

static void follow_pause(int dialog_id) {
  MY_dlg_set_sensitive(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_INT_20,
                       MY_dlg_ask_int(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_TOGGLE_19) != 0);
}

/* ---- the macro route ---- */

/* A template as lines: each piece of at most MACRO_PIECE bytes is a line. */
typedef struct {
  char (*lines)[MACRO_PIECE + 1];
  int count;
  int header; /* lines before the first that holds the token */
} macro_template;

static void macro_message(const char *path) {
  char first[FRAME_TEXT_BUFSIZE] = "", second[FRAME_TEXT_BUFSIZE] = "";
  read_lang_text("create_macr_01:", first, CATALOGUE);
  read_lang_text("create_macr_02:", second, CATALOGUE);
  char message[2 * FRAME_TEXT_BUFSIZE + MAX_FSPEC_SIZE + 4];
  snprintf(message, sizeof message, "%s %s %s", first, path, second);
  MY_show_message(message);
}

/* 1 with the template read; 0 after the message. */
static int read_template(const char *path, macro_template *t) {
  memset(t, 0, sizeof *t);
  FILE *f = kx_fopen(path, "r");
  if (f == NULL) {
    macro_message(path);
    return 0;
  }
  int capacity = 0, found = 0;
  char piece[MACRO_PIECE + 1];
  while (fgets(piece, sizeof piece, f)) {
    if (t->count == capacity) {
      int grown = capacity ? capacity * 2 : 32;
      void *more = realloc(t->lines, (size_t)grown * sizeof *t->lines);
      if (more == NULL) {
        MY_show_catalogue_text("create_macr_03:", CATALOGUE);
        fclose(f);
        free(t->lines);
        t->lines = NULL;
        return 0;
      }
      t->lines = (char (*)[MACRO_PIECE + 1])more;
      capacity = grown;
    }
    memcpy(t->lines[t->count], piece, sizeof piece);
    if (!found && strstr(piece, MACRO_TOKEN) != NULL) {
      found = 1;
      t->header = t->count;
    }
    t->count++;
  }
  fclose(f);
  if (!found) t->header = t->count;
  return 1;
}

/* The line with the first token replaced by n. */
static void write_macro_line(FILE *out, const char *line, int n) {
  const char *token = strstr(line, MACRO_TOKEN);
  if (token == NULL) {
    fputs(line, out);
    return;
  }
  fprintf(out, "%.*s%d%s", (int)(token - line), line, n, token + strlen(MACRO_TOKEN));
}

/* The position (from 1) of the first drawing of the macro's order named as
   the sheet without regard to case; 0 when none is. */
static int macro_position(const tag_t *drawings, int count, const char *sheet) {
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_CALL(UF_OBJ_ask_name(drawings[i], name)) == 0 && strcasecmp(name, sheet) == 0) return i + 1;
  }
  return 0;
}

/* print.macro from kx_macro.def, a body for each chosen sheet found; 1
   when it was written. */
static int create_macr(const char *folder, char macro_path[MACRO_FILE_BUFSIZE]) {
  char template_path[MACRO_FILE_BUFSIZE];
  snprintf(template_path, sizeof template_path, "%s\\kx\\application\\kx_macro.def", folder);
  snprintf(macro_path, MACRO_FILE_BUFSIZE, "%s\\kx\\application\\print.macro", folder);
  macro_template t;
  if (!read_template(template_path, &t)) return 0;
  tag_t *drawings = NULL;
  int count = 0;
  if (!plotter_macro_drawing_order(&drawings, &count)) {
    MY_show_catalogue_text("create_macr_03:", CATALOGUE);
    free(t.lines);
    return 0;
  }
  /* made whole beside the macro, synced, then moved into place */
  kx_new_file_t *partial = NULL;
  FILE *out = kx_new_file_open(macro_path, "w", &partial);
  int ok = out != NULL;
  if (!ok) macro_message(macro_path);
  int body_written = 0;
  for (int s = 0; ok && s < s_lists.chosen.count; ++s) {
    int n = macro_position(drawings, count, s_lists.chosen.items[s].name);
    if (n == 0) continue;
    for (int i = body_written ? t.header : 0; i < t.count; ++i) write_macro_line(out, t.lines[i], n);
    /* a template without the token is all header: written whole for each sheet */
    body_written = t.header < t.count;
  }
  if (out != NULL) {
    if (ok) ok = kx_new_file_commit(partial) == 0;
    else kx_new_file_abandon(partial);
    if (!ok) macro_message(macro_path);
  }
  free(drawings);
  free(t.lines);
  return ok;
}

/* The question before a macro print, YES or NO; 1 for YES. */
static int ask_before_macro(void) {
  static const char *const keys[] = {"print_02:", "print_03:", "print_04:", "print_05:"};
  char texts[4][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 4; ++i)
    if (!read_lang_text(keys[i], texts[i], CATALOGUE)) return 0;
  const char *const four[4] = {texts[0], texts[1], texts[2], texts[3]};
  return sheet_output_ask_before(four, SOURCE);
}

static void print_by_macro(int quiet) {
  if (!quiet && !ask_before_macro()) return;
  macro_request request;
  memset(&request, 0, sizeof request);
  request.command = MACRO_ASK_FOLDER;
  call_macro(&request);
  char macro_path[MACRO_FILE_BUFSIZE];
  if (!create_macr(request.folder, macro_path)) return;
  int release = 0;
  if (!major_release(&release)) return;
  request.command = MACRO_PLAY;
  request.release = release;
  snprintf(request.macro_file, sizeof request.macro_file, "%s", macro_path);
  if (s_lists.chosen.count == 0) return;
  UF_CALL(UF_DRAW_open_drawing(s_lists.chosen.items[0].drawing));
  call_macro(&request);
}

/* ---- the direct route ---- */

typedef int (*direct_print_fn)(const char *printer, const char *sheet, int orientation, int whole_sheet,
                               int colour, int guard, double copies);

/* One sheet to the direct print library: 1 when the printer took it. A
   missing library or function is named in the listing window and the sheet
   left; a release outside the library's folders prints nothing. */
static int print_direct_one(const char *printer, const char *sheet, int orientation, double copies) {
  const char *folder = plotter_direct_bridge_folder(running_release());
  if (folder == NULL) return 0;
  char install[INSTALL_ROOT_PATH_BUFSIZE] = "";
  get_ug_path(install);
  char path[FRAME_PATH_BUFSIZE];
  int n = snprintf(path, sizeof path, "%s\\kx\\application\\%s\\" BRIDGE_NAME ".dll", install, folder);
  HMODULE library = n > 0 && (size_t)n < sizeof path ? LoadLibraryA(path) : NULL;
  if (library == NULL) {
    MY_write_listing_window("\n找不到库文件 " BRIDGE_NAME ".dll, 请与岚拓自动化科技联系!");
    return 0;
  }
  FARPROC fn = GetProcAddress(library, BRIDGE_NAME);
  int taken = 0;
  if (fn == NULL) {
    MY_write_listing_window("\n在 " BRIDGE_NAME ".dll 库中找不到 " BRIDGE_NAME " 函数!");
  } else {
    direct_print_fn print_sheet;
    memcpy(&print_sheet, &fn, sizeof print_sheet);
    taken = print_sheet(printer, sheet, orientation, 1, 4, KX_CALLER_GUARD, copies) != 0;
  }
  FreeLibrary(library);
  return taken;
}

/* Waits the seconds on the host's clock (whole seconds). */
static void pause_seconds(int seconds) {
  int64_t start = kx_time();
  while (kx_time() - start < seconds) Sleep(100);
}

/* What one print reads from the dialog. */
typedef struct {
  int reverse;
  char printer[PLOTTER_PRINTER_BUFSIZE];
  double copies;
  int pause;
  int pause_seconds;
  int shown_only;
} print_run;

/* Adds a refused sheet's name to the list the end box shows. */
static void note_refused(char *refused, size_t size, const char *name) {
  size_t used = strlen(refused);
  snprintf(refused + used, size - used, "%s%s", used ? ", " : "", name);
}

/* The chosen sheets (or the shown one) to the printer: the number the
   printer took, -1 when there was nothing to print; the names of the
   sheets it refused go to `refused`. */
static int print_direct(const print_run *run, char *refused, size_t refused_size) {
  refused[0] = '\0';
  if (run->shown_only) {
    tag_t drawing = NULL_TAG;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_CALL(UF_DRAW_ask_current_drawing(&drawing)) != 0 || drawing == NULL_TAG) {
      MY_show_message("当前没有打开的图纸，不可以打印当前的图纸.");
      return -1;
    }
    if (UF_CALL(UF_OBJ_ask_name(drawing, name)) != 0) return -1;
    if (print_direct_one(run->printer, name, plotter_sheet_is_landscape(drawing), run->copies)) return 1;
    note_refused(refused, refused_size, name);
    return 0;
  }
  int count = s_lists.chosen.count, printed = 0;
  for (int k = 0; k < count; ++k) {
    const sheet_entry *e = &s_lists.chosen.items[run->reverse ? count - 1 - k : k];
    if (print_direct_one(run->printer, e->name, plotter_sheet_is_landscape(e->drawing), run->copies))
      ++printed;
    else
      note_refused(refused, refused_size, e->name);
    if (run->reverse && run->pause && run->pause_seconds > 0) pause_seconds(run->pause_seconds);
  }
  return printed;
}

/* ---- print ---- */

/* The printer chosen in OPTION_17; 0 after a message when there is none. */
static int chosen_printer(int dialog_id, char printer[PLOTTER_PRINTER_BUFSIZE]) {
  int index = MY_dlg_ask_int(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_OPTION_17);
  printer[0] = '\0';
  if (index >= 0 && index < MY_dlg_entry_count(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_OPTION_17))
    MY_dlg_entry_text(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_OPTION_17, index, printer, PLOTTER_PRINTER_BUFSIZE);
  if (printer[0] == '\0') {
    MY_show_catalogue_text("print_11:", CATALOGUE);
    return 0;
  }
  return 1;
}

static void print_sheets(int dialog_id, int quiet) {
  apply_display(dialog_id);
  int release = 0;
  if (!major_release(&release)) return;
  int method = MY_dlg_ask_int(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_RADIO_17);
  if (release < 6 && method == 1) {
    MY_show_catalogue_text("print_08:", CATALOGUE);
    return;
  }
  if (release >= 6 && method == 0) {
    MY_show_catalogue_text("print_09:", CATALOGUE);
    return;
  }
  print_run run;
  memset(&run, 0, sizeof run);
  run.reverse = MY_dlg_ask_int(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_TOGGLE_17);
  run.copies = MY_dlg_ask_real(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_REAL_17);
  if (run.copies <= 0) {
    MY_show_catalogue_text("print_10:", CATALOGUE);
    return;
  }
  run.pause = MY_dlg_ask_int(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_TOGGLE_19);
  run.pause_seconds = MY_dlg_ask_int(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_INT_20);
  run.shown_only = MY_dlg_ask_int(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_TOGGLE_25);
  if (s_lists.chosen.count == 0 && !run.shown_only) {
    MY_show_catalogue_text("print_01:", CATALOGUE);
    return;
  }
  if (method == 0) {
    print_by_macro(quiet);
    return;
  }
  /* Without a printer nothing can be printed: said once, before any sheet. */
  if (!chosen_printer(dialog_id, run.printer)) return;
  char refused[FRAME_TEXT_BUFSIZE * 4];
  int printed = print_direct(&run, refused, sizeof refused);
  if (printed < 0 || quiet) return;
  char first[FRAME_TEXT_BUFSIZE] = "", second[FRAME_TEXT_BUFSIZE] = "";
  if (!read_lang_text("print_06:", first, CATALOGUE) || !read_lang_text("print_07:", second, CATALOGUE)) return;
  /* Only the sheets the printer took count; the refused ones are named. */
  char summary[2 * FRAME_TEXT_BUFSIZE + sizeof refused + 32];
  int n = snprintf(summary, sizeof summary, "%s %d %s", first, printed, second);
  if (refused[0] != '\0' && n > 0 && (size_t)n < sizeof summary)
    snprintf(summary + n, sizeof summary - (size_t)n, "\n未打印的图纸: %s", refused);
  MY_show_message(summary);
}

static void print_now(int dialog_id) { print_sheets(dialog_id, 0); }

/* ---- part files ---- */

static void show_parts(int dialog_id) {
  const char **rows = (const char **)malloc((size_t)(s_run.part_count > 0 ? s_run.part_count : 1) * sizeof *rows);
  if (rows == NULL) return;
  for (int i = 0; i < s_run.part_count; ++i) rows[i] = s_run.parts[i];
  MY_dlg_set_entries(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_MULTI_LIST_29, rows, s_run.part_count);
  free(rows);
}

static int is_part_file(const char *path) {
  const char *dot = strrchr(path, '.');
  return dot != NULL && strcasecmp(dot, ".prt") == 0;
}

/* ACTION_27: the chosen part files appended to MULTI_LIST_29. */
static void add_part_files(int dialog_id) {
  char (*chosen)[MULTI_DOCUMENT_PATH_BUFSIZE] =
      (char (*)[MULTI_DOCUMENT_PATH_BUFSIZE])calloc(MULTI_DOCUMENT_SLOTS, MULTI_DOCUMENT_PATH_BUFSIZE);
  if (chosen == NULL) return;
  int count = 0;
  char filter[] = PART_FILTER;
  if (multi_document_chooser(&count, chosen, filter)) {
    void *more = realloc(s_run.parts, (size_t)(s_run.part_count + count) * sizeof *s_run.parts);
    if (more != NULL) {
      s_run.parts = (char (*)[MULTI_DOCUMENT_PATH_BUFSIZE])more;
      for (int i = 0; i < count; ++i)
        if (is_part_file(chosen[i])) memcpy(s_run.parts[s_run.part_count++], chosen[i], MULTI_DOCUMENT_PATH_BUFSIZE);
    }
  }
  free(chosen);
  show_parts(dialog_id);
}

static void clear_part_files(int dialog_id) {
  free(s_run.parts);
  s_run.parts = NULL;
  s_run.part_count = 0;
  show_parts(dialog_id);
}

/* The part of the file, loaded or opened quietly; NULL_TAG when it cannot be had. */
static tag_t load_part(const char *path) {
  int loaded = UF_PART_is_loaded(path);
  if (loaded == 1 || loaded == 2) return UF_PART_ask_part_tag(path);
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  memset(&status, 0, sizeof status);
  UF_CALL(UF_PART_open_quiet(path, &part, &status));
  UF_PART_free_load_status(&status);
  return part;
}

/* The part shown before is closed unless it has unsaved changes: those
   would be lost, so it stays loaded and the listing window says so. */
static void close_previous(tag_t previous) {
  if (!UF_PART_is_modified(previous)) {
    UF_CALL(UF_PART_close(previous, 0, 1));
    return;
  }
  char text[FRAME_TEXT_BUFSIZE] = "print_12:", name[MAX_FSPEC_SIZE + 1] = "";
  read_lang_text("print_12:", text, CATALOGUE);
  UF_CALL(UF_PART_ask_part_name(previous, name));
  char line[FRAME_TEXT_BUFSIZE + MAX_FSPEC_SIZE + 4];
  snprintf(line, sizeof line, "\n%s %s", text, name);
  MY_write_listing_window(line);
}

/* ACTION_29: the chosen sheets of every part file, printed quietly. */
static void print_part_files(int dialog_id) {
  int sort_key = MY_dlg_ask_int(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_RADIO_16);
  for (int i = 0; i < s_run.part_count; ++i) {
    tag_t previous = UF_PART_ask_display_part();
    tag_t part = load_part(s_run.parts[i]);
    if (part == NULL_TAG) continue;
    if (UF_CALL(UF_PART_set_display_part(part)) != 0) continue;
    UF_CALL(UF_ASSEM_set_work_part(part));
    if (previous != NULL_TAG && previous != part) close_previous(previous);
    sheet_list_pair_fill(&s_lists, dialog_id, sort_key);
    if (s_lists.chosen.count > 0) print_sheets(dialog_id, 1);
  }
  MY_show_message("完成!");
}

/* ---- dialog callbacks ---- */

/* OPTION_17 from the printer list; the dialog's own entries stay when the
   list cannot be read or is empty. */
static void fill_printers(int dialog_id) {
  char (*rows)[PLOTTER_PRINTER_BUFSIZE] =
      (char (*)[PLOTTER_PRINTER_BUFSIZE])calloc(PLOTTER_PRINTER_ROWS, PLOTTER_PRINTER_BUFSIZE);
  if (rows == NULL) return;
  int count = 0;
  if (get_print_list(rows, &count) && count > 0) {
    if (count > PLOTTER_PRINTER_ROWS) count = PLOTTER_PRINTER_ROWS;
    const char *entries[PLOTTER_PRINTER_ROWS];
    for (int i = 0; i < count; ++i) entries[i] = rows[i];
    MY_dlg_set_entries(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_OPTION_17, entries, count);
  }
  free(rows);
  int entries = MY_dlg_entry_count(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_OPTION_17);
  if (s_state.printer >= 0 && s_state.printer < entries)
    MY_dlg_set_int(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_OPTION_17, s_state.printer);
}

static void fill_defaults(MY_dialog *) { default_state(&s_state); }

/* The print macro's folder asked first, then the buttons' icons. */
static int prepare_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  macro_request request;
  memset(&request, 0, sizeof request);
  request.command = MACRO_ASK_FOLDER;
  call_macro(&request);
  sheet_list_pair_set_icons(&s_lists, dialog_id);
  MY_dlg_set_button_icon(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_ACTION_16, "print_print1.bmp");
  MY_dlg_set_button_icon(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_ACTION_29, "print_print1.bmp");
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The method follows the release (the macro from release 6 on); the lists,
   printers and the items that follow the record's choices. */
static int open_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int release = 0;
  major_release(&release);
  s_state.method = release >= 6;
  MY_dlg_set_int(SOURCE, dialog_id, PLOT_BATCH_OUTPUT_RADIO_17, s_state.method);
  s_lists.name_width = SHEET_NAME_WIDTH_PRINT;
  sheet_list_pair_fill(&s_lists, dialog_id, s_state.sort_key);
  fill_printers(dialog_id);
  follow_method(dialog_id);
  apply_display(dialog_id);
  follow_pause(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Runs one step of the dialog on its items. */
#define DIALOG_STEP(name, step)                                                   \
  static int name(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) { \
    step(dialog_id);                                                              \
    return UF_UI_CB_CONTINUE_DIALOG;                                              \
  }
DIALOG_STEP(method_step, follow_method)
DIALOG_STEP(pause_step, follow_pause)
DIALOG_STEP(display_step, apply_display)
DIALOG_STEP(print_step, print_now)
DIALOG_STEP(add_parts_step, add_part_files)
DIALOG_STEP(clear_parts_step, clear_part_files)
DIALOG_STEP(print_parts_step, print_part_files)

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {PLOT_BATCH_OUTPUT_RADIO_17, UF_STYLER_VALUE_CHANGED_CB, method_step},
    {PLOT_BATCH_OUTPUT_TOGGLE_19, UF_STYLER_VALUE_CHANGED_CB, pause_step},
    {PLOT_BATCH_OUTPUT_RADIO_19, UF_STYLER_VALUE_CHANGED_CB, display_step},
    {PLOT_BATCH_OUTPUT_ACTION_16, UF_STYLER_ACTIVATE_CB, print_step},
    {PLOT_BATCH_OUTPUT_ACTION_27, UF_STYLER_ACTIVATE_CB, add_parts_step},
    {PLOT_BATCH_OUTPUT_ACTION_28, UF_STYLER_ACTIVATE_CB, clear_parts_step},
    {PLOT_BATCH_OUTPUT_ACTION_29, UF_STYLER_ACTIVATE_CB, print_parts_step},
};

/* The dialog on the frame's runner: the record remembered in
   temp\plot_batch_output.dat whenever the dialog closes. */
static void run_print_dialog(void) {
  static const sheet_output_dialog kDialog = {SOURCE, PLOT_BATCH_OUTPUT_DIALOG, CATALOGUE, &s_record, &s_lists,
                                              fill_defaults, prepare_dialog, open_dialog,
                                              kItems, (int)(sizeof kItems / sizeof kItems[0])};
  sheet_output_run_dialog(&kDialog);
}

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  int code = UF_CALL(UF_initialize());
  if (retcode) *retcode = code;
  if (code != 0) return;
  run_reset();
  int release = 0;
  if (!major_release(&release)) {
    MY_show_message("get_nx_version err!");
  } else {
    run_print_dialog();
  }
  sheet_list_pair_free(&s_lists);
  free(s_run.parts);
  run_reset();
  UF_CALL(UF_terminate());
}
