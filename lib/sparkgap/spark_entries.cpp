/* The spark-gap module's routines under the names that other commands call:
   each is the module's own routine. */
#include "spark_gap_module.h"

void write_spark_dialog_state(spark_module_state *sm, int dialog_id) { save_spark_dialog_state(sm, dialog_id); }

int set_wcs_by_base_dir(int direction_code) { return set_wcs_by_direction_code(direction_code); }
