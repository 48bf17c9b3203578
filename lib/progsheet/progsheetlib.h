/* The program sheets' shared routines. Routines answer 1 for success and
   0 for failure. */
#ifndef KX_PROGSHEETLIB_H
#define KX_PROGSHEETLIB_H

#include <stddef.h>

#include "uf_defs.h"
#include "nc_run_book.h"
#include "uf_obj.h"
#include "frame_limits.h"
#include "sheet_library.h"

KX_BEGIN_C

/* A one-row, one-column tabular note on the current drawing, its top left
   corner at (left, top), the given row height and right - left wide, its
   cell empty. 0 after the my_func.txt text of the refused step. */
int create_single_tabular(double row_height, double top, double left, double right);

/* The part number a dialog proposes, by dlg_part_no_filling_in_type: of the
   configuration file: 0 the given text, 1 the display part's short name,
   2 the text after its first "-", 3 after its first "_" (the whole name
   when there is none), 4 empty. 0 with an empty text when the key is
   missing. */
int fill_dlg_part_no(const char *config_path, const char *given, char *out, size_t size);

/* The command name the shared routines' failed host calls are reported
   under: spark_setup_sheet_grouped unless an edition names itself. */
extern const char *prog_sheet_call_source;

/* The program sheets' message catalogue (texts of the routines below). */
#define PROGSHEET_CATALOGUE "D:\\kx_conf\\lang\\spark_setup_sheet_manual.txt"

/* ---- CLSF reading: time and lowest Z of a tool path */

/* A CIRCLE/ statement: centre, axis (negated, so that the arc runs
   counter-clockwise about it) and radius. */
typedef struct cls_circle_record {
  double centre[3];
  double axis[3];
  double radius;
} cls_circle_record;

/* The values of a CYCLE/ statement: peck step, rapid-to and feed-to
   heights relative to the hole's top point, and the cycle feed. */
typedef struct cls_cycle_record {
  double step, rapto, fedto, feed;
} cls_cycle_record;

/* The first three comma-separated numbers of the text after "GOTO/"
   (further ones are ignored); 1 when three were read. */
int parse_cls_xyz(const char *text, double *x, double *y, double *z);
/* The text after "CIRCLE/": centre, axis (stored negated) and radius from
   the first seven numbers; *times from the digits after "TIMES" (else 0).
   1 when seven numbers were read. */
int parse_cls_circle(const char *text, cls_circle_record *circle, int *times);
/* The cycle values a CYCLE/ statement names (after "STEP,", "RAPTO,",
   "FEDTO," and "MMPM,"); the record is cleared first unless keep. 1. */
int parse_cls_cycle_params(const char *text, cls_cycle_record *cycle, int keep);
/* Machining minutes and lowest Z of a CLSF file: feeds and rapids at
   rapid_feed (mm/min), arcs, drilling cycles and, with use_slow, the
   slow-down over slow_len mm before and after each corner. 1; 0 after a
   message when the file cannot be opened or a statement cannot be read (a
   number "nan" or "inf" included), and 0 without one when the file holds no
   point.
   Both outputs are 0 until the file was read. */
int calc_cls_path_time_and_z_dept(double rapid_feed, double slow_len, int use_slow, const char *cls_path,
                                  double *minutes, double *lowest_z);

/* ---- Records of a program-sheet run */

#define PROG_GROUPS_MAX 500      /* picked groups of one run (500 are refused) */
#define PROG_POSTS_MAX 8         /* postprocessors of one run */
#define PROG_SIZE_TEXTS_MAX 64   /* head size texts of one top view tried again: two an electrode */
#define PROG_SIZE_TEXT_PLACES 120 /* places one size text may take: nine along its line on twelve lanes */
#define PROG_PART_LIST_MAX 100   /* parts of a part list */
#define PROG_OPERS_MAX 500       /* operations collected for one path time */

/* The picked groups of one pass, each with its programs in list order. */
typedef struct prog_group_list {
  int group_count;
  char group_names[PROG_GROUPS_MAX][100];
  prog_info_record *heads[PROG_GROUPS_MAX];
} prog_group_list;

/* One chosen postprocessor. */
typedef struct chosen_post_slot {
  char name[133];
  char extension[50];          /* without the point; may be empty */
  char used;
} chosen_post_slot;

