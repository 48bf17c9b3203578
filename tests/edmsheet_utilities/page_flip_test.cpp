// The sheet order of the navigation commands, and the three drafting
// commands run in this test's own session on drawings made here.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kxtest.hpp"
#include "page_flip.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_obj.h"

namespace {

struct OrderCase {
  std::vector<const char*> names;
  const char* shown;
  int step;
  int expected;  // index in names, -1: none
};

TEST(PageFlipOrder, PicksTheNearestNameBeyondTheShownOneInByteOrder) {
  const OrderCase cases[] = {
      // SHEET10 sorts between SHEET1 and SHEET2: bytes, not numbers.
      {{"SHEET1", "SHEET10", "SHEET2"}, "SHEET10", +1, 2},
      {{"SHEET1", "SHEET10", "SHEET2"}, "SHEET10", -1, 0},
      {{"SHEET1", "SHEET10", "SHEET2"}, "SHEET2", +1, -1},
      {{"SHEET1", "SHEET10", "SHEET2"}, "SHEET1", -1, -1},
      {{"SHEET1"}, "SHEET1", +1, -1},
      {{"SHEET1"}, "SHEET1", -1, -1},
      // Creation order does not matter; the nearest name wins.
      {{"C", "A", "B", "D"}, "A", +1, 2},
      {{"C", "A", "B", "D"}, "D", -1, 0},
      // Letter case counts: upper case sorts before lower case.
      {{"a", "B", "b"}, "B", +1, 0},
      {{"a", "B", "b"}, "a", -1, 1},
      // Equal names: the first of them in the list.
      {{"S2", "S1", "S2"}, "S1", +1, 0},
      {{"S0", "S0", "S1"}, "S1", -1, 0},
      // Bytes above 0x7f (code page 936) sort after ASCII, compared unsigned.
      {{"\xb5\xe7" "A", "Z"}, "Z", +1, 0},
      {{"\xb5\xe7" "A", "Z"}, "\xb5\xe7" "A", -1, 1},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + (c.step > 0 ? " forward" : " backward"));
    EXPECT_EQ(page_flip_target(c.names.data(), static_cast<int>(c.names.size()), c.shown, c.step), c.expected);
  }
}

// One command library (of the build's commands or test commands) loaded
// for the test and freed again.
struct Command {
  void* lib = nullptr;
  explicit Command(const std::string& name, const char* folder = "commands") {
    lib = dlopen((kxtest::build_dir() + "/" + folder + "/" + name + ".so").c_str(), RTLD_NOW);
  }
  ~Command() {
    if (lib) dlclose(lib);
  }
  void run(const char* entry_name = "ufusr") {
    ASSERT_NE(lib, nullptr) << dlerror();
    auto entry = reinterpret_cast<void (*)(char*, int*, int)>(dlsym(lib, entry_name));
    ASSERT_NE(entry, nullptr) << entry_name;
    int rc = 0;
    char param[1] = "";
    entry(param, &rc, 0);
  }
  int unload_answer() {
    auto entry = reinterpret_cast<int (*)(void)>(dlsym(lib, "ufusr_ask_unload"));
    return entry ? entry() : -1;
  }
};

// A fresh part in drafting with the scene command's sheets (entry: ufusr
// SHEET1, SHEET10, SHEET2 with SHEET10 shown; ufusr_first, ufusr_last,
// ufusr_single).
void sheets_scene(const char* entry) {
  kxtest::fresh_session();
  kx::session().config.application = UF_APP_DRAFTING;
  Command scene("page_flip_scene", "test-commands");
  scene.run(entry);
  kx::session().transcript.clear();
}

std::string current_sheet() {
  tag_t drawing = NULL_TAG;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_DRAW_ask_current_drawing(&drawing) != 0 || drawing == NULL_TAG) return "(none)";
  UF_OBJ_ask_name(drawing, name);
  return name;
}

std::string messages() { return kx::session().transcript.text_of("message"); }

struct FlipCase {
  const char* command;
  const char* scene;
  const char* opened;
  const char* message;  // part of the text shown, "" for none
};

TEST(PageFlipCommands, OpenTheNeighbourInNameOrderOrSayThereIsNone) {
  const FlipCase cases[] = {
      {"forward_page_flip", "ufusr", "SHEET2", ""},
      {"backward_page_flip", "ufusr", "SHEET1", ""},
      {"forward_page_flip", "ufusr_last", "SHEET2", "最后一张"},
      {"backward_page_flip", "ufusr_first", "SHEET1", "第一张"},
  };
  for (const FlipCase& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " on " + c.scene);
    sheets_scene(c.scene);
    Command command(c.command);
    command.run();
    EXPECT_EQ(current_sheet(), c.opened);
    if (c.message[0]) {
      EXPECT_NE(messages().find(c.message), std::string::npos) << messages();
    } else {
      EXPECT_EQ(messages(), "");
    }
    EXPECT_EQ(command.unload_answer(), 3);
  }
}

TEST(PageFlipCommands, ASingleSheetHasNeitherNeighbour) {
  for (const char* name : {"forward_page_flip", "backward_page_flip"}) {
    SCOPED_TRACE(name);
    sheets_scene("ufusr_single");
    Command command(name);
    command.run();
    EXPECT_EQ(current_sheet(), "SHEET1");
    EXPECT_NE(messages().find("没有"), std::string::npos) << messages();
  }
}

// Outside drafting and with the model shown each command refuses with its
// text and changes nothing.
TEST(PageFlipCommands, RefuseOutsideDraftingOrWithTheModelShown) {
  struct Refusal {
    const char* command;
    int application;
    bool model_shown;
    const char* message;
  };
  const Refusal cases[] = {
      {"forward_page_flip", UF_APP_MODELING, false, "制图模块"},
      {"backward_page_flip", UF_APP_MODELING, false, "制图模块"},
      {"forward_page_flip", UF_APP_DRAFTING, true, "没有显示图纸"},
      {"backward_page_flip", UF_APP_DRAFTING, true, "没有显示图纸"},
      {"frame_outline_toggle", UF_APP_MODELING, false, "制图模块"},
      {"frame_outline_toggle", UF_APP_DRAFTING, true, "制图模块"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.model_shown ? " model shown" : " not in drafting"));
    sheets_scene("ufusr");
    kx::session().config.application = c.application;
    if (c.model_shown) {
      ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), 0);
    }
    logical borders = FALSE;
    ASSERT_EQ(UF_DRAW_ask_border_display(&borders), 0);
    Command command(c.command);
    command.run();
    EXPECT_NE(messages().find(c.message), std::string::npos) << messages();
    EXPECT_EQ(current_sheet(), "SHEET10");
    logical after = !borders;
    ASSERT_EQ(UF_DRAW_ask_border_display(&after), 0);
    EXPECT_EQ(after, borders);
  }
}

TEST(FrameOutlineToggle, SwitchesTheBordersAndBackAgain) {
  sheets_scene("ufusr");
  logical before = FALSE, once = FALSE, twice = FALSE;
  ASSERT_EQ(UF_DRAW_ask_border_display(&before), 0);
  Command command("frame_outline_toggle");
  command.run();
  ASSERT_EQ(UF_DRAW_ask_border_display(&once), 0);
  command.run();
  ASSERT_EQ(UF_DRAW_ask_border_display(&twice), 0);
  EXPECT_NE(once, before);
  EXPECT_EQ(twice, before);
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(current_sheet(), "SHEET10");
  EXPECT_EQ(command.unload_answer(), 3);
}

}  // namespace
