// solid_judge: the scenes' own look at the solids a chain left in a part,
// by the kernel itself and not through any routine of the suite:
//
//   solid_judge --part PART.prt [--insert NAME] [--conf DIR] [--drives DIR]
//
// The insert is the solid named NAME (default INSERT); electrodes are the
// solids that carry a spark gap (elec_rough_space, elec_middle_space or
// elec_finish_space). Each must be one solid that the kernel's checker
// passes, with a volume above 0 and below its box; an electrode must have
// no steel in it: its common part with the insert, made by a boolean of
// this program's own, under 0.01 mm3 (faces that touch give slivers of
// rounding size). A sheet body left in the part is a finding too: no
// command of the chains leaves one.
//
// Prints one line a finding: KIND<TAB>BODY<TAB>VALUE<TAB>detail, and with
// --list one line a solid (`solid NAME #TAG volume=V box=...`). Exit status:
// 0 nothing found, 1 findings, 2 no check possible.
#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/describe.hpp"
#include "core/session.hpp"
#include "geom/geom.hpp"
#include "part/parts.hpp"
#include "tool_options.hpp"
#include "uf.h"

namespace {

const double kSteelTolerance = 0.01;   // mm3 of common volume that touching faces may leave

struct Body {
  int tag = 0;
  std::string name;
  bool solid = false, sheet = false, electrode = false;
};

struct Options {
  std::string part, insert = "INSERT", conf, drives;
  bool list = false;
};

[[noreturn]] void die(const std::string& m) {
  std::fprintf(stderr, "solid_judge: %s\n", m.c_str());
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options o;
  auto into = [](std::string& field) { return [&field](const std::string& v) { field = v; }; };
  kxopt::read_options(argc, argv,
                      {{"--part", true, into(o.part)},
                       {"--insert", true, into(o.insert)},
                       {"--conf", true, into(o.conf)},
                       {"--drives", true, into(o.drives)},
                       {"--list", false, [&](const std::string&) { o.list = true; }}},
                      nullptr, die);
  if (o.part.empty()) die("usage: solid_judge --part PART.prt [--insert NAME] [--list]");
  return o;
}

// The bodies of the part as its description (`kxrun --dump` text) lists
// them: tag, name, solid or sheet, and whether a spark gap is on it.
std::vector<Body> bodies_of(const std::string& description) {
  std::vector<Body> out;
  std::istringstream in(description);
  std::string line;
  Body* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '#') {
      current = nullptr;
      size_t t = line.find(" type=70/0");
      if (t == std::string::npos || (t + 10 < line.size() && line[t + 10] != ' ')) continue;
      out.push_back(Body{});
      current = &out.back();
      current->tag = std::atoi(line.c_str() + 1);
      size_t n = line.find(" name=");
      if (n != std::string::npos) {
        size_t end = line.find(" layer=", n);
        current->name = line.substr(n + 6, end == std::string::npos ? std::string::npos : end - n - 6);
      }
      continue;
    }
    if (!current) continue;
    if (line.rfind("    solid body ", 0) == 0) current->solid = true;
    if (line.rfind("    sheet body ", 0) == 0) current->sheet = true;
    for (const char* gap : {"elec_rough_space", "elec_middle_space", "elec_finish_space"})
      if (line.rfind(std::string("    attr ") + gap + " = ", 0) == 0) current->electrode = true;
  }
  return out;
}

std::string label(const Body& b) { return (b.name.empty() ? std::string("(unnamed)") : b.name) + " #" + std::to_string(b.tag); }

void finding(int& count, const char* kind, const Body& b, double value, const std::string& detail) {
  std::printf("%s\t%s\t%.3f\t%s\n", kind, label(b).c_str(), value, detail.c_str());
  ++count;
}

double volume_of(const TopoDS_Shape& s) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(s, props);
  return props.Mass();
}

// One solid, valid, with a volume above 0 and within its box.
void judge_solid(const Body& b, const TopoDS_Shape& shape, bool list, int& count) {
  int solids = 0;
  for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) ++solids;
  if (solids != 1) finding(count, "solids", b, solids, "the body holds " + std::to_string(solids) + " solids");
  if (!BRepCheck_Analyzer(shape).IsValid()) finding(count, "invalid", b, 0, "the kernel's checker refuses the shape");
  Bnd_Box box;
  BRepBndLib::AddOptimal(shape, box, false, false);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  double v = volume_of(shape), boxed = (x1 - x0) * (y1 - y0) * (z1 - z0);
  if (!(v > 0)) finding(count, "volume", b, v, "no volume");
  else if (v > boxed * (1 + 1e-6)) finding(count, "volume", b, v, "more than its box holds: " + std::to_string(boxed));
  if (list)
    std::printf("solid\t%s\tvolume=%.3f\tbox=(%.3f, %.3f, %.3f)-(%.3f, %.3f, %.3f)\n", label(b).c_str(), v, x0, y0,
                z0, x1, y1, z1);
}

// The electrode's common part with the insert, by a boolean of our own.
void judge_in_steel(const Body& b, const TopoDS_Shape& elec, const TopoDS_Shape& insert, const Body& ins,
                    int& count) {
  BRepAlgoAPI_Common common(elec, insert);
  if (!common.IsDone()) {
    finding(count, "boolean", b, 0, "the common part with " + label(ins) + " could not be made");
    return;
  }
  double v = volume_of(common.Shape());
  if (v > kSteelTolerance) finding(count, "in-steel", b, v, "mm3 of " + label(ins) + " inside the electrode");
}

}  // namespace

int main(int argc, char** argv) {
  Options o = parse(argc, argv);
  kx::Session& s = kx::session();
  s.config.conf_dir = o.conf;
  s.config.drive_root = o.drives;
  UF_initialize();
  std::string description;
  try {
    description = kx::dump_part(kx::open_part(o.part));
  } catch (const kx::Error& e) {
    die("cannot read " + o.part + ": " + e.what());
  }
  std::vector<Body> bodies = bodies_of(description);
  const Body* insert = nullptr;
  for (const Body& b : bodies)
    if (b.solid && b.name == o.insert) insert = &b;
  if (!insert) die("the part has no solid named " + o.insert);
  int count = 0;
  try {
    const TopoDS_Shape& ins = kx::geom::body_payload(static_cast<tag_t>(insert->tag)).shape();
    judge_solid(*insert, ins, o.list, count);
    for (const Body& b : bodies) {
      if (b.sheet) finding(count, "sheet", b, 0, "a sheet body left in the part");
      if (!b.solid || &b == insert || !b.electrode) continue;
      const TopoDS_Shape& shape = kx::geom::body_payload(static_cast<tag_t>(b.tag)).shape();
      judge_solid(b, shape, o.list, count);
      judge_in_steel(b, shape, ins, *insert, count);
    }
  } catch (const Standard_Failure& e) {
    die(std::string("the kernel failed: ") + (e.GetMessageString() ? e.GetMessageString() : "?"));
  } catch (const std::exception& e) {
    die(e.what());
  }
  return count == 0 ? 0 : 1;
}
