// Modelling calls on small cases (volume, faces, validity), identity of
// bodies and faces through them, features, undo and failures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kx_fault.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_part.h"
#include "uf_attr.h"
#include "uf_clear.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_trns.h"
#include "uf_undo.h"

namespace {

using kxfix::block;
using kxfix::face_facing;
using kxfix::faces_of;
using kxfix::volume_of;

// The modelling calls take sizes as text, so this turns a number into one. "%f" writes six
// decimals, so 2.5 becomes "2.500000" and anything smaller than half a millionth becomes zero.
// Callers keep the returned string in a named variable while they pass its data(), because the
// call receives a bare char pointer into it.
std::string num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", v);
  return buf;
}

// A host list of the tags, freed at the end of the full expression that
// hands it to a call.
class TagList {
 public:
  // The elements are copied into a host list one by one, in the order written. An empty
  // initializer still creates a list, which the destructor then frees like any other.
  explicit TagList(std::initializer_list<tag_t> tags) {
    UF_MODL_create_list(&list_);
    for (tag_t t : tags) UF_MODL_put_list_item(list_, t);
  }
  // The object owns the host list alone. That is why copying is deleted: a second object with the
  // same pointer would free the list again.
  ~TagList() { UF_MODL_delete_list(&list_); }
  TagList(const TagList&) = delete;
  TagList& operator=(const TagList&) = delete;
  // This lends the raw pointer so that a TagList can stand directly where a call wants a list.
  // Ownership stays here, so the pointer must not be kept beyond the statement that uses it.
  operator uf_list_p_t() const { return list_; }

 private:
  uf_list_p_t list_ = nullptr;
};

// Returning by value works although the copy constructor is deleted, because C++17 builds the
// temporary straight in the caller's expression. It then lives until the whole call it is an
// argument of has returned.
TagList list_of(std::initializer_list<tag_t> tags) { return TagList(tags); }

// EXPECT is used and not ASSERT because ASSERT can only leave a function that returns void. A
// failed question is recorded and the test goes on; b starts as NULL_TAG so the caller has a
// defined value to test.
tag_t feat_body(tag_t feat) {
  tag_t b = NULL_TAG;
  EXPECT_EQ(UF_MODL_ask_feat_body(feat, &b), 0);
  return b;
}

int count_of(uf_list_p_t l) {
  int n = 0;
  UF_MODL_ask_list_count(l, &n);
  return n;
}

// An ASSERT that fails here leaves only this helper, not the test that called it. The test is
// still marked as failed but runs on.
void set_int(tag_t obj, const char* title, int v) {
  UF_ATTR_value_t a;
  a.type = UF_ATTR_integer;
  a.value.integer = v;
  ASSERT_EQ(UF_ATTR_assign(obj, title, a), 0);
}

// The answer -1 stands for "no such integer attribute", whether the read failed or the value came
// back with another type. The tests therefore never store -1 as a mark, and faces_marked relies on
// the same rule.
int get_int(tag_t obj, const char* title) {
  UF_ATTR_value_t a;
  if (UF_ATTR_read_value(obj, title, UF_ATTR_integer, &a) != 0 || a.type != UF_ATTR_integer) return -1;
  return a.value.integer;
}

int color_of(tag_t obj) {
  UF_OBJ_disp_props_t p;
  EXPECT_EQ(UF_OBJ_ask_display_properties(obj, &p), 0);
  return p.color;
}

// A tag variable in a test outlives the object it names, so identity tests ask for the status of
// the old tag. It tells whether that very object is still there, not whether a similar one exists.
bool alive(tag_t t) { return UF_OBJ_ask_status(t) == UF_OBJ_ALIVE; }

// ---- each modelling call on a small case

struct ModelCase {
  const char* what;
  std::function<tag_t()> run;   // returns the body to check
  double volume;                // mm3; < 0: a sheet
  int faces;
};

// Extrudes the objects from distance a to distance b along (dx, dy, dz) and returns the body of
// the first feature made. The two limits go in as text, so s0 and s1 must stay alive until the
// call returns. The feature list is freed here, while objs remains the caller's to free.
tag_t extrude_list(uf_list_p_t objs, double a, double b, double dx, double dy, double dz) {
  std::string s0 = num(a), s1 = num(b);
  char taper[] = "0";
  char* lim[2] = {s0.data(), s1.data()};
  double pt[3] = {0, 0, 0}, dir[3] = {dx, dy, dz};
  uf_list_p_t feats = nullptr;
  EXPECT_EQ(UF_MODL_create_extruded(objs, taper, lim, pt, dir, UF_NULLSIGN, &feats), 0);
  tag_t f = NULL_TAG;
  UF_MODL_ask_list_item(feats, 0, &f);
  UF_MODL_delete_list(&feats);
  return feat_body(f);
}

// Both ends lie in the plane z = 0, so lines that share end coordinates form a chain or a loop for
// extrude_list.
tag_t line(double x0, double y0, double x1, double y1) {
  UF_CURVE_line_t l = {{x0, y0, 0}, {x1, y1, 0}};
  tag_t t;
  EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
  return t;
}

// Trims a 10 mm cube by a horizontal plane at height z whose normal points up or down with nz.
// With z = 4 and nz = 1, flag 0 removes the part above and leaves 10 x 10 x 4 = 400, while flag 1
// keeps that part, 10 x 10 x 6 = 600.
tag_t trim_by_dplane(double z, double nz, int flag) {
  tag_t b = block(0, 0, 0, 10, 10, 10);
  double p[3] = {0, 0, z}, n[3] = {0, 0, nz};
  tag_t dp, feat;
  EXPECT_EQ(UF_MODL_create_fixed_dplane(p, n, &dp), 0);
  EXPECT_EQ(UF_MODL_trim_body(b, dp, flag, &feat), 0);
  return b;
}

const double kPi = M_PI;

// Primitives and extrusions.
std::vector<ModelCase> primitive_cases() {
  return {
    {"block", [] { return block(0, 0, 0, 2, 3, 4); }, 24, 6},
    {"cylinder", [] { return kxfix::cylinder(0, 0, 0, 10, 2); }, kPi * 25 * 2, 3},
    {"cone",
     [] {
       // The two values in di are diameters, 10 at the base and 4 at the top, so the radii are 5
       // and 2. The frustum formula pi h / 3 (R^2 + R r + r^2) then gives pi x 6 / 3 x (25 + 10 +
       // 4), which is 78 pi.
       double o[3] = {0, 0, 0}, d[3] = {0, 0, 1};
       std::string a = num(10), b = num(4), h = num(6);
       char* di[2] = {a.data(), b.data()};
       tag_t f;
       EXPECT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, o, h.data(), di, d, &f), 0);
       return feat_body(f);
     },
     kPi * 6 / 3 * (25 + 10 + 4), 3},
    {"sphere",
     [] {
       // The text is a diameter: 6 gives radius 3 and the volume 4/3 pi x 27. A whole sphere is
       // bounded by a single face.
       double c[3] = {1, 2, 3};
       std::string d = num(6);
       tag_t f;
       EXPECT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, c, d.data(), &f), 0);
       return feat_body(f);
     },
     4.0 / 3 * kPi * 27, 1},
    {"torus",
     [] {
       // The torus call takes radii, unlike the cone and sphere calls. Its volume is 2 pi^2 R r^2,
       // here with R = 10 and r^2 = 4, and its whole surface is one face.
       double c[3] = {0, 0, 0}, ax[3] = {0, 0, 1};
       std::string R = num(10), r = num(2);
       tag_t f;
       EXPECT_EQ(UF_MODL_create_torus(UF_NULLSIGN, c, ax, R.data(), r.data(), &f), 0);
       return feat_body(f);
     },
     2 * kPi * kPi * 10 * 4, 1},
    {"extrude a face",
     [] { return extrude_list(list_of({face_facing(block(0, 0, 0, 2, 3, 4), 0, 0, 1)}), 0, 5, 0, 0, 1); }, 30, 6},
    {"extrude a closed loop of lines from 1 to 3",
     [] {
       // The four lines close a 4 x 5 rectangle, so the result is a solid. The limits are
       // distances from the profile, not a start and a length: from 1 to 3 is a height of 2, and
       // 20 x 2 = 40.
       return extrude_list(list_of({line(0, 0, 4, 0), line(4, 0, 4, 5), line(4, 5, 0, 5), line(0, 5, 0, 0)}), 1, 3,
                           0, 0, 1);
     },
     40, 6},
    {"extrude an open chain: a sheet",
     [] { return extrude_list(list_of({line(0, 0, 4, 0), line(4, 0, 4, 5)}), 0, 2, 0, 0, 1); }, -1, 2},
    {"extrude a circle",
     [] {
       // The value-initialised arc has its centre at the origin and starts at angle 0, so an end
       // angle of 2 pi closes it into a full circle. Extruding along -Z must still give a positive
       // volume, pi x 4 x 3.
       UF_CURVE_arc_t a{};
       a.radius = 2;
       a.end_angle = 2 * kPi;
       tag_t c;
       EXPECT_EQ(UF_CURVE_create_arc(&a, &c), 0);
       return extrude_list(list_of({c}), 0, 3, 0, 0, -1);
     },
     kPi * 4 * 3, 3},
  };
}

// Booleans (either sign) and trims.
std::vector<ModelCase> boolean_and_trim_cases() {
  return {
    {"unite overlapping blocks",
     [] {
       // The cubes share the corner from 5 to 10 on each axis, 5^3 = 125, which counts once in the
       // union. Each cube keeps its six faces, three of them notched by the other cube, hence
       // twelve.
       tag_t a = block(0, 0, 0, 10, 10, 10);
       EXPECT_EQ(UF_MODL_unite_bodies(a, block(5, 5, 5, 10, 10, 10)), 0);
       return a;
     },
     2000 - 125, 12},
    {"unite side by side merges the coplanar faces",
     [] {
       // The cubes meet at x = 10. Four pairs of faces lie in common planes and merge into one
       // face each; with the two end faces that makes six. Without the merging there would be ten.
       tag_t a = block(0, 0, 0, 10, 10, 10);
       EXPECT_EQ(UF_MODL_unite_bodies(a, block(10, 0, 0, 10, 10, 10)), 0);
       return a;
     },
     2000, 6},
    {"subtract a pocket",
     [] {
       // The tool runs from z = 5 to 11 and so comes out through the top, which avoids a tool face
       // lying exactly in the cube's face. Only 3 x 3 x 5 = 45 is removed, and the pocket adds
       // four walls and a floor to the six faces.
       tag_t a = block(0, 0, 0, 10, 10, 10);
       EXPECT_EQ(UF_MODL_subtract_bodies(a, block(2, 2, 5, 3, 3, 6)), 0);
       return a;
     },
     1000 - 45, 11},
    {"subtract leaving a slab thinner than the tolerance keeps no body of it",
     [] {
       // The tool takes x from 0.001 to 5.001 and overshoots the cube in y and z. What remains
       // besides the thin slab is x from 5.001 to 10, that is 499.9, written below as 1000 -
       // 500.1.
       tag_t a = block(0, 0, 0, 10, 10, 10);
       EXPECT_EQ(UF_MODL_subtract_bodies(a, block(0.001, -1, -1, 5, 12, 12)), 0);
       int solids = 0;
       tag_t t = NULL_TAG;
       // The cycle starts from NULL_TAG and answers NULL_TAG after the last object. Solid bodies
       // share their type with other objects, such as faces, so only the subtype tells them apart
       // for the count.
       while ((t = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, t)) != NULL_TAG) {
         int type = 0, subtype = 0;
         UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
         if (subtype == UF_solid_body_subtype) ++solids;
       }
       EXPECT_EQ(solids, 1) << "the 0.001 mm slab is dropped";
       return a;
     },
     1000 - 500.1, 6},
    {"intersect",
     [] {
       tag_t a = block(0, 0, 0, 10, 10, 10);
       EXPECT_EQ(UF_MODL_intersect_bodies(a, block(5, 5, 5, 10, 10, 10)), 0);
       return a;
     },
     125, 6},
    {"operations with the negative sign",
     [] {
       // The tool reaches from z = 8 to 13, so the negative sign takes the top 2 mm off the cube
       // and leaves 10 x 10 x 8 = 800.
       tag_t a = block(0, 0, 0, 10, 10, 10);
       EXPECT_EQ(UF_MODL_operations(a, block(0, 0, 8, 10, 10, 5), UF_NEGATIVE), 0);
       return a;
     },
     800, 6},
    {"signed cylinder cuts a hole",
     [] {
       // The cylinder starts 1 mm below the cube and ends 1 mm above it, so the hole goes right
       // through. Of its 12 mm of height only 10 lie in material, and diameter 2 gives pi x 1 x 10
       // removed. The hole's wall is the seventh face.
       tag_t a = block(0, 0, 0, 10, 10, 10);
       double o[3] = {5, 5, -1}, d[3] = {0, 0, 1};
       std::string h = num(12), di = num(2);
       tag_t f;
       EXPECT_EQ(UF_MODL_create_cylinder(UF_NEGATIVE, a, o, h.data(), di.data(), d, &f), 0);
       // A signed primitive changes the target it was given, so its feature must answer the
       // target's own tag and not a new body.
       EXPECT_EQ(feat_body(f), a);
       return a;
     },
     1000 - kPi * 10, 7},
    {"trim by a datum plane, flag 0 takes the normal's side", [] { return trim_by_dplane(4, 1, 0); }, 400, 6},
    {"trim by a datum plane, flag 1 keeps it", [] { return trim_by_dplane(4, 1, 1); }, 600, 6},
    {"trim by a face of another body",
     [] {
       tag_t b = block(0, 0, 0, 10, 10, 10);
       tag_t other = block(-5, -5, 3, 20, 20, 1);   // its top face at z = 4, normal up
       tag_t feat;
       EXPECT_EQ(UF_MODL_trim_body(b, face_facing(other, 0, 0, 1), 0, &feat), 0);
       return b;
     },
     400, 6},
  };
}

