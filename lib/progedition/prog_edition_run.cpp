/* The run of the program sheets' editions: per part (the displayed one, or
   each of the dialog's part list) the workbook path, the selection, the
   program information, the NC files, the CLSF times, the set-up sheet
   with the programme information file, and the workbook. */
#define UF_CALL_SOURCE prog_edition_source()
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "call_report.h"
#include "sheet_setting.h"
#include "elecrecord.h"
#include "exchange.h"
#include "kx_win.h"
#include "drafting_prefs.h"
#include "my_func.h"
#include "prog_edition_internal.h"
#include "prog_elec_views.h"
#include "prog_sheet_book.h"
#include "prog_sheet_drawing.h"
#include "progsheetcam.h"
#include "sheet_code39.h"
#include "sheet_library.h"
#include "sheet_place.h"
#include "sheet_run_points.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"


/* The one record of the running edition, reset at the entry. */
static prog_edition_context s_context;

prog_edition_context *prog_edition_current(void) { return &s_context; }

void prog_edition_run_reset(const prog_sheet_edition *edition) {
  memset(&s_context, 0, sizeof s_context);
  s_context.edition = edition;
  s_context.run = &s_context.sheet_run;
  s_context.restore.layer_255_status = -1;
  prog_forget_axis_lines();
}

#define CTX (prog_edition_current())
#define ED (CTX->edition)

static int text_of(const char *key, char text[FRAME_TEXT_BUFSIZE]) {
  return read_lang_text(key, text, PROGSHEET_CATALOGUE);
}

static bool is_manual(void) { return !prog_edition_is_grouped(); }
static bool is_insert(void) { return !prog_edition_is_electrode(); }

/* ---- What the sheet shows beside the table */

/* The first operation of a group's programmes, or NULL_TAG. */
static tag_t first_operation(const prog_group_list *list, int g) {
  tag_t op = NULL_TAG;
  for (const prog_info_record *r = list->heads[g]; r && op == NULL_TAG; r = r->next) {
    if (r->oper_count > 0) {
      op = r->opers[0];
    } else if (r->prog_tag != 0) {
      int n = 0;
      tag_t *members = NULL;
      UF_CALL(UF_NCGROUP_ask_member_list((tag_t)r->prog_tag, &n, &members));
      if (n > 0) op = members[0];
      UF_free(members);
    }
  }
  return op;
}

/* The bodies an operation cuts: the part geometry of its geometry group,
   at most max. */
static int operation_bodies(tag_t op, tag_t *bodies, int max) {
  tag_t group = NULL_TAG;
  if (op == NULL_TAG || UF_CALL(UF_OPER_ask_geom_group(op, &group)) != 0 || group == NULL_TAG) return 0;
  int found = 0;
  int item_count = 0;
  tag_t *items = NULL;
  UF_CALL(UF_CAMGEOM_ask_items(group, UF_CAM_part, &item_count, &items));
  for (int i = 0; i < item_count && found < max; ++i) {
    int n = 0;
    tag_t *objects = NULL;
    UF_CALL(UF_CAMGEOM_ask_collector_items(items[i], &n, &objects));
    for (int k = 0; k < n && found < max; ++k) bodies[found++] = objects[k];
    UF_free(objects);
  }
  UF_free(items);
  return found;
}

/* The box of the bodies in the machining system; 0 without a box, also
   when the system's frame cannot be read (reported): a box in the absolute
   frame would give a machining system turned from it (an electrode cut from
   its head's side) wrong depths and clamp lengths. */
static int bodies_box(tag_t mcs, const tag_t *bodies, int count, double mn[3], double mx[3]) {
  int have = 0;
  tag_t matrix = NULL_TAG;
  double origin[3] = {0, 0, 0}, axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (mcs != NULL_TAG && (UF_CALL(UF_CSYS_ask_csys_info(mcs, &matrix, origin)) != 0 ||
                          UF_CALL(UF_CSYS_ask_matrix_values(matrix, axes)) != 0))
    return 0;
  for (int i = 0; i < count; ++i) {
    double box[6];
    if (UF_CALL(UF_MODL_ask_bounding_box(bodies[i], box)) != 0) continue;
    for (int c = 0; c < 8; ++c) {
      double p[3] = {box[(c & 1) ? 3 : 0], box[(c & 2) ? 4 : 1], box[(c & 4) ? 5 : 2]}, local[3];
      MY_map_point_abs_to_csys(origin, axes, p, local);
      for (int k = 0; k < 3; ++k) {
        if (!have || local[k] < mn[k]) mn[k] = local[k];
        if (!have || local[k] > mx[k]) mx[k] = local[k];
      }
      have = 1;
    }
  }
  return have;
}

struct page1_data {
  double mn[3], mx[3];
  int have_box;
  tag_t first_solid;
  tag_t bodies[16];
  int body_count;
};

/* A note at the position of key_x/key_y, when the edition's configuration
   names one. */
static void note_at(const char *key_x, const char *key_y, const char *text, double size, double aspect, int color) {
  double x = 0, y = 0;
  if (!prog_sheet_setting(&CTX->sheet_run, key_x, &x) || !prog_sheet_setting(&CTX->sheet_run, key_y, &y)) return;
  prog_sheet_note(&CTX->sheet_run, text, x, y, 5, size, aspect, 1.0, color, true);
}

/* The insert's material: its own MR_MATERAL (with TOGGLE_5), else the
   chosen material unless the menu stands on its first entry. */
static void insert_material_note(tag_t body) {
  char text[FRAME_ATTR_TEXT_BUFSIZE] = "";
  // a material that could not be read (reported) is left out, not replaced
  // by the chosen one
  const int failed_before = MY_attribute_call_failures();
  if (CTX->sheet_run.state.mat_have_info_use_info_mat && body != NULL_TAG) read_obj_string_att(body, "MR_MATERAL", text);
  if (MY_attribute_call_failures() != failed_before) return;
  if (!text[0] && CTX->sheet_run.state.elec_type > 0) MY_copy_text(text, sizeof text, CTX->sheet_run.material_text);
  MY_copy_text(CTX->sheet_run.elec_material, sizeof CTX->sheet_run.elec_material, text);
  note_at("elec_type_note_point_x:", "elec_type_note_point_y:", text, 4.0, 1.0, CTX->sheet_run.state.colors.other);
}

