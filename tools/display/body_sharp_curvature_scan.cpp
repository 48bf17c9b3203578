/* Finds, on picked solids, the concave curved faces whose smallest radius
   of curvature is at or below a limit (or near it), so that a programmer
   sees where a cutter of that radius cannot reach. Each hit gets a
   temporary point and its radius as temporary text, and its face is
   highlighted; hits on faces turned away from the chosen view are marked
   "DK:" (undercut) and can be left out. Nothing in the part changes.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\body_sharp_curvature_scan.txt; reads and writes
   D:\kx_conf\temp\body_sharp_curvature_scan.dat (the dialog's values). */
#define UF_CALL_SOURCE "body_sharp_curvature_scan"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "body_sharp_curvature_scan_dlg_items.h"
#include "curvature_scan.h"
#include "dialog_runner.h"
#include "display.h"
#include "display_limits.h"
#include "geomlib.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_view.h"

#define CATALOGUE FRAME_LANG_DIR "\\body_sharp_curvature_scan.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\body_sharp_curvature_scan.dat"
#define PICK_PROMPT "请选择要分析的实体."
#define UNDERCUT_TOL 0.001

/* The remembered dialog values, as stored: 32 bytes. */
typedef struct min_radius_state {
  int view;              /* RADIO_0 */
  int up_to_limit;       /* TOGGLE_7: on all radii up to the limit, off near it */
  int leave_undercuts;   /* TOGGLE_11 */
  int padding;
  double limit;          /* REAL_0 */
  double tolerance;      /* REAL_8 */
} min_radius_state;
static_assert(offsetof(min_radius_state, limit) == 16 && sizeof(min_radius_state) == 32, "32-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(BODY_SHARP_CURVATURE_SCAN_RADIO_0, min_radius_state, view, 0, 5, 0, 0),
    MY_TOGGLE_FIELD(BODY_SHARP_CURVATURE_SCAN_TOGGLE_7, min_radius_state, up_to_limit, 1, 0),
    MY_TOGGLE_FIELD(BODY_SHARP_CURVATURE_SCAN_TOGGLE_11, min_radius_state, leave_undercuts, 0, 0),
    MY_REAL_FIELD(BODY_SHARP_CURVATURE_SCAN_REAL_0, min_radius_state, limit, 0.0, 1e6, 3.0, 0),
    MY_REAL_FIELD(BODY_SHARP_CURVATURE_SCAN_REAL_8, min_radius_state, tolerance, 0.0, 1e6, 0.05, 0),
};
static min_radius_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 5, &s_state, sizeof s_state, 0};

static const char *const kKeys[] = {"disp_min_01:", "disp_min_02:", "disp_min_03:", "disp_min_04:",
                                    "disp_min_05:", "disp_min_06:", "disp_min_07:"};
static char s_texts[7][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 7, s_texts, 0};

static const char *text(int i) { return MY_lang_block_text(&s_block, i); }

/* The presets of the button row, by button index. */
static const double kPresets[15] = {20, 7, 6, 5, 4.5, 4, 3.5, 3, 2.5, 2, 1.5, 1, 0.5, 0.3, 0.2};

/* The picked solids, for the dialog's lifetime. One run's, reset as it starts. */
typedef struct body_sharp_curvature_scan_run {
  tag_t *solids;
  int count;
} body_sharp_curvature_scan_run;
static body_sharp_curvature_scan_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

/* One hit of a scan. */
typedef struct radius_hit {
  tag_t face;
  double radius;
  double position[3];
  char undercut;
  struct radius_hit *next;
} radius_hit;

static int evaluate(tag_t face, double u, double v, double point[3], double normal[3]) {
  double param[2] = {u, v}, u1[3], v1[3], u2[3], v2[3], radii[2];
  return UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) == 0;
}

