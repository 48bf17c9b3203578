/* The electrode notes of the program sheet's first page: the electrode's
   name, size, material and spark gaps and counts, each kept in the run
   for the workbook. */
#define UF_CALL_SOURCE "spark_setup_sheet_grouped"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "call_report.h"
#include "sheet_setting.h"
#include "geomlib.h"
#include "my_func.h"
#include "prog_sheet_drawing.h"
#include "sheet_library.h"
#include "sheet_steps.h"
#include "progsheetlib.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_obj.h"

namespace {

// Draws the electrode's notes on the sheet and stores their texts in the run. Each create function
// reads its positions and switches first, then the electrode's attributes, and draws last, so a
// missing setting ends it before a note appears. Several also compare the count of failed
// attribute calls before and after their reads and give up if it rose. The information texts and
// positions are held in s_info from the first successful read on. The two read_early functions at
// the end ask for the same keys ahead of the drawing, so a key added to a note belongs there too.
bool number(const prog_sheet_run *run, const char *key, double *v) { return prog_sheet_setting(run, key, v) != 0; }

// The stem is completed to two keys, so "elec_type" reads "elec_type_note_point_x:" and
// "elec_type_note_point_y:". If x is missing, y is not read.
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
  // Without an add value the size stays exactly as it is, and the rounding below is skipped too.
  if (add <= 0) return v;
  v += 2 * add;
  if (whole != 0) {
    // With an add of 1.5, a size of 47.2 becomes 50.2, leaves 0.2 over 50 and goes up to 55. A
    // size of 47 becomes 50 and stays, and the small tolerance keeps floating-point dust just
    // above a multiple from adding another 5.
    double r = fmod(v, 5.0);
    if (r > 1e-9) v += 5.0 - r;
  } else if (is_height) {
    // Only the height is rounded to a whole number here: 31.3 with an add of 1 becomes 33.3 and
    // then 33, while a length or width would keep 33.3.
    v = floor(v + 0.5);
  }
  return v;
}

}  // namespace

void create_elec_no_note(prog_sheet_run *run, tag_t electrode) {
  double x = 0, y = 0;
  if (!number(run, "elec_no_note_point_x:", &x) || !number(run, "elec_no_note_point_y:", &y)) return;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  // Without a name no note is drawn, and elec_no keeps what it held before.
  if (electrode == NULL_TAG || MY_read_object_name(electrode, name) <= 0 || !name[0]) return;
  MY_copy_text(run->elec_no, sizeof run->elec_no, name);
  small_note(run, name, x, y, run->state.colors.solid_name);
}

