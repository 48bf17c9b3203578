// The host's checks of a made solid before a command keeps it: whether a
// body is one sound solid (one closed shell, valid, its volume above 0 and
// within its box), and the volume two bodies hold in common, against
// closed forms; neither makes an object.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "core/session.hpp"
#include "geom/geom.hpp"
#include "geom_fixtures.hpp"
#include "kx_geom.h"
#include "kxtest.hpp"
#include "uf_clear.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ps.h"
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


// A body as a saved part writes it, every flag the kernel keeps on its
// shapes included.
std::string written(tag_t body) {
  std::ostringstream os;
  os.precision(17);
  BRepTools::Write(kx::geom::shape_of(body), os, Standard_False, Standard_False, TopTools_FormatVersion_CURRENT);
  return os.str();
}

// Questions about two bodies (and writing them out) read them and must
// leave them as they were: gathering them into a compound marked them as no
// longer free, which the saved part shows, and a boolean could grow their
// tolerances where they touch.
TEST(ReadingBodies, LeavesThemAsWritten) {
  kxtest::TempDir dir;
  struct Row {
    const char* what;
    double second_x;   // where the second cube starts: 5 overlaps, 10 touches
    std::function<void(tag_t, tag_t)> read;
  };
  const Row rows[] = {
      {"common volume", 5, [](tag_t a, tag_t b) {
         double v = 0;
         EXPECT_EQ(kx_modl_ask_common_volume(a, b, &v), 0);
       }},
      {"clearance of a touching pair", 10, [](tag_t a, tag_t b) {
         tag_t ds = NULL_TAG, objs[2] = {a, b};
         ASSERT_EQ(UF_CLEAR_create_dataset("reading", &ds), 0);
         ASSERT_EQ(UF_CLEAR_set_obj_list(ds, 1, UF_CLEAR_FIXED_LIST, 2, objs), 0);
         EXPECT_EQ(UF_CLEAR_do_clearance_analysis(ds), 0);
       }},
      {"intersection curves", 5, [](tag_t a, tag_t b) {
         tag_t io = NULL_TAG;
         EXPECT_EQ(UF_CURVE_create_int_object(1, &a, 1, &b, &io), 0);
       }},
      {"export", 5, [&dir](tag_t a, tag_t b) {
         uf_list_p_t list = nullptr;
         ASSERT_EQ(UF_MODL_create_list(&list), 0);
         UF_MODL_put_list_item(list, a);
         UF_MODL_put_list_item(list, b);
         EXPECT_EQ(UF_PS_export_data(list, dir.file("two.x_t").c_str()), 0);
         UF_MODL_delete_list(&list);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    kxtest::fresh_session();
    tag_t a = block(0, 0, 0, 10, 10, 10), b = block(r.second_x, 2, 3, 10, 10, 10);
    const std::string before_a = written(a), before_b = written(b);
    r.read(a, b);
    EXPECT_EQ(written(a), before_a);
    EXPECT_EQ(written(b), before_b);
  }
}

}  // namespace
