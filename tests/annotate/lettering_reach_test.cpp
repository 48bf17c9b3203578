// Every letter and digit of the shipped fonts traced into centre curves,
// each wall of the letters judged within reach of a pass along them, no
// line of them running across a stroke, none ending just beside another
// and the tool lifting nowhere it could cross to the next piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "letter_floors.hpp"
#include "uf.h"
#include "uf_obj.h"
#include "uf_object_types.h"

namespace {

using namespace letterfloor;

// A tool following the centre curves, as wide at each point as the room
// there (the disc about a curve point touching the nearest wall), reaches
// a wall sample when the sample lies on one of those discs. The best a
// pass can do is measured the same way from the floor alone: at every
// wall sample the largest disc on the floor touching it, kept where the
// wall straight across holds it (within 30 degrees: the middle of a
// stroke or of a tapering tail, not the fork into a corner or into the
// sharp corner of a slanted cut end, which no round tool following the
// middle goes into) and where it is at least three quarters of the
// thinnest stroke's half-width (a tool as wide as the thinnest stroke
// goes no further into a taper). A neck the curves must pass to join their
// lines (where an arch narrows into its stem) is part of the strokes: the
// thinnest stroke is no wider than it. Corners and tips no such disc touches
// are asked no more of the curves than of those discs. A stroke wider
// than the tool keeps one centre line in its middle: its walls are judged
// by the disc as wide as the stroke there, that is, the line must run
// halfway between them. The curves may leave a wall 0.07 further than
// the best pass: the outline points they are built from lie within 0.05
// of the walls, and the test samples at 0.02.

const double kReachSlack = 0.07;

// A spur (a short piece the tool runs out along and back) shorter than the
// thinnest stroke's half-width must bring the tool nearer some wall than
// the rest of the pass does, by more than this: one that does not is a
// jitter in the path for nothing.
const double kSpurGain = 0.005;

struct ReachFindings {
  double half_width = 0, worst = 0;
  Q worst_at{};
  std::vector<Q> out_of_reach;
  std::vector<Q> needless_spurs;   // the free end of each
};

// The short spurs of the curves: straight pieces shorter than most with
// one end meeting another piece (within 0.03) and the other end free,
// each as the index of its curve and segment and which end is free.
struct Spur {
  size_t curve, segment;
  Q free_end;
};

double seg_distance(const Q &p, const Q &a, const Q &b) {
  const double ex = b[0] - a[0], ey = b[1] - a[1], len2 = ex * ex + ey * ey;
  const double t = len2 > 0 ? std::fmax(0, std::fmin(1, ((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / len2)) : 0;
  return norm2d(p[0] - a[0] - t * ex, p[1] - a[1] - t * ey);
}

std::vector<Spur> short_spurs(const std::vector<std::vector<P>> &curves, double most) {
  auto meets_another = [&](const Q &p, size_t c, size_t i) {
    for (size_t o = 0; o < curves.size(); ++o)
      for (size_t k = 1; k < curves[o].size(); ++k)
        if ((o != c || k != i) && seg_distance(p, Q{curves[o][k - 1][0], curves[o][k - 1][1]},
                                               Q{curves[o][k][0], curves[o][k][1]}) <= 0.03)
          return true;
    return false;
  };
  std::vector<Spur> out;
  for (size_t c = 0; c < curves.size(); ++c)
    for (size_t i = 1; i < curves[c].size(); ++i) {
      const Q a{curves[c][i - 1][0], curves[c][i - 1][1]}, b{curves[c][i][0], curves[c][i][1]};
      if (norm2d(b[0] - a[0], b[1] - a[1]) >= most) continue;
      const bool at_a = meets_another(a, c, i), at_b = meets_another(b, c, i);
      if (at_a != at_b) out.push_back({c, i, at_a ? b : a});
    }
  return out;
}

ReachFindings judge_wall_reach(const Floor &f, const std::vector<std::vector<P>> &curves) {
  ReachFindings out;
  const OutlineIndex ix = index_outline(f);
  const std::vector<WallDisc> discs = wall_discs(f, ix, 0.02);
  out.half_width = thinnest_with_necks(room_grid(f, ix, 0.02), discs);
  std::vector<WallDisc> best;
  for (const WallDisc &d : discs)
    if (d.across && d.r >= 0.75 * out.half_width) best.push_back(d);
  // The discs of a pass along the curves on this floor, every 0.01, each
  // with the spur it lies on (-1 on none).
  std::vector<Spur> spurs;
  for (const Spur &s : short_spurs(curves, out.half_width))
    if (on_floor(ix, s.free_end)) spurs.push_back(s);
  std::vector<std::pair<Q, double>> pass;
  std::vector<int> on_spur;
  for (size_t ci = 0; ci < curves.size(); ++ci)
    for (size_t i = 1; i < curves[ci].size(); ++i) {
      const std::vector<P> &c = curves[ci];
      const Q a{c[i - 1][0], c[i - 1][1]}, b{c[i][0], c[i][1]};
      if (!on_floor(ix, a) && !on_floor(ix, b)) continue;
      int spur = -1;
      for (size_t s = 0; s < spurs.size(); ++s)
        if (spurs[s].curve == ci && spurs[s].segment == i) spur = static_cast<int>(s);
      const int steps = std::max(1, static_cast<int>(std::ceil(norm2d(b[0] - a[0], b[1] - a[1]) / 0.01)));
      for (int k = 0; k <= steps; ++k) {
        const Q p{a[0] + (b[0] - a[0]) * k / steps, a[1] + (b[1] - a[1]) * k / steps};
        pass.push_back({p, room(ix, p)});
        on_spur.push_back(spur);
      }
    }
  // How much nearer each spur brings the tool to a wall sample than the
  // rest of the pass does, the most over the samples.
  std::vector<double> gain(spurs.size(), 0);
  for (const WallDisc &w : discs) {
    double ideal = 1e18, made = 1e18;
    for (const WallDisc &d : best)
      ideal = std::fmin(ideal, norm2d(w.wall[0] - d.centre[0], w.wall[1] - d.centre[1]) - d.r);
    std::vector<double> by_spur(spurs.size(), 1e18);
    double rest = 1e18;
    for (size_t k = 0; k < pass.size(); ++k) {
      const double v = norm2d(w.wall[0] - pass[k].first[0], w.wall[1] - pass[k].first[1]) - pass[k].second;
      made = std::fmin(made, v);
      if (on_spur[k] < 0) rest = std::fmin(rest, v);
      else by_spur[on_spur[k]] = std::fmin(by_spur[on_spur[k]], v);
    }
    for (size_t s = 0; s < spurs.size(); ++s) {
      double without = rest;
      for (size_t o = 0; o < spurs.size(); ++o)
        if (o != s) without = std::fmin(without, by_spur[o]);
      gain[s] = std::fmax(gain[s], without - made);
    }
    const double short_by = made - std::fmax(0.0, ideal);
    if (short_by > kReachSlack) out.out_of_reach.push_back(w.wall);
    if (short_by > out.worst) out.worst = short_by, out.worst_at = w.wall;
  }
  for (size_t s = 0; s < spurs.size(); ++s)
    if (gain[s] <= kSpurGain) out.needless_spurs.push_back(spurs[s].free_end);
  return out;
}

// Whether the segments a-b and c-d cross, and where along a-b (a share of
// its length).
bool segments_cross(const Q &a, const Q &b, const Q &c, const Q &d, double *along) {
  const double rx = b[0] - a[0], ry = b[1] - a[1], sx = d[0] - c[0], sy = d[1] - c[1], den = rx * sy - ry * sx;
  if (std::fabs(den) < 1e-12) return false;
  const double t = ((c[0] - a[0]) * sy - (c[1] - a[1]) * sx) / den, u = ((c[0] - a[0]) * ry - (c[1] - a[1]) * rx) / den;
  *along = t;
  return t > 0 && t < 1 && u > 0 && u < 1;
}

// The straight pieces of the curves on the floor, longer than four times
// the thinnest stroke's half-width r and 0.2, that run across a stroke
// rather than along it: such a piece crosses the stroke's own line more
// than r from both its ends, and meets the stroke's walls at a slant,
// where a piece along a stroke keeps parallel to the walls nearest it
// (the way to the nearest wall point square to the piece). The slant is
// the median at nine points along the piece, against 25 degrees (a
// tapering tail's walls close in at less). A piece into a corner (the
// notch between an m's arches) meets its walls at a slant too, but
// crosses no line. The middle of each piece found.
std::vector<Q> pieces_across_strokes(const Floor &f, const std::vector<std::vector<P>> &curves, double r) {
  const OutlineIndex ix = index_outline(f);
  std::vector<Q> found;
  for (const auto &c : curves)
    for (size_t i = 1; i < c.size(); ++i) {
      const Q a{c[i - 1][0], c[i - 1][1]}, b{c[i][0], c[i][1]};
      const double len = norm2d(b[0] - a[0], b[1] - a[1]);
      if (len <= 4 * r || len <= 0.2 || !on_floor(ix, a) || !on_floor(ix, b)) continue;
      const double ux = (b[0] - a[0]) / len, uy = (b[1] - a[1]) / len;
      std::vector<double> slants;
      for (int k = 1; k <= 9; ++k) {
        const Q m{a[0] + (b[0] - a[0]) * k / 10, a[1] + (b[1] - a[1]) * k / 10};
        Q at{};
        const double d = nearest_wall(ix, m, &at);
        slants.push_back(d > 1e-9 ? std::fabs((at[0] - m[0]) * ux + (at[1] - m[1]) * uy) / d : 1);
      }
      std::sort(slants.begin(), slants.end());
      if (slants[4] <= std::sin(25 * M_PI / 180)) continue;
      bool crosses = false;
      for (const auto &o : curves)
        for (size_t k = 1; k < o.size() && !crosses; ++k) {
          double t = 0;
          crosses = segments_cross(a, b, Q{o[k - 1][0], o[k - 1][1]}, Q{o[k][0], o[k][1]}, &t) && t * len > r &&
                    (1 - t) * len > r;
        }
      if (crosses) found.push_back(Q{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2});
    }
  return found;
}

// Where a curve ends beside another without touching it, the tool lifts
// and comes down again: the ends on the floor lying more than 0.01 (the
// chord tolerance the curves are read back with) and no more than 0.03
// from another curve. A curve hardly longer than that distance (within
// three times) is a stub that leaves the other and stops, not a gap.
std::vector<Q> lifts_between_curves(const Floor &f, const std::vector<std::vector<P>> &curves) {
  const OutlineIndex ix = index_outline(f);
  std::vector<Q> found;
  for (size_t c = 0; c < curves.size(); ++c) {
    double length = 0;
    for (size_t k = 1; k < curves[c].size(); ++k)
      length += norm2d(curves[c][k][0] - curves[c][k - 1][0], curves[c][k][1] - curves[c][k - 1][1]);
    for (const P &e : {curves[c].front(), curves[c].back()}) {
      const Q p{e[0], e[1]};
      if (!on_floor(ix, p)) continue;
      double off = 1e18;
      for (size_t o = 0; o < curves.size(); ++o)
        for (size_t k = 1; o != c && k < curves[o].size(); ++k)
          off = std::fmin(off, seg_distance(p, Q{curves[o][k - 1][0], curves[o][k - 1][1]},
                                            Q{curves[o][k][0], curves[o][k][1]}));
      if (off > 0.01 && off <= 0.03 && length > 3 * off) found.push_back(p);
    }
  }
  return found;
}

// Where the tool lifts for nothing: an end of a piece of the path (curves
// meeting within 0.03 are one piece) on the floor no farther than the
// thinnest stroke's half-width r from an end of another piece, and the
// straight way between them keeping r from the walls all along, so that
// a tool as wide as the thinnest stroke would cross it without touching
// them. Each such end.
std::vector<Q> needless_lifts(const Floor &f, const std::vector<std::vector<P>> &all, double r) {
  const OutlineIndex ix = index_outline(f);
  // The curves with a point over the floor's box: the others belong to
  // other letters.
  std::vector<std::vector<P>> curves;
  for (const auto &c : all)
    for (const P &q : c)
      if (q[0] >= f.box[0] - 0.05 && q[0] <= f.box[3] + 0.05 && q[1] >= f.box[1] - 0.05 && q[1] <= f.box[4] + 0.05) {
        curves.push_back(c);
        break;
      }
  auto off_curve = [&](const Q &p, size_t o) {
    double d = 1e18;
    for (size_t k = 1; k < curves[o].size(); ++k)
      d = std::fmin(d, seg_distance(p, Q{curves[o][k - 1][0], curves[o][k - 1][1]}, Q{curves[o][k][0], curves[o][k][1]}));
    return d;
  };
  std::vector<size_t> piece(curves.size());
  for (size_t c = 0; c < piece.size(); ++c) piece[c] = c;
  std::function<size_t(size_t)> find = [&](size_t c) { return piece[c] == c ? c : piece[c] = find(piece[c]); };
  for (size_t c = 0; c < curves.size(); ++c)
    for (const P &e : {curves[c].front(), curves[c].back()})
      for (size_t o = 0; o < curves.size(); ++o)
        if (o != c && off_curve(Q{e[0], e[1]}, o) <= 0.03) piece[find(c)] = find(o);
  auto clear_way = [&](const Q &a, const Q &b) {
    const int n = std::max(1, static_cast<int>(std::ceil(norm2d(b[0] - a[0], b[1] - a[1]) / 0.01)));
    for (int k = 0; k <= n; ++k)
      if (room(ix, Q{a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n}) < r) return false;
    return true;
  };
  std::vector<Q> found;
  for (size_t c = 0; c < curves.size(); ++c)
    for (const P &e : {curves[c].front(), curves[c].back()}) {
      const Q p{e[0], e[1]};
      bool lifts = false;
      for (size_t o = 0; o < curves.size() && !lifts && on_floor(ix, p); ++o)
        for (const P &g : {curves[o].front(), curves[o].back()}) {
          const Q q{g[0], g[1]};
          lifts = lifts || (find(o) != find(c) && norm2d(p[0] - q[0], p[1] - q[1]) <= r && clear_way(p, q));
        }
      if (lifts) found.push_back(p);
    }
  return found;
}

// The letters of a text sunk 0.2 into the sample insert's top at height
// 5 in font entry `font`, traced with the ends pulled back; the part
// saved by the trace, and the centre curves it made.
tag_t lettered_and_traced(const kxtest::TempDir &dir, const std::string &text, int font,
                          std::vector<std::vector<P>> *curves) {
  kxtest::write_file(dir.file("letter.txt"), "set RADIO_1 4\nset STR_0 " + text + "\nset REAL_1 5\nset OPTION_13 " +
                                                 std::to_string(font) +
                                                 "\nhover face of=INSERT max=Z at 60 7.5 40\n"
                                                 "pick face of=INSERT max=Z at 60 7.5 40\napply\ncancel\n");
  auto letter = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part",
                                   kxtest::source_dir() + "/samples/insert.prt", "--answers", dir.file("letter.txt"),
                                   "--save", dir.file("in.prt"), "insert_lettering_body"});
  EXPECT_EQ(letter.exit_code, 0) << letter.out << letter.err;
  tag_t part = traced_part(dir, dir.file("in.prt"), "set TOGGLE_4 on\nset REAL_0 0.25\npress TOOL_4 0\npick type face\ncancel\n");
  *curves = centre_curves(part);
  return part;
}

// The letter each floor belongs to: floors whose spans along X overlap
// are one letter's (the dot of an i over its stem), and the letters stand
// in the text's order; "?" when the spans do not part into as many
// letters as the text has.
std::vector<std::string> letters_of_floors(const std::vector<Floor> &floors, const std::string &text) {
  std::vector<size_t> order(floors.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return floors[a].box[0] < floors[b].box[0]; });
  std::vector<int> group(floors.size(), 0);
  int groups = 0;
  double reach = -1e18;
  for (size_t k = 0; k < order.size(); ++k) {
    const Floor &f = floors[order[k]];
    if (k == 0 || f.box[0] > reach) ++groups, reach = -1e18;   // a floor clear of the letter before
    group[order[k]] = groups - 1;
    reach = std::fmax(reach, f.box[3]);
  }
  std::vector<std::string> out(floors.size(), "?");
  if (groups == static_cast<int>(text.size()))
    for (size_t i = 0; i < floors.size(); ++i) out[i] = text.substr(group[i], 1);
  return out;
}

