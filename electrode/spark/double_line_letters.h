/* Double-line lettering: letters copied from the glyph template part
   D:\kx_conf\temp\kx_part.prt (one glyph per layer) into the text plane and
   extruded into thin solids. */
#ifndef DOUBLE_LINE_LETTERS_H
#define DOUBLE_LINE_LETTERS_H

#include "uf_defs.h"
#include "uf_modl.h"

#define GLYPH_TEMPLATE_PART "D:\\kx_conf\\temp\\kx_part.prt"

/* The text laid into the plane of the plane code, centred on origin, turned
   by angle (degrees) about the plane's normal. make_solids 0: the placed
   curves, coloured, in a new list *curve_list (the caller's). Otherwise one
   solid per outline of every glyph, 2 x depth thick about the plane, in
   *solids (host memory, UF_free) and *count. 1 on success (also for an empty
   text); 0 after a message, with nothing of the text left in the part. */
int create_double_line_wor(const char *text, int plane_code, double height, double width_ratio,
                           const double origin[3], double angle, uf_list_p_t *curve_list, int colour,
                           int make_solids, double depth, tag_t **solids, int *count);

/* A transformed copy of a template line or spline in the work part: scaled,
   moved by the advance, turned into the plane and placed on origin. 1, or 0
   after "dir err!" for a plane code outside +-1, +-2, +-3. */
int MY_transform_text_line(tag_t line, tag_t *new_line, double advance, int plane_code, double height,
                           double width_ratio, const double origin[3], double angle);
int MY_transform_text_spline(tag_t spline, tag_t *new_spline, double advance, int plane_code, double height,
                             double width_ratio, const double origin[3], double angle);

/* The template layer of one character: 1 to 57 for the one-byte characters,
   201 to 203 for the three two-byte ones; 0 when the template has none. */
int glyph_template_layer(unsigned char c);

#endif
