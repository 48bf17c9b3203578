// Assemblies in the host: components and their placement, occurrences and
// their children, refusals, undo, saving and reopening with load states,
// and the dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/describe.hpp"
#include "kxtest.hpp"
#include "ui/driver.hpp"
#include "uf.h"
#include "uf_assem.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

namespace {

// The first three numbers are the X direction of the placement, the last three its Y direction.
double kIdentityXY[6] = {1, 0, 0, 0, 1, 0};

// A part file holding one named point, written by exporting it from a
// scratch part; the work part stays what it was.
void write_leaf(const std::string& path, const char* name) {
  // Kept to check at the end that neither the export nor the deletion has switched the work part.
  tag_t work = UF_ASSEM_ask_work_part();
  kx::Object o;
  o.type = UF_point_type;
  o.name = name;
  tag_t point = kx::session().add(kx::session().require_work_part(), o);
  ASSERT_EQ(UF_PART_export(path.c_str(), 1, &point), 0);
  // The scratch point has to go again: left in the top part, it would be a point named INSERT, E1
  // or E2 there, and the pick by name in the work part alone would find it.
  ASSERT_EQ(UF_OBJ_delete_object(point), 0);
  ASSERT_EQ(UF_ASSEM_ask_work_part(), work);
}

// Adds a component with the default reference set, name and layer. The result is the tag of the
// component, not of the part it shows; to nest something below it, pass the part from
// UF_ASSEM_ask_child_of_instance as the next parent.
tag_t add(tag_t parent, const std::string& file, double x = 0, double y = 0, double z = 0,
          double* xy = kIdentityXY) {
  double origin[3] = {x, y, z};
  tag_t inst = NULL_TAG;
  UF_PART_load_status_t status;
  int rc = UF_ASSEM_add_part_to_assembly(parent, file.c_str(), nullptr, nullptr, origin, xy, -1, &inst, &status);
  // Freed before the result is checked, so a failed addition releases its load status too.
  UF_PART_free_load_status(&status);
  EXPECT_EQ(rc, 0) << file;
  return inst;
}

// The tags a host query answers in host memory, as a vector.
std::vector<tag_t> host_tags(int (*ask)(tag_t, tag_t**), tag_t of) {
  tag_t* list = nullptr;
  int n = ask(of, &list);
  // The list is copied before it is freed. With a count of zero and the list still null, the range
  // is simply empty.
  std::vector<tag_t> out(list, list + n);
  UF_free(list);
  return out;
}

std::vector<tag_t> children(tag_t occ) { return host_tags(UF_ASSEM_ask_part_occ_children, occ); }

// Answers the path of the part file behind an occurrence; the null arguments are the answers not
// wanted here. If the query fails, the expectation is recorded and the name stays empty.
std::string part_name_of(tag_t occ) {
  char name[MAX_FSPEC_SIZE + 1] = "";
  EXPECT_EQ(UF_ASSEM_ask_component_data(occ, name, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  return name;
}

// Every test gets a new fixture object, and with it its own folder and leaf files, so a test may
// delete or damage a file without touching the next one.
class Assembly : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come first: write_leaf builds its point in the current work part, which this session
    // supplies.
    top = kxtest::fresh_session(dir.file("top.prt"));
    write_leaf(dir.file("insert.prt"), "INSERT");
    write_leaf(dir.file("e1.prt"), "E1");
    write_leaf(dir.file("e2.prt"), "E2");
  }
  kxtest::TempDir dir;
  tag_t top = NULL_TAG;
};

TEST_F(Assembly, OccurrencesFollowTheComponentsWithComposedPlacements) {
  EXPECT_EQ(UF_ASSEM_ask_root_part_occ(top), NULL_TAG) << "a part without components is no assembly";
  // The insert turned a quarter about Z and moved; an electrode inside it.
  double quarter[6] = {0, 1, 0, -1, 0, 0};
  // X points along +Y and Y along -X, a quarter turn about Z.
  tag_t insert = add(top, dir.file("insert.prt"), 100, 0, 0, quarter);
  // Components are added to parts, so the insert's part is needed as the parent for the electrodes
  // below.
  tag_t insert_part = UF_ASSEM_ask_child_of_instance(insert);
  ASSERT_NE(insert_part, NULL_TAG);
  // The load states used in these tests are 0 for not loaded, 1 for fully and 2 for partially
  // loaded.
  EXPECT_EQ(UF_PART_is_loaded(dir.file("insert.prt").c_str()), 2) << "loaded as a component: partially";
  EXPECT_EQ(UF_PART_ask_display_part(), top) << "adding a component leaves the display part";
  tag_t e1 = add(insert_part, dir.file("e1.prt"), 10, 0, 5);
  add(insert_part, dir.file("e2.prt"));
  EXPECT_EQ(UF_ASSEM_ask_parent_of_instance(e1), insert_part);

  // The same query gave the null tag before the first component was added; the root occurrence
  // exists only once the part has components.
  tag_t root = UF_ASSEM_ask_root_part_occ(top);
  ASSERT_NE(root, NULL_TAG);
  EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(root), top);
  std::vector<tag_t> level1 = children(root);
  ASSERT_EQ(level1.size(), 1u);
  EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(level1[0]), insert_part);
  EXPECT_EQ(UF_ASSEM_ask_inst_of_part_occ(level1[0]), insert);
  std::vector<tag_t> level2 = children(level1[0]);
  ASSERT_EQ(level2.size(), 2u);
  EXPECT_EQ(part_name_of(level2[0]), dir.file("e1.prt")) << "children in the order they were added";
  EXPECT_EQ(part_name_of(level2[1]), dir.file("e2.prt"));
  // Asking again must give the same tags, as the tests keep occurrence tags across later calls.
  EXPECT_EQ(children(level1[0]), level2) << "an occurrence keeps its tag";

  // E1 at (10, 0, 5) in the insert, the insert turned a quarter and at (100, 0, 0).
  char instance_name[UF_ASSEM_NAME_BUFSIZE];
  double origin[3], axes[9], t[4][4];
  // The insert's turn carries E1's (10, 0, 5) to (0, 10, 5), and its move by (100, 0, 0) then
  // gives (100, 10, 5).
  ASSERT_EQ(UF_ASSEM_ask_component_data(level2[0], nullptr, nullptr, instance_name, origin, axes, t), 0);
  EXPECT_STREQ(instance_name, "E1");
  EXPECT_NEAR(origin[0], 100, 1e-9);
  EXPECT_NEAR(origin[1], 10, 1e-9);
  EXPECT_NEAR(origin[2], 5, 1e-9);
  // The first three axes are the X direction, so axes[1] is the Y part of X.
  EXPECT_NEAR(axes[1], 1, 1e-9) << "X of E1 is the insert's X: absolute +Y";
  // The fourth column of the matrix holds the translation, so row 1 is the Y of the origin.
  EXPECT_NEAR(t[1][3], 10, 1e-9);
  // Asked with the component's tag instead of an occurrence's, the same function answers in the
  // parent's coordinates: X is 10, not 100.
  ASSERT_EQ(UF_ASSEM_ask_component_data(e1, nullptr, nullptr, nullptr, origin, nullptr, nullptr), 0);
  EXPECT_NEAR(origin[0], 10, 1e-9) << "a component answers its place in its parent";

  tag_t* occs = nullptr;
  // The return value is the count: E1 is once in the insert and the insert once below the root, so
  // one occurrence.
  ASSERT_EQ(UF_ASSEM_ask_part_occs_of_inst(root, e1, &occs), 1);
  EXPECT_EQ(occs[0], level2[0]);
  UF_free(occs);
}

