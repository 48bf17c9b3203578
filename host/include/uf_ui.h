/* The user interface of a session: listing window, status and prompt lines,
   message boxes and questions, menus, entries, point and position dialogs,
   the file box, and selections. Everything shown goes to the session's
   transcript; every question is answered by the session's driver (an answers
   file, the terminal, or neither: then every question is answered Cancel).
   Texts are code page 936. Unless said otherwise, a call returns 0 or a
   host error code: a null pointer argument fails with
   UF_err_bad_parameter_number_N (N its position), an object tag that is not
   a live object with UF_err_invalid_tag or UF_err_object_deleted; a failed
   call changes nothing. An answer of the wrong kind stops the run (the
   driver's business); it is never handed to the command. */
#ifndef KX_UF_UI_H
#define KX_UF_UI_H

#include "uf_defs.h"

/* ---- Listing window, status and prompt lines */

/* The listing window keeps its text from its first write until it is
   exited; opening it again (it may already be open) keeps the text. */
KX_HOST_API int UF_UI_open_listing_window(void);
KX_HOST_API int UF_UI_is_listing_window_open(logical *response);
/* Appends text as given (newlines are the caller's) and shows it in the
   transcript. The window must be open: else UF_err_dialog. */
KX_HOST_API int UF_UI_write_listing_window(const char *text);
/* Closes the window; its text stays for the next opening. */
KX_HOST_API int UF_UI_close_listing_window(void);
/* Closes the window and drops its text. */
KX_HOST_API int UF_UI_exit_listing_window(void);
/* Writes the window's text to the file (a Windows path), atomically: when
   it cannot be written (UF_err_file_access ...) the old file stays. */
KX_HOST_API int UF_UI_save_listing_window(const char *file_name);

/* The status line; a null text is ignored. Never fails. */
KX_HOST_API void UF_UI_set_status(const char *text);
/* The prompt line. */
KX_HOST_API int UF_UI_set_prompt(const char *text);

/* ---- Responses
   Two families, each with one meaning per name; compare against the names.

   Selections, menus, entries, point and position dialogs: */
#define UF_UI_BACK 1
#define UF_UI_CANCEL 2
#define UF_UI_OK 3                        /* class selection, entry dialog confirmed */
#define UF_UI_OBJECT_SELECTED 4           /* single selection: an object was picked */
#define UF_UI_OBJECT_SELECTED_BY_NAME 5   /* single selection: picked by its name */
#define UF_UI_POINT_GIVEN 5               /* uc1615, uc1616, UF_UI_specify_screen_position */
#define UF_UI_MENU_ITEM_1 5               /* uc1603: item i answers UF_UI_MENU_ITEM_1 + i - 1 */
#define UF_UI_DIALOG_UNAVAILABLE 8        /* the dialog could not be shown */

/* UIStyler dialogs and the file box: */
#define UF_UI_DIALOG_OK 2
#define UF_UI_DIALOG_BACK 3
#define UF_UI_DIALOG_CANCEL 4

/* Callbacks of dialogs and selections answer whether the dialog goes on. */
#define UF_UI_CB_CONTINUE_DIALOG 0
#define UF_UI_CB_EXIT_DIALOG 1

/* ---- Message boxes and questions */

/* Shows a message box. With wait 1 the box waits for OK, else it only shows.
   Returns 0. */
KX_HOST_API int uc1601(const char *message, int wait);

typedef enum {
  UF_UI_MESSAGE_ERROR = 0,
  UF_UI_MESSAGE_WARNING = 1,
  UF_UI_MESSAGE_INFORMATION = 2,
  UF_UI_MESSAGE_QUESTION = 3
} UF_UI_MESSAGE_DIALOG_TYPE;

/* Up to three buttons; a button whose flag is 0 is not shown. The response of
   the box is the response of the button pressed. */
typedef struct UF_UI_message_buttons_s {
  logical button1;
  logical button2;
  logical button3;
  const char *label1;
  const char *label2;
  const char *label3;
  int response1;
  int response2;
  int response3;
} UF_UI_message_buttons_t, *UF_UI_message_buttons_p_t;

/* The response of a message dialog closed without pressing a button. */
#define UF_UI_MESSAGE_CLOSED 0

/* translate is accepted and ignored: texts are shown as given. */
KX_HOST_API int UF_UI_message_dialog(const char *title, UF_UI_MESSAGE_DIALOG_TYPE type, char **messages,
                                     int num_messages, logical translate, UF_UI_message_buttons_p_t buttons,
                                     int *response);

/* ---- Menus and entries */

#define UF_UI_MAX_MENU_ITEMS 14
#define UF_UI_MENU_ITEM_BUFSIZE 38   /* 37 bytes and the terminator */
#define UF_UI_ENTRY_LABEL_BUFSIZE 16 /* 15 bytes and the terminator */
#define UF_UI_MAX_ENTRY_FIELDS 14

/* A menu of count items (1 to UF_UI_MAX_MENU_ITEMS), default_item 1-based
   (0: none). Returns UF_UI_BACK, UF_UI_CANCEL, or UF_UI_MENU_ITEM_1 + i - 1
   for item i; a negative value when the arguments are invalid. */
