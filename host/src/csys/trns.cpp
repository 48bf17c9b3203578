// Builders of the 12-value transformation matrices. Applying one to objects
// (uf5947) belongs to the geometry module, which knows how to move bodies.
#include <cmath>

#include "csys.hpp"
#include "uf_object_types.h"
#include "uf_trns.h"

using namespace kx;

namespace {

// Runs a builder whose failures are reported through a status, as this
// family does, rather than through a return code.
template <class F>
void with_status(const char* call, int* status, F&& body) {
  // Any failure inside the body comes back from api as a nonzero code and is folded into one
  // status value, so the caller learns that a call failed but not why. A null status is allowed.
  int rc = api(call, body);
  if (status) *status = rc == 0 ? 0 : UF_TRNS_STATUS_BAD_INPUT;
}

}  // namespace

void uf5940(const tag_t* from_csys, const tag_t* to_csys, double matrix[12], int* status) {
  with_status("uf5940", status, [&] {
    if (!from_csys || !to_csys || !matrix) fail(UF_err_bad_parameter_number_1);
    Frame from = csys_frame(*from_csys), to = csys_frame(*to_csys);
    Affine a;
    // The transpose stands in for the inverse, which holds only while the axes of a frame are
    // orthonormal.
    a.linear = mul(transpose(to.axes), from.axes);
    // Chosen so that the first frame's origin lands on the second's. With equal axes and origins
    // (1,0,0) and (5,0,0) the shift is (4,0,0).
    a.shift = sub(to.origin, mul(a.linear, from.origin));
    a.to12(matrix);
  });
}

void uf5942(const double first[12], const double second[12], double product[12]) {
  Affine::from12(second).after(Affine::from12(first)).to12(product);
}

void uf5943(const double translation[3], double matrix[12]) {
  Affine a;
  // Only the shift is set; the linear part stays as Affine constructs it.
  a.shift = vec3(translation);
  a.to12(matrix);
}

void uf5945(const double origin[3], const double direction[3], const double* degrees, double matrix[12], int* status) {
  with_status("uf5945", status, [&] {
    if (!origin || !direction || !degrees || !matrix) fail(UF_err_bad_parameter_number_1);
    auto r = rotation(vec3(direction), *degrees * M_PI / 180.0);
    if (!r) fail(UF_err_bad_parameter_number_2, "zero rotation axis");
    Affine a;
    a.linear = *r;
    // Keeps the given origin fixed under the turn: 180 degrees about z through (1,0,0) sends that
    // point to (-1,0,0), so the shift is (2,0,0).
    a.shift = sub(vec3(origin), mul(*r, vec3(origin)));
    a.to12(matrix);
  });
}

void uf5946(const tag_t* plane, double matrix[12], int* status) {
  with_status("uf5946", status, [&] {
    if (!plane || !matrix) fail(UF_err_bad_parameter_number_1);
    auto p = plane_of(session().get(*plane));
    if (!p) fail(UF_err_wrong_object_type, "not a plane");
    double len = norm(p->normal);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(len > 1e-12)) fail(UF_err_geometry_invalid, "plane without a normal");
    Vec3 n = scale(1 / len, p->normal);
    Affine a;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) a.linear[3 * i + j] = (i == j ? 1.0 : 0.0) - 2 * n[i] * n[j];
    // Points on the plane must stay put. For the plane z = 5 the shift is (0,0,10), so z = 7 goes
    // to -7 + 10 = 3.
    a.shift = sub(p->point, mul(a.linear, p->point));
    a.to12(matrix);
  });
}
