// Vector and matrix arithmetic, inside the host and as the UF_VEC3_, UF_MTX3_
// and UF_MTX4_ entry points.
#include <cmath>

#include "csys.hpp"
#include "uf_mtx.h"

namespace kx {

Vec3 add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 scale(double s, const Vec3& v) { return {s * v[0], s * v[1], s * v[2]}; }
double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const Vec3& v) { return std::sqrt(dot(v, v)); }
Vec3 row(const Mat3& m, int i) { return {m[3 * i], m[3 * i + 1], m[3 * i + 2]}; }

Mat3 from_rows(const Vec3& x, const Vec3& y, const Vec3& z) {
  return {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]};
}

Mat3 mul(const Mat3& a, const Mat3& b) {
  Mat3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
  return r;
}

Vec3 mul(const Mat3& m, const Vec3& v) { return {dot(row(m, 0), v), dot(row(m, 1), v), dot(row(m, 2), v)}; }

Vec3 mul_t(const Mat3& m, const Vec3& v) {
  return add(add(scale(v[0], row(m, 0)), scale(v[1], row(m, 1))), scale(v[2], row(m, 2)));
}

Mat3 transpose(const Mat3& m) { return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]}; }

double determinant(const Mat3& m) { return dot(row(m, 0), cross(row(m, 1), row(m, 2))); }

std::optional<Mat3> rotation(const Vec3& axis, double radians) {
  double len = norm(axis);
  if (!(len > 1e-12)) return std::nullopt;
  Vec3 k = scale(1.0 / len, axis);
  double c = std::cos(radians), s = std::sin(radians), t = 1.0 - c;
  // Rodrigues' formula: v cos + (k x v) sin + k (k . v)(1 - cos).
  return Mat3{t * k[0] * k[0] + c,        t * k[0] * k[1] - s * k[2], t * k[0] * k[2] + s * k[1],
              t * k[0] * k[1] + s * k[2], t * k[1] * k[1] + c,        t * k[1] * k[2] - s * k[0],
              t * k[0] * k[2] - s * k[1], t * k[1] * k[2] + s * k[0], t * k[2] * k[2] + c};
}

std::optional<Mat3> frame_axes(const Vec3& x, const Vec3& y) {
  double lx = norm(x), ly = norm(y);
  if (!(lx > 1e-12) || !(ly > 1e-12)) return std::nullopt;
  Vec3 ux = scale(1.0 / lx, x);
  Vec3 py = sub(y, scale(dot(y, ux), ux));
  double lp = norm(py);
  // Relative to |y|: a Y that only differs from X by rounding is parallel.
  if (!(lp > 1e-9 * ly)) return std::nullopt;
  Vec3 uy = scale(1.0 / lp, py);
  return from_rows(ux, uy, cross(ux, uy));
}

bool is_rotation(const Mat3& m, double tol) {
  for (double v : m)
    if (!std::isfinite(v)) return false;
  Vec3 x = row(m, 0), y = row(m, 1), z = row(m, 2);
  if (std::fabs(dot(x, x) - 1) > tol || std::fabs(dot(y, y) - 1) > tol || std::fabs(dot(z, z) - 1) > tol) return false;
  if (std::fabs(dot(x, y)) > tol || std::fabs(dot(y, z)) > tol || std::fabs(dot(z, x)) > tol) return false;
  return determinant(m) > 0;
}

Mat3 checked_rotation(const Mat3& m) {
  if (!is_rotation(m)) fail(UF_err_matrix_invalid, "the matrix is not orthonormal and right-handed");
  auto r = frame_axes(row(m, 0), row(m, 1));
  if (!r) fail(UF_err_matrix_invalid);
  return *r;
}

Affine Affine::from12(const double m[12]) {
  Affine a;
  a.linear = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
  a.shift = {m[3], m[7], m[11]};
  return a;
}

void Affine::to12(double m[12]) const {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[4 * i + j] = linear[3 * i + j];
    m[4 * i + 3] = shift[i];
  }
}

Affine Affine::after(const Affine& first) const {
  Affine r;
  r.linear = mul(linear, first.linear);
  r.shift = add(mul(linear, first.shift), shift);
  return r;
}

bool Affine::is_rigid(double tol) const {
  Mat3 m = linear;
  if (determinant(m) < 0)   // a reflection: flip one row and test the rotation
    for (int j = 0; j < 3; ++j) m[6 + j] = -m[6 + j];
  return is_rotation(m, tol);
}

}  // namespace kx

using namespace kx;

namespace {

Mat3 mat3(const double* p) { return {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]}; }
void put9(const Mat3& m, double* out) {
  for (int i = 0; i < 9; ++i) out[i] = m[i];
}

