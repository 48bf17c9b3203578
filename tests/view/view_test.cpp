// Model views and layouts: the standard views, turning and saving views as
// the view-family and sheet commands do, layouts, fitting, undo and the part
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "core/describe.hpp"
#include "csys/csys.hpp"
#include "view/view.hpp"
#include "uf_csys.h"
#include "uf_errors.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_undo.h"
#include "uf_view.h"

namespace {

using M3 = std::array<double, 9>;
// Components of the unit rows of the tilted standard views, about 0.7071, 0.5774, 0.4082 and
// 0.8660. Exact roots are needed because matrices are compared to 1e-12.
const double r2 = std::sqrt(0.5), r3 = 1 / std::sqrt(3.0), r6 = 1 / std::sqrt(6.0), h3 = std::sqrt(3.0) / 2;

// Compares element by element without stopping, so a failure shows each wrong element. An eps of 0
// asks for equal values.
void expect_near(const double* got, const double* want, int n, double eps = 1e-12) {
  for (int i = 0; i < n; ++i) EXPECT_NEAR(got[i], want[i], eps) << "element " << i;
}

// Reads an orientation as three rows: the view's X, Y and Z axes in absolute coordinates. The
// tests pass "" for the work view. A failed call is reported without ending the test, and m starts
// as zeros.
M3 matrix_of(const char* view) {
  M3 m{};
  EXPECT_EQ(uc6433(view, m.data()), 0) << view;
  return m;
}

// uc6466 hands back the current layout and its work view together; this helper keeps the second
// name and layout_name the first.
std::string work_view_name() {
  char layout[UF_OBJ_NAME_BUFSIZE], view[UF_OBJ_NAME_BUFSIZE];
  EXPECT_EQ(uc6466(layout, view), 0);
  return view;
}

std::string layout_name() {
  char layout[UF_OBJ_NAME_BUFSIZE], view[UF_OBJ_NAME_BUFSIZE];
  EXPECT_EQ(uc6466(layout, view), 0);
  return layout;
}

// A test object with a box, so that fitting has something to measure.
struct BoxPayload : kx::Payload {
  kx::Box box;
  // Must be the same string as the one registered in box_source, since that is the key the reader
  // is registered under.
  const char* kind() const override { return "test.box"; }
  // Six doubles, low corner then high corner. The reader in box_source takes them in this order,
  // so the two have to change together.
  void save(kx::ByteWriter& out) const override {
    for (double d : box.first) out.f64(d);
    for (double d : box.second) out.f64(d);
  }
  std::shared_ptr<kx::Payload> clone() const override { return std::make_shared<BoxPayload>(*this); }
};

// The lambda runs while the program's statics are set up, so the reader and the extent source are
// registered once, before a test can add a box. The bool exists only to give that code an
// initializer to run in.
const bool box_source = [] {
  kx::register_payload_kind("test.box", [](kx::ByteReader& in) {
    auto p = std::make_shared<BoxPayload>();
    for (double& d : p->box.first) d = in.f64();
    for (double& d : p->box.second) d = in.f64();
    return p;
  });
  // Answers for box payloads alone; nullopt says that this source has no extent for the object.
  kx::register_extent_source([](const kx::Object& o) -> std::optional<kx::Box> {
    if (auto* b = o.as<BoxPayload>()) return b->box;
    return std::nullopt;
  });
  return true;
}();

// Adds the box to the work part as a solid and returns its tag. lo must hold the smaller
// coordinates, as nothing here sorts the corners, and a work part must be open.
tag_t add_box(const kx::Vec3& lo, const kx::Vec3& hi) {
  auto p = std::make_shared<BoxPayload>();
  p->box = {lo, hi};
  kx::Object o;
  o.type = UF_solid_type;
  o.payload = p;
  return kx::session().add(kx::session().require_work_part(), o);
}

// What the named view shows, in tag order.
std::vector<tag_t> visible_in(const char* name) {
  // The name has to exist: an unknown one gives a null tag, and UF_VIEW_cycle_objects takes a null
  // view as the work view, so the list would be that view's.
  tag_t v = NULL_TAG;
  UF_VIEW_ask_tag_of_view_name(name, &v);
  std::vector<tag_t> out;
  // The tag is both input and output: null starts the cycle, each call replaces it with the next
  // object, and null again ends it.
  for (tag_t t = NULL_TAG; UF_VIEW_cycle_objects(v, UF_VIEW_VISIBLE_OBJECTS, &t) == 0 && t != NULL_TAG;)
    out.push_back(t);
  return out;
}

TEST(Views, EveryPartHasTheStandardViewsAndLayoutL1) {
  kxtest::fresh_session();
  // The names mix upper and lower case because lookup ignores case. Isometric and Trimetric are
  // second names for TFR-ISO and TFR-TRI and expect the same rows, so the ten cases cover eight
  // views.
  struct Case {
    const char* name;
    M3 rows;
  } cases[] = {
      {"TOP", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"front", {1, 0, 0, 0, 0, 1, 0, -1, 0}},
      {"Right", {0, 1, 0, 0, 0, 1, 1, 0, 0}},
      {"BACK", {-1, 0, 0, 0, 0, 1, 0, 1, 0}},
      {"BOTTOM", {1, 0, 0, 0, -1, 0, 0, 0, -1}},
      {"LEFT", {0, -1, 0, 0, 0, 1, -1, 0, 0}},
      {"TFR-ISO", {r2, r2, 0, -r6, r6, 2 * r6, r3, -r3, r3}},
      {"Isometric", {r2, r2, 0, -r6, r6, 2 * r6, r3, -r3, r3}},
      {"TFR-TRI", {h3, 0.5, 0, -0.25, h3 / 2, h3, h3 / 2, -0.75, 0.5}},
      {"Trimetric", {h3, 0.5, 0, -0.25, h3 / 2, h3, h3 / 2, -0.75, 0.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    M3 m = matrix_of(c.name);
    expect_near(m.data(), c.rows.data(), 9);
    // Checks the matrix as a rotation independently of the table, to the same 1e-12.
    EXPECT_TRUE(kx::is_rotation(m, 1e-12));
    tag_t v = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name(c.name, &v), 0);
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(v, &type, &subtype);
    EXPECT_EQ(type, UF_view_type);
    EXPECT_EQ(subtype, UF_view_model_subtype);
  }
  EXPECT_EQ(layout_name(), "L1");
  EXPECT_EQ(work_view_name(), "TFR-TRI");
  tag_t work = NULL_TAG, tri = NULL_TAG;
  UF_VIEW_ask_work_view(&work);
  UF_VIEW_ask_tag_of_view_name("tfr-tri", &tri);
  EXPECT_EQ(work, tri);
  // Starts at a non-null value so that the null check below proves the failed lookup wrote to it.
  tag_t none = 5;
  EXPECT_EQ(UF_VIEW_ask_tag_of_view_name("NO_SUCH_VIEW", &none), UF_err_view_not_found);
  EXPECT_EQ(none, NULL_TAG);
  double m[9];
  EXPECT_EQ(uc6433("NO_SUCH_VIEW", m), UF_err_view_not_found);
}

// The view family: a standard view put into the work view, turned about an
// absolute axis and about the screen's horizontal, saved under a new name.
void make_family_view(const char* standard, const double axis[3], double first, double second, const char* name) {
  // These assertions return from the helper only. The calling test goes on and then fails on what
  // it expected to find.
  ASSERT_EQ(uc6464("", "", standard), 0);
  const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0};
  // The first turn is about an axis fixed in the model, the second about the screen's X as it then
  // lies. Swapping them would give another orientation, because the tilt depends on where the
  // first turn left the screen.
  ASSERT_EQ(UF_VIEW_rotate_view_abs_csys(NULL_TAG, origin, axis, first, 1), 0);
  ASSERT_EQ(UF_VIEW_rotate_view(NULL_TAG, x, second, 1), 0);
  // An empty source name saves the work view as it is shown. The new view then takes its place as
  // the work view, which the callers rely on.
  ASSERT_EQ(uc6450("", name, 0, 0), 0);
}

TEST(Views, TurningAndSavingTheWorkViewMakesANewViewAndLeavesTheStandardOneAlone) {
  kxtest::fresh_session();
  const double z[3] = {0, 0, 1};
  make_family_view("TOP", z, -45, -55, "positive_iso");
  const double s = std::sin(55 * M_PI / 180), c = std::cos(55 * M_PI / 180);
  // By hand: the screen X turns to (1,1,0)/sqrt2, then the view tilts about it.
  const M3 want = {r2, r2, 0, -r2 * c, r2 * c, s, r2 * s, -r2 * s, c};
  // In numbers the rows are (0.707, 0.707, 0), (-0.406, 0.406, 0.819) and (0.579, -0.579, 0.574).
  M3 got = matrix_of("positive_iso");
  expect_near(got.data(), want.data(), 9);
  // 55 degrees is close to the isometric tilt: it looks from about (1,-1,1).
  EXPECT_NEAR(got[6], r3, 0.01);
  // The exact isometric tilt is about 54.74 degrees, so 0.579 stands against 0.577 and 0.574
  // against 0.577, well inside 0.01 but far outside the 1e-12 used elsewhere.
  EXPECT_NEAR(got[7], -r3, 0.01);
  EXPECT_NEAR(got[8], r3, 0.01);
  EXPECT_EQ(work_view_name(), "positive_iso");
  const M3 top = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The turns were made while TOP was the view on show; this proves they went into the copy and
  // not into TOP's saved state.
  M3 again = matrix_of("TOP");
  expect_near(again.data(), top.data(), 9);

  // The same view again, found by name as the family command looks for it.
  tag_t found = NULL_TAG;
  ASSERT_EQ(UF_OBJ_cycle_by_name("POSITIVE_ISO", &found), 0);
  int type = 0, subtype = 0;
  UF_OBJ_ask_type_and_subtype(found, &type, &subtype);
  EXPECT_EQ(type, UF_view_type);
  EXPECT_EQ(subtype, UF_view_model_subtype);
}

TEST(Views, ATurnedViewThatIsNotSavedIsShownOnlyUntilItIsReplaced) {
  kxtest::fresh_session();
  ASSERT_EQ(uc6464("", "", "TOP"), 0);
  const double z[3] = {0, 0, 1};
  ASSERT_EQ(UF_VIEW_rotate_view(NULL_TAG, z, 90, 1), 0);
  // The model turns +90 on the screen: the screen's X now runs along absolute -Y.
  const M3 turned = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  M3 shown = matrix_of("");
  expect_near(shown.data(), turned.data(), 9);
  // Going through FRONT takes the turned TOP off the layout, so the next call has to bring TOP
  // back from its saved state.
  ASSERT_EQ(uc6464("", "", "FRONT"), 0);
  ASSERT_EQ(uc6464("", "", "TOP"), 0);
  const M3 top = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  shown = matrix_of("");
  expect_near(shown.data(), top.data(), 9);
}

TEST(Views, ANamedViewIsOrientedAndSavedAgainUnderItsOwnName) {
  kxtest::fresh_session();
  ASSERT_EQ(uc6464("", "", "TOP"), 0);
  // Makes the copy and puts it in the work view, so the orientation set next applies to a view
  // that is on show.
  ASSERT_EQ(uc6450("", "EDM_TOP_VIEW_1", 0, 0), 0);
  tag_t first = NULL_TAG;
  UF_VIEW_ask_tag_of_view_name("EDM_TOP_VIEW_1", &first);
  const M3 mcs = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  ASSERT_EQ(uc6434("EDM_TOP_VIEW_1", UF_VIEW_ORIENT_BY_MATRIX, NULL_TAG, mcs.data()), 0);
  // Source and target are now the same view: the save writes the shown orientation into the
  // existing object, which is why the tag compared below must not change.
  ASSERT_EQ(uc6450("", "EDM_TOP_VIEW_1", 0, 0), 0);
  tag_t second = NULL_TAG;
  UF_VIEW_ask_tag_of_view_name("EDM_TOP_VIEW_1", &second);
  EXPECT_EQ(first, second);
  ASSERT_EQ(uc6464("", "", "TOP"), 0);   // the layout no longer shows it: the saved state answers
  M3 saved = matrix_of("EDM_TOP_VIEW_1");
  expect_near(saved.data(), mcs.data(), 9);
  tag_t m = NULL_TAG;
  // The same orientation is also reachable through the view's tag as a matrix object, and must
  // agree with the saved rows.
  ASSERT_EQ(UF_CSYS_ask_matrix_of_object(second, &m), 0);
  double v[9];
  UF_CSYS_ask_matrix_values(m, v);
  expect_near(v, mcs.data(), 9);

  struct Refusal {
    const char* what;
    int rc;
  };
  // The second row has length 1.02 and a dot product of 0.2 with the first, so it breaks both the
  // unit length and the right angle.
  const M3 skew = {1, 0, 0, 0.2, 1, 0, 0, 0, 1};
  // The calls run here, in row order, while the array is being filled; the loop below only
  // compares their codes. The long name has 31 characters.
  const Refusal refusals[] = {
      {"not orthonormal", uc6434("EDM_TOP_VIEW_1", UF_VIEW_ORIENT_BY_MATRIX, NULL_TAG, skew.data())},
      {"unknown option", uc6434("EDM_TOP_VIEW_1", 3, NULL_TAG, mcs.data())},
      {"a standard view keeps its orientation", uc6450("EDM_TOP_VIEW_1", "FRONT", 0, 0)},
      {"empty new name", uc6450("", "", 0, 0)},
      {"name too long", uc6450("", "A234567890123456789012345678901", 0, 0)},
      {"unknown source", uc6450("NO_SUCH_VIEW", "X", 0, 0)},
  };
  // Paired with refusals by index, and the loop is sized by refusals, so a row added there needs
  // its code added here at the same position.
  const int want[] = {UF_err_matrix_invalid, UF_err_bad_parameter_number_2, UF_err_view_name_in_use,
                      UF_err_bad_parameter_number_2, UF_err_name_too_long, UF_err_view_not_found};
  for (size_t i = 0; i < sizeof refusals / sizeof refusals[0]; ++i) {
    SCOPED_TRACE(refusals[i].what);
    EXPECT_EQ(refusals[i].rc, want[i]);
  }
  // None of the six refused calls may have altered the view, including the two that tried to
  // orient it.
  saved = matrix_of("EDM_TOP_VIEW_1");
  expect_near(saved.data(), mcs.data(), 9);
}

TEST(Views, RememberedWorkViewIsShownAgainAfterAStandardView) {
  kxtest::fresh_session();
  const double y[3] = {0, 1, 0};
  ASSERT_EQ(uc6464("", "", "FRONT"), 0);
  // Turned before saving, so that old_view differs from the standard FRONT and the comparison at
  // the end can tell them apart.
  ASSERT_EQ(UF_VIEW_rotate_view(NULL_TAG, y, 30, 1), 0);
  M3 before = matrix_of("");
  ASSERT_EQ(uc6450("", "old_view", 1, 1), 0);
  ASSERT_EQ(uc6464("", "", "top"), 0);
  // Asked for as "top" but reported as "TOP": the name comes back as the view holds it, not as it
  // was typed.
  EXPECT_EQ(work_view_name(), "TOP");
  ASSERT_EQ(uc6464("", "", "old_view"), 0);
  EXPECT_EQ(work_view_name(), "old_view");
  M3 after = matrix_of("");
  expect_near(after.data(), before.data(), 9);
  // A second run saves over the view it left.
  ASSERT_EQ(uc6450("", "old_view", 1, 1), 0);
}

TEST(Layouts, CreateCycleOpenAndDelete) {
  kxtest::fresh_session();
  char names[4][UF_OBJ_NAME_BUFSIZE] = {"TOP", "FRONT", "RIGHT", "TFR-ISO"};
  // The order of the names matters: the first becomes the work view, and uc6473 later returns them
  // in this same order.
  ASSERT_EQ(uc6460("KX_PROG_VIEW_1", UF_VIEW_LAYOUT_FOUR, names, UF_VIEW_LAYOUT_AS_SAVED, 1.0), 0);
  EXPECT_EQ(layout_name(), "KX_PROG_VIEW_1");
  EXPECT_EQ(work_view_name(), "TOP");
  std::vector<std::string> cycled;
  // An empty name starts the cycle. uc6473 overwrites it with the next view's name and leaves it
  // empty after the last, which ends the loop.
  char v[UF_OBJ_NAME_BUFSIZE] = "";
  while (uc6473("KX_PROG_VIEW_1", v) == 0 && v[0]) cycled.push_back(v);
  EXPECT_EQ(cycled, (std::vector<std::string>{"TOP", "FRONT", "RIGHT", "TFR-ISO"}));
  tag_t found = NULL_TAG;
  ASSERT_EQ(UF_OBJ_cycle_by_name("KX_PROG_VIEW_1", &found), 0);
  EXPECT_NE(found, NULL_TAG) << "the layout name is taken, as the free-name search expects";

  // Scales are per layout: a view of this layout scaled, L1 unaffected.
  const double centre[3] = {1, 2, 3};
  // RIGHT is on show in this layout, so the scale goes to its shown state there and not to the
  // saved view; the reading after L1 is reopened depends on that.
  ASSERT_EQ(uc6431("RIGHT", centre, 2.5), 0);
  double c[3], s = 0;
  ASSERT_EQ(uc6430("RIGHT", c, &s), 0);
  EXPECT_DOUBLE_EQ(s, 2.5);
  expect_near(c, centre, 3, 0);

  EXPECT_NE(uc6469("KX_PROG_VIEW_1"), 0) << "the current layout stays";
  // Another layout has to be current before the delete below can succeed. The lower-case name also
  // shows that layout names ignore case.
  ASSERT_EQ(uc6468("l1", UF_VIEW_LAYOUT_AS_SAVED, 1.0), 0);
  EXPECT_EQ(layout_name(), "L1");
  EXPECT_EQ(work_view_name(), "TFR-TRI");
  ASSERT_EQ(uc6430("RIGHT", c, &s), 0);
  EXPECT_DOUBLE_EQ(s, 1.0) << "the saved view kept its scale";
  ASSERT_EQ(uc6469("KX_PROG_VIEW_1"), 0);
  EXPECT_EQ(uc6468("KX_PROG_VIEW_1", UF_VIEW_LAYOUT_AS_SAVED, 1.0), UF_err_layout_not_found);

  struct Case {
    const char* what;
    const char* name;
    int style;
    std::vector<std::string> views;
    int rc;
  } cases[] = {
      {"layout exists", "L1", UF_VIEW_LAYOUT_SINGLE, {"TOP"}, UF_err_view_name_in_use},
      {"unknown style", "LX", 5, {"TOP"}, UF_err_bad_parameter_number_2},
      {"unknown view", "LX", UF_VIEW_LAYOUT_SIDE_BY_SIDE, {"TOP", "NOPE"}, UF_err_view_not_found},
      {"a view twice", "LX", UF_VIEW_LAYOUT_STACKED, {"TOP", "top"}, UF_err_bad_parameter_number_3},
      {"too few names", "LX", UF_VIEW_LAYOUT_STACKED, {"TOP", ""}, UF_err_view_not_found},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Zero-filled for each case, so slots beyond the listed views read as empty names. A style
    // that needs two views and finds an empty second one reports a view not found.
    char vn[6][UF_OBJ_NAME_BUFSIZE] = {};
    for (size_t i = 0; i < k.views.size(); ++i) std::snprintf(vn[i], UF_OBJ_NAME_BUFSIZE, "%s", k.views[i].c_str());
    EXPECT_EQ(uc6460(k.name, k.style, vn, UF_VIEW_LAYOUT_AS_SAVED, 1.0), k.rc);
    // A refused layout must not become current, not even for a moment that outlasts the call.
    EXPECT_EQ(layout_name(), "L1");
  }
}

TEST(Layouts, ReplacingAViewByNameOpensTheNamedLayout) {
  kxtest::fresh_session();
  char names[2][UF_OBJ_NAME_BUFSIZE] = {"TOP", "FRONT"};
  ASSERT_EQ(uc6460("TWO", UF_VIEW_LAYOUT_SIDE_BY_SIDE, names, UF_VIEW_LAYOUT_AS_SAVED, 1.0), 0);
  // Returns to L1 first, so that the replacement below has to open TWO itself.
  ASSERT_EQ(uc6468("L1", UF_VIEW_LAYOUT_AS_SAVED, 1.0), 0);
  // The arguments are layout, view to replace, new view. The work view of TWO was TOP, its first
  // name, yet the replacement BACK becomes the work view.
  ASSERT_EQ(uc6464("TWO", "FRONT", "BACK"), 0);
  EXPECT_EQ(layout_name(), "TWO");
  EXPECT_EQ(work_view_name(), "BACK");
  // TWO now shows TOP and BACK. The empty middle name means the work view BACK, and putting TOP
  // there would show TOP twice.
  EXPECT_EQ(uc6464("", "", "TOP"), UF_err_bad_parameter_number_3) << "TOP is shown beside it";
  EXPECT_EQ(uc6464("", "LEFT", "RIGHT"), UF_err_view_not_found) << "LEFT is not in the layout";
  EXPECT_EQ(uc6464("NOPE", "", "TOP"), UF_err_layout_not_found);
}

TEST(Views, FittingScalesTheVisibleObjectsIntoTheGraphicsArea) {
  kxtest::fresh_session();
  add_box({-100, -50, 0}, {100, 50, 10});
  // Large enough to spoil the result if it were counted: 2000 units high in a 300 high area would
  // bring TOP's scale from 2.0 down to 0.15.
  tag_t hidden = add_box({-1000, -1000, -1000}, {1000, 1000, 1000});
  UF_OBJ_set_blank_status(hidden, UF_OBJ_BLANKED);
  // Left out for a different reason than the blanked box: its layer is made inactive. Both boxes
  // must turn up among the invisible objects below.
  tag_t off = add_box({5000, 0, 0}, {6000, 1, 1});
  UF_OBJ_set_layer(off, 77);
  UF_LAYER_set_status(77, UF_LAYER_INACTIVE_LAYER);
  struct Case {
    const char* view;
    double fraction;
    double scale;
    std::array<double, 3> centre;
  } cases[] = {
      {"TOP", 1.0, 2.0, {0, 0, 5}},     // 200 x 100 into 400 x 300: the width limits
      {"TOP", 0.5, 1.0, {0, 0, 5}},
      {"FRONT", 1.0, 2.0, {0, 0, 5}},   // 200 x 10
      {"RIGHT", 1.0, 4.0, {0, 0, 5}},   // 100 x 10
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    ASSERT_EQ(uc6464("", "", c.view), 0);
    // The scale is the fraction times the smaller of 400 / width and 300 / height. RIGHT sees 100
    // x 10, so min(4, 30) gives 4.0; TOP at 0.5 gives 0.5 * min(2, 3) = 1.0.
    ASSERT_EQ(UF_VIEW_fit_view(NULL_TAG, c.fraction), 0);
    double centre[3], s = 0;
    ASSERT_EQ(uc6430("", centre, &s), 0);
    EXPECT_NEAR(s, c.scale, 1e-12);
    expect_near(centre, c.centre.data(), 3, 1e-9);
  }
  // The fraction must be above 0 and no more than 1; both values outside that range are refused.
  EXPECT_EQ(UF_VIEW_fit_view(NULL_TAG, 0.0), UF_err_bad_parameter_number_2);
  EXPECT_EQ(UF_VIEW_fit_view(NULL_TAG, 1.5), UF_err_bad_parameter_number_2);
  // The 2 is not a multiplier: RIGHT reads 4.0 afterwards, the same as its full fit gave, where
  // doubling would read 8.0.
  ASSERT_EQ(uc6432("", 2), 0);
  double centre[3], s = 0;
  uc6430("", centre, &s);
  EXPECT_NEAR(s, 4.0, 1e-12);

  std::vector<tag_t> visible, invisible;
  for (tag_t t = NULL_TAG; UF_VIEW_cycle_objects(NULL_TAG, UF_VIEW_VISIBLE_OBJECTS, &t) == 0 && t != NULL_TAG;)
    visible.push_back(t);
  for (tag_t t = NULL_TAG; UF_VIEW_cycle_objects(NULL_TAG, UF_VIEW_INVISIBLE_OBJECTS, &t) == 0 && t != NULL_TAG;)
    invisible.push_back(t);
  EXPECT_EQ(visible.size(), 1u);
  EXPECT_EQ(invisible, (std::vector<tag_t>{hidden, off}));
}

TEST(Views, LayersHiddenAndObjectsErasedInOneViewOnly) {
  kxtest::TempDir dir;
  // The part gets a path inside the temporary folder because it is saved and reopened by that path
  // further down.
  kxtest::fresh_session(dir.file("dep.prt"));
  tag_t a = add_box({0, 0, 0}, {10, 10, 10});
  tag_t b = add_box({100, 0, 0}, {110, 10, 10});
  tag_t c = add_box({0, 100, 0}, {10, 110, 10});
  UF_OBJ_set_layer(c, 12);
  // One entry per layer, at index layer - 1, so all 256 must be there; 1 is shown and 0 is hidden.
  int vis[256];
  ASSERT_EQ(uc6446("TOP", vis), 0);
  EXPECT_EQ(std::count(vis, vis + 256, 1), 256) << "a view shows every layer at first";
  vis[11] = 0;   // layer 12
  ASSERT_EQ(uc6447("TOP", vis), 0);
  ASSERT_EQ(uc6400("TOP", b), 0);
  ASSERT_EQ(uc6400("TOP", b), 0) << "erasing twice is harmless";

  // b is missing because it was erased and c because its layer is hidden, two separate ways for
  // one view to drop an object.
  EXPECT_EQ(visible_in("TOP"), (std::vector<tag_t>{a}));
  EXPECT_EQ(visible_in("FRONT"), (std::vector<tag_t>{a, b, c}));
  ASSERT_EQ(uc6446("top", vis), 0);
  EXPECT_EQ(vis[11], 0);
  EXPECT_EQ(vis[10], 1);

  // Fitting TOP sees only what TOP shows: the 10 x 10 box.
  ASSERT_EQ(uc6464("", "", "TOP"), 0);
  ASSERT_EQ(UF_VIEW_fit_view(NULL_TAG, 1.0), 0);
  double centre[3], s = 0;
  uc6430("", centre, &s);
  // The box alone gives min(400 / 10, 300 / 10) = 30. With b the width would be 110 and the scale
  // about 3.6; with c the height would be 110 and the scale about 2.7.
  EXPECT_NEAR(s, 30.0, 1e-9);

  ASSERT_EQ(UF_PART_save(), 0);
  // Starts another session, so that the layer setting read below has to come from the saved file.
  kxtest::fresh_session("other.prt");
  tag_t reopened = NULL_TAG;
  UF_PART_load_status_t st;
  ASSERT_EQ(UF_PART_open(dir.file("dep.prt").c_str(), &reopened, &st), 0);
  UF_PART_free_load_status(&st);
  ASSERT_EQ(uc6446("TOP", vis), 0);
  EXPECT_EQ(vis[11], 0) << "the part file keeps what a view hides";

  EXPECT_EQ(uc6446("NO_SUCH_VIEW", vis), UF_err_view_not_found);
  tag_t wcs = NULL_TAG;
  UF_CSYS_ask_wcs(&wcs);
  tag_t top = NULL_TAG;
  UF_VIEW_ask_tag_of_view_name("TOP", &top);
  EXPECT_EQ(uc6400("TOP", top), UF_err_wrong_object_type) << "a view is not erased from a view";
}

// What one view hides comes back as it was at a mark with each undo to it,
// also when the view is changed again after an undo (the mark's version is
// the one it saw, whatever is changed since), and the other view keeps its own.
TEST(Views, WhatAViewHidesGoesBackToTheMarkOnEachUndo) {
  kxtest::fresh_session();
  tag_t a = add_box({0, 0, 0}, {10, 10, 10});
  tag_t b = add_box({100, 0, 0}, {110, 10, 10});
  tag_t c = add_box({0, 100, 0}, {10, 110, 10});
  UF_OBJ_set_layer(c, 12);
  // Done before the mark, so the state to return to is itself not empty: a must stay erased from
  // TOP after each undo.
  ASSERT_EQ(uc6400("TOP", a), 0);
  UF_UNDO_mark_id_t mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "hidden", &mark), 0);
  const std::vector<tag_t> top_at_mark{b, c}, front_at_mark{a, b, c};
  // The second round undoes to the same mark after fresh changes, which would go wrong if the
  // first undo had used up or altered the state kept for it.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(uc6400("TOP", b), 0);
    int vis[256];
    ASSERT_EQ(uc6446("TOP", vis), 0);
    vis[11] = 0;   // layer 12
    ASSERT_EQ(uc6447("TOP", vis), 0);
    // A different object each round, so that an erasure left over from the first round would show
    // in the second round's list.
    ASSERT_EQ(uc6400("FRONT", round == 0 ? c : a), 0);
    // Nothing is left in TOP: a was erased before the mark, b just now, and c sits on the hidden
    // layer 12.
    EXPECT_EQ(visible_in("TOP"), std::vector<tag_t>{}) << round;
    EXPECT_EQ(visible_in("FRONT"), round == 0 ? (std::vector<tag_t>{a, b}) : (std::vector<tag_t>{b, c})) << round;
    ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
    EXPECT_EQ(visible_in("TOP"), top_at_mark) << round;
    EXPECT_EQ(visible_in("FRONT"), front_at_mark) << round;
    ASSERT_EQ(uc6446("TOP", vis), 0);
    EXPECT_EQ(vis[11], 1) << round;
  }
}

