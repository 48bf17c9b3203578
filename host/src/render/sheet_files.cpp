// Drawings of a part written for outside components: named drawings in the
// order given as the pages of one PDF, and one drawing as DXF or CGM. Every
// file is made whole in memory and then moved into place.
#include "sheet_files.hpp"

#include "drafting/drafting.hpp"
#include "picture.hpp"
#include "uf_object_types.h"
#include "vector_files.hpp"
#include "win/paths.hpp"

namespace kx::render {

namespace {

// The drawing of the part with this name (code page 936; the first one
// when several differ only in case, an exact match first).
tag_t named_drawing(Part& part, const std::string& cp936_name) {
  tag_t loose = NULL_TAG;
  for (tag_t d : drawings_of(part)) {
    const std::string& name = session().get(d).name;
    if (name == cp936_name) return d;
    if (!loose && iequals(name, cp936_name)) loose = d;
  }
  if (!loose) fail(UF_err_bad_parameter_number_2, "the part has no drawing named \"" + cp936_to_utf8(cp936_name) + "\"");
  return loose;
}

// A drawing's page, refused when it has no view (it would print empty).
Page printable_page(Part& part, tag_t drawing) {
  if (views_on(part, drawing).empty())
    fail(UF_err_bad_parameter_number_2,
         "the drawing \"" + cp936_to_utf8(session().get(drawing).name) + "\" has no views");
  return drawing_page(part, drawing);
}

VectorSheet vector_sheet(Part& part, tag_t drawing) {
  return vector_sheet_of(printable_page(part, drawing), session().get(drawing).name);
}

}  // namespace

void write_named_sheets_pdf(Part& part, const std::vector<std::string>& cp936_names, const std::string& machine_path) {
  if (cp936_names.empty()) fail(UF_err_bad_parameter_number_2, "no drawing named");
  check_target(machine_path);
  std::vector<Page> pages;
  pages.reserve(cp936_names.size());
  for (const std::string& name : cp936_names) pages.push_back(printable_page(part, named_drawing(part, name)));
  write_pdf(machine_path, pages);
}

void write_sheet_dxf(Part& part, const std::string& cp936_name, const std::string& machine_path, bool r2000) {
  check_target(machine_path);
  VectorSheet sheet = vector_sheet(part, named_drawing(part, cp936_name));
  write_file_atomic(machine_path, dxf_text(sheet, r2000 ? DxfRelease::r2000 : DxfRelease::r12));
}

void write_drawing_cgm(tag_t drawing, const std::string& machine_path) {
  const Object& o = session().get(drawing);
  Part* part = session().find_part(o.part);
  if (o.type != UF_drawing_type || !part) fail(UF_err_bad_parameter_number_1, "not a drawing");
  check_target(machine_path);
  write_file_atomic(machine_path, cgm_bytes(vector_sheet(*part, drawing)));
}

}  // namespace kx::render
