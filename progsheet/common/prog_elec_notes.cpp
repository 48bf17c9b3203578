/* The electrode notes of the program sheet's first page: the electrode's
   name, size, material and spark gaps and counts, each kept in the run
   for the workbook. */
#define UF_CALL_SOURCE "spark_setup_sheet_grouped"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "call_report.h"
#include "geomlib.h"
#include "my_func.h"
#include "prog_sheet_drawing.h"
#include "progsheetlib.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_obj.h"

namespace {

// False when read_config_value answers 0. The callers below then give up their note without a
// message. Keys are passed with their closing colon.
bool number(const prog_sheet_run *run, const char *key, double *v) { return read_config_value(key, v, run->config_path) != 0; }

// Builds two keys from one stem: "elec_r_space" reads "elec_r_space_note_point_x:" and
// "elec_r_space_note_point_y:". Both must be readable.
bool point(const prog_sheet_run *run, const char *stem, double *x, double *y) {
  char kx[96], ky[96];
  snprintf(kx, sizeof kx, "%s_note_point_x:", stem);
  snprintf(ky, sizeof ky, "%s_note_point_y:", stem);
  return number(run, kx, x) && number(run, ky, y);
}

// A centred one-line note at (x, y): size 3.175, spacing 0.1, aspect 0.65.
void small_note(const prog_sheet_run *run, const char *text, double x, double y, int color) {
  prog_sheet_note(run, text, x, y, 5, 3.175, 0.65, 0.1, color, false);
}

// Grown by twice the add value and, when asked, up to a multiple of 5.
double grown(double v, double add, double whole, bool is_height) {
  // Without a positive add value the size is returned untouched, so neither rounding below applies
  // to it.
  if (add <= 0) return v;
  v += 2 * add;
  if (whole != 0) {
    double r = fmod(v, 5.0);
    // The tolerance keeps a size that is a multiple of 5 but for floating-point residue from
    // jumping a whole step. With v 23.2 and add 1, 25.2 leaves 0.2 and becomes 30, while 25 stays
    // 25.
    if (r > 1e-9) v += 5.0 - r;
  } else if (is_height) {
    // A height not taken to a multiple of 5 still goes to the nearest whole number, 31.4 to 31;
    // the other two sizes keep their fraction.
    v = floor(v + 0.5);
  }
  return v;
}

}  // namespace

// The position is read before the name, so a missing key or an unnamed electrode leaves
// run->elec_no as it was as well as drawing nothing.
void create_elec_no_note(prog_sheet_run *run, tag_t electrode) {
  double x = 0, y = 0;
  if (!number(run, "elec_no_note_point_x:", &x) || !number(run, "elec_no_note_point_y:", &y)) return;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (electrode == NULL_TAG || UF_OBJ_ask_name(electrode, name) != 0 || !name[0]) return;
  MY_copy_text(run->elec_no, sizeof run->elec_no, name);
  small_note(run, name, x, y, run->state.colors.solid_name);
}

void create_elec_size_note(prog_sheet_run *run, const double mn[3], const double mx[3], const tag_t *solids,
                           int count) {
  double x = 0, y = 0, add[3], whole[3];
  static const char *const kAdd[3] = {"elec_size_add_x:", "elec_size_add_y:", "elec_size_add_z:"};
  static const char *const kWhole[3] = {"require_elec_size_x_intpart:", "require_elec_size_y_intpart:",
                                        "require_elec_size_z_intpart:"};
  // Position, add values and rounding switches must all be readable before anything is stored or
  // drawn, even when attributes replace the computed size further down.
  if (!number(run, "elec_size_note_point_x:", &x) || !number(run, "elec_size_note_point_y:", &y)) return;
  for (int i = 0; i < 3; ++i)
    if (!number(run, kAdd[i], &add[i])) return;
  for (int i = 0; i < 3; ++i)
    if (!number(run, kWhole[i], &whole[i])) return;
  double size[3] = {mx[0] - mn[0], mx[1] - mn[1], mx[2] - mn[2]};
  for (int i = 0; i < 3; ++i) size[i] = grown(size[i], add[i], whole[i], i == 2);
  if (run->state.elec_size_use_kl_size) {
    static const char *const kKl[2][3] = {{"KL_SIZE_LEN", "KL_SIZE_WIDTH", "KL_SIZE_HEIGHT"},
                                          {"GROUP_KL_SIZE_LEN", "GROUP_KL_SIZE_WIDTH", "GROUP_KL_SIZE_HEIGHT"}};
    // The break below ends only the search through the solids, so the GROUP_ names are still tried
    // after a KL_ match and replace its size when a solid carries all three of them.
    for (int set = 0; set < 2; ++set)
      for (int s = 0; s < count; ++s) {
        char t[3][FRAME_ATTR_TEXT_BUFSIZE];
        bool all = true;
        // The three texts must come from one solid. The first one missing passes that solid over,
        // so a size is never mixed from two solids.
        for (int k = 0; k < 3 && all; ++k) all = read_obj_string_att(solids[s], kKl[set][k], t[k]) != 0;
        if (!all) continue;
        // Attribute sizes are taken as they stand, replacing the grown ones; no add value or
        // rounding is applied to them afterwards.
        for (int k = 0; k < 3; ++k) size[k] = atof(t[k]);
        break;
      }
  }
  // One buffer for each number, because all three texts are needed together when snprintf joins
  // them.
  char a[FRAME_NUMBER_TEXT_BUFSIZE], b[FRAME_NUMBER_TEXT_BUFSIZE], c[FRAME_NUMBER_TEXT_BUFSIZE];
  snprintf(run->solid_kl_size, sizeof run->solid_kl_size, "%sx%sx%s", MY_format_decimals_trim(size[0], 2, a),
           MY_format_decimals_trim(size[1], 2, b), MY_format_decimals_trim(size[2], 2, c));
  small_note(run, run->solid_kl_size, x, y, run->state.colors.other);
}

