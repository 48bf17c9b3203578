// Curves and points made while a drawing is shown belong to that sheet: they
// are sheet geometry (frames, table lines), in sheet millimetres, not model
// geometry that member views show.
#include <map>
#include <set>

#include "../core/describe.hpp"
#include "drafting.hpp"

namespace kx {

namespace {

const char* const kSheetObjectsKey = "drafting.sheet_objects";

struct SheetObjects : Payload {
  std::map<tag_t, tag_t> drawing_of;   // object -> drawing
  // The objects of each drawing in drawing_of (not saved): a sheet's curves
  // are found without a walk over every sheet's.
  std::map<tag_t, std::set<tag_t>> on_drawing;
  void put(tag_t object, tag_t drawing) {
    auto [it, fresh] = drawing_of.emplace(object, drawing);
    if (!fresh && it->second != drawing) {
      auto was = on_drawing.find(it->second);
      was->second.erase(object);
      if (was->second.empty()) on_drawing.erase(was);
      it->second = drawing;
    }
    on_drawing[drawing].insert(object);
  }
  const char* kind() const override { return kSheetObjectsKey; }
  void save(ByteWriter& out) const override {
    out.u32(static_cast<uint32_t>(drawing_of.size()));
    for (const auto& [o, d] : drawing_of) {
      out.u32(o);
      out.u32(d);
    }
  }
  void remap_tags(const TagRemap& map) override {
    std::map<tag_t, tag_t> again;
    for (const auto& [o, d] : drawing_of)
      if (tag_t no = map(o))
        if (tag_t nd = map(d)) again[no] = nd;
    drawing_of.clear();
    on_drawing.clear();
    for (const auto& [o, d] : again) put(o, d);
  }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<SheetObjects>(*this); }
};

const SheetObjects* sheet_objects(Part& part) {
  return dynamic_cast<const SheetObjects*>(session().extra(part, kSheetObjectsKey));
}

const bool registered = [] {
  register_payload_kind(kSheetObjectsKey, [](ByteReader& in) {
    auto s = std::make_shared<SheetObjects>();
    uint32_t n = in.u32();
    if (n > in.left() / 8) fail(UF_err_part_damaged, "sheet object count");
    for (uint32_t i = 0; i < n; ++i) {
      tag_t o = in.u32();
      s->put(o, in.u32());
    }
    return s;
  });
  // Listed objects stay out of the model walks that measure views; while a
  // listed drawing is gone its objects count as model geometry again, and
  // those walks go over everything (model_walk_complete).
  register_aside_query([](Part& part, tag_t object) {
    const SheetObjects* s = sheet_objects(part);
    return s && s->drawing_of.count(object) > 0;
  });
  register_describer([](const Object& o) -> std::string {
    Part* part = session().owner_of(o.tag);
    tag_t d = part ? sheet_of_object(*part, o.tag) : NULL_TAG;
    const Object* drawing = d ? session().find(d) : nullptr;
    return drawing ? "    on sheet " + cp936_to_utf8(drawing->name) + "\n" : std::string();
  });
  return true;
}();

}  // namespace

void place_on_sheet(Part& part, tag_t object) {
  tag_t sheet = sheet_for_new_objects(part);
  if (sheet == NULL_TAG) return;
  // Changed in place unless a mark shares it: a sheet of many curves would
  // otherwise copy the whole list once per curve.
  SheetObjects* list = dynamic_cast<SheetObjects*>(session().extra_to_change(part, kSheetObjectsKey));
  if (!list) {
    auto fresh = std::make_shared<SheetObjects>();
    list = fresh.get();
    session().set_extra(part, kSheetObjectsKey, fresh);
  }
  list->put(object, sheet);
  session().refile_later(part, object);   // now aside
}

tag_t sheet_of_object(Part& part, tag_t object) {
  const SheetObjects* s = sheet_objects(part);
  if (!s) return NULL_TAG;
  auto it = s->drawing_of.find(object);
  if (it == s->drawing_of.end() || !session().find(it->second)) return NULL_TAG;
  return it->second;
}

// Each listed drawing is looked for among the part's drawings, a short list,
// rather than among all the objects of a part that many sheets have made
// large: every view a sheet run draws or measures asks.
bool model_walk_complete(Part& part) {
  if (const SheetObjects* s = sheet_objects(part))
    for (const auto& [d, objects] : s->on_drawing)
      if (session().next_of_type(part, UF_drawing_type, d - 1) != d) return false;
  return true;
}

std::vector<tag_t> objects_on_sheet(Part& part, tag_t drawing) {
  std::vector<tag_t> out;
  const SheetObjects* s = sheet_objects(part);
  if (!s) return out;
  auto it = s->on_drawing.find(drawing);
  if (it == s->on_drawing.end()) return out;
  for (tag_t o : it->second)
    if (session().find(o)) out.push_back(o);
  return out;
}

}  // namespace kx