/* The nine colours of the program sheet's notes. */
typedef struct prog_sheet_colors {
  int cell_wireframe, cell_note, outside_dim, elec_body_dim, solid_name, axis_and_arrow, part_path,
      spark_count, other;
} prog_sheet_colors;

/* The program-sheet dialog's remembered values, laid out as its state file
   (elec_prog_sheet_uni_<release>.dat, 1552 bytes). */
typedef struct prog_sheet_dialog_state {
  char mould_no[80];
  char insert_no[80];                   /* the insert editions' insert number */
  char note_font[100];
  char dim_font[100];
  int prog_sheet_add_aix;
  int save_aix_layer;
  int part_type;                        /* the insert editions' part type entry */
  int mat_have_info_use_info_mat;
  int elec_type;
  int desc;
  int nc_suffix;
  int sheet_add_nc_suffix_name;
  int create_ori_dim;
  int add_dist_dim;
  int add_elec_body_dim;
  int compute_type;
  int create_nc_prog_dir;
  int nc_file_follow_part_path;
  int require_excel_prog_sheet;
  int excel_sheet_view;
  char nc_file_dir[500];
  int use_ug_prog_time;
  int use_add_sub_feed;
  int padding;
  double add_sub_feed_len;
  double rapid_feed;
  int mach_time_use_hour_and_minute;
  int require_sel_nc_file_site;
  int elec_size_use_kl_size;
  int axis_save_to_work_layer;
  int post_single_group_nc;
  int prog_and_post;
  char reserved2[260];
  int require_ug_prog_sheet;
  int excel_sheet_2d_3d_view_type;
  int mach_dir_face;
  int specify_ug_sheet_name;
  char ug_sheet_name[256];
  int use_note_color;
  int allow_all_oper_in_one_group;
  prog_sheet_colors colors;
} prog_sheet_dialog_state;

/* Everything a pass of the program sheet reads and sets beside its
   records: the dialog's values, the chosen posts, the part list context
   and the folders the NC pass names. One per run, zeroed at its start. */
/* A tool number the run's programmes of one NC folder have posted, the
   tool it names and the first programme that named it. */
#define PROG_POSTED_TOOLS_MAX 500
typedef struct prog_posted_tool {
  int number;
  char tool_name[UF_OBJ_NAME_BUFSIZE];
  char program[UF_OBJ_NAME_BUFSIZE];
} prog_posted_tool;
typedef struct prog_posted_tools {
  char folder[512];   /* the NC folder they were posted into */
  int count;
  prog_posted_tool entries[PROG_POSTED_TOOLS_MAX];
} prog_posted_tools;

/* The settings and catalogue texts a run's sheets draw from, read once
   before its NC files are posted: a refused one then stops the run with
   nothing written, where it had stopped the sheet after the post. */
#define PROG_EARLY_NUMBERS_MAX 160
#define PROG_EARLY_TEXTS_MAX 64
#define PROG_EARLY_KEY_BUFSIZE 64
typedef struct prog_early_settings {
  int number_count, text_count;
  char number_keys[PROG_EARLY_NUMBERS_MAX][PROG_EARLY_KEY_BUFSIZE];
  double numbers[PROG_EARLY_NUMBERS_MAX];  /* NAN: the key stood at its
                                              file's end word (no value) */
  char text_keys[PROG_EARLY_TEXTS_MAX][PROG_EARLY_KEY_BUFSIZE];
  char texts[PROG_EARLY_TEXTS_MAX][FRAME_TEXT_BUFSIZE];
  int book_read;  /* the workbook record's cells were read this pass */
  int edm_site_read;         /* config.def's spark gaps and counts, which */
  spark_gap_descr edm_site;  /* an electrode without its own shows */
} prog_early_settings;

/* A setting of the early list: read when its switch (a key earlier in the
   list, or NULL for none) is on, as its drawer reads it only then. */
typedef struct prog_early_key {
  const char *key;
  const char *switch_key;
} prog_early_key;

