// Geometry in the part file and from foreign models: save and reopen, STEP
// and IGES import, and kxrun's dump of body measures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ps.h"

namespace {

// Built from the source directory, so the model files are found whatever directory the tests are
// started in.
std::string models_dir() { return kxtest::source_dir() + "/tests/data/models"; }

// Returns -1 both when the read fails and when the title holds no integer, so a lost attribute
// shows up as a plain mismatch in the caller. This works because the values written by these tests
// are positive.
int get_int(tag_t obj, const char* title) {
  UF_ATTR_value_t a;
  if (UF_ATTR_read_value(obj, title, UF_ATTR_integer, &a) != 0 || a.type != UF_ATTR_integer) return -1;
  return a.value.integer;
}

// Starting from NULL_TAG asks for the first object with the name, and further matches are not
// looked at. The check is an EXPECT because gtest's ASSERT macros need a function returning void,
// so the caller must test the tag for NULL_TAG itself.
tag_t find_named(const char* name) {
  tag_t t = NULL_TAG;
  EXPECT_EQ(UF_OBJ_cycle_by_name(name, &t), 0);
  return t;
}

// Walks the display part by handing each tag back as the cursor: NULL_TAG starts the cycle and
// NULL_TAG ends it. Sheets come back along with solids, and callers that care tell them apart by
// body type.
std::vector<tag_t> bodies_of_work_part() {
  std::vector<tag_t> out;
  tag_t t = NULL_TAG;
  while ((t = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, t)) != NULL_TAG) {
    int type, sub;
    UF_OBJ_ask_type_and_subtype(t, &type, &sub);
    // UF_solid_type also covers faces and edges, so the subtype has to pick out the bodies.
    if (sub == UF_solid_body_subtype) out.push_back(t);
  }
  return out;
}

TEST(PartFile, BodiesFacesAttributesAndFeaturesSurviveSaveAndReopen) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  kxfix::ElectrodeSpec spec;
  spec.layer = 12;
  spec.tip_marks = {kxfix::int_mark("ELEC_EDM_DIR_FACE", 1)};
  spec.body_marks = {kxfix::int_mark("SOLID_HAVE_EDM_DIR_FACE", 1)};
  spec.base_bottom_marks = {kxfix::string_mark("ELEC_BASE_BOTTOM_FACE", "1")};
  kxfix::Electrode e = kxfix::electrode(spec);
  UF_OBJ_set_color(e.tip, 186);
  UF_OBJ_set_translucency(e.base_top, 100);
  // Volume and face count are taken before the part is closed, as the tags in e cannot be used
  // after that. Everything checked later is found again by name or by the way a face looks.
  double volume = kxfix::volume_of(e.body);
  size_t faces = kxfix::faces_of(e.body).size();
  std::string path = dir.file("elec.prt");
  ASSERT_EQ(UF_PART_save_as(path.c_str()), 0);
  ASSERT_EQ(UF_PART_close_all(), 0);

  tag_t part;
  UF_PART_load_status_t st;
  ASSERT_EQ(UF_PART_open(path.c_str(), &part, &st), 0);
  tag_t body = find_named("ELEC_1");
  ASSERT_NE(body, NULL_TAG);
  EXPECT_NEAR(kxfix::volume_of(body), volume, 1e-6);
  EXPECT_EQ(kxfix::faces_of(body).size(), faces);
  EXPECT_EQ(get_int(body, "SOLID_HAVE_EDM_DIR_FACE"), 1);
  tag_t tip = kxfix::face_facing(body, 0, 0, -1);
  EXPECT_EQ(get_int(tip, "ELEC_EDM_DIR_FACE"), 1);
  UF_OBJ_disp_props_t p;
  ASSERT_EQ(UF_OBJ_ask_display_properties(tip, &p), 0);
  EXPECT_EQ(p.color, 186);
  EXPECT_EQ(p.layer, 12);
  // Starts at a value other than the expected 100, so a call that writes nothing fails the check.
  int tr = 0;
  UF_OBJ_ask_translucency(kxfix::face_facing(body, 0, 0, 1), &tr);
  EXPECT_EQ(tr, 100);
  // Counts over the whole body, so the test fails if the mark is lost and also if it spreads to a
  // second face.
  int marked = 0;
  for (tag_t f : kxfix::faces_of(body)) {
    UF_ATTR_value_t v;   // a string read is the host's memory
    if (UF_ATTR_read_value(f, "ELEC_BASE_BOTTOM_FACE", UF_ATTR_string, &v) == 0 && v.type == UF_ATTR_string) {
      ++marked;
      UF_free(v.value.string);
    }
  }
  EXPECT_EQ(marked, 1);
  uf_list_p_t feats;
  ASSERT_EQ(UF_MODL_ask_body_feats(body, &feats), 0);
  int n = 0;
  UF_MODL_ask_list_count(feats, &n);
  EXPECT_EQ(n, 3);   // two blocks and the unite
  for (int i = 0; i < n; ++i) {
    tag_t f, fb;
    UF_MODL_ask_list_item(feats, i, &f);
    ASSERT_EQ(UF_MODL_ask_feat_body(f, &fb), 0);
    EXPECT_EQ(fb, body);
  }
  UF_MODL_delete_list(&feats);
  // Modelling goes on on the reopened body.
  char d[] = "1";
  uf_list_p_t l;
  UF_MODL_create_list(&l);
  UF_MODL_put_list_item(l, tip);
  tag_t off;
  // Moving the tip out by 1 adds its area times 1, hence the 80 expected below. The tip tag is
  // used again afterwards, so the offset must keep the face and its attribute.
  ASSERT_EQ(UF_MODL_create_face_offset(d, l, &off), 0);
  UF_MODL_delete_list(&l);
  EXPECT_NEAR(kxfix::volume_of(body), volume + 80, 1e-6);
  EXPECT_EQ(get_int(tip, "ELEC_EDM_DIR_FACE"), 1);
}

