// Picks, the visible solids, the question box, the grid, the block between
// absolute corners, the face measures, coordinate systems, the layout "L1"
// and the view family, on real bodies with scripted answers.
#include <strings.h>

#include <cmath>
#include <cstring>

#include "kx_fault.h"
#include "frame_fixture.hpp"
#include "my_func.h"
#include "ui/driver.hpp"
#include "uf.h"
#include "uf_csys.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

// Each test drives the MY_ functions and their neighbours on bodies made in the fixture's part and
// checks what comes out: return values, output arguments, message boxes through messages() and the
// listing window through listing(). User input is scripted with answers() before the call that
// asks for it. Failures are forced with kx_fail_call(), which has to be armed before the call
// under test. Several tests compare objects_in_part() before and after, so a temporary object left
// behind fails them.
struct Picks : frametest::FrameTest {
  // A block body between two corners, named.
  tag_t block(const char* name, double x0, double y0, double z0, double dx, double dy, double dz) {
    double corner[3] = {x0, y0, z0};
    std::string l[3] = {std::to_string(dx), std::to_string(dy), std::to_string(dz)};
    // The lengths go in as text, 10 becoming "10.000000". The pointers reach into l, so l has to
    // outlive the create call.
    char* len[3] = {&l[0][0], &l[1][0], &l[2][0]};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    // EXPECT and not ASSERT, because a fatal gtest assertion cannot stand in a function that
    // returns a value. After a failure the function goes on and may return NULL_TAG.
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    if (name) UF_OBJ_set_name(body, name);
    return body;
  }
  void answers(const std::string& text) { kx::use_answers_text(text, "answers"); }
  int highlighted(tag_t obj) {
    UF_OBJ_disp_props_t p;
    UF_OBJ_ask_display_properties(obj, &p);
    return p.highlight_status;
  }
  std::string everything() const {
    std::string out;
    for (const auto& e : kx::session().transcript.entries()) out += "[" + e.kind + "] " + e.text + "\n";
    return out;
  }
  int objects_in_part() {
    int n = 0;
    // The walk starts from NULL_TAG and ends when NULL_TAG comes back. Anything the cycle returns
    // is counted, not only bodies.
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) ++n;
    return n;
  }
};

TEST_F(Picks, SingleSolidTellsOnlyAPickFromTheRest) {
  tag_t b1 = block("B1", 0, 0, 0, 10, 10, 10);
  struct Case { const char* answer; int result; tag_t solid; };
  const Case cases[] = {
      {"pick name=B1\n", 1, b1}, {"back\n", 0, NULL_TAG}, {"cancel\n", 0, NULL_TAG}, {"ok\n", 0, NULL_TAG}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    answers(c.answer);
    tag_t solid = 99;
    EXPECT_EQ(MY_select_single_solid(&solid, "pick"), c.result) << kx::driver_failure() << "\n" << everything();
    if (c.result) {
      EXPECT_EQ(solid, c.solid);
      // The pick must not leave its highlight on the body.
      EXPECT_EQ(highlighted(b1), 0);
    }
    // An answer left over would mean that the selection never asked for it.
    EXPECT_EQ(kx::unused_answers(), "");
  }
}

