#include "session.hpp"
#include "modules.hpp"

#include <iconv.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "uf_layer.h"
#include "uf_object_types.h"

namespace kx {

Payload::~Payload() = default;

namespace {
std::map<std::string, PayloadLoader>& loaders() {
  static std::map<std::string, PayloadLoader> table;
  return table;
}
}  // namespace

void register_payload_kind(const std::string& kind, PayloadLoader loader) {
  loaders()[kind] = std::move(loader);
}

namespace {
std::vector<PartFileCheck>& file_checks() {
  static std::vector<PartFileCheck> table;
  return table;
}
}  // namespace

void register_part_file_check(PartFileCheck check) { file_checks().push_back(check); }

const std::vector<PartFileCheck>& part_file_checks() { return file_checks(); }

const PayloadLoader* payload_loader(const std::string& kind) {
  auto it = loaders().find(kind);
  return it == loaders().end() ? nullptr : &it->second;
}

PartState::PartState() {
  layer_status.fill(UF_LAYER_ACTIVE_LAYER);
  layer_status[0] = UF_LAYER_INACTIVE_LAYER;
  layer_status[1] = UF_LAYER_WORK_LAYER;
}

Session::Session() = default;

Session& session() {
  static Session s;
  return s;
}

// ---- parts

Part* Session::find_part(tag_t tag) {
  for (auto& p : parts)
    if (p->tag == tag) return p.get();
  return nullptr;
}

Part& Session::part(tag_t tag) {
  Part* p = find_part(tag);
  if (!p) fail(was_issued(tag) ? UF_err_object_deleted : UF_err_invalid_tag, "not a loaded part");
  return *p;
}

Part& Session::require_work_part() {
  Part* p = find_part(work_part);
  if (!p) fail(UF_err_no_part, "no work part");
  return *p;
}

Part* Session::part_by_name(const std::string& name) {
  for (auto& p : parts)
    if (iequals(p->file_name, name)) return p.get();
  return nullptr;
}

Part& Session::new_part(const std::string& name, int units) {
  auto p = std::make_unique<Part>();
  p->tag = next_tag();
  p->file_name = name;
  p->units = units;
  p->modified = true;
  p->state.self = std::make_shared<Object>();
  p->state.self->tag = p->state.self->part = p->tag;
  p->state.self->type = 125;   // UF_part_type
  parts.push_back(std::move(p));
  Part& ref = *parts.back();
  if (display_part == NULL_TAG) display_part = ref.tag;
  if (work_part == NULL_TAG) work_part = ref.tag;
  return ref;
}

void Session::remove_part(tag_t tag) {
  auto it = std::find_if(parts.begin(), parts.end(), [&](auto& p) { return p->tag == tag; });
  if (it == parts.end()) return;
  for (auto& [t, obj] : (*it)->state.objects) owner_drop(t);
  parts.erase(it);
  if (display_part == tag) display_part = parts.empty() ? NULL_TAG : parts.front()->tag;
  if (work_part == tag) work_part = display_part;
}

// ---- objects

tag_t Session::next_tag() { return tag_counter_++; }

tag_t Session::owner_get(tag_t tag) const {
  if (tag < owner_.size() && owner_[tag] != NULL_TAG) return owner_[tag];
  if (owner_far_.empty()) return NULL_TAG;
  auto it = owner_far_.find(tag);
  return it == owner_far_.end() ? NULL_TAG : it->second;
}

void Session::owner_set(tag_t tag, tag_t part) {
  if (tag >= tag_counter_) {
    owner_far_[tag] = part;
    return;
  }
  if (tag >= owner_.size()) owner_.resize(std::max<size_t>(tag_counter_, owner_.size() * 3 / 2), NULL_TAG);
  owner_[tag] = part;
  if (!owner_far_.empty()) owner_far_.erase(tag);
}

void Session::owner_drop(tag_t tag) {
  if (tag < owner_.size()) owner_[tag] = NULL_TAG;
  if (!owner_far_.empty()) owner_far_.erase(tag);
}

Part* Session::owner_of(tag_t tag) {
  tag_t p = owner_get(tag);
  return p == NULL_TAG ? nullptr : find_part(p);
}

const Object* Session::find(tag_t tag) const {
  const tag_t owner = owner_get(tag);
  if (owner == NULL_TAG) {
    for (auto& p : parts)
      if (p->tag == tag) return p->state.self.get();
    return nullptr;
  }
  for (auto& p : parts) {
    if (p->tag != owner) continue;
    auto o = p->state.objects.find(tag);
    return o == p->state.objects.end() ? nullptr : o->second.get();
  }
  return nullptr;
}

const Object& Session::get(tag_t tag) const {
  const Object* o = find(tag);
  if (!o) fail(was_issued(tag) ? UF_err_object_deleted : UF_err_invalid_tag, "no such object");
  return *o;
}

Object& Session::edit(tag_t tag) {
  if (Part* self = find_part(tag)) {
    if (self->state.self.use_count() > 1) self->state.self = std::make_shared<Object>(*self->state.self);
    self->modified = true;
    return *self->state.self;
  }
  Part* p = owner_of(tag);
  if (!p) fail(was_issued(tag) ? UF_err_object_deleted : UF_err_invalid_tag, "no such object");
  auto it = p->state.objects.find(tag);
  if (it == p->state.objects.end()) fail(UF_err_object_deleted);
  log_before(*p, tag);
  if (it->second.use_count() > 1) it->second = std::make_shared<Object>(*it->second);
  p->modified = true;
  p->index.stale.insert(tag);   // the caller may change its layer, parent, type or name
  return *it->second;
}

tag_t Session::add(Part& part, Object obj) {
  if (obj.tag == NULL_TAG) obj.tag = next_tag();
  obj.part = part.tag;
  tag_t tag = obj.tag;
  log_before(part, tag);
  owner_set(tag, part.tag);
  auto& slot = part.state.objects[tag];
  slot = std::make_shared<Object>(std::move(obj));
  file(part, *slot);
  part.modified = true;
  return tag;
}

void Session::erase(tag_t tag) {
  if (Part* p = owner_of(tag)) {
    PartLog* logged = log_before(*p, tag, true);
    p->state.objects.erase(tag);
    unfile(*p, tag, logged);
    p->modified = true;
  }
  owner_drop(tag);   // also for parts built aside (import, export)
}

// ---- the index

bool displayable_type(int type) {
  switch (type) {
    case UF_layer_category_type:
    case UF_matrix_type:
    case UF_view_type:
    case UF_layout_type:
    case UF_feature_type:
    case UF_machining_operation_type:
    case UF_machining_geometry_grp_type:
    case UF_machining_tool_type:
    case UF_machining_task_type:
    case UF_font_table_type:
      return false;
    default:
      return true;
  }
}

namespace {

// Names match without regard to the case of ASCII letters (as iequals).
std::string name_key(const std::string& name) {
  std::string k = name;
  for (char& c : k)
    if (static_cast<unsigned char>(c) < 128) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

AsideQuery& aside_query() {
  static AsideQuery query = nullptr;
  return query;
}

// The aside query's answer asks only for the tag and the part's data.
bool filed_aside(Part& part, tag_t tag, int layer) { return layer && aside_query() && aside_query()(part, tag); }

// The number of a name (0 for none), numbered when first filed.
int name_number(StoreIndex& ix, const std::string& name) {
  if (name.empty()) return 0;
  auto [it, fresh] = ix.name_numbers.emplace(name_key(name), 0);
  if (fresh) {
    if (ix.by_name.empty()) ix.by_name.emplace_back();   // [0]: unnamed, never filed
    it->second = static_cast<int>(ix.by_name.size());
    ix.by_name.emplace_back();
  }
  return it->second;
}

StoreIndex::Keys keys_of(Part& part, const Object& o) {
  StoreIndex::Keys k;
  k.parent = o.parent;
  k.type = o.type;
  k.name = name_number(part.index, o.name);
  if (o.payload) {
    k.described = o.payload->described_object();
    k.view = o.payload->followed_view();
    k.sheet = o.payload->sheet();
  }
  if (o.parent == NULL_TAG && displayable_type(o.type) && o.disp.layer >= 1 && o.disp.layer <= 256)
    k.layer = o.disp.layer;
  k.aside = filed_aside(part, o.tag, k.layer);
  return k;
}

constexpr size_t kSpareLists = 4096;   // of each map

template <class Map, class Key>
void drop_from(Map& m, std::vector<typename Map::node_type>& spares, const Key& key, tag_t tag) {
  auto it = m.find(key);
  if (it == m.end()) return;
  it->second.erase(tag);
  if (!it->second.empty()) return;
  if (spares.size() < kSpareLists)
    spares.push_back(m.extract(it));
  else
    m.erase(it);
}

// The list under key, made (from a spare one when there is one) when new.
template <class Map, class Key>
TagSet& list_in(Map& m, std::vector<typename Map::node_type>& spares, const Key& key) {
  auto it = m.find(key);
  if (it != m.end()) return it->second;
  if (spares.empty()) return m[key];
  auto node = std::move(spares.back());
  spares.pop_back();
  node.key() = key;
  return m.insert(std::move(node)).position->second;
}

tag_t next_in(const TagSet& tags, tag_t after) {
  auto it = after == NULL_TAG ? tags.begin() : tags.upper_bound(after);
  return it == tags.end() ? NULL_TAG : *it;
}

}  // namespace

void Session::unfile(Part& part, tag_t tag, PartLog* keep) {
  StoreIndex& ix = part.index;
  const bool was_stale = !ix.stale.empty() && ix.stale.erase(tag) > 0;
  auto it = ix.keys.find(tag);
  if (it == ix.keys.end()) return;
  const StoreIndex::Keys& k = it->second;
  if (k.layer) {
    ix.by_layer[static_cast<size_t>(k.layer)].erase(tag);
    ix.by_layer[0].erase(tag);
    if (k.aside)
      ix.aside.erase(tag);
    else
      drop_from(ix.model_by_layer_type, ix.spare_layer_type_lists, std::make_pair(k.layer, k.type), tag);
  }
  if (k.parent != NULL_TAG) drop_from(ix.children, ix.spare_tag_lists, k.parent, tag);
  if (k.described != NULL_TAG) drop_from(ix.describing, ix.spare_tag_lists, k.described, tag);
  if (k.view != NULL_TAG) drop_from(ix.following, ix.spare_tag_lists, k.view, tag);
  if (k.sheet != NULL_TAG) drop_from(ix.on_sheet, ix.spare_tag_lists, k.sheet, tag);
  drop_from(ix.by_type, ix.spare_type_lists, k.type, tag);
  if (k.name) ix.by_name[static_cast<size_t>(k.name)].erase(tag);
  if (keep && !was_stale) keep->filed.emplace(tag, it->second);
  ix.keys.erase(tag);
}

void Session::file(Part& part, const Object& obj) {
  unfile(part, obj.tag);
  file_under(part, obj.tag, keys_of(part, obj));
}

void Session::file_under(Part& part, tag_t tag, StoreIndex::Keys k) {
  file_in_lists(part, tag, k);
  part.index.keys.emplace(tag, std::move(k));
}

void Session::file_in_lists(Part& part, tag_t tag, const StoreIndex::Keys& k) {
  StoreIndex& ix = part.index;
  if (k.layer) {
    ix.by_layer[static_cast<size_t>(k.layer)].insert(tag);
    ix.by_layer[0].insert(tag);
    if (k.aside)
      ix.aside.insert(tag);
    else
      list_in(ix.model_by_layer_type, ix.spare_layer_type_lists, std::make_pair(k.layer, k.type)).insert(tag);
  }
  if (k.parent != NULL_TAG) list_in(ix.children, ix.spare_tag_lists, k.parent).insert(tag);
  if (k.described != NULL_TAG) list_in(ix.describing, ix.spare_tag_lists, k.described).insert(tag);
  if (k.view != NULL_TAG) list_in(ix.following, ix.spare_tag_lists, k.view).insert(tag);
  if (k.sheet != NULL_TAG) list_in(ix.on_sheet, ix.spare_tag_lists, k.sheet).insert(tag);
  list_in(ix.by_type, ix.spare_type_lists, k.type).insert(tag);
  if (k.name) ix.by_name[static_cast<size_t>(k.name)].insert(tag);
}

void Session::refile_stale(Part& part) {
  if (part.index.stale.empty()) return;
  std::vector<tag_t> stale(part.index.stale.begin(), part.index.stale.end());
  part.index.stale.clear();
  for (tag_t t : stale) {
    auto it = part.state.objects.find(t);
    if (it == part.state.objects.end()) {
      unfile(part, t);
      continue;
    }
    auto k = part.index.keys.find(t);
    StoreIndex::Keys now = keys_of(part, *it->second);
    if (k != part.index.keys.end() && k->second.layer == now.layer && k->second.parent == now.parent &&
        k->second.described == now.described && k->second.view == now.view && k->second.sheet == now.sheet &&
        k->second.type == now.type &&
        k->second.name == now.name && k->second.aside == now.aside)
      continue;
    file(part, *it->second);
  }
}

void Session::reindex(Part& part) {
  // Name numbers stay: an undo log may hold keys filed before.
  StoreIndex fresh;
  fresh.name_numbers = std::move(part.index.name_numbers);
  fresh.by_name.resize(part.index.by_name.size());
  part.index = std::move(fresh);
  for (auto& [t, o] : part.state.objects) file(part, *o);
}

tag_t Session::next_on_layer(Part& part, int layer, tag_t after) {
  if (layer < 0 || layer > 256) return NULL_TAG;
  refile_stale(part);
  return next_in(part.index.by_layer[static_cast<size_t>(layer)], after);
}

tag_t Session::next_of_type(Part& part, int type, tag_t after) {
  refile_stale(part);
  auto it = part.index.by_type.find(type);
  return it == part.index.by_type.end() ? NULL_TAG : next_in(it->second, after);
}

void register_aside_query(AsideQuery query) { aside_query() = query; }

void Session::refile_later(Part& part, tag_t tag) {
  if (part.state.objects.count(tag)) part.index.stale.insert(tag);
}

std::vector<int> Session::model_types_on_layer(Part& part, int layer) {
  std::vector<int> out;
  if (layer < 1 || layer > 256) return out;
  refile_stale(part);
  const auto& m = part.index.model_by_layer_type;
  for (auto it = m.lower_bound({layer, INT_MIN}); it != m.end() && it->first.first == layer; ++it)
    out.push_back(it->first.second);
  return out;
}

tag_t Session::next_model_on_layer(Part& part, int layer, int type, tag_t after) {
  refile_stale(part);
  auto it = part.index.model_by_layer_type.find({layer, type});
  return it == part.index.model_by_layer_type.end() ? NULL_TAG : next_in(it->second, after);
}

tag_t Session::next_named(Part& part, const std::string& name, tag_t after) {
  if (name.empty()) return NULL_TAG;
  refile_stale(part);
  auto it = part.index.name_numbers.find(name_key(name));
  return it == part.index.name_numbers.end() ? NULL_TAG : next_in(part.index.by_name[static_cast<size_t>(it->second)], after);
}

std::vector<tag_t> Session::children_of(Part& part, tag_t parent) {
  refile_stale(part);
  auto it = part.index.children.find(parent);
  if (it == part.index.children.end()) return {};
  return std::vector<tag_t>(it->second.begin(), it->second.end());
}

std::vector<tag_t> Session::describers_of(Part& part, tag_t object) {
  refile_stale(part);
  auto it = part.index.describing.find(object);
  if (it == part.index.describing.end()) return {};
  return std::vector<tag_t>(it->second.begin(), it->second.end());
}

std::vector<tag_t> Session::followers_of(Part& part, tag_t view) {
  refile_stale(part);
  auto it = part.index.following.find(view);
  if (it == part.index.following.end()) return {};
  return std::vector<tag_t>(it->second.begin(), it->second.end());
}

std::vector<tag_t> Session::on_sheet_of(Part& part, tag_t drawing) {
  refile_stale(part);
  auto it = part.index.on_sheet.find(drawing);
  if (it == part.index.on_sheet.end()) return {};
  return std::vector<tag_t>(it->second.begin(), it->second.end());
}

void Session::set_payload(tag_t tag, std::shared_ptr<const Payload> payload) {
  edit(tag).payload = std::move(payload);
}

const Payload* Session::extra(Part& part, const std::string& key) const {
  auto it = part.state.extras.find(key);
  return it == part.state.extras.end() ? nullptr : it->second.get();
}

void Session::set_extra(Part& part, const std::string& key, std::shared_ptr<const Payload> value) {
  part.state.extras[key] = std::move(value);
  part.modified = true;
}

Payload* Session::extra_to_change(Part& part, const std::string& key) {
  auto it = part.state.extras.find(key);
  if (it == part.state.extras.end() || !it->second) return nullptr;
  if (it->second.use_count() > 1) it->second = it->second->clone();
  part.modified = true;
  // Every payload is made as a changeable one; the part's map holds it const
  // so that a shared version is never changed.
  return const_cast<Payload*>(it->second.get());
}

// ---- undo

int Session::set_mark(bool visible, const std::string& name) {
  static int last_id = 0;
  UndoMark m;
  m.id = ++last_id;
  m.name = name;
  m.visible = visible;
  for (auto& p : parts) {
    PartLog& log = m.parts[p->tag];
    log.work_layer = p->state.work_layer;
    log.layer_status = p->state.layer_status;
    log.extras = p->state.extras;
    log.self = p->state.self;
  }
  m.display = display_part;
  m.work = work_part;
  marks.push_back(std::move(m));
  return marks.back().id;
}

PartLog* Session::log_before(Part& part, tag_t tag, bool taking) {
  if (marks.empty()) return nullptr;
  auto log = marks.back().parts.find(part.tag);
  if (log == marks.back().parts.end()) return nullptr;   // loaded after the mark: not undone
  auto [slot, fresh] = log->second.before.emplace(tag, std::shared_ptr<Object>());
  if (!fresh) return nullptr;
  auto it = part.state.objects.find(tag);
  if (it == part.state.objects.end()) return nullptr;   // logged as not there
  // Taking the part's own pointer leaves the object's memory untouched; a
  // copy would count one more owner in it.
  if (taking)
    slot->second = std::move(it->second);
  else
    slot->second = it->second;
  return &log->second;
}

namespace {

// Files the objects an undo brings back, in tag order, list by list:
// consecutive objects bound for the same list (a body's faces and edges
// under their body, a run of one type, a layer) are found once and go in as
// one run (TagChunks::assign_run), instead of a look-up and an insertion
// each. A list's run is put in when the next object goes to another list of
// its kind, and at the end.
class RunFiling {
  struct Run {
    TagSet* set = nullptr;
    std::vector<tag_t> tags;
  };

