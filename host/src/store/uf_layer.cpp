// Layer entry points: status, work layer, cycling by layer, categories.
#include <cstring>

#include "../core/describe.hpp"
#include "../core/session.hpp"
#include "uf_layer.h"
#include "uf_obj.h"
#include "category.hpp"

using namespace kx;

namespace {

// Layer numbers index layer_status directly, so a number outside the limits has to be stopped here
// before the table is read or written. The layer masks of categories are different: they count
// from 0, so layer 1 is entry 0 there.
void check_layer(int layer) {
  if (layer < UF_LAYER_MIN_LAYER || layer > UF_LAYER_MAX_LAYER) fail(UF_err_layer_invalid);
}

Part& work() { return session().require_work_part(); }

// Keeps two records in step: the work_layer number and the one table entry marked as work layer.
// The former work layer becomes active. With work layer 1 and a request for 5, entry 1 turns
// active, entry 5 turns work and work_layer becomes 5.
void make_work_layer(Part& p, int layer) {
  int old = p.state.work_layer;
  // Without this return, asking for the current work layer would mark the part modified although
  // nothing changes.
  if (old == layer) return;
  p.state.layer_status[old] = UF_LAYER_ACTIVE_LAYER;
  p.state.layer_status[layer] = UF_LAYER_WORK_LAYER;
  p.state.work_layer = layer;
  p.modified = true;
}

}  // namespace

namespace kx {

std::shared_ptr<Payload> CategoryPayload::clone() const { return std::make_shared<CategoryPayload>(*this); }

// Writes the description and then one byte for each of the 256 layers. The reader registered below
// takes the fields in the same order, so the two must change together.
void CategoryPayload::save(ByteWriter& out) const {
  out.str(description);
  for (int i = 0; i < 256; ++i) out.u8(layers[i] ? 1 : 0);
}

// The lambda runs while this unit's statics are initialised; the flag exists just to trigger the
// registration of the reader for "category" payloads.
static const bool category_registered = [] {
  register_payload_kind("category", [](ByteReader& in) {
    auto c = std::make_shared<CategoryPayload>();
    c->description = in.str();
    for (int i = 0; i < 256; ++i) c->layers[i] = in.u8() != 0;
    return c;
  });
  return true;
}();

// The dump shows a category's layers as ranges ("5", "1-256", "3,5-7").
static std::string describe_category(const Object& o) {
  if (o.type != UF_layer_category_type) return "";
  const auto* c = o.as<CategoryPayload>();
  if (!c) return "";
  std::string ranges;
  // With layers 3, 5, 6 and 7 set, i = 2 gives "3"; at i = 4 the inner loop moves end to 6 and
  // gives "5-7". The index is printed plus one because entry 0 stands for layer 1.
  for (int i = 0; i < 256; ++i) {
    if (!c->layers[i]) continue;
    int end = i;
    while (end + 1 < 256 && c->layers[end + 1]) ++end;
    if (!ranges.empty()) ranges += ",";
    ranges += std::to_string(i + 1);
    if (end > i) ranges += "-" + std::to_string(end + 1);
    // Jumps to the end of the run just printed, so that its layers do not start ranges of their
    // own.
    i = end;
  }
  return "    category layers=" + (ranges.empty() ? std::string("none") : ranges) + "\n";
}

static const bool category_described = [] {
  register_describer(describe_category);
  return true;
}();

}  // namespace kx

int UF_LAYER_ask_status(int layer, int* status) {
  return api("UF_LAYER_ask_status", [&] {
    check_layer(layer);
    if (!status) fail(UF_err_bad_parameter_number_2);
    *status = work().state.layer_status[layer];
  });
}

int UF_LAYER_set_status(int layer, int status) {
  return api("UF_LAYER_set_status", [&] {
    check_layer(layer);
    Part& p = work();
    if (status < UF_LAYER_WORK_LAYER || status > UF_LAYER_INACTIVE_LAYER) fail(UF_err_layer_status);
    // Giving a layer the work status also demotes the old work layer, so it goes through
    // make_work_layer and not through a plain write to the table.
    if (status == UF_LAYER_WORK_LAYER) {
      make_work_layer(p, layer);
      return;
    }
    // The work layer keeps its status until another layer becomes the work layer.
    if (layer == p.state.work_layer) fail(UF_err_layer_status, "the work layer cannot change its status");
    p.state.layer_status[layer] = static_cast<uint8_t>(status);
    p.modified = true;
  });
}

int UF_LAYER_ask_work_layer(int* layer) {
  return api("UF_LAYER_ask_work_layer", [&] {
    if (!layer) fail(UF_err_bad_parameter_number_1);
    *layer = work().state.work_layer;
  });
}

int UF_LAYER_set_all_but_work(int status) {
  return api("UF_LAYER_set_all_but_work", [&] {
    if (status < UF_LAYER_ACTIVE_LAYER || status > UF_LAYER_INACTIVE_LAYER) fail(UF_err_layer_status);
    Part& p = work();
    // Skipping the work layer keeps its table entry in agreement with work_layer. The work status
    // itself is refused above, since it can belong to one layer at a time.
    for (int l = 1; l <= 256; ++l)
      if (l != p.state.work_layer) p.state.layer_status[l] = static_cast<uint8_t>(status);
    p.modified = true;
  });
}

