/* Machining time and price: the shared measures of bodies and blanks.
   Routines answer 1 for success and 0 for failure. */
#ifndef KX_MACHPRICE_H
#define KX_MACHPRICE_H

#include "uf_defs.h"
#include "planlib.h"

KX_BEGIN_C

/* The solid's volume in mm3 from the host's mass properties (density 1).
   0 when it cannot be measured or is not positive: the volume stays
   unknown, never a stand-in value. */
int ask_body_volume(tag_t solid, double *volume);

/* The box turned so that the burn direction (code ±1 Z, ±2 Y, ±3 X) runs
   along Z and, across it, the longer side along X and the shorter along Y.
   A code outside ±1 to ±3 leaves the outputs untouched. Always 1. */
int order_blank_len_width(int dir, const double min[3], const double max[3], double out_min[3], double out_max[3]);

/* ---- Electrode analysis for CAM ---------------------------------------- */

/* Fills rec->elec_data from the electrode's base: marked base faces, an EDM
   direction face, or the geometry of the solid's box by mode (1 edge points,
   2 edge boxes, 3 and 4 isoclines). 1 when a base or an EDM direction face
   was found; else the record holds the solid as a whole solid and 0, except
   mode 3, which shows analy_elec_data_cam_01 and answers 1. A bad tag shows
   its message and gives 0 with the record untouched. */
int analy_elec_data_cam(tag_t solid, elec_cam_data *rec, int mode);
/* The same for an electrode whose marked base faces stand off every absolute
   axis: the base found in the electrode's own frame (own_frame 1, the boxes
   by the distance method along it, elec_dir 1). 0 with the record cleared
   to the solid alone when the base is not marked, lies along an absolute
   axis (the absolute analysis reads it), its EDM face does not span the
   solid across the frame, or a face cannot be measured (reported). */
int analy_elec_data_cam_own_frame(tag_t solid, elec_cam_data *rec);
/* The same in a frame given (rows X, Y, Z through the absolute origin: an
   earlier electrode's own), so that electrodes turned with one part but
   about their base normals differently are read in one frame; 0 as above,
   and when the base bottom's normal is not the frame's Z (within 0.001 a
   component). */
int analy_elec_data_cam_in_frame(tag_t solid, elec_cam_data *rec, const double axes[9]);
/* A tilted electrode read beside those of the list: in the frame of the
   first one read in its own (electrodes turned with one part share one
   frame, whatever way each stands about its base normal), else in its own;
   0 as analy_elec_data_cam_own_frame. */
int analy_elec_data_cam_beside(tag_t solid, elec_cam_data *rec, const elec_cam_data *list);
/* 1 when both records were read along the absolute axes or both in one own
   frame (axes within 0.001). */
int elec_records_same_frame(const elec_cam_data *a, const elec_cam_data *b);
/* 1 when that holds for every record of the list: one machining frame serves
   them all. */
int elec_records_share_frame(const elec_cam_data *list);
/* The base from the planar faces of the colour: 1 found, 0 not found, -1 a
   coloured face is not planar, -2 not square to an axis, -3 the coloured
   faces do not lie at one level. */
int MY_analy_elec_base_faces(tag_t solid, elec_cam_data *rec, int color);
/* Sorts the faces into the twelve angle classes against the tool axis of
   the dir_code (the record is cleared first; its arrays are host memory).
   0 when a range key of config_cam.def cannot be read, a face's angle cannot
   be read (reported) or memory fails. */
int MY_class_faces_by_angle(int count, const tag_t *faces, int dir_code, face_angle_record *rec);
/* The same against a tool axis given as a unit vector (a machining frame
   along no absolute axis). */
int MY_class_faces_along_axis(int count, const tag_t *faces, const double axis[3], face_angle_record *rec);
/* Small flat lands of class 0 that blend (normals within 20 degrees) into a
   class-4 face join class 4, into a class-1 face classes 1 and 7. 0 when
   memory fails or a land or its neighbours cannot be read (reported). */
int join_small_flat_faces(face_angle_record *rec, int dir_code);
/* Appends every class of from to the class of to; 0 when memory fails. */
int append_face_classes(face_angle_record *to, const face_angle_record *from);
/* Sorts one electrode's faces (all of a whole solid, without its undercut
   class; else its head faces) and appends its classes, flat lands joined,
   to all. 1; 0 when the sorting fails, -1 when memory fails. */
int class_elec_faces(const elec_cam_data *e, int dir_code, face_angle_record *all);
/* The same in a machining frame along no absolute axis (rows X, Y, Z, the
   tool axis Z): the angles taken to its Z, the lands' sizes across it. */
int class_elec_faces_in_frame(const elec_cam_data *e, const double axes[9], face_angle_record *all);
/* The tool-axis dir_code of an electrode direction: 1 201, -1 101, 2 301,
   -2 401, 3 601, -3 501, other 101. */
