// The part file: round trip, atomic save, refusal of damaged files, import
// and export of objects between parts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <regex>

#include "kx_fault.h"
#include "kxtest.hpp"
#include "core/describe.hpp"
#include "part/partfile.hpp"
#include "win/paths.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_trns.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

// Puts an object straight into the session's store without a modelling call, so it carries a type
// and perhaps a name but no shape. It goes into the work part, so a session with a part must exist
// first. A null name leaves the object unnamed.
tag_t add_object(int type, const char* name) {
  kx::Object o;
  o.type = type;
  if (name) o.name = name;
  return kx::session().add(kx::session().require_work_part(), o);
}

// A part with something of everything the store holds.
void fill_part(tag_t part) {
  tag_t body = add_object(UF_solid_type, "ELEC_1");
  kx::Object face;
  face.type = UF_solid_type;
  face.subtype = UF_solid_face_subtype;
  // The parent link makes one object refer to another by tag. Tags change when a part is loaded,
  // so a reader that kept the old number here would attach the face to the wrong object.
  face.parent = body;
  tag_t f = kx::session().add(kx::session().require_work_part(), face);
  UF_OBJ_set_layer(body, 12);
  UF_OBJ_set_color(f, 186);
  UF_OBJ_set_translucency(body, 40);
  UF_ATTR_value_t v;
  v.type = UF_ATTR_real;
  v.value.real = 0.125;
  UF_ATTR_assign(body, "ELEC_ROUGH_SPACE", v);
  v.type = UF_ATTR_string;
  // The converted text needs a variable of its own because the attribute value holds only a
  // pointer. With a temporary, the pointer would dangle before UF_ATTR_assign reads it.
  std::string chinese = kxtest::gbk("铜公");
  v.value.string = const_cast<char*>(chinese.c_str());
  UF_ATTR_assign(body, "ELEC_MATERIAL", v);
  v.type = UF_ATTR_integer;
  v.value.integer = 1;
  UF_ATTR_assign(f, "ELEC_BASE_EDM_FACE", v);
  v.type = UF_ATTR_string;
  v.value.string = const_cast<char*>("M-42");
  // This attribute goes on the part itself and not on an object in it, so the round trip covers
  // both places.
  UF_ATTR_assign(part, "MOULD_NO", v);
  UF_LAYER_set_status(12, UF_LAYER_WORK_LAYER);
  UF_LAYER_set_status(200, UF_LAYER_INACTIVE_LAYER);
  UF_LAYER_category_info_t cat{};
  std::strcpy(cat.name, "ELEC");
  // The mask counts from zero while layers count from one: index 11 is layer 12, the layer the
  // body was put on above.
  cat.layer_mask[11] = TRUE;
  tag_t c;
  UF_LAYER_create_category(&cat, &c);
}

TEST(PartFile, SaveAndReopenKeepsEverythingTheStoreHolds) {
  kxtest::TempDir dir;
  tag_t part = kxtest::fresh_session(dir.file("insert.prt"));
  fill_part(part);
  ASSERT_EQ(UF_PART_save(), 0);
  EXPECT_FALSE(UF_PART_is_modified(part));
  // The dump has to be taken now, because the fresh session started further down replaces the one
  // this part tag belongs to.
  std::string before = kx::dump_part(kx::session().part(part));
  // The dump shows tags; compare it without them.
  auto untagged = [](std::string s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      // Drops the digits right after a '#' and keeps the sign, so "#17 of=#5" becomes "# of=#".
      // Digits elsewhere stay, so a changed layer, colour or value still makes the comparison
      // fail.
      if (s[i] == '#') {
        out += '#';
        while (i + 1 < s.size() && isdigit(static_cast<unsigned char>(s[i + 1]))) ++i;
      } else {
        out += s[i];
      }
    }
    return out;
  };

  kxtest::fresh_session("other.prt");
  tag_t reopened = NULL_TAG;
  UF_PART_load_status_t st;
  ASSERT_EQ(UF_PART_open(dir.file("insert.prt").c_str(), &reopened, &st), 0);
  EXPECT_FALSE(st.failed);
  UF_PART_free_load_status(&st);
  EXPECT_EQ(UF_PART_ask_display_part(), reopened);
  std::string after = kx::dump_part(kx::session().part(reopened));
  EXPECT_EQ(untagged(before), untagged(after));
  EXPECT_NE(after.find("铜公"), std::string::npos);
  EXPECT_NE(after.find("of=#"), std::string::npos);

  tag_t t = NULL_TAG;
  // The object was named ELEC_1, so finding it by "elec_1" also shows that the lookup ignores case
  // in a part that was loaded and not built here. Starting from NULL_TAG asks for the first match.
  ASSERT_EQ(UF_OBJ_cycle_by_name("elec_1", &t), 0);
  ASSERT_NE(t, NULL_TAG);
  int work = 0;
  UF_LAYER_ask_work_layer(&work);
  EXPECT_EQ(work, 12);
}

