// The CAM model inside the host. Every CAM object (set-up, roots, groups,
// tools, operations) is a store object whose payload is one CamPayload, so
// that names, attributes, undo and the part file carry it like everything
// else. Groups keep their members in order; an operation keeps its group in
// each of the four views. Template types are session-wide: the objects of a
// template part, copied into a part when a subtype is created.
#pragma once

#include "module_guard.hpp"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../assy/assembly.hpp"
#include "../core/session.hpp"
#include "toolpath.hpp"
#include "uf_cam.h"
#include "uf_param.h"

namespace kx::cam {

enum View : int { kProgramView = 0, kGeometryView = 1, kToolView = 2, kMethodView = 3, kViews = 4 };

enum Role : int {
  kSetup = 0,       // the set-up: members are the four roots in view order
  kRoot = 1,
  kNullGroup = 2,   // "NONE" of a view
  kGroup = 3,       // programme, geometry, method group
  kTool = 4,
  kOperation = 5,
};

struct ParamValue {
  int kind = UF_PARAM_type_double;
  int ival = 0;
  double dval = 0;
  tag_t tval = NULL_TAG;
  std::string sval;   // code page 936
  bool operator==(const ParamValue& o) const {
    return kind == o.kind && ival == o.ival && dval == o.dval && tval == o.tval && sval == o.sval;
  }
};

// A geometry item or a boundary of a group or operation: its handle (a
// session tag that is no object), its kind and the objects it holds.
struct GeomItem {
  tag_t handle = NULL_TAG;
  int kind = UF_CAM_part;
  std::vector<tag_t> entities;
  bool has_app = false;
  UF_CAMGEOM_app_data_t app{};
  bool boundary = false;
  UF_CAMBND_boundary_data_t bnd{};
  // Entities that are object occurrences, as read from the part file (their
  // place in `entities`); they become occurrence tags when the part's tags
  // are remapped.
  std::vector<std::pair<uint32_t, StoredOccurrence>> stored;
};

struct HolderSection {
  double diameter = 0, length = 0, taper = 0, corner = 0;
};

struct CustomPoint {
  int type = UF_CAMGEOM_cut_region_start_type;
  double point[3] = {0, 0, 0};
  double depth = 0;
};

struct CutLevel {
  double z = 0, depth = 0;
  int range_type = UF_CUT_LEVELS_RANGE_AUTO;
};

struct KX_INTERNAL CamPayload : Payload {
  int role = kGroup;
  int view = kProgramView;               // a group's or root's view; operations: all
  std::string template_type, template_subtype;
  std::array<tag_t, kViews> parent{};    // groups: [view]; operations: one per view
  std::vector<tag_t> members;
  std::map<int, ParamValue> params;      // set here (not inherited)
  int status = 0;                        // operations: UF_OPER_STATUS_*
  tag_t ref_cutter = NULL_TAG;
  int cutter_type = 0, cutter_subtype = 0;
  std::vector<HolderSection> holders;
  std::vector<GeomItem> geometry;        // items and boundaries, in order
  std::vector<CustomPoint> points;
  std::vector<tag_t> text;               // CAM text notes
  double check_stock = 0;
  bool levels_set = false;               // cut levels edited (else the defaults)
  std::vector<CutLevel> levels;
  double levels_top = 0;
  bool has_clear_plane = false;
  double clear_point[3] = {0, 0, 0}, clear_normal[3] = {0, 0, 1};
  int blank_type = 0;
  double blank_offsets[6] = {0, 0, 0, 0, 0, 0};
  std::shared_ptr<const ToolPath> path;  // operations: the generated path, shared by copies

