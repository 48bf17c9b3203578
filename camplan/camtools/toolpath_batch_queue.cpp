/* Works a queue of part files in one folder: the template programming puts
   each part there with its job record (PART.temp). The queue window lists
   them; Start opens each part, generates every operation of its programme
   tree (groups named NONE left out; a path the planner shifted along the
   tool axis moved by its recorded shift again), saves it, closes it and
   moves the file to the return path its job record names, once over the queue or in a
   loop that rescans the folder twice a second until the stop file
   D:\kx_conf\temp\calc_path_stop.txt appears. The status of every job goes
   to kx_background.dat in the queue folder after each part.

   The queue window is a modeless window of its own (template 2000), shown
   while the command's dialog stays open: the waiting and finished lists,
   the folder, Start, Close, the loop switch, the folder box, the scan and
   a popup that deletes the chosen waiting rows. A keyboard tap stops a
   run: A, G or F4 end a loop run; every second S writes the stop file.

   Several processors may share one queue folder: each claims a job by
   renaming its part into a folder of its own before it works on it, so a
   job is computed once. Outside files are taken with care: a job record
   must be whole and name its own part, and its return path must lie below
   the queue folder or in a folder config_cam.def lists for it
   (back_cal_return_folders:); a
   finished part never replaces a file the queue did not put there (it
   stays in the queue folder then, with its record). A job the scan refuses,
   or a part left in the folder, is listed once and not queued again until
   its files change. A run that stops closes the part it opened, unsaved,
   so that the next Start takes it again.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes D:\kx_conf\temp\toolpath_batch_queue_disp.dat. */
#define UF_CALL_SOURCE "back_info_dlg"

#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <time.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "background_job_record.h"
#include "batch_queue_rules.h"
#include "dialog_runner.h"
#include "exchange.h"
#include "kx_win.h"
#include "kx_window.h"
#include "my_func.h"
#include "planbuild.h"
#include "toolpath_batch_queue_ug_dlg_items.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_errors.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define STATE_FILE FRAME_TEMP_DIR "\\toolpath_batch_queue_disp.dat"
#define STOP_FILE FRAME_TEMP_DIR "\\calc_path_stop.txt"
#define PLACEHOLDER FRAME_TEMP_DIR "\\kx_temp.prt"
#define PATH_SIZE 500
#define FOLDER_TEXT_MAX 255

/* The remembered window values, as stored: 260 bytes. */
typedef struct queue_window_state {
  int loop_mode;     /* TOGGLE_2007 */
  char folder[256];  /* STR_2002 */
} queue_window_state;
static_assert(offsetof(queue_window_state, folder) == 4 && sizeof(queue_window_state) == 260, "260-byte record");

/* The window's controls. */
enum {
  WAITING_LIST = 2000,
  FINISHED_LIST = 2001,
  FOLDER_EDIT = 2002,
  START_BUTTON = 2003,
  BROWSE_BUTTON = 2004,
  SCAN_BUTTON = 2006,
  LOOP_CHECK = 2007,
  CLOSE_BUTTON = 2,
  DELETE_COMMAND = 3000
};

/* id | kind | text | x, y, width, height (dialog units) */
static const kx_control_t kControls[] = {
    {0, KX_CONTROL_LABEL, "等待处理区:", 7, 7, 60, 8},
    {WAITING_LIST, KX_CONTROL_REPORT_LIST, "", 7, 17, 185, 140},
    {0, KX_CONTROL_LABEL, "处理完成区:", 200, 7, 60, 8},
    {FINISHED_LIST, KX_CONTROL_REPORT_LIST, "", 200, 18, 182, 138},
    {0, KX_CONTROL_LABEL, "计算目录:", 160, 163, 34, 8},
    {FOLDER_EDIT, KX_CONTROL_EDIT, "", 195, 162, 125, 12},
    {START_BUTTON, KX_CONTROL_BUTTON, "开始计算", 7, 161, 42, 14},
    {CLOSE_BUTTON, KX_CONTROL_BUTTON, "关闭", 51, 161, 39, 14},
    {LOOP_CHECK, KX_CONTROL_CHECK_BOX, "开启无限循环", 97, 163, 61, 10},
    {BROWSE_BUTTON, KX_CONTROL_BUTTON, "浏览", 321, 161, 28, 14},
    {SCAN_BUTTON, KX_CONTROL_BUTTON, "打开目录", 349, 161, 33, 14},
};
static const kx_window_template_t kTemplate = {
    2000, "岚拓自动化科技有限公司_后台计算程序", "宋体", 10, 389, 183, kControls,
    (int)(sizeof kControls / sizeof kControls[0])};

/* title | alignment | width: the same six columns in both lists */
static const struct {
  const char *title;
  int align;
  int width;
} kColumns[] = {{"图档名称", KX_ALIGN_LEFT, 120}, {"用 户 名", KX_ALIGN_LEFT, 80},  {"状 态", KX_ALIGN_CENTRE, 60},
                {"开始时间", KX_ALIGN_CENTRE, 75}, {"结束时间", KX_ALIGN_CENTRE, 75}, {"返回路径", KX_ALIGN_LEFT, 500}};
enum { COL_NAME = 0, COL_USER = 1, COL_STATUS = 2, COL_START = 3, COL_END = 4, COL_RETURN = 5 };

/* A file as the queue last saw it: a part file the scan passes over (its
   job record refused, or the part left in the folder), with the stamps of
   the part and its record; or a file the queue moved to a return path. */
struct seen_file {
  std::string path;
  kx_file_stamp_t stamp;
  kx_file_stamp_t record_stamp;
};

/* One run of the command, made afresh by the entry. The window's members:
   the running flag, whether the ok folder exists, and the two lists
   (waiting: front is the next to process, a row of list 2000 each in the
   same order; finished: front is the most recent), the display part to go
   back to; then the window, the keyboard tap, whether Close hid the window,
   and the S counter (every second S writes the stop file); last what the
   queue remembers of files: parts it passes over, the files it moved home,
   and the loaded parts with changes it has reported. */
