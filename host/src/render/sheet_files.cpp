// Drawings of a part written for outside components: named drawings in the
// order given as the pages of one PDF, and one drawing as DXF or CGM. Every
// file is made whole in memory and then moved into place.
#include "sheet_files.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "drafting/drafting.hpp"
#include "kx_cgm_read.h"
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

// A drawing's page, refused when it has neither a view nor notes and lines
// of its own (it would print empty).
Page printable_page(Part& part, tag_t drawing) {
  if (!drawing_shows_something(part, drawing))
    fail(UF_err_bad_parameter_number_2,
         "the drawing \"" + cp936_to_utf8(session().get(drawing).name) + "\" has no views");
  return drawing_page(part, drawing);
}

VectorSheet vector_sheet(Part& part, tag_t drawing, SignSpelling spelling) {
  return vector_sheet_of(printable_page(part, drawing), session().get(drawing).name, spelling);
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
  VectorSheet sheet = vector_sheet(part, named_drawing(part, cp936_name), SignSpelling::dxf);
  write_file_atomic(machine_path, dxf_text(sheet, r2000 ? DxfRelease::r2000 : DxfRelease::r12));
}

void write_drawing_cgm(tag_t drawing, const std::string& machine_path) {
  const Object& o = session().get(drawing);
  Part* part = session().find_part(o.part);
  if (o.type != UF_drawing_type || !part) fail(UF_err_bad_parameter_number_1, "not a drawing");
  check_target(machine_path);
  write_file_atomic(machine_path, cgm_bytes(vector_sheet(*part, drawing, SignSpelling::code_page)));
}

namespace {

char* c_text(const std::string& s) {
  char* out = static_cast<char*>(std::malloc(s.size() + 1));
  if (!out) throw std::bad_alloc();
  std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

template <class T>
T* c_array(size_t n) {
  T* out = static_cast<T*>(std::calloc(n ? n : 1, sizeof(T)));
  if (!out) throw std::bad_alloc();
  return out;
}

void copy_colour(unsigned char out[3], const VecColour& c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
}

}  // namespace

KX_CGM_picture_t* read_cgm_file(const std::string& machine_path) {
  VectorSheet s = read_cgm(read_file(machine_path, false));
  // Built in a holder that frees what was made when an allocation fails.
  std::unique_ptr<KX_CGM_picture_t, void (*)(KX_CGM_picture_t*)> p(c_array<KX_CGM_picture_t>(1),
                                                                    KX_CGM_free_picture);
  p->name = c_text(s.name);
  p->width = s.width;
  p->height = s.height;
  p->lines = c_array<KX_CGM_line_t>(s.lines.size());
  for (const VecLine& l : s.lines) {
    KX_CGM_line_t& out = p->lines[p->line_count++];
    out.points = c_array<double>(2 * l.points.size());
    for (size_t i = 0; i < l.points.size(); ++i) {
      out.points[2 * i] = l.points[i].x;
      out.points[2 * i + 1] = l.points[i].y;
    }
    out.point_count = static_cast<int>(l.points.size());
    copy_colour(out.colour, l.colour);
    out.width = l.width;
    out.filled = l.filled;
  }
  p->arcs = c_array<KX_CGM_arc_t>(s.arcs.size());
  for (const VecArc& a : s.arcs) {
    KX_CGM_arc_t& out = p->arcs[p->arc_count++];
    out.centre[0] = a.centre.x;
    out.centre[1] = a.centre.y;
    out.radius = a.radius;
    out.start_angle = a.start;
    out.end_angle = a.end;
    copy_colour(out.colour, a.colour);
    out.width = a.width;
  }
  p->texts = c_array<KX_CGM_text_t>(s.texts.size());
  for (const VecText& t : s.texts) {
    KX_CGM_text_t& out = p->texts[p->text_count++];
    out.text = c_text(t.cp936);
    out.font = c_text(t.font);
    out.origin[0] = t.origin.x;
    out.origin[1] = t.origin.y;
    out.height = t.height;
    out.angle = t.angle;
    out.width_factor = t.width_factor;
    copy_colour(out.colour, t.colour);
    out.horizontal = t.horizontal;
    out.vertical = t.vertical;
  }
  return p.release();
}

}  // namespace kx::render
