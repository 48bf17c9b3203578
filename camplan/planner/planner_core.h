/* The electrode CAM planner's own routines: machining scheme files, the
   settings record and its state file, the operation table's rules and the
   area faces of its rows, and the analyses that read the planner's dialog.
   Routines answer 1 for success and 0 for failure unless stated. Dialog
   items are those of the planner dialog; texts are code page 936. */
#ifndef KX_PLANNER_CORE_H
#define KX_PLANNER_CORE_H

#include <stddef.h>

#include "kx_cam_insert.h"
#include "my_func.h"
#include "planlib.h"
#include "tool_libref.h"
#include "uf_defs.h"

KX_BEGIN_C

#define PLAN_SOURCE "operation_row_planner"
#define PLAN_SCHEME_DIR "D:\\kx_conf\\cam_kx\\cam_list"
#define PLAN_OPER_DES_FILE "D:\\kx_conf\\cam_kx\\cam_list\\oper_des.def"
#define PLAN_STATE_FILE "D:\\kx_conf\\temp\\operation_row_planner.dat"
#define PLAN_EDITOR "D:\\kx_conf\\exe\\notepad.exe"

/* A number of config_cam.def whose key may be absent: 0 without a word
   when the key or its value is missing (*value unchanged); 1 and the
   number when it lies in lo..hi; 1 and fallback after the message naming
   the file, the key, the value, the range and the default otherwise (a
   text, nan, inf, 1e308, an empty value). */
int plan_optional_setting(const char *key, double *value, double lo, double hi, double fallback);

/* ---- Machining scheme files ------------------------------------------- */

/* The release folder under the scheme folder for a release: "ug4" ...
   "ug12", above 12 "ug1847". */
const char *scheme_release_folder(double release);
/* Reads one scheme file into def (rows appended); 0 when it cannot be
   opened or memory fails. Row and template messages are shown. */
int read_scheme_file(const char *path, double release, template_def *def);
/* 1 with the scheme list (sorted by name, bytes unsigned) of at most 100
   files; 0 and no list when the folder cannot be scanned, memory fails or a
   scheme repeats a description (the editor is then started on its file). */
int read_template_def_fil(template_def **head);
/* Inserts a scheme by name; equal names after the ones there. */
void insert_template_def_sorted(template_def **head, template_def *def);
/* Frees every scheme with its rows; clears the head. */
void free_template_def_list(template_def **head);
/* Writes one scheme file of the table's rows (their scheme stocks). A name,
   category, template text or row text holding a blank is refused with a
   message (it could not be read back): 0, nothing written. 0 after
   "构建 “%s” 文件失败!" when the file cannot be made. */
int write_scheme_template_file(const char *path, const char *name, const char *category, const char *template_text,
                               const operation_row *rows, int count);
/* 1 when all descriptions differ; else the message, the editor on the file
   and 0. */
int check_insert_template_have_same_oper_de(const oper_des_entry *list);
/* 1 and the 0-based index of the first row with the description. */
int find_row_by_oper_des(const char *des, const operation_row *rows, int count, int *index);
/* 1 and the operation of the description: the table's first, else the
   list's. 0 and an empty operation when none has it. */
int find_oper_name_by_des(const char *des, char oper_name[PLAN_OPER_NAME_SIZE], const operation_row *rows, int count,
                          const oper_des_entry *list);
/* The chosen line of a list item, -1 when none. */
int plan_list_index(int dialog_id, const char *item);
/* Fills the operation choices of rows 1..min(entries, 25). */
void set_row_oper_options(int dialog_id, const operation_row *rows, int count, const oper_des_entry *list);
/* The schemes a category choice lists, in list order, at most `max`: those
   of the category; for the all-categories text `all` every scheme, those
   whose name holds `first` (when not empty) ahead of the others. The count. */
int schemes_of_category(const template_def *list, const char *category, const char *all, const char *first,
                        const template_def **out, int max);
/* The category options OPTION_59 and OPTION_592. */
void set_template_category_valu(int dialog_id, const template_def *list, const dlg_defa *settings);
/* The batch default scheme option OPTION_623; 1 when the record's default
   scheme is among the schemes (else line 0 is selected). */
int set_batch_template_option(int dialog_id, const template_def *list, const dlg_defa *settings);
/* Selects in LIST_28 the scheme the electrodes name; 1 when one was. */
int sel_template_by_elec_attr(int dialog_id, const tag_t *solids, int count);
/* Selects the first smart (gw on) or other scheme of LIST_28; 0 only when
   its keyword text cannot be read. */
