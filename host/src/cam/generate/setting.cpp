// The operation's set-up as the generators read it, the cut heights, the
// motion builder and the part's surfaces for the drop-cutter.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepTools.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "generate.hpp"
#include "geom/geom.hpp"
#include "uf_csys.h"

namespace kx::cam::gen {

namespace {

// How far above the highest material the clearance plane stays at least.
constexpr double kClearanceAbove = 1;

void check(int code) {
  if (code) fail(code);
}

double dval(tag_t oper, int index) { return param_value(oper, index).dval; }
int ival(tag_t oper, int index) { return param_value(oper, index).ival; }

void read_tool(Setting& s, const CamPayload& op) {
  tag_t tool = op.parent[kToolView];
  const CamPayload* t = find_cam(tool);
  if (!t || t->role != kTool) fail(UF_err_cam_not_tool, "the operation has no tool");
  PathTool& pt = s.tool;
  pt.tool = tool;
  pt.name = session().get(tool).name;
  pt.type = t->cutter_type;
  pt.subtype = t->cutter_subtype;
  tag_t o = s.oper;
  pt.diameter = dval(o, UF_PARAM_TL_DIAMETER);
  pt.corner_radius = dval(o, UF_PARAM_TL_COR1_RAD);
  pt.length = dval(o, UF_PARAM_TL_HEIGHT);
  pt.flute_length = dval(o, UF_PARAM_TL_FLUTE_LN);
  pt.taper = dval(o, UF_PARAM_TL_TAPER_ANG);
  pt.z_offset = ival(o, UF_PARAM_TL_Z_OFFSET_TOG) ? dval(o, UF_PARAM_TL_Z_OFFSET) : 0;
  pt.tool_number = ival(o, UF_PARAM_TL_NUMBER);
  pt.adjust_register = ival(o, UF_PARAM_TL_ADJ_REG);
  pt.cutcom_register = ival(o, UF_PARAM_TL_CUTCOM_REG);
  if (!(pt.diameter > 0)) fail(UF_err_cam_bad_value, "the tool has no diameter");
  double r = pt.diameter / 2;
  double corner = std::clamp(pt.corner_radius, 0.0, r);
  if (pt.type == UF_CUTTER_TYPE_DRILL) {
    s.shape = Shape::Drill;
    corner = 0;
  } else if (pt.taper > 1e-9 && pt.taper < M_PI / 2) {
    // A mill whose flank leans out: it cuts with its flank up to the top of
    // its flutes (the tool's length when no flute length is given).
    s.shape = Shape::Tapered;
    double height = pt.flute_length > 0 ? pt.flute_length : pt.length;
    Cutter c{r, corner, pt.taper, std::max(height, 0.0)};
    double widest = r / (1 / std::cos(pt.taper) - std::tan(pt.taper));   // the corner that leaves no flat
    if (pt.subtype == UF_CUTTER_SUBTYPE_MILL_BALL || c.corner > widest) c.corner = widest;
    s.cutter = c;
    return;
  } else if (pt.subtype == UF_CUTTER_SUBTYPE_MILL_BALL || corner >= r - 1e-9) {
    s.shape = Shape::Ball;
    corner = r;
  } else {
    s.shape = corner > 0 ? Shape::BullNose : Shape::Flat;
  }
  s.cutter = Cutter{r, corner};
  if (s.shape == Shape::Flat || s.shape == Shape::BullNose)
    s.cutter.corner_short = std::clamp(dval(o, UF_PARAM_TL_KX_CORNER_SHORT), 0.0, r);
}

void read_stocks(Setting& s, const CamPayload& op) {
  tag_t o = s.oper;
  s.part_stock = dval(o, UF_PARAM_STOCK_PART);
  switch (s.subtype) {
    case UF_mach_planar_mill_subtype:
    case UF_mach_face_mill_subtype: s.floor_stock = dval(o, UF_PARAM_STOCK_FLOOR); break;
    case UF_mach_cavity_mill_subtype:
    case UF_mach_zlevel_subtype:
    case UF_mach_plunge_mill_subtype:
      s.floor_stock = ival(o, UF_PARAM_STOCK_PART_USE) == UF_PARAM_stock_part_use_floor_same
                          ? s.part_stock
                          : dval(o, UF_PARAM_STOCK_FLOOR);
      break;
    default: s.floor_stock = s.part_stock;
  }
  s.check_stock = op.check_stock > 0 ? op.check_stock : dval(o, UF_PARAM_STOCK_CHECK);
  if (s.subtype == UF_mach_drill_subtype) s.part_stock = s.floor_stock = 0;
}

void read_cutting(Setting& s) {
  tag_t o = s.oper;
  double d = s.tool.diameter;
  double dist = dval(o, UF_PARAM_STEPOVER_DIST);
  int type = ival(o, UF_PARAM_STEPOVER_TYPE);
  // Type 1 is a distance, type 2 a percentage of the tool's diameter.
  s.stepover = type == 2 ? dist / 100 * d : dist;
  if (!(s.stepover > 1e-3)) s.stepover = s.subtype == UF_mach_fixed_contour_subtype ? d / 10 : d / 2;
  s.stepover = std::min(s.stepover, d * 0.9);
  s.cut_method = ival(o, UF_PARAM_CUT_METHOD);
  s.cut_angle = ival(o, UF_PARAM_CUT_ANGLE_METHOD) == UF_PARAM_cut_angle_method_user_defined
                    ? dval(o, UF_PARAM_CUT_ANGLE) * M_PI / 180
                    : 0;
  s.spindle = dval(o, UF_PARAM_SPINDLE_RPM);
  s.feeds = operation_feeds(o, s.spindle);
}

void read_frame(Setting& s) {
  tag_t mcs = param_value(s.oper, UF_PARAM_MCS).tval;
  if (mcs != NULL_TAG && session().find(mcs)) {
    tag_t matrix = NULL_TAG;
    check(UF_CSYS_ask_csys_info(mcs, &matrix, s.mcs_origin));
    check(UF_CSYS_ask_matrix_values(matrix, s.mcs_matrix));
  }
  const double* m = s.mcs_matrix;
  const double* o = s.mcs_origin;
  // Columns: the MCS's axes; local to absolute.
  s.to_absolute.SetValues(m[0], m[3], m[6], o[0], m[1], m[4], m[7], o[1], m[2], m[5], m[8], o[2]);
  s.to_local = s.to_absolute.Inverted();
}

std::vector<TopoDS_Shape> local_shapes(const Setting& s, const std::vector<tag_t>& tags) {
  std::vector<TopoDS_Shape> out;
  for (tag_t t : tags) {
    OccurrencePlacement at;
    if (!placed_entity(t, at)) {
      // A component's object the part file named but its part no longer
      // holds: machining what is left would cut where that object stood.
      std::string lost = lost_occurrence_reason(t);
      if (!lost.empty()) {
        const Object* oper = session().find(s.oper);
        std::string why = "a component object of the geometry is lost: " + lost;
        write_host_listing("Operation " + (oper ? oper->name : std::string()) + " not generated: " + why + "\n");
        fail(UF_err_cam_no_geometry, why);
      }
      continue;
    }
    TopoDS_Shape shape = geom::shape_of(at.object);
    if (shape.IsNull()) continue;
    // A component's body lies in its own part's coordinates: its
    // occurrence's placement carries it into the assembly's first.
    const double* a = at.axes;
    const double* o = at.origin;
    gp_Trsf placed;
    placed.SetValues(a[0], a[3], a[6], o[0], a[1], a[4], a[7], o[1], a[2], a[5], a[8], o[2]);
    // The model's own shape in the frame: the generators only read it (the
    // drop-cutter meshes a copy), so operations on one workpiece share it.
    out.push_back(shape.Moved(TopLoc_Location(s.to_local * placed)));
  }
  return out;
}

bool box_of(const std::vector<TopoDS_Shape>& shapes, double box[6]) {
  Bnd_Box b;
  for (const TopoDS_Shape& sh : shapes) b.Add(optimal_box(sh));
  if (b.IsVoid()) return false;
  b.Get(box[0], box[1], box[2], box[3], box[4], box[5]);
  return true;
}

// The tolerances the part geometry's items carry (the tightest of them).
void read_tolerances(Setting& s) {
  const CamPayload* holder = nullptr;
  geometry_seen(s.oper, UF_CAM_part, &holder);
  if (!holder) return;
  bool given = false;
  for (const GeomItem& item : holder->geometry) {
    if (item.kind != UF_CAM_part || !item.has_app || !item.app.has_tolerances) continue;
    double in = item.app.tolerances[0], out = item.app.tolerances[1];
    if (!(in > 0) || !(out > 0)) continue;
    s.intol = given ? std::min(s.intol, in) : in;
    s.outtol = given ? std::min(s.outtol, out) : out;
    given = true;
  }
}

void read_geometry(Setting& s) {
  read_tolerances(s);
  s.part = local_shapes(s, geometry_seen(s.oper, UF_CAM_part, nullptr));
  s.check = local_shapes(s, geometry_seen(s.oper, UF_CAM_check, nullptr));
  s.cut_area = local_shapes(s, geometry_seen(s.oper, UF_CAM_cut_area, nullptr));
  const CamPayload* holder = nullptr;
  s.blank = local_shapes(s, geometry_seen(s.oper, UF_CAM_blank, &holder));
  BRep_Builder bb;
  TopoDS_Compound all;
  bb.MakeCompound(all);
  for (const TopoDS_Shape& p : s.part) kx::geom::add_for_reading(all, p);
  s.part_solid = all;
  bool has_part = box_of(s.part, s.part_box);
  if (s.blank.empty() && has_part) {
    // The automatic block, else the part's box.
    double o[6] = {0, 0, 0, 0, 0, 0};
    if (holder && holder->blank_type == UF_CAM_auto_block_type) std::copy(holder->blank_offsets, holder->blank_offsets + 6, o);
    const double* b = s.part_box;
    gp_Pnt lo(b[0] - o[0], b[1] - o[2], b[2] - o[5]), hi(b[3] + o[1], b[4] + o[3], b[5] + o[4]);
    if (hi.X() - lo.X() > 1e-6 && hi.Y() - lo.Y() > 1e-6 && hi.Z() - lo.Z() > 1e-6)
      s.blank.push_back(BRepPrimAPI_MakeBox(lo, hi).Shape());
  }
  double top = -std::numeric_limits<double>::infinity();
  double box[6];
  if (box_of(s.blank, box)) top = std::max(top, box[5]);
  if (has_part) top = std::max(top, s.part_box[5]);
  s.blank_top = std::isfinite(top) ? top : 0;
  double highest = s.blank_top;
  if (box_of(s.check, box)) highest = std::max(highest, box[5]);
  // The clearance plane of the nearest MCS group that has one.
  bool found = false;
  int climbed = 0;
  for (tag_t g = operation_of(s.oper).parent[kGeometryView]; g != NULL_TAG && !found;) {
    const CamPayload* p = find_cam(g);
    if (!p) break;
    if (p->has_clear_plane) {
      gp_Pnt q = gp_Pnt(p->clear_point[0], p->clear_point[1], p->clear_point[2]).Transformed(s.to_local);
      s.clearance = q.Z();
      found = true;
    }
    g = group_above(*p, kGeometryView, climbed);
  }
  if (!found) s.clearance = highest + 10;
  // A plane at or below the material would send rapid moves through it.
  s.clearance = std::max(s.clearance, highest + kClearanceAbove);
}

}  // namespace

Setting read_setting(tag_t oper) {
  const CamPayload& op = operation_of(oper);
  Setting s;
  s.oper = oper;
  s.subtype = session().get(oper).subtype;
  read_tool(s, op);
  read_stocks(s, op);
  read_cutting(s);
  read_frame(s);
  read_geometry(s);
  if (s.subtype == UF_mach_cavity_mill_subtype || s.subtype == UF_mach_zlevel_subtype ||
      s.subtype == UF_mach_plunge_mill_subtype) {
    s.has_levels = true;
    cut_levels_now(oper, s.levels, s.levels_top);
  }
  return s;
}

namespace {

// The geometry group that sets the operation's MCS: its set-up on the
// machine. NULL_TAG when none does.
tag_t mcs_group_of(tag_t oper) {
  int climbed = 0;
  for (tag_t g = operation_of(oper).parent[kGeometryView]; g != NULL_TAG;) {
    const CamPayload* p = find_cam(g);
    if (!p || p->role != kGroup) return NULL_TAG;
    if (p->params.count(UF_PARAM_MCS)) return g;
    g = group_above(*p, kGeometryView, climbed);
  }
  return NULL_TAG;
}

// The part bodies of the group and the groups below it, but of those that
// set an MCS of their own (another set-up).
void part_bodies_below(tag_t group, bool top, std::vector<tag_t>& out, int depth) {
  const CamPayload* p = find_cam(group);
  // As deep as any tree a part file can hold (group_above's bound).
  if (!p || p->role != kGroup || depth > 256 || (!top && p->params.count(UF_PARAM_MCS))) return;
  for (const GeomItem& item : p->geometry)
    if (item.kind == UF_CAM_part && !item.boundary) out.insert(out.end(), item.entities.begin(), item.entities.end());
  for (tag_t m : live_members(*p)) part_bodies_below(m, false, out, depth + 1);
}

bool boxes_overlap(const double a[6], const double b[6]) {
  constexpr double kTouch = 1e-6;
  for (int k = 0; k < 3; ++k)
    if (a[k] >= b[k + 3] - kTouch || b[k] >= a[k + 3] - kTouch) return false;
  return true;
}

}  // namespace

std::vector<TopoDS_Shape> bodies_beside(const Setting& s) {
  tag_t mcs = mcs_group_of(s.oper);
  if (mcs == NULL_TAG || s.part.empty()) return {};
  std::vector<tag_t> all;
  part_bodies_below(mcs, true, all, 0);
  std::set<tag_t> own;
  for (int kind : {UF_CAM_part, UF_CAM_check, UF_CAM_blank})
    for (tag_t t : geometry_seen(s.oper, kind, nullptr)) own.insert(t);
  std::vector<tag_t> others;
  for (tag_t t : all)
    if (own.insert(t).second) others.push_back(t);
  std::vector<TopoDS_Shape> out;
  for (const TopoDS_Shape& sh : local_shapes(s, others)) {
    double box[6];
    if (box_of({sh}, box) && !boxes_overlap(box, s.part_box)) out.push_back(sh);
  }
  return out;
}

std::vector<double> cut_heights(const Setting& s) {
  std::vector<double> out;
  double above = s.levels_top;
  for (const CutLevel& l : s.levels) {
    double range = above - l.z;
    if (range > 1e-9) {
      int n = l.depth > 1e-6 ? std::max(1, static_cast<int>(std::ceil(range / l.depth - 1e-9))) : 1;
      for (int k = 1; k <= n; ++k) out.push_back(above - range * k / n);
    }
    above = std::min(above, l.z);
  }
  return out;
}

namespace {

// The part's planar faces with their outward normals (MCS frame).
std::vector<std::pair<TopoDS_Face, gp_Dir>> planar_faces(const Setting& s) {
  std::vector<std::pair<TopoDS_Face, gp_Dir>> out;
  for (const TopoDS_Shape& sh : s.part)
    for (TopExp_Explorer e(sh, TopAbs_FACE); e.More(); e.Next()) {
      const TopoDS_Face& f = TopoDS::Face(e.Current());
      BRepAdaptor_Surface surf(f, Standard_False);
      if (surf.GetType() != GeomAbs_Plane) continue;
      gp_Dir n = surf.Plane().Axis().Direction();
      if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
      out.push_back({f, n});
    }
  return out;
}

}  // namespace

std::vector<double> upward_flat_heights(const Setting& s) {
  std::vector<double> out;
  for (const auto& [f, n] : planar_faces(s))
    if (n.Z() > 1 - 1e-9) out.push_back(BRepAdaptor_Surface(f, Standard_False).Plane().Location().Z());
  return out;
}

namespace {

// A face leans no further from the tool axis than this everywhere to be
// taken as nearly level.
const double kNearlyLevel = std::cos(M_PI / 6);

// Whether the face's outward normal is within kNearlyLevel of the tool
// axis at every point of a grid over its parameters.
bool nearly_level(const TopoDS_Face& f) {
  double u0, u1, v0, v1;
  BRepTools::UVBounds(f, u0, u1, v0, v1);
  BRepGProp_Face props(f);
  const int n = 6;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      gp_Pnt p;
      gp_Vec d;
      props.Normal(u0 + (u1 - u0) * i / n, v0 + (v1 - v0) * j / n, p, d);
      if (d.Magnitude() < 1e-12 || d.Z() / d.Magnitude() < kNearlyLevel) return false;
    }
  return true;
}

}  // namespace

