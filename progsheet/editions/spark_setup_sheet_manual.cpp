/* spark_setup_sheet_manual: NC files, CLSF times and depths, the set-up
   sheet, the workbook and the programme information file of hand-made
   electrode programmes picked in the operation navigator (or of every
   root group of a list of parts). */
#include "post_sheet_elec_dlg_kx_items.h"
#include "frame_limits.h"
#include "prog_edition.h"

static const prog_sheet_edition kEdition = {
    PROG_EDITION_MANUAL_ELEC,
    "spark_setup_sheet_manual",
    FRAME_CONF_DIR "\\config_prog_sheet_elec.def",
    "elec_man",
    POST_SHEET_ELEC_DIALOG,
    "elec_prog_sheet_uni",
    FRAME_TEMP_DIR "\\nc_file_path_elec.dat",
    "elec_post_category",
    "post_category_%d:",
    FRAME_CONF_DIR "\\prog_sheet_elec.prt",
    FRAME_CONF_DIR "\\prog_sheet_elec1.prt",
    FRAME_CONF_DIR "\\prog_sheet_elec.xlsx",
    NULL,                          // no insert number
    NULL,                          // no part type
    POST_SHEET_ELEC_OPTION_7,      // material
    POST_SHEET_ELEC_OPTION_5,      // description
    POST_SHEET_ELEC_OPTION_11,     // outputs
    POST_SHEET_ELEC_TOGGLE_31,     // post_merge
    0,
};

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  if (retcode) *retcode = 0;
  prog_edition_ufusr(&kEdition);
}