struct batch_queue_run {
  int running = 0;
  int ok_folder_made = 0;
  std::deque<batch_queue_entry> waiting;
  std::deque<batch_queue_entry> finished;
  tag_t saved_display = NULL_TAG;
  HWND window = NULL;
  HANDLE key_tap = NULL;
  int closed = 0;
  int s_counter = 1;
  std::vector<seen_file> passed_over;
  std::vector<seen_file> placed;
  std::vector<std::string> reported_open;
  std::string claim_folder;   // this processor's own folder in the queue folder ("" until the first claim)
};
static batch_queue_run s_run;

static const char *result_text(int result) {
  return result == BATCH_NORMAL ? "正常" : result == BATCH_NO_OPERATION ? "无操作" : "未计算";
}

/* A waiting job's row at the end of list 2000. */
static void show_waiting_row(const batch_queue_entry &e) {
  int row = kx_list_insert_row(s_run.window, WAITING_LIST, kx_list_row_count(s_run.window, WAITING_LIST), e.part_name);
  kx_list_set_cell(s_run.window, WAITING_LIST, row, COL_USER, e.user_name);
  kx_list_set_cell(s_run.window, WAITING_LIST, row, COL_RETURN, e.return_path);
}

/* A processed job's row at the top of list 2001. */
static void show_finished_row(const batch_queue_entry &e) {
  int row = kx_list_insert_row(s_run.window, FINISHED_LIST, 0, e.part_name);
  kx_list_set_cell(s_run.window, FINISHED_LIST, row, COL_USER, e.user_name);
  kx_list_set_cell(s_run.window, FINISHED_LIST, row, COL_STATUS, result_text(e.result));
  kx_list_set_cell(s_run.window, FINISHED_LIST, row, COL_START, e.start_time);
  kx_list_set_cell(s_run.window, FINISHED_LIST, row, COL_END, e.end_time);
  kx_list_set_cell(s_run.window, FINISHED_LIST, row, COL_RETURN, e.return_path);
}

static void write_listing_text(const char *text) { MY_write_listing_window(text); }

static int stop_file_exists(void) { return kx_access(STOP_FILE, 0) == 0; }

static void now_text(char *out, size_t size) {
  time_t t = (time_t)kx_time();
  struct tm local;
  localtime_r(&t, &local);
  batch_time_text(local.tm_hour, local.tm_min, local.tm_sec, out, size);
}

/* The folder text without one trailing backslash; 0 after its message when
   it is empty or longer than a job's texts hold. */
static int folder_text(char *folder, size_t size) {
  kx_get_control_text(s_run.window, FOLDER_EDIT, folder, (int)size);
  size_t n = strlen(folder);
  if (n == 0) {
    MY_show_message("对话框中计算目录不能为空的, 请输入路径!");
    return 0;
  }
  if (n > FOLDER_TEXT_MAX) {
    MY_show_message("对话框中计算目录超过 255 个字符, 无法使用!");
    return 0;
  }
  // A drive's folder only: never this machine's own paths, a climb or a
  // device path.
  if (!MY_drive_folder_is_safe(folder)) {
    MY_show_message("对话框中计算目录不是盘符下的目录 (如 E:\\queue\\), 无法使用!");
    return 0;
  }
  if (folder[n - 1] == '\\') folder[n - 1] = '\0';
  return 1;
}

static int is_folder(const char *path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

static int listable(const WIN32_FIND_DATAA &f) {
  if (strcmp(f.cFileName, ".") == 0 || strcmp(f.cFileName, "..") == 0) return 0;
  if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  return (f.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE)) != 0;
}

static int waiting_has(const char *name) {
  for (const batch_queue_entry &e : s_run.waiting)
    if (strcasecmp(e.part_name, name) == 0) return 1;
  return 0;
}

static kx_file_stamp_t stamp_of(const char *path) {
  kx_file_stamp_t stamp;
  memset(&stamp, 0, sizeof stamp);
  kx_file_stamp(path, &stamp);
  return stamp;
}

static int same_stamp(const kx_file_stamp_t &a, const kx_file_stamp_t &b) { return memcmp(&a, &b, sizeof a) == 0; }

/* The job record beside the part: BACKGROUND_JOB_... ; a record whose part
   name is not the part's is damaged too. record_path names the file found
   ("" when none). */
static int find_job_record(const char *folder, const char *base, background_job_record *rec, char *record_path,
                           size_t size) {
  record_path[0] = '\0';
  memset(rec, 0, sizeof *rec);
  char pattern[PATH_SIZE + 8];
  snprintf(pattern, sizeof pattern, "%s\\*.*", folder);
  WIN32_FIND_DATAA f;
  HANDLE search = FindFirstFileA(pattern, &f);
  if (search == INVALID_HANDLE_VALUE) return BACKGROUND_JOB_MISSING;
  int read = BACKGROUND_JOB_MISSING;
  do {
    if (!listable(f) || !batch_job_file_matches(f.cFileName, base)) continue;
    snprintf(record_path, size, "%s\\%s", folder, f.cFileName);
    read = background_job_record_load(record_path, rec);
    if (read == BACKGROUND_JOB_SOUND && strcasecmp(rec->part_name, base) != 0) read = BACKGROUND_JOB_DAMAGED;
    break;
  } while (FindNextFileA(search, &f));
  FindClose(search);
  return read;
}

/* 1 when the record's return path is one the queue returns into: below
   the queue folder (its own ok folder, made at the first move, or a
   subfolder that exists), or, for this part's .prt, a folder the shop's
   configuration lists (back_cal_return_folders:) that exists. */
