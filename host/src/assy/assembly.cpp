// Components, part occurrences and the loading of component parts.
#include "assembly.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "../core/describe.hpp"
#include "../core/model_size.hpp"
#include "../core/modules.hpp"
#include "../csys/csys.hpp"
#include "../part/partfile.hpp"
#include "../part/parts.hpp"
#include "../ui/pick_query.hpp"
#include "../win/paths.hpp"
#include "uf_assem.h"
#include "uf_object_types.h"

namespace kx {

namespace {

// Parts hold components, each naming a child part's file and a placement; the queries here work on
// occurrences, which are paths of components down from a root part. An occurrence gets its tag on
// first request and keeps it in session-wide tables, and resolve() walks the path afresh for each
// query, so a tag whose components have gone fails instead of giving stale data. Loading a part
// reads its children recursively and then retries the object occurrences that came from files and
// are still pending. Those records name objects by persistent handles, since tags differ from one
// reading to the next.
const char kComponentKind[] = "assembly.component";

// A component: the child part's file and its placement in the parent.
struct ComponentPayload : Payload {
  std::string part_file;
  std::string refset;
  double origin[3] = {0, 0, 0};
  double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};   // rows X, Y, Z
  const char* kind() const override { return kComponentKind; }
  // The field order is the file format: the reader registered under kComponentKind takes two
  // strings, three origin values and nine axis values in this same order.
  void save(ByteWriter& out) const override {
    out.str(part_file);
    out.str(refset);
    for (double v : origin) out.f64(v);
    for (double v : axes) out.f64(v);
  }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<ComponentPayload>(*this); }
};

// load_child adds a part here after decoding it, and mark_part_fully_loaded takes it out again.
std::set<tag_t>& partial_parts() {
  static std::set<tag_t> parts;
  return parts;
}

// ---- occurrences: a root part and a path of components from it

using OccPath = std::pair<tag_t, std::vector<tag_t>>;

// Two views of the same data: by_path gives a repeated request the tag it got before, by_tag leads
// from a tag back to its path. Entries stay when a component is erased, so finding a tag here does
// not prove that the occurrence is still live; resolve() does.
struct OccTable {
  std::map<OccPath, tag_t> by_path;
  std::map<tag_t, OccPath> by_tag;
};

OccTable& occs() {
  static OccTable table;
  return table;
}

// The root occurrence of part 10 is the path {10, {}}; component 35 inside the part behind
// component 21 is {10, {21, 35}}. Asking twice for one path gives one tag, so callers may compare
// occurrence tags directly.
tag_t occ_tag(const OccPath& path) {
  OccTable& t = occs();
  auto it = t.by_path.find(path);
  if (it != t.by_path.end()) return it->second;
  tag_t tag = session().next_tag();
  t.by_path.emplace(path, tag);
  t.by_tag.emplace(tag, path);
  return tag;
}

// Object occurrences: an object of a component part under one part occurrence.
struct ObjectOccTable {
  // Several tags can map to one pair in by_tag, because a tag restored from a file joins the pair
  // even when a query has already given that pair another tag. by_pair keeps the first one.
  std::map<std::pair<tag_t, tag_t>, tag_t> by_pair;   // (part occurrence, object)
  std::map<tag_t, std::pair<tag_t, tag_t>> by_tag;
};

ObjectOccTable& object_occs() {
  static ObjectOccTable table;
  return table;
}

// Does not check that the object belongs to the occurrence's part; the caller must pass a matching
// pair, and resolve_object_occ tests it again later.
tag_t object_occ_tag(tag_t part_occ, tag_t object) {
  ObjectOccTable& t = object_occs();
  auto it = t.by_pair.find({part_occ, object});
  if (it != t.by_pair.end()) return it->second;
  tag_t tag = session().next_tag();
  t.by_pair.emplace(std::make_pair(part_occ, object), tag);
  t.by_tag.emplace(tag, std::make_pair(part_occ, object));
  return tag;
}

// The work occurrence and the work part it made; forgotten when the work
// part is set directly or the display part changes.
struct WorkOccurrence {
  // The part is kept beside the occurrence so that UF_ASSEM_ask_work_occurrence can tell when the
  // session's work part has since become another one.
  tag_t occ = NULL_TAG;
  tag_t part = NULL_TAG;
};

WorkOccurrence& work_occurrence() {
  static WorkOccurrence w;
  return w;
}

void forget_work_occurrence() { work_occurrence() = WorkOccurrence{}; }

// Accepts null, so the result of a session lookup can be passed straight in; an object of another
// type gives null as well.
const ComponentPayload* component_of(const Object* o) {
  if (!o || o->type != UF_component_type) return nullptr;
  return o->as<ComponentPayload>();
}

const Object& require_component(tag_t instance) {
  const Object& o = session().get(instance);
  if (!component_of(&o)) fail(UF_err_wrong_object_type, "not a component");
  return o;
}

// Looks the child up by file name at each call, so a component holds no pointer to its part and
// simply yields null while that part is not loaded.
Part* child_part(const ComponentPayload& c) { return session().part_by_name(c.part_file); }

// Returns a copy of the tags, so callers can load parts or recurse while going through the list.
// NULL_TAG both starts and ends the walk.
std::vector<tag_t> components_of(Part& part) {
  std::vector<tag_t> out;
  Session& s = session();
  for (tag_t t = s.next_of_type(part, UF_component_type, NULL_TAG); t != NULL_TAG;
       t = s.next_of_type(part, UF_component_type, t))
    if (component_of(s.find(t))) out.push_back(t);
  return out;
}

// ---- persistent handles: an object's identity in its part's file, which
// references from other parts (object occurrences kept by a parent's CAM
// items) name. Tags change every time a part is read; handles do not.

const char kHandlesKey[] = "assembly.handles";

