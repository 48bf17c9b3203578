// scene_build: makes a drawn mould insert with the kernel and writes it as
// a STEP model, as a customer's file comes:
//
//   scene_build SCENE.txt OUT.step
//
// SCENE.txt (written by tests/scenes/scene_draw.py) holds one line a thing:
//   insert SX SY SZ                   the steel block (0,0,0)-(SX,SY,SZ)
//   pocket ID KIND OX OY OZ NX NY NZ UX UY UZ W L DEPTH CORNER DRAFT FILLET [V ...]
// A pocket is sunk into the face through O whose outward normal is N (U its
// width direction): KIND rect (W x L, corner radius CORNER), round (diameter
// W), spline (a rectangle whose floor is a B-spline patch: V holds AMP and
// the 4 x 4 control heights, each -1..1 of AMP about the floor), bowl (a
// profile led by the radii fractions V revolved about the pocket's axis,
// W its diameter at the top). DRAFT opens the walls by that many degrees a
// side (rect and round); FILLET rounds the floor's edges.
// Every number is written by the drawer; the same file gives the same model.
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const double kAbove = 5;   // the tools reach this far out of the face, for a clean cut

struct Pocket {
  std::string id, kind;
  gp_Pnt origin;
  gp_Dir normal, width_dir;
  double w = 0, l = 0, depth = 0, corner = 0, draft = 0, fillet = 0;
  std::vector<double> extra;
};

struct SceneFile {
  double size[3] = {0, 0, 0};
  std::vector<Pocket> pockets;
};

SceneFile read_scene(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  SceneFile scene_file;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string what;
    if (!(words >> what) || what[0] == '#') continue;
    if (what == "insert") {
      words >> scene_file.size[0] >> scene_file.size[1] >> scene_file.size[2];
      continue;
    }
    if (what != "pocket") throw std::runtime_error("unknown line: " + line);
    Pocket p;
    double o[3], n[3], u[3];
    words >> p.id >> p.kind >> o[0] >> o[1] >> o[2] >> n[0] >> n[1] >> n[2] >> u[0] >> u[1] >> u[2] >> p.w >> p.l >>
        p.depth >> p.corner >> p.draft >> p.fillet;
    if (!words) throw std::runtime_error("short pocket line: " + line);
    for (double v; words >> v;) p.extra.push_back(v);
    p.origin = gp_Pnt(o[0], o[1], o[2]);
    p.normal = gp_Dir(n[0], n[1], n[2]);
    p.width_dir = gp_Dir(u[0], u[1], u[2]);
    scene_file.pockets.push_back(p);
  }
  if (scene_file.size[0] <= 0) throw std::runtime_error(path + " has no insert line");
  return scene_file;
}

// A rectangle w x l centred on the axis at height z, its corners rounded r
// (sharp when r is 0), as one closed wire of eight or four edges.
TopoDS_Wire rounded_rectangle(double w, double l, double r, double z) {
  double x = w / 2, y = l / 2;
  BRepBuilderAPI_MakeWire wire;
  if (r <= 1e-6) {
    gp_Pnt c[4] = {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}};
    for (int i = 0; i < 4; ++i) wire.Add(BRepBuilderAPI_MakeEdge(c[i], c[(i + 1) % 4]).Edge());
    return wire.Wire();
  }
  // Corner centres and the way round: lines between the arcs.
  const double sx[4] = {1, 1, -1, -1}, sy[4] = {-1, 1, 1, -1};
  for (int i = 0; i < 4; ++i) {
    double cx = sx[i] * (x - r), cy = sy[i] * (y - r);
    double a0 = std::atan2(sy[i], sx[i]) - M_PI / 4, a1 = a0 + M_PI / 2;
    gp_Pnt p0(cx + r * std::cos(a0), cy + r * std::sin(a0), z), pm(cx + r * std::cos((a0 + a1) / 2),
                                                                   cy + r * std::sin((a0 + a1) / 2), z),
        p1(cx + r * std::cos(a1), cy + r * std::sin(a1), z);
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(p0, pm, p1).Value()).Edge());
    int j = (i + 1) % 4;
    double nx = sx[j] * (x - r), ny = sy[j] * (y - r);
    double b0 = std::atan2(sy[j], sx[j]) - M_PI / 4;
    gp_Pnt q(nx + r * std::cos(b0), ny + r * std::sin(b0), z);
    if (p1.Distance(q) > 1e-7) wire.Add(BRepBuilderAPI_MakeEdge(p1, q).Edge());
  }
  return wire.Wire();
}

