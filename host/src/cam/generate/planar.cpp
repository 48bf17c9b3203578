// Face milling and planar milling: regions of faces or boundaries cleared
// at their height with the floor stock.
//   face milling: each face of the part or blank boundaries (or of the cut area) from the
//     blank distance above it down to it by the depth per cut; the tool
//     reaches over the face's open edges and keeps clear of walls above it
//     (further out over the edges where a narrow face leaves it no room);
//   planar milling: the part boundaries with their plane; material inside a
//     boundary is kept (the tool cuts round it), outside it is cut away
//     inside the boundary; from the highest boundary plane down to the floor
//     plane (UF_PARAM_FLOOR_PLANE) by the maximum depth per cut (without a
//     floor plane, from the top of the part and blank down to the lowest
//     boundary); the tool keeps clear of the part bodies above its tip. An
//     open boundary (curves that close no loop) is followed with the tool on
//     it, from its plane down to the floor plane when the operation has one.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <Bnd_Box.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

#include "generate.hpp"
#include "geom/geom.hpp"

namespace kx::cam::gen {

namespace {

// Whether the curves chain into closed loops only.
bool closes_loops(const std::vector<TopoDS_Shape>& curves) {
  Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
  for (const TopoDS_Shape& c : curves)
    for (TopExp_Explorer x(c, TopAbs_EDGE); x.More(); x.Next()) edges->Append(x.Current());
  if (edges->IsEmpty()) return false;
  Handle(TopTools_HSequenceOfShape) wires = kx::geom::wires_for_reading(edges, 1e-4);
  for (int i = 1; i <= wires->Length(); ++i)
    if (!BRep_Tool::IsClosed(wires->Value(i))) return false;
  return true;
}

}  // namespace

// The boundaries of a kind the operation sees: its own, else its geometry
// groups'. A boundary made of curves that close a loop (the edges of a
// face's loop) is one shape.
std::vector<Boundary> boundaries_of(const Setting& s, int kind) {
  std::vector<Boundary> out;
  int climbed = 0;
  for (tag_t g = s.oper; g != NULL_TAG && out.empty();) {
    const CamPayload* p = find_cam(g);
    if (!p) break;
    for (const GeomItem& item : p->geometry) {
      if (!item.boundary || item.kind != kind) continue;
      std::vector<TopoDS_Shape> shapes;
      for (tag_t e : item.entities) {
        if (!session().find(e)) continue;
        TopoDS_Shape shape = geom::shape_of(e);
        if (!shape.IsNull()) shapes.push_back(shape.Moved(TopLoc_Location(s.to_local)));
      }
      if (shapes.size() > 1 && !closes_loops(shapes)) {
        // Curves that leave the loop open are each followed on their own.
        for (const TopoDS_Shape& shape : shapes) out.push_back(Boundary{shape, &item});
        continue;
      }
      BRep_Builder builder;
      TopoDS_Compound members;
      builder.MakeCompound(members);
      for (const TopoDS_Shape& shape : shapes) kx::geom::add_for_reading(members, shape);
      if (!shapes.empty()) out.push_back(Boundary{members, &item});
    }
    g = group_above(*p, kGeometryView, climbed);
  }
  return out;
}

namespace {

void z_extent(const TopoDS_Shape& shape, double& low, double& high) {
  Bnd_Box b = optimal_box(shape);
  double x0, y0, x1, y1;
  b.Get(x0, y0, low, x1, y1, high);
}

// From `top` down to `bottom` in steps no deeper than `depth`.
std::vector<double> steps_down(double top, double bottom, double depth) {
  std::vector<double> out;
  double range = top - bottom;
  int n = range > 1e-6 && depth > 1e-6 ? static_cast<int>(std::ceil(range / depth - 1e-9)) : 0;
  for (int k = 0; k < n; ++k) out.push_back(top - range * (k + 1) / n);
  if (out.empty()) out.push_back(bottom);
  return out;
}

// Where the tool's centre goes to mill a face at height z: within `reach`
// of its outline, clear of the walls; and where a side of the face is too
// narrow for a centre there to reach it (a rim beside the wall it carries),
// further out over its open edges, up to `overhang`, round what those
// centres leave uncovered. Material overhanging the height (a thread's
// flank above the face) keeps the tool's shank out below it, so the face's
// part under it is only what the tool reaches from beside it; `over` is
// asked from the top down.
Paths2 face_centres(const Setting& s, const Obstacles& near, Overhangs& over, const Paths2& outline, double reach,
                    double overhang, double z) {
  Paths2 forbidden = forbidden_region(s, near, z);
  Paths2 shadow = overhangs_down_to(over, s, z, forbidden);
  if (!shadow.empty()) forbidden = unite(forbidden, shadow);
  Paths2 free = subtract(offset_region(outline, reach), forbidden);
  // What the tool covers from those centres, and what it can cover at all
  // (the face less where the walls keep the tool's body out).
  Paths2 covered = offset_region(free, s.cutter.radius);
  Paths2 reachable = subtract(outline, offset_region(forbidden, -s.cutter.radius));
  Paths2 left = subtract(reachable, covered);
  if (region_area(left) <= 1e-4) return free;
  Paths2 wider = subtract(offset_region(outline, overhang), forbidden);
  return unite(free, intersect(wider, offset_region(left, s.cutter.radius)));
}

std::shared_ptr<ToolPath> face_milling(const Setting& s) {
  // The faces to mill: face boundaries given as part or as blank boundaries
  // (the callers' face milling names its faces as blank boundaries), else
  // the cut area.
  std::vector<TopoDS_Shape> faces;
  for (const Boundary& bd : boundaries_of(s, UF_CAM_part)) faces.push_back(bd.shape);
  for (const Boundary& bd : boundaries_of(s, UF_CAM_blank)) faces.push_back(bd.shape);
  if (faces.empty()) faces = s.cut_area;
  if (faces.empty()) fail(UF_err_cam_no_geometry, "face milling needs faces in its boundaries or cut area");
  double blank_distance = std::max(0.0, param_value(s.oper, UF_PARAM_BLANK_DIST).dval);
  double depth = param_value(s.oper, UF_PARAM_CUTLEV_DEPTH_PER_CUT).dval;
  double reach = s.cutter.radius - std::min(s.stepover, s.cutter.radius) / 2;
  // A face narrower than the tool beside a wall above it (an EDM face's rim
  // round the head it carries) leaves no centre within `reach` of it that
  // keeps clear of the wall: there the tool stands further out over the
  // face's open edges, as long as it still covers the face by kMinCover.
  const double kMinCover = 0.05;
  double overhang = std::max(reach, s.cutter.radius - kMinCover);
  Builder b(s);
  Obstacles all = obstacles_of(s);
  for (const TopoDS_Shape& face : faces) {
    double low, high;
    z_extent(face, low, high);
    double floor = high + s.floor_stock;
    Paths2 outline = outline_region(face);
    // The tool stands at most `overhang` out from the face.
    Obstacles near = obstacles_near(all, s, offset_region(outline, overhang));
    Overhangs over = overhangs_of(near);
    double above = floor + blank_distance;
    for (double z : steps_down(floor + blank_distance, floor, depth)) {
      Paths2 free = face_centres(s, near, over, outline, reach, overhang, z);
      if (region_area(free) > 1e-6) clear_region(b, s, free, z, std::min(above + 1, s.clearance));
      above = z;
    }
  }
  return b.finish();
}

// The passes along an open boundary's curves, the tool on them (MCS frame).
std::vector<Pass> open_passes(const TopoDS_Shape& shape) {
  std::vector<Pass> out;
  for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next()) {
    BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
    GCPnts_TangentialDeflection points(c, 0.05, 0.01);
    Pass pass;
    pass.closed = false;
    for (int i = 1; i <= points.NbPoints(); ++i) {
      gp_Pnt p = points.Value(i);
      pass.points.push_back(Pt2{p.X(), p.Y()});
    }
    if (pass.points.size() > 1) out.push_back(pass);
  }
  return out;
}

// The floor plane's height in the MCS frame, when the operation has one.
bool floor_plane_z(const Setting& s, double* z) {
  const ParamValue v = param_value(s.oper, UF_PARAM_FLOOR_PLANE);
  double origin[3];
  if (v.tval == NULL_TAG || !xform_origin(v.tval, origin)) return false;
  *z = gp_Pnt(origin[0], origin[1], origin[2]).Transformed(s.to_local).Z();
  return true;
}

std::shared_ptr<ToolPath> open_boundary_milling(const Setting& s, const std::vector<Boundary>& open) {
  double plane = -1e300, low_all = 1e300;
  std::vector<Pass> passes;
  for (const Boundary& bd : open) {
    double low, high;
    z_extent(bd.shape, low, high);
    low_all = std::min(low_all, low);
    double at = high;
    if (bd.item->bnd.plane_type == 2)
      at = gp_Pnt(bd.item->bnd.origin[0], bd.item->bnd.origin[1], bd.item->bnd.origin[2]).Transformed(s.to_local).Z();
    plane = std::max(plane, at);
    for (const Pass& p : open_passes(bd.shape)) passes.push_back(p);
  }
  double floor = low_all;
  floor_plane_z(s, &floor);
  floor += s.floor_stock;
  const double top = std::max(plane, floor);
  Builder b(s);
  double above = top;
  for (double z : steps_down(top, floor, param_value(s.oper, UF_PARAM_CUTLEV_MAX_DEPTH).dval)) {
    cut_passes(b, passes, z, std::min(above + 1, s.clearance));
    above = z;
  }
  return b.finish();
}

// The height of a closed boundary's plane (MCS frame) and whether it was
// given one of its own; without one it lies where its curves or face lie.
double boundary_plane(const Setting& s, const Boundary& bd, bool* given) {
  double low, high;
  z_extent(bd.shape, low, high);
  *given = bd.item->bnd.plane_type == 2;
  if (!*given) return low;
  return gp_Pnt(bd.item->bnd.origin[0], bd.item->bnd.origin[1], bd.item->bnd.origin[2]).Transformed(s.to_local).Z();
}

// Heights of the part's horizontal planar faces, up or down facing.
std::vector<double> horizontal_face_heights(const Setting& s) {
  std::vector<double> out;
  for (const TopoDS_Shape& sh : s.part)
    for (TopExp_Explorer e(sh, TopAbs_FACE); e.More(); e.Next()) {
      BRepAdaptor_Surface surf(TopoDS::Face(e.Current()), Standard_False);
      if (surf.GetType() != GeomAbs_Plane) continue;
      if (std::abs(surf.Plane().Axis().Direction().Z()) > 1 - 1e-9) out.push_back(surf.Plane().Location().Z());
    }
  std::sort(out.begin(), out.end());
  return out;
}

// The part's material at or above the tool's tip, seen along the tool
// axis, grown up level by level from the top down: the boundaries say what
// to cut, but the tool's flank and shank must never enter the part, also
// where it overhangs a boundary (a head standing out over a chamfered base
// corner). Sections are taken just above and below each horizontal face
// between two levels, where prismatic walls change.
class PartShadow {
 public:
  explicit PartShadow(const Setting& s) : s_(s), heights_(horizontal_face_heights(s)) {}
  const Paths2& down_to(double z) {
    if (s_.part.empty()) return shadow_;
    auto add = [&](double h) { shadow_ = unite(shadow_, slice_all(s_.part, h)); };
    add(z + kSectionAbove);
    for (double h : heights_) {
      if (h <= z + kSectionAbove || h > above_) continue;
      add(h - kSectionAbove);
      add(h + kSectionAbove);
    }
    above_ = std::min(above_, z);
    return shadow_;
  }

