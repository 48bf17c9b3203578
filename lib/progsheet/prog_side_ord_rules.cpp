/* Where the Z ordinates of the front and side views put their texts: a
   text that would come within 4.3 of the origin's, or of the text placed
   before it, moves aside on a dogleg. Offsets: 2.15 below (or right of) a
   reference position, 6.45 = 2.15 + 4.3 above (or left of) it, 4.3 a step
   further. Each member has its own table because the direction WCS Z runs
   on the drawing decides which side is "toward the origin". */
#include "my_func.h"
#include "prog_elec_views.h"

namespace {

// Closeness to kGap is tested with a strict less-than, so a difference of exactly 4.3 counts as
// clear and gives no dogleg.
const double kGap = 4.3;

// Both roundings serve only to decide whether two references coincide; the gap tests and the
// returned positions use the unrounded values.
double r2(double v) { return MY_round_to_decimals(v, 2); }
double r3(double v) { return MY_round_to_decimals(v, 3); }

// One rule's answer: a dogleg with its text at t, or none.
struct rule {
  // While this is false, t stays 0 and means nothing, since 0 is also a legitimate text position;
  // test dogleg before reading t.
  bool dogleg = false;
  double t = 0;
};
rule at(double t) {
  rule r;
  r.dogleg = true;
  r.t = t;
  return r;
}
const rule kNone;

// WCS +Z up the drawing: Bot is the lower extreme, Top the upper one.
rule front(int which, bool body, double M, double Bot, double Top, double B, bool D, double E) {
  // In all four tables which picks the text being placed: 0 the one at B, 1 the one at Bot, any
  // other value the one at Top. The branches then find its nearest neighbour on the way to M, and
  // the text moves clear of that neighbour. For which 0 neither body nor D and E are consulted.
  if (which == 0) {
    if (M <= B && Bot <= M) return B - M < kGap ? at(M + 6.45) : kNone;
    if (M <= B) {
      if (B - (M + 6.45) < kGap) return at(M + 10.75);
      return B - Bot < kGap ? at(Bot + 6.45) : kNone;
    }
    if (Top <= M) {
      // Top lies between M and B here. At 4.3 or more from M it keeps its own place, so B is
      // measured against Top itself.
      if (M - Top >= kGap) return Top - B < kGap ? at(Top - 2.15) : kNone;
      // Top is close enough to M to have moved to M - 2.15, so B takes the next step. With M = 0,
      // Top = -2, B = -5 the test gives -2.15 + 5 = 2.85, and B goes to -6.45. If Top coincides
      // with M, the first step is free and B gets M - 2.15.
      if ((M - 2.15) - B < kGap) return at(r3(M) == r3(Top) ? M - 2.15 : M - 6.45);
      return kNone;
    }
    return M - B < kGap ? at(M - 2.15) : kNone;
  }
  if (which == 1 && body) {
    if (B <= M) {
      // D says that B's text has itself moved, to E, so Bot is measured from E and lands one step
      // beyond it. With E = -2.15 and Bot = -5 the difference is 2.85, and the text goes to -6.45.
      if (D) return E - Bot < kGap ? at(E - kGap) : kNone;
      return B - Bot < kGap ? at(B - 2.15) : kNone;
    }
    // B is above M here and cannot stand between M and Bot, so M is the neighbour.
    if (Bot <= M) return M - Bot < kGap ? at(M - 2.15) : kNone;
    return Bot - M < kGap ? at(M + 6.45) : kNone;
  }
  if (which == 1) {
    if (Top <= M) {
      if (M - Top >= kGap) return Top - Bot < kGap ? at(Top - 2.15) : kNone;
      if ((M - 2.15) - Bot < kGap) return at(r3(M) == r3(Top) ? M - 2.15 : M - 6.45);
      return kNone;
    }
    if (Bot <= M) return M - Bot < kGap ? at(M - 2.15) : kNone;
    return Bot - M < kGap ? at(M + 6.45) : kNone;
  }
  if (body) {
    if (Top <= M) return M - Top < kGap ? at(M - 2.15) : kNone;
    if (M < B) {
      // E already includes the 2.15 offset of a text moved upward, so the limit is 2.15: Top - E <
      // 2.15 is the same test as Top - (E - 2.15) < 4.3.
      if (D) return Top - E < 2.15 ? at(E + kGap) : kNone;
      return Top - B < kGap ? at(B + 6.45) : kNone;
    }
    return Top - M < kGap ? at(M + 6.45) : kNone;
  }
  if (Top <= M) return M - Top < kGap ? at(M - 2.15) : kNone;
  if (Bot <= M) return Top - M < kGap ? at(M + 6.45) : kNone;
  if (Bot - M >= kGap) return Top - Bot < kGap ? at(Bot + 6.45) : kNone;
  // Bot is less than 4.3 above M and has taken M + 6.45, so Top needs the step after it. With M =
  // 0, Bot = 3, Top = 8 the difference is 1.55, and Top goes to 10.75.
  return Top - (M + 6.45) < kGap ? at(M + 10.75) : kNone;
}

// WCS +Z down the drawing: Bot is the upper extreme, Top the lower one.
rule front_alt(int which, bool body, double M, double Bot, double Top, double B, bool D, double E) {
  // Bot is expected at or above Top here, the reverse of front; nothing checks this, and swapped
  // extremes would pick the wrong neighbour.
  if (which == 0) {
    if (B <= M && Bot <= M) {
      if (r3(M) == r3(Bot)) return at(M - 2.15);
      if (M - Bot < kGap) return (M - 2.15) - B < kGap ? at(M - 6.45) : kNone;
      return Bot - B < kGap ? at(Bot - 2.15) : kNone;
    }
    if (B <= M) return M - B < kGap ? at(M - 2.15) : kNone;
    if (M <= Top) {
      // Top stands between M and B on the upper side and is clear of M, so B only has to avoid
      // Top.
      if (Top - M >= kGap) return B - Top < kGap ? at(Top + 6.45) : kNone;
      if (B - (M + 6.45) < kGap) return at(r2(M) == r2(Top) ? M + 6.45 : M + 10.75);
      return kNone;
    }
    return B - M < kGap ? at(M + 6.45) : kNone;
  }
  if (which == 1 && body) {
    if (M <= B) {
      // Bot is the outermost text above M, so it steps upward from B's moved text at E.
      if (D) return Bot - E < kGap ? at(E + kGap) : kNone;
      return Bot - B < kGap ? at(B + 6.45) : kNone;
    }
    if (M <= Bot) return Bot - M < kGap ? at(M + 6.45) : kNone;
    return M - Bot < kGap ? at(M - 2.15) : kNone;
  }
  if (which == 1) {
    if (M <= Top) {
      if (Top - M >= kGap) return Bot - Top < kGap ? at(Top + 6.45) : kNone;
      if (Bot - (M + 6.45) < kGap) return at(r2(M) == r2(Top) ? M + 6.45 : M + 10.75);
      return kNone;
    }
    if (M <= Bot) return Bot - M < kGap ? at(M + 6.45) : kNone;
    return M - Bot < kGap ? at(M - 2.15) : kNone;
  }
  if (body) {
    if (M <= Top) return Top - M < kGap ? at(M + 6.45) : kNone;
    if (M <= B) return M - Top < kGap ? at(M - 2.15) : kNone;
    if (D) return E - Top < kGap ? at(E - kGap) : kNone;
    return B - Top < kGap ? at(B - 2.15) : kNone;
  }
  if (M <= Top) return Top - M < kGap ? at(M + 6.45) : kNone;
  if (M <= Bot) return M - Top < kGap ? at(M - 2.15) : kNone;
  if (M - Bot >= kGap) return Bot - Top < kGap ? at(Bot - 2.15) : kNone;
  // Bot has gone to M - 2.15, so Top is tested against that place. With M = 0, Bot = -2, Top = -5
  // the text goes to -6.45.
  return (M - 2.15) - Top < kGap ? at(M - 6.45) : kNone;
}

// WCS +Z to the left: Bot is the right extreme, Top the left one.
rule side(int which, bool body, double M, double Bot, double Top, double B, bool D, double E) {
  // Along the horizontal the offsets swap sides: a text moved right gets +2.15, one moved left
  // -6.45, and further steps still add 4.3.
  if (which == 0) {
    if (B <= M && M <= Bot) return M - B < kGap ? at(M - 6.45) : kNone;
    if (B <= M) {
      if (M - Bot >= kGap) return Bot - B < kGap ? at(Bot - 6.45) : kNone;
      // With M = 0, Bot = -3, B = -8, Bot's text is at -6.45, only 1.55 from B, so B moves on to
      // -10.75. When Bot and M coincide, B takes the first step itself.
      if ((M - 6.45) - B < kGap) return at(r3(Bot) == r3(M) ? Bot - 6.45 : M - 10.75);
      return kNone;
    }
    if (M <= Top) {
      if (Top - M >= kGap) return B - Top < kGap ? at(Top + 2.15) : kNone;
      if (B - (M + 2.15) < kGap) return at(r3(Top) == r3(M) ? Top + 2.15 : M + 6.45);
      return kNone;
    }
    return B - M < kGap ? at(M + 2.15) : kNone;
  }
  if (which == 1 && body) {
    if (M <= B) {
      if (D) return Bot - E < kGap ? at(E + kGap) : kNone;
      return Bot - B < kGap ? at(B + 2.15) : kNone;
    }
    if (M <= Bot) return Bot - M < kGap ? at(M + 2.15) : kNone;
    return M - Bot < kGap ? at(M - 6.45) : kNone;
  }
  if (which == 1) {
    if (M <= Top) {
      if (Top - M >= kGap) return Bot - Top < kGap ? at(Top + 2.15) : kNone;
      if (Bot - (M + 2.15) < kGap) return at(r3(Top) == r3(M) ? M + 2.15 : M + 8.6);
      return kNone;
    }
    if (M <= Bot) return Bot - M < kGap ? at(M + 2.15) : kNone;
    return M - Bot < kGap ? at(M - 6.45) : kNone;
  }
  if (body) {
    if (M <= Top) return Top - M < kGap ? at(M + 2.15) : kNone;
    if (M <= B) return M - Top < kGap ? at(M - 6.45) : kNone;
    if (D) return E - Top < kGap ? at(E - kGap) : kNone;
    return B - Top < kGap ? at(B - 6.45) : kNone;
  }
  if (M <= Top) return Top - M < kGap ? at(M + 2.15) : kNone;
  if (M <= Bot) return M - Top < kGap ? at(M - 6.45) : kNone;
  if (M - Bot >= kGap) return Bot - Top < kGap ? at(Bot - 6.45) : kNone;
  // Reached only when Bot is left of M by less than 4.3 and so holds M - 6.45; Top goes one step
  // further left.
  return (M - 6.45) - Top < kGap ? at(M - 10.75) : kNone;
}

// WCS +Z to the right: Bot is the left extreme, Top the right one.
rule side_alt(int which, bool body, double M, double Bot, double Top, double B, bool D, double E) {
  if (which == 0) {
    if (M <= B && Bot < M) return B - M < kGap ? at(M + 2.15) : kNone;
    if (M <= B) {
      if (Bot - M >= kGap) return B - Bot < kGap ? at(Bot + 2.15) : kNone;
      if (B - (M + 2.15) < kGap) return at(r3(Bot) == r3(M) ? Bot + 6.45 : M + 6.45);
      return kNone;
    }
    if (Top <= M) {
      if (M - Top >= kGap) return Top - B < kGap ? at(Top - 6.45) : kNone;
      if ((M - 6.45) - B < kGap) return at(r3(Top) == r3(M) ? Top - 6.45 : M - 10.75);
      return kNone;
    }
    return M - B < kGap ? at(M - 6.45) : kNone;
  }
  if (which == 1 && body) {
    if (B <= M) {
      if (D) return E - Bot < kGap ? at(E - kGap) : kNone;
      return B - Bot < kGap ? at(B - 6.45) : kNone;
    }
    if (M <= Bot) return Bot - M < kGap ? at(M + 2.15) : kNone;
    return M - Bot < kGap ? at(M - 6.45) : kNone;
  }
  if (which == 1) {
    if (Top <= M) {
      if (M - Top >= kGap) return Top - Bot < kGap ? at(Top - 6.45) : kNone;
      if ((M - 6.45) - Bot < kGap) return at(r3(Top) == r3(M) ? M - 6.45 : M - 10.75);
      return kNone;
    }
    if (Bot < M) return M - Bot < kGap ? at(M - 6.45) : kNone;
    return Bot - M < kGap ? at(M + 2.15) : kNone;
  }
  if (body) {
    if (Top <= M) return M - Top < kGap ? at(M - 6.45) : kNone;
    if (M < B) {
      // E lies 2.15 left of the line its text stands for, so Top - E < 6.45 equals Top - (E +
      // 2.15) < 4.3.
      if (D) return Top - E < 6.45 ? at(E + kGap) : kNone;
      return Top - B < kGap ? at(B + 2.15) : kNone;
    }
    return Top - M < kGap ? at(M + 2.15) : kNone;
  }
  if (Top > M && Bot < M) return Top - M < kGap ? at(M + 2.15) : kNone;
  if (Top > M) {
    if (Bot - M >= kGap) return Top - Bot < kGap ? at(Bot + 2.15) : kNone;
    return Top - (M + 2.15) < kGap ? at(M + 6.45) : kNone;
  }
  return M - Top < kGap ? at(M - 6.45) : kNone;
}

}  // namespace

// Nothing is remembered between calls, so an earlier move of B's text counts only if the caller
// passes it in with_d and e.
int prog_side_ord_rule(int member, int which, int body_valid, double m, double bot, double top, double b, int with_d,
                       double e, double *t) {
  typedef rule (*table)(int, bool, double, double, double, double, bool, double);
  // The order is the meaning of member: 0 is Z up, 1 down, 2 left, 3 right. Reordering the entries
  // changes what callers get.
  static const table kMembers[4] = {front, front_alt, side, side_alt};
  // This must precede the table lookup; a member outside 0 to 3 reads as no dogleg.
  if (member < 0 || member > 3) return 0;
  rule r = kMembers[member](which, body_valid != 0, m, bot, top, b, with_d != 0, e);
  // Without a dogleg *t keeps the caller's value, and a null t is accepted when only the yes or no
  // is wanted.
  if (r.dogleg && t) *t = r.t;
  return r.dogleg ? 1 : 0;
}