int elec_dir_tool_axis_code(int elec_dir);
/* One electrode's CAM record (calloc'd; free_elec_anay_list): base analysis
   by modes 1, 2, 4 and colour 1, else the whole solid after a message; its
   loops and machining areas for the negated elec_dir. Always 1. */
int anay_elec_mach_time_dat(const tag_t *solid, elec_cam_data **out, int *direction, double rough_tool_dia);
/* The angle classes of all electrodes of the list (free_face_class_arrays);
   0 after a message. */
int anay_elec_angle_fac(const elec_cam_data *list, face_angle_record **out);

/* ---- Machining-time tool library ----------------------------------------- */

#define MACH_TIME_TOOL_NAME_MAX 30
#define MACH_TIME_TOOL_KIND_MAX 36

/* One tool of a section of the machining-time tool library, in file order. */
typedef struct mach_time_tool {
  int seq;                                   /* row number, for messages */
  char name[MACH_TIME_TOOL_NAME_MAX + 1];    /* upper-cased */
  char kind_text[MACH_TIME_TOOL_KIND_MAX + 1];
  double tool_dia;
  double per_cut_depth;
  double step_dis;
  double cut_feed;
  double fast_feed;
  struct mach_time_tool *next, *prev;
} mach_time_tool;

/* Kinds a tool answers to: "开粗" in its kind text, "光刀" in it, an R in
   its name. */
enum { MACH_TOOL_ROUGH = 0, MACH_TOOL_FINISH = 1, MACH_TOOL_BALL = 2 };

/* Reads the section of the key (a word starting with it) of the library
   file. 1: *head's old list is freed and *head holds the new one (empty
   when the section has no rows). 0 after a message, *head unchanged: a
   missing file, key or "EOF" line, a bad row, a field too long, or a tool
   whose diameter, depth per cut, stepover or feeds are not above 0. */
int read_mach_time_tool_lib(const char *path, const char *key, mach_time_tool **head);
/* One row (fields split at '|', blanks and commas dropped) into the cleared
   record; 0 after a message (name over 30 or kind over 36 bytes, any field
   over 299, a diameter of 0). */
int read_mach_time_tool_row(const char *line, mach_time_tool *rec);
/* The section key of a library choice: 1 to 5 give tool_data_define_start_2
   to _6, anything else tool_data_define_start_1. */
const char *mach_time_tool_key(int library);
/* The first tool in file order of exactly that diameter answering to the
   kind, or NULL. */
const mach_time_tool *find_mach_time_tool(const mach_time_tool *list, double dia, int kind);
void free_mach_time_tools(mach_time_tool **head);

/* ---- Virtual tool paths -------------------------------------------------- */

/* One point of a virtual path; feed is that of the move ending here. */
typedef struct path_point {
  double feed;
  double pt[3];
  struct path_point *next;
} path_point;

/* The minutes a path takes: each move over its feed; with accel on, the
   first and last accel_len of a move run at the feed reduced by the corner
   factors (angle / 180) at its ends. Moves of 0.01 or less take no time. */
int calc_virtual_path_time(const path_point *first, int accel, double accel_len, double *minutes);
/* The generators: each builds its path, times it and frees it; 0 after
   "分配点数据内存失败..." when a point cannot be had. The tool's feeds,
   depth and stepover must be above 0 (the library reader refuses others). */
int calc_block_rough_time(double a, double b, double volume, const mach_time_tool *tool, int accel,
                          double accel_len, double *minutes);
int calc_flat_faces_time(int dir, const tag_t *faces, int count, const mach_time_tool *tool, int accel,
                         double accel_len, double *minutes);
int calc_faces_area_time(const elec_cam_data *rec, const tag_t *faces, int count, const mach_time_tool *tool,
                         int accel, double accel_len, double *minutes);
int calc_square_zigzag_time(double area, const mach_time_tool *tool, int accel, double accel_len, double *minutes);
int calc_wall_profile_time(double a, double h, const mach_time_tool *tool, int accel, double accel_len,
                           double *minutes);
int calc_rect_contour_time(double a, double b, const mach_time_tool *tool, int accel, double accel_len,
                           double *minutes);
/* The face's area in mm2 from its extracted sheet; 0 when not positive. */
int ask_face_sheet_area(tag_t face, double *area);

/* ---- Island gaps ----------------------------------------------------------- */

/* The machining frame of an electrode direction (rows x', y', z'; its Z the
   tool axis); 0 (identity) for a code outside ±1 to ±3. */
int island_frame_matrix(int elec_dir, double m[9]);
/* Heron's area of a triangle; 0 (area 0) when the sides from a meet within
   0.001 radians. */
int ask_triangle_area(const double a[3], const double b[3], const double c[3], double *area);
/* 1 when the point 0.1 from p toward q lies outside the loop's polygon. */
int check_gap_leaves_loop(const double (*points)[3], int count, const double p[3], const double q[3]);
/* The island height of a hole loop of the floor: how far the faces reached
   from the loop edge's other face rise above the floor along the frame's Z
   (0 when none does); 0 after "没有找到种子面!". */
