// CAM geometry of groups and operations: items, boundaries, custom points,
// CAM text, the MCS's clearance plane, the workpiece's automatic blank and
// the cut levels an operation takes from them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <Bnd_Box.hxx>
#include <TopLoc_Location.hxx>
#include <gp.hxx>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>

#include "cam.hpp"
#include "generate/generate.hpp"
#include "geom/geom.hpp"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_object_types.h"

using namespace kx;
using namespace kx::cam;

namespace {

// Hands a list to the C caller as a malloc block, since the vector dies with the call; the
// receiver owns it. An empty list still allocates one element, so success gives a non-null pointer
// beside a count of 0, and a null from malloc means out of memory.
tag_t* tag_array(const std::vector<tag_t>& tags) {
  tag_t* out = static_cast<tag_t*>(std::malloc((tags.empty() ? 1 : tags.size()) * sizeof(tag_t)));
  if (!out) fail(UF_err_memory);
  std::copy(tags.begin(), tags.end(), out);
  return out;
}

// Which kinds of geometry an object holds.
bool holds_kind(const CamPayload& p, int kind) {
  // The tests are ranges, so they depend on the numeric order of the UF_CAM constants. An
  // operation's range runs on to trim, while a geometry group's stops at check.
  if (p.role == kOperation) return kind >= UF_CAM_part && kind <= UF_CAM_trim;
  if (p.role == kGroup && p.view == kGeometryView) return kind >= UF_CAM_part && kind <= UF_CAM_check;
  return false;
}

// Entry check of the item and boundary calls. A tag that is no CAM object and one that cannot hold
// this kind fail with the same code; a null or dead tag fails in cam_of as an invalid tag. The
// reference is to the stored payload, so changes go through cam_copy and set_cam instead.
const CamPayload& holder_of(tag_t object, int kind) {
  const CamPayload& p = cam_of(object, UF_err_cam_no_geometry);
  if (!holds_kind(p, kind)) fail(UF_err_cam_no_geometry);
  return p;
}

// The entity must be a live object of the CAM object's part, or an
// occurrence of a component's object in that part's assembly.
void check_entity(tag_t object, tag_t entity) {
  // For an occurrence the root part is that of the assembly it is seen from, not the component's
  // own part. For a plain object placed_entity fills in the object's own part, so one comparison
  // serves both cases.
  OccurrencePlacement at;
  if (!placed_entity(entity, at)) fail(UF_err_invalid_tag);
  Part* part = session().owner_of(object);
  if (!part || at.root_part != part->tag) fail(UF_err_object_not_in_part);
}

// Items and boundaries share one geometry list and are told apart by the boundary flag, so the
// flag must be asked for along with the kind. Handles come back in the order they were appended.
std::vector<tag_t> handles_of(const CamPayload& p, int kind, bool boundaries) {
  std::vector<tag_t> out;
  for (const GeomItem& g : p.geometry)
    if (g.kind == kind && g.boundary == boundaries) out.push_back(g.handle);
  return out;
}

// The CAM object holding an item handle and the item's place; throws
// UF_err_cam_not_item when no object of the work part holds it.
std::pair<tag_t, size_t> find_item(tag_t handle) {
  // A handle is no store object and cannot be looked up, so this scans the payloads of the work
  // part. The two types searched are operations and geometry groups, which covers what holds_kind
  // lets hold geometry. The index returned holds until that object's geometry list next changes.
  Session& s = session();
  Part& part = s.require_work_part();
  for (int type : {UF_machining_operation_type, UF_machining_geometry_grp_type})
    for (tag_t t = s.next_of_type(part, type, NULL_TAG); t != NULL_TAG; t = s.next_of_type(part, type, t)) {
      const CamPayload* p = find_cam(t);
      if (!p) continue;
      for (size_t i = 0; i < p->geometry.size(); ++i)
        if (p->geometry[i].handle == handle) return {t, i};
    }
  fail(UF_err_cam_not_item);
}

void need(const void* p, int code) {
  if (!p) fail(code);
}

}  // namespace

// ---- items

bool kx::cam::placed_entity(tag_t entity, OccurrencePlacement& out) {
  // An occurrence is tried first, because its geometry lives in another object and needs a
  // placement.
  if (object_occurrence_placement(entity, out)) return true;
  const Object* o = session().find(entity);
  if (!o) return false;
  // Reset the whole record before filling it, so that nothing from the occurrence attempt or from
  // an earlier use of the same variable stays in the placement.
  out = OccurrencePlacement{};
  out.object = entity;
  out.root_part = o->part;
  return true;
}

namespace {

// The body's own box, as UF_MODL_ask_bounding_box gives it (the optimal box
// of its shape), kept with the generators' optimal boxes: the planner and
// every generation ask the boxes of the same bodies again, and a freeform
// body's box is a search over each of its faces. What is not a body, or has
// no extents, is left to the host call and its refusal.
int body_box(tag_t object, double own[6]) {
  const Object* o = session().find(object);
  if (!o || !geom::is_body(*o)) return UF_MODL_ask_bounding_box(object, own);
  Bnd_Box box = gen::optimal_box(geom::shape_of(object));
  if (box.IsVoid()) return UF_MODL_ask_bounding_box(object, own);
  // Get gives the three minima and then the three maxima, the layout placed_box relies on: entries
  // 0 to 2 low, 3 to 5 high.
  box.Get(own[0], own[1], own[2], own[3], own[4], own[5]);
  return 0;
}

}  // namespace

