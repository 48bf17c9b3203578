/* A test-only command that changes the electrodes part of the clamp
   scenarios (tests/data/clamps/electrodes.prt, made by
   tests/data/clamps/make-electrodes.sh):
     ufusr_copy_e2: E2, a copy of E1 moved 60 along X and turned 90 degrees
       about Z through its own centre (its chamfer corner turns with it);
     ufusr_obstacle: OBSTACLE, a block X 42..48, Y 12..28, Z 10..39.5 beside
       E1 that reaches into E1's bottom block and clamp. */
#include "fixture_blocks.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_trns.h"

KX_EXPORT void ufusr_copy_e2(char *, int *retcode, int) {
  UF_initialize();
  tag_t e1 = NULL_TAG, e2 = NULL_TAG, group = NULL_TAG;
  UF_OBJ_cycle_by_name("E1", &e1);
  double shift[3] = {60, 0, 0}, centre[3] = {90, 20, 0}, z[3] = {0, 0, 1}, degrees = 90;
  double move[12], turn[12], both[12];
  int status = 0, one = 1, copy = 2, layer = 0, trace = 2;
  uf5943(shift, move);
  uf5945(centre, z, &degrees, turn, &status);
  uf5942(move, turn, both);
  uf5947(both, &e1, &one, &copy, &layer, &trace, &e2, &group, &status);
  if (e2 != NULL_TAG) UF_OBJ_set_name(e2, "E2");
  *retcode = e2 != NULL_TAG ? 0 : 1;
  UF_terminate();
}

KX_EXPORT void ufusr_obstacle(char *, int *retcode, int) {
  UF_initialize();
  *retcode = fixture_block_at(42, 12, 10, 6, 16, 29.5, "OBSTACLE") != NULL_TAG ? 0 : 1;
  UF_terminate();
}
