/* The batch queue's records and rules that need no session: the entry's
   status record, the status file, the time text and the tests a queued
   file and its return path pass. */
#ifndef KX_BATCH_QUEUE_RULES_H
#define KX_BATCH_QUEUE_RULES_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

#define BATCH_TEXT_SIZE 256
#define BATCH_RECORD_SIZE 1292

/* Results of a processed part. */
enum { BATCH_NOT_CALCULATED = 0, BATCH_NORMAL = 1, BATCH_NO_OPERATION = 2 };

/* One queued part; the first 1292 bytes of its file form are these fields. */
typedef struct batch_queue_entry {
  int job_status;                   /* from the job record (1 without one), carried along */
  int done;                         /* 0 waiting, 1 processed */
  int result;                       /* BATCH_... (0 while waiting) */
  char part_name[BATCH_TEXT_SIZE];  /* file name without extension */
  char user_name[BATCH_TEXT_SIZE];
  char return_path[BATCH_TEXT_SIZE];
  char start_time[BATCH_TEXT_SIZE];
  char end_time[BATCH_TEXT_SIZE];
} batch_queue_entry;

/* The entry's 1292 bytes, little-endian, texts NUL-terminated and the rest
   of each text zero. */
void batch_entry_encode(const batch_queue_entry *entry, unsigned char bytes[BATCH_RECORD_SIZE]);

/* The status file's bytes: int32 count, then the waiting entries from the
   last queued back to the next one to process, then the processed ones
   from the first processed to the last. waiting[0] is the next to
   process; processed[0] the first processed. Returns the byte count
   (4 + 1292 per entry) written into out (out_size bytes at least that). */
size_t batch_status_encode(const batch_queue_entry *const *waiting, int waiting_count,
                           const batch_queue_entry *const *processed, int processed_count, unsigned char *out,
                           size_t out_size);

/* "H:M:S" with only the second padded to two digits (9:5:07). */
void batch_time_text(int hour, int minute, int second, char *out, size_t size);

/* The name of a queued part file: the file name without its extension,
   every other point kept (M2026.E1.prt is M2026.E1). 1 when the extension
   is ".prt" or ".PRT" (those spellings only) and the name before it is
   neither empty nor starts with a point. */
int batch_part_base_name(const char *file_name, char *base, size_t size);
/* 1 when a job-record file is base + ".temp" or ".TEMP", the base compared
   without regard to case. */
int batch_job_file_matches(const char *file_name, const char *base);

/* 1 when a job's return path may be used: a full path below the queue
   folder (given without its trailing backslash, compared without regard to
   case) in one of its subfolders, with no empty, "." or ".." part, whose
   file is <part_name>.prt (any case). Whether that folder exists, and what
   is already there, are the caller's tests. */
int batch_return_path_acceptable(const char *path, const char *part_name, const char *queue_folder);

KX_END_C

#endif
