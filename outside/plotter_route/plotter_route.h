/* The one print route of the outside print libraries: a sheet of a loaded
   part drawn to PDF by the host's sheet writer and handed to the CUPS
   client `lp` as an argument vector (never a shell), or, when the
   configuration names a spool folder (`print_spool_folder:` in
   config.def), written there with a record of printer, copies and
   orientation. `print_printer_list:` names a file of the printers to
   offer (one a line) instead of those the print server names. */
#ifndef KX_PLOTTER_ROUTE_H
#define KX_PLOTTER_ROUTE_H

#include "uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PLOTTER_PRINTER_ROWS 100      /* printers a list holds at most */
#define PLOTTER_PRINTER_BUFSIZE 256   /* a printer name with its end */
#define PLOTTER_SPOOL_KEY "print_spool_folder:"
#define PLOTTER_SPOOL_PRINTERS "printers.txt"  /* the spool folder's printer list */
#define PLOTTER_LIST_KEY "print_printer_list:"  /* a file naming the printers offered */

/* The spool folder the configuration names into folder (FRAME_TEXT_BUFSIZE
   bytes); 0 when it names none. */
int plotter_spool_folder(char *folder);

/* Copies as a whole number: rounded to the nearest, at least 1. */
int plotter_whole_copies(double copies);

/* 1 when the drawing is printed across: a sheet wider than high (a custom
   size by its width and height, an A-series size as the host lays it,
   across); 0 for an upright sheet or one whose size cannot be read. */
int plotter_sheet_is_landscape(tag_t drawing);

/* Prints the named drawing of `part` to the printer; 1 when the file went
   to the spool folder or lp ended with status 0. Every failure (no such
   sheet, no lp, lp's status) is named in the listing window. */
int plotter_print_sheet(tag_t part, const char *printer, const char *sheet, int landscape, double copies);

/* The printers: from the file `print_printer_list:` names, else from the
   spool folder's printers.txt, else as `lpstat -e` names them; at most `max` rows. 1 when the list could be read (it may be
   empty). */
int plotter_printer_list(char (*rows)[PLOTTER_PRINTER_BUFSIZE], int max, int *count);

#ifdef __cplusplus
}
#endif

#endif
