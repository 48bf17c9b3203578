// What the CAM stand-ins write into the transcript for an object: its name,
// its tag when it has none.
#pragma once

#include <string>

#include "uf_obj.h"

namespace kxstandin {

inline std::string label(tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (object != NULL_TAG && UF_OBJ_ask_name(object, name) == 0 && name[0]) return name;
  return "#" + std::to_string(object);
}

}  // namespace kxstandin
