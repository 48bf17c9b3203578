/* Where the output commands find their outside libraries. */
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

#ifdef __cplusplus
}
#endif

#endif
