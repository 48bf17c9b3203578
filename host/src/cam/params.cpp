// Parameters by integer index: the table of every index the commands use,
// the lookup an operation does through its groups, and the C calls.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "cam.hpp"
#include "ui/param_editor.hpp"
#include "uf_object_types.h"

using namespace kx;
using namespace kx::cam;

namespace kx::cam {

namespace {

// These small builders make the default values for the table, each filling only the fields its
// kind reads.
ParamValue d(double v) {
  ParamValue p;
  p.kind = UF_PARAM_type_double;
  p.dval = v;
  return p;
}

// The kind is a parameter because a toggle also keeps its value in ival; toggle() is this call
// with another kind.
ParamValue i(int v, int kind = UF_PARAM_type_int) {
  ParamValue p;
  p.kind = kind;
  p.ival = v;
  return p;
}

ParamValue toggle(int v) { return i(v, UF_PARAM_type_toggle); }

ParamValue tag_none() {
  ParamValue p;
  p.kind = UF_PARAM_type_tag;
  return p;
}

// A feed uses two fields at once: ival holds the unit and dval the value. Code that copies or
// compares only dval loses the unit.
ParamValue feed(int unit, double value) {
  ParamValue p;
  p.kind = UF_PARAM_type_feed;
  p.ival = unit;
  p.dval = value;
  return p;
}

// Class bits are combined with | in a table row, so one parameter may sit on several classes, such
// as an operation and a method group.
constexpr unsigned kOp = kOnOperation, kGeom = kOnGeometry, kMthd = kOnMethod, kTl = kOnTool;
// Marks a parameter that no group passes down. It has to be tested before inherit is cast to a
// View, as param_value and param_given do.
constexpr int kNone = -1;

}  // namespace

// Each row gives the index, its printed name, its kind, the classes that may carry it, the default
// and the view it is inherited through. The kind of the default must equal the row's kind:
// param_value returns the default as it stands, and the C calls compare that kind with the one
// asked for. Being a function-local static, the table is built on first use and then stays
// unchanged, so pointers and references to its rows remain valid.
const std::vector<ParamSpec>& param_table() {
  // index                              name                    kind (default)            on                 inherited from
  static const std::vector<ParamSpec> table = {
      {UF_PARAM_FEED_ENGAGE, "FEED_ENGAGE", UF_PARAM_type_feed, kOp | kMthd, feed(UF_PARAM_feed_none, 0), kMethodView},
      {UF_PARAM_FEED_RETRACT, "FEED_RETRACT", UF_PARAM_type_feed, kOp | kMthd, feed(UF_PARAM_feed_none, 0), kMethodView},
      {UF_PARAM_FEED_APPROACH, "FEED_APPROACH", UF_PARAM_type_feed, kOp | kMthd, feed(UF_PARAM_feed_none, 0), kMethodView},
      {UF_PARAM_FEED_TRAVERSAL, "FEED_TRAVERSAL", UF_PARAM_type_feed, kOp | kMthd, feed(UF_PARAM_feed_rapid, 0), kMethodView},
      {UF_PARAM_FEED_CUT, "FEED_CUT", UF_PARAM_type_feed, kOp | kMthd, feed(UF_PARAM_feed_per_minute, 250), kMethodView},
      {UF_PARAM_FEED_FIRST_CUT, "FEED_FIRST_CUT", UF_PARAM_type_feed, kOp | kMthd, feed(UF_PARAM_feed_none, 0), kMethodView},
      {UF_PARAM_STOCK_DRIVE, "STOCK_DRIVE", UF_PARAM_type_double, kOp, d(0), kNone},
      {UF_PARAM_MCS, "MCS", UF_PARAM_type_tag, kOp | kGeom, tag_none(), kGeometryView},
      {UF_PARAM_CLR_HORIZ, "CLR_HORIZ", UF_PARAM_type_double, kOp | kGeom, d(0), kGeometryView},
      {UF_PARAM_BLANK_DIST, "BLANK_DIST", UF_PARAM_type_double, kOp | kGeom, d(0), kGeometryView},
      {UF_PARAM_STOCK_FLOOR, "STOCK_FLOOR", UF_PARAM_type_double, kOp | kMthd, d(0), kMethodView},
      {UF_PARAM_STOCK_PART, "STOCK_PART", UF_PARAM_type_double, kOp | kMthd, d(0), kMethodView},
      {UF_PARAM_STOCK_BLANK, "STOCK_BLANK", UF_PARAM_type_double, kOp | kMthd, d(0), kMethodView},
      {UF_PARAM_STOCK_CHECK, "STOCK_CHECK", UF_PARAM_type_double, kOp | kMthd, d(0), kMethodView},
      {UF_PARAM_STOCK_PART_USE, "STOCK_PART_USE", UF_PARAM_type_int, kOp, i(UF_PARAM_stock_part_use_floor_same), kNone},
      {UF_PARAM_STEPOVER_TYPE, "STEPOVER_TYPE", UF_PARAM_type_int, kOp, i(1), kNone},
      {UF_PARAM_STEPOVER_DIST, "STEPOVER_DIST", UF_PARAM_type_double, kOp, d(0), kNone},
      {UF_PARAM_CUT_METHOD, "CUT_METHOD", UF_PARAM_type_int, kOp, i(UF_PARAM_cut_method_follow_periphery), kNone},
      {UF_PARAM_CUT_ANGLE_METHOD, "CUT_ANGLE_METHOD", UF_PARAM_type_int, kOp, i(UF_PARAM_cut_angle_method_automatic), kNone},
      {UF_PARAM_CUT_ANGLE, "CUT_ANGLE", UF_PARAM_type_double, kOp, d(0), kNone},
      {UF_PARAM_CUT_EXTRA_PROFILE_PASSES, "CUT_EXTRA_PROFILE_PASSES", UF_PARAM_type_int, kOp, i(0), kNone},
      {UF_PARAM_CUTCOM_TYPE, "CUTCOM_TYPE", UF_PARAM_type_int, kOp, i(0), kNone},
      {UF_PARAM_CUTLEV_MAX_DEPTH, "CUTLEV_MAX_DEPTH", UF_PARAM_type_double, kOp, d(0), kNone},
      {UF_PARAM_CUTLEV_MIN_DEPTH, "CUTLEV_MIN_DEPTH", UF_PARAM_type_double, kOp, d(0), kNone},
      {UF_PARAM_CUTLEV_DEPTH_PER_CUT, "CUTLEV_DEPTH_PER_CUT", UF_PARAM_type_double, kOp, d(0), kNone},
      {UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, "CUTLEV_GLOBAL_CUT_DEPTH", UF_PARAM_type_double, kOp, d(0.5), kNone},
      // The tool's data: operations read it through their tool.
      {UF_PARAM_TL_DIAMETER, "TL_DIAMETER", UF_PARAM_type_double, kTl, d(10), kToolView},
      {UF_PARAM_TL_HEIGHT, "TL_HEIGHT", UF_PARAM_type_double, kTl, d(75), kToolView},
      {UF_PARAM_TL_FLUTE_LN, "TL_FLUTE_LN", UF_PARAM_type_double, kTl, d(50), kToolView},
      {UF_PARAM_TL_TAPER_ANG, "TL_TAPER_ANG", UF_PARAM_type_double, kTl, d(0), kToolView},
      {UF_PARAM_TL_TIP_ANG, "TL_TIP_ANG", UF_PARAM_type_double, kTl, d(0), kToolView},
      {UF_PARAM_TL_COR1_RAD, "TL_COR1_RAD", UF_PARAM_type_double, kTl, d(0), kToolView},
      {UF_PARAM_TL_NUM_FLUTES, "TL_NUM_FLUTES", UF_PARAM_type_int, kTl, i(2), kToolView},
      {UF_PARAM_TL_POINT_ANG, "TL_POINT_ANG", UF_PARAM_type_double, kTl, d(118 * M_PI / 180), kToolView},
      {UF_PARAM_TL_HOLDER_OFFSET, "TL_HOLDER_OFFSET", UF_PARAM_type_double, kTl, d(0), kToolView},
      {UF_PARAM_TL_MIN_LENGTH, "TL_MIN_LENGTH", UF_PARAM_type_double, kTl, d(0), kToolView},
      {UF_PARAM_TL_MIN_LENGTH_USAGE, "TL_MIN_LENGTH_USAGE", UF_PARAM_type_toggle, kOp | kTl, toggle(0), kToolView},
      {UF_PARAM_TL_SHANK_TAPERED, "TL_SHANK_TAPERED", UF_PARAM_type_toggle, kTl, toggle(0), kToolView},
      {UF_PARAM_TL_SHANK_DIA, "TL_SHANK_DIA", UF_PARAM_type_double, kTl, d(0), kToolView},
      {UF_PARAM_TL_SHANK_LENGTH, "TL_SHANK_LENGTH", UF_PARAM_type_double, kTl, d(0), kToolView},
      {UF_PARAM_TL_SHANK_TAPER_LENGTH, "TL_SHANK_TAPER_LENGTH", UF_PARAM_type_double, kTl, d(0), kToolView},
      {UF_PARAM_TL_KX_CORNER_SHORT, "TL_KX_CORNER_SHORT", UF_PARAM_type_double, kTl, d(0), kToolView},
      // Registers an operation may set for itself over its tool's.
      {UF_PARAM_TL_Z_OFFSET, "TL_Z_OFFSET", UF_PARAM_type_double, kOp | kTl, d(0), kToolView},
      {UF_PARAM_TL_NUMBER, "TL_NUMBER", UF_PARAM_type_int, kOp | kTl, i(0), kToolView},
      {UF_PARAM_TL_ADJ_REG, "TL_ADJ_REG", UF_PARAM_type_int, kOp | kTl, i(0), kToolView},
      {UF_PARAM_TL_CUTCOM_REG, "TL_CUTCOM_REG", UF_PARAM_type_int, kOp | kTl, i(0), kToolView},
      {UF_PARAM_TL_ADJ_REG_TOG, "TL_ADJ_REG_TOG", UF_PARAM_type_toggle, kOp | kTl, toggle(0), kToolView},
      {UF_PARAM_TL_NUMBER_TOG, "TL_NUMBER_TOG", UF_PARAM_type_toggle, kOp | kTl, toggle(0), kToolView},
      {UF_PARAM_TL_Z_OFFSET_TOG, "TL_Z_OFFSET_TOG", UF_PARAM_type_toggle, kOp | kTl, toggle(0), kToolView},
      {UF_PARAM_FLOOR_PLANE, "FLOOR_PLANE", UF_PARAM_type_tag, kOp, tag_none(), kNone},
      {UF_PARAM_TEXT_DEPTH, "TEXT_DEPTH", UF_PARAM_type_double, kOp, d(0.2), kNone},
      {UF_PARAM_SPINDLE_RPM, "SPINDLE_RPM", UF_PARAM_type_double, kOp | kMthd, d(0), kMethodView},
      {UF_PARAM_COOLANT, "COOLANT", UF_PARAM_type_int, kOp | kMthd, i(0), kMethodView},
  };
  return table;
}

// Searches the rows in order, so the first would win if an index were listed twice. An unknown
// index gives nullptr, which spec_on and the editor's set call turn into a failure.
const ParamSpec* param_spec(int index) {
  for (const ParamSpec& s : param_table())
    if (s.index == index) return &s;
  return nullptr;
}

namespace {

// The role is tested before the view because the view only tells apart the objects that are
// neither operation, tool nor setup. A setup yields 0, which matches no row, so it carries no
// parameters.
unsigned class_bit(const CamPayload& p) {
  if (p.role == kOperation) return kOnOperation;
  if (p.role == kTool) return kOnTool;
  if (p.role == kSetup) return 0;
  switch (p.view) {
    case kProgramView: return kOnProgram;
    case kGeometryView: return kOnGeometry;
    case kMethodView: return kOnMethod;
    default: return 0;
  }
}

// Guards every read and write by index. Reading is wider than setting: TL_DIAMETER can be read on
// an operation, since it is inherited through the tool view, but setting it there fails because
// its row has only the tool bit. TL_NUMBER has both bits and can be set on either.
const ParamSpec& spec_on(const CamPayload& p, int index, bool for_setting) {
  const ParamSpec* s = param_spec(index);
  bool has = s && (s->classes & class_bit(p));
  // An operation reads its tool's data through the tool.
  if (s && !has && !for_setting && p.role == kOperation && s->inherit == kToolView) has = true;
  // This also covers an unknown index. The dereference below relies on fail not returning, since s
  // may be null here.
  if (!has) fail(UF_err_cam_param_not_on_object, "index " + std::to_string(index));
  return *s;
}

// The match works one way only: a caller that speaks int may read or set a toggle, but a toggle is
// not accepted where the row says int. All other kinds must be equal.
bool same_kind(int asked, int kind) {
  if (asked == kind) return true;
  return asked == UF_PARAM_type_int && kind == UF_PARAM_type_toggle;
}

// The value the groups above an operation give in one view: the nearest
// that set it; nullptr when none did.
const ParamValue* from_groups(tag_t group, int index, View view) {
  // Say an operation sits in group B, and B in group A. If only A sets FEED_CUT to 300, the climb
  // passes B and returns 300; once B sets 200, the search stops there and A is not looked at.
  int climbed = 0;
  for (tag_t g = group; g != NULL_TAG;) {
    const CamPayload* p = find_cam(g);
    // A tag without a CAM payload ends the search as if nothing had been set, so the caller falls
    // back to the default.
    if (!p) return nullptr;
    auto it = p->params.find(index);
    if (it != p->params.end()) return &it->second;
    // A tool ends the climb, so groups above it never supply tool data.
    g = p->role == kTool ? NULL_TAG : group_above(*p, view, climbed);
  }
  return nullptr;
}

}  // namespace

// Resolves a value in a fixed order: the object's own setting, then the nearest group or tool that
// has one, then the table's default. The minimum tool length of an operation goes ahead of all of
// these when a length can be measured, and takes the normal route otherwise. The result is a copy,
// so it outlives later edits of the payloads.
ParamValue param_value(tag_t object, int index) {
  const CamPayload& p = cam_of(object, UF_err_cam_param_not_on_object);
  const ParamSpec& s = spec_on(p, index, false);
  // An operation's minimum tool length is measured on its stored path.
  if (index == UF_PARAM_TL_MIN_LENGTH && p.role == kOperation)
    if (std::optional<double> length = min_tool_length(object)) return d(*length);
  auto own = p.params.find(index);
  if (own != p.params.end()) return own->second;
  if (s.inherit != kNone) {
    View view = static_cast<View>(s.inherit);
    // An operation has a parent in each view and starts from the one the row names. A group starts
    // from its own parent, because its own value was already looked up above. A tool has no start,
    // so a value it lacks comes straight from the default.
    tag_t start = p.role == kOperation ? p.parent[view] : (p.role == kTool ? NULL_TAG : p.parent[view]);
    // A group belongs to one view, so a parameter inherited through another view has no chain to
    // follow from it.
    if (p.role != kOperation && p.view != view) start = NULL_TAG;
    if (const ParamValue* v = from_groups(start, index, view)) return *v;
  }
  // Reached when neither the object nor anything above it has a value. An operation with FEED_CUT
  // set nowhere reads 250 per minute.
  return s.deflt;
}

// Tells a value somebody set, on the object or above it, from a mere default, which param_value
// cannot show. The choice of the starting group must stay the same as in param_value, or the two
// would disagree about where a value comes from. A measured minimum tool length does not count as
// given.
bool param_given(tag_t object, int index) {
  const CamPayload& p = cam_of(object, UF_err_cam_param_not_on_object);
  const ParamSpec& s = spec_on(p, index, false);
  if (p.params.count(index)) return true;
  if (s.inherit == kNone) return false;
  View view = static_cast<View>(s.inherit);
  tag_t start = p.role == kOperation ? p.parent[view] : (p.role == kTool ? NULL_TAG : p.parent[view]);
  if (p.role != kOperation && p.view != view) start = NULL_TAG;
  return from_groups(start, index, view) != nullptr;
}

namespace {

// Whether a parameter shapes the path's motions. Feeds, the spindle speed,
// the coolant, the tool number and the registers are read when the path is
// posted or measured, so an edit of one leaves the path generated.
bool moves_the_path(int index) {
  switch (index) {
    case UF_PARAM_FEED_ENGAGE:
    case UF_PARAM_FEED_RETRACT:
    case UF_PARAM_FEED_APPROACH:
    case UF_PARAM_FEED_TRAVERSAL:
    case UF_PARAM_FEED_CUT:
    case UF_PARAM_FEED_FIRST_CUT:
    case UF_PARAM_SPINDLE_RPM:
    case UF_PARAM_COOLANT:
    case UF_PARAM_TL_NUMBER:
    case UF_PARAM_TL_ADJ_REG:
    case UF_PARAM_TL_CUTCOM_REG:
    case UF_PARAM_TL_ADJ_REG_TOG:
    case UF_PARAM_TL_NUMBER_TOG: return false;
    default: return true;
  }
}

}  // namespace

// All checks run before the payload is copied, so a refused value leaves the object as it was. The
// value is stored on this object alone; objects below see it through the lookup in param_value.
void set_param(tag_t object, int index, const ParamValue& v) {
  const CamPayload& p = cam_of(object, UF_err_cam_param_not_on_object);
  const ParamSpec& s = spec_on(p, index, true);
  if (!same_kind(v.kind, s.kind)) fail(UF_err_cam_param_kind, "index " + std::to_string(index));
  ParamValue stored = v;
  // An int given for a toggle is accepted, so the row's kind is written over the caller's. Without
  // this, the stored value would report itself as an int on later reads.
  stored.kind = s.kind;
  if (s.kind == UF_PARAM_type_toggle && v.ival != 0 && v.ival != 1) fail(UF_err_cam_bad_value, "a toggle is 0 or 1");
  if (s.kind == UF_PARAM_type_double && !std::isfinite(v.dval)) fail(UF_err_cam_bad_value);
  // The unit test is a range test, so it relies on the valid units lying between feed_none and
  // feed_rapid. A value of 0 is allowed; a negative, infinite or NaN value is not.
  if (s.kind == UF_PARAM_type_feed && (!std::isfinite(v.dval) || v.dval < 0 || v.ival < UF_PARAM_feed_none ||
                                       v.ival > UF_PARAM_feed_rapid))
    fail(UF_err_cam_bad_value, "a feed is a unit and a value not below 0");
  // NULL_TAG skips these checks and is stored, which is how an object can hold an explicit none
  // that hides the tag of a group above it.
  if (s.kind == UF_PARAM_type_tag && v.tval != NULL_TAG) {
    const Object* o = session().find(v.tval);
    if (!o) fail(UF_err_cam_bad_value, "the tag is no live object");
    if (index == UF_PARAM_MCS && o->type != UF_coordinate_system_type)
      fail(UF_err_cam_bad_value, "the MCS is a coordinate system");
  }
  // The edit is made on a copy that set_cam then puts in place, so the payload p refers to is not
  // changed directly. The last argument tells set_cam whether the edit affects the path's motions.
  auto c = cam_copy(object);
  c->params[index] = stored;
  set_cam(object, c, moves_the_path(index));
}

namespace {

// A value of the index's kind from the editor's text.
ParamValue parse_value(const ParamSpec& s, const std::string& text) {
  ParamValue v;
  v.kind = s.kind;
  std::istringstream in(text);
  std::string word;
  switch (s.kind) {
    case UF_PARAM_type_int:
    case UF_PARAM_type_toggle:
      // The second read catches leftovers: "12 x" fills ival with 12, then finds another word and
      // fails.
      if (!(in >> v.ival) || (in >> word)) fail(UF_err_cam_param_kind, "a whole number");
      break;
    case UF_PARAM_type_double:
      if (!(in >> v.dval) || (in >> word)) fail(UF_err_cam_param_kind, "a number");
      break;
    case UF_PARAM_type_tag:
      if (text == "none") break;
      if (text.size() < 2 || text[0] != '#') fail(UF_err_cam_param_kind, "an object: #TAG or none");
      v.tval = static_cast<tag_t>(std::strtoul(text.c_str() + 1, nullptr, 10));
      break;
    case UF_PARAM_type_feed:
      // The unit is optional and is per minute unless the text names one. "250" gives 250 per
      // minute, while "0.1 unit 2" gives the value 0.1 with unit number 2.
      v.ival = UF_PARAM_feed_per_minute;
      if (!(in >> v.dval)) fail(UF_err_cam_param_kind, "a feed: VALUE [unit UNIT]");
      if (in >> word && (word != "unit" || !(in >> v.ival))) fail(UF_err_cam_param_kind, "a feed: VALUE [unit UNIT]");
      break;
    default:
      v.sval = utf8_to_cp936(text);
  }
  return v;
}

std::vector<std::string> editor_lines(tag_t object) {
  std::vector<std::string> lines;
  const CamPayload& p = cam_of(object, UF_err_cam_param_not_on_object);
  for (const ParamSpec& s : param_table()) {
    // Repeats the reading rule of spec_on, so param_value is asked only for indexes the object has
    // and one foreign row cannot fail the whole list.
    bool has = (s.classes & class_bit(p)) || (p.role == kOperation && s.inherit == kToolView);
    if (!has) continue;
    // The mark "(inherited)" means only that the object has no setting of its own, so it also
    // appears on values that are table defaults.
    lines.push_back(std::to_string(s.index) + " " + s.name + " = " + param_text(param_value(object, s.index)) +
                    (p.params.count(s.index) ? "" : " (inherited)"));
  }
  return lines;
}

// The initializer runs during static initialization, and the constant exists only for that effect.
// It just hands over the functions; the parameter table is not touched until the editor calls one
// of them.
const bool editor_registered = [] {
  ParamEditorCalls calls;
  calls.list = editor_lines;
  calls.set = [](tag_t object, int index, const std::string& text) {
    const ParamSpec* s = param_spec(index);
    if (!s) fail(UF_err_cam_param_not_on_object, "no parameter of that index");
    set_param(object, index, parse_value(*s, text));
  };
  register_param_editor(calls);
  return true;
}();

}  // namespace

// Numbers are written with six significant digits, so the text is for display and may not give
// back the exact value. The default TL_POINT_ANG, 118 degrees held in radians, prints as 2.05949.
// Tags and feeds are written in the form parse_value reads.
std::string param_text(const ParamValue& v) {
  char buf[96];
  switch (v.kind) {
    case UF_PARAM_type_int:
    case UF_PARAM_type_toggle: return std::to_string(v.ival);
    case UF_PARAM_type_tag: return v.tval == NULL_TAG ? "none" : "#" + std::to_string(v.tval);
    case UF_PARAM_type_string: return "\"" + cp936_to_utf8(v.sval) + "\"";
    case UF_PARAM_type_feed:
      std::snprintf(buf, sizeof buf, "%.6g unit %d", v.dval, v.ival);
      return buf;
    default:
      std::snprintf(buf, sizeof buf, "%.6g", v.dval);
      return buf;
  }
}

}  // namespace kx::cam

