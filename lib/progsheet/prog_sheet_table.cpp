/* The set-up sheet of the program sheets: pages from the two templates
   with their header notes and bar codes, the sheet names, the cells and
   the program table, page by page. */
#define UF_CALL_SOURCE "spark_setup_sheet_grouped"
#include <ctype.h>

#include <initializer_list>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>

#include <string>

#include "call_report.h"
#include "sheet_setting.h"
#include "kx_sheet_out.h"
#include "kx_win.h"
#include "my_func.h"
#include "prog_sheet_drawing.h"
#include "prog_elec_views.h"
#include "progsheetlib.h"
#include "sheet_code39.h"
#include "sheet_library.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"

// Used when the run brings no page1_template of its own, as PAGE2_TEMPLATE is for page2_template.
// The templates must carry the CODE_BAR_WORD notes find_code_bar_notes looks for; a page without
// them is still made, but without bar codes.
#define PAGE1_TEMPLATE FRAME_CONF_DIR "\\prog_sheet_elec_auto.prt"
#define PAGE2_TEMPLATE FRAME_CONF_DIR "\\prog_sheet_elec_auto1.prt"
// Notes beyond this many on one page are not remembered in s_page, so no group can take them and
// drop_unused_prog_bars does not reach them.
#define PROG_NAME_BARS_MAX 100

namespace {

// The page made last and its bar-code notes.
struct PageState {
  tag_t drawing;
  // NULL_TAG when the template has no such note, or once prog_sheet_code_bar has deleted it for
  // want of a value.
  tag_t part_bar, object_bar, mould_bar;
  tag_t prog_bars[PROG_NAME_BARS_MAX];
  // prog_bars_used is the index of the next free note and never passes prog_bar_count. With 5
  // notes and 2 groups drawn it is 2, and entries 2 to 4 are still to be taken or deleted.
  int prog_bar_count, prog_bars_used;
};
// Holds one page only. make_page overwrites it, so whatever is still wanted from a page's notes
// must be done before the next page is made.
PageState s_page;

// Goes straight to the catalogue. prog_sheet_text differs: it first looks in the record of texts
// read early.
bool text_of(const char *key, char text[FRAME_TEXT_BUFSIZE]) { return read_lang_text(key, text, PROGSHEET_CATALOGUE); }

// A value kept in the run's early record wins over the configuration file, so the pages draw from
// the same numbers that were checked before the post.
bool number(const prog_sheet_run *run, const char *key, double *v) { return prog_sheet_setting(run, key, v) != 0; }

// Only bytes below 0x80 are changed. The bytes of a multi-byte character are left alone, since
// altering one of them would spoil the whole character.
void upper(char *s) {
  for (; *s; ++s)
    if ((unsigned char)*s < 0x80) *s = (char)toupper((unsigned char)*s);
}

// Reads the colour fields as a run of ints that starts at cell_wireframe, with the index as the
// offset. The kCellWire to kOther values below therefore depend on the order of those fields:
// moving or inserting one there shifts the colours here.
int color_of(const prog_sheet_run *run, int which) {
  const int *c = &run->state.colors.cell_wireframe;
  return c[which];
}
enum { kCellWire = 0, kCellNote = 1, kSolidName = 4, kPartPath = 6, kOther = 8 };

// A one-line note at (x, y) with the lettering given; the lettering
// preferences are as they were afterwards.
}  // namespace

static tag_t sheet_note_made(const prog_sheet_run *run, const char *text, double x, double y, int align, double size,
                             double aspect, double spacing, int color, bool shim);

bool prog_sheet_note(const prog_sheet_run *run, const char *text, double x, double y, int align, double size,
                     double aspect, double spacing, int color, bool shim) {
  return sheet_note_made(run, text, x, y, align, size, aspect, spacing, color, shim) != NULL_TAG;
}

/* The note of prog_sheet_note, or NULL_TAG after the listing's line. */
static tag_t sheet_note_made(const prog_sheet_run *run, const char *text, double x, double y, int align, double size,
                             double aspect, double spacing, int color, bool shim) {
  // The lettering preferences belong to the session, not to one note. They are asked first,
  // changed in a copy, and put back on both the good and the failed path, so that one note's size
  // or spacing does not leak into the next.
  UF_DRF_lettering_preferences_t saved, l;
  UF_CALL(UF_DRF_ask_lettering_preferences(&saved));
  l = saved;
  l.align_position = align;
  l.stub_gap = 0;
  l.general_text.size = size;
  l.general_text.aspect_ratio = aspect;
  l.general_text.cspace_factor = spacing;
  UF_CALL(UF_DRF_set_lettering_preferences(&l));
  // The note calls take a writable char pointer, so the caller's const text is copied first. The
  // copy is bounded by this buffer, which limits how long a one-line note can be.
  char buffer[600];
  MY_copy_text(buffer, sizeof buffer, text);
  char *lines[1] = {buffer};
  double origin[3] = {x, y, 0};
  tag_t note = NULL_TAG;
  if (shim)
    call_annotation_shim(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, 0, &note);
  else if (UF_CALL(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note)) == 0)
    MY_set_line_width(note, 2);
  // A colour of 0 or less leaves the note in the colour it was made with; import_prog_dra_1 passes
  // 0 for its page number for that reason. The colour is also skipped while use_note_color is off.
  if (note != NULL_TAG && color > 0 && run->state.use_note_color) UF_CALL(UF_OBJ_set_color(note, color));
  UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  // Success is judged by the tag alone, because the shim's path gives no return code to test here.
  if (note != NULL_TAG) return note;
  char line[700];
  snprintf(line, sizeof line, "\n注释 \"%.500s\" 没有做出!", text);
  MY_write_listing_window(line);
  return NULL_TAG;
}

static void drop_unused_prog_bars(void);

bool prog_new_drawing(const char *name, double high, double width, tag_t *drawing) {
  UF_DRAW_info_t info;
  // Fields not set below must be zero rather than stack contents, since the host reads the whole
  // structure.
  memset(&info, 0, sizeof info);
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = high;
  info.size.custom_size.width = width;
  info.drawing_scale = 1.0;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  *drawing = NULL_TAG;
  // Both conditions are needed: a good return code without a tag would leave the caller nothing to
  // import the template into.
  return UF_CALL(UF_DRAW_create_drawing(name, &info, drawing)) == 0 && *drawing != NULL_TAG;
}

