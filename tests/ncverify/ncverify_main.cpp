// ncverify: sweeps the tool of a posted NC file along every motion against
// the part it was programmed on, and prints what it finds:
//
//   ncverify --part PART.prt [--conf DIR] [--drives DIR] [--deflection MM] NC_FILE ...
//
// One line a finding:  FILE<TAB>OPERATION<TAB>KIND/BODY<TAB>VALUE<TAB>detail
// (KIND gouge, rapid or unfinished; VALUE in mm). Exit status: 0 nothing
// found, 1 findings, 2 the check could not be made (a message says why).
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
  std::string part, conf, drives;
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

}  // namespace

int main(int argc, char** argv) {
  Options o = parse(argc, argv);
  std::string description, error;
  if (!ncv::open_part_file(o.part, o.conf, o.drives, description, error)) die(error);
  std::map<int, ncv::CamObject> objects = ncv::read_description(description);
  SceneCache cache;
  int findings = 0;
  for (const std::string& file : o.files) {
    ncv::NcProgram prog;
    if (!ncv::read_nc(slurp(file), prog, error)) die(file + ": " + error);
    std::vector<ncv::Tool> tools;
    if (!ncv::tools_of(prog, tools, error)) die(file + ": " + error);
    for (size_t i = 0; i < prog.operations.size(); ++i) {
      ncv::OperationSetup setup;
      if (!ncv::operation_setup(objects, prog.operations[i].name, setup, error)) die(file + ": " + error);
      ncv::OperationIntent intent = setup.intent;
      const ncv::Scene& scene = cache.get(setup, o.deflection, intent);
      for (const ncv::Finding& f : ncv::verify_operation(prog, static_cast<int>(i), tools[i], scene, intent)) {
        std::printf("%s\t%s\t%s/%s\t%s\n", file.c_str(), f.operation.c_str(), f.kind.c_str(), f.body.c_str(),
                    describe(f).c_str());
        ++findings;
      }
    }
  }
  return findings ? 1 : 0;
}
