// Attribute access: titles of 1 to 150 bytes checked with a catalogue message,
// replace semantics on writing. Titles are matched by the host without regard
// to case.
#define UF_CALL_SOURCE "my_func"
#include <cstring>

#include "my_func.h"
#include "frame_text.hpp"
#include "uf.h"
#include "uf_attr.h"

namespace {

// Look-ups and removals the host refused (a code, not "no such attribute"):
// the routines below answer for them as they always did, and a caller that
// needs an object's information whole compares this count around its work.
int s_attribute_call_failures = 0;

// The code of a look-up or removal, counted when the host refused it.
int counted(int code) {
  if (code != 0) ++s_attribute_call_failures;
  return code;
}

// The common title check: an empty title shows the first key, a title over
// 150 bytes the second; true when the title may be used.
bool title_ok(const char *title, const char *empty_key, const char *long_key) {
  if (!title || title[0] == '\0') {
    MY_show_catalogue_text(empty_key, MY_FUNC_CATALOGUE);
    return false;
  }
  if (std::strlen(title) > FRAME_ATTR_TITLE_MAX) {
    MY_show_catalogue_text(long_key, MY_FUNC_CATALOGUE);
    return false;
  }
  return true;
}

// A look-up the host refused is reported as well as counted: its "not
// there" would be a value of 0 or an empty text the caller goes on with.
bool has_attribute(tag_t object, int type, const char *title) {
  int type_found = 0;
  if (counted(UF_CALL(UF_ATTR_find_attribute(object, type, title, &type_found))) != 0) return false;
  return type_found != 0;
}

// Reads the attribute found with the routine's type. The read asks for any
// type, as the host keeps one value per title and type; should it answer
// another type than asked, the value of the routine's own type is read.
bool read_value(tag_t obj_tag, const char *attr_name, int type, UF_ATTR_value_t *out) {
  UF_ATTR_value_t attr_value_t;
  std::memset(&attr_value_t, 0, sizeof attr_value_t);
  if (counted(UF_CALL(UF_ATTR_read_value( obj_tag, attr_name, UF_ATTR_any, &attr_value_t ))) != 0) return false;
  if (attr_value_t.type != type) {
    if (attr_value_t.type == UF_ATTR_string && attr_value_t.value.string) UF_free(attr_value_t.value.string);
    std::memset(&attr_value_t, 0, sizeof attr_value_t);
    if (counted(UF_ATTR_read_value(obj_tag, attr_name, type, &attr_value_t)) != 0 || attr_value_t.type != type)
      return false;
  }
  *out = attr_value_t;
  return true;
}

// Whether the object holds the attribute: 1, 0, or -1 when the host refused
// the look-up (reported, counted). A remover or writer takes a refusal for
// a failure: the old attribute may still be there.
int attribute_found(tag_t object, int type, const char *title) {
  int type_found = 0;
  if (counted(UF_CALL(UF_ATTR_find_attribute(object, type, title, &type_found))) != 0) return -1;
  return type_found != 0 ? 1 : 0;
}

int delete_typed(tag_t object, const char *title, int type, const char *empty_key, const char *long_key) {
  if (!title_ok(title, empty_key, long_key)) return 0;
  // A removal the host refused is reported: the attribute still says what
  // the caller meant to take back. An attribute that is not there is no
  // failure: there is nothing to remove.
  const int found = attribute_found(object, type, title);
  if (found < 0) return 0;
  if (found && counted(UF_CALL(UF_ATTR_delete(object, type, title))) != 0) return 0;
  return 1;
}

// The removal before a write: false when the host refused the look-up or
// the removal (reported, as the removers report it), so that the writer
// does not go on as if the old attribute were gone.
bool removed_before_write(tag_t object, int find_type, int delete_type, const char *title) {
  const int found = attribute_found(object, find_type, title);
  if (found < 0) return false;
  return !found || counted(UF_CALL(UF_ATTR_delete(object, delete_type, title))) == 0;
}

}  // namespace

int MY_attribute_call_failures(void) { return s_attribute_call_failures; }

int MY_obj_att_found(tag_t object, int type, const char *title) { return attribute_found(object, type, title); }