typedef struct prog_sheet_run {
  const char *config_path;              /* the edition's configuration file */
  const char *post_type;                /* the .postinfo post type ("elec_auto") */
  prog_sheet_dialog_state state;
  chosen_post_slot posts[PROG_POSTS_MAX];
  char first_post[133];
  int part_list_count;                  /* 0: the displayed part only */
  int part_ordinal;                     /* 1 for the first part processed */
  char dir_name[256];                   /* the program folder's name (STR_12) */
  char nc_suffix_text[52];              /* "." and the chosen OPTION_9 entry */
  char mach_dir_face_text[256];         /* the chosen OPTION_12 entry */
  char desc_text[256];                  /* the chosen OPTION_5 entry */
  char material_text[256];              /* the chosen OPTION_7 entry */
  char nc_folder[512];                  /* the NC folder of the last pass */
  char solid_kl_size[128];              /* the electrode size note's text */
  char cam_ori_text[256];               /* where the machining origin lies */
  char elec_desc_text[256];             /* the electrode description note */
  int several_mcs_accepted;
  int ratio_mode;                       /* require_prog_mach_time_ratio: */
  double ratio;                         /* prog_mach_time_ratio: */
  int ratio_read;                       /* 1 once both were read */
  double cam_ori_xy_on, cam_ori_z_on;   /* require_cam_ori_xy/z_axis_warning: */
  double cam_ori_tol;                   /* cam_ori_xyz_axis_warning_tol: */
  int cam_ori_read;                     /* 1 once the three were read */
  char clsf_format[32];                 /* the CLSF dialect the bridge takes */
  int arial_font;                       /* the note font is an Arial one */
  /* Texts the electrode notes of page 1 keep for the workbook. */
  char elec_no[128];
  char spark_space[3][80];              /* rough, middle, finish gap */
  char spark_count[3][30];              /* rough, middle, finish count */
  char elec_material[80];
  /* The edition's sheet templates (page 1, later pages); NULL: the grouped
     electrode sheet's prog_sheet_elec_auto.prt and ...1.prt. */
  const char *page1_template;
  const char *page2_template;
  /* The insert editions: the workbook takes the insert's cells (part
     number and type) in place of the electrode's; the part type shown,
     empty for the menu's first entry. */
  int insert_edition;
  char part_type_text[80];
  /* The electrode's attribute texts and clamp, kept for the workbook. */
  char elec_note[256];
  char again_mach[133];
  char mach_type[80];
  char wcut_text[80];
  char new_or_modify[80];
  char clamp_name[80];
  char clamp_type[80];
  /* A pass whose programmes cut several electrodes apart makes a set-up
     sheet per electrode, and each sheet its own workbook and programme
     information file: file_elec names the sheet's electrodes, joined to
     the part's name by "_" in both file names (empty: the part's name
     alone). */
  char file_elec[128];
  /* Each group's electrode top for a file over groups of several
     electrodes (by group of the list; NULL: the one top given). */
  const double *group_top_z;
  /* The machining system the selection chose (the WCS during the sheet);
     NULL_TAG: the views are the part's TOP and TFR-ISO. */
  tag_t mcs;
  /* The origin of the frame the electrode names were last placed by
     (name_origin_frame; NULL_TAG: none yet): the sheets of one pass may
     each stand in a machining system of their own. */
  tag_t name_origin_frame;
  double name_origin[3];
  /* The body dimensions' switch: TOGGLE_9 at the dialog's OK, turned off
     for the rest of the run when an electrode's head cannot be found. */
  int body_dims_on;
  /* The top view's head size dimensions made so far and the places each
     text may take (prog_sheet_dims.cpp): tried again once the view's
     dimensions are all made, as a neighbour's come after. At most
     PROG_SIZE_TEXTS_MAX (two an electrode); more are placed once only. */
  struct size_text {
    tag_t dim;
    double at[PROG_SIZE_TEXT_PLACES][2];
    int count;
    int line_axis;   /* its line along x (0) or y (1): kept off the views' strokes */
  } size_texts[PROG_SIZE_TEXTS_MAX];
  int size_text_count;
  /* The electrodes' common box (absolute) of the top view whose head size
     dimensions are being made, and how many electrodes it holds (0: not
     set): a head among others may have its text set beyond its ends or its
     dimension on its far side, kept inside that box, between the
     electrodes. */
  double size_box_min[3], size_box_max[3];
  int size_box_count;
  /* The hand-made insert sheet: the front and side views' bottom and top
     ordinates take its own text places (prog_height_dim_rule). */
  int height_dim_rules;
  /* The workbook picture's bitmap: the new workbook's own name (a name of
     this run's) with ".bmp", where the workbook writer takes it from, so
     runs at once on one configuration never take each other's picture. */
  char picture_path[620];
  /* The tools each number names in this run's NC folder: a number that
     would name a second tool is refused before the pass writes. */
  prog_posted_tools posted_tools;
  /* The sheets' settings read before the post (prog_sheet_read_early). */
  prog_early_settings early;
} prog_sheet_run;

