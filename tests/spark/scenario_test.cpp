// The spark-gap dialog's runs through kxrun are scenario cases
// (tests/scenarios/spark_probe); this program checks what their dumps cannot
// show. It runs a case's answers the way the case does and reads the saved
// part back in this process.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace fs = std::filesystem;

namespace {

struct SparkCaseRun : ::testing::Test {
  kxtest::TempDir dir;
  std::string conf;
  void SetUp() override {
    conf = dir.file("conf");
    fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
  }
  // Builds the three electrodes and runs the entry with the answers of the
  // case folder; the part is saved to out.prt and opened in this process.
  void run_case(const std::string& case_name, const std::string& entry) {
    const std::string answers = kxtest::source_dir() + "/tests/scenarios/spark_probe/" + case_name + "/answers";
    auto r = kxtest::run_kxrun({"--new", "fixture.prt", "--conf", conf, "--answers", answers, "--save",
                                dir.file("out.prt"), "--workdir", dir.file("w"), "spark_probe:ufusr_build", entry});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    kxtest::fresh_session("scratch.prt", conf);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t st;
    std::memset(&st, 0, sizeof st);
    ASSERT_EQ(UF_PART_open(dir.file("out.prt").c_str(), &part, &st), 0);
    UF_PART_free_load_status(&st);
  }
  static tag_t body(const char* name) {
    tag_t t = NULL_TAG;
    UF_OBJ_cycle_by_name(name, &t);
    return t;
  }
  // The type of the attribute on the object (0: none).
  static int type_of(tag_t object, const char* title) {
    int found = 0;
    return UF_ATTR_find_attribute(object, UF_ATTR_any, title, &found) == 0 ? found : 0;
  }
  // The types of the attribute on the body's faces that carry it.
  static std::vector<int> face_types(tag_t body_tag, const char* title) {
    uf_list_p_t faces = nullptr;
    UF_MODL_ask_body_faces(body_tag, &faces);
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    std::vector<int> types;
    for (int i = 0; i < n; i++) {
      tag_t f = NULL_TAG;
      UF_MODL_ask_list_item(faces, i, &f);
      if (int t = type_of(f, title)) types.push_back(t);
    }
    UF_MODL_delete_list(&faces);
    return types;
  }
};

// The dump prints an integral real as it prints an integer, and the readers
// look attributes up by type, so the types of the integral values the cases
// show are checked here.
TEST_F(SparkCaseRun, IntegralValuesOfTheCasesHaveTheTypesTheReadersAsk) {
  struct Case {
    const char* name;
    const char* entry;
    std::vector<const char*> integers, reals, integer_face_marks;
  };
  const Case cases[] = {
      {"main", "spark_probe:ufusr_first",
       {"elec_rough_number", "elec_finish_number", "elec_type", "require_wcut", "REQUIRE_JK", "REQUIRE_AVOID",
        "IS_MIRROR_ELEC"},
       {},
       {}},
      {"axes-two-electrodes", "spark_probe",
       {"HAVE_SET_SOLID_FACE_AXIS", "USE_INPUT_KL_SIZE"},
       {"INPUT_KL_SIZE_LEN", "INPUT_KL_SIZE_WIDTH", "INPUT_KL_SIZE_HEIGHT", "INPUT_KL_REAL_SIZE_LEN"},
       {"INPUT_POS_Z_DIR_FACE", "INPUT_POS_Y_DIR_FACE"}},
      {"blank-allowance", "spark_probe:ufusr_first",
       {"INPUT_KL_SIZE_LWH_EXTRA_ADD"},
       {"INPUT_KL_SIZE_LEN", "INPUT_KL_SIZE_WIDTH", "INPUT_KL_REAL_SIZE_LEN"},
       {}},
      {"edm-area", "spark_probe:ufusr_first", {}, {"ELEC_EDM_AREA"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run_case(c.name, c.entry);
    tag_t e1 = body("E1");
    ASSERT_NE(e1, NULL_TAG);
    for (const char* title : c.integers) EXPECT_EQ(type_of(e1, title), UF_ATTR_integer) << title;
    for (const char* title : c.reals) EXPECT_EQ(type_of(e1, title), UF_ATTR_real) << title;
    for (const char* title : c.integer_face_marks)
      EXPECT_EQ(face_types(e1, title), std::vector<int>{UF_ATTR_integer}) << title;
  }
}

}  // namespace
