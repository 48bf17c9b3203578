// Modelling entry points: primitives, extrusions, Booleans, trims, splits,
// face operations, blends, chamfers, sheets, planes and features.
#include <BOPAlgo_Splitter.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <Bnd_Box.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "lists.hpp"
#include "modelling.hpp"
#include "query.hpp"
#include "replace_plane.hpp"
#include "uf_modl.h"
#include "uf_object_types.h"

namespace kx::geom {

Part& part_of(tag_t object) {
  session().get(object);
  Part* p = session().owner_of(object);
  if (!p) fail(UF_err_object_not_in_part, "object of no loaded part");
  return *p;
}

std::vector<TopoDS_Shape> pieces_of(const TopoDS_Shape& result) {
  std::vector<TopoDS_Shape> out;
  for (TopAbs_ShapeEnum kind : {TopAbs_SOLID, TopAbs_SHELL, TopAbs_FACE}) {
    for (TopExp_Explorer ex(result, kind); ex.More(); ex.Next()) out.push_back(ex.Current());
    if (!out.empty()) break;
  }
  return out;
}

void require_valid(const TopoDS_Shape& s, const char* what) {
  if (s.IsNull()) fail(UF_err_modeling_failed, std::string(what) + ": no result");
  // Topology and orientation only: the geometric checks cost more than the
  // operations they would check.
  BRepCheck_Analyzer check(s, Standard_False);
  if (!check.IsValid()) fail(UF_err_modeling_failed, std::string(what) + ": the result is not a valid body");
}

// A solid holds no more than its box: a piece whose volume comes out larger
// has shells that overlap or face the wrong way, and would be written out
// as a broken body.
void require_inside_its_box(const TopoDS_Shape& s, const char* what) {
  if (s.ShapeType() != TopAbs_SOLID) return;
  Bnd_Box box;
  BRepBndLib::Add(s, box);
  if (box.IsVoid()) return;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  GProp_GProps volume;
  BRepGProp::VolumeProperties(s, volume);
  if (volume.Mass() <= 0 || volume.Mass() > (x1 - x0) * (y1 - y0) * (z1 - z0))
    fail(UF_err_modeling_failed, std::string(what) + ": the result is not a sound solid");
}

tag_t new_body_feature(const std::string& name, const TopoDS_Shape& shape, tag_t* body) {
  require_valid(shape, name.c_str());
  Part& part = session().require_work_part();
  tag_t b = add_body(part, shape);
  Applied a;
  a.bodies = {b};
  a.new_faces = body_payload(b).faces();
  a.new_edges = body_payload(b).edges();
  if (body) *body = b;
  return add_feature(part, name, b, true, a, {});
}

tag_t record(const std::string& name, const Outcome& out, bool check) {
  if (check)
    for (auto& p : out.pieces) require_valid(p, name.c_str());
  Part& part = part_of(out.inputs.at(0));
  auto before = snapshot(out.inputs);
  Applied a = apply(part, out);
  tag_t body = a.bodies.empty() ? NULL_TAG : a.bodies[0];
  adopt_features(part, out, body);
  return add_feature(part, name, body, false, a, std::move(before));
}

// The tolerance of a face offset: faces are moved to within it, and a move
// no larger than it is no move.
const double kOffsetTolerance = 1e-6;

// The faces next to the given ones (sharing an edge), the given ones aside.
static TopTools_MapOfShape neighbour_faces(const TopoDS_Shape& body, const std::vector<TopoDS_Face>& given) {
  auto is_given = [&](const TopoDS_Shape& f) {
    return std::any_of(given.begin(), given.end(), [&](const TopoDS_Face& g) { return g.IsSame(f); });
  };
  TopTools_IndexedDataMapOfShapeListOfShape anc;
  TopExp::MapShapesAndAncestors(body, TopAbs_EDGE, TopAbs_FACE, anc);
  TopTools_MapOfShape neighbours;
  for (const TopoDS_Face& g : given)
    for (TopExp_Explorer ex(g, TopAbs_EDGE); ex.More(); ex.Next()) {
      if (!anc.Contains(ex.Current())) continue;
      for (TopTools_ListIteratorOfListOfShape it(anc.FindFromKey(ex.Current())); it.More(); it.Next())
        if (!is_given(it.Value())) neighbours.Add(it.Value());
    }
  return neighbours;
}

// Whether a face next to the given ones left its own surface: the kernel
// offsets the faces tangent to a given one with it (a hole's wall with its
// rounded floor), which would widen what the caller never picked. Each such
// neighbour must still have a face of the result on its surface.
static bool moved_unasked(const TopoDS_Shape& body, const std::vector<TopoDS_Face>& given, const TopoDS_Shape& result) {
  TopTools_MapOfShape neighbours = neighbour_faces(body, given);
  for (TopTools_MapIteratorOfMapOfShape n(neighbours); n.More(); n.Next()) {
    Handle(Geom_Surface) own = BRep_Tool::Surface(TopoDS::Face(n.Key()));
    bool kept = false;
    for (TopExp_Explorer ex(result, TopAbs_FACE); ex.More() && !kept; ex.Next()) {
      const TopoDS_Face& image = TopoDS::Face(ex.Current());
      double u0, u1, v0, v1;
      BRepTools::UVBounds(image, u0, u1, v0, v1);
      gp_Pnt p = BRep_Tool::Surface(image)->Value((u0 + u1) / 2, (v0 + v1) / 2);
      GeomAPI_ProjectPointOnSurf proj(p, own);
      kept = proj.NbPoints() > 0 && proj.LowerDistance() <= 1e-5;
    }
    if (!kept) return true;
  }
  return false;
}

// The shape offset at the given faces by their distances: its one piece,
// and the history from the shape. Fails when the kernel refuses.
static TopoDS_Shape offset_piece(const TopoDS_Shape& shape, const std::vector<TopoDS_Face>& given,
                                 const std::vector<double>& offsets, Handle(BRepTools_History)& history) {
  BRepOffset_MakeOffset mo;
  mo.Initialize(shape, 0.0, kOffsetTolerance, BRepOffset_Skin, Standard_True, Standard_False, GeomAbs_Intersection);
  for (size_t i = 0; i < given.size(); ++i) mo.SetOffsetOnFace(given[i], offsets[i]);
  mo.MakeOffsetShape();
  if (!mo.IsDone()) fail(UF_err_modeling_failed, "the faces cannot be offset");
  TopTools_ListOfShape args;
  args.Append(shape);
  history = new BRepTools_History(args, mo);
  std::vector<TopoDS_Shape> pieces = pieces_of(mo.Shape());
  if (pieces.size() == 1 && moved_unasked(shape, given, pieces[0]))
    fail(UF_err_modeling_failed, "the offset would move faces tangent to the given ones");
  if (pieces.size() != 1) fail(UF_err_modeling_failed, "the offset breaks the body");
  require_valid(pieces[0], "offset");
  return pieces[0];
}

// The shape with the faces next to the given ones that lie on one surface
// made one face (a hole's wall of two halves, as other systems' files give
// it): the kernel cannot extend two such faces past the point where both
// meet a moved face, and leaves a broken body. The given faces' images go
// into given; the history runs from the shape. The shape itself when no
// two neighbours lie on one surface.
static TopoDS_Shape with_neighbours_joined(const TopoDS_Shape& shape, std::vector<TopoDS_Face>& given,
                                           Handle(BRepTools_History)& history) {
  TopTools_MapOfShape neighbours = neighbour_faces(shape, given);
  TopTools_IndexedDataMapOfShapeListOfShape anc;
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, anc);
  TopTools_MapOfShape keep;   // every edge but those between two neighbours
  for (int i = 1; i <= anc.Extent(); ++i) {
    const TopTools_ListOfShape& two = anc(i);
    if (two.Extent() != 2 || !neighbours.Contains(two.First()) || !neighbours.Contains(two.Last()))
      keep.Add(anc.FindKey(i));
  }
  ShapeUpgrade_UnifySameDomain unify(shape, Standard_False, Standard_True, Standard_False);
  unify.KeepShapes(keep);
  unify.Build();
  int before = 0, after = 0;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) ++before;
  for (TopExp_Explorer ex(unify.Shape(), TopAbs_FACE); ex.More(); ex.Next()) ++after;
  if (after == before) return shape;
  history = unify.History();
  for (TopoDS_Face& g : given) {
    const TopTools_ListOfShape& images = history->Modified(g);
    if (!images.IsEmpty()) g = TopoDS::Face(images.First());
  }
  return unify.Shape();
}

