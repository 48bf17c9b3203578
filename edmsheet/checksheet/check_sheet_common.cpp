/* The sheets' run frame: preferences, display and layout around the run. */
#define UF_CALL_SOURCE "spark_inspection_sheet"

#include "check_sheet_common.h"

#include <cstdio>
#include <cstring>

#include "my_func.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_layer.h"
#include "uf_part.h"
#include "sheet_library.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

// Falls back to the model display when the query fails, because the variable is preset. show_model
// then changes nothing, and check_sheet_show_result compares two equal values.
int display_state(void) {
  int state = UF_DRAW_MODEL_DISPLAY;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  return state;
}

// Acts only when a drawing is displayed; any other display state is left as it is.
void show_model(void) {
  if (display_state() == UF_DRAW_DRAWING_DISPLAY) UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
}

// The cycle starts from a null tag, so the call yields the first object with that name. One hit is
// enough to call the name taken.
bool name_taken(const char *name) {
  tag_t object = NULL_TAG;
  return UF_OBJ_cycle_by_name(name, &object) == 0 && object != NULL_TAG;
}

}  // namespace

void check_sheet_begin(check_sheet_session *s) {
  // With every flag at 0, nothing counts as saved yet. check_sheet_end tests these flags and puts
  // back only what was really read here.
  std::memset(s, 0, sizeof *s);
  s->layers_saved = 1;
  // Layer n is kept at index n - 1, so layer 256 lands in layer_status[255]. The first failed
  // query ends the loop with layers_saved at 0, and check_sheet_end then leaves all layers alone
  // instead of restoring half a table.
  for (int layer = 1; layer <= 256 && s->layers_saved; ++layer)
    s->layers_saved = UF_CALL(UF_LAYER_ask_status(layer, &s->layer_status[layer - 1])) == 0;
  logical suppressed = FALSE;
  // Suppression that was already on is not recorded as the run's own change, so check_sheet_end
  // does not switch it off.
  if (UF_CALL(UF_DRF_ask_suppress_view_update(&suppressed)) == 0 && !suppressed)
    s->suppress_changed = UF_CALL(UF_DRF_set_suppress_view_update(TRUE)) == 0;
  // Both preference sets are read before either is changed; otherwise the saved values would
  // already contain the run's own settings.
  s->lettering_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&s->lettering)) == 0;
  s->drafting_saved = UF_CALL(UF_DRF_ask_preferences(s->mpi, s->mpr, s->radius, s->diameter)) == 0;
  if (s->drafting_saved) {
    // The edits go into copies, so that s->mpi and s->mpr stay the values check_sheet_end writes
    // back.
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    std::memcpy(mpi, s->mpi, sizeof mpi);
    std::memcpy(mpr, s->mpr, sizeof mpr);
    // The whole arrays are written back in one call, so entries not named here keep the session's
    // values.
    mpi[3] = 2, mpi[9] = 2, mpi[13] = 1, mpi[16] = 1, mpi[30] = 5, mpi[90] = 0;
    mpr[32] = 3.175, mpr[33] = 1.0, mpr[34] = 1.0, mpr[44] = 3.175;
    // Only a value that is practically zero is replaced: 0.0 becomes 3.175, while 2.5 stays 2.5.
    if (mpr[5] < 0.01) mpr[5] = 3.175;
    if (mpr[28] < 0.01) mpr[28] = 1.2;
    char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
    std::memcpy(radius, s->radius, sizeof radius);
    std::memcpy(diameter, s->diameter, sizeof diameter);
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  }
  if (s->lettering_saved) {
    // A copy again: s->lettering has to remain the untouched original.
    UF_DRF_lettering_preferences_t l = s->lettering;
    l.general_text.angle = 0;
    l.general_text.cspace_factor = 0.1;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
  }
}

// Needs a session that check_sheet_begin has cleared, since that call would wipe the names stored
// here. The display stays on the model afterwards.
void check_sheet_keep_layout(check_sheet_session *s) {
  show_model();
  s->layout_saved = UF_CALL(uc6466(s->layout, s->work_view)) == 0;
}

void check_sheet_show_result(const check_sheet_session *s) {
  // Taken before show_model, which may switch from a drawing to the model. The last line compares
  // with it and switches back only if the state really differs.
  const int before = display_state();
  show_model();
  if (s->layout_saved) UF_CALL(uc6464(s->layout, "", s->work_view));
  tag_t work = NULL_TAG;
  // The work view is asked after the layout call, so the fit applies to the view that is the work
  // view by then.
  if (UF_CALL(UF_VIEW_ask_work_view(&work)) == 0 && work != NULL_TAG) UF_CALL(UF_VIEW_fit_view(work, 1.0));
  if (before != display_state()) UF_CALL(UF_DRAW_set_display_state(before));
}

