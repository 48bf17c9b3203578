// Selections in progress: the mask, the command's filter and selection
// callback, the selected objects. Selection dialogs and UIStyler dialogs own
// one each; the C interface hands it out as UF_UI_selection_p_t.
#pragma once

#include "module_guard.hpp"

#include <optional>
#include <string>
#include <vector>

#include "../core/session.hpp"
#include "driver.hpp"
#include "uf_ui.h"

struct UF_UI_selection_s {
  std::optional<std::vector<UF_UI_mask_t>> enabled;   // nullopt: every kind
  std::vector<UF_UI_mask_t> disabled;
  UF_UI_sel_filter_fn_t filter = nullptr;
  UF_UI_sel_cb_fn_t sel_cb = nullptr;
  void* user_data = nullptr;
  std::vector<tag_t> list;        // selected, in pick order
  int scope = UF_UI_SEL_SCOPE_WORK_PART;
  double cursor[3] = {0, 0, 0};
  tag_t view = NULL_TAG;
};

namespace kx {
namespace ui {

using Selection = UF_UI_selection_s;

// Handles live while their dialog runs; a stale handle is refused.
KX_INTERNAL void register_selection(Selection* s);
KX_INTERNAL void unregister_selection(Selection* s);
KX_INTERNAL Selection& selection_of(UF_UI_selection_p_t handle);   // throws when not live

KX_INTERNAL void set_mask(Selection& s, int action, int count, const UF_UI_mask_t* triples);
// Why a person could not select the object here, or "" when it can be.
KX_INTERNAL std::string refusal(Selection& s, tag_t object);
// "faces", "solid bodies, lines" ... (UTF-8)
KX_INTERNAL std::string mask_text(const Selection& s);
// 'body "E1" (#12)', 'face #14 of body "E1"' (UTF-8)
KX_INTERNAL std::string object_label(tag_t object);
KX_INTERNAL void set_highlight(tag_t object, bool on);

// A pick answer applied to a selection: every object it names that the
// selection accepts is added (highlighted); refusals go to the transcript.
// The selection callback sees the new objects. Returns false when the answer
// was rejected (see ui::reject: then *ask_again tells whether to ask again).
struct PickOutcome {
  std::vector<tag_t> added;
  bool exit_requested = false;   // the selection callback closed the dialog
};
KX_INTERNAL bool apply_pick(Selection& s, const Answer& a, bool single, PickOutcome& out, bool& ask_again);
// An unpick answer: the objects leave the selection (unhighlighted).
// "hover QUERY [at X Y Z]": the cursor comes to rest on the first object the
// queries name that the selection would take: the command's filter sees it
// (preselection), nothing is selected. False when none would be taken.
KX_INTERNAL bool apply_hover(Selection& s, const Answer& a, bool& ask_again);
KX_INTERNAL bool apply_unpick(Selection& s, const Answer& a, PickOutcome& out, bool& ask_again);

}  // namespace ui
}  // namespace kx
