/* The sheets' run frame: preferences, display and layout around the run. */
#define UF_CALL_SOURCE check_sheet_report_source()

#include "check_sheet_common.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "drafting_prefs.h"
#include "my_func.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_layer.h"
#include "uf_part.h"
#include "progsheetlib.h"
#include "sheet_dialog_fill.h"
#include "sheet_drafting_prefs.h"
#include "sheet_library.h"
#include "sheet_place.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

namespace {

// The state starts as the model display, so a failed read is taken for that and show_model then
// changes nothing.
int display_state(void) {
  int state = UF_DRAW_MODEL_DISPLAY;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  return state;
}

// The display is switched only when a drawing is shown, and it stays switched: a caller that wants
// the drawing back must note the state first, as check_sheet_show_result does.
void show_model(void) {
  if (display_state() == UF_DRAW_DRAWING_DISPLAY) UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
}

/* A search the host fails (reported, so the run does not end done) counts
   the name as taken: a name that may be in use is never given twice. */
bool name_taken(const char *name) {
  tag_t object = NULL_TAG;
  return UF_CALL(UF_OBJ_cycle_by_name(name, &object)) != 0 || object != NULL_TAG;
}

// Serves both Back and Cancel: the dialog closes without the OK step, so nothing is handed over
// and check_sheet_run_dialog makes no sheet.
int close_dialog_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

}  // namespace

/* The command the failed host calls of the library are reported under:
   the check sheet and the wire-cut sheet share these routines. */
static const char *s_report_source = "spark_inspection_sheet";

// Only the pointer is kept, so the text must outlive all later calls of these routines; a string
// literal does.
void check_sheet_report_as(const char *source) { s_report_source = source; }

// UF_CALL_SOURCE is defined as a call of this function, so the name is looked up when it is used
// and follows the last check_sheet_report_as.
const char *check_sheet_report_source(void) { return s_report_source; }

// Each group of settings has its own flag, set only when its read succeeded, and check_sheet_end
// gives back just the groups so marked. Pair every begin with one end, also on an early way out;
// otherwise the user keeps the run's preferences and the suppressed view updates.
void check_sheet_begin(check_sheet_session *s) {
  std::memset(s, 0, sizeof *s);
  s->layers_saved = 1;
  // The first layer that cannot be read clears layers_saved and ends the loop, so a half-filled
  // table is never used to set layers back. Layer n is held at index n - 1.
  for (int layer = 1; layer <= 256 && s->layers_saved; ++layer)
    s->layers_saved = UF_CALL(UF_LAYER_ask_status(layer, &s->layer_status[layer - 1])) == 0;
  logical suppressed = FALSE;
  // The flag records that this run switched suppression on. If the user already had it on, it
  // stays 0 and the end leaves suppression alone.
  if (UF_CALL(UF_DRF_ask_suppress_view_update(&suppressed)) == 0 && !suppressed)
    s->suppress_changed = UF_CALL(UF_DRF_set_suppress_view_update(TRUE)) == 0;
  s->lettering_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&s->lettering)) == 0;
  s->drafting_saved = UF_CALL(UF_DRF_ask_preferences(s->mpi, s->mpr, s->radius, s->diameter)) == 0;
  // The run's values are laid over copies; the arrays in the session must stay as read, since the
  // end writes them back. When the read failed there is nothing to start from, and the drafting
  // preferences are left alone.
  if (s->drafting_saved) {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    std::memcpy(mpi, s->mpi, sizeof mpi);
    std::memcpy(mpr, s->mpr, sizeof mpr);
    MY_drf_apply_prefs(&MY_drf_check_sheet_run, mpi, mpr);
    char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
    std::memcpy(radius, s->radius, sizeof radius);
    std::memcpy(diameter, s->diameter, sizeof diameter);
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  }
  if (s->lettering_saved) {
    // A copy again, so that s->lettering keeps the user's angle and spacing.
    UF_DRF_lettering_preferences_t l = s->lettering;
    l.general_text.angle = 0;
    l.general_text.cspace_factor = 0.1;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
  }
}

// Called after check_sheet_begin, which clears the session and with it layout_saved. The model
// display is left on afterwards.
void check_sheet_keep_layout(check_sheet_session *s) {
  show_model();
  s->layout_saved = UF_CALL(uc6466(s->layout, s->work_view)) == 0;
}

