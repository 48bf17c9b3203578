/* Neutral CAD files written from bodies of a part: STEP (AP203 or AP214)
   and IGES. A translator object is made for one file, given its settings
   and objects, and committed, as the host system's data exchange builders
   are used by the writer bridge. The file appears whole or not at all
   (written beside its place, then renamed), and the translator leaves a
   short log named like the output file with ".log" in place of its
   extension. */
#ifndef KX_DEX_H
#define KX_DEX_H

#include "uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Kinds of translator. */
#define KX_DEX_IGES 0
#define KX_DEX_STEP203 1
#define KX_DEX_STEP214 2

typedef struct kx_dex_creator_s *kx_dex_creator_t;

/* A new translator of the kind; *creator is freed by kx_dex_destroy. */
KX_HOST_API int kx_dex_create_creator(int kind, kx_dex_creator_t *creator);
/* The translator settings file (a .def file of the install): kept for the
   log only, since the kernel's writers take no such file. */
KX_HOST_API int kx_dex_set_settings_file(kx_dex_creator_t creator, const char *path);
/* The part file the objects come from, named in the log. */
KX_HOST_API int kx_dex_set_input_file(kx_dex_creator_t creator, const char *path);
/* The file to write (Windows form, with its extension). */
KX_HOST_API int kx_dex_set_output_file(kx_dex_creator_t creator, const char *path);
/* With 1 only solid bodies are taken; sheets are refused by kx_dex_add_object. */
KX_HOST_API int kx_dex_set_solids_only(kx_dex_creator_t creator, int solids_only);
/* Layers whose objects are written, "FROM-TO" or one number (default 1-256). */
KX_HOST_API int kx_dex_set_layer_mask(kx_dex_creator_t creator, const char *mask);
/* *added 1 when the object is a body of a loaded part the translator takes
   (a face, a deleted tag or a refused sheet gives 0 and no error). */
KX_HOST_API int kx_dex_add_object(kx_dex_creator_t creator, tag_t object, int *added);
/* Writes the file: every added body on a layer of the mask, with its name
   and colour (STEP AP214 and IGES keep both, AP203 the names). An error
   when no body is left to write or the file cannot be written; the old
   file is then as it was. */
KX_HOST_API int kx_dex_commit(kx_dex_creator_t creator);
/* Frees the translator (a null one is no error). */
KX_HOST_API int kx_dex_destroy(kx_dex_creator_t creator);

#ifdef __cplusplus
}
#endif

#endif
