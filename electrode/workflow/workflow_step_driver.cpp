/* The electrode workflow: the first command a mould maker runs. It checks that
   a part is displayed in Modeling on a supported release, turns the work
   coordinate system parallel to the absolute axes, reads the shop's step
   order from config.def (key workflow_step_driver:, letters up to E) and runs
   the step of each letter in turn, again from the first after the last, until
   a step returns 0 (Back in its first pick), the letter q, or the base step c.

   Entry points: ufusr, ufusr_ask_unload (unload at once, so every static of
   the steps lasts one run).
   Reads: D:\kx_conf\config.def, D:\kx_conf\lang\workflow_step_driver.txt and
   the catalogues and state files of the steps. */
#define UF_CALL_SOURCE WF_SOURCE_DRIVER

#include <stdio.h>
#include <string.h>

#include "kx_win.h"
#include "my_func.h"
#include "step_order.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "workflow_module.h"
#include "call_report.h"

/* Texts of the driver, each read once per load. */
static char s_ufusr_texts[2][WF_TEXT_BUFSIZE];
static int s_order_texts_loaded = 0;
static char s_order_texts[7][WF_TEXT_BUFSIZE];

/* Cleared at the start of every run; the face box step writes its block. */
static face_box_result s_face_box_result;

/* Reads and checks the step order into order.
   1 with the order; 0 after a message (or the catalogue reader's). */
int read_order_cha(char order[WF_STEP_ORDER_BUFSIZE]) {
  if (!s_order_texts_loaded) {
    for (int i = 0; i < 7; ++i) {
      char key[32];
      snprintf(key, sizeof key, "read_order_cha_%02d:", i + 1);
      if (!read_lang_text(key, s_order_texts[i], WF_DRIVER_CATALOGUE)) return 0;
    }
    s_order_texts_loaded = 1;
  }
  FILE *file = kx_fopen(WF_CONFIG_FILE, "r");
  if (file == NULL) {
    uc1601(s_order_texts[0], 1);
    return 0;
  }
  char bad = 0;
  int status = scan_step_order(file, order, &bad);
  fclose(file);
  if (status == ORDER_OK) return 1;
  if (status == ORDER_BAD_LETTER) {
    char message[2 * WF_TEXT_BUFSIZE + 8];
    snprintf(message, sizeof message, "%s %c %s", s_order_texts[5], bad, s_order_texts[6]);
    uc1601(message, 1);
  } else {
    uc1601(s_order_texts[status - 1], 1);
  }
  return 0;
}

/* The step of a letter; 0 ends the run. */
static int run_step(char letter) {
  switch (letter) {
    case 'a': return trim_solid_via_plane_poin();
    case 'b': return run_face_box_step(&kWorkflowFaceBox, &s_face_box_result);
    case 'e': return run_extrude_step();
    case 'o': return create_face_offse();
    case 'r': return create_replac();
    case 's': return split_solid_via_plan();
    case 't': return trim_solid_via_plan();
    default: return 0;
  }
}

/* Runs the letters in turn until q, c or a step that returns 0. */
static void run_step_loop(const char *order) {
  size_t count = strlen(order);
  for (size_t i = 0;; i = (i + 1) % count) {
    if (order[i] == 'q') {
      UF_terminate();
      return;
    }
    if (order[i] == 'c') {
      run_elec_base_step();
      break;
    }
    if (run_step(order[i]) == 0) break;
  }
  show_fail_status(UF_terminate());
}

/* The checks before the first step; 1 when the run may go on. */
static int workflow_may_start(void) {
  for (int i = 0; i < 2; ++i) {
    char key[16];
    snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, s_ufusr_texts[i], WF_DRIVER_CATALOGUE)) return 0;
  }
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(s_ufusr_texts[0], 1);
    return 0;
  }
  if (!restrict_nx_versio()) return 0;
  MY_check_apple_ug_ve();
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  if (module != UF_APP_MODELING) {
    uc1601(s_ufusr_texts[1], 1);
    return 0;
  }
  /* The face box builds along the frame the part was in (TOGGLE_18). */
  if (!wf_keep_start_frame()) return 0;
  return align_wcs_axes();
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
  memset(&s_face_box_result, 0, sizeof s_face_box_result);
  char order[WF_STEP_ORDER_BUFSIZE];
  if (!workflow_may_start() || !read_order_cha(order)) {
    UF_terminate();
    return;
  }
  run_step_loop(order);
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }
