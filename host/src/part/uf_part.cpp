// Part entry points: new, open, save, close, display and work part, import, export.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "../core/modules.hpp"
#include "../core/session.hpp"
#include "../core/message_points.hpp"
#include "../win/paths.hpp"
#include "partfile.hpp"
#include "../drafting/drafting.hpp"
#include "parts.hpp"
#include "uf_obj.h"
#include "uf.h"
#include "uf_part.h"

using namespace kx;

namespace kx {

namespace {

// The table is built at its first use, so a registration made while a library's static objects are
// set up finds it ready. Keys are extensions in lower case without the dot, as lower_extension
// gives them; a key in another form is not found.
std::map<std::string, Importer>& importers() {
  static std::map<std::string, Importer> table;
  return table;
}

ComponentLoading& component_loading() {
  static ComponentLoading calls;
  return calls;
}

// Model formats whose readers the exchange library registers as it loads.
const char* const kExchangeFormats[] = {"step", "stp", "igs", "iges"};

// Only a dot after the last separator of either kind counts: "dir/Gear.STEP" gives "step",
// "dir.v2/gear" gives "" because its dot belongs to the folder. The cast to unsigned char matters,
// since tolower is undefined for negative char values.
std::string lower_extension(const std::string& name) {
  size_t dot = name.find_last_of('.');
  size_t sep = name.find_last_of("/\\");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return "";
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// Maps old tags to new ones while payloads are copied. A tag not in the map becomes NULL_TAG, so a
// copy never keeps a tag of the part it came from. The map is held by reference and must outlive
// this object.
class MapRemap : public TagRemap {
 public:
  explicit MapRemap(const std::unordered_map<tag_t, tag_t>& m) : m_(m) {}
  tag_t operator()(tag_t t) const override {
    auto it = m_.find(t);
    return it == m_.end() ? NULL_TAG : it->second;
  }

 private:
  const std::unordered_map<tag_t, tag_t>& m_;
};

// The reader of an extension (lower case), loading the exchange library for
// the formats it reads; null when the extension has none.
const Importer* importer_of_extension(const std::string& ext) {
  // The pointer returned is into the map itself; std::map does not move its entries, so later
  // registrations of other extensions leave it valid.
  auto it = importers().find(ext);
  if (it != importers().end()) return &it->second;
  for (const char* format : kExchangeFormats)
    if (ext == format) {
      // Loading the library is what fills the table, hence the second lookup. It can still find
      // nothing, and then the answer is null as for an unknown extension.
      load_host_library("kxhost_dex");
      it = importers().find(ext);
      return it == importers().end() ? nullptr : &it->second;
    }
  return nullptr;
}

}  // namespace

// A second registration of an extension replaces the first.
void register_importer(const std::string& extension, Importer importer) {
  importers()[extension] = std::move(importer);
}

const Importer* importer_for(const std::string& file_name) { return importer_of_extension(lower_extension(file_name)); }

// The whole set is replaced: a call left null here clears one registered earlier. Callers test
// each pointer before using it.
void register_component_loading(const ComponentLoading& calls) { component_loading() = calls; }

const ComponentLoading& component_loading_calls() { return component_loading(); }

Part& open_part(const std::string& name) {
  Session& s = session();
  // A part already in the session is only brought forward. Its file is not read again, so changes
  // not yet saved stay.
  if (Part* loaded = s.part_by_name(name)) {
    s.display_part = s.work_part = loaded->tag;
    if (component_loading().mark_fully_loaded)
      component_loading().mark_fully_loaded(loaded->tag);   // a component part, opened itself
    return *loaded;
  }
  std::string path = map_path(name);
  // Null means the name is taken as a part file, whatever its extension; decode_part then decides
  // whether the bytes are one.
  const Importer* imp = importer_of_extension(lower_extension(name));
  std::string bytes;
  FileStamp noted;   // the file as it was before its bytes were read
  // Equal stamps before and after the read show that the bytes belong to one state of the file.
  // After five unequal tries the last bytes are used, with the stamp taken before them, so the
  // file still counts as changed since. An importer reads the path itself, so the loop is skipped
  // for it.
  for (int tries = 0; !imp && tries < 5; ++tries) {
    part_file_stamp(path, noted);
    bytes = read_file(path, false);   // throws when missing
    FileStamp after;
    part_file_stamp(path, after);
    if (after == noted) break;   // else saved meanwhile: read it again
  }

  // Build the part aside; it joins the session only when it reads whole.
  Part& part = s.new_part(name, 1);
  // The display and work part are set only after this block, so a failed read does not make the
  // half-built part current.
  try {
    if (imp)
      (*imp)(path, part);
    else
      decode_part(bytes, part);
  } catch (...) {
    s.remove_part(part.tag);
    throw;
  }
  // An imported model counts as modified, because no part file holds it yet.
  part.modified = imp != nullptr;
  if (!imp) {
    note_part_file(part, path);
    // This must come after note_part_file, which notes a stamp of its own: a save by another
    // session between the read and that call would otherwise pass for the state read here.
    part.file_stamp = noted;   // as it was read, whatever came since
  }
  if (!imp && component_loading().load_components) component_loading().load_components(part);
  s.display_part = s.work_part = part.tag;
  return part;
}

// The bytes are complete before write_part_over is entered, so a part that encode_part refuses
// never reaches the file. The modified mark is cleared only once the write has returned. The
// part's own file_name is not changed; UF_PART_save_as does that itself.
void save_part(Part& part, const std::string& name) {
  std::string path = map_path(name);
  write_part_over(part, path, encode_part(part));
  part.modified = false;
}

// Works in three passes: gather the objects with all their descendants, give each a new tag, then
// copy. With body 10 and faces 11 and 12, asking for 10 gathers all three; if the new tags are 50,
// 51 and 52, face 11 becomes 51 with parent 50, and the result is just {50}.
std::vector<tag_t> copy_objects(Part& from, const std::vector<tag_t>& tags, Part& to) {
  Session& s = session();
  // The objects and their children, in creation order.
  std::set<tag_t> wanted(tags.begin(), tags.end());
  // Goes down one level of children at a time. The insert lets each child through once, so a face
  // listed together with its body is not copied twice.
  for (std::vector<tag_t> level = tags; !level.empty();) {
    std::vector<tag_t> next;
    for (tag_t t : level)
      for (tag_t c : s.children_of(from, t))
        if (wanted.insert(c).second) next.push_back(c);
    level = std::move(next);
  }
  std::unordered_map<tag_t, tag_t> remap;
  // Every new tag is fixed before the first copy, because a payload may refer to an object that
  // comes later in the order. Tags the source part does not hold get none.
  for (tag_t t : wanted)
    if (from.state.objects.count(t)) remap[t] = s.next_tag();
  MapRemap map(remap);
  for (tag_t t : wanted) {
    auto it = from.state.objects.find(t);
    if (it == from.state.objects.end()) continue;
    const std::shared_ptr<Object>& o = it->second;
    Object copy = *o;
    copy.tag = remap[t];
    // A parent outside the list maps to NULL_TAG, so the copy stands at the top level of the new
    // part.
    copy.parent = map(o->parent);
    if (o->payload) {
      // Copying the object copies only the shared pointer to its payload. The clone keeps the
      // remapping from changing the source object's payload too.
      auto p = o->payload->clone();
      p->remap_tags(map);
      copy.payload = p;
    }
    s.add(to, std::move(copy));
  }
  std::vector<tag_t> out;
  // One entry for each tag asked for: a repeated tag gives the same new tag again, and one not
  // found gives NULL_TAG, so positions still match the input.
  for (tag_t t : tags) out.push_back(map(t));
  return out;
}

}  // namespace kx

namespace {

// Reports at most one part, the one asked for: no entries on success, one name and code on
// failure. The arrays are the caller's, to be released with UF_PART_free_load_status.
void fill_status(UF_PART_load_status_t* status, const std::string& name, int code) {
  if (!status) return;
  status->failed = code != 0;
  status->user_abort = 0;
  status->n_parts = code ? 1 : 0;
  status->file_names = nullptr;
  status->statuses = nullptr;
  if (code) {
    status->file_names = static_cast<char**>(std::malloc(sizeof(char*)));
    status->statuses = static_cast<int*>(std::malloc(sizeof(int)));
    status->file_names[0] = host_strdup(name);
    status->statuses[0] = code;
  }
}

// The status is filled after the api call, so it also reports refused arguments. A null name is
// turned into "" there, as a std::string cannot be made from null. The tag is cleared before
// opening, so a failed open leaves NULL_TAG.
int open_with_status(const char* call, const char* part_name, tag_t* part, UF_PART_load_status_t* status) {
  int rc = api(call, [&] {
    if (!part_name || !*part_name) fail(UF_err_part_name_invalid);
    if (!part) fail(UF_err_bad_parameter_number_2);
    *part = NULL_TAG;
    *part = open_part(part_name).tag;
  });
  fill_status(status, part_name ? part_name : "", rc);
  return rc;
}

}  // namespace

int UF_PART_new(const char* part_name, int units, tag_t* part) {
  return api("UF_PART_new", [&] {
    // A name of exactly MAX_FSPEC_SIZE characters is accepted: with its terminator it just fills
    // the buffer of UF_PART_ask_part_name.
    if (!part_name || !*part_name || std::strlen(part_name) > MAX_FSPEC_SIZE) fail(UF_err_part_name_invalid);
    if (units != 1 && units != 2) fail(UF_err_bad_parameter_number_2);
    if (!part) fail(UF_err_bad_parameter_number_3);
    Session& s = session();
    if (s.part_by_name(part_name)) fail(UF_err_part_already_loaded);
    Part& p = s.new_part(part_name, units);
    s.display_part = s.work_part = p.tag;
    *part = p.tag;
  });
}

int UF_PART_open(const char* part_name, tag_t* part, UF_PART_load_status_t* status) {
  // This message point is the one difference from UF_PART_open_quiet, and it comes before the
  // arguments are checked.
  kx::message_point("part open");
  return open_with_status("UF_PART_open", part_name, part, status);
}

int UF_PART_open_quiet(const char* part_name, tag_t* part, UF_PART_load_status_t* status) {
  return open_with_status("UF_PART_open_quiet", part_name, part, status);
}

// The count is needed to free the names, so it is reset last. The cleared fields keep the
// structure from pointing at freed memory.
void UF_PART_free_load_status(UF_PART_load_status_t* status) {
  if (!status) return;
  UF_free_string_array(status->n_parts, status->file_names);
  std::free(status->statuses);
  status->file_names = nullptr;
  status->statuses = nullptr;
  status->n_parts = 0;
}

int UF_PART_save(void) {
  return api("UF_PART_save", [&] {
    Part& p = session().require_work_part();
    save_part(p, p.file_name);
  });
}

int UF_PART_save_work_only(void) {
  return api("UF_PART_save_work_only", [&] {
    Part& p = session().require_work_part();
    save_part(p, p.file_name);
  });
}

int UF_PART_save_as(const char* new_name) {
  return api("UF_PART_save_as", [&] {
    if (!new_name || !*new_name) fail(UF_err_part_name_invalid);
    Part& p = session().require_work_part();
    Part* other = session().part_by_name(new_name);
    // Saving under the part's own present name is allowed; only a name held by a different loaded
    // part is refused.
    if (other && other != &p) fail(UF_err_part_already_loaded);
    save_part(p, new_name);
    // Renamed only after the save has succeeded, so a failed one leaves the part tied to its old
    // file.
    p.file_name = new_name;
  });
}

int UF_PART_save_all(int* count, tag_t** parts, int** errors) {
  return api("UF_PART_save_all", [&] {
    Session& s = session();
    std::vector<std::pair<tag_t, int>> failed;
    for (auto& p : s.parts) {
      // Each part is saved in an api call of its own, so one failure becomes a code in the list
      // and the remaining parts are still saved.
      int rc = api("UF_PART_save", [&] { save_part(*p, p->file_name); });
      if (rc) failed.emplace_back(p->tag, rc);
    }
    // This counts the parts that failed, not those saved. With three parts of which the second
    // fails, count is 1 and each array has one entry. The arrays are made only when both are asked
    // for, so that tags and codes always come as pairs.
    if (count) *count = static_cast<int>(failed.size());
    if (parts) *parts = nullptr;
    if (errors) *errors = nullptr;
    if (!failed.empty() && parts && errors) {
      *parts = static_cast<tag_t*>(std::malloc(failed.size() * sizeof(tag_t)));
      *errors = static_cast<int*>(std::malloc(failed.size() * sizeof(int)));
      for (size_t i = 0; i < failed.size(); ++i) {
        (*parts)[i] = failed[i].first;
        (*errors)[i] = failed[i].second;
      }
    }
  });
}

int UF_PART_close(tag_t part, int scope, int mode) {
  return api("UF_PART_close", [&] {
    if (scope < 0 || scope > 1) fail(UF_err_bad_parameter_number_2);
    if (mode < 0 || mode > 2) fail(UF_err_bad_parameter_number_3);
    session().part(part);
    session().remove_part(part);
  });
}

int UF_PART_close_all(void) {
  return api("UF_PART_close_all", [&] {
    // Takes the first part until none is left instead of iterating, since each removal changes the
    // list.
    Session& s = session();
    while (!s.parts.empty()) s.remove_part(s.parts.front()->tag);
  });
}

int UF_PART_cleanup(int /*options*/) { return 0; }

tag_t UF_PART_ask_display_part(void) { return session().display_part; }

int UF_PART_set_display_part(tag_t part) {
  return api("UF_PART_set_display_part", [&] {
    // Looked up before either field is set, so a tag that fails here leaves the display and work
    // part as they were.
    session().part(part);
    session().display_part = part;
    session().work_part = part;
    if (component_loading().work_part_set) component_loading().work_part_set();
  });
}

tag_t UF_ASSEM_ask_work_part(void) { return session().work_part; }

int UF_ASSEM_set_work_part(tag_t part) {
  return api("UF_ASSEM_set_work_part", [&] {
    session().part(part);
    // The display part stays as it is; UF_PART_set_display_part moves both.
    session().work_part = part;
    if (component_loading().work_part_set) component_loading().work_part_set();
  });
}

int UF_PART_ask_part_name(tag_t part, char part_fspec[MAX_FSPEC_SIZE + 1]) {
  return api("UF_PART_ask_part_name", [&] {
    if (!part_fspec) fail(UF_err_bad_parameter_number_2);
    // Writes at most MAX_FSPEC_SIZE characters and a terminator; a longer name is cut.
    std::snprintf(part_fspec, MAX_FSPEC_SIZE + 1, "%s", session().part(part).file_name.c_str());
  });
}

// Changes the name in the session alone. No file is moved, and the next UF_PART_save writes to the
// new name.
int UF_PART_rename(tag_t part, const char* new_name) {
  return api("UF_PART_rename", [&] {
    if (!new_name || !*new_name) fail(UF_err_part_name_invalid);
    session().part(part).file_name = new_name;
  });
}

int UF_PART_ask_units(tag_t part, int* units) {
  return api("UF_PART_ask_units", [&] {
    if (!units) fail(UF_err_bad_parameter_number_2);
    *units = session().part(part).units;
  });
}

// Answers 0 for not loaded, 1 for loaded and 2 for loaded as a component only. With no component
// calls registered, a loaded part gives 1.
int UF_PART_is_loaded(const char* part_name) {
  if (!part_name) return 0;
  Part* p = session().part_by_name(part_name);
  if (!p) return 0;
  const bool partial = component_loading().partially_loaded && component_loading().partially_loaded(p->tag);
  return partial ? 2 : 1;
}

logical UF_PART_is_modified(tag_t part) {
  Part* p = session().find_part(part);
  return p && p->modified;
}

int UF_PART_ask_num_parts(void) { return static_cast<int>(session().parts.size()); }

tag_t UF_PART_ask_nth_part(int index) {
  auto& parts = session().parts;
  // Indices start at 0: with two parts, 0 and 1 are valid and 2 gives NULL_TAG. The negative test
  // must come before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(parts.size())) return NULL_TAG;
  return parts[static_cast<size_t>(index)]->tag;
}

tag_t UF_PART_ask_part_tag(const char* part_name) {
  Part* p = part_name ? session().part_by_name(part_name) : nullptr;
  return p ? p->tag : NULL_TAG;
}

// Decodes the file into a temporary part, copies its top-level objects with their children into
// the work part, then drops the originals. No importer is consulted, so the file must be a part
// file.
int UF_PART_import(const char* file_name, UF_import_part_modes_t* modes, double dest_csys[6], double dest_point[3],
                   double scale, tag_t* group) {
  return api("UF_PART_import", [&] {
    if (!file_name || !*file_name) fail(UF_err_bad_parameter_number_1);
    if (group) *group = NULL_TAG;
    Session& s = session();
    Part& to = s.require_work_part();
    // Identity placement only: the commands import templates as they stand.
    bool identity = scale == 1.0;
    // A null point or csys counts as identity. The csys holds the X and then the Y direction, so
    // only 1,0,0,0,1,0 passes, compared exactly; anything else is refused before the file is read.
    if (dest_point) identity = identity && dest_point[0] == 0 && dest_point[1] == 0 && dest_point[2] == 0;
    if (dest_csys)
      identity = identity && dest_csys[0] == 1 && dest_csys[1] == 0 && dest_csys[2] == 0 && dest_csys[3] == 0 &&
                 dest_csys[4] == 1 && dest_csys[5] == 0;
    if (!identity) fail(UF_err_not_supported, "import with a transformation");
    std::string bytes = read_file(map_path(file_name), false);
    Part temp;
    temp.tag = s.next_tag();
    decode_part(bytes, temp);   // objects registered under temp; moved below
    std::vector<tag_t> all;
    for (auto& [t, o] : temp.state.objects)
      if (o->parent == NULL_TAG) all.push_back(t);
    // temp is not in the session's part list: copy from it directly.
    std::vector<tag_t> fresh = copy_objects(temp, all, to);
    // The session knows the decoded objects by their tags, and temp ends with this call, so they
    // are erased here, but only after copy_objects has read them.
    for (auto& [t, o] : temp.state.objects) s.erase(t);
    // Layers from the file are kept only for layer_mode 1; any other mode, or no modes at all,
    // puts the objects on the work layer.
    const bool keep_layers = modes && modes->layer_mode == 1;
    if (!keep_layers) {
      for (tag_t t : fresh) {
        Object& o = s.edit(t);
        o.disp.layer = to.state.work_layer;
      }
    }
    // Annotations of a template land on the sheet shown.
    fresh = place_imported_annotations(to, fresh);
    // Grouped last, because placing the annotations returns the list of tags that the group must
    // hold. When no group is made, the caller's tag stays NULL_TAG from above.
    if (modes && modes->group_mode == 1 && group) {
      auto members = std::make_shared<GroupPayload>();
      members->members = fresh;
      Object g;
      g.type = UF_group_type;
      g.payload = members;
      *group = s.add(to, std::move(g));
    }
  });
}

// Builds a part that never joins the session's list, saves it and drops the copies. All objects
// are checked first, so a refused one stops the export before any tag is taken or file written.
static int export_objects(const char* call, const char* new_part_name, int n, tag_t* objects) {
  return api(call, [&] {
    if (!new_part_name || !*new_part_name) fail(UF_err_part_name_invalid);
    // No objects is allowed, even with a null array, and writes a part without any, in the default
    // units.
    if (n < 0 || (n > 0 && !objects)) fail(UF_err_bad_parameter_number_3);
    Session& s = session();
    std::vector<tag_t> tags(objects, objects + n);
    Part* from = nullptr;
    for (tag_t t : tags) {
      const Object& o = s.get(t);
      Part* p = s.owner_of(t);
      // The first object settles the source part, and each later one must belong to the same.
      if (from && p != from) fail(UF_err_object_not_in_part, "objects of several parts");
      from = p;
      if (o.parent != NULL_TAG) fail(UF_err_wrong_object_type, "export bodies, not their faces");
    }
    Part out;
    out.tag = s.next_tag();
    out.file_name = new_part_name;
    if (from) {
      out.units = from->units;
      copy_objects(*from, tags, out);
    }
    save_part(out, new_part_name);
    for (auto& [t, o] : out.state.objects) s.erase(t);
  });
}

int UF_PART_export(const char* new_part_name, int n_objects, tag_t* objects) {
  return export_objects("UF_PART_export", new_part_name, n_objects, objects);
}

int UF_PART_export_with_options(const char* new_part_name, int n_objects, tag_t* objects,
                                UF_PART_export_options_t* /*options*/) {
  return export_objects("UF_PART_export_with_options", new_part_name, n_objects, objects);
}