void create_elec_size_note(prog_sheet_run *run, const double mn[3], const double mx[3], const tag_t *solids,
                           int count) {
  double x = 0, y = 0, add[3], whole[3];
  static const char *const kAdd[3] = {"elec_size_add_x:", "elec_size_add_y:", "elec_size_add_z:"};
  static const char *const kWhole[3] = {"require_elec_size_x_intpart:", "require_elec_size_y_intpart:",
                                        "require_elec_size_z_intpart:"};
  if (!number(run, "elec_size_note_point_x:", &x) || !number(run, "elec_size_note_point_y:", &y)) return;
  // Each add and rounding setting must be present, even if the size ends up coming from attributes
  // that ignore them.
  for (int i = 0; i < 3; ++i)
    if (!number(run, kAdd[i], &add[i])) return;
  for (int i = 0; i < 3; ++i)
    if (!number(run, kWhole[i], &whole[i])) return;
  double size[3] = {mx[0] - mn[0], mx[1] - mn[1], mx[2] - mn[2]};
  // A blank size the electrode workflow was given stands for the box.
  double input[3] = {0, 0, 0};
  int input_extra = 0;
  bool use_input = false;
  // A size or switch the host fails to read (reported) is no 0: the note
  // would give the box, or a size of 0, for the blank the workflow was given.
  const int failed_before = MY_attribute_call_failures();
  // The first body with the switch set to something other than 0 decides, and later bodies are not
  // asked.
  for (int s = 0; s < count && !use_input; ++s) {
    int on = 0;
    if (!read_obj_int_att(solids[s], "USE_INPUT_KL_SIZE", &on) || on == 0) continue;
    use_input = true;
    read_obj_int_att(solids[s], "INPUT_KL_SIZE_LWH_EXTRA_ADD", &input_extra);
    read_obj_real_att(solids[s], "INPUT_KL_SIZE_LEN", &input[0]);
    read_obj_real_att(solids[s], "INPUT_KL_SIZE_WIDTH", &input[1]);
    read_obj_real_att(solids[s], "INPUT_KL_SIZE_HEIGHT", &input[2]);
  }
  if (use_input) memcpy(size, input, sizeof size);
  // Box and input sizes are grown alike at first; the next step puts the input sizes back if they
  // were entered with their extra. An input length of 50 with an add of 1 becomes 52, but stays 50
  // when the extra flag is set.
  for (int i = 0; i < 3; ++i) size[i] = grown(size[i], add[i], whole[i], i == 2);
  // The input sizes hold their extra already.
  if (use_input && input_extra != 0) memcpy(size, input, sizeof size);
  if (run->state.elec_size_use_kl_size) {
    static const char *const kKl[2][3] = {{"KL_SIZE_LEN", "KL_SIZE_WIDTH", "KL_SIZE_HEIGHT"},
                                          {"GROUP_KL_SIZE_LEN", "GROUP_KL_SIZE_WIDTH", "GROUP_KL_SIZE_HEIGHT"}};
    // The group sizes are read second and overwrite a body's own sizes, because the break leaves
    // only the loop over the bodies. With KL_SIZE_LEN 50 and GROUP_KL_SIZE_LEN 60 the note shows
    // 60, provided the other two group sizes are there.
    for (int set = 0; set < 2; ++set)
      for (int s = 0; s < count; ++s) {
        char t[3][FRAME_ATTR_TEXT_BUFSIZE];
        bool all = true;
        // A set counts only when one body has all three texts; lengths from one body are not mixed
        // with heights from another.
        for (int k = 0; k < 3 && all; ++k) all = read_obj_string_att(solids[s], kKl[set][k], t[k]) != 0;
        if (!all) continue;
        for (int k = 0; k < 3; ++k) size[k] = atof(t[k]);
        break;
      }
  }
  // Leaves before solid_kl_size is written, so neither the sheet nor the run takes a doubtful
  // size.
  if (MY_attribute_call_failures() != failed_before) return;
  char a[FRAME_NUMBER_TEXT_BUFSIZE], b[FRAME_NUMBER_TEXT_BUFSIZE], c[FRAME_NUMBER_TEXT_BUFSIZE];
  // Each number gets its own buffer because all three texts must still exist when snprintf reads
  // them. Sizes of 50, 30 and 33 make a text of the form 50x30x33.
  snprintf(run->solid_kl_size, sizeof run->solid_kl_size, "%sx%sx%s", MY_format_decimals_trim(size[0], 2, a),
           MY_format_decimals_trim(size[1], 2, b), MY_format_decimals_trim(size[2], 2, c));
  small_note(run, run->solid_kl_size, x, y, run->state.colors.other);
}

