// The outside programme group namer: names a programme group and says in the
// flag whether it did. A wrong guard, an empty name or another kind of object
// changes nothing. Each call is noted in the transcript.
#include <cstdio>

#include "kx_win.h"
#include "my_func.h"
#include "uf_obj.h"
#include "uf_object_types.h"

KX_EXPORT void program_folder_titler(tag_t group, const char* name, int* named, int guard) {
  if (!named) return;
  *named = 0;
  int type = 0, subtype = 0;
  if (guard == KX_CALLER_GUARD && group != NULL_TAG && name && name[0] &&
      UF_OBJ_ask_type_and_subtype(group, &type, &subtype) == 0 && type == UF_machining_task_type)
    *named = UF_OBJ_set_name(group, name) == 0;
  char text[128];
  std::snprintf(text, sizeof text, "%u named %.60s: %s", group, name ? name : "",
                guard != KX_CALLER_GUARD ? "wrong guard" : *named ? "named" : "refused");
  kx_note_outside_call("program_folder_titler", text);
}
