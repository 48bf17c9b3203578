// The drawing bridges: which release loads which build, the note made once
// whichever way, a missing bridge reported and passed over, and bridges that
// do nothing for a wrong guard.
#include <dlfcn.h>

#include <cstring>
#include <filesystem>

#include "core/describe.hpp"
#include "render/picture.hpp"
#include "kx_fault.h"
#include "sheet_fixture.hpp"
#include "sheet_library.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_object_types.h"
#include "uf_undo.h"
#include "uf_view.h"

namespace fs = std::filesystem;

namespace {

// Checks the drawing bridges at three levels: the table that maps a release to a build folder, the
// loaders that find and run a bridge for the session, and the built libraries opened directly. The
// loaders take the release and the install folder from the shared session, so the loader tests set
// both before they call. They then compare the notes, view style defaults and undo marks in the
// part with the listing and the message boxes. Libraries opened directly are called with a guard
// one too high and then with the right one, so a refusal can be put down to the guard alone.
TEST(SheetBridgeTables, ReleaseFolders) {
  struct Case {
    double release;
    const char* dogleg;
    const char* note;
    const char* view_style;
    const char* refresh;
    const char* hidden;
  };
  // A folder names the build in use from some release on, not the release itself: release 12.0
  // takes its dogleg build from ug10 and its refresh build from ug9. A null means no build for
  // that release. The upper ends differ: dogleg still has one at 3000.0 and none at 3000.5, while
  // view style and refresh have none at 3000.0 already.
  const Case cases[] = {
      // release dogleg  note     style   refresh   hidden
      {3.9, nullptr, nullptr, nullptr, nullptr, nullptr},
      {4.0, "ug4", nullptr, nullptr, nullptr, nullptr},
      {7.0, "ug7", nullptr, nullptr, "ug7", nullptr},
      {8.0, "ug8", nullptr, nullptr, "ug8", nullptr},
      {8.5, "ug8", "ug8.5", nullptr, "ug8", nullptr},
      {9.0, "ug9", "ug8.5", "ug9", "ug9", "ug9"},
      {12.0, "ug10", "ug12", "ug9", "ug9", "ug10"},
      {1953.0, "ug10", "ug12", "ug9", "ug1953", "ug10"},
      {3000.0, "ug10", "ug12", nullptr, nullptr, "ug10"},
      {3000.5, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    // EXPECT_STREQ takes two null pointers as equal and a null against a string as a failure, so
    // the null cells are checked like the others.
    EXPECT_STREQ(MY_sheet_bridge_folder(SHEET_BRIDGE_DOGLEG, c.release), c.dogleg);
    EXPECT_STREQ(MY_sheet_bridge_folder(SHEET_BRIDGE_ANNOTATION, c.release), c.note);
    EXPECT_STREQ(MY_sheet_bridge_folder(SHEET_BRIDGE_VIEW_STYLE, c.release), c.view_style);
    EXPECT_STREQ(MY_sheet_bridge_folder(SHEET_BRIDGE_VIEW_REFRESH, c.release), c.refresh);
    EXPECT_STREQ(MY_sheet_bridge_folder(SHEET_BRIDGE_HIDDEN_LINE, c.release), c.hidden);
  }
}

// Adds to the sheet fixture an install folder with no bridges in it, and helpers that make a note
// and read back what the part holds.
struct SheetBridges : sheettest::SheetTest {
  kxtest::TempDir empty_install;
  void use_build_install() { kx::session().config.install_dir = kxtest::build_dir() + "/install"; }
  // Counts every drafting entity of the part, not notes alone. NULL_TAG starts the cycle and comes
  // back at its end, so an empty part gives 0.
  int note_count() {
    int n = 0;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o))
      ++n;
    return n;
  }
  tag_t note(int orientation, int* result) {
    char line[] = "E1";
    char* lines[1] = {line};
    double origin[3] = {20, 30, 0};
    // Starts as a value other than NULL_TAG, so a cleared output can be told from one that was
    // never written. The note count and the origin query show whether the tag belongs to a real
    // note.
    tag_t made = 999;
    *result = call_annotation_shim(1, lines, origin, orientation, 0, &made);
    return made;
  }
  int orientation_of(tag_t note_tag) {
    double origin[3];
    int h_or_v = -1;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one. If the query writes nothing, the caller gets -1.
    EXPECT_EQ(UF_DRF_ask_note_origin(note_tag, origin, &h_or_v), 0);
    return h_or_v;
  }
};

