// history_node_titler: gives an object of the part a name, for the commands
// that name the bodies and features they make. Loaded by path at run time by
// the naming binding and called once per object with the caller guard.
// Every failure is silent: the caller cannot tell, and relies only on the name.
#include "my_func.h"
#include "uf_obj.h"
#include "uf_part.h"

KX_EXPORT void history_node_titler(tag_t object, const char *name, int guard) {
  if (guard != KX_CALLER_GUARD) return;
  if (object == NULL_TAG || !name || name[0] == '\0') return;
  // The parts are asked as the object interface does before it resolves the
  // object; their answers are not needed.
  (void)UF_ASSEM_ask_work_part();
  (void)UF_PART_ask_display_part();
  // An object that no longer exists is refused by the host: dropped here.
  (void)UF_OBJ_set_name(object, name);
}
