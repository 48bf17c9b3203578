/* insert_lettering_body: solid lettering on a face of a mould insert. The
   text (typed, stored, or the solid's or part's name) is built from
   TrueType outlines in the chosen font and previewed as temporary outlines
   that follow the cursor over the faces that look towards the viewer; a
   click fixes the site, the move buttons and the angle adjust it, and Apply
   cuts the letters into the face or, inside a recessed rectangle or
   stadium bound, raises them from the recess floor.
   Entries: ufusr; ufusr_ask_unload (unload at once).
   Reads and writes: lang\insert_lettering_body.txt, config.def (stored
   texts, fonts), temp\insert_lettering_body.dat (360 bytes). */
#define UF_CALL_SOURCE "insert_lettering_body"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "call_report.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "elecrecord.h"
#include "geomlib.h"
#include "insert_lettering_body_dlg_items.h"
#include "insert_lettering_text.h"
#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

#define I(id) INSERT_LETTERING_BODY_##id
#define LB_CATALOGUE "D:\\kx_conf\\lang\\insert_lettering_body.txt"
#define LB_STATE_FILE "D:\\kx_conf\\temp\\insert_lettering_body.dat"
#define LB_CONFIG "D:\\kx_conf\\config.def"
#define PREVIEW_COLOUR 69
#define FACING_VIEWER 0.2
#define SIGHT_HALF_LENGTH 2000.0

/* The 360 bytes of temp\insert_lettering_body.dat, laid out as its file. */
typedef struct lettering_state {
  char text[256];        /* STR_0 */
  double height;         /* REAL_1 */
  double depth;          /* REAL_2 */
  double angle;          /* REAL_3 */
  double width_ratio;    /* REAL_11 */
  double spacing;        /* REAL_12 */
  double step;           /* REAL_9 */
  double bound_depth;    /* REAL_18 */
  int part_type;         /* RADIO_0 */
  int text_source;       /* RADIO_1 */
  int rotation_type;     /* RADIO_3 */
  int increment;         /* TOGGLE_3 */
  int bound;             /* TOGGLE_18 */
  int dynamic_site;      /* TOGGLE_17 */
  int font;              /* OPTION_13 */
  int name_from_solid;   /* TOGGLE_22 */
  int raised;            /* TOGGLE_20 */
  int solids;            /* TOGGLE_23 */
  int half_arc;          /* TOGGLE_21 */
  int zero;
} lettering_state;

static_assert(sizeof(lettering_state) == 360, "insert_lettering_body.dat is 360 bytes");
static_assert(offsetof(lettering_state, part_type) == 312, "RADIO_0 at 312");
static_assert(offsetof(lettering_state, half_arc) == 352, "TOGGLE_21 at 352");

static lettering_state s_state;

/* item | record, member | range | fallback | flags: the constructor sets
   the items by rules of its own, so every row is set by the command. */
static const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(I(STR_0), lettering_state, text, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_1), lettering_state, height, -1e6, 1e6, 5.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_2), lettering_state, depth, -1e6, 1e6, 0.2, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_3), lettering_state, angle, -1e6, 1e6, 0.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_11), lettering_state, width_ratio, -1e6, 1e6, 1.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_12), lettering_state, spacing, -1e6, 1e6, 0.1, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_9), lettering_state, step, -1e6, 1e6, 2.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_18), lettering_state, bound_depth, -1e6, 1e6, 0.2, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(RADIO_0), lettering_state, part_type, 0, 1, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(RADIO_1), lettering_state, text_source, 0, 4, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(RADIO_3), lettering_state, rotation_type, 0, 4, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_3), lettering_state, increment, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_18), lettering_state, bound, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_17), lettering_state, dynamic_site, 1, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(OPTION_13), lettering_state, font, 0, 1000, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_22), lettering_state, name_from_solid, 1, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_20), lettering_state, raised, 1, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_23), lettering_state, solids, 1, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_21), lettering_state, half_arc, 1, MY_FIELD_SET_BY_COMMAND),
};
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, (int)(sizeof kFields / sizeof kFields[0]), &s_state,
                                 sizeof s_state, 0};

/* ---- working state of one run ---- */

/* One run's working state: reset at the entry, so that a run starts clean
   whatever an earlier run of the loaded library left. */
typedef struct lettering_run {
  glyph_outline_list *text;
  glyph_outline_list *text_placed;
  glyph_outline_list *bound;
  glyph_outline_list *bound_placed;
  double centre[3];
  double width;
  double site[3];
  double frame[9]; /* X, Y, N rows */
  tag_t site_face;
  tag_t site_solid;
  int has_site;
  double angle;
  int half_arc;
  tag_t component;
  tag_t limit_solid;
  tag_t clicked_face;
  /* Where the faces being read sit: a face of the component solid is read in
     its part's coordinates and carried into the assembly's by to_assembly
     (to_part back); any other face has the identity. */
  double to_assembly[12];
  double to_part[12];
  int site_fixed;
  int closing;
  tag_t *visible;
  int visible_count;
  int dialog_id;
  /* The component's text could not be had (listed): the dialog shows what
     was there, and the state file keeps its record. */
  int state_in_doubt;
  /* The same, until a pick gives the component's text: Apply refuses to
     letter the text the dialog showed before. */
  int text_in_doubt;
} lettering_run;

static lettering_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
  lettering_forget_pick();
  memset(&s_state, 0, sizeof s_state);
  MY_dlg_record_forget(&s_record);
}

static void defaults(lettering_state *s) {
  memset(s, 0, sizeof *s);
  s->height = 5.0;
  s->depth = 0.2;
  s->width_ratio = 1.0;
  s->spacing = 0.1;
  s->step = 2.0;
  s->bound_depth = 0.2;
  s->dynamic_site = 1;
  s->name_from_solid = 1;
  s->raised = 1;
  s->solids = 1;
  s->half_arc = 1;
}

static void message(const char *key) {
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (read_lang_text(key, text, LB_CATALOGUE)) uc1601(text, 1);
}

static int ask_int(const char *item) { return MY_dlg_ask_int(UF_CALL_SOURCE, s_run.dialog_id, item); }
static double ask_real(const char *item) { return MY_dlg_ask_real(UF_CALL_SOURCE, s_run.dialog_id, item); }

static double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
static void cross(const double a[3], const double b[3], double c[3]) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}
static int unit(double v[3]) {
  double l = sqrt(dot(v, v));
  if (l < 1e-9) return 0;
  for (int a = 0; a < 3; ++a) v[a] /= l;
  return 1;
}

/* The placement of the faces of the body: the component solid's occurrence
   in component mode, else the identity. */
static void read_faces_of(tag_t body) {
  tag_t solid = ask_int(I(RADIO_0)) == 1 && body == s_run.component ? body : NULL_TAG;
  lettering_component_placement(solid, s_run.to_assembly);
  lettering_invert_rigid(s_run.to_assembly, s_run.to_part);
}

/* The middle normal and point of a face, in the assembly's coordinates. */
static int face_centre_normal(tag_t face, double n[3], double p[3]) {
  if (!ask_face_centre_point_normal(face, n, p)) return 0;
  lettering_map_direction(s_run.to_assembly, n, n);
  lettering_map_point(s_run.to_assembly, p, p);
  return 1;
}

/* ---- text ---- */

