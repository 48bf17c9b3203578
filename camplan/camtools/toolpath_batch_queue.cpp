/* Works a queue of part files in one folder: the template programming puts
   each part there with its job record (PART.temp). The queue window lists
   them; Start opens each part, generates every operation of its programme
   tree (groups named NONE left out), saves it, closes it and moves the file
   to the return path its job record names, once over the queue or in a
   loop that rescans the folder twice a second until the stop file
   D:\kx_conf\temp\calc_path_stop.txt appears. The status of every job goes
   to kx_background.dat in the queue folder after each part.

   The queue window is this command's dialog: the waiting and finished
   lists, the folder, Start, the loop switch, the folder box, the scan and
   the deletion of the chosen waiting rows are its items.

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
#include "my_func.h"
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

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TOGGLE_FIELD(TOOLPATH_BATCH_QUEUE_UG_TOGGLE_2007, queue_window_state, loop_mode, 0, 0),
    MY_TEXT_FIELD(TOOLPATH_BATCH_QUEUE_UG_STR_2002, queue_window_state, folder, MY_FIELD_SET_BY_COMMAND),
};
static queue_window_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 2, &s_state, sizeof s_state, 0};

/* The window's members: the running flag, whether the ok folder exists,
   and the two lists (waiting: front is the next to process; finished:
   front is the most recent). */
static int s_running = 0;
static int s_ok_folder_made = 0;
static std::deque<batch_queue_entry> s_waiting;
static std::deque<batch_queue_entry> s_finished;
static tag_t s_saved_display = NULL_TAG;
static int s_dialog_id = 0;

static const char *result_text(int result) {
  return result == BATCH_NORMAL ? "正常" : result == BATCH_NO_OPERATION ? "无操作" : "未计算";
}

static std::string row_text(const batch_queue_entry &e, const char *status) {
  return std::string(e.part_name) + " | " + e.user_name + " | " + status + " | " + e.start_time + " | " +
         e.end_time + " | " + e.return_path;
}