TEST_F(Picks, SeveralSolidsOnOkOnly) {
  tag_t b1 = block("B1", 0, 0, 0, 10, 10, 10), b2 = block("B2", 20, 0, 0, 10, 10, 10);
  // One answer line holds both picks, and the result is expected in the order picked.
  answers("pick name=B1; name=B2\n");
  tag_t* solids = nullptr;
  int count = -1;
  ASSERT_EQ(MY_select_solids(&solids, &count, "pick"), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(solids[0], b1);
  EXPECT_EQ(solids[1], b2);
  EXPECT_EQ(highlighted(b1) + highlighted(b2), 0);
  // The array belongs to the caller and is released with UF_free().
  UF_free(solids);
  for (const char* a : {"back\n", "cancel\n"}) {
    answers(a);
    // Pointer and count start with wrong values, so the checks below prove that the function
    // clears both when nothing is chosen. The pointer is a mere marker and must not be read or
    // freed.
    solids = reinterpret_cast<tag_t*>(1);
    count = 5;
    EXPECT_EQ(MY_select_solids(&solids, &count, "pick"), 0);
    EXPECT_EQ(solids, nullptr);
    EXPECT_EQ(count, 0);
  }
}

TEST_F(Picks, VisibleSolidsSkipBlankedSheetsAndHiddenLayers) {
  tag_t* solids = reinterpret_cast<tag_t*>(1);
  int count = -1;
  // An empty part counts as success: the result is 1 with a count of 0 and a null array, so a
  // caller has to look at the count as well.
  EXPECT_EQ(MY_select_screen_view_soli(&solids, &count), 1);   // nothing at all
  EXPECT_EQ(count, 0);
  EXPECT_EQ(solids, nullptr);

  tag_t shown = block("SHOWN", 0, 0, 0, 10, 10, 10);
  tag_t blanked = block("BLANKED", 20, 0, 0, 10, 10, 10);
  UF_OBJ_set_blank_status(blanked, UF_OBJ_BLANKED);
  tag_t hidden = block("HIDDEN", 40, 0, 0, 10, 10, 10);
  UF_OBJ_set_layer(hidden, 5);
  UF_LAYER_set_status(5, UF_LAYER_INACTIVE_LAYER);
  tag_t selectable = block("SELECTABLE", 60, 0, 0, 10, 10, 10);
  UF_OBJ_set_layer(selectable, 7);
  UF_LAYER_set_status(7, UF_LAYER_ACTIVE_LAYER);
  tag_t high = block("HIGH", 80, 0, 0, 10, 10, 10);
  // No status is set here for layer 256, yet the body on it is expected to be left out.
  UF_OBJ_set_layer(high, 256);
  uf_list_p_t faces = nullptr;
  UF_MODL_ask_body_faces(shown, &faces);
  tag_t face = NULL_TAG, sheet = NULL_TAG;
  UF_MODL_ask_list_item(faces, 0, &face);
  UF_MODL_delete_list(&faces);
  // The sheet is peeled from a face of the visible block, which gives the part a body that is not
  // a solid.
  ASSERT_EQ(UF_MODL_surface_peel_copy(face, 0, &sheet), 0);

  ASSERT_EQ(MY_select_screen_view_soli(&solids, &count), 1);
  // Six bodies exist by now: five blocks and the sheet. Blanked, hidden, high and sheet drop out,
  // which leaves two, in the order they were made.
  ASSERT_EQ(count, 2);
  EXPECT_EQ(solids[0], shown);
  EXPECT_EQ(solids[1], selectable);
  UF_free(solids);

}

TEST_F(Picks, QuestionBoxAnswersYesOnly) {
  struct Case { const char* answer; int result; };
  // No and cancel both give 0, so a caller cannot tell them apart.
  const Case cases[] = {{"button yes\n", 1}, {"button no\n", 0}, {"cancel\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    answers(c.answer);
    EXPECT_EQ(MY_ask_yes_back_no("go on?"), c.result);
  }
  answers("button back\n");   // not shown: a person could not press it
  EXPECT_EQ(MY_ask_yes_back_no("go on?"), 0);
}

TEST_F(Picks, GridOffAndTemporaryPointChangeNothingInThePart) {
  UF_DISP_grid_t grid;
  ASSERT_EQ(UF_DISP_ask_grid_parameters(1, &grid), 0);
  // The grid is switched on first; otherwise the check after MY_set_grid_off() could pass without
  // the call doing anything.
  grid.show_grid = TRUE;
  UF_DISP_set_grid_parameters(1, &grid);
  MY_set_grid_off();
  UF_DISP_ask_grid_parameters(1, &grid);
  EXPECT_FALSE(grid.show_grid);
  MY_set_grid_off();   // already off
  tag_t work = NULL_TAG;
  UF_VIEW_ask_work_view(&work);   // the part's views exist from here on
  int before = objects_in_part();
  const double p[3] = {1, 2, 3};
  MY_disp_temp_point(p);
  EXPECT_EQ(objects_in_part(), before);
  EXPECT_EQ(listing(), "");
}

TEST_F(Picks, BlockBetweenAbsoluteCornersUnderARotatedWcs) {
  // A WCS turned about Z and moved: the block still follows the absolute axes.
  const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, origin[3] = {5, 5, 5};
  tag_t m = NULL_TAG, csys = NULL_TAG, wcs_before = NULL_TAG, wcs_after = NULL_TAG;
  ASSERT_EQ(UF_CSYS_create_matrix(turned, &m), 0);
  ASSERT_EQ(UF_CSYS_create_csys(origin, m, &csys), 0);
  ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
  UF_CSYS_ask_wcs(&wcs_before);
  const double lo[3] = {1, 2, 3}, hi[3] = {11, 22, 33};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  ASSERT_EQ(MY_create_box_abs(&feature, lo, hi), 1);
  UF_CSYS_ask_wcs(&wcs_after);
  EXPECT_EQ(wcs_after, wcs_before);
  ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
  // The sides are 10, 20 and 30 long. Laid along the turned axes from the same corner, the block
  // would run from 1 to -19 in X and from 2 to 12 in Y, so this box tells the two cases apart.
  const double expected[6] = {1, 2, 3, 11, 22, 33};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], expected[i], 1e-6) << i;
  EXPECT_EQ(listing(), "");

  int before = objects_in_part();
  // Both corners have X = 1, so one side has length zero. The call must refuse with its own
  // message and leave no object behind.
  const double flat_hi[3] = {1, 22, 33};
  EXPECT_EQ(MY_create_box_abs(&feature, lo, flat_hi), 0);
  EXPECT_EQ(objects_in_part(), before);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "create_box_01");

  kx_fail_call("UF_MODL_create_block1", 1, 9003);
  // The box from the flat block is cleared, so that the size of 1 below counts only the new one.
  clear_shown();
  EXPECT_EQ(MY_create_box_abs(&feature, lo, hi), 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "create_box_02");
  tag_t wcs_end = NULL_TAG;
  UF_CSYS_ask_wcs(&wcs_end);
  // The WCS must also be the same one after a failed create.
  EXPECT_EQ(wcs_end, wcs_before);
}