// Offsets, replacing and tapers of faces.
std::vector<ModelCase> face_operation_cases() {
  return {
    {"offset the top face up",
     [] {
       // Moving the 10 x 10 top outwards by 2.5 adds 250. The face count stays at six because the
       // side faces are extended, not joined by new ones.
       tag_t b = block(0, 0, 0, 10, 10, 10);
       std::string d = num(2.5);
       tag_t f;
       EXPECT_EQ(UF_MODL_create_face_offset(d.data(), list_of({face_facing(b, 0, 0, 1)}), &f), 0);
       return b;
     },
     1250, 6},
    {"offset a pocket floor up",
     [] {
       kxfix::InsertSpec s;
       // The pocket is 10 x 10 and 4 deep in a block 10 high, so its floor lies at z = 6. Raising
       // the floor by 1 leaves a pocket 3 deep, and 4000 - 300 is the volume expected.
       s.size[0] = 20, s.size[1] = 20, s.size[2] = 10;
       s.pockets = {{5, 5, 10, 10, 4}};
       tag_t ins = kxfix::mould_insert(s);
       tag_t floor = NULL_TAG;
       // The bounding box holds the three minima and then the three maxima, so box[2] and box[5]
       // are the lowest and highest z. Both equal 6 only for a flat horizontal face at that
       // height; the pocket walls reach from 6 to 10 and are passed over.
       for (tag_t f : faces_of(ins)) {
         double box[6];
         UF_MODL_ask_bounding_box(f, box);
         if (std::fabs(box[2] - 6) < 1e-9 && std::fabs(box[5] - 6) < 1e-9) floor = f;
       }
       std::string d = num(1);
       tag_t feat;
       EXPECT_EQ(UF_MODL_create_face_offset(d.data(), list_of({floor}), &feat), 0);
       return ins;
     },
     4000 - 300, 11},
    {"replace the top face by a higher parallel face",
     [] {
       tag_t b = block(0, 0, 0, 10, 10, 10);
       // This block stands well apart and only lends the plane of its top at z = 13. The cube's
       // top is moved to that plane, over its own outline, which gives 10 x 10 x 13 = 1300.
       tag_t other = block(20, 0, 0, 5, 5, 13);
       tag_t top = face_facing(b, 0, 0, 1);
       tag_t f;
       EXPECT_EQ(UF_MODL_create_replace_face(&top, 1, nullptr, 0, face_facing(other, 0, 0, 1), false, &f), 0);
       return b;
     },
     1300, 6},
    {"taper a side face 5 degrees about the bottom plane",
     [] {
       // The side at x = 10 pivots about the line where it meets z = 0 and leans inwards going up.
       // It loses a wedge with a triangular section 10 high and 10 tan 5 degrees wide, over 10 mm
       // of length: 500 tan 5 degrees, about 43.7.
       tag_t b = block(0, 0, 0, 10, 10, 10);
       double at[3] = {0, 0, 0}, up[3] = {0, 0, 1};
       char angle[] = "5";
       tag_t f;
       EXPECT_EQ(UF_MODL_create_face_taper(face_facing(b, 1, 0, 0), at, up, angle, &f), 0);
       return b;
     },
     1000 - 500 * std::tan(5 * M_PI / 180), 6},
  };
}

// Blends, chamfers, thickening, enlarging, bounded planes.
std::vector<ModelCase> edge_and_sheet_cases() {
  return {
    {"blend a vertical edge",
     [] {
       tag_t b = block(0, 0, 0, 10, 10, 10);
       // The wanted edge is the vertical one over x = 0, y = 0. Both ends must have those
       // coordinates; testing one end would also accept the two horizontal edges that start at
       // each of its corners.
       tag_t edge = NULL_TAG;
       for (tag_t e : kxfix::edges_of(b)) {
         double p1[3], p2[3];
         int n;
         UF_MODL_ask_edge_verts(e, p1, p2, &n);
         if (p1[0] == 0 && p1[1] == 0 && p2[0] == 0 && p2[1] == 0) edge = e;
       }
       // A fillet of radius r on a square corner removes r^2 - pi r^2 / 4 of the section. With r =
       // 2 that is 4 - pi, times the edge length of 10, and the fillet is the seventh face.
       std::string r = num(2);
       tag_t f;
       EXPECT_EQ(UF_MODL_create_blend(r.data(), list_of({edge}), 0, 0, 0, 0.01, &f), 0);
       return b;
     },
     1000 - (4 - kPi) * 10, 7},
    {"chamfer a vertical edge",
     [] {
       tag_t b = block(0, 0, 0, 10, 10, 10);
       tag_t edge = NULL_TAG;
       for (tag_t e : kxfix::edges_of(b)) {
         double p1[3], p2[3];
         int n;
         UF_MODL_ask_edge_verts(e, p1, p2, &n);
         if (p1[0] == 10 && p1[1] == 10 && p2[0] == 10 && p2[1] == 10) edge = e;
       }
       // The offset of 2 at 45 degrees cuts off a triangle with both legs 2, so 2 mm2 over 10 mm,
       // and 980 remains. The same text serves for both offsets.
       std::string d = num(2);
       char angle[] = "45";
       tag_t f;
       EXPECT_EQ(UF_MODL_create_chamfer(1, d.data(), d.data(), angle, list_of({edge}), &f), 0);
       return b;
     },
     1000 - 2 * 10, 7},
    {"thicken a face's copy",
     [] {
       // The thickening works on a sheet copied from the cube's top face, so the body checked is
       // the new plate of 10 x 10 x 2 = 200 and not the cube.
       tag_t b = block(0, 0, 0, 10, 10, 10);
       tag_t sheet;
       EXPECT_EQ(UF_MODL_surface_peel_copy(face_facing(b, 0, 0, 1), 0, &sheet), 0);
       char a[] = "0.0";
       std::string t = num(2);
       tag_t f;
       EXPECT_EQ(UF_MODL_create_thicken_sheet(sheet, a, t.data(), UF_NULLSIGN, &f), 0);
       return feat_body(f);
     },
     200, 6},
    {"enlarge a face by half each way",
     [] {
       tag_t b = block(0, 0, 0, 10, 10, 10);
       char p[] = "50";
       // The four percentages, one for each side of the face, can all point to one string. Growing
       // by 50 percent at each end takes the width from 10 to 10 + 5 + 5 = 20, which the box check
       // below confirms.
       char* pc[4] = {p, p, p, p};
       tag_t f;
       EXPECT_EQ(UF_MODL_create_enlarge(face_facing(b, 0, 0, 1), 1, pc, 0.005, &f), 0);
       tag_t sheet = feat_body(f);
       double box[6];
       UF_MODL_ask_bounding_box(sheet, box);
       EXPECT_NEAR(box[3] - box[0], 20, 1e-6);
       return sheet;
     },
     -1, 1},
    {"bounded plane from a circle",
     [] {
       UF_CURVE_arc_t a{};
       a.radius = 3;
       a.end_angle = 2 * kPi;
       tag_t c;
       EXPECT_EQ(UF_CURVE_create_arc(&a, &c), 0);
       // One variable plays two parts here: the number of curves in the single string and the
       // direction of that string. The structure holds only pointers to it and to c, so both must
       // live until the plane has been created.
       int one = 1;
       UF_STRING_t s{1, &one, &one, &c};
       double tol[3] = {0.001, 0.5, 0.02};
       tag_t f;
       EXPECT_EQ(UF_MODL_create_bplane(&s, tol, &f), 0);
       return feat_body(f);
     },
     -1, 1},
  };
}

TEST(Modelling, EachCallOnASmallCase) {
  // The tables are gathered before any session work, which is harmless since they hold only
  // functions and numbers. A new group of cases is taken in by adding its function to the loop
  // below.
  std::vector<ModelCase> cases = primitive_cases();
  for (auto more : {boolean_and_trim_cases, face_operation_cases, edge_and_sheet_cases}) {
    std::vector<ModelCase> m = more();
    cases.insert(cases.end(), m.begin(), m.end());
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty session, so bodies left by one cannot be counted or hit by
    // the next. The renewal has to come before run, since it makes earlier tags meaningless.
    kxtest::fresh_session();
    tag_t b = c.run();
    // An ASSERT in this loop ends the whole test, so the cases after it are not reached; a failed
    // EXPECT lets them run. SCOPED_TRACE adds the name of the case to either message.
    ASSERT_NE(b, NULL_TAG);
    int type;
    ASSERT_EQ(UF_MODL_ask_body_type(b, &type), 0);
    EXPECT_EQ(type, c.volume < 0 ? UF_MODL_SHEET_BODY : UF_MODL_SOLID_BODY);
    EXPECT_EQ(faces_of(b).size(), static_cast<size_t>(c.faces));
    // Only solids are measured. The tolerance is relative, one part in a million, because the
    // volumes range from 24 to several thousand.
    if (c.volume >= 0) {
      EXPECT_NEAR(volume_of(b), c.volume, c.volume * 1e-6);
    }
  }
}

