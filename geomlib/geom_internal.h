/* Helpers shared by the library's sources: host headers, the call report,
   box accumulation, rounding, direction codes and list walking. */
#ifndef KX_GEOM_INTERNAL_H
#define KX_GEOM_INTERNAL_H

#include <stdio.h>
#include <string.h>

#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_ui.h"

#include "my_func.h"
#include "geomlib.h"

/* Every checked host call goes through the call report under the source's
   name, with its own text. */
#define GEOM_CALL(source, call) report_uf_call_error((source), __LINE__, #call, (call))

/* Source names under which the library reports failed host calls. */
#define GEOM_SRC_FUNC "my_func"
#define GEOM_SRC_FUNC1 "my_func1"
#define GEOM_SRC_DIST "my_func_dist"
#define GEOM_SRC_DRF "my_func_drf"

/* Host type codes the library tells objects by. */
#define GEOM_SOLID_TYPE 70
#define GEOM_BODY_SUBTYPE 0
#define GEOM_FACE_SUBTYPE 2
#define GEOM_EDGE_SUBTYPE 3
#define GEOM_SOLID_BODY 5601
#define GEOM_LINEAR_EDGE 3001
#define GEOM_CIRCULAR_EDGE 3002
#define GEOM_PLANAR_FACE 22
#define GEOM_LINE_TYPE 3
#define GEOM_ARC_TYPE 5
#define GEOM_CSYS_TYPE 45
#define GEOM_PERIPHERAL_LOOP 1
#define GEOM_HOLE_LOOP 2

/* Catalogues of the library, in the configuration's language folder. */
#define GEOM_LANG_DIR "D:\\kx_conf\\lang"
#define GEOM_CATALOGUE "my_func.txt"
#define GEOM_CATALOGUE1 "my_func1.txt"

/* A box built from points and part-boxes: the first contribution sets it. */
typedef struct geom_box_acc {
  int have;
  double min[3];
  double max[3];
} geom_box_acc;

void geom_acc_init(geom_box_acc *acc);
void geom_acc_point(geom_box_acc *acc, const double p[3]);
void geom_acc_box(geom_box_acc *acc, const double min[3], const double max[3]);
/* Copies a box that has contributions to the caller's arrays. */
void geom_acc_write(const geom_box_acc *acc, double min[3], double max[3]);

double geom_round(double value, int decimals);
void geom_round_point(double p[3], int decimals);
void geom_round_box(double min[3], double max[3], int decimals);

/* Direction code of a unit vector; the test order differs by routine. */
int geom_code_zxy(const double v[3]);
int geom_code_zyx(const double v[3]);
/* Axis of a direction code: 0 x, 1 y, 2 z; -1 for an unknown code. */
int geom_code_axis(int dir);
/* The two axes across the code's axis: (x, y), (x, z) or (y, z). */
void geom_code_cross_axes(int dir, int *a, int *b);

/* Message box that waits for OK. */
void geom_show(const char *text);
/* Reads a catalogue text of the library (file: GEOM_CATALOGUE or
   GEOM_CATALOGUE1); 0 when the reader refused (it has said why). */
int geom_lang_text(const char *file, const char *key, char text[GEOM_TEXT_SIZE]);

/* Kind checks that do not report. */
int geom_is_type(tag_t object, int subtype);
int geom_is_solid_body(tag_t object);
int geom_face_type(const char *source, tag_t face);

/* Host lists as plain arrays (caller frees with geom_free_tags). */
int geom_body_faces(const char *source, tag_t body, tag_t **faces);
int geom_body_edges(const char *source, tag_t body, tag_t **edges);
int geom_face_edges(const char *source, tag_t face, tag_t **edges);
void geom_free_tags(tag_t *tags);

/* Normal at the middle of the face's u-v range: 1, or 0 when the host
   refused (reported and counted with the run's failed calls: a face whose
   direction cannot be read is not a face of another direction). */
int geom_face_mid_normal(tag_t face, double point[3], double normal[3]);

/* Attribute readers: 1 when an attribute of that title and type exists.
   A missing one leaves 0, 0.0 or an empty text. The text reader fills the
   caller's field without ever passing its size. */
int geom_attr_int(const char *source, tag_t object, const char *title, int *value);
int geom_attr_real(const char *source, tag_t object, const char *title, double *value);
int geom_attr_string(const char *source, tag_t object, const char *title, char *field, size_t size);
int geom_has_attr(tag_t object, int type, const char *title);
/* Attribute values that were there but could not be read (reported), counted
   since the library was loaded. */
int geom_attr_read_failures(void);

/* The loops of a face with their edges as plain arrays. */
typedef struct geom_loop {
  int type;
  int count;
  tag_t *edges;
} geom_loop;
int geom_face_loops(const char *source, tag_t face, geom_loop **loops);
void geom_free_loops(geom_loop *loops, int count);

/* Arc centre in absolute coordinates. */
int geom_arc_centre(const char *source, tag_t arc, double centre[3], double *radius);

/* Formats into a fixed buffer; a longer text is cut to the buffer. */
void geom_format(char *out, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));

/* Copies a text into a fixed field, cut to the field. */
void geom_copy_text(char *field, size_t size, const char *text);

/* Side cover test on rounded boxes: the code of the side of the box
   (min, max) that the face box covers, 0 when none. Order: top, bottom,
   min y, max y, max x, min x. */
int geom_box_side_covered(const double fmin[3], const double fmax[3],
                          const double bmin[3], const double bmax[3]);

/* Chamfer corner of a reference face: its straight 45-degree edges that
   touch a corner of the box (rounded to 2 decimals) within tol; every hit
   sets corner (1 to 4) and edge. Returns the number of hits. */
int geom_chamfer_scan(const char *source, tag_t face, int dir, const double rmin[3], const double rmax[3],
                      double tol, int *corner, tag_t *edge);

/* The record of an electrode whose base the workflow built along a frame
   turned or tilted against the absolute axes (its marked back face faces no
   absolute axis, or faces one with its sides turned about it): described along its own axes, as a tilted electrode is,
   in box (the caller's absolute box, which contains it). 1 when filled, 0
   when its own axes could not be analysed, -1 when the solid has no such
   base. With turned_sides 0 only a back face facing no absolute axis
   counts (no edge of the base is read). */
int geom_framed_base_record(tag_t solid, elec_data_record *r, const double box_min[3], const double box_max[3],
                            int turned_sides);

/* X along the face's longest straight edge (over 1 mm) that has a
   perpendicular partner, else along its longest: 1, 0 when the face has no
   such edge, -1 when an edge cannot be read (reported). */
int geom_face_straight_x_axis(tag_t face, double x[3]);

#endif
