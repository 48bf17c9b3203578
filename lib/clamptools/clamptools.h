/* The clamp routines the clamp, probe and auxiliary-body commands share: the
   clamp attribute set and its counter, the clamp library and its catalogue
   "clamp_type.def", the automatic choice and the blank size, the placement
   frames of a top face, the chamfer corners of the copy step and the
   clearance test of two solids on the command's own data set.
   Plain procedures over plain records; the rules (choice, sizes, frames,
   corners) are free of host calls so that they can be tested as tables. */
#ifndef KX_CLAMPTOOLS_H
#define KX_CLAMPTOOLS_H

#include "my_func.h"
#include "uf_defs.h"

KX_BEGIN_C

/* ---- Files ----------------------------------------------------------------- */

#define CLAMP_ROOT_DIR FRAME_CONF_DIR "\\clamp"
#define CLAMP_SETTINGS_FILE CLAMP_ROOT_DIR "\\config_clamp.def"
#define CLAMP_CATALOGUE_FILE "clamp_type.def"
/* The loading command's catalogue: the family names and the library's own
   messages live there. */
#define CLAMP_MOUNT_CATALOGUE FRAME_LANG_DIR "\\fixture_library_mount.txt"

/* Fixed tables: libraries listed, faces picked, clamps loaded (one per face). */
#define CLAMP_MAX_LIBRARIES 100
#define CLAMP_MAX_FACES 100
/* Texts of a clamp record and a library name. */
#define CLAMP_TEXT_BUFSIZE 256
/* A catalogue line is read up to this many bytes. */
#define CLAMP_LINE_BUFSIZE 2500

/* ---- The clamp attribute set ---------------------------------------------- */

#define CLAMP_ATTR_IS_CLAMP "IS_CLAMP"
#define CLAMP_ATTR_IS_BOTTOM_BLOCK "IS_ELEC_BOT_BLOCK"
#define CLAMP_ATTR_ID "CLAMP_DE_ID"
#define CLAMP_ATTR_TYPE "CLAMP_TYPE"
#define CLAMP_ATTR_NAME "CLAMP_NAME"
#define CLAMP_ATTR_Z_BLANK "KL_Z_BLANK"
#define CLAMP_ATTR_X_OFFSET "X_OFFSET"
#define CLAMP_ATTR_Y_OFFSET "Y_OFFSET"
#define CLAMP_ATTR_BLANK_LEN "CLAMP_CALC_ELEC_KL_LEN"
#define CLAMP_ATTR_BLANK_WIDTH "CLAMP_CALC_ELEC_KL_WIDTH"
#define CLAMP_ATTR_BLANK_HEIGHT "CLAMP_CALC_ELEC_KL_HEIGHT"
#define CLAMP_ATTR_CLAMP_INTERFERES "CLAMP_HAVE_INTER"
#define CLAMP_ATTR_BLOCK_INTERFERES "ELEC_BLANK_HAVE_INTER"
#define CLAMP_ATTR_GENERAL_TYPE "CLAMP_GENERAL_TYPE"
#define CLAMP_ATTR_MAX_ID "MAX_CLAMP_DE_ID"

/* 1 when the body carries the string marker IS_CLAMP (IS_ELEC_BOT_BLOCK),
   whatever its value. */
int clamp_is_clamp_solid(tag_t body);
int clamp_is_bottom_block(tag_t body);
/* Both markers of a body; 1 with the flags, 0 (reported) when the body's
   attributes cannot be asked. */
int clamp_ask_markers(tag_t body, int *is_clamp, int *is_block);
/* The display part's MAX_CLAMP_DE_ID, 0 when it has none; -1 after the
   message of get_part_max_de_i_01: when no part is displayed, -1 (reported)
   when the counter cannot be read. */
int get_part_max_de_i(void);
/* Writes id as the display part's MAX_CLAMP_DE_ID; 0 after a message for an
   id below 1 or no display part. */
int set_part_max_de_i(int id);
/* The next clamp id, written back at once (ids are never reused); 0 when
   the counter cannot be read or written. */
int clamp_take_next_id(void);
/* 1 when a part is displayed; else 0 after the text of
   not_open_part_prompt_01: of my_func.txt. */
