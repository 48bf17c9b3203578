/* The electrode analyses that follow the dialog's choice of machining
   frame: the electrode CAM data list, the angle classes with their face
   colours, the gw default, and the frame's direction and orientation code. */
#define UF_CALL_SOURCE PLAN_SOURCE
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "planner_core.h"
#include "planner_build.h"

#include "geomlib.h"
#include "machprice.h"
#include "my_func.h"
#include "operation_row_planner_dlg_items.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"

#define P(x) OPERATION_ROW_PLANNER_##x

/* The coordinate system of the frame choice: 2 the work coordinate
   system, 3 and up the MCS group of that entry; NULL_TAG for choice 0, the
   planner's own frame, which the Apply builds from the electrodes (Z
   against their direction) or takes over only when it is that very frame:
   a part's MCS_KX_0 may be another command's (the lettering's Z runs up
   from the insert), and faces sorted in it would turn undercut. *missing
   is set for a named group that cannot be found. */
static tag_t chosen_frame_csys(int dialog_id, int choice, int *missing)
{
  *missing = 0;
  tag_t csys = NULL_TAG;
  if (choice == 2) {
    UF_CALL(UF_CSYS_ask_wcs(&csys));
  } else if (choice >= 3) {
    char name[256];
    MY_dlg_entry_text(PLAN_SOURCE, dialog_id, P(OPTION_3), choice, name, sizeof name);
    csys = ask_mcs_group_csys(find_mcs_group_by_name(name));
    *missing = csys == NULL_TAG;
  }
  return csys;
}

/* The machining direction opposite to the electrode's own, 0 for a code
   outside +-1..3. */
static int negated_elec_dir(int elec_dir) { return elec_dir >= -3 && elec_dir <= 3 && elec_dir != 0 ? -elec_dir : 0; }

int anay_elec_cam_dat(int dialog_id, const tag_t *solids, int count, elec_cam_data **head, int *direction,
                      double area_tool_dia)
{
  *head = NULL;
  int choice = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(OPTION_3));
  int by_colour = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_565));
  int first_dir = 0;
  int colour = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(CTOL_566));
  for (int i = 0; i < count; i++) {
    elec_cam_data *rec = (elec_cam_data *)calloc(1, sizeof *rec);
    if (rec == NULL) {
      free_elec_anay_list(head);
      return 0;
    }
    int ok = analy_elec_data_cam(solids[i], rec, 1) || analy_elec_data_cam(solids[i], rec, 2);
    // A marked base tilted off the absolute axes is read in its own frame
    // when the planner makes the frame (one turned with the electrodes); a
    // frame of the part or the work frame machines along its own axes.
    if (!ok && choice == 0) ok = analy_elec_data_cam_beside(solids[i], rec, *head);
    if (!ok && by_colour) {
      ok = analy_elec_data_cam(solids[i], rec, 4) || MY_analy_elec_base_faces(solids[i], rec, colour) == 1;
      if (!ok) {
        uc1601("无法找到基准台, 将当为一个实体来加工。", 1);
        cam_elec_data *d = &rec->elec_data;
        UF_free(d->head_faces);
        memset(d, 0, sizeof *d);
        d->elec_tag = solids[i], d->elec_dir = -1, d->whole_solid = 1;
        MY_solid_box_dist_method(solids[i], d->elec_box_min, d->elec_box_max);
      }
    } else if (!ok && !analy_elec_data_cam(solids[i], rec, 3)) {
      UF_free(rec->elec_data.head_faces);
      free(rec);
      free_elec_anay_list(head);
      return 0;
    }
    int dir = 1, code = 0, missing = 0;
    if (choice == 1) {
      dir = 1;
    } else {
      tag_t csys = chosen_frame_csys(dialog_id, choice, &missing);
      if (missing) {
        MY_show_catalogue_text("anay_elec_cam_dat_03:", PLAN_CATALOGUE);
        free_elec_anay_list(head);
        UF_free(rec->elec_data.head_faces);
        free(rec);
        return 0;
      }
      if (csys != NULL_TAG) {
        ask_csys_dir_code(csys, &code);
        dir = code ? dir_code_direction(code) : 1;
      } else if (choice == 0) {
        dir = negated_elec_dir(rec->elec_data.elec_dir);
        if (dir == 0) {
          MY_show_catalogue_text("anay_elec_cam_dat_02:", PLAN_CATALOGUE);
          free_elec_anay_list(head);
          UF_free(rec->elec_data.head_faces);
          free(rec);
          return 0;
        }
      }
    }
    /* A frame taken from the electrodes needs them all to face one way. */
    if (choice == 0 && code == 0 && first_dir != 0 && dir != first_dir) {
      MY_show_catalogue_text("anay_elec_cam_dat_04:", PLAN_CATALOGUE);
      UF_free(rec->elec_data.head_faces);
      free(rec);
      free_elec_anay_list(head);
      return 0;
    }
    if (first_dir == 0) first_dir = dir;
    *direction = dir;
    anay_elec_plane_face_loops(rec, dir, &rec->edm_face_loops, &rec->plane_face_loops);
    analysis_elec_mach_area_with_edg(rec, dir, &rec->pair_area_list, &rec->non_flat_area_list, area_tool_dia);
    insert_elec_cam_data_sorted(head, rec);
  }
  /* Electrodes read in their own frame share one frame, or none is: their
     direction codes alike say nothing of frames apart. */
  if (choice == 0 && !elec_records_share_frame(*head)) {
    MY_show_catalogue_text("anay_elec_cam_dat_04:", PLAN_CATALOGUE);
    free_elec_anay_list(head);
    return 0;
  }
  return 1;
}