// The handles a part's file gave its objects; once the file is read the keys
// are tags of this session (an object the file did not hold is dropped).
struct HandlePayload : Payload {
  std::map<tag_t, uint64_t> handles;
  const char* kind() const override { return kHandlesKey; }
  // A 4-byte count, then 12 bytes for each entry: a 4-byte tag and an 8-byte handle. The reader
  // uses that 12 to check the count.
  void save(ByteWriter& out) const override {
    out.u32(static_cast<uint32_t>(handles.size()));
    for (const auto& [t, h] : handles) {
      out.u32(t);
      out.u64(h);
    }
  }
  // Builds a second map because old and new tags can overlap: with 5 becoming 7 and 7 becoming 9,
  // renaming in place could overwrite an entry not yet moved.
  void remap_tags(const TagRemap& map) override {
    std::map<tag_t, uint64_t> moved;
    for (const auto& [t, h] : handles)
      if (tag_t now = map(t); now != NULL_TAG) moved[now] = h;
    handles = std::move(moved);
  }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<HandlePayload>(*this); }
};

// Handles given in this session, by part. They stay out of the part's own
// data so that an undo never takes one back: a handle that reached a file
// names its object for good, and is never given to another.
std::map<tag_t, std::map<tag_t, uint64_t>>& issued_handles() {
  static std::map<tag_t, std::map<tag_t, uint64_t>> handles;
  return handles;
}

// A handle no other session gives: the session's random stamp above a count.
// A count alone would repeat after a session whose handles were never saved
// in the child part, and a reference would then find a wrong object.
uint64_t new_handle() {
  // The stamp fills the upper 32 bits and is drawn once per run of the program. With a stamp of
  // 0x1234ABCD the third handle is 0x1234ABCD00000003.
  static const uint64_t stamp = [] {
    std::random_device device;
    return static_cast<uint64_t>(device()) << 32;
  }();
  // Counting starts at 1, so the first handle is not 0 even if the stamp is; 0 means "no handle"
  // to handle_of and is refused by the reader. The session reset clears the issued handles but
  // leaves this count running, so handles given earlier in the run do not come up again.
  static uint32_t count = 0;
  return stamp | ++count;
}

// Null when the part has no such record, as with a part whose file held no handles, or when the
// record is of another kind.
const HandlePayload* file_handles(const Part& part) {
  auto it = part.state.extras.find(kHandlesKey);
  return it == part.state.extras.end() ? nullptr : dynamic_cast<const HandlePayload*>(it->second.get());
}

// The object's handle in its part; 0 when it has none and `give` is false.
uint64_t handle_of(const Part& part, tag_t object, bool give) {
  // Looks first at the handles issued in this session, then at those from the file, and makes a
  // new one only when both lack the object. A second handle for an object would leave two names
  // for it, and only one of them would be saved.
  auto& mine = issued_handles()[part.tag];
  if (auto it = mine.find(object); it != mine.end()) return it->second;
  if (const HandlePayload* p = file_handles(part))
    if (auto it = p->handles.find(object); it != p->handles.end()) return it->second;
  if (!give) return 0;
  return mine[object] = new_handle();
}

// The live object of the part with that handle, or the null tag.
tag_t object_of_handle(const Part& part, uint64_t handle) {
  // An issued handle outlives its object, for instance after an undo, so a match counts only while
  // the tag still names an object of this very part.
  auto live = [&](tag_t t) {
    const Object* o = session().find(t);
    return o && o->part == part.tag;
  };
  for (const auto& [t, h] : issued_handles()[part.tag])
    if (h == handle && live(t)) return t;
  if (const HandlePayload* p = file_handles(part))
    for (const auto& [t, h] : p->handles)
      if (h == handle && live(t)) return t;
  return NULL_TAG;
}

// What the part's file keeps: a handle for every object that stands alone.
std::pair<std::string, std::shared_ptr<const Payload>> handles_at_save(const Part& part) {
  // Built anew from the objects present now, so handles of erased objects drop out of the file.
  // Objects without a handle get one here, which makes each saved top-level object nameable from
  // other parts. Objects with a parent are skipped.
  auto p = std::make_shared<HandlePayload>();
  for (const auto& [t, o] : part.state.objects)
    if (o->parent == NULL_TAG) p->handles[t] = handle_of(part, t, true);
  return {kHandlesKey, p};
}

// Object occurrences read from a file and not found again yet, with the
// reason they are not.
struct PendingOccurrence {
  // Holds the tag of the first component, the handles of the components below it, and the object's
  // handle.
  StoredOccurrence stored;
  std::string lost;
};

std::map<tag_t, PendingOccurrence>& pending_occs() {
  static std::map<tag_t, PendingOccurrence> pending;
  return pending;
}

// Finds the objects a pending record names; on success the tag becomes the
// object occurrence (the one ask_occs_of_entity gives, unless that was asked
// for before), else the reason is kept and the tag stays no occurrence.
bool resolve_pending(tag_t occ) {
  // The path is rebuilt from the top: the first component is known by tag, and each handle is
  // looked up in the part reached so far. With component 40 and path {h}, h is sought in the part
  // behind 40, and the object's handle then in the part behind the component that h names.
  auto it = pending_occs().find(occ);
  if (it == pending_occs().end()) return false;
  PendingOccurrence& p = it->second;
  Session& s = session();
  const Object* first = s.find(p.stored.component);
  const ComponentPayload* c = component_of(first);
  if (!c) {
    p.lost = "the component of the occurrence is gone";
    return false;
  }
  OccPath path{first->part, {first->tag}};
  std::string file = c->part_file;
  Part* at = child_part(*c);
  for (uint64_t h : p.stored.path) {
    // Leaves the loop rather than failing here, so that the check after it reports the file that
    // is not loaded; `file` names the part last stepped into.
    if (!at) break;
    const Object* inst = s.find(object_of_handle(*at, h));
    const ComponentPayload* ci = component_of(inst);
    if (!ci) {
      p.lost = "the component part " + file + " no longer holds the component of the occurrence";
      return false;
    }
    path.second.push_back(inst->tag);
    file = ci->part_file;
    at = child_part(*ci);
  }
  if (!at) {
    p.lost = "the component part " + file + " is not loaded";
    return false;
  }
  tag_t object = object_of_handle(*at, p.stored.object);
  if (object == NULL_TAG) {
    p.lost = "the component part " + file + " no longer holds the object of the occurrence";
    return false;
  }
  auto key = std::make_pair(occ_tag(path), object);
  ObjectOccTable& t = object_occs();
  // Both tables are filled before the pending record goes, so the tag passes straight from pending
  // to known. `p` refers into the erased record and must not be used after the erase.
  t.by_pair.emplace(key, occ);   // kept when the pair has a tag already
  t.by_tag.emplace(occ, key);
  pending_occs().erase(it);
  return true;
}