static tag_t body_of_face(tag_t face) {
  tag_t body = NULL_TAG;
  if (face != NULL_TAG) UF_CALL(UF_MODL_ask_face_body(face, &body));
  return body;
}

static void object_name(tag_t object, char *name, size_t size) {
  name[0] = '\0';
  char buffer[UF_OBJ_NAME_BUFSIZE] = "";
  if (object != NULL_TAG && MY_read_object_name(object, buffer) > 0) snprintf(name, size, "%s", buffer);
}

/* The text of a source (0 solid name, 1 part or component part, 2
   displayed part, 3 work part, 4 the record's text); 0 when the source
   leaves the text as it is. */
static int text_of_source(int source, int part_type, char *text, size_t size, int constructor) {
  text[0] = '\0';
  switch (source) {
    case 0: {
      object_name(s_run.site_solid, text, size);
      for (int i = 0; text[0] == '\0' && i < s_run.visible_count; ++i) object_name(s_run.visible[i], text, size);
      return 1;
    }
    case 1:
      if (part_type == 1) {
        if (s_run.component == NULL_TAG) {
          message(constructor ? "constructor_01:" : "text_source_01:");
          return 0;
        }
        lettering_component_part_name(s_run.component, text, size);
        return 1;
      }
      lettering_part_bare_name(UF_PART_ask_display_part(), text, size);
      return 1;
    case 2: lettering_part_bare_name(UF_PART_ask_display_part(), text, size); return 1;
    case 3: lettering_part_bare_name(UF_ASSEM_ask_work_part(), text, size); return 1;
    case 4:
      if (constructor) {
        snprintf(text, size, "%s", s_state.text);
        return 1;
      }
      return 0;
    default: return constructor;
  }
}

/* The font name of the chosen entry, cut before its last "(". */
static void chosen_font(char *font, size_t size) {
  int entry = ask_int(I(OPTION_13));
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (MY_dlg_entry_count(UF_CALL_SOURCE, s_run.dialog_id, I(OPTION_13)) > 0)
    MY_dlg_entry_text(UF_CALL_SOURCE, s_run.dialog_id, I(OPTION_13), entry, text, sizeof text);
  char *bracket = strrchr(text, '(');
  if (bracket != NULL) *bracket = '\0';
  size_t n = strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
  snprintf(font, size, "%s", text[0] != '\0' ? text : "Dotum");
}

/* ---- outer bound ---- */

static glyph_point *new_point(double x, double y) {
  glyph_point *p = (glyph_point *)calloc(1, sizeof *p);
  if (p != NULL) {
    p->x = x;
    p->y = y;
  }
  return p;
}

/* One word of one loop of five points round the text box: (right, top),
   (left, top), (left, bottom), (right, bottom), (right, top); widened by
   0.2 h on the sides only without the half arcs. */
static void cteate_word_out_bound_font_dat(double height) {
  MY_glyph_words_free(&s_run.bound);
  double m = 0.2 * height, side = s_run.half_arc ? 0 : m;
  double left = s_run.centre[0] - s_run.width / 2 - side, right = s_run.centre[0] + s_run.width / 2 + side;
  double bottom = s_run.centre[1] - height / 2 - m, top = s_run.centre[1] + height / 2 + m;
  const double xy[5][2] = {{right, top}, {left, top}, {left, bottom}, {right, bottom}, {right, top}};
  glyph_point *head = NULL, **tail = &head;
  for (int i = 0; i < 5; ++i) {
    glyph_point *p = new_point(xy[i][0], xy[i][1]);
    if (p == NULL) {
      message("cteate_word_out_bound_font_dat_01:");
      while (head != NULL) {
        glyph_point *next = head->next;
        free(head);
        head = next;
      }
      return;
    }
    *tail = p;
    tail = &p->next;
  }
  glyph_contour *loop = (glyph_contour *)calloc(1, sizeof *loop);
  glyph_outline_list *word = loop ? (glyph_outline_list *)calloc(1, sizeof *word) : NULL;
  if (loop == NULL || word == NULL) {
    message(loop == NULL ? "cteate_word_out_bound_font_dat_02:" : "cteate_word_out_bound_font_dat_03:");
    while (head != NULL) {
      glyph_point *next = head->next;
      free(head);
      head = next;
    }
    free(loop);
    return;
  }
  loop->points = head;
  word->contours = loop;
  s_run.bound = word;
}

/* The four corners of the placed bound: right top, left top, left bottom,
   right bottom; 0 with fewer than four points. */
static int bound_corners(const glyph_outline_list *bound, double c[4][3]) {
  int n = 0;
  for (const glyph_point *p = bound && bound->contours ? bound->contours->points : NULL; p != NULL && n < 4;
       p = p->next, ++n) {
    c[n][0] = p->x;
    c[n][1] = p->y;
    c[n][2] = p->z;
  }
  return n == 4;
}

/* The half circle whose diameter runs from a to b, bulging away from the
   rectangle's centre: three points (a, the top of the bulge, b). */
static void half_arc_points(const double a[3], const double b[3], const double centre[3], double mid[3]) {
  double m[3], out[3];
  for (int k = 0; k < 3; ++k) {
    m[k] = (a[k] + b[k]) / 2;
    out[k] = m[k] - centre[k];
  }
  double along[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  double r = sqrt(dot(along, along)) / 2;
  unit(along);
  double d = dot(out, along);
  for (int k = 0; k < 3; ++k) out[k] -= d * along[k];
  unit(out);
  for (int k = 0; k < 3; ++k) mid[k] = m[k] + r * out[k];
}

/* The half circle from a to b whose top is mid, as an arc object. */
static int half_arc_curve(const double a[3], const double b[3], const double mid[3], tag_t *arc) {
  double m[3], x[3], y[3], z[3];
  for (int k = 0; k < 3; ++k) {
    m[k] = (a[k] + b[k]) / 2;
    x[k] = a[k] - m[k];
    y[k] = mid[k] - m[k];
  }
  double r = sqrt(dot(x, x));
  if (!unit(x) || !unit(y)) return 0;
  cross(x, y, z);
  double values[9] = {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]};
  UF_CURVE_arc_t data;
  if (UF_CALL(UF_CSYS_create_matrix(values, &data.matrix_tag)) != 0) return 0;
  data.start_angle = 0;
  data.end_angle = M_PI;
  data.arc_center[0] = dot(m, x);
  data.arc_center[1] = dot(m, y);
  data.arc_center[2] = dot(m, z);
  data.radius = r;
  return UF_CALL(UF_CURVE_create_arc(&data, arc)) == 0;
}

static void rect_centre(double c[4][3], double centre[3]) {
  for (int k = 0; k < 3; ++k) centre[k] = (c[0][k] + c[1][k] + c[2][k] + c[3][k]) / 4;
}

/* The stadium's curves: top line, left half circle, bottom line, right
   half circle; 1 with the four curves. */
