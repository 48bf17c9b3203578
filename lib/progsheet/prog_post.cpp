/* The NC passes of the program sheets: folders, old files, posting of the
   picked groups or their sub-groups with each chosen post, and the NC
   folder record nc_file_path.dat. */
#define UF_CALL_SOURCE prog_sheet_call_source
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "call_report.h"
#include "exchange.h"
#include "kx_win.h"
#include "my_func.h"
#include "progsheetcam.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_cam_output.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define NC_PATH_BUFSIZE 1024

namespace {

char s_texts[24][FRAME_TEXT_BUFSIZE];

bool read_texts() {
  static const int kNumbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24};
  for (int n : kNumbers) {
    char key[32];
    snprintf(key, sizeof key, "post_pro_%02d:", n);
    if (!read_lang_text(key, s_texts[n - 1], PROGSHEET_CATALOGUE)) return false;
  }
  return true;
}
const char *text(int n) { return s_texts[n - 1]; }

bool single_part(const prog_sheet_run *run) { return run->part_ordinal == 1 && run->part_list_count == 0; }

int chosen_posts(const prog_sheet_run *run) {
  int n = 0;
  for (const chosen_post_slot &p : run->posts) n += p.used ? 1 : 0;
  return n;
}

void append_backslash(char *s, size_t size) {
  size_t n = strlen(s);
  if ((n == 0 || s[n - 1] != '\\') && n + 1 < size) strcat(s, "\\");
}

bool is_group(tag_t t) {
  logical answer = FALSE;
  UF_CALL(UF_NCGROUP_is_group(t, &answer));
  return answer != FALSE;
}

// The extension a post's files get ("" for a post without one).
void extension_of(const prog_sheet_run *run, const chosen_post_slot &post, char *out, size_t size) {
  if (run->state.nc_suffix != 0)
    MY_copy_text(out, size, run->nc_suffix_text);
  else if (post.extension[0])
    snprintf(out, size, ".%s", post.extension);
  else
    out[0] = '\0';
}

// Folder, [post\], name, extension; 0 when it does not fit.
bool nc_path(const prog_sheet_run *run, const char *folder, const chosen_post_slot &post, const char *name,
             char *out) {
  char ext[64];
  extension_of(run, post, ext, sizeof ext);
  int n = chosen_posts(run) > 1 ? snprintf(out, NC_PATH_BUFSIZE, "%s%s\\%s%s", folder, post.name, name, ext)
                                : snprintf(out, NC_PATH_BUFSIZE, "%s%s%s", folder, name, ext);
  return n > 0 && n < NC_PATH_BUFSIZE;
}

bool name_usable(const char *name) {
  if (MY_file_name_is_safe(name)) return true;
  MY_show_unsafe_name(name);
  return false;
}

// The programs a pass posts: the picked groups, or (sub) each group one
// level below a picked group that directly holds an operation.
int collect_targets(const tag_t *groups, int count, bool sub, tag_t *out, int max) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (!is_group(groups[i])) continue;
    if (!sub) {
      if (n < max) out[n++] = groups[i];
      continue;
    }
    int mcount = 0;
    tag_t *members = NULL;
    UF_CALL(UF_NCGROUP_ask_member_list(groups[i], &mcount, &members));
    for (int k = 0; k < mcount; ++k) {
      if (!is_group(members[k])) continue;
      int inner = 0;
      tag_t *below = NULL;
      UF_CALL(UF_NCGROUP_ask_member_list(members[k], &inner, &below));
      bool holds_operation = false;
      for (int j = 0; j < inner && !holds_operation; ++j) holds_operation = !is_group(below[j]);
      UF_free(below);
      if (holds_operation && n < max) out[n++] = members[k];
    }
    UF_free(members);
  }
  return n;
}

bool ask_overwrite(const char *path) {
  return prog_ask_yes_no("", (std::string(path) + "  " + text(8)).c_str()) != 0;
}

