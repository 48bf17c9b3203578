// The hand-off to the batch queue: the programmed part goes into the
// background folder with its job record beside it.
//
// A queue may list the folder at any moment, so nothing it takes appears
// before it is whole and in its place: the part's copy is made under a
// name the queue never takes, then its record appears (written whole),
// and only then the copy gets its part name. Neither ever replaces a file:
// a part or a record of the same name already in the folder stops the
// hand-off before anything is changed. Any failure up to the close of the
// part takes back what this hand-off put into the folder and leaves the
// user's part where it was, open. The template parts the command opened
// for reading are closed with the part, so that none of them becomes the
// part shown (a later save would write over a template).
#define UF_CALL_SOURCE "toolpath_template_apply"
#include <cstdio>
#include <cstring>
#include <strings.h>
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

std::string file_name_of(const std::string &path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool exists(const std::string &path) { return kx_access(path.c_str(), 0) == 0; }

// True when both paths name one file: the same place, or one file on disk.
bool same_file(const std::string &a, const std::string &b) {
  char ma[MAX_FSPEC_SIZE * 2], mb[MAX_FSPEC_SIZE * 2];
  if (kx_map_path(a.c_str(), ma, sizeof ma) == 0 && kx_map_path(b.c_str(), mb, sizeof mb) == 0 &&
      std::strcmp(ma, mb) == 0)
    return true;
  kx_file_stamp_t sa, sb;
  return kx_file_stamp(a.c_str(), &sa) == 0 && kx_file_stamp(b.c_str(), &sb) == 0 && sa.device == sb.device &&
         sa.file == sb.file;
}

bool fits(const std::string &text) { return text.size() < BACKGROUND_JOB_TEXT_SIZE; }

// What this hand-off has put where, so that a failure takes it back.
struct handoff_files {
  std::string part;       // P, the displayed part's file
  std::string target;     // its place in the queue folder
  std::string scratch;    // the copy under a name no queue takes
  std::string record;     // the job record
  bool in_place = false;  // the queue folder is the part's own: P is the target
  bool copied = false, recorded = false, named = false;
};

void take_back(handoff_files &f) {
  if (f.named) kx_remove(f.target.c_str());
  if (f.recorded) kx_remove(f.record.c_str());
  if (f.copied && !f.named) kx_remove(f.scratch.c_str());
  f.copied = f.recorded = f.named = false;
}

// The copy of the saved part, whole, under a scratch name in the queue
// folder; nothing to do when the part already lies there.
bool copy_into_queue(handoff_files &f, const std::string &folder) {
  if (f.in_place) return true;
  char token[64] = "";
  kx_unique_token(token, static_cast<int>(sizeof token));
  f.scratch = folder + "~kx_handoff_" + token + ".kxpart";
  if (!copy_file_bytes(f.part.c_str(), f.scratch.c_str())) {
    kx_remove(f.scratch.c_str());
    return false;
  }
  f.copied = true;
  return true;
}

// The copy takes its part name; a file that appeared there meanwhile is
// never replaced.
bool name_in_queue(handoff_files &f) {
  if (f.in_place) return true;
  if (kx_rename(f.scratch.c_str(), f.target.c_str()) != 0) return false;
  f.named = true;
  return true;
}

// Whether the queue puts a finished part into the return folder: one below
// the queue folder, or one the shop's configuration lists for it (the
// queue tests that it exists when it takes the job).
bool queue_returns_into(const std::string &back_folder, const std::string &queue_folder) {
  if (!MY_drive_folder_is_safe(back_folder.c_str())) return false;
  std::string below = with_backslash(back_folder);
  bool inside = below.size() > queue_folder.size() && strncasecmp(below.c_str(), queue_folder.c_str(), queue_folder.size()) == 0;
  return inside || background_return_folder_listed(back_folder.c_str());
}

// The record of the job: status 1, the part's name, the user, and where
// the queue puts the finished part: the return folder and the part's file
// name, or, when no return folder is given, the queue's own return folder
// (its ok folder; the part's own place holds only its _temp file then). 0
// after its message when a text does not fit its field or the queue would
// not return into the folder.
bool make_record(const template_run_settings &s, const std::string &name, const std::string &path,
                 const std::string &queue_folder, background_job_record *rec) {
  std::memset(rec, 0, sizeof *rec);
  rec->status = 1;
  UF_system_info_t info{};
  std::string user;
  if (UF_CALL(UF_ask_system_info(&info)) == 0) {
    user = info.user_name ? info.user_name : "";
    UF_free_system_info(&info);
  }
  std::string back = (s.wide_s_58[0] ? with_backslash(s.wide_s_58) : queue_folder + "ok\\") + file_name_of(path);
  // A text longer than its field would lose its end: refused, not cut.
  if (!fits(name) || !fits(user) || !fits(back)) {
    tpl_message("post_backstage_cal_07:");
    return false;
  }
  if (s.wide_s_58[0] && !queue_returns_into(s.wide_s_58, queue_folder)) {
    tpl_message("post_backstage_cal_13:");
    return false;
  }
  std::snprintf(rec->part_name, sizeof rec->part_name, "%s", name.c_str());
  std::snprintf(rec->user_name, sizeof rec->user_name, "%s", user.c_str());
  std::snprintf(rec->return_path, sizeof rec->return_path, "%s", back.c_str());
  return true;
}

// The checks before anything changes: a writable folder, no part or
// record of this name there already, and no kept copy that the queue
// would take for a job of its own. 0 after the message.
bool folder_takes_job(const template_run_settings &s, const std::string &folder, handoff_files &f) {
  std::string probe = folder + "kx_test_path.txt";
  FILE *file = kx_fopen(probe.c_str(), "wb");
  if (!file) {
    tpl_message("post_backstage_cal_03:");
    return false;
  }
  std::fclose(file);
  kx_remove(probe.c_str());
  f.in_place = same_file(f.part, f.target);
  if (exists(f.target) && !f.in_place) {
    tpl_message("post_backstage_cal_09:");
    return false;
  }
  if (exists(f.record)) {
    tpl_message("post_backstage_cal_10:");
    return false;
  }
  if (f.in_place && s.toggle_57) {
    tpl_message("post_backstage_cal_11:");
    return false;
  }
  return true;
}

// The parts the command opened for reading go once the part has gone, so
// that the session never shows one of them in its place.
void close_read_parts(template_run *run) {
  for (tag_t &p : run->read_parts) {
    char name[MAX_FSPEC_SIZE + 1] = "";
    // a part closed meanwhile has no name to ask
    if (p != NULL_TAG && UF_PART_ask_part_name(p, name) == 0) UF_CALL(UF_PART_close(p, 1, 2));
    p = NULL_TAG;
  }
}

// The part's own folder after the hand-off: with TOGGLE_57 the part file
// is kept as its _temp file (the system's own file, replaced when an
// earlier hand-off left one), otherwise it goes; in place it is the
// queue's file and stays.
void tidy_own_folder(const template_run_settings &s, const handoff_files &f) {
  if (f.in_place) return;
  char temp[MAX_FSPEC_SIZE + 16];
  temp_part_name(f.part.c_str(), temp, sizeof temp);
  if (s.toggle_57) kx_move_file(f.part.c_str(), temp, 1);
  else kx_remove(f.part.c_str());
}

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
  if (!MY_drive_folder_is_safe(s.wide_s_32)) {
    tpl_message("post_backstage_cal_14:");
    return 0;
  }
  std::string folder = with_backslash(s.wide_s_32);
  tag_t part = UF_PART_ask_display_part();
  char full[MAX_FSPEC_SIZE + 1] = "", short_name[FRAME_TEXT_BUFSIZE] = "";
  // A part whose file name cannot be read cannot be queued: the job would
  // name no file (the failure is in the listing).
  if (UF_CALL(UF_PART_ask_part_name(part, full)) != 0 || !full[0]) return 0;
  MY_ask_display_part_short_name(short_name);
  handoff_files f;
  f.part = full;
  f.target = folder + short_name + extension_of(f.part);
  f.record = folder + short_name + ".temp";
  if (!folder_takes_job(s, folder, f)) return 0;
  background_job_record rec;
  if (!make_record(s, short_name, f.part, folder, &rec)) return 0;

  order_cam_objects_by_tree(run->tree);
  if (s.toggle_39) reset_prog_nam(s.str_10, run->tree);
  if (UF_CALL(UF_PART_save()) != 0) {
    tpl_message("post_backstage_cal_08:");
    return 0;
  }
  if (!copy_into_queue(f, folder)) {
    tpl_message("post_backstage_cal_06:");
    return 0;
  }
  if (!background_job_record_write(f.record.c_str(), &rec)) {
    take_back(f);
    tpl_message(exists(f.record) ? "post_backstage_cal_10:" : "post_backstage_cal_04:");
    return 0;
  }
  f.recorded = true;
  if (!name_in_queue(f)) {
    take_back(f);
    tpl_message(exists(f.target) ? "post_backstage_cal_09:" : "post_backstage_cal_06:");
    return 0;
  }
  if (UF_CALL(UF_PART_close(part, 0, 1)) != 0) {
    take_back(f);
    tpl_message("post_backstage_cal_12:");
    return 0;
  }
  run->handed_over = 1;
  close_read_parts(run);
  tidy_own_folder(s, f);
  return 1;
}
