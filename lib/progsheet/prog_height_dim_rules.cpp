/* Where the hand-made insert sheet's height ordinates (the lowest and the
   highest level of the part in the front or side view) put their texts: a
   text that would come within 4.3 of the origin's, or of the other end,
   moves aside on a dogleg. Offsets 2.15 and 6.45 = 2.15 + 4.3 (and 8.6,
   10.75 a step further) from the origin or an end; numbers are compared
   at 2 decimals, the "origin on the end" tests at the stated ones. */
#include "my_func.h"
#include "prog_elec_views.h"

namespace {

const double kGap = 4.3;

double r2(double v) { return MY_round_to_decimals(v, 2); }
double r3(double v) { return MY_round_to_decimals(v, 3); }
// a - b < 4.3, both at 2 decimals.
bool near(double a, double b) { return r2(r2(a) - r2(b)) < kGap; }

struct rule {
  bool dogleg;
  double t;
};
rule at(double t) { return {true, t}; }
rule at_if(bool yes, double t) { return yes ? at(t) : rule{false, 0}; }

// Member 0: front view, bottom at the low drawing y.
rule front(int which, double O, double Lo, double Hi) {
  if (which == 1) {
    if (r2(Hi) > r2(O)) return at_if(near(O, Lo), O - 2.15);
    if (near(O, Hi)) return at_if(near(Hi, Lo), r3(O) == r3(Hi) ? O - 2.15 : O - 6.45);
    return at_if(near(Hi, Lo), Hi - 2.15);
  }
  if (r2(Hi) > r2(O)) return at_if(near(Hi, O), O + 6.45);
  return at_if(near(O, Hi), O - 2.15);
}

// Member 1: front view, bottom at the high drawing y.
rule front_alt(int which, double O, double Lo, double Hi) {
  const bool above_lo = r2(O) > r2(Lo), above_hi = r2(O) > r2(Hi);
  if (which == 1) {
    if (above_lo && above_hi) return at_if(near(O, Hi), O - 2.15);
    if (above_lo) return at_if(near(Hi, O), O + 6.45);
    if (near(Lo, O)) return at_if(near(Hi, O + 6.45), r2(O) == r2(Lo) ? O + 6.45 : O + 10.75);
    return at_if(near(Hi, Lo), Lo + 6.45);
  }
  if (above_lo && !above_hi) return at_if(near(O, Lo), O - 2.15);
  if (above_lo && near(O, Hi)) return at_if(near(O - 2.15, Lo), O - 6.45);
  if (above_lo) return at_if(near(Hi, Lo), Hi - 2.15);
  return at_if(near(Lo, O), O + 6.45);
}

// Member 2: side view, bottom at the high drawing x.
rule side(int which, double O, double Lo, double Hi) {
  const bool above_lo = r2(O) > r2(Lo), above_hi = r2(O) > r2(Hi);
  if (which == 1) {
    if (above_lo && above_hi) return at_if(near(O, Hi), O - 6.45);
    if (above_lo) return at_if(near(Hi, O), O + 2.15);
    if (near(Lo, O)) return at_if(near(Hi, O + 2.15), r3(O) == r3(Lo) ? O + 2.15 : O + 8.6);
    return at_if(near(Hi, Lo), Lo + 2.15);
  }
  if (above_lo && !above_hi) return at_if(near(O, Lo), O - 6.45);
  if (above_lo && near(O, Hi)) return at_if(near(O - 6.45, Lo), O - 10.75);
  if (above_lo) return at_if(near(Hi, Lo), Hi - 6.45);
  return at_if(near(Lo, O), O + 2.15);
}

// Member 3: side view, bottom at the low drawing x.
rule side_alt(int which, double O, double Lo, double Hi) {
  const bool below_hi = r2(Hi) > r2(O), above_lo = r2(O) > r2(Lo);
  if (which == 1) {
    if (below_hi && above_lo) return at_if(near(O, Lo), O - 6.45);
    if (below_hi) return at_if(near(Lo, O), O + 2.15);
    if (near(O, Hi)) return at_if(near(O - 6.45, Lo), r3(O) == r3(Hi) ? O - 6.45 : O - 10.75);
    return at_if(near(Hi, Lo), Hi - 6.45);
  }
  if (below_hi && above_lo) return at_if(near(Hi, O), O + 2.15);
  if (below_hi && near(Lo, O)) return at_if(near(Hi, O + 2.15), O + 6.45);
  if (below_hi) return at_if(near(Hi, Lo), Lo + 2.15);
  return at_if(near(O, Hi), O - 6.45);
}

}  // namespace

int prog_height_dim_rule(int member, int which, double o, double lo, double hi, double *t) {
  rule r{false, 0};
  switch (member) {
    case 0: r = front(which, o, lo, hi); break;
    case 1: r = front_alt(which, o, lo, hi); break;
    case 2: r = side(which, o, lo, hi); break;
    case 3: r = side_alt(which, o, lo, hi); break;
    default: break;
  }
  if (t) *t = r.dogleg ? r.t : 0;
  return r.dogleg ? 1 : 0;
}
