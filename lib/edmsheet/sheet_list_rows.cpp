/* The EDM list of a sheet twice over: as the table drawn on the sheet and as
   the rows handed to the workbook writer. Both see each electrode the same
   way (whether it fits the sheet's site, where its chamfer lies on the
   sheet, its position point and depth, the turn of its chamfer against the
   electrode before it), so that the sheet and the workbook never disagree;
   those rules live here once. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "sheet_builders.h"
#include "sheet_list.h"
#include "sheet_context.h"
#include "sheet_tables.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

/* ---- How the sheet sees one electrode -------------------------------------- */

/* The sheet's frame: the run's sheet coordinate system (absolute axes until
   the run has one), measured in when the run does so (group mode or the WCS
   switch). */
struct SheetFrame {
  bool in_csys;
  math_csys_record csys;
};

SheetFrame sheet_frame() {
  SheetFrame f;
  std::memset(&f, 0, sizeof f);
  const sheet_context *ctx = sheet_ctx();
  f.in_csys = ctx->use_wcs || ctx->group_mode;
  const double *m = ctx->math.matrix;
  bool have_csys = false;
  for (int i = 0; i < 9; ++i) have_csys |= m[i] != 0;
  if (have_csys) {
    f.csys = ctx->math;
  } else {
    f.csys.matrix[0] = f.csys.matrix[4] = f.csys.matrix[8] = 1;
  }
  return f;
}

void to_frame(const SheetFrame &f, const double in[3], double out[3]) {
  if (f.in_csys)
    MY_map_point_abs_to_csys(f.csys.origin, f.csys.matrix, in, out);
  else
    std::memcpy(out, in, 3 * sizeof(double));
}

/* The quadrant (1 right and up, 2 left and up, 3 down, 4 right and down; 0
   none) of the chamfer on the sheet: the middle of the chamfer edge against
   the centre of the electrode box, both as the insert view draws them. An
   edge without two end vertices has no middle, and a sheet without its
   insert view no place: neither shows a chamfer. */
int sheet_chamfer_quadrant(const elec_edm_record *e, tag_t view) {
  if (e->chamfer_quadrant == 0 || e->chamfer_edge_tag == NULL_TAG || view == NULL_TAG) return 0;
  double v1[3], v2[3];
  int count = 0;
  if (UF_CALL(UF_MODL_ask_edge_verts(e->chamfer_edge_tag, v1, v2, &count)) != 0 || count != 2) return 0;
  const double mid[3] = {(v1[0] + v2[0]) / 2, (v1[1] + v2[1]) / 2, (v1[2] + v2[2]) / 2};
  double a[2], b[2], p[2];
  if (UF_CALL(UF_VIEW_map_model_to_drawing(view, e->elec_box_min, a)) != 0 ||
      UF_CALL(UF_VIEW_map_model_to_drawing(view, e->elec_box_max, b)) != 0 ||
      UF_CALL(UF_VIEW_map_model_to_drawing(view, mid, p)) != 0)
    return 0;
  const double cx = (a[0] + b[0]) / 2, cy = (a[1] + b[1]) / 2;
  if (p[0] >= cx && p[1] >= cy) return 1;
  if (p[0] > cx) return 4;
  if (p[1] < cy) return 3;
  return 2;
}

/* The electrode's burn direction along the sheet frame's axes: the
   record's code keeps an absolute axis, which in a turned frame may be
   another of the frame's. */
int frame_dir(const elec_edm_record *e) { return sheet_box_direction_of_elec(e); }

/* The electrode's box (or its body's) in the sheet frame: in a turned frame
   the box along the frame's axes, else the record's corners taken into the
   frame. */
void list_box_of_elec(const SheetFrame &f, const elec_edm_record *e, bool body, double lo[3], double hi[3]) {
  if (sheet_boxes_in_frame()) {
    if (body)
      sheet_box_of_elec_body(e, lo, hi);
    else
      sheet_box_of_elec(e, lo, hi);
    return;
  }
  to_frame(f, body ? e->elec_body_min : e->elec_box_min, lo);
  to_frame(f, body ? e->elec_body_max : e->elec_box_max, hi);
}

bool known_direction(int dir) { return dir == 1 || dir == -1 || dir == 2 || dir == -2 || dir == 3 || dir == -3; }

/* The depth the electrode burns to; false for a direction none of the six. */
bool edm_depth(const elec_edm_record *e, const SheetFrame &f, double *depth) {
  const int dir = frame_dir(e);
  if (!known_direction(dir)) return false;
  if (f.in_csys) {
    double lo[3], hi[3];
    list_box_of_elec(f, e, false, lo, hi);
    bool from_min = dir == 1 || dir == -2 || dir == 3;
    *depth = from_min ? lo[2] : hi[2];
    return true;
  }
  switch (dir) {
    case 1: *depth = e->elec_box_min[2]; break;
    case -1: *depth = -e->elec_box_max[2]; break;
    case -2: *depth = e->elec_box_min[1]; break;
    case 2: *depth = -e->elec_box_max[1]; break;
    case 3: *depth = e->elec_box_min[0]; break;
    default: *depth = -e->elec_box_max[0]; break;
  }
  return true;
}

/* A point or offset of the sheet frame as the edition lists it for an
   electrode of direction dir (the sheet frame's own axes by default). */
void listed(int dir, const double in[3], double out[3]) {
  const sheet_edition *edition = sheet_ctx()->edition;
  double v[3] = {in[0], in[1], in[2]};
  if (edition && edition->listed_point)
    edition->listed_point(dir, v, out);
  else
    std::memcpy(out, v, sizeof v);
}

/* The point the list gives: the touch point when the electrode has one, in
   the sheet frame, as the edition lists it. */
