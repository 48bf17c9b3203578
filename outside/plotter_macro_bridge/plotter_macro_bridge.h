/* The outside print-macro component: the installed printers, the host's
   folder, and print.macro played. A macro body line
   "PRINT_DRAWING n" prints drawing n of the work part, counted from 1 in
   the order plotter_macro_drawing_order gives, to the first printer, once. */
#ifndef KX_PLOTTER_MACRO_BRIDGE_H
#define KX_PLOTTER_MACRO_BRIDGE_H

#include "plotter_route.h"
#include "uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MACRO_ASK_FOLDER 2000
#define MACRO_PLAY 2001
#define MACRO_FOLDER_BUFSIZE 256
#define MACRO_FILE_BUFSIZE 512

typedef struct macro_request {
  int command;                          /* MACRO_ASK_FOLDER or MACRO_PLAY */
  int release;                          /* host major release (MACRO_PLAY) */
  char folder[MACRO_FOLDER_BUFSIZE];    /* filled by MACRO_ASK_FOLDER */
  char macro_file[MACRO_FILE_BUFSIZE];  /* full path of the macro (MACRO_PLAY) */
} macro_request;

/* 2000: the host folder into request->folder; 2001: plays the macro file.
   1 on success; a macro line that could not be printed is named in the
   listing window and the rest still played. */
int call_macro(macro_request *request);

/* Up to 100 printer names into rows, their number into *count; non-zero
   when the list could be read. */
int get_print_list(char rows[][PLOTTER_PRINTER_BUFSIZE], int *count);

/* The drawings of the work part as a macro numbers them: names ascending (bytes
   unsigned, equal names in the part's order), the whole list reversed when
   the part's first drawing's name is not lower than its second's. The
   caller frees *drawings (free) when *count > 0; 0 when they cannot be read. */
int plotter_macro_drawing_order(tag_t **drawings, int *count);

#ifdef __cplusplus
}
#endif

#endif
