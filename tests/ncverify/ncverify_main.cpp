// ncverify: the independent judges of posted NC files, against the part
// they were programmed on:
//
//   ncverify --part PART.prt [--conf DIR] [--drives DIR] [--posts DIR]
//            [--judges sweep,control,material] [--deflection MM]
//            [--as-part BODY] NC_FILE ...
//
// sweep: the tool swept along every motion (gouges, rapids into part or
// blank, finishing operations' own faces left); control: the file read as a
// Fanuc-style control reads it (tool numbers and length registers, programme
// numbers, control characters, blocks the post definition does not form,
// paths too long); material: the material each body is left with after its
// programme groups, cut in the order a shop runs them.
//
// One line a finding:  FILE<TAB>WHERE<TAB>KIND/BODY<TAB>VALUE<TAB>detail
// (WHERE the operation or programme, VALUE in mm, mm² or a count); a
// note in the same form for material under the part's own overhang
// (shadowed/BODY), which no three-axis tool reaches, and for what no tool
// fits on the base's datum chamfer (datum-chamfer/BODY), a mark whose form
// nothing uses: neither is a finding. Exit
// status: 0 nothing found, 1 findings, 2 the check could not be made (a
// message says why).
//
// --as-part BODY judges every operation against the solid of that name
// instead of the part geometry its set-up names (the electrode the
// programme is meant for, whatever its workpiece holds), and adds the
// finding "astray" (VALUE: the gap in mm) for an operation whose cuts never
// come within reach of that body; it sweeps only, unless --judges says more.
// Where several solids bear the name, those the programme's set-ups machine
// are taken (all of them only when the set-ups machine none), and standard
// error says which.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "control.hpp"
#include "posted.hpp"
#include "tool_options.hpp"

