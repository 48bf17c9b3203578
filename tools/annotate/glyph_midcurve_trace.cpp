/* Single-stroke centre curves of engraved lettering: the user box-selects
   the faces of the lettering (or the slot bottoms) and the command builds,
   for every slot, lines and splines in the middle between its opposite walls
   (glyph_midcurves.h). Around that a small kit of curve tools tidies the
   result: a line through two points, extending or shortening a curve end
   and trimming one curve to another (both by picks in the graphics window
   while the dialog is open), offsetting a curve in its plane, deleting
   curves, hiding the lettered solids and undo.

   Everything made goes to the work layer in the colour of CTOL_2. Dialog
   state: temp\glyph_midcurve_trace.dat (40 bytes). Fixed texts, no catalogue.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's). */
#define UF_CALL_SOURCE "glyph_midcurve_trace"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "annotate.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "glyph_midcurve_trace_dlg_items.h"
#include "glyph_midcurves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

// Keeps the item names in this code short: I(REAL_0) becomes GLYPH_MIDCURVE_TRACE_REAL_0.
#define I(id) GLYPH_MIDCURVE_TRACE_##id

namespace {

using namespace glyph_vec;
typedef glyph_v3 V3;

/* The remembered values, laid out as the state file holds them. */
struct glyph_midcurve_trace_state {
  int single_text_color;        /* CTOL_2 */
  int close_site_retract_font;  /* TOGGLE_4 */
  int ori_offset_line_keep;     /* TOGGLE_10 */
  // Three 4-byte integers end at byte 12. This fourth one fills up to 16, where the first double
  // starts, so the record has no hidden gap.
  int padding;
  double kz_depth;              /* REAL_0 */
  double extend_len;            /* REAL_8 */
  double offset_dist;           /* REAL_9 */
};
// The record goes to disk as raw bytes, so its layout is fixed at compile time: four integers make
// 16 bytes and three doubles 24, together 40. A new or reordered member changes what an existing
// state file means.
static_assert(offsetof(glyph_midcurve_trace_state, kz_depth) == 16, "");
static_assert(sizeof(glyph_midcurve_trace_state) == 40, "");

#define S glyph_midcurve_trace_state
// Wide enough to put no practical limit on the three real fields. Limits that matter, such as the
// shortest offset, are checked by the tool that uses the value.
const double kBig = 1e9;
/* item | record, member | range lo, hi | fallback | flags */
const MY_dlg_field kFields[] = {
    MY_INT_FIELD(I(CTOL_2), S, single_text_color, 1, 216, 212, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_4), S, close_site_retract_font, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_10), S, ori_offset_line_keep, 0, 0),
    MY_REAL_FIELD(I(REAL_0), S, kz_depth, -kBig, kBig, 1.0, 0),
    MY_REAL_FIELD(I(REAL_8), S, extend_len, -kBig, kBig, 0.2, 0),
    MY_REAL_FIELD(I(REAL_9), S, offset_dist, -kBig, kBig, 0.2, 0),
};
#undef S

/* The run: the dialog, the faces of the last pick and the build's records,
   the curve tool pressed last and a trim's first pick. */
struct trace_run {
  glyph_midcurve_trace_state s{};
  MY_dlg_record record{};
  int dialog_id = 0;
  std::vector<tag_t> faces;
  std::vector<glyph_face_record> results;
  // Number of the last pressed button of TOOL_7. curve_pick_cb reads it to decide what a pick in
  // the graphics window means; 1, 3 and 4 are the values it acts on.
  int tool = 0;
  tag_t pending = NULL_TAG;
  // Where the first curve was clicked. It is kept until the second pick because the click, not the
  // curve alone, tells which side of the crossing stays.
  V3 pending_pick{};
};

// One global instance, because the callbacks get no pointer to the run. ufusr resets it at each
// start.
trace_run s_run;

// Same values as the fallbacks in kFields, so change both together. The initialiser is positional
// and its fourth entry is the padding.
void set_defaults(MY_dialog *) {
  s_run.s = glyph_midcurve_trace_state{212, 0, 0, 0, 1.0, 0.2, 0.2};
}

// Values are read live from the open dialog, not from s_run.s, so a tool sees what the user has
// just typed. dialog_id must already be set, which open_step does.
int ask_int(const char *item) { return MY_dlg_ask_int(UF_CALL_SOURCE, s_run.dialog_id, item); }
double ask_real(const char *item) { return MY_dlg_ask_real(UF_CALL_SOURCE, s_run.dialog_id, item); }

// Sets a visible undo mark, the kind that button 7 rolls back to. Call it before the first change
// of a step, or undo will take back the step before as well.
void mark() {
  UF_UNDO_mark_id_t id = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &id));
}

/* ---- Vectors and the screen plane ------------------------------------------------------ */

double dist(const V3 &a, const V3 &b) { return MY_point_dist(a.data(), b.data()); }
/* A unit vector, or false after the frame's message. */
bool unit(const V3 &v, V3 *u) { return MY_unit_vector(v.data(), u->data()) != 0; }
bool same(const V3 &a, const V3 &b, double tol) { return MY_same_point_in_tol(a.data(), b.data(), tol) != 0; }