static int stadium_curves(double c[4][3], tag_t curves[4]) {
  double centre[3], mid_left[3], mid_right[3];
  rect_centre(c, centre);
  half_arc_points(c[1], c[2], centre, mid_left);
  half_arc_points(c[3], c[0], centre, mid_right);
  UF_CURVE_line_t top = {{c[0][0], c[0][1], c[0][2]}, {c[1][0], c[1][1], c[1][2]}};
  UF_CURVE_line_t bottom = {{c[2][0], c[2][1], c[2][2]}, {c[3][0], c[3][1], c[3][2]}};
  memset(curves, 0, 4 * sizeof(tag_t));
  if (UF_CALL(UF_CURVE_create_line(&top, &curves[0])) != 0) return 0;
  if (!half_arc_curve(c[1], c[2], mid_left, &curves[1])) return 0;
  if (UF_CALL(UF_CURVE_create_line(&bottom, &curves[2])) != 0) return 0;
  if (!half_arc_curve(c[3], c[0], mid_right, &curves[3])) return 0;
  return 1;
}

static void delete_curves(tag_t *curves, int count) {
  for (int i = 0; i < count; ++i)
    if (curves[i] != NULL_TAG) UF_CALL(UF_OBJ_delete_object(curves[i]));
}

/* The stadium as temporary lines (its arcs as short chords). */
static void display_temp_arc_boun(const glyph_outline_list *bound) {
  double c[4][3];
  if (!bound_corners(bound, c)) {
    message("display_temp_arc_boun_01:");
    return;
  }
  tag_t view = NULL_TAG;
  UF_CALL(UF_VIEW_ask_work_view(&view));
  UF_OBJ_disp_props_t props = {1, PREVIEW_COLOUR, UF_OBJ_NOT_BLANKED, UF_OBJ_WIDTH_THICK, UF_OBJ_FONT_SOLID, false};
  UF_LAYER_ask_work_layer(&props.layer);
  double centre[3];
  rect_centre(c, centre);
  UF_CALL(UF_DISP_display_temporary_line(view, UF_DISP_USE_WORK_VIEW, c[0], c[1], &props));
  UF_CALL(UF_DISP_display_temporary_line(view, UF_DISP_USE_WORK_VIEW, c[2], c[3], &props));
  const int ends[2][2] = {{1, 2}, {3, 0}};
  for (int e = 0; e < 2; ++e) {
    const double *a = c[ends[e][0]], *b = c[ends[e][1]];
    double m[3], out[3], along[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, mid[3];
    half_arc_points(a, b, centre, mid);
    for (int k = 0; k < 3; ++k) {
      m[k] = (a[k] + b[k]) / 2;
      out[k] = mid[k] - m[k];
    }
    double r = sqrt(dot(along, along)) / 2;
    unit(along);
    double previous[3] = {a[0], a[1], a[2]};
    for (int i = 1; i <= 12; ++i) {
      double t = M_PI * i / 12, p[3];
      for (int k = 0; k < 3; ++k) p[k] = m[k] - cos(t) * r * along[k] + sin(t) * out[k];
      UF_CALL(UF_DISP_display_temporary_line(view, UF_DISP_USE_WORK_VIEW, previous, p, &props));
      memcpy(previous, p, sizeof p);
    }
  }
}

/* ---- preview ---- */

static void draw_placed(void) {
  UF_CALL(UF_DISP_refresh());
  MY_disp_glyph_outline_temp(s_run.text_placed, PREVIEW_COLOUR);
  if (s_run.has_site) MY_disp_temp_point(s_run.site);
  if (s_run.bound_placed != NULL) {
    if (s_run.half_arc) display_temp_arc_boun(s_run.bound_placed);
    else MY_disp_glyph_outline_temp(s_run.bound_placed, PREVIEW_COLOUR);
  }
}

/* Copies of the outlines laid at the site with the frame, turned by the
   working angle, and drawn. */
static void place_at_site(void) {
  MY_glyph_words_free(&s_run.text_placed);
  MY_glyph_words_free(&s_run.bound_placed);
  double centre[3] = {s_run.centre[0], s_run.centre[1], 0};
  MY_glyph_list_copy(s_run.text, &s_run.text_placed);
  MY_glyph_points_to_csys(s_run.text_placed, centre, s_run.frame, s_run.site);
  if (s_run.angle != 0) MY_glyph_points_rotate(s_run.text_placed, s_run.site, s_run.frame + 6, s_run.angle);
  if (s_run.bound != NULL) {
    MY_glyph_list_copy(s_run.bound, &s_run.bound_placed);
    MY_glyph_points_to_csys(s_run.bound_placed, centre, s_run.frame, s_run.site);
    if (s_run.angle != 0) MY_glyph_points_rotate(s_run.bound_placed, s_run.site, s_run.frame + 6, s_run.angle);
  }
  draw_placed();
}

/* Builds the outlines from the dialog's values; 0 when there is no text or
   the height is 0 or less (its message) or the build fails (its message). */
static int build_outlines(void) {
  char text[LETTERING_TEXT_BUFSIZE];
  MY_dlg_ask_text(UF_CALL_SOURCE, s_run.dialog_id, I(STR_0), text, sizeof text);
  if (text[0] == '\0') return 0;
  double height = ask_real(I(REAL_1));
  if (height <= 0) {
    message("create_note_text_03:");
    return 0;
  }
  double ratio = ask_real(I(REAL_11)), spacing = ask_real(I(REAL_12));
  if (ratio <= 0) ratio = 1.0;
  if (spacing <= 0) spacing = 0.1;
  char font[FRAME_TEXT_BUFSIZE];
  chosen_font(font, sizeof font);
  MY_glyph_words_free(&s_run.text);
  if (!MY_build_glyph_contours(text, font, height, ratio, spacing, &s_run.text, s_run.centre, &s_run.width)) {
    message("create_note_text_04:");
    return 0;
  }
  MY_glyph_loops_orient(s_run.text);
  MY_glyph_words_free(&s_run.bound);
  if (ask_int(I(TOGGLE_18))) cteate_word_out_bound_font_dat(height);
  return 1;
}

/* The preview at the origin: the dialog follows the cursor afterwards. */
static void create_note_text(void) {
  s_run.site_fixed = 1;
  if (build_outlines()) {
    MY_glyph_words_free(&s_run.text_placed);
    MY_glyph_words_free(&s_run.bound_placed);
    MY_glyph_list_copy(s_run.text, &s_run.text_placed);
    if (s_run.bound != NULL) MY_glyph_list_copy(s_run.bound, &s_run.bound_placed);
    int had = s_run.has_site;
    s_run.has_site = 0;
    draw_placed();
    s_run.has_site = had;
  }
  s_run.site_fixed = 0;
}

static void create_note_text_at_site(void) {
  if (build_outlines() && s_run.has_site) place_at_site();
}

static void rebuild(void) {
  if (s_run.site_fixed) create_note_text_at_site();
  else create_note_text();
}

/* ---- site frames ---- */

/* X along the reference segment, oriented by the axis nearest N. */
static void orient_along(const double n[3], const double seg[3], double x[3]) {
  double ax = fabs(seg[0]), ay = fabs(seg[1]), az = fabs(seg[2]);
  double want[3] = {0, 0, 0};
  if (fabs(n[2]) >= 0.5) {
    if (ax > ay) want[0] = 1;
    else want[1] = n[2] > 0 ? 1 : -1;
  } else if (fabs(n[0]) >= 0.5) {
    if (ay > az) want[1] = n[0] > 0 ? 1 : -1;
    else want[2] = 1;
  } else if (fabs(n[1]) >= 0.5) {
    if (ax > az) want[0] = n[1] > 0 ? -1 : 1;
    else want[2] = 1;
  } else {
    if (ax > ay) want[0] = 1;
    else want[1] = 1;
  }
  double s = dot(seg, want) < 0 ? -1 : 1;
  for (int k = 0; k < 3; ++k) x[k] = s * seg[k];
  unit(x);
}

/* The longest straight edge of the face, or the surface points at (u min,
   v min) and (u min, v max); 0 when neither can be had. */
static int reference_segment(tag_t face, double seg[3]) {
  uf_list_p_t edges = NULL;
  double best = 0;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) == 0) {
    int n = 0;
    UF_CALL(UF_MODL_ask_list_count(edges, &n));
    for (int i = 0; i < n; ++i) {
      tag_t e = NULL_TAG;
      int type = 0, nv = 0;
      double a[3], b[3];
      if (UF_CALL(UF_MODL_ask_list_item(edges, i, &e)) != 0) continue;
      if (UF_MODL_ask_edge_type(e, &type) != 0 || type != UF_MODL_LINEAR_EDGE) continue;
      if (UF_MODL_ask_edge_verts(e, a, b, &nv) != 0 || nv != 2) continue;
      double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, l = sqrt(dot(d, d));
      if (l > best) {
        best = l;
        memcpy(seg, d, sizeof d);
      }
    }
    UF_MODL_delete_list(&edges);
  }
  if (best > 0) {
    lettering_map_direction(s_run.to_assembly, seg, seg);
    return 1;
  }
  double uv[4], p1[3], p2[3], du[3], dv[3], d2u[3], d2v[3], nn[3], r[2];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 0;
  double a[2] = {uv[0], uv[2]}, b[2] = {uv[0], uv[3]};
  if (UF_CALL(UF_MODL_ask_face_props(face, a, p1, du, dv, d2u, d2v, nn, r)) != 0 ||
      UF_CALL(UF_MODL_ask_face_props(face, b, p2, du, dv, d2u, d2v, nn, r)) != 0)
    return 0;
  for (int k = 0; k < 3; ++k) seg[k] = p2[k] - p1[k];
  lettering_map_direction(s_run.to_assembly, seg, seg);
  return dot(seg, seg) > 1e-18;
}

