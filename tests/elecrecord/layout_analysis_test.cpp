// The layout analysis on real electrodes: a base plate over a narrower
// body, with a 45-degree chamfer on one corner of the base and a round on
// the opposite corner, turned to face each of the six directions; plain
// blocks; touch lines; refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "elecrecord.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_trns.h"

namespace {

// The message texts the analysis puts into its listing, each key followed by its text on the next
// line. The tests on the listing search for these words, so text and expectation have to change
// together.
const char kCatalogue[] =
    "analy_elec_pw_data_04:\n(未命名)\nanaly_elec_pw_data_05:\n图层\nanaly_elec_pw_data_06:\n上的电极\n"
    "analy_elec_pw_data_07:\n找不到唯一的基准面\nanaly_elec_pw_data_08:\n找不到放电面\n";

// Prepares the environment for one case. The catalogue has to be on disk before the session starts
// in that directory. The object must stay alive for the whole case, and a case that needs an empty
// part creates a new one.
struct Conf {
  kxtest::TempDir dir;
  Conf() {
    std::filesystem::create_directories(dir.file("lang"));
    kxtest::write_file(dir.file("lang/my_func.txt"), kxtest::gbk(kCatalogue));
    kxtest::fresh_session("layout.prt", dir.path);
  }
};

// The corner is the minimum corner of the block, and the lengths are passed as text because the
// modelling call takes expressions. Six decimals are enough to keep a length such as 5.009 intact.
tag_t block(double x0, double y0, double z0, double dx, double dy, double dz) {
  double corner[3] = {x0, y0, z0};
  char a[32], b[32], c[32];
  snprintf(a, sizeof a, "%f", dx);
  snprintf(b, sizeof b, "%f", dy);
  snprintf(c, sizeof c, "%f", dz);
  char *len[3] = {a, b, c};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature), 0);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  return body;
}

// The straight edge of the body whose two ends lie at (x, y).
tag_t vertical_edge_at(tag_t body, double x, double y) {
  uf_list_p_t edges = nullptr;
  UF_MODL_ask_body_edges(body, &edges);
  int n = 0;
  UF_MODL_ask_list_count(edges, &n);
  tag_t found = NULL_TAG;
  for (int i = 0; i < n && found == NULL_TAG; ++i) {
    tag_t e = NULL_TAG;
    UF_MODL_ask_list_item(edges, i, &e);
    double p[3], q[3];
    int verts = 0;
    UF_MODL_ask_edge_verts(e, p, q, &verts);
    if (verts == 2 && std::fabs(p[0] - x) < 1e-6 && std::fabs(q[0] - x) < 1e-6 && std::fabs(p[1] - y) < 1e-6 &&
        std::fabs(q[1] - y) < 1e-6)
      found = e;
  }
  UF_MODL_delete_list(&edges);
  return found;
}

void chamfer_edge(tag_t edge, double a, double b) {
  uf_list_p_t list = nullptr;
  UF_MODL_create_list(&list);
  UF_MODL_put_list_item(list, edge);
  char sa[32], sb[32], theta[] = "45";
  snprintf(sa, sizeof sa, "%f", a);
  snprintf(sb, sizeof sb, "%f", b);
  tag_t f = NULL_TAG;
  // Equal legs use the single-offset type 1, different legs the two-offset type 2. The comparison
  // is exact, so 3 and 3.01 already count as different here, even though the analysis still sees
  // 45 degrees.
  EXPECT_EQ(UF_MODL_create_chamfer(a == b ? 1 : 2, sa, sb, theta, list, &f), 0);
  UF_MODL_delete_list(&list);
}

// Rounds a single edge with a constant radius. The edge list is only a carrier for the call and is
// deleted afterwards.
void round_edge(tag_t edge, double r) {
  uf_list_p_t list = nullptr;
  UF_MODL_create_list(&list);
  UF_MODL_put_list_item(list, edge);
  char sr[32];
  snprintf(sr, sizeof sr, "%f", r);
  tag_t f = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_blend(sr, list, 0, 0, 0, 0.0, &f), 0);
  UF_MODL_delete_list(&list);
}

