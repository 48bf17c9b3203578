/* The electrode layout's placing routines: the turn to the layout
   orientation, moves and copies, the name notes and their numbering, and
   the standard blank widths of config.def. */
#define UF_CALL_SOURCE "spark_nest_rows"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "geomlib.h"
#include "kx_win.h"
#include "layout_turns.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"

#define CONFIG_FILE FRAME_CONF_DIR "\\config.def"
/* A key of config.def not read yet. */
#define NOT_READ -999.0

/* ---- face codes ---- */

int ask_face_axis_code(tag_t face, int *code) {
  if (face == NULL_TAG) {
    MY_show_message(" face is null_tag ");
    return 0;
  }
  // The code is left unwritten on each refusal, so a caller must look at the answer before it
  // reads the code.
  int type = 0, subtype = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(face, &type, &subtype)) != 0 || type != UF_solid_type ||
      subtype != UF_solid_face_subtype) {
    MY_show_message("face type is not face type");
    return 0;
  }
  int face_type = 0, norm_dir = 0;
  double point[3], dir[3], box[6], radius = 0, rad_data = 0;
  if (UF_CALL(UF_MODL_ask_face_data(face, &face_type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) return 0;
  *code = layout_vector_axis_code(dir);
  return 1;
}

// Stops at the first face, in the modeller's order, whose mark look-up does not answer 0, so of
// two marked faces the earlier one decides. A body without a marked face gives 0, which
// layout_second_turn takes as no side face known.
int find_elec_side_kz_code(tag_t solid) {
  uf_list_p_t list = NULL;
  int n = 0, code = 0;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &list)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(list, &n));
  for (int i = 0; i < n; ++i) {
    tag_t face = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(list, i, &face));
    // a face whose mark could not be looked up (reported) may be the marked one
    const int marked = MY_obj_att_found(face, UF_ATTR_string, "ELEC_SIDE_KZ_FACE");
    if (marked < 0) code = -1;
    if (marked != 0) {
      if (marked > 0 && !ask_face_axis_code(face, &code)) code = 0;
      break;
    }
  }
  UF_MODL_delete_list(&list);
  return code;
}

/* ---- moves and copies ---- */

static void show_status(int status) {
  char number[32];
  snprintf(number, sizeof number, "%d", status);
  MY_show_message(number);
}

/* A copy takes over its source's name and electrode attributes. */
static void take_over_identity(tag_t source, tag_t copy) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  // a name that cannot be read is reported, not taken for none
  if (MY_read_object_name(source, name) > 0) UF_CALL(UF_OBJ_set_name(copy, name));
  // a record read short is not written: it would take the unread titles off
  // the copy (the failed read is reported and counted)
  spark_attr_record attrs;
  if (MY_read_elec_attr_record(source, &attrs)) MY_write_elec_attr_record(copy, &attrs);
}

/* Transforms the objects (move) or copies them (results); the host's
   status. */
static int transform_objects(const double matrix[12], tag_t *objects, int count, int copy, tag_t *results) {
  int mode = copy ? 2 : 1, layer = 0, trace = 2, status = 0;
  tag_t trace_group = NULL_TAG;
  uf5947(matrix, objects, &count, &mode, &layer, &trace, copy ? results : NULL, &trace_group, &status);
  // A move keeps the objects' tags, so they are handed back as the results and a caller can read
  // results the same way after a move as after a copy.
  if (!copy && results != NULL && status != UF_TRNS_STATUS_FAILED) memcpy(results, objects, (size_t)count * sizeof(tag_t));
  return status;
}

