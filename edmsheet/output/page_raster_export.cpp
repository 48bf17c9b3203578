/* Writes the chosen drawing sheets of the work part to files: PDF (one
   file for all or one per sheet) and DXF through the outside vector export
   library, CGM and pictures (PNG, JPG, TIF, GIF, BMP) through the host's
   own calls; also saves the graphics window as a picture. The sheets are
   chosen and ordered with the sheet lists. DWG cannot be written: choosing
   it is refused at once with a message that names DXF.

   File names made from sheet names (or ELEC_NAME_DRAW_ADD_NO) stay in the
   target folder: characters a file name cannot hold, separators and ".."
   become "_", and the listing window names the change. A single PDF
   replaces an existing file only once the new one is complete.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\page_raster_export.txt,
   D:\kx_conf\temp\page_raster_export.dat.
   Writes: the exported files; the dialog-state file when the dialog closes. */
#define UF_CALL_SOURCE "page_raster_export"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "install_root_locator.h"
#include "kx_win.h"
#include "my_func.h"
#include "page_raster_export_dlg_kx_items.h"
#include "sheet_file_names.h"
#include "sheet_output_bridges.h"
#include "sheet_list_pair.h"
#include "sheet_output_dialog.h"
#include "uf.h"
#include "uf_cgm.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_view.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\page_raster_export.txt"
#define TARGET_BUFSIZE 500          /* STR_18 as stored: 499 bytes and the end */
#define BRIDGE_NAME "vector_outbound_bridge"

/* ---- formats ---- */

enum { FORMAT_PDF, FORMAT_DXF, FORMAT_DWG, FORMAT_CGM, FORMAT_PNG, FORMAT_JPG, FORMAT_TIF, FORMAT_GIF, FORMAT_BMP };

/* OPTION_24 | extension | host image format (pictures only, else -1) */
static const struct {
  const char *extension;
  int image;
} kFormats[] = {
    {".pdf", -1}, {".dxf", -1}, {".dwg", -1}, {".cgm", -1}, {".png", UF_DISP_PNG},
    {".jpg", UF_DISP_JPEG}, {".tif", UF_DISP_TIFF}, {".gif", UF_DISP_GIF}, {".bmp", UF_DISP_BMP},
};

/* Any value outside the table is taken as BMP. */
static int format_of(int option) { return option >= FORMAT_PDF && option <= FORMAT_BMP ? option : FORMAT_BMP; }
static int is_picture(int format) { return kFormats[format_of(format)].image >= 0; }

/* ---- the dialog-state record, 528 bytes as stored ---- */

typedef struct export_dialog_state {
  int sort_key;              /* RADIO_16 */
  int background;            /* RADIO_20 */
  int format;                /* OPTION_24 */
  int names_from_attribute;  /* TOGGLE_25 */
  int pdf_mode;              /* TOGGLE_23 */
  int pdf_per_sheet;         /* TOGGLE_24 */
  int dxf_version;           /* OPTION_25 */
  char target[TARGET_BUFSIZE]; /* STR_18 */
} export_dialog_state;
static_assert(sizeof(export_dialog_state) == 528, "the stored record is 528 bytes");
static_assert(offsetof(export_dialog_state, dxf_version) == 24, "offset of OPTION_25");
static_assert(offsetof(export_dialog_state, target) == 28, "offset of STR_18");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(PAGE_RASTER_EXPORT_RADIO_16, export_dialog_state, sort_key, 0, 1, 0, 0),
    MY_INT_FIELD(PAGE_RASTER_EXPORT_RADIO_20, export_dialog_state, background, 0, 1, 0, 0),
    MY_INT_FIELD(PAGE_RASTER_EXPORT_OPTION_24, export_dialog_state, format, 0, 8, 0, 0),
    MY_TOGGLE_FIELD(PAGE_RASTER_EXPORT_TOGGLE_25, export_dialog_state, names_from_attribute, 0, 0),
    MY_TOGGLE_FIELD(PAGE_RASTER_EXPORT_TOGGLE_23, export_dialog_state, pdf_mode, 0, 0),
    MY_TOGGLE_FIELD(PAGE_RASTER_EXPORT_TOGGLE_24, export_dialog_state, pdf_per_sheet, 0, 0),
    MY_INT_FIELD(PAGE_RASTER_EXPORT_OPTION_25, export_dialog_state, dxf_version, 0, 4, 0, 0),
    MY_TEXT_FIELD(PAGE_RASTER_EXPORT_STR_18, export_dialog_state, target, MY_FIELD_SET_BY_COMMAND),
};
static export_dialog_state s_state;
static MY_dlg_record s_record = {SOURCE, kFields, 8, &s_state, sizeof s_state, 0};
/* One run's working state: reset at the entry, so that a run starts clean
   whatever an earlier run of the loaded library left. */
