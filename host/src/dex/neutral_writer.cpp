// STEP and IGES files of a part's bodies, through a translator object that
// is filled and committed (kx_dex.h). Names and colours travel through the
// kernel's document writers; the file is made beside its place and then put
// there whole.
#include <APIHeaderSection_MakeHeader.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <Standard_Failure.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <ctime>
#include <string>
#include <vector>

#include "kx_win.h"
#include "core/session.hpp"
#include "geom/geom.hpp"
#include "kx_dex.h"
#include "render/picture.hpp"
#include "win/paths.hpp"

struct kx_dex_creator_s {
  int kind = KX_DEX_IGES;
  std::string settings_file, input_file, output_file;
  bool solids_only = false;
  int layer_from = 1, layer_to = 256;
  std::vector<tag_t> objects;
};

using namespace kx;

namespace {

kx_dex_creator_s& creator_of(kx_dex_creator_t c) {
  if (!c) fail(UF_err_bad_parameter_number_1, "no translator");
  return *c;
}

bool is_solid_shape(const TopoDS_Shape& s) {
  TopExp_Explorer ex(s, TopAbs_SOLID);
  return ex.More();
}

// "FROM-TO" or "N"; false for anything else or a range outside 1..256.
bool parse_layer_mask(const std::string& mask, int& from, int& to) {
  int a = 0, b = 0;
  char tail = 0;
  if (std::sscanf(mask.c_str(), "%d-%d%c", &a, &b, &tail) == 2) {
  } else if (std::sscanf(mask.c_str(), "%d%c", &a, &tail) == 1) {
    b = a;
  } else {
    return false;
  }
  if (a < 1 || b > 256 || a > b) return false;
  from = a;
  to = b;
  return true;
}

// The bodies the commit writes: added, still there, on a layer of the mask.
std::vector<tag_t> bodies_to_write(const kx_dex_creator_s& c) {
  std::vector<tag_t> out;
  Session& s = session();
  for (tag_t t : c.objects) {
    const Object* o = nullptr;
    try {
      o = &s.get(t);
    } catch (const Error&) {
      continue;   // deleted since it was added
    }
    if (o->disp.layer < c.layer_from || o->disp.layer > c.layer_to) continue;
    out.push_back(t);
  }
  return out;
}

// An empty document of the kernel's assembly and colour framework.
Handle(TDocStd_Document) new_document() {
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  return doc;
}

// The last component of a Windows or machine path, without its extension.
std::string file_stem(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = leaf.rfind('.');
  return dot == std::string::npos || dot == 0 ? leaf : leaf.substr(0, dot);
}

// The last component of a Windows or machine path.
std::string file_leaf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The product name of a body: its own name, else the name of the part that
// holds it (numbered from the second unnamed body on), else the output file's.
std::string product_name(const Object& o, const std::string& output_file, int& unnamed_count) {
  if (!o.name.empty()) return o.name;
  const Part* part = session().find_part(o.part);
  std::string stem = part ? file_stem(part->file_name) : "";
  if (stem.empty()) stem = file_stem(output_file);
  ++unnamed_count;
  return unnamed_count == 1 ? stem : stem + "_" + std::to_string(unnamed_count);
}

// Puts each body into the document as a shape with its name and colour.
void fill_document(const Handle(TDocStd_Document) & doc, const std::vector<tag_t>& bodies,
                   const std::string& output_file) {
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
  int unnamed_count = 0;
  for (tag_t t : bodies) {
    const Object& o = session().get(t);
    TDF_Label label = shapes->AddShape(geom::body_payload(t).shape(), Standard_False);
    std::string name = cp936_to_utf8(product_name(o, output_file, unnamed_count));
    TDataStd_Name::Set(label, TCollection_ExtendedString(name.c_str(), Standard_True));
    render::Rgb rgb = render::colour_of_index(o.disp.color);
    colours->SetColor(label, Quantity_Color(rgb.r, rgb.g, rgb.b, Quantity_TOC_RGB), XCAFDoc_ColorGen);
  }
}

// The application keeps every document it made open, and a document's labels
// and their owner refer to each other: one never closed holds its copy of the
// bodies for the rest of the session. Each write closes its document.
struct OpenDocument {
  Handle(TDocStd_Document) doc;
  explicit OpenDocument(const Handle(TDocStd_Document) & d) : doc(d) {}
  OpenDocument(const OpenDocument&) = delete;
  OpenDocument& operator=(const OpenDocument&) = delete;
  ~OpenDocument() {
    try {
      XCAFApp_Application::GetApplication()->Close(doc);
    } catch (const Standard_Failure&) {
    }
  }
};

// The session's time as STEP stamps it: 2026-12-18T09:05:03.
std::string session_time_stamp() {
  time_t now = static_cast<time_t>(kx_time());
  struct tm parts;
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  return text;
}

// Writes the document to the scratch file; false when the kernel refuses.
// The headers name the file the user gets (as the system spells it), not
// the scratch file.
bool write_document(const kx_dex_creator_s& c, const Handle(TDocStd_Document) & doc, const std::string& scratch) {
  const std::string leaf = file_leaf(c.output_file);
  if (c.kind == KX_DEX_IGES) {
    IGESControl_Controller::Init();
    IGESCAFControl_Writer w;
    w.SetColorMode(Standard_True);
    w.SetNameMode(Standard_True);
    if (!w.Transfer(doc)) return false;
    IGESData_GlobalSection header = w.Model()->GlobalSection();
    header.SetFileName(new TCollection_HAsciiString(leaf.c_str()));
    w.Model()->SetGlobalSection(header);
    return w.Write(scratch.c_str()) == Standard_True;
  }
  STEPControl_Controller::Init();
  Interface_Static::SetCVal("write.step.schema", c.kind == KX_DEX_STEP203 ? "AP203" : "AP214IS");
  STEPCAFControl_Writer w;
  // AP203 carries no presentation colours; its names stay.
  w.SetColorMode(c.kind == KX_DEX_STEP214 ? Standard_True : Standard_False);
  w.SetNameMode(Standard_True);
  if (!w.Transfer(doc, STEPControl_AsIs)) return false;
  APIHeaderSection_MakeHeader header(w.ChangeWriter().Model());
  header.SetName(new TCollection_HAsciiString(leaf.c_str()));
  // The session's clock, zero-padded: the kernel's own stamp reads the
  // machine clock without padding, so the file's length changed with the time.
  header.SetTimeStamp(new TCollection_HAsciiString(session_time_stamp().c_str()));
  return w.Write(scratch.c_str()) == IFSelect_RetDone;
}

std::string log_path_of(const std::string& machine_path) {
  size_t slash = machine_path.rfind('/');
  size_t dot = machine_path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return machine_path + ".log";
  return machine_path.substr(0, dot) + ".log";
}

// A new empty scratch file for the kernel's writers, named in plain ASCII:
// the writers take a file name's bytes as Latin-1 characters and open it
// re-encoded, so a name in code page 936 would reach another file. The file
// is made in the machine's temporary folder; the caller removes it.
std::string new_kernel_scratch_file() {
  const char* dir = std::getenv("TMPDIR");
  std::string base = dir && *dir ? dir : "/tmp";
  for (unsigned char ch : base)
    if (ch >= 0x80) base = "/tmp";
  std::string pattern = base + "/kxdex-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) fail(UF_err_file_access, "no scratch file for the translator in " + base);
  ::close(fd);
  return std::string(name.data());
}

void commit(kx_dex_creator_s& c) {
  if (c.output_file.empty()) fail(UF_err_bad_parameter_number_1, "no output file");
  std::vector<tag_t> bodies = bodies_to_write(c);
  if (bodies.empty()) fail(UF_err_bad_parameter_number_1, "no body to write");
  std::string target = map_path(c.output_file);
  std::string scratch = new_kernel_scratch_file();
  geom::silence_kernel();
  bool written = false;
  try {
    OpenDocument document(new_document());
    fill_document(document.doc, bodies, c.output_file);
    written = write_document(c, document.doc, scratch);
  } catch (const Standard_Failure&) {
    written = false;
  }
  if (!written) {
    ::unlink(scratch.c_str());
    fail(UF_err_file_access, "the translator could not write " + c.output_file);
  }
  std::string bytes;
  try {
    bytes = read_file(scratch, false);
  } catch (...) {
    ::unlink(scratch.c_str());
    throw;
  }
  ::unlink(scratch.c_str());
  write_file_atomic(target, bytes);
  std::ostringstream log;
  static const char* const kKindNames[] = {"IGES", "STEP AP203", "STEP AP214"};
  log << kKindNames[c.kind] << " translation\r\n"
      << "input: " << c.input_file << "\r\n"
      << "settings: " << c.settings_file << "\r\n"
      << "output: " << c.output_file << "\r\n"
      << "bodies written: " << bodies.size() << "\r\n";
  try {
    write_file_atomic(log_path_of(target), log.str());
  } catch (const Error&) {
    // The log is the translator's own note; the file itself is written.
  }
}

}  // namespace