void position_point(const elec_edm_record *e, const SheetFrame &f, double out[3]) {
  double in_frame[3];
  to_frame(f, e->have_att_side_pt ? e->att_side_pt : e->elec_point, in_frame);
  listed(frame_dir(e), in_frame, out);
}

/* The listed X and Y of the offset from b to a (sheet frame points). */
void listed_offset(int dir, const double a[3], const double b[3], double out[3]) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  listed(dir, d, out);
}

/* Whether the electrode gets its list rows (the edition's choice, else
   every one). */
bool row_shown(const elec_edm_record *e) {
  const sheet_layout_hooks *layout = sheet_layout();
  return !layout->list_row_shown || layout->list_row_shown(e) != 0;
}

/* The catalogue texts both lists use. */
struct ListTexts {
  bool read;
  char quadrant_names[5][FRAME_TEXT_BUFSIZE];   // [1..4]
  char turns[4][FRAME_TEXT_BUFSIZE];            // same, one, two, three quadrants on
  char mark[FRAME_TEXT_BUFSIZE];
  char mirror[FRAME_TEXT_BUFSIZE];
  char unread[FRAME_TEXT_BUFSIZE];
};
ListTexts s_texts;

bool read_list_texts() {
  if (sheet_context_record(s_texts, "list_rows.texts").read) return true;
  ListTexts t;
  std::memset(&t, 0, sizeof t);
  char key[40];
  for (int i = 1; i <= 4; ++i) {
    std::snprintf(key, sizeof key, "create_edm_lis_%02d:", 18 + i);
    if (!read_lang_text(key, t.quadrant_names[i], sheet_catalogue())) return false;
    std::snprintf(key, sizeof key, "create_edm_lis_%02d:", 23 + i);
    if (!read_lang_text(key, t.turns[i - 1], sheet_catalogue())) return false;
  }
  if (!read_lang_text("create_edm_lis_23:", t.unread, sheet_catalogue()) ||
      !read_lang_text("create_edm_lis_28:", t.mark, sheet_catalogue()) ||
      !read_lang_text("create_edm_lis_29:", t.mirror, sheet_catalogue()))
    return false;
  t.read = true;
  s_texts = t;
  return true;
}

/* The turn of the chamfer against the electrode before it. A mirror
   electrode says so instead and the electrode after it shows "-": the sheet
   and the workbook both follow this. *previous carries the quadrant to the
   next electrode (-1 before the first). */
const char *turn_text(int q, bool mirror, int *previous) {
  const char *text = "-";
  if (*previous > 0 && q > 0) text = s_texts.turns[((q - *previous) % 4 + 4) % 4];
  if (mirror) {
    *previous = 0;
    return s_texts.mirror;
  }
  *previous = q;
  return text;
}

bool is_mirror(tag_t elec) {
  int value = 0;
  return read_obj_int_att(elec, "IS_MIRROR_ELEC", &value) == 1 && value == 1;
}

/* ---- The table on the sheet ------------------------------------------------ */

enum TableCell { T_SEQUENCE, T_NAME, T_X, T_Y, T_Z, T_DEPTH, T_TOUCH, T_QUADRANT, T_SITE, T_SYMBOL, T_TURN, T_EMPTY };

struct TableColumn {
  TableCell cell;
  const char *prefix;        // "require_<prefix>:", "<site>_x_start_site:", ...
  const char *site;
  const char *message_key;
  int alignment;
  bool bridge;
};

// Columns of the row, left to right:
//  cell        switch part          site part           message              alignment           bridge
const TableColumn kTable[] = {
    {T_SEQUENCE, "sequence", "sequence", "create_edm_lis_02:", SHEET_CELL_CENTRED, false},
    {T_NAME, "elec_name", "elec_name", "create_edm_lis_03:", SHEET_CELL_CENTRED, false},
    {T_X, "edm_x_value", "edm_x_value", "create_edm_lis_04:", SHEET_CELL_RIGHT, false},
    {T_Y, "edm_y_value", "edm_y_value", "create_edm_lis_05:", SHEET_CELL_RIGHT, false},
    {T_Z, "edm_z_value", "edm_z_value", "create_edm_lis_06:", SHEET_CELL_RIGHT, false},
    {T_DEPTH, "low_point_value", "low_point", "create_edm_lis_07:", SHEET_CELL_RIGHT, false},
    {T_TOUCH, "side_number_des", "side_number_des", "create_edm_lis_08:", SHEET_CELL_CENTRED, true},
    {T_QUADRANT, "chamfer_quad", "chamfer_quad", "create_edm_lis_09:", SHEET_CELL_CENTRED, false},
    {T_SITE, "chamfer_site", "chamfer_site", "create_edm_lis_10:", SHEET_CELL_CENTRED, true},
    {T_SYMBOL, "chamfer_graph", "chamfer_graph", "create_edm_lis_11:", SHEET_CELL_CENTRED, false},
    {T_TURN, "tarn_or_ratate", "tarn_or_ratate", "create_edm_lis_12:", SHEET_CELL_CENTRED, true},
    {T_EMPTY, "space_1", "space_1", "create_edm_lis_13:", SHEET_CELL_CENTRED, true},
    {T_EMPTY, "space_2", "space_2", "create_edm_lis_14:", SHEET_CELL_CENTRED, true},
    {T_EMPTY, "space_3", "space_3", "create_edm_lis_15:", SHEET_CELL_CENTRED, true},
    {T_EMPTY, "space_4", "space_4", "create_edm_lis_16:", SHEET_CELL_CENTRED, true},
};
const int kTableColumns = sizeof kTable / sizeof kTable[0];

struct TablePlace {
  bool on;
  double left, right;
};

struct TableConfig {
  bool read;
  bool refused;   // a setting refused, said at the run's first read
  double row_height;
  bool upward;
  double start_y;
  int decimals;
  TablePlace places[sizeof kTable / sizeof kTable[0]];
};
TableConfig s_table;