static int record_path_taken(const char *folder, const char *path, const char *part_name) {
  char parent[BATCH_TEXT_SIZE];
  snprintf(parent, sizeof parent, "%s", path);
  char *cut = strrchr(parent, '\\');
  if (cut == NULL) return 0;
  *cut = '\0';
  if (batch_return_path_acceptable(path, part_name, folder)) {
    char ok_folder[PATH_SIZE + 8];
    snprintf(ok_folder, sizeof ok_folder, "%s\\ok", folder);
    return strcasecmp(parent, ok_folder) == 0 || is_folder(parent);
  }
  char own[BATCH_TEXT_SIZE + 8];
  snprintf(own, sizeof own, "%s.prt", part_name);
  return strcasecmp(cut + 1, own) == 0 && background_return_folder_listed(parent) && is_folder(parent);
}

/* The job's return path: the record's when the queue returns into it
   (record_path_taken); else the queue's ok folder (with a listing line
   when a record's path was refused). 0 when the ok folder's path does not
   fit a job's text. */
static int choose_return_path(const char *folder, const char *file_name, const background_job_record *rec,
                              int have_record, batch_queue_entry *e) {
  if (have_record && rec->return_path[0] != '\0') {
    if (record_path_taken(folder, rec->return_path, e->part_name)) {
      snprintf(e->return_path, sizeof e->return_path, "%s", rec->return_path);
      return 1;
    }
    char line[BATCH_TEXT_SIZE * 3 + PATH_SIZE];
    snprintf(line, sizeof line,
             "\n%s 的返回路径 %s 不在计算目录 %s 的子目录中, 也不是 config_cam.def 的 back_cal_return_folders: 所列的目录, "
             "或不可用, 改为返回到 ok 目录.",
             e->part_name, rec->return_path, folder);
    write_listing_text(line);
  }
  char path[PATH_SIZE + MAX_PATH + 8];
  snprintf(path, sizeof path, "%s\\ok\\%s", folder, file_name);
  if (strlen(path) >= sizeof e->return_path) return 0;
  memcpy(e->return_path, path, strlen(path) + 1);
  return 1;
}

/* 1 when the part file (with its record) is one the queue passes over and
   neither has changed since. */
static int passed_over(const char *part_path, const char *record_path) {
  kx_file_stamp_t part = stamp_of(part_path), record = stamp_of(record_path);
  for (const seen_file &f : s_run.passed_over)
    if (strcasecmp(f.path.c_str(), part_path) == 0 && same_stamp(f.stamp, part) && same_stamp(f.record_stamp, record))
      return 1;
  return 0;
}

/* The list's entry of the path, if any, goes. */
static void forget(std::vector<seen_file> &files, const char *path) {
  files.erase(std::remove_if(files.begin(), files.end(),
                             [path](const seen_file &f) { return strcasecmp(f.path.c_str(), path) == 0; }),
              files.end());
}

static void pass_over(const char *part_path, const char *record_path) {
  forget(s_run.passed_over, part_path);
  s_run.passed_over.push_back(seen_file{part_path, stamp_of(part_path), stamp_of(record_path)});
}

/* The waiting entry of a part file, from its job record; 0 after a listing
   line when the record is damaged or the return path does not fit. */
static int make_entry(const char *folder, const char *file_name, const char *base, batch_queue_entry *e) {
  memset(e, 0, sizeof *e);
  background_job_record rec;
  char record_path[PATH_SIZE + MAX_PATH + 2];
  int read = find_job_record(folder, base, &rec, record_path, sizeof record_path);
  char line[PATH_SIZE * 2 + MAX_PATH + 128];
  if (read == BACKGROUND_JOB_DAMAGED) {
    snprintf(line, sizeof line, "\n%s: 任务记录已损坏 (不是 772 字节, 文字没有结束或零件名不是 %s), 此零件没有加入等待处理区.",
             record_path, base);
    write_listing_text(line);
    return 0;
  }
  int have = read == BACKGROUND_JOB_SOUND;
  e->job_status = have ? rec.status : 1;
  snprintf(e->part_name, sizeof e->part_name, "%s", base);
  snprintf(e->user_name, sizeof e->user_name, "%s", have ? rec.user_name : "无");
  if (!choose_return_path(folder, file_name, &rec, have, e)) {
    snprintf(line, sizeof line, "\n%s\\%s: 返回路径超过 255 个字符, 没有加入等待处理区.", folder, file_name);
    write_listing_text(line);
    return 0;
  }
  return 1;
}

static void take_back_abandoned_claims(const char *folder);

/* Queues every part file of the folder not waiting already, after taking
   back the jobs of processors that were killed. 0 (running flag cleared)
   when the folder text is empty or the folder cannot be written. */
