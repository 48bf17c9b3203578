// Clearance verdicts: a pair that shares volume is called hard at once when
// a point lies well inside both bodies, and only a pair without such a point
// goes through the common-volume boolean. Both ways must give the verdict
// and the data the boolean gives: thin overlaps, touches and a body inside
// another are where the quick way could go wrong.
#include <gtest/gtest.h>

#include <cmath>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_clear.h"
#include "uf_modl.h"
#include "uf_trns.h"

namespace {

using kxfix::block;
using kxfix::cylinder;

// A dataset of the two bodies (zone 0), analysed; its summary into s.
tag_t analysed(tag_t a, tag_t b, UF_CLEAR_summary_t& s) {
  tag_t ds = NULL_TAG;
  EXPECT_EQ(UF_CLEAR_ask_dataset_by_name("verdicts", &ds), 0);
  if (ds != NULL_TAG) {
    EXPECT_EQ(UF_CLEAR_delete_dataset(ds), 0);
  }
  EXPECT_EQ(UF_CLEAR_create_dataset("verdicts", &ds), 0);
  tag_t objs[2] = {a, b};
  EXPECT_EQ(UF_CLEAR_set_obj_list(ds, 1, UF_CLEAR_FIXED_LIST, 2, objs), 0);
  EXPECT_EQ(UF_CLEAR_do_clearance_analysis(ds), 0);
  EXPECT_EQ(UF_CLEAR_ask_results(ds, &s), 0);
  return ds;
}

int verdict(const UF_CLEAR_summary_t& s) {
  if (s.n_hard_interferences) return UF_CLEAR_HARD_INTERFERENCE;
  if (s.n_touch_interferences) return UF_CLEAR_TOUCH_INTERFERENCE;
  if (s.n_soft_interferences) return UF_CLEAR_SOFT_INTERFERENCE;
  return 0;
}

void move_by(tag_t body, double dx, double dy, double dz) {
  double v[3] = {dx, dy, dz}, m[12];
  uf5943(v, m);
  int one = 1, move = 1, layer = 0, trace = 2, status = 0;
  tag_t trace_curves = NULL_TAG;
  uf5947(m, &body, &one, &move, &layer, &trace, NULL, &trace_curves, &status);
  ASSERT_EQ(status, 0);
}

TEST(ClearanceVerdicts, TheQuickVerdictAgreesWithTheCommonVolume) {
  struct Case {
    const char* what;
    tag_t (*second)();
    int type;
    double volume;   // of the common part, for hard ones
  } cases[] = {
      {"half way into a cube", [] { return block(5, 0, 0, 10, 10, 10); }, UF_CLEAR_HARD_INTERFERENCE, 500},
      {"a corner overlap", [] { return block(5, 5, 5, 10, 10, 10); }, UF_CLEAR_HARD_INTERFERENCE, 125},
      {"a 0.05 slice", [] { return block(9.95, 0, 0, 10, 10, 10); }, UF_CLEAR_HARD_INTERFERENCE, 5},
      // too thin for a point 0.01 inside both: the boolean decides
      {"a 0.015 slice", [] { return block(9.985, 0, 0, 10, 10, 10); }, UF_CLEAR_HARD_INTERFERENCE, 1.5},
      {"a 0.001 slice", [] { return block(9.999, 0, 0, 10, 10, 10); }, UF_CLEAR_HARD_INTERFERENCE, 0.1},
      // 2.5e-7 of volume, below the hard one's threshold: a point of it is
      // inside both, but too near their faces to show a hard interference
      {"a 2.5e-7 sliver", [] { return block(10 - 1e-6, 2, 2, 0.5, 0.5, 0.5); }, UF_CLEAR_TOUCH_INTERFERENCE, 0},
      {"a 5e-7 pin end", [] { return block(10 - 0.005, 2, 2, 0.02, 0.01, 0.01); }, UF_CLEAR_TOUCH_INTERFERENCE, 0},
      {"a 1e-4 sliver", [] { return block(10 - 1e-4, 2, 2, 1, 1, 1); }, UF_CLEAR_HARD_INTERFERENCE, 1e-4},
      {"face to face", [] { return block(10, 2, 2, 5, 5, 5); }, UF_CLEAR_TOUCH_INTERFERENCE, 0},
      {"edge to edge", [] { return block(10, 10, 0, 10, 10, 10); }, UF_CLEAR_TOUCH_INTERFERENCE, 0},
      {"apart", [] { return block(10.5, 0, 0, 10, 10, 10); }, 0, 0},
      {"a small cube inside", [] { return block(2, 2, 2, 3, 3, 3); }, UF_CLEAR_HARD_INTERFERENCE, 27},
      {"a cylinder standing in the top", [] { return cylinder(5, 5, 9, 4, 10); }, UF_CLEAR_HARD_INTERFERENCE,
       M_PI * 4},
      {"a cylinder standing on the top", [] { return cylinder(5, 5, 10, 4, 10); }, UF_CLEAR_TOUCH_INTERFERENCE, 0},
      // the cube lies inside the one-faced sphere: no point of the sphere's
      // face lies inside the cube, so the boolean decides
      {"inside a sphere", [] {
         double centre[3] = {5, 5, 5};
         char diameter[] = "40";
         tag_t feature = NULL_TAG, body = NULL_TAG;
         UF_MODL_create_sphere1(UF_NULLSIGN, centre, diameter, &feature);
         UF_MODL_ask_feat_body(feature, &body);
         return body;
       },
       UF_CLEAR_HARD_INTERFERENCE, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t a = block(0, 0, 0, 10, 10, 10), b = c.second();
    ASSERT_NE(b, NULL_TAG);
    for (int order = 0; order < 2; ++order) {   // either body first
      UF_CLEAR_summary_t s{};
      tag_t ds = order ? analysed(b, a, s) : analysed(a, b, s);
      EXPECT_EQ(s.n_pairs_checked, 1);
      EXPECT_EQ(verdict(s), c.type);
      UF_CLEAR_interf_data_t d{};
      ASSERT_EQ(UF_CLEAR_ask_interf_data(ds, a, b, &d), 0);
      EXPECT_EQ(d.type, c.type);
      if (c.type == UF_CLEAR_HARD_INTERFERENCE) {
        EXPECT_NEAR(d.volume, c.volume, 1e-6 * std::max(1.0, c.volume));
        EXPECT_NEAR(d.distance, 0, 1e-7);
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(d.point1[k], d.point2[k]) << "both at the common centre";
      }
    }
  }
}

// The volume and centre of a pair called hard at once are those of the
// bodies as they were analysed, also when asked after one of them moved.
TEST(ClearanceVerdicts, AHardPairAnswersForTheBodiesAsAnalysed) {
  kxtest::fresh_session();
  tag_t a = block(0, 0, 0, 10, 10, 10), b = block(5, 5, 5, 10, 10, 10);
  UF_CLEAR_summary_t s{};
  tag_t ds = analysed(a, b, s);
  ASSERT_EQ(s.n_hard_interferences, 1);
  move_by(b, 20, 0, 0);
  UF_CLEAR_interf_data_t d{}, again{};
  ASSERT_EQ(UF_CLEAR_ask_interf_data(ds, b, a, &d), 0);
  EXPECT_EQ(d.type, UF_CLEAR_HARD_INTERFERENCE);
  EXPECT_NEAR(d.volume, 125, 1e-6);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(d.point1[k], 7.5, 1e-6);
  ASSERT_EQ(UF_CLEAR_ask_interf_data(ds, a, b, &again), 0);
  EXPECT_DOUBLE_EQ(again.volume, d.volume) << "worked out once, kept";
}

// A body checked again and again against a moving one keeps what its checks
// load; a change to it (a new shape) is seen at the next check.
TEST(ClearanceVerdicts, AChangedBodyIsCheckedAsItNowIs) {
  kxtest::fresh_session();
  tag_t part = block(0, 0, 0, 40, 40, 20), holder = cylinder(20, 20, 18, 6, 10);
  UF_CLEAR_summary_t s{};
  for (int i = 0; i < 3; ++i) {
    analysed(part, holder, s);
    EXPECT_EQ(verdict(s), UF_CLEAR_HARD_INTERFERENCE) << "check " << i + 1;
  }
  // a pocket under the holder, wider than it: the holder stands free in it
  tag_t cutter = block(15, 15, 10, 10, 10, 20);
  ASSERT_EQ(UF_MODL_subtract_bodies(part, cutter), 0);
  analysed(part, holder, s);
  EXPECT_EQ(verdict(s), 0);
  move_by(holder, 0, 0, -9);   // now 1 into the pocket's floor
  analysed(part, holder, s);
  EXPECT_EQ(verdict(s), UF_CLEAR_HARD_INTERFERENCE);
}

}  // namespace