namespace {

bool lettered_note(const prog_sheet_run *run, const char *text, double x, double y, int align, double size,
                   double aspect, double spacing, int color, bool shim) {
  return prog_sheet_note(run, text, x, y, align, size, aspect, spacing, color, shim);
}

void import_template(const char *path) {
  UF_import_part_modes_t modes;
  memset(&modes, 0, sizeof modes);
  // Unit X and Y axes, a zero origin and a scale of 1.0 bring the template in unmoved. The note
  // positions in the configuration are meant in the template's own coordinates, so a shift here
  // would move the frame away from its notes.
  double axes[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
  tag_t group = NULL_TAG;
  UF_CALL(UF_PART_import(path, &modes, axes, origin, 1.0, &group));
}

void first_line(tag_t note, const char *text) { prog_sheet_code_bar(note, text); }

// Runs after make_page has found the page's notes. An empty part name or mould number makes
// prog_sheet_code_bar delete the note. The object bar is not filled here; prog_sheet_object_bar
// hands it out instead.
void fill_part_and_mould_bars(const prog_sheet_run *run) {
  char name[FRAME_PATH_BUFSIZE] = "";
  MY_ask_display_part_short_name(name);
  if (s_page.part_bar != NULL_TAG) first_line(s_page.part_bar, name);
  if (s_page.mould_bar != NULL_TAG) first_line(s_page.mould_bar, run->state.mould_no);
}

/* The message for a ratio key that is not above 0: the three texts of the
   catalogue around the configuration file's path. */
void show_ratio_message(const prog_sheet_run *run, const char *prefix, const char *key) {
  char t[3][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 3; ++i) {
    char name[64];
    // The three texts start at 17 for the page's prefix and at 01 for the others:
    // import_prog_dra_17 to 19, but create_space_and_not_01 to 03. A new caller's texts must
    // therefore be numbered from 01.
    snprintf(name, sizeof name, "%s%02d:", prefix, i + (strcmp(prefix, "import_prog_dra_") == 0 ? 17 : 1));
    // When one of the three texts cannot be read, the ratio message is not shown at all; the
    // caller still returns its failure.
    if (!text_of(name, t[i])) return;
  }
  char line[1200];
  snprintf(line, sizeof line, "%s %s %s/n %s %s", t[0], run->config_path, t[1], key, t[2]);
  MY_show_message(line);
}

/* A new page from its template, its bar-code notes found; 0 after the
   message (before, name, after) when the drawing cannot be made, or when a
   bar-code note could not be told (the failed read reported). */
bool make_page(const char *name, double high, double width, const char *before, const char *after,
               const char *template_path, tag_t *drawing) {
  if (!prog_new_drawing(name, high, width, drawing)) {
    char line[900];
    snprintf(line, sizeof line, "%s %s %s", before, name, after);
    MY_show_message(line);
    return false;
  }
  // The order matters from here. The old page's unused notes are deleted while s_page still knows
  // their tags, then the record is cleared, then the template is imported, and only then can its
  // notes be found. It comes after the drawing was made, so a refused drawing leaves the last
  // page's record as it was.
  drop_unused_prog_bars();
  memset(&s_page, 0, sizeof s_page);
  s_page.drawing = *drawing;
  import_template(template_path);
  return find_code_bar_notes();   // a failed read is reported
}

}  // namespace

// Gives a bar-code note its value, or removes the note when there is none. A NULL_TAG note is
// ignored, so callers may pass a role the template does not have.
void prog_sheet_code_bar(tag_t note, const char *value) {
  if (note == NULL_TAG) return;
  if (!value[0]) {
    // Nothing to code: the template's empty note would print as "**".
    UF_CALL(UF_OBJ_delete_object(note));
    // The deleted note's tag must not stay in the page record, or prog_sheet_object_bar and
    // fill_part_and_mould_bars would go on using a dead object. The programme-name notes need no
    // such step, as their index has already moved past them.
    for (tag_t *kept : {&s_page.part_bar, &s_page.object_bar, &s_page.mould_bar})
      if (*kept == note) *kept = NULL_TAG;
    return;
  }
  // Its Code 39 bars drawn above it by the EDM sheet's one routine; Code 39
  // codes capitals only.
  char coded[260];
  // Capitals are made in a copy, so the caller's name keeps its own case: a value of "ab12" is
  // coded as "AB12". The copy's size bounds what can be coded.
  MY_copy_text(coded, sizeof coded, value);
  upper(coded);
  sheet_set_code39_note(note, coded);
}

/* The page's programme-name bar-code notes no group took: they go, so that
   no empty "**" stands on the sheet. */
static void drop_unused_prog_bars(void) {
  for (int i = s_page.prog_bars_used; i < s_page.prog_bar_count; ++i) UF_CALL(UF_OBJ_delete_object(s_page.prog_bars[i]));
  // Marks the rest as used, so that a second call finds nothing to delete. It is called from
  // make_page for the page before and from prog_d_not for the last page.
  s_page.prog_bars_used = s_page.prog_bar_count;
}

// Fills s_page with the bar-code notes of the template just imported. The search runs over the
// whole display part, earlier pages included. Each note's role attribute is deleted once it is
// taken, and that is what keeps notes of earlier pages from being found again.
bool find_code_bar_notes(void) {
  s_page.part_bar = s_page.object_bar = s_page.mould_bar = NULL_TAG;
  s_page.prog_bar_count = s_page.prog_bars_used = 0;
  // A note whose name or role could not be read (reported) would keep its
  // template text, or print "**", where the sheet needs its bar code.
  const int failed_before = MY_attribute_call_failures();
  tag_t part = UF_PART_ask_display_part();
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o)) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    const int named = MY_read_object_name(o, name);
    if (named < 0) return false;
    // Two tests in one: an object without a name is passed over, and so is any drafting object
    // that is not a bar-code note. A negative result was a failed read and has already ended the
    // search above.
    if (named == 0 || strcmp(name, "CODE_BAR_WORD") != 0) continue;
    char value[FRAME_ATTR_TEXT_BUFSIZE];
    // The four roles are tested one after another without else, so a single note carrying two of
    // the attributes serves both roles.
    if (read_obj_string_att(o, "PART_NAME_CODEBAR", value)) {
      s_page.part_bar = o;
      delete_obj_string_att(o, "PART_NAME_CODEBAR");
    }
    if (read_obj_string_att(o, "OBJ_NAME_CODEBAR", value)) {
      s_page.object_bar = o;
      delete_obj_string_att(o, "OBJ_NAME_CODEBAR");
    }
    if (read_obj_string_att(o, "PROG_NAME_CODEBAR", value)) {
      // Notes are kept in the order the part's cycle gives them, and the groups take them in that
      // same order. The role attribute is removed even when the list is full.
      if (s_page.prog_bar_count < PROG_NAME_BARS_MAX) s_page.prog_bars[s_page.prog_bar_count++] = o;
      delete_obj_string_att(o, "PROG_NAME_CODEBAR");
    }
    if (read_obj_string_att(o, "M_NAME_CODEBAR", value)) {
      s_page.mould_bar = o;
      delete_obj_string_att(o, "M_NAME_CODEBAR");
    }
    if (MY_attribute_call_failures() != failed_before) return false;
  }
  return true;
}

// Places one programme-name note and codes it. The steps go in this order because the bars are
// drawn from the note's position: the alignment decides which point of the text the origin holds,
// the origin then moves it, and the coding comes last.
void set_prog_name_code_bar(const char *text, tag_t note, double x, double y) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  // Held at its top left: the bars stand just above the text.
  if (UF_CALL(UF_DRF_ask_object_preferences(note, mpi, mpr, radius, diameter)) == 0 && mpi[UF_DRF_MPI_TEXT_ALIGNMENT] != 1) {
    mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = 1;
    UF_CALL(UF_DRF_set_object_preferences(note, mpi, mpr, radius, diameter));
  }
  double origin[3] = {x, y, 0};
  // A refused position is told to the user but does not stop the sheet: the note is still given
  // its text where it stands.
  if (UF_CALL(UF_DRF_set_origin(note, origin)) != 0) {
    char line[300];
    snprintf(line, sizeof line, "程式名称: %.200s 的条形码位置设置错误!", text);
    MY_show_message(line);
  }
  first_line(note, text);
}

// Finds a name no drawing of the part has yet and writes it to out. With base "ABC" the tries are
// "ABC", "ABC_01", "ABC_02"; with a direction text "F" they are "ABC_F", "ABC_F_01" and so on.
// Returns 0 when a drawing's name cannot be asked or no free name turns up within the loop's
// limit.
int make_unique_sheet_name(const prog_sheet_run *run, char *out, size_t size) {
  char base[FRAME_PATH_BUFSIZE] = "";
  bool own = run->state.specify_ug_sheet_name != 0;
  if (own)
    MY_copy_text(base, sizeof base, run->state.ug_sheet_name);
  else
    MY_ask_display_part_short_name(base);
  const char *dir = run->state.mach_dir_face > 0 ? run->mach_dir_face_text : "";
  bool with_dir = dir[0] != '\0';
  int count = 0;
  tag_t *drawings = NULL;
  UF_CALL(UF_DRAW_ask_drawings(&count, &drawings));
  size_t blen = strlen(base);
  char last = blen ? base[blen - 1] : '\0';
  // An own name that ends in "_" or "-" asks for a number from the first try on, with its last
  // character as the separator. "ABC-" gives "ABC-01", and with direction "F" it gives "ABC-F-01".
  bool numbered_always = own && (last == '_' || last == '-');
  int n = 1;
  bool first = true;
  for (int tries = 0; tries < 100000; ++tries) {
    char number_text[16];
    // Numbers below 10 get a leading zero, so the names run 01 to 09 and then 10.
    snprintf(number_text, sizeof number_text, n < 10 ? "0%d" : "%d", n);
    if (numbered_always) {
      if (with_dir)
        snprintf(out, size, "%s%s%c%s", base, dir, last, number_text);
      else
        snprintf(out, size, "%s%s", base, number_text);
      ++n;
    } else if (first) {
      if (with_dir)
        snprintf(out, size, "%s_%s", base, dir);
      else
        snprintf(out, size, "%s", base);
    } else {
      if (with_dir)
        snprintf(out, size, "%s_%s_%s", base, dir, number_text);
      else
        snprintf(out, size, "%s_%s", base, number_text);
      ++n;
    }
    bool clash = false;
    for (int i = 0; i < count && !clash; ++i) {
      char name[UF_OBJ_NAME_BUFSIZE] = "";
      // A name that cannot be asked might be the very one being tried, so the search gives up
      // instead of risking a clash. The drawings list is freed on this exit as on the others.
      if (UF_CALL(UF_OBJ_ask_name(drawings[i], name)) != 0) {
        UF_free(drawings);
        MY_show_message("查询图纸的名称失败!");
        return 0;
      }
      // Compared without regard to case, so "abc_01" counts as taken when "ABC_01" exists.
      clash = strcasecmp(name, out) == 0;
    }
    if (!clash) {
      UF_free(drawings);
      return 1;
    }
    // From the second try on the number is appended. n is not raised by the plain first try, so
    // numbering begins at 01.
    first = false;
  }
  UF_free(drawings);
  return 0;
}