// Expected measures for one model. A negative sheets means that some sheets must come in but their
// number is not fixed. The volume and box are compared only when solids is 1, so the IGES row
// leaves them at zero. The box holds the three minimum coordinates, then the three maximum ones.
struct ModelCase {
  const char* file;
  int solids, sheets, faces;
  double volume;
  double box[6];
};

TEST(Import, StepAndIgesModelsOpenAsParts) {
  const ModelCase cases[] = {
      {"screw.step", 1, 0, 10, 3788.271, {-27.820, -10.826, -34.564, -7.977, 9.174, 7.731}},
      {"hammer.iges", 0, -1, 45, 0, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = models_dir() + "/" + c.file;
    ASSERT_TRUE(std::filesystem::exists(path)) << "no model " << path;
    // A new session for each model keeps the bodies of the one before out of the counts.
    kxtest::fresh_session();
    tag_t part;
    UF_PART_load_status_t st;
    ASSERT_EQ(UF_PART_open(path.c_str(), &part, &st), 0);
    int solids = 0, sheets = 0, faces = 0;
    tag_t solid = NULL_TAG;
    for (tag_t b : bodies_of_work_part()) {
      int type;
      ASSERT_EQ(UF_MODL_ask_body_type(b, &type), 0);
      // The comma keeps the count and the tag in one statement; the tag left over is the last
      // solid found, which is the only one when the count is 1.
      if (type == UF_MODL_SOLID_BODY) ++solids, solid = b;
      else ++sheets;
      faces += static_cast<int>(kxfix::faces_of(b).size());
    }
    EXPECT_EQ(solids, c.solids);
    if (c.sheets >= 0) EXPECT_EQ(sheets, c.sheets);
    else EXPECT_GT(sheets, 0);
    EXPECT_EQ(faces, c.faces);
    if (c.solids == 1) {
      EXPECT_NEAR(kxfix::volume_of(solid), c.volume, 0.001);
      double box[6];
      ASSERT_EQ(UF_MODL_ask_bounding_box(solid, box), 0);
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], 0.001);
    }
  }
}

