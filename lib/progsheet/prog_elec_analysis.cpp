/* What the dimensions of the program sheet measure on an electrode: its
   head (the faces beyond the base plate's EDM face), its box in the
   machining system, and per view the straight edges that stand for the
   sides of the electrodes' box. Values are rounded to thousandths before
   they are compared, and compared exactly. */
#define UF_CALL_SOURCE prog_sheet_call_source
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "call_report.h"
#include "geomlib.h"
#include "my_func.h"
#include "prog_elec_views.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_draw.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"

namespace {

// Finds on one electrode body the base face, the EDM face with the same outline and the box of the
// head beyond it. For a group of bodies it finds the straight edges on the sides of their common
// box, as seen from the top, front and right. analyse_body works in a fixed order, body box, base
// face, direction, EDM face, head, since each step uses the one before. analyse_wireframe sends
// each straight edge of the visible bodies through test_side, which fills 16 slots by four rules.
// This record and the three text flags outlive a call.
elec_body_data s_sheet_body;

// Adding 0.0 turns a negative zero into plain 0.0 and leaves other values alone, so -0.0004 ends
// as 0.0.
double r3(double v) { return MY_round_to_decimals(v, 3) + 0.0; }

void round_box(double mn[3], double mx[3]) {
  for (int k = 0; k < 3; ++k) mn[k] = r3(mn[k]), mx[k] = r3(mx[k]);
}

// Faces and edges share UF_solid_type with bodies, so the subtype has to match as well. A failed
// query counts as no solid body.
bool is_solid_body(tag_t body) {
  int type = 0, subtype = 0;
  return UF_OBJ_ask_type_and_subtype(body, &type, &subtype) == 0 && type == UF_solid_type &&
         subtype == UF_solid_body_subtype;
}

// The catalogue's text with the electrode it is about named before it, so
// that a sheet of many electrodes says which one to look at.
void show_func1_of(const char *key, tag_t electrode) {
  char text[FRAME_TEXT_BUFSIZE], name[UF_OBJ_NAME_BUFSIZE] = "", message[FRAME_TEXT_BUFSIZE + UF_OBJ_NAME_BUFSIZE + 32];
  if (!read_lang_text(key, text, MY_FUNC1_CATALOGUE)) return;
  // An electrode without a readable name is shown by its tag number, so the message still points
  // at one object.
  if (MY_read_object_name(electrode, name) <= 0 || name[0] == '\0') snprintf(name, sizeof name, "(未命名, #%u)", (unsigned)electrode);
  snprintf(message, sizeof message, "电极 %s: %s", name, text);
  MY_show_message(message);
}

typedef int (*box_fn)(tag_t, double[3], double[3]);

// Whether the face's box is one whole side of the body's box.
bool lies_on_whole_side(const double f0[3], const double f1[3], const double b0[3], const double b1[3]) {
  // Both boxes must be rounded already, because the test is exact. With a body box from (0,0,0) to
  // (40,30,25), a face box from (0,0,0) to (40,30,0) is flat at the low Z side and full in X and
  // Y, so it passes; one reaching only to Y 20 fails.
  for (int axis = 0; axis < 3; ++axis)
    for (int high = 0; high < 2; ++high) {
      double at = high ? b1[axis] : b0[axis];
      if (f0[axis] != at || f1[axis] != at) continue;
      bool full = true;
      for (int k = 0; k < 3; ++k)
        if (k != axis && (f0[k] != b0[k] || f1[k] != b1[k])) full = false;
      if (full) return true;
    }
  return false;
}

// The normal class of the base face as the shared direction code.
int normal_class(const double n[3]) {
  // Z is tested before Y and Y before X, so a normal of (0, 0.7, 0.7) gives 1. A unit normal has
  // at least one component of 0.577 or more in size, so the last return serves only a vector that
  // is not of unit length.
  if (n[2] >= 0.5) return 1;
  if (n[2] <= -0.5) return -1;
  if (n[1] >= 0.5) return -2;
  if (n[1] <= -0.5) return 2;
  if (n[0] >= 0.5) return 3;
  if (n[0] <= -0.5) return -3;
  return 1;
}

// Whether a face of that box is part of the head beyond the EDM face.
bool in_head(int dir, const double f0[3], const double f1[3], const double e0[3]) {
  // The base normal points away from the head, so the head lies on the opposite side of the EDM
  // face. With code -1 the base faces down; if the EDM face is at Z 8, a face from Z 8 to Z 25
  // belongs to the head and one from Z 0 to Z 8 does not. A face that crosses the EDM plane is
  // left out.
  switch (dir) {
    case 1: return f1[2] <= e0[2];
    case -1: return f0[2] >= e0[2];
    case 2: return f0[1] >= e0[1];
    case -2: return f1[1] <= e0[1];
    case 3: return f1[0] <= e0[0];
    default: return f0[0] >= e0[0];
  }
}

int analyse_body(tag_t electrode, elec_body_data *data, box_fn solid_box, box_fn head_box) {
  if (electrode == NULL_TAG) {
    MY_show_message("err! elec_tag is null! ( MY_analy_elec_body_data ) ");
    return 0;
  }
  if (!is_solid_body(electrode)) {
    MY_show_message("err! elec_tag is not solid_body type ");
    return 0;
  }
  // Cleared only after the tag checks, so a null or wrong tag leaves the caller's record as it
  // was.
  init_elec_body_data(data);
  double b0[3], b1[3];
  if (!solid_box(electrode, b0, b1)) return 0;
  round_box(b0, b1);
  uf_list_p_t faces = NULL;
  UF_CALL(UF_MODL_ask_body_faces(electrode, &faces));
  int count = 0;
  if (faces) UF_CALL(UF_MODL_ask_list_count(faces, &count));
  // This exit comes before the shared cleanup at the end, so it frees the list itself.
  if (count <= 0) {
    if (faces) UF_MODL_delete_list(&faces);
    show_func1_of("analy_elec_body_data_01:", electrode);
    return 0;
  }
  auto face_at = [&](int i) {
    tag_t f = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &f));
    return f;
  };
  auto planar = [&](tag_t f) {
    int type = 0;
    UF_CALL(UF_MODL_ask_face_type(f, &type));
    return type == UF_MODL_PLANAR_FACE;
  };
  int result = 0;
  tag_t base = NULL_TAG;
  int candidates = 0;
  for (int i = 0; i < count; ++i) {
    tag_t f = face_at(i);
    double f0[3], f1[3];
    if (!planar(f) || !MY_face_box_edge(f, f0, f1)) continue;
    round_box(f0, f1);
    // Only one such face may exist. On a base plate with a smaller head the plate's outer face
    // alone fills a side of the body box, while a plain block has six such faces and is refused.
    if (lies_on_whole_side(f0, f1, b0, b1)) base = f, ++candidates;
  }
  // Declared ahead of the first goto, as C++ does not allow a jump forward past an initialised
  // variable that is still in scope at the label. The braced blocks further down keep their own
  // variables out of that scope for the same reason.
  double uv[4] = {0, 0, 0, 0}, base0[3], base1[3], e0[3], e1[3];
  tag_t edm = NULL_TAG;
  int dir = 0;
  if (candidates != 1) {
    show_func1_of("analy_elec_body_data_01:", electrode);
    goto done;
  }
  {
    double param[2], point[3], u1[3], v1[3], u2[3], v2[3], normal[3] = {0, 0, 1}, radii[2];
    if (UF_CALL(UF_MODL_ask_face_uv_minmax(base, uv)) != 0) goto done;
    // The middle of the parameter range will do, as a planar face has the same normal at every
    // point.
    param[0] = (uv[0] + uv[1]) / 2, param[1] = (uv[2] + uv[3]) / 2;
    if (UF_CALL(UF_MODL_ask_face_props(base, param, point, u1, v1, u2, v2, normal, radii)) != 0) goto done;
    dir = normal_class(normal);
  }
  if (!MY_face_box_iso(base, base0, base1)) goto done;
  round_box(base0, base1);
  data->elec_tag = electrode;
  data->base_face = base;
  // The loop ends at the first match, so e0 and e1 still hold the EDM face's box when the head is
  // gathered.
  for (int i = 0; i < count && edm == NULL_TAG; ++i) {
    tag_t f = face_at(i);
    if (f == base || !planar(f) || !MY_face_box_edge(f, e0, e1)) continue;
    round_box(e0, e1);
    bool x_same = e0[0] == base0[0] && e1[0] == base1[0];
    bool y_same = e0[1] == base0[1] && e1[1] == base1[1];
    bool z_same = e0[2] == base0[2] && e1[2] == base1[2];
    // Two axes must agree with the base. A base from (0,0,0) to (40,30,0) and a face from (0,0,8)
    // to (40,30,8) agree in X and Y and differ only in height.
    if ((x_same && (y_same || z_same)) || (y_same && z_same)) edm = f;
  }
  // elec_tag and base_face are already filled on this exit, so the return value and not the record
  // tells whether the analysis worked.
  if (edm == NULL_TAG) {
    char a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "", both[2 * FRAME_TEXT_BUFSIZE + 2];
    read_lang_text("analy_elec_body_data_03:", a, MY_FUNC1_CATALOGUE);
    read_lang_text("analy_elec_body_data_04:", b, MY_FUNC1_CATALOGUE);
    snprintf(both, sizeof both, "%s*%s", a, b);
    MY_show_message(both);
    goto done;
  }
  data->edm_face = edm;
  {
    // The first head face sets both corners and later ones only widen them. If no face qualifies,
    // the box keeps its zeros and the analysis still succeeds.
    bool have = false;
    for (int i = 0; i < count; ++i) {
      tag_t f = face_at(i);
      double f0[3], f1[3];
      if (f == edm || !head_box(f, f0, f1)) continue;
      round_box(f0, f1);
      if (!in_head(dir, f0, f1, e0)) continue;
      for (int k = 0; k < 3; ++k) {
        if (!have || f0[k] < data->elec_body_min[k]) data->elec_body_min[k] = f0[k];
        if (!have || f1[k] > data->elec_body_max[k]) data->elec_body_max[k] = f1[k];
      }
      have = true;
    }
  }
  data->dir_code = dir;
  result = 1;
