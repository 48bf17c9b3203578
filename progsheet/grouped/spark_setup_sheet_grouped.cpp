/* spark_setup_sheet_grouped: NC files, CLSF times and depths, the set-up
   sheet, the workbook and the programme information file of the electrode
   programmes in group structure picked in the operation navigator (or of
   every root group of a list of parts). The run is the editions' one
   (progedition); this record says what is the grouped electrode sheet's. */
#include "post_sheet_elec_dlg_kx_items.h"
#include "frame_limits.h"
#include "prog_edition.h"

static const prog_sheet_edition kEdition = {
    PROG_EDITION_GROUPED_ELEC,
    "spark_setup_sheet_grouped",
    FRAME_CONF_DIR "\\config_prog_sheet_elec_auto.def",
    "elec_auto",
    POST_SHEET_ELEC_DIALOG,
    "elec_prog_sheet_uni",
    FRAME_TEMP_DIR "\\nc_file_path_elec.dat",
    "elec_auto_post_category",
    "post_category_auto_tool_%d:",
    FRAME_CONF_DIR "\\prog_sheet_elec_auto.prt",
    FRAME_CONF_DIR "\\prog_sheet_elec_auto1.prt",
    FRAME_CONF_DIR "\\prog_sheet_elec_auto.xlsx",
    NULL,                          // no insert number
    NULL,                          // no part type
    POST_SHEET_ELEC_OPTION_7,      // material
    POST_SHEET_ELEC_OPTION_5,      // description
    POST_SHEET_ELEC_OPTION_11,     // outputs
    POST_SHEET_ELEC_TOGGLE_30,     // post_single_group_nc
    0,
};

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  if (retcode) *retcode = 0;
  prog_edition_ufusr(&kEdition);
}
