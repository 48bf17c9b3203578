// The whole-torus primitive of the older interface: a torus feature's body.
#include <cstdio>

#include "geom/geom.hpp"
#include "uf_modl.h"

using namespace kx;
using namespace kx::geom;

// Makes the torus as a separate new body by passing the radii as text to UF_MODL_create_torus,
// then asks that feature for its body. A bad argument comes back through rc, a failure of either
// inner call through code, and rc wins.
int uf6503(const double centre[3], const double* major_radius, const double* minor_radius, const double axis[3],
           tag_t* body) {
  int code = 0;
  int rc = gapi("uf6503", [&] {
    if (!centre) fail(UF_err_bad_parameter_number_1);
    if (!major_radius) fail(UF_err_bad_parameter_number_2);
    if (!minor_radius) fail(UF_err_bad_parameter_number_3);
    if (!axis) fail(UF_err_bad_parameter_number_4);
    if (!body) fail(UF_err_bad_parameter_number_5);
    *body = NULL_TAG;
    char major[64], minor[64];
    // Seventeen significant digits carry a double through text unchanged.
    std::snprintf(major, sizeof major, "%.17g", *major_radius);
    std::snprintf(minor, sizeof minor, "%.17g", *minor_radius);
    double c[3] = {centre[0], centre[1], centre[2]}, a[3] = {axis[0], axis[1], axis[2]};
    tag_t feature = NULL_TAG;
    code = UF_MODL_create_torus(UF_NULLSIGN, c, a, major, minor, &feature);
    if (code == 0) code = UF_MODL_ask_feat_body(feature, body);
  });
  return rc != 0 ? rc : code;
}