/* A further coded note beside the template's object code: its lettering
   and line width, named as the template's coded notes are. */
static tag_t coded_note_like(tag_t model, double x, double y) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  char text[8] = "**";
  char *lines[1] = {text};
  double origin[3] = {x, y, 0};
  tag_t note = NULL_TAG;
  if (UF_CALL(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note)) != 0) return NULL_TAG;
  if (UF_CALL(UF_DRF_ask_object_preferences(model, mpi, mpr, radius, diameter)) == 0)
    UF_CALL(UF_DRF_set_object_preferences(note, mpi, mpr, radius, diameter));
  MY_set_line_width(note, 2);
  UF_CALL(UF_OBJ_set_name(note, "CODE_BAR_WORD"));
  return note;
}

/* The object code names what the programmes cut: one code per electrode of
   the sheet, the first in the template's place, the others to its right
   along the band while the frame leaves room, then a row lower (the layout
   pass takes a code off anything it lands on). Without a named electrode
   the template's note goes. */
static void fill_object_bars(const tag_t *bodies, int count) {
  tag_t bar = prog_sheet_object_bar();
  if (bar == NULL_TAG) return;
  char names[16][UF_OBJ_NAME_BUFSIZE];
  int named = 0;
  for (int i = 0; i < count && named < 16; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (MY_read_object_name(bodies[i], name) <= 0 || !name[0]) continue;
    bool seen = false;
    for (int k = 0; k < named && !seen; ++k) seen = strcasecmp(names[k], name) == 0;
    if (!seen) MY_copy_text(names[named++], UF_OBJ_NAME_BUFSIZE, name);
  }
  prog_sheet_code_bar(bar, named > 0 ? names[0] : "");
  double origin[3] = {0, 0, 0}, width = 0, right = 0;
  if (named < 2 || UF_CALL(UF_DRF_ask_origin(bar, origin)) != 0) return;
  prog_sheet_setting(&CTX->sheet_run, "prog_sheet_width:", &width);
  right = width > 0 ? width - 5 : origin[0];
  double x = origin[0], y = origin[1];
  const char *previous = names[0];
  for (int i = 1; i < named; ++i) {
    char coded[UF_OBJ_NAME_BUFSIZE + 4], next[UF_OBJ_NAME_BUFSIZE + 4];
    snprintf(coded, sizeof coded, "*%s*", previous);
    snprintf(next, sizeof next, "*%s*", names[i]);
    double length = 0, next_length = 0;
    code39_bar bars[200];
    sheet_code39_bars(coded, CODE39_NARROW, CODE39_WIDE, bars, 200, &length);
    sheet_code39_bars(next, CODE39_NARROW, CODE39_WIDE, bars, 200, &next_length);
    x += length + 4;
    if (x + next_length > right) x = origin[0], y -= 10;
    tag_t note = coded_note_like(bar, x, y);
    if (note != NULL_TAG) prog_sheet_code_bar(note, names[i]);
    previous = names[i];
  }
}

/* Every setting page1_notes draws from, read into the run's record before
   the post: the insert editions' header, size and material or clamp
   notes, the electrode editions' notes. 0 at the first refused (said). */
static int page1_notes_read_early(void) {
  prog_sheet_run *run = &CTX->sheet_run;
  if (!is_insert()) return prog_elec_notes_read_early(run);
  static const prog_early_key kHeader[] = {
      {"elec_part_no_note_point_x:", NULL},   {"elec_part_no_note_point_y:", NULL},
      {"elec_part_type_note_point_x:", NULL}, {"elec_part_type_note_point_y:", NULL},
      {"elec_type_note_point_x:", NULL},      {"elec_type_note_point_y:", NULL},
  };
  if (!prog_sheet_read_early(run, kHeader, (int)(sizeof kHeader / sizeof kHeader[0])) ||
      !prog_elec_size_read_early(run))
    return 0;
  return ED->kind != PROG_EDITION_GROUPED_INSERT || prog_insert_notes_read(run);
}

static int page1_notes(void *data, tag_t drawing) {
  page1_data *d = (page1_data *)data;
  if (!prog_place_elec_views(&CTX->sheet_run, drawing, d->bodies, d->body_count, "nc", NULL)) return 0;
  if (d->have_box && !check_cam_ori_is_cente(&CTX->sheet_run, d->mn, d->mx)) return 0;
  if (!create_elec_desc_note(&CTX->sheet_run)) return 0;
  if (is_insert()) {
    // The insert's header: its number and part type beside the mould number.
    note_at("elec_part_no_note_point_x:", "elec_part_no_note_point_y:", CTX->sheet_run.state.insert_no, 3.5, 0.7,
            CTX->sheet_run.state.colors.solid_name);
    note_at("elec_part_type_note_point_x:", "elec_part_type_note_point_y:", CTX->sheet_run.part_type_text, 4.0, 1.0,
            CTX->sheet_run.state.colors.other);
    if (d->have_box) create_elec_size_note(&CTX->sheet_run, d->mn, d->mx, d->bodies, d->body_count);
    if (ED->kind == PROG_EDITION_GROUPED_INSERT) {
      // Material and clamps, then the type of a single insert where no
      // material stands (the two share one place).
      create_insert_info_notes(&CTX->sheet_run, d->bodies, d->body_count);
      if (d->body_count == 1) create_elec_type_note(&CTX->sheet_run, d->first_solid, CTX->sheet_run.elec_material[0] != '\0');
    } else {
      insert_material_note(d->first_solid);
    }
  } else if (d->first_solid != NULL_TAG) {
    // The number note names one electrode; a sheet of several names each
    // in the top view instead.
    if (d->body_count == 1) create_elec_no_note(&CTX->sheet_run, d->first_solid);
    if (d->have_box) create_elec_size_note(&CTX->sheet_run, d->mn, d->mx, d->bodies, d->body_count);
    create_elec_info_not(&CTX->sheet_run, d->bodies, d->body_count);
    note_edm_space_and_number(&CTX->sheet_run, d->first_solid);
  }
  fill_object_bars(d->bodies, d->body_count);
  return 1;
}