done:
  UF_MODL_delete_list(&faces);
  return result;
}

/* ---- Wireframe analysis */

// The view's axes: h, v, depth, and whether the reference depth is the
// maximum of the depth axis.
struct view_axes {
  // Indexes into a point, 0 for X, 1 for Y and 2 for Z. The front view runs X across and Z up, and
  // measures its depth along Y from the highest Y of the box.
  int h, v, d;
  bool d_at_max;
  const char *keys[2];
};
const view_axes kTopAxes = {0, 1, 2, false, {"analy_elec_top_wc_01:", "analy_elec_top_wc_02:"}};
const view_axes kFrontAxes = {0, 2, 1, true, {"analy_elec_front_wc_01:", "analy_elec_front_wc_02:"}};
const view_axes kRightAxes = {1, 2, 0, false, {"analy_elec_right_wc_01:", "analy_elec_right_wc_02:"}};

// An edge may run either way, so both pairings of its ends count.
bool spans(const double p[3], const double q[3], int axis, const double lo[3], const double hi[3]) {
  return (p[axis] == lo[axis] && q[axis] == hi[axis]) || (p[axis] == hi[axis] && q[axis] == lo[axis]);
}

// The slots one edge fills for the side "across = limit" running along
// "along"; first is the slot of the reference-plane rule (0 or 8) plus high.
void test_side(side_edge_set &set, double held[16], bool waiting[16], tag_t edge, const double p[3],
               const double q[3], int verts, const view_axes &ax, int across, int along, int first, int high,
               const double lo[3], const double hi[3], double d_ref, const double wp[3], const double wq[3]) {
  // Four rules per side, each with a slot for the low and the high limit. The first wants a
  // full-length edge at the reference depth, the second a full-length edge at any depth, and in
  // both a later match replaces an earlier one.
  double limit = high ? hi[across] : lo[across];
  bool both_on = p[across] == limit && q[across] == limit;
  if (both_on && p[ax.d] == d_ref && q[ax.d] == d_ref && spans(p, q, along, lo, hi)) set.slot[first + high] = edge;
  if (both_on && spans(p, q, along, lo, hi)) set.slot[first + 2 + high] = edge;
  // The third rule keeps the longest edge lying on the side, full length or not. Of two equal
  // lengths the first stays.
  if (both_on && p[along] != q[along]) {
    int s = first + 4 + high;
    double extent = fabs(wp[along] - wq[along]);
    if (waiting[s] || extent > held[s]) set.slot[s] = edge, held[s] = extent, waiting[s] = false;
  }
  bool touches = p[across] == limit || q[across] == limit;
  // The loosest rule takes an edge with just one end on the side, unless it is seen end-on and so
  // shrinks to a point in this view. The last such edge wins.
  if (verts == 2 && touches && (p[ax.h] != q[ax.h] || p[ax.v] != q[ax.v])) set.slot[first + 6 + high] = edge;
}

