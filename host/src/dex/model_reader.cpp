// STEP and IGES models read into new parts: the readers the part module
// finds by extension, registered as the exchange library loads. A model is
// checked as a whole text of its kind, then read and translated in a copy of
// the process under a time limit; its translation comes back as body text
// through the geometry module's guard. A file that fails is refused whole.
#include <BRepTools.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <OSD.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_UndefinedEntity.hxx>
#include <StepShape_FaceSurface.hxx>
#include <StepShape_ManifoldSolidBrep.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>


#include <algorithm>
#include <map>
#include <cstring>
#include <set>
#include <sstream>

#include "core/child_run.hpp"
#include "geom/geom.hpp"
#include "geom/guarded_read.hpp"
#include "model_text.hpp"
#include "part/parts.hpp"
#include "read_limits.hpp"
#include "win/paths.hpp"

namespace kx::geom {

namespace {

// How long a STEP or IGES model may take to read and translate: the largest
// moulds the shops send read in a few seconds.
double model_read_seconds = 60.0;

// What a STEP or IGES model file gave: the shapes, and what the file itself
// holds (solid and face entities), so that a translation dropping some of
// them can say so.
struct ModelRead {
  TopoDS_Shape shape;
  std::vector<std::string> solid_names;  // a name a solid, in the shape's order ("" unnamed)
  int file_solids = 0, file_faces = 0;   // as the kernel's reader parsed them
  int file_entities = 0;                 // instances or entries it parsed
  std::string unknown_types;             // instances of types it does not know
  ModelTextCounts text;                  // as the file's text gives them
};

enum class ModelKind { step, iges };

// A translation the child refuses, with the reason.
struct ModelFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};


[[noreturn]] void refuse_model(const std::string& why) { fail(UF_err_import_failed, "the model file is refused: " + why); }

// What the file holds: solid and face entities of the model as read.
template <class Reader>
void count_file_entities(Reader& reader, ModelRead& out);

template <>
void count_file_entities(STEPControl_Reader& reader, ModelRead& out) {
  Handle(StepData_StepModel) model = reader.StepModel();
  if (model.IsNull()) return;
  out.file_entities = model->NbEntities();
  std::set<std::string> unknown;
  for (int i = 1; i <= model->NbEntities(); ++i) {
    const Handle(Standard_Transient)& e = model->Value(i);
    if (e->IsKind(STANDARD_TYPE(StepShape_ManifoldSolidBrep))) ++out.file_solids;
    else if (e->IsKind(STANDARD_TYPE(StepShape_FaceSurface))) ++out.file_faces;
    else if (e->IsKind(STANDARD_TYPE(StepData_UndefinedEntity)) && unknown.size() < 5)
      unknown.insert(Handle(StepData_UndefinedEntity)::DownCast(e)->StepType());
  }
  for (const std::string& t : unknown) out.unknown_types += (out.unknown_types.empty() ? "" : " ") + t;
}

// Faces are face entities (510) when the file has them, else the trimmed
// and bounded surfaces that are no part of another entity (144, 143 of
// subordinate status 0, or 2: referred to by a group); solids are 186.
template <>
void count_file_entities(IGESControl_Reader& reader, ModelRead& out) {
  Handle(IGESData_IGESModel) model = reader.IGESModel();
  if (model.IsNull()) return;
  out.file_entities = model->NbEntities();
  int faces = 0, surfaces = 0;
  for (int i = 1; i <= model->NbEntities(); ++i) {
    Handle(IGESData_IGESEntity) e = model->Entity(i);
    if (e.IsNull()) continue;
    int type = e->TypeNumber();
    if (type == 186) ++out.file_solids;
    else if (type == 510) ++faces;
    else if ((type == 144 || type == 143) && e->SubordinateStatus() % 2 == 0) ++surfaces;
  }
  out.file_faces = faces > 0 ? faces : surfaces;
}

// What makes a translation no model to keep (a faulty solid, a shape
// reaching beyond the model's size, such as an unbounded plane), as the
// reason given; empty when none.
std::string translation_fault(const TopoDS_Shape& shape) {
  std::string fault = shape_fault(shape);
  return fault.empty() ? fault : "the translation holds " + fault;
}

// Translates the file's roots into one shape and names its solids, in the
// shape's order: a STEP file names its bodies by their products (read
// through the document reader, which keeps them); IGES bodies carry no name
// the suite writes.
template <class Reader>
TopoDS_Shape transfer_named(Reader& reader, std::vector<std::string>&) {
  reader.TransferRoots();
  return reader.OneShape();
}

template <>
TopoDS_Shape transfer_named(STEPControl_Reader& reader, std::vector<std::string>& names) {
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  STEPCAFControl_Reader caf(reader.WS(), Standard_False);   // the model read stays
  caf.SetNameMode(Standard_True);
  caf.SetColorMode(Standard_False);
  caf.SetLayerMode(Standard_False);
  if (!caf.Transfer(doc)) {
    reader.TransferRoots();
    return reader.OneShape();
  }
  TopoDS_Shape shape = caf.ChangeReader().OneShape();
  std::map<const TopoDS_TShape*, std::string> by_solid;
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  TDF_LabelSequence labels;
  shapes->GetShapes(labels);
  for (int i = 1; i <= labels.Length(); ++i) {
    Handle(TDataStd_Name) name;
    if (!labels.Value(i).FindAttribute(TDataStd_Name::GetID(), name)) continue;
    // Without a replacement character the kernel converts the name to UTF-8
    // (a second argument is that character, which every non-ASCII letter
    // would become).
    TCollection_AsciiString utf8(name->Get());
    for (TopExp_Explorer ex(shapes->GetShape(labels.Value(i)), TopAbs_SOLID); ex.More(); ex.Next())
      by_solid.emplace(ex.Current().TShape().get(), utf8.ToCString());
  }
  if (!shape.IsNull())
    for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) {
      auto it = by_solid.find(ex.Current().TShape().get());
      names.push_back(it == by_solid.end() ? std::string() : it->second);
    }
  return shape;
}

