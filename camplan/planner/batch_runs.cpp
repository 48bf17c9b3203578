// Batch runs: the list records and lines, the folder scan, the return
// folders and the watch-folder run that programmes every new part of a
// folder without the user.
#include "batch_runs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "kx_win.h"
#include "my_func.h"
#include "planner_build.h"
#include "planner_core.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

// Runs part files through a calculation in turn and keeps them as a linked list of records, each
// with a path, state, scheme and return folder. The folder scan makes records for parts not yet
// listed, and the list lines carry the path last so that it can be read back. The watch run drives
// the rest: it calls the caller's step functions for calculating and showing, moves a finished
// part to its return folder, and rescans while it loops. A stop file on disk ends it between
// parts. A record's path is its identity throughout, compared without regard to case, and changes
// when the part is moved.
const char *const kNoScheme = "无";

void copy_text(char *dst, size_t size, const char *src) { MY_copy_text(dst, size, src ? src : ""); }

// A state without a tag of its own, such as a new part, gives an empty string, so its line shows
// just the name.
const char *state_tag(int state)
{
  switch (state) {
    case BATCH_CALCULATING: return "[计算中]";
    case BATCH_DONE: return "[完成]";
    case BATCH_ABORTED: return "[异常中断]";
    case BATCH_CALCULATED_BEFORE: return "[已计算]";
    default: return "";
  }
}

// An empty name and the placeholder word both count as no scheme.
bool has_scheme(const batch_part_record *rec) { return rec->scheme_name[0] && strcmp(rec->scheme_name, kNoScheme); }

void listing(const std::string &text) { MY_write_listing_window(text.c_str()); }

// Tests existence only and is used for folders as well as files.
bool file_exists(const char *path) { return kx_access(path, 0) == 0; }

// The folder of a path (up to its last backslash, without it); false when
// the path has none.
bool folder_of(const char *path, std::string &folder)
{
  const char *slash = strrchr(path, '\\');
  if (!slash) return false;
  // "D:\jobs\a.prt" gives "D:\jobs", and that in turn gives "D:", with no backslash left at the
  // end.
  folder.assign(path, (size_t)(slash - path));
  return true;
}

const char *file_name_of(const char *path)
{
  const char *slash = strrchr(path, '\\');
  return slash ? slash + 1 : path;
}

// Makes the folder and its missing parents; true when it is there after.
bool make_folders(const std::string &folder)
{
  if (folder.empty() || file_exists(folder.c_str())) return true;
  std::string parent;
  // The recursion stops at a drive: for "D:\a\b" it makes "D:\a" first, but does not try to make
  // "D:".
  if (folder_of(folder.c_str(), parent) && !parent.empty() && parent.back() != ':' && !make_folders(parent))
    return false;
  // A failed mkdir is still a success when the folder is there, for instance because another
  // program made it in the meantime.
  return kx_mkdir(folder.c_str()) == 0 || file_exists(folder.c_str());
}

// Opens the part quietly and makes it the display and work part.
bool open_as_display(const char *path)
{
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  std::memset(&status, 0, sizeof status);
  // The load status is freed whether or not the open worked, which is why it is zeroed beforehand.
  int rc = UF_CALL(UF_PART_open_quiet(path, &part, &status));
  UF_PART_free_load_status(&status);
  if (rc != 0 || part == NULL_TAG) return false;
  UF_CALL(UF_PART_set_display_part(part));
  UF_CALL(UF_ASSEM_set_work_part(part));
  return true;
}

int pass_limit()
{
  double limit = 0;
  plan_optional_setting("calc_path_watch_pass_limit:", &limit, 0, 1e6, 0);
  // The fraction is cut off: 2.5 gives 2 passes, and 0.5 gives 0, which the run takes as no limit.
  return static_cast<int>(limit);
}

bool return_option_on(const dlg_defa *s)
{
  return s->all_batch_require_clac_complete_back_path || s->all_batch_require_clac_complete_path;
}

// Moves a record and refreshes its line by its old path.
void move_and_show(batch_part_record *rec, const dlg_defa *s, const watch_run_steps *steps)
{
  char old_path[sizeof rec->part_path];
  // The move writes the new path into the record, so the old one is copied first; the displayed
  // line can only be found by it.
  copy_text(old_path, sizeof old_path, rec->part_path);
  if (move_part_to_return_folder(rec, s) && steps->show_line) steps->show_line(steps->context, rec, old_path);
}

