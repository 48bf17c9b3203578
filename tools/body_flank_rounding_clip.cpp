/* Cut a side of a solid back to a whole-number coordinate: the user picks
   the solid and a point on the side, chooses the reference system, the axis
   and direction, and trim or split; the command proposes the whole number
   next to the point's coordinate, shows the cutting plane with an arrow and
   can preview the cut live. OK or Apply cuts for good; a final trim that
   would leave several bodies splits instead and says how many.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes D:\kx_conf\temp\body_flank_rounding_clip.dat (the
   dialog's values). */
#define UF_CALL_SOURCE "body_flank_rounding_clip"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "body_flank_rounding_clip_dlg_items.h"
#include "dialog_runner.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define STATE_FILE FRAME_TEMP_DIR "\\body_flank_rounding_clip.dat"
#define SIGNATURE "(KX Electrode)"
#define SOLID_PROMPT "请选择用于切割的实体.  " SIGNATURE
#define POINT_CUE "请选择点."
#define NO_SOLID "请选择修剪实体!"
#define SPLIT_INSTEAD "实体将分割为 %d 个实体, 请手动删除不需要的实体!"
#define MARK_NAME "trim_feat"

/* The remembered dialog values, as stored: 16 bytes. */
typedef struct side_trim_state {
  int reference; /* RADIO_1: 0 absolute, 1 work coordinate system */
  int operation; /* RADIO_2: 0 trim, 1 split */
  int axis;      /* RADIO_0: 0..5, +X -X +Y -Y +Z -Z */
  int preview;   /* TOGGLE_3 */
} side_trim_state;
static_assert(offsetof(side_trim_state, axis) == 8 && sizeof(side_trim_state) == 16, "16-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(BODY_FLANK_ROUNDING_CLIP_RADIO_1, side_trim_state, reference, 0, 1, 0, 0),
    MY_INT_FIELD(BODY_FLANK_ROUNDING_CLIP_RADIO_2, side_trim_state, operation, 0, 1, 0, 0),
    MY_INT_FIELD(BODY_FLANK_ROUNDING_CLIP_RADIO_0, side_trim_state, axis, 0, 5, 0, 0),
    MY_TOGGLE_FIELD(BODY_FLANK_ROUNDING_CLIP_TOGGLE_3, side_trim_state, preview, 0, 0),
};
static side_trim_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 4, &s_state, sizeof s_state, 0};

/* The run while the dialog is open. */
static struct {
  tag_t solid;
  double point[3]; /* absolute */
  tag_t plane;
  tag_t trim_feature; /* of the last preview */
  int split;          /* the last preview split the solid */
  UF_UNDO_mark_id_t mark;
} s_run;

static int ask_int(int dialog_id, const char *item) { return MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, item); }

/* The work coordinate system's tag, origin and matrix. */
static int wcs_frame(tag_t *wcs, double origin[3], double matrix[9]) {
  tag_t matrix_tag = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(wcs)) != 0) return 0;
  if (UF_CALL(UF_CSYS_ask_csys_info(*wcs, &matrix_tag, origin)) != 0) return 0;
  return UF_CALL(UF_CSYS_ask_matrix_values(matrix_tag, matrix)) == 0;
}

static void delete_plane(void) {
  if (s_run.plane != NULL_TAG) UF_CALL(UF_OBJ_delete_object(s_run.plane));
  s_run.plane = NULL_TAG;
}

/* Makes the cutting plane from the dialog's values, with its arrow. */
static void place_side_trim_plane(int dialog_id) {
  UF_CALL(UF_DISP_refresh());
  if (s_run.solid == NULL_TAG) return;
  int reference = ask_int(dialog_id, BODY_FLANK_ROUNDING_CLIP_RADIO_1);
  int option = ask_int(dialog_id, BODY_FLANK_ROUNDING_CLIP_RADIO_0);
  double p = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, BODY_FLANK_ROUNDING_CLIP_REAL_2);
  if (option < 0 || option > 5) option = 0;
  int axis = option / 2;
  double sign = option % 2 == 0 ? 1.0 : -1.0, point[3], normal[3];
  if (reference == 0) {
    memcpy(point, s_run.point, sizeof point);
    point[axis] = p;
    for (int k = 0; k < 3; ++k) normal[k] = k == axis ? sign : 0.0;
  } else {
    tag_t wcs = NULL_TAG;
    double origin[3], matrix[9], local[3];
    if (!wcs_frame(&wcs, origin, matrix)) return;
    MY_map_point_abs_to_csys(origin, matrix, s_run.point, local);
    local[axis] = p;
    MY_map_point_csys_to_abs(origin, matrix, local, point);
    for (int k = 0; k < 3; ++k) normal[k] = sign * matrix[3 * axis + k];
  }
  delete_plane();
  disp_work_view_conehead(point, normal);
  make_dplane(point, normal, 0, &s_run.plane);
}

/* Proposes the whole-number position of the point's coordinate and places the plane. */
static void calc_side_trim_site(int dialog_id) {
  if (s_run.solid == NULL_TAG) return;
  int reference = ask_int(dialog_id, BODY_FLANK_ROUNDING_CLIP_RADIO_1);
  int option = ask_int(dialog_id, BODY_FLANK_ROUNDING_CLIP_RADIO_0);
  if (option < 0 || option > 5) option = 0;
  double c[3];
  memcpy(c, s_run.point, sizeof c);
  if (reference == 1) {
    tag_t wcs = NULL_TAG;
    if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || !abs_to_wcsr(wcs, s_run.point, c)) return;
  }
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, BODY_FLANK_ROUNDING_CLIP_REAL_2, side_trim_proposal(option, c[option / 2]));
  place_side_trim_plane(dialog_id);
}

