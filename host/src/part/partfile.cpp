#include "partfile.hpp"
#include "parts.hpp"
#include "core/modules.hpp"
#include "geom/kernel_signals.hpp"
#include "win/paths.hpp"

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "uf_attr.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace kx {

namespace {

const char kMagic[8] = {'K', 'X', 'P', 'A', 'R', 'T', '\r', '\n'};
const char kMagicEnd = '\x1a';
// magic (8), end mark and line feed (2), version (4), body length (8), CRC (4)
constexpr size_t kBodyAt = 26;

void save_attribute(ByteWriter& w, const Attribute& a) {
  w.i32(a.type);
  w.str(a.title);
  w.i32(a.ival);
  w.f64(a.rval);
  w.str(a.sval);
}

// A decoded value outside what the system ever writes: the file is refused,
// since the checksum only says the bytes are the ones written, not that the
// writer was this system.
void expect(bool in_range, const char* what) {
  if (!in_range) fail(UF_err_part_damaged, std::string(what) + " out of range");
}

Attribute load_attribute(ByteReader& r) {
  Attribute a;
  a.type = r.i32();
  a.title = r.str();
  a.ival = r.i32();
  a.rval = r.f64();
  a.sval = r.str();
  expect(a.type == UF_ATTR_integer || a.type == UF_ATTR_real || a.type == UF_ATTR_string, "attribute type");
  expect(!a.title.empty() && a.title.size() <= UF_ATTR_MAX_TITLE_LEN && a.title.find('\0') == std::string::npos,
         "attribute title");
  expect(std::isfinite(a.rval), "attribute real value");
  return a;
}

// The display properties the store's setters accept.
void check_display(const DisplayProps& d) {
  expect(d.layer >= UF_LAYER_MIN_LAYER && d.layer <= UF_LAYER_MAX_LAYER, "object layer");
  expect(d.color >= UF_OBJ_MIN_COLOR && d.color <= UF_OBJ_MAX_COLOR, "object colour");
  expect(d.blank == UF_OBJ_NOT_BLANKED || d.blank == UF_OBJ_BLANKED, "object blank status");
  expect(d.width >= -1 && d.width <= 13, "object line width");
  expect(d.font >= 0 && d.font <= 20, "object line font");
  expect(d.translucency >= 0 && d.translucency <= 100, "object translucency");
}

void check_object(const Object& o) {
  expect(o.type > 0 && o.type <= 255 && o.type != UF_part_type, "object type");
  // CAM operation subtypes run past 255 (cavity milling is 260).
  expect(o.subtype >= 0 && o.subtype <= 65535, "object subtype");
  expect(o.name.size() < UF_OBJ_NAME_BUFSIZE && o.name.find('\0') == std::string::npos, "object name");
  check_display(o.disp);
}

// Layer statuses in range, and the work layer the only one with that status.
void check_layers(const PartState& st) {
  for (int l = 1; l <= UF_LAYER_MAX_LAYER; ++l) {
    int v = st.layer_status[static_cast<size_t>(l)];
    expect(v >= UF_LAYER_WORK_LAYER && v <= UF_LAYER_INACTIVE_LAYER, "layer status");
    expect((v == UF_LAYER_WORK_LAYER) == (l == st.work_layer), "work layer status");
  }
}

std::vector<Attribute> load_attributes(ByteReader& r) {
  uint32_t n = r.u32();
  if (n > r.left()) fail(UF_err_part_damaged, "attribute count beyond the file");
  std::vector<Attribute> out;
  for (uint32_t k = 0; k < n; ++k) out.push_back(load_attribute(r));
  return out;
}

void save_object(ByteWriter& w, const Object& o) {
  w.u32(o.tag);
  w.i32(o.type);
  w.i32(o.subtype);
  w.u32(o.parent);
  w.str(o.name);
  const DisplayProps& d = o.disp;
  for (int v : {d.layer, d.color, d.blank, d.width, d.font, d.translucency}) w.i32(v);
  w.u32(static_cast<uint32_t>(o.attrs.size()));
  for (const Attribute& a : o.attrs) save_attribute(w, a);
  if (o.payload) {
    w.str(o.payload->kind());
    ByteWriter pw;
    o.payload->save(pw);
    w.str(pw.data());
  } else {
    w.str("");
  }
}

std::shared_ptr<Payload> load_payload(const std::string& kind, const std::string& bytes, uint32_t version) {
  const PayloadLoader* loader = payload_loader(kind);
  if (!loader && kind.rfind("cam.", 0) == 0) {
    // CAM objects are read by the CAM library, loaded when a part holds them.
    load_host_library("kxhost_cam");
    loader = payload_loader(kind);
  }
  if (!loader) fail(UF_err_part_damaged, "unknown object kind '" + kind + "'");
  ByteReader r(bytes, version);
  std::shared_ptr<Payload> p = (*loader)(r);
  if (!p || !r.at_end()) fail(UF_err_part_damaged, "object of kind '" + kind + "' does not read back whole");
  return p;
}

class MapRemap : public TagRemap {
 public:
  explicit MapRemap(const std::unordered_map<tag_t, tag_t>& m) : m_(m) {}
  tag_t operator()(tag_t saved) const override {
    if (saved == NULL_TAG) return NULL_TAG;
    auto it = m_.find(saved);
    return it == m_.end() ? NULL_TAG : it->second;
  }