// The parts the folder gained: when the scan finds any, a second (so that
// files being copied are whole) and the caller adds them.
void look_for_new_files(const dlg_defa *s, batch_part_record **watch, const watch_run_steps *steps)
{
  batch_part_record *found = nullptr;
  if (!scan_calc_folder(s->all_batch_calc_dir, *watch, &found) || !found) return;
  // This list serves only as a sign that something new is there. It is freed before the wait, and
  // the caller's step gets the watch list to extend.
  free_batch_part_list(&found);
  Sleep(1000);
  if (steps->add_new_parts) steps->add_new_parts(steps->context, watch);
}

// Ends a run on the last record: all parts closed, the record moved and
// opened again from its new place. False when that open failed.
bool finish_on(batch_part_record *rec, const dlg_defa *s, const watch_run_steps *steps)
{
  UF_CALL(UF_PART_close_all());
  move_and_show(rec, s, steps);
  // If the move was refused the record still has its old path, so the part is opened from where it
  // stayed.
  if (open_as_display(rec->part_path)) return true;
  listing(std::string("\n打开 ") + rec->part_path + " 文件失败! \n");
  return false;
}

}  // namespace

// Returns a zeroed record that the caller owns, or null for an empty path, one too long for the
// field with its terminator, or no memory. A cut path would name another file, so it is refused
// instead.
batch_part_record *new_batch_part_record(const char *path)
{
  if (!path || !path[0] || strlen(path) >= sizeof(((batch_part_record *)0)->part_path)) return nullptr;
  batch_part_record *rec = (batch_part_record *)calloc(1, sizeof *rec);
  if (!rec) return nullptr;
  copy_text(rec->part_path, sizeof rec->part_path, path);
  std::string name = file_name_of(path);
  // Only the last extension goes: "a.b.prt" becomes "a.b".
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  copy_text(rec->part_name, sizeof rec->part_name, name.c_str());
  return rec;
}

// Links the given records themselves to the end, without copying; from then on they belong to this
// list and are freed with it.
void append_batch_records(batch_part_record **head, batch_part_record *list)
{
  while (*head) head = &(*head)->next;
  *head = list;
}

void free_batch_part_list(batch_part_record **head)
{
  while (*head) {
    batch_part_record *next = (*head)->next;
    free(*head);
    *head = next;
  }
}

// Case is ignored because Windows treats "A.PRT" and "a.prt" as one file. The record returned
// still belongs to the list.
batch_part_record *find_batch_part_by_path(batch_part_record *head, const char *path)
{
  for (; head; head = head->next)
    if (!strcasecmp(head->part_path, path)) return head;
  return nullptr;
}

// Frees the first match and returns 1, or 0 when the path is not listed. Walking by the address of
// the link lets the head be removed like any other record; other pointers to the freed record
// become invalid.
int remove_watch_part_by_path(batch_part_record **head, const char *path)
{
  for (; *head; head = &(*head)->next)
    if (!strcasecmp((*head)->part_path, path)) {
      batch_part_record *gone = *head;
      *head = gone->next;
      free(gone);
      return 1;
    }
  return 0;
}

// The path must stay the last item, after a blank, because batch_line_path finds it there. Padding
// counts bytes: a 3-byte name without tag or scheme gets 12 blanks to reach 15, then 4 more before
// the placeholder.
void format_batch_part_state(const batch_part_record *rec, char *line, size_t size)
{
  std::string text = std::string(rec->part_name) + state_tag(rec->state);
  if (has_scheme(rec)) {
    text += std::string(5, ' ') + rec->scheme_name;
  } else {
    if (text.size() < 15) text.append(15 - text.size(), ' ');
    text += std::string(4, ' ') + kNoScheme;
  }
  text += std::string(4, ' ') + rec->part_path;
  copy_text(line, size, text.c_str());
}

void format_manual_batch_line(const batch_part_record *rec, char *line, size_t size)
{
  std::string text = rec->part_name;
  if (text.size() < 15) text.append(15 - text.size(), ' ');
  text += std::string(" ") + rec->part_path;
  copy_text(line, size, text.c_str());
}

