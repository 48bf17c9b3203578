// Geometry objects of a part on the B-rep kernel.
//
// A body is an object (UF_solid_type, subtype 0) whose payload holds the
// kernel shape and the tags of its faces and edges, index for index with the
// kernel's maps of the shape; faces and edges are objects of their own
// (subtype 2 and 3) with the body as parent and no payload, so that their
// names, attributes and colours live in the store like everything else.
// Curves, points and planes carry their shape in a payload; a feature
// carries what it made. All of it is in objects, so undo and the part file
// take geometry along with the rest.
#pragma once

#include "module_guard.hpp"

#include <Bnd_Box.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Edge.hxx>
#include <BRepTools_History.hxx>
#include <gp_Pnt.hxx>
#include <gp_Dir.hxx>
#include <gp_Trsf.hxx>
#include <Standard_Failure.hxx>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/session.hpp"

class BRepAlgoAPI_BooleanOperation;

namespace kx::geom {

// A C entry point of this module: as kx::api, and a kernel exception (which
// is no std::exception) becomes UF_err_modeling_failed instead of escaping.
template <class F>
int gapi(const char* call, F&& body) {
  return api(call, [&] {
    try {
      body();
    } catch (const Standard_Failure& e) {
      const char* m = e.GetMessageString();
      fail(UF_err_modeling_failed, std::string(call) + ": " + (m ? m : "kernel failure"));
    }
  });
}

// ---- payloads
// Exported (KX_INTERNAL) as Payload is: tests and benchmarks that look into
// payloads need their type information, the sanitizers' type checks too.

class KX_INTERNAL BodyPayload : public Payload {
 public:
  BodyPayload(TopoDS_Shape shape, std::vector<tag_t> faces, std::vector<tag_t> edges);
  const char* kind() const override { return "kx.body"; }
  void save(ByteWriter& out) const override;
  bool check_as_saved() const override;
  void remap_tags(const TagRemap& map) override;
  std::shared_ptr<Payload> clone() const override;

  const TopoDS_Shape& shape() const { return shape_; }
  const std::vector<tag_t>& faces() const { return faces_; }
  const std::vector<tag_t>& edges() const { return edges_; }
  const TopTools_IndexedMapOfShape& face_map() const { return face_map_; }
  const TopTools_IndexedMapOfShape& edge_map() const { return edge_map_; }
  // 0-based index of a face or edge tag, or -1.
  int face_index(tag_t t) const;
  int edge_index(tag_t t) const;
  bool is_solid() const;
  // A box holding each face (face_map order, from the geometry) and one
  // holding them all; worked out at the first question, since the shape
  // never changes.
  const std::vector<Bnd_Box>& face_boxes() const;
  const Bnd_Box& box() const;

  // A face's area and its term of the body's volume (the divergence
  // theorem's integral over it, about the origin, as the face is oriented in
  // the body): a solid's volume and area are the sums over its faces.
  // `summable` is false for a face neither forward nor reversed, whose body
  // is then measured whole.
  struct FaceMeasure {
    double area = 0, volume = 0;
    bool summable = false, known = false;
  };
  // The measure of the face at index i of face_map (1-based), worked out at
  // the first question, since the shape never changes.
  FaceMeasure face_measure(int i) const;
  // Takes the measures worked out for an operation's result (faces in
  // `faces`, a measure each) for the faces this body shares with it, so that
  // the next operation on it measures only the faces it changes.
  void take_measures(const TopTools_IndexedMapOfShape& faces, const std::vector<FaceMeasure>& measures) const;

  // The parameter box of the face at index i of face_map (1-based), as
  // BRepTools::UVBounds gives it: worked out at the first question (commands
  // ask it of a face before sampling it, again and again), since the shape
  // never changes.
  struct UVBox {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    bool known = false;
  };
  UVBox face_uv_box(int i) const;

  // The tight box (BRepBndLib::AddOptimal, what UF_MODL_ask_bounding_box
  // gives) of the body, i = 0, or of the face at index i of face_map
  // (1-based): worked out at the first question (commands ask the box of
  // an insert before every point they test against it), since the shape
  // never changes. `empty` for a shape with no extent.
  struct TightBox {
    double v[6] = {0, 0, 0, 0, 0, 0};
    bool known = false, empty = false;
  };
  TightBox tight_box(int i) const;

