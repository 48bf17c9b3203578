#define UF_CALL_SOURCE "my_func"

#include "template_drawing.h"

#include <stdio.h>
#include <string.h>

#include "drawing_names.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"

tag_t create_template_drawing(const char *base, double width, double height, const char *template_path) {
  char name[UF_OBJ_NAME_BUFSIZE];
  MY_unique_drawing_name(base, name, sizeof name);
  UF_DRAW_info_t info;
  memset(&info, 0, sizeof info);
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = height;
  info.size.custom_size.width = width;
  info.drawing_scale = 1.0;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  tag_t drawing = NULL_TAG;
  if (UF_CALL(UF_DRAW_create_drawing(name, &info, &drawing)) != 0 || drawing == NULL_TAG) {
    char text[FRAME_TEXT_BUFSIZE * 2];
    snprintf(text, sizeof text, "构建%s图纸失败这可能是已经有了这个图纸名称!", base);
    uc1601(text, 1);
    return NULL_TAG;
  }
  UF_DISP_drawing_display_t display;
  if (UF_CALL(UF_DISP_ask_drawing_display(&display)) == 0) {
    display.monochrome_display = 1;
    display.show_widths = 1;
    UF_CALL(UF_DISP_set_drawing_display(&display));
  }
  UF_import_part_modes_t modes;
  memset(&modes, 0, sizeof modes);
  double axes[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
  tag_t group = NULL_TAG;
  UF_CALL(UF_PART_import(template_path, &modes, axes, origin, 1.0, &group));
  return drawing;
}

void set_hidden_line_view_display(tag_t view) {
  UF_DRAW_view_prfs_t d;
  if (UF_CALL(UF_DRAW_ask_view_display(view, &d)) != 0) return;
  MY_adjust_view_display_by_release(&d);
  d.hidden_line_removal = 1;
  d.hidden_line_font = 0;
  d.smooth_edges = 0;
  UF_CALL(UF_DRAW_set_view_display(view, &d));
}

void fill_record_fallbacks(const MY_dlg_field *fields, int count, void *record) {
  for (int i = 0; i < count; ++i) {
    char *at = (char *)record + fields[i].offset;
    if (fields[i].kind == MY_FIELD_INT) {
      int v = (int)fields[i].fallback;
      memcpy(at, &v, sizeof v);
    } else if (fields[i].kind == MY_FIELD_REAL) {
      memcpy(at, &fields[i].fallback, sizeof fields[i].fallback);
    }
  }
}