/* The orientation code for the angle classes of one electrode. */
static int class_dir_code(int dialog_id, int choice, const elec_cam_data *e, int *code)
{
  int missing = 0;
  if (choice == 1) return *code = 101, 1;
  tag_t csys = chosen_frame_csys(dialog_id, choice, &missing);
  if (missing) {
    MY_show_catalogue_text("anay_solid_angle_fac_02:", PLAN_CATALOGUE);
    return 0;
  }
  if (csys != NULL_TAG) {
    ask_csys_dir_code(csys, code);
    if (*code == 0 && choice == 0) *code = 101;
    return 1;
  }
  if (choice == 0) {
    switch (e->elec_data.elec_dir) {
      case 1: *code = 201; break;
      case 2: *code = 301; break;
      case 3: *code = 601; break;
      case -3: *code = 501; break;
      case -2: *code = 401; break;
      default: *code = 101; break;
    }
  }
  return 1;
}

/* The classes of an electrode read in its own frame: the code as its axes
   see it, its frame's axes carried into the absolute axes. */
static int class_in_own_frame(const elec_cam_data *e, int code, face_angle_record *all)
{
  double x[3], y[3], z[3], axes[9];
  if (!dir_code_axes(code, x, y, z)) return 0;
  elec_point_to_absolute(e, x, axes);
  elec_point_to_absolute(e, y, axes + 3);
  elec_point_to_absolute(e, z, axes + 6);
  return class_elec_faces_in_frame(e, axes, all);
}

int anay_solid_angle_fac(int dialog_id, const elec_cam_data *list, face_angle_record **out, int *direction)
{
  *out = NULL;
  face_angle_record *all = (face_angle_record *)calloc(1, sizeof *all);
  if (all == NULL) {
    MY_show_catalogue_text("anay_solid_angle_fac_01:", PLAN_CATALOGUE);
    return 0;
  }
  int choice = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(OPTION_3));
  for (const elec_cam_data *e = list; e; e = e->next) {
    int code = 0;
    if (!class_dir_code(dialog_id, choice, e, &code)) {
      free_face_class_arrays(&all);
      return 0;
    }
    if (code) *direction = dir_code_direction(code);
    int r = e->elec_data.own_frame ? class_in_own_frame(e, code, all) : class_elec_faces(e, code, all);
    if (r != 1) {
      MY_show_catalogue_text(r == 0 ? "anay_solid_angle_fac_03:" : "anay_solid_angle_fac_04:", PLAN_CATALOGUE);
      free_face_class_arrays(&all);
      return 0;
    }
  }
  *out = all;
  if (MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_43))) {
    const struct {
      int cls;
      const char *colour;
    } paint[] = {{ANG_90_FACE, P(CTOL_558)},
                 {ANG_0_45_FACE, P(CTOL_554)},
                 {ANG_45_90_FACE, P(CTOL_556)},
                 {ANG_UNDERCUT_FACE, P(CTOL_564)},
                 {ANG_0_FACE, P(CTOL_552)}};
    for (size_t k = 0; k < sizeof paint / sizeof paint[0]; k++) {
      int c = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, paint[k].colour);
      for (int i = 0; i < all->count[paint[k].cls]; i++) UF_CALL(UF_OBJ_set_color(all->faces[paint[k].cls][i], c));
    }
    int edm_c = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(CTOL_560));
    int side_c = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(CTOL_562));
    for (const elec_cam_data *e = list; e; e = e->next) {
      const cam_elec_data *d = &e->elec_data;
      if (d->whole_solid) continue;
      uf_list_p_t l = NULL;
      if (UF_CALL(UF_MODL_ask_body_faces(d->elec_tag, &l)) != 0) continue;
      int n = 0;
      UF_CALL(UF_MODL_ask_list_count(l, &n));  // reported and counted: a face left in its old colour
      for (int k = 0; k < n; k++) {
        tag_t f = NULL_TAG;
        if (UF_CALL(UF_MODL_ask_list_item(l, k, &f)) != 0) continue;
        int head = 0;
        for (int h = 0; h < d->head_face_count; h++) head |= d->head_faces[h] == f;
        if (f == d->elec_edm_face) UF_CALL(UF_OBJ_set_color(f, edm_c));
        else if (!head) UF_CALL(UF_OBJ_set_color(f, side_c));
      }
      UF_MODL_delete_list(&l);
    }
  }
  if (all->count[ANG_UNDERCUT_FACE] > 0) {
    char a[256], b[256], msg[600];
    if (!read_lang_text("anay_solid_angle_fac_05:", a, PLAN_CATALOGUE) ||
        !read_lang_text("anay_solid_angle_fac_06:", b, PLAN_CATALOGUE))
      return 0;
    snprintf(msg, sizeof msg, "%s %d %s", a, all->count[ANG_UNDERCUT_FACE], b);
    uc1601(msg, 1);
  }
  return 1;
}

