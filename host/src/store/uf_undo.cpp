// Undo entry points over the session's snapshots.
#include "../core/session.hpp"
#include "uf_undo.h"

using namespace kx;

namespace {

// Callers hold mark ids, while the session works with positions in marks. A position goes stale as
// soon as marks are added or removed, so it is looked up afresh for each call.
size_t index_of(UF_UNDO_mark_id_t id) {
  auto& marks = session().marks;
  for (size_t i = 0; i < marks.size(); ++i)
    if (marks[i].id == id) return i;
  fail(UF_err_undo_mark_invalid);
}

}  // namespace

int UF_UNDO_set_mark(UF_UNDO_mark_visibility_t visibility, const char* name, UF_UNDO_mark_id_t* mark_id) {
  return api("UF_UNDO_set_mark", [&] {
    if (visibility != UF_UNDO_visible && visibility != UF_UNDO_invisible) fail(UF_err_bad_parameter_number_1);
    if (!mark_id) fail(UF_err_bad_parameter_number_3);
    *mark_id = session().set_mark(visibility == UF_UNDO_visible, name ? name : "");
  });
}

int UF_UNDO_undo_to_mark(UF_UNDO_mark_id_t mark_id, const char* /*name*/) {
  return api("UF_UNDO_undo_to_mark", [&] { session().undo_to(index_of(mark_id)); });
}

int UF_UNDO_undo_to_last_mark(void) {
  return api("UF_UNDO_undo_to_last_mark", [&] {
    auto& marks = session().marks;
    // Besides giving the proper error, this keeps size() - 1 from wrapping round on an empty list.
    if (marks.empty()) fail(UF_err_undo_mark_invalid);
    session().undo_to(marks.size() - 1);
  });
}

int UF_UNDO_undo_to_next_vis_mark(void) {
  return api("UF_UNDO_undo_to_next_vis_mark", [&] {
    auto& marks = session().marks;
    // Goes from the newest position to the oldest. The test comes before the decrement, so three
    // marks give 2, 1, 0 and an empty list ends at once, although the index is unsigned.
    for (size_t i = marks.size(); i-- > 0;) {
      if (marks[i].visible) {
        session().undo_to(i);
        return;
      }
    }
    fail(UF_err_undo_mark_invalid);
  });
}

int UF_UNDO_delete_mark(UF_UNDO_mark_id_t mark_id, const char* /*name*/) {
  return api("UF_UNDO_delete_mark", [&] { session().delete_mark(index_of(mark_id)); });
}

int UF_UNDO_delete_all_marks(void) {
  // Drops the marks without undoing anything: the model stays as it is.
  return api("UF_UNDO_delete_all_marks", [&] { session().marks.clear(); });
}

int UF_UNDO_ask_mark_exist(UF_UNDO_mark_id_t mark_id, const char* /*name*/, logical* exists) {
  return api("UF_UNDO_ask_mark_exist", [&] {
    if (!exists) fail(UF_err_bad_parameter_number_3);
    *exists = FALSE;
    // An unknown id is a normal answer here, so index_of, which fails on one, is not used.
    for (auto& m : session().marks)
      if (m.id == mark_id) *exists = TRUE;
  });
}
