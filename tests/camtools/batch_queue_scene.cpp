/* A test-only command run after cam_setup_scene: makes the batch queue's
   folder E:\q with
     a.prt: the programmed scene with ZLEVEL_R5 and CONTOUR_R5 moved into
       the programme group NONE (so only CAVITY_MILL_D12 is generated), and
       its job record a.temp (status 1, user kx, return path E:\q\ret\a.prt,
       the folder E:\q\ret made);
     b.prt: an empty part without operations or job record.
   The display part stays the scene (saved as a.prt). The other entries
   change that folder for one case each (below). */
#include <stdio.h>
#include <string.h>

#include "background_job_record.h"
#include "kx_fileattr.h"
#include "kx_win.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"

static tag_t named(const char *name) {
  tag_t o = NULL_TAG;
  UF_OBJ_cycle_by_name(name, &o);
  return o;
}

/* The job record of part name in E:\q (replacing one there), user kx. */
static int write_job_of(const char *name, const char *return_path) {
  background_job_record job;
  memset(&job, 0, sizeof job);
  job.status = 1;
  snprintf(job.part_name, sizeof job.part_name, "%s", name);
  strcpy(job.user_name, "kx");
  snprintf(job.return_path, sizeof job.return_path, "%s", return_path);
  char path[300];
  snprintf(path, sizeof path, "E:\\q\\%s.temp", name);
  kx_remove(path);
  return background_job_record_write(path, &job);
}

static int write_job(const char *return_path) { return write_job_of("a", return_path); }

static int write_text(const char *path, const char *text) {
  FILE *f = kx_fopen(path, "wb");
  if (f == NULL) return 0;
  fputs(text, f);
  return fclose(f) == 0;
}

KX_EXPORT void ufusr(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  *retcode = 1;
  if (UF_initialize() != 0) return;
  UF_UI_open_listing_window();
  tag_t setup = NULL_TAG, none = NULL_TAG;
  UF_SETUP_ask_setup(&setup);
  if (setup == NULL_TAG || UF_SETUP_ask_program_null(setup, &none) != 0) {
    UF_UI_write_listing_window("no set-up\n");
    UF_terminate();
    return;
  }
  UF_NCGROUP_accept_member(none, named("ZLEVEL_R5"));
  UF_NCGROUP_accept_member(none, named("CONTOUR_R5"));
  kx_mkdir("E:\\");
  kx_mkdir("E:\\q");
  kx_mkdir("E:\\q\\ret");
  tag_t scene = UF_PART_ask_display_part();
  int ok = UF_PART_save_as("E:\\q\\a.prt") == 0 && write_job("E:\\q\\ret\\a.prt");
  tag_t b = NULL_TAG;
  ok = ok && UF_PART_new("E:\\q\\b.prt", 1, &b) == 0 && UF_PART_save() == 0;
  if (b != NULL_TAG) {
    UF_PART_set_display_part(scene);
    UF_PART_close(b, 1, 0);
  }
  if (!ok) UF_UI_write_listing_window("queue not made\n");
  *retcode = ok ? 0 : 1;
  UF_terminate();
}

KX_EXPORT void ufusr_unsafe_return(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  *retcode = 1;
  if (UF_initialize() != 0) return;
  *retcode = write_job("E:\\q\\..\\..\\x.prt") ? 0 : 1;
  UF_terminate();
}

/* ufusr_bad_part: writes E:\q\0bad.prt, a file that is no part, first in
   the folder's order. */
KX_EXPORT void ufusr_bad_part(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  *retcode = 1;
  FILE *f = kx_fopen("E:\\q\\0bad.prt", "wb");
  if (f == NULL) return;
  fputs("not a part\n", f);
  fclose(f);
  *retcode = 0;
}

static int write_empty(const char *path) { return write_text(path, "queued by name only\n"); }

/* ufusr_names: files for the scan's name rules beside a and b: c.b.prt
   with its job record c.b.temp (user cx), c.x.temp (a record of no part
   here), D.Prt (a spelling the scan does not take), e.PRT without a
   record, f.prt read-only, .g.prt (a name starting with its point) and
   h.prt.bak (no part file's extension). */