/* The early record's value of key (the caller's left at the file's end
   word): 1 when the record holds the key, else 0 (nothing said). */
int prog_sheet_early_number(const prog_sheet_run *run, const char *key, double *value);
/* A value read by its own reader kept in the early record under key (NAN:
   the key's end word), for the later reads of the run. */
void prog_sheet_keep_early(prog_sheet_run *run, const char *key, double value);
/* The early settings forgotten: the next reads go to the files. */
void prog_sheet_forget_early(prog_sheet_run *run);
/* Reads the listed settings of the edition's configuration into the run's
   early record (after those read before); 0 at the first refused (said). */
int prog_sheet_read_early(prog_sheet_run *run, const prog_early_key *keys, int count);
/* Reads the listed catalogue texts into the run's early record; 0 at the
   first that cannot be read (said). */
int prog_sheet_read_early_texts(prog_sheet_run *run, const char *const *keys, int count);
/* A setting of the edition's configuration: the early record's when it
   was read there, else read now as sheet_read_setting reads it. */
int prog_sheet_setting(const prog_sheet_run *run, const char *key, double *value);
/* A text of the sheets' catalogue: the early record's when it was read
   there, else read now. 0 when it cannot be read (said). */
int prog_sheet_text(const prog_sheet_run *run, const char *key, char text[FRAME_TEXT_BUFSIZE]);

/* Clears a new program record: texts empty, the three post data texts
   "-", numbers 0, no operations, no next record. */
void init_prog_record(prog_info_record *record);
/* A new cleared record appended to the list of slot; NULL after the
   memory message. */
prog_info_record *prog_append_record(prog_group_list *list, int slot);
/* Frees every record of every slot and empties the list. */
void prog_free_group_list(prog_group_list *list);
/* The state record's defaults (fields with a default; reserved bytes kept). */
void prog_sheet_state_defaults(prog_sheet_dialog_state *state);
/* The nine default colours 101, 2, 2, 83, 73, 186, 83, 32, 18. */
void init_sheet_color_defaults(prog_sheet_colors *colors);

/* ---- Small files and helpers */

/* The program sheets' warning box with "YES" (1) and "NO" (3) under the
   title; 1 only for YES. */
int prog_ask_yes_no(const char *title, const char *question);

/* The file holds text alone, without a line end: 1 when it was written
   whole; 0 after a message when not (an older file then stays as it was). */
int write_text_file(const char *path, const char *text);
/* 1 with the file's first line (at most 255 characters, its line end kept
   when it has one); 0 with an empty text when the file cannot be opened. */
int read_first_line(const char *path, char text[256]);
/* A new host-allocated copy of count tags (UF_free); count 0 or less gives
   NULL and 0. 0 when the memory cannot be had. */
int copy_tag_array(const tag_t *tags, int count, tag_t **out, int *out_count);
/* The release as a real number from the host's release text (its first
   run of digits and points); 0 without digits, 0 after a message for 0. */
int ask_nx_release_number(double *release);
/* The names of the install's postprocessor list (template_post.dat), the
   text before the first comma of each usable line, at most max. 1. */
int read_template_post_list(char names[][256], int max, int *count);
/* The name a line of that list gives (no "#", at least eight characters
   once trimmed, the text before its first comma); 0 for a line without. */
int prog_post_list_line_name(const char *line, char name[256]);
/* A programme's machining time in the whole minutes every output shows
   (sheet, workbook total, programme information file): below one minute
   counts 1, others their whole part after adding 0.95. */
long prog_whole_minutes(double mach_time);
/* Total machining time text of the group list: the sum of the programmes'
   whole minutes (a record still unset adds nothing), scaled in ratio mode 2, and as "h:mm"
   with hours_minutes. The ratio keys are read once per run. */
void format_total_mach_time(prog_sheet_run *run, const prog_group_list *list, char *out, size_t size);
/* 1 once the ratio keys of the run's configuration were read (mode and,
   unless 0, the factor); 0 when one is missing (reported). */
int prog_read_time_ratio(prog_sheet_run *run);

/* Base folder of the NC files with its backslash: the part's folder or the
   dialog's NC folder. */
void prog_nc_base_folder(const prog_sheet_run *run, char *out, size_t size);