void show_joined(const char *first_key, const char *second_key) {
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(first_key, a, sheet_catalogue()) || !read_lang_text(second_key, b, sheet_catalogue())) return;
  char message[FRAME_TEXT_BUFSIZE * 2 + 64];
  std::snprintf(message, sizeof message, "%s %s %s", a, sheet_settings_file(), b);
  uc1601(message, 1);
}

bool read_table_settings(TableConfig &c) {
  c.row_height = sheet_optional_number("list_note_space:", 5);
  c.upward = sheet_optional_number("list_y_sort:", 0) != 0;
  if (sheet_read_setting("list_y_start_site:", &c.start_y, sheet_settings_file()) != 1) return false;
  // rows going down from the start: the first stands on the sheet
  if (!c.upward && !sheet_list_start_fits("list_y_start_site:", c.start_y, c.row_height, 0, sheet_settings_file()))
    return false;
  for (int i = 0; i < kTableColumns; ++i) {
    const TableColumn &t = kTable[i];
    TablePlace &p = c.places[i];
    char key[FRAME_TEXT_BUFSIZE];
    std::snprintf(key, sizeof key, "require_%s:", t.prefix);
    p.on = sheet_optional_number(key, 0) != 0;
    if (!p.on) continue;
    std::snprintf(key, sizeof key, "%s_x_start_site:", t.site);
    if (sheet_read_setting(key, &p.left, sheet_settings_file()) != 1) return false;
    std::snprintf(key, sizeof key, "%s_x_end_site:", t.site);
    if (sheet_read_setting(key, &p.right, sheet_settings_file()) != 1) return false;
    if (!(p.left < p.right)) {
      show_joined("create_edm_lis_01:", t.message_key);
      return false;
    }
  }
  double decimals = 0;
  if (sheet_read_setting("list_decimal_places:", &decimals, sheet_settings_file()) != 1) return false;
  // the reader held it to 0..6: its whole part counts
  c.decimals = static_cast<int>(decimals);
  if (c.decimals < 1) {
    show_joined("create_edm_lis_17:", "create_edm_lis_18:");
    return false;
  }
  return read_list_texts();
}

bool read_table_config() {
  const TableConfig &held = sheet_context_record(s_table, "list_rows.table");
  if (held.read) return true;
  // the sheet asks for the table more than once (the rows that fit, the
  // list itself): a refusal is said at the first ask only
  if (held.refused) return false;
  TableConfig c;
  std::memset(&c, 0, sizeof c);
  if (!read_table_settings(c)) {
    s_table.refused = true;
    return false;
  }
  c.read = true;
  s_table = c;
  return true;
}

/* ---- The rows of the workbook --------------------------------------------- */

struct RowConfig {
  bool read;
  int decimals;
  int default_material;
  char materials[7][FRAME_TEXT_BUFSIZE];   // [1..6]
  char matrix_message[FRAME_TEXT_BUFSIZE];
};
RowConfig s_rows;

bool read_row_config() {
  if (sheet_context_record(s_rows, "list_rows.rows").read) return true;
  RowConfig c;
  std::memset(&c, 0, sizeof c);
  double value = 0;
  if (sheet_read_setting("list_decimal_places:", &value, sheet_settings_file()) != 1) return false;
  // the reader held it to 0..6: its whole part counts
  c.decimals = static_cast<int>(value);
  if (c.decimals < 1) {
    show_joined("create_edm_lis_17:", "create_edm_lis_18:");
    return false;
  }
  if (sheet_read_setting("elec_default_material:", &value, sheet_settings_file()) != 1) return false;
  // 1 to 6 or 0 (no material), as its reader took it
  c.default_material = static_cast<int>(value);
  if (!read_list_texts()) return false;
  for (int i = 1; i <= 6; ++i) {
    char key[40];
    std::snprintf(key, sizeof key, "create_elec_info_not_%02d:", i);
    if (!read_lang_text(key, c.materials[i], sheet_catalogue())) return false;
  }
  if (!read_lang_text("get_elec_edm_excel_lis_04:", c.matrix_message, sheet_catalogue())) return false;
  c.read = true;
  s_rows = c;
  return true;
}

void put(char *field, size_t size, const char *text) { MY_copy_text(field, size, text ? text : ""); }
#define PUT(field, text) put(field, sizeof(field), text)

void put_number(char *field, size_t size, double value, unsigned decimals) {
  char text[64];
  put(field, size, MY_format_decimals(value, decimals, text));
}
#define PUT_NUMBER(field, value, decimals) put_number(field, sizeof(field), value, decimals)

void put_trimmed(char *field, size_t size, double value, unsigned decimals) {
  char text[64];
  put(field, size, MY_format_decimals_trim(value, decimals, text));
}
#define PUT_TRIMMED(field, value, decimals) put_trimmed(field, sizeof(field), value, decimals)

/* Axis indexes of size 1, size 2 and height (the same table as the
   check-number list's); false for a direction none of the six. */
bool row_size_axes(int dir, int site_code, bool fits, int axes[3]) {
  bool turned = fits && (site_code % 10 == 2 || site_code % 10 == 4);
  switch (dir) {
    case 1: case -1: axes[0] = turned ? 1 : 0, axes[1] = turned ? 0 : 1, axes[2] = 2; return true;
    case 2: case -2: axes[0] = turned ? 2 : 0, axes[1] = turned ? 0 : 2, axes[2] = 1; return true;
    case 3: case -3:
      if (fits) axes[0] = turned ? 1 : 2, axes[1] = turned ? 2 : 1;
      else axes[0] = 1, axes[1] = 2;
      axes[2] = 0;
      return true;
    default: return false;
  }
}

bool read_real(tag_t o, const char *title, double *v) { return read_obj_real_att(o, title, v) == 1; }

