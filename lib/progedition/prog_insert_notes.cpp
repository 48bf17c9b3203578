/* The grouped insert edition's notes on the first page beside the size
   note: the material and clamp notes, and the type and wire-cut notes of a
   single insert; their texts are held for the workbook's cells. */
#define UF_CALL_SOURCE prog_edition_source()
#include <string.h>

#include "geomlib.h"
#include "sheet_setting.h"
#include "my_func.h"
#include "prog_edition_internal.h"
#include "prog_sheet_drawing.h"

namespace {

// The catalogue texts and positions the notes need, read once per run
// into the run's record.
prog_insert_note_settings &note_settings() { return prog_edition_current()->insert_notes; }

bool text(const char *key, char *out) { return read_lang_text(key, out, PROGSHEET_CATALOGUE) != 0; }
bool number(const prog_sheet_run *run, const char *key, double *v) { return prog_sheet_setting(run, key, v) != 0; }

bool read_settings(const prog_sheet_run *run) {
  prog_insert_note_settings &k = note_settings();
  if (k.read) return true;
  k.read = text("create_elec_info_not_01:", k.unknown) && text("create_elec_info_not_02:", k.second) &&
           text("create_elec_info_not_03:", k.wcut) && text("create_elec_info_not_04:", k.from_record) &&
           text("create_elec_info_not_09:", k.none) && number(run, "elec_type_note_point_x:", &k.type_x) &&
           number(run, "elec_type_note_point_y:", &k.type_y) && number(run, "elec_wcut_note_point_x:", &k.wcut_x) &&
           number(run, "elec_wcut_note_point_y:", &k.wcut_y) &&
           number(run, "require_clamp_name_note:", &k.clamp_name_on) &&
           (k.clamp_name_on == 0 || (number(run, "clamp_name_note_point_x:", &k.clamp_name_x) &&
                                     number(run, "clamp_name_note_point_y:", &k.clamp_name_y))) &&
           number(run, "require_clamp_type_note:", &k.clamp_type_on) &&
           (k.clamp_type_on == 0 || (number(run, "clamp_type_note_point_x:", &k.clamp_type_x) &&
                                     number(run, "clamp_type_note_point_y:", &k.clamp_type_y)));
  return k.read;
}

// A centred note of the insert's information by the note component or the
// host's note call.
void info_note(const prog_sheet_run *run, const char *t, double x, double y, double spacing, bool shim) {
  prog_sheet_note(run, t, x, y, 5, 4.0, 1.0, spacing, run->state.colors.other, shim);
}

}  // namespace

int prog_insert_notes_read(const prog_sheet_run *run) { return read_settings(run) ? 1 : 0; }

const char *prog_insert_type_text(const char *choice, const char *from_record, int have_material, int elec_type,
                                  const char *first, const char *second) {
  if (strcmp(choice, from_record) != 0) return choice;
  if (!have_material) return "";
  return elec_type == 1 ? first : elec_type == 2 ? second : "";
}

const char *prog_insert_material_text(int use_body_material, int have_attribute, const char *attribute,
                                      int have_material, const char *choice, const char *none) {
  const char *chosen = choice[0] && strcmp(choice, none) != 0 ? choice : "";
  if (!use_body_material) return strcmp(choice, none) == 0 ? "" : choice;
  if (have_attribute) return attribute[0] ? attribute : chosen;
  return have_material ? NULL : chosen;
}

void create_elec_type_note(prog_sheet_run *run, tag_t body, int material_shown) {
  spark_attr_record rec;
  memset(&rec, 0, sizeof rec);
  if (body == NULL_TAG || !read_settings(run) || !MY_read_elec_attr_record(body, &rec)) return;
  const prog_insert_note_settings &k = note_settings();
  const char *t = prog_insert_type_text(run->material_text, k.from_record, rec.have_mat_name, rec.elec_type,
                                        k.unknown, k.second);
  // Type and material share one place: a material shown there stands for
  // the type (on the sheet and in the workbook), else the type is shown.
  if (!material_shown) {
    MY_copy_text(run->elec_material, sizeof run->elec_material, t);
    info_note(run, t, k.type_x, k.type_y, 1.0, true);
  }
  if (rec.have_elec_note && rec.require_wcut) info_note(run, k.wcut, k.wcut_x, k.wcut_y, 1.0, false);
}

void create_insert_info_notes(prog_sheet_run *run, const tag_t *bodies, int count) {
  const prog_insert_note_settings &k = note_settings();
  if (count <= 0 || !read_settings(run)) return;
  // The record body: the first whose record names a material, else the
  // last one read.
  spark_attr_record rec;
  memset(&rec, 0, sizeof rec);
  tag_t record_body = NULL_TAG;
  for (int i = 0; i < count; ++i) {
    spark_attr_record r;
    memset(&r, 0, sizeof r);
    if (!MY_read_elec_attr_record(bodies[i], &r)) return;
    rec = r, record_body = bodies[i];
    if (r.have_mat_name) break;
  }
  // The material body: the first with its own material attribute, else the
  // last one.
  tag_t material_body = bodies[count - 1];
  char attribute[FRAME_ATTR_TEXT_BUFSIZE] = "";
  bool have_attribute = false;
  // The material and clamp texts are read before any note is drawn: one
  // that cannot be read (reported) leaves the notes out, rather than another
  // body's material, "unknown" or no clamp in its place.
  const int failed_before = MY_attribute_call_failures();
  for (int i = 0; i < count && !have_attribute; ++i)
    if (read_obj_string_att(bodies[i], "MR_MATERAL", attribute)) material_body = bodies[i], have_attribute = true;
  if (!have_attribute) attribute[0] = '\0';
  const char *t = prog_insert_material_text(run->state.mat_have_info_use_info_mat, have_attribute, attribute,
                                            rec.have_mat_name, run->material_text, k.none);
  char entries[FRAME_ATTR_TEXT_BUFSIZE] = "";
  if (!t) {
    prog_elec_material_of_entries(run, material_body, &rec, entries, sizeof entries);
    t = entries[0] ? entries : k.unknown;
  }
  run->clamp_name[0] = run->clamp_type[0] = '\0';
  char clamp_name[FRAME_ATTR_TEXT_BUFSIZE] = "", clamp_type[FRAME_ATTR_TEXT_BUFSIZE] = "";
  const bool have_name = read_obj_string_att(record_body, "CLAMP_NAME", clamp_name) && clamp_name[0];
  const bool have_type = read_obj_string_att(record_body, "CLAMP_TYPE", clamp_type) && clamp_type[0];
  if (MY_attribute_call_failures() != failed_before) return;
  MY_copy_text(run->elec_material, sizeof run->elec_material, t);
  if (t[0]) info_note(run, t, k.type_x, k.type_y, 0.8, true);
  if (have_name) {
    MY_copy_text(run->clamp_name, sizeof run->clamp_name, clamp_name);
    // On for any number not 0, as its places are read and as the
    // electrode editions have it: only 1 had drawn it, so a switch of 2
    // or -1 had its places checked and its note silently left out.
    if (k.clamp_name_on != 0) info_note(run, clamp_name, k.clamp_name_x, k.clamp_name_y, 0.8, true);
  }
  if (have_type) {
    MY_copy_text(run->clamp_type, sizeof run->clamp_type, clamp_type);
    if (k.clamp_type_on != 0) info_note(run, clamp_type, k.clamp_type_x, k.clamp_type_y, 0.8, true);
  }
}
