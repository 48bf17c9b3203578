/* Measures the box of picked solids and turns it into a blank report: the
   exact size, the size after allowances and rounding up to multiples of 5,
   the weights of the solid and of its blank from a material density, a
   price and volumes. The report is live: every change of a dialog value
   recomputes it, in the dialog and (optionally) the listing window. The box
   is taken in absolute coordinates, in the WCS, or in axes given by picked
   faces. While the dialog is open the blank boxes are drawn as lines; they
   go when it closes, so the part is left as it was.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\body_extent_report.txt and
   D:\kx_conf\other_def\material_lib.def; reads and writes
   D:\kx_conf\temp\body_extent_report.dat (the dialog's values, whenever the
   dialog closes). Opens the material library in D:\kx_conf\exe\wordpad.exe. */
#define UF_CALL_SOURCE "body_extent_report"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "body_extent_report_dlg_items.h"
#include "dialog_runner.h"
#include "display.h"
#include "elec_base_module.h"
#include "elecrecord.h"
#include "extent_blank.h"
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

#define CATALOGUE FRAME_LANG_DIR "\\body_extent_report.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\body_extent_report.dat"
#define MATERIAL_FILE FRAME_CONF_DIR "\\other_def\\material_lib.def"
#define EDITOR FRAME_CONF_DIR "\\exe\\wordpad.exe"
/* The option list shows at most this many materials. */
#define MAX_MATERIALS 100
/* The report holds at most this many lines of at most 255 bytes. */
#define MAX_REPORT_LINES 2000
#define REPORT_LINE_SIZE 256

/* ---- the remembered dialog values, as stored: 80 bytes ---- */
typedef struct extent_report_state {
  int csys;                   /* RADIO_1: 0 absolute, else the WCS */
  int material;               /* OPTION_3 */
  int count;                  /* INT_4 */
  int to_listing;             /* TOGGLE_6 */
  int decimals;               /* INT_6 */
  int height_one_side;        /* TOGGLE_16 */
  int volume;                 /* TOGGLE_10 */
  int padding;
  double unit_price;          /* REAL_5 */
  int add_allowances;         /* TOGGLE_36 */
  int round_length;           /* TOGGLE_43 */
  int round_width;            /* TOGGLE_44 */
  int round_height;           /* TOGGLE_45 */
  double length_allowance;    /* REAL_38, each side */
  double width_allowance;     /* REAL_39, each side */
  double height_allowance;    /* REAL_40 */
} extent_report_state;
static_assert(offsetof(extent_report_state, unit_price) == 32 && offsetof(extent_report_state, add_allowances) == 40 &&
                  offsetof(extent_report_state, length_allowance) == 56 &&
                  offsetof(extent_report_state, height_allowance) == 72 && sizeof(extent_report_state) == 80,
              "80-byte record");

#define ITEM(id) BODY_EXTENT_REPORT_##id
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(ITEM(RADIO_1), extent_report_state, csys, 0, 1, 0, 0),
    MY_INT_FIELD(ITEM(OPTION_3), extent_report_state, material, 0, MAX_MATERIALS - 1, 1, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(ITEM(INT_4), extent_report_state, count, -1000000, 1000000, 1, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_6), extent_report_state, to_listing, 0, 0),
    MY_INT_FIELD(ITEM(INT_6), extent_report_state, decimals, 0, 6, 2, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_16), extent_report_state, height_one_side, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_10), extent_report_state, volume, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_5), extent_report_state, unit_price, -1e9, 1e9, 0.0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_36), extent_report_state, add_allowances, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_43), extent_report_state, round_length, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_44), extent_report_state, round_width, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_45), extent_report_state, round_height, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_38), extent_report_state, length_allowance, -1e6, 1e6, 0.0, 0),
    MY_REAL_FIELD(ITEM(REAL_39), extent_report_state, width_allowance, -1e6, 1e6, 0.0, 0),
    MY_REAL_FIELD(ITEM(REAL_40), extent_report_state, height_allowance, -1e6, 1e6, 0.0, 0),
};
static extent_report_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 15, &s_state, sizeof s_state, 0};

