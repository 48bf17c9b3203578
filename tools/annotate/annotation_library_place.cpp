/* Places drafting notes whose texts come from four note libraries (plain
   text files of the configuration): a picked line goes into the edit box,
   where it can be changed, and is placed as a note following the cursor,
   with or without a leader, in the chosen colour, font, height and ratio.
   The dialog also opens a library in the text editor, adds the edited text
   to a library, moves the note just placed by a step, opens a sheet of the
   part and copies picked notes and labels onto several sheets.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\other_def\note_lib_1.def to _4.def (and appends to them),
   D:\kx_conf\lang\annotation_library_place.txt; reads and writes
   D:\kx_conf\temp\annotation_library_place.dat (the dialog's values); starts
   D:\kx_conf\exe\wordpad.exe on a library when it is there. */
#define UF_CALL_SOURCE "annotation_library_place"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "annotation_library_place_dlg_items.h"
#include "blanklib.h"
#include "call_report.h"
#include "dialog_runner.h"
#include "kx_win.h"
#include "my_func.h"
#include "sheet_library.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define CATALOGUE FRAME_LANG_DIR "\\annotation_library_place.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\annotation_library_place.dat"
#define LIBRARY_FILE FRAME_CONF_DIR "\\other_def\\note_lib_%d.def"
#define EDITOR_PROGRAM FRAME_CONF_DIR "\\exe\\wordpad.exe"
#define DEFAULT_FONT "blockfont (中文岚拓)"
#define LIBRARIES 4
#define ALL_LIBRARIES 4          /* OPTION_0: every library in turn */
#define LIBRARY_LINE_MAX 498     /* a longer line goes on as the next entry */
#define LABEL_LINES_MAX 50
#define I(id) ANNOTATION_LIBRARY_PLACE_##id

/* ---- The dialog's remembered record (144 bytes) ----------------------------- */

typedef struct note_library_state {
  char font_name[100];   /* OPTION_24: the chosen entry's text, "" for the first */
  int library;           /* OPTION_0: 0..3 one library, 4 all */
  int place_on_pick;     /* TOGGLE_1 */
  int colour;            /* CTOL_12 */
  int arrow;             /* OPTION_14: 0..4 */
  int leader;            /* TOGGLE_18 */
  double height;         /* REAL_10 */
  double ratio;          /* REAL_11 */
  double step;           /* REAL_9 */
} note_library_state;
static_assert(offsetof(note_library_state, library) == 100, "library at 100");
static_assert(offsetof(note_library_state, height) == 120, "height at 120");
static_assert(sizeof(note_library_state) == 144, "144-byte record");

#define S note_library_state
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(NULL, S, font_name, 0),
    MY_INT_FIELD(I(OPTION_0), S, library, 0, ALL_LIBRARIES, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_1), S, place_on_pick, 1, 0),
    MY_INT_FIELD(I(CTOL_12), S, colour, 1, 216, 101, 0),
    MY_INT_FIELD(I(OPTION_14), S, arrow, 0, 4, 2, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_18), S, leader, 0, 0),
    MY_REAL_FIELD(I(REAL_10), S, height, 0.001, 1e4, 3.5, 0),
    MY_REAL_FIELD(I(REAL_11), S, ratio, 0.001, 100, 0.65, 0),
    MY_REAL_FIELD(I(REAL_9), S, step, -1e4, 1e4, 0.5, 0),
};
#undef S
#define COUNT(a) (int)(sizeof(a) / sizeof((a)[0]))

static note_library_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, COUNT(kFields), &s_state, sizeof s_state, 0};

/* ---- Run state ------------------------------------------------------------------ */

/* One library's entries in file order. */
typedef struct note_library {
  char (*lines)[LIBRARY_LINE_MAX + 1];
  int count, capacity;
} note_library;

/* One named drawing sheet of the part. */
typedef struct sheet_entry {
  tag_t sheet;
  char name[388];
} sheet_entry;