bool file_there(const char *path) {
  FILE *f = kx_fopen(path, "r");
  if (!f) return false;
  fclose(f);
  return true;
}

// The first operation at or below `object` whose stored path no longer
// matches its parameters (or that has none); NULL_TAG when every one is
// current. A stale path must not reach the machine as if it were current.
tag_t stale_operation(tag_t object, int depth) {
  if (!is_group(object)) {
    int status = 0;
    if (UF_CALL(UF_OPER_ask_status(object, &status)) != 0) return object;
    return (status & UF_OPER_STATUS_REGEN) ? object : NULL_TAG;
  }
  if (depth > 8) return NULL_TAG;   // the selection refuses deeper nesting
  int count = 0;
  tag_t *members = NULL;
  UF_CALL(UF_NCGROUP_ask_member_list(object, &count, &members));
  tag_t stale = NULL_TAG;
  for (int i = 0; i < count && stale == NULL_TAG; ++i) stale = stale_operation(members[i], depth + 1);
  UF_free(members);
  return stale;
}

// Refuses the run, naming the operation, when a programme to post holds an
// operation that needs generating.
bool paths_current(const tag_t *targets, int count) {
  for (int i = 0; i < count; ++i) {
    const int failures = MY_reported_call_failures();
    tag_t stale = stale_operation(targets[i], 0);
    char name[UF_OBJ_NAME_BUFSIZE] = "", program[UF_OBJ_NAME_BUFSIZE] = "", line[400];
    // A member list or status that cannot be read (reported) would pass
    // the programme's stale paths as current, or name a current one.
    if (MY_reported_call_failures() != failures) {
      MY_read_object_name(targets[i], program);
      snprintf(line, sizeof line, "程式 %s 的操作读不出来 (见信息窗口), 无法确认刀轨是否需要重新生成, 没有后处理!", program);
      uc1601(line, 1);
      return false;
    }
    if (stale == NULL_TAG) continue;
    MY_read_object_name(stale, name);
    MY_read_object_name(targets[i], program);
    snprintf(line, sizeof line, "程式 %s 的操作 %s 需要重新生成刀轨, 请先生成再后处理!", program, name);
    uc1601(line, 1);
    return false;
  }
  return true;
}

// Refuses two programmes of one name (file names match without regard to
// case): both would be posted to one NC file, the second over the first.
bool names_distinct(const tag_t *targets, int count) {
  // The NC files are named after the programmes: a name that cannot be read
  // (reported) or none refuses the run, rather than posting to ".nc".
  for (int i = 0; i < count; ++i) {
    char a[UF_OBJ_NAME_BUFSIZE] = "";
    const int named = MY_read_object_name(targets[i], a);
    if (named == 0) uc1601("有程式组没有名字, 无法后处理!", 1);
    if (named <= 0) return false;
    for (int k = i + 1; k < count; ++k) {
      char b[UF_OBJ_NAME_BUFSIZE] = "";
      if (MY_read_object_name(targets[k], b) < 0) return false;
      if (strcasecmp(a, b) != 0) continue;
      char line[400];
      snprintf(line, sizeof line, "有两个程式组都叫 %s, 它们的 NC 文件会互相覆盖, 请改名后再后处理!", a);
      uc1601(line, 1);
      return false;
    }
  }
  return true;
}

// The old NC files of the programmes: every overwrite question is asked
// first, and only when all are answered YES are the files removed, so a NO
// keeps every old file.
bool remove_old_files(prog_sheet_run *run, const char *folder, const tag_t *targets, int count) {
  static char paths[PROG_GROUPS_MAX * 8][NC_PATH_BUFSIZE];
  int found = 0;
  for (const chosen_post_slot &p : run->posts) {
    if (!p.used) continue;
    for (int i = 0; i < count; ++i) {
      char name[UF_OBJ_NAME_BUFSIZE], path[NC_PATH_BUFSIZE];
      if (MY_read_object_name(targets[i], name) <= 0) return false;   // reported
      if (!nc_path(run, folder, p, name, path)) {
        MY_show_message("NC 文件的路径太长!");
        return false;
      }
      if (!file_there(path)) continue;
      if (single_part(run) && !ask_overwrite(path)) return false;
      if (found < PROG_GROUPS_MAX * 8) MY_copy_text(paths[found++], NC_PATH_BUFSIZE, path);
    }
  }
  for (int i = 0; i < found; ++i)
    if (kx_remove(paths[i]) != 0) {
      uc1601(text(9), 1);
      return false;
    }
  return true;
}