 private:
  const Setting& s_;
  std::vector<double> heights_;
  Paths2 shadow_;
  double above_ = std::numeric_limits<double>::infinity();
};

// The region united with the pieces of `obstacles` that reach into it.
Paths2 with_touching(const Paths2& region, const Paths2& obstacles) {
  Paths2 out = region;
  for (const Paths2& piece : pieces_of(obstacles))
    if (region_area(intersect(piece, region)) > 1e-6) out = unite(out, piece);
  return out;
}

// How far beyond the tool's radius a profile's lead starts: clear of the
// stock a roughing leaves along the wall.
constexpr double kLeadBeyond = 1.0;

// Whether the straight move a-b of the tool's centre keeps out of the
// region (sampled finer than any stock the roughing leaves).
bool keeps_out(const RegionTest& forbidden, Pt2 a, Pt2 b) {
  int n = std::max(4, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / 0.05)));
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n;
    if (forbidden.inside({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t})) return false;
  }
  return true;
}

// A profile's pass with its leads: the tool goes down beside the wall,
// `length` out from the pass's start along its normal, comes in to the
// start, goes round and back out the same way, so that it never goes down
// into the stock the roughing left along the wall and can go down to the
// next level out there, in the air. The pass as it was when no lead of a
// quarter of that length keeps out of the material.
Pass with_leads(Pass pass, const RegionTest& forbidden, double length) {
  const Loop2& pts = pass.points;
  if (!pass.closed || pts.size() < 3) return pass;
  const Pt2 p = pts.front(), a = pts.back(), c = pts[1];
  double tx = c.x - a.x, ty = c.y - a.y, t = std::hypot(tx, ty);
  if (t < 1e-9) return pass;
  for (double l = length; l >= length / 4 - 1e-9; l /= 2)
    for (double side : {1.0, -1.0}) {
      Pt2 q{p.x - side * ty / t * l, p.y + side * tx / t * l};
      if (!keeps_out(forbidden, p, q)) continue;
      Pass led{{q}, false};
      led.points.insert(led.points.end(), pts.begin(), pts.end());
      led.points.push_back(p);
      led.points.push_back(q);
      return led;
    }
  return pass;
}

