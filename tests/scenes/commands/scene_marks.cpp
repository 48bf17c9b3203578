/* A test-only command for the scenes' chains (tests/scenes):
     ufusr_name_insert: names INSERT the solid with the largest box of a part
       read from a customer's STEP file, whose body comes unnamed, so that
       the chains pick it as they pick a drawn insert;
     ufusr_name_pockets: names the faces of INSERT lying in each box of the
       file that KX_SCENE_REGIONS names (lines NAME X0 Y0 Z0 X1 Y1 Z1), as
       the drawn scene's pockets, before its part is turned with its frame;
       fails when a box holds no face;
     ufusr_wcs: sets the WCS to the frame KX_SCENE_WCS gives (its origin,
       then its X and Y axes: nine numbers), as a user sets his work frame
       again on a turned part after a command left it along the absolute
       axes;
     ufusr_sink: moves the first electrode (a solid named E1, else the
       first solid carrying elec_finish_space) 1 mm down into the steel:
       the fault the solid judge must find;
     ufusr_plant_text: moves the first note of the part half onto the first
       note made after it whose text differs:
       the fault the sheet check must find. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "uf_ui.h"

/* The solid bodies of the display part, up to room. */
static int solids_of_part(tag_t *out, int room) {
  tag_t part = UF_PART_ask_display_part();
  int n = 0;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); o != NULL_TAG && n < room;
       o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, o)) {
    int type = 0, sub = 0, body_type = 0;
    UF_OBJ_ask_type_and_subtype(o, &type, &sub);
    if (sub != UF_solid_body_subtype) continue;
    if (UF_MODL_ask_body_type(o, &body_type) == 0 && body_type == UF_MODL_SOLID_BODY) out[n++] = o;
  }
  return n;
}

static double volume_of(tag_t body) {
  double box[6];
  if (UF_MODL_ask_bounding_box(body, box) != 0) return 0;
  return (box[3] - box[0]) * (box[4] - box[1]) * (box[5] - box[2]);
}

KX_EXPORT void ufusr_name_insert(char *, int *retcode, int) {
  UF_initialize();
  tag_t solids[512], best = NULL_TAG;
  int n = solids_of_part(solids, 512);
  double most = 0;
  for (int i = 0; i < n; ++i) {
    double v = volume_of(solids[i]);
    if (v > most) {
      most = v;
      best = solids[i];
    }
  }
  *retcode = best == NULL_TAG ? 1 : UF_OBJ_set_name(best, "INSERT");
  if (best == NULL_TAG) uc1601("the part holds no solid to name INSERT", 1);
  UF_terminate();
}

/* Names the faces of the body lying wholly in the box; how many. */
static int name_faces_within(tag_t body, const double box[6], const char *name) {
  uf_list_p_t faces = NULL;
  int count = 0, named = 0;
  if (UF_MODL_ask_body_faces(body, &faces) != 0) return 0;
  UF_MODL_ask_list_count(faces, &count);
  for (int i = 0; i < count; ++i) {
    tag_t f = NULL_TAG;
    double b[6];
    UF_MODL_ask_list_item(faces, i, &f);
    if (UF_MODL_ask_bounding_box(f, b) != 0) continue;
    int inside = 1;
    for (int k = 0; k < 3; ++k) inside = inside && b[k] >= box[k] && b[k + 3] <= box[k + 3];
    if (inside && UF_OBJ_set_name(f, name) == 0) ++named;
  }
  UF_MODL_delete_list(&faces);
  return named;
}

KX_EXPORT void ufusr_name_pockets(char *, int *retcode, int) {
  UF_initialize();
  const char *path = getenv("KX_SCENE_REGIONS");
  tag_t insert = NULL_TAG;
  UF_OBJ_cycle_by_name("INSERT", &insert);
  FILE *in = path ? fopen(path, "r") : NULL;
  *retcode = 1;
  if (in && insert != NULL_TAG) {
    char name[32], message[96];
    double box[6];
    *retcode = 0;
    while (fscanf(in, "%31s %lf %lf %lf %lf %lf %lf", name, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5]) == 7) {
      if (name_faces_within(insert, box, name) > 0) continue;
      snprintf(message, sizeof message, "no face of INSERT lies in the box of %s", name);
      uc1601(message, 1);
      *retcode = 1;
    }
  } else {
    uc1601("no INSERT, or no regions file in KX_SCENE_REGIONS", 1);
  }
  if (in) fclose(in);
  UF_terminate();
}

