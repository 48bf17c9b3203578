// STEP and IGES models read into new parts: the readers the part module
// finds by extension, registered as the exchange library loads.
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include "geom/geom.hpp"
#include "part/parts.hpp"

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

template <class Reader>
void import_with(const std::string& path, Part& part) {
  silence_kernel();
  TopoDS_Shape model;
  try {
    Reader r;
    if (r.ReadFile(path.c_str()) != IFSelect_RetDone) fail(UF_err_import_failed, "the model file cannot be read");
    r.TransferRoots();
    model = r.OneShape();
  } catch (const Error&) {
    throw;
  } catch (const Standard_Failure&) {
    fail(UF_err_import_failed, "the model file cannot be translated");
  }
  if (model.IsNull()) fail(UF_err_import_failed, "the model file holds no shapes");
  add_model(part, model);
}

struct Registrar {
  Registrar() {
    silence_kernel();
    register_importer("step", import_with<STEPControl_Reader>);
    register_importer("stp", import_with<STEPControl_Reader>);
    register_importer("igs", import_with<IGESControl_Reader>);
    register_importer("iges", import_with<IGESControl_Reader>);
  }
} registrar;

}  // namespace

}  // namespace kx::geom