// Loads into the run's early record what the page functions below ask for later. A key they need
// but that is not listed here still works, as it is then read from the file when the page is
// drawn; its failure, however, shows up only at that point. Keep the lists in step with
// import_prog_dra, import_prog_dra_1, create_space_and_not and create_elec_desc_note.
int prog_sheet_pages_read_early(prog_sheet_run *run) {
  // What the first and later pages, their cells, the origin check and the
  // description note draw from, each switch before the places it governs.
  static const prog_early_key kNumbers[] = {
      {"part_path_note_ratio:", NULL},        {"elec_mold_no_note_point_x:", NULL},
      {"elec_mold_no_note_point_y:", NULL},   {"elec_time_note_point_x:", NULL},
      {"elec_time_note_point_y:", NULL},      {"elec_page_note_point_x:", NULL},
      {"elec_page_note_point_y:", NULL},      {"elec_part_path_note_point_x:", NULL},
      {"elec_part_path_note_point_y:", NULL}, {"prog_sheet_high:", NULL},
      {"prog_sheet_width:", NULL},            {"machine_point_x:", NULL},
      {"machine_point_y:", NULL},             {"require_nc_file_path_note:", NULL},
      {"nc_file_path_note_point_x:", "require_nc_file_path_note:"},
      {"nc_file_path_note_point_y:", "require_nc_file_path_note:"},
      {"require_all_mach_time:", NULL},
      {"all_mach_time_note_point_x:", "require_all_mach_time:"},
      {"all_mach_time_note_point_y:", "require_all_mach_time:"},
      {"require_mach_dir_face_note:", NULL},
      {"mach_dir_face_note_point_x:", "require_mach_dir_face_note:"},
      {"mach_dir_face_note_point_y:", "require_mach_dir_face_note:"},
      {"mach_dir_face_text_note_size:", "require_mach_dir_face_note:"},
      {"prog_sheet_note_ratio:", NULL},       {"prog_sheet_note_high:", NULL},
      {"elec_desc_note_point_x:", NULL},      {"elec_desc_note_point_y:", NULL},
  };
  static const char *const kTexts[] = {"import_prog_dra_01:",   "import_prog_dra_02:",   "import_prog_dra_03:",
                                       "import_prog_dra_08:",   "import_prog_dra_09:",   "import_prog_dra_1_01:",
                                       "import_prog_dra_1_02:", "import_prog_dra_1_03:", "import_prog_dra_1_04:",
                                       "disp_draw_elec_nam_01:"};
  if (!prog_sheet_read_early_texts(run, kTexts, (int)(sizeof kTexts / sizeof kTexts[0])) ||
      !prog_sheet_read_early(run, kNumbers, (int)(sizeof kNumbers / sizeof kNumbers[0])) ||
      !prog_sheet_analysis_texts_read())
    return 0;
  // These keys can live in a local array because the early record copies each key together with
  // its text. The numbers run from 01 to 24, the range check_cam_ori_is_cente uses.
  char origin_keys[24][32];
  const char *origin[24];
  for (int i = 0; i < 24; ++i) {
    snprintf(origin_keys[i], sizeof origin_keys[i], "check_cam_ori_is_cente_%02d:", i + 1);
    origin[i] = origin_keys[i];
  }
  return prog_sheet_read_early_texts(run, origin, 24);
}