TEST_F(Assembly, RefusedAdditionsAddNothing) {
  tag_t insert = add(top, dir.file("insert.prt"));
  tag_t insert_part = UF_ASSEM_ask_child_of_instance(insert);
  // Y is twice X, so the two directions span no plane and give no Z axis.
  double parallel[6] = {1, 0, 0, 2, 0, 0};
  struct Case {
    const char* what;
    tag_t parent;
    std::string file;
    double* xy;
    int layer;
  } cases[] = {
      {"a file that is not there", top, dir.file("missing.prt"), kIdentityXY, -1},
      {"the part into itself", top, dir.file("top.prt"), kIdentityXY, -1},
      {"an assembly into its own component", insert_part, dir.file("top.prt"), kIdentityXY, -1},
      {"parallel axes", top, dir.file("e1.prt"), parallel, -1},
      {"a layer out of range", top, dir.file("e1.prt"), kIdentityXY, 257},
  };
  for (const Case& c : cases) {
    double origin[3] = {0, 0, 0};
    // Starts at a value other than the null tag, so the check below proves that a refused call
    // resets it.
    tag_t inst = 7;
    UF_PART_load_status_t status;
    EXPECT_NE(UF_ASSEM_add_part_to_assembly(c.parent, c.file.c_str(), nullptr, nullptr, origin, c.xy, c.layer, &inst,
                                            &status),
              0)
        << c.what;
    EXPECT_EQ(inst, NULL_TAG) << c.what;
    // Only the missing file has its load status looked into: it must name that file. The names
    // belong to the status and have to be read before it is freed.
    if (c.file == dir.file("missing.prt")) {
      ASSERT_EQ(status.n_parts, 1);
      EXPECT_EQ(std::string(status.file_names[0]), c.file);
    }
    UF_PART_free_load_status(&status);
  }
  // Cycling on from the insert reaches the end at once, so none of the refused files became a
  // component. The next line checks the same for the insert's own part.
  EXPECT_EQ(UF_ASSEM_cycle_inst_of_part(top, insert), NULL_TAG) << "only the insert is a component of the top";
  EXPECT_EQ(UF_ASSEM_cycle_inst_of_part(insert_part, NULL_TAG), NULL_TAG);
  EXPECT_EQ(UF_PART_is_loaded(dir.file("missing.prt").c_str()), 0);
}

