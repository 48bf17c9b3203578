// The automatic electrode on cavity inserts made from real products: the
// four the tests build with the kernel (a bottle lying in its parting
// plane with a ring groove, a crank arm of drafted bosses and a B-spline
// web with a core pin, a link with a slot, a pump cover with a dome, deep
// narrow rib slots and core pins; tests/support/product_shapes.hpp) and
// the three STEP inserts of tests/data/models (a nut whose bore's core
// bridges the cavity, a screw whose head is undercut below its shank, a
// motor housing of 144 cavity faces). Each cavity is picked two ways: one
// face of its floor, its chain grown and confirmed as it is (the faces
// stop where the chain stops: a part of the cavity), and every face of
// the cavity. Apply must leave one electrode, judged by the test's own
// kernel checks: one valid closed solid, no more volume than its box, none
// of it in the steel (a common with the insert), within the blank; the
// whole cavity picked, it holds the cavity's air below the parting plane
// (the insert's box less the insert) and no more above it than the blank's
// margin.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopExp_Explorer.hxx>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geom/geom.hpp"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "product_shapes.hpp"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

struct Insert {
  const char *what;
  const char *product;  // a product of product_shapes, or nullptr
  const char *step;     // else a model of tests/data/models
  double cavity[6];     // a box holding every face of the cavity
  double parting;       // the insert's top
};

const Insert kInserts[] = {
    {"bottle", "bottle", nullptr, {19, 19, 19, 67, 45, 32.01}, 32},
    {"crank arm", "crank_arm", nullptr, {19, 19, 19, 86, 48, 34.01}, 34},
    {"link", "link", nullptr, {19, 19, 19, 53, 37, 34.01}, 34},
    {"pump cover", "cover", nullptr, {19, 19, 19, 91, 71, 36.01}, 36},
    {"nut", nullptr, "cavity-nut.step", {20, 20, 19, 74, 36, 50.01}, 50},
    {"screw", nullptr, "cavity-screw.step", {19, 20, 20, 61, 61, 53.01}, 53},
    {"motor housing", nullptr, "cavity-motor.step", {20, 19, 20, 230, 116, 115.01}, 115},
};

const double kMargin = 1.0;  // the blank's default margin round the faces

std::string box_text(const double b[6]) {
  char text[200];
  std::snprintf(text, sizeof text, "%.3f,%.3f,%.3f,%.3f,%.3f,%.3f", b[0], b[1], b[2], b[3], b[4], b[5]);
  return text;
}

bool within(const double inner[6], const double outer[6]) {
  for (int a = 0; a < 3; ++a)
    if (inner[a] < outer[a] || inner[a + 3] > outer[a + 3]) return false;
  return true;
}

// The insert as a part file in dir; its solid's name for the picks.
std::string make_part(const Insert &in, const kxtest::TempDir &dir) {
  std::string path = dir.file("insert.prt");
  if (in.step != nullptr) {
    kxtest::RunResult r = kxtest::run_kxrun(
        {"--part", kxtest::source_dir() + "/tests/data/models/" + in.step, "--save", path});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    return "#2";  // the imported solid
  }
  kxtest::fresh_session("insert.prt");
  const kxshape::Product *p = kxshape::product_named(in.product);
  EXPECT_NE(p, nullptr);
  if (p == nullptr) return "";
  kxshape::cavity_insert(p->head(0, 0), p->parting, "INSERT");
  EXPECT_EQ(UF_PART_save_as(path.c_str()), 0);
  return "INSERT";
}

// The cavity's faces of the insert, and the one its chain grows from: the
// lowest (the floor a shop picks first).
struct Cavity {
  std::vector<tag_t> faces;
  tag_t seed = NULL_TAG;
  double box[6] = {1e9, 1e9, 1e9, -1e9, -1e9, -1e9};  // of its faces
};

Cavity cavity_of(tag_t insert, const Insert &in) {
  Cavity c;
  for (tag_t f : kxfix::faces_of(insert)) {
    double b[6];
    if (UF_MODL_ask_bounding_box(f, b) != 0 || !within(b, in.cavity)) continue;
    c.faces.push_back(f);
    for (int a = 0; a < 3; ++a) {
      c.box[a] = std::min(c.box[a], b[a]);
      c.box[a + 3] = std::max(c.box[a + 3], b[a + 3]);
    }
    double seed_box[6];
    if (c.seed == NULL_TAG || (UF_MODL_ask_bounding_box(c.seed, seed_box) == 0 && b[2] < seed_box[2])) c.seed = f;
  }
  return c;
}

// The electrode the run saved beside the insert; NULL_TAG (and a failure)
// unless the part holds exactly the two.
tag_t electrode_of(const std::string &saved, tag_t *insert) {
  if (!kxfix::open_as_display_part(saved)) return NULL_TAG;
  std::vector<tag_t> solids = kxfix::solid_bodies_of_display_part();
  EXPECT_EQ(solids.size(), 2u) << "the insert and one electrode";
  if (solids.size() != 2) return NULL_TAG;
  *insert = solids[0];
  return solids[1];
}