// A Boolean drops the solid pieces thinner than the modelling tolerance
// (0.01 mm as twice the volume over the area) and keeps thicker ones. The
// blocks stand 100 mm from the origin, where each face's share of the
// measure is large: a share taken with the wrong sign (a tool's face turned
// round in the result, a face handed on from an earlier unite) moves a
// piece's measure far from its thickness. A slab 0.005 thick goes, one 0.02
// thick stays; with a unite before the cut (its result's faces measured
// then), the same; a block hollowed to walls 0.004 thick (the tool's faces,
// turned round, its inside) is all sliver: the cut fails and leaves both.
// Volumes are the closed forms; the part holds the bodies counted.
TEST(Modelling, BooleansDropSliversAndKeepThinPiecesThatAreNot) {
  struct Case {
    const char* name;
    double slab;        // what the cut leaves of the block beside its face x = 100; 0: hollowed
    bool united_first;  // the block first made by a unite of two halves
    int bodies;         // in the part after the cut
    double volume;      // of them all
    bool cut;           // whether the cut is made
  };
  // For the slab rows the tool ends at x = 106, so 4 x 10 x 10 = 400 remains on the far side, plus
  // 0.02 x 100 = 2 where the slab is kept. For the hollowed rows nothing is cut, so the sum is the
  // whole block and the whole tool, 1000 + 9.992^3.
  const Case cases[] = {
      {"a 0.005 slab", 0.005, false, 1, 400, true},
      {"a 0.02 slab", 0.02, false, 2, 400 + 2, true},
      {"a 0.005 slab after a unite", 0.005, true, 1, 400, true},
      {"a 0.02 slab after a unite", 0.02, true, 2, 400 + 2, true},
      {"walls 0.004 thick", 0, false, 2, 1000 + std::pow(10 - 0.008, 3), false},
      {"walls 0.004 thick after a unite", 0, true, 2, 1000 + std::pow(10 - 0.008, 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::fresh_session();
    // The block 100..110 x 100..110 x 100..110, made whole or of two halves.
    tag_t target = block(100, 100, 100, c.united_first ? 5 : 10, 10, 10);
    // The second half is joined before the tool exists, so the cut works on a body that is itself
    // the result of a Boolean. The volume check makes sure the two ways of building the block
    // start out equal.
    if (c.united_first) {
      ASSERT_EQ(UF_MODL_unite_bodies(target, block(105, 100, 100, 5, 10, 10)), 0);
      ASSERT_NEAR(volume_of(target), 1000, 1e-6);
    }
    // The tool takes x from 100 + slab to 106 through the whole block, or
    // all but walls of 0.004 from inside it.
    tag_t tool = c.slab > 0 ? block(100 + c.slab, 95, 95, 6 - c.slab, 20, 20)
                            : block(100.004, 100.004, 100.004, 10 - 0.008, 10 - 0.008, 10 - 0.008);
    // Only success or failure is compared here, not the code. The body count and the total volume
    // then show whether a refused cut left both the block and the tool in the part.
    EXPECT_EQ(UF_MODL_subtract_bodies(target, tool) == 0, c.cut);
    std::vector<tag_t> bodies = kxfix::solid_bodies_of_display_part();
    ASSERT_EQ(static_cast<int>(bodies.size()), c.bodies);
    double total = 0;
    for (tag_t b : bodies) total += volume_of(b);
    EXPECT_NEAR(total, c.volume, 1e-6);
  }
}

TEST(Modelling, SplitGivesTwoBodiesTheFirstKeepingTheTag) {
  kxtest::fresh_session();
  tag_t b = block(0, 0, 0, 10, 10, 10);
  // The attribute is set on the body before the split, so finding it on the second piece shows
  // that attributes are copied to the new body and not merely kept on the old tag.
  set_int(b, "ELEC", 7);
  double p[3] = {3, 0, 0}, n[3] = {1, 0, 0};
  tag_t plane;
  ASSERT_EQ(UF_MODL_create_plane(p, n, &plane), 0);
  int count = 0;
  tag_t* pieces = nullptr;
  ASSERT_EQ(UF_MODL_split_body(1, &b, plane, &count, &pieces), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(pieces[0], b);
  // The plane x = 3 cuts the cube into 300 and 700. Only the sum is checked, so the test does not
  // depend on which side keeps the original tag.
  double total = volume_of(pieces[0]) + volume_of(pieces[1]);
  EXPECT_NEAR(total, 1000, 1e-6);
  EXPECT_EQ(get_int(pieces[1], "ELEC"), 7);
  // The call allocates the array of pieces, so the caller frees it; the bodies it names are not
  // affected.
  UF_free(pieces);
}

TEST(Modelling, IsoclinesOfASphereAlongZAreItsEquator) {
  kxtest::fresh_session();
  double c[3] = {0, 0, 0}, z[3] = {0, 0, 1};
  std::string d = num(20);
  tag_t f;
  ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, c, d.data(), &f), 0);
  tag_t face = faces_of(feat_body(f)).at(0);
  tag_t* curves = nullptr;
  int n = 0;
  // At angle 0 to Z the curves run where the surface normal is perpendicular to Z. On a sphere of
  // diameter 20 about the origin that is the circle of radius 10 in the plane z = 0.
  ASSERT_EQ(UF_MODL_create_isocline_curves(face, z, 0, 0.005, &curves, &n), 0);
  ASSERT_GE(n, 1);
  // The circle may come back as several arcs, so their boxes are joined into one before checking.
  // Starting from 1e9 and -1e9 lets the first box replace both limits.
  double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
  for (int i = 0; i < n; ++i) {
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(curves[i], box), 0);
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], box[k]);
      hi[k] = std::max(hi[k], box[k + 3]);
    }
  }
  UF_free(curves);
  EXPECT_NEAR(lo[0], -10, 0.01);
  EXPECT_NEAR(hi[0], 10, 0.01);
  EXPECT_NEAR(lo[1], -10, 0.01);
  EXPECT_NEAR(hi[1], 10, 0.01);
  EXPECT_NEAR(lo[2], 0, 1e-3);
  EXPECT_NEAR(hi[2], 0, 1e-3);
}

TEST(Modelling, TransformMovesAndCopiesKeepingFaceAttributes) {
  kxtest::fresh_session();
  tag_t b = block(0, 0, 0, 10, 10, 10);
  tag_t top = face_facing(b, 0, 0, 1);
  set_int(top, "MARK", 3);
  // uf5943 fills the twelve matrix numbers with a shift by v, and uf5947 applies them. The status
  // comes back through the last argument, so st starts at -1 to show that it was really written.
  double v[3] = {100, 0, 0}, m[12];
  uf5943(v, m);
  int n = 1, copy = 2, move = 1, layer = 0, trace = 2, st = -1;
  tag_t copies[1] = {NULL_TAG};
  uf5947(m, &b, &n, &copy, &layer, &trace, copies, nullptr, &st);
  ASSERT_EQ(st, 0);
  ASSERT_NE(copies[0], NULL_TAG);
  ASSERT_NE(copies[0], b);
  // The copy's top is found by its direction, since it has a tag of its own. Attributes are copied
  // with the faces, while tags belong to one object only.
  tag_t copied_top = face_facing(copies[0], 0, 0, 1);
  EXPECT_NE(copied_top, top);
  EXPECT_EQ(get_int(copied_top, "MARK"), 3);
  double box[6];
  UF_MODL_ask_bounding_box(copies[0], box);
  EXPECT_NEAR(box[0], 100, 1e-9);
  // The original must still start at x = 0 here; otherwise the move that follows would not show a
  // shift from 0 to 100.
  UF_MODL_ask_bounding_box(b, box);
  EXPECT_NEAR(box[0], 0, 1e-9);

  uf5947(m, &b, &n, &move, &layer, &trace, nullptr, nullptr, &st);
  ASSERT_EQ(st, 0);
  UF_MODL_ask_bounding_box(b, box);
  EXPECT_NEAR(box[0], 100, 1e-9);
  EXPECT_EQ(face_facing(b, 0, 0, 1), top) << "a moved face keeps its tag";
  EXPECT_EQ(get_int(top, "MARK"), 3);

  // A tag whose object has been deleted must be answered through the status as a failure. The same
  // matrix and move code worked just above, so the dead tag is the only difference.
  tag_t gone = block(0, 0, 0, 1, 1, 1);
  UF_OBJ_delete_object(gone);
  uf5947(m, &gone, &n, &move, &layer, &trace, nullptr, nullptr, &st);
  EXPECT_EQ(st, UF_TRNS_STATUS_FAILED);
}

TEST(Modelling, TransformsAndPointsBeyondTheModelsSizeAreRefusedAndNothingMoves) {
  kxtest::fresh_session();
  tag_t b = block(0, 0, 0, 10, 10, 10);
  double p0[3] = {10, 0, 0};   // at the block's far corner: both scale out alike
  tag_t pt = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_point(p0, &pt), 0);
  const double nan = std::nan(""), inf = HUGE_VAL, edge = UF_TRNS_MODEL_SIZE;
  struct Case {
    const char* what;
    double shift[3];
    double scale;   // the diagonal of the linear part
    int want;       // uf5947's status
  };
  const Case cases[] = {
      {"by 1e300", {1e300, 0, 0}, 1, UF_TRNS_STATUS_FAILED},
      {"by nan", {0, nan, 0}, 1, UF_TRNS_STATUS_FAILED},
      {"by an infinity", {0, 0, -inf}, 1, UF_TRNS_STATUS_FAILED},
      {"a matrix holding nan", {0, 0, 0}, nan, UF_TRNS_STATUS_FAILED},
      {"to just past the model's edge", {edge + 1, 0, 0}, 1, UF_TRNS_STATUS_FAILED},
      {"scaled beyond the model's size", {0, 0, 0}, 1e5, UF_TRNS_STATUS_FAILED},
      {"near the model's edge", {edge - 20, 0, 0}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The matrix has three rows of four numbers, with the shift as the last of each row at indices
    // 3, 7 and 11. The scale fills the diagonal, so a scale of 1 leaves a plain shift.
    double m[12] = {c.scale, 0, 0, c.shift[0], 0, c.scale, 0, c.shift[1], 0, 0, c.scale, c.shift[2]};
    // Every case runs on a body and on a point, since the limit has to hold for both kinds of
    // object. The box works as a common way to read the position of either.
    for (tag_t o : {b, pt}) {
      double before[6], after[6];
      ASSERT_EQ(UF_MODL_ask_bounding_box(o, before), 0);
      int n = 1, move = 1, layer = 0, trace = 2, st = -1;
      tag_t objects[1] = {o};
      uf5947(m, objects, &n, &move, &layer, &trace, nullptr, nullptr, &st);
      EXPECT_EQ(st, c.want);
      ASSERT_EQ(UF_MODL_ask_bounding_box(o, after), 0);
      if (c.want != 0) {
        // The comparison is exact on purpose. A transform that was refused must not have touched
        // the numbers at all, not even by rounding.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(after[i], before[i]) << "nothing moved";
        continue;
      }
      // Back again for the next object.
      double back[12] = {1, 0, 0, -c.shift[0], 0, 1, 0, -c.shift[1], 0, 0, 1, -c.shift[2]};
      uf5947(back, objects, &n, &move, &layer, &trace, nullptr, nullptr, &st);
      EXPECT_EQ(st, 0);
    }
  }
  // A point is made only within the model's size.
  const double bad_points[][3] = {{nan, 0, 0}, {0, 1e300, 0}, {0, 0, -inf}, {edge * 1.001, 0, 0}};
  for (const auto& q : bad_points) {
    double c[3] = {q[0], q[1], q[2]};
    // The tag starts as NULL_TAG and must still be that after the refusal, so a caller never
    // receives a tag for a point that was not made.
    tag_t made = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_point(c, &made), UF_err_beyond_model_size) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_EQ(made, NULL_TAG);
  }
}

