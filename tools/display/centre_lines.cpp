/* Pairs of crossing centre lines and their shared dialog (see the header). */
#define UF_CALL_SOURCE "centre_lines"

#include "centre_lines.h"

#include <stddef.h>
#include <string.h>

#include "body_symmetry_strokes_dlg_items.h"
#include "dialog_runner.h"
#include "display_limits.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"

// The whole struct is handed over as one record, so its layout is pinned: color is the fifth int
// at 16, reserved fills 20 to 23, and the double starts on the 8-byte boundary at 24.
static_assert(offsetof(centre_line_settings, color) == 16 && offsetof(centre_line_settings, length) == 24 &&
                  sizeof(centre_line_settings) == 32,
              "32-byte record");

/* Both dialogs carry these items under the same names.
   item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(BODY_SYMMETRY_STROKES_RADIO_1, centre_line_settings, extension_mode, 0, 1, 0, 0),
    MY_INT_FIELD(BODY_SYMMETRY_STROKES_INT_2, centre_line_settings, percent, 0, 1000, 10, 0),
    MY_INT_FIELD(BODY_SYMMETRY_STROKES_RADIO_4, centre_line_settings, font_choice, 0, 2, 0, 0),
    MY_INT_FIELD(BODY_SYMMETRY_STROKES_RADIO_0, centre_line_settings, width_choice, 0, 2, 1, 0),
    MY_INT_FIELD(BODY_SYMMETRY_STROKES_CTOL_CB, centre_line_settings, color, 0, 255, 1, 0),
    MY_INT_FIELD(NULL, centre_line_settings, reserved, -2147483647.0, 2147483647.0, 0, 0),
    MY_REAL_FIELD(BODY_SYMMETRY_STROKES_REAL_0, centre_line_settings, length, 0.0, 100000.0, 5.0, 0),
};
// Goes into the record as the length of kFields, so it must change whenever a row is added or
// removed.
#define FIELD_COUNT 7

// In member order, the same values as the fallbacks in kFields; change both together. They mean 10
// percent extension, font choice 0, width choice 1, colour 1, and a length of 5.0 for when mode 1
// is chosen.
static const centre_line_settings kDefaults = {0, 10, 0, 1, 1, 0, 5.0};

// Z is tested first, then X, then Y. The sign follows the normal for Z and X but is reversed for
// Y: (0, 1, 0) gives -2 and (0, -1, 0) gives 2. plane_coordinate relies on this reversal.
int centre_line_code_of_normal(const double n[3]) {
  if (n[2] >= DISPLAY_AXIS_THRESHOLD) return 1;
  if (n[2] <= -DISPLAY_AXIS_THRESHOLD) return -1;
  if (n[0] >= DISPLAY_AXIS_THRESHOLD) return 3;
  if (n[0] <= -DISPLAY_AXIS_THRESHOLD) return -3;
  if (n[1] >= DISPLAY_AXIS_THRESHOLD) return -2;
  if (n[1] <= -DISPLAY_AXIS_THRESHOLD) return 2;
  // A normal tilted away from every axis ends here and is treated like +Z.
  return 1;
}

/* The axis index (0 X, 1 Y, 2 Z) normal to the plane of a code, and the
   plane's coordinate on it from the face box. */
static int plane_axis(int code) { return code == 1 || code == -1 ? 2 : code == 2 || code == -2 ? 1 : 0; }

// A normal along a positive axis takes the low side of the face box, one along a negative axis the
// high side. Because of the reversed Y codes, -2 therefore reads the minimum and 2 the maximum.
static double plane_coordinate(const centre_line_pick *p) {
  switch (p->code) {
    case -1: return p->face_max[2];
    case 2: return p->face_max[1];
    case -2: return p->face_min[1];
    case 3: return p->face_min[0];
    case -3: return p->face_max[0];
    default: return p->face_min[2];
  }
}

void centre_line_ends(const centre_line_pick *p, const centre_line_settings *s, double ends[2][2][3]) {
  int normal = plane_axis(p->code);
  // The two axes left in the plane, in ascending order: normal X gives Y and Z, normal Y gives X
  // and Z, normal Z gives X and Y.
  int first = normal == 0 ? 1 : 0;
  int second = normal == 2 ? 1 : 2;
  double level = plane_coordinate(p);
  double extent_first = p->box_max[first] - p->box_min[first];
  double extent_second = p->box_max[second] - p->box_min[second];
  // The percentage is taken from the longer side for both lines, so they overhang the box by the
  // same amount.
  double larger = extent_first > extent_second ? extent_first : extent_second;
  double extension = s->extension_mode == 1 ? s->length : larger * s->percent / 100.0;
  int axes[2] = {first, second};
  for (int line = 0; line < 2; ++line) {
    // Each line runs along one axis and lies at the box middle of the other, which makes the two
    // cross at the centre.
    int along = axes[line], across = axes[1 - line];
    double middle = (p->box_min[across] + p->box_max[across]) / 2.0;
    for (int end = 0; end < 2; ++end) {
      ends[line][end][normal] = level;
      ends[line][end][across] = middle;
      ends[line][end][along] = end == 0 ? p->box_min[along] - extension : p->box_max[along] + extension;
    }
  }
}

