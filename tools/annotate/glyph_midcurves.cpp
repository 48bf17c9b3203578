/* The centre-curve computation of engraved lettering (glyph_midcurves.h). */
#define UF_CALL_SOURCE "glyph_midcurve_trace"

#include "glyph_midcurves.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "annotate.h"
#include "my_func.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_undo.h"

namespace {

using namespace glyph_vec;
typedef glyph_v3 V3;
typedef glyph_v2 V2;

double dist(const V3 &a, const V3 &b) { return std::sqrt(dot(sub(a, b), sub(a, b))); }
bool unit(const V3 &v, V3 *u) { return unit_vector_quiet(v.data(), u->data()) != 0; }
bool same(const V3 &a, const V3 &b, double tol) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a[i] - b[i]) > tol) return false;
  return true;
}
bool same2(const V2 &a, const V2 &b, double tol) { return MY_same_point_2d_in_tol(a.data(), b.data(), tol) != 0; }
const double kDegrees = 57.29577951308235;

void message(const char *text) { uc1601(text, 1); }

/* ---- Records ------------------------------------------------------------------------ */

struct edge_ref {
  int loop = -1, edge = -1;
  bool found() const { return loop >= 0; }
};

outline_edge_record &at(glyph_face_record *rec, edge_ref r) { return rec->loops[r.loop].edges[r.edge]; }

edge_ref edge_by_tag(glyph_face_record *rec, tag_t tag, bool outer_only = false) {
  for (size_t l = 0; l < rec->loops.size() && (!outer_only || l == 0); ++l)
    for (size_t e = 0; e < rec->loops[l].edges.size(); ++e)
      if (rec->loops[l].edges[e].edge == tag) return {static_cast<int>(l), static_cast<int>(e)};
  return {};
}

/* The inward normal of the segment a-b of a loop: from the wall into the floor. */
V3 inward(const glyph_face_record *rec, const glyph_loop &loop, const V3 &a, const V3 &b) {
  V3 d{}, s{};
  if (!unit(sub(b, a), &d) || !unit(cross(d, rec->normal), &s)) return {0, 0, 0};
  const bool plus = loop.outer ? loop.inner_side == 1 : loop.inner_side == 0;
  return plus ? s : mul(s, -1);
}

/* The inward normal at point k of an edge: of the segment ending in it,
   the first point taking the first segment's. */
V3 inward_at(const glyph_face_record *rec, const glyph_loop &loop, const outline_edge_record &e, size_t k) {
  if (e.points.size() < 2) return {0, 0, 0};
  const size_t i = k == 0 ? 1 : k;
  return inward(rec, loop, e.points[i - 1].p, e.points[i].p);
}

/* The centre point across the slot from the wall point p along the inward
   direction n for a slot w wide: w/2 in, but no farther than the middle of
   the room the slot has there (the way along n to the first wall across).
   A width measured elsewhere, or the stroke's beside a wall that faces a
   junction, would put the point beside the other wall where the slot
   narrows (the 8's waist, where the B's bowls meet). */
V3 centre_across(const glyph_face_record *rec, const V3 &p, const V3 &n, double w) {
  const double lift = 1e-3;   // off the point's own wall
  const V3 from = add(p, mul(n, lift)), to = add(p, mul(n, w));
  double room = w;
  for (const glyph_loop &loop : rec->loops)
    for (const outline_edge_record &e : loop.edges)
      for (size_t k = 1; k < e.points.size(); ++k) {
        V3 hit{};
        if (w > lift && segment_cross_point(from, to, e.points[k - 1].p, e.points[k].p, &hit))
          room = std::min(room, lift + dist(from, hit));
      }
  return add(p, mul(n, room / 2));
}

double smallest_entry(const outline_point_record &p) {
  double best = 0;
  for (double w : p.width)
    if (best == 0 || w < best) best = w;
  return best;
}

/* The smallest width of an edge and the partner tag beside it; tag 0 when
   the edge has no entry. */
double edge_smallest_width(const outline_edge_record &e, tag_t *tag) {
  double best = 1000;
  *tag = NULL_TAG;
  for (const outline_point_record &p : e.points)
    for (size_t k = 0; k < p.width.size(); ++k)
      if (p.width[k] < best) best = p.width[k], *tag = p.against[k];
  return *tag == NULL_TAG ? 0 : best;
}

std::vector<point_loop_node> loop_nodes(const std::vector<V2> &chain) {
  std::vector<point_loop_node> nodes(chain.size());
  for (size_t i = 0; i < chain.size(); ++i) {
    nodes[i].x = chain[i][0];
    nodes[i].y = chain[i][1];
    nodes[i].next = i + 1 < chain.size() ? &nodes[i + 1] : nullptr;
  }
  return nodes;
}

int point_in_chain(const std::vector<V2> &chain, const V2 &p) {
  if (chain.empty()) return 0;
  std::vector<point_loop_node> nodes = loop_nodes(chain);
  return MY_point_in_point_loop(nodes.data(), p.data(), 0.02, 0.01);
}

/* p in the face's frame, its first two coordinates. Worked out here rather
   than by the frame library's call: the room a tool has asks it for every
   wall point at every place looked at. */
V2 local2(const glyph_face_record *rec, const V3 &p) {
  const double r[3] = {p[0] - rec->origin[0], p[1] - rec->origin[1], p[2] - rec->origin[2]};
  const double *m = rec->frame;
  return {m[0] * r[0] + m[1] * r[1] + m[2] * r[2], m[3] * r[0] + m[4] * r[1] + m[5] * r[2]};
}

/* ---- Loops and points ------------------------------------------------------------------ */

bool meets(const V3 &a, const V3 &b) { return same(a, b, 0.03); }

void orient_edge_points(std::vector<outline_edge_record> *edges, size_t idx) {
  auto rev = [](outline_edge_record &e) { std::reverse(e.points.begin(), e.points.end()); };
  outline_edge_record &e = (*edges)[idx];
  if (e.points.empty() || idx == 0) return;
  if (idx == 1) {
    outline_edge_record &first = (*edges)[0];
    if (!first.points.empty() && !meets(first.points.back().p, e.points.front().p) &&
        !meets(first.points.back().p, e.points.back().p) &&
        (meets(first.points.front().p, e.points.front().p) || meets(first.points.front().p, e.points.back().p)))
      rev(first);
  }
  const outline_edge_record &prev = (*edges)[idx - 1];
  if (!prev.points.empty() && !meets(prev.points.back().p, e.points.front().p) &&
      meets(prev.points.back().p, e.points.back().p))
    rev(e);
}

void join_chain(glyph_face_record *rec, glyph_loop *loop, size_t idx) {
  std::vector<V2> e;
  for (const outline_point_record &p : loop->edges[idx].points) e.push_back(local2(rec, p.p));
  if (e.empty()) return;
  std::vector<V2> &c = loop->chain;
  auto append = [&](std::vector<V2> v) { c.insert(c.end(), v.begin() + 1, v.end()); };
  if (idx == 0 || c.empty()) {
    c = e;
    return;
  }
  if (idx == 1) {
    std::vector<V2> r(e.rbegin(), e.rend());
    if (same2(c.back(), e.front(), 0.03)) {
      append(e);
    } else if (same2(c.back(), e.back(), 0.03)) {
      append(r);
    } else if (same2(c.front(), e.front(), 0.03)) {
      std::reverse(c.begin(), c.end());
      append(e);
    } else if (same2(c.front(), e.back(), 0.03)) {
      std::reverse(c.begin(), c.end());
      append(r);
    }
    return;
  }
  if (same2(e.back(), c.back(), 0.03)) std::reverse(e.begin(), e.end());
  append(e);
}

bool edge_points(tag_t edge, bool straight, std::vector<outline_point_record> *out) {
  if (straight) {
    double a[3], b[3];
    int n = 0;
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &n)) != 0) return true;
    outline_point_record p, q;
    p.p = {a[0], a[1], a[2]};
    q.p = {b[0], b[1], b[2]};
    out->push_back(p);
    if (n > 1) out->push_back(q);
    return true;
  }
  int n = 0;
  double *pts = nullptr;
  if (UF_CALL(UF_MODL_ask_curve_points(edge, 0.05, 0, 0, &n, &pts)) != 0) return true;
  for (int i = 0; i < n; ++i) {
    outline_point_record p;
    p.p = {pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]};
    out->push_back(p);
  }
  if (pts) UF_free(pts);
  return true;
}

/* The edge's wall (outline_edge_record::wall), running the way its
   outline points run; its outline points when the finer ones cannot be
   read (reported). */
void read_edge_wall(outline_edge_record *e) {
  e->wall.clear();
  int n = 0;
  double *pts = nullptr;
  if (!e->straight && e->points.size() >= 2 && UF_CALL(UF_MODL_ask_curve_points(e->edge, 0.005, 0, 0, &n, &pts)) == 0)
    for (int i = 0; i < n; ++i) e->wall.push_back({pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]});
  if (pts) UF_free(pts);
  if (e->wall.size() < 2) {
    e->wall.clear();
    for (const outline_point_record &p : e->points) e->wall.push_back(p.p);
    return;
  }
  if (dist(e->wall.front(), e->points.front().p) > dist(e->wall.back(), e->points.front().p))
    std::reverse(e->wall.begin(), e->wall.end());
}

bool read_face_loop_points(tag_t face, glyph_face_record *rec) {
  // The outer slot stands even when the loops cannot be read: the face then
  // has no outline and makes no curve.
  rec->loops.assign(1, glyph_loop());
  rec->loops[0].outer = true;
  uf_loop_p_t loops = nullptr;
  if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) return true;
  int count = 0;
  UF_CALL(UF_MODL_ask_loop_list_count(loops, &count));
  bool have_outer = false, ok = true;
  for (int i = 0; i < count && ok; ++i) {
    int type = 0;
    uf_list_p_t edges = nullptr;
    if (UF_CALL(UF_MODL_ask_loop_list_item(loops, i, &type, &edges)) != 0) continue;
    glyph_loop *loop = nullptr;
    if (type == 1) {
      if (have_outer) {
        message("查到高亮显示的面有多个外环, 只允许一个外形!");
        ok = false;
        break;
      }
      have_outer = true;
      loop = &rec->loops[0];
    } else if (type == 2 && rec->loops.size() <= GLYPH_INNER_LOOPS_MAX) {
      rec->loops.push_back(glyph_loop());
      loop = &rec->loops.back();
    } else {
      continue;
    }
    int n = 0;
    UF_CALL(UF_MODL_ask_list_count(edges, &n));
    for (int k = 0; k < n; ++k) {
      outline_edge_record e;
      if (UF_CALL(UF_MODL_ask_list_item(edges, k, &e.edge)) != 0) continue;
      int edge_type = 0;
      if (UF_CALL(UF_MODL_ask_edge_type(e.edge, &edge_type)) == 0) e.straight = edge_type == UF_MODL_LINEAR_EDGE;
      edge_points(e.edge, e.straight, &e.points);
      loop->edges.push_back(e);
      orient_edge_points(&loop->edges, loop->edges.size() - 1);
      join_chain(rec, loop, loop->edges.size() - 1);
    }
  }
  UF_CALL(UF_MODL_delete_loop_list(&loops));
  for (glyph_loop &loop : rec->loops)
    for (outline_edge_record &e : loop.edges) read_edge_wall(&e);
  return ok;
}

void set_loop_inner_side_flags(glyph_face_record *rec) {
  for (glyph_loop &loop : rec->loops) {
    int in = 0, out = 0;
    for (const outline_edge_record &e : loop.edges)
      for (size_t k = 1; k < e.points.size(); ++k) {
        V3 d{}, s{};
        if (!unit(sub(e.points[k].p, e.points[k - 1].p), &d) || !unit(cross(d, rec->normal), &s)) continue;
        const V3 mid = mul(add(e.points[k].p, e.points[k - 1].p), 0.5);
        if (point_in_chain(loop.chain, local2(rec, add(mid, mul(s, 0.05)))) == 0)
          ++out;
        else
          ++in;
      }
    loop.inner_side = in > out ? 1 : 0;
  }
}

/* ---- Widths across the slot ---------------------------------------------------------------- */

/* Whether a point of the outline other than the four lies on the segment
   from-to between its ends: a ray from a corner that slides along the next
   wall, through that wall's far corner and on across the floor, measures
   no width across the slot. */
bool passes_outline_vertex(const glyph_face_record *rec, const V3 &from, const V3 &to, const V3 excluded[4]) {
  const double len = dist(from, to);
  if (len < 1e-9) return false;
  const V3 u = mul(sub(to, from), 1 / len);
  for (const glyph_loop &loop : rec->loops)
    for (const outline_edge_record &e : loop.edges)
      for (const outline_point_record &q : e.points) {
        bool skip = same(q.p, to, 1e-6);
        for (int x = 0; x < 4 && !skip; ++x) skip = same(q.p, excluded[x], 1e-9);
        if (skip) continue;
        const double t = dot(sub(q.p, from), u);
        if (t > 1e-6 && t < len - 1e-6 && dist(add(from, mul(u, t)), q.p) < 1e-4) return true;
      }
  return false;
}

/* 1 when an outline segment other than those ending in the four points
   crosses the segment from-to, or the segment passes through a point of
   the outline on its way. */
bool cross_blocked_by_outline(const glyph_face_record *rec, const V3 &from, const V3 &to, const V3 excluded[4]) {
  if (passes_outline_vertex(rec, from, to, excluded)) return true;
  for (const glyph_loop &loop : rec->loops)
    for (const outline_edge_record &e : loop.edges)
      for (size_t k = 1; k < e.points.size(); ++k) {
        const V3 &a = e.points[k - 1].p, &b = e.points[k].p;
        bool skip = false;
        for (int x = 0; x < 4 && !skip; ++x) skip = same(a, excluded[x], 1e-9) || same(b, excluded[x], 1e-9);
        if (skip) continue;
        V3 hit{};
        if (segment_cross_point(from, to, a, b, &hit)) return true;
      }
  return false;
}

void add_entry(outline_point_record *p, double w, tag_t against) {
  if (w > 0 && p->width.size() < GLYPH_PARTNERS_MAX) {
    p->width.push_back(w);
    p->against.push_back(against);
  }
}

/* The distance from a ray's start to where it meets the segment, or 0. */
double ray_hit(const glyph_face_record *rec, const V3 &start, const V3 &dir, const V3 &c, const V3 &d,
               const V3 excluded[4], bool *blocked) {
  V3 hit{};
  if (!segment_cross_point(start, add(start, mul(dir, 1000)), c, d, &hit)) return 0;
  if (cross_blocked_by_outline(rec, start, hit, excluded)) *blocked = true;
  return dist(start, hit);
}

void measure_opposite_widths(glyph_face_record *rec, int li, int ei) {
  glyph_loop &loop = rec->loops[li];
  outline_edge_record &e = loop.edges[ei];
  for (size_t k = 1; k < e.points.size(); ++k) {
    const V3 a = e.points[k - 1].p, b = e.points[k].p;
    const V3 n = inward(rec, loop, a, b);
    for (size_t lj = 0; lj < rec->loops.size(); ++lj)
      for (size_t ej = 0; ej < rec->loops[lj].edges.size(); ++ej) {
        if (static_cast<int>(lj) == li && static_cast<int>(ej) == ei) continue;
        const outline_edge_record &t = rec->loops[lj].edges[ej];
        for (size_t q = 1; q < t.points.size(); ++q) {
          const V3 c = t.points[q - 1].p, d = t.points[q].p;
          const V3 m = inward(rec, rec->loops[lj], c, d);
          // Opposite walls: their inward normals face each other within 10 degrees.
          const double along = dot(m, n);
          if (!(along < 0) || std::acos(std::min(1.0, -along)) * kDegrees >= 10) continue;
          const V3 excluded[4] = {a, b, c, d};
          bool blocked = false;
          const double g = ray_hit(rec, a, n, c, d, excluded, &blocked);
          const double i = ray_hit(rec, b, n, c, d, excluded, &blocked);
          const double kk = ray_hit(rec, c, m, a, b, excluded, &blocked);
          const double l = ray_hit(rec, d, m, a, b, excluded, &blocked);
          if (blocked || (g == 0 && i == 0 && kk == 0 && l == 0)) continue;
          double w = 0;
          for (double v : {i, g, l, kk})
            if (w == 0 && v > 0) w = v;
          add_entry(&e.points[k], w, t.edge);
          if (k == 1) add_entry(&e.points[0], g > 0 ? g : w, t.edge);
          if (std::find(e.partners.begin(), e.partners.end(), t.edge) == e.partners.end() &&
              e.partners.size() < GLYPH_PARTNERS_MAX)
            e.partners.push_back(t.edge);
        }
      }
  }
}

/* ---- Centre points ---------------------------------------------------------------------------- */

double smallest_of_edge(const outline_edge_record &e) {
  double m = 0;
  for (const outline_point_record &p : e.points) {
    const double v = smallest_entry(p);
    if (v == 0) return 0;
    if (m == 0 || v < m) m = v;
  }
  return m;
}