TEST(Modelling, ClearanceCountsInterferences) {
  struct Case {
    const char* what;
    double second[3];   // corner of the second 10 mm cube
    int soft, touch, hard;
    double distance;    // -1: not checked (inside each other)
  } cases[] = {
      {"apart", {20, 0, 0}, 0, 0, 0, 10},
      {"apart on a diagonal", {30, 30, 0}, 0, 0, 0, 20 * std::sqrt(2.0)},
      {"just beyond the zone", {11.25, 0, 0}, 0, 0, 0, 1.25},
      {"within the zone", {10.5, 0, 0}, 1, 0, 0, 0.5},
      {"touching", {10, 0, 0}, 0, 1, 0, 0},
      {"overlapping", {5, 5, 5}, 0, 0, 1, -1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t objs[2] = {block(0, 0, 0, 10, 10, 10), block(c.second[0], c.second[1], c.second[2], 10, 10, 10)};
    ASSERT_EQ(UF_CLEAR_delete_all(), 0);
    tag_t ds;
    ASSERT_EQ(UF_CLEAR_create_dataset("kx_elel_interf", &ds), 0);
    // Both cubes go into the same list, so the analysis has exactly one pair to check. The zone
    // must be set before the analysis runs, because the counts are made against it.
    ASSERT_EQ(UF_CLEAR_set_obj_list(ds, 1, UF_CLEAR_FIXED_LIST, 2, objs), 0);
    ASSERT_EQ(UF_CLEAR_set_analysis_mode(ds, UF_CLEAR_SOLID), 0);
    UF_CLEAR_preferences_t p;
    ASSERT_EQ(UF_CLEAR_ask_preferences(ds, &p), 0);
    p.clearance_zone = 1.0;
    ASSERT_EQ(UF_CLEAR_set_preferences(ds, &p), 0);
    ASSERT_EQ(UF_CLEAR_do_clearance_analysis(ds), 0);
    UF_CLEAR_summary_t s;
    ASSERT_EQ(UF_CLEAR_ask_results(ds, &s), 0);
    EXPECT_EQ(s.n_pairs_checked, 1);
    EXPECT_EQ(s.n_soft_interferences, c.soft);
    EXPECT_EQ(s.n_touch_interferences, c.touch);
    EXPECT_EQ(s.n_hard_interferences, c.hard);
    // Pairs cleared by their boxes still answer their exact distance and
    // points, in the order asked.
    UF_CLEAR_interf_data_t d, swapped;
    ASSERT_EQ(UF_CLEAR_ask_interf_data(ds, objs[0], objs[1], &d), 0);
    ASSERT_EQ(UF_CLEAR_ask_interf_data(ds, objs[1], objs[0], &swapped), 0);
    // Overlapping cubes have no separating distance to compare, so that case ends once the queries
    // have succeeded.
    if (c.distance < 0) continue;
    EXPECT_NEAR(d.distance, c.distance, 1e-6);
    // The distance is worked out again from the two points returned. This ties them to the
    // reported value, so a right distance with points from somewhere else would fail.
    double gap = std::sqrt(std::pow(d.point2[0] - d.point1[0], 2) + std::pow(d.point2[1] - d.point1[1], 2) +
                           std::pow(d.point2[2] - d.point1[2], 2));
    EXPECT_NEAR(gap, c.distance, 1e-6);
    EXPECT_LE(d.point1[0], 10 + 1e-9) << "point1 lies on the first cube";
    EXPECT_GE(d.point2[0], c.second[0] - 1e-9) << "point2 lies on the second cube";
    // Asking for the pair the other way round must exchange the points as well: the first point
    // always belongs to the body named first.
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(swapped.point1[i], d.point2[i]);
  }
}

// ---- identity through modelling

struct Marked {
  tag_t body, top, side, bottom;
};

// A 10 mm cube whose top, +X side and bottom faces carry marks and colours.
Marked marked_cube(double x = 0) {
  Marked m;
  m.body = block(x, 0, 0, 10, 10, 10);
  m.top = face_facing(m.body, 0, 0, 1);
  m.side = face_facing(m.body, 1, 0, 0);
  m.bottom = face_facing(m.body, 0, 0, -1);
  set_int(m.top, "TOP", 1);
  set_int(m.side, "SIDE", 2);
  set_int(m.bottom, "BOTTOM", 3);
  UF_OBJ_set_color(m.top, 186);
  UF_OBJ_set_translucency(m.bottom, 100);
  return m;
}

// The bottom face has no flag of its own, since the test expects it to survive in every row. An
// ASSERT inside op leaves only op, and the checks after it still run.
struct IdentityCase {
  const char* what;
  std::function<void(const Marked&)> op;
  bool top_survives, side_survives;
};

TEST(Identity, BodiesAndSurvivingFacesKeepTagsAttributesAndDisplay) {
  // The first two rows differ in the size of the tool. A tool 6 x 6 in section leaves a frame of
  // the side face around it, so the face survives; one 12 x 12 swallows the side entirely, while
  // the top still shows from x = 0 to 5.
  const IdentityCase cases[] = {
      {"unite (the tool comes out through the side)",
       [](const Marked& m) { ASSERT_EQ(UF_MODL_unite_bodies(m.body, block(5, 2, 2, 10, 6, 6)), 0); }, true, true},
      {"unite covering the side",
       [](const Marked& m) { ASSERT_EQ(UF_MODL_unite_bodies(m.body, block(5, -1, -1, 10, 12, 12)), 0); }, true,
       false},
      {"subtract", [](const Marked& m) { ASSERT_EQ(UF_MODL_subtract_bodies(m.body, block(2, 2, 5, 3, 3, 6)), 0); },
       true, true},
      {"trim off y > 7",
       [](const Marked& m) {
         double p[3] = {0, 7, 0}, n[3] = {0, 1, 0};
         tag_t dp, feat;
         ASSERT_EQ(UF_MODL_create_fixed_dplane(p, n, &dp), 0);
         ASSERT_EQ(UF_MODL_trim_body(m.body, dp, 0, &feat), 0);
         EXPECT_NEAR(volume_of(m.body), 700, 1e-6);
       },
       true, true},
      {"offset the top",
       [](const Marked& m) {
         char d[] = "2";
         tag_t f;
         ASSERT_EQ(UF_MODL_create_face_offset(d, list_of({m.top}), &f), 0);
       },
       true, true},
      {"blend the top edges",
       [](const Marked& m) {
         // The list of the top's edges is allocated by the question and freed by the asker after
         // the blend. The top face shrinks by the fillets on all four edges but must remain the
         // same face.
         uf_list_p_t edges;
         ASSERT_EQ(UF_MODL_ask_face_edges(m.top, &edges), 0);
         char r[] = "1";
         tag_t f;
         ASSERT_EQ(UF_MODL_create_blend(r, edges, 0, 0, 0, 0.01, &f), 0);
         UF_MODL_delete_list(&edges);
       },
       true, true},
      {"chamfer a bottom edge",
       [](const Marked& m) {
         // Bottom and side share exactly the edge that is to be cut. The chamfer trims both faces,
         // so the row shows that two neighbours of a new face keep their tags at once.
         uf_list_p_t edges;
         ASSERT_EQ(UF_MODL_ask_shared_edges(m.bottom, m.side, &edges), 0);
         char d[] = "1", a[] = "45";
         tag_t f;
         ASSERT_EQ(UF_MODL_create_chamfer(1, d, d, a, edges, &f), 0);
         UF_MODL_delete_list(&edges);
       },
       true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    Marked m = marked_cube();
    c.op(m);
    ASSERT_TRUE(alive(m.body));
    auto faces = faces_of(m.body);
    // Survival means that the old tag is among the faces the body has now. A face that is alive
    // but belongs to some other body would not satisfy this.
    auto has = [&](tag_t f) { return std::find(faces.begin(), faces.end(), f) != faces.end(); };
    EXPECT_TRUE(has(m.bottom));
    EXPECT_EQ(get_int(m.bottom, "BOTTOM"), 3);
    int tr = 0;
    UF_OBJ_ask_translucency(m.bottom, &tr);
    EXPECT_EQ(tr, 100);
    EXPECT_EQ(has(m.top), c.top_survives);
    if (c.top_survives) {
      EXPECT_EQ(get_int(m.top, "TOP"), 1);
      EXPECT_EQ(color_of(m.top), 186);
    }
    EXPECT_EQ(has(m.side), c.side_survives);
    if (c.side_survives) {
      EXPECT_EQ(get_int(m.side, "SIDE"), 2);
    }
    // No face of the body is missing its object, and no object dangles.
    for (tag_t f : faces) {
      tag_t fb;
      ASSERT_EQ(UF_MODL_ask_face_body(f, &fb), 0);
      EXPECT_EQ(fb, m.body);
    }
  }
}

TEST(Identity, BothPiecesOfASplitFaceTakeItsAttributes) {
  kxtest::fresh_session();
  Marked m = marked_cube();
  // A bar across the top cuts the top face in two.
  ASSERT_EQ(UF_MODL_subtract_bodies(m.body, block(-1, 4, 8, 12, 2, 5)), 0);
  // The bar covers y from 4 to 6 and leaves strips from 0 to 4 and from 6 to 10. Both must carry
  // the mark and the colour, but a tag can name only one face, so just one strip may keep it. The
  // groove's own walls and floor have no mark and are not counted.
  int marked = 0, kept_tag = 0;
  for (tag_t f : faces_of(m.body)) {
    if (get_int(f, "TOP") == 1) {
      ++marked;
      EXPECT_EQ(color_of(f), 186);
      if (f == m.top) ++kept_tag;
    }
  }
  EXPECT_EQ(marked, 2);
  EXPECT_EQ(kept_tag, 1);
}

// The face of the body carrying an integer attribute, in body order.
std::vector<tag_t> faces_marked(tag_t body, const char* title) {
  std::vector<tag_t> out;
  for (tag_t f : faces_of(body))
    if (get_int(f, title) != -1) out.push_back(f);
  return out;
}

double face_area(tag_t face) {
  // The fourth argument selects grams and centimetres, so the area in props[0] is in square
  // centimetres. A face of 256 mm2 is answered as 2.56 and multiplied by 100.
  double acc[11] = {0.99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, props[47], stats[13];
  EXPECT_EQ(UF_MODL_ask_mass_props_3d(&face, 1, 2, 3, 1.0, 1, acc, props, stats), 0);
  return props[0] * 100;   // cm2 to mm2
}

// A marker that names one face stays on one face when the face is cut: the
// piece that keeps the outer loop; other attributes go to every piece.
TEST(Identity, SingleFaceMarkersStayOnThePieceThatKeepsTheOuterLoop) {
  struct Case {
    const char* what;
    std::function<void(tag_t body)> cut;   // cuts the top face of the 20 x 20 x 10 block
    int pieces;                            // of the top face
    double marked_area;                    // of the piece with the marker
  };
  // The ring is 12 x 12 outside, so the piece with the outline keeps 400 - 144 = 256 and the
  // island is 36. The groove leaves strips of 280 and 80. The two small rings take 36 each out of
  // the outer piece, leaving 328.
  const Case cases[] = {
      // A square ring 1 deep leaves an island 6 x 6 inside it (a letter O).
      {"a ring leaves an island",
       [](tag_t b) {
         tag_t ring = block(4, 4, 9, 12, 12, 2);
         ASSERT_EQ(UF_MODL_subtract_bodies(ring, block(7, 7, 8, 6, 6, 4)), 0);
         ASSERT_EQ(UF_MODL_subtract_bodies(b, ring), 0);
       },
       2, 400 - 144},
      // A groove across the top at x 14..16: the larger piece keeps more of
      // the outline.
      {"a groove across", [](tag_t b) { ASSERT_EQ(UF_MODL_subtract_bodies(b, block(14, -1, 9, 2, 22, 2)), 0); }, 2,
       14 * 20},
      {"two islands",
       [](tag_t b) {
         for (double x : {3.0, 11.0}) {
           tag_t ring = block(x, 3, 9, 6, 6, 2);
           ASSERT_EQ(UF_MODL_subtract_bodies(ring, block(x + 1, 4, 8, 4, 4, 4)), 0);
           ASSERT_EQ(UF_MODL_subtract_bodies(b, ring), 0);
         }
       },
       3, 400 - 72},
  };
  // Three of the names treated as single-face markers, in both upper and lower case. The attribute
  // PLAIN is set beside them as the opposite: it has to reach every piece, the marked one
  // included.
  const char* markers[] = {"ELEC_BASE_BOTTOM_FACE", "elec_top_kz_face", "INPUT_NEG_Z_DIR_FACE"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t b = block(0, 0, 0, 20, 20, 10);
    tag_t top = face_facing(b, 0, 0, 1);
    for (const char* m : markers) set_int(top, m, 1);
    set_int(top, "PLAIN", 5);
    c.cut(b);
    EXPECT_EQ(static_cast<int>(faces_marked(b, "PLAIN").size()), c.pieces) << "plain attributes on every piece";
    for (const char* m : markers) {
      std::vector<tag_t> marked = faces_marked(b, m);
      ASSERT_EQ(marked.size(), 1u) << m;
      // The area identifies the piece. The number of marked faces alone would also be right if the
      // marker had landed on an island.
      EXPECT_NEAR(face_area(marked[0]), c.marked_area, 1e-3) << m;
      EXPECT_EQ(get_int(marked[0], "PLAIN"), 5);
    }
  }
}

// Faces merged into one: the merged face takes the single-face markers of
// every face it was made of, also those of the tool's face.
TEST(Identity, AMergedFaceTakesTheSingleFaceMarkersOfTheToolsFace) {
  kxtest::fresh_session();
  Marked target = marked_cube(0);
  Marked tool = marked_cube(10);
  set_int(tool.top, "ELEC_BASE_BOTTOM_FACE", 1);
  set_int(tool.top, "TOOL_TOP", 9);
  // The two tops lie in one plane and become one face under the target's tag. Of the tool's two
  // attributes only the marker is carried across; the ordinary one goes with the face that
  // disappears.
  ASSERT_EQ(UF_MODL_unite_bodies(target.body, tool.body), 0);
  EXPECT_EQ(face_facing(target.body, 0, 0, 1), target.top);
  EXPECT_EQ(get_int(target.top, "ELEC_BASE_BOTTOM_FACE"), 1);
  EXPECT_EQ(get_int(target.top, "TOOL_TOP"), -1) << "other attributes stay the target face's";
  EXPECT_EQ(faces_marked(target.body, "ELEC_BASE_BOTTOM_FACE").size(), 1u);
}

TEST(Identity, MergedFacesKeepTheTargetFaceAndDropTheToolFace) {
  kxtest::fresh_session();
  Marked target = marked_cube(0);
  Marked tool = marked_cube(10);
  set_int(tool.top, "TOOL_TOP", 9);
  ASSERT_EQ(UF_MODL_unite_bodies(target.body, tool.body), 0);
  EXPECT_FALSE(alive(tool.body));
  EXPECT_EQ(face_facing(target.body, 0, 0, 1), target.top);
  EXPECT_EQ(get_int(target.top, "TOP"), 1);
  EXPECT_EQ(get_int(target.top, "TOOL_TOP"), -1) << "the merged face is the target's, as it was";
  EXPECT_FALSE(alive(tool.top));
  // The tool's outer side face survives and moves to the target.
  EXPECT_TRUE(alive(tool.side));
  tag_t fb;
  ASSERT_EQ(UF_MODL_ask_face_body(tool.side, &fb), 0);
  EXPECT_EQ(fb, target.body);
  EXPECT_EQ(get_int(tool.side, "SIDE"), 2);
  EXPECT_FALSE(alive(target.side)) << "the shared side is inside the united body";
}

TEST(Identity, RetainedToolStaysAndTheResultIsANewBody) {
  kxtest::fresh_session();
  Marked target = marked_cube();
  tag_t tool = block(2, 2, 5, 3, 3, 6);
  tag_t feat;
  // The two flags say whether target and tool are retained; here only the tool is. It keeps its 3
  // x 3 x 6 = 54, the target loses the 3 x 3 x 5 inside it and is left with 955, and the feature
  // answers the target's tag.
  ASSERT_EQ(UF_MODL_subtract_bodies_with_retained_options(target.body, tool, false, true, &feat), 0);
  EXPECT_TRUE(alive(tool));
  EXPECT_NEAR(volume_of(tool), 54, 1e-6);
  EXPECT_EQ(feat_body(feat), target.body);
  EXPECT_NEAR(volume_of(target.body), 955, 1e-6);
}

// ---- features

TEST(Features, AnswerTheirBodyFacesAndEdgesAndGoAway) {
  kxtest::fresh_session();
  double corner[3] = {0, 0, 0};
  char a[] = "10", b[] = "20", c[] = "30";
  char* len[3] = {a, b, c};
  tag_t blk;
  ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, len, &blk), 0);
  tag_t body = feat_body(blk);
  // One list variable is used again and again in this test. Each question allocates a new list, so
  // it is freed before the next one overwrites the pointer.
  uf_list_p_t l;
  ASSERT_EQ(UF_MODL_ask_feat_faces(blk, &l), 0);
  EXPECT_EQ(count_of(l), 6);
  UF_MODL_delete_list(&l);
  ASSERT_EQ(UF_MODL_ask_feat_edges(blk, &l), 0);
  EXPECT_EQ(count_of(l), 12);
  UF_MODL_delete_list(&l);

  char d[] = "2";
  tag_t off;
  ASSERT_EQ(UF_MODL_create_face_offset(d, list_of({face_facing(body, 0, 0, 1)}), &off), 0);
  ASSERT_EQ(UF_MODL_ask_body_feats(body, &l), 0);
  // The block and the offset both describe this body now. The offset does not replace the feature
  // that made the body.
  EXPECT_EQ(count_of(l), 2);
  UF_MODL_delete_list(&l);
  ASSERT_EQ(UF_MODL_ask_feat_faces(off, &l), 0);
  // The face it moved, not its neighbours that the move re-bounded.
  ASSERT_EQ(count_of(l), 1);
  tag_t moved = NULL_TAG;
  UF_MODL_ask_list_item(l, 0, &moved);
  EXPECT_EQ(moved, face_facing(body, 0, 0, 1));
  UF_MODL_delete_list(&l);

  // The latest feature goes: the body is as it was before it.
  tag_t top = face_facing(body, 0, 0, 1);
  set_int(top, "KEEP", 1);
  // The block is 10 x 20 x 30 = 6000, and the offset of 2 on its 10 x 20 top made it 6400.
  // Deleting the feature must take those 400 off again and leave its tag with the status deleted.
  ASSERT_EQ(UF_MODL_delete_feature(list_of({off})), 0);
  EXPECT_NEAR(volume_of(body), 6000, 1e-6);
  EXPECT_EQ(UF_OBJ_ask_status(off), UF_OBJ_DELETED);

  // Dropping the parameters keeps the body.
  ASSERT_EQ(UF_MODL_create_face_offset(d, list_of({face_facing(body, 0, 0, 1)}), &off), 0);
  ASSERT_EQ(UF_MODL_delete_body_parms(list_of({body})), 0);
  ASSERT_EQ(UF_MODL_ask_body_feats(body, &l), 0);
  EXPECT_EQ(count_of(l), 0);
  UF_MODL_delete_list(&l);
  // The shape stays at 6400 although the body has no features left, so the offset can no longer be
  // taken back by deleting a feature.
  EXPECT_NEAR(volume_of(body), 6400, 1e-6);

  // A feature that made a body takes it away.
  tag_t ball;
  double ctr[3] = {50, 0, 0};
  char dia[] = "4";
  ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, ctr, dia, &ball), 0);
  // The body's tag has to be read while the feature exists, since a deleted feature cannot be
  // asked for it.
  tag_t ball_body = feat_body(ball);
  ASSERT_EQ(UF_MODL_delete_feature(list_of({ball})), 0);
  EXPECT_FALSE(alive(ball_body));
}

