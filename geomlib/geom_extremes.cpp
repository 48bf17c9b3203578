// Straight edges at the four sides of a box as a standard view shows it, for
// the dimensions of the EDM sheets. Coordinates are compared exactly after
// rounding to two decimals, so edges and boxes from different measurements
// meet. Editions differ in where the edges come from (Table below).
#include <stdlib.h>

#include "geom_internal.h"

/* A view's horizontal, vertical and depth axes and its depth plane side. */
typedef struct view_frame {
  // Indices into a point's three coordinates. The scan reads the horizontal, vertical and depth
  // values through them, so one routine serves the three views.
  int h, v, d;
  int depth_at_high;
  const char *elec_key; /* catalogue key of the electrode edition */
  const char *mr_key;   /* catalogue key of the insert editions */
} view_frame;

/*                                  H  V  D  depth  keys                                      */
static const view_frame kTop = {0, 1, 2, 0, "analy_elec_top_01:", "analy_mr_top_01:"};
// Depth side 1 puts this view's depth plane at the box's high y; the top view uses low z and the
// right view low x.
static const view_frame kFront = {0, 2, 1, 1, "analy_elec_front_01:", "analy_mr_front_01:"};
static const view_frame kRight = {1, 2, 0, 0, "analy_elec_right_01:", "analy_mr_right_01:"};

// The body editions skip blanked bodies and the face edition does not test for it. Only the
// electrode edition keeps curved edges out of the touching slots. The two ED_MR kinds scan alike
// and differ in how their bodies are gathered.
typedef enum { ED_ELECTRODE, ED_MR_LAYERS, ED_MR_TAGS, ED_FACES } edition_kind;

typedef struct scan {
  const view_frame *vf;
  edition_kind kind;
  const char *src;
  double lo[3], hi[3];
  const double *axes; /* the edges' ends read along these axes (NULL: absolute) */
  // Slots come in low/high pairs. Along H: 0-1 full span in the depth plane, 2-3 full span at any
  // depth, 4-5 longest, 6-7 touching V low or high. Along V: 8-9, 10-11 and 12-13 likewise, then
  // 14-15 touching H low or high. An unfilled slot stays NULL_TAG.
  tag_t pos[GEOM_EXTREME_EDGE_COUNT];
} scan;

static void show_key(const char *key) {
  char text[GEOM_TEXT_SIZE];
  if (geom_lang_text(GEOM_CATALOGUE, key, text)) geom_show(text);
}

static double r2(double v) {
  return geom_round(v, 2);
}

static double absd(double v) {
  return v < 0 ? -v : v;
}

// Span of one side: one vertex at (a0 on axis ax, side value on sx), the other at (a1, same side).
static int spans(const double p[3], const double q[3], int ax, double a0, double a1, int sx, double side) {
  // Exact comparison works because both the ends and the box have gone through r2.
  if (p[sx] != side || q[sx] != side) return 0;
  // An edge's ends come in no fixed order, so both are tried. With a box side from 0 to 50, ends
  // at 50 and 0 match, while 0 and 49.99 do not.
  return (p[ax] == a0 && q[ax] == a1) || (p[ax] == a1 && q[ax] == a0);
}

// Longest edge along an axis on one side; the held edge is measured again unrounded.
static void longest(scan *s, int position, tag_t edge, const double p[3], const double q[3], int along, int side_axis,
                    double side) {
  // The edge must lie wholly on the side and advance along the axis. One running purely in depth
  // has equal values there and is dropped.
  if (p[side_axis] != side || q[side_axis] != p[side_axis] || p[along] == q[along]) return;
  if (s->pos[position] == NULL_TAG) {
    s->pos[position] = edge;
    return;
  }
  // Only the tag of the held edge is kept, so its ends are asked for again at each comparison.
  double hp[3] = {0, 0, 0}, hq[3] = {0, 0, 0};
  int count = 0;
  report_uf_call_error(s->src, __LINE__, "UF_MODL_ask_edge_verts( held_edge, temp_edge_point1, temp_edge_point2, &temp_vertex_count )",
                       UF_MODL_ask_edge_verts(s->pos[position], hp, hq, &count));
  // The held ends are turned as the new edge's were, otherwise the two extents would be measured
  // along different axes.
  if (s->axes != NULL) {
    static const double origin[3] = {0, 0, 0};
    double a[3] = {hp[0], hp[1], hp[2]}, b[3] = {hq[0], hq[1], hq[2]};
    MY_map_point_abs_to_csys(origin, s->axes, a, hp);
    MY_map_point_abs_to_csys(origin, s->axes, b, hq);
  }
  // What counts is the extent along the axis, not the true length. The new edge's is taken from
  // rounded ends: 0 to 9.998 reads as 10.00 and replaces a held edge of the same 9.998.
  if (absd(p[along] - q[along]) > absd(hp[along] - hq[along])) s->pos[position] = edge;
}

