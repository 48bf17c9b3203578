/* Colours every face of the picked solids by its slope against a chosen
   axis: flat faces by level (five level colours in turn from the highest
   down), slope bands, vertical walls, undercuts, rounded faces and, for
   electrodes, the base faces and the base EDM face. One undo mark covers
   every Apply of the run.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\slope_band_paint.txt; reads and writes
   D:\kx_conf\temp\slope_band_paint.dat (the dialog's 35 values) and
   D:\kx_conf\other_def\slope_band_paint.def (the colours a user keeps; they
   win over the remembered colours when the dialog opens). */
#define UF_CALL_SOURCE "slope_band_paint"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "dialog_runner.h"
#include "elecrecord.h"
#include "kx_win.h"
#include "my_func.h"
#include "slope_band_paint_dlg_kx_items.h"
#include "slope_bands.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\slope_band_paint.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\slope_band_paint.dat"
#define DEFAULTS_FILE FRAME_CONF_DIR "\\other_def\\slope_band_paint.def"

/* The dialog's values, as stored: 35 int32, 140 bytes. */
typedef struct slope_paint_state {
  int wcs_view, view, fs_color, r_color;
  int angle_0_color[5];
  int angle_10_color, angle_25_color, angle_45_color, angle_65_color, angle_80_color, angle_90_color;
  int qz_color, is_elec, base_color, base_edm_color, require_fs_color;
  int require_angle_0_color[5];
  int require_angle_10_color, require_angle_25_color, require_angle_45_color, require_angle_65_color,
      require_angle_80_color, require_angle_90_color;
  int require_qz_color, require_base_color, require_base_edm_color, use_r_face_color;
} slope_paint_state;
static_assert(offsetof(slope_paint_state, angle_0_color) == 16 && offsetof(slope_paint_state, qz_color) == 60 &&
                  offsetof(slope_paint_state, require_fs_color) == 76 &&
                  offsetof(slope_paint_state, require_angle_10_color) == 100 &&
                  offsetof(slope_paint_state, use_r_face_color) == 136 && sizeof(slope_paint_state) == 140,
              "140-byte record");

#define COLOUR(item, member, fallback) MY_INT_FIELD(item, slope_paint_state, member, 0, 216, fallback, 0)
#define SWITCH(item, member, fallback) MY_TOGGLE_FIELD(item, slope_paint_state, member, fallback, 0)

/* item | record, member | range | fallback | flags  (the fallbacks are the
   built-in defaults) */
static const MY_dlg_field kFields[] = {
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_0, wcs_view, 0),
    MY_INT_FIELD(SLOPE_BAND_PAINT_OPTION_0, slope_paint_state, view, 0, 5, 0, 0),
    COLOUR(SLOPE_BAND_PAINT_CTOL_1, fs_color, 6),
    COLOUR(SLOPE_BAND_PAINT_CTOL_3, r_color, 150),
    COLOUR(SLOPE_BAND_PAINT_CTOL_5, angle_0_color[0], 175),
    COLOUR(SLOPE_BAND_PAINT_CTOL_7, angle_0_color[1], 175),
    COLOUR(SLOPE_BAND_PAINT_CTOL_9, angle_0_color[2], 175),
    COLOUR(SLOPE_BAND_PAINT_CTOL_11, angle_0_color[3], 175),
    COLOUR(SLOPE_BAND_PAINT_CTOL_13, angle_0_color[4], 175),
    COLOUR(SLOPE_BAND_PAINT_CTOL_17, angle_10_color, 109),
    COLOUR(SLOPE_BAND_PAINT_CTOL_19, angle_25_color, 109),
    COLOUR(SLOPE_BAND_PAINT_CTOL_21, angle_45_color, 109),
    COLOUR(SLOPE_BAND_PAINT_CTOL_23, angle_65_color, 29),
    COLOUR(SLOPE_BAND_PAINT_CTOL_25, angle_80_color, 29),
    COLOUR(SLOPE_BAND_PAINT_CTOL_27, angle_90_color, 29),
    COLOUR(SLOPE_BAND_PAINT_CTOL_29, qz_color, 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_1, is_elec, 0),
    COLOUR(SLOPE_BAND_PAINT_CTOL_2, base_color, 125),
    COLOUR(SLOPE_BAND_PAINT_CTOL_6, base_edm_color, 134),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_7, use_r_face_color, 0),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_10, require_fs_color, 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_17, require_angle_0_color[0], 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_20, require_angle_0_color[1], 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_18, require_angle_0_color[2], 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_19, require_angle_0_color[3], 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_21, require_angle_0_color[4], 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_24, require_angle_10_color, 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_26, require_angle_25_color, 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_28, require_angle_45_color, 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_31, require_angle_65_color, 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_33, require_angle_80_color, 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_35, require_angle_90_color, 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_38, require_qz_color, 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_2, require_base_color, 1),
    SWITCH(SLOPE_BAND_PAINT_TOGGLE_6, require_base_edm_color, 1),
};
enum { FIELD_COUNT = (int)(sizeof kFields / sizeof kFields[0]) };
static_assert(FIELD_COUNT == 35, "one row per value");
static slope_paint_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, FIELD_COUNT, &s_state, sizeof s_state, 0};

