/* A test-only command that marks the strip scene's electrodes for the
   blank lists' cases (run after strip_scene):
     ufusr_more_gear: E1 is a multi-tooth electrode (IS_MORE_GEAR_ELEC 1,
       MORE_GEAR_ELEC_COUNT 4) whose row and column attributes are missing,
       with rough 1 and finish 1;
     ufusr_unsafe_name: E1 is renamed "..\x", a name that would leave its
       folder if it became part of a path;
     ufusr_names: E1, E2, E3, E4 are renamed E1-10, E1-2, E1-01 and e0-5. */
#include "uf.h"
#include "uf_attr.h"
#include "uf_obj.h"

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