// For electrodes the last touching edge wins. Elsewhere a straight edge replaces whatever is held,
// and a curve only fills an empty slot: after curve, line, curve the line is held.
static void touch(scan *s, int position, tag_t edge, int straight) {
  if (s->kind == ED_ELECTRODE || straight || s->pos[position] == NULL_TAG) s->pos[position] = edge;
}

// Sorts one edge into every slot it qualifies for. In the top view of a box from (0,0,0) to
// (100,60,20), the edge from (0,0,0) to (100,0,0) takes 0, 2 and 4, then 6, 14 and 15 by touching.
static void test_edge(scan *s, tag_t edge) {
  int type = 0, count = 0;
  double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
  const int H = s->vf->h, V = s->vf->v, D = s->vf->d;
  report_uf_call_error(s->src, __LINE__, "UF_MODL_ask_edge_type( mr_edge_tag,&edge_type )",
                       UF_MODL_ask_edge_type(edge, &type));
  report_uf_call_error(s->src, __LINE__, "UF_MODL_ask_edge_verts( mr_edge_tag, edge_point1, edge_point2, &vertex_count )",
                       UF_MODL_ask_edge_verts(edge, p, q, &count));
  // A closed edge such as a full circle has no two end vertices to compare with the box.
  if (count != 2) return;
  // The origin is zero, so this only turns the ends. The box passed in must already be measured
  // along the same axes.
  if (s->axes != NULL) {
    static const double origin[3] = {0, 0, 0};
    double a[3] = {p[0], p[1], p[2]}, b[3] = {q[0], q[1], q[2]};
    MY_map_point_abs_to_csys(origin, s->axes, a, p);
    MY_map_point_abs_to_csys(origin, s->axes, b, q);
  }
  // Rounding comes after turning, so that the values compared are the ones rounded, as with the
  // box.
  for (int i = 0; i < 3; i++) {
    p[i] = r2(p[i]);
    q[i] = r2(q[i]);
  }
  int straight = type == GEOM_LINEAR_EDGE;
  double depth = s->vf->depth_at_high ? s->hi[D] : s->lo[D];
  // Both ends must lie on the depth plane; an edge that only starts there counts as being at any
  // depth.
  int in_depth = p[D] == depth && q[D] == depth;
  if (straight) {
    // Along H at V low / V high, then along V at H low / H high.
    for (int side = 0; side < 2; side++) {
      double vs = side ? s->hi[V] : s->lo[V];
      if (spans(p, q, H, s->lo[H], s->hi[H], V, vs)) {
        // A later edge with the same span overwrites an earlier one, so the last one scanned is
        // held.
        if (in_depth) s->pos[0 + side] = edge;
        s->pos[2 + side] = edge;
      }
      longest(s, 4 + side, edge, p, q, H, V, vs);
      double hs = side ? s->hi[H] : s->lo[H];
      if (spans(p, q, V, s->lo[V], s->hi[V], H, hs)) {
        if (in_depth) s->pos[8 + side] = edge;
        s->pos[10 + side] = edge;
      }
      longest(s, 12 + side, edge, p, q, V, H, hs);
    }
  }
  if (s->kind == ED_ELECTRODE && !straight) return;
  // Seen from the view, such an edge runs straight into the depth and is a single point, with
  // nothing to dimension.
  if (p[H] == q[H] && p[V] == q[V]) return;
  // One end on the side is enough here, so a slanted edge can hold slots of two neighbouring
  // sides.
  if (p[V] == s->lo[V] || q[V] == s->lo[V]) touch(s, 6, edge, straight);
  if (p[V] == s->hi[V] || q[V] == s->hi[V]) touch(s, 7, edge, straight);
  if (p[H] == s->lo[H] || q[H] == s->lo[H]) touch(s, 14, edge, straight);
  if (p[H] == s->hi[H] || q[H] == s->hi[H]) touch(s, 15, edge, straight);
}

