/* Machining scheme files: one scheme (name, CAM template part, category and
   operation rows) per .template file in the scheme folder; their reader and
   writer, the duplicate checks of schemes and of oper_des.def, and the
   lookups between descriptions and operations. */
#define UF_CALL_SOURCE PLAN_SOURCE
#include <ctype.h>
#include <math.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "planner_core.h"

#include "kx_win.h"
#include "my_func.h"
#include "uf_cfi.h"
#include "uf_ui.h"

/* The catalogue text of the key, or "" (the reader has shown its box). */
static int plan_text(const char *key, char out[256])
{
  out[0] = 0;
  return read_lang_text(key, out, PLAN_CATALOGUE);
}

/* The file name of a path: its text after the last backslash. */
static const char *path_leaf(const char *path)
{
  const char *b = strrchr(path, '\\');
  return b ? b + 1 : path;
}

const char *scheme_release_folder(double r)
{
  if (r <= 4) return "ug4";
  if (r <= 5) return "ug5";
  if (r <= 6) return "ug6";
  if (r <= 7) return "ug7";
  if (r <= 7.5) return "ug7.5";
  if (r <= 8) return "ug8";
  if (r <= 8.5) return "ug8.5";
  if (r <= 9) return "ug9";
  if (r <= 10) return "ug10";
  if (r <= 11) return "ug11";
  if (r <= 12) return "ug12";
  return "ug1847";
}

/* The editor on a file: started with the path as its one argument, no
   shell, and waited for; nothing when the editor is not installed. */
static void open_in_editor(const char *path)
{
  if (!MY_file_exists(PLAN_EDITOR)) return;
  const char *args[1] = {path};
  kx_run_program_args(PLAN_EDITOR, args, 1, -1);
}

/* Splits a line at runs of blanks into at most max fields (pointers into
   the line, which is cut). */
static int split_fields(char *line, char **fields, int max)
{
  int n = 0;
  char *p = line;
  while (*p && n < max) {
    while (*p == ' ') p++;
    if (!*p) break;
    fields[n++] = p;
    while (*p && *p != ' ') p++;
    if (*p) *p++ = 0;
  }
  return n;
}

static void report_line(const char *path, int line_no, const char *key_after)
{
  char t1[256], t2[256], t3[256], msg[1200];
  if (!plan_text("read_template_def_fil_01:", t1) || !plan_text("read_template_def_fil_02:", t2) ||
      !plan_text(key_after, t3))
    return;
  snprintf(msg, sizeof msg, "%s %s %d %s**%s", path_leaf(path), t1, line_no, t2, t3);
  uc1601(msg, 1);
}

static void report_missing_template(const char *path, int line_no, const char *template_path)
{
  char t1[256], t2[256], t3[256], t4[256], msg[1800];
  if (!plan_text("read_template_def_fil_01:", t1) || !plan_text("read_template_def_fil_02:", t2) ||
      !plan_text("read_template_def_fil_03:", t3) || !plan_text("read_template_def_fil_04:", t4))
    return;
  snprintf(msg, sizeof msg, "%s %s %d %s**%s %s %s", path_leaf(path), t1, line_no, t2, t3, template_path, t4);
  uc1601(msg, 1);
}

/* A row of the defaults every field starts from. */
static void default_row(template_oper *row)
{
  memset(row, 0, sizeof *row);
  row->part_stock = PLAN_NO_STOCK;
  row->floor_stock = PLAN_NO_STOCK;
}

/* One row line into a new row; 0 when the line is too short (reported). */
static int parse_row_line(const char *text, template_oper *row)
{
  char buf[2500];
  char *f[16];
  if (strlen(text) < 60) return 0;
  snprintf(buf, sizeof buf, "%s", text);
  int n = split_fields(buf, f, 16);
  if (n < 12) return 0;
  default_row(row);
  MY_copy_text(row->serial_text, sizeof row->serial_text, f[0]);
  row->state = atoi(f[1]);
  row->rmf = atoi(f[2]);
  MY_copy_text(row->oper_des, sizeof row->oper_des, f[3]);
  MY_copy_text(row->oper_name, sizeof row->oper_name, f[4]);
  MY_copy_text(row->tool_name, sizeof row->tool_name, f[5]);
  MY_copy_text(row->ref_tool_name, sizeof row->ref_tool_name, f[6]);
  row->fool_tool = atoi(f[7]);
  row->step_or_depth = atof(f[8]);
  row->feed = atoi(f[9]);
  row->speed = atoi(f[10]);
  row->start_pt = atoi(f[11]);
  if (n > 12) row->new_group = atoi(f[12]);
  if (n > 13) row->smart = atoi(f[13]);
  if (n > 14) row->floor_stock = atof(f[14]);
  if (n > 15) row->part_stock = atof(f[15]);
  return 1;
}

