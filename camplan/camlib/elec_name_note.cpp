// The electrode-name engraving note: text by the kind's add-text and gap
// rule, placed in the widest base margin beside the EDM part.
#define UF_CALL_SOURCE "my_func_cam"

#include "elec_name_note.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"

#define NOTE_CATALOGUE MY_FUNC_CAM_CATALOGUE
#define CONFIG_CAM "D:\\kx_conf\\config_cam.def"
#define CONFIG "D:\\kx_conf\\config.def"

/* The settings read once per load. */
static struct {
  // Set only after the last key has been read, so a failed read leaves it 0 and the next call
  // starts over from the first key.
  int read;
  double oper_edge, close_edge, min_size, max_size, ratio, compensate;
  // One entry per kind (0 R, 1 M, 2 F): 0 adds no text, 1 puts add_text before the name, 2 puts it
  // after.
  int add_mode[3];
  char add_text[3][FRAME_TEXT_BUFSIZE];
  int with_gap;
  double default_gap[3];
} s_set;

// Clearing the whole struct also clears the read flag; without this call, edits to the two
// settings files go unnoticed once they have been read.
void reset_elec_name_note_settings(void) { memset(&s_set, 0, sizeof s_set); }

static int read_settings(void) {
  if (s_set.read) return 1;
  static const char *const kModes[3] = {"require_r_path_elec_add_text:", "require_m_path_elec_add_text:",
                                        "require_f_path_elec_add_text:"};
  static const char *const kTexts[3] = {"r_path_elec_add_text_is:", "m_path_elec_add_text_is:",
                                        "f_path_elec_add_text_is:"};
  static const char *const kGaps[3] = {"elec_rough_space:", "elec_middle_space:", "elec_finish_space:"};
  if (!read_config_value("path_elec_text_oper_edge_dis:", &s_set.oper_edge, CONFIG_CAM) ||
      !read_config_value("path_elec_text_close_edge_dis:", &s_set.close_edge, CONFIG_CAM) ||
      !read_config_value("path_elec_text_min_value:", &s_set.min_size, CONFIG_CAM) ||
      !read_config_value("path_elec_text_max_value:", &s_set.max_size, CONFIG_CAM))
    return 0;
  for (int k = 0; k < 3; ++k) {
    double mode = 0;
    if (!read_config_value(kModes[k], &mode, CONFIG_CAM)) return 0;
    s_set.add_mode[k] = MY_real_to_int_in(mode, 0, 2, 0);
    // The text key has to exist only for a kind whose mode uses it.
    if (s_set.add_mode[k] != 0 && !read_config_value_char(kTexts[k], s_set.add_text[k], CONFIG_CAM)) return 0;
  }
  double gap = 0;
  if (!read_config_value("require_elec_space:", &gap, CONFIG_CAM) ||
      !read_config_value("path_elec_text_ratio:", &s_set.ratio, CONFIG_CAM) ||
      !read_config_value("elec_text_compensate_value:", &s_set.compensate, CONFIG_CAM))
    return 0;
  s_set.with_gap = gap != 0;
  // The default gaps come from the general settings file, not the CAM one, and must be present
  // even when gaps are switched off.
  for (int k = 0; k < 3; ++k)
    if (!read_config_value(kGaps[k], &s_set.default_gap[k], CONFIG)) return 0;
  s_set.read = 1;
  return 1;
}

// Answers 0 so that a caller can report and fail in one statement, as in return show(key).
static int show(const char *key) {
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (read_lang_text(key, text, NOTE_CATALOGUE)) MY_show_message(text);
  return 0;
}

// Picks the wider margin of each pair, then the wider of those two. With top 5, bottom 5, right 8
// and left 3 the pairs give bottom (5) and right (8), so the answer is 3.
int elec_name_note_auto_side(double top, double bottom, double right, double left) {
  int vertical = top > bottom ? 1 : 2;
  int horizontal = right > left ? 3 : 4;
  double v = vertical == 1 ? top : bottom, h = horizontal == 3 ? right : left;
  return v > h ? vertical : horizontal;
}

