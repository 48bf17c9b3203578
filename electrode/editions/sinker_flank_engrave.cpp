/* sinker_flank_engrave: engraves the electrode's name, and on request its
   spark counts and gaps, as one line 0.1 mm deep into a side face of each
   picked electrode's base. The letters are first laid on the planar face
   next to the electrode's bottom face that holds the longest straight edge,
   below the burn face's top when that lies on the face; an electrode that
   cannot take them there is engraved by the engraving module's side
   engraving. Every engraved electrode then has its features named as the
   electrode (parameters removed as elec_set_name_remove_para: says).
   Entries: ufusr; ufusr_ask_unload (unload at once).
   Reads: lang\sinker_flank_engrave.txt, config.def, temp\kx_part.prt;
   reads and writes temp\sinker_flank_engrave.dat (16 bytes). */
#define UF_CALL_SOURCE "sinker_flank_engrave"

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
#include "uf_modl.h"
#include "uf_obj.h"

/* A burn face top closer than this to the side face's edge counts as the edge. */
#define BURN_TOP_TOLERANCE 0.02

/* Where the line goes on the side face: rows X (along the chosen edge),
   Y (side normal x X) and Z (the side face's outward normal). */
typedef struct side_face_text_frame {
  tag_t electrode;
  tag_t bottom_face;
  tag_t face;
  double length;    /* extent along X */
  double height;    /* usable extent along Y */
  double centre[3]; /* absolute */
  double orientation[9];
  char name[UF_OBJ_NAME_BUFSIZE];
} side_face_text_frame;

static void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

/* The planar face next to the bottom face with the longest straight edge,
   and that edge's vertices; 0 when there is none. */
static int longest_edged_neighbour(tag_t bottom, tag_t *side, double a[3], double b[3]) {
  uf_list_p_t adjacent = NULL;
  if (UF_CALL(UF_MODL_ask_adjac_faces(bottom, &adjacent)) != 0) return 0;
  int count = 0;
  double length = 0;
  *side = NULL_TAG;
  UF_CALL(UF_MODL_ask_list_count(adjacent, &count));
  for (int i = 0; i < count; i++) {
    tag_t face = NULL_TAG;
    int type = 0;
    if (UF_CALL(UF_MODL_ask_list_item(adjacent, i, &face)) != 0 || UF_MODL_ask_face_type(face, &type) != 0 ||
        type != UF_MODL_PLANAR_FACE)
      continue;
    if (engrave_longest_straight_edge(face, &length, a, b)) *side = face;
  }
  UF_MODL_delete_list(&adjacent);
  return *side != NULL_TAG;
}

/* The frame of the side face next to the electrode's bottom face; 0 when
   there is no bottom face, no planar neighbour with a straight edge, or
   the face cannot be boxed. */
