/* Host-free rules of the side and top engravings. */
#include "engrave_layout.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// Works out, from the direction code and the face boxes, which side face carries the text, what
// the lines say, how high the letters may be and where they stand. code_family folds the codes 1
// to 3 and their negatives into a family that indexes the axis tables, whose entry 0 covers
// unknown codes. For a side engraving the class comes first, and axes, height and placement follow
// from it; for a top one the long-axis flag plays that part. No state is kept between calls.
static int code_family(int direction_code) {
  int a = direction_code < 0 ? -direction_code : direction_code;
  return (a >= 1 && a <= 3) ? a : 0;
}

// Exact comparison relies on the components being rounded beforehand: 0.9999 has become 1.0. A
// slanted normal such as (0.707, 0.707, 0) gets 0, and the caller skips that face.
int side_face_class(int direction_code, const double dir[3]) {
  /* the component tested by classes 1/3 and by classes 2/4, per family */
  static const int first_axis[4] = {0, 0, 0, 1};
  static const int second_axis[4] = {0, 1, 2, 2};
  int f = code_family(direction_code);
  if (f == 0) return 0;
  double a = dir[first_axis[f]], b = dir[second_axis[f]];
  if (a == 1.0) return 1;
  if (a == -1.0) return 3;
  if (b == 1.0) return 2;
  if (b == -1.0) return 4;
  return 0;
}

// The width runs at right angles to both the side's normal and the electrode's direction: for code
// 1, class 1 faces +X, so it is measured along Y.
int side_class_extent_axis(int direction_code, int side_class) {
  /* family: axis of classes 1 and 3, axis of classes 2 and 4 */
  static const int axis13[4] = {0, 1, 2, 2};
  static const int axis24[4] = {0, 0, 0, 1};
  int f = code_family(direction_code);
  return (side_class == 1 || side_class == 3) ? axis13[f] : axis24[f];
}

/* The pair winner; ties go to the first class of the pair except for the
   family 3 codes, where they go to the second. */
static int pair_winner(int f, int c1, int c2, const int present[5], const double extent[5]) {
  // Presence is tested before extent, because the extent of an absent class means nothing.
  if (!present[c1]) return present[c2] ? c2 : 0;
  if (!present[c2]) return c1;
  int first_wins = (f == 3) ? extent[c1] > extent[c2] : extent[c1] >= extent[c2];
  return first_wins ? c1 : c2;
}

int choose_side_class(int direction_code, const int present[5], const double extent[5]) {
  int f = code_family(direction_code);
  if (f == 0) return 0;
  int w13 = pair_winner(f, 1, 3, present, extent);
  int w24 = pair_winner(f, 2, 4, present, extent);
  if (w13 == 0) return w24;
  if (w24 == 0) return w13;
  // The strict comparison gives a tie between the pairs to 2/4: with code 1 and extent 20 on all
  // four sides the pairs yield 1 and 2, and 2 wins.
  return extent[w13] > extent[w24] ? w13 : w24;
}

void side_text_axes(int direction_code, int side_class, int *along_axis, int *across_axis) {
  /* family: along for 1/3, along for 2/4, across */
  static const int along13[4] = {0, 1, 2, 2};
  static const int along24[4] = {0, 0, 0, 1};
  static const int across[4] = {0, 2, 1, 0};
  int f = code_family(direction_code);
  *along_axis = (side_class == 1 || side_class == 3) ? along13[f] : along24[f];
  *across_axis = across[f];
}

// In every row the plane's normal is the direction of that side class, and the angle turns the
// letters' up direction away from the base top face. Code 1, side 1 gives plane 3 at 180 degrees,
// which reads along -Y with up at -Z. Entries must agree with side_text_axes, or the height is
// limited along the wrong axes.
int side_text_placement(int direction_code, int side_class, int *plane_code, double *angle) {
  /* direction code, then plane code and angle for sides 1 to 4 */
  static const struct {
    int code;
    int plane[4];
    double angle[4];
  } table[] = {
      {1, {3, -2, -3, 2}, {180, 180, 180, 180}},
      {-1, {3, -2, -3, 2}, {0, 0, 0, 0}},
      {2, {3, 1, -3, -1}, {270, 0, 90, 180}},
      {-2, {3, 1, -3, -1}, {90, 180, 270, 0}},
      {3, {-2, 1, 2, -1}, {270, 90, 90, 90}},
      {-3, {-2, 1, 2, -1}, {90, 270, 270, 270}},
  };
  if (side_class < 1 || side_class > 4) return 0;
  for (const auto &row : table) {
    if (row.code == direction_code) {
      *plane_code = row.plane[side_class - 1];
      *angle = row.angle[side_class - 1];
      return 1;
    }
  }
  return 0;
}