TEST_F(Picks, FaceAreaAndMidPointNormal) {
  tag_t b = block("B", 0, 0, 0, 10, 20, 30);
  uf_list_p_t faces = nullptr;
  ASSERT_EQ(UF_MODL_ask_body_faces(b, &faces), 0);
  int n = 0;
  UF_MODL_ask_list_count(faces, &n);
  ASSERT_EQ(n, 6);
  int before = objects_in_part();
  double total = 0;
  for (int i = 0; i < n; ++i) {
    tag_t f = NULL_TAG;
    UF_MODL_ask_list_item(faces, i, &f);
    double area = 0, point[3], normal[3];
    ASSERT_EQ(MY_ask_face_area(f, &area), 1);
    total += area;
    ASSERT_EQ(MY_ask_face_mid_point_normal(f, point, normal), 1);
    // The mid point of a block face is the centre of its side.
    const double centre[3] = {5, 10, 15};
    double off = 0;
    for (int k = 0; k < 3; ++k) off += (point[k] - centre[k]) * normal[k];
    // For the side at X = 10 the point is (10, 10, 15) and the normal (1, 0, 0), so off is 5 and
    // the right side is 1 * 5. The absolute value lets the opposite side, with its normal
    // reversed, pass the same formula.
    EXPECT_NEAR(std::fabs(off), std::fabs(normal[0]) * 5 + std::fabs(normal[1]) * 10 + std::fabs(normal[2]) * 15,
                1e-6);
    EXPECT_NEAR(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2], 1.0, 1e-9);
  }
  UF_MODL_delete_list(&faces);
  // The sides add up to 2 * (200 + 600 + 300) = 2200.
  EXPECT_NEAR(total, 2 * (10 * 20 + 20 * 30 + 10 * 30), 1e-3);
  EXPECT_EQ(objects_in_part(), before);   // the temporary sheets are gone

  // A failed measurement gives no area, reported and counted with the run's
  // failed calls (no made-up area a caller would sort by); the sheet is
  // still deleted.
  UF_MODL_ask_body_faces(b, &faces);
  tag_t f = NULL_TAG;
  UF_MODL_ask_list_item(faces, 0, &f);
  UF_MODL_delete_list(&faces);
  kx_fail_call("UF_MODL_ask_mass_props_3d", 1, 9004);
  // The failure counter is a running total, so only the difference across the call is compared.
  const int failures_before = MY_reported_call_failures();
  // Starts at -1, so the 0.0 checked below must have been written by the failing call.
  double area = -1;
  EXPECT_EQ(MY_ask_face_area(f, &area), 0);
  EXPECT_EQ(area, 0.0);
  EXPECT_EQ(MY_reported_call_failures() - failures_before, 1);
  EXPECT_EQ(objects_in_part(), before);
  double point[3], normal[3];
  EXPECT_EQ(MY_ask_face_mid_point_normal(add_object(), point, normal), 0);
}