static int analyse_adjacent_side_target(tag_t electrode, side_face_text_frame *f) {
  memset(f, 0, sizeof *f);
  tag_t bottom = NULL_TAG, burn = NULL_TAG, side = NULL_TAG;
  int candidates = 0;
  int found = MY_get_elec_bot_and_edm_face_any(electrode, &bottom, &burn, &candidates);
  /* -1 (a failed read, listed) ends here too: the engraving run then stops
     on the failure rather than take the module's path */
  if ((found != 1 && found != 3) || bottom == NULL_TAG) return 0;
  double a[3], b[3];
  if (!longest_edged_neighbour(bottom, &side, a, b)) return 0;
  double point[3], nb[3], ns[3], minus_nb[3], w[3];
  if (!MY_ask_face_mid_point_normal(bottom, point, nb) || !MY_ask_face_mid_point_normal(side, point, ns)) return 0;
  for (int k = 0; k < 3; k++) minus_nb[k] = -nb[k];
  cross(minus_nb, ns, w);
  double along[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, x[3], y[3], z[3];
  if (!MY_unit_vector(along, x)) return 0;
  if (x[0] * w[0] + x[1] * w[1] + x[2] * w[2] < 0)
    for (int k = 0; k < 3; k++) x[k] = -x[k];
  cross(ns, x, y);
  cross(x, y, z);
  memcpy(f->orientation, x, sizeof x);
  memcpy(f->orientation + 3, y, sizeof y);
  memcpy(f->orientation + 6, z, sizeof z);
  double zero[3] = {0, 0, 0}, mn[3], mx[3], bmn[3], bmx[3];
  if (!MY_face_box_dist_method_wcs_math(side, zero, f->orientation, mn, mx)) return 0;
  int have_burn = burn != NULL_TAG && MY_face_box_dist_method_wcs_math(burn, zero, f->orientation, bmn, bmx);
  double top = side_usable_top(mn[1], mx[1], have_burn, have_burn ? bmx[1] : 0.0, BURN_TOP_TOLERANCE);
  double middle[3] = {(mn[0] + mx[0]) / 2, (mn[1] + top) / 2, (mn[2] + mx[2]) / 2};
  MY_map_point_csys_to_abs(zero, f->orientation, middle, f->centre);
  f->electrode = electrode;
  f->bottom_face = bottom;
  f->face = side;
  f->length = mx[0] - mn[0];
  f->height = top - mn[1];
  if (MY_read_object_name(electrode, f->name) <= 0) f->name[0] = '\0';
  return 1;
}

/* Cuts the one line into the side face; 1 when it was cut. */
static int engrave_adjacent_side_text(const side_face_text_frame *f, const engrave_settings *s) {
  double font = 0;
  if (!engrave_font_choice(ENGRAVE_SIDE, &font)) return 0; /* read, though these letters are double-line */
  engrave_values v;
  memset(&v, 0, sizeof v);
  char gap_text[3][40] = {"", "", ""};
  for (int i = 0; i < 3; i++) {
    v.gap_text[i] = gap_text[i];
    v.prefix[i] = "";
  }
  if (s->add_elec_count || s->add_elec_space) {
    double gaps[3];
    if (!read_default_gap_count(ENGRAVE_SIDE, f->electrode, v.count, gaps)) return 0;
    if (!engrave_count_prefixes(ENGRAVE_SIDE, v.prefix)) return 0;
    for (int i = 0; i < 3; i++) MY_format_decimals_trim(gaps[i], 3, gap_text[i]);
  }
  char line[SPARK_ENGRAVE_LINE_SIZE];
  int parts = 0;
  if (!build_side_text(f->name, &v, s->add_elec_count, s->add_elec_space, line, sizeof line, &parts)) return 0;
  /* the whole line counts here: no half byte off per appended part */
  double h = limit_side_height(f->length, f->height, strlen(line), 0, s->max_work_height);
  if (h <= 0.0) return 0;
  letter_pose pose;
  memset(&pose, 0, sizeof pose);
  pose.use_matrix = 1;
  memcpy(pose.matrix, f->orientation, sizeof pose.matrix);
  pose.bridge_fallback = 1;
  return engrave_cut_line(ENGRAVE_SIDE, f->electrode, line, &pose, 0, h, f->centre);
}

/* The command's own path, tried before the module's side engraving. */
static int engrave_on_adjacent_side(tag_t electrode, const engrave_settings *s) {
  side_face_text_frame f;
  if (!analyse_adjacent_side_target(electrode, &f)) return 0;
  if (!mark_elec_side_kz_face(electrode, f.face)) return 0;
  if (!engrave_adjacent_side_text(&f, s)) return 0;
  return mark_elec_side_kz_face(electrode, f.face);
}

/* After either path: parameters and feature names. */
static void finish_engraved_electrode(tag_t electrode, const char *name) { remove_elec_body_parms(electrode, name); }

/* fixed letters, bridge, exact-box retry, report unplaced, quiet analysis,
   own path, own path finishes, finish */
static const engrave_edition k_flank_edition = {
    1, 1, 0, 1, 1, engrave_on_adjacent_side, 1, finish_engraved_electrode};

KX_EXPORT void ufusr(char *, int *retcode, int) {
  if (retcode) *retcode = 0;
  run_engrave_command(ENGRAVE_SIDE, &k_flank_edition);
}
