// STEP and IGES models read into new parts: the readers the part module
// finds by extension, registered as the exchange library loads. A model is
// checked as a whole text of its kind, then read and translated in a child
// process under a time limit; its translation comes back as body text
// through the geometry module's guard. A file that fails is refused whole.
#include <BRepTools.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <OSD.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <StepData_StepModel.hxx>
#include <StepShape_FaceSurface.hxx>
#include <StepShape_ManifoldSolidBrep.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "geom/geom.hpp"
#include "geom/guarded_read.hpp"
#include "part/parts.hpp"
#include "read_limits.hpp"
#include "win/paths.hpp"

namespace kx::geom {

namespace {

using Clock = std::chrono::steady_clock;

// How long a STEP or IGES model may take to read and translate: the largest
// moulds the shops send read in a few seconds.
double model_read_seconds = 60.0;

Clock::time_point deadline_after(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// What a STEP or IGES model file gave: the shapes, and what the file itself
// holds (solid and face entities), so that a translation dropping some of
// them can say so.
struct ModelRead {
  TopoDS_Shape shape;
  int file_solids = 0, file_faces = 0;
};

enum class ModelKind { step, iges };


[[noreturn]] void refuse_model(const std::string& why) { fail(UF_err_import_failed, "the model file is refused: " + why); }

// A byte no text of the kind holds (control bytes other than line ends and
// tabs): a binary or damaged file.
void check_text_bytes(const std::string& bytes) {
  for (char c : bytes) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != '\n' && u != '\r' && u != '\t' && u != '\f') refuse_model("a byte outside its text");
  }
}

// A STEP file opens with its standard's name and ends with the closing
// keyword: a file cut short lacks it.
void check_step_text(const std::string& bytes) {
  size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || bytes.compare(first, 13, "ISO-10303-21;") != 0) refuse_model("not a STEP file");
  if (bytes.find("END-ISO-10303-21;") == std::string::npos) refuse_model("the STEP file is cut short");
  check_text_bytes(bytes);
}

// An IGES file is 80-column records, each with its section letter in column
// 73, ending with the terminate record (T): a file cut short lacks it.
void check_iges_text(const std::string& bytes) {
  check_text_bytes(bytes);
  std::istringstream in(bytes);
  std::string line;
  char last = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.size() < 73 || line.size() > 80 || !std::strchr("SGDPT", line[72]))
      refuse_model("a record that is not an IGES record");
    if (last == 'T') refuse_model("records after the terminate record");
    last = line[72];
  }
  if (last != 'T') refuse_model("the IGES file is cut short");
}

// What the file holds: solid and face entities of the model as read.
template <class Reader>
void count_file_entities(Reader& reader, ModelRead& out);

template <>
void count_file_entities(STEPControl_Reader& reader, ModelRead& out) {
  Handle(StepData_StepModel) model = reader.StepModel();
  if (model.IsNull()) return;
  for (int i = 1; i <= model->NbEntities(); ++i) {
    const Handle(Standard_Transient)& e = model->Value(i);
    if (e->IsKind(STANDARD_TYPE(StepShape_ManifoldSolidBrep))) ++out.file_solids;
    else if (e->IsKind(STANDARD_TYPE(StepShape_FaceSurface))) ++out.file_faces;
  }
}

// Faces are face entities (510) when the file has them, else the trimmed
// and bounded surfaces that stand alone (144, 143); solids are 186.
template <>
void count_file_entities(IGESControl_Reader& reader, ModelRead& out) {
  Handle(IGESData_IGESModel) model = reader.IGESModel();
  if (model.IsNull()) return;
  int faces = 0, surfaces = 0;
  for (int i = 1; i <= model->NbEntities(); ++i) {
    Handle(IGESData_IGESEntity) e = model->Entity(i);
    if (e.IsNull()) continue;
    int type = e->TypeNumber();
    if (type == 186) ++out.file_solids;
    else if (type == 510) ++faces;
    else if ((type == 144 || type == 143) && e->SubordinateStatus() == 0) ++surfaces;
  }
  out.file_faces = faces > 0 ? faces : surfaces;
}

