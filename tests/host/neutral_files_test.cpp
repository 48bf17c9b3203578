// STEP, IGES and STL files written from bodies, read back and measured:
// what the kernel reads from them must be the bodies that were written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kx_dex.h"
#include "kx_fault.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_std.h"

namespace fs = std::filesystem;

namespace {

struct Measure {
  double volume = 0;
  double box[6] = {0, 0, 0, 0, 0, 0};
  int bodies = 0;
};

// Opens the model file as a new part and measures every body in it.
Measure measure_model(const std::string& path, bool with_volume = true) {
  Measure m;
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  EXPECT_EQ(UF_PART_open(path.c_str(), &part, &status), 0) << path;
  UF_PART_free_load_status(&status);
  if (part == NULL_TAG) return m;
  bool first = true;
  tag_t body = NULL_TAG;
  while ((body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(body, &type, &subtype);
    if (subtype != UF_solid_body_subtype) continue;
    double box[6];
    EXPECT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
    for (int k = 0; k < 3; ++k) {
      m.box[k] = first ? box[k] : std::min(m.box[k], box[k]);
      m.box[k + 3] = first ? box[k + 3] : std::max(m.box[k + 3], box[k + 3]);
    }
    first = false;
    ++m.bodies;
    if (with_volume) m.volume += kxfix::volume_of(body);
  }
  return m;
}

// Volume and box of a binary STL file, from its facets alone.
Measure measure_stl(const std::string& path) {
  Measure m;
  std::string bytes = kxtest::read_file(path);
  if (bytes.size() < 84) return m;
  uint32_t n;
  std::memcpy(&n, bytes.data() + 80, 4);
  EXPECT_EQ(bytes.size(), 84 + 50 * size_t(n));
  for (int k = 0; k < 3; ++k) m.box[k] = 1e300, m.box[k + 3] = -1e300;
  for (uint32_t i = 0; i < n; ++i) {
    float v[9];
    std::memcpy(v, bytes.data() + 84 + 50 * i + 12, sizeof v);
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) {
        m.box[k] = std::min(m.box[k], double(v[3 * c + k]));
        m.box[k + 3] = std::max(m.box[k + 3], double(v[3 * c + k]));
      }
    // Signed volume of the tetrahedron from the origin: sums to the volume
    // of a closed mesh whose facets face outward.
    m.volume += (v[0] * (v[4] * v[8] - v[5] * v[7]) - v[1] * (v[3] * v[8] - v[5] * v[6]) +
                 v[2] * (v[3] * v[7] - v[4] * v[6])) / 6.0;
  }
  m.bodies = n > 0 ? 1 : 0;
  return m;
}

void expect_box(const Measure& m, const double want[6], double tol) {
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(m.box[k], want[k], tol) << "box value " << k;
}

// Writes the bodies with a translator of the kind; the commit's code.
int write_neutral(int kind, const std::vector<tag_t>& bodies, const std::string& path, int* refused = nullptr) {
  kx_dex_creator_t c = nullptr;
  EXPECT_EQ(kx_dex_create_creator(kind, &c), 0);
  EXPECT_EQ(kx_dex_set_output_file(c, path.c_str()), 0);
  EXPECT_EQ(kx_dex_set_settings_file(c, "step214ug\\ugstep214.def"), 0);
  EXPECT_EQ(kx_dex_set_layer_mask(c, "1-256"), 0);
  if (kind == KX_DEX_STEP203) {
    EXPECT_EQ(kx_dex_set_solids_only(c, 1), 0);
  }
  int not_taken = 0;
  for (tag_t t : bodies) {
    int added = 0;
    EXPECT_EQ(kx_dex_add_object(c, t, &added), 0);
    if (!added) ++not_taken;
  }
  if (refused) *refused = not_taken;
  int rc = kx_dex_commit(c);
  kx_dex_destroy(c);
  return rc;
}

class NeutralFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::fresh_session();
    block_ = kxfix::block(5, -10, 2, 10, 20, 30);
    UF_OBJ_set_name(block_, "E1");
    UF_OBJ_set_color(block_, 134);
    cyl_ = kxfix::cylinder(40, 0, 0, 10, 5);
  }
  kxtest::TempDir dir_;
  tag_t block_ = NULL_TAG, cyl_ = NULL_TAG;
};

