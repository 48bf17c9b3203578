// List files for outside EDM programs: a .jmml block, an icam .ini section,
// or an .ini file per electrode. Lines are written with Windows line ends;
// a file is made beside its place and put there when complete.
#define UF_CALL_SOURCE exchange_call_source()

#include <stdarg.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "exchange.h"
#include "kx_win.h"
#include "config_refusal.h"
#include "my_func.h"

int MY_list_read_gap_defaults(char defaults[6][EXPORT_DESCR_BUFSIZE]) {
  static const char *const kKeys[] = {"elec_rough_space:",  "elec_middle_space:",  "elec_finish_space:",
                                      "elec_rough_number:", "elec_middle_number:", "elec_finish_number:"};
  for (int i = 0; i < 6; ++i) {
    char value[FRAME_TEXT_BUFSIZE];
    if (!read_config_value_char(kKeys[i], value, FRAME_CONF_DIR "\\config.def")) return 0;
    // The gaps and counts go to outside EDM programs as numbers: a word that
    // is none (nan, inf, a text, an empty value that took the next key) is
    // refused, and nothing stands in for it.
    double number = 0;
    if (!MY_text_to_real_in(value, -FRAME_CONFIG_NUMBER_LIMIT, FRAME_CONFIG_NUMBER_LIMIT, &number)) {
      MY_refuse_config_value(FRAME_CONF_DIR "\\config.def", kKeys[i], value);
      return 0;
    }
    // A gap within +-100 mm; a count of electrodes 0 to 1000, as the sheets
    // read them: a count below 0 would be written as a count of none.
    const double lo = i < 3 ? -100 : 0, hi = i < 3 ? 100 : 1000;
    if (number < lo || number > hi) {
      MY_refuse_config_range(FRAME_CONF_DIR "\\config.def", kKeys[i], value, lo, hi);
      return 0;
    }
    snprintf(defaults[i], EXPORT_DESCR_BUFSIZE, "%.29s", value);
  }
  return 1;
}

namespace {

// Catalogue texts _01 to _23 and the default gap texts, read once per load.
char s_texts[23][FRAME_TEXT_BUFSIZE];
char s_defaults[6][EXPORT_DESCR_BUFSIZE];   // rough, middle, finish gap; rough, middle, finish count
int s_loaded = 0;

int load_texts(const char *catalogue) {
  if (s_loaded) return 1;
  for (int i = 0; i < 20; ++i) {
    char key[48];
    snprintf(key, sizeof key, "output_other_wg_forma_%02d:", i + 1);
    if (!read_lang_text(key, s_texts[i], catalogue)) return 0;
  }
  if (!MY_list_read_gap_defaults(s_defaults)) return 0;
  s_loaded = 1;
  return 1;
}

// Catalogue text _NN (1-based); the messages _21 to _23 are read on use.
const char *text(int n) { return s_texts[n - 1]; }

}  // namespace

int MY_list_texts_usable(const char *catalogue) { return load_texts(catalogue); }

namespace {

void show_message_key(int n, const char *catalogue) {
  char key[48], t[FRAME_TEXT_BUFSIZE];
  snprintf(key, sizeof key, "output_other_wg_forma_%02d:", n);
  if (read_lang_text(key, t, catalogue)) MY_show_message(t);
}

// Formatted text to the file with each "\n" written as CR LF.
void put(FILE *f, const char *format, ...) {
  char line[4 * EXPORT_PATH_BUFSIZE];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  for (const char *p = line; *p; ++p) {
    if (*p == '\n') fputc('\r', f);
    fputc(*p, f);
  }
}

void sizes_trimmed(const double sizes[3], char out[3][256]) {
  for (int k = 0; k < 3; ++k) format_real_trim(sizes[k], out[k]);
}

// An icam line: key=gap*count from the record or the defaults.
void icam_gap_line(FILE *f, const char *key, const spark_attr_record *a, int which) {
  const double gaps[3] = {a->rough_space, a->middle_space, a->finish_space};
  const int counts[3] = {a->rough_number, a->middle_number, a->finish_number};
  if (a->have_rough_number) {
    if (counts[which] > 0) {
      char g[256];
      put(f, "%s=%s*%d\n", key, format_real_trim(gaps[which], g), counts[which]);
    } else {
      put(f, "%s=0*0\n", key);
    }
  } else if (strcmp(s_defaults[3 + which], "0") == 0) {
    put(f, "%s=0*0\n", key);
  } else {
    put(f, "%s=%s*%s\n", key, s_defaults[which], s_defaults[3 + which]);
  }
}

}  // namespace

