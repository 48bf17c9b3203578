/* A test-only command that adds programme groups to the set-up that
   cam_setup_scene leaves on the workflow scene's electrode blank (run after
   it), through the host's CAM calls:
     under the programme root: P1 holding E1-R01 (E1_R01_CAVITY, cavity
       milling with D12) and E1-F01 (E1_F01_CAVITY, cavity milling with R5);
       P2 holding T12 (OP_T12 with D12), T3 (OP_T3_A and OP_T3_B with R5)
       and T007 (empty);
     every operation in WORKPIECE_KX.
   Without the set-up it writes "no set-up" to the listing window and
   changes nothing. Every failed call is written to the listing window.
   ufusr_generate: generates P1's operations (their stored paths are what
   the path commands move and draw). */
#include <stdio.h>
#include <string.h>

#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_ui.h"

#define CAM_SCENE_NAME "cam_group_scene"
#include "../fixtures/cam_scene_steps.hpp"

static tag_t program_group(tag_t parent, const char *name) {
  tag_t g = NULL_TAG;
  if (!ok(UF_NCPROG_create("TT", "PROGRAM", &g), name)) return NULL_TAG;
  ok(UF_NCGROUP_accept_member(parent, g), name);
  ok(UF_OBJ_set_name(g, name), name);
  return g;
}

static void group_operation(tag_t group, const char *subtype, const char *name, const char *tool) {
  tag_t op = NULL_TAG;
  if (!ok(UF_OPER_create("TT", subtype, &op), name)) return;
  ok(UF_OBJ_set_name(op, name), name);
  ok(UF_NCGROUP_accept_member(group, op), name);
  ok(UF_NCGROUP_accept_member(named("WORKPIECE_KX"), op), name);
  ok(UF_NCGROUP_accept_member(named(tool), op), name);
}

KX_EXPORT void ufusr(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  *retcode = 0;
  if (UF_initialize() != 0) return;
  UF_UI_open_listing_window();
  tag_t setup = NULL_TAG, root = NULL_TAG;
  UF_SETUP_ask_setup(&setup);
  if (setup == NULL_TAG || named("WORKPIECE_KX") == NULL_TAG) {
    UF_UI_write_listing_window("no set-up\n");
    UF_terminate();
    return;
  }
  ok(UF_SETUP_ask_program_root(setup, &root), "programme root");
  tag_t p1 = program_group(root, "P1");
  group_operation(program_group(p1, "E1-R01"), "CAVITY_MILL", "E1_R01_CAVITY", "D12");
  group_operation(program_group(p1, "E1-F01"), "CAVITY_MILL", "E1_F01_CAVITY", "R5");
  tag_t p2 = program_group(root, "P2");
  group_operation(program_group(p2, "T12"), "PLANAR_MILL", "OP_T12", "D12");
  tag_t t3 = program_group(p2, "T3");
  group_operation(t3, "FACE_MILLING", "OP_T3_A", "R5");
  group_operation(t3, "FACE_MILLING", "OP_T3_B", "R5");
  program_group(p2, "T007");
  ok(UF_UI_ONT_refresh(), "navigator");
  if (failed) *retcode = 1;
  UF_terminate();
}

KX_EXPORT void ufusr_generate(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  *retcode = 0;
  if (UF_initialize() != 0) return;
  UF_UI_open_listing_window();
  logical generated = FALSE;
  ok(UF_PARAM_generate(named("P1"), &generated), "P1");
  if (failed) *retcode = 1;
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 2; }

/* ufusr_long_name, after ufusr: E1_F01_CAVITY renamed to a 25-character
   name, and T007 renamed to that name's first 17 characters, so that a
   command cutting the name must find another. */
KX_EXPORT void ufusr_long_name(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  *retcode = 0;
  if (UF_initialize() != 0) return;
  UF_UI_open_listing_window();
  ok(UF_OBJ_set_name(named("E1_F01_CAVITY"), "E1_F01_CAVITY_FINISH_PASS"), "long name");
  ok(UF_OBJ_set_name(named("T007"), "E1_F01_CAVITY_FIN"), "short name");
  if (failed) *retcode = 1;
  UF_terminate();
}