// The view's two catalogue texts must be there (once a load).
bool axes_texts(const view_axes &ax, bool &texts_read) {
  if (texts_read) return true;
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(ax.keys[0], a, PROGSHEET_CATALOGUE) || !read_lang_text(ax.keys[1], b, PROGSHEET_CATALOGUE))
    return false;
  texts_read = true;
  return true;
}

int analyse_wireframe(const view_axes &ax, bool &texts_read, const tag_t *solids, int count,
                      const double box_min[3], const double box_max[3], side_edge_set *result) {
  // Tested before the display is touched, so a missing text leaves the drawing open as it was.
  if (!axes_texts(ax, texts_read)) return 0;
  int state = 1;
  tag_t drawing = NULL_TAG;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  // A drawing tag is kept only when a drawing was on display; the later exits reopen it by that
  // tag.
  if (state == UF_DRAW_DRAWING_DISPLAY) {
    UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
    UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
  }
  double lo[3], hi[3];
  // The box must be given in the work coordinate system, since the edge ends are mapped there
  // before the exact comparison.
  for (int k = 0; k < 3; ++k) lo[k] = r3(box_min[k]), hi[k] = r3(box_max[k]);
  if (count < 1) {
    char text[FRAME_TEXT_BUFSIZE] = "";
    if (read_lang_text(ax.keys[0], text, PROGSHEET_CATALOGUE)) uc1601(text, 1);
    if (drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
    return 0;
  }
  side_edge_set set;
  memset(&set, 0, sizeof set);
  double held[16] = {0};
  bool waiting[16] = {false};
  waiting[4] = waiting[5] = waiting[12] = waiting[13] = true;
  const double d_ref = ax.d_at_max ? hi[ax.d] : lo[ax.d];
  for (int i = 0; i < count; ++i) {
    UF_OBJ_disp_props_t props;
    memset(&props, 0, sizeof props);
    UF_CALL(UF_OBJ_ask_display_properties(solids[i], &props));
    // Blanked bodies add no edges. If every body is blanked, the result is a set of null tags and
    // the return is still 1.
    if (props.blank_status != 0) continue;
    uf_list_p_t edges = NULL;  // made by the host, deleted below
    UF_CALL(UF_MODL_ask_body_edges(solids[i], &edges));
    int n = 0;
    if (edges) UF_CALL(UF_MODL_ask_list_count(edges, &n));
    for (int e = 0; e < n; ++e) {
      tag_t edge = NULL_TAG;
      UF_CALL(UF_MODL_ask_list_item(edges, e, &edge));
      int type = 0, verts = 0;
      double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
      UF_CALL(UF_MODL_ask_edge_type(edge, &type));
      UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &verts));
      UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, a, UF_CSYS_ROOT_WCS_COORDS, p));
      UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, b, UF_CSYS_ROOT_WCS_COORDS, q));
      // Copied before rounding, so that the longest-edge rule compares true lengths.
      double wp[3] = {p[0], p[1], p[2]}, wq[3] = {q[0], q[1], q[2]};
      if (verts == 2)
        for (int k = 0; k < 3; ++k) p[k] = r3(p[k]), q[k] = r3(q[k]);
      if (type != UF_MODL_LINEAR_EDGE) continue;
      for (int high = 0; high < 2; ++high) {
        // Slots 0 to 7 hold the edges along h at the low and high v, slots 8 to 15 those along v
        // at the low and high h. The upper full-length edge at the reference depth is therefore
        // slot 1.
        test_side(set, held, waiting, edge, p, q, verts, ax, ax.v, ax.h, 0, high, lo, hi, d_ref, wp, wq);
        test_side(set, held, waiting, edge, p, q, verts, ax, ax.h, ax.v, 8, high, lo, hi, d_ref, wp, wq);
      }
    }
    UF_MODL_delete_list(&edges);
  }
  if (drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
  *result = set;
  return 1;
}

