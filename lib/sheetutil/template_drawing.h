/* The drawings of the sheet utilities: a drawing from a template under a
   free name, the hidden-line display of its views, and a dialog record
   filled with its table's defaults. */
#ifndef KX_SHEETUTIL_TEMPLATE_DRAWING_H
#define KX_SHEETUTIL_TEMPLATE_DRAWING_H

#include "my_func.h"

KX_BEGIN_C

/* A drawing of custom size (width x height, scale 1, metric, first angle)
   named by MY_unique_drawing_name of base, shown with monochrome display and
   line widths, with the template part imported at its origin. The drawing,
   or the null tag after the message that names base. */
tag_t create_template_drawing(const char *base, double width, double height, const char *template_path);

/* The member view's display: the release adjustment, hidden lines removed
   and not drawn, smooth edges off. */
void set_hidden_line_view_display(tag_t view);

/* Every number of the record at its table row's fallback (texts stay). */
void fill_record_fallbacks(const MY_dlg_field *fields, int count, void *record);

KX_END_C

#endif
