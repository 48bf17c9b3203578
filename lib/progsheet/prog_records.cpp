/* The program sheets' records and small files: program records and their
   group list, the dialog state's defaults, one-line text files, the
   release number, the install's postprocessor list and the total time. */
#define UF_CALL_SOURCE "progsheetlib"
#include <errno.h>
#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "call_report.h"
#include "sheet_setting.h"
#include "install_root_locator.h"
#include "kx_win.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "uf.h"
#include "uf_ui.h"

// The selection code defines UF_CALL_SOURCE as this pointer, so the name in its failure reports is
// whatever this points to when the call is made. The code here reports under a fixed name instead.
const char *prog_sheet_call_source = "spark_setup_sheet_grouped";

// Zeroing leaves next and opers NULL. The list walks, the freeing and the first realloc of opers
// all depend on that.
void init_prog_record(prog_info_record *record) {
  memset(record, 0, sizeof *record);
  for (int i = 0; i < 3; ++i) strcpy(record->post_data[i], "-");
}

// Adds at the tail, so records keep the order in which the programs were met. The list owns the
// record and group_count is left to the caller. A slot out of range gives NULL without a message,
// lack of memory gives NULL after one.
prog_info_record *prog_append_record(prog_group_list *list, int slot) {
  if (slot < 0 || slot >= PROG_GROUPS_MAX) return NULL;
  prog_info_record *record = (prog_info_record *)malloc(sizeof *record);
  if (!record) {
    MY_show_message("分配内存失败, 可能是内存不够的原因!");
    return NULL;
  }
  init_prog_record(record);
  // Points at a link and not at a record, so an empty slot and a filled one are handled the same
  // way.
  prog_info_record **at = &list->heads[slot];
  while (*at) at = &(*at)->next;
  *at = record;
  return record;
}

// Goes through all slots and not just group_count of them, so records are freed whatever the count
// says. The list structure itself stays with the caller.
void prog_free_group_list(prog_group_list *list) {
  for (int i = 0; i < PROG_GROUPS_MAX; ++i) {
    for (prog_info_record *r = list->heads[i]; r;) {
      // Read before the record is freed, since next lies inside it.
      prog_info_record *next = r->next;
      free(r->opers);
      free(r);
      r = next;
    }
    list->heads[i] = NULL;
    list->group_names[i][0] = '\0';
  }
  list->group_count = 0;
}

void init_sheet_color_defaults(prog_sheet_colors *colors) {
  const prog_sheet_colors defaults = {101, 2, 2, 83, 73, 186, 83, 32, 18};
  *colors = defaults;
}

// Texts are copied without a size, so a longer default must still fit its field.
void prog_sheet_state_defaults(prog_sheet_dialog_state *s) {
  s->mould_no[0] = '\0';
  strcpy(s->note_font, "blockfont (中文岚拓)");
  strcpy(s->dim_font, "blockfont (中文岚拓)");
  s->prog_sheet_add_aix = 0;
  s->save_aix_layer = 253;
  s->mat_have_info_use_info_mat = 1;
  s->elec_type = 0;
  s->desc = 1;
  s->nc_suffix = 0;
  s->sheet_add_nc_suffix_name = 0;
  s->create_ori_dim = 1;
  s->add_dist_dim = 0;
  s->add_elec_body_dim = 1;
  s->compute_type = 1;
  s->create_nc_prog_dir = 0;
  s->nc_file_follow_part_path = 0;
  s->require_excel_prog_sheet = 0;
  s->excel_sheet_view = 4;
  strcpy(s->nc_file_dir, "D:\\");
  s->use_ug_prog_time = 1;
  s->use_add_sub_feed = 0;
  s->add_sub_feed_len = 3.0;
  s->rapid_feed = 5000.0;
  s->mach_time_use_hour_and_minute = 0;
  s->require_sel_nc_file_site = 0;
  s->elec_size_use_kl_size = 0;
  s->axis_save_to_work_layer = 0;
  s->post_single_group_nc = 0;
  s->prog_and_post = 0;
  s->require_ug_prog_sheet = 1;
  s->excel_sheet_2d_3d_view_type = 1;
  s->mach_dir_face = 0;
  s->specify_ug_sheet_name = 0;
  strcpy(s->ug_sheet_name, "AA_");
  s->use_note_color = 1;
  s->allow_all_oper_in_one_group = 0;
  init_sheet_color_defaults(&s->colors);
}