void resolve_all_pending() {
  // The tags are copied first because resolve_pending erases from the map on success, which would
  // break a loop running over it.
  std::vector<tag_t> tags;
  for (const auto& [t, p] : pending_occs()) tags.push_back(t);
  for (tag_t t : tags) resolve_pending(t);
}

// The (part occurrence, object) of an object occurrence, a pending one
// found first when it can be; null for any other tag.
const std::pair<tag_t, tag_t>* object_occ_entry(tag_t occ) {
  // The pointer returned leads into a std::map, where later insertions do not move entries, so
  // callers may keep it while further occurrence tags are made.
  ObjectOccTable& t = object_occs();
  auto it = t.by_tag.find(occ);
  if (it == t.by_tag.end() && resolve_pending(occ)) it = t.by_tag.find(occ);
  return it == t.by_tag.end() ? nullptr : &it->second;
}

// What an occurrence path stands for now; throws when a component on the
// path is gone or no longer belongs to the part above it.
struct Resolved {
  // The components run from the outermost to the innermost. For a root occurrence the list is
  // empty and the prototype is the root part itself.
  Part* root = nullptr;
  std::vector<const Object*> components;
  Part* prototype = nullptr;   // null: not loaded
};

// Only the last part on the path may be missing. For {10, {21, 35}}, an unloaded part behind 21
// throws, since 35 cannot be checked without it, while an unloaded part behind 35 just leaves the
// prototype null.
Resolved resolve(tag_t occ) {
  auto it = occs().by_tag.find(occ);
  // A tag the session has issued for something else is reported as a wrong type, one it never
  // issued as invalid.
  if (it == occs().by_tag.end())
    fail(session().was_issued(occ) ? UF_err_wrong_object_type : UF_err_invalid_tag, "not a part occurrence");
  Session& s = session();
  Resolved r;
  r.root = s.find_part(it->second.first);
  if (!r.root) fail(UF_err_object_deleted, "the root part of the occurrence was closed");
  Part* at = r.root;
  for (tag_t inst : it->second.second) {
    const Object* o = s.find(inst);
    const ComponentPayload* c = component_of(o);
    // Comparing the owner catches a component that still exists but is no longer in the part the
    // path expects.
    if (!at || !c || o->part != at->tag) fail(UF_err_object_deleted, "a component of the occurrence is gone");
    r.components.push_back(o);
    at = child_part(*c);
  }
  r.prototype = at;
  return r;
}

// Gives 0 for a root occurrence and also for a tag that is no part occurrence.
size_t occs_depth(tag_t occ) {
  auto it = occs().by_tag.find(occ);
  return it == occs().by_tag.end() ? 0 : it->second.second.size();
}

