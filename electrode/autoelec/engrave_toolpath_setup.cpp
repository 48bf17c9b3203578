/* engrave_toolpath_setup: CAM text operations that engrave electrode names
   (with their roughing, middle or finishing mark and spark gap). The user
   picks electrodes; Apply either places one name note per electrode and
   kind in its base margin (automatic mode) or, after a site is picked on an
   electrode face, one note per kind there (site mode), and gives the notes
   FIX_TEXT operations of the text template part under MCS_KX_0.
   Entries: ufusr; ufusr_ask_unload (unload at once).
   Reads: lang\engrave_toolpath_setup.txt, config_cam.def, config.def,
   config_tool_libref.def, cam_kx\other_template\mr_kz_template.prt.
   Writes: temp\engrave_toolpath_setup_<release>.dat (200 bytes). */
#define UF_CALL_SOURCE "engrave_toolpath_setup"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "blanklib.h"
#include "def_readers.h"
#include "elec_name_note.h"
#include "engrave_toolpath_setup_dlg_items.h"
#include "letter_cam.h"
#include "machprice.h"
#include "my_func.h"
#include "planlib.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_trns.h"
#include "uf_ui.h"

#define I(id) ENGRAVE_TOOLPATH_SETUP_##id
#define ET_CATALOGUE "D:\\kx_conf\\lang\\engrave_toolpath_setup.txt"
#define ET_CONFIG "D:\\kx_conf\\config.def"
#define ET_CONFIG_CAM "D:\\kx_conf\\config_cam.def"

/* The 200 bytes of temp\engrave_toolpath_setup_<release>.dat. */
typedef struct engrave_text_state_record {
  char font_text[100]; /* OPTION_5 entry text; "" for the first entry */
  int mcs_kind;        /* RADIO_20 */
  int z0_rule;         /* RADIO_21 */
  int group_kind;      /* RADIO_22 */
  int zero;
  int libref;          /* OPTION_25 */
  int tool;            /* OPTION_26 */
  int full_cut_data;   /* TOGGLE_33 */
  int template_tool;   /* TOGGLE_34 */
  int automatic;       /* TOGGLE_20 */
  int colour;          /* CTOL_7 */
  int pad;
  double stock;        /* REAL_22 */
  double clearance;    /* REAL_26 */
  double size;         /* REAL_24 */
  double ratio;        /* REAL_28 */
  double angle;        /* REAL_23 */
  double step;         /* REAL_25 */
  double distance;     /* REAL_29 */
} engrave_text_state_record;

static_assert(sizeof(engrave_text_state_record) == 200, "engrave_toolpath_setup.dat is 200 bytes");
static_assert(offsetof(engrave_text_state_record, mcs_kind) == 100, "RADIO_20 at 100");
static_assert(offsetof(engrave_text_state_record, colour) == 136, "CTOL_7 at 136");
static_assert(offsetof(engrave_text_state_record, stock) == 144, "REAL_22 at 144");
static_assert(offsetof(engrave_text_state_record, distance) == 192, "REAL_29 at 192");

static engrave_text_state_record s_state;

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(NULL, engrave_text_state_record, font_text, 0),
    MY_INT_FIELD(I(RADIO_20), engrave_text_state_record, mcs_kind, 0, 2, 2, 0),
    MY_INT_FIELD(I(RADIO_21), engrave_text_state_record, z0_rule, 0, 2, 0, 0),
    MY_INT_FIELD(I(RADIO_22), engrave_text_state_record, group_kind, 0, 1, 0, 0),
    MY_INT_FIELD(I(OPTION_25), engrave_text_state_record, libref, 0, 6, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(OPTION_26), engrave_text_state_record, tool, 0, LETTER_CAM_TOOL_MENU_MAX, 0,
                 MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_33), engrave_text_state_record, full_cut_data, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_34), engrave_text_state_record, template_tool, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_20), engrave_text_state_record, automatic, 1, 0),
    MY_INT_FIELD(I(CTOL_7), engrave_text_state_record, colour, 1, 216, 1, 0),
    MY_REAL_FIELD(I(REAL_22), engrave_text_state_record, stock, -1e4, 1e4, 0.05, 0),
    MY_REAL_FIELD(I(REAL_26), engrave_text_state_record, clearance, -1e5, 1e5, 20.0, 0),
    MY_REAL_FIELD(I(REAL_24), engrave_text_state_record, size, -1e4, 1e4, 3.2, 0),
    MY_REAL_FIELD(I(REAL_28), engrave_text_state_record, ratio, -1e4, 1e4, 0.6, 0),
    MY_REAL_FIELD(I(REAL_23), engrave_text_state_record, angle, -1e6, 1e6, 0.0, 0),
    MY_REAL_FIELD(I(REAL_25), engrave_text_state_record, step, -1e4, 1e4, 1.0, 0),
    MY_REAL_FIELD(I(REAL_29), engrave_text_state_record, distance, -1e5, 1e5, -5.0, 0),
};
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, (int)(sizeof kFields / sizeof kFields[0]), &s_state,
                                 sizeof s_state, 0};

