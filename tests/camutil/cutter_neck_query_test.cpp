// The shank bridge loaded by path as its callers load it: tapered shanks
// read exactly, tools without one, and tags that are no milling tool.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kx_win.h"
#include "kxtest.hpp"
#include "my_func.h"
#include "uf_cam.h"
#include "uf_param.h"

namespace {

// Outputs run tapered, diameter, length, taper length, success, then the caller guard. The address
// is copied in as raw bytes, so the compiler cannot check this order against the library.
typedef void (*neck_fn)(tag_t, int *, double *, double *, double *, int *, int);

// Keeps the library loaded for as long as the object lives; fn must not be called after that. fn
// stays null when the library does not load, and the test asserts on it before the first call.
struct NeckBridge {
  HMODULE library = nullptr;
  neck_fn fn = nullptr;
  NeckBridge() {
    library = LoadLibraryA((kxtest::build_dir() + "/install/kx/application/ug8/cutter_neck_query.dll").c_str());
    if (!library) return;
    FARPROC proc = GetProcAddress(library, "cutter_neck_query");
    std::memcpy(&fn, &proc, sizeof fn);
  }
  ~NeckBridge() {
    if (library) FreeLibrary(library);
  }
};

// Needs the CAM session and the set-up to exist already, since the new tool is hung under the
// set-up's machine tool root.
tag_t template_tool(const char *subtype) {
  tag_t setup = NULL_TAG, root = NULL_TAG, tool = NULL_TAG;
  UF_SETUP_ask_setup(&setup);
  UF_SETUP_ask_mct_root(setup, &root);
  EXPECT_EQ(UF_CUTTER_create("kx_tool_template", subtype, &tool), 0) << subtype;
  EXPECT_EQ(UF_NCGROUP_accept_member(root, tool), 0) << subtype;
  return tool;
}

// Starts at -1 so that an expected 0 proves the bridge wrote the output.
struct Answer {
  int tapered = -1, success = -1;
  double dia = -1, len = -1, taper = -1;
};

TEST(CutterNeckQuery, ReadsTheTaperedShankOrZeros) {
  tag_t part = kxtest::fresh_session();
  ASSERT_EQ(UF_CAM_init_session(), 0);
  ASSERT_EQ(UF_CAM_opt_add_type("D:\\kx_conf\\temp\\kx_tool_template.prt"), 0);
  ASSERT_EQ(UF_SETUP_create(part, "kx_tool_template"), 0);
  NeckBridge bridge;
  ASSERT_NE(bridge.fn, nullptr);

  tag_t shanked = template_tool("D12");
  ASSERT_EQ(UF_PARAM_set_int_value(shanked, UF_PARAM_TL_SHANK_TAPERED, 1), 0);
  UF_PARAM_set_double_value(shanked, UF_PARAM_TL_SHANK_DIA, 12);
  UF_PARAM_set_double_value(shanked, UF_PARAM_TL_SHANK_LENGTH, 30);
  UF_PARAM_set_double_value(shanked, UF_PARAM_TL_SHANK_TAPER_LENGTH, 5);
  tag_t plain = template_tool("R5");
  tag_t drill = template_tool("DR6");
  tag_t setup = NULL_TAG;
  UF_SETUP_ask_setup(&setup);

  struct Case {
    const char *what;
    tag_t tag;
    int tapered, success;
    double dia, len, taper;
  };
  // success tells a milling tool from other tags, tapered tells whether it has the shank. The
  // plain R5 therefore succeeds with zeros, while the drill fails with the same zeros.
  const Case cases[] = {
      {"a tapered shank 12, 30, 5", shanked, 1, 1, 12, 30, 5},
      {"a milling tool without one", plain, 0, 1, 0, 0, 0},
      {"a drill is no milling tool", drill, 0, 0, 0, 0, 0},
      {"the set-up is no tool", setup, 0, 0, 0, 0, 0},
      {"the null tag", NULL_TAG, 0, 0, 0, 0, 0},
      {"a tag that names nothing", 987654, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Answer a;
    bridge.fn(c.tag, &a.tapered, &a.dia, &a.len, &a.taper, &a.success, KX_CALLER_GUARD);
    EXPECT_EQ(a.tapered, c.tapered);
    EXPECT_EQ(a.success, c.success);
    // Compared exactly, because the sizes are set and read back without arithmetic.
    EXPECT_EQ(a.dia, c.dia);
    EXPECT_EQ(a.len, c.len);
    EXPECT_EQ(a.taper, c.taper);
  }
  int tapered = 0;
  double d = 0;
  ASSERT_EQ(UF_PARAM_ask_int_value(shanked, UF_PARAM_TL_SHANK_TAPERED, &tapered), 0);
  ASSERT_EQ(UF_PARAM_ask_double_value(shanked, UF_PARAM_TL_SHANK_DIA, &d), 0);
  EXPECT_EQ(tapered, 1) << "the tool is not changed";
  EXPECT_EQ(d, 12);
}

}  // namespace
