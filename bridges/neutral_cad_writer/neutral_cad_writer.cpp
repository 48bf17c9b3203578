// neutral_cad_writer: writes bodies of a part to one IGES or one STEP file
// (AP203 or AP214) through the host's data exchange translator. Loaded by
// path for one call by the exports; its functions check the caller guard
// first. Nothing it meets crosses back into the calling command: host codes
// are only looked at, and anything thrown is caught here.
//
// Two entries: export_igs_stp_file, which answers nothing (the interface
// older callers load), and export_igs_stp_file_checked, which also says
// whether the file was written and which objects the translator refused,
// so that a caller can count a file that lacks a body as not written whole.
#include <stdio.h>
#include <string.h>

#include "kx_dex.h"
#include "my_func.h"
#include "uf_ui.h"
#include "uf_undo.h"

namespace {

const int kPathSize = 512;

// The translator's settings, in the order the writer applies them; 1 when
// it wrote the file. refused (count flags, or null) marks the objects it
// did not take.
int write_with(int kind, const tag_t *objects, int count, const char *output, const char *input, const char *settings,
               int *refused) {
  kx_dex_creator_t creator = nullptr;
  if (kx_dex_create_creator(kind, &creator) != 0) return 0;
  // Every setting is taken, or nothing is written: a file made with a
  // refused setting would hold other bodies or layers than asked. The
  // caller reports the file that was not written.
  bool set = (kind != KX_DEX_STEP203 || kx_dex_set_solids_only(creator, 1) == 0) &&
             kx_dex_set_settings_file(creator, settings ? settings : "") == 0 &&
             kx_dex_set_input_file(creator, input ? input : "") == 0 && kx_dex_set_output_file(creator, output) == 0;
  for (int i = 0; set && i < count; ++i) {
    int added = 0;
    if (kx_dex_add_object(creator, objects[i], &added) != 0 || !added) {
      uc1601("增加实体导出失败!", 1);
      if (refused) refused[i] = 1;
    }
  }
  int written = set && kx_dex_set_layer_mask(creator, "1-256") == 0 && kx_dex_commit(creator) == 0;
  kx_dex_destroy(creator);
  return written;
}

int export_checked(tag_t *objects, int count, const char *output_base, const char *input_part, const char *settings,
                   int format, int step_protocol, int *refused) {
  char path[kPathSize];
  size_t n = strlen(output_base);
  if (n > 0 && output_base[n - 1] == '\\') --n;
  const char *extension = format == 1 ? ".stp" : ".igs";
  if (n + strlen(extension) >= sizeof path) {
    uc1601("导出文件的路径太长, 没有导出!", 1);
    return 0;
  }
  memcpy(path, output_base, n);
  strcpy(path + n, extension);
  if (format == 1) {
    UF_UNDO_mark_id_t mark = 0;
    // stays in the undo list; without it the file is still written (reported)
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "Start", &mark));
    return write_with(step_protocol ? KX_DEX_STEP214 : KX_DEX_STEP203, objects, count, path, input_part, settings,
                      refused);
  }
  return write_with(KX_DEX_IGES, objects, count, path, input_part, settings, refused);
}

}  // namespace

/* objects, count: the bodies; output_base: the file without extension;
   input_part: the part file they come from; settings: the translator's .def
   file; format 1 STEP, 0 IGES; step_protocol non-zero AP214, 0 AP203;
   refused: count flags (or null), set to 1 for each object the translator
   refused (the file lacks it). 1 when the file was written, 0 when nothing
   was (a call not for it, a refused setting, a failed translation). */
KX_EXPORT int export_igs_stp_file_checked(tag_t *objects, int count, const char *output_base, const char *input_part,
                                          const char *settings, int format, int step_protocol, int guard,
                                          int *refused) {
  if (guard != KX_CALLER_GUARD) return 0;
  if (count < 1 || !objects || !output_base) return 0;
  if (format != 0 && format != 1) return 0;
  if (refused) memset(refused, 0, sizeof *refused * static_cast<size_t>(count));
  try {
    return export_checked(objects, count, output_base, input_part, settings, format, step_protocol, refused);
  } catch (...) {
    return 0;   // the command is told nothing was written
  }
}

/* The same write, answering nothing. */
KX_EXPORT void export_igs_stp_file(tag_t *objects, int count, const char *output_base, const char *input_part,
                                   const char *settings, int format, int step_protocol, int guard) {
  export_igs_stp_file_checked(objects, count, output_base, input_part, settings, format, step_protocol, guard,
                              nullptr);
}
