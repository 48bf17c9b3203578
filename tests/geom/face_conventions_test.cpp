// How the host reads topology to the commands, on every kind of body they
// meet: blocks, pockets, Booleans, fillets, a part reopened from its file and
// an imported STEP model. A planar face's face data gives its outward normal
// with norm_dir 1; a face's loops come outer loop first, each in connected
// order, every edge of the face once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

std::string model(const char* file) { return kxtest::source_dir() + "/tests/data/models/" + file; }

// ---- the bodies

tag_t block_body() { return kxfix::block(-5, 2, 1, 30, 20, 10); }

tag_t pocketed_insert() {
  kxfix::InsertSpec spec;
  spec.pockets = {{10, 10, 20, 15, 6}, {50, 40, 10, 10, 12}};
  spec.steps = {{80, 100, 10}};
  return kxfix::mould_insert(spec);
}

// A plate with a boss united on top and a hole and a slot cut through.
tag_t boolean_body() {
  tag_t plate = kxfix::block(0, 0, 0, 40, 40, 10);
  EXPECT_EQ(UF_MODL_unite_bodies(plate, kxfix::cylinder(10, 10, 10, 8, 5)), 0);
  EXPECT_EQ(UF_MODL_unite_bodies(plate, kxfix::block(25, 5, 10, 10, 6, 4)), 0);
  EXPECT_EQ(UF_MODL_subtract_bodies(plate, kxfix::cylinder(30, 30, -1, 6, 12)), 0);
  EXPECT_EQ(UF_MODL_subtract_bodies(plate, kxfix::block(-1, 18, 4, 42, 4, 10)), 0);
  return plate;
}

// A pocketed block whose vertical pocket edges are rounded.
tag_t filleted_pocket() {
  tag_t b = kxfix::block(0, 0, 0, 50, 40, 20);
  EXPECT_EQ(UF_MODL_subtract_bodies(b, kxfix::block(10, 10, 8, 30, 20, 13)), 0);
  uf_list_p_t chosen = nullptr;
  UF_MODL_create_list(&chosen);
  for (tag_t e : kxfix::edges_of(b)) {
    double p[3], q[3];
    int n = 0;
    if (UF_MODL_ask_edge_verts(e, p, q, &n) != 0 || n != 2) continue;
    bool vertical = std::fabs(p[0] - q[0]) < 1e-9 && std::fabs(p[1] - q[1]) < 1e-9;
    bool inner = p[0] > 5 && p[0] < 45 && p[1] > 5 && p[1] < 35;
    if (vertical && inner) UF_MODL_put_list_item(chosen, e);
  }
  tag_t feat = NULL_TAG;
  char radius[] = "3.0";
  EXPECT_EQ(UF_MODL_create_blend(radius, chosen, 0, 0, 0, 0.01, &feat), 0);
  UF_MODL_delete_list(&chosen);
  return b;
}

