// The CAM module's C calls for the session, template types, the set-up,
// groups, tools and operations. The session state is session-wide and set
// back with the session, which the module arranges as its library loads.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cam.hpp"
#include "post/post.hpp"
#include "core/modules.hpp"
#include "core/session.hpp"
#include "kx_cam.h"
#include "uf.h"
#include "uf_object_types.h"
#include "win/paths.hpp"

using namespace kx;
using namespace kx::cam;

namespace {

struct CamSession {
  bool running = false;
};

CamSession& cam_session() {
  static CamSession state;
  return state;
}

const bool registered = [] {
  register_session_reset([] { cam_session() = CamSession(); });
  return true;
}();

// The install's files the CAM environment reads.
const char* const kTemplateSet = "\\MACH\\resource\\template_set\\cam_general.opt";

std::string install_file(const char* rest) { return session().config.install_win + rest; }

// The lines of an install text file that say something: '#' lines, blank
// lines and trailing blanks dropped.
std::vector<std::string> meaningful_lines(const std::string& windows_path) {
  std::string text = read_file(map_path(windows_path), true);
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    lines.push_back(line.substr(first));
  }
  return lines;
}

// Loads the install's template set: each line a template part, a name
// without a folder standing in the set file's template_part folder.
void load_template_set() {
  std::string set = install_file(kTemplateSet);
  if (!std::filesystem::exists(map_path(set))) return;
  for (const std::string& line : meaningful_lines(set)) {
    bool bare = line.find_first_of("\\/") == std::string::npos;
    std::string part = bare ? install_file("\\MACH\\resource\\template_part\\") + line : line;
    // A part the install lacks is no type; the session starts without it.
    if (std::filesystem::exists(map_path(part))) add_template_type(part);
  }
}

char** string_array(const std::vector<std::string>& items) {
  char** out = static_cast<char**>(std::calloc(items.empty() ? 1 : items.size(), sizeof(char*)));
  if (!out) fail(UF_err_memory);
  for (size_t i = 0; i < items.size(); ++i) out[i] = host_strdup(items[i]);
  return out;
}

tag_t* tag_array(const std::vector<tag_t>& tags) {
  tag_t* out = static_cast<tag_t*>(std::malloc((tags.empty() ? 1 : tags.size()) * sizeof(tag_t)));
  if (!out) fail(UF_err_memory);
  std::copy(tags.begin(), tags.end(), out);
  return out;
}

void need(const void* p, int code) {
  if (!p) fail(code);
}

const char* text_or(const char* s, int code) {
  if (!s) fail(code);
  return s;
}

tag_t setup_root(tag_t setup, View view) {
  cam_of(setup, UF_err_cam_not_setup);
  return root_of(setup, view);
}

tag_t setup_null(tag_t setup, View view) {
  cam_of(setup, UF_err_cam_not_setup);
  return null_of(setup, view);
}

}  // namespace

namespace kx::cam {

std::vector<tag_t> live_members(const CamPayload& p) {
  std::vector<tag_t> out;
  for (tag_t m : p.members)
    if (find_cam(m)) out.push_back(m);
  return out;
}

}  // namespace kx::cam

// ---- session

int UF_CAM_init_session(void) {
  return api("UF_CAM_init_session", [] {
    if (cam_session().running) return;
    load_template_set();
    cam_session().running = true;
  });
}

int UF_CAM_is_session_initialized(logical* is_initialized) {
  return api("UF_CAM_is_session_initialized", [&] {
    need(is_initialized, UF_err_bad_parameter_number_1);
    // A session in the CAM application has its CAM environment, as entering
    // the application starts it.
    if (!cam_session().running && session().config.application == UF_APP_CAM) {
      load_template_set();
      cam_session().running = true;
    }
    *is_initialized = cam_session().running ? true : false;
  });
}

// ---- template types

int UF_CAM_opt_ask_types(int* count, char*** types) {
  return api("UF_CAM_opt_ask_types", [&] {
    need(count, UF_err_bad_parameter_number_1);
    need(types, UF_err_bad_parameter_number_2);
    require_cam_session();
    std::vector<std::string> names;
    for (const TemplateType& t : template_types()) names.push_back(t.name);
    *types = string_array(names);
    *count = static_cast<int>(names.size());
  });
}

int UF_CAM_opt_ask_subtypes(const char* type, int subtype_class, int* count, char*** subtypes) {
  return api("UF_CAM_opt_ask_subtypes", [&] {
    text_or(type, UF_err_bad_parameter_number_1);
    need(count, UF_err_bad_parameter_number_3);
    need(subtypes, UF_err_bad_parameter_number_4);
    require_cam_session();
    if (subtype_class < UF_CAM_OPT_STYPE_CLS_PROG || subtype_class > UF_CAM_OPT_STYPE_CLS_OPER)
      fail(UF_err_bad_parameter_number_2);
    std::vector<std::string> names;
    for (const TemplateEntry& e : template_type(type).entries)
      if (e.cls == subtype_class) names.push_back(e.subtype);
    *subtypes = string_array(names);
    *count = static_cast<int>(names.size());
  });
}

