// Dimensions measured from the model through a member view: horizontal,
// vertical, angular and ordinate (origin, margins, dimensions).
#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

#include "../geom/geom.hpp"
#include "../view/view.hpp"
#include "drafting.hpp"
#include "uf_object_types.h"

namespace kx {

namespace {

// Converts an Open CASCADE point to the plain vector used by the rest of the code, with the
// coordinates unchanged.
Vec3 to_vec(const gp_Pnt& p) { return {p.X(), p.Y(), p.Z()}; }

// Solids pass only by their edge subtype, since all the accepted kinds are read as one TopoDS edge
// afterwards. Faces and whole bodies are turned away here, before the cast to an edge.
bool is_curve_or_edge(const Object& o) {
  return o.type == UF_line_type || o.type == UF_circle_type || o.type == UF_conic_type || o.type == UF_spline_type ||
         (o.type == UF_solid_type && o.subtype == UF_solid_edge_subtype);
}

// The point of an object that a record names, in the model.
Vec3 named_point(const Object& o, int assoc_type, int modifier) {
  // A point has just one place to measure, so the association type and modifier are not looked at
  // for it.
  if (o.type == UF_point_type) return to_vec(BRep_Tool::Pnt(TopoDS::Vertex(geom::shape_of(o.tag))));
  if (!is_curve_or_edge(o)) fail(UF_err_wrong_object_type, "a point, curve or edge is needed");
  TopoDS_Edge e = TopoDS::Edge(geom::shape_of(o.tag));
  // The adaptor gives the curve in the edge's own placement, so centres and end points come out in
  // model coordinates without a further transform.
  BRepAdaptor_Curve c(e);
  if (assoc_type == UF_DRF_arc_center) {
    // Arcs pass as well as full circles, because the test is on the underlying curve and not on
    // its range. An ellipse or a spline has no centre here and fails.
    if (c.GetType() != GeomAbs_Circle) fail(UF_err_wrong_object_type, "the centre of a circular curve or edge");
    return to_vec(c.Circle().Location());
  }
  if (assoc_type != UF_DRF_end_point) fail(UF_err_bad_parameter_number_1, "association type 1 or 2");
  // The modifier matters only for end points. An arc centre has returned by now, so its modifier
  // is never checked.
  if (modifier != UF_DRF_first_end_point && modifier != UF_DRF_last_end_point)
    fail(UF_err_bad_parameter_number_1, "end point modifier 1 or 2");
  TopoDS_Vertex a, b;
  // The edge is taken forward so that first and last follow the direction of its curve, whatever
  // orientation the edge has in its body. Without a fixed direction the same modifier could name
  // opposite ends.
  TopExp::Vertices(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)), a, b);
  if (a.IsNull() || b.IsNull()) {
    // An edge without vertices: its curve's ends.
    return to_vec(c.Value(modifier == UF_DRF_first_end_point ? c.FirstParameter() : c.LastParameter()));
  }
  return to_vec(BRep_Tool::Pnt(modifier == UF_DRF_first_end_point ? a : b));
}

// Whether the view shows the object: not blanked, not erased from the view
// (for an edge, its body). Layers do not count: the sheet code dimensions
// construction points on layers it hides in the view.
bool shown_in(Part& part, tag_t view, const Object& o) {
  // An object without a parent, or whose parent is not found, is judged by its own blanking and
  // erasure alone.
  const Object* body = o.parent != NULL_TAG ? session().find(o.parent) : nullptr;
  if (o.disp.blank || (body && body->disp.blank)) return false;
  if (erased_in_view(part, view, o.tag)) return false;
  if (body && erased_in_view(part, view, body->tag)) return false;
  return true;
}