// Boxes an entity in the coordinates of its root part by carrying the eight corners of its own box
// through the placement. False has two meanings, told apart by code: 0 when the entity is gone,
// non-zero when its box could not be made. z_range skips the first and fails on the second.
bool kx::cam::placed_box(tag_t entity, double box[6], int& code) {
  OccurrencePlacement at;
  double own[6];
  code = 0;
  if (!placed_entity(entity, at)) return false;
  code = body_box(at.object, own);
  if (code != 0) return false;
  for (int c = 0; c < 8; ++c) {
    // The three bits of c pick low or high for X, Y and Z. For c = 5, bits 0 and 2 are set, which
    // takes own[3], own[1] and own[5]: high X, low Y, high Z.
    double p[3] = {own[(c & 1) ? 3 : 0], own[(c & 2) ? 4 : 1], own[(c & 4) ? 5 : 2]};
    for (int k = 0; k < 3; ++k) {
      // The placement's axes lie one after another: entries 0 to 2 are the direction of the
      // object's X, 3 to 5 of its Y, 6 to 8 of its Z, in root part coordinates.
      double v = at.origin[k] + p[0] * at.axes[k] + p[1] * at.axes[3 + k] + p[2] * at.axes[6 + k];
      // The first corner sets both ends of the range, so box needs no starting values from the
      // caller.
      box[k] = c == 0 ? v : std::min(box[k], v);
      box[k + 3] = c == 0 ? v : std::max(box[k + 3], v);
    }
  }
  return true;
}

namespace {

// A body's extent along a unit direction of its own coordinates: its shape
// turned so that the direction is Z, boxed. A box corner's height along a
// tilted frame's axis stands past the body by up to half the box's
// diagonal: levels from it started and stopped that far off the body.
bool body_extent(tag_t object, const gp_Dir& along, double& low, double& high) {
  const Object* o = session().find(object);
  if (!o || !geom::is_body(*o)) return false;
  gp_Trsf turn;
  // This transformation re-expresses points in a frame whose Z is the given direction. The frame
  // keeps the object's origin, so the Z values read below are heights from that origin.
  turn.SetTransformation(gp_Ax3(gp::Origin(), along));
  Bnd_Box box = gen::optimal_box(geom::shape_of(object).Moved(TopLoc_Location(turn)));
  if (box.IsVoid()) return false;
  low = box.CornerMin().Z();
  high = box.CornerMax().Z();
  return true;
}

}  // namespace

// Measures how far an entity reaches along dir, counted from the point from. The placed box gives
// a first answer for whatever has a box; for a body seen along a tilted direction the turned shape
// then replaces it. False and code mean the same as in placed_box.
bool kx::cam::placed_extent(tag_t entity, const double from[3], const double dir[3], double& low, double& high,
                            int& code) {
  double box[6];
  if (!placed_box(entity, box, code)) return false;
  // Starting from an inverted infinite range lets the first corner set both ends.
  low = std::numeric_limits<double>::infinity();
  high = -low;
  for (int c = 0; c < 8; ++c) {
    double z = (box[(c & 1) ? 3 : 0] - from[0]) * dir[0] + (box[(c & 2) ? 4 : 1] - from[1]) * dir[1] +
               (box[(c & 4) ? 5 : 2] - from[2]) * dir[2];
    low = std::min(low, z);
    high = std::max(high, z);
  }
  OccurrencePlacement at;
  // The result needs no test, as placed_box has just resolved the same entity. The call is
  // repeated because the placement itself is needed here.
  placed_entity(entity, at);
  // The direction in the object's own coordinates; along one of its axes
  // the box's corners are exact (and kept as they were).
  double own[3], most = 0;
  for (int j = 0; j < 3; ++j) {
    // A dot product with each of the placement's axes turns the direction back into the object's
    // coordinates, the reverse of the step in placed_box.
    own[j] = dir[0] * at.axes[3 * j] + dir[1] * at.axes[3 * j + 1] + dir[2] * at.axes[3 * j + 2];
    most = std::max(most, std::abs(own[j]));
  }
  double norm = std::sqrt(own[0] * own[0] + own[1] * own[1] + own[2] * own[2]);
  if (norm < 1e-12 || most > norm * (1 - 1e-12)) return true;
  double lo, hi;
  // What is not a body, or has an empty box, keeps the range already found from the box corners;
  // that is still a success.
  if (!body_extent(at.object, gp_Dir(own[0], own[1], own[2]), lo, hi)) return true;
  // body_extent measures from the object's origin along a unit vector, so the origin's own height
  // is added and norm restores the length of dir. With the origin at height 10, norm 1 and an
  // extent of -2 to 5, the result is 8 to 15.
  double base = (at.origin[0] - from[0]) * dir[0] + (at.origin[1] - from[1]) * dir[1] + (at.origin[2] - from[2]) * dir[2];
  low = base + lo * norm;
  high = base + hi * norm;
  return true;
}