int UF_CAM_opt_add_type(const char* template_part) {
  return api("UF_CAM_opt_add_type", [&] {
    text_or(template_part, UF_err_bad_parameter_number_1);
    require_cam_session();
    add_template_type(template_part);
  });
}

int UF_CAM_opt_ask_post_names(int* count, char*** names) {
  return api("UF_CAM_opt_ask_post_names", [&] {
    need(count, UF_err_bad_parameter_number_1);
    need(names, UF_err_bad_parameter_number_2);
    require_cam_session();
    std::vector<std::string> posts;
    for (const post::PostEntry& e : post::installed_posts()) posts.push_back(e.name);
    *names = string_array(posts);
    *count = static_cast<int>(posts.size());
  });
}

// ---- set-up

int UF_SETUP_create(tag_t part, const char* template_type) {
  return api("UF_SETUP_create", [&] {
    require_cam_session();
    Part& p = session().part(part);
    if (setup_of(p) != NULL_TAG) fail(UF_err_cam_setup_exists);
    std::string type = template_type ? template_type : "";
    if (!type.empty()) kx::cam::template_type(type);   // fails before anything is made
    tag_t work = session().work_part;
    session().work_part = p.tag;
    try {
      tag_t setup = make_bare_setup(p, type);
      if (!type.empty()) place_template_groups(p, setup, type);
    } catch (...) {
      session().work_part = work;
      throw;
    }
    session().work_part = work;
  });
}

int UF_SETUP_ask_setup(tag_t* setup) {
  return api("UF_SETUP_ask_setup", [&] {
    need(setup, UF_err_bad_parameter_number_1);
    *setup = setup_of(session().require_work_part());
  });
}

#define KX_SETUP_ASK(call, pick, view)                      \
  int call(tag_t setup, tag_t* out) {                        \
    return api(#call, [&] {                                  \
      need(out, UF_err_bad_parameter_number_2);              \
      *out = pick(setup, view);                              \
    });                                                      \
  }
KX_SETUP_ASK(UF_SETUP_ask_program_root, setup_root, kProgramView)
KX_SETUP_ASK(UF_SETUP_ask_geom_root, setup_root, kGeometryView)
KX_SETUP_ASK(UF_SETUP_ask_mct_root, setup_root, kToolView)
KX_SETUP_ASK(UF_SETUP_ask_mthd_root, setup_root, kMethodView)
KX_SETUP_ASK(UF_SETUP_ask_program_null, setup_null, kProgramView)
KX_SETUP_ASK(UF_SETUP_ask_geom_null, setup_null, kGeometryView)
KX_SETUP_ASK(UF_SETUP_ask_mct_null, setup_null, kToolView)
KX_SETUP_ASK(UF_SETUP_ask_mthd_null, setup_null, kMethodView)
#undef KX_SETUP_ASK

// ---- groups

namespace {

int create_of_class(const char* call, int cls, const char* type, const char* subtype, tag_t* out) {
  return api(call, [&] {
    text_or(type, UF_err_bad_parameter_number_1);
    text_or(subtype, UF_err_bad_parameter_number_2);
    need(out, UF_err_bad_parameter_number_3);
    *out = create_from_template(type, subtype, cls);
  });
}

}  // namespace

int UF_NCPROG_create(const char* type, const char* subtype, tag_t* group) {
  return create_of_class("UF_NCPROG_create", UF_CAM_OPT_STYPE_CLS_PROG, type, subtype, group);
}

int UF_NCGEOM_create(const char* type, const char* subtype, tag_t* group) {
  return create_of_class("UF_NCGEOM_create", UF_CAM_OPT_STYPE_CLS_GEOM, type, subtype, group);
}

int UF_NCMTHD_create(const char* type, const char* subtype, tag_t* group) {
  return create_of_class("UF_NCMTHD_create", UF_CAM_OPT_STYPE_CLS_MTHD, type, subtype, group);
}

int UF_CUTTER_create(const char* type, const char* subtype, tag_t* tool) {
  return create_of_class("UF_CUTTER_create", UF_CAM_OPT_STYPE_CLS_TOOL, type, subtype, tool);
}

int UF_OPER_create(const char* type, const char* subtype, tag_t* oper) {
  return create_of_class("UF_OPER_create", UF_CAM_OPT_STYPE_CLS_OPER, type, subtype, oper);
}