using Mat4 = std::array<double, 16>;
Mat4 mat4(const double* p) {
  Mat4 m;
  for (int i = 0; i < 16; ++i) m[i] = p[i];
  return m;
}
void put16(const Mat4& m, double* out) {
  for (int i = 0; i < 16; ++i) out[i] = m[i];
}
Mat4 mat4_of(const Mat3& r, const Vec3& t) {
  return {r[0], r[1], r[2], t[0], r[3], r[4], r[5], t[1], r[6], r[7], r[8], t[2], 0, 0, 0, 1};
}

}  // namespace

// ---- 3-vectors

void UF_VEC3_add(const double vec1[3], const double vec2[3], double sum[3]) { put(add(vec3(vec1), vec3(vec2)), sum); }
void UF_VEC3_sub(const double vec1[3], const double vec2[3], double difference[3]) {
  put(sub(vec3(vec1), vec3(vec2)), difference);
}
void UF_VEC3_scale(double s, const double vec[3], double scaled[3]) { put(scale(s, vec3(vec)), scaled); }
void UF_VEC3_negate(const double vec[3], double negated[3]) { put(scale(-1.0, vec3(vec)), negated); }
void UF_VEC3_dot(const double vec1[3], const double vec2[3], double* dot_product) {
  *dot_product = dot(vec3(vec1), vec3(vec2));
}
void UF_VEC3_cross(const double vec1[3], const double vec2[3], double cross_product[3]) {
  put(cross(vec3(vec1), vec3(vec2)), cross_product);
}
void UF_VEC3_mag(const double vec[3], double* magnitude) { *magnitude = norm(vec3(vec)); }
void UF_VEC3_distance(const double point1[3], const double point2[3], double* distance) {
  *distance = norm(sub(vec3(point1), vec3(point2)));
}

int UF_VEC3_unitize(const double vec[3], double tolerance, double* magnitude, double unit_vec[3]) {
  return api("UF_VEC3_unitize", [&] {
    if (!vec) fail(UF_err_bad_parameter_number_1);
    if (!magnitude) fail(UF_err_bad_parameter_number_3);
    if (!unit_vec) fail(UF_err_bad_parameter_number_4);
    Vec3 v = vec3(vec);
    double len = norm(v);
    *magnitude = len;
    if (!(len > tolerance)) {
      put({0, 0, 0}, unit_vec);
      fail(UF_err_bad_parameter_number_1, "the vector is shorter than the tolerance");
    }
    put(scale(1.0 / len, v), unit_vec);
  });
}

int UF_VEC3_angle_between(const double vec_from[3], const double vec_to[3], const double vec_ccw[3], double* angle) {
  return api("UF_VEC3_angle_between", [&] {
    if (!vec_from) fail(UF_err_bad_parameter_number_1);
    if (!vec_to) fail(UF_err_bad_parameter_number_2);
    if (!vec_ccw) fail(UF_err_bad_parameter_number_3);
    if (!angle) fail(UF_err_bad_parameter_number_4);
    Vec3 a = vec3(vec_from), b = vec3(vec_to);
    if (!(norm(a) > 0)) fail(UF_err_bad_parameter_number_1, "zero vector");
    if (!(norm(b) > 0)) fail(UF_err_bad_parameter_number_2, "zero vector");
    Vec3 c = cross(a, b);
    double turn = std::atan2(norm(c), dot(a, b));   // 0 .. pi
    if (dot(c, vec3(vec_ccw)) < 0) turn = 2 * M_PI - turn;
    if (turn >= 2 * M_PI) turn = 0;
    *angle = turn;
  });
}

int UF_VEC3_is_parallel(const double vec1[3], const double vec2[3], double tolerance, int* is_parallel) {
  return api("UF_VEC3_is_parallel", [&] {
    if (!vec1) fail(UF_err_bad_parameter_number_1);
    if (!vec2) fail(UF_err_bad_parameter_number_2);
    if (!is_parallel) fail(UF_err_bad_parameter_number_4);
    Vec3 a = vec3(vec1), b = vec3(vec2);
    double la = norm(a), lb = norm(b);
    if (!(la > 0) || !(lb > 0)) {
      *is_parallel = 1;
      return;
    }
    *is_parallel = norm(cross(scale(1 / la, a), scale(1 / lb, b))) <= tolerance ? 1 : 0;
  });
}

// ---- 3x3 matrices

void UF_MTX3_identity(double mtx[9]) { put9(kIdentity3, mtx); }