// Adds one item that holds all the given entities under a single handle, not one item per entity.
// The entities are checked before the payload is copied, so a bad one leaves the object as it was.
int UF_CAMGEOM_append_items(tag_t object, int kind, int count, tag_t* entities, UF_CAMGEOM_app_data_p_t* app_data) {
  return api("UF_CAMGEOM_append_items", [&] {
    holder_of(object, kind);
    if (count < 1 || !entities) fail(UF_err_bad_parameter_number_3);
    GeomItem g;
    // The handle is drawn from the session's tag sequence but no object is added for it. It lasts
    // for the session: remap_tags gives loaded items new ones.
    g.handle = session().next_tag();
    g.kind = kind;
    for (int i = 0; i < count; ++i) {
      check_entity(object, entities[i]);
      g.entities.push_back(entities[i]);
    }
    // app_data is an array of pointers of which the first is read; its record applies to the whole
    // item, whatever the count.
    if (app_data && app_data[0]) {
      g.has_app = true;
      g.app = *app_data[0];
    }
    // Stored payloads are read-only. A change is made on a copy and put back with set_cam, which
    // also handles the status of the operations concerned.
    auto c = cam_copy(object);
    c->geometry.push_back(std::move(g));
    set_cam(object, c);
  });
}

int UF_CAMGEOM_ask_items(tag_t object, int kind, int* count, tag_t** items) {
  return api("UF_CAMGEOM_ask_items", [&] {
    need(count, UF_err_bad_parameter_number_3);
    need(items, UF_err_bad_parameter_number_4);
    // Boundaries of the same kind are left out; UF_CAMBND_ask_boundaries lists them. The array is
    // made before either output is written, so a failed allocation leaves the caller's values
    // alone.
    std::vector<tag_t> h = handles_of(holder_of(object, kind), kind, false);
    *items = tag_array(h);
    *count = static_cast<int>(h.size());
  });
}

int UF_CAMGEOM_ask_collector_items(tag_t item, int* count, tag_t** entities) {
  return api("UF_CAMGEOM_ask_collector_items", [&] {
    need(count, UF_err_bad_parameter_number_2);
    need(entities, UF_err_bad_parameter_number_3);
    auto [owner, at] = find_item(item);
    // An item keeps the tags of entities deleted since it was made. They are filtered out of the
    // answer here, while the stored list stays unchanged, so the count can be lower than the
    // number appended.
    std::vector<tag_t> live;
    OccurrencePlacement placed;
    for (tag_t e : find_cam(owner)->geometry[at].entities)
      if (placed_entity(e, placed)) live.push_back(e);
    *entities = tag_array(live);
    *count = static_cast<int>(live.size());
  });
}

int UF_CAMGEOM_delete_item(tag_t object, int kind, tag_t item) {
  return api("UF_CAMGEOM_delete_item", [&] {
    const CamPayload& p = holder_of(object, kind);
    // Handle, kind and the boundary flag must all match, so a boundary's handle is refused here
    // even when its kind fits.
    auto at = std::find_if(p.geometry.begin(), p.geometry.end(),
                           [&](const GeomItem& g) { return g.handle == item && g.kind == kind && !g.boundary; });
    if (at == p.geometry.end()) fail(UF_err_cam_not_item);
    auto c = cam_copy(object);
    // The position was found in the stored payload and is used on the copy, which has the same
    // items in the same order. p must not be used once set_cam has replaced that payload.
    c->geometry.erase(c->geometry.begin() + (at - p.geometry.begin()));
    set_cam(object, c);
  });
}

int UF_CAMGEOM_set_check_stock(tag_t oper, double stock) {
  return api("UF_CAMGEOM_set_check_stock", [&] {
    operation_of(oper);
    // A comparison with 0 alone would let NaN through, hence the test for a finite value first.
    if (!std::isfinite(stock) || stock < 0) fail(UF_err_cam_bad_value);
    auto c = cam_copy(oper);
    c->check_stock = stock;
    set_cam(oper, c);
  });
}

// ---- custom points

namespace {

void check_point_type(int type) {
  if (type != UF_CAMGEOM_cut_region_start_type && type != UF_CAMGEOM_predrill_type)
    fail(UF_err_bad_parameter_number_2);
}

}  // namespace

// Points are added to those already there, whatever their type. A count of 0 is accepted, even
// with a null array, and still stores the payload again through set_cam.
int UF_CAMGEOM_append_custom_points(tag_t oper, int type, int count, UF_CAMGEOM_custom_point_t* points) {
  return api("UF_CAMGEOM_append_custom_points", [&] {
    operation_of(oper);
    check_point_type(type);
    if (count < 0 || (count > 0 && !points)) fail(UF_err_bad_parameter_number_3);
    auto c = cam_copy(oper);
    for (int i = 0; i < count; ++i) {
      CustomPoint cp;
      cp.type = type;
      std::copy(points[i].point, points[i].point + 3, cp.point);
      cp.depth = points[i].depth;
      c->points.push_back(cp);
    }
    set_cam(oper, c);
  });
}

