/* The entry of the EDM sheet commands: the checks before anything is
   changed, the saved preferences and layout, the composer dialog, the run
   after OK, the EDM list and centring workbooks, the EDM list program and
   the quick box; every run restores the drafting and lettering preferences
   it found. An edition changes what its hook record names (sheet_run.h). */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sheet_steps.h"
#include "install_root_locator.h"
#include "kx_win.h"
#include "sheet_place.h"
#include "sheet_rules.h"
#include "sheet_run.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

namespace {

const char *const kEntryKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:"};
char s_entry_texts[3][FRAME_TEXT_BUFSIZE];
MY_lang_block s_entry_block = {SHEET_CATALOGUE, kEntryKeys, 3, s_entry_texts, 0};

const char *const kListTemplateXls = FRAME_CONF_DIR "\\edm_list_excel.xls";
const char *const kListTemplateXlsx = FRAME_CONF_DIR "\\edm_list_excel.xlsx";
const char *const kListExchange = FRAME_TEMP_DIR "\\burn_list_exchange.dat";
const char *const kCentringExchange = FRAME_TEMP_DIR "\\mr_fz_data.dat";
const char *const kListProgram = FRAME_CONF_DIR "\\exe\\BurnRoster\\BurnRoster.exe";

/* The switches the entry reads before anything is changed. */
struct EntrySwitches {
  int edm_number_border = 0;
  int centring_output = 0;
  int view_style = 0;
  int run_list_program = 0;   // 1: start the list program; also its show mode
};

/* What the run changes in the session and gives back at its end. */
struct SavedSettings {
  int drafting_saved;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  char diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  int lettering_saved;
  UF_DRF_lettering_preferences_t lettering;
  int layout_saved;
  char layout[UF_OBJ_NAME_BUFSIZE];
  char work_view[UF_OBJ_NAME_BUFSIZE];
};

// The boxed numbers, the centring workbook and the economy render are on
// for any number but 0; the list program starts only for 1, any other
// number starts nothing.

bool read_entry_switches(EntrySwitches *sw) {
  char font[FRAME_TEXT_BUFSIZE];
  return read_config_value_char("edm_sheet_font_blockfont:", font, SHEET_CONFIG_EDM_SHEET) &&
         sheet_read_nonzero("edm_number_border:", &sw->edm_number_border, SHEET_CONFIG_EDM_SHEET) &&
         sheet_read_nonzero("require_output_edm_mr_fz_data:", &sw->centring_output, SHEET_CONFIG_EDM_SHEET) &&
         sheet_read_nonzero("require_pane_render_economy:", &sw->view_style, SHEET_CONFIG_EDM_SHEET) &&
         MY_read_config_choice("require_edm_draw_run_exe:", &sw->run_list_program, SHEET_CONFIG_AUTO_SYS, 1, 1, 0);
}

void save_settings(SavedSettings *saved) {
  saved->lettering_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&saved->lettering)) == 0;
  saved->drafting_saved =
      UF_CALL(UF_DRF_ask_preferences(saved->mpi, saved->mpr, saved->radius, saved->diameter)) == 0;
}

void restore_preferences(SavedSettings *saved) {
  if (saved->lettering_saved) UF_CALL(UF_DRF_set_lettering_preferences(&saved->lettering));
  if (saved->drafting_saved) UF_CALL(UF_DRF_set_preferences(saved->mpi, saved->mpr, saved->radius, saved->diameter));
}

int drawing_display_state(void) {
  int state = UF_DRAW_MODEL_DISPLAY;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  return state;
}

void show_model(void) {
  if (drawing_display_state() == UF_DRAW_DRAWING_DISPLAY) UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
}

/* The saved layout and work view again, when the run left another. */
void restore_layout(const SavedSettings *saved) {
  if (!saved->layout_saved) return;
  char layout[UF_OBJ_NAME_BUFSIZE] = "", view[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_CALL(uc6466(layout, view)) == 0 && std::strcmp(layout, saved->layout) == 0 &&
      std::strcmp(view, saved->work_view) == 0)
    return;
  UF_CALL(uc6464(saved->layout, "", saved->work_view));
}

/* The list files under the names the composer's steps know them by, over
   the sheet library's routines (an edition keeps its own of the same name). */
