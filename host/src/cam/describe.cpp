// The smart objects CAM commands make, GRIP dispatch and how the set-up
// reads in --dump.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cam.hpp"
#include "core/describe.hpp"
#include "core/modules.hpp"
#include "uf_object_types.h"

using namespace kx;
using namespace kx::cam;

namespace {

// The map lives inside the function so that it is built on first use: a handler registered while
// another file's statics are being initialised finds it ready, whatever the order of the files.
std::map<std::string, GripHandler>& grip_handlers() {
  static std::map<std::string, GripHandler> handlers;
  return handlers;
}

// The detour through unsigned char matters for names in code page 936: their bytes above 0x7F may
// be negative as plain char, and std::tolower is undefined for such values.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}


}  // namespace

namespace kx::cam {

// Only the case of the name is folded here, while UF_call_grip also strips directory and extension
// before it looks up. Register the bare name, "drill" and not "drill.grx", or no call will match.
// A second registration under a name replaces the first.
void register_grip_handler(const std::string& name, GripHandler handler) { grip_handlers()[lower(name)] = std::move(handler); }

}  // namespace kx::cam

// ---- smart objects

namespace {

// A transform made by UF_SO_create_xform_doubles has unit x and y that are not parallel; they need
// not be perpendicular. The payload in the store is changed by replacing it with an altered copy,
// as UF_SO_dont_update does.
struct XformPayload : Payload {
  tag_t parent = NULL_TAG;
  int update = UF_SO_update_within_modeling;
  bool frozen = false;   // kept as made when its parent changes
  double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  double scale = 1;
  const char* kind() const override { return "cam.xform"; }
  // The order and width of these writes are the file format, and the reader registered under
  // "cam.xform" takes the same sequence. A field added here must be read there too, under a new
  // version number, or all that follows it is misread.
  void save(ByteWriter& out) const override {
    out.u32(1);
    out.u32(parent);
    out.i32(update);
    out.u8(frozen ? 1 : 0);
    for (double v : origin) out.f64(v);
    for (double v : x) out.f64(v);
    for (double v : y) out.f64(v);
    out.f64(scale);
  }
  // The parent is the only tag held here; a further tag field would have to be mapped as well, or
  // it would keep the number it had before the remap.
  void remap_tags(const TagRemap& map) override { parent = map(parent); }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<XformPayload>(*this); }
};

// The constant exists for its initialiser, which registers the reader and the dump line while this
// file's statics are set up; nothing has to call it.
const bool xform_registered = [] {
  register_payload_kind("cam.xform", [](ByteReader& in) -> std::shared_ptr<Payload> {
    auto p = std::make_shared<XformPayload>();
    // The version comes first, so a record with any number but 1 is refused before its fields are
    // interpreted.
    if (in.u32() != 1) fail(UF_err_part_version, "smart object of a newer version");
    p->parent = in.u32();
    p->update = in.i32();
    p->frozen = in.u8() != 0;
    for (double& v : p->origin) v = in.f64();
    for (double& v : p->x) v = in.f64();
    for (double& v : p->y) v = in.f64();
    p->scale = in.f64();
    return p;
  });
  // An empty string means the object carries another kind of payload, which leaves it to the other
  // describers.
  register_describer([](const Object& o) -> std::string {
    const XformPayload* p = o.as<XformPayload>();
    if (!p) return "";
    // The buffer is large enough: each of the ten %g numbers takes at most 13 characters
    // (-1.23457e-308) and the fixed text with its suffix 55, so 185 in all.
    char buf[256];
    std::snprintf(buf, sizeof buf, "    xform origin=(%g,%g,%g) x=(%g,%g,%g) y=(%g,%g,%g) scale=%g%s\n", p->origin[0],
                  p->origin[1], p->origin[2], p->x[0], p->x[1], p->x[2], p->y[0], p->y[1], p->y[2], p->scale,
                  p->frozen ? " not-updated" : "");
    return buf;
  });
  return true;
}();

// Scales v to length 1 in place: (3,0,4) has length 5 and becomes (0.6,0,0.8). A vector shorter
// than 1e-9, or whose length is not finite, gives false and is left as it was.
bool unit(double v[3]) {
  double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!std::isfinite(n) || n < 1e-9) return false;
  for (int i = 0; i < 3; ++i) v[i] /= n;
  return true;
}

}  // namespace

