/* The dialog of the mould-part information: it proposes values from its
   last use and from the picked solids, fills its option menus from
   config_part.def, steps the part name and the work layer, measures the
   stock size of the first picked solid (absolute, in the WCS, or in the
   frame of axis faces picked on it) and draws that box. */
#define UF_CALL_SOURCE WP_SOURCE

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "workpiece_data_tags_dlg_items.h"
#include "elec_base_module.h"
#include "elec_naming.h"
#include "geomlib.h"
#include "kx_win.h"
#include "my_func.h"
#include "spark_gap_module.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "workpiece_data.h"

#define SOURCE UF_CALL_SOURCE
#define PART_CONFIG FRAME_CONF_DIR "\\part\\config_part.def"

/* The dialog-state record, 1088 bytes as stored. */
typedef struct part_info_dlg_state {
  // The record keeps choices as positions in their menus, not as texts: 0 is the blank entry, and
  // a stored 3 means whatever stands fourth in the menu now. Reordering the lists in
  // config_part.def therefore changes what an old record selects.
  int count;
  int part_type;
  int ruled_surface;
  int again_mach;
  int additional_1;
  int additional_2;
  // Gates the size part of the dialog: while it is 0 the items of kSizeItems are insensitive and
  // opening the dialog measures nothing.
  int use_sizes;
  int auto_fill;
  int in_wcs;
  int shape;
  int standard_part;
  int quench;
  int hardness;
  int unit;
  // When set, a name without an owner moves on by one step: at the opening if no picked solid has
  // a name, and after a new pick that replaces an earlier one.
  int next_name;
  int hide_after;
  char project[ELECINFO_PART_TEXT_BUFSIZE];
  char name[ELECINFO_PART_TEXT_BUFSIZE];
  char mat_code[ELECINFO_PART_TEXT_BUFSIZE];
  char part_mat[ELECINFO_PART_TEXT_BUFSIZE];
} part_info_dlg_state;
// Sixteen ints of 4 bytes make 64, four texts of 256 bytes make 1024, together 1088. A member
// added, removed or resized stops the build here, because records already on disk have this
// layout.
static_assert(sizeof(part_info_dlg_state) == 1088, "the stored record is 1088 bytes");

/* item | record, member | range | fallback | flags. The option indices go
   through their menus (set_option_men), so the constructor sets them. */
#define OPTION_FIELD(item, member) MY_INT_FIELD(item, part_info_dlg_state, member, 0, 102, 0, MY_FIELD_SET_BY_COMMAND)
static const MY_dlg_field kStateFields[] = {
    MY_INT_FIELD(WORKPIECE_DATA_TAGS_INT_2, part_info_dlg_state, count, -1000000, 1000000, 1, 0),
    OPTION_FIELD(WORKPIECE_DATA_TAGS_OPTION_3, part_type),
    OPTION_FIELD(WORKPIECE_DATA_TAGS_OPTION_5, ruled_surface),
    OPTION_FIELD(WORKPIECE_DATA_TAGS_OPTION_8, again_mach),
    OPTION_FIELD(WORKPIECE_DATA_TAGS_OPTION_6, additional_1),
    OPTION_FIELD(WORKPIECE_DATA_TAGS_OPTION_7, additional_2),
    MY_TOGGLE_FIELD(WORKPIECE_DATA_TAGS_TOGGLE_13, part_info_dlg_state, use_sizes, 0, 0),
    MY_TOGGLE_FIELD(WORKPIECE_DATA_TAGS_TOGGLE_17, part_info_dlg_state, auto_fill, 1, 0),
    MY_TOGGLE_FIELD(WORKPIECE_DATA_TAGS_TOGGLE_18, part_info_dlg_state, in_wcs, 0, 0),
    OPTION_FIELD(WORKPIECE_DATA_TAGS_OPTION_9, shape),
    OPTION_FIELD(WORKPIECE_DATA_TAGS_OPTION_12, standard_part),
    OPTION_FIELD(WORKPIECE_DATA_TAGS_OPTION_13, quench),
    OPTION_FIELD(WORKPIECE_DATA_TAGS_OPTION_14, hardness),
    OPTION_FIELD(WORKPIECE_DATA_TAGS_OPTION_11, unit),
    MY_TOGGLE_FIELD(WORKPIECE_DATA_TAGS_TOGGLE_4, part_info_dlg_state, next_name, 0, 0),
    MY_TOGGLE_FIELD(WORKPIECE_DATA_TAGS_TOGGLE_5, part_info_dlg_state, hide_after, 0, 0),
    MY_TEXT_FIELD(WORKPIECE_DATA_TAGS_STR_2, part_info_dlg_state, project, 0),
    MY_TEXT_FIELD(WORKPIECE_DATA_TAGS_STR_0, part_info_dlg_state, name, 0),
    MY_TEXT_FIELD(WORKPIECE_DATA_TAGS_STR_1, part_info_dlg_state, mat_code, 0),
    MY_TEXT_FIELD(WORKPIECE_DATA_TAGS_STR_10, part_info_dlg_state, part_mat, 0),
};
// One static record serves the whole module: the opening step overwrites it from the file and then
// from the picked solids, and the closing step saves through it.
static part_info_dlg_state s_state;
static MY_dlg_record s_record = {SOURCE, kStateFields, (int)(sizeof kStateFields / sizeof kStateFields[0]), &s_state,
                                 sizeof s_state, 0};