/* 1 when the face is to be measured: a concave curved face. */
static int face_is_concave(tag_t face, int type) {
  if (type == UF_MODL_PLANAR_FACE) return 0;
  if (type == UF_MODL_TOROIDAL_FACE) {
    int t = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    if (UF_CALL(UF_MODL_ask_face_data(face, &t, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) return 0;
    return norm_dir != 1;
  }
  double uv[4], p[3], n[3], a[3], b[3], c[3], d[3], na[3];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 0;
  double mu = (uv[0] + uv[1]) / 2.0, mv = (uv[2] + uv[3]) / 2.0;
  if (!evaluate(face, mu, mv, p, n)) return 0;
  if (type == UF_MODL_PARAMETRIC_FACE) {
    if (!evaluate(face, mu, uv[2], a, na) || !evaluate(face, mu, uv[3], b, na) || !evaluate(face, uv[0], mv, c, na) ||
        !evaluate(face, uv[1], mv, d, na))
      return 0;
    double centre[3], r_u = 0, r_v = 0;
    if (!MY_circle_from_3_points(p, a, b, centre, &r_u) || !MY_circle_from_3_points(p, c, d, centre, &r_v)) return 0;
    return r_u > r_v ? scan_concave_from_samples(p, n, a, b) : scan_concave_from_samples(p, n, c, d);
  }
  if (!evaluate(face, uv[0], uv[2], a, na) || !evaluate(face, uv[1], uv[3], b, na)) return 0;
  return scan_concave_from_samples(p, n, a, b);
}

static void free_hits(radius_hit *hits) {
  while (hits != NULL) {
    radius_hit *next = hits->next;
    free(hits);
    hits = next;
  }
}

/* Appends the face's hits; 0 when its radii cannot be asked (the scan
   ends) or memory runs out. */
static int collect_face_hits(tag_t face, const double view[3], radius_hit ***tail) {
  double middle[3], normal[3];
  if (!MY_ask_face_mid_point_normal(face, middle, normal)) return 1;
  char undercut = normal[0] * view[0] + normal[1] * view[1] + normal[2] * view[2] < -UNDERCUT_TOL;
  int count = 0;
  double radii[2], positions[6], params[4];
  if (UF_CALL(UF_MODL_ask_face_min_radii(face, &count, radii, positions, params)) != 0) {
    uc1601("UF_MODL_ask_face_min_radii err", 1);
    return 0;
  }
  for (int k = 0; k < count && k < 2; ++k) {
    /* The host gives a concave radius with a minus sign; its size counts. */
    if (radii[k] == 0.0) continue;
    radius_hit *hit = (radius_hit *)calloc(1, sizeof *hit);
    if (hit == NULL) return 0;
    hit->face = face;
    hit->radius = fabs(radii[k]);
    for (int j = 0; j < 3; ++j) hit->position[j] = positions[3 * k + j];
    hit->undercut = undercut;
    **tail = hit;
    *tail = &hit->next;
  }
  return 1;
}

static int collect_hits(const double view[3], radius_hit **hits) {
  radius_hit **tail = hits;
  for (int i = 0; i < s_run.count; ++i) {
    uf_list_p_t faces = NULL;
    int n = 0;
    if (UF_CALL(UF_MODL_ask_body_faces(s_run.solids[i], &faces)) != 0) continue;
    UF_CALL(UF_MODL_ask_list_count(faces, &n));
    for (int j = 0; j < n; ++j) {
      tag_t face = NULL_TAG;
      int type = 0;
      if (UF_CALL(UF_MODL_ask_list_item(faces, j, &face)) != 0) continue;
      if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0 || !face_is_concave(face, type)) continue;
      if (!collect_face_hits(face, view, &tail)) {
        UF_CALL(UF_MODL_delete_list(&faces));
        return 0;
      }
    }
    UF_CALL(UF_MODL_delete_list(&faces));
  }
  return 1;
}

static void unhighlight_faces(void) {
  for (int i = 0; i < s_run.count; ++i) {
    uf_list_p_t faces = NULL;
    int n = 0;
    if (UF_CALL(UF_MODL_ask_body_faces(s_run.solids[i], &faces)) != 0) continue;
    UF_CALL(UF_MODL_ask_list_count(faces, &n));
    for (int j = 0; j < n; ++j) {
      tag_t face = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(faces, j, &face)) == 0) UF_CALL(UF_DISP_set_highlight(face, 0));
    }
    UF_CALL(UF_MODL_delete_list(&faces));
  }
}