static void scan_object(scan *s, tag_t object) {
  uf_list_p_t list = NULL;
  int count = 0;
  if (s->kind != ED_FACES) {
    UF_OBJ_disp_props_t props;
    // The fields start at zero, which means not blanked, so the test below does not read undefined
    // memory.
    memset(&props, 0, sizeof props);
    report_uf_call_error(s->src, __LINE__, "UF_OBJ_ask_display_properties( mr_tag[loop4],&mr_disp_prop )",
                         UF_OBJ_ask_display_properties(object, &props));
    if (props.blank_status != 0) return;
    report_uf_call_error(s->src, __LINE__, "UF_MODL_ask_body_edges( mr_tag[loop4],&mr_edge_list )",
                         UF_MODL_ask_body_edges(object, &list));
  } else {
    report_uf_call_error(s->src, __LINE__, "UF_MODL_ask_face_edges( mr_tag[loop4],&mr_edge_list )",
                         UF_MODL_ask_face_edges(object, &list));
  }
  // Without a list there is nothing to scan and nothing to delete.
  if (list == NULL) return;
  report_uf_call_error(s->src, __LINE__, "UF_MODL_ask_list_count( mr_edge_list,&list_count )",
                       UF_MODL_ask_list_count(list, &count));
  for (int i = 0; i < count; i++) {
    tag_t edge = NULL_TAG;
    report_uf_call_error(s->src, __LINE__, "UF_MODL_ask_list_item( mr_edge_list,loop5,&mr_edge_tag )",
                         UF_MODL_ask_list_item(list, i, &edge));
    test_edge(s, edge);
  }
  report_uf_call_error(s->src, __LINE__, "UF_MODL_delete_list( &mr_edge_list )", UF_MODL_delete_list(&list));
}

// Runs the scan over the objects; the box is rounded into the scan's copy.
static void run(scan *s, const tag_t *objects, int count, const double low[3], const double high[3],
                view_edge_extremes *out) {
  for (int i = 0; i < 3; i++) {
    s->lo[i] = r2(low[i]);
    s->hi[i] = r2(high[i]);
  }
  // Cleared for each run, and copied out whole afterwards, so a side without a matching edge
  // reaches the caller as NULL_TAG.
  memset(s->pos, 0, sizeof s->pos);
  for (int i = 0; i < count; i++) scan_object(s, objects[i]);
  memcpy(out->edge, s->pos, sizeof out->edge);
}

// With no solids the caller's result is left untouched and 0 is returned. Otherwise the answer is
// 1 even if no slot was filled.
static int electrode(const view_frame *vf, const tag_t *solids, int count, const double low[3],
                     const double high[3], const double *axes, view_edge_extremes *out) {
  if (count < 1) {
    show_key(vf->elec_key);
    return 0;
  }
  scan s;
  s.vf = vf;
  s.axes = axes;
  s.kind = ED_ELECTRODE;
  s.src = GEOM_SRC_FUNC;
  run(&s, solids, count, low, high, out);
  return 1;
}

// Works on the caller's own arrays: the insert editions hand back the box rounded to two decimals.
static void round_in_place(double low[3], double high[3]) {
  for (int i = 0; i < 3; i++) {
    low[i] = r2(low[i]);
    high[i] = r2(high[i]);
  }
}

static int insert_tags(const view_frame *vf, const tag_t *solids, int count, double low[3], double high[3],
                       view_edge_extremes *out) {
  if (count < 1) {
    show_key(vf->mr_key);
    return 0;
  }
  // Reached only with solids to scan, so a refused call leaves the caller's box unrounded.
  round_in_place(low, high);
  scan s;
  s.vf = vf;
  s.axes = NULL;
  s.kind = ED_MR_TAGS;
  s.src = GEOM_SRC_FUNC;
  run(&s, solids, count, low, high, out);
  return 1;
}

static int insert_layers(const view_frame *vf, const int *layers, double low[3], double high[3],
                         view_edge_extremes *out) {
  tag_t *bodies = (tag_t *)calloc(GEOM_EXTREME_BODY_MAX, sizeof(tag_t));
  int n = 0;
  // The layer list ends at its first 0 or at the maximum, whichever comes first. If the allocation
  // failed the loop is skipped and n stays 0.
  for (int l = 0; bodies != NULL && l < GEOM_EXTREME_LAYER_MAX && layers[l] != 0; l++) {
    tag_t object = NULL_TAG;
    // The host continues from the object handed back to it and gives NULL_TAG at the end of the
    // layer. The object must therefore keep its value between rounds, even for those skipped.
    for (;;) {
      if (report_uf_call_error(GEOM_SRC_FUNC, __LINE__, "UF_LAYER_cycle_by_layer( mr_layer,&temp_mr_tag )",
                               UF_LAYER_cycle_by_layer(layers[l], &object)) != 0 ||
          object == NULL_TAG)
        break;
      int type = 0, sub = 0, body_type = 0;
      if (UF_OBJ_ask_type_and_subtype(object, &type, &sub) != 0) continue;
      if (type != GEOM_SOLID_TYPE || sub != GEOM_BODY_SUBTYPE) continue;
      report_uf_call_error(GEOM_SRC_FUNC, __LINE__, "UF_MODL_ask_body_type( temp_mr_tag,&body_type )",
                           UF_MODL_ask_body_type(object, &body_type));
      // Sheet bodies are left out, and solids beyond the array's capacity are ignored.
      if (body_type == GEOM_SOLID_BODY && n < GEOM_EXTREME_BODY_MAX) bodies[n++] = object;
    }
  }
  if (n == 0) {
    free(bodies);
    show_key(vf->mr_key);
    return 0;
  }
  round_in_place(low, high);
  scan s;
  s.vf = vf;
  s.axes = NULL;
  s.kind = ED_MR_LAYERS;
  s.src = GEOM_SRC_FUNC;
  run(&s, bodies, n, low, high, out);
  free(bodies);
  return 1;
}