// The Boolean body saved and opened again in a fresh session.
tag_t reopened_body() {
  static kxtest::TempDir dir;
  boolean_body();
  std::string path = dir.file("reopened.prt");
  EXPECT_EQ(UF_PART_save_as(path.c_str()), 0);
  kxtest::fresh_session("other.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t st;
  EXPECT_EQ(UF_PART_open(path.c_str(), &part, &st), 0);
  UF_PART_free_load_status(&st);
  UF_PART_set_display_part(part);
  auto solids = kxfix::solid_bodies_of_display_part();
  return solids.empty() ? NULL_TAG : solids.front();
}

tag_t step_model() {
  tag_t part = NULL_TAG;
  UF_PART_load_status_t st;
  EXPECT_EQ(UF_PART_open(model("screw.step").c_str(), &part, &st), 0);
  UF_PART_free_load_status(&st);
  auto solids = kxfix::solid_bodies_of_display_part();
  return solids.empty() ? NULL_TAG : solids.front();
}

struct BodyCase {
  const char* what;
  std::function<tag_t()> make;
};

const std::vector<BodyCase>& body_cases() {
  static const std::vector<BodyCase> cases = {
      {"block", block_body},           {"insert with pockets and a step", pocketed_insert},
      {"unite and subtract", boolean_body}, {"filleted pocket", filleted_pocket},
      {"reopened part", reopened_body}, {"imported STEP model", step_model},
  };
  return cases;
}

// ---- helpers

void outward_normal_at_middle(tag_t face, double n[3]) {
  double uv[4], param[2], p[3];
  ASSERT_EQ(UF_MODL_ask_face_uv_minmax(face, uv), 0);
  param[0] = (uv[0] + uv[1]) / 2;
  param[1] = (uv[2] + uv[3]) / 2;
  ASSERT_EQ(UF_MODL_ask_face_props(face, param, p, nullptr, nullptr, nullptr, nullptr, n, nullptr), 0);
}

// A point just outside the face along n lies outside the body, just inside
// lies inside: n is the outward side, independent of the face evaluator.
void expect_outward_by_containment(tag_t body, tag_t face, const double n[3], const std::string& what) {
  double uv[4], param[2], p[3];
  ASSERT_EQ(UF_MODL_ask_face_uv_minmax(face, uv), 0);
  param[0] = (uv[0] + uv[1]) / 2;
  param[1] = (uv[2] + uv[3]) / 2;
  ASSERT_EQ(UF_MODL_ask_face_props(face, param, p, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  int st = 0;
  double probe_in_face[3] = {p[0], p[1], p[2]};
  ASSERT_EQ(UF_MODL_ask_point_containment(probe_in_face, face, &st), 0);
  if (st != UF_MODL_POINT_INSIDE) return;   // the middle of the parameters lies in a hole
  double out[3], in[3];
  for (int i = 0; i < 3; ++i) {
    out[i] = p[i] + 0.05 * n[i];
    in[i] = p[i] - 0.05 * n[i];
  }
  ASSERT_EQ(UF_MODL_ask_point_containment(out, body, &st), 0);
  EXPECT_EQ(st, UF_MODL_POINT_OUTSIDE) << what;
  ASSERT_EQ(UF_MODL_ask_point_containment(in, body, &st), 0);
  EXPECT_EQ(st, UF_MODL_POINT_INSIDE) << what;
}

std::vector<tag_t> list_tags(uf_list_p_t list) {
  std::vector<tag_t> out;
  int n = 0;
  UF_MODL_ask_list_count(list, &n);
  for (int i = 0; i < n; ++i) {
    tag_t t = NULL_TAG;
    UF_MODL_ask_list_item(list, i, &t);
    out.push_back(t);
  }
  return out;
}

struct Ends {
  int count = 0;
  double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
};

// A closed edge (a full circle) reports no vertices; its one vertex is
// where its points start, and it starts and ends there.
Ends ends_of(tag_t edge) {
  Ends e;
  EXPECT_EQ(UF_MODL_ask_edge_verts(edge, e.p, e.q, &e.count), 0);
  if (e.count == 0) {
    int n = 0;
    double* pts = nullptr;
    EXPECT_EQ(UF_MODL_ask_curve_points(edge, 0.01, 0.1, 0.0, &n, &pts), 0);
    if (n > 0) {
      for (int i = 0; i < 3; ++i) e.p[i] = e.q[i] = pts[i];
      e.count = 2;
    }
    UF_free(pts);
  }
  return e;
}

bool same_point(const double a[3], const double b[3]) {
  return std::fabs(a[0] - b[0]) < 1e-5 && std::fabs(a[1] - b[1]) < 1e-5 && std::fabs(a[2] - b[2]) < 1e-5;
}

// A seam: the edge where a closed surface (a cylinder's side) meets itself;
// only its own face lies on both sides of it.
bool is_seam(tag_t edge) {
  uf_list_p_t faces = nullptr;
  EXPECT_EQ(UF_MODL_ask_edge_faces(edge, &faces), 0);
  int n = 0;
  UF_MODL_ask_list_count(faces, &n);
  UF_MODL_delete_list(&faces);
  return n == 1;
}

// Walks the loop: each edge must continue from the free end of the one
// before (not merely touch it), and the walk must close on the first edge;
// a seam, listed once though the loop runs along it twice, is crossed back.
bool connected_in_order(const std::vector<tag_t>& edges) {
  std::vector<Ends> e;
  for (tag_t t : edges) e.push_back(ends_of(t));
  std::vector<Ends> walked;
  for (const Ends& x : e)
    if (x.count == 2) walked.push_back(x);
  if (walked.size() != e.size()) return false;
  if (walked.size() == 1) return same_point(walked[0].p, walked[0].q);
  // The end shared with the next edge is where the walk leaves the first.
  double at[3];
  const Ends& first = walked[0];
  const Ends& second = walked[1];
  if (same_point(first.q, second.p) || same_point(first.q, second.q)) {
    for (int i = 0; i < 3; ++i) at[i] = first.q[i];
  } else if (same_point(first.p, second.p) || same_point(first.p, second.q)) {
    for (int i = 0; i < 3; ++i) at[i] = first.p[i];
  } else {
    return false;
  }
  const double* start = same_point(at, first.q) ? first.p : first.q;
  for (size_t k = 1; k < walked.size(); ++k) {
    const Ends& x = walked[k];
    if (k >= 2 && is_seam(edges[k - 2]) && !same_point(at, x.p) && !same_point(at, x.q)) {
      // back across the seam two edges before: on to its other end
      Ends seam = e[k - 2];
      const double* other = same_point(at, seam.p) ? seam.q : seam.p;
      for (int i = 0; i < 3; ++i) at[i] = other[i];
    }
    if (same_point(at, x.p)) {
      for (int i = 0; i < 3; ++i) at[i] = x.q[i];
    } else if (same_point(at, x.q)) {
      for (int i = 0; i < 3; ++i) at[i] = x.p[i];
    } else {
      return false;
    }
  }
  if (!same_point(at, start))
    for (tag_t t : edges)
      if (is_seam(t)) {
        // the walk ends at one end of a seam and the loop goes back along it
        Ends seam = ends_of(t);
        if ((same_point(at, seam.p) && same_point(start, seam.q)) ||
            (same_point(at, seam.q) && same_point(start, seam.p)))
          return true;
      }
  return same_point(at, start);
}

// ---- planar faces give their outward normal

TEST(FaceData, EveryPlanarFaceGivesItsOutwardNormalWithNormDirOne) {
  for (const auto& c : body_cases()) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t body = c.make();
    ASSERT_NE(body, NULL_TAG);
    int planar = 0;
    for (tag_t f : kxfix::faces_of(body)) {
      int type = 0, norm_dir = 0;
      double p[3], d[3], box[6], r, rd;
      ASSERT_EQ(UF_MODL_ask_face_data(f, &type, p, d, box, &r, &rd, &norm_dir), 0);
      if (type != UF_MODL_PLANAR_FACE) continue;
      ++planar;
      EXPECT_EQ(norm_dir, 1);
      double n[3];
      outward_normal_at_middle(f, n);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(d[i], n[i], 1e-9) << "face " << f;
      expect_outward_by_containment(body, f, d, std::string(c.what) + " face " + std::to_string(f));
    }
    EXPECT_GT(planar, 0);
  }
}

TEST(FaceData, CurvedFacesKeepTheSurfaceAxisAndTellTheSenseByTheFlag) {
  kxtest::fresh_session();
  tag_t body = boolean_body();
  // The boss is convex (outward normal = surface normal), the hole concave.
  int boss = 0, hole = 0;
  for (tag_t f : kxfix::faces_of(body)) {
    int type = 0, norm_dir = 0;
    double p[3], d[3], box[6], r, rd;
    ASSERT_EQ(UF_MODL_ask_face_data(f, &type, p, d, box, &r, &rd, &norm_dir), 0);
    if (type != UF_MODL_CYLINDRICAL_FACE) continue;
    EXPECT_NEAR(std::fabs(d[2]), 1.0, 1e-9);
    if (std::fabs(r - 4) < 1e-6) boss += norm_dir == 1;
    if (std::fabs(r - 3) < 1e-6) hole += norm_dir == -1;
  }
  EXPECT_EQ(boss, 1);
  EXPECT_GE(hole, 1);
}

// ---- loops in connected order

TEST(FaceLoops, EveryLoopIsConnectedInOrderAndEveryEdgeComesOnce) {
  for (const auto& c : body_cases()) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t body = c.make();
    ASSERT_NE(body, NULL_TAG);
    for (tag_t f : kxfix::faces_of(body)) {
      uf_loop_p_t loops = nullptr;
      ASSERT_EQ(UF_MODL_ask_face_loops(f, &loops), 0);
      int n = 0;
      UF_MODL_ask_loop_list_count(loops, &n);
      std::vector<tag_t> all;
      for (int i = 0; i < n; ++i) {
        int type = 0;
        uf_list_p_t edges = nullptr;
        ASSERT_EQ(UF_MODL_ask_loop_list_item(loops, i, &type, &edges), 0);
        EXPECT_EQ(type, i == 0 ? UF_MODL_LOOP_PERIPHERAL : UF_MODL_LOOP_HOLE) << "face " << f;
        std::vector<tag_t> loop = list_tags(edges);
        EXPECT_FALSE(loop.empty());
        EXPECT_TRUE(connected_in_order(loop)) << "face " << f << " loop " << i;
        all.insert(all.end(), loop.begin(), loop.end());
      }
      UF_MODL_delete_loop_list(&loops);
      // Each edge once, and exactly the edges that bound the face.
      std::set<tag_t> unique(all.begin(), all.end());
      EXPECT_EQ(unique.size(), all.size()) << "face " << f;
      std::set<tag_t> bounding;
      for (tag_t e : kxfix::edges_of(body)) {
        uf_list_p_t faces = nullptr;
        ASSERT_EQ(UF_MODL_ask_edge_faces(e, &faces), 0);
        for (tag_t g : list_tags(faces))
          if (g == f) bounding.insert(e);
        UF_MODL_delete_list(&faces);
      }
      EXPECT_EQ(unique, bounding) << "face " << f;
      // The face's edge list is the loops' edges in the same order.
      uf_list_p_t fe = nullptr;
      ASSERT_EQ(UF_MODL_ask_face_edges(f, &fe), 0);
      EXPECT_EQ(list_tags(fe), all) << "face " << f;
      UF_MODL_delete_list(&fe);
    }
  }
}

TEST(FaceLoops, TheOuterLoopOfAPocketedTopEnclosesItsHoles) {
  kxtest::fresh_session();
  tag_t insert = pocketed_insert();
  tag_t top = kxfix::face_facing(insert, 0, 0, 1);
  uf_loop_p_t loops = nullptr;
  ASSERT_EQ(UF_MODL_ask_face_loops(top, &loops), 0);
  int n = 0;
  UF_MODL_ask_loop_list_count(loops, &n);
  ASSERT_EQ(n, 3);
  double outer_box[6] = {1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
  for (int i = 0; i < n; ++i) {
    int type = 0;
    uf_list_p_t edges = nullptr;
    ASSERT_EQ(UF_MODL_ask_loop_list_item(loops, i, &type, &edges), 0);
    for (tag_t e : list_tags(edges)) {
      Ends x = ends_of(e);
      for (const double* v : {x.p, x.q}) {
        if (i == 0) {
          for (int k = 0; k < 3; ++k) {
            outer_box[k] = std::min(outer_box[k], v[k]);
            outer_box[3 + k] = std::max(outer_box[3 + k], v[k]);
          }
        } else {
          EXPECT_GT(v[0], outer_box[0]);
          EXPECT_LT(v[0], outer_box[3]);
          EXPECT_GT(v[1], outer_box[1]);
          EXPECT_LT(v[1], outer_box[4]);
        }
      }
    }
  }
  UF_MODL_delete_loop_list(&loops);
}

}  // namespace