int write_excel_dat(edm_list_header *header, const edm_list_row *rows, const char *path) {
  return sheet_write_excel_dat(header, rows, path);
}
int call_excel_file_2010(edm_list_header *header, const edm_list_row *rows, const char *workbook) {
  return sheet_call_excel_file_2010(header, rows, workbook);
}
int write_mr_fz_dat(const mr_fz_record *record, const char *path) { return sheet_write_mr_fz_dat(record, path); }

/* The EDM list workbook's writer, on the scratch copy of its template. */
int fill_edm_list(const char *scratch, void *data) {
  sheet_run *run = static_cast<sheet_run *>(data);
  int complete = 0;
  if (write_excel_dat(&run->header, run->ctx.edm_list, kListExchange) == 1)
    complete = call_excel_file_2010(&run->header, run->ctx.edm_list, scratch) == 1;
  const sheet_run_hooks *hooks = sheet_run_hooks_in_use();
  if (!hooks || !hooks->keeps_list_exchange) kx_remove(kListExchange);
  return complete;
}

/* The EDM list workbook, written beside its place and put there only when
   whole; its path in kept when it was written. False after the message
   naming the workbook and what failed (an older workbook stays). */
bool write_edm_list_workbook(sheet_run *run, char *kept, size_t kept_size) {
  kept[0] = '\0';
  int stage = MY_FILL_NO_TEMPLATE;
  if (!MY_fill_copy_into_place(run->workbook_template, run->header.target_path, fill_edm_list, run, &stage)) {
    MY_show_fill_failure(run->header.target_path, run->workbook_template, stage);
    return false;
  }
  MY_copy_text(kept, kept_size, run->header.target_path);
  return true;
}

/* The centring program fills the workbook the record names: the scratch
   copy, from the record file. */
int fill_centring_book(const char *scratch, void *data) {
  mr_fz_record *c = static_cast<mr_fz_record *>(data);
  MY_copy_text(c->workbook_path, sizeof c->workbook_path, scratch);
  int complete = 0;
  if (write_mr_fz_dat(c, kCentringExchange) == 1) {
    char install[INSTALL_ROOT_PATH_BUFSIZE] = "";
    get_ug_path(install);
    char command[INSTALL_ROOT_PATH_BUFSIZE + 64];
    // One quoted program path and no arguments: split without a shell.
    std::snprintf(command, sizeof command, "\"%s\\kx\\application\\insert_centring_export.exe\"", install);
    complete = kx_system(command) == 0;
  }
  kx_remove(kCentringExchange);
  return complete;
}

/* The centring workbook, filled by the centring program from the record
   file. False after the message when it was not written. */
bool write_centring_workbook(sheet_run *run) {
  mr_fz_record *c = &run->centring;
  MY_copy_text(c->mold_no, sizeof c->mold_no, run->switches.mold_no);
  MY_copy_text(c->mr_no, sizeof c->mr_no, run->values.mr_no);
  char target[MAX_FSPEC_SIZE];
  MY_copy_text(target, sizeof target, c->workbook_path);
  const char *source = sheet_centring_template();
  int stage = MY_FILL_NO_TEMPLATE;
  bool placed = MY_fill_copy_into_place(source, target, fill_centring_book, c, &stage) == 1;
  MY_copy_text(c->workbook_path, sizeof c->workbook_path, target);
  if (!placed) MY_show_fill_failure(target, source, stage);
  return placed;
}

/* The endings of a run that made its sheets but not all it was asked for:
   each says what is short and answers false. */

/* A workbook that lacks the rows of some sheets is no finished run: the
   refusals were shown sheet by sheet, the end says the list is short. */
bool list_rows_whole(const sheet_run *run) {
  if (!run->switches.write_edm_list || run->list_rows_refused <= 0) return true;
  char text[FRAME_TEXT_BUFSIZE + 96];
  snprintf(text, sizeof text, "EDM清单缺少 %d 张图纸的电极, 请检查上面的提示!", run->list_rows_refused);
  uc1601(text, 1);
  return false;
}

/* An output a step refused after its message (the centring data of an
   insert whose touch points do not fit the burn frame) while the sheets
   were made without it. */