typedef struct note_run {
  note_library libraries[LIBRARIES];
  sheet_entry *sheets;
  int sheet_count;
  blank_font_menu fonts;
  int font;              /* the font number of the option used last */
  tag_t last_note;       /* the note or label placed last */
} note_run;

static note_run *s_run;

static void show_catalogue_text(const char *key) {
  char text[FRAME_TEXT_BUFSIZE];
  if (read_lang_text(key, text, CATALOGUE)) MY_show_message(text);
}

/* "%s %s %s" of two catalogue texts around a middle text. */
static void show_around(const char *before_key, const char *middle, const char *after_key, const char *format) {
  char before[FRAME_TEXT_BUFSIZE], after[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(before_key, before, CATALOGUE) || !read_lang_text(after_key, after, CATALOGUE)) return;
  char message[2 * FRAME_TEXT_BUFSIZE + MAX_FSPEC_SIZE + 8];
  snprintf(message, sizeof message, format, before, middle, after);
  MY_show_message(message);
}

static void library_path(int library, char *out, size_t size) { snprintf(out, size, LIBRARY_FILE, library + 1); }

/* ---- The libraries ----------------------------------------------------------------- */

static void library_free(note_library *lib) {
  free(lib->lines);
  memset(lib, 0, sizeof *lib);
}

static int library_add(note_library *lib, const char *text) {
  if (lib->count == lib->capacity) {
    int capacity = lib->capacity ? 2 * lib->capacity : 16;
    void *grown = realloc(lib->lines, sizeof(lib->lines[0]) * (size_t)capacity);
    if (!grown) return 0;
    lib->lines = (char (*)[LIBRARY_LINE_MAX + 1])grown;
    lib->capacity = capacity;
  }
  MY_copy_text(lib->lines[lib->count++], LIBRARY_LINE_MAX + 1, text);
  return 1;
}

/* A library line as the list shows it: lines holding "#" and empty ones are
   passed over; leading blanks and trailing line ends and blanks go. 0 when
   nothing is left. */
static int note_library_line(const char *raw, char *out, size_t size) {
  if (strchr(raw, '#')) return 0;
  while (*raw == ' ' || *raw == '\t') ++raw;
  MY_copy_text(out, size, raw);
  size_t n = strlen(out);
  while (n > 0 && (out[n - 1] == '\n' || out[n - 1] == '\r' || out[n - 1] == ' ' || out[n - 1] == '\t')) out[--n] = '\0';
  return n > 0;
}

/* Reads one library file into its list (emptied first). 0 when the file
   cannot be opened (nothing read) or memory runs out (what was read stays),
   after the message of the catalogue texts named by prefix. */
static int read_library(int library, const char *prefix) {
  note_library *lib = &s_run->libraries[library];
  library_free(lib);
  char path[MAX_FSPEC_SIZE + 1];
  library_path(library, path, sizeof path);
  FILE *file = kx_fopen(path, "r");
  char before[64], after[64], memory[64];
  snprintf(before, sizeof before, "%s_01:", prefix);
  snprintf(after, sizeof after, "%s_02:", prefix);
  snprintf(memory, sizeof memory, "%s_03:", prefix);
  if (!file) {
    show_around(before, path, after, "%s %s %s");
    return 0;
  }
  char raw[LIBRARY_LINE_MAX + 1], line[LIBRARY_LINE_MAX + 1];
  int ok = 1;
  while (ok && fgets(raw, sizeof raw, file))
    if (note_library_line(raw, line, sizeof line) && !library_add(lib, line)) {
      show_catalogue_text(memory);
      ok = 0;
    }
  fclose(file);
  return ok;
}

/* All four at start; the first file that cannot be opened stops the
   reading, the later libraries stay empty. */
static void read_note_data_to_lis(void) {
  for (int n = 0; n < LIBRARIES; ++n)
    if (!read_library(n, "read_note_data_to_lis")) return;
}