static int scan_queue_folder(void) {
  char folder[PATH_SIZE];
  if (!folder_text(folder, sizeof folder)) {
    s_run.running = 0;
    return 0;
  }
  char probe[PATH_SIZE + 32];
  snprintf(probe, sizeof probe, "%s\\kx_test_path.txt", folder);
  FILE *f = kx_fopen(probe, "w");
  if (f == NULL) {
    MY_show_message("对话框中计算目录输入错误, 没有这样一个目录, 您可以用选择目录的功能选择一个目录!");
    s_run.running = 0;
    return 0;
  }
  fclose(f);
  kx_remove(probe);
  char with_backslash[PATH_SIZE + 2];
  snprintf(with_backslash, sizeof with_backslash, "%s\\", folder);
  take_back_abandoned_claims(with_backslash);
  char pattern[PATH_SIZE + 8];
  snprintf(pattern, sizeof pattern, "%s\\*.*", folder);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 1;
  do {
    char base[BATCH_TEXT_SIZE];
    if (!listable(found) || !batch_part_base_name(found.cFileName, base, sizeof base)) continue;
    if (waiting_has(base)) continue;
    char part_path[PATH_SIZE + MAX_PATH + 2], record_path[PATH_SIZE + MAX_PATH + 8];
    snprintf(part_path, sizeof part_path, "%s\\%s", folder, found.cFileName);
    snprintf(record_path, sizeof record_path, "%s\\%s.temp", folder, base);
    if (passed_over(part_path, record_path)) continue;
    batch_queue_entry e;
    if (!make_entry(folder, found.cFileName, base, &e)) {
      pass_over(part_path, record_path);
      continue;
    }
    s_run.waiting.push_back(e);
    show_waiting_row(e);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return 1;
}

/* ---- processing */

/* Writes the status file whole, retrying the opening for three seconds. 0
   when it could not be opened. */
static int write_status_file(const char *folder) {
  if (s_run.waiting.empty() && s_run.finished.empty()) return 1;
  std::vector<const batch_queue_entry *> waiting, processed;
  for (const batch_queue_entry &e : s_run.waiting) waiting.push_back(&e);
  for (auto it = s_run.finished.rbegin(); it != s_run.finished.rend(); ++it) processed.push_back(&*it);
  std::vector<unsigned char> bytes(4 + (waiting.size() + processed.size()) * BATCH_RECORD_SIZE);
  batch_status_encode(waiting.data(), (int)waiting.size(), processed.data(), (int)processed.size(), bytes.data(),
                      bytes.size());
  char path[PATH_SIZE + 32];
  snprintf(path, sizeof path, "%skx_background.dat", folder);
  // A new file that replaces the old one only when whole: a full disk or a
  // processor beside this one on the same queue never leaves a torn or
  // empty status file, only the one written before.
  kx_new_file_t *file = NULL;
  FILE *f = NULL;
  for (int attempt = 0; attempt < 4 && f == NULL; ++attempt) {
    if (attempt > 0) Sleep(1000);
    f = kx_new_file_open(path, "wb", &file);
  }
  if (f == NULL) return 0;
  const char *records_failed = s_run.waiting.empty() ? "写传递数据文件中已处理数据错误!" : "写传递数据文件中未处理数据错误!";
  if (fwrite(bytes.data(), 1, 4, f) != 4) {
    kx_new_file_abandon(file);
    MY_show_message("写传递数据文件中数量数据错误!");
  } else if (fwrite(bytes.data() + 4, 1, bytes.size() - 4, f) != bytes.size() - 4) {
    kx_new_file_abandon(file);
    MY_show_message(records_failed);
  } else if (kx_new_file_commit(file) != 0) {
    // the records are the last bytes written, whose failure shows only
    // when they reach the disk
    MY_show_message(records_failed);
  }
  return 1;
}

static void part_path_of(const char *folder, const batch_queue_entry &e, const char *extension, char *out,
                         size_t size) {
  snprintf(out, size, "%s%s%s", folder, e.part_name, extension);
}

/* The operations below the object generated in tree order; groups named
   NONE are left out. 2 when the stop file asked to stop, 0 when a
   generation failed (*failed names the operation), else 1. */
static int generate_program_tree(tag_t object, int *found, char *failed, size_t failed_size) {
  if (stop_file_exists()) {
    Sleep(1000);
    s_run.running = 0;
    kx_remove(STOP_FILE);
    return 2;
  }
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  int named = UF_OBJ_ask_name(object, name);
  if (named != 0 && named != UF_err_no_name) UF_CALL(named);
  if (named == 0 && strcasecmp(name, "NONE") == 0) return 1;
  logical group = FALSE;
  UF_CALL(UF_NCGROUP_is_group(object, &group));
  if (!group) {
    logical generated = FALSE;
    *found = 1;
    // A new path lies without the shift the planner recorded for it.
    if (UF_CALL(UF_PARAM_generate(object, &generated)) != 0 || !move_path_by_recorded_shift(object)) {
      snprintf(failed, failed_size, "%s", name);
      return 0;
    }
    return 1;
  }
  int count = 0;
  tag_t *members = NULL;
  if (UF_CALL(UF_NCGROUP_ask_member_list(object, &count, &members)) != 0) return 1;
  int answer = 1;
  for (int i = 0; i < count && answer == 1; ++i) answer = generate_program_tree(members[i], found, failed, failed_size);
  if (members != NULL) UF_free(members);
  return answer;
}

/* Opens, generates and saves one part. BATCH_... result, or -1 when a
   stop was asked (the part stays open and unsaved). */
static int calculate_part(const char *part_path, const batch_queue_entry &e, tag_t *opened) {
  UF_PART_load_status_t status;
  memset(&status, 0, sizeof status);
  int code = UF_PART_open(part_path, opened, &status);
  UF_PART_free_load_status(&status);
  if (code != 0 || *opened == NULL_TAG) {
    char line[PATH_SIZE + 400], reason[133] = "";
    if (code == 0 || UF_get_fail_message(code, reason) != 0) snprintf(reason, sizeof reason, "%d", code);
    /* the system's text, then what the host found */
    snprintf(line, sizeof line,
             "\n%s.prt 文件有易常, 无法打开, 可能是高版本UG保存的原因, 请偿试在高版本的UG下运行后台计算功能!"
             "\n    %s: %s",
             e.part_name, part_path, reason);
    write_listing_text(line);
    *opened = NULL_TAG;
    return BATCH_NOT_CALCULATED;
  }
  logical running = FALSE;
  UF_CALL(UF_CAM_is_session_initialized(&running));
  if (!running && UF_CALL(UF_CAM_init_session()) != 0) return BATCH_NO_OPERATION;
  tag_t setup = NULL_TAG, root = NULL_TAG;
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0 || setup == NULL_TAG) return BATCH_NO_OPERATION;
  if (UF_CALL(UF_SETUP_ask_program_root(setup, &root)) != 0 || root == NULL_TAG) return BATCH_NO_OPERATION;
  int found = 0;
  char failed[UF_OBJ_NAME_BUFSIZE] = "";
  int answer = generate_program_tree(root, &found, failed, sizeof failed);
  if (answer == 2) return -1;
  if (answer == 0) {
    char line[PATH_SIZE + 100];
    snprintf(line, sizeof line, "\n%s.prt 中的程式 %s 计算失败, 零件没有保存.", e.part_name, failed);
    write_listing_text(line);
    return BATCH_NOT_CALCULATED;
  }
  if (!found) return BATCH_NO_OPERATION;
  if (UF_CALL(UF_PART_save()) != 0) return BATCH_NOT_CALCULATED;
  return BATCH_NORMAL;
}

