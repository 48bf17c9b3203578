// Files and the display part's name.
#define UF_CALL_SOURCE "my_func"
#include <cstdio>
#include <cstring>

#include "my_func.h"
#include "kx_win.h"
#include "uf_part.h"

int MY_file_exists(const char *path) {
  if (!path) return 0;
  FILE *f = kx_fopen(path, "r");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

namespace {

// The display part's file name; false without one.
bool display_part_name(char name[MAX_FSPEC_SIZE + 1]) {
  name[0] = '\0';
  tag_t part = UF_PART_ask_display_part();
  return part != NULL_TAG && UF_CALL(UF_PART_ask_part_name(part, name)) == 0;
}

// The last folder separator of a part name (a name given in machine form,
// such as a part opened by the runner from a POSIX path, has forward slashes).
const char *last_separator(const char *name) {
  const char *slash = std::strrchr(name, '\\');
  const char *fwd = std::strrchr(name, '/');
  return fwd && (!slash || fwd > slash) ? fwd : slash;
}

}  // namespace

char *MY_ask_display_part_dir(char *out) {
  if (!out) return out;
  out[0] = '\0';
  char name[MAX_FSPEC_SIZE + 1];
  if (!display_part_name(name) || !name[0]) return out;
  const char *sep = last_separator(name);
  if (!sep) {
    // A part opened by a bare file name lies in the current folder.
    MY_copy_text(out, FRAME_TEXT_BUFSIZE, ".\\");
    return out;
  }
  size_t len = static_cast<size_t>(sep - name) + 1;
  if (len > FRAME_TEXT_BUFSIZE - 1) return out;   // a folder that does not fit is no folder
  std::memcpy(out, name, len);
  out[len] = '\0';
  return out;
}

char *MY_ask_display_part_short_name(char *out) {
  if (!out) return out;
  out[0] = '\0';
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG) return out;
  char name[MAX_FSPEC_SIZE + 1] = "";
  if (UF_CALL(UF_PART_ask_part_name(part, name)) != 0) return out;
  if (!name[0]) {
    // A part with no file name (one of a managed database): its name is
    // kept in an attribute.
    read_obj_string_att_sized(part, "DB_PART_NAME", out, FRAME_TEXT_BUFSIZE);
    return out;
  }
  // A name without a folder is a file opened by its bare name.
  const char *slash = last_separator(name);
  const char *start = slash ? slash + 1 : name;
  const char *dot = std::strrchr(start, '.');
  size_t len = dot ? static_cast<size_t>(dot - start) : std::strlen(start);
  if (len > FRAME_TEXT_BUFSIZE - 1) len = FRAME_TEXT_BUFSIZE - 1;
  std::memcpy(out, start, len);
  out[len] = '\0';
  return out;
}

namespace {

// The template's bytes into the scratch file; false when any read or write
// failed.
bool copy_template_into(const char *template_path, const char *scratch) {
  FILE *from = kx_fopen(template_path, "rb");
  if (!from) return false;
  FILE *to = kx_fopen(scratch, "wb");
  bool ok = to != nullptr;
  char buffer[8192];
  size_t n;
  while (ok && (n = std::fread(buffer, 1, sizeof buffer, from)) > 0) ok = std::fwrite(buffer, 1, n, to) == n;
  ok = ok && !std::ferror(from);
  std::fclose(from);
  if (to) ok = (std::fclose(to) == 0) && ok;
  return ok;
}

}  // namespace

int MY_fill_copy_into_place(const char *template_path, const char *target, MY_fill_step fill, void *data,
                            int *stage) {
  int ignored = 0;
  if (!stage) stage = &ignored;
  *stage = MY_FILL_NO_TEMPLATE;
  if (!template_path || !target || !fill || !MY_file_exists(template_path)) return 0;
  char scratch[MAX_FSPEC_SIZE + 64];
  *stage = MY_FILL_NO_COPY;
  if (kx_scratch_beside(target, scratch, sizeof scratch) != 0) return 0;
  if (!copy_template_into(template_path, scratch)) {
    kx_remove(scratch);
    return 0;
  }
  *stage = MY_FILL_INCOMPLETE;
  if (fill(scratch, data) != 1) {
    kx_remove(scratch);
    return 0;
  }
  *stage = MY_FILL_NOT_PLACED;
  if (kx_replace_with(scratch, target) != 0) return 0;
  *stage = MY_FILL_PLACED;
  return 1;
}

void MY_show_fill_failure(const char *target, const char *template_path, int stage) {
  const char *why = "";
  switch (stage) {
    case MY_FILL_NO_TEMPLATE: why = "模板文件读不出"; break;
    case MY_FILL_NO_COPY: why = "模板的副本建不成 (磁盘满或目录不能写)"; break;
    case MY_FILL_INCOMPLETE: why = "写入失败"; break;
    case MY_FILL_NOT_PLACED: why = "新文件不能替换原来的文件"; break;
    default: return;
  }
  char message[3 * MAX_FSPEC_SIZE];
  std::snprintf(message, sizeof message, "%.500s 没有写出: %s%s%.500s; 原来的文件没有改动.", target ? target : "", why,
                stage == MY_FILL_NO_TEMPLATE ? " " : "", stage == MY_FILL_NO_TEMPLATE && template_path ? template_path : "");
  MY_show_message(message);
}
