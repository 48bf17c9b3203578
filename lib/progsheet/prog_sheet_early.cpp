// The sheets' settings read once before the post: every later read of a
// key this record holds takes the value read then, so that a setting the
// sheet cannot use stops the run before any NC file is written, and is
// said once.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "frame_limits.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "sheet_setting.h"

namespace {

int number_slot(const prog_early_settings &e, const char *key) {
  for (int i = 0; i < e.number_count; ++i)
    if (strcmp(e.number_keys[i], key) == 0) return i;
  return -1;
}

int text_slot(const prog_early_settings &e, const char *key) {
  for (int i = 0; i < e.text_count; ++i)
    if (strcmp(e.text_keys[i], key) == 0) return i;
  return -1;
}

// A switch of the list is on when it was read and its value is not 0.
bool switched_on(const prog_early_settings &e, const char *switch_key) {
  if (!switch_key) return true;
  const int at = number_slot(e, switch_key);
  return at >= 0 && !isnan(e.numbers[at]) && e.numbers[at] != 0;
}

}  // namespace

int prog_sheet_early_number(const prog_sheet_run *run, const char *key, double *value) {
  const int at = number_slot(run->early, key);
  if (at < 0) return 0;
  // the end word leaves the caller's value as the reader leaves it
  if (value && !isnan(run->early.numbers[at])) *value = run->early.numbers[at];
  return 1;
}

void prog_sheet_keep_early(prog_sheet_run *run, const char *key, double value) {
  prog_early_settings &e = run->early;
  if (number_slot(e, key) >= 0) return;
  // A list longer than the record is a fault of the lists: the rest are
  // read where they are drawn, as before.
  if (e.number_count >= PROG_EARLY_NUMBERS_MAX || strlen(key) >= PROG_EARLY_KEY_BUFSIZE) return;
  MY_copy_text(e.number_keys[e.number_count], PROG_EARLY_KEY_BUFSIZE, key);
  e.numbers[e.number_count++] = value;
}

void prog_sheet_forget_early(prog_sheet_run *run) {
  run->early.number_count = 0;
  run->early.text_count = 0;
  run->early.book_read = 0;
  run->early.edm_site_read = 0;
}

int prog_sheet_read_early(prog_sheet_run *run, const prog_early_key *keys, int count) {
  prog_early_settings &e = run->early;
  for (int i = 0; i < count; ++i) {
    const char *key = keys[i].key;
    if (number_slot(e, key) >= 0 || !switched_on(e, keys[i].switch_key)) continue;
    double value = NAN;
    if (!sheet_read_setting(key, &value, run->config_path)) return 0;
    prog_sheet_keep_early(run, key, value);
  }
  return 1;
}

int prog_sheet_read_early_texts(prog_sheet_run *run, const char *const *keys, int count) {
  prog_early_settings &e = run->early;
  for (int i = 0; i < count; ++i) {
    if (text_slot(e, keys[i]) >= 0) continue;
    if (e.text_count >= PROG_EARLY_TEXTS_MAX || strlen(keys[i]) >= PROG_EARLY_KEY_BUFSIZE) continue;
    if (!read_lang_text(keys[i], e.texts[e.text_count], PROGSHEET_CATALOGUE)) return 0;
    MY_copy_text(e.text_keys[e.text_count++], PROG_EARLY_KEY_BUFSIZE, keys[i]);
  }
  return 1;
}

int prog_sheet_setting(const prog_sheet_run *run, const char *key, double *value) {
  return prog_sheet_early_number(run, key, value) || sheet_read_setting(key, value, run->config_path);
}

int prog_sheet_text(const prog_sheet_run *run, const char *key, char text[FRAME_TEXT_BUFSIZE]) {
  const int at = text_slot(run->early, key);
  if (at < 0) return read_lang_text(key, text, PROGSHEET_CATALOGUE);
  MY_copy_text(text, FRAME_TEXT_BUFSIZE, run->early.texts[at]);
  return 1;
}