// A solid's name on one line of the child's reply (no line breaks in it).
std::string name_line(const std::string& name) {
  std::string line = name;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::replace(line.begin(), line.end(), '\r', ' ');
  return line;
}

// In the child: reads and translates the file, and answers either
// "KX-MODEL SOLIDS FACES ENTITIES NAMES", a line of the types it did not
// know, NAMES lines naming the solids and the body text, or "KX-FAIL WHY".
template <class Reader>
std::string translation_text(const std::string& path) {
  try {
    OSD::SetSignal(OSD_SignalMode_Set, Standard_False);
    OCC_CATCH_SIGNALS
    Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return "KX-FAIL the kernel cannot read it";
    ModelRead counts;
    count_file_entities(reader, counts);
    std::vector<std::string> names;
    TopoDS_Shape shape = transfer_named(reader, names);
    std::string fault = translation_fault(shape);
    if (!fault.empty()) throw ModelFault(fault + (counts.unknown_types.empty() ? std::string() :
                                                   " (instances of unknown types: " + counts.unknown_types + ")"));
    std::ostringstream os;
    os.precision(17);
    os << "KX-MODEL " << counts.file_solids << ' ' << counts.file_faces << ' ' << counts.file_entities << ' '
       << names.size() << '\n' << counts.unknown_types << '\n';
    for (const std::string& name : names) os << name_line(name) << '\n';
    if (!shape.IsNull()) BRepTools::Write(shape, os, Standard_False, Standard_False, TopTools_FormatVersion_CURRENT);
    return os.str();
  } catch (const ModelFault& e) {
    return std::string("KX-FAIL ") + e.what();
  } catch (const Standard_Failure&) {
    return "KX-FAIL the kernel failed on it";
  } catch (const std::exception&) {
    return "KX-FAIL the kernel failed on it";
  }
}

template <class Reader>
ModelRead read_model_in_child(const std::string& path) {
  ChildOutcome child = run_in_child([&] { return translation_text<Reader>(path); }, model_read_seconds);
  const std::string& text = child.text;
  if (child.late) refuse_model("the kernel did not finish reading it in time");
  if (child.faulted) refuse_model("the kernel faulted reading it");
  if (text.rfind("KX-FAIL ", 0) == 0) refuse_model(text.substr(8));
  if (!child.finished || text.rfind("KX-MODEL ", 0) != 0) refuse_model("the kernel failed on it");
  ModelRead out;
  size_t eol = text.find('\n');
  size_t eol2 = eol == std::string::npos ? eol : text.find('\n', eol + 1);
  if (eol2 == std::string::npos) refuse_model("the kernel failed on it");
  std::istringstream head(text.substr(9, eol - 9));
  size_t named = 0;
  head >> out.file_solids >> out.file_faces >> out.file_entities >> named;
  out.unknown_types = text.substr(eol + 1, eol2 - eol - 1);
  size_t at = eol2 + 1;
  for (size_t i = 0; i < named; ++i) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) refuse_model("the kernel failed on it");
    out.solid_names.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::string body = text.substr(at);
  out.shape = shape_from_text(body, UF_err_import_failed);
  return out;
}