// Placement algebra: an origin and axes as rows.
struct Placement {
  // The defaults are the identity, so composing a path's placements can start from a fresh
  // Placement.
  double o[3] = {0, 0, 0};
  double a[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// `local` given in `outer`'s coordinates, expressed in outer's parent's.
Placement compose(const Placement& outer, const Placement& local) {
  // Local coordinates are weights on the outer axis rows. With outer origin (10, 0, 0) and outer X
  // (0, 1, 0), a local origin of (5, 0, 0) becomes (10, 5, 0). The order of the arguments matters:
  // callers go from the root down, with the placement built so far as `outer`.
  Placement f;
  for (int k = 0; k < 3; ++k) {
    f.o[k] = outer.o[k];
    for (int i = 0; i < 3; ++i) f.o[k] += local.o[i] * outer.a[i * 3 + k];
  }
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) {
      double v = 0;
      for (int i = 0; i < 3; ++i) v += local.a[r * 3 + i] * outer.a[i * 3 + k];
      f.a[r * 3 + k] = v;
    }
  return f;
}

Placement frame_of(const ComponentPayload& c) {
  Placement f;
  std::memcpy(f.o, c.origin, sizeof f.o);
  std::memcpy(f.a, c.axes, sizeof f.a);
  return f;
}

// Z = X x Y with X and Y made orthonormal; false when they are parallel or null.
bool orthonormal_axes(const double xy[6], double axes[9]) {
  // Keeps the direction of X and takes from Y its part along X. X (2, 0, 0) with Y (1, 1, 0) gives
  // X (1, 0, 0), then d = 1, Y (0, 1, 0) and Z (0, 0, 1).
  double x[3] = {xy[0], xy[1], xy[2]}, y[3] = {xy[3], xy[4], xy[5]};
  double lx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  // Written as a negated "greater than" so that a NaN length is refused too; the test on Y's
  // length works the same way.
  if (!(lx > 1e-12)) return false;
  for (double& v : x) v /= lx;
  double d = x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
  for (int i = 0; i < 3; ++i) y[i] -= d * x[i];
  double ly = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
  if (!(ly > 1e-9)) return false;
  for (double& v : y) v /= ly;
  double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
  // The caller's axes are written only after both checks have passed, so a refused input leaves
  // them as they were.
  for (int i = 0; i < 3; ++i) {
    axes[i] = x[i];
    axes[3 + i] = y[i];
    axes[6 + i] = z[i];
  }
  return true;
}

// The file name without folder and extension, in capitals.
std::string default_instance_name(const std::string& file) {
  // "parts/bolt.prt" gives "BOLT". Either slash counts as a separator, and a dot in first place is
  // not taken for an extension, so ".prt" gives ".PRT".
  size_t sep = file.find_last_of("/\\");
  std::string base = sep == std::string::npos ? file : file.substr(sep + 1);
  size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
  for (char& c : base)
    if (static_cast<unsigned char>(c) < 128) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // One byte stays free for the terminator, so a default name passes the length check in
  // UF_ASSEM_add_part_to_assembly.
  if (base.size() >= UF_ASSEM_NAME_BUFSIZE) base.resize(UF_ASSEM_NAME_BUFSIZE - 1);
  return base;
}

// Whether `ancestor` is `part` or holds it somewhere below its components.
bool holds(Part& ancestor, Part& part, std::set<tag_t>& seen) {
  // Equal parts count as holding, which also stops a part from being added to itself.
  if (ancestor.tag == part.tag) return true;
  // A part met before gives false: it has been searched already or is being searched further up
  // the call chain. This also ends the recursion if parts hold each other. Components whose part
  // is not loaded cannot be followed.
  if (!seen.insert(ancestor.tag).second) return false;
  for (tag_t t : components_of(ancestor)) {
    Part* child = child_part(*component_of(session().find(t)));
    if (child && holds(*child, part, seen)) return true;
  }
  return false;
}

// Reads a part file into a new, partially loaded part (display and work part
// unchanged), with its own components; throws with nothing loaded on failure.
Part& load_child(const std::string& name) {
  Session& s = session();
  // Read before the part is created, so a missing or unreadable file leaves nothing to undo.
  std::string bytes = read_file(map_path(name), false);
  // Kept from before new_part and put back on both ways out, so loading a child does not change
  // what the user displays or works in.
  tag_t display = s.display_part, work = s.work_part;
  Part& part = s.new_part(name, 1);
  try {
    // An exception of any kind removes the half-read part before it goes on to the caller.
    decode_part(bytes, part);
  } catch (...) {
    s.remove_part(part.tag);
    s.display_part = display;
    s.work_part = work;
    throw;
  }
  s.display_part = display;
  s.work_part = work;
  partial_parts().insert(part.tag);
  // Comes last, when the part is decoded and its components can be listed. Children that fail to
  // load do not make this part fail.
  load_component_parts(part);
  return part;
}

// Code 0 gives a status with no entries; any other code gives one entry with the file name and the
// code. The arrays come from malloc and pass to the caller.
void fill_load_status(UF_PART_load_status_t* status, const std::string& name, int code) {
  if (!status) return;
  status->failed = code != 0;
  status->user_abort = 0;
  status->n_parts = 0;
  status->file_names = nullptr;
  status->statuses = nullptr;
  if (!code) return;
  status->file_names = static_cast<char**>(std::malloc(sizeof(char*)));
  status->statuses = static_cast<int*>(std::malloc(sizeof(int)));
  // If either array is missing, both are released and n_parts stays 0, so a reader of the status
  // sees a failure without entries and never a count with null arrays.
  if (!status->file_names || !status->statuses) {
    std::free(status->file_names);
    std::free(status->statuses);
    status->file_names = nullptr;
    status->statuses = nullptr;
    return;
  }
  status->n_parts = 1;
  status->file_names[0] = host_strdup(name);
  status->statuses[0] = code;
}

// The array comes from malloc and the receiver must free it. An empty list gives null, not an
// empty block. The copy is bytewise, so T must be a plain type such as tag_t.
template <class T>
T* host_array(const std::vector<T>& v) {
  if (v.empty()) return nullptr;
  T* p = static_cast<T*>(std::malloc(v.size() * sizeof(T)));
  if (!p) fail(UF_err_memory);
  std::memcpy(p, v.data(), v.size() * sizeof(T));
  return p;
}

// A null buffer is skipped, so callers can leave out results they do not want; longer text is cut
// and still terminated.
void copy_text(char* out, size_t size, const std::string& text) {
  if (out) std::snprintf(out, size, "%s", text.c_str());
}

// ---- the dump: a component, and below it what its loaded part holds

std::string fmt3(const double* v) {
  char buf[96];
  // Adding 0.0 turns a negative zero into a plain zero, so the dump shows 0 and not -0.
  std::snprintf(buf, sizeof buf, "(%.6g, %.6g, %.6g)", v[0] + 0.0, v[1] + 0.0, v[2] + 0.0);
  return buf;
}

void describe_component(const ComponentPayload& c, int depth, std::set<tag_t>& seen, std::string& out) {
  // Depth 0 indents by 4 spaces. The lines for what the child holds stand at 6, and its own
  // components are described at depth 2, thus at 8.
  std::string pad(static_cast<size_t>(4 + 2 * depth), ' ');
  out += pad + "component " + cp936_to_utf8(c.part_file) + " origin=" + fmt3(c.origin) + " X=" + fmt3(c.axes) +
         " Y=" + fmt3(c.axes + 3);
  if (!c.refset.empty()) out += " refset=" + cp936_to_utf8(c.refset);
  Part* child = child_part(c);
  if (!child) {
    out += ": not loaded\n";
    return;
  }
  out += part_partially_loaded(child->tag) ? ": partially loaded\n" : ": loaded\n";
  // `seen` holds just the parts on the branch being printed. A part that contains itself stops
  // here, after its own line.
  if (!seen.insert(child->tag).second) return;
  std::string contents;
  for (const auto& [t, o] : child->state.objects) {
    // Components are left out of this summary because each gets its own lines below; objects with
    // a parent and types that are not displayed are left out too.
    if (o->parent != NULL_TAG || !displayable_type(o->type) || o->type == UF_component_type) continue;
    contents += (contents.empty() ? "" : ", ") + std::to_string(o->type) + "/" + std::to_string(o->subtype);
    if (!o->name.empty()) contents += " " + cp936_to_utf8(o->name);
  }
  out += pad + "  holds: " + (contents.empty() ? std::string("nothing") : contents) + "\n";
  for (tag_t t : components_of(*child)) {
    const Object* o = session().find(t);
    out += pad + "  #" + std::to_string(t) + " " + cp936_to_utf8(o->name) + "\n";
    describe_component(*component_of(o), depth + 2, seen, out);
  }
  // Taken off again on the way up, so a part used by two sibling components is written out in full
  // under both.
  seen.erase(child->tag);
}

// The initialiser does the registering as a side effect at program start; the bool only gives it
// something to initialise.
const bool registered = [] {
  register_payload_kind(kComponentKind, [](ByteReader& in) {
    auto c = std::make_shared<ComponentPayload>();
    c->part_file = in.str();
    c->refset = in.str();
    for (double& v : c->origin) v = in.f64();
    for (double& v : c->axes) v = in.f64();
    // The file's values are checked here, so placement code can count on an origin within model
    // size and axes that form a rotation.
    if (!within_model_size(c->origin, 3)) fail(UF_err_part_damaged, "component origin");
    Mat3 axes;
    std::copy(std::begin(c->axes), std::end(c->axes), axes.begin());
    if (!is_rotation(axes, 1e-9)) fail(UF_err_part_damaged, "component axes");
    // The bounds match those of UF_ASSEM_add_part_to_assembly. An embedded null byte is refused as
    // well, since C strings made from the name would end there.
    if (c->part_file.empty() || c->part_file.size() > MAX_FSPEC_SIZE ||
        c->part_file.find('\0') != std::string::npos)
      fail(UF_err_part_damaged, "component part name");
    if (c->refset.size() >= UF_ASSEM_NAME_BUFSIZE || c->refset.find('\0') != std::string::npos)
      fail(UF_err_part_damaged, "component reference set");
    return c;
  });
  register_payload_kind(kHandlesKey, [](ByteReader& in) {
    auto p = std::make_shared<HandlePayload>();
    uint32_t n = in.u32();
    // Each entry takes 12 bytes, so with 30 bytes left a count above 2 is refused before the loop
    // begins.
    if (n > in.left() / 12) fail(UF_err_part_damaged, "object handles longer than their record");
    for (uint32_t i = 0; i < n; ++i) {
      tag_t t = in.u32();
      uint64_t h = in.u64();
      // 0 stands for "no handle", and a tag listed twice would have two; either marks the record
      // as damaged.
      if (h == 0 || !p->handles.emplace(t, h).second) fail(UF_err_part_damaged, "object handle");
    }
    return p;
  });
  register_describer([](const Object& o) -> std::string {
    const ComponentPayload* c = component_of(&o);
    if (!c) return "";
    std::string out;
    // Starts with the part that owns the component, so a child leading back to it is named but not
    // opened again.
    std::set<tag_t> seen{o.part};
    describe_component(*c, 0, seen, out);
    return out;
  });
  // The part code reaches component loading, the partial-load marks and the handles at save
  // through these calls.
  ComponentLoading loading;
  loading.load_components = load_component_parts;
  loading.mark_fully_loaded = mark_part_fully_loaded;
  loading.partially_loaded = part_partially_loaded;
  loading.work_part_set = forget_work_occurrence;
  loading.data_at_save = handles_at_save;
  register_component_loading(loading);
  // Both maps are keyed by tags of the ending session, which would mean nothing in the next one.
  register_session_reset([] {
    pending_occs().clear();
    issued_handles().clear();
  });
  return true;
}();

}  // namespace

