/* The ordinate-offset edition's plain rules (offsets_rules.h). */
#include "offsets_rules.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "geomlib.h"
#include "my_func.h"
#include "uf_mtx.h"

namespace {

// Radians in one degree: the quadrant table holds degrees, and the turns are built from radians.
const double kDegree = 0.01745329251994328;

// m holds three unit axes one after another. Each row's axes are at right angles and right-handed
// (X x Y = Z), so the frame only turns a point and never mirrors it; a new or changed row must
// keep that.
struct FrameRow {
  int dir;
  double m[9];
};

/* direction  X axis        Y axis        Z axis */
const FrameRow kFrames[] = {
    {1, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {-1, {1, 0, 0, 0, -1, 0, 0, 0, -1}},
    {2, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
    {-2, {-1, 0, 0, 0, 0, 1, 0, 1, 0}},
    {3, {0, 1, 0, 0, 0, 1, 1, 0, 0}},
    {-3, {0, -1, 0, 0, 0, 1, -1, 0, 0}},
};

/* Which coordinate runs along the burn axis of a direction. */
int axis_index(int dir) {
  switch (dir) {
    case 1: case -1: return 2;
    case 2: case -2: return 1;
    case 3: case -3: return 0;
    // Callers test for this -1 before using the result as an index into a point or vector.
    default: return -1;
  }
}

// reference is the direction that counts as 0 degrees; turning is the axis that sets the sense in
// which the angle grows.
struct ClassRow {
  int dir;
  double reference[3], turning[3];
};

const ClassRow kClassRows[] = {
    {1, {1, 0, 0}, {0, 0, 1}},  {-1, {1, 0, 0}, {0, 0, -1}}, {2, {1, 0, 0}, {0, -1, 0}},
    {-2, {-1, 0, 0}, {0, 1, 0}}, {3, {0, 1, 0}, {0, 0, 1}},  {-3, {0, -1, 0}, {0, 0, 1}},
};

// Angles are in degrees, and quadrant 1..4 stands at index 0..3.
struct QuadrantRow {
  int dir;
  double axis[3];
  double d2[4];   // by quadrant (the same four times but for -1)
  double d1[4];   // by quadrant; unused for -1
};

/* direction  axis A     d2 by quadrant           d1 by quadrant */
const QuadrantRow kQuadrants[] = {
    {1, {0, 1, 0}, {180, 180, 180, 180}, {90, 180, 270, 360}},
    {-1, {0, 0, 1}, {270, 360, 90, 180}, {0, 0, 0, 0}},
    {2, {1, 0, 0}, {90, 90, 90, 90}, {270, 360, 90, 180}},
    {-2, {1, 0, 0}, {-90, -90, -90, -90}, {90, 180, 270, 360}},
    {3, {0, 1, 0}, {90, 90, 90, 90}, {180, 270, 360, 90}},
    {-3, {0, 1, 0}, {-90, -90, -90, -90}, {360, 90, 180, 270}},
};

/* direction  principal  isometric     site  top-view edges  front-view edges */
const offsets_direction_views kDirectionViews[] = {
    {1, "TOP", "positive_iso", 101, 0, 1},
    {-1, "BOTTOM", "reve_iso", 201, 0, 1},
    {2, "FRONT", "reve_f", 401, 1, 0},
    {-2, "BACK", "reve_f_r", 303, 1, 0},
    {3, "RIGHT", "reve_s", 502, 2, 0},
    {-3, "LEFT", "reve_s_r", 602, 2, 0},
};

}  // namespace

// The row returned belongs to the constant table, so it stays valid and is not to be freed.
const offsets_direction_views *offsets_views_of(int dir) {
  for (const offsets_direction_views &row : kDirectionViews)
    if (row.dir == dir) return &row;
  return nullptr;
}

int offsets_view_axes(int dir, int axes[2]) {
  switch (axis_index(dir)) {
    case 2: axes[0] = 0, axes[1] = 1; return 1;
    case 1: axes[0] = 0, axes[1] = 2; return 1;
    case 0: axes[0] = 1, axes[1] = 2; return 1;
    default: return 0;
  }
}

int offsets_elec_frame(int dir, double m[9]) {
  for (const FrameRow &row : kFrames)
    if (row.dir == dir) {
      std::memcpy(m, row.m, sizeof row.m);
      return 1;
    }
  std::memset(m, 0, 9 * sizeof(double));
  return 0;
}

// Each output is the dot product of one frame axis with p: for dir 2, (10, 20, 30) becomes (10,
// 30, -20). The copy in `in` lets out be the same array as p.
void offsets_burn_frame_point(int dir, const double p[3], double out[3]) {
  double m[9], in[3] = {p[0], p[1], p[2]};
  if (!offsets_elec_frame(dir, m)) {
    std::memcpy(out, in, sizeof in);
    return;
  }
  for (int r = 0; r < 3; ++r) out[r] = m[3 * r] * in[0] + m[3 * r + 1] * in[1] + m[3 * r + 2] * in[2];
}

int classify_face_direction(int dir, const double v[3]) {
  int along = axis_index(dir);
  // The unknown code is tested first, so v is never indexed with -1. The limit 0.98 takes in faces
  // within about 11.5 degrees of the burn axis.
  if (along < 0 || v[along] > 0.98 || v[along] < -0.98) return -1;
  double flat[3] = {v[0], v[1], v[2]};
  // Without its part along the burn axis the vector lies in the plane across it. A unit vector
  // that passed the test above keeps a length of at least 0.19 here, so it has a direction to
  // measure.
  flat[along] = 0;
  const ClassRow *row = nullptr;
  for (const ClassRow &r : kClassRows)
    if (r.dir == dir) row = &r;
  double radians = 0;
  if (UF_VEC3_angle_between(row->reference, flat, row->turning, &radians) != 0) return 1;
  double f = radians * 57.29577951308235;
  // Rounded to a thousandth of a degree so that the stated edges hold
  // against the last bits of the angle.
  f = std::round(f * 1000) / 1000;
  // Neighbouring ranges share their edges, so the order of the tests decides them: 45, 135 and 315
  // give 1, while 225 gives 0.
  if (f >= 45 && f <= 135) return 1;
  if (f >= 135 && f <= 225) return 0;
  if (f >= 225 && f <= 315) return 1;
  if (f >= 315 && f <= 360) return 0;
  if (f >= 0 && f <= 45) return 0;
  return 1;
}

// For dir 2 and quadrant 4 the turns are 90 degrees about X and 180 about Z. The result is built
// in m and copied last, which keeps out untouched on failure and lets in and out be one array.
int chamfer_quadrant_turn(int dir, int quadrant, const double in[9], double out[9]) {
  if (quadrant < 1 || quadrant > 4) return 0;
  for (const QuadrantRow &row : kQuadrants) {
    if (row.dir != dir) continue;
    double r2[9], t[9], m[9];
    if (UF_MTX3_rotate_about_axis(row.axis, row.d2[quadrant - 1] * kDegree, r2) != 0) return 0;
    UF_MTX3_transpose(r2, t);
    UF_MTX3_multiply(t, in, m);
    // Direction -1 has its quadrant angle in d2, already about Z, so it needs no second turn.
    if (dir != -1) {
      const double z[3] = {0, 0, 1};
      double r1[9], turned[9];
      if (UF_MTX3_rotate_about_axis(z, row.d1[quadrant - 1] * kDegree, r1) != 0) return 0;
      UF_MTX3_transpose(r1, t);
      UF_MTX3_multiply(t, m, turned);
      std::memcpy(m, turned, sizeof m);
    }
    std::memcpy(out, m, sizeof m);
    return 1;
  }
  return 0;
}

// The sign counts: +1 and -1 share an axis but still part.
int offsets_directions_part(int prev_dir, int next_dir) { return prev_dir != next_dir ? 1 : 0; }

// Rounding comes before comparing, so this is no tolerance: 12.341 and 12.344 match, 12.344 and
// 12.346 do not.
int offsets_same_height(int dir, const double p0[3], const double p1[3]) {
  int along = axis_index(dir);
  if (along < 0) return 0;
  return MY_round_to_decimals(p0[along], 2) == MY_round_to_decimals(p1[along], 2) ? 1 : 0;
}

// snprintf returns the full length even when it cuts the text: "10/12" needs 5 characters and the
// end, so a size of 5 gives false.
bool offsets_block_note_text(int block, int blocks, char *out, unsigned long size) {
  int n = std::snprintf(out, size, "%d/%d", block, blocks);
  return n > 0 && static_cast<unsigned long>(n) < size;
}

// The fourth quadrant is assumed only locally; the record keeps its 0, so a further call writes
// the line again.
int chamfer_quadrant_matrix(elec_edm_record *elec, const double in[9], double out[9]) {
  int quadrant = elec->chamfer_quadrant;
  if (quadrant == 0) {
    char line[GEOM_ELEC_NAME_SIZE + 128];
    std::snprintf(line, sizeof line, "\n在第 %d 层中, 名称为 %s 的电极的倒角无法识别, 将默认倒角在第四象限!",
                  elec->layer_info[0], elec->elec_name);
    MY_write_listing_window(line);
    quadrant = 4;
  }
  // This must come before the turn, whose table has no direction 0.
  if (elec->body_box_unset && elec->elec_dir == 0) elec->elec_dir = 1;
  return chamfer_quadrant_turn(elec->elec_dir, quadrant, in, out);
}

// For dir -2 the lower point across is 1 (X-max), because that view runs against X.
int offsets_extreme_fallback_point(int dir, int sheet_axis, int upper) {
  // Per direction: lower and upper point across the view, then up it.
  struct row {
    int dir;
    int across[2], up[2];
  };
  static const row kRows[] = {
      {+1, {0, 1}, {2, 3}}, {-1, {0, 1}, {3, 2}}, {+2, {0, 1}, {4, 5}},
      {-2, {1, 0}, {4, 5}}, {+3, {2, 3}, {4, 5}}, {-3, {3, 2}, {4, 5}},
  };
  for (const row &r : kRows)
    if (r.dir == dir) return (sheet_axis ? r.up : r.across)[upper ? 1 : 0];
  return -1;
}