bool centre_width_at_point(glyph_face_record *rec, const outline_edge_record &e, size_t k, double a, double *w) {
  const double f = rec->loops[0].edges.size() < 6 ? 2 : 3;
  const double m = smallest_of_edge(e);
  auto acceptable = [&](double v) { return v > 0 && v < f * m && v < f * a; };
  const double here = smallest_entry(e.points[k]);
  if (acceptable(here)) return *w = here, true;
  for (size_t j = k; j < e.points.size(); ++j)
    if (acceptable(smallest_entry(e.points[j]))) return *w = smallest_entry(e.points[j]), true;
  for (size_t j = k + 1; j-- > 0;)
    if (acceptable(smallest_entry(e.points[j]))) return *w = smallest_entry(e.points[j]), true;
  if (m > 0 && m < f * a) return *w = m, true;
  double best = 0;
  for (tag_t t : e.partners) {
    edge_ref r = edge_by_tag(rec, t);
    if (!r.found()) continue;
    for (const outline_point_record &p : at(rec, r).points)
      for (size_t x = 0; x < p.width.size(); ++x)
        if (p.against[x] == e.edge && p.width[x] > 0 && (best == 0 || p.width[x] < best)) best = p.width[x];
  }
  if (best > 0 && best < f * a) return *w = best, true;
  return false;
}

/* Joins the centre polyline of a with that of b, which follows it. */
bool join_centre_polylines(std::vector<V3> *a, std::vector<V3> *b) {
  if (a->empty() || b->empty()) {
    message("处理两条线段的交点中, 中间点的头指针为空的!");
    return false;
  }
  for (size_t i = 1; i < a->size(); ++i)
    for (size_t j = 1; j < b->size(); ++j) {
      V3 x{};
      bool hit = same((*b)[j - 1], (*a)[i], 0.02);
      if (hit)
        x = (*a)[i];
      else
        hit = segment_cross_point((*a)[i - 1], (*a)[i], (*b)[j - 1], (*b)[j], &x);
      if (!hit) continue;
      a->resize(i + 1);
      a->back() = x;
      b->erase(b->begin(), b->begin() + static_cast<long>(j - 1));
      b->front() = x;
      return true;
    }
  if (a->size() < 2 || b->size() < 2) return false;
  V3 da{}, db{};
  const V3 &a1 = (*a)[a->size() - 2], &a2 = a->back(), &b1 = (*b)[1], &b0 = b->front();
  if (dist(a1, a2) < 0.005 || dist(b0, b1) < 0.005 || !unit(sub(a2, a1), &da) || !unit(sub(b0, b1), &db))
    return false;
  V3 x{};
  if (segment_cross_point(a1, add(a1, mul(da, 3000)), b1, add(b1, mul(db, 3000)), &x)) {
    a->back() = x;
    b->front() = x;
  } else if (std::fabs(std::fabs(dot(da, db)) - 1) <= 0.01 && same(a2, b0, 0.03)) {
    b->front() = a2;
  }
  return true;
}

double inscribed_radius_at(const glyph_face_record *rec, const V3 &p, const V3 &n, double most, V3 *touch);
double distance_to_others(const std::vector<const std::vector<V3> *> &lines, size_t own, const V3 &p, V3 *at);
double outline_extent(const glyph_face_record *rec);

/* The discs held along a straight wall (place 0..1 in steps of a tenth,
   radius) that grow evenly from the narrowest, least: a tapering stroke
   (the serif 1's flag) holds discs growing by the same step along it, so
   that few stand within a few percent of the narrowest, yet all lie on
   its middle until the taper opens into the stroke it joins, where the
   step changes. The run of neighbours either way from the narrowest whose
   steps keep the first step's (within a quarter of it and 0.002), when it
   spans at least four tenths of the wall (a shorter run is a wall's
   stretch between two junctions or a bracket, not a stroke: its discs
   stand off the middle) and the radius grows by at least 0.005 a tenth
   (a taper, not a wall whose discs barely change), on a wall at least four
   times as long as the narrowest disc is wide across (a stroke's wall, not
   one facet of a bowl drawn in straight pieces). None otherwise. */
std::vector<std::pair<double, double>> evenly_tapering(const std::vector<std::pair<double, double>> &held,
                                                       double least, double length) {
  if (length < 4 * least) return {};
  size_t lo = 0;
  while (lo < held.size() && held[lo].second != least) ++lo;
  if (lo == held.size()) return {};
  size_t hi = lo;
  const auto even = [&](size_t i, size_t j, double step) {
    return held[j].first - held[i].first <= 0.11 &&
           std::fabs((held[j].second - held[i].second) - step) <= 0.25 * std::fabs(step) + 0.002;
  };
  if (hi + 1 < held.size() && even(hi, hi + 1, held[hi + 1].second - held[hi].second)) {
    const double step = held[hi + 1].second - held[hi].second;
    while (hi + 1 < held.size() && even(hi, hi + 1, step)) ++hi;
  }
  if (lo > 0 && even(lo - 1, lo, held[lo].second - held[lo - 1].second)) {
    const double step = held[lo].second - held[lo - 1].second;
    while (lo > 0 && even(lo - 1, lo, step)) --lo;
  }
  if (held[hi].first - held[lo].first < 0.4 || std::fabs(held[hi].second - held[lo].second) < 0.005 * (hi - lo))
    return {};
  return std::vector<std::pair<double, double>>(held.begin() + lo, held.begin() + hi + 1);
}

/* A straight wall's centre points set on the middle of its stroke. The
   widths the rays measure are each taken from one end of a pair of
   segments, and at a slanted stroke's ends the rays meet the walls of the
   strokes it joins: a line through the two points so set leans off the
   middle. The largest discs on the floor touching the wall, where the wall
   straight across holds them (within 30 degrees) and the stroke is at its
   narrowest (within 15 percent: not where a junction or a crossbar opens
   the room), have their centres on the stroke's middle line; the two
   centre points are set on the line through them, across from the wall's
   ends. The points stay as they were when fewer than two such discs are
   found. With tapers, a wall whose discs grow evenly along it is centred
   on them (evenly_tapering); true when that was done. */
bool centre_straight_edge(const glyph_face_record *rec, const glyph_loop &loop, outline_edge_record *e, bool tapers) {
  if (!e->straight || e->points.size() != 2 || e->centre.size() != 2) return false;
  const V3 a = e->points[0].p, b = e->points[1].p, n = inward(rec, loop, a, b);
  const double most = outline_extent(rec) + 1;
  std::vector<std::pair<double, double>> held;   // (place along the wall 0..1, radius)
  for (int i = 1; i <= 9; ++i) {
    const double t = i / 10.0;
    const V3 p = add(a, mul(sub(b, a), t));
    V3 touch{}, across{};
    const double r = inscribed_radius_at(rec, p, n, most, &touch);
    if (r > 0 && unit(sub(touch, add(p, mul(n, r))), &across) && dot(across, n) >= std::cos(M_PI / 6))
      held.push_back({t, r});
  }
  double least = 1e18;
  for (const auto &h : held) least = std::min(least, h.second);
  std::vector<std::pair<double, double>> kept;
  bool taper = false;
  for (const auto &h : held)
    if (h.second <= 1.15 * least) kept.push_back(h);
  if (kept.size() < 2 || kept.back().first - kept.front().first < 0.15) {
    if (!tapers) return false;
    kept = evenly_tapering(held, least, dist(a, b));
    taper = kept.size() >= 2;
  }
  if (kept.size() < 2 || kept.back().first - kept.front().first < 0.15) return false;
  // The radius along the wall by least squares: straight walls hold discs
  // growing evenly along them.
  double st = 0, sr = 0, stt = 0, str = 0;
  for (const auto &k : kept) st += k.first, sr += k.second, stt += k.first * k.first, str += k.first * k.second;
  const double m = static_cast<double>(kept.size()), den = m * stt - st * st;
  if (den <= 0) return false;
  const double slope = (m * str - st * sr) / den, r0 = (sr - slope * st) / m;
  e->centre = {add(a, mul(n, r0)), add(b, mul(n, r0 + slope))};
  return taper;
}

int build_edge_centre_points(glyph_face_record *rec, int li, int ei, double a, bool tapers) {
  int tapered = 0;
  glyph_loop &loop = rec->loops[li];
  const int n = static_cast<int>(loop.edges.size());
  const int order[3] = {(ei + n - 1) % n, ei, (ei + 1) % n};
  for (int t = 0; t < 3; ++t) {
    outline_edge_record &e = loop.edges[order[t]];
    if (e.centre.empty() && !e.partners.empty()) {
      bool abandon = false;
      for (size_t k = 1; k < e.points.size() && !abandon; ++k) abandon = dist(e.points[k - 1].p, e.points[k].p) < 0.005;
      if (abandon) return tapered;
      for (size_t k = 0; k < e.points.size(); ++k) {
        double w = 0;
        if (!centre_width_at_point(rec, e, k, a, &w)) {
          e.centre.clear();
          break;
        }
        e.centre.push_back(centre_across(rec, e.points[k].p, inward_at(rec, loop, e, k), w));
      }
      tapered += centre_straight_edge(rec, loop, &e, tapers);
    }
    if (n == 1) return tapered;
  }
  outline_edge_record &prev = loop.edges[order[0]], &mid = loop.edges[ei], &next = loop.edges[order[2]];
  if (order[0] != ei && !prev.centre.empty() && !mid.centre.empty()) join_centre_polylines(&prev.centre, &mid.centre);
  if (order[2] != ei && !mid.centre.empty() && !next.centre.empty()) join_centre_polylines(&mid.centre, &next.centre);
  return tapered;
}

/* ---- Completion: gaps, junctions, stroke ends, the chord ------------------------------------------ */

/* The centre point across a slot w wide from point k of the edge. */
V3 centre_at(const glyph_face_record *rec, const glyph_loop &loop, const outline_edge_record &e, size_t k, double w) {
  return centre_across(rec, e.points[k].p, inward_at(rec, loop, e, k), w);
}

/* The angle in degrees from a to b about the normal. */
double angle_about(const V3 &a, const V3 &b, const V3 &n) {
  double r = 0;
  if (UF_VEC3_angle_between(a.data(), b.data(), n.data(), &r) != 0) return 0;
  return r * kDegrees;
}

/* The run of outer-loop edges without centre points from edge i on (the
   first 50 kept); the index after the run's last edge. */
int centre_run(const glyph_loop &loop, int i, std::vector<int> *run) {
  const int n = static_cast<int>(loop.edges.size());
  int j = i;
  while (j < n && loop.edges[j].centre.empty()) {
    if (run->size() < 50) run->push_back(j);
    ++j;
  }
  return j;
}

void bridge_centre_gaps(glyph_face_record *rec) {
  glyph_loop &loop = rec->loops[0];
  const int n = static_cast<int>(loop.edges.size());
  const bool f0 = loop.inner_side == 1;
  int i = 0;
  while (i < n) {
    if (!loop.edges[i].centre.empty()) {
      ++i;
      continue;
    }
    std::vector<int> run;
    const int j = centre_run(loop, i, &run);
    if (j >= n) return;
    const int p = i - 1, q = run.back() + 1;
    i = q + 1;
    if (p < 0) continue;
    tag_t ptag = NULL_TAG, qtag = NULL_TAG;
    edge_smallest_width(loop.edges[p], &ptag);
    const double b = edge_smallest_width(loop.edges[q], &qtag);
    if (ptag == NULL_TAG || qtag == NULL_TAG) continue;
    const edge_ref pp = edge_by_tag(rec, ptag, true), qq = edge_by_tag(rec, qtag, true);
    std::vector<int> between;
    const bool both = pp.found() && qq.found();
    if (both) {
      int count = 0;
      bool met = false;
      for (int s = 1; s <= n && !met; ++s) {
        const int x = (qq.edge + s) % n;
        if (x == pp.edge) {
          met = true;
          break;
        }
        if (loop.edges[x].centre.empty()) {
          ++count;
          if (between.size() < 100) between.push_back(x);
        }
      }
      if (!met || count > 10 || pp.edge == p || pp.edge == q || qq.edge == p || qq.edge == q) continue;
      const outline_edge_record &pe = loop.edges[pp.edge], &qe = loop.edges[qq.edge];
      if (!pe.centre.empty() && !qe.centre.empty() && same(qe.centre.back(), pe.centre.front(), 0.02)) continue;
    }
    for (size_t r = 0; r < run.size(); ++r) {
      outline_edge_record &re = loop.edges[run[r]], &ee = loop.edges[run[r] - 1];
      if (re.points.size() < 2 || ee.points.size() < 2) continue;
      V3 first{}, last{};
      if (!unit(sub(re.points[1].p, re.points[0].p), &first) ||
          !unit(sub(ee.points[ee.points.size() - 2].p, ee.points.back().p), &last))
        continue;
      const double theta = f0 ? angle_about(first, last, rec->normal) : angle_about(last, first, rec->normal);
      if (theta >= 150 && theta <= 210)
        for (size_t k = 0; k < re.points.size(); ++k) re.centre.push_back(centre_at(rec, loop, re, k, b));
      if (!re.centre.empty() && !ee.centre.empty()) join_centre_polylines(&ee.centre, &re.centre);
    }
    outline_edge_record &last_run = loop.edges[run.back()], &after = loop.edges[q];
    if (!last_run.centre.empty() && !after.centre.empty()) join_centre_polylines(&last_run.centre, &after.centre);
    if (both)
      for (int x : between) loop.edges[x].done = true;
  }
}

void mark_secondary(glyph_face_record *rec) {
  for (glyph_loop &loop : rec->loops)
    for (outline_edge_record &e : loop.edges) {
      if (e.secondary) continue;
      for (tag_t t : e.partners) {
        edge_ref r = edge_by_tag(rec, t);
        if (r.found()) at(rec, r).secondary = true;
      }
    }
}

double outline_corner_angle(const glyph_face_record *rec, const outline_edge_record &e, const outline_edge_record &r) {
  if (e.points.size() < 2 || r.points.size() < 2) return 180;
  const bool f0 = rec->loops[0].inner_side == 1;
  const V3 &a = e.points.back().p, &a2 = e.points[e.points.size() - 2].p, &b = r.points[0].p, &b2 = r.points[1].p;
  V3 u{}, v{}, p{}, q{};
  if (!unit(sub(a2, a), &u) || !unit(sub(b2, b), &v) || !unit(cross(u, rec->normal), &p) ||
      !unit(cross(v, rec->normal), &q))
    return 180;
  const V3 s1 = add(a, mul(u, 0.1)), s2 = add(b, mul(v, 0.1));
  const V3 e1 = add(s1, mul(p, f0 ? -1000 : 1000)), e2 = add(s2, mul(q, f0 ? 1000 : -1000));
  const double w = angle_about(u, v, rec->normal);
  V3 x{};
  if (segment_cross_point(s1, e1, s2, e2, &x)) return w <= 180 ? w : 360 - w;
  return w >= 180 ? w : 360 - w;
}

enum side_t { END_SIDE, START_SIDE };

/* The centre polylines of the loop from edge x on, walked backward (end
   side) or forward (start side) over the edges that have centre points. */
void retract_centre_end(glyph_face_record *rec, int x, side_t side, double r) {
  if (r <= 0) return;
  glyph_loop &loop = rec->loops[0];
  const int n = static_cast<int>(loop.edges.size());
  struct at_point {
    int edge;
    int index;
  };
  std::vector<at_point> walk;
  for (int s = 0, e = x; s < n; ++s, e = side == END_SIDE ? (e + n - 1) % n : (e + 1) % n) {
    const std::vector<V3> &c = loop.edges[e].centre;
    if (c.empty()) break;
    if (side == END_SIDE)
      for (int k = static_cast<int>(c.size()) - 1; k >= 0; --k) walk.push_back({e, k});
    else
      for (int k = 0; k < static_cast<int>(c.size()); ++k) walk.push_back({e, k});
  }
  double sum = 0;
  for (size_t j = 1; j < walk.size(); ++j) {
    const V3 near = loop.edges[walk[j - 1].edge].centre[walk[j - 1].index];
    const V3 far = loop.edges[walk[j].edge].centre[walk[j].index];
    const double len = dist(near, far);
    if (sum + len <= r) {
      sum += len;
      continue;
    }
    V3 u{};
    if (!MY_unit_vector(sub(near, far).data(), u.data())) return;
    const V3 moved = add(far, mul(u, sum + len - r));
    const int keep_edge = walk[j].edge;
    for (size_t w = 0; w < j; ++w)
      if (walk[w].edge != keep_edge) loop.edges[walk[w].edge].centre.clear();
    std::vector<V3> &c = loop.edges[keep_edge].centre;
    const int k = walk[j].index;
    if (side == END_SIDE) {
      c.resize(static_cast<size_t>(k) + 1);
      c.push_back(moved);
    } else {
      c.erase(c.begin(), c.begin() + k);
      c.insert(c.begin(), moved);
    }
    return;
  }
}