// The profile's passes of one level, cut from the top down: each starts
// near where the tool stands and carries its leads; from one pass's lead
// to the next one's the tool stays down when the move across and down
// keeps out of the material at and above this level.
void cut_profile_level(Builder& b, std::vector<Pass> passes, const Paths2& forbidden, double z, double engage_from,
                       double lead) {
  RegionTest test(forbidden);
  std::vector<Pt2> leads;
  for (Pass& pass : passes) {
    start_near(pass, b.at()[0], b.at()[1]);
    pass = with_leads(std::move(pass), test, lead);
    if (!pass.closed) leads.push_back(pass.points.front());
  }
  LinkClear reach_down = [&](const double from[3], Pt2 to, double) {
    bool is_lead = std::any_of(leads.begin(), leads.end(),
                               [&](Pt2 l) { return std::abs(l.x - to.x) < 1e-9 && std::abs(l.y - to.y) < 1e-9; });
    return is_lead && !test.inside(to) && keeps_out(test, {from[0], from[1]}, to);
  };
  cut_level_passes(b, passes, z, engage_from, 1.0, reach_down);
}

// Two bodies the tool's width apart (bases side by side): their offsets
// by the tool's radius meet, unite into one piece, and the loop round it
// leaves out the channel between them, where the tool still fits. Such a
// level takes its loops a hair nearer the walls, well within the path's
// tolerance, so that the channel stays open.
constexpr double kChannelOpen = 0.003;