/* Writes the programme information file beside the NC files (the base
   folder, the program folder, the part's short name and ".postinfo"):
   the header line and one line per program. top_z is the electrode's top
   height, extra the tool length allowance. 1; 0 after a message when the
   file cannot be created. Lines that do not fit 1024 bytes are cut at a
   character and named in the listing. */
/* The name the part's workbook and programme information file take: the
   part's short name, and "_" and run->file_elec when that is not empty. */
void prog_file_stem(const prog_sheet_run *run, char *out, size_t size);
int write_postinfo_file(const prog_sheet_run *run, const prog_group_list *list, double top_z, double extra,
                        const char *total_time);

/* ---- Cut descriptions */

/* The four-line table of a cut-description key. */
typedef struct cut_descr_table {
  double t0;
  double a2, b2;
  double a3, b3;
  char text[4][256];
} cut_descr_table;
/* 1 with the table of key read from the configuration file; 0 after a
   message naming the file, the key and the line, or the file, the key and
   a threshold that is no number of millimetres (-1000 to 1000). */
int read_config_cut_descr(const char *key, cut_descr_table *table, const char *config_path);
/* The text the table gives for the stocks ("--" for a side stock of 1000
   that matches no line). */
const char *cut_descr_for_stock(const cut_descr_table *table, double side, double floor_stock);

/* One operation-name rule of the cut description. */
typedef struct name_rule_node {
  char key[80];
  char value[80];
  struct name_rule_node *next;
} name_rule_node;
/* The pairs KEY=VALUE of the entries (both 1 to 79 bytes), in order; free
   with prog_free_name_rules. */
name_rule_node *with_equal_sign_divi_cha(char entries[][256], int count);
void prog_free_name_rules(name_rule_node *head);

/* ---- The set-up sheet */

/* Called once page 1 is made, to place what page 1 shows beside the table
   (electrode views and notes); 0 stops the sheet. */
typedef int (*prog_sheet_page_hook)(void *data, tag_t drawing);

/* Page 1 from prog_sheet_elec_auto.prt with its header notes (page, date,
   mould number, machine, total time, machining direction, part path, NC
   folder) and its part-name and mould-number bar codes. 1; 0 after a
   message. */
int import_prog_dra(const prog_sheet_run *run, const char *sheet_name, tag_t *drawing, int page,
                    const char *total_time);
/* A later page from prog_sheet_elec_auto1.prt with its page note. */
int import_prog_dra_1(const prog_sheet_run *run, const char *sheet_name, tag_t *drawing, int page);
/* A sheet name no drawing of the part bears (case ignored): the own name or
   the part's short name, with the machining direction and a number. */
int make_unique_sheet_name(const prog_sheet_run *run, char *out, size_t size);
/* The bar-code notes of the page made last (CODE_BAR_WORD notes by their
   role attribute, which is deleted once found); false when a name or role
   could not be read (reported). */
bool find_code_bar_notes(void);
/* The object-name bar-code note of the page made last, or NULL_TAG. */
tag_t prog_sheet_object_bar(void);
/* The coded note shows "*VALUE*" (upper case) with its Code 39 bars above
   it; a note with nothing to code is deleted (no empty "**" on the sheet). */
void prog_sheet_code_bar(tag_t note, const char *value);
/* "*TEXT*" in upper case with its bars into the note, its top left moved
   to (x, y). */
void set_prog_name_code_bar(const char *text, tag_t note, double x, double y);
/* One cell: four thin lines and a one-line note (alignment 4 left, 5
   centre, 6 right). 1; 0 when the cell settings are missing or wrong. */
int create_space_and_not(const prog_sheet_run *run, double h, double y, double x0, double x1, const char *text,
                         int align);
/* The set-up sheet: pages, the program table by group with group totals,
   then (by configuration) the programme information file. The depth and
   tool-length columns are measured from reference_height. 1 (also when
   only NC files are wanted); 0 after a message. */
int prog_d_not(prog_sheet_run *run, const prog_group_list *list, const char *total_time, double reference_height,
               prog_sheet_page_hook page1_hook, void *hook_data);
/* Reads the program table's settings (its texts, list starts and
   columns) for the sheets that prog_d_not then draws; 0 at the first
   refused (said). A run reads them before it posts, so that a table that
   cannot be laid out stops it with no NC file written; prog_d_not reads
   them itself when they were not read. */
