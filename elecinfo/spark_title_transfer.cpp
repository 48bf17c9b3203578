/* Name copy: the user picks an electrode that has a name, then a second
   one, which gets the first one's name (asking first when it has one).

   Entry points: ufusr, ufusr_ask_unload (3: the library stays loaded, and
   with it the catalogue texts read on the first run).
   Reads: D:\kx_conf\lang\spark_title_transfer.txt. Writes no file. */
#define UF_CALL_SOURCE "spark_title_transfer"

#include <stdio.h>
#include <string.h>

#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\spark_title_transfer.txt"
#define TEXT_COUNT 5

/* ufusr_01: .. ufusr_05:, read once per load. */
static int s_texts_loaded = 0;
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];

#define text_of(n) (s_texts[(n)-1])

static int read_texts_once(void) {
  if (s_texts_loaded) return 1;
  for (int i = 0; i < TEXT_COUNT; ++i) {
    char key[16];
    snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, s_texts[i], CATALOGUE)) return 0;
  }
  s_texts_loaded = 1;
  return 1;
}

/* One solid body picked with the prompt; NULL_TAG on back, cancel or
   nothing picked. The body stays highlighted. */
static tag_t pick_one_body(const char *prompt) {
  UF_UI_mask_t mask = {UF_solid_type, 0, UF_UI_SEL_FEATURE_SOLID_BODY};
  UF_UI_selection_options_t options = {1, &mask, UF_UI_SEL_SCOPE_WORK_PART};
  int response = 0;
  tag_t body = NULL_TAG, view = NULL_TAG;
  double cursor[3];
  if (UF_CALL(UF_UI_select_single(prompt, &options, &response, &body, cursor, &view)) != 0) return NULL_TAG;
  if (response != UF_UI_OBJECT_SELECTED && response != UF_UI_OBJECT_SELECTED_BY_NAME) return NULL_TAG;
  return body;
}

static void unhighlight(tag_t body) {
  if (body != NULL_TAG) UF_CALL(UF_DISP_set_highlight(body, 0));
}

/* Gives the second picked body the first one's name. */
static void transfer_name(void) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "spark_title_transfer", &mark));
  tag_t from = pick_one_body(text_of(2));
  if (from == NULL_TAG) return;
  char name[UF_OBJ_NAME_BUFSIZE];
  const int named = ask_object_name(from, name);
  if (named <= 0) {
    if (named == 0) MY_show_message(text_of(4));   /* a failed read is reported */
    unhighlight(from);
    return;
  }
  disp_solid_name_temp_text(SOURCE, &from, 1, 1.0);
  tag_t to = pick_one_body(text_of(3));
  if (to == NULL_TAG) {
    unhighlight(from);
    return;
  }
  char old_name[UF_OBJ_NAME_BUFSIZE];
  const int had_name = ask_object_name(to, old_name);
  /* a name that cannot be read (reported) may be one the transfer would
     replace without the question */
  if (had_name < 0) {
    unhighlight(from);
    unhighlight(to);
    return;
  }
  if (had_name > 0) {
    disp_solid_name_temp_text(SOURCE, &to, 1, 1.0);
    if (!ask_warning_two_buttons(text_of(5), "yes", "no")) {
      unhighlight(from);
      unhighlight(to);
      return;
    }
  }
  UF_CALL(UF_OBJ_set_name(to, name));
  disp_solid_name_temp_text(SOURCE, &to, 1, 1.0);
  unhighlight(from);
  unhighlight(to);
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
  if (read_texts_once()) {
    if (UF_PART_ask_display_part() == NULL_TAG)
      MY_show_message(text_of(1));
    else if (restrict_nx_versio())
      transfer_name();
  }
  show_fail_status(UF_terminate());
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