/* ---- working state of one run ---- */

/* One run's working state: reset at the entry, so that a run starts clean
   whatever an earlier run of the loaded library left. */
typedef struct engrave_run {
  letter_cam_ctx ctx;
  tag_t *electrodes;
  int electrode_count;
  elec_cam_data *analysed; /* one record per electrode, in pick order */
  int site_set;
  tag_t site_solid;
  tag_t site_face;
  double site[3];
  double normal[3];
  tag_t site_mcs;
  tag_t site_workpiece;
  int dialog_id;
  int rule_read;
  int rule_ok;
  letter_text_rule rule;
} engrave_run;

static engrave_run s_run;

/* The preview note stays under its own name: the failure report quotes the
   call that deletes it. */
static tag_t s_preview;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
  s_preview = NULL_TAG;
  memset(&s_state, 0, sizeof s_state);
  MY_dlg_record_forget(&s_record);
}

static const char *const kLetters[3] = {"R", "M", "F"};
static const char *const kCountTitles[3] = {"elec_rough_number", "elec_middle_number", "elec_finish_number"};
static const char *const kGapTitles[3] = {"elec_rough_space", "elec_middle_space", "elec_finish_space"};

static void defaults(engrave_text_state_record *s) {
  memset(s, 0, sizeof *s);
  char mark[FRAME_TEXT_BUFSIZE] = "";
  if (read_lang_text("set_font_option_menu_01:", mark, ET_CATALOGUE))
    snprintf(s->font_text, sizeof s->font_text, "blockfont %s", mark);
  s->mcs_kind = 2;
  s->template_tool = 1;
  s->automatic = 1;
  s->colour = 1;
  s->stock = 0.05;
  s->clearance = 20.0;
  s->size = 3.2;
  s->ratio = 0.6;
  s->step = 1.0;
  s->distance = -5.0;
}

static void message(const char *key) { letter_cam_message(&s_run.ctx, key); }
static int ask_int(const char *item) { return MY_dlg_ask_int(UF_CALL_SOURCE, s_run.dialog_id, item); }
static double ask_real(const char *item) { return MY_dlg_ask_real(UF_CALL_SOURCE, s_run.dialog_id, item); }

/* ---- the text of an electrode ---- */

/* The configuration of the text rule, read on the first call of the run;
   0 when a key cannot be read. */
static int read_text_rule(void) {
  if (s_run.rule_read) return s_run.rule_ok;
  s_run.rule_read = 1;
  memset(&s_run.rule, 0, sizeof s_run.rule);
  static const char *const kModes[3] = {"require_r_path_elec_add_text:", "require_m_path_elec_add_text:",
                                        "require_f_path_elec_add_text:"};
  static const char *const kTexts[3] = {"r_path_elec_add_text_is:", "m_path_elec_add_text_is:",
                                        "f_path_elec_add_text_is:"};
  static const char *const kDefaults[3] = {"elec_rough_space:", "elec_middle_space:", "elec_finish_space:"};
  for (int k = 0; k < 3; ++k) {
    double mode = 0;
    if (!read_config_value(kModes[k], &mode, ET_CONFIG_CAM)) return 0;
    // 1 before the name, 2 after it; every other number adds nothing
    s_run.rule.add_mode[k] = mode == 1 ? 1 : mode == 2 ? 2 : 0;
    if (s_run.rule.add_mode[k] != 0 && !read_config_value_char(kTexts[k], s_run.rule.add_text[k], ET_CONFIG_CAM)) return 0;
  }
  double gap = 0;
  if (!read_config_value("require_elec_space:", &gap, ET_CONFIG_CAM)) return 0;
  s_run.rule.with_gap = gap != 0;
  for (int k = 0; k < 3; ++k)
    // a spark gap of a shop lies well within +-100 mm; outside, the rule is not made
    if (!MY_read_config_value_strict(kDefaults[k], &s_run.rule.default_gap[k], ET_CONFIG, -100, 100)) return 0;
  s_run.rule_ok = 1;
  return 1;
}

