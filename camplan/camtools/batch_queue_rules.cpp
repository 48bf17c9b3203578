/* The batch queue's records and rules (see the header). */
#include "batch_queue_rules.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

static void put_int32(unsigned char *at, int value) {
  unsigned int v = (unsigned int)value;
  for (int i = 0; i < 4; ++i) at[i] = (unsigned char)(v >> (8 * i));
}

static void put_text(unsigned char *at, const char *text) {
  memset(at, 0, BATCH_TEXT_SIZE);
  memcpy(at, text, strnlen(text, BATCH_TEXT_SIZE - 1));
}

void batch_entry_encode(const batch_queue_entry *e, unsigned char bytes[BATCH_RECORD_SIZE]) {
  put_int32(bytes, e->job_status);
  put_int32(bytes + 4, e->done);
  put_int32(bytes + 8, e->result);
  put_text(bytes + 12, e->part_name);
  put_text(bytes + 268, e->user_name);
  put_text(bytes + 524, e->return_path);
  put_text(bytes + 780, e->start_time);
  put_text(bytes + 1036, e->end_time);
}

size_t batch_status_encode(const batch_queue_entry *const *waiting, int waiting_count,
                           const batch_queue_entry *const *processed, int processed_count, unsigned char *out,
                           size_t out_size) {
  size_t need = 4 + (size_t)(waiting_count + processed_count) * BATCH_RECORD_SIZE;
  if (out_size < need) return 0;
  put_int32(out, waiting_count + processed_count);
  unsigned char *at = out + 4;
  for (int i = waiting_count - 1; i >= 0; --i, at += BATCH_RECORD_SIZE) batch_entry_encode(waiting[i], at);
  for (int i = 0; i < processed_count; ++i, at += BATCH_RECORD_SIZE) batch_entry_encode(processed[i], at);
  return need;
}

void batch_time_text(int hour, int minute, int second, char *out, size_t size) {
  snprintf(out, size, second < 10 ? "%d:%d:0%d" : "%d:%d:%d", hour, minute, second);
}

int batch_part_base_name(const char *file_name, char *base, size_t size) {
  if (strstr(file_name, ".prt") == NULL && strstr(file_name, ".PRT") == NULL) return 0;
  const char *dot = strchr(file_name, '.');
  size_t n = (size_t)(dot - file_name);
  /* a name starting with its point gives no part name: the job's files
     would be ".prt" and ".temp" */
  if (n == 0) return 0;
  if (n >= size) n = size - 1;
  memcpy(base, file_name, n);
  base[n] = '\0';
  return 1;
}

int batch_job_file_matches(const char *file_name, const char *base) {
  if (strstr(file_name, ".temp") == NULL && strstr(file_name, ".TEMP") == NULL) return 0;
  const char *dot = strchr(file_name, '.');
  size_t n = (size_t)(dot - file_name);
  return strlen(base) == n && strncasecmp(file_name, base, n) == 0;
}

int batch_return_path_acceptable(const char *path, const char *part_name) {
  if (strstr(path, "..") != NULL) return 0;
  const char *cut = strrchr(path, '\\');
  if (cut == NULL || cut == path) return 0;
  /* a drive and a folder: "X:\..." */
  if (!(path[0] != '\0' && path[1] == ':' && path[2] == '\\')) return 0;
  char expected[BATCH_TEXT_SIZE + 8];
  snprintf(expected, sizeof expected, "%s.prt", part_name);
  return strcasecmp(cut + 1, expected) == 0;
}
