/* What the check sheet and the wire-cut sheet share beside the views: the
   run's preferences and display, the dialog steps both make, the checks of
   a dialog's layer fields and the run's number texts. */
#ifndef KX_CHECK_SHEET_COMMON_H
#define KX_CHECK_SHEET_COMMON_H

#include <stddef.h>

#include "dialog_runner.h"
#include "uf_defs.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_undo.h"

/* What a run changes in the session and gives back at its end. */
typedef struct check_sheet_session {
  int drafting_saved;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  char diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  int lettering_saved;
  UF_DRF_lettering_preferences_t lettering;
  int suppress_changed;       /* view updates were suppressed by the run */
  int layers_saved;
  int layer_status[256];      /* the layers' states before the run */
  int layout_saved;
  char layout[UF_OBJ_NAME_BUFSIZE];
  char work_view[UF_OBJ_NAME_BUFSIZE];
} check_sheet_session;

/* The name the library's failed host calls are reported under: the running
   command's, set by its entry (the check sheet's until then). */
void check_sheet_report_as(const char *source);
const char *check_sheet_report_source(void);

/* Saves the preferences and sets the run's working ones; suppresses view
   updates. */
void check_sheet_begin(check_sheet_session *s);
/* After the dialog: the layout remembered (the model shown first). */
void check_sheet_keep_layout(check_sheet_session *s);
/* After a run: the model shown, the layout and work view back, the work
   view fitted, the display state as it was just before. */
void check_sheet_show_result(const check_sheet_session *s);
/* Preferences, view-update suppression and the layers' states as they
   were (the work layer the dialog chose stays the work layer). */
void check_sheet_end(const check_sheet_session *s);

/* The items both dialogs have and the record's texts they show. */
typedef struct check_sheet_dialog_items {
  const char *source;      /* failures are reported under this name */
  const char *settings;    /* the sheet's .def: its mould and insert number rules */
  const char *client_item; /* NULL: the sheet has no client */
  const char *mold_item;
  const char *mr_item;
  const char *font_1_item; /* the two font menus */
  const char *font_2_item;
  char *mold_no;
  size_t mold_no_size;
  char *mr_no;
  size_t mr_no_size;
  char *font_1;
  size_t font_1_size;
  char *font_2;
  size_t font_2_size;
} check_sheet_dialog_items;

/* What OK hands to the run after the dialog, and the run's font state. */
typedef struct check_sheet_handover {
  int handed_over;        /* 1: OK accepted the dialog and the views are prepared */
  int first_layer, last_layer;
  char mold_no[80], mr_no[80];
  int font_1, font_2;     /* host font numbers of the two menus (0: keep) */
  int first_drawing_done;
} check_sheet_handover;

/* A sheet's dialog as its command declares it: its file, when its record
   is written (as the runner's save_when) and its steps. */
typedef struct check_sheet_dialog_steps {
  const char *source;
  const char *dialog_file;
  int save_when;
  void (*defaults)(MY_dialog *dialog);
  MY_dialog_step open;
  MY_dialog_step ok;
  MY_dialog_step close;
  const MY_dialog_item *items;
  int item_count;
} check_sheet_dialog_steps;

/* The runner's record of a sheet's dialog: the steps, the remembered record
   and its state file, the text shown when it cannot be written, and Back
   and Cancel closing the dialog. */
void check_sheet_dialog_init(MY_dialog *dialog, const check_sheet_dialog_steps *steps, MY_dlg_record *record,
                             const char *state_file, const char *save_fail_text);

/* Open step after the record is shown: the mould and insert numbers by the
   settings' rules (into the record and the dialog), the font menus on the
   record's fonts, then the numbers of the shown solids. */
void check_sheet_open_dialog(int dialog_id, const check_sheet_dialog_items *d);

/* The font names the two menus show into the record (a menu left on its
   first item keeps the record's name). */
void check_sheet_keep_font_names(int dialog_id, const check_sheet_dialog_items *d);

/* OK: the menus' fonts for the run (their host numbers into h) and their
   names into the record. */
void check_sheet_take_fonts(int dialog_id, const check_sheet_dialog_items *d, check_sheet_handover *h);

/* OK's last step on an accepted record: the views prepared, then the range
   and the record's numbers handed over; answers UF_UI_CB_EXIT_DIALOG. When
   the view family cannot be made nothing is handed over and the answer is
   UF_UI_CB_CONTINUE_DIALOG: closing would end the command without a word. */
int check_sheet_hand_over(const check_sheet_dialog_items *d, int first_layer, int last_layer, int drawing_layer,
                          check_sheet_handover *h);

/* Before a drawing's own notes: the first drawing of the run sets the
   drafting preferences and the chosen fonts. */
void check_sheet_first_drawing(check_sheet_handover *h);

/* The run around the dialog: the session's preferences set, an undo mark,
   the layout kept, the hidden-line view style set when hidden_line_style is
   1 (the bridge sets a mark of its own), the dialog run; after an OK that
   handed over, make()
   draws the sheets, the result is shown and done_text boxed when make gave
   1 (a run that stopped has said why); the session given back. A run that
   met a failed call is taken back whole (sheet_end_run). */
void check_sheet_run_dialog(MY_dialog *dialog, const check_sheet_handover *h, int hidden_line_style,
                            int (*make)(void), const char *done_text);

/* A point of the settings: the values of STEM_x: and STEM_y: of the .def
   file settings. 0 when either is missing. */
int check_sheet_read_point(const char *settings, const char *stem, double out[2]);

/* The two dialog fonts on the drafting texts (0: left as they are). */
void check_sheet_set_fonts(int font_1, int font_2);

/* Index of the first refused layer field (1 first layer, 2 last layer,
   3 first above last, 4 drawing layer, 5 drawing layer within the range),
   0 when all are accepted. */
int check_sheet_layer_refusal(int first, int last, int drawing_layer);

/* Copies text into an 80-byte run field, cut at a character boundary
   (code page 936: a lead byte and its trail byte stay together). */
void check_sheet_run_text(char out[80], const char *text);

/* 1 when the display part is in modelling or drafting. */
int check_sheet_in_modelling_or_drafting(void);

/* The first name "ZZZZZZZZZZ<n>" no object carries. */
void check_sheet_temporary_name(char *out, size_t size);

/* 1 when a drawing may carry the name (below 384 bytes); else 0 after the
   box that says so. */
int check_sheet_name_fits(const char *name);

/* A drawing of the size at scale 1, metric, made under a free temporary
   name and then named name; 0 (and no drawing) when it cannot be made. */
int check_sheet_new_drawing(const char *name, double height, double width, tag_t *drawing);

/* A one-line horizontal note at (x, y) with line width code 2: through the
   note bridge (orientation for the bridge) or a plain drafting note. The
   note, or null. */
tag_t check_sheet_note(const char *text, const double at[2], int through_bridge, int bridge_orientation);

/* The dialog's numbers from the shown solids: the first with MR_NUMBER
   gives the insert number, the client (client_item, when not null) and the
   mould number; then the first with PART_PROJECT_NO overrides the mould
   number and gives its name as the insert number. */
void check_sheet_fill_from_part_attrs(const char *source, int dialog_id, const char *client_item,
                                      const char *mold_item, const char *mr_item);

/* OK's last step: the layout L1 current and the standard view family made,
   then drawing_layer the work layer. 0 when the view family cannot be made
   (the dialog then stays open). */
int check_sheet_prepare_views(int drawing_layer);

#endif