/* The viewing direction of the work view; false when it cannot be read. */
bool view_direction(V3 *z) {
  // The matrix is stored row by row. Its third row, m[6] to m[8], is the view's Z axis, which
  // stands perpendicular to the screen.
  double m[9];
  if (UF_CALL(uc6433("", m)) != 0) return false;
  *z = {m[6], m[7], m[8]};
  return true;
}

/* The point carried along the viewing direction into the plane through the
   origin across it. */
V3 to_screen_plane(const V3 &p) {
  // World Z stays in use when the view cannot be read. With Z as direction, the point (3, 4, 7)
  // becomes (3, 4, 0).
  V3 z{0, 0, 1};
  view_direction(&z);
  const double origin[3] = {0, 0, 0};
  V3 out = p;
  line_plane_cross_point(p.data(), z.data(), origin, z.data(), out.data());
  return out;
}

// Distance as the user sees it, without depth. A pick position can lie far in front of or behind
// the curve, so a plain 3D distance could choose the wrong end.
double screen_distance(const V3 &a, const V3 &b) { return dist(to_screen_plane(a), to_screen_plane(b)); }

/* ---- Curves as point lists ------------------------------------------------------------------- */

int curve_type(tag_t curve) {
  // A failed query gives 0, which the callers treat as a type they do not handle.
  int type = 0, subtype = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(curve, &type, &subtype)) != 0) return 0;
  return type;
}

// Reads the points the spline is defined by, not points sampled along it. Degree and periodicity
// are handed back so that edit_spline can write them unchanged. The list is empty on failure, so
// callers test its size first.
std::vector<V3> spline_points(tag_t spline, int *degree, int *periodic) {
  std::vector<V3> out;
  int n = 0;
  UF_CURVE_pt_slope_crvatr_t *pts = nullptr;
  double *params = nullptr;
  if (UF_CALL(UF_CURVE_ask_spline_thru_pts(spline, degree, periodic, &n, &pts, &params)) != 0) return out;
  for (int i = 0; i < n; ++i) out.push_back({pts[i].point[0], pts[i].point[1], pts[i].point[2]});
  if (pts) UF_free(pts);
  if (params) UF_free(params);
  return out;
}

// Redefines the spline in place, so its tag stays valid for the build records and for a pending
// pick. Only positions are passed on; slopes and curvatures at the points are not.
bool edit_spline(tag_t spline, int degree, int periodic, const std::vector<V3> &points) {
  std::vector<UF_CURVE_pt_slope_crvatr_t> pts(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    std::memset(&pts[i], 0, sizeof pts[i]);
    for (int k = 0; k < 3; ++k) pts[i].point[k] = points[i][k];
    pts[i].slope_type = pts[i].crvatr_type = -1;
  }
  // NULL leaves the parameters to NX. The final 1 stores the defining points with the spline,
  // which spline_points needs when the curve is edited again.
  return UF_CALL(UF_CURVE_edit_spline_thru_pts(spline, degree, periodic, static_cast<int>(pts.size()), pts.data(),
                                               NULL, 1)) == 0;
}

tag_t new_spline(const std::vector<V3> &points) {
  std::vector<UF_CURVE_pt_slope_crvatr_t> pts(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    std::memset(&pts[i], 0, sizeof pts[i]);
    for (int k = 0; k < 3; ++k) pts[i].point[k] = points[i][k];
    pts[i].slope_type = pts[i].crvatr_type = -1;
  }
  tag_t spline = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_spline_thru_pts(3, 0, static_cast<int>(pts.size()), pts.data(), NULL, 1, &spline)) != 0)
    return NULL_TAG;
  return spline;
}

/* A curve or edge turned into points at chordal tolerance 0.02. */
std::vector<V3> curve_to_point_list(tag_t curve) {
  std::vector<V3> out;
  int n = 0;
  double *pts = nullptr;
  if (UF_CALL(UF_MODL_ask_curve_points(curve, 0.02, 0, 0, &n, &pts)) != 0) return out;
  // The coordinates come as one flat array, three doubles per point.
  for (int i = 0; i < n; ++i) out.push_back({pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]});
  if (pts) UF_free(pts);
  return out;
}

bool line_points(tag_t line, V3 *a, V3 *b) {
  UF_CURVE_line_t l;
  if (UF_CALL(UF_CURVE_ask_line_data(line, &l)) != 0) return false;
  *a = {l.start_point[0], l.start_point[1], l.start_point[2]};
  *b = {l.end_point[0], l.end_point[1], l.end_point[2]};
  return true;
}

// Both ends are always written, so a caller that moves one end must pass the other unchanged.
bool set_line(tag_t line, const V3 &a, const V3 &b) {
  UF_CURVE_line_t l;
  for (int k = 0; k < 3; ++k) l.start_point[k] = a[k], l.end_point[k] = b[k];
  return UF_CALL(UF_CURVE_edit_line_data(line, &l)) == 0;
}

