// Numbers, points and vectors: coordinate maps, tolerance tests, unit vectors,
// the crossing of two segments, the point-in-loop test, the option-list
// splitter and the rounding and formatting of values.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "my_func.h"

// Turns points between coordinate systems, compares and measures them, and turns numbers and
// option lists into fields and text. Two paths run through several functions: a point between two
// systems goes by way of absolute coordinates, and the loop test builds on the segment crossing,
// which builds on the unit vector, cross product and tolerance helpers. The rounding and
// formatting calls share one text routine, so a rounded number and its printed form agree. Vector
// results are built in a local array and copied out last, so out may be the same array as an
// input.
int MY_map_point_abs_to_csys(const double origin[3], const double m[9], const double point[3], double out[3]) {
  const double d[3] = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = m[3 * i] * d[0] + m[3 * i + 1] * d[1] + m[3 * i + 2] * d[2];
  std::memcpy(out, r, sizeof r);
  return 1;
}

// Inverse of MY_map_point_abs_to_csys as long as the rows of m are perpendicular unit axes: it
// multiplies by the columns of m, then adds the origin.
int MY_map_point_csys_to_abs(const double origin[3], const double m[9], const double point[3], double out[3]) {
  double r[3];
  for (int j = 0; j < 3; ++j) r[j] = m[j] * point[0] + m[3 + j] * point[1] + m[6 + j] * point[2] + origin[j];
  std::memcpy(out, r, sizeof r);
  return 1;
}

int MY_map_point_csys_to_csys(const double origin1[3], const double matrix1[9], const double point[3],
                              const double origin2[3], const double matrix2[9], double out[3]) {
  double abs_point[3];
  MY_map_point_csys_to_abs(origin1, matrix1, point, abs_point);
  return MY_map_point_abs_to_csys(origin2, matrix2, abs_point, out);
}

int MY_map_vector_abs_to_csys(const double m[9], const double v[3], double out[3]) {
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = m[3 * i] * v[0] + m[3 * i + 1] * v[1] + m[3 * i + 2] * v[2];
  std::memcpy(out, r, sizeof r);
  return 1;
}

// Both bounds are included: a = 1, b = 1.5, tol = 0.5 answers 1. A NaN or a negative tol answers
// 0.
int MY_equal_in_tol(double a, double b, double tol) { return (a - tol <= b && b <= a + tol) ? 1 : 0; }

// Tests a box, not a sphere: points tol apart on all three axes match, though their distance is
// about 1.73 tol.
int MY_same_point_in_tol(const double p[3], const double q[3], double tol) {
  return (MY_equal_in_tol(p[0], q[0], tol) && MY_equal_in_tol(p[1], q[1], tol) && MY_equal_in_tol(p[2], q[2], tol))
             ? 1
             : 0;
}

double MY_double_abs(double x) { return x >= 0 ? x : -x; }

double MY_point_dist(const double p[3], const double q[3]) {
  const double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void MY_cross_product(const double a[3], const double b[3], double out[3]) {
  const double r[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  std::memcpy(out, r, sizeof r);
}

namespace {

const char *const kNotAVector = "计算向量的模错误，模为0, 不为一个向量。";
constexpr double kShortestVector = 0.001;

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

// On a length below 0.001 the user gets a message box and out keeps its old content, so callers
// must look at the result or test the length first.
int MY_unit_vector(const double v[3], double out[3]) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len < kShortestVector) {
    MY_show_message(kNotAVector);
    return 0;
  }
  const double r[3] = {v[0] / len, v[1] / len, v[2] / len};
  std::memcpy(out, r, sizeof r);
  return 1;
}

int MY_unit_vector_2d(const double v[2], double out[2]) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  if (len < kShortestVector) {
    MY_show_message(kNotAVector);
    return 0;
  }
  const double r[2] = {v[0] / len, v[1] / len};
  std::memcpy(out, r, sizeof r);
  return 1;
}

// Compares positions along direction only; sideways offset is ignored. The tolerance is a true
// distance only for a unit direction: one of length 2 doubles the difference.
int MY_same_projection(const double p[3], const double direction[3], const double q[3], double tol) {
  return MY_equal_in_tol(dot(direction, p), dot(direction, q), tol);
}

