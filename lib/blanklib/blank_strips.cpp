/* Electrodes grouped into strips: by layer or by rows along Y. */
#define UF_CALL_SOURCE "blanklib"
#include <stdlib.h>
#include <string.h>

#include "blanklib.h"
#include "exchange.h"
#include "geomlib.h"
#include "call_report.h"
#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"

int blank_strip_add(blank_strip_table *table, const tag_t *solids, int count, const char *catalogue,
                    const char *memory_key) {
  if (table->count == table->capacity) {
    int capacity = table->capacity ? 2 * table->capacity : 16;
    blank_strip *grown = (blank_strip *)realloc(table->strips, sizeof(blank_strip) * capacity);
    if (!grown) {
      MY_show_catalogue_text(memory_key, catalogue);
      return 0;
    }
    table->strips = grown;
    table->capacity = capacity;
  }
  int error = 0;
  tag_t *copy = (tag_t *)UF_allocate_memory(sizeof(tag_t) * (count > 0 ? count : 1), &error);
  if (!copy || error) {
    MY_show_catalogue_text(memory_key, catalogue);
    return 0;
  }
  if (count > 0) memcpy(copy, solids, sizeof(tag_t) * count);
  table->strips[table->count].solids = copy;
  table->strips[table->count++].count = count;
  return 1;
}

void blank_strip_table_free(blank_strip_table *table) {
  for (int k = 0; k < table->count; ++k)
    if (table->strips[k].solids) UF_free(table->strips[k].solids);
  free(table->strips);
  memset(table, 0, sizeof *table);
}

int with_layer_divi_grou(const strip_division_setup *setup, blank_strip_table *table) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("with_layer_divi_grou_01:", prompt, setup->catalogue)) return 0;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, prompt)) return 0;
  int ok = 1;
  tag_t *members = (tag_t *)malloc(sizeof(tag_t) * (count > 0 ? count : 1));
  if (!members) {
    MY_show_catalogue_text("with_layer_divi_grou_02:", setup->catalogue);
    ok = 0;
  }
  for (int layer = 1; ok && layer <= 256; ++layer) {
    int n = 0;
    for (int i = 0; i < count; ++i)
      if (MY_object_layer(solids[i]) == layer) members[n++] = solids[i];
    if (n > 0) ok = blank_strip_add(table, members, n, setup->catalogue, "with_layer_divi_grou_02:");
  }
  free(members);
  if (solids) UF_free(solids);
  return ok;
}

int blank_row_of_centre(const double *starts, int start_count, double y, double tol) {
  for (int j = 0; j < start_count; ++j)
    if (MY_equal_in_tol(starts[j], y, tol)) return j;
  return -1;
}

/* The solid's box extent along Y: the distance method's box, else the
   exact box, else the host's bounding box; 0 when none can be measured. */
static int solid_y_extent(tag_t solid, double *low, double *high) {
  double min[3], max[3], box[6];
  if (MY_solid_box_dist_method(solid, min, max) || MY_solid_box_iso(solid, min, max)) {
    *low = min[1], *high = max[1];
    return 1;
  }
  if (UF_CALL(UF_MODL_ask_bounding_box(solid, box)) != 0) return 0;
  *low = box[1], *high = box[4];
  return 1;
}

/* The solids ordered by box centre in Y (equal centres keep pick order):
   y and order filled; 0 after the catalogue text when a box fails. */
static int order_by_y_centre(const strip_division_setup *setup, const tag_t *solids, int count, double *y,
                             tag_t *order) {
  for (int i = 0; i < count; ++i) {
    double low, high;
    if (!solid_y_extent(solids[i], &low, &high)) {
      MY_show_catalogue_text("with_y_axis_divi_grou_03:", setup->catalogue);
      return 0;
    }
    double c = (low + high) / 2;
    int at = i;
    while (at > 0 && y[at - 1] > c) {
      y[at] = y[at - 1];
      order[at] = order[at - 1];
      --at;
    }
    y[at] = c;
    order[at] = solids[i];
  }
  return 1;
}

/* One strip per row start, each body in the first row within tolerance. */
static int add_rows(const strip_division_setup *setup, const double *y, const tag_t *order, int count,
                    blank_strip_table *table) {
  double *starts = (double *)malloc(sizeof(double) * (count > 0 ? count : 1));
  int *row = (int *)malloc(sizeof(int) * (count > 0 ? count : 1));
  tag_t *members = (tag_t *)malloc(sizeof(tag_t) * (count > 0 ? count : 1));
  int ok = starts && row && members;
  if (!ok) MY_show_catalogue_text("with_y_axis_divi_grou_02:", setup->catalogue);
  int n = ok ? MY_y_strip_starts(y, count, setup->y_tol, starts, count) : 0;
  for (int i = 0; ok && i < count; ++i) row[i] = blank_row_of_centre(starts, n, y[i], setup->y_tol);
  for (int j = 0; ok && j < n; ++j) {
    int m = 0;
    for (int i = 0; i < count; ++i)
      if (row[i] == j) members[m++] = order[i];
    ok = blank_strip_add(table, members, m, setup->catalogue, "with_y_axis_divi_grou_04:");
  }
  free(starts);
  free(row);
  free(members);
  return ok;
}

int with_y_axis_divi_grou(const strip_division_setup *setup, blank_strip_table *table) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("with_y_axis_divi_grou_01:", prompt, setup->catalogue)) return 0;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, prompt)) return 0;
  double *y = (double *)malloc(sizeof(double) * (count > 0 ? count : 1));
  tag_t *order = (tag_t *)malloc(sizeof(tag_t) * (count > 0 ? count : 1));
  int ok = y && order;
  if (!ok) MY_show_catalogue_text("with_y_axis_divi_grou_02:", setup->catalogue);
  ok = ok && order_by_y_centre(setup, solids, count, y, order);
  ok = ok && add_rows(setup, y, order, count, table);
  free(y);
  free(order);
  if (solids) UF_free(solids);
  return ok;
}