// ---- the C calls

namespace {

// Shared body of the typed ask calls: pick chooses the field of the resolved value that goes to
// the caller. The output is written last, so it keeps its old content when the pointer, the index
// or the kind is refused. The value may come from a group or the default, not just from the object
// itself.
template <class Out, class Pick>
int ask(const char* call, tag_t object, int index, Out* out, int kind, Pick pick) {
  return api(call, [&] {
    if (!out) fail(UF_err_bad_parameter_number_3);
    ParamValue v = param_value(object, index);
    if (!same_kind(kind, v.kind)) fail(UF_err_cam_param_kind, "index " + std::to_string(index));
    *out = pick(v);
  });
}

int set(const char* call, tag_t object, int index, const ParamValue& v) {
  return api(call, [&] { set_param(object, index, v); });
}

ParamValue of_kind(int kind) {
  ParamValue v;
  v.kind = kind;
  return v;
}

}  // namespace

int UF_PARAM_ask_int_value(tag_t object, int index, int* value) {
  return ask("UF_PARAM_ask_int_value", object, index, value, UF_PARAM_type_int, [](const ParamValue& v) { return v.ival; });
}

int UF_PARAM_set_int_value(tag_t object, int index, int value) {
  ParamValue v = of_kind(UF_PARAM_type_int);
  v.ival = value;
  return set("UF_PARAM_set_int_value", object, index, v);
}