// A base plate 40 x 30 x 10 (z 20 to 30) over a body 20 x 16 x 20 (z 0 to
// 20); chamfer 3 on the base corner (+x, +y), round 4 on (-x, -y).
tag_t electrode(bool chamfer = true, bool round = true) {
  // The base is the target of the unite, so its tag goes on to name the finished electrode. The
  // two blocks meet at z = 20, where the body hides the middle of the base underside and leaves a
  // ring around it.
  tag_t base = block(-20, -15, 20, 40, 30, 10);
  tag_t body = block(-10, -8, 0, 20, 16, 20);
  EXPECT_EQ(UF_MODL_unite_bodies(base, body), 0);
  // The edges at (20, 15) and (-20, -15) belong to the base alone, since the body only reaches x =
  // 10 and y = 8. Both are looked up while the electrode still stands upright.
  if (chamfer) chamfer_edge(vertical_edge_at(base, 20, 15), 3, 3);
  if (round) round_edge(vertical_edge_at(base, -20, -15), 4);
  return base;
}

// Rotates the body about an axis through the origin. The body is moved, not copied, so its tag
// stays valid and callers can go on using it.
void turn(tag_t body, const double axis[3], double degrees) {
  if (degrees == 0.0) return;
  double origin[3] = {0, 0, 0}, m[12];
  double dir[3] = {axis[0], axis[1], axis[2]};
  // In the transform call, move = 1 selects moving, layer 0 keeps the object on its own layer and
  // trace 2 draws no trace curves.
  int status = 0, n = 1, move = 1, layer = 0, trace = 2;
  uf5945(origin, dir, &degrees, m, &status);
  ASSERT_EQ(status, 0);
  tag_t group = NULL_TAG;
  uf5947(m, &body, &n, &move, &layer, &trace, nullptr, &group, &status);
  ASSERT_EQ(status, 0);
}

struct DirectionCase {
  int code;
  double axis[3];
  double degrees;
  double point[3];    // centre of the base underside, turned
  int chamfer_corner;  // the corner of (+x, +y), turned
  int arc_corner;      // the corner of (-x, -y), turned
};

