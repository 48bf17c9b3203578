// The outside flow-cut reference tool setter: the tool becomes the
// operation's reference tool. A wrong guard changes nothing. Each call is
// noted in the transcript.
#include <cstdio>
#include <string>

#include "kx_win.h"
#include "my_func.h"
#include "uf_obj.h"
#include "uf_cam.h"

namespace {

// The object's name for the transcript, its tag when it has none.
std::string label(tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (object != NULL_TAG && UF_OBJ_ask_name(object, name) == 0 && name[0]) return name;
  return "#" + std::to_string(object);
}

}  // namespace

KX_EXPORT void stream_cutter_link(tag_t oper, tag_t ref_tool, int guard) {
  int done = guard == KX_CALLER_GUARD && oper != NULL_TAG && UF_OPER_set_ref_cutter(oper, ref_tool) == 0;
  std::string text = label(oper) + " reference tool " + label(ref_tool) + ": " +
                     (guard != KX_CALLER_GUARD ? "wrong guard" : done ? "set" : "refused");
  kx_note_outside_call("stream_cutter_link", text.c_str());
}