static const char *const kKeys[] = {"ufusr_08:", "ufusr_07:"};
enum { TEXT_TITLE = 0, TEXT_NO_PART = 1 };
static char s_texts[2][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 2, s_texts, 0};

/* The picked solids, for the Apply steps. */
typedef struct slope_paint_run {
  tag_t *solids;
  int count;
} slope_paint_run;

/* ---- colour defaults file ---- */

/* The sixteen colours of the defaults file, in the order it is read. */
typedef struct kept_colour {
  const char *key;
  const char *title; /* the line above the key in the file */
  size_t offset;     /* in slope_paint_state */
} kept_colour;

#define KEPT(key, title, member) {key, title, offsetof(slope_paint_state, member)}
/* key | title line | member */
static const kept_colour kKept[16] = {
    KEPT("base_color:", "基准台周边面的颜色", base_color),
    KEPT("base_edm_color:", "基准台EDM面颜色", base_edm_color),
    KEPT("fs_color:", "倒扣面颜色", fs_color),
    KEPT("r_color:", "R面的颜色", r_color),
    KEPT("angle_0_color_1:", "0 度第 1 层的颜色", angle_0_color[0]),
    KEPT("angle_0_color_2:", "0 度第 2 层的颜色", angle_0_color[1]),
    KEPT("angle_0_color_3:", "0 度第 3 层的颜色", angle_0_color[2]),
    KEPT("angle_0_color_4:", "0 度第 4 层的颜色", angle_0_color[3]),
    KEPT("angle_0_color_5:", "0 度第 5 层的颜色", angle_0_color[4]),
    KEPT("angle_10_color:", "大于0小于10度面的颜色", angle_10_color),
    KEPT("angle_25_color:", "大于10小于25度面的颜色", angle_25_color),
    KEPT("angle_45_color:", "大于25小于45度面的颜色", angle_45_color),
    KEPT("angle_65_color:", "大于45小于65度面的颜色", angle_65_color),
    KEPT("angle_80_color:", "大于65小于80度面的颜色", angle_80_color),
    KEPT("angle_90_color:", "大于80小于90度面的颜色", angle_90_color),
    KEPT("qz_color:", "垂直面的颜色", qz_color),
};

/* The colours' dialog items in the order BLO_44's save asks them. */
static const char *const kColourItems[16] = {
    SLOPE_BAND_PAINT_CTOL_2,  SLOPE_BAND_PAINT_CTOL_6,  SLOPE_BAND_PAINT_CTOL_1,  SLOPE_BAND_PAINT_CTOL_3,
    SLOPE_BAND_PAINT_CTOL_5,  SLOPE_BAND_PAINT_CTOL_7,  SLOPE_BAND_PAINT_CTOL_9,  SLOPE_BAND_PAINT_CTOL_11,
    SLOPE_BAND_PAINT_CTOL_13, SLOPE_BAND_PAINT_CTOL_17, SLOPE_BAND_PAINT_CTOL_19, SLOPE_BAND_PAINT_CTOL_21,
    SLOPE_BAND_PAINT_CTOL_23, SLOPE_BAND_PAINT_CTOL_25, SLOPE_BAND_PAINT_CTOL_27, SLOPE_BAND_PAINT_CTOL_29,
};

