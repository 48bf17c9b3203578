/* The unnamed electrodes of a range of layers: a count per layer in the
   listing window, or one message when all are named.

   Entry points: ufusr, ufusr_ask_unload (3: the library stays loaded, and
   with it the texts and the last range entered).
   Reads: D:\kx_conf\lang\untitled_spark_report.txt. Writes no file. */
#define UF_CALL_SOURCE "untitled_spark_report"

#include <stdio.h>
#include <string.h>

#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\untitled_spark_report.txt"
#define TEXT_COUNT 13

/* ufusr_01: .. ufusr_13:, and the range last entered; kept while loaded. */
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static int s_range[2] = {1, 1};

#define text_of(n) (s_texts[(n)-1])

static int read_texts(void) {
  for (int i = 0; i < TEXT_COUNT; ++i) {
    char key[16];
    snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, s_texts[i], CATALOGUE)) return 0;
  }
  return 1;
}

/* Asks the range until it is acceptable; 0 on back or cancel. */
static int ask_layer_range(int *first, int *last) {
  char labels[2][UF_UI_ENTRY_LABEL_BUFSIZE];
  /* A label holds 15 bytes: a longer text is cut. */
  for (int i = 0; i < 2; ++i) {
    size_t length = strnlen(text_of(i + 1), UF_UI_ENTRY_LABEL_BUFSIZE - 1);
    memcpy(labels[i], text_of(i + 1), length);
    labels[i][length] = '\0';
  }
  for (;;) {
    int values[2] = {s_range[0], s_range[1]};
    int response = uc1607(text_of(4), labels, 2, values);
    if (response != UF_UI_OK) return 0;
    s_range[0] = values[0];
    s_range[1] = values[1];
    if (values[0] <= 0)
      MY_show_message(text_of(5));
    else if (values[1] >= 257)
      MY_show_message(text_of(6));
    else if (values[1] < values[0])
      MY_show_message(text_of(7));
    else {
      *first = values[0];
      *last = values[1];
      return 1;
    }
  }
}

/* Electrodes of the layer that have no name; -1 when a name cannot be
   read (reported): that body is neither named nor unnamed. */
static int unnamed_on_layer(int layer) {
  int count = 0;
  tag_t object = NULL_TAG;
  for (;;) {
    if (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) != 0 || object == NULL_TAG) break;
    if (!is_listed_electrode(SOURCE, object)) continue;
    char name[UF_OBJ_NAME_BUFSIZE];
    const int named = ask_object_name(object, name);
    if (named < 0) return -1;
    if (named == 0) ++count;
  }
  return count;
}

static void report_unnamed(int first, int last) {
  int total = 0;
  char line[6 * FRAME_TEXT_BUFSIZE + 64];
  for (int layer = first; layer <= last; ++layer) {
    int count = unnamed_on_layer(layer);
    if (count < 0) return;   /* no count, and no "none unnamed", after a failed read */
    if (count == 0) continue;
    snprintf(line, sizeof line, "\n%s %d %s %d %s", text_of(8), layer, text_of(9), count, text_of(10));
    MY_write_listing_window(line);
    total += count;
  }
  if (total == 0) {
    snprintf(line, sizeof line, "%s %d %s %d %s", text_of(11), first, text_of(12), last, text_of(13));
    MY_show_message(line);
  }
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
  if (read_texts()) {
    int first = 0, last = 0;
    if (UF_PART_ask_display_part() == NULL_TAG)
      MY_show_message(text_of(3));
    else if (restrict_nx_versio() && ask_layer_range(&first, &last))
      report_unnamed(first, last);
  }
  show_fail_status(UF_terminate());
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
