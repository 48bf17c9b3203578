/* Host-free rules of the spark-gap dialog. */
#include "spark_rules.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "spark_limits.h"

/* ---- presets ---- */

static void copy_bounded(char *out, size_t out_size, const char *text, size_t n) {
  if (out_size == 0) return;
  if (n > out_size - 1) n = out_size - 1;
  memcpy(out, text, n);
  out[n] = '\0';
}

static int only_number_chars(const char *s, size_t n) {
  for (size_t i = 0; i < n; i++) {
    char c = s[i];
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return 0;
  }
  return 1;
}

int preset_parse_group(const char *text, double *gap, int *count) {
  if (strchr(text, '/') == NULL) return PRESET_NO_SLASH;
  /* the parts between slashes, empty ones dropped */
  const char *part[3] = {0, 0, 0};
  size_t len[3] = {0, 0, 0};
  int parts = 0;
  const char *p = text;
  while (*p) {
    const char *end = strchr(p, '/');
    size_t n = end ? (size_t)(end - p) : strlen(p);
    if (n > 0) {
      if (parts < 3) {
        part[parts] = p;
        len[parts] = n;
      }
      parts++;
    }
    if (!end) break;
    p = end + 1;
  }
  if (parts < 2) return PRESET_NO_SLASH;
  if (parts > 2) return PRESET_TOO_MANY_SLASH;
  if (!only_number_chars(part[0], len[0]) || !only_number_chars(part[1], len[1])) return PRESET_NOT_NUMBER;
  char word[SPARK_TEXT_SIZE];
  copy_bounded(word, sizeof word, part[0], len[0]);
  double g = atof(word);
  copy_bounded(word, sizeof word, part[1], len[1]);
  int c = atoi(word);
  *gap = g > 0 ? -g : g;
  *count = c < 0 ? -c : c;
  return PRESET_OK;
}

int preset_parse_line(const char *line, spark_preset *preset, char *bad_text, size_t bad_size) {
  memset(preset, 0, sizeof *preset);
  const char *eq = strchr(line, '=');
  if (eq == NULL) {
    copy_bounded(bad_text, bad_size, line, strlen(line));
    return PRESET_NO_EQUALS;
  }
  /* every group is parsed before anything is applied */
  double gaps[3];
  int counts[3];
  int groups = 0;
  const char *p = eq + 1;
  while (*p) {
    const char *end = strchr(p, ';');
    size_t n = end ? (size_t)(end - p) : strlen(p);
    if (n > 0) {
      char group[SPARK_TEXT_SIZE];
      copy_bounded(group, sizeof group, p, n);
      double g = 0;
      int c = 0;
      int err = preset_parse_group(group, &g, &c);
      if (err != PRESET_OK) {
        copy_bounded(bad_text, bad_size, group, strlen(group));
        return err;
      }
      if (groups < 3) {
        gaps[groups] = g;
        counts[groups] = c;
      }
      groups++;
    }
    if (!end) break;
    p = end + 1;
  }
  if (groups < 1 || groups > 3) return PRESET_GROUP_COUNT;
  preset->group_count = groups;
  for (int i = 0; i < groups; i++) {
    preset->gap[i] = gaps[i];
    preset->count[i] = counts[i];
  }
  return PRESET_OK;
}

void preset_strip_blanks(char *line) {
  char *out = line;
  for (char *p = line; *p; p++)
    if (*p != ' ') *out++ = *p;
  *out = '\0';
}

/* ---- remark ---- */

void remark_join(const char *remark, const char *entry, char *out, size_t out_size) {
  if (out_size == 0) return;
  char item[SPARK_TEXT_SIZE];
  copy_bounded(item, sizeof item, entry, strlen(entry));
  if (strstr(remark, item) != NULL) {
    copy_bounded(out, out_size, remark, strlen(remark));
    return;
  }
  snprintf(out, out_size, "%s%s", remark, item);
}

/* ---- graphite ---- */

int material_is_graphite(const char *material, const char *const *names, int name_count) {
  for (int i = 0; i < name_count; i++)
    if (names[i][0] != '\0' && strstr(material, names[i]) != NULL) return 1;
  return 0;
}

int electrode_is_graphite(const char *rough, const char *middle, const char *finish, const char *elec,
                          const char *const *names, int name_count) {
  const char *stages[3] = {rough, middle, finish};
  for (const char *stage : stages)
    if (stage[0] != '\0' && material_is_graphite(stage, names, name_count)) return 1;
  if (elec[0] != '\0') return material_is_graphite(elec, names, name_count);
  return 0;
}

/* ---- blank size ---- */

int blank_rounded_side(double side, double *rounded) {
  if (side < 5.0) return 0;
  double whole = floor(side / 5.0);
  double rest = (side / 5.0 - whole) * 5.0;
  double target = 5.0 * whole + (rest != 0.0 ? 5.0 : 0.0);
  *rounded = target > side + 0.05 ? target : side;
  return 1;
}

int blank_apply_options(const blank_options *o, blank_box *box) {
  if (!o->extra_add) return 1;
  box->min[0] -= o->add[0];
  box->max[0] += o->add[0];
  box->min[1] -= o->add[1];
  box->max[1] += o->add[1];
  box->min[2] -= o->add[2];
  for (int axis = 0; axis < 3; axis++) {
    if (!o->round[axis]) continue;
    double side = box->max[axis] - box->min[axis];
    double rounded = side;
    if (!blank_rounded_side(side, &rounded)) return 0;
    double grow = rounded - side;
    if (grow <= 0.0) continue;
    if (axis == 2) {
      box->min[2] -= grow; /* the base side takes the whole height */
    } else {
      box->min[axis] -= grow / 2.0;
      box->max[axis] += grow / 2.0;
    }
  }
  return 1;
}

