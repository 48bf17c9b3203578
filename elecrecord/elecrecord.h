/* The electrode-record library: the layout record and its analysis, the
   writer of the electrode attribute record, the layout-family helpers
   (material library, one body per electrode name, move or copy by a
   translation), and lettering from TrueType outlines (glyph contours and
   their solids).

   Every routine answers 1 for success and 0 for failure unless stated.
   Problems a routine finds itself are shown at once in a message box; the
   caller decides what follows. */
#ifndef KX_ELECRECORD_H
#define KX_ELECRECORD_H

#include "uf_defs.h"
#include "uf_modl.h"
#include "geomlib.h"
#include "elecrecord_limits.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Electrode layout record ------------------------------------------- */

/* Where the position of a layout record came from (point_kind). */
#define LAYOUT_POINT_MARKS 0
#define LAYOUT_POINT_EDM_FACE 1
#define LAYOUT_POINT_TOUCH_VALUES 2
#define LAYOUT_POINT_TILT 3
#define LAYOUT_POINT_TOUCH_LINE 4

/* An electrode's analysed position for layouts; also the node of the
   callers' electrode lists (next). The analysis clears every field first,
   so counts and gaps are filled after it. */
typedef struct spark_layout_record {
  tag_t elec_tag;
  int elec_dir;               /* direction code */
  double elec_center[3];      /* centre of the record box as first measured */
  double elec_point[3];       /* reference point */
  double elec_box_min[3];
  double elec_box_max[3];
  char abnormal_elec;         /* position from marks, a touch line or a fallback */
  tag_t elec_top_face;        /* reference face (base bottom face); 0 when none */
  tag_t elec_edm_face;        /* EDM face (base EDM face); 0 when none */
  int point_kind;             /* LAYOUT_POINT_... */
  int chamfer_corner;         /* 0 to 4 */
  int arc_corner;             /* 0 to 4 */
  tag_t chamfer_edge_tag;
  int rough_count;
  int middle_count;
  int finish_count;
  int t_rough_count;
  int t_finish_count;
  double rough_space;
  double middle_space;
  double finish_space;
  double t_rough_space;
  double t_finish_space;
  struct spark_layout_record *next;
} spark_layout_record;

/* Clears every field (next included). */
int MY_init_elec_pw_data(spark_layout_record *rec);
/* box_method: 1 edge points, 2 edge boxes, 3 isoclines with problem
   messages, 4 isoclines without. */
int MY_analy_elec_pw_data(tag_t solid, spark_layout_record *rec, int box_method);
/* The same with boxes by the distance method (no arc corner). */
int MY_analy_elec_pw_data_dist(tag_t solid, spark_layout_record *rec, int box_method);

/* ---- Electrode attribute record writer --------------------------------- */

/* Replaces, title by title, what the body carries under the record's
   titles with the record's content. 1, or 0 when a host call failed
   (reported; the rest was still written, so the body holds part of the
   record and the caller takes the write back). */
int MY_write_elec_attr_record(tag_t solid, const spark_attr_record *rec);

/* ---- Layout-family helpers --------------------------------------------- */

/* One line of D:\kx_conf\other_def\material_lib.def. */
typedef struct material_entry {
  char name[MAT_NAME_SIZE];
  double density;             /* g/cm3 */
  char third[MAT_WORD_SIZE];  /* the material's class word */
  double fourth;              /* default unit price */
  double fifth;
  struct material_entry *next;
} material_entry;
#ifdef __cplusplus
static_assert(sizeof(material_entry) == 192, "the list commands read 192-byte material records");
#endif

/* 1 with the materials in file order (possibly none); 0 after a message
   when the file cannot be opened or memory runs out (*head NULL). The caller
   frees the entries one by one with free(). */
int read_mat_densit(material_entry **head);

/* A pick of solid bodies reduced to one body per electrode name. 1 with the
   bodies (host memory, UF_free); 0 with count 0 when the pick was not
   confirmed, or after a message when memory runs out. */
int remove_same_nam(tag_t **solids, int *count, const char *prompt);

/* mode 1: removes the bodies' parameters and moves them; mode 2: copies them
   (copies[i] for solids[i]). Both by the translation, on the bodies' own
   layers, without trace curves. */
int elec_pw_tran_more_solid(tag_t *solids, tag_t *copies, const double translation[3], int count,
                            int mode);

/* ---- Glyph contours ------------------------------------------------------ */

/* A point of a contour (mm). */
typedef struct glyph_point {
  double x;
  double y;
  double z;
  struct glyph_point *next;
} glyph_point;

/* A closed contour: its last point equals its first. */
typedef struct glyph_contour {
  glyph_point *points;
  struct glyph_contour *next;
} glyph_contour;

/* One drawn character: its contours. A list of them is a laid-out text. */
typedef struct glyph_outline_list {
  glyph_contour *contours;
  struct glyph_outline_list *next;
} glyph_outline_list;
typedef glyph_outline_list glyph_word_list;

/* A reference to a contour: the lists of contained contours, of direct
   children and of contours already built. */
typedef struct glyph_contour_ref {
  glyph_contour *contour;
  struct glyph_contour_ref *next;
} glyph_contour_ref;

/* One contour of a glyph with the other contours that lie inside it. */
typedef struct glyph_nest_record {
  glyph_contour *contour;
  int inside_count;
  glyph_contour_ref *inside;
  struct glyph_nest_record *next;
} glyph_nest_record;

/* Lays a text (code page 936) out as glyphs: closed, cleaned contours side
   by side on one line; centre and width of the text. 1, or 0 after a message
   when memory runs out (nothing handed out then). The caller frees the list
   with MY_glyph_words_free. */
