/* What the two CAM lettering commands (engrave_toolpath_setup and
   insert_lettering_toolpath) share: the machining frame MCS_KX_0 with its
   clearance plane, the workpiece, the text template part and its FIX_TEXT
   operation, the tool-library and tool menus, the tool of an operation and
   its feeds, the font menu, and the frames and tilts that lay a note into a
   face. Every routine takes the command's context: host calls are reported
   under its source name and its messages come from its catalogue.
   Routines answer 1 for success and 0 for failure unless stated. */
#ifndef KX_LETTER_CAM_H
#define KX_LETTER_CAM_H

#include <stddef.h>

#include "dialog_runner.h"
#include "frame_limits.h"
#include "tool_libref.h"
#include "uf_defs.h"

KX_BEGIN_C

#define LETTER_CAM_TEMPLATE_PART "D:\\kx_conf\\cam_kx\\other_template\\mr_kz_template.prt"
#define LETTER_CAM_TEMPLATE_TYPE "mr_kz_template"
#define LETTER_CAM_TT_PART "D:\\kx_conf\\cam_kx\\TT.prt"
/* The tool menu lists at most this many tools, then "NONE". */
#define LETTER_CAM_TOOL_MENU_MAX 1000
/* The font menu lists at most this many fonts after its first entry. */
#define LETTER_CAM_FONT_MENU_MAX 499
#define LETTER_CAM_FONT_TEXT_SIZE 201

/* One entry of the font menu: its menu index (1, 2, ...), the font's number
   in the work part's table and its text. */
typedef struct letter_font_entry {
  int number;
  int font;
  char text[LETTER_CAM_FONT_TEXT_SIZE];
} letter_font_entry;

/* One command's working state for the routines below (one run). */
typedef struct letter_cam_ctx {
  const char *source;        /* the command's name: the report's source */
  const char *catalogue;     /* its catalogue path */
  int electrode_build;       /* 1: the electrode command (cutter compensation register, FIX_TEXT names) */
  int dialog_id;
  const char *libref_item;   /* OPTION_25 */
  const char *tool_item;     /* OPTION_26 */
  const char *filter_item;   /* REAL_27 */
  char libref_names[TOOL_LIBREF_COUNT][FRAME_TEXT_BUFSIZE];
  char empty_slot_text[FRAME_TEXT_BUFSIZE];   /* marker of an unused library slot */
  char part_tools_text[FRAME_TEXT_BUFSIZE];   /* the last OPTION_25 entry */
  tool_libref_rec *tools;                     /* the current tool list */
  int has_fix_tool, has_pl_tool;              /* the template tool records */
  tool_libref_rec fix_tool, pl_tool;
  letter_font_entry *fonts;                   /* font menu entries (malloc'd) */
  int font_count;
  int failed;                                 /* a step failed without a host call's report */
  /* Electrodes read in a frame of their own (tilted with their part): its
     axes (rows X, Y, Z through the absolute origin) and their box along
     them. A frame of kind 2 is then made in those axes over that box and
     carried out, as an upright electrode's is over its box. 0: the
     absolute axes. */
  int own_frame;
  double own_axes[9], own_min[3], own_max[3];
} letter_cam_ctx;

/* Shows the catalogue text of key in a message box; 0 (nothing shown but
   the reader's own box) when it cannot be read. */
int letter_cam_message(const letter_cam_ctx *ctx, const char *key);
/* Frees the tool list and the font entries. */
void letter_cam_free(letter_cam_ctx *ctx);

/* An apply taken back whole when a host call failed in it: begin sets an
   undo mark and notes the failures reported so far; end undoes to the mark
   and shows letter_cam_undone_01: when a failure was reported since or a
   step set ctx->failed (1), else answers 0. */
typedef struct letter_apply_guard {
  int mark;
  int failures;
} letter_apply_guard;
void letter_apply_begin(letter_cam_ctx *ctx, letter_apply_guard *guard);
int letter_apply_end(letter_cam_ctx *ctx, const letter_apply_guard *guard);