void load_component_parts(Part& part) {
  Session& s = session();
  // Recurses through load_child, so a whole tree is read depth first. A child that is already in
  // the session is not read again, which also lets several components share one part.
  for (tag_t t : components_of(part)) {
    const ComponentPayload* c = component_of(s.find(t));
    if (child_part(*c)) continue;
    try {
      load_child(c->part_file);
    } catch (const Error&) {
      // The component stays, with no part behind it: the dump and the
      // occurrence queries show it as not loaded.
    }
  }
  // Runs even when some children failed, and once for each part loaded on the way down, so an
  // occurrence is found as soon as the last part on its path is there.
  resolve_all_pending();
}

bool part_partially_loaded(tag_t part) { return partial_parts().count(part) != 0; }

void mark_part_fully_loaded(tag_t part) { partial_parts().erase(part); }

std::vector<Part*> modified_component_parts(Part& top) {
  std::vector<Part*> out;
  // The top part counts as seen from the start, so it is not reported even if something below
  // leads back to it.
  std::set<tag_t> seen{top.tag};
  std::vector<Part*> level{&top};
  while (!level.empty()) {
    std::vector<Part*> next;
    // Goes level by level, so a part used at several depths is listed once, at the shallowest.
    // With A and B under the top and C under A, all modified, the result is A, B, C.
    for (Part* p : level)
      for (tag_t t : components_of(*p)) {
        Part* child = child_part(*component_of(session().find(t)));
        if (!child || !seen.insert(child->tag).second) continue;
        if (child->modified) out.push_back(child);
        // Unmodified parts are followed too, since a changed part may lie below them.
        next.push_back(child);
      }
    level = std::move(next);
  }
  return out;
}

}  // namespace kx

using namespace kx;

tag_t UF_ASSEM_ask_root_part_occ(tag_t part) {
  tag_t out = NULL_TAG;
  api("UF_ASSEM_ask_root_part_occ", [&] {
    // An unknown part and a part without components both give the null tag, with no error raised
    // here.
    Part* p = session().find_part(part);
    if (p && !components_of(*p).empty()) out = occ_tag({part, {}});
  });
  return out;
}