static void fill_note_list(int dialog_id) {
  int library = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0));
  int first = library == ALL_LIBRARIES ? 0 : library, last = library == ALL_LIBRARIES ? LIBRARIES - 1 : library;
  int total = 0;
  for (int n = first; n <= last && n >= 0 && n < LIBRARIES; ++n) total += s_run->libraries[n].count;
  const char **rows = (const char **)calloc((size_t)(total > 0 ? total : 1), sizeof(char *));
  if (!rows) return;
  int k = 0;
  for (int n = first; n <= last && n >= 0 && n < LIBRARIES; ++n)
    for (int i = 0; i < s_run->libraries[n].count; ++i) rows[k++] = s_run->libraries[n].lines[i];
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(LIST_6), rows, k);
  free(rows);
}

/* ---- Sheets ------------------------------------------------------------------------ */

static void get_existent_shee(int dialog_id) {
  int count = 0;
  tag_t *drawings = NULL;
  if (UF_CALL(UF_DRAW_ask_drawings(&count, &drawings)) != 0) return;
  s_run->sheets = (sheet_entry *)calloc((size_t)(count > 0 ? count : 1), sizeof(sheet_entry));
  if (!s_run->sheets) {
    show_catalogue_text("get_existent_shee_01:");
    UF_free(drawings);
    return;
  }
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (MY_read_object_name(drawings[i], name) <= 0 || !name[0]) continue;
    sheet_entry *e = &s_run->sheets[s_run->sheet_count++];
    e->sheet = drawings[i];
    MY_copy_text(e->name, sizeof e->name, name);
  }
  UF_free(drawings);
  const char **rows = (const char **)calloc((size_t)(s_run->sheet_count + 1), sizeof(char *));
  if (!rows) return;
  for (int i = 0; i < s_run->sheet_count; ++i) rows[i] = s_run->sheets[i].name;
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(MULTI_LIST_7), rows, s_run->sheet_count);
  free(rows);
}

static const sheet_entry *sheet_named(const char *name) {
  for (int i = 0; i < s_run->sheet_count; ++i)
    if (strcmp(s_run->sheets[i].name, name) == 0) return &s_run->sheets[i];
  return NULL;
}

/* Whether the drafting application shows a drawing. */
static int drawing_shown(void) {
  int app = 0, state = UF_DRAW_MODEL_DISPLAY;
  UF_CALL(UF_ask_application_module(&app));
  UF_CALL(UF_DRAW_ask_display_state(&state));
  return app == UF_APP_DRAFTING && state == UF_DRAW_DRAWING_DISPLAY;
}

/* ---- Creating notes --------------------------------------------------------------- */

typedef struct drafting_prefs {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[27], diameter[27];
} drafting_prefs;

static int ask_prefs(drafting_prefs *p) {
  return UF_CALL(UF_DRF_ask_preferences(p->mpi, p->mpr, p->radius, p->diameter)) == 0;
}
static void set_prefs(drafting_prefs *p) { UF_CALL(UF_DRF_set_preferences(p->mpi, p->mpr, p->radius, p->diameter)); }

/* Legible sizes for a part that has none. */
static void fix_small_sizes(drafting_prefs *p) {
  if (p->mpr[UF_DRF_MPR_ARROW_LENGTH] < 0.01) p->mpr[UF_DRF_MPR_ARROW_LENGTH] = 3.175;
  if (p->mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] < 0.01) p->mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] = 1.2;
}

/* What the placement's motion callback works with. */
typedef struct placement {
  int dialog_id;
  double leader_end[3];
  int drawing;           /* positions on the sheet, else in the WCS */
  tag_t wcs;
} placement;

/* The chosen font becomes the drafting text font (option 0 leaves it). */
static void take_dialog_font(int dialog_id) {
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_24));
  if (entry >= 1 && entry <= s_run->fonts.count) s_run->font = s_run->fonts.font[entry - 1];
  set_drf_text_font(entry >= 1 && entry <= s_run->fonts.count ? entry : 0, s_run->font);
}

