// The store of generated paths a sweep's copies share (Session::path_store).
// A path is kept under its whole input: every figure of the setting, the
// geometry's shapes as the kernel writes them (every coordinate exact, the
// triangles they carry with them), every parameter the operation answers
// and, for z-level, the bodies beside it. Tags are left out of the input:
// new objects get other tags in each copy, and what a tag stands for is in
// the input already (a floor plane's origin, for one). The key is kept whole with the path and compared
// whole, so a path is only ever taken for the very input it was made from;
// anything else (no store, a file that cannot be read, another input) is a
// miss, and a miss generates.
#include <BinTools.hxx>
#include <Standard_Failure.hxx>

#include <cstdint>
#include <iterator>
#include <sstream>
#include <type_traits>

#include "core/kept_files.hpp"
#include "generate.hpp"
#include "uf_param.h"

namespace kx::cam::gen {

namespace {

// Raised when what the key or a path holds changes.
constexpr const char* kStoreFormat = "kx generated path 1\n";

template <class T>
void put_value(std::string& out, const T& v) {
  static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "fields one by one: a record has padding");
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T, size_t N>
void put_values(std::string& out, const T (&v)[N]) {
  for (const T& x : v) put_value(out, x);
}

void put_text(std::string& out, const std::string& text) {
  put_value(out, static_cast<uint64_t>(text.size()));
  out += text;
}

void put_trsf(std::string& out, const gp_Trsf& t) {
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) put_value(out, t.Value(r, c));
  put_value(out, t.ScaleFactor());
  put_value(out, static_cast<int>(t.Form()));
}

void put_shapes(std::string& out, const std::vector<TopoDS_Shape>& shapes) {
  put_value(out, static_cast<uint64_t>(shapes.size()));
  for (const TopoDS_Shape& shape : shapes) {
    std::ostringstream written;
    BinTools::Write(shape, written, Standard_True, Standard_True, BinTools_FormatVersion_CURRENT);
    put_text(out, written.str());
  }
}

void put_tool(std::string& out, const PathTool& t) {
  put_text(out, t.name);
  put_value(out, t.type);
  put_value(out, t.subtype);
  put_value(out, t.diameter);
  put_value(out, t.corner_radius);
  put_value(out, t.length);
  put_value(out, t.flute_length);
  put_value(out, t.taper);
  put_value(out, t.z_offset);
  put_value(out, t.tool_number);
  put_value(out, t.adjust_register);
  put_value(out, t.cutcom_register);
}

void put_cutting(std::string& out, const Setting& s) {
  put_value(out, s.shape);
  const Cutter& c = s.cutter;
  for (double v : {c.radius, c.corner, c.taper, c.height, c.corner_short}) put_value(out, v);
  for (double v : {s.part_stock, s.floor_stock, s.check_stock, s.intol, s.outtol, s.stepover, s.cut_angle}) put_value(out, v);
  put_value(out, s.cut_method);
  const Feeds& f = s.feeds;
  for (double v : {f.cut, f.engage, f.retract, f.approach, f.first_cut, f.stepover, f.rapid, s.spindle}) put_value(out, v);
}

void put_frame_and_levels(std::string& out, const Setting& s) {
  put_trsf(out, s.to_local);
  put_trsf(out, s.to_absolute);
  put_values(out, s.mcs_origin);
  put_values(out, s.mcs_matrix);
  put_values(out, s.part_box);
  for (double v : {s.blank_top, s.clearance, s.levels_top}) put_value(out, v);
  put_value(out, s.has_levels);
  put_value(out, static_cast<uint64_t>(s.levels.size()));
  for (const CutLevel& l : s.levels) {
    put_value(out, l.z);
    put_value(out, l.depth);
    put_value(out, l.range_type);
  }
}

// Every parameter the operation answers, own, inherited or default, so that
// a generator's reading of one the setting does not hold counts too. The
// minimum tool length is measured on the stored path, which no generator
// reads. A generator of the kept kinds that comes to read an object through
// a parameter's tag must put that object's content in the key.
void put_parameters(std::string& out, tag_t oper) {
  for (const ParamSpec& spec : param_table()) {
    if (spec.index == UF_PARAM_TL_MIN_LENGTH) continue;
    put_value(out, spec.index);
    try {
      ParamValue v = param_value(oper, spec.index);
      put_value(out, v.kind);
      put_value(out, v.ival);
      put_value(out, v.dval);
      // a tag stands for an object whose content the setting holds (the
      // MCS, the tool), and is another number in each copy
      put_value(out, v.tval != NULL_TAG);
      put_text(out, v.sval);
    } catch (const Error&) {
      out += '-';   // not a parameter of operations
    }
  }
}

// The generators whose whole input is the setting, the operation's
// parameters, the bodies beside it and the boundaries and floor plane it
// sees; the others read the operation's own points or texts.
bool kept_kind(int subtype) {
  return subtype == UF_mach_cavity_mill_subtype || subtype == UF_mach_zlevel_subtype ||
         subtype == UF_mach_fixed_contour_subtype || subtype == UF_mach_plunge_mill_subtype ||
         subtype == UF_mach_planar_mill_subtype || subtype == UF_mach_face_mill_subtype;
}

bool planar_kind(int subtype) {
  return subtype == UF_mach_planar_mill_subtype || subtype == UF_mach_face_mill_subtype;
}

// The part and blank boundaries a planar or face milling sees, as its
// generator reads them (shapes in the MCS frame and each item's plane,
// side and type), and its floor plane's origin, which the parameter names by
// a tag.
void put_boundaries(std::string& out, const Setting& s) {
  for (int kind : {UF_CAM_part, UF_CAM_blank}) {
    const std::vector<Boundary> found = boundaries_of(s, kind);
    put_value(out, static_cast<uint64_t>(found.size()));
    for (const Boundary& bd : found) {
      put_shapes(out, {bd.shape});
      const UF_CAMBND_boundary_data_t& d = bd.item->bnd;
      for (int v : {d.boundary_type, d.plane_type, d.material_side, d.ignore_holes, d.ignore_islands,
                    d.ignore_chamfers, d.app_data_flag})
        put_value(out, v);
      put_values(out, d.origin);
      put_values(out, d.matrix);
    }
  }
  const ParamValue floor = param_value(s.oper, UF_PARAM_FLOOR_PLANE);
  double origin[3] = {0, 0, 0};
  const bool has_floor = floor.tval != NULL_TAG && xform_origin(floor.tval, origin);
  put_value(out, has_floor);
  put_values(out, origin);
}

template <class T>
bool take_value(std::istream& in, T& v) {
  static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "fields one by one");
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), sizeof v));
}

