// Trimming a sheet by loops of curves or edges that lie on its surface.
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include "geom.hpp"
#include "modelling.hpp"
#include "uf_modl.h"

using namespace kx;
using namespace kx::geom;

namespace {

// Whether the point lies in or on the face (within tol of its surface).
bool face_holds(const TopoDS_Face& face, const gp_Pnt& p, double tol) {
  GeomAPI_ProjectPointOnSurf proj(p, BRep_Tool::Surface(face));
  if (proj.NbPoints() == 0 || proj.LowerDistance() > tol) return false;
  double u, v;
  proj.LowerDistanceParameters(u, v);
  BRepClass_FaceClassifier cls(face, gp_Pnt2d(u, v), tol);
  return cls.State() == TopAbs_IN || cls.State() == TopAbs_ON;
}

}  // namespace

int UF_MODL_create_trimmed_sheet(tag_t sheet, int num_curves, tag_t* curves, UF_MODL_vector_p_t projection,
                                 int region_choice, int num_points, double* points, double tolerance,
                                 tag_t* feature) {
  return gapi("UF_MODL_create_trimmed_sheet", [&] {
    const Object& o = object_of(sheet);
    if (!is_body(o) || body_payload(sheet).is_solid()) fail(UF_err_bad_parameter_number_1, "not a sheet body");
    if (num_curves <= 0 || !curves) fail(UF_err_bad_parameter_number_2, "no curves");
    if (!projection) fail(UF_err_bad_parameter_number_4, "no projection");
    if (region_choice != 0 && region_choice != 1) fail(UF_err_bad_parameter_number_5, "region choice is 0 or 1");
    if (num_points <= 0 || !points) fail(UF_err_bad_parameter_number_6, "no region points");
    double tol = tolerance > 0 ? tolerance : 0.01;
    const TopoDS_Shape s = body_payload(sheet).shape();
    TopTools_ListOfShape args, tools;
    args.Append(s);
    for (int i = 0; i < num_curves; ++i) {
      TopoDS_Shape e = shape_of(curves[i]);
      if (e.ShapeType() != TopAbs_EDGE) fail(UF_err_bad_parameter_number_3, "not a curve or edge");
      for (TopExp_Explorer ex(e, TopAbs_VERTEX); ex.More(); ex.Next()) {
        gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(ex.Current()));
        bool on = false;
        for (TopExp_Explorer fx(s, TopAbs_FACE); fx.More() && !on; fx.Next())
          on = face_holds(TopoDS::Face(fx.Current()), p, tol);
        if (!on) fail(UF_err_not_supported, "a curve off the sheet would need projecting");
      }
      tools.Append(e);
    }
    BRepAlgoAPI_Splitter sp;
    sp.SetArguments(args);
    sp.SetTools(tools);
    sp.SetRunParallel(Standard_False);
    sp.Build();
    if (!sp.IsDone() || sp.HasErrors()) fail(UF_err_modeling_failed, "the kernel could not cut the sheet");
    std::vector<TopoDS_Face> all, kept;
    for (TopExp_Explorer ex(sp.Shape(), TopAbs_FACE); ex.More(); ex.Next()) all.push_back(TopoDS::Face(ex.Current()));
    for (const TopoDS_Face& f : all) {
      bool marked = false;
      for (int i = 0; i < num_points && !marked; ++i)
        marked = face_holds(f, gp_Pnt(points[3 * i], points[3 * i + 1], points[3 * i + 2]), tol);
      if (marked != (region_choice == 1)) kept.push_back(f);
    }
    if (kept.empty()) fail(UF_err_modeling_failed, "nothing of the sheet would be left");
    if (kept.size() == all.size()) fail(UF_err_no_intersection, "the curves cut nothing off the sheet");
    Outcome out;
    out.inputs = {sheet};
    out.history = sp.History();
    out.pieces = {sheet_of_faces(kept)};
    tag_t f = record("TRIMMED_SHEET", out, true);
    if (feature) *feature = f;
  });
}
