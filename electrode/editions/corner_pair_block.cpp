/* corner_pair_block: the blank of an electrode from points. Two picked
   corner points span a rectangle in one of six view directions; the depth
   comes from two further points or, automatically, from the visible solids
   inside the rectangle. The block is previewed live; OK and Apply keep it,
   subtract every visible solid that touches it (keeping the solids) and may
   blank them; Apply leaves the dialog open for the next block.
   Entries: ufusr; ufusr_ask_unload (unload at once).
   Reads and writes: lang\surface_bound_block.txt, config.def,
   temp\corner_pair_block.dat (40 bytes). */
#define UF_CALL_SOURCE "corner_pair_block"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "corner_pair_block_dlg_items.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "geomlib.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define PAIR_ITEM(id) CORNER_PAIR_BLOCK_##id
#define PAIR_STATE_FILE "D:\\kx_conf\\temp\\corner_pair_block.dat"
/* A solid this close to the block touches it. */
#define PAIR_TOUCH_DIST 0.00005

/* The 40 bytes of temp\corner_pair_block.dat, laid out as its file. */
typedef struct corner_pair_state {
  double margin;          /* REAL_1: copied into the six extents */
  int subtract_solids;    /* TOGGLE_2 */
  int blank_solids;       /* TOGGLE_3 */
  int depth_from_solids;  /* TOGGLE_4 */
  int translucency;       /* SCALE_INT_2 */
  int view;               /* OPTION_1: 0..5 */
  int block_color;        /* CTOL_20 */
  int cut_face_color;     /* CTOL_22 */
  int reserved;           /* written as 0 */
} corner_pair_state;

static_assert(sizeof(corner_pair_state) == 40, "corner_pair_block.dat is 40 bytes");
static_assert(offsetof(corner_pair_state, cut_face_color) == 32, "CTOL_22 at 32");

#define S corner_pair_state
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kPairFields[] = {
    MY_REAL_FIELD(PAIR_ITEM(REAL_1), S, margin, 0.0, 100.0, 1.0, 0),
    MY_TOGGLE_FIELD(PAIR_ITEM(TOGGLE_2), S, subtract_solids, 1, 0),
    MY_TOGGLE_FIELD(PAIR_ITEM(TOGGLE_3), S, blank_solids, 0, 0),
    MY_TOGGLE_FIELD(PAIR_ITEM(TOGGLE_4), S, depth_from_solids, 1, 0),
    MY_INT_FIELD(PAIR_ITEM(SCALE_INT_2), S, translucency, 0, 100, 85, 0),
    MY_INT_FIELD(PAIR_ITEM(OPTION_1), S, view, 0, 5, 0, 0),
    MY_INT_FIELD(PAIR_ITEM(CTOL_20), S, block_color, 0, 255, 78, 0),
    MY_INT_FIELD(PAIR_ITEM(CTOL_22), S, cut_face_color, 0, 255, 106, 0),
};
#undef S

/* Extent items: +X, -X, +Y, -Y, +Z, -Z. */
static const char *const kExtentItems[6] = {PAIR_ITEM(SCALE_REAL_3), PAIR_ITEM(SCALE_REAL_5),
                                            PAIR_ITEM(SCALE_REAL_7), PAIR_ITEM(SCALE_REAL_9),
                                            PAIR_ITEM(SCALE_REAL_11), PAIR_ITEM(SCALE_REAL_13)};

/* view | first rectangle axis | second | depth axis | the automatic depth
   box's side pulled in: 0 its minimum raised, 1 its maximum lowered */
static const struct {
  int first, second, depth, pull_max;
} kViews[6] = {{0, 1, 2, 0}, {0, 2, 1, 1}, {1, 2, 0, 0}, {0, 1, 2, 1}, {0, 2, 1, 0}, {1, 2, 0, 1}};

/* One run: the visible solids collected at the start, the points, the last
   automatic depth box and the block shown. */
