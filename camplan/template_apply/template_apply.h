/* Template programming: the template trees read from a CAM template part,
   the run settings of the main dialog, the naming of the programme groups,
   the generation of operations for the electrodes and the hand-off to the
   batch queue. The command toolpath_template_apply holds one run state
   (template_run) for the call of its entry; these routines take it.
   Messages come from the catalogue toolpath_template_apply.txt. Routines
   answer 1 for success and 0 for failure unless stated. */
#ifndef KX_TEMPLATE_APPLY_H
#define KX_TEMPLATE_APPLY_H

#include <stddef.h>

#include <vector>

#include "frame_limits.h"
#include "planlib.h"
#include "prog_name_unique.h"
#include "tool_libref.h"
#include "uf_cam.h"
#include "uf_defs.h"

KX_BEGIN_C

#define TPL_CATALOGUE "D:\\kx_conf\\lang\\toolpath_template_apply.txt"
#define TPL_TEMPLATE_DIR "D:\\kx_conf\\cam_kx\\cam_template"
#define TPL_INSERT_DIR "D:\\kx_conf\\cam_kx\\insert_template"
#define TPL_TT_PART "D:\\kx_conf\\cam_kx\\TT.prt"   /* the set-up type of the programme groups */
#define TPL_SET_FILE TPL_TEMPLATE_DIR "\\kx_cam_int_template_set.def"
#define TPL_SEL_STATE "D:\\kx_conf\\temp\\toolpath_template_apply_sel_temp.dat"
#define TPL_STATE "D:\\kx_conf\\temp\\toolpath_template_apply.dat"
#define TPL_NAME_SIZE 133          /* a node's name: at most 132 bytes */
#define TPL_ELECTRODE_MAX 200      /* electrodes taken from the screen */

/* Kinds of programme groups, groups and operations. */
enum { TPL_ROUGH = 0, TPL_MIDDLE = 1, TPL_FINISH = 2, TPL_OTHER = 3 };

/* ---- template trees -------------------------------------------------- */

/* A node of a point list (malloc'd), absolute coordinates. */
typedef struct tpl_point_node {
  double point[3];
  struct tpl_point_node *next;
} tpl_point_node;

typedef struct template_oper_node {
  int kind;
  int type, subtype;
  char name[TPL_NAME_SIZE];
  char source_name[TPL_NAME_SIZE];
  char tool_name[TPL_NAME_SIZE];
  char ref_tool_name[TPL_NAME_SIZE];
  char template_part[TPL_NAME_SIZE];   /* the CAM set-up type it is made from */
  int body_count;
  tag_t *bodies;                       /* host memory */
  tag_t tag;
  char changed;
  char levels_refused;                 /* its operation's last restock or depth pick could not set the
                                          levels (said): it keeps older ones until a later one can */
  char has_stock_suffix;
  double stock_suffix;                 /* 999.0 when absent */
  double part_stock, floor_stock;
  tool_libref_rec *tool;               /* malloc'd, or NULL */
  tool_libref_rec *ref_tool;
  /* Picked in the main dialog before the operation is built, for its
     generator: cut-area faces (host memory), start points in picking
     order, and the depth point of the bottom cut level. */
  tag_t *pending_faces;
  int pending_face_count;
  tpl_point_node *start_points;
  int has_region;
  double region_point[3];
  struct template_oper_node *next, *prev;
} template_oper_node;

typedef struct template_group_node {
  int kind;
  char name[TPL_NAME_SIZE];
  char source_name[TPL_NAME_SIZE];
  tag_t tag;
  char expanded;
  template_oper_node *opers;
  struct template_group_node *next, *prev;
} template_group_node;

typedef struct template_prog_group_node {
  int kind;
  char name[TPL_NAME_SIZE];
  char source_name[TPL_NAME_SIZE];
  tag_t tag;
  char expanded;
  template_group_node *groups;
  struct template_prog_group_node *next, *prev;
} template_prog_group_node;

/* The kind of a programme group from its whole name (R, M, F in any case). */
int tpl_prog_group_kind(const char *name);
/* The kind of a group or operation from a part of its name: -R/-r, then
   -M/-m, then -F/-f, else other. */
int tpl_name_kind(const char *name);
/* 1 and the stock written after "-S" in the name added to the part stock
   (no number: the part stock itself); 0 (value 0) when the name holds no
   "-S". */
int tpl_name_stock(const char *name, double part_stock, double *value);
/* A name the rows can carry: no blank, and for operations no "+". */
int tpl_name_is_usable(const char *name, int is_oper);

/* Reads the three trees: pass 0 the template part (the displayed part in
   edit mode), then the insert-group and insert-operation templates. A
   template whose names hold a blank or "+", or repeat, is refused with a
   message naming the object. 0 after a message; the displayed part as it
   was. read_parts (in and out) lists the template parts the command opened
   for reading: those opened here are added, those no longer loaded go;
   a part the session held already is none of them. */
int get_template_group_and_ope(const char *template_file, int edit_mode, template_prog_group_node **tree,
                               template_prog_group_node **insert_groups, template_prog_group_node **insert_opers,
                               tag_t read_parts[3]);