TEST_F(Picks, CoordinateSystemPointsAndRecord) {
  const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, origin[3] = {10, 20, 30};
  tag_t m = NULL_TAG, csys = NULL_TAG;
  ASSERT_EQ(UF_CSYS_create_matrix(turned, &m), 0);
  ASSERT_EQ(UF_CSYS_create_csys(origin, m, &csys), 0);
  const double p[3] = {11, 25, 33};
  double out[3];
  ASSERT_EQ(abs_to_wcsr(csys, p, out), 1);
  // p minus the origin is (1, 5, 3). Its products with the axes (0, 1, 0), (-1, 0, 0) and (0, 0,
  // 1) give 5, -1 and 3.
  EXPECT_NEAR(out[0], 5, 1e-12);
  EXPECT_NEAR(out[1], -1, 1e-12);
  EXPECT_NEAR(out[2], 3, 1e-12);
  math_csys_record rec;
  ASSERT_EQ(get_wcs_math_csys_dat(csys, &rec), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rec.origin[i], origin[i]);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(rec.matrix[i], turned[i], 1e-12);
  EXPECT_TRUE(messages().empty());

  tag_t not_csys = add_object();
  EXPECT_EQ(abs_to_wcsr(not_csys, p, out), 0);
  EXPECT_EQ(get_wcs_math_csys_dat(not_csys, &rec), 0);
  ASSERT_EQ(messages().size(), 2u);
  // Each function reports a wrong tag in one box of its own, so two failed calls leave two
  // messages in call order.
  EXPECT_EQ(messages()[0], "abs_to_wcsr_01");
  EXPECT_EQ(messages()[1], "get_wcs_math_csys_dat_01");
}

TEST_F(Picks, LayoutL1) {
  char names[1][UF_OBJ_NAME_BUFSIZE] = {"TOP"};
  char layout[UF_OBJ_NAME_BUFSIZE], view[UF_OBJ_NAME_BUFSIZE];
  ASSERT_EQ(uc6466(layout, view), 0);
  ASSERT_EQ(strcasecmp(layout, "L1"), 0) << layout;   // a new part shows L1
  MY_open_layout_L1();
  uc6466(layout, view);
  EXPECT_EQ(strcasecmp(layout, "L1"), 0) << layout;
  EXPECT_EQ(listing(), "");   // nothing opened, nothing failed
  ASSERT_EQ(uc6460("OTHER", UF_VIEW_LAYOUT_SINGLE, names, UF_VIEW_LAYOUT_FIT, 1.0), 0) << everything();
  uc6466(layout, view);
  // Makes sure another layout is really shown; without that the next call would again have nothing
  // to switch.
  ASSERT_STREQ(layout, "OTHER");
  MY_open_layout_L1();
  uc6466(layout, view);
  EXPECT_EQ(strcasecmp(layout, "L1"), 0) << layout;
  EXPECT_EQ(listing(), "");
}

// Counts every view that bears one of the six family names. Two views with the same name count
// twice, so a total of 6 after a second run also shows that no duplicate was made.
int family_views_in_part() {
  int n = 0;
  for (const char* name : {"positive_iso", "reve_iso", "reve_s", "reve_s_r", "reve_f", "reve_f_r"}) {
    tag_t t = NULL_TAG;
    // The call moves t on by itself, and t has to start at NULL_TAG for each name. Objects of
    // other types can bear the name too, hence the type check.
    while (UF_OBJ_cycle_by_name(name, &t) == 0 && t != NULL_TAG) {
      int type = 0, subtype = 0;
      UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
      if (type == UF_view_type) ++n;
    }
  }
  return n;
}

TEST_F(Picks, ViewFamilyIsMadeOnceAndKeepsExistingViews) {
  // A "reve_s" of the user's own orientation is kept as it is.
  ASSERT_EQ(uc6464("", "", "FRONT"), 0);
  // Saves the view under a family name before the family is made, so one of the six names is
  // already taken. Its matrix is kept for comparison.
  ASSERT_EQ(uc6450("", "reve_s", 0, 0), 0);
  double kept[9];
  ASSERT_EQ(uc6433("reve_s", kept), 0);
  char layout[UF_OBJ_NAME_BUFSIZE], view_before[UF_OBJ_NAME_BUFSIZE], view_after[UF_OBJ_NAME_BUFSIZE];
  uc6466(layout, view_before);

  EXPECT_EQ(MY_create_std_view_family(), 1);
  // Five views are new and one is the user's.
  EXPECT_EQ(family_views_in_part(), 6);
  double after[9];
  uc6433("reve_s", after);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(after[i], kept[i], 1e-12);
  uc6466(layout, view_after);
  EXPECT_STREQ(view_after, view_before);   // the work view is put back

  // The made views: TOP turned -45 degrees about Z, then -55 about the screen's X.
  double iso[9], top[9];
  uc6433("positive_iso", iso);
  uc6433("TOP", top);
  bool differs = false;
  for (int i = 0; i < 9; ++i) differs = differs || std::fabs(iso[i] - top[i]) > 1e-6;
  EXPECT_TRUE(differs);
  // Turned by degrees, not radians: -45 then -55 lands within a degree of the
  // standard isometric view (whose tilt is 54.74 degrees).
  double tfr_iso[9];
  ASSERT_EQ(uc6433("TFR-ISO", tfr_iso), 0);
  // A tilt of 55 instead of 54.74 degrees is off by 0.26 degrees, about 0.005 radians, well inside
  // 0.02. Read as radians, -55 would come to about 89 degrees and fail.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(iso[i], tfr_iso[i], 0.02) << i;

  EXPECT_EQ(MY_create_std_view_family(), 1);
  EXPECT_EQ(family_views_in_part(), 6);
  EXPECT_TRUE(messages().empty());
}