/* ---- codes and tables (no host calls) ---- */

/* Main-axis code of a vector: Z >= 0.5 1, Z <= -0.5 -1, X >= 0.5 3,
   X <= -0.5 -3, Y >= 0.5 2, Y <= -0.5 -2, else 1 (tested in this order). */
void ask_normal_axis_code(const double vector[3], int *code);
/* The MCS axis code of an electrode direction code: 1 -1, -1 1, 3 -3, -3 3,
   2 and -2 kept; 0 for any other. */
int electrode_mcs_axis_code(int direction);
/* The MCS of axis code c (+-1, +-2, +-3) over the box: the rows X, Y, Z of
   matrix and the origin (box centre across Z; along Z by the rule: 0 the
   face that Z leaves, 1 coordinate 0, other the opposite face). X follows
   the first extent across Z when it is not shorter than the second. 0 for
   another code. */
int letter_mcs_frame(int c, const double min[3], const double max[3], int z0_rule, double origin[3],
                     double matrix[9]);
/* The clearance plane of the MCS is camlib's mcs_clearance_plane
   (kx_cam_setup.h). */
/* Note frame (X along the letters, Y up) of axis code c: 1 +x +y; -1 +x -y;
   2 -x +z; -2 +x +z; 3 +y +z; -3 -y +z. 0 for another code. */
int letter_note_frame(int c, double x[3], double y[3]);
/* The move of a note laid into a face at site with unit normal n (axis code
   c): two tilts of the code's axis towards n, then the turn by degrees about
   n through the site, as one transform of 12 values. 0 for a bad code or a
   failed transform. */
int letter_note_lay_matrix(int c, const double n[3], const double site[3], double degrees, double matrix[12]);
/* Moves the note by the transform: its origin goes where the transform
   takes it (the host's notes carry an origin and no plane of their own). */
int letter_move_note(tag_t note, const double matrix[12]);
/* The lettering angle (degrees) at which a text reading along x_dir, turned
   by turn degrees about the face normal, reads in the plane of a machining
   frame (matrix rows X, Y, Z): the CAM text lays the letters in that plane. */
double letter_text_angle_in_frame(const double x_dir[3], const double normal[3], double turn,
                                  const double matrix[9]);
/* The tilt angle between axis a and n with component `removed` (0 x, 1 y,
   2 z) taken out, in degrees; 0 when what remains of n is null. */
double letter_tilt_angle(const double a[3], const double n[3], int removed);

/* The electrode text rule: per kind (0 R, 1 M, 2 F) its add-text mode (1
   before the name, 2 after it, else none) and text; the spark gap appended
   when with_gap: the default of the kind for an electrode without counts,
   else its own gap when it carries that gap and that count. */
typedef struct letter_text_rule {
  int add_mode[3];
  char add_text[3][FRAME_TEXT_BUFSIZE];
  int with_gap;
  double default_gap[3];
} letter_text_rule;
/* What one electrode carries for the rule. */
typedef struct letter_elec_gaps {
  int has_any_count;
  int has_gap[3], has_count[3];
  double gap[3];
} letter_elec_gaps;
/* The text of the electrode name for a kind; the gap with at most 3
   decimals, trailing zeros dropped. 0 for an empty name. */
int letter_electrode_text(const letter_text_rule *rule, const char *name, int kind, const letter_elec_gaps *gaps,
                          char *out, size_t size);

/* The text cut to at most max bytes, never inside a two-byte character
   (out may be text). */
void letter_cut_at_character(const char *text, size_t max, char *out, size_t size);

/* The letter template's layer of a character: 1-9 the digits 1-9, 10 the
   0, 11-36 A-Z (any case), 37 _, 38 -, 39 #, 40 ., 41 *, 42 +; 0 for any
   other. */