// Every NC path of the pass, each no longer than Windows opens (MAX_PATH
// with its end): a longer one is refused, named, before anything is
// written.
bool paths_openable(prog_sheet_run *run, const char *folder, const tag_t *targets, int count) {
  for (const chosen_post_slot &p : run->posts) {
    if (!p.used) continue;
    for (int i = 0; i < count; ++i) {
      char name[UF_OBJ_NAME_BUFSIZE] = "", path[NC_PATH_BUFSIZE];
      if (MY_read_object_name(targets[i], name) <= 0) return false;   // reported
      if (nc_path(run, folder, p, name, path) && strlen(path) < MAX_PATH) continue;
      char line[NC_PATH_BUFSIZE + 600];
      snprintf(line, sizeof line, "NC 文件的路径 %s 超过 %d 个字符, Windows 打不开, 没有出 NC, 请换一个短一些的目录!", path,
               MAX_PATH - 1);
      uc1601(line, 1);
      return false;
    }
  }
  return true;
}

// Each post's folder has a programme number left for every programme of the
// pass (the O numbers of the NC files already there read by the post's own
// rule, the files this pass replaces not counted): two programmes of one
// number in a control's memory are refused before anything is written.
bool program_numbers_left(prog_sheet_run *run, const char *folder, const tag_t *targets, int count) {
  if (count == 0) return true;
  static char paths[PROG_GROUPS_MAX * 8][NC_PATH_BUFSIZE];
  static const char *pointers[PROG_GROUPS_MAX * 8];
  for (const chosen_post_slot &p : run->posts) {
    if (!p.used) continue;
    for (int i = 0; i < count; ++i) {
      char name[UF_OBJ_NAME_BUFSIZE] = "";
      if (MY_read_object_name(targets[i], name) <= 0) return false;   // reported
      nc_path(run, folder, p, name, paths[i]);
      pointers[i] = paths[i];
    }
    int free_count = 0;
    if (UF_CALL(KX_POST_ask_free_program_numbers(p.name, count, pointers, &free_count)) != 0) {
      uc1601(text(24), 1);
      return false;
    }
    if (free_count >= count) continue;
    char line[NC_PATH_BUFSIZE + 600];
    snprintf(line, sizeof line,
             "后处理 %s 的程式号在 %s 中只剩 %d 个, 这次要出 %d 个程式, 程式号会重复, 没有出 NC, 请先清理目录或换一个目录!",
             p.name, folder, free_count, count);
    uc1601(line, 1);
    return false;
  }
  return true;
}

// The NC folder record: the run's NC folder, or, when the pass put the
// files into a program folder, the folder above it.
void write_folder_record(const prog_sheet_run *run, const char *folder) {
  char record[512];
  MY_copy_text(record, sizeof record, folder);
  if (run->state.create_nc_prog_dir && run->dir_name[0] != '\0') {
    size_t n = strlen(record);
    if (n > 0 && record[n - 1] == '\\') record[n - 1] = '\0';
    char *cut = strrchr(record, '\\');
    if (cut) cut[1] = '\0';
    append_backslash(record, sizeof record);
  }
  write_text_file(FRAME_TEMP_DIR "\\nc_file_path.dat", record);
}

