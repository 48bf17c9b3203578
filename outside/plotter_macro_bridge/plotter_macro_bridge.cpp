/* The outside print-macro component. Its macros are text lines; the only
   line it acts on is "PRINT_DRAWING n", which goes the same print route as
   the direct print library. */
#include "plotter_macro_bridge.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "install_root_locator.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_part.h"

#define PRINT_WORD "PRINT_DRAWING"

typedef struct {
  tag_t drawing;
  int position;
  char name[UF_OBJ_NAME_BUFSIZE];
} named_drawing;

static int by_name(const void *a, const void *b) {
  const named_drawing *x = (const named_drawing *)a, *y = (const named_drawing *)b;
  int c = strcmp(x->name, y->name);   /* strcmp compares bytes as unsigned */
  return c != 0 ? c : x->position - y->position;
}

int plotter_macro_drawing_order(tag_t **drawings, int *count) {
  *drawings = NULL;
  *count = 0;
  int n = 0;
  tag_t *found = NULL;
  if (UF_DRAW_ask_drawings(&n, &found) != 0) return 0;
  if (n == 0) return 1;
  named_drawing *rows = (named_drawing *)calloc((size_t)n, sizeof *rows);
  tag_t *out = (tag_t *)malloc((size_t)n * sizeof *out);
  int ok = rows != NULL && out != NULL;
  for (int i = 0; ok && i < n; ++i) {
    rows[i].drawing = found[i];
    rows[i].position = i;
    ok = UF_OBJ_ask_name(found[i], rows[i].name) == 0;
  }
  if (ok) {
    int reverse = n >= 2 && strcmp(rows[0].name, rows[1].name) >= 0;
    qsort(rows, (size_t)n, sizeof *rows, by_name);
    for (int i = 0; i < n; ++i) out[i] = rows[reverse ? n - 1 - i : i].drawing;
    *drawings = out;
    *count = n;
  } else {
    free(out);
  }
  free(rows);
  UF_free(found);
  return ok;
}

int get_print_list(char rows[][PLOTTER_PRINTER_BUFSIZE], int *count) {
  if (rows == NULL || count == NULL) return 0;
  return plotter_printer_list(rows, PLOTTER_PRINTER_ROWS, count);
}

/* Prints drawing `number` of the macro's order to the first printer. */
static int print_numbered(int number, const char *printer) {
  tag_t *drawings = NULL;
  int count = 0;
  if (!plotter_macro_drawing_order(&drawings, &count)) return 0;
  int printed = 0;
  if (number >= 1 && number <= count) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(drawings[number - 1], name) == 0)
      printed = plotter_print_sheet(UF_PART_ask_display_part(), printer, name,
                                    plotter_sheet_is_landscape(drawings[number - 1]), 1.0);
  }
  free(drawings);
  return printed;
}

static int play_macro(const macro_request *request) {
  FILE *macro = kx_fopen(request->macro_file, "r");
  if (macro == NULL) {
    char line[MACRO_FILE_BUFSIZE + 64];
    snprintf(line, sizeof line, "\n无法打开打印宏 %s", request->macro_file);
    MY_write_listing_window(line);
    return 0;
  }
  char printers[PLOTTER_PRINTER_ROWS][PLOTTER_PRINTER_BUFSIZE];
  int count = 0;
  int listed = get_print_list(printers, &count) && count > 0;
  int all = 1;
  char line[512];
  while (fgets(line, sizeof line, macro)) {
    int number = 0;
    if (strncmp(line, PRINT_WORD " ", sizeof PRINT_WORD) != 0) continue;
    if (sscanf(line + sizeof PRINT_WORD, "%d", &number) != 1 || !listed || !print_numbered(number, printers[0])) {
      char note[600];
      snprintf(note, sizeof note, "\n打印宏中的这一行未能打印: %s", line);
      MY_write_listing_window(note);
      all = 0;
    }
  }
  fclose(macro);
  return all;
}

int call_macro(macro_request *request) {
  if (request == NULL) return 0;
  if (request->command == MACRO_ASK_FOLDER) {
    char folder[INSTALL_ROOT_PATH_BUFSIZE] = "";
    get_ug_path(folder);
    snprintf(request->folder, sizeof request->folder, "%s", folder);
    return folder[0] != '\0';
  }
  if (request->command == MACRO_PLAY) {
    request->macro_file[sizeof request->macro_file - 1] = '\0';
    return play_macro(request);
  }
  return 0;
}
