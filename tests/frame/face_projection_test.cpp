// The projected area of a face against closed forms: the lower half of a
// cylinder and of a sphere seen along the axis they face, and a flat face
// turned away.
#include <gtest/gtest.h>

#include <cmath>

#include "frame_fixture.hpp"
#include "my_func.h"
#include "uf_modl.h"

namespace {

tag_t body_of(tag_t feature) {
  tag_t body = NULL_TAG;
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  return body;
}

// The lower half of `body`: a block over everything above z = 0 taken away.
void keep_below_zero(tag_t body) {
  double corner[3] = {-100, -100, 0};
  char l[] = "200", w[] = "200", h[] = "100";
  char *edges[3] = {l, w, h};
  tag_t block = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &block), 0);
  ASSERT_EQ(UF_MODL_subtract_bodies(body, body_of(block)), 0);
}

// The projected areas of the body's faces along `dir`, summed by face kind:
// [0] curved faces, [1] planar ones.
void projected_by_kind(tag_t body, const double dir[3], double sums[2]) {
  sums[0] = sums[1] = 0;
  uf_list_p_t faces = nullptr;
  ASSERT_EQ(UF_MODL_ask_body_faces(body, &faces), 0);
  int count = 0;
  UF_MODL_ask_list_count(faces, &count);
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    UF_MODL_ask_list_item(faces, i, &face);
    int type = 0, norm_dir = 0;
    double point[3], axis[3], box[6], radius = 0, rad_data = 0;
    ASSERT_EQ(UF_MODL_ask_face_data(face, &type, point, axis, box, &radius, &rad_data, &norm_dir), 0);
    double area = 0, projected = -1;
    ASSERT_EQ(MY_ask_face_area(face, &area), 1);
    ASSERT_EQ(MY_ask_face_projected_area(face, dir, area, &projected), 1);
    sums[type == UF_MODL_PLANAR_FACE ? 1 : 0] += projected;
  }
  UF_MODL_delete_list(&faces);
}

struct FaceProjection : frametest::FrameTest {};

TEST_F(FaceProjection, CurvedFacesByTheirRealProjection) {
  const double down[3] = {0, 0, -1}, up[3] = {0, 0, 1};
  // A cylinder 20 across and 30 long along X, its lower half: the curved
  // face (area 300 pi) covers 20 x 30 seen from below.
  double origin[3] = {0, 0, 0}, along_x[3] = {1, 0, 0};
  char height[] = "30", diam[] = "20";
  tag_t cyl = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diam, along_x, &cyl), 0);
  tag_t half_cylinder = body_of(cyl);
  keep_below_zero(half_cylinder);
  double sums[2];
  projected_by_kind(half_cylinder, down, sums);
  EXPECT_NEAR(sums[0], 600, 0.1);
  EXPECT_NEAR(sums[1], 0, 1e-9);   // the ends stand edge-on, the cut face looks up
  projected_by_kind(half_cylinder, up, sums);
  EXPECT_NEAR(sums[0], 0, 1e-9);
  EXPECT_NEAR(sums[1], 600, 0.1);
  // A sphere 30 across, its lower half: pi 15^2 seen from below.
  double centre[3] = {0, 60, 0};
  char sdiam[] = "30";
  tag_t sph = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, sdiam, &sph), 0);
  tag_t hemisphere = body_of(sph);
  keep_below_zero(hemisphere);
  projected_by_kind(hemisphere, down, sums);
  EXPECT_NEAR(sums[0], M_PI * 225, 0.1);
  EXPECT_NEAR(sums[1], 0, 1e-9);
}

TEST_F(FaceProjection, ATrimmedFaceCountsOnlyWhatLiesInsideItsEdges) {
  // A plate 40 x 40 x 10 with a hole 10 across: its bottom face, a square
  // less a circle, is trimmed inside its parameter box.
  double corner[3] = {0, 0, -10};
  char l[] = "40", w[] = "40", h[] = "10";
  char *edges[3] = {l, w, h};
  tag_t block = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &block), 0);
  tag_t plate = body_of(block);
  double origin[3] = {20, 20, -20}, up[3] = {0, 0, 1};
  char height[] = "30", diam[] = "10";
  tag_t cyl = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diam, up, &cyl), 0);
  ASSERT_EQ(UF_MODL_subtract_bodies(plate, body_of(cyl)), 0);
  const double down[3] = {0, 0, -1};
  double sums[2];
  projected_by_kind(plate, down, sums);
  EXPECT_NEAR(sums[0], 0, 1e-9);   // the hole's wall stands edge-on
  EXPECT_NEAR(sums[1], 1600 - M_PI * 25, 0.05);
}

}  // namespace