// The two sheet points of a line (line or linear edge) through a view.
std::array<std::array<double, 2>, 2> line_on_sheet(Part& part, const AnnObject& r) {
  // Angles are measured from this result, so both ends are needed whatever end the record itself
  // names. A circular edge can pass resolve_object but is stopped here by the curve type.
  const Object& o = session().get(r.object);
  if (!is_curve_or_edge(o)) fail(UF_err_wrong_object_type, "a line is needed");
  if (BRepAdaptor_Curve(TopoDS::Edge(geom::shape_of(o.tag))).GetType() != GeomAbs_Line)
    fail(UF_err_wrong_object_type, "a line is needed");
  const MemberViewPayload& v = record_view(part, r.view);
  // Both ends go through the same view mapping, the first end at index 0. The difference of the
  // two is the line's direction on the sheet, which shrinks to nothing when the line is seen end
  // on.
  return {map_to_sheet(v, named_point(o, UF_DRF_end_point, UF_DRF_first_end_point)),
          map_to_sheet(v, named_point(o, UF_DRF_end_point, UF_DRF_last_end_point))};
}

// The shown text: the value by the preferences, the appended lines when mpi[UF_DRF_MPI_APPENDED_TEXT] says so.
std::string shown_text(const AnnotationPayload& a) {
  // The value must be set before this is called, as the text is built from it. The last argument
  // tells the formatter that the value is an angle in degrees. With appended text on, a value
  // shown as 12 and the lines "A" and "B" give "12 A B".
  std::string t = format_value(a.value, *a.prefs, a.ann == AnnKind::angular);
  if (a.prefs->mpi[UF_DRF_MPI_APPENDED_TEXT] == 2)
    for (const std::string& l : a.appended) t += " " + l;
  return t;
}

// Copies the caller's text into the payload. A null record means no text of the caller's and
// leaves the payload as it was; param is the position of the record in the calling function's
// argument list, used for the error code.
void take_text(AnnotationPayload& a, const UF_DRF_text_t* text, int param) {
  if (!text) return;
  if (text->user_dim_text) a.user_text = text->user_dim_text;
  // The count is checked before the array is read, so a negative or oversized count never reaches
  // the loop.
  if (text->lines_app_text < 0 || text->lines_app_text > 10)
    fail(UF_err_bad_parameter_number_1 + param - 1, "appended lines 0 to 10");
  // A null array is accepted only together with a count of zero.
  if (text->lines_app_text > 0 && !text->appended_text) fail(UF_err_bad_parameter_number_1 + param - 1);
  for (int i = 0; i < text->lines_app_text; ++i) {
    if (!text->appended_text[i]) fail(UF_err_bad_parameter_number_1 + param - 1, "an appended line is missing");
    a.appended.push_back(text->appended_text[i]);
  }
}

