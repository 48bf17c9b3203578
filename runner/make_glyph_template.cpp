// Makes the glyph template part of the double-line lettering from a font:
//   build/bin/make_glyph_template conf/temp/kx_part.prt
// One glyph per layer (1-9 the digits 1-9, 10 the digit 0, 11-36 A-Z, 37-57
// the signs _-#.*+/\!@$%^&()=|<>?, 201-203 the two-byte characters of the
// catalogue keys create_double_line_wor_01: to _03:), drawn one unit high
// round the template origin: straight stretches of an outline as lines, its
// curved stretches as splines through points. Outlines carry BORD = 1, 2, ...;
// holes carry CHILD_BORD (their number), PARENT_BORD_NO (the BORD of the
// outline round them) and BORD = 0.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "glyph_outline_source.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

struct Pt {
  double x, y;
};
using Contour = std::vector<Pt>;

// Characters by layer; two-byte characters in code page 936 (粗, 中, 精).
struct GlyphSlot {
  int layer;
  std::string character;
};

std::vector<GlyphSlot> glyph_slots() {
  std::vector<GlyphSlot> slots;
  for (int d = 1; d <= 9; d++) slots.push_back({d, std::string(1, char('0' + d))});
  slots.push_back({10, "0"});
  for (int i = 0; i < 26; i++) slots.push_back({11 + i, std::string(1, char('A' + i))});
  const std::string signs = "_-#.*+/\\!@$%^&()=|<>?";
  for (size_t i = 0; i < signs.size(); i++) slots.push_back({37 + int(i), std::string(1, signs[i])});
  slots.push_back({201, "\xB4\xD6"});
  slots.push_back({202, "\xD6\xD0"});
  slots.push_back({203, "\xBE\xAB"});
  return slots;
}

// The font's points without repeats; the closing point is not repeated.
Contour dedupe(const Contour& raw) {
  Contour c;
  for (const Pt& p : raw)
    if (c.empty() || std::hypot(p.x - c.back().x, p.y - c.back().y) > 1e-6) c.push_back(p);
  while (c.size() > 1 && std::hypot(c.front().x - c.back().x, c.front().y - c.back().y) <= 1e-6) c.pop_back();
  return c.size() >= 3 ? c : Contour{};
}

// One curve of an outline: a line between two points, or a spline through
// the points of a curved stretch.
struct Stretch {
  bool curved;
  Contour points;
};

// The font flattens a curve into chords that each turn a little from the
// one before; a chord with a corner or no turn at either end is a straight
// edge of the glyph. Stretches end at corners and where straight meets curved.
constexpr double kCornerTurn = 0.5;         // radians
constexpr double kNoTurn = 1e-3;            // radians
constexpr double kSplinePointSpacing = 0.03;  // of the unit height

double turn_at(const Contour& c, size_t i) {
  const size_t n = c.size();
  const Pt& a = c[(i + n - 1) % n];
  const Pt& b = c[i];
  const Pt& d = c[(i + 1) % n];
  double t = std::atan2(d.y - b.y, d.x - b.x) - std::atan2(b.y - a.y, b.x - a.x);
  while (t > M_PI) t -= 2 * M_PI;
  while (t < -M_PI) t += 2 * M_PI;
  return std::fabs(t);
}

// Fewer points on a curved stretch keep the spline smooth; its ends stay.
Contour thin_out(const Contour& run) {
  Contour kept{run.front()};
  for (size_t k = 1; k + 1 < run.size(); k++)
    if (std::hypot(run[k].x - kept.back().x, run[k].y - kept.back().y) >= kSplinePointSpacing &&
        std::hypot(run.back().x - run[k].x, run.back().y - run[k].y) >= kSplinePointSpacing / 2)
      kept.push_back(run[k]);
  kept.push_back(run.back());
  return kept;
}

std::vector<Stretch> stretches_of(const Contour& c) {
  const size_t n = c.size();
  std::vector<bool> cut(n, false);
  std::vector<bool> bends(n);
  for (size_t i = 0; i < n; i++) {
    const double t = turn_at(c, i);
    bends[i] = t > kNoTurn && t <= kCornerTurn;
  }
  for (size_t i = 0; i < n; i++) {
    const size_t prev = (i + n - 1) % n, next = (i + 1) % n;
    const bool straight_before = !(bends[prev] && bends[i]);
    const bool straight_after = !(bends[i] && bends[next]);
    cut[i] = !bends[i] || straight_before || straight_after;
  }
  std::vector<size_t> cuts;
  for (size_t i = 0; i < n; i++)
    if (cut[i]) cuts.push_back(i);
  if (cuts.empty()) cuts = {0, n / 2};  // a smooth ring: two splines
  else if (cuts.size() == 1) cuts.push_back((cuts[0] + n / 2) % n);
  std::sort(cuts.begin(), cuts.end());
  std::vector<Stretch> out;
  for (size_t k = 0; k < cuts.size(); k++) {
    const size_t from = cuts[k], to = cuts[(k + 1) % cuts.size()];
    Contour run;
    for (size_t i = from;; i = (i + 1) % n) {
      run.push_back(c[i]);
      if (i == to && run.size() > 1) break;
    }
    if (run.size() == 2) {
      out.push_back({false, run});
      continue;
    }
    Contour thin = thin_out(run);
    if (thin.size() == 2) out.push_back({false, thin});
    else out.push_back({true, thin});
  }
  return out;
}