void put_attr_text(tag_t o, const char *title, char *field, size_t size) {
  char value[FRAME_ATTR_TEXT_BUFSIZE] = "";
  if (read_obj_string_att(o, title, value) == 1) put(field, size, value);
}
#define PUT_ATTR(title, field) put_attr_text(e->elec_tag, title, field, sizeof(field))

/* Fills one row for the electrode; false after its message when the row
   cannot be made (it is not appended then). */
/* What a row of the EDM list is filled from besides the record: the
   multi-electrode vectors, the size axes, whether the electrode burns in
   the sheet's direction, its centring points, chamfer quadrant and turned
   matrix. */
struct row_facts {
  int multi = 0;
  double row_vec[3] = {0, 0, 0}, col_vec[3] = {0, 0, 0};
  int axes[3] = {0, 0, 0};
  bool fits = false;
  double fz[3] = {0, 0, 0}, fz2[3] = {0, 0, 0}, sphere = 0;
  bool have_fz = false, have_fz2 = false;
  int quadrant = 0;
  bool with_matrix = true;
  double matrix[9];
};

/* Collects the row's facts (reads in the order the list always read them);
   false after the message when a vector, the axes or the matrix is wrong. */
bool collect_row_facts(const elec_edm_record *e, int site_code, tag_t view, const SheetFrame &f, row_facts *facts) {
  const tag_t solid = e->elec_tag;
  int &multi = facts->multi;
  double *row_vec = facts->row_vec, *col_vec = facts->col_vec;
  if (read_obj_int_att(solid, "IS_MORE_GEAR_ELEC", &multi) == 1 && multi == 1) {
    if (!read_real(solid, "MORE_GEAR_ELEC_ROW_VECTER_X", &row_vec[0]) ||
        !read_real(solid, "MORE_GEAR_ELEC_ROW_VECTER_Y", &row_vec[1]) ||
        !read_real(solid, "MORE_GEAR_ELEC_ROW_VECTER_Z", &row_vec[2])) {
      MY_show_catalogue_text("get_elec_edm_excel_lis_01:", sheet_catalogue());
      return false;
    }
    if (!read_real(solid, "MORE_GEAR_ELEC_COL_VECTER_X", &col_vec[0]) ||
        !read_real(solid, "MORE_GEAR_ELEC_COL_VECTER_Y", &col_vec[1]) ||
        !read_real(solid, "MORE_GEAR_ELEC_COL_VECTER_Z", &col_vec[2])) {
      MY_show_catalogue_text("get_elec_edm_excel_lis_02:", sheet_catalogue());
      return false;
    }
  } else {
    multi = 0;
  }
  const int dir = frame_dir(e);
  if (!row_size_axes(dir, site_code, sheet_check_dir_site_code(site_code, dir) == 1, facts->axes)) {
    MY_show_catalogue_text("get_elec_edm_excel_lis_03:", sheet_catalogue());
    return false;
  }
  facts->fits = sheet_check_dir_site_code(site_code, dir) == 1;
  double *fz = facts->fz, *fz2 = facts->fz2;
  if (facts->fits) {
    facts->have_fz =
        read_real(solid, "ELEC_FZ_Z_AXIS_PT_X", &fz[0]) && read_real(solid, "ELEC_FZ_Z_AXIS_PT_Y", &fz[1]) &&
        read_real(solid, "ELEC_FZ_Z_AXIS_PT_Z", &fz[2]) && read_real(solid, "ELEC_FZ_SPHERE_DIA", &facts->sphere);
    facts->have_fz2 = read_real(solid, "ELEC_FZ_Z_AXIS_TWO_PT_X", &fz2[0]) &&
                      read_real(solid, "ELEC_FZ_Z_AXIS_TWO_PT_Y", &fz2[1]) &&
                      read_real(solid, "ELEC_FZ_Z_AXIS_TWO_PT_Z", &fz2[2]);
  }
  facts->quadrant = sheet_chamfer_quadrant(e, view);
  // The orientation of the electrode on the sheet, made only of quarter turns;
  // an edition whose rows carry no matrix neither needs nor checks it.
  const sheet_edition *edition = sheet_ctx()->edition;
  facts->with_matrix = !(edition && edition->rows_without_placement_matrix);
  if (!facts->with_matrix) return true;
  if (!sheet_orient_elec_view_by_chamfer(e, f.csys.matrix, facts->matrix)) return false;
  for (double v : facts->matrix) {
    double a = std::fabs(v);
    if (!(a <= 0.0001 || std::fabs(a - 1) <= 0.0001)) {
      uc1601(s_rows.matrix_message, 1);
      return false;
    }
  }
  return true;
}

/* The row's name, position, depth and chamfer columns. */
void fill_row_position(edm_list_row *row, const elec_edm_record *e, int sequence, const SheetFrame &f,
                       const row_facts &facts, int *previous) {
  const sheet_context *ctx = sheet_ctx();
  const tag_t solid = e->elec_tag;
  const bool fits = facts.fits;
  const int q = facts.quadrant;
  sheet_init_edm_list_row(row, ctx->mold_no);
  row->dir_code = frame_dir(e);
  row->layer = e->layer_info[0];
  row->sequence = sequence;
  PUT(row->name, e->elec_name);
  double point[3];
  position_point(e, f, point);
  const unsigned d = static_cast<unsigned>(s_rows.decimals);
  PUT_NUMBER(row->edm_x, point[0], d);
  PUT_NUMBER(row->edm_y, point[1], d);
  PUT_NUMBER(row->edm_z, point[2], d);
  double depth = 0;
  if (fits && edm_depth(e, f, &depth))
    PUT_NUMBER(row->depth, depth, d);
  else
    PUT(row->depth, "-");
  if (!fits) {
    PUT(row->chamfer_number, "-");
  } else if (q > 0) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", q);
    PUT(row->chamfer_number, text);
  } else {
    double dia = 0;
    bool round = MY_check_elec_edm_face_arc(solid, e->elec_dir, e->elec_box_min, e->elec_box_max,
                                            e->edm_dir_face != NULL_TAG ? e->touch_line_tag : NULL_TAG, NULL_TAG,
                                            e->elec_top_face, &dia);
    PUT(row->chamfer_number, round ? "0" : "-");
  }
  const char *turn = turn_text(q, is_mirror(solid), previous);
  PUT(row->chamfer_name, fits && q > 0 ? s_texts.quadrant_names[q] : "-");
  PUT(row->chamfer_turn, fits ? turn : "-");
  PUT(row->touch_mark, e->have_att_side_pt ? s_texts.mark : "-");
}

