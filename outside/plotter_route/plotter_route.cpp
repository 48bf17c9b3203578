/* The print route of the outside print libraries. A sheet leaves as one
   PDF page written by the host; lp gets that file in an argument vector,
   so neither a printer nor a sheet name can change what runs. */
#include "plotter_route.h"

#include <math.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kx_sheet_out.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf_draw.h"

extern char **environ;

#define CONFIG_FILE FRAME_CONF_DIR "\\config.def"

int plotter_spool_folder(char *folder) {
  folder[0] = '\0';
  return read_config_value_char_quiet(PLOTTER_SPOOL_KEY, folder, CONFIG_FILE) && folder[0] != '\0';
}

int plotter_whole_copies(double copies) {
  if (!(copies < 1.0e6)) return 1000000;
  long whole = lround(copies);
  return whole < 1 ? 1 : (int)whole;
}

int plotter_sheet_is_landscape(tag_t drawing) {
  UF_DRAW_info_t info;
  memset(&info, 0, sizeof info);
  if (UF_DRAW_ask_drawing_info(drawing, &info) != 0) {
    MY_write_listing_window("\n无法读取图纸大小, 按纵向打印.");
    return 0;
  }
  /* The host lays the A-series sheets wider than high, as drawn. */
  if (info.size_state != UF_DRAW_CUSTOM_SIZE) return 1;
  return info.size.custom_size.width > info.size.custom_size.height;
}

static void listing_line(const char *text, const char *name) {
  char line[FRAME_TEXT_BUFSIZE + MAX_FSPEC_SIZE + 4];
  snprintf(line, sizeof line, "\n%s %s", text, name);
  MY_write_listing_window(line);
}

/* The program's full path when a folder of PATH holds it; 0 when none does. */
static int find_program(const char *name, char *out, size_t size) {
  const char *path = getenv("PATH");
  if (path == NULL || *path == '\0') path = "/usr/bin:/bin";
  while (*path) {
    const char *colon = strchr(path, ':');
    size_t len = colon ? (size_t)(colon - path) : strlen(path);
    if (len > 0) {
      int n = snprintf(out, size, "%.*s/%s", (int)len, path, name);
      if (n > 0 && (size_t)n < size && access(out, X_OK) == 0) return 1;
    }
    path += len + (colon ? 1 : 0);
  }
  return 0;
}

/* The first free number of the spool folder's records. */
static int next_spool_number(const char *folder) {
  for (int n = 1; n < 100000; ++n) {
    char record[FRAME_TEXT_BUFSIZE + 16];
    snprintf(record, sizeof record, "%s\\%03d.txt", folder, n);
    if (kx_access(record, 0) != 0) return n;
  }
  return -1;
}

static int spool_sheet(const char *folder, tag_t part, const char *printer, const char *sheet, int landscape,
                       int copies) {
  int number = next_spool_number(folder);
  char pdf[FRAME_TEXT_BUFSIZE + 16], record[FRAME_TEXT_BUFSIZE + 16];
  snprintf(pdf, sizeof pdf, "%s\\%03d.pdf", folder, number);
  snprintf(record, sizeof record, "%s\\%03d.txt", folder, number);
  const char *names[1] = {sheet};
  if (number < 0 || KX_SHEET_write_pdf(part, names, 1, pdf) != 0) {
    listing_line("打印失败, 无法写出图纸:", sheet);
    return 0;
  }
  FILE *f = kx_fopen(record, "w");
  int written = f != NULL &&
                fprintf(f, "sheet: %s\nprinter: %s\ncopies: %d\norientation: %s\nclock: %lld\n", sheet, printer,
                        copies, landscape ? "landscape" : "portrait", (long long)kx_time()) > 0;
  if (f != NULL && fclose(f) != 0) written = 0;
  if (!written) {
    kx_remove(pdf);
    listing_line("打印失败, 无法写入打印记录:", record);
  }
  return written;
}

static int lp_sheet(tag_t part, const char *printer, const char *sheet, int landscape, int copies) {
  char lp[1024];
  if (!find_program("lp", lp, sizeof lp)) {
    listing_line("找不到打印程序 lp (请安装 cups-client), 未打印:", sheet);
    return 0;
  }
  char token[64] = "0", pdf[FRAME_PATH_BUFSIZE];
  kx_unique_token(token, sizeof token);
  snprintf(pdf, sizeof pdf, FRAME_TEMP_DIR "\\plot_sheet_%s.pdf", token);
  const char *names[1] = {sheet};
  if (KX_SHEET_write_pdf(part, names, 1, pdf) != 0) {
    listing_line("打印失败, 无法写出图纸:", sheet);
    return 0;
  }
  char local[MAX_FSPEC_SIZE + 1] = "", count[16];
  kx_map_path(pdf, local, sizeof local);
  snprintf(count, sizeof count, "%d", copies);
  const char *args[7] = {"-d", printer, "-n", count};
  int n = 4;
  if (landscape) {
    args[n++] = "-o";
    args[n++] = "landscape";
  }
  args[n++] = local;
  int status = kx_run_program_args(lp, args, n, 60000);
  kx_remove(pdf);
  if (status != 0) {
    char text[64];
    snprintf(text, sizeof text, "lp 打印失败 (状态 %d):", status);
    listing_line(text, sheet);
    return 0;
  }
  return 1;
}

