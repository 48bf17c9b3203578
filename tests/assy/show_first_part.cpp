/* A test-only command that displays the part loaded first in the session
   (the part kxrun opened), so that a run saves it after commands that left
   another part shown. */
#include "uf.h"
#include "uf_part.h"

KX_EXPORT void ufusr(char *, int *, int) {
  UF_initialize();
  UF_PART_set_display_part(UF_PART_ask_nth_part(0));
  UF_terminate();
}