static int faces_edition(const view_frame *vf, const tag_t *faces, int count, const double low[3],
                         const double high[3], view_edge_extremes *out) {
  // No faces is a valid answer here: every slot is emptied and the call succeeds without a
  // message, unlike the body editions.
  if (count < 1) {
    memset(out->edge, 0, sizeof out->edge);
    return 1;
  }
  scan s;
  s.vf = vf;
  s.axes = NULL;
  s.kind = ED_FACES;
  s.src = GEOM_SRC_DRF;
  run(&s, faces, count, low, high, out);
  return 1;
}

int analy_elec_top(const tag_t *solids, int count, const double low[3], const double high[3],
                   view_edge_extremes *out) {
  return electrode(&kTop, solids, count, low, high, NULL, out);
}
int analy_elec_front(const tag_t *solids, int count, const double low[3], const double high[3],
                     view_edge_extremes *out) {
  return electrode(&kFront, solids, count, low, high, NULL, out);
}
int analy_elec_right(const tag_t *solids, int count, const double low[3], const double high[3],
                     view_edge_extremes *out) {
  return electrode(&kRight, solids, count, low, high, NULL, out);
}
// The box must be given along the same axes, since only the edges' ends are turned, not low and
// high.
int analy_elec_top_along(const tag_t *solids, int count, const double low[3], const double high[3],
                         const double *axes, view_edge_extremes *out) {
  return electrode(&kTop, solids, count, low, high, axes, out);
}
int analy_elec_front_along(const tag_t *solids, int count, const double low[3], const double high[3],
                           const double *axes, view_edge_extremes *out) {
  return electrode(&kFront, solids, count, low, high, axes, out);
}
int analy_elec_right_along(const tag_t *solids, int count, const double low[3], const double high[3],
                           const double *axes, view_edge_extremes *out) {
  return electrode(&kRight, solids, count, low, high, axes, out);
}
// Takes a layer list that ends in 0, and rounds low and high in place when solids are found.
int analy_mr_top(const int *layers, double low[3], double high[3], view_edge_extremes *out) {
  return insert_layers(&kTop, layers, low, high, out);
}
int analy_mr_front(const int *layers, double low[3], double high[3], view_edge_extremes *out) {
  return insert_layers(&kFront, layers, low, high, out);
}
int analy_mr_right(const int *layers, double low[3], double high[3], view_edge_extremes *out) {
  return insert_layers(&kRight, layers, low, high, out);
}
int analy_mr_top_tags(const tag_t *solids, int count, double low[3], double high[3], view_edge_extremes *out) {
  return insert_tags(&kTop, solids, count, low, high, out);
}
int analy_mr_front_tags(const tag_t *solids, int count, double low[3], double high[3],
                        view_edge_extremes *out) {
  return insert_tags(&kFront, solids, count, low, high, out);
}
int analy_mr_right_tags(const tag_t *solids, int count, double low[3], double high[3],
                        view_edge_extremes *out) {
  return insert_tags(&kRight, solids, count, low, high, out);
}
int analy_mr_face_top(const tag_t *faces, int count, const double low[3], const double high[3],
                      view_edge_extremes *out) {
  return faces_edition(&kTop, faces, count, low, high, out);
}
int analy_mr_face_front(const tag_t *faces, int count, const double low[3], const double high[3],
                        view_edge_extremes *out) {
  return faces_edition(&kFront, faces, count, low, high, out);
}
int analy_mr_face_right(const tag_t *faces, int count, const double low[3], const double high[3],
                        view_edge_extremes *out) {
  return faces_edition(&kRight, faces, count, low, high, out);
}
