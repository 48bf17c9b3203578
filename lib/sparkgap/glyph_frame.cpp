/* Template glyph points into the text plane. The turns into the plane are
   made about the absolute axes in the order the six frames were drawn up,
   so every plane code gets the reading, up and normal directions that the
   engraving placement tables assume. */
#include "glyph_frame.h"

#include <math.h>

/* Right-hand turn of v about an absolute axis (0 X, 1 Y, 2 Z) by degrees;
   quarter turns are exact. */
static void turn_about_axis(double v[3], int axis, double degrees) {
  double a = degrees * M_PI / 180.0;
  double c = cos(a), s = sin(a);
  if (fabs(c) < 1e-12) c = 0.0;
  if (fabs(s) < 1e-12) s = 0.0;
  int i = (axis + 1) % 3, j = (axis + 2) % 3;
  double vi = v[i], vj = v[j];
  v[i] = c * vi - s * vj;
  v[j] = s * vi + c * vj;
}

/* Right-hand turn of v about the unit vector n. */
static void turn_about_vector(double v[3], const double n[3], double degrees) {
  double a = degrees * M_PI / 180.0;
  double c = cos(a), s = sin(a);
  double d = n[0] * v[0] + n[1] * v[1] + n[2] * v[2];
  double x[3] = {n[1] * v[2] - n[2] * v[1], n[2] * v[0] - n[0] * v[2], n[0] * v[1] - n[1] * v[0]};
  for (int k = 0; k < 3; k++) v[k] = v[k] * c + x[k] * s + n[k] * d * (1 - c);
}

/* plane code: turns into the plane (axis, degrees) in order, normal */
static const struct {
  int code;
  int turns;
  int axis[2];
  double degrees[2];
  double normal[3];
} plane_turns[] = {
    {1, 0, {0, 0}, {0, 0}, {0, 0, 1}},
    {-1, 1, {0, 0}, {180, 0}, {0, 0, -1}},
    {2, 1, {0, 0}, {90, 0}, {0, -1, 0}},
    {-2, 2, {0, 1}, {270, 180}, {0, 1, 0}},
    {3, 2, {2, 1}, {90, 90}, {1, 0, 0}},
    {-3, 2, {2, 1}, {-90, -90}, {-1, 0, 0}},
};

int glyph_map_point(const double p[3], double advance, int plane_code, double h, double w,
                    const double origin[3], double angle, double out[3]) {
  for (const auto &pt : plane_turns) {
    if (pt.code != plane_code) continue;
    double v[3] = {p[0] * h * w + advance, p[1] * h, p[2]};
    for (int t = 0; t < pt.turns; t++) turn_about_axis(v, pt.axis[t], pt.degrees[t]);
    if (angle != 0.0) turn_about_vector(v, pt.normal, angle);
    for (int k = 0; k < 3; k++) out[k] = v[k] + origin[k];
    return 1;
  }
  return 0;
}

double glyph_first_advance(double h, double w, int text_len, int specials) {
  return 0.5 * h * w - 0.5 * (text_len - 0.5 * specials) * h * w;
}