namespace {

// The texts and positions create_elec_info_not reads once per load.
struct info_settings {
  // Set only after everything below was read. After a failure the next call starts again from the
  // first text, and after a success later runs use the same values without reading the settings
  // again.
  bool read;
  char texts[13][FRAME_TEXT_BUFSIZE];
  double type_x, type_y, wcut_x, wcut_y;
  double clamp_name_on, clamp_name_x, clamp_name_y, clamp_type_on, clamp_type_x, clamp_type_y;
};
info_settings s_info;

bool read_info_settings(const prog_sheet_run *run) {
  if (s_info.read) return true;
  for (int i = 0; i < 13; ++i) {
    char key[64];
    // Keys count from 01 and the array from 0, so texts[8] is key 09 and texts[12] is key 13.
    snprintf(key, sizeof key, "create_elec_info_not_%02d:", i + 1);
    if (!prog_sheet_text(run, key, s_info.texts[i])) return false;
  }
  info_settings &k = s_info;
  if (!point(run, "elec_type", &k.type_x, &k.type_y) || !point(run, "elec_wcut", &k.wcut_x, &k.wcut_y) ||
      !number(run, "require_clamp_name_note:", &k.clamp_name_on) ||
      (k.clamp_name_on != 0 && !point(run, "clamp_name", &k.clamp_name_x, &k.clamp_name_y)) ||
      !number(run, "require_clamp_type_note:", &k.clamp_type_on) ||
      (k.clamp_type_on != 0 && !point(run, "clamp_type", &k.clamp_type_x, &k.clamp_type_y)))
    return false;
  k.read = true;
  return true;
}

// A centred note of the electrode's information (size 4, spacing 0.8,
// aspect 1) by the note component or the host's note call.
void info_note(const prog_sheet_run *run, const char *text, double x, double y, bool shim) {
  prog_sheet_note(run, text, x, y, 5, 4.0, 1.0, 0.8, run->state.colors.other, shim);
}

// The material of an electrode whose record names one: its own attribute
// without entries, the one text of them all, or every entry led by its
// kind marks.
void material_of_entries(tag_t e, const spark_attr_record &rec, char *out, size_t size) {
  // s_info must have been read before this is called, since the kind marks come from its texts.
  sheet_material_entry entries[3];
  int n = 0;
  pick_info_note_texts(&rec, entries, &n);
  out[0] = '\0';
  if (n == 0) {
    // read_obj_string_att is not told the size of out, so the buffer must have room for a full
    // attribute text whatever size says.
    read_obj_string_att(e, "MR_MATERAL", out);
    return;
  }
  bool same = true;
  // Empty entries take part in this comparison but not in the joining below. Entries "A" and ""
  // therefore count as different, and the result is A with its marks rather than A alone.
  for (int i = 1; i < n; ++i) same = same && strcmp(entries[i].text, entries[0].text) == 0;
  if (same) {
    MY_copy_text(out, size, entries[0].text);
    return;
  }
  std::string joined;
  for (int i = 0; i < n; ++i) {
    if (!entries[i].text[0]) continue;
    if (!joined.empty()) joined += ";";
    // An entry can carry several marks. One with rough and finish counts gets texts[9], texts[11]
    // and texts[12] before its material, and a semicolon parts it from the entry before.
    if (entries[i].rough_count > 0) joined += s_info.texts[9];
    if (entries[i].middle_count > 0) joined += s_info.texts[10];
    if (entries[i].finish_count > 0) joined += s_info.texts[11];
    joined += s_info.texts[12];
    joined += entries[i].text;
  }
  MY_copy_text(out, size, joined.c_str());
}

}  // namespace

