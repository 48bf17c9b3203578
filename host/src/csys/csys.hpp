// Coordinate systems inside the host: vector and matrix arithmetic, the
// matrix and coordinate-system objects, the WCS, and the hooks through which
// other modules tell this one about orientations and planes of their objects.
//
// Orientation matrices are rows X, Y, Z (unit vectors in absolute
// coordinates); M x v maps an absolute vector into the system.
#pragma once

#include "module_guard.hpp"

#include <array>
#include <functional>
#include <optional>

#include "../core/session.hpp"

namespace kx {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<double, 9>;   // rows

inline constexpr Mat3 kIdentity3{1, 0, 0, 0, 1, 0, 0, 0, 1};
// How far a matrix may be from orthonormal and still be taken (and then
// re-orthonormalised): values typed or rounded by people pass, garbage not.
inline constexpr double kMatrixTolerance = 1e-5;

// ---- arithmetic
KX_INTERNAL Vec3 add(const Vec3& a, const Vec3& b);
KX_INTERNAL Vec3 sub(const Vec3& a, const Vec3& b);
KX_INTERNAL Vec3 scale(double s, const Vec3& v);
KX_INTERNAL double dot(const Vec3& a, const Vec3& b);
KX_INTERNAL Vec3 cross(const Vec3& a, const Vec3& b);
KX_INTERNAL double norm(const Vec3& v);
KX_INTERNAL Vec3 row(const Mat3& m, int i);   // 0 X, 1 Y, 2 Z
KX_INTERNAL Mat3 from_rows(const Vec3& x, const Vec3& y, const Vec3& z);
KX_INTERNAL Mat3 mul(const Mat3& a, const Mat3& b);
KX_INTERNAL Vec3 mul(const Mat3& m, const Vec3& v);
KX_INTERNAL Vec3 mul_t(const Mat3& m, const Vec3& v);   // transpose(m) x v
KX_INTERNAL Mat3 transpose(const Mat3& m);
KX_INTERNAL double determinant(const Mat3& m);
// The matrix that turns a vector right-handed by `radians` about `axis`;
// nullopt for a zero axis.
KX_INTERNAL std::optional<Mat3> rotation(const Vec3& axis, double radians);
// X normalised, Y made perpendicular and normalised, Z = X x Y; nullopt when
// X is zero or Y parallel to it.
KX_INTERNAL std::optional<Mat3> frame_axes(const Vec3& x, const Vec3& y);
// True when the rows are unit, perpendicular and right-handed within tol.
KX_INTERNAL bool is_rotation(const Mat3& m, double tol = kMatrixTolerance);
// The matrix re-orthonormalised when is_rotation holds; else throws
// UF_err_matrix_invalid.
KX_INTERNAL Mat3 checked_rotation(const Mat3& m);

// An origin and orthonormal axes.
struct KX_INTERNAL Frame {
  Vec3 origin{0, 0, 0};
  Mat3 axes = kIdentity3;
  Vec3 x() const { return row(axes, 0); }
  Vec3 y() const { return row(axes, 1); }
  Vec3 z() const { return row(axes, 2); }
  Vec3 to_local(const Vec3& abs) const { return mul(axes, sub(abs, origin)); }
  Vec3 to_abs(const Vec3& local) const { return add(mul_t(axes, local), origin); }
};

// An affine map as the 12-value transformation matrices hold it:
// p -> linear x p + shift.
struct KX_INTERNAL Affine {
  Mat3 linear = kIdentity3;
  Vec3 shift{0, 0, 0};
  static Affine from12(const double m[12]);
  void to12(double m[12]) const;
  Vec3 point(const Vec3& p) const { return add(mul(linear, p), shift); }
  Vec3 vector(const Vec3& v) const { return mul(linear, v); }
  // this after first: first is applied, then this.
  Affine after(const Affine& first) const;
  // Rotation or reflection without scaling (|det| = 1, orthonormal).
  bool is_rigid(double tol = kMatrixTolerance) const;
  bool is_reflection() const { return determinant(linear) < 0; }
};

// ---- objects

struct KX_INTERNAL MatrixPayload : Payload {
  Mat3 m = kIdentity3;
  const char* kind() const override { return "matrix"; }
  void save(ByteWriter& out) const override;
  std::shared_ptr<Payload> clone() const override;
};

struct KX_INTERNAL CsysPayload : Payload {
  Frame frame;
  tag_t matrix = NULL_TAG;   // the matrix object made for it (may be deleted later)
  bool temporary = false;
  const char* kind() const override { return "csys"; }
  void save(ByteWriter& out) const override;
  void remap_tags(const TagRemap& map) override;
  std::shared_ptr<Payload> clone() const override;
};

// A matrix object of the part with exactly these values: an existing one is
// reused (commands ask for the same few orientations again and again).
KX_INTERNAL tag_t make_matrix(Part& part, const Mat3& m);
// The values of a matrix object; throws for a deleted tag or another type.
KX_INTERNAL Mat3 matrix_values(tag_t matrix);
KX_INTERNAL tag_t make_csys(Part& part, const Frame& frame, bool temporary);
// The frame of a coordinate-system object; throws for a deleted tag or another type.
KX_INTERNAL Frame csys_frame(tag_t csys);

// The WCS of a part. wcs_frame never changes the part; wcs_tag gives the
// object that stands for the WCS, making one when the part has none (a new
// part, or after the system that was the WCS was deleted).
KX_INTERNAL Frame wcs_frame(Part& part);
KX_INTERNAL tag_t wcs_tag(Part& part);
// Makes a coordinate-system object of the part its WCS.
KX_INTERNAL void set_wcs(Part& part, tag_t csys);
// Places the WCS at a frame (a new coordinate system becomes the WCS).
KX_INTERNAL tag_t set_wcs_frame(Part& part, const Frame& frame);

// ---- hooks for other modules (register at static initialisation)

// The orientation of an object that is not a coordinate system (a planar
// face, a circle, a view): UF_CSYS_ask_matrix_of_object answers with a
// matrix object of it. nullopt when the source does not know the object.
using MatrixSource = std::function<std::optional<Mat3>(const Object&)>;
KX_INTERNAL void register_matrix_source(MatrixSource source);

// A plane of an object (plane, datum plane, planar face): a point on it and
// its unit normal, for the reflection builder.
struct Plane {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 1};
};
using PlaneSource = std::function<std::optional<Plane>(const Object&)>;
KX_INTERNAL void register_plane_source(PlaneSource source);
KX_INTERNAL std::optional<Plane> plane_of(const Object& o);

// Reads three doubles from a C array (null-checked by the caller).
inline Vec3 vec3(const double* p) { return {p[0], p[1], p[2]}; }
inline void put(const Vec3& v, double* out) {
  out[0] = v[0];
  out[1] = v[1];
  out[2] = v[2];
}

}  // namespace kx