bool outputs_whole(const sheet_run *run) {
  if (run->left_out_count == 0) return true;
  std::string what;
  for (int i = 0; i < run->left_out_count; ++i) what += (i ? ", " : "") + std::string(run->left_out[i]);
  char text[FRAME_TEXT_BUFSIZE + 128];
  snprintf(text, sizeof text, "EDM放电图已生成, 但没有输出%s, 请检查上面的提示!", what.c_str());
  uc1601(text, 1);
  return false;
}

/* The dialog's settings that could not be kept (said when they were not
   written) while the sheets were made: the end says both, so that the next
   run's dialog showing the older settings comes as no surprise. */
bool settings_kept(const sheet_run *run) {
  if (!run->settings_unsaved) return true;
  uc1601("EDM放电图已生成, 但本次对话框的设定没有保存, 下次打开时仍是原来的设定, 请检查上面的提示!", 1);
  return false;
}

/* What the session shows once the sheets are made: the model in the
   user's layout, fitted, in the display state the run left, and no quick
   box in the views. */
void restore_run_display(sheet_run *run, const SavedSettings *saved) {
  int state = drawing_display_state();
  show_model();
  restore_layout(saved);
  UF_CALL(UF_VIEW_fit_view(NULL_TAG, 1.0));
  UF_CALL(UF_DRAW_set_display_state(state));
  if (run->switches.quick_box) {
    delete_quick_box();
    update_listed_views();
  }
}

/* The outputs of a run that went through; true when each was made whole.
   The files (the EDM list and centring workbooks, and the list program that
   reads the first) describe the run's sheets: after a failed call the run
   is taken back at its end, so none is made for sheets that will not stand.
   They come last, after every step that can fail (the display given back,
   the layout pass, the edition's give-back), and the writers make no host
   call: a workbook never outlives sheets taken back, and an older one stays
   as it was until the new one is whole. */
bool make_run_outputs(sheet_run *run, const EntrySwitches &sw, int failures_before) {
  if (MY_reported_call_failures() != failures_before) return false;
  char kept[MAX_FSPEC_SIZE] = "";
  bool written = true;
  if (run->switches.write_edm_list) written = write_edm_list_workbook(run, kept, sizeof kept);
  // The driver drops the centring output when the inserts carry no complete
  // centring data: nothing is then handed to the centring program.
  if (written && run->centring_output) written = write_centring_workbook(run);
  // The list program reads the workbook of this run, so it starts only when
  // that workbook was written.
  if (sw.run_list_program == 1 && run->switches.write_edm_list && kept[0]) {
    char argument[2 * MAX_FSPEC_SIZE + 4];
    if (MY_quote_argument(kept, argument, sizeof argument)) ShellExecuteA(NULL, "open", kListProgram, argument, NULL, 1);
  }
  // A workbook not written has said so: the run is not done.
  if (!written) return false;
  // Each short of a whole run is said, and then no "done".
  const bool rows_whole = list_rows_whole(run);
  const bool nothing_left_out = outputs_whole(run);
  const bool settings_whole = settings_kept(run);
  return rows_whole && nothing_left_out && settings_whole;
}

/* The model objects a sheet's views show by their layers (points, curves,
   coordinate systems, planes and solid bodies), in tag order: what a run
   adds is told from what was there before. */
std::vector<tag_t> viewed_model_objects(void) {
  static const int kTypes[] = {UF_point_type, UF_line_type,  UF_circle_type, UF_spline_type,
                               UF_coordinate_system_type, UF_plane_type, UF_solid_type};
  std::vector<tag_t> out;
  const tag_t part = UF_PART_ask_display_part();
  for (int type : kTypes)
    for (tag_t t = UF_OBJ_cycle_objs_in_part(part, type, NULL_TAG); t != NULL_TAG;
         t = UF_OBJ_cycle_objs_in_part(part, type, t)) {
      int kind = 0, subtype = 0;
      if (type == UF_solid_type && (UF_CALL(UF_OBJ_ask_type_and_subtype(t, &kind, &subtype)) != 0 ||
                                    subtype != UF_solid_body_subtype))
        continue;
      out.push_back(t);
    }
  std::sort(out.begin(), out.end());
  return out;
}