TEST(PartFile, FailedWriteLeavesTheOldFileIntact) {
  kxtest::TempDir dir;
  std::string path = dir.file("p.prt");
  kxtest::fresh_session(path);
  add_object(UF_point_type, "FIRST");
  ASSERT_EQ(UF_PART_save(), 0);
  std::string saved = kxtest::read_file(path);

  add_object(UF_point_type, "SECOND");
  // The fault is set only after one good save, so there is an old file to lose. The second object
  // makes the new bytes differ from it, otherwise an overwritten file would compare equal.
  kx_fail_call("kx_write_file", 1, UF_err_fault_injected);
  EXPECT_EQ(UF_PART_save(), UF_err_fault_injected);
  EXPECT_EQ(kxtest::read_file(path), saved);
  // A failed save must not clear the modified flag, since SECOND exists only in memory at this
  // point.
  EXPECT_TRUE(UF_PART_is_modified(UF_PART_ask_display_part()));
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path)) (void)e, ++files;
  EXPECT_EQ(files, 1);
}

TEST(PartFile, WhatTheReaderWouldRefuseIsNeverWrittenAndThePartStaysAsItWas) {
  kxtest::TempDir dir;
  std::string path = dir.file("p.prt");
  kxtest::fresh_session(path);
  tag_t first = add_object(UF_point_type, "FIRST");
  ASSERT_EQ(UF_PART_save(), 0);
  std::string saved = kxtest::read_file(path);

  // A value no setter takes, put into the store behind their back.
  kx::session().edit(first).attrs.push_back({UF_ATTR_real, "GAP", 0, std::nan(""), ""});
  EXPECT_EQ(UF_PART_save(), UF_err_part_write);
  EXPECT_EQ(kxtest::read_file(path), saved);
  EXPECT_TRUE(UF_PART_is_modified(UF_PART_ask_display_part()));
  // The save must refuse the part, not drop the bad attribute to get it through: the one attribute
  // pushed above is still there.
  EXPECT_EQ(kx::session().get(first).attrs.size(), 1u) << "the part is left as it was";
}