/* The points of a curve for the trim: a line's two, a spline densified. */
std::vector<V3> trim_points(tag_t curve) {
  // A line yields a single segment, so a crossing on it always has segment index 1.
  V3 a{}, b{};
  if (curve_type(curve) == UF_line_type) {
    if (line_points(curve, &a, &b)) return {a, b};
    return {};
  }
  return curve_to_point_list(curve);
}

/* 1 when the pick lies nearer the curve's start than its end (on the screen). */
int curve_end_nearer_pick(const V3 &pick, tag_t curve) {
  V3 a{}, b{};
  const int type = curve_type(curve);
  if (type == UF_line_type) {
    if (!line_points(curve, &a, &b)) return 0;
  } else if (type == UF_spline_type) {
    int degree = 3, periodic = 0;
    std::vector<V3> p = spline_points(curve, &degree, &periodic);
    if (p.empty()) return 0;
    a = p.front(), b = p.back();
  } else {
    uc1601("无法识别的曲线类型!", 1);
    return 0;
  }
  // Returns 0 for the far end, for a tie and for a curve that could not be read. Callers therefore
  // take the curve's end unless the start is clearly nearer.
  return screen_distance(a, pick) < screen_distance(b, pick) ? 1 : 0;
}

/* ---- Extend and shorten ------------------------------------------------------------------------- */

void extend_curve_end(const V3 &pick, tag_t curve) {
  // The sign chooses the action: a positive length extends the curve and a negative one shortens
  // it. Anything within 0.01 of zero is refused before an undo mark is set.
  const double c = ask_real(I(REAL_8));
  if (std::fabs(c) <= 0.01) {
    uc1601("延伸长度太短, 请修改延伸长度!", 1);
    return;
  }
  mark();
  const bool at_start = curve_end_nearer_pick(pick, curve) == 1;
  const int type = curve_type(curve);
  if (type == UF_line_type) {
    V3 a{}, b{}, d{};
    if (!line_points(curve, &a, &b)) return;
    // Without this test the moved end would pass the other one and the line would turn round: a
    // line of length 5 with c = -6 would end 1 beyond its fixed end.
    if (c < 0 && dist(a, b) < -c) {
      uc1601("延伸的负长度大于线长, 不可以伸延!", 1);
      return;
    }
    // d points outwards from the chosen end, so one formula serves both signs: c = 2 moves the end
    // out by 2, c = -2 pulls it in by 2.
    if (at_start) {
      if (!unit(sub(a, b), &d)) return;
      a = add(a, mul(d, c));
    } else {
      if (!unit(sub(b, a), &d)) return;
      b = add(b, mul(d, c));
    }
    set_line(curve, a, b);
    return;
  }
  if (type != UF_spline_type) return;
  int degree = 3, periodic = 0;
  std::vector<V3> def = spline_points(curve, &degree, &periodic);
  // Two lists with different jobs: def is what gets edited, while dense follows the real shape and
  // supplies the end direction and the arc length.
  std::vector<V3> dense = curve_to_point_list(curve);
  if (def.size() < 2 || dense.size() < 2) return;
  if (c > 0) {
    V3 d{};
    if (at_start) {
      // The last short chord of the dense list stands in for the tangent. The defining points may
      // lie too far apart for that.
      if (!unit(sub(dense[0], dense[1]), &d)) return;
      // A point is added beyond the end and the old end point stays, so the spline still passes
      // through all its former points.
      def.insert(def.begin(), add(def.front(), mul(d, c)));
    } else {
      if (!unit(sub(dense.back(), dense[dense.size() - 2]), &d)) return;
      def.push_back(add(def.back(), mul(d, c)));
    }
    edit_spline(curve, degree, periodic, def);
    return;
  }
  // Shortening: the point at arc length |c| from that end.
  if (!at_start) std::reverse(dense.begin(), dense.end());
  double sum = 0;
  V3 cut{};
  bool found = false;
  for (size_t i = 1; i < dense.size() && !found; ++i) {
    const double len = dist(dense[i - 1], dense[i]);
    // With segments of length 2 and c = -3, the first gives sum = 2. The second would reach 4, so
    // the cut lies 1 past dense[1].
    if (sum + len > -c) {
      V3 d{};
      if (!unit(sub(dense[i], dense[i - 1]), &d)) return;
      cut = add(dense[i - 1], mul(d, -c - sum));
      found = true;
    }
    sum += len;
  }
  // The walk reached the far end without passing |c|, so nothing would be left of the curve.
  if (!found) {
    uc1601("延伸的负长度大于线长, 不可以伸延!", 1);
    return;
  }
  // The defining point closest to the cut is moved onto it and becomes the new end. Those beyond
  // it are dropped.
  size_t nearest = 0;
  for (size_t i = 1; i < def.size(); ++i)
    if (dist(def[i], cut) < dist(def[nearest], cut)) nearest = i;
  if (at_start) {
    // Keeps at least two defining points. With six points and nearest = 2, def[2] becomes the cut
    // and the first two go, leaving four.
    if (nearest == def.size() - 1) --nearest;
    def[nearest] = cut;
    def.erase(def.begin(), def.begin() + static_cast<long>(nearest));
  } else {
    if (nearest == 0) nearest = 1;
    def[nearest] = cut;
    def.resize(nearest + 1);
  }
  edit_spline(curve, degree, periodic, def);
}

