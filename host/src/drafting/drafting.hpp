// Drafting inside the host: notes and the drawing display state.
//
// A note's text, origin and direction are its payload; the display state is
// part-wide data of the displayed part. Both live in the part's state, so
// undo and the part file keep them like everything else.
#pragma once

#include <string>
#include <vector>

#include "../core/session.hpp"

namespace kx {

struct KX_INTERNAL NotePayload : Payload {
  std::vector<std::string> lines;   // code page 936
  double origin[3] = {0, 0, 0};
  int direction = 0;                // UF_DRF_NOTE_HORIZONTAL or UF_DRF_NOTE_VERTICAL
  const char* kind() const override { return "drafting.note"; }
  void save(ByteWriter& out) const override;
  std::shared_ptr<Payload> clone() const override;
};

// The note of the tag; throws when the tag is not a live note.
KX_INTERNAL const NotePayload& note_of(tag_t tag);

// The drawing display state of the part (UF_DRAW_MODEL_DISPLAY when never set).
KX_INTERNAL int display_state_of(Part& part);
KX_INTERNAL void set_display_state(Part& part, int state);

}  // namespace kx
