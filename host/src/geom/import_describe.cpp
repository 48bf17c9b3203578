// Body and feature measures for --dump (STEP and IGES models are read by
// dex/model_reader.cpp, in the exchange library).
#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <cstdio>

#include "core/describe.hpp"
#include "uf_object_types.h"
#include "geom.hpp"
#include "query.hpp"

namespace kx::geom {

namespace {

std::string fmt(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// A face's figures: a coordinate that rounds to zero reads "0.000", never
// "-0.000" (a normal's zero component has either sign).
std::string fmt_face(double v) { return fmt(std::fabs(v) < 5e-4 ? 0.0 : v); }

// " box=(x0, y0, z0)-(x1, y1, z1)", each figure written by `f`.
std::string box_text(const Box& box, std::string (*f)(double)) {
  return " box=(" + f(box.v[0]) + ", " + f(box.v[1]) + ", " + f(box.v[2]) + ")-(" + f(box.v[3]) + ", " + f(box.v[4]) +
         ", " + f(box.v[5]) + ")";
}

std::string describe_body(const Object& o) {
  if (!is_body(o)) return "";
  const BodyPayload* b = o.as<BodyPayload>();
  if (!b) return "";
  std::string out = b->is_solid() ? "    solid body" : "    sheet body";
  try {
    GProp_GProps area;
    BRepGProp::SurfaceProperties(b->shape(), area);
    if (b->is_solid()) {
      GProp_GProps vol;
      BRepGProp::VolumeProperties(b->shape(), vol);
      out += " volume=" + fmt(vol.Mass());
    }
    out += " area=" + fmt(area.Mass());
    out += box_text(box_of(b->shape()), fmt);
  } catch (const std::exception&) {
    out += " (measures unavailable)";
  } catch (const Standard_Failure&) {
    out += " (measures unavailable)";
  }
  out += " faces=" + std::to_string(b->faces().size()) + " edges=" + std::to_string(b->edges().size()) + "\n";
  return out;
}

std::string fmt_vec(const gp_XYZ& v) { return "(" + fmt_face(v.X()) + ", " + fmt_face(v.Y()) + ", " + fmt_face(v.Z()) + ")"; }

// What a surface is, with its axis or normal: enough for a user to tell the
// faces of a pocket apart and name them in a pick.
std::string face_kind(const TopoDS_Face& f) {
  BRepAdaptor_Surface s(f, Standard_False);
  switch (s.GetType()) {
    case GeomAbs_Plane: return "plane";
    case GeomAbs_Cylinder:
      return "cylinder radius=" + fmt_face(s.Cylinder().Radius()) + " axis=" + fmt_vec(s.Cylinder().Axis().Direction().XYZ());
    case GeomAbs_Cone: return "cone axis=" + fmt_vec(s.Cone().Axis().Direction().XYZ());
    case GeomAbs_Sphere: return "sphere radius=" + fmt_face(s.Sphere().Radius());
    case GeomAbs_Torus: return "torus axis=" + fmt_vec(s.Torus().Axis().Direction().XYZ());
    case GeomAbs_SurfaceOfRevolution: return "revolved";
    case GeomAbs_SurfaceOfExtrusion: return "extruded";
    default: return "freeform";
  }
}

// A face of a body, with --dump --faces: its surface, area, outward normal at
// the middle of its parameters and its box.
std::string describe_face(const Object& o) {
  if (!session().config.dump_faces || !is_face(o)) return "";
  std::string out = "    face ";
  try {
    TopoDS_Face f = face_shape(o.tag);
    out += face_kind(f);
    GProp_GProps area;
    BRepGProp::SurfaceProperties(f, area);
    out += " area=" + fmt_face(area.Mass());
    double u0, u1, v0, v1;
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    std::string at;
    try {
      FaceEval mid = eval_face(f, (u0 + u1) / 2, (v0 + v1) / 2, 0);
      out += " normal=" + fmt_vec(mid.normal.XYZ());
      // A plane's level across its normal, which its box does not give
      // when it lies along no axis: the point at the middle of its
      // parameters (on the plane, not always on the face).
      if (BRepAdaptor_Surface(f, Standard_False).GetType() == GeomAbs_Plane) at = " at=" + fmt_vec(mid.point.XYZ());
    } catch (const Error&) {
    }
    out += box_text(box_of(f), fmt_face) + at;
  } catch (const std::exception&) {
    out += "(measures unavailable)";
  } catch (const Standard_Failure&) {
    out += "(measures unavailable)";
  }
  return out + "\n";
}

// A point, with --dump --faces: its place, as the marks a command leaves on
// holes or corners are judged by where they stand.
std::string describe_point(const Object& o) {
  if (!session().config.dump_faces || o.type != UF_point_type) return "";
  const CurvePayload* c = o.as<CurvePayload>();
  if (!c || c->shape.IsNull() || c->shape.ShapeType() != TopAbs_VERTEX) return "";
  return "    point at " + fmt_vec(BRep_Tool::Pnt(TopoDS::Vertex(c->shape)).XYZ()) + "\n";
}

std::string describe_feature(const Object& o) {
  const FeaturePayload* f = o.as<FeaturePayload>();
  if (!f) return "";
  return "    feature " + f->name + " of #" + std::to_string(f->body) + "\n";
}

struct Registrar {
  Registrar() {
    silence_kernel();
    register_describer(describe_body);
    register_describer(describe_feature);
    register_describer(describe_face);
    register_describer(describe_point);
  }
} registrar;

}  // namespace

}  // namespace kx::geom