Outcome offset_outcome(const std::vector<tag_t>& faces, const std::vector<double>& offsets) {
  if (faces.empty()) fail(UF_err_bad_parameter_number_2, "no faces");
  tag_t body = NULL_TAG;
  for (tag_t f : faces) {
    face_shape(f);
    tag_t b = body_of(f);
    if (body != NULL_TAG && b != body) fail(UF_err_bad_parameter_number_2, "faces of several bodies");
    body = b;
  }
  const BodyPayload& bp = body_payload(body);
  bool all_zero = std::all_of(offsets.begin(), offsets.end(), [](double d) { return std::fabs(d) < 1e-9; });
  Outcome out;
  out.inputs = {body};
  if (all_zero) {
    out.pieces = {bp.shape()};   // nothing moves: the faces and their tags stay
    return out;
  }
  std::vector<TopoDS_Face> given;
  for (tag_t f : faces) given.push_back(face_shape(f));
  const Error cannot(UF_err_modeling_failed, "the faces cannot be offset");
  std::optional<Error> refusal;
  Handle(BRepTools_History) history;
  try {
    out.pieces = {offset_piece(bp.shape(), given, offsets, history)};
  } catch (const Error& e) {
    refusal = e;
  } catch (const Standard_Failure&) {
    refusal = cannot;
  }
  if (refusal) {
    // Once more with the faces split on one surface joined; the first
    // refusal stands when there are none.
    Handle(BRepTools_History) joining;
    TopoDS_Shape joined = with_neighbours_joined(bp.shape(), given, joining);
    if (joining.IsNull()) throw *refusal;
    try {
      out.pieces = {offset_piece(joined, given, offsets, history)};
    } catch (const Standard_Failure&) {
      throw cannot;
    }
    joining->Merge(history);
    history = joining;
  }
  out.history = history;
  return out;
}

void adopt_features(Part& part, const Outcome& out, tag_t body) {
  // The features of a used-up tool now describe the result; they can no
  // longer be taken away on their own.
  std::vector<tag_t> used;
  for (size_t i = 1; i < out.inputs.size(); ++i)
    if (i >= out.keep_input.size() || !out.keep_input[i]) used.push_back(out.inputs[i]);
  if (used.empty() || body == NULL_TAG) return;
  std::vector<std::pair<tag_t, std::shared_ptr<FeaturePayload>>> moved;
  Session& s = session();
  for (tag_t t : used)
    for (tag_t d : s.describers_of(part, t)) {
      const Object& o = s.get(d);
      const FeaturePayload* f = o.type == UF_feature_type ? o.as<FeaturePayload>() : nullptr;
      if (!f) continue;
      auto copy = std::make_shared<FeaturePayload>(*f);
      copy->body = body;
      copy->made_body = false;
      copy->has_before = false;
      copy->before.clear();
      moved.emplace_back(d, copy);
    }
  for (auto& [t, p] : moved) s.set_payload(t, p);
}

namespace {

template <class T>
void need(T* p, int code) {
  if (!p) fail(code, "missing argument");
}

double positive(const char* text, int code) {
  double v = parse_number(text, code);
  if (!(v > 0)) fail(code, "must be above 0");
  return v;
}

gp_Dir direction(const double d[3], int code) {
  if (!d) fail(code, "no direction");
  gp_Vec v(d[0], d[1], d[2]);
  if (v.Magnitude() < 1e-12) fail(code, "zero direction");
  return gp_Dir(v);
}

// A kernel algorithm run with its failures turned into our codes.
template <class F>
auto kernel(const char* what, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const Error&) {
    throw;
  } catch (const Standard_Failure& e) {
    fail(UF_err_modeling_failed, std::string(what) + ": " + (e.GetMessageString() ? e.GetMessageString() : ""));
  }
}

tag_t solid_body_arg(tag_t t, int code) {
  const Object* o = session().find(t);
  if (!o) fail(session().was_issued(t) ? UF_err_object_deleted : UF_err_invalid_tag, "no such body");
  if (!is_body(*o)) fail(code == 0 ? UF_err_wrong_object_type : UF_err_wrong_object_type, "not a body");
  return t;
}

// ---- Booleans

enum class Op { unite, subtract, intersect };

const char* op_name(Op op) {
  return op == Op::unite ? "UNITE" : op == Op::subtract ? "SUBTRACT" : "INTERSECT";
}

// Edges of a result whose two faces come from the same input (1 target,
// 2 tool, 3 both), so that merging faces across them is not wanted.
TopTools_MapOfShape seams_within_inputs(const TopoDS_Shape& result, const TopoDS_Shape& a, const TopoDS_Shape& b,
                                        const BRepTools_History& h) {
  TopTools_DataMapOfShapeInteger origin;
  auto mark = [&](const TopoDS_Shape& input, int bit) {
    for (TopExp_Explorer ex(input, TopAbs_FACE); ex.More(); ex.Next()) {
      const TopTools_ListOfShape& m = h.Modified(ex.Current());
      TopTools_ListOfShape images = m;
      if (m.IsEmpty() && !h.IsRemoved(ex.Current())) images.Append(ex.Current());
      for (TopTools_ListIteratorOfListOfShape it(images); it.More(); it.Next()) {
        if (origin.IsBound(it.Value())) origin.ChangeFind(it.Value()) |= bit;
        else origin.Bind(it.Value(), bit);
      }
    }
  };
  mark(a, 1);
  mark(b, 2);
  TopTools_IndexedDataMapOfShapeListOfShape anc;
  TopExp::MapShapesAndAncestors(result, TopAbs_EDGE, TopAbs_FACE, anc);
  TopTools_MapOfShape keep;
  for (int i = 1; i <= anc.Extent(); ++i) {
    const TopTools_ListOfShape& faces = anc(i);
    if (faces.Extent() != 2) continue;
    const TopoDS_Shape& f1 = faces.First();
    const TopoDS_Shape& f2 = faces.Last();
    int o1 = origin.IsBound(f1) ? origin(f1) : 0, o2 = origin.IsBound(f2) ? origin(f2) : 0;
    if (o1 != 0 && o1 == o2 && o1 != 3) keep.Add(anc.FindKey(i));
  }
  return keep;
}

// The faces of an operation's result measured for the sliver test, a
// measure each: handed on to the result's body.
struct Measured {
  TopTools_IndexedMapOfShape faces;
  std::vector<BodyPayload::FaceMeasure> measures;
};

// A face of the result: the measure an input body holds when it is one of
// its faces as it was (the same face; turned round, its volume term turns
// sign), else measured now. Only the faces an operation made or changed are
// measured: measuring the whole result was an eighth of a unite.
BodyPayload::FaceMeasure result_face_measure(const TopoDS_Shape& face, const std::vector<const BodyPayload*>& inputs) {
  for (const BodyPayload* in : inputs) {
    const int at = in->face_map().FindIndex(face);
    if (at == 0) continue;
    BodyPayload::FaceMeasure m = in->face_measure(at);
    const TopAbs_Orientation o = face.Orientation();
    if (!m.summable || (o != TopAbs_FORWARD && o != TopAbs_REVERSED)) break;
    if (in->face_map()(at).Orientation() != o) m.volume = -m.volume;
    return m;
  }
  return measure_face(face);
}

// A solid piece's volume and area, summed over its faces (as the kernel's
// measure of the whole sums them); a piece with a face that does not sum is
// measured whole.
void piece_measure(const TopoDS_Shape& piece, const std::vector<const BodyPayload*>& inputs, Measured& measured,
                   double& volume, double& area) {
  volume = area = 0;
  bool summed = true;
  for (TopExp_Explorer ex(piece, TopAbs_FACE); ex.More() && summed; ex.Next()) {
    const int known = measured.faces.FindIndex(ex.Current());
    BodyPayload::FaceMeasure m;
    if (known != 0 && measured.faces(known).Orientation() == ex.Current().Orientation()) {
      m = measured.measures[static_cast<size_t>(known - 1)];
    } else {
      m = result_face_measure(ex.Current(), inputs);
      if (known == 0) {
        measured.faces.Add(ex.Current());
        measured.measures.push_back(m);
      }
    }
    summed = m.summable;
    volume += m.volume;
    area += m.area;
  }
  if (summed) return;
  GProp_GProps v, a;
  BRepGProp::VolumeProperties(piece, v);
  BRepGProp::SurfaceProperties(piece, a);
  volume = v.Mass();
  area = a.Mass();
}

// Drops the solid pieces thinner than the modelling tolerance (twice the
// volume over the area: the thickness of a slab). A Boolean that grazes a
// face leaves such slivers, which are no bodies a user can work with.
// `inputs` are the operation's bodies; what was measured goes to `measured`.
void drop_slivers(std::vector<TopoDS_Shape>& pieces, const std::vector<const BodyPayload*>& inputs,
                  Measured& measured) {
  std::vector<TopoDS_Shape> kept;
  for (const TopoDS_Shape& p : pieces) {
    if (p.ShapeType() == TopAbs_SOLID) {
      double volume = 0, area = 0;
      piece_measure(p, inputs, measured, volume, area);
      if (area <= 0 || 2 * std::fabs(volume) < area * distance_tolerance()) continue;
    }
    kept.push_back(p);
  }
  pieces = kept;
}

std::unique_ptr<BRepAlgoAPI_BooleanOperation> run_boolean(Op op, const TopoDS_Shape& a, const TopoDS_Shape& b,
                                                         double fuzzy) {
  std::unique_ptr<BRepAlgoAPI_BooleanOperation> algo;
  if (op == Op::unite) algo = std::make_unique<BRepAlgoAPI_Fuse>();
  else if (op == Op::subtract) algo = std::make_unique<BRepAlgoAPI_Cut>();
  else algo = std::make_unique<BRepAlgoAPI_Common>();
  TopTools_ListOfShape args, tools;
  args.Append(a);
  tools.Append(b);
  algo->SetArguments(args);
  algo->SetTools(tools);
  algo->SetRunParallel(Standard_False);
  if (fuzzy > 0) algo->SetFuzzyValue(fuzzy);
  algo->Build();
  if (!algo->IsDone() || algo->HasErrors()) fail(UF_err_modeling_failed, "the kernel refused the Boolean");
  return algo;
}