/* The value text of a row line's field (1-based), or "" when the line has
   fewer fields. */
static void row_field_text(const char *text, int field, char out[64])
{
  char buf[2500];
  char *f[16];
  snprintf(buf, sizeof buf, "%s", text);
  int n = split_fields(buf, f, 16);
  MY_copy_text(out, 64, field <= n ? f[field - 1] : "");
}

/* Whether a field holds one whole finite number, as written. */
static int whole_finite_number(const char *text)
{
  char *end = NULL;
  double v = strtod(text, &end);
  return end != text && *end == 0 && isfinite(v);
}

/* 1 when the row's step or depth is a number above 0 and its stocks are
   finite numbers; else the scheme, its file, the line and the value are
   shown and 0 (a depth per cut of -30 or a step of 0 would reach the
   operations as given). */
static int row_values_in_range(const char *path, const template_def *def, int line_no, const char *text,
                               const template_oper *row)
{
  int bad_field = 0;
  char field[64];
  row_field_text(text, 9, field);
  if (!whole_finite_number(field) || !(row->step_or_depth > 0)) bad_field = 9;
  for (int k = 15; k <= 16 && bad_field == 0; ++k) {
    row_field_text(text, k, field);
    if (field[0] && !whole_finite_number(field)) bad_field = k;
  }
  if (bad_field == 0) return 1;
  row_field_text(text, bad_field, field);
  char t1[256], t2[256], t3[256], msg[1400];
  const char *value_key = bad_field == 9 ? "read_template_def_fil_10:" : "read_template_def_fil_11:";
  if (plan_text("read_template_def_fil_01:", t1) && plan_text("read_template_def_fil_02:", t2) &&
      plan_text(value_key, t3)) {
    snprintf(msg, sizeof msg, "%s (%s) %s %d %s**%s %s", path_leaf(path), def->template_name, t1, line_no, t2, t3,
             field);
    uc1601(msg, 1);
  }
  return 0;
}

/* The line without leading and trailing blanks and line ends (tabs stay). */
static char *trim_line(char *line)
{
  while (*line == ' ' || *line == '\n' || *line == '\r') line++;
  size_t n = strlen(line);
  while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
  return line;
}

static void free_rows(template_oper *r)
{
  while (r) {
    template_oper *next = r->next;
    free(r);
    r = next;
  }
}

int read_scheme_file(const char *path, double release, template_def *def)
{
  FILE *f = kx_fopen(path, "r");
  if (f == NULL) return 0;
  char line[2500];
  int line_no = 0, content = 0;
  template_oper **tail = &def->template_oper_head;
  while (*tail) tail = &(*tail)->next;
  while (fgets(line, sizeof line, f)) {
    line_no++;
    if (strchr(line, '#') || strlen(line) < 2) continue;
    char *t = trim_line(line);
    if (!*t) continue;
    content++;
    if (content == 1) {
      MY_copy_text(def->template_name, sizeof def->template_name, t);
    } else if (content == 2) {
      MY_copy_text(def->ug_template_file_text, sizeof def->ug_template_file_text, t);
      char full[PLAN_TEMPLATE_PART_SIZE];
      if (strchr(t, '\\'))
        MY_copy_text(full, sizeof full, t);
      else
        snprintf(full, sizeof full, "%s\\%s\\%s", PLAN_SCHEME_DIR, scheme_release_folder(release), t);
      MY_copy_text(def->ug_template_file_name, sizeof def->ug_template_file_name, full);
      if (!MY_file_exists(full)) report_missing_template(path, line_no, full);
    } else if (content == 3 && strlen(t) < 80) {
      MY_copy_text(def->template_category_name, sizeof def->template_category_name, t);
    } else {
      template_oper row;
      if (!parse_row_line(t, &row)) {
        report_line(path, line_no, "read_template_def_fil_05:");
        continue;
      }
      if (!row_values_in_range(path, def, line_no, t, &row)) continue;
      template_oper *r = (template_oper *)malloc(sizeof *r);
      if (r == NULL) {
        MY_show_catalogue_text("read_template_def_fil_06:", PLAN_CATALOGUE);
        fclose(f);
        return 0;
      }
      *r = row;
      *tail = r;
      tail = &r->next;
    }
  }
  fclose(f);
  return 1;
}

void insert_template_def_sorted(template_def **head, template_def *def)
{
  template_def **p = head;
  while (*p && strcmp((*p)->template_name, def->template_name) <= 0) p = &(*p)->next;
  def->next = *p;
  *p = def;
}

void free_template_def_list(template_def **head)
{
  while (*head) {
    template_def *next = (*head)->next;
    free_rows((*head)->template_oper_head);
    free(*head);
    *head = next;
  }
}