int UF_PARAM_ask_double_value(tag_t object, int index, double* value) {
  return ask("UF_PARAM_ask_double_value", object, index, value, UF_PARAM_type_double,
             [](const ParamValue& v) { return v.dval; });
}

// The kind set here is what set_param compares with the row, so a double offered for an int
// parameter is refused, not rounded.
int UF_PARAM_set_double_value(tag_t object, int index, double value) {
  ParamValue v = of_kind(UF_PARAM_type_double);
  v.dval = value;
  return set("UF_PARAM_set_double_value", object, index, v);
}

int UF_PARAM_ask_tag_value(tag_t object, int index, tag_t* value) {
  return ask("UF_PARAM_ask_tag_value", object, index, value, UF_PARAM_type_tag, [](const ParamValue& v) {
    return session().find(v.tval) ? v.tval : NULL_TAG;   // a deleted object is none
  });
}

int UF_PARAM_set_tag_value(tag_t object, int index, tag_t value) {
  ParamValue v = of_kind(UF_PARAM_type_tag);
  v.tval = value;
  return set("UF_PARAM_set_tag_value", object, index, v);
}

// The text is duplicated because the resolved value is a local of ask and is gone when the call
// returns.
int UF_PARAM_ask_str_value(tag_t object, int index, char** value) {
  return ask("UF_PARAM_ask_str_value", object, index, value, UF_PARAM_type_string,
             [](const ParamValue& v) { return host_strdup(v.sval); });
}