/* What the electrode carries of counts and gaps. */
static void electrode_gaps(tag_t electrode, letter_elec_gaps *gaps) {
  memset(gaps, 0, sizeof *gaps);
  for (int k = 0; k < 3; ++k) {
    int count = 0;
    gaps->has_count[k] = read_obj_int_att(electrode, kCountTitles[k], &count);
    gaps->has_any_count = gaps->has_any_count || gaps->has_count[k];
    gaps->has_gap[k] = read_obj_real_att(electrode, kGapTitles[k], &gaps->gap[k]);
  }
}

/* The text of the electrode for kind k; 0 after the rule's failure or for
   an electrode without a name (its message unless preview). */
static int get_kz_tex(tag_t electrode, int kind, char *text, size_t size, int preview) {
  if (!read_text_rule()) return 0;
  if (s_run.rule.with_gap) {
    spark_attr_record attrs;
    if (!MY_read_elec_attr_record(electrode, &attrs)) return 0;
  }
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  MY_read_object_name(electrode, name);
  if (name[0] == '\0') {
    if (preview)
      MY_show_message("这个电极还没有命名, 将不能刻字!");
    else
      message("get_kz_tex_01:");
    return 0;
  }
  letter_elec_gaps gaps;
  electrode_gaps(electrode, &gaps);
  return letter_electrode_text(&s_run.rule, name, kind, &gaps, text, size);
}

/* ---- the note at the site ---- */

/* The chosen OPTION_5 font becomes the drafting text font (the first entry
   leaves it); the part's own font, to be set back, is answered. */
static int chosen_font_to_drafting(void) {
  int own = letter_drafting_font(&s_run.ctx), index = ask_int(I(OPTION_5));
  set_drf_text_font(index, letter_font_of_index(&s_run.ctx, index));
  return own;
}

/* A note of the text at the site point, laid into the face; 0 without a
   site or when the note cannot be made. */
/* The matrix of the machining frame the site notes are read in: MCS_KX_0
   of the site applies, else the absolute axes. */
static void site_frame_matrix(double m[9]) {
  static const double kAbsolute[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  memcpy(m, kAbsolute, sizeof kAbsolute);
  tag_t csys = NULL_TAG, matrix = NULL_TAG;
  double origin[3];
  if (s_run.site_mcs != NULL_TAG && UF_PARAM_ask_tag_value(s_run.site_mcs, UF_PARAM_MCS, &csys) == 0 && csys != NULL_TAG &&
      UF_CSYS_ask_csys_info(csys, &matrix, origin) == 0)
    UF_CALL(UF_CSYS_ask_matrix_values(matrix, m));
}

static int create_note_text(const char *text, tag_t *note, double depth_offset) {
  *note = NULL_TAG;
  if (!s_run.site_set) return 0;
  double size = ask_real(I(REAL_24)), ratio = ask_real(I(REAL_28)), angle = ask_real(I(REAL_23));
  double distance = ask_real(I(REAL_29));
  int colour = ask_int(I(CTOL_7));
  int own_font = chosen_font_to_drafting();
  int c = 1;
  ask_normal_axis_code(s_run.normal, &c);
  /* The host's notes take their origin in absolute coordinates and lie in
     no plane of their own: the note is made at the note point and laid
     into the face by moving its origin (no frame made the WCS). */
  double point[3] = {s_run.site[0], s_run.site[1], s_run.site[2]};
  int axis = abs(c) == 1 ? 2 : abs(c) == 2 ? 1 : 0;
  point[axis] += (c > 0 ? 1 : -1) * (distance + depth_offset);
  int mpi[UF_DRF_NUM_INT_PREFS], saved_i[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS], saved_r[UF_DRF_NUM_REAL_PREFS];
  char rad[UF_DRF_SYMBOL_TEXT_BUFSIZE], dia[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  int have_prefs = UF_CALL(UF_DRF_ask_preferences(saved_i, saved_r, rad, dia)) == 0;
  if (have_prefs) {
    memcpy(mpi, saved_i, sizeof mpi);
    memcpy(mpr, saved_r, sizeof mpr);
    if (size > 0) mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = size;
    mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT] = ratio <= 0 ? 1.0 : ratio;
    mpr[UF_DRF_MPR_GENERAL_TEXT_SPACING] = 0.5;
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, rad, dia));
  }
  /* The turn and the note frame's reading direction become the lettering
     angle in the machining frame, where the CAM text lays the letters. */
  UF_DRF_lettering_preferences_t letters, saved_letters;
  int have_letters = UF_CALL(UF_DRF_ask_lettering_preferences(&saved_letters)) == 0;
  if (have_letters) {
    double x[3], y[3], frame[9];
    letter_note_frame(c, x, y);
    site_frame_matrix(frame);
    letters = saved_letters;
    letters.general_text.angle = letter_text_angle_in_frame(x, s_run.normal, angle, frame);
    UF_CALL(UF_DRF_set_lettering_preferences(&letters));
  }
  char line[FRAME_TEXT_BUFSIZE];
  snprintf(line, sizeof line, "%s", text);
  char *lines[1] = {line};
  UF_CALL(UF_DRF_create_note(1, lines, point, UF_DRF_NOTE_HORIZONTAL, note));
  if (have_letters) UF_CALL(UF_DRF_set_lettering_preferences(&saved_letters));
  if (*note != NULL_TAG) {
    MY_set_line_width(*note, 2);
    UF_CALL(UF_OBJ_set_color(*note, colour));
  }
  if (have_prefs) UF_CALL(UF_DRF_set_preferences(saved_i, saved_r, rad, dia));
  letter_restore_drafting_font(&s_run.ctx, own_font);
  if (*note != NULL_TAG) {
    double move[12];
    if (!letter_note_lay_matrix(c, s_run.normal, s_run.site, angle, move) || !letter_move_note(*note, move))
      message("create_note_text_02:");
  }
  return *note != NULL_TAG;
}