/* ---- Offset ------------------------------------------------------------------------------------------ */

/* The face normal of a picked centre curve or slot edge of the last build. */
bool build_face_normal(tag_t object, V3 *normal) {
  // An object matches either as the slot edge itself or as the curve recorded for that edge. The
  // NULL_TAG test skips edges that have no curve.
  for (const glyph_face_record &rec : s_run.results)
    for (const glyph_loop &loop : rec.loops)
      for (const outline_edge_record &e : loop.edges)
        if (e.edge == object || (e.curve != NULL_TAG && e.curve == object)) {
          *normal = rec.normal;
          return true;
        }
  return false;
}

bool wcs_z(V3 *z) {
  tag_t wcs = NULL_TAG, matrix = NULL_TAG;
  double origin[3], m[9];
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0 ||
      UF_CALL(UF_CSYS_ask_matrix_values(matrix, m)) != 0)
    return false;
  *z = {m[6], m[7], m[8]};
  return true;
}

// Takes the dot product of two unit vectors and tells whether they are parallel or opposite. The
// 0.001 corresponds to an angle of about 2.6 degrees.
bool near_one(double v) { return std::fabs(std::fabs(v) - 1) <= 0.001; }

/* The plane of a curve from its points; false after the message. */
bool own_plane(const std::vector<V3> &p, V3 *normal) {
  const char *none = "没有找到曲线的法向.";
  const size_t n = p.size();
  if (n < 3) {
    uc1601(none, 1);
    return false;
  }
  V3 g1{}, g2{};
  const bool closed = same(p[0], p[n - 1], 0.02);
  if (closed && n <= 3) {
    uc1601(none, 1);
    return false;
  }
  // Three points spread over the curve give two directions from base. An open list of 9 uses
  // points 4, 0 and 8; a closed list of 10 uses 0, 3 and 6, since its first and last points
  // coincide.
  const V3 base = closed ? p[0] : p[n / 2];
  const V3 t1 = closed ? p[n / 3] : p[0], t2 = closed ? p[2 * (n / 3)] : p[n - 1];
  bool ok = unit_vector_quiet(sub(t1, base).data(), g1.data()) && unit_vector_quiet(sub(t2, base).data(), g2.data());
  // Runs only while the two directions are missing or parallel, and tries each inner point in turn
  // as the base.
  for (size_t i = 1; i + 1 < n && (!ok || near_one(dot(g1, g2))); ++i)
    ok = unit_vector_quiet(sub(p[0], p[i]).data(), g1.data()) &&
         unit_vector_quiet(sub(p[n - 1], p[i]).data(), g2.data());
  // A straight run of points defines no plane. Otherwise the sign of the normal depends on the
  // point order, so the caller has to settle the side itself.
  if (!ok || near_one(dot(g1, g2))) {
    uc1601(none, 1);
    return false;
  }
  return unit(cross(g1, g2), normal);
}

/* A picked line, spline or solid edge: false on Back, Cancel or nothing. */
bool pick_offset_curve(tag_t *object) {
  UF_UI_mask_t mask[3] = {{UF_line_type, 0, 0}, {UF_spline_type, 0, 0},
                          {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_EDGE}};
  UF_UI_selection_options_t options = {3, mask, UF_UI_SEL_SCOPE_WORK_PART};
  int response = 0;
  double cursor[3];
  tag_t view = NULL_TAG;
  *object = NULL_TAG;
  if (UF_CALL(UF_UI_select_single("请选择要偏置的线.", &options, &response, object, cursor, &view)) != 0) return false;
  if (response != UF_UI_OBJECT_SELECTED && response != UF_UI_OBJECT_SELECTED_BY_NAME) return false;
  if (*object == NULL_TAG) return false;
  // The selection leaves the object highlighted, so that is switched off here.
  UF_CALL(UF_DISP_set_highlight(*object, 0));
  return true;
}

void colour(tag_t object) {
  if (object != NULL_TAG) UF_CALL(UF_OBJ_set_color(object, ask_int(I(CTOL_2))));
}