KX_HOST_API int uc1603(const char *title, int default_item, char items[][UF_UI_MENU_ITEM_BUFSIZE], int count);

/* Entries of count integer (uc1607) or real (uc1609) fields, each with its
   label; values are the proposed values in and the entered values out.
   Return UF_UI_BACK, UF_UI_CANCEL or UF_UI_OK (values changed only on OK);
   a negative value when the arguments are invalid. */
KX_HOST_API int uc1607(const char *cue, char labels[][UF_UI_ENTRY_LABEL_BUFSIZE], int count, int values[]);
KX_HOST_API int uc1609(const char *cue, char labels[][UF_UI_ENTRY_LABEL_BUFSIZE], int count, double values[]);

/* ---- Points and positions */

/* uc1615: a point given by screen position. uc1616: the point constructor;
   *mode is the construction method in and out (the method used is the one
   proposed: a headless session constructs by coordinates); display 0 shows
   no marker. point is the proposed point in and the given point out
   (absolute coordinates). Both return UF_UI_BACK, UF_UI_CANCEL or
   UF_UI_POINT_GIVEN; a negative value for invalid arguments. */
KX_HOST_API int uc1615(const char *cue, double point[3]);
KX_HOST_API int uc1616(const char *cue, int *mode, int display, double point[3]);

typedef struct UF_UI_motion_cb_data_s {
  tag_t view;
} UF_UI_motion_cb_data_t, *UF_UI_motion_cb_data_p_t;

/* Called while the cursor moves, with the position under it. */
typedef void (*UF_UI_motion_fn_t)(double screen_pos[3], UF_UI_motion_cb_data_p_t motion_cb_data,
                                  void *client_data);

/* Asks for one position; motion_cb (may be NULL) previews it. *response is
   UF_UI_POINT_GIVEN with screen_pos and view, or UF_UI_BACK, UF_UI_CANCEL. */
KX_HOST_API int UF_UI_specify_screen_position(const char *message, UF_UI_motion_fn_t motion_cb,
                                              void *motion_cb_data, double screen_pos[3], tag_t *view,
                                              int *response);

/* ---- File box */

/* file_name receives the chosen file (MAX_FSPEC_SIZE bytes at most);
   *response is UF_UI_DIALOG_OK or UF_UI_DIALOG_CANCEL. */
KX_HOST_API int UF_UI_create_filebox(const char *prompt, const char *title, const char *filter,
                                     const char *default_name, char file_name[MAX_FSPEC_SIZE + 1],
                                     int *response);

/* ---- Selections */

/* One mask triple: object type, subtype and detail. For the solid type the
   detail (UF_UI_SEL_FEATURE_*) chooses bodies, faces or edges; with detail 0
   the subtype does (0 or 1 bodies, 2 faces, 3 edges, 4 vertices). The face
   type with any subtype stands for faces. For other types subtype 0 means
   every subtype. */
typedef struct UF_UI_mask_s {
  int object_type;
  int object_subtype;
  int solid_type;
} UF_UI_mask_t, *UF_UI_mask_p_t;

#define UF_UI_SEL_NOT_A_FEATURE 0
#define UF_UI_SEL_FEATURE_ANY_EDGE 1
#define UF_UI_SEL_FEATURE_LINEAR_EDGE 2
#define UF_UI_SEL_FEATURE_ANY_FACE 20
#define UF_UI_SEL_FEATURE_SHEET_BODY 35
#define UF_UI_SEL_FEATURE_SOLID_BODY 36

/* Scopes: which parts the objects may come from. */
#define UF_UI_SEL_SCOPE_WORK_PART 1
#define UF_UI_SEL_SCOPE_ANY_IN_ASSEMBLY 2
#define UF_UI_SEL_SCOPE_WORK_PART_AND_OCC 3

typedef struct UF_UI_selection_options_s {
  int num_mask_triples;
  UF_UI_mask_p_t mask_triples;
  int scope;
} UF_UI_selection_options_t, *UF_UI_selection_options_p_t;

/* A selection in progress (of a selection dialog or of a UIStyler dialog). */
typedef struct UF_UI_selection_s *UF_UI_selection_p_t;

typedef enum {
  UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC = 0,
  UF_UI_SEL_MASK_ENABLE_SPECIFIC = 1,
  UF_UI_SEL_MASK_DISABLE_SPECIFIC = 2,
  UF_UI_SEL_MASK_ALL_AND_DISABLE_SPECIFIC = 3
} UF_UI_sel_mask_action_t;

#define UF_UI_SEL_REJECT 0
#define UF_UI_SEL_ACCEPT 1
#define UF_UI_SEL_FAILURE 0
#define UF_UI_SEL_SUCCESS 1

/* Filter: UF_UI_SEL_ACCEPT or UF_UI_SEL_REJECT for an object that the mask
   lets through; type holds its type, subtype and detail. */
typedef int (*UF_UI_sel_filter_fn_t)(tag_t object, int type[3], void *user_data, UF_UI_selection_p_t select);
/* Selection callback: objects just selected and deselected; answers
   UF_UI_CB_CONTINUE_DIALOG or UF_UI_CB_EXIT_DIALOG. */