// Makes the first page: template, page number, date, mould number, machine, optional total time
// and direction, then the part's path and NC folder. Texts and settings are read before the
// drawing is made, so a missing one leaves no half-filled drawing behind. A return of 0 after
// make_page can still leave a drawing, with its tag in *drawing.
int import_prog_dra(const prog_sheet_run *run, const char *sheet_name, tag_t *drawing, int page,
                    const char *total_time) {
  static const char *const kKeys[] = {"import_prog_dra_01:", "import_prog_dra_02:", "import_prog_dra_03:",
                                      "import_prog_dra_08:", "import_prog_dra_09:"};
  char t[5][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 5; ++i)
    if (!prog_sheet_text(run, kKeys[i], t[i])) return 0;
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  // Checked before anything is created: outside the two application modules accepted here, the
  // first text is shown and no page is made.
  if (module != 1 && module != 16) {
    MY_show_message(t[0]);
    return 0;
  }
  double ratio = 0;
  if (!number(run, "part_path_note_ratio:", &ratio)) return 0;
  // The ratio is the letters' aspect for both path notes and also goes into the fitting of their
  // texts, so zero or a negative value is refused by name.
  if (ratio <= 0) {
    show_ratio_message(run, "import_prog_dra_", "part_path_note_ratio:");
    return 0;
  }
  double mx, my, tx, ty, px, py, ppx, ppy, high, width, machx, machy, want_nc, ncx = 0, ncy = 0, want_time, timex = 0,
                                                                         timey = 0, want_dir, dirx = 0, diry = 0,
                                                                         dir_size = 0;
  if (!number(run, "elec_mold_no_note_point_x:", &mx) || !number(run, "elec_mold_no_note_point_y:", &my) ||
      !number(run, "elec_time_note_point_x:", &tx) || !number(run, "elec_time_note_point_y:", &ty) ||
      !number(run, "elec_page_note_point_x:", &px) || !number(run, "elec_page_note_point_y:", &py) ||
      !number(run, "elec_part_path_note_point_x:", &ppx) || !number(run, "elec_part_path_note_point_y:", &ppy) ||
      !number(run, "prog_sheet_high:", &high) || !number(run, "prog_sheet_width:", &width) ||
      !number(run, "machine_point_x:", &machx) || !number(run, "machine_point_y:", &machy) ||
      !number(run, "require_nc_file_path_note:", &want_nc))
    return 0;
  // The position keys are demanded only while their switch is on, which lets a configuration leave
  // them out for a note it does not want. The same holds for the total time and the direction
  // below.
  if (want_nc != 0 &&
      (!number(run, "nc_file_path_note_point_x:", &ncx) || !number(run, "nc_file_path_note_point_y:", &ncy)))
    return 0;
  if (!number(run, "require_all_mach_time:", &want_time)) return 0;
  if (want_time != 0 &&
      (!number(run, "all_mach_time_note_point_x:", &timex) || !number(run, "all_mach_time_note_point_y:", &timey)))
    return 0;
  if (!number(run, "require_mach_dir_face_note:", &want_dir)) return 0;
  if (want_dir != 0 && (!number(run, "mach_dir_face_note_point_x:", &dirx) ||
                        !number(run, "mach_dir_face_note_point_y:", &diry) ||
                        !number(run, "mach_dir_face_text_note_size:", &dir_size)))
    return 0;
  time_t now = (time_t)kx_time();
  struct tm local;
  localtime_r(&now, &local);
  char date[32], page_text[600], part_path[MAX_FSPEC_SIZE + 1] = "";
  // Month and day are written without leading zeros, in local time.
  snprintf(date, sizeof date, "%d.%d.%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  snprintf(page_text, sizeof page_text, "%s %d %s", t[1], page, t[2]);
  // the page names the part it was made from: no page without it
  if (UF_CALL(UF_PART_ask_part_name(UF_PART_ask_display_part(), part_path)) != 0) return 0;
  upper(part_path);
  if (!make_page(sheet_name, high, width, t[3], t[4], run->page1_template ? run->page1_template : PAGE1_TEMPLATE, drawing)) return 0;
  bool made = lettered_note(run, page_text, px, py, 5, 4.0, 1.0, 1.0, color_of(run, kOther), true);
  // The call stands before "&& made" on purpose. Written the other way round, one failed note
  // would short-circuit the rest, and the page would lack notes that could have been drawn.
  made = lettered_note(run, date, tx, ty, 5, 3.5, 0.6, 1.0, color_of(run, kOther), false) && made;
  made = lettered_note(run, run->state.mould_no, mx, my, 5, 3.5, 0.7, 1.0, color_of(run, kSolidName), true) && made;
  made = lettered_note(run, run->first_post, machx, machy, 5, 3.5, 0.7, 1.0, color_of(run, kOther), true) && made;
  if (want_time != 0)
    made = lettered_note(run, total_time, timex, timey, 5, 3.5, 0.7, 1.0, color_of(run, kOther), true) && made;
  // Two conditions: the configuration wants the note, and a direction has been chosen for this
  // run. Without a chosen direction its text would have nothing to say.
  if (want_dir != 0 && run->state.mach_dir_face > 0)
    made = lettered_note(run, run->mach_dir_face_text, dirx, diry, 5, dir_size, 1.0, 1.0, color_of(run, kOther),
                         true) &&
           made;
  // The part's path and the NC folder stay in their cells.
  char fitted[MAX_FSPEC_SIZE + 8];
  const double path_at[2] = {ppx, ppy}, nc_at[2] = {ncx, ncy};
  // The size 3.175 and the ratio given here must be the ones the note is lettered with on the next
  // line, since the fit is worked out from them. Changing one without the other lets the path run
  // out of its cell or cuts it too early.
  sheet_fit_text_to_cell(part_path, path_at, 3.175, ratio, width, fitted, sizeof fitted);
  made = lettered_note(run, fitted, ppx, ppy, 4, 3.175, ratio, 1.0, color_of(run, kPartPath), true) && made;
  if (want_nc != 0) {
    sheet_fit_text_to_cell(run->nc_folder, nc_at, 3.175, ratio, width, fitted, sizeof fitted);
    made = lettered_note(run, fitted, ncx, ncy, 4, 3.175, ratio, 1.0, color_of(run, kPartPath), true) && made;
  }
  // Done last, when the page's record is complete. The result covers the lettered notes only; the
  // bar codes do not change it.
  fill_part_and_mould_bars(run);
  return made ? 1 : 0;
}

// Later pages carry only the page number and the part and mould bar codes. The height and width
// keys are the first page's, so the pages come out in one size.
int import_prog_dra_1(const prog_sheet_run *run, const char *sheet_name, tag_t *drawing, int page) {
  char t[4][FRAME_TEXT_BUFSIZE];
  static const char *const kKeys[] = {"import_prog_dra_1_01:", "import_prog_dra_1_02:", "import_prog_dra_1_03:",
                                      "import_prog_dra_1_04:"};
  for (int i = 0; i < 4; ++i)
    if (!prog_sheet_text(run, kKeys[i], t[i])) return 0;
  double px, py, high, width;
  if (!number(run, "elec_page_note_point_x:", &px) || !number(run, "elec_page_note_point_y:", &py) ||
      !number(run, "prog_sheet_high:", &high) || !number(run, "prog_sheet_width:", &width))
    return 0;
  char page_text[600];
  snprintf(page_text, sizeof page_text, "%s %d %s", t[0], page, t[1]);
  if (!make_page(sheet_name, high, width, t[2], t[3], run->page2_template ? run->page2_template : PAGE2_TEMPLATE, drawing)) return 0;
  // Held at its middle left, as the table letters its cells: the note stands
  // in the band above the heading row whatever alignment was set last.
  bool made = lettered_note(run, page_text, px, py, 4, 3.175, 0.8, 1.0, 0, false);
  fill_part_and_mould_bars(run);
  return made ? 1 : 0;
}

// Valid for the page made last, and NULL_TAG when that page has no such note. Whoever wants the
// first page's object bar must ask before the second page replaces the record, for instance in the
// page hook prog_d_not is given.
tag_t prog_sheet_object_bar(void) { return s_page.object_bar; }

/* ---- Cells and the table */

namespace {

// Read by the first cell drawn and used by the cells after it, so that a table of many cells does
// not look its settings up each time.
double s_cell_ratio = 0, s_cell_high = 0;
// Set only after both values were read and the ratio was found above 0. After a failure the next
// cell therefore tries again.
int s_cell_read = 0;
// A one-shot request for narrower letters. draw_program_row sets it just before the machining
// description's cell, and create_space_and_not clears it as soon as it has used it. No other cell
// may be drawn between the two.
bool s_narrow = false;

// How wide a note's letters are drawn on the current drawing; 0 when the
// host cannot say.
double ink_width(tag_t note) {
  tag_t drawing = NULL_TAG;
  int count = 0;
  KX_SHEET_item_t *items = NULL;
  if (UF_CALL(UF_DRAW_ask_current_drawing(&drawing)) != 0 || drawing == NULL_TAG ||
      UF_CALL(KX_SHEET_ask_items(drawing, note, &count, &items)) != 0)
    return 0;
  double lo = 0, hi = 0;
  bool have = false;
  for (int i = 0; i < count; ++i) {
    // Lines and other non-text items are skipped, so only the letters count. The result spans from
    // the leftmost to the rightmost box: items from 10 to 14 and from 13 to 22 give 12.
    if (items[i].is_text != 1) continue;
    if (!have || items[i].box[0] < lo) lo = items[i].box[0];
    if (!have || items[i].box[2] > hi) hi = items[i].box[2];
    have = true;
  }
  UF_free(items);
  // With no text item the width is 0, which the fitting loop takes as "fits". A host that cannot
  // measure thus leaves the note as it was first lettered.
  return have ? hi - lo : 0;
}

// A line that cannot be made is only reported through the call. The cell goes on, as its text
// matters more than one of its borders.
void cell_line(const prog_sheet_run *run, double x1, double y1, double x2, double y2) {
  UF_CURVE_line_t l = {{x1, y1, 0}, {x2, y2, 0}};
  tag_t t = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_line(&l, &t)) != 0) return;
  MY_set_line_width(t, 2);
  if (run->state.use_note_color) UF_CALL(UF_OBJ_set_color(t, color_of(run, kCellWire)));
}

}  // namespace

// Draws one cell whose top is at y and which reaches h downwards, then its text. The text's own
// width is measured afterwards and the note made again if it is too wide. Returns 0 when a setting
// is bad or no note stands at the end.
int create_space_and_not(const prog_sheet_run *run, double h, double y, double x0, double x1, const char *text,
                         int align) {
  if (!s_cell_read) {
    if (!number(run, "prog_sheet_note_ratio:", &s_cell_ratio)) return 0;
    if (s_cell_ratio <= 0) {
      show_ratio_message(run, "create_space_and_not_", "prog_sheet_note_ratio:");
      return 0;
    }
    if (!number(run, "prog_sheet_note_high:", &s_cell_high)) return 0;
    s_cell_read = 1;
  }
  cell_line(run, x0, y, x1, y);
  cell_line(run, x1, y, x1, y - h);
  cell_line(run, x1, y - h, x0, y - h);
  cell_line(run, x0, y - h, x0, y);
  double x = align == 6 ? x1 - 2 : align == 5 ? (x0 + x1) / 2 : x0 + 5;
  // The room between the text's origin and the cell's lines, half a
  // millimetre clear of them.
  const double room = align == 6 ? x1 - 2 - (x0 + 0.5) : align == 5 ? x1 - x0 - 1 : x1 - 0.5 - (x0 + 5);
  double aspect = s_narrow ? 0.85 : s_cell_ratio;
  s_narrow = false;
  tag_t note = sheet_note_made(run, text, x, y - h / 2 - 0.5, align, s_cell_high, aspect, 0.2,
                               color_of(run, kCellNote), true);
  // A text wider than its cell is lettered narrower until it fits: all of
  // it stays in its own cell, none runs over the column's line.
  for (int tries = 0; note != NULL_TAG && text[0] && room > 0 && tries < 3; ++tries) {
    double wide = ink_width(note);
    if (wide <= room) break;
    UF_CALL(UF_OBJ_delete_object(note));
    // Scales the aspect by what is missing, with three per cent to spare, because the drawn width
    // does not follow the aspect exactly. With room 24.5, width 35 and aspect 0.8 the new aspect
    // is 0.8 x 0.97 x 0.7, about 0.543.
    aspect *= 0.97 * room / wide;
    note = sheet_note_made(run, text, x, y - h / 2 - 0.5, align, s_cell_high, aspect, 0.2, color_of(run, kCellNote),
                           true);
  }
  return note != NULL_TAG ? 1 : 0;
}

