/* Neutral CAD files read into new part files: STEP (AP203 or AP214) and
   IGES, through an importer object that is given its settings and
   committed, as the host system's data exchange importers are used by the
   import bridges. The part file appears whole or not at all. Parasolid
   files cannot be read by this host. */
#ifndef KX_DEX_IMPORT_H
#define KX_DEX_IMPORT_H

#include "kx_dex.h"
#include "uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kx_dex_importer_s *kx_dex_importer_t;

/* A new importer of the kind (KX_DEX_IGES, KX_DEX_STEP203, KX_DEX_STEP214);
   freed by kx_dex_importer_destroy. */
KX_HOST_API int kx_dex_create_importer(int kind, kx_dex_importer_t *importer);
/* The translator settings file: kept for the log only. */
KX_HOST_API int kx_dex_importer_set_settings_file(kx_dex_importer_t importer, const char *path);
/* The model file to read and the part file to write (Windows paths). */
KX_HOST_API int kx_dex_importer_set_input_file(kx_dex_importer_t importer, const char *path);
KX_HOST_API int kx_dex_importer_set_output_file(kx_dex_importer_t importer, const char *path);
/* The layer of bodies the file gives none (every body here: the kernel's
   readers keep no layers); 1 to 256, default 1. */
KX_HOST_API int kx_dex_importer_set_layer_default(kx_dex_importer_t importer, int layer);
/* With 1 only solid bodies are kept; default 0 (sheets too). */
KX_HOST_API int kx_dex_importer_set_solids_only(kx_dex_importer_t importer, int solids_only);
/* With 1 the new part is opened (displayed and work part) after the commit;
   default 0: the session is as before. */
KX_HOST_API int kx_dex_importer_set_open_file(kx_dex_importer_t importer, int open_file);
/* Reads the model and writes the part file. An error when the model cannot
   be read (a damaged file is refused whole, never half-read), holds no body
   to keep, or the part file cannot be written, or when a part of the output
   name is loaded; no file is written then. Solids or faces the translation
   drops are noted in the listing window. */
KX_HOST_API int kx_dex_importer_commit(kx_dex_importer_t importer);
/* Frees the importer (a null one is no error). */
KX_HOST_API int kx_dex_importer_destroy(kx_dex_importer_t importer);

/* A sheet body copied from one face of a body, made in the work part as
   an extracted-face feature; *feature the feature (NULL_TAG on failure). */
KX_HOST_API int kx_modl_create_extracted_face(tag_t face, tag_t *feature);

#ifdef __cplusplus
}
#endif

#endif
