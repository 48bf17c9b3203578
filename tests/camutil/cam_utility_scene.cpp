/* A test-only command that programs the electrodes the workflow made (bodies
   named E1, E2, ... E9) through the host's CAM calls, as the shop's
   programmes look when the CAM utilities meet them:
     the set-up from D:\kx_conf\cam_kx\TT.prt (types added when missing);
     MCS_KX_0 under the geometry root at the top centre of the first
       electrode (absolute axes), clearance plane 10 above it;
     per electrode WORKPIECE_En under it with the electrode as part geometry;
     tools D12 (number 1), R5 (number 2) and D10R1 (number 3) of
       kx_tool_template, each with the template's holder section;
     per electrode a programme group En holding En-R01 (cavity milling with
       D12, part stock 0.15), En-F01 (fixed contour with R5) and En-F02
       (z-level with D10R1), all in the electrode's workpiece.
   Without electrodes it writes "no electrode" to the listing window and
   changes nothing. Every failed call is written to the listing window.
   ufusr_generate: generates every programme group of the electrodes.
   ufusr_e1_paths: programs as ufusr, then generates E1-F01's path only.
   ufusr_layers: programs as ufusr, then puts E1 on layer 11 and E2 on
     layer 12 and makes layer 11 invisible.
   ufusr_single_solid: names the part's only solid E1 (a model read from a
     file), then programs it as ufusr. */
#include <stdio.h>
#include <string.h>

#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_ui.h"

#define CAM_SCENE_NAME "cam_utility_scene"
#include "../fixtures/cam_scene_steps.hpp"

static tag_t named_body(const char *name) {
  for (tag_t o = NULL_TAG;;) {
    if (UF_OBJ_cycle_by_name(name, &o) != 0 || o == NULL_TAG) return NULL_TAG;
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
    if (type == UF_solid_type && subtype == 0) return o;
  }
}

/* An operation of the electrode's programme: a roughing one (-R01) leaves
   0.15 part stock; no IS_KX_AUTO_OPER mark, unlike the scene steps' operation. */
static void shop_operation(const char *subtype, const char *name, tag_t program, tag_t workpiece, tag_t cutter) {
  tag_t op = NULL_TAG;
  if (!ok(UF_OPER_create("TT", subtype, &op), subtype)) return;
  ok(UF_OBJ_set_name(op, name), name);
  ok(UF_NCGROUP_accept_member(program, op), name);
  ok(UF_NCGROUP_accept_member(workpiece, op), name);
  ok(UF_NCGROUP_accept_member(cutter, op), name);
  if (strstr(name, "-R01")) ok(UF_PARAM_set_double_value(op, UF_PARAM_STOCK_PART, 0.15), "part stock");
}

static void program(tag_t first) {
  double box[6];
  if (!ok(UF_MODL_ask_bounding_box(first, box), "electrode box")) return;
  tag_t program_root = NULL_TAG, geom_root = NULL_TAG, mct_root = NULL_TAG;
  if (cam_scene_setup(&program_root, &geom_root, &mct_root) == NULL_TAG) return;

  tag_t mcs = group_under(UF_NCGEOM_create, "TT", "MCS", geom_root, "MCS_KX_0");
  double origin[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, box[5]};
  double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  ok(UF_CSYS_create_matrix(axes, &matrix), "matrix");
  ok(UF_CSYS_create_temp_csys(origin, matrix, &csys), "coordinate system");
  ok(UF_PARAM_set_tag_value(mcs, UF_PARAM_MCS, csys), "MCS");
  double point[3] = {origin[0], origin[1], box[5] + 10}, normal[3] = {0, 0, 1};
  ok(UF_CAM_set_clear_plane_data(mcs, point, normal), "clearance plane");

  tag_t d12 = tool(mct_root, "D12", 1);
  tag_t r5 = tool(mct_root, "R5", 2);
  tag_t d10r1 = tool(mct_root, "D10R1", 3);
  for (int n = 1; n <= 9; ++n) {
    char name[16], wp[32], op[32];
    snprintf(name, sizeof name, "E%d", n);
    tag_t elec = named_body(name);
    if (elec == NULL_TAG) continue;
    snprintf(wp, sizeof wp, "WORKPIECE_%s", name);
    tag_t workpiece = group_under(UF_NCGEOM_create, "TT", "WORKPIECE_KX", mcs, wp);
    ok(UF_CAMGEOM_append_items(workpiece, UF_CAM_part, 1, &elec, NULL), "part geometry");
    double offsets[6] = {1, 1, 1, 1, 0.5, 0};
    ok(UF_CAM_set_auto_blank(workpiece, UF_CAM_auto_block_type, offsets), "automatic blank");
    tag_t group = group_under(UF_NCPROG_create, "TT", "PROGRAM", program_root, name);
    snprintf(op, sizeof op, "%s-R01", name);
    shop_operation("CAVITY_MILL", op, group, workpiece, d12);
    snprintf(op, sizeof op, "%s-F01", name);
    shop_operation("FIXED_CONTOUR", op, group, workpiece, r5);
    snprintf(op, sizeof op, "%s-F02", name);
    shop_operation("ZLEVEL_PROFILE", op, group, workpiece, d10r1);
  }
}