/* The drafting and lettering preferences of the sheet, and back. */
struct sheet_prefs {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  UF_DRF_lettering_preferences_t lettering;
  int saved;
};

static void set_sheet_prefs(sheet_prefs *keep, double remove_tail_zero) {
  keep->saved = UF_CALL(UF_DRF_ask_preferences(keep->mpi, keep->mpr, keep->radius, keep->diameter)) == 0 &&
                UF_CALL(UF_DRF_ask_lettering_preferences(&keep->lettering)) == 0;
  if (!keep->saved) return;
  sheet_prefs s = *keep;
  MY_drf_apply_prefs(&MY_drf_prog_edition_sheet, s.mpi, s.mpr);
  s.mpi[UF_DRF_MPI_TRAILING_ZEROS] = remove_tail_zero == 1 ? 1 : 0;
  UF_CALL(UF_DRF_set_preferences(s.mpi, s.mpr, s.radius, s.diameter));
  s.lettering.general_text.cspace_factor = 0.2;
  s.lettering.stub_gap = 0;
  UF_CALL(UF_DRF_set_lettering_preferences(&s.lettering));
}

static void restore_sheet_prefs(sheet_prefs *keep) {
  if (!keep->saved) return;
  UF_CALL(UF_DRF_set_lettering_preferences(&keep->lettering));
  UF_CALL(UF_DRF_set_preferences(keep->mpi, keep->mpr, keep->radius, keep->diameter));
  keep->saved = 0;
}

/* The pages the sheet made (those not among before) through the sheets'
   layout pass: a text its fixed point sets on another text or on a line of
   the views, dimensions or table goes to the nearest free place, a size
   dimension moved with its line off the electrodes' outlines (in a
   crowded view its lanes cross the neighbours'), and a shop's thick
   dimension lines kept off texts by their ink. A pass that meets a
   failed host call stops the sheet (reported). */
static int lay_out_new_pages(const tag_t *before, int before_count) {
  int count = 0;
  tag_t *drawings = NULL;
  if (UF_CALL(UF_DRAW_ask_drawings(&count, &drawings)) != 0) return 0;
  int ok = 1;
  for (int i = 0; ok && i < count; ++i) {
    bool old = false;
    for (int k = 0; k < before_count && !old; ++k) old = before[k] == drawings[i];
    if (!old && sheet_layout_pass(drawings[i], NULL, 0, true, true) < 0) ok = 0;
  }
  UF_free(drawings);
  return ok;
}

/* The set-up sheet of the pass with the sheet's preferences, which are
   given back on every path, the display too. */
static int make_sheet(const prog_group_list *list, const char *total, double reference, page1_data *page1) {
  int display = 1;
  UF_CALL(UF_DRAW_ask_display_state(&display));
  if (display == 2) UF_CALL(UF_DRAW_set_display_state(1));
  sheet_prefs prefs;
  set_sheet_prefs(&prefs, CTX->remove_tail_zero);
  int before_count = 0;
  tag_t *before = NULL;
  UF_CALL(UF_DRAW_ask_drawings(&before_count, &before));
  int ok = prog_d_not(&CTX->sheet_run, list, total, reference, page1_notes, page1);
  if (ok) ok = lay_out_new_pages(before, before_count);
  UF_free(before);
  restore_sheet_prefs(&prefs);
  int shown = 1;
  UF_CALL(UF_DRAW_ask_display_state(&shown));
  if (shown == 2) UF_CALL(UF_DRAW_set_display_state(1));
  if (display == 2) UF_CALL(UF_DRAW_set_display_state(2));
  return ok;
}

/* ---- The workbook */


static int book_wanted(void) { return CTX->sheet_run.state.require_excel_prog_sheet && CTX->sheet_run.state.prog_and_post < 2; }

/* The electrodes of sheet k by name: their names, each once, joined by
   "_" (the sheet's ordinal when none is named, or a name cannot name a
   file). */
static void sheet_electrode_names(int k, char *out, size_t size) {
  out[0] = '\0';
  for (int i = 0; i < CTX->sheets.body_count[k]; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE] = "", joined[256];
    if (MY_read_object_name(CTX->sheets.bodies[k][i], name) <= 0 || !name[0]) continue;
    bool seen = false;
    for (int j = 0; j < i && !seen; ++j) {
      char other[UF_OBJ_NAME_BUFSIZE] = "";
      seen = MY_read_object_name(CTX->sheets.bodies[k][j], other) > 0 && strcasecmp(other, name) == 0;
    }
    if (seen) continue;
    snprintf(joined, sizeof joined, "%s%s%s", out, out[0] ? "_" : "", name);
    if (strlen(joined) >= size) break;
    MY_copy_text(out, size, joined);
  }
  if (!out[0] || !MY_file_name_is_safe(out)) snprintf(out, size, "%d", k + 1);
}

/* The electrodes of sheet k as its files name them: their names, and when
   an earlier sheet of the pass already takes that text (two electrodes of
   one name, each on its own set-up) the sheet's ordinal after it, so that
   no sheet's programme information file or workbook is written over
   another's and every programme keeps its row. */
static void sheet_file_elec(int k, char *out, size_t size) {
  static char taken[PROG_GROUPS_MAX][128];
  for (int j = 0; j <= k; ++j) {
    char stem[128];
    sheet_electrode_names(j, stem, sizeof stem);
    for (bool clash = true; clash;) {
      clash = false;
      for (int i = 0; i < j && !clash; ++i) clash = strcasecmp(taken[i], stem) == 0;
      if (clash) {
        char longer[128];
        snprintf(longer, sizeof longer, "%.100s_%d", stem, j + 1);
        MY_copy_text(stem, sizeof stem, longer);
      }
    }
    MY_copy_text(taken[j], sizeof taken[j], stem);
  }
  MY_copy_text(out, size, taken[k]);
}