TEST(Views, OtherKindsOfViewShareTheNameLookupAndTheViewDependentCalls) {
  kxtest::fresh_session();
  kx::Object member;   // as the drafting module makes a drawing's member view
  member.type = UF_view_type;
  member.subtype = UF_view_drawing_member_subtype;
  member.name = "SHEET_TOP@1";
  tag_t m = kx::session().add(kx::session().require_work_part(), member);
  tag_t a = add_box({0, 0, 0}, {1, 1, 1});
  tag_t found = NULL_TAG;
  ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("sheet_top@1", &found), 0);
  EXPECT_EQ(found, m);
  ASSERT_EQ(uc6400("SHEET_TOP@1", a), 0);
  tag_t t = NULL_TAG;
  // a is the only box in the part, so once it is erased from this view the visible cycle ends at
  // once and the invisible one returns it.
  ASSERT_EQ(UF_VIEW_cycle_objects(m, UF_VIEW_VISIBLE_OBJECTS, &t), 0);
  EXPECT_EQ(t, NULL_TAG);
  ASSERT_EQ(UF_VIEW_cycle_objects(m, UF_VIEW_INVISIBLE_OBJECTS, &t), 0);
  EXPECT_EQ(t, a);
  double mtx[9];
  EXPECT_EQ(uc6433("SHEET_TOP@1", mtx), UF_err_view_not_found) << "orientation calls take model views";
  // By tag the refusal is a wrong type, while uc6433 by name reports the same view as not found.
  EXPECT_EQ(UF_VIEW_fit_view(m, 1.0), UF_err_wrong_object_type);
}