int count_of(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  if (shape.IsNull()) return 0;
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, kind, map);
  return map.Extent();
}

// Reads and translates a STEP or IGES file (machine path) in a copy of the process
// under a time limit, after checking that it is a whole text of its kind.
ModelRead read_model_file(const std::string& machine_path, ModelKind kind) {
  std::string bytes = read_file(machine_path, false);   // throws when missing
  if (kind == ModelKind::step) {
    ModelTextCounts text = check_step_model_text(bytes);
    ModelRead read = read_model_in_child<STEPControl_Reader>(machine_path);
    read.text = text;
    return read;
  }
  ModelTextCounts text = check_iges_model_text(bytes);
  ModelRead read = read_model_in_child<IGESControl_Reader>(machine_path);
  read.text = text;
  return read;
}

// Lines for the listing when the translation has fewer solids or faces than
// the file holds, or the reader passed over some of it; empty when nothing
// was dropped.
// The file's counts are its text's (the kernel's parse may have lost what it
// could not read) or the parse's, whichever is more; instances of types the
// reader does not know and instances it did not parse are named too.
std::string dropped_entities_note(const ModelRead& read) {
  int solids = count_of(read.shape, TopAbs_SOLID), faces = count_of(read.shape, TopAbs_FACE);
  int file_solids = std::max(read.file_solids, read.text.solids), file_faces = std::max(read.file_faces, read.text.faces);
  std::ostringstream os;
  if (solids < file_solids || faces < file_faces)
    os << "Entities dropped by the translation: solids " << file_solids << " in the file, " << solids
       << " translated; faces " << file_faces << " in the file, " << faces << " translated.\n";
  else if (solids != file_solids || faces != file_faces)
    os << "The translation does not match the file: solids " << file_solids << " in the file, " << solids
       << " translated; faces " << file_faces << " in the file, " << faces << " translated.\n";
  if (read.file_entities < read.text.entities)
    os << "The reader parsed " << read.file_entities << " of the file's " << read.text.entities << " entities.\n";
  if (!read.unknown_types.empty())
    os << "Instances of types the reader does not know were passed over: " << read.unknown_types << ".\n";
  return os.str();
}


// A product's name as a body's name: the host's texts are code page 936;
// a name it cannot hold is left off.
void name_body(tag_t body, const std::string& utf8) {
  if (utf8.empty()) return;
  std::string name = utf8_to_cp936(utf8);
  if (name.empty() || name.size() >= UF_OBJ_NAME_BUFSIZE) return;
  session().edit(body).name = name;
}

// Solids become solid bodies, named after their products; faces outside
// every solid become sheets, one per shell (or per loose face).
void add_model(Part& part, const TopoDS_Shape& model, const std::vector<std::string>& solid_names) {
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
  for (size_t i = 0; i < bodies.size(); ++i) {
    tag_t body = add_body(part, bodies[i]);
    if (i < solid_names.size()) name_body(body, solid_names[i]);
  }
}

// The model read under the guard; a translation that drops entities is
// noted in the listing.
template <ModelKind kind>
void import_model(const std::string& path, Part& part) {
  silence_kernel();
  ModelRead read = read_model_file(path, kind);
  if (read.shape.IsNull()) fail(UF_err_import_failed, "the model file holds no shapes");
  std::string note = dropped_entities_note(read);
  add_model(part, read.shape, read.solid_names);
  if (!note.empty()) write_host_listing(note);
}

struct Registrar {
  Registrar() {
    silence_kernel();
    register_importer("step", import_model<ModelKind::step>);
    register_importer("stp", import_model<ModelKind::step>);
    register_importer("igs", import_model<ModelKind::iges>);
    register_importer("iges", import_model<ModelKind::iges>);
  }
} registrar;

}  // namespace

double set_model_read_seconds(double seconds) {
  double before = model_read_seconds;
  model_read_seconds = seconds;
  return before;
}

}  // namespace kx::geom
