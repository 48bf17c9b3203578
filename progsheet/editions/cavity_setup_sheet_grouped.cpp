/* cavity_setup_sheet_grouped: NC files, CLSF times and depths, the set-up
   sheet, the workbook and the programme information file of mould-insert
   programmes in group structure picked in the operation navigator (or of
   every root group of a list of parts). */
#include "post_sheet_mr_auto_dlg_kx_items.h"
#include "frame_limits.h"
#include "prog_edition.h"

static const prog_sheet_edition kEdition = {
    PROG_EDITION_GROUPED_INSERT,
    "cavity_setup_sheet_grouped",
    FRAME_CONF_DIR "\\config_prog_sheet_mr_auto.def",
    "mr_auto",
    POST_SHEET_MR_AUTO_DIALOG,
    "mr_prog_sheet",
    FRAME_TEMP_DIR "\\nc_file_path_mr.dat",
    "mr_auto_post_category",
    "post_category_auto_tool_%d:",
    FRAME_CONF_DIR "\\prog_sheet_mr_auto.prt",
    FRAME_CONF_DIR "\\prog_sheet_mr_auto1.prt",
    FRAME_CONF_DIR "\\prog_sheet_mr_auto.xlsx",
    POST_SHEET_MR_AUTO_STR_1,      // insert number
    POST_SHEET_MR_AUTO_OPTION_7,   // part type
    POST_SHEET_MR_AUTO_OPTION_10,  // material
    POST_SHEET_MR_AUTO_OPTION_5,   // description
    POST_SHEET_MR_AUTO_OPTION_8,   // outputs
    POST_SHEET_MR_AUTO_TOGGLE_30,  // post_single_group_nc
    1,
};

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  if (retcode) *retcode = 0;
  prog_edition_ufusr(&kEdition);
}
