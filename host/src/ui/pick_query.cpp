// The pick queries that need no geometry, and the registry of all of them.
#include "pick_query.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "driver.hpp"
#include "uf_attr.h"
#include "uf_object_types.h"
#include "uf_ui.h"

namespace kx {

namespace {

// Turns the text of a pick answer into object tags. run_pick_queries splits it at semicolons,
// finds each keyword in a table and joins the results in order without duplicates. The model
// queries read through work_part_objects, which component_matches points at one other loaded part
// after another to rerun the same query there. Queries, mask tests and occurrence calls are added
// through register functions; their tables are function-local statics, so registering during
// static initialisation works whichever file is initialised first.
struct QueryEntry {
  PickQuery query;
  std::string usage;
  bool reads_model = false;   // one of the queries that look into components
};

OccurrencePicks& occurrence_picks() {
  static OccurrencePicks calls;
  return calls;
}

bool& reach_components() {
  static bool on = false;
  return on;
}

// The part the queries read: the work part, or a component's part while
// they look into components.
Part*& queried_part() {
  // Null except while component_matches runs a query; work_part_objects then falls back to the
  // work part.
  static Part* part = nullptr;
  return part;
}

std::map<std::string, QueryEntry>& queries() {
  static std::map<std::string, QueryEntry> table;
  return table;
}

std::map<int, MaskDetailTest>& detail_tests() {
  static std::map<int, MaskDetailTest> table;
  return table;
}

[[noreturn]] void bad_query(const std::string& why) { fail(UF_err_bad_parameter_number_1, why); }

std::string lower(std::string s) {
  // The unsigned char matters: tolower is undefined for negative values, which bytes above 127
  // have where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::vector<tag_t> tags_of(const std::vector<const Object*>& objs) {
  std::vector<tag_t> out;
  for (const Object* o : objs) out.push_back(o->tag);
  return out;
}

// ---- the queries without geometry

std::vector<tag_t> query_tag(const std::string& args) {
  std::vector<tag_t> out;
  for (const std::string& w : ui::words(args)) {
    int t = 0;
    if (!ui::parse_int(w, t) || t <= 0) bad_query("tag needs object numbers: " + w);
    if (!session().find(static_cast<tag_t>(t))) bad_query("no object has the tag " + w);
    out.push_back(static_cast<tag_t>(t));
  }
  if (out.empty()) bad_query("tag needs an object number");
  return out;
}

std::vector<tag_t> query_name(const std::string& args) {
  std::string name = trim(args);
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  if (name.empty()) bad_query("name needs a name");
  return objects_named(name);
}

// A null value asks for the title alone. Otherwise the attribute's type decides how the text is
// read: "5" matches the string "5", the integer 5 and the real 5.0.
bool attribute_matches(const Attribute& a, const std::string& title, const std::string* value) {
  if (!iequals(a.title, title)) return false;
  if (!value) return true;
  switch (a.type) {
    case UF_ATTR_string:
      return a.sval == *value;
    case UF_ATTR_integer: {
      int v = 0;
      return ui::parse_int(*value, v) && v == a.ival;
    }
    case UF_ATTR_real: {
      double v = 0;
      // The tolerance grows with the value but not below 1e-9: for 2000 it is 2e-6, for 0.5 it is
      // 1e-9.
      return ui::parse_real(*value, v) && std::abs(v - a.rval) <= 1e-9 * std::max(1.0, std::abs(v));
    }
    default:
      return false;
  }
}

std::vector<tag_t> query_attr(const std::string& args) {
  std::string text = trim(args);
  if (text.empty()) bad_query("attr needs a title (attr TITLE or attr TITLE=VALUE)");
  size_t eq = text.find('=');
  // Without "=" eq is npos and substr takes the whole text as the title. Title and value are
  // converted to the code page before they are compared.
  std::string title = utf8_to_cp936(trim(text.substr(0, eq)));
  std::string value;
  if (eq != std::string::npos) value = ui::answer_text(trim(text.substr(eq + 1)));
  std::vector<const Object*> found;
  for (const Object* o : work_part_objects())
    for (const Attribute& a : o->attrs)
      if (attribute_matches(a, title, eq == std::string::npos ? nullptr : &value)) {
        found.push_back(o);
        // An object with several matching attributes is listed once.
        break;
      }
  return tags_of(found);
}

struct TypeWord {
  const char* word;
  int type;
  int subtype;   // -1: any
};

// The words must be lower case here, because query_type lowers its input before comparing. A
// subtype of -1 puts no condition on the subtype.
const TypeWord kTypeWords[] = {
    {"point", UF_point_type, -1},   {"line", UF_line_type, -1},       {"arc", UF_circle_type, -1},
    {"circle", UF_circle_type, -1}, {"conic", UF_conic_type, -1},     {"spline", UF_spline_type, -1},
    {"body", UF_solid_type, UF_solid_body_subtype},                    {"face", UF_solid_type, UF_solid_face_subtype},
    {"edge", UF_solid_type, UF_solid_edge_subtype},                    {"vertex", UF_solid_type, UF_solid_vertex_subtype},
    {"csys", UF_coordinate_system_type, -1},                           {"plane", UF_plane_type, -1},
    {"datum", UF_datum_plane_type, -1},                                {"view", UF_view_type, -1},
    {"drawing", UF_drawing_type, -1}, {"note", UF_drafting_entity_type, UF_draft_note_subtype},
    {"label", UF_drafting_entity_type, UF_draft_label_subtype},       {"dimension", UF_dimension_type, -1},
};

std::vector<tag_t> query_type(const std::string& args) {
  std::string w = lower(trim(args));
  int type = -1, subtype = -1;
  for (const TypeWord& t : kTypeWords)
    if (w == t.word) {
      type = t.type;
      subtype = t.subtype;
    }
  // No word matched, so numbers are tried: "5/3" gives type 5 and subtype 3, while "5" leaves the
  // subtype at -1 and takes them all.
  if (type < 0) {
    size_t slash = w.find('/');
    if (!ui::parse_int(w.substr(0, slash), type) ||
        (slash != std::string::npos && !ui::parse_int(w.substr(slash + 1), subtype)))
      bad_query("type needs a type word or TYPE[/SUBTYPE]: " + args);
  }
  std::vector<const Object*> found;
  for (const Object* o : work_part_objects())
    if (o->type == type && (subtype < 0 || o->subtype == subtype)) found.push_back(o);
  return tags_of(found);
}

std::vector<tag_t> query_layer(const std::string& args) {
  int layer = 0;
  if (!ui::parse_int(trim(args), layer)) bad_query("layer needs a layer number: " + args);
  std::vector<const Object*> found;
  // An object with a parent is left out even if its own layer matches.
  for (const Object* o : work_part_objects())
    if (o->parent == NULL_TAG && o->disp.layer == layer) found.push_back(o);
  return tags_of(found);
}

// The static object below runs this constructor during static initialisation, so the table is
// filled without a call from elsewhere.
struct Registrar {
  Registrar() {
    register_pick_query("tag", query_tag, "N [N ...]            objects by their tags");
    register_pick_query("name", query_name, "NAME                 objects of that name (any case)");
    register_pick_query("attr", query_attr, "TITLE[=VALUE]        objects with that attribute (and value)");
    register_pick_query("type", query_type,
                        "WORD|TYPE[/SUBTYPE]  objects of a type: point, line, arc, spline, body, face, edge ...");
    register_pick_query("layer", query_layer, "N                    objects on the layer (not faces and edges)");
    // Must follow the registrations, which write a fresh entry with the flag off. "tag" stays out
    // because it does not read through work_part_objects: a rerun for another part would give the
    // same tags.
    for (const char* model : {"name", "attr", "type", "layer"}) queries()[model].reads_model = true;
  }
};
const Registrar registrar;

}  // namespace

// A second registration of a keyword replaces the first and turns reads_model off again. Keywords
// are stored in lower case, as run_pick_queries looks them up.
void register_pick_query(const std::string& keyword, PickQuery query, const std::string& usage) {
  queries()[lower(keyword)] = {std::move(query), usage};
}

std::vector<std::string> pick_query_usages() {
  std::vector<std::string> out;
  // Pads the keyword to seven columns: "tag" gets four blanks, and a keyword of seven letters or
  // more gets one.
  for (const auto& [k, e] : queries()) out.push_back(k + std::string(k.size() < 7 ? 7 - k.size() : 1, ' ') + e.usage);
  return out;
}

// The query run on every other loaded part, each object found named by its
// occurrences below the displayed part (none for a part outside its
// assembly); only while picks reach components and the work part is the
// displayed part.
static std::vector<tag_t> component_matches(const PickQuery& query, const std::string& args) {
  std::vector<tag_t> out;
  Session& s = session();
  if (!reach_components() || !occurrence_picks().occurrences_of || s.work_part != s.display_part) return out;
  // Collected beforehand, so the loop below does not walk s.parts while queries and occurrence
  // calls run.
  std::vector<Part*> others;
  for (const auto& p : s.parts)
    if (p->tag != s.work_part) others.push_back(p.get());
  for (Part* p : others) {
    queried_part() = p;
    std::vector<tag_t> found;
    try {
      found = query(args);
    } catch (...) {
      // Without this reset, a query that throws would leave later queries reading the component's
      // part instead of the work part.
      queried_part() = nullptr;
      throw;
    }
    // Reset before occurrences_of is called, so that call runs with the work part as the queried
    // part again.
    queried_part() = nullptr;
    for (tag_t t : found)
      for (tag_t occ : occurrence_picks().occurrences_of(t)) out.push_back(occ);
  }
  return out;
}

// An empty text gives an empty result, but an unknown keyword or a query that fails throws, and
// the results of the earlier queries are lost with it.
std::vector<tag_t> run_pick_queries(const std::string& rest) {
  std::vector<tag_t> out;
  std::set<tag_t> seen;
  size_t start = 0;
  // After the last piece start becomes size + 1, which ends the loop; with "<" instead of "<="
  // nothing would change for the caller, as an empty last piece is skipped.
  while (start <= rest.size()) {
    size_t semi = rest.find(';', start);
    std::string q = trim(rest.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    start = semi == std::string::npos ? rest.size() + 1 : semi + 1;
    if (q.empty()) continue;
    size_t sp = q.find_first_of(" \t");
    std::string first = q.substr(0, sp);
    std::string args = sp == std::string::npos ? "" : trim(q.substr(sp));
    // Both "name BASE" and "name=BASE" work. Only the first "=" separates, so "attr=MAT=STEEL"
    // runs attr with "MAT=STEEL", and "name=BASE PLATE" gets its second word back.
    size_t eq = first.find('=');
    if (eq != std::string::npos) {
      args = trim(first.substr(eq + 1) + " " + args);
      first = first.substr(0, eq);
    }
    auto it = queries().find(lower(first));
    if (it == queries().end()) bad_query("no pick query \"" + first + "\" (see kxrun --help)");
    for (tag_t t : it->second.query(args))
      if (seen.insert(t).second) out.push_back(t);
    // Component matches follow the query's own matches; seen spans all queries, so a tag found
    // twice keeps its first place.
    if (it->second.reads_model)
      for (tag_t t : component_matches(it->second.query, args))
        if (seen.insert(t).second) out.push_back(t);
  }
  return out;
}

// The first of several equal keys wins. key must be lower case, as parse_query_args stores it, and
// the pointer holds only as long as pairs is unchanged.
const std::string* QueryArgs::get(const std::string& key) const {
  for (const auto& [k, v] : pairs)
    if (k == key) return &v;
  return nullptr;
}

// "Dir=X=1" becomes the pair "dir" and "X=1": the value keeps its case and any further "=". A word
// that starts with "=" has no key and stays plain.
QueryArgs parse_query_args(const std::string& args) {
  QueryArgs out;
  for (const std::string& w : ui::words(args)) {
    size_t eq = w.find('=');
    if (eq == std::string::npos || eq == 0) out.plain.push_back(w);
    else out.pairs.emplace_back(lower(w.substr(0, eq)), w.substr(eq + 1));
  }
  return out;
}

void register_occurrence_picks(const OccurrencePicks& calls) { occurrence_picks() = calls; }

// A tag the session knows is returned as it is; another is taken for an occurrence and translated,
// or gives NULL_TAG when no translation is registered.
tag_t picked_object(tag_t picked) {
  if (session().find(picked)) return picked;
  return occurrence_picks().object_of ? occurrence_picks().object_of(picked) : NULL_TAG;
}

// Saves the earlier setting for the destructor, so nested scopes each restore what they found,
// also when an exception leaves them.
ReachComponents::ReachComponents(bool on) : was_(reach_components()) { reach_components() = on; }
ReachComponents::~ReachComponents() { reach_components() = was_; }

// The pointers are borrowed from the part and must not outlive its objects. With no part to read
// the list is empty, so the queries find nothing instead of failing.
std::vector<const Object*> work_part_objects() {
  std::vector<const Object*> out;
  Part* p = queried_part() ? queried_part() : session().find_part(session().work_part);
  if (!p) return out;
  for (const auto& [t, o] : p->state.objects) out.push_back(o.get());
  return out;
}

std::vector<tag_t> objects_named(const std::string& utf8_name) {
  std::string name = utf8_to_cp936(utf8_name);
  std::vector<tag_t> out;
  for (const Object* o : work_part_objects())
    if (!o->name.empty() && iequals(o->name, name)) out.push_back(o->tag);
  return out;
}

// A later test for the same detail replaces the earlier one.
void register_mask_detail(int detail, MaskDetailTest test) { detail_tests()[detail] = std::move(test); }

// Until the geometry module says better (registered tests come first, so the
// order of static initialisation does not matter): every body is a solid
// body and every edge is linear.
bool matches_mask_detail(int detail, const Object& o) {
  auto it = detail_tests().find(detail);
  if (it != detail_tests().end()) return it->second(o);
  bool solid = o.type == UF_solid_type;
  switch (detail) {
    case UF_UI_SEL_FEATURE_SOLID_BODY:
      return solid && o.subtype == UF_solid_body_subtype;
    case UF_UI_SEL_FEATURE_ANY_FACE:
      return solid && o.subtype == UF_solid_face_subtype;
    case UF_UI_SEL_FEATURE_ANY_EDGE:
    case UF_UI_SEL_FEATURE_LINEAR_EDGE:
      return solid && o.subtype == UF_solid_edge_subtype;
    // A detail with neither a registered test nor a case above matches no object.
    default:
      return false;
  }
}

}  // namespace kx
