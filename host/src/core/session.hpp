// The headless session: parts, their objects, undo marks, the transcript and
// the settings a run is given. One session per process (the host system has
// one too); the C interface works on kx::session().
//
// Objects are copy-on-write: a part's state is a map of shared objects; the
// latest undo mark logs an object's earlier version when it first changes,
// and edit() clones an object only when a mark still shares it. Payloads
// (geometry, views, ...) are immutable and replaced whole when they change.
#pragma once

#include "module_guard.hpp"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "uf_defs.h"
#include "bytes.hpp"
#include "error.hpp"
#include "tag_chunks.hpp"

#define KX_INTERNAL __attribute__((visibility("default")))

namespace kx {

struct Attribute {
  int type = 0;            // UF_ATTR_integer, UF_ATTR_real, UF_ATTR_string
  std::string title;       // as assigned; compared without regard to case
  int ival = 0;
  double rval = 0.0;
  std::string sval;
};

struct DisplayProps {
  int layer = 1;
  int color = 87;          // the host's default body colour
  int blank = 0;
  int width = 1;
  int font = 1;
  int translucency = 0;
  int highlight = 0;
};

// Saved tags are renumbered when a part is loaded; payloads that refer to
// other objects translate their tags through this.
class TagRemap {
 public:
  virtual ~TagRemap() = default;
  virtual tag_t operator()(tag_t saved) const = 0;
};

// What an object is beyond its common properties (a body's shape, a view's
// matrix, a category's layers ...). Immutable once shared.
class KX_INTERNAL Payload {
 public:
  virtual ~Payload();
  virtual const char* kind() const = 0;
  virtual void save(ByteWriter& out) const = 0;
  // Called after every object of a loaded part exists.
  virtual void remap_tags(const TagRemap&) {}
  virtual std::shared_ptr<Payload> clone() const = 0;
  // For the save's check: verifies on the value held what the part file's
  // loader verifies of the bytes save() writes, and answers true (throwing
  // Error(UF_err_part_damaged) where the loader would refuse); false, the
  // default, when only reading the bytes back can tell. A payload whose
  // loader is costly (a kernel read) answers for itself.
  virtual bool check_as_saved() const { return false; }
  // The object this one only describes (a feature: its body), which takes
  // it along when it is deleted; NULL_TAG when it stands alone.
  virtual tag_t described_object() const { return NULL_TAG; }
  // The member view whose contents this one follows (a dimension: the view
  // of its first object), so that a view change finds it without a walk;
  // NULL_TAG for none.
  virtual tag_t followed_view() const { return NULL_TAG; }
  // The drawing this one stands on (a member view, a note, a dimension, a
  // table), so that what a sheet holds is found without a walk over the
  // part; NULL_TAG for the model.
  virtual tag_t sheet() const { return NULL_TAG; }
};

using PayloadLoader = std::function<std::shared_ptr<Payload>(ByteReader&)>;
// Each payload kind registers its loader once (at static initialisation).
KX_INTERNAL void register_payload_kind(const std::string& kind, PayloadLoader loader);

// A check of a structure that spans the objects of a part file being read
// (the CAM group tree), given every object's file tag and payload (null for
// none) once each has read whole; it throws UF_err_part_damaged to refuse
// the file. Modules register theirs once, at static initialisation.
using PartFileCheck = void (*)(const std::vector<std::pair<tag_t, const Payload*>>& objects);
KX_INTERNAL void register_part_file_check(PartFileCheck check);
KX_INTERNAL const std::vector<PartFileCheck>& part_file_checks();

// Whether a top-level object on a layer stays out of model walks (geometry
// of a drawing sheet): asked when the object is filed in the store's index.
// One query; a module whose answer changes calls Session::refile_later, and
// an undo that brings back other part-wide data files the aside objects
// again.
struct Part;
using AsideQuery = bool (*)(Part& part, tag_t object);
KX_INTERNAL void register_aside_query(AsideQuery query);
KX_INTERNAL const PayloadLoader* payload_loader(const std::string& kind);

struct Object {
  tag_t tag = NULL_TAG;
  tag_t part = NULL_TAG;
  int type = 0;
  int subtype = 0;
  std::string name;
  DisplayProps disp;
  std::vector<Attribute> attrs;
  std::shared_ptr<const Payload> payload;
  // Faces, edges and vertices belong to a body: they take its layer and blank
  // status, are not cycled by layer, and go when it goes.
  tag_t parent = NULL_TAG;

