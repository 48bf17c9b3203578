/* Where the output commands find their outside libraries, and the
   question they ask before taking the graphics window over. */
#ifndef KX_SHEET_OUTPUT_BRIDGES_H
#define KX_SHEET_OUTPUT_BRIDGES_H

#ifdef __cplusplus
extern "C" {
#endif

/* The release folder of vector_outbound_bridge for a host release (ug5 from
   5, ug6, ug7, ug8, ug8.5 from 8.5, ug1872 from 1872 up to 3000 included),
   or NULL outside: the call then counts as done. */
const char *vector_outbound_bridge_folder(double release);
/* The release folder of plotter_direct_bridge (ug5 to ug8, ug8.5 from 8.5
   up to 3000 included), or NULL outside: nothing is printed, the sheet
   counts as done. */
const char *plotter_direct_bridge_folder(double release);

/* The four catalogue texts (print_02: to print_05:) as one question with
   the buttons YES and NO, in a message dialog without a title; 1 for YES.
   A failed call is reported under `source` and answers 0. */
int sheet_output_ask_before(const char *const texts[4], const char *source);

#ifdef __cplusplus
}
#endif

#endif