static void delete_preview(void) {
  if (s_preview != NULL_TAG) UF_CALL(UF_OBJ_delete_object(s_preview));
  s_preview = NULL_TAG;
}

/* The preview note of the first ticked kind at the site. */
static int show_site_text_preview(void) {
  if (!s_run.site_set || s_run.site_solid == NULL_TAG) return 0;
  static const char *const kToggles[3] = {I(TOGGLE_6), I(TOGGLE_7), I(TOGGLE_8)};
  int kind = -1;
  for (int k = 0; k < 3 && kind < 0; ++k)
    if (ask_int(kToggles[k])) kind = k;
  if (kind < 0) return 0;
  char text[FRAME_TEXT_BUFSIZE];
  if (!get_kz_tex(s_run.site_solid, kind, text, sizeof text, 1)) return 0;
  delete_preview();
  return create_note_text(text, &s_preview, 0);
}

/* Picks the site point on a face of a shown solid; 1 when one was found. */
static int sel_site_poin(void) {
  tag_t *solids = NULL;
  int count = 0;
  char prompt[FRAME_TEXT_BUFSIZE] = "";
  MY_select_screen_view_soli(&solids, &count);
  if (!read_lang_text("sel_site_poin_01:", prompt, ET_CATALOGUE)) {
    if (solids != NULL) UF_free(solids);
    return 0;
  }
  if (count == 0) {
    if (solids != NULL) UF_free(solids);
    message("sel_site_poin_02:");
    return 0;
  }
  int mode = 14;
  double point[3] = {0, 0, 0};
  if (uc1616(prompt, &mode, 0, point) != UF_UI_POINT_GIVEN) {
    UF_free(solids);
    return 0;
  }
  int found = 0;
  for (int i = 0; i < count; ++i) {
    uf_list_p_t faces = NULL;
    if (UF_CALL(UF_MODL_ask_body_faces(solids[i], &faces)) != 0) continue;
    int n = 0;
    UF_CALL(UF_MODL_ask_list_count(faces, &n));
    for (int f = 0; f < n; ++f) {
      tag_t face = NULL_TAG;
      int status = 0;
      if (UF_CALL(UF_MODL_ask_list_item(faces, f, &face)) != 0) continue;
      if (UF_MODL_ask_point_containment(point, face, &status) != 0 || status != 1) continue;
      double parm[2], on[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
      if (UF_CALL(UF_MODL_ask_face_parm(face, point, parm, on)) != 0 ||
          UF_CALL(UF_MODL_ask_face_props(face, parm, on, u1, v1, u2, v2, normal, radii)) != 0)
        continue;
      s_run.site_solid = solids[i];
      s_run.site_face = face;
      memcpy(s_run.site, point, sizeof s_run.site);
      memcpy(s_run.normal, normal, sizeof s_run.normal);
      s_run.site_set = 1;
      found = 1;
    }
    UF_MODL_delete_list(&faces);
  }
  UF_free(solids);
  return found;
}

/* ---- apply ---- */

/* The program group: the root, or with RADIO_22 = 1 the selected group. */
static tag_t program_group(int group_kind) {
  tag_t root = letter_program_root(&s_run.ctx);
  if (group_kind != 1) return root;
  tag_t selected = letter_selected_group(&s_run.ctx);
  if (selected != NULL_TAG) return selected;
  message("reate_cam_path_kz_01:");
  return root;
}

/* The tool record: the template's FIX_TEXT tool or the dialog's choice;
   0 when the choice cannot be found. */
static int chosen_tool(const engrave_text_state_record *r, tool_libref_rec **rec) {
  if (r->template_tool) {
    *rec = s_run.ctx.has_fix_tool ? &s_run.ctx.fix_tool : NULL;
    return 1;
  }
  return get_dlg_sel_too(&s_run.ctx, rec);
}

/* The orientation code of MCS_KX_0's csys; 0 after its message. */
static int mcs_orientation(tag_t mcs, tag_t *csys) {
  *csys = NULL_TAG;
  UF_CALL(UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, csys));
  if (*csys == NULL_TAG) {
    message("reate_cam_path_kz_02:");
    s_run.ctx.failed = 1;
    return 0;
  }
  /* Electrodes read in their own frame take the code as their axes see it
     (the frame turned with them is along them). */
  int code = elec_frame_dir_code(*csys, s_run.analysed);
  if (code == 0) message("reate_cam_path_kz_03:");
  /* no text can be engraved: the frame and workpiece made for it go again */
  if (code == 0) s_run.ctx.failed = 1;
  return code;
}