int ask_island_height(tag_t floor, tag_t edge, const double m[9], const double origin[3], double *height);
/* The gap volume between the islands of the face that the smaller tool
   enters and the larger one does not; 0 when an island's outline or height
   cannot be read (reported or said). */
int island_gap_volume(int elec_dir, const double origin[3], tag_t face, double large_dia, double small_dia,
                      double *volume);
/* That volume roughed as a cube-sided block with the smaller tool (0 for
   no volume). */
int calc_island_gap_rough_time(int elec_dir, const double origin[3], tag_t face, double large_dia, double small_dia,
                               const mach_time_tool *tool, int accel, double accel_len, double *minutes);
/* A temporary line in the work view, colour 69, solid. */
void display_temp_line(const double a[3], const double b[3]);
/* The meeting point of two infinite lines (two points each): 1 with the
   midpoint of their closest points; 0 when they are parallel (squared
   cross product of the unit directions within 1e-4) or their closest points
   differ by more than tol in a coordinate. */
int ask_lines_intersect_point(const double a1[3], const double a2[3], const double b1[3], const double b2[3], double tol,
                              double point[3]);

/* ---- The time model -------------------------------------------------------- */

/* What the model takes from the command's dialog. */
typedef struct mach_time_settings {
  double rough_dia;       /* diameter of the roughing tool, > 0 */
  double top_stock;       /* blank stock above the electrode */
  double corner_step;     /* corner cleaning stepdown, > 0 */
  double corner_feed;     /* corner cleaning feed, > 0 */
  int accel;              /* acceleration model of the paths */
  double accel_len;       /* > 0 with accel */
  int fix_pass;           /* a roughing pass over the faces of 0 to 60 degrees */
  int middle_pass;        /* slope finishing counted twice */
  int limit_minimum;      /* at least minimum_hours */
  double minimum_hours;
} mach_time_settings;

/* The tools the model chooses from the island gaps and corner radii. */
typedef struct mach_time_plan {
  double smallest_a1, smallest_a2;   /* M, L */
  double s1, k;                      /* second roughing from the EDM face, the plane faces */
  double second;                     /* S; 0 none */
  double third;                      /* Q; 0 none */
  double smallest_gap;               /* G */
  double slope_ball;                 /* t: 6 when S < 4, else S (with S) */
  int narrow;
  int b6, b4, b3, b2;                /* corner radii in the bands from 2.99, 1.99, 1.49, 0.99 */
  int radius_count;                  /* distinct radii */
} mach_time_plan;

/* Values within 0.02 of one kept are dropped; at most 500, ascending. */
int distinct_sorted_values(const double *values, int count, double *out, int max);
/* The roughing plan of a tool of diameter D for the EDM face's island gaps,
   the first plane face's gaps and the concave corner radii below D / 2. */
void plan_mach_time_tools(double rough_dia, const double *edm_gaps, int edm_count, const double *plane_gaps,
                          int plane_count, const double *radii, int radius_count, mach_time_plan *plan);
/* Concave corner faces (second radius 0) of the first area list whose
   radius r lies in b / 2 < r < a / 2; host memory; 0 after a message. */
int collect_corner_faces_by_radius(const elec_cam_data *list, double a, double b, tag_t **faces, int *count);
/* The box's two extents across the burn direction (X, Y for ±1; X, Z for
   ±2; Y, Z for ±3) and the one along it; 0 (outputs untouched) for another
   code. The block roughing, the contours and the walls measure by it. */
int elec_extents_across(int dir, const double min[3], const double max[3], double *u, double *v, double *along);
/* The minutes of one electrode; 0 (minutes 0) after a message: a setting
   out of range, a tool missing from the library, a volume or path failure. */
int calc_elec_mach_time(const mach_time_settings *settings, const elec_cam_data *rec, const face_angle_data *classes,
                        const mach_time_tool *tools, double *minutes);

/* ---- Price sheet rules -------------------------------------------------- */

/* 1 when a table line whose top edge lies at top needs a new page: there is
   none yet, or top is at or below the page's last line y_end. */
int price_line_starts_page(int have_page, double top, double y_end);
/* v raised to the next multiple of 5 (a multiple stays; below 5 gives 5). */
double price_side_up_to_five(double v);

/* What the blank of a price line is made of. */
typedef struct price_blank_rule {
  double allowance[3];     /* twice on length and width, once on height */
  double min_len[3];
  int round_five[3];
  int use_input;           /* the entered sizes replace the extents */
  int input_extra_add;     /* ... and are taken exactly */
  double input_size[3];
  int have_clamp;          /* the clamp tools' size wins */
  double clamp_size[3];
} price_blank_rule;

/* Length, width and height of the line's blank from the box extents. */
void price_blank_sides(const price_blank_rule *rule, const double extents[3], double sides[3]);

KX_END_C

#endif