int centre_line_font(int choice) {
  static const int kFonts[3] = {UF_OBJ_FONT_PHANTOM, UF_OBJ_FONT_CENTERLINE, 7};
  // A choice outside 0 to 2 must not index the table; it falls back to the font of choice 0, the
  // default.
  return choice >= 0 && choice <= 2 ? kFonts[choice] : UF_OBJ_FONT_PHANTOM;
}

int centre_line_width(int choice) {
  static const int kWidths[3] = {UF_OBJ_WIDTH_THICK, UF_OBJ_WIDTH_THIN, UF_OBJ_WIDTH_NORMAL};
  // Out of range falls back to thin, which is also the default choice 1.
  return choice >= 0 && choice <= 2 ? kWidths[choice] : UF_OBJ_WIDTH_THIN;
}

// Returns 0 when the face cannot be used. A curved face is not refused: the user gets the message,
// and the result is 1 with *code left at 1, so the caller goes on with a plane normal to Z.
int centre_line_face_code(const char *source, tag_t face, const char *not_planar_text, int *code) {
  *code = 1;
  if (face == NULL_TAG) return uc1601(" face is null_tag ", 1), 0;
  int type = 0, subtype = 0;
  if (UF_CALL_AS(source, UF_OBJ_ask_type_and_subtype(face, &type, &subtype)) != 0) return 0;
  if (type != UF_solid_type || subtype != UF_solid_face_subtype) return uc1601("face type is not face type", 1), 0;
  int face_type = 0, norm_dir = 0;
  double point[3], dir[3], box[6], radius = 0, rad_data = 0;
  if (UF_CALL_AS(source, UF_MODL_ask_face_data(face, &face_type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0)
    return 0;
  if (face_type != UF_MODL_PLANAR_FACE) {
    uc1601(not_planar_text, 1);
    return 1;
  }
  *code = centre_line_code_of_normal(dir);
  return 1;
}

/* ---- drawing ---- */

/* Makes the WCS a temporary absolute system; *saved is the WCS before and
   *temporary the system made (NULL_TAG when none). */
static void wcs_to_absolute(const char *source, tag_t *saved, tag_t *temporary) {
  static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  static const double kOrigin[3] = {0, 0, 0};
  tag_t matrix = NULL_TAG;
  *saved = *temporary = NULL_TAG;
  // Each early return leaves the tags obtained so far, and wcs_back tests them one by one, so it
  // can be called after any partial result.
  if (UF_CALL_AS(source, UF_CSYS_ask_wcs(saved)) != 0) return;
  if (UF_CALL_AS(source, UF_CSYS_create_matrix(kIdentity, &matrix)) != 0) return;
  if (UF_CALL_AS(source, UF_CSYS_create_temp_csys(kOrigin, matrix, temporary)) != 0) return;
  UF_CALL_AS(source, UF_CSYS_set_wcs(*temporary));
}

// The saved WCS is set again before the temporary system is deleted, so that the system is no
// longer the current WCS when it goes.
static void wcs_back(const char *source, tag_t saved, tag_t temporary) {
  if (saved != NULL_TAG) UF_CALL_AS(source, UF_CSYS_set_wcs(saved));
  if (temporary != NULL_TAG) UF_CALL_AS(source, UF_OBJ_delete_object(temporary));
}

/* Replaces the current pair by a new one drawn with the settings. */
static void draw_pair(centre_line_dialog *d) {
  // Only lines whose tags are still in pair are deleted. Apply empties the tags, which is what
  // keeps applied lines out of this loop.
  for (int i = 0; i < 2; ++i) {
    if (d->pair[i] != NULL_TAG) UF_CALL_AS(d->source, UF_OBJ_delete_object(d->pair[i]));
    d->pair[i] = NULL_TAG;
  }
  double ends[2][2][3];
  centre_line_ends(&d->pick, &d->settings, ends);
  tag_t saved = NULL_TAG, temporary = NULL_TAG;
  wcs_to_absolute(d->source, &saved, &temporary);
  for (int i = 0; i < 2; ++i) {
    UF_CURVE_line_t line;
    memcpy(line.start_point, ends[i][0], sizeof line.start_point);
    memcpy(line.end_point, ends[i][1], sizeof line.end_point);
    // A line that fails gets no attributes, but the loop goes on, so the other line is still tried
    // and wcs_back is reached.
    if (UF_CALL_AS(d->source, UF_CURVE_create_line(&line, &d->pair[i])) != 0) continue;
    UF_CALL_AS(d->source, UF_OBJ_set_font(d->pair[i], centre_line_font(d->settings.font_choice)));
    UF_CALL_AS(d->source, UF_OBJ_set_line_width(d->pair[i], centre_line_width(d->settings.width_choice)));
    UF_CALL_AS(d->source, UF_OBJ_set_color(d->pair[i], d->settings.color));
  }
  wcs_back(d->source, saved, temporary);
}

// One line out of two is enough to count as drawn.
static int pair_drawn(const centre_line_dialog *d) { return d->pair[0] != NULL_TAG || d->pair[1] != NULL_TAG; }

/* ---- the dialog ---- */

static MY_dlg_record record_of(centre_line_dialog *d) {
  // The record points into d, so d must outlive the dialog. As s_record is a single static, only
  // one such dialog can run at a time.
  MY_dlg_record r = {d->source, kFields, FIELD_COUNT, &d->settings, sizeof d->settings, 0};
  return r;
}
/* The dialog's record: its data is the running dialog's settings. */
static MY_dlg_record s_record;

static void apply_sensitivity(centre_line_dialog *d, int dialog_id, int mode) {
  MY_dlg_set_sensitive(d->source, dialog_id, BODY_SYMMETRY_STROKES_INT_2, mode == 0);
  MY_dlg_set_sensitive(d->source, dialog_id, BODY_SYMMETRY_STROKES_REAL_0, mode == 1);
}

static centre_line_dialog *centre_dialog_of(MY_dialog *dialog) { return (centre_line_dialog *)dialog->user; }

static void centre_defaults(MY_dialog *dialog) { centre_dialog_of(dialog)->settings = kDefaults; }

/* After the record is in the dialog: the sensitivities and the first pair. */
static int open_centre_dialog(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  centre_line_dialog *d = centre_dialog_of(dialog);
  apply_sensitivity(d, dialog_id, d->settings.extension_mode);
  draw_pair(d);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK keeps the pair shown (drawn when there is none) and stores the values. */
static int keep_centre_pair(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  centre_line_dialog *d = centre_dialog_of(dialog);
  // The tags are also empty right after Apply, so OK then draws a new pair.
  if (!pair_drawn(d)) draw_pair(d);
  MY_dlg_record_write_file(d->state_file, &s_record, "wirte file err!");
  return UF_UI_CB_EXIT_DIALOG;
}

static int apply_centre_pair(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  centre_line_dialog *d = centre_dialog_of(dialog);
  // The pair on show is replaced first, so the lines that stay carry the current settings and
  // pick.
  draw_pair(d);
  d->pair[0] = d->pair[1] = NULL_TAG; /* these lines stay; the next drawing starts a new pair */
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int mode_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  // The mode comes from the event itself; neither the settings nor the lines are changed here.
  apply_sensitivity(centre_dialog_of(dialog), dialog_id, data->value.integer);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int repick_and_redraw(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  centre_line_dialog *d = centre_dialog_of(dialog);
  // A pick that is left returns 0, and the pair shown stays as it is.
  if (!d->repick(d, data->value.integer)) return UF_UI_CB_CONTINUE_DIALOG;
  // The dialog's present values are read into the settings first, so the new pair uses them. If
  // that fails, the new pick is kept but the old lines remain.
  if (MY_dlg_record_from_dialog(dialog_id, &s_record)) draw_pair(d);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {BODY_SYMMETRY_STROKES_RADIO_1, UF_STYLER_VALUE_CHANGED_CB, mode_changed},
    {BODY_SYMMETRY_STROKES_BLO_8, UF_STYLER_ACTIVATE_CB, repick_and_redraw},
};

// The caller fills in source, state_file, repick and pick beforehand; pair and settings are set
// here. The runner's code is returned, and the user's response goes out through *response.
int centre_line_run_dialog(centre_line_dialog *d, const char *dialog_name, int *response) {
  d->pair[0] = d->pair[1] = NULL_TAG;
  d->settings = kDefaults;
  // Must come before the dialog is set up, which takes the address of s_record.
  s_record = record_of(d);
  MY_dialog dialog;
  MY_dialog_init(&dialog, d->source, dialog_name, &s_record, d->state_file, NULL);
  dialog.defaults = centre_defaults;
  dialog.open = open_centre_dialog;
  dialog.apply = apply_centre_pair;
  dialog.ok = keep_centre_pair;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  // keep_centre_pair writes the state file itself on OK; Apply writes nothing.
  dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
  // Every step gets its centre_line_dialog back from here through centre_dialog_of, so it must be
  // set before the dialog runs.
  dialog.user = d;
  int code = MY_dialog_run(&dialog);
  *response = dialog.response;
  return code;
}
