/* Touch-off faces on the part: the one-by-one face picking, the datum of
   picked faces, the faces of a body, and the highlight register. */
#include <stdio.h>
#include <string.h>

#include "my_func.h"
#include "touch_datum.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"

// Collects touch-off faces from the user and computes a datum from faces on the part.
// pick_touch_faces checks each new face against those already accepted and returns tags only;
// get_tilt_elec_edm_poin evaluates the tags it is given afresh and leaves the axis rule to
// touch_datum_from_faces. The highlight register is separate from the picking, which removes its
// own highlights.
#define PLANAR_FACE 22

// The host's list is copied to an array and deleted on each path once it has been obtained. A body
// with no faces returns 1 with a NULL array and count 0, so the caller must test the count.
int ask_body_face_array(const char *source, tag_t body, tag_t **faces, int *count) {
  *faces = NULL;
  *count = 0;
  uf_list_p_t list = NULL;
  if (UF_CALL_AS(source, UF_MODL_ask_body_faces(body, &list)) != 0) return 0;
  int n = 0;
  UF_CALL_AS(source, UF_MODL_ask_list_count(list, &n));
  int memory_error = 0;
  tag_t *array = n > 0 ? (tag_t *)UF_allocate_memory((unsigned)(n * sizeof(tag_t)), &memory_error) : NULL;
  if (n > 0 && array == NULL) {
    UF_MODL_delete_list(&list);
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    // Set first so that an item that cannot be read stays NULL_TAG instead of uninitialised
    // memory; it still counts.
    array[i] = NULL_TAG;
    UF_CALL_AS(source, UF_MODL_ask_list_item(list, i, &array[i]));
  }
  UF_MODL_delete_list(&list);
  *faces = array;
  *count = n;
  return 1;
}

/* The face's value point: the first vertex of its first edge with two
   vertices; edges with one vertex give theirs and the visit goes on; the
   mid point when the face has no vertex. */
static void face_value_point(const char *source, tag_t face, const double mid[3], double out[3]) {
  // The mid point is stored first, so the early return and a face without vertices both leave a
  // usable value.
  memcpy(out, mid, 3 * sizeof(double));
  uf_list_p_t edges = NULL;
  if (UF_CALL_AS(source, UF_MODL_ask_face_edges(face, &edges)) != 0) return;
  int n = 0;
  UF_CALL_AS(source, UF_MODL_ask_list_count(edges, &n));
  for (int i = 0; i < n; ++i) {
    tag_t edge = NULL_TAG;
    if (UF_CALL_AS(source, UF_MODL_ask_list_item(edges, i, &edge)) != 0) continue;
    double p1[3], p2[3];
    int vertices = 0;
    if (UF_CALL_AS(source, UF_MODL_ask_edge_verts(edge, p1, p2, &vertices)) != 0) continue;
    // A single vertex is only provisional: a later edge with two vertices overwrites it, and if
    // none has two, the last single vertex stays.
    if (vertices >= 1) memcpy(out, p1, sizeof p1);
    if (vertices == 2) break;
  }
  UF_MODL_delete_list(&edges);
}

int get_tilt_elec_edm_poin(const char *source, const char *catalogue, const tag_t *faces, int count,
                           double datum[3]) {
  touch_face_eval evals[TOUCH_MAX_FACES];
  // Keeps the loop inside evals; faces after the fifth are ignored.
  if (count > TOUCH_MAX_FACES) count = TOUCH_MAX_FACES;
  for (int i = 0; i < count; ++i) {
    double mid[3];
    if (!MY_ask_face_mid_point_normal(faces[i], mid, evals[i].normal)) {
      MY_show_catalogue_text("get_tilt_elec_edm_poin_01:", catalogue);
      return 0;
    }
    face_value_point(source, faces[i], mid, evals[i].value);
  }
  int result = touch_datum_from_faces(evals, count, datum);
  if (result == TOUCH_DATUM_OK) return 1;
  char key[40];
  // Key 01 is taken by the evaluation failure, so the axis results move up by one:
  // TOUCH_DATUM_NO_Y is 2 and shows text 03. The datum is not written in this case.
  snprintf(key, sizeof key, "get_tilt_elec_edm_poin_%02d:", result + 1);
  MY_show_catalogue_text(key, catalogue);
  return 0;
}

static void unhighlight_faces(const char *source, const touch_faces *picked) {
  for (int i = 0; i < picked->count; ++i) UF_CALL_AS(source, UF_DISP_set_highlight(picked->faces[i], 0));
}

