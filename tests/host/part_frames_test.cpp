// The frames a part file stores beside its bodies: a component's placement,
// a member view's orientation, position and scale, a drawing's scale. A file
// whose checksum is right but whose frame is damaged (axes that are no
// rotation, positions or scales beyond the model's size) is refused whole
// by the loader, and the saver refuses to write such a part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "core/bytes.hpp"
#include "drafting/drafting.hpp"
#include "kxtest.hpp"
#include "part/partfile.hpp"
#include "uf.h"
#include "uf_assem.h"
#include "uf_draw.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "uf_view.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSize = UF_TRNS_MODEL_SIZE;

// A payload saved as the bytes given: a record edited by hand.
struct EditedRecord : kx::Payload {
  std::string kind_name, bytes;
  const char* kind() const override { return kind_name.c_str(); }
  void save(kx::ByteWriter& out) const override { out.raw(bytes.data(), bytes.size()); }
  std::shared_ptr<kx::Payload> clone() const override { return std::make_shared<EditedRecord>(*this); }
};

// The scene every case damages: a part with one component (a part of one
// point) and a drawing holding one member view of the top view.
struct Scene {
  tag_t component = NULL_TAG, drawing = NULL_TAG, view = NULL_TAG;
};

Scene make_scene(const kxtest::TempDir& dir) {
  Scene s;
  kxtest::fresh_session("frames.prt");
  kx::Object point;
  point.type = UF_point_type;
  tag_t p = kx::session().add(kx::session().require_work_part(), point);
  const std::string child = dir.file("child.prt");
  EXPECT_EQ(UF_PART_export(child.c_str(), 1, &p), 0);
  EXPECT_EQ(UF_OBJ_delete_object(p), 0);
  double origin[3] = {10, 20, 30}, xy[6] = {1, 0, 0, 0, 1, 0};
  UF_PART_load_status_t status{};
  EXPECT_EQ(UF_ASSEM_add_part_to_assembly(UF_ASSEM_ask_work_part(), child.c_str(), nullptr, nullptr, origin, xy, -1,
                                          &s.component, &status),
            0);
  UF_PART_free_load_status(&status);

  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size = {297, 420};
  info.drawing_scale = 1;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
  EXPECT_EQ(UF_DRAW_create_drawing("SHEET1", &info, &s.drawing), 0);
  tag_t top = NULL_TAG;
  EXPECT_EQ(UF_VIEW_ask_tag_of_view_name("TOP", &top), 0);
  UF_DRAW_view_info_t view_info{};
  EXPECT_EQ(UF_DRAW_initialize_view_info(&view_info), 0);
  double ref[2] = {100, 100};
  EXPECT_EQ(UF_DRAW_import_view(s.drawing, top, ref, &view_info, &s.view), 0);
  return s;
}

// The component's record with the double at `index` (0..2 the origin, 3..11
// the axes' rows X, Y, Z) set to v: the record is the part name and the
// reference set (each a length and its bytes), then the twelve doubles.
void set_component_value(const Scene& s, int index, double v) {
  kx::Object& o = kx::session().edit(s.component);
  auto r = std::make_shared<EditedRecord>();
  r->kind_name = o.payload->kind();
  kx::ByteWriter w;
  o.payload->save(w);
  r->bytes = w.data();
  size_t at = 0;
  for (int text = 0; text < 2; ++text) {
    uint32_t n = 0;
    std::memcpy(&n, &r->bytes[at], 4);
    at += 4 + n;
  }
  ASSERT_LE(at + 12 * 8, r->bytes.size());
  std::memcpy(&r->bytes[at + 8 * index], &v, 8);
  o.payload = r;
}

void set_component_axes(const Scene& s, const double axes[9]) {
  for (int i = 0; i < 9; ++i) set_component_value(s, 3 + i, axes[i]);
}

// The member view's record changed by `change` (a copy, as an edit makes).
void change_view(const Scene& s, const std::function<void(kx::MemberViewPayload&)>& change) {
  kx::Object& o = kx::session().edit(s.view);
  auto v = std::make_shared<kx::MemberViewPayload>(*o.as<kx::MemberViewPayload>());
  change(*v);
  o.payload = v;
}

void change_drawing(const Scene& s, const std::function<void(kx::DrawingPayload&)>& change) {
  kx::Object& o = kx::session().edit(s.drawing);
  auto d = std::make_shared<kx::DrawingPayload>(*o.as<kx::DrawingPayload>());
  change(*d);
  o.payload = d;
}

// What the saver answers for the work part (0 or its error code), and what
// opening the same part written as it is answers.
struct Verdict {
  int save_code = -1;
  int open_code = -1;
};

Verdict judge(const kxtest::TempDir& dir) {
  Verdict v;
  kx::Part& part = kx::session().require_work_part();
  try {
    kx::encode_part(part);
    v.save_code = 0;
  } catch (const kx::Error& e) {
    v.save_code = e.code();
  }
  const std::string path = dir.file("case.prt");
  kxtest::write_file(path, kx::encode_part_as_is(part));
  kxtest::fresh_session("scratch.prt");
  tag_t opened = NULL_TAG;
  UF_PART_load_status_t status{};
  v.open_code = UF_PART_open(path.c_str(), &opened, &status);
  UF_PART_free_load_status(&status);
  return v;
}