int UF_MTX3_initialize(const double x_vec[3], const double y_vec[3], double mtx[9]) {
  return api("UF_MTX3_initialize", [&] {
    if (!x_vec) fail(UF_err_bad_parameter_number_1);
    if (!y_vec) fail(UF_err_bad_parameter_number_2);
    if (!mtx) fail(UF_err_bad_parameter_number_3);
    auto m = frame_axes(vec3(x_vec), vec3(y_vec));
    if (!m) fail(UF_err_matrix_invalid, "X is zero or Y is parallel to X");
    put9(*m, mtx);
  });
}

int UF_MTX3_rotate_about_axis(const double rotation_axis[3], double angle, double mtx[9]) {
  return api("UF_MTX3_rotate_about_axis", [&] {
    if (!rotation_axis) fail(UF_err_bad_parameter_number_1);
    if (!mtx) fail(UF_err_bad_parameter_number_3);
    auto r = rotation(vec3(rotation_axis), angle);
    if (!r) fail(UF_err_bad_parameter_number_1, "zero rotation axis");
    put9(*r, mtx);
  });
}

void UF_MTX3_vec_multiply(const double vec[3], const double mtx[9], double vec_product[3]) {
  put(mul(mat3(mtx), vec3(vec)), vec_product);
}

void UF_MTX3_vec_multiply_t(const double vec[3], const double mtx[9], double vec_product[3]) {
  put(mul_t(mat3(mtx), vec3(vec)), vec_product);
}

void UF_MTX3_multiply(const double mtx1[9], const double mtx2[9], double mtx_product[9]) {
  put9(mul(mat3(mtx1), mat3(mtx2)), mtx_product);
}

void UF_MTX3_transpose(const double mtx[9], double t[9]) { put9(transpose(mat3(mtx)), t); }

void UF_MTX3_determinant(const double mtx[9], double* det) { *det = determinant(mat3(mtx)); }

int UF_MTX3_invert(const double mtx[9], double inverse[9]) {
  return api("UF_MTX3_invert", [&] {
    if (!mtx) fail(UF_err_bad_parameter_number_1);
    if (!inverse) fail(UF_err_bad_parameter_number_2);
    Mat3 m = mat3(mtx);
    double det = determinant(m);
    double size = 0;
    for (double v : m) size = std::max(size, std::fabs(v));
    if (!(std::fabs(det) > 1e-12 * size * size * size)) fail(UF_err_matrix_invalid, "singular matrix");
    // The adjugate's rows are the cross products of the columns, over the determinant.
    Mat3 t = transpose(m);
    Vec3 c0 = row(t, 0), c1 = row(t, 1), c2 = row(t, 2);
    Mat3 inv = from_rows(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    for (double& v : inv) v /= det;
    put9(inv, inverse);
  });
}

int UF_MTX3_orthonormalize(double mtx[9]) {
  return api("UF_MTX3_orthonormalize", [&] {
    if (!mtx) fail(UF_err_bad_parameter_number_1);
    Mat3 m = mat3(mtx);
    auto r = frame_axes(row(m, 0), row(m, 1));
    if (!r) fail(UF_err_matrix_invalid, "degenerate matrix");
    put9(*r, mtx);
  });
}

void UF_MTX3_x_vec(const double mtx[9], double x_vec[3]) { put(row(mat3(mtx), 0), x_vec); }
void UF_MTX3_y_vec(const double mtx[9], double y_vec[3]) { put(row(mat3(mtx), 1), y_vec); }
void UF_MTX3_z_vec(const double mtx[9], double z_vec[3]) { put(row(mat3(mtx), 2), z_vec); }

// ---- 4x4 matrices

void UF_MTX4_identity(double mtx[16]) { put16(mat4_of(kIdentity3, {0, 0, 0}), mtx); }

void UF_MTX4_initialize(double s, const double translation[3], const double rotation_[9], double mtx[16]) {
  Mat3 r = mat3(rotation_);
  for (double& v : r) v *= s;
  put16(mat4_of(r, vec3(translation)), mtx);
}

int UF_MTX4_rotation(const double point[3], const double axis[3], double angle, double mtx[16]) {
  return api("UF_MTX4_rotation", [&] {
    if (!point) fail(UF_err_bad_parameter_number_1);
    if (!axis) fail(UF_err_bad_parameter_number_2);
    if (!mtx) fail(UF_err_bad_parameter_number_4);
    auto r = rotation(vec3(axis), angle * M_PI / 180.0);
    if (!r) fail(UF_err_bad_parameter_number_2, "zero rotation axis");
    Vec3 p = vec3(point);
    put16(mat4_of(*r, sub(p, mul(*r, p))), mtx);
  });
}

int UF_MTX4_mirror(const double point[3], const double normal[3], double mtx[16]) {
  return api("UF_MTX4_mirror", [&] {
    if (!point) fail(UF_err_bad_parameter_number_1);
    if (!normal) fail(UF_err_bad_parameter_number_2);
    if (!mtx) fail(UF_err_bad_parameter_number_3);
    Vec3 n = vec3(normal);
    double len = norm(n);
    if (!(len > 1e-12)) fail(UF_err_bad_parameter_number_2, "zero normal");
    n = scale(1 / len, n);
    // I - 2 n n^T, about the plane through the point.
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r[3 * i + j] = (i == j ? 1.0 : 0.0) - 2 * n[i] * n[j];
    Vec3 p = vec3(point);
    put16(mat4_of(r, sub(p, mul(r, p))), mtx);
  });
}

int UF_MTX4_csys_to_csys(const double from_origin[3], const double from_x_axis[3], const double from_y_axis[3],
                         const double to_origin[3], const double to_x_axis[3], const double to_y_axis[3],
                         double mtx[16]) {
  return api("UF_MTX4_csys_to_csys", [&] {
    if (!from_origin || !to_origin) fail(UF_err_bad_parameter_number_1);
    if (!mtx) fail(UF_err_bad_parameter_number_7);
    auto from = frame_axes(vec3(from_x_axis), vec3(from_y_axis));
    if (!from) fail(UF_err_matrix_invalid, "degenerate source axes");
    auto to = frame_axes(vec3(to_x_axis), vec3(to_y_axis));
    if (!to) fail(UF_err_matrix_invalid, "degenerate target axes");
    // p -> to_origin + transpose(To) x From x (p - from_origin)
    Mat3 r = mul(transpose(*to), *from);
    put16(mat4_of(r, sub(vec3(to_origin), mul(r, vec3(from_origin)))), mtx);
  });
}

void UF_MTX4_vec3_multiply(const double vec[3], const double mtx[16], double vec_product[3]) {
  Mat4 m = mat4(mtx);
  Vec3 v = vec3(vec);
  Vec3 out;
  for (int i = 0; i < 3; ++i) out[i] = m[4 * i] * v[0] + m[4 * i + 1] * v[1] + m[4 * i + 2] * v[2] + m[4 * i + 3];
  double w = m[12] * v[0] + m[13] * v[1] + m[14] * v[2] + m[15];
  if (w != 0 && w != 1) out = scale(1 / w, out);
  put(out, vec_product);
}

void UF_MTX4_multiply(const double mtx1[16], const double mtx2[16], double mtx_product[16]) {
  Mat4 a = mat4(mtx1), b = mat4(mtx2), r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) r[4 * i + j] += a[4 * i + k] * b[4 * k + j];
  put16(r, mtx_product);
}