/* config_part.def key, its option menu, the attribute that preselects an
   entry (NULL: a pick list only), the saved index's field (-1: none). */
static const struct {
  const char *key;
  const char *menu;
  const char *title;
  // A byte offset into part_info_dlg_state, which must be that of an int member. The value -1 goes
  // only with a NULL title, since set_option_men skips such rows before it uses the offset.
  long field;
} kOptionMenus[] = {
    {"part_type_option_value:", WORKPIECE_DATA_TAGS_OPTION_3, "PART_PART_TYPE", (long)offsetof(part_info_dlg_state, part_type)},
    {"part_mat_option_value:", WORKPIECE_DATA_TAGS_OPTION_4, NULL, -1},
    {"part_ruled_surface_option_value:", WORKPIECE_DATA_TAGS_OPTION_5, "PART_RULED_SURFACE",
     (long)offsetof(part_info_dlg_state, ruled_surface)},
    {"again_mach_option_value:", WORKPIECE_DATA_TAGS_OPTION_8, "PART_AGAIN_MACH", (long)offsetof(part_info_dlg_state, again_mach)},
    {"part_shape_option_value:", WORKPIECE_DATA_TAGS_OPTION_9, "PART_SHAPE", (long)offsetof(part_info_dlg_state, shape)},
    {"is_standard_parts_option_value:", WORKPIECE_DATA_TAGS_OPTION_12, "PART_IS_STANDARD_PARTS",
     (long)offsetof(part_info_dlg_state, standard_part)},
    {"is_quench_option_value:", WORKPIECE_DATA_TAGS_OPTION_13, "PART_IS_QUENCH", (long)offsetof(part_info_dlg_state, quench)},
    {"mat_hardness_option_value:", WORKPIECE_DATA_TAGS_OPTION_14, "MAT_HARDNESS", (long)offsetof(part_info_dlg_state, hardness)},
    {"part_unit_option_value:", WORKPIECE_DATA_TAGS_OPTION_11, "PART_UNIT", (long)offsetof(part_info_dlg_state, unit)},
    {"again_add1_option_value:", WORKPIECE_DATA_TAGS_OPTION_6, "PART_ADDITIONAL_1", (long)offsetof(part_info_dlg_state, additional_1)},
    {"again_add2_option_value:", WORKPIECE_DATA_TAGS_OPTION_7, "PART_ADDITIONAL_2", (long)offsetof(part_info_dlg_state, additional_2)},
    {"remark_add_item_option_value:", WORKPIECE_DATA_TAGS_OPTION_10, NULL, -1},
};

/* The items that follow TOGGLE_13. */
static const char *const kSizeItems[] = {WORKPIECE_DATA_TAGS_TOGGLE_17, WORKPIECE_DATA_TAGS_TOGGLE_18, WORKPIECE_DATA_TAGS_REAL_14, WORKPIECE_DATA_TAGS_REAL_15, WORKPIECE_DATA_TAGS_REAL_16, WORKPIECE_DATA_TAGS_BLO_20};

static void state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path("workpiece_data_tags", 0, path); }

// Turns an offset of the menu table into the member itself. The offset must belong to an int
// member; -1 must not reach this point.
static int *state_int(part_info_dlg_state *state, long field) { return (int *)((char *)state + field); }

/* The stored record when whole; else count 1, auto-fill on, the rest 0 or
   empty. */
static void load_state(void) {
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  if (MY_dlg_record_read_file(path, &s_record)) return;
  // Clears the whole record first, so that neither an earlier use of the dialog nor a read that
  // failed leaves values behind.
  memset(&s_state, 0, sizeof s_state);
  s_state.count = 1;
  s_state.auto_fill = 1;
}

