/* Writes mould parts one per file: every picked solid (or a copy of it)
   turned onto its marked machining axis or half a turn about Y, placed with
   its box centre or a corner at the origin and its top or bottom at a
   height, as a part file, IGES, STEP and binary STL, named after the solid
   or numbered; its PART_ information goes along into the written part.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\workpiece_solo_files.txt, D:\kx_conf\config.def,
   D:\kx_conf\temp\workpiece_solo_files.dat. Writes the state file after
   OK, and the exported files. */
#define UF_CALL_SOURCE "workpiece_solo_files"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "workpiece_solo_files_dlg_items.h"
#include "elec_base_module.h"
#include "exchange.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_trns.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\workpiece_solo_files.txt"
#define CONFIG FRAME_CONF_DIR "\\config.def"
#define CREDIT "( Kelto software, kelto@kelto.cn )"

/* ---- the dialog-state record, 56 bytes as stored ---- */

typedef struct workpiece_export_state {
  int naming;        /* RADIO_0: 0 object names, 1 numbered */
  int rotate_solid;  /* OPTION_5 */
  int to_origin;     /* OPTION_4: 0 none, 1..10 */
  int reserved;      /* written as 0 */
  int write_part;    /* TOGGLE_5 */
  int write_xt;      /* TOGGLE_6 */
  int write_iges;    /* TOGGLE_10 */
  int write_step;    /* TOGGLE_11 */
  int write_stl;     /* TOGGLE_8 */
  int one_per_name;  /* TOGGLE_3 */
  int copy_solid;    /* TOGGLE_9 */
  int step_protocol; /* OPTION_13 */
  double z_level;    /* REAL_3 */
} workpiece_export_state;
static_assert(sizeof(workpiece_export_state) == 56, "the stored record is 56 bytes");
static_assert(offsetof(workpiece_export_state, z_level) == 48, "offset of REAL_3");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kStateFields[] = {
    MY_INT_FIELD(WORKPIECE_SOLO_FILES_RADIO_0, workpiece_export_state, naming, 0, 1, 0, 0),
    MY_INT_FIELD(WORKPIECE_SOLO_FILES_OPTION_5, workpiece_export_state, rotate_solid, 0, 1, 0, 0),
    MY_INT_FIELD(WORKPIECE_SOLO_FILES_OPTION_4, workpiece_export_state, to_origin, 0, 10, 1, 0),
    MY_TOGGLE_FIELD(WORKPIECE_SOLO_FILES_TOGGLE_5, workpiece_export_state, write_part, 1, 0),
    MY_TOGGLE_FIELD(WORKPIECE_SOLO_FILES_TOGGLE_6, workpiece_export_state, write_xt, 0, 0),
    MY_TOGGLE_FIELD(WORKPIECE_SOLO_FILES_TOGGLE_10, workpiece_export_state, write_iges, 0, 0),
    MY_TOGGLE_FIELD(WORKPIECE_SOLO_FILES_TOGGLE_11, workpiece_export_state, write_step, 0, 0),
    MY_TOGGLE_FIELD(WORKPIECE_SOLO_FILES_TOGGLE_8, workpiece_export_state, write_stl, 0, 0),
    MY_TOGGLE_FIELD(WORKPIECE_SOLO_FILES_TOGGLE_3, workpiece_export_state, one_per_name, 1, 0),
    MY_TOGGLE_FIELD(WORKPIECE_SOLO_FILES_TOGGLE_9, workpiece_export_state, copy_solid, 1, 0),
    MY_INT_FIELD(WORKPIECE_SOLO_FILES_OPTION_13, workpiece_export_state, step_protocol, 0, 1, 0, 0),
    MY_REAL_FIELD(WORKPIECE_SOLO_FILES_REAL_3, workpiece_export_state, z_level, -1.0e6, 1.0e6, 0.0, 0),
};
#define STATE_FIELD_COUNT ((int)(sizeof kStateFields / sizeof kStateFields[0]))

static const workpiece_export_state kDefaults = {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0.0};

/* The mould-part information carried from a solid to its written part. */
typedef struct workpiece_info_record {
  int count;
  double length, width, height;
  char texts[15][80];   /* by kTextTitles; [1] is the object name */
} workpiece_info_record;