TEST(Features, AnEarlierOffsetGoesAndTheLaterOnesAreMadeAgain) {
  kxtest::fresh_session();
  tag_t body = block(0, 0, 0, 10, 10, 10);
  tag_t top = face_facing(body, 0, 0, 1), side = face_facing(body, 1, 0, 0);
  set_int(side, "SIDE", 2);
  char d[] = "1";
  tag_t first, second, third;
  ASSERT_EQ(UF_MODL_create_face_offset(d, list_of({top}), &first), 0);
  ASSERT_EQ(UF_MODL_create_face_offset(d, list_of({side}), &second), 0);
  ASSERT_EQ(UF_MODL_create_face_offset(d, list_of({face_facing(body, 0, 1, 0)}), &third), 0);
  // Each offset works on a face enlarged by those before it: 10 x 10, then 10 x 11, then 11 x 11.
  // The sum 1331 is the cube of 11.
  EXPECT_NEAR(volume_of(body), 1000 + 100 + 110 + 121, 1e-6);
  // As the offsets toward a base are taken back one by one, oldest first.
  ASSERT_EQ(UF_MODL_delete_feature(list_of({first})), 0);
  // With the first offset gone the body is 11 x 11 x 10 = 1210. That comes out only if the two
  // later offsets are made again on the original height; merely subtracting the first 100 would
  // leave 1231.
  EXPECT_NEAR(volume_of(body), 1000 + 100 + 110, 1e-6);
  double box[6];
  UF_MODL_ask_bounding_box(body, box);
  EXPECT_NEAR(box[5], 10, 1e-9);
  // Making the later offsets again must not make new faces: the side still answers the tag and the
  // mark it had from the start.
  EXPECT_EQ(face_facing(body, 1, 0, 0), side);
  EXPECT_EQ(get_int(side, "SIDE"), 2);
  uf_list_p_t l;
  ASSERT_EQ(UF_MODL_ask_body_feats(body, &l), 0);
  EXPECT_EQ(count_of(l), 3);   // the block and the two offsets left
  UF_MODL_delete_list(&l);
  ASSERT_EQ(UF_MODL_delete_feature(list_of({second})), 0);
  ASSERT_EQ(UF_MODL_delete_feature(list_of({third})), 0);
  EXPECT_NEAR(volume_of(body), 1000, 1e-6);
}

TEST(Features, AnEarlierFeatureBeforeABlendIsRefusedAndNothingChanges) {
  kxtest::fresh_session();
  tag_t body = block(0, 0, 0, 10, 10, 10);
  char d[] = "1", r[] = "1";
  tag_t off, blend;
  ASSERT_EQ(UF_MODL_create_face_offset(d, list_of({face_facing(body, 0, 0, 1)}), &off), 0);
  uf_list_p_t edges;
  ASSERT_EQ(UF_MODL_ask_face_edges(face_facing(body, 0, 0, 1), &edges), 0);
  ASSERT_EQ(UF_MODL_create_blend(r, edges, 0, 0, 0, 0.01, &blend), 0);
  UF_MODL_delete_list(&edges);
  // Volume and face count are recorded with the blend in place, so the check after the refusal
  // compares with the blended body and not with the plain cube.
  double v = volume_of(body);
  size_t faces = faces_of(body).size();
  // An offset below a blend cannot be taken out alone, because the blend would have to be made
  // again on changed geometry, and this is refused with its own code. The offset feature has to
  // stay alive as well.
  EXPECT_EQ(UF_MODL_delete_feature(list_of({off})), UF_err_not_supported);
  EXPECT_NEAR(volume_of(body), v, 1e-9);
  EXPECT_EQ(faces_of(body).size(), faces);
  EXPECT_TRUE(alive(off));
  // Both at once, in any order: the latest goes first.
  ASSERT_EQ(UF_MODL_delete_feature(list_of({off, blend})), 0);
  EXPECT_NEAR(volume_of(body), 1000, 1e-6);
}

