// Body and feature measures for --dump (STEP and IGES models are read by
// dex/model_reader.cpp, in the exchange library).
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>

#include <cstdio>

#include "core/describe.hpp"
#include "geom.hpp"
#include "query.hpp"

namespace kx::geom {

namespace {

std::string fmt(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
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
    Box box = box_of(b->shape());
    out += " box=(" + fmt(box.v[0]) + ", " + fmt(box.v[1]) + ", " + fmt(box.v[2]) + ")-(" + fmt(box.v[3]) + ", " +
           fmt(box.v[4]) + ", " + fmt(box.v[5]) + ")";
  } catch (const std::exception&) {
    out += " (measures unavailable)";
  } catch (const Standard_Failure&) {
    out += " (measures unavailable)";
  }
  out += " faces=" + std::to_string(b->faces().size()) + " edges=" + std::to_string(b->edges().size()) + "\n";
  return out;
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
  }
} registrar;

}  // namespace

}  // namespace kx::geom
