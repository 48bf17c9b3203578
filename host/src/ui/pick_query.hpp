// Picks of the answers grammar: "pick QUERY [; QUERY ...]" names objects by a
// query so that scripts stay readable when tags change. A query is a keyword
// and its arguments ("name BASE", "attr IS_CLAMP", "face of=E1 normal=+Z");
// "KEY=VALUE" as the first word stands for "KEY VALUE" ("name=BASE").
//
// The interaction layer registers the queries that need no geometry (tag,
// name, attr, type, layer); the geometry module registers its own (faces by
// normal, the body with the largest Z ...) with register_pick_query.
//
// A registry: any host module may include this header to register its
// queries, so it carries no module guard.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../core/session.hpp"

namespace kx {

// The objects a query names, in a stable order (creation order unless the
// query says otherwise). args is the text after the keyword, UTF-8. Throw
// kx::Error(UF_err_bad_parameter_number_1, "why") for a malformed query.
using PickQuery = std::function<std::vector<tag_t>(const std::string& args)>;

// usage is one line for `kxrun --help`, e.g. "face of=BODY normal=+Z|-X...".
KX_INTERNAL void register_pick_query(const std::string& keyword, PickQuery query, const std::string& usage);

// The objects of one whole pick answer: the union of its queries in order,
// each object once. Throws kx::Error with the reason when a query is unknown
// or malformed.
KX_INTERNAL std::vector<tag_t> run_pick_queries(const std::string& answer_rest);

// "keyword usage" lines of every registered query, sorted by keyword.
KX_INTERNAL std::vector<std::string> pick_query_usages();

// Helpers for query writers.
// The words of args split into KEY=VALUE pairs (keys lower case) and plain words.
struct QueryArgs {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<std::string> plain;
  const std::string* get(const std::string& key) const;
};
KX_INTERNAL QueryArgs parse_query_args(const std::string& args);
// Live objects of the work part (faces and edges included), in tag order.
KX_INTERNAL std::vector<const Object*> work_part_objects();
// Objects of the work part named so (without regard to case); name in UTF-8.
KX_INTERNAL std::vector<tag_t> objects_named(const std::string& utf8_name);

// Picks in an assembly: the queries that read no geometry (name, attr, type,
// layer) also look into the parts of the displayed part's components when
// the selection reaches them, and name what they find there by its object
// occurrences, as a pick in the graphics window does. The assembly module
// registers how objects and their occurrences are found.
struct OccurrencePicks {
  // The object occurrences of a component part's object below the displayed part.
  std::vector<tag_t> (*occurrences_of)(tag_t object) = nullptr;
  // The object a live object occurrence stands for; the null tag for any other tag.
  tag_t (*object_of)(tag_t occurrence) = nullptr;
};
KX_INTERNAL void register_occurrence_picks(const OccurrencePicks& calls);
// The object a picked tag stands for: itself, or the object of an occurrence.
KX_INTERNAL tag_t picked_object(tag_t picked);
// While one lives, run_pick_queries reaches into components (a selection
// whose scope is not the work part alone).
struct ReachComponents {
  explicit ReachComponents(bool on);
  ~ReachComponents();
  ReachComponents(const ReachComponents&) = delete;
  ReachComponents& operator=(const ReachComponents&) = delete;

 private:
  bool was_;
};

// How the selection mask sees an object: the detail codes of solids
// (UF_UI_SEL_FEATURE_*). The geometry module refines them (a sheet body is
// not a solid body, a linear edge ...); by default every body is a solid
// body and every edge is linear.
using MaskDetailTest = std::function<bool(const Object&)>;
KX_INTERNAL void register_mask_detail(int detail, MaskDetailTest test);
KX_INTERNAL bool matches_mask_detail(int detail, const Object& o);

}  // namespace kx