// Takes the text after the last blank, so it works for both line formats but needs paths without
// blanks. A line with no blank, or one ending in a blank, gives 0 and leaves path as it was.
int batch_line_path(const char *line, char *path, size_t size)
{
  const char *blank = strrchr(line, ' ');
  if (!blank || !blank[1]) return 0;
  copy_text(path, size, blank + 1);
  return 1;
}

// Returns 1 when the folder could be looked at, even if nothing new was found, so callers must
// test *out too. The records in *out belong to the caller; known is only read.
int scan_calc_folder(const char *folder, const batch_part_record *known, batch_part_record **out)
{
  *out = nullptr;
  if (!folder || !folder[0]) return 0;
  std::string base = folder;
  if (base.back() != '\\') base += '\\';
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((base + "*.prt").c_str(), &found);
  // The search also fails in a folder without a matching file, so a test of the folder itself
  // tells an empty folder from a missing one.
  if (search == INVALID_HANDLE_VALUE) return file_exists(folder) ? 1 : 0;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // The name has to contain the extension in all small or all capital letters; "a.Prt" is passed
    // over.
    if (!strstr(found.cFileName, ".prt") && !strstr(found.cFileName, ".PRT")) continue;
    const std::string path = base + found.cFileName;
    /* A line gives its path back as the text after its last blank. */
    if (path.find(' ') != std::string::npos) {
      listing("\n" + path + " 的路径中有空格, 不能加入计算列表.");
      continue;
    }
    if (find_batch_part_by_path(const_cast<batch_part_record *>(known), path.c_str()) ||
        find_batch_part_by_path(*out, path.c_str()))
      continue;
    batch_part_record *rec = new_batch_part_record(path.c_str());
    // A path too long for a record gives null here and is skipped, while the scan goes on.
    if (rec) append_batch_records(out, rec);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return 1;
}

// Fills the return folder and scheme name from attributes of the part. A part already loaded is
// used as it is and stays open; one opened here is closed again. The result is 0 only when the
// part cannot be opened; missing attributes are no failure.
int read_part_batch_data(batch_part_record *rec)
{
  tag_t part = UF_PART_ask_part_tag(rec->part_path);
  bool opened = false;
  if (part == NULL_TAG) {
    UF_PART_load_status_t status;
    std::memset(&status, 0, sizeof status);
    int rc = UF_CALL(UF_PART_open_quiet(rec->part_path, &part, &status));
    UF_PART_free_load_status(&status);
    if (rc != 0 || part == NULL_TAG) {
      listing(std::string("\n打开 ") + rec->part_path + " 文件失败! 请检查这个图档是否用高版本UG保存过!");
      return 0;
    }
    opened = true;
  }
  read_obj_string_att_sized(part, "LIST_CAM_PART_SAVE_PATH", rec->return_folder, sizeof rec->return_folder);
  for (tag_t body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); body != NULL_TAG;
       body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) {
    int type = 0, subtype = 0;
    // The cycle selects by type alone, and faces and edges share the type of solid bodies, so the
    // subtype has to be checked.
    if (UF_OBJ_ask_type_and_subtype(body, &type, &subtype) != 0 || subtype != UF_solid_body_subtype) continue;
    // The first body that has the attribute decides the scheme; later bodies are not read.
    if (read_obj_string_att_sized(body, "ELEC_DEFA_LIST_CAM_TEMPLATE", rec->scheme_name, sizeof rec->scheme_name))
      break;
  }
  if (opened) UF_CALL(UF_PART_close(part, 0, 1));
  return 1;
}

int batch_return_folder_acceptable(const char *folder)
{
  if (!folder || !folder[0]) return 0;
  const std::string text = folder;
  for (size_t i = 0; i < text.size(); i++) {
    const unsigned char c = (unsigned char)text[i];
    if (c >= 0x80) {   // a two-byte character of code page 936
      // The second byte may have the value of an ASCII character, for example 0x7C, the code of
      // '|'. Tested on its own it would make a valid Chinese folder name fail.
      if (i + 1 < text.size()) i++;
      continue;
    }
    if (c < 0x20 || strchr("<>\"|?*/", c)) return 0;
    // A colon may stand only after a drive letter: "D:\out" passes, "ab:c" does not.
    if (c == ':' && !(i == 1 && isalpha((unsigned char)text[0]))) return 0;
  }
  // No ".." part between separators.
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\\', start);
    if (end == std::string::npos) end = text.size();
    // The whole part is compared, so "a\..\b" is refused while "a..b" is accepted.
    if (text.compare(start, end - start, "..") == 0) return 0;
    start = end + 1;
  }
  return 1;
}