// The edges of the tool's floor: those lying wholly below the opening
// by more than a hair (the tool's frame has the floor at -depth).
void fillet_floor(TopoDS_Shape& tool, double radius, double floor_top) {
  BRepFilletAPI_MakeFillet fillet(tool);
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(tool, TopAbs_EDGE, edges);
  int added = 0;
  for (int i = 1; i <= edges.Extent(); ++i) {
    TopoDS_Edge e = TopoDS::Edge(edges(i));
    TopoDS_Vertex a, b;
    TopExp::Vertices(e, a, b);
    if (a.IsNull() || b.IsNull()) continue;
    gp_Pnt pa = BRep_Tool::Pnt(a), pb = BRep_Tool::Pnt(b);
    if (pa.Z() < floor_top && pb.Z() < floor_top) {
      fillet.Add(radius, e);
      ++added;
    }
  }
  if (added == 0) return;
  fillet.Build();
  if (!fillet.IsDone()) throw std::runtime_error("the floor fillet failed");
  tool = fillet.Shape();
}

TopoDS_Shape rect_tool(const Pocket& p) {
  double t = std::tan(p.draft * M_PI / 180);
  if (p.draft <= 0) {
    TopoDS_Wire w = rounded_rectangle(p.w, p.l, p.corner, -p.depth);
    TopoDS_Face f = BRepBuilderAPI_MakeFace(w).Face();
    return BRepPrimAPI_MakePrism(f, gp_Vec(0, 0, p.depth + kAbove)).Shape();
  }
  // Walls opening by the draft: the section at height z is t z wider a side.
  auto at = [&](double z) { return rounded_rectangle(p.w + 2 * z * t, p.l + 2 * z * t, p.corner > 0 ? p.corner + z * t : 0, z); };
  BRepOffsetAPI_ThruSections loft(true, true);
  loft.AddWire(at(-p.depth));
  loft.AddWire(at(kAbove));
  loft.Build();
  if (!loft.IsDone()) throw std::runtime_error("the drafted pocket " + p.id + " could not be lofted");
  return loft.Shape();
}

TopoDS_Shape round_tool(const Pocket& p) {
  double r = p.w / 2, t = std::tan(p.draft * M_PI / 180);
  gp_Ax2 axis(gp_Pnt(0, 0, -p.depth), gp_Dir(0, 0, 1));
  if (p.draft <= 0) return BRepPrimAPI_MakeCylinder(axis, r, p.depth + kAbove).Shape();
  return BRepPrimAPI_MakeCone(axis, r - p.depth * t, r + kAbove * t, p.depth + kAbove).Shape();
}

// A rectangle whose floor is a B-spline patch of 4 x 4 poles: the box of
// the pocket in common with the room above the patch.
TopoDS_Shape spline_tool(const Pocket& p) {
  if (p.extra.size() != 17) throw std::runtime_error("pocket " + p.id + ": a spline floor takes 17 values");
  double amp = p.extra[0];
  TColgp_Array2OfPnt poles(1, 4, 1, 4);
  double x0 = -p.w / 2 - 2, y0 = -p.l / 2 - 2, dx = (p.w + 4) / 3, dy = (p.l + 4) / 3;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) poles(i + 1, j + 1) = gp_Pnt(x0 + i * dx, y0 + j * dy, -p.depth + amp * p.extra[1 + 4 * i + j]);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0;
  knots(2) = 1;
  TColStd_Array1OfInteger mults(1, 2);
  mults(1) = mults(2) = 4;
  Handle(Geom_BSplineSurface) patch = new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
  TopoDS_Face floor = BRepBuilderAPI_MakeFace(patch, 1e-7).Face();
  TopoDS_Shape room = BRepPrimAPI_MakePrism(floor, gp_Vec(0, 0, p.depth + amp + kAbove + 2)).Shape();
  TopoDS_Shape box =
      BRepPrimAPI_MakeBox(gp_Pnt(-p.w / 2, -p.l / 2, -p.depth - amp - 1), gp_Pnt(p.w / 2, p.l / 2, kAbove)).Shape();
  BRepAlgoAPI_Common common(box, room);
  if (!common.IsDone()) throw std::runtime_error("pocket " + p.id + ": the spline floor could not be cut");
  return common.Shape();
}

