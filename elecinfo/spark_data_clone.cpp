/* Electrode information copy: the user picks a source electrode and then
   target electrodes; every target receives the source's electrode record
   (gaps, counts, materials, machining and technology choices, blank size,
   notes). Nothing else of the targets changes.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\spark_data_clone.txt. Writes no file. */
#define UF_CALL_SOURCE "spark_data_clone"

#include <stdlib.h>

#include "elecrecord.h"
#include "geomlib.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\spark_data_clone.txt"

/* ufus_01: prompt for the source, ufus_02: prompt for the targets */
static const char *const kKeys[] = {"ufus_01:", "ufus_02:"};
enum { TEXT_SOURCE, TEXT_TARGETS, TEXT_COUNT };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_lang = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* An electrode record is worth copying only from a body that has counts. */
static int has_electrode_count(tag_t solid) {
  static const char *const kCounts[] = {"elec_rough_number", "elec_finish_number", "elec_middle_number"};
  for (const char *title : kCounts) {
    int value = 0;
    if (read_obj_int_att(solid, title, &value)) return 1;
  }
  return 0;
}

/* Writes the record to every target in pick order. A write that fails
   (reported) takes the whole copy back to the mark and stops, so no target
   is left with half the source's record and the rest of its own. */
static void write_to_targets(const spark_attr_record *rec, const tag_t *targets, int count) {
  UF_UNDO_mark_id_t mark = 0;
  // Without a mark a failed write could not be taken back: nothing is written.
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "spark_data_clone", &mark)) != 0 || mark == 0) return;
  for (int i = 0; i < count; ++i) {
    if (!MY_write_elec_attr_record(targets[i], rec)) {
      UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
      return;
    }
  }
}

static void copy_record(void) {
  tag_t source = NULL_TAG;
  if (!MY_select_single_solid(&source, s_texts[TEXT_SOURCE])) return;
  tag_t *targets = NULL;
  int count = 0;
  if (!MY_select_solids(&targets, &count, s_texts[TEXT_TARGETS])) return;
  if (count > 0 && has_electrode_count(source)) {
    spark_attr_record *rec = (spark_attr_record *)calloc(1, sizeof *rec);
    // A source attribute that could not be read (reported) would travel as
    // missing and be removed from the targets: nothing is copied then.
    if (rec != NULL && MY_read_elec_attr_record(source, rec)) write_to_targets(rec, targets, count);
    free(rec);
  }
  if (targets != NULL) UF_free(targets);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  if (restrict_nx_versio() && MY_lang_block_read(&s_lang)) copy_record();
  show_fail_status(UF_terminate());
}
