// The writers of exported copies: part files, STL, STEP and IGES through the
// writer bridge (or in-process below its releases), and the translator logs
// a run leaves behind until its end.
#define UF_CALL_SOURCE exchange_call_source()

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "exchange.h"
#include "install_root_locator.h"
#include "kx_dex.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_std.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

/* Release table of the writer bridge: from, below, folder below kx\application. */
struct WriterRow {
  double from;
  double below;
  const char *folder;
};
const WriterRow kWriterTable[] = {
    // from     below     folder
    {6.0, 7.0, "ug6"},
    {7.0, 8.0, "ug7"},
    {8.0, 9.0, "ug8"},
    {9.0, 10.0, "ug9"},
    {10.0, 1872.0, "ug10"},
    {1872.0, 1926.0, "ug1872"},
    {1926.0, 3000.0, "ug1953"},
};

typedef void (*export_igs_stp_file_fn)(tag_t *objects, int count, const char *output_base, const char *input_part,
                                        const char *settings, int format, int step_protocol, int guard);

// The translator settings file below the host root: the install folder cut
// where "UGII" (either case) begins, then the file.
void settings_file(int kind, int step_protocol, char out[EXPORT_PATH_BUFSIZE]) {
  char root[INSTALL_ROOT_PATH_BUFSIZE];
  get_ug_path(root);
  char *cut = strstr(root, "UGII");
  if (cut) *cut = '\0';
  cut = strstr(root, "ugii");
  if (cut) *cut = '\0';
  size_t n = strlen(root);
  const char *sep = (n > 0 && root[n - 1] != '\\') ? "\\" : "";
  const char *file = kind == 0 ? "iges\\igesexport.def"
                     : step_protocol == 0 ? "step203ug\\ugstep203.def"
                                          : "step214ug\\ugstep214.def";
  snprintf(out, EXPORT_PATH_BUFSIZE, "%s%s%s", root, sep, file);
}

// Writes the objects with the host's translator of the kind; refused (count
// flags) marks the objects it did not take, which the written file lacks.
// Without its output file the translator would write another place: then
// nothing is written.
int translate(int dex_kind, const char *output, const char *input, tag_t *objects, int count, int *refused) {
  kx_dex_creator_t creator = nullptr;
  if (UF_CALL(kx_dex_create_creator(dex_kind, &creator)) != 0) return 0;
  UF_CALL(kx_dex_set_input_file(creator, input));
  int ok = UF_CALL(kx_dex_set_output_file(creator, output)) == 0;
  for (int i = 0; ok && i < count; ++i) {
    int added = 0;
    if (UF_CALL(kx_dex_add_object(creator, objects[i], &added)) != 0 || !added) refused[i] = 1;
  }
  ok = ok && UF_CALL(kx_dex_commit(creator)) == 0;
  UF_CALL(kx_dex_destroy(creator));
  return ok;
}

}  // namespace

int write_part_file(tag_t *objects, int count, const char *path) {
  UF_PART_export_options_t options;
  options.new_part = true;
  options.params_mode = 1;
  options.expression_mode = 1;
  if (UF_CALL(UF_PART_export_with_options(path, count, objects, &options)) != 0) {
    MY_show_message("export prat err!");
    return 0;
  }
  return 1;
}

namespace {

// Whether the object is a solid body the STL takes; 0 when that cannot be
// read (the file would lack it without a word).
int stl_takes(tag_t object, int *solid) {
  int type = 0, subtype = 0, body_type = 0;
  *solid = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return 0;
  if (type != UF_solid_type || subtype != UF_solid_body_subtype) return 1;
  if (UF_CALL(UF_MODL_ask_body_type(object, &body_type)) != 0) return 0;
  *solid = body_type == UF_MODL_SOLID_BODY;
  return 1;
}

}  // namespace