TEST_F(Assembly, ComponentsAreObjectsOfTheirParent) {
  // Set before the first addition, because layer -1 is resolved to the work layer when the
  // component is added.
  UF_LAYER_set_status(7, UF_LAYER_WORK_LAYER);
  tag_t first = add(top, dir.file("e1.prt"));
  double origin[3] = {0, 0, 0};
  tag_t second = NULL_TAG;
  // Here reference set, name and layer are all given, against the defaults used for the first
  // component; the load status may be left out.
  ASSERT_EQ(UF_ASSEM_add_part_to_assembly(top, dir.file("e2.prt").c_str(), "BODY", "SECOND", origin, kIdentityXY, 12,
                                          &second, nullptr),
            0);
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  UF_OBJ_disp_props_t props;
  ASSERT_EQ(UF_OBJ_ask_name(first, name), 0);
  EXPECT_STREQ(name, "E1") << "named after the file, in capitals";
  ASSERT_EQ(UF_OBJ_ask_display_properties(first, &props), 0);
  EXPECT_EQ(props.layer, 7) << "layer -1: the parent's work layer";
  ASSERT_EQ(UF_OBJ_ask_display_properties(second, &props), 0);
  EXPECT_EQ(props.layer, 12);
  char refset[UF_ASSEM_NAME_BUFSIZE], instance[UF_ASSEM_NAME_BUFSIZE];
  ASSERT_EQ(UF_ASSEM_ask_component_data(second, nullptr, refset, instance, nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(refset, "BODY");
  EXPECT_STREQ(instance, "SECOND");
  // The null tag starts the cycle and each answer is the start for the next, which gives the
  // components in the order they were added.
  EXPECT_EQ(UF_ASSEM_cycle_inst_of_part(top, NULL_TAG), first);
  EXPECT_EQ(UF_ASSEM_cycle_inst_of_part(top, first), second);
  ASSERT_EQ(UF_ASSEM_remove_instance(first), 0);
  EXPECT_EQ(UF_ASSEM_cycle_inst_of_part(top, NULL_TAG), second);
  EXPECT_NE(UF_PART_is_loaded(dir.file("e1.prt").c_str()), 0) << "the child part stays loaded";
  EXPECT_NE(UF_ASSEM_remove_instance(top), 0) << "a part is no component";
}

TEST_F(Assembly, UndoTakesComponentsBackAndStaleOccurrencesAnswerNothing) {
  add(top, dir.file("insert.prt"));
  UF_UNDO_mark_id_t mark = 0;
  // The mark lies between the two additions, so the undo takes back E1 and must leave the insert.
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "assembly", &mark), 0);
  tag_t e1 = add(top, dir.file("e1.prt"));
  tag_t root = UF_ASSEM_ask_root_part_occ(top);
  // Taken before the undo to have tags that outlive their component: before[0] is the insert,
  // before[1] is E1.
  std::vector<tag_t> before = children(root);
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  // The root's old tag is used again on purpose; it stays valid while the top still has a
  // component.
  EXPECT_EQ(children(root).size(), 1u);
  EXPECT_EQ(UF_ASSEM_cycle_inst_of_part(top, NULL_TAG) != e1, true);
  EXPECT_FALSE(UF_ASSEM_is_occurrence(before[1])) << "the occurrence of the undone component is gone";
  EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(before[1]), NULL_TAG);
  EXPECT_TRUE(UF_ASSEM_is_occurrence(before[0]));
}

