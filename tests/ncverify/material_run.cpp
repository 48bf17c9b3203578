// From the posted files and the part to the material model's inputs: each
// operation once, in its programme group, the groups in the order a shop
// runs them, and for each body the operations that machine it.
#include <algorithm>
#include <cstdio>
#include <set>

#include "material.hpp"
#include "posted.hpp"

namespace ncv {

namespace {

// Lettering goes its depth into the face and drilling into holes: they
// shape no face.
bool shapes_faces(const OperationSetup& setup) {
  return !(setup.kind == 120 || setup.kind == 220 || setup.kind == 10);
}

struct Gathered {
  std::vector<CuttingOperation> ops;
  std::vector<OperationSetup> setups;   // by operation
  std::vector<std::vector<int>> bodies; // by operation: the bodies it machines
  std::vector<CuttingGroup> groups;     // in the order they are run
};

// Each operation belongs to the smallest programme that holds it: a group's
// sub-group files split it finer, and the same programme posted for two
// machines is taken once.
std::vector<int> home_files(const std::vector<Posted>& posted, const std::string& op) {
  std::vector<int> holding;
  for (size_t f = 0; f < posted.size(); ++f)
    for (const NcOperation& o : posted[f].program.operations)
      if (o.name == op) holding.push_back(static_cast<int>(f));
  std::stable_sort(holding.begin(), holding.end(), [&](int a, int b) {
    return posted[a].program.operations.size() < posted[b].program.operations.size();
  });
  return holding;
}

bool gather(const std::vector<Posted>& posted, const std::map<int, CamObject>& objects, SceneCache& cache,
            Gathered& g, std::string& error) {
  std::map<std::string, int> group_of;  // by the file that holds the group
  std::set<std::string> seen;
  for (size_t f = 0; f < posted.size(); ++f) {
    const Posted& p = posted[f];
    for (size_t i = 0; i < p.program.operations.size(); ++i) {
      const std::string& name = p.program.operations[i].name;
      if (!seen.insert(name).second) continue;
      int home = home_files(posted, name).front();
      const Posted& h = posted[home];
      int index = 0;
      while (h.program.operations[index].name != name) ++index;
      OperationSetup setup;
      if (!operation_setup(objects, name, setup, error)) return false;
      CuttingOperation op;
      op.name = name;
      op.program = &h.program;
      op.index = index;
      op.tool = h.tools[index];
      op.intent = setup.intent;
      std::copy(setup.mcs, setup.mcs + 12, op.frame.m);
      op.scene = cache.get(setup, op.intent, error);
      if (!op.scene) return false;
      op.meant_faces = setup.cut_area;
      op.shapes_faces = shapes_faces(setup);
      auto gi = group_of.find(h.file);
      if (gi == group_of.end()) {
        gi = group_of.emplace(h.file, static_cast<int>(g.groups.size())).first;
        g.groups.push_back({h.file, h.program.name, {}});
      }
      g.groups[gi->second].operations.push_back(static_cast<int>(g.ops.size()));
      g.bodies.push_back(machined_bodies(objects, setup));
      g.ops.push_back(op);
      g.setups.push_back(setup);
    }
  }
  return true;
}

// Roughing before finishing, then the part's programme order: a group with a
// finishing operation is run after those without.
void order_groups(Gathered& g, const std::map<int, CamObject>& objects) {
  std::map<std::string, int> order = program_order(objects);
  auto place = [&](const CuttingGroup& grp) {
    auto it = order.find(grp.name);
    int at = it == order.end() ? 1 << 30 : it->second;
    for (int o : grp.operations) {
      auto jt = order.find(g.ops[o].name);
      if (jt != order.end()) at = std::min(at, jt->second);
    }
    return at;
  };
  auto finishing = [&](const CuttingGroup& grp) {
    for (int o : grp.operations)
      if (g.ops[o].intent.finishing) return 1;
    return 0;
  };
  std::stable_sort(g.groups.begin(), g.groups.end(), [&](const CuttingGroup& a, const CuttingGroup& b) {
    int fa = finishing(a), fb = finishing(b);
    return fa != fb ? fa < fb : place(a) < place(b);
  });
}

// The body's name, with its tag where another solid bears the name too (a
// copied electrode keeps its name): each body's findings stay its own line.
std::string body_name(const std::map<int, CamObject>& objects, int tag) {
  auto it = objects.find(tag);
  if (it == objects.end() || it->second.name.empty()) return "#" + std::to_string(tag);
  for (const auto& kv : objects)
    if (kv.first != tag && kv.second.type == 70 && kv.second.of == 0 && kv.second.name == it->second.name)
      return it->second.name + "#" + std::to_string(tag);
  return it->second.name;
}

Line finding_line(const MaterialFinding& f, const std::string& body) {
  char buf[320];
  if (f.kind == "left")
    std::snprintf(buf, sizeof buf, "%.1f%% of the faces judged (%.1f mm²) after %s, thickest %.3f at (%.3f, %.3f, %.3f) where %s fits",
                  100 * f.share, f.area, f.group.c_str(), f.thickest, f.at.x, f.at.y, f.at.z, f.by.c_str());
  else if (f.kind == "shadowed")
    std::snprintf(buf, sizeof buf, "%.1f%% of the faces judged, under the part's own overhang along the tool axis (no tool reaches it from there), thickest %.3f at (%.3f, %.3f, %.3f)",
                  100 * f.share, f.thickest, f.at.x, f.at.y, f.at.z);
  else if (f.kind == "datum-chamfer")
    std::snprintf(buf, sizeof buf, "%.1f%% of the faces judged, on the base's datum chamfer or in the corner it cuts, a mark of the electrode's orientation whose form nothing burns or measures: no tool of the programme fits there, thickest %.3f at (%.3f, %.3f, %.3f)",
                  100 * f.share, f.thickest, f.at.x, f.at.y, f.at.z);
  else
    std::snprintf(buf, sizeof buf, "%.1f%% of the faces judged, no tool of the programme fits there, thickest %.3f at (%.3f, %.3f, %.3f)",
                  100 * f.share, f.thickest, f.at.x, f.at.y, f.at.z);
  return {f.file, f.group, f.kind + "/" + body, buf, f.value};
}

void write_points(FILE* dump, const MaterialFinding& f, const std::string& body) {
  std::string kind = (f.small ? "small-" : "") + f.kind;
  for (const MaterialFinding::Point& p : f.points)
    std::fprintf(dump, "%s %s %s %.4f %.4f %.4f %.4f %.4f %.4f %.4f %s #%d\n", kind.c_str(), body.c_str(),
                 f.group.c_str(), p.at.x, p.at.y, p.at.z, p.normal.x, p.normal.y, p.normal.z, p.thickness,
                 p.by.empty() ? "-" : p.by.c_str(), p.face);
}

// The groups and operations that machine `body`, indices renumbered.
void for_body(const Gathered& g, int body, std::vector<CuttingOperation>& ops, std::vector<CuttingGroup>& groups,
              int& first) {
  first = -1;
  for (const CuttingGroup& grp : g.groups) {
    CuttingGroup mine{grp.file, grp.name, {}};
    for (int o : grp.operations) {
      if (std::find(g.bodies[o].begin(), g.bodies[o].end(), body) == g.bodies[o].end()) continue;
      if (first < 0) first = o;
      mine.operations.push_back(static_cast<int>(ops.size()));
      ops.push_back(g.ops[o]);
    }
    if (!mine.operations.empty()) groups.push_back(mine);
  }
}

// Whether the operation has a path with motions (one without cuts nothing).
bool has_path(const CamObject& o) {
  for (const std::string& l : o.lines) {
    int motions = 0;
    if (std::sscanf(l.c_str(), "path motions=%d", &motions) == 1) return motions > 0;
  }
  return false;
}

// The part's operations that machine the body, have a path and are not
// posted, and stand before the last posted one in the part's programme
// order: the material the posted groups start from, or leave, is then not
// known (what comes after the last posted one is a later run's). Lettering
// and drilling left unposted do not count: they shape no face, so the
// faces' material is that of the posted groups (an engraving left under
// the programme root among the groups, where no set-up sheet posts it).
std::vector<std::string> unposted_before(const Gathered& g, const std::map<int, CamObject>& objects, int body,
                                         const std::vector<CuttingOperation>& ops) {
  std::map<std::string, int> order = program_order(objects);
  int last = -1;
  std::set<std::string> posted;
  for (const CuttingOperation& op : ops) {
    posted.insert(op.name);
    auto it = order.find(op.name);
    if (it != order.end()) last = std::max(last, it->second);
  }
  for (const CuttingOperation& op : g.ops) posted.insert(op.name);
  std::vector<std::string> out;
  for (const auto& kv : objects) {
    const CamObject& o = kv.second;
    if (o.type != 100 || posted.count(o.name) || !has_path(o)) continue;
    auto it = order.find(o.name);
    if (it == order.end() || it->second > last) continue;
    OperationSetup setup;
    std::string ignored;
    if (!operation_setup(objects, o.name, setup, ignored) || !shapes_faces(setup)) continue;
    std::vector<int> bodies = machined_bodies(objects, setup);
    if (std::find(bodies.begin(), bodies.end(), body) != bodies.end()) out.push_back(o.name);
  }
  return out;
}

}  // namespace

bool judge_posted_material(const std::vector<Posted>& posted, const std::map<int, CamObject>& objects,
                           SceneCache& cache, double deflection, const std::string& points, bool small_too,
                           std::vector<Line>& out, std::string& error) {
  FILE* dump = nullptr;
  if (!points.empty() && !(dump = std::fopen(points.c_str(), "w"))) {
    error = "cannot write " + points;
    return false;
  }
  Gathered g;
  if (!gather(posted, objects, cache, g, error)) return false;
  order_groups(g, objects);
  std::vector<int> bodies;
  for (const auto& b : g.bodies)
    for (int t : b)
      if (std::find(bodies.begin(), bodies.end(), t) == bodies.end()) bodies.push_back(t);
  for (int body : bodies) {
    std::vector<CuttingOperation> ops;
    std::vector<CuttingGroup> groups;
    int first = -1;
    for_body(g, body, ops, groups, first);
    if (first < 0) continue;
    std::vector<std::string> before = unposted_before(g, objects, body, ops);
    if (!before.empty()) {
      std::string names;
      for (const std::string& n : before) names += (names.empty() ? "" : ", ") + n;
      out.push_back({groups.front().file, groups.front().name, "unjudged/" + body_name(objects, body),
                     "not judged: the material is not known, the part's " + names + " (before its last posted operation) not being posted",
                     static_cast<double>(before.size())});
      continue;
    }
    Mesh mesh;
    if (!body_mesh(body, deflection, mesh, error)) return false;
    StartingStock start;
    start.has_blank = ops.front().scene->has_blank;
    start.blank = ops.front().scene->blank;
    start.frame = ops.front().frame;
    start.bodies = &ops.front().scene->mesh;
    if (dump)
      for (const CuttingGroup& grp : groups)
        for (int o : grp.operations) {
          OperationIntent in = intent_as_cut(ops[o].intent, ops[o].tool);
          std::fprintf(dump, "op %s %s %s tool=%s part=%.4f floor=%.4f finishing=%d reach=%d shapes=%d\n",
                       body_name(objects, body).c_str(), grp.name.c_str(), ops[o].name.c_str(), ops[o].tool.name.c_str(),
                       in.part_stock, in.floor_stock, in.finishing ? 1 : 0, static_cast<int>(in.reach),
                       ops[o].shapes_faces ? 1 : 0);
        }
    std::vector<Probe> probes = probes_of(mesh);
    // Faces facing away from the spindle are no three-axis programme's.
    probes.erase(std::remove_if(probes.begin(), probes.end(),
                                [&](const Probe& p) { return start.frame.direction(p.normal).z < -0.01; }),
                 probes.end());
    mark_datum_chamfer(mesh, start.frame, probes);
    MaterialLimits limits;
    limits.small_too = small_too && dump;
    for (const MaterialFinding& f : judge_electrodes(probes, ops, groups, start, limits)) {
      if (!f.small) out.push_back(finding_line(f, body_name(objects, body)));
      if (dump) write_points(dump, f, body_name(objects, body));
    }
  }
  if (dump) std::fclose(dump);
  return true;
}

}  // namespace ncv