std::vector<TopoDS_Shape> boolean_pieces(BRepAlgoAPI_BooleanOperation& algo,
                                         const std::vector<const BodyPayload*>& inputs, Measured& measured) {
  std::vector<TopoDS_Shape> pieces = pieces_of(algo.Shape());
  drop_slivers(pieces, inputs, measured);
  return pieces;
}

// Faces that meet within the modelling tolerance meet: a base placed at a
// rounded level a fraction of a micrometre off the blank's top is one body
// with it. The exact Boolean goes first, so that results that were whole
// stay as they were; only a unite left in pieces is tried again with the
// tolerance, and its result is checked, since a tolerant Boolean may grow
// edges.
constexpr double kUniteGapTolerance = 1e-4;

tag_t boolean(Op op, tag_t target, tag_t tool, bool keep_target, bool keep_tool) {
  solid_body_arg(target, 1);
  solid_body_arg(tool, 2);
  if (target == tool) fail(UF_err_bad_parameter_number_2, "a body cannot be its own tool");
  if (session().owner_of(target) != session().owner_of(tool)) fail(UF_err_object_not_in_part, "bodies of two parts");
  const TopoDS_Shape a = body_payload(target).shape();
  const TopoDS_Shape b = body_payload(tool).shape();
  return kernel(op_name(op), [&] {
    const std::vector<const BodyPayload*> inputs = {&body_payload(target), &body_payload(tool)};
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> algo = run_boolean(op, a, b, 0);
    Measured measured;
    std::vector<TopoDS_Shape> pieces = boolean_pieces(*algo, inputs, measured);
    bool tolerant = false;
    if (op == Op::unite && pieces.size() > 1) {
      std::unique_ptr<BRepAlgoAPI_BooleanOperation> again = run_boolean(op, a, b, kUniteGapTolerance);
      Measured again_measured;
      std::vector<TopoDS_Shape> whole = boolean_pieces(*again, inputs, again_measured);
      if (whole.size() == 1 && BRepCheck_Analyzer(whole[0]).IsValid()) {
        algo = std::move(again);
        pieces = whole;
        measured = again_measured;
        tolerant = true;
      }
    }
    Outcome out;
    out.inputs = {target, tool};
    out.keep_input = {keep_target, keep_tool};
    out.tool_faces_only = true;
    out.history = algo->History();
    out.pieces = pieces;
    bool touched = false;   // did the tool change the target at all?
    for (TopExp_Explorer ex(a, TopAbs_FACE); ex.More() && !touched; ex.Next())
      touched = out.history->IsRemoved(ex.Current()) || !out.history->Modified(ex.Current()).IsEmpty();
    for (TopExp_Explorer ex(b, TopAbs_FACE); ex.More() && !touched; ex.Next())
      touched = !out.history->IsRemoved(ex.Current());
    if (out.pieces.empty())
      fail(op == Op::intersect ? UF_err_no_intersection : UF_err_modeling_failed, "nothing would be left");
    if (!touched) fail(UF_err_no_intersection, "the tool does not meet the target");
    if (op == Op::unite && out.pieces.size() > 1) fail(kErrUniteSeveralPieces, "the bodies stay apart");
    if (op == Op::unite) {
      // A united body has no seams between faces on one surface where the
      // target meets the tool: such faces become one. Faces that both come
      // from the target (or both from the tool) stay as they were.
      ShapeUpgrade_UnifySameDomain unify(out.pieces[0], Standard_True, Standard_True, Standard_False);
      unify.KeepShapes(seams_within_inputs(out.pieces[0], a, b, *out.history));
      unify.Build();
      out.history->Merge(unify.History());
      out.pieces = {unify.Shape()};
    }
    // the exact Boolean builder's results are sound; a tolerant one's are checked
    tag_t feature = record(op_name(op), out, tolerant);
    for (tag_t body : {target, tool})
      if (const Object* o = session().find(body); o && is_body(*o)) body_payload(body).take_measures(measured.faces, measured.measures);
    return feature;
  });
}

// ---- tools for trims and splits

struct Tool {
  std::vector<TopoDS_Face> faces;
};

Tool tool_for(tag_t tool, const TopoDS_Shape& around) {
  const Object* o = session().find(tool);
  if (!o) fail(session().was_issued(tool) ? UF_err_object_deleted : UF_err_invalid_tag, "no such tool");
  Tool t;
  if (o->as<PlanePayload>()) {
    t.faces.push_back(TopoDS::Face(shape_of(tool, &around)));
  } else if (is_face(*o) && body_payload(body_of(tool)).is_solid()) {
    t.faces.push_back(face_shape(tool));
  } else if (is_face(*o) || (is_body(*o) && !body_payload(tool).is_solid())) {
    // A face of a sheet cuts with the whole sheet, so that a sewn sheet
    // cuts as one tool.
    tool = body_of(tool);
    for (TopExp_Explorer ex(body_payload(tool).shape(), TopAbs_FACE); ex.More(); ex.Next())
      t.faces.push_back(TopoDS::Face(ex.Current()));
  } else {
    fail(UF_err_wrong_object_type, "a trim tool is a plane, datum plane, face or sheet");
  }
  return t;
}

// Splits one shape by the tool faces; the history covers the shape's faces.
struct Split {
  std::vector<TopoDS_Shape> pieces;
  Handle(BRepTools_History) history;
  TopTools_IndexedMapOfShape tool_images;   // faces of the pieces that lie on the tool
};

Split split_by(const TopoDS_Shape& s, const Tool& tool) {
  BRepAlgoAPI_Splitter sp;
  TopTools_ListOfShape args, tools;
  args.Append(s);
  for (auto& f : tool.faces) tools.Append(f);
  sp.SetArguments(args);
  sp.SetTools(tools);
  sp.SetRunParallel(Standard_False);
  sp.Build();
  if (!sp.IsDone() || sp.HasErrors()) fail(UF_err_modeling_failed, "the kernel could not cut the body");
  Split r;
  r.history = sp.History();
  r.pieces = pieces_of(sp.Shape());
  for (auto& f : tool.faces) {
    const TopTools_ListOfShape& m = r.history->Modified(f);
    for (TopTools_ListIteratorOfListOfShape it(m); it.More(); it.Next()) r.tool_images.Add(it.Value());
    if (m.IsEmpty()) r.tool_images.Add(f);
  }
  return r;
}

bool project_on_surface(const gp_Pnt& p, const TopoDS_Face& face, gp_Pnt& q, double& u, double& v);

// +1 when the piece lies on the side the tool's normal points to, -1 behind
// it, 0 when it has no face on the tool.
int side_of(const TopoDS_Shape& piece, const Split& sp, const Tool& tool) {
  for (TopExp_Explorer ex(piece, TopAbs_FACE); ex.More(); ex.Next()) {
    if (!sp.tool_images.Contains(ex.Current())) continue;
    TopoDS_Face f = TopoDS::Face(ex.Current());
    double u0, u1, v0, v1;
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    // A point well inside the face (the middle of its parameters may lie in a hole).
    gp_Pnt2d uv((u0 + u1) / 2, (v0 + v1) / 2);
    BRepClass_FaceClassifier cls(f, uv, 1e-7);
    if (cls.State() != TopAbs_IN) {
      bool found = false;
      for (int i = 1; i < 10 && !found; ++i)
        for (int j = 1; j < 10 && !found; ++j) {
          gp_Pnt2d q(u0 + (u1 - u0) * i / 10, v0 + (v1 - v0) * j / 10);
          BRepClass_FaceClassifier c2(f, q, 1e-7);
          if (c2.State() == TopAbs_IN) {
            uv = q;
            found = true;
          }
        }
    }
    FaceEval e = eval_face(f, uv.X(), uv.Y());   // the piece's outward normal
    for (auto& tf : tool.faces) {
      gp_Pnt on;
      double tu, tv;
      if (!project_on_surface(e.point, tf, on, tu, tv) || on.Distance(e.point) > 1e-4) continue;
      FaceEval te = eval_face(tf, tu, tv);
      double dot = e.normal.Dot(te.normal);
      if (std::fabs(dot) < 1e-6) continue;
      // Outward normal along the tool's: the piece is behind the tool.
      return dot > 0 ? -1 : 1;
    }
  }
  return 0;
}