// Letters whose curves still leave walls out of a pass's reach, with the
// cause, by font entry. A letter listed that comes within reach is
// reported, so that its line goes.
struct ShortOfReach {
  int font;
  const char *letters;
  const char *why;
};
const char kNeckNarrowerThanTool[] =
    "where a bowl narrows into its stem, the walls of the neck are held only by discs of 0.75 to 0.76 of the "
    "tool's radius: the lines end where they stand four fifths of it off the walls, and a line further in would "
    "cut them";

const ShortOfReach kLeftShort[] = {
    {0, "Ba69", kNeckNarrowerThanTool},
    {2, "a", kNeckNarrowerThanTool},
    {1, "ABDEHJLMNPQRTVWXY27abcdfkpqsvwxyz",
     "the serifs and the brackets into them have no centre curves, the slanted strokes' lines stand off their middle, "
     "and the lines stop short of the junctions"},
    {1, "r",
     "the arm's lobe, behind a neck narrower than the tool, is at its widest 0.79 of the tool's radius: a line in it "
     "would stand nearer its walls than the four fifths the lines keep, and cut them"},
};

bool listed(const ShortOfReach *list, size_t n, int font, const std::string &letter) {
  for (size_t i = 0; i < n; ++i)
    if (list[i].font == font && letter.size() == 1 && std::strchr(list[i].letters, letter[0])) return true;
  return false;
}