/* The text frame with normal n on the face: X, Y, N rows. */
static int face_text_frame_with_normal(tag_t face, const double n[3], int orthogonalise, double frame[9]) {
  double seg[3], x[3], y[3];
  if (!reference_segment(face, seg)) return 0;
  orient_along(n, seg, x);
  cross(n, x, y);
  if (!unit(y)) return 0;
  if (orthogonalise) {
    cross(y, n, x);
    unit(x);
  }
  memcpy(frame, x, sizeof x);
  memcpy(frame + 3, y, sizeof y);
  memcpy(frame + 6, n, 3 * sizeof(double));
  return 1;
}

static int planar_face_text_frame(tag_t face, double frame[9]) {
  double n[3], p[3];
  if (!face_centre_normal(face, n, p)) return 0;
  return face_text_frame_with_normal(face, n, 0, frame);
}

/* The unit normal of the face at a point of it (both in the assembly's
   coordinates). */
static int normal_at(tag_t face, const double point[3], double n[3]) {
  double q[3], parm[2], on[3], at[3], du[3], dv[3], d2u[3], d2v[3], r[2];
  lettering_map_point(s_run.to_part, point, q);
  if (UF_CALL(UF_MODL_ask_face_parm(face, q, parm, on)) != 0) return 0;
  if (UF_CALL(UF_MODL_ask_face_props(face, parm, at, du, dv, d2u, d2v, n, r)) != 0) return 0;
  lettering_map_direction(s_run.to_assembly, n, n);
  return 1;
}

static int face_text_frame(tag_t face, const double point[3], double frame[9]) {
  double n[3];
  if (!normal_at(face, point, n)) return 0;
  return face_text_frame_with_normal(face, n, 1, frame);
}

/* Where the line through the cursor along the view direction meets the
   plane of the face; 0 when the view runs along the plane. */
static int view_ray_plane_point(tag_t face, const double cursor[3], const double view[3], double site[3]) {
  double n[3], p[3];
  if (!face_centre_normal(face, n, p)) return 0;
  double facing = dot(n, view);
  if (fabs(facing) <= 0.005) return 0;
  double t = (dot(n, p) - dot(n, cursor)) / facing;
  for (int k = 0; k < 3; ++k) site[k] = cursor[k] + t * view[k];
  return 1;
}

/* Where a line of 4000 through the cursor along the view direction meets a
   curved face, the meeting nearest the viewer's end; 0 without a point
   meeting. */
static int view_ray_face_point(tag_t face, const double cursor[3], const double view[3], double site[3]) {
  UF_CURVE_line_t sight;
  double start[3], end[3];
  for (int k = 0; k < 3; ++k) {
    start[k] = cursor[k] + SIGHT_HALF_LENGTH * view[k];
    end[k] = cursor[k] - SIGHT_HALF_LENGTH * view[k];
  }
  lettering_map_point(s_run.to_part, start, sight.start_point);
  lettering_map_point(s_run.to_part, end, sight.end_point);
  tag_t line = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_line(&sight, &line)) != 0) return 0;
  UF_CURVE_intersect_info_t info;
  memset(&info, 0, sizeof info);
  int found = UF_CALL(UF_CURVE_intersect(line, face, sight.start_point, &info)) == 0 &&
              info.type_of_intersection == 1;
  if (found) lettering_map_point(s_run.to_assembly, info.curve_point, site);
  UF_CALL(UF_OBJ_delete_object(line));
  return found;
}

/* The face's site under the cursor with its frame; 0 when the face looks
   away from the viewer or gives no site. */
static int site_under_cursor(tag_t face, const double cursor[3], double site[3], double frame[9]) {
  double matrix[9];
  if (UF_CALL(uc6433("", matrix)) != 0) return 0;
  const double *view = matrix + 6;
  double n[3], p[3];
  if (!face_centre_normal(face, n, p) || dot(n, view) <= FACING_VIEWER) return 0;
  int type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0) return 0;
  if (type == UF_MODL_PLANAR_FACE)
    return view_ray_plane_point(face, cursor, view, site) && planar_face_text_frame(face, frame);
  return view_ray_face_point(face, cursor, view, site) && face_text_frame(face, site, frame);
}

/* The cursor's face: the text follows it there (and takes the body's name
   with text source 0). */
static int follow_face(tag_t face, UF_UI_selection_p_t select) {
  tag_t view = NULL_TAG;
  double cursor[3];
  if (UF_CALL(UF_UI_ask_sel_cursor_pos(select, &view, cursor)) != 0) return 0;
  tag_t body = body_of_face(face);
  read_faces_of(body);
  if (ask_int(I(RADIO_1)) == 0) {
    char name[LETTERING_TEXT_BUFSIZE], now[LETTERING_TEXT_BUFSIZE];
    object_name(body, name, sizeof name);
    MY_dlg_ask_text(UF_CALL_SOURCE, s_run.dialog_id, I(STR_0), now, sizeof now);
    if (strcmp(name, now) != 0) {
      MY_dlg_set_text(UF_CALL_SOURCE, s_run.dialog_id, I(STR_0), name);
      create_note_text();
    }
  }
  double site[3], frame[9];
  if (!site_under_cursor(face, cursor, site, frame)) return 0;
  memcpy(s_run.site, site, sizeof site);
  memcpy(s_run.frame, frame, sizeof frame);
  s_run.has_site = 1;
  s_run.site_face = face;
  s_run.site_solid = body;
  if (s_run.text != NULL) place_at_site();
  return 1;
}