// Upright, the base top faces +z, which is code 1, and the underside centre is (0, 0, 20). Turned
// 90 degrees about x that centre goes to (0, -20, 0) and the code is 2. Corner numbers are counted
// in the turned position, so they change with the direction, but chamfer and round stay opposite
// each other: 1 with 3, 2 with 4.
TEST(LayoutAnalysis, ElectrodeInEachDirection) {
  const DirectionCase cases[] = {
      // code axis        deg   point          chamfer arc
      {1, {1, 0, 0}, 0, {0, 0, 20}, 1, 3},
      {-1, {1, 0, 0}, 180, {0, 0, -20}, 1, 3},
      {2, {1, 0, 0}, 90, {0, -20, 0}, 1, 3},
      {-2, {1, 0, 0}, -90, {0, 20, 0}, 3, 1},
      {3, {0, 1, 0}, 90, {20, 0, 0}, 4, 2},
      {-3, {0, 1, 0}, -90, {-20, 0, 0}, 2, 4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    Conf conf;
    tag_t elec = electrode();
    turn(elec, c.axis, c.degrees);
    // Both methods run on the same body, so the second also shows that the first analysis left the
    // electrode usable.
    for (int method : {1, 2}) {
      SCOPED_TRACE(method);
      spark_layout_record rec;
      ASSERT_EQ(MY_analy_elec_pw_data(elec, &rec, method), 1);
      EXPECT_EQ(rec.elec_tag, elec);
      EXPECT_EQ(rec.elec_dir, c.code);
      EXPECT_EQ(rec.point_kind, LAYOUT_POINT_EDM_FACE);
      EXPECT_EQ(rec.abnormal_elec, 0);
      // The tolerance is needed because the turned coordinates come out of a rotation matrix and
      // are not exact.
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(rec.elec_point[k], c.point[k], 1e-6) << k;
      EXPECT_NE(rec.elec_top_face, NULL_TAG);
      EXPECT_NE(rec.elec_edm_face, NULL_TAG);
      EXPECT_EQ(rec.chamfer_corner, c.chamfer_corner);
      EXPECT_NE(rec.chamfer_edge_tag, NULL_TAG);
      EXPECT_EQ(rec.arc_corner, c.arc_corner);
    }
    spark_layout_record dist;
    ASSERT_EQ(MY_analy_elec_pw_data_dist(elec, &dist, 1), 1);
    EXPECT_EQ(dist.elec_dir, c.code);
    EXPECT_EQ(dist.chamfer_corner, c.chamfer_corner);
    EXPECT_EQ(dist.arc_corner, 0);  // the distance edition never looks at arcs
  }
}

// Describes what is cut into a plain base. A zero leg leaves the corner (+x, +y) alone; the second
// chamfer goes to (-x, +y) and the round to (-x, -y).
struct CornerCase {
  const char *name;
  double chamfer_a, chamfer_b;  // 0: none
  bool second_chamfer;
  bool round;
  int chamfer_corner, arc_corner;
};

TEST(LayoutAnalysis, CornerRules) {
  const CornerCase cases[] = {
      // name                           a    b    2nd    round  chamfer arc
      {"plain base", 0, 0, false, false, 0, 0},
      {"legs 3 and 3.01 still 45", 3, 3.01, false, false, 1, 0},
      {"legs 3 and 3.5 no chamfer", 3, 3.5, false, false, 0, 0},
      {"two chamfers", 3, 3, true, false, 0, 0},
      {"round only", 0, 0, false, true, 0, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Conf conf;
    tag_t elec = electrode(false, false);
    if (c.chamfer_a > 0) chamfer_edge(vertical_edge_at(elec, 20, 15), c.chamfer_a, c.chamfer_b);
    // The edge can still be found after the first chamfer, because that one only changed the
    // corner at (20, 15).
    if (c.second_chamfer) chamfer_edge(vertical_edge_at(elec, -20, 15), 3, 3);
    if (c.round) round_edge(vertical_edge_at(elec, -20, -15), 4);
    spark_layout_record rec;
    ASSERT_EQ(MY_analy_elec_pw_data(elec, &rec, 1), 1);
    EXPECT_EQ(rec.chamfer_corner, c.chamfer_corner);
    EXPECT_EQ(rec.arc_corner, c.arc_corner);
  }
}

TEST(LayoutAnalysis, TwoRoundsOfOneRadiusGiveNoArcCorner) {
  Conf conf;
  tag_t elec = electrode(false, false);
  round_edge(vertical_edge_at(elec, -20, -15), 4);
  // A lone round at (-20, -15) gives corner 3. The second differs in radius by only 0.005 and
  // counts as the same size, so neither corner stands out.
  round_edge(vertical_edge_at(elec, 20, 15), 4.005);
  spark_layout_record rec;
  ASSERT_EQ(MY_analy_elec_pw_data(elec, &rec, 1), 1);
  EXPECT_EQ(rec.arc_corner, 0);
}

struct BlockCase {
  int method;
  int result;
};

// Each of the six sides of a block is covered by one whole face, so none can be singled out as the
// reference. Methods 1, 2 and 4 then return 0 without a listing entry; method 3 reports the
// electrode and returns 1.
TEST(LayoutAnalysis, PlainBlockHasNoSingleReferenceFace) {
  const BlockCase cases[] = {
      // method result
      {1, 0},
      {2, 0},
      {4, 0},
      {3, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.method);
    Conf conf;
    tag_t b = block(0, 0, 0, 10, 20, 30);
    UF_OBJ_set_name(b, "E7");
    spark_layout_record rec;
    EXPECT_EQ(MY_analy_elec_pw_data(b, &rec, c.method), c.result);
    // Direction 1 and the abnormal mark are set whatever the method returns, so a record is filled
    // in even when the result is 0.
    EXPECT_EQ(rec.elec_dir, 1);
    EXPECT_EQ(rec.abnormal_elec, 1);
    std::string listing = kx::session().transcript.text_of("listing");
    if (c.method == 3) {
      // The expected line is put together from the catalogue texts, the layer number and the
      // object name, with no space between the name and the complaint.
      EXPECT_NE(listing.find("图层 1 上的电极: E7找不到唯一的基准面"), std::string::npos) << listing;
    } else {
      EXPECT_EQ(listing.find("E7"), std::string::npos) << listing;
    }
  }
}

// The block that method 1 refuses without a line is accepted here. The diagonal lies on the top
// side z = 30, which gives direction 1, and its middle (5, 10, 30) becomes the point. The abnormal
// mark stays set, as there is still no single reference face.
TEST(LayoutAnalysis, TouchLineOnTheElectrodeLayer) {
  Conf conf;
  tag_t b = block(0, 0, 0, 10, 20, 30);
  UF_CURVE_line_t diag = {{0, 0, 30}, {10, 20, 30}};
  tag_t line = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_line(&diag, &line), 0);
  spark_layout_record rec;
  ASSERT_EQ(MY_analy_elec_pw_data(b, &rec, 1), 1);
  EXPECT_EQ(rec.elec_dir, 1);
  EXPECT_EQ(rec.point_kind, LAYOUT_POINT_TOUCH_LINE);
  EXPECT_EQ(rec.abnormal_elec, 1);
  EXPECT_NEAR(rec.elec_point[0], 5, 1e-9);
  EXPECT_NEAR(rec.elec_point[1], 10, 1e-9);
  EXPECT_NEAR(rec.elec_point[2], 30, 1e-9);

  // Stored touch-off values take the place of the line's middle.
  UF_ATTR_value_t v{};
  v.type = UF_ATTR_real;
  const char *titles[3] = {"s_x", "s_y", "s_z"};
  const double values[3] = {1.5, 2.5, 3.5};
  for (int k = 0; k < 3; ++k) {
    v.value.real = values[k];
    ASSERT_EQ(UF_ATTR_assign(b, titles[k], v), 0);
  }
  // The line is still in the part, so this run shows that the stored values take precedence. They
  // are compared exactly because they are read back and not computed.
  ASSERT_EQ(MY_analy_elec_pw_data(b, &rec, 1), 1);
  EXPECT_EQ(rec.point_kind, LAYOUT_POINT_TOUCH_VALUES);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(rec.elec_point[k], values[k]);
}

// The diagonal is drawn here as well, so the test also shows that the tilt marks win over a touch
// line. The body carries one attribute and the three marked faces another.
TEST(LayoutAnalysis, TiltedElectrodeTakesItsTouchPoint) {
  Conf conf;
  tag_t b = block(0, 0, 0, 10, 20, 30);
  UF_CURVE_line_t diag = {{0, 0, 30}, {10, 20, 30}};
  tag_t line = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_line(&diag, &line), 0);
  UF_ATTR_value_t one{};
  one.type = UF_ATTR_integer;
  one.value.integer = 1;
  ASSERT_EQ(UF_ATTR_assign(b, "HAVE_SLANTED_TOUCH_PLANE", one), 0);
  uf_list_p_t faces = nullptr;
  UF_MODL_ask_body_faces(b, &faces);
  int n = 0;
  UF_MODL_ask_list_count(faces, &n);
  for (int i = 0; i < n; ++i) {
    tag_t f = NULL_TAG;
    UF_MODL_ask_list_item(faces, i, &f);
    // The box holds the three minima followed by the three maxima. Equal values in positions 0 and
    // 3 therefore mean a face that is flat in x.
    double box[6];
    UF_MODL_ask_bounding_box(f, box);
    // the three faces through the corner (10, 20, 30)
    if (box[0] == 10 && box[3] == 10) UF_ATTR_assign(f, "TILT_ELEC_EDM_FACE", one);
    if (box[1] == 20 && box[4] == 20) UF_ATTR_assign(f, "TILT_ELEC_EDM_FACE", one);
    if (box[2] == 30 && box[5] == 30) UF_ATTR_assign(f, "TILT_ELEC_EDM_FACE", one);
  }
  UF_MODL_delete_list(&faces);
  tag_t tilt[GEOM_TILT_FACE_MAX];
  int count = 0;
  double expected[3];
  // The expected point comes from the geometry functions themselves, so the test checks that the
  // analysis hands on their answer, not the value of the point.
  ASSERT_EQ(MY_get_tilt_elec_edm_face(b, tilt, &count), 1);
  ASSERT_EQ(MY_get_tilt_elec_edm_poin(tilt, count, expected, 0), 1);

  spark_layout_record rec;
  ASSERT_EQ(MY_analy_elec_pw_data(b, &rec, 1), 1);
  EXPECT_EQ(rec.point_kind, LAYOUT_POINT_TILT);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(rec.elec_point[k], expected[k]);
}

