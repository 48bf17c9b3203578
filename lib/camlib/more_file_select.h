/* Several part files chosen in the outside multi-file chooser, for the
   template programming's list of further parts. */
#ifndef KX_CAMLIB_MORE_FILE_SELECT_H
#define KX_CAMLIB_MORE_FILE_SELECT_H

#include "uf_defs.h"

KX_BEGIN_C

#define MORE_FILE_PROGRAM "D:\\kx_conf\\temp\\document_batch_chooser.exe"
#define MORE_FILE_SELECTION "D:\\kx_conf\\temp\\sel_more_file.dat"
#define MORE_FILE_RECORD_SIZE 500
/* Records read at most: the reading stops after the one of index 400. */
#define MORE_FILE_MAX 401

/* Runs the chooser (the installed program without arguments, waited for;
   else its stand-in) and reads the selection file it leaves, which is then
   deleted. 1 and the paths (each a malloc'd 500-byte record the caller
   frees) with their count; 0 when nothing was chosen (no file), or after
   MY_sel_more_file_01 for a short file (the records read stay with the
   caller, the count says how many). */
int MY_sel_more_file(int *count, char *paths[MORE_FILE_MAX]);

/* Reads a selection file as above, without running the chooser. */
int read_sel_more_file(const char *path, int *count, char *paths[MORE_FILE_MAX]);

KX_END_C

#endif
