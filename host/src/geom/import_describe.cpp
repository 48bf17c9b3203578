// STEP and IGES models opened as parts, and body measures for --dump.
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopExp.hxx>

#include <cstdio>

#include "core/describe.hpp"
#include "geom.hpp"
#include "guarded_read.hpp"
#include "part/parts.hpp"
#include "query.hpp"

namespace kx::geom {

namespace {

// Solids become solid bodies; faces outside every solid become sheets, one
// per shell (or per loose face).
void add_model(Part& part, const TopoDS_Shape& model) {
  TopTools_IndexedMapOfShape in_solids, in_shells;
  std::vector<TopoDS_Shape> bodies;
  for (TopExp_Explorer ex(model, TopAbs_SOLID); ex.More(); ex.Next()) {
    bodies.push_back(ex.Current());
    TopExp::MapShapes(ex.Current(), TopAbs_FACE, in_solids);
  }
  for (TopExp_Explorer ex(model, TopAbs_SHELL, TopAbs_SOLID); ex.More(); ex.Next()) {
    bodies.push_back(ex.Current());
    TopExp::MapShapes(ex.Current(), TopAbs_FACE, in_shells);
  }
  for (TopExp_Explorer ex(model, TopAbs_FACE, TopAbs_SHELL); ex.More(); ex.Next())
    if (!in_solids.Contains(ex.Current()) && !in_shells.Contains(ex.Current())) bodies.push_back(ex.Current());
  if (bodies.empty()) fail(UF_err_import_failed, "the model holds no solids or faces");
  for (auto& b : bodies) add_body(part, b);
}

// The model read under the guard; a translation that drops entities is
// noted in the listing.
template <ModelKind kind>
void import_model(const std::string& path, Part& part) {
  silence_kernel();
  ModelRead read = read_model_file(path, kind);
  if (read.shape.IsNull()) fail(UF_err_import_failed, "the model file holds no shapes");
  std::string note = dropped_entities_note(read);
  add_model(part, read.shape);
  if (!note.empty()) write_host_listing(note);
}

std::string fmt(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

std::string describe_body(const Object& o) {
  if (!is_body(o)) return "";
  const BodyPayload* b = o.as<BodyPayload>();
  if (!b) return "";
  std::string out = b->is_solid() ? "    solid body" : "    sheet body";
  try {
    GProp_GProps area;
    BRepGProp::SurfaceProperties(b->shape(), area);
    if (b->is_solid()) {
      GProp_GProps vol;
      BRepGProp::VolumeProperties(b->shape(), vol);
      out += " volume=" + fmt(vol.Mass());
    }
    out += " area=" + fmt(area.Mass());
    Box box = box_of(b->shape());
    out += " box=(" + fmt(box.v[0]) + ", " + fmt(box.v[1]) + ", " + fmt(box.v[2]) + ")-(" + fmt(box.v[3]) + ", " +
           fmt(box.v[4]) + ", " + fmt(box.v[5]) + ")";
  } catch (const std::exception&) {
    out += " (measures unavailable)";
  } catch (const Standard_Failure&) {
    out += " (measures unavailable)";
  }
  out += " faces=" + std::to_string(b->faces().size()) + " edges=" + std::to_string(b->edges().size()) + "\n";
  return out;
}

std::string describe_feature(const Object& o) {
  const FeaturePayload* f = o.as<FeaturePayload>();
  if (!f) return "";
  return "    feature " + f->name + " of #" + std::to_string(f->body) + "\n";
}

struct Registrar {
  Registrar() {
    silence_kernel();
    register_importer("step", import_model<ModelKind::step>);
    register_importer("stp", import_model<ModelKind::step>);
    register_importer("igs", import_model<ModelKind::iges>);
    register_importer("iges", import_model<ModelKind::iges>);
    register_describer(describe_body);
    register_describer(describe_feature);
  }
} registrar;

}  // namespace

}  // namespace kx::geom