/* The spark counts and gaps (the context's defaults when the electrode has
   none); a gets the electrode's attribute record. False when the record
   could not be read (reported): the defaults would stand in the row for
   the electrode's own counts and gaps. */
bool fill_row_spark(edm_list_row *row, const elec_edm_record *e, spark_attr_record *out) {
  const sheet_context *ctx = sheet_ctx();
  const tag_t solid = e->elec_tag;
  spark_attr_record &a = *out;
  std::memset(&a, 0, sizeof a);
  if (!MY_read_elec_attr_record(solid, &a)) return false;
  if (a.have_rough_number) {
    row->rough_count = a.rough_number;
    PUT_TRIMMED(row->rough_gap, a.rough_space, 3);
  }
  if (a.have_finish_number) {
    row->finish_count = a.finish_number;
    PUT_TRIMMED(row->finish_gap, a.finish_space, 3);
  }
  if (a.have_t_rough_number) {
    row->t_rough_count = a.t_rough_number;
    PUT_TRIMMED(row->t_rough_gap, a.t_rough_space, 3);
  }
  if (a.have_t_finish_number) {
    row->t_finish_count = a.t_finish_number;
    PUT_TRIMMED(row->t_finish_gap, a.t_finish_space, 3);
  }
  if (!row->rough_count && !row->finish_count && !row->t_rough_count && !row->t_finish_count) {
    const spark_gap_descr &s = ctx->spark_defaults;
    row->rough_count = std::atoi(s.rough_number);
    row->finish_count = std::atoi(s.finish_number);
    PUT(row->rough_gap, s.rough_space);
    PUT(row->finish_gap, s.finish_space);
  }
  row->total_count = row->rough_count + row->finish_count + row->t_rough_count + row->t_finish_count;
  if (a.middle_number >= 1) {
    row->middle_count = a.middle_number;
    PUT_TRIMMED(row->middle_gap, a.middle_space, 3);
  } else {
    row->middle_count = 0;
    PUT(row->middle_gap, "0");
  }
  return true;
}

/* The sizes and body sizes along the row's axes, from the record's
   absolute corners, or from the box the edition measured in the frame for
   an electrode standing along the frame's own axes. */
void fill_row_sizes(edm_list_row *row, const elec_edm_record *e, const int axes[3]) {
  row->face_direction = e->edm_dir_face != NULL_TAG ? 1 : 0;
  double lo[3], hi[3];
  const sheet_edition *edition = sheet_ctx()->edition;
  if (!edition || !edition->elec_frame_box || edition->elec_frame_box(e, lo, hi) != 1)
    for (int k = 0; k < 3; ++k) lo[k] = e->elec_box_min[k], hi[k] = e->elec_box_max[k];
  char s1[40], s2[40], s3[40];
  MY_format_decimals_trim(hi[axes[0]] - lo[axes[0]], 3, s1);
  MY_format_decimals_trim(hi[axes[1]] - lo[axes[1]], 3, s2);
  MY_format_decimals_trim(hi[axes[2]] - lo[axes[2]], 3, s3);
  PUT(row->size_1, s1);
  PUT(row->size_2, s2);
  PUT(row->height, s3);
  char size_text[130];
  std::snprintf(size_text, sizeof size_text, "%sx%sx%s", s1, s2, s3);
  PUT(row->size_text, size_text);
  if (row->face_direction) {
    PUT(row->body_1, "-"), PUT(row->body_2, "-"), PUT(row->body_height, "-");
  } else {
    PUT_TRIMMED(row->body_1, e->elec_body_max[axes[0]] - e->elec_body_min[axes[0]], 3);
    PUT_TRIMMED(row->body_2, e->elec_body_max[axes[1]] - e->elec_body_min[axes[1]], 3);
    PUT_TRIMMED(row->body_height, e->elec_body_max[axes[2]] - e->elec_body_min[axes[2]], 3);
  }
}

/* The columns of the electrode's attributes. */
void fill_row_attributes(edm_list_row *row, const elec_edm_record *e, const spark_attr_record &a, const SheetFrame &f) {
  const sheet_context *ctx = sheet_ctx();
  int code = s_rows.default_material;
  if (a.have_mat_name && a.elec_type >= 1 && a.elec_type <= 6) code = a.elec_type;
  PUT(row->material, code >= 1 && code <= 6 ? s_rows.materials[code] : "");
  if (a.have_require_wcut && a.require_wcut) PUT(row->wire_cut_mark, s_texts.mark);
  if (a.have_elec_note) PUT(row->note, a.elec_note);
  if (a.have_add_inlay_char) PUT(row->add_inlay, a.add_inlay_char);
  if (a.have_sub_inlay_char) PUT(row->sub_inlay, a.sub_inlay_char);
  if (a.have_again_mach) PUT(row->again_mach, a.again_mach);
  if (a.have_mach_type) PUT(row->mach_type, a.mach_type);
  PUT(row->mr_no, ctx->mr_no);
  if (a.require_avoid) PUT(row->avoid_mark, s_texts.mark);
  if (a.require_jk) PUT(row->jk_mark, s_texts.mark);
  PUT(row->technology, a.technology_type);
  PUT(row->extra_1, a.extra_add_attr_1);
  PUT(row->extra_2, a.extra_add_attr_2);
  PUT(row->new_or_modify, a.new_or_modify_modl);
  PUT(row->r_smooth, a.r_elec_smooth);
  PUT(row->m_smooth, a.m_elec_smooth);
  PUT(row->f_smooth, a.f_elec_smooth);
  PUT(row->shape, a.elec_shape);
  PUT(row->swing_type, a.edm_swing_type);
  PUT(row->corresponding_mater, a.edm_corresponding_mater);
  PUT(row->mirror_mark, a.is_mirror_elec == 1 ? s_texts.mark : "-");
  PUT_NUMBER(row->edm_area, a.elec_edm_area > 0 ? a.elec_edm_area : 0, 2);
  // "+Z" only for an electrode that burns along the sheet's +Z.
  bool plus_z = ctx->use_wcs ? (MY_ask_csys_z_dir_code(f.csys.matrix) != 0 &&
                                      MY_ask_csys_z_dir_code(f.csys.matrix) == e->elec_dir)
                                   : e->elec_dir == 1;
  PUT(row->z_dir_text, plus_z ? "+Z" : "-");
}

