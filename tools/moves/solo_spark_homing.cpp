/* solo_spark_homing: stands picked electrodes up for burning and brings
   each to the origin: its feature history removed, it is analysed (box,
   burn direction, reference point, marked corner), turned so that it burns
   along -Z with its longer side along X (and, on request, its marked
   corner in a fixed quadrant), then moved so that its box centre lies on
   the Z axis and the chosen height (top, reference point or bottom) at the
   given Z. A tilted electrode is first laid down by its marked burn face;
   one that cannot be analysed by its base bottom face, or else by its box,
   turned upside down. One undo mark for the run.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads lang\solo_spark_homing.txt; reads and writes (on OK)
   temp\solo_spark_homing.dat (24 bytes). */
#define UF_CALL_SOURCE "solo_spark_homing"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "dialog_runner.h"
#include "elecrecord.h"
#include "geomlib.h"
#include "layout_turns.h"
#include "moves.h"
#include "my_func.h"
#include "solo_spark_homing_dlg_kx_items.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_trns.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define HOMING_ITEM(id) SOLO_SPARK_HOMING_##id
#define CATALOGUE MOVES_CATALOGUE("solo_spark_homing")
#define STATE_FILE "D:\\kx_conf\\temp\\solo_spark_homing.dat"

/* The 24 bytes of temp\solo_spark_homing.dat, laid out as its file. */
typedef struct homing_state {
  int height_site;   /* RADIO_0: 0 box top, 1 reference point, 2 box bottom */
  int corner_rule;   /* TOGGLE_1 */
  int compute_type;  /* RADIO_2: 0 standard analysis, else distance method */
  int unused;
  double z_level;    /* REAL_1 */
} homing_state;
static_assert(sizeof(homing_state) == 24, "solo_spark_homing.dat is 24 bytes");
static_assert(offsetof(homing_state, z_level) == 16, "REAL_1 at 16");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kHomingFields[] = {
    MY_INT_FIELD(HOMING_ITEM(RADIO_0), homing_state, height_site, 0, 2, 0, 0),
    MY_TOGGLE_FIELD(HOMING_ITEM(TOGGLE_1), homing_state, corner_rule, 0, 0),
    MY_INT_FIELD(HOMING_ITEM(RADIO_2), homing_state, compute_type, 0, 1, 0, 0),
    MY_REAL_FIELD(HOMING_ITEM(REAL_1), homing_state, z_level, -100000.0, 100000.0, 0.0, 0),
};

static homing_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kHomingFields, (int)(sizeof kHomingFields / sizeof kHomingFields[0]),
                                 &s_state, sizeof s_state, 0};