// For a tool that did not split the body: +1 when the whole body lies on the
// side the tool's normal points to, -1 when it lies wholly behind, 0 when
// the tool is not one plane or the body reaches to both sides (a face that
// cuts into it without cutting it through). Vertices and points along every
// edge are tested, so that an arc bulging across the plane counts.
int whole_side_of(const TopoDS_Shape& body, const Tool& tool) {
  if (tool.faces.empty()) return 0;
  gp_Pnt origin;
  gp_Dir normal;
  for (size_t i = 0; i < tool.faces.size(); ++i) {
    BRepAdaptor_Surface s(tool.faces[i], Standard_False);
    if (s.GetType() != GeomAbs_Plane) return 0;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(tool.faces[i], u0, u1, v0, v1);
    FaceEval e = eval_face(tool.faces[i], (u0 + u1) / 2, (v0 + v1) / 2, 0);
    if (i == 0) {
      origin = e.point;
      normal = e.normal;
    } else if (!e.normal.IsParallel(normal, 1e-9) || std::fabs(gp_Vec(origin, e.point).Dot(gp_Vec(normal))) > 1e-6) {
      return 0;   // a sheet of several planes
    }
  }
  const double tol = 1e-4;
  bool ahead = false, behind = false;
  auto take = [&](const gp_Pnt& p) {
    double d = gp_Vec(origin, p).Dot(gp_Vec(normal));
    if (d > tol) ahead = true;
    if (d < -tol) behind = true;
  };
  for (TopExp_Explorer ex(body, TopAbs_VERTEX); ex.More(); ex.Next()) take(BRep_Tool::Pnt(TopoDS::Vertex(ex.Current())));
  for (TopExp_Explorer ex(body, TopAbs_EDGE); ex.More(); ex.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
    if (BRep_Tool::Degenerated(edge)) continue;
    BRepAdaptor_Curve c(edge);
    GCPnts_UniformAbscissa ua(c, 17, c.FirstParameter(), c.LastParameter());
    if (!ua.IsDone()) continue;
    for (int i = 1; i <= ua.NbPoints(); ++i) take(c.Value(ua.Parameter(i)));
  }
  if (ahead == behind) return 0;
  return ahead ? 1 : -1;
}

// Whether the tool meets the body (touches or enters it).
bool tool_meets(const TopoDS_Shape& body, const Tool& tool) {
  for (auto& f : tool.faces) {
    BRepExtrema_DistShapeShape d(body, f, Extrema_ExtFlag_MIN);
    if (d.IsDone() && d.NbSolution() > 0 && d.Value() <= 1e-4) return true;
  }
  return false;
}

// ---- extrusion inputs

std::vector<TopoDS_Face> faces_from_curves(const std::vector<TopoDS_Edge>& edges, std::vector<TopoDS_Wire>& open) {
  Handle(TopTools_HSequenceOfShape) in = new TopTools_HSequenceOfShape;
  for (auto& e : edges) in->Append(e);
  Handle(TopTools_HSequenceOfShape) wires;
  ShapeAnalysis_FreeBounds::ConnectEdgesToWires(in, 1e-4, Standard_False, wires);
  std::vector<std::pair<double, TopoDS_Face>> closed;
  for (int i = 1; i <= wires->Length(); ++i) {
    TopoDS_Wire w = TopoDS::Wire(wires->Value(i));
    if (!BRep_Tool::IsClosed(w)) {
      open.push_back(w);
      continue;
    }
    BRepBuilderAPI_MakeFace mf(w, Standard_True);
    if (!mf.IsDone()) fail(UF_err_geometry_invalid, "a closed loop of curves is not planar");
    GProp_GProps g;
    BRepGProp::SurfaceProperties(mf.Face(), g);
    closed.push_back({g.Mass(), mf.Face()});
  }
  // Loops inside a larger loop are its holes.
  std::sort(closed.begin(), closed.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::vector<TopoDS_Face> outers;
  std::vector<std::vector<TopoDS_Wire>> holes;
  for (auto& [area, face] : closed) {
    TopoDS_Wire w = BRepTools::OuterWire(face);
    TopoDS_Vertex v = TopExp::FirstVertex(TopoDS::Edge(TopExp_Explorer(w, TopAbs_EDGE).Current()));
    gp_Pnt p = BRep_Tool::Pnt(v);
    bool placed = false;
    for (size_t k = 0; k < outers.size() && !placed; ++k) {
      GeomAPI_ProjectPointOnSurf proj(p, BRep_Tool::Surface(outers[k]));
      if (proj.NbPoints() == 0 || proj.LowerDistance() > 1e-4) continue;
      double u, vv;
      proj.LowerDistanceParameters(u, vv);
      BRepClass_FaceClassifier cls(outers[k], gp_Pnt2d(u, vv), 1e-6);
      if (cls.State() == TopAbs_IN) {
        holes[k].push_back(w);
        placed = true;
      }
    }
    if (!placed) {
      outers.push_back(face);
      holes.emplace_back();
    }
  }
  std::vector<TopoDS_Face> out;
  for (size_t k = 0; k < outers.size(); ++k) {
    BRepBuilderAPI_MakeFace mf(outers[k]);
    for (auto& h : holes[k]) mf.Add(TopoDS::Wire(h.Reversed()));
    TopoDS_Face f = mf.Face();
    BRepLib::BuildCurves3d(f);
    out.push_back(f);
  }
  return out;
}

TopoDS_Edge curve_edge(tag_t t) {
  TopoDS_Shape s = shape_of(t);
  if (s.ShapeType() != TopAbs_EDGE) fail(UF_err_wrong_object_type, "not an edge or curve");
  return TopoDS::Edge(s);
}

std::vector<TopoDS_Face> faces_of_string(UF_STRING_p_t str) {
  if (!str || str->num <= 0 || !str->string || !str->id) fail(UF_err_bad_parameter_number_1, "no curves");
  std::vector<TopoDS_Edge> edges;
  int at = 0;
  for (int i = 0; i < str->num; ++i) {
    if (str->string[i] <= 0) fail(UF_err_bad_parameter_number_1, "an empty string of curves");
    for (int k = 0; k < str->string[i]; ++k) edges.push_back(curve_edge(str->id[at++]));
  }
  std::vector<TopoDS_Wire> open;
  auto faces = faces_from_curves(edges, open);
  if (!open.empty() || faces.empty()) fail(UF_err_geometry_invalid, "the curves do not close");
  return faces;
}

// Sheet faces of a body or a face, for offsets and thickening.
TopoDS_Shape sheet_shape(tag_t t) {
  const Object& o = object_of(t);
  if (is_face(o)) return face_shape(t);
  if (is_body(o) && !body_payload(t).is_solid()) return body_payload(t).shape();
  fail(UF_err_wrong_object_type, "not a sheet");
}

tag_t face_offset(const std::vector<tag_t>& faces, const std::vector<double>& offsets, const char* name) {
  Outcome out = offset_outcome(faces, offsets);
  tag_t feat = kernel(name, [&] { return record(name, out, false); });   // checked when worked out
  // Kept so that an earlier feature of the body can be taken away and this
  // one made again on what is left.
  auto f = std::make_shared<FeaturePayload>(*session().get(feat).as<FeaturePayload>());
  f->recipe_faces = faces;
  f->recipe_offsets = offsets;
  // The feature's faces are the faces it moved (they keep their tags); its
  // neighbours, re-bounded by the move, stay the faces they were.
  std::vector<tag_t> moved;
  for (tag_t t : f->faces)
    if (std::find(faces.begin(), faces.end(), t) != faces.end()) moved.push_back(t);
  f->faces = moved;
  session().set_payload(feat, f);
  return feat;
}

// The nearest point of the face's surface to p, searched over the face's
// parameter range widened generously (an infinite surface has no range the
// projection could search whole).
bool project_on_surface(const gp_Pnt& p, const TopoDS_Face& face, gp_Pnt& q, double& u, double& v) {
  Handle(Geom_Surface) s = BRep_Tool::Surface(face);
  double u0, u1, v0, v1;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  double su0, su1, sv0, sv1;
  s->Bounds(su0, su1, sv0, sv1);
  // At least 10 m either way: a tool made far beyond a face (a long cylinder
  // replaced by a short bore) still finds its points on the face's surface.
  double wu = std::max((u1 - u0) * 10, 1e4), wv = std::max((v1 - v0) * 10, 1e4);
  if (s->IsUPeriodic()) { u0 = su0; u1 = su1; }
  else { u0 = std::max(su0, u0 - wu); u1 = std::min(su1, u1 + wu); }
  if (s->IsVPeriodic()) { v0 = sv0; v1 = sv1; }
  else { v0 = std::max(sv0, v0 - wv); v1 = std::min(sv1, v1 + wv); }
  GeomAPI_ProjectPointOnSurf proj(p, s, u0, u1, v0, v1);
  if (proj.NbPoints() == 0) return false;
  q = proj.NearestPoint();
  proj.LowerDistanceParameters(u, v);
  return true;
}

// Signed distance along the face's outward normal from the face to the
// replacement's surface, when the replacement is a parallel plane or a
// surface about the same axis or centre; fails otherwise.
double replace_distance(const TopoDS_Face& f, const TopoDS_Face& by, bool reverse) {
  BRepAdaptor_Surface a(f), b(by);
  double u0, u1, v0, v1;
  BRepTools::UVBounds(f, u0, u1, v0, v1);
  FaceEval e = eval_face(f, (u0 + u1) / 2, (v0 + v1) / 2);
  gp_Pnt q;
  double pu, pv;
  if (!project_on_surface(e.point, by, q, pu, pv))
    fail(UF_err_modeling_failed, "the replacement surface does not face the face");
  double d = gp_Vec(e.point, q).Dot(gp_Vec(e.normal));
  if (reverse) d = -d;
  // The surfaces must stay parallel across the face: check a few points.
  for (double s : {0.1, 0.9}) {
    for (double t : {0.1, 0.9}) {
      FaceEval k = eval_face(f, u0 + (u1 - u0) * s, v0 + (v1 - v0) * t);
      gp_Pnt moved = k.point.Translated(d * gp_Vec(k.normal));
      gp_Pnt q2;
      if (!project_on_surface(moved, by, q2, pu, pv) || q2.Distance(moved) > 1e-3)
        fail(UF_err_modeling_failed, "replacing by a surface that is not parallel to the face is not done here");
    }
  }
  return d;
}

std::vector<tag_t> edges_arg(uf_list_p_t list, tag_t& body) {
  std::vector<tag_t> edges = list_tags(list);
  if (edges.empty()) fail(UF_err_bad_parameter_number_2, "no edges");
  body = NULL_TAG;
  for (tag_t e : edges) {
    edge_shape(e);
    tag_t b = body_of(e);
    if (body != NULL_TAG && b != body) fail(UF_err_bad_parameter_number_2, "edges of several bodies");
    body = b;
  }
  return edges;
}

tag_t finish_local_op(const char* name, tag_t body, BRepBuilderAPI_MakeShape& algo) {
  algo.Build();
  if (!algo.IsDone()) fail(UF_err_modeling_failed, std::string(name) + " failed");
  Outcome out;
  out.inputs = {body};
  TopTools_ListOfShape args;
  args.Append(body_payload(body).shape());
  out.history = new BRepTools_History(args, algo);
  out.pieces = pieces_of(algo.Shape());
  if (out.pieces.size() != 1) fail(UF_err_modeling_failed, std::string(name) + " breaks the body");
  return record(name, out);
}

tag_t plane_object(int type, const double point[3], const double normal[3]) {
  need(point, UF_err_bad_parameter_number_1);
  auto p = std::make_shared<PlanePayload>();
  p->origin = gp_Pnt(point[0], point[1], point[2]);
  p->normal = direction(normal, UF_err_bad_parameter_number_2);
  Part& part = session().require_work_part();
  Object o;
  o.type = type;
  o.disp.layer = part.state.work_layer;
  o.payload = p;
  return session().add(part, std::move(o));
}

}  // namespace

}  // namespace kx::geom

