/* spark_group_relocate: copies a group of objects from a base point to up
   to 50 target points, one copy of the whole group per point; the
   originals stay as they are. One undo mark.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads lang\spark_group_relocate.txt. */
#define UF_CALL_SOURCE "spark_group_relocate"

#include <stdio.h>
#include <stdlib.h>

#include "elecrecord.h"
#include "moves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define MAX_TARGETS 50

enum { TEXT_NO_PART, TEXT_PROMPT, TEXT_BASE, TEXT_TARGET_HEAD, TEXT_TARGET_TAIL, TEXT_LAST, TEXT_NO_MEMORY,
       TEXT_COUNT };
static const char *const kKeys[TEXT_COUNT] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:",
                                              "ufusr_05:", "ufusr_06:", "ufusr_07:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {MOVES_CATALOGUE("spark_group_relocate"), kKeys, TEXT_COUNT, s_texts, 0};

/* The target points, in the order given (at most 50); the point mode
   carries over from one question to the next. */
static int ask_targets(int *mode, const double base[3], double targets[MAX_TARGETS][3]) {
  int count = 0;
  while (count < MAX_TARGETS) {
    /* The point proposed is the one given last. */
    const double *last = count == 0 ? base : targets[count - 1];
    for (int a = 0; a < 3; ++a) targets[count][a] = last[a];
    char cue[FRAME_TEXT_BUFSIZE * 2 + 16];
    snprintf(cue, sizeof cue, "%s %d %s", s_texts[TEXT_TARGET_HEAD], count + 1, s_texts[TEXT_TARGET_TAIL]);
    if (uc1616(cue, mode, 0, targets[count]) != UF_UI_POINT_GIVEN) break;
    if (++count == MAX_TARGETS) MY_show_message(s_texts[TEXT_LAST]);
  }
  return count;
}

static void copy_group(tag_t *group, int count, const double base[3], double targets[][3], int target_count) {
  for (int t = 0; t < target_count; ++t) {
    tag_t *copies = (tag_t *)calloc((size_t)count, sizeof(tag_t));
    if (copies == NULL) {
      MY_show_message(s_texts[TEXT_NO_MEMORY]);
      return;
    }
    double shift[3] = {targets[t][0] - base[0], targets[t][1] - base[1], targets[t][2] - base[2]};
    int copied = elec_pw_tran_more_solid(group, copies, shift, count, 2);
    free(copies);
    if (!copied) return;
  }
}

static void run(void) {
  if (!move_command_start(&s_block, TEXT_NO_PART)) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t *group = NULL;
  int count = 0;
  if (!MY_select_solids_class_dialog(&group, &count, s_texts[TEXT_PROMPT])) return;
  int mode = 0;
  double base[3] = {0, 0, 0}, targets[MAX_TARGETS][3];
  if (count > 0 && uc1616(s_texts[TEXT_BASE], &mode, 0, base) == UF_UI_POINT_GIVEN) {
    int target_count = ask_targets(&mode, base, targets);
    copy_group(group, count, base, targets, target_count);
  }
  if (group != NULL) UF_free(group);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  show_fail_status(UF_terminate());
}