// TOGGLE_17 and TOGGLE_18 are among these items, so the user can change auto-fill and the WCS
// choice only while TOGGLE_13 is on.
static void set_size_sensitivity(int dialog_id, int on) {
  for (const char *item : kSizeItems) MY_dlg_set_sensitive(SOURCE, dialog_id, item, on);
}

/* ---- option menus ---- */

/* Fills the menus from config_part.def, in the table's order, until a key
   is missing; the attributed ones preselect the entry that the picked
   solids carry (a later solid's match wins), else the saved index. */
static void set_option_men(int dialog_id, part_info_dlg_state *state, const part_info_run *run) {
  // The texts of the fixed entries are read before any menu is touched; if one is missing, no menu
  // is filled.
  char empty[FRAME_TEXT_BUFSIZE], circular[FRAME_TEXT_BUFSIZE], square[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("set_option_men_01:", empty, WP_CATALOGUE) ||
      !read_lang_text("set_option_men_02:", circular, WP_CATALOGUE) ||
      !read_lang_text("set_option_men_03:", square, WP_CATALOGUE))
    return;
  // The entries point into this array and each split writes over it, so they are good for one pass
  // of the loop only.
  static char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  // Room for a full list plus the three fixed entries that the shape menu can have in front of it.
  const char *entries[FRAME_OPTION_FIELDS + 3];
  for (const auto &menu : kOptionMenus) {
    char text[FRAME_TEXT_BUFSIZE];
    // A missing key ends the filling for this menu and those after it in the table, while a key
    // with an empty list skips just its own menu.
    if (!read_config_value_char(menu.key, text, PART_CONFIG)) return;
    int count = 0;
    MY_split_semicolon_list(text, fields, &count);
    if (count == 0) continue;
    int n = 0;
    entries[n++] = empty;
    // The shape menu gets two fixed entries after the blank one. With two configured shapes it
    // holds 0 blank, 1 circular, 2 square, 3 and 4 the configured ones. Circular must stay at 1,
    // because the measuring and the face picks test for that index.
    if (strcmp(menu.menu, WORKPIECE_DATA_TAGS_OPTION_9) == 0) {
      entries[n++] = circular;
      entries[n++] = square;
    }
    for (int i = 0; i < count; ++i) entries[n++] = fields[i];
    MY_dlg_set_entries(SOURCE, dialog_id, menu.menu, entries, n);
    if (menu.title == NULL) continue;
    // The saved index may come from a longer list; one that no longer fits falls back to the blank
    // entry.
    int index = *state_int(state, menu.field);
    if (index < 0 || index >= n) index = 0;
    // The loop runs through all solids on purpose of the rule above. A value that is not in the
    // menu leaves the index as it was, so the last solid with a match decides, not the last solid.
    // Case is ignored, and of equal entries the first is taken.
    for (int s = 0; s < run->count; ++s) {
      char value[ELECINFO_PART_TEXT_BUFSIZE];
      if (!read_obj_string_att_sized(run->solids[s], menu.title, value, sizeof value)) continue;
      for (int e = 0; e < n; ++e)
        if (strcasecmp(entries[e], value) == 0) {
          index = e;
          break;
        }
    }
    // The index is set after the entries, as it refers to them. The general pass over the record
    // leaves these items out, so this is where they get their value.
    MY_dlg_set_int(SOURCE, dialog_id, menu.menu, index);
  }
}

/* ---- measuring ---- */

static void delete_box_lines(part_info_run *run) {
  // Taken by reference so that the slot itself is emptied and a second call deletes nothing twice.
  // The slots must be NULL_TAG before the first use of the run.
  for (tag_t &line : run->box_lines) {
    if (line != NULL_TAG) UF_CALL(UF_OBJ_delete_object(line));
    line = NULL_TAG;
  }
}

/* Draws the 12 edges of the box as line objects (the earlier ones go); a
   box in WCS coordinates is mapped to absolute ones first. */
