/* lifter_incline_face: marks the slope face of a lifter (integer
   XD_SLOPE_PLANE = 1 on the face, SOLID_HAVE_XD_SLOPE_PLANE = 1 on the
   lifter), shows the marks of the visible solids and deletes them. An old
   slope mark goes only when the user agrees and the new face is planar, so
   a refused face leaves the lifter as it was.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's). Reads and writes
   no file. */
#define UF_CALL_SOURCE "lifter_incline_face"

#include <string.h>
#include <stdlib.h>

#include "elec_base_module.h"
#include "moves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_undo.h"

#define SOLID_MARK "SOLID_HAVE_XD_SLOPE_PLANE"
#define FACE_MARK "XD_SLOPE_PLANE"

/* What one run holds; run_reset() makes it as a run starts. */
typedef struct incline_face_run {
  datum_highlights highlights;
} incline_face_run;
static incline_face_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

static int has_face_mark(tag_t face) {
  int value = 0;
  return read_obj_int_att(face, FACE_MARK, &value);
}

/* One lifter of the set mode: its first picked face. */
typedef struct slope_entry {
  tag_t face;
  tag_t solid;
} slope_entry;

/* Asks for each old slope face of the solid whether it may go; 1 when
   every answer was yes (or there was none). */
static int old_marks_may_go(tag_t solid) {
  tag_t *faces = NULL;
  int count = 0, agreed = 1;
  if (!body_face_array(solid, &faces, &count)) return 1;
  for (int f = 0; f < count && agreed; ++f) {
    if (!has_face_mark(faces[f])) continue;
    UF_CALL(UF_DISP_set_highlight(faces[f], 1));
    agreed = MY_ask_yes_back_no("实体已经有了斜顶斜度面属性, 删除旧属性后继续吗?");
    UF_DISP_set_highlight(faces[f], 0);
  }
  free(faces);
  return agreed;
}

/* 0 when the faces cannot be listed or a removal is refused (reported). */
static int clear_face_marks(tag_t solid) {
  tag_t *faces = NULL;
  int count = 0;
  if (!body_face_array(solid, &faces, &count)) return 0;
  int cleared = 1;
  for (int f = 0; f < count && cleared; ++f)
    if (has_face_mark(faces[f])) {
      cleared = delete_obj_int_att(faces[f], FACE_MARK);
      UF_DISP_set_highlight(faces[f], 0);
    }
  free(faces);
  return cleared;
}

/* The solid's one slope face: the old marks gone, the new ones written, or
   (a refusal, reported and said) the solid as it was; 0 then. */
static int mark_slope_face(const slope_entry *entry) {
  int mark = 0;
  if (!datum_change_begin(&mark)) return 0;
  int whole = clear_face_marks(entry->solid) && MY_set_obj_int_attr(entry->face, FACE_MARK, 1) &&
              MY_set_obj_int_attr(entry->solid, SOLID_MARK, 1);
  return datum_change_end(mark, whole);
}

static void set_mode(void) {
  tag_t *picked = NULL;
  int count = 0;
  if (!MY_select_faces(&picked, &count, "请选择要设定斜顶的斜度面.") || count == 0) {
    if (picked != NULL) UF_free(picked);
    return;
  }
  slope_entry *entries = (slope_entry *)calloc((size_t)count, sizeof(slope_entry));
  int entry_count = 0, dropped = 0;
  for (int i = 0; i < count && entries != NULL; ++i) {
    tag_t solid = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_face_body(picked[i], &solid)) != 0 || solid == NULL_TAG) continue;
    int known = 0;
    for (int e = 0; e < entry_count; ++e) known |= entries[e].solid == solid;
    if (known) {
      dropped = 1;
      continue;
    }
    entries[entry_count].face = picked[i];
    entries[entry_count].solid = solid;
    ++entry_count;
  }
  UF_free(picked);
  if (dropped) MY_show_message("有选择的多个面中指向同一个实体, 将用第一个选择的面设定!");
  for (int e = 0; e < entry_count; ++e) {
    int face_type = 0;
    UF_CALL(UF_MODL_ask_face_type(entries[e].face, &face_type));
    if (face_type != UF_MODL_PLANAR_FACE) {
      UF_CALL(UF_DISP_set_highlight(entries[e].face, 1));
      MY_show_message("所选的面不是平面类型，该面将不设定斜顶斜度面!");
      continue;
    }
    if (!old_marks_may_go(entries[e].solid) || !mark_slope_face(&entries[e])) break;
  }
  free(entries);
}

static void look_mode(void) {
  tag_t *solids = NULL;
  int count = 0, found = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return;
  for (int s = 0; s < count; ++s) {
    tag_t *faces = NULL;
    int face_count = 0;
    if (!body_face_array(solids[s], &faces, &face_count)) continue;
    for (int f = 0; f < face_count; ++f)
      if (has_face_mark(faces[f])) {
        if (!datum_highlight(&s_run.highlights, faces[f])) UF_CALL(UF_DISP_set_highlight(faces[f], 1));
        found = 1;
      }
    free(faces);
  }
  if (solids != NULL) UF_free(solids);
  if (!found) MY_show_message("所选的实体没有“斜顶斜度面”属性!");
}

static void delete_mode(void) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, "请选择有斜顶斜度面属性的实体.")) return;
  int mark = 0, whole = datum_change_begin(&mark);
  for (int s = 0; s < count && whole; ++s) whole = clear_face_marks(solids[s]) && delete_obj_int_att(solids[s], SOLID_MARK);
  if (mark != 0) datum_change_end(mark, whole);
  if (solids != NULL) UF_free(solids);
  datum_unhighlight_all(&s_run.highlights);
}

static void run(void) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  if (!restrict_nx_versio()) return;
  const char *const items[3] = {"设定斜顶斜度面", "查看斜顶斜度面", "删除斜顶斜度面"};
  const datum_mode_fn modes[3] = {set_mode, look_mode, delete_mode};
  run_datum_menu("斜顶斜度面", items, modes);
  datum_unhighlight_all(&s_run.highlights);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run_reset();
  run();
  UF_CALL(UF_terminate());
}
