/* The job record that the template programming writes beside each part it
   hands to the batch queue: PART.temp next to PART.prt in the queue folder,
   772 bytes, raw, little-endian. */
#ifndef KX_BACKGROUND_JOB_RECORD_H
#define KX_BACKGROUND_JOB_RECORD_H

#include "uf_defs.h"

KX_BEGIN_C

#define BACKGROUND_JOB_RECORD_SIZE 772
#define BACKGROUND_JOB_TEXT_SIZE 256

typedef struct background_job_record {
  int status;                               /* written as 1, carried, never read */
  char part_name[BACKGROUND_JOB_TEXT_SIZE];   /* base name of the queued part file */
  char user_name[BACKGROUND_JOB_TEXT_SIZE];   /* who queued the job */
  char return_path[BACKGROUND_JOB_TEXT_SIZE]; /* full path the finished part moves to */
} background_job_record;

/* The record's file bytes (texts NUL-terminated within their 256 bytes, the
   rest zero). bytes holds BACKGROUND_JOB_RECORD_SIZE. */
void background_job_record_encode(const background_job_record *rec, unsigned char *bytes);
/* The record from its file bytes; each text is cut at its 256th byte, so a
   record without terminators still gives texts that end. */
void background_job_record_decode(const unsigned char *bytes, background_job_record *rec);
/* Reads one whole record from path (Windows form). 1 when 772 bytes were
   read; 0 for a missing file or a short read (rec is then cleared). */
int background_job_record_read(const char *path, background_job_record *rec);
/* How a record file reads: whole, missing, or damaged (not 772 bytes, or a
   text without its terminating zero inside its field). */
enum { BACKGROUND_JOB_SOUND = 1, BACKGROUND_JOB_MISSING = 0, BACKGROUND_JOB_DAMAGED = -1 };
/* Reads and checks the record file: BACKGROUND_JOB_... ; rec is filled
   only when the record is sound (cleared otherwise). */
int background_job_record_load(const char *path, background_job_record *rec);
/* Writes the record to path whole: to a temporary file beside it (a name
   no queue takes for a part or a record), renamed to the path once
   complete. An existing file at the path is never replaced: 0 then, as
   for any failure, and nothing of this write is left behind. 1 when the
   record is on disk. */
int background_job_record_write(const char *path, const background_job_record *rec);

/* The key of config_cam.def that lists, separated by ";", the folders
   besides the queue's own into which the batch queue returns finished
   parts (a job record may name one of them). */
#define BACKGROUND_RETURN_FOLDERS_KEY "back_cal_return_folders:"
/* 1 when the folder (a drive folder, with or without its trailing
   backslash) is one of those the shop's configuration lists, compared
   without regard to case; 0 when it is not, the key is missing or empty,
   or the folder is no drive folder (MY_drive_folder_is_safe). */
int background_return_folder_listed(const char *folder);

KX_END_C

#endif
