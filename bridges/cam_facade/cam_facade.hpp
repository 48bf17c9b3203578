// The object interface that the CAM bridges program against: a thin C++
// layer over the host's CAM calls (uf_cam.h, uf_param.h). Sessions and parts
// give the CAM objects of the work part; an operation collection creates,
// copies and moves operations; a mill tool builder reads and writes a tool's
// data, its tapered shank among it. Every failed host call throws
// kxcam::Error with the host's code. Header only: a bridge links kxhost_cam.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "uf.h"
#include "uf_errors.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"

namespace kxcam {

// A failed host call: its code and the host's message.
class Error : public std::runtime_error {
 public:
  Error(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Throws Error unless the host call succeeded.
inline void check(int code, const char* call) {
  if (code == 0) return;
  char message[133] = "";
  UF_get_fail_message(code, message);
  throw Error(code, std::string(call) + ": " + message);
}

// A CAM object by tag: its name.
class CamObject {
 public:
  explicit CamObject(tag_t tag = NULL_TAG) : tag_(tag) {}
  tag_t tag() const { return tag_; }
  bool valid() const { return tag_ != NULL_TAG; }
  // The object's name; "" when it has none. A name the host cannot read
  // throws like any other failed call: taken for none, a look-up by name
  // would pass over the object it asks for without a word.
  std::string name() const {
    char buf[UF_OBJ_NAME_BUFSIZE] = "";
    const int code = UF_OBJ_ask_name(tag_, buf);
    if (code == UF_err_no_name) return "";
    check(code, "UF_OBJ_ask_name");
    return buf;
  }
  void set_name(const std::string& name) const { check(UF_OBJ_set_name(tag_, name.c_str()), "UF_OBJ_set_name"); }

 protected:
  tag_t tag_;
};

// A tool's tapered shank as the tool's data holds it (mm).
struct TaperedShank {
  bool tapered = false;
  double diameter = 0, length = 0, taper_length = 0;
};

// Reads and writes a milling tool's data; writes take effect at once.
class MillToolBuilder {
 public:
  explicit MillToolBuilder(tag_t tool) : tool_(tool) {
    int type = 0, subtype = 0;
    check(UF_CUTTER_ask_type_and_subtype(tool, &type, &subtype), "UF_CUTTER_ask_type_and_subtype");
    if (type != UF_CUTTER_TYPE_MILL) throw Error(UF_err_cam_not_tool, "not a milling tool");
  }
  double diameter() const { return real(UF_PARAM_TL_DIAMETER); }
  void set_diameter(double v) const { set_real(UF_PARAM_TL_DIAMETER, v); }
  double corner_radius() const { return real(UF_PARAM_TL_COR1_RAD); }
  void set_corner_radius(double v) const { set_real(UF_PARAM_TL_COR1_RAD, v); }
  TaperedShank tapered_shank() const {
    TaperedShank s;
    int on = 0;
    check(UF_PARAM_ask_int_value(tool_, UF_PARAM_TL_SHANK_TAPERED, &on), "UF_PARAM_ask_int_value");
    s.tapered = on != 0;
    s.diameter = real(UF_PARAM_TL_SHANK_DIA);
    s.length = real(UF_PARAM_TL_SHANK_LENGTH);
    s.taper_length = real(UF_PARAM_TL_SHANK_TAPER_LENGTH);
    return s;
  }
  // Sets the shank; a shank that is not tapered keeps its sizes at 0.
  void set_tapered_shank(const TaperedShank& s) const {
    check(UF_PARAM_set_int_value(tool_, UF_PARAM_TL_SHANK_TAPERED, s.tapered ? 1 : 0), "UF_PARAM_set_int_value");
    set_real(UF_PARAM_TL_SHANK_DIA, s.tapered ? s.diameter : 0);
    set_real(UF_PARAM_TL_SHANK_LENGTH, s.tapered ? s.length : 0);
    set_real(UF_PARAM_TL_SHANK_TAPER_LENGTH, s.tapered ? s.taper_length : 0);
  }

 private:
  double real(int index) const {
    double v = 0;
    check(UF_PARAM_ask_double_value(tool_, index, &v), "UF_PARAM_ask_double_value");
    return v;
  }
  void set_real(int index, double v) const {
    check(UF_PARAM_set_double_value(tool_, index, v), "UF_PARAM_set_double_value");
  }
  tag_t tool_;
};

// An operation.
class Operation : public CamObject {
 public:
  using CamObject::CamObject;
  CamObject tool() const { return group(UF_OPER_ask_cutter_group, "UF_OPER_ask_cutter_group"); }
  CamObject program_group() const { return group(UF_OPER_ask_program_group, "UF_OPER_ask_program_group"); }
  CamObject geometry_group() const { return group(UF_OPER_ask_geom_group, "UF_OPER_ask_geom_group"); }
  CamObject method_group() const { return group(UF_OPER_ask_method_group, "UF_OPER_ask_method_group"); }

 private:
  CamObject group(int (*ask)(tag_t, tag_t*), const char* call) const {
    tag_t t = NULL_TAG;
    check(ask(tag_, &t), call);
    return CamObject(t);
  }
};

// The operations of the work part's set-up.
class OperationCollection {
 public:
  // An operation of a template type's subtype placed in the groups given
  // (an invalid group leaves it in that view's null group); deleted again
  // when a group refuses it.
  Operation create(const std::string& type, const std::string& subtype, CamObject program, CamObject method,
                   CamObject geometry, CamObject tool) const {
    tag_t op = NULL_TAG;
    check(UF_OPER_create(type.c_str(), subtype.c_str(), &op), "UF_OPER_create");
    // A group that refuses it leaves no half-placed operation behind.
    for (const CamObject& g : {program, method, geometry, tool}) {
      if (!g.valid()) continue;
      int code = UF_NCGROUP_accept_member(g.tag(), op);
      if (code != 0) UF_OBJ_delete_object(op);
      check(code, "UF_NCGROUP_accept_member");
    }
    return Operation(op);
  }
  // A copy in the programme group (invalid: beside the source).
  Operation copy(const Operation& source, CamObject program = CamObject()) const {
    tag_t made = NULL_TAG;
    check(UF_OPER_copy(source.tag(), program.tag(), &made), "UF_OPER_copy");
    return Operation(made);
  }
  // Moves the operation into the group of that group's view.
  void move(const Operation& op, CamObject group) const {
    check(UF_NCGROUP_accept_member(group.tag(), op.tag()), "UF_NCGROUP_accept_member");
  }
};

// A part with its CAM set-up.
class Part {
 public:
  explicit Part(tag_t tag) : tag_(tag) {}
  tag_t tag() const { return tag_; }
  bool has_setup() const {
    tag_t s = NULL_TAG;
    check(UF_SETUP_ask_setup(&s), "UF_SETUP_ask_setup");
    return s != NULL_TAG;
  }
  OperationCollection cam_operations() const { return OperationCollection(); }
  // The method group of that name below the set-up's method root, its null
  // group "NONE" among them; invalid when none.
  CamObject method_group(const std::string& name) const {
    tag_t setup = NULL_TAG, root = NULL_TAG, null_group = NULL_TAG;
    check(UF_SETUP_ask_setup(&setup), "UF_SETUP_ask_setup");
    if (setup == NULL_TAG) return CamObject();
    check(UF_SETUP_ask_mthd_null(setup, &null_group), "UF_SETUP_ask_mthd_null");
    if (CamObject(null_group).name() == name) return CamObject(null_group);
    check(UF_SETUP_ask_mthd_root(setup, &root), "UF_SETUP_ask_mthd_root");
    return member_named(root, name);
  }
  // The CAM object of that name (tools, groups, operations); invalid when none.
  CamObject find(const std::string& name) const {
    for (tag_t t = NULL_TAG;;) {
      if (UF_OBJ_cycle_by_name(name.c_str(), &t) != 0 || t == NULL_TAG) return CamObject();
      int type = 0, subtype = 0;
      UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
      if (type == UF_machining_operation_type || type == UF_machining_tool_type ||
          type == UF_machining_geometry_grp_type || type == UF_machining_task_type)
        return CamObject(t);
    }
  }

 private:
  // The first member of the group's tree bearing the name.
  static CamObject member_named(tag_t group, const std::string& name) {
    int n = 0;
    tag_t* list = nullptr;
    check(UF_NCGROUP_ask_member_list(group, &n, &list), "UF_NCGROUP_ask_member_list");
    std::vector<tag_t> members(list, list + n);
    UF_free(list);
    for (tag_t m : members) {
      if (CamObject(m).name() == name) return CamObject(m);
      logical is_group = false;
      if (UF_NCGROUP_is_group(m, &is_group) == 0 && is_group) {
        CamObject found = member_named(m, name);
        if (found.valid()) return found;
      }
    }
    return CamObject();
  }
  tag_t tag_;
};

// The session: its work and display parts; CAM started on demand.
class Session {
 public:
  static Session get() { return Session(); }
  Part work_part() const { return Part(UF_ASSEM_ask_work_part()); }
  Part display_part() const { return Part(UF_PART_ask_display_part()); }
  void start_cam() const {
    logical running = false;
    check(UF_CAM_is_session_initialized(&running), "UF_CAM_is_session_initialized");
    if (!running) check(UF_CAM_init_session(), "UF_CAM_init_session");
  }
};

}  // namespace kxcam