void check_sheet_end(const check_sheet_session *s) {
  if (s->lettering_saved) UF_CALL(UF_DRF_set_lettering_preferences(&s->lettering));
  if (s->drafting_saved) {
    // The session is const while the set call takes writable arrays, hence the local copies.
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
  // The present work layer is needed below. If it cannot be asked, no layer is touched.
  int work = 0;
  if (!s->layers_saved || UF_CALL(UF_LAYER_ask_work_layer(&work)) != 0) return;
  for (int layer = 1; layer <= 256; ++layer) {
    const int was = s->layer_status[layer - 1];
    int now = 0;
    // Skipping the work layer keeps the dialog's choice. Example: layer 1 was the work layer and
    // 254 is now; 254 is passed over, and layer 1 is set to active, because setting it to work
    // layer would take that role from 254. Layers already in their old state cost no call.
    if (layer == work || UF_LAYER_ask_status(layer, &now) != 0 || now == was) continue;
    // The run's former work layer comes back selectable.
    UF_CALL(UF_LAYER_set_status(layer, was == UF_LAYER_WORK_LAYER ? UF_LAYER_ACTIVE_LAYER : was));
  }
}

// Saves nothing itself: the session gets its old values back only through an earlier
// check_sheet_begin and a later check_sheet_end. Unlike check_sheet_begin it sets mpi[90] to 1,
// not 0. The two blocks are independent, so a failed read in one does not stop the other.
void set_check_sheet_drafting_preferences(void) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) == 0) {
    mpi[3] = 2, mpi[9] = 2, mpi[13] = 1, mpi[16] = 1, mpi[27] = 3, mpi[28] = 3, mpi[30] = 5, mpi[90] = 1;
    // Written out because the step is not even: it is 3 up to 64, then 2 to 66 and 68, then 3
    // again.
    const int threes[] = {43, 46, 49, 52, 55, 58, 61, 64, 66, 68, 71, 74, 77, 80, 83, 86, 89};
    for (int i : threes) mpi[i] = 3;
    mpr[32] = 3.175, mpr[33] = 1.0, mpr[34] = 1.0, mpr[44] = 3.175;
    // A value below 0.02 is raised to 3; a larger one is kept.
    if (mpr[9] < 0.02) mpr[9] = 3;
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  }
  UF_DRF_lettering_preferences_t l;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&l)) == 0) {
    l.general_text.angle = 0;
    l.general_text.cspace_factor = 0.1;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
  }
}