 private:
  const std::unordered_map<tag_t, tag_t>& m_;
};

}  // namespace

uint32_t crc32(const std::string& bytes) { return crc32_of(bytes.data(), bytes.size()); }

namespace {

// The CRC-32 (reflected, polynomial 0xEDB88320) eight bytes a step: tables[k]
// answers a byte followed by k zero bytes. A part file is megabytes and a
// save checksums it three times; a byte a step was a tenth of open and save.
struct CrcTables {
  uint32_t t[8][256];
  CrcTables() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (int k = 1; k < 8; ++k)
      for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  }
};

}  // namespace

uint32_t crc32_of(const char* data, size_t size) {
  static const CrcTables tables;
  const auto& t = tables.t;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
  uint32_t crc = 0xFFFFFFFFu;
  for (; size >= 8; size -= 8, p += 8) {
    uint32_t lo = crc ^ (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
          t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; size > 0; --size, ++p) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

namespace {

// The part's file bytes; `written`, when given, gets each object's payload in
// the order of the file (null for none), for the save's check.
std::string encode(const Part& part, std::vector<const Payload*>* written) {
  ByteWriter body;
  body.i32(part.units);
  body.i32(part.state.work_layer);
  for (int l = 1; l <= 256; ++l) body.u8(part.state.layer_status[l]);
  body.str(part.state.self ? part.state.self->name : std::string());
  body.u32(part.state.self ? static_cast<uint32_t>(part.state.self->attrs.size()) : 0u);
  if (part.state.self)
    for (const Attribute& a : part.state.self->attrs) save_attribute(body, a);
  std::map<std::string, std::shared_ptr<const Payload>> extras = part.state.extras;
  if (component_loading_calls().data_at_save) {
    auto [key, payload] = component_loading_calls().data_at_save(part);
    if (payload) extras[key] = payload;
  }
  body.u32(static_cast<uint32_t>(extras.size()));
  for (const auto& [key, payload] : extras) {
    body.str(key);
    body.str(payload->kind());
    ByteWriter pw;
    payload->save(pw);
    body.str(pw.data());
  }
  body.u32(static_cast<uint32_t>(part.state.objects.size()));
  for (const auto& [tag, obj] : part.state.objects) {
    save_object(body, *obj);
    if (written) written->push_back(obj->payload.get());
  }

  ByteWriter file;
  file.raw(kMagic, 8);
  file.u8(static_cast<uint8_t>(kMagicEnd));
  file.u8('\n');
  file.u32(kPartFormatVersion);
  file.u64(body.data().size());
  file.u32(crc32(body.data()));
  file.raw(body.data().data(), body.data().size());
  return file.data();
}

}  // namespace

std::string encode_part_as_is(const Part& part) { return encode(part, nullptr); }

namespace {

// A part file read whole and checked, not yet in the session.
struct DecodedPart {
  int units = 0;
  PartState state;   // work layer and layer statuses only
  std::string self_name;
  std::vector<Attribute> self_attrs;
  std::vector<std::pair<std::string, std::shared_ptr<Payload>>> extras;
  std::vector<Object> objects;
  std::vector<std::shared_ptr<Payload>> payloads;   // one an object, null for none
};

// The header of a part file checked against its body: what it says of
// itself (magic, version, length) and the body's checksum. Answers the
// format version; the body follows the header.
uint32_t check_file_head(const std::string& bytes) {
  ByteReader head(bytes);
  char magic[8];
  if (bytes.size() < kBodyAt) fail(UF_err_part_damaged, "not a part file");
  head.raw(magic, 8);
  uint8_t end = head.u8(), lf = head.u8();
  if (std::memcmp(magic, kMagic, 8) != 0 || end != static_cast<uint8_t>(kMagicEnd) || lf != '\n')
    fail(UF_err_part_damaged, "not a part file");
  uint32_t version = head.u32();
  if (version > kPartFormatVersion) fail(UF_err_part_version, "written by a newer version");
  if (version == 0) fail(UF_err_part_damaged, "bad format version");
  uint64_t length = head.u64();
  uint32_t crc = head.u32();
  if (head.left() != length) fail(UF_err_part_damaged, "the file is truncated or has extra bytes");
  if (crc32_of(bytes.data() + kBodyAt, bytes.size() - kBodyAt) != crc) fail(UF_err_part_damaged, "checksum mismatch");
  return version;
}

// Reads and checks everything of a part file; changes nothing of the session.
// `held`, when given, are the payloads the bytes were written from (one an
// object, in the file's order): one that checks itself is not read back.
DecodedPart read_part_file(const std::string& bytes, const std::vector<const Payload*>* held = nullptr) {
  uint32_t version = check_file_head(bytes);
  std::string body = bytes.substr(kBodyAt);

  // One guard for every stored shape of the file, not one a shape.
  geom::KernelSignals kernel_guard;
  ByteReader r(body);
  DecodedPart d;
  PartState& state = d.state;
  int& units = d.units;
  units = r.i32();
  expect(units == UF_PART_METRIC || units == UF_PART_ENGLISH, "part units");
  state.work_layer = r.i32();
  if (state.work_layer < 1 || state.work_layer > 256) fail(UF_err_part_damaged, "bad work layer");
  for (int l = 1; l <= 256; ++l) state.layer_status[l] = r.u8();
  check_layers(state);

  d.self_name = r.str();
  d.self_attrs = load_attributes(r);
  expect(d.self_name.find('\0') == std::string::npos, "part name");
  uint32_t n_extras = r.u32();
  auto& extras = d.extras;
  for (uint32_t i = 0; i < n_extras; ++i) {
    std::string key = r.str();
    std::string kind = r.str();
    for (auto& [k, p] : extras) expect(k != key, "part data key");
    extras.emplace_back(key, load_payload(kind, r.str(), version));
  }

  uint32_t n_objects = r.u32();
  if (n_objects > r.left()) fail(UF_err_part_damaged, "object count beyond the file");
  std::vector<Object>& objects = d.objects;
  std::vector<std::shared_ptr<Payload>>& payloads = d.payloads;
  objects.reserve(n_objects);
  for (uint32_t i = 0; i < n_objects; ++i) {
    Object o;
    o.tag = r.u32();
    o.type = r.i32();
    o.subtype = r.i32();
    o.parent = r.u32();
    o.name = r.str();
    DisplayProps& disp = o.disp;
    for (int* v : {&disp.layer, &disp.color, &disp.blank, &disp.width, &disp.font, &disp.translucency}) *v = r.i32();
    check_object(o);
    o.attrs = load_attributes(r);
    std::string kind = r.str();
    if (kind.empty()) {
      payloads.push_back(nullptr);
    } else if (held && i < held->size() && (*held)[i] && (*held)[i]->check_as_saved()) {
      r.str();   // checked as held
      payloads.push_back(nullptr);
    } else {
      payloads.push_back(load_payload(kind, r.str(), version));
    }
    objects.push_back(std::move(o));
  }
  if (!r.at_end()) fail(UF_err_part_damaged, "extra data after the objects");

  // A child hangs from a top-level object of the same file, never from
  // itself, another child or nothing; tags are unique.
  std::unordered_map<tag_t, tag_t> parent_of;
  for (const Object& o : objects) {
    if (o.tag == NULL_TAG || parent_of.count(o.tag)) fail(UF_err_part_damaged, "duplicate object tag");
    parent_of[o.tag] = o.parent;
  }
  for (const Object& o : objects) {
    if (o.parent == NULL_TAG) continue;
    auto p = parent_of.find(o.parent);
    expect(o.parent != o.tag && p != parent_of.end() && p->second == NULL_TAG, "object parent");
  }
  std::vector<std::pair<tag_t, const Payload*>> with_payloads;
  for (size_t i = 0; i < objects.size(); ++i) with_payloads.emplace_back(objects[i].tag, payloads[i].get());
  for (PartFileCheck check : part_file_checks()) check(with_payloads);
  return d;
}

}  // namespace

std::string encode_part(const Part& part) {
  std::vector<const Payload*> written;
  std::string bytes = encode(part, &written);
  // What the loader would refuse is never written: the part could not be
  // opened again. Bodies and curves check their shapes as held: reading back
  // every shape the kernel just wrote doubled a save.
  try {
    read_part_file(bytes, &written);
  } catch (const Error& e) {
    fail(UF_err_part_write, std::string("the part would not open again: ") + e.what());
  }
  return bytes;
}

void check_written_part(const std::string& machine_path, const std::string& bytes) {
  // The file as the disk gives it back: a short or changed write fails here.
  std::string back;
  try {
    back = read_file(machine_path, false);
    check_file_head(back);
  } catch (const Error& e) {
    fail(UF_err_part_write, std::string("the part file written does not read back: ") + e.what());
  }
  if (back.size() != bytes.size() || back.compare(0, kBodyAt, bytes, 0, kBodyAt) != 0)
    fail(UF_err_part_write, "the part file written is not the part's");
}

void write_part_file(const std::string& machine_path, const std::string& bytes) {
  write_file_atomic(machine_path, bytes, [&](const std::string& written) { check_written_part(written, bytes); });
}

void decode_part(const std::string& bytes, Part& part) {
  DecodedPart d = read_part_file(bytes);
  auto& objects = d.objects;
  auto& payloads = d.payloads;
  auto& extras = d.extras;
  const PartState& state = d.state;

  // Everything read: now give the objects session tags and commit.
  Session& s = session();
  std::unordered_map<tag_t, tag_t> remap;
  for (const Object& o : objects) remap[o.tag] = s.next_tag();
  MapRemap map(remap);
  for (auto& p : payloads)
    if (p) p->remap_tags(map);
  for (auto& [key, p] : extras) p->remap_tags(map);

  part.units = d.units;
  std::shared_ptr<Object> self = part.state.self ? part.state.self : std::make_shared<Object>();
  part.state = PartState();
  s.reindex(part);
  self = std::make_shared<Object>(*self);
  self->tag = self->part = part.tag;
  self->type = 125;
  self->name = d.self_name;
  self->attrs = d.self_attrs;
  part.state.self = self;
  part.state.work_layer = state.work_layer;
  part.state.layer_status = state.layer_status;
  for (auto& [key, p] : extras) part.state.extras[key] = p;
  for (size_t i = 0; i < objects.size(); ++i) {
    Object o = std::move(objects[i]);
    o.tag = remap[o.tag];
    o.parent = map(o.parent);
    o.payload = payloads[i];
    s.add(part, std::move(o));
  }
  part.modified = false;
}

}  // namespace kx