/* ---- catalogue texts ---- */
enum {
  T_NO_PART, T_PICK, T_NO_MEMORY, T_TOO_MANY_MATERIALS,
  T_BOX_INVALID, T_NAME, T_UNNAMED, T_EXACT, T_BLANK, T_WEIGHT, T_NET, T_PRICE, T_UNIT_PRICE, T_VOLUME,
  T_TOO_LONG, T_LINE_MEMORY,
  T_AXIS_PROMPT, T_AXIS_NOT_PLANAR, T_AXIS_NOT_FACE, T_AXIS_NOT_SOLID, T_AXIS_SAME_POS, T_AXIS_SAME_NEG,
  T_AXIS_NOT_CYLINDER,
  T_LAYER_FIRST, T_LAYER_LAST, T_REPICK, T_REPICK_MEMORY, TEXT_COUNT
};
static const char *const kKeys[TEXT_COUNT] = {
    "ufus_01:", "ufus_02:", "ufus_03:", "ufus_04:",
    "calc_bo_01:", "calc_bo_02:", "calc_bo_03:", "calc_bo_04:", "calc_bo_05:", "calc_bo_06:", "calc_bo_07:",
    "calc_bo_08:", "calc_bo_09:", "calc_bo_10:", "calc_bo_11:", "line_add_to_lis_01:",
    "set_zx_axis_c_01:", "set_zx_axis_c_02:", "set_zx_axis_c_03:", "set_zx_axis_c_04:", "set_zx_axis_c_05:",
    "set_zx_axis_c_06:", "set_zx_axis_c_07:",
    "prev_layer_c_01:", "prev_layer_c_02:", "prev_layer_c_03:", "prev_layer_c_04:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};
static const char *text(int index) { return MY_lang_block_text(&s_block, index); }

/* ---- what lives while the dialog is open ---- */
enum { BOX_WCS = 0, BOX_ABSOLUTE = 1, BOX_AXES = 2 };

/* One picked solid and its cached boxes. */
typedef struct extent_entry {
  tag_t solid;
  double min[3][3], max[3][3]; /* by BOX_* */
  char valid[3];
} extent_entry;

/* The picked axis faces (0 when not chosen). */
typedef struct axis_faces {
  tag_t pos_z_cyl, neg_z_cyl, pos_z, neg_z, x, y;
} axis_faces;

static struct {
  extent_entry *entries;
  int count;
  axis_faces axes;
  int axes_changed;
  tag_t *lines;              /* the preview lines drawn last */
  int line_count, line_room;
  material_entry *materials;
} s_run;

/* ---- solids ---- */

/* The entries become the solids, each with no box yet; 0 when memory runs
   out (the entries are then left as they were). */
static int set_entries(const tag_t *solids, int count) {
  extent_entry *entries = (extent_entry *)calloc((size_t)(count > 0 ? count : 1), sizeof(extent_entry));
  if (entries == NULL) return 0;
  for (int i = 0; i < count; ++i) entries[i].solid = solids[i];
  free(s_run.entries);
  s_run.entries = entries;
  s_run.count = count;
  return 1;
}

/* ---- preview lines ---- */

static void delete_preview_lines(void) {
  for (int i = 0; i < s_run.line_count; ++i) UF_CALL(UF_OBJ_delete_object(s_run.lines[i]));
  s_run.line_count = 0;
}

/* Keeps the line's tag so that the next recompute deletes it; a line that
   cannot be kept is deleted at once. */
static void keep_preview_line(tag_t line) {
  if (s_run.line_count == s_run.line_room) {
    int room = s_run.line_room == 0 ? 48 : s_run.line_room * 2;
    tag_t *more = (tag_t *)realloc(s_run.lines, (size_t)room * sizeof(tag_t));
    if (more == NULL) {
      MY_show_message(text(T_LINE_MEMORY));
      UF_CALL(UF_OBJ_delete_object(line));
      return;
    }
    s_run.lines = more;
    s_run.line_room = room;
  }
  s_run.lines[s_run.line_count++] = line;
}

/* The twelve edges of the box; in_wcs: its corners are WCS coordinates. */
static void draw_box(const double min[3], const double max[3], int in_wcs) {
  double corner[8][3];
  for (int i = 0; i < 8; ++i) {
    double p[3] = {(i & 1) ? max[0] : min[0], (i & 2) ? max[1] : min[1], (i & 4) ? max[2] : min[2]};
    if (in_wcs) UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, p, UF_CSYS_ROOT_COORDS, corner[i]));
    else memcpy(corner[i], p, sizeof p);
  }
  static const int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                    {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (int e = 0; e < 12; ++e) {
    UF_CURVE_line_t line;
    memcpy(line.start_point, corner[kEdges[e][0]], sizeof line.start_point);
    memcpy(line.end_point, corner[kEdges[e][1]], sizeof line.end_point);
    tag_t made = NULL_TAG;
    if (UF_CALL(UF_CURVE_create_line(&line, &made)) == 0) keep_preview_line(made);
  }
}