using namespace kx;
using namespace kx::geom;

// ---- primitives

namespace {

tag_t primitive(UF_FEATURE_SIGN sign, tag_t target, const char* name, const TopoDS_Shape& shape) {
  if (sign == UF_NULLSIGN) return new_body_feature(name, shape);
  if (target == NULL_TAG) fail(UF_err_not_supported, "a signed primitive needs its target body");
  solid_body_arg(target, 2);
  Part& part = part_of(target);
  // The primitive becomes a temporary body, then the tool of the Boolean.
  tag_t tool = add_body(part, shape);
  Op op = sign == UF_POSITIVE ? Op::unite : sign == UF_NEGATIVE ? Op::subtract : Op::intersect;
  try {
    return boolean(op, target, tool, false, false);
  } catch (...) {
    for (tag_t t : body_payload(tool).faces()) session().erase(t);
    for (tag_t t : body_payload(tool).edges()) session().erase(t);
    session().erase(tool);
    throw;
  }
}

}  // namespace

int UF_MODL_create_block1(UF_FEATURE_SIGN sign, double corner[3], char* edge_len[3], tag_t* feature) {
  return gapi("UF_MODL_create_block1", [&] {
    need(corner, UF_err_bad_parameter_number_2);
    need(edge_len, UF_err_bad_parameter_number_3);
    need(feature, UF_err_bad_parameter_number_4);
    double len[3];
    for (int i = 0; i < 3; ++i) len[i] = positive(edge_len[i], UF_err_bad_parameter_number_3);
    double o[3], m[9];
    wcs(o, m);
    gp_Ax2 ax(gp_Pnt(corner[0], corner[1], corner[2]), gp_Dir(m[6], m[7], m[8]), gp_Dir(m[0], m[1], m[2]));
    TopoDS_Shape box = kernel("block", [&] { return BRepPrimAPI_MakeBox(ax, len[0], len[1], len[2]).Shape(); });
    if (sign != UF_NULLSIGN) fail(UF_err_not_supported, "a block is made as a new body");
    *feature = new_body_feature("BLOCK", box);
  });
}

int UF_MODL_create_cylinder(UF_FEATURE_SIGN sign, tag_t target, double origin[3], char* height, char* diam,
                            double dir[3], tag_t* feature) {
  return gapi("UF_MODL_create_cylinder", [&] {
    need(origin, UF_err_bad_parameter_number_3);
    need(feature, UF_err_bad_parameter_number_7);
    double h = positive(height, UF_err_bad_parameter_number_4);
    double d = positive(diam, UF_err_bad_parameter_number_5);
    gp_Ax2 ax(gp_Pnt(origin[0], origin[1], origin[2]), direction(dir, UF_err_bad_parameter_number_6));
    TopoDS_Shape s = kernel("cylinder", [&] { return BRepPrimAPI_MakeCylinder(ax, d / 2, h).Shape(); });
    *feature = primitive(sign, target, "CYLINDER", s);
  });
}

int UF_MODL_create_cyl1(UF_FEATURE_SIGN sign, double origin[3], char* height, char* diam, double dir[3],
                        tag_t* feature) {
  return UF_MODL_create_cylinder(sign, NULL_TAG, origin, height, diam, dir, feature);
}

int UF_MODL_create_cone1(UF_FEATURE_SIGN sign, double origin[3], char* height, char* diam[2], double dir[3],
                         tag_t* feature) {
  return gapi("UF_MODL_create_cone1", [&] {
    need(origin, UF_err_bad_parameter_number_2);
    need(diam, UF_err_bad_parameter_number_4);
    need(feature, UF_err_bad_parameter_number_6);
    double h = positive(height, UF_err_bad_parameter_number_3);
    double d0 = parse_number(diam[0], UF_err_bad_parameter_number_4);
    double d1 = parse_number(diam[1], UF_err_bad_parameter_number_4);
    if (d0 < 0 || d1 < 0 || (d0 == 0 && d1 == 0) || d0 == d1) fail(UF_err_bad_parameter_number_4, "not a cone");
    gp_Ax2 ax(gp_Pnt(origin[0], origin[1], origin[2]), direction(dir, UF_err_bad_parameter_number_5));
    TopoDS_Shape s = kernel("cone", [&] { return BRepPrimAPI_MakeCone(ax, d0 / 2, d1 / 2, h).Shape(); });
    *feature = primitive(sign, NULL_TAG, "CONE", s);
  });
}

int UF_MODL_create_sphere(UF_FEATURE_SIGN sign, tag_t target, double center[3], char* diam, tag_t* feature) {
  return gapi("UF_MODL_create_sphere", [&] {
    need(center, UF_err_bad_parameter_number_3);
    need(feature, UF_err_bad_parameter_number_5);
    double d = positive(diam, UF_err_bad_parameter_number_4);
    gp_Pnt c(center[0], center[1], center[2]);
    TopoDS_Shape s = kernel("sphere", [&] { return BRepPrimAPI_MakeSphere(c, d / 2).Shape(); });
    *feature = primitive(sign, target, "SPHERE", s);
  });
}

int UF_MODL_create_sphere1(UF_FEATURE_SIGN sign, double center[3], char* diam, tag_t* feature) {
  return UF_MODL_create_sphere(sign, NULL_TAG, center, diam, feature);
}

int UF_MODL_create_torus(UF_FEATURE_SIGN sign, double center[3], double axis[3], char* major_radius,
                         char* minor_radius, tag_t* feature) {
  return gapi("UF_MODL_create_torus", [&] {
    need(center, UF_err_bad_parameter_number_2);
    need(feature, UF_err_bad_parameter_number_6);
    double R = positive(major_radius, UF_err_bad_parameter_number_4);
    double r = positive(minor_radius, UF_err_bad_parameter_number_5);
    if (r >= R) fail(UF_err_bad_parameter_number_5, "the minor radius must be below the major");
    gp_Ax2 ax(gp_Pnt(center[0], center[1], center[2]), direction(axis, UF_err_bad_parameter_number_3));
    TopoDS_Shape s = kernel("torus", [&] { return BRepPrimAPI_MakeTorus(ax, R, r).Shape(); });
    *feature = primitive(sign, NULL_TAG, "TORUS", s);
  });
}

// ---- extrusion