void create_elec_info_not(prog_sheet_run *run, const tag_t *solids, int count) {
  if (count <= 0 || !read_info_settings(run)) return;
  // The electrode the notes speak of: the first with a material name, else
  // the last one read.
  spark_attr_record rec;
  memset(&rec, 0, sizeof rec);
  tag_t e = NULL_TAG;
  bool named = false;
  // The loop ends at the first record with a material name. If none has one, rec and e are left at
  // the last body.
  for (int i = 0; i < count && !named; ++i) {
    spark_attr_record r;
    memset(&r, 0, sizeof r);
    // A record that cannot be read (reported) leaves the notes out: the
    // one before it would speak for an electrode it is not.
    if (!MY_read_elec_attr_record(solids[i], &r)) return;
    rec = r, e = solids[i];
    named = r.have_mat_name != 0;
  }
  if (e == NULL_TAG) return;
  // The material and clamp texts are read before any note is drawn: one
  // that cannot be read (reported) leaves the notes out, rather than
  // "unknown" or no clamp in its place.
  const int failed_before = MY_attribute_call_failures();
  const char *none = s_info.texts[8], *unknown = s_info.texts[0];
  char material[FRAME_ATTR_TEXT_BUFSIZE] = "";
  if (run->state.mat_have_info_use_info_mat) {
    if (named) material_of_entries(e, rec, material, sizeof material);
    else read_obj_string_att(e, "MR_MATERAL", material);
    // The run's material stands in only for an electrode whose record names none. A named one
    // whose texts turn out empty goes straight to the unknown text.
    if (!named && !material[0] && run->material_text[0] && strcmp(run->material_text, none) != 0)
      MY_copy_text(material, sizeof material, run->material_text);
    if (!material[0]) MY_copy_text(material, sizeof material, unknown);
  } else {
    MY_copy_text(material, sizeof material, strcmp(run->material_text, none) == 0 ? unknown : run->material_text);
  }
  // The clamp: of the electrode above, or of the first that names one.
  tag_t clamp_of = e;
  if (!named) {
    // When no record names a material, the clamp may come from another body than the material: the
    // first with a CLAMP_NAME attribute, or the last body if there is none.
    clamp_of = solids[count - 1];
    for (int i = 0; i < count; ++i) {
      char t[FRAME_ATTR_TEXT_BUFSIZE] = "";
      if (read_obj_string_att(solids[i], "CLAMP_NAME", t)) {
        clamp_of = solids[i];
        break;
      }
    }
  }
  // Cleared before the failure check, so a read that fails leaves no clamp of an earlier electrode
  // in the run.
  run->clamp_name[0] = run->clamp_type[0] = '\0';
  char clamp_name[FRAME_ATTR_TEXT_BUFSIZE] = "", clamp_type[FRAME_ATTR_TEXT_BUFSIZE] = "";
  const bool have_name = read_obj_string_att(clamp_of, "CLAMP_NAME", clamp_name) && clamp_name[0];
  const bool have_type = read_obj_string_att(clamp_of, "CLAMP_TYPE", clamp_type) && clamp_type[0];
  // Up to here nothing is drawn; from here on the notes and the run's texts are set together.
  if (MY_attribute_call_failures() != failed_before) return;
  MY_copy_text(run->elec_material, sizeof run->elec_material, material);
  info_note(run, material, s_info.type_x, s_info.type_y, true);
  if (rec.have_elec_note && rec.require_wcut) info_note(run, s_info.texts[2], s_info.wcut_x, s_info.wcut_y, false);
  if (have_name) {
    // The run gets the clamp text even when its note is switched off. The switch governs the
    // drawing only, and the same holds for the clamp type.
    MY_copy_text(run->clamp_name, sizeof run->clamp_name, clamp_name);
    if (s_info.clamp_name_on != 0) info_note(run, clamp_name, s_info.clamp_name_x, s_info.clamp_name_y, true);
  }
  if (have_type) {
    MY_copy_text(run->clamp_type, sizeof run->clamp_type, clamp_type);
    if (s_info.clamp_type_on != 0) info_note(run, clamp_type, s_info.clamp_type_x, s_info.clamp_type_y, true);
  }
}

