/* The blank lists' shared routines: electrodes grouped into strips (one
   blank each) by layer or by rows along Y, the row a box centre belongs
   to, and the drafting text font of the lists' notes. The strip export and
   the layout's re-spacing use the same division with their own tolerance
   and catalogue.
   Routines answer 1 for success and 0 for failure; problems they find are
   shown from the caller's catalogue, and the caller decides what follows. */
#ifndef KX_BLANKLIB_H
#define KX_BLANKLIB_H

#include <stddef.h>

#include "uf_defs.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "frame_limits.h"
#include "geomlib.h"

KX_BEGIN_C

/* One strip: its bodies in strip order, in host memory (UF_free). */
typedef struct blank_strip {
  tag_t *solids;
  int count;
} blank_strip;

/* The strips of a run in forming order; grows as strips are added.
   Start from all zeros; release with blank_strip_table_free. */
typedef struct blank_strip_table {
  blank_strip *strips;
  int count;
  int capacity;
} blank_strip_table;

/* What the caller brings to a division: its catalogue (keys
   with_layer_divi_grou_01: and _02:, with_y_axis_divi_grou_01: to _04:)
   and its Y-row tolerance in mm (bounds included). */
typedef struct strip_division_setup {
  const char *catalogue;
  double y_tol;
} strip_division_setup;

/* Appends a copy of the bodies as one strip; 0 after the catalogue's
   memory_key text when there is no memory (the table unchanged). */
int blank_strip_add(blank_strip_table *table, const tag_t *solids, int count, const char *catalogue,
                    const char *memory_key);

/* Releases every strip's bodies and the table; the table is empty after. */
void blank_strip_table_free(blank_strip_table *table);

/* One pick of solids becomes one strip per layer, layers ascending, the
   bodies of a layer in pick order. 0 when the pick is cancelled or memory
   runs out (strips formed so far stay in the table). */
int with_layer_divi_grou(const strip_division_setup *setup, blank_strip_table *table);

/* One pick of solids becomes strips by rows along Y: box centres in Y
   ordered (equal centres keep the pick order), a row starts at each centre
   farther than the tolerance from every earlier start, and each body joins
   the first row whose start is within the tolerance, so none is in two
   strips. 0 when the pick is cancelled, a box cannot be measured or memory
   runs out. */
int with_y_axis_divi_grou(const strip_division_setup *setup, blank_strip_table *table);

/* The first of the row starts within tol of the centre y, or -1. */
int blank_row_of_centre(const double *starts, int start_count, double y, double tol);

/* Minutes as "hh:mm:ss": whole hours, then the whole minutes and seconds
   of what is left (95.5 gives 01:35:30). */
void format_minutes_hms(double minutes, char *out, size_t size);
/* The minutes an "hh:mm:ss" text stands for; 0 for any other text. */
double minutes_of_hms(const char *text);

/* The chosen font menu entry's font becomes the drafting text font; entry
   0 leaves the preferences as they are. The caller restores them at the
   end of its run. */
void set_drf_text_font(int entry, int font);


/* ---- Strips of the strip list ------------------------------------------ */

#define STRIP_NAMES_BUFSIZE 1000

/* One strip of the strip list: its electrodes' box and names, and the strip
   information of its first electrode (zero unless asked for). */
typedef struct strip_record {
  double box_min[3];
  double box_max[3];
  char name[256];                      /* GROUP_ELEC_NAME */
  char names[STRIP_NAMES_BUFSIZE];     /* by box-centre x, each followed by "," */
  int count;
  tag_t *solids;                       /* host memory */
  double space[3];                     /* GROUP_ELEC_ROUGH/MIDDLE/FINISH_SPACE */
  int number[3];                       /* GROUP_ELEC_ROUGH/MIDDLE/FINISH_NUMBER */
  char material[80];
  int wcut;
  char note[256];
  struct strip_record *next;
} strip_record;