// The saved layout is put back and fitted in the model display, then the display found on entry
// returns. Without a saved layout the present work view is still fitted.
void check_sheet_show_result(const check_sheet_session *s) {
  const int before = display_state();
  show_model();
  if (s->layout_saved) UF_CALL(uc6464(s->layout, "", s->work_view));
  tag_t work = NULL_TAG;
  if (UF_CALL(UF_VIEW_ask_work_view(&work)) == 0 && work != NULL_TAG) UF_CALL(UF_VIEW_fit_view(work, 1.0));
  // The state is read afresh, so the host is asked to switch only when show_model really changed
  // the display.
  if (before != display_state()) UF_CALL(UF_DRAW_set_display_state(before));
}

// Undoes check_sheet_begin from its flags, layers last. The session is only read, so the
// preferences go to the host through local copies.
void check_sheet_end(const check_sheet_session *s) {
  if (s->lettering_saved) UF_CALL(UF_DRF_set_lettering_preferences(&s->lettering));
  if (s->drafting_saved) {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
    std::memcpy(mpi, s->mpi, sizeof mpi);
    std::memcpy(mpr, s->mpr, sizeof mpr);
    std::memcpy(radius, s->radius, sizeof radius);
    std::memcpy(diameter, s->diameter, sizeof diameter);
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  }
  if (s->suppress_changed) UF_CALL(UF_DRF_set_suppress_view_update(FALSE));
  int work = 0;
  // With an incomplete layer table or an unknown work layer no layer is touched: the loop could
  // not tell which layer to leave out.
  if (!s->layers_saved || UF_CALL(UF_LAYER_ask_work_layer(&work)) != 0) return;
  for (int layer = 1; layer <= 256; ++layer) {
    const int was = s->layer_status[layer - 1];
    // A state the host cannot read (reported) is set back all the same:
    // setting a layer to the state it has changes nothing.
    int now = -1;
    // The present work layer is passed over and remains the work layer after the run, whatever
    // status it had before. If layer 1 was the work layer and the run moved to 170, then 170 stays
    // and 1 becomes selectable.
    if (layer == work || (UF_CALL(UF_LAYER_ask_status(layer, &now)) == 0 && now == was)) continue;
    // The run's former work layer comes back selectable.
    UF_CALL(UF_LAYER_set_status(layer, was == UF_LAYER_WORK_LAYER ? UF_LAYER_ACTIVE_LAYER : was));
  }
}

int check_sheet_read_point(const char *settings, const char *stem, double out[2]) {
  // A note's point lies on the sheet: from its corner (0) to the largest
  // (A0) 1189 mm at most. A value left of or below the corner, or beyond,
  // stops the sheet after its message (file, key, value, range) rather than
  // put the note where no sheet reaches.
  const double on_sheet = 1189;
  char x[FRAME_TEXT_BUFSIZE], y[FRAME_TEXT_BUFSIZE];
  // The stem names a pair of keys: "note" reads "note_x:" and "note_y:".
  std::snprintf(x, sizeof x, "%s_x:", stem);
  std::snprintf(y, sizeof y, "%s_y:", stem);
  // When x is refused, y is not read at all, so out[1] keeps its old value; use out only after an
  // answer other than 0.
  return MY_read_config_value_strict(x, &out[0], settings, 0, on_sheet) &&
         MY_read_config_value_strict(y, &out[1], settings, 0, on_sheet);
}

