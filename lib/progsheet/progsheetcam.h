/* The program sheets' routines over the host's CAM set-up: the program
   selection and its checks, the program information, the NC passes and
   the CLSF pass. Every routine reads its keys from run->config_path and
   its texts from the program sheets' catalogue; failed host calls are
   reported under the source name spark_setup_sheet_grouped. */
#ifndef KX_PROGSHEETCAM_H
#define KX_PROGSHEETCAM_H

#include "progsheetlib.h"
#include "uf_undo.h"

KX_BEGIN_C

/* ---- Selection */

/* One record per program group that holds operations below the picked
   groups (groups named NONE skipped; operations and groups never mixed in
   one group; at most three levels); every operation's machining system
   checked by check_mc, the first one made the WCS and handed back. 1, or
   0 after a message. */
int select_al(prog_sheet_run *run, prog_group_list *list, tag_t *mcs, const tag_t *nodes, int count);
/* The same walk, the operations of each picked group split into programs
   "1", "2", ... wherever the tool number changes; tool numbers with two
   names are written to the listing window. */
int collect_selected_programs(prog_sheet_run *run, prog_group_list *list, tag_t *mcs, const tag_t *nodes,
                              int count);
/* 1 when the operation's machining system is the one of the previous
   operations (origin and axes to three decimals), or the user accepts
   another (mode 0, once a run); 0 to stop. */
int check_mc(prog_sheet_run *run, tag_t oper, tag_t *mcs);
/* The root program groups that hold operations (NONE skipped, at most
   500), host memory (UF_free). 1 (count 0 allowed); 0 without set-up or
   program root, or after the memory message. */
int get_root_prog_in_pro(tag_t **groups, int *count);
/* Sets *found when the group holds an operation at any depth. */
void find_prog_group_have_ope(tag_t group, int *found);
/* 1 to go on: no gouge below the node, or the user goes on; 0 to stop. */
int gouge_chec(tag_t node);
/* Every layer without a shown object invisible, the others selectable,
   the work layer kept. */
void hide_unused_layers(void);

/* ---- Program information */

/* Fills the record from its operations: tool, holder, stocks, feeds,
   speeds, depths, cut description and remark. 1; 0 after a message when
   a key or text is missing, an operation has no tool or the user stops at
   a question. */
int get_prog_info(prog_sheet_run *run, prog_info_record *record);
/* Stock of an undersize tool against its planned diameter ORI_TOOL_DIA
   (0 without one) and the operation's KX_AUTO_OPER_TRAN_Z lift (0). */
void ask_auto_oper_tool_stock(tag_t oper, tag_t tool, double *stock, double *z_lift);
/* (N - diameter) / 2 for a tool named D<N>..., else 0. */
double ask_tool_name_dia_stock(tag_t tool);

/* ---- Tool numbers */

/* The tool number of an operation by tool_number_source: (0 the tool's
   own, 1 the operation's, other: the operation's, else the tool's when
   the operation's is 0). The sheet, the workbook, the programme
   information file and the NC all name this one. */
int prog_tool_number_of(tag_t oper, tag_t tool, int source);
/* tool_number_source: of the file as a code 0, 1 or 2; any other value is
   said and read as 2 (what any other value does). 0 when the key is
   missing (the reader said so). */
int prog_read_tool_number_source(const char *config, int *source);
/* post_dir_source_type: of the file as 0 (the part's name) or 1 (the
   program's); a missing key counts as 0, any other value is said and
   read as 0 too. */
void prog_read_post_dir_source(const char *config, int *source);
/* Its length register: the tool's with source 0, else the operation's. */
int prog_length_register_of(tag_t oper, tag_t tool, int source);
/* The cutter a tool stands for: its ORI_TOOL_NAME (a planner's sized copy
   of a library tool is that tool) or else its name; empty for no tool.
   0 (and an empty name) when the name cannot be read, reported. */
int prog_cutter_name(tag_t tool, char name[UF_OBJ_NAME_BUFSIZE]);
/* Every operation posted below the targets: a tool number of 1 or more, a
   length register of 1 or more, and no number that names another cutter
   (prog_cutter_name) among the run's programmes of the NC folder (run->posted_tools, which
   takes the targets' tools). 1; 0 after a message naming the programme,
   the operation, the tools and the number, the table unchanged. */
int prog_check_tool_numbers(prog_sheet_run *run, const char *folder, const tag_t *targets, int count);
/* Gives each operation below the targets the number and register the rule
   gives, where it holds others, under an undo mark of its own (*mark, 0
   when nothing needed changing), so that the post writes what the sheet
   shows. 1; 0 after a failed host call (reported, the changes taken
   back). */
int prog_set_posted_tool_numbers(prog_sheet_run *run, const tag_t *targets, int count, UF_UNDO_mark_id_t *mark);
/* Takes the operations' own numbers back (mark 0: nothing to do). */
void prog_give_back_tool_numbers(UF_UNDO_mark_id_t mark);

/* ---- NC passes */

/* The NC files of the picked groups, one per group and chosen post (each
   post in its own sub-folder when several are chosen); old files asked
   for (single part) and deleted first; nc_file_path.dat written. 1; 0
   when the user declines, a name is unusable or a post fails. */
int post_pro_selected(prog_sheet_run *run, const tag_t *groups, int count);
/* The folders and old-file removal of post_pro without posting. */
int check_post_pro(prog_sheet_run *run, const tag_t *groups, int count);
/* The NC files of the program sub-groups of the picked groups. */
int post_pro(prog_sheet_run *run, const tag_t *groups, int count);
/* The folders and old-file removal of post_pro_selected without posting
   (the merged run of the hand-made editions: each picked group one file). */
int check_post_pro_selected(prog_sheet_run *run, const tag_t *groups, int count);
/* Makes every missing folder of the path (an existing one stays). */
void make_folders(const char *folder);
/* The NC folder of the run (base, program folder, backslash); 1, or 0
   after a message when the program folder's name is unusable. */
int prog_nc_folder(prog_sheet_run *run, const tag_t *groups, int count, const char *record_name, char *out,
                   size_t size);

/* The workbook of the part: the NC base folder, the program folder (the
   part's short name in a part list, else the dialog's), the short name,
   "_" and the machining direction when one is chosen, the extension; the
   folders made. 1; 0 after a message for an unusable or too long name. */
int prog_workbook_path(prog_sheet_run *run, int part_list_mode, const char *extension, char *out, size_t size);

/* ---- CLSF pass */

/* Time and lowest Z of the record from the CLSF of its program (or of each
   of its operations) in the first chosen post's folder, the file deleted
   after reading; the host's path time instead when asked and given. 1; 0
   when the ratio keys or the set-up cannot be read. A CLSF that was not
   written or not read leaves the record unset and is named in the
   listing. */
int post_cls_read_depth_and_tim(prog_sheet_run *run, prog_info_record *record);
/* Appends the operations at or below tag (at most PROG_OPERS_MAX). */
void collect_group_operations(tag_t tag, tag_t *opers, int *count);

KX_END_C

#endif