TEST(LayoutAnalysis, LineOnAnotherSideGivesThatSidesCode) {
  Conf conf;
  tag_t b = block(0, 0, 0, 10, 20, 30);
  // The line lies wholly in the side x = 10, so the code follows that side: 3 for +x, where the
  // diagonal on the top gave 1.
  UF_CURVE_line_t side = {{10, 0, 0}, {10, 20, 30}};  // the maximum X side
  tag_t line = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_line(&side, &line), 0);
  spark_layout_record rec;
  ASSERT_EQ(MY_analy_elec_pw_data(b, &rec, 1), 1);
  EXPECT_EQ(rec.elec_dir, 3);
}

// The face of the body that lies flat at height z.
tag_t flat_face_at(tag_t body, double z) {
  uf_list_p_t faces = nullptr;
  UF_MODL_ask_body_faces(body, &faces);
  int n = 0;
  UF_MODL_ask_list_count(faces, &n);
  tag_t found = NULL_TAG;
  for (int i = 0; i < n && found == NULL_TAG; ++i) {
    tag_t f = NULL_TAG;
    UF_MODL_ask_list_item(faces, i, &f);
    double box[6];
    UF_MODL_ask_bounding_box(f, box);
    if (std::fabs(box[2] - z) < 1e-6 && std::fabs(box[5] - z) < 1e-6) found = f;
  }
  UF_MODL_delete_list(&faces);
  return found;
}