// Answers 1 with the crossing in out; 0 with out untouched when the segments are nearly parallel,
// pass each other by more than tol, or meet beyond an end.
int MY_line_line_closest(const double p1[3], const double p2[3], const double q1[3], const double q2[3], double tol,
                         double out[3]) {
  double d1[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  double d2[3] = {q2[0] - q1[0], q2[1] - q1[1], q2[2] - q1[2]};
  MY_unit_vector(d1, d1);   // a too short segment leaves t near 0 below
  MY_unit_vector(d2, d2);
  double n[3];
  MY_cross_product(d1, d2, n);
  // For unit directions t is the squared sine of the angle between them, so lines within about
  // 0.57 degrees count as parallel. The return also keeps the divisions by t away from zero.
  const double t = dot(n, n);
  if (MY_equal_in_tol(t, 0.0, 0.0001)) return 0;
  const double w[3] = {q1[0] - p1[0], q1[1] - p1[1], q1[2] - p1[2]};
  double wd2[3], wd1[3];
  MY_cross_product(w, d2, wd2);
  MY_cross_product(w, d1, wd1);
  // Distances along each line to its nearest point. From (0,0,0) to (4,0,0) against (1,-1,0) to
  // (1,1,0): n = (0,0,1), t = 1, s = 1 and u = 1, so both points are (1,0,0).
  const double s = dot(wd2, n) / t, u = dot(wd1, n) / t;
  double x1[3], x2[3];
  for (int i = 0; i < 3; ++i) {
    x1[i] = p1[i] + s * d1[i];
    x2[i] = q1[i] + u * d2[i];
  }
  for (int i = 0; i < 3; ++i)
    if (!MY_equal_in_tol(x1[i], x2[i], tol)) return 0;
  // The solution is for endless lines; these four tests cut it to the segments, letting each end
  // overrun by tol.
  const double e1[3] = {x1[0] - p1[0], x1[1] - p1[1], x1[2] - p1[2]};
  if (!(dot(e1, d1) > -tol)) return 0;
  if (MY_point_dist(x1, p1) > MY_point_dist(p2, p1) + tol) return 0;
  const double e2[3] = {x2[0] - q1[0], x2[1] - q1[1], x2[2] - q1[2]};
  if (!(dot(e2, d2) > -tol)) return 0;
  if (MY_point_dist(x2, q1) > MY_point_dist(q2, q1) + tol) return 0;
  for (int i = 0; i < 3; ++i) out[i] = (x1[i] + x2[i]) / 2.0;
  return 1;
}

namespace {

constexpr double kShortestLoopEdge = 0.03;
constexpr double kRayLength = 20000.0;
constexpr double kRayCrossTol = 0.002;

// A node is passed over when it lies within a of the previous point, or when
// the edge to it is no longer than 0.03 or than a.
bool skip_node(const point_loop_node *node, const double prev[2], double a) {
  if (MY_equal_in_tol(node->x, prev[0], a) && MY_equal_in_tol(node->y, prev[1], a)) return true;
  const double ex = node->x - prev[0], ey = node->y - prev[1];
  const double len = std::sqrt(ex * ex + ey * ey);
  return !(len > kShortestLoopEdge) || !(len > a);
}

const point_loop_node *last_node(const point_loop_node *loop) {
  while (loop->next) loop = loop->next;
  return loop;
}

}  // namespace

// Answers 2 on a node or edge, 1 inside, 0 outside or for fewer than three nodes. a is a distance
// tolerance, b compares the components of unit directions.
int MY_point_in_point_loop(const point_loop_node *loop, const double point[2], double a, double b) {
  int nodes = 0;
  for (const point_loop_node *n = loop; n && nodes < 3; n = n->next) ++nodes;
  if (nodes < 3) return 0;

  for (const point_loop_node *n = loop; n; n = n->next)
    if (MY_equal_in_tol(n->x, point[0], a) && MY_equal_in_tol(n->y, point[1], a)) return 2;

  const point_loop_node *last = last_node(loop);
  // Starting from the last node makes the first step the closing edge. A loop that repeats its
  // first node at the end works too, as that zero-length edge is skipped.
  double prev[2] = {last->x, last->y};
  for (const point_loop_node *n = loop; n; n = n->next) {
    // A skipped node leaves prev alone, so the next edge starts at the last node kept.
    if (skip_node(n, prev, a)) continue;
    const double e[2] = {n->x - prev[0], n->y - prev[1]};
    const double q[2] = {point[0] - prev[0], point[1] - prev[1]};
    const double len = std::sqrt(e[0] * e[0] + e[1] * e[1]);
    double ue[2], uq[2];
    // The point is on the edge when it lies in the same direction from prev and no farther than
    // the edge's length plus a. Its distance is tested before the unit vector call, which would
    // otherwise open a message box for a point close to prev.
    if (MY_unit_vector_2d(e, ue) && std::sqrt(q[0] * q[0] + q[1] * q[1]) >= kShortestVector &&
        MY_unit_vector_2d(q, uq) && MY_equal_in_tol(ue[0], uq[0], b) && MY_equal_in_tol(ue[1], uq[1], b) &&
        std::sqrt(q[0] * q[0] + q[1] * q[1]) <= len + a)
      return 2;
    prev[0] = n->x;
    prev[1] = n->y;
  }

  const double ray_start[3] = {point[0], point[1], 0.0};
  // The ray runs at 45 degrees, 20000 along each axis; edges beyond its end are not met.
  const double ray_end[3] = {point[0] + kRayLength, point[1] + kRayLength * std::tan(M_PI / 4.0), 0.0};
  double recorded[FRAME_LOOP_CROSSINGS_MAX][3];
  int n_recorded = 0, crossings = 0;
  prev[0] = last->x;
  prev[1] = last->y;
  for (const point_loop_node *n = loop; n; n = n->next) {
    if (skip_node(n, prev, a)) continue;
    const double from[3] = {prev[0], prev[1], 0.0}, to[3] = {n->x, n->y, 0.0};
    double x[3];
    if (MY_line_line_closest(ray_start, ray_end, from, to, kRayCrossTol, x)) {
      bool seen = false;
      // Two edges sharing a node on the ray give the same point, which is counted once.
      for (int i = 0; i < n_recorded && !seen; ++i) seen = MY_same_point_in_tol(x, recorded[i], a) != 0;
      if (!seen) {
        ++crossings;
        if (n_recorded < FRAME_LOOP_CROSSINGS_MAX) std::memcpy(recorded[n_recorded++], x, sizeof x);
      }
    }
    prev[0] = n->x;
    prev[1] = n->y;
  }
  // Square (0,0) to (10,10): from (5,3) the ray meets only x = 10, at y = 8, so 1. From (-5,3) it
  // meets x = 0 and y = 10, two crossings, so 0.
  return (crossings % 2 == 1) ? 1 : 0;
}

// Empty fields are dropped: "a;;b;" gives "a" and "b", count 2. Null text gives count 0, fields
// beyond the limit are ignored, and unused entries of fields are not written.
void MY_split_semicolon_list(const char *text, char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE],
                             int *count) {
  int stored = 0;
  char field[FRAME_OPTION_FIELD_BUFSIZE];
  size_t len = 0;
  const size_t n = text ? std::strlen(text) : 0;
  for (size_t i = 0; i < n && stored < FRAME_OPTION_FIELDS; ++i) {
    const char c = text[i];
    if (c == ';') {
      if (len > 0) {
        field[len] = '\0';
        std::memcpy(fields[stored++], field, len + 1);
        len = 0;
      }
      continue;
    }
    if (len < FRAME_OPTION_FIELD_BUFSIZE - 1) field[len++] = c;   // a longer field keeps its first 255
    // The last field has no semicolon after it, so it is stored at the final character.
    if (i + 1 == n) {
      field[len] = '\0';
      std::memcpy(fields[stored++], field, len + 1);
    }
  }
  if (count) *count = stored;
}