int UF_CAMGEOM_delete_custom_points(tag_t oper, int type) {
  return api("UF_CAMGEOM_delete_custom_points", [&] {
    operation_of(oper);
    check_point_type(type);
    auto c = cam_copy(oper);
    // Points of the other type keep their order. When none of this type exist, the call succeeds
    // without removing anything.
    c->points.erase(std::remove_if(c->points.begin(), c->points.end(), [&](const CustomPoint& p) { return p.type == type; }),
                    c->points.end());
    set_cam(oper, c);
  });
}

int UF_CAMGEOM_ask_custom_points(tag_t oper, int type, int* count, UF_CAMGEOM_custom_point_t** points) {
  return api("UF_CAMGEOM_ask_custom_points", [&] {
    need(count, UF_err_bad_parameter_number_3);
    need(points, UF_err_bad_parameter_number_4);
    check_point_type(type);
    std::vector<UF_CAMGEOM_custom_point_t> out;
    for (const CustomPoint& p : operation_of(oper).points)
      if (p.type == type) {
        UF_CAMGEOM_custom_point_t c{};
        std::copy(p.point, p.point + 3, c.point);
        c.depth = p.depth;
        out.push_back(c);
      }
    // Allocated as in tag_array: at least one element, released by the caller. sizeof does not
    // evaluate out[0], so this is valid for an empty vector too.
    auto* arr = static_cast<UF_CAMGEOM_custom_point_t*>(std::malloc((out.empty() ? 1 : out.size()) * sizeof out[0]));
    if (!arr) fail(UF_err_memory);
    std::copy(out.begin(), out.end(), arr);
    *points = arr;
    *count = static_cast<int>(out.size());
  });
}

// ---- boundaries

namespace {

// Stores a boundary as a geometry item with its flag set, for both the face and the curve call.
// The callers have checked the object, the kind and the entities; nothing is checked again here.
void append_boundary(tag_t object, int kind, std::vector<tag_t> curves, UF_CAMBND_boundary_data_p_t data,
                     UF_CAMGEOM_app_data_p_t* app_data) {
  GeomItem g;
  g.handle = session().next_tag();
  g.kind = kind;
  g.boundary = true;
  g.entities = std::move(curves);
  if (data) g.bnd = *data;
  // Plane type 2 is the one that keeps the caller's origin and matrix. For another type, or
  // without data, both are overwritten, so UF_CAMBND_ask_boundary_plane answers a zero origin and
  // the identity matrix rather than leftovers from the caller's record.
  if (!data || g.bnd.plane_type != 2) {
    // Automatic plane: the boundary lies where its objects are.
    g.bnd.plane_type = 1;
    std::fill(g.bnd.origin, g.bnd.origin + 3, 0.0);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy(identity, identity + 9, g.bnd.matrix);
  }
  if (app_data && app_data[0]) {
    g.has_app = true;
    g.app = *app_data[0];
  }
  auto c = cam_copy(object);
  c->geometry.push_back(std::move(g));
  set_cam(object, c);
}

bool boundary_kind(int kind) { return kind == UF_CAM_part || kind == UF_CAM_blank || kind == UF_CAM_check || kind == UF_CAM_trim; }

}  // namespace

int UF_CAMBND_append_bnd_from_face(tag_t object, int kind, tag_t face, UF_CAMBND_boundary_data_p_t data) {
  return api("UF_CAMBND_append_bnd_from_face", [&] {
    // The kind is tested before the object, so a wrong kind is reported as a bad parameter; a kind
    // such as trim on a geometry group passes here and is refused by holder_of.
    if (!boundary_kind(kind)) fail(UF_err_bad_parameter_number_2);
    holder_of(object, kind);
    check_entity(object, face);
    const Object& f = session().get(face);
    if (f.type != UF_solid_type || f.subtype != UF_solid_face_subtype)
      fail(UF_err_wrong_object_type, "a boundary from a face needs a face");
    append_boundary(object, kind, {face}, data, nullptr);
  });
}

int UF_CAMBND_append_bnd_from_curve(tag_t object, int kind, int count, tag_t* curves, UF_CAMBND_boundary_data_p_t data,
                                    UF_CAMGEOM_app_data_p_t* app_data) {
  return api("UF_CAMBND_append_bnd_from_curve", [&] {
    if (!boundary_kind(kind)) fail(UF_err_bad_parameter_number_2);
    holder_of(object, kind);
    if (count < 1 || !curves) fail(UF_err_bad_parameter_number_3);
    std::vector<tag_t> list;
    // The curves stay together as one boundary, in the caller's order. Nothing is stored until the
    // last has passed.
    for (int i = 0; i < count; ++i) {
      check_entity(object, curves[i]);
      list.push_back(curves[i]);
    }
    append_boundary(object, kind, list, data, app_data);
  });
}