static int site_face_filter(tag_t object, int[3], void *, UF_UI_selection_p_t select) {
  if (s_run.site_fixed) return UF_UI_SEL_REJECT;
  if (s_run.limit_solid != NULL_TAG && body_of_face(object) != s_run.limit_solid) return UF_UI_SEL_REJECT;
  follow_face(object, select);
  return UF_UI_SEL_ACCEPT;
}

static int site_face_sel_cb(int count, tag_p_t objects, int, tag_p_t, void *, UF_UI_selection_p_t select) {
  if (count > 0 && objects != NULL && !s_run.site_fixed) {
    tag_t face = objects[count - 1];
    if (follow_face(face, select)) {
      s_run.site_fixed = 1;
      s_run.clicked_face = face;
      s_run.limit_solid = NULL_TAG;
    }
  }
  UF_CALL(UF_UI_remove_all_from_sel_list(select, TRUE));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- site point, solid and component picks ---- */

static void re_selec_text_site_point(void) {
  char prompt[FRAME_TEXT_BUFSIZE] = "", component_prompt[FRAME_TEXT_BUFSIZE] = "";
  if (!read_lang_text("re_selec_text_site_point_02:", prompt, LB_CATALOGUE)) return;
  s_run.component = NULL_TAG;
  if (ask_int(I(RADIO_0)) == 1) {
    if (!read_lang_text("re_selec_text_site_point_01:", component_prompt, LB_CATALOGUE)) return;
    if (!select_component_solid(&s_run.component, component_prompt, LB_CATALOGUE)) return;
  }
  double point[3] = {0, 0, 0};
  int mode = 0;
  if (uc1616(prompt, &mode, 0, point) != UF_UI_POINT_GIVEN) return;
  int found = 0;
  /* a component's solid shows in the host only as its part's own body:
     the point is looked for on it, in its part's coordinates */
  int in_component = s_run.component != NULL_TAG;
  tag_t *solids = in_component ? &s_run.component : s_run.visible;
  int solid_count = in_component ? 1 : s_run.visible_count;
  for (int i = 0; i < solid_count; ++i) {
    uf_list_p_t faces = NULL;
    if (UF_CALL(UF_MODL_ask_body_faces(solids[i], &faces)) != 0) continue;
    read_faces_of(solids[i]);
    double on_part[3];
    lettering_map_point(s_run.to_part, point, on_part);
    int n = 0;
    UF_CALL(UF_MODL_ask_list_count(faces, &n));
    for (int j = 0; j < n; ++j) {
      tag_t f = NULL_TAG;
      int status = 0;
      if (UF_CALL(UF_MODL_ask_list_item(faces, j, &f)) != 0) continue;
      if (UF_MODL_ask_point_containment(on_part, f, &status) != 0 || status != UF_MODL_POINT_INSIDE) continue;
      double frame[9];
      s_run.site_solid = solids[i];
      s_run.site_face = f;
      memcpy(s_run.site, point, sizeof s_run.site);
      if (face_text_frame(f, point, frame)) memcpy(s_run.frame, frame, sizeof frame);
      s_run.has_site = 1;
      found = 1;
    }
    UF_MODL_delete_list(&faces);
  }
  s_run.site_fixed = 1;
  if (found && s_run.text != NULL) place_at_site();
}

/* ---- apply ---- */

/* 1 when the tool was subtracted. */
static int subtract_from(tag_t body, tag_t tool) {
  tag_t feature = NULL_TAG;
  return UF_CALL(UF_MODL_subtract_bodies_with_retained_options(body, tool, FALSE, FALSE, &feature)) == 0;
}

/* The solids united with or subtracted from the body; how many were. */
static int combine_list(tag_t body, uf_list_p_t solids, int unite) {
  int n = 0, combined = 0;
  UF_CALL(UF_MODL_ask_list_count(solids, &n));
  for (int i = 0; i < n; ++i) {
    tag_t s = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(solids, i, &s)) != 0) continue;
    if (unite) combined += UF_CALL(UF_MODL_unite_bodies(body, s)) == 0;
    else combined += subtract_from(body, s);
  }
  return combined;
}

/* The stadium extruded along the normal from -e to 0 and subtracted; 1
   when it was. */
static int create_half_arc_bound_soli(const glyph_outline_list *bound, tag_t body, const double normal[3], double e) {
  double c[4][3];
  if (!bound_corners(bound, c)) {
    message("create_half_arc_bound_soli_01:");
    return 0;
  }
  tag_t curves[4];
  if (!stadium_curves(c, curves)) {
    delete_curves(curves, 4);
    return 0;
  }
  uf_list_p_t list = NULL, features = NULL;
  UF_CALL(UF_MODL_create_list(&list));
  for (int i = 0; i < 4; ++i) UF_MODL_put_list_item(list, curves[i]);
  char lo[64], hi[64];
  snprintf(lo, sizeof lo, "%f", -e);
  snprintf(hi, sizeof hi, "%f", 0.0);
  char *limits[2] = {lo, hi};
  double point[3] = {0, 0, 0}, dir[3] = {normal[0], normal[1], normal[2]};
  if (UF_CALL(UF_MODL_create_extruded(list, (char *)"0.0", limits, point, dir, UF_NULLSIGN, &features)) != 0) {
    message("create_half_arc_bound_soli_02:");
    UF_MODL_delete_list(&list);
    return 0;
  }
  UF_MODL_delete_list(&list);
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(features, &n));
  if (n != 1) {
    message("create_half_arc_bound_soli_03:");
    UF_MODL_delete_list(&features);
    return 0;
  }
  tag_t feature = NULL_TAG, solid = NULL_TAG;
  UF_CALL(UF_MODL_ask_list_item(features, 0, &feature));
  UF_MODL_delete_list(&features);
  if (UF_CALL(UF_MODL_ask_feat_body(feature, &solid)) != 0) return 0;
  uf_list_p_t bodies = NULL;
  UF_CALL(UF_MODL_create_list(&bodies));
  UF_MODL_put_list_item(bodies, solid);
  if (UF_CALL(UF_MODL_delete_body_parms(bodies)) == 0) delete_curves(curves, 4);
  UF_MODL_delete_list(&bodies);
  return subtract_from(body, solid);
}

static void draw_bound_curves(glyph_outline_list *bound) {
  double c[4][3];
  if (s_run.half_arc) {
    tag_t curves[4];
    if (bound_corners(bound, c) && !stadium_curves(c, curves)) delete_curves(curves, 4);
  } else {
    MY_create_glyph_outline_lines(bound);
  }
}

/* Every point of the outlines by the transform. */
static void map_glyph_points(glyph_outline_list *glyphs, const double transform[12]) {
  for (glyph_outline_list *g = glyphs; g != NULL; g = g->next)
    for (glyph_contour *c = g->contours; c != NULL; c = c->next)
      for (glyph_point *p = c->points; p != NULL; p = p->next) {
        double at[3] = {p->x, p->y, p->z};
        lettering_map_point(transform, at, at);
        p->x = at[0], p->y = at[1], p->z = at[2];
      }
}