typedef struct sheet_pick_run {
  sheet_list_pair lists;
} sheet_pick_run;

static sheet_pick_run s_picked;

static void picked_reset(void) {
  memset(&s_picked, 0, sizeof s_picked);
  memset(&s_state, 0, sizeof s_state);
  MY_dlg_record_forget(&s_record);
  s_picked.lists = {{NULL, 0, 0}, {NULL, 0, 0}, SHEET_NAME_WIDTH_EXPORT, SOURCE, CATALOGUE};
}

/* The DXF versions OPTION_25 offers; the writer makes R2000 of each. */
static const char *const kDxfVersions[] = {"R14", "2000", "2004", "2005", "2007"};

/* ---- texts and paths ---- */

/* Cuts the text at its last point when that point stands in the file name
   (after the last backslash), then appends the format's extension. A point
   in a folder name is left alone: cutting there would change the folder. */
static void match_extension(char *target, size_t size, int format) {
  char *dot = strrchr(target, '.');   /* a point is never the second byte of a character */
  const char *slash = sheet_last_backslash(target);
  if (dot != NULL && (slash == NULL || dot > slash)) *dot = '\0';
  size_t len = strlen(target);
  snprintf(target + len, size - len, "%s", kFormats[format_of(format)].extension);
}

/* The folder part of a target: up to and including its last backslash
   (the whole text when it has none, as a prefix of every file name). */
static void folder_of(const char *target, char folder[TARGET_BUFSIZE]) {
  snprintf(folder, TARGET_BUFSIZE, "%s", target);
  const char *slash = sheet_last_backslash(folder);
  if (slash != NULL) folder[slash - folder + 1] = '\0';
}

/* folder + name + extension, the name made safe; 0 (after a message) when
   the path does not fit a file name. */
static int sheet_file_path(const char *folder, const char *name, const char *extension, char path[MAX_FSPEC_SIZE + 1]) {
  char safe[SHEET_NAME_MAX + 1];
  if (MY_make_file_name_safe(name, safe, sizeof safe)) {
    char note[FRAME_TEXT_BUFSIZE + 2 * SHEET_NAME_MAX];
    snprintf(note, sizeof note, "\n%s -> %s%s", name, safe, extension);
    MY_write_listing_window(note);
  }
  int n = snprintf(path, MAX_FSPEC_SIZE + 1, "%s%s%s", folder, safe, extension);
  if (n < 0 || n > MAX_FSPEC_SIZE) {
    MY_show_catalogue_text("export_path_long_01:", CATALOGUE);
    return 0;
  }
  return 1;
}

/* The display part's folder (with its backslash) and short name. */
static void display_part_target(char *out, size_t size, const char *extension) {
  char dir[256] = "", name[256] = "";
  MY_ask_display_part_dir(dir);
  MY_ask_display_part_short_name(name);
  snprintf(out, size, "%s%s%s", dir, name, extension);
}

