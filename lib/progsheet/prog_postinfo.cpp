/* The programme information file beside the NC files, and the cut
   description tables and name rules the program information reads. */
#define UF_CALL_SOURCE "progsheetlib"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "call_report.h"
#include "config_refusal.h"
#include "kx_win.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "uf_ui.h"

/* A program line is assembled in a buffer of this size. */
#define POSTINFO_LINE_BUFSIZE 1024

/* Appends text to line (of POSTINFO_LINE_BUFSIZE bytes) without splitting a
   double-byte character; 0 when it did not fit whole. */
static int append_bounded(char *line, const char *text) {
  size_t used = strlen(line), room = POSTINFO_LINE_BUFSIZE - 1 - used;
  size_t n = strlen(text);
  if (n <= room) {
    memcpy(line + used, text, n + 1);
    return 1;
  }
  size_t take = 0;
  while (take < room) {
    size_t step = ((unsigned char)text[take] >= 0x81 && text[take + 1] != '\0') ? 2 : 1;
    if (take + step > room) break;
    take += step;
  }
  memcpy(line + used, text, take);
  line[used + take] = '\0';
  return 0;
}

/* "^name:value" appended; 0 when cut. A "^" or a line end inside the
   value would split the line's fields: each becomes a blank. */
static int field(char *line, const char *name, const char *value) {
  char head[64];
  snprintf(head, sizeof head, "^%s:", name);
  int whole = append_bounded(line, head);
  char clean[POSTINFO_LINE_BUFSIZE];
  MY_copy_text(clean, sizeof clean, value);
  for (char *c = clean; *c; ++c)
    if (*c == '^' || *c == '\r' || *c == '\n') *c = ' ';
  return append_bounded(line, clean) && whole;
}

static const char *number(double value, unsigned int decimals, char *buf) {
  return MY_format_decimals_trim(value, decimals, buf);
}

void prog_file_stem(const prog_sheet_run *run, char *out, size_t size) {
  char name[FRAME_PATH_BUFSIZE] = "";
  MY_ask_display_part_short_name(name);
  if (run->file_elec[0])
    snprintf(out, size, "%s_%s", name, run->file_elec);
  else
    MY_copy_text(out, size, name);
}

static int postinfo_path(const prog_sheet_run *run, char *path, size_t size) {
  char folder[512];
  prog_nc_base_folder(run, folder, sizeof folder);
  if (run->state.create_nc_prog_dir && run->dir_name[0] != '\0') {
    strncat(folder, run->dir_name, sizeof folder - strlen(folder) - 1);
    size_t n = strlen(folder);
    if (n > 0 && folder[n - 1] != '\\' && n + 1 < sizeof folder) strcat(folder, "\\");
  }
  char name[FRAME_PATH_BUFSIZE + 130] = "";
  prog_file_stem(run, name, sizeof name);
  int n = snprintf(path, size, "%s%s.postinfo", folder, name);
  return n > 0 && (size_t)n < size;
}