/* A CAM set-up on the part when it has none, made from the type "TT" when
   the session has it (else its first type). */
void ensure_cam_setup(tag_t part);
/* Frees a tree with its nodes' records and arrays; *tree null. */
void free_template_tree(template_prog_group_node **tree);
/* Look-ups by name, without regard to case, in tree order. */
int find_prog_group_by_name(template_prog_group_node *tree, const char *name, template_prog_group_node **out);
int find_oper_by_name(template_prog_group_node *tree, const char *name, template_oper_node **oper,
                      template_group_node **group, template_prog_group_node **prog);
/* 1 when the last character of the name that is no digit, "-" or "." is
   S, Z, s or z (a stock or depth suffix such as -S0.3 or -Z-2). */
int has_stock_or_depth_suffix(const char *name);
/* The wanted name when no node of the tree bears it (any case), else its
   first free numbered form: CAV_R gives CAV_R_1, CAV_2 CAV_3, CAV2 CAV_3,
   FIX_0_45 FIX_0_45_1, ZLE-S0.2 ZLE-S0.2_1, 123 124. 0 when it does not
   fit. */
int make_unique_tree_name(const template_prog_group_node *tree, const char *base, char *name, size_t size);
/* A new node (malloc'd, unlinked) like the source: kind, type, texts, host
   tag, stocks, tool records of the same content, bodies; a name unique in
   the tree made from the source's shown name (its template name when it has
   none); no picks, no links. The copy and the source are marked changed.
   NULL when memory fails. */
template_oper_node *copy_oper_node(const template_prog_group_node *tree, template_oper_node *source);
/* Links the node into the group after `after` (first when NULL). */
void link_oper_after(template_group_node *group, template_oper_node *after, template_oper_node *node);
/* Unlinks the node from its group and frees it. */
void unlink_and_free_oper(template_group_node *group, template_oper_node *node);
/* The part's first machining tool of the name, or NULL_TAG. */
tag_t ask_tool_tag_by_name(const char *name);
/* Stocks of an operation by its subtype (none for type 100 subtype 10;
   floor only for 110, 260, 261, 263 and 265); 0 when the operation's type
   cannot be read (reported and counted: the build that meets it goes). */
int set_oper_part_floor_stock(tag_t oper, double part, double floor_stock);
int ask_oper_part_floor_stock(tag_t oper, double *part, double *floor_stock);
/* Groups of the tree, all programme groups together. */
int count_template_groups(const template_prog_group_node *tree);

/* ---- run settings (the main dialog's 1560-byte state record) --------- */

typedef struct template_run_settings {
  int radio_1, radio_2, radio_3;
  int toggle_4, toggle_6, toggle_8, toggle_10;
  int toggle_15, toggle_13, toggle_35, int_34, option_28;
  int toggle_29, toggle_34, toggle_38, toggle_39, toggle_32, toggle_33, radio_60, toggle_57;
  double real_5, real_7, real_9, real_11;
  double real_23, real_24, real_25, real_26, real_35, real_36;
  char str_10[384];
  char wide_s_32[500];
  char wide_s_58[256];
  char wide_s_59[260];
} template_run_settings;

#define TEMPLATE_RUN_SETTINGS_SIZE 1560

/* Every field at its default; the part path empty. */
void template_run_settings_defaults(template_run_settings *s);
/* The dialog stock of an operation: the stock of the programme group's slot
   plus the extra of the operation's kind (else its group's): rough REAL_35,
   middle REAL_36, finish nothing; 0 (value 0) for another kind. */
int ask_oper_stock_value(const template_run_settings *s, const template_group_node *group,
                         const template_oper_node *oper, int slot, double *value);

/* ---- names ----------------------------------------------------------- */

/* The names that a start name gives to count groups, in order: a trailing
   number counts up with its zeros kept, a trailing letter counts up. 0
   with the message key when it cannot: "01" no letter or digit at its end,
   "02" letters past the alphabet, "05" more than 7 digits. */
int start_names(const char *start, int count, char (*names)[TPL_NAME_SIZE], const char **failure);
/* 1 when the start name (made upper case in place) names every group of
   the tree and no CAM group or operation bears one of its names; else 0
   after the message. */
int check_start_prog_nam(char *start, const template_prog_group_node *tree);
/* Gives the groups of the tree the names of the start name, in tree order. */
int reset_prog_nam(const char *start, const template_prog_group_node *tree);
/* Moves the object into the group; a refusal is reported (0). */
int move_obj_to_ncgrou(tag_t group, tag_t object);
/* Puts the tree's NX objects into tree order below the programme root; a
   refused move undoes the ordering (0). */
int order_cam_objects_by_tree(const template_prog_group_node *tree);
/* 1 and the first electrode record of the body, in list order; else 0. */
int find_elec_cam_data(const elec_cam_data *list, tag_t body, const elec_cam_data **out);
/* The box around the operation's bodies: each body's electrode box, or its
   measured box when it is no electrode of the list. 0 when a box cannot be
   measured; an operation without bodies leaves min and max as given. */