TEST_F(NeutralFiles, StepAndIgesReadBackAsTheBodiesWritten) {
  const double box[6] = {5, -10, 0, 45, 10, 32};
  const double volume = 10 * 20 * 30 + M_PI * 25 * 5;
  struct Case {
    const char* name;
    int kind;
    const char* file;
    bool solids_read_back;   // IGES brings faces back as faces in some readers
  } cases[] = {
      {"AP214", KX_DEX_STEP214, "out214.stp", true},
      {"AP203", KX_DEX_STEP203, "out203.stp", true},
      {"IGES", KX_DEX_IGES, "out.igs", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::fresh_session();
    block_ = kxfix::block(5, -10, 2, 10, 20, 30);
    UF_OBJ_set_name(block_, "E1");
    UF_OBJ_set_color(block_, 134);
    cyl_ = kxfix::cylinder(40, 0, 0, 10, 5);
    std::string path = dir_.file(c.file);
    ASSERT_EQ(write_neutral(c.kind, {block_, cyl_}, path), 0);
    ASSERT_TRUE(fs::exists(path));
    std::string text = kxtest::read_file(path);
    EXPECT_NE(text.find("E1"), std::string::npos) << "the body's name travels with it";
    std::string log = path.substr(0, path.rfind('.')) + ".log";
    EXPECT_TRUE(fs::exists(log)) << "the translator leaves its log";
    Measure m = measure_model(path, c.solids_read_back);
    expect_box(m, box, 1e-3);
    if (c.solids_read_back) {
      EXPECT_EQ(m.bodies, 2);
      EXPECT_NEAR(m.volume, volume, volume * 1e-4);
    }
  }
}

// The names of the bodies of the model file, in the order the part lists them.
std::vector<std::string> body_names(const std::string& path) {
  std::vector<std::string> names;
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  EXPECT_EQ(UF_PART_open(path.c_str(), &part, &status), 0) << path;
  UF_PART_free_load_status(&status);
  tag_t body = NULL_TAG;
  while (part != NULL_TAG && (body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(body, &type, &subtype);
    if (subtype != UF_solid_body_subtype) continue;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(body, name) != 0) name[0] = '\0';
    names.push_back(name);
  }
  return names;
}

// The names of the PRODUCT entities of a STEP file as UTF-8, decoded here
// from the file's own text (ISO 10303-21: \X2\ four hex digits a UTF-16
// unit up to \X0\, \X4\ eight digits a code point, \X\ two digits a
// Latin-1 byte, '' a quote), not by the kernel that wrote them.
std::string utf8_of(unsigned long c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6)), out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12)), out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18)), out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)), out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string decoded_step_string(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    auto hex = [&](size_t at, size_t n) { return std::stoul(s.substr(at, n), nullptr, 16); };
    if (s.compare(i, 4, "\\X2\\") == 0 || s.compare(i, 4, "\\X4\\") == 0) {
      const size_t width = s[i + 2] == '2' ? 4 : 8;
      size_t j = i + 4;
      unsigned long high = 0;
      while (j + width <= s.size() && s.compare(j, 4, "\\X0\\") != 0) {
        unsigned long unit = hex(j, width);
        j += width;
        if (width == 4 && unit >= 0xD800 && unit < 0xDC00) {
          high = unit;
          continue;
        }
        if (width == 4 && high) unit = 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), high = 0;
        out += utf8_of(unit);
      }
      i = j + 4;
    } else if (s.compare(i, 3, "\\X\\") == 0) {
      out += utf8_of(hex(i + 3, 2));
      i += 5;
    } else if (s.compare(i, 2, "''") == 0) {
      out += '\'';
      i += 2;
    } else {
      out += s[i++];
    }
  }
  return out;
}