// Returns 1 for YES only. The response starts at 0, so a dialog that fails without setting it
// counts as a no.
int prog_ask_yes_no(const char *title, const char *question) {
  char line[2048];
  MY_copy_text(line, sizeof line, question);
  char *lines[1] = {line};
  UF_UI_message_buttons_t b;
  memset(&b, 0, sizeof b);
  b.button1 = b.button3 = TRUE;
  b.label1 = "YES";
  b.label3 = "NO";
  b.response1 = 1;
  b.response3 = 3;
  int response = 0;
  UF_CALL(UF_UI_message_dialog(title ? title : "", UF_UI_MESSAGE_WARNING, lines, 1, FALSE, &b, &response));
  return response == 1;
}

int write_text_file(const char *path, const char *text) {
  // A new file that replaces the old only when whole: a failed write keeps
  // the remembered text, and says so.
  kx_new_file_t *file = NULL;
  FILE *f = kx_new_file_open(path, "w", &file);
  // The comma expression lets the commit decide the outcome. When the open failed, the || stops
  // before the commit is reached.
  if (!f || (fputs(text, f), kx_new_file_commit(file) != 0)) {
    char message[700];
    snprintf(message, sizeof message, "写 %.500s 文件失败 (%s)!", path, strerror(errno));
    uc1601(message, 1);
    return 0;
  }
  return 1;
}

// Returns 0 only when the file cannot be opened; an empty file gives 1 with an empty text. At most
// 255 bytes are read, and a line end that was read stays in the text.
int read_first_line(const char *path, char text[256]) {
  text[0] = '\0';
  FILE *f = kx_fopen(path, "r");
  if (!f) return 0;
  if (!fgets(text, 256, f)) text[0] = '\0';
  fclose(f);
  return 1;
}

// An empty input is a success with a NULL array. Otherwise the caller owns the copy and releases
// it with UF_free.
int copy_tag_array(const tag_t *tags, int count, tag_t **out, int *out_count) {
  *out = NULL;
  *out_count = 0;
  if (count <= 0 || !tags) return 1;
  int error = 0;
  tag_t *copy = (tag_t *)UF_allocate_memory((unsigned int)(count * sizeof(tag_t)), &error);
  if (!copy || error != 0) return 0;
  memcpy(copy, tags, count * sizeof(tag_t));
  *out = copy;
  *out_count = count;
  return 1;
}

// Skips to the first digit and takes digits and dots from there. A text such as "V10.0.3" gives
// "10.0.3", which atof reads as 10.0 because it stops at the second dot.
int ask_nx_release_number(double *release) {
  *release = 0;
  char *text = NULL;
  if (UF_CALL(UF_get_release(&text)) != 0 || !text) return 0;
  const char *at = text;
  while (*at && !isdigit((unsigned char)*at)) ++at;
  char digits[64];
  size_t n = 0;
  while (at[n] && (isdigit((unsigned char)at[n]) || at[n] == '.') && n < sizeof digits - 1) {
    digits[n] = at[n];
    ++n;
  }
  digits[n] = '\0';
  // Freed only now, because at points into this text until the digits are copied.
  UF_free(text);
  if (n == 0) return 0;
  *release = atof(digits);
  if (*release == 0) {
    MY_show_message("Get UG version err! ");
    return 0;
  }
  return 1;
}