/* STR_18 as typed; 0 (after a message) when it is longer than the field. */
static int read_target(int dialog_id, char target[TARGET_BUFSIZE]) {
  char wide[4 * TARGET_BUFSIZE];
  MY_dlg_ask_text(SOURCE, dialog_id, PAGE_RASTER_EXPORT_STR_18, wide, sizeof wide);
  size_t len = strlen(wide);
  if (len >= TARGET_BUFSIZE) {
    MY_show_catalogue_text("export_path_long_01:", CATALOGUE);
    return 0;
  }
  memcpy(target, wide, len + 1);
  return 1;
}

/* ---- the vector export library ---- */

typedef int (*print_pdf_fn)(char **names, int count, const char *pdf_path, int mode, int guard);
typedef int (*sheet_to_2d_fn)(const char *part_path, const char *sheet_name, const char *out_path,
                              const char *ugto2d_def, const char *dxfdwg_def, int version, int dwg, int guard);

/* The library loaded and its function found; NULL (with the listing
   window told which is missing) otherwise. *library is freed by the caller. */
static FARPROC bridge_function(const char *folder, const char *function, HMODULE *library) {
  char install[INSTALL_ROOT_PATH_BUFSIZE] = "";
  get_ug_path(install);
  char path[FRAME_PATH_BUFSIZE];
  int n = snprintf(path, sizeof path, "%s\\kx\\application\\%s\\" BRIDGE_NAME ".dll", install, folder);
  *library = n > 0 && (size_t)n < sizeof path ? LoadLibraryA(path) : NULL;
  if (*library == NULL) {
    MY_write_listing_window("\n找不到库文件 " BRIDGE_NAME ".dll, 请与岚拓自动化科技联系!");
    return NULL;
  }
  FARPROC fn = GetProcAddress(*library, function);
  if (fn == NULL) {
    char message[FRAME_TEXT_BUFSIZE];
    snprintf(message, sizeof message, "\n在 " BRIDGE_NAME ".dll 库中找不到 %s 函数!", function);
    MY_write_listing_window(message);
    FreeLibrary(*library);
    *library = NULL;
  }
  return fn;
}

static double running_release(void) {
  bridge_binding_record record;
  memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  return record.release;
}

/* One PDF of the named sheets; 1 when the library wrote it (or the release
   has no library, which counts as done). */
static int call_print_pdf(char **names, int count, const char *path, int mode) {
  const char *folder = vector_outbound_bridge_folder(running_release());
  if (folder == NULL) return 1;
  HMODULE library = NULL;
  FARPROC fn = bridge_function(folder, "print_pdf", &library);
  if (fn == NULL) return 0;
  print_pdf_fn print_pdf;
  memcpy(&print_pdf, &fn, sizeof print_pdf);
  int written = print_pdf(names, count, path, mode, KX_CALLER_GUARD);
  FreeLibrary(library);
  return written;
}

/* The two settings files of the install's parent folder. */
static void definition_files(char ugto2d[FRAME_PATH_BUFSIZE], char dxfdwg[FRAME_PATH_BUFSIZE]) {
  char root[INSTALL_ROOT_PATH_BUFSIZE] = "";
  get_ug_path(root);
  size_t len = strlen(root);
  if (len > 0 && root[len - 1] == '\\') root[len - 1] = '\0';
  char *slash = strrchr(root, '\\');
  if (slash != NULL) *slash = '\0';
  snprintf(ugto2d, FRAME_PATH_BUFSIZE, "%.200s\\ugto2d\\ugto2d.def", root);
  snprintf(dxfdwg, FRAME_PATH_BUFSIZE, "%.200s\\dxfdwg\\dxfdwg.def", root);
}