int UF_CAMBND_ask_boundaries(tag_t object, int kind, int* count, tag_t** boundaries) {
  return api("UF_CAMBND_ask_boundaries", [&] {
    need(count, UF_err_bad_parameter_number_3);
    need(boundaries, UF_err_bad_parameter_number_4);
    std::vector<tag_t> h = handles_of(holder_of(object, kind), kind, true);
    *boundaries = tag_array(h);
    *count = static_cast<int>(h.size());
  });
}

int UF_CAMBND_set_boundary_plane(tag_t boundary, double origin[3], double matrix[9]) {
  return api("UF_CAMBND_set_boundary_plane", [&] {
    need(origin, UF_err_bad_parameter_number_2);
    need(matrix, UF_err_bad_parameter_number_3);
    auto [owner, at] = find_item(boundary);
    // find_item finds plain items as well, and those have no plane to set.
    if (!find_cam(owner)->geometry[at].boundary) fail(UF_err_cam_not_item);
    for (int i = 0; i < 9; ++i)
      if (!std::isfinite(matrix[i])) fail(UF_err_cam_bad_value);
    auto c = cam_copy(owner);
    UF_CAMBND_boundary_data_t& b = c->geometry[at].bnd;
    // Type 2 marks the plane as given, which takes the boundary out of the automatic placement
    // chosen in append_boundary.
    b.plane_type = 2;
    std::copy(origin, origin + 3, b.origin);
    std::copy(matrix, matrix + 9, b.matrix);
    set_cam(owner, c);
  });
}

int UF_CAMBND_ask_boundary_plane(tag_t boundary, double origin[3], double matrix[9]) {
  return api("UF_CAMBND_ask_boundary_plane", [&] {
    need(origin, UF_err_bad_parameter_number_2);
    need(matrix, UF_err_bad_parameter_number_3);
    auto [owner, at] = find_item(boundary);
    // The arrays belong to the caller and must have room for 3 and 9 values. A boundary on an
    // automatic plane answers the values append_boundary filled in.
    const GeomItem& g = find_cam(owner)->geometry[at];
    if (!g.boundary) fail(UF_err_cam_not_item);
    std::copy(g.bnd.origin, g.bnd.origin + 3, origin);
    std::copy(g.bnd.matrix, g.bnd.matrix + 9, matrix);
  });
}

int UF_CAMBND_ask_boundary_curves(tag_t boundary, int* count, tag_t** curves) {
  return api("UF_CAMBND_ask_boundary_curves", [&] {
    need(count, UF_err_bad_parameter_number_2);
    need(curves, UF_err_bad_parameter_number_3);
    auto [owner, at] = find_item(boundary);
    const GeomItem& g = find_cam(owner)->geometry[at];
    if (!g.boundary) fail(UF_err_cam_not_item);
    *curves = tag_array(g.entities);
    *count = static_cast<int>(g.entities.size());
  });
}

int UF_CAMBND_delete_boundaries(tag_t object, int kind) {
  return api("UF_CAMBND_delete_boundaries", [&] {
    holder_of(object, kind);
    auto c = cam_copy(object);
    // Plain items of the same kind share this list and must stay, so both the flag and the kind
    // are tested.
    c->geometry.erase(std::remove_if(c->geometry.begin(), c->geometry.end(),
                                     [&](const GeomItem& g) { return g.boundary && g.kind == kind; }),
                      c->geometry.end());
    set_cam(object, c);
  });
}

// ---- CAM text

int UF_CAMTEXT_append_items(tag_t oper, int count, tag_t* notes) {
  return api("UF_CAMTEXT_append_items", [&] {
    operation_of(oper);
    if (count < 1 || !notes) fail(UF_err_bad_parameter_number_2);
    // The copy is filled while the notes are being checked. When one fails, the copy is dropped
    // and the operation keeps its old text, even if earlier notes in the list were good.
    auto c = cam_copy(oper);
    for (int i = 0; i < count; ++i) {
      check_entity(oper, notes[i]);
      if (session().get(notes[i]).type != UF_drafting_entity_type) fail(UF_err_wrong_object_type, "CAM text is a note");
      c->text.push_back(notes[i]);
    }
    set_cam(oper, c);
  });
}

int UF_CAMTEXT_ask_items(tag_t oper, int* count, tag_t** notes) {
  return api("UF_CAMTEXT_ask_items", [&] {
    need(count, UF_err_bad_parameter_number_2);
    need(notes, UF_err_bad_parameter_number_3);
    // Notes deleted since they were attached are passed over, as in
    // UF_CAMGEOM_ask_collector_items.
    std::vector<tag_t> live;
    for (tag_t t : operation_of(oper).text)
      if (session().find(t)) live.push_back(t);
    *notes = tag_array(live);
    *count = static_cast<int>(live.size());
  });
}