// The CRC-32 a bit at a time, as its definition reads: the judge of the
// part file's checksum, which takes eight bytes a step.
uint32_t crc32_bitwise(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : bytes) {
    crc ^= ch;
    // Subtracting the low bit from zero gives all ones when the bit is set and zero when it is
    // not, so the constant is mixed in only when a 1 is shifted out. From 2 the step gives 1; from
    // 1 it gives 0xEDB88320. The arithmetic is unsigned, so the wrap is well defined.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

TEST(PartFile, ChecksumIsTheStandardCrc32AtEveryLengthAndAlignment) {
  // Published check values of CRC-32 (the one zip and PNG use).
  struct Known {
    const char* text;
    uint32_t crc;
  };
  const Known known[] = {{"", 0x00000000u},
                         {"a", 0xE8B7BE43u},
                         {"123456789", 0xCBF43926u},
                         {"The quick brown fox jumps over the lazy dog", 0x414FA339u}};
  for (const Known& k : known) EXPECT_EQ(kx::crc32(k.text), k.crc) << k.text;
  std::mt19937 random(81);
  std::string bytes(300, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  // Nine starts cover each offset within an eight-byte word and one beyond. Lengths run 0, 1, 2,
  // 3, 4, 6, 8, 11, 14, 18 and on, close together where leftover bytes matter most and sparse
  // later to keep the test short.
  for (size_t start = 0; start < 9; ++start)
    for (size_t length = 0; start + length <= bytes.size(); length += 1 + length / 4) {
      const std::string piece = bytes.substr(start, length);
      // The tested function gets a pointer into the middle of the buffer, because handing it the
      // copied piece would lose the shifted alignment. The bitwise judge takes one byte at a time,
      // so the copy does for it.
      ASSERT_EQ(kx::crc32_of(bytes.data() + start, length), crc32_bitwise(piece)) << start << " " << length;
    }
}

// What a save reads back of the file it wrote, before the rename: a file
// cut short, changed in its body or header, or another part's is refused.
TEST(PartFile, TheFileWrittenIsCheckedAgainstThePartsBytesBeforeItReplacesTheOld) {
  kxtest::TempDir dir;
  kxtest::fresh_session(dir.file("p.prt"));
  add_object(UF_point_type, "FIRST");
  const std::string bytes = kx::encode_part(kx::session().require_work_part());
  add_object(UF_point_type, "SECOND");
  // Encoded after a second object was added, so these bytes are a well-formed part file that
  // simply is not the one meant. Only a comparison with the expected bytes can tell it apart.
  const std::string other = kx::encode_part(kx::session().require_work_part());
  struct Case {
    const char* name;
    std::string on_disk;
    bool accepted;
  };
  std::string flipped = bytes, header_changed = bytes;
  // Flips one bit near the end, which leaves the length unchanged, so a check of the size alone
  // would let it pass.
  flipped[flipped.size() - 3] ^= 0x20;
  header_changed[10] ^= 0x01;   // the version
  const Case cases[] = {
      {"as meant", bytes, true},
      {"cut short", bytes.substr(0, bytes.size() - 1), false},
      {"a byte of the body changed", flipped, false},
      {"the header changed", header_changed, false},
      {"another part's file", other, false},
      {"empty", "", false},
  };
  const std::string path = dir.file("written.prt");
  for (const Case& c : cases) {
    kxtest::write_file(path, c.on_disk);
    int code = 0;
    try {
      kx::check_written_part(path, bytes);
    } catch (const kx::Error& e) {
      code = e.code();
    }
    EXPECT_EQ(code, c.accepted ? 0 : UF_err_part_write) << c.name;
  }
  // A failed check leaves the old file and no temporary one.
  const std::string target = dir.file("target.prt");
  kxtest::write_file(target, "old");
  // The callback gets the path of the newly written file before it replaces the target. Cutting
  // that file to 40 bytes there imitates a short write, and the check's exception has to stop the
  // replacement.
  EXPECT_THROW(kx::write_file_atomic(target, bytes,
                                     [&](const std::string& written) {
                                       kxtest::write_file(written, bytes.substr(0, 40));
                                       kx::check_written_part(written, bytes);
                                     }),
               kx::Error);
  EXPECT_EQ(kxtest::read_file(target), "old");
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path)) (void)e, ++files;
  // The two are written.prt and target.prt; p.prt only named the session's part and was never
  // saved.
  EXPECT_EQ(files, 2) << "a temporary file was left";
}

