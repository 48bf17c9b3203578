/* A test-only command that makes a small mould assembly for lettering in
   component mode (run with the configuration folder given):
     D:\kx_conf\temp\LETTER_INSERT.prt  the insert, a block 60 x 40 x 20 at
                                        the origin named LETTER_INSERT;
     the display part                   a plate MOULD_PLATE 300 x 200 x 30
                                        under z 0, and the insert placed at
                                        (200, 100, 0) turned a quarter about
                                        Z (its X along the absolute +Y), so
                                        that its top face's middle is at
                                        (180, 130, 20) in the assembly.
   The insert is made in the display part, written to its file and deleted
   there before it is added as a component; the part keeps its views.

   ufusr_regenerate, on a part with a CAM set-up (a saved assembly read
   back): generates every operation again and writes to the listing window,
   for each, the generation's code, its motion count and extents, and
   whether the new path is the one the part had stored, motion for motion. */
#include <math.h>
#include <stdio.h>

#include <vector>

#include "fixture_blocks.h"
#include "uf.h"
#include "kx_path.h"
#include "uf_assem.h"
#include "uf_cam.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_view.h"

#define LETTER_INSERT_FILE "D:\\kx_conf\\temp\\LETTER_INSERT.prt"

static int make_assembly(void) {
  tag_t insert = fixture_block_at(0, 0, 0, 60, 40, 20, "LETTER_INSERT");
  if (insert == NULL_TAG) return 1;
  if (UF_PART_export(LETTER_INSERT_FILE, 1, &insert) != 0) return 2;
  if (UF_OBJ_delete_object(insert) != 0) return 3;
  if (fixture_block_at(0, 0, -30, 300, 200, 30, "MOULD_PLATE") == NULL_TAG) return 4;
  double origin[3] = {200, 100, 0}, quarter[6] = {0, 1, 0, -1, 0, 0};
  tag_t instance = NULL_TAG;
  UF_PART_load_status_t status;
  int rc = UF_ASSEM_add_part_to_assembly(UF_PART_ask_display_part(), LETTER_INSERT_FILE, NULL, NULL, origin, quarter,
                                         -1, &instance, &status);
  UF_PART_free_load_status(&status);
  if (rc != 0) return 5;
  /* the part's views and layout, as a part that has been shown holds them */
  tag_t view = NULL_TAG;
  return UF_VIEW_ask_work_view(&view) == 0 ? 0 : 6;
}

KX_EXPORT void ufusr(char *, int *retcod, int) {
  if (UF_initialize() != 0) return;
  int step = make_assembly();
  if (step != 0) {
    char message[64];
    snprintf(message, sizeof message, "the lettering assembly failed at step %d", step);
    uc1601(message, 1);
  }
  if (retcod) *retcod = step;
  UF_terminate();
}

static std::vector<KX_PATH_motion_t> stored_motions(tag_t oper) {
  int n = 0;
  std::vector<KX_PATH_motion_t> out;
  if (KX_PATH_ask_motion_count(oper, &n) != 0) return out;
  out.resize((size_t)n);
  for (int i = 0; i < n; ++i)
    if (KX_PATH_ask_motion(oper, i, &out[(size_t)i]) != 0) return {};
  return out;
}

static bool same_motions(const std::vector<KX_PATH_motion_t> &a, const std::vector<KX_PATH_motion_t> &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind) return false;
    for (int k = 0; k < 3; ++k)
      if (fabs(a[i].end[k] - b[i].end[k]) > 1e-9) return false;
  }
  return true;
}

/* The part geometry of the operation's geometry group: each entity, an
   object occurrence shown with the name of the body it stands for. */
static void list_part_geometry(tag_t oper) {
  tag_t group = NULL_TAG;
  int items = 0;
  tag_t *item = NULL;
  char line[512];
  if (UF_OPER_ask_geom_group(oper, &group) != 0 || UF_CAMGEOM_ask_items(group, UF_CAM_part, &items, &item) != 0) {
    UF_UI_write_listing_window("  part geometry: not read\n");
    return;
  }
  int shown = 0;
  for (int i = 0; i < items; ++i) {
    int n = 0;
    tag_t *entities = NULL;
    if (UF_CAMGEOM_ask_collector_items(item[i], &n, &entities) != 0) continue;
    for (int k = 0; k < n; ++k, ++shown) {
      char body[UF_OBJ_NAME_BUFSIZE] = "";
      int occurrence = UF_ASSEM_is_occurrence(entities[k]);
      UF_OBJ_ask_name(occurrence ? UF_ASSEM_ask_prototype_of_occ(entities[k]) : entities[k], body);
      snprintf(line, sizeof line, "  part geometry: %s body %s\n", occurrence ? "an occurrence of the component's" : "the part's", body);
      UF_UI_write_listing_window(line);
    }
    UF_free(entities);
  }
  UF_free(item);
  if (shown == 0) UF_UI_write_listing_window("  part geometry: none\n");
}

static void regenerate(tag_t oper) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  UF_OBJ_ask_name(oper, name);
  list_part_geometry(oper);
  std::vector<KX_PATH_motion_t> before = stored_motions(oper);
  logical generated = FALSE;
  int code = UF_PARAM_generate(oper, &generated);
  std::vector<KX_PATH_motion_t> after = stored_motions(oper);
  KX_PATH_figures_t f;
  char line[512];
  if (code == 0 && KX_PATH_ask_figures(oper, &f) == 0)
    snprintf(line, sizeof line, "%s: generated, %zu motions, (%.3f, %.3f, %.3f)-(%.3f, %.3f, %.3f), %s\n", name,
             after.size(), f.min[0], f.min[1], f.min[2], f.max[0], f.max[1], f.max[2],
             same_motions(before, after) ? "the stored path again" : "a path other than the stored one");
  else
    snprintf(line, sizeof line, "%s: not generated (code %d), %zu motions stored before\n", name, code, before.size());
  UF_UI_write_listing_window(line);
}

KX_EXPORT void ufusr_regenerate(char *, int *retcod, int) {
  if (UF_initialize() != 0) return;
  UF_UI_open_listing_window();
  tag_t part = UF_PART_ask_display_part(), oper = NULL_TAG;
  int count = 0;
  while ((oper = UF_OBJ_cycle_objs_in_part(part, UF_machining_operation_type, oper)) != NULL_TAG) {
    regenerate(oper);
    ++count;
  }
  if (count == 0) UF_UI_write_listing_window("no operation\n");
  if (retcod) *retcod = 0;
  UF_terminate();
}
