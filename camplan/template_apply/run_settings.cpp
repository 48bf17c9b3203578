// The main dialog's settings record: its defaults, its 1560-byte file and
// the stock a generated operation takes from it.
#include <cstddef>
#include <cstring>

#include "template_apply.h"

static_assert(sizeof(template_run_settings) == TEMPLATE_RUN_SETTINGS_SIZE, "the record is its file");
static_assert(offsetof(template_run_settings, real_5) == 80, "REAL_5 at 80");
static_assert(offsetof(template_run_settings, str_10) == 160, "STR_10 at 160");
static_assert(offsetof(template_run_settings, wide_s_32) == 544, "WIDE_S_32 at 544");
static_assert(offsetof(template_run_settings, wide_s_58) == 1044, "WIDE_S_58 at 1044");
static_assert(offsetof(template_run_settings, wide_s_59) == 1300, "WIDE_S_59 at 1300");

void template_run_settings_defaults(template_run_settings *s) {
  std::memset(s, 0, sizeof *s);
  s->radio_2 = 2;
  s->toggle_15 = 1;
  s->int_34 = 230;
  s->toggle_39 = 1;
  s->toggle_32 = 1;
  s->toggle_57 = 1;
  s->real_23 = 20.0;
  s->real_24 = 1.0;
  s->real_25 = 1.0;
  s->real_26 = 0.5;
  s->real_35 = 0.25;
  s->real_36 = 0.05;
}

int ask_oper_stock_value(const template_run_settings *s, const template_group_node *group,
                         const template_oper_node *oper, int slot, double *value) {
  *value = 0;
  double base = slot == 0 ? s->real_5 : slot == 1 ? s->real_7 : slot == 2 ? s->real_9 : s->real_11;
  int kind = oper->kind >= 0 && oper->kind <= 2 ? oper->kind : group->kind;
  if (kind == TPL_ROUGH) *value = base + s->real_35;
  else if (kind == TPL_MIDDLE) *value = base + s->real_36;
  else if (kind == TPL_FINISH) *value = base;
  else return 0;
  return 1;
}
