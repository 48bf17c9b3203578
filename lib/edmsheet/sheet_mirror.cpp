/* The mirror-copy check: the electrodes of one layer are copies of one
   electrode; a copy whose body sits on its base mirrored has the same box
   but other margins between box and body. The reference is turned into each
   copy's burn direction and chamfer corner and the four margins across the
   burn direction are compared. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "sheet_steps.h"

namespace {

/* Copies of one layer compared at most. */
const size_t kLayerMax = 100;

struct Turn {
  char axis;     // 'X', 'Y' or 'Z'
  int angle;     // degrees
  int quadrant;  // change of the reference's chamfer quadrant: 0, +1, -1, +2
};

int direction_index(int dir) {
  switch (dir) {
    case 1: return 0;
    case -1: return 1;
    case 2: return 2;
    case -2: return 3;
    case 3: return 4;
    case -3: return 5;
    default: return -1;
  }
}

/* Row: the copy's direction; column: the reference's (1, -1, 2, -2, 3, -3). */
const Turn kTurns[6][6] = {
    {{'X', 0, 0}, {'X', 180, 0}, {'X', 270, 0}, {'X', 90, 2}, {'Y', 270, 1}, {'Y', 90, -1}},
    {{'X', 180, 0}, {'X', 0, 0}, {'X', 90, 0}, {'X', 270, 2}, {'Y', 90, -1}, {'Y', 270, 1}},
    {{'X', 90, 0}, {'X', 270, 0}, {'Z', 0, 0}, {'Z', 180, 0}, {'Z', 270, 0}, {'Z', 90, 0}},
    {{'X', 270, 2}, {'X', 90, 2}, {'Z', 180, 0}, {'Z', 0, 0}, {'Z', 90, 0}, {'Z', 270, 0}},
    {{'Y', 90, -1}, {'Y', 270, 1}, {'Z', 90, 0}, {'Z', 270, 0}, {'Z', 0, 0}, {'Z', 180, 0}},
    {{'Y', 270, 1}, {'Y', 90, -1}, {'Z', 270, 0}, {'Z', 90, 0}, {'Z', 180, 0}, {'Z', 0, 0}},
};

int changed_quadrant(int q, int change) { return ((q - 1 + change) % 4 + 4) % 4 + 1; }

/* The cross axes of a burn direction: axis index and sense (+1, or -1 for
   an axis written with a minus). */
struct Cross {
  int first, first_sense, second, second_sense;
};

Cross cross_axes(int dir) {
  switch (dir) {
    case 1: return {0, 1, 1, 1};
    case -1: return {0, 1, 1, -1};
    case 2: return {0, 1, 2, 1};
    case -2: return {0, -1, 2, 1};
    case 3: return {1, 1, 2, 1};
    default: return {1, -1, 2, 1};   // -3
  }
}

/* Margin between box and body on one side of an axis: the + side of the
   axis in its sense, or its - side. */
double margin(const double box_min[3], const double box_max[3], const double body_min[3], const double body_max[3],
              int axis, int sense, bool plus_side) {
  bool high = (sense > 0) == plus_side;
  return high ? box_max[axis] - body_max[axis] : body_min[axis] - box_min[axis];
}

/* The four margins in the order first+, second+, first-, second-. */
void margins(const double bmin[3], const double bmax[3], const double dmin[3], const double dmax[3], const Cross &c,
             double out[4]) {
  out[0] = margin(bmin, bmax, dmin, dmax, c.first, c.first_sense, true);
  out[1] = margin(bmin, bmax, dmin, dmax, c.second, c.second_sense, true);
  out[2] = margin(bmin, bmax, dmin, dmax, c.first, c.first_sense, false);
  out[3] = margin(bmin, bmax, dmin, dmax, c.second, c.second_sense, false);
}

void rotate_point(const double axis[3], double angle, const double p[3], double out[3]) {
  double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  double k[3] = {axis[0] / len, axis[1] / len, axis[2] / len};
  double a = angle * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  double dot = k[0] * p[0] + k[1] * p[1] + k[2] * p[2];
  double cross[3] = {k[1] * p[2] - k[2] * p[1], k[2] * p[0] - k[0] * p[2], k[0] * p[1] - k[1] * p[0]};
  for (int i = 0; i < 3; ++i) out[i] = p[i] * c + cross[i] * s + k[i] * dot * (1 - c);
}

void rotate_box(const double axis[3], double angle, const double lo[3], const double hi[3], double out_lo[3],
                double out_hi[3]) {
  double a[3], b[3];
  rotate_point(axis, angle, lo, a);
  rotate_point(axis, angle, hi, b);
  for (int i = 0; i < 3; ++i) {
    out_lo[i] = std::min(a[i], b[i]);
    out_hi[i] = std::max(a[i], b[i]);
  }
}

bool is_marked_mirror(const elec_edm_record *e) {
  int value = 0;
  return read_obj_int_att(e->elec_tag, "IS_MIRROR_ELEC", &value) == 1 && value == 1;
}