template <class T, size_t N>
bool take_values(std::istream& in, T (&v)[N]) {
  for (T& x : v)
    if (!take_value(in, x)) return false;
  return true;
}

bool take_text(std::istream& in, std::string& text, uint64_t most) {
  uint64_t n = 0;
  if (!take_value(in, n) || n > most) return false;
  text.resize(n);
  return n == 0 || static_cast<bool>(in.read(text.data(), static_cast<std::streamsize>(n)));
}

void put_path(std::string& out, const ToolPath& p) {
  put_tool(out, p.tool);
  put_value(out, p.spindle_rpm);
  put_value(out, p.rapid_feed);
  put_values(out, p.start);
  put_values(out, p.clearance_point);
  put_values(out, p.clearance_normal);
  put_values(out, p.mcs_origin);
  put_values(out, p.mcs_matrix);
  put_value(out, static_cast<uint64_t>(p.motions.size()));
  for (const Motion& m : p.motions) {
    put_value(out, m.kind);
    put_values(out, m.end);
    put_values(out, m.axis);
    put_value(out, m.feed);
    put_value(out, m.arc);
    put_values(out, m.centre);
    put_values(out, m.arc_axis);
    put_value(out, m.radius);
    put_value(out, m.cycle);
    for (double v : {m.cycle_depth, m.cycle_clearance, m.cycle_step, m.cycle_dwell}) put_value(out, v);
  }
}

bool take_tool(std::istream& in, PathTool& t) {
  return take_text(in, t.name, 1 << 16) && take_value(in, t.type) && take_value(in, t.subtype) &&
         take_value(in, t.diameter) && take_value(in, t.corner_radius) && take_value(in, t.length) &&
         take_value(in, t.flute_length) && take_value(in, t.taper) && take_value(in, t.z_offset) &&
         take_value(in, t.tool_number) && take_value(in, t.adjust_register) && take_value(in, t.cutcom_register);
}

bool take_motion(std::istream& in, Motion& m) {
  return take_value(in, m.kind) && take_values(in, m.end) && take_values(in, m.axis) && take_value(in, m.feed) &&
         take_value(in, m.arc) && take_values(in, m.centre) && take_values(in, m.arc_axis) &&
         take_value(in, m.radius) && take_value(in, m.cycle) && take_value(in, m.cycle_depth) &&
         take_value(in, m.cycle_clearance) && take_value(in, m.cycle_step) && take_value(in, m.cycle_dwell);
}

std::shared_ptr<ToolPath> take_path(std::istream& in) {
  auto p = std::make_shared<ToolPath>();
  uint64_t count = 0;
  if (!take_tool(in, p->tool) || !take_value(in, p->spindle_rpm) || !take_value(in, p->rapid_feed) ||
      !take_values(in, p->start) || !take_values(in, p->clearance_point) || !take_values(in, p->clearance_normal) ||
      !take_values(in, p->mcs_origin) || !take_values(in, p->mcs_matrix) || !take_value(in, count) ||
      count > (uint64_t{1} << 32))
    return nullptr;
  p->motions.resize(count);
  for (Motion& m : p->motions)
    if (!take_motion(in, m)) return nullptr;
  // nothing may follow: a file written over by halves is no path
  if (in.peek() != std::char_traits<char>::eof()) return nullptr;
  return p;
}

}  // namespace

std::string generation_key(const Setting& s) {
  if (session().path_store.empty() || !kept_kind(s.subtype)) return "";
  try {
    std::string key = kStoreFormat;
    put_value(key, s.subtype);
    put_tool(key, s.tool);
    put_cutting(key, s);
    put_frame_and_levels(key, s);
    for (const auto* shapes : {&s.part, &s.blank, &s.check, &s.cut_area}) put_shapes(key, *shapes);
    if (s.subtype == UF_mach_zlevel_subtype) put_shapes(key, bodies_beside(s));
    if (planar_kind(s.subtype)) put_boundaries(key, s);
    put_parameters(key, s.oper);
    return key;
  } catch (const Standard_Failure&) {
    return "";   // a shape the kernel cannot write: generated, not kept
  } catch (const Error&) {
    return "";
  }
}

std::shared_ptr<ToolPath> stored_generation(const Setting& s, const std::string& key) {
  std::string bytes;
  if (!read_kept(session().path_store, key, bytes)) return nullptr;
  std::istringstream in(bytes);
  std::shared_ptr<ToolPath> p = take_path(in);
  if (p) p->tool.tool = s.tool.tool;   // the only tag a path holds: this session's tool
  return p;
}

void keep_generation(const std::string& key, const ToolPath& path) {
  if (key.empty()) return;
  std::string bytes;
  put_path(bytes, path);
  write_kept(session().path_store, key, bytes);
}

}  // namespace kx::cam::gen
