/* The single-stroke centre curves of engraved lettering: for each slot
   bottom face, the outline edges with the widths measured across the slot
   to their opposite walls, centre points half a width inward, the joins,
   gaps, junctions and stroke ends completed, and one line or spline per
   pair of opposite walls. The records of the last build stay for the
   curve tools of the command (the offset tool reads their faces). */
#ifndef KX_GLYPH_MIDCURVES_H
#define KX_GLYPH_MIDCURVES_H

#include <array>
#include <vector>

#include "uf_defs.h"

typedef std::array<double, 3> glyph_v3;
typedef std::array<double, 2> glyph_v2;

/* Plain vector arithmetic of the computation and the curve tools. */
namespace glyph_vec {
inline glyph_v3 sub(const glyph_v3 &a, const glyph_v3 &b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline glyph_v3 add(const glyph_v3 &a, const glyph_v3 &b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline glyph_v3 mul(const glyph_v3 &a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
inline double dot(const glyph_v3 &a, const glyph_v3 &b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline glyph_v3 cross(const glyph_v3 &a, const glyph_v3 &b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
}  // namespace glyph_vec

/* Limits of the records: inner loops a face keeps, partners of an edge and
   widths of a point, width samples of the typical width, points a spline
   is made through. */
enum { GLYPH_INNER_LOOPS_MAX = 100, GLYPH_PARTNERS_MAX = 50, GLYPH_WIDTH_SAMPLES_MAX = 2000,
       GLYPH_SPLINE_POINTS_MAX = 500 };

/* An outline point with the widths measured from it, each against the edge
   whose tag stands beside it. */
struct outline_point_record {
  glyph_v3 p{};
  std::vector<double> width;
  std::vector<tag_t> against;
};

struct outline_edge_record {
  tag_t edge = NULL_TAG;
  tag_t curve = NULL_TAG;      // the centre curve made from this edge
  bool straight = false, done = false, secondary = false, forced = false;
  std::vector<tag_t> partners; // the edges opposite across the slot
  std::vector<outline_point_record> points;
  std::vector<glyph_v3> centre;
  // The wall as the tool meets it: a curved edge's points at a tenth of the
  // outline points' chordal tolerance, in the same order (a straight edge
  // keeps its two points). The room a tool has is measured against it.
  std::vector<glyph_v3> wall;
};

struct glyph_loop {
  std::vector<outline_edge_record> edges;
  std::vector<glyph_v2> chain;   // the outline in the face frame
  int inner_side = 1;            // 1: the inward side of its segments is d x N
  bool outer = false;
};

struct glyph_face_record {
  tag_t face = NULL_TAG;
  glyph_v3 normal{}, origin{};
  double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<glyph_loop> loops;   // [0] the outer loop (empty edges when none)
  std::vector<std::vector<glyph_v3>> links;   // lines carried on through junctions to other lines
};

/* What the build needs of the command: the colour of the curves, the
   lettering depth and the stroke-end retraction switch. */
struct glyph_build_settings {
  int colour = 212;
  double depth = 1.0;
  int retract_ends = 0;
};

/* Builds the centre curves of the faces: mode 1 keeps the slot bottoms
   among lettering faces (planar faces whose neighbours rise at most depth
   above them), mode 0 takes every face as a slot bottom. The previous
   results are replaced. 1 when every face was processed, 0 when the build
   stopped at a failure (after its message; faces done before keep their
   curves). */
int build_glyph_midcurves(const tag_t *faces, int count, int mode, const glyph_build_settings &settings,
                          std::vector<glyph_face_record> *results);

/* ---- Steps without the host, also for the tests ------------------------------------ */

/* The crossing of segments P1P2 and Q1Q2: 1 and the midpoint of the two
   closest points when they agree within 0.01, lie strictly ahead of P1 and
   Q1 and no farther than P2 and Q2; 0 for parallel or missing segments. */
int segment_cross_point(const glyph_v3 &p1, const glyph_v3 &p2, const glyph_v3 &q1, const glyph_v3 &q2, glyph_v3 *x);

/* The typical width of a set of smallest widths: the value at j/2 - 1 of
   the j values sorted (a single value itself, none 0). */
double typical_width(std::vector<double> samples);

/* Centre points of one face record (widths, centre points, completion);
   creates no curve. For the tests and the build. */
void compute_face_centres(glyph_face_record *rec, int retract_ends);

#endif