int UF_LAYER_set_many_layers_status(int count, const UF_LAYER_status_info_t* layers) {
  return api("UF_LAYER_set_many_layers_status", [&] {
    if (count < 0) fail(UF_err_bad_parameter_number_1);
    if (count > 0 && !layers) fail(UF_err_bad_parameter_number_2);
    // The whole list is checked for bad numbers and statuses before the first entry is applied.
    for (int i = 0; i < count; ++i) {
      check_layer(layers[i].layer);
      if (layers[i].status < UF_LAYER_WORK_LAYER || layers[i].status > UF_LAYER_INACTIVE_LAYER) fail(UF_err_layer_status);
    }
    // Entries take effect in list order. With work layer 1, the list {5, work}, {1, inactive}
    // succeeds, because layer 1 has stopped being the work layer when its turn comes; in the
    // reverse order the first entry is refused.
    for (int i = 0; i < count; ++i) {
      int rc = UF_LAYER_set_status(layers[i].layer, layers[i].status);
      if (rc) fail(rc);
    }
  });
}

int UF_LAYER_cycle_by_layer(int layer, tag_t* object) {
  return api("UF_LAYER_cycle_by_layer", [&] {
    // check_layer is not used here because 0 is a valid request in this call.
    if (layer < 0 || layer > UF_LAYER_MAX_LAYER) fail(UF_err_layer_invalid);
    if (!object) fail(UF_err_bad_parameter_number_2);
    // Layer 0 walks every object that lives on a layer.
    *object = session().next_on_layer(work(), layer, *object);
  });
}

// Names are shared with other kinds of object, so the search steps through all objects of that
// name until it meets a category. NULL_TAG starts the search and is also the result when none is
// found; it is tested first so that it is not looked up.
static tag_t category_named(Part& p, const std::string& name) {
  Session& s = session();
  tag_t t = NULL_TAG;
  do t = s.next_named(p, name, t);
  while (t != NULL_TAG && s.get(t).type != UF_layer_category_type);
  return t;
}

int UF_LAYER_create_category(const UF_LAYER_category_info_t* info, tag_t* category) {
  return api("UF_LAYER_create_category", [&] {
    if (!info) fail(UF_err_bad_parameter_number_1);
    if (!category) fail(UF_err_bad_parameter_number_2);
    // The name is a fixed-size field that may be filled to its last byte without a terminator,
    // hence the bounded length.
    std::string name(info->name, strnlen(info->name, sizeof info->name));
    if (name.empty()) fail(UF_err_bad_parameter_number_1, "empty category name");
    Part& p = work();
    if (category_named(p, name) != NULL_TAG) fail(UF_err_category_exists);
    auto c = std::make_shared<CategoryPayload>();
    c->description.assign(info->descr, strnlen(info->descr, sizeof info->descr));
    for (int i = 0; i < 256; ++i) c->layers[i] = info->layer_mask[i] != 0;
    Object o;
    o.type = UF_layer_category_type;
    o.name = name;
    o.payload = c;
    *category = session().add(p, std::move(o));
  });
}

int UF_LAYER_ask_category_info(tag_t category, UF_LAYER_category_info_t* info) {
  return api("UF_LAYER_ask_category_info", [&] {
    if (!info) fail(UF_err_bad_parameter_number_2);
    const Object& o = session().get(category);
    const auto* c = o.as<CategoryPayload>();
    if (!c) fail(UF_err_wrong_object_type);
    std::snprintf(info->name, sizeof info->name, "%s", o.name.c_str());
    std::snprintf(info->descr, sizeof info->descr, "%s", c->description.c_str());
    for (int i = 0; i < 256; ++i) info->layer_mask[i] = c->layers[i] ? TRUE : FALSE;
  });
}

int UF_LAYER_ask_category_tag(const char* name, tag_t* category) {
  return api("UF_LAYER_ask_category_tag", [&] {
    if (!name) fail(UF_err_bad_parameter_number_1);
    if (!category) fail(UF_err_bad_parameter_number_2);
    *category = category_named(work(), name);
  });
}

int UF_LAYER_edit_category_layer(tag_t category, const logical layer_mask[UF_LAYER_MAX_LAYER]) {
  return api("UF_LAYER_edit_category_layer", [&] {
    if (!layer_mask) fail(UF_err_bad_parameter_number_2);
    // The payload is reached as const, so the new mask goes into a copy that set_payload then puts
    // in place. Any other holder of the old payload still sees the old layers.
    const auto* c = session().get(category).as<CategoryPayload>();
    if (!c) fail(UF_err_wrong_object_type);
    auto copy = std::make_shared<CategoryPayload>(*c);
    for (int i = 0; i < 256; ++i) copy->layers[i] = layer_mask[i] != 0;
    session().set_payload(category, copy);
  });
}

int UF_LAYER_edit_category_name(tag_t category, const char* name) {
  return api("UF_LAYER_edit_category_name", [&] {
    if (!name || !*name || std::strlen(name) > UF_LAYER_MAX_CATEGORY_NAME) fail(UF_err_bad_parameter_number_2);
    const Object& o = session().get(category);
    if (!o.as<CategoryPayload>()) fail(UF_err_wrong_object_type);
    Part& p = *session().owner_of(category);
    // Looks in the part that owns the category, which need not be the work part. Finding the
    // category itself is no clash, so giving it its present name again succeeds.
    tag_t other = category_named(p, name);
    if (other != NULL_TAG && other != category) fail(UF_err_category_exists);
    session().edit(category).name = name;
  });
}