int prog_sheet_table_read(const prog_sheet_run *run);
/* The top view (and, by "require_<prefix>_prog_elec_iso_view:", the
   oblique view) of the bodies on the drawing, each scaled into its
   "<prefix>_prog_elec_..._bound_x/_y:" and centred on its "..._point_x/_y:"
   (prefix "nc" for the sheet, "excel" for the picture), cut to the bodies'
   box; the oblique view's tag into iso_view (NULL_TAG without one; the
   pointer may be NULL). With the run's machining system (run->mcs) the
   views are those of import_vie (prog_elec_views.h), dimensioned. 1 (also
   without bodies); 0 after a reported failure. */
int prog_place_elec_views(prog_sheet_run *run, tag_t drawing, const tag_t *bodies, int count, const char *prefix,
                          tag_t *iso_view);
/* 1 when the views' centres and boxes of prefix (the standard views' keys,
   which the dimensioned layout reads too) can be used; 0 at the first
   refused (said). A run asks before it posts, so that a sheet whose views
   cannot be placed stops it with no NC file written. */
int prog_sheet_view_keys_readable(prog_sheet_run *run, const char *prefix);
/* Reads what the views laid out in a machining system draw from (their
   places, boxes, gap, arrangement, projection and hidden lines, the sheet's
   size, the axes' size and length, the catalogue's texts) into the run's
   early record, for a run to read before it posts when a sheet of it has
   a machining system; 0 at the first refused (said). */
int prog_sheet_layout_read_early(prog_sheet_run *run, const char *prefix);
/* Reads what the workbook's picture draws from (its sheet's size and its
   views' settings, in a machining system when in_mcs; the background
   switch of a modelling-view picture) into the run's early record; 0 at
   the first refused (said). */
int prog_sheet_picture_read_early(prog_sheet_run *run, int in_mcs);
/* Width and height of a BMP file (its information header); 0 and 0 when
   it cannot be read. 1. */
int read_bmp_size(const char *path, int *width, int *height);
/* The workbook picture at run->picture_path: the electrode
   views on a picture drawing of "excel_sheet_high/_width:", captured and
   cut to the drawing's proportion; the drawing deleted and the sheet shown
   before opened again. 1; 0 after a message. */
int create_excel_picture(prog_sheet_run *run, const tag_t *bodies, int count);
/* The electrode notes of page 1 (each by its position keys; without them
   none), their texts kept in the run for the workbook: the electrode's
   name, its size "LxWxH" from the box in the machining system (grown and
   rounded by the size keys; the blank size with TOGGLE_35), the material
   (the electrode's own with TOGGLE_5, else the chosen one) and the spark
   gaps and counts. */
void create_elec_no_note(prog_sheet_run *run, tag_t electrode);
void create_elec_size_note(prog_sheet_run *run, const double box_min[3], const double box_max[3], const tag_t *solids,
                           int count);
void create_elec_info_not(prog_sheet_run *run, const tag_t *solids, int count);
void note_edm_space_and_number(prog_sheet_run *run, tag_t electrode);
/* The 3D picture (RADIO_27 2 and up): a layout of the kind's views (0
   top, 1 oblique, 2 top and right, 3 top and front, 4 four views), every
   view but the oblique ones at the smallest fitted scale, captured; the
   layout and work view before given back. 1; 0 after a message. */
int create_excel_picture_views(const prog_sheet_run *run, int kind);
/* A layout of the named views through the layout component (release 12
   on; 1 below it, nothing done); 1 when the layout was made. */
int call_pane_grid_builder(const char *layout, char names[][UF_OBJ_NAME_BUFSIZE], int count, int kind);
/* Reads the origin check's two warning switches and its tolerance into
   run; 0 at the first refused (said). A run reads them before it posts, so
   that a check that cannot be made stops it with no NC file written;
   check_cam_ori_is_cente reads them itself when they were not read. */
int prog_read_cam_ori_check(prog_sheet_run *run);
/* Reads the settings and catalogue texts of the sheet's pages, their cells,
   the origin check and the description note into the run's early record
   (prog_sheet_read_early), for a run to read before it posts; 0 at the
   first refused (said). */
int prog_sheet_pages_read_early(prog_sheet_run *run);
/* Reads the electrode size note's settings into the run's early record;
   0 at the first refused (said). */
int prog_elec_size_read_early(prog_sheet_run *run);
/* Reads every setting and text of an electrode sheet's first-page notes
   (number, size, material and clamps, sparks and attributes) into the
   run's early record; 0 at the first refused (said). */