bool s_top_read, s_front_read, s_right_read;

}  // namespace

int init_elec_body_data(elec_body_data *data) {
  memset(data, 0, sizeof *data);
  return 1;
}

// Hands out the same record on each call, so a new analysis into it replaces what earlier callers
// saw.
elec_body_data *prog_sheet_body_data(void) { return &s_sheet_body; }

// The two variants differ only in how the body box and the head faces are measured. Base and EDM
// face are found with the same box calls in both.
int MY_analy_elec_body_data(tag_t electrode, elec_body_data *data) {
  return analyse_body(electrode, data, MY_solid_box_iso, MY_face_box_iso);
}

int MY_analy_elec_body_data_dist(tag_t electrode, elec_body_data *data) {
  return analyse_body(electrode, data, MY_solid_box_dist_method, MY_face_box_dist_method);
}

int MY_solids_box_edge(const tag_t *solids, tag_t csys, int count, double box_min[3], double box_max[3]) {
  // The whole list is checked before anything is measured, so a refused body leaves the caller's
  // box unchanged.
  for (int i = 0; i < count; ++i) {
    int type = 0, subtype = 0, body_type = 0;
    if (solids[i] == NULL_TAG) {
      MY_show_message("you post solid is null ");
      return 0;
    }
    if (UF_OBJ_ask_type_and_subtype(solids[i], &type, &subtype) != 0 || type != UF_solid_type ||
        subtype != UF_solid_body_subtype) {
      MY_show_message("you post solid is not body_type ");
      return 0;
    }
    if (UF_MODL_ask_body_type(solids[i], &body_type) != 0 || body_type != UF_MODL_SOLID_BODY) {
      MY_show_message("you post solid is not MODL_SOLID ");
      return 0;
    }
  }
  bool have = false;
  for (int i = 0; i < count; ++i) {
    uf_list_p_t edges = NULL;
    UF_CALL(UF_MODL_ask_body_edges(solids[i], &edges));
    int n = 0;
    if (edges) UF_CALL(UF_MODL_ask_list_count(edges, &n));
    for (int e = 0; e < n; ++e) {
      tag_t edge = NULL_TAG;
      UF_CALL(UF_MODL_ask_list_item(edges, e, &edge));
      double a[3], b[3];
      int verts = 0;
      UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &verts));
      double pts[2][3];
      memcpy(pts[0], a, sizeof a), memcpy(pts[1], b, sizeof b);
      int np = verts < 0 ? 0 : verts > 2 ? 2 : verts;
      double *chord = NULL;
      int chord_count = 0;
      // A closed edge such as a full circle has no vertices and would add nothing, so points along
      // it are taken with a chord tolerance of 0.02.
      if (verts == 0) UF_CALL(UF_MODL_ask_curve_points(edge, 0.02, 0, 0, &chord_count, &chord));
      for (int k = 0; k < np + chord_count; ++k) {
        const double *at = k < np ? pts[k] : chord + 3 * (k - np);
        double local[3];
        // A point that cannot be mapped into csys is skipped and does not fail the call.
        if (!abs_to_wcsr(csys, at, local)) continue;
        for (int c = 0; c < 3; ++c) {
          if (!have || local[c] < box_min[c]) box_min[c] = local[c];
          if (!have || local[c] > box_max[c]) box_max[c] = local[c];
        }
        have = true;
      }
      if (chord) UF_free(chord);
    }
    UF_MODL_delete_list(&edges);
  }
  // Bodies that gave no point yield a zero box. With a count of 0 the box is not written at all,
  // though the return is still 1.
  if (!have && count > 0)
    for (int c = 0; c < 3; ++c) box_min[c] = box_max[c] = 0;
  return 1;
}

int prog_sheet_analysis_texts_read(void) {
  // Stops at the first view whose texts are missing. Views already read keep their flag and are
  // not read again.
  return axes_texts(kTopAxes, s_top_read) && axes_texts(kFrontAxes, s_front_read) &&
                 axes_texts(kRightAxes, s_right_read)
             ? 1
             : 0;
}

int analy_elec_top_wc(const tag_t *solids, int count, const double box_min[3], const double box_max[3],
                      side_edge_set *result) {
  // The result is written only when 1 is returned, which holds for the front and right views too.
  return analyse_wireframe(kTopAxes, s_top_read, solids, count, box_min, box_max, result);
}

int analy_elec_front_wc(const tag_t *solids, int count, const double box_min[3], const double box_max[3],
                        side_edge_set *result) {
  return analyse_wireframe(kFrontAxes, s_front_read, solids, count, box_min, box_max, result);
}

int analy_elec_right_wc(const tag_t *solids, int count, const double box_min[3], const double box_max[3],
                        side_edge_set *result) {
  return analyse_wireframe(kRightAxes, s_right_read, solids, count, box_min, box_max, result);
}
