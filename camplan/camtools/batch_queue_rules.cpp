/* The batch queue's records and rules (see the header). */
#include "batch_queue_rules.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

// Lays queue entries out as fixed-size records and tests the names and paths of queued files.
// batch_status_encode writes a count and hands each entry to batch_entry_encode, which places
// integers and texts through put_int32 and put_text at fixed offsets. The name and path tests work
// on text alone and never look at the disk. Nothing is kept between calls, and results go into
// buffers the caller owns.
static void put_int32(unsigned char *at, int value) {
  unsigned int v = (unsigned int)value;
  for (int i = 0; i < 4; ++i) at[i] = (unsigned char)(v >> (8 * i));
}

// Clearing the whole field first supplies both the terminator and the zero tail. A text of 256 or
// more characters is cut to 255.
static void put_text(unsigned char *at, const char *text) {
  memset(at, 0, BATCH_TEXT_SIZE);
  memcpy(at, text, strnlen(text, BATCH_TEXT_SIZE - 1));
}

// The offsets are literal, so they must change together with the two size macros: 12 bytes of
// integers and 5 * 256 of text make 1292.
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
  // Tested before anything is written, so a short buffer stays untouched. Three entries need 4 + 3
  // * 1292 = 3880 bytes.
  if (out_size < need) return 0;
  put_int32(out, waiting_count + processed_count);
  unsigned char *at = out + 4;
  // The write position runs on through both loops: waiting A, B and processed C come out as B, A,
  // C.
  for (int i = waiting_count - 1; i >= 0; --i, at += BATCH_RECORD_SIZE) batch_entry_encode(waiting[i], at);
  for (int i = 0; i < processed_count; ++i, at += BATCH_RECORD_SIZE) batch_entry_encode(processed[i], at);
  return need;
}

void batch_time_text(int hour, int minute, int second, char *out, size_t size) {
  snprintf(out, size, second < 10 ? "%d:%d:0%d" : "%d:%d:%d", hour, minute, second);
}

int batch_part_base_name(const char *file_name, char *base, size_t size) {
  const char *dot = strrchr(file_name, '.');
  if (dot == NULL || (strcmp(dot, ".prt") != 0 && strcmp(dot, ".PRT") != 0)) return 0;
  size_t n = (size_t)(dot - file_name);
  /* a name starting with a point is none the queue takes (".prt" would
     leave the job's files nameless) */
  if (n == 0 || file_name[0] == '.' || n >= size) return 0;
  memcpy(base, file_name, n);
  base[n] = '\0';
  return 1;
}

int batch_job_file_matches(const char *file_name, const char *base) {
  const char *dot = strrchr(file_name, '.');
  if (dot == NULL || (strcmp(dot, ".temp") != 0 && strcmp(dot, ".TEMP") != 0)) return 0;
  size_t n = (size_t)(dot - file_name);
  // The length test is needed because comparing n characters alone would let A.temp match the base
  // AB.
  return strlen(base) == n && strncasecmp(file_name, base, n) == 0;
}

/* 1 when no part of the path between its backslashes is empty, "." or
   "..", which Windows would take as a step up or nothing. */
static int plain_parts(const char *rest) {
  const char *part = rest;
  for (;;) {
    const char *end = strchr(part, '\\');
    size_t n = end != NULL ? (size_t)(end - part) : strlen(part);
    // A doubled or trailing backslash gives n == 0 and is refused.
    if (n == 0 || (part[0] == '.' && (n == 1 || (n == 2 && part[1] == '.')))) return 0;
    if (end == NULL) return 1;
    part = end + 1;
  }
}

int batch_return_path_acceptable(const char *path, const char *part_name, const char *queue_folder) {
  size_t n = strlen(queue_folder);
  // The backslash after the prefix keeps D:\queue from also accepting D:\queue2\x\a.prt.
  if (n == 0 || strncasecmp(path, queue_folder, n) != 0 || path[n] != '\\') return 0;
  const char *rest = path + n + 1;
  const char *cut = strrchr(rest, '\\');
  /* the queue folder itself holds the waiting parts: a subfolder only */
  if (cut == NULL || !plain_parts(rest)) return 0;
  char expected[BATCH_TEXT_SIZE + 8];
  snprintf(expected, sizeof expected, "%s.prt", part_name);
  return strcasecmp(cut + 1, expected) == 0;
}