/* ---- the blank ---- */

/* The blank box of an exact box under the dialog's allowances and
   rounding; 0 when a rounding refused its edge. */
static int blank_of(const double min[3], const double max[3], double bmin[3], double bmax[3]) {
  extent_blank_rules rules = {s_state.add_allowances, s_state.length_allowance, s_state.width_allowance,
                              s_state.height_allowance, s_state.height_one_side, s_state.round_length,
                              s_state.round_width, s_state.round_height};
  return extent_blank_of(&rules, min, max, bmin, bmax);
}

/* Volume of the solid in mm3; 0 when it cannot be measured. */
static double solid_volume(tag_t solid) {
  double acc[11] = {0.03}, props[47], stats[13];
  if (UF_CALL(UF_MODL_ask_mass_props_3d(&solid, 1, 1, 3, 1.0, 1, acc, props, stats)) != 0) return 0.0;
  return props[1] > 0.0 ? props[1] * 1000.0 : 0.0;
}

/* ---- the report ---- */

typedef struct report {
  char (*lines)[REPORT_LINE_SIZE];
  int count;
  int full; /* a line was refused: the report is at its limit */
} report;

static void add_line(report *r, const char *line) {
  if (r->count >= MAX_REPORT_LINES) {
    r->full = 1;
    return;
  }
  snprintf(r->lines[r->count++], REPORT_LINE_SIZE, "%s", line);
}

static const char *number(double value, char *out) {
  return MY_format_decimals_trim(value, (unsigned int)s_state.decimals, out);
}

/* The lines of one solid (with the empty line before every one but the
   first). */
static void report_solid(report *r, int index, tag_t solid, const double exact[3], const double blank[3],
                         double density) {
  char line[REPORT_LINE_SIZE], a[64], b[64], c[64], name[UF_OBJ_NAME_BUFSIZE];
  if (index > 0) add_line(r, "");
  if (display_object_name(solid, name)) snprintf(line, sizeof line, "%s: %s", text(T_NAME), name);
  else snprintf(line, sizeof line, "%s", text(T_UNNAMED));
  add_line(r, line);
  snprintf(line, sizeof line, "%s: %s x %s x %s", text(T_EXACT), number(exact[0], a), number(exact[1], b),
           number(exact[2], c));
  add_line(r, line);
  snprintf(line, sizeof line, "%s: %s x %s x %s", text(T_BLANK), number(blank[0], a), number(blank[1], b),
           number(blank[2], c));
  add_line(r, line);
  double volume = solid_volume(solid);
  double blank_volume = blank[0] * blank[1] * blank[2];
  double pieces = s_state.count >= 2 ? s_state.count : 1;
  double net_weight = volume * density * 1e-6 * pieces;
  double blank_weight = blank_volume * density * 1e-6 * pieces;
  snprintf(line, sizeof line, "%s: %s  (%s: %s)", text(T_WEIGHT), number(blank_weight, a), text(T_NET),
           number(net_weight, b));
  add_line(r, line);
  if (s_state.unit_price > 0) {
    snprintf(line, sizeof line, "%s: %s  (%s:%s)", text(T_PRICE), number(s_state.unit_price * blank_weight, a),
             text(T_UNIT_PRICE), number(s_state.unit_price, b));
    add_line(r, line);
  }
  if (s_state.volume) {
    snprintf(line, sizeof line, "%s: %s  (%s: %s)", text(T_VOLUME), number(blank_volume * 0.001 * pieces, a),
             text(T_NET), number(volume * 0.001 * pieces, b));
    add_line(r, line);
  }
}