static int call_sheet_to_dxf(const char *part_path, const char *sheet, const char *out, int version) {
  const char *folder = vector_outbound_bridge_folder(running_release());
  if (folder == NULL) return 1;
  HMODULE library = NULL;
  FARPROC fn = bridge_function(folder, "sheet_to_2d_exchange_dxf_or_dwg", &library);
  if (fn == NULL) return 0;
  sheet_to_2d_fn to_dxf;
  memcpy(&to_dxf, &fn, sizeof to_dxf);
  char ugto2d[FRAME_PATH_BUFSIZE], dxfdwg[FRAME_PATH_BUFSIZE];
  definition_files(ugto2d, dxfdwg);
  int written = to_dxf(part_path, sheet, out, ugto2d, dxfdwg, version, 0, KX_CALLER_GUARD);
  FreeLibrary(library);
  return written;
}

/* ---- export ---- */

/* A file the writer did not make, named in the listing window. */
static void report_not_written(const char *path) {
  char text[FRAME_TEXT_BUFSIZE] = "export_not_written_01:";
  read_lang_text("export_not_written_01:", text, CATALOGUE);
  char line[FRAME_TEXT_BUFSIZE + MAX_FSPEC_SIZE + 4];
  snprintf(line, sizeof line, "\n%s %s", text, path);
  MY_write_listing_window(line);
}

/* What one export run reads from the dialog. */
typedef struct {
  int release;
  int format;
  int background;
  int names_from_attribute;
  int pdf_mode;
  int pdf_per_sheet;
  int dxf_version;
  char target[TARGET_BUFSIZE];
  char folder[TARGET_BUFSIZE];
} export_run;

enum { TEXT_02, TEXT_03, TEXT_04, TEXT_05, TEXT_06, TEXT_07, TEXT_08, TEXT_COUNT };
static const char *const kRunKeys[TEXT_COUNT] = {"print_02:", "print_03:", "print_04:", "print_05:",
                                                 "export_bitmap_c_06:", "export_bitmap_c_07:",
                                                 "export_bitmap_c_08:"};

/* The host's major release: the first run of digits of its release text. */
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

/* Every chosen sheet into one PDF at the target; the number of names. An
   existing file is asked about while TOGGLE_23 is off, and is replaced only
   by a whole new file. */
static int export_single_pdf(const export_run *run) {
  int count = s_picked.lists.chosen.count;
  if (!run->pdf_mode && MY_file_exists(run->target)) {
    char text[FRAME_TEXT_BUFSIZE], question[FRAME_TEXT_BUFSIZE + TARGET_BUFSIZE + 2];
    if (!read_lang_text("export_bitmap_c_12:", text, CATALOGUE)) return -1;
    snprintf(question, sizeof question, "%s %s", run->target, text);
    if (!MY_ask_yes_back_no(question)) return -1;
  }
  char **names = (char **)malloc((size_t)count * sizeof *names);
  if (names == NULL) return -1;
  for (int i = 0; i < count; ++i) names[i] = s_picked.lists.chosen.items[i].name;
  /* Any number of sheets goes into the one file: the table is as long as
     the chosen list. */
  int written = call_print_pdf(names, count, run->target, run->pdf_mode);
  free(names);
  if (!written) report_not_written(run->target);
  return written ? count : -1;
}

static int export_pdf_per_sheet(const export_run *run) {
  int handed = 0;
  for (int i = 0; i < s_picked.lists.chosen.count; ++i) {
    char path[MAX_FSPEC_SIZE + 1];
    char *name = s_picked.lists.chosen.items[i].name;
    if (!sheet_file_path(run->folder, name, ".pdf", path)) continue;
    if (call_print_pdf(&name, 1, path, 0)) handed++;
    else report_not_written(path);
  }
  return handed;
}