/* The workbook path of every sheet of the pass (the part's name; with
   several sheets, the part's and each sheet's electrodes); an existing one
   is asked for, before any file is written, and stays until the new one is
   complete. 0 stops the run. */
static int settle_workbooks(void) {
  if (!book_wanted()) return 1;
  prog_sheet_run *run = &CTX->sheet_run;
  const int count = CTX->sheets.count > 1 ? CTX->sheets.count : 1;
  int ok = 1;
  for (int k = 0; ok && k < count; ++k) {
    if (count > 1) sheet_file_elec(k, run->file_elec, sizeof run->file_elec);
    char *path = CTX->sheets.book_path[k];
    ok = prog_workbook_path(run, CTX->part_count > 0, strrchr(ED->book_template, '.'), path, 512);
    if (ok && MY_file_exists(path)) {
      char question[700];
      snprintf(question, sizeof question, "%.511s  文件已经存在, 是否覆盖?", path);
      ok = prog_ask_yes_no("", question);
    }
  }
  run->file_elec[0] = '\0';
  return ok;
}

/* The workbook of sheet k made current: the new one under a name of the
   run's own beside the old, its picture beside it under its name, where
   the workbook writer looks. */
static void name_workbook(int k) {
  MY_copy_text(CTX->book_path, sizeof CTX->book_path, CTX->sheets.book_path[k]);
  char token[64] = "";
  kx_unique_token(token, sizeof token);
  snprintf(CTX->book_new, sizeof CTX->book_new, "%.511s.%.40s.kxnew", CTX->book_path, token);
  snprintf(CTX->sheet_run.picture_path, sizeof CTX->sheet_run.picture_path, "%.599s.bmp", CTX->book_new);
}

/* The edition's writer: the grouped editions' grouped one unless
   require_excel_disp_group: asks for the plain one. */
static int run_book_writer(const prog_group_list *list) {
  if (is_manual()) return write_prog_sheet_book(&CTX->sheet_run, list, &CTX->book);
  double plain = 0;
  // read before the post (a refused one had been taken for 0)
  if (!prog_sheet_setting(&CTX->sheet_run, "require_excel_disp_group:", &plain)) return 0;
  return plain == 0 ? write_prog_sheet_book_grouped(&CTX->sheet_run, list, &CTX->book)
                    : write_prog_sheet_book(&CTX->sheet_run, list, &CTX->book);
}

/* The current workbook (name_workbook) of the groups of list: the
   template copied beside the old file, filled by the writer, then put in
   the old one's place. When any step fails the old workbook stays as it
   was, the failure is shown and the path record is not written; 0 then. */
static int write_workbook(const prog_group_list *list, double reference_height, const char *total) {
  bool ok = fill_prog_sheet_book_record(&CTX->sheet_run, &CTX->book, reference_height) != 0;
  if (ok) {
    MY_copy_text(CTX->book.all_mach_time_text, sizeof CTX->book.all_mach_time_text, total);
    MY_copy_text(CTX->book.mach_dir_face_text, sizeof CTX->book.mach_dir_face_text,
                 CTX->sheet_run.state.mach_dir_face > 0 ? CTX->sheet_run.mach_dir_face_text : "");
    MY_copy_text(CTX->book.book_path, sizeof CTX->book.book_path, CTX->book_new);
    // synced before it takes the old one's place, so a crash after the
    // rename cannot leave a workbook the disk never held
    ok = kx_copy_file(ED->book_template, CTX->book_new, 0) == 0 && run_book_writer(list) &&
         kx_replace_with(CTX->book_new, CTX->book_path) == 0;
  }
  if (MY_file_exists(CTX->sheet_run.picture_path)) kx_remove(CTX->sheet_run.picture_path);
  if (!ok) {
    kx_remove(CTX->book_new);
    char text[700];
    snprintf(text, sizeof text, "写 %.511s 失败, 原来的文件保持不变!", CTX->book_path);
    MY_show_message(text);
    return 0;
  }
  MY_copy_text(CTX->book.book_path, sizeof CTX->book.book_path, CTX->book_path);
  write_text_file(FRAME_TEMP_DIR "\\excel_prog_sheet_file.dat", CTX->book_path);
  return 1;
}

/* ---- NC files of the programmes */

int prog_edition_name_safe(const char *name) {
  if (MY_file_name_is_safe(name)) return 1;
  MY_show_unsafe_name(name);
  return 0;
}

int prog_edition_folder_safe(const char *folder) {
  if (MY_drive_folder_is_safe(folder)) return 1;
  char text[800];
  snprintf(text, sizeof text, "NC 目录 \"%.511s\" 不是盘符下的目录 (如 E:\\NC\\), 或含有不能用的名称, 没有出 NC, 请重新输入!", folder);
  MY_show_message(text);
  return 0;
}

int prog_edition_name_clash(const prog_group_list *list, char *clash, size_t size) {
  for (int g = 0; g < list->group_count; ++g)
    for (const prog_info_record *a = list->heads[g]; a; a = a->next)
      for (int h = g; h < list->group_count; ++h)
        for (const prog_info_record *b = h == g ? a->next : list->heads[h]; b; b = b->next)
          if (strcasecmp(a->prog_name, b->prog_name) == 0) {
            MY_copy_text(clash, size, a->prog_name);
            return 1;
          }
  return 0;
}

/* The hand-made editions post each record's own programme (by its tag);
   the grouped editions the picked groups. Two programmes of one name would write one NC file: the run
   refuses them before any file is touched. */