int set_is_gw_ele(int dialog_id, const elec_cam_data *list)
{
  int carriers = 0, not_gw = 0;
  char mark[256] = "";
  for (const elec_cam_data *e = list; e; e = e->next) {
    char value[256] = "";
    if (!read_obj_string_att_sized(e->elec_data.elec_tag, "ELEC_MACH_TYPE", value, sizeof value)) {
      not_gw++;
      continue;
    }
    carriers++;
    if (!mark[0] && !read_lang_text("set_is_gw_ele_01:", mark, PLAN_CATALOGUE)) return 0;
    if (!strstr(value, mark)) not_gw++;
  }
  char gw = 0;
  if (carriers > 0) gw = not_gw == 0;
  else anay_edm_loop_gw_width(list, &gw);
  MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(TOGGLE_27), gw);
  MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, P(REAL_29), gw);
  MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, P(REAL_30), gw);
  return 1;
}

int get_current_vie(int dialog_id, const elec_cam_data *list, int *direction)
{
  if (list == NULL) return 0;
  int choice = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(OPTION_3));
  int dir = 1;
  for (const elec_cam_data *e = list; e; e = e->next) {
    if (choice == 1) {
      dir = 1;
      continue;
    }
    int missing = 0, code = 0;
    tag_t csys = chosen_frame_csys(dialog_id, choice, &missing);
    if (missing) {
      MY_show_catalogue_text("get_current_vie_02:", PLAN_CATALOGUE);
      return 0;
    }
    if (csys != NULL_TAG) {
      ask_csys_dir_code(csys, &code);
      dir = dir_code_direction(code);
    } else if (choice == 0) {
      dir = negated_elec_dir(e->elec_data.elec_dir);
      if (dir == 0) {
        MY_show_catalogue_text("get_current_vie_01:", PLAN_CATALOGUE);
        return 0;
      }
    }
  }
  *direction = dir;
  return 1;
}

int get_current_mcs_rotat_de(int dialog_id, const elec_cam_data *list, int *dir_code)
{
  *dir_code = 0;
  if (list == NULL) return 0;
  double mn[3], mx[3];
  if (!get_all_solid_min_ma(list, mn, mx)) return 0;
  double dx = mx[0] - mn[0], dy = mx[1] - mn[1], dz = mx[2] - mn[2];
  int choice = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(OPTION_3));
  int code = 0;
  for (const elec_cam_data *e = list; e; e = e->next) {
    if (choice == 1) {
      code = 101;
      continue;
    }
    int missing = 0;
    tag_t csys = chosen_frame_csys(dialog_id, choice, &missing);
    if (csys != NULL_TAG) {
      ask_csys_dir_code(csys, &code);
    } else if (choice == 0) {
      switch (e->elec_data.elec_dir) {
        case 1: code = dx >= dy ? 201 : 202; break;
        case -1: code = dx >= dy ? 101 : 102; break;
        case 2: code = dx >= dz ? 301 : 302; break;
        case -2: code = dx >= dz ? 401 : 402; break;
        case 3: code = dy >= dz ? 601 : 602; break;
        case -3: code = dy >= dz ? 501 : 502; break;
        default: break;
      }
    } else {
      MY_show_catalogue_text("get_current_mcs_rotat_de_01:", PLAN_CATALOGUE);
      return 0;
    }
  }
  *dir_code = code;
  return code != 0;
}
