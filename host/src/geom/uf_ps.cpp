// Transmit files: bodies as B-rep text behind a header line, written
// atomically; a file without the header is refused whole.
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include <sstream>

#include "geom.hpp"
#include "lists.hpp"
#include "uf_ps.h"
#include "win/paths.hpp"

using namespace kx;
using namespace kx::geom;

namespace {

const char kHeader[] = "KX-TRANSMIT 1\n";

void write_bodies(const std::vector<tag_t>& bodies, const char* file_name) {
  if (!file_name || !*file_name) fail(UF_err_bad_parameter_number_2, "no file name");
  if (bodies.empty()) fail(UF_err_bad_parameter_number_1, "no bodies");
  TopoDS_Compound c;
  BRep_Builder b;
  b.MakeCompound(c);
  for (tag_t t : bodies) b.Add(c, body_payload(t).shape());
  std::ostringstream os;
  os.precision(17);
  os << kHeader;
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
    if (text.compare(0, sizeof kHeader - 1, kHeader) != 0) fail(UF_err_import_failed, "not a transmit file of this host");
    std::istringstream is(text.substr(sizeof kHeader - 1));
    TopoDS_Shape s;
    BRep_Builder b;
    BRepTools::Read(s, is, b);
    if (s.IsNull()) fail(UF_err_import_failed, "the transmit file holds no bodies");
    std::vector<TopoDS_Shape> shapes;
    for (TopoDS_Iterator it(s); it.More(); it.Next()) shapes.push_back(it.Value());
    if (shapes.empty()) fail(UF_err_import_failed, "the transmit file holds no bodies");
    Part& part = session().require_work_part();
    uf_list_p_t last = bodies;
    while (last->next) last = last->next;
    for (auto& shape : shapes) {
      tag_t t = add_body(part, shape);
      uf_list_p_t n = make_list({t});   // head plus one item: keep the item
      last->next = n->next;
      n->next = nullptr;
      free_list(n);
      last = last->next;
    }
  });
}