// The electrode judged by the test's own kernel checks: one valid closed
// solid, its volume within its box, none of it in the steel, within the
// blank round the picked faces.
void judge_electrode(tag_t electrode, tag_t insert, const double picked_box[6]) {
  const TopoDS_Shape &shape = kx::geom::body_payload(electrode).shape();
  int solids = 0, shells = 0;
  for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) ++solids;
  for (TopExp_Explorer ex(shape, TopAbs_SHELL); ex.More(); ex.Next()) ++shells;
  EXPECT_EQ(solids, 1);
  EXPECT_EQ(shells, 1) << "one closed shell, no voids";
  EXPECT_TRUE(BRepCheck_Analyzer(shape, Standard_True).IsValid()) << "the kernel's full check";
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(electrode, box), 0);
  double volume = kxfix::volume_of(electrode);
  EXPECT_GT(volume, 0);
  EXPECT_LE(volume, (box[3] - box[0]) * (box[4] - box[1]) * (box[5] - box[2]) * (1 + 1e-4)) << "mm3 beyond its box";
  double blank[6];
  for (int a = 0; a < 3; ++a) {
    blank[a] = picked_box[a] - kMargin - 0.01;
    blank[a + 3] = picked_box[a + 3] + kMargin + 0.01;
  }
  EXPECT_TRUE(within(box, blank)) << "the electrode " << box_text(box) << " within the blank " << box_text(blank);
  EXPECT_LT(kxfix::common_volume(electrode, insert), 0.05 + 1e-6 * volume) << "mm3 of the electrode in the steel";
}

// The whole cavity picked: the electrode holds the cavity's air below the
// parting plane (an insert is its box less the cavity: the box's volume
// less the insert's), and above it no more than the blank's margin over its
// opening (a common with a slab of the test's own above the plane).
void judge_whole_cavity(tag_t electrode, tag_t insert, const Cavity &c, double parting) {
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(insert, box), 0);
  double room = (box[3] - box[0]) * (box[4] - box[1]) * (box[5] - box[2]);
  double air = room - kxfix::volume_of(insert);
  // The insert's volume is integrated over freeform faces too: it errs by
  // about a millionth of itself, which the difference carries whole.
  double slack = 0.05 + 2e-6 * room + 1e-5 * air;
  tag_t slab = kxfix::block(c.box[0] - 2 * kMargin, c.box[1] - 2 * kMargin, parting, c.box[3] - c.box[0] + 4 * kMargin,
                            c.box[4] - c.box[1] + 4 * kMargin, 2 * kMargin);
  double above = kxfix::common_volume(electrode, slab);
  UF_OBJ_delete_object(slab);
  double held = kxfix::volume_of(electrode) - above;
  EXPECT_NEAR(held, air, slack) << "mm3 of the cavity's air below the parting plane the electrode holds";
  double margin = (c.box[3] - c.box[0] + 2 * kMargin) * (c.box[4] - c.box[1] + 2 * kMargin) * kMargin;
  EXPECT_LE(above, margin) << "mm3 above the parting plane: no more than the blank's margin";
}

kxtest::RunResult apply(const std::string &part, const std::string &answers, const kxtest::TempDir &dir) {
  kxtest::write_file(dir.file("answers"), answers);
  return kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part", part, "--answers",
                            dir.file("answers"), "--save", dir.file("out.prt"), "auto_sinker_wizard"});
}

// Every pick of the insert, the sheet's extension at its default (5) or set
// to EXTEND when given.
void check_insert(const Insert &in, const char *extend = nullptr) {
  kxtest::TempDir dir;
  std::string name = make_part(in, dir);
  if (::testing::Test::HasFailure()) return;
  ASSERT_TRUE(kxfix::open_as_display_part(dir.file("insert.prt")));
  Cavity c = cavity_of(kxfix::solid_bodies_of_display_part().at(0), in);
  ASSERT_GT(c.faces.size(), 1u);
  double seed[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(c.seed, seed), 0);
  double seed_pick[6] = {seed[0] - 1e-3, seed[1] - 1e-3, seed[2] - 1e-3, seed[3] + 1e-3, seed[4] + 1e-3, seed[5] + 1e-3};
  struct Pick {
    const char *how;
    std::string answers;
    bool whole;
  } picks[] = {
      {"the chain grown from its floor", "press ACTION_5\npick face of=" + name + " within=" + box_text(seed_pick) +
                                             "\nok\napply\ncancel\n", false},
      {"every face of the cavity", "set TOGGLE_4 off\npress ACTION_5\npick face of=" + name +
                                       " within=" + box_text(in.cavity) + "\napply\ncancel\n", true},
  };
  const std::string setting = extend ? std::string("set REAL_2 ") + extend + "\n" : "";
  for (const Pick &p : picks) {
    SCOPED_TRACE(p.how);
    kxtest::RunResult run = apply(dir.file("insert.prt"), setting + p.answers, dir);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("[message]"), std::string::npos) << "no refusal\n" << run.out;
    // The faces the run picked: the seed's chain, or the whole cavity.
    double picked[6];
    std::memcpy(picked, p.whole ? c.box : in.cavity, sizeof picked);
    tag_t insert = NULL_TAG, electrode = electrode_of(dir.file("out.prt"), &insert);
    ASSERT_NE(electrode, NULL_TAG) << run.out;
    judge_electrode(electrode, insert, picked);
    if (p.whole) judge_whole_cavity(electrode, insert, c, in.parting);
  }
}

TEST(AutoSinkerRealInserts, EachCavityGivesOneSoundElectrodeClearOfTheSteel) {
  for (const Insert &in : kInserts) {
    SCOPED_TRACE(in.what);
    check_insert(in);
  }
}

// The sheet's extension is the user's: a shorter or longer one gives the
// same sound electrode. (On the bottle a longer sheet had once left a body
// of more volume than its box, said nothing; a shorter one had not split
// the blank.)
TEST(AutoSinkerRealInserts, TheBottlesElectrodeHoldsWhateverTheSheetsExtension) {
  for (const char *extend : {"1", "10"}) {
    SCOPED_TRACE(std::string("extension ") + extend);
    check_insert(kInserts[0], extend);
  }
}

}  // namespace
