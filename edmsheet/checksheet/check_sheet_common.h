/* What the check sheet and the wire-cut sheet share beside the views: the
   run's preferences and display, the checks of a dialog's layer fields and
   the run's number texts. */
#ifndef KX_CHECK_SHEET_COMMON_H
#define KX_CHECK_SHEET_COMMON_H

#include <stddef.h>

#include "uf_defs.h"
#include "uf_drf.h"
#include "uf_obj.h"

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

/* The first drawing's drafting preferences of both sheets. */
void set_check_sheet_drafting_preferences(void);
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
