/* Shared insert tags: marks electrodes that are shared with another mould
   with that mould's number and insert number (ELEC_SHARE_M_NO,
   ELEC_SHARE_MR), typed or taken from an insert. A menu offers set, view and
   delete until Back or Cancel.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\joint_use_mould_tags.txt,
   D:\kx_conf\temp\joint_use_mould_tags.dat.
   Writes: the state file after a completed OK or Apply. */
#include "insert_tags.h"
#include "joint_use_mould_tags_dlg_items.h"
#include "kx_win.h"
#include "my_func.h"

static const insert_tag_edition kEdition = {
    "joint_use_mould_tags", "ELEC_SHARE_M_NO", "ELEC_SHARE_MR", "joint_use_mould_tags",
    JOINT_USE_MOULD_TAGS_DIALOG, JOINT_USE_MOULD_TAGS_STR_0, JOINT_USE_MOULD_TAGS_STR_1,
    JOINT_USE_MOULD_TAGS_ACTION_2, FRAME_LANG_DIR "\\joint_use_mould_tags.txt",
    /* catalogue key of each use, in the order of the uses */
    {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_05:", "ufusr_04:", "set_elec_sharc_att_01:",
     "sel_mr_solid_c_01:", "sel_mr_solid_c_02:", "sel_mr_solid_c_03:", "sel_mr_solid_c_04:", "set_share_attr_01:",
     "set_share_attr_02:", "set_share_attr_03:", "set_share_attr_04:", "set_share_attr_05:", "set_share_attr_06:",
     "look_elec_sharc_att_07:", "look_elec_sharc_att_01:", "look_elec_sharc_att_02:", "look_elec_sharc_att_04:",
     "look_elec_sharc_att_03:", "look_elec_sharc_att_06:", "look_elec_sharc_att_05:", "delect_elec_sharc_att_01:",
     "delect_elec_sharc_att_02:"},
    0,
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  run_insert_tag_command(&kEdition);
}
