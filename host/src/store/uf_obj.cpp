// Object entry points: types, names, display properties, deletion, cycling.
#include <cstring>

#include "../core/session.hpp"
#include "uf_obj.h"

using namespace kx;

namespace {

// Faces and edges take their layer and blank status from the body they belong to. An object
// without a parent, or whose parent can no longer be found, stands for itself.
const Object& body_or_self(const Object& o) {
  if (o.parent == NULL_TAG) return o;
  const Object* p = session().find(o.parent);
  return p ? *p : o;
}

// One byte of the buffer is kept for the terminator, so a name accepted here comes back whole from
// UF_OBJ_ask_name.
void check_name(const char* name) {
  if (!name) fail(UF_err_bad_parameter_number_2);
  if (std::strlen(name) > UF_OBJ_NAME_BUFSIZE - 1) fail(UF_err_name_too_long);
}

}  // namespace

int UF_OBJ_ask_type_and_subtype(tag_t object, int* type, int* subtype) {
  return api("UF_OBJ_ask_type_and_subtype", [&] {
    if (!type) fail(UF_err_bad_parameter_number_2);
    if (!subtype) fail(UF_err_bad_parameter_number_3);
    // Parts are looked up apart from objects, so a part tag is answered here, before the object
    // lookup.
    if (Part* p = session().find_part(object)) {
      (void)p;
      *type = UF_part_type;
      *subtype = 0;
      return;
    }
    const Object& o = session().get(object);
    *type = o.type;
    *subtype = o.subtype;
  });
}

// A tag that is neither an object nor a part counts as deleted, so the answer does not tell a
// deleted object from a tag that was never given out. The result is the status itself and not an
// error code.
int UF_OBJ_ask_status(tag_t object) {
  Session& s = session();
  if (s.find(object) || s.find_part(object)) return UF_OBJ_ALIVE;
  return UF_OBJ_DELETED;
}

int UF_OBJ_ask_owning_part(tag_t object, tag_t* owning_part) {
  return api("UF_OBJ_ask_owning_part", [&] {
    if (!owning_part) fail(UF_err_bad_parameter_number_2);
    *owning_part = session().get(object).part;
  });
}

logical UF_OBJ_is_displayable(tag_t object) {
  const Object* o = session().find(object);
  return o && displayable_type(o->type) ? TRUE : FALSE;
}

int UF_OBJ_set_name(tag_t object, const char* name) {
  return api("UF_OBJ_set_name", [&] {
    check_name(name);
    session().edit(object).name = name;
  });
}

int UF_OBJ_ask_name(tag_t object, char name[UF_OBJ_NAME_BUFSIZE]) {
  return api("UF_OBJ_ask_name", [&] {
    if (!name) fail(UF_err_bad_parameter_number_2);
    const Object& o = session().get(object);
    // An empty string means "no name": this error follows both UF_OBJ_delete_name and
    // UF_OBJ_set_name with "".
    if (o.name.empty()) fail(UF_err_no_name);
    std::snprintf(name, UF_OBJ_NAME_BUFSIZE, "%s", o.name.c_str());
  });
}

int UF_OBJ_delete_name(tag_t object) {
  return api("UF_OBJ_delete_name", [&] { session().edit(object).name.clear(); });
}

int UF_OBJ_cycle_by_name(const char* name, tag_t* object) {
  return api("UF_OBJ_cycle_by_name", [&] {
    if (!name) fail(UF_err_bad_parameter_number_1);
    if (!object) fail(UF_err_bad_parameter_number_2);
    Session& s = session();
    *object = s.next_named(s.require_work_part(), name, *object);
  });
}

int UF_OBJ_cycle_by_name_and_type(tag_t part_tag, const char* name, int type, logical /*cycle_all*/,
                                  tag_t* object) {
  return api("UF_OBJ_cycle_by_name_and_type", [&] {
    if (!name) fail(UF_err_bad_parameter_number_2);
    if (!object) fail(UF_err_bad_parameter_number_5);
    Session& s = session();
    Part& part = s.part(part_tag);
    tag_t t = *object;
    // The search resumes after the tag passed in and skips namesakes of other types. Passing each
    // result back in walks through the matches until NULL_TAG comes out.
    do t = s.next_named(part, name, t);
    while (t != NULL_TAG && s.get(t).type != type);
    *object = t;
  });
}

// Returns the next tag directly, so an unknown part and the end of the walk both show as NULL_TAG.
tag_t UF_OBJ_cycle_objs_in_part(tag_t part_tag, int type, tag_t object) {
  Part* part = session().find_part(part_tag);
  if (!part) return NULL_TAG;
  return session().next_of_type(*part, type, object);
}

tag_t UF_OBJ_cycle_all(tag_t part_tag, tag_t object) {
  Part* part = session().find_part(part_tag);
  if (!part) return NULL_TAG;
  const ObjectMap& m = part->state.objects;
  // The map is ordered by tag and upper_bound finds the first greater key, so the walk survives
  // deletion of the current object. With tags 10, 20 and 30, passing 20 gives 30 even if 20 has
  // just been erased.
  auto it = object == NULL_TAG ? m.begin() : m.upper_bound(object);
  return it == m.end() ? NULL_TAG : it->first;
}