TEST_F(Assembly, SavedAssemblyReopensWithItsComponentsPartiallyLoaded) {
  tag_t insert = add(top, dir.file("insert.prt"), 0, 0, 10);
  tag_t insert_part = UF_ASSEM_ask_child_of_instance(insert);
  add(insert_part, dir.file("e1.prt"));
  add(top, dir.file("e2.prt"));
  // The insert's part has gained E1 in memory only, so it is displayed and saved first; otherwise
  // insert.prt would not hold E1 when the assembly is reopened.
  ASSERT_EQ(UF_PART_set_display_part(insert_part), 0);
  ASSERT_EQ(UF_PART_save(), 0);
  ASSERT_EQ(UF_PART_set_display_part(top), 0);
  ASSERT_EQ(UF_PART_save(), 0);
  // Removed after the top is saved, so the saved assembly refers to a file that no longer exists.
  std::remove(dir.file("e2.prt").c_str());

  // A new session forgets the loaded parts, so the load states below result from opening top.prt
  // alone.
  kxtest::fresh_session(dir.file("other.prt"));
  tag_t reopened = NULL_TAG;
  UF_PART_load_status_t status;
  // The open succeeds even though one component's file is gone.
  ASSERT_EQ(UF_PART_open(dir.file("top.prt").c_str(), &reopened, &status), 0);
  UF_PART_free_load_status(&status);
  EXPECT_EQ(UF_PART_is_loaded(dir.file("top.prt").c_str()), 1);
  EXPECT_EQ(UF_PART_is_loaded(dir.file("insert.prt").c_str()), 2);
  EXPECT_EQ(UF_PART_is_loaded(dir.file("e1.prt").c_str()), 2) << "a component of a component is loaded too";
  EXPECT_EQ(UF_PART_is_loaded(dir.file("e2.prt").c_str()), 0);

  std::vector<tag_t> level1 = children(UF_ASSEM_ask_root_part_occ(reopened));
  ASSERT_EQ(level1.size(), 2u) << "a component whose file is gone stays";
  // The second component keeps its place and its occurrence but has no part behind it, hence no
  // prototype and no children.
  EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(level1[1]), NULL_TAG);
  EXPECT_TRUE(children(level1[1]).empty());
  double origin[3];
  ASSERT_EQ(UF_ASSEM_ask_component_data(level1[0], nullptr, nullptr, nullptr, origin, nullptr, nullptr), 0);
  EXPECT_NEAR(origin[2], 10, 1e-9);
  std::vector<tag_t> level2 = children(level1[0]);
  ASSERT_EQ(level2.size(), 1u);
  tag_t e1_part = UF_ASSEM_ask_prototype_of_occ(level2[0]);
  ASSERT_NE(e1_part, NULL_TAG);
  EXPECT_NE(UF_OBJ_cycle_objs_in_part(e1_part, UF_point_type, NULL_TAG), NULL_TAG) << "its objects came along";

  std::string dump = kx::dump_part(kx::session().part(reopened));
  EXPECT_NE(dump.find("component " + dir.file("insert.prt") + " origin=(0, 0, 10)"), std::string::npos) << dump;
  EXPECT_NE(dump.find("holds: 2/0 E1"), std::string::npos) << dump;
  EXPECT_NE(dump.find(dir.file("e2.prt") + " origin=(0, 0, 0) X=(1, 0, 0) Y=(0, 1, 0): not loaded"),
            std::string::npos)
      << dump;

  tag_t opened = NULL_TAG;
  // The insert is already partially loaded through the top. Opening its file must raise that same
  // part from state 2 to 1 and answer its existing tag, not load a second copy.
  ASSERT_EQ(UF_PART_open(dir.file("insert.prt").c_str(), &opened, &status), 0);
  UF_PART_free_load_status(&status);
  EXPECT_EQ(opened, UF_ASSEM_ask_prototype_of_occ(level1[0]));
  EXPECT_EQ(UF_PART_is_loaded(dir.file("insert.prt").c_str()), 1) << "opened itself: fully loaded";
}

