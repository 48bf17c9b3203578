// The import and face-extraction bridges as their callers load them: one
// call with the caller guard from the release folder, on the repository's
// real models and on a model made here with a solid and a sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "geom_fixtures.hpp"
#include "kx_dex.h"
#include "kx_win.h"
#include "kxtest.hpp"
#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_undo.h"

namespace fs = std::filesystem;

namespace {

// Each test loads one bridge library by name through Bridge and calls its exported function
// through a typed pointer. It then checks the result on disk, in the listing or in the session's
// model. For the readers that write a part, bodies_of_file opens the result, sums up its bodies
// and closes it again. The function types must match the exports exactly, since GetProcAddress
// checks no signature. The IGES reader is the one type without a caller guard: its last argument
// is the layer.
typedef void (*iso_fn)(const char *, const char *, int, int);
typedef void (*iges_fn)(const char *, const char *, const char *, int);
typedef void (*parasolid_fn)(const char *, int);
typedef void (*peel_fn)(tag_t, tag_t *, int);

// One bridge of release 10, loaded for the test and freed after.
template <class Fn>
struct Bridge {
  HMODULE library = nullptr;
  Fn fn = nullptr;
  // The library file and its export share one name. fn stays null when either is missing, so a
  // test can check fn alone before calling it.
  explicit Bridge(const char *name) {
    library = LoadLibraryA((kxtest::build_dir() + "/install/kx/application/ug10/" + name + ".dll").c_str());
    if (!library) return;
    FARPROC proc = GetProcAddress(library, name);
    // Copies the pointer's bytes, as FARPROC and Fn are different function types; this relies on
    // both having the same size.
    std::memcpy(&fn, &proc, sizeof fn);
  }
  // fn points into the library, so it may be called only while this object lives.
  ~Bridge() {
    if (library) FreeLibrary(library);
  }
};

struct Bodies {
  int solids = 0, sheets = 0;
  int layer = 0;  // of the last body
  // Summed over the solid bodies only; a part with nothing but sheets leaves it 0.
  double volume = 0;
};

// The bodies of a part file, opened in this session (closed again after).
Bodies bodies_of_file(const std::string &path) {
  Bodies out;
  // Opening a part also makes it the displayed one, so the part shown before is remembered here
  // and set again at the end.
  tag_t shown = UF_PART_ask_display_part();
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
  EXPECT_EQ(UF_PART_open(path.c_str(), &part, &status), 0) << path;
  UF_PART_free_load_status(&status);
  tag_t body = NULL_TAG;
  while ((body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) != NULL_TAG) {
    int type = 0, subtype = 0, body_type = 0;
    UF_OBJ_ask_type_and_subtype(body, &type, &subtype);
    // UF_solid_type also covers faces and edges; without this test they would be counted as
    // bodies.
    if (subtype != UF_solid_body_subtype) continue;
    UF_MODL_ask_body_type(body, &body_type);
    (body_type == UF_MODL_SOLID_BODY ? out.solids : out.sheets)++;
    UF_OBJ_disp_props_t props;
    if (UF_OBJ_ask_display_properties(body, &props) == 0) out.layer = props.layer;
    if (body_type == UF_MODL_SOLID_BODY) out.volume += kxfix::volume_of(body);
  }
  UF_PART_close(part, 0, 1);
  if (shown != NULL_TAG) UF_PART_set_display_part(shown);
  return out;
}

TEST(ImportBridges, StepReaderWritesTheSolidsOfTheFileBesideIt) {
  kxtest::TempDir dir;
  tag_t shown = kxtest::fresh_session();
  Bridge<iso_fn> reader("iso_exchange_reader");
  ASSERT_NE(reader.fn, nullptr);
  // The copy takes the ending .stp because the reader gets the path without an ending: it reads
  // screw.stp and writes screw.prt beside it.
  fs::copy_file(kxtest::source_dir() + "/tests/data/models/screw.step", dir.file("screw.stp"));

  reader.fn(dir.file("screw").c_str(), "step214ug\\ugstep214.def", 1, KX_CALLER_GUARD - 1);
  EXPECT_FALSE(fs::exists(dir.file("screw.prt"))) << "a wrong guard does nothing";

  reader.fn(dir.file("screw").c_str(), "step214ug\\ugstep214.def", 1, KX_CALLER_GUARD);
  ASSERT_TRUE(fs::exists(dir.file("screw.prt")));
  // Asked before bodies_of_file, which opens the part itself and would disturb both the displayed
  // part and the count.
  EXPECT_EQ(UF_PART_ask_display_part(), shown) << "the new part is not opened";
  EXPECT_EQ(UF_PART_ask_num_parts(), 1);
  Bodies b = bodies_of_file(dir.file("screw.prt"));
  EXPECT_EQ(b.solids, 1);
  EXPECT_EQ(b.sheets, 0);
  EXPECT_EQ(b.layer, 1);
  EXPECT_NEAR(b.volume, 3788.271, 0.01);
}

TEST(ImportBridges, StepReaderKeepsOnlySolids) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  // A model with a solid and a sheet, written by the host's writer.
  tag_t solid = kxfix::block(0, 0, 0, 10, 10, 10);
  // The sheet is the block's top face, extracted as a body of its own, so the model holds one body
  // of each kind.
  tag_t sheet = NULL_TAG;
  ASSERT_EQ(UF_MODL_extract_face(kxfix::face_facing(solid, 0, 0, 1), 0, &sheet), 0);
  kx_dex_creator_t creator = nullptr;
  ASSERT_EQ(kx_dex_create_creator(KX_DEX_STEP214, &creator), 0);
  kx_dex_set_output_file(creator, dir.file("mixed.stp").c_str());
  int added = 0;
  kx_dex_add_object(creator, solid, &added);
  kx_dex_add_object(creator, sheet, &added);
  // Commit writes the file, so the output path and both objects must be set before it, and the
  // creator is destroyed only after it.
  ASSERT_EQ(kx_dex_commit(creator), 0);
  kx_dex_destroy(creator);

