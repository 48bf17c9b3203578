// Binary STL files (uf_std.h): the facets of the bodies put into an open
// file are kept in memory and the file is written when it is closed, in one
// piece through the atomic writer.
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "geom/geom.hpp"
#include "uf_csys.h"
#include "uf_std.h"
#include "win/paths.hpp"

using namespace kx;

namespace {

struct Facet {
  std::array<float, 3> normal;
  std::array<std::array<float, 3>, 3> corners;
};

// The caller holds one of these as an opaque handle: the open call makes it, the put call adds
// facets to it, and the close call writes and deletes it. Nothing reaches the disk before the
// close.
struct StlFile {
  std::string name;      // as the caller gave it
  std::string header;    // 80 bytes at most
  std::vector<Facet> facets;
};

const size_t kHeaderBytes = 80;
// A facet record is 12 bytes of normal, 36 bytes of corners and 2 trailing bytes. With the header
// and the 4-byte count, a file of two facets takes 80 + 4 + 2 * 50 = 184 bytes.
const size_t kFacetBytes = 50;

// Copies the float's bytes in the machine's own order, which is the order binary STL wants on a
// little-endian host. get_float relies on the same match.
void put_float(std::string& out, float v) {
  char b[4];
  std::memcpy(b, &v, 4);
  out.append(b, 4);
}

float get_float(const std::string& in, size_t at) {
  float v;
  std::memcpy(&v, in.data() + at, 4);
  return v;
}

// The facets of an existing binary STL file; none when it is not one.
std::vector<Facet> read_facets(const std::string& bytes) {
  std::vector<Facet> out;
  if (bytes.size() < kHeaderBytes + 4) return out;
  uint32_t n;
  std::memcpy(&n, bytes.data() + kHeaderBytes, 4);
  // The length must agree exactly with the count, so the loop below cannot read past the end. A
  // count of 2 is accepted only with 184 bytes.
  if (bytes.size() != kHeaderBytes + 4 + static_cast<size_t>(n) * kFacetBytes) return out;
  for (uint32_t i = 0; i < n; ++i) {
    size_t at = kHeaderBytes + 4 + i * kFacetBytes;
    Facet f;
    for (int k = 0; k < 3; ++k) f.normal[k] = get_float(bytes, at + 4 * k);
    // Corners follow the 12-byte normal: the last coordinate (c = 2, k = 2) starts at 12 + 24 + 8
    // = 44 and ends at 48, just before the two trailing bytes.
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) f.corners[c][k] = get_float(bytes, at + 12 + 12 * c + 4 * k);
    out.push_back(f);
  }
  return out;
}

std::string encode(const StlFile& f) {
  // The header starts as 80 zero bytes, so a shorter text is padded and the count always lands at
  // byte 80, where read_facets looks for it.
  std::string out(kHeaderBytes, '\0');
  std::memcpy(&out[0], f.header.data(), std::min(f.header.size(), kHeaderBytes));
  uint32_t n = static_cast<uint32_t>(f.facets.size());
  char b[4];
  std::memcpy(b, &n, 4);
  out.append(b, 4);
  for (const Facet& facet : f.facets) {
    for (float v : facet.normal) put_float(out, v);
    for (const auto& c : facet.corners)
      for (float v : c) put_float(out, v);
    out.append(2, '\0');
  }
  return out;
}

// Absolute to the coordinates of the csys (identity for the null tag).
gp_Trsf to_csys(tag_t csys) {
  gp_Trsf t;
  if (csys == NULL_TAG) return t;
  tag_t matrix = NULL_TAG;
  // The translation column is minus the rotated origin. With axes parallel to absolute and the
  // origin at (10, 0, 0), the point (12, 0, 0) becomes (2, 0, 0).
  double origin[3], m[9];
  int rc = UF_CSYS_ask_csys_info(csys, &matrix, origin);
  if (rc == 0) rc = UF_CSYS_ask_matrix_values(matrix, m);
  if (rc != 0) fail(rc, "the coordinate system cannot be read");
  // Rows of m are the csys axes: p' = M (p - origin).
  t.SetValues(m[0], m[1], m[2], -(m[0] * origin[0] + m[1] * origin[1] + m[2] * origin[2]),
              m[3], m[4], m[5], -(m[3] * origin[0] + m[4] * origin[1] + m[5] * origin[2]),
              m[6], m[7], m[8], -(m[6] * origin[0] + m[7] * origin[1] + m[8] * origin[2]));
  return t;
}