int write_postinfo_file(const prog_sheet_run *run, const prog_group_list *list, double top_z, double extra,
                        const char *total_time) {
  char path[600];
  if (!postinfo_path(run, path, sizeof path)) {
    MY_show_message("信息文件的路径太长!");
    return 0;
  }
  // Written whole under a name of the run's own, synced, then put in place:
  // a run that stops, or another run writing the same file, leaves a whole file.
  kx_new_file_t *info = NULL;
  FILE *f = kx_new_file_open(path, "wb", &info);
  if (!f) {
    char text[700];
    snprintf(text, sizeof text, "写 %s 信息文件失败!", path);
    uc1601(text, 1);
    return 0;
  }
  char line[POSTINFO_LINE_BUFSIZE];
  snprintf(line, sizeof line, "post_type:%s", run->post_type ? run->post_type : "elec_auto");
  field(line, "mould_code", run->state.mould_no);
  field(line, "part_code", "");
  int whole = field(line, "solid_kl_size", run->solid_kl_size);
  whole = field(line, "all_mach_time", total_time ? total_time : "") && whole;
  whole = field(line, "mach_dir_face", run->state.mach_dir_face > 0 ? run->mach_dir_face_text : "") && whole;
  fputs(line, f);
  int cut_lines = whole ? 0 : 1;
  char a[FRAME_NUMBER_TEXT_BUFSIZE], minutes[32];
  for (int g = 0; g < list->group_count && g < PROG_GROUPS_MAX; ++g)
    for (const prog_info_record *r = list->heads[g]; r; r = r->next) {
      int measured = r->lowest_z != PROG_TIME_UNSET;
      double depth = (run->group_top_z ? run->group_top_z[g] : top_z) - r->lowest_z;
      snprintf(line, sizeof line, "\r\ngroup_name:%.100s", list->group_names[g]);
      for (char *c = line + 2; *c; ++c)
        if (*c == '^' || *c == '\r' || *c == '\n') *c = ' ';
      whole = field(line, "prog_name", r->prog_name);
      whole = field(line, "tool_name", r->tool_name) && whole;
      snprintf(a, sizeof a, "%d", r->tool_number);
      whole = field(line, "tool_number", a) && whole;
      whole = field(line, "tool_flute_len", number(r->tool_flute_len, 1, a)) && whole;
      whole = field(line, "clamp_len", measured ? number(depth + 0.5 + extra, 0, a) : "-") && whole;
      whole = field(line, "cut_descr", r->cut_descr) && whole;
      whole = field(line, "part_stock", number(r->part_stock, 3, a)) && whole;
      whole = field(line, "floor_stock", number(r->floor_stock, 3, a)) && whole;
      whole = field(line, "cut_depth", measured ? number(-depth, 2, a) : "-") && whole;
      whole = field(line, "max_feed", number(r->max_feed, 1, a)) && whole;
      whole = field(line, "max_speed", number(r->max_speed, 1, a)) && whole;
      // The whole minutes the sheet and the workbook show for it.
      snprintf(minutes, sizeof minutes, "%ld", prog_whole_minutes(r->mach_time));
      whole = field(line, "machine_time", r->mach_time != PROG_TIME_UNSET ? minutes : "-") && whole;
      whole = field(line, "desc", r->remark) && whole;
      fputs(line, f);
      if (!whole) {
        char text[400];
        snprintf(text, sizeof text, "\n%.128s: 信息文件的行超过 %d 字节, 已截断", r->prog_name,
                 POSTINFO_LINE_BUFSIZE - 1);
        MY_write_listing_window(text);
        ++cut_lines;
      }
    }
  if (kx_new_file_commit(info) != 0) {   // the whole new file replaces the old
    char text[700];
    snprintf(text, sizeof text, "写 %s 信息文件失败!", path);
    uc1601(text, 1);
    return 0;
  }
  return 1;
}

/* ---- Cut descriptions */

/* The items "(...)" of a line, at most max, each up to 255 bytes; the count. */
static int bracket_items(const char *line, char items[][256], int max) {
  int count = 0;
  for (const char *at = line; *at && count < max;) {
    const char *open = strchr(at, '(');
    if (!open) break;
    const char *close = strchr(open + 1, ')');
    if (!close) break;
    size_t n = (size_t)(close - open - 1);
    if (n > 255) n = 255;
    memcpy(items[count], open + 1, n);
    items[count][n] = '\0';
    ++count;
    at = close + 1;
  }
  return count;
}

/* The position in f just after the line whose words hold key; 0 when none. */
static int find_key_line(FILE *f, const char *key) {
  char line[2048];
  while (fgets(line, sizeof line, f)) {
    char *save = NULL;
    for (char *w = strtok_r(line, " ,\t\r\n", &save); w; w = strtok_r(NULL, " ,\t\r\n", &save))
      if (strcmp(w, key) == 0) return 1;
  }
  return 0;
}

