/* A test-only command for the note library's copies: drawings SHEET1,
   SHEET2 and SHEET3 (A4, landscape) and an unnamed one; SHEET1, shown, holds
   a note "N1" at (40, 50) and a two-line label "L1"/"L2" at (100, 60) with
   its leader to (80, 40). */
#include <string.h>

#include "my_func.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_drf.h"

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

KX_EXPORT void ufusr(char *, int *, int) {
  if (UF_initialize() != 0) return;
  tag_t first = sheet("SHEET1");
  sheet("SHEET2");
  sheet("SHEET3");
  UF_DRAW_open_drawing(first);
  char n1[] = "N1", l1[] = "L1", l2[] = "L2";
  char *note_lines[1] = {n1}, *label_lines[2] = {l1, l2};
  double at[3] = {40, 50, 0}, label_at[3] = {100, 60, 0}, end[3] = {80, 40, 0};
  tag_t note = NULL_TAG, label = NULL_TAG;
  UF_DRF_create_note(1, note_lines, at, 0, &note);
  UF_DRF_object_t object;
  memset(&object, 0, sizeof object);
  object.object_assoc_type = 1;
  object.object_assoc_modifier = 1;
  UF_DRF_create_label(2, label_lines, label_at, UF_DRF_leader_attach_screen, &object, end, &label);
  UF_terminate();
}
