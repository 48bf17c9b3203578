// Template types: the CAM objects of template parts, loaded for the session,
// and the objects made from them. A template part is a part with a set-up:
// each of its groups, tools and operations is a subtype named by the
// object's name; the groups that stand in its tree are made again in every
// set-up created from the type, the others are subtypes only.
#include <algorithm>
#include <cmath>

#include "cam.hpp"
#include "core/modules.hpp"
#include "part/partfile.hpp"
#include "uf_object_types.h"
#include "win/paths.hpp"

namespace kx::cam {

namespace {

std::vector<TemplateType>& loaded_types() {
  static std::vector<TemplateType> types;
  return types;
}

const bool registered = [] {
  register_session_reset([] { loaded_types().clear(); });
  return true;
}();

int class_of(const Object& o, const CamPayload& p) {
  if (p.role == kOperation) return UF_CAM_OPT_STYPE_CLS_OPER;
  if (p.role == kTool) return UF_CAM_OPT_STYPE_CLS_TOOL;
  switch (p.view) {
    case kProgramView: return UF_CAM_OPT_STYPE_CLS_PROG;
    case kGeometryView: return UF_CAM_OPT_STYPE_CLS_GEOM;
    case kMethodView: return UF_CAM_OPT_STYPE_CLS_MTHD;
    default: return o.type == UF_machining_tool_type ? UF_CAM_OPT_STYPE_CLS_TOOL : 0;
  }
}

// The bare name of a path as the system writes it: after the last
// backslash or slash, without its extension.
std::string bare_name(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The entries of a template part read into `part`, in creation order.
std::vector<TemplateEntry> entries_of(Part& part) {
  std::vector<TemplateEntry> entries;
  if (setup_of(part) == NULL_TAG) fail(UF_err_cam_not_a_template);
  for (const auto& [tag, op] : part.state.objects) {
    const CamPayload* p = op->as<CamPayload>();
    if (!p || p->role == kSetup || p->role == kRoot || p->role == kNullGroup || op->name.empty()) continue;
    TemplateEntry e;
    e.subtype = op->name;
    e.cls = class_of(*op, *p);
    e.object = op;
    if (p->role != kOperation && p->role != kTool) {
      const CamPayload* above = find_cam(p->parent[p->view]);
      if (!above) {
        e.parent_subtype = "-";   // stands nowhere: a subtype only
      } else if (above->role == kGroup) {
        e.parent_subtype = session().get(p->parent[p->view]).name;
      }
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

// The number a name's search starts at, per part and name, so that making
// many objects of one subtype costs no walk over the numbers taken.
std::map<std::pair<tag_t, std::string>, int>& name_hints() {
  static std::map<std::pair<tag_t, std::string>, int> hints;
  return hints;
}

const bool hints_registered = [] {
  register_session_reset([] { name_hints().clear(); });
  return true;
}();

}  // namespace

std::string fresh_name(Part& part, const std::string& name) {
  Session& s = session();
  if (s.next_named(part, name, NULL_TAG) == NULL_TAG) return name;
  int& hint = name_hints()[{part.tag, name}];
  for (int n = std::max(hint, 1);; ++n) {
    std::string candidate = name + "_" + std::to_string(n);
    if (s.next_named(part, candidate, NULL_TAG) == NULL_TAG) {
      hint = n + 1;
      return candidate;
    }
  }
}

void require_cam_session() {
  logical running = false;
  UF_CAM_is_session_initialized(&running);
  if (!running) fail(UF_err_cam_not_initialized);
}

const std::vector<TemplateType>& template_types() { return loaded_types(); }

const TemplateType& template_type(const std::string& name) {
  for (const TemplateType& t : loaded_types())
    if (t.name == name) return t;
  fail(UF_err_cam_unknown_type, "no template type '" + name + "'");
}

void add_template_type(const std::string& path) {
  std::string bytes = read_file(map_path(path), false);
  Session& s = session();
  tag_t display = s.display_part, work = s.work_part;
  // Read aside: the template part never joins the session's parts.
  Part& part = s.new_part(path, 1);
  TemplateType type;
  try {
    decode_part(bytes, part);
    type.entries = entries_of(part);
  } catch (...) {
    s.remove_part(part.tag);
    s.display_part = display;
    s.work_part = work;
    throw;
  }
  s.remove_part(part.tag);
  s.display_part = display;
  s.work_part = work;
  type.name = bare_name(path);
  type.path = path;
  for (TemplateType& t : loaded_types())
    if (t.name == type.name) {
      t = std::move(type);
      return;
    }
  loaded_types().push_back(std::move(type));
}

const TemplateEntry& template_entry(const std::string& type, const std::string& subtype, int cls) {
  for (const TemplateEntry& e : template_type(type).entries)
    if (e.subtype == subtype && e.cls == cls) return e;
  fail(UF_err_cam_unknown_subtype, "template type '" + type + "' has no such subtype '" + subtype + "'");
}

namespace {

// The template's object as a new object's payload: its parameters (tags
// of the template part dropped), tool data and settings; no group, no
// geometry, no members.
std::shared_ptr<CamPayload> fresh_payload(const TemplateEntry& e, const std::string& type) {
  auto p = std::make_shared<CamPayload>(*e.object->as<CamPayload>());
  p->template_type = type;
  p->template_subtype = e.subtype;
  p->parent = {};
  p->members.clear();
  for (auto& [index, v] : p->params)
    if (v.kind == UF_PARAM_type_tag) v.tval = NULL_TAG;
  p->ref_cutter = NULL_TAG;
  p->geometry.clear();
  p->text.clear();
  p->points.clear();
  p->status = p->role == kOperation ? UF_OPER_STATUS_REGEN : 0;
  return p;
}

}  // namespace

tag_t create_from_template(const std::string& type, const std::string& subtype, int cls) {
  require_cam_session();
  Part& part = session().require_work_part();
  tag_t setup = require_setup(part);
  const TemplateEntry& e = template_entry(type, subtype, cls);
  auto p = fresh_payload(e, type);
  tag_t tag = add_cam_object(part, e.object->type, e.object->subtype, fresh_name(part, e.subtype), p, e.object->attrs);
  if (p->role == kOperation)
    for (int v = 0; v < kViews; ++v) accept(null_of(setup, static_cast<View>(v)), tag);
  return tag;
}

// The groups of the type that stand in the template's tree, made again
// under the new set-up's roots in the template's order.
void place_template_groups(Part& part, tag_t setup, const std::string& type) {
  std::map<std::string, tag_t> made;
  for (const TemplateEntry& e : template_type(type).entries) {
    if (e.parent_subtype == "-" || e.cls == UF_CAM_OPT_STYPE_CLS_OPER || e.cls == UF_CAM_OPT_STYPE_CLS_TOOL) continue;
    auto p = fresh_payload(e, type);
    tag_t tag = add_cam_object(part, e.object->type, e.object->subtype, fresh_name(part, e.subtype), p, e.object->attrs);
    auto above = made.find(e.parent_subtype);
    tag_t parent = above != made.end() ? above->second : root_of(setup, static_cast<View>(p->view));
    accept(parent, tag);
    made[e.subtype] = tag;
  }
}

}  // namespace kx::cam
