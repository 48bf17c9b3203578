/* cavity_setup_sheet_manual: NC files, CLSF times and depths, the set-up
   sheet, the workbook and the programme information file of hand-made
   mould-insert programmes picked in the operation navigator (or of every
   root group of a list of parts). */
#include "post_sheet_mr_dlg_kx_items.h"
#include "frame_limits.h"
#include "prog_edition.h"

static const prog_sheet_edition kEdition = {
    PROG_EDITION_MANUAL_INSERT,
    "cavity_setup_sheet_manual",
    FRAME_CONF_DIR "\\config_prog_sheet_mr.def",
    "mr_man",
    POST_SHEET_MR_DIALOG,
    "mr_prog_sheet",
    FRAME_TEMP_DIR "\\nc_file_path_mr.dat",
    "mr_post_category",
    "post_category_%d:",
    FRAME_CONF_DIR "\\prog_sheet_mr.prt",
    FRAME_CONF_DIR "\\prog_sheet_mr1.prt",
    FRAME_CONF_DIR "\\prog_sheet_mr.xlsx",
    POST_SHEET_MR_STR_1,           // insert number
    POST_SHEET_MR_OPTION_6,        // part type
    POST_SHEET_MR_OPTION_8,        // material
    POST_SHEET_MR_OPTION_7,        // description
    POST_SHEET_MR_OPTION_11,       // outputs
    POST_SHEET_MR_TOGGLE_30,       // post_merge
    1,
};

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  if (retcode) *retcode = 0;
  prog_edition_ufusr(&kEdition);
}
