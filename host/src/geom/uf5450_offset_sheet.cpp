// The offset surface of the older interface: a sheet body moved along its
// faces' normals into a new sheet body, the original left as it is.
#include <BRepOffset_MakeOffset.hxx>

#include <cmath>

#include "geom/geom.hpp"
#include "geom/modelling.hpp"
#include "uf_modl.h"

using namespace kx;
using namespace kx::geom;

int uf5450(const tag_t* sheet, const double* distance, const double* tolerance, tag_t* offset_sheet) {
  return gapi("uf5450", [&] {
    if (offset_sheet) *offset_sheet = NULL_TAG;
    if (!sheet) fail(UF_err_bad_parameter_number_1);
    if (!distance || !std::isfinite(*distance) || std::fabs(*distance) < 1e-9)
      fail(UF_err_bad_parameter_number_2, "no offset distance");
    if (!tolerance || !std::isfinite(*tolerance) || *tolerance <= 0.0)
      fail(UF_err_bad_parameter_number_3, "the tolerance must be positive");
    if (!offset_sheet) fail(UF_err_bad_parameter_number_4);
    const Object& o = object_of(*sheet);
    if (!is_body(o) || body_payload(*sheet).is_solid()) fail(UF_err_wrong_object_type, "not a sheet body");
    TopoDS_Shape shape = body_payload(*sheet).shape();
    BRepOffset_MakeOffset off;
    // The kernel offsets analytic surfaces exactly: the caller's tolerance
    // bounds what it accepts, the kernel works to its own (a tolerance as
    // large as the offset would merge the two).
    off.Initialize(shape, *distance, 1e-6, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Arc);
    off.MakeOffsetShape();
    if (!off.IsDone()) fail(UF_err_modeling_failed, "the sheet cannot be offset");
    require_valid(off.Shape(), "offset sheet");
    *offset_sheet = add_body(part_of(*sheet), off.Shape());
  });
}