int UF_SO_create_xform_doubles(tag_t parent, int update, double origin[3], double x_dir[3], double y_dir[3],
                               double scale, tag_t* xform) {
  return api("UF_SO_create_xform_doubles", [&] {
    if (!origin || !x_dir || !y_dir) fail(UF_err_bad_parameter_number_3);
    if (!xform) fail(UF_err_bad_parameter_number_7);
    // The transform goes into its parent's part. Without a parent, or when no part owns the
    // parent, it goes into the work part, and only then must there be one.
    Part& part = parent != NULL_TAG && session().owner_of(parent) ? *session().owner_of(parent) : session().require_work_part();
    auto p = std::make_shared<XformPayload>();
    p->parent = parent;
    p->update = update;
    // The checks below normalise the payload's own copies, so the caller's direction arrays keep
    // their lengths.
    std::copy(origin, origin + 3, p->origin);
    std::copy(x_dir, x_dir + 3, p->x);
    std::copy(y_dir, y_dir + 3, p->y);
    p->scale = scale;
    double dot = p->x[0] * p->y[0] + p->x[1] * p->y[1] + p->x[2] * p->y[2];
    // Both unit() calls must come before the product, which is the cosine of the angle only for
    // unit vectors. The limit turns away directions within about 4.5e-5 radians of parallel,
    // opposite ones included through fabs; (1,0,0) with (1,1,0) gives 0.707 and passes.
    if (!unit(p->x) || !unit(p->y) || std::fabs(p->x[0] * p->y[0] + p->x[1] * p->y[1] + p->x[2] * p->y[2]) > 1 - 1e-9 ||
        !std::isfinite(scale) || scale <= 0 || !std::isfinite(dot))
      fail(UF_err_cam_bad_value, "a transform needs two directions apart and a scale above 0");
    // The store is touched only after all checks, and *xform is written last, so a refused call
    // leaves both unchanged.
    Object o;
    o.type = UF_smart_model_instance_type;
    o.subtype = 1;
    o.payload = p;
    *xform = session().add(part, std::move(o));
  });
}

namespace kx::cam {

// On false, origin is left untouched, so a caller must test the result before using it.
bool xform_origin(tag_t xform, double origin[3]) {
  const Object* o = session().find(xform);
  const XformPayload* p = o ? o->as<XformPayload>() : nullptr;
  if (!p) return false;
  std::copy(p->origin, p->origin + 3, origin);
  return true;
}

}  // namespace kx::cam

int UF_SO_dont_update(tag_t smart_object) {
  return api("UF_SO_dont_update", [&] {
    const Object& o = session().get(smart_object);
    const XformPayload* p = o.as<XformPayload>();
    if (!p) fail(UF_err_wrong_object_type, "not a smart object");
    // The object hands out its payload as const; the flag is set on a copy that then takes its
    // place. Freezing a frozen transform again changes nothing.
    auto c = std::make_shared<XformPayload>(*p);
    c->frozen = true;
    session().set_payload(smart_object, c);
  });
}

// ---- GRIP

int UF_call_grip(char* grip_executable, int count, UF_args_p_t args) {
  return api("UF_call_grip", [&] {
    if (!grip_executable) fail(UF_err_bad_parameter_number_1);
    // A null args is accepted with a count of 0, so a handler must look at count before it reads
    // args.
    if (count < 0 || (count > 0 && !args)) fail(UF_err_bad_parameter_number_2);
    std::string name = grip_executable;
    // The directory goes before the extension, so that a dot in a folder name cuts nothing:
    // "D:\jobs.old\Drill.grx" becomes "Drill.grx", then "Drill", and is looked up as "drill".
    size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    auto it = grip_handlers().find(lower(name));
    if (it == grip_handlers().end()) fail(UF_err_grip_not_found, grip_executable);
    // A handler reports success with 0; any other value becomes the error of the whole call.
    int code = it->second(count, args);
    if (code) fail(code);
  });
}

// ---- --dump