// A null pointer counts as not finite, so a required point needs this one test. Optional points
// must be tested for null first by the caller.
bool finite3(const double* p) { return p && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// A record resolved, its failures turned into the argument's own code where
// the fault is the argument rather than the object.
AnnObject resolve_arg(Part& part, const UF_DRF_object_t* record, int param) {
  if (!record) fail(UF_err_bad_parameter_number_1 + param - 1);
  try {
    return resolve_object(part, *record);
  } catch (const Error& e) {
    // named_point reports a bad association type or modifier as parameter 1, because it does not
    // know which argument the record was. The code is moved here to the real position: for param 3
    // it becomes the first code plus 2. Other codes, such as a wrong object type, describe the
    // object and pass unchanged.
    if (e.code() == UF_err_bad_parameter_number_1) fail(UF_err_bad_parameter_number_1 + param - 1, e.what());
    throw;
  }
}

// Shared by the horizontal and vertical dimensions, which differ only in the sheet axis they
// measure and in the subtype. The numbers given to the checks are the argument positions in those
// two public functions, which have the same order.
tag_t make_linear(AnnKind kind, UF_DRF_object_t* object1, UF_DRF_object_t* object2, UF_DRF_text_t* drf_text,
                  double dimension_3d[3]) {
  Part& part = drafting_part();
  auto a = std::make_shared<AnnotationPayload>();
  a->ann = kind;
  a->obj1 = resolve_arg(part, object1, 1);
  a->obj2 = resolve_arg(part, object2, 2);
  // The distance is taken between sheet points and divided by one view scale, so points seen
  // through two views could not be compared.
  if (a->obj1.view != a->obj2.view) fail(UF_err_bad_parameter_number_2, "both objects must be seen in one view");
  take_text(*a, drf_text, 3);
  if (!finite3(dimension_3d)) fail(UF_err_bad_parameter_number_4);
  a->origin = {dimension_3d[0], dimension_3d[1], dimension_3d[2]};
  const MemberViewPayload& v = record_view(part, a->obj1.view);
  int axis = kind == AnnKind::horizontal ? 0 : 1;
  // Sheet distance over view scale gives the model size as seen in the view. With sheet x values
  // of 20 and 70 and a scale of 0.5, the horizontal value is 50 / 0.5 = 100. The absolute value
  // makes the order of the two objects irrelevant.
  a->value = std::fabs(a->obj2.sheet[axis] - a->obj1.sheet[axis]) / v.scale;
  a->prefs = settings_of(part).prefs;
  a->text = shown_text(*a);
  // Adding comes last, so a failed check or measurement leaves no half-made dimension in the part.
  return add_annotation(part, UF_dimension_type,
                        kind == AnnKind::horizontal ? UF_dim_horizontal_subtype : UF_dim_vertical_subtype, a);
}

// The angle of an angular dimension: between its two lines seen in the
// view, the sector that faces its text position (or the rest of the turn).
double angle_between(Part& part, const AnnotationPayload& dim) {
  // Needs obj1, obj2, origin and dim_type to be set. The lines are mapped afresh from the model,
  // so the sheet points stored in the records play no part in the angle.
  auto l1 = line_on_sheet(part, dim.obj1), l2 = line_on_sheet(part, dim.obj2);
  double u[2] = {l1[1][0] - l1[0][0], l1[1][1] - l1[0][1]};
  double w[2] = {l2[1][0] - l2[0][0], l2[1][1] - l2[0][1]};
  double lu = std::hypot(u[0], u[1]), lw = std::hypot(w[0], w[1]);
  double cross = u[0] * w[1] - u[1] * w[0];
  // The cross product is divided by both lengths in effect, so the limit is on the sine of the
  // angle and does not depend on how long the lines are. It also keeps the division by cross below
  // from blowing up.
  if (lu < 1e-9 || lw < 1e-9 || std::fabs(cross) < 1e-9 * lu * lw)
    fail(UF_err_geometry_invalid, "the lines are parallel or seen end on");
  // Crossing point of the two lines on the sheet.
  double d[2] = {l2[0][0] - l1[0][0], l2[0][1] - l1[0][1]};
  // Solves l1 + t*u = l2 + s*w for t by crossing both sides with w, which removes s. The lines
  // count as endless, so the crossing may lie outside both drawn pieces.
  double t = (d[0] * w[1] - d[1] * w[0]) / cross;
  double c[2] = {l1[0][0] + t * u[0], l1[0][1] + t * u[1]};
  // The four rays from the crossing cut the plane into sectors; the angle
  // is the sector the text position lies in.
  double t_angle = std::atan2(dim.origin[1] - c[1], dim.origin[0] - c[0]) * 180.0 / M_PI;
  // Each line gives two opposite rays, so swapping a line's ends changes nothing. Adding 720
  // before fmod brings negative angles into 0 to 360: -170 becomes 190.
  double ru = std::atan2(u[1], u[0]) * 180.0 / M_PI, rw = std::atan2(w[1], w[0]) * 180.0 / M_PI;
  std::vector<double> rays;
  for (double r : {ru, ru + 180, rw, rw + 180}) rays.push_back(std::fmod(r + 720.0, 360.0));
  std::sort(rays.begin(), rays.end());
  double tt = std::fmod(t_angle + 720.0, 360.0);
  // This value stands when the loop finds no sector, that is, when the text lies before the first
  // ray or past the last one. For lines at 0 and 45 degrees the rays are 0, 45, 180 and 225; text
  // at 20 gives 45, text at 100 gives 135, and text at 300 falls through to 0 + 360 - 225 = 135.
  double minor = rays[0] + 360.0 - rays[3];   // the sector across 0 degrees
  for (size_t i = 0; i + 1 < rays.size(); ++i)
    if (tt >= rays[i] && tt < rays[i + 1]) minor = rays[i + 1] - rays[i];
  // The minor type is the sector holding the text, which may itself be obtuse; the other type is
  // the rest of the turn, so 45 becomes 315.
  return dim.dim_type == UF_DRF_angle_minor ? minor : 360.0 - minor;
}

// Looks up an annotation and insists on its kind, with what as the message if it differs. The
// reference is to the payload held by the object, so callers that change something work on a copy.
const AnnotationPayload& annotation_kind(tag_t tag, AnnKind kind, const char* what) {
  const Object& o = session().get(tag);
  const AnnotationPayload* a = o.as<AnnotationPayload>();
  if (!a || a->ann != kind) fail(UF_err_wrong_object_type, what);
  return *a;
}

}  // namespace

