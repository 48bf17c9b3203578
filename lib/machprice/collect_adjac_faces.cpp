/* A region of faces grown from a seed over shared edges. */
#define UF_CALL_SOURCE "machprice"

#include "collect_adjac_faces.h"

#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_ui.h"

static int holds(const tag_t *faces, int count, tag_t face) {
  for (int i = 0; i < count; ++i)
    if (faces[i] == face) return 1;
  return 0;
}

static int append_face(tag_t face, tag_t **faces, int *count) {
  int error = 0;
  tag_t *grown = (tag_t *)UF_reallocate_memory(*faces, (unsigned int)(sizeof(tag_t) * (size_t)(*count + 1)), &error);
  if (grown == NULL || error != 0) {
    uc1601("无法分配面内存, 可能是内存不够的原因.", 1);
    return 0;
  }
  grown[(*count)++] = face;
  *faces = grown;
  return 1;
}

int collect_adjac_faces_recursive(tag_t base_face, tag_t seed, const tag_t *stop_faces, int stop_count,
                                  tag_t **faces, int *count) {
  uf_list_p_t neighbours = NULL;
  // A neighbour that cannot be read (reported) could lead on to the rest of
  // the region: a region short of it is no region, so the collection fails.
  if (UF_CALL(UF_MODL_ask_adjac_faces(seed, &neighbours)) != 0) return 0;
  int n = 0, ok = 1;
  UF_CALL(UF_MODL_ask_list_count(neighbours, &n));
  for (int i = 0; i < n && ok; ++i) {
    tag_t face = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(neighbours, i, &face)) != 0) {
      ok = 0;
      break;
    }
    if (face == base_face || holds(*faces, *count, face)) continue;
    if (!append_face(face, faces, count)) {
      ok = 0;
      break;
    }
    if (holds(stop_faces, stop_count, face)) break;
    ok = collect_adjac_faces_recursive(base_face, face, stop_faces, stop_count, faces, count);
  }
  UF_MODL_delete_list(&neighbours);
  return ok;
}
