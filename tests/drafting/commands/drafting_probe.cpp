// Test command for the drafting runs: a two-line note through the frame's
// note wrapper, then the view family, telling in the listing what the
// drawing display state was before and after.
#define UF_CALL_SOURCE "drafting_probe"
#include <stdio.h>

#include "my_func.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_obj.h"

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  *retcode = 0;
  if (UF_CALL(UF_initialize( )) != 0) return;

  char first[] = "电极 E1";
  char second[] = "放电间隙 0.10";
  char *lines[] = {first, second};
  double origin[3] = {120.0, 80.0, 0.0};
  tag_t note = NULL_TAG;
  MY_create_note(2, lines, origin, 0, &note);
  if (note != NULL_TAG) UF_OBJ_set_name(note, "PROBE_NOTE");

  int before = 0, after = 0;
  UF_DRAW_ask_display_state(&before);
  int family = MY_create_std_view_family();
  UF_DRAW_ask_display_state(&after);
  char line[FRAME_TEXT_BUFSIZE];
  snprintf(line, sizeof line, "display %d -> %d, view family %d\n", before, after, family);
  MY_write_listing_window(line);
  UF_terminate();
}