void check_sheet_set_fonts(int font_1, int font_2) {
  // With nothing to change, the read and the write of the preferences are both skipped.
  if (font_1 == 0 && font_2 == 0) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return;
  // Entries 79, 82, 85 and 88 are not written by set_check_sheet_drafting_preferences, so the two
  // functions do not undo each other's work, whichever runs first.
  if (font_1 != 0) mpi[88] = font_1;
  if (font_2 != 0) mpi[79] = mpi[82] = mpi[85] = font_2;
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

// The range tests come first, so the comparisons below work on valid layers. Example: 10, 20 and
// 254 give 0; 10, 20 and 15 give 5; 20, 10 and 254 give 3. Equal first and last layers are
// accepted. Callers use the code as an index into their messages, so the numbering must stay.
int check_sheet_layer_refusal(int first, int last, int drawing_layer) {
  if (first < 1 || first > 256) return 1;
  if (last < 1 || last > 256) return 2;
  if (first > last) return 3;
  if (drawing_layer < 1 || drawing_layer > 256) return 4;
  if (drawing_layer >= first && drawing_layer <= last) return 5;
  return 0;
}

void check_sheet_run_text(char out[80], const char *text) {
  size_t n = 0, keep = 0;
  while (text[n] && n < 79) {
    const unsigned char c = static_cast<unsigned char>(text[n]);
    // A lead byte directly before the terminator counts as one byte, so the loop never steps over
    // the end of the text.
    const size_t width = c >= 0x81 && c <= 0xFE && text[n + 1] ? 2 : 1;
    // Example: after 78 single bytes a two-byte character would reach 80, so the loop stops and
    // the text ends at 78. At most 79 bytes are kept, which leaves room for the terminator.
    if (n + width > 79) break;
    n += width;
    keep = n;
  }
  std::memcpy(out, text, keep);
  out[keep] = '\0';
}

// A failed query answers 0, the same as being in another application.
int check_sheet_in_modelling_or_drafting(void) {
  int module = 0;
  if (UF_CALL(UF_ask_application_module(&module)) != 0) return 0;
  return module == UF_APP_MODELING || module == UF_APP_DRAFTING;
}

// Counts up from 1 until a name is free: if ZZZZZZZZZZ1 and ZZZZZZZZZZ2 exist, the result ends in
// 3. Nothing is reserved, so the caller should use the name before another object can take it.
void check_sheet_temporary_name(char *out, size_t size) {
  for (int n = 1;; ++n) {
    std::snprintf(out, size, "ZZZZZZZZZZ%d", n);
    if (!name_taken(out)) return;
  }
}

int check_sheet_name_fits(const char *name) {
  // The length is counted in bytes: 383 pass, 384 bring up the box.
  if (std::strlen(name) < 384) return 1;
  char message[1024];
  std::snprintf(message, sizeof message, "电极名称 %s 字符长度超过了 %d 个字符, 将不能出图纸, 请修改电极名称长度!",
                name, 383);
  uc1601(message, 1);
  return 0;
}

int check_sheet_new_drawing(const char *name, double height, double width, tag_t *drawing) {
  *drawing = NULL_TAG;
  char temporary[UF_OBJ_NAME_BUFSIZE];
  check_sheet_temporary_name(temporary, sizeof temporary);
  // Value-initialised, so members not set below are zero instead of stack contents.
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = height;
  info.size.custom_size.width = width;
  info.drawing_scale = 1.0;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  // Both the return code and the tag are checked, so a result of 1 guarantees the caller a tag
  // that is not null.
  if (UF_CALL(UF_DRAW_create_drawing(temporary, &info, drawing)) != 0 || *drawing == NULL_TAG) {
    *drawing = NULL_TAG;
    return 0;
  }
  UF_CALL(UF_DRAW_rename_drawing(*drawing, name));
  return 1;
}

tag_t check_sheet_note(const char *text, const double at[2], int through_bridge, int bridge_orientation) {
  char line[UF_DRF_MAX_TEXT_BUFSIZE];
  MY_copy_text(line, sizeof line, text);
  // The note calls take an array of writable lines, so the const text is first copied into a local
  // buffer.
  char *lines[1] = {line};
  double origin[3] = {at[0], at[1], 0};
  tag_t note = NULL_TAG;
  // The bridge reports only through the tag: note stays null unless the bridge fills it.
  // bridge_orientation has no effect on the plain note.
  if (through_bridge)
    call_annotation_shim(1, lines, origin, 0, bridge_orientation, &note);
  else if (UF_CALL(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note)) != 0)
    note = NULL_TAG;
  if (note != NULL_TAG) MY_set_line_width(note, 2);
  return note;
}

// Two passes, the second overwriting the first. Example: one solid has MR_NUMBER M1 and
// MODEL_NUMBER X, another is named E5 and has PART_PROJECT_NO P7; the dialog ends with P7 as mould
// number and E5 as insert number.
void check_sheet_fill_from_part_attrs(const char *source, int dialog_id, const char *client_item,
                                      const char *mold_item, const char *mr_item) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return;
  char value[FRAME_ATTR_TEXT_BUFSIZE];
  for (int i = 0; i < count; ++i) {
    if (!read_obj_string_att(solids[i], "MR_NUMBER", value)) continue;
    // Set before the next read, because value is reused for each attribute. The insert number is
    // set even when empty, whereas empty client and model texts leave their items alone.
    MY_dlg_set_text(source, dialog_id, mr_item, value);
    if (client_item && read_obj_string_att(solids[i], "CLIENT", value) && value[0])
      MY_dlg_set_text(source, dialog_id, client_item, value);
    if (read_obj_string_att(solids[i], "MODEL_NUMBER", value) && value[0])
      MY_dlg_set_text(source, dialog_id, mold_item, value);
    break;
  }
  for (int i = 0; i < count; ++i) {
    if (!read_obj_string_att(solids[i], "PART_PROJECT_NO", value)) continue;
    if (value[0]) MY_dlg_set_text(source, dialog_id, mold_item, value);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(solids[i], name) == 0 && name[0]) MY_dlg_set_text(source, dialog_id, mr_item, name);
    break;
  }
  // The array of tags belongs to this function once the selection call has filled it.
  if (solids) UF_free(solids);
}

// The work layer changes only after the view family has been made, so a failure returns before
// drawing_layer is touched.
int check_sheet_prepare_views(int drawing_layer) {
  MY_open_layout_L1();
  if (!MY_create_std_view_family()) return 0;
  UF_CALL(UF_LAYER_set_status(drawing_layer, UF_LAYER_WORK_LAYER));
  return 1;
}