/* The offsets in the sheet frame of the body and centring points from the
   electrode box's centre, the insert's top and the shared numbers. */
void fill_row_offsets(edm_list_row *row, const elec_edm_record *e, const SheetFrame &f, const row_facts &facts,
                      const double mr_min[3], const double mr_max[3]) {
  const bool fits = facts.fits, have_fz = facts.have_fz, have_fz2 = facts.have_fz2;
  const double *fz = facts.fz, *fz2 = facts.fz2, sphere = facts.sphere;
  const int dir = frame_dir(e);
  double lo[3], hi[3];
  list_box_of_elec(f, e, false, lo, hi);
  const double centre[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  double d[3];
  if (fits) {
    double blo[3], bhi[3];
    list_box_of_elec(f, e, true, blo, bhi);
    const double body[3] = {(blo[0] + bhi[0]) / 2, (blo[1] + bhi[1]) / 2, (blo[2] + bhi[2]) / 2};
    listed_offset(dir, body, centre, d);
    PUT_NUMBER(row->body_offset_x, d[0], 2);
    PUT_NUMBER(row->body_offset_y, d[1], 2);
  } else {
    PUT_NUMBER(row->body_offset_x, 0, 2);
    PUT_NUMBER(row->body_offset_y, 0, 2);
  }
  if (have_fz) {
    double p[3];
    to_frame(f, fz, p);
    listed_offset(dir, p, centre, d);
    PUT_NUMBER(row->fz_offset_x, d[0], 2);
    PUT_NUMBER(row->fz_offset_y, d[1], 2);
    PUT_NUMBER(row->fz_sphere_dia, sphere, 2);
  }
  if (have_fz2) {
    double p[3];
    to_frame(f, fz2, p);
    listed_offset(dir, p, centre, d);
    PUT_NUMBER(row->fz2_offset_x, d[0], 2);
    PUT_NUMBER(row->fz2_offset_y, d[1], 2);
  }
  // The insert's top: its higher corner along the listed Z.
  double m1[3], m2[3], l1[3], l2[3];
  to_frame(f, mr_min, m1);
  to_frame(f, mr_max, m2);
  listed(dir, m1, l1);
  listed(dir, m2, l2);
  PUT_NUMBER(row->mr_top_z, l1[2] > l2[2] ? l1[2] : l2[2], 3);
  PUT_ATTR("ELEC_SHARE_M_NO", row->share_m_no);
  PUT_ATTR("ELEC_SHARE_MR", row->share_mr);
}

/* The multi-electrode vectors and the turned matrix. */
void fill_row_multi_and_matrix(edm_list_row *row, const elec_edm_record *e, const SheetFrame &f,
                               const row_facts &facts) {
  const double *row_vec = facts.row_vec, *col_vec = facts.col_vec, *matrix = facts.matrix;
  if (facts.multi) {
    PUT(row->multi_mark, s_texts.mark);
    double r[3], c[3];
    if (f.in_csys) {
      MY_map_vector_abs_to_csys(f.csys.matrix, row_vec, r);
      MY_map_vector_abs_to_csys(f.csys.matrix, col_vec, c);
    } else {
      std::memcpy(r, row_vec, sizeof r);
      std::memcpy(c, col_vec, sizeof c);
    }
    listed(frame_dir(e), r, r);
    listed(frame_dir(e), c, c);
    for (int i = 0; i < 3; ++i) {
      PUT_NUMBER(row->row_vec[i], r[i], 4);
      PUT_NUMBER(row->col_vec[i], c[i], 4);
    }
  }
  if (!facts.with_matrix) return;
  std::string joined;
  for (int i = 0; i < 9; ++i) {
    char v[32];
    joined += (i ? "," : "") + std::string(MY_format_decimals(matrix[i], 1, v));
  }
  PUT(row->matrix, joined.c_str());
}

bool fill_row(edm_list_row *row, const elec_edm_record *e, int sequence, int site_code, tag_t view,
              const double mr_min[3], const double mr_max[3], const SheetFrame &f, int *previous) {
  row_facts facts;
  if (!collect_row_facts(e, site_code, view, f, &facts)) return false;
  fill_row_position(row, e, sequence, f, facts, previous);
  spark_attr_record a;
  if (!fill_row_spark(row, e, &a)) return false;
  fill_row_sizes(row, e, facts.axes);
  fill_row_attributes(row, e, a, f);
  fill_row_offsets(row, e, f, facts, mr_min, mr_max);
  fill_row_multi_and_matrix(row, e, f, facts);
  return true;
}

}  // namespace

/* ---- Electrode orientation helpers ------------------------------------------ */