namespace {

// The positions of the attribute notes; a switch off leaves its point unread.
struct attribute_points {
  // Each switch stands before the position it controls, and a value of 0 means off. The modify
  // position has no switch and is required every time.
  double again_on, again[2], type_on, type[2], wcut_on, wcut[2], note_on, note[2], modify[2];
  double combined_on, combined[2];
};

bool read_attribute_points(const prog_sheet_run *run, attribute_points &a) {
  // The chain stops at the first missing setting. Positions behind a switch that is off are not
  // written, so the caller clears the struct beforehand.
  return number(run, "require_auto_sinker_wizard_middle_note:", &a.combined_on) &&
         (a.combined_on == 0 || point(run, "auto_sinker_wizard_middle", &a.combined[0], &a.combined[1])) &&
         number(run, "require_elec_again_mach_note:", &a.again_on) &&
         (a.again_on == 0 || point(run, "elec_again_mach", &a.again[0], &a.again[1])) &&
         number(run, "require_elec_mach_type_note:", &a.type_on) &&
         (a.type_on == 0 || point(run, "elec_mach_type", &a.type[0], &a.type[1])) &&
         number(run, "require_wcut_text_note:", &a.wcut_on) &&
         (a.wcut_on == 0 || point(run, "wcut_text", &a.wcut[0], &a.wcut[1])) &&
         number(run, "require_elec_note:", &a.note_on) &&
         (a.note_on == 0 || point(run, "elec", &a.note[0], &a.note[1])) &&
         point(run, "new_or_modify_modl", &a.modify[0], &a.modify[1]);
}

// A centred note of an electrode attribute by the note component.
void attribute_note(const prog_sheet_run *run, const char *text, const double at[2], int align) {
  prog_sheet_note(run, text, at[0], at[1], align, 3.5, 0.85, 0.1, run->state.colors.other, true);
}

// The count is compared as text: empty and "0" mean none, while "2" or even "00" counts.
bool counted(const char *n) { return n[0] && strcmp(n, "0") != 0; }

// The electrode's own attribute notes. All are read before any is drawn: a
// read that fails (reported) leaves them all out, rather than a sheet
// drawn without the re-machining, type or note text as if the electrode
// had none.
void attribute_notes(prog_sheet_run *run, tag_t electrode, const attribute_points &a, const char *wcut_label) {
  const int failed_before = MY_attribute_call_failures();
  char again[FRAME_ATTR_TEXT_BUFSIZE] = "", type[FRAME_ATTR_TEXT_BUFSIZE] = "";
  char modify[FRAME_ATTR_TEXT_BUFSIZE] = "", note[FRAME_ATTR_TEXT_BUFSIZE] = "";
  const bool have_again = read_obj_string_att(electrode, "ELEC_AGAIN_MACH", again) && again[0];
  const bool have_type = read_obj_string_att(electrode, "ELEC_MACH_TYPE", type) && type[0];
  const bool have_modify = read_obj_string_att(electrode, "NEW_OR_MODIFY_MODL", modify) && modify[0];
  const bool have_note = read_obj_string_att(electrode, "ELEC_NOTE", note) != 0;
  int wcut = 0;
  const bool have_wcut = read_obj_int_att(electrode, "require_wcut", &wcut) && wcut != 0;
  if (MY_attribute_call_failures() != failed_before) return;
  // The texts go into the run whether or not their notes are switched on, so only the drawing
  // depends on the settings.
  if (have_again) MY_copy_text(run->again_mach, sizeof run->again_mach, again);
  if (have_again && a.again_on != 0) attribute_note(run, again, a.again, 5);
  if (have_type) MY_copy_text(run->mach_type, sizeof run->mach_type, type);
  if (have_type && a.type_on != 0) attribute_note(run, type, a.type, 5);
  if (have_modify) {
    MY_copy_text(run->new_or_modify, sizeof run->new_or_modify, modify);
    attribute_note(run, modify, a.modify, 5);
  }
  if (have_note && note[0]) MY_copy_text(run->elec_note, sizeof run->elec_note, note);
  if (have_note && a.note_on != 0) attribute_note(run, note, a.note, 4);
  if (have_wcut) {
    // The run keeps the label from the catalogue here, as the attribute itself is only a yes or no
    // number.
    MY_copy_text(run->wcut_text, sizeof run->wcut_text, wcut_label);
    if (a.wcut_on != 0) prog_sheet_note(run, wcut_label, a.wcut[0], a.wcut[1], 5, 8.0, 0.85, 0.1, run->state.colors.other, false);
  }
}

}  // namespace

