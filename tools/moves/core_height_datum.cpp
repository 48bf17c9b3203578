/* core_height_datum: marks the face of a mould insert that carries its Z0
   height and the point on it, shows the marks of the visible inserts, and
   deletes them. The marks: integer HAVE_SET_MR_Z0_PLANE = 1 on the insert,
   reals MR_Z0_PLANE_U_SITE and MR_Z0_PLANE_V_SITE (the point's face
   parameters) on the Z0 face. An old Z0 is removed only once the new one
   can be written.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads lang\core_height_datum.txt. */
#define UF_CALL_SOURCE "core_height_datum"

#include <stdlib.h>
#include <string.h>

#include "geomlib.h"
#include "moves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"

#define CATALOGUE MOVES_CATALOGUE("core_height_datum")
#define SOLID_FLAG "HAVE_SET_MR_Z0_PLANE"
#define U_SITE "MR_Z0_PLANE_U_SITE"
#define V_SITE "MR_Z0_PLANE_V_SITE"
/* Room of the Z0 face list of one insert. */
#define Z0_FACE_ROOM 100
/* A point counts near a box when it lies within this margin of it. */
#define HIT_MARGIN 2.0

enum { TEXT_SET, TEXT_LOOK, TEXT_DELETE, TEXT_NO_PART, TEXT_TITLE, TEXT_COUNT };
static const char *const kKeys[TEXT_COUNT] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* What one run holds; run_reset() makes it as a run starts. */
typedef struct height_datum_run {
  datum_highlights highlights;
  /* The point method of the set mode's point dialog: 14 at first, then what
     the user chose. */
  int point_mode;
} height_datum_run;
static height_datum_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
  s_run.point_mode = 14;
}

/* 1 when the insert counts as having a Z0 (its flag exists and is not 0). */
static int has_z0(tag_t solid) {
  int flag = 0;
  return read_obj_int_att(solid, SOLID_FLAG, &flag) && flag != 0;
}

/* The Z0 point of a face carrying both site reals; 0 when it has not both
   or the face cannot be evaluated there. */
static int z0_point(tag_t face, double point[3]) {
  double param[2], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
  if (!read_obj_real_att(face, U_SITE, &param[0]) || !read_obj_real_att(face, V_SITE, &param[1])) return 0;
  return UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) == 0;
}

/* A temporary circle in the work view at the Z0 point, in colour 1. */
static void show_z0_marker(tag_t face, double point[3]) {
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  UF_CALL(UF_OBJ_ask_display_properties(face, &props));
  props.color = 1;
  UF_CALL(UF_DISP_display_temporary_point(NULL_TAG, UF_DISP_USE_WORK_VIEW, point, &props, UF_DISP_CIRCLE));
}

/* The faces of the solid carrying both site reals, in face order (at most
   100); their markers shown when asked. */
static int collect_z0_faces(tag_t solid, tag_t faces[Z0_FACE_ROOM], int show) {
  tag_t *all = NULL;
  int count = 0, found = 0;
  if (!body_face_array(solid, &all, &count)) return 0;
  for (int i = 0; i < count && found < Z0_FACE_ROOM; ++i) {
    double u = 0, v = 0, point[3];
    if (!read_obj_real_att(all[i], U_SITE, &u) || !read_obj_real_att(all[i], V_SITE, &v)) continue;
    faces[found++] = all[i];
    if (show && z0_point(all[i], point)) show_z0_marker(all[i], point);
  }
  free(all);
  return found;
}

/* Removes the insert's Z0: its flag and the site reals of its faces; 0 when
   the faces cannot be listed or the host refuses a removal (reported). */
static int delete_z0(tag_t solid) {
  if (!delete_obj_int_att(solid, SOLID_FLAG)) return 0;
  tag_t *all = NULL;
  int count = 0;
  if (!body_face_array(solid, &all, &count)) return 0;
  int removed = 1;
  for (int i = 0; i < count && removed; ++i)
    removed = delete_obj_real_att(all[i], U_SITE) && delete_obj_real_att(all[i], V_SITE);
  free(all);
  return removed;
}

static int near_box(const double p[3], const double min[3], const double max[3]) {
  for (int a = 0; a < 3; ++a)
    if (!(min[a] - HIT_MARGIN < p[a] && p[a] < max[a] + HIT_MARGIN)) return 0;
  return 1;
}

/* The first face (solids in collector order, faces in body order) that
   holds the point: 1 with it, 0 for none, -1 when a box fails. */