int sheet_orient_elec_view_by_chamfer(const elec_edm_record *e, const double in[9], double out[9]) {
  int q = e->chamfer_quadrant;
  if (q == 0) {
    char line[FRAME_TEXT_BUFSIZE * 2];
    std::snprintf(line, sizeof line, "\n在第 %d 层中, 名称为 %s 的电极的倒角无法识别, 将默认倒角在第四象限!",
                  e->layer_info[0], e->elec_name);
    UF_CALL(UF_UI_open_listing_window());
    UF_CALL(UF_UI_write_listing_window(line));
    q = 4;
  }
  if (q < 1 || q > 4) return 0;
  struct Turn { int dir; int b_axis; double e_angle; double a[4]; };
  // direction  second axis (0 X 1 Y 2 Z)  its angle  first turn about Z for q = 1..4 (0: none)
  static const Turn kTurns[] = {
      {1, 1, 180, {90, 180, 270, 360}},  {2, 0, 90, {270, 360, 90, 180}}, {3, 1, 90, {180, 270, 360, 90}},
      {-3, 1, -90, {360, 90, 180, 270}}, {-2, 0, -90, {90, 180, 270, 360}},
  };
  static const double kMinusOne[4] = {270, 360, 90, 180};
  const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const double to_rad = std::acos(-1.0) / 180.0;
  double ra[9], re[9], s[9], t[9];
  bool first_turn = true;
  if (e->elec_dir == -1) {
    first_turn = false;
    if (UF_CALL(UF_MTX3_rotate_about_axis(axes[2], kMinusOne[q - 1] * to_rad, re)) != 0) return 0;
  } else {
    const Turn *turn = nullptr;
    for (const Turn &k : kTurns)
      if (k.dir == e->elec_dir) turn = &k;
    if (!turn) return 0;
    if (UF_CALL(UF_MTX3_rotate_about_axis(axes[2], turn->a[q - 1] * to_rad, ra)) != 0 ||
        UF_CALL(UF_MTX3_rotate_about_axis(axes[turn->b_axis], turn->e_angle * to_rad, re)) != 0)
      return 0;
  }
  UF_MTX3_transpose(re, s);
  if (first_turn) {
    double ta[9];
    UF_MTX3_transpose(ra, ta);
    UF_MTX3_multiply(ta, s, t);
    std::memcpy(s, t, sizeof s);
  }
  UF_MTX3_multiply(s, in, out);
  return 1;
}