static int post_each_program(const tag_t *nodes, int count) {
  if (!is_manual()) return post_pro_selected(&CTX->sheet_run, nodes, count);
  // The hand-made insert edition's configuration names its default post;
  // without the key the configuration is not one of this edition.
  char value[FRAME_TEXT_BUFSIZE];
  if (ED->kind == PROG_EDITION_MANUAL_INSERT && CTX->sheet_run.state.prog_and_post != 1 &&
      !read_config_value_char("post_category_default:", value, ED->config_path))
    return 0;
  char clash[128];
  if (prog_edition_name_clash(&CTX->list, clash, sizeof clash)) {
    char text[400];
    snprintf(text, sizeof text, "有两个程式名称都是 %s, 它们的 NC 文件会互相覆盖, 请先改名!", clash);
    MY_show_message(text);
    return 0;
  }
  static tag_t programs[PROG_GROUPS_MAX * 8];
  int n = 0;
  for (int g = 0; g < CTX->list.group_count; ++g)
    for (const prog_info_record *r = CTX->list.heads[g]; r && n < PROG_GROUPS_MAX * 8; r = r->next)
      if (r->prog_tag != 0) programs[n++] = (tag_t)r->prog_tag;
  return post_pro_selected(&CTX->sheet_run, programs, n);
}

/* The pre-check and the merged run: each picked group one NC file in the
   hand-made editions, the program sub-groups in the grouped one. */
static int check_merged(const tag_t *nodes, int count) {
  return is_manual() ? check_post_pro_selected(&CTX->sheet_run, nodes, count) : check_post_pro(&CTX->sheet_run, nodes, count);
}
static int post_merged(const tag_t *nodes, int count) {
  return is_manual() ? post_pro_selected(&CTX->sheet_run, nodes, count) : post_pro(&CTX->sheet_run, nodes, count);
}

/* ---- One pass */

/* The texts the notes of page 1 keep for the workbook, from one run record
   to another. */
static void copy_part_texts(const prog_sheet_run *from, prog_sheet_run *to) {
  memcpy(to->elec_no, from->elec_no, sizeof to->elec_no);
  memcpy(to->elec_material, from->elec_material, sizeof to->elec_material);
  memcpy(to->solid_kl_size, from->solid_kl_size, sizeof to->solid_kl_size);
  memcpy(to->elec_desc_text, from->elec_desc_text, sizeof to->elec_desc_text);
  memcpy(to->cam_ori_text, from->cam_ori_text, sizeof to->cam_ori_text);
  memcpy(to->elec_note, from->elec_note, sizeof to->elec_note);
  memcpy(to->again_mach, from->again_mach, sizeof to->again_mach);
  memcpy(to->mach_type, from->mach_type, sizeof to->mach_type);
  memcpy(to->wcut_text, from->wcut_text, sizeof to->wcut_text);
  memcpy(to->new_or_modify, from->new_or_modify, sizeof to->new_or_modify);
  memcpy(to->clamp_name, from->clamp_name, sizeof to->clamp_name);
  memcpy(to->clamp_type, from->clamp_type, sizeof to->clamp_type);
  memcpy(to->spark_space, from->spark_space, sizeof to->spark_space);
  memcpy(to->spark_count, from->spark_count, sizeof to->spark_count);
}

static void forget_part_texts(void) {
  static const prog_sheet_run empty = {};
  copy_part_texts(&empty, &CTX->sheet_run);
}

/* ---- A set-up sheet per electrode */

#define SHEETS (CTX->sheets)

static bool same_bodies(const tag_t *a, int na, const tag_t *b, int nb) {
  if (na != nb) return false;
  for (int i = 0; i < na; ++i) {
    bool found = false;
    for (int k = 0; k < nb && !found; ++k) found = a[i] == b[k];
    if (!found) return false;
  }
  return true;
}

/* The sheets of the list's groups. A group whose bodies cannot be found
   stays with the group before it. The first sheet keeps the selection's
   machining system. */
static void split_into_sheets(const prog_group_list *list, tag_t run_mcs) {
  SHEETS.count = 0;
  for (int g = 0; g < list->group_count && g < PROG_GROUPS_MAX; ++g) {
    tag_t op = first_operation(list, g), bodies[PROG_SHEET_BODIES_MAX];
    int n = operation_bodies(op, bodies, PROG_SHEET_BODIES_MAX), k = -1;
    if (n == 0 && g > 0) k = SHEETS.sheet_of_group[g - 1];
    for (int i = 0; i < SHEETS.count && k < 0 && n > 0; ++i)
      if (SHEETS.body_count[i] == 0 || same_bodies(bodies, n, SHEETS.bodies[i], SHEETS.body_count[i])) k = i;
    if (k < 0) k = SHEETS.count++, SHEETS.body_count[k] = 0, SHEETS.mcs[k] = run_mcs;
    if (SHEETS.body_count[k] == 0 && n > 0) {
      memcpy(SHEETS.bodies[k], bodies, sizeof(tag_t) * (size_t)n);
      SHEETS.body_count[k] = n;
      tag_t system = NULL_TAG;
      if (k > 0 && UF_CALL(UF_PARAM_ask_tag_value(op, UF_PARAM_MCS, &system)) == 0 && system != NULL_TAG)
        SHEETS.mcs[k] = system;
    }
    SHEETS.sheet_of_group[g] = k;
  }
}

/* Whether a sheet of the pass is drawn in a machining system (run_mcs for
   a pass of one sheet). */
static bool some_sheet_has_mcs(tag_t run_mcs) {
  if (SHEETS.count <= 1) return run_mcs != NULL_TAG;
  for (int k = 0; k < SHEETS.count; ++k)
    if (SHEETS.mcs[k] != NULL_TAG) return true;
  return false;
}

/* Page 1's electrodes of a sheet and their box in its machining system. */
static void page1_of(const tag_t *bodies, int count, tag_t mcs, page1_data *page1) {
  memset(page1, 0, sizeof *page1);
  page1->body_count = count;
  memcpy(page1->bodies, bodies, sizeof(tag_t) * (size_t)count);
  page1->have_box = bodies_box(mcs, page1->bodies, page1->body_count, page1->mn, page1->mx);
  page1->first_solid = count > 0 ? bodies[0] : NULL_TAG;
}