static int export_dxf(const export_run *run) {
  tag_t part = UF_PART_ask_display_part();
  if (UF_PART_is_modified(part)) {
    char text[FRAME_TEXT_BUFSIZE];
    if (!read_lang_text("export_bitmap_c_16:", text, CATALOGUE)) return -1;
    if (MY_ask_yes_back_no(text)) return -1;
  }
  char part_path[MAX_FSPEC_SIZE + 1] = "";
  if (UF_CALL(UF_PART_ask_part_name(part, part_path)) != 0) return -1;
  int handed = 0;
  for (int i = 0; i < s_picked.lists.chosen.count; ++i) {
    char path[MAX_FSPEC_SIZE + 1];
    const char *name = s_picked.lists.chosen.items[i].name;
    if (!sheet_file_path(run->folder, name, ".dxf", path)) continue;
    if (call_sheet_to_dxf(part_path, name, path, run->dxf_version)) handed++;
    else report_not_written(path);
  }
  return handed;
}

static int export_cgm(const export_run *run) {
  UF_CGM_export_options_t options;
  if (UF_CALL(UF_CGM_ask_default_export_options(&options)) != 0) return -1;
  /* The leading entry and the one 88 bytes in are written as 0: the sheet's
     own size and texts as text, the defaults. */
  options.size_mode = 0;
  options.text_mode = 0;
  int handed = 0;
  for (int i = 0; i < s_picked.lists.chosen.count; ++i) {
    char path[MAX_FSPEC_SIZE + 1];
    const sheet_entry *e = &s_picked.lists.chosen.items[i];
    if (!sheet_file_path(run->folder, e->name, ".cgm", path)) continue;
    if (UF_CALL(UF_CGM_export_cgm(e->drawing, &options, path)) == 0) handed++;
  }
  return handed;
}

static int export_pictures(const export_run *run) {
  int format = format_of(run->format);
  int handed = 0;
  for (int i = 0; i < s_picked.lists.chosen.count; ++i) {
    const sheet_entry *e = &s_picked.lists.chosen.items[i];
    if (UF_CALL(UF_DRAW_open_drawing(e->drawing)) != 0) continue;
    UF_CALL(UF_VIEW_fit_view(NULL_TAG, 1.0));
    char name[SHEET_NAME_MAX + 1] = "";
    if (!run->names_from_attribute ||
        !read_obj_string_att_sized(e->drawing, "ELEC_NAME_DRAW_ADD_NO", name, sizeof name) || !name[0])
      snprintf(name, sizeof name, "%s", e->name);
    char path[MAX_FSPEC_SIZE + 1];
    if (!sheet_file_path(run->folder, name, kFormats[format].extension, path)) continue;
    int corner[2] = {0, 0};
    if (UF_CALL(UF_DISP_create_framed_image(path, (UF_DISP_image_format_t)kFormats[format].image,
                                            (UF_DISP_background_color_t)run->background, corner, 0, 0)) == 0)
      handed++;
  }
  return handed;
}

/* The pictures' question, YES or NO; 1 for YES. */
static int ask_before_pictures(char texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE]) {
  const char *const four[4] = {texts[TEXT_02], texts[TEXT_03], texts[TEXT_04], texts[TEXT_05]};
  return sheet_output_ask_before(four, SOURCE);
}

static void read_run(int dialog_id, export_run *run) {
  run->format = format_of(MY_dlg_ask_int(SOURCE, dialog_id, PAGE_RASTER_EXPORT_OPTION_24));
  run->background = MY_dlg_ask_int(SOURCE, dialog_id, PAGE_RASTER_EXPORT_RADIO_20) != 0;
  run->names_from_attribute = MY_dlg_ask_int(SOURCE, dialog_id, PAGE_RASTER_EXPORT_TOGGLE_25);
  run->pdf_mode = MY_dlg_ask_int(SOURCE, dialog_id, PAGE_RASTER_EXPORT_TOGGLE_23);
  run->pdf_per_sheet = MY_dlg_ask_int(SOURCE, dialog_id, PAGE_RASTER_EXPORT_TOGGLE_24);
  run->dxf_version = MY_dlg_ask_int(SOURCE, dialog_id, PAGE_RASTER_EXPORT_OPTION_25);
  if (run->dxf_version < 0 || run->dxf_version > 4) run->dxf_version = 1;
}