TEST(Views, MatricesSetByTagAreRefusedUnlessOrthonormal) {
  kxtest::fresh_session();
  ASSERT_EQ(uc6464("", "", "TOP"), 0);
  ASSERT_EQ(uc6450("", "MINE", 0, 0), 0);
  ASSERT_EQ(uc6464("", "", "TOP"), 0);   // MINE is no longer shown: its saved state changes
  tag_t mine = NULL_TAG, front = NULL_TAG;
  UF_VIEW_ask_tag_of_view_name("MINE", &mine);
  UF_VIEW_ask_tag_of_view_name("FRONT", &front);
  const M3 quarter = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  // Left-handed rows are still unit length and at right angles, but their determinant is -1, so
  // orthonormal alone is not enough.
  struct Case {
    const char* what;
    tag_t view;
    M3 m;
    int rc;
  } cases[] = {
      {"the work view", NULL_TAG, quarter, 0},
      {"a view not shown", mine, quarter, 0},
      {"left-handed", mine, {1, 0, 0, 0, 1, 0, 0, 0, -1}, UF_err_matrix_invalid},
      {"not a view", NULL_TAG, quarter, 0},
  };
  kx::Object point;
  point.type = UF_point_type;
  // Fills in the fourth row, whose tag exists only once the point has been added. The index ties
  // this to the order of the table.
  cases[3].view = kx::session().add(kx::session().require_work_part(), point);
  cases[3].rc = UF_err_wrong_object_type;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UF_VIEW_set_view_matrix(c.view, c.m.data()), c.rc);
    if (c.rc) continue;
    double got[9];
    ASSERT_EQ(UF_VIEW_ask_rotation(c.view, got), 0);
    expect_near(got, c.m.data(), 9);
  }
  // Shows MINE from its saved state. It must hold the quarter turn set while it was off the
  // layout, untouched by the refused left-handed matrix that followed.
  ASSERT_EQ(uc6464("", "", "MINE"), 0);
  M3 saved = matrix_of("");
  expect_near(saved.data(), quarter.data(), 9);
  ASSERT_EQ(uc6464("", "", "TOP"), 0);
  M3 top = matrix_of("");
  const M3 identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  expect_near(top.data(), identity.data(), 9);   // TOP was changed only where it was shown
  // FRONT was neither shown nor set here, so a matrix written to the wrong view would be noticed.
  double f[9];
  ASSERT_EQ(UF_VIEW_ask_rotation(front, f), 0);
  const M3 want_front = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  expect_near(f, want_front.data(), 9);
}

