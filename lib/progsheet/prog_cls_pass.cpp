/* The CLSF pass of the program sheets: each program's path written as a
   CLSF beside its NC files, read back for machining time and lowest Z and
   deleted; the host's own path time instead when asked. */
#define UF_CALL_SOURCE prog_sheet_call_source
#include <stdio.h>
#include <string.h>

#include <string>

#include "call_report.h"
#include "kx_win.h"
#include "my_func.h"
#include "progsheetcam.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_cam_output.h"
#include "uf_ui.h"

namespace {

const char *const kFormats[] = {"CLSF_STANDARD", "CLSF_COMPRESSED", "CLSF_ADVANCED", "CLSF_ISO"};

bool file_there(const char *path) {
  FILE *f = kx_fopen(path, "r");
  if (!f) return false;
  fclose(f);
  return true;
}

// Writes the CLSF of item; from 1953 on through the post component, moving
// on to the next dialect while the component refuses one (the dialect it
// took is kept for the run).
bool write_clsf(prog_sheet_run *run, tag_t setup, tag_t item, const char *path, double release) {
  if (release < 1953) {
    UF_CALL(UF_SETUP_generate_clsf(setup, item, "CLSF_STANDARD", path, UF_SETUP_OUTPUT_UNITS_METRIC));
    return file_there(path);
  }
  if (run->clsf_format[0] == '\0') MY_copy_text(run->clsf_format, sizeof run->clsf_format, kFormats[0]);
  for (;;) {
    if (call_post_output_clsf(item, run->clsf_format, path)) return true;
    int at = -1;
    for (int i = 0; i < 4; ++i)
      if (strcmp(run->clsf_format, kFormats[i]) == 0) at = i;
    if (at < 0 || at == 3) break;
    MY_copy_text(run->clsf_format, sizeof run->clsf_format, kFormats[at + 1]);
  }
  MY_write_listing_window("\n取出加工深度失败, 没有相关的后处理文件!");
  return false;
}

}  // namespace

void collect_group_operations(tag_t tag, tag_t *opers, int *count) {
  if (*count >= PROG_OPERS_MAX) return;
  logical group = FALSE;
  UF_CALL(UF_NCGROUP_is_group(tag, &group));
  if (!group) {
    opers[(*count)++] = tag;
    return;
  }
  int n = 0;
  tag_t *members = NULL;
  UF_CALL(UF_NCGROUP_ask_member_list(tag, &n, &members));
  for (int i = 0; i < n; ++i) collect_group_operations(members[i], opers, count);
  UF_free(members);
}

int post_cls_read_depth_and_tim(prog_sheet_run *run, prog_info_record *r) {
  if (!prog_read_time_ratio(run)) return 0;
  tag_t setup = NULL_TAG;
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0) {
    MY_show_catalogue_text("post_cls_read_depth_and_tim_01:", PROGSHEET_CATALOGUE);
    return 0;
  }
  if (setup == NULL_TAG) {
    uc1601("setup is null", 1);
    return 0;
  }
  char folder[512];
  if (!prog_nc_folder(run, NULL, 0, r->prog_name, folder, sizeof folder)) return 0;
  const chosen_post_slot *first = NULL;
  int posts = 0;
  for (const chosen_post_slot &p : run->posts)
    if (p.used) {
      if (!first) first = &p;
      ++posts;
    }
  if (!first) return 1;
  if (posts > 1) {
    kx_mkdir((std::string(folder) + first->name).c_str());   // whole, however long the folder
  }
  double release = 0;
  MY_ask_nx_release_real(&release);
  const prog_sheet_dialog_state &s = run->state;
  int items = r->prog_tag != 0 ? 1 : r->oper_count;
  double earlier = 0;  // the time of the items before the current one
  bool measured = false;
  for (int j = 0; j < items; ++j) {
    tag_t item = r->prog_tag != 0 ? (tag_t)r->prog_tag : r->opers[j];
    // The run's own name for its CLSF: another run posting into the same
    // folder must not delete or read it, and one a killed run left goes
    // when the programme is posted there again.
    char place[1100], path[1200];
    if (posts > 1)
      snprintf(place, sizeof place, "%s%s\\%s_%d.cls", folder, first->name, r->prog_name, j + 1);
    else
      snprintf(place, sizeof place, "%s%s_%d.cls", folder, r->prog_name, j + 1);
    if (kx_scratch_beside(place, path, sizeof path) != 0) path[0] = '\0';
    if (path[0] && file_there(path)) kx_remove(path);
    double minutes = 0, lowest = 0;
    bool read = false;
    if (path[0] && write_clsf(run, setup, item, path, release))
      read = calc_cls_path_time_and_z_dept(s.rapid_feed, s.add_sub_feed_len, s.use_add_sub_feed, path, &minutes,
                                           &lowest) != 0;
    if (path[0] && file_there(path)) kx_remove(path);
    if (!read) {
      // Neither time nor depth of this item is known: the record says so
      // rather than showing 0 minutes at Z 0.
      char line[400];
      snprintf(line, sizeof line, "\n%s: 刀轨文件未能写出或读取, 没有加工时间和深度", r->prog_name);
      MY_write_listing_window(line);
      r->mach_time = PROG_TIME_UNSET;
      r->lowest_z = PROG_TIME_UNSET;
      return 1;
    }
    if (run->ratio_mode == 1) minutes *= run->ratio;
    if (!measured) {
      r->mach_time = minutes;
      r->lowest_z = lowest;
      measured = true;
    } else {
      r->mach_time += minutes;
      if (lowest < r->lowest_z) r->lowest_z = lowest;
    }
    if (release >= 7 && s.use_ug_prog_time) {
      static tag_t opers[PROG_OPERS_MAX];
      int n = 0;
      collect_group_operations(item, opers, &n);
      double host_minutes = 0;
      if (call_route_duration_query(opers, n, &host_minutes) && host_minutes > 0) {
        if (run->ratio_mode == 1) host_minutes *= run->ratio;
        r->mach_time = earlier + host_minutes;
      }
    }
    earlier = r->mach_time;
  }
  return 1;
}
