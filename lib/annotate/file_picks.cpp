/* Several files chosen in the outside multi-file picker. The picker
   program, when the configuration holds it, is started with the filter as
   its one argument (no command processor: a filter is text, never part of
   a command line); otherwise the stand-in picker asks the host's file box.
   Either way the answer travels through the reply file, which is read
   whole and then deleted. */
#define UF_CALL_SOURCE "annotate"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "annotate.h"
#include "kx_win.h"
#include "multi_document_chooser.h"
#include "my_func.h"
#include "uf.h"

#define PICKER_PROGRAM FRAME_CONF_DIR "\\exe\\multi_document_chooser_app.exe"
#define PICKER_REPLY FRAME_TEMP_DIR "\\multi_document_chooser.dat"

static_assert(SEL_MORE_FILE_MAX == MULTI_DOCUMENT_SLOTS && SEL_MORE_FILE_PATH_BUFSIZE == MULTI_DOCUMENT_PATH_BUFSIZE,
              "the reply file's records are the stand-in's slots");

/* "Label $ pattern" as the stand-in's "Label|pattern||". */
static void stand_in_filter(const char *filter, char *out, size_t size) {
  const char *sep = filter != NULL ? strstr(filter, " $ ") : NULL;
  if (sep == NULL) {
    snprintf(out, size, "%s|%s||", filter != NULL ? filter : "", filter != NULL ? filter : "");
    return;
  }
  snprintf(out, size, "%.*s|%s||", (int)(sep - filter), filter, sep + 3);
}

/* The stand-in asks, then writes its answer as the program would. A reply
   that cannot be written is left out (the reader then says so). */
static void run_stand_in(const char *filter) {
  char(*paths)[MULTI_DOCUMENT_PATH_BUFSIZE] =
      (char(*)[MULTI_DOCUMENT_PATH_BUFSIZE])calloc(MULTI_DOCUMENT_SLOTS, MULTI_DOCUMENT_PATH_BUFSIZE);
  if (paths == NULL) return;
  char pattern[2 * SEL_MORE_FILE_PATH_BUFSIZE];
  stand_in_filter(filter, pattern, sizeof pattern);
  int count = 0;
  multi_document_chooser(&count, paths, pattern);
  FILE *f = kx_fopen(PICKER_REPLY, "wb");
  if (f != NULL) {
    unsigned char n[4] = {(unsigned char)count, (unsigned char)(count >> 8), (unsigned char)(count >> 16),
                          (unsigned char)(count >> 24)};
    int ok = fwrite(n, 1, 4, f) == 4;
    for (int i = 0; i < count && ok; ++i) ok = fwrite(paths[i], 1, MULTI_DOCUMENT_PATH_BUFSIZE, f) == MULTI_DOCUMENT_PATH_BUFSIZE;
    if (fclose(f) != 0 || !ok) kx_remove(PICKER_REPLY);
  }
  free(paths);
}

static void free_names(int *count, char *names[SEL_MORE_FILE_MAX]) {
  for (int i = 0; i < *count; ++i) {
    free(names[i]);
    names[i] = NULL;
  }
  *count = 0;
}

/* Reads the reply file; 0 after the catalogue text when it is missing,
   short or announces a count it cannot hold. */
static int read_reply(int *count, char *names[SEL_MORE_FILE_MAX]) {
  FILE *f = kx_fopen(PICKER_REPLY, "rb");
  if (f == NULL) {
    MY_show_catalogue_text("MY_sel_more_file_01:", MY_FUNC_CATALOGUE);
    return 0;
  }
  unsigned char b[4];
  int ok = fread(b, 1, 4, f) == 4;
  int32_t n = (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
  ok = ok && n >= 0;
  int wanted = n > SEL_MORE_FILE_MAX ? SEL_MORE_FILE_MAX : (int)n;
  for (int i = 0; ok && i < wanted; ++i) {
    names[i] = (char *)malloc(SEL_MORE_FILE_PATH_BUFSIZE);
    if (names[i] == NULL) {
      ok = 0;
      break;
    }
    ++*count;
    ok = fread(names[i], 1, SEL_MORE_FILE_PATH_BUFSIZE, f) == SEL_MORE_FILE_PATH_BUFSIZE;
    names[i][SEL_MORE_FILE_PATH_BUFSIZE - 1] = '\0';
  }
  fclose(f);
  if (!ok) {
    free_names(count, names);
    MY_show_catalogue_text("MY_sel_more_file_01:", MY_FUNC_CATALOGUE);
    return 0;
  }
  kx_remove(PICKER_REPLY);
  return 1;
}

int MY_sel_more_file(int *count, char *names[SEL_MORE_FILE_MAX], const char *filter) {
  *count = 0;
  names[0] = NULL;
  /* a reply left by an earlier run must not pass for this one's */
  kx_remove(PICKER_REPLY);
  if (kx_access(PICKER_PROGRAM, 0) == 0) {
    const char *args[1] = {filter != NULL ? filter : ""};
    kx_run_program_args(PICKER_PROGRAM, args, 1, -1);
  } else {
    run_stand_in(filter);
  }
  return read_reply(count, names);
}
