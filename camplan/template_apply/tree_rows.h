/* The rows of the operation list MULTI_LIST_14 of the main dialog: one row
   per shown programme group, group and operation of the template tree,
   read back by name; the readers of the selected rows, the tool chosen in
   OPTION_16, the insert menus OPTION_17 and OPTION_18, and the list edits
   and edits of selected rows made through them. Every routine takes the
   run (tree, settings as last read, release, tools) and the dialog. Rows
   that are programme groups carry a marker word (a catalogue text) that no
   other row holds. Routines answer 1 for success and 0 for failure. */
#ifndef KX_TREE_ROWS_H
#define KX_TREE_ROWS_H

#include <stddef.h>

#include "kx_cam_insert.h"
#include "template_apply.h"

KX_BEGIN_C

/* Row kinds, also the kinds of delete_dlg_one_ite and the position look-up. */
enum { TPL_ROW_PROG = 0, TPL_ROW_GROUP = 1, TPL_ROW_OPER = 2 };

#define TPL_ROW_SIZE 1001    /* a row text holds at most 1000 bytes */
#define TPL_MENU_MAX 1000    /* entries of an option menu */
#define TPL_EDIT_NAME_MAX 30 /* names given by the edits */

/* References to nodes that stay in their tree (malloc'd; free the
   references only). */
typedef struct tpl_oper_ref {
  template_oper_node *node;
  struct tpl_oper_ref *next;
} tpl_oper_ref;
typedef struct tpl_group_ref {
  template_group_node *node;
  struct tpl_group_ref *next;
} tpl_group_ref;
typedef struct tpl_prog_ref {
  template_prog_group_node *node;
  struct tpl_prog_ref *next;
} tpl_prog_ref;

void free_sel_oper_list(tpl_oper_ref **list);
void free_sel_group_list(tpl_group_ref **list);
void free_sel_prog_list(tpl_prog_ref **list);

/* ---- row texts ------------------------------------------------------ */

/* Appends one blank when the text is longer than width - 2, else
   int((width - length) x 1.7) blanks; cut to size. */
void pad_column_scaled(char *text, size_t size, int width);
/* first, two blanks, second, then int((width - length of second) x 1.7)
   blanks (none when not positive). */
void pad_join_columns_scaled(const char *first, const char *second, char *out, size_t size, int width);
/* The kind of a row (TPL_ROW_*) and its name: a row holding the marker is
   a programme group named by its text before the first blank; else a row
   holding "+" a group named by the first word after the "+"; else an
   operation named by its first word. */
int tpl_row_kind_and_name(const char *row, const char *marker, char *name, size_t size);
/* The texts of a collapsed group's row: the first tool name of its
   operations, with "!" in front when any operation's tool differs from the
   first one's; the first reference tool name. */
void ask_group_tool_texts(const template_group_node *group, char *tool, char *ref_tool, size_t size);
/* The group of the name and the programme group that holds it; 0 after the
   message with_prog_group_name_ask_prog_grou_01 when there is none. */
int with_prog_group_name_ask_prog_grou(template_prog_group_node *tree, const char *name, template_group_node **group,
                                       template_prog_group_node **prog);

/* ---- rows of the list ----------------------------------------------- */

/* One row at the index; the host's answer, 0 when a label key is missing
   (no row then). */
int insert_dlg_single_group_ite(const template_run *run, int dialog_id, int index, const template_prog_group_node *p,
                                int *inserted);
int insert_dlg_single_prog_group_ite(const template_run *run, int dialog_id, int index, const template_group_node *g,
                                     int *inserted);
int insert_dlg_single_oper_ite(const template_run *run, int dialog_id, int index, const template_oper_node *o,
                               int *inserted);
/* The node's row and those of its shown children from the index on; the
   number of rows inserted. */