// A font number of 0 means "leave as it is", for each of the two separately. The current
// preferences are read first and written back whole, so only the font entries change.
void check_sheet_set_fonts(int font_1, int font_2) {
  if (font_1 == 0 && font_2 == 0) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return;
  if (font_1 != 0) mpi[UF_DRF_MPI_TEXT_FONT] = font_1;
  // The second font fills all three part font entries alike.
  if (font_2 != 0) mpi[UF_DRF_MPI_PART_FONT_1] = mpi[UF_DRF_MPI_PART_FONT_2] = mpi[UF_DRF_MPI_PART_FONT_3] = font_2;
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

// Answers the number of the first rule broken, 0 when the layers can be used. The range checks
// come first, so the overlap test compares valid layers only. Layers 10 to 20 with drawing layer
// 15 give 5, with 21 they give 0, and 20 to 10 gives 3.
int check_sheet_layer_refusal(int first, int last, int drawing_layer) {
  if (first < 1 || first > 256) return 1;
  if (last < 1 || last > 256) return 2;
  if (first > last) return 3;
  if (drawing_layer < 1 || drawing_layer > 256) return 4;
  if (drawing_layer >= first && drawing_layer <= last) return 5;
  return 0;
}

// Copies at most 79 bytes and never cuts a two-byte character in half. After 78 single bytes a
// two-byte character would end at 80, so the copy stops at 78.
void check_sheet_run_text(char out[80], const char *text) {
  size_t n = 0, keep = 0;
  while (text[n] && n < 79) {
    const unsigned char c = static_cast<unsigned char>(text[n]);
    // A byte from 0x81 to 0xFE leads a two-byte character, unless the text ends right after it; it
    // then counts as one byte, which keeps the loop from stepping over the terminator.
    const size_t width = c >= 0x81 && c <= 0xFE && text[n + 1] ? 2 : 1;
    if (n + width > 79) break;
    n += width;
    keep = n;
  }
  std::memcpy(out, text, keep);
  out[keep] = '\0';
}

// An application that cannot be read counts as the wrong one.
int check_sheet_in_modelling_or_drafting(void) {
  int module = 0;
  if (UF_CALL(UF_ask_application_module(&module)) != 0) return 0;
  return module == UF_APP_MODELING || module == UF_APP_DRAFTING;
}

// Gives the first numbered name that no object bears: with 1 and 2 in use the name ends in 3.
// Nothing is reserved, so the name has to be used before the next one is asked for.
void check_sheet_temporary_name(char *out, size_t size) {
  // Bounded: a host that fails every search (each failure reported, so the
  // run does not end done) would otherwise keep the loop going for ever.
  for (int n = 1; n <= 10000; ++n) {
    std::snprintf(out, size, "ZZZZZZZZZZ%d", n);
    if (!name_taken(out)) return;
  }
}

int check_sheet_name_fits(const char *name) {
  // The length is counted in bytes, so a two-byte character counts twice. 383 bytes pass; 384
  // bring the message and 0.
  if (std::strlen(name) < 384) return 1;
  char message[1024];
  std::snprintf(message, sizeof message, "电极名称 %s 字符长度超过了 %d 个字符, 将不能出图纸, 请修改电极名称长度!",
                name, 383);
  uc1601(message, 1);
  return 0;
}

// The drawing is created under a name found unused and renamed afterwards. A refused rename is
// reported but still answers 1, because the drawing exists and *drawing holds it. After a 0,
// *drawing is NULL_TAG.
int check_sheet_new_drawing(const char *name, double height, double width, tag_t *drawing) {
  *drawing = NULL_TAG;
  char temporary[UF_OBJ_NAME_BUFSIZE];
  check_sheet_temporary_name(temporary, sizeof temporary);
  // The braces set the fields not assigned below to zero. Height and width count as millimetres,
  // since the units are set to metric.
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = height;
  info.size.custom_size.width = width;
  info.drawing_scale = 1.0;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  if (UF_CALL(UF_DRAW_create_drawing(temporary, &info, drawing)) != 0 || *drawing == NULL_TAG) {
    *drawing = NULL_TAG;
    return 0;
  }
  UF_CALL(UF_DRAW_rename_drawing(*drawing, name));
  return 1;
}

// Two routes to the same note: the planner's shim, which alone uses bridge_orientation, or the
// host's own call, which is horizontal here. NULL_TAG means no note was made, and callers must
// expect it.
tag_t check_sheet_note(const char *text, const double at[2], int through_bridge, int bridge_orientation) {
  // The host's line array holds writable pointers, so the constant text is copied into a local
  // line first.
  char line[UF_DRF_MAX_TEXT_BUFSIZE];
  MY_copy_text(line, sizeof line, text);
  char *lines[1] = {line};
  double origin[3] = {at[0], at[1], 0};
  // The shim's result is not tested; starting from NULL_TAG, a note it did not make is still
  // recognised below.
  tag_t note = NULL_TAG;
  if (through_bridge)
    call_annotation_shim(1, lines, origin, 0, bridge_orientation, &note);
  else if (UF_CALL(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note)) != 0)
    note = NULL_TAG;
  if (note != NULL_TAG) MY_set_line_width(note, 2);
  return note;
}