/* The groups of sheet k into part. */
static void groups_of_sheet(int k, prog_group_list *part) {
  part->group_count = 0;
  for (int g = 0; g < CTX->list.group_count && g < PROG_GROUPS_MAX; ++g) {
    if (SHEETS.sheet_of_group[g] != k) continue;
    memcpy(part->group_names[part->group_count], CTX->list.group_names[g], sizeof part->group_names[0]);
    part->heads[part->group_count++] = CTX->list.heads[g];
  }
}

/* The workbook of one sheet with its picture, after the sheet: the kept
   texts of its notes, its groups and its total. 0 stops the run (the
   picture failed), 2 the workbook alone failed. */
static int sheet_workbook(int k, const prog_group_list *list, const page1_data *page1, double reference,
                          const char *total, int failures) {
  name_workbook(k);
  int pictured = create_excel_picture(&CTX->sheet_run, page1->bodies, page1->body_count);
  if (!pictured || MY_reported_call_failures() != failures) {
    if (MY_file_exists(CTX->sheet_run.picture_path)) kx_remove(CTX->sheet_run.picture_path);
    return 0;
  }
  return write_workbook(list, reference, total) ? 1 : 2;
}

/* The sheet of each electrode of the pass, each in its own machining system
   (the WCS during its sheet) with its own total, notes, programme
   information file and workbook named after the part and its electrodes;
   one sheet keeps the part's name and the pass's total. 0 stops the run, 2
   a workbook alone failed (the others are written). */
static int make_sheets(const char *total, int failures) {
  static prog_group_list part;
  prog_sheet_run *run = &CTX->sheet_run;
  const tag_t run_mcs = run->mcs;
  const bool several = SHEETS.count > 1;
  int result = 1;
  for (int k = 0; result && k < (SHEETS.count > 0 ? SHEETS.count : 1); ++k) {
    const prog_group_list *list = &CTX->list;
    char sheet_total[64] = "0";
    if (several) {
      groups_of_sheet(k, &part);
      list = &part;
      forget_part_texts();
      sheet_file_elec(k, run->file_elec, sizeof run->file_elec);
      format_total_mach_time(run, list, sheet_total, sizeof sheet_total);
      run->mcs = SHEETS.mcs[k];
      if (run->mcs != run_mcs && UF_CALL(UF_CSYS_set_wcs(run->mcs)) != 0) result = 0;
    }
    page1_data page1;
    page1_of(SHEETS.bodies[k], SHEETS.count > 0 ? SHEETS.body_count[k] : 0, run->mcs, &page1);
    // A frame or box that could not be read stops the pass before its
    // sheet and files are written from it.
    if (MY_reported_call_failures() != failures) result = 0;
    const double reference = page1.have_box ? page1.mx[2] : 0;
    const char *own_total = several ? sheet_total : total;
    if (result && run->state.require_ug_prog_sheet && !make_sheet(list, own_total, reference, &page1)) result = 0;
    if (result && MY_reported_call_failures() != failures) result = 0;
    if (result && book_wanted()) {
      int book = sheet_workbook(k, list, &page1, reference, own_total, failures);
      result = book == 0 ? 0 : book == 2 || result == 2 ? 2 : 1;
    }
  }
  run->file_elec[0] = '\0';
  if (several) {
    prog_erase_later_axis_lines();
    if (run->mcs != run_mcs && UF_CALL(UF_CSYS_set_wcs(run_mcs)) != 0) result = 0;
    run->mcs = run_mcs;
  }
  // The points the dimensions hang on are hidden once the sheets are drawn
  // (shown, each would stand as a dot in the model and in later sheets);
  // one that cannot be hidden fails the pass like any other failed call.
  const int before_hiding = MY_reported_call_failures();
  sheet_hide_run_points();
  if (MY_reported_call_failures() != before_hiding) result = 0;
  return result;
}

/* One pass of the part loop; 0 stops the run, 2 the workbook alone failed
   (the pass stands). A host call that fails outside the CLSF pass also
   stops it, so that the caller can take the pass back whole. Every
   workbook's question is asked before the NC files are written. */
static int run_part(const tag_t *nodes, int count) {
  prog_sheet_dialog_state *s = &CTX->sheet_run.state;
  int failures = MY_reported_call_failures();
  forget_part_texts();
  prog_forget_axis_lines();
  prog_sheet_forget_early(&CTX->sheet_run);
  tag_t mcs = NULL_TAG;
  int ok = prog_edition_is_grouped() && s->allow_all_oper_in_one_group
               ? collect_selected_programs(&CTX->sheet_run, &CTX->list, &mcs, nodes, count)
               : select_al(&CTX->sheet_run, &CTX->list, &mcs, nodes, count);
  if (!ok) return 0;
  // The time ratio is read before anything is posted: a value it cannot
  // take stops the run with no NC file written.
  if (!prog_read_time_ratio(&CTX->sheet_run)) return 0;
  // So are the sheet's view places: a sheet that cannot be drawn stops the
  // run before the post, not after its NC files are written.
  if (s->require_ug_prog_sheet && !prog_sheet_view_keys_readable(&CTX->sheet_run, "nc")) return 0;
  // And the program table's settings, its list starts among them, which
  // each of the pass's sheets then draws from.
  if (s->require_ug_prog_sheet && s->prog_and_post != 2 && !prog_sheet_table_read(&CTX->sheet_run)) return 0;
  // The dimensions' trailing-zero switch and the origin check's settings
  // too: a refused one stops the run before the post, where it had stopped
  // the sheet (or, the switch, been let by) after the NC files were written.
  if (s->require_ug_prog_sheet &&
      !sheet_read_setting("require_dim_remove_tail_zero:", &CTX->remove_tail_zero, ED->config_path))
    return 0;
  if (s->require_ug_prog_sheet && s->prog_and_post != 2 && !prog_read_cam_ori_check(&CTX->sheet_run)) return 0;
  // And what the pages and their notes draw from, the catalogue's texts
  // among them, read once here and taken from the run's record after.
  if (s->require_ug_prog_sheet && s->prog_and_post != 2 &&
      (!prog_sheet_pages_read_early(&CTX->sheet_run) || !page1_notes_read_early()))
    return 0;
  CTX->sheet_run.mcs = mcs;
  MY_open_layout_L1();
  for (int g = 0; ok && g < CTX->list.group_count; ++g)
    for (prog_info_record *r = CTX->list.heads[g]; ok && r; r = r->next) ok = get_prog_info(&CTX->sheet_run, r);
  if (ok) split_into_sheets(&CTX->list, mcs);
  // A sheet in a machining system lays its views out by the layout's own
  // settings: read before the post too, as the standard views' are above.
  if (ok && s->require_ug_prog_sheet && s->prog_and_post != 2 && some_sheet_has_mcs(mcs))
    ok = prog_sheet_layout_read_early(&CTX->sheet_run, "nc");
  // And the workbook's cells and picture, which are made after the sheet.
  static const prog_early_key kWriterChoice[] = {{"require_excel_disp_group:", NULL}};
  if (ok && book_wanted())
    ok = prog_sheet_book_read(&CTX->sheet_run, &CTX->book) &&
         prog_sheet_picture_read_early(&CTX->sheet_run, some_sheet_has_mcs(mcs)) &&
         (is_manual() || prog_sheet_read_early(&CTX->sheet_run, kWriterChoice, 1));
  if (ok) ok = settle_workbooks();
  const bool merge = s->post_single_group_nc != 0;
  if (ok && merge) ok = check_merged(nodes, count);
  if (ok) ok = post_each_program(nodes, count);
  if (!ok || MY_reported_call_failures() != failures) return 0;
  for (int g = 0; g < CTX->list.group_count; ++g)
    for (prog_info_record *r = CTX->list.heads[g]; r; r = r->next) post_cls_read_depth_and_tim(&CTX->sheet_run, r);
  failures = MY_reported_call_failures();
  char total[64] = "0";
  format_total_mach_time(&CTX->sheet_run, &CTX->list, total, sizeof total);
  if (merge && !post_merged(nodes, count)) return 0;
  return make_sheets(total, failures);
}