int UF_ASSEM_ask_part_occ_children(tag_t part_occ, tag_t** children) {
  int count = 0;
  if (children) *children = nullptr;
  api("UF_ASSEM_ask_part_occ_children", [&] {
    if (!children) fail(UF_err_bad_parameter_number_2);
    Resolved r = resolve(part_occ);
    // A child part that is not loaded gives a count of 0 and a null array, not an error.
    if (!r.prototype) return;
    const OccPath& path = occs().by_tag.at(part_occ);
    std::vector<tag_t> out;
    for (tag_t inst : components_of(*r.prototype)) {
      OccPath child = path;
      child.second.push_back(inst);
      out.push_back(occ_tag(child));
    }
    *children = host_array(out);
    // Set after the array exists, so a failed allocation leaves both the count and the array
    // empty.
    count = static_cast<int>(out.size());
  });
  return count;
}

// One component can have several occurrences: if component 30 lies in a part used twice under root
// 10, by 21 and 22, the result holds {10, {21, 30}} and then {10, {22, 30}}.
int UF_ASSEM_ask_part_occs_of_inst(tag_t parent_part_occ, tag_t instance, tag_t** part_occs) {
  int count = 0;
  if (part_occs) *part_occs = nullptr;
  api("UF_ASSEM_ask_part_occs_of_inst", [&] {
    if (!part_occs) fail(UF_err_bad_parameter_number_3);
    require_component(instance);
    Session& s = session();
    // A null parent means the whole display part; when that has no components, the result is
    // empty.
    tag_t start = parent_part_occ != NULL_TAG ? parent_part_occ : UF_ASSEM_ask_root_part_occ(s.display_part);
    if (start == NULL_TAG) return;
    // Called for its checks alone: it throws if the starting path is broken, before the walk below
    // looks up the components on it.
    resolve(start);
    std::vector<tag_t> out;
    // Depth-first, parents before children; a part that holds itself is not followed twice.
    std::vector<OccPath> stack{occs().by_tag.at(start)};
    while (!stack.empty()) {
      OccPath at = stack.back();
      stack.pop_back();
      Part* p = s.find_part(at.first);
      for (tag_t inst : at.second) p = p ? child_part(*component_of(s.find(inst))) : nullptr;
      // Paths of more than 64 components are not opened further, which ends the walk where parts
      // contain each other.
      if (!p || at.second.size() > 64) continue;
      std::vector<tag_t> insts = components_of(*p);
      // Pushed in reverse so that the first component is popped first and the results follow
      // component order.
      for (auto it = insts.rbegin(); it != insts.rend(); ++it) {
        OccPath child = at;
        child.second.push_back(*it);
        stack.push_back(child);
      }
      for (tag_t inst : insts)
        if (inst == instance) {
          OccPath child = at;
          child.second.push_back(inst);
          out.push_back(occ_tag(child));
        }
    }
    *part_occs = host_array(out);
    count = static_cast<int>(out.size());
  });
  return count;
}

// The object of a live object occurrence; throws when its part occurrence
// or its object is gone, or the object left the occurrence's part.
static tag_t resolve_object_occ(tag_t occ) {
  const auto* entry = object_occ_entry(occ);
  // For a record still pending, the message says which component or file is missing; for other
  // tags the reason is empty.
  if (!entry) fail(UF_err_object_deleted, lost_occurrence_reason(occ));
  const auto [part_occ, object] = *entry;
  Resolved r = resolve(part_occ);
  const Object* o = session().find(object);
  if (!o || !r.prototype || o->part != r.prototype->tag) fail(UF_err_object_deleted, "the object of the occurrence is gone");
  return object;
}

bool kx::object_occurrence_placement(tag_t occurrence, OccurrencePlacement& out) {
  const auto* entry = object_occ_entry(occurrence);
  if (!entry) return false;
  // `out` is written only after the checks and the composition, so a false result leaves the
  // caller's data untouched.
  try {
    tag_t object = resolve_object_occ(occurrence);
    Resolved r = resolve(entry->first);
    // Starts at the identity and composes from the root down, so the result is in the root part's
    // coordinates.
    Placement f;
    for (const Object* o : r.components) f = compose(f, frame_of(*component_of(o)));
    out.object = object;
    out.root_part = r.root->tag;
    std::memcpy(out.origin, f.o, sizeof f.o);
    std::memcpy(out.axes, f.a, sizeof f.a);
    return true;
  } catch (const Error&) {
    return false;   // its occurrence or its object is gone
  }
}

bool kx::stored_occurrence_of(tag_t occurrence, StoredOccurrence& out) {
  // Tested first so that a record still unresolved is handed back as it was read; saving a parent
  // while a child is not loaded thus keeps the reference.
  if (auto it = pending_occs().find(occurrence); it != pending_occs().end()) {
    out = it->second.stored;
    return true;
  }
  const auto* entry = object_occ_entry(occurrence);
  if (!entry) return false;
  Session& s = session();
  try {
    resolve_object_occ(occurrence);
  } catch (const Error&) {
    return false;   // a component or the object went: nothing to find again
  }
  const OccPath& path = occs().by_tag.at(entry->first);
  // Without a first component there is nothing to store the reference under.
  if (path.second.empty()) return false;
  out = StoredOccurrence{};
  // The first component lives in the root part and is kept by tag; what lies in other parts is
  // kept by handle. For path {40, 52} and object 77, this stores component 40, a path with the
  // handle of 52, and the handle of 77.
  out.component = path.second.front();
  for (size_t i = 1; i < path.second.size(); ++i)
    out.path.push_back(handle_of(*s.owner_of(path.second[i]), path.second[i], true));
  // May issue a new handle, which reaches the child's own file through handles_at_save when that
  // part is saved.
  out.object = handle_of(*s.owner_of(entry->second), entry->second, true);
  return true;
}

tag_t kx::occurrence_from_store(const StoredOccurrence& stored) {
  // The tag is given at once, whether or not the object can be found yet; the first query or the
  // next component loading looks for it.
  tag_t tag = session().next_tag();
  pending_occs()[tag] = PendingOccurrence{stored, "the component part is not loaded"};
  return tag;
}

std::string kx::lost_occurrence_reason(tag_t occurrence) {
  // This lookup also retries a pending record, so the reason read below is current. An empty text
  // means the occurrence was found or the tag was never pending.
  if (object_occ_entry(occurrence)) return "";
  auto it = pending_occs().find(occurrence);
  return it == pending_occs().end() ? "" : it->second.lost;
}