  static void put(Run& run) {
    if (run.set && !run.tags.empty()) run.set->assign_run(run.tags.begin(), run.tags.end());
    run.tags.clear();
  }

  // `list` answers the run's list, or nullptr while it is the open run's
  // (the key unchanged), so that the look-up is made only on a change.
  template <class List>
  void add(Run& run, List&& list, tag_t tag) {
    if (!run.set) {
      run.set = list();
    } else if (TagSet* now = list(); now && now != run.set) {
      put(run);
      run.set = now;
    }
    run.tags.push_back(tag);
  }

  // The list of a keyed map under key, looked up only when key differs from
  // the last one (`last`, which it then takes); the map's entries stay
  // where they are as others are added.
  template <class Map, class Key>
  static auto keyed(Map& map, std::vector<typename Map::node_type>& spares, Key& last, const Key& key) {
    return [&map, &spares, &last, &key]() -> TagSet* {
      if (key == last) return nullptr;
      last = key;
      return &list_in(map, spares, key);
    };
  }


 public:
  explicit RunFiling(StoreIndex& ix) : ix_(ix) {}
  RunFiling(const RunFiling&) = delete;
  RunFiling& operator=(const RunFiling&) = delete;

  void file(tag_t tag, const StoreIndex::Keys& k) {
    if (k.layer) {
      if (layer_.set != &ix_.by_layer[static_cast<size_t>(k.layer)]) {
        put(layer_);
        layer_.set = &ix_.by_layer[static_cast<size_t>(k.layer)];
      }
      layer_.tags.push_back(tag);
      add(any_layer_, [&] { return &ix_.by_layer[0]; }, tag);
      if (k.aside) {
        add(aside_, [&] { return &ix_.aside; }, tag);
      } else {
        const std::pair<int, int> lt{k.layer, k.type};
        add(model_, [&] { return model_key_ == lt ? nullptr : (model_key_ = lt, &list_in(ix_.model_by_layer_type, ix_.spare_layer_type_lists, lt)); },
            tag);
      }
    }
    if (k.parent != NULL_TAG) add(children_, keyed(ix_.children, ix_.spare_tag_lists, parent_key_, k.parent), tag);
    if (k.described != NULL_TAG) add(describing_, keyed(ix_.describing, ix_.spare_tag_lists, described_key_, k.described), tag);
    if (k.view != NULL_TAG) add(following_, keyed(ix_.following, ix_.spare_tag_lists, view_key_, k.view), tag);
    if (k.sheet != NULL_TAG) add(on_sheet_, keyed(ix_.on_sheet, ix_.spare_tag_lists, sheet_key_, k.sheet), tag);
    add(type_, keyed(ix_.by_type, ix_.spare_type_lists, type_key_, k.type), tag);
    if (k.name)
      add(name_, [&]() -> TagSet* { return name_key_ == k.name ? nullptr : (name_key_ = k.name, &ix_.by_name[static_cast<size_t>(k.name)]); },
          tag);
  }

