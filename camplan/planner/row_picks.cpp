/* The picks a row asks for: its area faces, its depth point and its
   custom start points. */
#define UF_CALL_SOURCE PLAN_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "planner_core.h"

#include "my_func.h"
#include "operation_row_planner_dlg_items.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_object_types.h"
#include "uf_ui.h"

/* Only faces (type 70, subtype 2) pass. */
static int area_face_filter(tag_t object, int type[3], void *user_data, UF_UI_selection_p_t select)
{
  (void)object;
  (void)user_data;
  (void)select;
  return type[0] == UF_solid_type && type[1] == UF_solid_face_subtype ? UF_UI_SEL_ACCEPT : UF_UI_SEL_REJECT;
}

/* The pick's set-up: faces of solids, the row's faces preselected. */
int plan_area_face_sel_init(UF_UI_selection_p_t select, void *user_data)
{
  const operation_row *row = (const operation_row *)user_data;
  UF_UI_mask_t mask = {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE};
  if (UF_CALL(UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &mask)) != 0)
    return UF_UI_SEL_FAILURE;
  // A null row or one without faces opens the pick empty. The result of the preselection is not
  // tested, so a failure here still lets the user pick.
  if (row && row->area_face_count > 0)
    UF_CALL(UF_UI_add_to_sel_list(select, row->area_face_count, row->area_face_p, 1));
  if (UF_CALL(UF_UI_set_sel_procs(select, area_face_filter, NULL, NULL)) != 0) return UF_UI_SEL_FAILURE;
  return UF_UI_SEL_SUCCESS;
}

// Returns 0 only when a prompt text can't be read. A cancelled pick also returns 1, with the row
// left as it was.
int sel_area_fac(int dialog_id, operation_row *row, int n)
{
  static char s_message[FRAME_TEXT_BUFSIZE], s_title[FRAME_TEXT_BUFSIZE];
  static int s_read = 0;
  UF_DISP_refresh();
  // The flag is set only after both texts are in, so a failed read is tried again on the next
  // call.
  if (!s_read) {
    if (!read_lang_text("sel_area_fac_01:", s_message, PLAN_CATALOGUE) ||
        !read_lang_text("sel_area_fac_02:", s_title, PLAN_CATALOGUE))
      return 0;
    s_read = 1;
  }
  int response = 0, count = 0;
  tag_t *faces = NULL;
  UF_CALL(UF_UI_select_with_class_dialog(s_message, s_title, UF_UI_SEL_SCOPE_WORK_PART, plan_area_face_sel_init, row,
                                         &response, &count, &faces));
  if (response != UF_UI_OK) {
    UF_free(faces);
    return 1;
  }
  // The class dialog leaves its picks highlighted, so each is switched off here.
  for (int i = 0; i < count; i++) UF_DISP_set_highlight(faces[i], 0);
  // The row owns its face array. The old one is freed only now because the dialog's set-up reads
  // it for the preselection. An OK with no faces leaves the row with a count of 0.
  UF_free(row->area_face_p);
  row->area_face_p = faces;
  row->area_face_count = count;
  char b[64];
  // For n = 3 this gives ROW_3_SEQ_START_LABEL.
  snprintf(b, sizeof b, "ROW_%d_SEQ_START_LABEL", n);
  MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, b, 1);
  snprintf(b, sizeof b, "ROW_%d_SEQ_END_LABEL", n);
  MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, b, 1);
  delete_row_tool_path_opers(row);
  set_row_seq_labels(dialog_id, row, n);
  return 1;
}

/* A point from the point dialog with the prompt of the key (read once per
   load into its buffer); 0 when the user stops or the prompt is missing. */
static int pick_point(const char *key, char prompt[FRAME_TEXT_BUFSIZE], int *read, double point[3])
{
  if (!*read) {
    if (!read_lang_text(key, prompt, PLAN_CATALOGUE)) return 0;
    *read = 1;
  }
  int mode = 0;
  // Picked into a local first, so the caller's point keeps its value when the user stops.
  double p[3] = {0, 0, 0};
  if (uc1616(prompt, &mode, 0, p) != UF_UI_POINT_GIVEN) return 0;
  memcpy(point, p, sizeof p);
  return 1;
}

int sel_poin(double point[3])
{
  static char s_prompt[FRAME_TEXT_BUFSIZE];
  static int s_read = 0;
  return pick_point("sel_poin_01:", s_prompt, &s_read, point);
}

void sel_depth_poin(operation_row *row)
{
  static char s_prompt[FRAME_TEXT_BUFSIZE];
  static int s_read = 0;
  double p[3];
  if (!pick_point("sel_depth_poin_01:", s_prompt, &s_read, p)) return;
  row->depth_pt_given = 1;
  memcpy(row->depth_pt, p, sizeof p);
  delete_row_tool_path_opers(row);
}

// Acts only while the item's value is 9. Points are gathered in a separate list until sel_poin
// returns 0, and that list then replaces the row's.
void ask_row_start_points(int dialog_id, const char *item, operation_row *row)
{
  if (MY_dlg_ask_int(PLAN_SOURCE, dialog_id, item) != 9) return;
  // tail points at the link to fill next, first head and then each node's next, so the points stay
  // in picking order.
  start_pt_node *head = NULL, **tail = &head;
  double p[3];
  while (sel_poin(p)) {
    start_pt_node *n = (start_pt_node *)calloc(1, sizeof *n);
    // Out of memory ends the picking, but the points gathered so far still replace the old ones.
    if (n == NULL) break;
    n->x = p[0], n->y = p[1], n->z = p[2];
    *tail = n;
    tail = &n->next;
  }
  if (head == NULL) return;   /* nothing picked: the old points stay */
  for (start_pt_node *o = row->start_pt_list; o;) {
    start_pt_node *next = o->next;
    free(o);
    o = next;
  }
  row->start_pt_list = head;
}