// Bodies and curves are checked as the session holds them, not read back:
// the check must still refuse one the loader would refuse, and what it
// passes must open again with the same shapes.
TEST(PartFile, SavedBodiesAndCurvesOpenAgainAndOneBeyondTheModelsSizeIsNotSaved) {
  kxtest::TempDir dir;
  const std::string path = dir.file("shapes.prt");
  kxtest::fresh_session(path);
  double corner[3] = {10, 20, 30};
  char x[] = "40", y[] = "30", z[] = "20";
  char* edges[3] = {x, y, z};
  tag_t feature = NULL_TAG, body = NULL_TAG, line = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature), 0);
  ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  UF_CURVE_line_t l = {{0, 0, 0}, {3, 4, 0}};
  ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
  ASSERT_EQ(UF_PART_save(), 0);
  // Tags are renumbered on load.
  auto dump_without_tags = [] {
    return std::regex_replace(kx::dump_part(kx::session().require_work_part()), std::regex("#[0-9]+"), "#");
  };
  const std::string before = dump_without_tags();
  ASSERT_NE(kxtest::open_in_fresh_session(path), NULL_TAG);
  EXPECT_EQ(dump_without_tags(), before);

  // A block reaching past the model's size, as a modelling call may leave
  // one: its far corner is outside what a part file holds.
  kxtest::fresh_session(path);
  // The corner lies 5 inside the limit and the block is 10 long, so its far side ends 5 beyond it.
  double far_corner[3] = {UF_TRNS_MODEL_SIZE - 5, 0, 0};
  char ten[] = "10";
  char* far_edges[3] = {ten, ten, ten};
  tag_t far_feature = NULL_TAG;
  if (UF_MODL_create_block1(UF_NULLSIGN, far_corner, far_edges, &far_feature) != 0)
    GTEST_SKIP() << "the host refuses such a block where it is made";
  EXPECT_EQ(UF_PART_save(), UF_err_part_write);
}

TEST(PartFile, DamagedTruncatedForeignAndNewerFilesAreRefusedWhole) {
  kxtest::TempDir dir;
  std::string good_path = dir.file("good.prt");
  tag_t part = kxtest::fresh_session(good_path);
  fill_part(part);
  ASSERT_EQ(UF_PART_save(), 0);
  std::string good = kxtest::read_file(good_path);

  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x5A;
  std::string newer = good;
  newer[10] = 99;   // format version
  std::string crlf = good;
  // Two bytes become one, so everything after the magic also moves forward by one.
  crlf.replace(6, 2, "\n");   // a text transfer ate the CR of the magic
  struct Case { const char* name; std::string bytes; int code; };
  const Case cases[] = {
      {"empty", "", UF_err_part_damaged},
      {"foreign", "ISO-10303-21;\nHEADER;\n", UF_err_part_damaged},
      {"truncated", good.substr(0, good.size() - 7), UF_err_part_damaged},
      {"header only", good.substr(0, 20), UF_err_part_damaged},
      {"flipped byte", flipped, UF_err_part_damaged},
      {"newer format", newer, UF_err_part_version},
      {"line ends changed", crlf, UF_err_part_damaged},
  };
  for (const Case& c : cases) {
    // Starting each case with just the scratch part is what makes a count of one below mean that
    // the refused file added nothing.
    kxtest::fresh_session("scratch.prt");
    std::string p = dir.file(std::string(c.name) + ".prt");
    kxtest::write_file(p, c.bytes);
    // A value that is not NULL_TAG, so the check below shows that a failed open clears the tag and
    // does not just leave it alone.
    tag_t t = 42;
    UF_PART_load_status_t st;
    EXPECT_EQ(UF_PART_open(p.c_str(), &t, &st), c.code) << c.name;
    EXPECT_TRUE(st.failed) << c.name;
    UF_PART_free_load_status(&st);
    EXPECT_EQ(t, NULL_TAG) << c.name;
    EXPECT_EQ(UF_PART_ask_num_parts(), 1) << c.name << ": nothing half-loaded";
  }
  tag_t t;
  EXPECT_EQ(UF_PART_open(dir.file("missing.prt").c_str(), &t, nullptr), UF_err_file_not_found);
}