TEST_F(Picks, ViewFamilyInDrafting) {
  kx::session().config.application = UF_APP_DRAFTING;
  EXPECT_EQ(MY_create_std_view_family(), 1);
  EXPECT_EQ(family_views_in_part(), 6);
  EXPECT_TRUE(messages().empty());
}

TEST_F(Picks, ViewFamilyInDraftingSwitchesAShownDrawingToTheModelAndBack) {
  // The switches are counted by a fault on UF_DRAW_set_display_state that
  // fires at the given call (0: never); a failed switch back leaves the
  // model shown, which shows that the first switch did happen.
  struct Case {
    const char* name;
    int shown;
    int set_fails_at;
    bool ask_fails;
    int sets;              // calls of UF_DRAW_set_display_state
    int shown_after;
    const char* reported;  // in the listing, or nullptr for an empty listing
  } cases[] = {
      {"drawing shown", UF_DRAW_DRAWING_DISPLAY, 0, false, 2, UF_DRAW_DRAWING_DISPLAY, nullptr},
      {"model shown", UF_DRAW_MODEL_DISPLAY, 0, false, 0, UF_DRAW_MODEL_DISPLAY, nullptr},
      {"switch to the model fails", UF_DRAW_DRAWING_DISPLAY, 1, false, 2, UF_DRAW_DRAWING_DISPLAY,
       "UF_DRAW_set_display_state( 1 )"},
      {"switch back fails", UF_DRAW_DRAWING_DISPLAY, 2, false, 2, UF_DRAW_MODEL_DISPLAY, nullptr},
      {"state not known", UF_DRAW_DRAWING_DISPLAY, 0, true, 0, UF_DRAW_DRAWING_DISPLAY,
       "UF_DRAW_ask_display_state ( &draw_state )"},
  };
  for (const Case& c : cases) {
    // Every row needs a fresh start: the third row fills the listing while the fourth expects it
    // empty, and views left from an earlier row would spoil the count of 6.
    SetUp();
    kx::session().config.application = UF_APP_DRAFTING;
    // Done before the fault is armed, so that this call is not among the calls counted for c.sets.
    ASSERT_EQ(UF_DRAW_set_display_state(c.shown), 0) << c.name;
    kx_fail_call("UF_DRAW_set_display_state", c.set_fails_at, UF_err_fault_injected);
    if (c.ask_fails) kx_fail_call("UF_DRAW_ask_display_state", 1, UF_err_fault_injected);

    EXPECT_EQ(MY_create_std_view_family(), 1) << c.name;
    EXPECT_EQ(family_views_in_part(), 6) << c.name;
    // A failed first switch is still followed by the switch back, which makes 2 calls. With the
    // state unknown, or the model already shown, there is no switch at all.
    EXPECT_EQ(kx_fault_calls_seen("UF_DRAW_set_display_state"), c.sets) << c.name;
    // The faults go before the test asks for the state itself, so that its own call gets a true
    // answer.
    kx_clear_faults();
    int state = 0;
    ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
    EXPECT_EQ(state, c.shown_after) << c.name;
    if (c.reported)
      EXPECT_NE(listing().find(c.reported), std::string::npos) << c.name << "\n" << listing();
    else
      EXPECT_EQ(listing(), "") << c.name;
    EXPECT_TRUE(messages().empty()) << c.name;
  }
}

TEST_F(Picks, ViewFamilyOnlyInModellingOrDrafting) {
  kx::session().config.application = UF_APP_CAM;
  EXPECT_EQ(MY_create_std_view_family(), 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "is not MODELING or DRAFTING modl!");
  // The refusal has to come before any view is made.
  EXPECT_EQ(family_views_in_part(), 0);
}

}  // namespace