static void ticked_kinds(int ticked[3]) {
  ticked[0] = ask_int(I(TOGGLE_6));
  ticked[1] = ask_int(I(TOGGLE_7));
  ticked[2] = ask_int(I(TOGGLE_8));
}

static void create_cam_path_kz_site(int t, const engrave_text_state_record *r) {
  int colour = ask_int(I(CTOL_7));
  /* The template step makes the set-up of a part without one: the program
     root is asked after it, so that the operations stand under it. */
  if (!get_template_oper_and_too(&s_run.ctx)) return;
  tag_t group = program_group(r->group_kind);
  if (s_run.site_mcs == NULL_TAG &&
      !get_mcs_and_workpiece(&s_run.ctx, s_run.electrodes, s_run.electrode_count, electrode_mcs_axis_code(t), r->mcs_kind,
                             r->z0_rule, r->clearance, &s_run.site_mcs, &s_run.site_workpiece))
    return;
  tool_libref_rec *tool = NULL;
  if (!chosen_tool(r, &tool)) {
    s_run.ctx.failed = 1;
    return;
  }
  int ticked[3];
  ticked_kinds(ticked);
  tag_t csys = NULL_TAG;
  int code = mcs_orientation(s_run.site_mcs, &csys);
  if (code == 0) return;
  tag_t notes[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
  int made = 0;
  for (int k = 0; k < 3; ++k) {
    if (!ticked[k] || !check_dir_code_axis(code, t) || s_run.site_solid == NULL_TAG) continue;
    char text[FRAME_TEXT_BUFSIZE];
    if (!get_kz_tex(s_run.site_solid, k, text, sizeof text, 0)) continue;
    if (create_note_text(text, &notes[k], -(double)made)) {
      UF_CALL(UF_OBJ_set_color(notes[k], colour));
      ++made;
    }
  }
  for (int k = 0; k < 3; ++k) {
    if (!ticked[k]) continue;
    if (notes[k] == NULL_TAG) {
      message("reate_cam_path_kz_04:");
      continue;
    }
    create_fix_text_oper(&s_run.ctx, s_run.site_workpiece, group, tool, &notes[k], 1, r->stock, r->full_cut_data,
                         kLetters[k]);
  }
}

/* Names each electrode read as a whole solid: it has no base margin for a
   name (a tilted base under the absolute or the work frame reads so), and
   the Apply would otherwise close with no text for it and no word. */
static void name_electrodes_without_base(void) {
  char text[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("reate_cam_path_kz_05:", text, ET_CATALOGUE)) return;
  for (const elec_cam_data *e = s_run.analysed; e != NULL; e = e->next) {
    if (!e->elec_data.whole_solid) continue;
    char name[UF_OBJ_NAME_BUFSIZE] = "", line[FRAME_TEXT_BUFSIZE + UF_OBJ_NAME_BUFSIZE + 2];
    if (MY_read_object_name(e->elec_data.elec_tag, name) <= 0) snprintf(name, sizeof name, "#%u", (unsigned)e->elec_data.elec_tag);
    snprintf(line, sizeof line, "%s %s", name, text);
    MY_show_message(line);
  }
}

static void create_cam_path_kz(int t, const engrave_text_state_record *r) {
  int colour = ask_int(I(CTOL_7));
  if (!get_template_oper_and_too(&s_run.ctx)) return;
  tag_t group = program_group(r->group_kind);
  tag_t mcs = NULL_TAG, workpiece = NULL_TAG;
  if (!get_mcs_and_workpiece(&s_run.ctx, s_run.electrodes, s_run.electrode_count, electrode_mcs_axis_code(t), r->mcs_kind,
                             r->z0_rule, r->clearance, &mcs, &workpiece))
    return;
  tool_libref_rec *tool = NULL;
  if (!chosen_tool(r, &tool)) {
    s_run.ctx.failed = 1;
    return;
  }
  if (tool == NULL) {
    message("FIX_TEX_01:");
    s_run.ctx.failed = 1;
    return;
  }
  int ticked[3];
  ticked_kinds(ticked);
  // refused note settings stop the apply before any note, said once rather
  // than at each electrode's note of each kind
  if ((ticked[0] || ticked[1] || ticked[2]) && !elec_name_note_settings_usable()) {
    s_run.ctx.failed = 1;
    return;
  }
  tag_t csys = NULL_TAG;
  int code = mcs_orientation(mcs, &csys);
  if (code == 0) return;
  int automatic = ask_int(I(TOGGLE_20));
  if (ticked[0] || ticked[1] || ticked[2]) name_electrodes_without_base();
  tag_t *notes = (tag_t *)calloc((size_t)s_run.electrode_count + 1, sizeof *notes);
  if (notes == NULL) return;
  for (int k = 0; k < 3; ++k) {
    if (!ticked[k] || !check_dir_code_axis(code, t)) continue;
    int n = 0;
    for (elec_cam_data *e = s_run.analysed; e != NULL; e = e->next) {
      tag_t note = NULL_TAG;
      const int made = create_path_elec_name_not(e, tool->tool_dia / 2, &note, k);
      if (made <= 0) {
        /* a note left by a failed turn is no text of this apply; a failed
           read (reported) leaves an electrode without its text */
        if (made < 0 || note != NULL_TAG) s_run.ctx.failed = 1;
        continue;
      }
      if (note == NULL_TAG) continue;
      if (automatic) {
        UF_CALL(UF_OBJ_set_color(note, colour));
        create_fix_text_oper(&s_run.ctx, workpiece, group, tool, &note, 1, r->stock, r->full_cut_data, kLetters[k]);
      } else if (n < s_run.electrode_count) {
        notes[n++] = note;  /* one note per electrode at most: the array holds them all */
      }
    }
    if (automatic) continue;
    if (n == 0) {
      message("reate_cam_path_kz_04:");
      continue;
    }
    create_fix_text_oper(&s_run.ctx, workpiece, group, tool, notes, n, r->stock, r->full_cut_data, kLetters[k]);
  }
  free(notes);
}

/* The frame the records were read in, for the frame the notes are cut in:
   electrodes tilted with their part share one frame of their own, and the
   name notes and the machining frame lie in it; one apart from the others
   (or beside upright ones) is refused, as one frame cannot engrave both. */
static int own_frame_of_records(void) {
  letter_cam_ctx *ctx = &s_run.ctx;
  ctx->own_frame = 0;
  if (!elec_records_share_frame(s_run.analysed)) {
    message("analyse_electrodes_01:");
    free_elec_anay_list(&s_run.analysed);
    return 0;
  }
  if (s_run.analysed == NULL || !s_run.analysed->elec_data.own_frame) return 1;
  ctx->own_frame = 1;
  memcpy(ctx->own_axes, s_run.analysed->elec_data.frame_axes, sizeof ctx->own_axes);
  return get_all_solid_min_ma(s_run.analysed, ctx->own_min, ctx->own_max);
}

/* The CAM records of the picked electrodes, made on the first apply; 0
   when an electrode cannot be analysed. */
static int analyse_electrodes(void) {
  if (s_run.analysed != NULL) return 1;
  elec_cam_data **tail = &s_run.analysed;
  for (int i = 0; i < s_run.electrode_count; ++i) {
    elec_cam_data *rec = (elec_cam_data *)calloc(1, sizeof *rec);
    if (rec == NULL) return 0;
    const tag_t solid = s_run.electrodes[i];
    int done = analy_elec_data_cam(solid, rec, 1) || analy_elec_data_cam(solid, rec, 2);
    /* A marked base tilted off the absolute axes is read in its own frame
       when the frame follows the electrodes (one turned with them); the
       absolute frame and the work frame engrave along their own axes. */
    if (!done && s_state.mcs_kind == 2) done = analy_elec_data_cam_beside(solid, rec, s_run.analysed);
    if (!done) done = analy_elec_data_cam(solid, rec, 3);
    *tail = rec;
    tail = &rec->next;
    if (!done) {
      free_elec_anay_list(&s_run.analysed);
      return 0;
    }
  }
  return own_frame_of_records();
}

/* 1 when the dialog is to close (automatic branch). */
static int apply(void) {
  letter_apply_guard guard;
  letter_apply_begin(&s_run.ctx, &guard);
  /* the frame asked for decides whether a tilted base is read in its own */
  MY_dlg_record_from_dialog(s_run.dialog_id, &s_record);
  if (!analyse_electrodes()) {
    letter_apply_end(&s_run.ctx, &guard);
    return 0;
  }
  int t = s_run.analysed->elec_data.elec_dir;
  engrave_text_state_record r = s_state;
  int own_font = chosen_font_to_drafting();
  if (s_run.site_set) {
    create_cam_path_kz_site(t, &r);
    letter_restore_drafting_font(&s_run.ctx, own_font);
    if (letter_apply_end(&s_run.ctx, &guard)) s_run.site_mcs = s_run.site_workpiece = NULL_TAG;
    return 0;
  }
  create_cam_path_kz(t, &r);
  letter_restore_drafting_font(&s_run.ctx, own_font);
  letter_apply_end(&s_run.ctx, &guard);
  return 1;
}

/* ---- dialog ---- */

/* TOGGLE_6 to _8 by the counts of the first electrode that has any, else by
   the counts of config.def; 0 when an electrode's attributes cannot be read. */
static int tick_kinds_by_counts(void) {
  static const char *const kToggles[3] = {I(TOGGLE_6), I(TOGGLE_7), I(TOGGLE_8)};
  static const char *const kKeys[3] = {"elec_rough_number:", "elec_middle_number:", "elec_finish_number:"};
  for (int i = 0; i < s_run.electrode_count; ++i) {
    spark_attr_record attrs;
    if (!MY_read_elec_attr_record(s_run.electrodes[i], &attrs)) return 0;
    int counts[3], any = 0;
    for (int k = 0; k < 3; ++k) {
      counts[k] = 0;
      any |= read_obj_int_att(s_run.electrodes[i], kCountTitles[k], &counts[k]);
    }
    if (!any) continue;
    for (int k = 0; k < 3; ++k) MY_dlg_set_int(UF_CALL_SOURCE, s_run.dialog_id, kToggles[k], counts[k] > 0);
    return 1;
  }
  for (int k = 0; k < 3; ++k) {
    char text[FRAME_TEXT_BUFSIZE] = "";
    int n = 0;
    int ok = read_config_value_char(kKeys[k], text, ET_CONFIG) && MY_text_to_int_in(text, -1000000, 1000000, &n);
    MY_dlg_set_int(UF_CALL_SOURCE, s_run.dialog_id, kToggles[k], ok && n > 0);
  }
  return 1;
}

static int open_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_run.dialog_id = dialog_id;
  s_run.ctx.dialog_id = dialog_id;
  MY_dlg_record_forget(&s_record);
  char fields[6][WF_SPARK_TEXT_BUFSIZE];
  if (!read_lang_text("constructor_01:", s_run.ctx.part_tools_text, ET_CATALOGUE) ||
      !read_lang_text("constructor_02:", s_run.ctx.empty_slot_text, ET_CATALOGUE) || !read_config_edm_descr(fields, 1))
    return UF_UI_CB_CONTINUE_DIALOG;
  char path[FRAME_PATH_BUFSIZE];
  if (MY_dialog_state_path("engrave_toolpath_setup", 1, path) == NULL || !MY_dlg_record_read_file(path, &s_record))
    defaults(&s_state);
  MY_dlg_record_to_dialog(dialog_id, &s_record);
  letter_fill_libref_menu(&s_run.ctx, s_state.libref);
  use_libref_option_cb(&s_run.ctx);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(OPTION_26), s_state.tool);
  if (tick_kinds_by_counts()) set_font_option_menu(&s_run.ctx, I(OPTION_5), s_state.font_text);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The record is written here, not by the runner: the font field holds the
   chosen entry's text, which no item row reads. */