// Removes an object together with what depends on it. The owning part and the dependants are
// looked up through the tag, so the object itself is erased last.
static void delete_with_children(tag_t tag) {
  Session& s = session();
  const Object& o = s.get(tag);
  // The refusal holds while the parent exists; an object whose parent is gone can be deleted by
  // itself.
  if (o.parent != NULL_TAG && s.find(o.parent))
    fail(UF_err_wrong_object_type, "a face or edge goes only with its body");
  Part* part = s.owner_of(tag);
  for (tag_t c : s.children_of(*part, tag)) s.erase(c);
  // A body's features describe only it: they go with it.
  for (tag_t d : s.describers_of(*part, tag)) s.erase(d);
  s.erase(tag);
}

int UF_OBJ_delete_object(tag_t object) {
  return api("UF_OBJ_delete_object", [&] { delete_with_children(object); });
}

int UF_OBJ_delete_array_of_objects(int count, tag_t* objects, int* statuses) {
  return api("UF_OBJ_delete_array_of_objects", [&] {
    if (count < 0) fail(UF_err_bad_parameter_number_1);
    if (count > 0 && !objects) fail(UF_err_bad_parameter_number_2);
    int first_error = 0;
    for (int i = 0; i < count; ++i) {
      // Each object gets its own api call, so a failure becomes a code for that entry and the loop
      // goes on to the rest. If the second and fourth of four objects fail, the other two are
      // deleted and the call returns the second one's code.
      int rc = api("UF_OBJ_delete_object", [&] { delete_with_children(objects[i]); });
      if (statuses) statuses[i] = rc;
      if (rc && !first_error) first_error = rc;
    }
    if (first_error) fail(first_error);
  });
}

int UF_OBJ_ask_display_properties(tag_t object, UF_OBJ_disp_props_t* props) {
  return api("UF_OBJ_ask_display_properties", [&] {
    if (!props) fail(UF_err_bad_parameter_number_2);
    const Object& o = session().get(object);
    // A face of a blanked body on layer 7 reports layer 7 and blanked, but its own color, width,
    // font and highlight.
    const Object& holder = body_or_self(o);
    props->layer = holder.disp.layer;
    props->blank_status = holder.disp.blank;
    props->color = o.disp.color;
    props->line_width = o.disp.width;
    props->font = o.disp.font;
    props->highlight_status = o.disp.highlight;
  });
}

int UF_OBJ_set_color(tag_t object, int color) {
  return api("UF_OBJ_set_color", [&] {
    if (color < UF_OBJ_MIN_COLOR || color > UF_OBJ_MAX_COLOR) fail(UF_err_bad_parameter_number_2);
    session().edit(object).disp.color = color;
  });
}

int UF_OBJ_set_layer(tag_t object, int layer) {
  return api("UF_OBJ_set_layer", [&] {
    if (layer < 1 || layer > 256) fail(UF_err_layer_invalid);
    const Object& o = session().get(object);
    // The layer of a face or edge is read from its body, so a value stored on the face itself
    // would have no effect on what is reported.
    if (o.parent != NULL_TAG) fail(UF_err_wrong_object_type, "faces and edges are on their body's layer");
    session().edit(object).disp.layer = layer;
  });
}

int UF_OBJ_set_blank_status(tag_t object, int blank_status) {
  return api("UF_OBJ_set_blank_status", [&] {
    if (blank_status != UF_OBJ_BLANKED && blank_status != UF_OBJ_NOT_BLANKED) fail(UF_err_bad_parameter_number_2);
    const Object& o = session().get(object);
    // Unlike the layer, the blank status of a face or edge can be set: the request is passed on to
    // its body, so the whole body is blanked or shown.
    tag_t holder = o.parent != NULL_TAG ? o.parent : object;
    session().edit(holder).disp.blank = blank_status;
  });
}

int UF_OBJ_set_line_width(tag_t object, int width) {
  return api("UF_OBJ_set_line_width", [&] {
    if (width < -1 || width > 13) fail(UF_err_bad_parameter_number_2);
    session().edit(object).disp.width = width;
  });
}

int UF_OBJ_set_font(tag_t object, int font) {
  return api("UF_OBJ_set_font", [&] {
    if (font < 0 || font > 20) fail(UF_err_bad_parameter_number_2);
    session().edit(object).disp.font = font;
  });
}

int UF_OBJ_set_translucency(tag_t object, int translucency) {
  return api("UF_OBJ_set_translucency", [&] {
    if (translucency < 0 || translucency > 100) fail(UF_err_bad_parameter_number_2);
    session().edit(object).disp.translucency = translucency;
  });
}

int UF_OBJ_ask_translucency(tag_t object, int* translucency) {
  return api("UF_OBJ_ask_translucency", [&] {
    if (!translucency) fail(UF_err_bad_parameter_number_2);
    *translucency = session().get(object).disp.translucency;
  });
}