int plotter_print_sheet(tag_t part, const char *printer, const char *sheet, int landscape, double copies) {
  if (part == NULL_TAG || printer == NULL || *printer == '\0' || sheet == NULL) return 0;
  int whole = plotter_whole_copies(copies);
  char folder[FRAME_TEXT_BUFSIZE];
  if (plotter_spool_folder(folder)) return spool_sheet(folder, part, printer, sheet, landscape, whole);
  return lp_sheet(part, printer, sheet, landscape, whole);
}

/* One printer name a line into the rows; only the first word of each line
   when `first_word` (lpstat -e names one printer a line). Lines starting
   with "#" are comments. */
static void add_lines(const char *text, int first_word, char (*rows)[PLOTTER_PRINTER_BUFSIZE], int max, int *count) {
  while (*text && *count < max) {
    const char *end = strchr(text, '\n');
    size_t whole = end ? (size_t)(end - text) : strlen(text);
    size_t len = whole;
    while (len > 0 && (text[len - 1] == '\r' || text[len - 1] == ' ' || text[len - 1] == '\t')) --len;
    if (first_word) {
      const char *blank = (const char *)memchr(text, ' ', len);
      if (blank) len = (size_t)(blank - text);
    }
    if (len > 0 && len < PLOTTER_PRINTER_BUFSIZE && text[0] != '#') {
      memcpy(rows[*count], text, len);
      rows[*count][len] = '\0';
      ++*count;
    }
    text += whole + (end ? 1 : 0);
  }
}

static int file_printers(const char *path, char (*rows)[PLOTTER_PRINTER_BUFSIZE], int max, int *count) {
  FILE *f = kx_fopen(path, "r");
  if (f == NULL) return 0;
  char line[PLOTTER_PRINTER_BUFSIZE + 2];
  while (*count < max && fgets(line, sizeof line, f)) add_lines(line, 0, rows, max, count);
  fclose(f);
  return 1;
}

/* lpstat -e's output, read through a pipe from an argument vector. */
static int lpstat_printers(char (*rows)[PLOTTER_PRINTER_BUFSIZE], int max, int *count) {
  char lpstat[1024];
  if (!find_program("lpstat", lpstat, sizeof lpstat)) {
    MY_write_listing_window("\n找不到打印程序 lpstat (请安装 cups-client), 无法列出打印机.");
    return 0;
  }
  int fds[2];
  if (pipe(fds) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
  char arg0[] = "lpstat", arg1[] = "-e";
  char *argv[] = {arg0, arg1, NULL};
  pid_t pid;
  int started = posix_spawn(&pid, lpstat, &actions, NULL, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (!started) {
    close(fds[0]);
    return 0;
  }
  char *text = NULL;
  size_t len = 0, cap = 0;
  char buf[4096];
  ssize_t got;
  while ((got = read(fds[0], buf, sizeof buf)) > 0) {
    if (len + (size_t)got + 1 > cap) {
      size_t grown = (len + (size_t)got + 1) * 2;
      char *more = (char *)realloc(text, grown);
      if (more == NULL) break;
      text = more;
      cap = grown;
    }
    memcpy(text + len, buf, (size_t)got);
    len += (size_t)got;
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {}
  if (text != NULL) {
    text[len] = '\0';
    add_lines(text, 1, rows, max, count);
    free(text);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int plotter_printer_list(char (*rows)[PLOTTER_PRINTER_BUFSIZE], int max, int *count) {
  *count = 0;
  char file[FRAME_TEXT_BUFSIZE];
  if (read_config_value_char_quiet(PLOTTER_LIST_KEY, file, CONFIG_FILE) && file[0] != '\0')
    return file_printers(file, rows, max, count);
  char folder[FRAME_TEXT_BUFSIZE];
  if (plotter_spool_folder(folder)) {
    char path[FRAME_TEXT_BUFSIZE + 32];
    snprintf(path, sizeof path, "%s\\" PLOTTER_SPOOL_PRINTERS, folder);
    return file_printers(path, rows, max, count);
  }
  return lpstat_printers(rows, max, count);
}