KX_EXPORT void ufusr(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  *retcode = 0;
  if (UF_initialize() != 0) return;
  UF_UI_open_listing_window();
  tag_t first = named_body("E1");
  if (first == NULL_TAG)
    UF_UI_write_listing_window("no electrode\n");
  else
    program(first);
  if (failed) *retcode = 1;
  UF_terminate();
}

KX_EXPORT void ufusr_generate(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  *retcode = 0;
  if (UF_initialize() != 0) return;
  for (int n = 1; n <= 9; ++n) {
    char name[16];
    snprintf(name, sizeof name, "E%d", n);
    for (tag_t g = NULL_TAG;;) {
      if (UF_OBJ_cycle_by_name(name, &g) != 0 || g == NULL_TAG) break;
      int type = 0, subtype = 0;
      UF_OBJ_ask_type_and_subtype(g, &type, &subtype);
      if (type != UF_machining_task_type) continue;
      logical generated = FALSE;
      ok(UF_PARAM_generate(g, &generated), name);
      break;
    }
  }
  if (failed) *retcode = 1;
  UF_terminate();
}

KX_EXPORT void ufusr_e1_paths(char *param, int *retcode, int len) {
  ufusr(param, retcode, len);
  if (*retcode != 0 || UF_initialize() != 0) return;
  tag_t oper = NULL_TAG;
  UF_OBJ_cycle_by_name("E1-F01", &oper);
  logical generated = FALSE;
  if (oper == NULL_TAG || !ok(UF_PARAM_generate(oper, &generated), "E1-F01")) *retcode = 1;
  UF_terminate();
}

KX_EXPORT void ufusr_layers(char *param, int *retcode, int len) {
  ufusr(param, retcode, len);
  if (*retcode != 0 || UF_initialize() != 0) return;
  tag_t e1 = named_body("E1"), e2 = named_body("E2");
  if (e1 == NULL_TAG || e2 == NULL_TAG || !ok(UF_OBJ_set_layer(e1, 11), "E1 to layer 11") ||
      !ok(UF_OBJ_set_layer(e2, 12), "E2 to layer 12") ||
      !ok(UF_LAYER_set_status(11, UF_LAYER_INACTIVE_LAYER), "layer 11 hidden"))
    *retcode = 1;
  UF_terminate();
}

KX_EXPORT void ufusr_single_solid(char *param, int *retcode, int len) {
  *retcode = 1;
  if (UF_initialize() != 0) return;
  tag_t part = UF_PART_ask_display_part(), only = NULL_TAG;
  int solids = 0;
  for (tag_t body = NULL_TAG;;) {
    body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body);
    if (body == NULL_TAG) break;
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(body, &type, &subtype);
    if (subtype != UF_solid_body_subtype) continue;
    only = body;
    ++solids;
  }
  int named = solids == 1 && ok(UF_OBJ_set_name(only, "E1"), "name E1");
  if (solids != 1) UF_UI_write_listing_window("cam_utility_scene: not one solid\n");
  UF_terminate();
  if (named) ufusr(param, retcode, len);
}

/* ufusr_long_name: the scene with E1-F01 renamed E1_F01_CAVITY_FINISH_PASS,
   a 25-character name as real operation names are. */
KX_EXPORT void ufusr_long_name(char *param, int *retcode, int len) {
  ufusr(param, retcode, len);
  if (*retcode != 0 || UF_initialize() != 0) return;
  tag_t oper = NULL_TAG;
  UF_OBJ_cycle_by_name("E1-F01", &oper);
  if (oper == NULL_TAG || !ok(UF_OBJ_set_name(oper, "E1_F01_CAVITY_FINISH_PASS"), "rename E1-F01")) *retcode = 1;
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 2; }