void extend_centre_to_outline(glyph_face_record *rec, int xi, const outline_edge_record &run_edge, side_t side,
                              int retract, double r) {
  std::vector<V3> &l = rec->loops[0].edges[xi].centre;
  if (l.empty()) {
    message("计算两条线段的交点, 第一条线的3D点的头指针为空的!");
    return;
  }
  if (run_edge.points.empty()) {
    message("计算两条线段的交点, 第二条线的3D点的头指针为空的!");
    return;
  }
  const std::vector<outline_point_record> &o = run_edge.points;
  bool met = false;
  for (size_t i = 1; i < l.size() && !met; ++i)
    for (size_t j = 1; j < o.size() && !met; ++j) {
      V3 m{};
      if (same(l[i], o[j].p, 0.02))
        m = l[i];
      else if (!segment_cross_point(l[i - 1], l[i], o[j - 1].p, o[j].p, &m))
        continue;
      met = true;
      if (side == END_SIDE) {
        l[i] = m;
        l.resize(i + 1);
      } else {
        l[i - 1] = m;
        l.erase(l.begin(), l.begin() + static_cast<long>(i - 1));
      }
    }
  if (!met) {
    if (l.size() < 2) return;
    const V3 from = side == END_SIDE ? l[l.size() - 2] : l[1], through = side == END_SIDE ? l.back() : l.front();
    V3 d{};
    if (!unit(sub(through, from), &d)) return;
    for (size_t j = 1; j < o.size() && !met; ++j) {
      V3 m{};
      if (!segment_cross_point(from, add(from, mul(d, 3000)), o[j - 1].p, o[j].p, &m)) continue;
      met = true;
      (side == END_SIDE ? l.back() : l.front()) = m;
    }
  }
  if (met && retract && r != 0) retract_centre_end(rec, xi, side, r);
}

/* The point of a polyline nearest to p within 0.001, or -1. */
int matching_point(const std::vector<V3> &c, const V3 &p) {
  for (size_t i = 0; i < c.size(); ++i)
    if (same(c[i], p, 0.001)) return static_cast<int>(i);
  return -1;
}

/* Cuts an edge's centre polyline at x where its copy toward the junction
   met at the copy's point. */
bool cut_at(std::vector<V3> *c, bool ends_at_junction, const V3 &copy_point, const V3 &x) {
  const int q = matching_point(*c, copy_point);
  if (q < 0) return false;
  if (ends_at_junction) {
    (*c)[q] = x;
    c->resize(static_cast<size_t>(q) + 1);
  } else if (q == 0) {
    (*c)[0] = x;
  } else {
    (*c)[q - 1] = x;
    c->erase(c->begin(), c->begin() + (q - 1));
  }
  return true;
}

/* The first meeting of two polylines (segments from their second points): 1
   with the point and the indices of the points ending the segments. */
bool polylines_meet(const std::vector<V3> &a, const std::vector<V3> &b, V3 *x, size_t *ai, size_t *bj) {
  for (size_t i = 1; i < a.size(); ++i)
    for (size_t j = 1; j < b.size(); ++j) {
      if (same(a[i], b[j], 0.02)) {
        *x = a[i];
      } else if (!segment_cross_point(a[i - 1], a[i], b[j - 1], b[j], x)) {
        continue;
      }
      *ai = i, *bj = j;
      return true;
    }
  return false;
}

std::vector<V3> toward(const std::vector<V3> &c, bool ends_at_junction) {
  return ends_at_junction ? c : std::vector<V3>(c.rbegin(), c.rend());
}

/* Whether the polyline passes x on its way, more than two widths w from
   either of its ends. */
bool runs_on_past(const std::vector<V3> &c, const V3 &x, double w) {
  return c.size() >= 2 && w > 0 && dist(c.front(), x) > 2 * w && dist(c.back(), x) > 2 * w;
}

/* Whether two centre lines ending at a junction, run on straight, would
   cross more than a stroke width a beyond both their ends: where an arm
   leaves a stem at a sharp angle (the r's arm), the crossing lies far down
   the stem, and lines run on to it would cut across the stem. */
bool meets_beyond_junction(const std::vector<V3> &hc, const std::vector<V3> &mc, const V3 &x, double a) {
  return a > 0 && dist(hc.back(), x) > a && dist(mc.back(), x) > a;
}

/* The line ending at the junction (its end towards it given by at_end)
   carried on to the nearest point of the other line, when the way there
   stays inside the letter; the run edges keep no lines of their own. */
void join_to_nearest(glyph_face_record *rec, std::vector<V3> *c, bool at_end, const std::vector<V3> &other,
                     const std::vector<int> &run) {
  std::vector<const std::vector<V3> *> lines = {&other};
  V3 q{};
  const V3 end = at_end ? c->back() : c->front();
  distance_to_others(lines, lines.size(), end, &q);
  const V3 excluded[4] = {end, q, end, q};
  if (dist(end, q) > 0.001 && point_in_chain(rec->loops[0].chain, local2(rec, mul(add(end, q), 0.5))) != 0 &&
      !cross_blocked_by_outline(rec, end, q, excluded)) {
    if (at_end) c->push_back(q);
    else c->insert(c->begin(), q);
  }
  for (int r : run) rec->loops[0].edges[r].forced = true;
}

void join_centre_at_junction(glyph_face_record *rec, int h, int m, const std::vector<int> &run, double a) {
  glyph_loop &loop = rec->loops[0];
  outline_edge_record &he = loop.edges[h], &me = loop.edges[m];
  if (he.centre.empty() || me.centre.empty()) {
    message("处理两条线段的交点中, 中间点的头指针为空的!");
    return;
  }
  const outline_edge_record &middle = loop.edges[run[run.size() / 2]];
  V3 c{};
  if (middle.points.empty()) {
    message("空边的点数目为0");
    return;
  }
  if (middle.points.size() > 2)
    c = middle.points[middle.points.size() / 2 - 1].p;
  else
    c = mul(add(middle.points.front().p, middle.points.back().p), 0.5);
  const bool h_end = dist(he.points.front().p, c) > dist(he.points.back().p, c);
  const bool m_end = dist(me.points.front().p, c) > dist(me.points.back().p, c);
  std::vector<V3> hc = toward(he.centre, h_end), mc = toward(me.centre, m_end);
  V3 x{};
  size_t hi = 0, mj = 0;
  bool have_x = polylines_meet(hc, mc, &x, &hi, &mj);
  if (!have_x && hc.size() >= 2 && mc.size() >= 2) {
    V3 dh{}, dm{};
    const V3 &h1 = hc[hc.size() - 2], &m1 = mc[mc.size() - 2];
    if (unit(sub(hc.back(), h1), &dh) && unit(sub(mc.back(), m1), &dm)) {
      if (std::fabs(std::fabs(dot(dh, dm)) - 1) <= 0.01 && same(hc.back(), me.centre.front(), 0.03)) {
        me.centre.front() = hc.back();
        return;
      }
      have_x = segment_cross_point(h1, add(h1, mul(dh, 3000)), m1, add(m1, mul(dm, 3000)), &x);
      hi = hc.size() - 1, mj = mc.size() - 1;
      if (have_x && meets_beyond_junction(hc, mc, x, a)) return join_to_nearest(rec, &he.centre, h_end, mc, run);
    }
  }
  if (have_x) {
    // A line that runs on past the junction (the stem of a d beside its
    // bowl, standing for the stem's wall the bowl breaks) is met there,
    // not cut: the other line is cut to it.
    const bool h_on = runs_on_past(he.centre, x, a), m_on = runs_on_past(me.centre, x, a);
    if ((!h_on && !cut_at(&he.centre, h_end, hc[hi], x)) || (!m_on && !cut_at(&me.centre, m_end, mc[mj], x))) return;
  }
  if (!have_x || point_in_chain(loop.chain, local2(rec, x)) != 0) {
    for (int r : run) loop.edges[r].forced = true;
    return;
  }
  // The two centre lines meet outside the letter: the run edges get centre
  // lines of their own that the two are met with.
  double w = 0;
  if (!centre_width_at_point(rec, he, 0, a, &w)) w = a;
  const bool f0 = loop.inner_side == 1;
  for (int r : run) {
    outline_edge_record &re = loop.edges[r];
    re.centre.clear();
    for (size_t k = 0; k < re.points.size(); ++k) {
      V3 s{}, d{};
      const size_t i = k == 0 ? 1 : k;
      if (re.points.size() < 2 || !unit(sub(re.points[i].p, re.points[i - 1].p), &d) ||
          !unit(cross(d, rec->normal), &s))
        continue;
      re.centre.push_back(centre_across(rec, re.points[k].p, f0 ? s : mul(s, -1), w));
    }
  }
  for (size_t r = 1; r < run.size(); ++r)
    if (!join_centre_polylines(&loop.edges[run[r - 1]].centre, &loop.edges[run[r]].centre)) return;
  std::vector<V3> run_line;
  for (int r : run) run_line.insert(run_line.end(), loop.edges[r].centre.begin(), loop.edges[r].centre.end());
  hc = toward(he.centre, h_end);
  mc = toward(me.centre, m_end);
  V3 xh{}, xm{};
  size_t hi2 = 0, ri = 0, mj2 = 0, rj = 0;
  if (!polylines_meet(run_line, hc, &xh, &ri, &hi2) || !polylines_meet(run_line, mc, &xm, &rj, &mj2)) return;
  cut_at(&he.centre, h_end, hc[hi2], xh);
  cut_at(&me.centre, m_end, mc[mj2], xm);
  if (!run_line.empty() && dist(xh, run_line.front()) <= dist(xm, run_line.front())) {
    // The run's centre line from xh to xm.
    std::vector<V3> cut(run_line.begin() + static_cast<long>(ri - 1), run_line.begin() + static_cast<long>(rj + 1));
    if (!cut.empty()) {
      cut.front() = xh;
      cut.back() = xm;
    }
    for (int r : run) loop.edges[r].centre.clear();
    loop.edges[run.front()].centre = cut;
  }
  for (int r : run) loop.edges[r].forced = true;
}

void complete_centre_junctions(glyph_face_record *rec, double a, int retract) {
  glyph_loop &loop = rec->loops[0];
  const int n = static_cast<int>(loop.edges.size());
  int i = 0;
  while (i < n) {
    if (!loop.edges[i].centre.empty()) {
      ++i;
      continue;
    }
    std::vector<int> run;
    const int j = centre_run(loop, i, &run);
    const int h = (i + n - 1) % n, m = (run.back() + 1) % n;
    i = j + 1;
    if (h == run.front() || m == run.back()) continue;
    const double t1 = outline_corner_angle(rec, loop.edges[h], loop.edges[run.front()]);
    const double t2 = outline_corner_angle(rec, loop.edges[run.back()], loop.edges[m]);
    if (t1 >= 140 && t1 <= 220 && t2 >= 140 && t2 <= 220) continue;
    tag_t htag = NULL_TAG, mtag = NULL_TAG;
    edge_smallest_width(loop.edges[h], &htag);
    const double c = edge_smallest_width(loop.edges[m], &mtag);
    if (htag == NULL_TAG || mtag == NULL_TAG) continue;
    const edge_ref hp = edge_by_tag(rec, htag), mp = edge_by_tag(rec, mtag);
    if (!hp.found() || !mp.found()) continue;
    const bool same_stroke = (hp.loop == 0 && hp.edge == m) || (mp.loop == 0 && mp.edge == h);
    if (same_stroke) {
      for (int r : run) {
        extend_centre_to_outline(rec, h, loop.edges[r], END_SIDE, retract, c / 2);
        extend_centre_to_outline(rec, m, loop.edges[r], START_SIDE, retract, c / 2);
      }
    } else {
      const int hh = loop.edges[h].secondary && hp.loop == 0 ? hp.edge : h;
      const int mm = loop.edges[m].secondary && mp.loop == 0 ? mp.edge : m;
      join_centre_at_junction(rec, hh, mm, run, a);
    }
  }
}

void longest_inward_chord(glyph_face_record *rec) {
  glyph_loop &loop = rec->loops[0];
  for (const outline_edge_record &e : loop.edges)
    if (!e.centre.empty()) return;
  double d = 0;
  for (const outline_edge_record &e : loop.edges) {
    if (e.points.empty()) continue;
    for (int k = 0; k < 3; ++k) {
      double lo = e.points[0].p[k], hi = lo;
      for (const outline_point_record &p : e.points) lo = std::min(lo, p.p[k]), hi = std::max(hi, p.p[k]);
      d = std::max(d, hi - lo);
    }
  }
  if (d <= 0) return;
  double best = 0;
  int best_edge = -1;
  V3 best_s{}, best_end{};
  for (size_t ei = 0; ei < loop.edges.size(); ++ei) {
    const outline_edge_record &e = loop.edges[ei];
    for (size_t k = 1; k < e.points.size(); ++k) {
      const V3 n = inward(rec, loop, e.points[k - 1].p, e.points[k].p);
      const V3 s = add(mul(add(e.points[k - 1].p, e.points[k].p), 0.5), mul(n, 0.05));
      const V3 far = add(s, mul(n, 2 * d));
      bool hit = false;
      V3 h{};
      for (const outline_edge_record &o : loop.edges) {
        for (size_t q = 1; q < o.points.size() && !hit; ++q) hit = segment_cross_point(s, far, o.points[q - 1].p, o.points[q].p, &h);
        if (hit) break;
      }
      if (!hit) continue;
      const V3 end = dist(s, h) > 0.1 ? sub(h, mul(n, 0.05)) : h;
      if (dist(s, end) > best) best = dist(s, end), best_edge = static_cast<int>(ei), best_s = s, best_end = end;
    }
  }
  if (best_edge >= 0) loop.edges[best_edge].centre = {best_s, best_end};
}

/* ---- Ends clear of the walls --------------------------------------------------------------------- */

/* How far p stands from the floor's outline. */
double outline_distance(const glyph_face_record *rec, const V3 &p, V3 *nearest = nullptr) {
  double best = 1e18;
  for (const glyph_loop &loop : rec->loops)
    for (const outline_edge_record &e : loop.edges)
      for (size_t k = 1; k < e.wall.size(); ++k) {
        const V3 a = e.wall[k - 1], d = sub(e.wall[k], a);
        const double len2 = dot(d, d);
        const double t = len2 > 0 ? std::max(0.0, std::min(1.0, dot(sub(p, a), d) / len2)) : 0;
        const V3 q = add(a, mul(d, t));
        const double to_q = dist(p, q);
        if (to_q < best) {
          best = to_q;
          if (nearest) *nearest = q;
        }
      }
  return best;
}

/* Half the width of the thinnest stroke whose centre polyline passes
   within 0.02 of p (0 when none has a width). */
double thinnest_meeting_at(const glyph_face_record *rec, const V3 &p) {
  double h = 0;
  for (const glyph_loop &loop : rec->loops)
    for (const outline_edge_record &e : loop.edges) {
      tag_t tag = NULL_TAG;
      const double w = edge_smallest_width(e, &tag);
      if (tag == NULL_TAG || e.centre.empty()) continue;
      bool near = false;
      for (size_t k = 0; k < e.centre.size() && !near; ++k) {
        const V3 a = e.centre[k], d = k + 1 < e.centre.size() ? sub(e.centre[k + 1], a) : V3{0, 0, 0};
        const double len2 = dot(d, d);
        const double t = len2 > 0 ? std::max(0.0, std::min(1.0, dot(sub(p, a), d) / len2)) : 0;
        near = dist(p, add(a, mul(d, t))) <= 0.02;
      }
      if (near && (h == 0 || w / 2 < h)) h = w / 2;
    }
  return h;
}

/* Whether p lies on the floor: inside the outer loop and outside the inner
   ones, by the crossings of a ray along the face's X over every outline
   segment (a crossing counted at the segment's upper end only, so that a
   ray through a vertex counts it once). */
bool on_floor(const glyph_face_record *rec, const V3 &p) {
  const V2 q = local2(rec, p);
  bool in = false;
  for (const glyph_loop &loop : rec->loops)
    for (const outline_edge_record &e : loop.edges) {
      V2 a = e.wall.empty() ? V2{} : local2(rec, e.wall[0]);
      for (size_t k = 1; k < e.wall.size(); ++k) {
        const V2 b = local2(rec, e.wall[k]);
        if ((a[1] > q[1]) != (b[1] > q[1]) && q[0] < a[0] + (q[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1])) in = !in;
        a = b;
      }
    }
  return in;
}

/* The room a tool has at p: how far p stands from the outline when it lies
   on the floor, 0 off it (a centre line run out past a letter's pointed
   top stands clear of the walls, but outside them). */
double room_at(const glyph_face_record *rec, const V3 &p) {
  return on_floor(rec, p) ? outline_distance(rec, p) : 0;
}

/* The radius of the largest disc on the floor touching the wall at p, its
   centre along the inward normal n (no more than most), and where it
   touches the outline elsewhere. A disc that fits holds every smaller one
   touching at p, so the radius is found by halving. */
double inscribed_radius_at(const glyph_face_record *rec, const V3 &p, const V3 &n, double most, V3 *touch) {
  double lo = 0, hi = most;
  while (hi - lo > 1e-4) {
    const double t = (lo + hi) / 2;
    const V3 c = add(p, mul(n, t));
    if (on_floor(rec, c) && outline_distance(rec, c) >= t - 1e-4) lo = t;
    else hi = t;
  }
  outline_distance(rec, add(p, mul(n, hi + 2e-3)), touch);
  return lo;
}

/* The diagonal of the outline's box: no disc on the floor is wider. */
double outline_extent(const glyph_face_record *rec) {
  V3 lo{1e18, 1e18, 1e18}, hi{-1e18, -1e18, -1e18};
  for (const glyph_loop &loop : rec->loops)
    for (const outline_edge_record &e : loop.edges)
      for (const V3 &q : e.wall)
        for (int c = 0; c < 3; ++c) lo[c] = std::min(lo[c], q[c]), hi[c] = std::max(hi[c], q[c]);
  return hi[0] >= lo[0] ? dist(lo, hi) : 0;
}

