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
int ZLE_Q(const setter_args *a);
int FACE_AL(const setter_args *a);
int FACE_Q(const setter_args *a);
int FIX_DEF_AN(const setter_args *a);
int FIX_SEL_SU(const setter_args *a);
int FIX_TEX(const setter_args *a);
int PLAN_LINE_TO(const setter_args *a);
int FIX_FLO(const setter_args *a);
int PLAN_ED(const setter_args *a);
int PLAN_E_BO(const setter_args *a);
int PLAN_E_M(const setter_args *a);
int PLA_EDM_TO_BO(const setter_args *a);
int PLA_M_E_TO_BO(const setter_args *a);
int PLA_TOP_TO_BO(const setter_args *a);

namespace {

// needs_area_faces: the kind machines a face class of the analysis, so a
// row without faces of it is passed over instead of stopping its setter.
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
    {{"ZLE_45_90", "ZLE_0_90", "ZLE_DEF_ANG"}, ZLE_DEF_AN, true},
    {{"ZLE_QJ"}, ZLE_Q, true},
    {{"ZLE_A_45_90", "ZLE_A_0_90", "ZLE_A_00_90"}, ZLE_DEF_AN, true},
    {{"FIX_0_45", "FIX_00_45", "FIX_0_60", "FIX_00_60", "FIX_0_90", "FIX_00_90", "FIX_DEF_ANG"}, FIX_DEF_AN, true},
    {{"FIX_SEL_SUR"}, FIX_SEL_SU, false},
    {{"FIX_FLOW"}, FIX_FLO, false},
    {{"FIX_A_0_45", "FIX_A_0_90", "FIX_A_00_90"}, FIX_DEF_AN, true},
    {{"FIX_TEXT"}, FIX_TEX, false},
    {{"FACE_ALL"}, FACE_AL, true},
    {{"FACE_EDM", "FACE_E_BOT", "FACE_BOT"}, FACE_AL, false},
    {{"FACE_QJ"}, FACE_Q, true},
    {{"FACE_A_ALL"}, FACE_AL, true},
    {{"PLAN_EDM"}, PLAN_ED, false},
    {{"PLAN_E_BOT"}, PLAN_E_BO, false},
    {{"PLAN_E_MC"}, PLAN_E_M, false},
    {{"PLA_EDM_TO_BOT"}, PLA_EDM_TO_BO, false},
    {{"PLA_M_E_TO_BOT"}, PLA_M_E_TO_BO, false},
    {{"PLA_TOP_TO_BOT"}, PLA_TOP_TO_BO, false},
    {{"PLAN_LINE_TOP"}, PLAN_LINE_TO, false},
};

}  // namespace

kind_setter kind_setter_of(const operation_row *row) {
  const char *kind = row->oper.oper_name;
  for (const Entry &e : kTable) {
    if (!setters::has_any(kind, e.keys)) continue;
    // A row of a face class the electrodes hold no face of has nothing to
    // machine: it gets no setter (no operation, and no failure).
    if (e.needs_area_faces && row->area_face_count <= 0) return nullptr;
    return e.setter;
  }
  return nullptr;
}
