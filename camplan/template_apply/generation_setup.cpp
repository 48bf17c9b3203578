// The CAM set-up the electrodes share: their analysis, the MCS and
// workpiece, the face classes and the start points; and the run's freeing.
#define UF_CALL_SOURCE "toolpath_template_apply"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "elec_name_note.h"
#include "kx_cam_setup.h"
#include "machprice.h"
#include "my_func.h"
#include "oper_cut_data.h"
#include "planbuild.h"
#include "program_folder_titler.h"
#include "template_apply.h"
#include "tpl_texts.h"
#include "tree_rows.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "call_report.h"
#include "generators.h"

namespace {

// ---- the set-up ------------------------------------------------------

bool append_class_arrays(face_angle_record *to, const face_angle_record *from, int skip_class) {
  for (int c = 0; c < PLAN_FACE_CLASS_COUNT; c++) {
    if (c == skip_class || from->count[c] == 0) continue;
    if (!plan_append_tags(&to->faces[c], &to->count[c], from->faces[c], from->count[c])) {
      MY_show_message("内存分配错误, 可能是内存不够的原因!");
      return false;
    }
  }
  return true;
}

void free_classes(face_angle_record *rec) {
  for (int c = 0; c < PLAN_FACE_CLASS_COUNT; c++) {
    if (rec->faces[c]) UF_free(rec->faces[c]);
    rec->faces[c] = nullptr;
    rec->count[c] = 0;
  }
}

bool analyse_electrodes(template_run *run) {
  elec_cam_data **tail = &run->elec_list;
  for (int i = 0; i < run->electrode_count; i++) {
    elec_cam_data *rec = static_cast<elec_cam_data *>(std::calloc(1, sizeof *rec));
    if (!rec) return false;
    int ok = 0;
    const tag_t solid = run->electrodes[i];
    if (run->settings.radio_1 != 0) {
      ok = analy_elec_data_edm_face(solid, rec);
    } else {
      ok = analy_elec_data_cam(solid, rec, 1) || analy_elec_data_cam(solid, rec, 2);
      // A marked base tilted off the absolute axes is read in its own frame
      // when the frame is made from the electrodes (one turned with them);
      // the absolute frame and the work frame machine along their own axes.
      if (!ok && run->settings.radio_2 == 2) ok = analy_elec_data_cam_beside(solid, rec, run->elec_list);
      if (!ok) ok = analy_elec_data_cam(solid, rec, 3);
    }
    if (!ok) {
      std::free(rec);
      return false;
    }
    *tail = rec, tail = &rec->next;
    for (int k = 0; k < 3; k++) {
      run->all_min[k] = i == 0 ? rec->elec_data.elec_box_min[k] : std::fmin(run->all_min[k], rec->elec_data.elec_box_min[k]);
      run->all_max[k] = i == 0 ? rec->elec_data.elec_box_max[k] : std::fmax(run->all_max[k], rec->elec_data.elec_box_max[k]);
    }
  }
  return true;
}

// Faces sorted by their angle to the tool axis of the code; for an
// electrode read in its own frame the code is as its axes see it, so the
// axis is carried out of them (it lies along no absolute axis).
bool class_faces(const elec_cam_data *e, int count, const tag_t *faces, int code, face_angle_record *one) {
  if (!e->elec_data.own_frame) return MY_class_faces_by_angle(count, faces, code, one) != 0;
  double own[3], axis[3];
  if (!dir_code_axis(code, own)) return false;
  frame_point_to_absolute(e->elec_data.frame_axes, own, axis);
  return MY_class_faces_along_axis(count, faces, axis, one) != 0;
}

// The electrode's name for a message; its tag when it has none.
std::string body_name(tag_t body) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(body, name) <= 0) std::snprintf(name, sizeof name, "#%u", static_cast<unsigned>(body));
  return name;
}

// The run's one frame is made from the first electrode's burn direction; an
// electrode burning another way would be machined from that side (a side
// electrode cut from above), so such a set is refused before anything is
// made and the user programmes each direction apart (each run then gets a
// frame of its own). Electrodes whose direction is unknown (0) follow the
// frame, as the frame itself passes them over. A tilted electrode's
// direction is read in its own frame: beside an upright one, or one of
// another frame, it burns another way whatever its code says.
bool one_burn_direction(const elec_cam_data *list) {
  const elec_cam_data *first = nullptr;
  for (const elec_cam_data *e = list; e; e = e->next) {
    int d = e->elec_data.elec_dir;
    if (d == 0) continue;
    if (!first) {
      first = e;
      continue;
    }
    if (d == first->elec_data.elec_dir && elec_records_same_frame(first, e)) continue;
    std::string pair = body_name(first->elec_data.elec_tag) + " / " + body_name(e->elec_data.elec_tag);
    tpl_message_around("create_static_mcs_and_workpiec_05:", pair.c_str(), "create_static_mcs_and_workpiec_06:");
    return false;
  }
  return true;
}

}  // namespace