int kx_dex_create_creator(int kind, kx_dex_creator_t* creator) {
  return api("kx_dex_create_creator", [&] {
    if (kind != KX_DEX_IGES && kind != KX_DEX_STEP203 && kind != KX_DEX_STEP214)
      fail(UF_err_bad_parameter_number_1, "no such translator");
    if (!creator) fail(UF_err_bad_parameter_number_2);
    *creator = nullptr;
    auto* c = new kx_dex_creator_s;
    c->kind = kind;
    *creator = c;
  });
}

int kx_dex_set_settings_file(kx_dex_creator_t creator, const char* path) {
  return api("kx_dex_set_settings_file", [&] { creator_of(creator).settings_file = path ? path : ""; });
}

int kx_dex_set_input_file(kx_dex_creator_t creator, const char* path) {
  return api("kx_dex_set_input_file", [&] { creator_of(creator).input_file = path ? path : ""; });
}

int kx_dex_set_output_file(kx_dex_creator_t creator, const char* path) {
  return api("kx_dex_set_output_file", [&] {
    if (!path || !*path) fail(UF_err_bad_parameter_number_2, "no output file");
    creator_of(creator).output_file = path;
  });
}

int kx_dex_set_solids_only(kx_dex_creator_t creator, int solids_only) {
  return api("kx_dex_set_solids_only", [&] { creator_of(creator).solids_only = solids_only != 0; });
}