/* What the strip forming takes from the strip list. */
typedef struct strip_forming_setup {
  const char *catalogue;     /* the command's catalogue */
  int automatic;             /* OPTION_7: 0 the user picks each strip */
  int by_y_rows;             /* OPTION_8: 0 by layer */
  double y_tol;              /* REAL_30 */
  int dist_boxes;            /* RADIO_12 */
  int use_strip_info;        /* TOGGLE_19 */
} strip_forming_setup;

/* The strips, formed by hand or by layer or Y rows, measured and with their
   information. 1 with at least one strip; 0 when the run ends (a cancelled
   first pick, a box, a strip without a name, memory), after its message. */
int more_elec_gg_sor(const strip_forming_setup *setup, strip_record **list, int *count);

/* The strip's box (the electrodes' boxes by the chosen method) and its
   electrode names ordered by box-centre x. 0 when a box fails. */
int strip_box_and_names(const tag_t *solids, int count, int dist_boxes, char names[STRIP_NAMES_BUFSIZE],
                        double box_min[3], double box_max[3]);

/* Listing lines for the strips whose Y ranges overlap (touching included). */
void check_elec_group_between_overla(const strip_record *list, int use_strip_info, const char *catalogue);

/* The count of blanks of a strip from its electrodes' counts (strip k, the
   sum of the default counts of config.def); 0 with a listing line when they
   disagree; -1 when a count could not be read (reported). */
int strip_blank_count(const strip_record *strip, int k, int default_count);

void strip_list_free(strip_record **list);

/* ---- The single-electrode lists' records ----------------------------- */

#define BLANK_NAME_BUFSIZE 384      /* object names and their stems */
#define BLANK_NUMBER_BUFSIZE 50     /* the electrode's mould and part numbers */
#define BLANK_NO_SIZE 5000.0        /* a size that could not be had: "***" */
#define KL_TABLE_SIZE 31            /* rows and cells of a standard-size table */

/* The analysed blank of one electrode: box along the burn direction. */
typedef struct elec_kl_record {
  tag_t solid;
  tag_t ref_face;       /* the face that gave the direction, or 0 */
  int dir;              /* 1 +Z, -1 -Z, 2 -Y, -2 +Y, 3 +X, -3 -X; 0 none */
  double box_min[3];
  double box_max[3];
  double round_diam;    /* valid when is_round */
  char marker;          /* a marker (line, marked face, face axes) decided */
  char is_round;
  char name[31];
} elec_kl_record;

/* One electrode of a single-electrode list, in list order. */
typedef struct blank_elec_node {
  tag_t solid;
  spark_attr_record attrs;
  double box_min[3];    /* X the longer, Y the shorter side across the burn */
  double box_max[3];    /* direction, Z along it */
  char name[BLANK_NAME_BUFSIZE];
  char mould_no[BLANK_NUMBER_BUFSIZE];  /* ELEC_BELONG_M_NO */
  char part_no[BLANK_NUMBER_BUFSIZE];   /* ELEC_BELONG_MR_NO */
  char stem[BLANK_NAME_BUFSIZE];
  long number;
  int dir;
  int use_input;        /* USE_INPUT_KL_SIZE is 1 */
  int input_extra_add;  /* INPUT_KL_SIZE_LWH_EXTRA_ADD */
  double input_size[3];
  double input_real_size[3];
  char is_round;
  double round_diam;
  double sorted_size[3];
  struct blank_elec_node *next;
} blank_elec_node;

/* A solid set aside because a listed electrode has its name. */
typedef struct same_name_entry {
  char name[BLANK_NAME_BUFSIZE];
  tag_t solid;
  struct same_name_entry *next;
} same_name_entry;

/* Stocked sizes: cell 0 of a row a first size, the further cells its second
   sizes ascending and 5000 at the end; a closing row of 5000, 5000. */
typedef struct kl_size_table {
  double cell[KL_TABLE_SIZE][KL_TABLE_SIZE];
} kl_size_table;

