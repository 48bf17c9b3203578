/* The electrode layout's turning routines: an electrode stood to its
   machining orientation from the edges of its base face or from faces
   marked for the machining axes, then analysed again, and the spark counts
   and gaps of its layout record. The layout commands and the homing
   command share them.
   Routines answer 1 for success and 0 for failure; problems they find are
   shown in a message box, and the caller decides what follows. */
#ifndef KX_LAYOUT_TURNS_H
#define KX_LAYOUT_TURNS_H

#include "elecrecord.h"
#include "uf_defs.h"

KX_BEGIN_C

/* What the calling command chose for the turns. */
typedef struct layout_turn_settings {
  int compute_type;        /* 0 the standard analysis, else its distance-method edition */
  const char *catalogue;   /* the calling command's catalogue (the face-axis turn's texts) */
} layout_turn_settings;

/* The record's count and gap block from the solid's electrode attributes,
   or the configuration's defaults for an electrode without counts; 0 (the
   record unchanged) when a default cannot be read. */
int fill_elec_spark_counts(spark_layout_record *rec);

/* Turns the solid (copy 0) or a copy of it (copy 1, put on copy_layer
   1..256 and given the source's name and electrode attributes) so that the
   base face lies down (its outward normal along -Z) with its longest edge
   that has a perpendicular partner (else its longest edge, else the face's
   own X axis) along X; then analyses the result into rec. 0 after
   "取出元体的矩阵失败!" or "执行平移指令错误!", or when nothing can be
   measured. */
int align_elec_to_base_edges(const layout_turn_settings *settings, tag_t solid, tag_t face,
                             spark_layout_record *rec, int copy, int copy_layer);

/* Turns the record's solid (or a copy, as above) about its box centre so
   that the faces marked INPUT_..._FACE give the machining axes, then
   analyses it again. 0 after the catalogue texts
   spark_nest_rows_rotate_set_solid_face_axi_01: to _03:, or quietly when
   the solid has no Z face and not both an X and a Y face. */
int spark_nest_rows_rotate_set_solid_face_axi(const layout_turn_settings *settings, spark_layout_record *rec,
                                              int copy, int copy_layer);

/* The analysis of a turned electrode: methods 1 then 2, else a record
   from its box (direction -1, reference point on the top centre); 0 when
   not even the box can be had. */
int reanalyse_turned_elec(const layout_turn_settings *settings, tag_t solid, spark_layout_record *rec);

/* The matrix (rows X, Y, Z) of the turn that brings the base face's axes
   onto the absolute ones, from the face's straight edges longer than 1
   (each as two end points, at most 50) and its outward normal; the X axis
   the longest edge with a perpendicular partner, else the longest. 0 when
   there is no such edge (the caller uses the face's own X axis). */
int base_edges_x_axis(const double (*edges)[2][3], int count, double x_axis[3]);

KX_END_C

#endif
