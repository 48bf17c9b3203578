/* Engraving fill: takes the engraved number off electrodes by filling it.
   Each face of a picked electrode that carries an engraving marker gets a
   0.5 thick slab under its outer boundary, united with the electrode, which
   closes the engraved pockets; the face's markers then go.

   Entry points: ufsta (the host's start-up entry; no ufusr),
   ufusr_ask_unload (unload at once). Reads and writes no file. */
#define UF_CALL_SOURCE "engrave_pocket_fill"

#include <string.h>

#include "kx_win.h"
#include "my_func.h"
#include "touch_datum.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define PICK_PROMPT "请选择电极, 可以一次选多个."
#define NO_PART_TEXT "目前没有零件打开,请打开零件后再用此功能!"
#define FILL_FAILED_TEXT "高亮显示的电极不能构建拉伸体!"
/* The slab reaches this far from the face into the electrode (part units). */
#define FILL_DEPTH_TEXT "0.500000"

static const char *const kMarkers[] = {"ELEC_SIDE_KZ_FACE", "ELEC_TOP_KZ_FACE"};

static int is_marked(tag_t face) {
  char text[FRAME_ATTR_TEXT_BUFSIZE];
  for (const char *title : kMarkers)
    if (read_obj_string_att(face, title, text)) return 1;
  return 0;
}

/* The edges of the face's last outer loop, as a new list (the caller
   deletes it), or NULL when the face has none. */
static uf_list_p_t outer_loop_edges(tag_t face) {
  uf_loop_p_t loops = NULL;
  if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) return NULL;
  int count = 0;
  UF_CALL(UF_MODL_ask_loop_list_count(loops, &count));
  uf_list_p_t outer = NULL;
  for (int i = 0; i < count; ++i) {
    int type = 0;
    uf_list_p_t edges = NULL;
    if (UF_CALL(UF_MODL_ask_loop_list_item(loops, i, &type, &edges)) == 0 && type == 1) outer = edges;
  }
  uf_list_p_t copy = NULL;
  if (outer != NULL && UF_CALL(UF_MODL_create_list(&copy)) == 0) {
    int n = 0;
    UF_CALL(UF_MODL_ask_list_count(outer, &n));
    for (int i = 0; i < n; ++i) {
      tag_t edge = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(outer, i, &edge)) == 0) UF_CALL(UF_MODL_put_list_item(copy, edge));
    }
  }
  UF_MODL_delete_loop_list(&loops);
  return copy;
}

/* Fills under one marked face. 1 when the slab was united with the
   electrode; 0 when it could not be made or united (the markers then stay,
   so that the fill can be tried again). */
static int fill_face(tag_t electrode, tag_t face) {
  uf_list_p_t edges = outer_loop_edges(face);
  if (edges == NULL) return 0;
  int type = 0, norm_dir = 0;
  double point[3], dir[3], box[6], radius = 0, rad_data = 0;
  int ok = UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) == 0;
  uf_list_p_t features = NULL;
  if (ok) {
    double inward[3] = {-dir[0], -dir[1], -dir[2]};
    char start[] = "0", end[] = FILL_DEPTH_TEXT, taper[] = "0";
    char *limits[2] = {start, end};
    ok = UF_CALL(UF_MODL_create_extruded(edges, taper, limits, point, inward, UF_NULLSIGN, &features)) == 0;
  }
  UF_MODL_delete_list(&edges);
  tag_t feature = NULL_TAG, slab = NULL_TAG;
  if (ok) ok = UF_CALL(UF_MODL_ask_list_item(features, 0, &feature)) == 0;
  if (ok) ok = UF_CALL(UF_MODL_ask_feat_body(feature, &slab)) == 0;
  if (ok) ok = UF_CALL(UF_MODL_unite_bodies(electrode, slab)) == 0;
  if (!ok) {
    if (slab != NULL_TAG) UF_CALL(UF_OBJ_delete_object(slab));
    /* A slab made but not found by its body goes with its features. */
    else if (features != NULL) UF_CALL(UF_MODL_delete_feature(features));
  }
  if (features != NULL) UF_MODL_delete_list(&features);
  if (!ok) {
    UF_CALL(UF_DISP_set_highlight(electrode, 1));
    MY_show_message(FILL_FAILED_TEXT);
    return 0;
  }
  for (const char *title : kMarkers) delete_obj_string_att(face, title);
  return 1;
}

/* The faces are listed once, before the first fill; a listed face that an
   earlier fill of the same electrode took away is passed over. */
static void fill_electrode(tag_t electrode) {
  tag_t *faces = NULL;
  int count = 0;
  if (!ask_body_face_array(SOURCE, electrode, &faces, &count)) return;
  for (int i = 0; i < count; ++i) {
    tag_t body = NULL_TAG;
    if (UF_MODL_ask_face_body(faces[i], &body) != 0 || body != electrode) continue;
    if (is_marked(faces[i])) fill_face(electrode, faces[i]);
  }
  if (faces != NULL) UF_free(faces);
}

static void run(void) {
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(NO_PART_TEXT);
    return;
  }
  if (!restrict_nx_versio()) return;
  tag_t *electrodes = NULL;
  int count = 0;
  if (!select_solids_by_class(&electrodes, &count, PICK_PROMPT)) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "engrave_pocket_fill", &mark));
  for (int i = 0; i < count; ++i) fill_electrode(electrodes[i]);
  if (electrodes != NULL) UF_free(electrodes);
}

KX_EXPORT void ufsta(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  UF_CALL(UF_terminate());
}