TEST_F(SheetBridges, NoteComesOnceFromTheBridgeOrTheHostsOwnCall) {
  // The bridge makes horizontal notes; the host's own call keeps the
  // caller's vertical one, so the note shows who made it.
  struct Case {
    const char* what;
    const char* release;
    // The session takes the release as text, while the line width rule takes it as a number; the
    // two must name the same release in each row.
    double release_number;
    bool installed;
    int orientation;
    std::string listing;
  };
  // The table of the note bridge runs from 8.5 to 3000, so 8 and 3001 fall outside it and the
  // host's call is used with an empty listing. Only the last row has a build in the table and no
  // file to load, and only it expects a report.
  const Case cases[] = {
      {"bridge of release 12", "NX V12.0.2.9", 12, true, UF_DRF_NOTE_HORIZONTAL, ""},
      {"bridge of release 1953", "NX 1953", 1953, true, UF_DRF_NOTE_HORIZONTAL, ""},
      {"below the bridge's releases", "NX V8.0", 8, true, UF_DRF_NOTE_VERTICAL, ""},
      {"beyond them", "NX 3001", 3001, true, UF_DRF_NOTE_VERTICAL, ""},
      {"bridge missing", "NX V12.0", 12, false, UF_DRF_NOTE_VERTICAL, "\n找不到库文件 annotation_shim.dll"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kx::session().config.release = c.release;
    kx::session().config.install_dir = c.installed ? kxtest::build_dir() + "/install" : empty_install.path;
    clear_shown();
    // Taken anew for each row, since the part keeps the notes of the rows before.
    int before = note_count(), result = 0;
    tag_t made = note(UF_DRF_NOTE_VERTICAL, &result);
    EXPECT_EQ(result, 1);
    ASSERT_NE(made, NULL_TAG);
    EXPECT_EQ(note_count(), before + 1);
    EXPECT_EQ(orientation_of(made), c.orientation);
    UF_OBJ_disp_props_t props{};
    ASSERT_EQ(UF_OBJ_ask_display_properties(made, &props), 0);
    // The width must follow the release whichever way the note was made, so both paths are held to
    // the same rule.
    EXPECT_EQ(props.line_width, MY_line_width_for_release(2, c.release_number));
    EXPECT_EQ(listing(), c.listing);
  }
}

TEST_F(SheetBridges, MissingBridgesAreReportedAndPassedOver) {
  kx::session().config.install_dir = empty_install.path;
  kx::session().config.release = "NX V12.0.2.9";
  EXPECT_EQ(call_baseline_dogleg_shift(NULL_TAG, 0, 5.0, 0), 1);   // nothing to load for no dimension
  EXPECT_EQ(listing(), "");
  // The part's tag is no dimension, but it is not null, and that is enough to get as far as the
  // load.
  EXPECT_EQ(call_baseline_dogleg_shift(part, 0, 5.0, 0), 0);
  EXPECT_EQ(listing(), "\n找不到库文件 baseline_dogleg_shift.dll");
  clear_shown();
  tag_t views[1] = {NULL_TAG};
  EXPECT_EQ(call_pane_refresh_shim(views, 1), 0);
  EXPECT_EQ(call_occluded_edge_setup(), 0);
  // This loader returns nothing, so the listing is the only sign that it met a missing file.
  call_pane_render_economy();
  // The reports add up in the order of the calls, each on a line of its own.
  EXPECT_EQ(listing(),
            "\n找不到库文件 pane_refresh_shim.dll\n找不到库文件 occluded_edge_setup.dll\n找不到库文件 "
            "pane_render_economy.dll");
  EXPECT_TRUE(messages().empty());
  // Outside their tables the loaders load nothing and say so by their result.
  clear_shown();
  kx::session().config.release = "NX V8.0";
  // Without a build the result is not the same everywhere: this loader gives 1 below its table and
  // 0 beyond it, while the refresh loader gives 1 beyond its own. The empty listing at the end
  // shows that no file was looked for.
  EXPECT_EQ(call_occluded_edge_setup(), 1);
  kx::session().config.release = "NX 3001";
  EXPECT_EQ(call_occluded_edge_setup(), 0);
  EXPECT_EQ(call_pane_refresh_shim(views, 1), 1);
  EXPECT_EQ(listing(), "");
}

TEST_F(SheetBridges, InstalledBridgesLoadAndReturn) {
  use_build_install();
  // The releases reach different builds: refresh comes from ug9, ug1953, ug9 and ug7 in turn.
  // Release 7.0 has no hidden-line build, yet that loader must still return 1.
  for (const char* release : {"NX V12.0.2.9", "NX 1953", "NX V9.0", "NX V7.0"}) {
    SCOPED_TRACE(release);
    kx::session().config.release = release;
    clear_shown();
    EXPECT_EQ(call_baseline_dogleg_shift(part, 0, 5.0, 0), 1);
    tag_t views[1] = {NULL_TAG};
    EXPECT_EQ(call_pane_refresh_shim(views, 1), 1);
    call_pane_render_economy();
    EXPECT_EQ(call_occluded_edge_setup(), 1);
    EXPECT_EQ(listing(), "");
  }
}

// The build of one bridge, opened directly.
struct Opened {
  void* lib = nullptr;
  explicit Opened(const std::string& folder_and_file) {
    // "ug12/annotation_shim" becomes install/kx/application/ug12/annotation_shim.so under the
    // build folder. RTLD_NOW resolves the functions at once, so a missing one leaves lib null here
    // instead of ending the test at a later call.
    lib = dlopen((kxtest::build_dir() + "/install/kx/application/" + folder_and_file + ".so").c_str(), RTLD_NOW);
  }
  // Functions taken from the library are gone once it is unloaded, so the object must outlive the
  // last call through them.
  ~Opened() {
    if (lib) dlclose(lib);
  }
  // The caller's Fn must match the exported function, as dlsym knows no types. Check lib first: on
  // Linux a null handle makes dlsym search the whole program instead of one library.
  template <typename Fn>
  Fn get(const char* name) {
    return reinterpret_cast<Fn>(dlsym(lib, name));
  }
};

TEST_F(SheetBridges, WrongGuardChangesNothing) {
  Opened note_lib("ug12/annotation_shim");
  ASSERT_NE(note_lib.lib, nullptr) << dlerror();
  auto shim = note_lib.get<annotation_shim_fn>("annotation_shim");
  ASSERT_NE(shim, nullptr);
  char line[] = "E1";
  char* lines[1] = {line};
  double origin[3] = {1, 2, 0};
  // Not NULL_TAG, so the check after the refused call proves that the bridge cleared the output
  // itself.
  tag_t made = 5;
  shim(1, lines, origin, 0, &made, KX_CALLER_GUARD + 1);
  EXPECT_EQ(made, NULL_TAG);
  EXPECT_EQ(note_count(), 0);
  // The same arguments with the right guard make a note, which shows that nothing but the guard
  // held back the first call.
  shim(1, lines, origin, 0, &made, KX_CALLER_GUARD);
  EXPECT_NE(made, NULL_TAG);
  EXPECT_EQ(note_count(), 1);

  Opened grid_lib("ug12/pane_grid_builder");
  ASSERT_NE(grid_lib.lib, nullptr) << dlerror();
  auto grid = grid_lib.get<pane_grid_builder_fn>("pane_grid_builder");
  ASSERT_NE(grid, nullptr);
  // The standard views must exist before the grid can find TOP and FRONT by name.
  ASSERT_EQ(MY_create_std_view_family(), 1);
  // The bridge gets the names as one block with rows of fixed length, so FRONT starts
  // SHEET_VIEW_NAME_ROW bytes after TOP.
  char names[2][SHEET_VIEW_NAME_ROW];
  std::memset(names, 0, sizeof names);
  std::strcpy(names[0], "TOP");
  std::strcpy(names[1], "FRONT");
  // Neither 0 nor 1, so a bridge that left it unwritten would fail the check.
  int success = 7;
  grid("EDM_GRID", &names[0][0], 2, 2, KX_CALLER_GUARD + 1, &success);
  EXPECT_EQ(success, 0);
  char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
  ASSERT_EQ(uc6466(layout, work), 0);
  EXPECT_STRNE(layout, "EDM_GRID");
  grid("EDM_GRID", &names[0][0], 2, 2, KX_CALLER_GUARD, &success);
  EXPECT_EQ(success, 1);
  ASSERT_EQ(uc6466(layout, work), 0);
  EXPECT_STREQ(layout, "EDM_GRID");
  EXPECT_STREQ(work, "TOP");
  // A name that names no view makes no layout.
  std::strcpy(names[1], "NO_SUCH_VIEW");
  grid("EDM_GRID_2", &names[0][0], 2, 3, KX_CALLER_GUARD, &success);
  EXPECT_EQ(success, 0);
  // A refused grid must also leave the earlier layout current.
  ASSERT_EQ(uc6466(layout, work), 0);
  EXPECT_STREQ(layout, "EDM_GRID");
}

TEST_F(SheetBridges, ANoteBridgeThatWillNotUnloadMakesItsNoteOnce) {
  use_build_install();
  kx::session().config.release = "NX V12.0.2.9";
  // The unload comes after the bridge has made its note. A loader that took this failure for a
  // failed bridge would go on to the host's own call and leave two notes.
  ASSERT_EQ(kx_fail_call("FreeLibrary", 1, 1), 0);
  clear_shown();
  int before = note_count(), result = 0;
  tag_t made = note(UF_DRF_NOTE_VERTICAL, &result);
  EXPECT_EQ(result, 1);
  ASSERT_NE(made, NULL_TAG);
  // One call seen means the unload is not tried again.
  EXPECT_EQ(kx_fault_calls_seen("FreeLibrary"), 1);
  EXPECT_EQ(note_count(), before + 1);
  EXPECT_EQ(orientation_of(made), UF_DRF_NOTE_HORIZONTAL);   // the bridge's note, not a second one
  EXPECT_EQ(messages(), std::vector<std::string>{"FreeLibrary Err!"});
  // Takes the planted failure away so that it is not left for the tests that follow.
  kx_clear_faults();
}

UF_DRF_view_style_defaults_t view_style_now() {
  UF_DRF_view_style_defaults_t d{};
  EXPECT_EQ(UF_DRF_ask_view_style_defaults(&d), 0);
  return d;
}

// Keeps the session's order, so the index equal to an earlier mark count is the first mark set
// since then.
std::vector<std::string> mark_names() {
  std::vector<std::string> out;
  for (const auto& m : kx::session().marks) out.push_back(m.name);
  return out;
}

TEST_F(SheetBridges, ViewStyleBridgesSetTheDefaultsUnderTheirMarkAndUndoTakesThemBack) {
  use_build_install();
  kx::session().config.release = "NX V12.0.2.9";
  const UF_DRF_view_style_defaults_t before = view_style_now();
  const size_t marks_before = kx::session().marks.size();
  call_pane_render_economy();
  UF_DRF_view_style_defaults_t now = view_style_now();
  EXPECT_EQ(now.representation, UF_DRF_VIEW_REPRESENTATION_LIGHTWEIGHT);
  EXPECT_EQ(now.quality, UF_DRF_VIEW_QUALITY_MEDIUM);
  EXPECT_EQ(now.wireframe_color_source, UF_DRF_WIREFRAME_COLOR_FROM_BODY);
  EXPECT_EQ(now.edges_hidden_by_edges, before.edges_hidden_by_edges);   // the other bridge's fields stay
  EXPECT_EQ(call_occluded_edge_setup(), 1);
  now = view_style_now();
  EXPECT_FALSE(now.edges_hidden_by_edges);
  EXPECT_FALSE(now.reference_edges_only);
  EXPECT_EQ(now.representation, UF_DRF_VIEW_REPRESENTATION_LIGHTWEIGHT);
  // One mark for each bridge. Their names differ, so the next two checks also tell which bridge
  // set which.
  ASSERT_EQ(kx::session().marks.size(), marks_before + 2);
  EXPECT_EQ(mark_names()[marks_before], kxtest::gbk("开始"));
  EXPECT_EQ(mark_names()[marks_before + 1], "Start");
  // Undo to the first bridge's mark gives the part its earlier style.
  ASSERT_EQ(UF_UNDO_undo_to_mark(kx::session().marks[marks_before].id, nullptr), 0);
  now = view_style_now();
  EXPECT_EQ(now.representation, before.representation);
  EXPECT_EQ(now.quality, before.quality);
  EXPECT_EQ(now.wireframe_color_source, before.wireframe_color_source);
  EXPECT_EQ(now.edges_hidden_by_edges, before.edges_hidden_by_edges);
  EXPECT_EQ(now.reference_edges_only, before.reference_edges_only);
}

// The hidden-line bridge changes the sheets drawn after it: in a front view
// that draws hidden lines dashed, the block's rear edges lie behind its
// front edges; before the bridge they are dashed hidden lines, after it
// (edges hidden by edges off) they are drawn as the visible edges they lie on.
TEST_F(SheetBridges, TheHiddenLineBridgeChangesTheHiddenLinesOfTheSheet) {
  use_build_install();
  kx::session().config.release = "NX V12.0.2.9";
  double corner[3] = {0, 0, 0};
  // The block call takes its sizes as expression text through non-const pointers, hence the
  // writable arrays.
  char x[] = "100", y[] = "60", z[] = "40";
  char* sizes[3] = {x, y, z};
  tag_t block = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block), 0);
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size = {210, 297};
  info.drawing_scale = 1;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
  tag_t drawing = NULL_TAG, front = NULL_TAG, view = NULL_TAG;
  ASSERT_EQ(UF_DRAW_create_drawing("FRONT", &info, &drawing), 0);
  ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("FRONT", &front), 0);
  UF_DRAW_view_info_t view_info{};
  view_info.view_scale = 1;
  double at[2] = {150, 100};
  ASSERT_EQ(UF_DRAW_import_view(drawing, front, at, &view_info, &view), 0);
  UF_DRAW_view_prfs_t display{};
  // Read first and written back with one field changed, so the other display settings of the view
  // stay.
  ASSERT_EQ(UF_DRAW_ask_view_display(view, &display), 0);
  display.hidden_line_font = UF_OBJ_FONT_DASHED;
  ASSERT_EQ(UF_DRAW_set_view_display(view, &display), 0);
  // Draws the page afresh at each call, so the second count shows the bridge's effect. Only open,
  // unfilled lines with a dash pattern count.
  auto dashed_lines = [&] {
    int n = 0;
    for (const kx::render::PageLine& l : kx::render::drawing_page(kx::session().require_work_part(), drawing).lines)
      n += !l.closed && !l.filled && !l.stroke.dashes.empty();
    return n;
  };
  // Without dashed lines at the start, the count of 0 after the bridge would prove nothing.
  EXPECT_GT(dashed_lines(), 0);
  ASSERT_EQ(call_occluded_edge_setup(), 1);
  EXPECT_EQ(dashed_lines(), 0);
}

