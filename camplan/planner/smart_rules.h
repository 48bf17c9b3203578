/* Smart schemes: the operation table built by rules from a scheme's rows,
   the tools of the current library and the analysed electrodes. A smart
   scheme's rows are templates: rows are picked by kind, class and tool size,
   and missing ones are made from library tools and added to the scheme's row
   list (they stay there for the run, so a second rebuild sees them).
   Routines answer 1 when done and 0 on failure, after a message; rows
   appended before a failure stay in the table. Nothing is written to disk. */
#ifndef KX_SMART_RULES_H
#define KX_SMART_RULES_H

#include "kx_cam_insert.h"
#include "planbuild.h"
#include "planlib.h"
#include "tool_libref.h"
#include "uf_defs.h"

KX_BEGIN_C

/* The three lists every rule works on. */
typedef struct smart_lists {
  static_tool_path *table;            /* rows appended at table->count */
  const tool_libref_rec *tools;       /* the current tool library */
  template_def *scheme;               /* made rows go to the end of its rows */
  const oper_des_entry *descriptions; /* known descriptions (may be NULL) */
  int *refused_rows;                  /* counts rows a full table refused (may be NULL) */
} smart_lists;

/* Values of the dialog the rebuild reads: TOGGLE_27 (graphite electrode),
   REAL_15 and REAL_29 (rough side stocks of other and graphite electrodes). */
typedef struct smart_inputs {
  int gw_elec;
  double rough_side_stock;
  double gw_rough_side_stock;
} smart_inputs;

/* Ball tool: diameter within 0.01 of twice the corner radius. Bull-nose:
   half the diameter above the radius plus 0.05 (flat tools included). */
int smart_is_ball(double dia, double r);
int smart_is_bull(double dia, double r);

/* The table row at slot count becomes the scheme row (its values, the source
   remembered, nothing generated); a description another row of the table
   already holds gets "_1", "_2" ... 0 when the table is full. */
int init_row_from_scheme_row(static_tool_path *table, const template_oper *scheme_row, int new_group);
/* 1 and the first scheme row of class C (any class for FIX_TEXT) whose kind
   holds K; 0 when none. */
int find_scheme_row_by_kind(const template_def *scheme, const char *kind, int rmf, const template_oper **out);
/* 1 and the first scheme row of class C whose kind holds K and whose tool
   has diameter D and radius R (within 0.001); 0 otherwise. */
int with_dia_r_and_rmf_get_oper_data_only_ge(double dia, double r, int rmf, const char *kind, const smart_lists *lists,
                                             const template_oper **out);
/* 1 and a scheme row of class C, kind K, tool D and R: the first such row of
   the scheme, else one made from the best library tool of that size (rough
   and middle rows prefer names without "F", finishing rows names with it;
   then the larger or smaller cutting feed) under the prefix and the first
   number no description uses, added to the scheme's rows. 0 after the size
   message when the library has no such tool. */
int with_dia_r_and_rmf_get_oper_dat(double dia, double r, int rmf, int take_step, int larger_feed, const char *prefix,
                                    const char *kind, const char *ref_tool, const smart_lists *lists,
                                    const template_oper **out);
/* The smallest (smallest 1) or largest corner radius of the non-ball library
   tools of diameter D; 0 when none. */
double ask_tool_r_extreme_for_dia(const tool_libref_rec *tools, int smallest, double dia);
/* The corner radius of a made tool of diameter D: R when the library has D
   with R; else D/2 below 4; else 1.0 or 0.5 when the library has them; else
   D/2. */
double choose_tool_r_for_dia(const tool_libref_rec *tools, double dia, double r);

/* The rule families; each appends to lists->table. */
int smart_gw_call(const smart_lists *lists, const face_angle_record *classes, int bull);
/* 1 and the FACE_A_ALL row of class C for D and R; 0 with *out NULL when none. */
int add_face_a_all_ope(const smart_lists *lists, double dia, double r, int rmf, const template_oper **out);
/* *group_set: a new group has already been set by an earlier rule. */
int add_edm_bottom_and_side_ope(const smart_lists *lists, const elec_cam_data *electrodes, int gw, double width,
                                double dia, int *group_set);
int add_fix_sur_ope(const smart_lists *lists, const char *tool_name);
/* mode 0 takes the nearest row, 1 makes a row of diameter c when none is
   near, 2 only takes a row of exactly c. */
int add_qj_ope(const smart_lists *lists, int switched_off, int wanted, double c, int mode);
/* out_tool (PLAN_TOOL_NAME_SIZE bytes) gets the tool of the FIX row taken. */
int add_area_fix_and_zl(const smart_lists *lists, int bull, int rmf, double dia, const char *ref_tool, char *out_tool);
int add_area_fix_and_zle_use_tool_nam(const smart_lists *lists, int bull, int rmf, const char *tool_name,
                                      const char *ref_tool, char *out_tool);

/* The whole rebuild of the table from a smart scheme (the table is emptied
   first). 1 when rebuilt; 0 after a message (an empty scheme gives 0 at
   once). */
int smart_re_set_table(const smart_lists *lists, const smart_inputs *in, const elec_cam_data *electrodes,
                       const face_angle_record *classes);
/* The same with the dialog's values; the table's area faces and display are
   the caller's. */
int with_smart_template_re_set_tool_pat(int dialog_id, static_tool_path *table, const elec_cam_data *electrodes,
                                        const face_angle_record *classes, const tool_libref_rec *tools,
                                        template_def *scheme, const oper_des_entry *descriptions);

/* The values the rebuild works out from the electrodes, for its tests. */
typedef struct smart_measures {
  int width_count;
  double widths[PLAN_SMART_VALUE_MAX];
  int radius_count;
  double radii[PLAN_SMART_VALUE_MAX];
  int c6, c4, c3, c2;
} smart_measures;
/* Gap widths of the first electrode (more than one, distinct within 0.02)
   and the concave fillet radii below d0/2 of all electrodes, ascending. */
void smart_measure_electrodes(const elec_cam_data *electrodes, double d0, smart_measures *m);
/* The second rough tool's diameter O (0: none) and NARROW for the first
   rough tool d0, the rough side stock S and the minimum MIN. */
double smart_second_rough_dia(const smart_measures *m, double d0, double side_stock, double min_dia, int *narrow);

KX_END_C

#endif
