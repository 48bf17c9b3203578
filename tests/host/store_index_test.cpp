// The store's index (layer, type, layer and type, name, children) against a plain walk of the
// part's objects, through every way the objects change: creation, layer and
// name changes, unite, deletion, undo marks, undo, save and reopen (the tags
// are renumbered) and import of a part file.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_undo.h"

namespace {

using Tags = std::vector<tag_t>;

Tags cycle_layer(int layer) {
  Tags out;
  tag_t t = NULL_TAG;
  while (UF_LAYER_cycle_by_layer(layer, &t) == 0 && t != NULL_TAG) out.push_back(t);
  return out;
}

Tags cycle_type(tag_t part, int type) {
  Tags out;
  for (tag_t t = UF_OBJ_cycle_objs_in_part(part, type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(part, type, t))
    out.push_back(t);
  return out;
}

Tags cycle_name(const char* name) {
  Tags out;
  tag_t t = NULL_TAG;
  while (UF_OBJ_cycle_by_name(name, &t) == 0 && t != NULL_TAG) out.push_back(t);
  return out;
}

Tags walk(const kx::Part& part, const std::function<bool(const kx::Object&)>& keep) {
  Tags out;
  for (const auto& [t, o] : part.state.objects)
    if (keep(*o)) out.push_back(t);
  return out;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Every question the index answers, asked both ways, for the work part.
void expect_index_matches_walk(const std::string& when) {
  SCOPED_TRACE(when);
  kx::Session& s = kx::session();
  kx::Part& part = s.require_work_part();
  std::set<int> layers{0}, types;
  std::set<std::string> names;
  std::set<tag_t> parents;
  for (const auto& [t, o] : part.state.objects) {
    layers.insert(o->disp.layer);
    types.insert(o->type);
    if (!o->name.empty()) names.insert(o->name);
    if (o->parent != NULL_TAG) parents.insert(o->parent);
  }
  for (int layer : layers)
    EXPECT_EQ(cycle_layer(layer), walk(part, [&](const kx::Object& o) {
                return o.parent == NULL_TAG && kx::displayable_type(o.type) && (layer == 0 || o.disp.layer == layer);
              })) << "layer " << layer;
  for (int type : types)
    EXPECT_EQ(cycle_type(part.tag, type), walk(part, [&](const kx::Object& o) { return o.type == type; }))
        << "type " << type;
  for (const std::string& name : names) {
    EXPECT_EQ(cycle_name(lower(name).c_str()),
              walk(part, [&](const kx::Object& o) { return lower(o.name) == lower(name); }))
        << "name " << name;
  }
  for (tag_t parent : parents)
    EXPECT_EQ(s.children_of(part, parent), walk(part, [&](const kx::Object& o) { return o.parent == parent; }))
        << "children of " << parent;
  for (int layer : layers) {
    if (layer < 1) continue;
    auto on_layer = [&](const kx::Object& o) {
      return o.parent == NULL_TAG && kx::displayable_type(o.type) && o.disp.layer == layer;
    };
    std::set<int> present;
    for (tag_t t : walk(part, on_layer)) present.insert(part.state.objects.at(t)->type);
    const std::vector<int> listed = s.model_types_on_layer(part, layer);
    EXPECT_EQ(listed, std::vector<int>(present.begin(), present.end())) << "types on layer " << layer;
    for (int type : types) {
      Tags cycled;
      for (tag_t t = s.next_model_on_layer(part, layer, type, NULL_TAG); t != NULL_TAG;
           t = s.next_model_on_layer(part, layer, type, t))
        cycled.push_back(t);
      EXPECT_EQ(cycled, walk(part, [&](const kx::Object& o) { return on_layer(o) && o.type == type; }))
          << "layer " << layer << " type " << type;
    }
  }
}

tag_t named_block(double x, int layer, const char* name) {
  tag_t body = kxfix::block(x, 0, 0, 10, 10, 10);
  UF_OBJ_set_layer(body, layer);
  UF_OBJ_set_name(body, name);
  return body;
}

TEST(StoreIndex, AnswersAsAWalkThroughEditsDeletionAndUndo) {
  kxtest::fresh_session();
  tag_t a = named_block(0, 10, "ELEC_A");
  tag_t b = named_block(20, 10, "elec_b");
  tag_t c = named_block(40, 11, "Elec_A");
  expect_index_matches_walk("made");

  UF_UNDO_mark_id_t mark;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "before", &mark), 0);
  UF_OBJ_set_layer(a, 12);
  UF_OBJ_set_name(b, "ELEC_A");
  UF_OBJ_delete_name(c);
  expect_index_matches_walk("moved and renamed");

  // A unite takes the tool body and its faces; the target's faces change.
  tag_t d = named_block(5, 10, "TOOL");
  ASSERT_EQ(UF_MODL_unite_bodies(a, d), 0);
  expect_index_matches_walk("united");
  EXPECT_EQ(UF_OBJ_ask_status(d), UF_OBJ_DELETED);

  ASSERT_EQ(UF_OBJ_delete_object(b), 0);
  EXPECT_TRUE(kx::session().children_of(kx::session().require_work_part(), b).empty());
  expect_index_matches_walk("deleted");

  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  expect_index_matches_walk("undone");
  EXPECT_EQ(cycle_layer(10), (Tags{a, b}));
  EXPECT_EQ(cycle_name("elec_a"), (Tags{a, c}));

  // Changes after the undo are filed on the restored state, and a second
  // undo to the same mark puts it back again.
  UF_OBJ_set_layer(b, 200);
  ASSERT_EQ(UF_OBJ_delete_object(c), 0);
  expect_index_matches_walk("changed after undo");
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  expect_index_matches_walk("undone twice");
  EXPECT_EQ(cycle_layer(200), Tags{});
}

TEST(StoreIndex, CyclingGoesOnPastAnObjectThatLeftTheLayer) {
  kxtest::fresh_session();
  tag_t a = named_block(0, 30, "A");
  tag_t b = named_block(20, 30, "B");
  tag_t c = named_block(40, 30, "C");
  tag_t t = NULL_TAG;
  ASSERT_EQ(UF_LAYER_cycle_by_layer(30, &t), 0);
  ASSERT_EQ(t, a);
  // The caller moves (or deletes) what it was given, then asks for the next.
  UF_OBJ_set_layer(a, 31);
  ASSERT_EQ(UF_LAYER_cycle_by_layer(30, &t), 0);
  EXPECT_EQ(t, b);
  UF_OBJ_delete_object(b);
  ASSERT_EQ(UF_LAYER_cycle_by_layer(30, &t), 0);
  EXPECT_EQ(t, c);
  ASSERT_EQ(UF_LAYER_cycle_by_layer(30, &t), 0);
  EXPECT_EQ(t, NULL_TAG);
}

TEST(StoreIndex, SavedPartReopenedAndImportedIsFiledUnderItsNewTags) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  tag_t a = named_block(0, 40, "ONE");
  named_block(20, 41, "TWO");
  ASSERT_EQ(UF_OBJ_delete_object(a), 0);   // leaves a gap in the saved tags
  std::string path = dir.file("indexed.prt");
  ASSERT_EQ(UF_PART_save_as(path.c_str()), 0);