int UF_PARAM_set_str_value(tag_t object, int index, const char* value) {
  // Tested before the assignment below, since building a std::string from a null pointer is
  // undefined behaviour.
  if (!value) return UF_err_bad_parameter_number_3;
  ParamValue v = of_kind(UF_PARAM_type_string);
  v.sval = value;
  return set("UF_PARAM_set_str_value", object, index, v);
}

// Serves feeds only, the one kind with two parts. The caller's buffer must have room for a whole
// UF_PARAM_feedrate_t, as the untyped pointer gives no way to check its size.
int UF_PARAM_ask_subobj_ptr_value(tag_t object, int index, void* value) {
  return api("UF_PARAM_ask_subobj_ptr_value", [&] {
    if (!value) fail(UF_err_bad_parameter_number_3);
    ParamValue v = param_value(object, index);
    if (v.kind != UF_PARAM_type_feed) fail(UF_err_cam_param_kind, "index " + std::to_string(index));
    UF_PARAM_feedrate_t f{v.ival, v.dval};
    std::memcpy(value, &f, sizeof f);
  });
}

int UF_PARAM_set_subobj_ptr_value(tag_t object, int index, void* value) {
  return api("UF_PARAM_set_subobj_ptr_value", [&] {
    if (!value) fail(UF_err_bad_parameter_number_3);
    UF_PARAM_feedrate_t f;
    // Copying the bytes puts no alignment demand on the caller's pointer. The unit and value are
    // then checked in set_param, which also refuses an index that is not a feed.
    std::memcpy(&f, value, sizeof f);
    ParamValue v = of_kind(UF_PARAM_type_feed);
    v.ival = f.unit;
    v.dval = f.value;
    set_param(object, index, v);
  });
}

// Reports only a setting held by the object itself, unlike param_given. If just the method group
// sets FEED_CUT, an operation below it gets false here although param_given returns true.
int UF_PARAM_is_set(tag_t object, int index, logical* is_set) {
  return api("UF_PARAM_is_set", [&] {
    if (!is_set) fail(UF_err_bad_parameter_number_3);
    const CamPayload& p = cam_of(object, UF_err_cam_param_not_on_object);
    param_value(object, index);   // the object must have the index
    *is_set = p.params.count(index) != 0;
  });
}

// An operation is complete when its parent in the tool view is a real tool, not merely a group,
// and its MCS, whether its own or inherited through the geometry groups, still names a live
// object. A missing tool or MCS gives a false answer, not an error.
int UF_PARAM_check(tag_t object, logical* complete) {
  return api("UF_PARAM_check", [&] {
    if (!complete) fail(UF_err_bad_parameter_number_2);
    const CamPayload& op = operation_of(object);
    const CamPayload* tool = find_cam(op.parent[kToolView]);
    bool has_tool = tool && tool->role == kTool;
    tag_t mcs = param_value(object, UF_PARAM_MCS).tval;
    *complete = has_tool && session().find(mcs) != nullptr;
  });
}
