// Transmit files: bodies as B-rep text behind a header line, written
// atomically; a file without the header is refused whole. Version 2 carries
// the colour of every face (in each body's face order) before the B-rep
// text, so that faces marked by colour are found again after a read;
// version 1 files (no colours) are still read.
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <sstream>

#include "geom.hpp"
#include "guarded_read.hpp"
#include "lists.hpp"
#include "uf_obj.h"
#include "uf_ps.h"
#include "win/paths.hpp"

using namespace kx;
using namespace kx::geom;

namespace {

const char kHeader[] = "KX-TRANSMIT 2\n";
const char kHeaderV1[] = "KX-TRANSMIT 1\n";

// "FACE-COLOURS N" and one line a body: its face count and their colours.
std::string face_colour_lines(const std::vector<tag_t>& bodies) {
  std::ostringstream os;
  os << "FACE-COLOURS " << bodies.size() << "\n";
  for (tag_t t : bodies) {
    const auto& faces = body_payload(t).faces();
    os << faces.size();
    for (tag_t f : faces) os << ' ' << session().get(f).disp.color;
    os << "\n";
  }
  return os.str();
}

// The colours of each body's faces, read from the stream: a count beyond
// the file or a colour UF_OBJ_set_color would refuse is damage.
std::vector<std::vector<int>> read_face_colours(std::istream& is) {
  std::vector<std::vector<int>> out;
  std::string word;
  size_t n = 0;
  if (!(is >> word >> n) || word != "FACE-COLOURS" || n > 1000000) fail(UF_err_import_failed, "damaged face colours");
  for (size_t i = 0; i < n; ++i) {
    size_t count = 0;
    if (!(is >> count) || count > 10000000) fail(UF_err_import_failed, "damaged face colours");
    std::vector<int> colours;
    for (size_t k = 0; k < count; ++k) {
      int c = 0;
      if (!(is >> c)) fail(UF_err_import_failed, "damaged face colours");
      if (c < UF_OBJ_MIN_COLOR || c > UF_OBJ_MAX_COLOR) fail(UF_err_import_failed, "a face colour out of range");
      colours.push_back(c);
    }
    out.push_back(std::move(colours));
  }
  is.ignore(1);  // the line end before the B-rep text
  return out;
}

void write_bodies(const std::vector<tag_t>& bodies, const char* file_name) {
  if (!file_name || !*file_name) fail(UF_err_bad_parameter_number_2, "no file name");
  if (bodies.empty()) fail(UF_err_bad_parameter_number_1, "no bodies");
  TopoDS_Compound c;
  BRep_Builder b;
  b.MakeCompound(c);
  for (tag_t t : bodies) add_for_reading(c, body_payload(t).shape());
  std::ostringstream os;
  os.precision(17);
  os << kHeader << face_colour_lines(bodies);
  BRepTools::Write(c, os, Standard_False, Standard_False, TopTools_FormatVersion_CURRENT);
  write_file_atomic(map_path(file_name), os.str());
}

}  // namespace

int UF_PS_export_data(uf_list_p_t bodies, const char* file_name) {
  return gapi("UF_PS_export_data", [&] { write_bodies(list_tags(bodies), file_name); });
}

int UF_PS_export_linked_data(tag_t* bodies, int n_bodies, const char* file_name, int, const void*, int* n_unexported) {
  return gapi("UF_PS_export_linked_data", [&] {
    if (n_unexported) *n_unexported = n_bodies;
    if (n_bodies <= 0 || !bodies) fail(UF_err_bad_parameter_number_1, "no bodies");
    write_bodies(std::vector<tag_t>(bodies, bodies + n_bodies), file_name);
    if (n_unexported) *n_unexported = 0;
  });
}

int UF_PS_import_data(const char* file_name, uf_list_p_t bodies) {
  return gapi("UF_PS_import_data", [&] {
    if (!file_name || !*file_name) fail(UF_err_bad_parameter_number_1, "no file name");
    if (!bodies) fail(UF_err_bad_parameter_number_2, "no list");
    std::string text = read_file(map_path(file_name), false);
    bool with_colours = text.compare(0, sizeof kHeader - 1, kHeader) == 0;
    if (!with_colours && text.compare(0, sizeof kHeaderV1 - 1, kHeaderV1) != 0)
      fail(UF_err_import_failed, "not a transmit file of this host");
    std::istringstream is(text.substr(sizeof kHeader - 1));
    std::vector<std::vector<int>> colours;
    if (with_colours) colours = read_face_colours(is);
    std::streamoff at = is.tellg();
    std::string brep = at < 0 ? std::string() : text.substr(sizeof kHeader - 1 + static_cast<size_t>(at));
    TopoDS_Shape s = shape_from_text(brep, UF_err_import_failed);
    if (s.IsNull()) fail(UF_err_import_failed, "the transmit file holds no bodies");
    std::vector<TopoDS_Shape> shapes;
    for (TopoDS_Iterator it(s); it.More(); it.Next()) shapes.push_back(it.Value());
    if (shapes.empty()) fail(UF_err_import_failed, "the transmit file holds no bodies");
    if (with_colours && colours.size() != shapes.size()) fail(UF_err_import_failed, "damaged face colours");
    check_outside_shapes(shapes, UF_err_import_failed, "the transmit file");
    for (size_t i = 0; with_colours && i < shapes.size(); ++i) {
      TopTools_IndexedMapOfShape faces;
      TopExp::MapShapes(shapes[i], TopAbs_FACE, faces);
      if (colours[i].size() != static_cast<size_t>(faces.Extent())) fail(UF_err_import_failed, "damaged face colours");
    }
    Part& part = session().require_work_part();
    uf_list_p_t last = bodies;
    while (last->next) last = last->next;
    for (size_t i = 0; i < shapes.size(); ++i) {
      tag_t t = add_body(part, shapes[i]);
      const auto& faces = body_payload(t).faces();
      if (with_colours && colours[i].size() == faces.size())
        for (size_t k = 0; k < faces.size(); ++k) session().edit(faces[k]).disp.color = colours[i][k];
      uf_list_p_t n = make_list({t});   // head plus one item: keep the item
      last->next = n->next;
      n->next = nullptr;
      free_list(n);
      last = last->next;
    }
  });
}