int UF_NCGROUP_is_group(tag_t object, logical* answer) {
  return api("UF_NCGROUP_is_group", [&] {
    need(answer, UF_err_bad_parameter_number_2);
    if (!session().find(object)) fail(UF_err_invalid_tag);
    const CamPayload* p = find_cam(object);
    *answer = p && p->role != kOperation && p->role != kSetup;
  });
}

int UF_NCGROUP_can_accept_member(tag_t group, tag_t member, logical* answer) {
  return api("UF_NCGROUP_can_accept_member", [&] {
    need(answer, UF_err_bad_parameter_number_3);
    *answer = can_accept(group, member, nullptr);
  });
}

int UF_NCGROUP_accept_member(tag_t group, tag_t member) {
  return api("UF_NCGROUP_accept_member", [&] { accept(group, member); });
}

int UF_NCGROUP_ask_member_list(tag_t group, int* count, tag_t** members) {
  return api("UF_NCGROUP_ask_member_list", [&] {
    need(count, UF_err_bad_parameter_number_2);
    need(members, UF_err_bad_parameter_number_3);
    const CamPayload& g = cam_of(group);
    if (g.role == kOperation || g.role == kSetup) fail(UF_err_cam_not_group);
    std::vector<tag_t> live = live_members(g);
    *members = tag_array(live);
    *count = static_cast<int>(live.size());
  });
}

// ---- tools

int UF_CUTTER_ask_type_and_subtype(tag_t tool, int* type, int* subtype) {
  return api("UF_CUTTER_ask_type_and_subtype", [&] {
    need(type, UF_err_bad_parameter_number_2);
    need(subtype, UF_err_bad_parameter_number_3);
    const CamPayload& t = tool_of(tool);
    *type = t.cutter_type;
    *subtype = t.cutter_subtype;
  });
}

namespace {

bool size_ok(double v) { return std::isfinite(v) && v >= 0; }

}  // namespace

int UF_CUTTER_create_holder_section(tag_t tool, int index, double diameter, double length, double taper, double corner) {
  return api("UF_CUTTER_create_holder_section", [&] {
    const CamPayload& t = tool_of(tool);
    int count = static_cast<int>(t.holders.size());
    if (index == -1) index = count;
    if (index < 0 || index > count) fail(UF_err_bad_parameter_number_2);
    if (!size_ok(diameter) || !size_ok(length) || !size_ok(corner) || !std::isfinite(taper) ||
        std::fabs(taper) >= M_PI / 2)
      fail(UF_err_cam_bad_value);
    auto c = cam_copy(tool);
    c->holders.insert(c->holders.begin() + index, HolderSection{diameter, length, taper, corner});
    set_cam(tool, c);
  });
}

int UF_CUTTER_delete_holder_section(tag_t tool, int index) {
  return api("UF_CUTTER_delete_holder_section", [&] {
    const CamPayload& t = tool_of(tool);
    if (index < 0 || index >= static_cast<int>(t.holders.size())) fail(UF_err_bad_parameter_number_2);
    auto c = cam_copy(tool);
    c->holders.erase(c->holders.begin() + index);
    set_cam(tool, c);
  });
}

int UF_CUTTER_ask_section_count(tag_t tool, int* count) {
  return api("UF_CUTTER_ask_section_count", [&] {
    need(count, UF_err_bad_parameter_number_2);
    *count = static_cast<int>(tool_of(tool).holders.size());
  });
}

int UF_CUTTER_ask_holder_data(tag_t tool, int index, double* diameter, double* length, double* taper, double* corner) {
  return api("UF_CUTTER_ask_holder_data", [&] {
    need(diameter, UF_err_bad_parameter_number_3);
    need(length, UF_err_bad_parameter_number_4);
    need(taper, UF_err_bad_parameter_number_5);
    need(corner, UF_err_bad_parameter_number_6);
    const CamPayload& t = tool_of(tool);
    if (index < 0 || index >= static_cast<int>(t.holders.size())) fail(UF_err_bad_parameter_number_2);
    const HolderSection& h = t.holders[index];
    *diameter = h.diameter;
    *length = h.length;
    *taper = h.taper;
    *corner = h.corner;
  });
}

// ---- operations

namespace {

tag_t group_in_view(tag_t oper, View view) { return operation_of(oper).parent[view]; }


}  // namespace

