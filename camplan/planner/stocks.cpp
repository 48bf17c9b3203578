// Stocks and tool sizes by electrode class: a row's stocks are entered for
// the base class; each class moves them by the difference of the spark
// gaps, and a fool tool (library size grown by the gap) takes the gap out of
// the stock.
#include <cstring>

#include "my_func.h"
#include "planner_build.h"

namespace {

double gap(const dlg_defa *s, int c) { return c == 0 ? s->r_stock : c == 1 ? s->m_stock : s->f_stock; }

bool has(const char *kind, const char *key) { return std::strstr(kind, key) != nullptr; }

// Steps 1 to 4 of both rules: the library tool, the class's P and F.
bool start_rule(const operation_row *row, const dlg_defa *s, int c, stock_data *out, double *D, double *R, double *P,
                double *F) {
  // Zeroed first, so a caller that gets 0 back finds no leftover stocks in out.
  std::memset(out, 0, sizeof *out);
  tool_libref_rec *rec = nullptr;
  if (!find_tool_rec_by_name(row->oper.tool_name, &rec)) {
    prompt_tool_lib_not_too(row->oper.tool_name);
    return false;
  }
  *D = rec->tool_dia;
  *R = rec->tool_r;
  if (c < 0 || c > 2) {
    MY_show_message("传入的粗中精数据错误!");
    return false;
  }
  int b = ask_stock_base_class(s);
  // Moves the stock from the base class to class c. With a base gap of -0.3 and a class gap of
  // -0.1, d is -0.2, and an entered stock of -0.3 becomes -0.1.
  double d = c == b ? 0 : gap(s, b) - gap(s, c);
  *P = row->dlg_part_stock - d;
  *F = row->dlg_floor_stock - d;
  double n = 0;
  if (ask_oper_key_number(row->oper.oper_name, "-S", &n)) *P += n;
  n = 0;
  if (ask_oper_key_number(row->oper.oper_name, "-Z", &n)) *F += n;
  return true;
}

double key_number(const char *kind, const char *key) {
  double n = 0;
  return ask_oper_key_number(kind, key, &n) ? n : 0;
}

bool always_fool(const operation_row *row, const dlg_defa *s) {
  return (row->oper.fool_tool == 0 || row->oper.fool_tool == 1) && !s->tried_not_use_fool_tool;
}

}  // namespace

// Must pick the same class as S in calc_row_stocks, because the rows' stocks are entered for that
// class and start_rule shifts them from it.
int ask_stock_base_class(const dlg_defa *s) {
  if (s->have_r) return s->have_f && s->calc_r_or_f != 0 ? 2 : 0;
  if (s->have_f) return 2;
  return s->have_m ? 1 : 0;
}

int calc_cav_stock_data(const operation_row *row, const dlg_defa *s, int c, int floor_flag, stock_data *out) {
  double D, R, P, F;
  if (!start_rule(row, s, c, out, &D, &R, &P, &F)) return 0;
  const char *kind = row->oper.oper_name;
  // Goes back to the entered stocks, which drops both the class shift and the numbers from the
  // operation name.
  if (!s->edm_side_add_spark && has(kind, "CAV_E_TO_BOT")) {
    P = row->dlg_part_stock;
    F = row->dlg_floor_stock;
  }
  int option = row->oper.fool_tool;
  if (always_fool(row, s)) {
    // The gap moves from the stock into the tool. With D = 10, R = 0, g = -0.1 and P = F = -0.1,
    // the tool becomes 9.8 with radius 0 and the part stock 0. In both floor cases floor_stock
    // plus tran_z equals F.
    double g = gap(s, c);
    out->fool_tool_dia = D + 2 * g;
    out->fool_tool_r = R + g < 0 ? 0 : R + g;
    out->part_stock = P - g;
    if (floor_flag) {
      out->floor_stock = F - g;
      out->tran_z = g;
    } else {
      out->floor_stock = P - g;
      out->tran_z = F - (P - g);
    }
  } else if (option == 0 || option == 1) {
    // A negative stock larger than the corner radius goes into the tool size instead. R = 0 with P
    // = -0.1 shrinks a tool of 10 to 9.8 and leaves stock 0; with R = 0.5 the tool keeps its size
    // and the stock stays -0.1.
    if (R < -P) {
      out->fool_tool_dia = D + 2 * P;
      out->fool_tool_r = R + P < 0 ? 0 : R + P;
      out->part_stock = 0;
      out->floor_stock = 0;
      out->tran_z = floor_flag ? F : P;
    } else {
      out->fool_tool_dia = D;
      out->fool_tool_r = R;
      out->part_stock = P;
      out->floor_stock = floor_flag ? F : P;
      out->tran_z = 0;
    }
  } else {
    out->fool_tool_dia = D;
    out->fool_tool_r = R;
    out->part_stock = P;
    if (!floor_flag) {
      out->floor_stock = P;
      out->tran_z = R < -P ? 0 : F - P;
    } else if (R < -P) {
      out->floor_stock = F;
      out->tran_z = 0;
    } else {
      // The floor stock goes no deeper than the corner radius and the rest becomes a shift in Z. R
      // = 0.1 and F = -0.3 give o = 0.2, so floor_stock is -0.1 and tran_z is -0.2.
      double o = R < -F ? -F - R : 0;
      out->floor_stock = F + o;
      out->tran_z = -o;
    }
  }
  return 1;
}

int calc_face_stock_data(const operation_row *row, const dlg_defa *s, int c, int floor_flag, stock_data *out) {
  double D, R, P, F;
  if (!start_rule(row, s, c, out, &D, &R, &P, &F)) return 0;
  const char *kind = row->oper.oper_name;
  // Floors of these kinds take the entered stock plus the name's number, without the class shift
  // that start_rule applied.
  if (has(kind, "FACE_BOT") || has(kind, "PLA_EDM_TO_BOT") || has(kind, "PLA_M_E_TO_BOT") ||
      has(kind, "PLA_TOP_TO_BOT")) {
    if (!s->edm_side_add_spark) P = row->dlg_part_stock + key_number(kind, "-S");
    F = row->dlg_floor_stock + key_number(kind, "-Z");
  }
  if (has(kind, "FACE_EDM") || has(kind, "FACE_E_BOT") || has(kind, "PLAN_EDM") || has(kind, "PLAN_E_BOT"))
    F = row->dlg_floor_stock + key_number(kind, "-Z");
  if (always_fool(row, s)) {
    double g = gap(s, c);
    out->fool_tool_dia = D + 2 * g;
    out->fool_tool_r = R + g < 0 ? 0 : R + g;
    P = P - g;
  } else {
    out->fool_tool_dia = D;
    out->fool_tool_r = R;
  }
  double release = 0;
  MY_ask_nx_release_real(&release);
  // Before release 7 a negative floor stock is replaced by a shift: F = -0.1 gives floor_stock 0
  // and tran_z -0.1. From release 7 on it stays in floor_stock.
  if (floor_flag && release < 7 && F < 0) {
    out->floor_stock = 0;
    out->tran_z = F;
  } else {
    out->floor_stock = F;
    out->tran_z = 0;
  }
  if (has(kind, "PLAN_E_MC")) {
    P = row->dlg_part_stock;
    out->floor_stock = row->oper.rmf == 1 || row->oper.rmf == 2 ? 0.2 : key_number(kind, "-Z");
  }
  out->part_stock = P;
  return 1;
}
