/* Mapping of template glyph points into a text plane: the double-line
   letters are drawn one unit high round the template origin and copied point
   by point into place. */
#ifndef GLYPH_FRAME_H
#define GLYPH_FRAME_H

/* Scale by (h x w, h, 1), move by the advance along X, turn into the plane
   of the plane code (+-1, +-2, +-3), turn by the angle (degrees) about the
   plane's normal, move by the origin. 0 for a plane code outside the six. */
int glyph_map_point(const double p[3], double advance, int plane_code, double height, double width_ratio,
                    const double origin[3], double angle, double out[3]);

/* The advance of the first character of a text of text_len bytes holding
   `specials` two-byte glyphs. */
double glyph_first_advance(double height, double width_ratio, int text_len, int specials);

#endif
