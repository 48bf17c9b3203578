/* Lists one picked electrode's data in the listing window: its burn
   direction, name, the sizes across and along the burn direction, and its
   reference point in absolute and in work coordinates. Changes nothing.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\spark_facts_listing.txt. */
#define UF_CALL_SOURCE "spark_facts_listing"

#include <stdio.h>
#include <string.h>

#include "elec_data_analysis.h"
#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_obj.h"
#include "uf_part.h"

#define CATALOGUE FRAME_LANG_DIR "\\spark_facts_listing.txt"

enum {
  TEXT_NO_PART, TEXT_SPARE, TEXT_DIR_1, TEXT_DIR_M1, TEXT_DIR_M3, TEXT_DIR_3, TEXT_DIR_M2, TEXT_DIR_2, TEXT_NAME,
  TEXT_NO_NAME, TEXT_SIZE, TEXT_ABS_SIDE, TEXT_ABS_POINT, TEXT_WCS_SIDE, TEXT_WCS_POINT, TEXT_COUNT
};
static const char *const kKeys[TEXT_COUNT] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:",
                                              "ufusr_06:", "ufusr_07:", "ufusr_08:", "ufusr_09:", "ufusr_10:",
                                              "ufusr_11:", "ufusr_12:", "ufusr_13:", "ufusr_14:", "ufusr_15:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* The heading of a direction code. */
static const char *direction_heading(int dir) {
  /* direction code | heading */
  static const struct {
    int dir, text;
  } kHeadings[6] = {{1, TEXT_DIR_1}, {-1, TEXT_DIR_M1}, {-3, TEXT_DIR_M3}, {3, TEXT_DIR_3}, {-2, TEXT_DIR_M2}, {2, TEXT_DIR_2}};
  for (const auto &h : kHeadings)
    if (h.dir == dir) return s_texts[h.text];
  return "";
}

static void write_line(const char *format, const char *a, const char *b) {
  char line[3 * FRAME_TEXT_BUFSIZE];
  snprintf(line, sizeof line, format, a, b);
  MY_write_listing_window(line);
}

static void write_point_block(const char *heading, const double point[3]) {
  write_line("\n\t%s\n%s", heading, "");
  static const char *const kAxes[3] = {"X", "Y", "Z"};
  for (int a = 0; a < 3; ++a) {
    char value[64], line[96];
    MY_format_decimals(point[a], 2, value);
    snprintf(line, sizeof line, "\t\t%s = %s\n", kAxes[a], value);
    MY_write_listing_window(line);
  }
}

/* The two extents across the burn direction, then the one along it. */
static void write_sizes(const elec_analy_record &rec, const double iso_min[3], const double iso_max[3]) {
  int across1 = 0, across2 = 1, along = 2;
  if (rec.dir == 2 || rec.dir == -2) across1 = 0, across2 = 2, along = 1;
  if (rec.dir == 3 || rec.dir == -3) across1 = 1, across2 = 2, along = 0;
  char a[64], b[64], c[64], line[256];
  MY_format_decimals_trim(rec.box_max[across1] - rec.box_min[across1], 2, a);
  MY_format_decimals_trim(rec.box_max[across2] - rec.box_min[across2], 2, b);
  MY_format_decimals_trim(iso_max[along] - iso_min[along], 2, c);
  write_line("\t%s:%s", s_texts[TEXT_SIZE], "");
  snprintf(line, sizeof line, "\t%s x %s x %s\n", a, b, c);
  MY_write_listing_window(line);
}

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(s_texts[TEXT_NO_PART]);
    return;
  }
  if (!restrict_nx_versio()) return;
  tag_t solid = NULL_TAG;
  if (!MY_select_single_solid(&solid, "请选择铜公. --用于查看数据.  (KX 电极)")) return;
  elec_analy_record rec;
  int analysed = 0;
  // a side point that could not be read (reported) would be listed as the
  // EDM point: nothing is listed then
  const int failed_before = MY_attribute_call_failures();
  for (int kind = 1; kind <= 3 && !analysed; ++kind) analysed = MY_analy_elec_data(solid, &rec, kind);
  if (MY_attribute_call_failures() != failed_before) return;
  double iso_min[3], iso_max[3];
  if (!analysed || !MY_solid_box_iso(solid, iso_min, iso_max)) return;
  char name[FRAME_TEXT_BUFSIZE] = "";
  // a name that cannot be read (reported) is no "no name": nothing is listed
  const int named = MY_read_object_name(solid, name);
  if (named < 0) return;
  if (named == 0) snprintf(name, sizeof name, "%s", s_texts[TEXT_NO_NAME]);
  write_line("\n\t%s\n%s", direction_heading(rec.dir), "");
  write_line("\t%s:\t%s\n", s_texts[TEXT_NAME], name);
  write_sizes(rec, iso_min, iso_max);
  const double *point = rec.have_side_pt ? rec.att_side_pt : rec.elec_point;
  write_point_block(s_texts[rec.have_side_pt ? TEXT_ABS_SIDE : TEXT_ABS_POINT], point);
  double in_wcs[3] = {point[0], point[1], point[2]};
  UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, point, UF_CSYS_ROOT_WCS_COORDS, in_wcs));
  write_point_block(s_texts[rec.have_side_pt ? TEXT_WCS_SIDE : TEXT_WCS_POINT], in_wcs);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int status = UF_initialize();
  if (status != 0) {
    show_fail_status(status);
    return;
  }
  run();
  UF_CALL(UF_terminate());
}