// Without the marks this electrode gives the base underside at z = 20 and chamfer corner 1. With
// them the point is the centre of the marked face at z = 0, and the record keeps no top face and
// no corner. Direction and centre are compared with what the lookup function returns.
TEST(LayoutAnalysis, MarkedEdmDirectionFaceComesFirst) {
  Conf conf;
  tag_t elec = electrode();
  UF_ATTR_value_t one{};
  one.type = UF_ATTR_integer;
  one.value.integer = 1;
  ASSERT_EQ(UF_ATTR_assign(elec, "SOLID_HAVE_EDM_DIR_FACE", one), 0);
  tag_t bottom = flat_face_at(elec, 0.0);
  ASSERT_NE(bottom, NULL_TAG);
  ASSERT_EQ(UF_ATTR_assign(bottom, "ELEC_EDM_DIR_FACE", one), 0);
  tag_t face = NULL_TAG;
  int dir = 0;
  double centre[3];
  ASSERT_EQ(MY_get_elec_edm_dir_face(elec, &face, &dir, centre), 1);

  spark_layout_record rec;
  ASSERT_EQ(MY_analy_elec_pw_data(elec, &rec, 1), 1);
  EXPECT_EQ(rec.elec_dir, dir);
  EXPECT_EQ(rec.abnormal_elec, 1);
  EXPECT_EQ(rec.point_kind, LAYOUT_POINT_MARKS);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(rec.elec_point[k], centre[k], 1e-9);
  EXPECT_NEAR(rec.elec_point[2], 0.0, 1e-6);
  EXPECT_EQ(rec.elec_top_face, NULL_TAG);  // no face analysis on this road
  EXPECT_EQ(rec.chamfer_corner, 0);
}

// Sets a text attribute with the value "1". The text sits in a writable array because the
// attribute structure takes a plain char pointer.
void put_text(tag_t o, const char *title) {
  UF_ATTR_value_t v{};
  v.type = UF_ATTR_string;
  char one[] = "1";
  v.value.string = one;
  ASSERT_EQ(UF_ATTR_assign(o, title, v), 0);
}

struct BaseCase {
  const char *name;
  double overhang;  // how far a side boss reaches past the marked EDM face
  int dir;          // 1: from the base faces; -3: from the face search
};