/* A wall sample of the thinnest-stroke estimate: the radius of the
   largest disc held across from it (0 where none is: at a stroke's end,
   in a corner), the length of wall it stands for, the sample's place on
   the wall and the disc's centre. */
struct wall_disc_sample {
  double r, length;
  V3 wall, centre;
};

/* The wall samples of the face in loop order: every 0.05 along every
   wall, the largest disc on the floor touching it, kept where it is held
   by the wall across (touching it within 30 degrees of straight across). */
std::vector<std::vector<wall_disc_sample>> wall_disc_samples(const glyph_face_record *rec) {
  const double extent = outline_extent(rec);
  std::vector<std::vector<wall_disc_sample>> out;
  for (const glyph_loop &loop : rec->loops) {
    out.emplace_back();
    for (const outline_edge_record &e : loop.edges)
      for (size_t k = 1; k < e.wall.size(); ++k) {
        const V3 a = e.wall[k - 1], b = e.wall[k], n = inward(rec, loop, a, b);
        const double len = dist(a, b);
        const int steps = std::max(1, static_cast<int>(std::ceil(len / 0.05)));
        for (int i = 0; i < steps; ++i) {
          const V3 p = add(a, mul(sub(b, a), (i + 0.5) / steps));
          V3 touch{}, across{};
          double r = inscribed_radius_at(rec, p, n, extent + 1, &touch);
          if (r <= 0 || !unit(sub(touch, add(p, mul(n, r))), &across) || dot(across, n) < std::cos(M_PI / 6)) r = 0;
          out.back().push_back({r, len / steps, p, add(p, mul(n, r))});
        }
      }
  }
  return out;
}

/* Half the width of the letter's thinnest stroke: the half width below
   which a tenth of the walls held across lie. Measured on the walls
   themselves: the widths the opposite walls' rays give are each taken from
   one pair of points, and one of a stroke's two walls may be measured
   against a neighbouring stroke's. The tips a stroke tapers into (a
   tail's end, the necks into a junction) are narrower than any stroke and
   short: a stretch of wall thinner than 0.7 of the median that runs on for
   less than `widths` widths of the median stroke is left out. A hairline
   (the serif K's arm, the serif H's bar) runs on far longer and is the
   thinnest stroke. 0 when no wall has a stroke across it. */
double thinnest_stroke_half_width(const std::vector<std::vector<wall_disc_sample>> &loops, double widths) {
  std::vector<std::pair<double, double>> radii;   // (radius, wall length)
  double total = 0;
  for (const auto &loop : loops)
    for (const wall_disc_sample &w : loop)
      if (w.r > 0) radii.push_back({w.r, w.length}), total += w.length;
  std::sort(radii.begin(), radii.end());
  double below = 0, median = 0;
  for (const auto &r : radii)
    if ((below += r.second) >= 0.5 * total) {
      median = r.first;
      break;
    }
  // The thin stretches, each kept whole or left out whole.
  std::vector<std::pair<double, double>> kept;
  for (const auto &loop : loops)
    for (size_t i = 0; i < loop.size();) {
      if (loop[i].r <= 0) {
        ++i;
        continue;
      }
      const bool thin = loop[i].r < 0.7 * median;
      size_t j = i;
      double run = 0;
      for (; j < loop.size() && loop[j].r > 0 && (loop[j].r < 0.7 * median) == thin; ++j) run += loop[j].length;
      if (!thin || run >= 2 * widths * median)
        for (size_t k = i; k < j; ++k) kept.push_back({loop[k].r, loop[k].length});
      i = j;
    }
  std::sort(kept.begin(), kept.end());
  double share = 0;
  for (const auto &r : kept) share += r.second;
  below = 0;
  for (const auto &r : kept)
    if ((below += r.second) >= 0.1 * share) return r.first;
  return 0;
}

/* The room of the face on a square grid of its plane (nodes step apart
   over the outline's box), 0 off the floor, row by row; nodes with room to
   spare, at least wide, need only a lower bound of it. The room changes
   no faster than the way from one place to another, so each block of four
   by four nodes is first measured at its middle: a block all off the
   floor, or all with room wide or more, is not measured node by node. */
struct room_grid {
  int nx = 0, ny = 0;
  std::vector<double> room;
};

room_grid face_room_grid(const glyph_face_record *rec, double step, double wide) {
  double lo[2] = {1e18, 1e18}, hi[2] = {-1e18, -1e18};
  for (const glyph_loop &loop : rec->loops)
    for (const outline_edge_record &e : loop.edges)
      for (const V3 &q : e.wall) {
        const V2 u = local2(rec, q);
        for (int c = 0; c < 2; ++c) lo[c] = std::min(lo[c], u[c]), hi[c] = std::max(hi[c], u[c]);
      }
  room_grid g;
  if (hi[0] < lo[0]) return g;
  g.nx = static_cast<int>((hi[0] - lo[0]) / step) + 1, g.ny = static_cast<int>((hi[1] - lo[1]) / step) + 1;
  g.room.assign(static_cast<size_t>(g.nx) * g.ny, 0.0);
  const V3 x = {rec->frame[0], rec->frame[1], rec->frame[2]}, y = {rec->frame[3], rec->frame[4], rec->frame[5]};
  const auto node = [&](double i, double j) {
    return add(rec->origin, add(mul(x, lo[0] + (i + 0.5) * step), mul(y, lo[1] + (j + 0.5) * step)));
  };
  const int block = 4;
  const double spread = M_SQRT2 * (block - 1) / 2 * step;   // from a block's middle to its farthest node
  for (int bj = 0; bj < g.ny; bj += block)
    for (int bi = 0; bi < g.nx; bi += block) {
      const V3 mid = node(bi + (block - 1) / 2.0, bj + (block - 1) / 2.0);
      const bool on = on_floor(rec, mid);
      const double d = outline_distance(rec, mid);
      for (int j = bj; j < std::min(bj + block, g.ny); ++j)
        for (int i = bi; i < std::min(bi + block, g.nx); ++i) {
          double &r = g.room[static_cast<size_t>(j) * g.nx + i];
          if (d > spread && (!on || d - spread >= wide)) r = on ? d - spread : 0;
          else r = room_at(rec, node(i, j));
        }
    }
  return g;
}

/* The room of the narrowest place a tool must pass to go between the
   places where a tool of radius h fits: the necks where an arch or a bowl
   narrows into its stem (the n's shoulder, the 8's waist). The grid's
   nodes are joined to their neighbours in order of their room, widest
   first; the room of the node that joins the last of those places to the
   others is the neck's. 1e18 when they hang together without one (or
   there are none). */
double neck_room(const glyph_face_record *rec, double h) {
  const room_grid g = face_room_grid(rec, 0.02, h);
  std::vector<size_t> order;
  size_t wide = 0;
  for (size_t k = 0; k < g.room.size(); ++k)
    if (g.room[k] > 0) order.push_back(k), wide += g.room[k] >= h;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return g.room[a] > g.room[b]; });
  std::vector<size_t> root(g.room.size()), fits(g.room.size(), 0);
  std::vector<bool> joined(g.room.size(), false);
  for (size_t k = 0; k < root.size(); ++k) root[k] = k;
  const auto find = [&](size_t k) {
    while (root[k] != k) k = root[k] = root[root[k]];
    return k;
  };
  for (size_t k : order) {
    joined[k] = true;
    size_t r = find(k);
    fits[r] += g.room[k] >= h;
    const int i = static_cast<int>(k % g.nx), j = static_cast<int>(k / g.nx);
    for (int dj = -1; dj <= 1; ++dj)
      for (int di = -1; di <= 1; ++di) {
        if (i + di < 0 || j + dj < 0 || i + di >= g.nx || j + dj >= g.ny) continue;
        const size_t n = static_cast<size_t>(j + dj) * g.nx + i + di, m = find(n);
        if (!joined[n] || m == r) continue;
        root[m] = r, fits[r] += fits[m];
      }
    if (wide > 0 && fits[r] == wide) return g.room[k] >= h ? 1e18 : g.room[k];
  }
  return 1e18;
}

/* The least room a tool has on the way from a to b: the smallest distance
   to the outline, in steps of 0.01. */
double least_room_between(const glyph_face_record *rec, const V3 &a, const V3 &b) {
  const int steps = std::max(1, static_cast<int>(std::ceil(dist(a, b) / 0.01)));
  double least = 1e18;
  for (int k = 0; k <= steps; ++k) least = std::min(least, room_at(rec, add(a, mul(sub(b, a), double(k) / steps))));
  return least;
}

/* The least room a tool has along the polyline. */
double least_room_along(const glyph_face_record *rec, const std::vector<V3> &c) {
  double least = 1e18;
  for (size_t k = 1; k < c.size(); ++k) least = std::min(least, least_room_between(rec, c[k - 1], c[k]));
  return least;
}

/* The last point of the polyline cut back, when it stands nearer the
   outline than h, to the first point walking back along it (in steps of
   0.01) that stands h from the outline on the floor. False when no point
   of it does: a tool following it would cut the walls all along. */
bool pull_back_last(const glyph_face_record *rec, std::vector<V3> *c, double h) {
  if (c->size() < 2 || room_at(rec, c->back()) >= h) return true;
  for (size_t i = c->size() - 1; i >= 1; --i) {
    const V3 from = (*c)[i], to = (*c)[i - 1];
    const double len = dist(from, to);
    const int steps = std::max(1, static_cast<int>(std::ceil(len / 0.01)));
    for (int k = 1; k <= steps; ++k) {
      const V3 q = add(from, mul(sub(to, from), static_cast<double>(k) / steps));
      if (room_at(rec, q) < h) continue;
      c->resize(i);
      if (k < steps) c->push_back(q);
      return c->size() >= 2;
    }
  }
  return false;
}

/* The edges whose centre polylines become curves, in the order they are
   made: an edge done and not forced is passed, and each edge met marks its
   partners done, so each pair of walls gives one curve. The flags stay. */
std::vector<edge_ref> curve_edges(glyph_face_record *rec) {
  std::vector<std::vector<bool>> done(rec->loops.size());
  for (size_t l = 0; l < rec->loops.size(); ++l)
    for (const outline_edge_record &e : rec->loops[l].edges) done[l].push_back(e.done);
  std::vector<edge_ref> out;
  for (size_t l = 0; l < rec->loops.size(); ++l)
    for (size_t i = 0; i < rec->loops[l].edges.size(); ++i) {
      const outline_edge_record &e = rec->loops[l].edges[i];
      if (done[l][i] && !e.forced) continue;
      if (e.centre.size() >= 2) out.push_back({static_cast<int>(l), static_cast<int>(i)});
      for (tag_t t : e.partners) {
        edge_ref r = edge_by_tag(rec, t);
        if (r.found()) done[r.loop][r.edge] = true;
      }
    }
  return out;
}

/* How far the outline lies straight ahead of p along out (1e18 when the
   way is open). */
double way_ahead(const glyph_face_record *rec, const V3 &p, const V3 &out) {
  const double lift = 1e-3, far = 1000;
  const V3 from = add(p, mul(out, lift)), to = add(p, mul(out, far));
  double ahead = 1e18;
  for (const glyph_loop &loop : rec->loops)
    for (const outline_edge_record &e : loop.edges)
      for (size_t k = 1; k < e.wall.size(); ++k) {
        V3 hit{};
        if (segment_cross_point(from, to, e.wall[k - 1], e.wall[k], &hit))
          ahead = std::min(ahead, lift + dist(from, hit));
      }
  return ahead;
}

/* How far p lies from the polylines, the one numbered own aside, and the
   nearest point of them. */
double distance_to_others(const std::vector<const std::vector<V3> *> &lines, size_t own, const V3 &p, V3 *at) {
  double best = 1e18;
  for (size_t l = 0; l < lines.size(); ++l) {
    if (l == own) continue;
    const std::vector<V3> &c = *lines[l];
    for (size_t k = 0; k + 1 < c.size(); ++k) {
      const V3 d = sub(c[k + 1], c[k]);
      const double len2 = dot(d, d);
      const double t = len2 > 0 ? std::max(0.0, std::min(1.0, dot(sub(p, c[k]), d) / len2)) : 0;
      const V3 q = add(c[k], mul(d, t));
      if (dist(p, q) < best) best = dist(p, q), *at = q;
    }
  }
  return best;
}

/* The room round an open end where a tool of radius h fits: nodes of a
   square grid (step 0.02) in the face's plane about the end, ahead of it,
   each free when the tool clears the walls there (worked out when first
   asked). A way through a neck narrower than the tool (where a bowl or an
   arch narrows into a stem) is looked for with h at the neck's room and
   full the tool's own radius: a node nearer the walls than full then costs
   more the nearer it is, so that the way keeps to the middle of the neck
   and, past it, as far off the walls as the tool needs. */
struct end_room {
  const glyph_face_record *rec;
  V3 end, out, x, y;
  double h, step = 0.02;
  int half;   // nodes from the end to the grid's edge
  std::vector<float> rooms;   // -1 not asked yet; 0 not ahead of the end
  double full = 0;
  V3 node(int i, int j) const { return add(end, add(mul(x, (i - half) * step), mul(y, (j - half) * step))); }
  double room_of(int i, int j) {
    if (i < 0 || j < 0 || i > 2 * half || j > 2 * half) return 0;
    float &r = rooms[static_cast<size_t>(j) * (2 * half + 1) + i];
    if (r < 0) {
      const V3 p = node(i, j);
      r = dot(sub(p, end), out) >= -step ? static_cast<float>(room_at(rec, p)) : 0.0f;
    }
    return r;
  }
  bool is_free(int i, int j) { return room_of(i, j) >= h; }
  double weight(int i, int j) {
    const double r = std::min(room_of(i, j), full);
    return full > h && r > 0 ? (full / r) * (full / r) : 1.0;
  }
};

/* The nodes of the way back from node n to the end, end first. */
std::vector<V3> way_back(const end_room &room, const std::vector<int> &from, int n) {
  const int side = 2 * room.half + 1;
  std::vector<V3> way;
  for (; n >= 0; n = from[n]) way.push_back(room.node(n % side, n / side));
  std::reverse(way.begin(), way.end());
  return way;
}

/* The shortest way through the room from the end to a node within 0.03 of
   another polyline, no longer than reach; when none reaches one, the way
   to the node of the room the farthest ahead (the junction's room as far
   as the tool fits into it). The nodes from the end on; one node when the
   tool cannot go on at all. */
std::vector<V3> way_on_from_end(end_room *room, const std::vector<const std::vector<V3> *> &lines, size_t own,
                                double reach) {
  const int side = 2 * room->half + 1;
  std::vector<double> cost(static_cast<size_t>(side) * side, 1e18), length(cost.size(), 0);
  std::vector<int> from(cost.size(), -1);
  typedef std::pair<double, int> entry;
  std::vector<entry> heap = {{0.0, room->half * side + room->half}};
  cost[heap[0].second] = 0;
  int farthest = heap[0].second;
  double ahead = 0;
  auto later = [](const entry &a, const entry &b) { return a.first > b.first; };
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const entry e = heap.back();
    heap.pop_back();
    if (e.first > cost[e.second] || length[e.second] > reach) continue;
    const int i = e.second % side, j = e.second / side;
    const V3 p = room->node(i, j);
    V3 q{};
    if (length[e.second] > 0.03 && distance_to_others(lines, own, p, &q) <= 0.03) return way_back(*room, from, e.second);
    if (dot(sub(p, room->end), room->out) > ahead) ahead = dot(sub(p, room->end), room->out), farthest = e.second;
    for (int dj = -1; dj <= 1; ++dj)
      for (int di = -1; di <= 1; ++di) {
        if ((di || dj) == 0 || !room->is_free(i + di, j + dj)) continue;
        const int n = (j + dj) * side + i + di;
        const double l = room->step * ((di && dj) ? M_SQRT2 : 1.0), c = e.first + l * room->weight(i + di, j + dj);
        if (c < cost[n]) {
          cost[n] = c, from[n] = e.second, length[n] = length[e.second] + l;
          heap.push_back({c, n});
          std::push_heap(heap.begin(), heap.end(), later);
        }
      }
  }
  return way_back(*room, from, farthest);
}

/* The way drawn tight: from each kept point straight on to the farthest
   point of the way the tool can reach without nearing the walls more than
   h, nor more than the way itself does between them (through a neck
   narrower than the tool, the way's own middle). */
std::vector<V3> drawn_tight(const glyph_face_record *rec, const std::vector<V3> &way, double h) {
  std::vector<V3> out = {way.front()};
  size_t at_point = 0;
  while (at_point + 1 < way.size()) {
    std::vector<double> least(way.size(), h);   // the way's least room from at_point to k, no more than h
    for (size_t k = at_point; k < way.size(); ++k)
      least[k] = std::min(k > at_point ? least[k - 1] : h, room_at(rec, way[k]));
    size_t next = at_point + 1;
    for (size_t k = way.size() - 1; k > next; --k)
      if (least_room_between(rec, way[at_point], way[k]) >= least[k] - 1e-9) {
        next = k;
        break;
      }
    out.push_back(way[next]);
    at_point = next;
  }
  return out;
}

