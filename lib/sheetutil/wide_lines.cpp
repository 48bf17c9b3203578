#define UF_CALL_SOURCE "my_func"

#include "wide_lines.h"

#include "my_func.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_obj.h"

int wide_line_code(double release) { return release < 8.5 ? 2 : 5; }

int set_obj_wide_line(tag_t object) {
  double release = 0;
  MY_ask_nx_release_real(&release);
  return UF_CALL(UF_OBJ_set_line_width(object, wide_line_code(release)));
}

int create_wide_note(char *text[], double origin[3], tag_t *note) {
  *note = NULL_TAG;
  if (UF_CALL(UF_DRF_create_note(1, text, origin, UF_DRF_NOTE_HORIZONTAL, note)) != 0 || *note == NULL_TAG) {
    *note = NULL_TAG;
    return 0;
  }
  set_obj_wide_line(*note);
  return 1;
}