TEST(Import, AStepModelRoundTripsThroughThePartFile) {
  std::string path = models_dir() + "/screw.step";
  ASSERT_TRUE(std::filesystem::exists(path)) << "no model " << path;
  kxtest::TempDir dir;
  kxtest::fresh_session();
  tag_t part;
  UF_PART_load_status_t st;
  ASSERT_EQ(UF_PART_open(path.c_str(), &part, &st), 0);
  tag_t body = bodies_of_work_part().at(0);
  UF_ATTR_value_t v;
  v.type = UF_ATTR_integer;
  v.value.integer = 5;
  // The face is picked by its position in the list and read back at the same position after
  // reopening, so this depends on the face order being stored as well as the attribute.
  tag_t first = kxfix::faces_of(body).at(0);
  ASSERT_EQ(UF_ATTR_assign(first, "PICKED", v), 0);
  std::string out = dir.file("screw.prt");
  ASSERT_EQ(UF_PART_save_as(out.c_str()), 0);
  ASSERT_EQ(UF_PART_close_all(), 0);
  ASSERT_EQ(UF_PART_open(out.c_str(), &part, &st), 0);
  tag_t again = bodies_of_work_part().at(0);
  EXPECT_NEAR(kxfix::volume_of(again), 3788.271, 0.001);
  EXPECT_EQ(get_int(kxfix::faces_of(again).at(0), "PICKED"), 5) << "face order and attributes kept";
}

TEST(Import, ADamagedModelIsRefusedAndNoPartIsLeft) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  std::string bad = dir.file("broken.step");
  kxtest::write_file(bad, "ISO-10303-21;\nHEADER;\nthis is not a model\n");
  tag_t part;
  UF_PART_load_status_t st;
  EXPECT_NE(UF_PART_open(bad.c_str(), &part, &st), 0);
  UF_PART_free_load_status(&st);
  // Looks the part up by its path, to show that the failed open did not leave a part registered
  // under that name.
  EXPECT_EQ(UF_PART_ask_part_tag(bad.c_str()), NULL_TAG);
}

