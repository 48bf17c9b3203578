// The outside operation copier: copies an operation into its own programme
// group, moves an operation's stored path by a vector and makes an object a
// member of a group, through the host's CAM calls. Each call is noted in the
// transcript. Its callers pass no guard.
#include <cstdio>

#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"

namespace {

void note(const char* what) { kx_note_outside_call("machining_step_cloner", what); }

}  // namespace

// The copy's tag, 0 when the operation could not be copied.
KX_EXPORT tag_t copy_oper(tag_t oper) {
  tag_t program = NULL_TAG, made = NULL_TAG;
  if (oper == NULL_TAG || UF_OPER_ask_program_group(oper, &program) != 0 || UF_OPER_copy(oper, program, &made) != 0)
    made = NULL_TAG;
  char text[96];
  std::snprintf(text, sizeof text, "copy_oper %u -> %u", oper, made);
  note(text);
  return made;
}

// Non-zero when the path was moved by (x, y, z) along the work coordinate
// system's axes (the machining frame while the planner builds).
KX_EXPORT int tran_oper(tag_t oper, double x, double y, double z) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  int moved = 0;
  if (oper != NULL_TAG && UF_OBJ_ask_name(oper, name) == 0 && name[0]) {
    double dx = x, dy = y, dz = z, copy = 0, guard = KX_GRIP_GUARD;
    UF_args_t args[6] = {{UF_TYPE_CHAR, 0, name},  {UF_TYPE_DOUBLE, 0, &dx},   {UF_TYPE_DOUBLE, 0, &dy},
                         {UF_TYPE_DOUBLE, 0, &dz}, {UF_TYPE_DOUBLE, 0, &copy}, {UF_TYPE_DOUBLE, 0, &guard}};
    char program[] = "kx_grip_1";
    moved = UF_call_grip(program, 6, args) == 0;
  }
  char text[160];
  std::snprintf(text, sizeof text, "tran_oper %u by %g %g %g: %s", oper, x, y, z, moved ? "moved" : "refused");
  note(text);
  return moved;
}

// Non-zero when the object is a member of the group afterwards.
KX_EXPORT int move_oper_to_group(tag_t group, tag_t object) {
  logical can = false;
  int done = group != NULL_TAG && object != NULL_TAG && UF_NCGROUP_can_accept_member(group, object, &can) == 0 &&
             can && UF_NCGROUP_accept_member(group, object) == 0;
  char text[96];
  std::snprintf(text, sizeof text, "move_oper_to_group %u into %u: %s", object, group, done ? "moved" : "refused");
  note(text);
  return done;
}