/* How the blank is fitted: the read edition adds allowances, the catalogue
   editions fit width and height (length free) or width and length (height
   free) to the table. */
enum { BLANK_FIT_NONE = 0, BLANK_FIT_LENGTH_FREE = 1, BLANK_FIT_HEIGHT_FREE = 2 };

/* What the blank rule takes from the dialog and the configuration. */
typedef struct single_blank_settings {
  double allowance[3];       /* X per side, Y per side, Z once */
  int decimals;              /* of the size texts, 0 to 4 */
  int round_step[3];         /* round each size up to its step */
  double step[3];            /* 1 when not read */
  double min_len[3];
  int use_clamp_size;        /* the clamp tools' size wins */
  int clamp_round_height;
  double clamp_extra;
  int smallest_first;
  double round_diam_add;     /* per side */
  double round_len_add;
  int round_diam_5;
  int round_len_5;
  int round_with_rectangle;  /* round electrodes get a rectangular blank */
  char separator[FRAME_TEXT_BUFSIZE];
  int fit;                   /* BLANK_FIT_... */
  const kl_size_table *table;
} single_blank_settings;

/* One electrode's blank: sizes, their sheet and record texts. */
typedef struct single_blank {
  int round;
  int missing[3];            /* the size is 5000 */
  double size[3];            /* X, Y, Z; round: D, L */
  char sheet_text[3][64];
  char record_text[3][64];
  char sheet_blank[FRAME_TEXT_BUFSIZE];   /* joined by the separator */
  char record_blank[FRAME_TEXT_BUFSIZE];
  char sheet_real[FRAME_TEXT_BUFSIZE];    /* the measured size */
  char record_real[FRAME_TEXT_BUFSIZE];
  double volume;             /* of the rounded sizes, mm3 */
} single_blank;

/* ---- Blank sizes ------------------------------------------------------ */

/* v rounded up to a whole number of steps (a step <= 0 counts 1). */
double round_up_to_step(double v, double step);

/* The clamp tools' blank size (CLAMP_CALC_ELEC_KL_LEN, _WIDTH, _HEIGHT), the
   height plus extra and, with round_height, up to the step unless the rest
   lies within 0.05. 0 with zeros when one of the three is missing. */
int ask_clamp_blank_size(tag_t solid, int round_height, double extra, double step, double *len, double *width,
                         double *height);

/* The blank of one electrode by the settings' rule, with its texts. */
void single_blank_size(const blank_elec_node *node, const single_blank_settings *settings, single_blank *out);

/* ---- Standard-size tables --------------------------------------------- */

/* The table after kl_yz_material: (widths and heights) or kl_yx_material:
   (widths and lengths) of the configuration file, checked. 0 after a box
   (texts of my_func1.txt) when the file, the key or a sound table is not
   there; the table is then undefined. */
int read_kl_yz_material(kl_size_table *table, const char *path);
int read_kl_yx_material(kl_size_table *table, const char *path);

/* The stocked width for width + 2 x width_add and the stocked second size
   for second + second_add in that row (both rounded to 2 decimals first);
   5000 for either when nothing fits. */
void kl_table_fit(const kl_size_table *table, double width, double width_add, double second, double second_add,
                  double *std_width, double *std_second);

/* ---- Electrode blank analysis ----------------------------------------- */

/* The burn direction and box of an electrode: a marker line on its layer,
   the marked EDM face, a base covering the section, the one full-side
   planar face, the face axes, in that order. Method 1 to 4 chooses the box
   routines. 1 with the record filled; 0 with it cleared; -1 with it
   cleared when a host read failed on the way (reported): no other method,
   frame or plain box may stand in for it, the caller stops. */
int analy_elec_kl_data(tag_t solid, elec_kl_record *rec, int method);
/* The same with the exact distance-method boxes. */
int analy_elec_kl_data_dist(tag_t solid, elec_kl_record *rec, int method);
/* The box in the frame of the electrode's EDM or bottom face (tilted
   electrodes); code 1 and the marker flag; 0 and -1 as above. */