namespace {

// The side faces of a prism drawn in by the taper (degrees): the profile's
// own plane is where the section stays as drawn, so a positive taper makes
// the section smaller along the direction and larger against it, holes
// growing as the outline shrinks.
TopoDS_Shape drafted_sides(BRepPrimAPI_MakePrism& prism, const TopoDS_Shape& profile, const gp_Dir& dir,
                           double taper_degrees) {
  TopExp_Explorer first_vertex(profile, TopAbs_VERTEX);
  if (!first_vertex.More()) fail(UF_err_geometry_invalid, "the profile has no vertices");
  gp_Pln neutral(BRep_Tool::Pnt(TopoDS::Vertex(first_vertex.Current())), dir);
  TopTools_MapOfShape caps;
  for (TopExp_Explorer ex(prism.FirstShape(), TopAbs_FACE); ex.More(); ex.Next()) caps.Add(ex.Current());
  for (TopExp_Explorer ex(prism.LastShape(), TopAbs_FACE); ex.More(); ex.Next()) caps.Add(ex.Current());
  BRepOffsetAPI_DraftAngle draft(prism.Shape());
  double angle = taper_degrees * M_PI / 180.0;
  for (TopExp_Explorer ex(prism.Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
    if (caps.Contains(ex.Current())) continue;
    draft.Add(TopoDS::Face(ex.Current()), dir, angle, neutral);
    if (!draft.AddDone()) fail(UF_err_modeling_failed, "a side of the profile cannot be tapered");
  }
  draft.Build();
  if (!draft.IsDone()) fail(UF_err_modeling_failed, "the taper closes the section or cannot be made");
  return draft.Shape();
}

}  // namespace

int UF_MODL_create_extruded(uf_list_p_t objects, char* taper_angle, char* limit[2], double[3], double dir[3],
                            UF_FEATURE_SIGN sign, uf_list_p_t* features) {
  return gapi("UF_MODL_create_extruded", [&] {
    need(limit, UF_err_bad_parameter_number_3);
    need(features, UF_err_bad_parameter_number_7);
    *features = nullptr;
    std::vector<tag_t> tags = list_tags(objects);
    if (tags.empty()) fail(UF_err_bad_parameter_number_1, "nothing to extrude");
    double taper = taper_angle ? parse_number(taper_angle, UF_err_bad_parameter_number_2) : 0.0;
    if (std::fabs(taper) < 1e-9) taper = 0.0;
    if (std::fabs(taper) >= 89.0) fail(UF_err_bad_parameter_number_2, "the taper angle must stay below 89 degrees");
    double a = parse_number(limit[0], UF_err_bad_parameter_number_3);
    double b = parse_number(limit[1], UF_err_bad_parameter_number_3);
    if (std::fabs(b - a) < 1e-9) fail(UF_err_bad_parameter_number_3, "the limits are equal");
    gp_Dir d = direction(dir, UF_err_bad_parameter_number_5);
    if (sign != UF_NULLSIGN) fail(UF_err_not_supported, "an extrusion is made as a new body");
    std::vector<TopoDS_Shape> profiles;
    std::vector<TopoDS_Edge> edges;
    for (tag_t t : tags) {
      const Object& o = object_of(t);
      if (is_face(o)) profiles.push_back(face_shape(t));
      else if (is_body(o)) fail(UF_err_wrong_object_type, "extrude faces, edges or curves, not bodies");
      else edges.push_back(curve_edge(t));
    }
    kernel("extrude", [&] {
      if (!edges.empty()) {
        std::vector<TopoDS_Wire> open;
        for (auto& f : faces_from_curves(edges, open)) profiles.push_back(f);
        for (auto& w : open) profiles.push_back(w);
      }
      std::vector<tag_t> made;
      gp_Vec start = a * gp_Vec(d), span = (b - a) * gp_Vec(d);
      std::vector<TopoDS_Shape> bodies;
      for (auto& p : profiles) {
        gp_Trsf move;
        move.SetTranslation(start);
        TopoDS_Shape base = BRepBuilderAPI_Transform(p, move, Standard_True).Shape();
        BRepPrimAPI_MakePrism prism(base, span, Standard_True);
        if (!prism.IsDone()) fail(UF_err_modeling_failed, "the profile cannot be extruded");
        TopoDS_Shape body = prism.Shape();
        if (taper != 0.0) {
          if (p.ShapeType() != TopAbs_FACE) fail(UF_err_not_supported, "only a closed profile can be tapered");
          body = drafted_sides(prism, p, d, taper);
        }
        require_valid(body, "extrude");
        bodies.push_back(body);
      }
      for (auto& s : bodies) made.push_back(new_body_feature("EXTRUDE", s));
      *features = make_list(made);
      return 0;
    });
  });
}

// ---- Booleans

int UF_MODL_unite_bodies(tag_t target, tag_t tool) {
  return gapi("UF_MODL_unite_bodies", [&] { boolean(Op::unite, target, tool, false, false); });
}
int UF_MODL_subtract_bodies(tag_t target, tag_t tool) {
  return gapi("UF_MODL_subtract_bodies", [&] { boolean(Op::subtract, target, tool, false, false); });
}
int UF_MODL_intersect_bodies(tag_t target, tag_t tool) {
  return gapi("UF_MODL_intersect_bodies", [&] { boolean(Op::intersect, target, tool, false, false); });
}

#define KX_RETAINED(NAME, OP)                                                                      \
  int NAME(tag_t target, tag_t tool, logical retain_target, logical retain_tool, tag_t* feature) { \
    return gapi(#NAME, [&] {                                                                        \
      tag_t f = boolean(OP, target, tool, retain_target != 0, retain_tool != 0);                   \
      if (feature) *feature = f;                                                                   \
    });                                                                                            \
  }
KX_RETAINED(UF_MODL_unite_bodies_with_retained_options, Op::unite)
KX_RETAINED(UF_MODL_subtract_bodies_with_retained_options, Op::subtract)
KX_RETAINED(UF_MODL_intersect_bodies_with_retained_options, Op::intersect)
#undef KX_RETAINED

int UF_MODL_operations(tag_t target, tag_t tool, UF_FEATURE_SIGN sign) {
  return gapi("UF_MODL_operations", [&] {
    switch (sign) {
      case UF_POSITIVE: boolean(Op::unite, target, tool, false, false); break;
      case UF_NEGATIVE: boolean(Op::subtract, target, tool, false, false); break;
      case UF_UNSIGNED: boolean(Op::intersect, target, tool, false, false); break;
      default: fail(UF_err_bad_parameter_number_3, "no Boolean for this sign");
    }
  });
}

// ---- trim and split

TopoDS_Shape kx::geom::sheet_of_faces(const std::vector<TopoDS_Face>& faces) {
  if (faces.size() == 1) return faces[0];
  TopoDS_Shell shell;
  BRep_Builder builder;
  builder.MakeShell(shell);
  for (auto& f : faces) builder.Add(shell, f);
  return shell;
}

// The side of the tool a piece of a sheet lies on: +1 where the tool's
// normal points, -1 behind, 0 when it cannot be told (a piece on the tool).
int sheet_piece_side(const TopoDS_Face& piece, const Tool& tool) {
  double u0, u1, v0, v1;
  BRepTools::UVBounds(piece, u0, u1, v0, v1);
  gp_Pnt2d uv((u0 + u1) / 2, (v0 + v1) / 2);
  for (int i = 1; i < 10; ++i) {
    BRepClass_FaceClassifier cls(piece, uv, 1e-7);
    if (cls.State() == TopAbs_IN) break;
    uv = gp_Pnt2d(u0 + (u1 - u0) * i / 10, v0 + (v1 - v0) * (10 - i) / 10);
  }
  gp_Pnt p = eval_face(piece, uv.X(), uv.Y(), 0).point;
  double best = -1;
  int side = 0;
  for (auto& tf : tool.faces) {
    gp_Pnt on;
    double tu, tv;
    if (!project_on_surface(p, tf, on, tu, tv)) continue;
    double d = on.Distance(p);
    if (best >= 0 && d >= best) continue;
    best = d;
    double along = gp_Vec(on, p).Dot(gp_Vec(eval_face(tf, tu, tv, 0).normal));
    side = along > 1e-7 ? 1 : along < -1e-7 ? -1 : 0;
  }
  return side;
}

// A sheet trimmed by the tool: its faces cut along the tool, the pieces on
// the side taken away dropped; the rest stays one sheet with the body's tag.
tag_t trim_sheet_body(tag_t target, const BodyPayload& b, const Tool& t, int keep_side) {
  Split sp = split_by(b.shape(), t);
  std::vector<TopoDS_Face> all, kept;
  for (TopExp_Explorer ex(sp.pieces.empty() ? b.shape() : sp.pieces[0], TopAbs_FACE); ex.More(); ex.Next())
    all.push_back(TopoDS::Face(ex.Current()));
  for (size_t i = 1; i < sp.pieces.size(); ++i)
    for (TopExp_Explorer ex(sp.pieces[i], TopAbs_FACE); ex.More(); ex.Next()) all.push_back(TopoDS::Face(ex.Current()));
  for (auto& f : all)
    if (sheet_piece_side(f, t) != -keep_side) kept.push_back(f);
  if (kept.empty()) fail(UF_err_modeling_failed, "nothing would be left of the sheet");
  if (kept.size() == all.size() && !tool_meets(b.shape(), t))
    fail(UF_err_trim_misses_body, "the tool does not meet the sheet");
  Outcome out;
  out.inputs = {target};
  out.history = sp.history;
  out.pieces = {sheet_of_faces(kept)};
  return record("TRIM_BODY", out, true);
}