double keep_apart(const Paths2& kept, const Paths2& shadow, double keep) {
  const double nearer = keep - kChannelOpen;
  if (shadow.empty() || nearer <= 0) return keep;
  const Paths2 all = unite(kept, shadow);
  return pieces_of(offset_region(all, nearer)).size() > pieces_of(offset_region(all, keep)).size() ? nearer : keep;
}

// One level of a profile: the part boundaries' material (kept, pockets),
// the part's and the neighbouring bodies' material at and above the level.
struct ProfileLevel {
  const Paths2& kept;
  const Paths2& pockets;
  const Paths2& part;
  const Paths2& beside;
  double keep;
  int extra;
  double lead;
};

// Passes along the boundaries: round the kept material, inside the
// pockets; out round the part where it stands over them.
void cut_profile(Builder& b, const Setting& s, const ProfileLevel& l, double z, double engage_from) {
  const double keep = keep_apart(l.kept, l.part, l.keep);
  const Paths2 part_here = offset_region(l.part, keep);
  std::vector<Pass> round_passes, inside_passes;
  for (int k = 0; k <= l.extra; ++k) {
    Paths2 round = with_touching(offset_region(l.kept, keep + s.stepover * k), offset_region(part_here, s.stepover * k));
    for (const Path2& p : round) round_passes.push_back(Pass{loop_of(p), true});
    Paths2 inside = subtract(offset_region(l.pockets, -keep - s.stepover * k), offset_region(part_here, s.stepover * k));
    for (const Path2& p : inside) inside_passes.push_back(Pass{loop_of(p), true});
  }
  // The passes round the kept material lead in from outside it (a little
  // inside the loops, which the offsets only approximate).
  Paths2 material = unite(unite(offset_region(l.kept, keep), part_here), offset_region(l.beside, keep));
  cut_profile_level(b, round_passes, offset_region(material, -0.005), z, engage_from, l.lead);
  if (b.inside() && !inside_passes.empty()) b.leave(1.0);
  cut_passes(b, inside_passes, z, engage_from);
}