TEST_F(Assembly, ADamagedComponentFileLeavesTheAssemblyReadable) {
  add(top, dir.file("insert.prt"));
  ASSERT_EQ(UF_PART_save(), 0);
  // Overwritten only after the top is saved, and followed by a new session, so that the open has
  // to read the damaged file instead of using the part in memory.
  kxtest::write_file(dir.file("insert.prt"), "KXPART\r\n\x1a\ngarbage");
  kxtest::fresh_session(dir.file("other.prt"));
  tag_t reopened = NULL_TAG;
  UF_PART_load_status_t status;
  ASSERT_EQ(UF_PART_open(dir.file("top.prt").c_str(), &reopened, &status), 0);
  UF_PART_free_load_status(&status);
  std::vector<tag_t> level1 = children(UF_ASSEM_ask_root_part_occ(reopened));
  ASSERT_EQ(level1.size(), 1u);
  EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(level1[0]), NULL_TAG);
  // The failed component must not disturb which part is displayed.
  EXPECT_EQ(UF_PART_ask_display_part(), reopened);
}

}  // namespace

namespace {

// The named point of a part (the leaves written by write_leaf hold one).
tag_t point_of(tag_t part) {
  // Starting from the null tag gives the first point; a part with further points still answers
  // just one.
  return UF_OBJ_cycle_objs_in_part(part, UF_point_type, NULL_TAG);
}

std::vector<tag_t> occs_of(tag_t object) { return host_tags(UF_ASSEM_ask_occs_of_entity, object); }

}  // namespace

// The insert twice below the top (the second at X 100 turned a quarter),
// E1 inside the insert: the points of the insert's and E1's parts.
struct TwoInserts {
  // These are the points in the parts themselves, the prototypes, not their occurrences in the
  // top.
  tag_t insert_point = NULL_TAG, e1_point = NULL_TAG;
};

static TwoInserts two_inserts_with_e1(tag_t top, const kxtest::TempDir& dir) {
  double quarter[6] = {0, 1, 0, -1, 0, 0};
  TwoInserts t;
  tag_t first = add(top, dir.file("insert.prt"));
  // The same file a second time brings a second placement of the same part, so E1, added once to
  // that part below, appears under both inserts.
  add(top, dir.file("insert.prt"), 100, 0, 0, quarter);
  tag_t insert_part = UF_ASSEM_ask_child_of_instance(first);
  tag_t e1 = add(insert_part, dir.file("e1.prt"));
  t.insert_point = point_of(insert_part);
  t.e1_point = point_of(UF_ASSEM_ask_child_of_instance(e1));
  return t;
}