std::vector<std::string> step_product_names(const std::string& path) {
  const std::string text = kxtest::read_file(path);
  std::vector<std::string> names;
  for (size_t at = text.find("PRODUCT("); at != std::string::npos; at = text.find("PRODUCT(", at + 1)) {
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
    size_t open = text.find('\'', at), close = open;
    // the first argument, its quotes doubled inside
    while ((close = text.find('\'', close + 1)) != std::string::npos && close + 1 < text.size() && text[close + 1] == '\'')
      ++close;
    if (open == std::string::npos || close == std::string::npos) break;
    names.push_back(decoded_step_string(text.substr(open + 1, close - open - 1)));
  }
  return names;
}

TEST_F(NeutralFiles, ProductNamesTravelWholeInEitherStep) {
  // Shops name electrodes in Chinese: the names are code page 936 inside the
  // system and must come back byte for byte, not as '?' or control bytes.
  const std::vector<std::string> names = {kxtest::gbk("电极E1-粗"), kxtest::gbk("模仁 A-1"), "E2"};
  for (int kind : {KX_DEX_STEP214, KX_DEX_STEP203}) {
    SCOPED_TRACE(kind);
    kxtest::fresh_session();
    std::vector<tag_t> bodies = {kxfix::block(0, 0, 0, 10, 10, 10), kxfix::block(20, 0, 0, 10, 10, 10),
                                 kxfix::block(40, 0, 0, 10, 10, 10)};
    for (size_t i = 0; i < bodies.size(); ++i) UF_OBJ_set_name(bodies[i], names[i].c_str());
    std::string path = dir_.file("names" + std::to_string(kind) + ".stp");
    ASSERT_EQ(write_neutral(kind, bodies, path), 0);
    std::vector<std::string> back = body_names(path);
    ASSERT_EQ(back.size(), 3u);
    std::sort(back.begin(), back.end());
    std::vector<std::string> want = names;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(back, want);
    // The file itself names the products by their letters (a reader that
    // takes code page 936 bytes back as they went out would pass the round
    // trip above with a file no other program reads right).
    std::vector<std::string> in_file = step_product_names(path);
    for (const char* utf8 : {"电极E1-粗", "模仁 A-1", "E2"})
      EXPECT_NE(std::find(in_file.begin(), in_file.end(), utf8), in_file.end())
          << utf8 << " among the file's products: " << ::testing::PrintToString(in_file);
  }
}

TEST_F(NeutralFiles, Ap214KeepsTheColourAp203DoesNot) {
  ASSERT_EQ(write_neutral(KX_DEX_STEP214, {block_}, dir_.file("c.stp")), 0);
  ASSERT_EQ(write_neutral(KX_DEX_STEP203, {block_}, dir_.file("n.stp")), 0);
  EXPECT_NE(kxtest::read_file(dir_.file("c.stp")).find("COLOUR_RGB"), std::string::npos);
  EXPECT_EQ(kxtest::read_file(dir_.file("n.stp")).find("COLOUR_RGB"), std::string::npos);
}

TEST_F(NeutralFiles, WhatTheTranslatorRefusesOrLeavesOut) {
  // A face is not a body; a sheet is refused where solids only are asked;
  // a body on a layer outside the mask is not written.
  std::vector<tag_t> faces = kxfix::faces_of(block_);
  int refused = 0;
  ASSERT_EQ(write_neutral(KX_DEX_STEP214, {faces[0], block_}, dir_.file("f.stp"), &refused), 0);
  EXPECT_EQ(refused, 1);

  kx_dex_creator_t c = nullptr;
  ASSERT_EQ(kx_dex_create_creator(KX_DEX_STEP214, &c), 0);
  EXPECT_NE(kx_dex_set_layer_mask(c, "0-300"), 0);
  EXPECT_NE(kx_dex_set_layer_mask(c, "many"), 0);
  ASSERT_EQ(kx_dex_set_layer_mask(c, "1-10"), 0);
  UF_OBJ_set_layer(block_, 20);
  int added = 0;
  ASSERT_EQ(kx_dex_add_object(c, block_, &added), 0);
  EXPECT_EQ(added, 1);
  ASSERT_EQ(kx_dex_set_output_file(c, dir_.file("none.stp").c_str()), 0);
  EXPECT_NE(kx_dex_commit(c), 0) << "nothing on the mask's layers: nothing to write";
  EXPECT_FALSE(fs::exists(dir_.file("none.stp")));
  kx_dex_destroy(c);

  EXPECT_NE(kx_dex_create_creator(7, &c), 0);
}