/* The way on from an end to another line within reach for a tool of
   radius h; where none is, through a neck a little narrower than that
   (where an arch or a bowl narrows into its stem): the tool is let come
   nearer the walls there, down to 0.95 of h (0.76 of the thinnest
   stroke's half width off them instead of four fifths), the way keeping as far off the
   walls as h wants wherever the room allows. When no way reaches another
   line, the way that goes farthest, so that the end runs on into the
   neck as far as the tool goes. */
std::vector<V3> way_to_other_line(end_room room, const std::vector<const std::vector<V3> *> &lines, size_t own,
                                  double reach) {
  const double h = room.h;
  const std::vector<V3> first = way_on_from_end(&room, lines, own, reach);
  V3 q{};
  if (first.size() >= 2 && distance_to_others(lines, own, first.back(), &q) <= 0.03) return first;
  std::vector<V3> way;
  for (int share = 98; share >= 95; share -= 3) {
    room.h = h * share / 100, room.full = h;
    way = way_on_from_end(&room, lines, own, reach);
    if (way.size() >= 2 && distance_to_others(lines, own, way.back(), &q) <= 0.03) return way;
  }
  const auto ahead = [&](const std::vector<V3> &w) { return w.empty() ? 0.0 : dot(sub(w.back(), room.end), room.out); };
  return ahead(way) > ahead(first) ? way : first;
}

/* Where strokes meet at a curved junction (the 8's waist, where the B's
   bowls meet its bar), the centre lines stop short of one another: an end
   that meets no other line is carried on, ahead of it, the shortest way a
   tool of radius h fits through to the nearest other line no farther than
   three widths of the thinnest stroke (through a neck narrower than the
   tool by the neck's middle), or else as far into the junction as the
   tool fits. The ways become the face's links. */
void link_open_ends(glyph_face_record *rec, const std::vector<edge_ref> &made, double width, double h) {
  std::vector<const std::vector<V3> *> lines;
  for (edge_ref r : made) lines.push_back(&at(rec, r).centre);
  const V3 x = {rec->frame[0], rec->frame[1], rec->frame[2]}, y = {rec->frame[3], rec->frame[4], rec->frame[5]};
  for (size_t l = 0; l < lines.size(); ++l)
    for (int side = 0; side < 2; ++side) {
      const std::vector<V3> &c = *lines[l];
      const V3 end = side ? c.back() : c.front(), before = side ? c[c.size() - 2] : c[1];
      V3 out{}, q{};
      if (!unit(sub(end, before), &out) || distance_to_others(lines, l, end, &q) <= 0.02) continue;
      // An end stopped short of a stroke's closed end, or of the walls of a
      // corner, has the walls close ahead: it stays where it is; so does an
      // end another end's way has reached.
      bool stays = way_ahead(rec, end, out) < 3 * room_at(rec, end);
      for (const auto &link : rec->links) stays = stays || dist(link.back(), end) <= 0.03;
      if (stays) continue;
      end_room room{rec, end, out, x, y, h, 0.02, 0, {}};
      room.half = static_cast<int>(std::ceil(3 * width / room.step));
      room.rooms.assign(static_cast<size_t>(2 * room.half + 1) * (2 * room.half + 1), -1.0f);
      const std::vector<V3> way = way_to_other_line(room, lines, l, 3 * width);
      if (way.size() < 2 || dist(way.front(), way.back()) < 0.03) continue;
      std::vector<V3> link = drawn_tight(rec, way, h);
      if (distance_to_others(lines, l, link.back(), &q) <= 0.03 && least_room_between(rec, link.back(), q) >= h)
        link.push_back(q);
      rec->links.push_back(link);
    }
}

/* How far a tool of radius h goes from p along the unit direction d
   (steps of 0.01, no farther than most) before it would come nearer the
   walls than h. */
double free_run(const glyph_face_record *rec, const V3 &p, const V3 &d, double h, double most) {
  double s = 0;
  while (s + 0.01 <= most && room_at(rec, add(p, mul(d, s + 0.01))) >= h) s += 0.01;
  return s;
}

/* The straight piece from p along the unit direction d as far as a tool
   of radius h goes (no farther than most); none when that is no more than
   h or the piece runs along one of the lines. */
std::vector<V3> carried_piece(const glyph_face_record *rec, const std::vector<const std::vector<V3> *> &lines,
                              const V3 &p, const V3 &d, double h, double most) {
  const double run = free_run(rec, p, d, h, most);
  V3 q{};
  if (run <= h || distance_to_others(lines, lines.size(), add(p, mul(d, run / 2)), &q) <= 0.05) return {};
  return {p, add(p, mul(d, run))};
}

/* Whether another of the lines starts or ends at p and leaves it within
   45 degrees of the direction out: the line ending at p goes on by it. */
bool carried_on_by_another(const std::vector<const std::vector<V3> *> &lines, size_t own, const V3 &p, const V3 &out) {
  for (size_t o = 0; o < lines.size(); ++o) {
    const std::vector<V3> &c = *lines[o];
    if (o == own || c.size() < 2) continue;
    for (int side = 0; side < 2; ++side) {
      const V3 at_p = side ? c.back() : c.front(), next = side ? c[c.size() - 2] : c[1];
      V3 d{};
      if (dist(at_p, p) <= 0.03 && unit(sub(next, at_p), &d) && dot(d, out) >= std::cos(M_PI / 4)) return true;
    }
  }
  return false;
}

/* Whether the straight piece crosses one of the lines further than 0.05
   from its start: an end carried on straight ahead that crosses a line
   runs across that line's stroke (an arch's end met at its stem's side,
   carried over the stem to the far wall), not on along its own. */
bool crosses_a_line(const std::vector<const std::vector<V3> *> &lines, const std::vector<V3> &piece) {
  for (const std::vector<V3> *c : lines)
    for (size_t k = 1; k < c->size(); ++k) {
      V3 x{};
      if (segment_cross_point(piece.front(), piece.back(), (*c)[k - 1], (*c)[k], &x) && dist(x, piece.front()) > 0.05)
        return true;
    }
  return false;
}

/* The corners of the outline: the ends of edges where the wall turns by
   more than 30 degrees into the next edge. Where a curved wall is made of
   several edges meeting smoothly (a bowl's outside), the joins are no
   corners: a piece run towards them would only scratch the bowl's middle. */
std::vector<V3> outline_corners(const glyph_face_record *rec) {
  std::vector<std::pair<V3, V3>> ends;   // each edge end with the direction its wall leaves it
  for (const glyph_loop &loop : rec->loops)
    for (const outline_edge_record &e : loop.edges) {
      const size_t n = e.wall.size();
      V3 d{};
      if (n < 2) continue;
      if (unit(sub(e.wall[1], e.wall[0]), &d)) ends.push_back({e.wall[0], d});
      if (unit(sub(e.wall[n - 2], e.wall[n - 1]), &d)) ends.push_back({e.wall[n - 1], d});
    }
  std::vector<V3> corners;
  for (size_t i = 0; i < ends.size(); ++i) {
    bool smooth = false;
    for (size_t j = 0; j < ends.size() && !smooth; ++j)
      smooth = j != i && meets(ends[i].first, ends[j].first) &&
               dot(ends[i].second, ends[j].second) < -std::cos(M_PI / 6);
    bool known = false;
    for (const V3 &k : corners) known = known || meets(k, ends[i].first);
    if (!smooth && !known) corners.push_back(ends[i].first);
  }
  return corners;
}

/* Where a line's end stops short of walls a tool still reaches, a straight
   piece carries it on: straight ahead, where the line was cut where it met
   another one and its stroke goes on beyond (the t's stem above its bar),
   and, from an end stopped short of its stroke's closed end, towards each
   corner of the outline ahead within three half widths, where the end is
   cut slanting across the stroke and its sharp corner lies off the line
   (the tops of a V). An end another line carries on (one curve of a
   stroke followed by the next) has none. A piece is made when the tool goes
   on more than h (less only rounds the end) and its way is not along
   another line. A piece straight ahead that crosses a line, or a piece
   carried on before it from another end, is not made: two ends of one
   junction carried on into it cross there, and one of them runs over the
   other's stroke (the serif g where its link meets the lower bowl). The
   pieces become links. */
void carry_ends_on(glyph_face_record *rec, const std::vector<edge_ref> &made, double half, double h) {
  std::vector<const std::vector<V3> *> lines;
  for (edge_ref r : made) lines.push_back(&at(rec, r).centre);
  std::vector<const std::vector<V3> *> all = lines;
  for (const auto &link : rec->links) all.push_back(&link);
  const std::vector<V3> corners = outline_corners(rec);
  std::vector<std::vector<V3>> pieces;
  for (size_t l = 0; l < lines.size(); ++l)
    for (int side = 0; side < 2; ++side) {
      const std::vector<V3> &c = *lines[l];
      const V3 end = side ? c.back() : c.front(), before = side ? c[c.size() - 2] : c[1];
      V3 out{}, q{};
      if (!unit(sub(end, before), &out)) continue;
      if (carried_on_by_another(all, l, end, out)) continue;
      V3 from = end;
      if (distance_to_others(all, l, end, &q) <= 0.02) {
        // Straight ahead; the corners are looked for from where it stops.
        std::vector<V3> ahead = carried_piece(rec, all, end, out, h, 50 * half);
        std::vector<const std::vector<V3> *> so_far = all;
        for (const std::vector<V3> &p : pieces) so_far.push_back(&p);
        if (ahead.empty() || crosses_a_line(so_far, ahead)) continue;
        from = ahead.back();
        pieces.push_back(ahead);
      }
      if (way_ahead(rec, from, out) >= 3 * room_at(rec, from)) continue;
      for (const V3 &k : corners) {
        V3 d{};
        if (dist(k, from) > 3 * half || dot(sub(k, from), out) <= 0 || !unit(sub(k, from), &d)) continue;
        std::vector<V3> piece = carried_piece(rec, all, from, d, h, 3 * half);
        if (!piece.empty()) pieces.push_back(piece);
      }
    }
  rec->links.insert(rec->links.end(), pieces.begin(), pieces.end());
}

/* The length of a polyline. */
double polyline_length(const std::vector<V3> &c) {
  double length = 0;
  for (size_t k = 1; k < c.size(); ++k) length += dist(c[k - 1], c[k]);
  return length;
}

/* The stretches of the polyline where a tool of radius h clears the walls
   (sampled every 0.01), each at least 0.05 long: where a centre line passes
   a notch or a narrow arm on its way, it stops before and goes on after. */
std::vector<std::vector<V3>> clear_pieces(const glyph_face_record *rec, const std::vector<V3> &c, double h) {
  std::vector<std::vector<V3>> pieces;
  std::vector<V3> piece;
  bool tail = false;   // the piece's last point is a sample between the polyline's points
  auto close_piece = [&]() {
    if (piece.size() >= 2 && polyline_length(piece) >= 0.05) pieces.push_back(piece);
    piece.clear();
    tail = false;
  };
  for (size_t k = 1; k < c.size(); ++k) {
    const int steps = std::max(1, static_cast<int>(std::ceil(dist(c[k - 1], c[k]) / 0.01)));
    for (int i = (k == 1 ? 0 : 1); i <= steps; ++i) {
      const V3 q = add(c[k - 1], mul(sub(c[k], c[k - 1]), double(i) / steps));
      if (room_at(rec, q) < h) {
        close_piece();
        continue;
      }
      // A piece keeps its first sample, the polyline's own points and its
      // latest sample.
      const bool vertex = i == steps || (k == 1 && i == 0);
      if (piece.empty() || !tail) {
        piece.push_back(q);
      } else {
        piece.back() = q;
      }
      tail = !vertex && piece.size() > 1;
    }
  }
  close_piece();
  return pieces;
}

/* ---- Rings a tool sweeps whole ------------------------------------------------------------------- */

/* A stretch of one of the face's polylines between the places where lines
   meet (its ends, and where another line's end meets it on its way). */
struct line_arc {
  size_t line;
  std::vector<V3> points;
  int a = -1, b = -1;   // its end nodes
  bool dropped = false;
};

/* The nearest point of the segment a-b to p and where it lies along it
   (0 at a, 1 at b). */
V3 foot_on(const V3 &p, const V3 &a, const V3 &b, double *t) {
  const V3 d = sub(b, a);
  const double len2 = dot(d, d);
  *t = len2 > 0 ? std::max(0.0, std::min(1.0, dot(sub(p, a), d) / len2)) : 0;
  return add(a, mul(d, *t));
}

/* The node the point stands at: an earlier node within 0.03, else a new one. */
int node_at(std::vector<V3> *nodes, const V3 &p) {
  for (size_t i = 0; i < nodes->size(); ++i)
    if (dist((*nodes)[i], p) <= 0.03) return static_cast<int>(i);
  nodes->push_back(p);
  return static_cast<int>(nodes->size() - 1);
}

/* The polylines cut into arcs where another line's end meets them between
   their own ends (within 0.03), so that a ring closed through a junction
   shows as arcs from node to node. */
std::vector<line_arc> arcs_of(const std::vector<std::vector<V3>> &lines, std::vector<V3> *nodes) {
  std::vector<V3> ends;
  for (const auto &c : lines) ends.push_back(c.front()), ends.push_back(c.back());
  std::vector<line_arc> arcs;
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::vector<V3> &c = lines[l];
    line_arc arc;
    arc.line = l;
    arc.points = {c[0]};
    for (size_t k = 1; k < c.size(); ++k) {
      std::vector<std::pair<double, V3>> met;
      for (const V3 &e : ends) {
        double t = 0;
        const V3 f = foot_on(e, c[k - 1], c[k], &t);
        if (t > 0 && t < 1 && dist(f, e) <= 0.03 && dist(f, c.front()) > 0.03 && dist(f, c.back()) > 0.03)
          met.push_back({t, f});
      }
      std::sort(met.begin(), met.end(), [](const std::pair<double, V3> &x, const std::pair<double, V3> &y) {
        return x.first < y.first;
      });
      for (const auto &m : met) {
        if (dist(m.second, arc.points.back()) <= 0.03) continue;
        arc.points.push_back(m.second);
        arcs.push_back(arc);
        arc.points = {m.second};
      }
      arc.points.push_back(c[k]);
    }
    arcs.push_back(arc);
  }
  for (line_arc &arc : arcs) arc.a = node_at(nodes, arc.points.front()), arc.b = node_at(nodes, arc.points.back());
  return arcs;
}

/* The ring through arc k: the arc from its start to its end, then the
   shortest way (fewest arcs, breadth first) over the other arcs kept back
   to its start, as one closed polygon. Empty when no way leads back. */
std::vector<V3> ring_through(const std::vector<line_arc> &arcs, size_t k, size_t nodes, std::vector<size_t> *members) {
  std::vector<int> from(nodes, -2), by(nodes, -1);
  std::vector<int> queue = {arcs[k].b};
  from[arcs[k].b] = -1;
  for (size_t q = 0; q < queue.size() && from[arcs[k].a] == -2; ++q)
    for (size_t j = 0; j < arcs.size(); ++j) {
      if (j == k || arcs[j].dropped) continue;
      const int u = queue[q], v = arcs[j].a == u ? arcs[j].b : arcs[j].b == u ? arcs[j].a : -1;
      if (v < 0 || from[v] != -2) continue;
      from[v] = u, by[v] = static_cast<int>(j);
      queue.push_back(v);
    }
  members->assign(1, k);
  std::vector<V3> ring = arcs[k].points;
  if (arcs[k].a == arcs[k].b) return ring;
  if (from[arcs[k].a] == -2) return {};
  // Walked back from the start: each arc is met from its far node.
  std::vector<size_t> way;
  for (int v = arcs[k].a; from[v] != -1; v = from[v]) way.push_back(static_cast<size_t>(by[v]));
  for (auto it = way.rbegin(); it != way.rend(); ++it) {
    const line_arc &arc = arcs[*it];
    members->push_back(*it);
    const bool forward = dist(arc.points.front(), ring.back()) <= dist(arc.points.back(), ring.back());
    if (forward) ring.insert(ring.end(), arc.points.begin(), arc.points.end());
    else ring.insert(ring.end(), arc.points.rbegin(), arc.points.rend());
  }
  return ring;
}

/* Whether a tool of radius h running round the ring sweeps all it holds:
   no point inside it stands h or more from it. Its area is no more than
   its length times the depth of its deepest point, so a ring with more
   area is deeper; the others are sampled on a grid of a tenth of h. */
