// Geometric picks for answer scripts, and how the selection mask tells solid
// from sheet bodies and linear edges.
//
//   face of=BODY normal=+Z          faces whose outward normal (at the middle
//                                   of the face) is the direction: +X, -Y, ...
//                                   or x,y,z; in body order
//   face of=BODY max=Z | min=X      the face whose box centre lies furthest
//                                   along (or against) the axis
//   face of=BODY within=X0,Y0,Z0,X1,Y1,Z1
//                                   faces whose box lies inside that box (a
//                                   pocket's faces); with normal= both hold
//   body max=Z | min=X              the body of the work part whose box
//                                   reaches furthest along (or against) the axis
//   body newest                     the body the work part got last
// BODY is a name (any case), a tag, or "newest": a script can then name a body
// that a command has just made without knowing its tag.
#include <BRepAdaptor_Curve.hxx>
#include <BRepTools.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <cstdlib>

#include "geom.hpp"
#include "query.hpp"
#include "ui/pick_query.hpp"
#include "uf_ui.h"

namespace kx::geom {

namespace {

[[noreturn]] void bad(const std::string& why) { fail(UF_err_bad_parameter_number_1, why); }

gp_Vec parse_dir(const std::string& s) {
  if (s.size() == 2 && (s[0] == '+' || s[0] == '-')) {
    double sign = s[0] == '-' ? -1 : 1;
    switch (s[1] | 0x20) {
      case 'x': return gp_Vec(sign, 0, 0);
      case 'y': return gp_Vec(0, sign, 0);
      case 'z': return gp_Vec(0, 0, sign);
      default: break;
    }
  }
  double v[3];
  const char* p = s.c_str();
  for (int i = 0; i < 3; ++i) {
    char* end;
    v[i] = std::strtod(p, &end);
    if (end == p) bad("a direction is +X, -Y, ... or x,y,z: " + s);
    p = end;
    if (i < 2) {
      if (*p != ',') bad("a direction is +X, -Y, ... or x,y,z: " + s);
      ++p;
    }
  }
  gp_Vec d(v[0], v[1], v[2]);
  if (d.Magnitude() < 1e-12) bad("zero direction");
  return d.Normalized();
}

int parse_axis(const std::string& s) {
  if (s.size() == 1) {
    switch (s[0] | 0x20) {
      case 'x': return 0;
      case 'y': return 1;
      case 'z': return 2;
      default: break;
    }
  }
  bad("an axis is X, Y or Z: " + s);
}

// The body made last: tags grow with creation (and a loaded part keeps the
// order in which its objects were made).
tag_t newest_body() {
  tag_t newest = NULL_TAG;
  for (const Object* o : work_part_objects())
    if (is_body(*o) && o->tag > newest) newest = o->tag;
  return newest;
}

tag_t resolve_body(const std::string& s) {
  if (iequals(s, "newest")) {
    tag_t t = newest_body();
    if (t == NULL_TAG) bad("of=newest: the work part has no body");
    return t;
  }
  std::vector<tag_t> found;
  std::string digits = s[0] == '#' ? s.substr(1) : s;
  if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) {
    found.push_back(static_cast<tag_t>(std::strtoul(digits.c_str(), nullptr, 10)));
  } else {
    for (tag_t t : objects_named(s))
      if (const Object* o = session().find(t); o && is_body(*o)) found.push_back(t);
  }
  if (found.size() != 1) bad("of= names no single body: " + s);
  body_payload(found[0]);
  return found[0];
}

// X0,Y0,Z0,X1,Y1,Z1 of within=.
Box parse_box(const std::string& s) {
  Box box;
  const char* p = s.c_str();
  for (int i = 0; i < 6; ++i) {
    char* end;
    box.v[i] = std::strtod(p, &end);
    if (end == p || !std::isfinite(box.v[i]) || (i < 5 && *end != ',') || (i == 5 && *end != '\0'))
      bad("within= is X0,Y0,Z0,X1,Y1,Z1: " + s);
    p = end + 1;
  }
  for (int i = 0; i < 3; ++i)
    if (box.v[i] > box.v[i + 3]) bad("within= wants the low corner first: " + s);
  return box;
}

bool box_inside(const Box& inner, const Box& outer) {
  constexpr double kTol = 1e-6;
  for (int i = 0; i < 3; ++i)
    if (inner.v[i] < outer.v[i] - kTol || inner.v[i + 3] > outer.v[i + 3] + kTol) return false;
  return true;
}

std::vector<tag_t> query_face(const std::string& args) {
  QueryArgs a = parse_query_args(args);
  const std::string* of = a.get("of");
  if (!of) bad("face needs of=BODY");
  const BodyPayload& b = body_payload(resolve_body(*of));
  std::vector<tag_t> out;
  const std::string* within = a.get("within");
  const std::string* n = a.get("normal");
  if (within || n) {
    gp_Vec want = n ? parse_dir(*n) : gp_Vec();
    Box box = within ? parse_box(*within) : Box{};
    for (size_t i = 0; i < b.faces().size(); ++i) {
      const TopoDS_Face& f = TopoDS::Face(b.face_map()(static_cast<int>(i) + 1));
      if (within && !box_inside(box_of(f), box)) continue;
      if (!n) {
        out.push_back(b.faces()[i]);
        continue;
      }
      double u0, u1, v0, v1;
      BRepTools::UVBounds(f, u0, u1, v0, v1);
      try {
        FaceEval e = eval_face(f, (u0 + u1) / 2, (v0 + v1) / 2);
        if (gp_Vec(e.normal).Dot(want) > 1 - 1e-6) out.push_back(b.faces()[i]);
      } catch (const Error&) {
      }
    }
    return out;
  }
  const std::string* mx = a.get("max");
  const std::string* mn = a.get("min");
  if (!mx && !mn) bad("face needs normal=, within=, max= or min=");
  int axis = parse_axis(mx ? *mx : *mn);
  double best = 0;
  tag_t pick = NULL_TAG;
  for (size_t i = 0; i < b.faces().size(); ++i) {
    Box box = box_of(b.face_map()(static_cast<int>(i) + 1));
    double c = (box.v[axis] + box.v[axis + 3]) / 2 * (mx ? 1 : -1);
    if (pick == NULL_TAG || c > best + 1e-9) {
      best = c;
      pick = b.faces()[i];
    }
  }
  if (pick != NULL_TAG) out.push_back(pick);
  return out;
}

std::vector<tag_t> query_body(const std::string& args) {
  QueryArgs a = parse_query_args(args);
  if (a.plain.size() == 1 && iequals(a.plain[0], "newest")) {
    tag_t t = newest_body();
    return t == NULL_TAG ? std::vector<tag_t>{} : std::vector<tag_t>{t};
  }
  const std::string* mx = a.get("max");
  const std::string* mn = a.get("min");
  if (!mx && !mn) bad("body needs max=, min= or newest");
  int axis = parse_axis(mx ? *mx : *mn);
  double best = 0;
  tag_t pick = NULL_TAG;
  for (const Object* o : work_part_objects()) {
    if (!is_body(*o) || !o->as<BodyPayload>()) continue;
    Box box = box_of(o->as<BodyPayload>()->shape());
    double c = mx ? box.v[axis + 3] : -box.v[axis];
    if (pick == NULL_TAG || c > best + 1e-9) {
      best = c;
      pick = o->tag;
    }
  }
  std::vector<tag_t> out;
  if (pick != NULL_TAG) out.push_back(pick);
  return out;
}

// Kernel exceptions become a refused query.
template <std::vector<tag_t> (*Q)(const std::string&)>
std::vector<tag_t> guarded(const std::string& args) {
  try {
    return Q(args);
  } catch (const Standard_Failure&) {
    fail(UF_err_modeling_failed, "the kernel could not answer the query");
  }
}

struct Registrar {
  Registrar() {
    register_pick_query("face", guarded<query_face>,
                        "of=BODY normal=+Z|-X|x,y,z | within=X0,Y0,Z0,X1,Y1,Z1 | max=X|Y|Z | min=X|Y|Z\n"
                        "                              faces of a body by how they face or where they lie\n"
                        "                              (BODY: a name, #TAG, or newest: the body made last)");
    register_pick_query("body", guarded<query_body>,
                        "max=X|Y|Z | min=X|Y|Z | newest   the body reaching furthest along an axis, or made last");
    register_mask_detail(UF_UI_SEL_FEATURE_SOLID_BODY, [](const Object& o) {
      auto b = o.as<BodyPayload>();
      return is_body(o) && (!b || b->is_solid());
    });
    register_mask_detail(UF_UI_SEL_FEATURE_SHEET_BODY, [](const Object& o) {
      auto b = o.as<BodyPayload>();
      return is_body(o) && b && !b->is_solid();
    });
    register_mask_detail(UF_UI_SEL_FEATURE_LINEAR_EDGE, [](const Object& o) {
      if (!is_edge(o)) return false;
      try {
        return BRepAdaptor_Curve(edge_shape(o.tag)).GetType() == GeomAbs_Line;
      } catch (const Standard_Failure&) {
        return false;
      } catch (const Error&) {
        return false;
      }
    });
  }
} registrar;

}  // namespace

}  // namespace kx::geom
