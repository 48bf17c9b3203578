// Makes the glyph template part of the double-line lettering from a font:
//   build/bin/make_glyph_template conf/temp/kx_part.prt
// One glyph per layer (1-9 the digits 1-9, 10 the digit 0, 11-36 A-Z, 37-57
// the signs _-#.*+/\!@$%^&()=|<>?, 201-203 the two-byte characters of the
// catalogue keys create_double_line_wor_01: to _03:), drawn with lines one
// unit high round the template origin. Outlines carry BORD = 1, 2, ...;
// holes carry CHILD_BORD (their number), PARENT_BORD_NO (the BORD of the
// outline round them) and BORD = 0.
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

double seg_dist(const Pt& p, const Pt& a, const Pt& b) {
  double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  double qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
  return std::sqrt(qx * qx + qy * qy);
}

// Douglas-Peucker on an open run of points (ends kept).
void simplify(const Contour& in, size_t i, size_t j, double tol, std::vector<bool>& keep) {
  if (j <= i + 1) return;
  double worst = -1;
  size_t at = i;
  for (size_t k = i + 1; k < j; k++) {
    double d = seg_dist(in[k], in[i], in[j]);
    if (d > worst) {
      worst = d;
      at = k;
    }
  }
  if (worst > tol) {
    keep[at] = true;
    simplify(in, i, at, tol, keep);
    simplify(in, at, j, tol, keep);
  }
}

Contour clean(const Contour& raw, double tol) {
  Contour c;
  for (const Pt& p : raw)
    if (c.empty() || std::hypot(p.x - c.back().x, p.y - c.back().y) > 1e-6) c.push_back(p);
  while (c.size() > 1 && std::hypot(c.front().x - c.back().x, c.front().y - c.back().y) <= 1e-6) c.pop_back();
  if (c.size() < 3) return {};
  Contour open = c;
  open.push_back(c.front());
  std::vector<bool> keep(open.size(), false);
  keep.front() = keep.back() = true;
  // split at the point farthest from the start so both halves are simplified
  size_t far = 0;
  double best = -1;
  for (size_t k = 0; k < c.size(); k++) {
    double d = std::hypot(c[k].x - c[0].x, c[k].y - c[0].y);
    if (d > best) {
      best = d;
      far = k;
    }
  }
  keep[far] = true;
  simplify(open, 0, far, tol, keep);
  simplify(open, far, open.size() - 1, tol, keep);
  Contour out;
  for (size_t k = 0; k + 1 < open.size(); k++)
    if (keep[k]) out.push_back(open[k]);
  return out.size() >= 3 ? out : Contour{};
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
  // centred on the cap height; two-byte glyphs fill the unit cell.
  double scale = 1.0, dx = -(x0 + x1) / 2, dy = -0.5;
  if (slot.character.size() == 2) {
    scale = 1.0 / std::max(x1 - x0, y1 - y0);
    dy = -(y0 + y1) / 2;
  }
  std::vector<Contour> contours;
  for (auto& c : raw) {
    Contour moved;
    for (auto& p : c) moved.push_back({(p.x + dx) * scale, (p.y + dy) * scale});
    Contour k = clean(moved, 0.004);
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
    const Contour& c = contours[i];
    for (size_t k = 0; k < c.size(); k++) {
      const Pt& a = c[k];
      const Pt& b = c[(k + 1) % c.size()];
      UF_CURVE_line_t line = {{a.x, a.y, 0}, {b.x, b.y, 0}};
      tag_t t = NULL_TAG;
      if (UF_CURVE_create_line(&line, &t) != 0) return 0;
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