  const char* kind() const override { return "cam.object"; }
  void save(ByteWriter& out) const override;
  void remap_tags(const TagRemap& map) override;
  std::shared_ptr<Payload> clone() const override { return std::make_shared<CamPayload>(*this); }
};

// ---- objects

// The CAM payload of the tag; throws `code` unless it is a live CAM object.
KX_INTERNAL const CamPayload& cam_of(tag_t tag, int code = UF_err_cam_not_group);
// nullptr when the tag is no live CAM object.
KX_INTERNAL const CamPayload* find_cam(tag_t tag);
// A copy of the object's payload to change; set_cam stores it and marks the
// operations the change reaches as needing generating when `touches_path`.
KX_INTERNAL std::shared_ptr<CamPayload> cam_copy(tag_t tag);
KX_INTERNAL void set_cam(tag_t tag, std::shared_ptr<CamPayload> p, bool touches_path = true);
// The group above `p` in `view`, one step of a walk up the tree; `climbed`
// counts the walk's steps. A walk longer than any tree a part file can hold
// is a loop that came in some other way, and throws UF_err_cam_not_group
// rather than running for ever.
KX_INTERNAL tag_t group_above(const CamPayload& p, View view, int& climbed);
// The operation of the tag; throws UF_err_cam_not_operation otherwise.
KX_INTERNAL const CamPayload& operation_of(tag_t tag);
// The tool of the tag; throws UF_err_cam_not_tool otherwise.
KX_INTERNAL const CamPayload& tool_of(tag_t tag);
// Adds a CAM object to the work part. Returns its tag.
KX_INTERNAL tag_t add_cam_object(Part& part, int type, int subtype, const std::string& name,
                                 std::shared_ptr<CamPayload> p, const std::vector<Attribute>& attrs = {});
// A group's members that still exist, in order.
KX_INTERNAL std::vector<tag_t> live_members(const CamPayload& p);
// The operations at or below the object (itself when one), in tree order.
KX_INTERNAL std::vector<tag_t> operations_below(tag_t object);

// ---- the set-up

KX_INTERNAL void require_cam_session();
// The work part's set-up, NULL_TAG when none.
KX_INTERNAL tag_t setup_of(Part& part);
// Throws UF_err_cam_no_setup when the work part has none.
KX_INTERNAL tag_t require_setup(Part& part);
KX_INTERNAL tag_t root_of(tag_t setup, View view);
KX_INTERNAL tag_t null_of(tag_t setup, View view);
// Makes the part's bare set-up (roots and null groups); returns it.
KX_INTERNAL tag_t make_bare_setup(Part& part, const std::string& template_type);

// Group membership: whether `group` may take `member`; a reason when not.
KX_INTERNAL bool can_accept(tag_t group, tag_t member, std::string* reason);
// Moves member into group (at `position`, -1 last) in the group's view.
KX_INTERNAL void accept(tag_t group, tag_t member, int position = -1);

// ---- templates

struct TemplateEntry {
  std::string subtype;          // the object's name in the template
  int cls = UF_CAM_OPT_STYPE_CLS_OPER;
  std::shared_ptr<const Object> object;   // payload's tags are the template's
  std::string parent_subtype;   // groups: the template group above it, "" under a root
};

struct TemplateType {
  std::string name;
  std::string path;
  std::vector<TemplateEntry> entries;
};

// The loaded types in order (the install's template set first).
KX_INTERNAL const std::vector<TemplateType>& template_types();
KX_INTERNAL const TemplateType& template_type(const std::string& name);
// Loads a template part as a type (replacing one of the same name).
KX_INTERNAL void add_template_type(const std::string& path);
KX_INTERNAL const TemplateEntry& template_entry(const std::string& type, const std::string& subtype, int cls);
// Makes an object of a type's subtype in the work part: the template's
// type, subtype, name, attributes and parameters; stands in no group
// (operations: in the null groups). Returns its tag.
KX_INTERNAL tag_t create_from_template(const std::string& type, const std::string& subtype, int cls);
// A name for a new object: `name` while no object of the part bears it,
// else NAME_N with a number no object bears.
KX_INTERNAL std::string fresh_name(Part& part, const std::string& name);
// Makes the type's groups that stand in its template tree under the set-up's roots.
KX_INTERNAL void place_template_groups(Part& part, tag_t setup, const std::string& type);

// ---- parameters

struct ParamSpec {
  int index;
  const char* name;
  int kind;
  // Classes that have it (bits of 1 << Role for kGroup split by view below).
  unsigned classes;
  ParamValue deflt;
  int inherit;   // view whose groups an operation inherits it from; -1 none
};
enum ParamClass : unsigned {
  kOnOperation = 1u << 0,
  kOnProgram = 1u << 1,
  kOnGeometry = 1u << 2,
  kOnMethod = 1u << 3,
  kOnTool = 1u << 4,
};
KX_INTERNAL const std::vector<ParamSpec>& param_table();
// The row of the index; nullptr when the table has none.
KX_INTERNAL const ParamSpec* param_spec(int index);
// The value an object answers for the index (own, inherited, default);
// throws the errors of uf_param.h.
KX_INTERNAL ParamValue param_value(tag_t object, int index);
// Whether the object holds the index itself or from a group above it (not
// only the table's default).
KX_INTERNAL bool param_given(tag_t object, int index);
KX_INTERNAL void set_param(tag_t object, int index, const ParamValue& v);
// A parameter value as the dump shows it.
KX_INTERNAL std::string param_text(const ParamValue& v);

// ---- geometry the generators read

// What an item's entity stands for: an object of the CAM object's part (the
// identity placement), or a component's object through one of its object
// occurrences, placed into the occurrence's root part. False when the
// entity, its occurrence or its object is gone.
KX_INTERNAL bool placed_entity(tag_t entity, OccurrencePlacement& out);
// The entity's box in the part's coordinates (its object's absolute box,
// carried by the placement). False when it is gone (`code` 0) or when the
// box cannot be had (`code` the error of UF_MODL_ask_bounding_box).
KX_INTERNAL bool placed_box(tag_t entity, double box[6], int& code);
// The least and greatest (p - from)·dir over the entity in the part's
// coordinates (dir a unit vector): exact along a direction askew to its
// object's axes, where the corners of its box lie beyond the body. False
// as placed_box.
KX_INTERNAL bool placed_extent(tag_t entity, const double from[3], const double dir[3], double& low, double& high,
                               int& code);

// The entities of a kind the operation sees: its own items of that kind,
// else the nearest geometry group's above it; `holder` (when given) gets the
// payload that gave them, nullptr when none did.
KX_INTERNAL std::vector<tag_t> geometry_seen(tag_t oper, int kind, const CamPayload** holder);
// The operation's cut levels now (edited ones, else the default range) and
// the top of the range; throws UF_err_cam_no_cut_levels for kinds without.
KX_INTERNAL void cut_levels_now(tag_t oper, std::vector<CutLevel>& levels, double& top);

// The origin of a transform smart object (UF_SO_create_xform_doubles); false
// for another object.
KX_INTERNAL bool xform_origin(tag_t xform, double origin[3]);

// ---- GRIP

using GripHandler = std::function<int(int count, UF_args_p_t args)>;
// Registers a native handler for a GRIP programme name (matched without case).
KX_INTERNAL void register_grip_handler(const std::string& name, GripHandler handler);

}  // namespace kx::cam