TEST(Features, GoWithTheirBodyAndComeBackWithItOnUndo) {
  kxtest::fresh_session();
  tag_t body = block(0, 0, 0, 10, 10, 10);
  tag_t tool = block(5, 5, 5, 10, 10, 10);
  uf_list_p_t l;
  ASSERT_EQ(UF_MODL_ask_body_feats(tool, &l), 0);
  ASSERT_EQ(count_of(l), 1);
  // The tool's single feature is its block. Its tag is taken before the unite, since afterwards
  // the tool body is gone and can no longer be asked.
  tag_t tool_block = NULL_TAG;
  ASSERT_EQ(UF_MODL_ask_list_item(l, 0, &tool_block), 0);
  UF_MODL_delete_list(&l);
  tag_t unite = NULL_TAG;
  ASSERT_EQ(UF_MODL_unite_bodies(body, tool), 0);
  // The tool's block now describes the united body.
  ASSERT_EQ(UF_MODL_ask_body_feats(body, &l), 0);
  int before_delete = count_of(l);
  EXPECT_EQ(before_delete, 3);   // both blocks and the unite
  // Features are listed oldest first, so the unite just made is the last item.
  UF_MODL_ask_list_item(l, before_delete - 1, &unite);
  UF_MODL_delete_list(&l);
  EXPECT_TRUE(alive(tool_block));

  // The mark is set after the unite. Going back to it therefore restores the united body with its
  // three features, not the two separate blocks.
  UF_UNDO_mark_id_t mark;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_invisible, nullptr, &mark), 0);
  ASSERT_EQ(UF_OBJ_delete_object(body), 0);
  // No feature outlives the body it describes.
  EXPECT_FALSE(alive(tool_block));
  EXPECT_FALSE(alive(unite));
  int left = 0;
  // The whole part is cycled instead of asking the body, which no longer exists. Any feature left
  // without its body would be found here.
  for (tag_t t = NULL_TAG; (t = UF_OBJ_cycle_all(UF_PART_ask_display_part(), t)) != NULL_TAG;) {
    int type, subtype;
    UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
    left += type == UF_feature_type;
  }
  EXPECT_EQ(left, 0);

  // The same body tag is used again after the undo. It has to name the restored body, and all its
  // features have to be found from it.
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  ASSERT_EQ(UF_MODL_ask_body_feats(body, &l), 0);
  EXPECT_EQ(count_of(l), before_delete);
  UF_MODL_delete_list(&l);
}

// ---- failures leave the part as it was

TEST(Failures, AFailedOperationChangesNothing) {
  struct Case {
    const char* what;
    std::function<int(tag_t body)> call;
    int code;
  } cases[] = {
      {"trim by a plane that misses",
       [](tag_t b) {
         // The plane lies at z = 50, clear of the cube. Although flag 0 would keep the whole body,
         // a tool that misses is an error; only a plane in contact with the body may leave it as
         // it is.
         double p[3] = {0, 0, 50}, n[3] = {0, 0, 1};
         tag_t dp, f;
         UF_MODL_create_fixed_dplane(p, n, &dp);
         return UF_MODL_trim_body(b, dp, 0, &f);
       },
       UF_err_trim_misses_body},
      {"trim by a plane against the top taking the side the body is on",
       [](tag_t b) {
         // The normal points down into the cube, so the side that flag 0 removes is the whole
         // body. Nothing would be left, and that is refused as a modelling failure.
         double p[3] = {0, 0, 10}, n[3] = {0, 0, -1};
         tag_t dp, f;
         UF_MODL_create_fixed_dplane(p, n, &dp);
         return UF_MODL_trim_body(b, dp, 0, &f);
       },
       UF_err_modeling_failed},
      {"trim by a face that does not reach across",
       [](tag_t b) {
         // The small block's top is a 2 x 2 patch at z = 4 inside the cube. It ends within the
         // material, so it cannot divide the body.
         tag_t small = block(2, 2, 3, 2, 2, 1);
         tag_t f;
         return UF_MODL_trim_body(b, face_facing(small, 0, 0, 1), 0, &f);
       },
       UF_err_no_intersection},
      {"unite with a distant body", [](tag_t b) { return UF_MODL_unite_bodies(b, block(50, 0, 0, 1, 1, 1)); },
       kx::kErrUniteSeveralPieces},
      {"subtract everything", [](tag_t b) { return UF_MODL_subtract_bodies(b, block(-1, -1, -1, 20, 20, 20)); },
       UF_err_modeling_failed},
      {"blend bigger than the body",
       [](tag_t b) {
         uf_list_p_t edges;
         UF_MODL_ask_body_edges(b, &edges);
         char r[] = "40";
         tag_t f;
         // The result is held in rc so that the edge list can be freed before returning, on this
         // path where the blend is expected to fail.
         int rc = UF_MODL_create_blend(r, edges, 0, 0, 0, 0.01, &f);
         UF_MODL_delete_list(&edges);
         return rc;
       },
       UF_err_modeling_failed},
      {"offset text that is not a number",
       [](tag_t b) {
         // Text that starts with a number but does not end there is refused as a whole, not read
         // as 2. The code names the first parameter, which is the distance.
         char d[] = "2mm";
         tag_t f;
         return UF_MODL_create_face_offset(d, list_of({face_facing(b, 0, 0, 1)}), &f);
       },
       UF_err_bad_parameter_number_1},
      {"injected fault",
       [](tag_t b) {
         // This arms a failure for the first call of the unite. The two blocks overlap and would
         // join without trouble, so the code returned can only come from the injected fault.
         kx_fail_call("UF_MODL_unite_bodies", 1, UF_err_fault_injected);
         return UF_MODL_unite_bodies(b, block(5, 5, 5, 10, 10, 10));
       },
       UF_err_fault_injected},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t b = block(0, 0, 0, 10, 10, 10);
    set_int(face_facing(b, 0, 0, 1), "TOP", 1);
    kx::Part& part = kx::session().require_work_part();
    // The body and its faces as they stand before the call.
    auto before = part.state.objects;
    size_t count_before = before.size();
    int rc = c.call(b);
    EXPECT_EQ(rc, c.code);
    EXPECT_NEAR(volume_of(b), 1000, 1e-6);
    for (auto& [t, o] : before) {
      // Only the body and the objects whose parent it is, such as its faces, are compared. Tools
      // and datum planes made by the case itself are not the subject here.
      if (o->type != UF_solid_type || (t != b && o->parent != b)) continue;
      auto it = part.state.objects.find(t);
      ASSERT_NE(it, part.state.objects.end()) << "object " << t << " went";
      // Comparing the payload pointers is stricter than comparing shapes: a body that had been
      // rebuilt to equal geometry would have another payload and fail.
      EXPECT_EQ(it->second->payload.get(), o->payload.get()) << "object " << t << " changed";
    }
    // The count may grow, because several cases create a plane or a tool before the call that
    // fails, and those remain.
    EXPECT_GE(part.state.objects.size(), count_before);
  }
}

// A base placed at a rounded level sits a fraction of a micrometre above
// the head it is to join; within the tolerance the two are one body. The
// head is a cylinder (d 10, from z 0 to its top) under a 30 x 20 x 6 plate
// whose bottom is the gap above the head's top; the volumes are summed here.
// A drill point offset by t along its normal: a cone parallel to it, its
// apex t / sin 59 degrees further along the axis, the bore running on to
// meet it. Next to a wall of two halves (as other systems' files give a
// hole) as next to a wall of one face, the point keeping its tag; judged
// against the test's own drilled block with the hole that much deeper or
// shallower.
TEST(Modelling, ADrillPointIsOffsetNextToAWallOfTwoHalvesAsNextToOne) {
  // The point's sides lean 59 degrees from the axis. Moving them 0.3 along their normal shifts the
  // apex by 0.3 / sin 59 degrees, about 0.35, so the comparison hole is about 10.35 deep for t =
  // -0.3 and 9.65 for t = 0.3.
  const double along = 0.3 / std::sin(59 * M_PI / 180);
  for (bool halves : {false, true})
    for (double t : {-0.3, 0.3}) {
      SCOPED_TRACE(std::string(halves ? "two halves, " : "one face, ") + std::to_string(t));
      kxtest::fresh_session();
      tag_t b = kxfix::drill_hole(kxfix::block(0, 0, -20, 40, 40, 20), 20, 20, 0, 10, 10, halves);
      // The cone is found by its surface type. The bore's wall may be one face or two halves, but
      // neither kind is conical, so the search works for both.
      tag_t cone = NULL_TAG;
      for (tag_t f : kxfix::faces_of(b)) {
        int type = 0;
        if (UF_MODL_ask_face_type(f, &type) == 0 && type == UF_MODL_CONICAL_FACE) cone = f;
      }
      ASSERT_NE(cone, NULL_TAG);
      uf_list_p_t list = NULL;
      UF_MODL_create_list(&list);
      UF_MODL_put_list_item(list, cone);
      char distance[32];
      std::snprintf(distance, sizeof distance, "%f", t);
      tag_t feature = NULL_TAG;
      EXPECT_EQ(UF_MODL_create_face_offset(distance, list, &feature), 0);
      UF_MODL_delete_list(&list);
      // The point keeps its tag, and the feature answers it.
      uf_list_p_t made = NULL;
      int count = 0;
      tag_t moved = NULL_TAG;
      ASSERT_EQ(UF_MODL_ask_feat_faces(feature, &made), 0);
      UF_MODL_ask_list_count(made, &count);
      if (count > 0) UF_MODL_ask_list_item(made, 0, &moved);
      UF_MODL_delete_list(&made);
      // The feature must answer the cone alone. The wall next to it is lengthened or shortened by
      // the move, but it was not itself offset.
      EXPECT_EQ(count, 1);
      EXPECT_EQ(moved, cone);
      int type = 0;
      EXPECT_EQ(UF_MODL_ask_face_type(cone, &type), 0);
      EXPECT_EQ(type, UF_MODL_CONICAL_FACE);
      tag_t expected =
          kxfix::drill_hole(kxfix::block(0, 0, -20, 40, 40, 20), 20, 20, 0, 10, 10 + (t < 0 ? along : -along), false);
      // Equal volumes alone could hide a hole in the wrong place. The volume common to both bodies
      // being that of the expected one as well shows that the two coincide.
      EXPECT_NEAR(kxfix::volume_of(b), kxfix::volume_of(expected), 1e-3);
      EXPECT_NEAR(kxfix::common_volume(b, expected), kxfix::volume_of(expected), 1e-3);
    }
}

TEST(Modelling, BodiesWithinAFractionOfAMicrometreUniteAsOneValidBody) {
  const struct {
    const char* what;
    double gap;
  } cases[] = {{"touching", 0}, {"3e-7 apart", 3e-7}, {"1e-6 apart", 1e-6}, {"2e-5 apart", 2e-5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    // The plate stays at z = 37 and the head is made shorter by the gap. The cases thus differ
    // only in the distance to bridge, up to 2e-5 mm.
    const double top = 37 - c.gap;   // the head's top; the plate sits at 37
    tag_t head = kxfix::cylinder(15, 10, 0, 10, top);
    tag_t base = block(0, 0, 37, 30, 20, 6);
    ASSERT_EQ(UF_MODL_unite_bodies(base, head), 0);
    EXPECT_EQ(kxfix::solid_bodies_of_display_part().size(), 1u);
    double expected = kPi * 25 * top + 30 * 20 * 6;
    // The tolerance of one part in a million is about 0.0065 mm3 here. The widest gap under the
    // head is only about 0.0016 mm3, so it makes no difference whether the unite fills it.
    EXPECT_NEAR(volume_of(base), expected, expected * 1e-6);
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(base, box), 0);
    EXPECT_NEAR(box[2], 0, 1e-6);
    EXPECT_NEAR(box[5], 43, 1e-4);
  }
}

TEST(Failures, AUniteThatLeavesTwoPiecesSaysSoAndChangesNothing) {
  kxtest::fresh_session();
  // The head ends at 36.5, half a millimetre below the plate, which is far more than the tolerance
  // bridges. The union would be two separate pieces.
  tag_t head = kxfix::cylinder(15, 10, 0, 10, 36.5);
  tag_t base = block(0, 0, 37, 30, 20, 6);
  int rc = UF_MODL_unite_bodies(base, head);
  ASSERT_NE(rc, 0);
  // The buffer holds a message of up to 132 characters and its closing null.
  char message[133] = "";
  ASSERT_EQ(UF_get_fail_message(rc, message), 0);
  EXPECT_NE(std::string(message).find("more than one piece"), std::string::npos) << message;
  // Both bodies must still be there with their own volumes, so the refused unite has not used up
  // the tool.
  EXPECT_EQ(kxfix::solid_bodies_of_display_part().size(), 2u);
  EXPECT_NEAR(volume_of(base), 30 * 20 * 6, 1e-6);
  EXPECT_NEAR(volume_of(head), kPi * 25 * 36.5, 1e-6);
}