static int *kept_field(slope_paint_state *state, int i) {
  return (int *)((char *)state + kKept[i].offset);
}

/* Replaces the record's colours by the defaults file's, in file order; the
   first key that cannot be read stops (its reader has said why) and the
   later colours stay as they were. */
static void read_kept_colours(slope_paint_state *state) {
  for (int i = 0; i < 16; ++i) {
    // a colour that is none (colour items take 1 to 216) keeps the
    // remembered one, said by key and value
    int *field = kept_field(state, i);
    if (!MY_read_config_code(kKept[i].key, field, DEFAULTS_FILE, 1, 216, *field)) return;
  }
}

static void put_colour(FILE *f, int i, const slope_paint_state *state) {
  fprintf(f, "\n%s\n%s\n%d,EOF", kKept[i].title, kKept[i].key, *kept_field((slope_paint_state *)state, i));
}

/* The defaults file in the layout a user edits by hand; 1 when it was
   written whole. */
static int write_kept_colours(const slope_paint_state *state) {
  /* a new file that replaces the user's only when whole */
  kx_new_file_t *kept = NULL;
  FILE *f = kx_new_file_open(DEFAULTS_FILE, "w", &kept);
  if (f == NULL) {
    uc1601("D:\\kx_conf\\other_def 目录不存在, 不能保存颜色值.", 1);
    return 0;
  }
  fputs("\n#这个是实体自动著色的颜色默认值文件。"
        "\n( 注意:1.您修改这个文件时一定要注意参数之间的逗号是半角状态的,不可以是全角的。"
        "\n       2.带有冒号的是标题行,请不要修改,冒号下一行是参数行,是可以自由修改的。"
        "\n       3.修改时请不要忘记逗号。"
        "\n       4.参数(变量)不能有空格。)"
        "\n\n",
        f);
  for (int i = 0; i < 4; ++i) put_colour(f, i, state);
  fputs("\n######################", f);
  for (int i = 4; i < 9; ++i) {
    fputs("\n", f);
    put_colour(f, i, state);
  }
  fputs("\n\n#####################\n", f);
  put_colour(f, 9, state);
  put_colour(f, 10, state);
  for (int i = 11; i < 15; ++i) {
    fputs("\n", f);
    put_colour(f, i, state);
  }
  fputs("\n", f);
  put_colour(f, 15, state);
  if (kx_new_file_commit(kept) != 0) {
    uc1601("写 D:\\kx_conf\\other_def 的颜色默认值文件失败, 原来的文件没有改动, 颜色值没有保存.", 1);
    return 0;
  }
  uc1601("保存成功!", 1);
  return 1;
}

/* ---- the colouring pass ---- */

/* Reference direction and view index of one solid. */
typedef struct slope_frame {
  double axis[3];
  int view;
  int electrode;              /* 1: electrode mode for this solid */
  spark_layout_record layout; /* its analysis, in electrode mode */
} slope_frame;

/* The signed axis of a view index (0 +Z, 1 -Z, 2 +Y, 3 -Y, 4 +X, 5 -X) in
   the absolute system, or in the WCS when wcs is set. */
static void view_axis(int view, int wcs, double axis[3]) {
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (wcs) {
    tag_t csys = NULL_TAG, matrix = NULL_TAG;
    double origin[3];
    if (UF_CALL(UF_CSYS_ask_wcs(&csys)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(csys, &matrix, origin)) != 0 ||
        UF_CALL(UF_CSYS_ask_matrix_values(matrix, m)) != 0) {
      double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
      memcpy(m, identity, sizeof m);
    }
  }
  static const int kRow[6] = {2, 2, 1, 1, 0, 0};
  double sign = view % 2 == 0 ? 1.0 : -1.0;
  for (int k = 0; k < 3; ++k) axis[k] = sign * m[3 * kRow[view] + k];
}

/* Electrode direction code -> view index (the reference axis points to the
   base side; the view looks from the other side). -1: no such code. */
static int view_of_direction(int code) {
  /* code | view */
  static const int kCodes[6][2] = {{1, 1}, {-1, 0}, {-2, 3}, {2, 2}, {3, 5}, {-3, 4}};
  for (int i = 0; i < 6; ++i)
    if (kCodes[i][0] == code) return kCodes[i][1];
  return -1;
}