int UF_MTX4_invert(const double mtx[16], double inverse[16]) {
  return api("UF_MTX4_invert", [&] {
    if (!mtx) fail(UF_err_bad_parameter_number_1);
    if (!inverse) fail(UF_err_bad_parameter_number_2);
    // Gauss-Jordan with partial pivoting on [m | I].
    Mat4 m = mat4(mtx), inv = mat4_of(kIdentity3, {0, 0, 0});
    double size = 0;
    for (double v : m) size = std::max(size, std::fabs(v));
    for (int c = 0; c < 4; ++c) {
      int p = c;
      for (int r = c + 1; r < 4; ++r)
        if (std::fabs(m[4 * r + c]) > std::fabs(m[4 * p + c])) p = r;
      if (!(std::fabs(m[4 * p + c]) > 1e-12 * size)) fail(UF_err_matrix_invalid, "singular matrix");
      for (int j = 0; j < 4; ++j) {
        std::swap(m[4 * c + j], m[4 * p + j]);
        std::swap(inv[4 * c + j], inv[4 * p + j]);
      }
      double d = m[4 * c + c];
      for (int j = 0; j < 4; ++j) {
        m[4 * c + j] /= d;
        inv[4 * c + j] /= d;
      }
      for (int r = 0; r < 4; ++r) {
        if (r == c) continue;
        double f = m[4 * r + c];
        for (int j = 0; j < 4; ++j) {
          m[4 * r + j] -= f * m[4 * c + j];
          inv[4 * r + j] -= f * inv[4 * c + j];
        }
      }
    }
    put16(inv, inverse);
  });
}

void UF_MTX4_ask_rotation(const double mtx[16], double rotation_[9]) {
  put9({mtx[0], mtx[1], mtx[2], mtx[4], mtx[5], mtx[6], mtx[8], mtx[9], mtx[10]}, rotation_);
}

void UF_MTX4_ask_translation(const double mtx[16], double translation[3]) { put({mtx[3], mtx[7], mtx[11]}, translation); }