// Turns a caller's record into tags plus the measured model and sheet points. Creation calls it
// through resolve_arg, and measured_again calls it with must_be_shown false.
AnnObject resolve_object(Part& part, const UF_DRF_object_t& record, bool must_be_shown) {
  AnnObject r;
  r.view = record.object_view_tag;
  r.object = record.object_tag;
  r.assoc_type = record.object_assoc_type;
  r.modifier = record.object_assoc_modifier;
  const MemberViewPayload& v = record_view(part, r.view);
  const Object& o = session().get(r.object);
  if (o.part != part.tag) fail(UF_err_object_not_in_part, "the object belongs to another part");
  // Annotations and views also have tags, but no model geometry to measure, so they are refused
  // before named_point asks for a shape.
  if (o.type == UF_drafting_entity_type || o.type == UF_dimension_type || o.type == UF_view_type)
    fail(UF_err_wrong_object_type, "a model point, curve or edge is needed");
  if (must_be_shown && !shown_in(part, r.view, o))
    fail(UF_err_object_not_in_view, "the object is not shown in the view");
  r.model = named_point(o, r.assoc_type, r.modifier);
  auto s = map_to_sheet(v, r.model);
  r.sheet[0] = s[0];
  r.sheet[1] = s[1];
  return r;
}


// Origins and margins are annotations without a measured value. They are left out, so remeasuring
// passes over them.
bool is_dimension(const AnnotationPayload& a) {
  return a.ann == AnnKind::horizontal || a.ann == AnnKind::vertical || a.ann == AnnKind::angular ||
         a.ann == AnnKind::ordinate;
}

// Works on a copy and leaves the stored payload alone; the caller decides whether to keep the
// result. Annotations that are not dimensions come back unchanged.
AnnotationPayload measured_again(Part& part, const AnnotationPayload& a) {
  AnnotationPayload m = a;
  if (!is_dimension(a)) return m;
  // Only the tags and the association are carried over. The model and sheet points are worked out
  // anew, which is how changes to the model or the view reach the value.
  auto again = [&](const AnnObject& o) {
    UF_DRF_object_t r{};
    r.object_tag = o.object;
    r.object_view_tag = o.view;
    r.object_assoc_type = o.assoc_type;
    r.object_assoc_modifier = o.modifier;
    // A dimension keeps measuring an object blanked after it was made.
    return resolve_object(part, r, false);
  };
  try {
    m.obj1 = again(a.obj1);
    m.obj2 = again(a.obj2);
    const MemberViewPayload& v = record_view(part, m.obj1.view);
    switch (a.ann) {
      case AnnKind::horizontal:
      case AnnKind::vertical: {
        int axis = a.ann == AnnKind::horizontal ? 0 : 1;
        m.value = std::fabs(m.obj2.sheet[axis] - m.obj1.sheet[axis]) / v.scale;
        break;
      }
      // Here obj1 is the measured object and obj2 the ordinate origin, copied in through the
      // margin when the dimension was made.
      case AnnKind::ordinate: {
        int axis = a.dim_type == UF_DRF_ordinate_x ? 0 : 1;
        m.value = std::fabs(m.obj1.sheet[axis] - m.obj2.sheet[axis]) / v.scale;
        break;
      }
      // is_dimension has let through four kinds and three are handled above, so only angular
      // dimensions arrive here.
      default:
        m.value = angle_between(part, m);
        break;
    }
    // A dimension that was detached earlier is attached again as soon as it can be measured. The
    // text follows the value because it is formatted from it.
    m.detached = false;
    m.text = shown_text(m);
  } catch (const Error&) {
    // The failure may come after some fields were already replaced, so the whole copy is reset. A
    // detached dimension thus keeps its last good value, text and points together.
    m = a;
    m.detached = true;
  } catch (const Standard_Failure&) {
    m = a;
    m.detached = true;
  }
  return m;
}

