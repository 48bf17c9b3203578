// Reading the part: its description for the CAM set-up, the kernel for the
// bodies (meshed here, by BRepMesh on the bodies as the file holds them).
#include "part_scene.hpp"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/describe.hpp"
#include "face_mesh.hpp"
#include "core/session.hpp"
#include "geom/geom.hpp"
#include "part/parts.hpp"
#include "uf.h"
#include "uf_modl.h"

namespace ncv {

namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// "#123" words of a line after `key`.
std::vector<int> tags_after(const std::string& line, const std::string& key) {
  std::vector<int> out;
  if (line.compare(0, key.size(), key) != 0) return out;
  std::istringstream in(line.substr(key.size()));
  std::string w;
  while (in >> w)
    if (w.size() > 1 && w[0] == '#') out.push_back(std::atoi(w.c_str() + 1));
  return out;
}

// A `NAME(index)=value` parameter of a params line.
bool param_of(const CamObject& o, const std::string& name, double& value) {
  for (const std::string& l : o.lines) {
    if (l.compare(0, 7, "params ") != 0) continue;
    size_t at = (" " + l).find(" " + name + "(");
    if (at == std::string::npos) continue;
    size_t eq = l.find(")=", at);
    if (eq == std::string::npos) continue;
    value = std::strtod(l.c_str() + eq + 2, nullptr);
    return true;
  }
  return false;
}

// A "key=#N" reference on the object's lines.
int ref_of(const CamObject& o, const std::string& key) {
  for (const std::string& l : o.lines) {
    size_t at = (" " + l).find(" " + key + "=#");
    if (at != std::string::npos) return std::atoi(l.c_str() + at + key.size() + 2);
  }
  return 0;
}

const CamObject* find(const std::map<int, CamObject>& objects, int tag) {
  auto it = objects.find(tag);
  return it == objects.end() ? nullptr : &it->second;
}

// A parameter of the operation, else of its method group and the groups above.
double inherited(const std::map<int, CamObject>& objects, const CamObject& op, const std::string& name, double dflt) {
  double v;
  if (param_of(op, name, v)) return v;
  for (const CamObject* g = find(objects, ref_of(op, "method")); g; g = find(objects, ref_of(*g, "in")))
    if (param_of(*g, name, v)) return v;
  return dflt;
}

bool attr_is(const CamObject& o, const std::string& attr, const std::string& value) {
  for (const std::string& l : o.lines)
    if (l == "attr " + attr + " = \"" + value + "\"") return true;
  return false;
}

// A real attribute of the object; false when it has none.
bool attr_real(const CamObject& o, const std::string& attr, double& value) {
  for (const std::string& l : o.lines)
    if (std::sscanf(l.c_str(), ("attr " + attr + " = %lf").c_str(), &value) == 1) return true;
  return false;
}

// Geometry items of a kind on the operation, else on its geometry groups.
std::vector<int> items_of(const std::map<int, CamObject>& objects, const CamObject& op, const std::string& kind) {
  std::vector<int> out;
  for (const CamObject* g = &op; g; g = find(objects, ref_of(*g, g == &op ? "geometry" : "in"))) {
    for (const std::string& l : g->lines) {
      std::vector<int> t = tags_after(l, "geometry " + kind + ":");
      out.insert(out.end(), t.begin(), t.end());
    }
    if (!out.empty()) break;
  }
  return out;
}

// The faces (type 70/2) an operation's blank boundaries are made of.
std::vector<int> boundary_faces(const std::map<int, CamObject>& objects, const CamObject& op) {
  std::vector<int> out;
  for (const std::string& l : op.lines)
    for (int t : tags_after(l, "boundary blank:")) {
      const CamObject* o = find(objects, t);
      if (o && o->type == 70 && o->subtype == 2) out.push_back(t);
    }
  return out;
}

bool read_csys(const CamObject& c, double m[12]) {
  for (const std::string& l : c.lines) {
    if (l.compare(0, 5, "csys ") != 0) continue;
    return std::sscanf(l.c_str(), "csys origin=(%lf, %lf, %lf) X=(%lf, %lf, %lf) Y=(%lf, %lf, %lf) Z=(%lf, %lf, %lf)",
                       &m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9], &m[10], &m[11]) == 12;
  }
  return false;
}