/* The report into MTXT_2 (lines joined) and, when asked, the listing. */
static void publish(int dialog_id, const report *r) {
  size_t size = 1;
  for (int i = 0; i < r->count; ++i) size += strlen(r->lines[i]) + 1;
  char *joined = (char *)malloc(size);
  if (joined == NULL) return;
  joined[0] = '\0';
  char *end = joined;
  for (int i = 0; i < r->count; ++i) {
    size_t n = strlen(r->lines[i]);
    memcpy(end, r->lines[i], n);
    end += n;
    if (i + 1 < r->count) *end++ = '\n';
  }
  *end = '\0';
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, ITEM(MTXT_2), joined);
  free(joined);
  if (!s_state.to_listing || r->count == 0) return;
  logical open = false;
  UF_CALL(UF_UI_is_listing_window_open(&open));
  if (open) {
    MY_write_listing_window("\n");
    MY_write_listing_window("-----------------------------------------");
    MY_write_listing_window("\n");
  }
  MY_write_listing_window(r->lines[0]);
  for (int i = 1; i < r->count; ++i) {
    MY_write_listing_window("\n");
    MY_write_listing_window(r->lines[i]);
  }
}

/* The density of the chosen material entry: its text up to the first blank. */
static double chosen_density(int dialog_id) {
  char entry[FRAME_TEXT_BUFSIZE] = "";
  int chosen = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(OPTION_3));
  MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, ITEM(OPTION_3), chosen, entry, sizeof entry);
  return atof(entry);
}

/* ---- boxes by mode ---- */

/* Every entry's box of the mode, computed when not cached; 0 when one
   cannot be measured. */
static int fill_boxes(int mode, int recompute) {
  for (int i = 0; i < s_run.count; ++i) {
    extent_entry *e = &s_run.entries[i];
    if (e->valid[mode] && !recompute) continue;
    int ok = mode == BOX_ABSOLUTE ? MY_solid_box_dist_method(e->solid, e->min[mode], e->max[mode])
                                  : MY_solid_box_dist_method_wcs(e->solid, e->min[mode], e->max[mode]);
    if (!ok) return 0;
    e->valid[mode] = 1;
  }
  return 1;
}

static int axes_chosen(void) {
  const axis_faces *a = &s_run.axes;
  return a->pos_z_cyl || a->neg_z_cyl || a->pos_z || a->neg_z || a->x || a->y;
}

/* The WCS from the chosen axis faces, through the spark module's rules. */
static void set_wcs_from_axes(void) {
  axis_face_slots slots;
  slots.pos_z_cyl = s_run.axes.pos_z_cyl;
  slots.neg_z_cyl = s_run.axes.neg_z_cyl;
  slots.pos_z = s_run.axes.pos_z;
  slots.neg_z = s_run.axes.neg_z;
  slots.pos_x = s_run.axes.x;
  slots.pos_y = s_run.axes.y;
  if (s_run.axes.pos_z_cyl || s_run.axes.neg_z_cyl) with_sel_cylinder_set_wc(&slots);
  else with_sel_axis_set_wc(&slots);
}

/* The WCS made the absolute system for the time of a recompute. */
static tag_t absolute_wcs(void) {
  static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  static const double kOrigin[3] = {0, 0, 0};
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  if (UF_CALL(UF_CSYS_create_matrix(kIdentity, &matrix)) != 0) return NULL_TAG;
  if (UF_CALL(UF_CSYS_create_temp_csys(kOrigin, matrix, &csys)) != 0) return NULL_TAG;
  UF_CALL(UF_CSYS_set_wcs(csys));
  return csys;
}

/* Deletes a coordinate system made for the time of a recompute, and its
   matrix unless the kept WCS uses it. */
static void delete_csys_with_matrix(tag_t csys, tag_t kept) {
  tag_t matrix = NULL_TAG, kept_matrix = NULL_TAG;
  double origin[3];
  UF_CALL(UF_CSYS_ask_csys_info(csys, &matrix, origin));
  UF_CALL(UF_CSYS_ask_csys_info(kept, &kept_matrix, origin));
  UF_CALL(UF_OBJ_delete_object(csys));
  if (matrix != NULL_TAG && matrix != kept_matrix) UF_CALL(UF_OBJ_delete_object(matrix));
}