// Results must have room for count tags in either mode. The electrode has to be the first of the
// objects, because name and attributes pass from objects[0] to results[0] and to no other copy.
int pw_tran(const char *catalogue, tag_t *objects, int count, const double vector[3], int copy, tag_t *results) {
  double matrix[12], v[3] = {vector[0], vector[1], vector[2]};
  uf5943(v, matrix);
  for (int i = 0; i < count; ++i) results[i] = NULL_TAG;
  int status = transform_objects(matrix, objects, count, copy, results);
  if (status == UF_TRNS_STATUS_FAILED) {
    for (int i = 0; i < count; ++i) results[i] = NULL_TAG;
    MY_show_catalogue_text("pw_tran_01:", catalogue);
    show_status(status);
    return 0;
  }
  /* A copy is one more piece of the same electrode: it carries its name
     (which its note shows) as well as its attributes. */
  if (copy && count > 0 && results[0] != NULL_TAG) take_over_identity(objects[0], results[0]);
  return 1;
}

/* ---- turn to the layout orientation ---- */

/* Texts of the turn, read when it first runs. */
enum { ROTAT_NO_MATRIX, ROTAT_FAILED, ROTAT_BAD_CODE, ROTAT_TEXTS };

// Runs before the turn touches the model, so a catalogue lacking one of these texts stops the turn
// while the objects still stand as they were.
static int rotat_texts(const char *catalogue, char texts[ROTAT_TEXTS][FRAME_TEXT_BUFSIZE]) {
  static const char *const kKeys[ROTAT_TEXTS] = {"spark_nest_rows_rotat_01:", "spark_nest_rows_rotat_02:",
                                                 "spark_nest_rows_rotat_03:"};
  for (int i = 0; i < ROTAT_TEXTS; ++i)
    if (!read_lang_text(kKeys[i], texts[i], catalogue)) return 0;
  return 1;
}

static void identity_matrix(double m[12]) {
  memset(m, 0, 12 * sizeof(double));
  m[0] = m[5] = m[10] = 1.0;
}

// Turns the electrode about elec_center in two steps: first about X or Y by its burn direction,
// then about Z by the chamfer rule. Both are joined into one matrix, so the objects are
// transformed once. The record's box is worked out by layout_first_turn_record and layout_swap_xy
// without asking the model again.
int spark_nest_rows_rotat(const layout_turn_settings *settings, spark_layout_record *rec, tag_t *objects,
                          int count, int copy, int copy_layer, double matrix[12]) {
  char texts[ROTAT_TEXTS][FRAME_TEXT_BUFSIZE];
  if (!rotat_texts(settings->catalogue, texts)) return 0;
  // Written before the checks below, so a turn given up further down leaves the caller a matrix
  // that moves nothing.
  if (matrix != NULL) identity_matrix(matrix);
  tag_t own = rec->elec_tag;
  // Without a list the electrode alone is turned through a one-element list; a copy's tag then
  // lands in own, and elec_tag is taken from there.
  if (objects == NULL) {
    objects = &own;
    count = 1;
  }
  if (rec->elec_dir == 0) rec->elec_dir = 1;
  int side_code = settings->chamfer_rule == LAYOUT_RULE_SIDE_FACE ? find_elec_side_kz_code(rec->elec_tag) : 0;
  if (side_code < 0) return 0;
  int axis_index = -1;
  double first = 0.0;
  if (!layout_first_turn(rec->elec_dir, &axis_index, &first)) {
    MY_show_message(texts[ROTAT_BAD_CODE]);
    return 0;
  }
  // Has to come before the extents are taken, because the second turn compares X and Y as the
  // first turn leaves them. With direction 3 a 10 x 20 x 30 box becomes 30 x 20 x 10 and needs no
  // quarter turn, while the unturned 10 < 20 would have asked for 90 degrees.
  layout_first_turn_record(rec);
  double x = rec->elec_box_max[0] - rec->elec_box_min[0], y = rec->elec_box_max[1] - rec->elec_box_min[1];
  double second = layout_second_turn(settings->chamfer_rule, rec->elec_dir, x, y, rec->chamfer_corner, side_code);
  static const double kAxes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double m1[12], m2[12], m[12];
  int status = 0;
  // Direction -1 has axis index -1 and 0 degrees. uf5945 still needs an axis, so Z stands in and
  // m1 comes out as no turn.
  const double *first_axis = axis_index >= 0 ? kAxes[axis_index] : kAxes[2];
  uf5945(rec->elec_center, first_axis, &first, m1, &status);
  if (status == 0 && second != 0.0) {
    uf5945(rec->elec_center, kAxes[2], &second, m2, &status);
    // m1 goes first: turns about different axes do not commute, and the second angle was chosen
    // for the box m1 has already turned.
    if (status == 0) uf5942(m1, m2, m);
  } else {
    memcpy(m, m1, sizeof m);
  }
  if (status != 0) {
    MY_show_message(texts[ROTAT_NO_MATRIX]);
    return 0;
  }
  if (copy && copy_layer >= 1 && copy_layer <= 256) UF_CALL(UF_LAYER_set_status(copy_layer, UF_LAYER_ACTIVE_LAYER));
  tag_t *results = (tag_t *)calloc((size_t)count, sizeof(tag_t));
  if (results == NULL) return 0;
  // A copy needs a layer from 1 to 256. With a layer such as 0 the copy flag has no effect: the
  // originals themselves are turned and keep their tags in the list.
  status = transform_objects(m, objects, count, copy && copy_layer >= 1 && copy_layer <= 256, results);
  if (status == UF_TRNS_STATUS_FAILED) {
    free(results);
    MY_show_message(texts[ROTAT_FAILED]);
    show_status(status);
    return 0;
  }
  if (copy && copy_layer >= 1 && copy_layer <= 256) {
    // The caller's list is rewritten to the copies, so later steps work on the new pieces. A slot
    // without a copy keeps its source tag.
    for (int i = 0; i < count; ++i) {
      if (results[i] == NULL_TAG) continue;
      take_over_identity(objects[i], results[i]);
      UF_CALL(UF_OBJ_set_layer(results[i], copy_layer));
      objects[i] = results[i];
    }
    rec->elec_tag = objects[0];
  }
  free(results);
  // A quarter turn exchanges the X and Y extents about the centre; 0 and 180 degrees leave a
  // centred box as it is. It waits until the transform has succeeded.
  if (second == 90.0 || second == 270.0) layout_swap_xy(rec);
  if (matrix != NULL) memcpy(matrix, m, sizeof m);
  return 1;
}