/* The placed outlines as the work part takes them: in component mode
   copies carried from the assembly into the component part's own
   coordinates (component_transform_to_part), else the placed ones. */
typedef struct lettering_outlines {
  glyph_outline_list *text, *bound;
  double normal[3];
  int copies;
} lettering_outlines;

static void outlines_for_work_part(int component, lettering_outlines *out) {
  memset(out, 0, sizeof *out);
  memcpy(out->normal, s_run.frame + 6, sizeof out->normal);
  if (!component) {
    out->text = s_run.text_placed;
    out->bound = s_run.bound_placed;
    return;
  }
  double to_part[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  component_transform_to_part(s_run.component, to_part);
  out->copies = 1;
  if (s_run.text_placed != NULL) MY_glyph_list_copy(s_run.text_placed, &out->text);
  if (s_run.bound_placed != NULL) MY_glyph_list_copy(s_run.bound_placed, &out->bound);
  map_glyph_points(out->text, to_part);
  map_glyph_points(out->bound, to_part);
  lettering_map_direction(to_part, out->normal, out->normal);
}

static void free_outlines(lettering_outlines *o) {
  if (!o->copies) return;
  MY_glyph_words_free(&o->text);
  MY_glyph_words_free(&o->bound);
}

/* The letters (and bound) made and combined with the site face's body, in
   the component's part in component mode; 0 when a step of it failed after
   its message (a letter or bound that could not be extruded), so that the
   caller takes the whole lettering back; -1 when nothing was made (after
   the message or listing line that says why). */
static int letter_site(int part_type) {
  double letter_depth = ask_real(I(REAL_2)), e = ask_real(I(REAL_18));
  int raised = ask_int(I(TOGGLE_20)), solids = ask_int(I(TOGGLE_23));
  tag_t work = NULL_TAG;
  if (part_type == 1 && !lettering_enter_component(s_run.component, &work)) {
    message("apply_05:");
    return -1;
  }
  /* without the site face's body nothing can be combined: the letters
     would stay in the part as bodies of their own (the failure is listed) */
  tag_t body = body_of_face(s_run.site_face);
  if (body == NULL_TAG) {
    if (part_type == 1) lettering_leave_component(work);
    return -1;
  }
  lettering_outlines placed;
  outlines_for_work_part(part_type == 1, &placed);
  const double *normal = placed.normal;
  if (e <= 0) e = 0.2;
  int bound = placed.bound != NULL, combined = 0, whole = 1;
  if (bound) {
    if (solids) {
      if (s_run.half_arc) {
        combined += create_half_arc_bound_soli(placed.bound, body, normal, e);
      } else {
        uf_list_p_t list = NULL;
        UF_CALL(UF_MODL_create_list(&list));
        if (MY_extrude_glyph_list(placed.bound, normal, e, 0, list)) combined += combine_list(body, list, 0);
        else whole = 0;
        UF_MODL_delete_list(&list);
      }
    } else {
      draw_bound_curves(placed.bound);
    }
  }
  if (placed.text == NULL) {
    message("apply_06:");
  } else if (solids) {
    double m = letter_depth > 0 ? letter_depth : 0.05, o = 0.5;
    if (bound) {
      m += e;
      o = raised ? 0 : 0.2;
    }
    uf_list_p_t list = NULL;
    UF_CALL(UF_MODL_create_list(&list));
    if (MY_extrude_glyph_list(placed.text, normal, m, o, list)) combined += combine_list(body, list, bound && raised);
    else whole = 0;
    UF_MODL_delete_list(&list);
  } else {
    MY_create_glyph_outline_lines(placed.text);
    UF_CALL(UF_DISP_refresh());
  }
  /* the insert's history goes only when letters or a bound were combined
     with it: curves alone, or nothing made, leave its features as they are */
  if (combined > 0) {
    uf_list_p_t bodies = NULL;
    UF_CALL(UF_MODL_create_list(&bodies));
    UF_MODL_put_list_item(bodies, body);
    UF_CALL(UF_MODL_delete_body_parms(bodies));
    UF_MODL_delete_list(&bodies);
  }
  free_outlines(&placed);
  if (part_type == 1) lettering_leave_component(work);
  return whole;
}

/* Apply: the lettering at the fixed site as a whole. A step that fails
   (listed, or after its message) takes it back to the mark, so that no part
   (the component's part in component mode) keeps half a lettering, and the
   text does not count on. */
static void apply(void) {
  int part_type = ask_int(I(RADIO_0)), increment = ask_int(I(TOGGLE_3));
  if (!s_run.site_fixed || !s_run.has_site) {
    message(part_type == 1 ? "apply_03:" : "apply_02:");
    return;
  }
  if (part_type == 1 && s_run.component == NULL_TAG) {
    message("apply_04:");
    return;
  }
  /* the text meant to come from the component's part was not had: a
     lettering of whatever the text showed before would be the wrong one */
  if (part_type == 1 && s_run.text_in_doubt) {
    message("apply_07:");
    return;
  }
  const int failures_before = MY_reported_call_failures();
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  const int made = letter_site(part_type);
  if (made < 0) return;
  const int whole = made && MY_reported_call_failures() == failures_before;
  if (!whole && mark != 0) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  s_run.site_fixed = 0;
  s_run.component = NULL_TAG;
  if (increment && whole) {
    char text[LETTERING_TEXT_BUFSIZE];
    MY_dlg_ask_text(UF_CALL_SOURCE, s_run.dialog_id, I(STR_0), text, sizeof text);
    int next = kz_text_next(text, sizeof text);
    if (next == NEXT_TEXT_MADE) MY_dlg_set_text(UF_CALL_SOURCE, s_run.dialog_id, I(STR_0), text);
    else if (next == NEXT_TEXT_AFTER_Z) message("kz_text_add_1_02:");
    else if (next == NEXT_TEXT_TOO_LONG) message("kz_text_add_1_01:");
  }
  if (!s_run.closing) create_note_text();
  s_run.closing = 0;
}

/* ---- dialog ---- */

/* OPTION_3: "空的" and the stored texts of config.def; 0 when the key is
   missing. */
static int fill_stored_texts(void) {
  char value[FRAME_TEXT_BUFSIZE] = "";
  if (!read_config_value_char("insert_lettering_body_sel_text_option_value:", value, LB_CONFIG)) return 0;
  char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int count = 0;
  MY_split_semicolon_list(value, fields, &count);
  const char *entries[FRAME_OPTION_FIELDS + 1];
  entries[0] = "空的";
  for (int i = 0; i < count; ++i) entries[i + 1] = fields[i];
  MY_dlg_set_entries(UF_CALL_SOURCE, s_run.dialog_id, I(OPTION_3), entries, count + 1);
  return 1;
}

/* OPTION_13: the font names of mr_solid_kz_font:, the record's entry
   chosen; nothing when the catalogue texts or the key are missing. */
static void set_font_option_menu(void) {
  static const char *const kKeys[4] = {"set_font_option_menu_01:", "set_font_option_menu_02:",
                                       "set_font_option_menu_03:", "set_font_option_menu_04:"};
  char text[FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 4; ++i)
    if (!read_lang_text(kKeys[i], text, LB_CATALOGUE)) return;
  char value[FRAME_TEXT_BUFSIZE] = "";
  if (!read_config_value_char("mr_solid_kz_font:", value, LB_CONFIG)) return;
  char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int count = 0;
  MY_split_semicolon_list(value, fields, &count);
  if (count == 0) return;
  const char *entries[FRAME_OPTION_FIELDS];
  for (int i = 0; i < count; ++i) entries[i] = fields[i];
  MY_dlg_set_entries(UF_CALL_SOURCE, s_run.dialog_id, I(OPTION_13), entries, count);
  if (s_state.font < count) MY_dlg_set_int(UF_CALL_SOURCE, s_run.dialog_id, I(OPTION_13), s_state.font);
}

static void bound_sensitivity(void) {
  int on = ask_int(I(TOGGLE_18));
  MY_dlg_set_sensitive(UF_CALL_SOURCE, s_run.dialog_id, I(REAL_18), on);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, s_run.dialog_id, I(TOGGLE_20), on);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, s_run.dialog_id, I(TOGGLE_21), on);
  if (!on) {
    MY_glyph_words_free(&s_run.bound);
    MY_glyph_words_free(&s_run.bound_placed);
  }
}

