// Objects, names, display properties, attributes, layers, categories, undo.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kx_fault.h"
#include "core/describe.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_undo.h"

namespace {

// A plain object in the work part, standing in for geometry.
tag_t add_object(int type = UF_point_type, const char* name = nullptr) {
  kx::Object o;
  o.type = type;
  if (name) o.name = name;
  return kx::session().add(kx::session().require_work_part(), o);
}

UF_ATTR_value_t int_value(int v) {
  UF_ATTR_value_t a;
  a.type = UF_ATTR_integer;
  a.value.integer = v;
  return a;
}

UF_ATTR_value_t str_value(const char* s) {
  UF_ATTR_value_t a;
  a.type = UF_ATTR_string;
  a.value.string = const_cast<char*>(s);
  return a;
}

TEST(Objects, NamesAreFoundWithoutRegardToCaseAndUnnamedObjectsFailToAnswer) {
  kxtest::fresh_session();
  tag_t a = add_object(UF_point_type, "Elec_A");
  tag_t b = add_object(UF_line_type);
  tag_t c = add_object(UF_line_type, "ELEC_a");

  char name[UF_OBJ_NAME_BUFSIZE];
  EXPECT_EQ(UF_OBJ_ask_name(b, name), UF_err_no_name);
  ASSERT_EQ(UF_OBJ_ask_name(a, name), 0);
  EXPECT_STREQ(name, "Elec_A");

  std::vector<tag_t> found;
  tag_t t = NULL_TAG;
  while (UF_OBJ_cycle_by_name("elec_A", &t) == 0 && t != NULL_TAG) found.push_back(t);
  EXPECT_EQ(found, (std::vector<tag_t>{a, c}));

  EXPECT_EQ(UF_OBJ_set_name(b, "0123456789012345678901234567890"), UF_err_name_too_long);
  EXPECT_EQ(UF_OBJ_set_name(b, "012345678901234567890123456789"), 0);
  EXPECT_EQ(UF_OBJ_delete_name(a), 0);
  EXPECT_EQ(UF_OBJ_ask_name(a, name), UF_err_no_name);
}

TEST(Objects, DeletedAndUnknownTagsAreRefusedWithDistinctCodes) {
  kxtest::fresh_session();
  tag_t a = add_object();
  ASSERT_EQ(UF_OBJ_delete_object(a), 0);
  int type, subtype;
  EXPECT_EQ(UF_OBJ_ask_type_and_subtype(a, &type, &subtype), UF_err_object_deleted);
  EXPECT_EQ(UF_OBJ_ask_type_and_subtype(NULL_TAG, &type, &subtype), UF_err_invalid_tag);
  EXPECT_EQ(UF_OBJ_ask_type_and_subtype(999999, &type, &subtype), UF_err_invalid_tag);
  EXPECT_EQ(UF_OBJ_ask_status(a), UF_OBJ_DELETED);
  EXPECT_EQ(UF_OBJ_set_color(a, 5), UF_err_object_deleted);
  char msg[133];
  EXPECT_EQ(UF_get_fail_message(UF_err_object_deleted, msg), 0);
  EXPECT_STRNE(msg, "");
  EXPECT_NE(UF_get_fail_message(424242, msg), 0);
}

TEST(Objects, FacesTakeTheirBodysLayerAndBlankAndGoWithIt) {
  kxtest::fresh_session();
  tag_t body = add_object(UF_solid_type);
  kx::Object face;
  face.type = UF_solid_type;
  face.subtype = UF_solid_face_subtype;
  face.parent = body;
  tag_t f = kx::session().add(kx::session().require_work_part(), face);

  ASSERT_EQ(UF_OBJ_set_layer(body, 20), 0);
  ASSERT_EQ(UF_OBJ_set_blank_status(f, UF_OBJ_BLANKED), 0);
  ASSERT_EQ(UF_OBJ_set_color(f, 186), 0);
  UF_OBJ_disp_props_t fp, bp;
  ASSERT_EQ(UF_OBJ_ask_display_properties(f, &fp), 0);
  ASSERT_EQ(UF_OBJ_ask_display_properties(body, &bp), 0);
  EXPECT_EQ(fp.layer, 20);
  EXPECT_EQ(fp.blank_status, UF_OBJ_BLANKED);
  EXPECT_EQ(bp.blank_status, UF_OBJ_BLANKED);
  EXPECT_EQ(fp.color, 186);
  EXPECT_NE(bp.color, 186);
  EXPECT_NE(UF_OBJ_set_layer(f, 3), 0);
  EXPECT_NE(UF_OBJ_delete_object(f), 0);   // a face goes only with its body

  ASSERT_EQ(UF_OBJ_delete_object(body), 0);
  EXPECT_EQ(UF_OBJ_ask_status(f), UF_OBJ_DELETED);
}

TEST(Objects, DisplayValuesOutOfRangeAreRefused) {
  kxtest::fresh_session();
  tag_t a = add_object();
  struct Case { int (*set)(tag_t, int); int value; bool ok; };
  const Case cases[] = {
      {UF_OBJ_set_color, 1, true},    {UF_OBJ_set_color, 216, true}, {UF_OBJ_set_color, 0, false},
      {UF_OBJ_set_color, 217, false}, {UF_OBJ_set_layer, 256, true}, {UF_OBJ_set_layer, 257, false},
      {UF_OBJ_set_layer, 0, false},   {UF_OBJ_set_translucency, 100, true}, {UF_OBJ_set_translucency, 101, false},
      {UF_OBJ_set_line_width, 13, true}, {UF_OBJ_set_line_width, 14, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.set(a, c.value) == 0, c.ok) << c.value;
}

TEST(Attributes, TitlesMatchWithoutRegardToCaseAndReplaceOnAssign) {
  kxtest::fresh_session();
  tag_t a = add_object();
  ASSERT_EQ(UF_ATTR_assign(a, "ELEC_MIDDLE_SPACE", int_value(3)), 0);
  int found = -1;
  ASSERT_EQ(UF_ATTR_find_attribute(a, UF_ATTR_any, "elec_middle_space", &found), 0);
  EXPECT_EQ(found, UF_ATTR_integer);
  ASSERT_EQ(UF_ATTR_find_attribute(a, UF_ATTR_string, "elec_middle_space", &found), 0);
  EXPECT_EQ(found, 0);

  ASSERT_EQ(UF_ATTR_assign(a, "Elec_Middle_Space", str_value("0.15")), 0);
  int count = 0;
  ASSERT_EQ(UF_ATTR_count_attributes(a, UF_ATTR_any, &count), 0);
  EXPECT_EQ(count, 1);
  UF_ATTR_value_t v;
  ASSERT_EQ(UF_ATTR_read_value(a, "ELEC_MIDDLE_SPACE", UF_ATTR_string, &v), 0);
  ASSERT_EQ(v.type, UF_ATTR_string);
  EXPECT_STREQ(v.value.string, "0.15");
  UF_free(v.value.string);

  ASSERT_EQ(UF_ATTR_read_value(a, "NOT_THERE", UF_ATTR_any, &v), 0);
  EXPECT_EQ(v.type, 0);
  EXPECT_EQ(UF_ATTR_delete(a, UF_ATTR_string, "not_there"), UF_err_attribute_not_found);
  EXPECT_EQ(UF_ATTR_delete(a, UF_ATTR_string, "elec_middle_SPACE"), 0);
  ASSERT_EQ(UF_ATTR_count_attributes(a, UF_ATTR_any, &count), 0);
  EXPECT_EQ(count, 0);
}

TEST(Attributes, TitleLengthLimitIs150Bytes) {
  kxtest::fresh_session();
  tag_t a = add_object();
  std::string t150(150, 'T'), t151(151, 'T');
  EXPECT_EQ(UF_ATTR_assign(a, t150.c_str(), int_value(1)), 0);
  EXPECT_EQ(UF_ATTR_assign(a, t151.c_str(), int_value(1)), UF_err_attribute_title_invalid);
  EXPECT_EQ(UF_ATTR_assign(a, "", int_value(1)), UF_err_attribute_title_invalid);
}

TEST(Attributes, RealValuesThatAreNotFiniteAreRefusedAndTheOldValueStays) {
  kxtest::fresh_session();
  tag_t a = add_object();
  UF_ATTR_value_t v;
  v.type = UF_ATTR_real;
  v.value.real = 0.25;
  ASSERT_EQ(UF_ATTR_assign(a, "GAP", v), 0);
  struct Case { const char* what; double value; int want; };
  const Case cases[] = {
      {"nan", std::nan(""), UF_err_bad_parameter_number_3},
      {"infinity", HUGE_VAL, UF_err_bad_parameter_number_3},
      {"minus infinity", -HUGE_VAL, UF_err_bad_parameter_number_3},
      {"the largest double", DBL_MAX, 0},
      {"the smallest normal double", DBL_MIN, 0},
  };
  for (const Case& c : cases) {
    v.type = UF_ATTR_real;
    v.value.real = c.value;
    EXPECT_EQ(UF_ATTR_assign(a, "NEW", v), c.want) << c.what;
    EXPECT_EQ(UF_ATTR_assign(a, "GAP", v), c.want) << c.what;
    UF_ATTR_value_t back;
    ASSERT_EQ(UF_ATTR_read_value(a, "GAP", UF_ATTR_real, &back), 0);
    EXPECT_EQ(back.value.real, c.want == 0 ? c.value : 0.25) << c.what;
    v.value.real = 0.25;
    ASSERT_EQ(UF_ATTR_assign(a, "GAP", v), 0);
  }
}

TEST(Attributes, CycleWalksOneTypeInOrderAndEndsWithIndexZero) {
  kxtest::fresh_session();
  tag_t a = add_object();
  UF_ATTR_value_t r;
  r.type = UF_ATTR_real;
  r.value.real = 2.5;
  UF_ATTR_assign(a, "A", int_value(1));
  UF_ATTR_assign(a, "B", r);
  UF_ATTR_assign(a, "C", int_value(3));
  std::vector<std::string> titles;
  int indx = 0;
  char title[UF_ATTR_MAX_TITLE_LEN + 1];
  UF_ATTR_value_t v;
  do {
    ASSERT_EQ(UF_ATTR_cycle(a, &indx, UF_ATTR_integer, title, &v), 0);
    if (indx) titles.push_back(title);
  } while (indx != 0);
  EXPECT_EQ(titles, (std::vector<std::string>{"A", "C"}));
}

TEST(Attributes, PartAttributesLiveOnThePartTag) {
  tag_t part = kxtest::fresh_session();
  ASSERT_EQ(UF_ATTR_assign(part, "MOULD_NO", str_value("M123")), 0);
  int found = 0;
  ASSERT_EQ(UF_ATTR_find_attribute(part, UF_ATTR_string, "mould_no", &found), 0);
  EXPECT_EQ(found, UF_ATTR_string);
}

TEST(Layers, WorkLayerStatusAndCyclingByLayer) {
  kxtest::fresh_session();
  tag_t a = add_object(), b = add_object(), c = add_object();
  UF_OBJ_set_layer(a, 5);
  UF_OBJ_set_layer(c, 5);
  UF_OBJ_set_layer(b, 6);
  std::vector<tag_t> on5;
  tag_t t = NULL_TAG;
  while (UF_LAYER_cycle_by_layer(5, &t) == 0 && t != NULL_TAG) on5.push_back(t);
  EXPECT_EQ(on5, (std::vector<tag_t>{a, c}));

  ASSERT_EQ(UF_LAYER_set_status(5, UF_LAYER_WORK_LAYER), 0);
  int work = 0, status = -1;
  UF_LAYER_ask_work_layer(&work);
  EXPECT_EQ(work, 5);
  UF_LAYER_ask_status(1, &status);
  EXPECT_EQ(status, UF_LAYER_ACTIVE_LAYER);
  EXPECT_EQ(UF_LAYER_set_status(5, UF_LAYER_INACTIVE_LAYER), UF_err_layer_status);
  ASSERT_EQ(UF_LAYER_set_all_but_work(UF_LAYER_INACTIVE_LAYER), 0);
  UF_LAYER_ask_status(1, &status);
  EXPECT_EQ(status, UF_LAYER_INACTIVE_LAYER);
  UF_LAYER_ask_status(5, &status);
  EXPECT_EQ(status, UF_LAYER_WORK_LAYER);
  EXPECT_EQ(UF_LAYER_ask_status(257, &status), UF_err_layer_invalid);
}

TEST(Layers, CategoriesHaveUniqueNamesAndEditableMasks) {
  kxtest::fresh_session();
  UF_LAYER_category_info_t info{};
  std::strcpy(info.name, "ELEC");
  std::strcpy(info.descr, "electrodes");
  info.layer_mask[9] = TRUE;
  tag_t cat = NULL_TAG;
  ASSERT_EQ(UF_LAYER_create_category(&info, &cat), 0);
  EXPECT_EQ(UF_LAYER_create_category(&info, &cat), UF_err_category_exists);
  tag_t found = NULL_TAG;
  ASSERT_EQ(UF_LAYER_ask_category_tag("elec", &found), 0);
  EXPECT_EQ(found, cat);
  logical mask[256] = {};
  mask[20] = TRUE;
  ASSERT_EQ(UF_LAYER_edit_category_layer(cat, mask), 0);
  UF_LAYER_category_info_t back{};
  ASSERT_EQ(UF_LAYER_ask_category_info(cat, &back), 0);
  EXPECT_FALSE(back.layer_mask[9]);
  EXPECT_TRUE(back.layer_mask[20]);
  EXPECT_STREQ(back.descr, "electrodes");
}

TEST(Layers, TheDumpShowsACategorysLayersAsRanges) {
  const struct {
    std::vector<int> layers;
    const char* shown;
  } cases[] = {
      {{5}, "layers=5\n"},
      {{3, 5, 6, 7}, "layers=3,5-7\n"},
      {{}, "layers=none\n"},
      {{1, 256}, "layers=1,256\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    kxtest::fresh_session();
    UF_LAYER_category_info_t info{};
    std::snprintf(info.name, sizeof info.name, "C%d", ++n);
    for (int layer : c.layers) info.layer_mask[layer - 1] = TRUE;
    tag_t cat = NULL_TAG;
    ASSERT_EQ(UF_LAYER_create_category(&info, &cat), 0);
    std::string dump = kx::dump_part(kx::session().part(UF_PART_ask_display_part()));
    EXPECT_NE(dump.find(std::string("    category ") + c.shown), std::string::npos) << dump;
  }
}

TEST(Undo, RestoresObjectsAttributesNamesLayersAndDeletions) {
  kxtest::fresh_session();
  tag_t a = add_object(UF_point_type, "KEEP");
  UF_ATTR_assign(a, "N", int_value(1));
  UF_UNDO_mark_id_t mark;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "before", &mark), 0);

  tag_t b = add_object();
  UF_ATTR_assign(a, "N", int_value(2));
  UF_OBJ_set_name(a, "CHANGED");
  UF_OBJ_set_layer(a, 77);
  UF_LAYER_set_status(9, UF_LAYER_WORK_LAYER);
  tag_t doomed = a;

  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  EXPECT_EQ(UF_OBJ_ask_status(b), UF_OBJ_DELETED);
  UF_ATTR_value_t v;
  UF_ATTR_read_value(a, "N", UF_ATTR_integer, &v);
  EXPECT_EQ(v.value.integer, 1);
  char name[UF_OBJ_NAME_BUFSIZE];
  UF_OBJ_ask_name(a, name);
  EXPECT_STREQ(name, "KEEP");
  UF_OBJ_disp_props_t p;
  UF_OBJ_ask_display_properties(a, &p);
  EXPECT_EQ(p.layer, 1);
  int work = 0;
  UF_LAYER_ask_work_layer(&work);
  EXPECT_EQ(work, 1);

  // A deletion undone brings the object back under its tag.
  UF_OBJ_delete_object(doomed);
  ASSERT_EQ(UF_UNDO_undo_to_last_mark(), 0);
  EXPECT_EQ(UF_OBJ_ask_status(doomed), UF_OBJ_ALIVE);
}

TEST(Undo, NextVisibleMarkSkipsInvisibleOnesAndUnknownMarksFail) {
  kxtest::fresh_session();
  UF_UNDO_mark_id_t vis, invis;
  UF_UNDO_set_mark(UF_UNDO_visible, "v", &vis);
  tag_t a = add_object();
  UF_UNDO_set_mark(UF_UNDO_invisible, nullptr, &invis);
  tag_t b = add_object();
  ASSERT_EQ(UF_UNDO_undo_to_next_vis_mark(), 0);
  EXPECT_EQ(UF_OBJ_ask_status(a), UF_OBJ_DELETED);
  EXPECT_EQ(UF_OBJ_ask_status(b), UF_OBJ_DELETED);
  logical exists = TRUE;
  UF_UNDO_ask_mark_exist(invis, nullptr, &exists);
  EXPECT_FALSE(exists);
  EXPECT_EQ(UF_UNDO_undo_to_mark(12345, nullptr), UF_err_undo_mark_invalid);
}

// Each mark keeps only what changed after it, so undoing across several
// marks, after a middle mark was deleted, or twice to the same mark must
// still give back the part exactly as it was at the mark.
TEST(Undo, EveryMarkGivesBackItsPartAcrossLaterMarksDeletedMarksAndRepeats) {
  kxtest::fresh_session();
  auto dump = [] { return kx::dump_part(kx::session().part(UF_PART_ask_display_part())); };
  tag_t a = add_object(UF_point_type, "A");
  tag_t b = add_object(UF_line_type, "B");
  tag_t c = add_object(UF_line_type);
  UF_ATTR_assign(a, "N", int_value(1));

  UF_UNDO_mark_id_t m1, m2, m3;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "m1", &m1), 0);
  std::string at_m1 = dump();
  UF_ATTR_assign(a, "N", int_value(2));
  UF_OBJ_delete_object(b);
  tag_t d = add_object(UF_point_type, "D");
  UF_LAYER_set_status(40, UF_LAYER_INACTIVE_LAYER);

  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_invisible, "m2", &m2), 0);
  UF_ATTR_assign(a, "N", int_value(3));   // changed under two marks
  UF_OBJ_set_layer(a, 12);
  UF_OBJ_delete_object(c);
  UF_OBJ_delete_object(d);                 // made after m1, gone after m2
  tag_t e = add_object(UF_point_type, "E");

  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "m3", &m3), 0);
  std::string at_m3 = dump();
  UF_OBJ_set_name(e, "E2");
  UF_ATTR_assign(e, "S", str_value("x"));
  UF_LAYER_set_status(9, UF_LAYER_WORK_LAYER);

  // Deleting the middle mark hands its changes to m1.
  ASSERT_EQ(UF_UNDO_delete_mark(m2, nullptr), 0);
  ASSERT_EQ(UF_UNDO_undo_to_mark(m3, nullptr), 0);
  EXPECT_EQ(dump(), at_m3);
  UF_OBJ_delete_object(a);
  ASSERT_EQ(UF_UNDO_undo_to_mark(m3, nullptr), 0);
  EXPECT_EQ(dump(), at_m3) << "a second undo to the same mark";

  // A part made after m1 is left as it is; the work part comes back.
  tag_t later = NULL_TAG;
  ASSERT_EQ(UF_PART_new("later.prt", 1, &later), 0);
  tag_t in_later = add_object(UF_point_type, "LATER");
  ASSERT_EQ(UF_UNDO_undo_to_mark(m1, nullptr), 0);
  EXPECT_EQ(dump(), at_m1);
  EXPECT_EQ(UF_OBJ_ask_status(in_later), UF_OBJ_ALIVE);
  EXPECT_EQ(UF_OBJ_ask_status(e), UF_OBJ_DELETED);
  logical exists = TRUE;
  UF_UNDO_ask_mark_exist(m3, nullptr, &exists);
  EXPECT_FALSE(exists);

  // The mark stays: new changes are undone to it again.
  UF_OBJ_set_name(a, "AGAIN");
  UF_OBJ_delete_object(c);
  ASSERT_EQ(UF_UNDO_undo_to_last_mark(), 0);
  EXPECT_EQ(dump(), at_m1);
  tag_t t = NULL_TAG;
  ASSERT_EQ(UF_OBJ_cycle_by_name("b", &t), 0);
  EXPECT_EQ(t, b) << "a restored object is found by name again";
}