/* Closes the opened part without saving and shows the saved display part. */
static void close_opened(tag_t opened) {
  if (s_run.saved_display != NULL_TAG) UF_CALL(UF_PART_set_display_part(s_run.saved_display));
  if (opened != NULL_TAG && opened != s_run.saved_display) UF_CALL(UF_PART_close(opened, 1, UF_PART_close_mode_unload));
}

/* 1 when the file at a return path may be replaced: one this queue moved
   there (and nobody changed since), or one in the queue's own ok folder. */
static int replaceable(const char *folder, const char *path) {
  char ok_folder[PATH_SIZE + 8];
  snprintf(ok_folder, sizeof ok_folder, "%sok\\", folder);
  size_t n = strlen(ok_folder);
  if (strncasecmp(path, ok_folder, n) == 0 && strchr(path + n, '\\') == NULL) return 1;
  kx_file_stamp_t now = stamp_of(path);
  for (const seen_file &f : s_run.placed)
    if (strcasecmp(f.path.c_str(), path) == 0 && same_stamp(f.stamp, now)) return 1;
  return 0;
}

/* The part file moves to its return path in one rename. A file there that
   the queue did not put there stays: the caller puts the part back into
   the queue folder with its job record, listed, and it is not queued
   again until it changes. 1 when the part reached its return path (its
   record goes then); 0 when it is still where it was. */
static int move_home(const char *folder, const char *part_path, const batch_queue_entry &e) {
  char line[PATH_SIZE * 3 + 128], queued[PATH_SIZE];
  part_path_of(folder, e, ".prt", queued, sizeof queued);
  if (kx_access(e.return_path, 0) == 0 && !replaceable(folder, e.return_path)) {
    snprintf(line, sizeof line, "\n返回路径 %s 已有文件, 不能覆盖; %s 留在计算目录中.", e.return_path, queued);
    write_listing_text(line);
    return 0;
  }
  if (kx_move_file(part_path, e.return_path, 1)) {
    forget(s_run.placed, e.return_path);
    s_run.placed.push_back(seen_file{e.return_path, stamp_of(e.return_path), kx_file_stamp_t{}});
    return 1;
  }
  snprintf(line, sizeof line, "\n%s 无法移动到 %s.", part_path, e.return_path);
  write_listing_text(line);
  return kx_access(part_path, 0) != 0;
}

/* ---- claiming a job

   Several processors may work one queue folder. A job is claimed by
   renaming its part file into this processor's own folder (made by an
   exclusive create, ~kx_claim_N in the queue folder, its holder file
   naming the processor) before any work: the rename succeeds for one
   processor only, so no job is computed twice, and no processor opens a
   part another is saving or has moved home. The scan lists files only, so
   claimed parts are no one else's jobs. A processor that was killed leaves
   its folder with the job it held: the next scan that finds the holder
   gone takes the folder into its own (one rename, so one processor alone
   takes it) and puts the jobs back into the queue folder. */

#define CLAIM_HOLDER "holder"

/* This processor's claim folder with its backslash; "" when none could be
   made. A folder is claimed only with its holder file in it: until then
   no other processor takes it for a killed one's. */
static const std::string &claim_folder(const char *folder) {
  for (int n = 1; s_run.claim_folder.empty() && n < 1000; ++n) {
    char path[PATH_SIZE + 32], holder[PATH_SIZE + 48];
    snprintf(path, sizeof path, "%s~kx_claim_%d", folder, n);
    if (kx_mkdir(path) != 0) continue;
    snprintf(holder, sizeof holder, "%s\\%s", path, CLAIM_HOLDER);
    if (kx_holder_make(holder) != 0) {
      kx_remove(path);
      break;
    }
    s_run.claim_folder = std::string(path) + "\\";
  }
  return s_run.claim_folder;
}

/* The claim folder goes once it is empty again; a part left in it after a
   failure keeps it, held, so that a later run takes the part back. */
static void release_claim_folder(void) {
  if (s_run.claim_folder.empty()) return;
  std::string path = s_run.claim_folder.substr(0, s_run.claim_folder.size() - 1);
  std::string holder = s_run.claim_folder + CLAIM_HOLDER;
  kx_remove(holder.c_str());
  if (kx_remove(path.c_str()) == 0) s_run.claim_folder.clear();
  else kx_holder_make(holder.c_str());
}

/* Every file of a killed processor's folder (and of the folders it had
   taken back itself) renamed back into the queue folder; 0 when one could
   not go back (listed), and the folder stays. */