static int constructor_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_run.dialog_id = dialog_id;
  MY_dlg_record_forget(&s_record);
  if (!MY_dlg_record_read_file(LB_STATE_FILE, &s_record)) defaults(&s_state);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(RADIO_0), s_state.part_type);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(RADIO_1), s_state.text_source);
  char text[LETTERING_TEXT_BUFSIZE];
  if (!text_of_source(s_state.text_source, s_state.part_type, text, sizeof text, 1)) goto done;
  lettering_upper_ascii(text);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_0), text);
  if (!fill_stored_texts()) goto done;
  s_run.angle = rotation_type_angle(s_state.rotation_type, s_state.angle);
  s_run.half_arc = s_state.half_arc;
  {
    const struct {
      const char *item;
      double value;
    } reals[] = {{I(REAL_1), s_state.height},      {I(REAL_2), s_state.depth},   {I(REAL_3), s_run.angle},
                 {I(REAL_11), s_state.width_ratio}, {I(REAL_12), s_state.spacing}, {I(REAL_9), s_state.step},
                 {I(REAL_18), s_state.bound_depth}};
    for (const auto &r : reals) MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, r.item, r.value);
    const struct {
      const char *item;
      int value;
    } ints[] = {{I(RADIO_3), s_state.rotation_type}, {I(TOGGLE_18), s_state.bound},
                {I(TOGGLE_20), s_state.raised},       {I(TOGGLE_23), s_state.solids},
                {I(TOGGLE_21), s_state.half_arc},     {I(TOGGLE_17), s_state.dynamic_site},
                {I(TOGGLE_3), s_state.increment},     {I(TOGGLE_22), s_state.name_from_solid}};
    for (const auto &r : ints) MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, r.item, r.value);
    MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, I(TOGGLE_17), 0);
  }
  set_font_option_menu();
  s_record.filled = 1;
  if (text[0] != '\0') {
    double centre[3], width = 0;
    char font[FRAME_TEXT_BUFSIZE];
    chosen_font(font, sizeof font);
    MY_glyph_words_free(&s_run.text);
    if (!MY_build_glyph_contours(text, font, s_state.height, s_state.width_ratio, s_state.spacing, &s_run.text, centre,
                                 &width))
      goto done;
    memcpy(s_run.centre, centre, sizeof centre);
    s_run.width = width;
    MY_glyph_loops_orient(s_run.text);
    if (s_state.bound) cteate_word_out_bound_font_dat(s_state.height);
  }
  {
    UF_STYLER_item_value_type_t data;
    memset(&data, 0, sizeof data);
    data.item_id = UF_STYLER_DIALOG_INDEX;
    data.item_attr = UF_STYLER_SELECTION;
    if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) goto done;
    UF_UI_mask_t faces = {UF_solid_type, UF_solid_face_subtype, UF_UI_SEL_FEATURE_ANY_FACE};
    if (UF_CALL(UF_UI_set_sel_mask(data.value.selection, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &faces)) != 0 ||
        UF_CALL(UF_UI_set_sel_procs(data.value.selection, site_face_filter, site_face_sel_cb, NULL)) != 0)
      goto done;
  }
  bound_sensitivity();