/* The arrow preferences of an arrow choice: the first and second arrow
   slots; choice 0 keeps the part's. */
static void note_arrow_preferences(int arrow, int *mpi29, int *mpi39) {
  /* choice | first arrow | second arrow */
  static const int kArrows[5][2] = {{0, 0}, {1, 2}, {1, 1}, {4, 2}, {4, 1}};
  if (arrow < 1 || arrow > 4) return;
  *mpi29 = kArrows[arrow][0];
  *mpi39 = kArrows[arrow][1];
}

/* The note of the edit box at a position, with the dialog's lettering; the
   preferences as they were after it (the font chosen stays). NULL_TAG when
   nothing was made. */
static tag_t create_not(const placement *p, const double position[3]) {
  char text[FRAME_DIALOG_TEXT_MAX];
  MY_dlg_ask_text(UF_CALL_SOURCE, p->dialog_id, I(WIDE_S_10), text, sizeof text);
  if (!text[0]) {
    show_catalogue_text("create_note_cal_01:");
    return NULL_TAG;
  }
  int colour = MY_dlg_ask_int(UF_CALL_SOURCE, p->dialog_id, I(CTOL_12));
  int arrow = MY_dlg_ask_int(UF_CALL_SOURCE, p->dialog_id, I(OPTION_14));
  int leader = MY_dlg_ask_int(UF_CALL_SOURCE, p->dialog_id, I(TOGGLE_18));
  double height = MY_dlg_ask_real(UF_CALL_SOURCE, p->dialog_id, I(REAL_10));
  double ratio = MY_dlg_ask_real(UF_CALL_SOURCE, p->dialog_id, I(REAL_11));
  take_dialog_font(p->dialog_id);
  drafting_prefs kept, working;
  UF_DRF_lettering_preferences_t kept_lettering, lettering;
  int have_prefs = ask_prefs(&kept);
  int have_lettering = UF_CALL(UF_DRF_ask_lettering_preferences(&kept_lettering)) == 0;
  if (have_lettering) {
    lettering = kept_lettering;
    lettering.general_text.size = height;
    lettering.general_text.cspace_factor = 0.1;
    lettering.general_text.aspect_ratio = ratio;
    lettering.dimension_text.angle = 0;
    UF_CALL(UF_DRF_set_lettering_preferences(&lettering));
  }
  working = kept;
  fix_small_sizes(&working);
  double at[3] = {position[0], position[1], position[2]};
  tag_t note = NULL_TAG;
  char *lines[1] = {text};
  if (leader) {
    double end[3] = {p->leader_end[0], p->leader_end[1], p->leader_end[2]};
    if (!p->drawing) {
      abs_to_wcsr(p->wcs, p->leader_end, end);
      at[2] = end[2];
    }
    note_arrow_preferences(arrow, &working.mpi[UF_DRF_MPI_FIRST_ARROW], &working.mpi[UF_DRF_MPI_SECOND_ARROW]);
    working.mpi[UF_DRF_MPI_LABEL_LEADER_SIDE] = end[0] > at[0] ? 2 : 1;
    /* The leader's and the other annotation parts' colours (the first of
       each colour, font, width three from the leader on) and the text's. */
    static const int colour_prefs[] = {UF_DRF_MPI_LEADER_COLOR, 44, 47, 50, 53, 56, UF_DRF_MPI_TEXT_COLOR};
    for (int i : colour_prefs) working.mpi[i] = colour;
    if (have_prefs) set_prefs(&working);
    UF_DRF_object_t object;
    memset(&object, 0, sizeof object);
    object.object_assoc_type = 1;
    object.object_assoc_modifier = 1;
    if (UF_CALL(UF_DRF_create_label(1, lines, at, UF_DRF_leader_attach_screen, &object, end, &note)) != 0)
      note = NULL_TAG;
  } else {
    working.mpi[UF_DRF_MPI_TEXT_COLOR] = colour;
    if (have_prefs) set_prefs(&working);
    if (call_annotation_shim(1, lines, at, 0, 0, &note) != 1) note = NULL_TAG;
  }
  if (note != NULL_TAG) UF_CALL(UF_OBJ_set_line_width(note, 2));
  if (have_lettering) UF_CALL(UF_DRF_set_lettering_preferences(&kept_lettering));
  if (have_prefs) set_prefs(&kept);
  return note;
}

