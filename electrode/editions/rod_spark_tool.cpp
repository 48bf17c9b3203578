/* rod_spark_tool: the electrode of a round (cylindrical or conical) cavity in
   one run. The user picks the cavity faces; a block (the face box) is built
   round them; every picked cylinder or cone gives a long tool body on the
   picked face's own surface, and the block is intersected with the tools so
   that only the round shape inside the block is left. The electrode's end
   face is extruded, and the electrode base, spark-gap and engraving steps of
   the workflow follow on the planar face that looks along the cavity's axis.
   Entries: ufusr; ufusr___ and ufusr______ (side and top engraving of picked
   electrodes); ufusr_ask_unload (unload at once).
   Reads and writes: lang\surface_bound_block.txt, lang\outline_pull_solid.txt,
   config.def, temp\surface_bound_block_rod_spark_tool.dat (48 bytes),
   temp\outline_pull_solid.dat, and the base step's files. */
#define UF_CALL_SOURCE "rod_spark_tool"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "call_report.h"
#include "elec_base_module.h"
#include "elecrecord.h"
#include "kx_win.h"
#include "my_func.h"
#include "spark_gap_module.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define ROD_FACE_BOX_STATE_FILE "D:\\kx_conf\\temp\\surface_bound_block_rod_spark_tool.dat"

/* The face box as this command runs it: the module's cylindrical edition in
   the command's own state file. */
static const face_box_params kRodFaceBox = {ROD_FACE_BOX_STATE_FILE, 0, 1};
/* Tools the electrode is made of: one per picked cylinder or cone. A pick
   with more is cut to this many with a message. */
#define ROD_MAX_TOOLS 52
/* Tools reach this far behind the picked face's axis point. */
#define ROD_TOOL_BACK 1000.0
#define ROD_CYLINDER_LENGTH 2500.0

/* The state of one run, cleared when ufusr starts. */
typedef struct rod_run_state {
  tag_t *faces;              /* picked faces, host memory */
  int face_count;
  tag_t block;               /* the face box block: the electrode to be */
  tag_t tools[ROD_MAX_TOOLS];
  int tool_count;
  int cone_seen, cylinder_seen;
  double base_face_dir[3];   /* the planar face looking this way takes the base */
  tag_t extrusion_body;
  tag_t base_face;
} rod_run_state;

static rod_run_state s_run;

/* Catalogue texts, read once per load. */
static const char *const kExtrudeKeys[3] = {"ufusr_01:", "ufusr_02:", "ufusr_03:"};
static char s_extrude_texts[3][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_extrude_block = {WF_EXTRUDE_CATALOGUE, kExtrudeKeys, 3, s_extrude_texts, 0};

/* The base step as this command runs it: the workflow's base dialog with
   the stored margin, engraving after OK, the module's spark-gap dialog. */
static const elec_base_params kRodBase = {WF_BASE_STATE_FILE, 0, 1, &kWorkflowSparkEdition, NULL, 0, NULL, NULL, 0, NULL};

static void release_faces(void) {
  if (s_run.faces != NULL) UF_free(s_run.faces);
  s_run.faces = NULL;
  s_run.face_count = 0;
}

/* A list of one object for the list-taking calls; the caller deletes it. */
static uf_list_p_t list_of_one(tag_t object) {
  uf_list_p_t list = NULL;
  UF_CALL(UF_MODL_create_list(&list));
  UF_CALL(UF_MODL_put_list_item(list, object));
  return list;
}

static void delete_feature(tag_t feature) {
  uf_list_p_t list = list_of_one(feature);
  UF_CALL(UF_MODL_delete_feature(list));
  UF_MODL_delete_list(&list);
}

/* The cavity faces picked and the block built round them by the face box
   module. 0 ends the command. */
static int run_rod_face_box(void) {
  rod_face_box_result box;
  if (!run_rod_face_box_step(&kRodFaceBox, &box)) return 0;
  s_run.faces = box.faces;
  s_run.face_count = box.face_count;
  s_run.block = box.block;
  return 1;
}

/* ================= the round tools ================= */

/* The first face of the body of one of the two types (type_b may repeat
   type_a); null when there is none. */
static tag_t first_face_of_type(tag_t body, int type_a, int type_b) {
  uf_list_p_t faces = NULL;
  int count = 0;
  tag_t found = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return NULL_TAG;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count && found == NULL_TAG; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    if (UF_CALL(UF_MODL_ask_face_type(face, &type)) == 0 && (type == type_a || type == type_b)) found = face;
  }
  UF_MODL_delete_list(&faces);
  return found;
}

/* A long cylinder along the picked cylinder's axis with its radius: from
   1000 behind the axis point to 1500 beyond it. The feature or null. */
