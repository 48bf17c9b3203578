// Picks, questions, release check and small numbers of the trim and split
// commands.
#define UF_CALL_SOURCE "trim_split"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_object_types.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

// Solid bodies: the trims and splits cut solids; a sheet body is not
// offered, since no cut of one leaves a solid to keep.
UF_UI_mask_t s_body_mask[1] = {{UF_solid_type, 0, UF_UI_SEL_FEATURE_SOLID_BODY}};
UF_UI_mask_t s_face_mask[1] = {{UF_face_type, 0, 0}};
// Differs from s_body_mask only in its second field, 1 instead of 0; only select_solids_by_class
// picks with it.
UF_UI_mask_t s_solid_mask[1] = {{UF_solid_type, 1, UF_UI_SEL_FEATURE_SOLID_BODY}};

// The options keep the mask's address, not a copy, so the mask must outlive the selection call;
// the file-level mask arrays do.
UF_UI_selection_options_t options_of(UF_UI_mask_t *mask, int count) {
  UF_UI_selection_options_t options;
  options.num_mask_triples = count;
  options.mask_triples = mask;
  options.scope = UF_UI_SEL_SCOPE_WORK_PART;
  return options;
}

int select_single(tag_t *object, const char *prompt, UF_UI_mask_t *mask, int count) {
  UF_UI_selection_options_t options = options_of(mask, count);
  int response = 0;
  double cursor[3];
  tag_t view = NULL_TAG;
  *object = NULL_TAG;
  UF_CALL(UF_UI_select_single(prompt, &options, &response, object, cursor, &view));
  // The tag is tested as well as the response, so a call that ends without an object counts as no
  // pick whatever response it left. On 0 the caller's tag is null.
  if (response == UF_UI_BACK || response == UF_UI_CANCEL || *object == NULL_TAG) {
    *object = NULL_TAG;
    return 0;
  }
  UF_CALL(UF_DISP_set_highlight(*object, 0));
  return 1;
}

// OK with nothing picked still answers 1, so callers have to test the count as well. On 1 the
// array passes to the caller.
int select_by_class(tag_t **objects, int *count, const char *prompt, UF_UI_mask_t *mask, int mask_count) {
  UF_UI_selection_options_t options = options_of(mask, mask_count);
  int response = 0;
  *objects = NULL;
  *count = 0;
  UF_CALL(UF_UI_select_by_class(prompt, &options, &response, count, objects));
  if (response != UF_UI_OK) {
    // An answer other than OK may still come with an array. It is freed and nulled here, so a
    // caller has nothing to free after 0.
    if (*objects != NULL) UF_free(*objects);
    *objects = NULL;
    *count = 0;
    return 0;
  }
  for (int i = 0; i < *count; ++i) UF_CALL(UF_DISP_set_highlight((*objects)[i], 0));
  return 1;
}

}  // namespace

int MY_select_single_body(tag_t *body, const char *prompt) { return select_single(body, prompt, s_body_mask, 1); }

int MY_select_bodies(tag_t **bodies, int *count, const char *prompt) {
  return select_by_class(bodies, count, prompt, s_body_mask, 1);
}

int MY_select_single_face(tag_t *face, const char *prompt) { return select_single(face, prompt, s_face_mask, 1); }

int select_solids_by_class(tag_t **solids, int *count, const char *prompt) {
  return select_by_class(solids, count, prompt, s_solid_mask, 1);
}

int ask_split_instead_of_trim(void) {
  char line[] = "修剪后有多个实体(不能修剪), 是否调用分割功能代替修剪(分割后参数丢失)?";
  char *messages[1] = {line};
  UF_UI_message_buttons_t buttons;
  memset(&buttons, 0, sizeof buttons);
  buttons.button1 = TRUE;
  buttons.label1 = "yes";
  buttons.response1 = 1;
  buttons.button2 = FALSE;   // "back" is defined but not offered
  buttons.label2 = "back";
  buttons.response2 = 2;
  buttons.button3 = TRUE;
  buttons.label3 = "no";
  buttons.response3 = 3;
  int response = 0;
  UF_CALL(UF_UI_message_dialog("", UF_UI_MESSAGE_WARNING, messages, 1, FALSE, &buttons, &response));
  // response starts at 0, so a dialog that sets no answer counts as no.
  return response == 1;
}

int select_solid_to_trim(tag_t *solid) { return MY_select_single_solid(solid, "请选择要修剪的实体."); }

int select_solids_to_delete(tag_t **solids, int *count) {
  return MY_select_solids(solids, count, "请选择要删除的实体.");
}

void delete_picked_pieces(const char *prompt, int by_class) {
  tag_t *solids = NULL;
  int count = 0;
  int picked = by_class ? select_solids_by_class(&solids, &count, prompt) : MY_select_solids(&solids, &count, prompt);
  if (!picked || count == 0) {
    // An OK with count 0 reaches this exit too and may carry an array.
    if (solids != NULL) UF_free(solids);
    return;
  }
  UF_UNDO_mark_id_t mark = 0;
  // Set only after the empty test, so a cancelled pick adds no undo step. One mark covers all the
  // deletions, and a single undo brings every piece back.
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  for (int i = 0; i < count; ++i) UF_CALL(UF_OBJ_delete_object(solids[i]));
  UF_free(solids);
}