/* ---- the recompute ---- */

/* Recomputes the boxes, the preview lines and the report; the WCS is the
   same afterwards. */
static void calc_bo(int dialog_id) {
  if (!MY_lang_block_read(&s_block)) return;
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return;
  double density = chosen_density(dialog_id);
  tag_t saved_wcs = NULL_TAG, temp_wcs = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(&saved_wcs)) != 0) return;
  int mode;
  int ok = 1;
  tag_t axes_wcs = NULL_TAG;
  if (axes_chosen()) {
    mode = BOX_AXES;
    set_wcs_from_axes();
    /* the axes routine leaves its coordinate system as the WCS: it goes
       again below, so that the report leaves nothing in the part */
    if (UF_CALL(UF_CSYS_ask_wcs(&axes_wcs)) != 0 || axes_wcs == saved_wcs) axes_wcs = NULL_TAG;
    if (s_run.axes_changed) ok = fill_boxes(BOX_AXES, 1);
    if (ok) s_run.axes_changed = 0;
  } else if (s_state.csys != 0) {
    mode = BOX_WCS;
    ok = fill_boxes(BOX_WCS, 0);
  } else {
    mode = BOX_ABSOLUTE;
    temp_wcs = absolute_wcs();
    ok = fill_boxes(BOX_ABSOLUTE, 0);
  }
  report r = {NULL, 0, 0};
  if (ok) {
    delete_preview_lines();
    r.lines = (char (*)[REPORT_LINE_SIZE])calloc(MAX_REPORT_LINES, REPORT_LINE_SIZE);
    if (r.lines == NULL) ok = 0;
  }
  for (int i = 0; ok && i < s_run.count; ++i) {
    extent_entry *e = &s_run.entries[i];
    if (!e->valid[mode]) {
      MY_show_message(text(T_BOX_INVALID));
      ok = 0;
      break;
    }
    double bmin[3], bmax[3], exact[3], blank[3];
    if (!blank_of(e->min[mode], e->max[mode], bmin, bmax)) {
      ok = 0;
      break;
    }
    for (int k = 0; k < 3; ++k) {
      exact[k] = e->max[mode][k] - e->min[mode][k];
      blank[k] = bmax[k] - bmin[k];
    }
    if (i == 0) {
      MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_25), blank[0]);
      MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_26), blank[1]);
      MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_27), blank[2]);
    }
    draw_box(bmin, bmax, mode != BOX_ABSOLUTE);
    if (!r.full) report_solid(&r, i, e->solid, exact, blank, density);
  }
  if (ok) {
    add_line(&r, "");
    if (r.full) {
      MY_show_message(text(T_TOO_LONG));
      snprintf(r.lines[MAX_REPORT_LINES - 1], REPORT_LINE_SIZE, "%s", text(T_TOO_LONG));
    }
    publish(dialog_id, &r);
  }
  free(r.lines);
  UF_CALL(UF_CSYS_set_wcs(saved_wcs));
  if (temp_wcs != NULL_TAG) UF_CALL(UF_OBJ_delete_object(temp_wcs));
  if (axes_wcs != NULL_TAG) delete_csys_with_matrix(axes_wcs, saved_wcs);
}

/* ---- materials ---- */

/* The option list: one entry per material, "density  name"; the saved
   choice when it is there. */
static void fill_materials(int dialog_id) {
  if (!read_mat_densit(&s_run.materials)) return;
  static char entries[MAX_MATERIALS][FRAME_TEXT_BUFSIZE];
  const char *pointers[MAX_MATERIALS];
  int count = 0;
  for (material_entry *m = s_run.materials; m != NULL; m = m->next) {
    if (count == MAX_MATERIALS) {
      MY_show_message(text(T_TOO_MANY_MATERIALS));
      break;
    }
    char density[64];
    MY_format_decimals_trim(m->density, 3, density);
    snprintf(entries[count], sizeof entries[count], "%s  %s", density, m->name);
    pointers[count] = entries[count];
    ++count;
  }
  if (count == 0) return;
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, ITEM(OPTION_3), pointers, count);
  if (s_state.material >= 0 && s_state.material < count)
    MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, ITEM(OPTION_3), s_state.material);
}