static tag_t make_cylinder_tool(const double point[3], const double axis[3], double radius) {
  double origin[3];
  for (int a = 0; a < 3; ++a) origin[a] = point[a] - ROD_TOOL_BACK * axis[a];
  char height[64], diameter[64];
  snprintf(height, sizeof height, "%f", ROD_CYLINDER_LENGTH);
  snprintf(diameter, sizeof diameter, "%f", 2.0 * radius);
  double dir[3] = {axis[0], axis[1], axis[2]};
  tag_t feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_cylinder(UF_NULLSIGN, NULL_TAG, origin, height, diameter, dir, &feature)) != 0)
    return NULL_TAG;
  return feature;
}

/* The cone of the picked conical face from 1000 behind its axis point up
   to its apex; to_apex points along the axis towards the apex and slope is
   the radius change per unit length. The feature or null. */
static tag_t make_cone_tool(const double point[3], const double to_apex[3], double radius, double slope) {
  double origin[3];
  for (int a = 0; a < 3; ++a) origin[a] = point[a] - ROD_TOOL_BACK * to_apex[a];
  char height[64], base[64], top[64];
  snprintf(height, sizeof height, "%f", radius / slope + ROD_TOOL_BACK);
  snprintf(base, sizeof base, "%f", 2.0 * radius + 2.0 * ROD_TOOL_BACK * slope);
  snprintf(top, sizeof top, "%f", 0.0);
  char *diameters[2] = {base, top};
  double dir[3] = {to_apex[0], to_apex[1], to_apex[2]};
  tag_t feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_cone1(UF_NULLSIGN, origin, height, diameters, dir, &feature)) != 0) return NULL_TAG;
  return feature;
}

/* Makes the tool of one picked round face: its side face replaced by the
   picked face, blanked and added to the table. 1 when made or skipped, 0
   after "面处理失败." when the replacement failed. */
static int make_face_tool(tag_t picked, int type, const double point[3], const double dir[3], double radius,
                          double half_angle) {
  tag_t feature = NULL_TAG;
  if (type == UF_MODL_CYLINDRICAL_FACE) {
    s_run.cylinder_seen = 1;
    if (!s_run.cone_seen)
      for (int a = 0; a < 3; ++a) s_run.base_face_dir[a] = -dir[a];
    feature = make_cylinder_tool(point, dir, radius);
  } else {
    /* The kernel's cone axis may run either way: the radius grows along it
       when the half angle is positive. The tool runs towards the apex. */
    double to_apex[3];
    for (int a = 0; a < 3; ++a) to_apex[a] = half_angle > 0 ? -dir[a] : dir[a];
    if (!s_run.cone_seen) {
      s_run.cone_seen = 1;
      for (int a = 0; a < 3; ++a) s_run.base_face_dir[a] = -to_apex[a];
    }
    double slope = tan(fabs(half_angle));
    if (slope > 1e-9) feature = make_cone_tool(point, to_apex, radius, slope);
  }
  if (feature == NULL_TAG) return 1;
  tag_t body = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_feat_body(feature, &body)) != 0) {
    delete_feature(feature);
    return 1;
  }
  tag_t side = type == UF_MODL_CYLINDRICAL_FACE ? first_face_of_type(body, UF_MODL_CYLINDRICAL_FACE, UF_MODL_CYLINDRICAL_FACE)
                                                : first_face_of_type(body, UF_MODL_CYLINDRICAL_FACE, UF_MODL_CONICAL_FACE);
  if (side != NULL_TAG) {
    tag_t replaced = NULL_TAG;
    if (UF_CALL(UF_MODL_create_replace_face(&side, 1, NULL, 0, picked, FALSE, &replaced)) != 0) {
      delete_feature(feature);
      uc1601("面处理失败.", 1);
      return 0;
    }
  }
  UF_CALL(UF_OBJ_set_blank_status(body, UF_OBJ_BLANKED));
  s_run.tools[s_run.tool_count++] = body;
  return 1;
}

/* One tool per picked cylinder or cone, united, then the block intersected
   with them. 1 when the block is now the electrode, else 0 after a message. */
