/* Double-line lettering: letters copied from the glyph template part
   D:\kx_conf\temp\kx_part.prt (one glyph per layer) into the text plane and
   extruded into thin solids. */
#ifndef DOUBLE_LINE_LETTERS_H
#define DOUBLE_LINE_LETTERS_H

#include "uf_defs.h"
#include "uf_modl.h"

#define GLYPH_TEMPLATE_PART "D:\\kx_conf\\temp\\kx_part.prt"

/* How the letters lie: a plane code turned by an angle (degrees) about its
   normal, or the rows X, Y, Z of a matrix (letters along X, up along Y,
   extruded along Z). bridge_fallback sends an outline the host cannot
   extrude to the outside curve-extrusion bridge. */
typedef struct letter_pose {
  int use_matrix;
  int plane_code;
  double angle;
  double matrix[9];
  int bridge_fallback;
} letter_pose;

/* The text in the pose, centred on origin; arguments and results as
   create_double_line_wor below. */
int create_double_line_letters(const char *text, const letter_pose *pose, double height, double width_ratio,
                               const double origin[3], uf_list_p_t *curve_list, int colour, int make_solids,
                               double depth, tag_t **solids, int *count);

/* The text in the frame of matrix (rows X, Y, Z), centred on anchor, with the
   bridge fallback; otherwise as create_double_line_wor. */
int create_double_line_wor_ex(const char *text, double height, double width_ratio, const double anchor[3],
                              const double matrix[9], uf_list_p_t *curve_list, int colour, int make_solids,
                              double depth, tag_t **solids, int *count);

/* A template line or spline copied into the frame of matrix: scaled
   (h x w, h, 1), moved by the advance along X, turned about the absolute
   origin and moved onto anchor. 1, or 0 after the host call's report. */
int MY_transform_text_line_mtx(tag_t line, tag_t *new_line, double advance, double height, double width_ratio,
                               const double anchor[3], const double matrix[9]);
int MY_transform_text_spline_mtx(tag_t spline, tag_t *new_spline, double advance, double height,
                                 double width_ratio, const double anchor[3], const double matrix[9]);

/* Extrudes the curves between the two limit texts along direction through
   the outside bridge contour_pull_shim of the host release; 1 when it
   reported success (feature then holds its extrusion, or stays null for a
   release that has no bridge), 0 after the listing line of a missing
   library or function. */
int call_contour_pull_shim(const tag_t *curves, int count, const double direction[3], const double point[3],
                           const char *start_limit, const char *end_limit, tag_t *feature);

/* The text laid into the plane of the plane code, centred on origin, turned
   by angle (degrees) about the plane's normal. make_solids 0: the placed
   curves, coloured, in a new list *curve_list (the caller's). Otherwise one
   solid per outline of every glyph, 2 x depth thick about the plane, in
   *solids (host memory, UF_free) and *count. 1 on success (also for an empty
   text); 0 after a message, with nothing of the text left in the part. No
   bridge fallback. */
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