tag_t draw_stretch(const Stretch& s) {
  tag_t t = NULL_TAG;
  if (!s.curved) {
    UF_CURVE_line_t line = {{s.points[0].x, s.points[0].y, 0}, {s.points[1].x, s.points[1].y, 0}};
    return UF_CURVE_create_line(&line, &t) == 0 ? t : NULL_TAG;
  }
  std::vector<UF_CURVE_pt_slope_crvatr_t> pts(s.points.size());
  for (size_t k = 0; k < pts.size(); k++) {
    std::memset(&pts[k], 0, sizeof pts[k]);
    pts[k].point[0] = s.points[k].x;
    pts[k].point[1] = s.points[k].y;
  }
  return UF_CURVE_create_spline_thru_pts(3, 0, int(pts.size()), pts.data(), nullptr, 0, &t) == 0 ? t : NULL_TAG;
}

bool inside(const Pt& p, const Contour& c) {
  bool in = false;
  for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
    if ((c[i].y > p.y) != (c[j].y > p.y) &&
        p.x < (c[j].x - c[i].x) * (p.y - c[i].y) / (c[j].y - c[i].y) + c[i].x)
      in = !in;
  }
  return in;
}

void set_int(tag_t obj, const char* title, int value) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_integer;
  v.value.integer = value;
  UF_ATTR_assign(obj, title, v);
}

int draw_glyph(const GlyphSlot& slot) {
  std::vector<glyph_outline_point> pts(GLYPH_OUTLINE_MAX_POINTS);
  int n = 0;
  if (!glyph_outline_source(slot.character.c_str(), "Arial", 1.0, 1.0, pts.data(), &n) || n == 0) {
    std::fprintf(stderr, "no outline for layer %d\n", slot.layer);
    return 0;
  }
  std::vector<Contour> raw;
  for (int i = 0; i < n; i++) {
    if (pts[i].flag == GLYPH_OUTLINE_NEW_CONTOUR || raw.empty()) raw.emplace_back();
    raw.back().push_back({pts[i].x, pts[i].y});
  }
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (auto& c : raw)
    for (auto& p : c) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
  // One-byte glyphs keep the baseline one unit below the cap line and are
  // centred on the cap height; two-byte glyphs fill the unit cell. The
  // insert lettering lays its letter notes by the same rule in the same
  // font (template_letter_notes, TEMPLATE_LETTER_FONT), so that the paths
  // engrave the letters cut from this part.
  double scale = 1.0, dx = -(x0 + x1) / 2, dy = -0.5;
  if (slot.character.size() == 2) {
    scale = 1.0 / std::max(x1 - x0, y1 - y0);
    dy = -(y0 + y1) / 2;
  }
  std::vector<Contour> contours;
  for (auto& c : raw) {
    Contour moved;
    for (auto& p : c) moved.push_back({(p.x + dx) * scale, (p.y + dy) * scale});
    Contour k = dedupe(moved);
    if (!k.empty()) contours.push_back(k);
  }
  // nesting depth: even depth is an outline, odd a hole of the outline round it
  const size_t m = contours.size();
  std::vector<int> depth(m, 0), parent(m, -1);
  for (size_t i = 0; i < m; i++) {
    for (size_t j = 0; j < m; j++) {
      if (i == j || !inside(contours[i][0], contours[j])) continue;
      depth[i]++;
      if (parent[i] < 0 || inside(contours[j][0], contours[parent[i]])) parent[i] = int(j);
    }
  }
  std::vector<int> bord(m, 0);
  int outlines = 0, holes = 0;
  for (size_t i = 0; i < m; i++)
    if (depth[i] % 2 == 0) bord[i] = ++outlines;
  for (size_t i = 0; i < m; i++) {
    const bool hole = depth[i] % 2 == 1;
    const int hole_no = hole ? ++holes : 0;
    for (const Stretch& piece : stretches_of(contours[i])) {
      tag_t t = draw_stretch(piece);
      if (t == NULL_TAG) return 0;
      UF_OBJ_set_layer(t, slot.layer);
      if (hole) {
        set_int(t, "BORD", 0);
        set_int(t, "CHILD_BORD", hole_no);
        set_int(t, "PARENT_BORD_NO", bord[parent[i]]);
      } else {
        set_int(t, "BORD", bord[i]);
      }
    }
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.prt\n", argv[0]);
    return 2;
  }
  kx::Session& s = kx::session();
  s.reset();
  s.config = kx::SessionConfig();
  UF_initialize();
  tag_t part = NULL_TAG;
  if (UF_PART_new(argv[1], UF_PART_METRIC, &part) != 0) {
    std::fprintf(stderr, "cannot make the part %s\n", argv[1]);
    return 1;
  }
  int bad = 0;
  for (const GlyphSlot& slot : glyph_slots()) bad += !draw_glyph(slot);
  if (UF_PART_save() != 0) {
    std::fprintf(stderr, "cannot save %s\n", argv[1]);
    return 1;
  }
  UF_terminate();
  return bad ? 1 : 0;
}