static void delete_last_note(void) {
  if (s_run->last_note != NULL_TAG) UF_CALL(UF_OBJ_delete_object(s_run->last_note));
  s_run->last_note = NULL_TAG;
}

/* Every cursor motion moves the note: the one of the last motion goes, a
   new one is made where the cursor is. */
static void note_follows_cursor(double screen_pos[3], UF_UI_motion_cb_data_p_t, void *data) {
  const placement *p = (const placement *)data;
  double at[3] = {screen_pos[0], screen_pos[1], screen_pos[2]};
  if (!p->drawing) abs_to_wcsr(p->wcs, screen_pos, at);
  delete_last_note();
  s_run->last_note = create_not(p, at);
}

/* Placement: the leader end when asked, then the note following the cursor
   until a click keeps it; any other answer leaves no note. */
static void sel_point_note(int dialog_id) {
  placement p;
  memset(&p, 0, sizeof p);
  p.dialog_id = dialog_id;
  if (MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_18))) {
    char cue[FRAME_TEXT_BUFSIZE];
    if (!read_lang_text("create_not_01:", cue, CATALOGUE)) return;
    int mode = 0;
    if (uc1616(cue, &mode, 0, p.leader_end) != UF_UI_POINT_GIVEN) return;
  }
  p.drawing = drawing_shown();
  if (!p.drawing && UF_CALL(UF_CSYS_ask_wcs(&p.wcs)) != 0) return;
  char cue[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("create_not_02:", cue, CATALOGUE)) return;
  s_run->last_note = NULL_TAG;
  double position[3] = {0, 0, 0};
  tag_t view = NULL_TAG;
  int response = 0;
  if (UF_CALL(UF_UI_specify_screen_position(cue, note_follows_cursor, &p, position, &view, &response)) == 0 &&
      response == UF_UI_POINT_GIVEN) {
    /* the click keeps the note where the cursor rests */
    if (s_run->last_note == NULL_TAG) note_follows_cursor(position, NULL, &p);
    return;
  }
  delete_last_note();
}

/* ---- Moving, adding, copying --------------------------------------------------------- */

static void move_last_note(int dialog_id, double dx, double dy) {
  double step = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_9));
  tag_t note = s_run->last_note;
  if (note == NULL_TAG) return;
  int type = 0, subtype = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(note, &type, &subtype)) != 0 || type != UF_drafting_entity_type ||
      (subtype != UF_draft_note_subtype && subtype != UF_draft_label_subtype))
    return;
  double origin[3];
  if (UF_CALL(UF_DRF_ask_origin(note, origin)) != 0) return;
  origin[0] += dx * step;
  origin[1] += dy * step;
  UF_CALL(UF_DRF_set_origin(note, origin));
}

static void note_add_lib(int dialog_id) {
  char text[FRAME_DIALOG_TEXT_MAX];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_10), text, sizeof text);
  if (!text[0]) {
    show_catalogue_text("note_add_lib_c_01:");
    return;
  }
  int library = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0));
  if (library < 0 || library >= LIBRARIES) {
    show_catalogue_text("note_add_lib_c_02:");
    return;
  }
  char path[MAX_FSPEC_SIZE + 1];
  library_path(library, path, sizeof path);
  FILE *file = kx_fopen(path, "a");
  if (!file) {
    show_around("note_add_lib_c_03:", path, "note_add_lib_c_04:", "%s “%s”%s");
    return;
  }
  int written = fprintf(file, "\n%s", text) > 0;
  written = fclose(file) == 0 && written;
  if (!written) {
    show_around("note_add_lib_c_03:", path, "note_add_lib_c_04:", "%s “%s”%s");
    return;
  }
  read_library(library, "read_single_note_lib_to_lis");
  fill_note_list(dialog_id);
}

