/* The configuration key merge. A configuration file is rewritten whole (a
   temporary file beside it, then a rename) for each block it receives, so
   a failure leaves it as it was; its lines are compared, never parsed. */
#define UF_CALL_SOURCE "..\\..\\my_func\\my_func.c"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "config_merge.h"
#include "kx_fileattr.h"
#include "kx_win.h"
#include "my_func.h"

#define UPDATE_DIR FRAME_CONF_DIR "\\updata\\"
#define PATH_BUFSIZE 600

/* order | configuration file below D:\kx_conf\ | its update file */
const key_merge_pair KEY_MERGE_PAIRS[KEY_MERGE_PAIR_COUNT] = {
    {"config.def", "config.updata"},
    {"config_cam.def", "config_cam.updata"},
    {"config_edm_sheet.def", "config_edm_sheet.updata"},
    {"config_spark_inspection_sheet.def", "config_elec_check_dim.updata"},
    {"config_kl_group_sheet.def", "config_kl_group_sheet.updata"},
    {"config_kl_single_sheet.def", "config_kl_single_sheet.updata"},
    {"config_prog_sheet_elec.def", "config_prog_sheet_elec.updata"},
    {"config_prog_sheet_elec_auto.def", "config_prog_sheet_elec_auto.updata"},
    {"config_prog_sheet_mr.def", "config_prog_sheet_mr.updata"},
    /* its own update file: the blocks of config_part.updata are keys of
       the part configuration, not of the tool library's */
    {"config_tool_libref.def", "config_tool_libref.updata"},
    {"config_prog_sheet_mr_auto.def", "config_prog_sheet_mr_auto.updata"},
    {"check_point.def", "check_point.updata"},
    {"config_edm_sheet_auto.def", "config_edm_sheet_auto.updata"},
    {"part\\config_part.def", "config_part.updata"},
    {"clamp\\config_clamp.def", "config_clamp.updata"},
    {"config_edm_sheet_more.def", "config_edm_sheet_more.updata"},
    {"config_elec_wcut_sheet.def", "config_elec_wcut_sheet.updata"},
    {"other_def\\auto_sys.def", "auto_sys.updata"},
    {"other_def\\slope_band_paint.def", "solid_auto_color.updata"},
    {"cnc_time\\config_calc_cnc_mach_time.def", "config_calc_cnc_mach_time.updata"},
};

char *MY_key_merge_normalise(char *line) {
  size_t start = 0;
  while (line[start] == ' ') ++start;
  size_t len = strlen(line + start);
  memmove(line, line + start, len + 1);
  while (len > 0 && (line[len - 1] == '\r' || line[len - 1] == '\n' || line[len - 1] == ' ')) line[--len] = '\0';
  return line;
}

/* ---- the problem boxes ---- */

/* One box of catalogue texts (a key ending in ':') and words, formatted by
   joining them as the format's pieces say: each item followed by its
   separator. 1 when shown; 0 when a catalogue text could not be read. */
typedef struct box_item {
  int is_key;
  const char *text;
  const char *after; /* what follows the item in the box */
} box_item;

static int show_merge_box(const char *lead, const box_item *items, int count) {
  std::string message = lead;
  char text[FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < count; ++i) {
    const char *item = items[i].text;
    if (items[i].is_key) {
      if (!read_lang_text(items[i].text, text, MY_FUNC_CATALOGUE)) return 0;
      item = text;
    }
    message += item;
    message += items[i].after;
  }
  MY_show_message(message.c_str());
  return 1;
}

static int show_missing_config(const char *config_path) {
  const box_item items[] = {{1, "updata_all_config_file_01:", " "},
                            {0, config_path, " "},
                            {1, "updata_all_config_file_02:", ""}};
  return show_merge_box("", items, 3);
}

static int show_missing_update(const char *config_path, const char *update_path) {
  const box_item items[] = {{1, "updata_all_config_file_03:", ""},
                            {0, config_path, ""},
                            {1, "updata_all_config_file_04:", ""},
                            {0, update_path, "*"},
                            {1, "updata_all_config_file_05:", ""}};
  return show_merge_box("", items, 5);
}

static int show_misplaced_brace(const char *config_path, const char *key) {
  const box_item items[] = {{1, "updata_all_config_file_06:", " "},
                            {0, config_path, " "},
                            {1, "updata_all_config_file_07:", " "},
                            {1, "updata_all_config_file_08:", " "},
                            {0, key, " *"},
                            {1, "updata_all_config_file_09:", ""}};
  return show_merge_box("    ", items, 6);
}

static int show_cannot_append(const char *config_path) {
  const box_item items[] = {{1, "updata_all_config_file_10:", " "},
                            {0, config_path, " "},
                            {1, "updata_all_config_file_11:", "* "},
                            {1, "updata_all_config_file_12:", ""}};
  return show_merge_box("    ", items, 4);
}

/* ---- the configuration file ---- */

/* 1 when a normalised line of the file equals the key; -1 when the file
   cannot be read. */
