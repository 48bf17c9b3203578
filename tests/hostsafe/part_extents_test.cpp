// A part file whose body holds a face with no bounds of its own (a plane
// without its wires, as a damaged import gives) has every vertex within
// the model's size, but its surface reaches to infinity: the loader
// refuses it, as it refuses a vertex beyond the model's size.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "part/partfile.hpp"
#include "uf_errors.h"
#include "uf_part.h"

namespace {

// A payload saved as the bytes given: a body record edited by hand.
struct EditedRecord : kx::Payload {
  std::string kind_name, bytes;
  const char* kind() const override { return kind_name.c_str(); }
  void save(kx::ByteWriter& out) const override { out.raw(bytes.data(), bytes.size()); }
  std::shared_ptr<kx::Payload> clone() const override { return std::make_shared<EditedRecord>(*this); }
};

// The body's record with its shape text (first, after its length) passed
// through `edit`.
void edit_shape_text(tag_t body, const std::function<void(std::string&)>& edit) {
  kx::Object& o = kx::session().edit(body);
  kx::ByteWriter w;
  o.payload->save(w);
  std::string record = w.data();
  uint32_t n = 0;
  std::memcpy(&n, record.data(), 4);
  std::string text = record.substr(4, n), rest = record.substr(4 + n);
  edit(text);
  n = static_cast<uint32_t>(text.size());
  auto r = std::make_shared<EditedRecord>();
  r->kind_name = o.payload->kind();
  r->bytes.assign(reinterpret_cast<const char*>(&n), 4);
  r->bytes += text + rest;
  o.payload = r;
}

// The first face of the text loses its wires: it is bounded by nothing but
// its surface, here a plane.
void drop_first_face_wires(std::string& text) {
  size_t face = text.find("\nFa\n");
  ASSERT_NE(face, std::string::npos);
  // "Fa", its tolerance, its triangulation (none: an empty line), its flags,
  // then the wires it holds up to "*".
  size_t at = face + 4;
  for (int line = 0; line < 3; ++line) at = text.find('\n', at) + 1;
  size_t star = text.find('*', at);
  ASSERT_NE(star, std::string::npos);
  text.erase(at, star - at);
}

int open_code(tag_t part) {
  kxtest::TempDir dir;
  std::string path = dir.file("case.prt");
  kxtest::write_file(path, kx::encode_part_as_is(kx::session().part(part)));
  kxtest::fresh_session("probe.prt");
  tag_t opened = NULL_TAG;
  UF_PART_load_status_t status;
  int code = UF_PART_open(path.c_str(), &opened, &status);
  UF_PART_free_load_status(&status);
  return code;
}

TEST(PartExtents, AFaceWithoutBoundsIsRefusedThoughItsVerticesAreNear) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> edit;
    int code;
  };
  const Case cases[] = {
      {"the block as made", [](std::string&) {}, 0},
      {"a face of the block without its wires", drop_first_face_wires, UF_err_part_damaged},
  };
  for (const Case& c : cases) {
    tag_t part = kxtest::fresh_session("block.prt");
    tag_t block = kxfix::block(0, 0, 0, 20, 10, 5);
    edit_shape_text(block, c.edit);
    EXPECT_EQ(open_code(part), c.code) << c.what;
  }
}

}  // namespace
