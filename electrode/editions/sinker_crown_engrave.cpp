/* sinker_crown_engrave: engraves the electrode's name, and on request its
   spark counts and gaps as further lines, 0.1 mm deep into each picked
   electrode. The letters are first laid on the electrode's bottom face,
   along its longest straight edge; an electrode whose bottom face cannot
   take them is engraved on its base top face by the engraving module, with
   the exact boxes tried when the edge boxes find no face, and then has its
   features named as the electrode (parameters removed as
   elec_set_name_remove_para: says).
   Entries: ufusr; ufusr_ask_unload (unload at once).
   Reads: lang\sinker_flank_engrave.txt, config.def, temp\kx_part.prt;
   reads and writes temp\sinker_crown_engrave.dat (16 bytes). */
#define UF_CALL_SOURCE "sinker_crown_engrave"

#include <stdio.h>
#include <string.h>

#include "double_line_letters.h"
#include "elec_base_module.h"
#include "engrave_layout.h"
#include "engrave_module.h"
#include "geomlib.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_obj.h"

/* Where the letters go on the bottom face: the frame's rows X (along the
   longest straight edge), Y (normal x X) and Z (the outward normal). */
typedef struct bottom_face_text_frame {
  tag_t electrode;
  tag_t face;
  double length;    /* extent along X */
  double width;     /* extent along Y */
  double centre[3]; /* absolute */
  double orientation[9];
  char name[UF_OBJ_NAME_BUFSIZE];
} bottom_face_text_frame;

static void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

/* The frame of the electrode's bottom face; 0 when it has none, no straight
   edge, or cannot be boxed. */
static int analyse_bottom_face_target(tag_t electrode, bottom_face_text_frame *f) {
  memset(f, 0, sizeof *f);
  tag_t bottom = NULL_TAG, burn = NULL_TAG;
  int candidates = 0;
  int found = MY_get_elec_bot_and_edm_face_any(electrode, &bottom, &burn, &candidates);
  if ((found != 1 && found != 3) || bottom == NULL_TAG) return 0;
  double length = 0, a[3], b[3];
  if (!engrave_longest_straight_edge(bottom, &length, a, b)) return 0;
  double along[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, x[3], point[3], normal[3], y[3], z[3];
  if (!MY_unit_vector(along, x) || !MY_ask_face_mid_point_normal(bottom, point, normal)) return 0;
  cross(normal, x, y);
  cross(x, y, z);
  memcpy(f->orientation, x, sizeof x);
  memcpy(f->orientation + 3, y, sizeof y);
  memcpy(f->orientation + 6, z, sizeof z);
  double zero[3] = {0, 0, 0}, mn[3], mx[3];
  if (!MY_face_box_dist_method_wcs_math(bottom, zero, f->orientation, mn, mx)) return 0;
  double middle[3] = {(mn[0] + mx[0]) / 2, (mn[1] + mx[1]) / 2, (mn[2] + mx[2]) / 2};
  MY_map_point_csys_to_abs(zero, f->orientation, middle, f->centre);
  f->electrode = electrode;
  f->face = bottom;
  f->length = mx[0] - mn[0];
  f->width = mx[1] - mn[1];
  if (MY_read_object_name(electrode, f->name) <= 0) f->name[0] = '\0';
  return 1;
}

/* Cuts the name line and the asked count and gap lines into the bottom
   face; 1 when every line was cut. */
static int engrave_bottom_face_text(const bottom_face_text_frame *f, const engrave_settings *s) {
  double font = 0;
  if (!engrave_font_choice(ENGRAVE_TOP, &font)) return 0; /* read, though these letters are double-line */
  engrave_values v;
  memset(&v, 0, sizeof v);
  char gap_text[3][40] = {"", "", ""};
  for (int i = 0; i < 3; i++) {
    v.gap_text[i] = gap_text[i];
    v.prefix[i] = "";
  }
  if (s->add_elec_count || s->add_elec_space) {
    double gaps[3];
    if (!read_default_gap_count(ENGRAVE_TOP, f->electrode, v.count, gaps)) return 0;
    if (!engrave_count_prefixes(ENGRAVE_TOP, v.prefix)) return 0;
    for (int i = 0; i < 3; i++) MY_format_decimals_trim(gaps[i], 3, gap_text[i]);
  }
  char lines[3][SPARK_ENGRAVE_LINE_SIZE];
  int n = build_top_lines(f->name, &v, s->add_elec_count, s->add_elec_space, lines);
  if (n == 0) return 0;
  size_t longest = 0;
  for (int i = 0; i < n; i++)
    if (strlen(lines[i]) > longest) longest = strlen(lines[i]);
  double h = limit_top_height(f->length, f->width, longest, n, s->max_work_height);
  if (h <= 0.0) return 0;
  double zero[3] = {0, 0, 0}, centre[3], anchors[3][3];
  MY_map_point_abs_to_csys(zero, f->orientation, f->centre, centre);
  frame_line_anchors(centre, h, n, anchors);
  letter_pose pose;
  memset(&pose, 0, sizeof pose);
  pose.use_matrix = 1;
  memcpy(pose.matrix, f->orientation, sizeof pose.matrix);
  pose.bridge_fallback = 1;
  for (int i = 0; i < n; i++) {
    double anchor[3];
    MY_map_point_csys_to_abs(zero, f->orientation, anchors[i], anchor);
    if (!engrave_cut_line(ENGRAVE_TOP, f->electrode, lines[i], &pose, 0, h, anchor)) return 0;
  }
  return 1;
}

/* The command's own path, tried before the module's top engraving. */
static int engrave_on_bottom_face(tag_t electrode, const engrave_settings *s) {
  bottom_face_text_frame f;
  if (!analyse_bottom_face_target(electrode, &f)) return 0;
  if (!mark_elec_top_kz_face(electrode, f.face)) return 0;
  if (!engrave_bottom_face_text(&f, s)) return 0;
  /* islands inside letters split off the face with its marker */
  return mark_elec_top_kz_face(electrode, f.face);
}

/* After the module's engraving: parameters and feature names. */
static void finish_engraved_electrode(tag_t electrode, const char *name) { remove_elec_body_parms(electrode, name); }

/* fixed letters, bridge, exact-box retry, report unplaced, quiet analysis,
   own path, own path finishes, finish */
static const engrave_edition k_crown_edition = {
    1, 1, 1, 1, 0, engrave_on_bottom_face, 0, finish_engraved_electrode};

KX_EXPORT void ufusr(char *, int *retcode, int) {
  if (retcode) *retcode = 0;
  run_engrave_command(ENGRAVE_TOP, &k_crown_edition);
}
