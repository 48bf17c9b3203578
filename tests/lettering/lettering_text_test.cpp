// The text rules of the insert lettering: the next text after an apply,
// upper-casing that keeps two-byte characters, the rotation types' angles;
// a component's solid: its part's name, its placement and the work part.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "insert_lettering_text.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_assem.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

TEST(NextText, LettersStepNumbersCountUpAndKeepTheirWidth) {
  struct Case {
    const char *text;
    int result;
    const char *next;
  };
  const Case cases[] = {
      {"A9", NEXT_TEXT_MADE, "A10"},
      {"A09", NEXT_TEXT_MADE, "A10"},
      {"A009", NEXT_TEXT_MADE, "A010"},
      {"A99", NEXT_TEXT_MADE, "A100"},
      {"7", NEXT_TEXT_MADE, "8"},
      {"B1-0099999", NEXT_TEXT_MADE, "B1-0100000"},
      {"A", NEXT_TEXT_MADE, "B"},
      {"Ay", NEXT_TEXT_MADE, "Az"},
      {"AZ", NEXT_TEXT_AFTER_Z, "AZ"},
      {"az", NEXT_TEXT_AFTER_Z, "az"},
      {"A#", NEXT_TEXT_KEPT, "A#"},
      {"", NEXT_TEXT_KEPT, ""},
      {"A12345678", NEXT_TEXT_TOO_LONG, "A12345678"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    char text[LETTERING_TEXT_BUFSIZE];
    std::strcpy(text, c.text);
    EXPECT_EQ(kz_text_next(text, sizeof text), c.result);
    EXPECT_STREQ(text, c.next);
  }
  // A number that grows a digit no longer fitting the buffer is refused.
  char tight[4] = "A99";
  EXPECT_EQ(kz_text_next(tight, sizeof tight), NEXT_TEXT_TOO_LONG);
  EXPECT_STREQ(tight, "A99");
}

TEST(UpperCase, OnlyAsciiLettersChange) {
  std::string mixed = kxtest::gbk("a9-镶件b");
  std::string want = kxtest::gbk("A9-镶件B");
  std::string text = mixed;
  lettering_upper_ascii(&text[0]);
  EXPECT_EQ(text, want);
}

TEST(RotationType, FourFixedAnglesAndTheTypedOne) {
  const double expected[] = {0, 90, 180, 270};
  for (int type = 0; type < 4; ++type) EXPECT_EQ(rotation_type_angle(type, 33.0), expected[type]);
  EXPECT_EQ(rotation_type_angle(4, 33.0), 33.0);
  EXPECT_EQ(rotation_type_angle(7, 12.5), 12.5);
}

// ---- component mode: a solid of a component part, placed by its occurrence

// An assembly whose component (a 60 x 40 x 20 block at its own origin) is
// placed at (200, 100, 0) turned a quarter about Z; the block body of the
// component part is *insert, a block of the assembly itself *plate.
class ComponentSolid : public ::testing::Test {
 protected:
  void SetUp() override {
    top = kxtest::fresh_session(dir.file("mould.prt"));
    insert = block(60, 40, 20, "LETTER_INSERT");
    ASSERT_EQ(UF_PART_export(dir.file("insert.prt").c_str(), 1, &insert), 0);
    ASSERT_EQ(UF_OBJ_delete_object(insert), 0);
    plate = block(300, 200, 30, "MOULD_PLATE");
    double origin[3] = {200, 100, 0}, quarter[6] = {0, 1, 0, -1, 0, 0};
    tag_t instance = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_ASSEM_add_part_to_assembly(top, dir.file("insert.prt").c_str(), nullptr, nullptr, origin, quarter, -1,
                                            &instance, &status),
              0);
    UF_PART_free_load_status(&status);
    tag_t child = UF_ASSEM_ask_child_of_instance(instance);
    insert = UF_OBJ_cycle_objs_in_part(child, UF_solid_type, NULL_TAG);
    ASSERT_NE(insert, NULL_TAG);
  }
  static tag_t block(double dx, double dy, double dz, const char *name) {
    char a[32], b[32], c[32];
    snprintf(a, sizeof a, "%g", dx);
    snprintf(b, sizeof b, "%g", dy);
    snprintf(c, sizeof c, "%g", dz);
    char *edges[3] = {a, b, c};
    double corner[3] = {0, 0, 0};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    UF_OBJ_set_name(body, name);
    return body;
  }
  kxtest::TempDir dir;
  tag_t top = NULL_TAG, insert = NULL_TAG, plate = NULL_TAG;
};

