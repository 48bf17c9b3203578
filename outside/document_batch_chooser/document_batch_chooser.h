/* Stand-in for the outside program document_batch_chooser: the user
   chooses part files one by one in the host's file box until Cancel, and
   the choice is written to the selection file as the program writes it:
   a 32-bit little-endian count, then one 500-byte record per path (code
   page 936, zero-ended, zero-padded). */
#ifndef KX_DOCUMENT_BATCH_CHOOSER_H
#define KX_DOCUMENT_BATCH_CHOOSER_H

#include "uf_defs.h"

KX_BEGIN_C

#define DOCUMENT_BATCH_RECORD_SIZE 500

/* Asks for the files and writes the selection file at path (Windows form)
   whole: through a temporary file renamed once complete. Nothing chosen
   writes no file. 1 when a file was written. */
int document_batch_chooser(const char *path);

KX_END_C

#endif
