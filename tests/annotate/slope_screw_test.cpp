// The slope colouring on the screw model: each face takes the colour of the
// class this test works out from the face's own middle normal against +Z.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "slope_bands.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

// Distinct colours per class: undercut 6, flat levels 11..15, the sloped
// bands 21..26, vertical 30.
const char kAnswers[] =
    "pick type body\n"
    "set CTOL_1 6\nset CTOL_5 11\nset CTOL_7 12\nset CTOL_9 13\nset CTOL_11 14\nset CTOL_13 15\n"
    "set CTOL_17 21\nset CTOL_19 22\nset CTOL_21 23\nset CTOL_23 24\nset CTOL_25 25\nset CTOL_27 26\n"
    "set CTOL_29 30\nok\n";

// These numbers must match the CTOL answers in kAnswers. The default takes in SLOPE_NO_NUMBER and
// also SLOPE_FLAT, which the caller replaces with its own expectation.
int band_colour(slope_band band) {
  switch (band) {
    case SLOPE_UP_TO_10: return 21;
    case SLOPE_UP_TO_25: return 22;
    case SLOPE_UP_TO_45: return 23;
    case SLOPE_UP_TO_65: return 24;
    case SLOPE_UP_TO_80: return 25;
    case SLOPE_BELOW_90: return 26;
    case SLOPE_VERTICAL: return 30;
    default: return 6;
  }
}

TEST(SlopeScrew, EveryFaceOfTheScrewTakesTheColourOfItsSlope) {
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("answers.txt"), kAnswers);
  // The command runs through kxrun and leaves its result in out.prt; the checks below read the
  // colours from that saved part, not from the run itself.
  auto run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part",
                                kxtest::source_dir() + "/tests/data/models/screw.step", "--answers",
                                dir.file("answers.txt"), "--save", dir.file("out.prt"), "slope_band_paint"});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  tag_t part = kxtest::open_in_fresh_session(dir.file("out.prt"));
  ASSERT_NE(part, NULL_TAG);
  tag_t body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG);
  ASSERT_NE(body, NULL_TAG);
  int faces = 0, sloped = 0;
  for (tag_t f : kxfix::faces_of(body)) {
    ++faces;
    int type = 0, flag = 0;
    double p[3], d[3], box[6], r = 0, rd = 0, uv[4];
    ASSERT_EQ(UF_MODL_ask_face_data(f, &type, p, d, box, &r, &rd, &flag), 0);
    ASSERT_EQ(UF_MODL_ask_face_uv_minmax(f, uv), 0);
    // uv holds the u range in its first two entries and the v range in the last two, so param is
    // the middle of both.
    double param[2] = {(uv[0] + uv[1]) / 2, (uv[2] + uv[3]) / 2}, q[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
    ASSERT_EQ(UF_MODL_ask_face_props(f, param, q, u1, v1, u2, v2, n, radii), 0);
    // Rounding can leave a unit normal's z slightly above 1, where acos gives NaN and the face
    // would be classed as SLOPE_NO_NUMBER.
    const double z = std::fmax(-1.0, std::fmin(1.0, n[2]));
    const slope_band band = slope_band_of_angle(slope_angle_of_lines(std::acos(z)));
    // Folding drops the sign: normals 80 and 100 degrees from +Z share a band. The sign is
    // therefore read here, with a small tolerance so that a vertical wall with a tiny negative z
    // is not an undercut.
    const bool undercut = n[2] < -0.001;
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(f, &props), 0);
    int expected = band_colour(band);
    // -1 stands for any of the flat level colours 11 to 15, since the level depends on the heights
    // of the other flat faces. A curved face that is flat at its middle is expected in the first
    // sloped colour.
    if (band == SLOPE_FLAT) expected = type == UF_MODL_PLANAR_FACE ? -1 : 21;
    // Comes after the flat case on purpose: a planar face looking straight down is SLOPE_FLAT
    // after folding, yet must have the undercut colour.
    if (undercut) expected = 6;
    if (expected == -1) {
      EXPECT_GE(props.color, 11) << "a flat level";
      EXPECT_LE(props.color, 15) << "a flat level";
    } else {
      EXPECT_EQ(props.color, expected) << "face of type " << type << " with normal z " << n[2];
    }
    // Counts the faces that really exercise a sloped band, so the test cannot pass on flat,
    // vertical and undercut faces alone.
    sloped += band != SLOPE_FLAT && band != SLOPE_VERTICAL && !undercut;
  }
  EXPECT_EQ(faces, 10);
  EXPECT_GT(sloped, 0) << "the screw has sloped faces";
}

}  // namespace