// The MCS of the operation's geometry group or the groups above it.
bool mcs_of(const std::map<int, CamObject>& objects, const CamObject& op, double m[12]) {
  for (const CamObject* g = find(objects, ref_of(op, "geometry")); g; g = find(objects, ref_of(*g, "in"))) {
    for (const std::string& l : g->lines) {
      size_t at = l.find("MCS(59)=#");
      if (at == std::string::npos) continue;
      const CamObject* c = find(objects, std::atoi(l.c_str() + at + 9));
      return c && read_csys(*c, m);
    }
  }
  return false;
}

void auto_blank_of(const std::map<int, CamObject>& objects, const CamObject& op, OperationSetup& out) {
  for (const CamObject* g = find(objects, ref_of(op, "geometry")); g; g = find(objects, ref_of(*g, "in")))
    for (const std::string& l : g->lines) {
      double* o = out.blank_offsets;
      if (std::sscanf(l.c_str(), "auto blank type=%*d offsets=%lf,%lf,%lf,%lf,%lf,%lf", &o[0], &o[1], &o[2], &o[3],
                      &o[4], &o[5]) == 6) {
        out.auto_blank = true;
        return;
      }
    }
}

// Whether the operation's part bodies are electrodes (they carry the
// electrode record's elec_type).
bool mills_electrode(const std::map<int, CamObject>& objects, const CamObject& op) {
  std::vector<int> bodies = items_of(objects, op, "part");
  if (bodies.empty()) return false;
  for (int b : bodies) {
    const CamObject* o = find(objects, b);
    double type = 0;
    if (!o || !attr_real(*o, "elec_type", type)) return false;
  }
  return true;
}

// The depth between cut levels: the largest of the levels the operation
// states, else its depth per cut. Cavity, z-level and plunge milling that
// state neither cut at the system's default of 0.5 mm a level; taking none
// would allow a stepped wall no cusp at all.
double depth_per_cut(const std::map<int, CamObject>& objects, const CamObject& op) {
  double largest = 0;
  for (const std::string& l : op.lines) {
    size_t colon = l.find("levels top=") == std::string::npos ? std::string::npos : l.find(':');
    if (colon == std::string::npos) continue;
    std::istringstream words(l.substr(colon + 1));
    std::string w;
    while (words >> w) {
      size_t slash = w.find('/');
      if (slash != std::string::npos) largest = std::max(largest, std::atof(w.c_str() + slash + 1));
    }
  }
  if (largest > 0) return largest;
  double stated = inherited(objects, op, "CUTLEV_GLOBAL_CUT_DEPTH", 0);
  bool levelled = op.subtype == 260 || op.subtype == 263 || op.subtype == 265;
  return stated > 0 || !levelled ? stated : 0.5;
}