/* ACTION_16: the chosen sheets to files of the chosen format. */
static void export_sheets(int dialog_id) {
  export_run run;
  memset(&run, 0, sizeof run);
  if (!major_release(&run.release)) return;
  read_run(dialog_id, &run);
  if (!read_target(dialog_id, run.target)) return;
  folder_of(run.target, run.folder);
  static char texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < TEXT_COUNT; ++i)
    if (!read_lang_text(kRunKeys[i], texts[i], CATALOGUE)) return;
  if (s_picked.lists.chosen.count == 0) {
    MY_show_catalogue_text("print_01:", CATALOGUE);
    return;
  }
  /* DWG needs a writer this system does not have: refused before anything. */
  if (run.format == FORMAT_DWG) {
    MY_show_catalogue_text("export_dwg_01:", CATALOGUE);
    return;
  }
  if (is_picture(run.format) && !ask_before_pictures(texts)) return;
  int handed = -1;
  switch (run.format) {
    case FORMAT_PDF:
      if (run.release < 6) {
        MY_show_catalogue_text("export_bitmap_c_11:", CATALOGUE);
        return;
      }
      handed = run.pdf_per_sheet ? export_pdf_per_sheet(&run) : export_single_pdf(&run);
      break;
    case FORMAT_DXF:
      if (run.release < 6) {
        MY_show_catalogue_text("export_bitmap_c_15:", CATALOGUE);
        return;
      }
      handed = export_dxf(&run);
      break;
    case FORMAT_CGM:
      handed = export_cgm(&run);
      break;
    default:
      handed = export_pictures(&run);
      break;
  }
  if (handed < 0) return;
  char summary[3 * FRAME_TEXT_BUFSIZE];
  snprintf(summary, sizeof summary, "%s %d %s", texts[TEXT_06], handed, texts[TEXT_07]);
  MY_show_message(summary);
}

/* ACTION_20: the graphics window, unchanged, to the target as typed. */
static void save_window(int dialog_id) {
  static const char *const keys[] = {"print_02:", "print_03:", "print_04:", "print_05:"};
  char text[FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 4; ++i)
    if (!read_lang_text(keys[i], text, CATALOGUE)) return;
  int format = format_of(MY_dlg_ask_int(SOURCE, dialog_id, PAGE_RASTER_EXPORT_OPTION_24));
  int background = MY_dlg_ask_int(SOURCE, dialog_id, PAGE_RASTER_EXPORT_RADIO_20) != 0;
  char target[TARGET_BUFSIZE];
  if (!read_target(dialog_id, target)) return;
  if (!is_picture(format)) {
    MY_show_catalogue_text("export_screen_bitmpa_c_01:", CATALOGUE);
    return;
  }
  int corner[2] = {0, 0};
  UF_CALL(UF_DISP_create_framed_image(target, (UF_DISP_image_format_t)kFormats[format].image,
                                      (UF_DISP_background_color_t)background, corner, 0, 0));
}

/* OPTION_24 changed, or a new target: the target's extension follows the format. */
static void follow_format(int dialog_id) {
  char target[TARGET_BUFSIZE];
  if (!read_target(dialog_id, target)) return;
  match_extension(target, sizeof target, MY_dlg_ask_int(SOURCE, dialog_id, PAGE_RASTER_EXPORT_OPTION_24));
  MY_dlg_set_text(SOURCE, dialog_id, PAGE_RASTER_EXPORT_STR_18, target);
}