tag_t UF_ASSEM_ask_prototype_of_occ(tag_t part_occ) {
  tag_t out = NULL_TAG;
  api("UF_ASSEM_ask_prototype_of_occ", [&] {
    // A tag still pending goes this way too, so the caller gets the reason it was lost instead of
    // "not a part occurrence".
    if (object_occ_entry(part_occ) || pending_occs().count(part_occ)) {
      out = resolve_object_occ(part_occ);
      return;
    }
    Resolved r = resolve(part_occ);
    // A valid occurrence whose part is not loaded gives the null tag without an error.
    if (r.prototype) out = r.prototype->tag;
  });
  return out;
}

// Every object occurrence of the object below the display part's root,
// parents before children (the order of the components' occurrences).
static std::vector<tag_t> object_occurrences(tag_t object) {
  Session& s = session();
  const Object* o = s.find(object);
  // An object of the display part itself is seen directly, not through a component, so it has no
  // occurrences here.
  if (!o || o->part == s.display_part) return {};
  tag_t root = UF_ASSEM_ask_root_part_occ(s.display_part);
  if (root == NULL_TAG) return {};
  std::vector<tag_t> out;
  std::vector<tag_t> stack{root};
  while (!stack.empty()) {
    tag_t at = stack.back();
    stack.pop_back();
    // Ends the walk where parts contain each other; the depth is the number of components on the
    // path.
    if (occs_depth(at) > 64) continue;
    Resolved r = resolve(at);
    if (!r.prototype) continue;
    // The walk goes on below a match, since the same part can turn up again deeper down.
    if (at != root && r.prototype->tag == o->part) out.push_back(object_occ_tag(at, object));
    tag_t* kids = nullptr;
    int n = UF_ASSEM_ask_part_occ_children(at, &kids);
    // Reverse order on the stack makes the first child come off first; the array is ours to free
    // after that.
    for (int i = n - 1; i >= 0; --i) stack.push_back(kids[i]);
    std::free(kids);
  }
  return out;
}

int UF_ASSEM_ask_occs_of_entity(tag_t object, tag_t** occs) {
  int count = 0;
  if (occs) *occs = nullptr;
  api("UF_ASSEM_ask_occs_of_entity", [&] {
    if (!occs) fail(UF_err_bad_parameter_number_2);
    std::vector<tag_t> out = object_occurrences(object);
    *occs = host_array(out);
    count = static_cast<int>(out.size());
  });
  return count;
}

// How picks in the interaction layer reach objects of components.
static const bool picks_registered = [] {
  // Both calls turn an Error into an empty result, so a pick on an object whose occurrence has
  // gone finds nothing instead of throwing.
  OccurrencePicks calls;
  calls.occurrences_of = [](tag_t object) {
    try {
      return object_occurrences(object);
    } catch (const Error&) {
      return std::vector<tag_t>{};
    }
  };
  calls.object_of = [](tag_t occurrence) -> tag_t {
    if (!object_occ_entry(occurrence)) return NULL_TAG;
    try {
      return resolve_object_occ(occurrence);
    } catch (const Error&) {
      return NULL_TAG;
    }
  };
  register_occurrence_picks(calls);
  return true;
}();

tag_t UF_ASSEM_ask_part_occurrence(tag_t occurrence) {
  tag_t out = NULL_TAG;
  api("UF_ASSEM_ask_part_occurrence", [&] {
    if (!object_occ_entry(occurrence)) return;
    // Checks that the occurrence is still live, so a stale one is an error; a tag that is no
    // object occurrence gives the null tag.
    resolve_object_occ(occurrence);
    out = object_occ_entry(occurrence)->first;
  });
  return out;
}

int UF_ASSEM_set_work_occurrence(tag_t part_occ) {
  return api("UF_ASSEM_set_work_occurrence", [&] {
    if (object_occ_entry(part_occ) || pending_occs().count(part_occ)) fail(UF_err_wrong_object_type, "an object occurrence is no part occurrence");
    Resolved r = resolve(part_occ);
    // The work part must be a loaded part, so an occurrence without one is refused before anything
    // changes.
    if (!r.prototype) fail(UF_err_no_part, "the part of the occurrence is not loaded");
    session().work_part = r.prototype->tag;
    work_occurrence() = WorkOccurrence{part_occ, r.prototype->tag};
  });
}

tag_t UF_ASSEM_ask_work_occurrence(void) {
  const WorkOccurrence& w = work_occurrence();
  // The stored occurrence counts only while its part is still the work part and its path still
  // resolves; otherwise the answer is the null tag, though the record stays.
  if (w.occ == NULL_TAG || session().work_part != w.part || !UF_ASSEM_is_occurrence(w.occ)) return NULL_TAG;
  return w.occ;
}

tag_t UF_ASSEM_ask_inst_of_part_occ(tag_t part_occ) {
  tag_t out = NULL_TAG;
  api("UF_ASSEM_ask_inst_of_part_occ", [&] {
    Resolved r = resolve(part_occ);
    // A root occurrence stands for no component and gives the null tag.
    if (!r.components.empty()) out = r.components.back()->tag;
  });
  return out;
}

logical UF_ASSEM_is_occurrence(tag_t object) {
  // The lookup may itself resolve a pending object occurrence, so a tag read from a file can
  // become an occurrence during this call.
  bool part_occ = occs().by_tag.count(object) != 0, object_occ = object_occ_entry(object) != nullptr;
  if (!part_occ && !object_occ) return false;
  try {
    if (object_occ) resolve_object_occ(object);
    else resolve(object);
    return true;
  } catch (const Error&) {
    return false;
  }
}

tag_t UF_ASSEM_ask_parent_of_instance(tag_t instance) {
  tag_t out = NULL_TAG;
  api("UF_ASSEM_ask_parent_of_instance", [&] { out = require_component(instance).part; });
  return out;
}

