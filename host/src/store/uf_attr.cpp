// Attribute entry points. Titles are compared without regard to case; an
// object holds at most one attribute of a title and type.
#include <cmath>
#include <cstring>

#include "../core/session.hpp"
#include "uf_attr.h"

using namespace kx;

namespace {

bool storable_type(int type) {
  return type == UF_ATTR_integer || type == UF_ATTR_real || type == UF_ATTR_string;
}

std::string checked_title(const char* title) {
  if (!title || !*title) fail(UF_err_attribute_title_invalid, "empty title");
  if (std::strlen(title) > UF_ATTR_MAX_TITLE_LEN) fail(UF_err_attribute_title_invalid, "title longer than 150 bytes");
  return title;
}

bool matches(const Attribute& a, int type, const std::string& title) {
  return (type == UF_ATTR_any || a.type == type) && iequals(a.title, title);
}

const Attribute* find_attr(const Object& o, int type, const std::string& title) {
  for (const auto& a : o.attrs)
    if (matches(a, type, title)) return &a;
  return nullptr;
}

}  // namespace

int UF_ATTR_assign(tag_t object, const char* title, UF_ATTR_value_t value) {
  return api("UF_ATTR_assign", [&] {
    std::string t = checked_title(title);
    if (!storable_type(value.type)) fail(UF_err_bad_parameter_number_3, "unsupported attribute type");
    if (value.type == UF_ATTR_string && !value.value.string) fail(UF_err_bad_parameter_number_3);
    // The part file holds finite reals only: a NaN or an infinity kept here
    // would make the part impossible to save and open again.
    if (value.type == UF_ATTR_real && !std::isfinite(value.value.real))
      fail(UF_err_bad_parameter_number_3, "a real attribute's value is not a finite number");
    Attribute a;
    a.type = value.type;
    a.title = t;
    if (value.type == UF_ATTR_integer) a.ival = value.value.integer;
    if (value.type == UF_ATTR_real) a.rval = value.value.real;
    if (value.type == UF_ATTR_string) a.sval = value.value.string;
    Object& o = session().edit(object);
    // A title names one attribute: assigning replaces one of any type.
    for (auto& existing : o.attrs) {
      if (iequals(existing.title, t)) {
        a.title = existing.title;   // the first spelling stays
        existing = a;
        return;
      }
    }
    o.attrs.push_back(a);
  });
}

int UF_ATTR_read_value(tag_t object, const char* title, int type, UF_ATTR_value_t* value) {
  return api("UF_ATTR_read_value", [&] {
    std::string t = checked_title(title);
    if (!value) fail(UF_err_bad_parameter_number_4);
    const Attribute* a = find_attr(session().get(object), type, t);
    value->type = 0;
    if (!a) return;
    value->type = a->type;
    if (a->type == UF_ATTR_integer) value->value.integer = a->ival;
    if (a->type == UF_ATTR_real) value->value.real = a->rval;
    if (a->type == UF_ATTR_string) value->value.string = host_strdup(a->sval);
  });
}

int UF_ATTR_find_attribute(tag_t object, int type, const char* title, int* type_found) {
  return api("UF_ATTR_find_attribute", [&] {
    std::string t = checked_title(title);
    if (!type_found) fail(UF_err_bad_parameter_number_4);
    const Attribute* a = find_attr(session().get(object), type, t);
    *type_found = a ? a->type : 0;
  });
}

int UF_ATTR_delete(tag_t object, int type, const char* title) {
  return api("UF_ATTR_delete", [&] {
    std::string t = checked_title(title);
    const Object& o = session().get(object);
    if (!find_attr(o, type, t)) fail(UF_err_attribute_not_found);
    auto& attrs = session().edit(object).attrs;
    for (auto it = attrs.begin(); it != attrs.end(); ++it) {
      if (matches(*it, type, t)) {
        attrs.erase(it);
        return;
      }
    }
  });
}

int UF_ATTR_delete_all(tag_t object, int type) {
  return api("UF_ATTR_delete_all", [&] {
    session().get(object);
    auto& attrs = session().edit(object).attrs;
    std::vector<Attribute> kept;
    for (auto& a : attrs)
      if (type != UF_ATTR_any && a.type != type) kept.push_back(a);
    attrs.swap(kept);
  });
}

int UF_ATTR_count_attributes(tag_t object, int type, int* count) {
  return api("UF_ATTR_count_attributes", [&] {
    if (!count) fail(UF_err_bad_parameter_number_3);
    int n = 0;
    for (const auto& a : session().get(object).attrs)
      if (type == UF_ATTR_any || a.type == type) ++n;
    *count = n;
  });
}

int UF_ATTR_cycle(tag_t object, int* indx, int type, char title[UF_ATTR_MAX_TITLE_LEN + 1], UF_ATTR_value_t* value) {
  return api("UF_ATTR_cycle", [&] {
    if (!indx || *indx < 0) fail(UF_err_bad_parameter_number_2);
    if (!title) fail(UF_err_bad_parameter_number_4);
    if (!value) fail(UF_err_bad_parameter_number_5);
    const auto& attrs = session().get(object).attrs;
    // *indx counts the attributes of the type already handed out.
    int seen = 0;
    for (const auto& a : attrs) {
      if (type != UF_ATTR_any && a.type != type) continue;
      if (seen++ < *indx) continue;
      std::snprintf(title, UF_ATTR_MAX_TITLE_LEN + 1, "%s", a.title.c_str());
      value->type = a.type;
      if (a.type == UF_ATTR_integer) value->value.integer = a.ival;
      if (a.type == UF_ATTR_real) value->value.real = a.rval;
      if (a.type == UF_ATTR_string) value->value.string = host_strdup(a.sval);
      *indx = seen;
      return;
    }
    *indx = 0;
    title[0] = '\0';
    value->type = 0;
  });
}
