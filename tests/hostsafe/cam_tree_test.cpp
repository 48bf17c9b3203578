// A part file whose CAM group tree is no tree (a group standing in one of
// its own operations, groups standing in each other, a group under an
// object that holds nothing) is refused whole when read; a loop that gets
// into a session some other way stops a walk up the tree with an error
// instead of running for ever.
#include <gtest/gtest.h>

#include <functional>

#include "cam/cam.hpp"
#include "kxtest.hpp"
#include "uf_cam.h"
#include "uf_obj.h"
#include "part/partfile.hpp"
#include "uf_errors.h"
#include "uf_curve.h"
#include "uf_param.h"
#include "uf_part.h"

namespace {

using kx::cam::CamPayload;

// Changes one CAM object's record in place, as a hand-edited file would.
void edit_cam(tag_t object, const std::function<void(CamPayload&)>& change) {
  auto copy = kx::cam::cam_copy(object);
  change(*copy);
  kx::cam::set_cam(object, copy, false);
}

// The code UF_PART_open gives for the part's file bytes, written as they are.
int open_code(tag_t part) {
  kxtest::TempDir dir;
  std::string path = dir.path + "/damaged.prt";
  kxtest::write_file(path, kx::encode_part_as_is(kx::session().part(part)));
  tag_t opened = NULL_TAG;
  UF_PART_load_status_t status;
  int code = UF_PART_open(path.c_str(), &opened, &status);
  UF_PART_free_load_status(&status);
  return code;
}

// A part with a set-up from the TT template type and its roots.
struct CamPart {
  tag_t part = NULL_TAG, setup = NULL_TAG, program_root = NULL_TAG, geom_root = NULL_TAG;
  CamPart() {
    part = kxtest::fresh_session();
    EXPECT_EQ(UF_CAM_init_session(), 0);
    EXPECT_EQ(UF_CAM_opt_add_type("D:\\kx_conf\\cam_kx\\TT.prt"), 0);
    EXPECT_EQ(UF_SETUP_create(part, "TT"), 0);
    EXPECT_EQ(UF_SETUP_ask_setup(&setup), 0);
    UF_SETUP_ask_program_root(setup, &program_root);
    UF_SETUP_ask_geom_root(setup, &geom_root);
  }
  tag_t make(int (*create)(const char*, const char*, tag_t*), const char* type, const char* subtype, tag_t parent) {
    tag_t t = NULL_TAG;
    EXPECT_EQ(create(type, subtype, &t), 0) << subtype;
    EXPECT_EQ(UF_NCGROUP_accept_member(parent, t), 0) << subtype;
    return t;
  }
  tag_t method(const char* name) {
    tag_t t = NULL_TAG;
    UF_OBJ_cycle_by_name(name, &t);
    return t;
  }
};

struct Scene {
  CamPart c;
  tag_t prog = NULL_TAG, prog2 = NULL_TAG, mcs = NULL_TAG, mill = NULL_TAG, op = NULL_TAG;
  Scene() {
    prog = c.make(UF_NCPROG_create, "TT", "PROGRAM", c.program_root);
    prog2 = c.make(UF_NCPROG_create, "TT", "PROGRAM", prog);
    mcs = c.make(UF_NCGEOM_create, "TT", "MCS", c.geom_root);
    mill = c.method("MILL_FINISH");
    op = c.make(UF_OPER_create, "TT", "CAVITY_MILL", prog2);
    EXPECT_EQ(UF_NCGROUP_accept_member(mill, op), 0);
  }
};

TEST(CamTreeOnLoad, ADamagedGroupTreeIsRefusedWhole) {
  using kx::cam::kMethodView;
  using kx::cam::kProgramView;
  struct Case {
    const char* what;
    std::function<void(Scene&)> damage;
  };
  const Case cases[] = {
      {"the method group stands in its own operation",
       [](Scene& s) { edit_cam(s.mill, [&](CamPayload& p) { p.parent[kMethodView] = s.op; }); }},
      {"two programme groups stand in each other, members and all",
       [](Scene& s) {
         edit_cam(s.prog, [&](CamPayload& p) {
           p.parent[kProgramView] = s.prog2;
         });
         edit_cam(s.c.program_root, [&](CamPayload& p) {
           p.members.erase(std::remove(p.members.begin(), p.members.end(), s.prog), p.members.end());
         });
         edit_cam(s.prog2, [&](CamPayload& p) { p.members.push_back(s.prog); });
       }},
      {"a group stands in itself", [](Scene& s) { edit_cam(s.prog, [&](CamPayload& p) { p.parent[kProgramView] = s.prog; }); }},
      {"a programme group stands in the set-up",
       [](Scene& s) { edit_cam(s.prog, [&](CamPayload& p) { p.parent[kProgramView] = s.c.setup; }); }},
      {"a programme group stands in a geometry group",
       [](Scene& s) { edit_cam(s.prog2, [&](CamPayload& p) { p.parent[kProgramView] = s.mcs; }); }},
      {"an operation's programme is a point",
       [](Scene& s) {
         double at[3] = {0, 0, 0};
         tag_t point = NULL_TAG;
         ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
         edit_cam(s.op, [&](CamPayload& p) { p.parent[kProgramView] = point; });
       }},
      {"a group lists a member that stands elsewhere",
       [](Scene& s) { edit_cam(s.prog, [&](CamPayload& p) { p.members.push_back(s.op); }); }},
      {"an operation has members", [](Scene& s) { edit_cam(s.op, [&](CamPayload& p) { p.members.push_back(s.prog2); }); }},
  };
  {
    Scene clean;
    EXPECT_EQ(open_code(clean.c.part), 0) << "the undamaged scene reads";
  }
  for (const Case& c : cases) {
    Scene s;
    c.damage(s);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(open_code(s.c.part), UF_err_part_damaged) << c.what;
    // Nor does the host write such a part as a save.
    EXPECT_THROW(kx::encode_part(kx::session().part(s.c.part)), kx::Error) << c.what;
  }
}

// A loop made in the session behind the membership rules' back: asking an
// inherited value, reading the geometry an operation sees and generating
// end with an error, not a hang.
TEST(CamTreeInSession, WalksUpALoopStopWithAnError) {
  Scene s;
  edit_cam(s.mill, [&](CamPayload& p) { p.parent[kx::cam::kMethodView] = s.op; });
  edit_cam(s.op, [&](CamPayload& p) { p.params.erase(UF_PARAM_STOCK_PART); });
  edit_cam(s.mill, [&](CamPayload& p) { p.params.erase(UF_PARAM_STOCK_PART); });
  double stock = 0;
  EXPECT_EQ(UF_PARAM_ask_double_value(s.op, UF_PARAM_STOCK_PART, &stock), UF_err_cam_not_group);

  edit_cam(s.mcs, [&](CamPayload& p) { p.parent[kx::cam::kGeometryView] = s.mcs; });
  EXPECT_THROW(kx::cam::geometry_seen(s.mcs, UF_CAM_part, nullptr), kx::Error);
}

}  // namespace
