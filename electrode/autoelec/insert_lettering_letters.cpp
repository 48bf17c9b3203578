// The insert lettering CAM command's solid letters from the letter template
// part: one extruded body per character, set one unit apart, then one
// transform scales, turns and lays them into the face at the site before
// they are subtracted from the insert.
#define UF_CALL_SOURCE "insert_lettering_toolpath"

#include "insert_lettering_letters.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "double_line_letters.h"
#include "glyph_outline_source.h"
#include "insert_lettering_text.h"
#include "letter_cam.h"
#include "my_func.h"
#include "planbuild.h"
#include "uf.h"
#include "uf_assem.h"
#include "uf_curve.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"

int site_direction_code(const double n[3]) {
  int code = 1;
  ask_normal_axis_code(n, &code);
  return code;
}

static void message(const char *catalogue, const char *key) {
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (read_lang_text(key, text, catalogue)) MY_show_message(text);
}

/* The letter template part, loaded quietly when it is not; the user's part
   stays displayed. NULL_TAG when it cannot be opened. */
static tag_t letter_template(void) {
  tag_t part = UF_PART_ask_part_tag(GLYPH_TEMPLATE_PART);
  if (part != NULL_TAG) return part;
  tag_t display = UF_PART_ask_display_part(), work = UF_ASSEM_ask_work_part();
  UF_PART_load_status_t status;
  memset(&status, 0, sizeof status);
  int rc = UF_CALL(UF_PART_open_quiet(GLYPH_TEMPLATE_PART, &part, &status));
  UF_PART_free_load_status(&status);
  if (display != NULL_TAG) UF_CALL(UF_PART_set_display_part(display));
  if (work != NULL_TAG) UF_CALL(UF_ASSEM_set_work_part(work));
  return rc == 0 ? part : NULL_TAG;
}

/* One character from its template outlines, extruded along +Z from 0 to 2
   depth (one body per outline, its holes cut through); the bodies are
   appended to *bodies. 0 after a message. */
static int create_text_soli(const char *catalogue, tag_t template_part, unsigned char c, double depth,
                            tag_t **bodies, int *count) {
  if (template_part == NULL_TAG) return message(catalogue, "create_text_soli_01:"), 0;
  if (template_letter_layer(c) == 0) return message(catalogue, "create_text_soli_04:"), 0;
  static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  static const double kOrigin[3] = {0, 0, 0};
  char one[2] = {(char)c, '\0'};
  tag_t *made = NULL;
  int n = 0;
  if (!create_double_line_wor_ex(one, 1.0, 1.0, kOrigin, kIdentity, NULL, 0, 1, depth, &made, &n)) return 0;
  if (n == 0) {
    if (made != NULL) UF_free(made);
    return message(catalogue, "create_text_soli_03:"), 0;
  }
  tag_t *grown = (tag_t *)realloc(*bodies, sizeof(tag_t) * (size_t)(*count + n));
  if (grown == NULL) {
    UF_free(made);
    return 0;
  }
  *bodies = grown;
  double lift[3] = {0, 0, depth};
  for (int i = 0; i < n; ++i) {
    if (!elec_pw_tran(made[i], lift)) {
      UF_free(made);
      return 0;
    }
    (*bodies)[(*count)++] = made[i];
  }
  UF_free(made);
  return 1;
}

/* A rotation by degrees about an axis through the origin. */
static int rotation(const double axis[3], double degrees, double m[12]) {
  static const double kOrigin[3] = {0, 0, 0};
  int status = 0;
  uf5945(kOrigin, axis, &degrees, m, &status);
  return status == 0;
}

/* The one transform of the letters: scale across the extrusion, base rotations with the turn,
   the tilts, the translation to the site offset into the material; into_part
   carries them on into a picked component's own part. */
