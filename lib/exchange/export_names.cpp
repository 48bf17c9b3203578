// File names of exported objects: names that stay inside the chosen folder,
// the folder of a chosen path, extensions, and numbered variants of names
// that are taken.
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "exchange.h"
#include "my_func.h"

void MY_show_unsafe_name(const char *name) {
  char text[FRAME_TEXT_BUFSIZE * 2];
  snprintf(text, sizeof text,
           "名称 \"%s\" 不能用作文件名 (不能为空, 不能含有 \\ / : * ? \" < > | 和 .., 不能以空格或点结尾, "
           "不能是 CON PRN AUX NUL COM1-9 LPT1-9 等设备名), 请改名后再导出!",
           name ? name : "");
  MY_show_message(text);
}

int MY_folder_of_chosen_path(const char *path, char folder[EXPORT_PATH_BUFSIZE]) {
  folder[0] = '\0';
  const char *slash = path ? strrchr(path, '\\') : nullptr;
  if (!slash) return 0;
  size_t n = static_cast<size_t>(slash - path) + 1;
  if (n >= EXPORT_PATH_BUFSIZE) return 0;
  memcpy(folder, path, n);
  folder[n] = '\0';
  return 1;
}

void MY_written_names_add(written_name_list *list, const char *name) {
  if (list->count >= EXPORT_WRITTEN_NAMES_MAX) return;
  snprintf(list->names[list->count++], EXPORT_PATH_BUFSIZE, "%s", name);
}

int MY_written_names_has(const written_name_list *list, const char *name) {
  if (!list) return 0;
  for (int i = 0; i < list->count; ++i)
    if (strcasecmp(list->names[i], name) == 0) return 1;
  return 0;
}

int MY_replace_extension(const char *path, const char *ext, char out[EXPORT_PATH_BUFSIZE]) {
  const char *slash = strrchr(path, '\\');
  const char *dot = strrchr(path, '.');
  size_t stem = (dot && (!slash || dot > slash)) ? static_cast<size_t>(dot - path) : strlen(path);
  int n = snprintf(out, EXPORT_PATH_BUFSIZE, "%.*s.%s", static_cast<int>(stem), path, ext);
  return n > 0 && n < EXPORT_PATH_BUFSIZE;
}

int MY_first_free_name(const char *stem, const char *ext, const written_name_list *list,
                       char out[EXPORT_PATH_BUFSIZE], int *variant) {
  for (int k = 0; k < EXPORT_VARIANTS_MAX; ++k) {
    int n = k == 0 ? snprintf(out, EXPORT_PATH_BUFSIZE, "%s.%s", stem, ext)
                   : snprintf(out, EXPORT_PATH_BUFSIZE, "%s_%d.%s", stem, k, ext);
    if (n <= 0 || n >= EXPORT_PATH_BUFSIZE) return 0;
    if (!MY_written_names_has(list, out) && !MY_file_exists(out)) {
      if (variant) *variant = k;
      return 1;
    }
  }
  return 0;
}

int MY_first_free_stem(const char *stem, const char *const *exts, int ext_count, const written_name_list *list,
                       char out[EXPORT_PATH_BUFSIZE], int *variant) {
  for (int k = 0; k < EXPORT_VARIANTS_MAX; ++k) {
    int n = k == 0 ? snprintf(out, EXPORT_PATH_BUFSIZE, "%s", stem)
                   : snprintf(out, EXPORT_PATH_BUFSIZE, "%s_%d", stem, k);
    if (n <= 0 || n >= EXPORT_PATH_BUFSIZE - 8) return 0;
    int all_free = 1;
    for (int e = 0; e < ext_count && all_free; ++e) {
      char file[EXPORT_PATH_BUFSIZE + 16];
      snprintf(file, sizeof file, "%s.%s", out, exts[e]);
      all_free = !MY_written_names_has(list, file) && !MY_file_exists(file);
    }
    if (all_free) {
      if (variant) *variant = k;
      return 1;
    }
  }
  return 0;
}

int MY_export_extensions(int part, int iges, int step, int stl, const char *exts[4]) {
  int n = 0;
  if (part) exts[n++] = "prt";
  if (iges) exts[n++] = "igs";
  if (step) exts[n++] = "stp";
  if (stl) exts[n++] = "stl";
  return n;
}