int UF_CAMTEXT_delete_item(tag_t oper, tag_t note) {
  return api("UF_CAMTEXT_delete_item", [&] {
    const CamPayload& p = operation_of(oper);
    // Finds the first entry only: a note appended twice needs two calls to be gone from the list.
    auto at = std::find(p.text.begin(), p.text.end(), note);
    if (at == p.text.end()) fail(UF_err_cam_not_item);
    auto c = cam_copy(oper);
    c->text.erase(c->text.begin() + (at - p.text.begin()));
    set_cam(oper, c);
  });
}

// ---- MCS and workpiece

namespace {

// Role, object type and subtype must all fit, since MCS, workpiece and other geometry groups share
// the same payload type and role. workpiece_of does the same for its subtype.
const CamPayload& mcs_of(tag_t group) {
  const CamPayload& p = cam_of(group, UF_err_cam_not_mcs);
  if (p.role != kGroup || session().get(group).type != UF_machining_geometry_grp_type ||
      session().get(group).subtype != UF_mach_geom_mcs_subtype)
    fail(UF_err_cam_not_mcs);
  return p;
}

const CamPayload& workpiece_of(tag_t group) {
  const CamPayload& p = cam_of(group, UF_err_cam_not_workpiece);
  if (p.role != kGroup || session().get(group).type != UF_machining_geometry_grp_type ||
      session().get(group).subtype != UF_mach_geom_workpiece_subtype)
    fail(UF_err_cam_not_workpiece);
  return p;
}

}  // namespace

int UF_CAM_set_clear_plane_data(tag_t mcs_group, double point[3], double normal[3]) {
  return api("UF_CAM_set_clear_plane_data", [&] {
    need(point, UF_err_bad_parameter_number_2);
    need(normal, UF_err_bad_parameter_number_3);
    mcs_of(mcs_group);
    // The length guards the division below: a zero vector is refused, and a NaN or infinite
    // component makes the length fail the finite test. A normal of (0, 0, 2) is stored as (0, 0,
    // 1).
    double len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (!std::isfinite(len) || len < 1e-9) fail(UF_err_cam_bad_value, "the clearance plane needs a normal");
    auto c = cam_copy(mcs_group);
    c->has_clear_plane = true;
    for (int i = 0; i < 3; ++i) {
      c->clear_point[i] = point[i];
      c->clear_normal[i] = normal[i] / len;
    }
    set_cam(mcs_group, c);
  });
}

int UF_CAM_ask_clear_plane_data(tag_t mcs_group, double point[3], double normal[3]) {
  return api("UF_CAM_ask_clear_plane_data", [&] {
    need(point, UF_err_bad_parameter_number_2);
    need(normal, UF_err_bad_parameter_number_3);
    const CamPayload& p = mcs_of(mcs_group);
    std::copy(p.clear_point, p.clear_point + 3, point);
    std::copy(p.clear_normal, p.clear_normal + 3, normal);
  });
}

int UF_CAM_set_auto_blank(tag_t workpiece, int type, double offsets[6]) {
  return api("UF_CAM_set_auto_blank", [&] {
    need(offsets, UF_err_bad_parameter_number_3);
    workpiece_of(workpiece);
    if (type != UF_CAM_auto_block_type) fail(UF_err_cam_bad_value, "only the block type is made");
    for (int i = 0; i < 6; ++i)
      if (!std::isfinite(offsets[i]) || offsets[i] < 0) fail(UF_err_cam_bad_value, "blank offsets are not below 0");
    auto c = cam_copy(workpiece);
    // A block type set here counts as a blank of its own: geometry_seen stops at this group even
    // when it has no blank items, and default_levels then uses the offsets.
    c->blank_type = type;
    std::copy(offsets, offsets + 6, c->blank_offsets);
    set_cam(workpiece, c);
  });
}

int UF_CAM_ask_auto_blank(tag_t workpiece, int* type, double offsets[6]) {
  return api("UF_CAM_ask_auto_blank", [&] {
    need(type, UF_err_bad_parameter_number_2);
    need(offsets, UF_err_bad_parameter_number_3);
    const CamPayload& p = workpiece_of(workpiece);
    *type = p.blank_type;
    std::copy(p.blank_offsets, p.blank_offsets + 6, offsets);
  });
}

// ---- cut levels