/* ---- note numbers ---- */

int ask_max_note_de_id(void) {
  // Answers 0 for a part without a counter and -1 when there is no part or the read failed. After
  // 0 the numbering starts at 1; after -1 no number may be given out.
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG) {
    MY_show_message("当前没有图档打开!");
    return -1;
  }
  int id = 0;
  // a counter that could not be read (reported) is no counter of 0: the
  // numbers handed out would repeat the part's own
  const int failed_before = MY_attribute_call_failures();
  if (!read_obj_int_att(part, "MAX_NOTE_DE_ID", &id)) return MY_attribute_call_failures() == failed_before ? 0 : -1;
  return id;
}

int set_max_note_de_id(int id) {
  if (id < 1) {
    MY_show_message("设定当前图档中最大的对应 ID 错误! 传入的 ID 小于1.");
    return 0;
  }
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG) {
    MY_show_message("当前没有图档打开!");
    return 0;
  }
  return MY_set_obj_int_attr(part, "MAX_NOTE_DE_ID", id);
}

/* ---- notes ---- */

int layout_note_at(const char *const *lines, int count, const double point[3], double size, int colour,
                   tag_t *note) {
  *note = NULL_TAG;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char rv[UF_DRF_SYMBOL_TEXT_BUFSIZE], dv[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  int have_prefs = UF_CALL(UF_DRF_ask_preferences(mpi, mpr, rv, dv)) == 0;
  if (have_prefs && (mpr[UF_DRF_MPR_ARROW_LENGTH] < 0.01 || mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] < 0.01)) {
    if (mpr[UF_DRF_MPR_ARROW_LENGTH] < 0.01) mpr[UF_DRF_MPR_ARROW_LENGTH] = 3.175;
    if (mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] < 0.01) mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] = 1.2;
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, rv, dv));
  }
  // The lettering is changed for this one note. If the current settings cannot be read nothing is
  // changed, and the note comes out in the part's own size instead of the size asked for.
  UF_DRF_lettering_preferences_t saved, lettering;
  int have_lettering = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  if (have_lettering) {
    lettering = saved;
    lettering.general_text.size = size;
    lettering.general_text.cspace_factor = 0.1;
    lettering.general_text.aspect_ratio = 0.7;
    lettering.general_text.line_space_factor = 0.5;
    UF_CALL(UF_DRF_set_lettering_preferences(&lettering));
  }
  // The null tags serve as flags for the clean-up: wcs and temp are both set once the current
  // system was read and the temporary one created, and the test at the end relies on that.
  tag_t wcs = NULL_TAG, matrix_tag = NULL_TAG, temp = NULL_TAG;
  static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  /* the note is placed in a WCS of its own only when the current one can be put back */
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) == 0 && UF_CALL(UF_CSYS_create_matrix(kIdentity, &matrix_tag)) == 0 &&
      UF_CALL(UF_CSYS_create_temp_csys(point, matrix_tag, &temp)) == 0)
    UF_CALL(UF_CSYS_set_wcs(temp));
  char *texts[8];
  int n = count > 8 ? 8 : count;
  for (int i = 0; i < n; ++i) texts[i] = (char *)lines[i];
  double origin[3] = {point[0], point[1], point[2]};
  // A failed note does not return at once, since lettering and WCS still have to be put back.
  int made = UF_CALL(UF_DRF_create_note(n, texts, origin, 0, note)) == 0;
  if (made) {
    MY_set_line_width(*note, 2);
    UF_CALL(UF_OBJ_set_color(*note, colour));
  }
  if (have_lettering) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  // The old WCS goes back first, so the temporary system is no longer the current one when it is
  // deleted.
  if (wcs != NULL_TAG && temp != NULL_TAG) {
    UF_CALL(UF_CSYS_set_wcs(wcs));
    UF_CALL(UF_OBJ_delete_object(temp));
  }
  return made;
}