enum { TEXT_NO_PART, TEXT_PICK, TEXT_COUNT };
static const char *const kKeys[TEXT_COUNT] = {"ufusr_01:", "ufusr_02:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* The turn's texts, read when a turn first runs. */
enum { TURN_NO_MATRIX, TURN_FAILED, TURN_BAD_CODE, TURN_COUNT };
static const char *const kTurnKeys[TURN_COUNT] = {"spark_nest_rows_rotat_01:", "spark_nest_rows_rotat_02:",
                                                  "spark_nest_rows_rotat_03:"};
static char s_turn_texts[TURN_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_turn_block = {CATALOGUE, kTurnKeys, TURN_COUNT, s_turn_texts, 0};

static const double kAxes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

/* The record's box and reference point carried through the transform
   (the centre stays: every turn is about it). */
static void carry_record(const double matrix[12], spark_layout_record *rec) {
  matrix_box(matrix, rec->elec_box_min, rec->elec_box_max);
  matrix_point(matrix, rec->elec_point, rec->elec_point);
}

/* Turns the record's electrode so that it burns along -Z, its long side
   along X; 1, or 0 after a message. */
static int homing_rotat(spark_layout_record *rec) {
  if (!MY_lang_block_read(&s_turn_block)) return 0;
  if (rec->abnormal_elec && rec->elec_dir == 0) rec->elec_dir = 1;
  int axis = -1;
  double first = 0.0;
  if (!homing_first_turn(rec->elec_dir, &axis, &first)) {
    MY_show_message(s_turn_texts[TURN_BAD_CODE]);
    return 0;
  }
  double m1[12], m2[12], matrix[12];
  int status = 0, have_first = axis >= 0;
  if (have_first) {
    uf5945(rec->elec_center, kAxes[axis], &first, m1, &status);
    if (status != 0) {
      MY_show_message(s_turn_texts[TURN_NO_MATRIX]);
      return 0;
    }
    carry_record(m1, rec);
  }
  double size_x = MY_round_to_decimals(rec->elec_box_max[0] - rec->elec_box_min[0], 2);
  double size_y = MY_round_to_decimals(rec->elec_box_max[1] - rec->elec_box_min[1], 2);
  double second = homing_second_turn(rec->elec_dir, size_x, size_y, rec->chamfer_corner, s_state.corner_rule);
  int have_second = second != 0.0;
  if (have_second) {
    uf5945(rec->elec_center, kAxes[2], &second, m2, &status);
    if (status != 0) {
      MY_show_message(s_turn_texts[TURN_NO_MATRIX]);
      return 0;
    }
    carry_record(m2, rec);
  }
  if (!have_first && !have_second) return 1;
  if (have_first && have_second)
    uf5942(m1, m2, matrix);
  else
    memcpy(matrix, have_first ? m1 : m2, sizeof matrix);
  transform_objects(matrix, &rec->elec_tag, 1, 1, NULL, &status);
  if (status == UF_TRNS_STATUS_FAILED) {
    MY_show_message(s_turn_texts[TURN_FAILED]);
    if (rec->elec_dir != -1) {
      char number[32];
      snprintf(number, sizeof number, "%d", status);
      MY_show_message(number);
    }
    return 0;
  }
  return 1;
}

/* The standard or distance analysis with box types 1, 2 and 4. */
static int analyse(tag_t solid, spark_layout_record *rec) {
  static const int kMethods[3] = {1, 2, 4};
  for (int i = 0; i < 3; ++i) {
    int done = s_state.compute_type == 0 ? MY_analy_elec_pw_data(solid, rec, kMethods[i])
                                         : MY_analy_elec_pw_data_dist(solid, rec, kMethods[i]);
    if (done) return 1;
  }
  return 0;
}

/* A marked burn face whose normal lies along no axis (within 0.005). */
static int tilted_burn_face(tag_t solid, tag_t *face) {
  int dir = 0;
  double point[3], normal[3];
  if (MY_get_elec_edm_dir_face(solid, face, &dir, point) != 1 || *face == NULL_TAG) return 0;
  if (!MY_ask_face_mid_point_normal(*face, point, normal)) return 0;
  for (int a = 0; a < 3; ++a)
    if (MY_equal_in_tol(MY_double_abs(normal[a]), 1.0, 0.005)) return 0;
  return 1;
}

/* The record of an electrode without base or analysis: its box, burning
   along +Z from the bottom of the box; 0 when no box can be had. */
static int box_record(tag_t solid, spark_layout_record *rec) {
  double min[3], max[3];
  /* The exact box first: the edge box of a round body can be half of it,
     and its centre must land on the Z axis. */
  if (!MY_solid_box_dist_method(solid, min, max) && !MY_solid_box_iso(solid, min, max) &&
      !MY_solid_box_edge_box(solid, min, max))
    return 0;
  MY_init_elec_pw_data(rec);
  rec->elec_tag = solid;
  rec->abnormal_elec = 1;
  rec->elec_dir = 1;
  for (int a = 0; a < 3; ++a) {
    rec->elec_box_min[a] = min[a];
    rec->elec_box_max[a] = max[a];
    rec->elec_center[a] = (min[a] + max[a]) / 2.0;
  }
  rec->elec_point[0] = rec->elec_center[0];
  rec->elec_point[1] = rec->elec_center[1];
  rec->elec_point[2] = min[2];
  return 1;
}

/* Stands one electrode up; 0 ends the command. */
static int stand_up(tag_t solid, spark_layout_record *rec) {
  layout_turn_settings settings = {s_state.compute_type, CATALOGUE, LAYOUT_RULE_LONG_SIDE};
  int analysed = analyse(solid, rec);
  tag_t face = NULL_TAG;
  if (tilted_burn_face(solid, &face))
    return align_elec_to_base_edges(&settings, solid, face, rec, 0, 0) && homing_rotat(rec);
  if (analysed) {
    int axes = 0;
    if (read_obj_int_att(solid, "HAVE_SET_SOLID_FACE_AXIS", &axes) && axes != 0)
      return spark_nest_rows_rotate_set_solid_face_axi(&settings, rec, 0, 0);
    return homing_rotat(rec);
  }
  tag_t bottom = NULL_TAG, edm = NULL_TAG;
  int candidates = 0;
  int found = MY_get_elec_bot_and_edm_face_any(solid, &bottom, &edm, &candidates);
  if (found < 0) return 0;   // a failed read (listed): no "no bottom face"
  if ((found == 1 || found == 3) && bottom != NULL_TAG)
    return align_elec_to_base_edges(&settings, solid, bottom, rec, 0, 0) && homing_rotat(rec);
  MY_show_message("找不到基准台底面, 将以上视图作为底面转动电极.");
  return box_record(solid, rec) && homing_rotat(rec);
}

static void home_electrodes(void) {
  // a run that cannot be taken back homes nothing
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, s_texts[TEXT_PICK])) return;
  for (int i = 0; i < count; ++i) {
    strip_solid_history(&solids[i], 1, 1);
    spark_layout_record rec;
    MY_init_elec_pw_data(&rec);
    /* an analysis that met a failure (reported) would home the electrode to
       a wrong place, turned already: the run is taken back */
    const int failed_before = MY_reported_call_failures();
    int stood = stand_up(solids[i], &rec);
    if (MY_reported_call_failures() != failed_before) {
      UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
      break;
    }
    if (!stood) break;
    double h = s_state.height_site == 0 ? rec.elec_box_max[2]
               : s_state.height_site == 1 ? rec.elec_point[2]
                                          : rec.elec_box_min[2];
    double shift[3] = {-rec.elec_center[0], -rec.elec_center[1], s_state.z_level - h};
    if (!elec_pw_tran(rec.elec_tag, shift)) break;
  }
  if (solids != NULL) UF_free(solids);
}

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(s_texts[TEXT_NO_PART]);
    return;
  }
  if (!restrict_nx_versio()) return;
  /* The values are stored by OK alone: Cancel keeps what was stored. */
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, SOLO_SPARK_HOMING_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = MY_dialog_zero_record;
  dialog.save_when = MY_DIALOG_SAVE_ON_OK;
  dialog.flags = MY_DIALOG_NO_APPLY;
  if (MY_dialog_run(&dialog) != 0) return;
  if (dialog.response == UF_UI_DIALOG_OK) home_electrodes();
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  show_fail_status(UF_terminate());
}
