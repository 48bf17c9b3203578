// The outside extrusion component as the electrode base's binding loads it:
// from the release folder of the install folder, called with the caller guard.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <string>

#include "kxtest.hpp"
#include "uf_defs.h"
#include "uf_modl.h"

namespace {

// dlsym returns an untyped address, so nothing checks this signature against the library's export.
// Argument types and order have to be kept equal to the component's by hand.
typedef void (*pull_fn)(tag_t face, double direction[3], double ref_point[3], const char* start_limit,
                        const char* end_limit, tag_t* feature, int guard, int* success);
// The calls with this value are expected to extrude, and the call with one more is expected to be
// refused.
const int kGuard = 0x4B58B51D;

// Builds a 10 x 20 x 5 block at the origin of the current session and returns its face at z = 5,
// or NULL_TAG when no face matches.
tag_t top_face_of_block() {
  char a[] = "10", b[] = "20", c[] = "5";
  char* sizes[3] = {a, b, c};
  double corner[3] = {0, 0, 0};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &feature), 0);
  UF_MODL_ask_feat_body(feature, &body);
  uf_list_p_t faces = nullptr;
  int count = 0;
  UF_MODL_ask_body_faces(body, &faces);
  UF_MODL_ask_list_count(faces, &count);
  tag_t top = NULL_TAG;
  for (int i = 0; i < count; ++i) {
    tag_t f = NULL_TAG;
    double box[6];
    UF_MODL_ask_list_item(faces, i, &f);
    // box[2] is the lowest z and box[5] the highest. The side faces start at z = 0 and the bottom
    // ends there, so only the top passes both limits.
    if (UF_MODL_ask_bounding_box(f, box) == 0 && box[2] > 4.999 && box[5] < 5.001) top = f;
  }
  UF_MODL_delete_list(&faces);
  return top;
}

TEST(RegionPullShim, ExtrudesTheFaceBetweenTheLimitsOnlyForTheGuard) {
  for (const char* release : {"ug12", "ug7.5", "ug1847"}) {
    std::string path = kxtest::build_dir() + "/install/kx/application/" + release + "/region_pull_shim.so";
    void* library = dlopen(path.c_str(), RTLD_NOW);
    ASSERT_NE(library, nullptr) << path << ": " << dlerror();
    pull_fn pull = reinterpret_cast<pull_fn>(dlsym(library, "region_pull_shim"));
    ASSERT_NE(pull, nullptr) << release;

    struct Case { int guard; const char* end; int success; double top; };
    // The expected top is the face level plus the end limit: 5 + 3 = 8 and 5 + 7.5 = 12.5.
    const Case cases[] = {{kGuard, "3", 1, 8}, {kGuard + 1, "3", 0, 0}, {kGuard, "7.5", 1, 12.5}};
    for (const auto& c : cases) {
      kxtest::fresh_session();
      tag_t face = top_face_of_block();
      ASSERT_NE(face, NULL_TAG);
      double dir[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
      tag_t feature = NULL_TAG;
      // Starting at -1 shows that a refused call really writes 0.
      int success = -1;
      pull(face, dir, origin, "0", c.end, &feature, c.guard, &success);
      EXPECT_EQ(success, c.success) << release << " guard " << c.guard;
      if (c.success) {
        tag_t body = NULL_TAG;
        ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        double box[6];
        ASSERT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
        // The pulled body starts at the face, not at z = 0, so it is separate from the block.
        EXPECT_NEAR(box[2], 5, 1e-6);
        EXPECT_NEAR(box[5], c.top, 1e-6);
      } else {
        EXPECT_EQ(feature, NULL_TAG);
      }
    }
    // The pull pointer leads into the library and must not be called after this.
    dlclose(library);
  }
}

}  // namespace