/* The texts the picking uses, by index: slanted_touch_plan_01: .. _09:. */
enum { PICK_BEFORE = 0, PICK_AFTER = 1, PICK_TOO_FEW = 2, PICK_NOT_PLANAR = 3, PICK_OTHER_BODY = 5,
       PICK_EVAL_FAILED = 6 };

static int read_pick_texts(const char *catalogue, char texts[9][FRAME_TEXT_BUFSIZE]) {
  for (int i = 0; i < 9; ++i) {
    // The slot at index 4 stays unfilled and must not be read from this array.
    if (i == 4) continue; /* _05: is the caller's question */
    char key[32];
    snprintf(key, sizeof key, "slanted_touch_plan_%02d:", i + 1);
    if (!read_lang_text(key, texts[i], catalogue)) return 0;
  }
  return 1;
}

int pick_touch_faces(const char *source, const char *catalogue, touch_first_face_check check, touch_faces *out) {
  char texts[9][FRAME_TEXT_BUFSIZE];
  memset(out, 0, sizeof *out);
  if (!read_pick_texts(catalogue, texts)) return 0;
  double normals[TOUCH_MAX_FACES][3];
  while (out->count < TOUCH_MAX_FACES) {
    char prompt[2 * FRAME_TEXT_BUFSIZE + 16];
    // The number shown is that of the face being sought. A refused pick leaves the count
    // unchanged, so the same number is asked for again.
    snprintf(prompt, sizeof prompt, "%s %d %s", texts[PICK_BEFORE], out->count + 1, texts[PICK_AFTER]);
    tag_t face = NULL_TAG;
    if (!MY_select_single_face(&face, prompt)) break;
    int type = 0;
    if (UF_CALL_AS(source, UF_MODL_ask_face_type(face, &type)) != 0 || type != PLANAR_FACE) {
      MY_show_message(texts[PICK_NOT_PLANAR]);
      continue;
    }
    tag_t body = NULL_TAG;
    if (UF_CALL_AS(source, UF_MODL_ask_face_body(face, &body)) != 0) continue;
    if (out->count == 0) {
      // Runs before anything is highlighted or counted, so a refusal can return at once without
      // undoing anything.
      if (check != NULL && !check(source, catalogue, body)) return 0;
      out->body = body;
    } else if (body != out->body) {
      MY_show_message(texts[PICK_OTHER_BODY]);
      continue;
    }
    double point[3], normal[3];
    if (!MY_ask_face_mid_point_normal(face, point, normal)) {
      MY_show_message(texts[PICK_EVAL_FAILED]);
      unhighlight_faces(source, out);
      out->count = 0;
      return 0;
    }
    int refused = TOUCH_PAIR_OK;
    // Compares with the accepted faces in picking order and stops at the first refusal, so one
    // message is shown for a pick.
    for (int i = 0; i < out->count && refused == TOUCH_PAIR_OK; ++i) refused = touch_pair_check(normals[i], normal);
    if (refused != TOUCH_PAIR_OK) {
      MY_show_message(texts[refused]);
      continue;
    }
    // Stored at the index the face is about to take, so normals[i] keeps belonging to faces[i].
    memcpy(normals[out->count], normal, sizeof normal);
    out->faces[out->count++] = face;
    UF_CALL_AS(source, UF_DISP_set_highlight(face, 1));
  }
  // Must come before the count is zeroed below, since it walks the faces by that count; with two
  // faces picked, both would otherwise stay highlighted.
  unhighlight_faces(source, out);
  if (out->count == 0) return 0;
  if (out->count < TOUCH_MIN_FACES) {
    MY_show_message(texts[PICK_TOO_FEW]);
    out->count = 0;
    return 0;
  }
  UF_CALL_AS(source, UF_DISP_refresh());
  return 1;
}

void highlight_register_add(const char *source, highlight_register *reg, tag_t object) {
  if (reg->count >= HIGHLIGHT_REGISTER_MAX) return;
  for (int i = 0; i < reg->count; ++i)
    if (reg->objects[i] == object) return;
  // The object is kept whether or not the highlight call succeeds. The register's count must be 0
  // before its first use.
  reg->objects[reg->count++] = object;
  UF_CALL_AS(source, UF_DISP_set_highlight(object, 1));
}

void highlight_register_clear(const char *source, highlight_register *reg) {
  for (int i = 0; i < reg->count; ++i) UF_CALL_AS(source, UF_DISP_set_highlight(reg->objects[i], 0));
  reg->count = 0;
}