// The facets go to a new file beside the old one, which it replaces only
// once every solid is in it: a failed write leaves the old file as it was
// and no empty or partial one.
int MY_write_stl_file(const tag_t *objects, int count, const char *path, tag_t csys) {
  // the facets go to a scratch file of this run's own beside the old file
  char temp[EXPORT_PATH_BUFSIZE + 64];
  if (kx_scratch_beside(path, temp, sizeof temp) != 0) return 0;
  void *file = nullptr;
  if (UF_CALL(UF_STD_open_binary_stl_file(temp, true, "", &file)) != 0) {
    kx_remove(temp);
    return 0;
  }
  int ok = 1, solids = 0;
  for (int i = 0; ok && i < count; ++i) {
    int solid = 0;
    ok = stl_takes(objects[i], &solid);
    if (!ok || !solid) continue;
    int errors = 0;
    ok = UF_CALL(UF_STD_put_solid_in_stl_file(file, csys, objects[i], 0.01, 9000, 0.03, &errors)) == 0 && errors == 0;
    ++solids;
  }
  ok = UF_CALL(UF_STD_close_stl_file(file)) == 0 && ok && solids > 0;
  if (ok) return kx_replace_with(temp, path) == 0;   // the whole new file, synced, replaces the old
  kx_remove(temp);
  return 0;
}

const char *MY_neutral_cad_writer_folder(double release) {
  for (const WriterRow &row : kWriterTable)
    if (release >= row.from && release < row.below) return row.folder;
  return nullptr;
}

namespace {

typedef int (*export_igs_stp_file_checked_fn)(tag_t *objects, int count, const char *output_base,
                                              const char *input_part, const char *settings, int format,
                                              int step_protocol, int guard, int *refused);

// The bridge's file: the output base without a closing backslash, then the
// format's extension, as the bridge names it.
void bridge_output_file(const char *output_base, int kind, char out[EXPORT_PATH_BUFSIZE]) {
  size_t n = strlen(output_base);
  if (n > 0 && output_base[n - 1] == '\\') --n;
  snprintf(out, EXPORT_PATH_BUFSIZE, "%.*s.%s", static_cast<int>(n), output_base, kind == 0 ? "igs" : "stp");
}

// One listing line per object the translator refused, naming it and the
// file that lacks it; the number of them.
int list_refused(const tag_t *objects, const int *refused, int count, const char *file) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (!refused[i]) continue;
    ++n;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (MY_read_object_name(objects[i], name) <= 0 || !name[0]) snprintf(name, sizeof name, "(%u)", objects[i]);
    char line[EXPORT_PATH_BUFSIZE + UF_OBJ_NAME_BUFSIZE + 64];
    snprintf(line, sizeof line, "\n增加实体导出失败! %s 不在 %.500s 中", name, file);
    MY_write_listing_window(line);
  }
  return n;
}

// Calls the bridge's checked entry, or, in a bridge without it, the plain
// one, whose file is then judged by being there.
void call_writer(HMODULE library, FARPROC checked, tag_t *objects, int count, const char *output_base,
                 const char *input_part, const char *settings, int kind, int step_protocol,
                 neutral_write_result *result) {
  char file[EXPORT_PATH_BUFSIZE];
  bridge_output_file(output_base, kind, file);
  if (!checked) {
    export_igs_stp_file_fn fn;
    FARPROC proc = GetProcAddress(library, "export_igs_stp_file");
    memcpy(&fn, &proc, sizeof fn);
    fn(objects, count, output_base, input_part, settings, kind, step_protocol, KX_CALLER_GUARD);
    result->written = MY_file_exists(file);
    return;
  }
  export_igs_stp_file_checked_fn fn;
  memcpy(&fn, &checked, sizeof fn);
  int *refused = static_cast<int *>(calloc(static_cast<size_t>(count > 0 ? count : 1), sizeof(int)));
  if (!refused) {
    MY_write_listing_window("\n内存不足, 没有导出!");
    return;
  }
  result->written =
      fn(objects, count, output_base, input_part, settings, kind, step_protocol, KX_CALLER_GUARD, refused) != 0;
  if (result->written) result->refused = list_refused(objects, refused, count, file);
  free(refused);
}

}  // namespace

int bind_neutral_cad_writer(tag_t *objects, int count, const char *output_base, const char *input_part, int kind,
                            int step_protocol, neutral_write_result *result) {
  result->written = 0;
  result->refused = 0;
  bridge_binding_record record;
  memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  const char *folder = MY_neutral_cad_writer_folder(record.release);
  if (!folder) return 1;
  if (kind != 0 && kind != 1) return 0;
  char install[INSTALL_ROOT_PATH_BUFSIZE];
  get_ug_path(install);
  char library_path[EXPORT_PATH_BUFSIZE];
  snprintf(library_path, sizeof library_path, "%s\\kx\\application\\%s\\neutral_cad_writer.dll", install, folder);
  char settings[EXPORT_PATH_BUFSIZE];
  settings_file(kind, step_protocol, settings);
  HMODULE library = LoadLibraryA(library_path);
  if (!library) {
    MY_write_listing_window("\n找不到库文件 neutral_cad_writer.dll, 请与岚拓自动化科技联系!");
    return 0;
  }
  if (!GetProcAddress(library, "export_igs_stp_file")) {
    MY_write_listing_window("\n在 neutral_cad_writer.dll 库中找不到 export_igs_stp_file 函数!");
    FreeLibrary(library);
    return 0;
  }
  call_writer(library, GetProcAddress(library, "export_igs_stp_file_checked"), objects, count, output_base,
              input_part, settings, kind, step_protocol, result);
  FreeLibrary(library);
  return 1;
}