// Every programme of the pass with every chosen post, the operations
// carrying the numbers the sheet shows while they are posted.
int post_targets(prog_sheet_run *run, tag_t setup, const char *folder, const tag_t *targets, int count, bool sub) {
  double release = 0;
  MY_ask_nx_release_real(&release);
  UF_UNDO_mark_id_t numbers = 0;
  if (!prog_set_posted_tool_numbers(run, targets, count, &numbers)) return 0;
  int ok = 1;
  for (const chosen_post_slot &p : run->posts) {
    if (!p.used) continue;
    for (int i = 0; ok && i < count; ++i) {
      char name[UF_OBJ_NAME_BUFSIZE], path[NC_PATH_BUFSIZE];
      if (MY_read_object_name(targets[i], name) <= 0) {   // reported: no NC file without its name
        ok = 0;
        break;
      }
      nc_path(run, folder, p, name, path);
      if (!sub) {
        const char *temp = FRAME_TEMP_DIR "\\temp_kx_.xl";
        if (file_there(temp) && kx_remove(temp) != 0) {
          uc1601(text(16), 1);
          ok = 0;
          break;
        }
        if (file_there(path)) kx_remove(path);
      }
      if (release < 1953) {
        if (UF_CALL(UF_SETUP_generate_program(setup, targets[i], p.name, path, UF_SETUP_OUTPUT_UNITS_METRIC)) != 0) {
          uc1601(text(24), 1);
          ok = 0;
        }
      } else if (!call_nc_emit_bridge(targets[i], p.name, path)) {
        uc1601("没有完成后处理, 后处理文件在UG中不可用!", 1);
        ok = 0;
      }
    }
    if (!ok) break;
  }
  prog_give_back_tool_numbers(numbers);
  return ok;
}

// What a pass checks before it touches any file: names, paths, programme
// numbers and tool numbers, then the old files (asked for and removed).
bool pass_may_write(prog_sheet_run *run, const char *folder, const tag_t *targets, int count) {
  if (run->state.prog_and_post == 1) return true;
  return paths_current(targets, count) && names_distinct(targets, count) && paths_openable(run, folder, targets, count) &&
         program_numbers_left(run, folder, targets, count) && prog_check_tool_numbers(run, folder, targets, count) &&
         remove_old_files(run, folder, targets, count);
}

// The shared pass: folders, old files, the folder record, then posting.
int run_pass(prog_sheet_run *run, const tag_t *groups, int count, bool sub, bool dry) {
  if (!read_texts()) return 0;
  if (!sub && run->state.prog_and_post == 1) return 1;
  if (dry && run->state.prog_and_post == 1) return 1;
  tag_t setup = NULL_TAG;
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0) {
    uc1601(text(23), 1);
    return 0;
  }
  if (setup == NULL_TAG) {
    uc1601("setup is null", 1);
    return 0;
  }
  char folder[512];
  if (!prog_nc_folder(run, groups, count, NULL, folder, sizeof folder)) return 0;
  static tag_t targets[PROG_GROUPS_MAX * 8];
  const int failures = MY_reported_call_failures();
  int target_count = collect_targets(groups, count, sub, targets, PROG_GROUPS_MAX * 8);
  // A group or member list that cannot be read (reported) would drop its
  // programmes from the post unseen.
  if (MY_reported_call_failures() != failures) {
    uc1601("程式组读不出来 (见信息窗口), 没有后处理!", 1);
    return 0;
  }
  int posts = chosen_posts(run);
  if (posts > 1)
    for (const chosen_post_slot &p : run->posts)
      if (p.used) kx_mkdir((std::string(folder) + p.name).c_str());   // whole, however long
  // Every name is checked before any file is touched.
  for (int i = 0; i < target_count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    if (MY_read_object_name(targets[i], name) <= 0) {
      uc1601("ask prog name err!", 1);
      return 0;
    }
    if (!name_usable(name)) return 0;
  }
  if (!pass_may_write(run, folder, targets, target_count)) return 0;
  MY_copy_text(run->nc_folder, sizeof run->nc_folder, folder);
  if (dry) return 1;
  write_folder_record(run, folder);
  if (run->state.prog_and_post == 1) return 1;
  return post_targets(run, setup, folder, targets, target_count, sub);
}

}  // namespace