// The boss starts inside the block at x = 5 and ends at 10 plus the overhang, so the body's box
// outgrows the marked face in x only. A miss of 0.009 is accepted, 0.011 is not. Then only the
// side x = 0 covers the box in its direction, because the side at x = 10 no longer lies on the box
// limit; that gives code -3.
TEST(LayoutAnalysis, BaseFacesWhoseEdmFaceSpansTheBox) {
  const BaseCase cases[] = {
      // name                  overhang dir
      {"spans exactly", 0.0, 1},
      {"missed by 0.009", 0.009, 1},
      // the face search takes over: the one covering face is the x = 0 side
      {"missed by 0.011", 0.011, -3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Conf conf;
    tag_t b = block(0, 0, 0, 10, 20, 30);
    if (c.overhang > 0) {
      tag_t boss = block(5, 5, 10, 5 + c.overhang, 10, 10);
      ASSERT_EQ(UF_MODL_unite_bodies(b, boss), 0);
    }
    // The faces are marked after the unite, so the attributes go onto the faces of the finished
    // body.
    put_text(flat_face_at(b, 0.0), "ELEC_BASE_EDM_FACE");
    put_text(flat_face_at(b, 30.0), "ELEC_BASE_BOTTOM_FACE");
    spark_layout_record rec;
    ASSERT_EQ(MY_analy_elec_pw_data(b, &rec, 1), 1);
    EXPECT_EQ(rec.elec_dir, c.dir);
    EXPECT_EQ(rec.point_kind, LAYOUT_POINT_EDM_FACE);
    EXPECT_EQ(rec.abnormal_elec, 0);
    if (c.dir == -3) {
      EXPECT_NE(rec.elec_edm_face, flat_face_at(b, 0.0));
      // With the reference on the x = 0 side, the EDM face is the opposite one, hence a point at x
      // = 10.
      EXPECT_NEAR(rec.elec_point[0], 10, 1e-9);
    } else {
      EXPECT_EQ(rec.elec_edm_face, flat_face_at(b, 0.0));
      EXPECT_EQ(rec.elec_top_face, flat_face_at(b, 30.0));
      EXPECT_NEAR(rec.elec_point[0], 5, 1e-9);
      EXPECT_NEAR(rec.elec_point[1], 10, 1e-9);
      EXPECT_NEAR(rec.elec_point[2], 0, 1e-9);
    }
  }
}

TEST(LayoutAnalysis, NoEdmFaceOnlyMethodThreeGoesOn) {
  // The base underside loses width to a chamfer along one of its edges, so
  // no face has the top face's extents.
  for (int method : {1, 2, 4, 3}) {
    SCOPED_TRACE(method);
    Conf conf;
    tag_t elec = electrode(false, false);
    uf_list_p_t edges = nullptr;
    UF_MODL_ask_body_edges(elec, &edges);
    int n = 0;
    UF_MODL_ask_list_count(edges, &n);
    tag_t low_edge = NULL_TAG;
    for (int i = 0; i < n; ++i) {
      tag_t e = NULL_TAG;
      double p[3], q[3];
      int verts = 0;
      UF_MODL_ask_list_item(edges, i, &e);
      UF_MODL_ask_edge_verts(e, p, q, &verts);
      // Picks the lower front edge of the base, at y = -15 and z = 20. A chamfer of 3 there
      // shrinks the underside from 30 to 27 in y, while the top keeps its full 40 by 30.
      if (std::fabs(p[1] + 15) < 1e-6 && std::fabs(q[1] + 15) < 1e-6 && std::fabs(p[2] - 20) < 1e-6 &&
          std::fabs(q[2] - 20) < 1e-6)
        low_edge = e;
    }
    UF_MODL_delete_list(&edges);
    ASSERT_NE(low_edge, NULL_TAG);
    chamfer_edge(low_edge, 3, 3);
    UF_OBJ_set_name(elec, "E9");
    spark_layout_record rec;
    int result = MY_analy_elec_pw_data(elec, &rec, method);
    UF_OBJ_disp_props_t props{};
    UF_OBJ_ask_display_properties(elec, &props);
    std::string listing = kx::session().transcript.text_of("listing");
    // The other methods give up with 0 and leave the body without highlight, so the record is not
    // examined for them.
    if (method != 3) {
      EXPECT_EQ(result, 0);
      EXPECT_FALSE(props.highlight_status);
      continue;
    }
    // Method 3 still returns 1, but with direction 1, the abnormal mark and an empty point. The
    // body is highlighted and named in the listing, so callers have to look at abnormal_elec and
    // not just at the result.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(rec.elec_dir, 1);
    EXPECT_EQ(rec.abnormal_elec, 1);
    EXPECT_EQ(rec.point_kind, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rec.elec_point[k], 0.0);
    EXPECT_TRUE(props.highlight_status);
    EXPECT_NE(listing.find("E9找不到放电面"), std::string::npos) << listing;
  }
}

// Both the null tag and a point object return 0. The message is read after the two calls, so it
// may stem from either of them.
TEST(LayoutAnalysis, RefusesWhatIsNoSolidBody) {
  Conf conf;
  double p[3] = {0, 0, 0};
  tag_t point = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_point(p, &point), 0);
  spark_layout_record rec;
  EXPECT_EQ(MY_analy_elec_pw_data(NULL_TAG, &rec, 1), 0);
  EXPECT_EQ(MY_analy_elec_pw_data(point, &rec, 1), 0);
  std::string shown = kx::session().transcript.text_of("message");
  EXPECT_NE(shown.find("err! elec_tag in not solid_body type. ( MY_analy_elec_pw_data )"), std::string::npos);
}

TEST(LayoutAnalysis, InitClearsEverything) {
  spark_layout_record rec;
  // Filling the record with a nonzero pattern makes any byte that the init leaves out visible. The
  // comparison covers the whole size, including any padding, so clearing the members one at a time
  // might not be enough.
  std::memset(&rec, 0x5a, sizeof rec);
  EXPECT_EQ(MY_init_elec_pw_data(&rec), 1);
  spark_layout_record zero;
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(std::memcmp(&rec, &zero, sizeof rec), 0);
}

}  // namespace
