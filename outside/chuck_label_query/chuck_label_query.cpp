// The outside holder-label component: the holder number of a tool is its
// "holder_name" attribute; a tool without one has no holder label (*ok 0).
// The remark stays empty: the caller looks it up in the holder library.
#include <cstring>

#include "my_func.h"
#include "uf.h"

KX_EXPORT void chuck_label_query(tag_t tool, char* holder_no, char* holder_remark, int* ok, int guard) {
  if (!ok) return;
  *ok = 0;
  if (guard != KX_CALLER_GUARD || !holder_no || !holder_remark) return;
  holder_no[0] = '\0';
  holder_remark[0] = '\0';
  char name[FRAME_ATTR_TEXT_BUFSIZE] = "";
  if (!read_obj_string_att(tool, "holder_name", name) || name[0] == '\0') return;
  MY_copy_text(holder_no, 81, name);
  *ok = 1;
}