TEST(Session, InitialisationNestsAndMemoryComesBack) {
  kxtest::fresh_session();
  int depth = kx::session().init_depth;
  UF_initialize();
  UF_initialize();
  UF_terminate();
  EXPECT_EQ(kx::session().init_depth, depth + 1);
  UF_terminate();
  char* rel = nullptr;
  ASSERT_EQ(UF_get_release(&rel), 0);
  EXPECT_STREQ(rel, "NX V12.0.2.9");
  UF_free(rel);
  int module = 0;
  UF_ask_application_module(&module);
  EXPECT_EQ(module, UF_APP_MODELING);
  int err = -1;
  void* p = UF_allocate_memory(16, &err);
  EXPECT_EQ(err, 0);
  p = UF_reallocate_memory(p, 4096, &err);
  EXPECT_EQ(err, 0);
  UF_free(p);
}

TEST(Session, InjectedFaultFailsTheNthCallOnly) {
  kxtest::fresh_session();
  tag_t a = add_object();
  kx_fail_call("UF_OBJ_set_color", 2, UF_err_fault_injected);
  EXPECT_EQ(UF_OBJ_set_color(a, 3), 0);
  EXPECT_EQ(UF_OBJ_set_color(a, 4), UF_err_fault_injected);
  EXPECT_EQ(UF_OBJ_set_color(a, 5), 0);
  UF_OBJ_disp_props_t p;
  UF_OBJ_ask_display_properties(a, &p);
  EXPECT_EQ(p.color, 5);
}

TEST(Session, SeveralFaultsOnOneCallEachFailTheirOwnCall) {
  kxtest::fresh_session();
  tag_t a = add_object();
  kx_fail_call("UF_OBJ_set_color", 0, 0);
  for (int nth : {1, 2, 4}) kx_fail_call("UF_OBJ_set_color", nth, UF_err_fault_injected);
  const int want[] = {UF_err_fault_injected, UF_err_fault_injected, 0, UF_err_fault_injected, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(UF_OBJ_set_color(a, 10 + i), want[i]) << "call " << i + 1;
  EXPECT_EQ(kx_fault_calls_seen("UF_OBJ_set_color"), 5);
}

}  // namespace