/* 0 when the electrode's direction code is unknown (the pass must stop). */
static int frame_of_solid(tag_t solid, slope_frame *frame) {
  memset(frame, 0, sizeof *frame);
  if (s_state.is_elec) {
    MY_init_elec_pw_data(&frame->layout);
    if (MY_analy_elec_pw_data(solid, &frame->layout, 1) == 1) {
      int view = view_of_direction(frame->layout.elec_dir);
      if (view < 0) {
        uc1601("电极的方向错误!", 1);
        return 0;
      }
      frame->electrode = 1;
      frame->view = view;
      /* the reference axis is the opposite of the view's axis */
      view_axis(view ^ 1, 0, frame->axis);
      return 1;
    }
  }
  frame->view = s_state.view;
  view_axis(s_state.view, s_state.wcs_view, frame->axis);
  return 1;
}

/* A face lying wholly on the reference point's side toward the reference
   direction, within 0.05. */
static int on_base_side(const slope_frame *frame, const double box[6]) {
  const double *r = frame->layout.elec_point;
  switch (frame->layout.elec_dir) {
    case 1: return box[2] > r[2] - 0.05;
    case -1: return box[5] < r[2] + 0.05;
    case -2: return box[1] > r[1] - 0.05;
    case 2: return box[4] < r[1] + 0.05;
    case 3: return box[0] > r[0] - 0.05;
    case -3: return box[3] < r[0] + 0.05;
    default: return 0;
  }
}

/* A face turning away from the viewer. */
static int is_undercut(const slope_frame *frame, const double n[3]) {
  if (!frame->electrode && s_state.wcs_view)
    return n[0] * frame->axis[0] + n[1] * frame->axis[1] + n[2] * frame->axis[2] < -0.001;
  switch (frame->view) {
    case 0: return n[2] < -0.001;
    case 1: return n[2] > 0.001;
    case 2: return n[1] < -0.001;
    case 3: return n[1] > 0.001;
    case 4: return n[0] < -0.001;
    case 5: return n[0] > 0.001;
    default: return 0;
  }
}

/* The face's height on the view axis, from its first edge's first vertex
   (the box's minimum corner for an edge without vertices). */
static double level_key(tag_t face, int view, const double box[6]) {
  double p[3] = {box[0], box[1], box[2]};
  uf_list_p_t edges = NULL;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) == 0) {
    tag_t edge = NULL_TAG;
    int count = 0;
    if (UF_CALL(UF_MODL_ask_list_count(edges, &count)) == 0 && count > 0 &&
        UF_CALL(UF_MODL_ask_list_item(edges, 0, &edge)) == 0) {
      double p1[3], p2[3];
      int vertices = 0;
      if (UF_CALL(UF_MODL_ask_edge_verts(edge, p1, p2, &vertices)) == 0 && vertices > 0) memcpy(p, p1, sizeof p);
    }
    UF_MODL_delete_list(&edges);
  }
  double h = view <= 1 ? p[2] : view == 2 ? p[1] : view == 3 ? -p[1] : p[0];
  return MY_round_to_decimals(h, 3);
}

/* The flat faces waiting for their level colours, for the whole pass. */
typedef struct flat_list {
  flat_level_entry *entries;
  int count, capacity;
} flat_list;

static int flat_list_add(flat_list *list, tag_t face, double key) {
  if (list->count == list->capacity) {
    int capacity = list->capacity == 0 ? 64 : list->capacity * 2;
    flat_level_entry *grown = (flat_level_entry *)realloc(list->entries, sizeof *grown * (size_t)capacity);
    if (grown == NULL) {
      uc1601("无法分配面内存, 可能是内存不够的原因.", 1);
      return 0;
    }
    list->entries = grown;
    list->capacity = capacity;
  }
  flat_level_entry entry = {face, key, 0};
  list->entries[list->count++] = entry;
  return 1;
}

enum { KEEP_COLOUR = -1, FLAT_LEVEL = -2 };