/* sb_pw_elec_name_note_ keys | value, read once per load */
enum { NOTE_SITE, NOTE_SIZE, NOTE_ADD_COUNT, NOTE_ADD_SPACE, NOTE_ADD_LWH, NOTE_KEYS };
static struct {
  const char *key;
  double value;
} s_note_keys[NOTE_KEYS] = {
    {"sb_pw_elec_name_note_site:", NOT_READ},      {"sb_pw_elec_name_note_size:", NOT_READ},
    {"sb_pw_elec_name_note_add_count:", NOT_READ}, {"sb_pw_elec_name_note_add_space:", NOT_READ},
    {"sb_pw_elec_name_note_add_l_w_h:", NOT_READ},
};

// Keys already read are skipped. A key that fails ends the call but keeps the earlier values, so
// the next call goes on from the one that failed.
static int read_note_keys(void) {
  for (int i = 0; i < NOTE_KEYS; ++i) {
    if (s_note_keys[i].value != NOT_READ) continue;
    double value = 0.0;
    if (!MY_read_config_value_in(s_note_keys[i].key, &value, CONFIG_FILE, -1000.0, 1000.0, 0.0)) return 0;
    s_note_keys[i].value = value;
  }
  if (!(s_note_keys[NOTE_SIZE].value > 0.0)) s_note_keys[NOTE_SIZE].value = 3.5;
  return 1;
}

/* Labels of the piece kinds: t rough, rough, middle, finish, t finish. */
enum { LABEL_T_ROUGH, LABEL_ROUGH, LABEL_MIDDLE, LABEL_FINISH, LABEL_T_FINISH, LABELS };

static int note_labels(const char *catalogue, char labels[LABELS][FRAME_TEXT_BUFSIZE]) {
  /* the catalogue numbers them 01 t rough, 02 rough, 05 middle, 03 finish, 04 t finish */
  static const char *const kKeys[LABELS] = {"note_elec_name_r_01:", "note_elec_name_r_02:", "note_elec_name_r_05:",
                                            "note_elec_name_r_03:", "note_elec_name_r_04:"};
  for (int i = 0; i < LABELS; ++i)
    if (!read_lang_text(kKeys[i], labels[i], catalogue)) return 0;
  return 1;
}