void create_elec_info_not(prog_sheet_run *run, const tag_t *solids, int count) {
  double x = 0, y = 0;
  if (!number(run, "elec_type_note_point_x:", &x) || !number(run, "elec_type_note_point_y:", &y)) return;
  char material[FRAME_ATTR_TEXT_BUFSIZE] = "";
  // The search stops at the first solid that gives a non-empty material; later solids are not
  // asked.
  if (run->state.mat_have_info_use_info_mat)
    for (int s = 0; s < count && !material[0]; ++s) read_obj_string_att(solids[s], "MR_MATERAL", material);
  // The run's own material text is the fallback, and only for an elec_type above 0. With neither
  // source there is no note and run->elec_material is unchanged.
  if (!material[0] && run->state.elec_type > 0) MY_copy_text(material, sizeof material, run->material_text);
  if (!material[0]) return;
  MY_copy_text(run->elec_material, sizeof run->elec_material, material);
  small_note(run, material, x, y, run->state.colors.other);
}

void note_edm_space_and_number(prog_sheet_run *run, tag_t electrode) {
  static const char *const kSpace[3] = {"elec_r_space", "elec_m_space", "elec_f_space"};
  static const char *const kCount[3] = {"elec_r_count", "elec_m_count", "elec_f_count"};
  static const int kSpaceText[3] = {SPARK_TEXT_ROUGH_SPACE, SPARK_TEXT_MIDDLE_SPACE, SPARK_TEXT_FINISH_SPACE};
  static const int kCountText[3] = {SPARK_TEXT_ROUGH_NUMBER, SPARK_TEXT_MIDDLE_NUMBER, SPARK_TEXT_FINISH_NUMBER};
  // One row for each stage (rough, middle, finish): x and y of the gap note, then x and y of the
  // count note.
  double p[3][4];
  double middle = 0;
  // Steps over index 1: rough and finish positions are always required, the middle ones only when
  // the configuration asks for that stage.
  for (int k = 0; k < 3; k += 2)
    if (!point(run, kSpace[k], &p[k][0], &p[k][1]) || !point(run, kCount[k], &p[k][2], &p[k][3])) return;
  if (!number(run, "require_elec_middle_note:", &middle)) return;
  // When middle is 0 the row p[1] is never filled, which is why the drawing loop has to skip index
  // 1 under the same condition.
  if (middle != 0 && (!point(run, kSpace[1], &p[1][0], &p[1][1]) || !point(run, kCount[1], &p[1][2], &p[1][3])))
    return;
  spark_text_set texts;
  memset(&texts, 0, sizeof texts);
  if (electrode == NULL_TAG || !MY_read_elec_spark_text(electrode, &texts)) return;
  for (int k = 0; k < 3; ++k) {
    if (k == 1 && middle == 0) continue;
    const char *space = texts.text[kSpaceText[k]], *n = texts.text[kCountText[k]];
    // An empty count or exactly "0" marks a stage as not used. Its gap is then left out too, even
    // if the electrode has a text for it.
    bool counted = n[0] && strcmp(n, "0") != 0;
    if (space[0] && counted) {
      MY_copy_text(run->spark_space[k], sizeof run->spark_space[k], space);
      small_note(run, space, p[k][0], p[k][1], run->state.colors.spark_count);
    }
    // A count is noted even when the gap text is empty; the gap above needs both.
    if (counted) {
      MY_copy_text(run->spark_count[k], sizeof run->spark_count[k], n);
      small_note(run, n, p[k][2], p[k][3], run->state.colors.spark_count);
    }
  }
}