/* Text fields, in the writer's order; NULL marks the object name. */
static const char *const kTextTitles[15] = {
    "PART_PROJECT_NO", NULL,           "PART_MAT_CODE",      "PART_REMARKS",      "PART_SHAPE",
    "PART_PART_TYPE",  "PART_PART_MAT", "PART_RULED_SURFACE", "PART_AGAIN_MACH",   "PART_IS_STANDARD_PARTS",
    "PART_IS_QUENCH",  "MAT_HARDNESS",  "PART_UNIT",          "PART_ADDITIONAL_1", "PART_ADDITIONAL_2"};

typedef struct workpiece_run {
  workpiece_export_state s;
  char start_name[EXPORT_START_NAME_BUFSIZE];
  int bridge;
  char folder[EXPORT_PATH_BUFSIZE];
  char input_part[EXPORT_PATH_BUFSIZE];
  char prefix[EXPORT_START_NAME_BUFSIZE];
  int start_number;
  translator_log_list logs;
  export_guard guard;
  neutral_write_result neutral[2]; /* the IGES and STEP of the solid being written */
} workpiece_run;

static workpiece_run s_run;
static MY_dlg_record s_record = {SOURCE, kStateFields, STATE_FIELD_COUNT, &s_run.s, sizeof s_run.s, 0};

enum { TEXT_COUNT = 13 };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static const char *txt(int n) { return s_texts[n - 1]; }

static int read_texts(int first, int last) { return MY_export_read_texts(CATALOGUE, s_texts, first, last); }

/* ---- carrying the information ---- */

static void read_workpiece_info(tag_t solid, workpiece_info_record *rec) {
  memset(rec, 0, sizeof *rec);
  rec->count = 1;
  read_obj_int_att(solid, "PART_COUNT", &rec->count);
  read_obj_real_att(solid, "PART_LEN", &rec->length);
  read_obj_real_att(solid, "PART_WIDTH", &rec->width);
  read_obj_real_att(solid, "PART_HEIGHT", &rec->height);
  for (int i = 0; i < 15; ++i) {
    if (kTextTitles[i])
      read_obj_string_att_sized(solid, kTextTitles[i], rec->texts[i], sizeof rec->texts[i]);
    else   // a failed read is reported, and the caller refuses the part then
      MY_read_object_name(solid, rec->texts[i]);
  }
}

/* 1 when the solid got every piece of the information: every write taken,
   and no look-up or removal of the writers refused on the way (an attribute
   they could not find or take away first may stand beside or instead of
   the one written). */
static int write_workpiece_info(tag_t solid, const workpiece_info_record *rec) {
  // Project number, name and material code first, then the numbers, then
  // the other texts, each only when it holds something.
  const int attribute_failures_before = MY_attribute_call_failures();
  int ok = 1;
  for (int i = 0; i < 3; ++i) {
    if (!rec->texts[i][0]) continue;
    if (kTextTitles[i])
      ok &= set_obj_string_att(solid, kTextTitles[i], rec->texts[i]) != 0;
    else
      ok &= UF_CALL(UF_OBJ_set_name(solid, rec->texts[i])) == 0;
  }
  if (rec->count != 0) ok &= MY_set_obj_int_attr(solid, "PART_COUNT", rec->count) != 0;
  if (rec->length != 0.0) ok &= set_obj_real_attr(solid, "PART_LEN", rec->length) != 0;
  if (rec->width != 0.0) ok &= set_obj_real_attr(solid, "PART_WIDTH", rec->width) != 0;
  if (rec->height != 0.0) ok &= set_obj_real_attr(solid, "PART_HEIGHT", rec->height) != 0;
  for (int i = 3; i < 15; ++i)
    if (rec->texts[i][0]) ok &= set_obj_string_att(solid, kTextTitles[i], rec->texts[i]) != 0;
  return ok && MY_attribute_call_failures() == attribute_failures_before;
}

/* A solid left out because its information could not be read or written
   whole: said in the listing window (the caller counts it). */
static void list_information_not_whole(tag_t solid, int reading) {
  char name[UF_OBJ_NAME_BUFSIZE] = "", line[UF_OBJ_NAME_BUFSIZE + 96];
  MY_read_object_name(solid, name);
  snprintf(line, sizeof line, "\n零件 %s 的信息没有全部%s, 没有导出!", name, reading ? "读出" : "写入");
  MY_write_listing_window(line);
}