/* Blanks and line ends at both ends removed, in place. */
static char *trim(char *s) {
  while (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n') ++s;
  size_t n = strlen(s);
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r' || s[n - 1] == '\n')) s[--n] = '\0';
  // The result can lie past the start of the buffer, so callers go on with it and not with the
  // pointer they passed.
  return s;
}

// A "#" anywhere drops the line, and so does a trimmed length below 8 or a missing comma. "
// MILL3AX,a.tcl,a.def" gives "MILL3AX".
int prog_post_list_line_name(const char *line, char name[256]) {
  name[0] = '\0';
  if (strchr(line, '#') || strlen(line) < 2) return 0;
  char copy[2501];
  MY_copy_text(copy, sizeof copy, line);
  char *text = trim(copy);
  if (strlen(text) < 8) return 0;
  char *comma = strchr(text, ',');
  if (!comma) return 0;
  *comma = '\0';
  MY_copy_text(name, 256, text);
  return 1;
}

// A missing file is no error: the result is 1 with a count of 0. A line that gives no name leaves
// the count alone, so the next line reuses its entry.
int read_template_post_list(char names[][256], int max, int *count) {
  *count = 0;
  char install[INSTALL_ROOT_PATH_BUFSIZE] = "";
  // The install folder the locator gives is the one that holds MACH.
  get_ug_path(install);
  char path[FRAME_PATH_BUFSIZE + 64];
  snprintf(path, sizeof path, "%s\\MACH\\resource\\postprocessor\\template_post.dat", install);
  FILE *f = kx_fopen(path, "r");
  if (!f) return 1;
  char line[2501];
  while (*count < max && fgets(line, sizeof line, f))
    if (prog_post_list_line_name(line, names[*count])) ++*count;
  fclose(f);
  return 1;
}

// The settings are read once per run. ratio_read is set only after both reads succeed, so a failed
// read is tried again at the next call.
int prog_read_time_ratio(prog_sheet_run *run) {
  if (run->ratio_read) return 1;
  // 0 none, 1 each programme's time, 2 the total only: no other value
  // means anything, so it is refused rather than taken for none
  if (!MY_read_config_code_strict("require_prog_mach_time_ratio:", &run->ratio_mode, run->config_path, 0, 2))
    return 0;
  run->ratio = 1.0;
  if (run->ratio_mode != 0 &&
      !MY_read_config_value_in("prog_mach_time_ratio:", &run->ratio, run->config_path, 0.0, 100.0, 1.0))
    return 0;
  run->ratio_read = 1;
  return 1;
}

// Rounds up unless the part over a whole minute is below about 0.05: 12.04 gives 12, 12.06 gives
// 13. From 0 up to 1 the result is 1.
long prog_whole_minutes(double mach_time) {
  return mach_time >= 0 && mach_time < 1 ? 1 : (long)(mach_time + 0.95);
}

// Each program is rounded before adding, so the total agrees with the minutes shown per program:
// two of 1.2 minutes give 2 + 2 = 4. When the ratio settings cannot be read, out is left
// untouched.
void format_total_mach_time(prog_sheet_run *run, const prog_group_list *list, char *out, size_t size) {
  if (!prog_read_time_ratio(run)) return;
  long n = 0;
  for (int g = 0; g < list->group_count && g < PROG_GROUPS_MAX; ++g)
    for (const prog_info_record *r = list->heads[g]; r; r = r->next) {
      /* A program whose path could not be read has no time: it adds
         nothing, and the programs before it keep theirs. */
      if (r->mach_time != PROG_TIME_UNSET) n += prog_whole_minutes(r->mach_time);
    }
  // The ratio acts on the finished sum and the fraction is dropped: 90 minutes at 1.25 give 112.
  if (run->ratio_mode == 2) n = (long)(n * run->ratio);
  if (run->state.mach_time_use_hour_and_minute) {
    long hours = n >= 60 ? n / 60 : 0;
    long minutes = n >= 60 ? n % 60 : n;
    // The extra 0 keeps two digits for the minutes: 125 becomes "2:05", 112 becomes "1:52".
    snprintf(out, size, minutes < 10 ? "%ld:0%ld" : "%ld:%ld", hours, minutes);
  } else {
    snprintf(out, size, "%ld", n);
  }
}

// The folder ends in a backslash whenever there is room for one, so callers can put a file name
// straight behind it.
void prog_nc_base_folder(const prog_sheet_run *run, char *out, size_t size) {
  if (run->state.nc_file_follow_part_path) {
    char dir[FRAME_PATH_BUFSIZE] = "";
    MY_ask_display_part_dir(dir);
    MY_copy_text(out, size, dir);
  } else {
    MY_copy_text(out, size, run->state.nc_file_dir);
  }
  size_t n = strlen(out);
  if ((n == 0 || out[n - 1] != '\\') && n + 1 < size) strcat(out, "\\");
}
