/* The machining-time tool library: the sections of
   cnc_time\calc_cnc_mach_time_tool_lib.def read into tool records, and the
   look-up of a tool by diameter and kind. Messages are the engine's own
   fixed texts. */
#define UF_CALL_SOURCE "cnc_hours_quote"
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kx_win.h"
#include "machprice.h"
#include "my_func.h"
#include "uf_ui.h"

/* A word of the key search ends after this many characters. */
#define TOOL_KEY_WORD_MAX 301
/* A row line is read up to this many characters. */
#define TOOL_ROW_LINE_MAX 999
/* No field of a row may hold more than this. */
#define TOOL_FIELD_MAX 299

static void show(const char *text) { uc1601(text, 1); }

void free_mach_time_tools(mach_time_tool **head) {
  mach_time_tool *t = *head;
  while (t) {
    mach_time_tool *next = t->next;
    free(t);
    t = next;
  }
  *head = NULL;
}

/* Splits the row into its fields: '|' and line ends close a field, blanks
   and commas are dropped. 0 when a field is longer than the record can say. */
static int split_row(const char *line, char fields[8][TOOL_FIELD_MAX + 1], int *count, char *too_long,
                     size_t too_long_size) {
  int n = 0;
  size_t len = 0;
  for (int i = 0; i < 8; ++i) fields[i][0] = '\0';
  for (const char *p = line;; ++p) {
    const char c = *p;
    if (c == '|' || c == '\n' || c == '\r' || c == '\0') {
      if (n < 8) fields[n][len] = '\0';
      ++n;
      len = 0;
      if (c == '\0' || c == '\n') break;
      continue;
    }
    if (c == ' ' || c == ',' || c == '\t') continue;
    if (n >= 8) continue;
    if (len >= TOOL_FIELD_MAX) {
      fields[n][len] = '\0';
      MY_copy_text(too_long, too_long_size, fields[n]);
      return 0;
    }
    fields[n][len++] = c;
  }
  *count = n;
  return 1;
}