std::shared_ptr<ToolPath> planar_milling(const Setting& s) {
  std::vector<Boundary> parts = boundaries_of(s, UF_CAM_part);
  if (parts.empty()) fail(UF_err_cam_no_geometry, "planar milling needs part boundaries");
  std::vector<Boundary> open;
  for (const Boundary& bd : parts)
    if (bd.item->bnd.boundary_type == 2 || outline_region(bd.shape).empty()) open.push_back(bd);
  if (open.size() == parts.size()) return open_boundary_milling(s, open);
  std::vector<Boundary> blanks = boundaries_of(s, UF_CAM_blank);
  double keep = s.cutter.radius + s.part_stock;
  Paths2 kept, pockets;
  // The cut runs from the highest boundary plane given down to the floor
  // plane. Without a floor plane the lowest boundary is the floor; boundaries
  // without planes of their own are cut from the top of the part and blank.
  double lowest = 1e300, highest = -1e300, material_top = -1e300;
  auto take_plane = [&](const Boundary& bd) {
    bool given = false;
    double plane = boundary_plane(s, bd, &given);
    lowest = std::min(lowest, plane);
    if (given) highest = std::max(highest, plane);
    double low, high;
    z_extent(bd.shape, low, high);
    material_top = std::max(material_top, high);
  };
  for (const Boundary& bd : parts) {
    take_plane(bd);
    Paths2 region = outline_region(bd.shape);
    if (bd.item->bnd.material_side == 2)
      pockets = unite(pockets, region);
    else
      kept = unite(kept, region);
  }
  for (const Boundary& bd : blanks) take_plane(bd);
  if (!s.part.empty()) material_top = std::max(material_top, s.part_box[5]);
  if (!s.blank.empty()) material_top = std::max(material_top, s.blank_top);
  double floor = lowest;
  bool has_floor = floor_plane_z(s, &floor);
  double top = has_floor && highest > -1e300 ? highest : material_top;
  floor += s.floor_stock;
  top = std::max(top, floor);
  int extra = std::max(0, param_value(s.oper, UF_PARAM_CUT_EXTRA_PROFILE_PASSES).ival);
  // Where the tool may cut: inside the pockets, round the kept material (out
  // to the blank boundaries, else a pass width beyond it).
  Paths2 limit;
  for (const Boundary& bd : blanks) limit = unite(limit, outline_region(bd.shape));
  if (limit.empty()) limit = offset_region(kept, keep + s.stepover * (1 + extra));
  else limit = offset_region(limit, s.cutter.radius - std::min(s.stepover, s.cutter.radius) / 2);
  Paths2 free = unite(subtract(limit, offset_region(kept, keep)), offset_region(pockets, -keep));
  double depth = param_value(s.oper, UF_PARAM_CUTLEV_MAX_DEPTH).dval;
  // Only the bodies near where the tool may cut can stand in its way: a
  // base's profile on a workpiece of a hundred electrodes sections its own.
  // Bodies the part's material joins to the boundary's (offset by `keep`
  // they meet) are gone round with it, and so are the bodies beside them.
  const double reach = keep + s.stepover * (extra + 1) + s.cutter.radius;
  const Setting near = setting_near_joined(s, limit, reach, 2 * (keep + s.stepover * extra));
  PartShadow shadow(near);
  // The bodies of the frame's other workpieces beside this one (electrodes
  // beside an electrode): the profile's leads reach out toward them.
  const double lead = s.cutter.radius + kLeadBeyond;
  Setting others = s;
  others.part = s.cut_method == UF_PARAM_cut_method_profile ? bodies_beside(s) : std::vector<TopoDS_Shape>{};
  const Setting others_near = setting_near(others, offset_region(limit, lead), keep + lead + s.cutter.radius);
  PartShadow beside(others_near);
  Builder b(s);
  double above = top;
  for (double z : steps_down(top, floor, depth)) {
    if (s.cut_method == UF_PARAM_cut_method_profile) {
      ProfileLevel level{kept, pockets, shadow.down_to(z), beside.down_to(z), keep, extra, lead};
      cut_profile(b, s, level, z, std::min(above + 1, s.clearance));
    } else {
      Paths2 here = subtract(free, offset_region(shadow.down_to(z), keep));
      if (region_area(here) > 1e-6) clear_region(b, s, here, z, std::min(above + 1, s.clearance));
    }
    above = z;
  }
  if (b.inside()) b.leave(1.0);
  return b.finish();
}

}  // namespace

std::shared_ptr<ToolPath> planar_path(const Setting& s) {
  return s.subtype == UF_mach_face_mill_subtype ? face_milling(s) : planar_milling(s);
}

}  // namespace kx::cam::gen