// ---- undo

TEST(Undo, RestoresGeometryFacesAndAttributes) {
  kxtest::fresh_session();
  Marked m = marked_cube();
  tag_t tool = block(5, 2, 2, 10, 6, 6);
  UF_UNDO_mark_id_t mark;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "before", &mark), 0);
  ASSERT_EQ(UF_MODL_unite_bodies(m.body, tool), 0);
  ASSERT_FALSE(alive(tool));
  // The tool is 10 x 6 x 6 = 360, and the half from x = 5 to 10 lies in the cube. The union is
  // 1000 + 360 - 180 = 1180.
  ASSERT_NEAR(volume_of(m.body), 1000 + 360 - 5 * 6 * 6, 1e-6);
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  // The tool was deleted by the unite, so the undo has to bring it back under its old tag. The
  // side face has to be whole again and answer the cube as its body.
  EXPECT_TRUE(alive(tool));
  EXPECT_TRUE(alive(m.side));
  EXPECT_NEAR(volume_of(m.body), 1000, 1e-6);
  EXPECT_NEAR(volume_of(tool), 360, 1e-6);
  EXPECT_EQ(face_facing(m.body, 1, 0, 0), m.side);
  EXPECT_EQ(get_int(m.side, "SIDE"), 2);
  tag_t fb;
  ASSERT_EQ(UF_MODL_ask_face_body(m.side, &fb), 0);
  EXPECT_EQ(fb, m.body);
  // And the operation can be done again on the restored bodies.
  ASSERT_EQ(UF_MODL_unite_bodies(m.body, tool), 0);
  // Getting the same volume a second time shows that the restored bodies are full modelling
  // operands and not just objects that answer questions correctly.
  EXPECT_NEAR(volume_of(m.body), 1000 + 360 - 5 * 6 * 6, 1e-6);
}

}  // namespace

namespace {

// A cylinder body lying along Y over a 20 mm cube: axis at x = 10, z = 45,
// radius 30, from y0 to y1. Its side face dips 5 mm into the cube's top.
tag_t lying_cylinder(double y0, double y1) {
  double o[3] = {10, y0, 45}, d[3] = {0, 1, 0};
  // The height is the length along Y, so y1 must be greater than y0. The diameter 60 puts the
  // lowest line of the cylinder at z = 45 - 30 = 15.
  std::string h = num(y1 - y0), di = num(60);
  tag_t f;
  EXPECT_EQ(UF_MODL_create_cylinder(UF_NULLSIGN, NULL_TAG, o, h.data(), di.data(), d, &f), 0);
  return feat_body(f);
}

// The end caps are planar, so the first cylindrical face is the side. NULL_TAG is the answer if
// the body has none.
tag_t side_face(tag_t cyl) {
  for (tag_t f : faces_of(cyl)) {
    int type;
    UF_MODL_ask_face_type(f, &type);
    if (type == UF_MODL_CYLINDRICAL_FACE) return f;
  }
  return NULL_TAG;
}

// What is left of the cube below the cylinder: the cut across x is the
// integral of sqrt(900 - t^2) - 25 for t from -10 to 10.
double cube_below_cylinder() {
  // F is the antiderivative of sqrt(900 - t^2), and 25 is the height of the axis above the cube's
  // top. The section cut away is about 588.7 - 500 = 88.7, which over 20 mm of length takes about
  // 1774 and leaves about 6226.
  auto F = [](double t) { return t / 2 * std::sqrt(900 - t * t) + 450 * std::asin(t / 30); };
  double cut = F(10) - F(-10) - 25 * 20;
  return 8000 - cut * 20;
}

TEST(Trim, ByACurvedFaceOfAnotherBody) {
  kxtest::fresh_session();
  tag_t cube = block(0, 0, 0, 20, 20, 20);
  tag_t cyl = lying_cylinder(-5, 25);
  tag_t feat;
  // The side face's normal points away from the axis, which is down into the cube here. Flag 1
  // keeps the normal's side, so the part below the cylinder stays. The cylinder runs from y = -5
  // to 25 and so reaches past both ends of the cube.
  ASSERT_EQ(UF_MODL_trim_body(cube, side_face(cyl), 1, &feat), 0);
  EXPECT_NEAR(volume_of(cube), cube_below_cylinder(), 1e-3);
}

// A plane that only touches the body, with all of it on the side kept,
// leaves the body as it is: the face box trims its block by every picked
// pocket face, and the floor's plane lies against the block's bottom.
TEST(Trim, APlaneAgainstTheBodyOnTheKeptSideLeavesItAsItIs) {
  struct Case {
    const char* what;
    std::function<tag_t()> body;
    double point[3], normal[3];
    int flag;
  };
  // In each row the flag and the normal together choose the side the body is on. The tangent plane
  // lies at 45 + 30 = 75 and touches the cylinder along a line only, with no face in common.
  const Case cases[] = {
      {"the bottom face's plane, normal into the body, flag 1",
       [] { return block(0, 0, 0, 10, 10, 10); }, {0, 0, 0}, {0, 0, 1}, 1},
      {"the top face's plane, normal out of the body, flag 0",
       [] { return block(0, 0, 0, 10, 10, 10); }, {5, 5, 10}, {0, 0, 1}, 0},
      {"a plane tangent to a lying cylinder", [] { return lying_cylinder(-5, 25); }, {10, 0, 75}, {0, 0, 1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t b = c.body();
    std::vector<tag_t> faces = faces_of(b);
    set_int(faces[0], "MARK", 4);
    double volume = volume_of(b);
    double p[3] = {c.point[0], c.point[1], c.point[2]}, n[3] = {c.normal[0], c.normal[1], c.normal[2]};
    tag_t dp = NULL_TAG, feat = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_fixed_dplane(p, n, &dp), 0);
    ASSERT_EQ(UF_MODL_trim_body(b, dp, c.flag, &feat), 0);
    // The trim counts as made even though nothing is removed, so the caller gets a feature as
    // after any other trim.
    EXPECT_NE(feat, NULL_TAG);
    EXPECT_NEAR(volume_of(b), volume, 1e-6);
    // The lists are compared whole, so the faces must have the same tags in the same order, with
    // none split, replaced or added.
    EXPECT_EQ(faces_of(b), faces);
    EXPECT_EQ(get_int(faces[0], "MARK"), 4);
  }
}

// A trim that would cut a U into its two legs is refused with its own code.
TEST(Trim, ACutThatLeavesTwoPiecesIsRefused) {
  kxtest::fresh_session();
  tag_t u = block(0, 0, 0, 30, 10, 5);
  ASSERT_EQ(UF_MODL_unite_bodies(u, block(0, 0, 5, 5, 10, 10)), 0);
  ASSERT_EQ(UF_MODL_unite_bodies(u, block(25, 0, 5, 5, 10, 10)), 0);
  // The base is 30 x 10 x 5 = 1500 and each leg adds 5 x 10 x 10 = 500, with the legs ending at z
  // = 15.
  double volume = volume_of(u);
  double p[3] = {0, 0, 8}, n[3] = {0, 0, 1};
  tag_t dp = NULL_TAG, feat = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_fixed_dplane(p, n, &dp), 0);
  // Flag 1 keeps what lies above z 8: the tops of both legs.
  EXPECT_EQ(UF_MODL_trim_body(u, dp, 1, &feat), UF_err_trim_several_bodies);
  EXPECT_NEAR(volume_of(u), volume, 1e-6);
  // The same plane with the other flag keeps the base and the lower legs, which are one piece, so
  // it succeeds. The two leg ends above z = 8 go, each 5 x 10 x 7. It also shows that the refusal
  // left the body usable.
  EXPECT_EQ(UF_MODL_trim_body(u, dp, 0, &feat), 0);
  EXPECT_NEAR(volume_of(u), volume - 2 * 5 * 10 * 7, 1e-6);
}

TEST(Trim, AShortFaceFailsAndItsEnlargedSheetTrims) {
  kxtest::fresh_session();
  tag_t cube = block(0, 0, 0, 20, 20, 20);
  // This cylinder spans only y from 5 to 15 while the cube spans 0 to 20. Its side face ends
  // inside the material and cannot cut right through.
  tag_t cyl = lying_cylinder(5, 15);
  tag_t face = side_face(cyl);
  tag_t feat;
  EXPECT_EQ(UF_MODL_trim_body(cube, face, 1, &feat), UF_err_no_intersection);
  EXPECT_NEAR(volume_of(cube), 8000, 1e-6);
  // Growing by 100 percent at each end turns the length of 10 into 30, from y = -5 to 25, which
  // reaches past the cube on both sides.
  char p[] = "100";
  char* pc[4] = {p, p, p, p};
  tag_t enlarge;
  ASSERT_EQ(UF_MODL_create_enlarge(face, 1, pc, 0.005, &enlarge), 0);
  tag_t sheet = feat_body(enlarge);
  tag_t sheet_face = faces_of(sheet).at(0);
  // The thin tool of the enlarged sheet, with its face on the picked surface.
  char zero[] = "0.0", thick[] = "-0.3";
  tag_t thin_feat;
  ASSERT_EQ(UF_MODL_create_thicken_sheet(sheet, zero, thick, UF_NULLSIGN, &thin_feat), 0);
  tag_t thin = feat_body(thin_feat);
  tag_t on_surface = NULL_TAG;
  // The point (10, 10, 15) is on the lowest line of the cylinder. The face on the picked surface
  // gives that point back within 0.01, while the opposite face of the thin body lies 0.3 away and
  // cannot pass.
  for (tag_t f : faces_of(thin)) {
    double ref[3] = {10, 10, 15}, parm[2], pt[3];
    if (UF_MODL_ask_face_parm(f, ref, parm, pt) == 0 && std::fabs(pt[0] - 10) < 0.01 &&
        std::fabs(pt[1] - 10) < 0.01 && std::fabs(pt[2] - 15) < 0.01)
      on_surface = f;
  }
  ASSERT_NE(on_surface, NULL_TAG);
  tag_t rep;
  ASSERT_EQ(UF_MODL_create_replace_face(&on_surface, 1, nullptr, 0, face, false, &rep), 0);
  // The enlarged sheet's face lies on the same cylinder as the short face, so the result must
  // equal that of the trim by the long cylinder.
  ASSERT_EQ(UF_MODL_trim_body(cube, sheet_face, 1, &feat), 0);
  EXPECT_NEAR(volume_of(cube), cube_below_cylinder(), 1e-3);
}

}  // namespace

namespace {

TEST(Curves, APlaneCutsAFaceInCurves) {
  kxtest::fresh_session();
  tag_t cyl = kxfix::cylinder(0, 0, 0, 10, 20);
  tag_t side = NULL_TAG;
  for (tag_t f : faces_of(cyl)) {
    int type;
    UF_MODL_ask_face_type(f, &type);
    if (type == UF_MODL_CYLINDRICAL_FACE) side = f;
  }
  double p[3] = {0, 0, 7}, n[3] = {0, 0, 1};
  tag_t dp, io;
  ASSERT_EQ(UF_MODL_create_fixed_dplane(p, n, &dp), 0);
  ASSERT_EQ(UF_CURVE_create_int_object(1, &side, 1, &dp, &io), 0);
  int count = 0;
  tag_t* curves = nullptr;
  ASSERT_EQ(UF_CURVE_ask_int_curves(io, &count, &curves), 0);
  ASSERT_GE(count, 1);
  // The intersection may be one circle or several arcs, so the joined box is checked and not the
  // number of curves. Diameter 10 at height 7 gives -5 to 5 in x and y and a flat 7 in z.
  double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
  for (int i = 0; i < count; ++i) {
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(curves[i], box), 0);
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], box[k]);
      hi[k] = std::max(hi[k], box[k + 3]);
    }
  }
  UF_free(curves);
  const double want_lo[3] = {-5, -5, 7}, want_hi[3] = {5, 5, 7};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(lo[k], want_lo[k], 1e-6);
    EXPECT_NEAR(hi[k], want_hi[k], 1e-6);
  }
  // A plane above the cylinder meets nothing.
  double p2[3] = {0, 0, 50};
  tag_t dp2, io2;
  ASSERT_EQ(UF_MODL_create_fixed_dplane(p2, n, &dp2), 0);
  // Finding no intersection is not an error: the object is made and simply answers no curves. The
  // variable count still holds the earlier number, which was at least 1, so the zero must have
  // been written by this call.
  ASSERT_EQ(UF_CURVE_create_int_object(1, &side, 1, &dp2, &io2), 0);
  ASSERT_EQ(UF_CURVE_ask_int_curves(io2, &count, &curves), 0);
  EXPECT_EQ(count, 0);
}