/* ---- dialog callbacks ---- */

static void workpiece_defaults(MY_dialog *) { s_run.s = kDefaults; }

static int open_workpiece_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_text(SOURCE, dialog_id, WORKPIECE_SOLO_FILES_STR_1, "");
  MY_export_set_dialog_cue(dialog_id, CREDIT);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* 0 after the message of the first problem (the dialog stays). */
static int workpiece_values_acceptable(int dialog_id) {
  char t[4][FRAME_TEXT_BUFSIZE];
  if (!MY_export_read_ok_texts(CATALOGUE, t)) return 1;
  char start[FRAME_DIALOG_TEXT_MAX];
  MY_dlg_ask_text(SOURCE, dialog_id, WORKPIECE_SOLO_FILES_STR_1, start, sizeof start);
  const workpiece_export_state *s = &s_run.s;
  if (s->naming == 1 && (!MY_export_numbered_start_acceptable(start, t) || !MY_export_start_name_fits(start))) return 0;
  if (!MY_export_formats_acceptable(s->write_part, s->write_xt, s->write_iges, s->write_step, t[3])) return 0;
  snprintf(s_run.start_name, sizeof s_run.start_name, "%.31s", start);
  return 1;
}

static int workpiece_dialog_ok(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (!workpiece_values_acceptable(dialog_id)) return UF_UI_CB_CONTINUE_DIALOG;
  s_run.s.reserved = 0;
  return UF_UI_CB_EXIT_DIALOG;
}

/* 1 when the dialog ended with OK; the state file is written only when OK's
   checks accepted the values. */
static int show_workpiece_dialog(void) {
  // defaults | open | OK | item steps | saved
  static const export_dialog_steps kSteps = {workpiece_defaults, open_workpiece_dialog, workpiece_dialog_ok,
                                             NULL, 0,
                                             MY_DIALOG_SAVE_ON_ACCEPTED_OK};
  return MY_export_run_dialog(SOURCE, WORKPIECE_SOLO_FILES_DIALOG, &s_record, &kSteps);
}

/* ---- names ---- */

/* The stem of a solid's files ("folder + name" or "folder + prefix +
   number"); 0 after the message of a solid without a usable name. */
static int solid_stem(tag_t solid, int index, int check_pass, char stem[EXPORT_PATH_BUFSIZE]) {
  int n;
  if (s_run.s.naming == 0) {
    char name[UF_OBJ_NAME_BUFSIZE];
    const int named = MY_read_object_name(solid, name);
    if (named < 0) return 0;   // the failed read is in the listing window
    if (named == 0) {
      UF_DISP_set_highlight(solid, 1);
      MY_show_message(txt(check_pass ? 4 : 7));
      return 0;
    }
    if (!MY_file_name_is_safe(name)) {
      UF_DISP_set_highlight(solid, 1);
      MY_show_unsafe_name(name);
      return 0;
    }
    n = snprintf(stem, EXPORT_PATH_BUFSIZE, "%s%s", s_run.folder, name);
  } else {
    n = snprintf(stem, EXPORT_PATH_BUFSIZE, "%s%s%d", s_run.folder, s_run.prefix, s_run.start_number + index);
  }
  if (n <= 0 || n >= EXPORT_PATH_BUFSIZE - 16) {
    MY_show_message("导出文件的路径太长!");
    return 0;
  }
  return 1;
}

/* The extensions of a solid's files in the chosen formats; the count. */
static int solid_extensions(const char *exts[4]) {
  return MY_export_extensions(s_run.s.write_part, s_run.s.write_iges, s_run.s.write_step, s_run.s.write_stl, exts);
}

/* The stem every file of a solid shares: its own, or the first variant
   free for every chosen format; *variant the number used. 0 after a message. */
static int solid_free_stem(tag_t solid, int index, int check_pass, char stem[EXPORT_PATH_BUFSIZE], int *variant) {
  char wanted[EXPORT_PATH_BUFSIZE];
  if (!solid_stem(solid, index, check_pass, wanted)) return 0;
  const char *exts[4];
  int ext_count = solid_extensions(exts);
  return MY_first_free_stem(wanted, exts, ext_count, NULL, stem, variant);
}