/* Marks the shown hits; counts them and the shown undercuts. */
static void mark_hits(const radius_hit *hits, double limit, int *shown, int *undercuts) {
  /* The work view is named by the display call itself: asking for its tag
     would make the standard views in a part that has none. */
  tag_t view = NULL_TAG;
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  UF_CALL(UF_OBJ_ask_display_properties(s_run.solids[0], &props));
  props.color = DISPLAY_LABEL_COLOR;
  UF_OBJ_disp_props_t marker = props;
  marker.color = 1;
  *shown = *undercuts = 0;
  for (const radius_hit *h = hits; h != NULL; h = h->next) {
    if (!scan_hit_shown(h->radius, limit, s_state.tolerance, s_state.up_to_limit, h->undercut, s_state.leave_undercuts))
      continue;
    double at[3] = {h->position[0], h->position[1], h->position[2]};
    UF_CALL(UF_DISP_display_temporary_point(view, UF_DISP_USE_WORK_VIEW, at, &marker, UF_DISP_POINT));
    char radius[32], label[48];
    MY_format_decimals_trim(h->radius, 2, radius);
    snprintf(label, sizeof label, h->undercut ? "DK:%s" : "%s", radius);
    UF_CALL(UF_DISP_display_temporary_text(NULL_TAG, UF_DISP_USE_ACTIVE_PLUS, label, at, UF_DISP_TOPCENTER, &props,
                                           DISPLAY_LABEL_SIZE, 1));
    UF_CALL(UF_DISP_set_highlight(h->face, 1));
    ++*shown;
    if (h->undercut) ++*undercuts;
  }
}

static void show_summary(double limit, int n, int k) {
  if (!MY_lang_block_read(&s_block)) return;
  char r[32], message[FRAME_TEXT_BUFSIZE * 5];
  MY_format_decimals(limit, 2, r);
  if (n == 0)
    snprintf(message, sizeof message, "%s %s %s", text(5), r, text(6));
  else if (s_state.up_to_limit && k > 0)
    snprintf(message, sizeof message, "R%s %s %s %d %s.**%s %d %s.", text(0), r, text(1), n, text(2), text(3), k,
             text(2));
  else if (s_state.up_to_limit)
    snprintf(message, sizeof message, "R%s %s %s %d 个.", text(0), r, text(1), n);
  else if (k > 0)
    snprintf(message, sizeof message, "R %s %s %s %d %s.**%s %d %s.", text(4), r, text(1), n, text(2), text(3), k,
             text(2));
  else
    snprintf(message, sizeof message, "R %s %s %s %d %s.", text(4), r, text(1), n, text(2));
  uc1601(message, 1);
}

static void scan(int dialog_id, double limit) {
  if (s_run.count == 0) return;
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return;
  double view[3];
  scan_view_direction(s_state.view, view);
  UF_CALL(UF_DISP_refresh());
  unhighlight_faces();
  radius_hit *hits = NULL;
  if (collect_hits(view, &hits)) {
    int shown = 0, undercuts = 0;
    mark_hits(hits, limit, &shown, &undercuts);
    show_summary(limit, shown, undercuts);
  }
  free_hits(hits);
}

/* ---- dialog steps ---- */

static void scan_defaults(MY_dialog *) {
  min_radius_state defaults = {0, 1, 0, 0, 3.0, 0.05};
  s_state = defaults;
}

static int scan_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  scan(dialog_id, MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, BODY_SHARP_CURVATURE_SCAN_REAL_0));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int preset_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  int i = data->value.integer;
  if (i >= 0 && i < 15) scan(dialog_id, kPresets[i]);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int repick_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  tag_t *picked = NULL;
  int count = 0;
  if (MY_select_solids(&picked, &count, PICK_PROMPT)) {
    if (s_run.solids != NULL) UF_free(s_run.solids);
    s_run.solids = picked;
    s_run.count = count;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {BODY_SHARP_CURVATURE_SCAN_ACTION_2, UF_STYLER_ACTIVATE_CB, scan_cb},
    {BODY_SHARP_CURVATURE_SCAN_BLO_5, UF_STYLER_ACTIVATE_CB, preset_cb},
    {BODY_SHARP_CURVATURE_SCAN_ACTION_7, UF_STYLER_ACTIVATE_CB, repick_cb},
};

static void run(void) {
  run_reset();
  if (!restrict_nx_versio()) return;
  if (!MY_select_solids(&s_run.solids, &s_run.count, PICK_PROMPT)) return;
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, BODY_SHARP_CURVATURE_SCAN_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = scan_defaults;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  MY_dialog_run(&dialog);
  if (s_run.solids != NULL) UF_free(s_run.solids);
  s_run.solids = NULL;
  s_run.count = 0;
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