static int close_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  delete_preview();
  char path[FRAME_PATH_BUFSIZE], font[sizeof s_state.font_text];
  snprintf(font, sizeof font, "%s", letter_font_text(&s_run.ctx, MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_5))));
  if (s_record.filled && MY_dialog_state_path("engrave_toolpath_setup", 1, path) != NULL &&
      MY_dlg_record_from_dialog(dialog_id, &s_record)) {
    snprintf(s_state.font_text, sizeof s_state.font_text, "%s", font);
    MY_dlg_record_write_file(path, &s_record, "写默认值错误!");
  }
  s_record.filled = 0;
  letter_cam_free(&s_run.ctx);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  apply();
  return UF_UI_CB_EXIT_DIALOG;
}

static int apply_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return apply() ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int cancel_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

static int redo_preview_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (s_preview != NULL_TAG) show_site_text_preview();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int rotation_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  static const double kAngles[4] = {0, 90, 180, 270};
  int option = ask_int(I(RADIO_23));
  if (option >= 0 && option <= 3) MY_dlg_set_real(UF_CALL_SOURCE, s_run.dialog_id, I(REAL_23), kAngles[option]);
  if (s_preview != NULL_TAG) show_site_text_preview();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* BLO_26: the site moves by the step along the note frame of its code. */