static void free_materials(void) {
  while (s_run.materials != NULL) {
    material_entry *next = s_run.materials->next;
    free(s_run.materials);
    s_run.materials = next;
  }
}

/* ---- axis faces ---- */

enum { PICK_LEFT = 0, PICK_PLANAR = 1, PICK_ROUND = 2 };

/* One face picked for an axis (asked again after each message); the arrow
   of its direction shown. PICK_LEFT when the pick was left. */
static int pick_axis_face(tag_t *face) {
  UF_UI_mask_t mask = {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE};
  UF_UI_selection_options_t options = {1, &mask, UF_UI_SEL_SCOPE_WORK_PART};
  for (;;) {
    int response = 0;
    double cursor[3];
    tag_t view = NULL_TAG;
    *face = NULL_TAG;
    UF_CALL(UF_UI_select_single(text(T_AXIS_PROMPT), &options, &response, face, cursor, &view));
    if (response == UF_UI_BACK || response == UF_UI_CANCEL || *face == NULL_TAG) return PICK_LEFT;
    UF_CALL(UF_DISP_set_highlight(*face, 0));
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(*face, &type, &subtype)) != 0) return PICK_LEFT;
    if (type != UF_solid_type) {
      MY_show_message(text(T_AXIS_NOT_SOLID));
      continue;
    }
    if (subtype != UF_solid_face_subtype) {
      MY_show_message(text(T_AXIS_NOT_FACE));
      continue;
    }
    int face_type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    if (UF_CALL(UF_MODL_ask_face_data(*face, &face_type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0)
      return PICK_LEFT;
    if (face_type != UF_MODL_PLANAR_FACE && face_type != UF_MODL_CYLINDRICAL_FACE &&
        face_type != UF_MODL_CONICAL_FACE) {
      MY_show_message(text(T_AXIS_NOT_PLANAR));
      continue;
    }
    UF_DISP_conehead(-3, point, dir, 0);
    return face_type == UF_MODL_PLANAR_FACE ? PICK_PLANAR : PICK_ROUND;
  }
}

/* A second planar face that differs from the first (the message and ask
   again otherwise); NULL_TAG when the pick was left. */
static tag_t pick_second_face(tag_t first, int same_text) {
  for (;;) {
    tag_t face = NULL_TAG;
    int kind = pick_axis_face(&face);
    if (kind == PICK_LEFT) return NULL_TAG;
    if (face != first) return face;
    MY_show_message(text(same_text));
  }
}

