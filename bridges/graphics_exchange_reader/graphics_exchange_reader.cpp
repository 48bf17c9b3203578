// graphics_exchange_reader: translates an IGES file into a part file through
// the host's importer: every entity kind and every layer, bodies without a
// layer on the default layer, the new part not opened. No command of the
// system loads it; it takes no caller guard.
#include "kx_dex_import.h"
#include "my_func.h"
#include "uf_undo.h"

/* input: the IGES file; settings: the translator's settings file; output:
   the part file to write; default_layer: the layer of bodies without one. */
KX_EXPORT void graphics_exchange_reader(const char *input, const char *settings, const char *output,
                                        int default_layer) {
  if (!input || !output) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_UNDO_set_mark(UF_UNDO_invisible, "Import from IGES Options", &mark);
  kx_dex_importer_t importer = nullptr;
  if (kx_dex_create_importer(KX_DEX_IGES, &importer) != 0) return;
  kx_dex_importer_set_layer_default(importer, default_layer >= 1 && default_layer <= 256 ? default_layer : 1);
  kx_dex_importer_set_settings_file(importer, settings ? settings : "");
  kx_dex_importer_set_input_file(importer, input);
  kx_dex_importer_set_output_file(importer, output);
  kx_dex_importer_set_open_file(importer, 0);
  kx_dex_importer_commit(importer);
  kx_dex_importer_destroy(importer);
}