namespace {

// The values are handed on as the lettering's align_position, so they cannot be renumbered freely.
// create_space_and_not also tests for 6 and 5 by number. kNone marks the blank columns, which are
// drawn without a note.
enum Align { kR = 6, kC = 5, kL = 4, kNone = 0 };

// What a column shows of a record.
enum Field {
  kProgName, kSequence, kToolNumber, kRemark, kToolName, kMachDesc, kSideStock, kFloorStock, kToolLen1, kFlute,
  kDiaR, kMinSpeed, kMaxSpeed, kMinFeed, kMaxFeed, kNull, kProgDesc, kCutMin, kCutMax, kToolRemark, kUgHolder,
  kHolderLen, kZReg, kXY, kHolderNo, kHolderData, kHolderRemark, kMaxDepth, kToolLen, kTime, kZCoord, kPost1,
  kPost2, kPost3
};

struct Column {
  const char *stem;      // the column's key stem
  // Used for the tool name, whose switch is require_tool_name: while its range keys begin with
  // "tool": tool_x_start_site: and tool_x_end_site:.
  const char *range;     // the range keys' stem when it differs
  Field field;
  int text_a, text_b;    // the range texts prog_d_not_NN
  // When false, a reversed range brings up the message but the column stays on and the table goes
  // on.
  bool stop;             // a reversed range ends the table
  Align align;
  // Filled by read_column along with x0 and x1; the initial values in the table are placeholders
  // until then.
  bool on;
  double x0, x1;
};

// Drawing order of a row's cells.
Column kColumns[] = {
    {"prog_name", NULL, kProgName, 4, 5, false, kR, false, 0, 0},
    {"sequence", NULL, kSequence, 2, 3, false, kR, false, 0, 0},
    {"tool_number", NULL, kToolNumber, 8, 9, false, kR, false, 0, 0},
    {"remark", NULL, kRemark, 30, 31, false, kC, false, 0, 0},
    {"tool_name", "tool", kToolName, 6, 7, false, kR, false, 0, 0},
    {"mach_desc", NULL, kMachDesc, 16, 17, false, kC, false, 0, 0},
    {"side_stock", NULL, kSideStock, 12, 13, false, kR, false, 0, 0},
    {"floor_stock", NULL, kFloorStock, 14, 15, false, kR, false, 0, 0},
    {"tool_len_1", NULL, kToolLen1, 35, 36, false, kR, false, 0, 0},
    {"tool_flute_len", NULL, kFlute, 37, 38, false, kR, false, 0, 0},
    {"tool_dia_and_r", NULL, kDiaR, 39, 40, false, kR, false, 0, 0},
    {"min_speed", NULL, kMinSpeed, 22, 23, false, kR, false, 0, 0},
    {"max_speed", NULL, kMaxSpeed, 24, 25, false, kR, false, 0, 0},
    {"min_feed", NULL, kMinFeed, 26, 27, false, kR, false, 0, 0},
    {"max_feed", NULL, kMaxFeed, 28, 29, false, kR, false, 0, 0},
    {"null_cell_1", NULL, kNull, 44, 45, false, kNone, false, 0, 0},
    {"null_cell_2", NULL, kNull, 46, 47, false, kNone, false, 0, 0},
    {"null_cell_3", NULL, kNull, 48, 49, false, kNone, false, 0, 0},
    {"null_cell_4", NULL, kNull, 50, 51, false, kNone, false, 0, 0},
    {"null_cell_5", NULL, kNull, 52, 53, false, kNone, false, 0, 0},
    {"prog_desc", NULL, kProgDesc, 54, 55, false, kL, false, 0, 0},
    {"cut_depth_min", NULL, kCutMin, 56, 57, true, kR, false, 0, 0},
    {"cut_depth_max", NULL, kCutMax, 58, 59, true, kR, false, 0, 0},
    {"tool_remark", NULL, kToolRemark, 60, 61, true, kC, false, 0, 0},
    {"ug_holder_nip_tool_len", NULL, kUgHolder, 62, 63, true, kR, false, 0, 0},
    {"holder_nip_tool_len", NULL, kHolderLen, 64, 65, true, kR, false, 0, 0},
    {"z_adjust_register", NULL, kZReg, 66, 67, true, kC, false, 0, 0},
    {"xy_adjust_offset_describe", NULL, kXY, 68, 69, true, kC, false, 0, 0},
    {"holder_no", NULL, kHolderNo, 70, 71, true, kC, false, 0, 0},
    {"holder_data", NULL, kHolderData, 72, 73, true, kC, false, 0, 0},
    {"holder_remark", NULL, kHolderRemark, 74, 75, true, kC, false, 0, 0},
    {"max_depth", NULL, kMaxDepth, 18, 19, false, kR, false, 0, 0},
    {"tool_len", NULL, kToolLen, 10, 11, false, kR, false, 0, 0},
    {"time", NULL, kTime, 20, 21, false, kR, false, 0, 0},
    {"z_coord", NULL, kZCoord, 41, 42, false, kR, false, 0, 0},
    {"post_data_1", NULL, kPost1, 76, 77, true, kC, false, 0, 0},
    {"post_data_2", NULL, kPost2, 78, 79, true, kC, false, 0, 0},
    {"post_data_3", NULL, kPost3, 80, 81, true, kC, false, 0, 0},
};
const int kColumnCount = (int)(sizeof kColumns / sizeof kColumns[0]);

// Returns the first column showing the field, as a pointer into the shared table. kNull is shared
// by several columns, so they must be walked in kColumns instead. Callers use the result without a
// test: a field asked for here needs its row in the table.
Column *column(Field f) {
  for (Column &c : kColumns)
    if (c.field == f) return &c;
  return NULL;
}

// The numbers the table is drawn from. The two holder additions are read only while their column
// is on and otherwise stay at the zero prog_sheet_table_read put there.
struct TableSettings {
  double row, start1, start2, end, tool_extra, depth_decimals, group_x0, group_x1, ug_holder_extra, holder_extra,
      bar_space, info_file, with_t;
  // Indexed by the number in the key, so prog_d_not_32: is texts[32]; index 0 stays empty. Texts
  // 44 to 81 are loaded only when a reversed range needs them.
  char texts[84][FRAME_TEXT_BUFSIZE];
};

bool range_text(TableSettings &t, int n) {
  // An empty slot stands for "not read yet". This works because the settings are cleared before
  // each reading.
  if (t.texts[n][0]) return true;
  char key[40];
  snprintf(key, sizeof key, "prog_d_not_%02d:", n);
  return text_of(key, t.texts[n]);
}

// Reads one column's switch and range; false ends the table.
bool read_column(const prog_sheet_run *run, TableSettings &t, Column &c, bool force_off) {
  c.on = false;
  // Turns the column off without touching its keys, so they need not exist in the configuration.
  // The three post data columns are handled this way while require_open_post_data: is 0.
  if (force_off) return true;
  char key[96];
  double on = 0;
  snprintf(key, sizeof key, "require_%s:", c.stem);
  if (!number(run, key, &on)) return false;
  if (on == 0) return true;
  const char *range = c.range ? c.range : c.stem;
  snprintf(key, sizeof key, "%s_x_start_site:", range);
  if (!number(run, key, &c.x0)) return false;
  snprintf(key, sizeof key, "%s_x_end_site:", range);
  if (!number(run, key, &c.x1)) return false;
  c.on = true;
  // The range must run from left to right, and equal ends are refused too. From here on only the
  // message and the column's stop flag decide.
  if (c.x0 < c.x1) return true;
  if (!range_text(t, c.text_a) || !range_text(t, c.text_b)) return false;
  // Columns whose texts are numbered from 44 on take text 43 as the message's opening words, the
  // earlier ones text 1.
  bool late = c.text_a >= 44;
  char line[1400];
  snprintf(line, sizeof line, "%s %s %s\n%s", late ? t.texts[43] : t.texts[1], run->config_path, t.texts[c.text_a],
           t.texts[c.text_b]);
  MY_show_message(line);
  return !c.stop;
}

// Reads the texts, the page's row geometry and then the columns in two fixed lists. Their order
// decides which missing key or bad range the user hears of first; it has no bearing on the order
// in which the cells are drawn.
bool read_settings(const prog_sheet_run *run, TableSettings &t) {
  for (int i = 1; i <= 43; ++i) {
    char key[40];
    snprintf(key, sizeof key, "prog_d_not_%02d:", i);
    if (!text_of(key, t.texts[i])) return false;
  }
  for (int i = 82; i <= 83; ++i) {
    char key[40];
    snprintf(key, sizeof key, "prog_d_not_%02d:", i);
    if (!text_of(key, t.texts[i])) return false;
  }
  // Each page's rows run down from its start to the table's end: a start
  // less than a row above the end leaves the page without a row on it.
  if (!number(run, "prog_sheet_note_space:", &t.row) || !number(run, "one_page_space_y_start_site:", &t.start1) ||
      !number(run, "two_page_space_y_start_site:", &t.start2) || !number(run, "page_space_y_end_site:", &t.end) ||
      !sheet_list_start_fits("one_page_space_y_start_site:", t.start1, t.row, t.end, run->config_path) ||
      !sheet_list_start_fits("two_page_space_y_start_site:", t.start2, t.row, t.end, run->config_path))
    return false;
  static const Field kFirst[] = {kSequence, kProgName, kToolName, kToolNumber, kToolLen, kSideStock, kFloorStock,
                                 kMachDesc, kMaxDepth, kTime, kMinSpeed, kMaxSpeed, kMinFeed, kMaxFeed, kRemark};
  for (Field f : kFirst) {
    if (!read_column(run, t, *column(f), false)) return false;
    if (f == kToolLen && !number(run, "tool_len_than_max_depth_size:", &t.tool_extra)) return false;
    int decimals = 0;
    // Read whether or not the depth column is on, because the Z coordinate column formats its
    // values with the same number of decimals.
    if (f == kMaxDepth && !sheet_read_decimals("max_depth_decimal:", &decimals, run->config_path)) return false;
    if (f == kMaxDepth) t.depth_decimals = decimals;
  }
  if (!number(run, "prog_group_x_start_site:", &t.group_x0) || !number(run, "prog_group_x_end_site:", &t.group_x1))
    return false;
  // Told but not fatal, like the columns whose stop flag is false. The name cell's bar code and
  // the blank beside the group total use this range.
  if (t.group_x0 >= t.group_x1) {
    char line[1400];
    snprintf(line, sizeof line, "%s %s %s\n%s", t.texts[1], run->config_path, t.texts[32], t.texts[33]);
    MY_show_message(line);
  }
  static const Field kLater[] = {kToolLen1, kFlute, kDiaR, kZCoord, kNull, kProgDesc, kCutMin, kCutMax,
                                 kToolRemark, kUgHolder, kHolderLen, kZReg, kXY, kHolderNo, kHolderData,
                                 kHolderRemark};
  for (Field f : kLater) {
    // The blank columns share one field, so they are found by walking the table; column(kNull)
    // would give only the first of them.
    if (f == kNull) {
      for (Column &c : kColumns)
        if (c.field == kNull && !read_column(run, t, c, false)) return false;
      continue;
    }
    if (!read_column(run, t, *column(f), false)) return false;
    if (f == kUgHolder && column(f)->on && !number(run, "ug_holder_nip_tool_extra_add_value:", &t.ug_holder_extra))
      return false;
    if (f == kHolderLen && column(f)->on && !number(run, "holder_nip_tool_extra_add_value:", &t.holder_extra))
      return false;
  }
  double post_data = 0, picture = 0;
  if (!number(run, "require_open_post_data:", &post_data)) return false;
  for (Field f : {kPost1, kPost2, kPost3})
    if (!read_column(run, t, *column(f), post_data == 0)) return false;
  if (!number(run, "require_excel_picture:", &picture) || !number(run, "prog_name_code_bar_space:", &t.bar_space) ||
      !number(run, "require_auto_prog_info_file:", &t.info_file) ||
      !number(run, "tool_number_prev_add_t:", &t.with_t))
    return false;
  return true;
}

void time_text(double t, bool hours, char *out, size_t size, long *total) {
  if (t == PROG_TIME_UNSET) {
    snprintf(out, size, "-");
    *total = 0;
    return;
  }
  // Each row is turned into whole minutes before it is added, so rounding happens row by row and
  // not on the sum.
  long m = prog_whole_minutes(t);
  *total += m;
  if (!hours)
    snprintf(out, size, "%ld", m);
  else
    snprintf(out, size, m % 60 < 10 ? "%ld:0%ld" : "%ld:%ld", m / 60, m % 60);
}

// Formats a total the way time_text formats a row, so the two must change together. With hours on,
// 65 becomes "1:05" and 130 becomes "2:10"; with hours off they stay "65" and "130".
void minutes_text(long m, bool hours, char *out, size_t size) {
  if (!hours)
    snprintf(out, size, "%ld", m);
  else
    snprintf(out, size, m % 60 < 10 ? "%ld:0%ld" : "%ld:%ld", m / 60, m % 60);
}

// Gives the text of one cell from the programme's record. ref is the height depths are measured
// from, and n the programme's number within its group. The time column also adds to total, so it
// must be asked once per row. Name and blank columns are drawn elsewhere and get empty text here.
void cell_text(const prog_sheet_run *run, const TableSettings &t, const Column &c, const prog_info_record &r,
               int n, double ref, long *total, char *out, size_t size) {
  // Two buffers, because the diameter and radius texts are both in use within one snprintf call
  // for text such as "D10R0.5". A shared buffer would print the same number twice.
  char a[FRAME_NUMBER_TEXT_BUFSIZE], b[FRAME_NUMBER_TEXT_BUFSIZE];
  // a whole number 0..6, as its reader took it
  unsigned depth_dec = static_cast<unsigned>(t.depth_decimals);
  // A programme without a lowest Z carries the unset mark in it. Depth, tool length and Z
  // coordinate then show "-" instead of a number worked out from the mark.
  bool set = r.lowest_z != PROG_TIME_UNSET;
  out[0] = '\0';
  switch (c.field) {
    case kSequence: snprintf(out, size, "%d", n); break;
    case kToolNumber: snprintf(out, size, t.with_t != 0 ? "T%d" : "%d", r.tool_number); break;
    case kRemark: MY_copy_text(out, size, r.remark); break;
    case kToolName: MY_copy_text(out, size, r.tool_name); break;
    case kMachDesc: MY_copy_text(out, size, r.cut_descr); break;
    case kSideStock: MY_copy_text(out, size, MY_format_decimals_trim(r.part_stock, 3, a)); break;
    case kFloorStock: MY_copy_text(out, size, MY_format_decimals_trim(r.floor_stock, 3, a)); break;
    case kToolLen1: MY_copy_text(out, size, MY_format_decimals_trim(r.tool_len, 3, a)); break;
    case kFlute: MY_copy_text(out, size, MY_format_decimals_trim(r.tool_flute_len, 3, a)); break;
    case kDiaR:
      if (r.tool_r > 0)
        snprintf(out, size, "D%sR%s", MY_format_decimals_trim(r.tool_dia, 3, a), MY_format_decimals_trim(r.tool_r, 3, b));
      else
        snprintf(out, size, "D%s", MY_format_decimals_trim(r.tool_dia, 3, a));
      break;
    case kMinSpeed: MY_copy_text(out, size, MY_format_decimals_trim(r.min_speed, 3, a)); break;
    case kMaxSpeed: MY_copy_text(out, size, MY_format_decimals_trim(r.max_speed, 3, a)); break;
    case kMinFeed: MY_copy_text(out, size, MY_format_decimals_trim(r.min_feed, 3, a)); break;
    case kMaxFeed: MY_copy_text(out, size, MY_format_decimals_trim(r.max_feed, 3, a)); break;
    case kProgDesc: MY_copy_text(out, size, r.prog_desc); break;
    case kCutMin: MY_copy_text(out, size, MY_format_decimals_trim(r.min_cut_depth, 3, a)); break;
    case kCutMax: MY_copy_text(out, size, MY_format_decimals_trim(r.max_cut_depth, 3, a)); break;
    case kToolRemark: MY_copy_text(out, size, r.tool_remark); break;
    case kUgHolder:
      // The tool's length less the holder's offset, plus the configured addition: 100 with an
      // offset of 60 and an addition of 2 gives 42.
      MY_copy_text(out, size, MY_format_decimals_trim(r.tool_len - r.holder_nip_tool_offset_dis + t.ug_holder_extra, 3, a));
      break;
    case kHolderLen:
      // A length of 0.01 or less counts as no length given, and the cell shows "-".
      if (r.holder_nip_tool_min_len > 0.01)
        MY_copy_text(out, size, MY_format_decimals_trim(r.holder_nip_tool_min_len + t.holder_extra + 0.5, 0, a));
      else
        MY_copy_text(out, size, "-");
      break;
    case kZReg: snprintf(out, size, "%d", r.z_register); break;
    case kXY: MY_copy_text(out, size, r.xy_adjust ? t.texts[82] : t.texts[83]); break;
    case kHolderNo: MY_copy_text(out, size, r.holder_no[0] ? r.holder_no : "-"); break;
    case kHolderData: MY_copy_text(out, size, r.holder_data[0] ? r.holder_data : "-"); break;
    case kHolderRemark: MY_copy_text(out, size, r.holder_remark[0] ? r.holder_remark : "-"); break;
    // Depth is negative below the reference: a lowest Z of -25 with a reference of 10 gives -35.
    // The tool length below takes the difference the other way round, so 35 plus 0.5 plus the
    // configured addition goes into the formatting without decimals.
    case kMaxDepth: MY_copy_text(out, size, set ? MY_format_decimals_trim(r.lowest_z - ref, depth_dec, a) : "-"); break;
    case kToolLen:
      MY_copy_text(out, size, set ? MY_format_decimals_trim(ref - r.lowest_z + 0.5 + t.tool_extra, 0, a) : "-");
      break;
    case kTime: time_text(r.mach_time, run->state.mach_time_use_hour_and_minute != 0, out, size, total); break;
    case kZCoord: MY_copy_text(out, size, set ? MY_format_decimals_trim(r.lowest_z, depth_dec, a) : "-"); break;
    case kPost1: MY_copy_text(out, size, r.post_data[0]); break;
    case kPost2: MY_copy_text(out, size, r.post_data[1]); break;
    case kPost3: MY_copy_text(out, size, r.post_data[2]); break;
    default: break;
  }
}

}  // namespace