/* A copy of a picked note on the sheet shown now: its own preferences, its
   first text, the same origin. */
static void recreate_note(tag_t source) {
  drafting_prefs kept, own;
  if (!ask_prefs(&kept)) return;
  if (UF_CALL(UF_DRF_ask_object_preferences(source, own.mpi, own.mpr, own.radius, own.diameter)) == 0) {
    fix_small_sizes(&own);
    double origin[3];
    int ann_data[10], type = 0, segments = 0;
    double origin_ann[3] = {0, 0, 0};
    char text[UF_DRF_MAX_TEXT_BUFSIZE] = "";
    if (UF_CALL(UF_DRF_ask_origin(source, origin)) == 0 &&
        UF_CALL(UF_DRF_ask_ann_data(source, ann_data, &type, &segments, origin_ann)) == 0 && segments > 0 &&
        UF_CALL(uc5574(1, ann_data, text)) == 0) {
      set_prefs(&own);
      char *lines[1] = {text};
      tag_t note = NULL_TAG;
      if (call_annotation_shim(1, lines, origin, 0, 0, &note) == 1 && note != NULL_TAG)
        UF_CALL(UF_OBJ_set_line_width(note, 2));
    }
  }
  set_prefs(&kept);
}

/* A copy of a picked label: its lines (at most 50), origin and leader end,
   the font and size of its text. */
static void recreate_label(tag_t source) {
  drafting_prefs kept, own;
  if (!ask_prefs(&kept)) return;
  UF_DRF_label_info_t *info = NULL;
  if (UF_CALL(UF_DRF_ask_object_preferences(source, own.mpi, own.mpr, own.radius, own.diameter)) == 0 &&
      UF_CALL(UF_DRF_ask_label_info(source, &info)) == 0 && info) {
    own.mpi[UF_DRF_MPI_TEXT_FONT] = info->font;
    own.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = info->size;
    fix_small_sizes(&own);
    int count = info->num_lines < LABEL_LINES_MAX ? info->num_lines : LABEL_LINES_MAX;
    char texts[LABEL_LINES_MAX][397];
    char *lines[LABEL_LINES_MAX];
    for (int i = 0; i < count; ++i) {
      MY_copy_text(texts[i], sizeof texts[i], info->lines[i]);
      lines[i] = texts[i];
    }
    set_prefs(&own);
    UF_DRF_object_t object;
    memset(&object, 0, sizeof object);
    object.object_assoc_type = 1;
    object.object_assoc_modifier = 1;
    tag_t label = NULL_TAG;
    if (count > 0 &&
        UF_CALL(UF_DRF_create_label(count, lines, info->origin, UF_DRF_leader_attach_screen, &object,
                                    info->leader_end, &label)) == 0)
      UF_CALL(UF_OBJ_set_line_width(label, 2));
  }
  if (info) UF_DRF_free_label_info(info);
  set_prefs(&kept);
}

/* The names of the sheets chosen in the list (host memory, UF_STYLER_free_value). */
static int chosen_sheets(int dialog_id, UF_STYLER_item_value_type_t *value) {
  memset(value, 0, sizeof *value);
  value->item_id = I(MULTI_LIST_7);
  value->item_attr = UF_STYLER_VALUE;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, value)) != 0) return 0;
  return value->count;
}