OperationIntent intent_of(const std::map<int, CamObject>& objects, const CamObject& op) {
  OperationIntent in;
  in.name = op.name;
  in.part_stock = inherited(objects, op, "STOCK_PART", 0);
  // Floors: planar and face milling leave the floor stock; cavity, z-level
  // and plunge milling the part stock unless told to use the floor stock
  // as it is; the other kinds the part stock; drilling none.
  bool floor_same = inherited(objects, op, "STOCK_PART_USE", 1) != 0;
  switch (op.subtype) {
    case 110: case 261: in.floor_stock = inherited(objects, op, "STOCK_FLOOR", 0); break;
    case 260: case 263: case 265:
      in.floor_stock = floor_same ? in.part_stock : inherited(objects, op, "STOCK_FLOOR", 0);
      break;
    default: in.floor_stock = in.part_stock;
  }
  if (op.subtype == 10) in.part_stock = in.floor_stock = 0;
  // The electrode planner moves a class's path along the tool axis by its
  // spark gap (KX_AUTO_OPER_TRAN_Z, negative: deeper): the floors are meant
  // to come that much nearer, the walls stand as they were, and the top cut
  // level moves with the path.
  double shift = 0;
  if (attr_real(op, "KX_AUTO_OPER_TRAN_Z", shift) && shift < 0) in.floor_stock += shift;
  in.moved = shift;
  double top = 0;
  for (const std::string& l : op.lines)
    if (std::sscanf(l.c_str(), "levels top=%lf", &top) == 1) in.top_level = top + shift;
  // A "fool" tool on an electrode: the planner programmes a smaller tool
  // than the one the NC names (ORI_TOOL_DIA, the real one) so that the real
  // tool takes the electrode's spark gap off the walls: the walls are meant
  // that much under the stock, and are checked to come there. On any other
  // part (an insert) it is a cut into the steel. The size the tool's name
  // states is then not counted again (sized_by_part).
  const CamObject* tool = find(objects, ref_of(op, "tool"));
  double real = 0, programmed = 0;
  if (tool && attr_real(*tool, "ORI_TOOL_DIA", real) && param_of(*tool, "TL_DIAMETER", programmed) &&
      real > programmed + 1e-9 && mills_electrode(objects, op)) {
    in.part_stock -= (real - programmed) / 2;
    in.undersize = (real - programmed) / 2;
    in.sized_by_part = true;
  }
  // Lettering is cut into the face by design, its depth deep.
  if (op.subtype == 120 || op.subtype == 220) {
    double depth = inherited(objects, op, "TEXT_DEPTH", 0.2);
    in.part_stock -= depth;
    in.floor_stock -= depth;
  }
  double check = 0;
  for (const std::string& l : op.lines)
    if (std::sscanf(l.c_str(), "check stock=%lf", &check) == 1) break;
  in.check_stock = check != 0 ? check : inherited(objects, op, "STOCK_CHECK", 0);
  in.side_step = inherited(objects, op, "STEPOVER_DIST", 0);
  in.depth_step = depth_per_cut(objects, op);
  const CamObject* method = find(objects, ref_of(op, "method"));
  bool finish_method = method && method->name.find("FINISH") != std::string::npos &&
                       method->name.find("SEMI") == std::string::npos;
  // The finish mark the CAM commands set, in the part's code page and as
  // UTF-8; template programming names its finishing operations by the
  // level "-F" (ZLE_DEF_ANG-F, FACE_ALL-F-Z-0.5).
  bool finish_level = op.name.find("-F") != std::string::npos;
  in.finishing = attr_is(op, "OPER_RMF_DES", "\xB9\xE2\xB5\xB6") || attr_is(op, "OPER_RMF_DES", "光刀") || finish_method ||
                 finish_level;
  if (op.subtype == 263) in.reach = OperationIntent::Reach::walls;
  else if (op.subtype == 210 || op.subtype == 220) in.reach = OperationIntent::Reach::slopes;
  return in;
}

Vec to_mcs(const double m[12], double x, double y, double z) {
  Vec d{x - m[0], y - m[1], z - m[2]};
  return {dot(d, {m[3], m[4], m[5]}), dot(d, {m[6], m[7], m[8]}), dot(d, {m[9], m[10], m[11]})};
}

Vec dir_to_mcs(const double m[12], Vec d) {
  return {dot(d, {m[3], m[4], m[5]}), dot(d, {m[6], m[7], m[8]}), dot(d, {m[9], m[10], m[11]})};
}

// Adds triangles of a face, turned into the machining frame.
void add_triangles(const std::vector<FaceTriangle>& tris, const double m[12], int face_index, Mesh& mesh) {
  for (const FaceTriangle& w : tris) {
    Triangle t;
    for (int k = 0; k < 3; ++k) t.v[k] = to_mcs(m, w[k].x, w[k].y, w[k].z);
    Vec n = cross(t.v[1] - t.v[0], t.v[2] - t.v[0]);
    double ln = length(n);
    if (ln < 1e-14) continue;
    t.normal = (1.0 / ln) * n;
    t.face = face_index;
    mesh.triangles.push_back(t);
  }
}

// Adds a face's triangles: the mesher's, else those made another way; a face
// judged without its triangles would pass whatever the path does there, so
// when nothing covers it the error names it.
bool add_face(const TopoDS_Face& face, double deflection, const double m[12], int face_index, Mesh& mesh,
              std::string& why) {
  std::vector<FaceTriangle> tris;
  std::string how;
  if (meshed_triangles(face, tris) || triangles_again(face, deflection, tris, how)) {
    add_triangles(tris, m, face_index, mesh);
    return true;
  }
  Bnd_Box box;
  BRepBndLib::Add(face, box);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  char where[160];
  std::snprintf(where, sizeof where, " at (%.3f, %.3f, %.3f)-(%.3f, %.3f, %.3f)", x0, y0, z0, x1, y1, z1);
  why = where + (": " + how);
  return false;
}