/* ACTION_19: the target chosen in a file box. */
static void choose_target(int dialog_id) {
  int format = format_of(MY_dlg_ask_int(SOURCE, dialog_id, PAGE_RASTER_EXPORT_OPTION_24));
  char dir[256] = "", name[256] = "", def[2 * 256 + 8] = "";
  MY_ask_display_part_dir(dir);
  MY_ask_display_part_short_name(name);
  if (dir[0] != '\0') {
    size_t len = strlen(dir);
    snprintf(def, sizeof def, "%s%s%s%s", dir, dir[len - 1] == '\\' ? "" : "\\", name, kFormats[format].extension);
  }
  char chosen[MAX_FSPEC_SIZE + 1] = "";
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox("select dir", "select dir", "*.*", def, chosen, &response)) != 0 ||
      response != UF_UI_DIALOG_OK)
    return;
  MY_dlg_set_text(SOURCE, dialog_id, PAGE_RASTER_EXPORT_STR_18, chosen);
  follow_format(dialog_id);
}

/* ---- dialog callbacks ---- */

static void default_state(export_dialog_state *s) { memset(s, 0, sizeof *s); }

static void fill_defaults(MY_dialog *) { default_state(&s_state); }

/* The icons and the DXF versions, before the record's choice is shown. */
static int prepare_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  sheet_list_pair_set_icons(&s_picked.lists, dialog_id);
  MY_dlg_set_button_icon(SOURCE, dialog_id, PAGE_RASTER_EXPORT_ACTION_16, "export_sheet_bitmap.bmp");
  MY_dlg_set_button_icon(SOURCE, dialog_id, PAGE_RASTER_EXPORT_ACTION_20, "export_screen_bitmap.bmp");
  MY_dlg_set_entries(SOURCE, dialog_id, PAGE_RASTER_EXPORT_OPTION_25, kDxfVersions, 5);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int open_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (s_state.target[0] == '\0') display_part_target(s_state.target, sizeof s_state.target, "");
  match_extension(s_state.target, sizeof s_state.target, s_state.format);
  MY_dlg_set_text(SOURCE, dialog_id, PAGE_RASTER_EXPORT_STR_18, s_state.target);
  s_picked.lists.name_width = SHEET_NAME_WIDTH_EXPORT;
  sheet_list_pair_fill(&s_picked.lists, dialog_id, s_state.sort_key);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Runs one step of the dialog on its items. */
#define DIALOG_STEP(name, step)                                         \
  static int name(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) { \
    step(dialog_id);                                                     \
    return UF_UI_CB_CONTINUE_DIALOG;                                     \
  }
DIALOG_STEP(format_step, follow_format)
DIALOG_STEP(choose_target_step, choose_target)
DIALOG_STEP(export_step, export_sheets)
DIALOG_STEP(window_step, save_window)

static void reset_target(int dialog_id) {
  char target[TARGET_BUFSIZE];
  display_part_target(target, sizeof target, ".prt");
  MY_dlg_set_text(SOURCE, dialog_id, PAGE_RASTER_EXPORT_STR_18, target);
  follow_format(dialog_id);
}
DIALOG_STEP(reset_target_step, reset_target)

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {PAGE_RASTER_EXPORT_OPTION_24, UF_STYLER_VALUE_CHANGED_CB, format_step},
    {PAGE_RASTER_EXPORT_ACTION_19, UF_STYLER_ACTIVATE_CB, choose_target_step},
    {PAGE_RASTER_EXPORT_ACTION_21, UF_STYLER_ACTIVATE_CB, reset_target_step},
    {PAGE_RASTER_EXPORT_ACTION_16, UF_STYLER_ACTIVATE_CB, export_step},
    {PAGE_RASTER_EXPORT_ACTION_20, UF_STYLER_ACTIVATE_CB, window_step},
};

/* The dialog on the frame's runner: the record remembered in
   temp\page_raster_export.dat whenever the dialog closes. */
static void run_export_dialog(void) {
  static const sheet_output_dialog kDialog = {SOURCE, PAGE_RASTER_EXPORT_DIALOG, CATALOGUE, &s_record, &s_picked.lists,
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
  picked_reset();
  if (restrict_nx_versio()) run_export_dialog();
  sheet_list_pair_free(&s_picked.lists);
  UF_CALL(UF_terminate());
}