 private:
  void index_tags();
  void find_boxes() const;
  mutable std::shared_ptr<const std::pair<std::vector<Bnd_Box>, Bnd_Box>> boxes_;
  mutable std::shared_ptr<std::vector<FaceMeasure>> measures_;   // face_map order, 0-based
  mutable std::shared_ptr<std::vector<UVBox>> uv_boxes_;        // face_map order, 0-based
  mutable std::shared_ptr<std::vector<TightBox>> tight_boxes_;  // the body, then face_map order
  TopoDS_Shape shape_;
  std::vector<tag_t> faces_, edges_;
  TopTools_IndexedMapOfShape face_map_, edge_map_;
  std::unordered_map<tag_t, int> face_at_, edge_at_;
};

// The measure of one face as it is oriented (BodyPayload::FaceMeasure).
KX_INTERNAL BodyPayload::FaceMeasure measure_face(const TopoDS_Shape& face);

// Lines, arcs, splines, points: the kernel shape (an edge or a vertex) and
// what the curve was made from.
class KX_INTERNAL CurvePayload : public Payload {
 public:
  const char* kind() const override { return "kx.curve"; }
  void save(ByteWriter& out) const override;
  bool check_as_saved() const override;
  void remap_tags(const TagRemap& map) override;
  std::shared_ptr<Payload> clone() const override { return std::make_shared<CurvePayload>(*this); }
  TopoDS_Shape shape;
  tag_t matrix = NULL_TAG;          // arcs: the matrix object they were given
  std::vector<double> data;         // arcs: start, end, cx, cy, cz, r (matrix frame); splines: degree, then points
};

// Datum planes and planes: a point and a unit normal.
class KX_INTERNAL PlanePayload : public Payload {
 public:
  const char* kind() const override { return "kx.plane"; }
  void save(ByteWriter& out) const override;
  std::shared_ptr<Payload> clone() const override { return std::make_shared<PlanePayload>(*this); }
  gp_Pnt origin;
  gp_Dir normal;
};

// A feature: its body and what it made. `before` holds the objects it
// replaced (the target and tool bodies with their faces and edges, as they
// were), so that deleting the body's last feature puts them back; it is
// kept for the session only (a reopened part's features cannot be undone
// that way).
class KX_INTERNAL FeaturePayload : public Payload {
 public:
  const char* kind() const override { return "kx.feature"; }
  void save(ByteWriter& out) const override;
  void remap_tags(const TagRemap& map) override;
  std::shared_ptr<Payload> clone() const override { return std::make_shared<FeaturePayload>(*this); }
  tag_t described_object() const override { return body; }
  std::string name;                 // "BLOCK", "EXTRUDE", "UNITE", ...
  tag_t body = NULL_TAG;
  bool made_body = false;
  std::vector<tag_t> faces, edges;
  std::vector<std::shared_ptr<const Object>> before;
  bool has_before = false;
  // Face offsets (and replacements done as offsets): the faces and their
  // distances, to make the feature again after an earlier one goes.
  std::vector<tag_t> recipe_faces;
  std::vector<double> recipe_offsets;
};

// ---- access by tag (throw kx::Error with the code on a bad tag)

const Object& object_of(tag_t t);
KX_INTERNAL const BodyPayload& body_payload(tag_t body);     // a body (not a face)
tag_t body_of(tag_t t);                            // a body, or the body of a face/edge
KX_INTERNAL TopoDS_Face face_shape(tag_t face);

// Stores on the edges of the shape's planar faces their curves in the
// planes, which the kernel otherwise makes anew at each question (body.cpp).
KX_INTERNAL void store_plane_curves(const TopoDS_Shape& shape);
TopoDS_Edge edge_shape(tag_t edge);
KX_INTERNAL bool is_body(const Object& o);
bool is_face(const Object& o);
bool is_edge(const Object& o);
// Any geometric object's kernel shape: body, face, edge, curve, point, plane
// (a plane gives a face sized to `around` when given, else 1e5 across).
KX_INTERNAL TopoDS_Shape shape_of(tag_t t, const TopoDS_Shape* around = nullptr);

// Adds the shape to a compound made only to read it, leaving the shape as it
// was: the kernel's builder marks what it adds as no longer free, and that
// mark is written with the body, so gathering a part's bodies (or curves,
// or a sheet's face) to read them would change the part the user saves.
KX_INTERNAL void add_for_reading(TopoDS_Shape& compound, const TopoDS_Shape& shape);
// The edges chained into wires (ends within `tolerance` joined), the edges
// left as they were, as add_for_reading leaves what it adds.
KX_INTERNAL Handle(TopTools_HSequenceOfShape) wires_for_reading(Handle(TopTools_HSequenceOfShape) edges,
                                                               double tolerance);

// Builds the boolean of a and b without touching them: by default the kernel
// grows the tolerances of the arguments' vertices and edges where they meet,
// and a query (what two bodies hold in common) must leave the part as it was.
KX_INTERNAL void build_reading(BRepAlgoAPI_BooleanOperation& op, const TopoDS_Shape& a, const TopoDS_Shape& b);

// Whether every vertex, surface and curve of the shape (over its face's or
// edge's range) lies within the model's size; an unbounded one does not.
KX_INTERNAL bool shape_within_model_size(const TopoDS_Shape& s);

// What makes a shape read from a file no model to keep: a solid the
// kernel's checker finds faulty, with an open shell or a volume not above
// zero (an empty or inside-out solid), or a shape beyond the model's size.
// Empty when there is none.
KX_INTERNAL std::string shape_fault(const TopoDS_Shape& s);

// ---- making and changing bodies

// Adds a body with fresh face and edge objects on the work layer.
KX_INTERNAL tag_t add_body(Part& part, const TopoDS_Shape& shape);

// The outcome of a modelling operation on one or more input bodies: result
// pieces in order, and the kernel's history from the inputs to them.
struct Outcome {
  std::vector<tag_t> inputs;                 // input bodies; inputs[0] is the target
  std::vector<TopoDS_Shape> pieces;          // result bodies: piece 0 keeps inputs[0]'s tag
  Handle(BRepTools_History) history;         // null: no history (all faces new)
  std::vector<bool> keep_input;              // inputs that stay as they are (retained tools)
  bool tool_faces_only = false;              // the feature's faces: those from the tools (booleans)
};

struct Applied {
  std::vector<tag_t> bodies;                 // the tags of the pieces
  std::vector<tag_t> new_faces, new_edges;   // made or changed by the operation
};

// Writes an outcome into the part: a face (edge) that the history traces to
// an input face keeps that face's tag, attributes and display; pieces of a
// split face all take its attributes and display, the first keeps its tag,
// except the single-face markers, which only the piece that keeps the
// face's outer loop takes; faces merged into one keep the tag of the first
// of them in input order (target faces before tool faces, each body in face
// order) and the others go, their single-face markers passing to it. Inputs
// not kept and faces without an image go. Nothing can fail once this starts
// (everything is worked out before the store changes).
Applied apply(Part& part, const Outcome& out);

// Whether an attribute title is a marker that names exactly one face of a
// body (the electrode base's faces, engraving faces, axis faces, ...).
bool is_single_face_marker(const std::string& title);

// A feature object for what an operation did; returns its tag.
tag_t add_feature(Part& part, const std::string& name, tag_t body, bool made_body, const Applied& applied,
                  std::vector<std::shared_ptr<const Object>> before);
// Snapshot of bodies with their faces and edges (for a feature's `before`).
std::vector<std::shared_ptr<const Object>> snapshot(const std::vector<tag_t>& bodies);

// ---- settings

// The work coordinate system: origin and rows X, Y, Z (absolute).
void wcs(double origin[3], double matrix[9]);
double distance_tolerance();
double parse_number(const char* text, int arg_code);

// The kernel's console messages go nowhere (once per process).
KX_INTERNAL void silence_kernel();

// ---- what the modules above geometry add

// Called with every curve and point made, once it is in the work part:
// drafting registers where what is made while a drawing is shown stands.
// A later registration replaces the hook.
using NewCurveHook = void (*)(Part& part, tag_t object);
KX_INTERNAL void register_new_curve_hook(NewCurveHook hook);

// Moves an object of a module above geometry by a rigid motion (uf5947):
// the moved payload, or null when the object is none the hook knows.
// Throws the codes of uf_modl.h when it knows the object but cannot move it.
// Drafting registers it for notes and labels in the model.
using TransformHook = std::shared_ptr<Payload> (*)(const Object& object, const gp_Trsf& motion);
KX_INTERNAL void register_transform_hook(TransformHook hook);
KX_INTERNAL TransformHook transform_hook();

}  // namespace kx::geom