static void draw_box_lines(part_info_run *run, const double min[3], const double max[3], int in_wcs) {
  delete_box_lines(run);
  double corner[8][3];
  // The bits of the corner number choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner
  // 5 is binary 101, thus maximum x, minimum y, maximum z.
  for (int i = 0; i < 8; ++i) {
    double p[3] = {(i & 1) ? max[0] : min[0], (i & 2) ? max[1] : min[1], (i & 4) ? max[2] : min[2]};
    // The mapping uses the WCS in force at this moment, so the box must be drawn while the WCS it
    // was measured in is still set.
    if (in_wcs)
      UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, p, UF_CSYS_ROOT_COORDS, corner[i]));
    else
      memcpy(corner[i], p, sizeof p);
  }
  /* the four edges at maximum z, the four at minimum z, the four upright */
  static const int edge[12][2] = {{4, 5}, {5, 7}, {7, 6}, {6, 4}, {0, 1}, {1, 3},
                                  {3, 2}, {2, 0}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};
  // The two corners of an edge differ in exactly one bit, which gives its direction: 5 and 7
  // differ in bit 1, so that edge runs along y.
  for (int e = 0; e < 12; ++e) {
    UF_CURVE_line_t line;
    memcpy(line.start_point, corner[edge[e][0]], sizeof line.start_point);
    memcpy(line.end_point, corner[edge[e][1]], sizeof line.end_point);
    UF_CALL(UF_CURVE_create_line(&line, &run->box_lines[e]));
  }
}

static int has_cylinder_face(const axis_face_slots *s) { return s->pos_z_cyl || s->neg_z_cyl; }
// Tells whether a frame from planar faces was begun; the cylinder slots do not count here, as they
// serve the circular shape only.
static int has_planar_face(const axis_face_slots *s) {
  return s->pos_z || s->neg_z || s->pos_x || s->pos_y;
}

/* Measures the first picked solid and fills length, width and height. */
static void fill_part_lwh_auto(int dialog_id, part_info_run *run) {
  // The sizes come from the first solid alone, however many are picked. The frame is chosen in
  // this order: the cylinder face for a circular shape, then picked planar faces, then the WCS if
  // TOGGLE_18 is on, else absolute axes.
  if (run->count == 0) return;
  int shape = MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_OPTION_9);
  int in_wcs = MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_TOGGLE_18);
  tag_t kept_wcs = NULL_TAG;
  // Setting the frame from picked faces moves the user's WCS, so it is remembered here and put
  // back at the end.
  UF_CALL(UF_CSYS_ask_wcs(&kept_wcs));
  double min[3], max[3];
  int measured = 0, wcs_box = 1;
  if (shape == 1) {
    // A circular shape is not measured without its face; the sizes and the box shown before stay.
    // The WCS has not been moved yet, so nothing needs to be restored.
    if (!has_cylinder_face(run->axes)) return;
    measured = with_sel_cylinder_set_wc(run->axes) && MY_solid_box_dist_method_wcs(run->solids[0], min, max);
  } else if (has_planar_face(run->axes)) {
    // The solid is measured only if the WCS could be set from the faces; otherwise the box would
    // belong to some other frame.
    measured = with_sel_axis_set_wc(run->axes) && MY_solid_box_dist_method_wcs(run->solids[0], min, max);
  } else if (in_wcs) {
    measured = MY_solid_box_dist_method_wcs(run->solids[0], min, max);
  } else {
    // These limits are absolute already, and the 0 keeps draw_box_lines from mapping them.
    wcs_box = 0;
    measured = MY_solid_box_dist_method(run->solids[0], min, max);
  }
  if (measured) {
    // Sizes are the extents along x, y and z of the chosen frame and are not sorted: limits of -10
    // to 40, 0 to 30 and 5 to 25 give 50, 30 and 20. A length can thus be smaller than the width.
    MY_dlg_set_real(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_REAL_14, max[0] - min[0]);
    MY_dlg_set_real(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_REAL_15, max[1] - min[1]);
    MY_dlg_set_real(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_REAL_16, max[2] - min[2]);
    // This has to come before the WCS is put back, since the corners are mapped through it.
    draw_box_lines(run, min, max, wcs_box);
  }
  // Reached after a failed measurement too, so the user's WCS comes back in both cases.
  UF_CALL(UF_CSYS_set_wcs(kept_wcs));
}

/* ---- axis faces ---- */

/* One face of a solid, picked with the prompt; 0 on back, cancel or an
   empty pick. Refused objects show their message and are asked again. */