  template <class P> const P* as() const { return dynamic_cast<const P*>(payload.get()); }
};

using ObjectMap = TagMap<std::shared_ptr<Object>>;

struct PartState {
  ObjectMap objects;                 // ordered by tag: creation order
  int work_layer = 1;
  std::array<uint8_t, 257> layer_status{};   // index 1..256, UF_LAYER_* values
  // Part-wide data of the modules (WCS, views, preferences, CAM set-up ...),
  // keyed by module, copy-on-write like objects.
  std::map<std::string, std::shared_ptr<const Payload>> extras;
  // The part itself as an object: its name and attributes (part attributes).
  std::shared_ptr<Object> self;
  PartState();
};

// A part's objects filed by the keys the store is asked for, each list in tag
// (creation) order, so that cycling a layer, a type or a name and finding a
// body's children cost what they return. It sits beside the part's state, not
// in it: an undo files again only the objects it restores. Objects handed out by Session::edit are marked stale and
// filed again before the next question, since the caller changes them after.
struct StoreIndex {
  struct Keys {
    int layer = 0;            // 0: not on a layer (a child, or not displayable)
    tag_t parent = NULL_TAG;
    int type = 0;
    int name = 0;             // the name's number in name_numbers; 0: unnamed
    tag_t described = NULL_TAG;   // the payload's described object
    tag_t view = NULL_TAG;        // the payload's followed view
    tag_t sheet = NULL_TAG;       // the payload's drawing
    bool aside = false;           // on a layer, but kept out of model walks (sheet geometry)
  };
  static_assert(std::is_trivially_copyable_v<Keys>, "keys are shifted in their chunks as bytes");
  TagMap<Keys, 32> keys;                               // what each object is filed under
  std::array<TagSet, 257> by_layer;                    // [0]: on any layer
  // (layer 1..256, type) -> the objects on the layer that model walks see
  // (not aside); `aside` holds the others.
  std::map<std::pair<int, int>, TagSet> model_by_layer_type;
  TagSet aside;
  std::unordered_map<tag_t, TagSet> children;
  std::unordered_map<tag_t, TagSet> describing;   // described object -> its describers
  std::unordered_map<tag_t, TagSet> following;    // view -> the objects that follow it
  std::unordered_map<tag_t, TagSet> on_sheet;     // drawing -> the objects that stand on it
  std::unordered_map<int, TagSet> by_type;
  // Names folded to lower case, numbered from 1 as they are first filed and
  // never renumbered while the part is loaded (undo logs keep the numbers),
  // so that keys are plain numbers: they move and compare as bytes.
  std::unordered_map<std::string, int> name_numbers;
  std::deque<TagSet> by_name;                          // [name number]; grows without moving its lists
  std::unordered_set<tag_t> stale;
  // Lists emptied by deletions, kept with their memory (a bounded number of
  // each map's) for the next key new to their map: deleting many bodies and
  // undoing frees and makes again no map entry for their children, names
  // and layers.
  std::vector<std::unordered_map<tag_t, TagSet>::node_type> spare_tag_lists;   // children, describing, following, on_sheet
  std::vector<std::unordered_map<int, TagSet>::node_type> spare_type_lists;
  std::vector<std::map<std::pair<int, int>, TagSet>::node_type> spare_layer_type_lists;
};

// What tells one state of a part file from another: its size and its
// modification time (to the nanosecond). A part is saved over its file only
// while the file is still as it was read or last saved. The file's number
// is not compared: a copy put back in its place with its time (a backup
// restored, a fault sweep's copies) is the same file to the user.
struct FileStamp {
  uint64_t size = 0;
  int64_t modified_ns = 0;
  bool operator==(const FileStamp& o) const { return size == o.size && modified_ns == o.modified_ns; }
};

struct Part {
  tag_t tag = NULL_TAG;
  std::string file_name;     // as the system names it
  int units = 1;             // UF_PART_METRIC
  PartState state;
  bool modified = false;
  std::string file_path;     // the machine path read from or last saved to ("" for a new part)
  FileStamp file_stamp;      // that file as it was then
  StoreIndex index;          // kept by the session; never edited directly
};

// A part as it was when a mark was set, kept as what has changed since: the
// first time an object is added, edited or erased after the mark, its earlier
// version (null: it did not exist) is logged here, so an undo costs what the
// changes touched. The part-wide fields are few and copied whole.
struct PartLog {
  TagMap<std::shared_ptr<Object>> before;   // in tag order: an undo restores side by side
  // The index keys of objects erased as they were at the mark (and filed
  // up to date), so that an undo files them again without reading them.
  TagMap<StoreIndex::Keys, 32> filed;
  int work_layer = 1;
  std::array<uint8_t, 257> layer_status{};
  std::map<std::string, std::shared_ptr<const Payload>> extras;
  std::shared_ptr<Object> self;
};

// Each mark logs the changes made until the next mark is set; undoing to a
// mark plays the logs of it and every later mark backwards.
struct UndoMark {
  int id = 0;
  std::string name;
  bool visible = true;
  std::map<tag_t, PartLog> parts;   // every part loaded at the mark
  tag_t display = NULL_TAG;
  tag_t work = NULL_TAG;
};

// One line of what the session showed; text is UTF-8.
struct TranscriptEntry {
  std::string kind;   // "listing", "status", "prompt", "message", "pick", "dialog", ...
  std::string text;
};

class KX_INTERNAL Transcript {
 public:
  // text in code page 936 (as the system holds it); stored as UTF-8.
  void add(const std::string& kind, const std::string& cp936_text);
  void add_utf8(const std::string& kind, const std::string& utf8_text);
  const std::vector<TranscriptEntry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }
  // Each entry is also written here as it comes (the runner's terminal or file).
  void set_sink(std::function<void(const TranscriptEntry&)> sink) { sink_ = std::move(sink); }
  // All entries of one kind joined, for tests.
  std::string text_of(const std::string& kind) const;