int auto_sel_cam_templat(int dialog_id, const template_def *list);

/* The four texts of the save-as sub-dialog hold this many bytes. */
#define PLAN_SCHEME_SAVEAS_TEXT 256
/* Proposes a free scheme file ("copper.template" -> "copper_1.template",
   "_2" ... while a listed scheme has it, any case) and a free scheme name
   ("<name>_1" ...). Outputs of PLAN_SCHEME_SAVEAS_TEXT bytes. */
void propose_scheme_saveas(const template_def *list, const char *path, const char *name, char *out_path,
                           char *out_name);
/* The save-as sub-dialog on the four texts (PLAN_SCHEME_SAVEAS_TEXT bytes
   each); 1 when confirmed with names no other scheme has. */
int run_template_saveas_dlg(char *path, char *name, char *category, char *template_part);

/* ---- Settings record and state file ----------------------------------- */

/* The record's defaults, with the display part's short name (cut to 26
   bytes from 28 on). prog_merge_in_group is left as it stands. */
void dlg_defa_defaults(dlg_defa *rec, const char *part_short_name);
/* Always 1: the record from the state file when it holds a whole record,
   else the defaults. */
int read_row_planner_dlg_state(dlg_defa *rec);
/* Writes the record as one block; a short write shows "写默认值错误!". 0
   when nothing whole reached the disk. */
int write_row_planner_dlg_state(const dlg_defa *rec);
/* The record's table for the dialog runner (not filled yet). */
MY_dlg_record *plan_settings_record(dlg_defa *rec);
/* Reads every settings item of the dialog into the record. */
void ask_dlg_cam_options(int dialog_id, dlg_defa *rec);
/* Puts the record into the dialog's items. */
void set_dlg_cam_options(int dialog_id, const dlg_defa *rec);
/* The rough, middle and finish choices and gaps from the first electrode
   that carries counts, else from config.def's default set (made and read on
   first need into *defaults, which the caller frees); gaps 0 when
   require_list_cam_spark_fix_zero is on. 0 when an attribute or the
   default set cannot be read. */
typedef struct spark_gap_descr spark_gap_descr;
int set_dlg_rmf_and_spar(int dialog_id, const tag_t *solids, int count, spark_gap_descr **defaults);
/* Between the scheme's FACE_EDM and PLAN_EDM rows (when one was ticked in
   its scheme): FACE_EDM for gw electrodes or heads lower than
   smart_path_edm_side_divide_layer_depth, else PLAN_EDM. */
void set_edm_side_divide_rows(int dialog_id, static_tool_path *table, const elec_cam_data *list);
/* INT_10 from the shallow faces' machining angle when fix_mach_angle_type
   is 1 and the frame is 101 (360 shown as 0). A face whose angle cannot be
   read (reported) frees the analysis and classes, said, so no Apply runs. */
void set_fix_mach_angle_value(int dialog_id, elec_cam_data **list, face_angle_record **classes);
/* The next name: AB009 -> AB010, AB099 -> AB100; AB0 and ABC stay. */
void step_name_number(const char *name, char *out, size_t size);
/* Program name, suffix, group name and suffix for the RADIO_187 choice:
   0 from the part's name (keeping a last "-" or "_"), 1 the last ones,
   2 the last ones stepped. */
void program_names_from_source(int source, const char *part_name, const dlg_defa *last, char out[4][100]);
/* The names of the display part's MCS groups, at most 100. Always 1. */
int list_mcs_group_names(char names[PLAN_MCS_GROUP_MAX][PLAN_MCS_GROUP_NAME_SIZE], int *count);

/* Feeds by tool diameter, largest diameter first. */
typedef struct diam_feed_table {
  double diameter[PLAN_DIAM_FEED_MAX];
  double feed[PLAN_DIAM_FEED_MAX];
  int count;
} diam_feed_table;
/* Parses "d=f;d=f..." (blanks dropped; entries without "=" give no pair;
   at most 50 pairs) and sorts it: 1. 0 and no pairs when a diameter lies
   outside 0.01..1000 mm or a feed outside 1..100000 mm/min (or is no
   number). */
int parse_diam_feed_text(const char *text, diam_feed_table *table);
/* The table of plane_f_path_diam_match_feed; 0 with count 0 when missing,
   or when a pair is refused (said with file, key and value). */
int read_plane_f_path_diam_feed(diam_feed_table *table, int *count);

/* ---- Operation table -------------------------------------------------- */

/* 1 when the operation name is of a kind that takes area faces. */
int is_area_face_oper(const char *oper_name);
/* 1 and the index of the first tool of the name (case-insensitive);
   "none" gives the tool count; 0 and -1 when not found. */