/* The count and gap texts of the kinds the piece stands for. */
static void count_and_gap_texts(const spark_layout_record *rec, int kind, char labels[LABELS][FRAME_TEXT_BUFSIZE],
                                char *counts, char *gaps, size_t size) {
  // Kind 0 takes rough, middle and finish; 1, 2 and 3 take one of them, and the two t kinds are
  // included under each kind. Were the labels R and F, one rough piece with gap 0.2 and two finish
  // pieces with gap 0.1 would give R1+F2 and R0.2F0.1: the gaps get no plus.
  const struct {
    int count;
    double gap;
    int taken;
  } kinds[LABELS] = {
      {rec->t_rough_count, rec->t_rough_space, 1},
      {rec->rough_count, rec->rough_space, kind == 0 || kind == 1},
      {rec->middle_count, rec->middle_space, kind == 0 || kind == 2},
      {rec->finish_count, rec->finish_space, kind == 0 || kind == 3},
      {rec->t_finish_count, rec->t_finish_space, 1},
  };
  counts[0] = gaps[0] = '\0';
  for (int i = 0; i < LABELS; ++i) {
    if (!kinds[i].taken || kinds[i].count <= 0) continue;
    size_t used = strlen(counts);
    snprintf(counts + used, size - used, used == 0 ? "%s%d" : "+%s%d", labels[i], kinds[i].count);
    char gap[64];
    MY_format_decimals_trim(kinds[i].gap, 3, gap);
    used = strlen(gaps);
    snprintf(gaps + used, size - used, "%s%s", labels[i], gap);
  }
}

/* The next note number of the caller's run: the part's counter read at its
   first note, then counted on and written back with each number handed out. */
static int take_note_id(layout_note_settings *settings) {
  // With a counter of 41 the first note gets 42 and the next 43. A failed read gives 0 and leaves
  // note_id_read unset, so the next note tries again.
  if (!settings->note_id_read) {
    int max = ask_max_note_de_id();
    if (max < 0) return 0;
    settings->next_note_id = max;
    settings->note_id_read = 1;
  }
  ++settings->next_note_id;
  set_max_note_de_id(settings->next_note_id);
  return settings->next_note_id;
}