/* The questions before anything is written; 0 ends the run. */
static int check_pass(const tag_t *solids, int count) {
  for (int i = 0; i < count; ++i) {
    char stem[EXPORT_PATH_BUFSIZE], wanted[EXPORT_PATH_BUFSIZE], name[EXPORT_PATH_BUFSIZE + 8],
        free_name[EXPORT_PATH_BUFSIZE + 8];
    if (!solid_stem(solids[i], i, 1, wanted)) return 0;
    int variant = 0;
    if (!solid_free_stem(solids[i], i, 1, stem, &variant)) return 0;
    snprintf(name, sizeof name, "%.500s.prt", wanted);
    snprintf(free_name, sizeof free_name, "%.500s.prt", stem);
    if (variant > 0) {
      char question[2 * EXPORT_PATH_BUFSIZE + 2 * FRAME_TEXT_BUFSIZE + 8];
      snprintf(question, sizeof question, "%.511s  %.255s\n%.511s%.255s", name, txt(5), free_name, txt(6));
      if (!MY_export_ask_yes_no("", question)) return 0;
    }
    if (MY_export_part_name_is_loaded(free_name)) {
      const char *file = strrchr(free_name, '\\');
      char message[EXPORT_PATH_BUFSIZE + 2 * FRAME_TEXT_BUFSIZE + 8];
      snprintf(message, sizeof message, "%.255s: %.511s %.255s", txt(12), file ? file + 1 : free_name, txt(13));
      MY_show_message(message);
      return 0;
    }
  }
  return 1;
}

/* ---- turning and placing ---- */

/* Half a turn about Y through the box centre. */
static int part_rotate_solid(tag_t solid, const double min[3], const double max[3]) {
  const double centre[3] = {(min[0] + max[0]) / 2, (min[1] + max[1]) / 2, (min[2] + max[2]) / 2};
  const double axis[3] = {0, 1, 0};
  double degrees = 180, m[12];
  int status = 0;
  uf5945(centre, axis, &degrees, m, &status);
  if (status != 0) {
    char t[FRAME_TEXT_BUFSIZE];
    if (read_lang_text("part_rotate_solid_01:", t, CATALOGUE)) MY_show_message(t);
    return 0;
  }
  int n = 1, move = 1, layer = 0, trace = 2;
  tag_t objects[1] = {solid};
  uf5947(m, objects, &n, &move, &layer, &trace, NULL, NULL, &status);
  if (status != 0) {
    char t[FRAME_TEXT_BUFSIZE], number[32];
    if (read_lang_text("part_rotate_solid_02:", t, CATALOGUE)) MY_show_message(t);
    snprintf(number, sizeof number, "%d", status);
    MY_show_message(number);
    return 0;
  }
  return 1;
}

/* The translation of the placement table for the box. */
static void placement(int to_origin, double z_level, const double min[3], const double max[3], double t[3]) {
  const double cx = (min[0] + max[0]) / 2, cy = (min[1] + max[1]) / 2;
  // OPTION_4: X, Y of the corner (0 centre, -1 min, 1 max) and Z at the top (1) or bottom (0).
  static const int kRows[11][3] = {
      {0, 0, 0},                                  // 0: none
      {0, 0, 1},   {0, 0, 0},                      // 1, 2: centre
      {1, 1, 1},   {-1, 1, 1},  {-1, -1, 1}, {1, -1, 1},   // 3..6: corners, top
      {1, 1, 0},   {-1, 1, 0},  {-1, -1, 0}, {1, -1, 0},   // 7..10: corners, bottom
  };
  t[0] = t[1] = t[2] = 0;
  if (to_origin < 1 || to_origin > 10) return;
  const int *r = kRows[to_origin];
  t[0] = r[0] == 0 ? -cx : r[0] > 0 ? -max[0] : -min[0];
  t[1] = r[1] == 0 ? -cy : r[1] > 0 ? -max[1] : -min[1];
  t[2] = z_level - (r[2] ? max[2] : min[2]);
}

