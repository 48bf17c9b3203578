// Small planner utilities: numbers after keywords of an operation kind,
// the circle through three points and the move of an object.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "my_func.h"
#include "planbuild.h"
#include "uf_trns.h"

namespace {

// The text of the number right after the keyword; false without the keyword.
bool number_text(const char *text, const char *key, std::string *number) {
  if (!text || !key || !key[0]) return false;
  const char *at = std::strstr(text, key);
  if (!at) return false;
  number->clear();
  for (const char *p = at + std::strlen(key); *p && ((*p >= '0' && *p <= '9') || *p == '.' || *p == '-'); ++p)
    *number += *p;
  return true;
}

void sub(const double a[3], const double b[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}
double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

int ask_oper_key_number(const char *text, const char *key, double *number) {
  std::string digits;
  if (!number_text(text, key, &digits)) return 0;
  *number = digits.empty() ? 0 : std::atof(digits.c_str());
  return 1;
}

int check_oper_key_zero(const char *text, const char *key) {
  std::string digits;
  if (!number_text(text, key, &digits)) return 0;
  return digits.empty() || std::atof(digits.c_str()) == 0 ? 1 : 0;
}

int MY_is_same_point(const double a[3], const double b[3], double tol) {
  for (int i = 0; i < 3; ++i)
    if (!(a[i] > b[i] - tol && a[i] < b[i] + tol)) return 0;
  return 1;
}

int MY_circle_from_3_points(const double a[3], const double b[3], const double c[3], double centre[3],
                            double *radius) {
  if (MY_is_same_point(a, b, 0.001) || MY_is_same_point(a, c, 0.001) || MY_is_same_point(b, c, 0.001)) return 0;
  double u[3], v[3], n[3], p[3], q[3];
  sub(b, a, u);
  sub(c, a, v);
  MY_cross_product(u, v, n);
  // Points on one line have no circle.
  if (!MY_unit_vector(n, n)) return 0;
  MY_cross_product(u, n, p);
  MY_cross_product(v, n, q);
  if (!MY_unit_vector(p, p) || !MY_unit_vector(q, q)) return 0;
  double m1[3], m2[3], d[3], dq[3], pq[3];
  for (int i = 0; i < 3; ++i) {
    m1[i] = (a[i] + b[i]) / 2;
    m2[i] = (a[i] + c[i]) / 2;
  }
  sub(m2, m1, d);
  MY_cross_product(d, q, dq);
  MY_cross_product(p, q, pq);
  double len2 = dot(pq, pq);
  if (!(len2 > 1e-12)) return 0;
  double t = dot(dq, pq) / len2;
  for (int i = 0; i < 3; ++i) centre[i] = m1[i] + t * p[i];
  *radius = MY_point_dist(centre, a);
  return std::isfinite(*radius) ? 1 : 0;
}

int elec_pw_tran(tag_t object, const double translation[3]) {
  double matrix[12];
  uf5943(translation, matrix);
  int n = 1, move = 1, layer = 0, trace = 2, status = 0;
  tag_t objects[1] = {object}, copies[1] = {NULL_TAG}, trace_group = NULL_TAG;
  uf5947(matrix, objects, &n, &move, &layer, &trace, copies, &trace_group, &status);
  if (status != UF_TRNS_STATUS_FAILED) return 1;
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (read_lang_text("elec_pw_tran_01:", text, "D:\\kx_conf\\lang\\my_func.txt")) MY_show_message(text);
  std::string code = std::to_string(status);
  MY_show_message(code.c_str());
  return 0;
}