// Meshes the shape and appends its facets, outward by the face orientation.
int mesh_into(StlFile& file, const TopoDS_Shape& body, const gp_Trsf& frame, double tol) {
  // The mesher stores its triangles in the faces of the shape it is given, so it works on a copy
  // and the session's body stays without them.
  TopoDS_Shape shape = BRepBuilderAPI_Copy(body).Shape();
  BRepMesh_IncrementalMesh mesher(shape, tol, Standard_False, 0.5, Standard_False);
  int errors = 0;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Face& face = TopoDS::Face(ex.Current());
    TopLoc_Location loc;
    Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
    // A face that got no triangles is counted and passed over; the other faces are still written,
    // and the count goes back to the caller as num_errors.
    if (tri.IsNull()) {
      ++errors;
      continue;
    }
    // Triangle nodes are stored relative to the face's location, so that is applied first and the
    // csys frame after it.
    gp_Trsf place = frame * loc.Transformation();
    bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int i = 1; i <= tri->NbTriangles(); ++i) {
      int a, b, c;
      tri->Triangle(i).Get(a, b, c);
      // Exchanging two corners turns the winding round, and the normal computed from the corners
      // below turns with it.
      if (reversed) std::swap(b, c);
      gp_Pnt p[3] = {tri->Node(a).Transformed(place), tri->Node(b).Transformed(place),
                     tri->Node(c).Transformed(place)};
      gp_Vec n = gp_Vec(p[0], p[1]).Crossed(gp_Vec(p[0], p[2]));
      if (n.Magnitude() < 1e-12) continue;   // a degenerate sliver adds nothing
      n.Normalize();
      Facet f;
      f.normal = {float(n.X()), float(n.Y()), float(n.Z())};
      for (int k = 0; k < 3; ++k) f.corners[k] = {float(p[k].X()), float(p[k].Y()), float(p[k].Z())};
      file.facets.push_back(f);
    }
  }
  return errors;
}

StlFile& file_of(void* handle) {
  if (!handle) fail(UF_err_bad_parameter_number_1, "no STL file");
  return *static_cast<StlFile*>(handle);
}

}  // namespace

int UF_STD_open_binary_stl_file(const char* file_name, logical append, const char* header, void** file_handle) {
  return api("UF_STD_open_binary_stl_file", [&] {
    if (!file_name || !*file_name) fail(UF_err_bad_parameter_number_1, "no file name");
    if (!file_handle) fail(UF_err_bad_parameter_number_4);
    *file_handle = nullptr;
    auto file = std::make_unique<StlFile>();
    file->name = file_name;
    file->header = header ? std::string(header).substr(0, kHeaderBytes) : std::string();
    if (append) {
      try {
        file->facets = read_facets(read_file(map_path(file_name), false));
      } catch (const Error&) {
        // No file yet: nothing to keep.
      }
    }
    *file_handle = file.release();
  });
}

int UF_STD_put_solid_in_stl_file(void* file_handle, tag_t csys, tag_t body, double min_edge_len,
                                 double max_edge_len, double facet_tol, int* num_errors) {
  return geom::gapi("UF_STD_put_solid_in_stl_file", [&] {
    StlFile& file = file_of(file_handle);
    if (num_errors) *num_errors = 0;
    // Written as a negated comparison so that a NaN tolerance is refused too.
    if (!(facet_tol > 0.0)) fail(UF_err_bad_parameter_number_6, "the facet tolerance must be above 0");
    if (min_edge_len < 0.0 || max_edge_len < min_edge_len) fail(UF_err_bad_parameter_number_4);
    const Object& o = session().get(body);
    if (!geom::is_body(o)) fail(UF_err_wrong_object_type, "a solid body is needed");
    const TopoDS_Shape& shape = geom::body_payload(body).shape();
    // A body need not contain a solid; a sheet body passes is_body and is turned away here.
    TopExp_Explorer solid(shape, TopAbs_SOLID);
    if (!solid.More()) fail(UF_err_wrong_object_type, "a solid body is needed");
    geom::silence_kernel();
    int errors = mesh_into(file, shape, to_csys(csys), facet_tol);
    if (num_errors) *num_errors = errors;
  });
}

int UF_STD_close_stl_file(void* file_handle) {
  return api("UF_STD_close_stl_file", [&] {
    // Ownership is taken before the write, so the facets are freed even when writing fails. The
    // handle is finished after this call either way.
    std::unique_ptr<StlFile> file(&file_of(file_handle));
    write_file_atomic(map_path(file->name), encode(*file));
  });
}
