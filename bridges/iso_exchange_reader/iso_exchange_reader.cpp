// iso_exchange_reader: translates a STEP file into the part file of the same
// path and name (".stp" read, ".prt" written) through the host's importer;
// only solid bodies are taken, on layer 1, and the new part is not opened.
// Loaded by path for one call; its one function checks the caller guard.
#include <stdio.h>
#include <string.h>

#include "kx_dex_import.h"
#include "my_func.h"
#include "uf_ui.h"

namespace {

const size_t kPathSize = 512;

// base + extension into out; false when it does not fit (511 characters).
bool with_extension(const char *base, const char *extension, char out[kPathSize]) {
  size_t n = strlen(base);
  if (n + strlen(extension) >= kPathSize) return false;
  memcpy(out, base, n);
  strcpy(out + n, extension);
  return true;
}

}  // namespace

/* base: the STEP file without its extension; settings: the translator's
   settings file; protocol non-zero AP214, 0 AP203. */
KX_EXPORT void iso_exchange_reader(const char *base, const char *settings, int protocol, int guard) {
  if (guard != KX_CALLER_GUARD) return;
  if (!base) return;
  char input[kPathSize], output[kPathSize];
  if (!with_extension(base, ".stp", input) || !with_extension(base, ".prt", output)) {
    uc1601("STEP 文件的路径太长, 没有转换!", 1);
    return;
  }
  kx_dex_importer_t importer = nullptr;
  if (kx_dex_create_importer(protocol ? KX_DEX_STEP214 : KX_DEX_STEP203, &importer) != 0) return;
  // Every setting is taken, or nothing is translated: a setting the importer
  // refused would give another part (other layers, other bodies, the new
  // part opened). The caller reports the part file that was not written.
  bool set = kx_dex_importer_set_layer_default(importer, 1) == 0 && kx_dex_importer_set_solids_only(importer, 1) == 0 &&
             kx_dex_importer_set_settings_file(importer, settings ? settings : "") == 0 &&
             kx_dex_importer_set_input_file(importer, input) == 0 &&
             kx_dex_importer_set_output_file(importer, output) == 0 && kx_dex_importer_set_open_file(importer, 0) == 0;
  if (set) kx_dex_importer_commit(importer);
  kx_dex_importer_destroy(importer);
}