std::vector<double> freeform_tops(const Setting& s) {
  std::vector<double> out;
  for (const TopoDS_Shape& sh : s.part) {
    Bnd_Box whole = optimal_box(sh);
    if (!whole.IsVoid()) out.push_back(whole.CornerMax().Z());
    for (TopExp_Explorer e(sh, TopAbs_FACE); e.More(); e.Next()) {
      const TopoDS_Face& f = TopoDS::Face(e.Current());
      if (BRepAdaptor_Surface(f, Standard_False).GetType() == GeomAbs_Plane || !nearly_level(f)) continue;
      Bnd_Box box = optimal_box(f);
      if (!box.IsVoid()) out.push_back(box.CornerMax().Z());
    }
  }
  return out;
}

std::vector<double> underside_tops(const Setting& s) {
  std::vector<double> out;
  for (const auto& [f, n] : planar_faces(s)) {
    if (n.Z() >= -kFacesAway) continue;
    Bnd_Box box = optimal_box(f);
    // The part's own bottom overhangs nothing: the lowest level is there.
    if (!box.IsVoid() && box.CornerMax().Z() > s.part_box[2] + 1e-6) out.push_back(box.CornerMax().Z());
  }
  return out;
}

std::vector<double> heights_with_flats(const Setting& s, bool undersides) {
  std::vector<double> heights = cut_heights(s);
  if (heights.empty()) return heights;
  double low = heights.back(), high = s.levels_top;
  std::vector<double> tops = upward_flat_heights(s);
  if (!undersides) {
    std::vector<double> level = freeform_tops(s);
    tops.insert(tops.end(), level.begin(), level.end());
  }
  for (double f : tops) {
    double z = f + s.floor_stock;
    if (z >= low - 1e-9 && f < high - 1e-9) heights.push_back(z);
  }
  if (undersides)
    for (double f : underside_tops(s)) {
      double z = f - s.part_stock;
      if (z >= low - 1e-9 && z < high - 1e-9) heights.push_back(z);
    }
  std::sort(heights.begin(), heights.end(), std::greater<double>());
  std::vector<double> out;
  for (double z : heights)
    if (out.empty() || out.back() - z > 1e-4) out.push_back(z);
  return out;
}