static int find_hit_face(const tag_t *solids, int count, double point[3], tag_t *hit_solid, tag_t *hit_face) {
  for (int s = 0; s < count; ++s) {
    double min[3], max[3];
    if (!MY_obj_box(solids[s], min, max)) return -1;
    if (!near_box(point, min, max)) continue;
    tag_t *faces = NULL;
    int face_count = 0;
    if (!body_face_array(solids[s], &faces, &face_count)) continue;
    for (int f = 0; f < face_count; ++f) {
      if (!MY_faces_bound_box(&faces[f], 1, min, max)) {
        free(faces);
        return -1;
      }
      if (!near_box(point, min, max)) continue;
      int status = 0;
      if (UF_CALL(UF_MODL_ask_point_containment(point, faces[f], &status)) != 0) continue;
      if (status == 1 || status == 3) {
        *hit_solid = solids[s];
        *hit_face = faces[f];
        free(faces);
        return 1;
      }
    }
    free(faces);
  }
  return 0;
}

/* One picked point: 1 to ask for the next point, 0 to end the set mode. */
static int set_one_point(const char *cue, const tag_t *solids, int count) {
  double point[3] = {0, 0, 0};
  if (uc1616(cue, &s_run.point_mode, 0, point) != UF_UI_POINT_GIVEN) return 0;
  tag_t solid = NULL_TAG, face = NULL_TAG;
  int hit = find_hit_face(solids, count, point, &solid, &face);
  if (hit < 0) return 0;
  char text[FRAME_TEXT_BUFSIZE];
  if (hit == 0) {
    if (read_lang_text("set_z_0_plan_02:", text, CATALOGUE)) MY_show_message(text);
    return 1;
  }
  int face_type = 0;
  UF_CALL(UF_MODL_ask_face_type(face, &face_type));
  if (face_type != UF_MODL_PLANAR_FACE) {
    if (!read_lang_text("set_z_0_plan_06:", text, CATALOGUE)) return 0;
    if (MY_ask_yes_back_no(text)) return 1;
  }
  int replacing = has_z0(solid);
  if (replacing) {
    tag_t old_faces[Z0_FACE_ROOM];
    collect_z0_faces(solid, old_faces, 1);
    if (!read_lang_text("set_z_0_plan_04:", text, CATALOGUE) || !MY_ask_yes_back_no(text)) return 0;
  }
  double param[2], on_face[3];
  if (UF_CALL(UF_MODL_ask_face_parm(face, point, param, on_face)) != 0) {
    if (read_lang_text("set_z_0_plan_05:", text, CATALOGUE)) MY_show_message(text);
    return 0;
  }
  /* The new Z0 can be written: only now does the old one go. The old one
     gone and the new one written, or neither: a refusal ends the set mode. */
  int mark = 0;
  if (!datum_change_begin(&mark)) return 0;
  int whole = (!replacing || delete_z0(solid)) && MY_set_obj_int_attr(solid, SOLID_FLAG, 1) &&
              set_obj_real_attr(face, U_SITE, param[0]) && set_obj_real_attr(face, V_SITE, param[1]);
  return datum_change_end(mark, whole);
}

static void set_mode(void) {
  char cue[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("set_z_0_plan_01:", cue, CATALOGUE)) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return;
  while (set_one_point(cue, solids, count)) {
  }
  if (solids != NULL) UF_free(solids);
}

static void look_mode(void) {
  datum_unhighlight_all(&s_run.highlights);
  UF_CALL(UF_DISP_refresh());
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return;
  for (int s = 0; s < count; ++s) {
    if (!has_z0(solids[s])) continue;
    tag_t faces[Z0_FACE_ROOM];
    int found = collect_z0_faces(solids[s], faces, 0);
    for (int f = 0; f < found; ++f) {
      double point[3];
      if (!z0_point(faces[f], point)) continue;
      show_z0_marker(faces[f], point);
      datum_highlight(&s_run.highlights, faces[f]);
    }
  }
  if (solids != NULL) UF_free(solids);
}

static void delete_mode(void) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("delete_z_0_plan_01:", prompt, CATALOGUE)) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, prompt)) return;
  int mark = 0, whole = datum_change_begin(&mark);
  for (int s = 0; s < count && whole; ++s) {
    int flag = 0;
    if (read_obj_int_att(solids[s], SOLID_FLAG, &flag)) whole = delete_z0(solids[s]);
  }
  if (mark != 0) datum_change_end(mark, whole);
  if (solids != NULL) UF_free(solids);
  datum_unhighlight_all(&s_run.highlights);
  UF_CALL(UF_DISP_refresh());
}

static void run(void) {
  if (!MY_lang_block_read(&s_block) || !restrict_nx_versio()) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(s_texts[TEXT_NO_PART]);
    return;
  }
  const char *const items[3] = {s_texts[TEXT_SET], s_texts[TEXT_LOOK], s_texts[TEXT_DELETE]};
  const datum_mode_fn modes[3] = {set_mode, look_mode, delete_mode};
  run_datum_menu(s_texts[TEXT_TITLE], items, modes);
  datum_unhighlight_all(&s_run.highlights);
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
  run_reset();
  run();
  show_fail_status(UF_terminate());
}