static int build_cylinder_cone_tools(void) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  s_run.cone_seen = 0;
  int over = 0;
  for (int i = 0; i < s_run.face_count; ++i) {
    int type = 0;
    double point[3], dir[3], radius = 0, half_angle = 0;
    if (UF_CALL(wf_ask_face_direction(s_run.faces[i], &type, point, dir, &radius, &half_angle)) != 0) continue;
    if (type != UF_MODL_CYLINDRICAL_FACE && type != UF_MODL_CONICAL_FACE) continue;
    if (s_run.tool_count == ROD_MAX_TOOLS) {
      if (!over) uc1601("选择的圆柱与圆锥面超过 52 个, 只用前 52 个构建电极.", 1);
      over = 1;
      continue;
    }
    if (!make_face_tool(s_run.faces[i], type, point, dir, radius, half_angle)) return 0;
  }
  if (s_run.tool_count == 0) {
    uc1601("你选择的曲面中没有圆锥或圆柱面, 将不能构建圆柱电极!", 1);
    return 0;
  }
  for (int i = 1; i < s_run.tool_count; ++i) {
    if (UF_CALL(UF_MODL_unite_bodies(s_run.tools[0], s_run.tools[i])) == 0) continue;
    uc1601("你选择的多个面的相距的距太近, 将只构建其中的一个或多个圆柱与圆锥!", 1);
    for (int k = i; k < s_run.tool_count; ++k) UF_OBJ_delete_object(s_run.tools[k]);
    s_run.tool_count = i;
    break;
  }
  if (s_run.block == NULL_TAG || UF_CALL(UF_MODL_intersect_bodies(s_run.block, s_run.tools[0])) != 0) {
    uc1601("intersect err!", 1);
    return 0;
  }
  return 1;
}

/* ================= extrusion and base ================= */

/* The first planar face of the body whose normal, rounded to 3 decimals,
   equals dir rounded so, and only when that is an axis direction; out is
   written only when one is found. Always 1. */
static int check_cylinder_body_faces(tag_t body, const double dir[3], tag_t *out) {
  double d[3];
  for (int a = 0; a < 3; ++a) d[a] = MY_round_to_decimals(dir[a], 3);
  int along_axis = fabs(d[2]) == 1.0 || fabs(d[1]) == 1.0 || fabs(d[0]) == 1.0;
  uf_list_p_t faces = NULL;
  int count = 0;
  if (!along_axis || body == NULL_TAG || UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 1;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    double point[3], n[3], radius = 0, rad_data = 0;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    if (UF_CALL(wf_ask_face_direction(face, &type, point, n, &radius, &rad_data)) != 0 ||
        type != UF_MODL_PLANAR_FACE)
      continue;
    if (MY_round_to_decimals(n[0], 3) == d[0] && MY_round_to_decimals(n[1], 3) == d[1] &&
        MY_round_to_decimals(n[2], 3) == d[2]) {
      *out = face;
      break;
    }
  }
  UF_MODL_delete_list(&faces);
  return 1;
}

/* The electrode's end face extruded: found without a pick for cones alone,
   else picked (a cylinder's base direction follows the first picked face).
   1 when the extrusion dialog closed with OK. */
static int run_rod_extrude(void) {
  if (!MY_lang_block_read(&s_extrude_block)) return 0;
  tag_t *faces = NULL;
  int count = 0;
  if (s_run.cone_seen && !s_run.cylinder_seen) {
    tag_t face = NULL_TAG;
    check_cylinder_body_faces(s_run.block, s_run.base_face_dir, &face);
    int error = 0;
    if (face != NULL_TAG && (faces = (tag_t *)UF_allocate_memory((unsigned int)sizeof(tag_t), &error)) != NULL) {
      faces[0] = face;
      count = 1;
    }
  }
  if (count == 0) {
    if (MY_select_faces(&faces, &count, s_extrude_texts[1]) != 1 || count <= 0) {
      if (faces != NULL) UF_free(faces);
      return 0;
    }
    double normal[3];
    if (s_run.cylinder_seen) {
      /* Unmeasured, the face could not say which end takes the base: the
         base would go on the wrong end (reported, the command ends). */
      if (!report_face_centre_normal(UF_CALL_SOURCE, faces[0], normal)) {
        UF_free(faces);
        return 0;
      }
      if (normal[0] * s_run.base_face_dir[0] + normal[1] * s_run.base_face_dir[1] + normal[2] * s_run.base_face_dir[2] < 0)
        for (int a = 0; a < 3; ++a) s_run.base_face_dir[a] = -s_run.base_face_dir[a];
    }
  }
  return run_rod_extrude_step(faces, count, &s_run.extrusion_body);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    char message[133] = "";
    UF_get_fail_message(code, message);
    UF_UI_set_status(message);
    return;
  }
  memset(&s_run, 0, sizeof s_run);
  if (restrict_nx_versio() && run_rod_face_box()) {
    build_cylinder_cone_tools();
    if (run_rod_extrude()) {
      check_cylinder_body_faces(s_run.extrusion_body, s_run.base_face_dir, &s_run.base_face);
      /* The dialog is modal: the record outlives it on this stack frame. */
      elec_base_module module;
      elec_base_module_init(&module, &kRodBase);
      run_elec_base_step_on_face(&module, s_run.base_face);
    }
  }
  release_faces();
  code = UF_terminate();
  if (code != 0) {
    char message[133] = "";
    UF_get_fail_message(code, message);
    UF_UI_set_status(message);
  }
}