/* Turns and places one solid as the dialog says; 0 ends the run. */
static int turn_and_place(tag_t solid) {
  const workpiece_export_state *s = &s_run.s;
  if (s->to_origin == 0 && s->rotate_solid == 0 && s->z_level == 0.0) return 1;
  double min[3], max[3];
  if (!MY_solid_box_dist_method(solid, min, max)) return 0;
  double t[3] = {0, 0, 0};
  if (s->to_origin != 0) {
    int marked = 0;
    if (read_obj_int_att(solid, "HAVE_SET_SOLID_FACE_AXIS", &marked) && marked != 0) {
      tag_t objects[1] = {solid};
      if (!MY_turn_by_face_axis(solid, objects, 1, CATALOGUE, NULL)) return 0;
      if (!MY_solid_box_dist_method(solid, min, max)) return 0;
    } else if (s->rotate_solid == 1) {
      if (!part_rotate_solid(solid, min, max)) return 0;
    }
    placement(s->to_origin, s->z_level, min, max, t);
  } else if (s->z_level != 0.0) {
    t[2] = s->z_level;
  } else {
    return 1;
  }
  tag_t objects[1] = {solid};
  return MY_move_objects(objects, 1, t);
}

/* ---- writing ---- */

/* IGES and STEP of the body through the bridge, each base into the logs. */
static void write_neutral(tag_t body, const char *stem) {
  const int on[2] = {s_run.s.write_iges, s_run.s.write_step};
  for (int kind = 0; kind < 2; ++kind) {
    if (!on[kind]) continue;
    tag_t objects[1] = {body};
    bind_neutral_cad_writer(objects, 1, stem, s_run.input_part, kind, s_run.s.step_protocol, &s_run.neutral[kind]);
    MY_translator_logs_add(&s_run.logs, stem);
  }
}

/* The files of one solid in the listing window, each as written or not
   (then counted); the STL by its writer's answer, since a failed write
   leaves an older file of its name in place. */
static void list_written(const char *part_path, const char *stem, const char *stl_path, int stl_written,
                         int *failures) {
  const char *files[4] = {s_run.s.write_part ? part_path : NULL, NULL, NULL, s_run.s.write_stl ? stl_path : NULL};
  char iges[EXPORT_PATH_BUFSIZE], step[EXPORT_PATH_BUFSIZE];
  snprintf(iges, sizeof iges, "%.500s.igs", stem);
  snprintf(step, sizeof step, "%.500s.stp", stem);
  if (s_run.s.write_iges) files[1] = iges;
  if (s_run.s.write_step) files[2] = step;
  for (int f = 0; f < 4; ++f) {
    if (!files[f]) continue;
    // IGES and STEP by their writer's answer (the bridge or the translator)
    const neutral_write_result *neutral = f == 1 || f == 2 ? &s_run.neutral[f - 1] : NULL;
    int written = f == 3 ? stl_written : neutral ? neutral->written : MY_file_exists(files[f]);
    MY_list_export_file(files[f], written, neutral ? neutral->refused : 0, failures);
  }
}

/* The written part opened, its first solid body turned, placed, named and
   given the information, IGES and STEP written from it, saved and closed;
   0 ends the run. *info_whole is 0 when the information could not be
   written whole: the part file is then gone. */
static int finish_written_part(const char *path, const workpiece_info_record *info, const char *stem,
                               int *info_whole) {
  *info_whole = 1;
  tag_t shown = UF_PART_ask_display_part();
  if (shown == NULL_TAG) {
    MY_show_message("display_part is null!");
    return 0;
  }
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  int rc = UF_CALL(UF_PART_open(path, &part, &status));
  UF_PART_free_load_status(&status);
  if (rc != 0 || part == NULL_TAG) return 0;
  tag_t body = NULL_TAG;
  while ((body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) != NULL_TAG) {
    int type = 0, subtype = 0, body_type = 0;
    UF_OBJ_ask_type_and_subtype(body, &type, &subtype);
    if (subtype == 0 && UF_MODL_ask_body_type(body, &body_type) == 0 && body_type == UF_MODL_SOLID_BODY) break;
  }
  int ok = body != NULL_TAG && (s_run.s.to_origin == 0 || turn_and_place(body));
  // The information not written whole: the part is not saved so, and its
  // file (new in this run, under a free name) goes.
  if (ok && !write_workpiece_info(body, info)) {
    UF_CALL(UF_PART_close(part, UF_PART_close_only_part, UF_PART_close_mode_unload));
    UF_CALL(UF_PART_set_display_part(shown));
    kx_remove(path);
    *info_whole = 0;
    return 1;
  }
  if (ok) {
    if (s_run.bridge) write_neutral(body, stem);
    ok = UF_CALL(UF_PART_save()) == 0;
  }
  // Closed unsaved when the turn or the move failed.
  UF_CALL(UF_PART_close(part, UF_PART_close_only_part, UF_PART_close_mode_unload));
  UF_CALL(UF_PART_set_display_part(shown));
  return ok;
}