int sheet_ask_chamfer_up_down_text(int site_code, const elec_edm_record *e, char *out) {
  out[0] = '\0';
  if (e->chamfer_edge_tag == NULL_TAG) return 0;
  static const double kAxes[6][9] = {
      {1, 0, 0, 0, 1, 0, 0, 0, 1},  {1, 0, 0, 0, -1, 0, 0, 0, -1}, {-1, 0, 0, 0, 0, 1, 0, 1, 0},
      {1, 0, 0, 0, 0, 1, 0, -1, 0}, {0, 1, 0, 0, 0, 1, 1, 0, 0},   {0, -1, 0, 0, 0, 1, -1, 0, 0},
  };
  int hundreds = site_code >= 101 && site_code <= 604 ? site_code / 100 : 1;
  const int dir = frame_dir(e);
  if ((hundreds == 1 || hundreds == 2) && (dir == 1 || dir == -1)) return 0;
  double v1[3], v2[3];
  int count = 0;
  if (UF_CALL(UF_MODL_ask_edge_verts(e->chamfer_edge_tag, v1, v2, &count)) != 0 || count != 2) return 0;
  const double origin[3] = {0, 0, 0};
  // Edge middle and box centre in box coordinates: along the turned frame's
  // axes when the boxes are in it, so the site code's axes are the frame's.
  const double mid_model[3] = {(v1[0] + v2[0]) / 2, (v1[1] + v2[1]) / 2, (v1[2] + v2[2]) / 2};
  double mid[3], lo[3], hi[3];
  sheet_box_point_of_model(mid_model, mid);
  sheet_box_of_elec(e, lo, hi);
  const double centre[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  double m[3], c[3];
  MY_map_point_abs_to_csys(origin, kAxes[hundreds - 1], mid, m);
  MY_map_point_abs_to_csys(origin, kAxes[hundreds - 1], centre, c);
  std::strcpy(out, m[2] > c[2] ? "C上" : "C下");
  return 1;
}

/* ---- The table --------------------------------------------------------------- */

/* The x range the table's switched-on columns span; false when none is on. */
bool table_span(double *left, double *right) {
  *left = 1e300, *right = -1e300;
  for (int c = 0; c < kTableColumns; ++c)
    if (s_table.places[c].on)
      *left = std::fmin(*left, s_table.places[c].left), *right = std::fmax(*right, s_table.places[c].right);
  return *left < *right;
}

/* The first row's top: the start for a table going down; for one going
   up, a row above the heading row the sheet template keeps right above the
   start (5 high: template/make_edm_sheet_template.cpp), which then stays
   at the foot of the list, as a parts list above a title block has it,
   instead of under its first row. */
double first_row_top(void) {
  const double kTemplateHeading = 5;
  const double h = s_table.row_height;
  return s_table.upward ? s_table.start_y + kTemplateHeading + h : s_table.start_y;
}

int sheet_edm_list_rows_fit(const double (*blocks)[4], int count) {
  const double kFrameInset = 10;   // the sheet templates' frame, inside the sheet's edge
  if (!read_table_config() || !(s_table.row_height > 0)) return 0;
  const double h = s_table.row_height, top = first_row_top();
  // The frame, then every block across the table's columns on the side it grows to.
  double reach = s_table.upward ? sheet_optional_number("sheet_high:", 210) - kFrameInset : kFrameInset;
  double left = 0, right = 0;
  if (table_span(&left, &right))
    for (int i = 0; i < count; ++i) {
      const double *b = blocks[i];
      if (b[2] <= left || b[0] >= right) continue;
      if (s_table.upward && b[1] >= top - h) reach = std::fmin(reach, b[1]);
      if (!s_table.upward && b[3] <= top) reach = std::fmax(reach, b[3]);
    }
  const double room = s_table.upward ? reach - (top - h) : top - reach;
  // A row whose lower line lies on the frame's still stands inside it.
  const int rows = static_cast<int>(std::floor(room / h + 1e-9));
  return rows > 0 ? rows : 0;
}

int sheet_insert_views_block(double block[4]) {
  // Read quietly: the check sheet's settings name no insert views.
  const double x = sheet_optional_number("mr_top_and_front_view_point_x:", NAN),
               y = sheet_optional_number("mr_top_and_front_view_point_y:", NAN),
               w = sheet_optional_number("mr_top_and_front_view_bound_x:", NAN),
               h = sheet_optional_number("mr_top_and_front_view_bound_y:", NAN);
  if (!std::isfinite(x) || !std::isfinite(y) || !(w > 0) || !(h > 0)) return 0;
  // The origin's centre lines run this far below the views' frame, the
  // top view's lower ordinates stand there.
  const double kFoot = 10;
  block[0] = x - w / 2, block[1] = y - h - kFoot, block[2] = x + w / 2, block[3] = y;
  return 1;
}

int sheet_create_edm_lis(elec_edm_record *const *batch, int site_code, tag_t view) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  bool saved = sheet_table_preferences_set(mpi, mpr, radius, diameter);
  auto done = [&](int result) {
    if (saved) sheet_table_preferences_restore(mpi, mpr, radius, diameter);
    return result;
  };
  if (!read_table_config()) return done(0);
  const SheetFrame f = sheet_frame();
  const double h = s_table.row_height;
  double y = first_row_top();
  int previous = -1;
  double depth = 0;
  int shown = 0;   // the rows drawn so far
  for (int i = 0; i < SHEET_TABLE_ELEC_MAX && batch[i]; ++i) {
    const elec_edm_record *e = batch[i];
    if (!row_shown(e)) continue;
    ++shown;
    const bool fits = sheet_check_dir_site_code(site_code, frame_dir(e)) == 1;
    char side_text[16] = "";
    if (!fits) sheet_ask_chamfer_up_down_text(site_code, e, side_text);
    const int q = sheet_chamfer_quadrant(e, view);
    double point[3];
    position_point(e, f, point);
    edm_depth(e, f, &depth);   // a direction none of the six keeps the one before
    const char *site = q > 0 ? s_texts.quadrant_names[q] : "-";
    if (std::strstr(side_text, "上"))
      site = "在上面";
    else if (std::strstr(side_text, "下"))
      site = "在下面";
    const char *turn = turn_text(q, is_mirror(e->elec_tag), &previous);
    for (int c = 0; c < kTableColumns; ++c) {
      const TableColumn &t = kTable[c];
      const TablePlace &p = s_table.places[c];
      if (!p.on) continue;
      char text[FRAME_TEXT_BUFSIZE] = "";
      int ok = 1;
      switch (t.cell) {
        case T_SEQUENCE: std::snprintf(text, sizeof text, "%d", shown); break;
        case T_NAME: MY_copy_text(text, sizeof text, e->elec_name); break;
        case T_X: MY_format_decimals(point[0], static_cast<unsigned>(s_table.decimals), text); break;
        case T_Y: MY_format_decimals(point[1], static_cast<unsigned>(s_table.decimals), text); break;
        case T_Z: MY_format_decimals(point[2], static_cast<unsigned>(s_table.decimals), text); break;
        case T_DEPTH:
          if (fits)
            MY_format_decimals(depth, static_cast<unsigned>(s_table.decimals), text);
          else
            std::strcpy(text, "-");
          break;
        case T_TOUCH: MY_copy_text(text, sizeof text, e->have_att_side_pt ? s_texts.mark : "-"); break;
        case T_QUADRANT:
          if (fits && q > 0) std::snprintf(text, sizeof text, "%d", q);
          else std::strcpy(text, "-");
          break;
        case T_SITE: MY_copy_text(text, sizeof text, site); break;
        case T_SYMBOL:
          if (fits) {
            ok = sheet_create_chamfer_qua(h, y, p.left, p.right, q);
            if (!ok) return done(0);
            continue;
          }
          std::strcpy(text, "-");
          break;
        case T_TURN: MY_copy_text(text, sizeof text, fits ? turn : "-"); break;
        case T_EMPTY: break;
      }
      if (!sheet_create_space_and_not(h, y, p.left, p.right, text, t.alignment, t.bridge ? 1 : 0)) return done(0);
    }
    y += s_table.upward ? h : -h;
  }
  return done(1);
}

/* ---- The rows ------------------------------------------------------------------ */

int sheet_get_elec_edm_excel_lis(elec_edm_record *const *batch, int site_code, tag_t view, const double mr_min[3],
                           const double mr_max[3]) {
  if (!read_row_config()) return 0;
  const SheetFrame f = sheet_frame();
  sheet_context *ctx = sheet_ctx();
  int previous = -1, shown = 0;
  for (int i = 0; i < EDM_LIST_ROWS_PER_CALL && batch[i]; ++i) {
    if (!row_shown(batch[i])) continue;
    edm_list_row *row = new (std::nothrow) edm_list_row;
    if (!row) return 0;
    if (!fill_row(row, batch[i], ++shown, site_code, view, mr_min, mr_max, f, &previous)) {
      delete row;
      return 0;
    }
    sheet_add_edm_list_row(&ctx->edm_list, row);
  }
  return 1;
}

void sheet_list_rows_reset(void) {
  s_texts.read = false;
  s_table.read = false;
  s_rows.read = false;
}