// Names the view whose changes affect this annotation, the same obj1.view that
// remeasure_dimensions filters on. Annotations that are not dimensions follow none.
tag_t AnnotationPayload::followed_view() const { return is_dimension(*this) ? obj1.view : NULL_TAG; }

// Brings stored dimensions up to date: those of one view, or all in the part when view is
// NULL_TAG. Measuring and storing are two separate passes.
void remeasure_dimensions(Part& part, tag_t view) {
  std::vector<std::pair<tag_t, std::shared_ptr<AnnotationPayload>>> changed;
  // A view's dimensions come from the index; every dimension by a walk.
  std::vector<std::pair<tag_t, const Object*>> candidates;
  if (view != NULL_TAG) {
    for (tag_t t : session().followers_of(part, view)) candidates.emplace_back(t, part.state.objects.at(t).get());
  } else {
    for (const auto& [tag, o] : part.state.objects) candidates.emplace_back(tag, o.get());
  }
  for (const auto& [tag, o] : candidates) {
    const AnnotationPayload* a = o->as<AnnotationPayload>();
    // The test on the view is repeated for candidates from the index, so a follower that is not a
    // dimension of this view is passed over.
    if (!a || !is_dimension(*a) || (view != NULL_TAG && a->obj1.view != view)) continue;
    auto m = std::make_shared<AnnotationPayload>(measured_again(part, *a));
    // Exact comparison is enough, as unchanged input gives the same doubles again. The sheet
    // points are compared too: moving a view shifts them while value and text stay equal, and the
    // stored points would otherwise be out of date.
    if (m->value != a->value || m->text != a->text || m->detached != a->detached ||
        m->obj1.sheet[0] != a->obj1.sheet[0] || m->obj1.sheet[1] != a->obj1.sheet[1] ||
        m->obj2.sheet[0] != a->obj2.sheet[0] || m->obj2.sheet[1] != a->obj2.sheet[1])
      changed.emplace_back(tag, m);
  }
  // Payloads are replaced only after the walk, so the object map and the payloads being read are
  // not altered underneath it.
  for (auto& [tag, m] : changed) session().set_payload(tag, m);
}

}  // namespace kx

using namespace kx;

// Measures along sheet x. The text position is required and becomes the origin of the dimension.
int UF_DRF_create_horizontal_dim(UF_DRF_object_t* object1, UF_DRF_object_t* object2, UF_DRF_text_t* drf_text,
                                 double dimension_3d[3], tag_t* dimension_tag) {
  // The output is cleared before any check, so a failed call leaves NULL_TAG and not an old tag.
  if (dimension_tag) *dimension_tag = NULL_TAG;
  return geom::gapi("UF_DRF_create_horizontal_dim", [&] {
    if (!dimension_tag) fail(UF_err_bad_parameter_number_5);
    *dimension_tag = make_linear(AnnKind::horizontal, object1, object2, drf_text, dimension_3d);
  });
}

// The counterpart along sheet y, with the same argument order and therefore the same error
// positions.
int UF_DRF_create_vertical_dim(UF_DRF_object_t* object1, UF_DRF_object_t* object2, UF_DRF_text_t* drf_text,
                               double dimension_3d[3], tag_t* dimension_tag) {
  if (dimension_tag) *dimension_tag = NULL_TAG;
  return geom::gapi("UF_DRF_create_vertical_dim", [&] {
    if (!dimension_tag) fail(UF_err_bad_parameter_number_5);
    *dimension_tag = make_linear(AnnKind::vertical, object1, object2, drf_text, dimension_3d);
  });
}

