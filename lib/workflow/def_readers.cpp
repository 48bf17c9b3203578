/* The configuration readers of the electrode family with their messages: the
   rows of a definition file, a default spark-gap set of config.def and the
   CAM template list of a folder. The parsing is in def_rows.cpp. */
#define UF_CALL_SOURCE "my_func"

#include <float.h>
#include <stdio.h>
#include <string.h>

#include "def_readers.h"
#include "kx_fault.h"
#include "kx_win.h"
#include "my_func.h"
#include "config_refusal.h"
#include "uf.h"
#include "uf_cfi.h"
#include "uf_ui.h"
#include "call_report.h"

static const char kConfigFile[] = "D:\\kx_conf\\config.def";

/* Shows "first middle last" from two catalogue texts around a middle text. */
static void show_around(const char *first_key, const char *middle, const char *last_key, const char *catalogue,
                        const char *format) {
  char first[FRAME_TEXT_BUFSIZE], last[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(first_key, first, catalogue) || !read_lang_text(last_key, last, catalogue)) return;
  char message[2 * FRAME_TEXT_BUFSIZE + MAX_FSPEC_SIZE + 16];
  snprintf(message, sizeof message, format, first, middle, last);
  uc1601(message, 1);
}

void MY_read_def_file_ro(def_file_row **head, const char *path) {
  *head = NULL;
  FILE *file = kx_fopen(path, "r");
  if (file == NULL) {
    show_around("MY_read_def_file_ro_01:", path, "MY_read_def_file_ro_02:", MY_FUNC_CATALOGUE, "%s %s %s");
    return;
  }
  int ok = read_def_rows(file, head);
  fclose(file);
  if (!ok) {
    char text[FRAME_TEXT_BUFSIZE];
    if (read_lang_text("MY_read_def_file_ro_03:", text, MY_FUNC_CATALOGUE)) uc1601(text, 1);
  }
}

void MY_free_def_file_rows(def_file_row **head) { free_def_rows(head); }

/* fields: rough gap, middle gap, finish gap, rough count, middle count,
   finish count, 30 bytes each. */
int read_config_edm_descr(char fields[6][WF_SPARK_TEXT_BUFSIZE], int set) {
  for (int i = 0; i < 6; ++i) fields[i][0] = '\0';
  char keys[6][48];
  if (!spark_gap_set_keys(set, keys)) return 0;
  /* The first four keys in reading order and the field each fills. */
  static const int kField[4] = {0, 2, 3, 5};
  FILE *file = kx_fopen(kConfigFile, "r");
  if (file == NULL) {
    char text[FRAME_TEXT_BUFSIZE];
    if (read_lang_text("read_config_edm_descr_01:", text, MY_FUNC1_CATALOGUE)) uc1601(text, 1);
    return 0;
  }
  int end_word[6] = {0, 0, 0, 0, 0, 0};   /* by field */
  for (int k = 0; k < 4; ++k) {
    rewind(file);
    int status = scan_key_value(file, keys[k], fields[kField[k]], WF_SPARK_TEXT_BUFSIZE);
    end_word[kField[k]] = status == KEY_VALUE_END_WORD;
    /* the runner's configuration sweep may give a hostile word in its place,
       as the frame's readers let it */
    if (status == KEY_VALUE_FOUND) kx_config_number_swept(kConfigFile, keys[k], fields[kField[k]], WF_SPARK_TEXT_BUFSIZE);
    if (status == KEY_VALUE_NO_KEY || status == KEY_VALUE_NO_VALUE) {
      char key[48], text[FRAME_TEXT_BUFSIZE];
      snprintf(key, sizeof key, "read_config_edm_descr_%02d:", 2 + 2 * k + (status == KEY_VALUE_NO_VALUE));
      if (read_lang_text(key, text, MY_FUNC1_CATALOGUE)) uc1601(text, 1);
      fclose(file);
      return 0;
    }
  }
  fclose(file);
  char value[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char(keys[4], value, kConfigFile)) return 0;
  wf_copy_text(fields[1], WF_SPARK_TEXT_BUFSIZE, value);
  if (!read_config_value_char(keys[5], value, kConfigFile)) return 0;
  wf_copy_text(fields[4], WF_SPARK_TEXT_BUFSIZE, value);
  /* The gaps and counts are written on sheets and read back as numbers: a
     word that is none (nan, inf, a text) is refused, and nothing stands
     in; a number is its caller's to bound (a default set says one outside
     its range and reads 0).
     One of the first four given as the end word stays empty, as a word not
     set; any other empty word is refused. */
  static const int kKeyOfField[6] = {0, 4, 1, 2, 5, 3};
  for (int f = 0; f < 6; ++f) {
    double number = 0;
    if (end_word[f]) continue;
    if (!MY_text_to_real_in(fields[f], -DBL_MAX, DBL_MAX, &number)) {
      MY_refuse_config_value(kConfigFile, keys[kKeyOfField[f]], fields[f]);
      return 0;
    }
  }
  return 1;
}

int config_edm_descr_key(int set, int field, char key[48]) {
  /* field -> index of spark_gap_set_keys: rough, finish gap, rough, finish
     count, then middle gap and count */
  static const int kKey[6] = {0, 4, 1, 2, 5, 3};
  char keys[6][48];
  if (field < 0 || field > 5 || !spark_gap_set_keys(set, keys)) return 0;
  snprintf(key, 48, "%s", keys[kKey[field]]);
  return 1;
}

int MY_read_kx_cam_template_de(cam_template_entry **head, const char *folder, const char *description_file) {
  *head = NULL;
  FILE *file = kx_fopen(description_file, "r");
  if (file == NULL) {
    show_around("MY_read_kx_cam_template_de_01:", description_file, "MY_read_kx_cam_template_de_02:",
                MY_FUNC_CAM_CATALOGUE, "%s: “%s”, %s");
    return 0;
  }
  read_cam_template_descriptions(file, head);
  fclose(file);
  if (uc4508(folder, 10240, 2, "*.prt") == 0) {
    int answer;
    while ((answer = uc4518()) != 1 && answer != 2) {
      char entry[MAX_FSPEC_SIZE + 1], part_name[MAX_FSPEC_SIZE + 8];
      if (UF_CALL(uc4519(entry)) != 0) continue;
      if (report_uf_call_error("my_func", __LINE__, "uc4574( read_dir_name, 2, part_name )",
                               uc4574(entry, 2, part_name)) != 0)
        continue;
      strncat(part_name, ".prt", sizeof part_name - strlen(part_name) - 1);
      add_cam_template_part(head, part_name);
    }
    uc4548();
  }
  return 1;
}