/* The first scheme with two rows of one description: 1 and the pair. */
static const template_def *scheme_with_repeated_des(const template_def *list, const char **des)
{
  for (const template_def *d = list; d; d = d->next)
    for (const template_oper *a = d->template_oper_head; a; a = a->next)
      for (const template_oper *b = a->next; b; b = b->next)
        if (strcmp(a->oper_des, b->oper_des) == 0) {
          *des = a->oper_des;
          return d;
        }
  return NULL;
}

int read_template_def_fil(template_def **head)
{
  *head = NULL;
  double release = 0;
  MY_ask_nx_release_real(&release);
  if (uc4508(PLAN_SCHEME_DIR, 0, 2, "*.template") < 0) return 0;
  char paths[PLAN_SCHEME_MAX][PLAN_SCHEME_PATH_SIZE];
  int count = 0, ignored = 0;
  char name[MAX_FSPEC_SIZE + 1];
  while (uc4518() == 0) {
    if (UF_CALL_AS(PLAN_SOURCE, uc4519(name)) != 0) continue;
    if (!strstr(name, ".template")) continue;
    if (count == PLAN_SCHEME_MAX) {
      ignored++;
      continue;
    }
    if (strchr(name, '\\'))
      MY_copy_text(paths[count++], PLAN_SCHEME_PATH_SIZE, name);
    else {
      char full[600];
      snprintf(full, sizeof full, "%s\\%s", PLAN_SCHEME_DIR, name);
      MY_copy_text(paths[count++], PLAN_SCHEME_PATH_SIZE, full);
    }
  }
  uc4548();
  if (ignored > 0) {
    /* Schemes beyond the list's room are named, never dropped in silence. */
    char t[256], msg[400];
    if (plan_text("read_template_def_fil_09:", t)) {
      snprintf(msg, sizeof msg, "%s %d", t, ignored);
      uc1601(msg, 1);
    }
  }
  for (int i = 0; i < count; i++) {
    template_def *def = (template_def *)calloc(1, sizeof *def);
    if (def == NULL) {
      MY_show_catalogue_text("read_template_def_fil_06:", PLAN_CATALOGUE);
      free_template_def_list(head);
      return 0;
    }
    MY_copy_text(def->template_file_name, sizeof def->template_file_name, paths[i]);
    if (!read_scheme_file(paths[i], release, def)) {
      free_rows(def->template_oper_head);
      free(def);
      continue;
    }
    insert_template_def_sorted(head, def);
  }
  const char *des = NULL;
  const template_def *dup = scheme_with_repeated_des(*head, &des);
  if (dup) {
    char t7[256], t8[256], msg[900];
    if (plan_text("read_template_def_fil_07:", t7) && plan_text("read_template_def_fil_08:", t8)) {
      snprintf(msg, sizeof msg, "%s %s \xA1\xB0%s\xA1\xB1%s", path_leaf(dup->template_file_name), t7, des, t8);
      uc1601(msg, 1);
    }
    char file[PLAN_SCHEME_PATH_SIZE];
    MY_copy_text(file, sizeof file, dup->template_file_name);
    free_template_def_list(head);
    open_in_editor(file);
    return 0;
  }
  return 1;
}

/* 1 when the text holds a blank (it would split its field on reading). */
static int has_blank(const char *t) { return strchr(t, ' ') != NULL || strchr(t, '\t') != NULL; }

static const char *const kSchemeHeader[] = {
    "#加工方案的定义",
    "#带“#”字符的为注释行, 用于备注, 不读取。",
    "#第一行为方案的名称,第二行为刀路模板路径, 第三行为加工方案分类。",
    "#说明是唯一的, 不可以重复。",
    "#各参数间要以空格相隔。",
    "#状态:          0=不打勾, 1=打勾",
    "#粗中光:        1=开粗, 2=中粗, 3=光刀, 4=光底, 5=光侧, 6=光底与侧",
    "#骗刀:          0=自动(用平刀余量超过0,到负留量时才骗刀), 1=骗刀, 2=不骗刀",
    "#下刀起点:      0=自动, 1=自动,2=前中,3=前右,4=前左,5=左中,6=右中,7=后中,8=后右,9=后左",
    "#强制另起组群:  0=不需要, 1=强制. (当两个相邻操作中的刀具相同,并且需要各自建程式组时就输入1)",
    "#智能:          0=不启用, 1=启用. (不用,暂时预留参数)",
    "#底余量、侧余量: 可以不用输入。",
    "#UG模板文件    : 如果不带路径(只是图档名称)时, 则在这个目录中对应的UG版本下找UG模板文件。",
    "#                比如: list_cam.prt 没有带路径, 当用UG8.5时, 则UG模板文件为:",
    "#                D:\\kx_conf\\cam_kx\\cam_list\\ug8.5\\list_cam.prt",
    "",
    "#以下3行是定义方案类型(必要, 如果带有智能字母将自动更换刀具)、UG模板文件(必要)、方案分类(可不要)",
};