/* One solid's files, all under one free name; *failures counts those not
   written. 0 ends the run. */
static int export_solid(tag_t solid, int index, int *failures) {
  char stem[EXPORT_PATH_BUFSIZE], part_path[EXPORT_PATH_BUFSIZE], stl_path[EXPORT_PATH_BUFSIZE];
  if (!solid_free_stem(solid, index, 0, stem, NULL)) return 0;
  memset(s_run.neutral, 0, sizeof s_run.neutral);
  if (s_run.s.write_part) {
    snprintf(part_path, sizeof part_path, "%.500s.prt", stem);
  } else {
    char work[EXPORT_PATH_BUFSIZE + 8];
    snprintf(work, sizeof work, "%.500s_kx_", stem);
    char work_prt[EXPORT_PATH_BUFSIZE + 16];
    snprintf(work_prt, sizeof work_prt, "%s.prt", work);
    kx_remove(work_prt);
    if (!MY_first_free_name(work, "prt", NULL, part_path, NULL)) return 0;
  }
  snprintf(stl_path, sizeof stl_path, "%.500s.stl", stem);
  workpiece_info_record info;
  const int failures_before = MY_reported_call_failures();
  const int attribute_failures_before = MY_attribute_call_failures();
  read_workpiece_info(solid, &info);
  if (MY_reported_call_failures() != failures_before || MY_attribute_call_failures() != attribute_failures_before) {
    // Information that could not be read whole (a look-up the host
    // refused reads as no attribute) would pass for the part's own: its
    // files are not written.
    list_information_not_whole(solid, 1);
    ++*failures;
    return 1;
  }
  if (!s_run.s.copy_solid && s_run.s.write_part) {
    tag_t objects[1] = {solid};
    int info_whole = 1;
    if (!write_part_file(objects, 1, part_path)) return 0;
    if (!finish_written_part(part_path, &info, stem, &info_whole)) return 0;
    if (!info_whole) {
      list_information_not_whole(solid, 0);
      ++*failures;
      return 1;
    }
    list_written(part_path, stem, stl_path, MY_file_exists(stl_path), failures);
    return 1;
  }
  tag_t copy = NULL_TAG;
  const double zero[3] = {0, 0, 0};
  tag_t sources[1] = {solid};
  if (!elec_pw_tran_more_solid(sources, &copy, zero, 1, 2)) return 0;
  MY_export_guard_add_copy(&s_run.guard, copy);
  if (!write_workpiece_info(copy, &info)) {
    // Nothing of the solid is written from a copy without its information.
    MY_export_guard_delete_copies(&s_run.guard);
    list_information_not_whole(solid, 0);
    ++*failures;
    return 1;
  }
  if (!turn_and_place(copy)) return 0;
  tag_t objects[1] = {copy};
  if (s_run.s.write_part || !s_run.bridge)
    if (!write_part_file(objects, 1, part_path)) return 0;
  if (s_run.bridge) {
    write_neutral(copy, stem);
  } else {
    // Below the bridge's releases the batch translators of the written part.
    if (s_run.s.write_iges) MY_translate_like_batch(0, part_path, stem, objects, 1, &s_run.neutral[0]);
    if (s_run.s.write_step) MY_translate_like_batch(1, part_path, stem, objects, 1, &s_run.neutral[1]);
    if (s_run.s.write_iges || s_run.s.write_step) MY_translator_logs_add(&s_run.logs, stem);
  }
  int stl_written = s_run.s.write_stl && MY_write_stl_file(objects, 1, stl_path, s_run.guard.temp_csys);
  MY_export_guard_delete_copies(&s_run.guard);
  if (!s_run.s.write_part) kx_remove(part_path);
  list_written(part_path, stem, stl_path, stl_written, failures);
  return 1;
}

