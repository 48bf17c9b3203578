// ncverify: sweeps the tool of a posted NC file along every motion against
// the part it was programmed on, and prints what it finds:
//
//   ncverify --part PART.prt [--conf DIR] [--drives DIR] [--deflection MM]
//            [--as-part BODY] NC_FILE ...
//
// One line a finding:  FILE<TAB>OPERATION<TAB>KIND/BODY<TAB>VALUE<TAB>detail
// (KIND gouge, rapid or unfinished; VALUE in mm). Exit status: 0 nothing
// found, 1 findings, 2 the check could not be made (a message says why).
//
// --as-part BODY judges every operation against the solid of that name
// instead of the part geometry its set-up names (the electrode the
// programme is meant for, whatever its workpiece holds), and adds the
// finding "astray" (VALUE: the gap in mm) for an operation whose cuts never
// come within reach of that body.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "part_scene.hpp"

namespace {

struct Options {
  std::string part, conf, drives, as_part;
  double deflection = 0.005;
  std::vector<std::string> files;
};

[[noreturn]] void die(const std::string& m) {
  std::fprintf(stderr, "ncverify: %s\n", m.c_str());
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) die("missing value after " + a);
      return argv[++i];
    };
    if (a == "--part") o.part = value();
    else if (a == "--conf") o.conf = value();
    else if (a == "--drives") o.drives = value();
    else if (a == "--deflection") o.deflection = std::atof(value().c_str());
    else if (a == "--as-part") o.as_part = value();
    else if (!a.empty() && a[0] == '-') die("unknown option " + a);
    else o.files.push_back(a);
  }
  if (o.part.empty() || o.files.empty()) die("usage: ncverify --part PART [--conf DIR] [--drives DIR] NC_FILE ...");
  if (!(o.deflection > 0)) die("the deflection must be above 0");
  return o;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) die("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string describe(const ncv::Finding& f) {
  char buf[256];
  if (f.kind == "unfinished")
    std::snprintf(buf, sizeof buf, "%.3f\t%.1f%% of the faces meant, thickest at (%.3f, %.3f, %.3f)", f.value,
                  100 * f.share, f.at.x, f.at.y, f.at.z);
  else
    std::snprintf(buf, sizeof buf, "%.3f\tNC line %d from (%.3f, %.3f, %.3f)", f.value, f.line, f.at.x, f.at.y, f.at.z);
  return buf;
}

// The scene of an operation's set-up, made once for operations that share it.
struct SceneCache {
  std::map<std::string, std::pair<ncv::Scene, std::vector<int>>> scenes;  // with the listed faces
  const ncv::Scene& get(const ncv::OperationSetup& setup, double deflection, ncv::OperationIntent& intent) {
    std::ostringstream key;
    for (int t : setup.part) key << 'p' << t;
    for (int t : setup.check) key << 'c' << t;
    for (int t : setup.blank) key << 'b' << t;
    for (int t : setup.cut_area) key << 'a' << t;
    for (double v : setup.mcs) key << 'm' << v;
    for (double v : setup.blank_offsets) key << 'o' << v;
    key << setup.auto_blank;
    auto it = scenes.find(key.str());
    if (it == scenes.end()) {
      std::string error;
      ncv::Scene scene;
      if (!ncv::build_scene(setup, deflection, scene, intent, error)) die(error);
      it = scenes.emplace(key.str(), std::make_pair(std::move(scene), intent.listed_faces)).first;
    }
    intent.listed_faces = it->second.second;
    return it->second.first;
  }
};

// The tags of the solids (type 70) named `name`.
std::vector<int> bodies_named(const std::map<int, ncv::CamObject>& objects, const std::string& name) {
  std::vector<int> out;
  for (const auto& kv : objects)
    if (kv.second.type == 70 && kv.second.name == name) out.push_back(kv.first);
  return out;
}

