/* A test-only command that marks the strip scene's electrodes for the
   blank lists' cases (run after strip_scene):
     ufusr_more_gear: E1 is a multi-tooth electrode (IS_MORE_GEAR_ELEC 1,
       MORE_GEAR_ELEC_COUNT 4) whose row and column attributes are missing,
       with rough 1 and finish 1;
     ufusr_unsafe_name: E1 is renamed "..\x", a name that would leave its
       folder if it became part of a path;
     ufusr_names: E1, E2, E3, E4 are renamed E1-10, E1-2, E1-01 and e0-5;
     ufusr_long_names: E1 and E2 are renamed CAVITY_CORE_INSERT_E1_ROUGH_01
       (the thirty characters a name holds) and 型芯左侧清角电极E2;
     ufusr_part_names: the six blocks become mould parts P-10, P-2, P-01, b3,
       A10 and CORE;
     ufusr_same_part: E5 and E6 are both named CORE, the second with its
       machining axes set (HAVE_SET_SOLID_FACE_AXIS 1) and PART_COUNT 4;
     ufusr_materials: E1 to E3 of 紫铜, E4 and E5 of 石墨-细颗粒, E6 of 铬锆铜,
       each with rough 1 and finish 1. */
#include <stdio.h>

#include "uf.h"
#include "uf_attr.h"
#include "uf_obj.h"

#include <string.h>

static tag_t named(const char *name) {
  tag_t object = NULL_TAG;
  UF_OBJ_cycle_by_name(name, &object);
  return object;
}

static void int_attr(tag_t object, const char *title, int value) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_integer;
  v.value.integer = value;
  UF_ATTR_assign(object, (char *)title, v);
}

extern "C" KX_EXPORT void ufusr_more_gear(char *, int *, int) {
  if (UF_initialize() != 0) return;
  tag_t e1 = named("E1");
  int_attr(e1, "IS_MORE_GEAR_ELEC", 1);
  int_attr(e1, "MORE_GEAR_ELEC_COUNT", 4);
  int_attr(e1, "elec_rough_number", 1);
  int_attr(e1, "elec_middle_number", 0);
  int_attr(e1, "elec_finish_number", 1);
  UF_terminate();
}

extern "C" KX_EXPORT void ufusr_unsafe_name(char *, int *, int) {
  if (UF_initialize() != 0) return;
  UF_OBJ_set_name(named("E1"), "..\\x");
  UF_terminate();
}

extern "C" KX_EXPORT void ufusr_names(char *, int *, int) {
  if (UF_initialize() != 0) return;
  const char *const names[4][2] = {{"E1", "E1-10"}, {"E2", "E1-2"}, {"E3", "E1-01"}, {"E4", "e0-5"}};
  for (const auto &n : names) UF_OBJ_set_name(named(n[0]), n[1]);
  UF_terminate();
}

extern "C" KX_EXPORT void ufusr_long_names(char *, int *, int) {
  if (UF_initialize() != 0) return;
  UF_OBJ_set_name(named("E1"), "CAVITY_CORE_INSERT_E1_ROUGH_01");
  UF_OBJ_set_name(named("E2"), "型芯左侧清角电极E2");
  UF_terminate();
}

extern "C" KX_EXPORT void ufusr_part_names(char *, int *, int) {
  if (UF_initialize() != 0) return;
  const char *const names[6][2] = {{"E1", "P-10"}, {"E2", "P-2"}, {"E3", "P-01"},
                                   {"E4", "b3"},   {"E5", "A10"}, {"E6", "CORE"}};
  for (const auto &n : names) UF_OBJ_set_name(named(n[0]), n[1]);
  UF_terminate();
}

extern "C" KX_EXPORT void ufusr_same_part(char *, int *, int) {
  if (UF_initialize() != 0) return;
  tag_t e5 = named("E5"), e6 = named("E6");
  UF_OBJ_set_name(e5, "CORE");
  UF_OBJ_set_name(e6, "CORE");
  int_attr(e6, "HAVE_SET_SOLID_FACE_AXIS", 1);
  int_attr(e6, "PART_COUNT", 4);
  UF_terminate();
}

static void text_attr(tag_t object, const char *title, const char *text) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_string;
  v.value.string = (char *)text;
  UF_ATTR_assign(object, (char *)title, v);
}

extern "C" KX_EXPORT void ufusr_materials(char *, int *, int) {
  if (UF_initialize() != 0) return;
  const char *const materials[6] = {"紫铜", "紫铜", "紫铜", "石墨-细颗粒", "石墨-细颗粒", "铬锆铜"};
  for (int i = 0; i < 6; ++i) {
    char name[8];
    snprintf(name, sizeof name, "E%d", i + 1);
    tag_t e = named(name);
    text_attr(e, "ELEC_MAT_NAME", materials[i]);
    int_attr(e, "elec_rough_number", 1);
    int_attr(e, "elec_finish_number", 1);
  }
  UF_terminate();
}