/* Cuts the solid: a preview (taken back by the next one) or for good. */
static void trim_or_split_side_cb(int dialog_id, int final) {
  int operation = ask_int(dialog_id, BODY_FLANK_ROUNDING_CLIP_RADIO_2);
  if (s_run.solid == NULL_TAG) {
    if (final) uc1601(NO_SOLID, 1);
    return;
  }
  if (s_run.plane == NULL_TAG) place_side_trim_plane(dialog_id);
  if (s_run.trim_feature != NULL_TAG || s_run.split) {
    UF_CALL(UF_UNDO_undo_to_mark(s_run.mark, MARK_NAME));
    s_run.trim_feature = NULL_TAG;
    s_run.split = 0;
    s_run.plane = NULL_TAG;
    place_side_trim_plane(dialog_id);
  }
  if (s_run.plane == NULL_TAG) return;
  if (operation == 1) {
    s_run.split = split_solid_by(s_run.solid, s_run.plane, NULL);
    if (s_run.split && final) s_run.solid = NULL_TAG;   // the user picks again
  } else {
    s_run.trim_feature = NULL_TAG;
    if (UF_MODL_trim_body(s_run.solid, s_run.plane, 0, &s_run.trim_feature) != 0) {
      s_run.trim_feature = NULL_TAG;
      int pieces = 0;
      if (final && split_solid_by(s_run.solid, s_run.plane, &pieces)) {
        char message[128];
        snprintf(message, sizeof message, SPLIT_INSTEAD, pieces);
        uc1601(message, 1);
      }
    }
    strip_parameters(&s_run.solid, 1, 1);
    strip_parameters(&s_run.solid, 1, 0);
  }
  delete_plane();
  if (final) {
    s_run.trim_feature = NULL_TAG;
    s_run.split = 0;
  }
}

static void preview_if_live(int dialog_id) {
  if (ask_int(dialog_id, BODY_FLANK_ROUNDING_CLIP_TOGGLE_3)) trim_or_split_side_cb(dialog_id, 0);
}

/* ---- dialog steps */

/* After the record is in the dialog: the site, the first preview. */
static int open_side_trim_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  calc_side_trim_site(dialog_id);
  preview_if_live(dialog_id);
  UF_CALL(UF_UI_set_prompt(SIGNATURE));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  trim_or_split_side_cb(dialog_id, 1);
  return UF_UI_CB_EXIT_DIALOG;
}

static int apply_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  trim_or_split_side_cb(dialog_id, 1);
  // The next previews and Cancel go back to this mark. Without it they
  // would go back to the one before, taking this Apply's cut away with
  // them: the dialog ends here (the report said why), keeping the cut.
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, MARK_NAME, &s_run.mark)) != 0) return UF_UI_CB_EXIT_DIALOG;
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int cancel_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // Takes back the last preview, and the plane made since the mark.
  UF_CALL(UF_UNDO_undo_to_mark(s_run.mark, MARK_NAME));
  s_run.plane = NULL_TAG;
  return UF_UI_CB_EXIT_DIALOG;
}

static int site_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  calc_side_trim_site(dialog_id);
  preview_if_live(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int position_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  place_side_trim_plane(dialog_id);
  preview_if_live(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int preview_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  preview_if_live(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int buttons_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  int button = data != NULL ? data->value.integer : -1;
  if (button == 0) {
    tag_t solid = NULL_TAG;
    if (MY_select_single_solid(&solid, SOLID_PROMPT)) s_run.solid = solid;
    preview_if_live(dialog_id);
  } else if (button == 1) {
    double point[3];
    int mode = 0;
    memcpy(point, s_run.point, sizeof point);
    if (uc1616(POINT_CUE, &mode, 0, point) == UF_UI_POINT_GIVEN) memcpy(s_run.point, point, sizeof point);
    calc_side_trim_site(dialog_id);
    preview_if_live(dialog_id);
  } else if (button == 2) {
    trim_or_split_side_cb(dialog_id, 0);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {BODY_FLANK_ROUNDING_CLIP_RADIO_1, UF_STYLER_VALUE_CHANGED_CB, site_step},
    {BODY_FLANK_ROUNDING_CLIP_RADIO_0, UF_STYLER_VALUE_CHANGED_CB, site_step},
    {BODY_FLANK_ROUNDING_CLIP_REAL_2, UF_STYLER_ACTIVATE_CB, position_step},
    {BODY_FLANK_ROUNDING_CLIP_RADIO_2, UF_STYLER_VALUE_CHANGED_CB, preview_step},
    {BODY_FLANK_ROUNDING_CLIP_TOGGLE_3, UF_STYLER_VALUE_CHANGED_CB, preview_step},
    {BODY_FLANK_ROUNDING_CLIP_BLO_3, UF_STYLER_ACTIVATE_CB, buttons_step},
};

static void run(void) {
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
    return;
  }
  memset(&s_run, 0, sizeof s_run);
  if (!MY_select_single_solid(&s_run.solid, SOLID_PROMPT)) return;
  int mode = 0;
  if (uc1616(POINT_CUE, &mode, 0, s_run.point) != UF_UI_POINT_GIVEN) return;
  /* The previews cut the solid for real and are taken back to this mark:
     without it a preview would stay in the part, so nothing is cut. */
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, MARK_NAME, &s_run.mark)) != 0) return;
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, BODY_FLANK_ROUNDING_CLIP_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = MY_dialog_zero_record;
  dialog.open = open_side_trim_dialog;
  dialog.apply = apply_step;
  dialog.ok = ok_step;
  dialog.cancel = cancel_step;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  MY_dialog_run(&dialog);
  delete_plane();
  UF_CALL(UF_DISP_refresh());
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  UF_CALL(UF_terminate());
}