tag_t UF_ASSEM_ask_child_of_instance(tag_t instance) {
  tag_t out = NULL_TAG;
  api("UF_ASSEM_ask_child_of_instance", [&] {
    Part* child = child_part(*component_of(&require_component(instance)));
    if (child) out = child->tag;
  });
  return out;
}

// Start with the null tag and pass back each result until null comes back. The next component is
// the first one with a greater tag, so the cycle depends on components_of listing tags in
// ascending order.
tag_t UF_ASSEM_cycle_inst_of_part(tag_t part, tag_t instance) {
  Part* p = session().find_part(part);
  if (!p) return NULL_TAG;
  for (tag_t t : components_of(*p))
    if (instance == NULL_TAG || t > instance) return t;
  return NULL_TAG;
}

// The frame of the answer depends on the tag: an occurrence is placed in the root part's
// coordinates, a component in those of the part that owns it. Each output may be null when it is
// not wanted.
int UF_ASSEM_ask_component_data(tag_t component, char part_name[MAX_FSPEC_SIZE + 1],
                                char refset_name[UF_ASSEM_NAME_BUFSIZE], char instance_name[UF_ASSEM_NAME_BUFSIZE],
                                double origin[3], double csys_matrix[9], double transform[4][4]) {
  return api("UF_ASSEM_ask_component_data", [&] {
    Placement f;
    const Object* inst = nullptr;
    if (occs().by_tag.count(component)) {
      Resolved r = resolve(component);
      if (r.components.empty()) fail(UF_err_wrong_object_type, "a root occurrence is no component");
      for (const Object* o : r.components) f = compose(f, frame_of(*component_of(o)));
      inst = r.components.back();
    } else {
      inst = &require_component(component);
      f = frame_of(*component_of(inst));
    }
    const ComponentPayload& c = *component_of(inst);
    copy_text(part_name, MAX_FSPEC_SIZE + 1, c.part_file);
    copy_text(refset_name, UF_ASSEM_NAME_BUFSIZE, c.refset);
    copy_text(instance_name, UF_ASSEM_NAME_BUFSIZE, inst->name);
    if (origin) std::memcpy(origin, f.o, sizeof f.o);
    if (csys_matrix) std::memcpy(csys_matrix, f.a, sizeof f.a);
    if (transform) {
      for (int r = 0; r < 3; ++r) {
        // The axis rows become columns, as a matrix applied to column vectors needs: X = (0, 1, 0)
        // fills the first column with 0, 1, 0, and the origin goes into the last column.
        for (int k = 0; k < 3; ++k) transform[r][k] = f.a[k * 3 + r];
        transform[r][3] = f.o[r];
      }
      transform[3][0] = transform[3][1] = transform[3][2] = 0;
      transform[3][3] = 1;
    }
  });
}

int UF_ASSEM_add_part_to_assembly(tag_t parent_part, const char* part_name, const char* refset_name,
                                  const char* instance_name, double origin[3], double csys_matrix[6], int layer,
                                  tag_t* instance, UF_PART_load_status_t* error_status) {
  // Cleared before any check, so every failure leaves the null tag in the caller's variable.
  if (instance) *instance = NULL_TAG;
  std::string name = part_name ? part_name : "";
  int load_code = 0;
  int rc = api("UF_ASSEM_add_part_to_assembly", [&] {
    Session& s = session();
    Part& parent = s.part(parent_part);
    if (name.empty() || name.size() > MAX_FSPEC_SIZE) fail(UF_err_part_name_invalid);
    if (!origin) fail(UF_err_bad_parameter_number_5);
    ComponentPayload c;
    if (!csys_matrix || !orthonormal_axes(csys_matrix, c.axes)) fail(UF_err_bad_parameter_number_6);
    for (int i = 0; i < 3; ++i) {
      if (!std::isfinite(origin[i])) fail(UF_err_bad_parameter_number_5);
      c.origin[i] = origin[i];
    }
    // From 1 to 256 the layer is used as given; -1 and 0 pass as well and mean the parent's work
    // layer.
    if (layer < -1 || layer > 256) fail(UF_err_layer_invalid);
    if (!instance) fail(UF_err_bad_parameter_number_8);
    std::string inst_name = instance_name && *instance_name ? instance_name : default_instance_name(name);
    if (inst_name.size() >= UF_ASSEM_NAME_BUFSIZE) fail(UF_err_name_too_long);
    c.part_file = name;
    c.refset = refset_name ? refset_name : "";
    if (c.refset.size() >= UF_ASSEM_NAME_BUFSIZE) fail(UF_err_name_too_long);

    Part* child = s.part_by_name(name);
    if (!child) {
      try {
        child = &load_child(name);
      } catch (const Error& e) {
        // Set only when reading the child fails. Other errors reach the caller through the return
        // code, while the load status reports no failed part.
        load_code = e.code();
        throw;
      }
    }
    std::set<tag_t> seen;
    // Needs the child loaded, since its components show whether the parent lies somewhere below
    // it. Passing the parent as its own child is caught here too.
    if (holds(*child, parent, seen)) fail(UF_err_bad_parameter_number_2, "the part would hold itself");
    Object o;
    o.type = UF_component_type;
    o.subtype = UF_component_subtype;
    o.name = inst_name;
    o.disp.layer = layer >= 1 ? layer : parent.state.work_layer;
    o.payload = std::make_shared<ComponentPayload>(c);
    *instance = s.add(parent, std::move(o));
  });
  // Outside the api call, so the status is filled on success and on failure alike.
  fill_load_status(error_status, name, load_code);
  return rc;
}

int UF_ASSEM_remove_instance(tag_t instance) {
  return api("UF_ASSEM_remove_instance", [&] {
    // Refuses objects that are not components, which this call must not erase. The child part is
    // left alone, and occurrences through the component fail in resolve() once it is gone.
    require_component(instance);
    session().erase(instance);
  });
}