/* The sheet table being drawn: where the next row goes and which page
   comes next. */
struct TablePass {
  prog_sheet_run *run;
  const TableSettings *t;
  const char *total_time;
  prog_sheet_page_hook page1_hook;
  void *hook_data;
  // The top edge of the next row. It falls as rows are drawn, and turn_page sets it to the new
  // page's start.
  double y;
  // The number of the page to be made next, not of the current one: 1 means that no page exists
  // yet.
  int page;
};

/* A new page when the next row would pass the table's end; false when the
   page cannot be made. */
static bool turn_page(TablePass *p) {
  const TableSettings &t = *p->t;
  char name[300];
  tag_t drawing = NULL_TAG;
  if (!make_unique_sheet_name(p->run, name, sizeof name)) return false;
  if (p->page == 1) {
    if (!import_prog_dra(p->run, name, &drawing, p->page, p->total_time)) return false;
    // The hook draws on the first page only, after its notes and bar codes are in place and before
    // any row. Its refusal ends the table.
    if (p->page1_hook && !p->page1_hook(p->hook_data, drawing)) return false;
    p->y = t.start1;
  } else {
    if (!import_prog_dra_1(p->run, name, &drawing, p->page)) return false;
    p->y = t.start2;
  }
  // Raised only after the page was made, so a failed page does not use up a number.
  ++p->page;
  return true;
}