namespace {

struct Options {
  std::string part, conf, drives, as_part, posts, points;
  double deflection = 0.005;
  bool sweep = true, control = true, material = true;
  bool points_small = false;  // --points writes the findings too small to report too
  std::vector<std::string> files;
};

[[noreturn]] void die(const std::string& m) {
  std::fprintf(stderr, "ncverify: %s\n", m.c_str());
  std::exit(2);
}

void choose_judges(Options& o, const std::string& list) {
  o.sweep = o.control = o.material = false;
  std::istringstream in(list);
  std::string j;
  while (std::getline(in, j, ',')) {
    if (j == "sweep") o.sweep = true;
    else if (j == "control") o.control = true;
    else if (j == "material") o.material = true;
    else die("unknown judge " + j + " (sweep, control, material)");
  }
}

// The post definitions beside the build's programs, as the install lays them out.
std::string default_posts(const char* argv0) {
  std::string self = argv0;
  size_t slash = self.rfind('/');
  std::string dir = slash == std::string::npos ? "." : self.substr(0, slash);
  return dir + "/../install/MACH/resource/postprocessor";
}

Options parse(int argc, char** argv) {
  Options o;
  bool judges = false;
  auto into = [](std::string& field) { return [&field](const std::string& v) { field = v; }; };
  kxopt::read_options(argc, argv,
                      {{"--part", true, into(o.part)},
                       {"--conf", true, into(o.conf)},
                       {"--drives", true, into(o.drives)},
                       {"--posts", true, into(o.posts)},
                       {"--points", true, into(o.points)},
                       {"--points-small", false, [&](const std::string&) { o.points_small = true; }},
                       {"--deflection", true, [&](const std::string& v) { o.deflection = std::atof(v.c_str()); }},
                       {"--as-part", true, into(o.as_part)},
                       {"--judges", true, [&](const std::string& v) {
                         choose_judges(o, v);
                         judges = true;
                       }}},
                      [&](const std::string& file) { o.files.push_back(file); }, die);
  if (!o.as_part.empty() && !judges) o.control = o.material = false;
  // The control reading alone needs no part.
  if ((o.part.empty() && (o.sweep || o.material)) || o.files.empty())
    die("usage: ncverify --part PART [--conf DIR] [--drives DIR] [--posts DIR] [--judges LIST] [--as-part BODY] NC_FILE ...");
  if (!(o.deflection > 0)) die("the deflection must be above 0");
  if (o.posts.empty()) o.posts = default_posts(argv[0]);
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

// The solids of the name the programme's operations are judged against;
// standard error says whether the part's set-up chose them or the name
// alone did (the set-ups machine none of them).
std::vector<int> bodies_for(const std::map<int, ncv::CamObject>& objects, const ncv::Posted& p,
                            const std::string& name) {
  std::vector<ncv::OperationSetup> setups;
  std::string error;
  for (const ncv::NcOperation& op : p.program.operations) {
    ncv::OperationSetup setup;
    if (!ncv::operation_setup(objects, op.name, setup, error)) die(p.file + ": " + error);
    setups.push_back(setup);
  }
  ncv::NamedBodies meant = ncv::bodies_meant(objects, name, setups);
  if (meant.tags.empty()) die("the part has no solid named " + name);
  std::string tags;
  for (int t : meant.tags) tags += (tags.empty() ? "#" : ", #") + std::to_string(t);
  if (meant.by_link)
    std::fprintf(stderr, "ncverify: %s: %s is %s, the solid of that name its set-up machines\n", p.file.c_str(),
                 name.c_str(), tags.c_str());
  else
    std::fprintf(stderr, "ncverify: %s: %s taken by name (%s): its set-up machines no solid of that name\n",
                 p.file.c_str(), name.c_str(), tags.c_str());
  return meant.tags;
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

void print(const ncv::Line& l) {
  std::printf("%s\t%s\t%s\t%.3f\t%s\n", l.file.c_str(), l.where.c_str(), l.kind.c_str(), l.value, l.detail.c_str());
}

// The files read as the machine would move; a file the reader cannot follow
// is a finding of the control judge (the control stops there too) and is
// left out of the others.
std::vector<ncv::Posted> read_files(const Options& o, std::vector<ncv::Posted>& all, int& findings) {
  std::vector<ncv::Posted> readable;
  for (const std::string& file : o.files) {
    ncv::Posted p;
    p.file = file;
    p.text = slurp(file);
    std::string error;
    bool read = ncv::read_nc(p.text, p.program, error);
    // The tools' shapes matter to the sweep and the material, not to a control.
    if (read && (o.sweep || o.material) && !ncv::tools_of(p.program, p.tools, error)) die(file + ": " + error);
    all.push_back(p);
    if (read) {
      readable.push_back(p);
    } else {
      print({file, "-", "control/unreadable", "not swept: " + error, 1});
      ++findings;
    }
  }
  return readable;
}

int sweep(const Options& o, const std::map<int, ncv::CamObject>& objects, const std::vector<ncv::Posted>& posted,
          ncv::SceneCache& cache) {
  int findings = 0;
  std::string error;
  for (const ncv::Posted& p : posted) {
    const ncv::NcProgram& prog = p.program;
    std::vector<int> as_part;
    if (!o.as_part.empty()) as_part = bodies_for(objects, p, o.as_part);
    for (size_t i = 0; i < prog.operations.size(); ++i) {
      ncv::OperationSetup setup;
      if (!ncv::operation_setup(objects, prog.operations[i].name, setup, error)) die(p.file + ": " + error);
      if (!as_part.empty()) judge_against(objects, setup, as_part);
      ncv::OperationIntent intent = setup.intent;
      const ncv::Scene* scene = cache.get(setup, intent, error);
      if (!scene) die(error);
      for (const ncv::Finding& f : ncv::verify_operation(prog, static_cast<int>(i), p.tools[i], *scene, intent)) {
        std::string body = !as_part.empty() && f.body == "part" ? o.as_part : f.body;
        std::printf("%s\t%s\t%s/%s\t%s\n", p.file.c_str(), f.operation.c_str(), f.kind.c_str(), body.c_str(),
                    describe(f).c_str());
        ++findings;
      }
      if (as_part.empty()) continue;
      ncv::OperationSetup alone = setup;
      alone.check.clear();
      alone.blank.clear();
      alone.auto_blank = false;
      ncv::OperationIntent ignored = alone.intent;
      const ncv::Scene* body = cache.get(alone, ignored, error);
      if (!body) die(error);
      double gap = astray_gap(prog, static_cast<int>(i), p.tools[i], intent.part_stock, *body);
      if (gap > 0) {
        std::printf("%s\t%s\tastray/%s\t%.3f\tits cuts keep that far from the body\n", p.file.c_str(),
                    prog.operations[i].name.c_str(), o.as_part.c_str(), gap);
        ++findings;
      }
    }
  }
  return findings;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = parse(argc, argv);
  int findings = 0;
  std::vector<ncv::Posted> all;
  std::vector<ncv::Posted> posted = read_files(o, all, findings);
  std::string error;
  if (o.control) {
    ncv::PostDefinitions defs;
    if (!ncv::read_post_definitions(o.posts, defs, error)) die(error);
    for (const ncv::Line& l : ncv::control_findings(all, defs, o.drives)) print(l), ++findings;
  }
  if (!o.sweep && !o.material) return findings ? 1 : 0;
  std::string description;
  if (!ncv::open_part_file(o.part, o.conf, o.drives, description, error)) die(error);
  std::map<int, ncv::CamObject> objects = ncv::read_description(description);
  ncv::SceneCache cache(o.deflection);
  if (o.sweep) findings += sweep(o, objects, posted, cache);
  if (o.material) {
    std::vector<ncv::Line> lines;
    if (!ncv::judge_posted_material(posted, objects, cache, o.deflection, o.points, o.points_small, lines,
                                     error)) die(error);
    // Material under the part's own overhang is the design's, and the datum
    // chamfer's form is nobody's: noted only.
    for (const ncv::Line& l : lines) print(l), findings += ncv::is_note(l.kind) ? 0 : 1;
  }
  return findings ? 1 : 0;
}