struct Case {
  const char* name;
  std::function<void(const Scene&)> damage;
  bool refused;
};

// Axes a hair off a rotation still open (the loader allows for rounding);
// anything further is refused.
const double kSkewed[9] = {1, 0, 0, 0.01, 1, 0, 0, 0, 1};
const double kScaled[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
const double kTiny[9] = {1e-308, 0, 0, 0, 1e-308, 0, 0, 0, 1e-308};
const double kMirrored[9] = {1, 0, 0, 0, 1, 0, 0, 0, -1};
const double kZero[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
const double kTurned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
const double kRounded[9] = {1 + 1e-12, 0, 0, 0, 1, 1e-12, 0, 0, 1};

TEST(PartFileFrames, DamagedFramesAreRefusedByTheSaverAndTheLoader) {
  kxtest::TempDir dir;
  const Case cases[] = {
      {"the scene as made", [](const Scene&) {}, false},
      // component placement
      {"component axes turned a quarter", [](const Scene& s) { set_component_axes(s, kTurned); }, false},
      {"component axes off by rounding", [](const Scene& s) { set_component_axes(s, kRounded); }, false},
      {"component axes of 1e-308", [](const Scene& s) { set_component_axes(s, kTiny); }, true},
      {"component axes all zero", [](const Scene& s) { set_component_axes(s, kZero); }, true},
      {"component axes scaled by 2", [](const Scene& s) { set_component_axes(s, kScaled); }, true},
      {"component axes skewed", [](const Scene& s) { set_component_axes(s, kSkewed); }, true},
      {"component axes mirrored", [](const Scene& s) { set_component_axes(s, kMirrored); }, true},
      {"component axis not a number", [](const Scene& s) { set_component_value(s, 7, kNaN); }, true},
      {"component origin at the model's size", [](const Scene& s) { set_component_value(s, 0, kSize); }, false},
      {"component origin beyond the model's size", [](const Scene& s) { set_component_value(s, 1, 2 * kSize); },
       true},
      {"component origin infinite", [](const Scene& s) { set_component_value(s, 2, -kInf); }, true},
      // member view orientation
      {"view axes of 1e-308",
       [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { std::copy(kTiny, kTiny + 9, v.matrix.begin()); }); },
       true},
      {"view axes skewed",
       [](const Scene& s) {
         change_view(s, [](kx::MemberViewPayload& v) { std::copy(kSkewed, kSkewed + 9, v.matrix.begin()); });
       },
       true},
      // member view position
      {"view centre at the model's size",
       [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { v.centre = {kSize, -kSize, 0}; }); }, false},
      {"view centre beyond the model's size",
       [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { v.centre = {0, 1e300, 0}; }); }, true},
      {"view centre not a number",
       [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { v.centre = {0, 0, kNaN}; }); }, true},
      {"view reference point beyond the model's size",
       [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { v.ref[0] = 1e24; }); }, true},
      {"view reference point infinite",
       [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { v.ref[1] = kInf; }); }, true},
      {"view bounds beyond the model's size",
       [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { v.bounds[3] = -1e24; }); }, true},
      // member view scale
      {"view scale at the model's size",
       [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { v.scale = kSize; }); }, false},
      {"view scale at its inverse",
       [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { v.scale = 1 / kSize; }); }, false},
      {"view scale of 1e24",
       [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { v.scale = 1e24; }); }, true},
      {"view scale of 1e-308",
       [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { v.scale = 1e-308; }); }, true},
      {"view scale zero", [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { v.scale = 0; }); },
       true},
      {"view scale negative",
       [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { v.scale = -1; }); }, true},
      {"view scale not a number",
       [](const Scene& s) { change_view(s, [](kx::MemberViewPayload& v) { v.scale = kNaN; }); }, true},
      // drawing scale
      {"drawing scale of 1e24",
       [](const Scene& s) { change_drawing(s, [](kx::DrawingPayload& d) { d.scale = 1e24; }); }, true},
      {"drawing scale of 1e-308",
       [](const Scene& s) { change_drawing(s, [](kx::DrawingPayload& d) { d.scale = 1e-308; }); }, true},
      {"drawing scale infinite",
       [](const Scene& s) { change_drawing(s, [](kx::DrawingPayload& d) { d.scale = kInf; }); }, true},
      {"drawing scale of 2", [](const Scene& s) { change_drawing(s, [](kx::DrawingPayload& d) { d.scale = 2; }); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s = make_scene(dir);
    ASSERT_NE(s.component, NULL_TAG);
    ASSERT_NE(s.view, NULL_TAG);
    c.damage(s);
    Verdict v = judge(dir);
    if (c.refused) {
      EXPECT_EQ(v.save_code, UF_err_part_write) << "the saver writes what its loader refuses";
      EXPECT_EQ(v.open_code, UF_err_part_damaged);
    } else {
      EXPECT_EQ(v.save_code, 0);
      EXPECT_EQ(v.open_code, 0);
    }
  }
}

}  // namespace