int create_static_mcs_and_workpiec(template_run *run) {
  if (!run->elec_list && run->electrode_count > 0 && !analyse_electrodes(run)) return 0;
  const template_run_settings &s = run->settings;
  if (run->mcs == NULL_TAG && (!one_burn_direction(run->elec_list) ||
                                !create_camgeom_mcs_add_clear_plane(run->elec_list, &run->mcs, s.radio_2, s.radio_3, s.real_23)))
    return 0;
  if (run->workpiece == NULL_TAG) {
    if (!MY_create_workpiec(run->elec_list, &run->workpiece, run->mcs)) return 0;
    double offsets[6] = {s.real_24, s.real_24, s.real_25, s.real_25, s.real_26, 0};
    UF_CALL(UF_CAM_set_auto_blank(run->workpiece, UF_CAM_auto_block_type, offsets));
  }
  free_classes(&run->classes);
  tag_t csys = NULL_TAG;
  UF_CALL(UF_PARAM_ask_tag_value(run->workpiece, UF_PARAM_MCS, &csys));
  // Electrodes read in their own frame take the code as their axes see it
  // (their boxes and records lie in them; the frame turned with them is 201).
  run->mcs_code = elec_frame_dir_code(csys, run->elec_list);
  if (run->mcs_code == 0) {
    tpl_message("create_static_mcs_and_workpiec_02:");
    return 0;
  }
  for (const elec_cam_data *e = run->elec_list; e; e = e->next) {
    face_angle_record one;
    std::memset(&one, 0, sizeof one);
    const cam_elec_data &d = e->elec_data;
    int ok = 0;
    if (d.whole_solid) {
      // Faces that cannot be listed (reported) are no electrode without
      // them: its walls would go unprogrammed under a finished run.
      uf_list_p_t list = nullptr;
      std::vector<tag_t> faces;
      int n = 0;
      bool whole = UF_CALL(UF_MODL_ask_body_faces(d.elec_tag, &list)) == 0 &&
                   UF_CALL(UF_MODL_ask_list_count(list, &n)) == 0;
      for (int i = 0; whole && i < n; i++) {
        tag_t f = NULL_TAG;
        whole = UF_CALL(UF_MODL_ask_list_item(list, i, &f)) == 0;
        faces.push_back(f);
      }
      if (list) UF_MODL_delete_list(&list);
      ok = whole && class_faces(e, static_cast<int>(faces.size()), faces.data(), run->mcs_code, &one);
      if (!ok) tpl_message("create_static_mcs_and_workpiec_03:");
    } else {
      ok = class_faces(e, d.head_face_count, d.head_faces, run->mcs_code, &one);
      if (!ok) tpl_message("create_static_mcs_and_workpiec_04:");
    }
    bool appended = ok && append_class_arrays(&run->classes, &one, d.whole_solid ? ANG_UNDERCUT_FACE : -1);
    free_classes(&one);
    if (!appended) return 0;
  }
  run->classes_made = 1;
  return 1;
}

int create_from_side_start_point_objects(template_run *run) {
  if (run->front_count > 0 || run->side_count > 0) return 1;
  if (!create_static_mcs_and_workpiec(run)) return 0;
  if (!run->elec_list) {
    tpl_message("create_from_side_start_poin_01:");
    return 0;
  }
  if (run->mcs == NULL_TAG) {
    tpl_message("create_from_side_start_poin_02:");
    return 0;
  }
  for (const elec_cam_data *e = run->elec_list; e && run->front_count < 100; e = e->next) {
    double p[3] = {0, 0, 0};
    ask_front_start_point(e, run->mcs, p);
    tag_t t = create_hidden_point(p);
    if (t != NULL_TAG) run->front_points[run->front_count++] = t;
  }
  for (const elec_cam_data *e = run->elec_list; e && run->side_count < 100; e = e->next) {
    double p[3] = {0, 0, 0};
    ask_side_start_point(e, run->mcs, p);
    tag_t t = create_hidden_point(p);
    if (t != NULL_TAG) run->side_points[run->side_count++] = t;
  }
  return 1;
}

void free_template_run(template_run *run) {
  free_template_tree(&run->tree);
  free_template_tree(&run->insert_groups);
  free_template_tree(&run->insert_opers);
  MY_free_tool_libref_list(&run->tools);
  free_elec_anay_list(&run->elec_list);
  free_classes(&run->classes);
  if (run->electrodes) UF_free(run->electrodes);
  run->electrodes = nullptr;
  run->electrode_count = 0;
}