// Takes lines or linear edges only. The angle type comes first here, so the objects and the text
// sit one position later than in the linear dimensions.
int UF_DRF_create_angular_dim(int angle_type, UF_DRF_object_t* object1, UF_DRF_object_t* object2,
                              UF_DRF_text_t* drf_text, double dimension_3d[3], tag_t* dimension_tag) {
  if (dimension_tag) *dimension_tag = NULL_TAG;
  return geom::gapi("UF_DRF_create_angular_dim", [&] {
    if (angle_type != UF_DRF_angle_minor && angle_type != UF_DRF_angle_major)
      fail(UF_err_bad_parameter_number_1, "angle type 1 or 2");
    if (!dimension_tag) fail(UF_err_bad_parameter_number_6);
    Part& part = drafting_part();
    auto a = std::make_shared<AnnotationPayload>();
    a->ann = AnnKind::angular;
    a->dim_type = angle_type;
    // The association type and modifier must be valid even though the angle uses both ends of each
    // line, because resolving a record always names a point.
    a->obj1 = resolve_arg(part, object1, 2);
    a->obj2 = resolve_arg(part, object2, 3);
    take_text(*a, drf_text, 4);
    if (!finite3(dimension_3d)) fail(UF_err_bad_parameter_number_5);
    a->origin = {dimension_3d[0], dimension_3d[1], dimension_3d[2]};
    // The angle depends on dim_type and on origin, which picks the sector, so both are set before
    // this line.
    a->value = angle_between(part, *a);
    // The preferences stay with the dimension, and measured_again formats its text with these and
    // not with the part's current settings.
    a->prefs = settings_of(part).prefs;
    a->text = shown_text(*a);
    *dimension_tag = add_annotation(part, UF_dimension_type, UF_dim_angular_subtype, a);
  });
}

// Makes the zero point that margins and ordinate dimensions measure from. It has no value of its
// own; the display choices are kept in flags, in the order symbol, name, alignment.
int UF_DRF_create_ordorigin(UF_DRF_object_t* object, int symbol_display, int name_display, int text_alignment,
                            char* origin_name, tag_t* ordorigin_tag) {
  if (ordorigin_tag) *ordorigin_tag = NULL_TAG;
  return geom::gapi("UF_DRF_create_ordorigin", [&] {
    Part& part = drafting_part();
    auto a = std::make_shared<AnnotationPayload>();
    a->ann = AnnKind::ord_origin;
    a->obj1 = resolve_arg(part, object, 1);
    if (symbol_display != 0 && symbol_display != 1) fail(UF_err_bad_parameter_number_2, "0 or 1");
    if (name_display != 0 && name_display != 1) fail(UF_err_bad_parameter_number_3, "0 or 1");
    if (text_alignment < 1 || text_alignment > 3) fail(UF_err_bad_parameter_number_4, "alignment 1 to 3");
    if (!ordorigin_tag) fail(UF_err_bad_parameter_number_6);
    a->flags[0] = symbol_display;
    a->flags[1] = name_display;
    a->flags[2] = text_alignment;
    // A null name is allowed and stored as one empty line, so lines always has an entry here.
    a->lines = {origin_name ? origin_name : ""};
    a->origin = {a->obj1.sheet[0], a->obj1.sheet[1], 0};
    *ordorigin_tag = add_annotation(part, UF_drafting_entity_type, UF_draft_ord_origin_subtype, a);
  });
}