bool planar(const TopoDS_Face& face) { return BRepAdaptor_Surface(face, false).GetType() == GeomAbs_Plane; }


bool planar_floor(const TopoDS_Face& face, const double m[12]) {
  BRepAdaptor_Surface s(face, false);
  if (s.GetType() != GeomAbs_Plane) return false;
  gp_Dir n = s.Plane().Axis().Direction();
  Vec z = dir_to_mcs(m, {n.X(), n.Y(), n.Z()});
  return std::fabs(z.z) > 0.99999;
}

// Meshes the body's faces (only those of `only` when it names any).
bool mesh_body(int tag, const std::string& kind, int index, const double m[12], double deflection,
               const std::vector<int>& listed, Scene& scene, OperationIntent& intent, std::string& error,
               const std::vector<int>& only = {}) {
  try {
    const kx::geom::BodyPayload& body = kx::geom::body_payload(static_cast<tag_t>(tag));
    BRepMesh_IncrementalMesh(body.shape(), deflection, false, 0.2, false);
    const TopTools_IndexedMapOfShape& faces = body.face_map();
    for (int i = 1; i <= faces.Extent(); ++i) {
      if (!only.empty() && std::find(only.begin(), only.end(), static_cast<int>(body.faces()[i - 1])) == only.end())
        continue;
      TopoDS_Face f = TopoDS::Face(faces(i));
      MeshFace mf;
      mf.body = kind;
      mf.body_index = index;
      mf.planar_floor = planar_floor(f, m);
      mf.planar = planar(f);
      mf.tag = static_cast<int>(body.faces()[i - 1]);
      scene.mesh.faces.push_back(mf);
      int fi = static_cast<int>(scene.mesh.faces.size()) - 1;
      std::string why;
      if (!add_face(f, deflection, m, fi, scene.mesh, why)) {
        error = "the kernel gave no mesh for face #" + std::to_string(body.faces()[i - 1]) + " of body #" +
                std::to_string(tag) + why;
        return false;
      }
      tag_t ft = body.faces()[i - 1];
      if (std::find(listed.begin(), listed.end(), static_cast<int>(ft)) != listed.end())
        intent.listed_faces.push_back(fi);
    }
  } catch (const std::exception& e) {
    error = "body #" + std::to_string(tag) + ": " + e.what();
    return false;
  }
  return true;
}

}  // namespace

bool body_mesh(int tag, double deflection, Mesh& mesh, std::string& error) {
  static const double world[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  Scene scene;
  OperationIntent ignored;
  if (!mesh_body(tag, "part", 0, world, deflection, {}, scene, ignored, error)) return false;
  mesh = std::move(scene.mesh);
  mesh.index();
  return true;
}

std::map<int, CamObject> read_description(const std::string& text) {
  std::map<int, CamObject> out;
  std::istringstream in(text);
  std::string line;
  CamObject* cur = nullptr;
  while (std::getline(in, line)) {
    if (line.size() > 1 && line[0] == '#') {
      CamObject o;
      o.tag = std::atoi(line.c_str() + 1);
      std::sscanf(line.c_str(), "#%*d type=%d/%d", &o.type, &o.subtype);
      size_t of = line.find(" of=#");
      if (of != std::string::npos) o.of = std::atoi(line.c_str() + of + 5);
      size_t at = line.find(" name=");
      if (at != std::string::npos) {
        size_t end = line.find(" layer=", at);
        o.name = line.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6);
      }
      cur = &(out[o.tag] = o);
    } else if (cur && !line.empty() && line[0] == ' ') {
      cur->lines.push_back(trim(line));
    } else {
      cur = nullptr;
    }
  }
  return out;
}