static int config_has_key_line(const char *config_path, const char *key) {
  FILE *f = kx_fopen(config_path, "r");
  if (!f) return -1;
  char line[KEY_MERGE_LINE_BUFSIZE];
  int found = 0;
  while (!found && fgets(line, sizeof line, f)) found = strcmp(MY_key_merge_normalise(line), key) == 0;
  fclose(f);
  return found;
}

/* The whole file as bytes; 0 when it cannot be read. */
static int read_whole_file(const char *path, std::string &bytes) {
  FILE *f = kx_fopen(path, "rb");
  if (!f) return 0;
  char chunk[4096];
  size_t n;
  bytes.clear();
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
  int ok = !ferror(f);
  fclose(f);
  return ok;
}

/* Where a block goes: the end of the file, or the start of the line that
   holds the file's last word when that word is the end word "EOF" (the
   readers stop at it, so keys behind it would never be read). */
static size_t block_position(const std::string &bytes) {
  size_t end = bytes.size();
  while (end > 0 && strchr(" \t\r\n,", bytes[end - 1])) --end;
  if (end < 3 || bytes.compare(end - 3, 3, "EOF") != 0) return bytes.size();
  if (end > 3 && !strchr(" \t\r\n,", bytes[end - 4])) return bytes.size();
  size_t line_start = bytes.rfind('\n', end - 3);
  return line_start == std::string::npos ? 0 : line_start + 1;
}

/* Writes bytes over the file through a new file beside it (every write
   checked, synced); 1 when the file holds them, 0 with the file as it was. */
static int replace_file(const char *path, const std::string &bytes) {
  kx_new_file_t *file = NULL;
  FILE *f = kx_new_file_open(path, "wb", &file);
  if (!f) return 0;
  if (fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    kx_new_file_abandon(file);
    return 0;
  }
  return kx_new_file_commit(file) == 0;
}

/* Puts the block's lines into the configuration file (a line end first, and
   one more before the first block of this run), made writable first. 1 when
   written; 0 when the file could not be read or replaced. */
static int append_block(const char *config_path, const std::vector<std::string> &lines, int *first_append) {
  if (lines.empty()) return 1;
  unsigned int attributes = GetFileAttributesA(config_path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesA(config_path, FILE_ATTRIBUTE_NORMAL);
  std::string bytes;
  if (!read_whole_file(config_path, bytes)) return 0;
  const char *eol = bytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  size_t at = block_position(bytes);
  std::string block;
  if (at == bytes.size()) block += eol; /* ends the file's last line */
  if (*first_append) block += eol;
  for (const std::string &line : lines) block += line + eol;
  bytes.insert(at, block);
  if (!replace_file(config_path, bytes)) return 0;
  *first_append = 0;
  return 1;
}

/* ---- one update file ---- */

int MY_merge_update_file(const char *config_path, const char *update_path) {
  FILE *update = kx_fopen(update_path, "r");
  if (!update) return show_missing_update(config_path, update_path);

  char line[KEY_MERGE_LINE_BUFSIZE];
  char key[KEY_MERGE_KEY_MAX + 1] = "";
  int key_pending = 0, block_open = 0, first_append = 1, result = 1;
  std::vector<std::string> collected;
  while (fgets(line, sizeof line, update)) {
    MY_key_merge_normalise(line);
    if (strcmp(line, "{") == 0) {
      if (block_open) {
        result = show_misplaced_brace(config_path, key);
        break;
      }
      block_open = 1;
    } else if (strcmp(line, "}") == 0) {
      if (key_pending && block_open) {
        int present = config_has_key_line(config_path, key);
        if (present < 0 || (!present && !append_block(config_path, collected, &first_append))) {
          result = show_cannot_append(config_path);
          break;
        }
      }
      key_pending = 0;
      block_open = 0;
      collected.clear();
    } else if (key_pending) {
      if (block_open) collected.push_back(line);
    } else if (!block_open) {
      size_t len = strlen(line);
      if (len > 0 && line[len - 1] == ':' && len <= KEY_MERGE_KEY_MAX) {
        memcpy(key, line, len + 1);
        key_pending = 1;
        collected.clear();
      }
    }
  }
  fclose(update);
  return result;
}

int updata_all_config_file(void) {
  for (int i = 0; i < KEY_MERGE_PAIR_COUNT; ++i) {
    char config_path[PATH_BUFSIZE], update_path[PATH_BUFSIZE];
    snprintf(config_path, sizeof config_path, "%s\\%s", FRAME_CONF_DIR, KEY_MERGE_PAIRS[i].config_file);
    snprintf(update_path, sizeof update_path, "%s%s", UPDATE_DIR, KEY_MERGE_PAIRS[i].update_file);
    if (!MY_file_exists(config_path)) {
      if (!show_missing_config(config_path)) return 0;
      continue;
    }
    if (!MY_merge_update_file(config_path, update_path)) return 0;
  }
  return 1;
}