TEST_F(SheetBridges, ViewStyleBridgesWithAWrongGuardChangeNothingAndSetNoMark) {
  struct Case {
    const char* library;
    const char* name;
  } cases[] = {{"ug9/pane_render_economy", "pane_render_economy"},
               {"ug9/occluded_edge_setup", "occluded_edge_setup"},
               {"ug10/occluded_edge_setup", "occluded_edge_setup"}};
  const UF_DRF_view_style_defaults_t initial = view_style_now();
  kxtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    // Two of the rows set the same hidden-line fields. Going back to the first style lets each
    // bridge make a real change, and doing so before the save keeps the reset itself from marking
    // the part as modified.
    ASSERT_EQ(UF_DRF_set_view_style_defaults(&initial), 0);
    Opened lib(c.library);
    ASSERT_NE(lib.lib, nullptr) << dlerror();
    auto fn = lib.get<void (*)(int)>(c.name);
    ASSERT_NE(fn, nullptr);
    // Saving clears the modified flag, which then shows whether the bridge touched the part.
    ASSERT_EQ(UF_PART_save_as(dir.file("saved.prt").c_str()), 0);
    const size_t marks_before = kx::session().marks.size();
    fn(KX_CALLER_GUARD + 1);
    EXPECT_EQ(kx::session().marks.size(), marks_before);
    EXPECT_FALSE(UF_PART_is_modified(part));
    fn(KX_CALLER_GUARD);
    EXPECT_EQ(kx::session().marks.size(), marks_before + 1);
    EXPECT_TRUE(UF_PART_is_modified(part));
    EXPECT_NE(kx::dump_part(kx::session().require_work_part()).find("view-style "), std::string::npos);
  }
}

}  // namespace
