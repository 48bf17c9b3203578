/* The dialog frame shared by the two attribute-scheme commands. The list
   of part files lives for one run of the command (the library is unloaded
   after it) and is freed when the command ends. List rows and list entries
   are kept in the same order, so a row is found by its number. */
#define UF_CALL_SOURCE "foreign_tag_frame"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "foreign_tag_outbound_dlg_items.h"
#include "dialog_runner.h"
#include "multi_document_chooser.h"
#include "my_func.h"
#include "tag_scheme_frame.h"
#include "tag_schemes.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

/* Both dialogs carry the same item ids; the outbound dialog's names them. */
#define RADIO_ITEM FOREIGN_TAG_OUTBOUND_RADIO_0
#define LIST_ITEM FOREIGN_TAG_OUTBOUND_MULTI_LIST_3
#define BANNER "( Kelto software, kelto@kelto.cn )"
#define PART_FILTER "UG Part Files (*.prt)|*.prt|All Files (*.*)|*.*||"

static const tag_scheme_command *s_command;

static const char *source(void) { return s_command ? s_command->source : UF_CALL_SOURCE; }

/* ---- the remembered scheme, 4 bytes as stored ---- */

typedef struct tag_scheme_state {
  int scheme; /* RADIO_0: 0 Chinese, 1 UP_, 2 ELE_, 3 English words */
} tag_scheme_state;
static_assert(sizeof(tag_scheme_state) == 4, "the stored record is 4 bytes");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kStateFields[] = {
    MY_INT_FIELD(RADIO_ITEM, tag_scheme_state, scheme, 0, 3, 0, 0),
};
static tag_scheme_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kStateFields, 1, &s_state, sizeof s_state, 0};

static void scheme_defaults(MY_dialog *dialog) {
  (void)dialog;
  memset(&s_state, 0, sizeof s_state);
}

/* The banner on the cue line once the remembered scheme is shown. */
static int scheme_shown(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog, (void)data;
  UF_STYLER_item_value_type_t cue;
  memset(&cue, 0, sizeof cue);
  cue.item_id = UF_STYLER_DIALOG_INDEX;
  cue.item_attr = UF_STYLER_CUE;
  cue.value.string = (char *)BANNER;
  UF_CALL_AS(source(), UF_STYLER_set_value(dialog_id, &cue));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- the bodies of the displayed part ---- */

int collect_shown_solids(tag_t **bodies, int *count) {
  *bodies = NULL;
  *count = 0;
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG) return 0;
  tag_t body = NULL_TAG;
  while ((body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) != NULL_TAG) {
    int type = 0, subtype = 0, body_type = 0;
    if (UF_CALL_AS(source(), UF_OBJ_ask_type_and_subtype(body, &type, &subtype)) != 0 || subtype != 0) continue;
    if (UF_CALL_AS(source(), UF_MODL_ask_body_type(body, &body_type)) != 0 || body_type != UF_MODL_SOLID_BODY)
      continue;
    tag_t *grown = (tag_t *)realloc(*bodies, (size_t)(*count + 1) * sizeof(tag_t));
    if (!grown) {
      free(*bodies);
      *bodies = NULL;
      *count = 0;
      MY_show_message("内存不够，无法分配!");
      return 0;
    }
    *bodies = grown;
    (*bodies)[(*count)++] = body;
  }
  return 1;
}

int convert_part_tags(int dialog_id) {
  const int failed_items = MY_dlg_item_failures();
  int scheme = MY_dlg_ask_int(source(), dialog_id, RADIO_ITEM);
  /* a scheme that could not be read would convert with another one */
  if (MY_dlg_item_failures() != failed_items) return 0;
  tag_t *bodies = NULL;
  int count = 0;
  if (!collect_shown_solids(&bodies, &count)) return 0;
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL_AS(source(), UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0 || mark == 0) {
    free(bodies);
    return 0;
  }
  /* A value that could not be read or written would leave a body with part
     of its data, or a value of 0 for one it has: the conversion is taken
     back whole (each failure is in the listing). */
  const int failed_calls = MY_reported_call_failures(), unwritten = MY_scheme_unwritten_titles();
  const int converted = s_command && s_command->convert ? s_command->convert(scheme, bodies, count) : 1;
  free(bodies);
  if (!converted || MY_reported_call_failures() != failed_calls || MY_scheme_unwritten_titles() != unwritten) {
    UF_CALL_AS(source(), UF_UNDO_undo_to_mark(mark, NULL));
    return 0;
  }
  return 1;
}