/* A copy's boxes and burn direction: along its own axes (burning along
   their Z) where its base stands along a turned frame, whose chamfer
   quadrant is numbered along them; else along the sheet frame's. */
struct CopyBoxes {
  double lo[3], hi[3], body_lo[3], body_hi[3];
  int dir;
};

CopyBoxes copy_boxes(const elec_edm_record *e) {
  CopyBoxes b;
  if (e->along_own_frame) {
    for (int i = 0; i < 3; ++i) {
      b.lo[i] = e->own_box_min[i], b.hi[i] = e->own_box_max[i];
      b.body_lo[i] = e->own_body_min[i], b.body_hi[i] = e->own_body_max[i];
    }
    b.dir = 1;
    return b;
  }
  sheet_box_of_elec(e, b.lo, b.hi);
  sheet_box_of_elec_body(e, b.body_lo, b.body_hi);
  b.dir = sheet_box_direction_of_elec(e);
  return b;
}

}  // namespace

int quadrant_turn_angle(int a, int b) {
  if (a == b) return 0;
  if ((a - b) % 2 == 0) return 180;
  return (a + 1 == b || (a == 4 && b == 1)) ? 90 : 270;
}

int rotate_elec_boxes(const elec_edm_record *rec, const double axis[3], double angle, double box_min[3],
                      double box_max[3], double body_min[3], double body_max[3]) {
  const CopyBoxes b = copy_boxes(rec);
  const double *lo = b.lo, *hi = b.hi, *body_lo = b.body_lo, *body_hi = b.body_hi;
  if (angle == 0 || angle == 360) {
    for (int i = 0; i < 3; ++i) {
      box_min[i] = lo[i], box_max[i] = hi[i];
      body_min[i] = body_lo[i], body_max[i] = body_hi[i];
    }
    return 1;
  }
  rotate_box(axis, angle, lo, hi, box_min, box_max);
  rotate_box(axis, angle, body_lo, body_hi, body_min, body_max);
  return 1;
}

int compare_layer_elec_margins(elec_edm_record *const *recs, int count) {
  const elec_edm_record *ref = recs[0];
  if (count < 2 || ref->chamfer_quadrant == 0) return 1;
  // Boxes and directions along the sheet frame's axes: in a turned frame
  // the records' boxes along the absolute axes are boxes taken round the
  // electrodes, whose margins do not turn with the copies.
  // An electrode along its own turned frame is compared along its own axes,
  // with copies that stand along theirs.
  const CopyBoxes r = copy_boxes(ref);
  int ri = direction_index(r.dir);
  for (int n = 1; n < count; ++n) {
    const elec_edm_record *e = recs[n];
    if (is_marked_mirror(e) || e->along_own_frame != ref->along_own_frame) continue;
    const CopyBoxes copy = copy_boxes(e);
    const int e_dir = copy.dir;
    int ei = direction_index(e_dir);
    if (ei < 0 || ri < 0) continue;
    if (e->chamfer_quadrant < 1 || e->chamfer_quadrant > 4) continue;
    const Turn &t = kTurns[ei][ri];
    double axis[3] = {t.axis == 'X' ? 1.0 : 0.0, t.axis == 'Y' ? 1.0 : 0.0, t.axis == 'Z' ? 1.0 : 0.0};
    double bmin[3], bmax[3], dmin[3], dmax[3];
    rotate_elec_boxes(ref, axis, t.angle, bmin, bmax, dmin, dmax);
    int q = changed_quadrant(ref->chamfer_quadrant, t.quadrant);
    int k = quadrant_turn_angle(q, e->chamfer_quadrant) / 90;
    Cross c = cross_axes(e_dir);
    double rm[4], em[4];
    margins(bmin, bmax, dmin, dmax, c, rm);
    margins(copy.lo, copy.hi, copy.body_lo, copy.body_hi, c, em);
    for (int i = 0; i < 4; ++i)
      if (!MY_equal_in_tol(rm[i], em[(i + k) % 4], 0.02)) return 0;
  }
  return 1;
}

int check_layer_mirror_elec(elec_edm_record *head) {
  int reported = 0;
  for (elec_edm_record *e = head; e;) {
    std::vector<elec_edm_record *> layer;
    int number = e->layer_info[0];
    while (e && e->layer_info[0] == number) {
      if (layer.size() < kLayerMax) layer.push_back(e);
      e = e->next;
    }
    if (layer.size() < 2) continue;
    if (is_marked_mirror(layer[0]) && !is_marked_mirror(layer[1])) std::swap(layer[0], layer[1]);
    if (compare_layer_elec_margins(layer.data(), static_cast<int>(layer.size()))) continue;
    char line[FRAME_TEXT_BUFSIZE * 2];
    std::snprintf(line, sizeof line, "\n第 %d 层中(%s), 分析有镜像电极, 注意安全!", number, layer[0]->elec_name);
    MY_write_listing_window(line);
    reported = 1;
  }
  return reported ? 0 : 1;
}
