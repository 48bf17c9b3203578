/* UIStyler dialogs: a dialog definition (NAME.dlg, found in the install
   folder's application/ or in the session's extra dialog folders) run modally
   with the command's callback table and client data. The constructor runs
   first, then the callbacks of what the user does, then the destructor. A
   callback answers UF_UI_CB_CONTINUE_DIALOG (0) to keep the dialog open or
   UF_UI_CB_EXIT_DIALOG (1) to close it. */
#ifndef KX_UF_STYLER_H
#define KX_UF_STYLER_H

#include "uf_defs.h"
#include "uf_ui.h"

/* The item id of the dialog itself in callback tables and value requests. */
#define UF_STYLER_DIALOG_INDEX "UF_STYLER_DIALOG_INDEX"

/* Callback reasons */
#define UF_STYLER_ACTIVATE_CB 1
#define UF_STYLER_VALUE_CHANGED_CB 2
#define UF_STYLER_DOUBLE_CLICK_CB 3
#define UF_STYLER_OK_CB 4
#define UF_STYLER_APPLY_CB 5
#define UF_STYLER_BACK_CB 6
#define UF_STYLER_CANCEL_CB 7
#define UF_STYLER_CONSTRUCTOR_CB 8
#define UF_STYLER_DESTRUCTOR_CB 9
#define UF_STYLER_DRAG_CB 10

/* Attributes asked and set (item_attr) */
#define UF_STYLER_VALUE 1            /* the item's value (see below) */
#define UF_STYLER_SENSITIVITY 2      /* integer 0/1; for a button row with
                                        subitem_index 0..n-1 one button, else the row */
#define UF_STYLER_VISIBILITY 3       /* integer 0/1 */
#define UF_STYLER_LABEL 4            /* string; of the dialog: its title */
#define UF_STYLER_SUBITEM_VALUES 5   /* strings: entries of an option menu or radio
                                        box, rows of a list, buttons of a row */
#define UF_STYLER_LIST_INSERT 6      /* set: string value inserted as row subitem_index
                                        (-1 or past the end: appended) */
#define UF_STYLER_LIST_DELETE 7      /* set: row subitem_index deleted (-1: every row) */
#define UF_STYLER_LIST_INDICES 8     /* ask: integers, the indices of the chosen rows */
#define UF_STYLER_SELECTION 9        /* ask: the selection handle of the dialog
                                        (UF_STYLER_DIALOG_INDEX) or of a selection item */
#define UF_STYLER_CUE 10             /* set on the dialog: the cue line */
#define UF_STYLER_BITMAP 11          /* string: the picture file an action button
                                        (its icon) or a bitmap item shows; set
                                        writes it to the transcript, ask gives
                                        it back ("" when none) */

/* What value holds (indicator) */
#define UF_STYLER_NO_VALUE 0
#define UF_STYLER_INTEGER_VALUE 1
#define UF_STYLER_REAL_VALUE 2
#define UF_STYLER_STRING_VALUE 3
#define UF_STYLER_STRING_PTR_VALUE 4
#define UF_STYLER_INTEGER_PTR_VALUE 5
#define UF_STYLER_SELECTION_VALUE 6

/* A value asked, set, or passed to a callback.
   Values of UF_STYLER_VALUE by item kind:
     toggle 0/1, integer, scale_int, colour (1..216), radio and option menu
     (index of the chosen entry), button row (index of the pressed button):
     value.integer;  real, scale_real: value.real;  string: value.string;
     list and multi-select list: ask gives the texts of the chosen rows
     (count, value.strings), set chooses row value.integer (-1: none; a
     multi-select list adds it to the chosen rows).
   Texts and arrays that ask_value hands out are host memory: release them
   with UF_STYLER_free_value. */
typedef struct UF_STYLER_item_value_type_s {
  int reason;             /* callbacks: the callback reason */
  const char *item_id;
  int item_attr;
  int indicator;
  int count;
  int subitem_index;
  union {
    int integer;
    double real;
    char *string;
    char **strings;
    int *integers;
    double *reals;
    UF_UI_selection_p_t selection;
  } value;
} UF_STYLER_item_value_type_t, *UF_STYLER_item_value_type_p_t;

typedef int (*UF_STYLER_cb_f_t)(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t callback_data);

/* One row of a callback table; the table ends with a row whose item_id is
   NULL (or after count rows). */
typedef struct UF_STYLER_callback_info_s {
  const char *item_id;
  int reason;
  UF_STYLER_cb_f_t callback;
} UF_STYLER_callback_info_t, *UF_STYLER_callback_info_p_t;

/* Runs the dialog modally; *response is UF_UI_DIALOG_OK, UF_UI_DIALOG_BACK
   or UF_UI_DIALOG_CANCEL. Fails with UF_err_dialog (nothing runs) when the
   definition cannot be found or read, or when the table names an item that
   the dialog does not have. */
KX_HOST_API int UF_STYLER_create_dialog(const char *dialog_name, UF_STYLER_callback_info_p_t callbacks,
                                        int count, void *client_data, int *response);
KX_HOST_API int UF_STYLER_ask_value(int dialog_id, UF_STYLER_item_value_type_p_t data);
KX_HOST_API int UF_STYLER_set_value(int dialog_id, UF_STYLER_item_value_type_p_t data);
/* Releases what ask_value handed out in data (and clears those fields). */
KX_HOST_API int UF_STYLER_free_value(UF_STYLER_item_value_type_p_t data);

#endif