// A bowl: the profile from the rim (radius W/2 at the face) down to the
// axis at DEPTH, a B-spline whose poles are the rim, the radii fractions V
// at even depths and a last span flat to the axis. A curve through those
// points would swing past them (a wide shallow bowl's dipped 2.4 below its
// depth and rose to a point on the axis); a B-spline stays within its poles'
// hull, so the bowl never reaches past its rim, above the face or below
// its depth, falls all the way (the poles fall) and meets the axis level,
// as a turned floor does.
Handle(Geom_BSplineCurve) bowl_profile(const Pocket& p) {
  double r = p.w / 2;
  const int n = static_cast<int>(p.extra.size());
  TColgp_Array1OfPnt poles(1, n + 3);
  poles(1) = gp_Pnt(r, 0, 0);
  for (int i = 0; i < n; ++i) poles(i + 2) = gp_Pnt(r * p.extra[i], 0, -p.depth * (i + 1.0) / (n + 1));
  double last = n > 0 ? p.extra[n - 1] : 1.0;
  poles(n + 2) = gp_Pnt(r * last / 2, 0, -p.depth);
  poles(n + 3) = gp_Pnt(0, 0, -p.depth);
  // Clamped and uniform, cubic where there are poles enough.
  const int degree = std::min(3, n + 2), spans = n + 3 - degree;
  TColStd_Array1OfReal knots(1, spans + 1);
  TColStd_Array1OfInteger mults(1, spans + 1);
  for (int k = 1; k <= spans + 1; ++k) {
    knots(k) = k - 1;
    mults(k) = (k == 1 || k == spans + 1) ? degree + 1 : 1;
  }
  return new Geom_BSplineCurve(poles, knots, mults, degree);
}

TopoDS_Shape bowl_tool(const Pocket& p) {
  double r = p.w / 2;
  for (size_t i = 0; i < p.extra.size(); ++i)
    if (p.extra[i] <= 0 || p.extra[i] >= 1 || (i > 0 && p.extra[i] > p.extra[i - 1]))
      throw std::runtime_error("pocket " + p.id + ": a bowl's radii fractions fall from 1 towards 0");
  BRepBuilderAPI_MakeWire wire;
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, kAbove), gp_Pnt(r, 0, kAbove)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(r, 0, kAbove), gp_Pnt(r, 0, 0)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(bowl_profile(p)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, -p.depth), gp_Pnt(0, 0, kAbove)).Edge());
  TopoDS_Face profile = BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
  return BRepPrimAPI_MakeRevol(profile, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))).Shape();
}

// The pocket's tool in its own frame (opening at z 0, into -z), then put
// at its place on the insert's face.
TopoDS_Shape pocket_tool(const Pocket& p) {
  TopoDS_Shape tool;
  if (p.kind == "rect") tool = rect_tool(p);
  else if (p.kind == "round") tool = round_tool(p);
  else if (p.kind == "spline") tool = spline_tool(p);
  else if (p.kind == "bowl") tool = bowl_tool(p);
  else throw std::runtime_error("pocket " + p.id + ": unknown kind " + p.kind);
  if (p.fillet > 0 && p.kind != "bowl") {
    // The patch stays within its poles: its edges lie within AMP of the floor.
    double floor_top = -p.depth + (p.kind == "spline" ? std::fabs(p.extra[0]) : 0) + 1e-3;
    fillet_floor(tool, p.fillet, floor_top);
  }
  gp_Trsf place;
  place.SetTransformation(gp_Ax3(p.origin, p.normal, p.width_dir), gp_Ax3());
  return BRepBuilderAPI_Transform(tool, place, true).Shape();
}

TopoDS_Shape build(const SceneFile& scene_file) {
  TopoDS_Shape insert = BRepPrimAPI_MakeBox(scene_file.size[0], scene_file.size[1], scene_file.size[2]).Shape();
  for (const Pocket& p : scene_file.pockets) {
    BRepAlgoAPI_Cut cut(insert, pocket_tool(p));
    if (!cut.IsDone()) throw std::runtime_error("pocket " + p.id + " could not be cut");
    insert = cut.Shape();
  }
  int solids = 0;
  for (TopExp_Explorer e(insert, TopAbs_SOLID); e.More(); e.Next()) ++solids;
  if (solids != 1 || !BRepCheck_Analyzer(insert).IsValid())
    throw std::runtime_error("the insert is not one valid solid (" + std::to_string(solids) + " solids)");
  TopExp_Explorer one(insert, TopAbs_SOLID);
  return one.Current();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: scene_build SCENE.txt OUT.step\n");
    return 2;
  }
  try {
    TopoDS_Shape insert = build(read_scene(argv[1]));
    // The kernel's progress report would fill the chain's log.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    STEPControl_Writer writer;
    if (writer.Transfer(insert, STEPControl_AsIs) != IFSelect_RetDone || writer.Write(argv[2]) != IFSelect_RetDone)
      throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const Standard_Failure& e) {
    std::fprintf(stderr, "scene_build: the kernel failed: %s\n", e.GetMessageString() ? e.GetMessageString() : "?");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scene_build: %s\n", e.what());
    return 2;
  }
  return 0;
}