TEST_F(ComponentSolid, PlacementsCarryTheAssemblyIntoTheComponentsPart) {
  char name[64];
  lettering_component_part_name(insert, name, sizeof name);
  EXPECT_STREQ(name, "insert") << "the bare name of the component's part file";
  lettering_component_part_name(plate, name, sizeof name);
  EXPECT_STREQ(name, "") << "a solid of the displayed part has no component part";

  double placement[12], inverse[12];
  ASSERT_TRUE(lettering_component_placement(insert, placement));
  lettering_invert_rigid(placement, inverse);
  struct Case {
    const char *what;
    double assembly[3];
    double part[3];
    int point;
  } cases[] = {
      {"the top face's middle", {180, 130, 20}, {30, 20, 20}, 1},
      {"the component's origin", {200, 100, 0}, {0, 0, 0}, 1},
      {"the assembly's +Y is the part's +X", {0, 1, 0}, {1, 0, 0}, 0},
      {"the assembly's +X is the part's -Y", {1, 0, 0}, {0, -1, 0}, 0},
  };
  for (const Case &c : cases) {
    double to_part[3], back[3];
    if (c.point) lettering_map_point(inverse, c.assembly, to_part);
    else lettering_map_direction(inverse, c.assembly, to_part);
    if (c.point) lettering_map_point(placement, to_part, back);
    else lettering_map_direction(placement, to_part, back);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(to_part[k], c.part[k], 1e-9) << c.what;
      EXPECT_NEAR(back[k], c.assembly[k], 1e-9) << c.what << ": and back";
    }
  }

  // A placement in the assembly (a move to the site) followed by the
  // component's inverse lands in the part: the composition's order matters.
  double to_site[12] = {1, 0, 0, 180, 0, 1, 0, 130, 0, 0, 1, 20}, origin[3] = {0, 0, 0}, at[3];
  component_transform_to_part(insert, to_site);
  lettering_map_point(to_site, origin, at);
  EXPECT_NEAR(at[0], 30, 1e-9);
  EXPECT_NEAR(at[1], 20, 1e-9);
  EXPECT_NEAR(at[2], 20, 1e-9);
  double unchanged[12] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7};
  component_transform_to_part(plate, unchanged);
  EXPECT_EQ(unchanged[3], 5) << "a solid without an occurrence leaves the transform";
}

TEST_F(ComponentSolid, EnteringTheComponentMakesItsPartTheWorkPartUntilLeft) {
  tag_t work = NULL_TAG;
  EXPECT_FALSE(lettering_enter_component(plate, &work)) << "no occurrence: nothing changes";
  EXPECT_EQ(UF_ASSEM_ask_work_part(), top);
  tag_t insert_part = NULL_TAG;
  ASSERT_EQ(UF_OBJ_ask_owning_part(insert, &insert_part), 0);
  ASSERT_TRUE(lettering_enter_component(insert, &work));
  EXPECT_EQ(work, top) << "the work part before is remembered";
  EXPECT_EQ(UF_ASSEM_ask_work_part(), insert_part);
  EXPECT_NE(UF_ASSEM_ask_work_occurrence(), NULL_TAG);
  lettering_leave_component(work);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), top);
  EXPECT_EQ(UF_ASSEM_ask_work_occurrence(), NULL_TAG);
}

}  // namespace