void MY_list_gap_fields(const spark_attr_record *a, char defaults[6][EXPORT_DESCR_BUFSIZE], char *out, size_t size) {
  const double gaps[3] = {a->rough_space, a->middle_space, a->finish_space};
  const int counts[3] = {a->rough_number, a->middle_number, a->finish_number};
  out[0] = '\0';
  size_t used = 0;
  for (int i = 0; i < 3; ++i) {
    bool last = i == 2;
    char pair[128];
    if (a->have_rough_number) {
      char g[256];
      if (counts[i] > 0)
        snprintf(pair, sizeof pair, last ? "%d,%s" : "%d,%s,", counts[i], format_real_trim(gaps[i], g));
      else
        snprintf(pair, sizeof pair, "%s", last ? "," : ",,");
    } else if (strcmp(defaults[3 + i], "0") == 0) {
      snprintf(pair, sizeof pair, "%s", last ? "," : ",,");
    } else {
      snprintf(pair, sizeof pair, last ? "%s,%s" : "%s,%s,", defaults[3 + i], defaults[i]);
    }
    int n = snprintf(out + used, size - used, "%s", pair);
    if (n < 0 || static_cast<size_t>(n) >= size - used) return;
    used += static_cast<size_t>(n);
  }
}

FILE *MY_list_file_open(const char *path, kx_new_file_t **handle) { return kx_new_file_open(path, "wb", handle); }

int MY_list_file_commit(kx_new_file_t *handle) { return kx_new_file_commit(handle) == 0; }

void MY_list_file_discard(kx_new_file_t *handle, const char *path) {
  kx_new_file_abandon(handle);
  char line[EXPORT_PATH_BUFSIZE + 64];
  snprintf(line, sizeof line, "\n导出没有完成, 列表文件 %.500s 没有改动.", path);
  MY_write_listing_window(line);
}

int MY_list_file_end(kx_new_file_t *handle, const char *path, int keep, int completed, const char *failure_text) {
  if (!keep || !completed) {
    MY_list_file_discard(handle, path);
    return !keep;
  }
  if (MY_list_file_commit(handle)) return 1;
  MY_show_message(failure_text);
  // the closing box counts it among the files not written and points to
  // the listing: the list is named there, and that the old one stands
  char line[EXPORT_PATH_BUFSIZE + 64];
  snprintf(line, sizeof line, "\n列表文件 %.500s 没有写出, 原来的文件没有改动.", path);
  MY_write_listing_window(line);
  return 0;
}

/* The machine list's entry (.jmml): in the shared file, or in a file of
   the entry's own written whole. */
static void write_jmml_entry(const list_entry_settings *s, const char *name, const spark_attr_record *attrs,
                             const char *mould, const char *list_path, const char trimmed[3][256], FILE *shared) {
  char own_path[EXPORT_PATH_BUFSIZE];
  kx_new_file_t *temp = nullptr;
  FILE *f = shared;
  if (!f) {
    if (!MY_replace_extension(list_path, "jmml", own_path) || !(f = MY_list_file_open(own_path, &temp))) {
      show_message_key(22, s->catalogue);
      return;
    }
  }
  char gaps[256];
  MY_list_gap_fields(attrs, s_defaults, gaps, sizeof gaps);
  put(f, "[START]\n");
  put(f, "MOLD_TYPE=2\n");
  put(f, "MOLD_PATH=%s\n", mould);
  put(f, "ELECTRODE_NAME=%s\n", name);
  put(f, "ELECTRODE_EDM_POINT=\n");
  put(f, "ELECTRODE_RSF=%s\n", gaps);
  put(f, "ELECTRODE_MATERIAL=%s\n", attrs->mat_name[0] ? attrs->mat_name : text(20));
  put(f, "ELECTRODE_BOM_SIZE=%s*%s*%s\n", trimmed[0], trimmed[1], trimmed[2]);
  put(f, "ELECTRODE_NOTE=%s\n", attrs->have_elec_note ? attrs->elec_note : "");
  put(f, "[END]\n");
  if (shared) {
    put(f, "\n\n");
    if (s->shared_entries) ++*s->shared_entries;
  } else if (!MY_list_file_commit(temp))
    show_message_key(22, s->catalogue);
}

/* The shared list's entry, counted; nothing without a shared file. The
   head comes before the entries when the list is complete. */
static void write_shared_list_entry(const list_entry_settings *s, const char *name, const spark_attr_record *attrs,
                                    const double sizes[3], FILE *shared) {
  if (!shared) return;
  char two[3][256];
  for (int k = 0; k < 3; ++k) format_real_2dp(sizes[k], two[k]);
  put(shared, "[%s]\n", name);
  for (int which = 0; which < 3; ++which) icam_gap_line(shared, text(4 + which), attrs, which);
  put(shared, "%s=%s*%s*%s\n", text(7), two[0], two[1], two[2]);
  put(shared, "\n");
  if (s->shared_entries) ++*s->shared_entries;
}