namespace {

// "%f" of the value moved by half a unit of the last kept decimal away from
// zero, cut after n decimals (n above 4 counts as 4).
void rounded_text(double value, unsigned int n, char text[FRAME_NUMBER_TEXT_BUFSIZE]) {
  static const double half[] = {0.5, 0.05, 0.005, 0.0005, 0.00005};
  if (n > 4) n = 4;
  // 2.345 with n = 2 becomes 2.35, prints as "2.350000" and is cut to "2.35". The six printed
  // decimals absorb binary error just under the wanted digit.
  const double moved = value < 0 ? value - half[n] : value + half[n];
  std::snprintf(text, FRAME_NUMBER_TEXT_BUFSIZE, "%f", moved);
  if (char *point = std::strchr(text, '.')) {
    point[1 + n] = '\0';
  }
}

}  // namespace

double MY_round_to_decimals(double value, unsigned int n) {
  if (!std::isfinite(value)) return value;
  char text[FRAME_NUMBER_TEXT_BUFSIZE];
  rounded_text(value, n, text);
  return std::strtod(text, nullptr);
}

// out must have room for the whole text, up to FRAME_NUMBER_TEXT_BUFSIZE characters, and is also
// the return value.
char *MY_format_decimals(double value, unsigned int n, char *out) {
  char text[FRAME_NUMBER_TEXT_BUFSIZE];
  rounded_text(value, n, text);
  size_t len = std::strlen(text);
  if (len > 0 && text[len - 1] == '.') text[--len] = '\0';   // n = 0
  std::memcpy(out, text, len + 1);
  return out;
}

char *MY_format_decimals_trim(double value, unsigned int n, char *out) {
  MY_format_decimals(value, n, out);
  // Zeros are stripped only when a point is present, and the point stops the loop: 10 with n = 2
  // goes "10.00", "10.", "10", and keeps its own zero.
  if (n > 0 && std::strchr(out, '.')) {
    size_t len = std::strlen(out);
    while (len > 0 && out[len - 1] == '0') out[--len] = '\0';
    if (len > 0 && out[len - 1] == '.') out[--len] = '\0';
  }
  if (out[0] == '\0' || std::strcmp(out, "-") == 0) std::strcpy(out, "0");
  return out;
}