// Makes the line along which ordinate dimensions place their text. The object, point and direction
// are optional.
int UF_DRF_create_ordmargin(int margin_type, tag_t ordorigin, UF_DRF_object_t* object, double margin_pnt[3],
                            double margin_dir[3], double offset, tag_t* margin) {
  if (margin) *margin = NULL_TAG;
  return geom::gapi("UF_DRF_create_ordmargin", [&] {
    if (margin_type != UF_DRF_margin_horizontal && margin_type != UF_DRF_margin_vertical)
      fail(UF_err_bad_parameter_number_1, "margin type 1 or 2");
    const AnnotationPayload& origin = annotation_kind(ordorigin, AnnKind::ord_origin, "not an ordinate origin");
    Part& part = drafting_part();
    if (session().get(ordorigin).part != part.tag) fail(UF_err_object_not_in_part);
    if (!std::isfinite(offset)) fail(UF_err_bad_parameter_number_6);
    if (!margin) fail(UF_err_bad_parameter_number_7);
    auto a = std::make_shared<AnnotationPayload>();
    a->ann = AnnKind::ord_margin;
    a->dim_type = margin_type;
    a->ord_origin = ordorigin;
    a->offset = offset;
    // Null means not given, so only a pointer that is present has to hold finite numbers.
    if (margin_pnt && !finite3(margin_pnt)) fail(UF_err_bad_parameter_number_4);
    if (margin_dir && !finite3(margin_dir)) fail(UF_err_bad_parameter_number_5);
    if (margin_pnt) a->margin_point = {margin_pnt[0], margin_pnt[1], margin_pnt[2]};
    if (margin_dir) a->margin_dir = {margin_dir[0], margin_dir[1], margin_dir[2]};
    // A vertical margin is a line of constant sheet x, so its place is a coordinate on axis 0; a
    // horizontal one is placed by y.
    int axis = margin_type == UF_DRF_margin_vertical ? 0 : 1;
    double base = origin.obj1.sheet[axis];
    // The base is taken from the first of these that is given: the object, the margin point, the
    // ordinate origin. A record with a null tag counts as no object, and a point of all zeros
    // counts as not given.
    if (object && object->object_tag != NULL_TAG) {
      a->obj1 = resolve_arg(part, object, 3);
      base = a->obj1.sheet[axis];
    } else if (a->margin_point != Vec3{0, 0, 0}) {
      base = a->margin_point[axis];
    }
    // The ordinate dimension copies this record from the margin and so needs no lookup of the
    // origin itself.
    a->obj2 = origin.obj1;   // the origin, for measuring
    // The offset is in sheet units and signed. With the origin at (100, 50), a vertical margin, no
    // object or point and an offset of -20, the line stands at x = 80 and the annotation at (80,
    // 50).
    a->line_at = base + offset;
    a->origin = axis == 0 ? Vec3{a->line_at, origin.obj1.sheet[1], 0} : Vec3{origin.obj1.sheet[0], a->line_at, 0};
    *margin = add_annotation(part, UF_drafting_entity_type, UF_draft_ord_margin_subtype, a);
  });
}

// Measures one object from the ordinate origin of the given margin, along the axis chosen by
// dim_type, and places the text on the margin line.
int UF_DRF_create_orddimension(tag_t margin, int dim_type, UF_DRF_object_t* object, double dogleg_angle,
                               double dogleg_dist, UF_DRF_text_t* drf_text, int text_origin_flag,
                               double text_origin[3], tag_t* dimension) {
  if (dimension) *dimension = NULL_TAG;
  return geom::gapi("UF_DRF_create_orddimension", [&] {
    const AnnotationPayload& m = annotation_kind(margin, AnnKind::ord_margin, "not an ordinate margin");
    Part& part = drafting_part();
    if (session().get(margin).part != part.tag) fail(UF_err_object_not_in_part);
    if (dim_type != UF_DRF_ordinate_x && dim_type != UF_DRF_ordinate_y)
      fail(UF_err_bad_parameter_number_2, "dimension type 1 or 2");
    // A vertical margin carries y ordinates and a horizontal one x ordinates, since the text is
    // lined up across the measured axis. Both sides of the comparison must agree, so either
    // mismatch fails.
    if ((dim_type == UF_DRF_ordinate_y) != (m.dim_type == UF_DRF_margin_vertical))
      fail(UF_err_bad_parameter_number_2, "the margin carries the other dimension type");
    auto a = std::make_shared<AnnotationPayload>();
    a->ann = AnnKind::ordinate;
    a->dim_type = dim_type;
    a->margin = margin;
    a->ord_origin = m.ord_origin;
    a->obj1 = resolve_arg(part, object, 3);
    if (!std::isfinite(dogleg_angle)) fail(UF_err_bad_parameter_number_4);
    if (!std::isfinite(dogleg_dist)) fail(UF_err_bad_parameter_number_5);
    take_text(*a, drf_text, 6);
    // With the flag set a null pointer fails here, which is what allows text_origin to be read
    // further down. With the flag clear the pointer is not touched.
    if (text_origin_flag && !finite3(text_origin)) fail(UF_err_bad_parameter_number_8);
    if (!dimension) fail(UF_err_bad_parameter_number_9);
    a->dogleg_angle = dogleg_angle;
    a->dogleg_dist = dogleg_dist;
    a->obj2 = m.obj2;   // the origin
    const MemberViewPayload& v = record_view(part, a->obj1.view);
    int axis = dim_type == UF_DRF_ordinate_x ? 0 : 1;
    // Unsigned distance from the origin, in model size. With the origin at y = 50, the object at y
    // = 130 and a scale of 2, the value is 80 / 2 = 40.
    a->value = std::fabs(a->obj1.sheet[axis] - a->obj2.sheet[axis]) / v.scale;
    // A text origin of all zeros is treated as not given, and the text then lines up with the
    // measured point.
    bool given = text_origin_flag && !(text_origin[0] == 0 && text_origin[1] == 0 && text_origin[2] == 0);
    double along = given ? text_origin[axis] : a->obj1.sheet[axis];
    // Only the coordinate along the margin is taken from the caller; the other is always the
    // margin's line_at, so the text cannot leave the margin line.
    a->origin = axis == 1 ? Vec3{m.line_at, along, 0} : Vec3{along, m.line_at, 0};
    a->prefs = settings_of(part).prefs;
    a->text = shown_text(*a);
    *dimension = add_annotation(part, UF_dimension_type, UF_dim_ordinate_subtype, a);
  });
}

