// CAM objects as store objects: the payload's file record, finding and
// changing objects, the set-up's roots and the group membership rules.
#include <algorithm>

#include "cam.hpp"
#include "uf_object_types.h"

namespace kx::cam {

namespace {

// 1: the first record. 2: an operation's generated path follows.
// 3: an item's object occurrences follow its entities.
constexpr uint32_t kRecordVersion = 3;
// Components deeper than this on an occurrence's path are no path this host wrote.
constexpr uint32_t kMaxOccurrenceDepth = 64;
// A path longer than this is no path this host wrote.
constexpr uint32_t kMaxMotions = 50'000'000;

// Writes all the value fields whatever the kind, so a parameter has one layout and load_param
// needs no branch on the kind.
void save_param(ByteWriter& out, const ParamValue& v) {
  out.i32(v.kind);
  out.i32(v.ival);
  out.f64(v.dval);
  out.u32(v.tval);
  out.str(v.sval);
}

// Reads in the order save_param writes. The record carries no field names, so the two must change
// together, and a change of layout needs a new record version.
ParamValue load_param(ByteReader& in) {
  ParamValue v;
  v.kind = in.i32();
  v.ival = in.i32();
  v.dval = in.f64();
  v.tval = in.u32();
  v.sval = in.str();
  return v;
}

void save_tags(ByteWriter& out, const std::vector<tag_t>& tags) {
  out.u32(static_cast<uint32_t>(tags.size()));
  for (tag_t t : tags) out.u32(t);
}

std::vector<tag_t> load_tags(ByteReader& in) {
  uint32_t n = in.u32();
  // The count comes from the file and is tested before memory is taken for it. Dividing the bytes
  // left avoids the overflow that multiplying the count could bring: with 10 bytes left, at most 2
  // tags of 4 bytes are accepted.
  if (n > in.left() / 4) fail(UF_err_part_damaged, "CAM list longer than its record");
  std::vector<tag_t> tags(n);
  for (auto& t : tags) t = in.u32();
  return tags;
}

// Fixed records (app data, boundary data) are written field by field.
void save_app(ByteWriter& out, const UF_CAMGEOM_app_data_t& a) {
  out.i32(a.has_stock);
  out.f64(a.stock);
  out.i32(a.has_cut_stock);
  for (double d : a.cut_stock) out.f64(d);
  out.i32(a.has_tolerances);
  for (double d : a.tolerances) out.f64(d);
  out.i32(a.has_feed);
  out.i32(a.feed_unit);
  out.f64(a.feed_value);
  out.i32(a.has_offset);
  out.f64(a.offset);
}

// Starts from a zeroed record, so a field that is not part of the file layout has a fixed value.
UF_CAMGEOM_app_data_t load_app(ByteReader& in) {
  UF_CAMGEOM_app_data_t a{};
  a.has_stock = in.i32();
  a.stock = in.f64();
  a.has_cut_stock = in.i32();
  for (double& d : a.cut_stock) d = in.f64();
  a.has_tolerances = in.i32();
  for (double& d : a.tolerances) d = in.f64();
  a.has_feed = in.i32();
  a.feed_unit = in.i32();
  a.feed_value = in.f64();
  a.has_offset = in.i32();
  a.offset = in.f64();
  return a;
}

// Writes the whole boundary record, including the origin and matrix of an automatic plane, so a
// boundary reads back with the same plane type and values.
void save_bnd(ByteWriter& out, const UF_CAMBND_boundary_data_t& b) {
  out.i32(b.boundary_type);
  out.i32(b.plane_type);
  for (double d : b.origin) out.f64(d);
  for (double d : b.matrix) out.f64(d);
  out.i32(b.material_side);
  out.i32(b.ignore_holes);
  out.i32(b.ignore_islands);
  out.i32(b.ignore_chamfers);
  out.i32(b.app_data_flag);
}

UF_CAMBND_boundary_data_t load_bnd(ByteReader& in) {
  UF_CAMBND_boundary_data_t b{};
  b.boundary_type = in.i32();
  b.plane_type = in.i32();
  for (double& d : b.origin) d = in.f64();
  for (double& d : b.matrix) d = in.f64();
  b.material_side = in.i32();
  b.ignore_holes = in.i32();
  b.ignore_islands = in.i32();
  b.ignore_chamfers = in.i32();
  b.app_data_flag = in.i32();
  return b;
}

// An item's entities that are object occurrences: the occurrence's path and
// object by what survives the part being read again (see StoredOccurrence).
void save_occurrences(ByteWriter& out, const std::vector<tag_t>& entities) {
  // Collected before writing because the count stands ahead of the entries. For entities of which
  // only the second is an occurrence, one entry with index 1 is written.
  std::vector<std::pair<uint32_t, StoredOccurrence>> kept;
  for (size_t i = 0; i < entities.size(); ++i) {
    StoredOccurrence s;
    if (stored_occurrence_of(entities[i], s)) kept.emplace_back(static_cast<uint32_t>(i), s);
  }
  out.u32(static_cast<uint32_t>(kept.size()));
  for (const auto& [at, s] : kept) {
    out.u32(at);
    out.u32(s.component);
    out.u32(static_cast<uint32_t>(s.path.size()));
    for (uint64_t h : s.path) out.u64(h);
    out.u64(s.object);
  }
}

std::vector<std::pair<uint32_t, StoredOccurrence>> load_occurrences(ByteReader& in, size_t entities) {
  std::vector<std::pair<uint32_t, StoredOccurrence>> out;
  for (uint32_t n = in.u32(); n > 0; --n) {
    uint32_t at = in.u32();
    // remap_tags uses this index on the entity list without a further test, so an index past the
    // end has to be refused here.
    if (at >= entities) fail(UF_err_part_damaged, "CAM occurrence of no entity");
    StoredOccurrence s;
    s.component = in.u32();
    uint32_t depth = in.u32();
    // Tested before the loop, so a damaged depth cannot make the path grow far beyond what a real
    // one needs.
    if (depth > kMaxOccurrenceDepth) fail(UF_err_part_damaged, "CAM occurrence path too deep");
    for (uint32_t k = 0; k < depth; ++k) s.path.push_back(in.u64());
    s.object = in.u64();
    out.emplace_back(at, std::move(s));
  }
  return out;
}

void save_point(ByteWriter& out, const double v[3]) {
  for (int i = 0; i < 3; ++i) out.f64(v[i]);
}

void load_point(ByteReader& in, double v[3]) {
  for (int i = 0; i < 3; ++i) v[i] = in.f64();
}

// Writes the generated path with a copy of the tool's data beside the tool's tag. load_path must
// read the fields in this same order.
void save_path(ByteWriter& out, const ToolPath& t) {
  out.u32(t.tool.tool);
  out.str(t.tool.name);
  out.i32(t.tool.type);
  out.i32(t.tool.subtype);
  for (double d : {t.tool.diameter, t.tool.corner_radius, t.tool.length, t.tool.flute_length, t.tool.taper,
                   t.tool.z_offset})
    out.f64(d);
  out.i32(t.tool.tool_number);
  out.i32(t.tool.adjust_register);
  out.i32(t.tool.cutcom_register);
  out.f64(t.spindle_rpm);
  out.f64(t.rapid_feed);
  save_point(out, t.start);
  save_point(out, t.clearance_point);
  save_point(out, t.clearance_normal);
  save_point(out, t.mcs_origin);
  for (double d : t.mcs_matrix) out.f64(d);
  out.u32(static_cast<uint32_t>(t.motions.size()));
  for (const Motion& m : t.motions) {
    out.i32(static_cast<int>(m.kind));
    save_point(out, m.end);
    save_point(out, m.axis);
    out.f64(m.feed);
    // The arc data is written for arcs alone, behind this flag, which keeps straight moves short.
    // The cycle values below depend on the cycle number in the same way.
    out.u8(m.arc ? 1 : 0);
    if (m.arc) {
      save_point(out, m.centre);
      save_point(out, m.arc_axis);
      out.f64(m.radius);
    }
    out.i32(m.cycle);
    if (m.cycle != kCycleNone)
      for (double d : {m.cycle_depth, m.cycle_clearance, m.cycle_step, m.cycle_dwell}) out.f64(d);
  }
}

std::shared_ptr<const ToolPath> load_path(ByteReader& in) {
  auto t = std::make_shared<ToolPath>();
  t->tool.tool = in.u32();
  t->tool.name = in.str();
  t->tool.type = in.i32();
  t->tool.subtype = in.i32();
  for (double* d : {&t->tool.diameter, &t->tool.corner_radius, &t->tool.length, &t->tool.flute_length,
                    &t->tool.taper, &t->tool.z_offset})
    *d = in.f64();
  t->tool.tool_number = in.i32();
  t->tool.adjust_register = in.i32();
  t->tool.cutcom_register = in.i32();
  t->spindle_rpm = in.f64();
  t->rapid_feed = in.f64();
  load_point(in, t->start);
  load_point(in, t->clearance_point);
  load_point(in, t->clearance_normal);
  load_point(in, t->mcs_origin);
  for (double& d : t->mcs_matrix) d = in.f64();
  uint32_t n = in.u32();
  // Every motion takes at least its kind, end, axis, feed and flags.
  if (n > kMaxMotions || n > in.left() / 65) fail(UF_err_part_damaged, "tool path longer than its record");
  t->motions.resize(n);
  for (Motion& m : t->motions) {
    int kind = in.i32();
    // Checked as a plain number first, so the cast to MotionKind yields a kind below kMotionKinds.
    if (kind < 0 || kind >= kMotionKinds) fail(UF_err_part_damaged, "tool path motion of an unknown kind");
    m.kind = static_cast<MotionKind>(kind);
    load_point(in, m.end);
    load_point(in, m.axis);
    m.feed = in.f64();
    m.arc = in.u8() != 0;
    if (m.arc) {
      load_point(in, m.centre);
      load_point(in, m.arc_axis);
      m.radius = in.f64();
    }
    m.cycle = in.i32();
    if (m.cycle != kCycleNone)
      for (double* d : {&m.cycle_depth, &m.cycle_clearance, &m.cycle_step, &m.cycle_dwell}) *d = in.f64();
  }
  return t;
}

// Reads a record of version 1 to 3 in the order CamPayload::save writes it. What comes out is not
// ready for use: tags are still the file's, items have old handles, and occurrences wait in stored
// until remap_tags has run.
std::shared_ptr<Payload> load_cam(ByteReader& in) {
  auto p = std::make_shared<CamPayload>();
  uint32_t version = in.u32();
  if (version < 1 || version > kRecordVersion) fail(UF_err_part_version, "CAM record of a newer version");
  p->role = in.i32();
  p->view = in.i32();
  // The view is later used as an index into the parent array, and the roles are compared as an
  // ordered range, so both are checked before anything relies on them.
  if (p->role < kSetup || p->role > kOperation || p->view < 0 || p->view >= kViews)
    fail(UF_err_part_damaged, "CAM record of an unknown role");
  p->template_type = in.str();
  p->template_subtype = in.str();
  for (tag_t& t : p->parent) t = in.u32();
  p->members = load_tags(in);
  for (uint32_t n = in.u32(); n > 0; --n) {
    int index = in.i32();
    p->params[index] = load_param(in);
  }
  p->status = in.i32();
  p->ref_cutter = in.u32();
  p->cutter_type = in.i32();
  p->cutter_subtype = in.i32();
  for (uint32_t n = in.u32(); n > 0; --n) {
    HolderSection h;
    h.diameter = in.f64();
    h.length = in.f64();
    h.taper = in.f64();
    h.corner = in.f64();
    p->holders.push_back(h);
  }
  for (uint32_t n = in.u32(); n > 0; --n) {
    GeomItem g;
    g.handle = in.u32();
    g.kind = in.i32();
    g.entities = load_tags(in);
    // Records of version 1 and 2 go straight from the entities to the app data flag; reading
    // occurrences from them would shift the fields that follow.
    if (version >= 3) g.stored = load_occurrences(in, g.entities.size());
    g.has_app = in.u8() != 0;
    if (g.has_app) g.app = load_app(in);
    g.boundary = in.u8() != 0;
    if (g.boundary) g.bnd = load_bnd(in);
    p->geometry.push_back(std::move(g));
  }
  for (uint32_t n = in.u32(); n > 0; --n) {
    CustomPoint c;
    c.type = in.i32();
    for (double& d : c.point) d = in.f64();
    c.depth = in.f64();
    p->points.push_back(c);
  }
  p->text = load_tags(in);
  p->check_stock = in.f64();
  p->levels_set = in.u8() != 0;
  p->levels_top = in.f64();
  for (uint32_t n = in.u32(); n > 0; --n) {
    CutLevel l;
    l.z = in.f64();
    l.depth = in.f64();
    l.range_type = in.i32();
    p->levels.push_back(l);
  }
  p->has_clear_plane = in.u8() != 0;
  for (double& d : p->clear_point) d = in.f64();
  for (double& d : p->clear_normal) d = in.f64();
  p->blank_type = in.i32();
  for (double& d : p->blank_offsets) d = in.f64();
  // The version is tested before the flag is read, because a version 1 record ends at the blank
  // offsets and has no flag byte.
  if (version >= 2 && in.u8() != 0) p->path = load_path(in);
  return p;
}

// ---- the group tree of a part file

using FileCam = std::unordered_map<tag_t, const CamPayload*>;

// The roles that may stand as a parent. The set-up is not among them: it lists the roots as
// members, but a root names no parent.
bool is_group_role(int role) { return role == kRoot || role == kNullGroup || role == kGroup || role == kTool; }

// Each parent a group of the file in the view it stands for.
void check_parents(const FileCam& cam) {
  for (const auto& [tag, p] : cam) {
    for (int v = 0; v < kViews; ++v) {
      tag_t up = p->parent[static_cast<size_t>(v)];
      if (up == NULL_TAG) continue;
      auto it = cam.find(up);
      if (it == cam.end()) fail(UF_err_part_damaged, "a CAM object's group is no CAM object of the part");
      const CamPayload& g = *it->second;
      if (!is_group_role(g.role) || g.view != v)
        fail(UF_err_part_damaged, "a CAM object names an object that is no group of its view as its group");
      // An operation can have a parent in each view at once. Other objects belong to one view and
      // may name a parent there alone, and the set-up and the roots may name none.
      if (p->role != kOperation && (p->role == kSetup || p->role == kRoot || v != p->view))
        fail(UF_err_part_damaged, "a CAM group stands in a group it cannot stand in");
    }
  }
}

// Following parents from any object ends, in each view, within as many steps
// as the file has CAM objects.
void check_no_loops(const FileCam& cam) {
  for (const auto& [tag, p] : cam) {
    for (int v = 0; v < kViews; ++v) {
      // With 3 CAM objects in the file, a fourth step up means that some object was passed twice.
      // The lookup by at relies on check_parents having shown that the parents named are in the
      // map.
      size_t steps = 0;
      for (tag_t g = p->parent[static_cast<size_t>(v)]; g != NULL_TAG; g = cam.at(g)->parent[static_cast<size_t>(v)])
        if (++steps > cam.size()) fail(UF_err_part_damaged, "the CAM group tree loops");
    }
  }
}

// A group's CAM members name it as their group in its view, so that walks
// down the members follow the same tree; the set-up's are the four roots in
// view order. (A member that is no CAM object of the file, one deleted since,
// is passed over by every walk.)
void check_members(const FileCam& cam) {
  for (const auto& [tag, p] : cam) {
    if (p->role == kOperation && !p->members.empty()) fail(UF_err_part_damaged, "a CAM operation has members");
    for (size_t i = 0; i < p->members.size(); ++i) {
      auto it = cam.find(p->members[i]);
      // A missing member is tolerated here, unlike a missing parent, which check_parents refuses.
      if (it == cam.end()) continue;
      const CamPayload& m = *it->second;
      // The index matters for the set-up, because root_of later takes a view's root by its
      // position in this list.
      bool fits = p->role == kSetup ? m.role == kRoot && m.view == static_cast<int>(i)
                                    : m.parent[static_cast<size_t>(p->view)] == tag;
      if (!fits) fail(UF_err_part_damaged, "a CAM group holds an object that does not stand in it");
    }
  }
}

void check_cam_tree(const std::vector<std::pair<tag_t, const Payload*>>& objects) {
  FileCam cam;
  for (const auto& [tag, payload] : objects)
    if (const auto* p = dynamic_cast<const CamPayload*>(payload)) cam[tag] = p;
  if (cam.empty()) return;
  // The order is needed: the loop check looks up parents that the first check has shown to exist.
  // A failure in one of the three is raised as part damage.
  check_parents(cam);
  check_no_loops(cam);
  check_members(cam);
}

// The lambda runs for its effect when the program's static objects are set up; the bool merely
// gives it a place to run. It ties the kind name to its reader and adds the tree check for part
// files.
const bool registered = [] {
  register_payload_kind("cam.object", load_cam);
  register_part_file_check(check_cam_tree);
  return true;
}();

}  // namespace

// Writes the newest record version whatever version the object was read from. The layout has no
// markers between fields, so this order and that in load_cam must stay the same; a new field needs
// a higher version and a test for it on reading.
void CamPayload::save(ByteWriter& out) const {
  out.u32(kRecordVersion);
  out.i32(role);
  out.i32(view);
  out.str(template_type);
  out.str(template_subtype);
  for (tag_t t : parent) out.u32(t);
  save_tags(out, members);
  out.u32(static_cast<uint32_t>(params.size()));
  for (const auto& [index, v] : params) {
    out.i32(index);
    save_param(out, v);
  }
  out.i32(status);
  out.u32(ref_cutter);
  out.i32(cutter_type);
  out.i32(cutter_subtype);
  out.u32(static_cast<uint32_t>(holders.size()));
  for (const HolderSection& h : holders) {
    out.f64(h.diameter);
    out.f64(h.length);
    out.f64(h.taper);
    out.f64(h.corner);
  }
  out.u32(static_cast<uint32_t>(geometry.size()));
  for (const GeomItem& g : geometry) {
    out.u32(g.handle);
    out.i32(g.kind);
    save_tags(out, g.entities);
    // Occurrences are written in both lists: as a tag among the entities, which keeps the
    // positions, and here in the form that can be found again. On loading, the second replaces the
    // first.
    save_occurrences(out, g.entities);
    out.u8(g.has_app ? 1 : 0);
    if (g.has_app) save_app(out, g.app);
    out.u8(g.boundary ? 1 : 0);
    if (g.boundary) save_bnd(out, g.bnd);
  }
  out.u32(static_cast<uint32_t>(points.size()));
  for (const CustomPoint& c : points) {
    out.i32(c.type);
    for (double d : c.point) out.f64(d);
    out.f64(c.depth);
  }
  save_tags(out, text);
  out.f64(check_stock);
  out.u8(levels_set ? 1 : 0);
  out.f64(levels_top);
  out.u32(static_cast<uint32_t>(levels.size()));
  for (const CutLevel& l : levels) {
    out.f64(l.z);
    out.f64(l.depth);
    out.i32(l.range_type);
  }
  out.u8(has_clear_plane ? 1 : 0);
  for (double d : clear_point) out.f64(d);
  for (double d : clear_normal) out.f64(d);
  out.i32(blank_type);
  for (double d : blank_offsets) out.f64(d);
  // A flag byte tells whether a path follows, so an operation that was not generated costs one
  // byte.
  out.u8(path ? 1 : 0);
  if (path) save_path(out, *path);
}

// Turns a payload fresh from a file into one for this session by replacing the file's tags. It
// changes the object in place, except for the tool path, which is held as const.
void CamPayload::remap_tags(const TagRemap& map) {
  for (tag_t& t : parent) t = map(t);
  for (tag_t& t : members) t = map(t);
  // The tag field of other kinds of parameter is not a reference and is left as read.
  for (auto& [index, v] : params)
    if (v.kind == UF_PARAM_type_tag) v.tval = map(v.tval);
  ref_cutter = map(ref_cutter);
  for (GeomItem& g : geometry) {
    // Handles are no objects: a loaded item gets a handle of this session.
    g.handle = session().next_tag();
    for (tag_t& t : g.entities) t = map(t);
    // Runs after the plain mapping so that its result stands: the tag mapped for an occurrence is
    // overwritten with the one found from its path. The component's tag must be mapped first,
    // since the lookup starts from it in this session.
    for (auto& [at, stored] : g.stored) {
      stored.component = map(stored.component);
      g.entities[at] = occurrence_from_store(stored);
    }
    // stored serves only between reading and this point. Saving works the entries out again from
    // the live entities.
    g.stored.clear();
  }
  for (tag_t& t : text) t = map(t);
  if (path && path->tool.tool != NULL_TAG) {
    // The path is shared and const, so the tool's tag is changed in a copy, which then takes its
    // place.
    auto moved = std::make_shared<ToolPath>(*path);
    moved->tool.tool = map(moved->tool.tool);
    path = moved;
  }
}

// ---- objects

const CamPayload* find_cam(tag_t tag) {
  const Object* o = session().find(tag);
  return o ? o->as<CamPayload>() : nullptr;
}

const CamPayload& cam_of(tag_t tag, int code) {
  if (tag == NULL_TAG) fail(UF_err_invalid_tag);
  const CamPayload* p = find_cam(tag);
  // Tells two failures apart: an object of another sort gives the caller's code, while a tag with
  // no object behind it is an invalid tag.
  if (!p) fail(session().find(tag) ? code : UF_err_invalid_tag);
  return *p;
}

const CamPayload& operation_of(tag_t tag) {
  const CamPayload& p = cam_of(tag, UF_err_cam_not_operation);
  if (p.role != kOperation) fail(UF_err_cam_not_operation);
  return p;
}

const CamPayload& tool_of(tag_t tag) {
  const CamPayload& p = cam_of(tag, UF_err_cam_not_tool);
  if (p.role != kTool) fail(UF_err_cam_not_tool);
  return p;
}

// The start of a change: a private copy to edit and hand to set_cam. Its item list has the same
// order as the original, so indexes found there still fit. It throws for a tag that is no CAM
// object.
std::shared_ptr<CamPayload> cam_copy(tag_t tag) { return std::make_shared<CamPayload>(cam_of(tag)); }

// Gathers operations depth first in member order; an operation yields itself. Members deleted
// since are passed over by the null test. Started at the set-up, an operation can appear more than
// once, as it may stand below several views' roots.
std::vector<tag_t> operations_below(tag_t object) {
  std::vector<tag_t> out;
  const CamPayload* p = find_cam(object);
  if (!p) return out;
  if (p->role == kOperation) {
    out.push_back(object);
    return out;
  }
  for (tag_t m : p->members) {
    std::vector<tag_t> below = operations_below(m);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

// Stores a changed payload and marks what it makes out of date. For an operation the status is set
// on the new payload before it is stored; for a group or tool the change is passed on to the
// operations below. With touches_path false the payload is stored and no status changes.
void set_cam(tag_t tag, std::shared_ptr<CamPayload> p, bool touches_path) {
  if (touches_path && p->role == kOperation) p->status = UF_OPER_STATUS_REGEN;
  bool reaches_operations = touches_path && p->role != kOperation;
  session().set_payload(tag, p);
  if (!reaches_operations) return;
  // A group's or tool's change reaches the operations below it.
  for (tag_t op : operations_below(tag)) {
    const CamPayload& o = operation_of(op);
    // Already marked operations need no new payload. This also covers an operation met a second
    // time in the list, since its payload is fetched again on each turn.
    if (o.status == UF_OPER_STATUS_REGEN) continue;
    auto c = std::make_shared<CamPayload>(o);
    c->status = UF_OPER_STATUS_REGEN;
    session().set_payload(op, c);
  }
}

tag_t add_cam_object(Part& part, int type, int subtype, const std::string& name, std::shared_ptr<CamPayload> p,
                     const std::vector<Attribute>& attrs) {
  Object o;
  o.type = type;
  o.subtype = subtype;
  o.name = name;
  o.attrs = attrs;
  o.payload = std::move(p);
  return session().add(part, std::move(o));
}

// ---- the set-up

tag_t setup_of(Part& part) {
  Session& s = session();
  for (tag_t t = s.next_of_type(part, UF_machining_task_type, NULL_TAG); t != NULL_TAG;
       t = s.next_of_type(part, UF_machining_task_type, t)) {
    const CamPayload* p = find_cam(t);
    // The programme and method roots have the same object type as the set-up, so the role has to
    // decide.
    if (p && p->role == kSetup) return t;
  }
  return NULL_TAG;
}

tag_t require_setup(Part& part) {
  tag_t setup = setup_of(part);
  if (setup == NULL_TAG) fail(UF_err_cam_no_setup);
  return setup;
}

// Relies on the set-up holding one member per view in the order of the View values. A member count
// that differs is refused rather than indexed.
tag_t root_of(tag_t setup, View view) {
  const CamPayload* p = find_cam(setup);
  if (!p || p->role != kSetup || p->members.size() != kViews) fail(UF_err_cam_not_setup);
  return p->members[view];
}

// The null group is found by its role, as its place among the root's members can change when
// others are inserted before it.
tag_t null_of(tag_t setup, View view) {
  const CamPayload& root = cam_of(root_of(setup, view));
  for (tag_t m : root.members) {
    const CamPayload* p = find_cam(m);
    if (p && p->role == kNullGroup) return m;
  }
  fail(UF_err_cam_not_setup, "the set-up lost a null group");
}

namespace {

// What each view's root and null group are.
struct RootRow {
  View view;
  int type, subtype;
  const char* root_name;
};
// view            type                            subtype                     root name
const RootRow kRoots[kViews] = {
    {kProgramView, UF_machining_task_type, UF_mach_order_task_subtype, "NC_PROGRAM"},
    {kGeometryView, UF_machining_geometry_grp_type, UF_mach_geom_plain_subtype, "GEOMETRY"},
    {kToolView, UF_machining_tool_type, UF_mach_mct_root_subtype, "GENERIC_MACHINE"},
    {kMethodView, UF_machining_task_type, UF_mach_mthd_task_subtype, "METHOD"},
};

}  // namespace

// Builds the set-up, four roots and a null group under each. Parent and child name each other, but
// a tag exists only after its object is added, so objects are added first and the member lists are
// filled in afterwards.
tag_t make_bare_setup(Part& part, const std::string& template_type) {
  auto setup = std::make_shared<CamPayload>();
  setup->role = kSetup;
  setup->template_type = template_type;
  tag_t setup_tag = add_cam_object(part, UF_machining_task_type, 0, "", setup);
  std::vector<tag_t> roots;
  for (const RootRow& r : kRoots) {
    auto root = std::make_shared<CamPayload>();
    root->role = kRoot;
    root->view = r.view;
    root->template_type = template_type;
    tag_t root_tag = add_cam_object(part, r.type, r.subtype, r.root_name, root);
    auto none = std::make_shared<CamPayload>();
    none->role = kNullGroup;
    none->view = r.view;
    none->parent[r.view] = root_tag;
    // The null group takes its root's type and subtype, except in the tool view, where it has the
    // subtype of a tool and not that of the machine root.
    tag_t null_tag = add_cam_object(part, r.type, r.view == kToolView ? UF_mach_tool_subtype : r.subtype, "NONE", none);
    // The payload given to the store is not edited afterwards. A copy with the member added
    // replaces it, as elsewhere in this code.
    auto filled = std::make_shared<CamPayload>(*root);
    filled->members.push_back(null_tag);
    session().set_payload(root_tag, filled);
    roots.push_back(root_tag);
  }
  auto filled = std::make_shared<CamPayload>(*setup);
  filled->members = roots;
  session().set_payload(setup_tag, filled);
  return setup_tag;
}

// One step up the tree, for walks that could otherwise run for ever. The caller starts climbed at
// 0 and passes the same variable throughout one walk; step 10001 fails.
tag_t group_above(const CamPayload& p, View view, int& climbed) {
  // Deeper than any tree a user builds by hand or a template makes.
  constexpr int kMaxGroupDepth = 10'000;
  if (++climbed > kMaxGroupDepth) fail(UF_err_cam_not_group, "the CAM group tree loops");
  return p.parent[view];
}

// ---- membership

namespace {

// Starts at the group itself, so a group counts as its own ancestor. That lets can_accept refuse
// both a group put into itself and one put into a group below it.
bool is_ancestor(tag_t candidate, tag_t group, View view) {
  int climbed = 0;
  for (tag_t g = group; g != NULL_TAG;) {
    if (g == candidate) return true;
    const CamPayload* p = find_cam(g);
    if (!p || p->role == kOperation) return false;
    g = group_above(*p, view, climbed);
  }
  return false;
}

}  // namespace

// Answers whether a member may stand in a group, in two manners: a target that is no group at all
// throws, while a member that does not fit returns false with a reason. reason may be null when
// the caller needs only the answer.
bool can_accept(tag_t group, tag_t member, std::string* reason) {
  const CamPayload& g = cam_of(group);
  auto refuse = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (g.role == kSetup || g.role == kOperation) fail(UF_err_cam_not_group);
  const CamPayload* m = find_cam(member);
  if (!m) return refuse("the member is not a CAM object");
  if (session().owner_of(member) != session().owner_of(group)) return refuse("the member is in another part");
  // An operation fits in a group of each view, and under a tool or null group too, so it is
  // accepted before the view and role rules for groups.
  if (m->role == kOperation) return true;
  if (m->role == kSetup || m->role == kRoot || m->role == kNullGroup)
    return refuse("a root or null group stands where the set-up put it");
  if (g.role == kNullGroup) return refuse("a null group takes operations only");
  if (g.role == kTool) return refuse("a tool takes operations only");
  if (m->view != g.view) return refuse("the member belongs to another view");
  if (m->role == kTool && g.role != kRoot) return refuse("a tool stands under the machine-tool root");
  // Comes last because it climbs the tree, and because the tests above have made sure that both
  // objects belong to this one view.
  if (is_ancestor(member, group, static_cast<View>(g.view))) return refuse("a group cannot hold itself or a group above it");
  return true;
}

// Moves a member into a group by rewriting up to three payloads: the old group, the new one and
// the member itself. Nothing is written before can_accept has agreed, so a refusal leaves the tree
// as it was.
void accept(tag_t group, tag_t member, int position) {
  std::string reason;
  if (!can_accept(group, member, &reason)) fail(UF_err_cam_cannot_accept, reason);
  const CamPayload& g = cam_of(group);
  View view = static_cast<View>(g.view);
  const CamPayload& m = *find_cam(member);
  tag_t old = m.parent[view];
  if (old != NULL_TAG && find_cam(old)) {
    auto from = cam_copy(old);
    from->members.erase(std::remove(from->members.begin(), from->members.end(), member), from->members.end());
    // Stored with touches_path false, as losing a member changes nothing for the operations that
    // stay.
    set_cam(old, from, false);
  }
  // Copied after the old group is stored, because both may be the same group. The position then
  // counts without the member: moving the first of three to position 2 puts it last.
  auto to = cam_copy(group);
  // A negative position or one past the end means the end of the list.
  if (position < 0 || position > static_cast<int>(to->members.size())) position = static_cast<int>(to->members.size());
  to->members.insert(to->members.begin() + position, member);
  set_cam(group, to, false);
  auto moved = cam_copy(member);
  moved->parent[view] = group;
  // A new group above an operation changes what it inherits; a programme
  // group passes nothing down, it only orders and names the output.
  set_cam(member, moved, view != kProgramView);
}

}  // namespace kx::cam
