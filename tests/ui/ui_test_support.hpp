// Small helpers of the interaction layer's tests: objects without geometry
// and the transcript as text.
#pragma once

#include <string>
#include <vector>

#include "core/session.hpp"
#include "kxtest.hpp"
#include "ui/driver.hpp"
#include "uf_object_types.h"

namespace uitest {

// An object of the work part; a face or edge names its body as parent.
inline tag_t add_object(int type, int subtype, const std::string& name, tag_t parent = NULL_TAG, int layer = 1) {
  kx::Session& s = kx::session();
  kx::Object o;
  o.type = type;
  o.subtype = subtype;
  o.name = kx::utf8_to_cp936(name);
  o.parent = parent;
  o.disp.layer = layer;
  return s.add(s.require_work_part(), o);
}

inline tag_t add_body(const std::string& name, int layer = 1) {
  return add_object(UF_solid_type, UF_solid_body_subtype, name, NULL_TAG, layer);
}

inline tag_t add_face(const std::string& name, tag_t body) {
  return add_object(UF_solid_type, UF_solid_face_subtype, name, body);
}

// Every transcript entry as "[kind] text" lines.
inline std::string transcript() {
  std::string out;
  for (const auto& e : kx::session().transcript.entries()) out += "[" + e.kind + "] " + e.text + "\n";
  return out;
}

inline std::string name_of(tag_t t) {
  const kx::Object* o = kx::session().find(t);
  return o ? kx::cp936_to_utf8(o->name) : "";
}

}  // namespace uitest