static int letters_transform(const letter_solids_request *rq, int into_part, double out[12]) {
  double h = rq->height, t = rq->depth, a = rq->angle;
  int c = site_direction_code(rq->normal);
  /* The outlines are scaled, not their depth: the letters reach t into the
     material at every height (a uniform scale would leave a text below 0.5
     high as a void under the face). */
  double scale[12] = {h, 0, 0, 0, 0, h, 0, 0, 0, 0, 1, 0};
  /* code | first rotation axis, degrees | second rotation axis, degrees offset | offset of the site */
  static const struct {
    int c;
    double axis1[3], deg1;
    double axis2[3], add2;
    int second;
    int along;
    double sign;
  } kBase[] = {
      {1, {0, 0, 1}, 0, {0, 0, 0}, 0, 0, 2, -1},     {2, {1, 0, 0}, 270, {0, 1, 0}, 180, 1, 1, -1},
      {3, {0, 1, 0}, 90, {1, 0, 0}, 90, 1, 0, -1},   {-3, {0, 1, 0}, 270, {-1, 0, 0}, -90, 1, 0, 1},
      {-2, {1, 0, 0}, 90, {0, -1, 0}, 0, 1, 1, 1},   {-1, {1, 0, 0}, 180, {0, 0, -1}, 0, 1, 2, 1},
  };
  for (size_t i = 0; i < sizeof kBase / sizeof kBase[0]; ++i) {
    if (kBase[i].c != c) continue;
    double r1[12], r2[12], m[12], tmp[12];
    double deg1 = kBase[i].c == 1 ? a : kBase[i].deg1;
    if (!rotation(kBase[i].axis1, deg1, r1)) return message(rq->catalogue, "elec_text_rotate_and_tra_01:"), 0;
    uf5942(scale, r1, m);
    if (kBase[i].second) {
      if (!rotation(kBase[i].axis2, a + kBase[i].add2, r2))
        return message(rq->catalogue, "elec_text_rotate_and_tra_02:"), 0;
      uf5942(m, r2, tmp);
      memcpy(m, tmp, sizeof tmp);
    }
    double origin[3] = {0, 0, 0}, lay[12];
    if (!letter_note_lay_matrix(c, rq->normal, origin, 0.0, lay)) return 0;
    uf5942(m, lay, tmp);
    double site[3] = {rq->site[0], rq->site[1], rq->site[2]};
    site[kBase[i].along] += kBase[i].sign * t;
    double move[12];
    uf5943(site, move);
    uf5942(tmp, move, out);
    if (into_part && rq->component_mode && rq->component_solid != NULL_TAG)
      component_transform_to_part(rq->component_solid, out);
    return 1;
  }
  return 0;
}

/* Places the letter bodies and subtracts them from the insert. */
static int elec_text_rotate_and_tra(const letter_solids_request *rq, tag_t *bodies, int count) {
  double m[12];
  if (!letters_transform(rq, 1, m)) return 0;
  int one = 1, layer = 0, trace = 2, status = 0;
  tag_t group = NULL_TAG;
  uf5947(m, bodies, &count, &one, &layer, &trace, NULL, &group, &status);
  if (status == UF_TRNS_STATUS_FAILED) {
    char number[32];
    message(rq->catalogue, "elec_text_rotate_and_tra_03:");
    snprintf(number, sizeof number, "%d", status);
    MY_show_message(number);
    return 0;
  }
  for (int i = 0; i < count; ++i) UF_CALL(UF_MODL_subtract_bodies(rq->insert, bodies[i]));
  return 1;
}

/* A point of the letters' space (a unit a height, the face at z = depth)
   in the model. */
static void letter_point(const double m[12], const double p[3], double out[3]) {
  for (int r = 0; r < 3; ++r) out[r] = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
}

/* The angle in degrees, in the plane of the frame (rows X, Y, Z), of the
   letters' reading direction. */
static double reading_angle(const double m[12], const double frame[9]) {
  double along[3] = {m[0], m[4], m[8]};
  double ax = along[0] * frame[0] + along[1] * frame[1] + along[2] * frame[2];
  double ay = along[0] * frame[3] + along[1] * frame[4] + along[2] * frame[5];
  return fabs(ax) < 1e-12 && fabs(ay) < 1e-12 ? 0.0 : atan2(ay, ax) * 180.0 / M_PI;
}

/* The middle of a character's outline across the letters at the height,
   in millimetres from its pen position; 0 when the font has no outline. */
static int glyph_middle(unsigned char c, double height, double *middle) {
  static glyph_outline_point pts[GLYPH_OUTLINE_MAX_POINTS];
  char one[2] = {(char)c, '\0'};
  int count = 0;
  if (!glyph_outline_source(one, TEMPLATE_LETTER_FONT, height, 1.0, pts, &count) || count == 0) return 0;
  double lo = pts[0].x, hi = pts[0].x;
  for (int i = 1; i < count; ++i) {
    if (pts[i].x < lo) lo = pts[i].x;
    if (pts[i].x > hi) hi = pts[i].x;
  }
  *middle = (lo + hi) / 2;
  return 1;
}