typedef struct corner_pair_run {
  tag_t *solids;            /* host memory */
  int solid_count;
  double solids_min[3], solids_max[3];
  double a[3], b[3];
  int corners_picked;
  double c[3], d[3];
  int depth_given;
  double depth_min[3], depth_max[3];
  int skip_depth;           /* an extent drag keeps the last automatic depth */
  tag_t block;
  tag_t block_feature;      /* deleting the feature takes the block with it */
  corner_pair_state state;
  MY_dlg_record record;
} corner_pair_run;

static const char *const kPairKeys[7] = {"ufusr_01:",       "ufusr_02_sel_face:", "resel_face_c_01:", "resel_face_c_02:",
                                         "resel_face_c_03:", "resel_face_c_04:",   "create_box_04:"};
enum { TEXT_NO_PART, TEXT_FACE, TEXT_CORNER_1, TEXT_CORNER_2, TEXT_DEPTH_1, TEXT_DEPTH_2, TEXT_NO_DEPTH };
static char s_texts[7][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_text_block = {WF_FACE_BOX_CATALOGUE, kPairKeys, 7, s_texts, 0};

static void merge_box(int *started, double min[3], double max[3], const double bmin[3], const double bmax[3]) {
  for (int k = 0; k < 3; ++k) {
    if (!*started || bmin[k] < min[k]) min[k] = bmin[k];
    if (!*started || bmax[k] > max[k]) max[k] = bmax[k];
  }
  *started = 1;
}

/* A feature of this run's scratch geometry, and what it made, deleted. */
static void delete_feature(tag_t feature) {
  uf_list_p_t list = NULL;
  UF_CALL(UF_MODL_create_list(&list));
  UF_CALL(UF_MODL_put_list_item(list, feature));
  UF_CALL(UF_MODL_delete_feature(list));
  UF_MODL_delete_list(&list);
}

/* The block shown is taken away, feature and all. */
static void drop_block(corner_pair_run *run) {
  if (run->block_feature != NULL_TAG) delete_feature(run->block_feature);
  run->block = run->block_feature = NULL_TAG;
}

/* 1 when the solid touches the block, 0 when not, -1 when the distance
   cannot be had (reported). */
static int touches(tag_t solid, tag_t block) {
  double dist = 1.0, p1[3], p2[3], accuracy = 0;
  if (UF_CALL(UF_MODL_ask_minimum_dist_2(solid, block, 0, NULL, 0, NULL, &dist, p1, p2, &accuracy)) != 0) return -1;
  return dist <= PAIR_TOUCH_DIST;
}

/* The rectangle of a and b for the view, from min to max on its axes. */
static void rectangle(const corner_pair_run *run, int view, double min[3], double max[3]) {
  const int axes[2] = {kViews[view].first, kViews[view].second};
  for (int i = 0; i < 2; ++i) {
    int k = axes[i];
    min[k] = run->a[k] < run->b[k] ? run->a[k] : run->b[k];
    max[k] = run->a[k] < run->b[k] ? run->b[k] : run->a[k];
  }
}

/* The box of the visible solids inside the rectangle, through their
   intersections with a block across the solids' whole depth, with the
   view's side pulled in by pull_in + 0.01. 1 when some solid lies there,
   -1 when one cannot be measured (reported). */
static int fit_corner_pair_depth(corner_pair_run *run, int view, double pull_in) {
  double min[3], max[3];
  rectangle(run, view, min, max);
  int depth = kViews[view].depth;
  min[depth] = run->solids_min[depth];
  max[depth] = run->solids_max[depth];
  tag_t feature = NULL_TAG, probe = NULL_TAG;
  if (!MY_create_box_abs(&feature, min, max)) return 0;
  if (UF_CALL(UF_MODL_ask_feat_body(feature, &probe)) != 0) {
    delete_feature(feature);   // the probe is scratch: it never stays in the part
    return 0;
  }
  int started = 0;
  double box_min[3] = {0, 0, 0}, box_max[3] = {0, 0, 0};
  // A solid inside the rectangle that cannot be measured (reported) would
  // fit the depth to the others, a block too shallow: no depth then.
  int lost = 0;
  for (int i = 0; i < run->solid_count && !lost; ++i) {
    int touching = touches(run->solids[i], probe);
    lost = touching < 0;
    if (touching != 1) continue;
    tag_t common = NULL_TAG;
    if (UF_CALL(UF_MODL_intersect_bodies_with_retained_options(run->solids[i], probe, TRUE, TRUE, &common)) != 0) {
      lost = 1;
      continue;
    }
    tag_t body = NULL_TAG;
    double bmin[3], bmax[3];
    if (UF_CALL(UF_MODL_ask_feat_body(common, &body)) == 0 && MY_solid_box_edge_box(body, bmin, bmax)) {
      /* a running box without X extent has not started */
      if (started && box_max[0] - box_min[0] == 0.0) started = 0;
      merge_box(&started, box_min, box_max, bmin, bmax);
    } else {
      lost = 1;
    }
    delete_feature(common);
  }
  delete_feature(feature);
  if (lost) return -1;
  if (kViews[view].pull_max) box_max[depth] -= pull_in + 0.01;
  else box_min[depth] += pull_in + 0.01;
  memcpy(run->depth_min, box_min, sizeof box_min);
  memcpy(run->depth_max, box_max, sizeof box_max);
  return box_max[0] - box_min[0] != 0.0;
}

/* Builds the block of the dialog's values; apply keeps it (subtracting and
   blanking the solids as set). 1, or 0 when the block or a subtraction
   fails. */
static int create_corner_pair_box(corner_pair_run *run, int dialog_id, int apply) {
  int subtract = wf_ask_int(dialog_id, PAIR_ITEM(TOGGLE_2));
  int blank = wf_ask_int(dialog_id, PAIR_ITEM(TOGGLE_3));
  int view = wf_ask_int(dialog_id, PAIR_ITEM(OPTION_1));
  int auto_depth = wf_ask_int(dialog_id, PAIR_ITEM(TOGGLE_4));
  int translucency = wf_ask_int(dialog_id, PAIR_ITEM(SCALE_INT_2));
  double extent[6];
  for (int i = 0; i < 6; ++i) extent[i] = wf_ask_real(dialog_id, kExtentItems[i]);
  int colour = wf_ask_int(dialog_id, PAIR_ITEM(CTOL_20));
  int cut_colour = wf_ask_int(dialog_id, PAIR_ITEM(CTOL_22));
  if (view < 0 || view > 5) view = 0;
  if (!run->corners_picked || (!auto_depth && !run->depth_given)) return 1;
  int fitted = auto_depth && !run->skip_depth ? fit_corner_pair_depth(run, view, extent[5]) : 1;
  if (fitted < 0) {
    drop_block(run);   // the preview of the last values is not this block
    return 0;
  }
  if (fitted == 0) {
    uc1601(s_texts[TEXT_NO_DEPTH], 1);
    return 1;
  }
  run->skip_depth = 0;
  double min[3], max[3];
  rectangle(run, view, min, max);
  int depth = kViews[view].depth;
  if (auto_depth) {
    min[depth] = run->depth_min[depth];
    max[depth] = run->depth_max[depth];
  } else {
    min[depth] = run->c[depth] < run->d[depth] ? run->c[depth] : run->d[depth];
    max[depth] = run->c[depth] < run->d[depth] ? run->d[depth] : run->c[depth];
  }
  for (int k = 0; k < 3; ++k) {
    min[k] -= extent[2 * k + 1];
    max[k] += extent[2 * k];
  }
  drop_block(run);
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  if (!MY_create_box_abs(&run->block_feature, min, max) ||
      UF_CALL(UF_MODL_ask_feat_body(run->block_feature, &run->block)) != 0)
    return 0;
  if (translucency != 0) UF_CALL(UF_OBJ_set_translucency(run->block, translucency));
  UF_CALL(UF_OBJ_set_color(run->block, colour));
  if (!apply) return 1;
  int first = 1;
  for (int i = 0; i < run->solid_count && subtract; ++i) {
    int touching = touches(run->solids[i], run->block);
    if (touching < 0) {
      drop_block(run);   // a block not cut by every solid it touches is not made
      return 0;
    }
    if (touching == 0) continue;
    if (!subtract_kept_solid(run->block, run->solids[i], first ? cut_colour : -1)) return 0;
    first = 0;
  }
  for (int i = 0; i < run->solid_count && blank; ++i) {
    UF_OBJ_disp_props_t props;
    if (UF_CALL(UF_OBJ_ask_display_properties(run->solids[i], &props)) == 0 && props.blank_status == UF_OBJ_NOT_BLANKED)
      UF_CALL(UF_OBJ_set_blank_status(run->solids[i], UF_OBJ_BLANKED));
  }
  run->block = run->block_feature = NULL_TAG;   /* kept: the next build starts a new block */
  return 1;
}

/* ---- dialog steps (the run as the dialog's user data) ---- */

static corner_pair_run *run_of(MY_dialog *dialog) { return (corner_pair_run *)dialog->user; }

static void copy_margin_to_extents(int dialog_id) {
  double margin = wf_ask_real(dialog_id, PAIR_ITEM(REAL_1));
  for (int i = 0; i < 6; ++i) wf_set_real(dialog_id, kExtentItems[i], margin);
}

/* No whole record in the file: the built-in values with the configured
   block and cut-face colours. */
static void pair_defaults(MY_dialog *dialog) {
  corner_pair_state defaults = {1.0, 1, 0, 1, 85, 0, 78, 106, 0};
  int colour = 0;
  if (MY_read_config_int_in("surface_bound_block_color:", &colour, WF_CONFIG_FILE, 0, 255, 78))
    defaults.block_color = colour;
  if (MY_read_config_int_in("face_box_elec_body_inter_color:", &colour, WF_CONFIG_FILE, 0, 255, 106))
    defaults.cut_face_color = colour;
  run_of(dialog)->state = defaults;
}

static int on_pair_ok(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  create_corner_pair_box(run_of(dialog), dialog_id, 1);
  return UF_UI_CB_EXIT_DIALOG;
}

static int on_pair_apply(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  create_corner_pair_box(run_of(dialog), dialog_id, 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Cancel takes the preview away; blocks kept by Apply stay. */
static int on_pair_cancel(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  drop_block(run_of(dialog));
  return UF_UI_CB_EXIT_DIALOG;
}

static int on_pair_preview(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  create_corner_pair_box(run_of(dialog), dialog_id, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_pair_margin(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  copy_margin_to_extents(dialog_id);
  return on_pair_preview(dialog_id, dialog, cb);
}

/* An extent drag keeps the automatic depth of the last build. */
static int on_pair_extent_drag(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  run_of(dialog)->skip_depth = 1;
  return on_pair_preview(dialog_id, dialog, cb);
}

static int on_pair_translucency(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  const corner_pair_run *run = run_of(dialog);
  int value = wf_ask_int(dialog_id, PAIR_ITEM(SCALE_INT_2));
  if (value != 0 && run->block != NULL_TAG) UF_CALL(UF_OBJ_set_translucency(run->block, value));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Two points with the two prompts; 1 only when both were given. */
static int two_points(const char *first_prompt, const char *second_prompt, double p[3], double q[3]) {
  int mode[2] = {0, 0};
  double first[3] = {0, 0, 0}, second[3] = {0, 0, 0};
  if (uc1616(first_prompt, mode, 0, first) != UF_UI_POINT_GIVEN) return 0;
  if (uc1616(second_prompt, mode, 0, second) != UF_UI_POINT_GIVEN) return 0;
  memcpy(p, first, sizeof first);
  memcpy(q, second, sizeof second);
  return 1;
}

/* BLO_18: 0 the two corner points, 1 the two depth points; then the preview. */
static int on_pair_points(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  corner_pair_run *run = run_of(dialog);
  copy_margin_to_extents(dialog_id);
  drop_block(run);
  int value = cb != NULL ? cb->value.integer : 0;
  int given = 0;
  if (value == 0) {
    given = two_points(s_texts[TEXT_CORNER_1], s_texts[TEXT_CORNER_2], run->a, run->b);
    if (given) run->corners_picked = 1;
  } else {
    given = two_points(s_texts[TEXT_DEPTH_1], s_texts[TEXT_DEPTH_2], run->c, run->d);
    if (given) run->depth_given = 1;
  }
  if (!given) return UF_UI_CB_CONTINUE_DIALOG;
  return on_pair_preview(dialog_id, dialog, cb);
}

/* item | reason | step */
static const MY_dialog_item kPairItems[] = {
    {PAIR_ITEM(OPTION_1), UF_STYLER_ACTIVATE_CB, on_pair_preview},
    {PAIR_ITEM(REAL_1), UF_STYLER_ACTIVATE_CB, on_pair_margin},
    {PAIR_ITEM(SCALE_REAL_3), UF_STYLER_DRAG_CB, on_pair_extent_drag},
    {PAIR_ITEM(SCALE_REAL_5), UF_STYLER_DRAG_CB, on_pair_extent_drag},
    {PAIR_ITEM(SCALE_REAL_7), UF_STYLER_DRAG_CB, on_pair_extent_drag},
    {PAIR_ITEM(SCALE_REAL_9), UF_STYLER_DRAG_CB, on_pair_extent_drag},
    {PAIR_ITEM(SCALE_REAL_11), UF_STYLER_DRAG_CB, on_pair_extent_drag},
    {PAIR_ITEM(SCALE_REAL_13), UF_STYLER_DRAG_CB, on_pair_extent_drag},
    {PAIR_ITEM(SCALE_INT_2), UF_STYLER_DRAG_CB, on_pair_translucency},
    {PAIR_ITEM(BLO_18), UF_STYLER_ACTIVATE_CB, on_pair_points},
    {PAIR_ITEM(TOGGLE_4), UF_STYLER_VALUE_CHANGED_CB, on_pair_preview},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  if (!MY_lang_block_read(&s_text_block)) {
    UF_terminate();
    return;
  }
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(s_texts[TEXT_NO_PART], 1);
    UF_terminate();
    return;
  }
  if (!restrict_nx_versio()) {
    UF_terminate();
    return;
  }
  /* The dialog is modal: the run outlives it on this stack frame. */
  corner_pair_run run;
  memset(&run, 0, sizeof run);
  const MY_dlg_record made = {UF_CALL_SOURCE, kPairFields, (int)(sizeof kPairFields / sizeof kPairFields[0]),
                              &run.state, sizeof run.state, 0};
  run.record = made;
  MY_select_screen_view_soli(&run.solids, &run.solid_count);
  if (run.solid_count > 0) MY_solid_list_box(run.solids, run.solid_count, run.solids_min, run.solids_max);
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, CORNER_PAIR_BLOCK_DIALOG,
                 &run.record, PAIR_STATE_FILE, WF_STATE_WRITE_FAILED);
  dialog.defaults = pair_defaults;
  dialog.apply = on_pair_apply;
  dialog.ok = on_pair_ok;
  dialog.cancel = on_pair_cancel;
  dialog.items = kPairItems;
  dialog.item_count = (int)(sizeof kPairItems / sizeof kPairItems[0]);
  dialog.user = &run;
  MY_dialog_run(&dialog);
  if (run.solids != NULL) UF_free(run.solids);
  UF_terminate();
}