static int pick_axis_face(const char *prompt, tag_t *face) {
  for (;;) {
    UF_UI_mask_t mask = {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE};
    UF_UI_selection_options_t options = {1, &mask, UF_UI_SEL_SCOPE_WORK_PART};
    int response = 0;
    tag_t object = NULL_TAG, view = NULL_TAG;
    double cursor[3];
    if (UF_CALL(UF_UI_select_single(prompt, &options, &response, &object, cursor, &view)) != 0) return 0;
    if (response != UF_UI_OBJECT_SELECTED && response != UF_UI_OBJECT_SELECTED_BY_NAME) return 0;
    if (object == NULL_TAG) return 0;
    // The selection leaves the object highlighted; this is undone before the checks, so a refused
    // object does not stay lit either.
    UF_CALL(UF_DISP_set_highlight(object, 0));
    int type = 0, subtype = 0, face_type = 0;
    UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype));
    if (type == UF_face_type) return 0;
    if (type != UF_solid_type) {
      MY_show_catalogue_text("set_zx_axis_c_04:", WP_CATALOGUE);
      continue;
    }
    // A face has the type of a solid with a subtype of its own, so the type test alone would let a
    // whole body through.
    if (subtype != UF_solid_face_subtype) {
      MY_show_catalogue_text("set_zx_axis_c_03:", WP_CATALOGUE);
      continue;
    }
    UF_CALL(UF_MODL_ask_face_type(object, &face_type));
    // Only cylinders, cones and planes are accepted, the kinds that have an axis or a single
    // normal to build a frame on.
    if (face_type != UF_MODL_CYLINDRICAL_FACE && face_type != UF_MODL_CONICAL_FACE &&
        face_type != UF_MODL_PLANAR_FACE) {
      MY_show_catalogue_text("set_zx_axis_c_02:", WP_CATALOGUE);
      continue;
    }
    double point[3], normal[3];
    // The cone is only a mark for the user: the pick counts even when no mid point and normal can
    // be found.
    if (MY_ask_face_mid_point_normal(object, point, normal)) UF_DISP_conehead(-3, point, normal, 0);
    *face = object;
    return 1;
  }
}

/* A second face that differs from first; the repeat shows its message. */
static int pick_second_face(const char *prompt, tag_t first, const char *same_key, tag_t *face) {
  for (;;) {
    // A refused repeat has already been written to the output, so after a cancel it can still hold
    // the first face. The caller may use it only when 1 is returned.
    if (!pick_axis_face(prompt, face)) return 0;
    if (*face != first) return 1;
    MY_show_catalogue_text(same_key, WP_CATALOGUE);
  }
}

/* Button index 0 to 5 of BLO_22: the picks of the faces of that button. */
static void pick_axis_faces_for(int dialog_id, int button, axis_face_slots *s) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("set_zx_axis_c_01:", prompt, WP_CATALOGUE)) return;
  int circular = MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_OPTION_9) == 1;
  tag_t face = NULL_TAG;
  for (;;) {
    if (!pick_axis_face(prompt, &face)) return;
    if (!circular || button < 4) break;
    MY_show_catalogue_text("set_zx_axis_c_07:", WP_CATALOGUE);
  }
  if (circular) {
    // For a circular shape buttons 0 and 2 mean the positive z direction, 1 and 3 the negative
    // one.
    int positive = button == 0 || button == 2;
    // One cylinder face defines the whole frame, so every other slot is emptied, planar faces of
    // earlier picks included.
    memset(s, 0, sizeof *s);
    if (positive) s->pos_z_cyl = face;
    else s->neg_z_cyl = face;
    return;
  }
  // A planar pick ends a frame that was built on a cylinder face.
  s->pos_z_cyl = s->neg_z_cyl = NULL_TAG;
  switch (button) {
    case 0:
    case 1: {
      // The z face is stored before the second pick. If that one is cancelled, the z face stays,
      // along with any x or y face from before.
      if (button == 0) s->pos_z = face, s->neg_z = NULL_TAG;
      else s->neg_z = face, s->pos_z = NULL_TAG;
      tag_t x_face = NULL_TAG;
      if (!pick_second_face(prompt, face, button == 0 ? "set_zx_axis_c_05:" : "set_zx_axis_c_06:", &x_face)) return;
      // The face just picked gives the x direction, so a y face from an earlier pick is dropped.
      s->pos_x = x_face;
      s->pos_y = NULL_TAG;
      if (button == 0) s->neg_z = NULL_TAG;
      else s->pos_z = NULL_TAG;
      break;
    }
    // Buttons 2 and 3 change only the z direction: the opposite z slot is emptied, and x and y
    // faces stay as they are.
    case 2:
      s->pos_z = face;
      s->neg_z = NULL_TAG;
      break;
    case 3:
      s->neg_z = face;
      s->pos_z = NULL_TAG;
      break;
    case 4:
      s->pos_x = face;
      // Beside a z face only the newer of x and y is kept. Without a z face both may stand, so
      // that x and y can be picked one after the other.
      if (s->pos_z || s->neg_z) s->pos_y = NULL_TAG;
      break;
    default:
      s->pos_y = face;
      if (s->pos_z || s->neg_z) s->pos_x = NULL_TAG;
      break;
  }
}