bool swept_whole(const glyph_face_record *rec, const std::vector<V3> &ring, double h) {
  std::vector<V2> q;
  for (const V3 &p : ring) q.push_back(local2(rec, p));
  double area = 0, length = 0, lo[2] = {1e18, 1e18}, hi[2] = {-1e18, -1e18};
  for (size_t i = 0; i < q.size(); ++i) {
    const V2 &a = q[i], &b = q[(i + 1) % q.size()];
    area += a[0] * b[1] - b[0] * a[1];
    length += std::hypot(b[0] - a[0], b[1] - a[1]);
    for (int c = 0; c < 2; ++c) lo[c] = std::min(lo[c], a[c]), hi[c] = std::max(hi[c], a[c]);
  }
  if (std::fabs(area) / 2 > length * h) return false;
  for (double y = lo[1]; y <= hi[1]; y += h / 10)
    for (double x = lo[0]; x <= hi[0]; x += h / 10) {
      bool in = false;
      double d = 1e18;
      for (size_t i = 0; i < q.size(); ++i) {
        const V2 &a = q[i], &b = q[(i + 1) % q.size()];
        if ((a[1] > y) != (b[1] > y) && x < a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1])) in = !in;
        double t = 0;
        const V3 f = foot_on({x, y, 0}, {a[0], a[1], 0}, {b[0], b[1], 0}, &t);
        d = std::min(d, std::hypot(f[0] - x, f[1] - y));
      }
      if (in && d >= h) return false;
    }
  return true;
}

/* How far a tool following the other arcs kept passes from arc k at most
   (its points sampled every 0.01). */
double arc_exposure(const std::vector<line_arc> &arcs, size_t k) {
  double most = 0;
  const std::vector<V3> &c = arcs[k].points;
  for (size_t i = 1; i < c.size(); ++i) {
    const int steps = std::max(1, static_cast<int>(std::ceil(dist(c[i - 1], c[i]) / 0.01)));
    for (int s = 0; s <= steps; ++s) {
      const V3 p = add(c[i - 1], mul(sub(c[i], c[i - 1]), double(s) / steps));
      double best = 1e18, t = 0;
      for (size_t j = 0; j < arcs.size(); ++j)
        for (size_t m = 1; j != k && !arcs[j].dropped && m < arcs[j].points.size(); ++m)
          best = std::min(best, dist(p, foot_on(p, arcs[j].points[m - 1], arcs[j].points[m], &t)));
      most = std::max(most, best);
    }
  }
  return most;
}

/* Drops one arc of a ring a tool of radius h sweeps whole: the one the
   tool passes nearest to along the others, when that is within h. False
   when no such ring is left. */
bool drop_one_swept_ring(const glyph_face_record *rec, std::vector<line_arc> *arcs, size_t nodes, double h) {
  for (size_t k = 0; k < arcs->size(); ++k) {
    if ((*arcs)[k].dropped || polyline_length((*arcs)[k].points) < 0.1) continue;
    std::vector<size_t> members;
    const std::vector<V3> ring = ring_through(*arcs, k, nodes, &members);
    if (ring.size() < 3 || !swept_whole(rec, ring, h)) continue;
    size_t best = members[0];
    double least = 1e18;
    for (size_t m : members) {
      const double e = arc_exposure(*arcs, m);
      if (e < least) least = e, best = m;
    }
    if (least > h) continue;
    (*arcs)[best].dropped = true;
    return true;
  }
  return false;
}

/* The kept arcs of one line joined again into its pieces, in order. */
std::vector<std::vector<V3>> kept_pieces(const std::vector<line_arc> &arcs, size_t line) {
  std::vector<std::vector<V3>> pieces;
  bool open = false;
  for (const line_arc &arc : arcs) {
    if (arc.line != line) continue;
    if (arc.dropped) {
      open = false;
      continue;
    }
    if (open) pieces.back().insert(pieces.back().end(), arc.points.begin() + 1, arc.points.end());
    else pieces.push_back(arc.points);
    open = true;
  }
  return pieces;
}

/* Where centre lines and links close small rings (two lines side by side
   joined at both ends, a link run out from a junction and back onto the
   line it left, three lines crossing in a stem), a tool of radius h runs
   round them for nothing: it sweeps the whole ring passing along all but
   one of its arcs. That arc is left out, ring by ring; an edge keeps its
   longest piece, the others become links. */
void break_swept_rings(glyph_face_record *rec, const std::vector<edge_ref> &made, double h) {
  std::vector<std::vector<V3>> lines;
  for (edge_ref r : made) lines.push_back(at(rec, r).centre);
  for (const auto &link : rec->links)
    if (link.size() >= 2) lines.push_back(link);
  std::vector<V3> nodes;
  std::vector<line_arc> arcs = arcs_of(lines, &nodes);
  bool any = false;
  while (drop_one_swept_ring(rec, &arcs, nodes.size(), h)) any = true;
  if (!any) return;
  std::vector<std::vector<V3>> links;
  for (size_t l = 0; l < lines.size(); ++l) {
    std::vector<std::vector<V3>> pieces = kept_pieces(arcs, l);
    if (l >= made.size()) {
      links.insert(links.end(), pieces.begin(), pieces.end());
      continue;
    }
    std::sort(pieces.begin(), pieces.end(), [](const std::vector<V3> &x, const std::vector<V3> &y) {
      return polyline_length(x) > polyline_length(y);
    });
    outline_edge_record &e = at(rec, made[l]);
    e.centre = pieces.empty() ? std::vector<V3>() : pieces[0];
    // A straight edge's curve is a line through its first two points.
    if (e.straight && e.centre.size() > 2) e.centre = {e.centre.front(), e.centre.back()};
    links.insert(links.end(), pieces.size() > 1 ? pieces.begin() + 1 : pieces.end(), pieces.end());
  }
  rec->links = links;
}

/* The point of the polylines nearest to p. */
V3 nearest_on(const std::vector<const std::vector<V3> *> &lines, const V3 &p) {
  V3 at = p;
  distance_to_others(lines, lines.size(), p, &at);
  return at;
}

/* The discs of a tool following the polyline, every 0.01 along it: at
   each point the tool is as wide as the room there. */
std::vector<std::pair<V3, double>> line_discs(const glyph_face_record *rec, const std::vector<V3> &c) {
  std::vector<std::pair<V3, double>> discs;
  for (size_t k = 1; k < c.size(); ++k) {
    const V3 a = c[k - 1], b = c[k];
    const int steps = std::max(1, static_cast<int>(std::ceil(dist(a, b) / 0.01)));
    for (int i = 0; i <= steps; ++i) {
      const V3 p = add(a, mul(sub(b, a), double(i) / steps));
      discs.push_back({p, room_at(rec, p)});
    }
  }
  return discs;
}

/* The discs of a tool following the face's centre lines and links. */
std::vector<std::pair<V3, double>> pass_discs(glyph_face_record *rec) {
  std::vector<const std::vector<V3> *> curves;
  for (edge_ref r : curve_edges(rec)) curves.push_back(&at(rec, r).centre);
  for (const auto &link : rec->links) curves.push_back(&link);
  std::vector<std::pair<V3, double>> pass;
  for (const std::vector<V3> *c : curves) {
    const std::vector<std::pair<V3, double>> discs = line_discs(rec, *c);
    pass.insert(pass.end(), discs.begin(), discs.end());
  }
  return pass;
}

/* The discs held across the strokes no narrower than three quarters of
   half: a tool of radius half goes no further into a taper, and corners
   no such disc touches are asked no more of the curves than of those
   discs. */
std::vector<const wall_disc_sample *> best_discs(const std::vector<std::vector<wall_disc_sample>> &walls, double half) {
  std::vector<const wall_disc_sample *> best;
  for (const auto &loop : walls)
    for (const wall_disc_sample &w : loop)
      if (w.r >= 0.75 * half) best.push_back(&w);
  return best;
}

/* How near the best of the discs comes to the wall sample w (no nearer
   than on it); *by is set to that disc, none when there are none. */
double best_reach(const wall_disc_sample &w, const std::vector<const wall_disc_sample *> &best,
                  const wall_disc_sample **by) {
  double ideal = 1e18;
  *by = nullptr;
  for (const wall_disc_sample *d : best)
    if (dist(w.wall, d->centre) - d->r < ideal) ideal = dist(w.wall, d->centre) - d->r, *by = d;
  return std::max(0.0, ideal);
}

/* How near the pass's tool comes to the wall sample w. */
double reached_by(const wall_disc_sample &w, const std::vector<std::pair<V3, double>> &pass) {
  double reached = 1e18;
  for (const auto &p : pass) reached = std::min(reached, dist(w.wall, p.first) - p.second);
  return reached;
}

/* A pass's discs in the order of their centres' X, and the largest radius:
   every wall sample of a letter is measured against every disc of the
   pass, again for each branch tried, and a disc whose centre lies farther
   along X from the sample than the nearest reach found so far and that
   radius comes no nearer. */
struct discs_along_x {
  std::vector<std::pair<V3, double>> discs;
  double most_r = 0;
};

discs_along_x along_x(std::vector<std::pair<V3, double>> pass) {
  discs_along_x out;
  std::sort(pass.begin(), pass.end(), [](const auto &a, const auto &b) { return a.first[0] < b.first[0]; });
  for (const auto &p : pass) out.most_r = std::max(out.most_r, p.second);
  out.discs = std::move(pass);
  return out;
}

/* reached_by over the discs about the sample's X: the least of the same
   distances (the margin covers a distance's rounding against its X part),
   so the same number whatever the order. */
double reached_by(const wall_disc_sample &w, const discs_along_x &pass) {
  double reached = 1e18;
  const double x = w.wall[0], margin = pass.most_r + 1e-9;
  const auto from = std::lower_bound(pass.discs.begin(), pass.discs.end(), x,
                                     [](const std::pair<V3, double> &p, double v) { return p.first[0] < v; });
  for (auto p = from; p != pass.discs.end() && p->first[0] - x - margin <= reached; ++p)
    reached = std::min(reached, dist(w.wall, p->first) - p->second);
  for (auto p = from; p != pass.discs.begin() && x - std::prev(p)->first[0] - margin <= reached; --p)
    reached = std::min(reached, dist(w.wall, std::prev(p)->first) - std::prev(p)->second);
  return reached;
}

/* How far the pass's tool falls short of the wall sample w beyond the best
   a pass could do there (the nearest of the best discs, which *by is set
   to; none when there are none). */
double shortfall(const wall_disc_sample &w, const std::vector<const wall_disc_sample *> &best,
                 const std::vector<std::pair<V3, double>> &pass, const wall_disc_sample **by) {
  const double ideal = best_reach(w, best, by);
  return *by ? reached_by(w, pass) - ideal : 0;
}

/* A wall sample is missed when the pass falls short of it by more than
   this: the slack a round tool's scallops and the samples' spacing need. */
const double kMissedBy = 0.05;

/* How many of the wall samples a tool following the face's curves misses. */
size_t walls_missed(glyph_face_record *rec, const std::vector<std::vector<wall_disc_sample>> &walls, double half) {
  const std::vector<std::pair<V3, double>> pass = pass_discs(rec);
  const std::vector<const wall_disc_sample *> best = best_discs(walls, half);
  size_t missed = 0;
  const wall_disc_sample *by = nullptr;
  for (const auto &loop : walls)
    for (const wall_disc_sample &w : loop) missed += shortfall(w, best, pass, &by) > kMissedBy;
  return missed;
}

/* The discs of a tool along a straight branch, a hundred and one of them. */
std::vector<std::pair<V3, double>> piece_discs(const glyph_face_record *rec, const std::vector<V3> &piece) {
  std::vector<std::pair<V3, double>> discs;
  for (int i = 0; i <= 100; ++i) {
    const V3 q = add(piece[0], mul(sub(piece[1], piece[0]), i / 100.0));
    discs.push_back({q, room_at(rec, q)});
  }
  return discs;
}

typedef std::vector<std::pair<V3, double>> tool_discs;

/* The wall samples a pass is asked to reach, each with the best a pass
   could do there; those no best disc reaches are asked nothing. */
struct wall_targets {
  std::vector<const wall_disc_sample *> samples;
  std::vector<double> ideal;
};

wall_targets targets_of(const std::vector<std::vector<wall_disc_sample>> &walls,
                        const std::vector<const wall_disc_sample *> &best) {
  wall_targets out;
  const wall_disc_sample *by = nullptr;
  for (const auto &loop : walls)
    for (const wall_disc_sample &w : loop) {
      const double ideal = best_reach(w, best, &by);
      if (by) out.samples.push_back(&w), out.ideal.push_back(ideal);
    }
  return out;
}

/* Which of the targets, in order, a tool following the face's curves
   (their discs base) and the branches kept (the discs of each) misses. */
std::vector<char> missed_with(const wall_targets &targets, const tool_discs &base,
                              const std::vector<tool_discs> &branches, const std::vector<char> &kept) {
  tool_discs discs = base;
  for (size_t k = 0; k < branches.size(); ++k)
    if (kept[k]) discs.insert(discs.end(), branches[k].begin(), branches[k].end());
  const discs_along_x pass = along_x(std::move(discs));
  std::vector<char> missed;
  for (size_t i = 0; i < targets.samples.size(); ++i)
    missed.push_back(reached_by(*targets.samples[i], pass) - targets.ideal[i] > kMissedBy);
  return missed;
}

/* A branch made for one wall sample may be made needless by the branches
   made after it for the samples beside it: each is an out-and-back the
   tool makes for nothing, a jitter along the path. Shortest first, a
   branch is left out when no wall sample the others reach goes missed
   without it. */
void drop_needless_branches(glyph_face_record *rec, const std::vector<std::vector<wall_disc_sample>> &walls,
                            const std::vector<const wall_disc_sample *> &best, std::vector<std::vector<V3>> *pieces) {
  if (pieces->size() < 2) return;
  const tool_discs base = pass_discs(rec);
  std::vector<tool_discs> branches;
  std::vector<size_t> order(pieces->size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k, branches.push_back(piece_discs(rec, (*pieces)[k]));
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return polyline_length((*pieces)[a]) < polyline_length((*pieces)[b]); });
  std::vector<char> kept(pieces->size(), 1);
  const wall_targets targets = targets_of(walls, best);
  const std::vector<char> with_all = missed_with(targets, base, branches, kept);
  for (size_t k : order) {
    kept[k] = 0;
    if (missed_with(targets, base, branches, kept) != with_all) kept[k] = 1;
  }
  std::vector<std::vector<V3>> left;
  for (size_t k = 0; k < pieces->size(); ++k)
    if (kept[k]) left.push_back((*pieces)[k]);
  *pieces = left;
}

/* The arc length along c of its point nearest p; how far p lies from it. */
double place_along(const std::vector<V3> &c, const V3 &p, double *s) {
  double best = 1e18, run = 0;
  *s = 0;
  for (size_t k = 1; k < c.size(); ++k) {
    const V3 d = sub(c[k], c[k - 1]);
    const double len = dist(c[k - 1], c[k]);
    const double t = len > 0 ? std::max(0.0, std::min(len, dot(sub(p, c[k - 1]), d) / len)) : 0;
    const V3 q = len > 0 ? add(c[k - 1], mul(d, t / len)) : c[k - 1];
    if (dist(p, q) < best) best = dist(p, q), *s = run + t;
    run += len;
  }
  return best;
}

/* The polyline c with its stretch between the arc lengths a and b (a < b)
   replaced by the way through the points via: its points before a, the
   point at a, via, the point at b, its points after b. Its ends stay. */
std::vector<V3> detoured(const std::vector<V3> &c, double a, double b, const std::vector<V3> &via) {
  std::vector<V3> out = {c.front()};
  double run = 0;
  bool in = false, past = false;
  for (size_t k = 1; k < c.size(); ++k) {
    const double len = dist(c[k - 1], c[k]), next = run + len;
    auto at = [&](double s) { return len > 0 ? add(c[k - 1], mul(sub(c[k], c[k - 1]), (s - run) / len)) : c[k]; };
    if (!in && a <= next) {
      if (a > 0) out.push_back(at(a));
      out.insert(out.end(), via.begin(), via.end());
      in = true;
    }
    if (in && !past && b <= next) {
      if (b < next) out.push_back(at(b));
      past = true;
    }
    if (past || k == c.size() - 1) out.push_back(c[k]);
    run = next;
  }
  return out;
}

/* The least room of the discs. */
double least_room(const tool_discs &discs) {
  double least = 1e18;
  for (const auto &d : discs) least = std::min(least, d.second);
  return least;
}

/* Whether the sample flags now miss a wall sample that those before did
   not. */
bool misses_more(const std::vector<char> &now, const std::vector<char> &before) {
  for (size_t i = 0; i < now.size(); ++i)
    if (now[i] && !before[i]) return true;
  return false;
}

/* A branch's place on the lines: the line it leaves, the arc length there,
   and how far along the line either side the bend for it reaches. */
struct bend_place {
  size_t piece, line;
  double s, w;
};

/* The places where the branches leave the lines, each far enough from the
   line's ends (a branch from an end goes on from it: no bend for it), in
   line and arc length order. */
std::vector<bend_place> bend_places(const std::vector<std::vector<V3> *> &lines,
                                    const std::vector<std::vector<V3>> &pieces, double h) {
  std::vector<bend_place> out;
  for (size_t k = 0; k < pieces.size(); ++k) {
    double best = 1e18, s = 0;
    size_t line = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
      double sl = 0;
      const double d = place_along(*lines[l], pieces[k][0], &sl);
      if (d < best) best = d, s = sl, line = l;
    }
    if (best > 0.01 || s < 0.02 || polyline_length(*lines[line]) - s < 0.02) continue;
    out.push_back({k, line, s, std::max(h, 3 * polyline_length(pieces[k]))});
  }
  std::sort(out.begin(), out.end(), [](const bend_place &x, const bend_place &y) {
    return x.line != y.line ? x.line < y.line : x.s < y.s;
  });
  return out;
}

