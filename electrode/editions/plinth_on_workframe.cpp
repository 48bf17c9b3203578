/* plinth_on_workframe: a rectangular electrode base on the work coordinate
   system as the user set it. The user picks the faces under which the base
   is to sit; the base lies in the WCS XY plane at the lowest WCS z of the
   first face, grows along WCS +Z and is sized and placed in WCS coordinates
   in its dialog with a live preview. OK keeps it united with the electrode,
   named, coloured, marked (ELEC_BASE_BOTTOM_FACE_WCS, ELEC_BASE_EDM_FACE_WCS,
   IS_WCS_BASE_ELEC) and filed on its layer; the spark-gap dialog may follow.
   Back and Cancel undo everything the command made. The WCS is never
   changed.
   It is the shared base module run on the work frame: only the dialog's
   item steps and the module's parameters are this file's.
   Entries: ufusr; ufusr_ask_unload (unload at once).
   Reads and writes: lang\sinker_plinth_setup.txt, config.def,
   temp\plinth_on_workframe.dat (400 bytes), temp\spark_gap_count_editor.dat. */
#define UF_CALL_SOURCE "plinth_on_workframe"

#include "elec_base_module.h"
#include "kx_win.h"
#include "my_func.h"
#include "plinth_on_workframe_dlg_kx_items.h"
#include "spark_gap_module.h"
#include "uf.h"
#include "uf_styler.h"

#define WCS_ITEM(id) PLINTH_ON_WORKFRAME_##id
#define WCS_BASE_STATE_FILE "D:\\kx_conf\\temp\\plinth_on_workframe.dat"

/* item | reason | step (the dialog's own steps are the module's) */
static const MY_dialog_item s_wcs_items[] = {
    {WCS_ITEM(ACTION_2), UF_STYLER_ACTIVATE_CB, on_part_name_action},
    {WCS_ITEM(REAL_0), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {WCS_ITEM(REAL_1), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {WCS_ITEM(REAL_2), UF_STYLER_ACTIVATE_CB, on_base_level_or_height_change},
    {WCS_ITEM(REAL_3), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {WCS_ITEM(REAL_4), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {WCS_ITEM(REAL_5), UF_STYLER_ACTIVATE_CB, on_base_level_or_height_change},
    {WCS_ITEM(REAL_6), UF_STYLER_ACTIVATE_CB, on_base_offset_change},
    {WCS_ITEM(REAL_9), UF_STYLER_ACTIVATE_CB, on_base_offset_change},
    {WCS_ITEM(REAL_7), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {WCS_ITEM(REAL_8), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {WCS_ITEM(RADIO_9), UF_STYLER_VALUE_CHANGED_CB, update_base_preview},
    {WCS_ITEM(TOGGLE_12), UF_STYLER_VALUE_CHANGED_CB, update_base_preview},
    {WCS_ITEM(TOGGLE_16), UF_STYLER_VALUE_CHANGED_CB, on_add_extrude_toggle},
    {WCS_ITEM(REAL_14), UF_STYLER_ACTIVATE_CB, on_add_extrude_toggle},
    {WCS_ITEM(TOGGLE_17), UF_STYLER_VALUE_CHANGED_CB, on_elec_save_layer_toggle},
    {WCS_ITEM(TOGGLE_18), UF_STYLER_VALUE_CHANGED_CB, update_base_preview},
    {WCS_ITEM(TOGGLE_22), UF_STYLER_VALUE_CHANGED_CB, on_cam_template_toggle},
    {WCS_ITEM(TOGGLE_29), UF_STYLER_VALUE_CHANGED_CB, on_diag_line_toggle},
    {WCS_ITEM(SCALE_INT_13), UF_STYLER_VALUE_CHANGED_CB, update_base_preview},
    {WCS_ITEM(REAL_31), UF_STYLER_ACTIVATE_CB, on_base_margin_change},
    {WCS_ITEM(TOGGLE_36), UF_STYLER_VALUE_CHANGED_CB, on_base_size_grid_toggle},
    {WCS_ITEM(REAL_37), UF_STYLER_ACTIVATE_CB, on_base_size_grid_toggle},
    {WCS_ITEM(TOGGLE_44), UF_STYLER_VALUE_CHANGED_CB, on_base_colour_toggle},
    {WCS_ITEM(TOGGLE_46), UF_STYLER_VALUE_CHANGED_CB, on_edm_face_colour_toggle},
    {WCS_ITEM(ACTION_17), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {WCS_ITEM(ACTION_32), UF_STYLER_ACTIVATE_CB, update_base_preview},
};

/* The spark-gap dialog after OK: the workflow's edition. */
static const elec_base_params kWcsBase = {
    WCS_BASE_STATE_FILE,       /* its own 400-byte record */
    0,                         /* the grid takes the margin last entered */
    0,                         /* no engraving after OK */
    &kWorkflowSparkEdition,
    NULL,                      /* the module's level and preview after extrusions */
    1,                         /* on the work frame */
    WCS_ITEM(DIALOG),
    s_wcs_items,
    (int)(sizeof s_wcs_items / sizeof s_wcs_items[0]),
    plinth_wcs_state_record,
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  /* The dialog is modal: the record outlives it on this stack frame. */
  elec_base_module module;
  elec_base_module_init(&module, &kWcsBase);
  run_elec_base_step_with(&module);
  UF_terminate();
}