  Bridge<iso_fn> reader("iso_exchange_reader");
  reader.fn(dir.file("mixed").c_str(), "", 0, KX_CALLER_GUARD);
  Bodies b = bodies_of_file(dir.file("mixed.prt"));
  EXPECT_EQ(b.solids, 1);
  EXPECT_EQ(b.sheets, 0);
}

TEST(ImportBridges, NothingIsWrittenForAModelThatCannotBeRead) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  Bridge<iso_fn> reader("iso_exchange_reader");
  kxtest::write_file(dir.file("bad.stp"), "ISO-10303-21;\nnot a model\n");
  // The target exists beforehand, so a reader that emptied or deleted it before reading the model
  // would fail here.
  kxtest::write_file(dir.file("bad.prt"), "an older file of the user");
  reader.fn(dir.file("bad").c_str(), "", 1, KX_CALLER_GUARD);
  EXPECT_EQ(kxtest::read_file(dir.file("bad.prt")), "an older file of the user");
  reader.fn(dir.file("absent").c_str(), "", 1, KX_CALLER_GUARD);
  EXPECT_FALSE(fs::exists(dir.file("absent.prt")));
}

TEST(ImportBridges, IgesReaderTakesEveryBodyOnTheDefaultLayer) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  Bridge<iges_fn> reader("graphics_exchange_reader");
  ASSERT_NE(reader.fn, nullptr);
  std::string out = dir.file("hammer.prt");
  // Unlike the STEP reader, this one takes the full input path with its ending and a separate
  // output path. The final 5 is the layer expected below.
  reader.fn((kxtest::source_dir() + "/tests/data/models/hammer.iges").c_str(), "iges\\igesimport.def", out.c_str(), 5);
  ASSERT_TRUE(fs::exists(out));
  Bodies b = bodies_of_file(out);
  EXPECT_EQ(b.solids, 0);
  EXPECT_GT(b.sheets, 0);
  EXPECT_EQ(b.layer, 5);
}

TEST(ImportBridges, ParasolidReaderRefusesWithAMessage) {
  tag_t part = kxtest::fresh_session();
  kxfix::block(0, 0, 0, 10, 10, 10);
  Bridge<parasolid_fn> reader("kernel_body_reader");
  ASSERT_NE(reader.fn, nullptr);
  reader.fn("D:\\models\\e1.x_t", KX_CALLER_GUARD - 1);
  // The listing must still be empty here, so that the text found after the second call can come
  // from that call only.
  EXPECT_EQ(kx::session().transcript.text_of("listing"), "");
  reader.fn("D:\\models\\e1.x_t", KX_CALLER_GUARD);
  EXPECT_NE(kx::session().transcript.text_of("listing").find("Parasolid"), std::string::npos);
  int count = 0;
  tag_t body = NULL_TAG;
  while ((body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) != NULL_TAG) ++count;
  // The cycle also returns faces and edges, so the count is not the number of bodies; it only
  // shows that the block is still there.
  EXPECT_GT(count, 0);
}

TEST(ImportBridges, FaceExtractionMakesOneUndoableFeature) {
  kxtest::fresh_session();
  tag_t solid = kxfix::block(0, 0, 0, 10, 20, 30);
  tag_t face = kxfix::face_facing(solid, 0, 0, 1);
  Bridge<peel_fn> peel("surface_peel_copy");
  ASSERT_NE(peel.fn, nullptr);
  // A value that is neither null nor a tag made here, to tell an untouched answer from one set to
  // null.
  tag_t feature = 12345;
  peel.fn(face, &feature, KX_CALLER_GUARD - 1);
  EXPECT_EQ(feature, (tag_t)12345) << "a wrong guard leaves the answer as it was";

  peel.fn(face, &feature, KX_CALLER_GUARD);
  ASSERT_NE(feature, NULL_TAG);
  tag_t sheet = NULL_TAG;
  ASSERT_EQ(UF_MODL_ask_feat_body(feature, &sheet), 0);
  int body_type = 0;
  UF_MODL_ask_body_type(sheet, &body_type);
  EXPECT_EQ(body_type, UF_MODL_SHEET_BODY);
  EXPECT_EQ(kxfix::faces_of(solid).size(), 6u) << "the body keeps its faces";

  // Works only if the bridge set its undo mark before it made the feature; the sheet's tag must
  // then no longer be alive.
  ASSERT_EQ(UF_UNDO_undo_to_last_mark(), 0);
  EXPECT_NE(UF_OBJ_ask_status(sheet), UF_OBJ_ALIVE) << "undo removes the extracted sheet";

  // A tag that is no face: the answer is null, nothing is made.
  peel.fn(solid, &feature, KX_CALLER_GUARD);
  // feature still held the tag of the undone feature before this call, so null shows that the
  // bridge wrote the answer.
  EXPECT_EQ(feature, NULL_TAG);
}

}  // namespace
