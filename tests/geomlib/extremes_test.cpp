// Straight edges at the limits of electrodes and inserts per view.
#include <gtest/gtest.h>

#include <string>

#include "elec_fixtures.hpp"
#include "geomlib.h"
#include "kxtest.hpp"
#include "uf_obj.h"

using geomfix::Vec;

namespace {

typedef int (*SolidsFn)(const tag_t*, int, const double*, const double*, view_edge_extremes*);
typedef int (*TagsFn)(const tag_t*, int, double*, double*, view_edge_extremes*);
typedef int (*LayersFn)(const int*, double*, double*, view_edge_extremes*);

// The spanning edges in the depth plane of a block (0,0,0)-(20,30,50):
// positions 0, 1 (along H at V low, V high) and 8, 9 (along V at H low, H high).
struct ViewCase {
  const char* view;
  SolidsFn elec;
  TagsFn tags;
  Vec p0, q0, p1, q1, p8, q8, p9, q9;
};

const ViewCase kViews[] = {
    {"top", analy_elec_top, analy_mr_top_tags,
     {0, 0, 0}, {20, 0, 0}, {0, 30, 0}, {20, 30, 0}, {0, 0, 0}, {0, 30, 0}, {20, 0, 0}, {20, 30, 0}},
    {"front", analy_elec_front, analy_mr_front_tags,
     {0, 30, 0}, {20, 30, 0}, {0, 30, 50}, {20, 30, 50}, {0, 30, 0}, {0, 30, 50}, {20, 30, 0}, {20, 30, 50}},
    {"right", analy_elec_right, analy_mr_right_tags,
     {0, 0, 0}, {0, 30, 0}, {0, 0, 50}, {0, 30, 50}, {0, 0, 0}, {0, 0, 50}, {0, 30, 0}, {0, 30, 50}},
};

TEST(EdgeExtremes, SpanningEdgesInTheDepthPlaneOfEachView) {
  for (const auto& v : kViews) {
    SCOPED_TRACE(v.view);
    kxtest::fresh_session();
    tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
    // Box values within half a step of the block's round to its values.
    double low[3] = {0.004, -0.0049, 0.001}, high[3] = {19.996, 30.004, 49.995};
    view_edge_extremes out;
    ASSERT_EQ(v.elec(&b, 1, low, high, &out), 1);
    EXPECT_EQ(out.edge[0], geomfix::edge_between(b, v.p0, v.q0));
    EXPECT_EQ(out.edge[1], geomfix::edge_between(b, v.p1, v.q1));
    EXPECT_EQ(out.edge[8], geomfix::edge_between(b, v.p8, v.q8));
    EXPECT_EQ(out.edge[9], geomfix::edge_between(b, v.p9, v.q9));
    for (int pos : {2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15}) EXPECT_NE(out.edge[pos], NULL_TAG) << pos;
    EXPECT_EQ(low[0], 0.004);  // the electrode edition rounds copies
    view_edge_extremes tags_out;
    ASSERT_EQ(v.tags(&b, 1, low, high, &tags_out), 1);
    EXPECT_EQ(tags_out.edge[0], out.edge[0]);
    EXPECT_EQ(low[0], 0.0);    // the insert editions round the caller's box
    EXPECT_EQ(high[1], 30.0);
  }
}

TEST(EdgeExtremes, ABoxOffByMoreThanHalfAStepFindsNoSpanningEdge) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  const double low[3] = {0.006, 0, 0}, high[3] = {20, 30, 50};
  view_edge_extremes out;
  ASSERT_EQ(analy_elec_top(&b, 1, low, high, &out), 1);
  EXPECT_EQ(out.edge[0], NULL_TAG);
  EXPECT_EQ(out.edge[2], NULL_TAG);
  EXPECT_NE(out.edge[9], NULL_TAG);
}

TEST(EdgeExtremes, HiddenBodiesAndEmptyLists) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  double low[3] = {0, 0, 0}, high[3] = {20, 30, 50};
  view_edge_extremes out;
  UF_OBJ_set_blank_status(b, UF_OBJ_BLANKED);
  ASSERT_EQ(analy_elec_front(&b, 1, low, high, &out), 1);
  for (tag_t e : out.edge) EXPECT_EQ(e, NULL_TAG);
  EXPECT_EQ(geomfix::messages(), "");
  EXPECT_EQ(analy_elec_top(&b, 0, low, high, &out), 0);
  EXPECT_EQ(analy_mr_right_tags(&b, 0, low, high, &out), 0);
  EXPECT_EQ(geomfix::messages(), "没有要分析的电极实体 (俯视图)!指定的图层上没有模仁实体 (右视图)!");
  kx::session().transcript.clear();
  EXPECT_EQ(analy_mr_face_top(nullptr, 0, low, high, &out), 1);
  EXPECT_EQ(geomfix::messages(), "");
}

TEST(EdgeExtremes, InsertLayersGatherTheSolidsOnTheListedLayers) {
  kxtest::fresh_session();
  tag_t insert = geomfix::subtract(geomfix::block({0, 0, 0}, {200, 150, 60}), geomfix::block({50, 40, 30}, {150, 110, 61}));
  geomfix::set_layer(insert, 7);
  tag_t elsewhere = geomfix::block({-50, -50, -50}, {-40, -40, -40});
  geomfix::set_layer(elsewhere, 8);
  double low[3] = {0, 0, 0}, high[3] = {200, 150, 60};
  view_edge_extremes out;
  const int layers[] = {9, 7, 0, 8};
  ASSERT_EQ(analy_mr_top(layers, low, high, &out), 1);
  EXPECT_EQ(out.edge[0], geomfix::edge_between(insert, {0, 0, 0}, {200, 0, 0}));
  EXPECT_EQ(out.edge[9], geomfix::edge_between(insert, {200, 0, 0}, {200, 150, 0}));
  // The pocket's edges lie inside the outline and take no position.
  for (tag_t e : out.edge) EXPECT_NE(e, geomfix::edge_between(insert, {50, 40, 30}, {150, 40, 30}));
  const int none[] = {0, 7};
  EXPECT_EQ(analy_mr_top(none, low, high, &out), 0);
  const int empty_layer[] = {30, 0};
  EXPECT_EQ(analy_mr_front(empty_layer, low, high, &out), 0);
  EXPECT_EQ(geomfix::messages(), "指定的图层上没有模仁实体 (俯视图)!指定的图层上没有模仁实体 (前视图)!");
}

TEST(EdgeExtremes, TheFaceEditionTakesTheFacesEdges) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  tag_t bottom = geomfix::planar_face(b, {0, 0, -1}, 0);
  const double low[3] = {0, 0, 0}, high[3] = {20, 30, 0};
  view_edge_extremes out;
  ASSERT_EQ(analy_mr_face_top(&bottom, 1, low, high, &out), 1);
  tag_t along_x = geomfix::edge_between(b, {0, 0, 0}, {20, 0, 0});
  EXPECT_EQ(out.edge[0], along_x);
  EXPECT_EQ(out.edge[2], along_x);
  EXPECT_EQ(out.edge[4], along_x);
}

}  // namespace