/* The text of the kind: add text before or after the name, then the gap. */
static int note_text(tag_t electrode, int kind, char *text, size_t size) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  UF_OBJ_ask_name(electrode, name);
  if (name[0] == '\0') return show("create_path_elec_name_not_01:");
  static const char *const kGaps[3] = {"elec_rough_space", "elec_middle_space", "elec_finish_space"};
  int in_range = kind >= 0 && kind <= 2;
  const char *add = in_range ? s_set.add_text[kind] : "";
  int mode = in_range ? s_set.add_mode[kind] : 0;
  char gap_text[64] = "";
  // The default gap applies only when the electrode carries none of the three gap attributes. If
  // it carries another kind's gap but not this one's, the note gets no gap at all.
  if (s_set.with_gap && in_range) {
    double gaps[3] = {0, 0, 0};
    int any = 0, has[3];
    // All three are read without stopping at the first hit, because has[kind] is needed below.
    for (int k = 0; k < 3; ++k) any |= (has[k] = read_obj_real_att(electrode, kGaps[k], &gaps[k]));
    if (!any)
      MY_format_decimals_trim(s_set.default_gap[kind], 3, gap_text);
    else if (has[kind])
      MY_format_decimals_trim(gaps[kind], 3, gap_text);
  }
  // Name E1 with add text -R in mode 2 and gap text 0.2 gives E1-R0.2.
  snprintf(text, size, "%s%s%s%s", mode == 1 ? add : "", name, mode == 2 ? add : "", gap_text);
  return 1;
}

/* The frame the note is placed in: the machining frame's csys (the WCS
   when none is given). */
typedef struct note_frame {
  double origin[3];
  double matrix[9];
} note_frame;

static int frame_of(tag_t csys, note_frame *f) {
  tag_t matrix = NULL_TAG;
  if (csys == NULL_TAG && UF_CALL(UF_CSYS_ask_wcs(&csys)) != 0) return 0;
  return UF_CALL(UF_CSYS_ask_csys_info(csys, &matrix, f->origin)) == 0 &&
         UF_CALL(UF_CSYS_ask_matrix_values(matrix, f->matrix)) == 0;
}

static void to_frame(const note_frame *f, const double p[3], double out[3]) {
  MY_map_point_abs_to_csys(f->origin, f->matrix, p, out);
}

/* The box corners mapped into the frame, each axis ordered. */
static void frame_box(const note_frame *f, const double min[3], const double max[3], double out_min[3],
                      double out_max[3], int round3) {
  // A turned frame can swap low and high: turned 180 degrees about Z, the corners (0,0,0) and
  // (10,5,2) map to (0,0,0) and (-10,-5,2), which are ordered into (-10,-5,0) and (0,0,2).
  double a[3], b[3];
  to_frame(f, min, a);
  to_frame(f, max, b);
  for (int k = 0; k < 3; ++k) {
    out_min[k] = a[k] < b[k] ? a[k] : b[k];
    out_max[k] = a[k] < b[k] ? b[k] : a[k];
    if (round3) {
      out_min[k] = MY_round_to_decimals(out_min[k], 3);
      out_max[k] = MY_round_to_decimals(out_max[k], 3);
    }
  }
}

/* The chamfered corner of the base top (1 max X max Y, 2 min X max Y, 3
   min X min Y, 4 max X min Y) and its size; 0 when none. */