/* The switch and colour of a sloped band. */
static int band_colour(slope_band band) {
  const slope_paint_state *s = &s_state;
  switch (band) {
    case SLOPE_UP_TO_10: return s->require_angle_10_color ? s->angle_10_color : KEEP_COLOUR;
    case SLOPE_UP_TO_25: return s->require_angle_25_color ? s->angle_25_color : KEEP_COLOUR;
    case SLOPE_UP_TO_45: return s->require_angle_45_color ? s->angle_45_color : KEEP_COLOUR;
    case SLOPE_UP_TO_65: return s->require_angle_65_color ? s->angle_65_color : KEEP_COLOUR;
    case SLOPE_UP_TO_80: return s->require_angle_80_color ? s->angle_80_color : KEEP_COLOUR;
    case SLOPE_BELOW_90: return s->require_angle_90_color ? s->angle_90_color : KEEP_COLOUR;
    default: return KEEP_COLOUR;
  }
}

/* The colour one face takes now, KEEP_COLOUR, or FLAT_LEVEL (it waits for
   its level). */
static int face_colour(const slope_frame *frame, tag_t face, int type, const double n[3], const double box[6],
                       double angle) {
  const slope_paint_state *s = &s_state;
  int undercut = is_undercut(frame, n);
  int base_side = frame->electrode && on_base_side(frame, box);
  int planar = type == UF_MODL_PLANAR_FACE;
  int c = 0;
  slope_band band = slope_band_of_angle(angle);
  if (band == SLOPE_FLAT) {
    if (undercut && !s->require_fs_color) return KEEP_COLOUR;
    if (planar && !undercut) {
      if (!(frame->electrode && !frame->layout.abnormal_elec && face == frame->layout.elec_edm_face))
        return FLAT_LEVEL;
    } else if (!planar) {
      c = s->use_r_face_color ? s->r_color : s->angle_10_color;
    }
  } else if (band == SLOPE_VERTICAL) {
    if (!s->require_qz_color && !base_side) return KEEP_COLOUR;
    c = s->qz_color;
  } else if (band == SLOPE_NO_NUMBER) {
    c = s->fs_color;
  } else {
    c = band_colour(band);
    if (c == KEEP_COLOUR) return KEEP_COLOUR;
  }
  if (s->use_r_face_color &&
      (type == UF_MODL_CYLINDRICAL_FACE || type == UF_MODL_CONICAL_FACE || type == UF_MODL_SPHERICAL_FACE))
    c = s->r_color;
  if (undercut) c = s->fs_color;
  if (base_side) {
    if (!s->require_base_color) return KEEP_COLOUR;
    c = s->base_color;
  }
  return c;
}

/* Colours the faces of one solid; its flat faces join the list. 0 when the
   list cannot grow. */
static int colour_solid_faces(tag_t solid, const slope_frame *frame, flat_list *flats) {
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &faces)) != 0) return 1;
  int count = 0, ok = 1;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count && ok; ++i) {
    tag_t face = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) != 0) continue;
    int type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0, uv[4];
    if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) continue;
    if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) continue;
    double param[2] = {(uv[0] + uv[1]) / 2.0, (uv[2] + uv[3]) / 2.0};
    double p[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
    if (UF_CALL(UF_MODL_ask_face_props(face, param, p, u1, v1, u2, v2, n, radii)) != 0) continue;
    double small_angle = 0.0, large_angle = 0.0;
    double axis[3] = {frame->axis[0], frame->axis[1], frame->axis[2]};
    if (UF_CALL(UF_MODL_ask_vector_angle(axis, n, &small_angle, &large_angle)) != 0) continue;
    int c = face_colour(frame, face, type, n, box, slope_angle_of_lines(small_angle));
    if (c == FLAT_LEVEL)
      ok = flat_list_add(flats, face, level_key(face, frame->view, box));
    else if (c != KEEP_COLOUR)
      UF_CALL(UF_OBJ_set_color(face, c));
  }
  UF_MODL_delete_list(&faces);
  if (ok && frame->electrode && !frame->layout.abnormal_elec && frame->layout.elec_edm_face != NULL_TAG &&
      s_state.require_base_edm_color)
    UF_CALL(UF_OBJ_set_color(frame->layout.elec_edm_face, s_state.base_edm_color));
  return ok;
}