/* The lettering of the letter notes: the template letters' font at the
   height, width ratio 1, no spacing, the pen position at the origin
   (alignment 1), read along the angle; the current preferences saved. */
static int set_letter_lettering(double height, double angle, UF_DRF_lettering_preferences_t *saved) {
  int font = 0;
  if (UF_CALL(UF_UGFONT_add_standard_font(TEMPLATE_LETTER_FONT, &font)) != 0 ||
      UF_CALL(UF_DRF_ask_lettering_preferences(saved)) != 0)
    return 0;
  UF_DRF_lettering_preferences_t letters = *saved;
  letters.align_position = 1;
  letters.general_text.size = height;
  letters.general_text.aspect_ratio = 1.0;
  letters.general_text.cspace_factor = 0.0;
  letters.general_text.angle = angle;
  letters.general_text.font = font;
  return UF_CALL(UF_DRF_set_lettering_preferences(&letters)) == 0;
}

int template_letter_notes(const letter_solids_request *rq, const double frame[9], tag_t *notes, int max) {
  char text[LETTERING_TEXT_BUFSIZE];
  snprintf(text, sizeof text, "%s", rq->text);
  lettering_upper_ascii(text);
  int n = (int)strlen(text), made = 0;
  double m[12];
  UF_DRF_lettering_preferences_t saved;
  if (n > max || !letters_transform(rq, 0, m) || !set_letter_lettering(rq->height, reading_angle(m, frame), &saved))
    return 0;
  for (int i = 0; i < n; ++i) {
    double middle = 0;
    if (!glyph_middle((unsigned char)text[i], rq->height, &middle)) continue;
    /* The template's letter stands with its outline's middle on its cell,
       its baseline half a height under the cell's middle, on the face. */
    double pen[3] = {i - (n - 1) / 2.0 - middle / rq->height, -0.5, rq->depth}, origin[3];
    letter_point(m, pen, origin);
    char one[2] = {text[i], '\0'};
    char *lines[1] = {one};
    tag_t note = NULL_TAG;
    if (UF_CALL(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note)) != 0 || note == NULL_TAG) break;
    MY_set_line_width(note, 2);
    notes[made++] = note;
  }
  UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  return made;
}

int mr_kz(letter_solids_request *rq) {
  rq->failed = 0;
  if (rq->depth <= 0) return message(rq->catalogue, "mr_kz_04:"), 0;
  if (!template_letters_allowed(rq->text)) {
    MY_show_message("刻字文本有非法字符，将不做实体刻字!");
    return 0;
  }
  tag_t template_part = letter_template();
  if (template_part == NULL_TAG) {
    MY_show_message("open text_file err");
    rq->failed = 1;
    return 0;
  }
  char text[LETTERING_TEXT_BUFSIZE];
  snprintf(text, sizeof text, "%s", rq->text);
  lettering_upper_ascii(text);
  tag_t work = UF_ASSEM_ask_work_part();
  if (rq->component_mode) {
    if (rq->component_solid == NULL_TAG) return message(rq->catalogue, "mr_kz_02:"), 0;
    if (!lettering_enter_component(rq->component_solid, &work)) return message(rq->catalogue, "mr_kz_03:"), 0;
  }
  int n = (int)strlen(text), ok = 1, count = 0;
  tag_t *bodies = NULL;
  for (int i = 0; i < n && ok; ++i) {
    int first = count;
    ok = create_text_soli(rq->catalogue, template_part, (unsigned char)text[i], rq->depth, &bodies, &count);
    double shift[3] = {i - (n - 1) / 2.0, 0, 0};
    for (int b = first; b < count && ok; ++b) ok = elec_pw_tran(bodies[b], shift);
  }
  if (ok) ok = elec_text_rotate_and_tra(rq, bodies, count);
  /* Letters that were not cut are no part of the result: they go again
     (the insert is changed only by the last step). */
  if (!ok) {
    rq->failed = 1;
    for (int b = 0; b < count; ++b) UF_OBJ_delete_object(bodies[b]);
  }
  free(bodies);
  lettering_leave_component(work);
  return ok;
}