 private:
  std::vector<TranscriptEntry> entries_;
  std::function<void(const TranscriptEntry&)> sink_;
};

// Settings a run is given (the runner's options, or a test's).
struct SessionConfig {
  std::string release = "NX V12.0.2.9";
  int application = 40;               // UF_APP_MODELING
  std::string conf_dir;               // what D:\kx_conf maps to
  std::string install_dir;            // what the host install folder maps to
  std::string install_win = "C:\\Program Files\\KX NX";   // its Windows form
  std::string drive_root;             // other drives: <drive_root>/<letter>/...
  std::vector<std::string> dialog_dirs;   // dialog definitions beyond <install_dir>/application
  bool record_programs = false;       // programs started are recorded, not run
  int64_t fixed_time = 0;             // non-zero: kx_time() answers this
  bool dump_paths = false;            // the dump lists every motion of stored tool paths
  bool dump_faces = false;            // the dump measures every face of a body
  long max_sleeps = 0;                // non-zero: a command sleeping more often is stopped
};

// A fault a test injects: the nth call (1-based) of the named entry point
// fails with the code.
struct Fault {
  std::string call;
  int nth = 1;
  int code = 9000;
  int seen = 0;
};

class KX_INTERNAL Session {
 public:
  Session();
  SessionConfig config;
  Transcript transcript;

  // Initialisation nests: every dialog callback initialises again.
  int init_depth = 0;
  bool listing_open = false;

  // Parts
  std::vector<std::unique_ptr<Part>> parts;
  tag_t display_part = NULL_TAG;
  tag_t work_part = NULL_TAG;
  Part* find_part(tag_t tag);
  Part& part(tag_t tag);                 // throws when not a loaded part
  Part& require_work_part();             // throws UF_err_no_part
  Part* part_by_name(const std::string& name);
  Part& new_part(const std::string& name, int units);
  void remove_part(tag_t tag);

  // Objects
  tag_t next_tag();
  bool was_issued(tag_t tag) const { return tag != NULL_TAG && tag < tag_counter_; }
  const Object* find(tag_t tag) const;   // nullptr when deleted or never made
  const Object& get(tag_t tag) const;    // throws: invalid or deleted
  Object& edit(tag_t tag);               // copy-on-write; marks the part modified
  tag_t add(Part& part, Object obj);     // gives obj a tag when it has none
  void erase(tag_t tag);
  Part* owner_of(tag_t tag);
  void set_payload(tag_t tag, std::shared_ptr<const Payload> payload);

  // Cycling through the part's index: the first object after `after`
  // (NULL_TAG: from the start) in tag order, NULL_TAG past the last one.
  // On a layer: top-level displayable objects; layer 0 takes every layer.
  tag_t next_on_layer(Part& part, int layer, tag_t after);
  tag_t next_of_type(Part& part, int type, tag_t after);
  // The types of the objects on a layer (1..256) that model walks see (not
  // aside, see register_aside_query), in increasing order, and the next such
  // object of one type after `after` (NULL_TAG: the first).
  std::vector<int> model_types_on_layer(Part& part, int layer);
  tag_t next_model_on_layer(Part& part, int layer, int type, tag_t after);
  // Files the object again before the next question: for a module whose
  // answer to the aside query changed.
  void refile_later(Part& part, tag_t tag);
  // Named so, without regard to case.
  tag_t next_named(Part& part, const std::string& name, tag_t after);
  // The objects whose parent is `parent` (a body's faces and edges), in tag order.
  std::vector<tag_t> children_of(Part& part, tag_t parent);
  // The objects that describe `object` (a body's features), in tag order.
  std::vector<tag_t> describers_of(Part& part, tag_t object);
  // The objects that follow the member view `view` (its dimensions), in tag order.
  std::vector<tag_t> followers_of(Part& part, tag_t view);
  // The objects whose payload stands on the drawing (Payload::sheet), in tag order.
  std::vector<tag_t> on_sheet_of(Part& part, tag_t drawing);
  // Files every object of the part again; after its state was replaced whole.
  void reindex(Part& part);