TEST_F(Assembly, ObjectOccurrencesNameEachPlacementOfAComponentsObject) {
  const TwoInserts t = two_inserts_with_e1(top, dir);
  const tag_t insert_point = t.insert_point, e1_point = t.e1_point;
  ASSERT_NE(insert_point, NULL_TAG);

  std::vector<tag_t> inserts = occs_of(insert_point);
  ASSERT_EQ(inserts.size(), 2u) << "one occurrence per placement of the insert";
  std::vector<tag_t> top_children = children(UF_ASSEM_ask_root_part_occ(top));
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(UF_ASSEM_is_occurrence(inserts[i]));
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(inserts[i]), insert_point);
    // An object occurrence leads to the part occurrence it lies in, here the first and second
    // child of the root in turn.
    EXPECT_EQ(UF_ASSEM_ask_part_occurrence(inserts[i]), top_children[i]) << "in the order of the components";
  }
  EXPECT_EQ(occs_of(insert_point), inserts) << "an occurrence keeps its tag";
  std::vector<tag_t> e1s = occs_of(e1_point);
  ASSERT_EQ(e1s.size(), 2u) << "E1 occurs once below each insert";
  double origin[3];
  // E1 sits at the insert's origin, which the quarter turn leaves where it is, so only the second
  // insert's move to X 100 shows.
  ASSERT_EQ(UF_ASSEM_ask_component_data(UF_ASSEM_ask_part_occurrence(e1s[1]), nullptr, nullptr, nullptr, origin,
                                        nullptr, nullptr),
            0);
  EXPECT_NEAR(origin[0], 100, 1e-9) << "the second E1 is placed by the turned insert";

  // The first row adds a component while the table is being built. That is why top_children is
  // read earlier; its two inserts keep their tags.
  struct Case {
    const char* what;
    tag_t object;
  } none[] = {
      {"an object of the display part", add(top, dir.file("e2.prt"))},
      {"a tag that is no object", 999999},
      {"a part occurrence", top_children[0]},
  };
  for (const Case& c : none) EXPECT_TRUE(occs_of(c.object).empty()) << c.what;
  EXPECT_EQ(UF_ASSEM_ask_part_occurrence(top_children[0]), NULL_TAG) << "a part occurrence has none";

  // Deleting the object in its part must also end its occurrences, although the placements of the
  // insert remain.
  ASSERT_EQ(UF_OBJ_delete_object(insert_point), 0);
  EXPECT_FALSE(UF_ASSEM_is_occurrence(inserts[0])) << "the occurrence of a deleted object is gone";
  EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(inserts[0]), NULL_TAG);
}

// Limits the dialog to points. The components are objects too and are named after their files, so
// without the mask a pick by the name INSERT could also match the components themselves.
int points_only(UF_UI_selection_p_t select, void*) {
  UF_UI_mask_t point{UF_point_type, 0, 0};
  return UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &point) == 0 ? UF_UI_SEL_SUCCESS
                                                                                              : UF_UI_SEL_FAILURE;
}

// A scripted pick reaches the objects of components as a pick in the
// graphics window does: by their occurrences, in the order of the
// components, only where the selection's scope takes more than the work
// part; a pick by tag names exactly the tag given.
TEST_F(Assembly, PicksReachComponentsObjectsThroughTheirOccurrences) {
  const TwoInserts t = two_inserts_with_e1(top, dir);
  const tag_t insert_point = t.insert_point;
  const std::vector<tag_t> inserts = occs_of(t.insert_point), e1s = occs_of(t.e1_point);
  ASSERT_EQ(inserts.size(), 2u);
  ASSERT_EQ(e1s.size(), 2u);
  struct Case {
    const char* what;
    int scope;
    std::string answers;
    std::vector<tag_t> picked;
  } cases[] = {
      {"by name, in the assembly", UF_UI_SEL_SCOPE_ANY_IN_ASSEMBLY, "pick name INSERT\nok\n", inserts},
      {"by name, a component inside a component", UF_UI_SEL_SCOPE_ANY_IN_ASSEMBLY, "pick name E1\nok\n", e1s},
      {"by type, every level", UF_UI_SEL_SCOPE_ANY_IN_ASSEMBLY, "pick type point\nok\n",
       {inserts[0], inserts[1], e1s[0], e1s[1]}},
      {"the work part alone", UF_UI_SEL_SCOPE_WORK_PART, "pick name INSERT\nok\n", {}},
      {"by tag", UF_UI_SEL_SCOPE_ANY_IN_ASSEMBLY, "pick tag " + std::to_string(insert_point) + "\nok\n",
       {insert_point}},
  };
  for (const Case& c : cases) {
    // The answers have to be in place before the dialog runs, as it takes its picks from them.
    kx::use_answers_text(c.answers, "answers.txt");
    int response = 0, count = 0;
    tag_t* objects = nullptr;
    ASSERT_EQ(UF_UI_select_with_class_dialog("m", "t", c.scope, points_only, nullptr, &response, &count, &objects), 0)
        << c.what;
    std::vector<tag_t> got(objects, objects + count);
    UF_free(objects);
    std::vector<tag_t> want = c.picked;
    // Both lists are sorted, so the comparison is about which objects were picked and not about
    // their order.
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want) << c.what;
    // The dialog leaves its picks highlighted; switching that off must work for occurrence tags as
    // well as for plain objects.
    for (tag_t picked : got) EXPECT_EQ(UF_DISP_set_highlight(picked, 0), 0) << c.what;
  }
  // A single pick gives the first placement's occurrence.
  kx::use_answers_text("pick name INSERT\n", "answers.txt");
  int response = 0;
  tag_t object = NULL_TAG;
  ASSERT_EQ(UF_UI_select_with_single_dialog("m", "t", UF_UI_SEL_SCOPE_ANY_IN_ASSEMBLY, points_only, nullptr, &response,
                                            &object, nullptr, nullptr),
            0);
  // The name fits both placements, and the single dialog ends with the pick itself, without an ok
  // line.
  EXPECT_EQ(object, inserts[0]);
}