/* ---- dialog callbacks ---- */

/* The first picked solid's text attribute, when one has it. */
static int first_solid_text(const part_info_run *run, const char *title, char *value, size_t size) {
  // The opening step ignores the result, because the buffers it passes already hold the saved or
  // empty text that applies when no solid has the attribute.
  for (int i = 0; i < run->count; ++i)
    if (read_obj_string_att_sized(run->solids[i], title, value, size)) return 1;
  return 0;
}

static int load_part_info_dlg(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  part_info_run *run = (part_info_run *)dialog->user;
  MY_dlg_record_forget(&s_record);
  // The saved record is the base; values found on the picked solids replace its members below, and
  // only then does the record go to the dialog.
  load_state();
  part_info_dlg_state &state = s_state;
  // Axis faces are not carried over from an earlier opening: each one starts without a picked
  // frame.
  memset(run->axes, 0, sizeof *run->axes);
  first_solid_text(run, "PART_PROJECT_NO", state.project, sizeof state.project);
  first_solid_text(run, "PART_MAT_CODE", state.mat_code, sizeof state.mat_code);
  first_solid_text(run, "PART_PART_MAT", state.part_mat, sizeof state.part_mat);
  for (int i = 0; i < run->count; ++i) {
    int count = 0;
    if (read_obj_int_att(run->solids[i], "PART_COUNT", &count)) {
      state.count = count;
      break;
    }
  }
  int named = 0;
  for (int i = 0; i < run->count && !named; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    // Only a result above 0 means that there is a name; an unnamed solid and a failed read both
    // let the search go on.
    if (ask_object_name(run->solids[i], name) > 0) {
      snprintf(state.name, sizeof state.name, "%s", name);
      named = 1;
    }
  }
  // The saved name is stepped only if no solid brought its own. If it cannot be stepped, it is
  // proposed unchanged.
  if (!named && state.next_name && state.name[0] != '\0') {
    char next[ELECINFO_PART_TEXT_BUFSIZE];
    if (step_part_name(state.name, 1, next, sizeof next)) snprintf(state.name, sizeof state.name, "%s", next);
  }
  MY_dlg_record_to_dialog(dialog_id, &s_record);
  static const char *const kSizeTitles[3] = {"PART_LEN", "PART_WIDTH", "PART_HEIGHT"};
  static const char *const kSizeReals[3] = {WORKPIECE_DATA_TAGS_REAL_14, WORKPIECE_DATA_TAGS_REAL_15, WORKPIECE_DATA_TAGS_REAL_16};
  for (int k = 0; k < 3; ++k) {
    // Sizes are not part of the saved record. Each is looked up by itself, so length and height
    // may come from different solids.
    double size = 0;
    for (int i = 0; i < run->count; ++i)
      if (read_obj_real_att(run->solids[i], kSizeTitles[k], &size)) break;  /* 0 when none has it */
    MY_dlg_set_real(SOURCE, dialog_id, kSizeReals[k], size);
  }
  char remarks[ELECINFO_REMARKS_BUFSIZE] = "";
  first_solid_text(run, "PART_REMARKS", remarks, sizeof remarks);
  MY_dlg_set_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_WIDE_S_12, remarks);
  set_size_sensitivity(dialog_id, state.use_sizes);
  set_option_men(dialog_id, &state, run);
  // Measuring comes last because it reads the shape menu and TOGGLE_18 from the dialog, which are
  // set just above. It replaces the attribute sizes when it succeeds; for a circular shape they
  // remain, as no cylinder face is picked yet.
  if (state.use_sizes && state.auto_fill) fill_part_lwh_auto(dialog_id, run);
  UF_UI_set_prompt("填写零件信息, 按确定或应用写入所选实体");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int save_part_info_dlg_state(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  part_info_run *run = (part_info_run *)dialog->user;
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  MY_dlg_record_save(dialog_id, &s_record, path, "写默认值错误!");
  // The box consists of real line objects in the part, not of temporary display, and would stay
  // there after the dialog.
  delete_box_lines(run);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int part_info_ok_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  int written = write_part_info_att(dialog_id, (part_info_run *)dialog->user);
  return written ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int part_info_apply_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  // The result is not needed: the dialog stays open whether the attributes were written or
  // refused.
  write_part_info_att(dialog_id, (part_info_run *)dialog->user);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Makes the layer beside the work layer the work layer, the old one
   inactive; the message key when the step would leave 1 to 256. */
static void step_work_layer(int step) {
  int work = 0;
  // Read as 0 the step would land on layer 1 whatever the layer was.
  if (UF_CALL(UF_LAYER_ask_work_layer(&work)) != 0) return;
  if (step < 0 && work <= 1) return (void)MY_show_catalogue_text("name_add_1_c_01:", WP_CATALOGUE);
  if (step > 0 && work >= 255) return (void)MY_show_catalogue_text("name_add_1_c_02:", WP_CATALOGUE);
  // The new work layer is set first, since a layer cannot be made inactive while it is the work
  // layer.
  UF_CALL(UF_LAYER_set_status(work + step, UF_LAYER_WORK_LAYER));
  UF_CALL(UF_LAYER_set_status(work, UF_LAYER_INACTIVE_LAYER));
}

static int name_add_1_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  char name[ELECINFO_PART_TEXT_BUFSIZE], next[ELECINFO_PART_TEXT_BUFSIZE];
  MY_dlg_ask_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_STR_0, name, sizeof name);
  // Buttons 0 and 1 step the part name up and down, 2 and 3 step the work layer down and up.
  switch (data->value.integer) {
    case 0:
      if (name[0] != '\0' && step_part_name(name, 1, next, sizeof next)) MY_dlg_set_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_STR_0, next);
      break;
    case 1:
      // An empty name has to leave here, because the digit test below looks at the character
      // before its end.
      if (name[0] == '\0') break;
      if (step_part_name(name, -1, next, sizeof next))
        MY_dlg_set_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_STR_0, next);
      else if (name[strlen(name) - 1] >= '0' && name[strlen(name) - 1] <= '9')  /* it would fall below 1 */
        MY_show_catalogue_text("dlg_name_subtract_01:", WP_CATALOGUE);
      break;
    case 2:
      step_work_layer(-1);
      break;
    case 3:
      step_work_layer(1);
      break;
    default:
      break;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int part_mat_pick_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char text[ELECINFO_PART_TEXT_BUFSIZE] = "";
  int index = MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_OPTION_4);
  // Index 0 is the blank entry: the text stays empty then, and choosing it clears the material
  // field.
  if (index > 0) MY_dlg_entry_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_OPTION_4, index, text, sizeof text);
  MY_dlg_set_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_STR_10, text);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int remark_item_pick_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int index = MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_OPTION_10);
  if (index > 0) {
    char entry[ELECINFO_PART_TEXT_BUFSIZE], remarks[ELECINFO_REMARKS_BUFSIZE];
    MY_dlg_entry_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_OPTION_10, index, entry, sizeof entry);
    // An entry counts as present when it occurs anywhere in the remarks, so a short one contained
    // in a longer one is not added. Entries are joined without a separator.
    MY_dlg_ask_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_WIDE_S_12, remarks, sizeof remarks);
    /* An entry that would not fit the 511 bytes whole is not added in part. */
    if (strstr(remarks, entry) == NULL && strlen(remarks) + strlen(entry) < sizeof remarks) {
      strcat(remarks, entry);
      MY_dlg_set_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_WIDE_S_12, remarks);
    }
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int use_input_mat_size_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  int on = MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_TOGGLE_13);
  // Switching off only disables the items; the sizes entered and the box drawn stay.
  set_size_sensitivity(dialog_id, on);
  if (on && MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_TOGGLE_17)) fill_part_lwh_auto(dialog_id, (part_info_run *)dialog->user);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int lwh_auto_fill_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  if (MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_TOGGLE_13) && MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_TOGGLE_17))
    fill_part_lwh_auto(dialog_id, (part_info_run *)dialog->user);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int in_wcs_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  // Measures at once, whether or not auto-fill is on. The toggle makes no difference while the
  // shape is circular or a planar face is picked, as those come first in the choice of the frame.
  fill_part_lwh_auto(dialog_id, (part_info_run *)dialog->user);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* BLO_20 button 1: a new pick replaces the solids, and their name the typed one. */
