// The kind table: the first key of the row's kind, in table order, picks
// the setter that builds the row's operations.
#include <cstdio>
#include <cstring>

#include "my_func.h"
#include "planner_build.h"
#include "setter_common.hpp"

int CAV_TO(const setter_args *a);
int CAV_FK_TO(const setter_args *a);
int CAV_BO(const setter_args *a);
int CAV_FK_BO(const setter_args *a);
int CAV_ED(const setter_args *a);
int CAV_MAX_ED(const setter_args *a);
int CAV_E_TO_BO(const setter_args *a);
int ZLE_ED(const setter_args *a);
int ZLE_DEF_AN(const setter_args *a);
int FACE_AL(const setter_args *a);
int FACE_Q(const setter_args *a);
int FIX_DEF_AN(const setter_args *a);
int FIX_SEL_SU(const setter_args *a);
int FIX_FLO(const setter_args *a);

namespace {

// Kinds whose setter this build does not have yet: the row is named in the
// listing and makes no operation, so the apply does not report it done.
int not_built(const setter_args *a) {
  char line[160];
  std::snprintf(line, sizeof line, "\n%s: 此类操作暂不能自动生成", a->oper_name ? a->oper_name : "");
  MY_write_listing_window(line);
  return 0;
}

struct Entry {
  std::initializer_list<const char *> keys;
  kind_setter setter;
  bool needs_area_faces;
};

const Entry kTable[] = {
    {{"CAV_TOP"}, CAV_TO, false},
    {{"CAV_FK_TOP"}, CAV_FK_TO, false},
    {{"CAV_BOT"}, CAV_BO, false},
    {{"CAV_FK_BOT"}, CAV_FK_BO, false},
    {{"CAV_EDM"}, CAV_ED, false},
    {{"CAV_MAX_EDM"}, CAV_MAX_ED, false},
    {{"CAV_E_TO_BOT"}, CAV_E_TO_BO, false},
    {{"CAV_A_ALL"}, CAV_BO, true},
    {{"ZLE_BOT"}, CAV_BO, false},
    {{"ZLE_EDM"}, ZLE_ED, false},
    {{"ZLE_MAX_EDM"}, CAV_MAX_ED, false},
    {{"ZLE_45_90", "ZLE_0_90", "ZLE_DEF_ANG"}, ZLE_DEF_AN, false},
    {{"ZLE_QJ"}, not_built, false},
    {{"ZLE_A_45_90", "ZLE_A_0_90", "ZLE_A_00_90"}, ZLE_DEF_AN, false},
    {{"FIX_0_45", "FIX_00_45", "FIX_0_60", "FIX_00_60", "FIX_0_90", "FIX_00_90", "FIX_DEF_ANG"}, FIX_DEF_AN, false},
    {{"FIX_SEL_SUR"}, FIX_SEL_SU, false},
    {{"FIX_FLOW"}, FIX_FLO, false},
    {{"FIX_A_0_45", "FIX_A_0_90", "FIX_A_00_90"}, FIX_DEF_AN, false},
    {{"FIX_TEXT"}, not_built, false},
    {{"FACE_ALL"}, FACE_AL, false},
    {{"FACE_EDM", "FACE_E_BOT", "FACE_BOT"}, FACE_AL, false},
    {{"FACE_QJ"}, FACE_Q, false},
    {{"FACE_A_ALL"}, FACE_AL, false},
    {{"PLAN_EDM"}, not_built, false},
    {{"PLAN_E_BOT"}, not_built, false},
    {{"PLAN_E_MC"}, not_built, false},
    {{"PLA_EDM_TO_BOT"}, not_built, false},
    {{"PLA_M_E_TO_BOT"}, not_built, false},
    {{"PLA_TOP_TO_BOT"}, not_built, false},
    {{"PLAN_LINE_TOP"}, not_built, false},
};

}  // namespace

kind_setter kind_setter_of(const operation_row *row) {
  const char *kind = row->oper.oper_name;
  for (const Entry &e : kTable) {
    if (!setters::has_any(kind, e.keys)) continue;
    // A CAV_A_ALL row without area faces gets no setter.
    if (e.needs_area_faces && row->area_face_count <= 0) return nullptr;
    return e.setter;
  }
  return nullptr;
}