  // Part-wide module data
  const Payload* extra(Part& part, const std::string& key) const;
  void set_extra(Part& part, const std::string& key, std::shared_ptr<const Payload> value);
  // The part-wide payload under key, to be changed by the caller: in place
  // when the part alone holds it, else a copy put in its place, so that an
  // undo mark keeps the version it saw. nullptr when there is none.
  Payload* extra_to_change(Part& part, const std::string& key);

  // Undo
  std::vector<UndoMark> marks;
  int set_mark(bool visible, const std::string& name);
  void undo_to(size_t mark_index);   // restores the part as it was at the mark; the mark stays
  void delete_mark(size_t mark_index);   // its changes join the log of the mark before

  // Fault injection (tests). When calls_counted, every checked entry point
  // is counted, in the order of its first call, so that a sweep can make
  // each of them fail in turn.
  std::vector<Fault> faults;
  bool calls_counted = false;
  std::vector<std::pair<std::string, long>> call_counts;
  // When calls_counted: called with a call's name and its number (from 1)
  // at every call, before the faults are checked (the runner's one-process
  // sweep forks there).
  std::function<void(const char*, long)> on_call;
  void check_fault(const char* call);
  // Non-zero while the host makes an object of its own through a public
  // entry point (the matrix of an arc it describes): that call is no call of
  // the command's, so it is neither counted nor failed.
  int own_calls = 0;
  // The runner's configuration sweep: asked with the file, the key and the
  // value word of every number a configuration reader reads; it may put
  // another word in its place (true then).
  std::function<bool(const char* path, const char* key, std::string& word)> on_config_number;
  // The runner's sweeps: a folder where generated tool paths are kept by
  // their whole input, for the sweep's copies, which each run on from a
  // failed call and generate most of what the runs before them did (empty:
  // every path is generated).
  std::string path_store;
  // The same for hidden-line projections: the copies draw their sheets and
  // pictures again, mostly of the bodies the copies before them drew
  // (empty: every projection is made).
  std::string projection_store;

  // Reset everything: parts, marks, transcript (not the config).
  void reset();

 private:
  tag_t tag_counter_ = 1;
  // Live object -> its part. Tags are issued densely from 1, so a table by
  // tag; a tag beyond the counter (given by a caller) goes to owner_far_.
  std::vector<tag_t> owner_;
  std::unordered_map<tag_t, tag_t> owner_far_;
  tag_t owner_get(tag_t tag) const;   // NULL_TAG: none
  void owner_set(tag_t tag, tag_t part);
  void owner_drop(tag_t tag);

  void file(Part& part, const Object& obj);
  void file_under(Part& part, tag_t tag, StoreIndex::Keys keys);   // not filed before
  void file_in_lists(Part& part, tag_t tag, const StoreIndex::Keys& keys);   // all but keys itself
  // keep: the log that took the object's version; its keys go there.
  void unfile(Part& part, tag_t tag, PartLog* keep = nullptr);
  void refile_stale(Part& part);
  // Logs the object's version before its first change since the last mark;
  // taking: the part's pointer is moved into the log (the object goes).
  // The log when it took the object's current version now, else nullptr.
  PartLog* log_before(Part& part, tag_t tag, bool taking = false);
  // Plays the log back onto the part; the log's versions are moved out.
  void restore(Part& part, PartLog& log);
};

// Whether objects of the type are displayed, and so live on a layer.
KX_INTERNAL bool displayable_type(int type);

KX_INTERNAL Session& session();

// Opens the listing window and appends the text (code page 936), as a note
// the host itself gives the user.
KX_INTERNAL void write_host_listing(const std::string& text);

// Runs a C entry point: checks injected faults, turns exceptions into codes.
template <class F>
int api(const char* call, F&& body) {
  try {
    session().check_fault(call);
    body();
    return 0;
  } catch (const Error& e) {
    return e.code();
  } catch (const std::bad_alloc&) {
    return UF_err_memory;
  } catch (const std::exception&) {
    return UF_err_modeling_failed;
  }
}

// Text helpers
KX_INTERNAL bool iequals(const std::string& a, const std::string& b);
KX_INTERNAL std::string cp936_to_utf8(const std::string& s);
KX_INTERNAL std::string utf8_to_cp936(const std::string& s);
// A copy of s in host memory (malloc), for texts handed to callers.
KX_INTERNAL char* host_strdup(const std::string& s);

}  // namespace kx