// In the child: reads and translates the file, and writes to fd either
// "KX-MODEL SOLIDS FACES" and the body text, or "KX-FAIL WHY". Never returns.
template <class Reader>
[[noreturn]] void translate_in_child(const std::string& path, int fd) {
  std::string out;
  int status = 1;
  try {
    OSD::SetSignal(OSD_SignalMode_Set, Standard_False);
    OCC_CATCH_SIGNALS
    Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
      out = "KX-FAIL the kernel cannot read it";
    } else {
      ModelRead counts;
      count_file_entities(reader, counts);
      reader.TransferRoots();
      TopoDS_Shape shape = reader.OneShape();
      std::ostringstream os;
      os.precision(17);
      os << "KX-MODEL " << counts.file_solids << ' ' << counts.file_faces << '\n';
      if (!shape.IsNull()) BRepTools::Write(shape, os, Standard_False, Standard_False, TopTools_FormatVersion_CURRENT);
      out = os.str();
      status = 0;
    }
  } catch (const Standard_Failure&) {
    out = "KX-FAIL the kernel failed on it";
  } catch (const std::exception&) {
    out = "KX-FAIL the kernel failed on it";
  }
  for (size_t done = 0; done < out.size();) {
    ssize_t n = ::write(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::_exit(status);   // no destructors, no exit handlers: they belong to the session
}

// Everything the child writes, until it closes its end or the time is up
// (then *late is set and the child is killed). Reaps the child.
std::string collect_child(pid_t child, int fd, double seconds, bool* late, int* wait_status) {
  std::string text;
  Clock::time_point end = deadline_after(seconds);
  char buf[65536];
  *late = false;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) {
      *late = true;
      break;
    }
    struct pollfd p = {fd, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (*late) ::kill(child, SIGKILL);
  while (::waitpid(child, wait_status, 0) < 0 && errno == EINTR) {
  }
  return text;
}

template <class Reader>
ModelRead read_model_in_child(const std::string& path) {
  int fds[2];
  if (::pipe(fds) != 0) fail(UF_err_import_failed, "no pipe for the model reader");
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    fail(UF_err_import_failed, "no process for the model reader");
  }
  if (child == 0) {
    ::close(fds[0]);
    ::signal(SIGPIPE, SIG_DFL);
    ::alarm(static_cast<unsigned>(model_read_seconds) + 5);   // outlives no parent that gave up
    translate_in_child<Reader>(path, fds[1]);
  }
  ::close(fds[1]);
  bool late = false;
  int status = 0;
  std::string text = collect_child(child, fds[0], model_read_seconds, &late, &status);
  if (late) refuse_model("the kernel did not finish reading it in time");
  if (WIFSIGNALED(status)) refuse_model("the kernel faulted reading it");
  if (text.rfind("KX-FAIL ", 0) == 0) refuse_model(text.substr(8));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.rfind("KX-MODEL ", 0) != 0)
    refuse_model("the kernel failed on it");
  ModelRead out;
  size_t eol = text.find('\n');
  std::istringstream head(text.substr(9, eol == std::string::npos ? std::string::npos : eol - 9));
  head >> out.file_solids >> out.file_faces;
  std::string body = eol == std::string::npos ? std::string() : text.substr(eol + 1);
  out.shape = shape_from_text(body, UF_err_import_failed);
  return out;
}

int count_of(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  if (shape.IsNull()) return 0;
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, kind, map);
  return map.Extent();
}

// Reads and translates a STEP or IGES file (machine path) in a child process
// under a time limit, after checking that it is a whole text of its kind.
ModelRead read_model_file(const std::string& machine_path, ModelKind kind) {
  std::string bytes = read_file(machine_path, false);   // throws when missing
  if (kind == ModelKind::step) {
    check_step_text(bytes);
    return read_model_in_child<STEPControl_Reader>(machine_path);
  }
  check_iges_text(bytes);
  return read_model_in_child<IGESControl_Reader>(machine_path);
}

// A line for the listing when the translation has fewer solids or faces than
// the file holds; empty when nothing was dropped.
std::string dropped_entities_note(const ModelRead& read) {
  int solids = count_of(read.shape, TopAbs_SOLID), faces = count_of(read.shape, TopAbs_FACE);
  if (solids >= read.file_solids && faces >= read.file_faces) return "";
  std::ostringstream os;
  os << "Entities dropped by the translation: solids " << read.file_solids << " in the file, " << solids
     << " translated; faces " << read.file_faces << " in the file, " << faces << " translated.\n";
  return os.str();
}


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