int insert_prog_group_rows(const template_run *run, int dialog_id, int index, const template_prog_group_node *p);
int insert_group_rows(const template_run *run, int dialog_id, int index, const template_group_node *g);
int insert_oper_rows(const template_run *run, int dialog_id, int index, const template_oper_node *o);
/* Deletes the first row of the kind and name (nothing when none). */
int delete_dlg_one_ite(const template_run *run, int dialog_id, const char *name, int kind);
/* The rows of the node and of all its descendants, by name. */
void delete_prog_group_rows(const template_run *run, int dialog_id, const template_prog_group_node *p);
void delete_group_rows(const template_run *run, int dialog_id, const template_group_node *g);
void delete_oper_row(const template_run *run, int dialog_id, const template_oper_node *o);
void select_list_row(int dialog_id, int index);
/* The row of an item and the last row of its shown block (-1 both when
   not found, result 0; a programme group or group not in the tree shows
   its message). */
int get_dlg_item_site_and_sub_ite(template_run *run, int dialog_id, const char *name, int kind, int *row, int *last);
/* Rebuilds every row from the tree (programme groups whose kind toggle is
   off have none) and selects again the programme groups and groups that
   were selected. */
void refresh_template_oper_rows(template_run *run, int dialog_id);

/* ---- selected rows -------------------------------------------------- */

/* Operations of the selected group and operation rows, each once; 0 with
   get_dlg_list_sel_ope_01 when no row is selected. */
int get_dlg_list_sel_ope(template_run *run, int dialog_id, tpl_oper_ref **opers);
/* Operations of the selected operation rows only, each once; 0 with
   get_dlg_list_only_sel_ope_01 when no row is selected. */
int get_dlg_list_only_sel_ope(template_run *run, int dialog_id, tpl_oper_ref **opers);
/* Selected programme groups and groups (the first of each name); 0 without
   a message when no row is selected. */
int get_dlg_list_sel_group_and_prog_grou(template_run *run, int dialog_id, tpl_prog_ref **progs,
                                         tpl_group_ref **groups);
/* Selected groups and operations (every operation of the name); 0 without a
   message when no row is selected. */
int get_dlg_list_sel_prog_group_and_ope(template_run *run, int dialog_id, tpl_group_ref **groups,
                                        tpl_oper_ref **opers);
/* The tool chosen in OPTION_16: *tool the record of the current tool list,
   NULL for "NONE"; 0 with get_dlg_sel_too_01 when it is not in the list. */
int get_dlg_sel_too(template_run *run, int dialog_id, const tool_libref_rec **tool);
/* Fills OPTION_16 from the current tool list by diameter (REAL_21 0 or less:
   every tool, else those of exactly that diameter), at most 1000, and
   "NONE" last. */
void fill_tool_option_list(template_run *run, int dialog_id);

/* ---- insert menus --------------------------------------------------- */

/* Fills OPTION_17 from the insert-group tree and OPTION_18 from the
   insert-operation tree: the source name, its kind label and the
   descriptions of the definition lists. A missing label key leaves the menu
   (and the ones after it) as they were. */
int set_dlg_insert_prog_group_menu_valu(template_run *run, int dialog_id, const oper_des_entry *group_des,
                                        const oper_des_entry *oper_des);

/* ---- list edits ----------------------------------------------------- */

/* Copies of groups with their children, named unique in the tree (the
   operations through copy_oper_node); NULL when memory fails. */
template_group_node *copy_group_node(template_prog_group_node *tree, const template_group_node *source);
template_prog_group_node *copy_prog_group_node(template_prog_group_node *tree, const template_prog_group_node *source);
/* BLO_19 values 1, 2, 4, 5 and the redraw after 0 and 3. */
int insert_grou(template_run *run, int dialog_id);
int insert_ope(template_run *run, int dialog_id);
int delete_sel_ite(template_run *run, int dialog_id);
int move_down_ro(template_run *run, int dialog_id);
int replace_dlg_list_ite(template_run *run, int dialog_id);

/* ---- edits of the selected rows -------------------------------------- */

/* OPTION_13: kind suffixes (1 -R, 2 -M, 3 -F, 6 none) and the markers (4
   add -S, 5 add -P, 7 remove -S, 8 remove -P). */
int set_r_m_f_other(template_run *run, int dialog_id, int value);
/* BLO_19 value 0 (tool) and 3 (reference tool) from OPTION_16. */
int change_tool(template_run *run, int dialog_id, int reference);
/* BLO_20: 0 cut-area faces, 1 start points, 2 depth point. */
int sel_cam_face(template_run *run, int dialog_id, int value);

KX_END_C

#endif