int read_obj_string_att_sized(tag_t object, const char *title, char *text, size_t size) {
  if (text && size > 0) text[0] = '\0';
  if (!title_ok(title, "read_obj_string_att_01:", "read_obj_string_att_02:")) return 0;
  if (!has_attribute(object, UF_ATTR_string, title)) return 0;
  UF_ATTR_value_t value;
  if (!read_value(object, title, UF_ATTR_string, &value)) return 0;
  frame::copy_bounded(text, size, value.value.string ? value.value.string : "");
  if (value.value.string) UF_free(value.value.string);
  return 1;
}

int read_obj_string_att(tag_t object, const char *title, char *text) {
  return read_obj_string_att_sized(object, title, text, FRAME_ATTR_TEXT_BUFSIZE);
}

int read_obj_int_att(tag_t object, const char *title, int *value) {
  if (value) *value = 0;
  if (!title_ok(title, "read_obj_int_att_01:", "read_obj_int_att_02:")) return 0;
  if (!has_attribute(object, UF_ATTR_integer, title)) return 0;
  UF_ATTR_value_t v;
  if (!read_value(object, title, UF_ATTR_integer, &v)) return 0;
  if (value) *value = v.value.integer;
  return 1;
}

int read_obj_real_att(tag_t object, const char *title, double *value) {
  if (value) *value = 0.0;
  if (!title_ok(title, "read_obj_int_att_01:", "read_obj_int_att_02:")) return 0;
  if (!has_attribute(object, UF_ATTR_real, title)) return 0;
  UF_ATTR_value_t v;
  if (!read_value(object, title, UF_ATTR_real, &v)) return 0;
  if (value) *value = v.value.real;
  return 1;
}

int MY_set_obj_int_attr(tag_t obj_tag, const char *attr_name, int value) {
  if (obj_tag == NULL_TAG) {
    MY_show_message("MY_set_obj_int_attr obj_tag is null_tag");
    return 0;
  }
  if (!title_ok(attr_name, "set_obj_int_attr_01:", "set_obj_int_attr_02:")) return 0;
  if (!removed_before_write(obj_tag, UF_ATTR_integer, UF_ATTR_integer, attr_name)) return 0;
  UF_ATTR_value_t attr_value_t;
  attr_value_t.type = UF_ATTR_integer;
  attr_value_t.value.integer = value;
  // A refused assignment is reported and answered as a failure.
  return UF_CALL(UF_ATTR_assign( obj_tag, attr_name, attr_value_t )) == 0 ? 1 : 0;
}

int set_obj_real_attr(tag_t object, const char *title, double value) {
  if (!title_ok(title, "set_obj_int_attr_01:", "set_obj_int_attr_02:")) return 0;
  if (!removed_before_write(object, UF_ATTR_real, UF_ATTR_any, title)) return 0;
  UF_ATTR_value_t v;
  v.type = UF_ATTR_real;
  v.value.real = value;
  // A refused assignment is reported and answered as a failure.
  return UF_CALL(UF_ATTR_assign(object, title, v)) == 0 ? 1 : 0;
}

int set_obj_string_att(tag_t object, const char *title, const char *text) {
  if (!title_ok(title, "set_obj_string_att_01:", "set_obj_string_att_02:")) return 0;
  if (!removed_before_write(object, UF_ATTR_string, UF_ATTR_string, title)) return 0;
  UF_ATTR_value_t v;
  v.type = UF_ATTR_string;
  v.value.string = const_cast<char *>(text ? text : "");
  // A refused assignment is reported and answered as a failure.
  return UF_CALL(UF_ATTR_assign(object, title, v)) == 0 ? 1 : 0;
}

int delete_obj_string_att(tag_t object, const char *title) {
  return delete_typed(object, title, UF_ATTR_string, "delete_obj_string_att_01:", "delete_obj_string_att_02:");
}

int delete_obj_int_att(tag_t object, const char *title) {
  return delete_typed(object, title, UF_ATTR_integer, "delete_obj_int_att_01:", "delete_obj_int_att_02:");
}

int delete_obj_real_att(tag_t object, const char *title) {
  return delete_typed(object, title, UF_ATTR_real, "delete_obj_int_att_01:", "delete_obj_int_att_02:");
}