TEST(Views, TurningAboutAPointMovesTheCentre) {
  kxtest::fresh_session();
  ASSERT_EQ(uc6464("", "", "TOP"), 0);
  const double c0[3] = {10, 0, 0};
  // The centre has to lie off the axis of the turn; at the origin it would stay put and prove
  // nothing.
  ASSERT_EQ(uc6431("", c0, 1.0), 0);
  const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1};
  ASSERT_EQ(UF_VIEW_rotate_view_abs_csys(NULL_TAG, origin, z, 90, 1), 0);
  double c[3], s;
  uc6430("", c, &s);
  // The camera turns -90 about Z: the centre goes from (10,0,0) to (0,-10,0).
  const double want[3] = {0, -10, 0};
  expect_near(c, want, 3);
  // The origin is passed as the axis too: a zero vector has no direction to turn about and must be
  // refused.
  EXPECT_NE(UF_VIEW_rotate_view_abs_csys(NULL_TAG, origin, origin, 90, 1), 0);
}

TEST(Views, UndoAndThePartFileKeepViewsAndLayouts) {
  kxtest::TempDir dir;
  tag_t part = kxtest::fresh_session(dir.file("views.prt"));
  const double z[3] = {0, 0, 1};
  // Made before the mark, so this view has to outlive the undo that removes reve_iso and layout
  // ONE.
  make_family_view("TOP", z, -45, -55, "positive_iso");
  M3 iso = matrix_of("positive_iso");

  UF_UNDO_mark_id_t mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "views", &mark), 0);
  make_family_view("BOTTOM", z, 45, -45, "reve_iso");
  char names[1][UF_OBJ_NAME_BUFSIZE] = {"reve_iso"};
  ASSERT_EQ(uc6460("ONE", UF_VIEW_LAYOUT_SINGLE, names, UF_VIEW_LAYOUT_AS_SAVED, 1.0), 0);
  // One undo takes back the new view, the new layout and the switch to it, so L1 is current again
  // with positive_iso as its work view.
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  tag_t gone = NULL_TAG;
  EXPECT_EQ(UF_VIEW_ask_tag_of_view_name("reve_iso", &gone), UF_err_view_not_found);
  EXPECT_EQ(layout_name(), "L1");
  EXPECT_EQ(work_view_name(), "positive_iso");

  // A layout showing a turned, unsaved view is saved with what it shows.
  const double x[3] = {1, 0, 0};
  // Ten degrees that are not saved into the view. From here the shown and the saved orientation of
  // positive_iso differ, and the file has to keep both.
  ASSERT_EQ(UF_VIEW_rotate_view(NULL_TAG, x, 10, 1), 0);
  M3 shown = matrix_of("");
  ASSERT_EQ(UF_PART_save(), 0);
  std::string dump = kx::dump_part(kx::session().part(part));
  EXPECT_NE(dump.find("layout style=1 views=positive_iso(work) current"), std::string::npos) << dump;

  kxtest::fresh_session("other.prt");
  tag_t reopened = NULL_TAG;
  UF_PART_load_status_t st;
  ASSERT_EQ(UF_PART_open(dir.file("views.prt").c_str(), &reopened, &st), 0);
  UF_PART_free_load_status(&st);
  EXPECT_EQ(layout_name(), "L1");
  EXPECT_EQ(work_view_name(), "positive_iso");
  // Still on show in the reopened layout, so this gives the extra ten degrees. Once TOP replaces
  // it, the same name answers with the orientation saved earlier.
  M3 again = matrix_of("");
  expect_near(again.data(), shown.data(), 9);
  ASSERT_EQ(uc6464("", "", "TOP"), 0);
  again = matrix_of("positive_iso");
  expect_near(again.data(), iso.data(), 9);
  int count = 0;
  for (tag_t t = UF_OBJ_cycle_objs_in_part(reopened, UF_view_type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(reopened, UF_view_type, t))
    ++count;
  // reve_iso is absent since its creation was undone; a higher count would mean that opening the
  // part added standard views beside the stored ones.
  EXPECT_EQ(count, 9) << "eight standard views and positive_iso, none made twice";
}

TEST(Views, ViewsAndLayoutsAreNotObjectsOnLayers) {
  kxtest::fresh_session();
  ASSERT_EQ(uc6464("", "", "TOP"), 0);
  tag_t t = NULL_TAG;
  // No object has been added, yet the part already holds its views and L1. A null tag on the first
  // call shows that the layer cycle passes over them.
  ASSERT_EQ(UF_LAYER_cycle_by_layer(0, &t), 0);
  EXPECT_EQ(t, NULL_TAG);
}

}  // namespace