/* The run after OK. */
static void export_workpieces(void) {
  const int failures_at_start = MY_reported_call_failures();
  tag_t *solids = NULL;
  int count = 0;
  int ok = s_run.s.one_per_name ? remove_same_nam_plain(&solids, &count, txt(2), CATALOGUE)
                                : MY_select_solids(&solids, &count, txt(2));
  if (!ok || count == 0) {
    if (solids) UF_free(solids);
    return;
  }
  char dir[EXPORT_PATH_BUFSIZE];
  MY_export_display_part_dir(dir);
  char prompt[FRAME_TEXT_BUFSIZE + 64], default_name[EXPORT_PATH_BUFSIZE + 8], chosen[MAX_FSPEC_SIZE + 1] = "";
  snprintf(prompt, sizeof prompt, "%.40s%s", txt(3), CREDIT);
  snprintf(default_name, sizeof default_name, "%s1.prt", dir);
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox(prompt, txt(10), "", default_name, chosen, &response)) != 0 ||
      response != UF_UI_DIALOG_OK)
    return UF_free(solids);
  if (!MY_folder_of_chosen_path(chosen, s_run.folder)) {
    MY_show_message("请在要导出到的文件夹中选一个文件名 (只用它的文件夹)!");
    return UF_free(solids);
  }
  if (kx_access(s_run.folder, 0) != 0) {
    char message[EXPORT_PATH_BUFSIZE + 64];
    snprintf(message, sizeof message, "文件夹 %.500s 不存在!", s_run.folder);
    MY_show_message(message);
    return UF_free(solids);
  }
  char name[MAX_FSPEC_SIZE + 1] = "";
  // The neutral writers translate from the part's own file: with its name
  // unread they would be handed no file, so nothing is exported.
  if (UF_CALL(UF_PART_ask_part_name(UF_PART_ask_display_part(), name)) != 0) {
    MY_show_message("不能读出当前部件的文件名, 没有导出!");
    return UF_free(solids);
  }
  snprintf(s_run.input_part, sizeof s_run.input_part, "%s", name);
  if (s_run.s.naming == 1 && !divide_elec_name_keep_zeros(s_run.start_name, s_run.prefix, &s_run.start_number))
    return UF_free(solids);
  if (s_run.s.write_part && !check_pass(solids, count)) return UF_free(solids);
  int exported = 0, failures = 0;   // solids with every file written; files not written
  if (s_run.s.write_part || s_run.s.write_iges || s_run.s.write_step || s_run.s.write_stl) {
    UF_CALL(UF_UI_open_listing_window());
    for (int i = 0; i < count; ++i) {
      int before = failures;
      if (!export_solid(solids[i], i, &failures)) return UF_free(solids);
      if (failures == before) ++exported;
    }
    char line[3 * FRAME_TEXT_BUFSIZE];
    snprintf(line, sizeof line, "\n%.255s %d %.255s", txt(8), exported, txt(9));
    MY_write_listing_window(line);
  }
  UF_free(solids);
  MY_show_export_end(txt(11), failures, failures_at_start);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  exchange_set_call_source(UF_CALL_SOURCE);
  int code = UF_initialize();
  memset(&s_run, 0, sizeof s_run);
  double flip = 0;
  if (!read_texts(1, 11) || !read_config_value("require_export_elec_y_axis_rotate_180:", &flip, CONFIG))
    return show_fail_status(UF_terminate());
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(txt(1));
    return show_fail_status(UF_terminate());
  }
  if (!restrict_nx_versio()) return show_fail_status(UF_terminate());
  bridge_binding_record release;
  memset(&release, 0, sizeof release);
  MY_ask_nx_release_value(&release);
  s_run.bridge = release.release >= 6.0;
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  if (MY_export_guard_begin(&s_run.guard)) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    if (show_workpiece_dialog() && read_texts(12, 13)) export_workpieces();
  }
  // Every end: the copies go, the WCS comes back, the logs are removed.
  MY_export_guard_end(&s_run.guard);
  MY_translator_logs_delete(&s_run.logs);
  show_fail_status(UF_terminate());
}