// ---- the builder

Builder::Builder(const Setting& s, size_t seal_batch)
    : s_(s), path_(std::make_shared<ToolPath>()), seal_batch_(std::max<size_t>(seal_batch, 1)) {
  arcs_.out = &path_->motions;
  arcs_.bulge = std::min(s.intol, s.outtol);
}

// Motions fitted and not yet thinned before the ended runs among them are.
constexpr size_t kThinBatch = 4096;

void Builder::thin_ended_runs(bool to_end) {
  thinned_ = thin_straight_cuts(path_->motions, thinned_, path_->start, kThinShare * std::min(s_.intol, s_.outtol),
                                to_end);
}

void Builder::seal_thinned() {
  // The last thinned motion stays: the thinning of what follows starts
  // where it leaves the tool, and the arcs read where the tool stands.
  const auto end = path_->motions.begin() + static_cast<std::ptrdiff_t>(thinned_ - 1);
  sealed_.emplace_back(path_->motions.begin(), end);
  path_->motions.erase(path_->motions.begin(), end);
  sealed_count_ += thinned_ - 1;
  thinned_ = 1;
}

void Builder::gather_sealed() {
  if (sealed_.empty()) return;
  std::vector<Motion> all;
  all.reserve(sealed_count_ + path_->motions.size());
  for (std::vector<Motion>& block : sealed_) {
    all.insert(all.end(), block.begin(), block.end());
    std::vector<Motion>().swap(block);
  }
  sealed_.clear();
  all.insert(all.end(), path_->motions.begin(), path_->motions.end());
  path_->motions = std::move(all);
  sealed_count_ = 0;
}

