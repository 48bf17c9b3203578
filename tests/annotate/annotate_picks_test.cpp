// The annotation library's routines that ask the host: curve picks, the
// solids of layers, the box of what a view shows.
#include <gtest/gtest.h>

#include <string>

#include "annotate.h"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "ui/driver.hpp"

namespace {

// Makes a line on the X axis and names it, since the answer scripts pick objects by name. The
// check is an EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
tag_t line_from(double x0, double x1, const char* name) {
  UF_CURVE_line_t l = {{x0, 0, 0}, {x1, 0, 0}};
  tag_t line = NULL_TAG;
  EXPECT_EQ(UF_CURVE_create_line(&l, &line), 0);
  UF_OBJ_set_name(line, name);
  return line;
}

TEST(AnnotatePicks, CurvesOnlyAndUnhighlighted) {
  struct Row {
    const char* what;
    const char* answers;
    int result;
    int count;
  } rows[] = {
      {"two lines picked; the block is refused", "pick name=L1; name=L2; name=BOX\n", 1, 2},
      {"cancel", "cancel\n", 0, 0},
      {"back", "back\n", 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    kxtest::fresh_session();
    line_from(0, 10, "L1");
    line_from(20, 30, "L2");
    tag_t box = kxfix::block(0, 0, 0, 5, 5, 5);
    UF_OBJ_set_name(box, "BOX");
    kx::use_answers_text(r.answers, "answers.txt");
    // Both outputs start at values no correct call leaves behind, so the cancel and back rows
    // prove that the routine itself writes a null pointer and a zero count.
    tag_t* curves = reinterpret_cast<tag_t*>(1);
    int count = -1;
    EXPECT_EQ(MY_select_curves("curves", &curves, &count), r.result);
    EXPECT_EQ(count, r.count);
    for (int i = 0; i < count; ++i) {
      int type = 0, subtype = 0;
      UF_OBJ_ask_type_and_subtype(curves[i], &type, &subtype);
      EXPECT_EQ(type, UF_line_type);
      UF_OBJ_disp_props_t props;
      ASSERT_EQ(UF_OBJ_ask_display_properties(curves[i], &props), 0);
      EXPECT_EQ(props.highlight_status, 0);
    }
    // The array is the caller's to free after a result of 1; otherwise there is none, and the
    // pointer must be null.
    if (r.result) {
      UF_free(curves);
    } else {
      EXPECT_EQ(curves, nullptr);
    }
  }
}

TEST(AnnotatePicks, VisibleSolidsOfLayers) {
  kxtest::fresh_session();
  tag_t a = kxfix::block(0, 0, 0, 1, 1, 1);
  tag_t b = kxfix::block(2, 0, 0, 1, 1, 1);
  tag_t hidden = kxfix::block(4, 0, 0, 1, 1, 1);
  tag_t c = kxfix::block(6, 0, 0, 1, 1, 1);
  tag_t sheet = NULL_TAG;
  // The sheet is taken from the +Z face of c but moved to layer 5, so that layer holds b, a
  // blanked solid and a sheet, of which b alone may be returned.
  ASSERT_EQ(UF_MODL_extract_face(kxfix::face_facing(c, 0, 0, 1), 0, &sheet), 0);
  UF_OBJ_set_layer(a, 3);
  UF_OBJ_set_layer(b, 5);
  UF_OBJ_set_layer(hidden, 5);
  UF_OBJ_set_blank_status(hidden, UF_OBJ_BLANKED);
  UF_OBJ_set_layer(c, 240);
  UF_OBJ_set_layer(sheet, 5);
  struct Row {
    const char* what;
    int first, last;
    int count;
    tag_t expect[3];
  } rows[] = {
      {"3 to 5: layer order, the blanked body and the sheet left out", 3, 5, 2, {a, b}},
      {"one layer", 240, 240, 1, {c}},
      {"an empty range gives no array", 10, 20, 0, {}},
      {"last below first", 5, 3, 0, {}},
  };
  for (const Row& r : rows) {
    tag_t* solids = nullptr;
    int count = -1;
    // The result is 1 for empty and reversed ranges too, so callers must look at the count.
    // Stopping on a wrong count also keeps the loop below within the three entries of expect.
    ASSERT_EQ(get_elec_layer_soli(r.first, r.last, &solids, &count), 1) << r.what;
    ASSERT_EQ(count, r.count) << r.what;
    for (int i = 0; i < count; ++i) EXPECT_EQ(solids[i], r.expect[i]) << r.what;
    if (count == 0) {
      EXPECT_EQ(solids, nullptr) << r.what;
    }
    if (solids) UF_free(solids);
  }
  // The solids come in the order of the list, not of layer numbers: 240 gives c, then 3 gives a.
  // The 5 stands after the 0, so b is not returned.
  const int list[4] = {240, 3, 0, 5};  // the list ends at its first 0
  tag_t* solids = nullptr;
  int count = 0;
  ASSERT_EQ(get_mr_layer_soli(list, &solids, &count), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(solids[0], c);
  EXPECT_EQ(solids[1], a);
  UF_free(solids);
}

}  // namespace