/* A real as the scheme writes it: three decimals, trailing zeros dropped.
   999 ("no stock") stays 999 so that it reads back as none. */
static const char *scheme_real(double v, char out[64])
{
  MY_format_decimals_trim(v, 3, out);
  return out;
}

int write_scheme_template_file(const char *path, const char *name, const char *category, const char *template_text,
                               const operation_row *rows, int count)
{
  int blank = has_blank(name) || has_blank(category) || has_blank(template_text);
  for (int i = 0; i < count && !blank; i++) {
    const template_oper *o = &rows[i].oper;
    blank = has_blank(o->oper_des) || has_blank(o->oper_name) || has_blank(o->tool_name) ||
            has_blank(o->ref_tool_name) || !o->oper_des[0] || !o->oper_name[0] || !o->tool_name[0];
  }
  if (blank) {
    MY_show_catalogue_text("write_scheme_template_file_01:", PLAN_CATALOGUE);
    return 0;
  }
  /* a new file that replaces an older scheme only when whole: a full disk
     keeps the scheme as it was, and says so */
  kx_new_file_t *scheme = NULL;
  FILE *f = kx_new_file_open(path, "wb", &scheme);
  if (f == NULL) {
    char msg[600];
    snprintf(msg, sizeof msg, "构建 \xA1\xB0%s\xA1\xB1 文件失败!", path);
    uc1601(msg, 1);
    return 0;
  }
  for (size_t i = 0; i < sizeof kSchemeHeader / sizeof kSchemeHeader[0]; i++) fprintf(f, "%s\r\n", kSchemeHeader[i]);
  fprintf(f, "%s\r\n%s\r\n%s\r\n\r\n\r\n\r\n", name, template_text, category);
  fprintf(f, "#序号  状态  粗中光   说明           操作              刀具   参考刀   骗刀 步距与切深  进给   转速  "
             "下刀起点 另起组群 智能 底余量   侧余量\r\n");
  for (int i = 0; i < count; i++) {
    const template_oper *o = &rows[i].oper;
    char step[64], fs[64], ps[64];
    const char *ref = strcmp(o->ref_tool_name, "N") == 0 ? "none" : o->ref_tool_name;
    fprintf(f,
            "   %d       %d          %d     %s  %s    %s   %s     %d            %s        %d %d        %d            "
            "%d         %d      %s  %s\r\n",
            i + 1, o->state, o->rmf, o->oper_des, o->oper_name, o->tool_name, ref, o->fool_tool,
            scheme_real(o->step_or_depth, step), o->feed, o->speed, o->start_pt, o->new_group, o->smart,
            scheme_real(o->floor_stock, fs), scheme_real(o->part_stock, ps));
  }
  if (kx_new_file_commit(scheme) != 0) {
    char msg[700];
    snprintf(msg, sizeof msg, "写 \xA1\xB0%s\xA1\xB1 文件失败 (%s), 加工方案没有保存!", path, strerror(errno));
    uc1601(msg, 1);
    return 0;
  }
  return 1;
}

int check_insert_template_have_same_oper_de(const oper_des_entry *list)
{
  for (const oper_des_entry *a = list; a; a = a->next)
    for (const oper_des_entry *b = a->next; b; b = b->next) {
      if (strcmp(a->oper_des, b->oper_des) != 0) continue;
      char t1[256], t2[256], msg[900];
      if (plan_text("check_insert_template_have_same_oper_de_01:", t1) &&
          plan_text("check_insert_template_have_same_oper_de_02:", t2)) {
        snprintf(msg, sizeof msg, "oper_des.def %s\xA1\xB0%s\xA1\xB1%s", t1, a->oper_des, t2);
        uc1601(msg, 1);
        open_in_editor(PLAN_OPER_DES_FILE);
      }
      return 0;
    }
  return 1;
}

int find_row_by_oper_des(const char *des, const operation_row *rows, int count, int *index)
{
  *index = 0;
  for (int i = 0; i < count; i++)
    if (strcmp(rows[i].oper.oper_des, des) == 0) {
      *index = i;
      return 1;
    }
  return 0;
}

int find_oper_name_by_des(const char *des, char oper_name[PLAN_OPER_NAME_SIZE], const operation_row *rows, int count,
                          const oper_des_entry *list)
{
  int i = 0;
  oper_name[0] = 0;
  if (find_row_by_oper_des(des, rows, count, &i)) {
    MY_copy_text(oper_name, PLAN_OPER_NAME_SIZE, rows[i].oper.oper_name);
    return 1;
  }
  for (const oper_des_entry *e = list; e; e = e->next)
    if (strcmp(e->oper_des, des) == 0) {
      MY_copy_text(oper_name, PLAN_OPER_NAME_SIZE, e->oper_name);
      return 1;
    }
  return 0;
}
