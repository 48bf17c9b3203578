// The note wrapper of the drawing commands: a note, then the release's thin
// width for notes. Built with the host's drafting interface.
#define UF_CALL_SOURCE "my_func_nxlib"
#include "my_func.h"

#if __has_include("uf_drf.h")
#include "uf_drf.h"

namespace {

// Calls the host's note creation with each argument converted to the type the
// drafting layer declares (its constness and array forms are its own).
template <class R, class A1, class A2, class A3, class A4, class A5>
int create_note(R (*fn)(A1, A2, A3, A4, A5), int num_lines_text, char *text_string[], double origin_3d[3],
                int h_or_v, tag_t *note_tag) {
  return static_cast<int>(fn((A1)num_lines_text, (A2)text_string, (A3)origin_3d, (A4)h_or_v, (A5)note_tag));
}

}  // namespace

int MY_create_note(int num_lines_text, char *text_string[], double origin_3d[3], int h_or_v, tag_t *note_tag) {
  const int code = report_uf_call_error(
      UF_CALL_SOURCE, __LINE__, "UF_DRF_create_note( num_lines_text, text_string, origin_3d, h_or_v, note_tag )",
      create_note(&UF_DRF_create_note, num_lines_text, text_string, origin_3d, h_or_v, note_tag));
  // a note not made gets no width: its failure is counted once, not twice
  if (code == 0 && note_tag && *note_tag != NULL_TAG) MY_set_line_width(*note_tag, 2);
  return 1;
}

#endif