int template_letter_layer(unsigned char c);
/* 1 when every byte of the text has a template layer (and it is not empty). */
int template_letters_allowed(const char *text);

/* ---- CAM set-up ---- */

/* Union box of the solids in absolute coordinates; a null tag, a non-body
   or a sheet ends with its fixed message and 0. */
int MY_solids_bound_box(const tag_t *solids, int count, double min[3], double max[3]);
/* The lettering commands' build of create_camgeom_mcs_add_clear_plane (the
   template programming's build in camlib takes electrode records): the
   frame by kind (0 absolute, 1 the WCS, 2 the frame of axis code c over the
   solids' box) with its clearance plane; a frame group of the part
   (MCS_KX_0, MCS_KX_1, ...) holding that very frame is reused unchanged,
   else a new MCS group under the geometry root is named MCS_KX_0 or the
   first free MCS_KX_<n> (c 0 ends after naming), given the frame, made the
   WCS. With ctx->own_frame a frame of kind 2 lies in the context's own axes
   over its box (the solids' absolute box says nothing of a tilted base). */
int letter_mcs_add_clear_plane(const letter_cam_ctx *ctx, const tag_t *solids, int count, int c,
                                       int kind, int z0_rule, double clearance, tag_t *mcs);
/* A new workpiece group (TT, WORKPIECE_KX) under the MCS group with the
   solids as part geometry; create_workpiec_01: to _03: on failure. */
int letter_cam_create_workpiece(const letter_cam_ctx *ctx, const tag_t *solids, int count, tag_t mcs,
                                tag_t *workpiece);
/* The frame reused or made, then always a new workpiece under it. A
   failure here and in the two routines below sets ctx->failed, so that the
   apply's guard takes back what was made before it. */
int get_mcs_and_workpiece(letter_cam_ctx *ctx, const tag_t *solids, int count, int c, int kind, int z0_rule,
                          double clearance, tag_t *mcs, tag_t *workpiece);
/* CAM started and a set-up made when missing, the template part registered
   and opened, its FIX_TEXT and PL_TEXT tools read into the context; the
   user's part is displayed again. */
int get_template_oper_and_too(letter_cam_ctx *ctx);
/* A FIX_TEXT operation through the operation bridge with the notes as its
   text, the text depth, the cutting data of the tool record (full with
   full_cut_data) and, with a kind letter, its name FIX_TEXT_<letter>[n];
   then generated. tool_rec NULL: FIX_TEX_01:. */
int create_fix_text_oper(letter_cam_ctx *ctx, tag_t workpiece, tag_t program, const tool_libref_rec *tool_rec,
                         tag_t *notes, int note_count, double text_depth, int full_cut_data, const char *letter);
/* The first program group (never an operation) named so; NULL_TAG when none. */
tag_t letter_find_program_group(const char *name);
/* The first group among the operation navigator's selected nodes, else
   NULL_TAG. */
tag_t letter_selected_group(const letter_cam_ctx *ctx);
/* The set-up's program root; NULL_TAG without a set-up. */
tag_t letter_program_root(const letter_cam_ctx *ctx);
/* The operation's name made FIX_TEXT_<letter>, then with 1, 2, ... while an
   operation or a cavity operation bears it. */
void set_unique_text_oper_name(tag_t oper, const char *base, const char *letter);
/* Refreshes the operation navigator. */
void letter_cam_refresh(const letter_cam_ctx *ctx);

/* ---- tools (dialog menus) ---- */

/* Reads the six library names of config_tool_libref.def; 0 at the first
   missing key. */
int letter_read_libref_names(letter_cam_ctx *ctx);
/* The used library names in slot order, then the part-tools entry, into
   OPTION_25 (choosing index). */
void letter_fill_libref_menu(letter_cam_ctx *ctx, int index);
/* OPTION_25 chosen: the tool list from the library or the part, then the
   tool menu. */
