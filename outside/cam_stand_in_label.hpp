// What the CAM stand-ins write into the transcript for an object: its name,
// its tag when it has none.
#pragma once

#include <string>

#include "kx_win.h"
#include "uf_obj.h"

namespace kxstandin {

// Read beside the host calls (kx_note_label): a sweep that fails a name read
// fails the stand-in's own work, not the transcript's label of it.
inline std::string label(tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE + 24] = "";
  kx_note_label(object, name, static_cast<int>(sizeof name));
  return name;
}

}  // namespace kxstandin