/* ---- The run */


static void give_back_session(void) {
  auto &s_restore = CTX->restore;
  sheet_hide_run_points();   // those of a pass that stopped before its end
  if (s_restore.layer_255_status >= 0) UF_CALL(UF_LAYER_set_status(255, s_restore.layer_255_status));
  if (s_restore.suppression_set) UF_CALL(UF_DRF_set_suppress_view_update(FALSE));
  s_restore.suppression_set = 0;
  s_restore.layer_255_status = -1;
}

/* The sheet views' hidden-line settings, once per run just before the
   first pass: a run cancelled or refused before (dialogs, gouge check)
   leaves the part as it was. */
static void set_sheet_view_style(void) {
  if (CTX->view_style_set) return;
  call_occluded_edge_setup();
  CTX->view_style_set = 1;
}

/* A pass that stopped is taken back to the run's mark: its sheet pages,
   WCS and layout go (NC files already written stay). */
static void take_back_pass(void) {
  const UF_UNDO_mark_id_t &s_mark = CTX->mark;
  if (s_mark != 0) UF_CALL(UF_UNDO_undo_to_mark(s_mark, NULL));
}

/* A listed part made the displayed one (opened when not loaded); 0 after
   the message. */
static int display_listed_part(const char *path) {
  char name[MAX_FSPEC_SIZE + 1] = "";
  UF_PART_ask_part_name(UF_PART_ask_display_part(), name);
  if (strcasecmp(name, path) == 0) return 1;
  tag_t part = UF_PART_ask_part_tag(path);
  UF_PART_load_status_t status;
  memset(&status, 0, sizeof status);
  if (part == NULL_TAG && (UF_PART_open(path, &part, &status) != 0 || part == NULL_TAG)) {
    char text[600];
    snprintf(text, sizeof text, "打开 %s 图档失败, 可能是高版本UG存盘的图档, 请检查!", path);
    MY_show_message(text);
    return 0;
  }
  UF_CALL(UF_PART_set_display_part(part));
  return 1;
}

static void closing_report(char processed[][256], int count, const char *banner, const char *tail) {
  char name[FRAME_PATH_BUFSIZE] = "", line[800];
  MY_ask_display_part_short_name(name);
  snprintf(line, sizeof line, "\n  %s (%s)", name, tail);
  MY_write_listing_window(line);
  snprintf(line, sizeof line, "\n* * *   %s   * * *", banner);
  MY_write_listing_window(line);
  for (int i = 0; i < count; ++i) {
    snprintf(line, sizeof line, "\n  %.700s", processed[i]);
    MY_write_listing_window(line);
  }
}

/* The configuration switches of a run. */
typedef struct edition_run_keys {
  double save_close, hide_layers, gouge;
} edition_run_keys;

/* The session made ready for the run: the display part, the view updates
   held, the release checked, the CAM application, the undo mark, layer 255
   and the set-up. Returns the display part, or NULL_TAG when the run is to
   stop (after its message). */
static tag_t prepare_session(char texts[][FRAME_TEXT_BUFSIZE], const edition_run_keys *k) {
  UF_UNDO_mark_id_t &s_mark = CTX->mark;
  auto &s_restore = CTX->restore;
  CTX->sheet_run.several_mcs_accepted = 0;
  tag_t start_part = UF_PART_ask_display_part();
  if (start_part == NULL_TAG) {
    MY_show_message(texts[0]);
    return NULL_TAG;
  }
  MY_set_grid_off();
  logical suppressed = FALSE;
  UF_CALL(UF_DRF_ask_suppress_view_update(&suppressed));
  if (!suppressed && UF_CALL(UF_DRF_set_suppress_view_update(TRUE)) == 0) s_restore.suppression_set = 1;
  if (!restrict_nx_versio()) return NULL_TAG;
  if (k->hide_layers != 0) hide_unused_layers();
  CTX->part_count = 0;
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  if (module != UF_APP_CAM && module != 1 /* gateway */) {
    MY_show_message(texts[1]);
    return NULL_TAG;
  }
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &s_mark)) != 0) s_mark = 0;
  int layer_status = 0;
  if (UF_CALL(UF_LAYER_ask_status(255, &layer_status)) == 0 && layer_status != UF_LAYER_WORK_LAYER &&
      layer_status != UF_LAYER_INACTIVE_LAYER && UF_CALL(UF_LAYER_set_status(255, UF_LAYER_INACTIVE_LAYER)) == 0)
    s_restore.layer_255_status = layer_status;
  tag_t setup = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  if (setup == NULL_TAG) {
    MY_show_message(texts[2]);
    return NULL_TAG;
  }
  return start_part;
}

