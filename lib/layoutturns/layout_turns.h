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
#include "layout_rules.h"
#include "uf_defs.h"
#include "uf_undo.h"

KX_BEGIN_C

/* What the calling command chose for the turns. */
typedef struct layout_turn_settings {
  int compute_type;        /* 0 the standard analysis, else its distance-method edition */
  const char *catalogue;   /* the calling command's catalogue (the turns' texts) */
  int chamfer_rule;        /* LAYOUT_RULE_... of layout_rules.h: the second turn about Z */
} layout_turn_settings;

/* The record's count and gap block from the solid's electrode attributes,
   or the configuration's defaults for an electrode without counts; 0 when
   a default cannot be read (the record unchanged) or when an attribute
   that is there cannot be read (reported and counted; the count block is
   not to be used: nothing is laid out or lettered from it). */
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
/* The same turn carrying the objects that travel with the electrode
   (objects[0] is the record's solid; the others are turned, or copied,
   with it and replaced by their copies); the turn's matrix in matrix
   (may be NULL). */
int spark_nest_rows_rotate_set_solid_face_axi_with(const layout_turn_settings *settings, spark_layout_record *rec,
                                                   tag_t *objects, int count, int copy, int copy_layer,
                                                   double matrix[12]);

/* The analysis of a turned electrode: methods 1 then 2, else a record
   from its box (direction -1, reference point on the top centre); 0 when
   not even the box can be had or its counts cannot be filled
   (fill_elec_spark_counts). */
int reanalyse_turned_elec(const layout_turn_settings *settings, tag_t solid, spark_layout_record *rec);

/* The matrix (rows X, Y, Z) of the turn that brings the base face's axes
   onto the absolute ones, from the face's straight edges longer than 1
   (each as two end points, at most 50) and its outward normal; the X axis
   the longest edge with a perpendicular partner, else the longest. 0 when
   there is no such edge (the caller uses the face's own X axis). */
int base_edges_x_axis(const double (*edges)[2][3], int count, double x_axis[3]);

/* The direction code of a face's data direction (layout_vector_axis_code);
   0 after " face is null_tag " or "face type is not face type". */
int ask_face_axis_code(tag_t face, int *code);

/* The direction code of the first face of the solid marked
   ELEC_SIDE_KZ_FACE, or 0 when none is; -1 when a face's mark could not
   be looked up (reported). */
int find_elec_side_kz_code(tag_t solid);

/* Turns the record's solid to the layout orientation (burning along -Z,
   as a direction -1 electrode stands): the first turn by its direction
   code, the second about Z by the settings' chamfer rule, both about the
   box centre; the record's box and reference point follow. objects (count
   of them, the electrode first) are turned together; NULL turns the
   record's solid alone. copy 1 turns copies (name and electrode attributes
   taken over, put on copy_layer 1..256) that replace the objects and the
   record's solid. matrix, when not NULL, receives the transform applied
   (identity when none). 0 after the catalogue texts
   spark_nest_rows_rotat_01: to _03: (an unknown direction code). */
int spark_nest_rows_rotat(const layout_turn_settings *settings, spark_layout_record *rec, tag_t *objects,
                          int count, int copy, int copy_layer, double matrix[12]);

/* Moves (copy 0) or copies (copy 1) the objects by the vector; results[i]
   is the object or its copy, the first copy taking the first object's
   electrode attributes. 0 after the catalogue text pw_tran_01: and the
   host's status. */
int pw_tran(const char *catalogue, tag_t *objects, int count, const double vector[3], int copy, tag_t *results);

/* The display part's MAX_NOTE_DE_ID (0 when it has none); -1 after
   "当前没有图档打开!" without a display part, or when the counter could not
   be read (reported). */
int ask_max_note_de_id(void);
/* Sets the display part's MAX_NOTE_DE_ID; 0 after a message for an id
   below 1 or without a display part. */
int set_max_note_de_id(int id);

/* How the name notes of placed electrodes are made. */
typedef struct layout_note_settings {
  const char *catalogue;   /* texts note_elec_name_r_01: to _05: (the kinds' labels) */
  int mode;                /* 0 none, 1 drafting note, 2 letter outlines */
  int z_site;              /* 0 top, 1 reference point, 2 bottom at Z 0 */
  int colour;
  int template_edition;    /* sizes with decimals, NOTE_DE_ID numbering, outlines in colour 1 */
  int note_layer;          /* template edition: 1..256 puts each note there; 0 leaves it */
  tag_t *notes;            /* template edition: collects the notes made (NULL: not collected) */
  int note_room;
  int note_count;
  /* Template edition: the part's NOTE_DE_ID counter, read at the first note
     of the caller's run (0 until then) and counted on with each note. */
  int note_id_read;
  int next_note_id;
} layout_note_settings;

/* The name note of a placed piece (kind 0 whole, 1 rough, 2 middle, 3
   finish) at the point: its name, counts, gaps and size by the
   sb_pw_elec_name_note_ keys of config.def. Nothing is made when a key or
   text is missing. elec is the placed body (template edition). */
void note_elec_name_r(layout_note_settings *settings, const spark_layout_record *rec, tag_t elec,
                      const double point[3], int kind);

/* A drafting note of the lines at the point, lettered at size (spacing
   0.1, aspect 0.7, line spacing 0.5) in absolute axes, width code 2; the
   lettering and the WCS are restored. 1 with the note. */
int layout_note_at(const char *const *lines, int count, const double point[3], double size, int colour,
                   tag_t *note);

/* The standard blank widths of config.def (layout_parse_widths: a new
   array with a spare slot, freed by the caller); 0 after the catalogue's
   text read_elec_materia_0N:. */
int read_elec_materia(const char *catalogue, double **widths, int *count);

/* Ends a layout whose picked electrodes could not all be analysed and
   turned: the part goes back to the run's mark (mark 0: none), and when a
   host call failed since failures_before the user is told that nothing
   was laid out. */
void layout_take_back(UF_UNDO_mark_id_t mark, int failures_before);

KX_END_C

#endif