// A row needs its own height above the table's end. With an end of 20 and rows of 6, y must be
// above 26. A pass begins with y at 0 and page 1, so with such an end its first check makes the
// first page.
static bool turn_page_if_full(TablePass *p) { return p->y > p->t->end + p->t->row || turn_page(p); }

/* A group's rows stay together: when what is left of the page cannot take
   them (its rows, its name's bar code and its total) but a new page can,
   the group starts on the next page. */
static bool keep_group_together(TablePass *p, const prog_info_record *head) {
  const TableSettings &t = *p->t;
  // The total's row is counted only when the time column is on, as draw_group draws it only then.
  int rows = column(kTime)->on ? 1 : 0;
  for (const prog_info_record *r = head; r; r = r->next) ++rows;
  const double needed = rows * t.row + t.bar_space;
  // Eight programmes with a total, rows of 6 and a bar space of 12 need 9 x 6 + 12 = 66. With the
  // end at 20, y = 80 leaves 14 and does not fit, while a page starting at 250 does, so the page
  // is turned. The new page is measured from start2, since any page after the first begins there.
  const bool fits_here = p->y - needed > t.end, fits_new_page = t.start2 - needed > t.end;
  // A group too long for a whole page starts where it is and is split by the row checks in
  // draw_group; turning first would only waste the space left.
  return fits_here || !fits_new_page || p->page == 1 || turn_page(p);
}

/* The programme-name cell: the group's name (with its bar code above it
   when one is left) on its first row, empty below. */
static int draw_name_cell(TablePass *p, const Column &c, const char *group_name, bool *first_row) {
  prog_sheet_run *run = p->run;
  const TableSettings &t = *p->t;
  char text[700] = "";
  int ok = 1;
  if (*first_row) {
    snprintf(text, sizeof text, "%s%s", group_name, run->state.sheet_add_nc_suffix_name ? run->nc_suffix_text : "");
    if (run->state.sheet_add_nc_suffix_name) upper(text);
    // One note per group while the page still has any. Without one the name goes into an ordinary
    // row with no bar space above it.
    if (s_page.prog_bars_used < s_page.prog_bar_count) {
      ok = create_space_and_not(run, t.bar_space, p->y, t.group_x0, t.group_x1, "", kL);
      // The bars' top half a millimetre under the row's top, the text under them.
      set_prog_name_code_bar(text, s_page.prog_bars[s_page.prog_bars_used++], t.group_x0 + 10,
                             p->y - 0.5 - 1 - CODE39_HEIGHT);
      // Lowers the whole row, not just this cell: the row's remaining cells are drawn from the new
      // y.
      p->y -= t.bar_space;
    }
    *first_row = false;
  }
  if (ok) ok = create_space_and_not(run, t.row, p->y, c.x0, c.x1, text, kR);
  return ok;
}

/* One programme's row, cell by cell; 0 when a cell cannot be drawn. */
static int draw_program_row(TablePass *p, const char *group_name, const prog_info_record &r, int n,
                            double reference_height, long *total, bool *first_row) {
  int ok = 1;
  for (int ci = 0; ok && ci < kColumnCount; ++ci) {
    const Column &c = kColumns[ci];
    if (!c.on) continue;
    // The name column stands first in kColumns, and must, because draw_name_cell may lower y by
    // the bar space. A cell drawn before it would end up higher than the rest of its row.
    if (c.field == kProgName) {
      ok = draw_name_cell(p, c, group_name, first_row);
      continue;
    }
    if (c.field == kNull) {
      ok = create_single_tabular(p->t->row, p->y, c.x0, c.x1);
      continue;
    }
    char text[700] = "";
    cell_text(p->run, *p->t, c, r, n, reference_height, total, text, sizeof text);
    // The description's letters start at the narrower aspect for the one cell drawn on the next
    // line.
    if (c.field == kMachDesc) s_narrow = true;
    ok = create_space_and_not(p->run, p->t->row, p->y, c.x0, c.x1, text, c.align);
  }
  return ok;
}

/* The group's total time row, under the time column. */
static int draw_group_total(TablePass *p, const Column *time_col, long total) {
  prog_sheet_run *run = p->run;
  const TableSettings &t = *p->t;
  char total_text[64], row_text[FRAME_TEXT_BUFSIZE + 64];
  minutes_text(total, run->state.mach_time_use_hour_and_minute != 0, total_text, sizeof total_text);
  size_t len = strlen(total_text);
  static const char *const kPlain[] = {" %s     %s", " %s    %s", " %s   %s", " %s  %s", " %s %s"};
  static const char *const kArial[] = {" %s           %s", " %s          %s", " %s         %s",
                                       " %s        %s", " %s       %s"};
  // The longer the total, the fewer blanks before it, so the row's width stays about even. "45"
  // has two characters and takes the second pattern with four blanks, "1:05" the fourth with two;
  // five or more characters share the last.
  int k = len >= 5 ? 4 : (int)len - 1;
  if (run->arial_font && len == 1 && total == 0)
    snprintf(row_text, sizeof row_text, " %s           -", t.texts[34]);
  else
    snprintf(row_text, sizeof row_text, run->arial_font ? kArial[k] : kPlain[k], t.texts[34], total_text);
  // The total goes under the time column, and an empty cell closes the row under the group's name
  // range.
  int ok = create_space_and_not(run, t.row, p->y, time_col->x0, time_col->x1, row_text, kR) &&
           create_space_and_not(run, t.row, p->y, t.group_x0, t.group_x1, "", kL);
  p->y -= t.row;
  return ok;
}

