/* The program sheets' shared routines. Routines answer 1 for success and
   0 for failure. */
#ifndef KX_PROGSHEETLIB_H
#define KX_PROGSHEETLIB_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

/* A one-row, one-column tabular note on the current drawing, its top left
   corner at (left, top), the given row height and right - left wide, its
   cell empty. 0 after the my_func.txt text of the refused step. */
int create_single_tabular(double row_height, double top, double left, double right);

/* The part number a dialog proposes, by dlg_part_no_filling_in_type: of the
   configuration file: 0 the given text, 1 the display part's short name,
   2 the text after its first "-", 3 after its first "_" (the whole name
   when there is none), 4 empty. 0 with an empty text when the key is
   missing. */
int fill_dlg_part_no(const char *config_path, const char *given, char *out, size_t size);

/* The program sheets' message catalogue (texts of the routines below). */
#define PROGSHEET_CATALOGUE "D:\\kx_conf\\lang\\spark_setup_sheet_manual.txt"

/* ---- CLSF reading: time and lowest Z of a tool path */

/* A CIRCLE/ statement: centre, axis (negated, so that the arc runs
   counter-clockwise about it) and radius. */
typedef struct cls_circle_record {
  double centre[3];
  double axis[3];
  double radius;
} cls_circle_record;

/* The values of a CYCLE/ statement: peck step, rapid-to and feed-to
   heights relative to the hole's top point, and the cycle feed. */
typedef struct cls_cycle_record {
  double step, rapto, fedto, feed;
} cls_cycle_record;

/* The first three comma-separated numbers of the text after "GOTO/"
   (further ones are ignored); 1 when three were read. */
int parse_cls_xyz(const char *text, double *x, double *y, double *z);
/* The text after "CIRCLE/": centre, axis (stored negated) and radius from
   the first seven numbers; *times from the digits after "TIMES" (else 0).
   1 when seven numbers were read. */
int parse_cls_circle(const char *text, cls_circle_record *circle, int *times);
/* The cycle values a CYCLE/ statement names (after "STEP,", "RAPTO,",
   "FEDTO," and "MMPM,"); the record is cleared first unless keep. 1. */
int parse_cls_cycle_params(const char *text, cls_cycle_record *cycle, int keep);
/* Machining minutes and lowest Z of a CLSF file: feeds and rapids at
   rapid_feed (mm/min), arcs, drilling cycles and, with use_slow, the
   slow-down over slow_len mm before and after each corner. 1; 0 after a
   message when the file cannot be opened or a statement cannot be read.
   Both outputs are 0 until the file was read. */
int calc_cls_path_time_and_z_dept(double rapid_feed, double slow_len, int use_slow, const char *cls_path,
                                  double *minutes, double *lowest_z);

KX_END_C

#endif