// Planar milling cuts round its part boundaries from their plane down: the
// faces it is meant for lie outside the faces the boundaries are made of
// (tagged `boundary part: #TAG plane=(x,y,z)`), and not above the highest
// plane.
static void planar_boundaries(const CamObject& op, OperationSetup& out) {
  double top = -INFINITY;
  for (const std::string& l : op.lines) {
    std::vector<int> tags = tags_after(l, "boundary part:");
    if (tags.empty()) continue;
    out.intent.kept_inside.insert(out.intent.kept_inside.end(), tags.begin(), tags.end());
    size_t at = l.find(" plane=(");
    double x, y, z;
    if (at != std::string::npos && std::sscanf(l.c_str() + at, " plane=(%lf,%lf,%lf)", &x, &y, &z) == 3)
      top = std::max(top, to_mcs(out.mcs, x, y, z).z);
  }
  if (std::isfinite(top) && !std::isfinite(out.intent.top_level)) out.intent.top_level = top;
  double method = 0;
  out.intent.profile = param_of(op, "CUT_METHOD", method) && method == 5;
}

bool operation_setup(const std::map<int, CamObject>& objects, const std::string& name, OperationSetup& out,
                     std::string& error) {
  const CamObject* op = nullptr;
  for (const auto& kv : objects)
    if (kv.second.type == 100 && kv.second.name == name) op = &kv.second;
  if (!op) {
    error = "the part has no operation named " + name;
    return false;
  }
  out = OperationSetup{};
  out.intent = intent_of(objects, *op);
  out.kind = op->subtype;
  out.part = items_of(objects, *op, "part");
  out.check = items_of(objects, *op, "check");
  out.blank = items_of(objects, *op, "blank");
  out.cut_area = items_of(objects, *op, "cut_area");
  // Face milling is given its faces as blank boundaries: those are the
  // faces it is meant to finish.
  if (out.cut_area.empty() && op->subtype == 261) out.cut_area = boundary_faces(objects, *op);
  if (!out.cut_area.empty()) out.intent.reach = OperationIntent::Reach::listed;
  auto_blank_of(objects, *op, out);
  if (!mcs_of(objects, *op, out.mcs)) {
    error = "operation " + name + " has no MCS";
    return false;
  }
  if (op->subtype == 110) planar_boundaries(*op, out);
  return true;
}

std::vector<int> machined_bodies(const std::map<int, CamObject>& objects, const OperationSetup& setup) {
  std::vector<int> out = setup.part;
  for (int f : setup.cut_area) {
    auto it = objects.find(f);
    if (it != objects.end() && it->second.of && std::find(out.begin(), out.end(), it->second.of) == out.end())
      out.push_back(it->second.of);
  }
  return out;
}

NamedBodies bodies_meant(const std::map<int, CamObject>& objects, const std::string& name,
                         const std::vector<OperationSetup>& setups) {
  NamedBodies named, linked;
  linked.by_link = true;
  for (const auto& kv : objects) {
    if (kv.second.type != 70 || kv.second.of != 0 || kv.second.name != name) continue;
    named.tags.push_back(kv.first);
    for (const OperationSetup& s : setups) {
      std::vector<int> machined = machined_bodies(objects, s);
      if (std::find(machined.begin(), machined.end(), kv.first) == machined.end()) continue;
      linked.tags.push_back(kv.first);
      break;
    }
  }
  return linked.tags.empty() ? named : linked;
}

bool open_part_file(const std::string& path, const std::string& conf, const std::string& drives,
                    std::string& description, std::string& error) {
  kx::Session& s = kx::session();
  s.config.conf_dir = conf;
  s.config.drive_root = drives;
  UF_initialize();
  try {
    kx::Part& p = kx::open_part(path);
    description = kx::dump_part(p);
  } catch (const kx::Error& e) {
    error = "cannot read " + path + ": " + e.what();
    return false;
  }
  return true;
}