int UF_MODL_trim_body(tag_t target, tag_t tool, int direction_flag, tag_t* feature) {
  return gapi("UF_MODL_trim_body", [&] {
    solid_body_arg(target, 1);
    if (direction_flag != 0 && direction_flag != 1) fail(UF_err_bad_parameter_number_3, "direction flag is 0 or 1");
    const BodyPayload& b = body_payload(target);
    Tool t = tool_for(tool, b.shape());
    if (!b.is_solid()) {
      tag_t f = kernel("TRIM", [&] { return trim_sheet_body(target, b, t, direction_flag == 0 ? -1 : 1); });
      if (feature) *feature = f;
      return;
    }
    tag_t f = kernel("TRIM", [&] {
      Split sp = split_by(b.shape(), t);
      // Flag 0 takes away what lies on the normal's side.
      int keep_side = direction_flag == 0 ? -1 : 1;
      Outcome out;
      out.inputs = {target};
      if (sp.pieces.size() < 2) {
        if (!tool_meets(b.shape(), t)) fail(UF_err_trim_misses_body, "the tool does not meet the body");
        int side = whole_side_of(b.shape(), t);
        if (side == 0) fail(UF_err_no_intersection, "the tool does not cut the body through");
        if (side != keep_side) fail(UF_err_modeling_failed, "nothing would be left of the body");
        // The plane lies against the body on the side taken away: nothing
        // to take, the body stays as it is (every face keeps its tag).
        out.pieces = {b.shape()};
        return record("TRIM_BODY", out, false);
      }
      out.history = sp.history;
      for (auto& p : sp.pieces)
        if (side_of(p, sp, t) == keep_side) out.pieces.push_back(p);
      if (out.pieces.empty()) fail(UF_err_modeling_failed, "nothing would be left of the body");
      if (out.pieces.size() > 1) fail(UF_err_trim_several_bodies, "the trim would leave several bodies");
      require_inside_its_box(out.pieces[0], "TRIM_BODY");
      return record("TRIM_BODY", out, false);
    });
    if (feature) *feature = f;
  });
}

int UF_MODL_split_body(int num_bodies, tag_t* bodies, tag_t tool, int* num_split, tag_t** split_bodies) {
  return gapi("UF_MODL_split_body", [&] {
    if (num_bodies <= 0 || !bodies) fail(UF_err_bad_parameter_number_1, "no bodies");
    need(num_split, UF_err_bad_parameter_number_4);
    need(split_bodies, UF_err_bad_parameter_number_5);
    *num_split = 0;
    *split_bodies = nullptr;
    for (int i = 0; i < num_bodies; ++i) solid_body_arg(bodies[i], 2);
    // Work everything out first, so that a failure leaves every body as it was.
    std::vector<Outcome> outs;
    kernel("SPLIT", [&] {
      for (int i = 0; i < num_bodies; ++i) {
        const BodyPayload& b = body_payload(bodies[i]);
        Tool t = tool_for(tool, b.shape());
        Split sp = split_by(b.shape(), t);
        Outcome out;
        out.inputs = {bodies[i]};
        out.history = sp.history;
        out.pieces = sp.pieces;
        outs.push_back(out);
      }
      return 0;
    });
    bool cut = std::any_of(outs.begin(), outs.end(), [](const Outcome& o) { return o.pieces.size() > 1; });
    if (!cut) fail(UF_err_no_intersection, "the tool does not cut any body");
    std::vector<tag_t> all;
    for (auto& out : outs) {
      if (out.pieces.size() < 2) {
        all.push_back(out.inputs[0]);
        continue;
      }
      Part& part = part_of(out.inputs[0]);
      auto before = snapshot(out.inputs);
      Applied a = apply(part, out);
      add_feature(part, "SPLIT_BODY", a.bodies[0], false, a, std::move(before));
      all.insert(all.end(), a.bodies.begin(), a.bodies.end());
    }
    auto* mem = static_cast<tag_t*>(std::malloc(all.size() * sizeof(tag_t)));
    if (!mem) fail(UF_err_memory);
    std::copy(all.begin(), all.end(), mem);
    *num_split = static_cast<int>(all.size());
    *split_bodies = mem;
  });
}

// ---- face operations

int UF_MODL_create_face_offset(char* offset, uf_list_p_t faces, tag_t* feature) {
  return gapi("UF_MODL_create_face_offset", [&] {
    double d = parse_number(offset, UF_err_bad_parameter_number_1);
    std::vector<tag_t> f = list_tags(faces);
    tag_t feat = face_offset(f, std::vector<double>(f.size(), d), "OFFSET");
    if (feature) *feature = feat;
  });
}

int UF_MODL_create_replace_face(tag_t* faces, int num_faces, tag_t* free_faces, int num_free, tag_t replacement,
                                logical reverse, tag_t* feature) {
  return gapi("UF_MODL_create_replace_face", [&] {
    std::vector<tag_t> all;
    if (num_faces <= 0 || !faces) fail(UF_err_bad_parameter_number_1, "no faces to replace");
    for (int i = 0; i < num_faces; ++i) all.push_back(faces[i]);
    for (int i = 0; i < num_free && free_faces; ++i)
      if (std::find(all.begin(), all.end(), free_faces[i]) == all.end()) all.push_back(free_faces[i]);
    TopoDS_Face by = face_shape(replacement);
    std::vector<double> offsets;
    bool parallel = true;
    try {
      kernel("REPLACE_FACE", [&] {
        // A face that lies on the replacement's surface within the offset's
        // own tolerance stays as it is: an offset that small is noise of
        // the surfaces' data, and the kernel refuses it (a tool cone made
        // from a drill point's cone data, moved by 2e-7 towards its apex).
        for (tag_t f : all) {
          const double d = replace_distance(face_shape(f), by, reverse != 0);
          offsets.push_back(std::fabs(d) <= kOffsetTolerance ? 0.0 : d);
        }
        return 0;
      });
    } catch (const Error&) {
      // A plane at an angle to the faces takes their place through the
      // columns they sweep; anything else stays refused.
      if (BRepAdaptor_Surface(by).GetType() != GeomAbs_Plane) throw;
      parallel = false;
    }
    tag_t feat = parallel ? face_offset(all, offsets, "REPLACE_FACE")
                          : kernel("REPLACE_FACE", [&] {
                              return record("REPLACE_FACE", plane_replace_outcome(all, by, reverse != 0), false);
                            });
    // The feature's faces are the faces on the replacement (they keep the
    // replaced faces' tags); the neighbours it extended stay what they were.
    if (!parallel) {
      auto f = std::make_shared<FeaturePayload>(*session().get(feat).as<FeaturePayload>());
      std::vector<tag_t> on_it;
      for (tag_t t : f->faces)
        if (std::find(all.begin(), all.end(), t) != all.end()) on_it.push_back(t);
      if (!on_it.empty()) f->faces = on_it;
      session().set_payload(feat, f);
    }
    if (feature) *feature = feat;
  });
}

int UF_MODL_create_enlarge(tag_t face, int type, char* percent[4], double, tag_t* feature) {
  return gapi("UF_MODL_create_enlarge", [&] {
    need(percent, UF_err_bad_parameter_number_3);
    need(feature, UF_err_bad_parameter_number_5);
    if (type != 0 && type != 1) fail(UF_err_bad_parameter_number_2, "extension type is 0 or 1");
    double pc[4];
    for (int i = 0; i < 4; ++i) {
      pc[i] = parse_number(percent[i], UF_err_bad_parameter_number_3);
      if (pc[i] < 0) fail(UF_err_bad_parameter_number_3, "negative percentage");
    }
    TopoDS_Face f = face_shape(face);
    *feature = kernel("ENLARGE", [&] {
      Handle(Geom_Surface) s = BRep_Tool::Surface(f);
      double u0, u1, v0, v1;
      BRepTools::UVBounds(f, u0, u1, v0, v1);
      double du = u1 - u0, dv = v1 - v0;
      u0 -= du * pc[0] / 100;
      u1 += du * pc[1] / 100;
      v0 -= dv * pc[2] / 100;
      v1 += dv * pc[3] / 100;
      // A closed direction cannot grow past its period. A whole period is
      // laid from the surface's own start, where the face is built closed
      // on a seam: from elsewhere it keeps two open edges along one line,
      // and a sheet grown across them folds back over itself.
      double su0, su1, sv0, sv1;
      s->Bounds(su0, su1, sv0, sv1);
      if (s->IsUPeriodic() && u1 - u0 >= s->UPeriod()) u0 = su0, u1 = su0 + s->UPeriod();
      if (s->IsVPeriodic() && v1 - v0 >= s->VPeriod()) v0 = sv0, v1 = sv0 + s->VPeriod();
      if (!s->IsUPeriodic()) { u0 = std::max(u0, su0); u1 = std::min(u1, su1); }
      if (!s->IsVPeriodic()) { v0 = std::max(v0, sv0); v1 = std::min(v1, sv1); }
      BRepBuilderAPI_MakeFace mf(s, u0, u1, v0, v1, Precision::Confusion());
      if (!mf.IsDone()) fail(UF_err_modeling_failed, "the face cannot be enlarged");
      TopoDS_Face sheet = mf.Face();
      if (f.Orientation() == TopAbs_REVERSED) sheet.Reverse();
      return new_body_feature("ENLARGE", sheet);
    });
  });
}