static void repick_solids(int dialog_id, part_info_run *run) {
  char prompt[FRAME_TEXT_BUFSIZE];
  // The prompt is read before the old pick is given up, so a missing text leaves the solids as
  // they were.
  if (!read_lang_text("calc_mat_size_c_02:", prompt, WP_CATALOGUE)) return;
  int next_name = MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_TOGGLE_4);
  int had_pick = run->count > 0;
  if (run->solids != NULL) UF_free(run->solids);
  // Emptied right after the free, so that a cancelled selection leaves a run without solids and
  // the old list is not freed a second time.
  run->solids = NULL;
  run->count = 0;
  MY_select_solids(&run->solids, &run->count, prompt);
  char name[ELECINFO_PART_TEXT_BUFSIZE];
  MY_dlg_ask_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_STR_0, name, sizeof name);
  // An empty name field stays empty: names of the new solids are taken over only where a name was
  // already entered.
  if (run->count > 0 && name[0] != '\0') {
    int named = 0;
    for (int i = 0; i < run->count && !named; ++i) {
      char own[UF_OBJ_NAME_BUFSIZE];
      if (ask_object_name(run->solids[i], own) > 0) {
        MY_dlg_set_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_STR_0, own);
        named = 1;
      }
    }
    char next[ELECINFO_PART_TEXT_BUFSIZE];
    // The step needs an earlier pick, to which the typed name is taken to belong. Without one, the
    // name is meant for the solids just picked and is kept.
    if (!named && next_name && had_pick && step_part_name(name, 1, next, sizeof next))
      MY_dlg_set_text(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_STR_0, next);
  }
  if (MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_TOGGLE_13) && MY_dlg_ask_int(SOURCE, dialog_id, WORKPIECE_DATA_TAGS_TOGGLE_17))
    fill_part_lwh_auto(dialog_id, run);
}