int MY_held_entries_open(MY_held_entries *held) {
  held->text = nullptr;
  held->length = 0;
  held->stream = open_memstream(&held->text, &held->length);
  return held->stream != nullptr;
}

int MY_held_entries_write(MY_held_entries *held, FILE *file) {
  int whole = 1;
  if (held->stream) {
    whole = fclose(held->stream) == 0;
    held->stream = nullptr;
    whole = whole && (held->length == 0 || fwrite(held->text, 1, held->length, file) == held->length);
  }
  MY_held_entries_drop(held);
  return whole;
}

void MY_held_entries_drop(MY_held_entries *held) {
  if (held->stream) fclose(held->stream);
  free(held->text);
  held->stream = nullptr;
  held->text = nullptr;
  held->length = 0;
}

int MY_list_write_icam_head(FILE *file, int count, const char *catalogue) {
  if (!load_texts(catalogue)) return 0;
  put(file, "[%s]\n", text(1));
  put(file, "%s\n", text(2));
  put(file, "%s=%d\n", text(3), count);
  put(file, "\n");
  return 1;
}

/* The entry's own .ini file, written whole. */
static void write_ini_entry(const list_entry_settings *s, const char *name, const spark_attr_record *attrs,
                            const char *list_path, const char trimmed[3][256]) {
  char own_path[EXPORT_PATH_BUFSIZE];
  kx_new_file_t *temp = nullptr;
  FILE *f = nullptr;
  if (!MY_replace_extension(list_path, "ini", own_path) || !(f = MY_list_file_open(own_path, &temp))) {
    show_message_key(23, s->catalogue);
    return;
  }
  char gaps[256];
  MY_list_gap_fields(attrs, s_defaults, gaps, sizeof gaps);
  put(f, "[%s]\n", text(8));
  put(f, "%s=%s\n", text(9), name);
  put(f, "%s=%s*%s*%s\n", text(10), trimmed[0], trimmed[1], trimmed[2]);
  put(f, "%s%s\n", text(11), gaps);
  bool complete = true;
  if (attrs->mat_name[0]) {
    put(f, "%s=%s\n", text(12), attrs->mat_name);
  } else {
    material_entry *head = nullptr;
    if (!read_mat_densit(&head)) {
      complete = false;   // the entry stops here
    } else if (head) {
      put(f, "%s=%s\n", text(12), head->name);
    } else {
      put(f, "%s\n", text(13));
    }
    while (head) {
      material_entry *next = head->next;
      free(head);
      head = next;
    }
  }
  if (complete) {
    put(f, "%s=%s\n", text(14), attrs->mach_type);
    put(f, "%s=%s\n", text(15), attrs->technology_type);
    put(f, "%s=%s\n", text(16), attrs->have_elec_note ? attrs->elec_note : "");
    put(f, "[%s]\n", text(17));
    put(f, "%s=%s\n", text(18), attrs->new_or_modify_modl);
    put(f, "%s=%s\n", text(19), attrs->again_mach);
  }
  if (!MY_list_file_commit(temp)) show_message_key(23, s->catalogue);
}

void output_other_wg_forma(const list_entry_settings *s, const char *name, const spark_attr_record *attrs,
                           const double sizes[3], const char *list_path, FILE *shared) {
  if (!load_texts(s->catalogue)) return;
  if (!list_path || !list_path[0]) {
    show_message_key(21, s->catalogue);
    return;
  }
  // An entry names a file only once it exists: a failed write leaves no
  // entry behind that points at nothing.
  char mould[EXPORT_PATH_BUFSIZE];
  const char *ext = s->iges ? "igs" : s->step ? "stp" : s->xt ? "x_t" : s->part ? "prt" : "igs";
  if (!MY_replace_extension(list_path, ext, mould)) return;
  if (!MY_file_exists(mould)) {
    char line[2 * EXPORT_PATH_BUFSIZE];
    snprintf(line, sizeof line, "\n文件 %s 没有写成, 列表中不写入 %s 的条目!", mould, name);
    MY_write_listing_window(line);
    return;
  }
  char trimmed[3][256];
  sizes_trimmed(sizes, trimmed);
  if (s->kind == 1)
    write_jmml_entry(s, name, attrs, mould, list_path, trimmed, shared);
  else if (s->kind == 2)
    write_shared_list_entry(s, name, attrs, sizes, shared);
  else if (s->kind == 3)
    write_ini_entry(s, name, attrs, list_path, trimmed);
}
