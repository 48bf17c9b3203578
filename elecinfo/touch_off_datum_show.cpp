/* Touch-off datum display: the datum of every electrode on the screen is
   shown as a marker with its coordinates; then the user picks electrodes one
   by one to see a datum again and have it written to the listing window.
   Only temporary display; the part is not changed.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\touch_off_datum_show.txt. Writes no file. */
#define UF_CALL_SOURCE "touch_off_datum_show"

#include <stdio.h>
#include <string.h>

#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_obj.h"
#include "uf_part.h"

#define CATALOGUE FRAME_LANG_DIR "\\touch_off_datum_show.txt"
#define PICK_PROMPT "     请选择要查看单边碰数点的铜公."
/* The coordinates stand this far above the datum. */
#define TEXT_LIFT 18.0
#define TEXT_HEIGHT 5.0

/* ufusr_01: no part, 02: the picked solid has no datum */
static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:"};
enum { TEXT_NO_PART, TEXT_NO_DATUM, TEXT_COUNT };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_lang = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* 1 and the datum when the solid carries s_x (s_y and s_z read as 0 when
   they are missing). */
static int read_datum(tag_t solid, double datum[3]) {
  if (!read_obj_real_att(solid, "s_x", &datum[0])) return 0;
  datum[1] = datum[2] = 0.0;
  read_obj_real_att(solid, "s_y", &datum[1]);
  read_obj_real_att(solid, "s_z", &datum[2]);
  return 1;
}

/* The three coordinates at two decimals. */
static void datum_numbers(const double datum[3], char numbers[3][FRAME_NUMBER_TEXT_BUFSIZE]) {
  for (int i = 0; i < 3; ++i) MY_format_decimals(datum[i], 2, numbers[i]);
}

/* Marker at the datum and its coordinates above it, in all views. */
static void show_datum(const double datum[3]) {
  MY_disp_temp_point(datum);
  char numbers[3][FRAME_NUMBER_TEXT_BUFSIZE];
  datum_numbers(datum, numbers);
  char text[3 * FRAME_NUMBER_TEXT_BUFSIZE + 16];
  snprintf(text, sizeof text, "x=%s\ny=%s\nz=%s", numbers[0], numbers[1], numbers[2]);
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  props.layer = 1;
  props.color = 7;
  props.line_width = UF_OBJ_WIDTH_NORMAL;
  props.font = UF_OBJ_FONT_SOLID;
  double at[3] = {datum[0], datum[1], datum[2] + TEXT_LIFT};
  UF_CALL(UF_DISP_display_temporary_text(NULL_TAG, UF_DISP_USE_ACTIVE_PLUS, text, at, UF_DISP_MIDCENTER, &props,
                                         TEXT_HEIGHT, 1));
}

static void show_screen_datums(void) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return;
  for (int i = 0; i < count; ++i) {
    double datum[3];
    if (read_datum(solids[i], datum)) show_datum(datum);
  }
  if (solids != NULL) UF_free(solids);
}

/* Shows and lists the datum of one picked electrode. */
static void show_picked_datum(tag_t solid, const double datum[3]) {
  show_datum(datum);
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  props.layer = 1;
  props.color = 0;
  props.line_width = UF_OBJ_WIDTH_NORMAL;
  props.font = UF_OBJ_FONT_SOLID;
  double at[3] = {datum[0], datum[1], datum[2]};
  UF_CALL(UF_DISP_display_temporary_point(NULL_TAG, UF_DISP_USE_ACTIVE_PLUS, at, &props, UF_DISP_POINT));
  char numbers[3][FRAME_NUMBER_TEXT_BUFSIZE];
  datum_numbers(datum, numbers);
  char name[UF_OBJ_NAME_BUFSIZE];
  char text[UF_OBJ_NAME_BUFSIZE + 3 * FRAME_NUMBER_TEXT_BUFSIZE + 48];
  const int named = ask_object_name(solid, name);
  if (named < 0) return;   /* reported: no datum listed as if the electrode had no name */
  if (named > 0)
    snprintf(text, sizeof text, "\n\n电极名称: %s\nx=%s\ny=%s\nz=%s", name, numbers[0], numbers[1], numbers[2]);
  else
    snprintf(text, sizeof text, "\n\nx=%s\ny=%s\nz=%s", numbers[0], numbers[1], numbers[2]);
  MY_write_listing_window(text);
}

static void pick_and_show(void) {
  int first = 1;
  tag_t solid = NULL_TAG;
  while (MY_select_single_solid(&solid, PICK_PROMPT)) {
    if (first) UF_CALL(UF_DISP_refresh());
    first = 0;
    double datum[3];
    if (!read_datum(solid, datum))
      MY_show_message(s_texts[TEXT_NO_DATUM]);
    else
      show_picked_datum(solid, datum);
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
  if (MY_lang_block_read(&s_lang)) {
    if (UF_PART_ask_display_part() == NULL_TAG) {
      MY_show_message(s_texts[TEXT_NO_PART]);
    } else if (restrict_nx_versio()) {
      show_screen_datums();
      pick_and_show();
    }
  }
  show_fail_status(UF_terminate());
}