void Builder::emit(const Motion& m) {
  // The first motion starts where the path does.
  if (path_->motions.empty() && arcs_.waiting.empty() && sealed_.empty())
    std::copy(path_->start, path_->start + 3, arcs_.at);
  arc_stream_add(arcs_, m);
  if (path_->motions.size() - thinned_ >= kThinBatch) thin_ended_runs(false);
  if (thinned_ > seal_batch_) seal_thinned();
}

void Builder::add(MotionKind kind, double x, double y, double z, double feed) {
  if (std::abs(x - at_[0]) < 1e-9 && std::abs(y - at_[1]) < 1e-9 && std::abs(z - at_[2]) < 1e-9 &&
      kind != MotionKind::Cycle)
    return;
  Motion m;
  m.kind = kind;
  m.end[0] = x;
  m.end[1] = y;
  m.end[2] = z;
  m.feed = kind == MotionKind::Rapid ? 0 : feed;
  emit(m);
  at_[0] = x;
  at_[1] = y;
  at_[2] = z;
}

void Builder::go_above(double x, double y) {
  if (!started_) {
    // The tool starts above the first point.
    path_->start[0] = at_[0] = x;
    path_->start[1] = at_[1] = y;
    path_->start[2] = at_[2] = s_.clearance;
    started_ = true;
    return;
  }
  if (at_[2] < s_.clearance) add(MotionKind::Departure, at_[0], at_[1], s_.clearance, s_.feeds.rapid);
  add(MotionKind::Rapid, x, y, s_.clearance, 0);
}