static int move_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  int button = data ? data->value.integer : -1;
  if (s_preview != NULL_TAG && letter_move_site(s_run.normal, button, ask_real(I(REAL_25)), 0, s_run.site))
    show_site_text_preview();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int site_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  int value = data ? data->value.integer : -1;
  if (value == 0) {
    if (sel_site_poin()) show_site_text_preview();
  } else if (value == 1) {
    show_site_text_preview();
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(OPTION_25), UF_STYLER_ACTIVATE_CB, letter_libref_step},
    {I(REAL_27), UF_STYLER_ACTIVATE_CB, letter_tool_filter_step},
    {I(REAL_24), UF_STYLER_ACTIVATE_CB, redo_preview_step},
    {I(REAL_28), UF_STYLER_ACTIVATE_CB, redo_preview_step},
    {I(REAL_29), UF_STYLER_ACTIVATE_CB, redo_preview_step},
    {I(REAL_23), UF_STYLER_ACTIVATE_CB, redo_preview_step},
    {I(RADIO_23), UF_STYLER_VALUE_CHANGED_CB, rotation_step},
    {I(BLO_26), UF_STYLER_ACTIVATE_CB, move_step},
    {I(BLO_32), UF_STYLER_ACTIVATE_CB, site_step},
};

/* open | OK | Apply | Cancel | close | items */
static const letter_dialog_steps kSteps = {open_step,  ok_step, apply_step, cancel_step,
                                           close_step, kItems,  (int)(sizeof kItems / sizeof kItems[0])};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  run_reset();
  letter_cam_begin(&s_run.ctx, UF_CALL_SOURCE, ET_CATALOGUE, I(OPTION_25), I(OPTION_26), I(REAL_27));
  s_run.ctx.electrode_build = 1;
  char prompt[FRAME_TEXT_BUFSIZE] = "";
  if (!restrict_nx_versio() || !read_lang_text("ufus_01:", prompt, ET_CATALOGUE) ||
      !MY_select_solids(&s_run.electrodes, &s_run.electrode_count, prompt) || s_run.electrode_count == 0 ||
      !letter_read_libref_names(&s_run.ctx)) {
    if (s_run.electrodes != NULL) UF_free(s_run.electrodes);
    UF_terminate();
    return;
  }
  MY_open_layout_L1();
  letter_dialog_run(&s_run.ctx, ENGRAVE_TOOLPATH_SETUP_DIALOG, &kSteps);
  free_elec_anay_list(&s_run.analysed);
  UF_free(s_run.electrodes);
  s_run.electrodes = NULL;
  letter_cam_free(&s_run.ctx);
  UF_terminate();
}
