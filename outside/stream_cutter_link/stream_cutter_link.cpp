// The outside flow-cut reference tool setter: the tool becomes the
// operation's reference tool. A wrong guard changes nothing. Each call is
// noted in the transcript.
#include <cstdio>

#include "kx_win.h"
#include "my_func.h"
#include "uf_cam.h"

KX_EXPORT void stream_cutter_link(tag_t oper, tag_t ref_tool, int guard) {
  int done = guard == KX_CALLER_GUARD && oper != NULL_TAG && UF_OPER_set_ref_cutter(oper, ref_tool) == 0;
  char text[96];
  std::snprintf(text, sizeof text, "%u reference tool %u: %s", oper, ref_tool,
                guard != KX_CALLER_GUARD ? "wrong guard" : done ? "set" : "refused");
  kx_note_outside_call("stream_cutter_link", text);
}
