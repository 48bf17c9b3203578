/* Modeless windows of a command, the folder box and keyboard taps, as the
   commands use them on a desktop, headless here. A window is made from a
   template of controls and lives while the UIStyler dialog that owns it
   stays open; the answers file (or the terminal) works it with "window"
   answers while that dialog waits:
     window press ID          a push button (ID 2 is the window's Close)
     window set ID TEXT       the text of an edit
     window check ID on|off   a check box
     window select ID ROWS    rows of a report list ("0,2", or "none")
     window rclick ID         a right click on a control
     window show ID ...       what the controls hold, into the transcript
     window close             the close box: as pressing button 2
   A popup menu asks "menu ID" (or "cancel"), the folder box "folder PATH"
   (or "cancel"). Keys reach the taps at message points (a sleep, a part
   opened, a generation) and while a dialog waits: "key [at N] NAME ..."
   presses and releases each named key (a letter, a digit, F1 to F12) at the
   N-th message point after the answer before it was used (default 1). */
#ifndef KX_WINDOW_H
#define KX_WINDOW_H

#include "kx_win.h"

typedef enum kx_control_kind_e {
  KX_CONTROL_LABEL = 0,
  KX_CONTROL_REPORT_LIST = 1, /* a list view in report style: columns, rows */
  KX_CONTROL_EDIT = 2,
  KX_CONTROL_BUTTON = 3,
  KX_CONTROL_CHECK_BOX = 4
} kx_control_kind_t;

/* One control of a template; place and size in dialog units. */
typedef struct kx_control_s {
  int id;
  kx_control_kind_t kind;
  const char *text; /* code page 936; a label's or button's text */
  short x, y, width, height;
} kx_control_t;

typedef struct kx_window_template_s {
  int id;
  const char *caption; /* code page 936 */
  const char *font;
  int font_points;
  short width, height;
  const kx_control_t *controls;
  int control_count;
} kx_window_template_t;

/* What a window's procedure is told. id: the button or menu command for
   KX_EVENT_COMMAND, the control for KX_EVENT_RIGHT_CLICK, else 0. */
enum { KX_EVENT_INIT = 1, KX_EVENT_COMMAND = 2, KX_EVENT_RIGHT_CLICK = 3, KX_EVENT_DESTROY = 4 };
typedef void (*kx_window_proc_t)(HWND window, int event, int id, void *data);

/* Makes the window, hidden, and tells its procedure KX_EVENT_INIT. NULL
   when the template is unusable (no controls, two with one id). */
KX_HOST_API HWND kx_create_window(const kx_window_template_t *tmpl, HWND owner, kx_window_proc_t proc, void *data);
/* SW_SHOW or SW_HIDE; answers are taken only by a shown window. 0 for an
   unknown window. */
KX_HOST_API BOOL kx_show_window(HWND window, int show);
/* Tells the procedure KX_EVENT_DESTROY, then the window is gone. */
KX_HOST_API BOOL kx_destroy_window(HWND window);
/* Windows of the desktop by title, and a window's child by control id:
   there is no desktop here, both answer NULL. */
KX_HOST_API HWND kx_find_window(const char *title);
KX_HOST_API HWND kx_child_window(HWND parent, int id);

/* Texts of an edit, label or button (code page 936); get answers the text's
   length, at most size - 1 bytes copied (-1: no such control). */
KX_HOST_API BOOL kx_set_control_text(HWND window, int id, const char *text);
KX_HOST_API int kx_get_control_text(HWND window, int id, char *out, int size);
KX_HOST_API BOOL kx_set_check(HWND window, int id, int checked);
KX_HOST_API int kx_get_check(HWND window, int id); /* 1, 0, or -1 */

/* Report lists. align: 0 left, 1 right, 2 centred; width in pixels. */
enum { KX_ALIGN_LEFT = 0, KX_ALIGN_RIGHT = 1, KX_ALIGN_CENTRE = 2 };
KX_HOST_API int kx_list_add_column(HWND window, int id, const char *title, int align, int width);
/* A row with its first cell before row (past the end: appended); its index,
   or -1. Selections move with their rows. */
KX_HOST_API int kx_list_insert_row(HWND window, int id, int row, const char *text);
KX_HOST_API BOOL kx_list_set_cell(HWND window, int id, int row, int column, const char *text);
/* The cell's length, at most size - 1 bytes copied; -1 for no such cell. */
KX_HOST_API int kx_list_get_cell(HWND window, int id, int row, int column, char *out, int size);
KX_HOST_API BOOL kx_list_delete_row(HWND window, int id, int row);
KX_HOST_API int kx_list_row_count(HWND window, int id); /* -1: no such list */
/* The selected rows in increasing order, at most max of them; the count. */
KX_HOST_API int kx_list_selected_rows(HWND window, int id, int *rows, int max);
/* Writes the window's lists, edits and check boxes to the transcript: what a
   person would see after a repaint. */
KX_HOST_API void kx_repaint_window(HWND window);

/* A popup menu at the pointer: the command chosen, 0 when none was. */
KX_HOST_API int kx_track_popup_menu(HWND window, const int *commands, const char *const *texts, int count);
/* The folder box: 1 with the chosen folder's path in out (code page 936),
   0 when cancelled or the path does not fit. */
KX_HOST_API int kx_browse_folder(HWND owner, const char *title, char *out, int size);

/* Keyboard taps of the thread. Each tap is called for every key event, down
   and up, with the virtual key ('A'..'Z', '0'..'9', VK_F1 + n) and key_up 0
   or 1; every tap sees every event. */
#define VK_F1 0x70
#define VK_F4 0x73
typedef void (*kx_key_tap_t)(int virtual_key, int key_up);
KX_HOST_API HANDLE kx_set_key_tap(kx_key_tap_t tap);
KX_HOST_API BOOL kx_remove_key_tap(HANDLE tap);

#endif