/* Appends a formatted part; 0 when it does not fit. */
static int append(char *out, size_t out_size, const char *a, const char *b) {
  size_t used = strlen(out);
  int n = snprintf(out + used, out_size - used, "%s%s", a, b);
  // snprintf returns the length it wanted to write, so a result equal to the room left already
  // means a cut text: the terminator needs a byte too. The cut text stays in out, so callers must
  // discard it on 0.
  return n >= 0 && (size_t)n < out_size - used;
}

static int append_count(char *out, size_t out_size, const char *lead, const char *prefix, int count) {
  char number[16];
  snprintf(number, sizeof number, "%d", count);
  char part[SPARK_ENGRAVE_LINE_SIZE];
  int n = snprintf(part, sizeof part, "%s%s", lead, prefix);
  if (n < 0 || (size_t)n >= sizeof part) return 0;
  return append(out, out_size, part, number);
}

// Name E1, counts 2, 0, 1, prefixes R, M, F and gaps 0.3, 0, 0.1 give "E1/R2F1/R0.3F0.1" with 4
// parts; a kind with count 0 appears in neither group.
int build_side_text(const char *name, const engrave_values *v, int add_count, int add_space, char *out,
                    size_t out_size, int *parts) {
  *parts = 0;
  if (out_size == 0) return 0;
  out[0] = '\0';
  int ok = append(out, out_size, name, "");
  if (ok && add_count) {
    ok = append(out, out_size, "/", "");
    for (int i = 0; ok && i < 3; i++) {
      if (v->count[i] >= 1) {
        ok = append_count(out, out_size, "", v->prefix[i], v->count[i]);
        (*parts)++;
      }
    }
  }
  if (ok && add_space) {
    ok = append(out, out_size, "/", "");
    for (int i = 0; ok && i < 3; i++) {
      if (v->count[i] > 0) {
        ok = append(out, out_size, v->prefix[i], v->gap_text[i]);
        (*parts)++;
      }
    }
  }
  if (!ok) {
    out[0] = '\0';
    *parts = 0;
  }
  return ok;
}

double limit_side_height(double along, double across, size_t text_len, int parts, double max_height) {
  double L = (double)text_len - 0.5 * parts;
  // Keeps an empty text from dividing by zero; elec_k refuses a height of 0 or less.
  if (L <= 0.0) return 0.0;
  double limit = 0.8 * across;
  // For 16 bytes and 4 parts L is 14, so along 29 allows 28 / 11.2 = 2.5, which beats the 4.0 that
  // across 5 would allow.
  double by_length = (along - 1.0) / (0.8 * L);
  if (by_length < limit) limit = by_length;
  return limit < max_height ? limit : max_height;
}

int build_top_lines(const char *name, const engrave_values *v, int add_count, int add_space,
                    char lines[3][SPARK_ENGRAVE_LINE_SIZE]) {
  for (int i = 0; i < 3; i++) lines[i][0] = '\0';
  int n = 0;
  if (!append(lines[n++], SPARK_ENGRAVE_LINE_SIZE, name, "")) return 0;
  if (add_count) {
    // A requested line keeps its place even when all counts are 0; engrave_cut_line accepts the
    // empty text and cuts nothing.
    char *line = lines[n++];
    int first = 1;
    for (int i = 0; i < 3; i++) {
      if (v->count[i] > 0) {
        if (!append_count(line, SPARK_ENGRAVE_LINE_SIZE, first ? "" : "+", v->prefix[i], v->count[i])) return 0;
        first = 0;
      }
    }
  }
  if (add_space) {
    char *line = lines[n++];
    for (int i = 0; i < 3; i++)
      if (v->count[i] > 0 && !append(line, SPARK_ENGRAVE_LINE_SIZE, v->prefix[i], v->gap_text[i])) return 0;
  }
  return n;
}

// Halves round away from zero on both sides, so a scaled -2.5 becomes -3 just as 2.5 becomes 3.
static double round3(double x) {
  double s = x * 1000.0;
  return (s < 0 ? -floor(-s + 0.5) : floor(s + 0.5)) / 1000.0;
}