void make_folders(const char *folder) {
  char path[600];
  MY_copy_text(path, sizeof path, folder);
  for (char *at = strchr(path, '\\'); at; at = strchr(at + 1, '\\')) {
    if (at == path) continue;
    if (at[-1] == ':') {  // the drive's root
      char next = at[1];
      at[1] = '\0';
      kx_mkdir(path);
      at[1] = next;
      continue;
    }
    *at = '\0';
    kx_mkdir(path);
    *at = '\\';
  }
  kx_mkdir(path);
}

int prog_nc_folder(prog_sheet_run *run, const tag_t *groups, int count, const char *record_name, char *out,
                   size_t size) {
  prog_nc_base_folder(run, out, size);
  // A folder typed in the dialog may not be there yet: the posts write
  // into it, so it is made (an existing one stays as it is).
  make_folders(out);
  if (!run->state.create_nc_prog_dir) return 1;
  if (!single_part(run)) {
    int source = 0;
    prog_read_post_dir_source(run->config_path, &source);
    char name[FRAME_PATH_BUFSIZE] = "";
    if (run->state.nc_file_follow_part_path || source == 0) {
      MY_ask_display_part_short_name(name);
    } else if (record_name) {
      MY_copy_text(name, sizeof name, record_name);
      size_t n = strlen(name);
      if (n > 0 && name[n - 1] == '\\') name[n - 1] = '\0';
    } else if (count > 0) {
      if (MY_read_object_name(groups[0], name) <= 0) {
        uc1601("ask prog name err!", 1);
        return 0;
      }
    }
    MY_copy_text(run->dir_name, sizeof run->dir_name, name);
  }
  if (run->dir_name[0] == '\0') return 1;
  if (!name_usable(run->dir_name)) return 0;
  strncat(out, run->dir_name, size - strlen(out) - 1);
  kx_mkdir(out);
  append_backslash(out, size);
  return 1;
}

int post_pro_selected(prog_sheet_run *run, const tag_t *groups, int count) {
  return run_pass(run, groups, count, false, false);
}

int check_post_pro(prog_sheet_run *run, const tag_t *groups, int count) {
  return run_pass(run, groups, count, true, true);
}

int post_pro(prog_sheet_run *run, const tag_t *groups, int count) { return run_pass(run, groups, count, true, false); }

int check_post_pro_selected(prog_sheet_run *run, const tag_t *groups, int count) {
  return run_pass(run, groups, count, false, true);
}

int prog_workbook_path(prog_sheet_run *run, int part_list_mode, const char *extension, char *out, size_t size) {
  const prog_sheet_dialog_state *s = &run->state;
  char folder[512];
  prog_nc_base_folder(run, folder, sizeof folder);
  if (s->create_nc_prog_dir) {
    char sub[FRAME_PATH_BUFSIZE] = "";
    if (part_list_mode)
      MY_ask_display_part_short_name(sub);
    else
      MY_copy_text(sub, sizeof sub, run->dir_name);
    if (sub[0]) {
      if (!name_usable(sub)) return 0;
      strncat(folder, sub, sizeof folder - strlen(folder) - 2);
      strcat(folder, "\\");
    }
  }
  make_folders(folder);
  char name[FRAME_PATH_BUFSIZE + 130] = "";
  prog_file_stem(run, name, sizeof name);
  int n = s->mach_dir_face > 0 ? snprintf(out, size, "%s%s_%s%s", folder, name, run->mach_dir_face_text, extension)
                               : snprintf(out, size, "%s%s%s", folder, name, extension);
  if (n <= 0 || (size_t)n >= size) {
    MY_show_message("Excel 程序单的路径太长!");
    return 0;
  }
  return 1;
}