int ask_oper_bodies_box(const elec_cam_data *list, const template_oper_node *oper, double min[3], double max[3]);
/* 1 when the electrode's box reaches the extreme base point of the
   electrodes with a base along the MCS orientation code's Z direction
   (codes 101-104 and 201-204 the lowest and highest Z, 3xx/4xx Y, 5xx/6xx
   X); 1 for any other code; 0 when no electrode has a base. */
int elec_reaches_set_extreme(const elec_cam_data *list, const elec_cam_data *electrode, int code);

/* ---- rows, points, files --------------------------------------------- */

/* first, then blanks so that second ends at column width (two blanks when
   both do not fit), then second; cut to size. */
void pad_join_columns(const char *first, const char *second, char *out, size_t size, int width);

/* Hidden points (layer 253, blanked) at the list's first 100 points; their
   tags in tags (room for 100), their number in *count. */
int create_start_points(const tpl_point_node *points, int *count, tag_t *tags);
/* Frees every node of the list. */
void free_point_list(tpl_point_node *points);
/* 1 after copying the whole file; 0 after a line on the standard output,
   with no destination left behind when the writing failed. */
int copy_file_bytes(const char *from, const char *to);

/* ---- the run --------------------------------------------------------- */

typedef struct template_run {
  template_run_settings settings;
  tag_t *electrodes;
  int electrode_count;
  template_prog_group_node *tree, *insert_groups, *insert_opers;
  tool_libref_rec *tools;                /* the current tool list */
  elec_cam_data *elec_list;              /* analysed once per run */
  double all_min[3], all_max[3];
  tag_t mcs, workpiece;
  int mcs_code;
  face_angle_record classes;
  int classes_made;
  tag_t front_points[100], side_points[100];
  int front_count, side_count;
  double release;
  int no_calculation;
  int without_path;                      /* operations the last pass left without a path */
  int offered;                           /* operations the last pass made or offered for calculation */
  int failed_entries;                    /* template entries whose generator failed in the last pass */
  int unreset_entries;                   /* of them, operations a restock or depth pick left short of its levels */
  int facing_away;                       /* electrodes of the last pass not along the set-up's tool axis */
  int handed_over;
  int start_mark;                        /* undo mark of the pass's start, or 0 */
  tag_t check_blocks[TPL_ELECTRODE_MAX]; /* per electrode of elec_list, made once */
  int check_blocks_made;
  tag_t read_parts[3];                   /* template parts the command opened for reading */
} template_run;

/* Analyses the electrodes, makes MCS_KX_0 and WORKPIECE_KX once per run and
   sorts the electrodes' faces into the angle classes. 0 after a message. */
int create_static_mcs_and_workpiec(template_run *run);
/* Start points beside every electrode (front and side) as hidden point
   objects, made once per run. */
int create_from_side_start_point_objects(template_run *run);
/* 1 on release 4, which takes start points as custom points of the cut
   region (later releases hand points to the entry locator). */
bool release_4(const template_run *run);
/* The coordinates of point objects as custom points. */
std::vector<UF_CAMGEOM_custom_point_t> custom_points(const tag_t *tags, int count);
/* Builds the operations of the whole tree (all 1) or of the given nodes
   (all 0) and calculates them unless the run says not to. A build that
   stops or meets a failed host call is taken back whole (to the pass's
   start when it was the pass's first build), with a message; 0. */
int apply_cal(template_run *run, int all, template_oper_node *const *selected, int selected_count);
/* Stocks, bottom cut level and (TOGGLE_29) cutting data of the node's
   operation computed again from the run's current settings by the keyword
   of its name, as generation would give them. 0 for a node without an
   operation or not in the tree, and after a message when the MCS is
   missing or tilted or an EDM operation's electrode is no longer listed;
   stocks set before a failure stay. */
int reset_oper_stock_and_cut_dept(template_run *run, template_oper_node *node);
/* The reset of every operation of the tree that exists, in tree order; each
   is marked changed so that the next calculation takes it. */
int reset_all_oper_stock_and_cut_depth(template_run *run);
/* The generation report in the listing window: every programme group the
   kind toggles show, its groups and operations, an operation made with its
   stocks, tool Z offset, tools, depth per cut, stepover, speed, cut feed
   and holder. 0 when the catalogue lacks the header. */
int report_ope(const template_run *run);

/* Frees what the run holds (trees, tools, records, classes, electrodes). */
void free_template_run(template_run *run);

/* Hands the displayed part to the batch queue: the part saved, copied into
   the background folder with its job record beside it (each written under
   a temporary name and renamed when whole), then closed and renamed to its
   _temp name. 1 when handed over; 0 after a message with the part still
   open and nothing left in the folder. */
int post_backstage_cal(template_run *run);
/* The _temp name of a part path: the file name's extension kept
   (D:\a.b\p.prt gives D:\a.b\p_temp.prt). */
void temp_part_name(const char *path, char *out, size_t size);

KX_END_C

#endif