TEST(Runner, ACommandOffsetsFacesPickedByHowTheyLie) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  kxfix::InsertSpec spec;
  spec.size[0] = 40, spec.size[1] = 30, spec.size[2] = 20;
  // The full block is 40 x 30 x 20 = 24000, and the step takes away 10 x 5 x 30 = 1500, which
  // leaves the 22500 that kxrun reports. The step adds two faces to the block's six, giving 8.
  spec.steps = {{0, 10, 5}};
  tag_t insert = kxfix::mould_insert(spec);
  ASSERT_EQ(UF_OBJ_set_name(insert, "INSERT"), 0);
  tag_t top = kxfix::face_facing(insert, 0, 0, 1);
  kxfix::mark(top, kxfix::int_mark("TOP_MARK", 4));
  std::string in = dir.file("insert.prt"), out = dir.file("out.prt"), answers = dir.file("answers.txt");
  // kxrun is given the part by path, so the insert must be on disk before the first run.
  ASSERT_EQ(UF_PART_save_as(in.c_str()), 0);
  // Both upward faces (the top and the step) go up by 2 mm.
  kxtest::write_file(answers, "pick face of=INSERT normal=+Z\n");
  auto r = kxtest::run_kxrun({"--part", in, "--answers", answers, "--save", out, "face_offset_probe"});
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("before: volume 22500.000 faces 8"), std::string::npos) << r.out;
  // The top and the step together cover the whole 40 x 30 outline, so raising both by 2 adds 1200
  // x 2 = 2400 to 22500.
  EXPECT_NE(r.out.find("after: volume 24900.000 faces 8"), std::string::npos) << r.out;
  auto dump = kxtest::run_kxrun({"--dump", out});
  ASSERT_EQ(dump.exit_code, 0) << dump.err;
  EXPECT_NE(dump.out.find("solid body volume=24900.000"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("attr TOP_MARK = 4"), std::string::npos) << "the offset face kept its mark";

  // Cancel leaves the part as it was.
  kxtest::write_file(answers, "cancel\n");
  // Starts from the untouched input but saves over the first run's output. A run that saved
  // nothing would leave 24900 there and fail the check below.
  r = kxtest::run_kxrun({"--part", in, "--answers", answers, "--save", out, "face_offset_probe"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  dump = kxtest::run_kxrun({"--dump", out});
  EXPECT_NE(dump.out.find("solid body volume=22500.000"), std::string::npos) << dump.out;
}

TEST(Runner, DumpShowsBodyMeasuresOfAStepModel) {
  std::string path = models_dir() + "/screw.step";
  ASSERT_TRUE(std::filesystem::exists(path)) << "no model " << path;
  auto r = kxtest::run_kxrun({"--dump", path});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("solid body volume=3788.271"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("faces=10"), std::string::npos) << r.out;
}

}  // namespace

namespace {

TEST(Transmit, BodiesGoOutAndComeBackWhole) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  tag_t a = kxfix::block(0, 0, 0, 10, 10, 10);
  tag_t b = kxfix::cylinder(30, 0, 0, 10, 5);
  std::string file = dir.file("out.x_t");
  tag_t both[2] = {a, b};
  // Set to -1 so that the 0 checked below must have been written by the export.
  int left = -1;
  ASSERT_EQ(UF_PS_export_linked_data(both, 2, file.c_str(), 70, nullptr, &left), 0);
  EXPECT_EQ(left, 0);
  kxtest::fresh_session();
  uf_list_p_t got;
  UF_MODL_create_list(&got);
  ASSERT_EQ(UF_PS_import_data(file.c_str(), got), 0);
  int n = 0;
  UF_MODL_ask_list_count(got, &n);
  ASSERT_EQ(n, 2);
  tag_t t0, t1;
  UF_MODL_ask_list_item(got, 0, &t0);
  UF_MODL_ask_list_item(got, 1, &t1);
  EXPECT_NEAR(kxfix::volume_of(t0), 1000, 1e-6);
  // Radius 5 and height 5. The two volumes are also checked by list position, so the bodies must
  // come back in the order they were exported.
  EXPECT_NEAR(kxfix::volume_of(t1), M_PI * 25 * 5, 1e-6);
  UF_MODL_delete_list(&got);
  // Something else under that name is refused and adds nothing.
  kxtest::write_file(file, "**PARASOLID !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~0123456789**\n");
  // The import adds to a list that the caller creates and deletes, so the refused file gets a new,
  // empty one and any entry in it would show.
  UF_MODL_create_list(&got);
  EXPECT_EQ(UF_PS_import_data(file.c_str(), got), UF_err_import_failed);
  UF_MODL_ask_list_count(got, &n);
  EXPECT_EQ(n, 0);
  UF_MODL_delete_list(&got);
}

}  // namespace

namespace {

TEST(PartFile, AnExportedBodyImportsIntoAnotherPartWithItsFaces) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  tag_t a = kxfix::block(0, 0, 0, 10, 10, 10);
  tag_t top = kxfix::face_facing(a, 0, 0, 1);
  kxfix::mark(top, kxfix::int_mark("PICKED", 8));
  std::string file = dir.file("one.prt");
  ASSERT_EQ(UF_PART_export(file.c_str(), 1, &a), 0);
  // The target is a different, empty part, so the single body found below can only have come from
  // the import.
  kxtest::fresh_session("other.prt");
  tag_t group;
  ASSERT_EQ(UF_PART_import(file.c_str(), nullptr, nullptr, nullptr, 1.0, &group), 0);
  auto bodies = bodies_of_work_part();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_NEAR(kxfix::volume_of(bodies[0]), 1000, 1e-6);
  tag_t new_top = kxfix::face_facing(bodies[0], 0, 0, 1);
  EXPECT_EQ(get_int(new_top, "PICKED"), 8);
  tag_t fb;
  // The face must lead back to the imported body, which shows that the topology was rebuilt in the
  // new part along with the attribute.
  ASSERT_EQ(UF_MODL_ask_face_body(new_top, &fb), 0);
  EXPECT_EQ(fb, bodies[0]);
}

}  // namespace