done:
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int destructor_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (!s_run.state_in_doubt) MY_dlg_record_save(dialog_id, &s_record, LB_STATE_FILE, "写默认值错误!");
  MY_glyph_words_free(&s_run.text);
  MY_glyph_words_free(&s_run.text_placed);
  MY_glyph_words_free(&s_run.bound);
  MY_glyph_words_free(&s_run.bound_placed);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_c(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (ask_int(I(RADIO_0)) == 1 && s_run.component == NULL_TAG) {
    message("ok_c_01:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  s_run.closing = 1;
  apply();
  return UF_UI_CB_EXIT_DIALOG;
}

static int apply_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  apply();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int cancel_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

static int text_source_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char text[LETTERING_TEXT_BUFSIZE];
  if (text_of_source(ask_int(I(RADIO_1)), ask_int(I(RADIO_0)), text, sizeof text, 0)) {
    lettering_upper_ascii(text);
    MY_dlg_set_text(UF_CALL_SOURCE, s_run.dialog_id, I(STR_0), text);
    rebuild();
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int rebuild_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  rebuild();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int stored_text_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int entry = ask_int(I(OPTION_3));
  char text[LETTERING_TEXT_BUFSIZE] = "";
  if (entry > 0) MY_dlg_entry_text(UF_CALL_SOURCE, s_run.dialog_id, I(OPTION_3), entry, text, sizeof text);
  MY_dlg_set_text(UF_CALL_SOURCE, s_run.dialog_id, I(STR_0), text);
  rebuild();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int angle_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_run.angle = ask_real(I(REAL_3));
  rebuild();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int rotation_type_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int type = ask_int(I(RADIO_3));
  if (type >= 0 && type <= 3) {
    s_run.angle = rotation_type_angle(type, s_run.angle);
    MY_dlg_set_real(UF_CALL_SOURCE, s_run.dialog_id, I(REAL_3), s_run.angle);
  }
  rebuild();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* BLO_10: the placed outlines move by the step in the site frame (0 up,
   1 left, 2 down, 3 right), turned by the angle; the site stays. */
static int move_text_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  int button = data ? data->value.integer : -1;
  double d = ask_real(I(REAL_9)), angle = ask_real(I(REAL_3));
  static const double kSigns[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  if (button >= 0 && button <= 3 && s_run.text_placed != NULL) {
    double dir[3];
    for (int k = 0; k < 3; ++k) dir[k] = kSigns[button][0] * s_run.frame[k] + kSigns[button][1] * s_run.frame[3 + k];
    if (angle != 0) {
      double a = angle * M_PI / 180, c = cos(a), s = sin(a), n[3] = {s_run.frame[6], s_run.frame[7], s_run.frame[8]}, nxd[3];
      cross(n, dir, nxd);
      double nd = dot(n, dir);
      for (int k = 0; k < 3; ++k) dir[k] = dir[k] * c + nxd[k] * s + n[k] * nd * (1 - c);
    }
    MY_glyph_points_move(s_run.text_placed, dir, d);
    if (s_run.bound_placed != NULL) MY_glyph_points_move(s_run.bound_placed, dir, d);
    int had = s_run.has_site;
    s_run.has_site = 0;
    draw_placed();
    s_run.has_site = had;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int bound_toggle_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  bound_sensitivity();
  rebuild();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int half_arc_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_run.half_arc = ask_int(I(TOGGLE_21));
  rebuild();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_13: the height fitted to the clicked face's extents across its
   normal and the text's character count. */
static int fit_text_size_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  double n[3], p[3], min[3], max[3];
  if (s_run.clicked_face != NULL_TAG && ask_face_centre_point_normal(s_run.clicked_face, n, p) &&
      MY_face_box(s_run.clicked_face, min, max)) {
    int a = 0, b = 1;
    if (fabs(n[2]) >= 0.5) a = 0, b = 1;
    else if (fabs(n[0]) >= 0.5) a = 1, b = 2;
    else if (fabs(n[1]) >= 0.5) a = 0, b = 2;
    double e1 = max[a] - min[a], e2 = max[b] - min[b];
    double large = fmax(e1, e2), small_extent = fmin(e1, e2);
    char text[LETTERING_TEXT_BUFSIZE];
    MY_dlg_ask_text(UF_CALL_SOURCE, s_run.dialog_id, I(STR_0), text, sizeof text);
    int bytes = 0, high = 0;
    for (const unsigned char *c = (const unsigned char *)text; *c != '\0'; ++c, ++bytes)
      if (*c >= 0x80) ++high;
    int count = bytes - high / 2;
    double h = 0.8 * small_extent;
    if (count > 0) {
      MY_dlg_set_real(UF_CALL_SOURCE, s_run.dialog_id, I(REAL_1), count * h > large ? large / count : h);
      rebuild();
    }
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int dynamic_sel_point_site_c(int, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  static char solid_prompt[FRAME_TEXT_BUFSIZE], component_prompt[FRAME_TEXT_BUFSIZE];
  if ((solid_prompt[0] == '\0' && !read_lang_text("dynamic_sel_point_site_c_01:", solid_prompt, LB_CATALOGUE)) ||
      (component_prompt[0] == '\0' &&
       !read_lang_text("dynamic_sel_point_site_c_02:", component_prompt, LB_CATALOGUE))) {
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  int value = data ? data->value.integer : -1;
  if (value == 0 || value == 1) {
    create_note_text();
    if (value == 1) re_selec_text_site_point();
  } else if (value == 2) {
    tag_t solid = NULL_TAG;
    if (MY_select_single_solid(&solid, solid_prompt)) {
      s_run.limit_solid = solid;
      char name[LETTERING_TEXT_BUFSIZE];
      object_name(solid, name, sizeof name);
      if (ask_int(I(TOGGLE_22)) && name[0] != '\0') {
        MY_dlg_set_text(UF_CALL_SOURCE, s_run.dialog_id, I(STR_0), name);
        rebuild();
      }
    }
  } else if (value == 3) {
    const int failures_before = MY_reported_call_failures();
    int picked = select_component_solid(&s_run.component, component_prompt, LB_CATALOGUE);
    char text[LETTERING_TEXT_BUFSIZE];
    int named = picked && text_of_source(ask_int(I(RADIO_1)), ask_int(I(RADIO_0)), text, sizeof text, 0);
    /* a component's part always has a name: an empty one for a solid that
       sits in a component was not had (a solid of no component has none) */
    int unnamed = named && ask_int(I(RADIO_1)) == 1 && ask_int(I(RADIO_0)) == 1 && text[0] == '\0' &&
                  lettering_solid_occurrence(s_run.component) != NULL_TAG;
    if (MY_reported_call_failures() != failures_before || lettering_pick_unusable() || unnamed) {
      s_run.state_in_doubt = 1;
      s_run.text_in_doubt = 1;
    } else if (named) {
      s_run.text_in_doubt = 0;
      lettering_upper_ascii(text);
      MY_dlg_set_text(UF_CALL_SOURCE, s_run.dialog_id, I(STR_0), text);
      rebuild();
    }
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(RADIO_0), UF_STYLER_VALUE_CHANGED_CB, text_source_cb},
    {I(OPTION_13), UF_STYLER_ACTIVATE_CB, rebuild_cb},
    {I(STR_0), UF_STYLER_ACTIVATE_CB, rebuild_cb},
    {I(OPTION_3), UF_STYLER_ACTIVATE_CB, stored_text_cb},
    {I(REAL_1), UF_STYLER_ACTIVATE_CB, rebuild_cb},
    {I(REAL_11), UF_STYLER_ACTIVATE_CB, rebuild_cb},
    {I(REAL_12), UF_STYLER_ACTIVATE_CB, rebuild_cb},
    {I(RADIO_1), UF_STYLER_VALUE_CHANGED_CB, text_source_cb},
    {I(ACTION_13), UF_STYLER_ACTIVATE_CB, fit_text_size_cb},
    {I(REAL_3), UF_STYLER_ACTIVATE_CB, angle_cb},
    {I(RADIO_3), UF_STYLER_VALUE_CHANGED_CB, rotation_type_cb},
    {I(BLO_10), UF_STYLER_ACTIVATE_CB, move_text_cb},
    {I(TOGGLE_18), UF_STYLER_VALUE_CHANGED_CB, bound_toggle_cb},
    {I(TOGGLE_21), UF_STYLER_VALUE_CHANGED_CB, half_arc_cb},
    {I(BLO_17), UF_STYLER_ACTIVATE_CB, dynamic_sel_point_site_c},
};

/* The dialog: its own open and close fill and save the record (the open
   sets the items one by one and may stop early); OK places and closes
   unless a component is wanted and missing, Apply places, Cancel closes. */
static int run_lettering_dialog(void) {
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = INSERT_LETTERING_BODY_DIALOG;
  dialog.open = constructor_cb;
  dialog.ok = ok_c;
  dialog.apply = apply_cb;
  dialog.cancel = cancel_cb;
  dialog.close = destructor_cb;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
  return MY_dialog_run(&dialog);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  char component_prompt[FRAME_TEXT_BUFSIZE] = "", title[FRAME_TEXT_BUFSIZE] = "";
  if (!read_lang_text("ufusr_06:", component_prompt, LB_CATALOGUE) ||
      !read_lang_text("ufusr_08:", title, LB_CATALOGUE) || !restrict_nx_versio()) {
    UF_terminate();
    return;
  }
  MY_check_apple_ug_ve();
  run_reset();
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  lettering_component_placement(NULL_TAG, s_run.to_assembly);
  lettering_component_placement(NULL_TAG, s_run.to_part);
  if (!MY_select_screen_view_soli(&s_run.visible, &s_run.visible_count) || s_run.visible_count == 0) {
    if (s_run.visible_count == 0) message("ufusr_05:");
    if (s_run.visible != NULL) UF_free(s_run.visible);
    UF_terminate();
    return;
  }
  lettering_state stored;
  if (MY_read_dialog_state(LB_STATE_FILE, &stored, sizeof stored) && stored.part_type == 1 &&
      !select_component_solid(&s_run.component, component_prompt, LB_CATALOGUE)) {
    message("ufusr_07:");
    UF_free(s_run.visible);
    UF_terminate();
    return;
  }
  run_lettering_dialog();
  UF_free(s_run.visible);
  s_run.visible = NULL;
  UF_terminate();
}
