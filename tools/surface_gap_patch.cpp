/* Fill the holes of picked faces: for every hole of a face, a sheet on the
   face's own surface that exactly covers it. Each hole has its own undo mark.
   Repeats face after face until the pick is cancelled.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\lang\surface_gap_patch.txt. Writes no file. */
#define UF_CALL_SOURCE "surface_gap_patch"

#include "my_func.h"
#include "geomlib.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\surface_gap_patch.txt"

/* ufus_01: the face's prompt; 02 (no memory) and 03 (a patch cannot be
   trimmed) are read when needed. */
static const char *const kKeys[] = {"ufus_01:"};
static char s_texts[1][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 1, s_texts, 0};

enum patch_result { PATCH_NEXT_HOLE, PATCH_STOP_FACE, PATCH_END_COMMAND };

/* A point on the sheet's outer boundary: the first vertex of its first edge
   that has one, else the middle of its first edge. */
static int boundary_point(tag_t sheet, double point[3]) {
  uf_list_p_t edges = NULL;
  int count = 0, found = 0;
  if (UF_CALL(UF_MODL_ask_body_edges(sheet, &edges)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(edges, &count));
  for (int i = 0; i < count && !found; ++i) {
    tag_t edge = NULL_TAG;
    double a[3], b[3];
    int vertices = 0;
    UF_CALL(UF_MODL_ask_list_item(edges, i, &edge));
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &vertices)) == 0 && vertices > 0) {
      for (int k = 0; k < 3; ++k) point[k] = a[k];
      found = 1;
    }
  }
  if (!found && count > 0) {
    tag_t first = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(edges, 0, &first));
    found = ask_edge_mid_point(first, point);
  }
  UF_MODL_delete_list(&edges);
  return found;
}

/* One patch over the hole bounded by the edges. */
static enum patch_result patch_hole(tag_t face, uf_list_p_t hole_edges) {
  // an enlargement whose sheet cannot be found goes back to the mark: without it none is made
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return PATCH_NEXT_HOLE;
  // The face's whole surface over its parameter box, without its holes.
  char zero[] = "0";
  char *sizes[4] = {zero, zero, zero, zero};
  tag_t feature = NULL_TAG, sheet = NULL_TAG;
  if (UF_CALL(UF_MODL_create_enlarge(face, 1, sizes, 0.005, &feature)) != 0) return PATCH_NEXT_HOLE;
  UF_CALL(UF_MODL_ask_feat_body(feature, &sheet));
  double region[3];
  if (sheet == NULL_TAG || !boundary_point(sheet, region)) {
    // Untrimmed, the sheet covers the whole face instead of the hole.
    if (sheet != NULL_TAG) UF_CALL(UF_OBJ_delete_object(sheet));
    else UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    return PATCH_NEXT_HOLE;
  }
  int count = 0, code = 0;
  UF_CALL(UF_MODL_ask_list_count(hole_edges, &count));
  tag_t *edges = count > 0 ? (tag_t *)UF_allocate_memory(count * sizeof(tag_t), &code) : NULL;
  if (edges == NULL) {
    UF_CALL(UF_OBJ_delete_object(sheet));
    return MY_show_catalogue_text("ufus_02:", CATALOGUE) ? PATCH_STOP_FACE : PATCH_END_COMMAND;
  }
  for (int i = 0; i < count; ++i) UF_CALL(UF_MODL_ask_list_item(hole_edges, i, &edges[i]));
  UF_MODL_vector_t along = {FALSE, UF_MODL_VECTOR_FACE_NORMAL, face, {0, 0, 0}, 1.0};
  tag_t trimmed = NULL_TAG;
  code = UF_CALL(UF_MODL_create_trimmed_sheet(sheet, count, edges, &along, 1, 1, region, 0.01, &trimmed));
  UF_free(edges);
  if (code != 0) {
    UF_CALL(UF_OBJ_delete_object(sheet));
    return MY_show_catalogue_text("ufus_03:", CATALOGUE) ? PATCH_STOP_FACE : PATCH_END_COMMAND;
  }
  strip_parameters(&sheet, 1, 1);
  return PATCH_NEXT_HOLE;
}

/* Patches every hole of the face; 0 ends the command. */
static int patch_face_holes(tag_t face) {
  uf_loop_p_t loops = NULL;
  enum patch_result result = PATCH_NEXT_HOLE;
  if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) return 1;
  for (uf_loop_p_t l = loops; l != NULL && result == PATCH_NEXT_HOLE; l = l->next)
    if (l->type == UF_MODL_LOOP_HOLE) result = patch_hole(face, l->edge_list);
  UF_CALL(UF_MODL_delete_loop_list(&loops));
  return result != PATCH_END_COMMAND;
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
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
  } else if (restrict_nx_versio() && MY_lang_block_read(&s_block)) {
    tag_t face = NULL_TAG;
    while (MY_select_single_face(&face, s_texts[0]) && patch_face_holes(face)) {
    }
  }
  show_fail_status(UF_terminate());
}