bool build_scene(const OperationSetup& setup, double deflection, Scene& scene, OperationIntent& intent,
                 std::string& error) {
  scene = Scene{};
  intent.listed_faces.clear();
  // Cut-area faces name their bodies; those are milled as part too.
  std::vector<int> parts = setup.part;
  for (int f : setup.cut_area) {
    tag_t b = NULL_TAG;
    if (UF_MODL_ask_face_body(static_cast<tag_t>(f), &b) != 0 || b == NULL_TAG) {
      error = "cut-area face #" + std::to_string(f) + " has no body";
      return false;
    }
    if (std::find(parts.begin(), parts.end(), static_cast<int>(b)) == parts.end()) parts.push_back(static_cast<int>(b));
  }
  if (parts.empty()) {
    error = "operation " + intent.name + " has no part geometry";
    return false;
  }
  for (size_t i = 0; i < parts.size(); ++i)
    if (!mesh_body(parts[i], "part", static_cast<int>(i), setup.mcs, deflection, setup.cut_area, scene, intent, error))
      return false;
  Box part_box;
  for (const Triangle& t : scene.mesh.triangles)
    for (const Vec& v : t.v) part_box.add(v);
  // Check geometry is bodies or faces (a datum face the tool must not go
  // below): a face is meshed alone, from its body.
  for (size_t i = 0; i < setup.check.size(); ++i) {
    tag_t of = NULL_TAG;
    bool face = UF_MODL_ask_face_body(static_cast<tag_t>(setup.check[i]), &of) == 0 && of != NULL_TAG;
    int body = face ? static_cast<int>(of) : setup.check[i];
    std::vector<int> only;
    if (face) only.push_back(setup.check[i]);
    if (!mesh_body(body, "check", static_cast<int>(i), setup.mcs, deflection, {}, scene, intent, error, only))
      return false;
  }
  if (setup.auto_blank) {
    const double* o = setup.blank_offsets;
    scene.blank = part_box;
    scene.blank.lo = scene.blank.lo - Vec{o[0], o[2], o[5]};
    scene.blank.hi = scene.blank.hi + Vec{o[1], o[3], o[4]};
    scene.has_blank = true;
  } else if (!setup.blank.empty()) {
    Scene blank_scene;
    OperationIntent ignored;
    for (size_t i = 0; i < setup.blank.size(); ++i)
      if (!mesh_body(setup.blank[i], "blank", 0, setup.mcs, deflection, {}, blank_scene, ignored, error)) return false;
    for (const Triangle& t : blank_scene.mesh.triangles)
      for (const Vec& v : t.v) scene.blank.add(v);
    scene.has_blank = true;
  }
  scene.mesh.index();
  return true;
}

const Scene* SceneCache::get(const OperationSetup& setup, OperationIntent& intent, std::string& error) {
  std::ostringstream key;
  for (int t : setup.part) key << 'p' << t;
  for (int t : setup.check) key << 'c' << t;
  for (int t : setup.blank) key << 'b' << t;
  for (int t : setup.cut_area) key << 'a' << t;
  for (double v : setup.mcs) key << 'm' << v;
  for (double v : setup.blank_offsets) key << 'o' << v;
  key << setup.auto_blank;
  auto it = scenes_.find(key.str());
  if (it == scenes_.end()) {
    Scene scene;
    if (!build_scene(setup, deflection_, scene, intent, error)) return nullptr;
    it = scenes_.emplace(key.str(), std::make_pair(std::move(scene), intent.listed_faces)).first;
  }
  intent.listed_faces = it->second.second;
  return &it->second.first;
}

namespace {

std::vector<int> members_of(const CamObject& o) {
  std::vector<int> out;
  for (const std::string& l : o.lines) {
    size_t at = l.find("members=");
    if (at == std::string::npos) continue;
    std::istringstream in(l.substr(at + 8));
    std::string w;
    while (std::getline(in, w, ','))
      if (w.size() > 1 && w[0] == '#') out.push_back(std::atoi(w.c_str() + 1));
  }
  return out;
}

void walk_programs(const std::map<int, CamObject>& objects, int tag, std::map<std::string, int>& order, int depth) {
  auto it = objects.find(tag);
  if (it == objects.end() || depth > 64) return;
  order.emplace(it->second.name, static_cast<int>(order.size()));
  for (int m : members_of(it->second)) walk_programs(objects, m, order, depth + 1);
}

}  // namespace

std::map<std::string, int> program_order(const std::map<int, CamObject>& objects) {
  std::map<std::string, int> order;
  for (const auto& kv : objects)
    for (const std::string& l : kv.second.lines)
      if (l.compare(0, 22, "cam root view=program ") == 0) walk_programs(objects, kv.first, order, 0);
  return order;
}

}  // namespace ncv