/* ---- EDM area ---- */

int edm_vector_of_direction(int code, double vec[3]) {
  vec[0] = vec[1] = vec[2] = 0.0;
  switch (code) {
    case 1: vec[2] = -1; return 1;
    case -1: vec[2] = 1; return 1;
    case 2: vec[1] = 1; return 1;
    case -2: vec[1] = -1; return 1;
    case 3: vec[0] = -1; return 1;
    case -3: vec[0] = 1; return 1;
    default: return 0;
  }
}

double edm_projected_factor(const double v[3], const double n[3]) {
  double dot = v[0] * n[0] + v[1] * n[1] + v[2] * n[2];
  double nv = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  double nn = sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (nv == 0.0 || nn == 0.0) return 0.0;
  double c = dot / (nv * nn);
  if (c < 0.0) return 0.0; /* turned away from the burn direction */
  if (c <= 0.005) return 0.0;
  return c > 1.0 ? 1.0 : c;
}

/* ---- frames ---- */

static void cross(const double a[3], const double b[3], double out[3]) {
  double r0 = a[1] * b[2] - a[2] * b[1];
  double r1 = a[2] * b[0] - a[0] * b[2];
  double r2 = a[0] * b[1] - a[1] * b[0];
  out[0] = r0;
  out[1] = r1;
  out[2] = r2;
}

static int unitise(double v[3]) {
  double n = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (n < 1e-6) return 0;
  v[0] /= n;
  v[1] /= n;
  v[2] /= n;
  return 1;
}

/* Parallel within the picking tolerance: the sine of the angle of the two
   (unit) directions below 0.001. */
static int parallel(const double a[3], const double b[3]) {
  double ua[3] = {a[0], a[1], a[2]}, ub[3] = {b[0], b[1], b[2]}, c[3];
  if (!unitise(ua) || !unitise(ub)) return 1;
  cross(ua, ub, c);
  return sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) < 0.001;
}

static void put_axes(double axes[9], const double x[3], const double y[3], const double z[3]) {
  for (int i = 0; i < 3; i++) {
    axes[i] = x[i];
    axes[3 + i] = y[i];
    axes[6 + i] = z[i];
  }
}

int wcs_axes_of_direction(int code, double axes[9]) {
  /* code, X axis, Y axis, Z axis */
  static const struct {
    int code;
    double a[9];
  } table[] = {
      {1, {1, 0, 0, 0, -1, 0, 0, 0, -1}},  {-1, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {2, {-1, 0, 0, 0, 0, 1, 0, 1, 0}},   {-2, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
      {3, {0, -1, 0, 0, 0, 1, -1, 0, 0}},  {-3, {0, 1, 0, 0, 0, 1, 1, 0, 0}},
  };
  for (const auto &row : table) {
    if (row.code == code) {
      memcpy(axes, row.a, sizeof row.a);
      return 1;
    }
  }
  return 0;
}

int axis_frame_from_z_x(const double zin[3], const double xin[3], double axes[9]) {
  if (parallel(zin, xin)) return AXIS_FRAME_PARALLEL;
  double z[3] = {zin[0], zin[1], zin[2]}, y[3], x[3];
  unitise(z);
  cross(z, xin, y);
  unitise(y);
  cross(y, z, x);
  unitise(x);
  put_axes(axes, x, y, z);
  return AXIS_FRAME_OK;
}

int axis_frame_from_z_y(const double zin[3], const double yin[3], double axes[9]) {
  if (parallel(zin, yin)) return AXIS_FRAME_PARALLEL;
  double z[3] = {zin[0], zin[1], zin[2]}, x[3], y[3];
  unitise(z);
  cross(yin, z, x);
  unitise(x);
  cross(z, x, y);
  unitise(y);
  put_axes(axes, x, y, z);
  return AXIS_FRAME_OK;
}

int axis_frame_from_x_y(const double xin[3], const double yin[3], double axes[9]) {
  if (parallel(xin, yin)) return AXIS_FRAME_PARALLEL;
  double y[3] = {yin[0], yin[1], yin[2]}, z[3], x[3];
  unitise(y);
  cross(xin, y, z);
  unitise(z);
  cross(y, z, x);
  unitise(x);
  put_axes(axes, x, y, z);
  return AXIS_FRAME_OK;
}

/* The smaller of the angle and its supplement, in degrees. */
static double axis_angle(const double a[3], const double b[3]) {
  double na = sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  double nb = sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  double c = fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (na * nb);
  if (c > 1.0) c = 1.0;
  return acos(c) * 180.0 / M_PI;
}

int axis_frame_from_cylinder(const double zin[3], double axes[9]) {
  static const double abs_axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double z[3] = {zin[0], zin[1], zin[2]};
  if (!unitise(z)) return AXIS_FRAME_PARALLEL;
  int best = 0;
  double best_angle = axis_angle(z, abs_axes[0]);
  for (int i = 1; i < 3; i++) {
    double a = axis_angle(z, abs_axes[i]);
    if (a > best_angle) {
      best = i;
      best_angle = a;
    }
  }
  if (parallel(z, abs_axes[best])) return AXIS_FRAME_PARALLEL;
  double y[3], x[3];
  cross(z, abs_axes[best], y);
  unitise(y);
  cross(y, z, x);
  unitise(x);
  put_axes(axes, x, y, z);
  return AXIS_FRAME_OK;
}