void Builder::enter(double x, double y, double z_engage, double z) {
  if (inside_) leave(0);
  z_engage = std::min(std::max(z_engage, z), s_.clearance);
  go_above(x, y);
  add(MotionKind::Approach, x, y, z_engage, s_.feeds.approach);
  add(MotionKind::Engage, x, y, z, s_.feeds.engage);
  inside_ = true;
  first_cut_ = true;
}

void Builder::leave(double lift) {
  if (!inside_) return;
  double z = std::min(at_[2] + std::max(lift, 0.0), s_.clearance);
  add(MotionKind::Retract, at_[0], at_[1], z, s_.feeds.retract);
  add(MotionKind::Departure, at_[0], at_[1], s_.clearance, s_.feeds.rapid);
  inside_ = false;
}

void Builder::step_down(double x, double y, double z) {
  add(MotionKind::Stepover, x, y, at_[2], s_.feeds.stepover);
  add(MotionKind::Engage, x, y, z, s_.feeds.engage);
  inside_ = true;
  first_cut_ = true;
}

void Builder::cut(double x, double y, double z) {
  double feed = first_cut_ && s_.feeds.first_cut > 0 ? s_.feeds.first_cut : s_.feeds.cut;
  first_cut_ = false;
  add(MotionKind::Cut, x, y, z, feed);
}