/* The programmes (or the part list) the user chose, checked before
   anything is written; 0 when the run is to stop. */
static int choose_programs(const edition_run_keys *k) {
  prog_edition_context &g_edition = *CTX;
  UF_CALL(UF_UI_ONT_ask_selected_nodes(&g_edition.start_count, &g_edition.start_nodes));
  if (!post_prog_dl()) return 0;
  // The sub-folder typed (or proposed from a navigator name) names the
  // folder of the NC files, the information file and the workbook: it is
  // checked once, before anything is written.
  if (g_edition.part_count == 0 && CTX->sheet_run.state.create_nc_prog_dir && CTX->sheet_run.dir_name[0] &&
      !prog_edition_name_safe(CTX->sheet_run.dir_name))
    return 0;
  // The typed NC folder likewise: a drive's folder, never this machine's
  // own paths, a climb out of the run's folder or a device path.
  if (!CTX->sheet_run.state.nc_file_follow_part_path && !prog_edition_folder_safe(CTX->sheet_run.state.nc_file_dir))
    return 0;
  if (g_edition.part_count == 0) {
    if (g_edition.node_count == 0) {
      MY_show_catalogue_text("select_al_03:", PROGSHEET_CATALOGUE);
      return 0;
    }
    if (k->gouge != 0)
      for (int i = 0; i < g_edition.node_count; ++i)
        if (!gouge_chec(g_edition.nodes[i])) return 0;
  }
  return 1;
}

/* The chosen programmes of the display part. */
static void run_display_part(void) {
  CTX->sheet_run.part_ordinal = 1;
  set_sheet_view_style();
  int ok = run_part(CTX->nodes, CTX->node_count);
  prog_free_group_list(&CTX->list);
  if (!ok) take_back_pass();
}

/* One part of the part list: its root programmes checked and run, the part
   saved (and closed) as configured. -1 when the part has no programmes,
   0 when the run is to stop, 1 when the part was run. */
static int run_listed_part(const char *file, tag_t start_part, const edition_run_keys *k, char processed[][256],
                           int *processed_count) {
  if (!display_listed_part(file)) return 0;
  tag_t *roots = NULL;
  int root_count = 0;
  if (!get_root_prog_in_pro(&roots, &root_count)) return -1;
  if (k->gouge != 0)
    for (int i = 0; i < root_count; ++i)
      if (!gouge_chec(roots[i])) {
        UF_free(roots);
        return 0;
      }
  MY_copy_text(processed[(*processed_count)++], 256, file);
  CTX->sheet_run.part_ordinal = *processed_count;
  set_sheet_view_style();
  int ok = run_part(roots, root_count);
  prog_free_group_list(&CTX->list);
  UF_free(roots);
  if (!ok) {
    take_back_pass();
    return 0;
  }
  tag_t part = UF_PART_ask_display_part();
  if (k->save_close == 0 || k->save_close == 1) UF_CALL(UF_PART_save());
  if (k->save_close == 1 && part != start_part) UF_CALL(UF_PART_close(part, 0, 1));
  return 1;
}

static void run_command(void) {
  static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:"};
  char texts[5][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 5; ++i)
    if (!text_of(kKeys[i], texts[i])) return;
  MY_check_apple_ug_ve();
  edition_run_keys keys = {0, 0, 0};
  // A refused switch (said by the reader) stops the run here: taken as 0
  // it would save or keep parts, show layers or skip the gouge check
  // otherwise than configured, after NC files were written.
  if (!sheet_read_setting("more_part_post_save_and_close_type:", &keys.save_close, ED->config_path) ||
      !sheet_read_setting("off_none_obj_layer:", &keys.hide_layers, ED->config_path) ||
      !sheet_read_setting("post_gouge_check:", &keys.gouge, ED->config_path))
    return;
  tag_t start_part = prepare_session(texts, &keys);
  if (start_part == NULL_TAG || !choose_programs(&keys)) return;
  CTX->sheet_run.part_list_count = CTX->part_count;
  // The electrode-body analysis and its dimensions are an electrode's;
  // the insert editions have no item for them.
  CTX->sheet_run.body_dims_on = !is_insert() && CTX->sheet_run.state.add_elec_body_dim != 0;
  if (CTX->part_count == 0) {
    run_display_part();
    return;
  }
  char(*processed)[256] = CTX->processed;
  int processed_count = 0;
  for (int i = 0; i < CTX->part_count; ++i)
    if (!run_listed_part(CTX->part_list[i], start_part, &keys, processed, &processed_count)) return;
  UF_CALL(UF_PART_set_display_part(start_part));
  if (processed_count > 1) closing_report(processed, processed_count, texts[3], texts[4]);
}

void prog_edition_ufusr(const prog_sheet_edition *edition) {
  prog_edition_run_reset(edition);
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  prog_sheet_run *run = CTX->run;
  prog_sheet_call_source = edition->source;
  run->config_path = edition->config_path;
  run->post_type = edition->post_type;
  run->page1_template = edition->page1_template;
  run->page2_template = edition->page2_template;
  run->insert_edition = is_insert();
  run->height_dim_rules = edition->kind == PROG_EDITION_MANUAL_INSERT;
  prog_edition_state_defaults(&run->state);
  run_command();
  give_back_session();
  UF_free(CTX->start_nodes);
  UF_free(CTX->nodes);
  CTX->start_nodes = CTX->nodes = NULL;
  CTX->start_count = CTX->node_count = 0;
  prog_free_group_list(&CTX->list);
  UF_CALL(UF_terminate());
}