int prog_elec_notes_read_early(prog_sheet_run *run);
/* Where the machining origin lies on the electrode box (in the machining
   system) as the catalogue's text, with the configured warnings. 1; 0
   when a key or text is missing. */
int check_cam_ori_is_cente(prog_sheet_run *run, const double box_min[3], const double box_max[3]);
/* The electrode description note on the current page (none for OPTION_5
   entry 0, the machining-origin text for entry 1, else the entry); 0 when
   the note could not be made. Without its position keys there is none. */
int create_elec_desc_note(prog_sheet_run *run);

/* ---- Bridges of the program sheet (bridge libraries loaded for one call) */
/* A missing library or export is listed and counted with the failed calls. */

/* Posts a programme group or operation with the post into the NC file
   through the outside post component (releases 1953 to 3000); 1 when
   written. */
int call_nc_emit_bridge(tag_t program, const char *post_name, const char *nc_path);
/* Writes its CLSF in the format through the same component; 1 when written. */
int call_post_output_clsf(tag_t program, const char *format, const char *cls_path);
/* The host's path time of the operations (releases 7 to 3000); 1 with the
   minutes. */
int call_route_duration_query(const tag_t *opers, int count, double *minutes);
/* Holder number and remark of a tool (releases 8 to 3000); both emptied
   first; 1 when the component answered. */
int call_chuck_label_query(tag_t tool, char holder_no[81], char holder_remark[259]);
/* Tapered-shank data of a tool (releases 8 to 3000); every output 0 first;
   1 when the component answered. */
int call_cutter_neck_query(tag_t tool, int *tapered, double *shank_dia, double *shank_len, double *taper_len);
/* Shades the drawing view of that name (releases 6 to below 3000); 1 after
   the call and below release 6, 0 when the component is missing. A view
   the component left unshaded, or a missing component, is counted with the
   failed calls. */
int call_drawing_tone_shim(const char *view_name);
/* The release folder of a binder's table for release r, or NULL. */
const char *prog_bridge_folder(const char *binder, double release);

#ifdef __cplusplus
/* The workbook writers and the editions read these records byte for byte. */
static_assert(sizeof(prog_info_record) == 4200, "program record is 4200 bytes");
static_assert(offsetof(prog_info_record, prog_desc) == 516, "program description at 516");
static_assert(offsetof(prog_info_record, tool_number) == 1400, "tool number at 1400");
static_assert(offsetof(prog_info_record, part_stock) == 1472, "side stock at 1472");
static_assert(offsetof(prog_info_record, z_register) == 1504, "adjust register at 1504");
static_assert(offsetof(prog_info_record, tool_remark) == 1544, "tool remark at 1544");
static_assert(offsetof(prog_info_record, remark) == 2568, "remark at 2568");
static_assert(offsetof(prog_info_record, holder_no) == 2828, "holder number at 2828");
static_assert(offsetof(prog_info_record, holder_remark) == 3909, "holder remark at 3909");
static_assert(offsetof(prog_info_record, opers) == 4176, "operations at 4176");
static_assert(offsetof(prog_info_record, next) == 4192, "next record at 4192");
static_assert(sizeof(prog_sheet_dialog_state) == 1552, "state record is 1552 bytes");
static_assert(offsetof(prog_sheet_dialog_state, prog_sheet_add_aix) == 360, "axis triad at 360");
static_assert(offsetof(prog_sheet_dialog_state, nc_file_dir) == 424, "NC folder at 424");
static_assert(offsetof(prog_sheet_dialog_state, use_ug_prog_time) == 924, "path time switch at 924");
static_assert(offsetof(prog_sheet_dialog_state, add_sub_feed_len) == 936, "slow-down length at 936");
static_assert(offsetof(prog_sheet_dialog_state, prog_and_post) == 972, "outputs at 972");
static_assert(offsetof(prog_sheet_dialog_state, require_ug_prog_sheet) == 1236, "sheet switch at 1236");
static_assert(offsetof(prog_sheet_dialog_state, ug_sheet_name) == 1252, "sheet name at 1252");
static_assert(offsetof(prog_sheet_dialog_state, use_note_color) == 1508, "colour switch at 1508");
static_assert(offsetof(prog_sheet_dialog_state, colors) == 1516, "colours at 1516");
static_assert(sizeof(chosen_post_slot) == 184, "post slot of 133 + 50 + 1 bytes");
#endif

KX_END_C

#endif
