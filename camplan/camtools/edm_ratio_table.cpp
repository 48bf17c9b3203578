/* The EDM time's ratio tables (see the header). */
#include "edm_ratio_table.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kx_win.h"
#include "my_func.h"

namespace {

void say(const char *format, const std::string &what) {
  char message[600];
  snprintf(message, sizeof message, format, what.c_str());
  MY_show_message(message);
}

std::string trim(const std::string &s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

int blank_line(const char *line) {
  for (const char *c = line; *c; ++c)
    if (*c != ' ' && *c != '\r' && *c != '\n') return 0;
  return 1;
}

/* The fields of a line, parted by "," (empty ones left out), untrimmed. */
std::vector<std::string> fields_of(const char *line) {
  std::vector<std::string> out;
  std::string cur;
  for (const char *c = line;; ++c) {
    if (*c == ',' || *c == '\0' || *c == '\r' || *c == '\n') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
      if (*c != ',') break;
    } else {
      cur += *c;
    }
  }
  return out;
}

/* 0 after the message. */
int value_of(const std::string &field, double *value) {
  size_t eq = field.find('=');
  if (eq == std::string::npos) return say("“%s”字符中没有等号", field), 0;
  std::string v = trim(field.substr(eq + 1));
  if (field.substr(eq + 1).empty()) return say("“%s”字符中等号后面没有数据", field), 0;
  if (v.empty()) return MY_show_message("“remove_char_left_and_right_space”函数传入的数据全部为空格"), 0;
  *value = atof(v.c_str());
  return 1;
}

/* One row from a line; 0 after the message. */
int row_of(const char *line, edm_ratio_row *row) {
  std::vector<std::string> fields = fields_of(line);
  int have_a = 0, have_r = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string f = trim(fields[i]);
    if (f.empty()) return MY_show_message("“remove_char_left_and_right_space”函数传入的数据全部为空格"), 0;
    if (i == 0) {
      snprintf(row->id, sizeof row->id, "%s", f.c_str());
      continue;
    }
    if (f[0] == 'A') {
      if (!value_of(f, &row->limit)) return 0;
      have_a = 1;
    } else if (f[0] == 'R') {
      if (!value_of(f, &row->ratio)) return 0;
      have_r = 1;
    }
  }
  if (!have_a) return say("读序号为 %s 的数数错误!", row->id), 0;
  if (!have_r) return say("读序号为 %s 的比率错误!", row->id), 0;
  return 1;
}

}  // namespace

int read_edm_ratio_table(const char *path, edm_ratio_table *table) {
  table->count = 0;
  FILE *f = kx_fopen(path, "r");
  if (f == NULL) return say("找不到 %s 文件,请重新安装!", path), 0;
  char line[2001];
  int ok = 1;
  while (ok && fgets(line, sizeof line, f) != NULL) {
    if (strchr(line, '#') != NULL || blank_line(line)) continue;
    if (table->count >= EDM_RATIO_ROWS_MAX) {
      say("%s 文件中的行数太多!", path);
      ok = 0;
      break;
    }
    edm_ratio_row row;
    memset(&row, 0, sizeof row);
    ok = row_of(line, &row);
    if (ok) table->rows[table->count++] = row;
  }
  fclose(f);
  if (!ok) return 0;
  std::stable_sort(table->rows, table->rows + table->count,
                   [](const edm_ratio_row &a, const edm_ratio_row &b) { return a.limit < b.limit; });
  return 1;
}

int edm_ratio_lookup(const edm_ratio_table *table, double value, double *ratio) {
  for (int i = 0; i < table->count; ++i)
    if (table->rows[i].limit > value) {
      *ratio = table->rows[i].ratio;
      return 1;
    }
  return 0;
}
