/* Glyph outline provider: the outline of one character of a TrueType font
   as flattened contours of point records.

   This header is the provider's interface: the host's CAM text generation
   and the command libraries that letter text read outlines through it, and
   the outside provider library implements it (libglyph_outline_source.so beside the host library; the command modules
   find it through their run path). Fonts are looked up by name with
   fontconfig, so the Windows font names the commands pass ("Arial", ...)
   resolve to the metric-compatible fonts installed here; a character the
   named font lacks is taken from a font that has it, preferring a Chinese
   one. */
#ifndef GLYPH_OUTLINE_SOURCE_H
#define GLYPH_OUTLINE_SOURCE_H

#ifdef __cplusplus
extern "C" {
#endif

/* The caller's buffer holds this many records; the provider never writes
   more. */
#define GLYPH_OUTLINE_MAX_POINTS 2000

/* Flag of the record that starts a contour; other records continue it. */
#define GLYPH_OUTLINE_NEW_CONTOUR 1

/* One outline point, 32 bytes, laid out as the callers read it. */
typedef struct glyph_outline_point {
  unsigned char flag;
  unsigned char unused[7];
  double x;
  double y;
  double z;
} glyph_outline_point;

/* Fills points[0 .. *count) with the outline of one character.
   character: one byte, or the two bytes of a double-byte character, of code
     page 936, ended by a zero byte.
   font_name: the font's family name (code page 936).
   height: the height of the font's capital letters and digits, in mm.
   width_ratio: x is scaled by it on top of the height.
   Points lie in the plane z = 0, x to the right and y up from the
   character's origin on its baseline; the first record carries flag 1, as
   does the first record of every further contour; contours are not closed
   (the last point is not repeated). Curves are flattened finely enough to
   keep the deviation small against the height, and more coarsely when that
   is what keeps the glyph within GLYPH_OUTLINE_MAX_POINTS records.
   Returns 1 with *count records written (0 for a character without ink,
   such as a blank); 0 with *count 0 when an argument is missing, the
   character is no valid code page 936 character, no installed font has it,
   or its outline cannot be kept within the record limit. */
__attribute__((visibility("default"))) int glyph_outline_source(
    const char *character, const char *font_name, double height,
    double width_ratio, glyph_outline_point *points, int *count);

#ifdef __cplusplus
}
#endif

#endif