int UF_MODL_create_thicken_sheet(tag_t sheet, char* first_offset, char* second_offset, UF_FEATURE_SIGN sign,
                                 tag_t* feature) {
  return gapi("UF_MODL_create_thicken_sheet", [&] {
    need(feature, UF_err_bad_parameter_number_5);
    double a = parse_number(first_offset, UF_err_bad_parameter_number_2);
    double b = parse_number(second_offset, UF_err_bad_parameter_number_3);
    if (std::fabs(b - a) < 1e-9) fail(UF_err_bad_parameter_number_3, "no thickness");
    if (sign != UF_NULLSIGN) fail(UF_err_not_supported, "a thickened sheet is made as a new body");
    TopoDS_Shape s = sheet_shape(sheet);
    *feature = kernel("THICKEN", [&] {
      TopoDS_Shape base = s;
      if (std::fabs(a) > 1e-9) {
        BRepOffset_MakeOffset off;
        off.Initialize(s, a, 1e-6, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Arc);
        off.MakeOffsetShape();
        if (!off.IsDone()) fail(UF_err_modeling_failed, "the sheet cannot be offset");
        base = off.Shape();
      }
      BRepOffset_MakeOffset thick;
      thick.Initialize(base, b - a, 1e-6, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Arc,
                       Standard_True);
      thick.MakeOffsetShape();
      if (!thick.IsDone()) fail(UF_err_modeling_failed, "the sheet cannot be thickened");
      auto pieces = pieces_of(thick.Shape());
      if (pieces.size() != 1) fail(UF_err_modeling_failed, "thickening gives no single solid");
      return new_body_feature("THICKEN", pieces[0]);
    });
  });
}

int UF_MODL_surface_peel_copy(tag_t face, int, tag_t* sheet) {
  return gapi("UF_MODL_surface_peel_copy", [&] {
    need(sheet, UF_err_bad_parameter_number_3);
    TopoDS_Face f = face_shape(face);
    TopoDS_Shape copy = BRepBuilderAPI_Copy(f).Shape();
    require_valid(copy, "extract");
    *sheet = add_body(session().require_work_part(), copy);
  });
}

int UF_MODL_extract_face(tag_t face, int mode, tag_t* sheet) {
  return UF_MODL_surface_peel_copy(face, mode, sheet);
}

int UF_MODL_create_face_taper(tag_t face, double plane_point[3], double pull[3], char* angle, tag_t* feature) {
  return gapi("UF_MODL_create_face_taper", [&] {
    need(plane_point, UF_err_bad_parameter_number_2);
    need(feature, UF_err_bad_parameter_number_5);
    gp_Dir dir = direction(pull, UF_err_bad_parameter_number_3);
    double degrees = parse_number(angle, UF_err_bad_parameter_number_4);
    if (!(std::fabs(degrees) < 89.0)) fail(UF_err_bad_parameter_number_4, "the taper angle must stay below 89 degrees");
    TopoDS_Face f = face_shape(face);
    tag_t body = body_of(face);
    gp_Pln neutral(gp_Pnt(plane_point[0], plane_point[1], plane_point[2]), dir);
    *feature = kernel("TAPER", [&] {
      BRepOffsetAPI_DraftAngle draft(body_payload(body).shape());
      draft.Add(f, dir, degrees * M_PI / 180.0, neutral);
      if (!draft.AddDone()) fail(UF_err_modeling_failed, "the face cannot be tapered about that plane");
      return finish_local_op("TAPER", body, draft);
    });
  });
}

int UF_MODL_create_blend(char* radius, uf_list_p_t edges, int, int, int, double, tag_t* feature) {
  return gapi("UF_MODL_create_blend", [&] {
    double r = positive(radius, UF_err_bad_parameter_number_1);
    tag_t body;
    std::vector<tag_t> e = edges_arg(edges, body);
    tag_t f = kernel("BLEND", [&] {
      BRepFilletAPI_MakeFillet fillet(body_payload(body).shape());
      for (tag_t t : e) fillet.Add(r, edge_shape(t));
      return finish_local_op("BLEND", body, fillet);
    });
    if (feature) *feature = f;
  });
}

int UF_MODL_create_chamfer(int type, char* offset1, char* offset2, char* theta, uf_list_p_t edges, tag_t* feature) {
  return gapi("UF_MODL_create_chamfer", [&] {
    if (type < 1 || type > 3) fail(UF_err_bad_parameter_number_1, "chamfer type is 1 to 3");
    double d1 = positive(offset1, UF_err_bad_parameter_number_2);
    double d2 = type == 2 ? positive(offset2, UF_err_bad_parameter_number_3) : d1;
    double ang = type == 3 ? parse_number(theta, UF_err_bad_parameter_number_4) : 45.0;
    tag_t body;
    std::vector<tag_t> e = edges_arg(edges, body);
    tag_t f = kernel("CHAMFER", [&] {
      const BodyPayload& bp = body_payload(body);
      BRepFilletAPI_MakeChamfer ch(bp.shape());
      TopTools_IndexedDataMapOfShapeListOfShape anc;
      TopExp::MapShapesAndAncestors(bp.shape(), TopAbs_EDGE, TopAbs_FACE, anc);
      for (tag_t t : e) {
        TopoDS_Edge ed = edge_shape(t);
        if (type == 1) {
          ch.Add(d1, ed);
        } else {
          TopoDS_Face face = TopoDS::Face(anc.FindFromKey(ed).First());
          if (type == 2) ch.Add(d1, d2, ed, face);
          else ch.AddDA(d1, ang * M_PI / 180.0, ed, face);
        }
      }
      return finish_local_op("CHAMFER", body, ch);
    });
    if (feature) *feature = f;
  });
}

int UF_MODL_create_bplane(UF_STRING_p_t boundary, double[3], tag_t* bplane) {
  return gapi("UF_MODL_create_bplane", [&] {
    need(bplane, UF_err_bad_parameter_number_3);
    *bplane = kernel("BPLANE", [&] {
      auto faces = faces_of_string(boundary);
      if (faces.size() != 1) fail(UF_err_geometry_invalid, "the loops do not bound one plane");
      return new_body_feature("BPLANE", faces[0]);
    });
  });
}

int UF_MODL_create_multiple_sews(tag_t target, int num_tools, tag_t* tools, double tolerance, uf_list_p_t* bodies) {
  return gapi("UF_MODL_create_multiple_sews", [&] {
    if (num_tools <= 0 || !tools) fail(UF_err_bad_parameter_number_3, "no tools");
    std::vector<tag_t> inputs{target};
    for (int i = 0; i < num_tools; ++i) inputs.push_back(tools[i]);
    for (tag_t t : inputs) {
      solid_body_arg(t, 1);
      if (body_payload(t).is_solid()) fail(UF_err_wrong_object_type, "only sheets are sewn");
    }
    std::vector<tag_t> made = kernel("SEW", [&] {
      BRepBuilderAPI_Sewing sew(tolerance > 0 ? tolerance : distance_tolerance());
      for (tag_t t : inputs) sew.Add(body_payload(t).shape());
      sew.Perform();
      TopoDS_Shape result = sew.SewedShape();
      Handle(BRepTools_History) h = new BRepTools_History;
      for (tag_t t : inputs)
        for (TopExp_Explorer ex(body_payload(t).shape(), TopAbs_FACE); ex.More(); ex.Next())
          if (sew.IsModifiedSubShape(ex.Current())) h->AddModified(ex.Current(), sew.ModifiedSubShape(ex.Current()));
      for (tag_t t : inputs)
        for (TopExp_Explorer ex(body_payload(t).shape(), TopAbs_EDGE); ex.More(); ex.Next())
          if (sew.IsModifiedSubShape(ex.Current())) h->AddModified(ex.Current(), sew.ModifiedSubShape(ex.Current()));
      Outcome out;
      out.inputs = inputs;
      out.history = h;
      for (auto& p : pieces_of(result)) {
        // A closed shell becomes a solid.
        if (p.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(p)) {
          BRepBuilderAPI_MakeSolid ms(TopoDS::Shell(p));
          if (ms.IsDone()) {
            TopoDS_Shape solid = ms.Shape();
            h->AddModified(p, solid);
            out.pieces.push_back(solid);
            continue;
          }
        }
        out.pieces.push_back(p);
      }
      Part& part = part_of(target);
      auto before = snapshot(out.inputs);
      for (auto& p : out.pieces) require_valid(p, "sew");
      Applied a = apply(part, out);
      // The sewn tool sheets' features now describe the sewn body.
      adopt_features(part, out, a.bodies.at(0));
      add_feature(part, "SEW", a.bodies.at(0), false, a, std::move(before));
      return a.bodies;
    });
    if (bodies) *bodies = make_list(made);
  });
}

// ---- planes

int UF_MODL_create_fixed_dplane(double point[3], double dir[3], tag_t* dplane) {
  return gapi("UF_MODL_create_fixed_dplane", [&] {
    need(dplane, UF_err_bad_parameter_number_3);
    *dplane = plane_object(UF_datum_plane_type, point, dir);
  });
}

int UF_MODL_create_plane(double origin[3], double normal[3], tag_t* plane) {
  return gapi("UF_MODL_create_plane", [&] {
    need(plane, UF_err_bad_parameter_number_3);
    *plane = plane_object(UF_plane_type, origin, normal);
  });
}

int UF_MODL_ask_plane(tag_t plane, double origin[3], double normal[3]) {
  return gapi("UF_MODL_ask_plane", [&] {
    const PlanePayload* p = object_of(plane).as<PlanePayload>();
    if (!p) fail(UF_err_wrong_object_type, "not a plane or datum plane");
    if (origin) { origin[0] = p->origin.X(); origin[1] = p->origin.Y(); origin[2] = p->origin.Z(); }
    if (normal) { normal[0] = p->normal.X(); normal[1] = p->normal.Y(); normal[2] = p->normal.Z(); }
  });
}