static int chamfer_corner(const note_frame *f, tag_t face, const double min[3], const double max[3], double *size) {
  *size = 0;
  // The list belongs to this function. The loop ends through its condition rather than a return,
  // so the delete below is always reached.
  uf_list_p_t edges = NULL;
  if (face == NULL_TAG || UF_MODL_ask_face_edges(face, &edges) != 0) return 0;
  int n = 0, corner = 0;
  UF_MODL_ask_list_count(edges, &n);
  for (int i = 0; i < n && corner == 0; ++i) {
    tag_t edge = NULL_TAG;
    int type = 0, count = 0;
    double p[3], q[3], a[3], b[3];
    UF_MODL_ask_list_item(edges, i, &edge);
    if (UF_MODL_ask_edge_type(edge, &type) != 0 || type != UF_MODL_LINEAR_EDGE) continue;
    if (UF_MODL_ask_edge_verts(edge, p, q, &count) != 0 || count != 2) continue;
    to_frame(f, p, a);
    to_frame(f, q, b);
    // Rounded like the base box, so that the 0.001 comparisons with its sides hold.
    for (int k = 0; k < 3; ++k) a[k] = MY_round_to_decimals(a[k], 3), b[k] = MY_round_to_decimals(b[k], 3);
    double dx = fabs(a[0] - b[0]), dy = fabs(a[1] - b[1]);
    // Edges parallel to an axis are the plain sides; of the rest only 45 degree ones count, to
    // within 0.02. Legs of 3 and 3.01 pass, 3 and 3.05 do not.
    if (dx < 0.001 || dy < 0.001 || fabs(dx - dy) > 0.02) continue;
    // 1 stands for the max side and 0 for the min side, X then Y, in the order of the corner
    // numbers.
    static const int kCorners[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    for (int c = 0; c < 4 && corner == 0; ++c) {
      double cx = kCorners[c][0] ? max[0] : min[0], cy = kCorners[c][1] ? max[1] : min[1];
      int a_on_x = fabs(a[0] - cx) < 0.001, a_on_y = fabs(a[1] - cy) < 0.001;
      int b_on_x = fabs(b[0] - cx) < 0.001, b_on_y = fabs(b[1] - cy) < 0.001;
      // A chamfer has one end on each of the two sides that meet at the corner. With the box's max
      // at (50,40), an edge from (47,40) to (50,37) is corner 1 with size 3.
      if ((a_on_x && b_on_y) || (a_on_y && b_on_x)) corner = c + 1;
    }
    if (corner) *size = dx;
  }
  UF_MODL_delete_list(&edges);
  return corner;
}

int create_path_elec_name_not(const elec_cam_data *rec, tag_t mcs_csys, double tool_radius, tag_t *note, int kind) {
  *note = NULL_TAG;
  double dir = 0;
  if (rec == NULL || rec->elec_data.whole_solid) return 0;
  // The direction is read on every call, unlike the cached settings.
  if (!read_config_value("path_elec_text_dir:", &dir, CONFIG_CAM) || !read_settings()) return 0;
  char text[FRAME_TEXT_BUFSIZE];
  if (!note_text(rec->elec_data.elec_tag, kind, text, sizeof text)) return 0;
  note_frame f;
  if (!frame_of(mcs_csys, &f)) return 0;
  double bmin[3], bmax[3], emin[3], emax[3];
  // Only the base box is rounded, as chamfer_corner compares edge ends with it.
  frame_box(&f, rec->elec_data.elec_box_min, rec->elec_data.elec_box_max, bmin, bmax, 1);
  frame_box(&f, rec->elec_data.elec_body_min, rec->elec_data.elec_body_max, emin, emax, 0);
  double chamfer = 0;
  int corner = chamfer_corner(&f, rec->elec_data.elec_top_face, bmin, bmax, &chamfer);
  double top = bmax[1] - emax[1], bottom = emin[1] - bmin[1], right = bmax[0] - emax[0], left = emin[0] - bmin[0];
  int side = (int)dir;
  if (side == 0) side = elec_name_note_auto_side(top, bottom, right, left);
  // A fractional direction is refused, even one that truncates to 0 and has just been given an
  // automatic side.
  if (side < 1 || side > 4 || dir != (double)(int)dir) {
    MY_show_message("text dir err!");
    return 0;
  }
  /* along the side: from 0.8 inside each end, or the chamfer at a chamfered end */
  int horizontal = side <= 2;  /* top or bottom: the text runs along X */
  int lo_axis = horizontal ? 0 : 1;
  double lo = (horizontal ? bmin[0] : bmin[1]) + 0.8, hi = (horizontal ? bmax[0] : bmax[1]) - 0.8;
  /* the corners at the stretch's low and high ends for this side */
  static const int kEnds[5][2] = {{0, 0}, {2, 1}, {3, 4}, {4, 1}, {3, 2}};
  // The chamfer replaces the 0.8 inset instead of adding to it. For the top side of a base from X
  // 0 to 50 with a chamfer of 3 at corner 1, lo is 0.8 and hi is 47.
  if (corner != 0 && corner == kEnds[side][0]) lo = (lo_axis == 0 ? bmin[0] : bmin[1]) + chamfer;
  if (corner != 0 && corner == kEnds[side][1]) hi = (lo_axis == 0 ? bmax[0] : bmax[1]) - chamfer;
  double length = hi - lo - 2 * s_set.oper_edge;
  double margin = side == 1 ? top : side == 2 ? bottom : side == 3 ? right : left;
  double height = margin - (tool_radius + s_set.close_edge + s_set.oper_edge);
  double outward = tool_radius + s_set.close_edge - s_set.oper_edge;
  double across;
  if (side == 1) across = (emax[1] + bmax[1]) / 2 + outward;
  else if (side == 2) across = (emin[1] + bmin[1]) / 2 - outward;
  else if (side == 3) across = (emax[0] + bmax[0]) / 2 + outward;
  else across = (emin[0] + bmin[0]) / 2 - outward;
  // The note's level differs by kind: with the base box's low Z at 10, R lies at 11, M at 10 and F
  // at 9.
  double z = bmin[2] + (kind == 0 ? 1 : kind == 2 ? -1 : 0);
  // The text is never empty here, since note_text refuses an unnamed electrode. A length of 48
  // with 8 characters and ratio 1 gives 4.
  double by_length = length / ((double)strlen(text) * s_set.ratio * 1.5);
  // The tighter limit decides. Against a length limit of 4, a height of 6 gives 4 times the
  // compensation, while a height of 3 gives 3 uncompensated.
  double size = height >= by_length ? by_length * s_set.compensate : height;
  if (size < s_set.min_size) {
    char a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "", line[2 * FRAME_TEXT_BUFSIZE + 64];
    if (read_lang_text("create_path_elec_name_not_02:", a, NOTE_CATALOGUE) &&
        read_lang_text("create_path_elec_name_not_03:", b, NOTE_CATALOGUE)) {
      snprintf(line, sizeof line, "%s %f, %s", a, s_set.min_size, b);
      MY_show_message(line);
    }
    return 0;
  }
  // A floor that holds even when the configured minimum is smaller, and that also stops a negative
  // height.
  if (size < 0.05) return show("create_path_elec_name_not_04:");
  if (size > s_set.max_size) size = s_set.max_size;
  /* The text point in the frame: the start of the text's baseline, so that
     the text turned by the side's angle about it is centred in the stretch
     and on the line across; the note reads in the frame's plane (the CAM
     text lays its letters in the machining frame). */
  double degrees = side == 1 ? 180 : side == 3 ? 90 : side == 4 ? 270 : 0;
  double mid = (lo + hi) / 2, half = size * s_set.ratio * (double)strlen(text) / 2, w[3], point[3];
  // The start lies half a text run before mid in the reading direction, and the baseline half a
  // letter height below the centre line as the reader sees it. At 180 degrees both offsets change
  // sign: the top side starts at mid + half and its baseline is at across + size / 2.
  if (horizontal) {
    w[0] = side == 2 ? mid - half : mid + half;
    w[1] = side == 2 ? across - size / 2 : across + size / 2;
  } else {
    w[0] = side == 3 ? across + size / 2 : across - size / 2;
    w[1] = side == 3 ? mid - half : mid + half;
  }
  w[2] = z;
  MY_map_point_csys_to_abs(f.origin, f.matrix, w, point);
  int mpi[UF_DRF_NUM_INT_PREFS], saved_i[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS], saved_r[UF_DRF_NUM_REAL_PREFS];
  char rad[UF_DRF_SYMBOL_TEXT_BUFSIZE], dia[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  UF_DRF_lettering_preferences_t letters, saved_letters;
  // Preferences outlive this call, so both sets are saved first. A set that could not be read is
  // neither changed nor restored, and the note is made with what is in force.
  int have = UF_CALL(UF_DRF_ask_preferences(saved_i, saved_r, rad, dia)) == 0;
  int have_letters = UF_CALL(UF_DRF_ask_lettering_preferences(&saved_letters)) == 0;
  if (have) {
    memcpy(mpi, saved_i, sizeof mpi);
    memcpy(mpr, saved_r, sizeof mpr);
    mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = size;
    mpr[UF_DRF_MPR_GENERAL_TEXT_SPACING] = 0.5;
    mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT] = s_set.ratio > 0 ? s_set.ratio : 1;
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, rad, dia));
  }
  // Asked again after the size was set, so that the angle is changed on the current settings and
  // not on the copy saved earlier.
  if (have_letters && UF_CALL(UF_DRF_ask_lettering_preferences(&letters)) == 0) {
    letters.general_text.angle = degrees;
    UF_CALL(UF_DRF_set_lettering_preferences(&letters));
  }
  char *lines[1] = {text};
  UF_CALL(UF_DRF_create_note(1, lines, point, UF_DRF_NOTE_HORIZONTAL, note));
  // Restored in reverse order and before the result is tested, so a failed note leaves the
  // preferences as they were too.
  if (have_letters) UF_CALL(UF_DRF_set_lettering_preferences(&saved_letters));
  if (have) UF_CALL(UF_DRF_set_preferences(saved_i, saved_r, rad, dia));
  if (*note == NULL_TAG) return 0;
  return 1;
}