void MY_list_export_file(const char *file, int written, int refused, int *failures) {
  char line[EXPORT_PATH_BUFSIZE + 64];
  if (!written)
    snprintf(line, sizeof line, "\n%.500s  没有写成!", file);
  else if (refused > 0)
    snprintf(line, sizeof line, "\n%.500s  缺少 %d 个没有导出的实体!", file, refused);
  else
    snprintf(line, sizeof line, "\n%.500s", file);
  if (!written || refused > 0) ++*failures;
  MY_write_listing_window(line);
}

int MY_translate_like_batch(int kind, const char *part_file, const char *output_base, tag_t *objects, int count,
                            neutral_write_result *result) {
  result->written = 0;
  result->refused = 0;
  static const char *const kPathError[] = {"IGS path error!", "STP path error!", "STP path error!"};
  static const char *const kNoPermission[] = {"D:\\kx_conf No write permission, cannot export IGS file!",
                                              "D:\\kx_conf No write permission, cannot export STP file!",
                                              "D:\\kx_conf No write permission, cannot export STP file!"};
  if (kind < 0 || kind > 2) return 0;
  const char *slash = strrchr(output_base, '\\');
  if (!slash) {
    MY_show_message(kPathError[kind]);
    return 0;
  }
  const char *file_name = slash + 1;
  char root[INSTALL_ROOT_PATH_BUFSIZE];
  get_ug_path(root);
  size_t n = strlen(root);
  if (n > 0 && root[n - 1] == '\\') root[--n] = '\0';
  char base[INSTALL_ROOT_PATH_BUFSIZE];
  snprintf(base, sizeof base, "%s", root);
  char *last = strrchr(base, '\\');
  if (last) *last = '\0';
  const char *bat = FRAME_TEMP_DIR "\\kx_igs.bat";
  FILE *f = kx_fopen(bat, "w");
  if (!f) {
    MY_show_message(kNoPermission[kind]);
    return 0;
  }
  fprintf(f, "@echo off");
  fprintf(f, "\nset UGII_ROOT_DIR=%s", root);
  fprintf(f, "\nset UGII_BASE_DIR=%s", base);
  fprintf(f, "\nset PATH=%s;", root);
  if (kind == 0)
    fprintf(f, "\n\"%s\\iges\\iges.cmd\"  \"%s\"  o=\"%s.igs\"  d=\"%s\\iges\\igesexport.def\"  l=\"%s.log\"", base,
            part_file, output_base, base, file_name);
  else if (kind == 1)
    fprintf(f, "\n\"%s\\STEP203UG\\step203ug.cmd\"  \"%s\"  o=\"%s.stp\"  d=\"%s\\STEP203UG\\ugstep203.def\"  l=\"%s.log\"",
            base, part_file, output_base, base, file_name);
  else
    fprintf(f, "\n\"%s\\STEP214UG\\step214ug.cmd\"  \"%s\"  o=\"%s.stp\"  d=\"%s\\STEP214UG\\ugstep214.def\"  l=\"%s.log\"",
            base, part_file, output_base, base, file_name);
  fclose(f);
  // The batch file stays a record of the older translation: it is not given
  // to a command interpreter (its paths would be run as a command line);
  // the same translation runs here.
  char output[EXPORT_PATH_BUFSIZE];
  snprintf(output, sizeof output, "%s.%s", output_base, kind == 0 ? "igs" : "stp");
  static const int kDexKinds[] = {KX_DEX_IGES, KX_DEX_STEP203, KX_DEX_STEP214};
  int *refused = static_cast<int *>(calloc(static_cast<size_t>(count > 0 ? count : 1), sizeof(int)));
  if (!refused) {
    kx_remove(bat);
    MY_write_listing_window("\n内存不足, 没有导出!");
    return 0;
  }
  int ok = translate(kDexKinds[kind], output, part_file, objects, count, refused);
  // The file is judged as the bridge's is: written, and the bodies it lacks
  // named, so that a list does not name a file short of a body.
  result->written = ok && MY_file_exists(output);
  if (result->written) result->refused = list_refused(objects, refused, count, output);
  free(refused);
  kx_remove(bat);
  return ok;
}