TEST(Curves, ASplineEditedThroughNewPointsKeepsItsTagAndUndoBringsTheOldPointsBack) {
  kxtest::fresh_session();
  // Builds the point records for a spline from plain coordinates. The type -1 for slope and
  // curvature means that neither is prescribed, so the curve is fixed by its points alone.
  auto points = [](std::vector<std::array<double, 3>> xyz) {
    std::vector<UF_CURVE_pt_slope_crvatr_t> pts(xyz.size());
    for (size_t i = 0; i < xyz.size(); ++i) {
      for (int k = 0; k < 3; ++k) pts[i].point[k] = xyz[i][k];
      pts[i].slope_type = pts[i].crvatr_type = -1;
    }
    return pts;
  };
  auto first = points({{0, 0, 0}, {5, 2, 0}, {10, 0, 0}});
  tag_t spline = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_spline_thru_pts(3, 0, 3, first.data(), nullptr, 1, &spline), 0);
  // The mark comes after the spline is created, so the undo later takes back the edit and leaves
  // the spline itself in the part.
  UF_UNDO_mark_id_t mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, nullptr, &mark), 0);
  auto longer = points({{-2, 0, 0}, {0, 0, 0}, {5, 2, 0}, {10, 0, 0}});
  ASSERT_EQ(UF_CURVE_edit_spline_thru_pts(spline, 3, 0, 4, longer.data(), nullptr, 1), 0);
  // The starting value 1 for periodic is the opposite of what is expected, so an answer that was
  // never written would be noticed.
  int degree = 0, periodic = 1, n = 0;
  UF_CURVE_pt_slope_crvatr_t *back = nullptr;
  ASSERT_EQ(UF_CURVE_ask_spline_thru_pts(spline, &degree, &periodic, &n, &back, nullptr), 0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(degree, 3);
  EXPECT_EQ(periodic, 0);
  EXPECT_DOUBLE_EQ(back[0].point[0], -2);
  UF_free(back);
  // The curve itself follows: its first point is the new one.
  int np = 0;
  double *pts = nullptr;
  ASSERT_EQ(UF_MODL_ask_curve_points(spline, 0.01, 0, 0, &np, &pts), 0);
  EXPECT_NEAR(pts[0], -2, 1e-9);
  UF_free(pts);
  // Refusals leave the spline as it is.
  EXPECT_EQ(UF_CURVE_edit_spline_thru_pts(spline, 3, 0, 1, longer.data(), nullptr, 1), UF_err_bad_parameter_number_4);
  EXPECT_EQ(UF_CURVE_edit_spline_thru_pts(spline, 0, 0, 4, longer.data(), nullptr, 1), UF_err_bad_parameter_number_2);
  UF_CURVE_line_t l = {{0, 0, 0}, {1, 0, 0}};
  tag_t line = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
  EXPECT_EQ(UF_CURVE_edit_spline_thru_pts(line, 3, 0, 4, longer.data(), nullptr, 1), UF_err_wrong_object_type);
  // Outputs that are not wanted may be passed as null, so the number of points can be asked
  // without allocating the array.
  ASSERT_EQ(UF_CURVE_ask_spline_thru_pts(spline, nullptr, nullptr, &n, nullptr, nullptr), 0);
  EXPECT_EQ(n, 4);
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  ASSERT_EQ(UF_CURVE_ask_spline_thru_pts(spline, nullptr, nullptr, &n, &back, nullptr), 0);
  EXPECT_EQ(n, 3);
  EXPECT_DOUBLE_EQ(back[0].point[0], 0);
  UF_free(back);
}

TEST(Curves, LinesArcsAndPointsAnswerTheirData) {
  kxtest::fresh_session();
  UF_CURVE_line_t l = {{1, 2, 3}, {4, 6, 3}};
  tag_t line;
  ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
  UF_CURVE_line_t back;
  ASSERT_EQ(UF_CURVE_ask_line_data(line, &back), 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(back.start_point[k], l.start_point[k]);
    EXPECT_DOUBLE_EQ(back.end_point[k], l.end_point[k]);
  }
  UF_CURVE_line_t zero = {{1, 1, 1}, {1, 1, 1}};
  tag_t bad;
  // A line needs two distinct ends. With both at (1, 1, 1) it has no direction, and the first
  // parameter is reported as bad.
  EXPECT_EQ(UF_CURVE_create_line(&zero, &bad), UF_err_bad_parameter_number_1);
  double pc[3] = {7, 8, 9}, pq[3];
  tag_t pt;
  ASSERT_EQ(UF_CURVE_create_point(pc, &pt), 0);
  ASSERT_EQ(UF_CURVE_ask_point_data(pt, pq), 0);
  EXPECT_DOUBLE_EQ(pq[1], 8);
  EXPECT_EQ(UF_CURVE_ask_point_data(line, pq), UF_err_wrong_object_type);
  UF_CURVE_arc_t a{};
  a.radius = 2;
  a.start_angle = 0.5;
  a.end_angle = 2.0;
  a.arc_center[0] = 3;
  tag_t arc;
  ASSERT_EQ(UF_CURVE_create_arc(&a, &arc), 0);
  UF_CURVE_arc_t ab;
  ASSERT_EQ(UF_CURVE_ask_arc_data(arc, &ab), 0);
  EXPECT_DOUBLE_EQ(ab.radius, 2);
  EXPECT_DOUBLE_EQ(ab.start_angle, 0.5);
  EXPECT_DOUBLE_EQ(ab.arc_center[0], 3);
  int np;
  double* pts;
  ASSERT_EQ(UF_MODL_ask_curve_points(arc, 0.001, 0, 0, &np, &pts), 0);
  // Angles are in radians. The first point lies at 0.5 on the circle of radius 2 about x = 3, so
  // its x is 3 + 2 cos 0.5.
  EXPECT_NEAR(pts[0], 3 + 2 * std::cos(0.5), 1e-9);
  // The points are packed as x, y, z. The last one starts at 3 np - 3, so index 3 np - 2 is its y,
  // which is 2 sin 2.0 as the centre has y = 0.
  EXPECT_NEAR(pts[3 * np - 2], 2 * std::sin(2.0), 1e-9);
  UF_free(pts);
}

}  // namespace

namespace {

TEST(Modelling, ExtrudingAFacesEdgesGivesTheSameSolidAsTheFace) {
  kxtest::fresh_session();
  tag_t b = block(0, 0, 0, 4, 6, 2);
  tag_t top = face_facing(b, 0, 0, 1);
  uf_list_p_t edges;
  ASSERT_EQ(UF_MODL_ask_face_edges(top, &edges), 0);
  // The four edges form a closed loop and so give a solid. The distances count from the edges
  // themselves at z = 2, so the body reaches from 2 to 7 and has 4 x 6 x 5 = 120.
  tag_t body = extrude_list(edges, 0, 5, 0, 0, 1);
  UF_MODL_delete_list(&edges);
  EXPECT_NEAR(volume_of(body), 120, 1e-6);
  double box[6];
  UF_MODL_ask_bounding_box(body, box);
  EXPECT_NEAR(box[2], 2, 1e-9);
  EXPECT_NEAR(box[5], 7, 1e-9);
}

TEST(Modelling, SewingTwoSheetsMakesOneAndAClosedSetMakesASolid) {
  kxtest::fresh_session();
  tag_t b = block(0, 0, 0, 10, 10, 10);
  // The top and a side first (they meet), then the rest.
  std::vector<tag_t> order{face_facing(b, 0, 0, 1), face_facing(b, 1, 0, 0)};
  for (tag_t f : faces_of(b))
    if (f != order[0] && f != order[1]) order.push_back(f);
  std::vector<tag_t> sheets;
  for (tag_t f : order) {
    tag_t s;
    ASSERT_EQ(UF_MODL_surface_peel_copy(f, 0, &s), 0);
    sheets.push_back(s);
  }
  uf_list_p_t result = nullptr;
  // The tools are passed as a pointer into the vector, whose elements lie in a row. The first call
  // takes one sheet, and the second takes the four from index 2, which makes up the six faces of
  // the cube.
  ASSERT_EQ(UF_MODL_create_multiple_sews(sheets[0], 1, &sheets[1], 0.01, &result), 0);
  tag_t first;
  UF_MODL_ask_list_item(result, 0, &first);
  UF_MODL_delete_list(&result);
  // The target sheet keeps its tag through the sewing and the tool sheets are used up. That lets
  // the second sewing go on with the same body.
  EXPECT_EQ(first, sheets[0]);
  EXPECT_FALSE(alive(sheets[1]));
  int type;
  ASSERT_EQ(UF_MODL_ask_body_type(first, &type), 0);
  EXPECT_EQ(type, UF_MODL_SHEET_BODY);
  EXPECT_EQ(faces_of(first).size(), 2u);
  ASSERT_EQ(UF_MODL_create_multiple_sews(first, 4, &sheets[2], 0.01, &result), 0);
  UF_MODL_delete_list(&result);
  ASSERT_EQ(UF_MODL_ask_body_type(first, &type), 0);
  // The body turns from a sheet into a solid under the same tag once the last gap is closed. The
  // volume of 1000 shows that the faces enclose the cube the right way round.
  EXPECT_EQ(type, UF_MODL_SOLID_BODY);
  EXPECT_NEAR(volume_of(first), 1000, 1e-6);
}

TEST(Faces, TorusFaceData) {
  kxtest::fresh_session();
  double c[3] = {0, 0, 0}, ax[3] = {0, 0, 1};
  char R[] = "10", r[] = "2";
  tag_t f;
  ASSERT_EQ(UF_MODL_create_torus(UF_NULLSIGN, c, ax, R, r, &f), 0);
  tag_t face = faces_of(feat_body(f)).at(0);
  int type, norm_dir, torus;
  double p[3], d[3], box[6], rad, rd;
  ASSERT_EQ(UF_MODL_ask_face_data(face, &type, p, d, box, &rad, &rd, &norm_dir), 0);
  EXPECT_EQ(type, UF_MODL_TOROIDAL_FACE);
  // The two radii come back separately, the large one first. The box agrees with them: 10 + 2 = 12
  // is the reach along X and 2 the height above the centre plane.
  EXPECT_NEAR(rad, 10, 1e-12);
  EXPECT_NEAR(rd, 2, 1e-12);
  EXPECT_NEAR(box[3], 12, 1e-6);
  EXPECT_NEAR(box[5], 2, 1e-6);
  ASSERT_EQ(UF_MODL_ask_face_torus_type(face, &torus), 0);
  // The large radius exceeds the small one, so the tube does not meet itself in the middle and the
  // torus is the open doughnut kind. The question is refused for a face that is not a torus, as
  // the planar face of a block shows.
  EXPECT_EQ(torus, UF_MODL_TORUS_DOUGHNUT);
  EXPECT_EQ(UF_MODL_ask_face_torus_type(faces_of(block(0, 0, 0, 1, 1, 1)).at(0), &torus), UF_err_wrong_object_type);
}

}  // namespace