void offset_picked_curves() {
  const double b = ask_real(I(REAL_9));
  const int keep = ask_int(I(TOGGLE_10));
  if (std::fabs(b) <= 0.01) {
    uc1601("偏置距离太短, 请修改偏置距离!", 1);
    return;
  }
  if (b < 0) {
    uc1601("偏置距离只可以是正数, 请修改偏置距离!", 1);
    return;
  }
  // Lives outside the loop on purpose: once a curve of the last build has supplied a face normal,
  // later picks that are not in the records use the same plane.
  bool have_face = false;
  V3 face_normal{0, 0, 1};
  for (;;) {
    // Each pass sets its own mark, so offsets made in one go can be undone one at a time.
    mark();
    tag_t object = NULL_TAG;
    if (!pick_offset_curve(&object)) return;
    double side_point[3] = {0, 0, 0};
    int method = 1;
    if (uc1616("请选择偏置方向的大至位置。", &method, 0, side_point) != UF_UI_POINT_GIVEN) return;
    const V3 side_at = {side_point[0], side_point[1], side_point[2]};
    V3 n{};
    if (build_face_normal(object, &n)) {
      have_face = true;
      face_normal = n;
    }
    const int type = curve_type(object);
    int edge_type = 0;
    // Edges report the solid type, so whether one is straight needs the separate query below.
    const bool edge = type == UF_solid_type;
    if (edge) UF_CALL(UF_MODL_ask_edge_type(object, &edge_type));
    if (type == UF_line_type || (edge && edge_type == UF_MODL_LINEAR_EDGE)) {
      V3 normal = face_normal;
      // A straight line has no plane of its own. Without a face normal it is offset in the XY
      // plane of the WCS.
      if (!have_face && !wcs_z(&normal)) return;
      V3 a{}, e{}, d{}, s{};
      if (type == UF_line_type) {
        if (!line_points(object, &a, &e)) continue;
      } else {
        double p1[3], p2[3];
        int verts = 0;
        if (UF_CALL(UF_MODL_ask_edge_verts(object, p1, p2, &verts)) != 0) continue;
        a = {p1[0], p1[1], p1[2]}, e = {p2[0], p2[1], p2[2]};
      }
      if (!unit(sub(e, a), &d) || !unit(cross(d, normal), &s)) return;
      // Turns the sideways direction towards the click. A line along +X with normal +Z gives s =
      // (0, -1, 0); a click 3 above it gives -3, so s flips and b = 0.2 puts the copy at y = 0.2.
      if (dot(s, sub(side_at, a)) < 0) s = mul(s, -1);
      UF_CURVE_line_t l;
      for (int k = 0; k < 3; ++k) l.start_point[k] = a[k] + b * s[k], l.end_point[k] = e[k] + b * s[k];
      tag_t line = NULL_TAG;
      if (UF_CALL(UF_CURVE_create_line(&l, &line)) == 0) colour(line);
      // Only a free curve is removed when the original is not to be kept. An edge belongs to its
      // solid and stays.
      if (!keep && type == UF_line_type) UF_CALL(UF_OBJ_delete_object(object));
      continue;
    }
    if (type != UF_spline_type && !edge) continue;
    int degree = 3, periodic = 0;
    // A spline is offset through its defining points, while an edge has none to ask for and is
    // sampled instead.
    std::vector<V3> p = type == UF_spline_type ? spline_points(object, &degree, &periodic) : curve_to_point_list(object);
    V3 normal = face_normal;
    if (!have_face && !own_plane(p, &normal)) return;
    if (p.size() < 2) continue;
    size_t h = 0;
    for (size_t i = 1; i < p.size(); ++i)
      if (screen_distance(p[i], side_at) < screen_distance(p[h], side_at)) h = i;
    // The side is judged on the chord from p[h - 1] to p[h], so the index must be at least 1.
    if (h == 0) h = 1;
    V3 d{}, s{};
    if (!unit(sub(p[h], p[h - 1]), &d) || !unit(cross(d, normal), &s)) return;
    // The normal is flipped rather than s, because every point below derives its own sideways
    // direction from the normal. One flip moves them all to the same side.
    if (dot(s, sub(to_screen_plane(side_at), to_screen_plane(p[h]))) < 0) normal = mul(normal, -1);
    std::vector<V3> moved(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
      // Inner points take the direction between their two neighbours, and the two end points that
      // of their only chord.
      const V3 t = i == 0 ? sub(p[1], p[0]) : i + 1 == p.size() ? sub(p[i], p[i - 1]) : sub(p[i + 1], p[i - 1]);
      V3 tu{}, m{};
      if (!unit(t, &tu) || !unit(cross(tu, normal), &m)) return;
      moved[i] = add(p[i], mul(m, b));
    }
    colour(new_spline(moved));
    if (!keep && !edge) UF_CALL(UF_OBJ_delete_object(object));
  }
}

/* ---- Trim ------------------------------------------------------------------------------------------ */

/* 1 keeps the part of the list before the crossing x (at segment end i), 0
   the part after it, by the side of x the curve was picked on. */
int keep_start_side(const std::vector<V3> &list, size_t i, const V3 &x, const V3 &pick) {
  // With the crossing on an end point there is nothing to choose: the only part with any length is
  // the one on the other side.
  if (same(x, list.front(), 0.02)) return 0;
  if (same(x, list.back(), 0.02)) return 1;
  // A reference on the start side of x. The point one further back is preferred because list[i -
  // 1] may nearly coincide with x and give no usable direction.
  const V3 r = i >= 2 ? list[i - 2] : list[i - 1];
  const V3 rp = to_screen_plane(r), xp = to_screen_plane(x), pp = to_screen_plane(pick);
  // Positive when pick and reference lie on the same side of x. On a line from 0 to 10 with x = 4,
  // a pick at 1 gives (-4)(-3) = 12 and keeps 0 to 4; a pick at 8 gives -16 and keeps 4 to 10.
  return dot(sub(rp, xp), sub(pp, xp)) > 0 ? 1 : 0;
}

