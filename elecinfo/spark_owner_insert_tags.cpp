/* Owning insert tags: records the mould and the insert an electrode belongs
   to (ELEC_BELONG_M_NO, ELEC_BELONG_MR_NO), typed or taken from an insert,
   for the EDM data analysis and the sheets. A menu offers set, view and
   delete until Back or Cancel. Its texts are its own, not a catalogue's.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\temp\set_elec_belong_info.dat.
   Writes: the state file after a completed OK or Apply. */
#include "insert_tags.h"
#include "kx_win.h"
#include "my_func.h"
#include "spark_owner_insert_tags_dlg_items.h"

static const insert_tag_edition kEdition = {
    "spark_owner_insert_tags", "ELEC_BELONG_M_NO", "ELEC_BELONG_MR_NO", "set_elec_belong_info",
    SPARK_OWNER_INSERT_TAGS_DIALOG, SPARK_OWNER_INSERT_TAGS_STR_0, SPARK_OWNER_INSERT_TAGS_STR_1,
    SPARK_OWNER_INSERT_TAGS_ACTION_2, NULL,
    /* the text of each use, in the order of the uses */
    {"设定电极所属信息", "查看电极所属信息", "删除电极所属信息", "     选择功能.",
     "目前没有零件打开,请打开零件后再用此功能!", "请选择要设定所属信息的电极", "请选择模仁实体",
     "所选的实体没有设定模具编号和模仁号信息.", "所选的实体没有设定模具编号信息.", "所选的实体没有设定模仁号信息.",
     "模具编号不能为空的!", "模仁号不能为空的!", "高亮显示的电极已设定了所属模具编号", "的信息, 是否覆盖?",
     "高亮显示的电极已设定了所属零件编号", "的信息, 是否覆盖?", "请选择要查看所属信息的电极", "电 极 名 称:",
     "电 极 名 称: 无", "电极所属的模具编号:", "电极所属的模具编号: 无", "电极所属的零件编号:",
     "电极所属的零件编号: 无", "请选择要删除所属信息的电极.", "真的要删除所选电极的所属信息吗?"},
    1,
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  run_insert_tag_command(&kEdition);
}
