// The host's checks of a made solid before a command keeps it: whether a
// body is one sound solid (one closed shell, valid, its volume above 0 and
// within its box), and the volume two bodies hold in common, against
// closed forms; neither makes an object.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <cmath>

#include "core/session.hpp"
#include "geom/geom.hpp"
#include "geom_fixtures.hpp"
#include "kx_geom.h"
#include "kxtest.hpp"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"

namespace {

using kxfix::block;
using kxfix::cylinder;

int finding_of(tag_t body) {
  int finding = -1;
  EXPECT_EQ(kx_modl_ask_solid_soundness(body, &finding), 0);
  return finding;
}

tag_t body_from(const TopoDS_Shape& shape) {
  return kx::geom::add_body(kx::session().require_work_part(), shape);
}

// A 10 mm cube's shell, less its first face when open.
TopoDS_Shell cube_shell(bool open) {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
  TopoDS_Shell shell;
  BRep_Builder b;
  b.MakeShell(shell);
  bool first = true;
  for (TopExp_Explorer ex(box, TopAbs_FACE); ex.More(); ex.Next()) {
    if (open && first) {
      first = false;
      continue;
    }
    b.Add(shell, ex.Current());
  }
  return shell;
}

TEST(SolidSoundness, TellsWhatIsWrongWithABody) {
  kxtest::fresh_session();
  EXPECT_EQ(finding_of(block(0, 0, 0, 10, 20, 30)), KX_SOLID_SOUND);
  EXPECT_EQ(finding_of(cylinder(0, 0, 0, 10, 5)), KX_SOLID_SOUND);
  tag_t sheet = NULL_TAG;
  ASSERT_EQ(UF_MODL_extract_face(kxfix::face_facing(block(50, 0, 0, 5, 5, 5), 0, 0, 1), 0, &sheet), 0);
  EXPECT_EQ(finding_of(sheet), KX_SOLID_NOT_ONE_SOLID) << "a sheet";
  TopoDS_Compound two;
  BRep_Builder b;
  b.MakeCompound(two);
  b.Add(two, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 1, 1, 1).Solid());
  b.Add(two, BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 1, 1, 1).Solid());
  EXPECT_EQ(finding_of(body_from(two)), KX_SOLID_NOT_ONE_SOLID) << "two solids";
  TopoDS_Solid open;
  b.MakeSolid(open);
  b.Add(open, cube_shell(true));
  EXPECT_EQ(finding_of(body_from(open)), KX_SOLID_OPEN) << "a cube without its first face";
  // The cube's shell turned inside out: closed, and the kernel's check
  // passes it, but it holds the whole of space outside the cube.
  TopoDS_Solid inside_out;
  b.MakeSolid(inside_out);
  b.Add(inside_out, cube_shell(false).Reversed());
  EXPECT_EQ(finding_of(body_from(inside_out)), KX_SOLID_NO_VOLUME) << "inside out";
  int finding = 0;
  EXPECT_NE(kx_modl_ask_solid_soundness(NULL_TAG, &finding), 0) << "no body";
}

TEST(CommonVolume, IsWhatTwoBodiesHoldTogetherAndMakesNothing) {
  tag_t part = kxtest::fresh_session();
  tag_t a = block(0, 0, 0, 10, 10, 10), b = block(5, 6, 7, 10, 10, 10), far = block(30, 0, 0, 1, 1, 1);
  tag_t pin = cylinder(2, 2, -5, 2, 20);  // diameter 2 through the cube
  int before = 0;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, o))
    ++before;
  double v = -1;
  ASSERT_EQ(kx_modl_ask_common_volume(a, b, &v), 0);
  EXPECT_NEAR(v, 5 * 4 * 3, 1e-6);
  ASSERT_EQ(kx_modl_ask_common_volume(a, far, &v), 0);
  EXPECT_EQ(v, 0);
  ASSERT_EQ(kx_modl_ask_common_volume(pin, a, &v), 0);
  EXPECT_NEAR(v, M_PI * 10, 1e-3);
  int after = 0;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, o))
    ++after;
  EXPECT_EQ(after, before) << "no object made";
  EXPECT_NEAR(kxfix::volume_of(a), 1000, 1e-6) << "the bodies stay as they were";
  tag_t sheet = NULL_TAG;
  ASSERT_EQ(UF_MODL_extract_face(kxfix::face_facing(a, 0, 0, 1), 0, &sheet), 0);
  EXPECT_EQ(kx_modl_ask_common_volume(a, sheet, &v), UF_err_bad_parameter_number_2);
}

}  // namespace