int MY_build_glyph_contours(const char *text, const char *font_name, double height, double width_ratio,
                            double gap_factor, glyph_outline_list **glyphs, double centre[3],
                            double *width);
/* Frees every glyph with its contours and points; *glyphs becomes NULL. */
void MY_glyph_words_free(glyph_outline_list **glyphs);

/* Pulls back vertices that poke through another segment of their contour,
   for every glyph (for every contour of the list); a contour that cannot be
   mended stops the walk. MY_glyph_insert_crossings is the same routine under
   the name the lettering commands use. */
void MY_glyph_loops_orient(glyph_outline_list *glyphs);
void MY_glyph_loop_untwist(glyph_contour *contours);
void MY_glyph_insert_crossings(glyph_contour *contours);
/* 1 with the middle of the closest points when the segments cross (both
   names). */
int MY_glyph_segments_cross(const double p1[3], const double p2[3], const double q1[3], const double q2[3],
                            double point[3]);
int MY_segment_pair_cross(const double p1[3], const double p2[3], const double q1[3], const double q2[3],
                          double point[3]);
/* 1 with the point before `point` in the contour starting at `first`; 0 when
   `point` is the first or not in the contour. */
int MY_glyph_list_prev(glyph_point *first, glyph_point *point, glyph_point **prev);

/* p -> origin + (p - centre).x frame[0..2] + (p - centre).y frame[3..5]
        + (p - centre).z frame[6..8] */
void MY_glyph_points_to_csys(glyph_outline_list *glyphs, const double centre[3], const double frame[9],
                             const double origin[3]);
/* Rotation by angle (degrees) about the axis through origin. */
void MY_glyph_points_rotate(glyph_outline_list *glyphs, const double origin[3], const double axis[3],
                            double angle);
/* One line per outline segment, coloured, put into the list. */
void MY_glyph_outline_lines(glyph_outline_list *glyphs, int colour, uf_list_p_t line_list);

/* Every segment of every contour as a temporary line in the work view:
   work layer, the colour, thick, solid. */
void MY_disp_glyph_outline_temp(glyph_outline_list *glyphs, int colour);
/* Every point moved by distance along the unit direction. */
void MY_glyph_points_move(glyph_outline_list *glyphs, const double direction[3], double distance);
/* Every segment as a line of the work part (its colour and layer); 1. */
int MY_create_glyph_outline_lines(glyph_outline_list *glyphs);
/* A deep copy into *copy (same glyphs, contours, points, in order); when
   memory runs out, a message and what was copied so far. */
void MY_glyph_list_copy(const glyph_outline_list *glyphs, glyph_outline_list **copy);

/* Contour reference lists: append a node at the tail; free every node (not
   the contours) and clear the head. */
void MY_glyph_list_append(glyph_contour_ref **head, glyph_contour_ref *node);
void MY_glyph_list_free(glyph_contour_ref **head);

/* ---- Solid lettering ----------------------------------------------------- */

/* The text in the font "Arial", its centre on origin, in the plane of the
   direction code, turned by angle (degrees) about the plane's normal.
   mode 0: outline lines in colour, in a new list *line_list (the caller's);
   other: solids from depth below the text plane to 0.1 above it, their tags
   in *solids (host memory, UF_free) and *count. */
int MY_create_font_word_solids(const char *text, int dir, double height, double width_ratio,
                               const double origin[3], double angle, uf_list_p_t *line_list, int colour,
                               char mode, double depth, tag_t **solids, int *count);
/* The letter solids of every glyph (MY_glyph_nest_records per glyph), from
   depth below the text plane to above over it along normal, put into the
   list; 0 after a message when one cannot be made. */
int MY_extrude_glyph_list(glyph_outline_list *glyphs, const double normal[3], double depth, double above,
                          uf_list_p_t solid_list);
/* The solids of one glyph's contours: each contour with the contours inside
   it, outermost first, handed to MY_true_font_word_solids (both names). 0
   after a message when memory runs out or a solid fails. */
int MY_glyph_nest_records(glyph_contour *contours, const double normal[3], double depth, double above,
                          uf_list_p_t solid_list);
int MY_glyph_word_nesting(glyph_contour *contours, const double normal[3], double depth, double above,
                          uf_list_p_t solid_list);
/* 1 when contour b lies inside contour a (points of each). */
int MY_glyph_loop_inside(const glyph_point *a, const glyph_point *b);
/* Ray from r through r_through against segment (a, b): 1 with the crossing
   point, at_vertex 1 when it is an end of the segment (both names). */
int MY_glyph_ray_cross(const double r[3], const double r_through[3], const double a[3], const double b[3],
                       double point[3], int *at_vertex);
int MY_segment_cross_point(const double r[3], const double r_through[3], const double a[3], const double b[3],
                           double point[3], int *at_vertex);
/* Extrudes each outer contour, cuts its holes and builds the islands inside
   them, the solids put into the list; 0 when a solid cannot be made. */
int MY_true_font_word_solids(glyph_nest_record *records, const double normal[3], double depth, double above,
                             uf_list_p_t solid_list);
/* 1 when the contained list holds at least one direct child (in *children,
   freed by the caller with MY_glyph_list_free). */
int MY_glyph_collect_sub_loops(glyph_contour_ref *built, glyph_contour_ref *contained,
                               glyph_nest_record *records, glyph_contour_ref **children);
/* One closed contour as lines extruded along normal from -depth to above
   into a solid body (the lines deleted after); 0 with body null on failure. */
int MY_extrude_glyph_loop(glyph_point *points, const double normal[3], double depth, double above,
                          tag_t *body);

#ifdef __cplusplus
}

/* The name under which the lettering's callers free a glyph list. */
inline void MY_glyph_list_free(glyph_outline_list **glyphs) { MY_glyph_words_free(glyphs); }
#endif

#endif