// Two passes over the solids on screen, each ending at the first solid that bears its key
// attribute. The second pass runs last, so where both find something its mould and MR values
// replace those of the first. Items without a matching attribute keep their text.
void check_sheet_fill_from_part_attrs(const char *source, int dialog_id, const char *client_item,
                                      const char *mold_item, const char *mr_item) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return;
  char value[FRAME_ATTR_TEXT_BUFSIZE];
  for (int i = 0; i < count; ++i) {
    if (!read_obj_string_att(solids[i], "MR_NUMBER", value)) continue;
    MY_dlg_set_text(source, dialog_id, mr_item, value);
    // client_item may be NULL for a dialog without that field. Empty client and mould values are
    // not written, so they do not wipe what the dialog shows.
    if (client_item && read_obj_string_att(solids[i], "CLIENT", value) && value[0])
      MY_dlg_set_text(source, dialog_id, client_item, value);
    if (read_obj_string_att(solids[i], "MODEL_NUMBER", value) && value[0])
      MY_dlg_set_text(source, dialog_id, mold_item, value);
    break;
  }
  // Here PART_PROJECT_NO supplies the mould item and the solid's own name the MR item.
  for (int i = 0; i < count; ++i) {
    if (!read_obj_string_att(solids[i], "PART_PROJECT_NO", value)) continue;
    if (value[0]) MY_dlg_set_text(source, dialog_id, mold_item, value);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (MY_read_object_name(solids[i], name) > 0 && name[0]) MY_dlg_set_text(source, dialog_id, mr_item, name);
    break;
  }
  // The array comes from the host's memory; both loops leave by break so that this line is
  // reached.
  if (solids) UF_free(solids);
}

// The work layer is changed only once the standard views exist, so a 0 leaves the layers as they
// were. A refused layer change is reported but does not alter the answer.
int check_sheet_prepare_views(int drawing_layer) {
  MY_open_layout_L1();
  if (!MY_create_std_view_family()) return 0;
  UF_CALL(UF_LAYER_set_status(drawing_layer, UF_LAYER_WORK_LAYER));
  return 1;
}

// Everything is cleared first, so members not set here are zero. The record and the texts are kept
// as pointers and must live as long as the dialog; the steps structure itself is not kept.
void check_sheet_dialog_init(MY_dialog *dialog, const check_sheet_dialog_steps *steps, MY_dlg_record *record,
                             const char *state_file, const char *save_fail_text) {
  std::memset(dialog, 0, sizeof *dialog);
  dialog->source = steps->source;
  dialog->dialog_file = steps->dialog_file;
  dialog->record = record;
  dialog->state_file = state_file;
  dialog->save_fail_text = save_fail_text;
  dialog->defaults = steps->defaults;
  dialog->open = steps->open;
  dialog->ok = steps->ok;
  dialog->back = close_dialog_step;
  dialog->cancel = close_dialog_step;
  dialog->close = steps->close;
  dialog->items = steps->items;
  dialog->item_count = steps->item_count;
  dialog->save_when = steps->save_when;
}

// The sources go from weak to strong: the kept texts, then what the settings yield, then the
// attributes of the solids on screen. The last step writes to the dialog items only, so mold_no
// and mr_no do not hold those values yet.
void check_sheet_open_dialog(int dialog_id, const check_sheet_dialog_items *d) {
  char text[FRAME_TEXT_BUFSIZE];
  if (sheet_fill_dlg_mold_no(d->settings, d->mold_no, text, sizeof text))
    MY_copy_text(d->mold_no, d->mold_no_size, text);
  if (fill_dlg_part_no(d->settings, d->mr_no, text, sizeof text)) MY_copy_text(d->mr_no, d->mr_no_size, text);
  MY_dlg_set_text(d->source, dialog_id, d->mold_item, d->mold_no);
  MY_dlg_set_text(d->source, dialog_id, d->mr_item, d->mr_no);
  sheet_set_font_option_menu(dialog_id, d->font_1_item, d->font_2_item, d->font_1, d->font_2);
  check_sheet_fill_from_part_attrs(d->source, dialog_id, d->client_item, d->mold_item, d->mr_item);
}