/* ---- the part-file list ---- */

typedef struct listed_part {
  char name[TAG_LIST_NAME_BUFSIZE];   /* without folder and last extension */
  char folder[TAG_LIST_PATH_BUFSIZE]; /* without the closing backslash */
  char path[TAG_LIST_PATH_BUFSIZE];
  struct listed_part *next;
} listed_part;

/* One run's working state: reset at the entry, so that a run starts clean
   whatever an earlier run of the loaded library left. */
typedef struct scheme_run {
  listed_part *list;
} scheme_run;

static scheme_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
  memset(&s_state, 0, sizeof s_state);
  MY_dlg_record_forget(&s_record);
}

void tag_frame_begin(const tag_scheme_command *command) {
  s_command = command;
  run_reset();
}

void tag_frame_end(void) {
  while (s_run.list) {
    listed_part *next = s_run.list->next;
    free(s_run.list);
    s_run.list = next;
  }
  s_command = NULL;
}

static int list_length(void) {
  int n = 0;
  for (const listed_part *p = s_run.list; p; p = p->next) ++n;
  return n;
}

static listed_part *list_entry(int index) {
  listed_part *p = s_run.list;
  while (p && index-- > 0) p = p->next;
  return p;
}

/* The rows of the list as the dialog shows them: name, "(prt)", folder\. */
static void show_list_rows(int dialog_id) {
  int n = list_length();
  char(*rows)[TAG_LIST_NAME_BUFSIZE + TAG_LIST_PATH_BUFSIZE + 16] =
      (char(*)[TAG_LIST_NAME_BUFSIZE + TAG_LIST_PATH_BUFSIZE + 16])calloc((size_t)(n > 0 ? n : 1), sizeof *rows);
  const char **texts = (const char **)calloc((size_t)(n > 0 ? n : 1), sizeof(char *));
  if (!rows || !texts) {
    free(rows);
    free(texts);
    MY_show_message("内存不够，无法分配!");
    return;
  }
  int i = 0;
  for (const listed_part *p = s_run.list; p; p = p->next, ++i) {
    size_t len = strlen(p->folder);
    const char *close = (len > 0 && p->folder[len - 1] == '\\') ? "" : "\\";
    snprintf(rows[i], sizeof rows[i], "%s  (prt)  %s%s", p->name, p->folder, close);
    texts[i] = rows[i];
  }
  MY_dlg_set_entries(source(), dialog_id, LIST_ITEM, texts, n);
  free(rows);
  free(texts);
}

/* Splits a chosen path into folder and name; 0 when it has no backslash,
   no point in its file name, or parts too long for the entry. */
static int split_part_path(const char *path, listed_part *entry) {
  const char *slash = strrchr(path, '\\');
  if (!slash) return 0;
  const char *file = slash + 1;
  const char *dot = strrchr(file, '.');
  if (!dot) return 0;
  size_t folder_len = (size_t)(slash - path), name_len = (size_t)(dot - file);
  if (folder_len >= sizeof entry->folder || name_len >= sizeof entry->name || strlen(path) >= sizeof entry->path)
    return 0;
  memcpy(entry->folder, path, folder_len);
  entry->folder[folder_len] = '\0';
  memcpy(entry->name, file, name_len);
  entry->name[name_len] = '\0';
  strcpy(entry->path, path);
  return 1;
}

static int already_listed(const listed_part *entry) {
  for (const listed_part *p = s_run.list; p; p = p->next)
    if (strcmp(p->folder, entry->folder) == 0 && strcmp(p->name, entry->name) == 0) return 1;
  return 0;
}