void MY_check_apple_ug_ve_axis(void) {
  double release = 0;
  // An unreadable release becomes 0, which lies outside the range and so leads to the warning too.
  if (!MY_ask_nx_release_real(&release)) release = 0;
  if (release >= 12.0 && release <= 1000.0) return;
  char texts[3][FRAME_TEXT_BUFSIZE];
  static const char *const keys[3] = {"MY_check_apple_ug_ve_01:", "MY_check_apple_ug_ve_02:",
                                      "MY_check_apple_ug_ve_03:"};
  for (int i = 0; i < 3; ++i)
    if (!read_lang_text(keys[i], texts[i], MY_FUNC_CATALOGUE)) return;
  char message[4 * FRAME_TEXT_BUFSIZE];
  snprintf(message, sizeof message, "%s UG%s %s %s %s", texts[0], "12.0", texts[1], "1000.0", texts[2]);
  uc1601(message, 1);
}

// Adds the half away from zero, then cuts the printed text after its point. The six printed
// decimals absorb small errors: 2.4999999 becomes 2.9999999, prints as "3.000000" and gives 3.
double MY_round_to_whole(double x) {
  char text[FRAME_NUMBER_TEXT_BUFSIZE];
  // Infinities and NaN print without a point to cut at, so they go back unchanged.
  if (!isfinite(x)) return x;
  snprintf(text, sizeof text, "%f", x < 0 ? x - 0.5 : x + 0.5);
  char *point = strchr(text, '.');
  if (point != NULL) point[1] = '\0';
  return atof(text) + 0.0;   // "-0." reads as -0: give plain 0
}

// Shifting by a half turns rounding into the next whole number down or up: 5.3 gives 5 for an even
// option and 6 for an odd one. Whole coordinates depend on the sign, because halves round away
// from zero: 5 gives 5 and 6, -3 gives -4 and -3, 0 gives -1 and 1.
double side_trim_proposal(int option, double c) {
  return (option % 2 == 0) ? MY_round_to_whole(c - 0.5) : MY_round_to_whole(c + 0.5);
}


// The length of the cross product over the product of both lengths is the sine of the angle
// between them, so the parallel test does not depend on how long the inputs are. Line (10,0,0)
// with direction (0,0,1) gives (0,-10,0), hence the normal (0,-1,0).
int plane_normal_through_line(const double p1[3], const double p2[3], const double direction[3], double out[3]) {
  double line[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]}, n[3];
  MY_cross_product(line, direction, n);
  double length = sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  double scale = sqrt(line[0] * line[0] + line[1] * line[1] + line[2] * line[2]) *
                 sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
  // Parallel within about a thousandth of a radian: no plane to speak of.
  if (scale <= 0 || length < 1e-3 * scale) return 0;
  for (int i = 0; i < 3; ++i) out[i] = n[i] / length;
  return 1;
}

void disp_work_view_conehead(const double origin[3], const double direction[3]) {
  tag_t view = NULL_TAG;
  UF_CALL(UF_VIEW_ask_work_view(&view));
  double o[3] = {origin[0], origin[1], origin[2]}, d[3] = {direction[0], direction[1], direction[2]};
  UF_DISP_conehead(-3, o, d, 0);
}

void copy_menu_text(char out[TRIM_MENU_ITEM_BUFSIZE], const char *text) {
  size_t n = 0, limit = TRIM_MENU_ITEM_BUFSIZE - 1;
  // Code page 936: a byte from 0x81 on leads a two-byte character, which is
  // kept whole or not at all.
  while (text[n] != '\0') {
    size_t width = ((unsigned char)text[n] >= 0x81 && text[n + 1] != '\0') ? 2 : 1;
    // With one byte left a two-byte character no longer fits, so the copy stops before it and that
    // byte stays unused. The limit already leaves room for the terminator.
    if (n + width > limit) break;
    n += width;
  }
  memcpy(out, text, n);
  out[n] = '\0';
}

int ask_keep_or_reverse(const char *title, const char *keep_text, const char *reverse_text) {
  char items[2][UF_UI_MENU_ITEM_BUFSIZE];
  copy_menu_text(items[0], keep_text);
  copy_menu_text(items[1], reverse_text);
  int response = uc1603(title, 1, items, 2);
  if (response == UF_UI_MENU_ITEM_1) return 1;
  if (response == UF_UI_MENU_ITEM_1 + 1) return 0;
  // Kept apart from 0 so that leaving the menu is not taken for reverse. The trims test their keep
  // answer only against zero, so a -1 passed on to them keeps the trim.
  return -1;
}

// The body returns nothing, so it has to report its own failures; terminate runs only after an
// initialize that succeeded.
void run_in_session(void (*body)(void)) {
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  body();
  show_fail_status(UF_terminate());
}