void MY_translator_logs_add(translator_log_list *list, const char *output_base) {
  if (list->count >= EXPORT_WRITTEN_NAMES_MAX) return;
  snprintf(list->bases[list->count++], EXPORT_PATH_BUFSIZE, "%s", output_base);
}

void MY_translator_logs_delete(translator_log_list *list) {
  for (int i = 0; i < list->count; ++i) {
    char path[EXPORT_PATH_BUFSIZE + 8];
    size_t n = strlen(list->bases[i]);
    if (n > 0 && list->bases[i][n - 1] == '\\') --n;
    snprintf(path, sizeof path, "%.*s.log", static_cast<int>(n), list->bases[i]);
    kx_remove(path);
  }
  list->count = 0;
}

void MY_show_export_end(const char *done_text, int failures, int failures_at_start) {
  // Every file written, but a host call failed on the way (in the listing
  // window): the files may hold what the failure left, so no plain "done".
  if (failures == 0 && MY_reported_call_failures() != failures_at_start)
    return MY_show_message("导出完成, 但运行中有错误 (见信息窗口), 请检查导出的文件!");
  if (failures == 0) return MY_show_message(done_text);
  char text[FRAME_TEXT_BUFSIZE];
  snprintf(text, sizeof text, "有 %d 个文件没有写成或不全 (见信息窗口), 导出没有全部完成!", failures);
  MY_show_message(text);
}

int MY_export_ask_yes_no(const char *title, const char *message) {
  char *lines[1] = {const_cast<char *>(message)};
  UF_UI_message_buttons_t buttons;
  memset(&buttons, 0, sizeof buttons);
  buttons.button1 = true;
  buttons.button2 = true;
  buttons.label1 = "YES";
  buttons.label2 = "NO";
  buttons.response1 = 1;
  buttons.response2 = 2;
  int response = 0;
  if (UF_CALL(UF_UI_message_dialog(title, UF_UI_MESSAGE_WARNING, lines, 1, false, &buttons, &response)) != 0) return 0;
  return response == 1;
}

int MY_export_part_name_is_loaded(const char *path) {
  const char *file = strrchr(path, '\\');
  file = file ? file + 1 : path;
  int n = UF_PART_ask_num_parts();
  for (int i = 0; i < n; ++i) {
    char name[MAX_FSPEC_SIZE + 1] = "";
    if (UF_PART_ask_part_name(UF_PART_ask_nth_part(i), name) != 0) continue;
    const char *other = strrchr(name, '\\');
    if (!other) other = strrchr(name, '/');
    other = other ? other + 1 : name;
    if (strcasecmp(other, file) == 0) return 1;
  }
  return 0;
}

void MY_export_display_part_dir(char out[EXPORT_PATH_BUFSIZE]) {
  char name[MAX_FSPEC_SIZE + 1] = "";
  UF_CALL(UF_PART_ask_part_name(UF_PART_ask_display_part(), name));
  if (!MY_folder_of_chosen_path(name, out)) snprintf(out, EXPORT_PATH_BUFSIZE, "D:\\");
}

void MY_resave_parts_with_preview(char (*paths)[EXPORT_PATH_BUFSIZE], int count) {
  tag_t shown = UF_PART_ask_display_part();
  for (int i = 0; i < count; ++i) {
    if (UF_PART_is_loaded(paths[i]) != 0) continue;
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    if (UF_CALL(UF_PART_open(paths[i], &part, &status)) == 0 && part != NULL_TAG) {
      UF_CALL(uc6432("", 2));   // the preview shows the whole of it
      UF_CALL(UF_PART_save());
      UF_CALL(UF_PART_close(part, UF_PART_close_only_part, UF_PART_close_mode_unload));
    }
    UF_PART_free_load_status(&status);
  }
  if (shown != NULL_TAG) UF_CALL(UF_PART_set_display_part(shown));
}

static const char *s_call_source = "exchange_core";

const char *exchange_call_source(void) { return s_call_source; }

void exchange_set_call_source(const char *source) { s_call_source = source != NULL ? source : "exchange_core"; }
