/* The batch queue's job record: layout, reading and writing. */
#include "background_job_record.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "kx_win.h"
#include "my_func.h"

// Shifting fixes the order at low byte first whatever the machine's own: 772 (0x304) is stored as
// 04 03 00 00.
static void put_int32(unsigned char *at, int value) {
  unsigned int v = (unsigned int)value;
  for (int i = 0; i < 4; ++i) at[i] = (unsigned char)(v >> (8 * i));
}

// Each byte is widened to unsigned before the shift, as a top byte of 0x80 or more would overflow
// a signed int.
static int get_int32(const unsigned char *at) {
  unsigned int v = 0;
  for (int i = 0; i < 4; ++i) v |= (unsigned int)at[i] << (8 * i);
  return (int)v;
}

// The whole field is cleared first, so no leftover memory reaches the file. A text of 256
// characters or more is cut to 255, which leaves the last zero standing.
static void put_text(unsigned char *at, const char *text) {
  memset(at, 0, BACKGROUND_JOB_TEXT_SIZE);
  size_t n = strnlen(text, BACKGROUND_JOB_TEXT_SIZE - 1);
  memcpy(at, text, n);
}

static void get_text(const unsigned char *at, char *text) {
  memcpy(text, at, BACKGROUND_JOB_TEXT_SIZE);
  text[BACKGROUND_JOB_TEXT_SIZE - 1] = '\0';
}

// Each field goes to a fixed offset, so padding in the struct cannot change the file: 4 + 256 =
// 260, 260 + 256 = 516, 516 + 256 = 772. The decoder and the terminator checks of the load use the
// same offsets and must change with these.
void background_job_record_encode(const background_job_record *rec, unsigned char *bytes) {
  put_int32(bytes, rec->status);
  put_text(bytes + 4, rec->part_name);
  put_text(bytes + 260, rec->user_name);
  put_text(bytes + 516, rec->return_path);
}

void background_job_record_decode(const unsigned char *bytes, background_job_record *rec) {
  rec->status = get_int32(bytes);
  get_text(bytes + 4, rec->part_name);
  get_text(bytes + 260, rec->user_name);
  get_text(bytes + 516, rec->return_path);
}

// Looser than background_job_record_load: bytes after the record are ignored, and a text without a
// terminator is cut instead of refused.
int background_job_record_read(const char *path, background_job_record *rec) {
  memset(rec, 0, sizeof *rec);
  FILE *f = kx_fopen(path, "rb");
  if (f == NULL) return 0;
  unsigned char bytes[BACKGROUND_JOB_RECORD_SIZE];
  size_t got = fread(bytes, 1, sizeof bytes, f);
  fclose(f);
  if (got != sizeof bytes) return 0;
  background_job_record_decode(bytes, rec);
  return 1;
}

static int text_ends(const unsigned char *at) { return memchr(at, 0, BACKGROUND_JOB_TEXT_SIZE) != NULL; }

int background_job_record_load(const char *path, background_job_record *rec) {
  memset(rec, 0, sizeof *rec);
  FILE *f = kx_fopen(path, "rb");
  if (f == NULL) return BACKGROUND_JOB_MISSING;
  /* one byte more than a record, so that a long file shows */
  unsigned char bytes[BACKGROUND_JOB_RECORD_SIZE + 1];
  size_t got = fread(bytes, 1, sizeof bytes, f);
  fclose(f);
  // A count of 773 means a longer file, one below 772 a short one. The terminators are looked for
  // in the raw bytes, because decoding sets a zero at the end of each text and would hide a
  // missing one.
  if (got != BACKGROUND_JOB_RECORD_SIZE || !text_ends(bytes + 4) || !text_ends(bytes + 260) ||
      !text_ends(bytes + 516))
    return BACKGROUND_JOB_DAMAGED;
  background_job_record_decode(bytes, rec);
  return BACKGROUND_JOB_SOUND;
}

/* The scratch file beside path: its folder, then a name without ".temp"
   or ".prt" in it, so that a queue listing the folder never takes it. */
static int scratch_beside(const char *path, char *out, size_t size) {
  // Windows paths may mix both separators, so the later one ends the folder. A path with neither
  // gives length 0 and a scratch name without a folder.
  const char *cut = strrchr(path, '\\'), *slash = strrchr(path, '/');
  if (slash != NULL && (cut == NULL || slash > cut)) cut = slash;
  int folder = cut != NULL ? (int)(cut - path) + 1 : 0;
  char token[64] = "";
  kx_unique_token(token, (int)sizeof token);
  // snprintf returns the length it needed, so a name cut to fit the buffer counts as a failure.
  return snprintf(out, size, "%.*s~kx_job_%s.kxnew", folder, path, token) < (int)size;
}

int background_job_record_write(const char *path, const background_job_record *rec) {
  char scratch[MAX_PATH + 80];
  if (!scratch_beside(path, scratch, sizeof scratch)) return 0;
  unsigned char bytes[BACKGROUND_JOB_RECORD_SIZE];
  background_job_record_encode(rec, bytes);
  FILE *f = kx_fopen(scratch, "wb");
  if (f == NULL) return 0;
  int whole = fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
  // Closing flushes the buffered bytes, so a full disk may show only here. The rename must wait
  // for this result.
  if (fclose(f) != 0) whole = 0;
  if (!whole || kx_rename(scratch, path) != 0) {
    kx_remove(scratch);
    return 0;
  }
  return 1;
}

/* The folder without its trailing backslash, into out. */
static void without_backslash(const char *folder, char *out, size_t size) {
  MY_copy_text(out, size, folder);
  size_t n = strlen(out);
  // The length test keeps the backslash of a drive root: "D:\" has 3 characters and stays, while
  // "D:\out\" becomes "D:\out".
  if (n > 3 && out[n - 1] == '\\') out[n - 1] = '\0';
}

int background_return_folder_listed(const char *folder) {
  if (!folder || !MY_drive_folder_is_safe(folder)) return 0;
  char listed[FRAME_TEXT_BUFSIZE] = "";
  if (!read_config_value_char_quiet(BACKGROUND_RETURN_FOLDERS_KEY, listed, "D:\\kx_conf\\config_cam.def")) return 0;
  static char entries[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int count = 0;
  MY_split_semicolon_list(listed, entries, &count);
  char wanted[FRAME_PATH_BUFSIZE * 2];
  without_backslash(folder, wanted, sizeof wanted);
  for (int i = 0; i < count; ++i) {
    char entry[FRAME_OPTION_FIELD_BUFSIZE];
    without_backslash(entries[i], entry, sizeof entry);
    // Both sides have lost their trailing backslash by now, so either spelling matches. Empty
    // entries are skipped, and a listed entry must pass the same drive folder check as the folder
    // asked for.
    if (entry[0] && MY_drive_folder_is_safe(entry) && strcasecmp(entry, wanted) == 0) return 1;
  }
  return 0;
}