int read_mach_time_tool_row(const char *line, mach_time_tool *rec) {
  memset(rec, 0, sizeof *rec);
  char fields[8][TOOL_FIELD_MAX + 1];
  int count = 0;
  char too_long[TOOL_FIELD_MAX + 1] = "";
  if (!split_row(line, fields, &count, too_long, sizeof too_long)) {
    char message[TOOL_FIELD_MAX + 96];
    snprintf(message, sizeof message, "%s... 刀具库中的字段定义太长，请重新定义!", too_long);
    show(message);
    return 0;
  }
  if (count >= 1) rec->seq = atoi(fields[0]);
  if (count >= 2) {
    if (strlen(fields[1]) > MACH_TIME_TOOL_NAME_MAX) {
      char message[TOOL_FIELD_MAX + 96];
      snprintf(message, sizeof message, "%s 刀具名称字符定义太长，请重新定义!", fields[1]);
      show(message);
      return 0;
    }
    if (!fields[1][0]) {
      MY_copy_text(rec->name, sizeof rec->name, "NULL");
      char message[96];
      snprintf(message, sizeof message, "注意: 序号为 %d 的刀具名称为空的!", rec->seq);
      show(message);
    } else {
      MY_copy_text(rec->name, sizeof rec->name, fields[1]);
    }
    for (char *p = rec->name; *p; ++p)
      if (*p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
  }
  if (count >= 3) {
    rec->tool_dia = atof(fields[2]);
    if (rec->tool_dia == 0) {
      char message[TOOL_FIELD_MAX + 96];
      snprintf(message, sizeof message, "%s 刀具直径定义错误，请查看刀具库!", fields[2]);
      show(message);
      return 0;
    }
  }
  if (count >= 4) {
    if (strlen(fields[3]) > MACH_TIME_TOOL_KIND_MAX) {
      char message[TOOL_FIELD_MAX + 96];
      snprintf(message, sizeof message, "%s 刀具类型字符定义太长，请重新定义!", fields[3]);
      show(message);
      return 0;
    }
    MY_copy_text(rec->kind_text, sizeof rec->kind_text, fields[3]);
  }
  double *numbers[4] = {&rec->per_cut_depth, &rec->step_dis, &rec->cut_feed, &rec->fast_feed};
  for (int i = 0; i < 4 && 4 + i < count; ++i) *numbers[i] = atof(fields[4 + i]);
  return 1;
}

/* A tool whose size, depth, stepover or feeds are not above 0 would divide
   a time by zero or count rows without end: refused, naming the library
   and the tool. */
static int tool_values_usable(const char *key, const mach_time_tool *t) {
  static const char *const names[5] = {"直径", "每层切削深度", "步距", "切削速度", "快速进给速度"};
  const double values[5] = {t->tool_dia, t->per_cut_depth, t->step_dis, t->cut_feed, t->fast_feed};
  for (int i = 0; i < 5; ++i)
    if (!(values[i] > 0)) {
      char message[256];
      snprintf(message, sizeof message, "刀具库 %s 中序号为 %d 的刀具 %s 的%s必须大于0, 请查看刀具库!", key, t->seq,
               t->name, names[i]);
      show(message);
      return 0;
    }
  return 1;
}

/* Reads characters until a word equal to the key's start is seen: 1 when
   the key was found (the file stands right after the matching character). */
static int find_key(FILE *f, const char *key) {
  char word[TOOL_KEY_WORD_MAX + 1];
  size_t len = 0;
  const size_t key_len = strlen(key);
  int c;
  while ((c = fgetc(f)) != EOF) {
    if (c == '\n' || c == ' ' || c == ',' || c == '\r' || c == '\t' || len >= TOOL_KEY_WORD_MAX) {
      len = 0;
      if (c == '\n' || c == ' ' || c == ',' || c == '\r' || c == '\t') continue;
    }
    word[len++] = (char)c;
    if (len == key_len && memcmp(word, key, key_len) == 0) return 1;
  }
  return 0;
}

/* One line into buf (without its line end); 0 at the end of the file. A line
   longer than the buffer is read in pieces, as the fixed reader would. */
static int read_line(FILE *f, char *buf, size_t size, int *blank) {
  if (!fgets(buf, (int)size, f)) return 0;
  *blank = buf[0] == '\n' || (buf[0] == '\r' && buf[1] == '\n');
  return 1;
}

static int eof_message(const char *key) {
  char message[256];
  snprintf(message, sizeof message,
           "读数据错误!找不到刀具库结续标题 EOF ,请查看 %s 是否有结续标题 EOF,且要有逗号相隔!", key);
  show(message);
  return 0;
}

int read_mach_time_tool_lib(const char *path, const char *key, mach_time_tool **head) {
  FILE *f = kx_fopen(path, "r");
  if (!f) {
    char message[MAX_FSPEC_SIZE + 64];
    snprintf(message, sizeof message, "找不到 %s 文件,请重新安装!", path);
    show(message);
    return 0;
  }
  if (!find_key(f, key)) {
    fclose(f);
    char message[MAX_FSPEC_SIZE + 128];
    snprintf(message, sizeof message, "在 %s 文件中找不到 %s 标题,请查看标题是否正确!", path, key);
    show(message);
    return 0;
  }
  char line[TOOL_ROW_LINE_MAX + 2];
  int blank = 0;
  /* The rest of the key's line, then the header line. */
  if (!read_line(f, line, sizeof line, &blank) || !read_line(f, line, sizeof line, &blank)) {
    fclose(f);
    return eof_message(key);
  }
  mach_time_tool *first = NULL, *last = NULL;
  int ended = 0, ok = 1;
  while (read_line(f, line, sizeof line, &blank)) {
    if (strstr(line, "EOF")) {
      ended = 1;
      break;
    }
    if (blank) continue;
    mach_time_tool *t = (mach_time_tool *)calloc(1, sizeof *t);
    if (!t) {
      show("无法分配内存, 可能是内存不够的原因!");
      ok = 0;
      break;
    }
    if (!read_mach_time_tool_row(line, t) || !tool_values_usable(key, t)) {
      free(t);
      ok = 0;
      break;
    }
    t->prev = last;
    if (last)
      last->next = t;
    else
      first = t;
    last = t;
  }
  fclose(f);
  if (ok && !ended) ok = eof_message(key);
  if (!ok) {
    free_mach_time_tools(&first);
    return 0;
  }
  free_mach_time_tools(head);
  *head = first;
  return 1;
}

const char *mach_time_tool_key(int library) {
  static const char *const keys[6] = {"tool_data_define_start_1", "tool_data_define_start_2",
                                      "tool_data_define_start_3", "tool_data_define_start_4",
                                      "tool_data_define_start_5", "tool_data_define_start_6"};
  return library >= 1 && library <= 5 ? keys[library] : keys[0];
}

static int answers_to_kind(const mach_time_tool *t, int kind) {
  switch (kind) {
    case MACH_TOOL_ROUGH: return strstr(t->kind_text, "开粗") != NULL;
    case MACH_TOOL_FINISH: return strstr(t->kind_text, "光刀") != NULL;
    case MACH_TOOL_BALL: return strchr(t->name, 'R') != NULL;
    default: return 0;
  }
}

const mach_time_tool *find_mach_time_tool(const mach_time_tool *list, double dia, int kind) {
  for (const mach_time_tool *t = list; t; t = t->next)
    if (t->tool_dia == dia && answers_to_kind(t, kind)) return t;
  return NULL;
}
