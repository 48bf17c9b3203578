/* The menu, face lists and highlight lists of the mould-insert datum face
   commands. */
#define UF_CALL_SOURCE "moves"

#include <stdlib.h>

#include "moves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_ui.h"
#include "uf_undo.h"

// Runs a three-entry command menu, brackets model changes with an undo mark, copies a body's faces
// into an array and keeps a bounded list of lit faces. A caller takes the mark before it changes
// the model and hands it back with a success flag, so a failed change is rolled back as a whole.
// The highlight list remembers what it lit, which is what lets those faces be unlit later.
void run_datum_menu(const char *title, const char *const items[3], const datum_mode_fn modes[3]) {
  char menu[3][UF_UI_MENU_ITEM_BUFSIZE];
  for (int i = 0; i < 3; ++i) MY_copy_text(menu[i], sizeof menu[i], items[i]);
  int default_item = 1;
  for (;;) {
    int answer = uc1603(title, default_item, menu, 3);
    if (answer == UF_UI_BACK || answer == UF_UI_CANCEL || answer < 0) return;
    int item = answer - UF_UI_MENU_ITEM_1;
    if (item < 0 || item > 2) continue;
    modes[item]();
    // The entry just run is offered as the default next time: after item 2 the menu reopens on 3.
    default_item = item + 1;
  }
}

int datum_change_begin(int *mark) {
  UF_UNDO_mark_id_t id = 0;
  *mark = 0;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &id)) != 0 || id == 0) return 0;
  *mark = (int)id;
  return 1;
}

int datum_change_end(int mark, int whole) {
  if (whole) return 1;
  UF_CALL(UF_UNDO_undo_to_mark((UF_UNDO_mark_id_t)mark, NULL));
  MY_show_message("有 NX 调用失败 (见信息窗口), 本次修改已全部撤销!");
  return 0;
}

// On success the caller owns the calloc'd array; a body without faces gives 1 with NULL and a
// count of 0.
int body_face_array(tag_t body, tag_t **faces, int *count) {
  uf_list_p_t list = NULL;
  *faces = NULL;
  *count = 0;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &list)) != 0) return 0;
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(list, &n));
  tag_t *out = n > 0 ? (tag_t *)calloc((size_t)n, sizeof(tag_t)) : NULL;
  if (n > 0 && out == NULL) {
    UF_MODL_delete_list(&list);
    return 0;
  }
  for (int i = 0; i < n; ++i) UF_CALL(UF_MODL_ask_list_item(list, i, &out[i]));
  UF_MODL_delete_list(&list);
  *faces = out;
  *count = n;
  return 1;
}

int datum_highlight(datum_highlights *list, tag_t face) {
  for (int i = 0; i < list->count; ++i)
    if (list->faces[i] == face) return 1;
  // A full list refuses the face before it is lit, so no face glows without an entry to clear it.
  if (list->count >= DATUM_HIGHLIGHT_ROOM) return 0;
  UF_CALL(UF_DISP_set_highlight(face, 1));
  list->faces[list->count++] = face;
  return 1;
}

void datum_unhighlight_all(datum_highlights *list) {
  for (int i = 0; i < list->count; ++i) UF_DISP_set_highlight(list->faces[i], 0);
  list->count = 0;
}