int not_open_part_prompt(void);
/* Removes the clamp data that a removal takes from an electrode: type, name,
   Z blank and the three blank sizes (CLAMP_DE_ID stays). 1 when all went. */
int clamp_remove_electrode_data(tag_t electrode);

/* ---- Families and the catalogue ------------------------------------------- */

enum {
  CLAMP_SQUARE_SLOT = 0,
  CLAMP_GROOVE = 1,
  CLAMP_FLAT_PLATE = 2,
  CLAMP_ROUND = 3,
  CLAMP_T_SHAPED = 4,
  CLAMP_FAMILY_COUNT = 5
};

/* The five family names, read from the loading command's catalogue. */
typedef struct clamp_family_names {
  char text[CLAMP_FAMILY_COUNT][FRAME_TEXT_BUFSIZE];
} clamp_family_names;

/* Reads the five names (keys fc_, ac_, pb_, ux_, tx_clamp_char:); 0 after
   the catalogue reader's box for the first missing key. */
int clamp_read_family_names(clamp_family_names *names);
/* The family of a name compared byte for byte; -1 for none of the five. */
int clamp_family_of(const clamp_family_names *names, const char *family);

/* One line of a library's catalogue; sizes in millimetres, 0 when the line
   does not set them. */
typedef struct clamp_record {
  char family[CLAMP_TEXT_BUFSIZE];
  char name[CLAMP_TEXT_BUFSIZE];
  char picture[CLAMP_TEXT_BUFSIZE];
  double slot_length, slot_width;       /* square slot */
  double second_length, second_width;   /* square slot, read only */
  double groove_width;                  /* groove */
  double clamp_length, clamp_width;     /* groove */
  double plate_min_length;              /* flat plate */
  double plate_length, plate_width;     /* flat plate */
  double z_blank[CLAMP_FAMILY_COUNT];   /* Z blank default of the family */
  struct clamp_record *next;
} clamp_record;

enum {
  CLAMP_LINE_SKIPPED = 0,     /* comment, empty or short line */
  CLAMP_LINE_TAKEN = 1,       /* *out holds the clamp */
  CLAMP_LINE_EMPTY_SIZE = -1, /* a size column is empty */
  CLAMP_LINE_BAD_SIZE = -2    /* a size column holds another character */
};
/* Parses one catalogue line into *out (cleared first); the column a size
   error names goes to bad_column (256 bytes). */
int clamp_parse_line(const char *line, const clamp_family_names *names, clamp_record *out, char *bad_column);
/* Reads the catalogue of the library folder into a new list (file order).
   1 with *list (NULL for a file without clamps); 0 after the message with
   the path when there is no catalogue; -1 after the size message (nothing
   taken). The caller frees the list with clamp_free_records. */
int read_clamp_dat(const char *library_folder, const clamp_family_names *names, clamp_record **list);
void clamp_free_records(clamp_record *list);
/* The first record of that name, compared without regard to case; NULL. */
const clamp_record *clamp_find(const clamp_record *list, const char *name);
/* The Z blank default of the record's family; 0 for a family outside the five. */
double clamp_z_blank_default(const clamp_record *record, int family);
/* The library folders under the clamp root (names without a point), at most
   CLAMP_MAX_LIBRARIES, sorted without regard to case. 1, or 0 when the
   root cannot be read (count 0). */
int list_clamp_libraries(char names[][CLAMP_TEXT_BUFSIZE], int *count);
/* "D:\kx_conf\clamp\LIB\NAME.prt" and "D:\kx_conf\clamp\LIB\PICTURE"
   (CLAMP_TEXT_BUFSIZE * 3 bytes); 0 when the path does not fit. */
int clamp_part_path(const char *library, const char *clamp_name, char *path, size_t size);
int clamp_picture_path(const char *library, const char *picture, char *path, size_t size);

/* ---- Choice and blank size --------------------------------------------------- */

/* The settings of config_clamp.def the choice reads. */
typedef struct clamp_fit_settings {
  double fit_tolerance;     /* fc_and_ac_auto_fit_width: */
  double length_allowance;  /* elec_len_than_clamp_len_limit: */
  double width_allowance;   /* elec_width_than_clamp_width_limit: */
} clamp_fit_settings;
/* 1 with the three values (a value word "EOF" keeps the defaults 5, 40,
   20); 0 after the reader's message when one cannot be read. */