/* One group: its programmes' rows, then its total; 0 when the table
   stops. */
static int draw_group(TablePass *p, const prog_group_list *list, int g, double reference_height) {
  bool first_row = true;
  // Counted within the group, so the sequence column starts at 1 again for each group.
  int n = 0;
  long total = 0;
  // The page check comes first, because keep_group_together measures from y, which means nothing
  // before the first page exists.
  if (!turn_page_if_full(p) || !keep_group_together(p, list->heads[g])) return 0;
  for (const prog_info_record *r = list->heads[g]; r; r = r->next) {
    if (!turn_page_if_full(p) || !turn_page_if_full(p)) return 0;
    ++n;
    if (!draw_program_row(p, list->group_names[g], *r, n, reference_height, &total, &first_row)) return 0;
    p->y -= p->t->row;
    if (!turn_page_if_full(p)) return 0;
  }
  if (!turn_page_if_full(p)) return 0;
  const Column *time_col = column(kTime);
  return time_col->on ? draw_group_total(p, time_col, total) : 1;
}

/* The table's settings of the pass: read once, before its NC files are
   posted, and drawn from by each of its sheets. */
static TableSettings g_table;
// The columns' switches and ranges live in kColumns, not in g_table. This flag stands for both, as
// read_settings fills them together.
static bool g_table_read = false;

// Call it for each new pass: prog_d_not reads the settings itself only while none have been read
// successfully. Clearing first matters, as range_text takes an empty text as not yet read. After a
// failure the flag is false and a later prog_d_not tries again.
int prog_sheet_table_read(const prog_sheet_run *run) {
  memset(&g_table, 0, sizeof g_table);
  g_table_read = read_settings(run, g_table);
  return g_table_read ? 1 : 0;
}

int prog_d_not(prog_sheet_run *run, const prog_group_list *list, const char *total_time, double reference_height,
               prog_sheet_page_hook page1_hook, void *hook_data) {
  // In this mode no sheet is wanted, which counts as success; the info file is not written either.
  if (run->state.prog_and_post == 2) return 1;
  if (!g_table_read && !prog_sheet_table_read(run)) return 0;
  TableSettings &t = g_table;
  UF_DRF_lettering_preferences_t saved;
  UF_CALL(UF_DRF_ask_lettering_preferences(&saved));
  TablePass pass = {run, &t, total_time, page1_hook, hook_data, 0, 1};
  int ok = 1;
  for (int g = 0; ok && g < list->group_count && g < PROG_GROUPS_MAX; ++g) ok = draw_group(&pass, list, g, reference_height);
  // Done before the result is looked at, so that a table that stopped midway also loses its empty
  // bar-code notes and gives the lettering preferences back.
  drop_unused_prog_bars();
  UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  if (!ok) return 0;
  // Written only after the whole table was drawn, with the same reference height and tool addition
  // as its cells.
  if (t.info_file != 0 && !write_postinfo_file(run, list, reference_height, t.tool_extra, total_time)) return 0;
  return 1;
}

int prog_read_cam_ori_check(prog_sheet_run *run) {
  // A tolerance below 0 holds no value (every origin would be "off"):
  // refused by name, as the key has no default to stand in.
  if (!number(run, "require_cam_ori_xy_axis_warning:", &run->cam_ori_xy_on) ||
      !number(run, "require_cam_ori_z_axis_warning:", &run->cam_ori_z_on) ||
      !MY_read_config_value_strict("cam_ori_xyz_axis_warning_tol:", &run->cam_ori_tol, run->config_path, 0,
                                   FRAME_CONFIG_NUMBER_LIMIT))
    return 0;
  // Set only when all three values were read, so check_cam_ori_is_cente can trust the kept ones
  // and reads them itself otherwise.
  run->cam_ori_read = 1;
  return 1;
}

// Works out from the box corners mn and mx where the origin lies, keeps that as cam_ori_text, and
// warns when a switched-on check fails. The text is written whatever the switches say. A warning
// does not stop the run: 0 comes back only for settings or texts that could not be read.
int check_cam_ori_is_cente(prog_sheet_run *run, const double mn[3], const double mx[3]) {
  if (!run->cam_ori_read && !prog_read_cam_ori_check(run)) return 0;
  const double xy_on = run->cam_ori_xy_on, z_on = run->cam_ori_z_on, tol = run->cam_ori_tol;
  char t[25][FRAME_TEXT_BUFSIZE];
  for (int i = 1; i <= 24; ++i) {
    char key[48];
    snprintf(key, sizeof key, "check_cam_ori_is_cente_%02d:", i);
    if (!prog_sheet_text(run, key, t[i])) return 0;
  }
  auto zero = [&](double v) { return v >= -tol && v <= tol; };
  double cx = (mn[0] + mx[0]) / 2, cy = (mn[1] + mx[1]) / 2;
  // 1 is the centre, 2 to 5 are the corners, 6 to 9 the middles of the sides, and 0 is none of
  // them. The first match wins, so the centre goes before a corner on a box small enough to meet
  // both. With x from -50 to 0 and y from -30 to 30 the result is 8.
  int xy = zero(cx) && zero(cy) ? 1 : zero(mx[0]) && zero(mx[1]) ? 2 : zero(mn[0]) && zero(mx[1]) ? 3
         : zero(mn[0]) && zero(mn[1]) ? 4 : zero(mx[0]) && zero(mn[1]) ? 5 : zero(cx) && zero(mx[1]) ? 6
         : zero(cx) && zero(mn[1]) ? 7 : zero(cy) && zero(mx[0]) ? 8 : zero(cy) && zero(mn[0]) ? 9 : 0;
  char *out = run->cam_ori_text;
  size_t size = sizeof run->cam_ori_text;
  // Up and down the origin counts as known when it lies on the box's lowest or highest face; the
  // middle does not count.
  bool z_known = zero(mn[2]) || zero(mx[2]);
  // "where across, where up", cut at a character when the texts are long;
  // the comma only between two texts.
  std::string where = xy ? t[xy] : "";
  // The lowest face is tested before the highest. Text 12 is used when only the position across is
  // known, and when neither is known the whole text becomes text 13.
  const char *up = zero(mn[2]) ? t[10] : zero(mx[2]) ? t[11] : xy ? t[12] : NULL;
  if (up)
    where += (where.empty() ? "" : ",") + std::string(up);
  else
    where = t[13];
  MY_copy_text(out, size, where.c_str());
  char part[FRAME_PATH_BUFSIZE] = "", line[1200] = "";
  MY_ask_display_part_short_name(part);
  // At most one warning is built. With only one check on, just that direction is judged; with both
  // on, separate texts tell whether the height, the position across or both are off.
  if (xy_on == 0 && z_on != 0 && !z_known)
    snprintf(line, sizeof line, "%s: %s %s", t[23], part, t[24]);
  else if (xy_on != 0 && z_on == 0 && !xy)
    snprintf(line, sizeof line, "%s: %s %s", t[21], part, t[22]);
  else if (xy_on != 0 && z_on != 0) {
    if (!z_known && xy)
      snprintf(line, sizeof line, "%s: %s %s", t[19], part, t[20]);
    else if (z_known && !xy)
      snprintf(line, sizeof line, "%s: %s %s", t[17], part, t[18]);
    else if (!z_known && !xy)
      snprintf(line, sizeof line, "%s: %s %s, **%s", t[14], part, t[15], t[16]);
  }
  if (line[0]) MY_show_message(line);
  return 1;
}

// Writes the description note and keeps its text in elec_desc_text. When desc is 1 the text is the
// one check_cam_ori_is_cente left in cam_ori_text, so that check has to run first.
int create_elec_desc_note(prog_sheet_run *run) {
  double x = 0, y = 0;
  // Without a position the note is left out and the result is still 1; only a note that could not
  // be made gives 0.
  if (!number(run, "elec_desc_note_point_x:", &x) || !number(run, "elec_desc_note_point_y:", &y)) return 1;
  const char *text = run->state.desc == 0 ? "" : run->state.desc == 1 ? run->cam_ori_text : run->desc_text;
  MY_copy_text(run->elec_desc_text, sizeof run->elec_desc_text, text);
  return lettered_note(run, text, x, y, 5, 4.0, 0.8, 0.2, color_of(run, kOther), true) ? 1 : 0;
}