void trim_spline_at(tag_t spline, bool keep_start, const V3 &x) {
  int degree = 3, periodic = 0;
  std::vector<V3> def = spline_points(spline, &degree, &periodic);
  if (def.size() < 2) {
    uc1601("没有找到对应的曲线位置, 请报错给岚拓自动化.", 1);
    return;
  }
  size_t nearest = 0;
  for (size_t i = 1; i < def.size(); ++i)
    if (dist(def[i], x) < dist(def[nearest], x)) nearest = i;
  if (keep_start) {
    // At least two points must remain, so the start point itself is never the one replaced when
    // the start side is kept.
    if (nearest == 0) nearest = 1;
    def[nearest] = x;
    def.resize(nearest + 1);
  } else {
    if (nearest == def.size() - 1) --nearest;
    def[nearest] = x;
    def.erase(def.begin(), def.begin() + static_cast<long>(nearest));
  }
  edit_spline(spline, degree, periodic, def);
}

void add_spline_end_point(tag_t spline, bool at_start, const V3 &x) {
  int degree = 3, periodic = 0;
  std::vector<V3> def = spline_points(spline, &degree, &periodic);
  // When x already lies on an end, a further point there would only double an existing one, so the
  // spline is left alone.
  if (def.empty() || same(x, def.front(), 0.02) || same(x, def.back(), 0.02)) return;
  if (at_start)
    def.insert(def.begin(), x);
  else
    def.push_back(x);
  edit_spline(spline, degree, periodic, def);
}

// Used for searching only; the real curve is later extended just as far as the crossing. The end
// point is moved 3000 along its last segment, not added, so the number of segments stays the same.
std::vector<V3> copy_extended_point_list(const std::vector<V3> &list, bool at_start) {
  if (list.size() < 2) return {};
  std::vector<V3> copy = list;
  V3 d{};
  if (at_start) {
    if (unit(sub(copy[0], copy[1]), &d)) copy[0] = add(copy[0], mul(d, 3000));
  } else {
    if (unit(sub(copy.back(), copy[copy.size() - 2]), &d)) copy.back() = add(copy.back(), mul(d, 3000));
  }
  return copy;
}

/* The first crossing of a's segments with b's: the point and the index of
   a's segment end. */
bool first_crossing(const std::vector<V3> &a, const std::vector<V3> &b, V3 *x, size_t *ai, size_t *bj) {
  // First means first in the order of a's segments, not nearest to a pick. Both indices name the
  // end point of a segment and so are at least 1.
  for (size_t i = 1; i < a.size(); ++i)
    for (size_t j = 1; j < b.size(); ++j)
      if (segment_cross_point(a[i - 1], a[i], b[j - 1], b[j], x)) {
        *ai = i, *bj = j;
        return true;
      }
  return false;
}

/* Cuts a curve at x keeping the side it was picked on. */
void trim_at(tag_t curve, const std::vector<V3> &list, size_t i, const V3 &x, const V3 &pick) {
  // list has to be the points as read before the curve was changed, since i counts its segments.
  const int keep_start = keep_start_side(list, i, x, pick);
  if (curve_type(curve) == UF_line_type) {
    if (keep_start)
      set_line(curve, list.front(), x);
    else
      set_line(curve, x, list.back());
  } else {
    trim_spline_at(curve, keep_start != 0, x);
  }
}

/* Extends a curve at one end to x. */
void extend_to(tag_t curve, const std::vector<V3> &list, bool at_start, const V3 &x) {
  if (curve_type(curve) == UF_line_type) {
    if (at_start)
      set_line(curve, x, list.back());
    else
      set_line(curve, list.front(), x);
  } else {
    add_spline_end_point(curve, at_start, x);
  }
}

void trim_curve_to_boundary(const V3 &t_pick, tag_t a_curve, tag_t b_curve, const V3 &u_pick, bool both) {
  // Both lists are read once, before any edit, so trimming one curve does not disturb the data
  // used for the other.
  const std::vector<V3> a = trim_points(a_curve), b = trim_points(b_curve);
  if (a.size() < 2 || b.size() < 2) return;
  V3 x{};
  size_t ai = 0, bj = 0;
  const bool crossing = first_crossing(a, b, &x, &ai, &bj);
  // Set after the first search and ahead of every edit, so one undo takes back the changes to both
  // curves.
  mark();
  if (crossing) {
    trim_at(a_curve, a, ai, x, t_pick);
    if (both) trim_at(b_curve, b, bj, x, u_pick);
    return;
  }
  // One curve extended against the other as it is.
  const struct {
    bool a_extended;
    bool at_start;
  } singles[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  // The first extension that meets the other curve wins. a's start and end are tried before b's.
  for (const auto &c : singles) {
    const std::vector<V3> ext = copy_extended_point_list(c.a_extended ? a : b, c.at_start);
    const std::vector<V3> &other = c.a_extended ? b : a;
    if (ext.empty() || !first_crossing(ext, other, &x, &ai, &bj)) continue;
    if (c.a_extended) {
      extend_to(a_curve, a, c.at_start, x);
      if (both) trim_at(b_curve, b, bj, x, u_pick);
    } else {
      extend_to(b_curve, b, c.at_start, x);
      // Here the extended copy of b was the first list in the search, so the second index, bj,
      // refers to a's segments.
      trim_at(a_curve, a, bj, x, t_pick);
    }
    return;
  }
  // Reached when extending one curve is not enough, as with two sides of an open corner. Each pair
  // holds the end of a and the end of b to extend. If no pair meets, neither curve is changed.
  const bool pairs[4][2] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const auto &p : pairs) {
    const std::vector<V3> ea = copy_extended_point_list(a, p[0]), eb = copy_extended_point_list(b, p[1]);
    if (ea.empty() || eb.empty() || !first_crossing(ea, eb, &x, &ai, &bj)) continue;
    extend_to(a_curve, a, p[0], x);
    if (both) extend_to(b_curve, b, p[1], x);
    return;
  }
}