static void append_entry(listed_part *entry) {
  listed_part **end = &s_run.list;
  while (*end) end = &(*end)->next;
  *end = entry;
}

static void add_part_files(int dialog_id) {
  static char chosen[MULTI_DOCUMENT_SLOTS][MULTI_DOCUMENT_PATH_BUFSIZE];
  int count = 0;
  if (!multi_document_chooser(&count, chosen, PART_FILTER) || count <= 0) return;
  for (int i = 0; i < count; ++i) {
    char message[MULTI_DOCUMENT_PATH_BUFSIZE + 100];
    listed_part *entry = (listed_part *)calloc(1, sizeof *entry);
    if (!entry) {
      MY_show_message("内存不够，无法分配!");
      break;
    }
    if (!split_part_path(chosen[i], entry)) {
      snprintf(message, sizeof message, "选择的 %s 错误!", chosen[i]);
      MY_show_message(message);
      free(entry);
    } else if (already_listed(entry)) {
      snprintf(message, sizeof message, "文件名为 %s 的文件已存在列表中, 不需要再加。", chosen[i]);
      MY_show_message(message);
      free(entry);
    } else {
      append_entry(entry);
    }
  }
  show_list_rows(dialog_id);
}

/* The selected rows of the list, ascending; *rows in host memory the caller
   frees with UF_free... or NULL with *count 0. */
static int *selected_rows(int dialog_id, int *count) {
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = LIST_ITEM;
  data.item_attr = UF_STYLER_LIST_INDICES;
  *count = 0;
  if (UF_CALL_AS(source(), UF_STYLER_ask_value(dialog_id, &data)) != 0) return NULL;
  int *rows = NULL;
  if (data.count > 0 && data.value.integers) {
    rows = (int *)malloc((size_t)data.count * sizeof(int));
    if (rows) {
      memcpy(rows, data.value.integers, (size_t)data.count * sizeof(int));
      *count = data.count;
    }
  }
  UF_STYLER_free_value(&data);
  return rows;
}

static void select_row(int dialog_id, int row) {
  MY_dlg_set_int(source(), dialog_id, LIST_ITEM, -1);
  MY_dlg_set_int(source(), dialog_id, LIST_ITEM, row);
}

/* Makes the part of the path the displayed and work part: the loaded part
   of that name, or the part opened from the file; NULL_TAG when neither. */
static tag_t show_part_file(const char *path) {
  tag_t part = NULL_TAG;
  if (UF_PART_is_loaded(path)) {
    part = UF_PART_ask_part_tag(path);
  } else {
    UF_PART_load_status_t status;
    memset(&status, 0, sizeof status);
    if (UF_CALL_AS(source(), UF_PART_open(path, &part, &status)) != 0) part = NULL_TAG;
    UF_PART_free_load_status(&status);
  }
  if (part == NULL_TAG) return NULL_TAG;
  if (UF_CALL_AS(source(), UF_PART_set_display_part(part)) != 0) return NULL_TAG;
  UF_CALL_AS(source(), UF_ASSEM_set_work_part(part));
  return part;
}

/* Closes a part the list run is done with; one with changes that are not
   saved stays loaded, so nothing of it is lost. */
static void close_if_saved(tag_t part) {
  if (part == NULL_TAG || UF_PART_is_modified(part)) return;
  UF_CALL_AS(source(), UF_PART_close(part, 0, 1));
}