int analy_elec_kl_data_face_csys(tag_t solid, elec_kl_record *rec);

/* ---- Electrode ordering ----------------------------------------------- */

/* What the ordering takes from the command. */
typedef struct blank_order_setup {
  const char *catalogue;   /* the command's catalogue */
  int dist_boxes;          /* RADIO_12: the distance-method analysis */
  int same_name_once;      /* TOGGLE_10 */
  double allowance[3];
  int fit;                 /* BLANK_FIT_...: the size key */
  const char *config_path;      /* holds the standard-size table */
  int warn_customer;       /* the name order's longer fallback warning */
} blank_order_setup;

/* The picked electrodes analysed and ordered by name stem and number, or
   by size key. 1 with the list (count nodes) and the same-name list; 0
   when the run stops (pick cancelled, unnamed solids, a failed box). */
int single_elec_name_sor(const blank_order_setup *setup, blank_elec_node **list, int *count,
                         same_name_entry **same);
int single_elec_gg_sor(const blank_order_setup *setup, blank_elec_node **list, int *count,
                       same_name_entry **same);

/* The list ordered again by each node's blank sizes smallest first. 0 when
   memory runs out (the list as it was). */
int order_by_sorted_kl_sizes(blank_elec_node **list, const single_blank_settings *settings);

/* The three sizes ascending. */
void sort_three_ascending(double v[3]);

/* One body per name: a later body of a kept name takes the kept one's
   place when it has face axes (or an entered size) and the kept one has
   not; the other goes to the same-name list. 0 after the catalogue's
   memory text, or when a name or mark could not be read (reported). kept is host memory. */
int separate_same_name_soli(const tag_t *solids, int count, tag_t **kept, int *kept_count, same_name_entry **same,
                            const char *catalogue);

/* Entered blank sizes of the node's solid (only when USE_INPUT_KL_SIZE is
   1); 0 when a size or its switch could not be read (reported). */
int read_input_kl_size(blank_elec_node *node);

void blank_elec_list_free(blank_elec_node **list);
void same_name_list_free(same_name_entry **list);

/* ---- Blank attributes and materials ----------------------------------- */

/* KL_SIZE_LEN, _WIDTH, _HEIGHT and KL_SIZE_LEN_WIDTH_HEIGHT on the solid and
   on each same-name solid of its name (letter case aside). */
void set_kl_size_attrs(tag_t solid, const same_name_entry *same, const char *len, const char *width,
                       const char *height, const char *joined);
void set_kl_size_lwh_attr(tag_t solid, const same_name_entry *same, const char *joined);
void set_real_size_lwh_attr(tag_t solid, const same_name_entry *same, const char *text);

#define MATERIAL_CLASS_MAX 200
#define MATERIAL_CLASS_BUFSIZE 200
/* The material names of the list's lines in order of first appearance; an
   empty one becomes the first material with use_default, "无材料类型" for an
   electrode without counts otherwise. */
int collect_material_classes(const blank_elec_node *list, const char *first_material,
                             char classes[MATERIAL_CLASS_MAX][MATERIAL_CLASS_BUFSIZE], int *count, int use_default);

/* One material line of an electrode: the counts of its kinds of that
   material. */
typedef struct material_row {
  char material[101];
  int count[3];    /* rough, middle, finish */
  int total;
} material_row;

/* The electrode's lines, one per material of its kinds (rough, middle,
   finish with a count above 0; a kind without its own material takes
   ELEC_MAT_NAME), at most three, counts doubled for a mirror electrode when
   mirror_double; an electrode without counts gives one line without
   material of the default counts (the count words of config.def). The
   number of lines. */
int elec_material_rows(const spark_attr_record *attrs, int mirror_double, const char *const default_counts[3],
                       material_row rows[3]);