/* The sheets made before the run stay as they were: the run's new model
   objects (the centre lines and origin point of a new sheet origin, EDM
   points) lie on layers those sheets' views show, and would stand in them,
   over texts laid out before they were there. They are erased from every
   view of those sheets. */
void keep_earlier_sheets(const std::vector<tag_t> &drawings_before, const std::vector<tag_t> &objects_before) {
  std::vector<tag_t> added;
  for (tag_t t : viewed_model_objects())
    if (!std::binary_search(objects_before.begin(), objects_before.end(), t)) added.push_back(t);
  if (added.empty()) return;
  for (tag_t drawing : drawings_before) {
    int count = 0;
    tag_t *views = nullptr;
    if (UF_CALL(UF_DRAW_ask_views(drawing, &count, &views)) != 0) continue;
    for (int i = 0; i < count; ++i) {
      char name[UF_OBJ_NAME_BUFSIZE] = "";
      if (UF_CALL(UF_OBJ_ask_name(views[i], name)) != 0) continue;
      for (tag_t t : added) UF_CALL(uc6400(name, t));
    }
    UF_free(views);
  }
}

/* Steps after the dialog, whatever it answered. */

/* The sheets the run made, laid out once the part holds what they show for
   good (the quick box gone, the views updated, the page notes written); a
   run that saves the part saves it again when an item moved or the pass
   failed part-way. */
bool lay_out_new_sheets(const sheet_run *run, const std::vector<tag_t> &before) {
  const int moved = sheet_lay_out_run_sheets(before, NULL_TAG, run->note_views, run->note_view_count);
  if (moved != 0 && run->state.save_part) UF_CALL(UF_PART_save());
  return moved >= 0;
}

/* The session given back as the run found it: preferences, layout, the
   model shown, names off. The run's lists stay for its outputs. */
void finish_run(SavedSettings *saved) {
  restore_preferences(saved);
  restore_layout(saved);
  bool drawing_shown = drawing_display_state() == UF_DRAW_DRAWING_DISPLAY;
  show_model();
  int names = 0;
  if (UF_CALL(UF_DISP_ask_name_display_status(&names)) == 0 && names) UF_CALL(UF_DISP_set_name_display_status(0));
  UF_CALL(uc6432("", 2));
  if (drawing_shown) UF_CALL(UF_DRAW_set_display_state(UF_DRAW_DRAWING_DISPLAY));
}

}  // namespace

const int kDrawnDisplayParam = 19;   // the twentieth system display parameter
const int kDrawnDisplayValue = 2;

void sheet_keep_drawn_display(sheet_drawn_display *kept) {
  *kept = sheet_drawn_display{};
  kept->suppress_kept = UF_CALL(UF_DRF_ask_suppress_view_update(&kept->suppressed)) == 0;
  UF_DISP_system_params_t params;
  std::memset(&params, 0, sizeof params);
  if (UF_CALL(UF_DISP_ask_system_parameters(&params)) == 0) {
    kept->display_value = params.value[kDrawnDisplayParam];
    params.value[kDrawnDisplayParam] = kDrawnDisplayValue;
    kept->display_kept = UF_CALL(UF_DISP_set_system_parameters(&params)) == 0;
  }
}

void sheet_give_back_drawn_display(sheet_drawn_display *kept) {
  if (kept->display_kept) {
    UF_DISP_system_params_t params;
    if (UF_CALL(UF_DISP_ask_system_parameters(&params)) == 0) {
      params.value[kDrawnDisplayParam] = kept->display_value;
      UF_CALL(UF_DISP_set_system_parameters(&params));
    }
  }
  if (kept->suppress_kept) UF_CALL(UF_DRF_set_suppress_view_update(kept->suppressed));
  *kept = sheet_drawn_display{};
}