TEST_F(NeutralFiles, AFailedWriteLeavesTheOldFile) {
  std::string path = dir_.file("keep.stp");
  kxtest::write_file(path, "old content");
  ASSERT_EQ(kx_fail_call("kx_write_file", 1, 9000), 0);
  EXPECT_NE(write_neutral(KX_DEX_STEP214, {block_}, path), 0);
  EXPECT_EQ(kxtest::read_file(path), "old content");
  for (const auto& e : fs::directory_iterator(dir_.path))
    EXPECT_EQ(e.path().filename().string().find("kx"), std::string::npos) << "scratch left: " << e.path();
}

TEST_F(NeutralFiles, StlHoldsTheSolidInTheGivenFrame) {
  // Absolute frame, then a frame whose origin is the block's corner and
  // whose X axis is the absolute Y.
  std::string path = dir_.file("e1.stl");
  void* file = nullptr;
  ASSERT_EQ(UF_STD_open_binary_stl_file(path.c_str(), true, "", &file), 0);
  int errors = -1;
  ASSERT_EQ(UF_STD_put_solid_in_stl_file(file, NULL_TAG, block_, 0.01, 9000, 0.03, &errors), 0);
  EXPECT_EQ(errors, 0);
  ASSERT_EQ(UF_STD_close_stl_file(file), 0);
  Measure m = measure_stl(path);
  const double abs_box[6] = {5, -10, 2, 15, 10, 32};
  expect_box(m, abs_box, 1e-4);
  EXPECT_NEAR(m.volume, 6000, 0.5);

  const double origin[3] = {5, -10, 2};
  const double axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  ASSERT_EQ(UF_CSYS_create_matrix(axes, &matrix), 0);
  ASSERT_EQ(UF_CSYS_create_temp_csys(origin, matrix, &csys), 0);
  ASSERT_EQ(UF_STD_open_binary_stl_file(path.c_str(), false, "frame", &file), 0);
  ASSERT_EQ(UF_STD_put_solid_in_stl_file(file, csys, block_, 0.01, 9000, 0.03, nullptr), 0);
  ASSERT_EQ(UF_STD_close_stl_file(file), 0);
  m = measure_stl(path);
  const double csys_box[6] = {0, -10, 0, 20, 0, 30};
  expect_box(m, csys_box, 1e-4);
  EXPECT_NEAR(m.volume, 6000, 0.5) << "a turn keeps the facets facing outward";

  // Appending keeps the facets already there: the cylinder joins the block.
  ASSERT_EQ(UF_STD_open_binary_stl_file(path.c_str(), true, "", &file), 0);
  ASSERT_EQ(UF_STD_put_solid_in_stl_file(file, csys, cyl_, 0.01, 9000, 0.03, nullptr), 0);
  ASSERT_EQ(UF_STD_close_stl_file(file), 0);
  EXPECT_NEAR(measure_stl(path).volume, 6000 + M_PI * 25 * 5, 2.0);
}

TEST_F(NeutralFiles, StlRefusesWhatItCannotMesh) {
  void* file = nullptr;
  ASSERT_EQ(UF_STD_open_binary_stl_file(dir_.file("x.stl").c_str(), false, nullptr, &file), 0);
  EXPECT_NE(UF_STD_put_solid_in_stl_file(file, NULL_TAG, kxfix::faces_of(block_)[0], 0.01, 9000, 0.03, nullptr), 0);
  EXPECT_NE(UF_STD_put_solid_in_stl_file(file, NULL_TAG, block_, 0.01, 9000, 0.0, nullptr), 0);
  ASSERT_EQ(kx_fail_call("kx_write_file", 1, 9000), 0);
  EXPECT_NE(UF_STD_close_stl_file(file), 0);
  EXPECT_FALSE(fs::exists(dir_.file("x.stl"))) << "no half-written file";
}

}  // namespace