namespace {

// Cut levels exist for three operation subtypes. cut_levels_now asks this before reading or
// deriving levels, so the level calls that go through it refuse other operations alike.
bool has_cut_levels(tag_t oper) {
  int subtype = session().get(oper).subtype;
  return subtype == UF_mach_cavity_mill_subtype || subtype == UF_mach_zlevel_subtype ||
         subtype == UF_mach_plunge_mill_subtype;
}

// The MCS frame of the operation: origin and rows (absolute when none).
struct Frame {
  double origin[3] = {0, 0, 0};
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

void check(int code) {
  if (code) fail(code);
}

Frame frame_of(tag_t oper) {
  Frame f;
  tag_t mcs = param_value(oper, UF_PARAM_MCS).tval;
  // No MCS, or one deleted since, gives the absolute frame, so Z levels are then plain absolute Z.
  if (mcs == NULL_TAG || !session().find(mcs)) return f;
  tag_t matrix = NULL_TAG;
  check(UF_CSYS_ask_csys_info(mcs, &matrix, f.origin));
  check(UF_CSYS_ask_matrix_values(matrix, f.m));
  return f;
}

// The lowest and highest Z along the frame of the objects (their own
// extents along its axis); false when there are none.
bool z_range(const std::vector<tag_t>& objects, const Frame& f, double& low, double& high) {
  // The inverted start makes the final test work: if no object contributes a range, low stays
  // above high and the result is false.
  low = std::numeric_limits<double>::infinity();
  high = -low;
  for (tag_t t : objects) {
    double lo, hi;
    int code = 0;
    // f.m + 6 is the third row of the matrix, the frame's Z axis, so the heights are counted from
    // the MCS origin.
    if (!placed_extent(t, f.origin, f.m + 6, lo, hi, code)) {
      check(code);   // a body whose box fails fails the levels; one that is gone is skipped
      continue;
    }
    low = std::min(low, lo);
    high = std::max(high, hi);
  }
  return low <= high;
}

}  // namespace

// Looks for the geometry an operation works with, climbing the geometry view from the operation
// itself. The nearest object that has some wins and nothing is merged from groups above it. holder
// may be null; when given, it points into the store, or is null when nothing was found.
std::vector<tag_t> kx::cam::geometry_seen(tag_t oper, int kind, const CamPayload** holder) {
  int climbed = 0;
  for (tag_t g = oper; g != NULL_TAG;) {
    const CamPayload* p = find_cam(g);
    if (!p) break;
    std::vector<tag_t> out;
    for (const GeomItem& item : p->geometry)
      if (item.kind == kind && !item.boundary) out.insert(out.end(), item.entities.begin(), item.entities.end());
    // An automatic blank ends the climb with an empty list and a holder set. Callers must
    // therefore look at the holder before taking an empty list to mean that there is no blank.
    if (!out.empty() || (kind == UF_CAM_blank && p->blank_type != 0)) {
      if (holder) *holder = p;
      return out;
    }
    g = group_above(*p, kGeometryView, climbed);
  }
  if (holder) *holder = nullptr;
  return {};
}

namespace {

// The default range: from the top of the blank to the floor of the part.
void default_levels(tag_t oper, std::vector<CutLevel>& levels, double& top) {
  levels.clear();
  Frame f = frame_of(oper);
  double floor, part_top;
  // Without a part there is no floor to cut to. The levels stay empty and top keeps the caller's
  // value, which is why callers in this file start it at 0.
  if (!z_range(geometry_seen(oper, UF_CAM_part, nullptr), f, floor, part_top)) return;
  const CamPayload* blank_holder = nullptr;
  std::vector<tag_t> blank = geometry_seen(oper, UF_CAM_blank, &blank_holder);
  // Blank objects come first, then the automatic block, then the bare part. With a part from 0 to
  // 50 and an automatic block whose entry 4 is 5, the top is 55; with no blank at all it is 50.
  double blank_low, blank_top;
  if (!blank.empty() && z_range(blank, f, blank_low, blank_top))
    top = blank_top;
  else if (blank_holder && blank_holder->blank_type == UF_CAM_auto_block_type)
    top = part_top + blank_holder->blank_offsets[4];
  else
    top = part_top;
  double depth = param_value(oper, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH).dval;
  // A level's z is the bottom of its range; the top is the level before it or, for the first, the
  // separate top value. One level therefore covers the whole height.
  levels.push_back(CutLevel{floor, depth, UF_CUT_LEVELS_RANGE_AUTO});
}

}  // namespace

void kx::cam::cut_levels_now(tag_t oper, std::vector<CutLevel>& levels, double& top) {
  const CamPayload& p = operation_of(oper);
  if (!has_cut_levels(oper)) fail(UF_err_cam_no_cut_levels);
  // Levels once stored are returned as they are. Until then they are worked out anew on every
  // call, so they follow changes to the part, the blank and the MCS.
  if (p.levels_set) {
    levels = p.levels;
    top = p.levels_top;
    return;
  }
  default_levels(oper, levels, top);
}

namespace {

void store_levels(tag_t oper, const std::vector<CutLevel>& levels, double top) {
  auto c = cam_copy(oper);
  // From here on the operation has levels of its own, and cut_levels_now no longer derives them
  // from the geometry. Even an edit that changes only the depth or range type fixes the heights
  // this way.
  c->levels_set = true;
  c->levels = levels;
  c->levels_top = top;
  set_cam(oper, c);
}

}  // namespace

int UF_CUT_LEVELS_load(tag_t oper, UF_CUT_LEVELS_p_t* out) {
  return api("UF_CUT_LEVELS_load", [&] {
    need(out, UF_err_bad_parameter_number_2);
    std::vector<CutLevel> levels;
    double top = 0;
    cut_levels_now(oper, levels, top);
    // The record and its level array are two separate blocks, both owned by the caller and
    // released together by UF_CUT_LEVELS_free.
    auto* record = static_cast<UF_CUT_LEVELS_p_t>(std::calloc(1, sizeof(UF_CUT_LEVELS_t)));
    if (!record) fail(UF_err_memory);
    record->cut_levels = static_cast<UF_CUT_LEVELS_single_level_t*>(
        std::calloc(levels.empty() ? 1 : levels.size(), sizeof(UF_CUT_LEVELS_single_level_t)));
    // fail leaves by an exception, so the first block has to be freed before it.
    if (!record->cut_levels) {
      std::free(record);
      fail(UF_err_memory);
    }
    record->num_levels = static_cast<int>(levels.size());
    // The record has one range type for the whole set, taken from the first level.
    record->range_type = levels.empty() ? UF_CUT_LEVELS_RANGE_AUTO : levels.front().range_type;
    record->top_z = top;
    for (size_t i = 0; i < levels.size(); ++i)
      record->cut_levels[i] = UF_CUT_LEVELS_single_level_t{levels[i].z, levels[i].depth, levels[i].range_type};
    *out = record;
  });
}

void UF_CUT_LEVELS_free(UF_CUT_LEVELS_p_t levels) {
  if (!levels) return;
  // The array goes first, since its pointer is read from the record freed after it.
  std::free(levels->cut_levels);
  std::free(levels);
}

int UF_CUT_LEVELS_edit_level_using_z(tag_t oper, int index, double z, double depth_per_cut) {
  return api("UF_CUT_LEVELS_edit_level_using_z", [&] {
    std::vector<CutLevel> levels;
    double top = 0;
    cut_levels_now(oper, levels, top);
    if (index < 0 || index >= static_cast<int>(levels.size())) fail(UF_err_bad_parameter_number_2);
    if (!std::isfinite(z) || !std::isfinite(depth_per_cut) || depth_per_cut < 0) fail(UF_err_cam_bad_value);
    // Levels stay ordered from the top down.
    double above = index == 0 ? top : levels[index - 1].z;
    // With a top of 50 and levels at 30, 10 and 0, level 1 may move to any height above 0 and up
    // to 30. The last level has no neighbour below and may go as deep as asked.
    double below = index + 1 < static_cast<int>(levels.size()) ? levels[index + 1].z : -std::numeric_limits<double>::infinity();
    if (z > above || z <= below) fail(UF_err_cam_bad_value, "a level moves between its neighbours");
    levels[index].z = z;
    levels[index].depth = depth_per_cut;
    store_levels(oper, levels, top);
  });
}

int UF_CUT_LEVELS_edit_top_using_z(tag_t oper, int index, double z, double depth_per_cut) {
  return api("UF_CUT_LEVELS_edit_top_using_z", [&] {
    std::vector<CutLevel> levels;
    double top = 0;
    cut_levels_now(oper, levels, top);
    if (index < 0 || index >= static_cast<int>(levels.size())) fail(UF_err_bad_parameter_number_2);
    if (!std::isfinite(z) || !std::isfinite(depth_per_cut) || depth_per_cut < 0) fail(UF_err_cam_bad_value);
    // Ranges follow each other without gaps: a range's top is the top of the
    // levels or the bottom of the range above, which keeps its order.
    double ceiling = index == 0 ? std::numeric_limits<double>::infinity() : index == 1 ? top : levels[index - 2].z;
    if (z < levels[index].z) fail(UF_err_cam_bad_value, "a range's top moves below its bottom");
    if (z > ceiling) fail(UF_err_cam_bad_value, "a range's top moves past the range above");
    if (index == 0)
      top = z;
    else
      levels[index - 1].z = z;
    // The height changed above belongs to the level before this one, but the depth belongs to the
    // range being edited.
    levels[index].depth = depth_per_cut;
    store_levels(oper, levels, top);
  });
}

int UF_CUT_LEVELS_delete_level(tag_t oper, int index) {
  return api("UF_CUT_LEVELS_delete_level", [&] {
    std::vector<CutLevel> levels;
    double top = 0;
    cut_levels_now(oper, levels, top);
    if (index < 0 || index >= static_cast<int>(levels.size())) fail(UF_err_bad_parameter_number_2);
    if (levels.size() == 1) fail(UF_err_cam_bad_value, "an operation keeps one level");
    // The range below grows to fill the gap. With a top of 50 and levels at 30, 10 and 0, removing
    // level 0 leaves a first range from 50 to 10, cut at the depth of the level at 10. Removing
    // the last level raises the floor instead.
    levels.erase(levels.begin() + index);
    store_levels(oper, levels, top);
  });
}

int UF_CUT_LEVELS_set_range_type(tag_t oper, int range_type) {
  return api("UF_CUT_LEVELS_set_range_type", [&] {
    if (range_type < UF_CUT_LEVELS_RANGE_AUTO || range_type > UF_CUT_LEVELS_RANGE_SINGLE)
      fail(UF_err_bad_parameter_number_2);
    std::vector<CutLevel> levels;
    double top = 0;
    cut_levels_now(oper, levels, top);
    // The type is set on the whole set so that the levels agree with the one value
    // UF_CUT_LEVELS_load reports. Heights and depths are left as they are.
    for (CutLevel& l : levels) l.range_type = range_type;
    store_levels(oper, levels, top);
  });
}