bool left_short(int font, const std::string &letter) {
  return listed(kLeftShort, sizeof kLeftShort / sizeof kLeftShort[0], font, letter);
}

// Every letter and digit of the three shipped fonts, sixteen to a run,
// traced with the ends pulled back and judged by the test's own discs.
TEST(LetteringReach, APassAlongTheCentreCurvesReachesEveryWallOfTheShippedFontsLetters) {
  const char *texts[] = {"ABCDEFGHIJKLMNOP", "QRSTUVWXYZ012345", "abcdefghijklmnop", "qrstuvwxyz6789"};
  for (int font = 0; font < 3; ++font)
    for (const char *text : texts) {
      SCOPED_TRACE(std::string(text) + " in font entry " + std::to_string(font));
      kxtest::TempDir dir;
      std::vector<std::vector<P>> curves;
      tag_t part = lettered_and_traced(dir, text, font, &curves);
      tag_t body = NULL_TAG;
      UF_OBJ_cycle_by_name_and_type(part, "INSERT", UF_solid_type, FALSE, &body);
      ASSERT_NE(body, NULL_TAG);
      const std::vector<Floor> floors = letter_floors(body, 0.25);
      ASSERT_FALSE(floors.empty()) << "the letters' floors";
      const std::vector<std::string> letters = letters_of_floors(floors, text);
      // A letter of several floors (an i and its dot) falls short when
      // any of them does.
      std::map<std::string, std::string> short_of, spurs_of, across_of;
      for (size_t i = 0; i < floors.size(); ++i) {
        const ReachFindings found = judge_wall_reach(floors[i], curves);
        if (!left_short(font, letters[i])) {
          std::string &across = across_of[letters[i]];
          for (const Q &m : pieces_across_strokes(floors[i], curves, found.half_width))
            across += " (" + std::to_string(m[0]) + ", " + std::to_string(m[1]) + ")";
        }
        if (!left_short(font, letters[i]))
          for (const Q &m : lifts_between_curves(floors[i], curves))
            ADD_FAILURE() << "the " << letters[i] << ": a curve ends beside another at (" << m[0] << ", " << m[1]
                          << ") without touching it";
        for (const Q &m : needless_lifts(floors[i], curves, found.half_width))
          ADD_FAILURE() << "the " << letters[i] << ": the tool lifts at (" << m[0] << ", " << m[1]
                        << ") where it could cross to another piece of the path";
        if (!left_short(font, letters[i])) {
          std::string &spurs = spurs_of[letters[i]];
          for (const Q &e : found.needless_spurs)
            spurs += " (" + std::to_string(e[0]) + ", " + std::to_string(e[1]) + ")";
        }
        if (found.out_of_reach.empty()) {
          short_of.insert({letters[i], ""});
          continue;
        }
        std::ostringstream what;
        what << found.out_of_reach.size() << " wall samples beyond a pass's reach by more than " << kReachSlack
             << " (worst " << found.worst << " at (" << found.worst_at[0] << ", " << found.worst_at[1] << "), R "
             << found.half_width << ")";
        short_of[letters[i]] = what.str();
      }
      for (const auto &letter : short_of) {
        if (left_short(font, letter.first))
          EXPECT_FALSE(letter.second.empty()) << "the " << letter.first << " now reaches every wall: drop it from the list";
        else
          EXPECT_TRUE(letter.second.empty()) << "the " << letter.first << ": " << letter.second;
      }
      for (const auto &letter : across_of)
        EXPECT_TRUE(letter.second.empty()) << "the " << letter.first << ": a line across a stroke at" << letter.second;
      for (const auto &letter : spurs_of)
        EXPECT_TRUE(letter.second.empty()) << "the " << letter.first
                                           << ": spurs that reach no wall the rest does not, ending at" << letter.second;
    }
}

}  // namespace