void sheet_run_command(const sheet_edition *edition) {
  sheet_run *run = sheet_run_state();
  sheet_context_reset(&run->ctx);
  sheet_context_use(&run->ctx);
  run->ctx.edition = edition;
  const sheet_run_hooks *hooks = edition ? edition->run : nullptr;
  MY_copy_text(run->workbook_template, sizeof run->workbook_template,
               MY_file_exists(kListTemplateXls) ? kListTemplateXls : kListTemplateXlsx);
  MY_check_apple_ug_ve();
  const int failures_before = MY_reported_call_failures();
  clean_quick_box_leftovers();
  run->group_count = 0;
  run->list_rows_refused = 0;
  run->left_out_count = 0;
  run->settings_unsaved = 0;
  if (!MY_lang_block_read(&s_entry_block)) return;
  EntrySwitches sw;
  if (!read_entry_switches(&sw)) return;
  run->ctx.edm_number_border = sw.edm_number_border;
  run->centring_output = sw.centring_output;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(s_entry_texts[0], 1);
    return;
  }
  // Every check that can end the command comes before the first change, so
  // an early end leaves the session as it found it.
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  if (module != UF_APP_MODELING) {
    uc1601(s_entry_texts[1], 1);
    return;
  }
  if (!restrict_nx_versio()) return;
  if (!read_config_edm_descr(&run->ctx.spark_defaults)) return;

  // The mark stands before the edition's own set-up (the offsets edition's
  // run WCS) and the view style, so that a run taken back finds the part as
  // the user left it; a run that could not be taken back does not start.
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return;
  if (hooks && hooks->session_prepared && !hooks->session_prepared()) return;
  MY_set_grid_off();
  logical suppressed = FALSE;
  if (UF_CALL(UF_DRF_ask_suppress_view_update(&suppressed)) == 0 && !suppressed)
    UF_CALL(UF_DRF_set_suppress_view_update(TRUE));
  call_occluded_edge_setup();
  run->sheet_count = 0;
  if (sw.view_style) call_pane_render_economy();
  SavedSettings saved;
  std::memset(&saved, 0, sizeof saved);
  save_settings(&saved);
  show_model();
  saved.layout_saved = UF_CALL(uc6466(saved.layout, saved.work_view)) == 0;

  std::vector<tag_t> drawings_before = sheet_part_drawings();
  const std::vector<tag_t> objects_before = viewed_model_objects();
  int response = 0;
  int code = sheet_dialog_run(&response);
  if (code != 0) {
    char message[133] = "";
    UF_get_fail_message(code, message);
    std::printf("%s\n", message);
  }
  bool ran = false, composed = false;
  if (response == UF_UI_DIALOG_OK && !run->values.handed_over) {
    // An OK step that closed the dialog without handing over (the standard
    // views could not all be made) leaves none of the views it made.
    ran = true;
    sheet_take_back_sheetless_run(mark, drawings_before);
  } else if (response == UF_UI_DIALOG_OK) {
    ran = true;
    const sheet_run_values *v = &run->values;
    if (sheet_compose_edm_sheets(v->first_unused, v->second_unused, v->first_elec_layer, v->last_elec_layer, v->use_wcs,
                           v->mold_no, v->mr_no, v->mr_layers, v->last_value) == 1) {
      composed = true;
      restore_run_display(run, &saved);
    } else {
      // A run that stopped (after its message) before its first sheet
      // leaves nothing of its preparations: model views, EDM points, the
      // quick box, the work layer and view style. One that a check stopped
      // after drawing, without a failed call, keeps its sheets for the user
      // to see or undo: its message said which step stopped it.
      if (run->switches.quick_box) delete_quick_box();
      sheet_take_back_sheetless_run(mark, drawings_before);
    }
  }
  if (response == UF_UI_DIALOG_OK && run->switches.quick_box) delete_quick_box();
  sheet_remove_unfilled_barcodes();
  keep_earlier_sheets(drawings_before, objects_before);
  sheet_hide_run_points();
  const bool laid_out = lay_out_new_sheets(run, drawings_before);
  finish_run(&saved);
  if (hooks && hooks->session_given_back) hooks->session_given_back();
  const bool finished = composed && make_run_outputs(run, sw, failures_before);
  sheet_run_free_lists(run);
  // The end once the session is given back. A sheet drawn after a failed
  // call can lack what the call would have drawn without a word (a failed
  // layer read draws an empty view): the run goes back to its mark, and a
  // run that saved the part on its way saves the part it started from.
  if (ran) sheet_end_run(s_entry_texts[2], finished && laid_out, mark, failures_before, run->state.save_part != 0);
}