static void with_sel_note_create_to_other_shee(int dialog_id) {
  UF_STYLER_item_value_type_t chosen;
  int count = chosen_sheets(dialog_id, &chosen);
  if (count == 0) {
    show_catalogue_text("with_sel_note_create_to_other_shee_01:");
    if (chosen.count) UF_STYLER_free_value(&chosen);
    return;
  }
  if (!drawing_shown()) {
    show_catalogue_text("with_sel_note_create_to_other_shee_02:");
    UF_STYLER_free_value(&chosen);
    return;
  }
  tag_t current = NULL_TAG;
  UF_CALL(UF_DRAW_ask_current_drawing(&current));
  char prompt[FRAME_TEXT_BUFSIZE];
  tag_t *picked = NULL;
  int picked_count = 0, response = 0;
  if (read_lang_text("with_sel_note_create_to_other_shee_03:", prompt, CATALOGUE)) {
    UF_UI_mask_t masks[2] = {{UF_drafting_entity_type, UF_draft_note_subtype, 0},
                             {UF_drafting_entity_type, UF_draft_label_subtype, 0}};
    UF_UI_selection_options_t options = {2, masks, UF_UI_SEL_SCOPE_WORK_PART};
    if (UF_CALL(UF_UI_select_by_class(prompt, &options, &response, &picked_count, &picked)) != 0 ||
        response != UF_UI_OK)
      picked_count = 0;
    for (int i = 0; i < picked_count; ++i) UF_DISP_set_highlight(picked[i], 0);
  }
  for (int s = 0; s < count && picked_count > 0; ++s) {
    const sheet_entry *sheet = sheet_named(chosen.value.strings[s]);
    if (!sheet) {
      show_around("with_sel_note_create_to_other_shee_04:", chosen.value.strings[s],
                  "with_sel_note_create_to_other_shee_05:", "%s %s %s");
      continue;
    }
    if (UF_CALL(UF_DRAW_open_drawing(sheet->sheet)) != 0) continue;
    for (int i = 0; i < picked_count; ++i) {
      int type = 0, subtype = 0;
      if (UF_CALL(UF_OBJ_ask_type_and_subtype(picked[i], &type, &subtype)) != 0) continue;
      if (subtype == UF_draft_note_subtype) recreate_note(picked[i]);
      if (subtype == UF_draft_label_subtype) recreate_label(picked[i]);
    }
  }
  if (picked_count > 0 && current != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(current));
  if (picked) UF_free(picked);
  UF_STYLER_free_value(&chosen);
}

/* ---- Dialog callbacks --------------------------------------------------------------- */

static void note_library_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  MY_copy_text(s_state.font_name, sizeof s_state.font_name, DEFAULT_FONT);
  s_state.place_on_pick = 1;
  s_state.colour = 101;
  s_state.arrow = 2;
  s_state.height = 3.5;
  s_state.ratio = 0.65;
  s_state.step = 0.5;
}

static int open_note_library(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  fill_note_list(dialog_id);
  s_run->fonts.arial_first = 1;
  blank_set_font_option_menu(dialog_id, UF_CALL_SOURCE, I(OPTION_24), s_state.font_name, CATALOGUE, &s_run->fonts);
  get_existent_shee(dialog_id);
  UF_UI_set_prompt("KX 注释库: 选择注释, 按放置注释后在屏幕上点位置");
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The font is remembered by the text of its entry; the first entry by "". */
static int close_note_library(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // Without the part's font table (its read failed, listed) the menu lists
  // no font: the remembered one stays for the next run.
  if (!s_record.filled || s_run->fonts.count == 0) return UF_UI_CB_CONTINUE_DIALOG;
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_24));
  MY_copy_text(s_state.font_name, sizeof s_state.font_name,
               entry >= 1 && entry <= s_run->fonts.count ? s_run->fonts.shown[entry - 1] : "");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int stay_open(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }
static int close_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