TEST_F(Assembly, TheWorkOccurrenceMakesItsPartTheWorkPartUntilTheWorkPartIsSet) {
  tag_t insert = add(top, dir.file("insert.prt"), 50, 0, 0);
  tag_t insert_part = UF_ASSEM_ask_child_of_instance(insert);
  tag_t root = UF_ASSEM_ask_root_part_occ(top);
  tag_t occ = children(root)[0];
  EXPECT_EQ(UF_ASSEM_ask_work_occurrence(), NULL_TAG) << "never set through an occurrence";

  // Takes an occurrence, not a part: the part behind it becomes the work part, and the occurrence
  // is remembered besides.
  ASSERT_EQ(UF_ASSEM_set_work_occurrence(occ), 0);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), insert_part);
  EXPECT_EQ(UF_ASSEM_ask_work_occurrence(), occ);
  EXPECT_EQ(UF_PART_ask_display_part(), top) << "the display part stays";
  kx::Object o;
  o.type = UF_point_type;
  // Uses the current work part as the parent, so the owner shows where new objects really go.
  tag_t made = kx::session().add(kx::session().require_work_part(), o);
  tag_t owner = NULL_TAG;
  ASSERT_EQ(UF_OBJ_ask_owning_part(made, &owner), 0);
  EXPECT_EQ(owner, insert_part) << "what is made goes into the component's part";

  ASSERT_EQ(UF_ASSEM_set_work_part(top), 0);
  EXPECT_EQ(UF_ASSEM_ask_work_occurrence(), NULL_TAG) << "setting the work part forgets the occurrence";
  // Also brings the top back as the work part, the state the refusals below are compared with.
  ASSERT_EQ(UF_ASSEM_set_work_occurrence(root), 0);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), top) << "the root occurrence is the root part";

  // Refusals leave the work part as it was.
  tag_t point_occ = occs_of(point_of(insert_part))[0];
  UF_UNDO_mark_id_t mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "second", &mark), 0);
  tag_t second = add(top, dir.file("e1.prt"));
  ASSERT_NE(second, NULL_TAG);
  // Read before the undo, since afterwards the root has only the insert left and this tag could
  // not be had.
  tag_t stale = children(root)[1];
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  struct Refusal {
    const char* what;
    tag_t occ;
  } refusals[] = {
      {"an object occurrence", point_occ},
      {"the occurrence of an undone component", stale},
      {"a part tag", insert_part},
      {"the null tag", NULL_TAG},
  };
  for (const Refusal& r : refusals) {
    EXPECT_NE(UF_ASSEM_set_work_occurrence(r.occ), 0) << r.what;
    // Checked after each refusal, so a call that fails but still switches the work part is caught
    // at its own row.
    EXPECT_EQ(UF_ASSEM_ask_work_part(), top) << r.what;
  }
}
