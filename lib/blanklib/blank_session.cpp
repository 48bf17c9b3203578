/* What a list run changes of the session and puts back (drafting
   preferences, the model shown in the layout's work view), and the small
   steps the lists take the same way around their workbooks. */
#define UF_CALL_SOURCE "blanklib"
#include <stdio.h>
#include <string.h>

#include "blanklib.h"
#include "call_report.h"
#include "kx_win.h"
#include "my_func.h"
#include "sheet_library.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

// Sets the drafting preferences for a list run, tracks the layout and display state, and covers
// the workbook steps from template choice to the filled copy. The session struct carries the old
// values between calls: kl_list_set_preferences and kl_list_note_layout must run before
// kl_list_restore, and each sets a flag only when its query succeeded, so restore never writes
// back values that were not read. The workbook helpers share no state with the session.
void kl_list_set_preferences(kl_list_session *s, double note_height) {
  s->prefs_saved = UF_CALL(UF_DRF_ask_preferences(s->mpi, s->mpr, s->radius, s->diameter)) == 0;
  if (!s->prefs_saved) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  // Changes go into local copies; the session's arrays stay as read, because kl_list_restore
  // writes them back.
  memcpy(mpi, s->mpi, sizeof mpi);
  memcpy(mpr, s->mpr, sizeof mpr);
  mpi[UF_DRF_MPI_DECIMALS] = 2;
  mpi[UF_DRF_MPI_DIM_TEXT_ORIENTATION] = 2;
  mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = 5;
  mpi[UF_DRF_MPI_TRAILING_ZEROS] = 1;
  mpr[UF_DRF_MPR_DIM_TEXT_SIZE] = 3.175;
  mpr[UF_DRF_MPR_DIM_TEXT_ASPECT] = 0.75;
  mpr[UF_DRF_MPR_DIM_TEXT_SPACING] = 0.1;
  mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = note_height;
  mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT] = 0.85;
  /* A part without arrow sizes still gets legible dimensions. */
  if (mpr[UF_DRF_MPR_ARROW_LENGTH] < 0.01) mpr[UF_DRF_MPR_ARROW_LENGTH] = 3.175;
  // A factor under 0.01 counts as unset: 0 becomes 1.2, while 1.5 is kept.
  if (mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] < 0.01) mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] = 1.2;
  char radius[27], diameter[27];
  memcpy(radius, s->radius, sizeof radius);
  memcpy(diameter, s->diameter, sizeof diameter);
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

void kl_list_show_model(void) {
  int state = UF_DRAW_MODEL_DISPLAY;
  if (UF_CALL(UF_DRAW_ask_display_state(&state)) == 0 && state == UF_DRAW_DRAWING_DISPLAY)
    UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
}

void kl_list_note_layout(kl_list_session *s) { s->layout_saved = UF_CALL(uc6466(s->layout, s->work_view)) == 0; }

// Notes the display state first, switches to the model to put layout and work view back, and
// returns to the noted state last. If the state cannot be read, the model display stays on.
void kl_list_restore(kl_list_session *s) {
  int state = UF_DRAW_MODEL_DISPLAY;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  kl_list_show_model();
  if (s->layout_saved) {
    char layout[UF_OBJ_NAME_BUFSIZE] = "", view[UF_OBJ_NAME_BUFSIZE] = "";
    // The layout is retrieved again only if its name or the work view's has changed, or neither
    // can be read.
    if (UF_CALL(uc6466(layout, view)) != 0 || strcmp(layout, s->layout) != 0 || strcmp(view, s->work_view) != 0)
      UF_CALL(uc6464(s->layout, "", s->work_view));
    UF_CALL(UF_VIEW_fit_view(NULL_TAG, 1.0));
  }
  UF_CALL(UF_DRAW_set_display_state(state));
  if (s->prefs_saved) {
    UF_CALL(UF_DRF_set_preferences(s->mpi, s->mpr, s->radius, s->diameter));
    // Cleared so that a second restore does not overwrite preferences set since.
    s->prefs_saved = 0;
  }
}

// Returns 1 when the run was undone. One newly reported call failure is enough, even with failed
// at 0: a count of 4 at the start and 5 now takes the list back. A mark of 0 skips the undo but
// still returns 1.
int kl_list_taken_back(int failures_at_start, int failed, int mark, int say) {
  if (!failed && MY_reported_call_failures() == failures_at_start) return 0;
  if (mark != 0) UF_CALL(UF_UNDO_undo_to_mark((UF_UNDO_mark_id_t)mark, NULL));
  if (say) MY_show_message("运行中有错误(见信息窗口), 清单已撤销, 没有生成!");
  return 1;
}

void kl_choose_workbook_template(const char *xls, char *out, size_t size) {
  if (MY_file_exists(xls)) {
    MY_copy_text(out, size, xls);
    return;
  }
  char xlsx[MAX_FSPEC_SIZE + 2];
  snprintf(xlsx, sizeof xlsx, "%sx", xls);
  MY_copy_text(out, size, xlsx);
}

// A path with no file needs no question and gives 1. BACK, NO and a dialog that fails all give 0,
// so the caller cannot tell them apart.
int kl_confirm_replace(const char *path, const char *question, int with_back) {
  if (!MY_file_exists(path)) return 1;
  char message[MAX_FSPEC_SIZE + FRAME_TEXT_BUFSIZE + 4];
  snprintf(message, sizeof message, "%s  %s", path, question);
  char *messages[1] = {message};
  UF_UI_message_buttons_t buttons;
  memset(&buttons, 0, sizeof buttons);
  buttons.button1 = TRUE, buttons.button2 = with_back ? TRUE : FALSE, buttons.button3 = TRUE;
  buttons.label1 = (char *)"YES", buttons.label2 = (char *)"BACK", buttons.label3 = (char *)"NO";
  buttons.response1 = 1, buttons.response2 = 2, buttons.response3 = 3;
  int response = 0;
  if (UF_CALL(UF_UI_message_dialog("", UF_UI_MESSAGE_QUESTION, messages, 1, FALSE, &buttons, &response)) != 0)
    return 0;
  return response == 1;
}

void kl_book_target(const char *path, const char *suffix, const char *template_path, char *out, size_t size) {
  char stem[MAX_FSPEC_SIZE + 1];
  MY_copy_text(stem, sizeof stem, path);
  char *dot = strrchr(stem, '.');
  char *slash = strrchr(stem, '\\');
  // Only a dot after the last backslash starts an extension: D:\a.1\part stays whole,
  // D:\a\part.prt loses .prt.
  if (dot && (!slash || dot > slash)) *dot = '\0';
  const char *ext = strrchr(template_path, '.');
  const char *tslash = strrchr(template_path, '\\');
  if (!ext || (tslash && ext < tslash)) ext = ".xls";
  char joined[3 * MAX_FSPEC_SIZE];
  snprintf(joined, sizeof joined, "%s%s%s", stem, suffix, ext);
  MY_copy_text(out, size, joined);
}

int kl_book_into_place(const char *template_path, const char *target, kl_book_fill fill, void *data, int *complete) {
  int stage = MY_FILL_NO_TEMPLATE;
  *complete = MY_fill_copy_into_place(template_path, target, fill, data, &stage);
  if (!*complete) MY_show_fill_failure(target, template_path, stage);
  return *complete;
}