typedef int (*UF_UI_sel_cb_fn_t)(int num_selected, tag_p_t selected_objects, int num_deselected,
                                 tag_p_t deselected_objects, void *user_data, UF_UI_selection_p_t select);
/* Initialisation of a selection dialog: mask, procedures, preselection;
   answers UF_UI_SEL_SUCCESS or UF_UI_SEL_FAILURE (the dialog does not open). */
typedef int (*UF_UI_sel_init_fn_t)(UF_UI_selection_p_t select, void *user_data);

/* One object. *response: UF_UI_BACK, UF_UI_CANCEL, UF_UI_OK (no object) or
   UF_UI_OBJECT_SELECTED with *object highlighted, the cursor position and
   the view. */
KX_HOST_API int UF_UI_select_single(const char *message, UF_UI_selection_options_p_t options, int *response,
                                    tag_t *object, double cursor[3], tag_t *view);
/* Several objects. On UF_UI_OK *objects (host memory, free with UF_free;
   NULL when *count is 0) holds them highlighted, in pick order. */
KX_HOST_API int UF_UI_select_by_class(const char *message, UF_UI_selection_options_p_t options, int *response,
                                      int *count, tag_t **objects);
/* Selection dialogs set up by init_proc (may be NULL) through the
   UF_UI_set_sel_* calls on the selection it is given; scope 0 or less keeps
   the work part's scope. An init_proc answering UF_UI_SEL_FAILURE fails the
   call with UF_err_dialog, nothing asked. The class dialog starts from what
   init_proc preselected and answers as UF_UI_select_by_class; the single
   dialog starts empty and answers as UF_UI_select_single. */
KX_HOST_API int UF_UI_select_with_class_dialog(const char *message, const char *title, int scope,
                                               UF_UI_sel_init_fn_t init_proc, void *user_data, int *response,
                                               int *count, tag_t **objects);
KX_HOST_API int UF_UI_select_with_single_dialog(const char *message, const char *title, int scope,
                                                UF_UI_sel_init_fn_t init_proc, void *user_data, int *response,
                                                tag_t *object, double cursor[3], tag_t *view);

/* The calls below work on the selection of an open dialog, handed to its
   init_proc, filter or callback; any other handle fails with
   UF_err_bad_parameter_number_1. */
/* Changes the mask by the action (another action:
   UF_err_bad_parameter_number_2). The first enabling narrows the
   unrestricted start to what it names; num_triples negative, or triples
   NULL with some: UF_err_bad_parameter_number_3. */
KX_HOST_API int UF_UI_set_sel_mask(UF_UI_selection_p_t select, UF_UI_sel_mask_action_t action, int num_triples,
                                   UF_UI_mask_p_t mask_triples);
/* Sets the filter and the callback (either may be NULL) and their data. */
KX_HOST_API int UF_UI_set_sel_procs(UF_UI_selection_p_t select, UF_UI_sel_filter_fn_t filter_proc,
                                    UF_UI_sel_cb_fn_t sel_cb, void *user_data);
/* Adds objects not in the list yet, at its end, highlighting them when
   asked; all or none: an object that is not live fails the call with
   UF_err_invalid_tag; count negative, or objects NULL with some:
   UF_err_bad_parameter_number_2. */
KX_HOST_API int UF_UI_add_to_sel_list(UF_UI_selection_p_t select, int count, tag_t *objects, logical highlight);
/* *objects in host memory (free with UF_free), NULL when *count is 0. */
KX_HOST_API int UF_UI_ask_sel_object_list(UF_UI_selection_p_t select, int *count, tag_t **objects);
/* Empties the list, taking the highlight off its live objects when asked. */
KX_HOST_API int UF_UI_remove_all_from_sel_list(UF_UI_selection_p_t select, logical unhighlight);
/* The view and absolute position of the last pick. */
KX_HOST_API int UF_UI_ask_sel_cursor_pos(UF_UI_selection_p_t select, tag_t *view, double cursor[3]);

/* ---- Navigator and operation editor */

/* Writes "[navigator] refreshed" to the transcript. */
KX_HOST_API int UF_UI_ONT_refresh(void);
/* Opens every node of the operation navigator's view; writes
   "[navigator] expanded" to the transcript. */
KX_HOST_API int UF_UI_ONT_expand_view(void);
/* The nodes chosen in the operation navigator: operations, groups and tools
   that the answer "pick QUERY [; QUERY ...]" names (name NAME ...), in its
   order; none on Cancel. *nodes in host memory (free with UF_free), NULL
   when *count is 0. */
KX_HOST_API int UF_UI_ONT_ask_selected_nodes(int *count, tag_t **nodes);
/* Opens the editor of an operation; *response UF_UI_DIALOG_OK or
   UF_UI_DIALOG_CANCEL (response may be NULL). With the CAM module loaded the
   answers "show" (the parameters by index, to the transcript) and
   "set INDEX VALUE" edit the object; Cancel takes the edits back. */
KX_HOST_API int UF_UI_PARAM_edit_object(tag_t object, int *response);

#endif