namespace {

// Indexed by View, so the order must follow that enum.
const char* const kViewNames[kViews] = {"program", "geometry", "tool", "method"};

std::string tag_text(tag_t t) { return t == NULL_TAG ? "none" : "#" + std::to_string(t); }

// Six significant digits keep the dump short: 0.1 stays 0.1, 1234567 reads 1.23457e+06, and values
// that differ only further on look alike.
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Parameters that differ from their defaults, in index order.
std::string params_line(const CamPayload& p) {
  std::string out;
  for (const auto& [index, v] : p.params) {
    const ParamSpec* s = param_spec(index);
    // Equality covers the kind and every field, so an int 0 is not the default of a double 0. A
    // value set to the default is left out although the object holds it; an index the table lacks
    // is shown under the name "?".
    if (s && s->deflt == v) continue;
    out += " " + std::string(s ? s->name : "?") + "(" + std::to_string(index) + ")=" + param_text(v);
  }
  return out.empty() ? "" : "      params" + out + "\n";
}

std::string geometry_lines(const CamPayload& p) {
  static const char* kinds[] = {"?", "part", "blank", "check", "cut_area", "trim"};
  std::string out;
  for (const GeomItem& g : p.geometry) {
    out += std::string("      ") + (g.boundary ? "boundary " : "geometry ") + kinds[g.kind >= 1 && g.kind <= 5 ? g.kind : 0] + ":";
    for (tag_t e : g.entities) {
      // The reason is empty for ordinary tags and for occurrences that were found, which then
      // print as tags.
      std::string lost = lost_occurrence_reason(e);
      out += " " + (lost.empty() ? tag_text(e) : "lost(" + lost + ")");
    }
    if (g.boundary && g.bnd.plane_type == 2)
      out += " plane=(" + number(g.bnd.origin[0]) + "," + number(g.bnd.origin[1]) + "," + number(g.bnd.origin[2]) + ")";
    if (g.has_app && g.app.has_tolerances) out += " tol=" + number(g.app.tolerances[0]) + "/" + number(g.app.tolerances[1]);
    out += "\n";
  }
  for (const CustomPoint& c : p.points)
    out += "      point type=" + std::to_string(c.type) + " (" + number(c.point[0]) + "," + number(c.point[1]) + "," +
           number(c.point[2]) + ")\n";
  if (!p.text.empty()) {
    out += "      text:";
    for (tag_t t : p.text) out += " " + tag_text(t);
    out += "\n";
  }
  // Default levels are not listed: they are worked out by cut_levels_now, and the payload holds
  // levels only once edited. A level at z 5 with depth 2 reads "5/2", with "/r" and the range type
  // added when that is not 1.
  if (p.levels_set) {
    out += "      levels top=" + number(p.levels_top) + ":";
    for (const CutLevel& l : p.levels)
      out += " " + number(l.z) + "/" + number(l.depth) + (l.range_type != 1 ? "/r" + std::to_string(l.range_type) : "");
    out += "\n";
  }
  return out;
}

// A stored path: counts by kind, lengths, time and extents; with
// --dump --paths every motion too.
std::string path_lines(tag_t oper, const ToolPath& path) {
  PathFigures f = path_figures(path, oper);
  std::string out = "      path motions=" + std::to_string(path.motions.size());
  for (int k = 0; k < kMotionKinds; ++k)
    if (f.count[k]) out += std::string(" ") + motion_kind_name(static_cast<MotionKind>(k)) + "=" + std::to_string(f.count[k]);
  // The tool name is the one kept in the path itself, so it can differ from the tool group the
  // operation stands in now.
  out += " tool=" + (path.tool.name.empty() ? std::string("-") : cp936_to_utf8(path.tool.name)) + "\n";
  out += "      path length";
  for (int k = 0; k < kMotionKinds; ++k)
    if (f.count[k]) out += std::string(" ") + motion_kind_name(static_cast<MotionKind>(k)) + "=" + number(f.length[k]);
  out += " minutes=" + number(f.minutes) + "\n";
  if (f.has_motions)
    out += "      path extents=(" + number(f.min[0]) + "," + number(f.min[1]) + "," + number(f.min[2]) + ")-(" +
           number(f.max[0]) + "," + number(f.max[1]) + "," + number(f.max[2]) + ")\n";
  if (session().config.dump_paths) {
    out += "      path start=(" + number(path.start[0]) + "," + number(path.start[1]) + "," + number(path.start[2]) + ")\n";
    for (const Motion& m : path.motions) out += "        " + motion_text(m) + "\n";
  }
  return out;
}

std::string describe_cam(const Object& o) {
  const CamPayload* p = o.as<CamPayload>();
  if (!p) return "";
  std::string out;
  static const char* roles[] = {"setup", "root", "null", "group", "tool", "operation"};
  // Indexed by role, so the names must follow the Role enum and the role must lie within it.
  out += std::string("    cam ") + roles[p->role];
  if (!p->template_subtype.empty()) out += " from=" + p->template_type + "/" + p->template_subtype;
  else if (p->role == kSetup && !p->template_type.empty()) out += " type=" + p->template_type;
  // An operation has a parent in each view and shows all four, "none" included; a group or tool
  // has one, in its own view, and omits it when null.
  if (p->role == kOperation) {
    for (int v = 0; v < kViews; ++v) out += std::string(" ") + kViewNames[v] + "=" + tag_text(p->parent[v]);
    out += " status=" + std::to_string(p->status);
    if (p->ref_cutter != NULL_TAG) out += " ref_tool=" + tag_text(p->ref_cutter);
  } else if (p->role != kSetup) {
    out += std::string(" view=") + kViewNames[p->view];
    if (p->parent[p->view] != NULL_TAG) out += " in=" + tag_text(p->parent[p->view]);
  }
  if (p->role == kTool) out += " cutter=" + std::to_string(p->cutter_type) + "/" + std::to_string(p->cutter_subtype);
  if (!p->members.empty()) {
    out += " members=";
    // Members are printed as stored, even those whose object is gone; tree_lines skips these.
    for (size_t i = 0; i < p->members.size(); ++i) out += (i ? "," : "") + tag_text(p->members[i]);
  }
  out += "\n";
  out += params_line(*p);
  for (const HolderSection& h : p->holders)
    out += "      holder d=" + number(h.diameter) + " l=" + number(h.length) + " taper=" + number(h.taper) +
           " r=" + number(h.corner) + "\n";
  if (p->has_clear_plane)
    out += "      clearance point=(" + number(p->clear_point[0]) + "," + number(p->clear_point[1]) + "," +
           number(p->clear_point[2]) + ") normal=(" + number(p->clear_normal[0]) + "," + number(p->clear_normal[1]) +
           "," + number(p->clear_normal[2]) + ")\n";
  if (p->blank_type) {
    out += "      auto blank type=" + std::to_string(p->blank_type) + " offsets=";
    for (int i = 0; i < 6; ++i) out += (i ? "," : "") + number(p->blank_offsets[i]);
    out += "\n";
  }
  if (p->check_stock != 0) out += "      check stock=" + number(p->check_stock) + "\n";
  out += geometry_lines(*p);
  if (p->role == kOperation && p->path) out += path_lines(o.tag, *p->path);
  return out;
}

// The set-up as a tree of names, each view from its root.
std::string tree_lines(const Part& part, tag_t object, int depth, View view) {
  // A tag that is not among this part's objects adds no line, so a deleted member simply drops out
  // of the tree.
  auto it = part.state.objects.find(object);
  if (it == part.state.objects.end()) return "";
  const CamPayload* p = it->second->as<CamPayload>();
  if (!p) return "";
  // Two spaces at depth 0 and two more for each level: an operation two groups below its root is
  // indented by 6.
  std::string out = std::string(2 + 2 * depth, ' ') + (it->second->name.empty() ? "(unnamed)" : cp936_to_utf8(it->second->name));
  out += " " + tag_text(object) + "\n";
  if (p->role == kOperation) return out;
  for (tag_t m : p->members) out += tree_lines(part, m, depth + 1, view);
  return out;
}

std::string describe_setup(const Part& part) {
  for (const auto& [tag, o] : part.state.objects) {
    const CamPayload* p = o->as<CamPayload>();
    if (!p || p->role != kSetup) continue;
    std::string out = "cam set-up " + tag_text(tag) + (p->template_type.empty() ? "" : " type=" + p->template_type) + "\n";
    // A set-up's members are its roots in view order, so the position serves as the View; a set-up
    // with fewer roots shows just those.
    for (size_t v = 0; v < p->members.size() && v < kViews; ++v)
      out += tree_lines(part, p->members[v], 0, static_cast<View>(v));
    // Returns after the first set-up met, so one tree is printed for a part.
    return out;
  }
  return "";
}

const bool describers_registered = [] {
  register_describer(describe_cam);
  register_part_describer(describe_setup);
  return true;
}();

}  // namespace