int find_tool_index_by_name(const char *name, const tool_libref_rec *tools, int *index);
/* The first tool of the name (case-insensitive), or NULL. */
const tool_libref_rec *find_tool_in_list(const char *name, const tool_libref_rec *tools);
/* 1 with the tool's diameter and corner radius; 0 and zeros when none. */
int ask_tool_dia_r_by_name(const char *name, const tool_libref_rec *tools, double *dia, double *r);
/* AB012 -> AB, 1 leading zero, 12; AB12C -> AB, 0, 0. */
void split_name_prefix_number(const char *name, char *prefix, size_t prefix_size, int *zeros, int *number);

/* The electrode stocks and switches the row stocks are worked out from. */
typedef struct row_stock_inputs {
  int have_r, have_m, have_f, calc_r_or_f;
  double r_stock, m_stock, f_stock;
  double rb, rfb, mb, mfb;          /* extra side and floor stocks of rough and middle */
  int gw;                           /* TOGGLE_27 */
  double gk, gz;                    /* gw rough and middle side stocks */
  int use_def_file_stock;           /* TOGGLE_527 */
  int side_spark;                   /* TOGGLE_529 */
  /* configuration */
  double face_a_all_z_depth_type, face_a_all_z_depth_offset;
  double base_edm_face_z_axis_kz_stock, base_side_kz_stock;
} row_stock_inputs;
/* The side stock P and floor stock F of one row by its class and kind. */
void calc_row_stocks(const row_stock_inputs *in, const template_oper *row, double *part, double *floor);
/* Recomputes both stocks of every row from the dialog and shows them; the
   stock checks warn. 0 when a warning's text is missing. */
int re_set_dlg_part_and_floor_stoc(int dialog_id, static_tool_path *table);
/* Reads rows 1..count from the dialog into the table. */
void ask_dlg_rows(int dialog_id, static_tool_path *table);
/* Puts a row's values into its items (the option selections by text). */
void set_dlg_row_values(int dialog_id, const operation_row *row, int n);
/* Tool names and "N" as the choices of every row's tool options. */
void set_row_tool_options(int dialog_id, const tool_libref_rec *tools);
/* Visibility (shown 0) or sensitivity (shown 1) of row n's items; optional
   columns whose display toggle is off stay hidden. */
void show_dlg_row_columns(int dialog_id, int n, int shown, int visible);
/* Row n's start label and edit button visible and insensitive (n 1..25;
   other n do nothing): rows beyond the table under release 10. */
void set_row_edit_action(int dialog_id, int n);
/* Reads the row's tick and shows its items accordingly. */
void set_row_state_items(int dialog_id, operation_row *row, int n);
/* The column heads by their display toggles. */
void set_dlg_column_labels(int dialog_id);
/* The two labels of a ticked area row, sensitive when it holds faces. */
void set_row_seq_labels(int dialog_id, const operation_row *row, int n);
void set_all_row_seq_labels(int dialog_id, const static_tool_path *table);
/* Deletes the row's generated operations (and their class copies) and
   empties its array. */
void delete_row_tool_path_opers(operation_row *row);
/* Frees what a row owns (operations array, faces, start points) without
   deleting operations; the row becomes blank. */
void clear_operation_row(operation_row *row);
/* A blank table (count 0, no row shown). */
void init_static_tool_path(static_tool_path *table);
/* Frees every row of the table. */
void free_static_tool_path(static_tool_path *table);
/* Copies the scheme's rows (at most 25) into the table, each row a whole
   copy with source_oper set. */
void copy_scheme_rows_to_table(const template_def *scheme, static_tool_path *table);
/* The description, or "<des>_1", "<des>_2" ... while a row holds it. */
void make_unique_row_des(const static_tool_path *table, const char *des, char out[PLAN_OPER_DES_SIZE]);
/* Row p doubled into p + 1 under a description of its own (faces, start points and copies of its
   operations made first); 0 with the table unchanged when it is full or a
   copy cannot be made. */
int copy_table_row(static_tool_path *table, int p);
/* Two rows exchanged whole, with what they own. */
void swap_table_rows(static_tool_path *table, int a, int b);
/* Row p's faces unhighlighted, its operations deleted, the rows after it
   moved up. */
void delete_table_row(static_tool_path *table, int p);
/* Stocks, or step, feed and speed, of rows first..last worked out and
   shown (the rules of re_set_dlg_part_and_floor_stoc and
   set_all_rows_tool_lib_para). */