static int calc_mat_size_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  part_info_run *run = (part_info_run *)dialog->user;
  // Button 0 measures on request, regardless of the auto-fill toggle.
  if (data->value.integer == 0) fill_part_lwh_auto(dialog_id, run);
  else if (data->value.integer == 1) repick_solids(dialog_id, run);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int set_part_zx_axis_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  part_info_run *run = (part_info_run *)dialog->user;
  int button = data->value.integer;
  if (button >= 0) {
    // Buttons above 5 drop all picked faces, and the measuring below then goes back to the WCS or
    // the absolute axes unless the shape is circular.
    if (button > 5) memset(run->axes, 0, sizeof *run->axes);
    else pick_axis_faces_for(dialog_id, button, run->axes);
    // Runs after a cancelled pick as well, because the slots may have changed before the cancel.
    fill_part_lwh_auto(dialog_id, run);
  }
  show_solid_axis_faces(run->axes, run->solids, run->count);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {WORKPIECE_DATA_TAGS_BLO_5, UF_STYLER_ACTIVATE_CB, name_add_1_step},
    {WORKPIECE_DATA_TAGS_OPTION_4, UF_STYLER_ACTIVATE_CB, part_mat_pick_step},
    {WORKPIECE_DATA_TAGS_OPTION_10, UF_STYLER_ACTIVATE_CB, remark_item_pick_step},
    {WORKPIECE_DATA_TAGS_TOGGLE_13, UF_STYLER_VALUE_CHANGED_CB, use_input_mat_size_step},
    {WORKPIECE_DATA_TAGS_BLO_20, UF_STYLER_ACTIVATE_CB, calc_mat_size_step},
    {WORKPIECE_DATA_TAGS_BLO_22, UF_STYLER_ACTIVATE_CB, set_part_zx_axis_step},
    {WORKPIECE_DATA_TAGS_TOGGLE_17, UF_STYLER_VALUE_CHANGED_CB, lwh_auto_fill_step},
    {WORKPIECE_DATA_TAGS_TOGGLE_18, UF_STYLER_VALUE_CHANGED_CB, in_wcs_step},
};

/* The record stays with the open and close steps: the open puts the picked
   solids' values into it before it is shown. */
int open_part_info_dialog(part_info_run *run) {
  MY_dialog dialog;
  elecinfo_dialog_init(&dialog, SOURCE, WORKPIECE_DATA_TAGS_DIALOG);
  dialog.open = load_part_info_dlg;
  dialog.ok = part_info_ok_step;
  dialog.apply = part_info_apply_step;
  dialog.cancel = elecinfo_close_step;
  dialog.close = save_part_info_dlg_state;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  // The steps above cast this pointer back to part_info_run, so it must be of that type and stay
  // valid until the dialog has closed.
  dialog.user = run;
  return MY_dialog_run(&dialog);
}