// Either output may be null and is then skipped. The end offset is the distance given as
// dogleg_dist at creation.
int UF_DRF_ask_ord_dogleg(tag_t dimension, double* dogleg_angle, double* end_offset) {
  return geom::gapi("UF_DRF_ask_ord_dogleg", [&] {
    const AnnotationPayload& a = annotation_kind(dimension, AnnKind::ordinate, "not an ordinate dimension");
    if (dogleg_angle) *dogleg_angle = a.dogleg_angle;
    if (end_offset) *end_offset = a.dogleg_dist;
  });
}

int UF_DRF_set_ord_dogleg(tag_t dimension, double dogleg_angle, double end_offset) {
  return geom::gapi("UF_DRF_set_ord_dogleg", [&] {
    const AnnotationPayload& a = annotation_kind(dimension, AnnKind::ordinate, "not an ordinate dimension");
    if (!std::isfinite(dogleg_angle)) fail(UF_err_bad_parameter_number_2);
    if (!std::isfinite(end_offset)) fail(UF_err_bad_parameter_number_3);
    // The stored payload is read-only, so the change is made on a copy that then replaces it. The
    // dogleg does not enter the measurement, so value and text need no new calculation.
    auto copy = std::make_shared<AnnotationPayload>(a);
    copy->dogleg_angle = dogleg_angle;
    copy->dogleg_dist = end_offset;
    session().set_payload(dimension, copy);
  });
}

// Answers with a fresh measurement, so the result follows the model even if the stored dimension
// has not been remeasured. Nothing is stored.
int UF_DRF_ask_dim_value(tag_t dimension, double* value, char text[UF_DRF_MAX_TEXT_BUFSIZE]) {
  return geom::gapi("UF_DRF_ask_dim_value", [&] {
    const AnnotationPayload& a = annotation_of(dimension);
    if (!is_dimension(a)) fail(UF_err_wrong_object_type, "not a dimension");
    Part* part = session().owner_of(dimension);
    const AnnotationPayload now = measured_again(*part, a);
    // When measuring fails, the copy still holds the last good value. It is not handed out, and
    // both outputs stay untouched.
    if (now.detached) fail(UF_err_dimension_detached, "the dimension's object or view is gone");
    if (value) *value = now.value;
    // The buffer must hold UF_DRF_MAX_TEXT_BUFSIZE characters. Longer text is cut to fit and still
    // ends with a null character.
    if (text) std::snprintf(text, UF_DRF_MAX_TEXT_BUFSIZE, "%s", now.text.c_str());
  });
}