/* The graphite names of distinction_graphite_mat_name_list: (";" apart). */
typedef struct graphite_names {
  int loaded;
  int count;
  char names[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
} graphite_names;
/* 1 when the material name holds one of the graphite names (read from the
   configuration file at the first call that finds the key). */
int is_graphite_material(graphite_names *names, const char *config_path, const char *material);

/* The solid's surface area in mm2. 0 when it is not positive or cannot be
   measured (the area then stays unknown). */
int ask_solid_surface_area(tag_t solid, double *area);

/* ---- Sheets ------------------------------------------------------------ */

/* The title notes of a list sheet. */
typedef struct kl_sheet_titles {
  const char *client;
  const char *part_no;
  const char *mould_no;
  const char *requisition;
} kl_sheet_titles;

/* Where a list's sheets come from: the catalogue and the prefix of its six
   texts (<prefix>_01: wrong application, _02/_03 around the page number,
   _05/_06 around a refused sheet name), the configuration file with the
   note places and the template part. */
typedef struct kl_sheet_source {
  const char *catalogue;
  const char *key_prefix;
  const char *config_path;
  const char *template_part;
  size_t page_from;   /* where the page number starts in a sheet name; 0: 15 */
} kl_sheet_source;

/* A new sheet (its page number from the character page_from of its name
   on, by default the 16th: SING_KL_SHEET_A12 is page 12) from the template part, with its date,
   page, client, part, mould and requisition notes. 0 after a message when
   a text, a key, the application or the sheet is refused. */
int import_single_kl_dra(const char *sheet_name, const kl_sheet_titles *titles, const kl_sheet_source *source,
                         tag_t *sheet);

/* The pieces of a list sheet that its editions share. */
/* A sheet of height x width mm at scale 1 with the template part imported
   at its origin; a refused sheet shows "before NAME after" and gives 0, a
   template that reaches past the page (drawn for the other orientation)
   leaves no sheet and gives 0 after a message. */
int kl_sheet_from_template(const char *sheet_name, double height, double width, const char *template_part,
                           const char *refused_before, const char *refused_after, tag_t *sheet);
/* "year\month\day h:hour" of the session's clock, no leading zeros. */
void kl_date_hour_text(char *out, size_t size);
/* The decimal number from the sheet name's character `first` (0 based) on;
   0 when the name is shorter. */
int kl_sheet_page_number(const char *sheet_name, size_t first);
/* A one-line note through the annotation bridge at the point (left); in a
   cell of the sheet's lines it keeps to the room its caption leaves there
   (kl_sheet_title_note). */
void kl_sheet_shim_note(const char *text, double point[3]);
/* A title value at the point, through the annotation bridge (shim) or
   made directly with line width 2: in a cell of the sheet's lines it
   keeps to the room the cell's caption leaves, 1 mm off both: moved across
   when it reaches past that room, and written again narrower (to half its
   width), then smaller, when it is wider, so that it stays whole. */
void kl_sheet_title_note(const char *text, double point[3], int shim);

/* The first letter A..Z whose first sheet <prefix><letter>1 is free, or 0
   when every letter's first sheet is taken. */
char kl_sheet_free_letter(const char *prefix);

/* The next sheet name <prefix><letter><number> after *number that no object
   bears, *number advanced to it; each name found taken shows taken_text. */
void kl_sheet_next_name(const char *prefix, char letter, int *number, const char *taken_text, char *out,
                        size_t size);

/* Switches the drawing display's byte after its first 20 off (not put back). */
void kl_drawing_display_off(void);

/* One table cell: its frame from (left, top) down by height to right, and
   the text at alignment 4 (left), 5 (centre) or 6 (right). */
int draw_kl_table_cell(double height, double top, double left, double right, const char *text, int alignment);

/* The display part's shown points, curves and solids (host memory). 0 after
   a message when memory runs out. */
int collect_visible_objects(tag_t **objects, int *count);

/* ---- The run's session ------------------------------------------------ */

/* What a list run changed of the session, to put back at its end. Start
   from all zeros. */
typedef struct kl_list_session {
  int prefs_saved;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[27], diameter[27];
  int layout_saved;
  char layout[UF_OBJ_NAME_BUFSIZE], work_view[UF_OBJ_NAME_BUFSIZE];
} kl_list_session;

/* The lists' drafting preferences (table lettering, note_height for the
   texts), the part's own kept in the record. */
void kl_list_set_preferences(kl_list_session *s, double note_height);
/* The model display when a drawing is shown. */
void kl_list_show_model(void);
/* Notes the current layout and its work view. */
void kl_list_note_layout(kl_list_session *s);
/* Every end after the preparation: the model shown in the noted work view
   (fitted), the display state as it was, the saved preferences back. */
void kl_list_restore(kl_list_session *s);
/* The end of a list run, after kl_list_restore: 0 when no host call failed
   since failures_at_start (MY_reported_call_failures) and failed is 0 (a
   failure the run met and showed outside the call report); else the part goes
   back to the undo mark (0: none), so that no sheet, attribute or view of
   a list drawn with a failure stands as if it were right, the message says
   so when say is set (a run that already said why it stopped passes 0),
   and 1. */
int kl_list_taken_back(int failures_at_start, int failed, int mark, int say);

/* A workbook template: the .xls name, or the .xlsx one beside it. */
void kl_choose_workbook_template(const char *xls, char *out, size_t size);
/* A workbook path: the path without its extension, the suffix, and the
   template's extension (".xls" when the template has none). */
void kl_book_target(const char *path, const char *suffix, const char *template_path, char *out, size_t size);
/* Fills a copy of the template made beside the target (a scratch file of
   this run's own) with fill, which answers 1 when the workbook is complete,
   and puts the copy in the target's place (MY_fill_copy_into_place). 1 when
   the target was replaced; 0 after a message naming the target and what
   failed (an unfinished copy is removed and an earlier target stays as it
   was). *complete is the result. */
typedef int (*kl_book_fill)(const char *temporary, void *data);
int kl_book_into_place(const char *template_path, const char *target, kl_book_fill fill, void *data, int *complete);
/* Asks about an existing target ("PATH  question", YES and NO, and BACK
   when with_back): 1 goes on (YES or no such file), 0 ends the run. */
int kl_confirm_replace(const char *path, const char *question, int with_back);

/* ---- Dialogs ----------------------------------------------------------- */

/* The mould number a dialog proposes by dlg_mold_no_filling_in_type: of the
   configuration file (0 the given text, 1 the part's short name, 2 and 3
   up to its first "-" or "_", 4 and 5 the part's folder or the one above,
   6 empty). 0 with an empty text when the key is missing. */
int fill_dlg_mold_no(const char *config_path, const char *given, char *out, size_t size);

#define BLANK_FONT_MAX 200
/* The fonts of a font menu: entry i + 1 of the menu is font[i]; entry 0
   leaves the drafting font as it is. */
typedef struct blank_font_menu {
  int arial_first;   /* set by the caller: from release 8 on Arial Unicode MS leads the fonts */
  int count;
  int font[BLANK_FONT_MAX];
  char base[BLANK_FONT_MAX][64];
  char shown[BLANK_FONT_MAX][104];
} blank_font_menu;

/* Fills the option item with "unchanged" and the work part's fonts (the
   catalogue's suffixes after blockfont, chinesef, chineset and Arial
   Unicode MS, which is added when missing) and chooses the shown name
   wanted (entry 0 when none is). 0 when a catalogue text is missing. */
int blank_set_font_option_menu(int dialog_id, const char *source, const char *item, const char *wanted,
                               const char *catalogue, blank_font_menu *menu);

/* The client, mould and part items from the shown solids' attributes: the
   first solid with MR_NUMBER (with its CLIENT and MODEL_NUMBER), then the
   first with PART_PROJECT_NO (and its name as the part number). */
void fill_dlg_from_part_attrs(int dialog_id, const char *source, const char *client_item, const char *mould_item,
                              const char *part_item);

KX_END_C

#endif