KX_EXPORT void ufusr_names(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  background_job_record job;
  memset(&job, 0, sizeof job);
  job.status = 7;
  strcpy(job.part_name, "c.b");
  strcpy(job.user_name, "cx");
  strcpy(job.return_path, "E:\\q\\ret\\c.b.prt");
  int ok = write_empty("E:\\q\\c.b.prt") && background_job_record_write("E:\\q\\c.b.temp", &job) &&
           write_empty("E:\\q\\c.x.temp") && write_empty("E:\\q\\D.Prt") && write_empty("E:\\q\\e.PRT") &&
           write_empty("E:\\q\\f.prt") && SetFileAttributesA("E:\\q\\f.prt", FILE_ATTRIBUTE_READONLY) &&
           write_empty("E:\\q\\.g.prt") && write_empty("E:\\q\\h.prt.bak");
  *retcode = ok ? 0 : 1;
}

/* ufusr_dotted: a.prt becomes M2026.E1.prt with its record M2026.E1.temp
   (return path E:\q\ret\M2026.E1.prt); beside it X.Y.prt, no part,
   whose record X.Y.temp returns it to E:\q\ret\X.Y.prt, where a file
   of someone else's already lies. */
KX_EXPORT void ufusr_dotted(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  int ok = kx_move_file("E:\\q\\a.prt", "E:\\q\\M2026.E1.prt", 0) && kx_remove("E:\\q\\a.temp") == 0 &&
           write_job_of("M2026.E1", "E:\\q\\ret\\M2026.E1.prt") && write_text("E:\\q\\X.Y.prt", "not a part\n") &&
           write_job_of("X.Y", "E:\\q\\ret\\X.Y.prt") && write_text("E:\\q\\ret\\X.Y.prt", "someone's file\n");
  *retcode = ok ? 0 : 1;
}

/* ufusr_victim: a.temp names E:\victim\a.prt, an existing part of
   someone else's, as the return path. */
KX_EXPORT void ufusr_victim(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  kx_mkdir("E:\\victim");
  int ok = write_text("E:\\victim\\a.prt", "the victim's part\n") && write_job("E:\\victim\\a.prt");
  *retcode = ok ? 0 : 1;
}

/* ufusr_damaged: a.temp cut short to 500 bytes. */
KX_EXPORT void ufusr_damaged(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  FILE *f = kx_fopen("E:\\q\\a.temp", "rb");
  unsigned char bytes[BACKGROUND_JOB_RECORD_SIZE];
  size_t got = f != NULL ? fread(bytes, 1, sizeof bytes, f) : 0;
  if (f != NULL) fclose(f);
  f = got == sizeof bytes ? kx_fopen("E:\\q\\a.temp", "wb") : NULL;
  int ok = f != NULL && fwrite(bytes, 1, 500, f) == 500;
  if (f != NULL && fclose(f) != 0) ok = 0;
  *retcode = ok ? 0 : 1;
}

/* ufusr_taken: E:\q\ret\a.prt, a's return path, already holds a file of
   someone else's. */
KX_EXPORT void ufusr_taken(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  *retcode = write_text("E:\\q\\ret\\a.prt", "someone's file\n") ? 0 : 1;
}

/* ufusr_queue_shown: the display part as it stands (a programme another
   command left, such as the planner's built without generating) becomes
   E:\q\a.prt with its job record a.temp, returned to E:\q\ret\a.prt. */
KX_EXPORT void ufusr_queue_shown(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  *retcode = 1;
  if (UF_initialize() != 0) return;
  kx_mkdir("E:\\");
  kx_mkdir("E:\\q");
  kx_mkdir("E:\\q\\ret");
  int ok = UF_PART_save_as("E:\\q\\a.prt") == 0 && write_job("E:\\q\\ret\\a.prt");
  if (!ok) UF_UI_write_listing_window("queue not made\n");
  *retcode = ok ? 0 : 1;
  UF_terminate();
}