static int library_chosen_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  fill_note_list(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The chosen library in the editor, waited for; the editor is started with
   the library's path as its one argument, never through a shell. */
static int open_lib_file_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int library = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0));
  if (library < 0 || library >= LIBRARIES) {
    show_catalogue_text("open_lib_file_c_01:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  char path[MAX_FSPEC_SIZE + 1];
  library_path(library, path, sizeof path);
  if (kx_access(EDITOR_PROGRAM, 0) == 0) {
    const char *args[1] = {path};
    kx_run_program_args(EDITOR_PROGRAM, args, 1, -1);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int note_list_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  char row[FRAME_DIALOG_TEXT_MAX] = "";
  if (data && data->value.integer >= 0)
    MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, I(LIST_6), data->value.integer, row, sizeof row);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_10), row);
  if (!MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_1))) return UF_UI_CB_CONTINUE_DIALOG;
  if (!row[0]) {
    show_catalogue_text("note_list_c_01:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  sel_point_note(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int open_sheet_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  char row[sizeof(((sheet_entry *)0)->name)] = "";
  if (data && data->value.integer >= 0)
    MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, I(MULTI_LIST_7), data->value.integer, row, sizeof row);
  const sheet_entry *sheet = sheet_named(row);
  if (sheet) UF_CALL(UF_DRAW_open_drawing(sheet->sheet));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int move_up(int id, MY_dialog *, UF_STYLER_item_value_type_p_t) { return move_last_note(id, 0, 1), UF_UI_CB_CONTINUE_DIALOG; }
static int move_down(int id, MY_dialog *, UF_STYLER_item_value_type_p_t) { return move_last_note(id, 0, -1), UF_UI_CB_CONTINUE_DIALOG; }
static int move_left(int id, MY_dialog *, UF_STYLER_item_value_type_p_t) { return move_last_note(id, -1, 0), UF_UI_CB_CONTINUE_DIALOG; }
static int move_right(int id, MY_dialog *, UF_STYLER_item_value_type_p_t) { return move_last_note(id, 1, 0), UF_UI_CB_CONTINUE_DIALOG; }

static int add_to_library_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  note_add_lib(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int place_or_copy_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  if (data && data->value.integer == 1) {
    with_sel_note_create_to_other_shee(dialog_id);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  char text[FRAME_DIALOG_TEXT_MAX];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_10), text, sizeof text);
  if (!text[0]) {
    show_catalogue_text("sel_point_note_c_01:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  sel_point_note(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(OPTION_0), UF_STYLER_ACTIVATE_CB, library_chosen_cb},
    {I(ACTION_1), UF_STYLER_ACTIVATE_CB, open_lib_file_c},
    {I(TOGGLE_1), UF_STYLER_VALUE_CHANGED_CB, open_lib_file_c},
    {I(LIST_6), UF_STYLER_ACTIVATE_CB, note_list_c},
    {I(MULTI_LIST_7), UF_STYLER_DOUBLE_CLICK_CB, open_sheet_cb},
    {I(ACTION_10), UF_STYLER_ACTIVATE_CB, move_up},
    {I(ACTION_11), UF_STYLER_ACTIVATE_CB, move_down},
    {I(ACTION_12), UF_STYLER_ACTIVATE_CB, move_left},
    {I(ACTION_13), UF_STYLER_ACTIVATE_CB, move_right},
    {I(ACTION_9), UF_STYLER_ACTIVATE_CB, add_to_library_cb},
    {I(BLO_18), UF_STYLER_ACTIVATE_CB, place_or_copy_cb},
};

static void run(void) {
  if (!restrict_nx_versio()) return;
  read_note_data_to_lis();
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, ANNOTATION_LIBRARY_PLACE_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = note_library_defaults;
  dialog.open = open_note_library;
  dialog.ok = stay_open;
  dialog.back = close_dialog;
  dialog.cancel = close_dialog;
  dialog.close = close_note_library;
  dialog.items = kItems;
  dialog.item_count = COUNT(kItems);
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  dialog.user = s_run;
  MY_dialog_run(&dialog);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  note_run *state = (note_run *)calloc(1, sizeof(note_run));
  if (!state) {
    UF_terminate();
    return;
  }
  s_run = state;
  state->font = 1;
  run();
  for (int n = 0; n < LIBRARIES; ++n) library_free(&state->libraries[n]);
  free(state->sheets);
  s_run = NULL;
  free(state);
  UF_terminate();
}