/* ---- Small tools ------------------------------------------------------------------------------------- */

void create_line_by_two_points() {
  const int c = ask_int(I(CTOL_2));
  for (;;) {
    mark();
    double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
    int method = 5;
    if (uc1616("请选择线段的起始点。", &method, 0, a) != UF_UI_POINT_GIVEN) return;
    // uc1616 takes the method by address and may change it, so it is set again before the second
    // prompt.
    method = 5;
    if (uc1616("请选择线段的结束点。", &method, 0, b) != UF_UI_POINT_GIVEN) return;
    UF_CURVE_line_t l;
    for (int k = 0; k < 3; ++k) l.start_point[k] = a[k], l.end_point[k] = b[k];
    tag_t line = NULL_TAG;
    if (UF_CALL(UF_CURVE_create_line(&l, &line)) == 0) UF_CALL(UF_OBJ_set_color(line, c));
  }
}

void delete_picked_curves() {
  tag_t *curves = nullptr;
  int count = 0;
  if (MY_select_curves("请选择要删除的线.", &curves, &count) && count > 0)
    UF_CALL(UF_OBJ_delete_array_of_objects(count, curves, NULL));
  // Released here whatever the outcome of the pick or the deletion.
  if (curves) UF_free(curves);
}

void toggle_lettered_solids() {
  if (s_run.faces.empty()) {
    uc1601("没有选面, 不能隐藏实体.", 1);
    return;
  }
  std::vector<tag_t> bodies;
  for (tag_t face : s_run.faces) {
    tag_t body = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_face_body(face, &body)) != 0 || body == NULL_TAG) continue;
    // Many picked faces share a body, so each body is listed once, and at most 500 are taken.
    if (std::find(bodies.begin(), bodies.end(), body) == bodies.end() && bodies.size() < 500) bodies.push_back(body);
  }
  if (bodies.empty()) return;
  UF_OBJ_disp_props_t props;
  std::memset(&props, 0, sizeof props);
  if (UF_CALL(UF_OBJ_ask_display_properties(bodies[0], &props)) != 0) return;
  // The first body decides for all of them, so a mixed set ends up uniform: if it is hidden and
  // the others are shown, all become shown.
  const int status = props.blank_status == UF_OBJ_BLANKED ? UF_OBJ_NOT_BLANKED : UF_OBJ_BLANKED;
  for (tag_t body : bodies) UF_CALL(UF_OBJ_set_blank_status(body, status));
}

/* ---- Callbacks ---------------------------------------------------------------------------------------- */

int curve_pick_cb(int, tag_p_t, int, tag_p_t, void *, UF_UI_selection_p_t select) {
  // Paired with UF_terminate at the end. The one exit before that is the one where initialising
  // failed.
  if (UF_initialize() != 0) return UF_UI_CB_CONTINUE_DIALOG;
  int count = 0;
  tag_t *objects = nullptr;
  double cursor[3] = {0, 0, 0}, matrix[9];
  tag_t view = NULL_TAG;
  // The tests run in order and stop at the first failure. Only if all succeed are the picked tag
  // and cursor position used.
  const bool read = UF_CALL(UF_UI_ask_sel_object_list(select, &count, &objects)) == 0 && count > 0 &&
                    UF_CALL(UF_UI_ask_sel_cursor_pos(select, &view, cursor)) == 0 && UF_CALL(uc6433("", matrix)) == 0;
  const tag_t picked = read ? objects[0] : NULL_TAG;
  if (objects) UF_free(objects);
  const V3 at = {cursor[0], cursor[1], cursor[2]};
  if (read) {
    if (s_run.tool == 1) {
      s_run.pending = NULL_TAG;
      extend_curve_end(at, picked);
    } else if (s_run.tool == 3 || s_run.tool == 4) {
      // The first pick is only remembered and a different second curve starts the trim. Clicking
      // the same curve again just replaces the stored position. The first pick is the curve to
      // trim, the second the boundary.
      if (s_run.pending != NULL_TAG && s_run.pending != picked) {
        trim_curve_to_boundary(s_run.pending_pick, s_run.pending, picked, at, s_run.tool == 4);
        s_run.pending = NULL_TAG;
      } else {
        s_run.pending = picked;
        s_run.pending_pick = at;
      }
    } else {
      s_run.pending = NULL_TAG;
    }
  }
  // The list is emptied after each pick, so the next one starts fresh and the same curve can be
  // chosen again.
  UF_CALL(UF_UI_remove_all_from_sel_list(select, TRUE));
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}