static void show_table_error(const char *file, const char *key, int line_no, int unclosed) {
  char text[700];
  if (unclosed)
    snprintf(text, sizeof text, "在 %s 文件中的 %s 标题下的切削说明的第%d行读取数据错误!", file, key, line_no);
  else
    snprintf(text, sizeof text, "在 %s 文件中读数据错误, 找不到 %s 的标题的第%d行数据,请查看 %s 的数据!", file, key,
             line_no, key);
  MY_show_message(text);
}

/* A stock threshold of a table line: a number of millimetres, as a stock
   can be (none is beyond a metre either way). A threshold that is no such
   number would choose the descriptions by chance (atof took "nan" for a
   threshold no stock reaches, a word for 0): refused by file, key and
   value, 0. */
static int table_threshold(const char *path, const char *key, const char *item, double *value) {
  if (MY_text_to_real_in(item, -1000.0, 1000.0, value)) return 1;
  MY_refuse_config_value(path, key, item);
  return 0;
}

int read_config_cut_descr(const char *key, cut_descr_table *table, const char *config_path) {
  table->t0 = table->a2 = table->b2 = table->a3 = table->b3 = 1000;
  for (int i = 0; i < 4; ++i) table->text[i][0] = '\0';
  FILE *f = kx_fopen(config_path, "r");
  if (!f) {
    char text[700];
    snprintf(text, sizeof text, "打开 %s 文件失败!", config_path);
    MY_show_message(text);
    return 0;
  }
  if (!find_key_line(f, key)) {
    fclose(f);
    char text[700];
    snprintf(text, sizeof text, "在 %s 文件中找不到 %s 的数据!", config_path, key);
    MY_show_message(text);
    return 0;
  }
  static const int kWanted[4] = {2, 3, 3, 1};
  for (int l = 0; l < 4; ++l) {
    char line[2048];
    if (!fgets(line, sizeof line, f)) {
      fclose(f);
      show_table_error(config_path, key, l + 1, 0);
      return 0;
    }
    char items[3][256];
    if (bracket_items(line, items, 3) < kWanted[l]) {
      fclose(f);
      show_table_error(config_path, key, l + 1, 1);
      return 0;
    }
    double *const thresholds[3][2] = {{&table->t0, NULL}, {&table->a2, &table->b2}, {&table->a3, &table->b3}};
    for (int k = 0; l < 3 && k < 2 && thresholds[l][k] != NULL; ++k)
      if (!table_threshold(config_path, key, items[k], thresholds[l][k])) {
        fclose(f);
        return 0;
      }
    MY_copy_text(table->text[l], 256, items[kWanted[l] - 1]);
  }
  fclose(f);
  return 1;
}

const char *cut_descr_for_stock(const cut_descr_table *t, double side, double floor_stock) {
  /* 1000 is "no side stock found": no line stands for it. */
  if (side == 1000) return "--";
  if (side >= t->t0) return t->text[0];
  if (side >= t->a2 && floor_stock <= t->b2) return t->text[1];
  if (side >= t->a3 && side <= t->b3) return t->text[2];
  return t->text[3];
}

name_rule_node *with_equal_sign_divi_cha(char entries[][256], int count) {
  name_rule_node *head = NULL, **tail = &head;
  for (int i = 0; i < count; ++i) {
    const char *eq = strchr(entries[i], '=');
    if (!eq) continue;
    size_t kn = (size_t)(eq - entries[i]), vn = strlen(eq + 1);
    if (kn < 1 || kn > 79 || vn < 1 || vn > 79) continue;
    name_rule_node *node = (name_rule_node *)calloc(1, sizeof *node);
    if (!node) {
      MY_show_message("分配内存失败, 可能是内存不够的原因!");
      prog_free_name_rules(head);
      return NULL;
    }
    memcpy(node->key, entries[i], kn);
    memcpy(node->value, eq + 1, vn);
    *tail = node;
    tail = &node->next;
  }
  return head;
}

void prog_free_name_rules(name_rule_node *head) {
  while (head) {
    name_rule_node *next = head->next;
    free(head);
    head = next;
  }
}