/* The chosen faces with their arrows and labels. */
static void show_axis_faces(void) {
  UF_CALL(UF_DISP_refresh());
  const axis_faces *a = &s_run.axes;
  struct {
    tag_t face;
    const char *label;
  } shown[2] = {{NULL_TAG, ""}, {NULL_TAG, ""}};
  if (a->pos_z_cyl || a->neg_z_cyl) {
    shown[0].face = a->pos_z_cyl ? a->pos_z_cyl : a->neg_z_cyl;
    shown[0].label = a->pos_z_cyl ? "+Z" : "-Z";
  } else if (a->pos_z || a->neg_z) {
    shown[0].face = a->pos_z ? a->pos_z : a->neg_z;
    shown[0].label = a->pos_z ? "+Z" : "-Z";
    shown[1].face = a->x ? a->x : a->y;
    shown[1].label = a->x ? "+X" : "+Y";
  } else if (a->x && a->y) {
    shown[0].face = a->x, shown[0].label = "+X";
    shown[1].face = a->y, shown[1].label = "+Y";
  }
  for (int i = 0; i < 2; ++i) {
    if (shown[i].face == NULL_TAG) continue;
    int face_type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    if (UF_CALL(UF_MODL_ask_face_data(shown[i].face, &face_type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0)
      continue;
    UF_DISP_conehead(-3, point, dir, 0);
    UF_OBJ_disp_props_t props = {1, 7, 0, UF_OBJ_WIDTH_NORMAL, UF_OBJ_FONT_SOLID, false};
    UF_CALL(UF_OBJ_ask_display_properties(shown[i].face, &props));
    props.color = 7;
    double at[3] = {point[0] + 10 * dir[0], point[1] + 10 * dir[1], point[2] + 10 * dir[2]};
    UF_CALL(UF_DISP_display_temporary_text(NULL_TAG, UF_DISP_USE_ACTIVE_PLUS, shown[i].label, at, UF_DISP_TOPCENTER,
                                           &props, 5.0, 1));
  }
}

/* BLO_47: buttons 0 to 5 pick axis faces, 6 clears them, 7 shows them; 1
   when the axes changed (the report is then recomputed). */
static int axis_button(int button) {
  axis_faces *a = &s_run.axes;
  if (button == 6) {
    UF_CALL(UF_DISP_refresh());
    memset(a, 0, sizeof *a);
    for (int i = 0; i < s_run.count; ++i) s_run.entries[i].valid[BOX_AXES] = 0;
    return 1;
  }
  if (button == 7) {
    show_axis_faces();
    return 0;
  }
  if (button < 0 || button > 5) return 0;
  for (;;) {
    tag_t face = NULL_TAG;
    int kind = pick_axis_face(&face);
    if (kind == PICK_LEFT) return 0;
    if (kind == PICK_ROUND) {
      if (button >= 4) {
        MY_show_message(text(T_AXIS_NOT_CYLINDER));
        continue;
      }
      int positive = button == 1 || button == 3;
      memset(a, 0, sizeof *a);
      if (positive) a->pos_z_cyl = face;
      else a->neg_z_cyl = face;
      return 1;
    }
    switch (button) {
      case 0:
      case 1: {
        tag_t second = pick_second_face(face, button == 0 ? T_AXIS_SAME_NEG : T_AXIS_SAME_POS);
        if (second == NULL_TAG) {
          if (button == 0) a->neg_z = face, a->pos_z = NULL_TAG;
          else a->pos_z = face, a->neg_z = NULL_TAG;
          a->pos_z_cyl = a->neg_z_cyl = NULL_TAG;
          return 0;
        }
        if (button == 0) a->neg_z = face, a->pos_z = NULL_TAG;
        else a->pos_z = face, a->neg_z = NULL_TAG;
        a->y = second;
        a->x = NULL_TAG;
        break;
      }
      case 2: a->neg_z = face, a->pos_z = NULL_TAG; break;
      case 3: a->pos_z = face, a->neg_z = NULL_TAG; break;
      case 4:
        a->x = face;
        if (a->pos_z || a->neg_z) a->y = NULL_TAG;
        break;
      default:
        a->y = face;
        if (a->pos_z || a->neg_z) a->x = NULL_TAG;
        break;
    }
    a->pos_z_cyl = a->neg_z_cyl = NULL_TAG;
    return 1;
  }
}

/* ---- dialog steps ---- */

static int recompute_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  calc_bo(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void extent_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  s_state.material = 1;
  s_state.count = 1;
  s_state.decimals = 2;
}

/* After the record is in the dialog: the materials and the first sizes. */
static int open_extent_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (MY_lang_block_read(&s_block)) fill_materials(dialog_id);
  s_run.axes_changed = 1;
  calc_bo(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Before the record is saved: the preview lines and materials go. */
static int close_extent_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  delete_preview_lines();
  free_materials();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OPTION_3: the unit price of the chosen material (the word after the
   entry's last blank names it) when it has one above 0. */
static int material_cb(int dialog_id, MY_dialog *client, UF_STYLER_item_value_type_p_t data) {
  char entry[FRAME_TEXT_BUFSIZE] = "";
  MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, ITEM(OPTION_3), data->value.integer, entry, sizeof entry);
  const char *blank = strrchr(entry, ' ');
  const char *name = blank != NULL ? blank + 1 : entry;
  for (material_entry *m = s_run.materials; m != NULL; m = m->next) {
    if (strcmp(m->name, name) != 0 || !(m->fourth > 0)) continue;
    MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_5), m->fourth);
    break;
  }
  return recompute_cb(dialog_id, client, data);
}

/* ACTION_4: the material library in the editor, the path as one argument. */
static int editor_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  ShellExecuteA(NULL, "open", EDITOR, "\"" MATERIAL_FILE "\"", NULL, SW_SHOWNORMAL);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* BLO_22: work layer down (0), up (1), or the solids picked again. */
static int layer_or_repick_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  int button = data->value.integer;
  if (button == 0 || button == 1) {
    int work = 1;
    if (UF_CALL(UF_LAYER_ask_work_layer(&work)) == 0) {
      if (button == 0 && work <= 1) MY_show_message(text(T_LAYER_FIRST));
      else if (button == 1 && work > 254) MY_show_message(text(T_LAYER_LAST));
      else if (UF_CALL(UF_LAYER_set_status(work + (button == 0 ? -1 : 1), UF_LAYER_WORK_LAYER)) == 0)
        UF_CALL(UF_LAYER_set_status(work, UF_LAYER_INACTIVE_LAYER));
    }
  } else {
    tag_t *solids = NULL;
    int count = 0;
    if (MY_select_solids(&solids, &count, text(T_REPICK))) {
      if (set_entries(solids, count)) calc_bo(dialog_id);
      else MY_show_message(text(T_REPICK_MEMORY));
      UF_free(solids);
    }
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int axes_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  if (axis_button(data->value.integer)) {
    s_run.axes_changed = 1;
    calc_bo(dialog_id);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {ITEM(RADIO_1), UF_STYLER_VALUE_CHANGED_CB, recompute_cb},
    {ITEM(OPTION_3), UF_STYLER_ACTIVATE_CB, material_cb},
    {ITEM(ACTION_4), UF_STYLER_ACTIVATE_CB, editor_cb},
    {ITEM(INT_4), UF_STYLER_ACTIVATE_CB, recompute_cb},
    {ITEM(REAL_5), UF_STYLER_ACTIVATE_CB, recompute_cb},
    {ITEM(INT_6), UF_STYLER_ACTIVATE_CB, recompute_cb},
    {ITEM(REAL_38), UF_STYLER_ACTIVATE_CB, recompute_cb},
    {ITEM(REAL_39), UF_STYLER_ACTIVATE_CB, recompute_cb},
    {ITEM(REAL_40), UF_STYLER_ACTIVATE_CB, recompute_cb},
    {ITEM(TOGGLE_10), UF_STYLER_VALUE_CHANGED_CB, recompute_cb},
    {ITEM(TOGGLE_6), UF_STYLER_VALUE_CHANGED_CB, recompute_cb},
    {ITEM(TOGGLE_36), UF_STYLER_VALUE_CHANGED_CB, recompute_cb},
    {ITEM(TOGGLE_16), UF_STYLER_VALUE_CHANGED_CB, recompute_cb},
    {ITEM(TOGGLE_43), UF_STYLER_VALUE_CHANGED_CB, recompute_cb},
    {ITEM(TOGGLE_44), UF_STYLER_VALUE_CHANGED_CB, recompute_cb},
    {ITEM(TOGGLE_45), UF_STYLER_VALUE_CHANGED_CB, recompute_cb},
    {ITEM(BLO_22), UF_STYLER_ACTIVATE_CB, layer_or_repick_cb},
    {ITEM(BLO_47), UF_STYLER_ACTIVATE_CB, axes_cb},
};

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (!display_part_or_say(text(T_NO_PART))) return;
  if (!restrict_nx_versio()) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, text(T_PICK))) return;
  memset(&s_run, 0, sizeof s_run);
  if (!set_entries(solids, count)) {
    MY_show_message(text(T_NO_MEMORY));
    UF_free(solids);
    return;
  }
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, BODY_EXTENT_REPORT_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = extent_defaults;
  dialog.open = open_extent_dialog;
  dialog.close = close_extent_dialog;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.flags = MY_DIALOG_NO_APPLY;
  MY_dialog_run(&dialog);
  UF_free(solids);
  free(s_run.entries);
  free(s_run.lines);
  free_materials();
  memset(&s_run, 0, sizeof s_run);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  show_fail_status(UF_CALL(UF_terminate()));
}