int set_inserted_rows_stock(int dialog_id, static_tool_path *table, int first, int last);
void set_inserted_rows_cut_data(int dialog_id, static_tool_path *table, const tool_libref_rec *tools, int first,
                                int last);

/* Operations picked in the insert sub-dialog. */
#define PLAN_INSERT_PICK_MAX 80
typedef struct insert_pick {
  const template_oper *rows[PLAN_INSERT_PICK_MAX];
  int count;
  int before;
} insert_pick;
/* The insert sub-dialog on the scheme list; the number of rows picked
   (0 on cancel). */
int run_insert_oper_dlg(const template_def *schemes, insert_pick *out);
/* The picked scheme rows put into the table after row p (before it when
   asked), each ticked under a description of its own; 0 with the table
   unchanged when they do not fit. The new rows' slots in *first, *last. */
int insert_scheme_rows(static_tool_path *table, int p, const insert_pick *pick, int *first, int *last);

/* The row's generated operations take its feed (which 0) or speed (1). */
void set_row_oper_feed_speed(int dialog_id, operation_row *row, int n, int which);
/* The row's cutting data from its newly chosen tool. */
void set_row_tool_lib_para(int dialog_id, operation_row *row, int n, const tool_libref_rec *tools);
/* The cutting data of all rows. */
void set_all_rows_tool_lib_para(int dialog_id, static_tool_path *table, const tool_libref_rec *tools);
/* FIX_FLOW rows without a reference tool get one. */
int set_flow_row_ref_tool(int dialog_id, static_tool_path *table, const tool_libref_rec *tools);

/* ---- Picks of a row --------------------------------------------------- */

/* The set-up of a face pick: faces of solids only, the row's (user_data,
   an operation_row) area faces preselected. */
int plan_area_face_sel_init(struct UF_UI_selection_s *select, void *user_data);
/* The user picks the row's area faces; on OK they replace the row's and its
   operations go. 0 when the prompts cannot be read. */
int sel_area_fac(int dialog_id, operation_row *row, int n);
/* 1 and a point from the point dialog; 0 when the user stops. */
int sel_poin(double point[3]);
/* The row's depth point picked; its operations go. */
void sel_depth_poin(operation_row *row);
/* With start-point choice 9: points picked until the dialog is ended
   become the row's (none picked: the old ones stay). */
void ask_row_start_points(int dialog_id, const char *item, operation_row *row);

/* ---- Area faces of the rows ------------------------------------------- */

/* Fills every row's area faces by its operation kind. Always 1. */
int assign_row_area_faces(static_tool_path *table, const elec_cam_data *list, const face_angle_record *classes);
/* Refills the rows of the area kinds after the areas were re-picked. */
int reassign_row_angle_area_faces(static_tool_path *table, const elec_cam_data *list);
/* The areas re-picked: the first electrode's curved areas become one area
   of the picked faces (those the areas held first, in their order), the
   others none. 0 when the frame's direction cannot be had. */
int re_set_area_face_with_sel_fac(int dialog_id, elec_cam_data *list, const tag_t *faces, int count);
/* Unticks the ticked second roughing rows (CAV_* with a reference tool)
   when no electrode has curved areas and the first ticked row's tool fits
   the narrowest gap between raised features (not_area_face_cav_kc_state). */
void re_not_area_face_cav_two_kc_stat(int dialog_id, static_tool_path *table, const elec_cam_data *list,
                                      const tool_libref_rec *tools);
/* The largest tool diameter of the scheme's rows that need area faces. */
int get_call_area_di(const template_def *scheme, const tool_libref_rec *tools, double *dia);

/* ---- Analyses that read the dialog ------------------------------------ */

/* The electrode CAM data list of the solids by the dialog's frame choice;
   0 when it was abandoned. */
int anay_elec_cam_dat(int dialog_id, const tag_t *solids, int count, elec_cam_data **head, int *direction,
                      double area_tool_dia);
/* The angle classes of all electrodes (face colours when TOGGLE_43 is on);
   0 on failure, nothing handed out. */
int anay_solid_angle_fac(int dialog_id, const elec_cam_data *list, face_angle_record **out, int *direction);
/* TOGGLE_27 from the electrodes' machining type or the geometric test. */
int set_is_gw_ele(int dialog_id, const elec_cam_data *list);
/* The machining direction of the chosen frame (the last electrode decides). */
int get_current_vie(int dialog_id, const elec_cam_data *list, int *direction);
/* The orientation code of the chosen frame; 1 when it is not 0. */
int get_current_mcs_rotat_de(int dialog_id, const elec_cam_data *list, int *dir_code);

KX_END_C

#endif