/* A straight edge's curve is one line: where it was bent, it keeps the
   longer of its first and last straight stretches and the rest of the way
   goes on as a link, from the same point. */
void split_bent_straight_edges(glyph_face_record *rec, const std::vector<edge_ref> &made) {
  for (edge_ref r : made) {
    std::vector<V3> &c = at(rec, r).centre;
    if (!at(rec, r).straight || c.size() <= 2) continue;
    const size_t n = c.size();
    if (dist(c[0], c[1]) >= dist(c[n - 2], c[n - 1])) {
      rec->links.push_back(std::vector<V3>(c.begin() + 1, c.end()));
      c.resize(2);
    } else {
      rec->links.push_back(std::vector<V3>(c.begin(), c.end() - 1));
      c.erase(c.begin(), c.end() - 2);
    }
  }
}

/* An out-and-back branch for a wall the line passes a little too far from
   is a jitter in the path a machinist sends back. Instead the line itself
   bends out to the branch's far end and back onto its way, over the
   branch's length three times either side (no less than h), so that the
   tool sweeps out to that wall and goes on; neighbouring branches whose
   bends overlap make one excursion through all their ends. A bend is kept
   when the tool fits all along it (radius h) and no wall sample the lines
   and branches reached goes missed; the branch then goes. */
void bend_lines_for_branches(glyph_face_record *rec, const std::vector<edge_ref> &made,
                             const std::vector<std::vector<wall_disc_sample>> &walls,
                             const std::vector<const wall_disc_sample *> &best, double h,
                             std::vector<std::vector<V3>> *pieces) {
  std::vector<std::vector<V3> *> lines;
  for (edge_ref r : made) lines.push_back(&at(rec, r).centre);
  for (auto &link : rec->links) lines.push_back(&link);
  const std::vector<bend_place> places = bend_places(lines, *pieces, h);
  if (places.empty()) return;
  std::vector<tool_discs> branches, by_line;
  for (const std::vector<V3> &p : *pieces) branches.push_back(piece_discs(rec, p));
  for (const std::vector<V3> *c : lines) by_line.push_back(line_discs(rec, *c));
  auto pass = [&]() {
    tool_discs all;
    for (const tool_discs &d : by_line) all.insert(all.end(), d.begin(), d.end());
    return all;
  };
  std::vector<char> kept(pieces->size(), 1);
  const wall_targets targets = targets_of(walls, best);
  const std::vector<char> before = missed_with(targets, pass(), branches, kept);
  for (size_t i = 0; i < places.size();) {
    size_t j = i + 1;
    double end = places[i].s + places[i].w;
    while (j < places.size() && places[j].line == places[i].line && places[j].s - places[j].w <= end)
      end = std::max(end, places[j].s + places[j].w), ++j;
    std::vector<V3> &line = *lines[places[i].line];
    const double a = std::max(0.0, places[i].s - places[i].w), b = std::min(polyline_length(line), end);
    std::vector<V3> via;
    for (size_t k = i; k < j; ++k) via.push_back((*pieces)[places[k].piece].back());
    const std::vector<V3> old = line;
    line = detoured(old, a, b, via);
    for (size_t k = i; k < j; ++k) kept[places[k].piece] = 0;
    const tool_discs old_discs = by_line[places[i].line];
    by_line[places[i].line] = line_discs(rec, line);
    if (least_room(by_line[places[i].line]) < std::min(h, least_room(old_discs)) ||
        misses_more(missed_with(targets, pass(), branches, kept), before)) {
      line = old;
      by_line[places[i].line] = old_discs;
      for (size_t k = i; k < j; ++k) kept[places[k].piece] = 1;
    }
    i = j;
  }
  std::vector<std::vector<V3>> left;
  for (size_t k = 0; k < pieces->size(); ++k)
    if (kept[k]) left.push_back((*pieces)[k]);
  *pieces = left;
  split_bent_straight_edges(rec, made);
}

/* A line for a lobe that a tool of radius h fits in but cannot reach from
   the curves (a serif's tip behind a bracket narrower than the tool): the
   tool goes down there by itself. From the centre of the disc
   by that would reach a missed wall sample, where the tool fits, to the
   farthest centre of the discs that would reach the other samples missed
   that the tool reaches along the way; none when no other lies 0.01 away
   or more (a lone disc's sample is left to the discs about it). A lobe
   with no room for h anywhere (the serif r's teardrop, 0.78 of the
   tool's radius at its widest) gets none: a tool that wide would cut its
   walls. */
std::vector<V3> line_of_its_own(const glyph_face_record *rec, const std::vector<std::vector<wall_disc_sample>> &walls,
                                const std::vector<const wall_disc_sample *> &best,
                                const std::vector<std::pair<V3, double>> &pass, const wall_disc_sample *by, double h) {
  if (room_at(rec, by->centre) < h) return {};
  V3 far = by->centre;
  for (const auto &loop : walls)
    for (const wall_disc_sample &w : loop) {
      const wall_disc_sample *other = nullptr;
      if (shortfall(w, best, pass, &other) <= kMissedBy || dist(other->centre, by->centre) <= dist(far, by->centre))
        continue;
      if (room_at(rec, other->centre) >= h && least_room_between(rec, by->centre, other->centre) >= h)
        far = other->centre;
    }
  if (dist(far, by->centre) < 0.01) return {};
  return {by->centre, far};
}

/* Where the curves pass walls a tool following them could reach but does
   not (beside a neck the links pass, where the counter's wall turns
   towards it; where a stem merges into its bowl; the corners where a bar
   crosses a stem; a slanting cut end's sharp corner), short branches go
   there; so do the serifs, short strokes off a stem's end that no centre
   line enters, their lobes often well over three half widths from the
   stem's line. For each wall sample a tool following the curves misses,
   a straight piece runs from the nearest point of the curves, however
   far, towards the centre of the disc that would reach the sample: to it
   when the tool fits all the way, however near (the line beside a stem
   merging into its bowl), or else as far as a tool of radius h fits, when
   that is more than only rounding the line (the rule the pieces carried
   on from ends keep); where neither gets there, a lobe the tool fits in
   gets a line of its own. The samples its tool reaches are not asked again.
   The pieces become links. */
void branch_towards_missed_walls(glyph_face_record *rec, const std::vector<edge_ref> &made,
                                 const std::vector<std::vector<wall_disc_sample>> &walls, double half, double h) {
  std::vector<const std::vector<V3> *> all;
  for (edge_ref r : made) all.push_back(&at(rec, r).centre);
  for (const auto &link : rec->links) all.push_back(&link);
  std::vector<std::pair<V3, double>> pass = pass_discs(rec);
  const std::vector<const wall_disc_sample *> best = best_discs(walls, half);
  std::vector<std::vector<V3>> pieces;
  for (const auto &loop : walls)
    for (const wall_disc_sample &w : loop) {
      const wall_disc_sample *by = nullptr;
      if (shortfall(w, best, pass, &by) <= kMissedBy) continue;
      const V3 from = nearest_on(all, by->centre);
      V3 d{};
      if (!unit(sub(by->centre, from), &d)) continue;
      std::vector<V3> piece = least_room_between(rec, from, by->centre) >= h
                                  ? std::vector<V3>{from, by->centre}
                                  : carried_piece(rec, all, from, d, h, dist(from, by->centre));
      if (piece.empty()) piece = line_of_its_own(rec, walls, best, pass, by, h);
      if (piece.empty()) continue;
      const std::vector<std::pair<V3, double>> discs = piece_discs(rec, piece);
      pass.insert(pass.end(), discs.begin(), discs.end());
      pieces.push_back(piece);
    }
  drop_needless_branches(rec, walls, best, &pieces);
  bend_lines_for_branches(rec, made, walls, best, h, &pieces);
  rec->links.insert(rec->links.end(), pieces.begin(), pieces.end());
}

/* Where a line ends within 0.03 of another line without touching it (a
   junction's lines cut back or pulled off the walls by different amounts),
   a tool following them lifts and comes down again a few hundredths on:
   the end is set on the other line's nearest point, when the tool has as
   much room there as at the end (or h). A line hardly longer than its
   distance to the other leaves that line and stops (a stub): its end would
   only come back, and stays. */
void close_small_gaps(glyph_face_record *rec, double h) {
  std::vector<std::vector<V3> *> lines;
  for (edge_ref r : curve_edges(rec)) lines.push_back(&at(rec, r).centre);
  for (auto &link : rec->links) lines.push_back(&link);
  std::vector<const std::vector<V3> *> seen(lines.begin(), lines.end());
  // Twice: an end set on its neighbour brings that neighbour's end, at a
  // waist where two lines pass each other, within reach in its turn.
  for (int round = 0; round < 2; ++round)
    for (size_t l = 0; l < lines.size(); ++l)
      for (int end = 0; end < 2; ++end) {
        std::vector<V3> &c = *lines[l];
        V3 &p = end ? c.back() : c.front();
        V3 q{};
        const double d = distance_to_others(seen, l, p, &q);
        if (d > 1e-6 && d <= 0.03 && polyline_length(c) > 3 * d && room_at(rec, q) >= std::min(h, room_at(rec, p)))
          p = q;
      }
}

/* How much less near a wall sample the tool may come for a piece of the
   pass taken away as needless. */
const double kStubGain = 0.005;

/* How far the tool following the face's curves falls short of each target
   beyond the best a pass could do there. */
std::vector<double> pass_shortfalls(glyph_face_record *rec, const wall_targets &targets) {
  const discs_along_x pass = along_x(pass_discs(rec));
  std::vector<double> out;
  for (size_t i = 0; i < targets.samples.size(); ++i) out.push_back(reached_by(*targets.samples[i], pass) - targets.ideal[i]);
  return out;
}

/* Whether the shortfalls now leave some target more than kStubGain less
   near than before (nearer than the best a pass could do counting as the
   best). */
bool loses_reach(const std::vector<double> &now, const std::vector<double> &before) {
  for (size_t i = 0; i < now.size(); ++i)
    if (now[i] > std::max(before[i], 0.0) + kStubGain) return true;
  return false;
}

/* The face's lines: the edges' own, then the links; *edges is set to how
   many of them are the edges'. */
std::vector<std::vector<V3> *> face_lines(glyph_face_record *rec, size_t *edges) {
  std::vector<std::vector<V3> *> lines;
  for (edge_ref r : curve_edges(rec)) lines.push_back(&at(rec, r).centre);
  *edges = lines.size();
  for (auto &link : rec->links) lines.push_back(&link);
  return lines;
}

/* Two curves of one stroke may stop a little short of each other (their
   centre polylines run on parallel without meeting, a bowl's line and
   the waist's beside it): the tool lifts and comes down again a tenth
   of a millimetre on. Ends touching no other line (within 0.01), nearest
   pairs first, each end once, are joined by a straight link when they
   lie no more than the tool's radius half apart and the tool has as much
   room all the way as at either end (or h). */
void join_facing_ends(glyph_face_record *rec, double half, double h) {
  size_t edges = 0;
  const std::vector<std::vector<V3> *> lines = face_lines(rec, &edges);
  const std::vector<const std::vector<V3> *> seen(lines.begin(), lines.end());
  std::vector<std::pair<size_t, V3>> free_ends;   // the line and the end
  for (size_t l = 0; l < lines.size(); ++l) {
    V3 q{};
    if (lines[l]->size() < 2) continue;
    for (const V3 &p : {lines[l]->front(), lines[l]->back()})
      if (on_floor(rec, p) && distance_to_others(seen, l, p, &q) > 0.01) free_ends.push_back({l, p});
  }
  std::vector<std::pair<double, std::pair<size_t, size_t>>> pairs;
  for (size_t i = 0; i < free_ends.size(); ++i)
    for (size_t j = i + 1; j < free_ends.size(); ++j) {
      const V3 &a = free_ends[i].second, &b = free_ends[j].second;
      const double d = dist(a, b);
      if (free_ends[i].first == free_ends[j].first || d > half) continue;
      if (least_room_between(rec, a, b) >= std::min(h, std::min(room_at(rec, a), room_at(rec, b))))
        pairs.push_back({d, {i, j}});
    }
  std::sort(pairs.begin(), pairs.end(), [](const std::pair<double, std::pair<size_t, size_t>> &x,
                                           const std::pair<double, std::pair<size_t, size_t>> &y) {
    return x.first < y.first;
  });
  std::vector<char> used(free_ends.size(), 0);
  for (const auto &p : pairs) {
    const size_t i = p.second.first, j = p.second.second;
    if (used[i] || used[j]) continue;
    used[i] = used[j] = 1;
    rec->links.push_back({free_ends[i].second, free_ends[j].second});
  }
}

/* A line shorter than the tool's radius half with an end free (touching no
   other line, within 0.01) and no other line's end hanging on it alone
   moves the tool out and back by less than its
   own radius: it cuts next to nothing the tool has not cut from where the
   line leaves the others, and a lone one is a plunge. Shortest first,
   each is dropped when the tool comes no more than kStubGain less near any
   wall sample without it (nearer than the best a pass could do counts as
   the best): a stub that brings the tool nearer a wall by more stays.
   A link with an end free (a branch, a piece carried on from an end) is
   judged so however long: one made for walls the branches and bends made
   after it reach as well (a serif's foot branched into from the stem and
   then given a line of its own) only adds motion. The edges' own lines
   stay, short ones apart. */
bool drop_stubs(glyph_face_record *rec, const std::vector<std::vector<wall_disc_sample>> &walls, double half) {
  size_t edges = 0;
  std::vector<std::vector<V3> *> lines = face_lines(rec, &edges);
  std::vector<const std::vector<V3> *> seen(lines.begin(), lines.end());
  // Another line's end on it and on no third line, the other end of that
  // line on no third line either: the stub joins that line to the rest.
  // One whose other end meets the rest only ends on the stub.
  const auto carries_an_end = [&](size_t l) {
    const std::vector<const std::vector<V3> *> only = {lines[l]};
    for (size_t o = 0; o < lines.size(); ++o) {
      if (o == l || lines[o]->size() < 2) continue;
      std::vector<const std::vector<V3> *> third;
      for (size_t t = 0; t < lines.size(); ++t)
        if (t != l && t != o) third.push_back(lines[t]);
      const V3 ends[2] = {lines[o]->front(), lines[o]->back()};
      for (int e = 0; e < 2; ++e) {
        V3 q{};
        if (distance_to_others(only, 1, ends[e], &q) <= 0.01 &&
            distance_to_others(third, third.size(), ends[e], &q) > 0.01 &&
            distance_to_others(third, third.size(), ends[1 - e], &q) > 0.01)
          return true;
      }
    }
    return false;
  };
  std::vector<size_t> stubs;
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::vector<V3> &c = *lines[l];
    V3 q{};
    if (c.size() >= 2 && (polyline_length(c) < half || l >= edges) &&
        (distance_to_others(seen, l, c.front(), &q) > 0.01 || distance_to_others(seen, l, c.back(), &q) > 0.01))
      stubs.push_back(l);
  }
  if (stubs.empty()) return false;
  std::sort(stubs.begin(), stubs.end(),
            [&](size_t a, size_t b) { return polyline_length(*lines[a]) < polyline_length(*lines[b]); });
  const wall_targets targets = targets_of(walls, best_discs(walls, half));
  std::vector<double> before = pass_shortfalls(rec, targets);
  bool dropped = false;
  for (size_t l : stubs) {
    if (carries_an_end(l)) continue;
    const std::vector<V3> kept = *lines[l];
    lines[l]->clear();
    const std::vector<double> now = pass_shortfalls(rec, targets);
    if (loses_reach(now, before)) *lines[l] = kept;
    else before = now, dropped = true;
  }
  rec->links.erase(std::remove_if(rec->links.begin(), rec->links.end(),
                                  [](const std::vector<V3> &c) { return c.size() < 2; }),
                   rec->links.end());
  return dropped;
}

/* A link with a free end drawn through a junction's room may turn, on
   its last stretch, out of the way it was made for (the serif j's link up
   its stem, turned towards the serif's corner the line of the serif's own
   reaches): the tool runs out there and back for nothing. From the free
   end, each last straight stretch goes while every wall sample stays
   within kStubGain as near without it and no other line's end hangs on
   it. Whether anything went. */
bool trim_needless_tails(glyph_face_record *rec, const std::vector<std::vector<wall_disc_sample>> &walls, double half) {
  size_t edges = 0;
  std::vector<std::vector<V3> *> lines = face_lines(rec, &edges);
  std::vector<const std::vector<V3> *> seen(lines.begin(), lines.end());
  const wall_targets targets = targets_of(walls, best_discs(walls, half));
  std::vector<double> before;
  bool trimmed = false;
  for (size_t l = edges; l < lines.size(); ++l)
    for (int end = 0; end < 2; ++end) {
      std::vector<V3> &c = *lines[l];
      V3 q{};
      while (c.size() >= 3 && distance_to_others(seen, l, end ? c.back() : c.front(), &q) > 0.01) {
        const std::vector<V3> stretch = end ? std::vector<V3>(c.end() - 2, c.end()) : std::vector<V3>(c.begin(), c.begin() + 2);
        const V3 stays = end ? c[c.size() - 2] : c[1];
        bool carries = false;
        for (size_t o = 0; o < lines.size() && !carries; ++o) {
          if (o == l || lines[o]->empty()) continue;
          for (const V3 &e : {lines[o]->front(), lines[o]->back()})
            carries = carries || (distance_to_others({&stretch}, 1, e, &q) <= 0.01 && dist(e, stays) > 0.01);
        }
        if (carries) break;
        if (before.empty()) before = pass_shortfalls(rec, targets);
        const std::vector<V3> kept = c;
        if (end) c.pop_back();
        else c.erase(c.begin());
        const std::vector<double> now = pass_shortfalls(rec, targets);
        if (loses_reach(now, before)) {
          c = kept;
          break;
        }
        before = now, trimmed = true;
      }
    }
  return trimmed;
}