void use_libref_option_cb(letter_cam_ctx *ctx);
/* The tool entries of the list sorted by diameter (stable), those of
   diameter filter when above 0, at most LETTER_CAM_TOOL_MENU_MAX, into
   entries (texts of FRAME_TEXT_BUFSIZE, "NONE" last); their count with NONE. */
int letter_tool_menu_entries(const tool_libref_rec *list, double filter, char (*entries)[FRAME_TEXT_BUFSIZE],
                             int capacity);
/* OPTION_26 from the tool list and REAL_27. */
void fill_tool_option_list(letter_cam_ctx *ctx);
/* The chosen tool: *rec NULL for NONE (1); the record named by the entry
   up to its first blank (any case), else get_dlg_sel_too_01: and 0. */
int get_dlg_sel_too(letter_cam_ctx *ctx, tool_libref_rec **rec);
/* The first record of the list named so (any case), or NULL. */
tool_libref_rec *letter_find_tool_rec(tool_libref_rec *list, const char *name);
/* The part's first tool (type 109/0) of the name. */
int ask_tool_tag_by_name(const char *name, tag_t *tool);
/* The tool of an operation: by name, else made from the record. */
int letter_oper_tool(letter_cam_ctx *ctx, const tool_libref_rec *rec, tag_t *tool);
/* Spindle speed, feeds and tool number of the first list record named like
   the tool, on the operation and the tool. */
int set_oper_feeds_by_tool_list(const letter_cam_ctx *ctx, tag_t oper, tag_t tool, const tool_libref_rec *list);

/* ---- fonts ---- */

/* OPTION item: first entry the catalogue's "no font" text, then the fonts;
   the entry whose text equals chosen is selected (else 0). */
int set_font_option_menu(letter_cam_ctx *ctx, const char *item, const char *chosen);
/* The font number of menu index (0 for index 0 or outside). */
int letter_font_of_index(const letter_cam_ctx *ctx, int index);
/* The work part's drafting text font (its lettering preferences); -1 when
   it cannot be read. The font chosen for the notes is set only while they
   are made: the notes keep it, the part gets its own back. */
int letter_drafting_font(const letter_cam_ctx *ctx);
/* Sets the font back (nothing for -1 or when it is already so). */
void letter_restore_drafting_font(const letter_cam_ctx *ctx, int font);
/* The text of menu index ("" for 0 or outside). */
const char *letter_font_text(const letter_cam_ctx *ctx, int index);

/* ---- dialog steps and site moves of both commands ---- */

/* A run's context: zeroed, then the command's source and catalogue and its
   dialog's tool-library, tool and filter items. */
void letter_cam_begin(letter_cam_ctx *ctx, const char *source, const char *catalogue, const char *libref_item,
                      const char *tool_item, const char *filter_item);

/* The steps of a CAM lettering dialog: open, OK, Apply, Cancel, close and
   the item table (item | reason | step). */
typedef struct letter_dialog_steps {
  MY_dialog_step open, ok, apply, cancel, close;
  const MY_dialog_item *items;
  int item_count;
} letter_dialog_steps;
/* Runs the dialog to its end on the dialog runner, the context as the
   steps' MY_dialog.user; the command reads and writes its record itself. */
void letter_dialog_run(letter_cam_ctx *ctx, const char *dialog_file, const letter_dialog_steps *steps);

/* Steps of the dialog runner whose MY_dialog.user is the command's
   context: OPTION_25 chosen (use_libref_option_cb) and REAL_27 entered
   (fill_tool_option_list). Both keep the dialog open. */
int letter_libref_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int letter_tool_filter_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
/* The site moved by the step along the note frame of the normal's code:
   button 0 +Y, 1 -X, 2 -Y, 3 +X, the direction turned by degrees about the
   normal (0: as it is). 0 for any other button, the site unchanged. */
int letter_move_site(const double normal[3], int button, double step, double degrees, double site[3]);

KX_END_C

#endif