void note_edm_space_and_number(prog_sheet_run *run, tag_t electrode) {
  static const char *const kSpace[3] = {"elec_r_space", "elec_m_space", "elec_f_space"};
  static const char *const kCount[3] = {"elec_r_count", "elec_m_count", "elec_f_count"};
  static const int kSpaceText[3] = {SPARK_TEXT_ROUGH_SPACE, SPARK_TEXT_MIDDLE_SPACE, SPARK_TEXT_FINISH_SPACE};
  static const int kCountText[3] = {SPARK_TEXT_ROUGH_NUMBER, SPARK_TEXT_MIDDLE_NUMBER, SPARK_TEXT_FINISH_NUMBER};
  spark_gap_descr site;
  memset(&site, 0, sizeof site);
  // The site's gaps read ahead of the run are used when they are there; otherwise they are read
  // now, and a failure ends the function before any note.
  if (run->early.edm_site_read) site = run->early.edm_site;
  char labels[3][FRAME_TEXT_BUFSIZE];
  if ((!run->early.edm_site_read && !read_config_edm_descr(&site)) ||
      !prog_sheet_text(run, "note_edm_space_and_number_05:", labels[0]) ||
      !prog_sheet_text(run, "note_edm_space_and_number_06:", labels[1]) ||
      !prog_sheet_text(run, "note_edm_space_and_number_07:", labels[2]))
    return;
  double p[3][4];
  double middle = 0;
  // Steps over index 1, because rough and finish positions are always needed and the middle ones
  // only when their switch is on. With the switch off p[1] stays unset and must not be used.
  for (int k = 0; k < 3; k += 2)
    if (!point(run, kSpace[k], &p[k][0], &p[k][1]) || !point(run, kCount[k], &p[k][2], &p[k][3])) return;
  if (!number(run, "require_elec_middle_note:", &middle)) return;
  if (middle != 0 && (!point(run, kSpace[1], &p[1][0], &p[1][1]) || !point(run, kCount[1], &p[1][2], &p[1][3])))
    return;
  attribute_points a;
  memset(&a, 0, sizeof a);
  if (!read_attribute_points(run, a)) return;
  spark_text_set texts;
  memset(&texts, 0, sizeof texts);
  // A null electrode or unreadable spark texts end the function here, so the site's values and the
  // attribute notes are left out as well.
  if (electrode == NULL_TAG || !MY_read_elec_spark_text(electrode, &texts)) return;
  int made = 0;
  auto spark_note = [&](int k, const char *space, const char *n) {
    // A gap is shown only together with a count. A gap of 0.1 with a count of "0" draws nothing,
    // while a count of 2 without a gap draws the 2 alone.
    if (space[0] && counted(n)) {
      MY_copy_text(run->spark_space[k], sizeof run->spark_space[k], space);
      small_note(run, space, p[k][0], p[k][1], run->state.colors.spark_count);
      ++made;
    }
    if (counted(n)) {
      MY_copy_text(run->spark_count[k], sizeof run->spark_count[k], n);
      small_note(run, n, p[k][2], p[k][3], run->state.colors.spark_count);
      ++made;
    }
  };
  for (int k = 0; k < 3; ++k)
    if (k != 1 || middle != 0) spark_note(k, texts.text[kSpaceText[k]], texts.text[kCountText[k]]);
  const char *middle_count = texts.text[SPARK_TEXT_MIDDLE_NUMBER];
  // This line has its own switch and position and does not depend on the middle notes being on.
  // With labels A and B, a gap of 0.15 and a count of 2 it reads "A:0.15/s B:2".
  if (a.combined_on != 0 && counted(middle_count)) {
    char combined[4 * FRAME_TEXT_BUFSIZE];
    snprintf(combined, sizeof combined, "%s:%s/s %s:%s", labels[0], texts.text[SPARK_TEXT_MIDDLE_SPACE], labels[1],
             middle_count);
    small_note(run, combined, a.combined[0], a.combined[1], run->state.colors.spark_count);
  }
  // An electrode without spark data shows the site's own gaps and counts.
  if (made == 0) {
    spark_note(0, site.rough_space, site.rough_number);
    spark_note(2, site.finish_space, site.finish_number);
  }
  // The attribute notes come last and are drawn whether the spark values came from the electrode
  // or from the site.
  attribute_notes(run, electrode, a, labels[2]);
}

void prog_elec_material_of_entries(const prog_sheet_run *run, tag_t body, const spark_attr_record *rec, char *out,
                                   size_t size) {
  // Emptied first, so the caller gets an empty text when the body, the record or the settings are
  // missing.
  out[0] = '\0';
  if (body != NULL_TAG && rec && read_info_settings(run)) material_of_entries(body, *rec, out, size);
}

int prog_elec_size_read_early(prog_sheet_run *run) {
  // The same eight keys that create_elec_size_note asks for. None hangs on a switch, so the second
  // member is NULL throughout.
  static const prog_early_key kSize[] = {
      {"elec_size_note_point_x:", NULL},       {"elec_size_note_point_y:", NULL},
      {"elec_size_add_x:", NULL},              {"elec_size_add_y:", NULL},
      {"elec_size_add_z:", NULL},              {"require_elec_size_x_intpart:", NULL},
      {"require_elec_size_y_intpart:", NULL},  {"require_elec_size_z_intpart:", NULL},
  };
  return prog_sheet_read_early(run, kSize, (int)(sizeof kSize / sizeof kSize[0]));
}

// The second member of an entry names the switch its position depends on, and NULL marks a key
// that is needed in any case. The names must match those that point builds from its stems, such as
// "elec" giving "elec_note_point_x:".
int prog_elec_notes_read_early(prog_sheet_run *run) {
  // In the order the notes read them, each switch before its place.
  static const prog_early_key kNotes[] = {
      {"elec_no_note_point_x:", NULL},
      {"elec_no_note_point_y:", NULL},
      {"elec_type_note_point_x:", NULL},
      {"elec_type_note_point_y:", NULL},
      {"elec_wcut_note_point_x:", NULL},
      {"elec_wcut_note_point_y:", NULL},
      {"require_clamp_name_note:", NULL},
      {"clamp_name_note_point_x:", "require_clamp_name_note:"},
      {"clamp_name_note_point_y:", "require_clamp_name_note:"},
      {"require_clamp_type_note:", NULL},
      {"clamp_type_note_point_x:", "require_clamp_type_note:"},
      {"clamp_type_note_point_y:", "require_clamp_type_note:"},
      {"elec_r_space_note_point_x:", NULL},
      {"elec_r_space_note_point_y:", NULL},
      {"elec_r_count_note_point_x:", NULL},
      {"elec_r_count_note_point_y:", NULL},
      {"elec_f_space_note_point_x:", NULL},
      {"elec_f_space_note_point_y:", NULL},
      {"elec_f_count_note_point_x:", NULL},
      {"elec_f_count_note_point_y:", NULL},
      {"require_elec_middle_note:", NULL},
      {"elec_m_space_note_point_x:", "require_elec_middle_note:"},
      {"elec_m_space_note_point_y:", "require_elec_middle_note:"},
      {"elec_m_count_note_point_x:", "require_elec_middle_note:"},
      {"elec_m_count_note_point_y:", "require_elec_middle_note:"},
      {"require_auto_sinker_wizard_middle_note:", NULL},
      {"auto_sinker_wizard_middle_note_point_x:", "require_auto_sinker_wizard_middle_note:"},
      {"auto_sinker_wizard_middle_note_point_y:", "require_auto_sinker_wizard_middle_note:"},
      {"require_elec_again_mach_note:", NULL},
      {"elec_again_mach_note_point_x:", "require_elec_again_mach_note:"},
      {"elec_again_mach_note_point_y:", "require_elec_again_mach_note:"},
      {"require_elec_mach_type_note:", NULL},
      {"elec_mach_type_note_point_x:", "require_elec_mach_type_note:"},
      {"elec_mach_type_note_point_y:", "require_elec_mach_type_note:"},
      {"require_wcut_text_note:", NULL},
      {"wcut_text_note_point_x:", "require_wcut_text_note:"},
      {"wcut_text_note_point_y:", "require_wcut_text_note:"},
      {"require_elec_note:", NULL},
      {"elec_note_point_x:", "require_elec_note:"},
      {"elec_note_point_y:", "require_elec_note:"},
      {"new_or_modify_modl_note_point_x:", NULL},
      {"new_or_modify_modl_note_point_y:", NULL},
  };
  // The built keys need storage of their own until the reading call at the end, because texts
  // holds only pointers to them.
  char info_keys[13][32];
  const char *texts[16];
  for (int i = 0; i < 13; ++i) {
    snprintf(info_keys[i], sizeof info_keys[i], "create_elec_info_not_%02d:", i + 1);
    texts[i] = info_keys[i];
  }
  // The three labels of the spark notes follow the 13 information texts, which makes the 16 passed
  // on below.
  texts[13] = "note_edm_space_and_number_05:";
  texts[14] = "note_edm_space_and_number_06:";
  texts[15] = "note_edm_space_and_number_07:";
  memset(&run->early.edm_site, 0, sizeof run->early.edm_site);
  if (!read_config_edm_descr(&run->early.edm_site)) return 0;
  // Set only after a successful read, since note_edm_space_and_number takes the stored values
  // without reading again once this is 1.
  run->early.edm_site_read = 1;
  // Texts, size settings and note settings are read in that order, and the first group that fails
  // ends the check with 0.
  return prog_sheet_read_early_texts(run, texts, 16) && prog_elec_size_read_early(run) &&
         prog_sheet_read_early(run, kNotes, (int)(sizeof kNotes / sizeof kNotes[0]));
}