  // Puts in the runs still open.
  void finish() {
    for (Run* r : {&layer_, &any_layer_, &aside_, &model_, &children_, &describing_, &following_, &on_sheet_, &type_,
                   &name_})
      put(*r);
  }


 private:
  StoreIndex& ix_;
  Run layer_, any_layer_, aside_, model_, children_, describing_, following_, on_sheet_, type_, name_;
  std::pair<int, int> model_key_{0, 0};
  tag_t parent_key_ = NULL_TAG, described_key_ = NULL_TAG, view_key_ = NULL_TAG, sheet_key_ = NULL_TAG;
  int type_key_ = INT_MIN;
  int name_key_ = 0;
};

}  // namespace

void Session::restore(Part& part, PartLog& log) {
  const bool other_data = part.state.extras != log.extras;
  // The log is read once, in tag order, and freed as it is read (it may be
  // far larger than the caches). The objects that were there at the mark
  // come back onto the end where they can, the rest as runs (see
  // TagChunks::assign_run); those that were not go after.
  std::vector<tag_t> tags, gone;
  tags.reserve(log.before.size());
  std::vector<ObjectMap::value_type> runs;
  log.before.drain([&](std::pair<tag_t, std::shared_ptr<Object>>& e) {
    const tag_t t = e.first;
    if (!e.second) {
      gone.push_back(t);
      return;
    }
    tags.push_back(t);
    if (part.state.objects.appends(t))
      part.state.objects.insert({t, std::move(e.second)});
    else
      runs.emplace_back(t, std::move(e.second));
  });
  part.state.objects.assign_run(runs.begin(), runs.end());
  for (tag_t t : gone) {
    part.state.objects.erase(t);
    unfile(part, t);
    owner_drop(t);
  }
  // What is filed of them now (a version edited since the mark) goes first,
  // so that the lists are only added to below. A tag past the last one
  // filed, with nothing stale, is not filed.
  StoreIndex& ix = part.index;
  for (tag_t t : tags) {
    owner_set(t, part.tag);
    if (!ix.stale.empty() || !ix.keys.appends(t)) unfile(part, t);
  }
  RunFiling filing(ix);
  std::vector<std::pair<tag_t, StoreIndex::Keys>> key_runs;
  auto file_again = [&](tag_t t, StoreIndex::Keys&& k) {
    filing.file(t, k);
    if (ix.keys.appends(t))
      ix.keys.emplace(t, std::move(k));
    else
      key_runs.emplace_back(t, std::move(k));
  };
  auto file_as_it_is = [&](tag_t t) { file_again(t, keys_of(part, *part.state.objects.find(t)->second)); };
  size_t next = 0;   // the first of tags not filed yet
  log.filed.drain([&](std::pair<tag_t, StoreIndex::Keys>& e) {
    while (next < tags.size() && tags[next] < e.first) file_as_it_is(tags[next++]);
    if (next == tags.size() || tags[next] != e.first) return;
    // Filed again under its keys from before: the same as keys_of would
    // give for this version, without reading it; the aside query is asked
    // again, on the part-wide data as it stands.
    e.second.aside = filed_aside(part, e.first, e.second.layer);
    file_again(tags[next++], std::move(e.second));
  });
  while (next < tags.size()) file_as_it_is(tags[next++]);
  filing.finish();
  ix.keys.assign_run(key_runs.begin(), key_runs.end());
  part.state.work_layer = log.work_layer;
  part.state.layer_status = log.layer_status;
  part.state.extras = log.extras;
  part.state.self = log.self;
  // Other part-wide data may answer the aside query otherwise: what is filed
  // aside is asked again.
  if (other_data)
    for (tag_t t : part.index.aside) part.index.stale.insert(t);
  part.modified = true;
}

void Session::undo_to(size_t index) {
  if (index >= marks.size()) fail(UF_err_undo_mark_invalid);
  UndoMark& m = marks[index];
  // Latest first: each log holds the versions from the time of its mark. A
  // part loaded after the mark stays as it is, one closed since stays closed.
  for (size_t k = marks.size(); k-- > index;)
    for (auto& [ptag, log] : marks[k].parts) {
      Part* p = m.parts.count(ptag) ? find_part(ptag) : nullptr;
      if (p) restore(*p, log);
    }
  if (find_part(m.display)) display_part = m.display;
  if (find_part(m.work)) work_part = m.work;
  for (auto& [ptag, log] : m.parts) {   // the part is as it was at the mark
    log.before.clear();
    log.filed.clear();
  }
  marks.resize(index + 1);   // later marks describe a future that no longer exists
}

void Session::delete_mark(size_t index) {
  if (index >= marks.size()) fail(UF_err_undo_mark_invalid);
  // The changes after the mark are changes after the one before it; where
  // both logged an object, the earlier version is the one to keep.
  if (index > 0) {
    auto& earlier = marks[index - 1].parts;
    for (auto& [ptag, log] : marks[index].parts) {
      auto e = earlier.find(ptag);
      if (e == earlier.end()) continue;   // loaded after the earlier mark
      for (auto& [t, was] : log.before) {
        if (!e->second.before.emplace(t, std::move(was)).second) continue;
        auto filed = log.filed.find(t);
        if (filed != log.filed.end()) e->second.filed.emplace(t, std::move(filed->second));
      }
    }
  }
  marks.erase(marks.begin() + static_cast<long>(index));
}

// ---- faults

void Session::check_fault(const char* call) {
  if (own_calls > 0) return;
  if (calls_counted) {
    auto it = std::find_if(call_counts.begin(), call_counts.end(),
                           [call](const std::pair<std::string, long>& c) { return c.first == call; });
    long nth = 1;
    if (it == call_counts.end()) call_counts.emplace_back(call, 1);
    else nth = ++it->second;
    if (on_call) on_call(call, nth);
  }
  // every fault on the call counts the call, also when an earlier one fails it
  const Fault* hit = nullptr;
  for (auto& f : faults) {
    if (f.call != call) continue;
    if (++f.seen == f.nth && !hit) hit = &f;
  }
  if (hit) {
    transcript.add_utf8("fault", std::string(call) + " fails (call " + std::to_string(hit->nth) + ")");
    fail(hit->code, std::string("injected fault in ") + call);
  }
}

void Session::reset() {
  parts.clear();
  owner_.clear();
  owner_far_.clear();
  marks.clear();
  transcript.clear();
  faults.clear();
  call_counts.clear();
  display_part = work_part = NULL_TAG;
  init_depth = 0;
  listing_open = false;
  run_session_resets();
}

// ---- transcript

void Transcript::add(const std::string& kind, const std::string& cp936_text) {
  add_utf8(kind, cp936_to_utf8(cp936_text));
}

void Transcript::add_utf8(const std::string& kind, const std::string& utf8_text) {
  entries_.push_back({kind, utf8_text});
  if (sink_) sink_(entries_.back());
}

std::string Transcript::text_of(const std::string& kind) const {
  std::string out;
  for (auto& e : entries_)
    if (e.kind == kind) out += e.text;
  return out;
}

// ---- text helpers

bool iequals(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x < 128 && y < 128) {
      if (std::tolower(x) != std::tolower(y)) return false;
    } else if (x != y) {
      return false;
    }
  }
  return true;
}

static std::string convert(const std::string& s, const char* from, const char* to) {
  if (s.empty()) return s;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return s;
  std::string out;
  out.resize(s.size() * 4 + 16);
  char* in = const_cast<char*>(s.data());
  size_t in_left = s.size();
  char* o = out.data();
  size_t o_left = out.size();
  while (in_left > 0) {
    if (iconv(cd, &in, &in_left, &o, &o_left) == static_cast<size_t>(-1)) {
      // An invalid or cut sequence: show it as '?' and go on, so that a damaged
      // text still reaches the transcript.
      if (o_left == 0) break;
      *o++ = '?';
      --o_left;
      ++in;
      --in_left;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - o_left);
  return out;
}

std::string cp936_to_utf8(const std::string& s) {
  bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
  return ascii ? s : convert(s, "GBK", "UTF-8");
}

std::string utf8_to_cp936(const std::string& s) {
  bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
  return ascii ? s : convert(s, "UTF-8", "GBK");
}

char* host_strdup(const std::string& s) {
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  if (!p) fail(UF_err_memory);
  std::memcpy(p, s.data(), s.size() + 1);
  return p;
}

}  // namespace kx