void Builder::stepover(double x, double y, double z) { add(MotionKind::Stepover, x, y, z, s_.feeds.stepover); }

void Builder::cycle(const Motion& m) {
  if (inside_) leave(0);
  go_above(m.end[0], m.end[1]);
  Motion c = m;
  c.kind = MotionKind::Cycle;
  if (c.feed <= 0) c.feed = s_.feeds.cut;
  emit(c);
  // The cycle ends with the tool back at its clearance above the hole.
  at_[0] = c.end[0];
  at_[1] = c.end[1];
  at_[2] = std::min(c.end[2] + c.cycle_clearance, s_.clearance);
}

std::shared_ptr<ToolPath> Builder::finish() {
  if (inside_) leave(0);
  ToolPath& p = *path_;
  p.tool = s_.tool;
  p.spindle_rpm = s_.spindle;
  p.rapid_feed = s_.feeds.rapid;
  std::copy(s_.mcs_origin, s_.mcs_origin + 3, p.mcs_origin);
  std::copy(s_.mcs_matrix, s_.mcs_matrix + 9, p.mcs_matrix);
  const double* zaxis = s_.mcs_matrix + 6;
  // The tool's Z offset lifts every position along the axis.
  double lift = s_.tool.z_offset;
  auto place = [&](double* v) {
    gp_Pnt q = gp_Pnt(v[0], v[1], v[2] + lift).Transformed(s_.to_absolute);
    v[0] = q.X();
    v[1] = q.Y();
    v[2] = q.Z();
  };
  arc_stream_end(arcs_);
  thin_ended_runs(true);
  if (sealed_.empty()) {
    p.motions.shrink_to_fit();
  } else {
    // Gathering holds the motions twice for a moment: the region results
    // kept for this generation alone are given back first.
    KeptRegions::release_unshared();
    gather_sealed();
  }
  place(p.start);
  for (Motion& m : p.motions) {
    place(m.end);
    std::copy(zaxis, zaxis + 3, m.axis);
    double turn = m.arc && m.arc_axis[2] < 0 ? -1 : 1;
    for (int k = 0; k < 3; ++k) m.arc_axis[k] = turn * zaxis[k];
    if (m.arc) place(m.centre);
  }
  double cp[3] = {p.start[0], p.start[1], p.start[2]};
  std::copy(cp, cp + 3, p.clearance_point);
  std::copy(zaxis, zaxis + 3, p.clearance_normal);
  return path_;
}

// ---- surfaces

Surfaces surfaces_of(const Setting& s, double deflection) {
  Surfaces out;
  out.part = mesh_of(s.part, deflection);
  out.check = mesh_of(s.check, std::max(deflection, 0.01));
  return out;
}

double safe_height(const Setting& s, const Surfaces& m, double part_stock, double x, double y, double floor,
                   size_t* tests, double stop, ClearCircle* clear) {
  double lift = 0;
  Cutter g = grown(s.cutter, part_stock, &lift);
  double h = drop_cutter(*m.part, g, x, y, floor - lift, tests, stop - lift, clear) + lift;
  if (h > stop) return h;
  if (m.check && triangle_count(*m.check) > 0) {
    double lc = 0;
    Cutter gc = grown(s.cutter, s.check_stock, &lc);
    h = std::max(h, drop_cutter(*m.check, gc, x, y, floor - lc, tests, stop - lc, clear ? clear + 1 : nullptr) + lc);
  }
  return h;
}

}  // namespace kx::cam::gen