int top_long_axis_flag(int direction_code, const double mn[3], const double mx[3]) {
  /* family: first axis, second axis */
  static const int first[4] = {0, 0, 0, 1};
  static const int second[4] = {0, 1, 2, 2};
  int f = code_family(direction_code);
  if (f == 0) return 0;
  // Rounding the corners first stops measuring noise from turning the text on a square face: sides
  // of 10 and 10.0001 from a corner at 0 count as equal and give 1.
  double a = round3(mx[first[f]]) - round3(mn[first[f]]);
  double b = round3(mx[second[f]]) - round3(mn[second[f]]);
  return a >= b ? 1 : 0;
}

// These tables must match top_long_axis_flag and the frames in text_frame, where angle 0 reads
// along the first axis and 90 along the second.
void top_text_axes(int direction_code, int flag, int *along_axis, int *across_axis) {
  static const int first[4] = {0, 0, 0, 1};
  static const int second[4] = {0, 1, 2, 2};
  int f = code_family(direction_code);
  *along_axis = flag ? first[f] : second[f];
  *across_axis = flag ? second[f] : first[f];
}

double limit_top_height(double along, double across, size_t longest_len, int line_count, double max_height) {
  // With across 12, three lines get 12 / 3 * 0.7 = 2.8 each, while a single line gets 10.8.
  double across_limit = line_count <= 1 ? across * 0.9 : across / line_count * 0.7;
  double h = max_height;
  if (across_limit < h) h = across_limit;
  if (longest_len > 0) {
    double by_length = (along - 1.0) / (double)longest_len;
    if (by_length < h) h = by_length;
  }
  return h;
}

int text_frame(int plane_code, double angle, double reading[3], double up[3], double normal[3]) {
  /* plane code: reading, up, normal at angle 0 */
  static const struct {
    int code;
    double r[3], u[3], n[3];
  } frames[] = {
      {1, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   {-1, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
      {2, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  {-2, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {3, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {-3, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
  };
  for (const auto &f : frames) {
    if (f.code != plane_code) continue;
    double a = angle * M_PI / 180.0;
    double c = cos(a), s = sin(a);
    /* exact quarter turns keep the axes exact */
    if (fabs(c) < 1e-12) c = 0.0;
    // In floating point the cosine of 90 degrees is about 6e-17, which would tilt the axes
    // slightly.
    if (fabs(s) < 1e-12) s = 0.0;
    for (int i = 0; i < 3; i++) {
      // At 90 degrees reading becomes the old up and up the reversed reading: plane 1 then reads
      // along +Y with up at -X.
      reading[i] = c * f.r[i] + s * f.u[i];
      up[i] = c * f.u[i] - s * f.r[i];
      normal[i] = f.n[i];
    }
    return 1;
  }
  return 0;
}

// The direction code serves directly as plane code, since both give the same outward normal for
// the base top face.
int place_top_lines(int direction_code, int flag, const double centre[3], double h, int n, int *plane_code,
                    double *angle, double origins[3][3]) {
  *plane_code = direction_code;
  *angle = flag ? 0.0 : 90.0;
  double reading[3], up[3], normal[3];
  if (!text_frame(*plane_code, *angle, reading, up, normal)) return 0;
  for (int i = 0; i < n && i < 3; i++) {
    // Spreads the lines evenly about the centre: three lines sit at 1.3h, 0 and -1.3h, a single
    // one at 0.
    double shift_up = (0.65 * (n - 1) - 1.3 * i) * h;
    double shift_along = i > 0 ? 0.8 * h : 0.0;
    for (int k = 0; k < 3; k++) origins[i][k] = centre[k] + shift_up * up[k] + shift_along * reading[k];
  }
  return 1;
}

// Uses the same offsets as place_top_lines, but on plain X and Y; change both together. For h = 2
// and two lines, Y is +1.3 and -1.3, and the second line moves 1.6 along X.
void frame_line_anchors(const double centre[3], double h, int n, double anchors[3][3]) {
  for (int i = 0; i < n && i < 3; i++) {
    anchors[i][0] = centre[0] + (i > 0 ? 0.8 * h : 0.0);
    anchors[i][1] = centre[1] + 0.65 * (n - 1) * h - 1.3 * h * i;
    anchors[i][2] = centre[2];
  }
}

// For a side from 0 to 20 and tol 0.01, a burn top of 15 gives 15, while 25 or 19.995 gives 20.
// Without a burn face burn_max is not looked at.
double side_usable_top(double side_min, double side_max, int have_burn, double burn_max, double tol) {
  /* a burn face beyond the side face would stretch the letters off the face */
  if (have_burn && burn_max > side_min + tol && burn_max < side_max - tol) return burn_max;
  return side_max;
}