// Mode 0 writes nothing, mode 1 makes one drafting note and other modes make letter solids line by
// line. A line that is switched off in config.def or has no text is left out.
void note_elec_name_r(layout_note_settings *settings, const spark_layout_record *rec, tag_t elec,
                      const double point[3], int kind) {
  char labels[LABELS][FRAME_TEXT_BUFSIZE];
  if (settings->mode == 0 || !read_note_keys() || !note_labels(settings->catalogue, labels)) return;
  double size = s_note_keys[NOTE_SIZE].value;
  char name[UF_OBJ_NAME_BUFSIZE] = "", counts[2048], gaps[2048], extents[256] = "";
  // the note names the electrode: one whose name cannot be read (reported)
  // gets no note rather than one without its name
  if (MY_read_object_name(rec->elec_tag, name) < 0) return;
  count_and_gap_texts(rec, kind, labels, counts, gaps, sizeof counts);
  double ext[3];
  for (int a = 0; a < 3; ++a) ext[a] = rec->elec_box_max[a] - rec->elec_box_min[a];
  if (s_note_keys[NOTE_ADD_LWH].value != 0.0) {
    char t[3][64];
    if (settings->template_edition) {
      MY_format_decimals_trim(ext[0], 2, t[0]);
      MY_format_decimals_trim(ext[1], 2, t[1]);
      MY_format_decimals_trim(ext[2], 1, t[2]);
    } else {
      // With rounding to the nearest whole number the added 0.48 pushes most fractions up: 20.1
      // becomes 20.58 and prints as 21, while 20.01 becomes 20.49 and stays 20.
      for (int a = 0; a < 3; ++a) MY_format_decimals(ext[a] + 0.48, 0, t[a]);
    }
    snprintf(extents, sizeof extents, "%sx%sx%s", t[0], t[1], t[2]);
  }
  const char *lines[4];
  int count = 0;
  if (name[0] != '\0') lines[count++] = name;
  if (s_note_keys[NOTE_ADD_COUNT].value != 0.0 && counts[0] != '\0') lines[count++] = counts;
  if (s_note_keys[NOTE_ADD_SPACE].value != 0.0 && gaps[0] != '\0') lines[count++] = gaps;
  if (extents[0] != '\0') lines[count++] = extents;
  if (count == 0) return;
  double at[3] = {point[0], point[1], point[2]};
  double height = ext[2];
  // Site 0 lowers the text by the full height, site 1 by the distance from the box bottom to the
  // reference point (the full height for an abnormal electrode); other values keep the point's Z.
  if (settings->z_site == 0)
    at[2] -= height;
  else if (settings->z_site == 1)
    at[2] -= rec->abnormal_elec ? height : rec->elec_point[2] - rec->elec_box_min[2];
  // Moves down by half the piece and half the text block, at 1.5 sizes a line: 20 in Y with two
  // lines of size 4 gives 10 + 6 = 16. Count has to be final here.
  if (s_note_keys[NOTE_SITE].value == 1.0) at[1] -= ext[1] / 2.0 + 0.75 * count * size;
  if (settings->mode == 1) {
    tag_t note = NULL_TAG;
    if (!layout_note_at(lines, count, at, size, settings->colour, &note)) return;
    if (!settings->template_edition) return;
    if (settings->note_layer >= 1 && settings->note_layer <= 256) UF_CALL(UF_OBJ_set_layer(note, settings->note_layer));
    // A full or absent list does not stop the note; it is still made and numbered, just not
    // listed.
    if (settings->notes != NULL && settings->note_count < settings->note_room)
      settings->notes[settings->note_count++] = note;
    int id = take_note_id(settings);
    if (id > 0) {
      MY_set_obj_int_attr(elec, "NOTE_DE_ID", id);
      MY_set_obj_int_attr(note, "NOTE_DE_ID", id);
    }
    return;
  }
  int colour = settings->template_edition ? 1 : settings->colour;
  for (int i = 0; i < count; ++i) {
    // Three lines of size 4 start at +4, -1.2 and -6.4 from the point: the first offset is (3 - 2)
    // * 4, and the lines follow 1.3 sizes apart.
    double origin[3] = {at[0], at[1] + (count - 2) * size - i * 1.3 * size, at[2]};
    uf_list_p_t curves = NULL;
    tag_t *solids = NULL;
    int solid_count = 0;
    if (MY_create_font_word_solids(lines[i], 1, size, 0.7, origin, 0.0, &curves, colour, 0, 0.1, &solids,
                                   &solid_count) &&
        curves != NULL)
      UF_MODL_delete_list(&curves);
    // This gives back the array of tags; the letter solids themselves stay in the part.
    if (solids != NULL) UF_free(solids);
  }
}

/* ---- standard blank widths ---- */

int read_elec_materia(const char *catalogue, double **widths, int *count) {
  // The failure reason indexes this table directly, so a new WIDTHS_ reason needs its catalogue
  // key at the matching position.
  static const char *const kKeys[7] = {"",
                                       "read_elec_materia_01:",
                                       "read_elec_materia_02:",
                                       "read_elec_materia_03:",
                                       "read_elec_materia_04:",
                                       "read_elec_materia_05:",
                                       "read_elec_materia_06:"};
  FILE *file = kx_fopen(CONFIG_FILE, "r");
  // Stands when the file cannot be opened; widths and count are then left untouched, so the caller
  // must go by the answer. After success the caller owns the array and releases it with free.
  int reason = WIDTHS_NO_FILE;
  if (file != NULL) {
    reason = layout_parse_widths(file, widths, count);
    fclose(file);
  }
  if (reason == WIDTHS_OK) return 1;
  MY_show_catalogue_text(kKeys[reason], catalogue);
  return 0;
}