static int return_claimed_files(const char *folder, const std::string &claimed) {
  kx_clean_stale_scratch(claimed.c_str());   // a part save the kill cut short
  std::vector<std::string> files, folders;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((claimed + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.push_back(claimed + "\\" + name);
      else if (strcasecmp(name.c_str(), CLAIM_HOLDER) != 0) files.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  int whole = 1;
  for (const std::string &inner : folders) whole = return_claimed_files(folder, inner) && whole;
  for (const std::string &name : files) {
    std::string from = claimed + "\\" + name, to = std::string(folder) + name;
    // a lock the killed processor held over a part it was saving
    size_t n = name.size();
    if (n > 7 && strcasecmp(name.c_str() + n - 7, ".kxlock") == 0 && kx_holder_gone(from.c_str(), NULL, 0)) {
      kx_remove(from.c_str());
      continue;
    }
    if (kx_rename(from.c_str(), to.c_str()) == 0) continue;
    char line[PATH_SIZE * 3 + 96];
    snprintf(line, sizeof line, "\n%s 无法从中断的后台计算的目录放回 %s, 留在 %s.", name.c_str(), to.c_str(), from.c_str());
    write_listing_text(line);
    whole = 0;
  }
  if (!whole) return 0;
  kx_remove((claimed + "\\" CLAIM_HOLDER).c_str());
  kx_remove(claimed.c_str());
  return 1;
}

/* The claim folders in the queue folder whose processor no longer runs:
   each is renamed into this processor's own folder (a rename only one
   taker wins) and its jobs go back into the queue folder, listed. */
static void take_back_abandoned_claims(const char *folder) {
  std::vector<std::string> abandoned;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((std::string(folder) + "~kx_claim_*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    std::string path = std::string(folder) + found.cFileName;
    if (strcasecmp((path + "\\").c_str(), s_run.claim_folder.c_str()) == 0) continue;
    if (kx_holder_gone((path + "\\" CLAIM_HOLDER).c_str(), NULL, 0)) abandoned.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  for (const std::string &name : abandoned) {
    const std::string &mine = claim_folder(folder);
    if (mine.empty()) return;
    std::string taken = mine + name;
    if (kx_rename((std::string(folder) + name).c_str(), taken.c_str()) != 0) continue;   // another took it
    char line[PATH_SIZE + 96];
    snprintf(line, sizeof line, "\n%s%s: 中断的后台计算留下的零件放回计算目录.", folder, name.c_str());
    write_listing_text(line);
    return_claimed_files(folder, taken);
  }
}

/* The job's part (and record, when there is one) renamed into the claim
   folder. 1 with the claimed paths; 0 when another processor took the
   part first (or it is gone); -1 when no claim folder could be made. */
static int claim_job(const char *folder, const batch_queue_entry &e, std::string *part, std::string *record) {
  const std::string &mine = claim_folder(folder);
  if (mine.empty()) return -1;
  char from[PATH_SIZE];
  part_path_of(folder, e, ".prt", from, sizeof from);
  *part = mine + e.part_name + ".prt";
  *record = mine + e.part_name + ".temp";
  if (kx_rename(from, part->c_str()) != 0) return 0;
  part_path_of(folder, e, ".temp", from, sizeof from);
  if (kx_access(from, 0) != 0 || kx_rename(from, record->c_str()) != 0) record->clear();
  return 1;
}

/* A claimed job back into the queue folder, as it was queued. */
static void unclaim_job(const char *folder, const batch_queue_entry &e, const std::string &part,
                        const std::string &record) {
  char to[PATH_SIZE];
  part_path_of(folder, e, ".prt", to, sizeof to);
  if (kx_rename(part.c_str(), to) != 0) {
    char line[PATH_SIZE * 2 + 64];
    snprintf(line, sizeof line, "\n%s 无法放回 %s, 留在 %s.", e.part_name, to, part.c_str());
    write_listing_text(line);
  }
  part_path_of(folder, e, ".temp", to, sizeof to);
  if (!record.empty()) kx_rename(record.c_str(), to);
}

/* A waiting row as it is: no status, no times. */
static void show_row_waiting(int row) {
  if (row >= kx_list_row_count(s_run.window, WAITING_LIST)) return;
  kx_list_set_cell(s_run.window, WAITING_LIST, row, COL_STATUS, "");
  kx_list_set_cell(s_run.window, WAITING_LIST, row, COL_START, "");
}

/* A waiting job another processor took: its row and entry go, said once. */
static void drop_taken_job(size_t index) {
  char line[BATCH_TEXT_SIZE + 64];
  snprintf(line, sizeof line, "\n%s 已被另一个后台计算取走, 此处不再计算.", s_run.waiting[index].part_name);
  write_listing_text(line);
  kx_list_delete_row(s_run.window, WAITING_LIST, (int)index);
  s_run.waiting.erase(s_run.waiting.begin() + (long)index);
}

/* Processes the waiting entry at index. 2 when a stop was asked; 0 when
   the status file could not be opened or no job can be claimed (the run
   stops then); else 1. */
static int process_entry(const char *folder, size_t index) {
  batch_queue_entry e = s_run.waiting[index];
  std::string claimed, claimed_record;
  int claim = claim_job(folder, e, &claimed, &claimed_record);
  if (claim < 0) {
    // no job can be claimed: not one another processor took
    char line[PATH_SIZE + 96];
    snprintf(line, sizeof line, "\n计算目录 %s 中不能建立本次计算自己的目录, 计算停止.", folder);
    write_listing_text(line);
    s_run.running = 0;
    return 0;
  }
  if (claim == 0) {
    drop_taken_job(index);
    return 1;
  }
  now_text(e.start_time, sizeof e.start_time);
  s_run.waiting[index] = e;
  int row = (int)index;
  if (row < kx_list_row_count(s_run.window, WAITING_LIST)) {
    kx_list_set_cell(s_run.window, WAITING_LIST, row, COL_STATUS, "计算中");
    kx_list_set_cell(s_run.window, WAITING_LIST, row, COL_START, e.start_time);
  }
  char part_path[PATH_SIZE], job_path[PATH_SIZE];
  part_path_of(folder, e, ".prt", part_path, sizeof part_path);
  part_path_of(folder, e, ".temp", job_path, sizeof job_path);
  char ok_folder[PATH_SIZE];
  snprintf(ok_folder, sizeof ok_folder, "%sok", folder);
  if (!s_run.ok_folder_made && strstr(e.return_path, folder) != NULL) {
    kx_mkdir(ok_folder);
    s_run.ok_folder_made = 1;
  }
  tag_t opened = NULL_TAG;
  int result = calculate_part(claimed.c_str(), e, &opened);
  close_opened(opened);
  if (result < 0) {
    /* stopped: the part the queue opened goes unsaved, and the job waits
       as it did for the next Start */
    unclaim_job(folder, e, claimed, claimed_record);
    s_run.waiting[index].start_time[0] = '\0';
    show_row_waiting(row);
    return 2;
  }
  now_text(e.end_time, sizeof e.end_time);
  /* a part that stays goes back into the queue folder with its record;
     its row names where it is (when that fits) */
  if (move_home(folder, claimed.c_str(), e)) {
    if (!claimed_record.empty()) kx_remove(claimed_record.c_str());
  } else {
    unclaim_job(folder, e, claimed, claimed_record);
    pass_over(part_path, job_path);
    if (strlen(part_path) < sizeof e.return_path) memcpy(e.return_path, part_path, strlen(part_path) + 1);
  }
  e.result = result;
  e.done = 1;
  show_finished_row(e);
  kx_list_delete_row(s_run.window, WAITING_LIST, row);
  s_run.waiting.erase(s_run.waiting.begin() + (long)index);
  s_run.finished.push_front(e);
  return write_status_file(folder);
}

/* The part file of an entry is loaded: a loaded part without changes is
   closed; one with unsaved changes is reported and its job kept. */
static std::vector<int> close_loaded_parts(const char *folder) {
  std::vector<int> kept(s_run.waiting.size(), 0);
  for (size_t i = 0; i < s_run.waiting.size(); ++i) {
    char path[PATH_SIZE];
    part_path_of(folder, s_run.waiting[i], ".prt", path, sizeof path);
    if (UF_PART_is_loaded(path) == 0) continue;
    tag_t part = UF_PART_ask_part_tag(path);
    if (part == NULL_TAG) continue;
    if (UF_PART_is_modified(part)) {
      /* someone else's changes: listed once while they stay */
      if (std::find(s_run.reported_open.begin(), s_run.reported_open.end(), path) == s_run.reported_open.end()) {
        char line[PATH_SIZE + 100];
        snprintf(line, sizeof line, "\n%s 已经打开并且有没有保存的修改, 此零件留在等待处理区.", path);
        write_listing_text(line);
        s_run.reported_open.push_back(path);
      }
      kept[i] = 1;
      continue;
    }
    s_run.reported_open.erase(std::remove(s_run.reported_open.begin(), s_run.reported_open.end(), path),
                              s_run.reported_open.end());
    if (part == s_run.saved_display) {
      s_run.saved_display = UF_PART_is_loaded(PLACEHOLDER) ? UF_PART_ask_part_tag(PLACEHOLDER) : NULL_TAG;
      if (s_run.saved_display != NULL_TAG) UF_CALL(UF_PART_set_display_part(s_run.saved_display));
    }
    UF_CALL(UF_PART_close(part, 1, UF_PART_close_mode_unload));
  }
  return kept;
}

/* The folder with its backslash, the display part remembered and a part
   displayed; the entries whose loaded part holds changes come back kept. */
static int common_opening(char *folder, size_t size, std::vector<int> &kept) {
  if (!folder_text(folder, size)) return 0;
  strcat(folder, "\\");
  s_run.saved_display = UF_PART_ask_display_part();
  kept = close_loaded_parts(folder);
  if (s_run.saved_display == NULL_TAG) {
    if (UF_PART_is_loaded(PLACEHOLDER)) {
      s_run.saved_display = UF_PART_ask_part_tag(PLACEHOLDER);
      UF_CALL(UF_PART_set_display_part(s_run.saved_display));
    } else {
      kx_remove(PLACEHOLDER);
      UF_CALL(UF_PART_new(PLACEHOLDER, 1, &s_run.saved_display));
    }
  }
  return 1;
}

static int process_queue_pass(void) {
  char folder[PATH_SIZE + 2];
  std::vector<int> kept;
  if (!common_opening(folder, PATH_SIZE, kept)) return 1;
  size_t index = 0;
  for (size_t k = 0; k < kept.size(); ++k) {
    if (kept[k]) {
      ++index;
      continue;
    }
    int answer = process_entry(folder, index);
    if (answer == 2) return 2;
    if (answer == 0) return 1;
  }
  return 1;
}

static int process_next_queued_part(void) {
  char folder[PATH_SIZE + 2];
  std::vector<int> kept;
  if (!common_opening(folder, PATH_SIZE, kept)) return 1;
  for (size_t i = 0; i < kept.size(); ++i)
    if (!kept[i]) return process_entry(folder, i) == 2 ? 2 : 1;
  return 1;
}

static void run_batch(void) {
  s_run.running = 1;
  kx_remove(STOP_FILE);
  kx_list_set_cell(s_run.window, WAITING_LIST, 0, COL_STATUS, "计算中");
  if (kx_get_check(s_run.window, LOOP_CHECK) != 1) {
    process_queue_pass();
    return;
  }
  Sleep(500);
  while (s_run.running) {
    /* no message loop while a run goes on: the window is repainted here */
    kx_repaint_window(s_run.window);
    if (stop_file_exists()) {
      kx_remove(STOP_FILE);
      s_run.running = 0;
      return;
    }
    if (process_next_queued_part() == 2) return;
    scan_queue_folder();
    Sleep(500);
  }
}

/* Start; once the run ends every row left in list 2000 is a job still
   waiting, and shows so. */
static void start_batch(void) {
  run_batch();
  release_claim_folder();
  for (int row = 0; row < kx_list_row_count(s_run.window, WAITING_LIST); ++row) show_row_waiting(row);
}

/* The chosen waiting rows go, highest first, with their part and job
   files; a row whose name is no plain file name keeps its files. */
static void delete_selected_jobs(void) {
  char folder[PATH_SIZE + 2];
  if (!folder_text(folder, PATH_SIZE)) return;
  strcat(folder, "\\");
  std::vector<int> rows(5000);
  rows.resize((size_t)kx_list_selected_rows(s_run.window, WAITING_LIST, rows.data(), (int)rows.size()));
  std::sort(rows.rbegin(), rows.rend());
  for (int row : rows) {
    char name[BATCH_TEXT_SIZE] = "";
    kx_list_get_cell(s_run.window, WAITING_LIST, row, COL_NAME, name, sizeof name);
    for (size_t i = 0; i < s_run.waiting.size(); ++i) {
      if (strcasecmp(s_run.waiting[i].part_name, name) != 0) continue;
      batch_queue_entry e = s_run.waiting[i];
      s_run.waiting.erase(s_run.waiting.begin() + (long)i);
      if (MY_file_name_is_safe(e.part_name)) {
        char path[PATH_SIZE];
        part_path_of(folder, e, ".prt", path, sizeof path);
        kx_remove(path);
        part_path_of(folder, e, ".temp", path, sizeof path);
        kx_remove(path);
      }
      break;
    }
    kx_list_delete_row(s_run.window, WAITING_LIST, row);
  }
}

static void browse_folder(void) {
  char chosen[PATH_SIZE];
  if (!kx_browse_folder(s_run.window, "请选择目录!", chosen, (int)sizeof chosen - 1)) return;
  size_t n = strlen(chosen);
  if (n == 0 || chosen[n - 1] != '\\') strcat(chosen, "\\");
  kx_set_control_text(s_run.window, FOLDER_EDIT, chosen);
}

/* The popup of the waiting list, when rows are chosen. */
static void waiting_list_popup(void) {
  if (kx_list_selected_rows(s_run.window, WAITING_LIST, NULL, 1) < 1) return;
  static const int commands[] = {DELETE_COMMAND};
  static const char *const texts[] = {"删除选中"};
  if (kx_track_popup_menu(s_run.window, commands, texts, 1) == DELETE_COMMAND) delete_selected_jobs();
}

/* Columns and the remembered folder and loop mode (none: "" and off). */
static void init_queue_window(HWND window) {
  s_run.window = window;
  s_run.running = 0;
  s_run.ok_folder_made = 0;
  s_run.waiting.clear();
  s_run.finished.clear();
  for (int list : {WAITING_LIST, FINISHED_LIST})
    for (const auto &c : kColumns) kx_list_add_column(window, list, c.title, c.align, c.width);
  queue_window_state state;
  memset(&state, 0, sizeof state);
  FILE *f = kx_fopen(STATE_FILE, "rb");
  if (f != NULL) {
    if (fread(&state, sizeof state, 1, f) != 1) memset(&state, 0, sizeof state);
    fclose(f);
  }
  state.folder[sizeof state.folder - 1] = '\0';
  kx_set_control_text(window, FOLDER_EDIT, state.folder);
  kx_set_check(window, LOOP_CHECK, state.loop_mode != 0);
}

/* An empty folder text leaves the state file as it was; so does one longer
   than the record holds. */
static void save_queue_window_state(void) {
  queue_window_state state;
  memset(&state, 0, sizeof state);
  char folder[PATH_SIZE] = "";
  kx_get_control_text(s_run.window, FOLDER_EDIT, folder, sizeof folder);
  if (folder[0] == '\0' || strlen(folder) > FOLDER_TEXT_MAX) return;
  memcpy(state.folder, folder, strlen(folder) + 1);
  state.loop_mode = kx_get_check(s_run.window, LOOP_CHECK) == 1;
  // through a new file, so a failed write keeps the folder remembered before
  MY_write_dialog_state(STATE_FILE, &state, sizeof state, "写默认值错误!");
}

static void queue_window_event(HWND window, int event, int id, void *) {
  if (event == KX_EVENT_INIT) init_queue_window(window);
  if (event == KX_EVENT_DESTROY) save_queue_window_state();
  if (event == KX_EVENT_RIGHT_CLICK && id == WAITING_LIST) waiting_list_popup();
  if (event != KX_EVENT_COMMAND) return;
  if (id == SCAN_BUTTON) scan_queue_folder();
  if (id == START_BUTTON) start_batch();
  if (id == BROWSE_BUTTON) browse_folder();
  if (id == CLOSE_BUTTON) {
    s_run.closed = 1;
    kx_show_window(window, SW_HIDE);
  }
}

/* A, G and F4 end a run; so does S, and every second S asks every batch
   run to stop through the stop file. Down and up events alike. */
static void batch_key_hook(int virtual_key, int key_up) {
  (void)key_up;
  if (virtual_key == 'A' || virtual_key == 'G' || virtual_key == VK_F4) s_run.running = 0;
  if (virtual_key != 'S') return;
  s_run.running = 0;
  if (s_run.s_counter < 2) {
    ++s_run.s_counter;
    return;
  }
  FILE *f = kx_fopen(STOP_FILE, "a");
  if (f != NULL) fclose(f);
  s_run.s_counter = 1;
}

/* The dialog's constructor: the tap, and the queue window shown. */
static int open_queue_window(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_run.key_tap = kx_set_key_tap(batch_key_hook);
  HWND host = kx_find_window("岚拓后台计算程式");
  HWND owner = host != NULL ? kx_child_window(host, 0) : NULL;
  s_run.closed = 0;
  s_run.window = kx_create_window(&kTemplate, owner, queue_window_event, NULL);
  if (s_run.window != NULL) kx_show_window(s_run.window, SW_SHOW);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The dialog's destructor: a window hidden by Close goes with the dialog
   too, and saves its state as it goes. */
static int close_queue_window(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  kx_remove_key_tap(s_run.key_tap);
  s_run.key_tap = NULL;
  if (s_run.window != NULL) kx_destroy_window(s_run.window);
  s_run.window = NULL;
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int keep_open(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  s_run = batch_queue_run();
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = TOOLPATH_BATCH_QUEUE_UG_DIALOG;
  dialog.open = open_queue_window;
  dialog.apply = keep_open;
  dialog.close = close_queue_window;
  show_fail_status(MY_dialog_run(&dialog));
  s_run = batch_queue_run();
  show_fail_status(UF_terminate());
}