// No further filtering is needed, since the mask set below already limits picks to lines and
// splines.
int accept_all(tag_t, int *, void *, UF_UI_selection_p_t) { return UF_UI_SEL_ACCEPT; }

void install_curve_pick(int dialog_id) {
  UF_STYLER_item_value_type_t data;
  std::memset(&data, 0, sizeof data);
  // The selection belongs to the dialog as a whole, not to one of its items, hence the dialog
  // index.
  data.item_id = UF_STYLER_DIALOG_INDEX;
  data.item_attr = UF_STYLER_SELECTION;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) return;
  UF_UI_mask_t mask[2] = {{UF_line_type, 0, 0}, {UF_spline_type, 0, 0}};
  if (UF_CALL(UF_UI_set_sel_mask(data.value.selection, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 2, mask)) != 0) return;
  UF_CALL(UF_UI_set_sel_procs(data.value.selection, accept_all, curve_pick_cb, NULL));
}

int open_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // Stored first because ask_int and ask_real depend on it.
  s_run.dialog_id = dialog_id;
  install_curve_pick(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int pick_slot_faces_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  const int which = data ? data->value.integer : -1;
  if (which != 0 && which != 1) return UF_UI_CB_CONTINUE_DIALOG;
  // Cleared before the pick, so after a cancelled one no faces remain for the hide tool to act on.
  s_run.faces.clear();
  tag_t *faces = nullptr;
  int count = 0;
  const char *prompt = which == 0 ? "请框选实体刻字的面!" : "请框选槽的底面,用以建中线!";
  if (MY_select_faces(&faces, &count, prompt) == 1 && count > 0) s_run.faces.assign(faces, faces + count);
  if (faces) UF_free(faces);
  if (s_run.faces.empty()) return UF_UI_CB_CONTINUE_DIALOG;
  glyph_build_settings settings;
  settings.colour = ask_int(I(CTOL_2));
  settings.depth = ask_real(I(REAL_0));
  settings.retract_ends = ask_int(I(TOGGLE_4));
  // The flag is 1 when the faces of the lettering were picked and 0 for slot bottoms. The records
  // filled here are what build_face_normal searches later.
  build_glyph_midcurves(s_run.faces.data(), static_cast<int>(s_run.faces.size()), which == 0 ? 1 : 0, settings,
                        &s_run.results);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int curve_tool_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  const int button = data ? data->value.integer : -1;
  if (button < 0 || button > 7) return UF_UI_CB_CONTINUE_DIALOG;
  // Stored for every button. Buttons 1, 3 and 4 do nothing else here; their work happens in
  // curve_pick_cb.
  s_run.tool = button;
  switch (button) {
    case 0: create_line_by_two_points(); break;
    case 2: offset_picked_curves(); break;
    case 3:
    case 4: return UF_UI_CB_CONTINUE_DIALOG;   // a pending first pick survives
    case 5:
      // delete_picked_curves sets no mark itself, so it is done here.
      mark();
      delete_picked_curves();
      break;
    case 6: toggle_lettered_solids(); break;
    case 7: UF_CALL(UF_UNDO_undo_to_next_vis_mark()); break;
    default: break;
  }
  // Any button other than 3 and 4 drops a half-finished trim, whose first curve might just have
  // been deleted or undone.
  s_run.pending = NULL_TAG;
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Used for OK and Apply: each button has already made its changes, so there is nothing left to
// carry out and the dialog stays open.
int stay(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }
int close_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

const MY_dialog_item kItems[] = {
    {I(TOOL_4), UF_STYLER_ACTIVATE_CB, pick_slot_faces_cb},
    {I(TOOL_7), UF_STYLER_ACTIVATE_CB, curve_tool_cb},
};

}  // namespace

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)param_len;
  const int status = UF_CALL(UF_initialize());
  if (status != 0) {
    if (retcod) *retcod = status;
    return;
  }
  // Clears whatever an earlier run left in the global. It must come before the record is filled,
  // because it would wipe those pointers.
  s_run = trace_run();
  s_run.record.source = UF_CALL_SOURCE;
  s_run.record.fields = kFields;
  s_run.record.field_count = static_cast<int>(sizeof kFields / sizeof kFields[0]);
  // Points into s_run itself, so s_run must not be replaced as a whole while the dialog is open.
  s_run.record.data = &s_run.s;
  s_run.record.size = sizeof s_run.s;
  char path[FRAME_PATH_BUFSIZE];
  MY_dialog_state_path("glyph_midcurve_trace", 0, path);
  MY_dialog dialog;
  std::memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = GLYPH_MIDCURVE_TRACE_DIALOG;
  dialog.record = &s_run.record;
  dialog.state_file = path;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = set_defaults;
  dialog.open = open_step;
  dialog.ok = stay;
  dialog.apply = stay;
  dialog.back = close_dialog;
  dialog.cancel = close_dialog;
  dialog.items = kItems;
  dialog.item_count = static_cast<int>(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  MY_dialog_run(&dialog);
  // The tags mean nothing to a later run, so both lists are emptied once the dialog has closed.
  s_run.faces.clear();
  s_run.results.clear();
  UF_CALL(UF_terminate());
}