int clamp_read_fit_settings(clamp_fit_settings *settings);

/* The dialog's blank options. */
typedef struct clamp_blank_options {
  double stock;         /* added on each side of the top face */
  int round_length;     /* up to 5 */
  int round_width;
  int round_height;
  int measure_height;   /* write the blank size (height measured) */
  int fit_to_slot;      /* square slot and groove give the blank's sizes; ranged choice */
} clamp_blank_options;

/* The automatic choice over the in-face extents (already rounded to two
   decimals by the caller): square slots, then grooves, then flat plates,
   the first that fits in file order; NULL when none fits. */
const clamp_record *auto_sel_clam(const clamp_record *list, const clamp_family_names *names, double extent_a,
                                  double extent_b, const clamp_blank_options *options,
                                  const clamp_fit_settings *settings);

/* The blank of a clamp on a top face. */
typedef struct clamp_blank {
  double length, width, height;
  double z_blank;        /* after the height rounding */
  double elec_length;    /* Le, 0 unless measured */
} clamp_blank;
/* Blank length and width from the extents and the options; the height and
   the rounded Z blank from the electrode length when it was measured
   (measure_height or round_height), else 0 and z_blank as given. */
void clamp_blank_size(int family, const clamp_record *record, double extent_a, double extent_b,
                      const clamp_blank_options *options, double z_blank, double elec_length, clamp_blank *out);

/* ---- Frames of a top face ----------------------------------------------------- */

/* The face axis code of a unit normal: 1 +Z, -1 -Z, 3 +X, -3 -X, -2 +Y,
   2 -Y; 1 for a normal along none. */
int clamp_face_axis_code(const double normal[3]);
/* The in-face frame of a code: offsets run along u and v, n is the outward
   normal; u x v = n. 0 for an unknown code (+Z frame given). */
int clamp_face_frame(int code, double u[3], double v[3], double n[3]);
/* The two in-face extents of a box for the code (first, second as the
   code's table orders them) and its extent along the normal. */
void clamp_face_extents(int code, const double min[3], const double max[3], double *first, double *second,
                        double *normal_extent);
/* The clamp's X and Y axes for the code and family (Z = X x Y points into
   the electrode): groove, flat-plate and T-shaped clamps run their X axis
   along the longer side of the face. */
void clamp_placement_axes(int code, int family, double first_extent, double second_extent, double x_axis[3],
                          double y_axis[3]);
/* The clamp's part origin: centre + x u + y v + z n. */
void clamp_placement_point(int code, const double centre[3], double x, double y, double z, double point[3]);
/* The bottom block's corners: the face box grown in the face plane to the
   blank's length and width (plus extra on each side), and from the face
   plane outwards by z. */
void clamp_bottom_block_corners(int code, const double face_min[3], const double face_max[3], double blank_length,
                                double blank_width, double extra, double z, double lo[3], double hi[3]);
/* The electrode's far end for the code: the coordinate of its extreme
   point on the side away from the face's outward normal (code 1 the lowest
   Z, -1 the highest Z, 2 the highest Y, ...), from the body's exact box. 1,
   or 0 after the message of with_dist_method_solid_to_01:. */
int with_dist_method_solid_to(tag_t body, int code, double *far_end);
/* The electrode length from the top-face plane to the far end. */
double clamp_electrode_length(int code, const double face_min[3], const double face_max[3], double far_end);

/* ---- Chamfer corners of the copy step ------------------------------------- */

/* The corner marks of one straight edge whose end points (u, v) are already
   rounded to two decimals, in a face box minU..maxV (rounded too): each
   mark adds one to *marks and sets *corner (1 (+u,+v), 2 (-u,+v),
   3 (-u,-v), 4 (+u,-v)). Edges along u or v mark nothing. */
void clamp_mark_chamfer_corner(const double p1[2], const double p2[2], const double box[4], int *marks,
                               int *corner);
/* The turn in degrees that brings a clamp from the reference corner to
   another face's corner: ((other - reference) mod 4) x 90. */
double clamp_copy_turn_degrees(int reference_corner, int other_corner);

/* ---- Circles of hole sections ---------------------------------------------- */

