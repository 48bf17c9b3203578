/* A test-only command for the sheet navigation: drawings SHEET1, SHEET10
   and SHEET2 (A4, landscape, in that order), so that name order and
   creation order differ. ufusr shows SHEET10, ufusr_first SHEET1 and
   ufusr_last SHEET2 (the first and last in name order); ufusr_single makes
   SHEET1 alone. */
#include <string.h>

#include "my_func.h"
#include "uf.h"
#include "uf_draw.h"

static tag_t sheet(const char *name) {
  UF_DRAW_info_t info;
  memset(&info, 0, sizeof info);
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = 210;
  info.size.custom_size.width = 297;
  info.drawing_scale = 1.0;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  tag_t drawing = NULL_TAG;
  UF_DRAW_create_drawing(name, &info, &drawing);
  return drawing;
}

/* The three sheets; opens the one at index shown (0 SHEET1, 1 SHEET10, 2 SHEET2). */
static void three_sheets(int shown) {
  if (UF_initialize() != 0) return;
  tag_t made[3] = {sheet("SHEET1"), sheet("SHEET10"), sheet("SHEET2")};
  UF_DRAW_open_drawing(made[shown]);
  UF_terminate();
}

KX_EXPORT void ufusr(char *, int *, int) { three_sheets(1); }

KX_EXPORT void ufusr_first(char *, int *, int) { three_sheets(0); }

KX_EXPORT void ufusr_last(char *, int *, int) { three_sheets(2); }

KX_EXPORT void ufusr_single(char *, int *, int) {
  if (UF_initialize() != 0) return;
  UF_DRAW_open_drawing(sheet("SHEET1"));
  UF_terminate();
}
