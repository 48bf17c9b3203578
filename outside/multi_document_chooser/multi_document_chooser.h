/* The outside multi-file picker: the user chooses several files with a
   filter of label and pattern pairs ("Parts (*.prt)|*.prt|All (*.*)|*.*||"). */
#ifndef KX_MULTI_DOCUMENT_CHOOSER_H
#define KX_MULTI_DOCUMENT_CHOOSER_H

#include "uf_defs.h"

/* Chosen files at most, and the bytes of a chosen path with its end. */
#define MULTI_DOCUMENT_SLOTS 400
#define MULTI_DOCUMENT_PATH_BUFSIZE 500

KX_BEGIN_C
/* Fills paths with the full paths chosen, in the order chosen, and *count;
   non-zero when at least one file was chosen, 0 (and *count 0) otherwise. */
int multi_document_chooser(int *count, char paths[MULTI_DOCUMENT_SLOTS][MULTI_DOCUMENT_PATH_BUFSIZE],
                           const char *filter);
KX_END_C

#endif