/* With the ends pulled back, the curves are made for a tool as wide as the
   thinnest stroke. Where strokes meet at a sharp corner, end in a point or
   narrow into a junction, the centre lines run nearer the walls than that
   tool can go: each such end is cut back to where it clears them (the
   corner's tip stays uncut, as it must by a round tool), and a line that
   nowhere clears them is dropped; so is the stretch of a line that passes
   too near on its way. The tool may come within four fifths of its radius
   of the walls: the widths measured across one stroke vary by as much
   along it. Then the open ends at junctions are linked, the ends that
   stop short of walls the tool still reaches are carried on, the walls
   still out of the tool's reach are branched into, and the rings so small
   that a tool of radius half sweeps them whole are broken, and the stubs
   and the links' last stretches that reach nothing are dropped; the search for links
   and the pieces carried on reach as far as the strokes are wide (stroke
   their half-width). */
void curves_off_walls_for(glyph_face_record *rec, const std::vector<std::vector<wall_disc_sample>> &walls, double stroke,
                          double half) {
  const double tolerance = 0.02, h = 0.8 * half;
  const std::vector<edge_ref> made = curve_edges(rec);
  for (edge_ref r : made) {
    std::vector<V3> &c = at(rec, r).centre;
    bool clear = true;
    for (int end = 0; end < 2 && clear; ++end) {
      std::reverse(c.begin(), c.end());
      const double need = std::max(thinnest_meeting_at(rec, c.back()) - tolerance, h);
      if (need > 0) clear = pull_back_last(rec, &c, need);
    }
    if (!clear) c.clear();
  }
  std::vector<edge_ref> kept;
  for (edge_ref r : made) {
    std::vector<V3> &c = at(rec, r).centre;
    if (h > 0 && c.size() >= 2) {
      std::vector<std::vector<V3>> pieces = clear_pieces(rec, c, h);
      // A slot hardly wider than the tool every way (the dot of an i)
      // leaves a line too short to count as a piece, all of it clear of
      // the walls: it stays, so that the tool goes down there.
      if (pieces.empty() && c.size() >= 2 && least_room_along(rec, c) >= h) pieces.push_back(c);
      // The longest piece stays the edge's; the others are made as links.
      std::sort(pieces.begin(), pieces.end(), [](const std::vector<V3> &x, const std::vector<V3> &y) {
        return polyline_length(x) > polyline_length(y);
      });
      c = pieces.empty() ? std::vector<V3>() : pieces[0];
      for (size_t k = 1; k < pieces.size(); ++k) rec->links.push_back(pieces[k]);
    }
    if (c.size() >= 2) kept.push_back(r);
  }
  if (h > 0) link_open_ends(rec, kept, 2 * stroke, h);
  if (h > 0) carry_ends_on(rec, kept, stroke, h);
  if (h > 0) branch_towards_missed_walls(rec, kept, walls, half, h);
  if (h > 0) break_swept_rings(rec, kept, half);
  if (h > 0) close_small_gaps(rec, h);
  // Twice: a line dropped frees the end of one that ended on it, a stub
  // in its turn, or an end beside another line to be set on it.
  if (h > 0 && drop_stubs(rec, walls, half)) drop_stubs(rec, walls, half), close_small_gaps(rec, h);
  if (h > 0 && trim_needless_tails(rec, walls, half)) drop_stubs(rec, walls, half);
  if (h > 0) join_facing_ends(rec, half, h);
}

/* The lines kept off the walls for a tool as wide as the thinnest stroke
   (half-width stroke). A neck the lines must pass to join (where an arch
   narrows into its stem) is part of the strokes too: where it is more than
   a tenth thinner than the thinnest stroke (less is no more than the
   strokes' widths vary along them), the tool is as wide as the neck, so
   that the links pass its middle; the search for them and the pieces
   carried on still reach as far as the strokes are wide. The lines kept
   for the stroke's width, whose links go round the neck's sides, may reach
   more of the walls beside it (the waist of an 8 whose bowls meet at a
   slant): the way that misses fewer of them is kept. The half-width of
   the tool the kept way was made for is returned. */
double curves_off_walls_by_stroke(glyph_face_record *rec, const std::vector<std::vector<wall_disc_sample>> &walls,
                                  double stroke) {
  const double neck = neck_room(rec, stroke);
  if (!(neck < 0.9 * stroke)) return curves_off_walls_for(rec, walls, stroke, stroke), stroke;
  glyph_face_record by_stroke = *rec;
  curves_off_walls_for(rec, walls, stroke, neck);
  curves_off_walls_for(&by_stroke, walls, stroke, stroke);
  if (walls_missed(&by_stroke, walls, neck) >= walls_missed(rec, walls, neck)) return neck;
  *rec = by_stroke;
  return stroke;
}

/* Whether a tool of radius half following the curves of one misses clearly
   fewer of the walls than one following those of other: three quarters as
   many or fewer (the counts come from samples every 0.05 on the outline
   points, and two ways that cut alike differ by a few of them). */
bool clearly_fewer_missed(glyph_face_record *one, glyph_face_record *other,
                          const std::vector<std::vector<wall_disc_sample>> &walls, double half) {
  return 4 * walls_missed(one, walls, half) <= 3 * walls_missed(other, walls, half);
}

/* The lines kept off the walls; the half-width of the tool they were made
   for. A thin stretch of wall running on for
   less than two median stroke widths is taken for a taper and sized
   nothing; one that runs on for one and a half to two is a serif's foot
   or a numeral's flag as often as a tail (the serif 1's foot and flag
   stand so against its stem, and the tool sized on the stem leaves them
   without a line). Where the stroke measured with such stretches kept is
   thinner, the lines are made for that tool too, and the way that misses
   fewer walls a tool that thin could reach is kept, when it misses
   clearly fewer: a letter whose thin stretches are tapers (the serif h's
   and m's arch shoulders) keeps its lines for the stem. */
double keep_curves_off_walls(glyph_face_record *rec, const std::vector<std::vector<wall_disc_sample>> &walls) {
  const double stroke = thinnest_stroke_half_width(walls, 2), with_short = thinnest_stroke_half_width(walls, 1.5);
  if (!(with_short < stroke)) return curves_off_walls_by_stroke(rec, walls, stroke);
  glyph_face_record thinner = *rec;
  const double half = curves_off_walls_by_stroke(rec, walls, stroke);
  const double thin_half = curves_off_walls_by_stroke(&thinner, walls, with_short);
  const double judged = std::min(half, thin_half);
  if (!clearly_fewer_missed(&thinner, rec, walls, judged)) return half;
  *rec = thinner;
  return thin_half;
}

/* ---- Curves -------------------------------------------------------------------------------------- */

tag_t create_centre_curve(const outline_edge_record &e) {
  tag_t curve = NULL_TAG;
  if (e.straight) {
    UF_CURVE_line_t l;
    for (int k = 0; k < 3; ++k) l.start_point[k] = e.centre[0][k], l.end_point[k] = e.centre[1][k];
    if (UF_CALL(UF_CURVE_create_line(&l, &curve)) != 0) return NULL_TAG;
    return curve;
  }
  std::vector<UF_CURVE_pt_slope_crvatr_t> pts(e.centre.size());
  for (size_t i = 0; i < e.centre.size(); ++i) {
    std::memset(&pts[i], 0, sizeof pts[i]);
    for (int k = 0; k < 3; ++k) pts[i].point[k] = e.centre[i][k];
    pts[i].slope_type = pts[i].crvatr_type = -1;
  }
  if (UF_CALL(UF_CURVE_create_spline_thru_pts(3, 0, static_cast<int>(pts.size()), pts.data(), NULL, 1, &curve)) != 0)
    return NULL_TAG;
  return curve;
}

/* The curves of the face: one line or spline for each edge curve_edges()
   names, then a line for each link; all in the colour. Every edge met
   marks its partners done, as the curves are made. */
void create_face_curves(glyph_face_record *rec, int colour) {
  for (edge_ref r : curve_edges(rec)) {
    outline_edge_record &e = at(rec, r);
    e.curve = create_centre_curve(e);
    if (e.curve != NULL_TAG) UF_CALL(UF_OBJ_set_color(e.curve, colour));
  }
  for (glyph_loop &loop : rec->loops)
    for (outline_edge_record &e : loop.edges) {
      if (e.done && !e.forced) continue;
      for (tag_t t : e.partners) {
        edge_ref r = edge_by_tag(rec, t);
        if (r.found()) at(rec, r).done = true;
      }
    }
  for (const auto &link : rec->links)
    for (size_t k = 1; k < link.size(); ++k) {
      UF_CURVE_line_t l;
      for (int c = 0; c < 3; ++c) l.start_point[c] = link[k - 1][c], l.end_point[c] = link[k][c];
      tag_t line = NULL_TAG;
      if (UF_CALL(UF_CURVE_create_line(&l, &line)) == 0) UF_CALL(UF_OBJ_set_color(line, colour));
    }
}

/* ---- Faces ------------------------------------------------------------------------------------------ */

bool is_slot_bottom(tag_t face, double depth) {
  int type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0 || type != UF_MODL_PLANAR_FACE) return false;
  V3 c{}, n{};
  if (!MY_ask_face_mid_point_normal(face, c.data(), n.data())) return false;
  uf_list_p_t adjacent = nullptr;
  if (UF_CALL(UF_MODL_ask_adjac_faces(face, &adjacent)) != 0) return false;
  int count = 0;
  UF_CALL(UF_MODL_ask_list_count(adjacent, &count));
  bool ok = count > 1;
  for (int i = 0; i < count && ok; ++i) {
    tag_t other = NULL_TAG;
    uf_list_p_t edges = nullptr;
    if (UF_CALL(UF_MODL_ask_list_item(adjacent, i, &other)) != 0 ||
        UF_CALL(UF_MODL_ask_face_edges(other, &edges)) != 0)
      continue;
    int ne = 0;
    UF_CALL(UF_MODL_ask_list_count(edges, &ne));
    for (int k = 0; k < ne && ok; ++k) {
      tag_t edge = NULL_TAG;
      double a[3], b[3];
      int verts = 0;
      if (UF_CALL(UF_MODL_ask_list_item(edges, k, &edge)) != 0 ||
          UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &verts)) != 0 || verts != 2)
        continue;
      for (const double *v : {a, b}) {
        const V3 p = {v[0], v[1], v[2]};
        const double h = dot(sub(p, c), n);
        if (std::fabs(h) > depth || (std::fabs(h) > 0.01 && !(h > 0))) ok = false;
      }
    }
    UF_CALL(UF_MODL_delete_list(&edges));
  }
  UF_CALL(UF_MODL_delete_list(&adjacent));
  return ok;
}

/* The face frame: X from the middle towards the face's point at (0, 0); when
   that point is the middle, along the first outline segment. */
bool face_frame(tag_t face, glyph_face_record *rec) {
  double param[2] = {0, 0}, point[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) != 0) {
    message("查询面的属性失败!");
    return false;
  }
  V3 x{};
  if (!unit(sub({point[0], point[1], point[2]}, rec->origin), &x)) {
    uf_list_p_t edges = nullptr;
    tag_t edge = NULL_TAG;
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    int verts = 0;
    if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) == 0) {
      if (UF_CALL(UF_MODL_ask_list_item(edges, 0, &edge)) == 0) UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &verts));
      UF_CALL(UF_MODL_delete_list(&edges));
    }
    V3 d = sub({b[0], b[1], b[2]}, {a[0], a[1], a[2]});
    d = sub(d, mul(rec->normal, dot(d, rec->normal)));
    if (!unit(d, &x)) {
      // Any direction across the normal will do for the frame.
      V3 any = std::fabs(rec->normal[0]) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0};
      unit(cross(rec->normal, any), &x);
    }
  }
  V3 y{};
  unit(cross(rec->normal, x), &y);
  for (int k = 0; k < 3; ++k) rec->frame[k] = x[k], rec->frame[3 + k] = y[k], rec->frame[6 + k] = rec->normal[k];
  return true;
}

}  // namespace

int segment_cross_point(const glyph_v3 &p1, const glyph_v3 &p2, const glyph_v3 &q1, const glyph_v3 &q2, glyph_v3 *x) {
  V3 u{}, v{};
  if (!unit(sub(p2, p1), &u) || !unit(sub(q2, q1), &v)) return 0;
  const V3 w = cross(u, v);
  if (dot(w, w) <= 0.0001) return 0;
  // Closest points of the two lines: p1 + s u and q1 + t v.
  const V3 r = sub(p1, q1);
  const double b = dot(u, v), d = dot(u, r), e = dot(v, r), den = 1 - b * b;
  const double s = (b * e - d) / den, t = (e - b * d) / den;
  const V3 x1 = add(p1, mul(u, s)), x2 = add(q1, mul(v, t));
  if (!same(x1, x2, 0.01)) return 0;
  if (!(s > 0) || s > dist(p1, p2) || !(t > 0) || t > dist(q1, q2)) return 0;
  *x = mul(add(x1, x2), 0.5);
  return 1;
}

double typical_width(std::vector<double> samples) {
  if (samples.empty()) return 0;
  if (samples.size() == 1) return samples[0];
  std::sort(samples.begin(), samples.end());
  const size_t j = samples.size();
  return samples[j / 2 - 1];
}


/* The centre points from the widths measured (typical width a), their
   gaps, junctions and ends completed; with tapers, straight walls whose
   discs grow evenly along them centred on those discs. How many walls
   were so centred. */
int centres_from_widths(glyph_face_record *rec, double a, int retract_ends, bool tapers) {
  int tapered = 0;
  for (size_t l = 0; l < rec->loops.size(); ++l)
    for (size_t e = 0; e < rec->loops[l].edges.size(); ++e)
      tapered += build_edge_centre_points(rec, static_cast<int>(l), static_cast<int>(e), a, tapers);
  if (rec->loops[0].edges.empty()) return tapered;
  bridge_centre_gaps(rec);
  mark_secondary(rec);
  complete_centre_junctions(rec, a, retract_ends);
  longest_inward_chord(rec);
  return tapered;
}

/* With the ends pulled back, the lines are kept off the walls. A tapering
   stroke's walls (the serif 1's flag) are centred on their discs only in
   a second build, kept when it misses clearly fewer walls: the same rule
   moves the short stretches of serif brackets and of walls between
   junctions, where the lines made from the widths serve as well or
   better (the serif d's top serif). */
void compute_face_centres(glyph_face_record *rec, int retract_ends) {
  if (rec->loops.empty()) return;
  for (size_t l = 0; l < rec->loops.size(); ++l)
    for (size_t e = 0; e < rec->loops[l].edges.size(); ++e)
      measure_opposite_widths(rec, static_cast<int>(l), static_cast<int>(e));
  std::vector<double> samples;
  for (const outline_edge_record &e : rec->loops[0].edges)
    for (const outline_point_record &p : e.points)
      if (!p.width.empty() && samples.size() < GLYPH_WIDTH_SAMPLES_MAX) samples.push_back(smallest_entry(p));
  const double a = typical_width(samples);
  glyph_face_record tapered = *rec;
  centres_from_widths(rec, a, retract_ends, false);
  if (!retract_ends || rec->loops[0].edges.empty()) return;
  const std::vector<std::vector<wall_disc_sample>> walls = wall_disc_samples(rec);
  const double half = keep_curves_off_walls(rec, walls);
  if (centres_from_widths(&tapered, a, retract_ends, true) == 0) return;
  const double taper_half = keep_curves_off_walls(&tapered, walls);
  if (clearly_fewer_missed(&tapered, rec, walls, std::min(half, taper_half))) *rec = tapered;
}

int build_glyph_midcurves(const tag_t *faces, int count, int mode, const glyph_build_settings &settings,
                          std::vector<glyph_face_record> *results) {
  results->clear();
  std::vector<tag_t> bottoms;
  for (int i = 0; i < count; ++i)
    if (mode == 0 || is_slot_bottom(faces[i], settings.depth)) bottoms.push_back(faces[i]);
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  for (tag_t face : bottoms) {
    glyph_face_record rec;
    rec.face = face;
    if (!MY_ask_face_mid_point_normal(face, rec.origin.data(), rec.normal.data())) {
      message("查询面的属性失败!");
      return 0;
    }
    if (!face_frame(face, &rec)) return 0;
    if (!read_face_loop_points(face, &rec)) return 0;
    set_loop_inner_side_flags(&rec);
    compute_face_centres(&rec, settings.retract_ends);
    create_face_curves(&rec, settings.colour);
    results->push_back(rec);
  }
  return 1;
}