/* The lists of the window, redrawn from the entries. */
static void show_lists(const char *head_status) {
  std::vector<std::string> waiting, finished;
  for (size_t i = 0; i < s_waiting.size(); ++i)
    waiting.push_back(row_text(s_waiting[i], i == 0 && head_status ? head_status : ""));
  for (const batch_queue_entry &e : s_finished) finished.push_back(row_text(e, result_text(e.result)));
  std::vector<const char *> w, f;
  for (const std::string &s : waiting) w.push_back(s.c_str());
  for (const std::string &s : finished) f.push_back(s.c_str());
  MY_dlg_set_entries(UF_CALL_SOURCE, s_dialog_id, TOOLPATH_BATCH_QUEUE_UG_MULTI_LIST_2000, w.data(), (int)w.size());
  MY_dlg_set_entries(UF_CALL_SOURCE, s_dialog_id, TOOLPATH_BATCH_QUEUE_UG_LIST_2001, f.data(), (int)f.size());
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
  MY_dlg_ask_text(UF_CALL_SOURCE, s_dialog_id, TOOLPATH_BATCH_QUEUE_UG_STR_2002, folder, size);
  size_t n = strlen(folder);
  if (n == 0) {
    MY_show_message("对话框中计算目录不能为空的, 请输入路径!");
    return 0;
  }
  if (n > FOLDER_TEXT_MAX) {
    MY_show_message("对话框中计算目录超过 255 个字符, 无法使用!");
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
  for (const batch_queue_entry &e : s_waiting)
    if (strcasecmp(e.part_name, name) == 0) return 1;
  return 0;
}

/* The job record beside the part, or 0. */
static int find_job_record(const char *folder, const char *base, background_job_record *rec) {
  char pattern[PATH_SIZE + 8];
  snprintf(pattern, sizeof pattern, "%s\\*.*", folder);
  WIN32_FIND_DATAA f;
  HANDLE search = FindFirstFileA(pattern, &f);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int read = 0;
  do {
    if (!listable(f) || !batch_job_file_matches(f.cFileName, base)) continue;
    char path[PATH_SIZE + MAX_PATH + 2];
    snprintf(path, sizeof path, "%s\\%s", folder, f.cFileName);
    read = background_job_record_read(path, rec);
    break;
  } while (FindNextFileA(search, &f));
  FindClose(search);
  return read;
}

/* The job's return path: the record's when it names this part's .prt in
   an existing folder, else the queue's ok folder (with a listing line when
   a record's path was refused). 0 when the ok folder's path does not fit
   a job's text. */
static int choose_return_path(const char *folder, const char *file_name, const background_job_record *rec,
                               int have_record, batch_queue_entry *e) {
  if (have_record && rec->return_path[0] != '\0') {
    char parent[BATCH_TEXT_SIZE];
    snprintf(parent, sizeof parent, "%s", rec->return_path);
    char *cut = strrchr(parent, '\\');
    if (cut != NULL) *cut = '\0';
    if (batch_return_path_acceptable(rec->return_path, e->part_name) && is_folder(parent)) {
      snprintf(e->return_path, sizeof e->return_path, "%s", rec->return_path);
      return 1;
    }
    char line[BATCH_TEXT_SIZE * 3];
    snprintf(line, sizeof line, "\n%s 的返回路径 %s 不可用, 改为返回到 ok 目录.", e->part_name, rec->return_path);
    write_listing_text(line);
  }
  char path[PATH_SIZE + MAX_PATH + 8];
  snprintf(path, sizeof path, "%s\\ok\\%s", folder, file_name);
  if (strlen(path) >= sizeof e->return_path) return 0;
  memcpy(e->return_path, path, strlen(path) + 1);
  return 1;
}

/* Queues every part file of the folder not waiting already. 0 (running
   flag cleared) when the folder text is empty or the folder cannot be
   written. */
static int scan_queue_folder(void) {
  char folder[PATH_SIZE];
  if (!folder_text(folder, sizeof folder)) {
    s_running = 0;
    return 0;
  }
  char probe[PATH_SIZE + 32];
  snprintf(probe, sizeof probe, "%s\\kx_test_path.txt", folder);
  FILE *f = kx_fopen(probe, "w");
  if (f == NULL) {
    MY_show_message("对话框中计算目录输入错误, 没有这样一个目录, 您可以用选择目录的功能选择一个目录!");
    s_running = 0;
    return 0;
  }
  fclose(f);
  kx_remove(probe);
  char pattern[PATH_SIZE + 8];
  snprintf(pattern, sizeof pattern, "%s\\*.*", folder);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 1;
  do {
    char base[BATCH_TEXT_SIZE];
    if (!listable(found) || !batch_part_base_name(found.cFileName, base, sizeof base)) continue;
    if (waiting_has(base)) continue;
    batch_queue_entry e;
    memset(&e, 0, sizeof e);
    background_job_record rec;
    int have = find_job_record(folder, base, &rec);
    e.job_status = have ? rec.status : 1;
    snprintf(e.part_name, sizeof e.part_name, "%s", have && rec.part_name[0] ? rec.part_name : base);
    snprintf(e.user_name, sizeof e.user_name, "%s", have ? rec.user_name : "无");
    if (!choose_return_path(folder, found.cFileName, &rec, have, &e)) {
      char line[PATH_SIZE + MAX_PATH + 64];
      snprintf(line, sizeof line, "\n%s\\%s: 返回路径超过 255 个字符, 没有加入等待处理区.", folder, found.cFileName);
      write_listing_text(line);
      continue;
    }
    s_waiting.push_back(e);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  show_lists(NULL);
  return 1;
}

/* ---- processing */

/* Writes the status file whole, retrying the opening for three seconds. 0
   when it could not be opened. */
static int write_status_file(const char *folder) {
  if (s_waiting.empty() && s_finished.empty()) return 1;
  std::vector<const batch_queue_entry *> waiting, processed;
  for (const batch_queue_entry &e : s_waiting) waiting.push_back(&e);
  for (auto it = s_finished.rbegin(); it != s_finished.rend(); ++it) processed.push_back(&*it);
  std::vector<unsigned char> bytes(4 + (waiting.size() + processed.size()) * BATCH_RECORD_SIZE);
  batch_status_encode(waiting.data(), (int)waiting.size(), processed.data(), (int)processed.size(), bytes.data(),
                      bytes.size());
  char path[PATH_SIZE + 32];
  snprintf(path, sizeof path, "%skx_background.dat", folder);
  FILE *f = NULL;
  for (int attempt = 0; attempt < 4 && f == NULL; ++attempt) {
    if (attempt > 0) Sleep(1000);
    f = kx_fopen(path, "wb");
  }
  if (f == NULL) return 0;
  if (fwrite(bytes.data(), 1, 4, f) != 4)
    MY_show_message("写传递数据文件中数量数据错误!");
  else if (fwrite(bytes.data() + 4, 1, bytes.size() - 4, f) != bytes.size() - 4)
    MY_show_message(s_waiting.empty() ? "写传递数据文件中已处理数据错误!" : "写传递数据文件中未处理数据错误!");
  fclose(f);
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
    s_running = 0;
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
    if (UF_CALL(UF_PARAM_generate(object, &generated)) != 0) {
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
    char line[PATH_SIZE + 200];
    snprintf(line, sizeof line,
             "\n%s.prt 文件有易常, 无法打开, 可能是高版本UG保存的原因, 请偿试在高版本的UG下运行后台计算功能!",
             e.part_name);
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
  if (s_saved_display != NULL_TAG) UF_CALL(UF_PART_set_display_part(s_saved_display));
  if (opened != NULL_TAG && opened != s_saved_display) UF_CALL(UF_PART_close(opened, 1, UF_PART_close_mode_unload));
}

/* The part file moves to its return path in one rename, replacing what is
   there; a failed move is reported. */
static void move_home(const char *part_path, const batch_queue_entry &e) {
  if (kx_move_file(part_path, e.return_path, 1)) return;
  char line[PATH_SIZE * 2 + 64];
  snprintf(line, sizeof line, "\n%s 无法移动到 %s.", part_path, e.return_path);
  write_listing_text(line);
}

/* Processes the waiting entry at index. 2 when a stop was asked; 0 when
   the status file could not be opened; else 1. */
static int process_entry(const char *folder, size_t index) {
  batch_queue_entry e = s_waiting[index];
  now_text(e.start_time, sizeof e.start_time);
  s_waiting[index] = e;
  show_lists("计算中");
  char part_path[PATH_SIZE], job_path[PATH_SIZE];
  part_path_of(folder, e, ".prt", part_path, sizeof part_path);
  part_path_of(folder, e, ".temp", job_path, sizeof job_path);
  char ok_folder[PATH_SIZE];
  snprintf(ok_folder, sizeof ok_folder, "%sok", folder);
  if (!s_ok_folder_made && strstr(e.return_path, folder) != NULL) {
    kx_mkdir(ok_folder);
    s_ok_folder_made = 1;
  }
  tag_t opened = NULL_TAG;
  int result = calculate_part(part_path, e, &opened);
  if (result < 0) return 2;
  close_opened(opened);
  now_text(e.end_time, sizeof e.end_time);
  move_home(part_path, e);
  kx_remove(job_path);
  e.result = result;
  e.done = 1;
  s_waiting.erase(s_waiting.begin() + (long)index);
  s_finished.push_front(e);
  show_lists(NULL);
  return write_status_file(folder);
}

/* The part file of an entry is loaded: a loaded part without changes is
   closed; one with unsaved changes is reported and its job kept. */
static std::vector<int> close_loaded_parts(const char *folder) {
  std::vector<int> kept(s_waiting.size(), 0);
  for (size_t i = 0; i < s_waiting.size(); ++i) {
    char path[PATH_SIZE];
    part_path_of(folder, s_waiting[i], ".prt", path, sizeof path);
    if (UF_PART_is_loaded(path) == 0) continue;
    tag_t part = UF_PART_ask_part_tag(path);
    if (part == NULL_TAG) continue;
    if (UF_PART_is_modified(part)) {
      char line[PATH_SIZE + 100];
      snprintf(line, sizeof line, "\n%s 已经打开并且有没有保存的修改, 此零件留在等待处理区.", path);
      write_listing_text(line);
      kept[i] = 1;
      continue;
    }
    if (part == s_saved_display) {
      s_saved_display = UF_PART_is_loaded(PLACEHOLDER) ? UF_PART_ask_part_tag(PLACEHOLDER) : NULL_TAG;
      if (s_saved_display != NULL_TAG) UF_CALL(UF_PART_set_display_part(s_saved_display));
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
  s_saved_display = UF_PART_ask_display_part();
  kept = close_loaded_parts(folder);
  if (s_saved_display == NULL_TAG) {
    if (UF_PART_is_loaded(PLACEHOLDER)) {
      s_saved_display = UF_PART_ask_part_tag(PLACEHOLDER);
      UF_CALL(UF_PART_set_display_part(s_saved_display));
    } else {
      kx_remove(PLACEHOLDER);
      UF_CALL(UF_PART_new(PLACEHOLDER, 1, &s_saved_display));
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

static void start_batch(void) {
  s_running = 1;
  kx_remove(STOP_FILE);
  if (!s_waiting.empty()) show_lists("计算中");
  if (!MY_dlg_ask_int(UF_CALL_SOURCE, s_dialog_id, TOOLPATH_BATCH_QUEUE_UG_TOGGLE_2007)) {
    process_queue_pass();
    return;
  }
  Sleep(500);
  while (s_running) {
    if (stop_file_exists()) {
      kx_remove(STOP_FILE);
      s_running = 0;
      return;
    }
    if (process_next_queued_part() == 2) return;
    scan_queue_folder();
    Sleep(500);
  }
}

/* The chosen waiting rows go, highest first, with their part and job
   files; a row whose name is no plain file name keeps its files. */
static void delete_selected_jobs(void) {
  char folder[PATH_SIZE + 2];
  if (!folder_text(folder, PATH_SIZE)) return;
  strcat(folder, "\\");
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = TOOLPATH_BATCH_QUEUE_UG_MULTI_LIST_2000;
  data.item_attr = UF_STYLER_LIST_INDICES;
  if (UF_CALL(UF_STYLER_ask_value(s_dialog_id, &data)) != 0) return;
  std::vector<int> rows(data.value.integers, data.value.integers + data.count);
  UF_STYLER_free_value(&data);
  std::sort(rows.rbegin(), rows.rend());
  for (int row : rows) {
    if (row < 0 || row >= (int)s_waiting.size()) continue;
    batch_queue_entry e = s_waiting[(size_t)row];
    s_waiting.erase(s_waiting.begin() + row);
    if (!MY_export_name_is_safe(e.part_name)) continue;
    char path[PATH_SIZE];
    part_path_of(folder, e, ".prt", path, sizeof path);
    kx_remove(path);
    part_path_of(folder, e, ".temp", path, sizeof path);
    kx_remove(path);
  }
  show_lists(NULL);
}

static int on_scan(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  scan_queue_folder();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_start(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  start_batch();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_delete(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  delete_selected_jobs();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_browse(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char chosen[MAX_FSPEC_SIZE + 1] = "";
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox("请选择目录!", "请选择目录!", "", "", chosen, &response)) != 0 ||
      response != UF_UI_DIALOG_OK)
    return UF_UI_CB_CONTINUE_DIALOG;
  /* the box answers a file of the folder chosen */
  char *cut = strrchr(chosen, '\\');
  if (cut == NULL) return UF_UI_CB_CONTINUE_DIALOG;
  cut[1] = '\0';
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, TOOLPATH_BATCH_QUEUE_UG_STR_2002, chosen);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int open_queue_window(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_dialog_id = dialog_id;
  s_running = 0;
  s_ok_folder_made = 0;
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, TOOLPATH_BATCH_QUEUE_UG_STR_2002, s_state.folder);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* An empty folder text leaves the state file as it was. */
static int close_queue_window(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  char folder[PATH_SIZE];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, TOOLPATH_BATCH_QUEUE_UG_STR_2002, folder, sizeof folder);
  if (folder[0] == '\0' || strlen(folder) > FOLDER_TEXT_MAX) return UF_UI_CB_CONTINUE_DIALOG;
  MY_dlg_record_from_dialog(dialog_id, dialog->record);
  MY_dlg_record_write_file(STATE_FILE, dialog->record, "写默认值错误!");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void queue_defaults(MY_dialog *) { memset(&s_state, 0, sizeof s_state); }

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {TOOLPATH_BATCH_QUEUE_UG_ACTION_2006, UF_STYLER_ACTIVATE_CB, on_scan},
    {TOOLPATH_BATCH_QUEUE_UG_ACTION_2003, UF_STYLER_ACTIVATE_CB, on_start},
    {TOOLPATH_BATCH_QUEUE_UG_ACTION_2004, UF_STYLER_ACTIVATE_CB, on_browse},
    {TOOLPATH_BATCH_QUEUE_UG_ACTION_3000, UF_STYLER_ACTIVATE_CB, on_delete},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = TOOLPATH_BATCH_QUEUE_UG_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
  dialog.defaults = queue_defaults;
  dialog.open = open_queue_window;
  dialog.close = close_queue_window;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  show_fail_status(MY_dialog_run(&dialog));
  s_waiting.clear();
  s_finished.clear();
  show_fail_status(UF_terminate());
}