  kxtest::fresh_session("other.prt");
  named_block(0, 40, "HERE");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t st{};
  ASSERT_EQ(UF_PART_open(path.c_str(), &part, &st), 0);
  ASSERT_EQ(UF_PART_set_display_part(part), 0);
  ASSERT_EQ(UF_ASSEM_set_work_part(part), 0);
  expect_index_matches_walk("reopened");
  EXPECT_EQ(cycle_layer(40), Tags{});
  EXPECT_EQ(cycle_layer(41).size(), 1u);

  UF_import_part_modes_t modes{};
  tag_t group = NULL_TAG;
  double origin[3] = {0, 0, 0}, csys[6] = {1, 0, 0, 0, 1, 0};
  ASSERT_EQ(UF_PART_import(path.c_str(), &modes, csys, origin, 1.0, &group), 0);
  expect_index_matches_walk("imported");
  EXPECT_EQ(cycle_name("two").size(), 2u);
}

}  // namespace

// What the part holds, object by object, in the store's order.
std::vector<std::pair<tag_t, const kx::Object*>> snapshot() {
  std::vector<std::pair<tag_t, const kx::Object*>> out;
  for (const auto& [t, o] : kx::session().require_work_part().state.objects) out.emplace_back(t, o.get());
  return out;
}

TEST(StoreIndex, ManyBodiesDeletedOutOfOrderAndUndoneComeBackExactly) {
  // Enough bodies that the store's and the index's lists run over many
  // blocks of entries; deletions from the front, the back and the middle.
  kxtest::fresh_session();
  std::vector<tag_t> bodies;
  for (int i = 0; i < 48; ++i)
    bodies.push_back(named_block(20.0 * i, 50 + i % 4, ("E" + std::to_string(i % 7)).c_str()));
  // Renamed, and renamed again after the mark before the index is asked:
  // their names at the mark are never filed until the undo files them from
  // the objects, numbering new names as it goes.
  for (size_t i : {7, 8}) ASSERT_EQ(UF_OBJ_set_name(bodies[i], ("FRESH-" + std::to_string(i)).c_str()), 0);
  const auto made = snapshot();
  ASSERT_GT(made.size(), 600u);

  UF_UNDO_mark_id_t first, second;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_invisible, "first", &first), 0);
  for (size_t i : {7, 8}) ASSERT_EQ(UF_OBJ_set_name(bodies[i], ("LATER-" + std::to_string(i)).c_str()), 0);
  // Renamed and deleted before the index is asked again: the undo files it
  // under its name at the mark, and nothing stays under the other.
  ASSERT_EQ(UF_OBJ_set_name(bodies[3], "GONE-RENAMED"), 0);
  for (size_t i = 0; i < bodies.size(); i += 3) ASSERT_EQ(UF_OBJ_delete_object(bodies[i]), 0);
  UF_OBJ_set_layer(bodies[1], 60);
  expect_index_matches_walk("every third deleted");
  const auto between = snapshot();

  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_invisible, "second", &second), 0);
  for (size_t i = bodies.size(); i-- > 0;)
    if (i % 3) {
      ASSERT_EQ(UF_OBJ_delete_object(bodies[i]), 0);
    }
  for (int i = 0; i < 5; ++i) named_block(20.0 * i, 52, "LATE");
  expect_index_matches_walk("the rest deleted, new ones made");

  ASSERT_EQ(UF_UNDO_undo_to_mark(second, nullptr), 0);
  EXPECT_EQ(snapshot(), between);
  expect_index_matches_walk("undone to the second mark");
  ASSERT_EQ(UF_UNDO_undo_to_mark(first, nullptr), 0);
  EXPECT_EQ(snapshot(), made);
  expect_index_matches_walk("undone to the first mark");
  EXPECT_EQ(cycle_name("GONE-RENAMED"), Tags{});
  EXPECT_EQ(cycle_name("E3"), (Tags{bodies[3], bodies[10], bodies[17], bodies[24], bodies[31], bodies[38], bodies[45]}));
  EXPECT_EQ(cycle_name("E0"), (Tags{bodies[0], bodies[14], bodies[21], bodies[28], bodies[35], bodies[42]}));
  EXPECT_EQ(cycle_name("fresh-7"), Tags{bodies[7]});
  EXPECT_EQ(cycle_name("Fresh-8"), Tags{bodies[8]});
  EXPECT_EQ(cycle_name("LATER-7"), Tags{});
  for (int layer = 50; layer < 54; ++layer) {
    Tags on_layer;
    for (size_t i = static_cast<size_t>(layer - 50); i < bodies.size(); i += 4) on_layer.push_back(bodies[i]);
    EXPECT_EQ(cycle_layer(layer), on_layer) << "layer " << layer;
  }
}
