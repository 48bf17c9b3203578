// The store of hidden-line projections a sweep's copies share. Each copy
// runs on from its failed call and draws its sheets and pictures again,
// mostly of the very bodies the copies before it drew; the exact
// projection was about half of a set-up sheet sweep. A projection is kept
// under its whole input (projection_store_key), so that one is only ever
// taken for the input it was made from; anything else projects.
#include "projection_store.hpp"

#include <BinTools.hxx>
#include <Standard_Failure.hxx>

#include <sstream>

#include "core/bytes.hpp"
#include "core/kept_files.hpp"

namespace kx::render {

namespace {

// Raised when what the key or a kept projection holds changes.
constexpr const char* kProjectionFormat = "kx projection 1\n";

// The number of the first input with this tag, as a stored edge names its
// source; -1 when none.
int input_number(const std::vector<ProjectionInput>& inputs, tag_t source) {
  for (size_t i = 0; i < inputs.size(); ++i)
    if (inputs[i].source == source) return static_cast<int>(i);
  return -1;
}

void put_edge(ByteWriter& w, const ProjectedEdge& e, int source) {
  w.i32(source);
  w.i32(static_cast<int32_t>(e.kind));
  w.u8(e.visible ? 1 : 0);
  w.u64(e.points.size());
  for (const Pt2& p : e.points) {
    w.f64(p.x);
    w.f64(p.y);
  }
  w.u8(e.arc ? 1 : 0);
  if (e.arc)
    for (double v : {e.arc->centre.x, e.arc->centre.y, e.arc->radius, e.arc->start, e.arc->end}) w.f64(v);
}

ProjectedEdge take_edge(ByteReader& r, const std::vector<ProjectionInput>& inputs) {
  ProjectedEdge e;
  const int32_t source = r.i32();
  if (source < 0 || static_cast<size_t>(source) >= inputs.size()) fail(UF_err_part_damaged, "no such input");
  e.source = inputs[static_cast<size_t>(source)].source;
  const int32_t kind = r.i32();
  if (kind < 0 || kind > static_cast<int32_t>(EdgeKind::wire)) fail(UF_err_part_damaged, "no such edge kind");
  e.kind = static_cast<EdgeKind>(kind);
  e.visible = r.u8() != 0;
  const uint64_t count = r.u64();
  if (count > r.left() / 16) fail(UF_err_part_damaged, "more points than bytes");
  e.points.resize(count);
  for (Pt2& p : e.points) {
    p.x = r.f64();
    p.y = r.f64();
  }
  if (r.u8()) {
    CircleArc a;
    a.centre.x = r.f64();
    a.centre.y = r.f64();
    a.radius = r.f64();
    a.start = r.f64();
    a.end = r.f64();
    e.arc = a;
  }
  return e;
}

}  // namespace

std::string projection_store_key(const std::vector<ProjectionInput>& inputs, const Mat3& view, Algorithm algorithm) {
  if (session().projection_store.empty()) return "";
  try {
    ByteWriter w;
    w.raw(kProjectionFormat, std::char_traits<char>::length(kProjectionFormat));
    for (double v : view) w.f64(v);
    w.i32(static_cast<int32_t>(algorithm));
    w.u64(inputs.size());
    for (const ProjectionInput& in : inputs) {
      w.i32(input_number(inputs, in.source));
      w.u8(in.is_body ? 1 : 0);
      w.u8(in.hides ? 1 : 0);
      w.u8(in.shape.IsNull() ? 1 : 0);
      if (in.shape.IsNull()) continue;
      // every coordinate exact, with the triangles the shape carries (the
      // polygonal algorithm meshes copies, which may take them along)
      std::ostringstream written;
      BinTools::Write(in.shape, written, Standard_True, Standard_True, BinTools_FormatVersion_CURRENT);
      w.str(written.str());
    }
    return w.data();
  } catch (const Standard_Failure&) {
    return "";   // a shape the kernel cannot write: projected, not kept
  }
}

std::shared_ptr<const Projection> stored_projection(const std::string& key, const std::vector<ProjectionInput>& inputs) {
  std::string bytes;
  if (!read_kept(session().projection_store, key, bytes)) return nullptr;
  try {
    ByteReader r(bytes);
    auto p = std::make_shared<Projection>();
    p->exact = r.u8() != 0;
    p->faces = r.i32();
    const uint64_t count = r.u64();
    if (count > r.left()) return nullptr;
    p->edges.reserve(count);
    for (uint64_t i = 0; i < count; ++i) p->edges.push_back(take_edge(r, inputs));
    // nothing may follow: a file written over by halves is no projection
    if (!r.at_end()) return nullptr;
    return p;
  } catch (const Error&) {
    return nullptr;
  }
}

void keep_projection(const std::string& key, const Projection& p, const std::vector<ProjectionInput>& inputs) {
  if (key.empty()) return;
  ByteWriter w;
  w.u8(p.exact ? 1 : 0);
  w.i32(p.faces);
  w.u64(p.edges.size());
  for (const ProjectedEdge& e : p.edges) {
    const int source = input_number(inputs, e.source);
    if (source < 0) return;   // an edge of nothing projected: not kept, made again
    put_edge(w, e, source);
  }
  write_kept(session().projection_store, key, w.data());
}

}  // namespace kx::render