KX_EXPORT void ufusr_wcs(char *, int *retcode, int) {
  UF_initialize();
  const char *text = getenv("KX_SCENE_WCS");
  double v[9];
  *retcode = 1;
  if (text && sscanf(text, "%lf %lf %lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                     &v[7], &v[8]) == 9) {
    // The matrix's rows: X, Y and their cross product Z.
    double m[9] = {v[3], v[4], v[5], v[6], v[7], v[8], v[4] * v[8] - v[5] * v[7], v[5] * v[6] - v[3] * v[8],
                   v[3] * v[7] - v[4] * v[6]};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    if (UF_CSYS_create_matrix(m, &matrix) == 0 && UF_CSYS_create_csys(v, matrix, &csys) == 0)
      *retcode = UF_CSYS_set_wcs(csys);
  }
  if (*retcode) uc1601("no frame in KX_SCENE_WCS, or it cannot be made the WCS", 1);
  UF_terminate();
}

static tag_t first_electrode(void) {
  tag_t e = NULL_TAG;
  UF_OBJ_cycle_by_name("E1", &e);
  if (e != NULL_TAG) return e;
  tag_t solids[512];
  int n = solids_of_part(solids, 512);
  for (int i = 0; i < n; ++i) {
    int found = 0;
    if (UF_ATTR_find_attribute(solids[i], UF_ATTR_any, "elec_finish_space", &found) == 0 && found) return solids[i];
  }
  return NULL_TAG;
}

KX_EXPORT void ufusr_sink(char *, int *retcode, int) {
  UF_initialize();
  tag_t e = first_electrode();
  *retcode = 1;
  if (e != NULL_TAG) {
    double down[3] = {0, 0, -1}, matrix[12];
    uf5943(down, matrix);
    int n = 1, status = 0;
    const int move = 1, keep_layer = 0, no_trace = 2;
    tag_t trace = NULL_TAG;
    uf5947(matrix, &e, &n, &move, &keep_layer, &no_trace, NULL, &trace, &status);
    *retcode = status;
  } else {
    uc1601("the part holds no electrode to sink", 1);
  }
  UF_terminate();
}

/* The part's drafting notes in the order they were made, up to room. */
static int notes_of_part(tag_t *out, int room) {
  tag_t part = UF_PART_ask_display_part();
  int n = 0;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG && n < room;
       o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o)) {
    int type = 0, sub = 0;
    UF_OBJ_ask_type_and_subtype(o, &type, &sub);
    if (sub == UF_draft_note_subtype) out[n++] = o;
  }
  return n;
}

static int first_line_is(tag_t note, const char *text) {
  int lines = 0;
  char **texts = NULL;
  if (UF_DRF_ask_note_text(note, &lines, &texts) != 0 || lines < 1) return 0;
  int same = strcmp(texts[0], text) == 0;
  UF_free_string_array(lines, texts);
  return same;
}

KX_EXPORT void ufusr_plant_text(char *, int *retcode, int) {
  UF_initialize();
  tag_t notes[4096];
  int n = notes_of_part(notes, 4096), lines = 0;
  char **first = NULL;
  *retcode = 1;
  if (n >= 2 && UF_DRF_ask_note_text(notes[0], &lines, &first) == 0 && lines >= 1) {
    for (int i = 1; i < n && *retcode; ++i) {
      double there[3], here[3];
      int hv = 0;
      if (first_line_is(notes[i], first[0]) || UF_DRF_ask_note_origin(notes[i], there, &hv) != 0) continue;
      if (UF_DRF_ask_note_origin(notes[0], here, &hv) != 0) break;
      // Half over it, as a text pushed onto its neighbour lies; one laid
      // exactly on the other is a case of its own (the reader may take
      // both for one word).
      there[0] += 1.5;
      there[1] += 0.8;
      *retcode = UF_DRF_set_origin(notes[0], there);
    }
    UF_free_string_array(lines, first);
  }
  if (*retcode) uc1601("the part holds no two notes of different texts", 1);
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }
