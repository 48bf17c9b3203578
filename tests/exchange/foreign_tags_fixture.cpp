/* A test-only command that makes the bodies another electrode system left:
   four blocks, each carrying the titles of one foreign scheme (and none of
   this system's): F_CN Chinese titles, F_UP "UP_" titles (integers, reals
   and texts), F_ELE "ELE_" titles, F_WORD English word titles. */
#include <stdio.h>

#include "fixture_blocks.h"
#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"

KX_EXPORT void ufusr(char *, int *, int) {
  UF_initialize();
  tag_t cn = fixture_block_at(0, 0, 0, 20, 20, 20, "F_CN");
  set_obj_string_att(cn, "粗公", "1");
  set_obj_string_att(cn, "粗公数量", "2");
  set_obj_string_att(cn, "粗公火花位", "0.25");
  set_obj_string_att(cn, "精公", "0");
  set_obj_string_att(cn, "精公数量", "1");
  set_obj_string_att(cn, "电极名字", "CN_E1");
  set_obj_string_att(cn, "材料属性", "紫铜");
  tag_t up = fixture_block_at(30, 0, 0, 20, 20, 20, "F_UP");
  MY_set_obj_int_attr(up, "UP_ELECTRODE_ROUGH_QUANTITY", 1);
  set_obj_real_attr(up, "UP_ELECTRODE_ROUGH_SPACE", 0.3);
  MY_set_obj_int_attr(up, "UP_ELECTRODE_FINE_QUANTITY", 2);
  set_obj_real_attr(up, "UP_ELECTRODE_FINE_SPACE", 0.08);
  set_obj_string_att(up, "UP_ELECTRODE_ROUGH_MATERIAL", "Graphite");
  set_obj_string_att(up, "UP_PART_WP_REMARK", "外发");
  set_obj_string_att(up, "UP_PART_WP_PROCESS_RM", "线割,雕刻");
  tag_t ele = fixture_block_at(60, 0, 0, 20, 20, 20, "F_ELE");
  set_obj_string_att(ele, "ELE_S_COUNT", "1");
  set_obj_string_att(ele, "ELE_S_SG", "0.12");
  set_obj_string_att(ele, "ELE_MATERIAL", "CU");
  tag_t word = fixture_block_at(90, 0, 0, 20, 20, 20, "F_WORD");
  set_obj_string_att(word, "ROUGH", "0.2/3");
  set_obj_string_att(word, "SEMI FINISH", "0.1");
  set_obj_string_att(word, "WCUT", "1");
  set_obj_string_att(word, "AVOID", "0");
  UF_terminate();
}