static void run_part_list(int dialog_id) {
  if (!s_run.list) {
    MY_show_message("图档列表中没有图档, 请选择图档!");
    return;
  }
  tag_t start = UF_PART_ask_display_part();
  int row = 0, failed = 0;
  for (const listed_part *p = s_run.list; p; p = p->next, ++row) {
    tag_t previous = UF_PART_ask_display_part();
    tag_t part = show_part_file(p->path);
    if (part != NULL_TAG) {
      if (previous != part && previous != start) close_if_saved(previous);
      UF_CALL_AS(source(), UF_DISP_refresh());
      /* a part whose conversion was taken back is not saved */
      if (!convert_part_tags(dialog_id) || UF_CALL_AS(source(), UF_PART_save()) != 0) ++failed;
    } else {
      ++failed;
    }
    select_row(dialog_id, row);
  }
  tag_t shown = UF_PART_ask_display_part();
  if (start != NULL_TAG && shown != start) {
    if (UF_CALL_AS(source(), UF_PART_set_display_part(start)) == 0) {
      UF_CALL_AS(source(), UF_ASSEM_set_work_part(start));
      close_if_saved(shown);
    }
  }
  /* after a failure (each said) the run is not "done" */
  if (failed == 0) MY_show_message("完 成!");
}

void tag_frame_part_button(int dialog_id, int button) {
  if (button == 0) add_part_files(dialog_id);
  else if (button == 1) run_part_list(dialog_id);
}

/* Removes the entries of the selected rows (by row number: two entries of
   the same name in different folders stay told apart). */
static void remove_selected(int dialog_id) {
  int count = 0;
  int *rows = selected_rows(dialog_id, &count);
  for (int i = count - 1; i >= 0; --i) {
    /* highest row first, so the lower row numbers still hold */
    int highest = i;
    for (int j = 0; j < i; ++j)
      if (rows[j] > rows[highest]) highest = j;
    int r = rows[highest];
    rows[highest] = rows[i];
    listed_part **link = &s_run.list;
    for (int k = 0; *link && k < r; ++k) link = &(*link)->next;
    if (*link) {
      listed_part *gone = *link;
      *link = gone->next;
      free(gone);
    }
  }
  free(rows);
  UF_CALL_AS(source(), UF_DISP_refresh());
  show_list_rows(dialog_id);
}

static void show_selected(int dialog_id) {
  int count = 0;
  int *rows = selected_rows(dialog_id, &count);
  listed_part *entry = count > 0 ? list_entry(rows[0]) : NULL;
  free(rows);
  if (entry && entry->path[0] != '\0') show_part_file(entry->path);
}

void tag_frame_list_button(int dialog_id, int button) {
  if (button == 0) remove_selected(dialog_id);
  else if (button == 1) show_selected(dialog_id);
}

/* ---- the dialog, the same for both commands ---- */

static int close_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

static int convert_shown_part_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog, (void)data;
  if (convert_part_tags(dialog_id)) MY_show_message("完 成!");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int part_files_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  tag_frame_part_button(dialog_id, data->value.integer);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int open_listed_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog, (void)data;
  tag_frame_list_button(dialog_id, 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int list_buttons_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  tag_frame_list_button(dialog_id, data->value.integer);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {FOREIGN_TAG_OUTBOUND_BLO_1, UF_STYLER_ACTIVATE_CB, convert_shown_part_step},
    {FOREIGN_TAG_OUTBOUND_BLO_2, UF_STYLER_ACTIVATE_CB, part_files_step},
    {FOREIGN_TAG_OUTBOUND_MULTI_LIST_3, UF_STYLER_DOUBLE_CLICK_CB, open_listed_step},
    {FOREIGN_TAG_OUTBOUND_BLO_4, UF_STYLER_ACTIVATE_CB, list_buttons_step},
};

void tag_frame_run_dialog(const tag_scheme_command *command, const char *dialog_file) {
  tag_frame_begin(command);
  s_record.source = source();
  /* The scheme is remembered when the dialog closes (a file not written
     whole is removed: the next dialog starts at 0); OK and Cancel close,
     Apply leaves it open. */
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = source();
  dialog.dialog_file = dialog_file;
  dialog.record = &s_record;
  dialog.state_file = TAG_SCHEME_STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = scheme_defaults;
  dialog.open = scheme_shown;
  dialog.cancel = close_step;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  dialog.flags = MY_DIALOG_DROP_TORN_SAVE;
  MY_dialog_run(&dialog);
  tag_frame_end();
}
