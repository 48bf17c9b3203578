/* Computes for many electrodes at once the EDM area of each body: the
   summed area of its faces of the EDM colour or, on request, that area
   projected on the electrode's burn direction, stored as the real
   attribute ELEC_EDM_AREA. The bodies come from a layer range or a pick;
   each run is one undo step.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\contact_patch_tint.txt (the layer texts) and
   spark_coverage_sweep.txt; reads and writes
   D:\kx_conf\temp\spark_coverage_sweep.dat. */
#define UF_CALL_SOURCE "spark_coverage_sweep"

#include <stddef.h>
#include <string.h>

#include "annotate.h"
#include "dialog_runner.h"
#include "edm_faces.h"
#include "my_func.h"
#include "spark_coverage_sweep_dlg_items.h"
#include "uf.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\spark_coverage_sweep.txt"
#define LAYER_CATALOGUE FRAME_LANG_DIR "\\contact_patch_tint.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\spark_coverage_sweep.dat"

/* The remembered dialog values, as stored: 20 bytes. */
typedef struct coverage_state {
  int layer_from;     /* INT_2 */
  int layer_to;       /* INT_3 */
  int edm_colour;     /* CTOL_20 */
  int projected;      /* TOGGLE_13 */
  int skip_measured;  /* TOGGLE_14 */
} coverage_state;
static_assert(sizeof(coverage_state) == 20, "20-byte record");

#define T coverage_state
/* item | record, member | range | fallback | flags. The layers are checked
   by the run. */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(SPARK_COVERAGE_SWEEP_INT_2, T, layer_from, -1e9, 1e9, 1, 0),
    MY_INT_FIELD(SPARK_COVERAGE_SWEEP_INT_3, T, layer_to, -1e9, 1e9, 1, 0),
    MY_INT_FIELD(SPARK_COVERAGE_SWEEP_CTOL_20, T, edm_colour, 0, 216, 106, 0),
    MY_TOGGLE_FIELD(SPARK_COVERAGE_SWEEP_TOGGLE_13, T, projected, 1, 0),
    MY_TOGGLE_FIELD(SPARK_COVERAGE_SWEEP_TOGGLE_14, T, skip_measured, 1, 0),
};
#undef T
static coverage_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 5, &s_state, sizeof s_state, 0};

/* Measures and stores the EDM area of each body in order; a body whose
   burn direction cannot be found (projected mode) or whose face area
   cannot be had ends the run, bodies done before keep their values; 1 when
   every body got its value. */
static int sweep_edm_areas(const tag_t *bodies, int count) {
  int ok = 1;
  for (int i = 0; i < count; ++i) {
    double stored = 0;
    if (s_state.skip_measured && read_obj_real_att(bodies[i], "ELEC_EDM_AREA", &stored) && stored > 0.001) continue;
    int dir = 0;
    if (s_state.projected) {
      dir = edm_burn_direction(bodies[i]);
      if (dir == 0) {
        MY_show_message("无法计算放电方向, 您可以用“设定放电方向面”功能设定一个放电方面!");
        return 0;
      }
    }
    edm_face_sums sums;
    if (!sum_edm_faces(UF_CALL_SOURCE, bodies[i], s_state.edm_colour, dir, &sums)) return 0;
    double value = s_state.projected ? sums.projected : sums.area;
    if (value > 0.05 && !set_obj_real_attr(bodies[i], "ELEC_EDM_AREA", value)) {
      MY_write_listing_window("spark_coverage_sweep: ELEC_EDM_AREA 写入失败.\n");
      ok = 0;
    }
  }
  return ok;
}

static int say_layer(const char *key) {
  MY_show_catalogue_text(key, LAYER_CATALOGUE);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* 1 when every body got its area and no host call failed on the way (a
   failure the listing window shows leaves a body without its area). */
static int run_marked(const tag_t *bodies, int count, int failures_before) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  return sweep_edm_areas(bodies, count) && MY_reported_call_failures() == failures_before;
}

static int run_by_layers(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  if (!MY_dlg_record_from_dialog(dialog_id, dialog->record)) return UF_UI_CB_CONTINUE_DIALOG;
  if (s_state.layer_from < 1 || s_state.layer_from > 256) return say_layer("with_layer_begin_calc_c_03:");
  if (s_state.layer_to < 1 || s_state.layer_to > 256) return say_layer("with_layer_begin_calc_c_04:");
  if (s_state.layer_to < s_state.layer_from) return say_layer("with_layer_begin_calc_c_05:");
  tag_t *bodies = NULL;
  int count = 0;
  const int failures_before = MY_reported_call_failures();
  if (!get_elec_layer_soli(s_state.layer_from, s_state.layer_to, &bodies, &count)) return UF_UI_CB_CONTINUE_DIALOG;
  if (count == 0) return say_layer("with_layer_begin_calc_c_08:");
  int done = run_marked(bodies, count, failures_before);
  UF_free(bodies);
  // After a failure (its message or listing line) the run is not done.
  return done ? say_layer("with_layer_begin_calc_c_09:") : UF_UI_CB_CONTINUE_DIALOG;
}

static int run_by_picks(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("sel_solid_c_01:", prompt, CATALOGUE)) return UF_UI_CB_CONTINUE_DIALOG;
  if (!MY_dlg_record_from_dialog(dialog_id, dialog->record)) return UF_UI_CB_CONTINUE_DIALOG;
  tag_t *bodies = NULL;
  int count = 0;
  if (!MY_select_solids(&bodies, &count, prompt) || count == 0) {
    if (bodies != NULL) UF_free(bodies);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  run_marked(bodies, count, MY_reported_call_failures());
  UF_free(bodies);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int keep_open(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

static void coverage_defaults(MY_dialog *) {
  s_state.layer_from = 1;
  s_state.layer_to = 1;
  s_state.edm_colour = 106;
  s_state.projected = 1;
  s_state.skip_measured = 1;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {SPARK_COVERAGE_SWEEP_ACTION_6, UF_STYLER_ACTIVATE_CB, run_by_layers},
    {SPARK_COVERAGE_SWEEP_ACTION_8, UF_STYLER_ACTIVATE_CB, run_by_picks},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  if (restrict_nx_versio()) {
    MY_dialog dialog;
    memset(&dialog, 0, sizeof dialog);
    dialog.source = UF_CALL_SOURCE;
    dialog.dialog_file = SPARK_COVERAGE_SWEEP_DIALOG;
    dialog.record = &s_record;
    dialog.state_file = STATE_FILE;
    dialog.save_fail_text = "写默认值错误!";
    dialog.defaults = coverage_defaults;
    dialog.apply = keep_open;
    dialog.items = kItems;
    dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
    show_fail_status(MY_dialog_run(&dialog));
  }
  show_fail_status(UF_terminate());
}