static void colour_flat_levels(flat_list *flats) {
  flat_levels_assign(flats->entries, flats->count);
  for (int i = 0; i < flats->count; ++i) {
    const flat_level_entry *e = &flats->entries[i];
    if (i + 1 < flats->count && flats->entries[i + 1].face == e->face) uc1601("相邻的有同名的tag", 1);
    if (s_state.require_angle_0_color[e->level - 1]) UF_CALL(UF_OBJ_set_color(e->face, s_state.angle_0_color[e->level - 1]));
  }
}

/* Colours every face of the solids by the record's classes. */
static void colour_faces_by_slope(const tag_t *solids, int count) {
  flat_list flats = {NULL, 0, 0};
  int ok = 1;
  for (int i = 0; i < count && ok; ++i) {
    slope_frame frame;
    if (!frame_of_solid(solids[i], &frame)) {
      /* an unknown direction stops the pass: no levels, no refresh */
      free(flats.entries);
      return;
    }
    ok = colour_solid_faces(solids[i], &frame, &flats);
  }
  if (ok) colour_flat_levels(&flats);
  free(flats.entries);
  UF_CALL(UF_DISP_refresh());
}

/* ---- dialog steps ---- */

static void set_sensitivities(int dialog_id) {
  int elec = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, SLOPE_BAND_PAINT_TOGGLE_1);
  static const char *const kBaseItems[4] = {SLOPE_BAND_PAINT_CTOL_2, SLOPE_BAND_PAINT_CTOL_6,
                                            SLOPE_BAND_PAINT_TOGGLE_2, SLOPE_BAND_PAINT_TOGGLE_6};
  for (int i = 0; i < 4; ++i) MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, kBaseItems[i], elec);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, SLOPE_BAND_PAINT_CTOL_3,
                       MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, SLOPE_BAND_PAINT_TOGGLE_7));
}

/* The built-in defaults: every field's fallback. */
static void slope_defaults(MY_dialog *) {
  for (int i = 0; i < FIELD_COUNT; ++i) *(int *)((char *)&s_state + kFields[i].offset) = (int)kFields[i].fallback;
}

/* The kept colours win over the remembered ones. */
static int open_slope_dialog(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  read_kept_colours(&s_state);
  MY_dlg_record_to_dialog(dialog_id, dialog->record);
  set_sensitivities(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int apply_slope(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  slope_paint_run *run = (slope_paint_run *)dialog->user;
  colour_faces_by_slope(run->solids, run->count);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_slope(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  apply_slope(dialog_id, dialog, data);
  return UF_UI_CB_EXIT_DIALOG;
}

static int switch_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  set_sensitivities(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Button 0: the built-in defaults into the dialog (the WCS switch and the
   sensitivities stay); button 1: the colours into the defaults file. */
static int defaults_buttons(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  if (data->value.integer == 0) {
    for (int i = 0; i < FIELD_COUNT; ++i) {
      if (strcmp(kFields[i].item, SLOPE_BAND_PAINT_TOGGLE_0) == 0) continue;
      MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, kFields[i].item, (int)kFields[i].fallback);
    }
  } else if (data->value.integer == 1) {
    for (int i = 0; i < 16; ++i) *kept_field(&s_state, i) = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, kColourItems[i]);
    write_kept_colours(&s_state);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {SLOPE_BAND_PAINT_TOGGLE_1, UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {SLOPE_BAND_PAINT_TOGGLE_7, UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {SLOPE_BAND_PAINT_BLO_44, UF_STYLER_ACTIVATE_CB, defaults_buttons},
};

static void run_slope_paint(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(MY_lang_block_text(&s_block, TEXT_NO_PART), 1);
    return;
  }
  if (!restrict_nx_versio()) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  slope_paint_run run = {NULL, 0};
  if (!MY_select_solids(&run.solids, &run.count, "请选择实体。") || run.count == 0) {
    if (run.solids != NULL) UF_free(run.solids);
    return;
  }
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, SLOPE_BAND_PAINT_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = slope_defaults;
  dialog.open = open_slope_dialog;
  dialog.apply = apply_slope;
  dialog.ok = ok_slope;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.user = &run;
  show_fail_status(MY_dialog_run(&dialog));
  UF_free(run.solids);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run_slope_paint();
  UF_CALL(UF_terminate());
}
