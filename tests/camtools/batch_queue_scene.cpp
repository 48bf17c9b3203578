/* A test-only command run after cam_setup_scene: makes the batch queue's
   folder E:\q with
     a.prt: the programmed scene with ZLEVEL_R5 and CONTOUR_R5 moved into
       the programme group NONE (so only CAVITY_MILL_D12 is generated), and
       its job record a.temp (status 1, user kx, return path E:\q\ret\a.prt,
       the folder E:\q\ret made);
     b.prt: an empty part without operations or job record.
   The display part stays the scene (saved as a.prt). ufusr_unsafe_return:
   rewrites a.temp with the return path E:\q\..\..\x.prt. */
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

static int write_job(const char *return_path) {
  background_job_record job;
  memset(&job, 0, sizeof job);
  job.status = 1;
  strcpy(job.part_name, "a");
  strcpy(job.user_name, "kx");
  snprintf(job.return_path, sizeof job.return_path, "%s", return_path);
  return background_job_record_write("E:\\q\\a.temp", &job);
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

static int write_empty(const char *path) {
  FILE *f = kx_fopen(path, "wb");
  if (f == NULL) return 0;
  fputs("queued by name only\n", f);
  return fclose(f) == 0;
}

/* ufusr_names: files for the scan's name rules beside a and b: c.b.prt
   with its job record c.x.temp (user cx), D.Prt (a spelling the scan does
   not take), e.PRT without a record, f.prt read-only, and .g.prt, whose
   name before its first point is empty. */
KX_EXPORT void ufusr_names(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  background_job_record job;
  memset(&job, 0, sizeof job);
  job.status = 7;
  strcpy(job.part_name, "c");
  strcpy(job.user_name, "cx");
  strcpy(job.return_path, "E:\\q\\ret\\c.prt");
  int ok = write_empty("E:\\q\\c.b.prt") && background_job_record_write("E:\\q\\c.x.temp", &job) &&
           write_empty("E:\\q\\D.Prt") && write_empty("E:\\q\\e.PRT") && write_empty("E:\\q\\f.prt") &&
           SetFileAttributesA("E:\\q\\f.prt", FILE_ATTRIBUTE_READONLY) && write_empty("E:\\q\\.g.prt");
  *retcode = ok ? 0 : 1;
}