int UF_OPER_copy(tag_t oper, tag_t program_group, tag_t* copy) {
  return api("UF_OPER_copy", [&] {
    need(copy, UF_err_bad_parameter_number_3);
    const CamPayload& src = operation_of(oper);
    Part* part = session().owner_of(oper);
    tag_t target = program_group != NULL_TAG ? program_group : src.parent[kProgramView];
    std::string reason;
    if (program_group != NULL_TAG && !can_accept(program_group, oper, &reason)) fail(UF_err_cam_cannot_accept, reason);
    const Object& o = session().get(oper);
    auto p = std::make_shared<CamPayload>(src);
    p->parent = {};
    for (GeomItem& g : p->geometry) g.handle = session().next_tag();
    tag_t made = add_cam_object(*part, o.type, o.subtype, fresh_name(*part, o.name + "_COPY"), p, o.attrs);
    for (int v = 0; v < kViews; ++v) {
      if (v == kProgramView) continue;
      accept(src.parent[v], made);
    }
    int position = -1;
    if (program_group == NULL_TAG) {
      const CamPayload& g = cam_of(target);
      auto at = std::find(g.members.begin(), g.members.end(), oper);
      if (at != g.members.end()) position = static_cast<int>(at - g.members.begin()) + 1;
    }
    accept(target, made, position);
    // The copy's path is the source's: it needs generating only when the source did.
    auto settled = cam_copy(made);
    settled->status = src.status;
    set_cam(made, settled, false);
    *copy = made;
  });
}

int UF_OPER_ask_cutter_group(tag_t oper, tag_t* tool) {
  return api("UF_OPER_ask_cutter_group", [&] {
    need(tool, UF_err_bad_parameter_number_2);
    *tool = group_in_view(oper, kToolView);
  });
}

int UF_OPER_ask_program_group(tag_t oper, tag_t* group) {
  return api("UF_OPER_ask_program_group", [&] {
    need(group, UF_err_bad_parameter_number_2);
    *group = group_in_view(oper, kProgramView);
  });
}

int UF_OPER_ask_geom_group(tag_t oper, tag_t* group) {
  return api("UF_OPER_ask_geom_group", [&] {
    need(group, UF_err_bad_parameter_number_2);
    *group = group_in_view(oper, kGeometryView);
  });
}

int UF_OPER_ask_method_group(tag_t oper, tag_t* group) {
  return api("UF_OPER_ask_method_group", [&] {
    need(group, UF_err_bad_parameter_number_2);
    *group = group_in_view(oper, kMethodView);
  });
}

int UF_OPER_set_ref_cutter(tag_t oper, tag_t tool) {
  return api("UF_OPER_set_ref_cutter", [&] {
    operation_of(oper);
    if (tool != NULL_TAG) tool_of(tool);
    auto c = cam_copy(oper);
    c->ref_cutter = tool;
    set_cam(oper, c);
  });
}

int UF_OPER_ask_ref_cutter(tag_t oper, tag_t* tool) {
  return api("UF_OPER_ask_ref_cutter", [&] {
    need(tool, UF_err_bad_parameter_number_2);
    tag_t t = operation_of(oper).ref_cutter;
    *tool = find_cam(t) ? t : NULL_TAG;   // a deleted tool is no reference
  });
}

int UF_OPER_ask_status(tag_t oper, int* status) {
  return api("UF_OPER_ask_status", [&] {
    need(status, UF_err_bad_parameter_number_2);
    *status = operation_of(oper).status;
  });
}

// ---- template authoring

int KX_CAM_create_template_object(int subtype_class, int object_subtype, const char* name, tag_t* object) {
  return api("KX_CAM_create_template_object", [&] {
    text_or(name, UF_err_bad_parameter_number_3);
    need(object, UF_err_bad_parameter_number_4);
    if (std::strlen(name) > 30) fail(UF_err_name_too_long);
    require_cam_session();
    Part& part = session().require_work_part();
    require_setup(part);
    // class                     object type                        role       view
    static const struct { int cls, type, role, view; } kClasses[] = {
        {UF_CAM_OPT_STYPE_CLS_PROG, UF_machining_task_type, kGroup, kProgramView},
        {UF_CAM_OPT_STYPE_CLS_GEOM, UF_machining_geometry_grp_type, kGroup, kGeometryView},
        {UF_CAM_OPT_STYPE_CLS_TOOL, UF_machining_tool_type, kTool, kToolView},
        {UF_CAM_OPT_STYPE_CLS_MTHD, UF_machining_task_type, kGroup, kMethodView},
        {UF_CAM_OPT_STYPE_CLS_OPER, UF_machining_operation_type, kOperation, kProgramView},
    };
    for (const auto& c : kClasses) {
      if (c.cls != subtype_class) continue;
      auto p = std::make_shared<CamPayload>();
      p->role = c.role;
      p->view = c.view;
      if (c.role == kTool) p->cutter_type = UF_CUTTER_TYPE_MILL;
      *object = add_cam_object(part, c.type, object_subtype, name, p);
      return;
    }
    fail(UF_err_bad_parameter_number_1);
  });
}

int KX_CAM_set_cutter_type(tag_t tool, int type, int subtype) {
  return api("KX_CAM_set_cutter_type", [&] {
    tool_of(tool);
    auto c = cam_copy(tool);
    c->cutter_type = type;
    c->cutter_subtype = subtype;
    set_cam(tool, c);
  });
}