int kx_dex_set_layer_mask(kx_dex_creator_t creator, const char* mask) {
  return api("kx_dex_set_layer_mask", [&] {
    kx_dex_creator_s& c = creator_of(creator);
    if (!mask || !parse_layer_mask(mask, c.layer_from, c.layer_to))
      fail(UF_err_bad_parameter_number_2, "a layer mask is FROM-TO within 1-256");
  });
}

int kx_dex_add_object(kx_dex_creator_t creator, tag_t object, int* added) {
  return api("kx_dex_add_object", [&] {
    kx_dex_creator_s& c = creator_of(creator);
    if (!added) fail(UF_err_bad_parameter_number_3);
    *added = 0;
    const Object* o = nullptr;
    try {
      o = &session().get(object);
    } catch (const Error&) {
      return;
    }
    if (!geom::is_body(*o)) return;
    if (c.solids_only && !is_solid_shape(geom::body_payload(object).shape())) return;
    c.objects.push_back(object);
    *added = 1;
  });
}

int kx_dex_commit(kx_dex_creator_t creator) {
  return api("kx_dex_commit", [&] { commit(creator_of(creator)); });
}

int kx_dex_destroy(kx_dex_creator_t creator) {
  return api("kx_dex_destroy", [&] { delete creator; });
}