TEST(PartFile, ExportWritesBodiesWithFacesAndImportBringsThemBackUnderNewTags) {
  kxtest::TempDir dir;
  kxtest::fresh_session(dir.file("a.prt"));
  tag_t body = add_object(UF_solid_type, "BODY");
  kx::Object face;
  face.type = UF_solid_type;
  face.subtype = UF_solid_face_subtype;
  face.parent = body;
  kx::session().add(kx::session().require_work_part(), face);
  add_object(UF_point_type, "NOT_EXPORTED");
  // Only the body's tag is handed over. Its face has to follow through the parent link, and the
  // point, which nobody named, must stay behind.
  ASSERT_EQ(UF_PART_export(dir.file("b.prt").c_str(), 1, &body), 0);

  kxtest::fresh_session(dir.file("c.prt"));
  UF_import_part_modes_t modes{};
  modes.group_mode = 1;
  double csys[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
  tag_t group = NULL_TAG;
  ASSERT_EQ(UF_PART_import(dir.file("b.prt").c_str(), &modes, csys, origin, 1.0, &group), 0);
  EXPECT_NE(group, NULL_TAG);
  int bodies = 0, faces = 0, points = 0;
  for (tag_t t = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, t)) {
    int type, sub;
    // Bodies and faces share UF_solid_type, so the cycle returns both and only the subtype tells
    // them apart.
    UF_OBJ_ask_type_and_subtype(t, &type, &sub);
    (sub == UF_solid_body_subtype ? bodies : faces)++;
  }
  for (tag_t t = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_point_type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_point_type, t))
    ++points;
  EXPECT_EQ(bodies, 1);
  EXPECT_EQ(faces, 1);
  EXPECT_EQ(points, 0);
}

// Layer mode 0 brings everything onto the work layer (templates and imported
// models land where the command made the work layer); 1 keeps the layers the
// objects had in their file.
TEST(PartFile, ImportLayerModeChoosesTheWorkLayerOrTheFilesLayers) {
  struct Case {
    int layer_mode;
    int expected_layer;
  } const cases[] = {{0, 40}, {1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer_mode);
    kxtest::TempDir dir;
    kxtest::fresh_session(dir.file("a.prt"));
    // The line is created on the work layer, so the exported file records it on layer 7. The
    // importing part works on 40, so the two modes cannot give the same answer.
    ASSERT_EQ(UF_LAYER_set_status(7, UF_LAYER_WORK_LAYER), 0);
    tag_t line = NULL_TAG;
    UF_CURVE_line_t data = {{0, 0, 0}, {10, 0, 0}};
    ASSERT_EQ(UF_CURVE_create_line(&data, &line), 0);
    ASSERT_EQ(UF_PART_export(dir.file("b.prt").c_str(), 1, &line), 0);

    kxtest::fresh_session(dir.file("c.prt"));
    ASSERT_EQ(UF_LAYER_set_status(40, UF_LAYER_WORK_LAYER), 0);
    UF_import_part_modes_t modes{};
    modes.layer_mode = c.layer_mode;
    modes.group_mode = 1;
    double csys[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
    tag_t group = NULL_TAG;
    ASSERT_EQ(UF_PART_import(dir.file("b.prt").c_str(), &modes, csys, origin, 1.0, &group), 0);
    tag_t imported = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_line_type, NULL_TAG);
    ASSERT_NE(imported, NULL_TAG);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(imported, &props), 0);
    EXPECT_EQ(props.layer, c.expected_layer);
  }
}

TEST(PartFile, SaveAsRenamesAndNewRefusesADuplicateName) {
  kxtest::TempDir dir;
  kxtest::fresh_session(dir.file("one.prt"));
  ASSERT_EQ(UF_PART_save_as(dir.file("two.prt").c_str()), 0);
  char name[MAX_FSPEC_SIZE + 1];
  UF_PART_ask_part_name(UF_PART_ask_display_part(), name);
  EXPECT_EQ(std::string(name), dir.file("two.prt"));
  EXPECT_EQ(UF_PART_is_loaded(dir.file("two.prt").c_str()), 1);
  tag_t p;
  // Save-as has given the loaded part its new name, so creating another under two.prt must be
  // refused as already loaded.
  EXPECT_EQ(UF_PART_new(dir.file("two.prt").c_str(), UF_PART_METRIC, &p), UF_err_part_already_loaded);
  ASSERT_EQ(UF_PART_close(UF_PART_ask_display_part(), 1, 2), 0);
  EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG);
  EXPECT_EQ(UF_PART_save(), UF_err_no_part);
}

}  // namespace