/* The crossing of segments A1A2 and B1B2: their closest points agree within
   0.01 and lie on both segments (strictly past the start, not beyond the
   end); 1 with the middle of the two, 0 for parallel or missing ones. */
int segments_cross(const double a1[3], const double a2[3], const double b1[3], const double b2[3], double out[3]);
/* The centre of the circle through three points (crossing of two
   perpendicular bisectors); 0 after "两向量平行,不能求出圆的中心." for
   points in a line or "没有找到中心点." when the bisectors do not cross. */
int circle_centre_of_three_points(const double p1[3], const double p2[3], const double p3[3], double centre[3]);

/* ---- Probe points ----------------------------------------------------------- */

/* The probe-point attributes of an electrode: absolute point, outward unit
   normal and ball diameter; the second point shares the diameter. */
typedef struct fz_points {
  int has_first, has_second;
  double point[3], normal[3], diameter;
  double point2[3], normal2[3];
} fz_points;
/* 1 when all seven first-point attributes read (the second point is read
   when all six of its attributes are there); 0 without a first point; -1
   (nothing seen) when a look-up or read failed, reported. */
int fz_read_points(tag_t electrode, fz_points *out);
/* Writers in the fixed order of the titles; 1 when every value was taken. */
int fz_write_first_point(tag_t electrode, const double point[3], const double normal[3], double diameter);
int fz_write_second_point(tag_t electrode, const double point[3], const double normal[3]);
/* Removes the thirteen attributes; 1 also when there were none. */
int fz_remove_points(tag_t electrode);
/* Puts back what fz_read_points saw (nothing when it saw no first point). */
int fz_restore_points(tag_t electrode, const fz_points *saved);
/* The rows of the local frame of a direction code (X row, Y row, Z row);
   0 after the message "传入的电极方向错误(%d)!" for another code. */
int MY_dir_code_matrix(int code, double m[9]);

/* A corner candidate of the automatic placement, local coordinates. */
typedef struct fz_candidate {
  double local[3];
  double distance;   /* to the footprint corner */
} fz_candidate;
/* Largest distance first: each later candidate strictly farther than the
   one at a position is exchanged with it, so equals keep their order. */
void fz_sort_candidates(fz_candidate *candidates, int count);

/* ---- Sheets, faces and blocks of auxiliary bodies --------------------------- */

/* A bounded plane inside the curve: its sheet and face; 0 after the box
   "create bounded plane err!". */
int create_bplane_face(tag_t curve, tag_t *sheet, tag_t *face);
/* The face moved onto the replacement face's surface, *result the face the
   replacement made; 0 after the text of create_replac_01: of the catalogue. */
int create_replace_face_get(tag_t face, tag_t replacement, tag_t *result, const char *catalogue);
/* The same for several faces moved together (one feature). */
int create_replace_faces_get(const tag_t *faces, int count, tag_t replacement, tag_t *result, const char *catalogue);
/* The block a x b x h drawn up along the frame's Z axis from a rectangle
   centred on its origin (matrix rows X, Y, Z), without parameters, and the
   rectangle's corners; 1 with the block, else 0 (a missing feature shows
   with_line_create_bloc_01: of the catalogue). */
int with_line_create_bloc(double a, double b, double h, const double origin[3], const double matrix[9],
                          double corners[4][3], tag_t *block, const char *catalogue);

/* ---- Clearance -------------------------------------------------------------- */

#define CLAMP_CLEARANCE_DATASET "kx_holder_nip_tool_interf"
/* The clearance of two solids on the data set CLAMP_CLEARANCE_DATASET (made
   afresh; the part's other data sets stay): 2 clear, 1 interference, 0 a
   null tag or a failed analysis (reported). Nothing is highlighted. */
int clamp_pair_clearance(tag_t a, tag_t b);
/* The pair test on the command's own data set (made afresh; the part's
   other data sets stay): 2 clear, 1 interference (both highlighted), 0 a
   null tag or a failed analysis. */
int check_two_solid_interf(tag_t clearance_solid, tag_t body);
/* The body against each clearance solid in order: 2 clear of all, 1 the
   first interference, 0 an analysis failed. */
int check_clamp_against_solids(const tag_t *solids, int count, tag_t body);

KX_END_C

#endif