// Works out the full path the part would move to, without touching the disk. Returns 1 with the
// target, 0 when no return option applies, and -1 when the folder is refused or too long. The
// part's own return folder goes before the common one. make_folder is filled only for a folder
// relative to the part; for others it is empty, and the move then creates nothing.
int batch_return_target(const batch_part_record *rec, const dlg_defa *s, char *target, size_t size,
                        char *make_folder, size_t make_size)
{
  std::string folder, make;
  const char *given = nullptr;
  if (s->all_batch_require_clac_complete_back_path && rec->return_folder[0]) {
    given = rec->return_folder;
    folder = given;
  } else if (s->all_batch_require_clac_complete_path && s->all_batch_clac_complete_path[0]) {
    given = s->all_batch_clac_complete_path;
    if (strstr(given, "\\\\") || strchr(given, ':')) {
      folder = given;
    } else {
      std::string part_folder;
      if (!folder_of(rec->part_path, part_folder)) {
        MY_show_message("取出目录路径失败!");
        return -1;
      }
      // For "D:\jobs\a.prt" and the setting "done", the folder is "D:\jobs\done" and the target
      // "D:\jobs\done\a.prt".
      folder = part_folder + "\\" + given;
      make = folder;
    }
  } else {
    return 0;
  }
  if (!batch_return_folder_acceptable(given)) {
    MY_write_listing_window(
        (std::string("\n返回目录 ") + given + " 含有 \"..\" 或路径中不能有的字符, " + rec->part_name + " 不移动.")
            .c_str());
    return -1;
  }
  if (folder.back() != '\\') folder += '\\';
  folder += file_name_of(rec->part_path);
  // The comparison leaves room for the terminator. A path that does not fit is refused, since a
  // shortened one would point elsewhere.
  if (folder.size() >= size || make.size() >= make_size) return -1;
  copy_text(target, size, folder.c_str());
  copy_text(make_folder, make_size, make.c_str());
  return 1;
}

// Returns 1 only when the file was really moved. In all other cases the record keeps its path and
// its moved flag stays unset, so a later call may try again.
int move_part_to_return_folder(batch_part_record *rec, const dlg_defa *s)
{
  if (rec->moved) return 0;
  char target[sizeof rec->part_path], make[sizeof rec->part_path];
  if (batch_return_target(rec, s, target, sizeof target, make, sizeof make) != 1) return 0;
  if (make[0] && !make_folders(make)) {
    listing(std::string("\n无法建立目录 ") + make + ", " + rec->part_name + " 不移动.");
    return 0;
  }
  if (file_exists(target)) {
    listing(std::string("\n") + target + " 已经存在, " + rec->part_path + " 不移动.");
    return 0;
  }
  if (!kx_move_file(rec->part_path, target, 0)) {
    listing(std::string("\n") + rec->part_path + " 无法移动到 " + target + ".");
    return 0;
  }
  // The flag stops a second move. With the relative folder "done" a repeat would start from the
  // new place and aim at "done\done".
  rec->moved = 1;
  copy_text(rec->part_path, sizeof rec->part_path, target);
  return 1;
}

// A message box would halt an unattended run until someone closed it, so during a batch run the
// text goes to the listing window.
void planner_batch_message(const char *key)
{
  if (!planner_batch_run_active()) {
    MY_show_catalogue_text(key, PLAN_CATALOGUE);
    return;
  }
  char text[FRAME_TEXT_BUFSIZE];
  if (read_lang_text(key, text, PLAN_CATALOGUE)) listing(std::string("\n") + text);
}

