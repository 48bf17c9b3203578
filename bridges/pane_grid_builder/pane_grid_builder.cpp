// pane_grid_builder: a new modelling layout from named views of the work
// part. The layout type picks the arrangement (1 one view, 2 side by side,
// 3 stacked, other values four views); names beyond what the arrangement
// shows are looked up but not placed. success is 1 only when the layout was
// made.
#include <cstring>

#include "my_func.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_undo.h"
#include "uf_view.h"

namespace {

const int kNameRow = 385;   // the host's object-name width, one row a name

// Views an arrangement shows, and the host style that shows them.
struct Arrangement {
  int style;
  int places;
};

Arrangement arrangement_of(int layout_type) {
  switch (layout_type) {
    case 0:
    case 1: return {UF_VIEW_LAYOUT_SINGLE, 1};
    case 2: return {UF_VIEW_LAYOUT_SIDE_BY_SIDE, 2};
    case 3: return {UF_VIEW_LAYOUT_STACKED, 2};
    default: return {UF_VIEW_LAYOUT_FOUR, 4};
  }
}

}  // namespace

KX_EXPORT void pane_grid_builder(const char *layout_name, const char *view_names, int rows, int layout_type,
                                 int guard, int *success) {
  if (success) *success = 0;
  if (guard != KX_CALLER_GUARD || !success || !layout_name || rows < 0 || (rows > 0 && !view_names)) return;
  if (UF_ASSEM_ask_work_part() == NULL_TAG) return;
  (void)UF_PART_ask_display_part();
  UF_UNDO_mark_id_t mark = 0;
  (void)UF_UNDO_set_mark(UF_UNDO_visible, "Create Layout", &mark);
  Arrangement arrangement = arrangement_of(layout_type);
  char placed[4][UF_OBJ_NAME_BUFSIZE];
  std::memset(placed, 0, sizeof placed);
  int filled = 0;
  for (int i = 0; i < rows; ++i) {
    const char *name = view_names + static_cast<size_t>(i) * kNameRow;
    if (::strnlen(name, kNameRow) == kNameRow) return;   // a row without its terminator
    tag_t view = NULL_TAG;
    // A name that is no view of the part makes no layout.
    if (UF_VIEW_ask_tag_of_view_name(name, &view) != 0 || view == NULL_TAG) return;
    // A later view set at a place an earlier one took replaces it.
    int place = i < arrangement.places ? i : (arrangement.places == 4 ? -1 : arrangement.places - 1);
    if (place < 0) continue;
    std::strncpy(placed[place], name, UF_OBJ_NAME_BUFSIZE - 1);
    if (place + 1 > filled) filled = place + 1;
  }
  // The host fills every place of a style: an empty one shows the first view.
  for (int p = filled; p < arrangement.places; ++p) std::strcpy(placed[p], filled > 0 ? placed[0] : "TOP");
  if (uc6460(layout_name, arrangement.style, placed, UF_VIEW_LAYOUT_AS_SAVED, 1.0) != 0) return;
  *success = 1;
}