// An item of 0 or less leaves the font name kept so far, so a failed or empty choice does not
// erase it.
void check_sheet_keep_font_names(int dialog_id, const check_sheet_dialog_items *d) {
  const int font_1 = MY_dlg_ask_int(d->source, dialog_id, d->font_1_item);
  const int font_2 = MY_dlg_ask_int(d->source, dialog_id, d->font_2_item);
  if (font_1 > 0) MY_copy_text(d->font_1, d->font_1_size, sheet_font_name_of_item(font_1));
  if (font_2 > 0) MY_copy_text(d->font_2, d->font_2_size, sheet_font_name_of_item(font_2));
}

// The run gets font numbers through h, while the names go back into the dialog's own texts through
// d.
void check_sheet_take_fonts(int dialog_id, const check_sheet_dialog_items *d, check_sheet_handover *h) {
  h->font_1 = sheet_font_number_of_item(MY_dlg_ask_int(d->source, dialog_id, d->font_1_item));
  h->font_2 = sheet_font_number_of_item(MY_dlg_ask_int(d->source, dialog_id, d->font_2_item));
  check_sheet_keep_font_names(dialog_id, d);
}

// When the views cannot be prepared the dialog stays open and h is left unchanged. handed_over is
// set last, and check_sheet_run_dialog makes no sheet without it.
int check_sheet_hand_over(const check_sheet_dialog_items *d, int first_layer, int last_layer, int drawing_layer,
                          check_sheet_handover *h) {
  if (!check_sheet_prepare_views(drawing_layer)) return UF_UI_CB_CONTINUE_DIALOG;
  h->first_layer = first_layer;
  h->last_layer = last_layer;
  check_sheet_run_text(h->mold_no, d->mold_no);
  check_sheet_run_text(h->mr_no, d->mr_no);
  h->handed_over = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

// Does its work once per handover, however many drawings follow. The chosen fonts are set after
// the sheet's preferences so that they have the last word.
void check_sheet_first_drawing(check_sheet_handover *h) {
  if (h->first_drawing_done) return;
  set_check_sheet_drafting_preferences();
  check_sheet_set_fonts(h->font_1, h->font_2);
  h->first_drawing_done = 1;
}

void check_sheet_run_dialog(MY_dialog *dialog, const check_sheet_handover *h, int hidden_line_style,
                            int (*make)(void), const char *done_text) {
  // Counted before the session begins, so that failures while saving the user's settings count
  // against the run too.
  const int failures_before = MY_reported_call_failures();
  check_sheet_session session;
  check_sheet_begin(&session);
  // a run that could not be taken back to its mark does not start
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) {
    check_sheet_end(&session);
    return;
  }
  check_sheet_keep_layout(&session);
  if (hidden_line_style) call_occluded_edge_setup();
  // Taken before the dialog can make anything, so that the run's own sheets can be told from those
  // the part already had.
  const std::vector<tag_t> drawings_before = sheet_part_drawings();
  bool finished = false, ran = false;
  // All three must hold: the dialog ran, it was left by OK, and the OK step handed its values
  // over. Otherwise ran stays false and only the session is given back, without an end report.
  if (MY_dialog_run(dialog) == 0 && dialog->response == UF_UI_DIALOG_OK && h->handed_over) {
    ran = true;
    const int done = make();
    // A run that stopped before its first drawing leaves nothing of its
    // preparations (standard views, burn points, view style).
    if (!done) sheet_take_back_sheetless_run(mark, drawings_before);
    // Shown even when make stopped early, so the user's layout returns in either case.
    check_sheet_show_result(&session);
    // The drawings are laid out as finished, views updated; the end box
    // only after a run whose drawings were laid out too.
    const int laid_out = sheet_lay_out_run_sheets(drawings_before, NULL_TAG, nullptr, 0);
    finished = done && laid_out >= 0;
  }
  check_sheet_end(&session);
  // The end once the session is given back: a failure there (layers,
  // preferences) keeps the run from ending done.
  if (ran) sheet_end_run(done_text, finished, mark, failures_before);
}