// Run before all parts are closed, so that unsaved work is not lost. Modified parts in own_changes
// are passed over; if others remain, they are named in one message and the result is 0.
int batch_parts_saved_or_refuse(const tag_t *own_changes, int own_change_count)
{
  std::string names;
  for (int i = 0, n = UF_PART_ask_num_parts(); i < n; i++) {
    tag_t part = UF_PART_ask_nth_part(i);
    if (part == NULL_TAG || !UF_PART_is_modified(part)) continue;
    bool own = false;
    for (int k = 0; k < own_change_count && !own; k++) own = own_changes[k] == part;
    if (own) continue;
    char name[MAX_FSPEC_SIZE + 1] = "";
    UF_PART_ask_part_name(part, name);
    names += std::string("\n") + name;
  }
  if (names.empty()) return 1;
  MY_show_message(("计算前会关闭所有图档, 以下图档有未保存的修改, 请先保存:" + names).c_str());
  return 0;
}

// Returns 0 only when the run is refused before it starts; once started, every way out returns 1,
// including a stop, the pass limit and a failed reopening. The outcome of each part is in its
// record's state.
int run_watch_folder_calc(batch_part_record **watch, const dlg_defa *s, const watch_run_steps *steps)
{
  if (!s->all_batch_calc_dir[0]) {
    MY_show_message("计算目录为空的, 请选择目录!");
    return 0;
  }
  // A stop file left from before would end the new run after its first record, so it must go
  // first; if it cannot be removed, the run does not start.
  if (file_exists(PLAN_STOP_FILE) && kx_remove(PLAN_STOP_FILE) != 0) {
    MY_show_message("无法删除停止计算文件( D:\\kx_conf\\temp\\calc_path_stop.txt ),请手工删除此文件后再来用此功能.");
    return 0;
  }
  if (!batch_parts_saved_or_refuse(steps->own_changes, steps->own_change_count)) return 0;
  const bool loop = s->all_batch_calc_cycle != 0;
  const bool returns = return_option_on(s);
  const int limit = pass_limit();
  for (int pass = 1;; pass++) {
    batch_part_record *previous = nullptr;
    for (batch_part_record *rec = *watch; rec; previous = rec, rec = rec->next) {
      // Only new records whose file exists are calculated, so later passes leave finished, failed
      // and vanished parts alone.
      if (rec->state == BATCH_NEW && file_exists(rec->part_path)) {
        rec->state = BATCH_CALCULATING;
        if (steps->show_line) steps->show_line(steps->context, rec, nullptr);
        const int result = steps->calc_part ? steps->calc_part(steps->context, rec) : 0;
        // 1 is done and 2 is calculated before; any other result, and a missing calc_part step,
        // counts as aborted.
        rec->state = result == 1 ? BATCH_DONE : result == 2 ? BATCH_CALCULATED_BEFORE : BATCH_ABORTED;
        if (steps->show_line) steps->show_line(steps->context, rec, nullptr);
      }
      // A part is moved one step late, after the record following it has had its turn. The last
      // record has no follower and is left to finish_on.
      if (returns && previous && !previous->moved) move_and_show(previous, s, steps);
      if (file_exists(PLAN_STOP_FILE)) {
        kx_remove(PLAN_STOP_FILE);
        // The stop request is seen only between parts, so the current calculation has ended and
        // its part is still moved and reopened.
        if (returns && !rec->moved) finish_on(rec, s, steps);
        return 1;
      }
      if (loop) look_for_new_files(s, watch, steps);
    }
    // Needed besides the test in the inner loop, which an empty list never enters.
    if (file_exists(PLAN_STOP_FILE)) {
      kx_remove(PLAN_STOP_FILE);
      return 1;
    }
    if (loop) {
      Sleep(1000);
      look_for_new_files(s, watch, steps);
    }
    batch_part_record *last = *watch;
    while (last && last->next) last = last->next;
    // In a looping run the moved flag keeps later passes from moving the same last record again.
    if (returns && last && !last->moved && !finish_on(last, s, steps)) return 1;
    if (!loop) break;
    // The limit is tested after a full pass: 3 ends the run after the third pass, and 0 lets it go
    // on until stopped.
    if (limit > 0 && pass >= limit) {
      listing("\n已达到计算循环次数的上限, 停止计算.");
      return 1;
    }
  }
  // Reached only by a run that does not loop. An empty list gets the text asking the user to
  // choose parts.
  MY_show_message(*watch ? "完成!" : "图档列表中没有图档,请选择图档.");
  return 1;
}