// The operation's set-up with `body` as its only part: of its cut-area
// faces those of that body stay (a programme of another body keeps none).
void judge_against(const std::map<int, ncv::CamObject>& objects, ncv::OperationSetup& setup,
                   const std::vector<int>& body) {
  setup.part = body;
  std::vector<int> kept;
  for (int f : setup.cut_area) {
    auto it = objects.find(f);
    if (it != objects.end() && std::find(body.begin(), body.end(), it->second.of) != body.end()) kept.push_back(f);
  }
  if (kept.empty() && setup.intent.reach == ncv::OperationIntent::Reach::listed)
    setup.intent.reach = ncv::OperationIntent::Reach::all;
  setup.cut_area = kept;
}

// The gap between the reach of the operation's cuts (their tips' box grown
// by the tool's radius, its stock and 1 mm) and the body's box, in the NC
// frame; 0 when they meet.
double astray_gap(const ncv::NcProgram& prog, int op, const ncv::Tool& tool, double stock, const ncv::Scene& body) {
  ncv::Box cuts, part;
  for (const ncv::Move& m : prog.moves)
    if (m.operation == op && m.kind == ncv::MoveKind::feed) cuts.add(m.from), cuts.add(m.to);
  for (const ncv::Triangle& t : body.mesh.triangles)
    for (const ncv::Vec& v : t.v) part.add(v);
  if (cuts.lo.x > cuts.hi.x || part.lo.x > part.hi.x) return 0;
  cuts.grow(tool.diameter / 2 + (stock > 0 ? stock : 0) + 1);
  double gap = 0;
  const double c[3][2] = {{cuts.lo.x, cuts.hi.x}, {cuts.lo.y, cuts.hi.y}, {cuts.lo.z, cuts.hi.z}};
  const double p[3][2] = {{part.lo.x, part.hi.x}, {part.lo.y, part.hi.y}, {part.lo.z, part.hi.z}};
  for (int i = 0; i < 3; ++i) {
    double d = std::max(c[i][0] - p[i][1], p[i][0] - c[i][1]);
    if (d > gap) gap = d;
  }
  return gap;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = parse(argc, argv);
  std::string description, error;
  if (!ncv::open_part_file(o.part, o.conf, o.drives, description, error)) die(error);
  std::map<int, ncv::CamObject> objects = ncv::read_description(description);
  SceneCache cache;
  int findings = 0;
  std::vector<int> as_part;
  if (!o.as_part.empty()) {
    as_part = bodies_named(objects, o.as_part);
    if (as_part.empty()) die("the part has no solid named " + o.as_part);
  }
  for (const std::string& file : o.files) {
    ncv::NcProgram prog;
    if (!ncv::read_nc(slurp(file), prog, error)) die(file + ": " + error);
    std::vector<ncv::Tool> tools;
    if (!ncv::tools_of(prog, tools, error)) die(file + ": " + error);
    for (size_t i = 0; i < prog.operations.size(); ++i) {
      ncv::OperationSetup setup;
      if (!ncv::operation_setup(objects, prog.operations[i].name, setup, error)) die(file + ": " + error);
      if (!as_part.empty()) judge_against(objects, setup, as_part);
      ncv::OperationIntent intent = setup.intent;
      const ncv::Scene& scene = cache.get(setup, o.deflection, intent);
      for (const ncv::Finding& f : ncv::verify_operation(prog, static_cast<int>(i), tools[i], scene, intent)) {
        std::string body = !as_part.empty() && f.body == "part" ? o.as_part : f.body;
        std::printf("%s\t%s\t%s/%s\t%s\n", file.c_str(), f.operation.c_str(), f.kind.c_str(), body.c_str(),
                    describe(f).c_str());
        ++findings;
      }
      if (as_part.empty()) continue;
      ncv::OperationSetup alone = setup;
      alone.check.clear();
      alone.blank.clear();
      alone.auto_blank = false;
      ncv::OperationIntent ignored = alone.intent;
      double gap = astray_gap(prog, static_cast<int>(i), tools[i], intent.part_stock,
                              cache.get(alone, o.deflection, ignored));
      if (gap > 0) {
        std::printf("%s\t%s\tastray/%s\t%.3f\tits cuts keep that far from the body\n", file.c_str(),
                    prog.operations[i].name.c_str(), o.as_part.c_str(), gap);
        ++findings;
      }
    }
  }
  return findings ? 1 : 0;
}
