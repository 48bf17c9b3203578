// The hand-off to the batch queue: the programmed part goes into the
// background folder with its job record beside it. Every file appears whole
// (written under a temporary name, renamed when complete), and the part is
// closed only once both are there: a failure on the way leaves the part open
// and the folder as it was.
#define UF_CALL_SOURCE "toolpath_template_apply"
#include <cstdio>
#include <cstring>
#include <string>

#include "background_job_record.h"
#include "kx_win.h"
#include "my_func.h"
#include "template_apply.h"
#include "tpl_texts.h"
#include "uf.h"
#include "uf_part.h"

namespace {

std::string with_backslash(const std::string &folder) {
  return folder.empty() || folder.back() == '\\' ? folder : folder + "\\";
}

// The file name's extension (".prt" when it has none).
std::string extension_of(const std::string &path) {
  size_t slash = path.find_last_of('\\');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return ".prt";
  return path.substr(dot);
}

// A copy that appears under its name only when complete.
bool copy_whole(const std::string &from, const std::string &to) {
  std::string part = to + ".part";
  if (!copy_file_bytes(from.c_str(), part.c_str())) return false;
  kx_remove(to.c_str());
  if (kx_rename(part.c_str(), to.c_str()) != 0) {
    kx_remove(part.c_str());
    return false;
  }
  return true;
}

bool fits(const std::string &text) { return text.size() < BACKGROUND_JOB_TEXT_SIZE; }

}  // namespace

void temp_part_name(const char *path, char *out, size_t size) {
  std::string p = path ? path : "";
  std::string ext = extension_of(p);
  size_t slash = p.find_last_of('\\');
  size_t dot = p.rfind('.');
  std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? p.substr(0, dot) : p;
  std::snprintf(out, size, "%s_temp%s", stem.c_str(), ext.c_str());
}

int post_backstage_cal(template_run *run) {
  const template_run_settings &s = run->settings;
  if (std::strchr(s.wide_s_58, ' ')) {
    tpl_message("post_backstage_cal_01:");
    return 0;
  }
  if (!s.wide_s_32[0]) {
    tpl_message("post_backstage_cal_02:");
    return 0;
  }
  std::string folder = with_backslash(s.wide_s_32);
  std::string probe = folder + "kx_test_path.txt";
  FILE *f = kx_fopen(probe.c_str(), "wb");
  if (!f) {
    tpl_message("post_backstage_cal_03:");
    return 0;
  }
  std::fclose(f);
  kx_remove(probe.c_str());

  tag_t part = UF_PART_ask_display_part();
  char full[MAX_FSPEC_SIZE + 1] = "", short_name[FRAME_TEXT_BUFSIZE] = "";
  UF_PART_ask_part_name(part, full);
  MY_ask_display_part_short_name(short_name);
  std::string path = full, name = short_name, target = folder + name + extension_of(path);
  std::string record_path = folder + name + ".temp";

  background_job_record rec;
  std::memset(&rec, 0, sizeof rec);
  rec.status = 1;
  UF_system_info_t info{};
  std::string user;
  if (UF_CALL(UF_ask_system_info(&info)) == 0) {
    user = info.user_name ? info.user_name : "";
    UF_free_system_info(&info);
  }
  std::string back = (s.wide_s_58[0] ? with_backslash(s.wide_s_58) : std::string()) + path;
  // A text longer than its field would lose its end: refused, not cut.
  if (!fits(name) || !fits(user) || !fits(back)) {
    tpl_message("post_backstage_cal_07:");
    return 0;
  }
  std::snprintf(rec.part_name, sizeof rec.part_name, "%s", name.c_str());
  std::snprintf(rec.user_name, sizeof rec.user_name, "%s", user.c_str());
  std::snprintf(rec.return_path, sizeof rec.return_path, "%s", back.c_str());

  order_cam_objects_by_tree(run->tree);
  if (s.toggle_39) reset_prog_nam(s.str_10, run->tree);
  if (UF_CALL(UF_PART_save()) != 0) {
    tpl_message("post_backstage_cal_08:");
    return 0;
  }
  if (!copy_whole(path, target)) {
    tpl_message("post_backstage_cal_06:");
    return 0;
  }
  if (!background_job_record_write(record_path.c_str(), &rec)) {
    kx_remove(target.c_str());
    tpl_message("post_backstage_cal_04:");
    return 0;
  }
  if (UF_CALL(UF_PART_close(part, 0, 1)) != 0) {
    kx_remove(target.c_str());
    kx_remove(record_path.c_str());
    return 0;
  }
  run->handed_over = 1;
  char temp[MAX_FSPEC_SIZE + 16];
  temp_part_name(path.c_str(), temp, sizeof temp);
  if (s.toggle_57) kx_rename(path.c_str(), temp);
  else kx_remove(path.c_str());
  return 1;
}
